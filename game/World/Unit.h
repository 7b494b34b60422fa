#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Core/Entity.h"
#include "engine/Core/Serializable.h"
#include "engine/Core/StateMachine.h"
#include "engine/Core/Vector.h"
#include "game/World/ByID.h"
#include "game/World/Combat.h"
#include "game/World/Modifiers.h"
#include "game/World/Reward.h"
#include "game/World/UnitSpec.h"

namespace orvek::core {
class Packet;
}

namespace tarsune::world {

class ArmorType;
class City;
class DeviceType;
class Operation;
class Order;
class Player;
class RecordContext;
class Territory;
class TieredEntity;
class UnitType;
class WeaponType;
class World;

// A unit on the map. Its ID is its slot in the unit table. Its states are
// the phases the map shows; timed states hold the turn until their animation
// has played out and then choose the next state themselves.
class Unit : public orvek::core::Entity, public orvek::core::Serializable, public orvek::core::StateMachine {
public:
    enum STATE {
        IDLE = 1,
        APPEAR = 2,
        ENDURE = 3,
        REMOVE = 4,
        DIE = 5,
        DISAPPEAR = 6,
        DISPLACE = 7,
        MOVE = 8,
        WORK = 9,
        FIGHT = 10,
        SUFFER = 11,
        DROP = 12,
    };
    static constexpr unsigned int STATE_IDLE = IDLE;
    // The state in which a new unit comes into view.
    static constexpr unsigned int STATE_APPEAR = APPEAR;
    static constexpr unsigned int STATE_MAX = DROP;

    static const double EXPERIENCE_PER_RANK;
    static const double POWER_PER_RANK;
    static const double FLANKING_MODIFIER;
    static const unsigned int RANK_MAX;

    // What one unit record body carries, read and checked before anything
    // of the world changes.
    struct Record {
        bool values = false;
        std::string name;
        const UnitType* unitType = nullptr;
        const WeaponType* weaponType = nullptr;
        const DeviceType* deviceType = nullptr;
        const ArmorType* armorType = nullptr;
        std::string orderName;
        unsigned int orderDuration = 0;
        double health = 1.0;
        double movement = 0.0;
        bool automatized = false;
        double experience = 0.0;
        unsigned int conversionTurn = 0;
        unsigned int opponentWeaponExplosion = 0;
        bool overlayFloatingChanges = true;
        bool canHealFlag = false;
        bool hasCanHeal = false;
        bool references = false;
        unsigned int player = 0;
        unsigned int territory = 0;
        unsigned int previousTerritory = 0;
        unsigned int target = 0;
        unsigned int opponent = 0xFFFF;
        unsigned int opponentTerritory = 0xFFFF;
        unsigned int transport = 0xFFFF;
        unsigned int freight = 0xFFFF;
        unsigned int home = 0xFFFF;
        std::vector<unsigned int> lastPath;
        bool hasState = false;
        unsigned int state = IDLE;
    };

    // The number of a unit state that data files may name ("Idle", "Appear",
    // "Endure", "Remove", "Die", "Disappear", "Move", "Work", "Fight"); any
    // other text throws "Unknown state ".
    static unsigned int getStateIDFromName(const std::string& name);
    // The name of such a state; states 7, 11 and 12 have none and throw.
    static const std::string& getStateNameFromID(unsigned int id);

