#pragma once

namespace orvek::core {

// A state number with its predecessor and an optional time limit. Subclasses
// define the numbers and override the hooks: onStateEnter when a state is
// entered, onStateExit when it is left or its time is up, onStateUpdate on
// every update. A timed state completes exactly once and then stays, with its
// progress at the limit, until the next setState.
class StateMachine {
public:
    explicit StateMachine(unsigned int state);
    virtual ~StateMachine();

    unsigned int getState() const { return state; }
    unsigned int getPreviousState() const { return previousState; }
    unsigned int getStateDuration() const { return stateDuration; }
    unsigned int getStateProgress() const { return stateProgress; }
    bool hasState(unsigned int value) const { return state == value; }
    bool hasPreviousState(unsigned int value) const { return previousState == value; }
    // Progress over duration, from 0 to 1 while timed; 0 for an untimed state.
    float getNormalizedStateProgress() const;

    // Times the current state in milliseconds (0: untimed); the progress stays.
    void setStateDuration(unsigned int duration);
    // A request for the current state does nothing unless forced. Every new
    // state starts untimed.
    void setState(unsigned int state, bool enter, bool exit, bool force);

    virtual void update(unsigned int elapsed);

protected:
    virtual void onStateEnter();
    virtual void onStateExit();
    virtual void onStateUpdate(unsigned int elapsed);

private:
    unsigned int previousState;
    unsigned int state;
    unsigned int stateDuration = 0;
    unsigned int stateProgress = 0;
};

} // namespace orvek::core
