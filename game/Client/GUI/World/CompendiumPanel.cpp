/*
 * Fills a browsable reference of the game's content: a drop list of categories, a list of entries,
 * a description field and a picture. Control runs from left to right through onMessage(): showing
 * the panel or changing the category runs refreshEntries(), which rebuilds the entry list and puts
 * the category's help and default picture beside it, and selecting an entry runs refreshInfo(),
 * which replaces both with the entry's own. The name strings of the categories and entries are the
 * shared state, since each later step looks its content up again by the selected item's name. What
 * is listed depends on the controlled player, so most categories stay empty while the world has no
 * controller.
 */
#include "game/Client/GUI/World/CompendiumPanel.h"

#include <algorithm>
#include <exception>
#include <map>

#include "engine/Core/Alignment.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextField.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/World/SafeMarkup.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/Advancement.h"
#include "game/World/AdvancementManager.h"
#include "game/World/ArmorType.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/DeviceType.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Player.h"
#include "game/World/Requirements.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponType.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world {

namespace {

using orvek::core::Vector;

constexpr float COLUMN_WIDTH = 184.0f;
constexpr float COLUMN_HEIGHT = 324.0f;
constexpr float CATEGORY_HEIGHT = 20.0f;

// The name identifies the category in code: it becomes the drop list item's name, is compared in
// refreshEntries() and getSelectedEntity(), and forms the language keys of the heading and the
// help. The key is used just for the caption in the drop list.
struct Category {
    const char* name;
    const char* key;
};

// A category added here also needs a branch in refreshEntries() and, if it lists entities, one in
// getSelectedEntity(). Without them it shows its help text above an empty list.
const Category CATEGORIES[] = {
    {"Advancements", "GUI/Advancements"}, {"Armors", "GUI/Armors"},       {"Buildings", "GUI/Buildings"},
    {"Devices", "GUI/Devices"},           {"Factions", "GUI/Factions"},   {"Features", "GUI/Features"},
    {"Operations", "GUI/Operations"},     {"Technologies", "GUI/Technologies"}, {"Timeline", "GUI/Timeline"},
    {"Tips", "GUI/Tips"},                 {"Units", "GUI/Units"},         {"Weapons", "GUI/Weapons"}};

// LARGE opens a heading and DEFAULT_BREAK ends it: the style goes back to normal and two line
// breaks set the body apart. The two are used as a pair around each title put together in this
// panel.
const std::string LARGE = "<style name='Large'/>";
const std::string DEFAULT_BREAK = "<style name='Default'/><br/><br/>";

} // namespace

