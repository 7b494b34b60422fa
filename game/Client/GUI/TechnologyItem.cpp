/*
 * Builds a tree node from five child widgets and keeps their places in step with its size. The
 * constructor cuts the options' markup into one piece per option, so that the layout can later
 * show fewer of them. Placing happens in setDimension(): it first fits the options, then gives the
 * caption the width that is left. applyAutoSize() settles only the height and does not place
 * anything. setStyle() turns the research state into colours and then has the registered
 * connectors redraw themselves from it.
 */
#include "game/Client/GUI/TechnologyItem.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "engine/Core/Alignment.h"
#include "engine/Core/Box.h"
#include "engine/Core/Message.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Surface.h"
#include "engine/Video/IconStyle.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/TechnologyItemConnector.h"

namespace tarsune::client::gui {

using orvek::core::Vector;

namespace {

const char* const ICON_STYLE = "<style height='32'/>";
constexpr float CONTENT_MARGIN = 4.0f;
// Room kept between the caption and the options, and the bar's distance
// left of the options.
constexpr float CAPTION_ROOM = 9.0f;
// Between the right edge of the technology's icon and the caption.
constexpr float CAPTION_GAP = 4.0f;
constexpr float BAR_GAP = 5.0f;
// The options' icon sizes, largest first, and the caption width the options
// leave free while they can.
const char* const OPTION_ICON_STYLES[] = {ICON_STYLE, "<style height='24'/>", "<style height='16'/>"};
constexpr float MIN_CAPTION_WIDTH = 80.0f;

} // namespace

// The node starts with no size; the widgets get their places in setDimension(). The member
// pointers do not own the widgets, the containers do, so each pointer is taken before its
// unique_ptr is moved away.
TechnologyItem::TechnologyItem(orvek::gui::GUI& gui, const tarsune::world::Technology& technology,
                               const std::string& caption, const std::string& icon, const std::string& options)
    : orvek::gui::ContentContainer(gui, Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), orvek::core::Box(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)), nullptr), technology(technology) {
    setBackgroundSurface("button");
    setContentMargin(Vector(CONTENT_MARGIN, CONTENT_MARGIN));

    orvek::gui::GUIFactory& factory = getFactory();
    auto ownedGlow = factory.createSurface(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), "glow");
    glow = ownedGlow.get();
    glow->setInteractive(false);
    addOwnChild(std::move(ownedGlow));

    auto ownedIconLabel = factory.createLabel(orvek::video::Text(icon));
    iconLabel = ownedIconLabel.get();
    iconLabel->setIconStyle(orvek::video::IconStyle(ICON_STYLE));
    iconLabel->setInteractive(false);
    addChild(std::move(ownedIconLabel));

    auto ownedCaptionLabel = factory.createLabel(orvek::video::Text(caption));
    captionLabel = ownedCaptionLabel.get();
    captionLabel->setInteractive(false);
    addChild(std::move(ownedCaptionLabel));

    auto ownedBar = factory.createImage(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), "");
    bar = ownedBar.get();
    bar->setInteractive(false);
    // The bar's size comes from setDimension() alone, and the texture is stretched to it.
    bar->setAutoSize(false);
    bar->setTexture("GUI/GradientBar");
    bar->setScaleTextureToDimension(true);
    addChild(std::move(ownedBar));

    auto ownedOptionsLabel = factory.createLabel(orvek::video::Text(options));
    optionsLabel = ownedOptionsLabel.get();
    optionsLabel->setIconStyle(orvek::video::IconStyle(ICON_STYLE));
    // The only one of the five widgets that takes input, for the hints of its icons. It therefore
    // also gets the wheel turns, which onMessage() passes on.
    optionsLabel->setInteractive(true);
    addChild(std::move(ownedOptionsLabel));

    optionsLabel->addReceiver(this);
    // Each option begins with its hint.
    for (std::size_t start = 0; start < options.size();) {
        // The search begins one past start, or it would find the tag the piece itself begins with.
        // With hint tags at 0 and 15 in 30 characters, the pieces are 0 to 14 and 15 to 29. Empty
        // markup gives no piece.
        std::size_t next = options.find("<hint>", start + 1);
        if (next == std::string::npos) {
            next = options.size();
        }
        optionPieces.push_back(options.substr(start, next - start));
        start = next;
    }
    // The label was created with the whole markup, so all pieces count as shown.
    shownOptions = optionPieces.size();
    // Comes last because applyAutoSize() reads the icon and options labels.
    setAutoSize(true);
}

