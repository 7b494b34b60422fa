/*
 * Builds small component trees under the root of a Testbed and checks how containers order, move,
 * clip, measure, clone and offer input to their children. The fixture's helpers hang new
 * containers and children into the tree, which then owns them; a child that a test takes out again
 * is the test's to delete. Results are read in three ways: directly from getters, from a
 * MessageLog added as receiver, or from the calls the recording painter noted. Some effects wait
 * in the message queue, so several tests deliver it by hand before they look.
 */
#include "engine/GUI/Container.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/GUI/ContentContainer.h"
#include "engine/GUI/Delegate.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Screen.h"
#include "engine/GUI/Surface.h"
#include "engine/Core/Exception.h"
#include "tests/engine/GUI/GUITesting.h"

namespace {

using orvek::core::Box;
using orvek::core::Vector;
using orvek::gui::Component;
using orvek::gui::Container;
using orvek::gui::ContentContainer;
using orvek::gui::MessageType;
using guitesting::MessageLog;
using guitesting::Testbed;

// Notes which components were offered the current event.
class Probe : public Component {
public:
    // The probes of one test share a single vector, so the order of its entries is the order of
    // offering across siblings.
    Probe(orvek::gui::GUI& gui, std::vector<Probe*>& offered, bool takes)
        : Component(gui, Vector(0.0f, 0.0f), Vector(10.0f, 10.0f)), offered(offered), takes(takes) {}
    // Notes itself before answering, so a probe that refuses the event still appears in the list.
    bool handle() override {
        offered.push_back(this);
        return takes;
    }
    // Refers to a local of the test, which dies before the fixture's bed and the probes in it; no
    // event may be handled after that.
    std::vector<Probe*>& offered;
    // Left changeable so that a test can turn a taker into a refuser halfway through.
    bool takes;
};

// Each test gets a fresh fixture and so a fresh bed; nothing carries over from one test to the
// next.
class ContainerTest : public ::testing::Test {
protected:
    // Delivers whatever building the bed has queued, so that a later delivery concerns what the
    // test itself did.
    void SetUp() override { bed.gui->sendQueuedMessages(); }

    // Returns a plain pointer for convenience; the root holds the container from addChild on, and
    // the test must not delete it while it hangs there.
    Container* container(const Vector& position = Vector(0.0f, 0.0f), const Vector& size = Vector(100.0f, 100.0f)) {
        auto* made = new Container(*bed.gui, position, size);
        bed.gui->addChild(made);
        return made;
    }
    // The stay-on-top flag is set before the child is added, so the parent already knows it when
    // choosing the child's place.
    Component* child(Container& parent, bool stayOnTop = false) {
        auto* made = new Component(*bed.gui, Vector(0.0f, 0.0f), Vector(5.0f, 5.0f));
        if (stayOnTop) {
            made->setStayOnTop(true);
        }
        parent.addChild(made);
        return made;
    }
    // Copies the children from the lowest to the topmost, since later ones lie above earlier ones.
    // The copy makes comparison with a plain vector possible.
    static std::vector<Component*> order(const Container& parent) {
        return std::vector<Component*>(parent.getChildren().begin(), parent.getChildren().end());
    }

