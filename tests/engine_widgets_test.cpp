/*
 * Checks the widget layer on a bare engine: which widget the pointer hits, which events it raises,
 * and how tweeners, alpha, sliders, grids and the canvas fit behave. A shared fixture holds the
 * engine and a UI root and builds widgets under that root. Pointer input is fed to the engine's
 * input and takes effect when a frame is stepped, while hit tests and layout are asked of the root
 * directly, with no frame in between. Positions are given from the parent's centre with y up, and
 * become canvas pixels with y down before they reach the pointer or the hit test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventListener.h"
#include "engine/widgets/Grid.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/TweenAlpha.h"
#include "engine/widgets/TweenPosition.h"
#include "engine/widgets/TweenScale.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/UISprite.h"

using namespace vantrell;

namespace {

// A binary fraction, so steps add up with no rounding error.
constexpr float kDt = 1.0f / 64;

// Canvas pixels (top left, y down) of a point given from the canvas centre with y up.
Vector2 Px(float x, float y) { return UIRoot::RootToPixel({x, y}); }

// The engine is declared first because members are initialised in order and the root object is
// created from it. The pointers to objects and components are borrowed: nothing here deletes them.
struct WidgetsFixture : ::testing::Test {
    Engine e;
    GameObject* rootObj = e.CreateObject("UI Root");
    UIRoot* root = rootObj->AddComponent<UIRoot>();

    // A null parent means the UI root. The position is local to the parent, so a parent's offset
    // and scale carry over to the child. With no type named, the result is a plain Widget, which
    // serves as a group or a holder for other components.
    template <typename W = Widget>
    W* Make(const char* name, GameObject* parent, Vector2 at, Vector2 size = {100, 100}, int depth = 0) {
        GameObject* o = e.CreateObject(name, (parent ? parent : rootObj)->transform());
        o->transform()->SetLocalPosition({at.x, at.y, 0});
        W* w = o->AddComponent<W>();
        w->SetDimensions(size.x, size.y);
        w->depth = depth;
        return w;
    }
    // The Button is what makes the sprite answer the pointer: a sprite without one is passed
    // through unless its raycastTarget is set.
    GameObject* MakeButton(const char* name, GameObject* parent, Vector2 at, Vector2 size = {100, 100}, int depth = 0) {
        GameObject* o = Make<UISprite>(name, parent, at, size, depth)->gameObject();
        o->AddComponent<Button>();
        return o;
    }
    // Feeding only queues the input, so a frame is stepped at once and the events have been raised
    // by the time the helper returns.
    void Press(Vector2 pixel) {
        e.input().FeedPress(pixel);
        e.Step(kDt);
    }
    void MoveTo(Vector2 pixel) {
        e.input().FeedMove(pixel);
        e.Step(kDt);
    }
    void Release() {
        e.input().FeedRelease();
        e.Step(kDt);
    }
    // A miss gives an empty name, which lets the tables write "nothing hit" as "".
    std::string HitName(Vector2 pixel) {
        Widget* w = root->HitTest(pixel);
        return w ? w->gameObject()->name : "";
    }
};

}  // namespace

TEST_F(WidgetsFixture, HitTestFindsTheTopmostShownInteractiveWidget) {
    GameObject* a = Make<Panel>("PanelA", nullptr, {0, 0})->gameObject();
    Make<UISprite>("Back", a, {0, 0}, {720, 1280});  // a picture: the pointer goes through
    GameObject* start = MakeButton("Start", a, {0, 0}, {200, 100}, 1);
    Make<UISprite>("Icon", start, {0, 0}, {50, 50}, 3);  // on the button, lets the press through to it
    MakeButton("Hidden", a, {0, 300})->SetActive(false);
    // Zero width leaves no area to hit, even at the widget's own centre.
    MakeButton("Flat", a, {0, -300})->transform()->SetLocalScale({0, 1, 1});
    MakeButton("Off", a, {0, 500})->GetComponent<Widget>()->SetEnabled(false);
    // This one spans x 150 to 350 and Low spans 100 to 300. At 225 both are under the pointer and
    // depth 5 beats depth 0, although Low comes later; at 120 Low is alone.
    MakeButton("High", a, {250, 0}, {200, 100}, 5);
    MakeButton("Low", a, {200, 0}, {200, 100}, 0);  // later in the tree, lower depth
    // Same place and same depth: the later of the two in the tree wins.
    MakeButton("TieA", a, {0, -150});
    MakeButton("TieB", a, {0, -150});
    MakeButton("Under", a, {-200, 400});
    // The parent's scale doubles both the child's offset and its size: the centre is at -250 + 2 *
    // 10 = -230 and the width is 100. Unscaled, the child would span -265 to -215 and the check at
    // x -200 would miss it. The parent itself covers x -300 but is a plain widget, so that point
    // hits nothing.
    GameObject* scaled = Make("Scaled", a, {-250, -400})->gameObject();
    scaled->transform()->SetLocalScale({2, 2, 1});
    MakeButton("Child", scaled, {10, 0}, {50, 50});
    Panel* b = Make<Panel>("PanelB", nullptr, {0, 0});
    // The panel's depth is compared before the widgets' own: Blocker has depth -5, yet it covers
    // Under, which has depth 0 in a panel of depth 0.
    b->depth = 10;
    Make<UISprite>("Blocker", b->gameObject(), {-200, 400}, {300, 300}, -5)->raycastTarget = true;

    struct Row {
        Vector2 at;
        const char* hit;
    } rows[] = {
        {{0, 0}, "Start"},    {{0, 300}, ""},      {{0, -300}, ""},     {{0, 500}, ""},
        {{225, 0}, "High"},   {{120, 0}, "Low"},   {{0, -150}, "TieB"}, {{-200, 400}, "Blocker"},
        {{-200, -430}, "Child"}, {{-300, -430}, ""},  // the child spans x -280..-180 after the parent's scale
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.hit);
        EXPECT_EQ(HitName(Px(r.at.x, r.at.y)), r.hit);
    }
    // With the upper panel hidden, the button it covered can be hit again.
    b->gameObject()->SetActive(false);
    EXPECT_EQ(HitName(Px(-200, 400)), "Under");
}

TEST_F(WidgetsFixture, PointerEventsReachTheObjectInOrderAndTheGameStillSeesThePress) {
    Panel* p = Make<Panel>("Panel", nullptr, {0, 0});
    GameObject* btn = MakeButton("Btn", p->gameObject(), {0, 0}, {200, 200});
    GameObject* other = MakeButton("Other", p->gameObject(), {0, 400});
    int clicks = 0;
    // Counted apart from the listener's log, so that both ways of hearing a click are checked.
    btn->GetComponent<Button>()->onClick.Add(this, [&] { ++clicks; });
    std::vector<std::string> log;
    EventListener* l = EventListener::Get(btn);
    // Asking twice gives the same listener, so handlers added from different places end up on one
    // object.
    EXPECT_EQ(EventListener::Get(btn), l);
    l->onHover.Add(this, [&](GameObject* g, bool s) { log.push_back(g->name + ":hover" + (s ? "1" : "0")); });
    l->onPress.Add(this, [&](GameObject* g, bool s) { log.push_back(g->name + ":press" + (s ? "1" : "0")); });
    l->onClick.Add(this, [&](GameObject* g) { log.push_back(g->name + ":click"); });
    l->onDragStart.Add(this, [&](GameObject*) { log.push_back("dragstart"); });
    // The drag is reported with y up: moving from Px(0, 0) to Px(20, 10) goes 10 pixels up the
    // canvas and is logged as 20,10.
    l->onDrag.Add(this, [&](GameObject*, Vector2 d) { log.push_back("drag" + std::to_string(int(d.x)) + "," + std::to_string(int(d.y))); });
    l->onDragEnd.Add(this, [&](GameObject*) { log.push_back("dragend"); });
    // Joins what was logged since the last call and empties the log, so each check sees its own
    // gesture alone.
    auto take = [&] {
        std::string s;
        for (auto& x : log) s += (s.empty() ? "" : " ") + x;
        log.clear();
        return s;
    };

    Press(btn->GetComponent<Widget>()->ScreenCenter());
    EXPECT_TRUE(e.input().GetMouseButtonDown(0));  // the widget does not take the press from the game
    EXPECT_EQ(take(), "Btn:hover1 Btn:press1");
    Release();
    EXPECT_EQ(take(), "Btn:press0 Btn:click Btn:hover0");
    EXPECT_EQ(clicks, 1);

    Press(Px(0, 0));
    MoveTo(Px(3, 0));  // within the drag threshold: still a click
    Release();
    EXPECT_EQ(take(), "Btn:hover1 Btn:press1 Btn:press0 Btn:click Btn:hover0");

    // The first drag event carries the whole way from the press, 20,10, including the part inside
    // the threshold. The second move goes nowhere and logs nothing, and the third adds only its
    // own 10,0. Letting go ends the drag without a click, though the pointer is still over the
    // button.
    Press(Px(0, 0));
    MoveTo(Px(20, 10));
    MoveTo(Px(20, 10));
    MoveTo(Px(30, 10));
    Release();
    EXPECT_EQ(take(), "Btn:hover1 Btn:press1 dragstart drag20,10 drag10,0 Btn:press0 dragend Btn:hover0");

    Press(Px(0, 0));
    e.input().FeedRelease(Px(0, 400));  // released over another button
    e.Step(kDt);
    EXPECT_EQ(take(), "Btn:hover1 Btn:press1 Btn:press0 Btn:hover0");
    EXPECT_EQ(clicks, 2);  // neither the drag nor the release elsewhere clicked

    Press(Px(0, 0));
    btn->SetActive(false);  // hidden while held: it hears nothing more
    Release();
    EXPECT_EQ(take(), "Btn:hover1 Btn:press1");
    (void)other;
}

// The three kinds run from 0 to 2, so one set of checks serves them all: half the duration must
// read 1.
TEST_F(WidgetsFixture, TweenersPlayForwardAndReverseAndRaiseFinishedAtEachEnd) {
    struct Row {
        const char* kind;
        std::function<UITweener*(GameObject*)> add;
        std::function<float(GameObject*)> read;
    } rows[] = {
        {"scale",
         [](GameObject* o) {
             auto* t = o->AddComponent<TweenScale>();
             t->from = {0, 0, 0};
             t->to = {2, 2, 2};
             return t;
         },
         [](GameObject* o) { return o->transform()->localScale().x; }},
        {"position",
         [](GameObject* o) {
             auto* t = o->AddComponent<TweenPosition>();
             t->from = {0, 0, 0};
             t->to = {2, 0, 0};
             return t;
         },
         [](GameObject* o) { return o->transform()->localPosition().x; }},
        {"alpha",
         [](GameObject* o) {
             auto* t = o->AddComponent<TweenAlpha>();
             t->from = 0;
             t->to = 2;
             return t;
         },
         [](GameObject* o) { return o->GetComponent<Widget>()->alpha; }},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.kind);
        GameObject* o = Make<Panel>(r.kind, nullptr, {0, 0})->gameObject();
        UITweener* tw = r.add(o);
        // Done before any frame is stepped, so no time is played until PlayForward.
        tw->SetEnabled(false);  // waits for a play
        tw->duration = 0.5f;
        int finished = 0;
        tw->onFinished.Add(this, [&] { ++finished; });

        tw->ResetToBeginning();
        EXPECT_FLOAT_EQ(r.read(o), 0);
        tw->PlayForward();
        e.Step(0.25f);
        EXPECT_FLOAT_EQ(r.read(o), 1);
        // 0.25 + 0.375 = 0.625 s overshoots the 0.5 s duration: the value must stop at 2, finish
        // once and turn the tweener off.
        e.Step(0.375f);
        EXPECT_FLOAT_EQ(r.read(o), 2);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(tw->enabled());

        tw->PlayReverse();
        e.Step(0.25f);
        EXPECT_FLOAT_EQ(r.read(o), 1);
        e.Step(0.25f);
        EXPECT_FLOAT_EQ(r.read(o), 0);
        EXPECT_EQ(finished, 2);

        // Reset and play after a reverse plays the whole way again, after the delay.
        tw->delay = 0.25f;
        tw->ResetToBeginning();
        tw->PlayForward();
        e.Step(0.25f);
        EXPECT_FLOAT_EQ(r.read(o), 0);
        // 0.5 s since the play, less the 0.25 s delay, is half the duration.
        e.Step(0.25f);
        EXPECT_FLOAT_EQ(r.read(o), 1);
        // This tween is still half way and its callback refers to this pass's `finished`, so it
        // must not go on playing while the next row steps the engine.
        o->SetActive(false);
    }
}

TEST_F(WidgetsFixture, AlphaMultipliesDownTheTree) {
    Panel* p = Make<Panel>("Panel", nullptr, {0, 0});
    Widget* group = Make("Group", p->gameObject(), {0, 0});
    UISprite* s = Make<UISprite>("Sprite", group->gameObject(), {0, 0});
    p->alpha = 0.5f;
    group->alpha = 0.5f;
    s->alpha = 0.8f;
    // 0.5 * 0.5 * 0.8 = 0.2: the panel, the group and the sprite each count once.
    EXPECT_FLOAT_EQ(s->FinalAlpha(), 0.2f);
}

TEST_F(WidgetsFixture, SliderTakesThePointerValueBeforeItsListenersReadIt) {
    Slider* slider = Make("Slider", nullptr, {0, 0}, {400, 40})->gameObject()->AddComponent<Slider>();
    GameObject* o = slider->gameObject();
    UISprite* fg = Make<UISprite>("Fill", o, {0, 0}, {400, 40});
    GameObject* thumb = Make<UISprite>("Thumb", o, {0, 0}, {40, 40})->gameObject();
    slider->foreground = fg;
    slider->thumb = thumb->transform();
    std::vector<float> seen;
    // If the slider took the pointer after its listeners ran, the values seen here would lag one
    // event behind.
    EventListener::Get(o)->onPress.Add(this, [&](GameObject*, bool down) {
        if (down) seen.push_back(slider->value());
    });
    EventListener::Get(o)->onDrag.Add(this, [&](GameObject*, Vector2) { seen.push_back(slider->value()); });
    int changes = 0;
    slider->onChange.Add(this, [&](float) { ++changes; });

    // The track spans x -200 to 200, so -100 gives (-100 + 200) / 400 = 0.25 and 100 gives 0.75;
    // 500 is held at 1.
    Press(Px(-100, 0));  // a quarter along the track, over the thumb child
    MoveTo(Px(100, 10));
    MoveTo(Px(500, 0));  // past the end
    Release();
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    // One change for the press and one for each move; the release adds none.
    EXPECT_EQ(changes, 3);
    EXPECT_FLOAT_EQ(fg->fillAmount, 1);
    // At value 1 the thumb's centre sits on the track's right end, half of 400 from the middle.
    EXPECT_FLOAT_EQ(thumb->transform()->localPosition().x, 200);
    slider->SetValue(-3);
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST_F(WidgetsFixture, GridLaysActiveChildrenInCellsLineByLine) {
    struct Row {
        Grid::Arrangement arrangement;
        std::vector<Vector2> cells;
    } rows[] = {
        {Grid::Arrangement::Horizontal, {{0, 0}, {100, 0}, {0, -50}, {100, -50}}},
        {Grid::Arrangement::Vertical, {{0, 0}, {0, -50}, {100, 0}, {100, -50}}},
    };
    for (auto& r : rows) {
        GameObject* g = e.CreateObject("Grid", rootObj->transform());
        Grid* grid = g->AddComponent<Grid>();
        grid->arrangement = r.arrangement;
        grid->maxPerLine = 2;
        grid->cellWidth = 100;
        grid->cellHeight = 50;
        std::vector<GameObject*> kids;
        // Started off the grid at 7, 7, so a child that Reposition left alone would show up in the
        // result.
        for (int i = 0; i < 5; ++i) kids.push_back(Make("Cell", g, {7, 7})->gameObject());
        // A hidden child takes no cell: the third child moves up into the second one, and four
        // cells are filled, two to a line.
        kids[1]->SetActive(false);
        grid->Reposition();
        std::vector<Vector2> got;
        for (GameObject* k : kids)
            if (k->activeSelf()) got.push_back({k->transform()->localPosition().x, k->transform()->localPosition().y});
        EXPECT_EQ(got, r.cells);
        e.Destroy(g);
    }
}

TEST_F(WidgetsFixture, CanvasFitsTheScreenAndPathsFindWidgetsToClick) {
    struct Row {
        Vector2 screen;
        float scale;
        Vector2 screenPoint, canvasPoint;
    } rows[] = {
        {{720, 1280}, 1, {0, 0}, {0, 0}},
        {{1080, 1920}, 1.5f, {540, 960}, {360, 640}},
        {{1440, 1280}, 1, {360, 0}, {0, 0}},    // wide screen: bars left and right
        {{720, 1920}, 1, {720, 320}, {720, 0}},  // tall screen: the canvas goes on above and below
    };
    // The scale is the smaller of width / 720 and height / 1280, and what is left over is split
    // evenly. For 1440 x 1280 that is 1, with (1440 - 720) / 2 = 360 pixels on each side, so
    // screen x 360 is canvas x 0.
    for (auto& r : rows) {
        root->SetScreenSize(r.screen.x, r.screen.y);
        EXPECT_FLOAT_EQ(root->scale(), r.scale);
        EXPECT_EQ(root->ScreenToCanvas(r.screenPoint), r.canvasPoint);
        EXPECT_EQ(root->CanvasToScreen(r.canvasPoint), r.screenPoint);
    }

    GameObject* panel = Make<Panel>("MainPanel", nullptr, {0, 0})->gameObject();
    GameObject* group = Make("Group", panel, {100, -200})->gameObject();
    GameObject* btn = MakeButton("GameStartBtn", group, {20, 0});
    // A path may leave out levels in between: the button is found with or without its group named.
    EXPECT_EQ(root->FindWidget("MainPanel/GameStartBtn"), btn);
    EXPECT_EQ(root->FindWidget("MainPanel/Group/GameStartBtn"), btn);
    EXPECT_EQ(root->FindWidget("MainPanel/Nothing"), nullptr);
    EXPECT_EQ(UIRoot::Of(btn), root);
    // The last row's tall screen is still set, but the centre is in canvas pixels: 360 + 100 + 20
    // = 480 and 640 + 200 = 840.
    EXPECT_EQ(btn->GetComponent<Widget>()->ScreenCenter(), Vector2(480, 840));

    int clicks = 0;
    btn->GetComponent<Button>()->onClick.Add(this, [&] { ++clicks; });
    e.input().FeedPress(btn->GetComponent<Widget>()->ScreenCenter());
    e.input().FeedRelease();  // a tap between two frames
    e.Step(kDt);
    e.Step(kDt);
    // The tap must be neither lost nor counted twice.
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsFixture, OnATallScreenAnchoredWidgetsKeepToItsEdgesAndArePressedThere) {
    GameObject* panel = Make<Panel>("Panel", nullptr, {0, 0})->gameObject();
    UISprite* shade = Make<UISprite>("Shade", panel, {0, 0}, {720, 1280});
    shade->raycastTarget = true;
    shade->anchor = WidgetAnchor::Stretch;
    GameObject* top = MakeButton("Top", panel, {0, 600}, {100, 60}, 1);
    top->GetComponent<Widget>()->anchor = WidgetAnchor::Top;
    // Anchored through its parent: a group at the bottom carries its button along.
    Widget* group = Make("Group", panel, {0, -600}, {0, 0});
    // The group has no size and only carries the anchor. The button keeps its own default anchor
    // and moves because its parent does.
    group->anchor = WidgetAnchor::Bottom;
    GameObject* bottom = MakeButton("Bottom", group->gameObject(), {100, 0}, {100, 60}, 1);
    GameObject* middle = MakeButton("Middle", panel, {0, 0}, {100, 60}, 1);

    struct Row {
        Vector2 screen;
        float topY, bottomY;  // canvas pixels (y down) of the buttons' centres
    } rows[] = {
        {{720, 1280}, 40, 1240},
        {{1440, 1280}, 40, 1240},   // wider: nothing moves
        {{540, 1170}, -100, 1380},  // 19.5:9: 280 more canvas pixels, half above, half below
    };
    // For 540 x 1170 the scale is 0.75, so the canvas is 1170 / 0.75 = 1560 high, 280 more than
    // 1280. The top button moves up by half of that, from 40 to -100, and the bottom one down from
    // 1240 to 1380. No frame is stepped after the resize, so places and hits must follow the new
    // size at once.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.screen.x);
        root->SetScreenSize(r.screen.x, r.screen.y);
        EXPECT_EQ(top->GetComponent<Widget>()->ScreenCenter(), Vector2(360, r.topY));
        EXPECT_EQ(bottom->GetComponent<Widget>()->ScreenCenter(), Vector2(460, r.bottomY));
        EXPECT_EQ(middle->GetComponent<Widget>()->ScreenCenter(), Vector2(360, 640));
        EXPECT_EQ(HitName({360, r.topY}), "Top");
        EXPECT_EQ(HitName({460, r.bottomY}), "Bottom");
        // The shade covers the screen from edge to edge, and nothing beyond.
        float edge = (1280 + root->extraHeight()) / 2;
        // On the tall screen edge is 780, so the shade runs from y -140 to 1420 and the three
        // checks fall at -138, 1418 and -142. At x 10 they are clear of the buttons.
        EXPECT_EQ(HitName({10, 640 - edge + 2}), "Shade");
        EXPECT_EQ(HitName({10, 640 + edge - 2}), "Shade");
        EXPECT_EQ(HitName({10, 640 - edge - 2}), "");
    }
    EXPECT_FLOAT_EQ(root->extraHeight(), 280);
    // Where the top button was on the canvas's own frame is the shade now.
    EXPECT_EQ(HitName({360, 40}), "Shade");
}