CompendiumPanel::CompendiumPanel(WorldHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(WIDTH, HEIGHT), "", nullptr),
      hud(hud),
      world(&hud.getScreen().getWorld()) {
    // Messages are held off while the children are built, because onMessage() leads to code that
    // uses the list, the text field and the picture, which are null until they are created below.
    setSuppressMessageReceiving(true);
    const orvek::core::LanguageManager& language = world->getLanguageManager();
    getTitle()->setCaption(orvek::video::Text(language.get("GUI/Compendium")), true);
    getContent().setLayout(
        getFactory().createFlowLayout(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT));
    const Vector content = getContent().getDimension();
    // The columns and the button row below them fill the content.
    const float columnHeight = std::min(
        COLUMN_HEIGHT, content.getY() - orvek::gui::Button::getDefaultDimension().getY() - 8.0f);
    // With a content 350 high and a button 24 high, the columns are min(324, 350 - 24 - 8) = 318
    // high. From a content height of 356 on they stay at 324.
    const Vector column(COLUMN_WIDTH, columnHeight);

    // The same pattern serves the other children: the raw pointer is taken before the std::move,
    // since the unique_ptr is empty afterwards. The parent then holds the child and the member
    // merely refers to it.
    auto ownedPictureContainer = getFactory().createLayoutContainer(nullptr);
    pictureContainer = ownedPictureContainer.get();
    pictureContainer->setDimension(column);
    auto ownedPicture = getFactory().createImage(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), "");
    picture = ownedPicture.get();
    picture->setPosition(Vector(2.0f, 2.0f));
    // The picture is 4 smaller than the column both ways and sits 2 in from the corner, which
    // leaves an even border of 2 inside the frame. A full column of 184 by 324 gives a picture of
    // 180 by 320.
    picture->setDimension(Vector(COLUMN_WIDTH - 4.0f, columnHeight - 4.0f));
    auto ownedPictureFrame = getFactory().createField();
    pictureFrame = ownedPictureFrame.get();
    pictureFrame->setDimension(picture->getDimension() + Vector(4.0f, 4.0f));
    pictureFrame->addChild(std::move(ownedPicture));
    pictureContainer->addChild(std::move(ownedPictureFrame));

    auto ownedSelectionContainer = getFactory().createLayoutContainer(
        getFactory().createFlowLayout(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT));
    selectionContainer = ownedSelectionContainer.get();
    selectionContainer->setDimension(column);
    auto ownedCategoryList = getFactory().createDropList(Vector(0.0f, 0.0f), Vector(120.0f, CATEGORY_HEIGHT));
    categoryList = ownedCategoryList.get();
    categoryList->setDimension(Vector(COLUMN_WIDTH, CATEGORY_HEIGHT));
    for (const Category& category : CATEGORIES) {
        categoryList->addItem(getFactory().createListItem(category.name, orvek::video::Text(language.get(category.key)),
                                                          orvek::video::Text(""), orvek::video::Text("")));
    }
    // The first category is chosen before the panel becomes a receiver of the drop list and before
    // the entry list exists. refreshEntries() would otherwise run on a null entryList. The entries
    // are filled in later, when the panel is shown.
    categoryList->setSelectedItem("Features", true);
    selectionContainer->addChild(std::move(ownedCategoryList));
    categoryList->addReceiver(this);
    auto ownedEntryList = getFactory().createList();
    entryList = ownedEntryList.get();
    // The list takes what the drop list leaves of the column: at full height 324 - 20 - 4 = 300.
    entryList->setDimension(Vector(COLUMN_WIDTH, columnHeight - CATEGORY_HEIGHT - 4.0f));
    selectionContainer->addChild(std::move(ownedEntryList));

    auto ownedInfoContainer = getFactory().createLayoutContainer(nullptr);
    infoContainer = ownedInfoContainer.get();
    // The description gets the width between the two fixed columns. A content 700 wide leaves 700
    // - 8 - 368 = 324.
    infoContainer->setDimension(Vector(content.getX() - 8.0f - 2.0f * COLUMN_WIDTH, columnHeight));

    // The flow layout places children in the order they are added, so the selection comes first,
    // then the description, then the picture, and the button row added further down comes last.
    addChild(std::move(ownedSelectionContainer));
    addChild(std::move(ownedInfoContainer));
    addChild(std::move(ownedPictureContainer));

    auto ownedInfoField = getFactory().createTextField();
    infoField = ownedInfoField.get();
    infoField->setDimension(infoContainer->getDimension());
    infoContainer->addChild(std::move(ownedInfoField));

    auto ownedButtonContainer = getFactory().createLayoutContainer(
        getFactory().createFlowLayout(orvek::core::Alignment::BOTTOM_RIGHT, orvek::gui::Layout::GAP_DEFAULT));
    buttonContainer = ownedButtonContainer.get();
    buttonContainer->setDimension(Vector(content.getX(), orvek::gui::Button::getDefaultDimension().getY() + 4.0f));
    addChild(std::move(ownedButtonContainer));
    auto ownedCloseButton = getFactory().createButton(orvek::video::Text(language.get("GUI/Close")));
    closeButton = ownedCloseButton.get();
    closeButton->addKey(256, std::vector<int>());
    closeButton->addKey(32, std::vector<int>());
    buttonContainer->addChild(std::move(ownedCloseButton));

    entryList->addReceiver(this);
    closeButton->addReceiver(this);
    // The panel listens to itself, because its own SHOWN message is what fills the entry list.
    addReceiver(this);
    setSuppressMessageReceiving(false);
}

CompendiumPanel::~CompendiumPanel() = default;

