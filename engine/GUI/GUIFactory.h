#pragma once

#include <string>

#include "engine/Core/Box.h"
#include "engine/Core/Vector.h"

namespace orvek::core {
class Component;
}
namespace orvek::video {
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
class Layout;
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
// Each operation returns a new widget for the factory's GUI root, owned by
// the caller; whatever a widget's constructor throws passes through, with the
// widget's memory freed. The short overloads reach the full ones through a
// virtual call.
class GUIFactory {
public:
    explicit GUIFactory(GUI& gui);
    GUIFactory(const GUIFactory&) = delete;
    GUIFactory& operator=(const GUIFactory&) = delete;
    virtual ~GUIFactory();

    virtual ArrowButton* createArrowButton() const;
    virtual Button* createButton() const;
    // A button, then its setCaption with the caption.
    virtual Button* createButton(const orvek::video::Text& caption) const;
    virtual CheckBox* createCheckBox() const;
    virtual Cinematic* createCinematic() const;
    virtual Component* createComponent(const orvek::core::Vector& position,
                                       const orvek::core::Vector& dimension) const;
    virtual Container* createContainer(const orvek::core::Vector& position,
                                       const orvek::core::Vector& dimension) const;
    virtual ContentContainer* createContentContainer(const orvek::core::Vector& position,
                                                     const orvek::core::Vector& dimension,
                                                     const orvek::core::Box& contentMargin, Layout* layout) const;
    virtual Delegate* createDelegate(orvek::core::Component& component) const;
    virtual DropList* createDropList(const orvek::core::Vector& position, const orvek::core::Vector& dimension) const;
    virtual Field* createField() const;
    virtual Field* createField(const orvek::core::Vector& position, const orvek::core::Vector& dimension,
                               Layout* layout) const;
    virtual FlowLayout* createFlowLayout(unsigned int alignment, const orvek::core::Vector& gap) const;
    virtual Headline* createHeadline(const orvek::video::Text& caption) const;
    virtual Headline* createHeadline(const orvek::core::Vector& position, const orvek::core::Vector& dimension,
                                     const orvek::video::Text& caption) const;
    virtual Image* createImage(const orvek::core::Vector& position, const orvek::core::Vector& dimension,
                               const std::string& texture) const;
    virtual ImageButton* createImageButton() const;
    virtual Label* createLabel(const orvek::video::Text& caption) const;
    virtual Label* createLabel(const orvek::core::Vector& position, const orvek::core::Vector& dimension,
                               const orvek::video::Text& caption) const;
    virtual LayoutContainer* createLayoutContainer(Layout* layout);
    virtual List* createList() const;
    virtual ListItem* createListItem(const std::string& name, const orvek::video::Text& center,
                                     const orvek::video::Text& left, const orvek::video::Text& right) const;
    virtual Pane* createPane() const;
    virtual Pane* createPane(const orvek::core::Vector& position, const orvek::core::Vector& dimension,
                             Layout* layout) const;
    // 100 by 20 at the default percentage.
    virtual PercentageSlider* createPercentageSlider() const;
    virtual ProgressBar* createProgressBar() const;
    virtual ScrollableField* createScrollableField() const;
    virtual ScrollBar* createScrollBar() const;
    virtual Surface* createSurface(const orvek::core::Vector& position, const orvek::core::Vector& dimension,
                                   const std::string& type) const;
    // Of the skin's default dimension; throws when the skin lacks it.
    virtual TextBox* createTextBox() const;
    virtual TextBox* createTextBox(const orvek::core::Vector& position, const orvek::core::Vector& dimension) const;
    // 100 by 100.
    virtual TextField* createTextField() const;

    GUI& getGUI() const { return gui; }

private:
    GUI& gui;
};

} // namespace orvek::gui
