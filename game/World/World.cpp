#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <mutex>

#include "engine/Core/CPU.h"
#include "engine/Core/Exception.h"
#include "engine/Core/GenericResourceFactory.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LanguageResourceFactory.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Rand.h"
#include "game/Core/Data.h"
#include "game/World/AI/AI.h"
#include "game/World/AI/BuildAgent.h"
#include "game/World/AI/ThreatAgent.h"
#include "game/World/AdvancementManager.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/InfiniteProducableManager.h"
#include "game/World/ModificationTypeManager.h"
#include "game/World/Modifiers.h"
#include "game/World/ModifiersEffect.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Pathfinder.h"
#include "game/World/PlanetaryNews.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Pollution.h"
#include "game/World/ResearchTree.h"
#include "game/World/Serializer.h"
#include "game/World/Sorter.h"
#include "game/World/Statistics.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitDesignFactory.h"
#include "game/World/UnitDesignManager.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldIntegrity.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

const int World::PLAYERS_MAX = 16;
const int World::NON_NATIVE_PLAYERS_MAX = 6;

// The factories of the content managers; the managers do not own them.
class World::Factories {
public:
    explicit Factories(orvek::core::LanguageManager& language)
        : advancements(language),
          armorTypes(language),
          buildingTypes(language),
          deviceTypes(language),
          factions(language),
          features(language),
          infiniteProducables(language),
          operationTypes(language),
          technologies(language),
          unitTypes(language),
          weaponTypes(language) {}

    orvek::core::LanguageResourceFactory<Advancement> advancements;
    orvek::core::LanguageResourceFactory<ArmorType> armorTypes;
    orvek::core::LanguageResourceFactory<BuildingType> buildingTypes;
    orvek::core::LanguageResourceFactory<DeviceType> deviceTypes;
    orvek::core::LanguageResourceFactory<Faction> factions;
    orvek::core::LanguageResourceFactory<Feature> features;
    orvek::core::LanguageResourceFactory<InfiniteProducable> infiniteProducables;
    orvek::core::GenericResourceFactory<ModificationType> modificationTypes;
    orvek::core::LanguageResourceFactory<OperationType> operationTypes;
    orvek::core::LanguageResourceFactory<Technology> technologies;
    orvek::core::LanguageResourceFactory<UnitType> unitTypes;
    orvek::core::LanguageResourceFactory<WeaponType> weaponTypes;
};

namespace {

// Whether the data can make native cities: a native faction to own them and a
// native city feature to stand for them.
bool hasNativeCities(const World& world) {
    const std::vector<Faction*> factions = world.getFactionManager().getAll();
    const std::vector<Feature*> features = world.getFeatureManager().getAll();
    const auto native = [](const auto* definition) { return definition != nullptr && definition->isNative(); };
    return std::any_of(factions.begin(), factions.end(), native) &&
           std::any_of(features.begin(), features.end(), native);
}

// Resolves the requirements of every definition of a manager, by name.
template <typename Manager>
void setRequirements(World& world, const Manager& manager) {
    for (auto* definition : manager.getAll()) {
        try {
            definition->getRequirements().set(world, definition);
        } catch (const std::exception& error) {
            ORVEK_THROW("Requirements of \"" + definition->getDirectory() + definition->getName() +
                        "\": " + error.what());
        }
    }
}

// Checks the names that the effects of every definition of a manager use.
template <typename Manager>
void checkEffectNames(const World& world, const Manager& manager) {
    for (const auto* definition : manager.getAll()) {
        try {
            Modifiers::Effect::checkNames(definition->getModifiers(), world);
        } catch (const std::exception& error) {
            ORVEK_THROW("Modifiers of \"" + definition->getDirectory() + definition->getName() + "\": " + error.what());
        }
    }
}

// Removes every entity of a table, each announced before it is deleted.
template <typename Manager>
void removeAll(World& world, Manager& manager, unsigned int message) {
    const auto items = manager.getItems();
    for (auto* entity : items) {
        if (entity == nullptr) {
            continue;
        }
        manager.remove(entity->getID(), false);
        world.sendMessage(message, entity);
        delete entity;
    }
    manager.deleteAll(true);
}

template <typename Manager>
void announceAll(World& world, const Manager& manager, unsigned int message) {
    const auto items = manager.getItems();
    for (auto* entity : items) {
        if (entity != nullptr) {
            world.sendMessage(message, entity);
        }
    }
}

} // namespace

