/*
 * Hands each log line to stderr and to the registered sinks. One shared state, guarded by its
 * mutex, holds the sinks and the echo settings; Write copies what it needs under the lock and does
 * the output after letting go. LogCapture is itself a sink, registered for as long as it lives,
 * and keeps the lines for its searches.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace vantrell {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextToken = 1;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
};
// Built on first use, so a static constructor in another file can already log.
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::vector<Sink> sinks;
    bool echo;
    {
        std::lock_guard lock(s.mutex);
        // Copied so that the sinks run unlocked: one that logs or removes itself would otherwise
        // deadlock on this mutex.
        for (auto& [token, sink] : s.sinks) sinks.push_back(sink);
        echo = s.echo && int(level) >= int(s.echoLevel);
    }
    // A string_view need not end in a null, hence the explicit length.
    if (echo) std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), int(text.size()), text.data());
    for (auto& sink : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int token = s.nextToken++;
    s.sinks.emplace_back(token, std::move(sink));
    return token;
}

void Log::RemoveSink(int token) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [token](auto& p) { return p.first == token; });
}

void Log::SetEchoToStderr(bool echo) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void Log::SetEchoLevel(LogLevel least) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echoLevel = least;
}

LogLevel Log::echoLevel() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.echoLevel;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the destructor has to take it off.
    token_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(token_); }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
}

}  // namespace vantrell
