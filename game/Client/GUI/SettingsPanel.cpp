/*
 * Builds the settings dialog and carries each change from its controls into the configuration
 * table, some of them taking effect at once on the display, the mixer or the map. The panel holds
 * a category list and a page for each category; its SHOWN message makes the pages fill their
 * controls from the table. From then on a control's message makes its page store the new value. OK
 * therefore collects nothing from the pages: it sends the former orders to the server, writes the
 * table to the file, puts the language into the registry and moves on to the return panel or a
 * notice.
 */
#include "game/Client/GUI/SettingsPanel.h"

#include <algorithm>
#include <exception>
#include <set>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Mixer.h"
#include "engine/Core/Alignment.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/Core/Packet.h"
#include "engine/Core/RegEx.h"
#include "engine/Core/Registry.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/CheckBox.h"
#include "engine/GUI/Container.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/PendingChildren.h"
#include "engine/GUI/PercentageSlider.h"
#include "engine/GUI/TextBox.h"
#include "engine/Input/Key.h"
#include "engine/Network/Network.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Video/Display.h"
#include "engine/Video/Text.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/Core/Localization.h"
#include "game/Client/Core/SettingsWriter.h"
#include "game/Client/GUI/DialogParts.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/Overlay/OverlayView.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/Core/RegEx.h"
#include "game/World/Commands/SetDisabledFormerOrders.h"
#include "game/World/World.h"

