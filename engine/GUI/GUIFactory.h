/*
 * Declares the virtual create operations through which GUI code obtains its widgets, so that a
 * derived factory can swap in its own classes. The widget types are only declared, which keeps
 * their headers out of each user of the factory; code that lets a returned unique_ptr destroy its
 * widget must include that widget's own header, since deletion needs the complete type. The only
 * state is the reference to the GUI root, shared by the operations and open to derived factories
 * through getGUI().
 */
#pragma once

#include <memory>
#include <string>

#include "engine/Core/Box.h"
#include "engine/Core/Vector.h"
#include "engine/GUI/Layout.h"

namespace orvek::core {
// Not the same class as the gui Component declared below; createDelegate takes this one.
class Component;
}
namespace orvek::video {
// Passed by const reference only, so a declaration is enough here. Callers that build a caption
// include the full class.
class Text;
}

namespace orvek::gui {

class ArrowButton;
class Button;
class CheckBox;
class Cinematic;
class Component;
class Container;
class ContentContainer;
class AbstractListItem;
class Delegate;
class DropList;
class Field;
class FlowLayout;
class GUI;
class Headline;
class Image;
class ImageButton;
class Label;
class LayoutContainer;
class List;
class ListItem;
class Pane;
class PercentageSlider;
class ProgressBar;
class ScrollableField;
class ScrollBar;
class Surface;
class TextBox;
class TextField;

// The one place where widgets are made, inner parts included: a derived
// factory changes every widget of a kind by overriding its create operation.
// Each operation returns a new widget for the factory's GUI root, for the
// caller to own (most often to hand to a container's addChild); whatever a
// widget's constructor throws passes through, with the widget's memory and
// the layout handed over freed. The short overloads reach the full ones through a
// virtual call.
class GUIFactory {
public:
    // Being explicit, it keeps a GUI from turning silently into a factory where one is expected.
    explicit GUIFactory(GUI& gui);
    // With copying deleted, a derived factory cannot be sliced into a plain one that has lost its
    // overrides.
    GUIFactory(const GUIFactory&) = delete;
    GUIFactory& operator=(const GUIFactory&) = delete;
    // Virtual, so that a derived factory can be deleted through a pointer to this base.
    virtual ~GUIFactory();

    // Return types of std::unique_ptr are not covariant. An override must keep this exact return
    // type, even if the object it makes is of a class derived from ArrowButton; the same goes for
    // the operations below.
    virtual std::unique_ptr<ArrowButton> createArrowButton() const;
    // Overriding one overload in a derived class hides the others of that name there. A class that
    // replaces only this one needs a using declaration for createButton if the caption overload is
    // to be called through the derived type.
    virtual std::unique_ptr<Button> createButton() const;
    // A button, then its setCaption with the caption.
    virtual std::unique_ptr<Button> createButton(const orvek::video::Text& caption) const;
    virtual std::unique_ptr<CheckBox> createCheckBox() const;
    virtual std::unique_ptr<Cinematic> createCinematic() const;
    virtual std::unique_ptr<Component> createComponent(const orvek::core::Vector& position,
                                                       const orvek::core::Vector& dimension) const;
    virtual std::unique_ptr<Container> createContainer(const orvek::core::Vector& position,
                                                       const orvek::core::Vector& dimension) const;
    // The layout may be null: Headline and Hint build their ContentContainer base with nullptr.
    virtual std::unique_ptr<ContentContainer> createContentContainer(const orvek::core::Vector& position,
                                                                     const orvek::core::Vector& dimension,
                                                                     const orvek::core::Box& contentMargin,
                                                                     std::unique_ptr<Layout> layout) const;
    virtual std::unique_ptr<Delegate> createDelegate(orvek::core::Component& component) const;
    virtual std::unique_ptr<DropList> createDropList(const orvek::core::Vector& position,
                                                     const orvek::core::Vector& dimension) const;
    // Zero position, zero dimension and no layout, so the caller sets the size or a layout
    // afterwards as needed.
    virtual std::unique_ptr<Field> createField() const;
    virtual std::unique_ptr<Field> createField(const orvek::core::Vector& position,
                                               const orvek::core::Vector& dimension,
                                               std::unique_ptr<Layout> layout) const;
    // The alignment is a plain number that reaches the layout without a range check.
    virtual std::unique_ptr<FlowLayout> createFlowLayout(unsigned int alignment, const orvek::core::Vector& gap) const;
    virtual std::unique_ptr<Headline> createHeadline(const orvek::video::Text& caption) const;
    virtual std::unique_ptr<Headline> createHeadline(const orvek::core::Vector& position,
                                                     const orvek::core::Vector& dimension,
                                                     const orvek::video::Text& caption) const;
    virtual std::unique_ptr<Image> createImage(const orvek::core::Vector& position,
                                               const orvek::core::Vector& dimension, const std::string& texture) const;
    virtual std::unique_ptr<ImageButton> createImageButton() const;
    virtual std::unique_ptr<Label> createLabel(const orvek::video::Text& caption) const;
    virtual std::unique_ptr<Label> createLabel(const orvek::core::Vector& position,
                                               const orvek::core::Vector& dimension,
                                               const orvek::video::Text& caption) const;
    virtual std::unique_ptr<LayoutContainer> createLayoutContainer(std::unique_ptr<Layout> layout) const;
    virtual std::unique_ptr<List> createList() const;
    // Only the name is a plain string; the three texts are Text objects.
    virtual std::unique_ptr<ListItem> createListItem(const std::string& name, const orvek::video::Text& center,
                                                     const orvek::video::Text& left,
                                                     const orvek::video::Text& right) const;
    // Starts like createField(), with everything zero and a null layout.
    virtual std::unique_ptr<Pane> createPane() const;
    virtual std::unique_ptr<Pane> createPane(const orvek::core::Vector& position, const orvek::core::Vector& dimension,
                                             std::unique_ptr<Layout> layout) const;
    // 100 by 20 at the default percentage.
    virtual std::unique_ptr<PercentageSlider> createPercentageSlider() const;
    virtual std::unique_ptr<ProgressBar> createProgressBar() const;
    virtual std::unique_ptr<ScrollableField> createScrollableField() const;
    virtual std::unique_ptr<ScrollBar> createScrollBar() const;
    virtual std::unique_ptr<Surface> createSurface(const orvek::core::Vector& position,
                                                   const orvek::core::Vector& dimension, const std::string& type) const;
    // Of the skin's default dimension; throws when the skin lacks it.
    virtual std::unique_ptr<TextBox> createTextBox() const;
    virtual std::unique_ptr<TextBox> createTextBox(const orvek::core::Vector& position,
                                                   const orvek::core::Vector& dimension) const;
    // 100 by 100.
    virtual std::unique_ptr<TextField> createTextField() const;

    // Lets derived factories, which cannot reach the private member, pass the same root to their
    // own widgets. It hands out a non-const GUI even from a const factory.
    GUI& getGUI() const { return gui; }

private:
    // Not owned. As a reference it is bound once and cannot be turned to another root later.
    GUI& gui;
};

} // namespace orvek::gui
