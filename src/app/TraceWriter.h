#pragma once
// The trace: one JSON object a line, {"t":12.350,"frame":741,"ev":"store",...}, UTF-8. `t` is
// the game time at the start of the frame (3 decimals), `frame` counts from 0, and the fields of
// the event follow in the order they were added. Attached to an engine it records every log
// line ("log": level, text), every store write ("store": key, value, or erase), every scene
// event ("scene": index, phase) and every event the game emits through Engine::trace.
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/TraceEvent.h"

namespace vantrell {

class Engine;

class TraceWriter {
public:
    // Writes to `out`, which must outlive the writer.
    TraceWriter(std::ostream& out, bool flushEachLine);
    // Opens (truncates) the file; nullptr with `error` set when it cannot be opened.
    static std::unique_ptr<TraceWriter> Open(const std::string& path, bool flushEachLine, std::string& error);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Starts recording the engine's observable events; Detach before the engine goes.
    void Attach(Engine& engine);
    void Detach();
    // Records the writes of the engine's store again after Engine::SetStore replaced it.
    void ObserveStore();

    // One line, stamped with the attached engine's frame (frame 0 at 0 s when detached).
    void Write(const TraceEvent& event);
    void Write(const TraceEvent& event, double t, long frame);
    // False when some line could not be written (disk full, closed pipe).
    bool Flush();
    long lineCount() const { return lines_; }

    // The JSON text of one line, without the newline.
    static std::string FormatLine(const TraceEvent& event, double t, long frame);
    // Appends `text` as a JSON string literal. Valid UTF-8 is kept as it is; control characters
    // are escaped and bytes that are not UTF-8 become U+FFFD, so every line is valid JSON.
    static void AppendJsonString(std::string& out, std::string_view text);

private:
    void WriteLine(const std::string& line);

    std::unique_ptr<std::ofstream> file_;
    std::ostream* out_;
    bool flushEachLine_;
    std::mutex mutex_;
    long lines_ = 0;
    Engine* engine_ = nullptr;
    int logToken_ = 0;
};

}  // namespace vantrell