// The order matters: the entry is selected last, because refreshEntries(), which runs on showing
// and on a change of category, clears the list and with it an earlier selection. The category must
// be one of the names in CATEGORIES, not its translated caption; the dialogue's profile button
// passes "Factions", for example.
void CompendiumPanel::selectEntry(const std::string& category, const std::string& entry) {
    bringToFront();
    setVisible(true, true);
    categoryList->setSelectedItem(category, true);
    if (!entry.empty()) {
        entryList->setSelectedItem(entry, true);
    }
}

void CompendiumPanel::refresh() {
    refreshEntries();
}

void CompendiumPanel::refreshCategories() {}

// An empty string stands for no selection. refreshEntries() then leaves the list empty and keeps
// the old text and picture, and getSelectedEntity() returns null.
std::string CompendiumPanel::selectedCategory() const {
    return categoryList->getSelectedItemID() < 0 ? std::string() : categoryList->getSelectedItem()->getName();
}

void CompendiumPanel::setPicture(const std::string& name) {
    // The requested name is kept even when the texture turns out to be missing, so
    // getPictureName() tells what was asked for and not necessarily what is drawn.
    pictureName = name;
    // An empty name is a valid request for no picture and skips the check, so it causes no
    // warning.
    if (!name.empty() && getVideo().getTextureManager()->contains(name) == nullptr) {
        ORVEK_WARNING("The compendium picture \"" + name + "\" is missing.");
        picture->setTexture("");
        return;
    }
    picture->setTexture(name);
}

void CompendiumPanel::setInfo(const std::string& markup) {
    // The markup is stored as it was handed in, before SafeMarkup::of() works on it for display.
    // getInfoMarkup() can therefore differ from the text in the field.
    infoMarkup = markup;
    if (markup.empty()) {
        infoField->clear();
    } else {
        infoField->set(orvek::video::Text(SafeMarkup::of(getVideo(), markup)), true);
    }
}

void CompendiumPanel::addEntry(const std::string& name, const std::string& caption) {
    // The name is the key that refreshInfo() and getSelectedEntity() later read back from the
    // selected item; the caption is what the player sees. The caption goes in as plain text, so
    // characters that mean something in markup are not read as tags.
    entryList->addItem(getFactory().createListItem(name, orvek::video::Text::fromPlainText(caption),
                                                   orvek::video::Text(""), orvek::video::Text("")),
                       true);
}

namespace {

// Maps the entity's display name to its resource name; an entity without a
// name in the language table is left out with a warning.
template <typename Entity>
void enter(std::map<std::string, std::string>& entries, const Entity& entity) {
    // The catch covers a single entity, so one missing text costs one row and the rest of the
    // category is still listed.
    try {
        entries[entity.getDisplayName()] = entity.getName();
    } catch (const std::exception& error) {
        ORVEK_WARNING("\"" + entity.getName() + "\" has no name to list: " + error.what());
    }
}

} // namespace

// Collects first and adds afterwards, so that the map sorts the rows by display name. Entities
// that share a display name share one row, and the one entered last wins: "Scout" for A and then
// for B leaves a single row that opens B. Discovered entities are entered after the manager's and
// so take precedence.
template <typename Manager, typename Set>
void CompendiumPanel::refreshEntries(const Manager& manager, const Set* discovered) {
    std::map<std::string, std::string> entries;
    const tarsune::world::Player* controller = world->hasController() ? &world->getController() : nullptr;
    for (const auto* entity : manager.getAll()) {
        // Discoverable entities are skipped here even if their requirements are met. They reach
        // the list through the discovered set, which is how the panel avoids revealing what the
        // player has not found yet.
        if (entity->isHidden() || entity->isDiscoverable()) {
            continue;
        }
        // Requirements are judged for the controlled player. Without a controller nothing from the
        // manager passes.
        if (controller == nullptr || !entity->getRequirements().isSatisfied(*controller)) {
            continue;
        }
        enter(entries, *entity);
    }
    // Discovered entities are not checked against their requirements again; being hidden is the
    // one thing that still keeps them out.
    if (discovered != nullptr) {
        for (const auto* entity : *discovered) {
            if (!entity->isHidden()) {
                enter(entries, *entity);
            }
        }
    }
    for (const auto& [caption, name] : entries) {
        addEntry(name, caption);
    }
}

