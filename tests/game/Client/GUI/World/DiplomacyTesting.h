#pragma once

// Shared by the tests of the diplomacy windows: the world-mode fixture with
// three leaders of the data set's factions (the controlled Concord, a
// computer Forge and a Bastion played by another human), who have met, and
// the real English texts, so that every dialogue line is the game's own.

#include <string>
#include <vector>

#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/List.h"
#include "game/Client/GUI/World/DialoguePanel.h"
#include "game/Client/GUI/World/DiplomacyPanel.h"
#include "game/World/Diplomacy.h"
#include "game/World/DiplomacyAction.h"
#include "game/World/FactionManager.h"
#include "game/World/WorldMessage.h"
#include "tests/engine/GUI/GUITesting.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"

namespace diplomacytesting {

using tarsune::world::DiplomacyAction;
using tarsune::world::Player;

class DiplomacyTest : public worldmodestesting::WorldModesTest {
protected:
    void writeMoreContent() override {
        WorldModesTest::writeMoreContent();
        writeGame("Factions/Bastion.xml", "<faction color=\"Gray\" sex=\"Female\"/>");
        writeGame("Factions/Concord.xml", "<faction color=\"Blue\" sex=\"Female\"/>");
        writeGame("Factions/Forge.xml", "<faction color=\"Orange\" sex=\"Male\"/>");
    }

    void SetUp() override {
        WorldModesTest::SetUp();
        human->setFaction(&world->getFactionManager().get("Concord"));
        computer->setFaction(&world->getFactionManager().get("Forge"));
        third->setFaction(&world->getFactionManager().get("Bastion"));
        third->setHumanControlled(true);
        meet(*human, *computer);
        meet(*human, *third);
        for (Player* a : {human, computer, third}) {
            for (Player* b : {human, computer, third}) {
                if (a != b) {
                    setStanding(*a, *b, 0.5);
                }
            }
        }
    }

    static void meet(Player& a, Player& b) {
        std::vector<unsigned int> ofA = a.getContactsByID();
        std::vector<unsigned int> ofB = b.getContactsByID();
        ofA.push_back(b.getID());
        ofB.push_back(a.getID());
        a.setContactsByID(ofA);
        b.setContactsByID(ofB);
    }

    // The standing of one player toward another, 0 to 1.
    static void setStanding(Player& of, const Player& toward, double value) {
        of.getDiplomacy().changeStanding(value - of.getDiplomacy().getStanding(toward), toward);
    }
    static constexpr double HOSTILE = 0.1;
    static constexpr double NEUTRAL = 0.5;
    static constexpr double FRIENDLY = 0.9;

    tarsune::client::gui::world::DialoguePanel& dialogue() const { return *hud().getDialoguePanel(); }
    tarsune::client::gui::world::DiplomacyPanel& diplomacy() const { return *hud().getDiplomacyPanel(); }

    // An action as the server delivers it to this client.
    void receive(unsigned int code, Player& actor, const std::string& amount = "", const std::string& deal = "",
                 const std::string& caption = "") {
        DiplomacyAction action(*world, code, &actor, human, amount, deal);
        action.setCaption(caption);
        world->sendMessage(tarsune::world::WorldMessage::DIPLOMACY_ACTION_RECEIVED, &action);
    }

    // The codes of the answers shown, top to bottom.
    std::vector<unsigned int> optionCodes() const {
        std::vector<unsigned int> codes;
        for (const auto& option : dialogue().getOptions()) {
            codes.push_back(option.code);
        }
        return codes;
    }

    // The names of a list's rows, top to bottom.
    static std::vector<std::string> rowNames(const orvek::gui::List& list) {
        std::vector<std::string> names;
        for (const orvek::gui::AbstractListItem* item : list.getItems()) {
            names.push_back(item->getName());
        }
        return names;
    }

    std::string text(const std::string& key) const { return world->getLanguageManager().get(key); }
};

} // namespace diplomacytesting
