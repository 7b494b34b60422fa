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

namespace {


} // namespace

GUIFactory::GUIFactory(GUI& gui) : gui(gui) {}

GUIFactory::~GUIFactory() = default;

ArrowButton* GUIFactory::createArrowButton() const {
    return new ArrowButton(gui);
}

Button* GUIFactory::createButton() const {
    return new Button(gui);
}

Button* GUIFactory::createButton(const orvek::video::Text& caption) const {
    std::unique_ptr<Button> button(createButton());
    button->setCaption(caption);
    return button.release();
}

CheckBox* GUIFactory::createCheckBox() const {
    return new CheckBox(gui);
}

Cinematic* GUIFactory::createCinematic() const {
    return new Cinematic(gui);
}

Component* GUIFactory::createComponent(const Vector& position, const Vector& dimension) const {
    return new Component(gui, position, dimension);
}

Container* GUIFactory::createContainer(const Vector& position, const Vector& dimension) const {
    return new Container(gui, position, dimension);
}

ContentContainer* GUIFactory::createContentContainer(const Vector& position, const Vector& dimension,
                                                     const orvek::core::Box& contentMargin, Layout* layout) const {
    return new ContentContainer(gui, position, dimension, contentMargin, layout);
}

Delegate* GUIFactory::createDelegate(orvek::core::Component& component) const {
    return new Delegate(gui, component);
}

Field* GUIFactory::createField() const {
    return createField(Component::ZERO, Component::ZERO, nullptr);
}

Field* GUIFactory::createField(const Vector& position, const Vector& dimension, Layout* layout) const {
    std::unique_ptr<Layout> owned(layout);
    return new Field(gui, position, dimension, std::move(owned));
}

FlowLayout* GUIFactory::createFlowLayout(unsigned int alignment, const Vector& gap) const {
    return new FlowLayout(alignment, gap);
}

Headline* GUIFactory::createHeadline(const orvek::video::Text& caption) const {
    return createHeadline(Component::ZERO, Component::ZERO, caption);
}

Headline* GUIFactory::createHeadline(const Vector& position, const Vector& dimension,
                                     const orvek::video::Text& caption) const {
    return new Headline(gui, position, dimension, caption);
}

Image* GUIFactory::createImage(const Vector& position, const Vector& dimension, const std::string& texture) const {
    return new Image(gui, position, dimension, texture);
}

ImageButton* GUIFactory::createImageButton() const {
    return new ImageButton(gui);
}

Label* GUIFactory::createLabel(const orvek::video::Text& caption) const {
    return createLabel(Component::ZERO, Component::ZERO, caption);
}

Label* GUIFactory::createLabel(const Vector& position, const Vector& dimension,
                               const orvek::video::Text& caption) const {
    return new Label(gui, position, dimension, caption);
}

LayoutContainer* GUIFactory::createLayoutContainer(Layout* layout) {
    std::unique_ptr<Layout> owned(layout);
    return new LayoutContainer(gui, std::move(owned));
}

Pane* GUIFactory::createPane() const {
    return createPane(Component::ZERO, Component::ZERO, nullptr);
}

Pane* GUIFactory::createPane(const Vector& position, const Vector& dimension, Layout* layout) const {
    std::unique_ptr<Layout> owned(layout);
    return new Pane(gui, position, dimension, std::move(owned));
}

Surface* GUIFactory::createSurface(const Vector& position, const Vector& dimension, const std::string& type) const {
    return new Surface(gui, position, dimension, type);
}

DropList* GUIFactory::createDropList(const Vector& position, const Vector& dimension) const {
    return new DropList(gui, position, dimension);
}

List* GUIFactory::createList() const {
    return new List(gui);
}

ListItem* GUIFactory::createListItem(const std::string& name, const orvek::video::Text& center,
                                     const orvek::video::Text& left, const orvek::video::Text& right) const {
    return new ListItem(gui, name, center, left, right);
}

PercentageSlider* GUIFactory::createPercentageSlider() const {
    return new PercentageSlider(gui, Component::ZERO, Vector(100.0f, 20.0f), PercentageSlider::PERCENTAGE_DEFAULT);
}

ProgressBar* GUIFactory::createProgressBar() const {
    return new ProgressBar(gui);
}

ScrollableField* GUIFactory::createScrollableField() const {
    return new ScrollableField(gui);
}

ScrollBar* GUIFactory::createScrollBar() const {
    return new ScrollBar(gui);
}

TextBox* GUIFactory::createTextBox() const {
    return new TextBox(gui, Component::ZERO, TextBox::getDefaultDimension(), "");
}

TextBox* GUIFactory::createTextBox(const Vector& position, const Vector& dimension) const {
    return new TextBox(gui, position, dimension, "");
}

TextField* GUIFactory::createTextField() const {
    return new TextField(gui, Component::ZERO, Vector(100.0f, 100.0f));
}

} // namespace orvek::gui
