#include "game/Server/GameCommands.h"

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Network/NetworkMessage.h"
#include "game/Core/Command.h"
#include "game/Server/Client.h"
#include "game/Server/Lobby.h"
#include "game/Server/Session.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Commands/AddProduction.h"
#include "game/World/Commands/OperationOrder.h"
#include "game/World/Commands/PerformDiplomacyAction.h"
#include "game/World/Commands/PlayerCommand.h"
#include "game/World/Commands/PurchaseProduction.h"
#include "game/World/Commands/RefitUnit.h"
#include "game/World/Commands/RemoveProduction.h"
#include "game/World/Commands/RenameCity.h"
#include "game/World/Commands/RenameUnit.h"
#include "game/World/Commands/SetCityGrowthPolicy.h"
#include "game/World/Commands/Sell.h"
#include "game/World/Commands/SetDisabledFormerOrders.h"
#include "game/World/Commands/SetProduction.h"
#include "game/World/Commands/SetTaxRate.h"
#include "game/World/Commands/SetTerritoryToAcquire.h"
#include "game/World/Commands/SetUnitDesigns.h"
#include "game/World/Commands/StartResearch.h"
#include "game/World/Commands/ToggleColonistLock.h"
#include "game/World/Commands/TransferColonists.h"
#include "game/World/Commands/TransferTerritoryControl.h"
#include "game/World/Commands/UnitOrder.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::server {

using tarsune::core::Command;

namespace {

// The command of the number among the given classes, each of which holds
// its number (NUMBER); none when no class has it.
template <typename... Commands>
std::unique_ptr<tarsune::world::PlayerCommand> firstOf(unsigned short number) {
    std::unique_ptr<tarsune::world::PlayerCommand> command;
    ((number == Commands::NUMBER && command == nullptr ? void(command = std::make_unique<Commands>()) : void()), ...);
    return command;
}

// The commands that describe themselves (game/World/Commands/): their fields
// give the layout, the reader, the checks and the application.
std::unique_ptr<tarsune::world::PlayerCommand> commandOf(unsigned short number) {
    using namespace tarsune::world;
    return firstOf<ToggleColonistLock, TransferColonists, SetTaxRate, SetDisabledFormerOrders, RenameCity, RenameUnit,
                   StartResearch, SetCityGrowthPolicy, SetTerritoryToAcquire, TransferTerritoryControl, UnitOrder,
                   OperationOrder, AddProduction, SetProduction, RemoveProduction, PurchaseProduction, Sell, RefitUnit,
                   PerformDiplomacyAction, SetUnitDesigns>(number);
}

// The commands the server handles itself that carry no payload.
bool isBare(unsigned short command) {
    return command == Command::READY || command == Command::SAVE_GAME || command == Command::AUTO_SAVE;
}

} // namespace

GameCommands::GameCommands(Session& session) : session(session) {}

GameCommands::~GameCommands() = default;

bool GameCommands::handle(Client& client, orvek::network::NetworkMessage& message) {
    const unsigned short command = message.getCommand();
    if (command == Command::WORLD) {
        load(client, message);
        return true;
    }
    if (command == Command::LOAD_IN_LOBBY) {
        loadInLobby(client, message);
        return true;
    }
    std::unique_ptr<tarsune::world::PlayerCommand> described = commandOf(command);
    if (described == nullptr && !isBare(command)) {
        return false;
    }
    tarsune::world::Player* player =
        client.player < 0 ? nullptr : session.getWorld().getPlayerManager().contains(static_cast<unsigned int>(client.player));
    if (player == nullptr) {
        session.refuse(client, command, "the client controls no player.");
        return true;
    }
    if (described != nullptr) {
        perform(client, command, *described, message);
        return true;
    }
    if (isBare(command) && message.getRemaining() != 0) {
        session.refuse(client, command,
                       "malformed payload: " + orvek::core::toString(static_cast<unsigned int>(message.getRemaining())) +
                           " bytes left over.");
        return true;
    }
    std::optional<std::string> refusal;
    try {
        refusal = apply(client, command);
    } catch (const std::exception& error) {
        // A reader that throws has changed nothing it could not check first;
        // the command is dropped and the game goes on.
        refusal = error.what();
    }
    if (refusal) {
        session.refuse(client, command, *refusal);
    }
    return true;
}

std::optional<std::string> GameCommands::apply(Client& client, unsigned short command) {
    switch (command) {
    case Command::READY:
        return ready(client);
    case Command::SAVE_GAME:
    case Command::AUTO_SAVE:
        save(client, command);
        return std::nullopt;
    default:
        return "not a command of the game.";
    }
}

void GameCommands::perform(Client& client, unsigned short command, tarsune::world::PlayerCommand& described,
                           orvek::network::NetworkMessage& message) {
    std::optional<std::string> refusal;
    try {
        refusal = described.receive(session.getWorld(), message, static_cast<unsigned int>(client.player));
    } catch (const std::exception& error) {
        // As for the readers: the command is dropped and the game goes on.
        refusal = error.what();
    }
    if (refusal) {
        session.refuse(client, command, *refusal);
    }
}

