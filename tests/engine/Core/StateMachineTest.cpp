/*
 * Drives a state machine and a countdown timer with fixed elapsed times instead of a clock, so
 * each progress value is exact. Recorder overrides the three state hooks, notes each call with the
 * state or progress at that moment, and can run an action from the enter or exit hook to change
 * the machine in the middle of a step. Comparing the whole list of notes checks the order of the
 * hooks as well as their number.
 */
#include "engine/Core/StateMachine.h"
#include "engine/Core/Timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using orvek::core::StateMachine;
using orvek::core::Timer;

// Records every hook call with the state current at the time.
class Recorder : public StateMachine {
public:
    explicit Recorder(unsigned int state) : StateMachine(state) {}
    void onStateEnter() override {
        // Asking for the state inside the hook shows when the switch happens: the exit hook still
        // sees the old state and the enter hook already sees the new one.
        hooks.push_back("enter " + std::to_string(getState()));
        if (enterAction) {
            enterAction();
        }
    }
    void onStateExit() override {
        hooks.push_back("exit " + std::to_string(getState()));
        if (exitAction) {
            exitAction();
        }
    }
    void onStateUpdate(unsigned int elapsed) override {
        // The hook runs before the elapsed time is counted, so the first update of 400 is noted
        // "at 0".
        hooks.push_back("update " + std::to_string(elapsed) + " at " + std::to_string(getStateProgress()));
    }
    std::vector<std::string> hooks;
    std::function<void()> enterAction;
    std::function<void()> exitAction;
};

TEST(StateMachine, StartsInItsStateWithoutHooks) {
    Recorder machine(3);
    EXPECT_EQ(machine.getState(), 3u);
    EXPECT_EQ(machine.getPreviousState(), 3u);
    EXPECT_TRUE(machine.hasState(3));
    EXPECT_TRUE(machine.hasPreviousState(3));
    EXPECT_FALSE(machine.hasState(4));
    EXPECT_EQ(machine.getStateDuration(), 0u);
    EXPECT_EQ(machine.getStateProgress(), 0u);
    EXPECT_TRUE(machine.hooks.empty());
}

TEST(StateMachine, TimedStateCompletesOnceWithHooksInOrder) {
    Recorder machine(1);
    // The duration is set from the enter hook because a state change clears it. Set before the
    // change, it would be lost.
    machine.enterAction = [&] { machine.setStateDuration(1000); };
    machine.setState(2, true, true, false);
    EXPECT_EQ(machine.getPreviousState(), 1u);
    EXPECT_EQ(machine.getStateDuration(), 1000u);

    // The third step would reach 1200 and is cut to the duration of 1000, where progress then
    // stays.
    const unsigned int expected[] = {400, 800, 1000, 1000, 1000};
    for (unsigned int progress : expected) {
        machine.update(400);
        EXPECT_EQ(machine.getStateProgress(), progress);
    }
    EXPECT_FLOAT_EQ(machine.getNormalizedStateProgress(), 1.0f);
    // The exit hook follows the update that reaches 1000 and does not come again, though later
    // updates still call the update hook.
    EXPECT_EQ(machine.hooks, (std::vector<std::string>{"exit 1", "enter 2", "update 400 at 0", "update 400 at 400",
                                                       "update 400 at 800", "exit 2", "update 400 at 1000",
                                                       "update 400 at 1000"}));
    // Completing a timed state calls the exit hook but chooses no successor.
    EXPECT_EQ(machine.getState(), 2u);
}

TEST(StateMachine, ExactRemainingTimeCompletes) {
    Recorder machine(0);
    machine.setStateDuration(1000);
    machine.update(600);
    EXPECT_FLOAT_EQ(machine.getNormalizedStateProgress(), 0.6f);
    machine.hooks.clear();
    // 600 and 400 make exactly 1000, so reaching the duration counts as completion, not just
    // passing it.
    machine.update(400);
    EXPECT_EQ(machine.getStateProgress(), 1000u);
    EXPECT_EQ(machine.hooks, (std::vector<std::string>{"update 400 at 600", "exit 0"}));

    Recorder huge(0);
    huge.setStateDuration(10);
    huge.update(5);
    // With 32 bits, 5 plus 4294967295 wraps to 4, which would look unfinished. Progress must still
    // end at 10.
    huge.update(4294967295u);
    EXPECT_EQ(huge.getStateProgress(), 10u);
    EXPECT_EQ(huge.hooks.back(), "exit 0");
}

