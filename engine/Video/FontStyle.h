#pragma once

#include <optional>
#include <string>

#include "engine/Core/Matrix.h"
#include "engine/Core/Vector.h"

namespace orvek::video {

// How glyphs are rasterised: size, glow, hinting, slant, stroke, transformation
// and weight. A field equal to its marker is unset; addStyle fills the unset
// fields from another style, so the first style of a stack that sets a field
// wins. The order is the key order of a font's glyph caches.
class FontStyle {
public:
    static constexpr float GLOWINTENSITY_UNSPECIFIED = 0.0f;
    static constexpr unsigned int GLOWSIZE_UNSPECIFIED = 0;
    static const std::optional<bool> OBLIQUE_UNSPECIFIED;
    static constexpr unsigned int SIZE_UNSPECIFIED = 0;
    static constexpr float STROKESIZE_UNSPECIFIED = 0.0f;
    static const orvek::core::Matrix TRANSFORMATIONMATRIX_UNSPECIFIED;
    static const orvek::core::Vector WEIGHT_UNSPECIFIED;

    // The largest size and the largest weight (either way, each axis) a style
    // takes: a glyph atlas grows with the square of the size, so a size from
    // a text or a style file beyond these builds an atlas of gigabytes.
    // setSize and setWeight hold their values within them.
    static constexpr unsigned int MAX_SIZE = 72;
    static constexpr float MAX_WEIGHT = 4.0f;

    // Hinting codes; 0 is unset and builds as the face's own.
    static constexpr unsigned int HINTING_NATIVE = 1;
    static constexpr unsigned int HINTING_ENGINE = 2;
    static constexpr unsigned int HINTING_NONE = 3;

    FontStyle();
    FontStyle(const FontStyle& other) = default;
    FontStyle& operator=(const FontStyle& other) = default;
    virtual ~FontStyle();

    virtual void addStyle(const FontStyle& other);

    float getGlowIntensity() const { return glowIntensity; }
    unsigned int getGlowSize() const { return glowSize; }
    unsigned int getHinting() const { return hinting; }
    std::optional<bool> getOblique() const { return oblique; }
    unsigned int getSize() const { return size; }
    float getStrokeSize() const { return strokeSize; }
    const orvek::core::Matrix& getTransformationMatrix() const { return transformationMatrix; }
    const orvek::core::Vector& getWeight() const { return weight; }

    void setGlowIntensity(float value) { glowIntensity = value; }
    void setGlowSize(unsigned int value) { glowSize = value; }
    void setHinting(unsigned int value) { hinting = value; }
    void setOblique(std::optional<bool> value) { oblique = value; }
    void setSize(unsigned int value) { size = value < MAX_SIZE ? value : MAX_SIZE; }
    void setStrokeSize(float value) { strokeSize = value; }
    void setTransformationMatrix(const orvek::core::Matrix& value) { transformationMatrix = value; }
    void setWeight(const orvek::core::Vector& value);

    bool operator==(const FontStyle& other) const;
    bool operator!=(const FontStyle& other) const { return !(*this == other); }
    bool operator<(const FontStyle& other) const;

    // Size, glow size, glow intensity, hinting, stroke size, oblique (1 only
    // when set and true), weight and matrix, joined by ", ".
    std::string toString() const;

private:
    float glowIntensity;
    unsigned int glowSize;
    unsigned int hinting;
    std::optional<bool> oblique;
    unsigned int size;
    float strokeSize;
    orvek::core::Matrix transformationMatrix;
    orvek::core::Vector weight;
};

} // namespace orvek::video