// Statistics: the research victory's threshold, computed once.
struct World::ResearchVictoryThreshold {
    std::once_flag computed;
    double value = 0.0;
};

World::World(orvek::core::LanguageManager& languageManager, bool server, unsigned int aiThreadCount)
    : autoSave(new orvek::core::Packet()),
      controllerID(-1),
      factories(new Factories(languageManager)),
      languageManager(languageManager),
      loading(false),
      processing(false),
      server(server),
      sightLayoutVersion(0),
      cityTilesVersion(0) {
    advancementManager = new AdvancementManager(&factories->advancements);
    armorTypeManager = new ArmorTypeManager(&factories->armorTypes);
    buildingTypeManager = new BuildingTypeManager(&factories->buildingTypes);
    cityManager = new CityManager();
    deviceTypeManager = new DeviceTypeManager(&factories->deviceTypes);
    eventManager = new EventManager(*this);
    factionManager = new FactionManager(&factories->factions);
    featureManager = new FeatureManager(&factories->features);
    generator = new WorldGenerator(*this);
    modificationTypeManager = new ModificationTypeManager(&factories->modificationTypes);
    operationTypeManager = new OperationTypeManager(&factories->operationTypes);
    operationManager = new OperationManager();
    parameters = new WorldParameters(*this);
    planetaryNews = new PlanetaryNews(*this);
    // At least the calling thread, also when the processor count reads 0.
    playerManager = new PlayerManager(
        *this, aiThreadCount != 0 ? aiThreadCount : std::max(1u, orvek::core::CPU::getHardwareConcurrency()));
    infiniteProducableManager = new InfiniteProducableManager(&factories->infiniteProducables);
    serializer = new Serializer(*this);
    technologyManager = new TechnologyManager(&factories->technologies);
    territoryManager = new TerritoryManager(*this);
    unitTypeManager = new UnitTypeManager(&factories->unitTypes);
    weaponTypeManager = new WeaponTypeManager(&factories->weaponTypes);
    unitDesignFactory = new UnitDesignFactory(*this);
    unitSpecManager = new UnitSpecManager(*this);
    unitManager = new UnitManager();
    sorter = new Sorter(*this);
    pollution = new Pollution(*this);
    researchTree = new ResearchTree(*this);
    researchVictoryThreshold = std::make_unique<ResearchVictoryThreshold>();
    addReceiver(this);
}

World::~World() {
    delete researchTree;
    delete pollution;
    // Cities first: a city leaves the operations its buildings granted.
    delete cityManager;
    delete operationManager;
    delete sorter;
    delete unitManager;
    delete unitSpecManager;
    delete unitDesignFactory;
    delete weaponTypeManager;
    delete unitTypeManager;
    delete territoryManager;
    delete technologyManager;
    delete serializer;
    delete parameters;
    delete operationTypeManager;
    delete modificationTypeManager;
    delete generator;
    delete featureManager;
    delete factionManager;
    delete deviceTypeManager;
    delete eventManager;
    delete buildingTypeManager;
    delete armorTypeManager;
    delete advancementManager;
    delete playerManager;
    delete planetaryNews;
    delete infiniteProducableManager;
    delete factories;
    delete autoSave;
}

double World::getResearchVictoryThreshold() const {
    std::call_once(researchVictoryThreshold->computed, [this] {
        researchVictoryThreshold->value = 0.75 * technologyManager->getTotalCost(parameters);
    });
    return researchVictoryThreshold->value;
}

void World::onMessage(const orvek::core::Message& message) {
    if (message.getSender() != this) {
        return;
    }
    if (message == WorldMessage::PROCESSING_STARTED) {
        processing = true;
    } else if (message == WorldMessage::PROCESSING_FINISHED) {
        processing = false;
    }
}

