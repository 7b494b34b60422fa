/*
 * Finds cheap paths and reachable areas over a table of nodes that init() builds, one per
 * territory. getPath() runs an A* search with a heap as its open list, getMovementArea() spreads
 * out from a unit until its movement is spent, and both price their steps with getStepCost(). The
 * searches share the nodes: each takes a fresh number from nextSearch() and trusts a stamped field
 * only if it carries that number. Results point at these nodes, so a later search changes what
 * they say and init() invalidates them. Before init() has run, searches come back empty.
 */
#include "game/World/Pathfinder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>

#include "game/World/AI/Threat.h"
#include "game/World/ArmorType.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/Attribute.h"
#include "game/World/DeviceType.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponType.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

const int Pathfinder::DEFAULT_MAX_LENGTH = 8;

namespace {

// Clamped prices start at 0, so -1 can be compared exactly as the mark of a closed step.
constexpr float FORBIDDEN = -1.0f;

} // namespace

Pathfinder::Node::Node()
    : coordinates(0.0f, 0.0f, 0.0f, 1.0f),
      position(0.0f, 0.0f, 0.0f, 1.0f),
      cost(0.0f),
      movementCost(0.0f),
      estimate(0.0f),
      movementLeft(0.0f),
      movement(0.0f),
      neighborCount(0),
      neighbors{},
      parent(nullptr),
      territory(nullptr),
      totalCost(0.0f),
      turns(0),
      queueIndex(NodeQueue::NOT_QUEUED),
      queueOrder(0),
      closedSearch(0),
      visitedSearch(0),
      estimateSearch(0),
      terrainCost(0.0),
      terrainCostUnit(nullptr),
      terrainCostSearch(0),
      queued(false),
      boundary(false) {}

// Open list.

Pathfinder::NodeQueue::~NodeQueue() {
    // Clearing writes to the nodes still queued, so they must outlive the queue.
    clear();
}

void Pathfinder::NodeQueue::clear() {
    for (const Slot& slot : heap) {
        slot.node->queueIndex = NOT_QUEUED;
    }
    heap.clear();
    pushes = 0;
}

// Equal totals go by arrival, the node queued earlier first, which makes the outcome of ties
// repeatable.
bool Pathfinder::NodeQueue::compareNodes(const Node* a, const Node* b) {
    if (a->totalCost != b->totalCost) {
        return a->totalCost < b->totalCost;
    }
    return a->queueOrder < b->queueOrder;
}

// Packs both sort criteria into one integer, the cost's bits in the upper half and the arrival
// number in the lower, so that keys sort as compareNodes() does. The bits of positive floats
// already sort correctly; setting the top bit lifts them above the negative ones, whose bits are
// inverted. So -2 becomes 0x3FFFFFFF, -1 becomes 0x407FFFFF, 1 becomes 0xBF800000 and 2 becomes
// 0xC0000000.
std::uint64_t Pathfinder::NodeQueue::makeKey(float totalCost, std::uint64_t order) {
    // Both zeros compare equal, so they share one key.
    const float value = totalCost == 0.0f ? 0.0f : totalCost;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    // Negative numbers sort reversed below the positive ones.
    bits = (bits & 0x80000000u) != 0 ? ~bits : (bits | 0x80000000u);
    return (static_cast<std::uint64_t>(bits) << 32) | (order & 0xFFFFFFFFu);
}

// push() calls this when the next arrival number no longer fits into the 32 bits of the key. The
// waiting nodes are numbered from 0 in their old order: 5, 90 and 4000000000 become 0, 1 and 2.
void Pathfinder::NodeQueue::renumber() {
    std::vector<Slot> byArrival = heap;
    std::sort(byArrival.begin(), byArrival.end(),
              [](const Slot& a, const Slot& b) { return a.node->queueOrder < b.node->queueOrder; });
    pushes = 0;
    for (const Slot& slot : byArrival) {
        slot.node->queueOrder = pushes++;
    }
    // The relative order is unchanged, so the heap stays a heap.
    for (Slot& slot : heap) {
        slot.key = (slot.key & 0xFFFFFFFF00000000u) | slot.node->queueOrder;
    }
}

