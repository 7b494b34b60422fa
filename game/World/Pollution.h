#pragma once

#include "engine/Core/Serializable.h"

namespace tarsune::world {

class World;

// The world's global pollution intensity, 0 to 1.
class Pollution : public orvek::core::Serializable {
public:
    explicit Pollution(World& world);
    ~Pollution() override;
    Pollution(const Pollution&) = delete;
    Pollution& operator=(const Pollution&) = delete;

    // The intensity at which the planet's news reports the pollution.
    static constexpr double THRESHOLD = 0.75;

    World& getWorld() const { return world; }
    double getIntensity() const { return intensity; }

    // Recomputes the intensity from the non-native cities' pollution per
    // land territory, limited to 0 to 1, and announces it; crossing the
    // threshold upward raises the news for every player.
    void process();

    // The intensity in the full and values passes; nothing in the others.
    void serialize(orvek::core::Packet& packet, unsigned int pass) override;
    // Throws orvek::core::Exception, unchanged, on a short body or an
    // intensity outside 0 to 1.
    void deserialize(orvek::core::Packet& packet, unsigned int pass) override;
    // Reads a body without changing anything: the intensity, or the current
    // one for a pass without body.
    double read(orvek::core::Packet& packet, unsigned int pass) const;
    void apply(double value) { intensity = value; }

private:
    double intensity;
    World& world;
};

} // namespace tarsune::world
