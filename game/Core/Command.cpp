/*
 * Maps a protocol command number to the spelling of its constant, for use in log lines. One switch
 * holds the whole mapping and keeps no state, and a number without a case still yields readable
 * text.
 */
#include "game/Core/Command.h"

namespace tarsune::core {

// The parameter is a plain number, not an enum, so a compiler cannot point out a missing case: a
// new constant without one is logged as its number. The names are separate literals, so renaming a
// constant means changing its string too.
std::string Command::getName(unsigned short command) {
    switch (command) {
    // FIRST and LAST get no cases because they equal CONTROLLER_ID and GAME_IDENTITIES, and a
    // duplicate label would not compile.
    case CONTROLLER_ID:
        return "CONTROLLER_ID";
    case ADD_PRODUCTION:
        return "ADD_PRODUCTION";
    case ANNOUNCEMENT:
        return "ANNOUNCEMENT";
    case AUTO_SAVE:
        return "AUTO_SAVE";
    case RESET_WORLD:
        return "RESET_WORLD";
    case TOGGLE_COLONIST_LOCK:
        return "TOGGLE_COLONIST_LOCK";
    case SET_PLAYER_FACTION:
        return "SET_PLAYER_FACTION";
    case SET_PLAYER_SLOT:
        return "SET_PLAYER_SLOT";
    case CHAT:
        return "CHAT";
    case CITY_GROWTH_POLICY:
        return "CITY_GROWTH_POLICY";
    case CHAT_COMMAND:
        return "CHAT_COMMAND";
    case DIPLOMACY_ACTION:
        return "DIPLOMACY_ACTION";
    case WORLD_COMPLETE:
        return "WORLD_COMPLETE";
    case PLAYER_NAME:
        return "PLAYER_NAME";
    case SERVER_INFO:
        return "SERVER_INFO";
    case WORLD:
        return "WORLD";
    case LOAD_IN_LOBBY:
        return "LOAD_IN_LOBBY";
    case OPERATION_ORDER:
        return "OPERATION_ORDER";
    case ORDER:
        return "ORDER";
    case PURCHASE_PRODUCTION:
        return "PURCHASE_PRODUCTION";
    case READY:
        return "READY";
    case REFIT_UNIT:
        return "REFIT_UNIT";
    case REMOVE_PRODUCTION:
        return "REMOVE_PRODUCTION";
    case RENAME_CITY:
        return "RENAME_CITY";
    case RENAME_UNIT:
        return "RENAME_UNIT";
    case RESEARCH_COMPLETE:
        return "RESEARCH_COMPLETE";
    case SAVE_GAME:
        return "SAVE_GAME";
    case SELL:
        return "SELL";
    case GAME_LIST:
        return "GAME_LIST";
    case DISABLED_FORMER_ORDERS:
        return "DISABLED_FORMER_ORDERS";
    case SET_PRODUCTION:
        return "SET_PRODUCTION";
    case TAX_RATE:
        return "TAX_RATE";
    case SET_TERRITORY_TO_ACQUIRE:
        return "SET_TERRITORY_TO_ACQUIRE";
    case START_GAME:
        return "START_GAME";
    case START_RESEARCH:
        return "START_RESEARCH";
    case TRANSFER_COLONISTS:
        return "TRANSFER_COLONISTS";
    case TRANSFER_TERRITORY_CONTROL:
        return "TRANSFER_TERRITORY_CONTROL";
    case PROCESSING_STARTED:
        return "PROCESSING_STARTED";
    case PROCESSING_FINISHED:
        return "PROCESSING_FINISHED";
    case VERSION:
        return "VERSION";
    case RECORDS:
        return "RECORDS";
    case GAME_IDENTITY:
        return "GAME_IDENTITY";
    case GAME_IDENTITIES:
        return "GAME_IDENTITIES";
    // Takes the TCP layer's own 0 to 12, the gaps in the numbering and everything above 61; 26,
    // for example, returns "26".
    default:
        return std::to_string(command);
    }
}

} // namespace tarsune::core
