#include "backends/sqlite/WalCheckpointer.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace vantrell {

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(sqlite3* writer, const std::string& path) {
    sqlite3* copier = nullptr;
    if (sqlite3_open_v2(path.c_str(), &copier, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        Log::Warningf("preference store: no second connection to {} ({}); writes copy the log themselves", path,
                      copier ? sqlite3_errmsg(copier) : "out of memory");
        sqlite3_close(copier);
        return nullptr;
    }
    return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(writer, copier));
}

WalCheckpointer::WalCheckpointer(sqlite3* writer, sqlite3* copier) : writer_(writer), copier_(copier) {
    // Our hook takes the place of the writer's automatic copy.
    sqlite3_wal_hook(writer_, &WalCheckpointer::OnCommit, this);
    thread_ = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
    sqlite3_wal_hook(writer_, nullptr, nullptr);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close(copier_);
    // Without a hook the writer would never copy again while it stays open.
    sqlite3_wal_autocheckpoint(writer_, 1000);
}

long WalCheckpointer::copies() const {
    std::lock_guard lock(mutex_);
    return copies_;
}

int WalCheckpointer::OnCommit(void* self, sqlite3*, const char*, int pages) {
    auto* c = static_cast<WalCheckpointer*>(self);
    if (pages < kPagesBeforeCopy) return SQLITE_OK;
    bool wake = false;
    {
        std::lock_guard lock(c->mutex_);
        wake = !c->wanted_;
        c->wanted_ = true;
    }
    if (wake) c->wake_.notify_one();
    return SQLITE_OK;
}

void WalCheckpointer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return wanted_ || stopping_; });
        if (stopping_) return;
        wanted_ = false;
        lock.unlock();
        // Passive: copies what no reader still needs and never waits for the writer, nor it for us.
        int log = 0, copied = 0;
        int rc = sqlite3_wal_checkpoint_v2(copier_, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
        lock.lock();
        if (rc == SQLITE_OK) ++copies_;
    }
}

}  // namespace vantrell