    // The empty unit that a record fills, with the world's default spec.
    explicit Unit(World& world);
    // A new unit of the unit spec, standing on the territory with full movement
    // and owned by the player (a native unit's home is where it appears), not
    // yet in the world's unit table.
    Unit(World& world, const UnitSpec& spec, Territory& territory, Player& player);
    // Puts such a unit into the world's unit table and announces it
    // (WorldMessage::UNIT_CREATED); a non-native owner's sight and contacts
    // then take in the unit's own view.
    static void addToWorld(Unit& unit);
    // Takes the unit off its territory and undoes its transport links.
    ~Unit() override;
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    World& getWorld() const { return world; }
    const UnitSpec& getSpec() const { return spec; }
    UnitSpec& getSpec() { return spec; }
    const UnitType* getType() const { return spec.getUnitType(); }
    const WeaponType* getWeaponType() const { return spec.getWeaponType(); }
    const ArmorType* getArmorType() const { return spec.getArmorType(); }
    const DeviceType* getDeviceType() const { return spec.getDeviceType(); }
    // Sets the unit spec's armour, then resolves a "Best" placeholder.
    void setArmorType(const ArmorType& value);
    // Replaces the placeholder armour "Best" by the owner's best armour for
    // its unit spec; nothing without an owner.
    void setBestArmorType();
    // A modifier set of the unit's own, which nothing fills yet.
    const Modifiers& getModifiers() const { return modifiers; }
    // Players and territories call it when modifiers may have changed.
    void refreshModifiers() {}
    // The unit spec's values for the owner: cost under the world's parameters,
    // upkeep, power without an opponent and sight.
    double getCost() const;
    // Twice the cost: what buying the unit out costs.
    double getBuyoutCost() const;
    double getUpkeep() const;
    double getPower() const;
    unsigned int getSight() const;
    // Power below 0.1; a transport counts by its freight's full power scaled
    // by the transport's own health.
    bool isDestroyed() const;
    static bool isDestroyed(double power) { return Combat::isDestroyed(power); }
    // The own name, or the unit spec's display name when it has none.
    std::string getName() const;
    // The unit spec's display name.
    std::string getDefaultName() const;
    // The name as events carry it: the own name or a design's name as
    // written; while the unit goes by its type's name, that name's language
    // key, which each reader shows in the language it reads.
    std::string getEventName() const;
    const std::string& getOwnName() const { return name; }
    void setName(const std::string& value) { name = value; }
    Player* getPlayer() const { return player; }
    void setPlayer(Player* value) { player = value; }
    unsigned int getPlayerID() const;
    // True without a controlling player in the world (the turn engine), else
    // whether the owner is the controller.
    bool belongsToController() const;

    bool isAutomatized() const { return automatized; }
    void setAutomatized(bool value) { automatized = value; }
    bool canHeal() const { return canHealFlag; }
    void setCanHeal(bool value) { canHealFlag = value; }
    unsigned int getConversionTurn() const { return conversionTurn; }
    bool isConverted() const { return conversionTurn != 0; }
    double getExperience() const { return experience; }
    void setExperience(double value);
    double getOldExperience() const { return oldExperience; }
    double getExperienceGained() const { return experienceGained; }
    void setExperienceGained(double value) { experienceGained = value; }
    void sufferExperienceGained();
    double getHealth() const { return health; }
    double getOldHealth() const { return oldHealth; }
    // Limited to 0 to 1; the old health keeps the value before.
    void setHealth(double value);
    void resetHealth() { health = 1.0; }
    double getHealthDamageTaken() const { return healthDamageTaken; }
    void setHealthDamageTaken(double value);
    double getMovement() const { return movement; }
    // The movement points left this turn.
    void setMovement(double value) { movement = value; }
    double getMoveEfficiency() const { return moveEfficiency; }
    void setMoveEfficiency(double value) { moveEfficiency = value; }
    // The unit's role in the current fight.
    enum BattleState : unsigned int { ATTACKING = 0, DEFENDING = 1, NO_BATTLE = 2 };
    // The battle state in force: the one a power query on this thread
    // assumes for the unit while it runs, else the stored one.
    unsigned int getBattleState() const;
    void setBattleState(unsigned int value) { battleState = value; }
    unsigned int getOpponentWeaponExplosion() const { return opponentWeaponExplosion; }
    bool hasOverlayFloatingChanges() const { return overlayFloatingChanges; }
    // Experience over two per rank, at most nine.
    unsigned int getRank() const;
    unsigned int getOldRank() const;
    void setRank(unsigned int rank);

    const Order* getOrder() const { return order; }
    std::string getOrderName() const;
    unsigned int getOrderDuration() const { return orderDuration; }
    unsigned int getRemainingOrderDuration() const;

    Territory* getTerritory() const { return territory; }
    bool hasTerritory() const { return territory != nullptr; }
    // Moves the unit onto a territory: the one it stood on becomes the
    // previous territory, carried freight comes along, the territory takes
    // it with arrival processing, and the opponent is forgotten.
    void setTerritory(Territory* value);
    Territory* getPreviousTerritory() const { return previousTerritory; }
    Territory* getTarget() const { return target; }
    bool isAtTarget() const { return target == territory; }
    Territory* getHome() const { return home; }
    void setHome(Territory* value) { home = value; }
    const std::vector<Territory*>& getLastPath() const { return lastPath; }
    Unit* getOpponent() const { return opponent; }
    unsigned int getOpponentID() const;
    Territory* getOpponentTerritory() const { return opponentTerritory; }
    unsigned int getOpponentTerritoryID() const;
    void setOpponent(Unit* value);
    Unit* getTransport() const { return transport; }
    unsigned int getTransportID() const;
    Unit* getFreight() const { return freight; }
    unsigned int getFreightID() const;
    // Links a transport and its freight both ways; null undoes the link. A
    // transport that takes freight takes its name (with the transport's type
    // name), health and experience.
    void setFreight(Unit* value);
    bool isTransport() const;
    // Lets go of a unit that leaves the world wherever this unit names it:
    // as its transport, its freight or the unit it fights. True when it
    // named it.
    bool forget(const Unit& leaving);
    // Lets go of its own transport and freight as it leaves the world; the
    // one that names it back lets go of it too.
    void dropLinks();