void World::setFromDirectory(tarsune::core::Data& data, std::string directory, unsigned int threads) {
    directory += "World/";
    const std::string userDirectory = tarsune::core::Data::getUserDirectory(directory);
    if (threads == 0) {
        threads = orvek::core::CPU::getHardwareConcurrency();
    }

    data.setFromDirectory(*advancementManager, "advancements", directory + Advancement::DIRECTORY, threads);
    data.setFromDirectory(*armorTypeManager, "armors", directory + ArmorType::DIRECTORY, threads);
    data.setFromDirectory(*buildingTypeManager, "buildings", directory + BuildingType::DIRECTORY, threads);
    data.setFromDirectory(*deviceTypeManager, "devices", directory + DeviceType::DIRECTORY, threads);
    data.setFromDirectory(*factionManager, "factions", directory + Faction::DIRECTORY, threads);
    data.setFromDirectory(*featureManager, "features", directory + Feature::DIRECTORY, threads);
    data.setFromDirectory(*infiniteProducableManager, "infinite producables",
                          directory + InfiniteProducable::DIRECTORY, threads);
    data.setFromDirectory(*operationTypeManager, "operations", directory + OperationType::DIRECTORY, threads);
    data.setFromDirectory(*technologyManager, "technologies", directory + Technology::DIRECTORY, threads);
    data.setFromDirectory(*unitTypeManager, "units", directory + UnitType::DIRECTORY, threads);
    data.setFromDirectory(*weaponTypeManager, "weapons", directory + WeaponType::DIRECTORY, threads);
    if (data.isStopRequested()) {
        return;
    }

    data.setLoadingManager(nullptr);
    orvek::core::logger.logInfo("Setting requirements ...");
    setRequirements(*this, *advancementManager);
    setRequirements(*this, *armorTypeManager);
    setRequirements(*this, *buildingTypeManager);
    setRequirements(*this, *deviceTypeManager);
    setRequirements(*this, *factionManager);
    setRequirements(*this, *featureManager);
    setRequirements(*this, *infiniteProducableManager);
    setRequirements(*this, *operationTypeManager);
    setRequirements(*this, *technologyManager);
    setRequirements(*this, *unitTypeManager);
    setRequirements(*this, *weaponTypeManager);
    orvek::core::logger.logInfo("Loading unit specs ...");
    unitSpecManager->set();
    data.setLoadingManager(nullptr);

    // The settings files, the user's copy in place of the game's own, which
    // is then not read at all. Whatever stands at the user's path is that
    // copy, so a folder there fails as an unreadable copy does. The game's
    // copy must be there otherwise: a missing or unreadable one fails the
    // loading with the file's name.
    const std::string parametersFile = "WorldParameters.xml";
    if (tarsune::core::Data::exists(userDirectory + parametersFile)) {
        orvek::core::logger.logInfo("Loading user world parameters ...");
        parameters->setFromFile(userDirectory + parametersFile);
    } else {
        orvek::core::logger.logInfo("Loading world parameters ...");
        parameters->setFromFile(directory + parametersFile);
    }
    data.setLoadingManager(nullptr);

    const std::string generatorFile = "WorldGenerator.xml";
    if (tarsune::core::Data::exists(userDirectory + generatorFile)) {
        orvek::core::logger.logInfo("Loading user world generator ...");
        generator->setFromFile(userDirectory + generatorFile);
    } else {
        orvek::core::logger.logInfo("Loading world generator ...");
        generator->setFromFile(directory + generatorFile);
    }
    data.setLoadingManager(nullptr);

    // Effects keep names that are looked up when they act; a name that
    // nothing bears is an error of the data, found here rather than in play.
    checkEffectNames(*this, *advancementManager);
    checkEffectNames(*this, *armorTypeManager);
    checkEffectNames(*this, *buildingTypeManager);
    checkEffectNames(*this, *deviceTypeManager);
    checkEffectNames(*this, *factionManager);
    checkEffectNames(*this, *featureManager);
    checkEffectNames(*this, *infiniteProducableManager);
    checkEffectNames(*this, *operationTypeManager);
    checkEffectNames(*this, *technologyManager);
    checkEffectNames(*this, *unitTypeManager);
    checkEffectNames(*this, *weaponTypeManager);
    for (const BuildingType* building : buildingTypeManager->getAll()) {
        try {
            Modifiers::Effect::checkNames(building->getCooldownModifiers(), *this);
        } catch (const std::exception& error) {
            ORVEK_THROW("Cooldown modifiers of \"" + building->getDirectory() + building->getName() + "\": " +
                        error.what());
        }
    }
    for (const Advancement* advancement : advancementManager->getAll()) {
        try {
            Modifiers::Effect::checkNames(advancement->getAcquisitionModifiers(), *this);
        } catch (const std::exception& error) {
            ORVEK_THROW("Acquisition modifiers of \"" + advancement->getDirectory() + advancement->getName() +
                        "\": " + error.what());
        }
    }

    // The unit specs that the native cities' build agents name, for data that
    // can make native cities at all.
    if (hasNativeCities(*this)) {
        ai::BuildAgent::checkData(*this);
    }

    sorter->sortAll();
}

