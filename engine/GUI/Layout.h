#pragma once

#include <list>

#include "engine/Core/Vector.h"

namespace orvek::gui {

class Component;
class Container;

// Places the children of one container. Components are placed again only
// when the container adds or removes one, when its dimension is set, or when
// reposition is called.
class Layout {
public:
    static const orvek::core::Vector GAP_DEFAULT;

    explicit Layout(const orvek::core::Vector& gap);
    Layout(const Layout& other);
    Layout& operator=(const Layout&) = delete;
    virtual ~Layout();

    virtual Layout* clone() const = 0;
    virtual void reposition() = 0;

    const orvek::core::Vector& getGap() const { return gap; }
    // Takes effect at the next reposition.
    void setGap(const orvek::core::Vector& value) { gap = value; }
    // Binds to the container and empties the list.
    void setContainer(Container* container);
    Container* getContainer() const { return container; }
    // Appends, then repositions.
    void add(Component* component);
    // Removes the first occurrence, then repositions in any case.
    void remove(Component* component);
    // Empties the list without repositioning.
    void clear();
    const std::list<Component*>& getComponents() const { return components; }

protected:
    std::list<Component*> components;
    orvek::core::Vector gap;
    Container* container;
};

} // namespace orvek::gui