namespace tarsune::client::gui {

namespace {

using orvek::core::Vector;
using orvek::gui::MessageType;
using orvek::video::Text;

// The keys run from Tip0Shown to Tip24Shown; a tip numbered 25 or higher is left out of the reset
// until this count grows.
constexpr unsigned int TIPS = 25;
// The largest number that fits the 16 bits of a TCP port.
constexpr unsigned int HIGHEST_PORT = 65535;
// The same width as CATEGORY_CONTAINER_DIMENSION, so that a row fills its page; the two have to
// change together.
const float ROW_WIDTH = 270.0f;
// The caption's height above a control.
constexpr float CAPTION_HEIGHT = 14.0f;
const Vector ROW_GAP(2.0f, 2.0f);

// A path below the root that confirm names in its call, so it carries no root of its own.
const std::string REGISTRY_KEY = "Software\\Brellin Games\\Tarsune";

// The pages and confirm work on this one table, so a page's change is already in it before OK is
// pressed; OK only brings it to the file.
orvek::core::ConfigManager& settingsOf(const orvek::gui::Component& component) {
    return *component.getCore()->getConfigManager();
}

// The caption of a settings row: the language text of "Settings/" and the
// key, shown as written; the small style fits the caption's 14 units above a
// control.
Text rowCaption(const orvek::gui::GUI& gui, const std::string& key, bool above) {
    // The style is markup and needs the Text constructor, which reads it; the language text is
    // appended as plain text, so a character such as < in a translation cannot be taken for
    // markup.
    Text caption(above ? "<style name='Small'/>" : "");
    caption << Text::fromPlainText(gui.getCore()->getLanguageManager()->get("Settings/" + key));
    return caption;
}

// The hint's language key is the setting's key with Hint behind it: MouseScrollSpeed reads
// Settings/MouseScrollSpeedHint. Unlike a row's caption, the text goes through the Text
// constructor, so markup in it is read as such.
void setSettingHint(orvek::gui::Component& control, const std::string& key) {
    control.setHint(Text(DialogParts::text(control, "Settings/" + key + "Hint")), true);
}

// The name identifies the item for setSelectedItem and is what the display mode, resolution and
// language settings store. The caption is only what the player sees, and it can be translated
// without touching stored values.
void addItem(orvek::gui::DropList& list, const std::string& name, const std::string& caption) {
    list.addItem(list.getFactory().createListItem(name, Text(""), Text::fromPlainText(caption), Text("")));
}

} // namespace

const Vector SettingsPanel::CATEGORY_LIST_DIMENSION(180.0f, 304.0f);
const Vector SettingsPanel::CATEGORY_CONTAINER_DIMENSION(270.0f, 304.0f);

// Each pair ties a boolean setting to the name of the order sent to the server. The automation
// page makes one check box for each pair and sendDisabledFormerOrders walks the same table, so a
// new pair gets its row and its place in the command together.
const std::vector<SettingsPanel::FormerOrder> SettingsPanel::FORMER_ORDERS = {
    {"FormersBuildFarms", "BuildFarm"},     {"FormersBuildMines", "BuildMine"},
    {"FormersBuildRoads", "BuildRoad"},     {"FormersGrowForests", "GrowForest"},
    {"FormersClearForests", "ClearForest"}, {"FormersGrowFungus", "GrowFungus"},
    {"FormersClearFungus", "ClearFungus"},  {"FormersClearPollution", "ClearPollution"},
};

// The first text is the setting's key, which also names the caption and the hint; the second is
// passed to the mixer to say which volume is meant. The audio page's sliders follow this order
// index by index.
const std::vector<std::pair<std::string, std::string>> SettingsPanel::AudioSettings::VOLUMES = {
    {"MasterVolume", ""},          {"AmbientVolume", "Ambient"}, {"CutsceneVolume", "Cinematics"},
    {"EffectsVolume", "Effects"},  {"InterfaceVolume", "Interface"}, {"MusicVolume", "Music"},
    {"VoiceVolume", "Voice"},
};

// The step of a volume arrow: 5 %.
constexpr float VOLUME_STEP = 0.05f;

// ---------------------------------------------------------------- the dialog

SettingsPanel::SettingsPanel(GUI& gui, orvek::gui::Panel* returnPanel)
    : orvek::gui::Panel(gui, Vector(0.0f, 0.0f), Vector(0.0f, 0.0f),
                        gui.getCore()->getLanguageManager()->get("GUI/Settings"),
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, Vector(8.0f, 8.0f))),
      clientGUI(gui), categoryList(nullptr), categoryContainer(nullptr), generalSettings(nullptr),
      automationSettings(nullptr), videoSettings(nullptr), audioSettings(nullptr), networkSettings(nullptr),
      languageSettings(nullptr), buttonBar(nullptr), okButton(nullptr), restartRequired(false),
      returnPanel(returnPanel) {
    // Both columns and the layout's gap of 8 have to fit side by side: 180 + 8 + 270 gives a width
    // of 458, and the taller column plus 32 gives a height of 336. Without the gap in the sum the
    // page would no longer fit beside the list.
    setContentDimension(Vector(CATEGORY_LIST_DIMENSION.getX() + 8.0f + CATEGORY_CONTAINER_DIMENSION.getX(),
                               std::max(CATEGORY_LIST_DIMENSION.getY(), CATEGORY_CONTAINER_DIMENSION.getY()) + 32.0f));
    orvek::gui::GUIFactory& factory = getFactory();
    auto ownedCategoryList = factory.createList();
    categoryList = ownedCategoryList.get();
    categoryList->setDimension(CATEGORY_LIST_DIMENSION);
    categoryList->setMinItemHeight(32);
    // These names do double duty: they are the language keys below Settings/ and the names that
    // onMessage compares with the selected item. A category renamed here but not there would show
    // no page when selected.
    for (const char* category : {"General", "Automation", "Video", "Audio", "Network", "Language"}) {
        categoryList->addItem(factory.createListItem(category, Text(""),
                                                     Text(DialogParts::text(*this, std::string("Settings/") + category)),
                                                     Text("")),
                              true);
    }
    categoryList->setSelectedItem("General", true);
    addChild(std::move(ownedCategoryList));

    auto ownedCategoryContainer = factory.createContainer(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f));
    categoryContainer = ownedCategoryContainer.get();
    categoryContainer->setDimension(CATEGORY_CONTAINER_DIMENSION);
    addChild(std::move(ownedCategoryContainer));

    // Each page gets a reference to the half-built panel and registers with it, so its constructor
    // may use only what the panel has set up by now; the button bar and the OK button do not exist
    // yet.
    orvek::gui::PendingChildren<SettingsContainer> pages;
    audioSettings = pages.keep(std::make_unique<AudioSettings>(*this));
    automationSettings = pages.keep(std::make_unique<AutomationSettings>(*this));
    generalSettings = pages.keep(std::make_unique<GeneralSettings>(*this));
    languageSettings = pages.keep(std::make_unique<LanguageSettings>(*this));
    networkSettings = pages.keep(std::make_unique<NetworkSettings>(*this));
    videoSettings = pages.keep(std::make_unique<VideoSettings>(*this));
    // Only the general page stays visible, which matches the item selected in the list. The group
    // is needed for later switches: onMessage shows the chosen page and hides no other itself.
    pages.addTo(*categoryContainer, [this](SettingsContainer* page) {
        if (page != generalSettings) {
            page->setVisible(false, true);
        }
        visibilityGroup.add(page);
    });

    buttonBar = DialogParts::addButtonBar(*this);
    okButton = DialogParts::addButton(*this, *buttonBar, "GUI/OK", true);
    // Escape confirms too. There is no way to cancel, because the pages store changes as they are
    // made and the dialog keeps no copy of the earlier values.
    okButton->addKey(orvek::input::Key::ESCAPE, std::vector<int>());

    // The controls hold no settings yet; the pages read them when SHOWN arrives, which also picks
    // up values changed elsewhere since the dialog was last open.
    setVisible(false, false);
    setBlendFactor(0.0);
    // The panel listens to the list only now, when the page pointers that onMessage uses are set.
    // The earlier selection of General needs no message, since its page is the one left visible.
    categoryList->addReceiver(this);
}

SettingsPanel::~SettingsPanel() = default;

