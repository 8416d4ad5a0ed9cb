#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "data/StringManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "data/GameData.h"
#include "game/GameController.h"
#include "scenes/AudioPlayerObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/Background.h"
#include "world/CheckBgPos.h"
#include "world/CheckDestroyBg.h"
#include "world/GenerateBg.h"

using namespace vantrell;

namespace {

constexpr float kFrame = 1.0f / 50;

// Five layer roots with a few pieces each, and prepared lists of inactive pieces, laid out by
// hand so each rule can be seen on its own.
struct SmallLandscape : ::testing::Test {
    Engine e;
    GameObject* bgObj = e.CreateObject("Background");
    GenerateBg* bg = nullptr;
    std::vector<Transform*> roots;

    void SetUp() override {
        bgObj->SetActive(false);
        bg = bgObj->AddComponent<GenerateBg>();
        for (int k = 1; k <= 5; ++k)
            roots.push_back(e.CreateObject(fmt::format("Speed{}", k), bgObj->transform())->transform());
        bg->speed1_trans = roots[0];
        bg->speed2_trans = roots[1];
        bg->speed3_trans = roots[2];
        bg->speed4_trans = roots[3];
        bg->speed5_trans = roots[4];
    }
    GameObject* Piece(int layer, const std::string& name, bool active = true) {
        GameObject* o = e.CreateObject(name, roots[std::size_t(layer - 1)]);
        o->SetActive(active);
        return o;
    }
    // A mountain whose "sign" sits `height` below its top, inside a detail child.
    GameObject* Mountain(const std::string& name, float height, bool active, bool withSign = true) {
        GameObject* m = Piece(2, name, active);
        GameObject* body = e.CreateObject("Body", m->transform());
        if (withSign) e.CreateObject("sign", body->transform())->transform()->SetLocalPosition({0, -height, 0});
        return m;
    }
    void Wake() {
        bgObj->SetActive(true);
        e.Step(kFrame);
    }
    std::vector<bool> Active(const std::vector<Ref<GameObject>>& list) const {
        std::vector<bool> out;
        for (auto& r : list) out.push_back(r && r->activeSelf());
        return out;
    }
};

}  // namespace

// Each layer rises at its fraction of the world's speed while the world moves; a stopped layer
// stays put; nothing moves while the world stands.
TEST_F(SmallLandscape, LayersRiseAtTheirFractionsOfTheWorldSpeed) {
    Wake();
    bg->SetMoveSpeed(5);
    bg->SetMoveState(true);
    for (int i = 0; i < 50; ++i) e.Step(kFrame);  // one second
    const float expected[] = {3.0f, 1.5f, 0.5f, 0.5f, 0.5f};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(roots[std::size_t(k)]->position().y, expected[k], 1e-3f) << "layer " << k + 1;

    bg->EveryBgTypeMoveStateControl(2, false);
    bg->EveryBgTypeMoveStateControl(6, false);  // no such layer: nothing changes
    bg->EveryBgTypeMoveStateControl(0, false);
    EXPECT_TRUE(bg->isCanSamllCloundMove && bg->isCanBigCloundMove && bg->isCanSkyMove && bg->isCanSunMove);
    bg->SetMoveSpeed(20);
    for (int i = 0; i < 50; ++i) e.Step(kFrame);
    EXPECT_NEAR(roots[0]->position().y, 3.0f + 12.0f, 1e-3f);
    EXPECT_NEAR(roots[1]->position().y, 1.5f, 1e-6f);
    EXPECT_NEAR(roots[4]->position().y, 0.5f + 2.0f, 1e-3f);

    bg->SetMoveState(false);
    for (int i = 0; i < 50; ++i) e.Step(kFrame);
    EXPECT_NEAR(roots[0]->position().y, 15.0f, 1e-3f);
}