unsigned int CompendiumPanel::timelineCount() const {
    // A missing or unreadable count gives 0 with a warning, so the loop in refreshEntries() ends
    // at once and the panel stays usable with an empty timeline.
    const std::string* count = world->getLanguageManager().contains("Timeline/Count");
    if (count == nullptr) {
        ORVEK_WARNING("The timeline has no count; it is empty.");
        return 0;
    }
    try {
        return orvek::core::toUnsignedInt(*count);
    } catch (const std::exception&) {
        ORVEK_WARNING("The timeline count \"" + *count + "\" is not a number; the timeline is empty.");
        return 0;
    }
}

void CompendiumPanel::refreshEntries() {
    // The list is cleared before the category is looked at, so rows of the previous category
    // cannot remain when the new one has nothing to list.
    entryList->clearItems();
    const std::string category = selectedCategory();
    const orvek::core::LanguageManager& language = world->getLanguageManager();
    const tarsune::world::Player* controller = world->hasController() ? &world->getController() : nullptr;
    using None = std::vector<const tarsune::world::Advancement*>;
    if (category == "Advancements") {
        // Categories without discovered content pass a typed null, because the Set parameter of
        // the template cannot be deduced from a bare nullptr. The element type of None has no
        // effect at run time, since a null set is not walked.
        refreshEntries(world->getAdvancementManager(), static_cast<const None*>(nullptr));
        setPicture(tarsune::world::Advancement::DEFAULT_IMAGE);
    } else if (category == "Armors") {
        refreshEntries(world->getArmorTypeManager(), static_cast<const None*>(nullptr));
        setPicture(tarsune::world::ArmorType::DEFAULT_IMAGE);
    } else if (category == "Buildings") {
        refreshEntries(world->getBuildingTypeManager(), static_cast<const None*>(nullptr));
        setPicture(tarsune::world::BuildingType::DEFAULT_IMAGE);
    } else if (category == "Devices") {
        refreshEntries(world->getDeviceTypeManager(), static_cast<const None*>(nullptr));
        setPicture(tarsune::world::DeviceType::DEFAULT_IMAGE);
    } else if (category == "Factions") {
        refreshEntries(world->getFactionManager(), static_cast<const None*>(nullptr));
        setPicture(tarsune::world::Faction::DEFAULT_IMAGE);
    } else if (category == "Features") {
        // Features and units also pass what the player has discovered. The controller is tested
        // first because the set belongs to it; without one the pointer is null and the set is
        // skipped.
        refreshEntries(world->getFeatureManager(), controller != nullptr ? &controller->getDiscoveredFeatures() : nullptr);
        setPicture(tarsune::world::Feature::DEFAULT_IMAGE);
    } else if (category == "Operations") {
        refreshEntries(world->getOperationTypeManager(), static_cast<const None*>(nullptr));
        setPicture(tarsune::world::OperationType::DEFAULT_IMAGE);
    } else if (category == "Technologies") {
        refreshEntries(world->getTechnologyManager(), static_cast<const None*>(nullptr));
        setPicture(tarsune::world::Technology::DEFAULT_IMAGE);
    } else if (category == "Units") {
        refreshEntries(world->getUnitTypeManager(),
                       controller != nullptr ? &controller->getDiscoveredUnitTypes() : nullptr);
        setPicture(tarsune::world::UnitType::DEFAULT_IMAGE);
    } else if (category == "Weapons") {
        refreshEntries(world->getWeaponTypeManager(), static_cast<const None*>(nullptr));
        setPicture(tarsune::world::WeaponType::DEFAULT_IMAGE);
    } else if (category == "Timeline") {
        // The timeline keeps its numbering as its order. A count of 3 adds the entries "0", "1"
        // and "2" with the captions Timeline/0Name to Timeline/2Name.
        for (unsigned int i = 0; i < timelineCount(); ++i) {
            const std::string index = orvek::core::toString(i);
            addEntry(index, language.get("Timeline/" + index + "Name"));
        }
        setPicture("Reports/ResearchComplete/Timeline");
    } else if (category == "Tips") {
        // Tips are sorted by caption, unlike the timeline, while the item name keeps the tip's
        // number so that refreshInfo() can find its texts. Two tips with the same caption would
        // give one row, with the higher number.
        std::map<std::string, unsigned int> tips;
        for (unsigned int i = 0; i < TIP_COUNT; ++i) {
            tips[language.get("Tips/" + orvek::core::toString(i) + "Name")] = i;
        }
        for (const auto& [caption, index] : tips) {
            addEntry(orvek::core::toString(index), caption);
        }
        setPicture("Reports/ResearchComplete/Tips");
    }
    // The help is set last and replaces the description of an entry chosen earlier. For "Units"
    // the texts are GUI/Units as the heading and GUI/UnitsHelp below it.
    if (!category.empty()) {
        setInfo(LARGE + language.get("GUI/" + category) + DEFAULT_BREAK + language.get("GUI/" + category + "Help"));
    }
}

