#pragma once

#include "engine/Core/Vector.h"

namespace orvek::scene {

// One short-lived particle of a particle system, a plain value copied freely.
// Its age and life time are in milliseconds, its direction is the velocity in
// units per second; the variation picks one cell of a texture atlas, and left
// and up give the orientation of particles that are not billboards.
class Particle {
public:
    // The dimension's x and y become width and height, at scale (1, 1).
    Particle(unsigned int lifeTime, const orvek::core::Vector& dimension, unsigned int variationColumn,
             unsigned int variationRow);

    unsigned int getAge() const { return age; }
    void setAge(unsigned int value) { age = value; }
    const orvek::core::Vector& getColor() const { return color; }
    void setColor(const orvek::core::Vector& value) { color = value; }
    // (width, height, scale x, scale y).
    const orvek::core::Vector& getDimensionAndScale() const { return dimensionAndScale; }
    // Width and height from x and y; the scale stays.
    void setDimension(const orvek::core::Vector& dimension);
    // Scale x and y from the vector's x and y; the dimension stays.
    void setScale(const orvek::core::Vector& scale);
    const orvek::core::Vector& getDirection() const { return direction; }
    void setDirection(const orvek::core::Vector& value) { direction = value; }
    const orvek::core::Vector& getLeft() const { return left; }
    void setLeft(const orvek::core::Vector& value) { left = value; }
    unsigned int getLifeTime() const { return lifeTime; }
    const orvek::core::Vector& getPosition() const { return position; }
    void setPosition(const orvek::core::Vector& value) { position = value; }
    const orvek::core::Vector& getUp() const { return up; }
    void setUp(const orvek::core::Vector& value) { up = value; }
    void getVariation(unsigned int& column, unsigned int& row) const;
    void setVariation(unsigned int column, unsigned int row);
    unsigned int getVariationColumn() const { return variationColumn; }
    unsigned int getVariationRow() const { return variationRow; }
    // How far through its life the particle is: age / life time, 1 for a
    // particle without life time.
    float getLifeFraction() const;

private:
    unsigned int age;
    orvek::core::Vector color;
    orvek::core::Vector dimensionAndScale;
    orvek::core::Vector direction;
    unsigned int variationColumn;
    orvek::core::Vector left;
    unsigned int lifeTime;
    orvek::core::Vector position;
    orvek::core::Vector up;
    unsigned int variationRow;
};

} // namespace orvek::scene
