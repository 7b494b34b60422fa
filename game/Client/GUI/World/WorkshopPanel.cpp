/*
 * Lets the player assemble unit designs from a class, a weapon, an armor and a device. While the
 * panel is open the edits go straight into the player's design registry, which serves as a working
 * copy. A snapshot taken on SHOWN is put back on HIDDEN, and the edited set is then performed as a
 * command. In between, onMessage turns widget messages into edits, and a successful edit ends in
 * refresh, which rebuilds the lists, renames the selected design after its parts and updates name,
 * figures and preview. Designs are found by the name of their list row, so row names and registry
 * names must agree.
 */
#include "game/Client/GUI/World/WorkshopPanel.h"

#include "game/Client/GUI/SceneRunner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <vector>

#include <boost/regex.hpp>

#include "engine/Core/Alignment.h"
#include "engine/Core/Component.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Math.h"
#include "engine/Core/Message.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Container.h"
#include "engine/GUI/Delegate.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/Surface.h"
#include "engine/GUI/TextBox.h"
#include "engine/Input/Key.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Text.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/Video.h"
#include "game/Client/Scene/WorkshopScene.h"
#include "game/Core/Data.h"
#include "game/Core/RegEx.h"
#include "game/World/ArmorType.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/Commands/SetUnitDesigns.h"
#include "game/World/DeviceType.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/Sorter.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitDesignFactory.h"
#include "game/World/UnitDesignManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponBranches.h"
#include "game/World/WeaponType.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::world {

using orvek::core::Vector;
using tarsune::world::UnitDesign;

// Relative to a data directory: newDesign puts the directory in front before it opens the file.
const std::string WorkshopPanel::DEFAULT_DESIGN_FILE = "World/UnitDesigns/-Trooper0+Automatic0+None+Best.xml";

namespace {

constexpr float WORKSHOP_WIDTH = 760.0f;
constexpr float WORKSHOP_HEIGHT = 547.0f;
constexpr float LEFT_WIDTH = 240.0f;

// The name of the selected row, or empty.
std::string selectedName(const orvek::gui::List& list) {
    // An ID below 0 means that no row is selected. The test must come before the cast, which would
    // turn -1 into a huge index.
    const int id = list.getSelectedItemID();
    return id < 0 ? std::string() : list.getItem(static_cast<unsigned int>(id))->getName();
}

std::string selectedName(const orvek::gui::DropList& list) {
    const int id = list.getSelectedItemID();
    return id < 0 ? std::string() : list.getItem(static_cast<unsigned int>(id))->getName();
}

} // namespace


WorkshopPanel::WorkshopPanel(WorldHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(WORKSHOP_WIDTH, WORKSHOP_HEIGHT),
                        hud.getGUI().getCore()->getLanguageManager()->get("GUI/Workshop"), nullptr),
      hud(hud) {
    // The preview needs the client's scene video; over a bare toolkit root
    // (the HUDs' headless tests) the panel shows none.
    if (auto* clientGUI = dynamic_cast<tarsune::client::gui::GUI*>(&getGUI())) {
        // The scene measures 494 by 437 (760 - 266 and 547 - 110). It has to exist before create
        // runs, because create takes the proportions of the preview picture from it and picks the
        // picture's texture by whether there is a scene.
        scene = std::make_unique<tarsune::client::scene::WorkshopScene>(
            hud.getScreen().getWorld(), clientGUI->getSceneVideo(), getCore(), getAudio(), &getInput(), "Workshop",
            Vector(WORKSHOP_WIDTH - 266.0f, WORKSHOP_HEIGHT - 110.0f));
        sceneRunner = std::make_unique<tarsune::client::gui::SceneRunner>(scene.get(), getVideo(), false);
        auto ownedSceneDelegate = getFactory().createDelegate(*sceneRunner);
        sceneDelegate = ownedSceneDelegate.get();
        sceneDelegate->setInteractive(false);
        sceneDelegate->setProgressive(true);
        addChild(std::move(ownedSceneDelegate));
    }
    getContent().setLayout(getFactory().createFlowLayout(0, orvek::gui::Layout::GAP_DEFAULT));
    create();
    // The panel listens to itself: its own SHOWN and HIDDEN messages take the snapshot of the
    // designs and send the edits.
    addReceiver(this);
}

WorkshopPanel::~WorkshopPanel() {
    // The delegate points at the scene: it goes first.
    delete sceneDelegate;
    sceneDelegate = nullptr;
}