// Slot and queueIndex change together here, because contains(), update() and remove() find a node
// by that index.
void Pathfinder::NodeQueue::place(std::size_t index, const Slot& slot) {
    heap[index] = slot;
    slot.node->queueIndex = static_cast<unsigned int>(index);
}

// A heap of four children per slot: half the depth of a binary heap, and
// the children of a slot lie side by side.
namespace {
constexpr std::size_t ARITY = 4;
}

// Lifts a slot until its parent goes before it. The children of slot i are 4i + 1 to 4i + 4, so
// slot 8 has the parent (8 - 1) / 4 = 1. The rising slot is held in a copy and written once at the
// end, while the parents it passes move down into the gap.
void Pathfinder::NodeQueue::siftUp(std::size_t index) {
    const Slot slot = heap[index];
    while (index > 0) {
        const std::size_t parent = (index - 1) / ARITY;
        if (!goesBefore(slot, heap[parent])) {
            break;
        }
        place(index, heap[parent]);
        index = parent;
    }
    place(index, slot);
}

// Sinks a slot as long as one of its children goes before it, and swaps in the foremost child so
// that the siblings stay in order. The last parent can have fewer than four children, so the range
// is cut at the end of the heap.
void Pathfinder::NodeQueue::siftDown(std::size_t index) {
    const Slot slot = heap[index];
    const std::size_t count = heap.size();
    for (;;) {
        const std::size_t firstChild = ARITY * index + 1;
        if (firstChild >= count) {
            break;
        }
        const std::size_t lastChild = std::min(firstChild + ARITY, count);
        std::size_t child = firstChild;
        for (std::size_t other = firstChild + 1; other < lastChild; ++other) {
            if (goesBefore(heap[other], heap[child])) {
                child = other;
            }
        }
        if (!goesBefore(heap[child], slot)) {
            break;
        }
        place(index, heap[child]);
        index = child;
    }
    place(index, slot);
}

// The node's totalCost must be set before this call, as the key is made from it here. A node
// already queued is left as it is; a changed cost takes update() instead.
void Pathfinder::NodeQueue::push(Node& node) {
    if (contains(node)) {
        return;
    }
    if (pushes > 0xFFFFFFFFu) {
        renumber();
    }
    node.queueOrder = pushes++;
    heap.push_back(Slot{makeKey(node.totalCost, node.queueOrder), &node});
    siftUp(heap.size() - 1);
}

Pathfinder::Node* Pathfinder::NodeQueue::pop() {
    if (heap.empty()) {
        return nullptr;
    }
    Node* first = heap.front().node;
    const Slot last = heap.back();
    heap.pop_back();
    if (!heap.empty()) {
        // The last slot fills the gap at the root and sinks to its place. If the node taken was
        // the only one, there is nothing to move.
        place(0, last);
        siftDown(0);
    }
    first->queueIndex = NOT_QUEUED;
    return first;
}

void Pathfinder::NodeQueue::remove(Node& node) {
    if (!contains(node)) {
        return;
    }
    const std::size_t index = node.queueIndex;
    const Slot last = heap.back();
    heap.pop_back();
    node.queueIndex = NOT_QUEUED;
    if (index < heap.size()) {
        // The slot that fills the gap can come from another branch, so it may belong further down
        // or further up. If it sank, its new parent goes before it and siftUp() stops at once.
        place(index, last);
        siftDown(index);
        siftUp(last.node->queueIndex);
    }
}

bool Pathfinder::NodeQueue::contains(const Node& node) const {
    return node.queueIndex < heap.size() && heap[node.queueIndex].node == &node;
}

