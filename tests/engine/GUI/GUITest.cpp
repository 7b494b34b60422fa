/*
 * Drives the GUI root through whole frames and checks the order in which it handles input, queued
 * messages, updates, deletions and drawing. A test scripts the input per frame on a Testbed, runs
 * a number of frames with a chosen clock step, and then reads a message log, a journal of
 * component calls or the painter's record. Many changes to components are only requests in the
 * root's queue, so tests either run a frame or call sendQueuedMessages() before they look.
 * Expected child counts include the hint object, which the root holds as a child from init().
 */
#include "engine/GUI/GUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/Box.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Component.h"
#include "engine/GUI/Container.h"
#include "engine/GUI/ContextMenu.h"
#include "engine/GUI/Hint.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Screen.h"
#include "engine/Core/Exception.h"
#include "engine/Input/Key.h"
#include "engine/Video/Display.h"
#include "engine/Video/String.h"
#include "tests/engine/GUI/GUITesting.h"

namespace {

using orvek::core::Box;
using orvek::core::Vector;
using orvek::gui::Component;
using orvek::gui::Container;
using orvek::gui::MessageType;
using guitesting::MessageLog;
using guitesting::Testbed;

using orvek::input::Key;

// A component that notes every update it gets and can act during one.
class Updater : public Component {
public:
    // The journal is held by reference and written to even by the destructor, so it must live
    // longer than the component.
    Updater(orvek::gui::GUI& gui, std::vector<std::string>& journal, const std::string& name)
        : Component(gui, Vector(0.0f, 0.0f), Vector(10.0f, 10.0f)), journal(journal), name(name) {}
    ~Updater() override { journal.push_back(name + " deleted"); }
    void update(unsigned int elapsed) override {
        journal.push_back(name + " update");
        // Noted before the hook runs, so a hook that sees a size of 1 knows it is in the first
        // update.
        elapsedTimes.push_back(elapsed);
        if (onUpdate) {
            onUpdate();
        }
    }
    // Neither this nor update() calls the base class, so the journal shows just the calls the root
    // makes and nothing is drawn.
    void render() override { journal.push_back(name + " render"); }

