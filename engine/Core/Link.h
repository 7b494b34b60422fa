#pragma once

#include <functional>
#include <utility>

#include "engine/Core/Watched.h"
#include "engine/Core/Watcher.h"

namespace orvek::core {

// A non-owning pointer to one Watched object that turns null when the object
// is destroyed; destroying the link first unregisters it. An optional
// callback runs after the link turned null that way. A copy links to the same
// object, without the callback.
template <typename T>
class Link : public Watcher {
public:
    Link() = default;
    explicit Link(std::function<void()> onForget) : onForget(std::move(onForget)) {}
    Link(const Link& other) : Watcher(other) { set(other.target); }
    Link& operator=(const Link& other) {
        set(other.target);
        return *this;
    }
    ~Link() override { set(nullptr); }

    void set(T* value) {
        if (value == target) {
            return;
        }
        if (target != nullptr) {
            static_cast<Watched*>(target)->removeWatcher(*this);
        }
        target = value;
        if (target != nullptr) {
            static_cast<Watched*>(target)->addWatcher(*this);
        }
    }
    Link& operator=(T* value) {
        set(value);
        return *this;
    }
    T* get() const { return target; }
    operator T*() const { return target; }
    T* operator->() const { return target; }

    void forgetWatched(const Watched& watched) override {
        if (target != nullptr && static_cast<const Watched*>(target) == &watched) {
            target = nullptr;
            if (onForget) {
                onForget();
            }
        }
    }

private:
    T* target = nullptr;
    std::function<void()> onForget;
};

} // namespace orvek::core
