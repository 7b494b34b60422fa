#pragma once

namespace tarsune::world {

class World;

// Writes and reads the world-state records and the command packets.
class Serializer {
public:
    explicit Serializer(World& world);
    ~Serializer();
    Serializer(const Serializer&) = delete;
    Serializer& operator=(const Serializer&) = delete;

    World& getWorld() const { return world; }

private:
    World& world;
};

} // namespace tarsune::world