// Sifts up only, so the total cost must not have risen, or the heap would be out of order.
// getPath() keeps to this: it replaces the cost of a queued node by a smaller one while the
// estimate stays the same.
void Pathfinder::NodeQueue::update(Node& node) {
    if (contains(node)) {
        heap[node.queueIndex].key = makeKey(node.totalCost, node.queueOrder);
        siftUp(node.queueIndex);
    }
}

// Path finder.

Pathfinder::Pathfinder(Player& player)
    : target(nullptr),
      player(player),
      threatField(nullptr),
      transport(nullptr),
      world(&player.getWorld()),
      search(0) {
    const UnitType& unitType = world->getUnitTypeManager().get("Transport");
    const ArmorType& armorType = world->getArmorTypeManager().get("None");
    const WeaponType& weaponType = world->getWeaponTypeManager().get("None");
    const DeviceType& deviceType = world->getDeviceTypeManager().get("None");
    // getPath() asks this unit for its maximum movement when a land unit begins a turn on water.
    // The path finder owns it and deletes it in the destructor.
    transport = new Unit(*world);
    transport->setPlayer(&player);
    transport->getSpec().setUnitType(unitType);
    transport->getSpec().setArmorType(armorType);
    transport->getSpec().setWeaponType(weaponType);
    transport->getSpec().setDeviceType(deviceType);
}

Pathfinder::~Pathfinder() {
    delete transport;
}

void Pathfinder::init() {
    const std::vector<Territory*>& territories = world->getTerritoryManager().getItems();
    // The open list points at the nodes about to be replaced.
    open.clear();
    // The table gets its full size before addresses are taken, as the neighbour pointers set below
    // point into it and a later resize would leave them dangling.
    nodes.assign(territories.size(), Node());
    target = nullptr;
    for (std::size_t i = 0; i < territories.size(); ++i) {
        nodes[i].territory = territories[i];
        if (territories[i] != nullptr) {
            nodes[i].coordinates = territories[i]->getCoordinates();
            nodes[i].position = territories[i]->getPosition();
            nodes[i].boundary = territories[i]->isBoundary();
        }
    }
    for (Node& node : nodes) {
        if (node.territory == nullptr) {
            continue;
        }
        for (Territory* neighbor : node.territory->getNeighbors()) {
            // A hexagon has six neighbours; a table that links more is not a map.
            if (node.neighborCount == 6) {
                break;
            }
            // A neighbour whose ID does not lead back to its own entry is left out, so a stored
            // pointer belongs to the node of that very territory.
            if (neighbor->getID() < nodes.size() && nodes[neighbor->getID()].territory == neighbor) {
                node.neighbors[node.neighborCount++] = &nodes[neighbor->getID()];
            }
        }
    }
}

// A territory's ID must be its index in the table. One that init() did not see fails the test and
// yields null, which the searches answer with an empty result.
Pathfinder::Node* Pathfinder::nodeOf(const Territory& territory) {
    const unsigned int id = territory.getID();
    if (id >= nodes.size() || nodes[id].territory != &territory) {
        return nullptr;
    }
    return &nodes[id];
}

// Starting a search takes one increment instead of a reset of the whole table, as the stamps of
// earlier searches no longer match. 0 is never handed out, so getPath() can use it to take a node
// off the closed list.
unsigned int Pathfinder::nextSearch() {
    if (++search == 0) {
        // The stamps have gone round: forget every earlier search.
        for (Node& node : nodes) {
            node.closedSearch = 0;
            node.visitedSearch = 0;
            node.estimateSearch = 0;
            node.terrainCostSearch = 0;
        }
        search = 1;
    }
    return search;
}

// The straight line to the target's wrapped position, measured in territory widths and heights.
// getPath() uses it for the start node and the other overload for the nodes it reaches.
float Pathfinder::getPathCostEstimate(const Territory& from, const Territory& to) const {
    const orvek::core::Vector d = to.getPositionWrapped(from) - from.getPosition();
    const double x = d.getX() / Territory::WIDTH;
    const double y = d.getY() / Territory::HEIGHT;
    return static_cast<float>(std::sqrt(x * x + y * y));
}

