/*
 * Merges, compares and orders the settings that glyphs are rasterised with. Styles are stacked by
 * calling addStyle from the most specific to the most general, and the result serves as a map key.
 * Equality and order therefore have to look at the same fields: one left out of the order would
 * let two different styles share a cache.
 */
#include "engine/Video/FontStyle.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/LexicalCast.h"

namespace orvek::video {

const std::optional<bool> FontStyle::OBLIQUE_UNSPECIFIED = std::nullopt;
const orvek::core::Matrix FontStyle::TRANSFORMATIONMATRIX_UNSPECIFIED = orvek::core::Matrix();
const orvek::core::Vector FontStyle::WEIGHT_UNSPECIFIED = orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f);

// The class-type markers are repeated as plain values, because a style constructed during another
// file's static initialisation may run before those constants exist.
FontStyle::FontStyle()
    : glowIntensity(GLOWINTENSITY_UNSPECIFIED),
      glowSize(GLOWSIZE_UNSPECIFIED),
      hinting(0),
      oblique(std::nullopt),
      size(SIZE_UNSPECIFIED),
      strokeSize(STROKESIZE_UNSPECIFIED),
      transformationMatrix(),
      weight(0.0f, 0.0f, 0.0f, 1.0f) {}

FontStyle::~FontStyle() = default;

void FontStyle::setWeight(const orvek::core::Vector& value) {
    // Infinity and NaN become 0, and 10 becomes 4. A NaN would compare false both ways and break
    // the order that the map relies on. Only x and y are bounded; the other components pass
    // through as given.
    auto bound = [](float component) {
        return std::isfinite(component) ? std::clamp(component, -MAX_WEIGHT, MAX_WEIGHT) : 0.0f;
    };
    weight = value;
    weight.setX(bound(value.getX()));
    weight.setY(bound(value.getY()));
}

// A size of 0 takes 12 from the first style added, and a later 20 is then ignored. Since the
// markers are ordinary values, a stroke size set to 0 counts as unset and takes the other style's.
void FontStyle::addStyle(const FontStyle& other) {
    if (size == SIZE_UNSPECIFIED && other.size != SIZE_UNSPECIFIED) {
        size = other.size;
    }
    if (glowSize == GLOWSIZE_UNSPECIFIED && other.glowSize != GLOWSIZE_UNSPECIFIED) {
        glowSize = other.glowSize;
    }
    if (glowIntensity == GLOWINTENSITY_UNSPECIFIED && other.glowIntensity != GLOWINTENSITY_UNSPECIFIED) {
        glowIntensity = other.glowIntensity;
    }
    if (hinting == 0 && other.hinting != 0) {
        hinting = other.hinting;
    }
    // False is a set value here, so a style that asks for upright glyphs keeps them when a slanted
    // style is added.
    if (oblique == OBLIQUE_UNSPECIFIED && other.oblique != OBLIQUE_UNSPECIFIED) {
        oblique = other.oblique;
    }
    if (strokeSize == STROKESIZE_UNSPECIFIED && other.strokeSize != STROKESIZE_UNSPECIFIED) {
        strokeSize = other.strokeSize;
    }
    // The weight is taken whole or not at all: a style with x 1 and y 0 keeps its y of 0 even when
    // the other has a y of 2.
    if (weight == WEIGHT_UNSPECIFIED && !(other.weight == WEIGHT_UNSPECIFIED)) {
        weight = other.weight;
    }
    if (transformationMatrix == TRANSFORMATIONMATRIX_UNSPECIFIED &&
        other.transformationMatrix != TRANSFORMATIONMATRIX_UNSPECIFIED) {
        transformationMatrix = other.transformationMatrix;
    }
}

bool FontStyle::operator==(const FontStyle& other) const {
    return size == other.size && glowSize == other.glowSize && glowIntensity == other.glowIntensity &&
           hinting == other.hinting && oblique == other.oblique && strokeSize == other.strokeSize &&
           weight == other.weight && transformationMatrix == other.transformationMatrix;
}

// The first field that differs decides, so size 12 with glow 5 sorts before size 14 with glow 0.
// Equal styles reach the final false in both directions, which is how the map recognises the same
// key.
bool FontStyle::operator<(const FontStyle& other) const {
    if (size != other.size) {
        return size < other.size;
    }
    if (glowSize != other.glowSize) {
        return glowSize < other.glowSize;
    }
    if (glowIntensity != other.glowIntensity) {
        return glowIntensity < other.glowIntensity;
    }
    if (hinting != other.hinting) {
        return hinting < other.hinting;
    }
    if (strokeSize != other.strokeSize) {
        return strokeSize < other.strokeSize;
    }
    if (oblique != other.oblique) {
        // No value, then false, then true.
        return oblique < other.oblique;
    }
    if (!(weight == other.weight)) {
        return weight < other.weight;
    }
    for (int i = 0; i < 16; ++i) {
        if (transformationMatrix[i] != other.transformationMatrix[i]) {
            return transformationMatrix[i] < other.transformationMatrix[i];
        }
    }
    return false;
}

std::string FontStyle::toString() const {
    using orvek::core::toString;
    return toString(size) + ", " + toString(glowSize) + ", " + toString(glowIntensity) + ", " + toString(hinting) +
           ", " + toString(strokeSize) + ", " + toString((oblique.has_value() && *oblique) ? 1u : 0u) + ", " +
           weight.toString() + ", " + transformationMatrix.toString();
}

} // namespace orvek::video