// Appends one part choice to the column: an empty component of full width and no height, a centred
// caption and the drop list. The column owns the widgets; the caller gets plain pointers, the
// label's through the reference and the list's as the result. The four rows are built alike, and
// create relies on that when it measures the class row for all of them.
orvek::gui::DropList* WorkshopPanel::createPartRow(orvek::gui::LayoutContainer& column, const std::string& key,
                                                    orvek::gui::Label*& label) {
    orvek::gui::GUIFactory& factory = getFactory();
    column.addChild(factory.createComponent(Vector(0.0f, 0.0f), Vector(LEFT_WIDTH, 0.0f)));
    auto ownedLabel = factory.createLabel(orvek::video::Text(getCore()->getLanguageManager()->get(key)));
    label = ownedLabel.get();
    label->setMinDimension(Vector(LEFT_WIDTH, 0.0f));
    label->setAlignment(orvek::core::Alignment::TOP_CENTER);
    column.addChild(std::move(ownedLabel));
    auto ownedList = factory.createDropList(Vector(0.0f, 0.0f), Vector(120.0f, 20.0f));
    orvek::gui::DropList* list = ownedList.get();
    list->setDimension(Vector(LEFT_WIDTH, 38.0f));
    column.addChild(std::move(ownedList));
    return list;
}

