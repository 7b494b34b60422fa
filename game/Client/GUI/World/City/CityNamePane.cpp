/*
 * Moves between cities and renames the shown one, working from two shared records: the history,
 * whose last entry is the shown city once refresh() has run, and the visited set, which
 * getNextCity() leaves out of its search. An activated arrow asks getNextCity() or
 * getPreviousCity() for a city and passes it to the world HUD's enterCity(); recording the new
 * city is left to refresh(). Both getters alter the records while they search, so calling one
 * without then entering the city puts the records out of step. A changed text box leads to
 * rename(), and messages of the world reset or prune the records.
 */
#include "game/Client/GUI/World/City/CityNamePane.h"

#include <algorithm>
#include <string>

#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Surface.h"
#include "engine/GUI/TextBox.h"
#include "engine/Input/Key.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Core/RegEx.h"
#include "game/World/City.h"
#include "game/World/Commands/RenameCity.h"
#include "game/World/Player.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::gui::world::city {

using orvek::core::Vector;
using tarsune::world::City;

namespace {
// The strip holds a square arrow of side H at either end and the text box between them, with a gap
// of 1 on both sides. The box starts at 21 and is 242 - 40 - 2 = 200 wide, so it ends at 221 and
// the next arrow begins at 222.
constexpr float W = 242.0f;
constexpr float H = 20.0f;
} // namespace

CityNamePane::CityNamePane(CityHUD& hud)
    : orvek::gui::Container(hud.getGUI(), Vector(0.0f, 0.0f), Vector(W, H)), hud(hud) {
    setBlendFactor(1.0);
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    shadow = addChild(factory.createSurface(Vector(0.0f, 0.0f), Vector(W, H), "shadow"));

    auto ownedPreviousButton = factory.createImageButton();
    // The plain pointer has to be taken before addChild() receives the owning one, which is empty
    // after the move.
    previousButton = ownedPreviousButton.get();
    previousButton->setDimension(Vector(H, H));
    previousButton->setPosition(Vector(0.0f, 0.0f));
    previousButton->getImage()->setTexture("GUI/Arrow");
    previousButton->getImage()->setTransformation(5);
    previousButton->addKey(orvek::input::Key::TAB, orvek::input::Key::LEFT_SHIFT);
    addChild(std::move(ownedPreviousButton));

    auto ownedNameBox = factory.createTextBox(Vector(H + 1.0f, 0.0f), Vector(W - 2.0f * H - 2.0f, H));
    nameBox = ownedNameBox.get();
    nameBox->getLabel()->setStringStyle("<style name='Heading'/>");
    nameBox->getLabel()->setAlignment(4);
    nameBox->setInfoCaption(orvek::video::Text("<icon texture='Icons/Rename'/>"));
    nameBox->setInfoAlignment(4);
    nameBox->setMatchRegEx(tarsune::core::RegEx::CITY_NAME);
    addChild(std::move(ownedNameBox));

    auto ownedNextButton = factory.createImageButton();
    nextButton = ownedNextButton.get();
    nextButton->setDimension(Vector(H, H));
    nextButton->setPosition(Vector(W - H, 0.0f));
    nextButton->getImage()->setTexture("GUI/Arrow");
    nextButton->getImage()->setTransformation(3);
    nextButton->addKey(orvek::input::Key::TAB, std::vector<int>());
    addChild(std::move(ownedNextButton));

    previousButton->addReceiver(this);
    nameBox->addReceiver(this);
    nextButton->addReceiver(this);
    hud.getWorld().addReceiver(this);
}

CityNamePane::~CityNamePane() = default;

void CityNamePane::refresh() {
    City* city = hud.getCity();
    // Leaving the city ends the current cycle but keeps the history, so previous still works after
    // the player comes back.
    if (city == nullptr) {
        visitedCities.clear();
        return;
    }
    visitedCities.insert(city);
    // The trim comes before the push: 1025 entries drop to 1024 here and the push below may bring
    // them back to 1025.
    if (history.size() > HISTORY_LIMIT) {
        history.pop_front();
    }
    // Refreshing the same city again adds nothing, but a city revisited after another one gets a
    // second entry.
    if (history.empty() || history.back() != city) {
        history.push_back(city);
    }
    // The history holds at least the shown city here, so any size other than 1 means there is an
    // earlier entry to go back to.
    previousButton->setEnabled(history.size() != 1);
    nameBox->setInteractive(hud.isEditable());
    nameBox->setCaption(orvek::video::Text::fromPlainText(city->getName()));
}