// Two names have a short code: English gives EN and German gives DE. Another name, French for
// example, comes back unchanged, so the registry then holds the full name.
std::string SettingsPanel::getRegistryLanguage(const std::string& writtenLanguage) {
    if (writtenLanguage == "English") {
        return "EN";
    }
    if (writtenLanguage == "German") {
        return "DE";
    }
    return writtenLanguage;
}

void SettingsPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    if (message.getSender() == categoryList) {
        // The ID is negative while no item is selected; the item's name may be read only when
        // there is one.
        if (message == MessageType::SELECTED && categoryList->getSelectedItemID() >= 0) {
            const std::string name = categoryList->getSelectedItem()->getName();
            // Pages are found by name and not by position, so the order of the list can change
            // freely. A name that is not in this table leaves the present page showing.
            const std::vector<std::pair<std::string, SettingsContainer*>> pages = {
                {"Audio", audioSettings},     {"Automation", automationSettings}, {"General", generalSettings},
                {"Language", languageSettings}, {"Network", networkSettings},     {"Video", videoSettings},
            };
            for (const auto& [category, page] : pages) {
                if (category == name) {
                    page->setVisible(true, true);
                }
            }
        }
    } else if (message.getSender() == okButton) {
        if (message == MessageType::ACTIVATED) {
            confirm();
        }
    }
}

// Closes the dialog whatever fails on the way. A failed file write is remembered and told to the
// player at the end, while a registry error only reaches the log. The panel is hidden before
// showAfterwards brings up what follows it.
void SettingsPanel::confirm() {
    sendServerSideSettings();
    // The table keeps the changes when the file cannot be written; a later
    // OK tries again.
    const bool writeFailed = !tarsune::client::core::SettingsWriter::write(*getCore()->getConfigManager());
    // Reading the setting and writing the registry share this block, so an exception from either
    // ends here and the dialog still closes.
    try {
        const std::string language = getCore()->getConfigManager()->get("WrittenLanguage");
        orvek::core::Registry::set(orvek::core::Registry::Root::CURRENT_USER, REGISTRY_KEY, "Language",
                                   getRegistryLanguage(language));
    } catch (const std::exception& error) {
        ORVEK_WARNING(error.what());
    }
    setVisible(false, true);
    showAfterwards(writeFailed);
}

// Goes straight back to the return panel when there is nothing to tell; otherwise a single notice
// is shown and is given the return panel as its target. The write error wins over the restart
// notice. With both due, the first OK shows the error and keeps restartRequired; the next OK that
// can write shows the restart notice and clears the flag.
void SettingsPanel::showAfterwards(bool writeFailed) {
    if (!writeFailed && !restartRequired) {
        returnPanel.showTarget();
        return;
    }
    const std::string title = DialogParts::text(*this, writeFailed ? "Messages/Error" : "Messages/Info");
    const std::string text = DialogParts::text(*this, writeFailed ? "Messages/SettingsNotSaved" : "Messages/RestartRequired");
    // A failed write keeps the notice for the next OK.
    restartRequired = restartRequired && writeFailed;
    MessagePanel& notice = *clientGUI.getMessagePanel();
    world::WorldScreen* worldScreen = clientGUI.getWorldScreen();
    if (worldScreen != nullptr && worldScreen->isVisible()) {
        // In a game the world screen stays the one that reads the network.
        notice.showKeepingCommunicator(title, text, returnPanel.target());
        return;
    }
    notice.show(title, text, returnPanel.target());
}

// Needs a controlled player in the client's world and an open connection 0, the game server's.
// Without them, as in the main menu, the settings stay on the client and nothing is sent.
void SettingsPanel::sendServerSideSettings() const {
    if (!clientGUI.getWorld()->hasController() || !clientGUI.getNetwork()->getTCPClient().isConnected(0)) {
        return;
    }
    sendDisabledFormerOrders();
}

// The settings say what formers may do and the command says what they may not, so the test is
// turned round: with FormersBuildFarms false and the others true, the set holds just BuildFarm. An
// empty set is sent as well, since that is how the server learns that a box was ticked again. The
// command takes send and not perform, so the client's world is neither asked nor changed here.
void SettingsPanel::sendDisabledFormerOrders() const {
    std::set<std::string> disabled;
    orvek::core::ConfigManager& settings = *getCore()->getConfigManager();
    for (const FormerOrder& former : FORMER_ORDERS) {
        if (!settings.getBool(former.key)) {
            disabled.insert(former.order);
        }
    }
    ServerCommand::send(clientGUI, tarsune::world::SetDisabledFormerOrders(disabled));
}

// ---------------------------------------------------------------- rows

SettingsPanel::TextBox::TextBox(orvek::gui::GUI& gui, const std::string& key)
    : LabeledComponent(gui, LabeledRow::above(ROW_WIDTH, CAPTION_HEIGHT, ROW_GAP), rowCaption(gui, key, true),
                       gui.getFactory().createTextBox()) {}

