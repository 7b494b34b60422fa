/*
 * Shows the controlled player's own summary and a list of the contacts that are not natives, and
 * opens a dialogue with the contact whose row is selected. The constructor builds the widgets
 * once, and refresh() then fills them from the world's current state. That happens when the panel
 * reports itself shown, and again on diplomacy or processing messages from the world while it is
 * visible. A row is tied to its player only by the ID stored as the item's name, which onMessage()
 * turns back into a player.
 */
#include "game/Client/GUI/World/DiplomacyPanel.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/Core/Alignment.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextField.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/World/DialoguePanel.h"
#include "game/Client/GUI/World/PlayerCaption.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/Diplomacy.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Statistics.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::gui::world {

namespace {

using orvek::core::Vector;
using orvek::gui::Layout;

// The contacts list gets the height this leaves over, so raising it shortens the list by the same
// amount.
constexpr float CONTROLLER_HEIGHT = 96.0f;
constexpr unsigned int CONTACT_HEIGHT = 24;

} // namespace

// The title is looked up directly because text() reads worldHUD, which is not yet initialised
// while the base class is being constructed. As in text(), a missing entry falls back to its key.
DiplomacyPanel::DiplomacyPanel(WorldHUD& hud)
    : AdvisorPanel(hud.getGUI(), Vector(WIDTH, HEIGHT),
                   hud.getScreen().getWorld().getLanguageManager().contains("GUI/Diplomacy") != nullptr
                       ? hud.getScreen().getWorld().getLanguageManager().get("GUI/Diplomacy")
                       : std::string("GUI/Diplomacy")),
      contactsLabel(nullptr),
      contactsSpacer(nullptr),
      controllerField(nullptr),
      diplomacyContainer(nullptr),
      contactsList(nullptr),
      worldHUD(hud) {
    createAdvisorColumn("Advisors/Diplomacy", orvek::video::Text(text("Advisors/Diplomacy4")));
    createDiplomacyContainer();
    createButtonBar({}, text("GUI/Close"));
    // Both registrations feed onMessage(): the panel's own messages tell it when it is shown, the
    // world's when its data has changed.
    addReceiver(this);
    worldHUD.getScreen().getWorld().addReceiver(this);
}

DiplomacyPanel::~DiplomacyPanel() = default;

// A missing key is logged and returned as the text itself, so a gap in the language data shows up
// on screen instead of stopping the panel.
std::string DiplomacyPanel::text(const std::string& key) const {
    const std::string* found = worldHUD.getScreen().getWorld().getLanguageManager().contains(key);
    if (found == nullptr) {
        ORVEK_WARNING("The diplomacy panel has no text \"" + key + "\".");
        return key;
    }
    return *found;
}

void DiplomacyPanel::createDiplomacyContainer() {
    orvek::gui::GUIFactory& factory = getFactory();
    auto ownedDiplomacyContainer =
        factory.createLayoutContainer(factory.createFlowLayout(orvek::core::Alignment::TOP_LEFT, Layout::GAP_DEFAULT));
    diplomacyContainer = ownedDiplomacyContainer.get();
    // The size must be set before the two calls below, since both take their widths from it. The
    // controller field must also come before the list, which subtracts that field's height.
    diplomacyContainer->setDimension(getRoomBesideAdvisor());
    createControllerContainer();
    createContactsList();
    addChild(std::move(ownedDiplomacyContainer));
}

void DiplomacyPanel::createControllerContainer() {
    auto ownedControllerField = getFactory().createTextField();
    // The raw pointer is taken before ownership moves to the container, so that refresh() can
    // still reach the field afterwards.
    controllerField = ownedControllerField.get();
    controllerField->setDimension(Vector(diplomacyContainer->getDimension().getX(), CONTROLLER_HEIGHT));
    diplomacyContainer->addChild(std::move(ownedControllerField));
}

void DiplomacyPanel::createContactsList() {
    orvek::gui::GUIFactory& factory = getFactory();
    const Vector& column = diplomacyContainer->getDimension();
    auto ownedContactsSpacer = factory.createComponent(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f));
    contactsSpacer = ownedContactsSpacer.get();
    contactsSpacer->setDimension(Vector(column.getX(), 0.0f));
    auto ownedContactsLabel = factory.createLabel(orvek::video::Text(text("GUI/Contacts")));
    contactsLabel = ownedContactsLabel.get();
    contactsLabel->setMinDimension(Vector(column.getX(), 0.0f));
    contactsLabel->setAlignment(orvek::core::Alignment::TOP_CENTER);
    auto ownedContactsList = factory.createList();
    contactsList = ownedContactsList.get();
    // The list takes what the field and the label leave, less a further 12. In a column 300 high
    // with a label of 20, that is 300 - 96 - 20 - 12 = 172. The label therefore needs its caption
    // and minimum size before this point.
    contactsList->setDimension(
        column - Vector(0.0f, controllerField->getDimension().getY() + contactsLabel->getDimension().getY() + 12.0f));
    contactsList->setMinItemHeight(CONTACT_HEIGHT);
    contactsList->setHighlight(orvek::gui::List::HIGHLIGHT_HOVER | orvek::gui::List::HIGHLIGHT_SELECTION);
    diplomacyContainer->addChild(std::move(ownedContactsSpacer));
    diplomacyContainer->addChild(std::move(ownedContactsLabel));
    diplomacyContainer->addChild(std::move(ownedContactsList));
    contactsList->addReceiver(this);
}