// Builds the widgets once, from the outside in: the left column is sized from the content area,
// the designs list gets what the other rows leave, and the right column copies the left one's
// height. Captions and list items that depend on the selection are not set here but in refresh.
void WorkshopPanel::create() {
    orvek::gui::GUIFactory& factory = getFactory();
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    const Vector content = getContent().getDimension();
    const float buttonHeight = orvek::gui::Button::getDefaultDimension().getY();

    auto ownedLeftColumn = factory.createLayoutContainer(factory.createFlowLayout(0, orvek::gui::Layout::GAP_DEFAULT));
    leftColumn = ownedLeftColumn.get();
    // The column ends a button's height and 8 above the bottom of the content. The bar made in
    // createButtonBar is a button's height and 4 high, so it fits beneath.
    leftColumn->setDimension(Vector(LEFT_WIDTH, content.getY() - buttonHeight - 8.0f));
    addChild(std::move(ownedLeftColumn));
    auto ownedDesignsLabel = factory.createLabel(orvek::video::Text(language.get("GUI/Designs")));
    designsLabel = ownedDesignsLabel.get();
    designsLabel->setMinDimension(Vector(LEFT_WIDTH, 0.0f));
    designsLabel->setAlignment(orvek::core::Alignment::TOP_CENTER);
    leftColumn->addChild(std::move(ownedDesignsLabel));
    auto ownedDesignsList = factory.createList();
    designsList = ownedDesignsList.get();
    designsList->setMinItemHeight(32);
    leftColumn->addChild(std::move(ownedDesignsList));
    // Half of 240 less 2 is 118: the New and Delete buttons take 236 side by side and leave 4 for
    // the gap between them.
    const float half = static_cast<float>(orvek::core::Math::round(LEFT_WIDTH * 0.5f)) - 2.0f;
    auto ownedNewButton = factory.createButton();
    newButton = ownedNewButton.get();
    newButton->setDimension(Vector(half, 20.0f));
    leftColumn->addChild(std::move(ownedNewButton));
    auto ownedDeleteButton = factory.createButton();
    deleteButton = ownedDeleteButton.get();
    deleteButton->setDimension(Vector(half, 20.0f));
    leftColumn->addChild(std::move(ownedDeleteButton));
    classDropList = createPartRow(*leftColumn, "GUI/Class", classLabel);
    weaponDropList = createPartRow(*leftColumn, "GUI/Weapon", weaponLabel);
    armorDropList = createPartRow(*leftColumn, "GUI/Armor", armorLabel);
    deviceDropList = createPartRow(*leftColumn, "GUI/Device", deviceLabel);
    // The height of everything in the column except the designs list. New and Delete share a row,
    // so one of them counts; each part row adds its list and its label with 4 for a gap. At the 38
    // set in createPartRow the four drop lists alone come to 4 * 42 = 168. A further row in the
    // column needs its share here, or the designs list grows too tall.
    const float h = designsLabel->getDimension().getY() + newButton->getDimension().getY() + 24.0f +
                    4.0f * (classDropList->getDimension().getY() + 4.0f) +
                    4.0f * (classLabel->getDimension().getY() + 4.0f);
    designsList->setDimension(leftColumn->getDimension() - Vector(0.0f, h, 0.0f, 0.0f));
    // The designs list got its final height after the widgets below it had been added, so the
    // column has to place its children again.
    leftColumn->reposition();

    auto ownedRightColumn = factory.createLayoutContainer(factory.createFlowLayout(0, orvek::gui::Layout::GAP_DEFAULT));
    rightColumn = ownedRightColumn.get();
    rightColumn->setDimension(Vector(content.getX() - LEFT_WIDTH - 4.0f, leftColumn->getDimension().getY()));
    addChild(std::move(ownedRightColumn));
    const float rightWidth = rightColumn->getDimension().getX();
    // A single space in the heading style is enough to measure the line height for the name box.
    // If the style cannot be parsed the height stays at 24, which makes the box 32 high, and the
    // panel is still built.
    orvek::video::Text heading("<style name='Heading'/> ");
    float headingHeight = 24.0f;
    try {
        heading.parse(getVideo());
        headingHeight = static_cast<float>(heading.getHeight(getVideo()));
    } catch (const std::exception& error) {
        ORVEK_WARNING(std::string("The heading style cannot be measured: ") + error.what());
    }
    auto ownedNameBox = factory.createTextBox(Vector(0.0f, 0.0f), Vector(rightWidth, headingHeight + 8.0f));
    nameBox = ownedNameBox.get();
    if (orvek::gui::Surface* background = nameBox->getBackgroundSurface()) {
        background->setVisible(false, false);
    }
    nameBox->getLabel()->setAlignment(orvek::core::Alignment::CENTER);
    nameBox->getLabel()->setStringStyle("<style name='Heading'/>");
    // The box is given the same expression that renameDesign tests again before it accepts a name.
    nameBox->setMatchRegEx(tarsune::core::RegEx::UNIT_NAME);
    nameBox->setInfoCaption(orvek::video::Text("<icon texture='Icons/Rename'/>"));
    nameBox->setInfoAlignment(orvek::core::Alignment::CENTER);
    rightColumn->addChild(std::move(ownedNameBox));
    auto ownedStatsLabel = factory.createLabel(orvek::video::Text(""));
    statsLabel = ownedStatsLabel.get();
    statsLabel->setAlignment(orvek::core::Alignment::CENTER);
    // Minimum and maximum height are both 16, because the container and the preview field take
    // their heights from this label once, while its caption is still empty.
    statsLabel->setMinDimension(Vector(0.0f, 16.0f));
    statsLabel->setMaxDimension(Vector(0.0f, 16.0f));
    // The label sits in a container without a layout of its own, so that refreshDesignStats can
    // set its horizontal position itself.
    auto ownedStatsContainer =
        factory.createContainer(Vector(0.0f, 0.0f), Vector(rightWidth, statsLabel->getDimension().getY()));
    statsContainer = ownedStatsContainer.get();
    statsContainer->addChild(std::move(ownedStatsLabel));
    rightColumn->addChild(std::move(ownedStatsContainer));
    auto ownedPreviewField = factory.createField(
        Vector(0.0f, 0.0f),
        rightColumn->getDimension() -
            Vector(0.0f, nameBox->getDimension().getY() + statsLabel->getDimension().getY() + 8.0f, 0.0f, 0.0f),
        nullptr);
    previewField = ownedPreviewField.get();
    previewField->setContentMargin(Vector(2.0f, 2.0f));
    const Vector previewSize = scene != nullptr ? scene->getDimension()
                                                : Vector(WORKSHOP_WIDTH - 266.0f, WORKSHOP_HEIGHT - 110.0f);
    // The picture keeps the scene's proportions and fits the field, centred.
    const Vector room = previewField->getContent().getDimension();
    // The smaller ratio decides, and the limit of 1 keeps the picture from being enlarged. A room
    // of 400 by 437 for a picture of 494 by 437 gives a scale of about 0.81, a picture of 400 by
    // 354 and an offset of 42 from the top.
    const float scale = std::min(1.0f, std::min(room.getX() / previewSize.getX(), room.getY() / previewSize.getY()));
    const Vector shown(std::round(previewSize.getX() * scale), std::round(previewSize.getY() * scale));
    auto ownedPreviewImage = factory.createImage(
        Vector(std::round((room.getX() - shown.getX()) * 0.5f), std::round((room.getY() - shown.getY()) * 0.5f)), shown,
        scene != nullptr ? "Dynamic/Workshop" : "");
    previewImage = ownedPreviewImage.get();
    previewImage->setTransformation(2);
    previewField->addChild(std::move(ownedPreviewImage));
    rightColumn->addChild(std::move(ownedPreviewField));

    createButtonBar();

    // onMessage tells the senders apart by their pointers, so a new widget needs an entry here and
    // a branch there. Registering last means that nothing these widgets send while they are being
    // built reaches the panel. The close button is registered in createButtonBar.
    for (orvek::gui::Component* widget :
         std::initializer_list<orvek::gui::Component*>{designsList, newButton, deleteButton, classDropList,
                                                       weaponDropList, armorDropList, deviceDropList, nameBox}) {
        widget->addReceiver(this);
    }
}

void WorkshopPanel::createButtonBar() {
    orvek::gui::GUIFactory& factory = getFactory();
    buttonBar = addChild(factory.createLayoutContainer(factory.createFlowLayout(8, orvek::gui::Layout::GAP_DEFAULT)));
    buttonBar->setDimension(
        Vector(getContent().getDimension().getX(), orvek::gui::Button::getDefaultDimension().getY() + 4.0f));
    auto ownedCloseButton = factory.createButton(orvek::video::Text(getCore()->getLanguageManager()->get("GUI/Close")));
    closeButton = ownedCloseButton.get();
    // Escape and space are tied to the close button, so leaving by key takes the same way as a
    // click: the panel is hidden, and HIDDEN sends the designs.
    closeButton->addKey(orvek::input::Key::ESCAPE, std::vector<int>{});
    closeButton->addKey(orvek::input::Key::SPACE, std::vector<int>{});
    buttonBar->addChild(std::move(ownedCloseButton));
    closeButton->addReceiver(this);
}