// The widget pointers begin as null and are set to copies made here, so the new node does not
// point at the other's widgets. Both nodes refer to the same technology, which must outlive them.
TechnologyItem::TechnologyItem(const TechnologyItem& other)
    : orvek::gui::ContentContainer(other),
      optionPieces(other.optionPieces),
      shownOptions(other.shownOptions),
      style(other.style),
      technology(other.technology) {
    // Takes the widget's class from the pointer's type, so one helper copies surfaces, labels and
    // images.
    auto copy = [](auto* widget) { return std::make_unique<std::remove_pointer_t<decltype(widget)>>(*widget); };
    glow = addOwnChild(copy(other.glow));
    iconLabel = addChild(copy(other.iconLabel));
    captionLabel = addChild(copy(other.captionLabel));
    bar = addChild(copy(other.bar));
    optionsLabel = addChild(copy(other.optionsLabel));
    // The copy has to listen to its own label, or wheel turns over it would not reach this node.
    optionsLabel->addReceiver(this);
}

// The connectors belong to the research tree; the children to the container.
TechnologyItem::~TechnologyItem() = default;

orvek::gui::Component* TechnologyItem::clone() const {
    return new TechnologyItem(*this);
}

// The STYLE_ codes are the indexes, so the colours must stay in the order of those constants. The
// table is static, which keeps the returned reference valid.
const orvek::core::Color& TechnologyItem::getColorFromStyle(unsigned int style) {
    static const std::array<orvek::core::Color, 4> colors = {orvek::core::Color::GRAY, orvek::core::Color::WHITE,
                                                             orvek::core::Color::GREEN, orvek::core::Color::BLUE};
    return colors[style < colors.size() ? style : 0];
}

// The base class goes first, since the content's size is read right after. With content 300 wide
// and an icon of 32, the caption starts at 36 and the options may take 300 - 36 - 9 - 80 = 175.
// Options 192 wide get smaller icons; at 144 they fit, and the caption has 300 - 9 - 144 - 36 =
// 111.
void TechnologyItem::setDimension(const Vector& value) {
    orvek::gui::ContentContainer::setDimension(value);
    const Vector content = getContent().getDimension();
    iconLabel->align(orvek::core::Alignment::CENTER_LEFT);
    const float captionX = iconLabel->getDimension().getX() + CAPTION_GAP;
    // The options take the space the caption leaves them: with many of them
    // their icons get smaller, so that the caption keeps some room.
    const float optionsRoom = content.getX() - captionX - CAPTION_ROOM - MIN_CAPTION_WIDTH;
    // Starts from all options again, so that a node made wider gets back those dropped earlier.
    showOptions(optionPieces.size());
    for (const char* style : OPTION_ICON_STYLES) {
        optionsLabel->setIconStyle(orvek::video::IconStyle(style));
        if (optionsLabel->getDimension().getX() <= optionsRoom) {
            break;
        }
    }
    // Too many even at the smallest size: the first ones that fit show (the
    // node's hint lists them all).
    for (std::size_t count = shownOptions; count > 1 && optionsLabel->getDimension().getX() > optionsRoom;) {
        // Drops from the end. The last remaining option stays even when it is too wide.
        showOptions(--count);
    }
    // The caption never reaches under the options: it wraps and is cut
    // within the width left of them (at least one pixel, as no limit at all
    // would let it run on).
    const float width = content.getX() - CAPTION_ROOM - optionsLabel->getDimension().getX() - captionX;
    captionLabel->setMaxDimension(Vector(std::max(width, 1.0f), 0.0f));
    captionLabel->align(orvek::core::Alignment::CENTER_LEFT);
    // Only the vertical place from align() is kept; x moves to the right of the icon.
    captionLabel->setPosition(Vector(captionX, captionLabel->getPosition().getY()));
    optionsLabel->align(orvek::core::Alignment::CENTER_RIGHT);
    bar->setDimension(Vector(1.0f, content.getY()));
    // Needs the options label in its final place, so it follows the align() above.
    bar->setPosition(Vector(optionsLabel->getPosition().getX() - BAR_GAP, 0.0f));
    // The glow covers the whole node with its margins, not just the content.
    glow->setDimension(getStoredDimension());
}