// Rebuilds everything from scratch. Without a controlled player the list stays empty and the field
// is cleared.
void DiplomacyPanel::refresh() {
    tarsune::world::World& world = worldHUD.getScreen().getWorld();
    contactsList->clearItems();
    if (!world.hasController()) {
        controllerField->clear();
        return;
    }
    const tarsune::world::Player& controller = world.getController();
    controllerField->set(PlayerCaption::ofFaction(controller)
                             << orvek::video::Text("<style name='Default'/>" + controller.getStatistics().getString(true)),
                         true);
    // Sorting works on a copy, so the player's own contacts keep their order. Being stable, it
    // leaves contacts that compare equal in the order they were copied.
    std::vector<tarsune::world::Player*> contacts(controller.getContacts().begin(), controller.getContacts().end());
    std::stable_sort(contacts.begin(), contacts.end(), tarsune::world::Player::LessByFaction());
    for (tarsune::world::Player* contact : contacts) {
        if (contact == nullptr || contact->isNative()) {
            continue;
        }
        const orvek::video::Text row = getContactDetails(controller, *contact, true, true);
        orvek::video::Text hint("");
        // A defeated contact still gets a row, but no hint about whom it knows.
        if (!contact->isDefeated()) {
            for (const tarsune::world::Player* known : contact->getContacts()) {
                if (known == nullptr || known->isNative() || known->isDefeated()) {
                    continue;
                }
                // The break goes in only ahead of a later entry, so three known players produce
                // two breaks and no trailing one.
                if (!hint.empty()) {
                    hint << orvek::video::Text("<br/><br/>");
                }
                // The contact is the viewer here, so the hint describes relations from its side.
                // Pact income is requested only for the entry about the controlled player,
                // recognised by address.
                hint << getContactDetails(*contact, *known, false, known == &controller);
            }
        }
        // The ID becomes the item's name: player 7 is stored as "7" and parsed back in base 10 on
        // selection.
        auto ownedItem = getFactory().createListItem(orvek::core::toString(contact->getID()), row,
                                                     orvek::video::Text(""), orvek::video::Text(""));
        orvek::gui::ListItem* item = ownedItem.get();
        if (!hint.empty()) {
            item->setHint(hint, true);
        }
        contactsList->addItem(std::move(ownedItem), true);
    }
    getAdviceLabel()->setCaption(orvek::video::Text(controller.getStatistics().getDiplomacyAdvisorString()), true);
}

// The two directions differ: the standing in brackets comes from the subject's diplomacy towards
// the viewer, while the closing part comes from the viewer's diplomacy about the subject. Swapping
// the arguments therefore changes the meaning of the row.
orvek::video::Text DiplomacyPanel::getContactDetails(const tarsune::world::Player& viewer,
                                                     const tarsune::world::Player& subject, bool withStatistics,
                                                     bool withPactIncome) const {
    const orvek::core::LanguageManager& language = worldHUD.getScreen().getWorld().getLanguageManager();
    std::string rest = " <style name='Default' color='Gray'/>(" +
                       subject.getDiplomacy().getDetailedStandingString(language, viewer) + ")<style color='Default'/>";
    if (withStatistics) {
        rest += subject.getStatistics().getString();
    }
    rest += viewer.getDiplomacy().getString(subject, withPactIncome);
    orvek::video::Text details(subject.isDefeated() ? "<style color='Gray'/>" : "<style color='Default'/>");
    details << PlayerCaption::ofFaction(subject) << orvek::video::Text(rest);
    return details;
}

// The sender is checked before the type, because the panel, its list and the world all report
// here.
void DiplomacyPanel::onMessage(const orvek::core::Message& message) {
    AdvisorPanel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    const unsigned int type = message.getType();
    tarsune::world::World& world = worldHUD.getScreen().getWorld();
    if (sender == static_cast<orvek::core::Messenger*>(this)) {
        if (type == orvek::gui::MessageType::SHOWN) {
            refresh();
        }
    } else if (sender == static_cast<orvek::core::Messenger*>(contactsList)) {
        if (type != orvek::gui::MessageType::SELECTED) {
            return;
        }
        const orvek::gui::AbstractListItem* item = contactsList->getSelectedItem();
        DialoguePanel* dialogue = worldHUD.getDialoguePanel();
        if (item == nullptr || dialogue == nullptr) {
            return;
        }
        // Looking the player up by ID avoids keeping player pointers in the rows. A name that does
        // not parse is logged, and an ID without a player ends the selection quietly.
        tarsune::world::Player* player = nullptr;
        try {
            player = world.getPlayerManager().contains(orvek::core::toUnsignedInt(item->getName(), 10));
        } catch (const std::exception& error) {
            ORVEK_WARNING(std::string("A contact row names no player: ") + error.what());
        }
        if (player == nullptr) {
            return;
        }
        dialogue->startDialogue(*player, false);
        dialogue->orvek::gui::Panel::setVisible(true, true);
        dialogue->bringToFront();
    } else if (sender == static_cast<orvek::core::Messenger*>(&world)) {
        // A hidden panel ignores these changes, as the refresh on being shown catches up with
        // them.
        if ((type == tarsune::world::WorldMessage::DIPLOMACY_CHANGED ||
             type == tarsune::world::WorldMessage::PROCESSING_FINISHED) &&
            isVisible()) {
            refresh();
        }
    }
}

} // namespace tarsune::client::gui::world
