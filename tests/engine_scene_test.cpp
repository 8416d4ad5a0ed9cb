#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "testing/AllocationCounter.h"

using namespace vantrell;

namespace {

// Records every hook it receives into a shared journal as "name:hook".
struct Journal {
    std::vector<std::string> lines;
    std::string Take() {
        std::string s;
        for (auto& l : lines) s += (s.empty() ? "" : " ") + l;
        lines.clear();
        return s;
    }
};

class Probe : public Behaviour<Probe> {
public:
    Probe(Journal* j, std::string l) : journal(j), label(std::move(l)) {}
    Journal* journal;
    std::string label;
    void Note(const char* hook) { journal->lines.push_back(label + ":" + hook); }
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }
};

Probe* AddProbe(GameObject* o, Journal& j, std::string label) {
    return o->AddComponent<Probe>(&j, std::move(label));
}

constexpr float kDt = 1.0f / 60;

// Only a late update, and only a start: the frame drops what a component does not have.
class LateOnly : public Behaviour<LateOnly> {
public:
    explicit LateOnly(Journal* j) : journal(j) {}
    Journal* journal;
    void LateUpdate() override { journal->lines.push_back(gameObject()->name + ":late"); }
};
class StartOnly : public Behaviour<StartOnly> {
public:
    explicit StartOnly(Journal* j) : journal(j) {}
    Journal* journal;
    void Start() override { journal->lines.push_back(gameObject()->name + ":start"); }
};

// Near within `eps`, relative to the size of the expected value.
void ExpectNear(Vector3 got, Vector3 want, float eps) {
    const float scale = 1 + want.Magnitude();
    EXPECT_NEAR(got.x, want.x, eps * scale);
    EXPECT_NEAR(got.y, want.y, eps * scale);
    EXPECT_NEAR(got.z, want.z, eps * scale);
}

}  // namespace

TEST(SceneLifecycle, HooksRunInFrameOrderForObjectsMadeAtDifferentTimes) {
    Journal j;  // outlives the engine, whose teardown still reports hooks
    Engine e;
    GameObject* a = e.CreateObject("a");
    AddProbe(a, j, "a");
    EXPECT_EQ(j.Take(), "a:awake a:enable");  // a live object wakes when the component is added

    e.Step(kDt);
    EXPECT_EQ(j.Take(), "a:start a:update a:late");

    GameObject* b = e.CreateObject("b");
    b->SetActive(false);
    AddProbe(b, j, "b");
    EXPECT_EQ(j.Take(), "");  // inactive objects wake when first activated
    e.Step(kDt);
    EXPECT_EQ(j.Take(), "a:update a:late");
    b->SetActive(true);
    EXPECT_EQ(j.Take(), "b:awake b:enable");
    e.Step(kDt);
    EXPECT_EQ(j.Take(), "b:start a:update b:update a:late b:late");

    e.Destroy(a);  // outside a frame: at once
    EXPECT_EQ(j.Take(), "a:disable a:destroy");
    e.Step(kDt);
    EXPECT_EQ(j.Take(), "b:update b:late");
}

TEST(SceneLifecycle, ComponentsGetOnlyTheHooksTheyHaveInOrderAcrossDestroysAndNewcomers) {
    Journal j;
    Engine e;
    GameObject* x = e.CreateObject("x");
    AddProbe(x, j, "x");
    e.CreateObject("s")->AddComponent<StartOnly>(&j);
    e.CreateObject("l")->AddComponent<LateOnly>(&j);
    AddProbe(e.CreateObject("y"), j, "y");
    j.Take();
    e.Step(kDt);
    EXPECT_EQ(j.Take(), "x:start s:start y:start x:update y:update x:late l:late y:late");
    for (int i = 0; i < 3; ++i) {
        e.Step(kDt);
        EXPECT_EQ(j.Take(), "x:update y:update x:late l:late y:late");
    }
    e.Destroy(x);
    AddProbe(e.CreateObject("z"), j, "z");
    e.CreateObject("s2")->AddComponent<StartOnly>(&j);
    j.Take();
    e.Step(kDt);
    EXPECT_EQ(j.Take(), "z:start s2:start y:update z:update l:late y:late z:late");
    e.Step(kDt);
    EXPECT_EQ(j.Take(), "y:update z:update l:late y:late z:late");
    // Enabled after many frames of waiting, it starts in the next frame.
    Probe* w = AddProbe(e.CreateObject("w"), j, "w");
    w->SetEnabled(false);
    for (int i = 0; i < 3; ++i) e.Step(kDt);
    j.Take();
    w->SetEnabled(true);
    e.Step(kDt);
    EXPECT_EQ(j.Take(), "w:enable w:start y:update z:update w:update l:late y:late z:late w:late");
}

