#pragma once

#include "engine/Core/Watched.h"

namespace orvek::core {

// Anything the main loop drives: it takes input, draws itself and advances by
// the milliseconds elapsed since its previous update. The defaults do nothing.
// Whatever keeps a pointer to a component it does not own holds it as a
// Watcher, told when the component is destroyed.
class Component : public Watched {
public:
    Component();
    virtual ~Component();

    // True when the component consumed the current input of its subsystem.
    virtual bool handle();
    virtual void render();
    virtual void update(unsigned int elapsed);
};

} // namespace orvek::core