std::optional<std::string> GameCommands::ready(Client& client) {
    tarsune::world::World& world = session.getWorld();
    tarsune::world::Player& player = world.getPlayerManager().get(static_cast<unsigned int>(client.player));
    if (world.isProcessing()) {
        return "the turn is being processed.";
    }
    if (!player.isReady()) {
        player.setReady(true);
        world.sendMessage(tarsune::world::WorldMessage::PLAYER_CHANGED, &player);
    }
    return std::nullopt;
}

void GameCommands::save(Client& client, unsigned short command) {
    tarsune::world::World& world = session.getWorld();
    orvek::core::Packet data;
    if (command == Command::AUTO_SAVE && world.getAutoSave().getData().size() > 0) {
        data = orvek::core::Packet(world.getAutoSave().getData());
    } else {
        // A save request, or an automatic one before the first turn's
        // auto-save: the world as it stands.
        world.save(data);
    }
    session.send(client, Command::SAVE_GAME, data);
}

void GameCommands::leave(Client& client) {
    tarsune::world::World& world = session.getWorld();
    tarsune::world::Player* player =
        client.player < 0 ? nullptr : world.getPlayerManager().contains(static_cast<unsigned int>(client.player));
    if (player == nullptr) {
        return;
    }
    player->setHumanControlled(false);
    player->setAIControlled(true);
    player->setReady(false);
    const bool wasAdmin = client.admin || player->isAdmin();
    player->setAdmin(false);
    client.admin = false;
    world.sendMessage(tarsune::world::WorldMessage::PLAYER_CHANGED, player);
    if (wasAdmin) {
        // The game keeps an admin: the next client in connection order.
        for (Client* other : session.getJoinedClients()) {
            tarsune::world::Player* next =
                other->player < 0 ? nullptr : world.getPlayerManager().contains(static_cast<unsigned int>(other->player));
            if (other->connection == client.connection || next == nullptr) {
                continue;
            }
            other->admin = true;
            next->setAdmin(true);
            world.sendMessage(tarsune::world::WorldMessage::PLAYER_CHANGED, next);
            orvek::core::logger.logInfo("\"" + other->name + "\" administers the game now.");
            break;
        }
    }
    orvek::core::logger.logInfo("Player " + orvek::core::toString(player->getID()) + " (\"" + client.name +
                                "\") left the game; a computer player takes over.");
    session.getLobby().holdSeat(*player, client.name, client.seatSecret);
    for (Client* other : session.getJoinedClients()) {
        if (other->connection != client.connection) {
            session.announce(*other, "PlayerLeftGame", {client.name});
        }
    }
}

void GameCommands::load(Client& client, orvek::network::NetworkMessage& message) {
    tarsune::world::World& world = session.getWorld();
    if (!client.admin) {
        session.refuse(client, Command::WORLD, "only the admin may load a game.");
        return;
    }
    if (world.isProcessing()) {
        session.refuse(client, Command::WORLD, "the turn is being processed.");
        return;
    }
    // The running game, to go on with when the saved game is refused.
    orvek::core::Packet running;
    world.getSerializer().serializeWorld(running);
    const std::optional<std::string> refusal = session.getLobby().load(client, message, true);
    if (!refusal) {
        return;
    }
    session.refuse(client, Command::WORLD, *refusal);
    world.load(running);
    session.setPhase(Session::Phase::GAME);
    // The sender has let its mirror go for the saved game: every client gets
    // the running game again.
    for (Client* other : session.getJoinedClients()) {
        session.sendWorld(*other);
        session.send(*other, Command::WORLD_COMPLETE, orvek::core::Packet());
    }
}

void GameCommands::loadInLobby(Client& client, orvek::network::NetworkMessage& message) {
    tarsune::world::World& world = session.getWorld();
    // The sender's game screen waits for the answer: a refusal reaches it as
    // a notice, and its game goes on.
    if (!client.admin) {
        session.sendServerInfo(client, "LoadOnlyByAdmin");
        session.refuse(client, Command::LOAD_IN_LOBBY, "only the admin may load a game.");
        return;
    }
    if (world.isProcessing()) {
        session.sendServerInfo(client, "InvalidSaveGame", "The turn is being processed.");
        session.refuse(client, Command::LOAD_IN_LOBBY, "the turn is being processed.");
        return;
    }
    orvek::core::Packet running;
    world.getSerializer().serializeWorld(running);
    // The word goes before the saved game's world: the clients' game
    // screens hand the connection to their lobbies on it.
    for (Client* other : session.getJoinedClients()) {
        if (other != &client) {
            session.announce(*other, "GameLoadedInLobby", {client.name});
        }
    }
    session.setPhase(Session::Phase::LOBBY);
    const std::optional<std::string> refusal = session.getLobby().load(client, message, false, true);
    if (!refusal) {
        return;
    }
    session.refuse(client, Command::LOAD_IN_LOBBY, *refusal);
    world.load(running);
    session.setPhase(Session::Phase::GAME);
    // The others' lobbies take the running game up again as a game joined;
    // the sender's game screen never left it.
    for (Client* other : session.getJoinedClients()) {
        if (other == &client) {
            continue;
        }
        session.send(*other, Command::START_GAME, orvek::core::Packet());
        session.sendWorld(*other);
        session.send(*other, Command::WORLD_COMPLETE, orvek::core::Packet());
    }
}

void GameCommands::update(unsigned int milliseconds) {
    session.getWorld().update(milliseconds);
}

} // namespace tarsune::server