// Looks the entry up again by name in the manager of its category and keeps no pointer between
// calls. Null means no selection, a name the manager does not know, or a category such as Timeline
// and Tips that has no entities.
const tarsune::world::TieredEntity* CompendiumPanel::getSelectedEntity() const {
    const std::string category = selectedCategory();
    if (category.empty() || entryList->getSelectedItemID() < 0) {
        return nullptr;
    }
    const std::string name = entryList->getSelectedItem()->getName();
    if (category == "Advancements") {
        return world->getAdvancementManager().contains(name);
    }
    if (category == "Armors") {
        return world->getArmorTypeManager().contains(name);
    }
    if (category == "Buildings") {
        return world->getBuildingTypeManager().contains(name);
    }
    if (category == "Devices") {
        return world->getDeviceTypeManager().contains(name);
    }
    if (category == "Factions") {
        return world->getFactionManager().contains(name);
    }
    if (category == "Features") {
        return world->getFeatureManager().contains(name);
    }
    if (category == "Operations") {
        return world->getOperationTypeManager().contains(name);
    }
    if (category == "Technologies") {
        return world->getTechnologyManager().contains(name);
    }
    if (category == "Units") {
        return world->getUnitTypeManager().contains(name);
    }
    if (category == "Weapons") {
        return world->getWeaponTypeManager().contains(name);
    }
    return nullptr;
}

void CompendiumPanel::refreshInfo() {
    const std::string category = selectedCategory();
    const orvek::core::LanguageManager& language = world->getLanguageManager();
    // Timeline and tips are plain texts addressed by number: entry "7" of Tips reads Tips/7Name
    // and Tips/7Description. The picture set by refreshEntries() stays.
    if (category == "Timeline" || category == "Tips") {
        if (entryList->getSelectedItemID() < 0) {
            setInfo("");
            return;
        }
        const std::string prefix = category + "/" + entryList->getSelectedItem()->getName();
        setInfo(LARGE + language.get(prefix + "Name") + DEFAULT_BREAK + language.get(prefix + "Description"));
        return;
    }
    const tarsune::world::TieredEntity* entity = getSelectedEntity();
    // Without an entity the text is emptied and the picture is left as it is.
    if (entity == nullptr) {
        setInfo("");
        return;
    }
    // A description that cannot be put together leaves the text empty, but the entity's picture is
    // still shown below.
    try {
        setInfo(entity->getInfo(&world->getParameters(), nullptr));
    } catch (const std::exception& error) {
        ORVEK_WARNING("\"" + entity->getName() + "\" has no description: " + error.what());
        setInfo("");
    }
    setPicture(entity->getImage());
}

void CompendiumPanel::onMessage(const orvek::core::Message& message) {
    // The base class handles the message first; the branches below then add what this panel does
    // for its own children.
    orvek::gui::Panel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    if (sender == this) {
        if (message.getType() == orvek::gui::MessageType::SHOWN) {
            refreshEntries();
        }
    } else if (sender == categoryList) {
        if (message.getType() == orvek::gui::MessageType::VALUE_CHANGED) {
            refreshEntries();
        }
    } else if (sender == entryList) {
        if (message.getType() == orvek::gui::MessageType::SELECTED) {
            refreshInfo();
        }
    } else if (sender == closeButton) {
        if (message.getType() == orvek::gui::MessageType::ACTIVATED) {
            setVisible(false, true);
        }
    }
}

} // namespace tarsune::client::gui::world