// The key only picks the caption; which setting the control edits is known to the page that makes
// the row.
SettingsPanel::Slider::Slider(orvek::gui::GUI& gui, const std::string& key)
    : LabeledComponent(gui, LabeledRow::above(ROW_WIDTH, CAPTION_HEIGHT, ROW_GAP), rowCaption(gui, key, true),
                       gui.getFactory().createPercentageSlider()) {}

SettingsPanel::DropList::DropList(orvek::gui::GUI& gui, const std::string& key)
    : LabeledComponent(gui, LabeledRow::above(ROW_WIDTH, CAPTION_HEIGHT, ROW_GAP), rowCaption(gui, key, true),
                       gui.getFactory().createDropList(Vector(0.0f, 0.0f), Vector(120.0f, 20.0f))) {}

// The caption stands beside the box and not above it, so it keeps the normal text style and needs
// no caption height.
SettingsPanel::CheckBox::CheckBox(orvek::gui::GUI& gui, const std::string& key)
    : LabeledComponent(gui, LabeledRow::beside(ROW_WIDTH, ROW_GAP), rowCaption(gui, key, false),
                       gui.getFactory().createCheckBox()) {}

// ---------------------------------------------------------------- pages

SettingsPanel::SettingsContainer::SettingsContainer(SettingsPanel& panel)
    : orvek::gui::LayoutContainer(panel.getGUI(), std::make_unique<orvek::gui::FlowLayout>(
                                                                  orvek::core::Alignment::TOP_LEFT, Vector(8.0f, 8.0f))),
      panel(panel) {
    setDimension(CATEGORY_CONTAINER_DIMENSION);
    // Without this the panel's SHOWN message would not arrive here and the page would keep the
    // values of the last time.
    panel.addReceiver(this);
}

SettingsPanel::SettingsContainer::~SettingsContainer() = default;

// The sender is tested as well as the type, so that a SHOWN from anything but the dialog does not
// refill the page.
bool SettingsPanel::SettingsContainer::isDialogShown(const orvek::core::Message& message) const {
    return message.getSender() == &panel && message == MessageType::SHOWN;
}

SettingsPanel::GeneralSettings::GeneralSettings(SettingsPanel& panel)
    : SettingsContainer(panel), resetTipsButton(nullptr) {
    // The key is used four times over: for the caption, the hint, the stored setting and the
    // lookup in getSlider. A new slider needs only its key here and its language texts.
    for (const char* key : {"MouseScrollSpeed", "KeyboardScrollSpeed"}) {
        auto ownedRow = std::make_unique<Slider>(getGUI(), key);
        // The pointer is taken before the row is moved into the children, which own it from then
        // on. The entry in sliders is only a reference to it and must not outlive the child.
        Slider* row = ownedRow.get();
        setSettingHint(*row->getSlider(), key);
        row->getSlider()->addReceiver(this);
        addChild(std::move(ownedRow));
        sliders.emplace_back(key, row);
    }
    for (const char* key : {"AlwaysShowHealthBars", "AutoCycleUnits", "AutoSave", "DiscoveryHelp", "PlayCutscenes",
                            "ShowGrid", "ShowTips"}) {
        auto ownedRow = std::make_unique<CheckBox>(getGUI(), key);
        CheckBox* row = ownedRow.get();
        setSettingHint(*row->getCheckBox(), key);
        row->getCheckBox()->addReceiver(this);
        addChild(std::move(ownedRow));
        checkBoxes.emplace_back(key, row);
    }
    auto ownedResetTipsButton = getFactory().createButton();
    resetTipsButton = ownedResetTipsButton.get();
    resetTipsButton->setDimension(Vector(160.0f, 20.0f));
    resetTipsButton->setCaption(Text(DialogParts::text(*this, "Settings/ResetTips")));
    resetTipsButton->setHint(Text(DialogParts::text(*this, "Settings/ResetTipsHint")), true);
    resetTipsButton->addReceiver(this);
    addChild(std::move(ownedResetTipsButton));
}

// Gives null for a key without a slider on this page, which includes the keys of the check boxes.
SettingsPanel::Slider* SettingsPanel::GeneralSettings::getSlider(const std::string& key) const {
    for (const auto& [name, row] : sliders) {
        if (name == key) {
            return row;
        }
    }
    return nullptr;
}

// Does nothing when there is no world screen or it has no scene; the stored setting is then the
// only trace of the change. The cast is not checked at run time, but the panel can only be built
// with the client's own GUI.
void SettingsPanel::GeneralSettings::showGrid(bool visible) {
    world::WorldScreen* worldScreen = static_cast<GUI&>(getGUI()).getWorldScreen();
    if (worldScreen != nullptr && worldScreen->getScene() != nullptr) {
        worldScreen->getScene()->getOverlayView().showGrid(visible);
    }
}

SettingsPanel::CheckBox* SettingsPanel::GeneralSettings::getCheckBox(const std::string& key) const {
    for (const auto& [name, row] : checkBoxes) {
        if (name == key) {
            return row;
        }
    }
    return nullptr;
}