// Null while the world has no controller. A design returned by getSelectedDesign implies a player,
// which is why the methods that have tested the design use getPlayer() without a test of their
// own.
tarsune::world::Player* WorkshopPanel::getPlayer() const {
    tarsune::world::World& world = hud.getScreen().getWorld();
    return world.hasController() ? &world.getController() : nullptr;
}

// Looks the design up anew on each call instead of keeping a pointer, since edits rename, add and
// remove designs. The result is null without a controller, without a selected row, or when the
// row's name is no longer registered.
UnitDesign* WorkshopPanel::getSelectedDesign() const {
    tarsune::world::Player* player = getPlayer();
    const std::string name = selectedName(*designsList);
    if (player == nullptr || name.empty()) {
        return nullptr;
    }
    return player->getUnitDesignManager().contains(name);
}

// Brings the whole panel in line with the selected design. The order matters: the weapon list may
// still change the design, so it runs before saveSelectedDesign, which derives the registry name
// from the parts and rebuilds the designs list; name, figures and preview then show the settled
// state. A corrected weapon calls refresh from within, which also rebuilds the armor list that had
// been filled for the old weapon.
void WorkshopPanel::refresh() {
    UnitDesign* design = getSelectedDesign();
    refreshButtons();
    refreshClassDropList();
    refreshArmorDropList();
    refreshWeaponDropList();
    refreshDeviceDropList();
    saveSelectedDesign();
    refreshDesignName();
    refreshDesignStats();
    if (scene != nullptr) {
        tarsune::world::Player* player = getPlayer();
        const orvek::core::Color color = player != nullptr && player->getFaction() != nullptr
                                             ? player->getFaction()->getColor()
                                             : orvek::core::Color::WHITE;
        // The design is null when nothing is selected, and the scene is told so as well. White
        // stands in where there is no player or no faction.
        scene->setUnitSpec(design, color);
    }
}

void WorkshopPanel::refreshDesignsList() {
    // Clearing the list loses the selection and the scroll position, so both are read first and
    // put back after the rows have been made again.
    const std::string remembered = selectedName(*designsList);
    const unsigned int scrolled = designsList->getScrollBar()->getScrolledLength();
    designsList->clearItems();
    tarsune::world::Player* player = getPlayer();
    if (player != nullptr) {
        tarsune::world::Sorter& sorter = hud.getScreen().getWorld().getSorter();
        // Sorted on each rebuild, because designs may have been added, renamed or removed since
        // the last one, and deleteDesign empties the sorter's list.
        sorter.sortUnitDesigns();
        const tarsune::client::gui::GUIFactory& factory = hud.getCityHUD()->getClientFactory();
        for (UnitDesign* design : sorter.getUnitDesigns()) {
            // Designs the player does not meet the requirements of get no row. They stay in the
            // registry and are still part of the set that sendDesigns packs.
            if (design->getRequirements().isSatisfied(*player)) {
                designsList->addItem(factory.createListItem(*design, nullptr, -1), true);
            }
        }
    }
    designsList->getScrollBar()->setScrolledLength(scrolled);
    designsList->setScrolledLength(scrolled);
    // A SELECTED message from here would lead onMessage back into refresh and so to this line
    // again. The rebuild therefore passes false, unlike the SHOWN branch, which passes true to
    // have the first row handled as a selection.
    designsList->setSelectedItem(remembered, false);
}

void WorkshopPanel::refreshClassDropList() {
    // Emptied before the design is tested, so that without a selection the list is left empty and
    // disabled. The weapon, armor and device lists follow the same pattern.
    classDropList->clearItems();
    UnitDesign* design = getSelectedDesign();
    classDropList->setEnabled(design != nullptr);
    if (design == nullptr) {
        return;
    }
    tarsune::world::Player& player = *getPlayer();
    const tarsune::client::gui::GUIFactory& factory = hud.getCityHUD()->getClientFactory();
    for (tarsune::world::UnitType* type : hud.getScreen().getWorld().getSorter().getUnitTypes()) {
        // Two filters: the class must be one that can be produced at all, and the player must meet
        // its requirements.
        if (type->isProducable() && type->getRequirements().isSatisfied(player)) {
            classDropList->addItem(factory.createListItem(static_cast<const tarsune::world::TieredEntity&>(*type)));
        }
    }
    classDropList->setSelectedItem(design->getUnitType() != nullptr ? design->getUnitType()->getName() : "", false);
}