    std::vector<std::string>& journal;
    std::string name;
    std::vector<unsigned int> elapsedTimes;
    std::function<void()> onUpdate;
};

// Tests filter the log with this list, so that other messages a component sends cannot disturb the
// expected sequences.
const std::vector<unsigned int> POINTER_MESSAGES = {
    MessageType::HOVERED,        MessageType::UNHOVERED,     MessageType::PRESSED,       MessageType::RELEASED,
    MessageType::DOUBLE_PRESSED, MessageType::RIGHT_PRESSED, MessageType::RIGHT_RELEASED};

// The component covers x from 100 to 150 and y from 100 to 120. The tests use (120, 110) as a
// point inside it and (600, 600) as one outside.
Component* addButtonLike(Testbed& bed, MessageLog& log) {
    Component* component = new Component(*bed.gui, Vector(100.0f, 100.0f), Vector(50.0f, 20.0f));
    bed.gui->addChild(component);
    component->addReceiver(&log);
    return component;
}

TEST(GUI, HoverAndClickSendHoveredPressedReleased) {
    Testbed bed;
    MessageLog log;
    Component* component = addButtonLike(bed, log);
    bed.script.frame().move(120, 110).frame().click();
    bed.frames(2);
    EXPECT_EQ(log.typesAmong(POINTER_MESSAGES),
              (std::vector<unsigned int>{MessageType::HOVERED, MessageType::PRESSED, MessageType::RELEASED}));
    EXPECT_EQ(bed.gui->getFocus(), component);
}

TEST(GUI, DoubleClickSendsDoublePressedBetweenSecondPressAndRelease) {
    Testbed bed;
    MessageLog log;
    addButtonLike(bed, log);
    bed.script.frame().move(120, 110).frame().click().frame().click();
    // The clock moves on by 100 per frame, so the second click comes 100 after the first and
    // counts as a double click.
    bed.frames(3, 100);
    EXPECT_EQ(log.typesAmong(POINTER_MESSAGES),
              (std::vector<unsigned int>{MessageType::HOVERED, MessageType::PRESSED, MessageType::RELEASED,
                                         MessageType::PRESSED, MessageType::DOUBLE_PRESSED, MessageType::RELEASED}));
}

TEST(GUI, MovingOffAComponentUnhoversItButAKeyPressDoesNot) {
    Testbed bed;
    MessageLog log;
    Component* component = addButtonLike(bed, log);
    bed.script.frame().move(120, 110).frame().keyPress(65).keyRelease(65);
    bed.frames(2);
    EXPECT_EQ(bed.gui->getFocus(), component);
    // The first move stays inside the component and must not send a second HOVERED; the next one
    // leaves it. They are run one frame at a time to tell the two apart.
    bed.script.frame().move(121, 111).frame().move(600, 600);
    bed.frames(1);
    EXPECT_EQ(log.typesAmong(POINTER_MESSAGES), (std::vector<unsigned int>{MessageType::HOVERED}));
    bed.frames(1);
    EXPECT_EQ(bed.gui->getFocus(), nullptr);
    EXPECT_EQ(log.typesAmong(POINTER_MESSAGES),
              (std::vector<unsigned int>{MessageType::HOVERED, MessageType::UNHOVERED}));
}

TEST(GUI, RequestsWaitForTheDeliveryPoints) {
    Testbed bed;
    Component* a = new Component(*bed.gui, Vector(0.0f, 0.0f), Vector(5.0f, 5.0f));
    Component* b = new Component(*bed.gui, Vector(0.0f, 0.0f), Vector(5.0f, 5.0f));
    bed.gui->addChild(a);
    bed.gui->addChild(b);
    // A later place in the child list means further in front. The component starts behind b
    // because it was added first.
    const auto position = [&bed](Component* child) {
        const auto& children = bed.gui->getChildren();
        return std::distance(children.begin(), std::find(children.begin(), children.end(), child));
    };
    a->bringToFront();
    a->setBlendFactor(0.5);
    EXPECT_LT(position(a), position(b));
    // Setting a blend factor needs updates over time, but the component joins the updaters only
    // when its request is delivered.
    EXPECT_FALSE(bed.gui->isUpdater(a));
    bed.gui->sendQueuedMessages();
    EXPECT_GT(position(a), position(b));
    EXPECT_TRUE(bed.gui->isUpdater(a));
    EXPECT_TRUE(bed.gui->getQueuedMessages().empty());
}

TEST(GUI, RequestsQueuedDuringDeliveryAreDeliveredInTheSamePassAfterTheOthers) {
    Testbed bed;
    MessageLog first;
    MessageLog second;
    MessageLog late;
    // Runs while 40 is being delivered, when 41 and 43 already wait, so 42 goes in behind them and
    // still has to arrive before sendQueuedMessages() returns.
    first.onReceive = [&](const orvek::core::Message&) {
        bed.gui->queueMessage(orvek::core::Message(42, nullptr, nullptr, &late));
    };
    bed.gui->queueMessage(orvek::core::Message(40, nullptr, nullptr, &first));
    bed.gui->queueMessage(orvek::core::Message(41, nullptr, nullptr, &second));
    // A message without a receiver is taken off the queue like the others and does not stop the
    // pass.
    bed.gui->queueMessage(orvek::core::Message(43, nullptr, nullptr, nullptr));
    std::vector<unsigned int> order;
    const auto note = [&order](const orvek::core::Message& message) { order.push_back(message.getType()); };
    second.onReceive = note;
    late.onReceive = note;
    bed.gui->sendQueuedMessages();
    EXPECT_EQ(order, (std::vector<unsigned int>{41, 42}));
    EXPECT_EQ(first.types(), (std::vector<unsigned int>{40}));
    EXPECT_TRUE(bed.gui->getQueuedMessages().empty());
}

TEST(GUI, AReceiverDestroyedDuringDeliveryLosesItsLaterMessages) {
    std::vector<std::string> journal; // outlives the components
    Testbed bed;
    MessageLog killer;
    auto* victim = new Updater(*bed.gui, journal, "victim");
    bed.gui->addChild(victim);
    killer.onReceive = [&](const orvek::core::Message&) { delete victim; };
    // This message is queued first, so the victim is gone by the time its own two requests come
    // up. Without their removal the root would work on a deleted component.
    bed.gui->queueMessage(orvek::core::Message(40, nullptr, nullptr, &killer));
    victim->bringToFront();
    victim->setBlendFactor(0.5);
    bed.gui->sendQueuedMessages();
    // The pointer dangles here and serves only as a value to compare.
    EXPECT_FALSE(bed.gui->isUpdater(victim));
    EXPECT_EQ(bed.gui->getChildrenCount(), 1u); // the hint object
}

TEST(GUI, DeletionHappensAfterTheUpdatePassAndBeforeRendering) {
    std::vector<std::string> journal; // outlives the components
    Testbed bed;
    auto* doomed = new Updater(*bed.gui, journal, "doomed");
    auto* trigger = new Updater(*bed.gui, journal, "trigger");
    bed.gui->addChild(doomed);
    bed.gui->addChild(trigger);
    // This makes trigger an updater once the queue is sent. The component doomed never becomes
    // one, so no update of it appears in the journal.
    trigger->setProgressive(true);
    bed.gui->sendQueuedMessages();
    trigger->onUpdate = [&] {
        // The guard keeps the second frame from touching the component deleted in the first.
        if (trigger->elapsedTimes.size() == 1) {
            doomed->registerForDeletion();
            // A request queued after the registration must not bring the component back or reach
            // it once it is deleted.
            doomed->bringToFront();
        }
    };
    bed.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"trigger update", "doomed deleted", "trigger render"}));
    bed.frames(1);
    EXPECT_EQ(journal.back(), "trigger render");
    EXPECT_EQ(bed.gui->getChildrenCount(), 2u);
}

