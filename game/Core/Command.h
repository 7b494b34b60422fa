#pragma once

#include <string>

namespace tarsune::core {

// The commands of the game protocol between the client and its game server
// (and the master server's game list): the 16-bit command of every TCP
// message. The TCP layer keeps 0 to 12 for itself; 26, 28, 32, 35, 45 and 53
// carry nothing.
class Command {
public:
    Command() = delete;

    static constexpr unsigned short CONTROLLER_ID = 13;
    static constexpr unsigned short ADD_PRODUCTION = 14;
    static constexpr unsigned short ANNOUNCEMENT = 15;
    static constexpr unsigned short AUTO_SAVE = 16;
    static constexpr unsigned short RESET_WORLD = 17;
    static constexpr unsigned short TOGGLE_COLONIST_LOCK = 18;
    static constexpr unsigned short SET_PLAYER_FACTION = 19;
    static constexpr unsigned short SET_PLAYER_SLOT = 20;
    static constexpr unsigned short CHAT = 21;
    static constexpr unsigned short CITY_GROWTH_POLICY = 22;
    static constexpr unsigned short CHAT_COMMAND = 23;
    static constexpr unsigned short DIPLOMACY_ACTION = 24;
    static constexpr unsigned short WORLD_COMPLETE = 25;
    static constexpr unsigned short PLAYER_NAME = 27;
    static constexpr unsigned short SERVER_INFO = 29;
    static constexpr unsigned short WORLD = 30;
    static constexpr unsigned short LOAD_IN_LOBBY = 31;
    static constexpr unsigned short OPERATION_ORDER = 33;
    static constexpr unsigned short ORDER = 34;
    static constexpr unsigned short PURCHASE_PRODUCTION = 36;
    static constexpr unsigned short READY = 37;
    static constexpr unsigned short REFIT_UNIT = 38;
    static constexpr unsigned short REMOVE_PRODUCTION = 39;
    static constexpr unsigned short RENAME_CITY = 40;
    static constexpr unsigned short RENAME_UNIT = 41;
    static constexpr unsigned short RESEARCH_COMPLETE = 42;
    static constexpr unsigned short SAVE_GAME = 43;
    static constexpr unsigned short SELL = 44;
    static constexpr unsigned short GAME_LIST = 46;
    static constexpr unsigned short DISABLED_FORMER_ORDERS = 47;
    static constexpr unsigned short SET_PRODUCTION = 48;
    static constexpr unsigned short TAX_RATE = 49;
    static constexpr unsigned short SET_TERRITORY_TO_ACQUIRE = 50;
    static constexpr unsigned short START_GAME = 51;
    static constexpr unsigned short START_RESEARCH = 52;
    static constexpr unsigned short TRANSFER_COLONISTS = 54;
    static constexpr unsigned short TRANSFER_TERRITORY_CONTROL = 55;
    static constexpr unsigned short PROCESSING_STARTED = 56;
    static constexpr unsigned short PROCESSING_FINISHED = 57;
    static constexpr unsigned short VERSION = 58;
    static constexpr unsigned short RECORDS = 59;
    // A game server tells the master server the identity of its game.
    static constexpr unsigned short GAME_IDENTITY = 60;
    // The master server's (ID, identity) pairs of the games it listed, right
    // after its answer to a query.
    static constexpr unsigned short GAME_IDENTITIES = 61;

    static constexpr unsigned short FIRST = CONTROLLER_ID;
    static constexpr unsigned short LAST = GAME_IDENTITIES;

    // The command's name for log lines ("ORDER"), or its number in decimal
    // when no game command has it.
    static std::string getName(unsigned short command);
};

} // namespace tarsune::core