// Messages are sorted in a fixed order: the dialog being shown, the reset button, then the rows by
// sender. The message type differs with the control: a slider reports a new value with ACTIVATED,
// a check box with VALUE_CHANGED.
void SettingsPanel::GeneralSettings::onMessage(const orvek::core::Message& message) {
    orvek::gui::LayoutContainer::onMessage(message);
    orvek::core::ConfigManager& settings = settingsOf(*this);
    if (isDialogShown(message)) {
        for (const auto& [key, row] : checkBoxes) {
            row->getCheckBox()->setChecked(settings.getBool(key), false);
        }
        for (const auto& [key, row] : sliders) {
            row->getSlider()->setPercentage(settings.getFloat(key), false);
        }
        return;
    }
    if (message.getSender() == resetTipsButton) {
        if (message == MessageType::ACTIVATED) {
            // Marks tips 0 to 24 as not yet shown, in the table only; the file follows with OK.
            // ShowTips is left as it is, so a player who switched tips off has to switch them on
            // separately.
            for (unsigned int tip = 0; tip < TIPS; ++tip) {
                settings.set("Tip" + orvek::core::toString(tip) + "Shown", false);
            }
        }
        return;
    }
    for (const auto& [key, row] : sliders) {
        if (message.getSender() == row->getSlider() && message == MessageType::ACTIVATED) {
            settings.set(key, row->getSlider()->getPercentage());
            return;
        }
    }
    for (const auto& [key, row] : checkBoxes) {
        if (message.getSender() == row->getCheckBox() && message == MessageType::VALUE_CHANGED) {
            // The map grid shows or hides at once, in the menu as in a game.
            if (key == "ShowGrid") {
                // There is no return here, because the key still has to be stored below like the
                // others.
                showGrid(row->getCheckBox()->isChecked());
            }
            settings.set(key, row->getCheckBox()->isChecked());
            return;
        }
    }
}

// The rows follow the order of FORMER_ORDERS, and each takes its caption from the pair's key.
SettingsPanel::AutomationSettings::AutomationSettings(SettingsPanel& panel) : SettingsContainer(panel) {
    for (const FormerOrder& former : FORMER_ORDERS) {
        auto ownedRow = std::make_unique<CheckBox>(getGUI(), former.key);
        CheckBox* row = ownedRow.get();
        row->getCheckBox()->addReceiver(this);
        addChild(std::move(ownedRow));
        checkBoxes.emplace_back(former.key, row);
    }
}

SettingsPanel::CheckBox* SettingsPanel::AutomationSettings::getCheckBox(const std::string& key) const {
    for (const auto& [name, row] : checkBoxes) {
        if (name == key) {
            return row;
        }
    }
    return nullptr;
}

// A change goes into the table and no further; the server hears of it when OK runs
// sendDisabledFormerOrders, so several clicks in a row cost one command.
void SettingsPanel::AutomationSettings::onMessage(const orvek::core::Message& message) {
    orvek::gui::LayoutContainer::onMessage(message);
    orvek::core::ConfigManager& settings = settingsOf(*this);
    if (isDialogShown(message)) {
        for (const auto& [key, row] : checkBoxes) {
            row->getCheckBox()->setChecked(settings.getBool(key), false);
        }
        return;
    }
    for (const auto& [key, row] : checkBoxes) {
        if (message.getSender() == row->getCheckBox() && message == MessageType::VALUE_CHANGED) {
            settings.set(key, row->getCheckBox()->isChecked());
            return;
        }
    }
}

