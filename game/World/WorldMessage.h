/*
 * Gives the kinds of world change their numeric types as compile-time constants, so they can serve
 * as case labels and cost no storage in an object. The type alone tells a receiver how to take the
 * data that comes with it, so the type has to be looked at before the data. The values are
 * distinct and run from 0 to 29 with gaps, so code must not treat the range as dense.
 */
#pragma once

namespace tarsune::world {

// The types of the world's change messages; the data of each is the entity
// concerned (none for the world and processing messages). 9 and 23 are unused.
class WorldMessage {
public:
    // No object can be made: the class only scopes the constants, used as
    // WorldMessage::CITY_CREATED.
    WorldMessage() = delete;

    static constexpr unsigned int CITY_CREATED = 0;
    static constexpr unsigned int CITY_CHANGED = 1;
    static constexpr unsigned int CITY_REMOVED = 2;
    static constexpr unsigned int WORLD_CREATED = 3;
    static constexpr unsigned int WORLD_DESTROYED = 4;
    static constexpr unsigned int DIPLOMACY_ACTION_RECEIVED = 5;
    static constexpr unsigned int DIPLOMACY_CHANGED = 6;
    static constexpr unsigned int EVENT_CREATED = 7;
    static constexpr unsigned int EVENT_REMOVED = 8;
    static constexpr unsigned int OPERATION_CREATED = 10;
    static constexpr unsigned int OPERATION_CHANGED = 11;
    static constexpr unsigned int OPERATION_REMOVED = 12;
    static constexpr unsigned int PARAMETERS_CHANGED = 13;
    static constexpr unsigned int PLAYER_CREATED = 14;
    static constexpr unsigned int PLAYER_CHANGED = 15;
    static constexpr unsigned int PLAYER_REMOVED = 16;
    static constexpr unsigned int POLLUTION_CHANGED = 17;
    static constexpr unsigned int RESEARCH_COMPLETED = 18;
    static constexpr unsigned int STATISTICS_CHANGED = 19;
    static constexpr unsigned int TERRITORY_CREATED = 20;
    static constexpr unsigned int TERRITORY_CHANGED = 21;
    static constexpr unsigned int TERRITORY_REMOVED = 22;
    static constexpr unsigned int PROCESSING_STARTED = 24;
    static constexpr unsigned int PROCESSING_FINISHED = 25;
    static constexpr unsigned int UNIT_CREATED = 26;
    static constexpr unsigned int UNIT_DESIGNS_CHANGED = 27;
    static constexpr unsigned int UNIT_CHANGED = 28;
    static constexpr unsigned int UNIT_REMOVED = 29;
};

} // namespace tarsune::world