// The weapons that list the class's category among their branches and whose requirements the
// player meets, in the sorter's order. The drop list and newDesign both use this method, so the
// first weapon is the same replacement in both places.
std::vector<tarsune::world::WeaponType*> WorkshopPanel::getWeaponsFor(const tarsune::world::UnitType& unitType,
                                                                      const tarsune::world::Player& player) const {
    std::vector<tarsune::world::WeaponType*> weapons;
    for (tarsune::world::WeaponType* weapon : hud.getScreen().getWorld().getSorter().getWeaponTypes()) {
        if (weapon->getBranches().contains(unitType.getCategoryName()) != nullptr &&
            weapon->getRequirements().isSatisfied(player)) {
            weapons.push_back(weapon);
        }
    }
    return weapons;
}

void WorkshopPanel::refreshWeaponDropList() {
    weaponDropList->clearItems();
    UnitDesign* design = getSelectedDesign();
    weaponDropList->setEnabled(design != nullptr);
    if (design == nullptr || design->getUnitType() == nullptr) {
        return;
    }
    tarsune::world::Player& player = *getPlayer();
    tarsune::world::World& world = hud.getScreen().getWorld();
    const tarsune::world::UnitType& unitType = *design->getUnitType();
    const tarsune::client::gui::GUIFactory& factory = hud.getCityHUD()->getClientFactory();
    for (const tarsune::world::WeaponType* weapon : getWeaponsFor(unitType, player)) {
        weaponDropList->addItem(factory.createListItem(*weapon, unitType));
    }
    weaponDropList->setSelectedItem(design->getWeaponType() != nullptr ? design->getWeaponType()->getName() : "",
                                    false);
    // The one correcting list: a class never keeps a weapon it cannot carry
    // while it can carry any.
    if (weaponDropList->getSelectedItemID() < 0 && weaponDropList->getItemCount() > 0) {
        // Suppose a design with weapon A changes to a class that carries only B and C. No row
        // matches A, so row 0 is taken, and B differs from the design's weapon: it is set and
        // refresh runs again. That second pass finds B in the list and changes nothing, which ends
        // the recursion.
        weaponDropList->setSelectedItemID(0, false);
    }
    const std::string chosen = selectedName(*weaponDropList);
    if (!chosen.empty() && (design->getWeaponType() == nullptr || chosen != design->getWeaponType()->getName())) {
        if (tarsune::world::WeaponType* weapon = world.getWeaponTypeManager().contains(chosen)) {
            design->setWeaponType(*weapon);
            refresh();
        }
    }
}

void WorkshopPanel::refreshArmorDropList() {
    armorDropList->clearItems();
    UnitDesign* design = getSelectedDesign();
    armorDropList->setEnabled(design != nullptr);
    if (design == nullptr) {
        return;
    }
    tarsune::world::Player& player = *getPlayer();
    const tarsune::client::gui::GUIFactory& factory = hud.getCityHUD()->getClientFactory();
    for (tarsune::world::ArmorType* armor : hud.getScreen().getWorld().getSorter().getArmorTypes()) {
        // Armor is tested twice, against the player and against the design, so the choice can
        // change with the other parts. This method displays only: an armor that drops out of the
        // list is not replaced in the design.
        if (armor->getRequirements().isSatisfied(player) && armor->getRequirements().isSatisfied(*design)) {
            armorDropList->addItem(factory.createListItem(*armor, player, *design));
        }
    }
    armorDropList->setSelectedItem(design->getArmorType() != nullptr ? design->getArmorType()->getName() : "", false);
}

void WorkshopPanel::refreshDeviceDropList() {
    deviceDropList->clearItems();
    UnitDesign* design = getSelectedDesign();
    deviceDropList->setEnabled(design != nullptr);
    if (design == nullptr) {
        return;
    }
    tarsune::world::Player& player = *getPlayer();
    const tarsune::client::gui::GUIFactory& factory = hud.getCityHUD()->getClientFactory();
    for (tarsune::world::DeviceType* device : hud.getScreen().getWorld().getSorter().getDeviceTypes()) {
        // As with armor, both the player and the design have to meet the requirements, and the
        // design itself is left as it is.
        if (device->getRequirements().isSatisfied(player) && device->getRequirements().isSatisfied(*design)) {
            deviceDropList->addItem(factory.createListItem(static_cast<const tarsune::world::TieredEntity&>(*device)));
        }
    }
    deviceDropList->setSelectedItem(design->getDeviceType() != nullptr ? design->getDeviceType()->getName() : "",
                                    false);
}

