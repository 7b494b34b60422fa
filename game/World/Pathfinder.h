#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "engine/Core/Vector.h"

namespace tarsune::world {

namespace ai {
struct Threat;
}

class Player;
class Territory;
class Unit;
class UnitType;
class World;

// One player's route search over the territories: an A* search with turn
// boundaries over one preallocated node per territory, whose step costs
// follow the unit's field, embarking and disembarking, blocked territories
// and, for computer players, the threat of enemies. The map is seen as the
// player knows it.
//
// A path finder serves one search at a time; the routes and areas it returns
// point at its nodes and stay valid until its next search or init. Path
// finders of different players share nothing they write, so computer players
// on several threads may search at once on one world.
class Pathfinder {
public:
    static const int DEFAULT_MAX_LENGTH;

    // The search state of one territory.
    struct Node {
        Node();

        orvek::core::Vector coordinates;
        // The territory's place in the scene, for the estimate.
        orvek::core::Vector position;
        // g of the search: step costs times their factors along the route.
        float cost;
        // The plain step costs along the route.
        float movementCost;
        // h of the search: the straight distance to the target in tiles.
        float estimate;
        // Movement points left on arriving here.
        float movementLeft;
        // Movement points available when leaving: what is left, or the
        // refilled maximum at a turn boundary.
        float movement;
        unsigned int neighborCount;
        Node* neighbors[6];
        Node* parent;
        Territory* territory;
        // f of the search: cost + estimate, the order of the open list.
        float totalCost;
        // Turn boundaries passed before arriving here.
        unsigned int turns;

        // Bookkeeping of the lists: the slot in the open list's heap (or
        // NOT_QUEUED), the order in which the node entered it, and the
        // searches that closed and visited it last.
        unsigned int queueIndex;
        std::uint64_t queueOrder;
        unsigned int closedSearch;
        unsigned int visitedSearch;
        // The search whose target the estimate was taken for.
        unsigned int estimateSearch;
        // The territory's movement cost for the unit of the search that
        // asked for it last: a search meets a territory from up to six
        // neighbours, and the cost follows from the territory and the unit.
        mutable double terrainCost;
        mutable const Unit* terrainCostUnit;
        mutable unsigned int terrainCostSearch;
        bool queued;
        // The territory's boundary flag, fixed once the territory is placed,
        // kept here so that a search without a unit reads no territory.
        bool boundary;
    };

    // The open list: nodes in ascending totalCost, and among equal values
    // the one that entered first before the others. Kept as a four-way heap
    // whose slots the nodes remember, so membership is a lookup and an
    // improved node moves up in logarithmic time. Each slot carries the
    // node's sort keys, so reordering the heap reads no node.
    class NodeQueue {
    public:
        static constexpr unsigned int NOT_QUEUED = 0xFFFFFFFFu;

        NodeQueue() = default;
        // Leaves every node that is still queued marked as not queued.
        ~NodeQueue();
        NodeQueue(const NodeQueue&) = delete;
        NodeQueue& operator=(const NodeQueue&) = delete;

        void push(Node& node);
        // The first node, taken off; null when empty.
        Node* pop();
        void remove(Node& node);
        bool contains(const Node& node) const;
        // Restores the order after the totalCost of a queued node fell.
        void update(Node& node);
        bool empty() const { return heap.empty(); }
        std::size_t size() const { return heap.size(); }
        // Empties the list for a new search, keeping its storage.
        void clear();
        // True when the first node goes before the second.
        static bool compareNodes(const Node* a, const Node* b);

    private:
        // The node and its place in the order: the totalCost's bits made
        // to sort as the number does, above the 32-bit rank of arrival.
        struct Slot {
            std::uint64_t key;
            Node* node;
        };
        static std::uint64_t makeKey(float totalCost, std::uint64_t order);
        static bool goesBefore(const Slot& a, const Slot& b) { return a.key < b.key; }
        // Gives the queued nodes fresh ranks of arrival from 0, in the order
        // they had, before the ranks would outgrow 32 bits.
        void renumber();
        void place(std::size_t index, const Slot& slot);
        void siftUp(std::size_t index);
        void siftDown(std::size_t index);