TEST(SceneLifecycle, DestroyDuringFrameIsDeferredToItsEnd) {
    Journal j;  // outlives the engine, whose teardown still reports hooks
    Engine e;
    struct Killer : Behaviour<Killer> {
        Ref<GameObject> victim;
        void Update() override {
            engine().Destroy(victim.get());
            EXPECT_TRUE(victim);  // still there until the end of the frame
        }
    };
    GameObject* victim = e.CreateObject("victim");
    AddProbe(victim, j, "v");
    GameObject* killer = e.CreateObject("killer");
    killer->AddComponent<Killer>()->victim = victim;
    Ref<GameObject> watch(victim);
    j.Take();
    e.Step(kDt);
    EXPECT_EQ(j.Take(), "v:start v:update v:disable v:destroy");  // no late update once destroyed
    EXPECT_FALSE(watch);
}

// The frame's lists are kept as components start, pause and go, never worked out again from the
// whole scene: whatever the history, each call comes in the order the components went live.
TEST(SceneTicking, ComponentsKeepTheirPlaceWhateverWhenTheyStartPauseOrGo) {
    Journal j;
    Engine e;
    GameObject* a = e.CreateObject("a");
    AddProbe(a, j, "a");
    GameObject* b = e.CreateObject("b");
    b->SetActive(false);
    Probe* b1 = AddProbe(b, j, "b1");
    AddProbe(b, j, "b2");
    AddProbe(e.CreateObject("c"), j, "c");
    GameObject* d = e.CreateObject("d");
    Probe* d1 = AddProbe(d, j, "d");
    j.Take();
    e.Step(kDt);
    EXPECT_EQ(j.Take(), "a:start c:start d:start a:update c:update d:update a:late c:late d:late");
    EXPECT_EQ(e.liveComponentCount(), 5u);

    // Made live early, started late: b's come between a and c, not after everyone.
    b->SetActive(true);
    j.Take();
    e.Step(kDt);
    EXPECT_EQ(j.Take(),
              "b1:start b2:start a:update b1:update b2:update c:update d:update a:late b1:late b2:late c:late d:late");

    // Paused and resumed, in its place again; a component gone (and its object) takes its calls along.
    b1->SetEnabled(false);
    e.Destroy(d1);
    e.Destroy(a);
    j.Take();
    e.Step(kDt);
    EXPECT_EQ(j.Take(), "b2:update c:update b2:late c:late");
    b1->SetEnabled(true);
    j.Take();
    e.Step(kDt);
    EXPECT_EQ(j.Take(), "b1:update b2:update c:update b1:late b2:late c:late");
    EXPECT_EQ(e.liveComponentCount(), 3u);
    EXPECT_NE(e.Find("d"), nullptr);
}

// What a frame's hooks make and destroy: the newcomers start in the next frame, after those
// before them; the destroyed get no call once they are marked.
TEST(SceneTicking, HooksMakingAndDestroyingComponentsMidFrame) {
    Journal j;
    Engine e;
    struct Maker : Behaviour<Maker> {
        Journal* journal = nullptr;
        Ref<Component> doomed;
        Ref<GameObject> doomedObject;
        int frame = 0;
        void Start() override { AddProbe(engine().CreateObject("s"), *journal, "s"); }
        void Update() override {
            if (++frame != 2) return;
            AddProbe(engine().CreateObject("u"), *journal, "u");
            engine().Destroy(doomed.get());
            engine().Destroy(doomedObject.get());
        }
    };
    AddProbe(e.CreateObject("p"), j, "p");
    auto* m = e.CreateObject("m")->AddComponent<Maker>();
    m->journal = &j;
    Probe* q = AddProbe(e.CreateObject("q"), j, "q");
    GameObject* r = e.CreateObject("r");
    AddProbe(r, j, "r");
    m->doomed = q;
    m->doomedObject = r;
    j.Take();
    e.Step(kDt);
    EXPECT_EQ(j.Take(), "p:start s:awake s:enable q:start r:start p:update q:update r:update p:late q:late r:late");
    e.Step(kDt);
    // q's destroy waits for the end of the frame, so its hooks still come, as a component's always
    // have; r's object is marked at once, before its turn.
    EXPECT_EQ(j.Take(),
              "s:start p:update u:awake u:enable q:update s:update "
              "p:late q:late s:late r:disable r:destroy q:disable q:destroy");
    e.Step(kDt);
    EXPECT_EQ(j.Take(), "u:start p:update s:update u:update p:late s:late u:late");
    EXPECT_EQ(e.liveComponentCount(), 4u);
}