    Testbed bed;
};

TEST_F(ContainerTest, StayOnTopChildrenStayAboveTheOthers) {
    Container& box = *container();
    Component* a = child(box);
    Component* s = child(box, true);
    // Added last, yet it must land below the stay-on-top child: a, s, b in order of adding becomes
    // a, b, s.
    Component* b = child(box);
    EXPECT_EQ(order(box), (std::vector<Component*>{a, b, s}));
    // For an ordinary child the front ends just beneath the stay-on-top ones: a passes b but not
    // s.
    box.bringChildToFront(a);
    EXPECT_EQ(order(box), (std::vector<Component*>{b, a, s}));
    // An explicit request to go to the back does move a stay-on-top child, so the flag does not
    // pin it against this call.
    box.bringChildToBack(s);
    EXPECT_EQ(order(box), (std::vector<Component*>{s, b, a}));
    // A component that was never added. The three calls must leave the order alone and must not
    // adopt it, as it lives on the stack.
    Component stranger(*bed.gui, Vector(0.0f, 0.0f), Vector(1.0f, 1.0f));
    box.bringChildToFront(&stranger);
    box.bringChildToBack(&stranger);
    box.removeChild(&stranger);
    EXPECT_EQ(order(box), (std::vector<Component*>{s, b, a}));
}

TEST_F(ContainerTest, ChildrenMoveWithTheirContainerAndBetweenContainers) {
    Container& first = *container(Vector(10.0f, 20.0f));
    Container& second = *container(Vector(100.0f, 200.0f));
    auto* moved = new Component(*bed.gui, Vector(1.0f, 2.0f), Vector(5.0f, 5.0f));
    first.addChild(moved);
    // The container's position plus the child's own: 10 + 1 and 20 + 2.
    EXPECT_EQ(moved->getAbsolutePosition(), Vector(11.0f, 22.0f));
    first.setPosition(Vector(30.0f, 40.0f));
    EXPECT_EQ(moved->getAbsolutePosition(), Vector(31.0f, 42.0f));
    // Added to the second container without being removed from the first: addChild has to detach
    // it there, or two parents would hold one child.
    second.addChild(moved);
    EXPECT_EQ(first.getChildrenCount(), 0u);
    EXPECT_EQ(moved->getParent(), &second);
    EXPECT_EQ(moved->getAbsolutePosition(), Vector(101.0f, 202.0f));
    // Removal hands the child back alive. Without a parent its absolute position is its own again,
    // (1, 2), and the test has to delete it.
    second.removeChild(moved);
    EXPECT_EQ(moved->getParent(), nullptr);
    EXPECT_EQ(moved->getAbsolutePosition(), Vector(1.0f, 2.0f));
    delete moved;
}

TEST_F(ContainerTest, InputIsOfferedFromTheTopToInteractiveRenderedChildren) {
    Container& box = *container();
    std::vector<Probe*> offered;
    auto* bottom = new Probe(*bed.gui, offered, true);
    auto* hidden = new Probe(*bed.gui, offered, true);
    auto* passive = new Probe(*bed.gui, offered, true);
    auto* top = new Probe(*bed.gui, offered, false);
    for (Probe* each : {bottom, hidden, passive, top}) {
        box.addChild(each);
    }
    hidden->setVisible(false, false);
    passive->setInteractive(false);
    EXPECT_TRUE(box.handle());
    // The top probe is asked first and refuses, the passive and the hidden ones are passed over,
    // and the bottom one takes the event.
    EXPECT_EQ(offered, (std::vector<Probe*>{top, bottom}));
    offered.clear();
    // Forced handling brings the invisible probe back into the round. It lies above the bottom one
    // and takes the event, so the bottom one is not asked any more.
    hidden->setForceHandle(true);
    EXPECT_TRUE(box.handle());
    EXPECT_EQ(offered, (std::vector<Probe*>{top, hidden}));
    // Nothing takes it: a modal container takes it anyway.
    offered.clear();
    // The top probe refuses already and the passive one is not asked, so these two were the last
    // that could take the event.
    bottom->takes = hidden->takes = false;
    EXPECT_FALSE(box.handle());
    box.setModal(true);
    EXPECT_TRUE(box.handle());
}

TEST_F(ContainerTest, ClipBoxesByMode) {
    struct Case {
        unsigned int mode;
        Vector position;
        Box expected;
    };
    // Stands for the clip box of the enclosing containers, from (50, 50) to (200, 150).
    const Box current(Vector(50.0f, 50.0f), Vector(200.0f, 150.0f));
    // The containers are 100 by 100. At (120, 100) one reaches to (220, 200), and BOX cuts that to
    // (200, 150); at the origin it keeps (50, 50) to (100, 100). NONE hands the current box on,
    // while SCREEN ignores it in favour of the whole 1280 by 720.
    const std::vector<Case> cases = {
        {Container::ClipMode::NONE, Vector(0.0f, 0.0f), current},
        {Container::ClipMode::BOX, Vector(120.0f, 100.0f), Box(Vector(120.0f, 100.0f), Vector(200.0f, 150.0f))},
        {Container::ClipMode::BOX, Vector(0.0f, 0.0f), Box(Vector(50.0f, 50.0f), Vector(100.0f, 100.0f))},
        // Wholly outside the current box: empty.
        {Container::ClipMode::BOX, Vector(400.0f, 400.0f), Box(Vector(400.0f, 400.0f), Vector(400.0f, 400.0f))},
        {Container::ClipMode::SCREEN, Vector(0.0f, 0.0f), Box(Vector(0.0f, 0.0f), Vector(1280.0f, 720.0f))},
    };
    for (const Case& c : cases) {
        Container& box = *container(c.position);
        box.setClipMode(c.mode);
        // buildClipBox starts from this field, so it is set anew before every case.
        bed.gui->setClipBoxField(current);
        const Box got = box.buildClipBox();
        EXPECT_EQ(got.getMinCorner(), c.expected.getMinCorner()) << c.mode;
        EXPECT_EQ(got.getMaxCorner(), c.expected.getMaxCorner()) << c.mode;
    }
}

TEST_F(ContainerTest, ClippedAwayChildrenAreNeitherHoveredNorDrawnOutsideAndTheClipBoxIsRestored) {
    // The outer box ends at 420 while the inner container, starting at 400, would reach 450. A
    // strip of 20 by 20 is all that remains visible of it.
    Container& outer = *container(Vector(0.0f, 0.0f), Vector(420.0f, 420.0f));
    outer.setClipMode(Container::ClipMode::BOX);
    auto* box = new Container(*bed.gui, Vector(400.0f, 400.0f), Vector(50.0f, 50.0f));
    outer.addChild(box);
    box->setClipMode(Container::ClipMode::BOX);
    MessageLog log;
    auto* inside = new Component(*bed.gui, Vector(0.0f, 0.0f), Vector(50.0f, 50.0f));
    box->addChild(inside);
    inside->addReceiver(&log);
    // The point (430, 430) lies within the child but beyond the outer clip box, so it must not
    // count as hovering.
    bed.script.frame().move(430, 430);
    bed.frames(1);
    EXPECT_TRUE(log.entries.empty());
    bed.script.frame().move(410, 410);
    // Cleared after the first frame so that the calls examined below come from the second one
    // alone.
    bed.painter->calls.clear();
    bed.frames(1);
    EXPECT_EQ(log.types(), (std::vector<unsigned int>{MessageType::HOVERED}));
    // Drawing clips to the intersection and restores each enclosing box after.
    std::vector<std::vector<float>> drawn;
    // Viewports set ahead of clearBuffers do not belong to the drawing pass and are skipped.
    bool rendering = false;
    for (const guitesting::PaintCall& call : bed.painter->calls) {
        rendering = rendering || call.name == "clearBuffers";
        if (rendering && call.name == "setViewport") {
            drawn.push_back(call.numbers);
        }
    }
    // Viewports count y from the bottom: 720 - 420 = 300 for the outer box and for the visible
    // strip alike. The order is outer, inner, outer again, then the full window.
    EXPECT_EQ(drawn, (std::vector<std::vector<float>>{{0.0f, 300.0f, 420.0f, 420.0f},
                                                      {400.0f, 300.0f, 20.0f, 20.0f},
                                                      {0.0f, 300.0f, 420.0f, 420.0f},
                                                      {0.0f, 0.0f, 1280.0f, 720.0f}}));
}

TEST_F(ContainerTest, FitDimensionToChildrenCoversEveryChild) {
    Container& box = *container();
    auto* first = new Component(*bed.gui, Vector(10.0f, 10.0f), Vector(20.0f, 5.0f));
    auto* second = new Component(*bed.gui, Vector(0.0f, 40.0f), Vector(5.0f, 5.0f));
    box.addChild(first);
    box.addChild(second);
    box.fitDimensionToChildren();
    // The farthest edges count, taken from the container's origin: 10 + 20 = 30 from the first
    // child and 40 + 5 = 45 from the second.
    EXPECT_EQ(box.getDimension(), Vector(30.0f, 45.0f));
    Container& empty = *container();
    // Without children the container shrinks from 100 by 100 to nothing instead of keeping its
    // size.
    empty.fitDimensionToChildren();
    EXPECT_EQ(empty.getDimension(), Vector(0.0f, 0.0f));
}

TEST_F(ContainerTest, SortingByPriorityIsStable) {
    Container& box = *container();
    Component* a = child(box);
    Component* b = child(box);
    Component* c = child(box);
    a->setPriority(2.0);
    b->setPriority(1.0);
    c->setPriority(2.0);
    // Low priorities go to the bottom. Here a and c tie at 2 and must keep the order in which they
    // were added.
    box.sortChildrenByPriority();
    EXPECT_EQ(order(box), (std::vector<Component*>{b, a, c}));
    // Clearing detaches the children without deleting them, which is why the test deletes them
    // itself.
    box.clearChildren();
    EXPECT_EQ(box.getChildrenCount(), 0u);
    EXPECT_EQ(a->getParent(), nullptr);
    delete a;
    delete b;
    delete c;
}

TEST_F(ContainerTest, ContentContainerKeepsItsContentInsideTheMargin) {
    auto* content = new ContentContainer(*bed.gui, Vector(0.0f, 0.0f), Vector(100.0f, 50.0f),
                                         Box(Vector(4.0f, 4.0f), Vector(6.0f, 8.0f)), nullptr);
    bed.gui->addChild(content);
    EXPECT_EQ(content->getContent().getPosition(), Vector(4.0f, 4.0f));
    // The margin's first corner is left and top, its second right and bottom: 100 - 4 - 6 = 90 and
    // 50 - 4 - 8 = 38.
    EXPECT_EQ(content->getContent().getDimension(), Vector(90.0f, 38.0f));
    // The same sum in reverse: the outer size follows from the content's size plus the margins.
    content->setContentDimension(Vector(90.0f, 38.0f));
    EXPECT_EQ(content->getDimension(), Vector(100.0f, 50.0f));
    // A single vector sets opposite sides alike, leaving 100 - 20 = 80 by 50 - 10 = 40.
    content->setContentMargin(Vector(10.0f, 5.0f));
    EXPECT_EQ(content->getContent().getPosition(), Vector(10.0f, 5.0f));
    EXPECT_EQ(content->getContent().getDimension(), Vector(80.0f, 40.0f));

    auto* item = new Component(*bed.gui, Vector(3.0f, 3.0f), Vector(30.0f, 10.0f));
    // The child goes into the inner content container, not into the outer one, so its position
    // starts at the margin: 10 + 3 and 5 + 3.
    content->addChild(item);
    EXPECT_EQ(item->getParent(), &content->getContent());
    EXPECT_EQ(item->getAbsolutePosition(), Vector(13.0f, 8.0f));
    content->fitDimensionToChildren();
    // The item ends at (33, 13) within the content; the margins add 20 and 10.
    EXPECT_EQ(content->getDimension(), Vector(53.0f, 23.0f));
    // Counts the outer container's own children. The item is not among them, so removing it must
    // leave this number as it is.
    const unsigned int own = content->getChildrenCount();
    content->removeChild(item);
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(content->getChildrenCount(), own);
    delete item;
}

TEST_F(ContainerTest, ClonesCopyTheLookButNotTheChildren) {
    Container& box = *container();
    box.setClipMode(Container::ClipMode::BOX);
    child(box);
    // The clone hangs in no tree, so the test has to own it.
    std::unique_ptr<Component> copy(box.clone());
    // The cast shows that clone, called through the base type, still yields the derived class.
    auto* copied = dynamic_cast<Container*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getChildrenCount(), 0u);
    EXPECT_EQ(copied->getClipMode(), Container::ClipMode::BOX);

