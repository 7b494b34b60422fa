/*
 * Registers the client's settings and judges some of their values. set() hands each key to add()
 * with its default as text, a pattern and, for some keys, one more check passed as a function
 * pointer; two of those checks are defined here. chooseResolution() stands apart from the table:
 * it takes the text of a resolution setting and the facts about the screen, and returns the text
 * of a size to open.
 */
#include "game/Client/Core/DefaultConfig.h"

#include <cmath>
#include <limits>

#include "engine/Core/LexicalCast.h"
#include "engine/Core/RegEx.h"
#include "game/Core/CommunicationEndpoint.h"
#include "game/Core/RegEx.h"

namespace tarsune::client::core {

using Resolution = orvek::video::Display::Resolution;

const unsigned int DefaultConfig::TIPS = 25;
const std::string DefaultConfig::FULL_SCREEN_RESOLUTION = "0x0";
const std::string DefaultConfig::WINDOWED_RESOLUTION = "1280x720";

DefaultConfig::DefaultConfig(orvek::core::ConfigManager& config) : tarsune::core::DefaultConfig(config) {}

void DefaultConfig::set() {
    using orvek::core::RegEx;
    using GameRegEx = tarsune::core::RegEx;
    // Holds no expression, for the keys whose text is given no form here; of these only
    // MasterServer brings a check of its own.
    const boost::regex any;

    tarsune::core::DefaultConfig::set();

    add("AccountName", "", GameRegEx::ACCOUNT_NAME);
    add("AccountPassword", "", GameRegEx::ACCOUNT_PASSWORD);
    // Scheme, host and port of the account service; one that is no https
    // address off this computer is refused when used.
    add("AccountService", "http://127.0.0.1:6180", any);
    add("AlienAggression", "2", RegEx::INT, &isUsableInt);
    add("AlwaysShowHealthBars", "1", RegEx::BOOL);
    add("AmbientVolume", toRealText(0.25), RegEx::DOUBLE, &isUsableReal);
    add("AnisotropicFiltering", "4", RegEx::UNSIGNED_INT, &isUsableUnsignedInt);
    add("AntiAliasing", "0", RegEx::BOOL);
    add("AutoCycleUnits", "1", RegEx::BOOL);
    add("AutoSave", "1", RegEx::BOOL);
    add("CutsceneVolume", toRealText(0.5), RegEx::DOUBLE, &isUsableReal);
    add("Difficulty", "2", RegEx::INT, &isUsableInt);
    // What Connect directly last joined or hosted with (empty: never).
    add("DirectConnectHost", "", GameRegEx::HOST);
    add("DirectConnectName", "", any);
    add("DirectConnectPort", "", GameRegEx::PORT);
    add("DiscoveryHelp", "1", RegEx::BOOL);
    add("DisplayMode", "0", RegEx::UNSIGNED_INT, &isUsableDisplayMode);
    add("EffectsVolume", toRealText(1.0), RegEx::DOUBLE, &isUsableReal);
    add("Faction", "Random", any);
    add("FontStyle", "0", RegEx::UNSIGNED_INT, &isUsableUnsignedInt);
    add("FormersBuildFarms", "1", RegEx::BOOL);
    add("FormersBuildMines", "1", RegEx::BOOL);
    add("FormersBuildRoads", "1", RegEx::BOOL);
    add("FormersClearForests", "1", RegEx::BOOL);
    add("FormersClearFungus", "1", RegEx::BOOL);
    add("FormersClearPollution", "1", RegEx::BOOL);
    add("FormersGrowForests", "1", RegEx::BOOL);
    add("FormersGrowFungus", "1", RegEx::BOOL);
    add("FullScreenResolution", FULL_SCREEN_RESOLUTION, GameRegEx::RESOLUTION, &isUsableResolution);
    add("GrabInput", "0", RegEx::BOOL);
    add("InterfaceVolume", toRealText(0.75), RegEx::DOUBLE, &isUsableReal);
    add("KeyboardScrollSpeed", toRealText(0.5), RegEx::DOUBLE, &isUsableReal);
    // The master server of the game browser and of the games hosted for it.
    add("MasterServer", tarsune::core::CommunicationEndpoint::getMasterServer(), any, &isUsableMasterServer);
    add("MasterVolume", toRealText(1.0), RegEx::DOUBLE, &isUsableReal);
    add("MouseScrollSpeed", toRealText(0.5), RegEx::DOUBLE, &isUsableReal);
    add("MusicVolume", toRealText(0.25), RegEx::DOUBLE, &isUsableReal);
    add("Pace", "1", RegEx::INT, &isUsableInt);
    add("PlayCutscenes", "1", RegEx::BOOL);
    add("RememberAccountPassword", "0", RegEx::BOOL);
    add("ShadowQuality", "1", RegEx::INT, &isUsableInt);
    add("ShowAdditionalOrders", "1", RegEx::BOOL);
    add("ShowGrid", "1", RegEx::BOOL);
    add("ShowTips", "1", RegEx::BOOL);
    add("TextureQuality", "2", RegEx::INT, &isUsableInt);

    // The keys are numbered from 0, so raising TIPS registers further flags and leaves the names
    // of the present ones alone.
    for (unsigned int tip = 0; tip < TIPS; ++tip) {
        add("Tip" + orvek::core::toString(tip) + "Shown", "0", RegEx::BOOL);
    }

    add("VerticalSynchronization", "1", RegEx::BOOL);
    add("VoiceVolume", toRealText(0.25), RegEx::DOUBLE, &isUsableReal);
    add("WindowedResolution", WINDOWED_RESOLUTION, GameRegEx::RESOLUTION, &isUsableResolution);
    add("WorldShape", "3", RegEx::INT, &isUsableInt);
    add("WorldSize", "2", RegEx::INT, &isUsableInt);
}

bool DefaultConfig::isUsableMasterServer(const std::string& value) {
    return tarsune::core::CommunicationEndpoint::isValid(value);
}

bool DefaultConfig::isUsableDisplayMode(const std::string& value) {
    // The first test must stay in front, as it keeps text that is no usable number away from the
    // conversion. "2" passes both tests, "3" passes the first and fails the second.
    return isUsableUnsignedInt(value) && orvek::core::toUnsignedInt(value) <= 2;
}

// Turns the text into a size, tests that size, and searches the offered ones only when the test
// fails. With a desktop of 1920x1080 and both 1280x720 and 1920x1080 on offer, "4000x3000" lies
// about 3549 from the first and 2831 from the second, so 1920x1080 is chosen.
std::string DefaultConfig::chooseResolution(const std::string& text, const std::string& fallback,
                                            const Resolution& minimum, const Resolution& desktop,
                                            const std::set<Resolution>& offered) {
    Resolution wanted(text);
    // Each side is filled in on its own: "0x720" on a 1920x1080 desktop is judged as 1920x720.
    if (wanted.getX() <= 0.0f) {
        wanted.setX(desktop.getX());
    }
    if (wanted.getY() <= 0.0f) {
        wanted.setY(desktop.getY());
    }
    // The game's own default window may be larger than a small screen.
    const bool fits = offered.count(wanted) != 0 || text == fallback ||
                      (wanted.getX() <= desktop.getX() && wanted.getY() <= desktop.getY());
    // The minimum holds whichever way the size fitted, so even the default text is turned down
    // below it. The text goes back unaltered: "0x0" stays "0x0" and keeps following the desktop
    // instead of being fixed to today's numbers.
    if (fits && wanted.getX() >= minimum.getX() && wanted.getY() >= minimum.getY()) {
        return text;
    }
    Resolution nearest = minimum;
    // Infinity lets the first candidate win at any distance, so the minimum remains the result
    // only when the set is empty.
    double best = std::numeric_limits<double>::infinity();
    for (const Resolution& candidate : offered) {
        const double distance = std::hypot(static_cast<double>(candidate.getX()) - wanted.getX(),
                                           static_cast<double>(candidate.getY()) - wanted.getY());
        // Of two candidates equally far away, the one that comes first in the set's order stays.
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest.toString();
}

} // namespace tarsune::client::core