TEST(GUI, AComponentRegisteredTwiceOrWithItsContainerIsDeletedOnce) {
    std::vector<std::string> journal; // outlives the components
    Testbed bed;
    auto* box = new Container(*bed.gui, Vector(0.0f, 0.0f), Vector(10.0f, 10.0f));
    auto* inner = new Updater(*bed.gui, journal, "inner");
    auto* outer = new Updater(*bed.gui, journal, "outer");
    box->addChild(inner);
    bed.gui->addChild(box);
    bed.gui->addChild(outer);
    auto* later = new Updater(*bed.gui, journal, "later");
    box->addChild(later);

    outer->registerForDeletion();
    outer->registerForDeletion();
    // The inner component is registered before its container and the other child after it, so both
    // orders are covered: the container's own deletion must not lead to a second one for either
    // child.
    inner->registerForDeletion();
    box->registerForDeletion();
    later->registerForDeletion();
    bed.frames(1);
    // The test fixes how often each component is deleted, not in which order, so the lines are
    // sorted before the comparison.
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (std::vector<std::string>{"inner deleted", "later deleted", "outer deleted"}));
    EXPECT_EQ(bed.gui->getChildrenCount(), 1u);
    EXPECT_TRUE(bed.gui->getDeletionList().empty());
}

// What waits for deletion when the root goes is deleted with it, whether it
// still hangs in the tree or was taken out of it.
TEST(GUI, TheRootDeletesWhatWaitsForDeletion) {
    std::vector<std::string> journal; // outlives the components
    {
        Testbed bed;
        // Never added to a parent, so the deletion list is the one place from which the root can
        // reach it.
        auto* loose = new Updater(*bed.gui, journal, "loose");
        auto* child = new Updater(*bed.gui, journal, "child");
        bed.gui->addChild(child);
        loose->registerForDeletion();
        child->registerForDeletion();
    }
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (std::vector<std::string>{"child deleted", "loose deleted"}));
}

TEST(GUI, AComponentRegisteredDuringRenderingIsDeletedNextFrame) {
    std::vector<std::string> journal; // outlives the components
    Testbed bed;
    auto* component = new Updater(*bed.gui, journal, "late");
    bed.gui->addChild(component);
    bed.painter->onSwap = [&] {
        // Swapping ends the frame's drawing, so the component has been rendered once by now. In
        // the next frame the list is empty again, but the journal then has two lines, which keeps
        // this from touching the deleted component.
        if (bed.gui->getDeletionList().empty() && journal.size() == 1) {
            component->registerForDeletion();
        }
    };
    bed.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"late render"}));
    bed.frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"late render", "late deleted"}));
}

