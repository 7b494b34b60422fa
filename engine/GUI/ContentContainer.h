#pragma once

#include <memory>
#include <string>

#include "engine/Core/Box.h"
#include "engine/GUI/Container.h"
#include "engine/GUI/Layout.h"

namespace orvek::gui {

class LayoutContainer;
class Surface;

// A container with an inner content area, placed inside a margin, and an
// optional skinned background. Children added to it go into the content,
// which lays them out with its layout. A content type T of the bound skin
// gives the background's surface type (T + ".background") and the margin
// (T + ".content").
class ContentContainer : public Container {
public:
    // The margin holds left and top in its minimum corner, right and bottom
    // in its maximum corner. The layout (may be null) goes to the content.
    ContentContainer(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension,
                     const orvek::core::Box& contentMargin, std::unique_ptr<Layout> layout);
    // Clones the background and the content.
    ContentContainer(const ContentContainer& other);
    ~ContentContainer() override;

    Component* clone() const override;
    void setDimension(const orvek::core::Vector& dimension) override;
    using Container::addChild;
    void addChild(Component* child) override;
    void fitDimensionToChildren() override;
    void removeChild(Component* child) override;

    virtual Surface* getBackgroundSurface() const;
    virtual LayoutContainer& getContent();
    virtual const LayoutContainer& getContent() const;
    virtual const orvek::core::Box& getContentMargin() const;
    // Throws "No skin bound." without a bound skin.
    virtual void setBackgroundSurface(const std::string& type);
    virtual void setContentDimension(const orvek::core::Vector& dimension);
    virtual void setContentMargin(const orvek::core::Box& margin);
    virtual void setContentMargin(const orvek::core::Vector& margin);

protected:
    // Adds to the container itself, not to the content.
    void addOwnChild(Component* child);
    // The same for a child made for the container; the child.
    template <typename T>
    T* addOwnChild(std::unique_ptr<T> child) {
        addOwnChild(static_cast<Component*>(child.get()));
        return child.release();
    }

    Surface* backgroundSurface;
    LayoutContainer* content;
    orvek::core::Box contentMargin;
};

} // namespace orvek::gui
