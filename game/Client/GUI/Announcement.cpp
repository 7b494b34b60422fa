#include "game/Client/GUI/Announcement.h"

#include <exception>
#include <vector>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Video/TextFormat.h"
#include "game/World/World.h"

namespace tarsune::client::gui {

orvek::video::Text Announcement::read(const tarsune::world::World& world, orvek::core::Packet& packet) {
    orvek::core::LanguageManager& language = world.getLanguageManager();
    const std::string* unknownText = language.contains("Messages/Unknown");
    const std::string unknown = unknownText != nullptr ? *unknownText : std::string("Messages/Unknown");
    std::string key;
    packet >> key;
    if (!packet.isGood()) {
        ORVEK_WARNING("An announcement without a key was shown as unknown.");
        return unknown;
    }
    const std::string* text = language.contains("Messages/" + key);
    if (text == nullptr) {
        ORVEK_WARNING("The announcement \"" + key + "\" has no text: shown as unknown.");
        return unknown;
    }
    std::vector<std::string> arguments;
    while (packet.getRemaining() > 0) {
        std::string argument;
        packet >> argument;
        if (!packet.isGood()) {
            break;
        }
        arguments.push_back(std::move(argument));
    }
    try {
        orvek::video::TextFormat format(*text);
        for (const std::string& argument : arguments) {
            format % argument;
        }
        return format.text();
    } catch (const std::exception& error) {
        ORVEK_WARNING("The announcement \"" + key + "\" cannot be filled: " + error.what());
        return unknown;
    }
}

} // namespace tarsune::client::gui