        std::vector<Slot> heap;
        std::uint64_t pushes = 0;
    };

    using Path = std::vector<Node*>;
    // Ordered by node address, which is territory ID order.
    using Area = std::set<Node*>;

    // The path finder of a player; looks up the unit type "Transport" and
    // the armour, weapon and device "None" for the movement of land units at
    // sea, and throws when one of them is missing.
    explicit Pathfinder(Player& player);
    ~Pathfinder();
    Pathfinder(const Pathfinder&) = delete;
    Pathfinder& operator=(const Pathfinder&) = delete;

    Player& getPlayer() const { return player; }
    // One node per territory of the world's territory table, linked to the
    // nodes of the territory's neighbours. Runs again whenever the table is
    // replaced.
    void init();
    bool isInitialized() const { return !nodes.empty(); }
    const std::vector<Node>& getNodes() const { return nodes; }

    // The route of the unit (may be null) from start toward goal, as nodes
    // from the start's to the last one, or empty when there is none. With a
    // limit above 0 the search ends at the first node taken that lies limit
    // tiles or more from the start.
    Path getPath(const Territory& start, const Territory& goal, const Unit* unit, unsigned int limit);
    // 0 for the same territory, otherwise the steps of the route with the
    // default limit, -1 without one.
    int getDistance(const Territory& from, const Territory& to, const Unit* unit);
    // getDistance within the default limit, twice the tile distance beyond.
    int getEstimatedDistance(const Territory& from, const Territory& to, const Unit* unit);
    // Every territory the unit can reach with the movement it has left, its
    // own included.
    Area getMovementArea(const Unit& unit);

    // The movement points of the step (cost -1 when it is forbidden), and a
    // factor of 10 on the search order for a threatened step of a computer
    // player's unit. Cost and factor arrive as 1. Reads the from node's
    // movement, so the from territory must have a node.
    void getStepCost(const Territory& from, const Territory& to, const Unit* unit, float& cost,
                     float& factor) const;
    // The straight distance between the two territories in tile widths,
    // across the map's wrap.
    float getPathCostEstimate(const Territory& from, const Territory& to) const;

    // The threat records of the owner's computer-player controller, one per
    // territory; read only while it holds one record per territory.
    void setThreatField(const std::vector<ai::Threat>* field) { threatField = field; }

private:
    // The node of the territory, or null when the nodes were not built from
    // the table that holds it.
    Node* nodeOf(const Territory& territory);
    // Whether a step onto the territory counts as threatened: for water, or
    // for a civilian type's unit (the unit's or its freight's), when the
    // field holds power near it.
    bool isThreatened(const Territory& territory, const UnitType* type) const;
    // getPathCostEstimate between the nodes' territories on a map of the
    // dimension, from the nodes alone.
    static float getPathCostEstimate(const Node& from, const Node& to, const orvek::core::Vector& dimension);
    unsigned int nextSearch();

    const Territory* target;
    std::vector<Node> nodes;
    // The open list of the running search, kept between searches for its
    // storage.
    NodeQueue open;
    Player& player;
    const std::vector<ai::Threat>* threatField;
    Unit* transport;
    World* world;
    unsigned int search;
    // The search that may keep movement costs in its nodes (0: none), set
    // while a search runs, so that a step asked for alone reads the map.
    unsigned int costSearch = 0;
    class CostSearch {
    public:
        CostSearch(Pathfinder& pathfinder, unsigned int search) : pathfinder(pathfinder) {
            pathfinder.costSearch = search;
        }
        ~CostSearch() { pathfinder.costSearch = 0; }
        CostSearch(const CostSearch&) = delete;
        CostSearch& operator=(const CostSearch&) = delete;

    private:
        Pathfinder& pathfinder;
    };
};

} // namespace tarsune::world