float Pathfinder::getPathCostEstimate(const Node& from, const Node& to, const orvek::core::Vector& dimension) {
    // Territory::getPositionWrapped of the target seen from the start, step
    // by step in the same arithmetic, so that both estimates are equal.
    const float width = dimension.getX();
    const float height = dimension.getY();
    const float dx = to.coordinates.getX() - from.coordinates.getX();
    const float dy = to.coordinates.getY() - from.coordinates.getY();
    float wrappedX = to.position.getX();
    float wrappedY = to.position.getY();
    // From half a map on, the way across the edge is no longer than the direct one, so the target
    // is shifted by a whole map. On a map 40 wide, going from coordinate 1 to 39 gives 38, which
    // is at least 20; the target moves 40 widths to the left and appears 2 away.
    if (dx >= width / 2.0f) {
        wrappedX -= static_cast<float>(width * Territory::WIDTH);
    } else if (dx <= -width / 2.0f) {
        wrappedX += static_cast<float>(width * Territory::WIDTH);
    }
    if (dy >= height / 2.0f) {
        wrappedY -= static_cast<float>(height * Territory::HEIGHT);
    } else if (dy <= -height / 2.0f) {
        wrappedY += static_cast<float>(height * Territory::HEIGHT);
    }
    const float differenceX = wrappedX - from.position.getX();
    const float differenceY = wrappedY - from.position.getY();
    const double x = differenceX / Territory::WIDTH;
    const double y = differenceY / Territory::HEIGHT;
    return static_cast<float>(std::sqrt(x * x + y * y));
}

// Applies to computer players whose threat field has the size of the node table. Where it shows
// power nearby, water counts as threatened for whatever type is passed, land only for civilian
// ones.
bool Pathfinder::isThreatened(const Territory& territory, const UnitType* type) const {
    if (!player.isAIControlled() || threatField == nullptr || threatField->size() != nodes.size() ||
        territory.getID() >= threatField->size() ||
        !((*threatField)[territory.getID()].totalPower[ai::NEARBY] > 0.0)) {
        return false;
    }
    // Asked last, as most steps are under no threat at all.
    return territory.isWater() || (type != nullptr && type->isCivilian());
}

