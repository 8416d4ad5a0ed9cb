#pragma once
// Scratch folders and whole-file reads for the tests that work on real files, and a child
// process killed at a random moment for the tests of what survives a crash, and a program run
// to its end with its output kept.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace vantrell::testfiles {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it (even what a test made read-only) when it goes.
class TempDir {
public:
    enum class Where { Disk, MemoryIfAvailable };
    explicit TempDir(Where where = Where::Disk) {
        static int counter = 0;
        std::error_code ec;
        fs::path base = fs::temp_directory_path();
        // Tests that write thousands of commits run faster in memory.
        if (where == Where::MemoryIfAvailable && fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0)
            base = "/dev/shm";
        path_ = base / fmt::format("vantrell-test-{}-{}", getpid(), counter++);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        for (auto& entry : fs::recursive_directory_iterator(path_, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& Path() const { return path_; }
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
        return *this / name;
    }

private:
    fs::path path_;
};

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct RunResult {
    int code = -1;  // the exit status, or 128 + the signal that ended it
    std::string out, err;
};

// Runs `argv` (argv[0] a path) to its end with stdout and stderr kept in files of `dir`, in
// this process's environment with `env` ("NAME=value" each) put over it.
inline RunResult RunProgram(const TempDir& dir, std::vector<std::string> argv,
                            const std::vector<std::string>& env = {}) {
    std::vector<std::string> envAll = env;
    for (char** e = ::environ; *e; ++e) {
        std::string_view v(*e);
        bool replaced = false;
        for (const std::string& mine : env)
            replaced = replaced || v.starts_with(std::string_view(mine).substr(0, mine.find('=') + 1));
        if (!replaced) envAll.emplace_back(v);
    }
    std::vector<char*> args, envp;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    for (auto& e : envAll) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string outPath = dir / "stdout.txt", errPath = dir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    RunResult r;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    return r;
}

// Runs `child` in a forked process with the write end of a pipe, on which it reports ints as
// it goes (it must end with _exit, never return). Waits for its first `waitFor` reports (none:
// it may be killed wherever it is); then waits `pause` more, kills it with SIGKILL and returns
// every int it reported. A child that stopped by itself fails the test.
inline std::vector<int> RunAndKill(const std::function<void(int reportFd)>& child, int waitFor,
                                   std::chrono::microseconds pause) {
    std::vector<int> reports;
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return reports;
    }
    pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "no fork";
        return reports;
    }
    if (pid == 0) {
        close(fds[0]);
        child(fds[1]);
        _exit(5);
    }
    close(fds[1]);
    int v;
    while (int(reports.size()) < waitFor && read(fds[0], &v, sizeof v) == sizeof v) reports.push_back(v);
    std::this_thread::sleep_for(pause);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);
    while (read(fds[0], &v, sizeof v) == sizeof v) reports.push_back(v);
    close(fds[0]);
    return reports;
}

}  // namespace vantrell::testfiles