// A Start that turns others on: those after it in creation order start in the same step, as a
// walk over every waiting component would find them; one before it waits for the next frame.
TEST(SceneTicking, ComponentsTurnedOnByAStartStartInTheirPlace) {
    Journal j;
    Engine e;
    struct Starter : Behaviour<Starter> {
        std::vector<GameObject*> wake;
        Component* enable = nullptr;
        void Start() override {
            for (GameObject* o : wake) o->SetActive(true);
            enable->SetEnabled(true);
        }
    };
    GameObject* early = e.CreateObject("early");
    early->SetActive(false);
    AddProbe(early, j, "e");
    auto* st = e.CreateObject("st")->AddComponent<Starter>();
    GameObject* late = e.CreateObject("late");
    late->SetActive(false);
    AddProbe(late, j, "l");
    Probe* x = AddProbe(e.CreateObject("x"), j, "x");
    x->SetEnabled(false);
    st->wake = {late, early};
    st->enable = x;
    // All of them looked at once and found waiting, then the starter alone is turned on.
    st->SetEnabled(false);
    e.Step(kDt);
    st->SetEnabled(true);
    j.Take();
    e.Step(kDt);
    EXPECT_EQ(j.Take(), "l:awake l:enable e:awake e:enable x:enable l:start x:start l:update x:update l:late x:late");
    e.Step(kDt);
    EXPECT_EQ(j.Take(), "e:start e:update l:update x:update e:late l:late x:late");
}

// A scene loaded from a hook destroys the world whose hooks are being called: none of the old
// components is called again (ASan sees any that would be), and the new scene starts next frame.
TEST(SceneTicking, ASceneLoadedFromAHookLeavesNothingOfTheOldWorldToCall) {
    for (bool fromStart : {true, false}) {
        SCOPED_TRACE(fromStart ? "from Start" : "from Update");
        Journal j;
        Engine e;
        struct Loader : Behaviour<Loader> {
            bool fromStart = false;
            void Start() override {
                if (fromStart) engine().LoadSceneNow(1);
            }
            void Update() override { engine().LoadSceneNow(1); }
        };
        e.RegisterScene(0, [&](Engine& en) {
            AddProbe(en.CreateObject("a"), j, "a");
            en.CreateObject("loader")->AddComponent<Loader>()->fromStart = fromStart;
            AddProbe(en.CreateObject("c"), j, "c");
        });
        e.RegisterScene(1, [&](Engine& en) { AddProbe(en.CreateObject("n"), j, "n"); });
        e.LoadSceneNow(0);
        j.Take();
        e.Step(kDt);
        EXPECT_EQ(j.Take(), fromStart ? "a:start a:disable a:destroy c:disable c:destroy n:awake n:enable"
                                      : "a:start c:start a:update a:disable a:destroy c:disable c:destroy "
                                        "n:awake n:enable");
        e.Step(kDt);
        EXPECT_EQ(j.Take(), "n:start n:update n:late");
        EXPECT_EQ(e.liveComponentCount(), 1u);
    }
}