void World::destroy(bool players) {
    const bool suppressed = isSuppressSendingMessages();
    if (server) {
        setSuppressMessageSending(true);
    }
    parameters->setTurn(0);
    removeAll(*this, *operationManager, WorldMessage::OPERATION_REMOVED);
    unitManager->resolveBuffers();
    // A unit leaving clears the links of the units it names, not of those
    // that name it: units whose links do not name each other (a world the
    // check refused) are unlinked first, while all of them stand.
    for (Unit* unit : unitManager->getItems()) {
        if (unit != nullptr) {
            unit->setFreight(nullptr);
            unit->setTransport(nullptr);
        }
    }
    removeAll(*this, *unitManager, WorldMessage::UNIT_REMOVED);
    removeAll(*this, *cityManager, WorldMessage::CITY_REMOVED);
    removeAll(*this, *territoryManager, WorldMessage::TERRITORY_REMOVED);
    // Route searches hold the territories; a loaded or received world lays
    // them out again over its own table.
    for (Player* player : playerManager->getItems()) {
        if (player != nullptr) {
            player->releasePathfinderNodes();
        }
    }
    removeAll(*this, *eventManager, WorldMessage::EVENT_REMOVED);
    if (!players) {
        // The players stay for the next game, holding nothing of this one:
        // their map knowledge, cities and records named what just left.
        playerManager->reset();
    }
    if (players) {
        // The table keeps its slots: a player's ID is its slot.
        const auto items = playerManager->getItems();
        for (Player* player : items) {
            if (player == nullptr) {
                continue;
            }
            playerManager->remove(player->getID(), false);
            sendMessage(WorldMessage::PLAYER_REMOVED, player);
            delete player;
        }
    }
    sendMessage(WorldMessage::WORLD_DESTROYED, nullptr);
    if (server) {
        setSuppressMessageSending(suppressed);
    }
}

void World::sendCreationMessages() {
    announceAll(*this, *playerManager, WorldMessage::PLAYER_CREATED);
    for (Player* player : playerManager->getItems()) {
        if (player != nullptr) {
            sendMessage(WorldMessage::DIPLOMACY_CHANGED, &player->getDiplomacy());
        }
    }
    announceAll(*this, *territoryManager, WorldMessage::TERRITORY_CREATED);
    announceAll(*this, *cityManager, WorldMessage::CITY_CREATED);
    announceAll(*this, *unitManager, WorldMessage::UNIT_CREATED);
    announceAll(*this, *operationManager, WorldMessage::OPERATION_CREATED);
    announceAll(*this, *eventManager, WorldMessage::EVENT_CREATED);
    announceAll(*this, *territoryManager, WorldMessage::TERRITORY_CHANGED);
    sendMessage(WorldMessage::POLLUTION_CHANGED, pollution);
    sendMessage(WorldMessage::WORLD_CREATED, nullptr);
}

// The turn cycle.

void World::create() {
    // A fresh seed from the clock, over the whole unsigned range.
    orvek::core::getThreadRand().seed();
    create(orvek::core::getThreadRand()._get(0u, 0xFFFFFFFFu));
}