    auto* content = new ContentContainer(*bed.gui, Vector(0.0f, 0.0f), Vector(100.0f, 50.0f),
                                         Box(Vector(4.0f, 4.0f), Vector(6.0f, 8.0f)), nullptr);
    bed.gui->addChild(content);
    content->setBackgroundSurface("pane");
    content->addChild(new Component(*bed.gui, Vector(0.0f, 0.0f), Vector(1.0f, 1.0f)));
    std::unique_ptr<Component> contentCopy(content->clone());
    auto* copiedContent = dynamic_cast<ContentContainer*>(contentCopy.get());
    ASSERT_NE(copiedContent, nullptr);
    ASSERT_NE(copiedContent->getBackgroundSurface(), nullptr);
    // The copy needs a surface of its own with the same texture; a shared one would have two
    // parents.
    EXPECT_NE(copiedContent->getBackgroundSurface(), content->getBackgroundSurface());
    EXPECT_EQ(copiedContent->getBackgroundSurface()->getTexture(), "GUI/Pane");
    EXPECT_NE(&copiedContent->getContent(), &content->getContent());
    EXPECT_EQ(copiedContent->getContent().getChildrenCount(), 0u);
    EXPECT_EQ(copiedContent->getContentMargin().getMinCorner(), content->getContentMargin().getMinCorner());
}