// Gives the selected design its registry name: its text form plus "#" and the lowest number not
// held by another design. If one design holds "X#1", a second with the same parts becomes "X#2".
// On the next call "X#1" is still taken and "X#2" is its own, so the search stops there and
// nothing is renamed.
void WorkshopPanel::saveSelectedDesign() {
    UnitDesign* design = getSelectedDesign();
    if (design == nullptr) {
        // The designs list is rebuilt even without a selection. This is how it gets its rows when
        // the panel opens with nothing selected, and how it is emptied after the last design has
        // been deleted.
        refreshDesignsList();
        return;
    }
    tarsune::world::UnitDesignManager& designs = getPlayer()->getUnitDesignManager();
    const std::string text = design->toString();
    std::string candidate;
    for (unsigned int n = 1;; ++n) {
        candidate = text + "#" + std::to_string(n);
        const UnitDesign* holder = designs.contains(candidate);
        if (holder == nullptr || holder == design) {
            break;
        }
    }
    if (design->getName() != candidate) {
        designs.rename(design->getName(), candidate, false);
    }
    // The rows must be made after the rename, since getSelectedDesign goes by their names. The
    // rebuild remembers the old name, which a rename has just made invalid, so the new one is
    // selected explicitly.
    refreshDesignsList();
    designsList->setSelectedItem(design->getName(), false);
}

void WorkshopPanel::refreshDesignName() {
    UnitDesign* design = getSelectedDesign();
    nameBox->setVisible(design != nullptr, true);
    // The name is the player's own text and is set as plain text, so that characters which look
    // like a style or icon tag are shown and not interpreted.
    nameBox->setCaption(orvek::video::Text::fromPlainText(design != nullptr ? design->getDisplayName() : ""));
    nameBox->align(orvek::core::Alignment::TOP_CENTER);
    nameBox->move(Vector(0.0f, 4.0f));
}

void WorkshopPanel::refreshDesignStats() {
    UnitDesign* design = getSelectedDesign();
    statsLabel->setVisible(design != nullptr, true);
    if (design == nullptr) {
        statsLabel->setCaption(orvek::video::Text(""), true);
        return;
    }
    tarsune::world::World& world = hud.getScreen().getWorld();
    const std::string stats = design->getStats(&world.getParameters(), getPlayer());
    statsLabel->setCaption(orvek::video::Text(hud.getCityHUD()->getClientFactory().withKnownIcons(stats)), true);
    // Centred by hand after the caption is set, because the width follows the new text: a label
    // 100 wide in a container 500 wide starts at 200. The vertical position is kept.
    const float x = orvek::core::Math::alignX(statsLabel->getDimension().getX(),
                                              statsContainer->getDimension().getX(), orvek::core::Alignment::TOP_CENTER);
    statsLabel->setPosition(Vector(x, statsLabel->getPosition().getY()));
}

// New and Delete are created without a text and get it here, at the first refresh. Delete is
// enabled only while a design is selected.
void WorkshopPanel::refreshButtons() {
    const orvek::core::LanguageManager& language = *getCore()->getLanguageManager();
    newButton->setCaption(orvek::video::Text(language.get("GUI/New")));
    newButton->setHint(orvek::video::Text(language.get("GUI/NewUnitDesignHint")), true);
    deleteButton->setCaption(orvek::video::Text(language.get("GUI/Delete")));
    deleteButton->setHint(orvek::video::Text(language.get("GUI/DeleteUnitDesignHint")), true);
    deleteButton->setEnabled(getSelectedDesign() != nullptr);
}

// Adds a design and selects it: a copy of the selected one or, without a selection, the default
// from the file. The object is a plain pointer until set hands it to the manager, so an early
// return added in between would have to dispose of it.
void WorkshopPanel::newDesign() {
    tarsune::world::Player* player = getPlayer();
    if (player == nullptr) {
        return;
    }
    tarsune::world::World& world = hud.getScreen().getWorld();
    UnitDesign* design = nullptr;
    if (UnitDesign* selected = getSelectedDesign()) {
        design = new UnitDesign(*selected);
    } else {
        // The user's copy of the file comes first.
        std::string path = tarsune::core::Data::getUserDirectory(tarsune::core::Data::DIRECTORY) + DEFAULT_DESIGN_FILE;
        // With an error code the file test does not throw; a path that cannot be examined counts
        // as missing, and the shipped file is taken.
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            path = tarsune::core::Data::DIRECTORY + DEFAULT_DESIGN_FILE;
        }
        const std::string* name = getCore()->getLanguageManager()->contains("Units/Trooper0");
        design = world.getUnitDesignFactory().createFromFile(name != nullptr ? *name : "Trooper0", path);
        if (design == nullptr) {
            ORVEK_WARNING("The default unit design \"" + path + "\" gives no valid design; no design made.");
            return;
        }
        // A weapon the class cannot carry, or the player may not use yet,
        // would keep the new design out of the list: it takes the first
        // weapon the list offers, as a class change does.
        const std::vector<tarsune::world::WeaponType*> weapons = getWeaponsFor(*design->getUnitType(), *player);
        // If there is no weapon to offer, the one from the file stays.
        if (!weapons.empty() && std::find(weapons.begin(), weapons.end(), design->getWeaponType()) == weapons.end()) {
            design->setWeaponType(*weapons.front());
        }
    }
    // A copy, or the trooper beside a shipped one, would show the same name
    // in the list as the design it came from.
    const std::string free = getFreeDisplayName(*design);
    if (free != design->getDisplayName()) {
        design->setDisplayName(free);
    }
    // A provisional name, needed to store the design and to select its row. The refresh at the end
    // works on the selected row and replaces the name with the one built from the parts, so the
    // row has to be made and selected before it.
    design->setName(design->getDisplayName() + "-~");
    player->getUnitDesignManager().set(design);
    refreshDesignsList();
    designsList->setSelectedItem(design->getName(), false);
    refresh();
}