TEST(GUI, UpdatersAreUpdatedOncePerFrameAndNeverAfterRemoval) {
    std::vector<std::string> journal; // outlives the components
    Testbed bed;
    auto* a = new Updater(*bed.gui, journal, "a");
    auto* b = new Updater(*bed.gui, journal, "b");
    bed.gui->addChild(a);
    bed.gui->addChild(b);
    bed.gui->insertUpdater(a);
    // The second insertion changes nothing, and neither does removing a component that was never
    // an updater, so two updaters remain.
    bed.gui->insertUpdater(a);
    bed.gui->insertUpdater(b);
    Updater stranger(*bed.gui, journal, "stranger");
    bed.gui->removeUpdater(&stranger);
    EXPECT_EQ(bed.gui->getUpdaters().size(), 2u);
    // Whichever of the two updates first deletes the other at once.
    a->onUpdate = [&] {
        if (b != nullptr) {
            delete b;
            b = nullptr;
        }
    };
    b->onUpdate = [&] {
        if (a != nullptr) {
            delete a;
            a = nullptr;
        }
    };
    // The updater that runs first deletes the other, which must then be skipped within the same
    // pass. That leaves one update in the first frame and one from the survivor in the second, 2
    // in all.
    bed.frames(2);
    int updates = 0;
    for (const std::string& line : journal) {
        updates += line.find("update") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE((a == nullptr) != (b == nullptr));
    EXPECT_TRUE(bed.gui->isUpdater(a != nullptr ? a : b));
}

TEST(GUI, ElapsedTimeIsClampedAndCorrectAcrossTheTickCounterWrap) {
    struct Case {
        unsigned int last;
        unsigned int now;
        unsigned int maximum;
        unsigned int expected;
    };
    // A maximum of 0 means no limit, so 250 stays 250, while 17 cuts it down. The difference is
    // taken in unsigned arithmetic, which stays right across the wrap: 0x10 - 0xFFFFFFF0 gives
    // 0x20, or 32.
    const std::vector<Case> cases = {
        {1000, 1250, 17, 17},
        {1000, 1010, 17, 10},
        {1000, 1250, 0, 250},
        {0xFFFFFFF0u, 0x10u, 0, 0x20u},
        {0xFFFFFFFFu, 0u, 0, 1},
    };
    for (const Case& c : cases) {
        Testbed bed;
        bed.now = c.last;
        // Called between the two clock values, because this call starts the measurement at the
        // current time.
        bed.gui->setMaxElapsedTime(c.maximum, 0);
        bed.now = c.now;
        EXPECT_EQ(bed.gui->getElapsedTime(), c.expected) << c.last << " to " << c.now;
    }
}

TEST(GUI, TheUpdatePassGetsTheClampedStep) {
    std::vector<std::string> journal; // outlives the components
    Testbed bed;
    auto* component = new Updater(*bed.gui, journal, "u");
    bed.gui->addChild(component);
    component->setProgressive(true);
    bed.gui->sendQueuedMessages();
    bed.gui->setMaxElapsedTime(17, 0);
    bed.frames(1, 250);
    bed.frames(1, 5);
    EXPECT_EQ(component->elapsedTimes, (std::vector<unsigned int>{17, 5}));
}

TEST(GUI, AltF4EndsTheLoopAfterTheFrameOtherCombinationsDoNot) {
    struct Case {
        std::vector<int> keys;
        bool quits;
    };
    // Alt and F4 must be the only keys held; an added Shift is already another combination.
    const std::vector<Case> cases = {
        {{Key::LEFT_ALT, Key::F4}, true},
        {{Key::F4}, false},
        {{Key::LEFT_ALT, Key::LEFT_SHIFT, Key::F4}, false},
        {{Key::LEFT_ALT, Key::F1}, false},
    };
    for (const Case& c : cases) {
        Testbed bed;
        MessageLog log;
        bed.gui->addReceiver(&log);
        bed.script.frame();
        for (int key : c.keys) {
            bed.script.keyPress(key);
        }
        int frames = 0;
        bed.painter->onSwap = [&] {
            ++frames;
            // Ends the loop for the combinations that do not quit, which would otherwise run
            // forever. A quitting one ends after a single swap and never gets here.
            if (frames == 3) {
                bed.gui->setQuit(true);
            }
        };
        bed.gui->run();
        EXPECT_EQ(frames, c.quits ? 1 : 3) << c.keys.size();
        EXPECT_EQ(log.types(), (std::vector<unsigned int>{MessageType::ACTIVATED}));
        // The quitting frame is still drawn completely.
        EXPECT_EQ(bed.painter->names().back(), "swapBuffers");
    }
}

TEST(GUI, TheWindowsCloseRequestQuits) {
    Testbed bed;
    bed.script.frame().quit();
    bed.gui->run();
    EXPECT_TRUE(bed.gui->isQuit());
    EXPECT_EQ(bed.painter->only("swapBuffers").size(), 1u);
}

TEST(GUI, TheRecordingPainterKeepsTheLastTwoFramesHoweverManyRun) {
    // A test that runs frames until a condition holds may run many thousand;
    // a record of every frame's calls would grow without bound.
    Testbed bed;
    MessageLog log;
    addButtonLike(bed, log);
    bed.frames(3);
    const std::vector<std::string> twoFrames = bed.painter->names();
    ASSERT_EQ(bed.painter->only("pollEvents").size(), 2u);
    ASSERT_EQ(twoFrames.back(), "swapBuffers");
    // Equal records after 3 and after 503 frames show that the length does not depend on the
    // number of frames, which works because the scene stays the same.
    bed.frames(500);
    EXPECT_EQ(bed.painter->names(), twoFrames);
    // A record cleared within a frame keeps what came after the clear.
    bed.painter->calls.clear();
    bed.gui->render();
    const std::vector<std::string> rendered = bed.painter->names();
    ASSERT_FALSE(rendered.empty());
    bed.frames(1);
    const std::vector<std::string> after = bed.painter->names();
    // Must hold before the next check, which takes as many calls from the start of this record as
    // the lone render() made.
    ASSERT_GT(after.size(), rendered.size());
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(rendered.size())),
              rendered);
    EXPECT_EQ(bed.painter->only("pollEvents").size(), 1u);
}

