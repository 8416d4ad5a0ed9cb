// Autoplayed runs through the headless driver, read back from the trace: runs end in death with
// their cause, pickups are traced once each, and the sound requests follow the sound switch.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "HeadlessTrace.h"
#include "JsonLine.h"
#include "TestFiles.h"
#include "app/FrameDriver.h"
#include "data/GameData.h"
#include "engine/scene/Engine.h"

using namespace vantrell;

namespace {

using Line = testfiles::TraceLine;

// Switches the sound off, as the settings panel does, a second after the first sound effect of
// the run, and on again five seconds later; ends the run once effects are heard again.
struct SwitchTimes {
    double offAt = -1, onAt = -1;
};

// The driver's engine, and the trace handler with it, ends before this driver does.
class SoundSwitcher final : public FrameDriver {
public:
    explicit SoundSwitcher(SwitchTimes* times) : times_(times) {}

    void BeforeFrame(Engine& e) override {
        if (!engine_) {
            engine_ = &e;
            e.trace.Add(this, [this](const TraceEvent& t) {
                if (t.kind != "sound") return;
                auto* channel = std::get_if<std::string>(t.Find("channel"));
                if (!channel || channel->rfind("effect", 0) != 0) return;
                double now = engine_->time().time();
                if (firstEffect_ < 0) firstEffect_ = now;
                if (times_->onAt >= 0) ++heardAfter_;
            });
        }
        GameData* data = GameData::Instance();
        double t = e.time().time();
        if (!data || firstEffect_ < 0) return;
        if (times_->offAt < 0 && t >= firstEffect_ + 1) {
            times_->offAt = t;
            data->SetIsCanPlaySounEffect(false);
        }
        if (times_->offAt >= 0 && times_->onAt < 0 && t >= times_->offAt + 5) {
            times_->onAt = t;
            data->SetIsCanPlaySounEffect(true);
        }
    }
    bool WantsToQuit() const override { return heardAfter_ >= 3; }

private:
    SwitchTimes* times_;
    Engine* engine_ = nullptr;
    double firstEffect_ = -1;
    int heardAfter_ = 0;
};

std::vector<Line> Autoplay(std::uint64_t seed, double seconds, std::unique_ptr<FrameDriver> extra = nullptr) {
    return testfiles::PlayHeadless(seed, seconds, true, std::move(extra));
}

}  // namespace

TEST(ToolsEndToEnd, AutoplayedRunsEndInDeathWithTheirCause) {
    // The autoplay rarely errs early in a run; by six minutes it has.
    std::vector<Line> trace = Autoplay(3, 360);
    int deaths = 0, pickups = 0, errors = 0;
    std::string lastState, lastScore;
    std::set<std::string> pickupAt;  // frame and tag: each pickup is traced once
    for (std::size_t i = 0; i < trace.size(); ++i) {
        Line& l = trace[i];
        const std::string& ev = l["ev"];
        if (ev == "state") lastState = l["value"];
        if (ev == "score") lastScore = l["value"];
        if (ev == "pickup") {
            ++pickups;
            EXPECT_TRUE(pickupAt.insert(l["frame"] + " " + l["tag"]).second) << "traced twice: " << l["tag"];
        }
        if (ev == "death") {
            ++deaths;
            EXPECT_EQ(lastState, "2");  // the state is dead when the death is told
            EXPECT_TRUE(l["cause"] == "Thorn" || l["cause"] == "Magmat") << l["cause"];
            EXPECT_EQ(l["distance"], lastScore.empty() ? "0" : lastScore);
            // The analytics of where the run ended follow in the same frame.
            bool told = false;
            for (std::size_t j = i + 1; j < trace.size() && trace[j]["frame"] == l["frame"]; ++j)
                told = told || (trace[j]["ev"] == "native" && trace[j]["method"] == "TDTriggerEvent" &&
                                trace[j]["args"].find("A_结束位置") != std::string::npos);
            EXPECT_TRUE(told) << "no analytics for the death at frame " << l["frame"];
        }
        if (ev == "log" && l["level"] == "error") {
            ++errors;
            ADD_FAILURE() << l["text"];
        }
    }
    EXPECT_GE(deaths, 1);
    EXPECT_GE(pickups, 1);
    EXPECT_EQ(errors, 0);
}

TEST(ToolsEndToEnd, SoundRequestsFollowTheSoundSwitch) {
    SwitchTimes times;
    std::vector<Line> trace = Autoplay(3, 600, std::make_unique<SoundSwitcher>(&times));
    ASSERT_GE(times.onAt, 0) << "no sound effect was ever requested";
    const double kOff = times.offAt, kOn = times.onAt;
    int before = 0, during = 0, after = 0;
    std::map<std::string, bool> loopPlaying;  // wind and magma, as the switch goes off
    bool pausedAtOff = false;
    for (Line& l : trace) {
        if (l["ev"] != "sound") continue;
        double t = std::stod(l["t"]);
        bool effect = l["channel"].rfind("effect", 0) == 0;
        bool loop = l["channel"] == "wind" || l["channel"] == "magma";
        if (t < kOff) {
            before += effect;
            if (loop) loopPlaying[l["channel"]] = l["action"] == "play";
        } else if (t < kOn) {
            during += effect;
            // Switching off pauses what sounds; nothing starts while off.
            if (loop) {
                EXPECT_NE(l["action"], "play") << "a loop started with sound off at " << t;
                pausedAtOff = pausedAtOff || (l["action"] == "pause" && t < kOff + 0.1);
            }
        } else {
            after += effect;
        }
    }
    EXPECT_GT(before, 0);
    EXPECT_EQ(during, 0);
    EXPECT_GE(after, 3);
    if (loopPlaying["wind"] || loopPlaying["magma"]) {
        EXPECT_TRUE(pausedAtOff);
    }
}

TEST(ToolsEndToEnd, EveryKickOffTheWallIsHeard) {
    // A kick about every second once the run plays (from about 5 s): each one sounds through the
    // jump clip, on an effect channel.
    std::vector<Line> trace = Autoplay(1, 40);
    int kicks = 0;
    double first = -1;
    for (Line& l : trace) {
        if (l["ev"] != "sound" || l["effect"] != "Jump") continue;
        EXPECT_EQ(l["channel"].rfind("effect", 0), 0u) << l["channel"];
        EXPECT_EQ(l["action"], "play");
        if (first < 0) first = std::stod(l["t"]);
        ++kicks;
    }
    EXPECT_GE(kicks, 20);
    EXPECT_GT(first, 3.0);  // nothing kicks on the splash
}