// Returns the design's own display name if no other design shows it, otherwise that name with the
// first free number from 2 on. With "Scout" taken a copy becomes "Scout 2", and a copy of "Scout
// 2" becomes "Scout 3".
std::string WorkshopPanel::getFreeDisplayName(const UnitDesign& design) const {
    std::set<std::string> shown;
    for (const UnitDesign* other : getPlayer()->getUnitDesignManager().getAll()) {
        // The design is left out by address, not by name: a fresh copy still collides with its
        // original, while a design already in the registry does not collide with itself.
        if (other != &design) {
            shown.insert(other->getDisplayName());
        }
    }
    const std::string own = design.getDisplayName();
    if (shown.count(own) == 0) {
        return own;
    }
    std::string base;
    for (const char c : own) {
        // These three characters are refused in names typed by the player, so a numbered name is
        // built without them. A name that is free has already been returned unchanged.
        if (c != '-' && c != '+' && c != '#') {
            base += c;
        }
    }
    // A copy of a numbered copy takes the next number, not a second one.
    const std::size_t digits = base.find_last_not_of("0123456789");
    // Digits are cut only after a space, and the space goes with them: "Scout 2" becomes "Scout",
    // while "T34" stays whole and leads to "T34 2". A name of nothing but digits has no such
    // position and is kept too.
    if (digits != std::string::npos && digits + 1 < base.size() && base[digits] == ' ') {
        base.erase(digits);
    }
    for (unsigned int n = 2;; ++n) {
        const std::string number = " " + std::to_string(n);
        // The base is shortened so that the result stays within 64 characters: " 2" takes 2 and
        // leaves 62. The minimum keeps the unsigned subtraction from wrapping around.
        const std::string candidate = base.substr(0, 64 - std::min<std::size_t>(64, number.size())) + number;
        if (shown.count(candidate) == 0) {
            return candidate;
        }
    }
}

void WorkshopPanel::deleteDesign() {
    UnitDesign* design = getSelectedDesign();
    if (design == nullptr) {
        return;
    }
    const int id = designsList->getSelectedItemID();
    const unsigned int count = designsList->getItemCount();
    // The next selection is chosen while the row still exists. Of three rows, deleting the first
    // or second moves on to the one below, and deleting the third goes back to the first. With a
    // single row the name stays empty.
    std::string next;
    if (static_cast<unsigned int>(id) + 1 < count) {
        next = designsList->getItem(static_cast<unsigned int>(id) + 1)->getName();
    } else if (count > 1) {
        next = designsList->getItem(0)->getName();
    }
    // The sorter holds pointers to the designs, so it is emptied before one of them is removed;
    // refreshDesignsList fills it again. The local pointer must not be used after the removal.
    hud.getScreen().getWorld().getSorter().clearUnitDesigns();
    getPlayer()->getUnitDesignManager().remove(design->getName(), true);
    // The rows are still the old ones here, so the neighbour can be found. It has to be selected
    // before refresh, which works on the selected design.
    designsList->setSelectedItem(next, false);
    refresh();
}

void WorkshopPanel::renameDesign() {
    UnitDesign* design = getSelectedDesign();
    if (design == nullptr) {
        return;
    }
    const std::string name = nameBox->getCaption();
    if (!boost::regex_match(name, tarsune::core::RegEx::UNIT_NAME)) {
        ORVEK_WARNING("The unit name \"" + name + "\" is refused: at most 64 characters, none of \"-\", \"+\", \"#\".");
        // Puts the current name back in the box, so that the refused text does not stay there as
        // if it had been accepted.
        refreshDesignName();
        return;
    }
    // Only the display name is set here; the registry name is left to saveSelectedDesign, which
    // refresh calls.
    design->setDisplayName(name);
    refresh();
}