TEST(GUI, RunWithQuitSetReturnsWithoutAFrame) {
    Testbed bed;
    bed.gui->setQuit(true);
    // The flag is tested before a frame begins. When it is set during a frame, as by Alt+F4, that
    // frame is still finished.
    bed.gui->run();
    EXPECT_TRUE(bed.painter->calls.empty());
}

TEST(GUI, AltF1TogglesTheFrameRateDisplayAndIsNotOfferedToTheTree) {
    Testbed bed;
    MessageLog log;
    addButtonLike(bed, log);
    bed.script.frame().move(120, 110).frame().keyPress(Key::LEFT_ALT).keyPress(Key::F1);
    bed.frames(2);
    EXPECT_TRUE(bed.gui->isDisplayFPS());
    // Left Alt is never released in the script, so it still counts as held and F1 alone switches
    // the display off again.
    bed.script.frame().keyRelease(Key::F1).keyPress(Key::F1);
    bed.frames(1);
    EXPECT_FALSE(bed.gui->isDisplayFPS());
}

TEST(GUI, TheFrameRateLabelIsColouredByTheFramesOfTheLastSecond) {
    struct Case {
        unsigned int frames;
        std::string colour;
    };
    for (const Case& c : std::vector<Case>{{30, "Green"}, {29, "Yellow"}, {15, "Yellow"}, {14, "Red"}}) {
        Testbed bed;
        bed.gui->setDisplayFPS(true);
        // Makes one call fewer than the frames to count, each adding 1 to the time. The call with
        // 1000 below is the last frame and completes the second, so the caption stays empty until
        // then. From 30 frames on the count is green, from 15 to 29 yellow and below that red.
        for (unsigned int i = 1; i < c.frames; ++i) {
            bed.gui->updateInfoLabel(1);
        }
        EXPECT_TRUE(bed.gui->getFPSLabel()->getCaption().empty());
        bed.gui->updateInfoLabel(1000);
        const std::string shown = bed.gui->getFPSLabel()->getCaption().toString();
        EXPECT_NE(shown.find("FPS: "), std::string::npos) << shown;
        EXPECT_NE(shown.find(std::to_string(c.frames)), std::string::npos) << shown;
        // The count is the string in the colour of its style tag.
        const auto& items = bed.gui->getFPSLabel()->getCaption().getLines().front();
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(items[1].toString(), std::to_string(c.frames));
        // The expected colour comes from parsing the same style tag, so the test need not know the
        // colour's value. The last item of the line is the x that carries the style.
        orvek::video::Text reference("<style color='" + c.colour + "'/>x");
        reference.parse(*bed.video);
        const auto* expected = dynamic_cast<const orvek::video::String*>(&reference.getLines().front().back());
        const auto* shownCount = dynamic_cast<const orvek::video::String*>(&items[1]);
        ASSERT_NE(expected, nullptr);
        ASSERT_NE(shownCount, nullptr);
        EXPECT_EQ(shownCount->getStyle().getColor(), expected->getStyle().getColor()) << c.colour;
    }
}