    // Power and combat. The queries that assume battle states for the unit
    // and its opponent take them as arguments and never write the units, so
    // several threads may evaluate the same units at once.
    // The power in the battle state in force against an opponent unit or an
    // operation (either may be null).
    double getPower(const Unit* opponent, const Operation* operation) const;
    // The same with the unit and the opponent assumed in the given states.
    double getPower(unsigned int ownState, const Unit* opponent, unsigned int opponentState,
                    const Operation* operation) const;
    double getIdlePower(const Unit* opponent, const Operation* operation) const;
    double getAttackingPower(const Unit* defender) const;
    double getDefendingPower(const Unit* attacker, const Operation* operation) const;
    // The power at full health (defined for a unit of health 0 too).
    double getMaxPower() const;
    double getOldPower() const;
    double getRankPowerModifier() const;
    // 0, 0.25 for one flank, 0.5 for a pincer on the opponent's rear.
    double getFlankingPowerModifier(const Unit* opponent) const;
    double getBasePower() const;
    double getAttackingBasePower() const;
    double getDefendingBasePower(const Unit* attacker, const Operation* operation) const;
    bool canAttack() const;
    bool canAttackFromTerritoryToTarget(const Territory& from, const Territory& to) const;
    bool isInAttackRange(const Territory& territory) const;
    // The attack on the target; true when a fight took place.
    bool attack();

    // Movement points left and not destroyed.
    bool canMove() const;
    // Can move, has no order and is not automatized.
    bool isIdle() const;
    bool isSelectable() const;
    // By spec, then by name.
    bool operator<(const Unit& other) const;
    // Orders for the client's unit lists: each compares its key and falls
    // back to operator< on equal keys.
    struct LessByDesign {
        bool operator()(const Unit* first, const Unit* second) const;
    };
    struct LessByClass {
        bool operator()(const Unit* first, const Unit* second) const;
    };
    struct LessByWeapon {
        bool operator()(const Unit* first, const Unit* second) const;
    };
    struct LessByDevice {
        bool operator()(const Unit* first, const Unit* second) const;
    };
    struct LessByHealth {
        bool operator()(const Unit* first, const Unit* second) const;
    };
    struct LessByMovement {
        bool operator()(const Unit* first, const Unit* second) const;
    };
    struct LessByUpkeep {
        bool operator()(const Unit* first, const Unit* second) const;
    };
    struct LessByPower {
        bool operator()(const Unit* first, const Unit* second) const;
    };
    struct LessBySight {
        bool operator()(const Unit* first, const Unit* second) const;
    };
    struct LessByOrder {
        bool operator()(const Unit* first, const Unit* second) const;
    };
    // The fight under way: the damage this unit dealt and what is left of
    // its opponents' power.
    double getDamageDealt() const { return damageDealt; }
    double getOpponentPowerLeft() const { return opponentPowerLeft; }

    // Attributes and relations.
    // The unit type, weapon, device or armour carries the attribute.
    bool hasAttribute(const std::string& attribute) const;
    double getExperienceGain() const;
    unsigned int getMovementMax() const;
    // The owner is among the player's enemies (never the player itself).
    bool hasEnemy(const Player& player) const;
    bool isAlly(const Player& player) const;

    // Display texts: markup for the client's unit lists, selection panel,
    // territory hint and battle preview (the description lines excepted).
    // Each attribute text is a hint, an icon and the value.
    std::string getUpkeepString() const;
    std::string getSightString() const;
    std::string getMovementString() const;
    std::string getHealthString() const;
    std::string getPowerString() const;
    std::string getRankString() const;
    // The rank's name in place of its number.
    std::string getRankStringLong() const;
    // The order and its target, idle or automatized, grey when the unit
    // cannot move.
    std::string getStatusString() const;
    std::string getStatusTexture() const;
    // The markup of the unit's status picture, after the target's
    // coordinates and the separator while an order leads elsewhere; empty
    // for units the controlling player may not see the plans of.
    std::string getStatusIcon(const std::string& afterTarget = " ") const;
    // One line of the battle preview; empty when the value is 0.
    std::string getModifierString(double value, const std::string& key) const;
    // What the entity's modifiers do to the unit's power against the
    // opponent; empty when it has no stated properties or changes the power
    // by less than 0.01.
    std::string getModifierString(const TieredEntity& entity, const Unit* opponent) const;
    // Everything that raises or lowers the unit's power in its battle state.
    std::string getProperties(const Unit* opponent) const;
    // The same as attacker or defender; the battle states stay as they were.
    std::string getAttackingProperties(const Unit* defender) const;
    std::string getDefendingProperties(const Unit* attacker) const;
    // The attacking list with the bonus for several targets on the territory.
    std::string getAttackingProperties(const Territory& territory) const;
    std::string getTaskString() const;
    std::string getLocationString() const;