// Ends the editing session. Opened with design A and closed with A and B, the command is packed
// with both, the registry goes back to A alone, and performing the command is what brings in B.
void WorkshopPanel::sendDesigns() {
    // Moved out of the member first, so that a snapshot is used once, even when the method returns
    // early for want of a player.
    std::unique_ptr<tarsune::world::SetUnitDesigns> shown = std::move(shownDesigns);
    tarsune::world::Player* player = getPlayer();
    if (player == nullptr) {
        return;
    }
    std::unique_ptr<tarsune::world::SetUnitDesigns> edited;
    try {
        // The edited set has to be packed before the snapshot is applied, which would overwrite
        // it. If packing fails, the registry is still put back and no command is performed, so the
        // edits of this session are dropped.
        edited = std::make_unique<tarsune::world::SetUnitDesigns>(player->getUnitDesignManager());
    } catch (const std::exception& error) {
        ORVEK_WARNING(std::string("The unit designs cannot be sent: ") + error.what());
    }
    tarsune::world::World& world = hud.getScreen().getWorld();
    if (shown != nullptr) {
        // The preview lets go of the working copy's design before it goes.
        if (scene != nullptr) {
            scene->setUnitSpec(nullptr, orvek::core::Color::WHITE);
        }
        // The edits were the panel's working copy: the registry takes back
        // the designs it was opened with, and changes only through the
        // command, after its check.
        shown->apply(world, player->getID());
    }
    if (edited != nullptr) {
        // Comes last, so that the command meets the registry as it was when the panel opened.
        // Without a snapshot nothing was put back, and it meets the edited one.
        ServerCommand::perform(getGUI(), *edited, world);
    }
}

void WorkshopPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    const unsigned int type = message.getType();
    tarsune::world::World& world = hud.getScreen().getWorld();
    UnitDesign* design = nullptr;
    // Sets the outer design as a side effect and returns the name chosen in the list, or an empty
    // one without a design. The branches use the design only after a part of that name was found,
    // so they rely on no part being registered under an empty name.
    auto selectedPart = [&design, this](const orvek::gui::DropList& list) {
        design = getSelectedDesign();
        return design != nullptr ? selectedName(list) : std::string();
    };
    if (sender == this) {
        if (type == orvek::gui::MessageType::SHOWN) {
            // The old snapshot goes first, so that a failed copy leaves none rather than one from
            // an earlier opening.
            shownDesigns.reset();
            if (tarsune::world::Player* player = getPlayer()) {
                try {
                    // Taken before refresh, because refresh can already rename the selected design
                    // or replace its weapon, and the snapshot must hold the designs from before
                    // that.
                    shownDesigns = std::make_unique<tarsune::world::SetUnitDesigns>(player->getUnitDesignManager());
                } catch (const std::exception& error) {
                    ORVEK_WARNING(std::string("The unit designs as they stand cannot be kept: ") + error.what());
                }
            }
            refresh();
            // The refresh above has filled the list, so a first row can now be picked if nothing
            // was selected before.
            if (designsList->getSelectedItemID() < 0 && designsList->getItemCount() > 0) {
                designsList->setSelectedItemID(0, true);
            }
        } else if (type == orvek::gui::MessageType::HIDDEN) {
            sendDesigns();
        }
    } else if (sender == armorDropList) {
        if (type == orvek::gui::MessageType::VALUE_CHANGED) {
            const std::string name = selectedPart(*armorDropList);
            if (tarsune::world::ArmorType* armor = world.getArmorTypeManager().contains(name)) {
                design->setArmorType(*armor);
                refresh();
            }
        }
    } else if (sender == classDropList) {
        if (type == orvek::gui::MessageType::VALUE_CHANGED) {
            const std::string name = selectedPart(*classDropList);
            if (tarsune::world::UnitType* unitType = world.getUnitTypeManager().contains(name)) {
                // The old weapon may not suit the new class; refresh sees to that through the
                // weapon list.
                design->setUnitType(*unitType);
                refresh();
            }
        }
    } else if (sender == deleteButton) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            deleteDesign();
        }
    } else if (sender == nameBox) {
        if (type == orvek::gui::MessageType::VALUE_CHANGED) {
            renameDesign();
        }
    } else if (sender == designsList) {
        if (type == orvek::gui::MessageType::SELECTED) {
            refresh();
        }
    } else if (sender == deviceDropList) {
        if (type == orvek::gui::MessageType::VALUE_CHANGED) {
            const std::string name = selectedPart(*deviceDropList);
            if (tarsune::world::DeviceType* device = world.getDeviceTypeManager().contains(name)) {
                design->setDeviceType(*device);
                refresh();
            }
        }
    } else if (sender == newButton) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            newDesign();
        }
    } else if (sender == closeButton) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            // Closing only hides the panel. The designs are sent in the HIDDEN branch, so hiding
            // it by other means sends them too.
            setVisible(false, true);
        }
    } else if (sender == weaponDropList) {
        if (type == orvek::gui::MessageType::VALUE_CHANGED) {
            const std::string name = selectedPart(*weaponDropList);
            if (tarsune::world::WeaponType* weapon = world.getWeaponTypeManager().contains(name)) {
                design->setWeaponType(*weapon);
                refresh();
            }
        }
    }
}

} // namespace tarsune::client::gui::world