TEST(GUI, TheClipBoxBecomesTheViewportCountedFromTheBottom) {
    Testbed bed;
    // The viewport's y depends on this height: the box ends at 150 from the top, so it starts 720
    // - 150 = 570 from the bottom.
    ASSERT_EQ(bed.video->getDisplay()->getResolution().getY(), 720.0f);
    bed.gui->setClipBox(Box(Vector(100.0f, 50.0f), Vector(300.0f, 150.0f)));
    const auto viewports = bed.painter->only("setViewport");
    ASSERT_EQ(viewports.size(), 1u);
    EXPECT_EQ(viewports[0].numbers, (std::vector<float>{100.0f, 570.0f, 200.0f, 100.0f}));
    const auto projections = bed.painter->only("setOrthographicProjection");
    ASSERT_EQ(projections.size(), 1u);
    // The order is left, right, bottom, top, near and far. The larger y is the bottom, so y grows
    // downwards and a component keeps its window coordinates inside the clip box.
    EXPECT_EQ(projections[0].numbers, (std::vector<float>{100.0f, 300.0f, 150.0f, 50.0f, -1.0f, 1.0f}));
}

TEST(GUI, BringToFrontStopsAtAContainerThatDoesNotForwardIt) {
    Testbed bed;
    auto* screen = new orvek::gui::Screen(*bed.gui);
    auto* other = new Container(*bed.gui, Vector(0.0f, 0.0f), Vector(5.0f, 5.0f));
    bed.gui->addChild(screen);
    bed.gui->addChild(other);
    auto* group = new Container(*bed.gui, Vector(0.0f, 0.0f), Vector(5.0f, 5.0f));
    auto* sibling = new Container(*bed.gui, Vector(0.0f, 0.0f), Vector(5.0f, 5.0f));
    screen->addChild(group);
    screen->addChild(sibling);
    auto* widget = new Component(*bed.gui, Vector(0.0f, 0.0f), Vector(5.0f, 5.0f));
    auto* neighbour = new Component(*bed.gui, Vector(0.0f, 0.0f), Vector(5.0f, 5.0f));
    group->addChild(widget);
    group->addChild(neighbour);
    // The request climbs from the widget: it comes last in its group, and the group, a plain
    // Container, passes it on and comes last in the screen. The Screen does not pass it further.
    widget->bringToFront();
    bed.frames(1);
    EXPECT_EQ(group->getChildren().back(), widget);
    EXPECT_EQ(screen->getChildren().back(), group);
    // The screen stays below the root's other child.
    const auto& top = bed.gui->getChildren();
    EXPECT_LT(std::distance(top.begin(), std::find(top.begin(), top.end(), screen)),
              std::distance(top.begin(), std::find(top.begin(), top.end(), other)));
}

TEST(GUI, TheFrameRateCapFollowsVerticalSynchronisation) {
    Testbed bed;
    orvek::video::Display& display = *bed.video->getDisplay();
    display.setVerticalSynchronization(false);
    // Called again after each change of the display setting, since this is the call that takes it
    // over. Without synchronisation the cap is 0.
    bed.gui->setMaxTickrate();
    EXPECT_EQ(bed.gui->getTickrateManager().getMaxTickrate(), 0u);
    display.setVerticalSynchronization(true);
    bed.gui->setMaxTickrate();
    EXPECT_EQ(bed.gui->getTickrateManager().getMaxTickrate(),
              static_cast<unsigned int>(static_cast<double>(display.getRefreshRate()) * 1.1));
}