City* CityNamePane::getNextCity() {
    City* shown = hud.getCity();
    if (shown == nullptr || shown->getPlayer() == nullptr || shown->getTerritory() == nullptr) {
        return shown;
    }
    tarsune::world::Player* owner = shown->getPlayer();
    City* candidate = owner->getClosestCity(*shown->getTerritory(), visitedCities);
    // No unvisited city is left, so the cycle starts over at the owner's oldest city in the
    // history. With A, B and C shown in that order, next on C finds nothing, returns A and empties
    // the set; refresh() then puts A back in it.
    if (candidate == nullptr) {
        const auto oldest = std::find_if(history.begin(), history.end(),
                                         [owner](const City* city) { return city->getPlayer() == owner; });
        candidate = oldest != history.end() ? *oldest : shown;
        visitedCities.clear();
    }
    return candidate;
}

City* CityNamePane::getPreviousCity() {
    City* shown = hud.getCity();
    City* result = shown;
    if (shown == nullptr) {
        return nullptr;
    }
    // The shown city and the returned one both leave the history, because refresh() pushes the
    // latter again once it is shown. With A, B, C and C shown, the player's own B is returned and
    // A remains; refresh() makes it A, B. The shown city also leaves the visited set, so that next
    // can reach it again.
    while (history.size() >= 2) {
        visitedCities.erase(shown);
        history.pop_back();
        result = history.back();
        history.pop_back();
        if (result->getPlayer() != nullptr && result->getPlayer()->isController()) {
            break;
        }
    }
    return result;
}

void CityNamePane::rename() {
    City* city = hud.getCity();
    if (city == nullptr) {
        return;
    }
    if (!hud.isEditable()) {
        nameBox->setCaption(orvek::video::Text::fromPlainText(city->getName()));
        return;
    }
    const std::string name = nameBox->getCaption();
    // A pasted name passes the box's filter unchecked: the server refuses
    // what it does not take, so the city keeps its name.
    if (!boost::regex_match(name, tarsune::core::RegEx::CITY_NAME)) {
        ORVEK_WARNING("A city name that is not a valid name was not set: \"" + name + "\".");
        nameBox->setCaption(orvek::video::Text::fromPlainText(city->getName()));
        return;
    }
    // The command is given just the city and no separate name, so the new name must be set before
    // it is built.
    city->setName(name);
    ServerCommand::send(getGUI(), tarsune::world::RenameCity(*city));
}

void CityNamePane::onMessage(const orvek::core::Message& message) {
    orvek::gui::Container::onMessage(message);
    orvek::core::Messenger* sender = message.getSender();
    const unsigned int type = message.getType();
    if (sender == nameBox) {
        if (type == orvek::gui::MessageType::VALUE_CHANGED) {
            rename();
        }
    } else if (sender == nextButton) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            if (City* next = getNextCity()) {
                hud.getWorldHUD().enterCity(*next);
            }
        }
    } else if (sender == previousButton) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            if (City* previous = getPreviousCity()) {
                hud.getWorldHUD().enterCity(*previous);
            }
        }
    } else if (sender == &hud.getWorld()) {
        if (type == tarsune::world::WorldMessage::PROCESSING_FINISHED) {
            // Finished processing starts both records afresh; the shown city stays as the sole
            // entry if it is the controlling player's.
            history.clear();
            City* shown = hud.getCity();
            if (shown != nullptr && shown->getPlayer() != nullptr && shown->getPlayer()->isController()) {
                history.push_back(shown);
            }
            visitedCities.clear();
        } else if (type == tarsune::world::WorldMessage::CITY_REMOVED) {
            auto* removed = static_cast<City*>(message.getData());
            // A city can stand in the history several times, so all its entries go; one left
            // behind would later be handed out as a pointer to a removed city.
            history.erase(std::remove(history.begin(), history.end(), removed), history.end());
            visitedCities.erase(removed);
        }
    }
}

} // namespace tarsune::client::gui::world::city
