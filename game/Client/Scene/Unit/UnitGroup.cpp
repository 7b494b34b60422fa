/*
 * Lays out a world unit's members in centred rows and keeps them in step with the unit. The
 * constructor reads the unit type's group definition, builds the members through UnitFactory,
 * gives each an offset and an animation phase, and ends with refresh(). That call hangs the group
 * below its territory's node and passes the unit's state to the members, so it has to follow their
 * creation. The group keeps references to the unit and the scene, which must both outlive it.
 */
#include "game/Client/Scene/Unit/UnitGroup.h"

#include <cmath>

#include "engine/Core/Logger.h"
#include "engine/Core/Math.h"
#include "engine/Core/Rand.h"
#include "game/Client/Scene/Unit/Unit.h"
#include "game/Client/Scene/Unit/UnitFactory.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"

namespace tarsune::client::scene::unit {

using orvek::core::Vector;

namespace {

// At least one, with a warning naming the unit type otherwise.
unsigned int atLeastOne(unsigned int value, const char* what, const tarsune::world::Unit& unit) {
    if (value > 0) {
        return value;
    }
    ORVEK_WARNING(std::string("Unit type \"") + (unit.getType() != nullptr ? unit.getType()->getName() : "") +
                  "\" has a group " + what + " of 0; using 1.");
    return 1;
}

} // namespace

UnitGroup::UnitGroup(const tarsune::world::Unit& unit, WorldScene& scene)
    : orvek::scene::Container(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)), orvek::core::Entity(unit.getID()), unit(unit),
      scene(scene) {
    setAutoRefreshTransformation(false);
    const tarsune::world::UnitType* type = unit.getType();
    // Without a type there is no formation to read, so the group stays empty but still gets its
    // place below the territory node.
    if (type == nullptr) {
        refresh();
        return;
    }
    const tarsune::world::UnitType::UnitGroup& group = type->getUnitGroup();
    const unsigned int size = atLeastOne(group.getSize(), "size", unit);
    const unsigned int rowSize = atLeastOne(group.getRowSize(), "row size", unit);
    const float dx = group.getMemberDeltaX();
    const float dy = group.getMemberDeltaY();
    const float arc = group.getRowArc();

    // The members' animation phases: 0 to size - 1 in random order.
    std::vector<unsigned int> phases = orvek::core::getThreadRand().getSequence(size - 1);

    // Full rows come first and the last takes the rest: 7 members in rows of 3 give 3, 3, 1. The
    // strict comparison keeps an exact fit from adding an empty row: 6 give 3, 3.
    std::vector<unsigned int> rows;
    unsigned int left = size;
    while (rowSize < left) {
        rows.push_back(rowSize);
        left -= rowSize;
    }
    rows.push_back(left);

    // Integer division spreads the phases over 500: 4 members are 125 apart and start at cycles 1,
    // 126, 251 and 376.
    const float spacing = static_cast<float>(500u / size);
    // Rows are centred on x = 0: three rows with dx 10 lie at 10, 0 and -10.
    float x = (static_cast<float>(rows.size()) - 1.0f) * 0.5f * dx;
    for (unsigned int n : rows) {
        const float a = (static_cast<float>(n) - 1.0f) * 0.5f * dy;
        float y = a;
        for (unsigned int i = 0; i < n; ++i, y -= dy) {
            // Taken before the member is built, so a null member still uses up its phase and its
            // place in the row.
            const unsigned int phase = phases.back();
            phases.pop_back();
            Unit* member = UnitFactory::create(unit, scene);
            if (member == nullptr) {
                continue;
            }
            members.push_back(member);
            // Bends the row: the ends, at y = a and y = -a, shift by -0.5 * arc and the middle by
            // +0.5 * arc. A row of one has a = 0 and must skip the division.
            const float shift = n > 1 ? (std::cos(orvek::core::Math::PI * 0.5f * y / a) - 0.5f) * arc : 0.0f;
            member->setOffset(Vector(x + shift, y, 0.0f, 1.0f));
            member->setCycle(static_cast<unsigned int>(phase * spacing) + 1);
            if (const tarsune::world::Unit* freight = unit.getFreight()) {
                member->setTransformationForPosition(Vector(0.0f, 0.0f, 0.0f, 1.0f), freight->getFacing());
            }
            addChild(member);
        }
        x -= dx;
    }
    refresh();
}

UnitGroup::~UnitGroup() {
    for (Unit* member : members) {
        delete member;
    }
    members.clear();
}

void UnitGroup::refresh() {
    if (unit.getTerritory() != nullptr) {
        scene.addToTerritoryNode(unit.getTerritory()->getID(), this);
    }
    for (Unit* member : members) {
        member->setState(unit.getState(), true, true, false);
    }
}

Vector UnitGroup::getTransformedPosition() const {
    if (members.empty()) {
        return Vector(0.0f, 0.0f, 0.0f, 1.0f);
    }
    Vector sum(0.0f, 0.0f, 0.0f, 1.0f);
    for (const Unit* member : members) {
        sum = sum + member->getPosition();
    }
    // W is set back to 1 afterwards, so the mean is a position whatever the sum and division made
    // of it.
    Vector mean = sum / static_cast<float>(members.size());
    mean.setW(1.0f);
    return mean;
}

} // namespace tarsune::client::scene::unit