TEST(GUI, InitNeedsTheDefaultStringStyleAndMakesTheRootsParts) {
    // With false the Testbed leaves init() to the test, so the style can be taken away beforehand.
    Testbed bed(false);
    bed.video->getStringStyleManager()->remove("Default", true);
    EXPECT_THROW(bed.gui->init(), orvek::core::Exception);

    Testbed ready;
    ASSERT_NE(ready.gui->getHintObject(), nullptr);
    EXPECT_EQ(ready.gui->getHintObject()->getParent(), ready.gui.get());
    ASSERT_NE(ready.gui->getContextMenu(), nullptr);
    // Unlike the hint object, the context menu starts outside the tree and hidden.
    EXPECT_EQ(ready.gui->getContextMenu()->getParent(), nullptr);
    EXPECT_FALSE(ready.gui->getContextMenu()->isVisible());
    ASSERT_NE(ready.gui->getFPSLabel(), nullptr);
    EXPECT_EQ(ready.gui->getFPSLabel()->getPosition(), Vector(5.0f, 150.0f));
}

TEST(GUI, AComponentsDestructorDropsItsQueuedRequestsAndFocus) {
    Testbed bed;
    MessageLog log;
    Component* component = addButtonLike(bed, log);
    bed.script.frame().move(120, 110);
    bed.frames(1);
    ASSERT_EQ(bed.gui->getFocus(), component);
    component->bringToFront();
    component->setProgressive(true);
    // One request comes from bringToFront() and one from setProgressive(). Both would point to a
    // deleted component if its destructor left them in the queue.
    EXPECT_EQ(bed.gui->getQueuedMessages().size(), 2u);
    delete component;
    EXPECT_TRUE(bed.gui->getQueuedMessages().empty());
    EXPECT_EQ(bed.gui->getFocus(), nullptr);
    bed.frames(1);
    EXPECT_FALSE(bed.gui->isUpdater(component));
}

TEST(GUI, TheFocussedComponentsHintShowsAfterTheDelayAndFollowsTheCursorInsideTheWindow) {
    Testbed bed;
    MessageLog log;
    Component* component = addButtonLike(bed, log);
    auto* content = new Component(*bed.gui, Vector(0.0f, 0.0f), Vector(60.0f, 20.0f));
    component->setHint(std::unique_ptr<Component>(content));
    orvek::gui::Hint& hint = *bed.gui->getHintObject();
    bed.script.frame().move(120, 110);
    bed.frames(1, 100);
    // The content is handed over as soon as the component has the focus, but the hint becomes
    // visible only in the third frame of 100.
    EXPECT_EQ(hint.getHint(), content);
    EXPECT_FALSE(hint.isVisible());
    bed.frames(1, 100);
    EXPECT_FALSE(hint.isVisible());
    bed.frames(1, 100);
    EXPECT_TRUE(hint.isVisible());
    // The cursor at (120, 110) plus a displacement of 14 both ways.
    EXPECT_EQ(hint.getAbsolutePosition(), Vector(134.0f, 124.0f));
    bed.frames(2, 100);
    EXPECT_EQ(hint.getBlendFactor(), 1.0);
    // Near the right edge the hint is pushed back inside the window.
    component->setPosition(Vector(1250.0f, 100.0f));
    bed.script.frame().move(1270, 110);
    bed.frames(1, 10);
    // Unmoved, the hint would start at 1270 + 14 = 1284, already beyond the width of 1280. Only x
    // is corrected; y remains 110 + 14 = 124.
    EXPECT_LE(hint.getAbsolutePosition().getX() + hint.getDimension().getX(), 1280.0f);
    EXPECT_EQ(hint.getAbsolutePosition().getY(), 124.0f);
    // Off the component the hint fades out and lets go of the content.
    bed.script.frame().move(600, 600);
    bed.frames(1, 10);
    // Not visible here means that the fade has begun, not that it is over: the blend factor is
    // still above 0. The content is released only when it reaches 0, and the component keeps it
    // for the next time.
    EXPECT_FALSE(hint.isVisible());
    EXPECT_GT(hint.getBlendFactor(), 0.0);
    bed.frames(3, 100);
    EXPECT_EQ(hint.getBlendFactor(), 0.0);
    EXPECT_EQ(hint.getHint(), nullptr);
    EXPECT_EQ(content->getParent(), nullptr);
    EXPECT_EQ(component->getHint(), content);
}