void World::create(unsigned int seed) {
    orvek::core::logger.logInfo("Creating world ...");
    const bool suppressed = isSuppressSendingMessages();
    setSuppressMessageSending(true);
    // The player slots chosen in the lobby stay; the natives of a game
    // played before go, the generator makes them anew.
    destroy(false);
    playerManager->removeNativePlayers();
    parameters->setVictory(0);
    // What resolving the settings draws follows from the seed as well.
    orvek::core::getThreadRand().seed(seed);
    parameters->setSeed(seed);
    parameters->resolveRandomSettings();
    playerManager->resolveRandomSettings();
    parameters->setTurn(1);
    // The tree reseeds from the seed; the generator continues that stream.
    researchTree->generate();
    generator->generate();
    playerManager->initialize();
    pollution->process();
    // The schedule built with the world drew from whatever the thread held
    // then; the game's own starts from the seed's stream.
    planetaryNews->restart();
    setSuppressMessageSending(suppressed);
    save(*autoSave);
    orvek::core::logger.logInfo("World created.");
}

void World::process() {
    sendMessage(WorldMessage::PROCESSING_STARTED, nullptr);
    const unsigned int turn = parameters->getTurn() + 1;
    parameters->setTurn(turn);
    orvek::core::logger.logInfo("Processing turn " + orvek::core::toString(turn) + " ...");
    playerManager->processAI(1);
    playerManager->process();
    planetaryNews->process();
    pollution->process();
    unitManager->process();
    territoryManager->process();
    playerManager->processAI(2);
    // The auto-save holds the new turn with the computer players' orders
    // given and not yet executed.
    save(*autoSave);
    operationManager->executeOrders();
    unitManager->executeOrders();
    orvek::core::logger.logInfo("Turn " + orvek::core::toString(turn) + " processed.");
    sendMessage(WorldMessage::PROCESSING_FINISHED, nullptr);
}

void World::update(unsigned int milliseconds) {
    // A world without human players never processes a turn by itself.
    if (playerManager->getHumanPlayerCount() > 0 && playerManager->allPlayersReady() &&
        !operationManager->hasOperationWithStallingState() && !unitManager->hasUnitWithStallingState()) {
        process();
    } else {
        operationManager->executeOrders();
        unitManager->executeOrders();
    }
    const unsigned int unseen = 10000;
    const unsigned int step = playerManager->allPlayersReady() ? unseen : std::min(milliseconds, 40u);

    const auto& territories = territoryManager->getItems();
    std::vector<bool> visible(territories.size(), false);
    for (std::size_t id = 0; id < territories.size(); ++id) {
        visible[id] = territories[id] != nullptr && territories[id]->isVisibleToHumanPlayer();
    }
    const auto elapsedOn = [&visible, step](const Territory* territory) {
        return territory != nullptr && territory->getID() < visible.size() && visible[territory->getID()] ? step
                                                                                                          : unseen;
    };

    // Both loops walk copies: what is added meanwhile runs from the next step.
    const std::vector<Operation*> operations = operationManager->getItems();
    for (Operation* operation : operations) {
        if (operation == nullptr) {
            continue;
        }
        operation->update(elapsedOn(operation->getTerritory()));
        if (operation->hasState(Operation::FINISHED)) {
            operationManager->remove(operation->getID(), false);
            sendMessage(WorldMessage::OPERATION_REMOVED, operation);
            delete operation;
        }
    }
    const std::vector<Unit*> units = unitManager->getItems();
    for (Unit* unit : units) {
        if (unit == nullptr) {
            continue;
        }
        unit->update(elapsedOn(unit->getTerritory()));
        if (unit->hasState(Unit::REMOVE)) {
            // Asked while the unit is still in the table: the last native
            // leaving is told by the removal after it.
            if (!unitManager->hasNativeUnits()) {
                playerManager->addEvent(Event::FlavorAlienGenocideComplete);
            }
            unitManager->remove(unit->getID(), false);
            sendMessage(WorldMessage::UNIT_REMOVED, unit);
            unitManager->deleteBuffered(unit);
        }
    }
}

// Whole-world save and load.

