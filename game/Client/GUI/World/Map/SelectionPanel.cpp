/*
 * Shows the selected unit with portrait, name, values, equipment and current order, and offers its
 * orders as buttons. The map HUD's ACTIVATED message leads to refresh(), which hides the panel
 * without a unit and otherwise updates each part from the HUD's current selection. A pressed
 * button is found by its position in orderButtons, and pressOrder() reads the name at the same
 * position in orderNames, so both vectors have to change together. From there an order opens the
 * refit panel, starts the choice of a target, is refused with a reason or is sent through the HUD.
 * The containers are created in a fixed order, because later ones take their size from earlier
 * ones.
 */
#include "game/Client/GUI/World/Map/SelectionPanel.h"

#include "game/Client/GUI/SceneRunner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <boost/regex.hpp>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Math.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Delegate.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Pane.h"
#include "engine/GUI/Surface.h"
#include "engine/GUI/TextBox.h"
#include "engine/Input/Key.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/Highlight.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/World/KnownTexture.h"
#include "game/Client/GUI/World/Map/BattlePanel.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/RefitPanel.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/CameraManager.h"
#include "game/Client/Scene/GroundView.h"
#include "game/Client/Scene/Overlay/OverlayView.h"
#include "game/Client/Scene/WorkshopScene.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/Core/RegEx.h"
#include "game/World/ArmorType.h"
#include "game/World/Commands/RenameUnit.h"
#include "game/World/DeviceType.h"
#include "game/World/Faction.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/TurnCount.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"
#include "game/World/WeaponType.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::map {

using orvek::core::Vector;
using orvek::input::Key;
using tarsune::world::Order;
using tarsune::world::Unit;

