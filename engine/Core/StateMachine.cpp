/*
 * Tracks a current state, the one before it and the time spent against an optional limit. Changes
 * come through setState, while update advances the clock and reports a reached limit through the
 * exit hook without changing the state.
 */
#include "engine/Core/StateMachine.h"

namespace orvek::core {

StateMachine::StateMachine(unsigned int state) : previousState(state), state(state) {}

StateMachine::~StateMachine() = default;

float StateMachine::getNormalizedStateProgress() const {
    // An untimed state would otherwise divide by zero.
    if (stateDuration == 0) {
        return 0.0f;
    }
    return static_cast<float>(static_cast<double>(stateProgress) / static_cast<double>(stateDuration));
}

void StateMachine::setStateDuration(unsigned int duration) { stateDuration = duration; }

void StateMachine::setState(unsigned int newState, bool enter, bool exit, bool force) {
    if (newState == state && !force) {
        return;
    }
    // The exit hook still sees the old state. The enter hook runs last, after the reset, so a
    // duration it sets stays in force.
    if (exit) {
        onStateExit();
    }
    previousState = state;
    state = newState;
    stateProgress = 0;
    stateDuration = 0;
    if (enter) {
        onStateEnter();
    }
}

void StateMachine::update(unsigned int elapsed) {
    // Runs before the clock moves, so a duration set in this hook is already charged with this
    // elapsed time.
    onStateUpdate(elapsed);
    if (stateDuration == 0 || stateProgress >= stateDuration) {
        return;
    }
    // Compared without adding, so a long frame cannot wrap the sum.
    if (elapsed >= stateDuration - stateProgress) {
        // Stored before the hook runs, so the hook sees full progress and may itself call setState
        // without its reset being overwritten.
        stateProgress = stateDuration;
        onStateExit();
    } else {
        stateProgress += elapsed;
    }
}

void StateMachine::onStateEnter() {}

void StateMachine::onStateExit() {}

void StateMachine::onStateUpdate(unsigned int) {}

} // namespace orvek::core