    // Damage, healing and rewards.
    // Applies the outcome of a fight when its animation ends.
    void sufferDamageTaken();
    void sufferHealthDamage(double damage, const std::string& source, const std::string& second,
                            const Player* damager, bool suffer);
    void sufferBasePowerDamage(double power, const std::string& source, const std::string& second,
                               const Player* damager, bool suffer);
    void sufferOperationPowerDamage(double power, const Operation& operation);
    bool kill();
    void heal(bool area);
    double getHealingRate() const;
    bool canHealInTerritory(const Territory& territory) const;
    // Gives the reward to the unit or its owner and returns it as the owner
    // reads it in the report: a trap's damage as the share of health the unit
    // lost, everything else as given.
    Reward consumeReward(const Reward& reward);

    // Orders and turn.
    const Order* getPreviousOrder() const { return previousOrder; }
    Territory* getPreviousTarget() const { return previousTarget; }
    void setOrder(const Order* value, bool propagate);
    void setOrderByName(const std::string& orderName, bool propagate);
    void setTarget(Territory* value, bool propagate);
    void cancelOrder();
    bool holdPosition();
    bool guard();
    bool skip();
    // True once the unit is at full health.
    bool holdPositionUntilHealed();
    const Order* getSmartOrderForTarget(const Territory& territory) const;
    // Whether the named order's actions would be valid at the territory; the
    // unit is left as it was.
    bool isValidOrderForTarget(const std::string& orderName, Territory& territory);
    unsigned int getStackedOrderDuration() const;
    void executeOrder();
    void process();
    bool disband(bool credit);
    double getSellValue(bool force) const;
    static double getRefitCost(const std::vector<Unit*>& units, const UnitSpec& design);
    bool destroyFeatureWithType(unsigned int type);
    // Movement and transport.
    // Full movement for the turn; a carried unit has none.
    void resetMovement();
    // Boundary, leash, the unit type's restrictions, the owner's access, the
    // unit's field and foreign occupants, tested in this order.
    bool canEnterTerritory(const Territory& territory) const;
    // A native unit with a home stays within its leash range of it.
    bool hasLeashToTerritory(const Territory& territory) const;
    // The unit type's leash range, growing with the turn and the aliens'
    // aggression.
    unsigned int getLeashRange() const;
    // A city of a player who is not native stands on the territory.
    bool canHarborInTerritory(const Territory& territory) const;
    // Links the unit to the transport that carries it (null: none); the
    // unit first takes over its old transport's health and experience.
    void setTransport(Unit* value);
    // The unit's route to the territory for this unit is longer than one step.
    bool hasPathToTarget(const Territory& territory) const;
    // The direction the unit faces on the map: toward its opponent, else
    // along its last step, else a fixed direction.
    orvek::core::Vector getFacing() const;
    // Adds what the unit sights and explores from its territory: its
    // territory and the adjacent tiles always, farther tiles within its
    // sight (at most four steps) by the line of sight.
    void buildSightedAndExploredTerritories(SetByID<Territory>& sighted, SetByID<Territory>& explored) const;

    // Moves along the route, embarking, disembarking, displacement, drop
    // pods, the owner's cities near the unit, landscaping and founding.
    // One move along the owner's route to the target: as far as movement,
    // stalled or enemy-held territories and shores allow. A land unit that
    // steps onto water embarks in a transport made on the spot; a transport
    // that reaches land sets its freight down and disbands. True when the
    // unit then stands on its target.
    bool move();
    // Pushes the unit to the nearest territory it may enter; true when it
    // moved.
    bool displace();
    // Lands the unit from one of the owner's drop pods on its target; it must
    // start from one of the owner's cities. True when it stands on the target.
    bool drop();
    // The target, or the first of its neighbours, from which the unit type's
    // Drop order could be carried out; null when none fits. The target is
    // left as it was.
    Territory* getDropTarget();
    // The path finder's estimated distance to the territory for the unit as
    // if it had its type's Attack order; the order is left as it was.
    int getEstimatedAttackDistance(const Territory& territory);
    // Among the owner's cities, the nearest by tiles; null without one.
    City* getClosestAlliedCityByTileDistance() const;
    // The owner's or an ally's city the unit stands in; else the owner's
    // city of the shortest estimated route (the first of equal ones).
    City* getClosestAlliedCityByPathLength() const;
    // Gives the unit the best landscaping order of its type at its target
    // (its transport's target when carried).
    void setLandscapingOrder();
    // The order's actions rate the target below 0 for the owner.
    bool hasLandscapingOrder() const;
    // Tiles from the unit's territory to its target; 0 without either.
    unsigned int getTargetTileDistance() const;
    // Founds a city for the owner on the unit's territory, clearing its
    // modifications, resource bonus, road and vegetation first.
    void buildCity();