// Joins the first pieces into new markup. The early return saves setting the caption again when
// nothing changes, which holds only while shownOptions matches the label.
void TechnologyItem::showOptions(std::size_t count) {
    if (count == shownOptions) {
        return;
    }
    std::string markup;
    for (std::size_t i = 0; i < count && i < optionPieces.size(); ++i) {
        markup += optionPieces[i];
    }
    optionsLabel->setCaption(orvek::video::Text(markup), true);
    shownOptions = count;
}

void TechnologyItem::applyAutoSize() {
    if (!isAutoSize()) {
        return;
    }
    orvek::gui::Component::applyAutoSize();
    // The lower edge of the deeper of the two labels; the caption does not count.
    const float h = std::max(iconLabel->getPosition().getY() + iconLabel->getDimension().getY(),
                             optionsLabel->getPosition().getY() + optionsLabel->getDimension().getY());
    const Vector content = getContent().getDimension();
    const float height = std::max(h, content.getY());
    const orvek::core::Box& margin = getContentMargin();
    // The margins are added back around the content. With margins of 4, content of 200 by 20 and a
    // label reaching down to 32, the node becomes 208 by 40. The qualified call avoids running the
    // whole layout of this class again.
    orvek::gui::ContentContainer::setDimension(margin.getMinCorner() + Vector(content.getX(), height) +
                                               margin.getMaxCorner());
}

// The style is stored first because the connectors read it back through getStyle() in their
// refresh().
void TechnologyItem::setStyle(unsigned int value) {
    style = value;
    const orvek::core::Color& color = getColorFromStyle(style);
    if (orvek::gui::Surface* background = getBackgroundSurface()) {
        background->setColor(color);
    }
    bar->setColor(color);
    if (style == STYLE_RESEARCHING || style == STYLE_RESEARCHED) {
        glow->setColor(color);
        glow->setVisible(true, true);
    } else {
        glow->setVisible(false, true);
    }
    for (TechnologyItemConnector* connector : connectors) {
        connector->refresh();
    }
}

// A new caption needs a new layout at the same size. The size is passed as a copy, so it cannot
// change while setDimension() writes the stored one.
void TechnologyItem::setCenterCaption(const std::string& markup) {
    captionLabel->setCaption(orvek::video::Text(markup), true);
    setDimension(Vector(getStoredDimension()));
}

// The connector is not owned and is not taken out again, so it must live as long as the style can
// change. One added twice is refreshed twice.
void TechnologyItem::addConnector(TechnologyItemConnector* connector) {
    connectors.push_back(connector);
}

void TechnologyItem::onMessage(const orvek::core::Message& message) {
    orvek::gui::ContentContainer::onMessage(message);
    if (message.getType() == orvek::gui::MessageType::WHEEL_SCROLLED) {
        sendMessage(orvek::gui::MessageType::WHEEL_SCROLLED, message.getData());
    }
}

} // namespace tarsune::client::gui