SettingsPanel::VideoSettings::VideoSettings(SettingsPanel& panel)
    : SettingsContainer(panel), displayMode(nullptr), resolution(nullptr), fontStyle(nullptr), textureQuality(nullptr),
      shadowQuality(nullptr), verticalSynchronization(nullptr), antiAliasing(nullptr) {
    // Makes the row with its hint and leaves it unregistered. The items are added between this and
    // finish, so the page is not yet a receiver while a list is being filled.
    const auto dropList = [this](const std::string& key) {
        auto row = std::make_unique<DropList>(getGUI(), key);
        setSettingHint(*row->getDropList(), key);
        return row;
    };
    // The row's control reports to the page; the row is added (taken by
    // reference, so that the control is read before the row is moved).
    const auto finish = [this](orvek::gui::Component& control, auto&& row) {
        control.addReceiver(this);
        return addChild(std::move(row));
    };
    // One variable carries the drop list rows in turn: finish moves the row out into the page's
    // children and returns the plain pointer that the member keeps, after which made is free for
    // the next row.
    std::unique_ptr<DropList> made = dropList("DisplayMode");
    // The item names are the mode numbers that DisplayMode stores. onMessage turns the name back
    // into a number for the display, so a name here must stay numeric.
    addItem(*made->getDropList(), "0", "Fullscreen");
    addItem(*made->getDropList(), "1", "Windowed");
    addItem(*made->getDropList(), "2", "Windowed Fullscreen");
    displayMode = finish(*made->getDropList(), std::move(made));
    made = dropList("Resolution");
    // Name and caption are the same text, because the name is what gets stored and what the
    // Resolution constructor reads back in onMessage.
    for (const orvek::video::Display::Resolution& offered : getVideo().getDisplay()->getAvailableResolutions()) {
        addItem(*made->getDropList(), offered.toString(), offered.toString());
    }
    resolution = finish(*made->getDropList(), std::move(made));
    // The position in each list has a meaning: the index is what the setting stores and what picks
    // the caption's language key. High of TextureQuality is stored as 2 and reads
    // Settings/TextureQuality2, so a reordered list would change the meaning of values already
    // saved.
    const std::vector<std::pair<std::string, std::vector<std::string>>> qualities = {
        {"FontStyle", {"Futuristic", "Plain", "PlainLarge"}},
        {"TextureQuality", {"Low", "Medium", "High"}},
        {"ShadowQuality", {"Low", "Medium", "High"}},
    };
    // Must stay in the order of qualities, since the same index joins a list of names to the
    // member that keeps its row.
    DropList** rows[] = {&fontStyle, &textureQuality, &shadowQuality};
    for (std::size_t i = 0; i < qualities.size(); ++i) {
        const auto& [key, names] = qualities[i];
        made = dropList(key);
        for (std::size_t n = 0; n < names.size(); ++n) {
            addItem(*made->getDropList(), names[n], DialogParts::text(*this, "Settings/" + key + std::to_string(n)));
        }
        *rows[i] = finish(*made->getDropList(), std::move(made));
    }
    // The loop runs over the addresses of the two members: comparing the address tells which key
    // is due, and writing through it fills the member.
    for (CheckBox** box : {&verticalSynchronization, &antiAliasing}) {
        const std::string key = box == &verticalSynchronization ? "VerticalSynchronization" : "AntiAliasing";
        auto row = std::make_unique<CheckBox>(getGUI(), key);
        setSettingHint(*row->getCheckBox(), key);
        *box = finish(*row->getCheckBox(), std::move(row));
    }
}

// Each step doubles the side of the shadow maps: 0 gives 512, 1 gives 1024 and 2 gives 2048, so a
// step up takes four times the texels. Other values, a negative ID among them, fall to 512.
unsigned int SettingsPanel::VideoSettings::getShadowMapSize(int quality) {
    if (quality == 2) {
        return 2048;
    }
    return quality == 1 ? 1024 : 512;
}

// Full screen and window each remember their own resolution. The answer follows the display's
// present state and not the DisplayMode setting, so after a switch it is right only once the
// display has changed.
std::string SettingsPanel::VideoSettings::resolutionKey() const {
    return getVideo().getDisplay()->isFullScreen() ? "FullScreenResolution" : "WindowedResolution";
}

void SettingsPanel::VideoSettings::selectResolution() {
    resolution->getDropList()->setSelectedItem(settingsOf(*this).get(resolutionKey()), false);
}

// Call this after the display has changed: the size is read back from the display and not taken
// from the request, so the GUI gets the one actually in force.
void SettingsPanel::VideoSettings::frameChanged() {
    panel.getClientGUI().setDimension(getVideo().getDisplay()->getResolution());
    getGUI().setMaxElapsedTime(0, 0);
}