TEST(StateMachine, SameStateNeedsForce) {
    Recorder machine(3);
    machine.setStateDuration(1000);
    machine.update(100);
    machine.hooks.clear();
    machine.setState(3, true, false, false);
    EXPECT_TRUE(machine.hooks.empty());
    EXPECT_EQ(machine.getStateProgress(), 100u);
    EXPECT_EQ(machine.getStateDuration(), 1000u);

    // The last argument forces the change to the same state, and the false before it leaves out
    // the exit hook, so "enter 3" is noted alone.
    machine.setState(3, true, false, true);
    EXPECT_EQ(machine.hooks, std::vector<std::string>{"enter 3"});
    EXPECT_EQ(machine.getPreviousState(), 3u);
    EXPECT_EQ(machine.getStateProgress(), 0u);
    EXPECT_EQ(machine.getStateDuration(), 0u);
}

TEST(StateMachine, ExitHookMovesOn) {
    Recorder machine(1);
    machine.setStateDuration(500);
    machine.exitAction = [&] {
        machine.exitAction = nullptr;
        // The exit hook is already running here, so the change asks for no second one.
        machine.setState(2, true, false, false);
    };
    // The update passes the duration by 200. Neither that rest nor the old duration may end up in
    // the progress of the new state.
    machine.update(700);
    EXPECT_EQ(machine.getState(), 2u);
    EXPECT_EQ(machine.getPreviousState(), 1u);
    EXPECT_EQ(machine.getStateProgress(), 0u);
    EXPECT_EQ(machine.getStateDuration(), 0u);
    EXPECT_EQ(machine.hooks, (std::vector<std::string>{"update 700 at 0", "exit 1", "enter 2"}));
}

TEST(StateMachine, UntimedStateHasZeroProgress) {
    Recorder machine(1);
    // Without a duration no progress is counted, and the normalized value is 0 rather than the
    // result of a division by zero.
    machine.update(250);
    EXPECT_EQ(machine.getStateProgress(), 0u);
    EXPECT_EQ(machine.getNormalizedStateProgress(), 0.0f);
    EXPECT_EQ(machine.hooks, std::vector<std::string>{"update 250 at 0"});
    // The base update is reachable through the base type as well.
    StateMachine plain(5);
    plain.setStateDuration(10);
    plain.update(3);
    EXPECT_EQ(plain.getStateProgress(), 3u);
    plain.setState(6, true, true, false);
    EXPECT_EQ(plain.getNormalizedStateProgress(), 0.0f);
}

TEST(Timer, CountdownTriggers) {
    Timer timer(500);
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(timer.getInterval(), 500u);
    timer.update(200);
    timer.update(200);
    EXPECT_EQ(timer.getRemainingTime(), 100u);
    EXPECT_FALSE(timer.isTriggered());
    // Only 100 are left, so taking off 200 must stop at 0 instead of wrapping to a huge unsigned
    // number.
    timer.update(200);
    EXPECT_EQ(timer.getRemainingTime(), 0u);
    EXPECT_TRUE(timer.isTriggered());
    timer.reset();
    EXPECT_EQ(timer.getRemainingTime(), 500u);
    EXPECT_FALSE(timer.isTriggered());

    // A new interval leaves the current countdown alone and takes effect with the next reset.
    timer.setInterval(50);
    EXPECT_EQ(timer.getRemainingTime(), 500u);
    timer.reset();
    EXPECT_EQ(timer.getRemainingTime(), 50u);
}

TEST(Timer, StoppedTimerHoldsAndNeverTriggers) {
    Timer timer(300);
    timer.update(100);
    timer.stop();
    timer.update(1000);
    EXPECT_EQ(timer.getRemainingTime(), 200u);
    // A stopped timer does not trigger even with no time left. Both running and reaching 0 are
    // needed.
    timer.setRemainingTime(0);
    EXPECT_FALSE(timer.isTriggered());
    timer.setRemainingTime(200);
    // Reset does not start a stopped timer again; that takes start.
    timer.reset();
    EXPECT_FALSE(timer.isRunning());
    timer.setRemainingTime(150);
    timer.start();
    timer.update(100);
    EXPECT_EQ(timer.getRemainingTime(), 50u);
    timer.update(50);
    EXPECT_TRUE(timer.isTriggered());
}

TEST(Timer, ZeroIntervalTriggersAtOnce) {
    Timer timer(0);
    EXPECT_TRUE(timer.isTriggered());
}

} // namespace
