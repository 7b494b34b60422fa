/*
 * Holds the state of one particle, with width, height and both scales packed into a single vector
 * so that each pair can be set without touching the other. A new particle starts at age 0, white,
 * at the origin, with zero direction and axes until its creator sets them.
 */
#include "engine/Scene/Particle.h"

namespace orvek::scene {

Particle::Particle(unsigned int lifeTime, const orvek::core::Vector& dimension, unsigned int variationColumn,
                   unsigned int variationRow)
    : age(0),
      color(1.0f, 1.0f, 1.0f, 1.0f),
      dimensionAndScale(dimension.getX(), dimension.getY(), 1.0f, 1.0f),
      direction(0.0f, 0.0f, 0.0f, 1.0f),
      variationColumn(variationColumn),
      left(0.0f, 0.0f, 0.0f, 1.0f),
      lifeTime(lifeTime),
      position(0.0f, 0.0f, 0.0f, 1.0f),
      up(0.0f, 0.0f, 0.0f, 1.0f),
      variationRow(variationRow) {}

void Particle::setDimension(const orvek::core::Vector& dimension) {
    dimensionAndScale.setX(dimension.getX());
    dimensionAndScale.setY(dimension.getY());
}

void Particle::setScale(const orvek::core::Vector& scale) {
    dimensionAndScale.setZ(scale.getX());
    dimensionAndScale.setW(scale.getY());
}

void Particle::getVariation(unsigned int& column, unsigned int& row) const {
    column = variationColumn;
    row = variationRow;
}

void Particle::setVariation(unsigned int column, unsigned int row) {
    variationColumn = column;
    variationRow = row;
}

float Particle::getLifeFraction() const {
    // Avoids a division by zero.
    if (lifeTime == 0) {
        return 1.0f;
    }
    // The casts keep the fraction: age 250 of 1000 gives 0.25, where integer division would give
    // 0. An age past the life time gives more than 1.
    return static_cast<float>(age) / static_cast<float>(lifeTime);
}

} // namespace orvek::scene