// Stages of 15 groups switch on one prepared piece of each list; with the prepared mountains
// used up, every later stage adds two mountains cloned from the last one, end to end.
TEST_F(SmallLandscape, StagesSwitchOnPiecesAndMountainsGoOnForEver) {
    for (int i = 0; i < 3; ++i) bg->bigBgList.push_back(Piece(5, fmt::format("BigBg_{}", i), false));
    for (int i = 0; i < 2; ++i) bg->bigCloudList.push_back(Piece(3, fmt::format("BigCloud_{}", i), false));
    for (int i = 0; i < 2; ++i) bg->smallCloundList.push_back(Piece(1, fmt::format("SmallCloud_{}", i), false));
    const float h = 40;
    for (int i = 0; i < 3; ++i) {
        GameObject* m = Mountain(fmt::format("Mountain_{}", i), h, false);
        m->transform()->SetLocalPosition({0, -h * float(i), 0});
        bg->bigMountineList.push_back(m);
    }
    bg->everyStageNum = 15;

    for (int g = 1; g <= 14; ++g) bg->GenerateBgTex(g);
    EXPECT_EQ(Active(bg->bigBgList), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(bg->currentStageIndex, -1);
    bg->GenerateBgTex(15);
    EXPECT_EQ(Active(bg->bigBgList), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Active(bg->bigCloudList), (std::vector<bool>{true, false}));
    EXPECT_EQ(Active(bg->smallCloundList), (std::vector<bool>{true, false}));
    EXPECT_EQ(Active(bg->bigMountineList), (std::vector<bool>{true, false, false}));
    for (int g = 16; g <= 29; ++g) bg->GenerateBgTex(g);
    EXPECT_EQ(Active(bg->bigBgList), (std::vector<bool>{true, false, false}));
    bg->GenerateBgTex(30);
    bg->GenerateBgTex(45);
    EXPECT_EQ(bg->currentStageIndex, 2);
    EXPECT_EQ(Active(bg->bigMountineList), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(bg->currentBigCloundIndex, 2);  // a list that runs out simply stops
    EXPECT_EQ(bg->bigMountineList.size(), 3u);

    // Stage 4 on: two clones a stage, each hanging at the end of the one before.
    for (int stage = 4; stage <= 8; ++stage) {
        bg->GenerateBgTex(stage * 15);
        ASSERT_EQ(bg->bigMountineList.size(), std::size_t(3 + 2 * (stage - 3)));
        EXPECT_EQ(bg->currentBigMountineIndex, int(bg->bigMountineList.size()));
    }
    for (std::size_t i = 0; i < bg->bigMountineList.size(); ++i) {
        Transform* m = bg->bigMountineList[i]->transform();
        EXPECT_EQ(m->parent(), roots[1]) << i;
        EXPECT_NEAR(m->position().y, -h * float(i), 1e-3f) << i;
        EXPECT_TRUE(m->gameObject()->activeSelf());
        EXPECT_NE(StringManager::FindChildByName(m, "sign"), nullptr);
    }
    // Skipped stages are not made up for; the stage index only grows.
    bg->GenerateBgTex(200);
    EXPECT_EQ(bg->currentStageIndex, 12);
    EXPECT_EQ(bg->bigMountineList.size(), 15u);
    bg->GenerateBgTex(16);
    EXPECT_EQ(bg->bigMountineList.size(), 15u);
}

TEST_F(SmallLandscape, AMountainWithoutASignIsNotCloned) {
    bg->bigMountineList.push_back(Mountain("Mountain_0", 40, true, /*withSign=*/false));
    bg->currentBigMountineIndex = 1;
    bg->everyStageNum = 15;
    bg->GenerateBgTex(15);
    EXPECT_EQ(bg->bigMountineList.size(), 1u);
    EXPECT_EQ(bg->currentBigMountineIndex, 1);
    // The next stage tries again from the same mountain, which has a sign by now.
    e.CreateObject("sign", bg->bigMountineList[0]->transform())->transform()->SetLocalPosition({0, -40, 0});
    bg->GenerateBgTex(30);
    EXPECT_EQ(bg->bigMountineList.size(), 3u);
}

// What the destroy volume does with each piece that reaches it.
TEST_F(SmallLandscape, TheDestroyVolumeRemovesPiecesAndStopsEmptiedLayers) {
    GameObject* volume = e.CreateObject("CheckDestroyBg");
    auto* check = volume->AddComponent<CheckDestroyBg>();
    std::vector<GameObject*> sky;
    for (int i = 1; i <= 3; ++i) sky.push_back(Piece(4, fmt::format("sky_{}", i)));
    GameObject* cloudA = Piece(1, "SmallCloud_0");
    GameObject* cloudB = Piece(1, "SmallCloud_1");
    GameObject* lone[] = {Piece(2, "Mountain_0"), Piece(3, "BigCloud_0"), Piece(5, "Sun")};
    GameObject* stray = e.CreateObject("Stray", bgObj->transform());
    GameObject* nested = e.CreateObject("Nested", cloudB->transform());
    Wake();

    // Which layers still move after each piece, layers 1 to 5.
    struct Row {
        GameObject* piece;
        bool destroyed;
        const char* moving;
    } rows[] = {
        {cloudA, true, "11111"},
        {nested, true, "11111"},
        {cloudB, true, "01111"},
        {lone[0], true, "00111"},
        {lone[1], true, "00011"},
        {sky[0], true, "00011"},
        // The sky stops with its last two pieces, the sun with it; the piece stays.
        {sky[1], false, "00000"},
        {lone[2], true, "00000"},
        {stray, true, "00000"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.piece->name);
        Ref<GameObject> piece(r.piece);
        check->PieceEntered(r.piece);
        e.Step(kFrame);
        EXPECT_EQ(!piece, r.destroyed);
        std::string moving;
        for (bool f : {bg->isCanSamllCloundMove, bg->isCanBgMountineMove, bg->isCanBigCloundMove, bg->isCanSkyMove,
                       bg->isCanSunMove})
            moving += f ? '1' : '0';
        EXPECT_EQ(moving, r.moving);
    }
}

// Two pieces of one layer leaving in the same frame: the second is the last one, so the layer
// stops, though the first is only destroyed when the frame ends.
TEST_F(SmallLandscape, TwoPiecesLeavingTogetherStillStopTheirLayer) {
    GameObject* volume = e.CreateObject("CheckDestroyBg");
    auto* check = volume->AddComponent<CheckDestroyBg>();
    GameObject* a = Piece(3, "BigCloud_0");
    GameObject* b = Piece(3, "BigCloud_1");
    Wake();
    struct Both : Behaviour<Both> {
        CheckDestroyBg* check;
        GameObject* a;
        GameObject* b;
        void Update() override {
            if (!a) return;
            check->PieceEntered(a);
            check->PieceEntered(b);
            a = nullptr;
        }
    };
    auto* both = e.CreateObject("Both")->AddComponent<Both>();
    both->check = check;
    both->a = a;
    both->b = b;
    e.Step(kFrame);
    EXPECT_FALSE(bg->isCanBigCloundMove);
    EXPECT_EQ(roots[2]->childCount(), 0);
}

namespace {

// The landscape as the main scene builds it, driven the way the world mover and the path
// generator drive it: a speed, and each group reported as the descent reaches it.
struct LandscapeRun {
    explicit LandscapeRun(float metresPerGroup) : metresPerGroup(metresPerGroup) {
        GameObject* o = e.CreateObject("Background");
        o->SetActive(false);
        bg = BuildBackground(e, o, metresPerGroup);
        o->SetActive(true);
        e.Step(kFrame);
        bg->everyStageNum = background::kGroupsPerStage;
        bg->GenerateBgTex(1);
        bg->GenerateBgTex(2);
        bg->SetMoveSpeed(0);
        bg->SetMoveState(true);
    }
    // Runs at `speed` for `metres` of descent, calling `each` after every frame.
    template <typename F>
    void Descend(float speed, float metres, F each) {
        bg->SetMoveSpeed(speed);
        float end = distance + metres;
        while (distance < end) {
            e.Step(kFrame);
            distance += speed * kFrame;
            // Group g is laid when the descent enters group g - 1.
            while (float(nextGroup - 2) * metresPerGroup <= distance) bg->GenerateBgTex(nextGroup++);
            each();
        }
    }
    Transform* Layer(int k) const { return e.FindIncludingInactive(fmt::format("Speed{}", k))->transform(); }
    // The span of the view, in the background root's units, that live shown pieces of layer k cover
    // without a gap, starting from the top of the view; returns how far down that reaches.
    float CoveredDownTo(int k) const {
        Transform* layer = Layer(k);
        std::vector<std::pair<float, float>> spans;  // (bottom, top)
        for (Transform* piece : layer->children()) {
            if (!piece->gameObject()->activeSelf() || piece->gameObject()->isDestroyed()) continue;
            auto* edge = piece->gameObject()->GetComponent<BoxCollider>();
            float top = layer->localPosition().y + piece->localPosition().y;
            spans.push_back({top + edge->center.y, top});
        }
        float reach = background::kViewHalfHeight;
        bool grew = true;
        while (grew) {
            grew = false;
            for (auto [bottom, top] : spans)
                if (top >= reach - 1e-3f && bottom < reach) {
                    reach = bottom;
                    grew = true;
                }
        }
        return reach;
    }

    Engine e;
    float metresPerGroup;
    GenerateBg* bg = nullptr;
    float distance = 0;
    int nextGroup = 3;
};

}  // namespace

// Built as the scene builds it: the layers, the strips and their prepared pieces, the volumes.
TEST(Landscape, TheSceneHoldsTheNamedLayersPiecesAndVolumes) {
    LandscapeRun run(background::kDefaultMetresPerGroup);
    for (int k = 1; k <= 5; ++k) EXPECT_NE(run.e.FindIncludingInactive(fmt::format("Speed{}", k)), nullptr) << k;
    EXPECT_EQ(run.bg->speed4_trans.get(), run.Layer(4));
    for (int i = 1; i <= background::kSkyPieceCount; ++i) {
        GameObject* sky = run.e.FindIncludingInactive(fmt::format("sky_{}", i));
        ASSERT_NE(sky, nullptr) << i;
        EXPECT_EQ(sky->transform()->parent(), run.Layer(4));
        EXPECT_EQ(sky->layer, background::kLayer);
    }
    EXPECT_EQ(run.bg->bigMountineList.size(), std::size_t(background::kMountainStagePieces));
    EXPECT_EQ(run.bg->smallCloundList.size(), std::size_t(background::kSmallCloudStagePieces));
    for (auto& m : run.bg->bigMountineList) {
        EXPECT_FALSE(m->activeSelf());
        EXPECT_NE(StringManager::FindChildByName(m->transform(), "sign"), nullptr);
    }
    for (const char* name : {"CheckDestroyBg", "CheckBgPos"}) {
        GameObject* v = run.e.Find(name);
        ASSERT_NE(v, nullptr) << name;
        EXPECT_TRUE(v->GetComponent<Rigidbody>()->isKinematic);
        EXPECT_TRUE(v->GetComponent<BoxCollider>()->isTrigger);
        EXPECT_EQ(v->layer, background::kLayer);
    }
    EXPECT_NE(run.e.Find("CheckDestroyBg")->GetComponent<CheckDestroyBg>(), nullptr);
    EXPECT_NE(run.e.Find("CheckBgPos")->GetComponent<CheckBgPos>(), nullptr);
    // The volumes meet background pieces and nothing else.
    EXPECT_FALSE(run.e.physics().GetIgnoreLayerCollision(background::kLayer, background::kLayer));
    EXPECT_TRUE(run.e.physics().GetIgnoreLayerCollision(background::kLayer, 0));
    // At the start every strip covers the whole view.
    for (int k = 1; k <= 5; ++k) EXPECT_LE(run.CoveredDownTo(k), -background::kViewHalfHeight) << k;
}

// The shipped landscape shows its first new stage soon after the face's theme 1 begins, within
// a typical run: each strip's first prepared piece is switched on below the view as stage 1
// begins and rises into it a little later, never before.
TEST(Landscape, TheFirstStageComesIntoViewSoonAfterItBegins) {
    LandscapeRun run(background::kDefaultMetresPerGroup);
    struct Watch {
        int layer;
        Ref<GameObject> piece;
        float onAt = -1, seenAt = -1;
    };
    std::vector<Watch> watches{{1, run.bg->smallCloundList[0]}, {2, run.bg->bigMountineList[0]},
                               {3, run.bg->bigCloudList[0]}, {5, run.bg->bigBgList[0]}};
    float stageAt = -1;
    run.Descend(5, 1200, [&] {
        if (stageAt < 0 && run.bg->currentStageIndex >= 0) stageAt = run.distance;
        for (Watch& w : watches) {
            GameObject* p = w.piece.get();
            if (w.onAt < 0 && p->activeSelf()) w.onAt = run.distance;
            float top = run.Layer(w.layer)->localPosition().y + p->transform()->localPosition().y;
            if (w.seenAt < 0 && top >= -background::kViewHalfHeight) w.seenAt = run.distance;
        }
    });
    ASSERT_GE(stageAt, 0);
    EXPECT_LT(stageAt, 700);  // some 550 m down, within a typical run
    for (const Watch& w : watches) {
        SCOPED_TRACE(w.layer);
        EXPECT_NEAR(w.onAt, stageAt, 1);
        EXPECT_GT(w.seenAt, w.onAt);
        EXPECT_LT(w.seenAt, stageAt + 100);
    }
}

// A long descent at speeds the game reaches: the mountains cover the view at every frame and
// never stop, cloned two a stage once the prepared ones are used, while the pieces that have
// left are destroyed so the live mountains stay few.
TEST(Landscape, MountainsRepeatWithoutEndOverALongDescent) {
    // Short groups make many stages affordable; the shipped size shows the clones keep up there too.
    struct Case {
        float metresPerGroup;
        int stages;
    } cases[] = {{40, 15}, {background::kDefaultMetresPerGroup, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metresPerGroup);
        LandscapeRun run(c.metresPerGroup);
        float stageMetres = c.metresPerGroup * float(background::kGroupsPerStage);
        int stages = c.stages;
        float worst = -1e9f;
        run.Descend(50, stageMetres * float(stages), [&] { worst = std::max(worst, run.CoveredDownTo(2)); });
        EXPECT_TRUE(run.bg->isCanBgMountineMove);
        EXPECT_LE(worst, -background::kViewHalfHeight) << "a gap in the mountains showed";
        EXPECT_EQ(run.bg->currentStageIndex, stages - 1);
        EXPECT_EQ(run.bg->bigMountineList.size(),
                  std::size_t(background::kMountainStagePieces + 2 * (stages - background::kMountainStagePieces)));
        // Every mountain whose lower edge has risen out of the view is gone.
        Transform* layer = run.Layer(2);
        std::size_t created = std::size_t(background::kMountainStartPieces) + run.bg->bigMountineList.size();
        EXPECT_LT(std::size_t(layer->childCount()), created);
        for (Transform* m : layer->children()) {
            float bottom = layer->localPosition().y + m->localPosition().y +
                           m->gameObject()->GetComponent<BoxCollider>()->center.y;
            EXPECT_LT(bottom, background::kDestroyY + 1) << m->gameObject()->name;
        }
        if (stages > background::kSmallCloudStagePieces + 2) {
            // The finite strips have run out and stopped, with no piece left.
            EXPECT_FALSE(run.bg->isCanSamllCloundMove);
            EXPECT_EQ(run.Layer(1)->childCount(), 0);
        }
    }
}

// The descent passes the sky bands in order: three bands of rising wind, then the falling wind,
// which stays once the sky has stopped. Each effect goes on and off once, at its band.
TEST(Landscape, EachSkyBandSwitchesItsWeatherOnce) {
    LandscapeRun run(background::kDefaultMetresPerGroup);
    // The keeper (sound on, as for a new player) and the audio player the winds are heard on.
    GameObject* dataObj = run.e.CreateObject("GameData");
    dataObj->SetActive(false);
    dataObj->AddComponent<GameData>()->isTest = true;
    dataObj->SetActive(true);
    GameObject* audioObj = run.e.CreateObject("AudioManager");
    audioObj->SetActive(false);
    BuildAudioPlayer(audioObj);
    audioObj->SetActive(true);
    std::vector<std::string> winds;
    run.e.trace.Add(&winds, [&](const TraceEvent& t) {
        if (t.kind == "sound" && std::get<std::string>(*t.Find("channel")) == "wind")
            winds.push_back(std::get<std::string>(*t.Find("effect")) + " " + std::get<std::string>(*t.Find("action")));
    });
    GameObject* gcObj = run.e.CreateObject("GameController");
    gcObj->SetActive(false);
    auto* gc = gcObj->AddComponent<GameController>();
    std::vector<GameObject*> effects;
    for (int i = 1; i <= 5; ++i) {
        effects.push_back(run.e.CreateObject(fmt::format("Effect{}", i)));
        effects.back()->SetActive(false);
        gc->sceneEffectList.push_back(effects.back());
    }
    gcObj->SetActive(true);

    // (metres of descent, effect number, shown) at each change.
    std::vector<std::tuple<int, int, bool>> changes;
    std::vector<bool> shown(5, false);
    float skyStoppedAt = -1;
    run.Descend(50, 11000, [&] {
        for (int i = 0; i < 5; ++i) {
            bool now = effects[std::size_t(i)]->activeSelf();
            if (now != shown[std::size_t(i)]) changes.emplace_back(int(run.distance), i + 1, now);
            shown[std::size_t(i)] = now;
        }
        if (skyStoppedAt < 0 && !run.bg->isCanSkyMove) skyStoppedAt = run.distance;
    });

    std::vector<std::pair<int, bool>> order;
    for (auto& [at, effect, on] : changes) order.emplace_back(effect, on);
    EXPECT_EQ(
        order,
        (std::vector<std::pair<int, bool>>{
            {1, true}, {1, false}, {2, true}, {2, false}, {3, true}, {3, false}, {4, true}, {4, false}, {5, true}}));
    // A band lasts a sky piece's height at a tenth of the world's speed.
    float band = background::kSkyPieceHeight / run.bg->speed4_sensity;
    ASSERT_EQ(changes.size(), 9u);
    for (std::size_t i = 1; i <= 6; ++i)
        EXPECT_NEAR(std::get<0>(changes[i]) - std::get<0>(changes[i - 1]), band, 2) << i;
    // The falling wind sets in for good when the sky stops, the sun with it, two pieces left.
    EXPECT_NEAR(skyStoppedAt, std::get<0>(changes[7]), 2);
    EXPECT_EQ(std::get<0>(changes[7]), std::get<0>(changes[8]));
    EXPECT_FALSE(run.bg->isCanSunMove);
    EXPECT_EQ(run.Layer(4)->childCount(), 2);
    EXPECT_LE(run.CoveredDownTo(4), -background::kViewHalfHeight) << "the last band fills the view";
    // Each band's wind loop starts or stops once: one wind channel, the rising wind three times,
    // then the falling wind, which the last band starts again and keeps.
    EXPECT_EQ(winds, (std::vector<std::string>{"Wind_Up play", "Wind_Up pause", "Wind_Up play", "Wind_Up pause",
                                               "Wind_Up play", "Wind_Up pause", "Wind_Down play", "Wind_Down pause",
                                               "Wind_Down play"}));
}

// What each name does as it passes the weather volume, the last band included (in the shipped
// landscape the sky stops before its ninth piece gets there, with the same weather).
TEST(Landscape, SkyPieceNamesSwitchTheirEffects) {
    Engine e;
    GameObject* gcObj = e.CreateObject("GameController");
    gcObj->SetActive(false);
    auto* gc = gcObj->AddComponent<GameController>();
    std::vector<GameObject*> effects;
    for (int i = 1; i <= 5; ++i) {
        effects.push_back(e.CreateObject(fmt::format("Effect{}", i)));
        effects.back()->SetActive(false);
        gc->sceneEffectList.push_back(effects.back());
    }
    gcObj->SetActive(true);
    auto shown = [&] {
        std::string s;
        for (GameObject* o : effects) s += o->activeSelf() ? '1' : '0';
        return s;
    };
    const std::pair<const char*, const char*> rows[] = {
        {"sky_1", "00000"}, {"sky_2", "10000"},  {"Sky_3", "10000"}, {"sky_3", "00000"},
        {"sky_4", "01000"}, {"sky_5", "00000"},  {"sky_6", "00100"}, {"sky_7", "00000"},
        {"sky_8", "00010"}, {"sky_10", "00010"}, {"sky_9", "00001"}, {"Mountain_0", "00001"},
    };
    for (auto [name, after] : rows) {
        CheckBgPos::SkyPieceEntered(name);
        EXPECT_EQ(shown(), after) << name;
    }
}