namespace {

constexpr int ALT = Key::LEFT_ALT;

// The shortcut of an order: the key, and Alt or nothing as its modifier.
const std::map<std::string, std::pair<int, bool>>& shortcuts() {
    // Each combination of key and Alt occurs once, so no two orders compete for the same keys. A
    // letter may serve twice: T grows a forest and Alt+T clears one. A new order needs a free
    // combination; an order that is not in the table still gets its button, only without a key.
    static const std::map<std::string, std::pair<int, bool>> table{
        {Order::AUTOMATIZE, {'A', false}},        {Order::BUILD_CITY, {'B', false}},
        {Order::BUILD_FARM, {'F', false}},        {Order::BUILD_FORT, {'O', false}},
        {Order::BUILD_MINE, {'M', false}},        {Order::BUILD_ROAD, {'R', false}},
        {Order::CLEAR_FOREST, {'T', true}},       {Order::CLEAR_FUNGUS, {'U', true}},
        {Order::CLEAR_WASTELAND, {'W', true}},    {Order::DISBAND, {Key::DELETE, false}},
        {Order::HOLD_POSITION, {'D', false}},     {Order::GROW_FOREST, {'T', false}},
        {Order::GROW_FUNGUS, {'U', false}},       {Order::GUARD, {'G', false}},
        {Order::HEAL, {'H', false}},              {Order::IMPROVE_CLOSEST_CITY, {'A', true}},
        {Order::IMPROVE_ECOREGION, {'C', false}}, {Order::DESTROY_IMPROVEMENT, {'D', true}},
        {Order::DESTROY_ROAD, {'R', true}},       {Order::REFIT, {'E', false}},
        {Order::SKIP, {'S', false}},              {Order::WORSEN_ECOREGION, {'C', true}},
    };
    return table;
}

void setTexture(orvek::gui::Image& image, const std::string& name) {
    tarsune::client::gui::world::setKnownTexture(image, name);
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
long roundHalfAway(double value) {
    return std::lround(value);
}

} // namespace

// The stats row comes first because the height check needs its size, and the portrait comes before
// the management column, which takes the width left beside it. The portrait scene has to exist
// before createPortraitField(), which decides by it whether the image gets the rendered texture.
SelectionPanel::SelectionPanel(MapHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(350.0f, 286.0f),
                        hud.getWorld().getLanguageManager().get("GUI/Selection"), nullptr),
      hud(hud) {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene();
    // The portrait is a scene of its own; without the map's scene (a client
    // without graphics) there is nothing to render it with.
    if (scene != nullptr) {
        orvek::gui::GUI& gui = getGUI();
        portraitScene = std::make_unique<tarsune::client::scene::WorkshopScene>(
            hud.getWorld(), gui.getVideo(), gui.getCore(), gui.getAudio(), &gui.getInput(), "Portrait",
            Vector(160.0f, 212.0f));
        // The portrait draws into its own texture; the runner gives the
        // widgets after it the window's framebuffer back.
        portraitRunner = std::make_unique<tarsune::client::gui::SceneRunner>(portraitScene.get(), gui.getVideo(), false);
        auto ownedPortraitDelegate = factory.createDelegate(*portraitRunner);
        portraitDelegate = ownedPortraitDelegate.get();
        portraitDelegate->setInteractive(false);
        portraitDelegate->setProgressive(true);
        addOwnChild(std::move(ownedPortraitDelegate));
    }
    createAdditionalOrdersContainer();
    getContent().setLayout(factory.createFlowLayout(0, orvek::gui::Layout::GAP_DEFAULT));
    createStatsContainer();
    // The panel grows where its title and frame leave the portrait too little room.
    const float needed = statsContainer->getDimension().getY() + orvek::gui::Layout::GAP_DEFAULT.getY() + 216.0f;
    // The 216 are the portrait's 212 plus a margin of 2 above and below. With a stats row of 44
    // and a gap of 4 the content needs 264; if it has only 256, the panel grows by 8, from 286 to
    // 294. This has to happen before the management column is created, as that takes over the
    // content height.
    if (getContent().getDimension().getY() < needed) {
        setDimension(Vector(getDimension().getX(), getDimension().getY() + needed - getContent().getDimension().getY()));
    }
    createPortraitField();
    createManagementContainer();
    const Vector ordersPosition = ordersContainer->getPosition();
    // The position of the orders field counts from the management column, so the column's own
    // offset is added to bring the pane level with it. The pane starts 14 before the panel's right
    // edge and extends beyond it.
    additionalOrdersPane->setPosition(Vector(getDimension().getX() - 14.0f,
                                             managementContainer->getPosition().getY() + ordersPosition.getY()));
    additionalOrdersPane->setContentMargin(Vector(4.0f, 4.0f));
    additionalOrdersPane->getContent().setLayout(factory.createFlowLayout(0, orvek::gui::Layout::GAP_DEFAULT));
    additionalOrdersPane->setBlendFactor(1.0);
    portraitImage->addReceiver(this);
    if (scene != nullptr) {
        scene->getGroundView().addReceiver(this);
    }
    // The battle panel's SHOWN and HIDDEN messages decide whether the pane with the additional
    // orders has to give way.
    if (BattlePanel* battle = hud.getBattlePanel()) {
        battle->addReceiver(this);
    }
    hud.addReceiver(this);
}

SelectionPanel::~SelectionPanel() {
    // refreshOrders() may have left the marker attached to an order button, so it goes before
    // anything else is taken down.
    highlight.reset();
    // The delegate drives the portrait scene: it goes before the scene does.
    if (portraitDelegate != nullptr) {
        if (orvek::gui::Container* parent = portraitDelegate->getParent()) {
            // The qualified name calls Container's own version and bypasses any override. The
            // parent has to let go of the delegate before the deletion below, or it would keep a
            // pointer to a deleted child.
            parent->orvek::gui::Container::removeChild(portraitDelegate);
        }
        delete portraitDelegate;
    }
}

void SelectionPanel::createAdditionalOrdersContainer() {
    additionalOrdersPane = addOwnChild(getGUI().getFactory().createPane());
    // The pane starts hidden; refreshAdditionalOrdersContainer() shows it once it holds buttons
    // and the setting allows it.
    additionalOrdersPane->setVisible(false, false);
}

// The raw pointers are kept for later access while ownership moves to the containers. Other
// methods measure nameBox and statsLabel, so this has to run before createOrdersContainer().
void SelectionPanel::createStatsContainer() {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    const float width = getContent().getDimension().getX();
    auto ownedStatsContainer =
        factory.createLayoutContainer(factory.createFlowLayout(0, orvek::gui::Layout::GAP_DEFAULT));
    statsContainer = ownedStatsContainer.get();
    auto ownedNameBox = factory.createTextBox();
    nameBox = ownedNameBox.get();
    nameBox->setDimension(Vector(width, nameBox->getDimension().getY()));
    // Without its background the box looks like a heading, although it can be edited.
    if (orvek::gui::Surface* background = nameBox->getBackgroundSurface()) {
        background->setVisible(false, false);
    }
    nameBox->getLabel()->setAlignment(4);
    nameBox->setMatchRegEx(tarsune::core::RegEx::UNIT_NAME);
    nameBox->setInfoAlignment(4);
    nameBox->setCaption(orvek::video::Text(hud.getWorld().getLanguageManager().get("GUI/NoUnitSelected")));
    auto ownedStatsLabel = factory.createLabel(orvek::video::Text(""));
    statsLabel = ownedStatsLabel.get();
    statsLabel->setAlignment(4);
    // Equal minimum and maximum heights hold the line at 16 whatever the text, so the heights
    // calculated from it stay right.
    statsLabel->setMinDimension(Vector(0.0f, 16.0f));
    statsLabel->setMaxDimension(Vector(0.0f, 16.0f));
    statsContainer->setDimension(
        Vector(width, nameBox->getDimension().getY() + statsLabel->getDimension().getY() + 4.0f));
    statsContainer->addChild(std::move(ownedNameBox));
    statsContainer->addChild(std::move(ownedStatsLabel));
    addChild(std::move(ownedStatsContainer));
    nameBox->addReceiver(this);
}

void SelectionPanel::createPortraitField() {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    const Vector size(160.0f, 212.0f);
    // The field is 164 by 216; its margin of 2 on each side leaves exactly the 160 by 212 of the
    // image, the same size the portrait scene is created with.
    portraitField =
        addChild(factory.createField(Vector(0.0f, 0.0f), Vector(size.getX() + 4.0f, size.getY() + 4.0f), nullptr));
    portraitField->setContentMargin(Vector(2.0f, 2.0f));
    auto ownedPortraitImage = factory.createImage(Vector(0.0f, 0.0f), size, "");
    portraitImage = ownedPortraitImage.get();
    if (portraitScene != nullptr) {
        // Only a client with a portrait scene has something to show under this name; otherwise the
        // image stays without this texture.
        portraitImage->setTexture("Dynamic/Portrait");
    }
    portraitImage->setTransformation(2);
    portraitField->addChild(std::move(ownedPortraitImage));
}

void SelectionPanel::createManagementContainer() {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    auto ownedManagementContainer =
        factory.createLayoutContainer(factory.createFlowLayout(0, orvek::gui::Layout::GAP_DEFAULT));
    managementContainer = ownedManagementContainer.get();
    // The column takes the width the portrait leaves in the content row (at
    // most 164), so that the flow layout keeps it beside the portrait.
    const float left = getContent().getDimension().getX() - portraitField->getDimension().getX() -
                       orvek::gui::Layout::GAP_DEFAULT.getX();
    // With a content width of 338, a portrait field of 164 and a gap of 4, 170 remain and the
    // column takes 164. With a content width of 330 only 162 remain and the column takes all of
    // them.
    managementContainer->setDimension(Vector(std::min(164.0f, left), getContent().getDimension().getY()));
    addChild(std::move(ownedManagementContainer));
    // The orders field comes last, because it receives the height that the two fields before it
    // leave.
    createLoadoutContainer();
    createCurrentOrderContainer();
    createOrdersContainer();
}

void SelectionPanel::createLoadoutContainer() {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    auto ownedLoadoutContainer =
        factory.createField(Vector(0.0f, 0.0f), Vector(managementContainer->getDimension().getX(), 40.0f),
                            factory.createFlowLayout(4, Vector(8.0f, 4.0f)));
    loadoutContainer = ownedLoadoutContainer.get();
    loadoutContainer->setContentMargin(Vector(4.0f, 4.0f));
    // Four icons of 32 with three gaps of 8 take 152, and with the margin of 4 on both sides 160,
    // which fits a column of 164 in one row. The loop writes each new image into its member
    // through the pointer and switches automatic sizing off, so that an icon's texture does not
    // change its size.
    for (orvek::gui::Image** image : {&unitTypeImage, &weaponImage, &armorImage, &deviceImage}) {
        auto ownedImage = factory.createImage(Vector(0.0f, 0.0f), Vector(32.0f, 32.0f), "");
        *image = ownedImage.get();
        (*image)->setAutoSize(false);
        (*image)->setDimension(Vector(32.0f, 32.0f));
        loadoutContainer->addChild(std::move(ownedImage));
    }
    managementContainer->addChild(std::move(ownedLoadoutContainer));
}

void SelectionPanel::createCurrentOrderContainer() {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    auto ownedCurrentOrderContainer =
        factory.createField(Vector(0.0f, 0.0f), Vector(managementContainer->getDimension().getX(), 44.0f),
                            factory.createFlowLayout(0, orvek::gui::Layout::GAP_DEFAULT));
    currentOrderContainer = ownedCurrentOrderContainer.get();
    currentOrderContainer->setContentMargin(Vector(4.0f, 4.0f));
    cancelOrderButton = currentOrderContainer->addChild(factory.createImageButton());
    auto ownedCurrentOrderLabel = factory.createLabel(orvek::video::Text(""));
    currentOrderLabel = ownedCurrentOrderLabel.get();
    currentOrderLabel->setAutoSize(false);
    const Vector content = currentOrderContainer->getContent().getDimension();
    // The label gets what the button leaves of the row. In a column of 164 the content is 156
    // wide; a button of 36 and a space of 4 leave 116. Longer status texts wrap within that width.
    currentOrderLabel->setDimension(
        Vector(content.getX() - (cancelOrderButton->getDimension().getX() + 4.0f), content.getY()));
    currentOrderLabel->setAlignment(3);
    currentOrderLabel->setWordCut(true);
    currentOrderLabel->setWordWrap(true);
    currentOrderContainer->addChild(std::move(ownedCurrentOrderLabel));
    // Both stay hidden until refreshCurrentOrder() finds a unit of the controlling player.
    cancelOrderButton->setVisible(false, false);
    currentOrderLabel->setVisible(false, false);
    cancelOrderButton->addReceiver(this);
    managementContainer->addChild(std::move(ownedCurrentOrderContainer));
}

void SelectionPanel::createOrdersContainer() {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    // The column was given the whole content height although the stats row above it takes a part,
    // so the heights of the name box and the stats line come off along with those of the two
    // fields. With a column of 264, a name box of 24 and a stats line of 16, 264 - 16 - 16 - 44 -
    // 40 - 24 = 124 remain.
    const float height = managementContainer->getDimension().getY() - 16.0f - statsLabel->getDimension().getY() -
                         currentOrderContainer->getDimension().getY() - loadoutContainer->getDimension().getY() -
                         nameBox->getDimension().getY();
    auto ownedOrdersContainer =
        factory.createField(Vector(0.0f, 0.0f), Vector(managementContainer->getDimension().getX(), height),
                            factory.createFlowLayout(0, orvek::gui::Layout::GAP_DEFAULT));
    ordersContainer = ownedOrdersContainer.get();
    ordersContainer->setContentMargin(Vector(4.0f, 4.0f));
    // The marker has to exist before the first refreshOrders(), which detaches it without asking.
    highlight = std::make_unique<tarsune::client::gui::Highlight>(getGUI());
    auto ownedAdditionalOrdersToggle = factory.createImageButton();
    additionalOrdersToggle = ownedAdditionalOrdersToggle.get();
    additionalOrdersToggle->setHint(
        orvek::video::Text(hud.getWorld().getLanguageManager().get("GUI/ShowAdditionalOrders")), true);
    // The toggle stays in this field for good and is only shown or hidden, while the order buttons
    // added after it are replaced with each refresh.
    ordersContainer->addChild(std::move(ownedAdditionalOrdersToggle));
    additionalOrdersToggle->setVisible(false, false);
    additionalOrdersToggle->addReceiver(this);
    managementContainer->addChild(std::move(ownedOrdersContainer));
}

// Tells callers whether the player is typing a name; a box that does not exist yet counts as no
// input.
bool SelectionPanel::isNameInput() const {
    return nameBox != nullptr && nameBox->isInput();
}

bool SelectionPanel::isShowAdditionalOrders() const {
    orvek::core::Core* core = getCore();
    // Without a core, a configuration or a stored value, the additional orders stay folded. The
    // value is looked up before it is read, so getBool() is not asked for a missing entry.
    orvek::core::ConfigManager* config = core != nullptr ? core->getConfigManager() : nullptr;
    return config != nullptr && config->contains("ShowAdditionalOrders") != nullptr &&
           config->getBool("ShowAdditionalOrders");
}

// Returns null for an order that has no button at the moment, for instance because it is hidden or
// not available to the player. The pointer is good only until the next refreshOrders(), which
// replaces the buttons.
orvek::gui::ImageButton* SelectionPanel::getOrderButton(const std::string& name) const {
    const auto found = std::find(orderNames.begin(), orderNames.end(), name);
    return found == orderNames.end() ? nullptr : orderButtons[static_cast<std::size_t>(found - orderNames.begin())];
}

void SelectionPanel::refresh() {
    Unit* unit = hud.getSelectedUnit();
    if (unit != nullptr) {
        setVisible(true, true);
        refreshPortrait();
        refreshLoadout();
        refreshCurrentOrder();
        refreshOrders();
    } else {
        setVisible(false, true);
    }
    if (tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene()) {
        // This runs without a unit too, so that the overlay is also told when the selection has
        // become empty.
        scene->getOverlayView().showMovementLine(unit);
    }
}

void SelectionPanel::refreshPortrait() {
    Unit* unit = hud.getSelectedUnit();
    if (unit == nullptr || portraitScene == nullptr) {
        return;
    }
    // White serves units without a player or without a faction.
    orvek::core::Color color = orvek::core::Color::WHITE;
    if (unit->getPlayer() != nullptr && unit->getPlayer()->getFaction() != nullptr) {
        color = unit->getPlayer()->getFaction()->getColor();
    }
    portraitScene->setUnitSpec(&unit->getSpec(), color);
}

void SelectionPanel::refreshLoadout() {
    Unit* unit = hud.getSelectedUnit();
    if (unit == nullptr) {
        return;
    }
    const bool own = unit->belongsToController();
    // The name is text a player has typed, so it is set as plain text and not as markup like the
    // other captions.
    nameBox->setCaption(orvek::video::Text::fromPlainText(unit->getName()));
    // A unit of another player shows its name, but the box is locked and the rename icon is
    // missing.
    nameBox->setEnabled(own);
    nameBox->getLabel()->setStringStyle("<style name='Heading'/>");
    nameBox->setInfoCaption(orvek::video::Text(own ? "<icon texture='Icons/Rename'/>" : ""));

    std::string stats = unit->getRankString() + "  " + unit->getPowerString() + "  ";
    // A unit with no movement left shows that value in grey. The default style that follows in
    // either case keeps the grey from spreading to sight, upkeep and health.
    if (unit->getMovement() == 0.0) {
        stats += "<style color='Gray'/>";
    }
    stats += unit->getMovementString() + "<style color='Default'/>" + "  " + unit->getSightString() + "  " +
             unit->getUpkeepString() + "  " + unit->getHealthString();
    statsLabel->setCaption(orvek::video::Text(stats), true);
    // The position depends on the label's width, so it is calculated after the new caption is set.
    statsLabel->setPosition(Vector(orvek::core::Math::alignX(statsLabel->getDimension().getX(),
                                                             statsContainer->getDimension().getX(), 1),
                                   statsLabel->getPosition().getY()));
    statsLabel->setVisible(true, false);

    tarsune::world::World& world = hud.getWorld();
    const tarsune::world::WorldParameters* parameters = &world.getParameters();
    const tarsune::world::Player* player = unit->getPlayer();
    const tarsune::world::UnitType* type = unit->getType();
    // An image without an entity is hidden instead of keeping the icon of the unit selected
    // before. Otherwise icon, tint and hint all come from the entity, and the hint takes the world
    // parameters and the unit's player into account.
    auto show = [&](orvek::gui::Image* image, const tarsune::world::TieredEntity* entity, const std::string& icon) {
        if (entity == nullptr) {
            image->setVisible(false, false);
            return;
        }
        setTexture(*image, icon);
        image->setColor(entity->getColor());
        image->setHint(orvek::video::Text(entity->getHint(parameters, player)), true);
        image->setVisible(true, false);
    };
    // The icon name is evaluated before show() can test the entity for null, so each call has to
    // guard its own getIcon().
    show(unitTypeImage, type, type != nullptr ? type->getIcon() : "");
    const tarsune::world::WeaponType* weapon = unit->getWeaponType();
    // The weapon's icon depends on the category of the unit type, so both have to be present to
    // ask for it.
    show(weaponImage, weapon,
         weapon != nullptr && type != nullptr ? weapon->getIcon(type->getCategoryName()) : std::string());
    const tarsune::world::ArmorType* armor = unit->getArmorType();
    show(armorImage, armor, armor != nullptr ? armor->getIcon() : "");
    const tarsune::world::DeviceType* device = unit->getDeviceType();
    show(deviceImage, device, device != nullptr ? device->getIcon() : "");
}

void SelectionPanel::refreshCurrentOrder() {
    Unit* unit = hud.getSelectedUnit();
    if (unit == nullptr || !unit->belongsToController()) {
        cancelOrderButton->setVisible(false, false);
        currentOrderLabel->setVisible(false, false);
        return;
    }
    cancelOrderButton->setEnabled(true);
    // The cancel button carries the picture of the unit's present status, so one button both shows
    // the order and ends it.
    setTexture(*cancelOrderButton->getImage(), unit->getStatusTexture());
    cancelOrderButton->setHint(orvek::video::Text(hud.getWorld().getLanguageManager().get("GUI/CancelOrder")), true);
    cancelOrderButton->setVisible(true, false);
    currentOrderLabel->setCaption(orvek::video::Text(unit->getStatusString()), true);
    currentOrderLabel->setVisible(true, false);
}

// Builds the buttons anew for each refresh. Orders that are hidden or not available to the
// controlling player get none, while those that are merely impossible right now appear greyed with
// the reason in their hint.
void SelectionPanel::refreshOrders() {
    Unit* unit = hud.getSelectedUnit();
    // The marker may sit on one of the buttons that are about to go, so it is detached first.
    highlight->detach();
    for (orvek::gui::ImageButton* button : orderButtons) {
        if (orvek::gui::Container* parent = button->getParent()) {
            parent->removeChild(button);
        }
        // Deletion is left to the GUI for later, because this method can run while a button's own
        // message is being handled: pressOrder() calls it after refusing an order. Deleting at
        // once would destroy the sender in the middle of its call.
        getGUI().registerForDeletion(button);
    }
    // Names and buttons are cleared together, since a position in one vector is used to read the
    // other.
    orderButtons.clear();
    orderNames.clear();
    additionalOrdersToggle->setVisible(false, false);
    tarsune::world::World& world = hud.getWorld();
    if (unit == nullptr || unit->getType() == nullptr || !world.hasController()) {
        // Even without orders the pane and its toggle have to be updated, or they would stay as
        // the previous unit left them.
        refreshAdditionalOrdersContainer();
        return;
    }
    const tarsune::world::Player& controller = world.getController();
    const orvek::core::LanguageManager& language = world.getLanguageManager();
    for (const Order* order : unit->getType()->getOrders()) {
        if (order == nullptr || order->isHidden() || !order->getActions().isAvailable(controller)) {
            continue;
        }
        std::string hint;
        // An order whose hint cannot be built still gets its button; it starts with an empty hint
        // and a warning goes to the log.
        try {
            hint = order->getHint(language);
        } catch (const orvek::core::Exception& exception) {
            ORVEK_WARNING(std::string("An order without a hint: ") + exception.what());
        }
        auto ownedButton = getGUI().getFactory().createImageButton();
        orvek::gui::ImageButton* button = ownedButton.get();
        setTexture(*button->getImage(), order->getIcon());
        const auto shortcut = shortcuts().find(order->getName());
        if (shortcut != shortcuts().end()) {
            if (shortcut->second.second) {
                button->addKey(shortcut->second.first, ALT);
            } else {
                button->addKey(shortcut->second.first, std::vector<int>{});
            }
        }
        // The hint for disbanding takes the sale value as a whole number, so 7.5 is shown as 8.
        if (order->getName() == Order::DISBAND) {
            hint = (orvek::core::Formatter(hint) % roundHalfAway(unit->getSellValue(false))).str();
        } else if (const std::string* whole = language.contains(order->getIcon() + "HintWhole");
                   order->getName() == Order::HEAL && whole != nullptr && unit->getHealth() >= 1.0) {
            // A unit at full health has nothing to heal.
            hint = *whole;
        } else if (order->getName() == Order::HEAL) {
            // At a health of 0.4 and a rate of 0.25, 0.6 / 0.25 = 2.4 is rounded up to 3 turns,
            // and the rate is shown as 25. The test for a positive rate also keeps the division
            // away from zero.
            const double rate = unit->getHealingRate();
            // Without healing the unit never gets well.
            const std::string turns =
                rate > 0.0 ? orvek::core::toString(static_cast<long>(std::ceil((1.0 - unit->getHealth()) / rate)))
                           : language.get("GUI/INFINITY");
            const std::string key = tarsune::world::TurnCount::keyOf(language, order->getIcon() + "Hint", turns);
            // The key depends on the number of turns. If the language has no text under it, the
            // order's general hint is used as the pattern and receives the same two values.
            const std::string* form = language.contains(key);
            orvek::core::Formatter formatter(form != nullptr ? *form : hint);
            formatter % roundHalfAway(rate * 100.0) % turns;
            hint = formatter.str();
        }
        // Validity is judged against the unit's target, so its own territory is set as the target
        // for a moment and the previous one is restored below. Both questions, whether the order
        // is valid and what stands in the way, have to be asked between the two calls.
        unit->setTarget(unit->getTerritory(), true);
        const bool enabled = order->getActions().isValid(*unit);
        // A greyed order says what stands in the way.
        const std::string obstacle = enabled ? std::string() : order->getActions().getObstacle(*unit);
        unit->setTarget(unit->getPreviousTarget(), true);
        // An obstacle for which the language has no text adds nothing to the hint. The line break
        // is put in only when there is already something to separate.
        if (const std::string* reason = obstacle.empty() ? nullptr : language.contains(obstacle)) {
            hint += (hint.empty() ? "" : "<br/>") + *reason;
        }
        button->setHint(orvek::video::Text(hint), true);
        button->setEnabled(enabled);
        // Founding a city is the one order that is pointed out, and only while it can be given.
        if (enabled && order->getName() == Order::BUILD_CITY) {
            highlight->attachTo(*button);
        }
        button->addReceiver(this);
        // Button and name are appended side by side and before the choice of container, so their
        // positions match for ordinary and additional orders alike.
        orderButtons.push_back(button);
        orderNames.push_back(order->getName());
        if (order->isAdditional()) {
            additionalOrdersPane->addChild(std::move(ownedButton));
        } else {
            ordersContainer->addChild(std::move(ownedButton));
        }
    }
    refreshAdditionalOrdersContainer();
}

void SelectionPanel::refreshAdditionalOrdersContainer() {
    const unsigned int count = additionalOrdersPane->getContent().getChildrenCount();
    if (count > 0) {
        // The buttons stand three to a column. Each column takes 40 with its gap, and the last gap
        // is dropped: 3 buttons need 36, and 4 need two columns or 76. Without the conversion to
        // float, 4 / 3 would already be cut to 1 before rounding up.
        const float columns = std::ceil(static_cast<float>(count) / 3.0f);
        additionalOrdersPane->setContentDimension(
            Vector(columns * 40.0f - 4.0f, ordersContainer->getContent().getDimension().getY()));
        // The toggle appears whenever there are additional orders, whereas the pane also needs the
        // player's setting.
        additionalOrdersPane->setVisible(isShowAdditionalOrders(), false);
        additionalOrdersToggle->setVisible(true, false);
        additionalOrdersToggle->align(8);
    } else {
        additionalOrdersPane->setVisible(false, false);
        additionalOrdersToggle->setVisible(false, false);
    }
    // The picture follows the pane's visibility, so it is chosen after the pane has been shown or
    // hidden.
    additionalOrdersToggle->getImage()->setTexture(additionalOrdersPane->isVisible() ? "Orders/HideAdditionalOrders"
                                                                                     : "Orders/ShowAdditionalOrders");
}

void SelectionPanel::rename() {
    Unit* unit = hud.getSelectedUnit();
    // The selection may have changed while the name was being typed, so the owner is checked again
    // here.
    if (unit == nullptr || !unit->belongsToController()) {
        return;
    }
    const std::string name = nameBox->getCaption();
    // What the box's filter lets through while typing is checked whole once
    // more: a pasted name may not be a name.
    if (!boost::regex_match(name, tarsune::core::RegEx::UNIT_NAME)) {
        ORVEK_WARNING("A unit name that is not a valid name was not set: \"" + name + "\".");
        // The box goes back to the unit's present name, so the rejected text does not stand there
        // as if it had been accepted.
        nameBox->setCaption(orvek::video::Text::fromPlainText(unit->getName()));
        return;
    }
    // The command receives only the unit and takes the new name from it, so the name has to be set
    // before the command is created.
    unit->setName(name);
    ServerCommand::send(getGUI(), tarsune::world::RenameUnit(*unit));
}

// The index has to be a valid position in orderNames; onMessage() derives it from the position of
// the pressed button. The owner is checked here because refreshOrders() creates buttons without
// asking whose unit it is.
void SelectionPanel::pressOrder(std::size_t index) {
    Unit* unit = hud.getSelectedUnit();
    if (unit == nullptr || !unit->belongsToController() || unit->getType() == nullptr) {
        return;
    }
    const std::string& name = orderNames[index];
    // Refitting needs a design first, so it only opens its panel; no order is sent from here.
    if (name == Order::REFIT) {
        if (RefitPanel* refit = hud.getRefitPanel()) {
            refit->setVisible(true, true);
            refit->bringToFront();
        }
        return;
    }
    // The order is looked up again by name in the unit's current type. If that type does not have
    // it, the press has no effect.
    const Order* order = unit->getType()->getOrderByName(name);
    if (order == nullptr) {
        return;
    }
    if (order->hasTargetRequirement()) {
        // An order that needs a target is not sent yet: the HUD enters its target mode and is told
        // whether a path is required as well.
        hud.setSelectionTargetMode(true, order, order->hasPathRequirement());
        return;
    }
    // An order for the unit's own territory that makes no sense there (a
    // farm on the city's own ground, given by its key or by a button the
    // unit's last move left behind) is refused with its reason, not sent
    // to do nothing.
    const std::string obstacle = getObstacleHere(*unit, *order);
    if (!obstacle.empty()) {
        const orvek::core::LanguageManager& language = hud.getWorld().getLanguageManager();
        const std::string* reason = language.contains(obstacle);
        // An obstacle without a text in the language is shown by its key, so the player gets some
        // answer in any case.
        hud.getWorldHUD().setMessageCaption(orvek::video::Text(reason != nullptr ? *reason : obstacle));
        // The buttons are rebuilt so that they match the unit's present place and show the refused
        // order as it now stands.
        refreshOrders();
        return;
    }
    // Target and order are entered in the HUD first, since the sending call takes no arguments and
    // works with what was set.
    hud.setSelectionTargetAndOrder(unit->getTerritory(), order);
    hud.sendSelectionTargetAndOrder();
}

// An empty result means that nothing speaks against sending, which includes a unit without a
// territory. For an order that is not valid there the result is never empty: if the actions name
// no obstacle, a general message key takes its place.
std::string SelectionPanel::getObstacleHere(Unit& unit, const Order& order) {
    if (unit.getTerritory() == nullptr || unit.isValidOrderForTarget(order.getName(), *unit.getTerritory())) {
        return "";
    }
    // The same temporary target as in refreshOrders(): the obstacle is read while the unit's own
    // territory is the target, and the previous target is restored before returning.
    unit.setTarget(unit.getTerritory(), true);
    const std::string obstacle = order.getActions().getObstacle(unit);
    unit.setTarget(unit.getPreviousTarget(), true);
    return obstacle.empty() ? "Messages/OrderNotHere" : obstacle;
}

bool SelectionPanel::handle() {
    return orvek::gui::Panel::handle();
}

// Each known sender has its own branch, which returns even if the type of message does not matter
// to it. What remains is compared with the order buttons, so a message from any other sender has
// no effect.
void SelectionPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    const unsigned int type = message.getType();
    if (sender == &hud) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            refresh();
        }
        return;
    }
    if (BattlePanel* battle = hud.getBattlePanel(); battle != nullptr && sender == battle) {
        if (type == orvek::gui::MessageType::HIDDEN) {
            // After the battle the pane returns only if it holds buttons and the setting still
            // asks for it.
            refreshAdditionalOrdersContainer();
        } else if (type == orvek::gui::MessageType::SHOWN) {
            additionalOrdersPane->setVisible(false, false);
        }
        return;
    }
    if (sender == nameBox) {
        if (type == orvek::gui::MessageType::VALUE_CHANGED) {
            rename();
        }
        return;
    }
    if (sender == cancelOrderButton) {
        if (type == orvek::gui::MessageType::ACTIVATED && hud.getSelectedUnit() != nullptr &&
            hud.getSelectedUnit()->belongsToController()) {
            hud.showSelectionMovementLine(nullptr, nullptr);
            // An empty target together with an empty order stands for the cancellation. It goes
            // through the same sending call as a real order, after the movement line has been
            // updated.
            hud.setSelectionTargetAndOrder(nullptr, nullptr);
            hud.sendSelectionTargetAndOrder();
        }
        return;
    }
    if (sender == portraitImage) {
        if (type == orvek::gui::MessageType::PRESSED) {
            Unit* unit = hud.getSelectedUnit();
            tarsune::client::scene::WorldScene* scene = hud.getScreen().getScene();
            // A press on the portrait moves the camera to the unit, which needs both a territory
            // to look at and a scene to move in.
            if (unit != nullptr && unit->getTerritory() != nullptr && scene != nullptr) {
                scene->getCameraManager().setFocusTarget(unit->getTerritory()->getPosition(), false);
            }
        }
        return;
    }
    if (sender == additionalOrdersToggle) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            if (orvek::core::Core* core = getCore(); core != nullptr && core->getConfigManager() != nullptr) {
                // A switch is stored as "1" or "0", the only texts its pattern reads back.
                core->getConfigManager()->set("ShowAdditionalOrders", !isShowAdditionalOrders());
                // The choice is saved at once, so it does not depend on a later save.
                tarsune::client::gui::GUI::saveSettings(getGUI());
            }
            // Called after the setting has changed, because it reads the new value to show or hide
            // the pane and to pick the toggle's picture.
            refreshAdditionalOrdersContainer();
        }
        return;
    }
    if (type == orvek::gui::MessageType::ACTIVATED && !orderButtons.empty()) {
        const auto found = std::find(orderButtons.begin(), orderButtons.end(), sender);
        if (found != orderButtons.end()) {
            // pressOrder() may rebuild orderButtons and so invalidate the iterator. The position
            // is therefore calculated before the call, and nothing uses the iterator afterwards.
            pressOrder(static_cast<std::size_t>(found - orderButtons.begin()));
        }
    }
}

} // namespace tarsune::client::gui::world::map