TEST_F(ContainerTest, TheBackgroundGoesBelowTheContentAtTheNextDelivery) {
    auto* content = new ContentContainer(*bed.gui, Vector(0.0f, 0.0f), Vector(100.0f, 50.0f),
                                         Box(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)), nullptr);
    bed.gui->addChild(content);
    content->setBackgroundSurface("pane");
    // For now the new surface is the topmost child; its move to the bottom waits for the queue.
    // The margin, by contrast, changes at once.
    EXPECT_EQ(content->getChildren().back(), content->getBackgroundSurface());
    EXPECT_EQ(content->getContentMargin().getMinCorner(), Vector(8.0f, 8.0f, 0.0f, 1.0f));
    bed.gui->sendQueuedMessages();
    EXPECT_EQ(content->getChildren().front(), content->getBackgroundSurface());
    // A second name replaces the earlier surface and its margin, 8 giving way to 6.
    content->setBackgroundSurface("field");
    EXPECT_EQ(content->getBackgroundSurface()->getTexture(), "GUI/Field");
    EXPECT_EQ(content->getContentMargin().getMinCorner(), Vector(6.0f, 6.0f, 0.0f, 1.0f));
    EXPECT_THROW(content->setBackgroundSurface("nothing"), orvek::core::Exception);
}