// Prices one step. The caller presets cost and factor to 1, and what is not decided here keeps
// that value. FORBIDDEN closes the step, while factor makes a tile less attractive without using
// up more movement. The caller must first store the movement at hand in the "movement" field of
// the node it comes from, as the upper limit of a price and the cost of embarking are taken from
// there.
void Pathfinder::getStepCost(const Territory& from, const Territory& to, const Unit* unit, float& cost,
                             float& factor) const {
    if (to.isBoundary()) {
        cost = FORBIDDEN;
        return;
    }
    if (unit == nullptr) {
        return;
    }
    const UnitType* type = unit->getType();
    const Player* owner = unit->getPlayer();
    if (type == nullptr || owner == nullptr || !type->canEnterTerritory(to) || !owner->canEnterTerritory(to) ||
        (!owner->isAIControlled() && !owner->hasExploredTerritory(to))) {
        cost = FORBIDDEN;
        return;
    }
    const bool sightedEnemies = to.hasEnemyUnits(*owner) && owner->hasSightedTerritory(to);
    if (to.hasNonAlliedCity(*owner) || sightedEnemies) {
        // A tile with a non-allied city or sighted enemies is closed unless it is the target
        // itself. Even then a transport is refused if it comes from water and enemies are in
        // sight, and other units if they have an order other than an attack.
        if (&to != target) {
            cost = FORBIDDEN;
            return;
        }
        if (type->getCategory() == UnitType::TRANSPORT) {
            if (from.isWater() && sightedEnemies) {
                cost = FORBIDDEN;
                return;
            }
        } else if (unit->getOrder() != nullptr && unit->getOrderName() != Order::ATTACK) {
            cost = FORBIDDEN;
            return;
        }
    }
    const float movementLeft = from.getID() < nodes.size() ? nodes[from.getID()].movement : 0.0f;
    double terrain = 0.0;
    if (costSearch != 0 && to.getID() < nodes.size() && nodes[to.getID()].territory == &to) {
        const Node& node = nodes[to.getID()];
        // A tile can be tried from several neighbours, so its terrain price is asked once per
        // search and unit and then kept in the node.
        if (node.terrainCostSearch != costSearch || node.terrainCostUnit != unit) {
            node.terrainCost = to.getMovementCost(*unit);
            node.terrainCostUnit = unit;
            node.terrainCostSearch = costSearch;
        }
        terrain = node.terrainCost;
    } else {
        terrain = to.getMovementCost(*unit);
    }
    // A unit with any movement left can make one more step, which uses up at
    // most what is left; a cost below 0 from odd modifiers counts as free.
    const float normal = std::max(0.0f, std::min(static_cast<float>(terrain), movementLeft));
    switch (type->getField()) {
    case UnitType::LAND:
        if (isThreatened(to, type)) {
            factor = 10.0f;
        }
        if (to.isWater()) {
            if (!owner->hasTravelOnWater()) {
                cost = FORBIDDEN;
            } else {
                // Embarking takes all movement left.
                cost = from.isWater() ? normal : movementLeft;
            }
        } else {
            // So does going ashore.
            cost = from.isLand() ? normal : movementLeft;
        }
        return;
    case UnitType::WATER:
        // A loaded transport is priced like the land unit it carries: crossing between water and
        // land takes all movement left, and the freight's type decides about the threat. Without
        // freight, land is closed except where the unit can harbour.
        if (unit->isTransport() && unit->getFreight() != nullptr) {
            const UnitType* carried = unit->getFreight()->getType();
            if (isThreatened(to, carried)) {
                factor = 10.0f;
            }
            if (to.isWater()) {
                cost = from.isWater() ? normal : movementLeft;
            } else {
                cost = from.isLand() ? normal : movementLeft;
            }
        } else if (to.isLand()) {
            cost = unit->canHarborInTerritory(to) ? normal : FORBIDDEN;
        } else {
            cost = normal;
        }
        return;
    default:
        // Aircraft pay one point per step over any terrain.
        return;
    }
}