void World::serialize(orvek::core::Packet& packet, unsigned int pass) {
    for (Player* player : playerManager->getItems()) {
        if (player != nullptr) {
            serializer->serializePlayer(*player, packet, pass);
            serializer->serializeDiplomacy(player->getDiplomacy(), packet, pass);
            serializer->serializeStatistics(player->getStatistics(), packet, pass);
            if (pass == Serializer::Pass::VALUES) {
                serializer->serializeUnitDesignManager(player->getUnitDesignManager(), packet, pass);
            }
        }
    }
    for (Territory* territory : territoryManager->getItems()) {
        if (territory != nullptr) {
            serializer->serializeTerritory(*territory, packet, pass);
        }
    }
    for (City* city : cityManager->getItems()) {
        if (city != nullptr) {
            serializer->serializeCity(*city, packet, pass);
        }
    }
    for (Unit* unit : unitManager->getItems()) {
        if (unit != nullptr) {
            serializer->serializeUnit(*unit, packet, pass);
        }
    }
    for (Operation* operation : operationManager->getItems()) {
        if (operation != nullptr) {
            serializer->serializeOperation(*operation, packet, pass);
        }
    }
    for (Event* event : eventManager->getItems()) {
        if (event != nullptr) {
            serializer->serializeEvent(*event, packet, pass);
        }
    }
    serializer->serializePollution(*pollution, packet, pass);
}

void World::save(orvek::core::Packet& packet) {
    // What the units see now is explored before it is written. Sight is
    // rebuilt as units move or are made, but a unit displaced, set ashore or
    // converted can see more than the last rebuild took in; a load, which
    // rebuilds every player's sight, would then differ from the game saved.
    if (server) {
        for (Player* player : playerManager->getItems()) {
            if (player != nullptr) {
                player->setSightedTerritories();
            }
        }
    }
    // Written aside first: a world that cannot be written leaves the
    // packet's previous content in place.
    orvek::core::Packet written;
    serializer->serializeSave(written);
    packet = std::move(written);
}

void World::load(orvek::core::Packet& packet) {
    orvek::core::logger.logInfo("Loading world ...");
    loading = true;
    const bool suppressed = isSuppressSendingMessages();
    try {
        destroy(true);
        setSuppressMessageSending(true);
        // The whole world is checked before anything runs on it.
        WorldIntegrity integrity;
        serializer->deserialize(packet, &integrity);
        if (std::optional<std::string> fault = integrity.check(*this)) {
            ORVEK_THROW("The world does not hold together: " + *fault);
        }
        if (server) {
            generator->setNeighbors();
            territoryManager->setAccessibleWaterTerritories();
            for (Player* player : playerManager->getItems()) {
                if (player != nullptr) {
                    // Every player is new from the stream: its route search
                    // is made and laid out over the table read.
                    player->getPathfinder();
                    player->setSightedTerritories();
                    player->getAI().getThreatAgent().process();
                }
            }
            researchTree->generate();
            // What the next turn reads and the stream does not carry: the
            // cities' harvests and yields and the players' output. The
            // weights the computer players keep between turns come with the
            // players' records.
            cityManager->refreshAfterLoad(*playerManager);
            // The schedule is not saved: a loaded game starts a fresh one
            // from the stream that the research tree seeded above, so that
            // every load of a save plays on alike.
            planetaryNews->restart();
        }
        setSuppressMessageSending(suppressed);
    } catch (const std::exception& error) {
        // Nothing of a refused world stays: the removals of what was read
        // are not announced, as its creation was not.
        const std::string reason = error.what();
        setSuppressMessageSending(true);
        destroy(true);
        setSuppressMessageSending(suppressed);
        loading = false;
        ORVEK_THROW("World not loaded: " + reason);
    }
    loading = false;
    orvek::core::logger.logInfo("World loaded.");
}

bool World::isNew() const {
    return parameters->getTurn() == 0;
}

bool World::hasController() const {
    return controllerID >= 0 && playerManager->contains(static_cast<unsigned int>(controllerID)) != nullptr;
}

Player& World::getController() const {
    return playerManager->get(static_cast<unsigned int>(controllerID));
}

} // namespace tarsune::world