TEST_F(ContainerTest, ScreensFollowTheRootsSizeAndRealignOnlyOnAChange) {
    // Declaring align() here would hide other overloads of that name in the base, so the using
    // line keeps them reachable.
    class CountingScreen : public orvek::gui::Screen {
    public:
        using Screen::Screen;
        using Screen::align;
        // Counts in place of aligning; the base version is not called.
        void align() override { ++aligned; }
        int aligned = 0;
    };
    auto* screen = new CountingScreen(*bed.gui);
    bed.gui->addChild(screen);
    EXPECT_EQ(screen->getDimension(), Vector(1280.0f, 720.0f));
    MessageLog log;
    screen->addReceiver(&log);
    // Setting the size it already has still sends the message but must not realign the screen.
    screen->setDimension(Vector(1280.0f, 720.0f));
    EXPECT_EQ(screen->aligned, 0);
    EXPECT_EQ(log.types(), (std::vector<unsigned int>{MessageType::DIMENSION_CHANGED}));
    bed.gui->setDimension(Vector(800.0f, 600.0f));
    EXPECT_EQ(screen->getDimension(), Vector(800.0f, 600.0f));
    EXPECT_EQ(screen->aligned, 1);
    // A log acts as a foreign sender here. The screen hears the same message type, but it does not
    // come from the root, so nothing is realigned.
    MessageLog stranger;
    stranger.addReceiver(screen);
    stranger.sendMessage(MessageType::DIMENSION_CHANGED, nullptr);
    EXPECT_EQ(screen->aligned, 1);
    EXPECT_FALSE(screen->isForwardBringToFront());
    bed.gui->sendQueuedMessages();
    EXPECT_TRUE(bed.gui->isUpdater(screen));
}

