#pragma once
// Copies the store's write-ahead log back into its file on a thread of its own.
//
// A commit only appends to the log (in the log before the write returns, so a killed process
// keeps it); now and then the log's pages must go back into the file itself, with a sync of the
// disk, and left to the connection that writes, that copy lands inside whichever write crosses
// the threshold: a hitch of several milliseconds, a frame lost when a run ends. Here the writing
// connection only says how long the log has grown, and a second connection on this thread copies
// it without ever making a write wait. The store itself is still used from the main thread only.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace vantrell {

class WalCheckpointer {
public:
    // Log pages a write may leave behind before the copy is asked for.
    static constexpr int kPagesBeforeCopy = 256;

    // Takes the copying over from `writer`, the connection to the store file at `path`. Null
    // (and the writer copies as before) when no second connection can be opened.
    static std::unique_ptr<WalCheckpointer> Start(sqlite3* writer, const std::string& path);
    // Ends the thread; the writer's own close copies what is left.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Copies made so far (for the tests).
    long copies() const;

private:
    WalCheckpointer(sqlite3* writer, sqlite3* copier);
    static int OnCommit(void* self, sqlite3* db, const char* schema, int pages);
    void Run();

    sqlite3* writer_;
    sqlite3* copier_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stopping_ = false;
    long copies_ = 0;
    std::thread thread_;
};

}  // namespace vantrell
