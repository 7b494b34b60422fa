#pragma once

#include <functional>
#include <set>
#include <vector>

#include "engine/Core/EntityManager.h"
#include "game/World/ByID.h"
#include "game/World/Unit.h"

namespace tarsune::world {

class Player;

// The world's table of units, each in the slot of its ID, with the buffer of
// units that left the table and wait for deletion.
class UnitManager : public orvek::core::EntityManager<Unit> {
public:
    // One unit's step of order execution, and whether a unit still moves
    // toward its target after its step (it has an order, stands off its
    // target, has movement left and is not destroyed).
    using Step = std::function<void(Unit&)>;
    using MovePredicate = std::function<bool(const Unit&)>;

    UnitManager();
    ~UnitManager() override;

    const std::vector<Unit*>& getItems() const { return entities; }

    // The player's units whose unit type is not civilian, in table order.
    unsigned int getMilitaryUnitCount(const Player& player) const;
    std::vector<Unit*> getMilitaryUnits(const Player& player) const;
    // Some unit is native: its owner, or its unit type, weapon, device or
    // armour carries "Native".
    bool hasNativeUnits() const;
    bool hasUnitWithStallingState() const;

    // A unit leaving the world: every unit of the table that names it as its
    // transport, freight or opponent lets go of it and is announced, and it
    // lets go of its own transport and freight, so that whatever the links
    // said, no unit is left pointing at it, nor it at another.
    void release(Unit& unit);
    // Holds a unit taken out of the table for deletion; a unit is held once.
    // It is released at once, so that no record or later step names a unit
    // that has left the world.
    void deleteBuffered(Unit* unit);
    // Deletes every buffered unit, in the buffer's order, and empties it.
    void resolveBuffers();

    // The unit step of a turn: the buffer is resolved, then every unit of a
    // copy of the table runs the step in table order and is then announced
    // changed, so that units added meanwhile do not run.
    void process(const Step& step);
    // The turn's unit step: every unit's own turn processing.
    void process();

    // One step of order execution. Computer players' units go first, ordered
    // by move efficiency minus a jitter from [0, 0.001) of the calling
    // thread's generator, attacks 1000 earlier; while one of them still moves
    // toward its target after its step, the step ends there.
    // Otherwise the human players' units (keyed by the jitter alone, attacks
    // 1000 earlier) join the list and the whole list runs again, the computer
    // players' units a second time.
    void executeOrders(const Step& step, const MovePredicate& stillMoving) const;
    // The world's step: each unit executes its order, and a unit still moves
    // while it has an order, stands off its target and can move.
    void executeOrders() const;
    static bool isStillMoving(const Unit& unit);

private:
    // In the order the units left the table: a removed unit's ID may be
    // taken again before the buffer is resolved.
    std::vector<Unit*> deletionBuffer;
};

} // namespace tarsune::world
