/*
 * Builds GUI widgets on the heap and returns each as a std::unique_ptr, so ownership passes to the
 * caller at once. The widgets get the stored GUI reference as their first constructor argument,
 * while the flow layout is made without it. Where a short overload leaves out position, dimension
 * or layout, the missing values are filled in here, and the call then goes to the longer overload
 * of that name or straight to the constructor. The factory keeps no record of what it made, so its
 * operations can be called in any order and any number of times.
 */
#include "engine/GUI/GUIFactory.h"

#include "engine/GUI/ArrowButton.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/CheckBox.h"
#include "engine/GUI/Cinematic.h"
#include "engine/GUI/Component.h"
#include "engine/GUI/Container.h"
#include "engine/GUI/ContentContainer.h"
#include "engine/GUI/Delegate.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/Headline.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/Pane.h"
#include "engine/GUI/PercentageSlider.h"
#include "engine/GUI/ProgressBar.h"
#include "engine/GUI/ScrollableField.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/Surface.h"
#include "engine/GUI/TextBox.h"
#include "engine/GUI/TextField.h"
#include "engine/Video/Text.h"

#include <memory>

namespace orvek::gui {

using orvek::core::Vector;

// Binds the reference and calls nothing on the GUI. The GUI must outlive the factory, because
// later create calls read it again through this reference.
GUIFactory::GUIFactory(GUI& gui) : gui(gui) {}

// The factory owns neither the GUI nor the widgets it has handed out, so its end leaves both
// alone.
GUIFactory::~GUIFactory() = default;

// The operation can be const and still pass on a non-const GUI, because the constness of the
// factory does not reach through a reference member.
std::unique_ptr<ArrowButton> GUIFactory::createArrowButton() const {
    return std::make_unique<ArrowButton>(gui);
}

std::unique_ptr<Button> GUIFactory::createButton() const {
    return std::make_unique<Button>(gui);
}

// A derived factory that overrides only createButton() also decides the class of the button
// captioned here. Should setCaption throw, the local unique_ptr frees the button.
std::unique_ptr<Button> GUIFactory::createButton(const orvek::video::Text& caption) const {
    std::unique_ptr<Button> button = createButton();
    button->setCaption(caption);
    return button;
}

std::unique_ptr<CheckBox> GUIFactory::createCheckBox() const {
    return std::make_unique<CheckBox>(gui);
}

std::unique_ptr<Cinematic> GUIFactory::createCinematic() const {
    return std::make_unique<Cinematic>(gui);
}

std::unique_ptr<Component> GUIFactory::createComponent(const Vector& position, const Vector& dimension) const {
    return std::make_unique<Component>(gui, position, dimension);
}

std::unique_ptr<Container> GUIFactory::createContainer(const Vector& position, const Vector& dimension) const {
    return std::make_unique<Container>(gui, position, dimension);
}

// A unique_ptr cannot be copied, so callers move their layout in and their own pointer is null
// afterwards; the same holds for the other operations that take a layout.
std::unique_ptr<ContentContainer> GUIFactory::createContentContainer(const Vector& position, const Vector& dimension,
                                                                     const orvek::core::Box& contentMargin,
                                                                     std::unique_ptr<Layout> layout) const {
    return std::make_unique<ContentContainer>(gui, position, dimension, contentMargin, std::move(layout));
}

// The parameter is the component of orvek::core, not the gui one that the bare name means in this
// namespace. The factory takes it by reference and does not take ownership.
std::unique_ptr<Delegate> GUIFactory::createDelegate(orvek::core::Component& component) const {
    return std::make_unique<Delegate>(gui, component);
}

// Passes a null layout, so an override of the longer overload has to cope with null as well as
// with a real layout.
std::unique_ptr<Field> GUIFactory::createField() const {
    return createField(Component::ZERO, Component::ZERO, nullptr);
}

std::unique_ptr<Field> GUIFactory::createField(const Vector& position, const Vector& dimension,
                                               std::unique_ptr<Layout> layout) const {
    return std::make_unique<Field>(gui, position, dimension, std::move(layout));
}

// Does not use the GUI root: the layout is built from its two settings alone.
std::unique_ptr<FlowLayout> GUIFactory::createFlowLayout(unsigned int alignment, const Vector& gap) const {
    return std::make_unique<FlowLayout>(alignment, gap);
}

// The Headline constructor turns auto size on for a zero dimension, so this overload gives a
// headline that grows and shrinks with its caption.
std::unique_ptr<Headline> GUIFactory::createHeadline(const orvek::video::Text& caption) const {
    return createHeadline(Component::ZERO, Component::ZERO, caption);
}

// With a dimension other than zero the headline keeps that size and fits its label into the
// content area.
std::unique_ptr<Headline> GUIFactory::createHeadline(const Vector& position, const Vector& dimension,
                                                     const orvek::video::Text& caption) const {
    return std::make_unique<Headline>(gui, position, dimension, caption);
}

// The texture string is passed on as it is. Nothing is looked up here, so a wrong name cannot be
// noticed at this point.
std::unique_ptr<Image> GUIFactory::createImage(const Vector& position, const Vector& dimension,
                                               const std::string& texture) const {
    return std::make_unique<Image>(gui, position, dimension, texture);
}

std::unique_ptr<ImageButton> GUIFactory::createImageButton() const {
    return std::make_unique<ImageButton>(gui);
}

std::unique_ptr<Label> GUIFactory::createLabel(const orvek::video::Text& caption) const {
    return createLabel(Component::ZERO, Component::ZERO, caption);
}

std::unique_ptr<Label> GUIFactory::createLabel(const Vector& position, const Vector& dimension,
                                               const orvek::video::Text& caption) const {
    return std::make_unique<Label>(gui, position, dimension, caption);
}

std::unique_ptr<LayoutContainer> GUIFactory::createLayoutContainer(std::unique_ptr<Layout> layout) const {
    return std::make_unique<LayoutContainer>(gui, std::move(layout));
}

std::unique_ptr<Pane> GUIFactory::createPane() const {
    return createPane(Component::ZERO, Component::ZERO, nullptr);
}

std::unique_ptr<Pane> GUIFactory::createPane(const Vector& position, const Vector& dimension,
                                             std::unique_ptr<Layout> layout) const {
    return std::make_unique<Pane>(gui, position, dimension, std::move(layout));
}

// The type names the look of the surface; Highlight, for instance, builds its Surface base with
// "highlight".
std::unique_ptr<Surface> GUIFactory::createSurface(const Vector& position, const Vector& dimension,
                                                   const std::string& type) const {
    return std::make_unique<Surface>(gui, position, dimension, type);
}

std::unique_ptr<DropList> GUIFactory::createDropList(const Vector& position, const Vector& dimension) const {
    return std::make_unique<DropList>(gui, position, dimension);
}

std::unique_ptr<List> GUIFactory::createList() const {
    return std::make_unique<List>(gui);
}

// The centre text comes before the left and right ones. All three have the same type, so the
// compiler does not notice when a caller mixes up the order.
std::unique_ptr<ListItem> GUIFactory::createListItem(const std::string& name, const orvek::video::Text& center,
                                                     const orvek::video::Text& left,
                                                     const orvek::video::Text& right) const {
    return std::make_unique<ListItem>(gui, name, center, left, right);
}

// Goes straight to the constructor with fixed values. A derived factory that wants another
// starting size replaces this operation, and a caller changes the result.
std::unique_ptr<PercentageSlider> GUIFactory::createPercentageSlider() const {
    return std::make_unique<PercentageSlider>(gui, Component::ZERO, Vector(100.0f, 20.0f),
                                              PercentageSlider::PERCENTAGE_DEFAULT);
}

std::unique_ptr<ProgressBar> GUIFactory::createProgressBar() const {
    return std::make_unique<ProgressBar>(gui);
}

std::unique_ptr<ScrollableField> GUIFactory::createScrollableField() const {
    return std::make_unique<ScrollableField>(gui);
}

std::unique_ptr<ScrollBar> GUIFactory::createScrollBar() const {
    return std::make_unique<ScrollBar>(gui);
}

// Constructs the box itself instead of going through the overload below, so a derived factory has
// to override both to change every text box. The default dimension is fetched before the box is
// allocated, so nothing has been built yet if that throws.
std::unique_ptr<TextBox> GUIFactory::createTextBox() const {
    return std::make_unique<TextBox>(gui, Component::ZERO, TextBox::getDefaultDimension(), "");
}

std::unique_ptr<TextBox> GUIFactory::createTextBox(const Vector& position, const Vector& dimension) const {
    return std::make_unique<TextBox>(gui, position, dimension, "");
}

std::unique_ptr<TextField> GUIFactory::createTextField() const {
    return std::make_unique<TextField>(gui, Component::ZERO, Vector(100.0f, 100.0f));
}

} // namespace orvek::gui
