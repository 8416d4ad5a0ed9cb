/*
 * Checks the trace, one JSON object per line, from the escaping of a single string up to a writer
 * attached to a running Engine. Once attached, the writer turns log messages, store changes, scene
 * loads and events emitted by game code into lines stamped with game time and frame number. The
 * tests compare the written text itself, so field order and number format matter.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "JsonLine.h"
#include "app/TraceWriter.h"
#include "engine/core/Log.h"
#include "engine/host/PreferenceStore.h"
#include "engine/scene/Engine.h"

using namespace vantrell;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string Quoted(std::string_view text) {
    std::string out;
    TraceWriter::AppendJsonString(out, text);
    return out;
}

}  // namespace

TEST(TraceJson, StringsAreEscapedAndAlwaysValidUtf8) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"plain", "\"plain\""},
        {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
        {"a\nb\tc\rd\be\ff", R"("a\nb\tc\rd\be\ff")"},
        {std::string("nul\0x\x01\x1f\x7f", 8), R"("nul\u0000x\u0001\u001f\u007f")"},
        {"资源加载错误：", "\"资源加载错误：\""},   // UTF-8 is kept as it is
        {"emoji \xF0\x9F\x98\x80", "\"emoji \xF0\x9F\x98\x80\""},
        {"bad \xff byte", R"("bad \ufffd byte")"},
        {"cut \xe6\x95", R"("cut \ufffd\ufffd")"},        // truncated sequence
        {"overlong \xc0\xaf", R"("overlong \ufffd\ufffd")"},
        {"surrogate \xed\xa0\x80", R"("surrogate \ufffd\ufffd\ufffd")"},
        {"past max \xf4\x90\x80\x80", R"("past max \ufffd\ufffd\ufffd\ufffd")"},
    };
    for (auto& c : cases) {
        std::string q = Quoted(c.in);
        EXPECT_EQ(q, c.out) << c.out;
        // Every result reads back as a JSON string.
        auto f = jsonline::Parse("{\"k\":" + q + "}");
        ASSERT_TRUE(f) << q;
    }
    // Being parseable is not enough: the decoded value must equal the text that went in.
    auto f = jsonline::Parse("{\"k\":" + Quoted("line\n\"quoted\" 数据有误") + "}");
    EXPECT_EQ(jsonline::Get(*f, "k"), "line\n\"quoted\" 数据有误");
}

TEST(TraceJson, LineHasTimeFrameKindThenFieldsInOrder) {
    TraceEvent e("native");
    e.Add("method", "TDTriggerEvent").Add("args", std::vector<std::string>{"a", "b\"c"});
    e.Add("n", 7).Add("ratio", 0.25).Add("ok", true).Add("nan", std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(TraceWriter::FormatLine(e, 12.35, 741),
              R"({"t":12.350,"frame":741,"ev":"native","method":"TDTriggerEvent","args":["a","b\"c"],)"
              R"("n":7,"ratio":0.25,"ok":true,"nan":null})");
    // Times are rounded to three decimals, not cut: 0.0004 falls to 0.000 and, below, 1.9996 rises
    // to 2.000.
    EXPECT_EQ(TraceWriter::FormatLine(TraceEvent("revive"), 0.0004, 0), R"({"t":0.000,"frame":0,"ev":"revive"})");
    EXPECT_EQ(TraceWriter::FormatLine(TraceEvent("x"), 1.9996, 3).substr(0, 10), R"({"t":2.000)");
}

TEST(TraceWriterAttach, RecordsLogStoreSceneAndGameEventsStampedWithTheirFrame) {
    // Outlives the block below, as the writer does not flush each line here; the text is read once
    // writer and engine are gone.
    std::ostringstream out;
    {
        Engine engine;
        TraceWriter writer(out, false);
        // Attached before the scene loads, so that load-start is caught as well.
        writer.Attach(engine);
        engine.RegisterScene(0, [](Engine& e) {
            struct Emitter : Behaviour<Emitter> {
                void Update() override {
                    if (engine().time().frameCount() == 2) {
                        engine().Emit(TraceEvent("coin").Add("type", 1).Add("total", 3));
                        engine().store().SetString("GameMainData", "0/50");
                    }
                }
            };
            e.CreateObject("emitter")->AddComponent<Emitter>();
        });
        engine.LoadSceneNow(0);  // before the first frame: frame 0, t 0
        // Runs frames 0, 1 and 2, so the emitter fires in the last of them at 0.2 s and the clock
        // then stands at frame 3, 0.3 s.
        for (int i = 0; i < 3; ++i) engine.Step(0.1f);
        // Between frames, lines name the frame about to run.
        Log::Warning("between \"frames\"");
        engine.store().SetInt("Music", 1);
        engine.store().EraseAll();
        writer.Detach();
        Log::Info("after detach");  // not recorded
        engine.store().SetInt("Music", 0);
        EXPECT_EQ(writer.lineCount(), 7);
    }
    auto lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 7u) << out.str();
    for (auto& l : lines) ASSERT_TRUE(jsonline::Parse(l)) << l;
    EXPECT_EQ(lines[0], R"({"t":0.000,"frame":0,"ev":"scene","index":0,"phase":"load-start"})");
    EXPECT_EQ(lines[1], R"({"t":0.000,"frame":0,"ev":"scene","index":0,"phase":"loaded"})");
    EXPECT_EQ(lines[2], R"({"t":0.200,"frame":2,"ev":"coin","type":1,"total":3})");
    EXPECT_EQ(lines[3], R"({"t":0.200,"frame":2,"ev":"store","key":"GameMainData","value":"0/50"})");
    EXPECT_EQ(lines[4], R"({"t":0.300,"frame":3,"ev":"log","level":"warning","text":"between \"frames\""})");
    EXPECT_EQ(lines[5], R"({"t":0.300,"frame":3,"ev":"store","key":"Music","value":1})");
    EXPECT_EQ(lines[6], R"({"t":0.300,"frame":3,"ev":"store","erase":true})");
}

TEST(TraceWriterAttach, FollowsAStoreThatReplacesTheEnginesOwn) {
    std::ostringstream out;
    Engine engine;
    TraceWriter writer(out, true);  // flushed per line: the text is there without Flush
    writer.Attach(engine);
    engine.SetStore(MakeMemoryStore());
    // Attach was called while the engine still had its first store, so the writer is pointed at
    // the new one after the swap, before the write it has to record.
    writer.ObserveStore();
    engine.store().SetString("FirstGame", "1");
    EXPECT_EQ(out.str(), "{\"t\":0.000,\"frame\":0,\"ev\":\"store\",\"key\":\"FirstGame\",\"value\":\"1\"}\n");
    writer.Detach();
}

TEST(TraceWriterOpen, UnwritablePathIsRefusedWithAMessage) {
    std::string error;
    // A path that cannot be opened yields null instead of a writer, and the message must name that
    // path.
    EXPECT_EQ(TraceWriter::Open("/nonexistent-folder/x/trace.jsonl", false, error), nullptr);
    EXPECT_NE(error.find("/nonexistent-folder/x/trace.jsonl"), std::string::npos) << error;
}
