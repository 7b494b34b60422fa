#pragma once

#include <deque>
#include <vector>

#include "engine/Core/Vector.h"
#include "engine/Scene/Container.h"
#include "engine/Scene/Particle.h"

namespace orvek::scene {

class ParticleSystem;

// Creates the particles of a system at random times and with random size,
// life time, atlas cell and speed; subclasses give the shape by placing and
// launching each particle. Times are drawn a window at a time: rate times in
// each window of the window length, one whole window beyond the emitter's
// clock kept drawn while shots last (-1 shots for no limit). A system adds its
// emitters as children, so an emitter's placement is relative to its system.
// Random numbers come from the calling thread's generator.
class ParticleEmitter : public Container {
public:
    explicit ParticleEmitter(Scene& scene);

    // Places and launches a particle just made.
    virtual void transformParticle(Particle& particle) = 0;

    // Count particles per window of that many milliseconds; a window of 0 is
    // taken as 1 millisecond, with a warning.
    void setParticleRate(unsigned int count, unsigned int windowLength);
    // Windows still to be drawn; -1 for no limit, 0 stops drawing.
    void setShots(int value) { shots = value; }
    int getShots() const { return shots; }
    // In either order.
    void setParticleLifeTime(unsigned int first, unsigned int second);
    // The ranges of width (x) and height (y), each put in order.
    void setParticleDimension(const orvek::core::Vector& smallest, const orvek::core::Vector& largest);
    // When set, a particle's height is its width.
    void setParticleDimensionSquared(bool value) { dimensionSquared = value; }
    // Units per second; put in order.
    void setParticleVelocity(float lowest, float highest);
    void getParticleVelocity(float& lowest, float& highest) const;
    void setFlowDirection(const orvek::core::Vector& value) { flowDirection = value; }
    const orvek::core::Vector& getFlowDirection() const { return flowDirection; }
    void setSystem(ParticleSystem* value) { system = value; }
    ParticleSystem* getSystem() const { return system; }
    // Columns and rows of the atlas of variations.
    void setVariationCount(const orvek::core::Vector& value) { variationCount = value; }
    const orvek::core::Vector& getVariationCount() const { return variationCount; }
    // Stores the flag and restarts the timing; the shots stay.
    void setEnabled(bool value);
    bool isEnabled() const { return enabled; }
    // No shot left, no time pending, and the emitter has run.
    bool isEmpty() const;

    // Draws one window of rate times after the last window drawn.
    void bufferSpawnTimes();
    // Advances the clock and appends a particle for every pending time passed.
    void emit(std::vector<Particle>& particles, unsigned int elapsed);

    unsigned int getClock() const { return clock; }
    unsigned int getBufferedUntil() const { return bufferedUntil; }
    const std::deque<unsigned int>& getSpawnTimes() const { return spawnTimes; }

protected:
    // A uniform real number in [low, high) of the calling thread's generator.
    static float draw(float low, float high);
    float getLowestVelocity() const { return lowestVelocity; }
    float getHighestVelocity() const { return highestVelocity; }

private:
    unsigned int bufferedUntil;
    bool enabled;
    orvek::core::Vector flowDirection;
    unsigned int windowLength;
    orvek::core::Vector largestDimension;
    orvek::core::Vector smallestDimension;
    bool dimensionSquared;
    unsigned int longestLifeTime;
    unsigned int shortestLifeTime;
    float highestVelocity;
    float lowestVelocity;
    unsigned int clock;
    int shots;
    unsigned int rate;
    std::deque<unsigned int> spawnTimes;
    ParticleSystem* system;
    orvek::core::Vector variationCount;
};

} // namespace orvek::scene