// When shown, the page only fills its controls. On a change, a display call comes before the
// setting is stored, so one that throws leaves the stored value as it was; the exception ends in
// the log and the dialog stays usable.
void SettingsPanel::VideoSettings::onMessage(const orvek::core::Message& message) {
    orvek::gui::LayoutContainer::onMessage(message);
    orvek::core::ConfigManager& settings = settingsOf(*this);
    if (isDialogShown(message)) {
        displayMode->getDropList()->setSelectedItem(settings.get("DisplayMode"), false);
        selectResolution();
        // The quality lists are set by index because an index is what they store, whereas the
        // display mode and the resolution are looked up by item name.
        fontStyle->getDropList()->setSelectedItemID(static_cast<int>(settings.getUnsignedInt("FontStyle")), false);
        textureQuality->getDropList()->setSelectedItemID(static_cast<int>(settings.getUnsignedInt("TextureQuality")),
                                                         false);
        shadowQuality->getDropList()->setSelectedItemID(static_cast<int>(settings.getUnsignedInt("ShadowQuality")),
                                                        false);
        verticalSynchronization->getCheckBox()->setChecked(settings.getBool("VerticalSynchronization"), false);
        antiAliasing->getCheckBox()->setChecked(settings.getBool("AntiAliasing"), false);
        return;
    }
    if (!(message == MessageType::VALUE_CHANGED)) {
        return;
    }
    const orvek::core::Messenger* sender = message.getSender();
    orvek::video::Display& display = *getVideo().getDisplay();
    try {
        if (sender == displayMode->getDropList() && displayMode->getDropList()->getSelectedItemID() >= 0) {
            // Mode 1 is the window and takes WindowedResolution; modes 0 and 2 share
            // FullScreenResolution. The mode just chosen decides here, because resolutionKey would
            // still answer for the old one.
            const unsigned int mode = orvek::core::toUnsignedInt(displayMode->getDropList()->getSelectedItem()->getName(), 10);
            const std::string key = mode == 1 ? "WindowedResolution" : "FullScreenResolution";
            // The resolution is built from the stored text before setMode is entered, so a text
            // that cannot be read throws while the display is still unchanged.
            display.setMode(mode, orvek::video::Display::Resolution(settings.get(key)));
            frameChanged();
            settings.set("DisplayMode", mode);
            // The new mode brings its own stored resolution, so the list has to follow. By now the
            // display has switched and resolutionKey names the right setting.
            selectResolution();
        } else if (sender == resolution->getDropList() && resolution->getDropList()->getSelectedItemID() >= 0) {
            const std::string name = resolution->getDropList()->getSelectedItem()->getName();
            display.setResolution(orvek::video::Display::Resolution(name));
            frameChanged();
            // Stored for the mode in force: a size picked in a window leaves the full screen's
            // size alone.
            settings.set(resolutionKey(), name);
        } else if (sender == fontStyle->getDropList()) {
            settings.set("FontStyle", fontStyle->getDropList()->getSelectedItemID());
            // The new style is not applied here; the flag makes showAfterwards ask for a restart
            // after OK.
            panel.setRestartRequired(true);
        } else if (sender == textureQuality->getDropList()) {
            settings.set("TextureQuality", textureQuality->getDropList()->getSelectedItemID());
            panel.setRestartRequired(true);
        } else if (sender == shadowQuality->getDropList()) {
            const int quality = shadowQuality->getDropList()->getSelectedItemID();
            const float size = static_cast<float>(getShadowMapSize(quality));
            for (const char* name : {"ShadowMapColor", "ShadowMapDepth", "ShadowMapBuffer"}) {
                // A shadow map that the texture manager does not hold is passed over, and the
                // quality is stored all the same. High, with index 2, resizes those present to
                // 2048 by 2048.
                if (orvek::video::Texture* texture = getVideo().getTextureManager()->contains(name)) {
                    texture->setDimension(Vector(size, size, 0.0f, 1.0f));
                }
            }
            settings.set("ShadowQuality", quality);
        } else if (sender == verticalSynchronization->getCheckBox()) {
            const bool on = verticalSynchronization->getCheckBox()->isChecked();
            display.setVerticalSynchronization(on);
            getGUI().setMaxElapsedTime(0, 0);
            getGUI().setMaxTickrate();
            settings.set("VerticalSynchronization", on);
        } else if (sender == antiAliasing->getCheckBox()) {
            settings.set("AntiAliasing", antiAliasing->getCheckBox()->isChecked());
        }
    } catch (const std::exception& error) {
        // A stored resolution that is no resolution text.
        ORVEK_WARNING(error.what());
    }
}

// Rows are made in the order of VOLUMES and only appended, which keeps sliders[i] the row of
// VOLUMES[i]. getSlider and onMessage rely on this and check nothing, so a row must not be skipped
// or inserted.
SettingsPanel::AudioSettings::AudioSettings(SettingsPanel& panel) : SettingsContainer(panel) {
    for (const auto& [key, group] : VOLUMES) {
        auto ownedRow = std::make_unique<Slider>(getGUI(), key);
        Slider* row = ownedRow.get();
        setSettingHint(*row->getSlider(), key);
        // A click of an arrow is a step a player hears.
        row->getSlider()->setPercentageDelta(VOLUME_STEP);
        row->getSlider()->addReceiver(this);
        addChild(std::move(ownedRow));
        sliders.push_back(row);
    }
}

SettingsPanel::Slider* SettingsPanel::AudioSettings::getSlider(const std::string& key) const {
    for (std::size_t i = 0; i < VOLUMES.size(); ++i) {
        if (VOLUMES[i].first == key) {
            return sliders[i];
        }
    }
    return nullptr;
}

// Showing the dialog only moves the sliders to the stored volumes. A slider's ACTIVATED is what
// sets the mixer, so the player hears the change before OK.
void SettingsPanel::AudioSettings::onMessage(const orvek::core::Message& message) {
    orvek::gui::LayoutContainer::onMessage(message);
    orvek::core::ConfigManager& settings = settingsOf(*this);
    if (isDialogShown(message)) {
        for (std::size_t i = 0; i < VOLUMES.size(); ++i) {
            sliders[i]->getSlider()->setPercentage(settings.getFloat(VOLUMES[i].first), false);
        }
        return;
    }
    for (std::size_t i = 0; i < VOLUMES.size(); ++i) {
        if (message.getSender() == sliders[i]->getSlider() && message == MessageType::ACTIVATED) {
            const float volume = sliders[i]->getSlider()->getPercentage();
            // There may be no audio; the volume is then stored without being heard.
            if (orvek::audio::Audio* audio = getAudio()) {
                audio->getMixer()->setVolume(volume, VOLUMES[i].second);
            }
            settings.set(VOLUMES[i].first, volume);
            return;
        }
    }
}

