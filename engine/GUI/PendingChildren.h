#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/GUI/Container.h"

namespace orvek::gui {

// Children made one after another before the container that takes them is
// ready: each is kept, owned here, until addTo hands them all over in the
// order they were kept. Whatever is still kept is freed with the list.
template <typename Base>
class PendingChildren {
public:
    // Keeps the child; the child, for naming it before it is added.
    template <typename T>
    T* keep(std::unique_ptr<T> child) {
        T* kept = child.get();
        children.push_back(std::move(child));
        return kept;
    }

    // Adds every kept child to the container in order, each then handed to
    // the step; none is kept afterwards. When a step throws, the children
    // not yet added stay kept.
    template <typename Step>
    void addTo(Container& container, Step step) {
        while (!children.empty()) {
            std::unique_ptr<Base> child = std::move(children.front());
            children.erase(children.begin());
            step(container.addChild(std::move(child)));
        }
    }

    void addTo(Container& container) {
        addTo(container, [](Base*) {});
    }

    std::size_t size() const { return children.size(); }

private:
    std::vector<std::unique_ptr<Base>> children;
};

} // namespace orvek::gui