TEST(SceneLifecycle, SceneBuildWakesObjectsAfterFieldsAreSet) {
    Journal j;  // outlives the engine, whose teardown still reports hooks
    Engine e;
    struct NeedsField : Behaviour<NeedsField> {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    NeedsField* nf = nullptr;
    e.RegisterScene(1, [&](Engine& en) {
        GameObject* o = en.CreateObject("o");
        nf = o->AddComponent<NeedsField>();
        nf->value = 7;
    });
    e.LoadSceneNow(1);
    EXPECT_EQ(nf->seenInAwake, 7);
}

TEST(SceneLoading, ReloadKeepsSurvivorsAndRebuildsTheRest) {
    Engine e;
    int builds = 0;
    std::vector<std::string> phases;
    e.sceneEvent.Add(&phases, [&](int index, std::string_view phase) {
        phases.push_back(std::to_string(index) + std::string(phase));
    });
    e.RegisterScene(0, [](Engine& en) { en.DontDestroyOnLoad(en.CreateObject("keeper")); });
    e.RegisterScene(1, [&](Engine& en) {
        ++builds;
        en.CreateObject("world");
    });
    e.LoadSceneNow(0);
    auto op = e.LoadSceneAsync(1);
    GameObject* keeper = e.Find("keeper");
    std::vector<float> progress;
    while (!op->isDone) {
        e.Step(kDt);
        progress.push_back(op->progress);
    }
    EXPECT_GT(progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    Ref<GameObject> firstWorld(e.Find("world"));
    e.LoadScene(1);
    e.Step(kDt);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(firstWorld);
    EXPECT_NE(e.Find("world"), nullptr);
    EXPECT_EQ(e.Find("keeper"), keeper);
    EXPECT_EQ(phases, (std::vector<std::string>{"0load-start", "0loaded", "1load-start", "1loaded",
                                                "1load-start", "1loaded"}));
}

// A load asked for while another is under way: each request's operation completes. One for the
// scene already on its way joins that load; another scene is loaded after it.
TEST(SceneLoading, ASecondRequestNeverLeavesTheFirstWaiting) {
    Engine e;
    std::map<int, int> builds;
    std::vector<std::string> phases;
    e.sceneEvent.Add(&phases, [&](int index, std::string_view phase) {
        phases.push_back(std::to_string(index) + std::string(phase));
    });
    for (int i : {0, 1, 2}) e.RegisterScene(i, [&builds, i](Engine&) { ++builds[i]; });
    e.LoadSceneNow(0);
    auto first = e.LoadSceneAsync(1);
    e.Step(kDt);
    auto joined = e.LoadSceneAsync(1);
    auto other = e.LoadSceneAsync(2);
    for (int frame = 0; frame < 100 && !other->isDone; ++frame) e.Step(kDt);
    EXPECT_TRUE(first->isDone);
    EXPECT_TRUE(joined->isDone);
    EXPECT_TRUE(other->isDone);
    EXPECT_EQ(builds, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(e.activeSceneIndex(), 2);
    EXPECT_EQ(phases,
              (std::vector<std::string>{"0load-start", "0loaded", "1load-start", "2load-start", "1loaded", "2loaded"}));
}

TEST(SceneInstantiate, ClonesTreeAndPointsInnerReferencesAtTheClone) {
    Engine e;
    struct Holder : Behaviour<Holder> {
        Ref<GameObject> inner;
        Ref<GameObject> outer;
        std::vector<Ref<Transform>> list;
        int value = 0;
    };
    GameObject* outside = e.CreateObject("outside");
    GameObject* tpl = e.CreateTemplate("tpl");
    GameObject* child = e.CreateObject("child", tpl->transform());
    child->transform()->SetLocalPosition({1, 2, 3});
    child->tag = "Gold1";
    auto* h = tpl->AddComponent<Holder>();
    h->inner = child;
    h->outer = outside;
    h->list = {child->transform(), tpl->transform()};
    h->value = 42;

    GameObject* parent = e.CreateObject("parent");
    parent->transform()->SetPosition({0, 10, 0});
    GameObject* clone = e.Instantiate(tpl, parent->transform());
    auto* ch = clone->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    GameObject* cloneChild = clone->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(ch->value, 42);
    EXPECT_EQ(ch->inner.get(), cloneChild);
    EXPECT_EQ(ch->outer.get(), outside);
    EXPECT_EQ(ch->list[0].get(), cloneChild->transform());
    EXPECT_EQ(ch->list[1].get(), clone->transform());
    EXPECT_EQ(cloneChild->tag, "Gold1");
    EXPECT_EQ(cloneChild->transform()->position(), (Vector3{1, 12, 3}));
    EXPECT_TRUE(clone->isLive());
    EXPECT_FALSE(tpl->isLive());
    EXPECT_EQ(h->inner.get(), child);  // the template is untouched
}

// A copy hung inside its own original (a mountain at its own end marker) is one copy of the tree
// as it was, not a copy that copies itself.
TEST(SceneInstantiate, IntoItsOwnTreeCopiesTheTreeOnce) {
    Engine e;
    GameObject* m = e.CreateObject("Mountain");
    GameObject* sign = e.CreateObject("sign", e.CreateObject("Body", m->transform())->transform());
    std::size_t before = e.objectCount();
    GameObject* copy = e.Instantiate(m, sign->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(e.objectCount(), before * 2);
    EXPECT_EQ(copy->transform()->parent(), sign->transform());
    EXPECT_EQ(sign->transform()->childCount(), 1);
    EXPECT_EQ(copy->transform()->Find("Body/sign")->childCount(), 0);
    EXPECT_TRUE(copy->isLive());
    EXPECT_TRUE(copy->activeInHierarchy());
}

// GetComponent keeps its last answer: it must follow every change of the object's components,
// answer each kind apart, and give the right address of a kind that is a second base.
TEST(SceneFind, GetComponentFollowsComponentsAddedAndDestroyed) {
    struct Mark {
        virtual ~Mark() = default;
        int mark = 7;
    };
    struct A : Behaviour<A> {};
    struct B : Behaviour<B>, Mark {};
    Engine e;
    GameObject* o = e.CreateObject("o");
    A* a = o->AddComponent<A>();
    EXPECT_EQ(o->GetComponent<A>(), a);
    EXPECT_EQ(o->GetComponent<B>(), nullptr);
    B* b = o->AddComponent<B>();
    EXPECT_EQ(o->GetComponent<B>(), b);
    for (int i = 0; i < 2; ++i) {
        Mark* m = o->GetComponent<Mark>();
        ASSERT_EQ(m, static_cast<Mark*>(b));
        EXPECT_EQ(m->mark, 7);
    }
    EXPECT_EQ(o->GetComponent<Component>(), o->transform());
    EXPECT_EQ(o->GetComponent<A>(), a);
    e.Destroy(static_cast<Component*>(a));
    EXPECT_EQ(o->GetComponent<A>(), nullptr);
    EXPECT_EQ(o->GetComponent<B>(), b);
}

TEST(SceneFind, DepthFirstChildrenInOrder) {
    Engine e;
    GameObject* root = e.CreateObject("root");
    GameObject* a = e.CreateObject("a", root->transform());
    GameObject* deep = e.CreateObject("sign", a->transform());
    GameObject* b = e.CreateObject("sign", root->transform());
    (void)b;
    EXPECT_EQ(root->transform()->FindDeep("sign"), deep->transform());
    EXPECT_EQ(root->transform()->Find("a/sign"), deep->transform());
    EXPECT_EQ(root->transform()->Find("missing"), nullptr);
    EXPECT_EQ(e.Find("root/a/sign"), deep);
}

TEST(SceneTransform, EulerRoundTripAndParentChain) {
    Engine e;
    GameObject* p = e.CreateObject("p");
    p->transform()->SetLocalEulerAngles({0, -90, 0});
    p->transform()->SetPosition({1, 0, 0});
    GameObject* c = e.CreateObject("c", p->transform());
    c->transform()->SetLocalPosition({0, 0, 1});
    Vector3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 0.0f, 1e-5);
    EXPECT_NEAR(w.z, 0.0f, 1e-5);
    Vector3 eul = p->transform()->localEulerAngles();
    EXPECT_NEAR(eul.y, 270.0f, 1e-3);
    c->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(c->transform()->position().x, w.x, 1e-5);
}

// The world values a transform keeps must always be those a walk up its parents gives, whatever
// was changed, read or reparented in between: a random run of edits and reads over a small tree,
// each read checked against the walk.
TEST(SceneTransform, KeptWorldValuesFollowEveryChangeAboveThem) {
    struct Walked {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    auto walk = [](const Transform* t, Vector3 local) {
        Walked w{local, {}, Vector3::One()};
        for (; t; t = t->parent()) {
            w.position = t->localRotation() * Vector3::Scale(t->localScale(), w.position) + t->localPosition();
            w.rotation = (t->localRotation() * w.rotation).Normalized();
            w.scale = Vector3::Scale(t->localScale(), w.scale);
        }
        return w;
    };
    Engine e;
    std::vector<Transform*> nodes;
    for (int i = 0; i < 8; ++i) {
        Transform* parent = i == 0 ? nullptr : nodes[std::size_t(i - 1) / 2];
        nodes.push_back(e.CreateObject(fmt::format("n{}", i), parent)->transform());
    }
    std::mt19937 rng(11);
    auto pick = [&] { return nodes[std::uniform_int_distribution<std::size_t>(0, nodes.size() - 1)(rng)]; };
    auto value = [&] { return std::uniform_real_distribution<float>(-2, 2)(rng); };
    const Vector3 probe{0.3f, -0.7f, 1.1f};
    for (int round = 0; round < 2000; ++round) {
        Transform* t = pick();
        switch (std::uniform_int_distribution<int>(0, 6)(rng)) {
            case 0: t->SetLocalPosition({value(), value(), value()}); break;
            case 1: t->SetLocalEulerAngles({value() * 90, value() * 90, value() * 90}); break;
            case 2: t->SetLocalScale({0.5f + std::abs(value()), 0.5f + std::abs(value()), 1}); break;
            case 3: t->TranslateWorld({value(), 0, value()}); break;
            case 4: t->Rotate({0, value() * 45, 0}); break;
            case 5: {
                Transform* to = pick();
                if (to != t && !to->IsChildOf(t)) t->SetParent(to, round % 2 == 0);
                break;
            }
            default: break;  // reads only
        }
        Transform* r = pick();
        SCOPED_TRACE(fmt::format("round {} reading {}", round, r->gameObject()->name));
        Walked w = walk(r, probe);
        Walked origin = walk(r, {});
        // Read the position first sometimes, so a position kept apart from the turn is checked too.
        if (round % 3 == 0) ExpectNear(r->position(), origin.position, 2e-3f);
        ExpectNear(r->TransformPoint(probe), w.position, 2e-3f);
        Quaternion q = r->rotation();
        EXPECT_NEAR(std::abs(q.x * w.rotation.x + q.y * w.rotation.y + q.z * w.rotation.z + q.w * w.rotation.w), 1.0f,
                    1e-4f);
        ExpectNear(r->lossyScale(), w.scale, 1e-4f);
        ExpectNear(r->position(), origin.position, 2e-3f);
    }
}

TEST(SceneMessages, UnknownTargetsWarnAndQueuedOnesArriveInOrder) {
    Engine e;
    struct Answer : Behaviour<Answer> {
        std::vector<std::string> got;
        bool OnMessage(std::string_view m, std::string_view arg) override {
            if (m != "Reply") return false;
            got.emplace_back(arg);
            return true;
        }
    };
    auto* a = e.CreateObject("Bridge")->AddComponent<Answer>();
    LogCapture log;
    EXPECT_FALSE(e.SendMessage("Nobody", "Reply", "x"));
    EXPECT_FALSE(e.SendMessage("Bridge", "Nothing", "x"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    e.PostMessage("Bridge", "Reply", "1");
    e.PostMessage("Bridge", "Reply", "2");
    EXPECT_TRUE(a->got.empty());
    e.Step(kDt);
    EXPECT_EQ(a->got, (std::vector<std::string>{"1", "2"}));
}

// ---------------------------------------------------------------- routines

namespace {
struct Timed : Behaviour<Timed> {
    std::vector<std::pair<std::string, long>> marks;
    Routine Sequence() {
        marks.emplace_back("begin", engine().time().frameCount());
        co_await WaitForSeconds(0.5);
        marks.emplace_back("half", engine().time().frameCount());
        co_await WaitForSeconds(0);
        marks.emplace_back("zero", engine().time().frameCount());
        co_await NextFrame();
        marks.emplace_back("next", engine().time().frameCount());
    }
};
}  // namespace

TEST(Routines, WaitsEndInTheFirstFrameAtOrPastTheirTime) {
    Engine e;
    auto* t = e.CreateObject("t")->AddComponent<Timed>();
    e.Step(kDt);  // frame 0, time 0
    t->StartCoroutine(t->Sequence());  // between frames 0 and 1, at time 0
    for (int i = 0; i < 40; ++i) e.Step(kDt);
    // 0.5 s at 60 fps is frame 30; a zero wait and a frame wait each end one frame later.
    std::vector<std::pair<std::string, long>> expected{{"begin", 1}, {"half", 30}, {"zero", 31}, {"next", 32}};
    EXPECT_EQ(t->marks, expected);
    EXPECT_EQ(e.routineCount(), 0u);
}

TEST(Routines, EndWithTheirOwnerDestroyedOrDeactivated) {
    Engine e;
    auto* a = e.CreateObject("a")->AddComponent<Timed>();
    auto* b = e.CreateObject("b")->AddComponent<Timed>();
    a->StartCoroutine(a->Sequence());
    b->StartCoroutine(b->Sequence());
    e.Destroy(a->gameObject());
    b->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);  // reactivating does not revive a routine
    for (int i = 0; i < 40; ++i) e.Step(kDt);
    EXPECT_EQ(b->marks.size(), 1u);
    EXPECT_EQ(e.routineCount(), 0u);
}

TEST(Routines, LongFrameResumesOnceAndUntilPolls) {
    Engine e;
    struct Poll : Behaviour<Poll> {
        bool flag = false;
        int resumed = 0;
        Routine Run() {
            co_await Until([this] { return flag; });
            ++resumed;
            co_await WaitForSeconds(0.1);
            ++resumed;
        }
    };
    auto* p = e.CreateObject("p")->AddComponent<Poll>();
    p->StartCoroutine(p->Run());
    e.Step(kDt);
    e.Step(kDt);
    EXPECT_EQ(p->resumed, 0);
    p->flag = true;
    e.Step(kDt);
    EXPECT_EQ(p->resumed, 1);
    e.Step(1.0f);  // one long frame: the 0.1 s wait ends in the next frame only
    e.Step(kDt);
    EXPECT_EQ(p->resumed, 2);
}

// ---------------------------------------------------------------- events

TEST(Events, HandlersRunOverASnapshotInOrder) {
    struct Sub {
        std::vector<std::string>* log;
        Event<int>* ev;
        std::string id;
        void OnValue(int v) {
            log->push_back(id + std::to_string(v));
            if (id == "a") ev->Remove(this, &Sub::OnValue);  // removes itself mid-raise
        }
    };
    Event<int> ev;
    ev.Invoke(1);  // no handlers: nothing happens
    std::vector<std::string> log;
    Sub a{&log, &ev, "a"}, b{&log, &ev, "b"};
    ev.Add(&a, &Sub::OnValue);
    ev.Add(&b, &Sub::OnValue);
    ev.Add(&log, [&](int v) { ev.Add(&b, &Sub::OnValue); log.push_back("late" + std::to_string(v)); });
    ev.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "late1"}));  // the handler added mid-raise waits
    log.clear();
    ev.Remove(&log);
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b2", "b2"}));
    EXPECT_TRUE(ev.HasSubscribers());
}

// A handler removed during a raise is still called by every raise already under way (as over a
// copied list), by none begun after its removal, and is gone once the raises end; raising itself
// allocates nothing.
TEST(Events, RemovedMidRaiseRunsInTheRaisesUnderWayOnly) {
    Event<int> ev;
    std::vector<std::string> log;
    struct Sub {
        std::vector<std::string>* log;
        std::string id;
        void OnValue(int v) { log->push_back(id + std::to_string(v)); }
    } b{&log, "b"}, c{&log, "c"};
    ev.Add(&log, [&](int v) {
        log.push_back("a" + std::to_string(v));
        if (v == 1) {
            ev.Remove(&b, &Sub::OnValue);
            ev.Invoke(2);  // begun after the removal: no b
        }
    });
    ev.Add(&b, &Sub::OnValue);
    ev.Add(&c, &Sub::OnValue);
    ev.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "c2", "b1", "c1"}));
    EXPECT_EQ(ev.Count(), 2u);
    log.clear();
    ev.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a3", "c3"}));

    log.reserve(1000);
    ev.Remove(&log);
    ev.Add(&b, &Sub::OnValue);  // b twice: Remove takes the last one
    ev.Remove(&b, &Sub::OnValue);
    ev.Add(&b, &Sub::OnValue);
    log.clear();
    AllocationCounter counter;
    for (int i = 0; i < 100; ++i) ev.Invoke(0);
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(log.size(), 200u);
}

TEST(RandomRange, NeverYieldsTheUpperBoundAndRepeatsForASeed) {
    Random r(7), s(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        sawLow |= v == 0;
        EXPECT_EQ(v, s.Range(0, 3));
    }
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(r.Range(5, 5), 5);
}
