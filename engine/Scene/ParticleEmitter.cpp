/*
 * Schedules random spawn times ahead of a millisecond clock and turns each time that has passed
 * into one randomised particle. Each emit call advances the clock, has bufferSpawnTimes fill the
 * sorted queue while shots remain, then takes the due times from its front. Changed settings
 * affect later draws only; times already queued stay, except that setEnabled clears them.
 */
#include "engine/Scene/ParticleEmitter.h"

#include <algorithm>
#include <memory>

#include "engine/Core/Logger.h"
#include "engine/Core/Rand.h"
#include "engine/Scene/ParticleSystem.h"

namespace orvek::scene {

namespace {

// Threads that never installed a generator get one seeded with 0.
orvek::core::Rand& generator() {
    // The new generator stays in rng, so later calls continue its sequence instead of starting
    // again from the seed.
    if (!orvek::core::rng) {
        orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
    }
    return *orvek::core::rng;
}

// Truncates toward zero, so a width range of 2.5 to 7.9 is drawn from the bounds 2 and 7.
int whole(float value) {
    return static_cast<int>(value);
}

// Turns a number of cells into the highest cell index: 4 gives 3, and anything below 1 gives 0
// instead of wrapping around.
unsigned int count(float value) {
    return value >= 1.0f ? static_cast<unsigned int>(value) - 1 : 0u;
}

} // namespace

ParticleEmitter::ParticleEmitter(Scene& scene)
    : Container(scene, orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      bufferedUntil(0),
      enabled(true),
      flowDirection(1.0f, 0.0f, 0.0f, 1.0f),
      windowLength(1000),
      largestDimension(10.0f, 10.0f, 0.0f, 1.0f),
      smallestDimension(10.0f, 10.0f, 0.0f, 1.0f),
      dimensionSquared(true),
      longestLifeTime(1000),
      shortestLifeTime(1000),
      highestVelocity(100.0f),
      lowestVelocity(100.0f),
      clock(0),
      shots(-1),
      rate(5),
      system(nullptr),
      variationCount(1.0f, 1.0f, 0.0f, 1.0f) {}

void ParticleEmitter::setParticleRate(unsigned int countPerWindow, unsigned int length) {
    if (length == 0) {
        // With a length of 0, bufferedUntil would never advance and the drawing loop in emit could
        // not end with unlimited shots.
        ORVEK_WARNING("A particle window of 0 ms is taken as 1 ms.");
        length = 1;
    }
    rate = countPerWindow;
    windowLength = length;
}

void ParticleEmitter::setParticleLifeTime(unsigned int first, unsigned int second) {
    shortestLifeTime = std::min(first, second);
    longestLifeTime = std::max(first, second);
}

void ParticleEmitter::setParticleDimension(const orvek::core::Vector& smallest, const orvek::core::Vector& largest) {
    smallestDimension = orvek::core::Vector(std::min(smallest.getX(), largest.getX()),
                                            std::min(smallest.getY(), largest.getY()), 0.0f, 1.0f);
    largestDimension = orvek::core::Vector(std::max(smallest.getX(), largest.getX()),
                                           std::max(smallest.getY(), largest.getY()), 0.0f, 1.0f);
}

void ParticleEmitter::setParticleVelocity(float lowest, float highest) {
    lowestVelocity = std::min(lowest, highest);
    highestVelocity = std::max(lowest, highest);
}

void ParticleEmitter::getParticleVelocity(float& lowest, float& highest) const {
    lowest = lowestVelocity;
    highest = highestVelocity;
}

// Passing the current value restarts the timing as well. Shots already spent on the discarded
// times are not given back.
void ParticleEmitter::setEnabled(bool value) {
    enabled = value;
    clock = 0;
    bufferedUntil = 0;
    spawnTimes.clear();
}

bool ParticleEmitter::isEmpty() const {
    // The clock test keeps an emitter that has not run since its construction or last setEnabled
    // from counting as empty.
    return shots == 0 && spawnTimes.empty() && clock != 0;
}

void ParticleEmitter::bufferSpawnTimes() {
    orvek::core::Rand& random = generator();
    for (unsigned int i = 0; i < rate; ++i) {
        spawnTimes.push_back(bufferedUntil + random._get(0u, windowLength));
    }
    // emit looks only at the front of the queue, so the earliest time must stand there.
    std::sort(spawnTimes.begin(), spawnTimes.end());
    bufferedUntil += windowLength;
}

float ParticleEmitter::draw(float low, float high) {
    return generator()._get(low, high);
}

void ParticleEmitter::emit(std::vector<Particle>& particles, unsigned int elapsed) {
    if (!enabled || (spawnTimes.empty() && shots == 0)) {
        return;
    }
    clock += elapsed;
    // With a window of 1000 and a first elapsed of 16, the clock is 16 and windows are drawn until
    // bufferedUntil reaches 2000, so two shots are spent at once if available.
    while (bufferedUntil < clock + windowLength) {
        // A negative count other than -1 draws nothing, just as 0 does.
        if (shots <= 0 && shots != -1) {
            break;
        }
        bufferSpawnTimes();
        if (shots > 0) {
            --shots;
        }
    }
    orvek::core::Rand& random = generator();
    while (!spawnTimes.empty() && spawnTimes.front() <= clock) {
        spawnTimes.pop_front();
        const int width = random._get(whole(smallestDimension.getX()), whole(largestDimension.getX()));
        const int height =
            dimensionSquared ? width : random._get(whole(smallestDimension.getY()), whole(largestDimension.getY()));
        const unsigned int row = random._get(0u, count(variationCount.getY()));
        const unsigned int column = random._get(0u, count(variationCount.getX()));
        const unsigned int lifeTime = random._get(shortestLifeTime, longestLifeTime);
        Particle particle(lifeTime, orvek::core::Vector(float(width), float(height)), column, row);
        if (system != nullptr && !system->isBillboarded()) {
            // The axes are taken at creation, so a later turn of the system does not by itself
            // turn particles already made.
            particle.setLeft(system->getAbsoluteLeft());
            particle.setUp(system->getAbsoluteUp());
        }
        // Must come before push_back, which stores a copy.
        transformParticle(particle);
        particles.push_back(particle);
    }
}

} // namespace orvek::scene