TEST(GUI, TheDragComponentAndTheCursorFollowTheMouseWithTheirOffsets) {
    Testbed bed;
    std::vector<std::string> journal;
    auto* drag = new Updater(*bed.gui, journal, "drag");
    auto* cursor = new Updater(*bed.gui, journal, "cursor");
    bed.script.frame().move(100, 50);
    bed.frames(1);
    bed.gui->setDragComponent(drag, Vector(5.0f, -3.0f));
    bed.gui->setCursor(cursor, Vector(2.0f, 4.0f));
    // The offsets work in opposite directions from the mouse at (100, 50): the drag component's is
    // added, 50 - 3 = 47, and the cursor's is subtracted, 50 - 4 = 46.
    EXPECT_EQ(drag->getPosition(), Vector(105.0f, 47.0f));
    EXPECT_EQ(cursor->getPosition(), Vector(98.0f, 46.0f));
    journal.clear();
    bed.script.frame().move(200, 120);
    bed.frames(1);
    EXPECT_EQ(drag->getPosition(), Vector(205.0f, 117.0f)) << "the offset is added";
    EXPECT_EQ(cursor->getPosition(), Vector(98.0f, 46.0f)) << "a hidden cursor stays";
    // The drag component is updated and drawn every frame, the hidden cursor never.
    EXPECT_EQ(journal, (std::vector<std::string>{"drag update", "drag render"}));

    const Vector hintDisplacement = bed.gui->getHintObject()->getDisplacement();
    bed.gui->showCursor(true);
    EXPECT_TRUE(bed.gui->isShowCursor());
    EXPECT_EQ(bed.gui->getHintObject()->getDisplacement(), Vector(18.0f, 18.0f)) << "the hint clears the cursor";
    journal.clear();
    bed.script.frame().move(300, 200);
    bed.frames(1);
    EXPECT_EQ(cursor->getPosition(), Vector(298.0f, 196.0f)) << "the offset is taken off";
    // The cursor is drawn after the drag component, so it lies on top, and it is never updated.
    EXPECT_EQ(journal, (std::vector<std::string>{"drag update", "drag render", "cursor render"}));
    bed.gui->showCursor(false);
    EXPECT_EQ(bed.gui->getHintObject()->getDisplacement(), hintDisplacement);

    // Either may be deleted while the root holds it.
    delete drag;
    delete cursor;
    EXPECT_EQ(bed.gui->getDragComponent(), nullptr);
    // With the cursor switched on but its component deleted, the frame must run without reaching
    // for either of the old pointers.
    bed.gui->showCursor(true);
    bed.script.frame().move(310, 210);
    bed.frames(1);
}

TEST(GUI, HintsCanBeSwitchedOffAndBackOn) {
    Testbed bed;
    MessageLog log;
    Component* component = addButtonLike(bed, log);
    auto* content = new Component(*bed.gui, Vector(0.0f, 0.0f), Vector(60.0f, 20.0f));
    component->setHint(std::unique_ptr<Component>(content));
    orvek::gui::Hint& hint = *bed.gui->getHintObject();
    bed.script.frame().move(120, 110);
    bed.frames(1, 100);
    ASSERT_EQ(hint.getHint(), content);
    bed.gui->setDisplayHint(false);
    EXPECT_FALSE(bed.gui->isDisplayHint());
    // The hint fades out and lets go of the content.
    bed.frames(4, 100);
    EXPECT_FALSE(hint.isVisible());
    EXPECT_EQ(hint.getHint(), nullptr);
    bed.gui->setDisplayHint(true);
    EXPECT_TRUE(bed.gui->isDisplayHint());
    // No frame runs in between: the component still has the focus, so switching hints on hands its
    // content over at once.
    EXPECT_EQ(hint.getHint(), content) << "the focus's hint comes back";
}

} // namespace