TEST_F(ContainerTest, ADelegateRunsItsComponentOnlyWhileItIsUpdated) {
    class Wrapped : public orvek::core::Component {
    public:
        bool handle() override {
            ++handled;
            return true;
        }
        void render() override { ++rendered; }
        void update(unsigned int elapsed) override { updates.push_back(elapsed); }
        int handled = 0;
        int rendered = 0;
        std::vector<unsigned int> updates;
    };
    // The delegate works on this very object, as the counters show, so it has to live through the
    // frames that run.
    Wrapped wrapped;
    auto* delegate = bed.gui->addChild(bed.gui->getFactory().createDelegate(wrapped));
    MessageLog log;
    delegate->addReceiver(&log);
    // Gives the frame an event, without which handle would have nothing to be called for.
    bed.script.frame().move(3, 3);
    bed.frames(1);
    EXPECT_TRUE(wrapped.updates.empty());
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(wrapped.rendered, 1);
    EXPECT_EQ(wrapped.handled, 1);
    // Updating is what this switches on. Drawing and input reached the component before, but
    // neither update nor ACTIVATED did.
    delegate->setProgressive(true);
    bed.gui->sendQueuedMessages();
    bed.frames(2, 20);
    EXPECT_EQ(wrapped.updates, (std::vector<unsigned int>{20, 20}));
    EXPECT_EQ(log.types(), (std::vector<unsigned int>{MessageType::ACTIVATED, MessageType::ACTIVATED}));
}

TEST_F(ContainerTest, ADelegateInAClippedContainerRestoresTheClipBoxAfterItsComponent) {
    // Draws as a scene does: its own full-window viewport and projection.
    class SceneLike : public orvek::core::Component {
    public:
        explicit SceneLike(guitesting::RecordingPainter& painter) : painter(painter) {}
        void render() override {
            // A marker among the painter's calls, by which the test finds the place where the
            // component drew.
            painter.calls.push_back({"scene", {}, "", {}});
            painter.setViewport(Vector(0.0f, 0.0f), Vector(1280.0f, 720.0f));
            painter.setOrthographicProjection(0.0f, 1280.0f, 720.0f, 0.0f, -1.0f, 1.0f);
        }

    private:
        guitesting::RecordingPainter& painter;
    };
    SceneLike scene(*bed.painter);
    Container* frame = container(Vector(100.0f, 50.0f), Vector(200.0f, 150.0f));
    frame->setClipMode(Container::ClipMode::BOX);
    frame->addChild(bed.gui->getFactory().createDelegate(scene));
    frame->addChild(bed.gui->getFactory().createSurface(Vector(10.0f, 10.0f), Vector(20.0f, 20.0f), "pane.background"));
    bed.gui->sendQueuedMessages();
    // Cleared after the delivery and right before render, so the list holds this one pass.
    bed.painter->calls.clear();
    bed.gui->render();
    const std::vector<std::string> names = bed.painter->names();
    const auto scenePlace = std::find(names.begin(), names.end(), "scene");
    ASSERT_NE(scenePlace, names.end());
    // Skips the marker and the two calls the component makes itself; the next call must be the
    // restoring one.
    const std::size_t at = static_cast<std::size_t>(scenePlace - names.begin()) + 3;
    // Both entries are indexed below, so the later one has to exist.
    ASSERT_LT(at + 1, bed.painter->calls.size());
    EXPECT_EQ(bed.painter->calls[at].name, "setViewport");
    // The frame reaches from y 50 to 200, and counted from the bottom it starts at 720 - 200 =
    // 520.
    EXPECT_EQ(bed.painter->calls[at].numbers, (std::vector<float>{100.0f, 520.0f, 200.0f, 150.0f}));
    EXPECT_EQ(bed.painter->calls[at + 1].name, "setOrthographicProjection");
    // The projection keeps window coordinates: left 100, right 300, bottom 200, top 50.
    EXPECT_EQ(bed.painter->calls[at + 1].numbers, (std::vector<float>{100.0f, 300.0f, 200.0f, 50.0f, -1.0f, 1.0f}));
    // The surface after the delegate is drawn inside that clip box.
    EXPECT_NE(std::find(names.begin() + static_cast<std::ptrdiff_t>(at), names.end(), "drawQuads"), names.end());
}

} // namespace