// Returns the nodes from the start to the end of the search, both included, or an empty path. The
// end need not be the goal: with a limit above 0, the search also stops at the first tile taken
// from the open list that lies at least that many tiles from the start.
Pathfinder::Path Pathfinder::getPath(const Territory& start, const Territory& goal, const Unit* unit,
                                     unsigned int limit) {
    Node* first = nodeOf(start);
    Node* last = nodeOf(goal);
    if (first == nullptr || last == nullptr) {
        return {};
    }
    const UnitType* type = unit == nullptr ? nullptr : unit->getType();
    bool attackMode = false;
    if (unit != nullptr) {
        const Player* owner = unit->getPlayer();
        if (owner == nullptr || type == nullptr || !owner->hasExploredTerritory(goal) ||
            !owner->canEnterTerritory(goal)) {
            return {};
        }
        const bool enemyCity = goal.hasEnemyCity(*owner);
        const bool sightedEnemies = owner->hasSightedTerritory(goal) && goal.hasEnemyUnits(*owner);
        if (enemyCity && !sightedEnemies && unit->hasAttribute(Attribute::NO_CITY_CAPTURE)) {
            return {};
        }
        if (enemyCity || sightedEnemies) {
            if (unit->getOrderName() != Order::ATTACK || type->isCivilian()) {
                return {};
            }
            // With enemies in sight, the path ends at the first tile taken from which the goal can
            // be attacked. An enemy city without them has to be entered, so the search goes on to
            // the goal itself.
            attackMode = sightedEnemies;
        } else if (type->getField() == UnitType::LAND && goal.isWater() && !owner->hasTravelOnWater()) {
            return {};
        } else if (type->getField() == UnitType::WATER && goal.isLand() && unit->getFreight() == nullptr &&
                   !unit->canHarborInTerritory(goal)) {
            return {};
        }
    }

    target = &goal;
    const orvek::core::Vector dimension = world->getParameters().getDimension();
    const unsigned int closed = nextSearch();
    const CostSearch costs(*this, closed);
    // A search that stops at its end leaves nodes queued. They have to go first, or this search
    // would expand them with the costs of the old one.
    open.clear();

    first->cost = 0.0f;
    first->movementCost = 0.0f;
    first->estimate = getPathCostEstimate(start, goal);
    first->estimateSearch = closed;
    first->totalCost = first->estimate;
    first->parent = nullptr;
    first->turns = 0;
    first->movementLeft = unit == nullptr ? 1.0f : static_cast<float>(unit->getMovement());
    open.push(*first);

    const bool land = type != nullptr && type->getField() == UnitType::LAND;
    Node* end = nullptr;
    while (!open.empty()) {
        Node* n = open.pop();
        unsigned int turns = n->turns;
        // With its movement used up, the unit begins a new turn here, which is counted on the
        // nodes reached next and not on this one. With 2 points per turn and steps of 1, the first
        // two tiles get 0 turns and the third gets 1. A land unit on water goes on with the
        // transport's allowance.
        if (n->movementLeft <= 0.0f) {
            if (unit == nullptr) {
                n->movement = 1.0f;
            } else if (land && n->territory->isWater()) {
                n->movement = static_cast<float>(transport->getMovementMax());
            } else {
                n->movement = static_cast<float>(unit->getMovementMax());
            }
            ++turns;
        } else {
            n->movement = n->movementLeft;
        }
        // Tested when a node is taken out and not when it is queued, as a cheaper way to it may
        // turn up while it waits. The start is tested too, so an attacker already in position gets
        // a path of one node.
        if (n == last || (limit > 0 && world->getTileDistance(start, *n->territory) >= limit) ||
            (attackMode && unit->canAttackFromTerritoryToTarget(*n->territory, goal))) {
            end = n;
            break;
        }
        for (unsigned int i = 0; i < n->neighborCount; ++i) {
            Node* m = n->neighbors[i];
            float cost = 1.0f;
            float factor = 1.0f;
            if (unit != nullptr) {
                getStepCost(*n->territory, *m->territory, unit, cost, factor);
            } else if (m->boundary) {
                // Without a unit only the boundary is closed.
                cost = FORBIDDEN;
            }
            if (cost == FORBIDDEN) {
                continue;
            }
            // The factor weighs on the search cost alone: a threatened tile of price 1 adds 10 to
            // cost, but only 1 to movementCost, and takes 1 point of movement.
            const float newCost = cost * factor + n->cost;
            const bool inOpen = open.contains(*m);
            const bool inClosed = m->closedSearch == closed;
            // A stored cost counts only if this search has reached the node; otherwise it is left
            // over from an earlier one. Equal costs keep the older parent, which also stops steps
            // of price 0 from linking parents into a ring.
            if ((inOpen || inClosed) && newCost >= m->cost) {
                continue;
            }
            m->cost = newCost;
            m->parent = n;
            m->movementCost = cost + n->movementCost;
            if (m->estimateSearch != closed) {
                // The estimate toward this search's target never changes.
                m->estimate = getPathCostEstimate(*m, *last, dimension);
                m->estimateSearch = closed;
            }
            m->turns = turns;
            // Has to be set before the node is queued or moved up, as the heap key is made from
            // it.
            m->totalCost = m->estimate + m->cost;
            m->movementLeft = n->movement - cost;
            // A closed node that is reached more cheaply is opened again. This can happen because
            // a step may cost less than the straight line assumes, even 0, so the estimate is no
            // lower bound.
            m->closedSearch = 0;
            if (inOpen) {
                open.update(*m);
            } else {
                open.push(*m);
            }
        }
        n->closedSearch = closed;
    }
    if (end == nullptr) {
        return {};
    }
    std::size_t length = 0;
    // Parents lead from the end back to the start, whose parent is null, so the length is counted
    // first and the path is then filled from the back. The bound ends the walk even if the parents
    // formed a ring.
    for (const Node* node = end; node != nullptr && length <= nodes.size(); node = node->parent) {
        ++length;
    }
    Path path(length);
    Node* node = end;
    for (std::size_t i = length; i > 0; --i, node = node->parent) {
        path[i - 1] = node;
    }
    return path;
}

