#pragma once

#include "engine/Core/ColorTable.h"
#include "engine/Core/Vector.h"

#include <cstddef>
#include <string>

namespace orvek::core {

// Red, green, blue and alpha in the vector's x, y, z and w, nominally from 0 to
// 1 and never clamped. The text form is the name of an equal named colour, else
// "rgba(" with the four components and ")".
class Color : public Vector {
public:
    // Two-way table between the colour names and the named colours, exact matches only.
    using ColorMap = ColorTable;

    constexpr Color(float red = 0.0f, float green = 0.0f, float blue = 0.0f, float alpha = 1.0f)
        : Vector(red, green, blue, alpha) {}
    // A colour name, or "rgba(" with up to four numbers and ")"; throws an
    // orvek::core::Exception for an unknown name or a missing ")".
    Color(const std::string& text);

    constexpr Color(const Color& other) = default;
    Color& operator=(const Color& other) = default;
    // Reads the bare numbers red, green, blue and alpha (no "rgba(" and ")") with
    // the vector text reader.
    Color& operator=(const std::string& text);

    // Throws an orvek::core::Exception when the name is not in the table.
    static const Color& get(const std::string& name);

    std::string toString() const;

    float getRed() const { return getX(); }
    float getGreen() const { return getY(); }
    float getBlue() const { return getZ(); }
    float getAlpha() const { return getW(); }
    void setRed(float value) { setX(value); }
    void setGreen(float value) { setY(value); }
    void setBlue(float value) { setZ(value); }
    void setAlpha(float value) { setW(value); }
    void setRGB(float red, float green, float blue) {
        setX(red);
        setY(green);
        setZ(blue);
    }

    // Hue (a fraction of a turn), saturation and value in x, y and z to RGB; alpha becomes 1.
    void hsvToRGB();
    // RGB to hue (0 <= h < 1), saturation and value; alpha becomes 1.
    void rgbToHSV();

    static const Color BLACK;
    static const Color BLUE;
    static const Color BROWN;
    static const Color DARKGRAY;
    static const Color GOLD;
    static const Color GRAY;
    static const Color GREEN;
    static const Color LIGHTBLUE;
    static const Color LIGHTGRAY;
    // The marker for no colour; it has no name.
    static const Color NONE;
    static const Color ORANGE;
    static const Color PURPLE;
    static const Color RED;
    static const Color TURQUOISE;
    static const Color WHITE;
    static const Color YELLOW;

    static const ColorMap& COLORS;

private:
    // The table, built on first use so that it is ready during static initialisation too.
    static const ColorMap& table();
};

// The same range hash as hash_value(const Vector&).
std::size_t hash_value(const Color& color);

} // namespace orvek::core
