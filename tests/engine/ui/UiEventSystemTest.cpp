/*
 * Plays scripted pointer input into the UI event system and compares the notifications that come
 * out, in order. Test components append "name:event" to a shared log, and drag movement is summed
 * in the component instead of being logged. Most tests go through Frame, which starts a pointer
 * frame, applies the changes and then processes them, and then through Take, which reads and
 * empties the log. A few tests feed the global Input state to a second event system instead.
 * Between them they cover target choice, dragging against clicking, several fingers, and targets
 * or pointers that disappear halfway.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/ManualPointerSource.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// Shared by the recording components of this file, so that the order between different entities
// can be checked too. SetUp clears it and Take empties it.
std::vector<std::string> g_events;

// Handles the notifications named in `kinds` ("d"own, "u"p, "c"lick, "b"egin, "g" drag, "e"nd).
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The class implements the interfaces whatever `kinds` says; the string just filters what is
    // written down. A Recorder made with "dub" therefore still counts as a click or drag handler
    // by its type.
    explicit Recorder(std::string kinds = "ducbge") : kinds_(std::move(kinds)) {}
    Vector2 dragSum;
    std::vector<Vector2> dragPositions;
    // Data of the latest notification that passed the filter, including drags.
    PointerEventData last;

    void OnPointerDown(const PointerEventData& d) override { Note('d', "down", d); }
    void OnPointerUp(const PointerEventData& d) override { Note('u', "up", d); }
    void OnPointerClick(const PointerEventData& d) override { Note('c', "click", d); }
    void OnBeginDrag(const PointerEventData& d) override { Note('b', "begin", d); }
    // Drags are left out of g_events, so the expected event lists go from "begin" to "up" however
    // many movements lie between. Tests check dragSum and dragPositions instead.
    void OnDrag(const PointerEventData& d) override {
        if (kinds_.find('g') == std::string::npos) return;
        dragSum += d.delta;
        dragPositions.push_back(d.position);
        last = d;
    }
    void OnEndDrag(const PointerEventData& d) override { Note('e', "end", d); }

private:
    // Kinds that are filtered out leave both the log and `last` untouched.
    void Note(char kind, const char* what, const PointerEventData& d) {
        if (kinds_.find(kind) == std::string::npos) return;
        g_events.push_back(GetEntity().Name() + ":" + what);
        last = d;
    }
    std::string kinds_;
};

// Implements every interface but only handles clicks: the others must keep looking upwards.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(const PointerEventData&) override {
        g_events.push_back(GetEntity().Name() + ":click");
    }
};

// Handles drags only.
class DragOnly : public Component, public IDragHandler {
public:
    // Sum of the deltas received. This class writes nothing to g_events, so a test has to look
    // here to see that the drag arrived.
    Vector2 dragSum;
    void OnDrag(const PointerEventData& d) override { dragSum += d.delta; }
};

using Events = std::vector<std::string>;

// Sets up one screen canvas and an event system that reads from a hand-driven pointer source.
class UiEventSystemTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_events.clear();
        canvas_ = &test::MakeScreenCanvas();
        events_ = std::make_unique<UiEventSystem>(&pointers_);
        // With no threshold the first movement already starts a drag. Tests about the threshold
        // set their own value.
        events_->dragThreshold = 0;
    }
    void TearDown() override {
        // The event system goes first, while the engine fixture below it is still up.
        events_.reset();
        EngineFixture::TearDown();
    }
    // Makes an image with a Recorder on it, placed from the bottom-left corner of `parent`, or of
    // the canvas when `parent` is null. The image is what the pointer hits; the Recorder is what
    // gets notified.
    Recorder& Button(const char* name, float x, float y, float w = 100, float h = 100,
                     Transform* parent = nullptr) {
        Image& img = test::MakeImage(parent ? *parent : canvas_->GetTransform(), name, x, y, w, h);
        return *img.GetEntity().AddComponent<Recorder>();
    }
    // One frame: the changes `input` makes to the pointers, then the event system.
    template <class F>
    void Frame(F input) {
        // The order matters: the source begins its frame, then takes this frame's changes, and
        // Process sees them last. Several changes made by one `input` call count as happening
        // within a single frame.
        pointers_.BeginFrame();
        input(pointers_);
        events_->Process();
    }
    // Hands over the log and leaves it empty, so each check covers just what happened since the
    // previous one.
    static Events Take() { return std::exchange(g_events, {}); }

    Canvas* canvas_ = nullptr;
    // Declared before events_, which keeps a pointer to it, so that it is destroyed after events_.
    ManualPointerSource pointers_;
    std::unique_ptr<UiEventSystem> events_;
};

TEST_F(UiEventSystemTest, ClickNeedsDownAndUpOnTheSameTarget) {
    Button("A", 100, 100);
    Button("B", 300, 100);

    Frame([](auto& p) { p.Press(0, {150, 150}); });
    EXPECT_EQ(Take(), (Events{"A:down"}));
    Frame([](auto& p) { p.Release(0, {150, 150}); });
    EXPECT_EQ(Take(), (Events{"A:up", "A:click"}));

    // The press stays bound to A while the pointer moves over to B. The drag that began on A is
    // closed after the up, which gives the order up, end, or up, click, end when a click is due.
    Frame([](auto& p) { p.Press(0, {150, 150}); });
    Frame([](auto& p) { p.Move(0, {350, 150}); });
    Frame([](auto& p) { p.Release(0, {350, 150}); });
    EXPECT_EQ(Take(), (Events{"A:down", "A:begin", "A:up", "A:end"}))
        << "released over B: up goes to A, no click for anyone";

    Frame([](auto& p) { p.Press(0, {150, 150}); });
    Frame([](auto& p) { p.Move(0, {500, 500}); });
    Frame([](auto& p) { p.Move(0, {120, 180}); });
    Frame([](auto& p) { p.Release(0, {120, 180}); });
    EXPECT_EQ(Take(), (Events{"A:down", "A:begin", "A:up", "A:click", "A:end"}))
        << "wandering off and back is a click";

    // The target is fixed at the moment of the press, so releasing over A cannot make up for a
    // press that hit nothing.
    Frame([](auto& p) { p.Press(0, {700, 700}); });
    Frame([](auto& p) { p.Release(0, {150, 150}); });
    EXPECT_TRUE(Take().empty()) << "a press on nothing gives nothing, wherever it is released";
}

TEST_F(UiEventSystemTest, DragDeltasAddUpToThePointersPath) {
    Recorder& pad = Button("Pad", 0, 0, 1080, 1920);
    Frame([](auto& p) { p.Press(3, {100, 100}); });
    const Vector2 path[] = {{110, 100}, {130, 120}, {130, 120}, {90, 50}, {-40, 2000}};
    for (Vector2 at : path) Frame([at](auto& p) { p.Move(3, at); });
    // The release comes at a new position, which first produces one last drag from (-40, 2000) to
    // (95, 55). Without it the sum would miss that step; with it the sum is (-5, -45), the whole
    // way from press to release.
    Frame([](auto& p) { p.Release(3, {95, 55}); });
    EXPECT_EQ(Take(), (Events{"Pad:down", "Pad:begin", "Pad:up", "Pad:click", "Pad:end"}))
        << "released over the pad that took the press: a drag still ends in a click";
    EXPECT_TRUE(Vector2::Approximately(pad.dragSum, Vector2(95, 55) - Vector2(100, 100), 1e-4f));
    EXPECT_EQ(pad.dragPositions,
              (std::vector<Vector2>{{110, 100}, {130, 120}, {90, 50}, {-40, 2000}, {95, 55}}))
        << "one drag per movement, none while still; off-screen positions are passed on";
    EXPECT_EQ(pad.last.pointerId, 3);
    EXPECT_EQ(pad.last.pressPosition, Vector2(100, 100));
}

TEST_F(UiEventSystemTest, DragThresholdHoldsBackTheFirstDrag) {
    Recorder& pad = Button("Pad", 0, 0, 1080, 1920);
    events_->dragThreshold = 20;
    Frame([](auto& p) { p.Press(0, {100, 100}); });
    // These two moves are 10 and 15 pixels away from the press. The distance is taken from the
    // press position, not added up along the way, which would already give more than 20.
    Frame([](auto& p) { p.Move(0, {110, 100}); });
    Frame([](auto& p) { p.Move(0, {100, 115}); });
    EXPECT_EQ(Take(), (Events{"Pad:down"})) << "still within 20 pixels of the press";
    // (112, 116) is (12, 16) from the press, a distance of exactly 20, so reaching the threshold
    // is enough to start the drag.
    Frame([](auto& p) { p.Move(0, {112, 116}); });
    EXPECT_EQ(Take(), (Events{"Pad:begin"}));
    ASSERT_EQ(pad.dragPositions.size(), 1u);
    EXPECT_EQ(pad.dragSum, Vector2(12, 16)) << "the first drag carries the movement since the press";
    // The next delta is (1, 0), measured from the previous position, and the threshold plays no
    // further part.
    Frame([](auto& p) { p.Move(0, {113, 116}); });
    EXPECT_EQ(pad.dragSum, Vector2(13, 16)) << "once dragging, every pixel counts";
}

TEST_F(UiEventSystemTest, TopMostGraphicThatCatchesInputTakesThePointer) {
    Button("Under", 0, 0, 200, 200);
    Recorder& over = Button("Over", 50, 50, 100, 100);
    Image& glass = test::MakeImage(canvas_->GetTransform(), "Glass", 0, 0, 1080, 1920);
    // Glass is created last and covers the whole screen, so it would take every press below if it
    // still caught input.
    glass.raycastTarget = false;

    Frame([](auto& p) { p.Press(0, {100, 100}); });
    Frame([](auto& p) { p.Release(0, {100, 100}); });
    EXPECT_EQ(Take(), (Events{"Over:down", "Over:up", "Over:click"})) << "later siblings draw on top";
    // (20, 20) lies outside Over, which starts at (50, 50), but inside Under.
    Frame([](auto& p) { p.Press(0, {20, 20}); });
    Frame([](auto& p) { p.Release(0, {20, 20}); });
    EXPECT_EQ(Take(), (Events{"Under:down", "Under:up", "Under:click"}));

    // A graphic that catches input but handles nothing still blocks what is under it.
    over.SetEnabled(false);
    // Over's image still takes the hit. The search for a handler then climbs from Over to its
    // parents and does not turn to Under, which is merely a sibling.
    Frame([](auto& p) { p.Press(0, {100, 100}); });
    Frame([](auto& p) { p.Release(0, {100, 100}); });
    EXPECT_TRUE(Take().empty());

    // A canvas with a higher sorting order is above, whatever the creation order.
    Canvas& popup = test::MakeScreenCanvas("Popup", 10);
    Image& shade = test::MakeImage(popup.GetTransform(), "Shade", 0, 0, 1080, 1920);
    shade.GetEntity().AddComponent<Recorder>();
    Frame([](auto& p) { p.Press(0, {20, 20}); });
    EXPECT_EQ(Take(), (Events{"Shade:down"}));
    EXPECT_EQ(events_->RaycastTop({20, 20}), &shade);
}

TEST_F(UiEventSystemTest, EachNotificationGoesToTheNearestEntityUpTheParentsThatHandlesIt) {
    Entity& panel = test::MakeRect(canvas_->GetTransform(), "Panel", 0, 0, 400, 400);
    // As the panel also implements the drag interfaces, a begin sent up to it would be logged. The
    // expected list below proves that none is.
    panel.AddComponent<Recorder>("dub");  // down, up, begin drag
    Entity& row = test::MakeRect(panel.GetTransform(), "Row", 0, 0, 400, 100);
    row.AddComponent<DragOnly>();
    Image& icon = test::MakeImage(row.GetTransform(), "Icon", 10, 10, 50, 50);
    icon.GetEntity().AddComponent<ClickOnly>();

    // The press hits the icon, which handles clicks alone, and so does the row for drags. Down
    // therefore climbs two levels to the panel, while the row is the nearest drag handler.
    Frame([](auto& p) { p.Press(0, {30, 30}); });
    Frame([](auto& p) { p.Move(0, {35, 30}); });
    // The click is lost because the drag went to a different entity than the one to be clicked.
    // Where one entity handles both, as the pad does in the drag test above, the click survives.
    Frame([](auto& p) { p.Release(0, {35, 30}); });
    EXPECT_EQ(Take(), (Events{"Panel:down", "Panel:up"}))
        << "down and up from the panel; begin drag goes to the drag target only; the row took the drag, "
           "so the icon gets no click";
    EXPECT_EQ(row.GetComponent<DragOnly>()->dragSum, Vector2(5, 0));

    Frame([](auto& p) { p.Press(0, {30, 30}); });
    Frame([](auto& p) { p.Release(0, {30, 30}); });
    EXPECT_EQ(Take(), (Events{"Panel:down", "Panel:up", "Icon:click"})) << "without a drag the icon is clicked";
}

// A column of five 100-unit buttons in a 200-unit window, the top two in view: the level grid of
// the developer panel.
TEST_F(UiEventSystemTest, ScrollingParentTakesTheDragAndCancelsTheButtonsClick) {
    Image& window = test::MakeImage(canvas_->GetTransform(), "Window", 0, 0, 200, 200);
    auto* scroll = window.GetEntity().AddComponent<ScrollRect>();
    // The content is 500 high and starts at -300, so its top edge sits at 200, level with the
    // window's top. It can move between -300, showing the first buttons, and 0, showing the last.
    Entity& content = test::MakeRect(window.GetTransform(), "Content", 0, -300, 200, 500);
    scroll->content = content.GetRectTransform();
    for (int i = 0; i < 5; ++i) {
        const std::string name = "B" + std::to_string(i);
        // Button i starts at 400 - 100 * i inside the content. At the start that puts B0 at 100 to
        // 200 in the window, B1 at 0 to 100, and the others below the window.
        test::MakeImage(content.GetTransform(), name.c_str(), 0, 400.0f - 100.0f * static_cast<float>(i), 200, 100)
            .GetEntity()
            .AddComponent<ClickOnly>();
    }
    auto contentY = [&] { return content.GetRectTransform()->AnchoredPosition().y; };

    Frame([](auto& p) { p.Press(0, {50, 150}); });
    Frame([](auto& p) { p.Release(0, {50, 150}); });
    EXPECT_EQ(Take(), (Events{"B0:click"})) << "a tap inside the list is still a click";

    // The press lands on B1. Moving up by 100 shifts the content from -300 to -200 and B1 to 100
    // to 200, so the release at 150 is over B1 again, and it is the drag that suppresses the
    // click.
    Frame([](auto& p) { p.Press(0, {50, 50}); });
    Frame([](auto& p) { p.Move(0, {50, 100}); });
    Frame([](auto& p) { p.Move(0, {50, 150}); });
    EXPECT_TRUE(scroll->IsScrolling());
    Frame([](auto& p) { p.Release(0, {50, 150}); });
    EXPECT_TRUE(Take().empty()) << "released over the same button, which moved with the finger: no click";
    EXPECT_FLOAT_EQ(contentY(), -200);
    EXPECT_FALSE(scroll->IsScrolling());

    // Unlimited, this drag of 950 would take the content from -200 to 750. It stops at 0.
    Frame([](auto& p) { p.Press(0, {50, 50}); });
    Frame([](auto& p) { p.Move(0, {50, 1000}); });
    Frame([](auto& p) { p.Release(0, {50, 1000}); });
    EXPECT_FLOAT_EQ(contentY(), 0) << "stops where the last button reaches the window's bottom edge";
    // The opposite case: 1150 downwards from 0 stops at -300.
    Frame([](auto& p) { p.Press(0, {50, 150}); });
    Frame([](auto& p) { p.Move(0, {50, -1000}); });
    Frame([](auto& p) { p.Release(0, {50, -1000}); });
    EXPECT_FLOAT_EQ(contentY(), -300) << "and where the first one reaches its top edge";
    EXPECT_TRUE(Take().empty());
}

TEST_F(UiEventSystemTest, FingerLiftedAndPutDownAgainWithinOneFrameKeepsItsClick) {
    Button("A", 0, 0, 200, 200);
    // Built without a pointer source, this system takes its pointers from Input, whose state is
    // global. Input is therefore reset before and after use.
    UiEventSystem fromInput;
    auto apply = [](InputEventType type) {
        InputEvent e;
        e.type = type;
        // Window y counts down from the top, so 1920 - 100 is 100 above the bottom edge, inside A.
        e.position = {100, 1920 - 100};
        Input::Apply(e);
    };
    Input::Reset();
    Input::BeginFrame();
    apply(InputEventType::Down);
    fromInput.Process();
    Input::BeginFrame();
    // Up and down arrive between two Process calls. Comparing just the held state before and after
    // would show no change, yet the first tap must be finished with its click before the new press
    // begins.
    apply(InputEventType::Up);
    apply(InputEventType::Down);
    fromInput.Process();
    EXPECT_EQ(Take(), (Events{"A:down", "A:up", "A:click", "A:down"}));
    EXPECT_EQ(fromInput.HeldPointerCount(), 1);
    Input::BeginFrame();
    apply(InputEventType::Up);
    fromInput.Process();
    Input::Reset();
    EXPECT_EQ(Take(), (Events{"A:up", "A:click"}));
}

TEST_F(UiEventSystemTest, QuickTapsCancelsAndVanishedFingers) {
    Button("A", 0, 0);
    // Both changes are made before Process runs, so the system never sees this pointer in a held
    // state between frames.
    Frame([](auto& p) {
        p.Press(0, {50, 50});
        p.Release(0, {50, 50});
    });
    EXPECT_EQ(Take(), (Events{"A:down", "A:up", "A:click"})) << "down and up within one frame is a tap";

    Frame([](auto& p) { p.Press(0, {50, 50}); });
    Frame([](auto& p) { p.Cancel(0); });
    EXPECT_EQ(Take(), (Events{"A:down", "A:up"})) << "a cancelled touch is released without a click";

    ManualPointerSource other;
    Frame([](auto& p) { p.Press(1, {50, 50}); });
    events_->SetPointerSource(&other);  // finger 1 is no longer reported at all
    // Process is called directly because Frame would drive pointers_, which is no longer the
    // source. A held pointer that its source stops reporting is let go like a cancelled one: up,
    // but no click.
    events_->Process();
    EXPECT_EQ(Take(), (Events{"A:down", "A:up"}));
    EXPECT_EQ(events_->HeldPointerCount(), 0);
}

TEST_F(UiEventSystemTest, FingersAreTrackedIndependently) {
    Recorder& a = Button("A", 0, 0);
    Button("B", 500, 0);
    Frame([](auto& p) { p.Press(0, {50, 50}); });
    // Finger 0 is not mentioned in this frame and stays held, which is why two pointers are
    // counted below.
    Frame([](auto& p) { p.Press(1, {550, 50}); });
    EXPECT_EQ(events_->HeldPointerCount(), 2);
    EXPECT_TRUE(events_->IsPointerOverGraphic(1));
    // One frame moves finger 0 and releases finger 1. Each keeps its own press target, so A begins
    // a drag while B gets its up and click.
    Frame([](auto& p) {
        p.Move(0, {60, 70});
        p.Release(1, {550, 50});
    });
    Frame([](auto& p) { p.Release(0, {60, 70}); });
    EXPECT_EQ(Take(), (Events{"A:down", "B:down", "A:begin", "B:up", "B:click", "A:up", "A:click", "A:end"}));
    EXPECT_EQ(a.dragSum, Vector2(10, 20));
    EXPECT_EQ(a.last.pointerId, 0);
}

TEST_F(UiEventSystemTest, DestroyedOrHiddenTargetsGetNothingMore) {
    Recorder& a = Button("A", 0, 0);
    Frame([](auto& p) { p.Press(0, {50, 50}); });
    // The entity disappears between press and release. The system has to forget it as a target;
    // the later move and release give neither a drag nor an up.
    World::DestroyImmediate(&a.GetEntity());
    Frame([](auto& p) { p.Move(0, {70, 50}); });
    Frame([](auto& p) { p.Release(0, {70, 50}); });
    EXPECT_EQ(Take(), (Events{"A:down"}));

    Recorder& b = Button("B", 0, 0);
    Frame([](auto& p) { p.Press(0, {50, 50}); });
    // The entity still exists here but is inactive, and that alone is enough to drop the up and
    // the click.
    b.GetEntity().SetActive(false);
    Frame([](auto& p) { p.Release(0, {50, 50}); });
    EXPECT_EQ(Take(), (Events{"B:down"}));
}

TEST_F(UiEventSystemTest, WorldSpaceCanvasIsHitThroughItsCamera) {
    Entity* camEntity = Entity::Create("Camera");
    Camera* cam = camEntity->AddComponent<Camera>();
    Entity* w = Entity::Create("Board", {.rect = true});
    auto* board = w->AddComponent<Canvas>();
    // The canvas is given no camera, so the one in the world has to be found for it; the
    // eventCamera check below confirms which one was used.
    board->renderMode = CanvasRenderMode::WorldSpace;
    RectTransform& rt = *w->GetRectTransform();
    rt.SetSizeDelta({400, 400});
    // At this scale the 400 unit board is 4 world units wide, centred 10 units in front of the
    // camera. Target covers 150 to 250 on both axes, so the middle of the screen, (540, 960),
    // looks straight at it.
    rt.SetLocalScale({0.01f, 0.01f, 0.01f});
    rt.SetLocalPosition({0, 0, 10});
    Recorder& target = Button("Target", 150, 150, 100, 100, &rt);  // the middle quarter

    Frame([](auto& p) { p.Press(0, {540, 960}); });
    Frame([](auto& p) { p.Release(0, {540, 960}); });
    EXPECT_EQ(Take(), (Events{"Target:down", "Target:up", "Target:click"}));
    EXPECT_EQ(target.last.eventCamera, cam);
    Frame([](auto& p) { p.Press(0, {20, 20}); });
    EXPECT_TRUE(Take().empty());
}

TEST_F(UiEventSystemTest, ReadsInputsTouchesByDefault) {
    Button("A", 0, 0, 200, 200);
    // No pointer source is passed, which selects Input. The helper below takes window coordinates,
    // whereas the other tests give their points in screen space.
    UiEventSystem fromInput;
    fromInput.dragThreshold = 0;
    auto apply = [](InputEventType type, Vector2 windowPos) {
        InputEvent e;
        e.type = type;
        e.position = windowPos;
        Input::Apply(e);
    };
    Input::Reset();
    Input::BeginFrame();
    apply(InputEventType::Down, {100, 1920 - 100});  // window y runs down from the top
    fromInput.Process();
    Input::BeginFrame();
    apply(InputEventType::Up, {100, 1920 - 100});
    fromInput.Process();
    Input::Reset();
    EXPECT_EQ(Take(), (Events{"A:down", "A:up", "A:click"}));
}

TEST_F(UiEventSystemTest, DisablingTheSystemReleasesHeldPointers) {
    Button("A", 0, 0);
    Frame([](auto& p) { p.Press(0, {50, 50}); });
    events_->enabled = false;
    // The pointer really is released over A in this frame, but the disabled system ends the press
    // itself, so A gets its up without a click.
    Frame([](auto& p) { p.Release(0, {50, 50}); });
    EXPECT_EQ(Take(), (Events{"A:down", "A:up"}));
}

}  // namespace
}  // namespace lh