// Counts steps and not movement points: a path of 5 nodes gives 4, and an empty path gives -1,
// which callers must expect. The search stops at a tile 8 or more away from the start, so for a
// farther goal the result covers only that first part.
int Pathfinder::getDistance(const Territory& from, const Territory& to, const Unit* unit) {
    if (&from == &to) {
        return 0;
    }
    return static_cast<int>(getPath(from, to, unit, DEFAULT_MAX_LENGTH).size()) - 1;
}

int Pathfinder::getEstimatedDistance(const Territory& from, const Territory& to, const Unit* unit) {
    const unsigned int distance = world->getTileDistance(from, to);
    if (distance <= static_cast<unsigned int>(DEFAULT_MAX_LENGTH)) {
        return getDistance(from, to, unit);
    }
    // Beyond 8 tiles no search is run and the result is twice the tile distance, so 9 tiles give
    // 18.
    return static_cast<int>(2 * distance);
}

// Collects the tiles the unit can reach with its present movement, its own included. A tile is
// queued again when a cheaper way to it turns up, so its movementCost ends as the lowest price
// found. The threat factor is not used here.
Pathfinder::Area Pathfinder::getMovementArea(const Unit& unit) {
    Area area;
    if (unit.getTerritory() == nullptr) {
        return area;
    }
    Node* first = nodeOf(*unit.getTerritory());
    if (first == nullptr) {
        return area;
    }
    const unsigned int visited = nextSearch();
    const CostSearch costs(*this, visited);
    first->movementCost = 0.0f;
    first->movementLeft = static_cast<float>(unit.getMovement());
    // The start counts as visited, so that a way back to it never raises its
    // cost above 0.
    first->visitedSearch = visited;
    area.insert(first);
    std::deque<Node*> queue{first};
    // The flag keeps a tile from standing in the queue twice. It needs no stamp, because the loop
    // drains the queue and so resets the flags it has set.
    first->queued = true;
    while (!queue.empty()) {
        Node* e = queue.front();
        queue.pop_front();
        e->queued = false;
        // Such a tile stays in the area, but nothing is reached through it. With 1 point left, a
        // tile of terrain 3 costs that point and becomes an edge of this kind.
        if (e->movementLeft <= 0.0f) {
            continue;
        }
        // getStepCost() reads the movement from this field, so it is set before the neighbours are
        // priced.
        e->movement = e->movementLeft;
        for (unsigned int i = 0; i < e->neighborCount; ++i) {
            Node* m = e->neighbors[i];
            if (m->visitedSearch != visited) {
                m->movementCost = std::numeric_limits<float>::max();
                m->visitedSearch = visited;
            }
            float cost = 1.0f;
            float factor = 1.0f;
            getStepCost(*e->territory, *m->territory, &unit, cost, factor);
            if (cost == FORBIDDEN) {
                continue;
            }
            area.insert(m);
            const float total = cost + e->movementCost;
            if (m->movementCost > total) {
                m->movementCost = total;
                m->movementLeft = e->movementLeft - cost;
                // A tile already waiting needs no second entry, as it is expanded with the values
                // just written.
                if (!m->queued) {
                    m->queued = true;
                    queue.push_back(m);
                }
            }
        }
    }
    return area;
}

} // namespace tarsune::world
