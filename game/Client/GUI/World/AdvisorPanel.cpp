/*
 * Lays out the frame in steps that build on each other's sizes. The column takes its width from
 * the picture and its height from the content less the room for the bar, and the room beside it is
 * what the column leaves. The column must therefore exist before that room is asked for, since its
 * container is null until then. The components belong to the tree of children, and the fields only
 * point into it.
 */
#include "game/Client/GUI/World/AdvisorPanel.h"

#include <algorithm>

#include "engine/Core/Alignment.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Key.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"

namespace tarsune::client::gui::world {

using orvek::core::Vector;

namespace {

// The column's width without a picture.
constexpr float ADVISOR_MIN_WIDTH = 128.0f;
// Between the column, the content and the bar.
constexpr float ADVISOR_GAP = 4.0f;

} // namespace

AdvisorPanel::AdvisorPanel(orvek::gui::GUI& gui, const Vector& dimension, const std::string& title)
    : orvek::gui::Panel(gui, Vector(0.0f, 0.0f), dimension, title,
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT,
                                                          orvek::gui::Layout::GAP_DEFAULT)) {}

AdvisorPanel::~AdvisorPanel() = default;

void AdvisorPanel::createAdvisorColumn(const std::string& texture, const orvek::video::Text& advice, float reserved) {
    orvek::gui::GUIFactory& factory = getFactory();
    // Looked up before the image is created, so that a missing picture ends in a warning and its
    // name is not requested.
    const bool known = getVideo().getTextureManager()->contains(texture) != nullptr;
    if (!known) {
        ORVEK_WARNING("The advisor picture \"" + texture + "\" is missing.");
    }
    auto ownedAdvisorImage = factory.createImage(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), known ? texture : "");
    advisorImage = ownedAdvisorImage.get();
    const Vector picture = advisorImage->getDimension();
    // A picture 100 wide gives 128 + 4 = 132, one 200 wide gives 204.
    const float width = std::max(picture.getX(), ADVISOR_MIN_WIDTH) + ADVISOR_GAP;
    // One gap is the bar's extra height, the other separates column and bar. With content 400 high
    // and buttons 32 high the column gets 360 and the bar 36, which leaves 4 between them.
    const float height =
        getContent().getDimension().getY() - orvek::gui::Button::getDefaultDimension().getY() - 2.0f * ADVISOR_GAP;

    advisorContainer = addChild(factory.createLayoutContainer(
        factory.createFlowLayout(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT)));
    advisorContainer->setDimension(Vector(width, height));

    advisorImageField = advisorContainer->addChild(
        factory.createField(Vector(0.0f, 0.0f), Vector(width, picture.getY() + ADVISOR_GAP), nullptr));
    advisorImageField->setContentMargin(Vector(ADVISOR_GAP / 2.0f, ADVISOR_GAP / 2.0f));
    advisorImageField->addChild(std::move(ownedAdvisorImage));

    // The advice gets what the picture's field leaves. In a column 360 high, a picture 150 high
    // takes 154, so with 40 reserved the advice is 360 - 154 - 4 - 40 = 162 high.
    adviceField = advisorContainer->addChild(factory.createField(
        Vector(0.0f, 0.0f), Vector(width, height - advisorImageField->getDimension().getY() - ADVISOR_GAP - reserved),
        nullptr));
    adviceField->setContentMargin(Vector(ADVISOR_GAP, ADVISOR_GAP));

    // Sized from the field's content, so the margin has to be set before this.
    adviceLabel = adviceField->addChild(
        factory.createLabel(Vector(0.0f, 0.0f), adviceField->getContent().getDimension(), advice));
    adviceLabel->setWordWrap(true);
}

// Content 600 wide beside a column of 132 leaves 600 - 132 - 4 = 464.
Vector AdvisorPanel::getRoomBesideAdvisor() {
    const Vector column = advisorContainer->getDimension();
    return Vector(getContent().getDimension().getX() - column.getX() - ADVISOR_GAP, column.getY());
}

void AdvisorPanel::createButtonBar(std::vector<std::unique_ptr<orvek::gui::Component>> buttons,
                                   const std::string& closeCaption) {
    orvek::gui::GUIFactory& factory = getFactory();
    buttonBar = addChild(factory.createLayoutContainer(
        factory.createFlowLayout(orvek::core::Alignment::BOTTOM_RIGHT, orvek::gui::Layout::GAP_DEFAULT)));
    buttonBar->setDimension(
        Vector(getContent().getDimension().getX(), orvek::gui::Button::getDefaultDimension().getY() + ADVISOR_GAP));
    for (std::unique_ptr<orvek::gui::Component>& button : buttons) {
        buttonBar->addChild(std::move(button));
    }
    auto ownedCloseButton = factory.createButton(orvek::video::Text(closeCaption));
    // The plain pointer is taken before ownership moves into the bar, because onMessage compares
    // senders with it.
    closeButton = ownedCloseButton.get();
    closeButton->addKey(orvek::input::Key::ESCAPE, std::vector<int>{});
    closeButton->addKey(orvek::input::Key::SPACE, std::vector<int>{});
    buttonBar->addChild(std::move(ownedCloseButton));
    closeButton->addReceiver(this);
}

void AdvisorPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    // The button is null until the bar is built, and messages may arrive before that.
    if (closeButton != nullptr && message.getSender() == closeButton &&
        message.getType() == orvek::gui::MessageType::ACTIVATED) {
        setVisible(false, true);
    }
}

} // namespace tarsune::client::gui::world
