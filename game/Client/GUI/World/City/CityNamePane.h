#pragma once

#include <deque>

#include "engine/GUI/Container.h"
#include "game/World/ByID.h"

namespace orvek::gui {
class ImageButton;
class Surface;
class TextBox;
} // namespace orvek::gui

namespace tarsune::world {
class City;
}

namespace tarsune::client::gui::world::city {

class CityHUD;

// The strip at the top of the city screen: the city's name in a text box
// (editing it renames the city) between the previous and next arrows (also
// Shift+Tab and Tab). It keeps the cities shown, most recent last, and the
// cities visited in the current cycle, so that next walks through all the
// owner's cities nearest first and previous walks back along the history.
class CityNamePane : public orvek::gui::Container {
public:
    // The history keeps at most this many entries and one more.
    static constexpr std::size_t HISTORY_LIMIT = 1024;

    explicit CityNamePane(CityHUD& hud);
    ~CityNamePane() override;

    // Records the city HUD's city in the history and the visited set and
    // shows its name; without a city only the visited set is emptied.
    void refresh();
    tarsune::world::City* getNextCity();
    tarsune::world::City* getPreviousCity();
    void onMessage(const orvek::core::Message& message) override;

    orvek::gui::TextBox* getNameBox() const { return nameBox; }
    orvek::gui::ImageButton* getNextButton() const { return nextButton; }
    orvek::gui::ImageButton* getPreviousButton() const { return previousButton; }
    const std::deque<tarsune::world::City*>& getHistory() const { return history; }
    const tarsune::world::SetByID<tarsune::world::City>& getVisitedCities() const { return visitedCities; }

private:
    void rename();

    CityHUD& hud;
    orvek::gui::TextBox* nameBox = nullptr;
    orvek::gui::ImageButton* nextButton = nullptr;
    orvek::gui::ImageButton* previousButton = nullptr;
    orvek::gui::Surface* shadow = nullptr;
    tarsune::world::SetByID<tarsune::world::City> visitedCities;
    std::deque<tarsune::world::City*> history;
};

} // namespace tarsune::client::gui::world::city
