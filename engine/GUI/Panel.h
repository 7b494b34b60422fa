#pragma once

#include <memory>
#include <string>

#include "engine/Core/Link.h"
#include "engine/GUI/ContentContainer.h"
#include "engine/GUI/Layout.h"

namespace orvek::gui {

class Button;
class Label;

// A window-like content container: a skinned background, a centred title
// across its top (outside the content area) and laid-out content. A left
// press on the title starts dragging it; any left press over it raises it; a
// bound visibility button shows and hides it.
class Panel : public ContentContainer {
public:
    Panel(GUI& gui, const orvek::core::Vector& position, const orvek::core::Vector& dimension,
          const std::string& title, std::unique_ptr<Layout> layout);
    ~Panel() override;

    bool handle() override;
    void setDimension(const orvek::core::Vector& dimension) override;
    void setVisible(bool visible, bool notify) override;

    virtual bool isMove() const;
    void onMessage(const orvek::core::Message& message) override;
    virtual void setMovable(bool movable);
    virtual void setMoved(bool moved);
    virtual Label* getTitle();
    // The title label for reading; its bottom ends the panel's header.
    const Label* getTitleLabel() const { return title; }
    // Null unlinks the current button. The button is not owned: deleting it
    // first unbinds it, deleting the panel first leaves it unbound.
    virtual void setVisibilityButton(Button* button);

    bool isMovable() const { return movable; }
    Button* getVisibilityButton() const { return visibilityButton; }

private:
    Label* title;
    bool movable;
    bool moving;
    orvek::core::Link<Button> visibilityButton;
};

} // namespace orvek::gui