    // State predicates.
    bool hasPersistentState() const;
    bool hasStallingState() const;
    bool hasOverlayState() const;

    // The record body for a pass: 1 everything but the heal flag, 2 values
    // and the heal flag, 3 the links, 4 the state.
    void serialize(orvek::core::Packet& packet, unsigned int pass) override;
    // Reads and applies a body; throws orvek::core::Exception, with the unit
    // unchanged, when the body is short, out of range or names what does not
    // exist.
    void deserialize(orvek::core::Packet& packet, unsigned int pass) override;
    static Record read(orvek::core::Packet& packet, unsigned int pass, const RecordContext& context);
    void apply(const Record& record);

protected:
    // Times the state just entered and takes its entry actions.
    void onStateEnter() override;
    // Ends a timed state and enters the next one.
    void onStateExit() override;

private:
    // consumeReward's work for a unit with an owner; told is what the owner reads.
    void applyReward(const Reward& reward, Reward& told);
    // Puts the unit on a territory's stack (off the one it stood on) and
    // nothing else: for records and removal.
    void placeOn(Territory* value);
    // On entering Die or Disappear: freight that this unit carries leaves
    // with it, and a transport that carries this unit is disbanded.
    void releaseLinks();
    void announce();
    // The power before the health factor.
    double getFullPower(const Unit* opponent, const Operation* operation) const;
    // Adds an event of the type for the owner with the texts and the unit's
    // and territory's IDs as data.
    void raiseEvent(unsigned int type, const std::vector<std::string>& texts);
    std::string getTitle() const;
    std::string getClosestCityName() const;
    bool setNamedOrderHere(const std::string& orderName);
    // The parts of a move: the freight set down on land, the transport made
    // for a land unit at sea, and the arrival that ends a move.
    bool disembark(Territory& to);
    bool embark(Territory& to);
    bool arrive(Territory& to);
    // The parts of an attack: the weapon reaches the target and neither
    // stack stalls; the movement it costs; both sides see both tiles; the
    // units it strikes; the blows; who dies (each at most its health); the
    // fight's states, experience and announcements; the technologies the
    // killed units reward. Without retaliation (the attacker's attribute)
    // the defenders strike no blow back.
    bool isReadyToStrike() const;
    void spendAttackMovement(const Unit& defender);
    void revealBattle(const Unit& defender);
    std::vector<Unit*> meetDefenders(Unit& defender, bool noRetaliation);
    void strike(const std::vector<Unit*>& targets, bool noRetaliation);
    static std::vector<bool> markKilled(const std::vector<Unit*>& participants);
    void endFight(const std::vector<Unit*>& participants, const std::vector<bool>& killed, bool noRetaliation);
    void rewardKills(const std::vector<Unit*>& participants, const std::vector<bool>& killed);

    bool automatized;
    unsigned int battleState;
    bool canHealFlag;
    unsigned int conversionTurn;
    double experience;
    double experienceGained;
    Unit* freight;
    double health;
    double healthDamageTaken;
    Territory* home;
    std::vector<Territory*> lastPath;
    Modifiers modifiers;
    double movement;
    double moveEfficiency;
    std::string name;
    double oldExperience;
    double oldHealth;
    Unit* opponent;
    Territory* opponentTerritory;
    unsigned int opponentWeaponExplosion;
    const Order* order;
    unsigned int orderDuration;
    double damageDealt = 0.0;
    double opponentPowerLeft = 0.0;
    const Order* previousOrder = nullptr;
    Territory* previousTarget = nullptr;
    bool overlayFloatingChanges;
    Player* player;
    Territory* previousTerritory;
    UnitSpec spec;
    Territory* target;
    Territory* territory;
    Unit* transport;
    World& world;
};

} // namespace tarsune::world
