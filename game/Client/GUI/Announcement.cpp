/*
 * Turns one packet into the text of an announcement: first a key, then strings until the packet
 * ends, which fill the language text's placeholders in the order sent. The fallback text is
 * fetched before the packet is read, so every later failure can return it. Nothing is kept between
 * calls.
 */
#include "game/Client/GUI/Announcement.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Video/TextFormat.h"
#include "game/Core/ChatText.h"
#include "game/World/World.h"

namespace tarsune::client::gui {

orvek::video::Text Announcement::read(const tarsune::world::World& world, orvek::core::Packet& packet) {
    orvek::core::LanguageManager& language = world.getLanguageManager();
    const std::string* unknownText = language.contains("Messages/Unknown");
    // If the language table lacks even this entry, its key serves as the text.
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
    bool cut = false;
    while (packet.getRemaining() > 0 && arguments.size() < ARGUMENTS_MAX) {
        std::string argument;
        packet >> argument;
        if (!packet.isGood()) {
            break;
        }
        std::string bounded = tarsune::core::ChatText::bounded(argument);
        // A result shorter than its input means a cut; the flag gathers this over the arguments,
        // so one warning covers them.
        cut = cut || bounded.size() < argument.size();
        arguments.push_back(std::move(bounded));
    }
    if (cut) {
        ORVEK_WARNING("An argument of the announcement \"" + key + "\" is cut to " +
                      std::to_string(tarsune::core::ChatText::TEXT_MAX) + " characters.");
    }
    // A bad read leaves the loop with fewer than ARGUMENTS_MAX arguments, so only a full list with
    // bytes still unread gets this warning.
    if (packet.getRemaining() > 0 && arguments.size() == ARGUMENTS_MAX) {
        ORVEK_WARNING("The announcement \"" + key + "\" names more than " + std::to_string(ARGUMENTS_MAX) +
                      " arguments; the others are left out.");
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