SettingsPanel::NetworkSettings::NetworkSettings(SettingsPanel& panel) : SettingsContainer(panel), serverPort(nullptr) {
    auto ownedServerPort = std::make_unique<TextBox>(getGUI(), "ServerPort");
    serverPort = ownedServerPort.get();
    setSettingHint(*serverPort->getTextBox(), "ServerPort");
    serverPort->getTextBox()->setMatchRegEx(tarsune::core::RegEx::PORT);
    serverPort->getTextBox()->addReceiver(this);
    addChild(std::move(ownedServerPort));
}

// Takes over a changed port only when it passes both tests; otherwise the box goes back to the
// stored one, so the two agree again. For example 8080 is stored, while 70000 is above 65535 and
// is put back with a warning.
void SettingsPanel::NetworkSettings::onMessage(const orvek::core::Message& message) {
    orvek::gui::LayoutContainer::onMessage(message);
    orvek::core::ConfigManager& settings = settingsOf(*this);
    orvek::gui::TextBox& box = *serverPort->getTextBox();
    if (isDialogShown(message)) {
        box.setCaption(Text::fromPlainText(settings.get("ServerPort")));
        return;
    }
    if (message.getSender() != &box || !(message == MessageType::VALUE_CHANGED)) {
        return;
    }
    const std::string typed = box.getCaption();
    // A pasted text skips the box's pattern; a port past the last one is
    // no port. The empty text lets the server choose.
    bool valid = orvek::core::RegEx::match(typed, tarsune::core::RegEx::PORT);
    // The range is tested only after the pattern, so toUnsignedInt does not see text that failed
    // it. The empty text has no digits to convert and skips the test.
    if (valid && !typed.empty()) {
        valid = orvek::core::toUnsignedInt(typed, 10) <= HIGHEST_PORT;
    }
    if (!valid) {
        ORVEK_WARNING("\"" + typed + "\" is no port; the server port stays " + settings.get("ServerPort") + ".");
        box.setCaption(Text::fromPlainText(settings.get("ServerPort")));
        return;
    }
    // Kept as text and not as a number, because the empty text is a value of its own here.
    settings.set("ServerPort", typed);
}

SettingsPanel::LanguageSettings::LanguageSettings(SettingsPanel& panel)
    : SettingsContainer(panel), writtenLanguage(nullptr), spokenLanguage(nullptr) {
    const std::vector<std::pair<std::string, std::set<std::string>>> rows = {
        {"WrittenLanguage", tarsune::client::core::Localization::getAvailableWrittenLanguages()},
        {"SpokenLanguage", tarsune::client::core::Localization::getAvailableSpokenLanguages()},
    };
    for (const auto& [key, languages] : rows) {
        auto ownedRow = std::make_unique<DropList>(getGUI(), key);
        DropList* row = ownedRow.get();
        setSettingHint(*row->getDropList(), key);
        // The names come from a std::set, so the list is in ascending byte order and has no name
        // twice. Name and caption are the same, and the stored setting is this name.
        for (const std::string& language : languages) {
            addItem(*row->getDropList(), language, language);
        }
        row->getDropList()->addReceiver(this);
        addChild(std::move(ownedRow));
        (key == "WrittenLanguage" ? writtenLanguage : spokenLanguage) = row;
    }
}

// Both languages are stored as soon as they change, but only the written one asks for a restart;
// it is also the one that confirm passes on to the registry.
void SettingsPanel::LanguageSettings::onMessage(const orvek::core::Message& message) {
    orvek::gui::LayoutContainer::onMessage(message);
    orvek::core::ConfigManager& settings = settingsOf(*this);
    if (isDialogShown(message)) {
        spokenLanguage->getDropList()->setSelectedItem(settings.get("SpokenLanguage"), false);
        writtenLanguage->getDropList()->setSelectedItem(settings.get("WrittenLanguage"), false);
        return;
    }
    if (!(message == MessageType::VALUE_CHANGED)) {
        return;
    }
    orvek::gui::DropList& written = *writtenLanguage->getDropList();
    orvek::gui::DropList& spoken = *spokenLanguage->getDropList();
    // Without a selected item there is no name to store, and the setting keeps its value.
    if (message.getSender() == &written && written.getSelectedItemID() >= 0) {
        settings.set("WrittenLanguage", written.getSelectedItem()->getName());
        panel.setRestartRequired(true);
    } else if (message.getSender() == &spoken && spoken.getSelectedItemID() >= 0) {
        settings.set("SpokenLanguage", spoken.getSelectedItem()->getName());
    }
}

} // namespace tarsune::client::gui
