/*
 * Turns engine events into lines of JSON on an output stream. Attach hangs callbacks on the log,
 * the store and two engine events; each callback builds a TraceEvent and hands it to Write, which
 * stamps it with the engine's time and frame. FormatLine then builds the whole text, and WriteLine
 * puts it out under the mutex. The callbacks hold a bare `this`, so Detach has to run while both
 * the writer and the engine are still alive.
 */
#include "app/TraceWriter.h"

#include <cmath>

#include <fmt/format.h>

#include "app/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/host/PreferenceStore.h"
#include "engine/scene/Engine.h"

namespace vantrell {

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one (overlong
// forms, surrogates and code points past U+10FFFF included).
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // C0, C1 and F5 to FF never start a valid sequence. E0, ED, F0 and F4 narrow the second byte:
    // E0 80 80 gives 0, as 80 is below A0, an overlong form.
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, lo = 0xA0;
    else if (c == 0xED) n = 3, hi = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) n = 3;
    else if (c == 0xF0) n = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else if (c == 0xF4) n = 4, hi = 0x8F;
    else return 0;
    // Comes before the reads below, which would otherwise run past the end of a sequence cut
    // short.
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

void AppendValue(std::string& out, const TraceEvent::Value& value) {
    std::visit(
        [&out](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                TraceWriter::AppendJsonString(out, v);
            } else if constexpr (std::is_same_v<V, bool>) {
                out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<V, long long>) {
                out += fmt::format("{}", v);
            } else if constexpr (std::is_same_v<V, double>) {
                // JSON has no infinities or NaN.
                out += std::isfinite(v) ? fmt::format("{}", v) : std::string("null");
            } else {
                // What remains is a list of strings, written as a JSON array; an empty one gives
                // [].
                out += '[';
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (i) out += ',';
                    TraceWriter::AppendJsonString(out, v[i]);
                }
                out += ']';
            }
        },
        value);
}

}  // namespace

TraceWriter::TraceWriter(std::ostream& out, bool flushEachLine) : out_(&out), flushEachLine_(flushEachLine) {}

std::unique_ptr<TraceWriter> TraceWriter::Open(const std::string& path, bool flushEachLine, std::string& error) {
    // Binary keeps each line end a single \n on every platform.
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!*file) {
        error = fmt::format("cannot write the trace file \"{}\"", path);
        return nullptr;
    }
    auto writer = std::make_unique<TraceWriter>(*file, flushEachLine);
    // The stream stays at its heap address when its pointer moves, so the writer's `out_` remains
    // valid.
    writer->file_ = std::move(file);
    return writer;
}

TraceWriter::~TraceWriter() {
    // Callbacks go first, so none can write after the last flush; `file_` is destroyed only after
    // this body.
    Detach();
    Flush();
}

void TraceWriter::Attach(Engine& engine) {
    // Attaching twice, to the same engine or another, thus leaves no second set of callbacks
    // behind.
    Detach();
    // Set before ObserveStore, which does nothing without an engine.
    engine_ = &engine;
    logToken_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        Write(TraceEvent("log").Add("level", LogLevelName(level)).Add("text", text));
    });
    ObserveStore();
    engine.trace.Add(this, [this](const TraceEvent& e) { Write(e); });
    engine.sceneEvent.Add(this, [this](int index, std::string_view phase) {
        Write(TraceEvent("scene").Add("index", index).Add("phase", phase));
    });
}

void TraceWriter::ObserveStore() {
    if (!engine_) return;
    engine_->store().SetObserver([this](const PreferenceStore::Write& w, bool erase) {
        TraceEvent e("store");
        if (erase) {
            e.Add("erase", true);
        } else {
            e.Add("key", w.key);
            // An integer stays a JSON number and text is quoted: 7 against "7".
            if (w.isInt) e.Add("value", w.number);
            else e.Add("value", w.text);
        }
        Write(e);
    });
}

void TraceWriter::Detach() {
    if (!engine_) return;
    Log::RemoveSink(logToken_);
    engine_->store().SetObserver(nullptr);
    engine_->trace.Remove(this);
    engine_->sceneEvent.Remove(this);
    // Cleared last, as the removals above need it; a second Detach then returns at once.
    engine_ = nullptr;
}

void TraceWriter::Write(const TraceEvent& event) {
    if (engine_) Write(event, FrameClock::CurrentTime(*engine_), FrameClock::CurrentFrame(*engine_));
    else Write(event, 0.0, 0);
}

void TraceWriter::Write(const TraceEvent& event, double t, long frame) { WriteLine(FormatLine(event, t, frame)); }

void TraceWriter::WriteLine(const std::string& line) {
    // Text and newline go out under one lock, so lines from different threads never mix.
    // Formatting is already done by then, which keeps the lock short.
    std::lock_guard lock(mutex_);
    out_->write(line.data(), std::streamsize(line.size()));
    out_->put('\n');
    if (flushEachLine_) out_->flush();
    ++lines_;
}

bool TraceWriter::Flush() {
    std::lock_guard lock(mutex_);
    out_->flush();
    // A stream keeps its error state, so a write that failed earlier still shows here.
    return bool(*out_);
}

std::string TraceWriter::FormatLine(const TraceEvent& event, double t, long frame) {
    // Doubled braces are fmt's escape for a literal one. With t 12.35, frame 741, kind "scene" and
    // a field index 2, the line is {"t":12.350,"frame":741,"ev":"scene","index":2}.
    std::string out = fmt::format("{{\"t\":{:.3f},\"frame\":{},\"ev\":", t, frame);
    AppendJsonString(out, event.kind);
    for (auto& [key, value] : event.fields) {
        out += ',';
        AppendJsonString(out, key);
        out += ':';
        AppendValue(out, value);
    }
    out += '}';
    return out;
}

void TraceWriter::AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if (std::size_t n = Utf8Length(text, i)) {
                out.append(text.substr(i, n));
                i += n;
            } else {
                out += "\\ufffd";
                ++i;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) out += fmt::format("\\u{:04x}", c);
                else out += char(c);
        }
        ++i;
    }
    out += '"';
}

}  // namespace vantrell
