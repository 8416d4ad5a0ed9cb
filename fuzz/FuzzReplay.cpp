// Replays the fuzz targets' saved inputs without the fuzzing engine, so the ordinary build runs
// every seed and every input that once found a fault as a plain regression test:
//   fuzz_replay TARGET FILE_OR_FOLDER...
// Folders are read recursively, in name order. A folder with nothing in it fails: a corpus
// that went missing must not pass as an empty success. The build renames each target's entry
// points after it (FuzzTarget_<name>, FuzzInit_<name>) and lists them in FuzzTargets.inc.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define FUZZ_TARGET(name)                                                      \
    extern "C" int FuzzTarget_##name(const std::uint8_t* data, std::size_t size); \
    extern "C" int FuzzInit_##name(int* argc, char*** argv);
#include "FuzzTargets.inc"
#undef FUZZ_TARGET

namespace fs = std::filesystem;

namespace {

struct Target {
    const char* name;
    int (*run)(const std::uint8_t*, std::size_t);
    int (*init)(int*, char***);
};

const Target kTargets[] = {
#define FUZZ_TARGET(name) {#name, FuzzTarget_##name, FuzzInit_##name},
#include "FuzzTargets.inc"
#undef FUZZ_TARGET
};

std::vector<fs::path> InputsOf(const fs::path& path) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(it->path());
        std::sort(files.begin(), files.end());
    } else if (fs::is_regular_file(path, ec)) {
        files.push_back(path);
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    const Target* target = nullptr;
    for (const Target& t : kTargets)
        if (argc >= 2 && std::strcmp(argv[1], t.name) == 0) target = &t;
    if (!target || argc < 3) {
        std::fprintf(stderr, "usage: %s TARGET CORPUS_FOLDER_OR_FILE...\ntargets:", argv[0]);
        for (const Target& t : kTargets) std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    target->init(&argc, &argv);
    int total = 0;
    for (int i = 2; i < argc; ++i) {
        std::vector<fs::path> files = InputsOf(argv[i]);
        if (files.empty()) {
            std::fprintf(stderr, "%s: no inputs found\n", argv[i]);
            return 1;
        }
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (in.bad()) {
                std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
                return 1;
            }
            target->run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++total;
        }
    }
    std::printf("%s: replayed %d inputs\n", target->name, total);
    return 0;
}
