/*
 * Defines the named colours, their lookup table and the conversions between colours, text and HSV.
 * Reading a name and writing a colour both go through the same table, so a name that toString
 * returns can be read back by the constructor. The HSV conversions work in place, reusing the
 * three colour components for hue, saturation and value; nothing records which form a colour is
 * in, so the caller must keep track.
 */
#include "engine/Core/Color.h"

#include "engine/Core/Exception.h"

#include <algorithm>
#include <cmath>

namespace orvek::core {

// Constant-initialised, so usable from any static initialiser.
constinit const Color Color::BLACK(0.0f, 0.0f, 0.0f, 1.0f);
constinit const Color Color::BLUE(0.25f, 0.5f, 1.0f, 1.0f);
constinit const Color Color::BROWN(0.75f, 0.5f, 0.0f, 1.0f);
constinit const Color Color::DARKGRAY(0.33f, 0.33f, 0.33f, 1.0f);
constinit const Color Color::GOLD(0.75f, 0.75f, 0.33f, 1.0f);
constinit const Color Color::GRAY(0.5f, 0.5f, 0.5f, 1.0f);
constinit const Color Color::GREEN(0.0f, 0.75f, 0.0f, 1.0f);
constinit const Color Color::LIGHTBLUE(0.5f, 0.75f, 1.0f, 1.0f);
constinit const Color Color::LIGHTGRAY(0.75f, 0.75f, 0.75f, 1.0f);
constinit const Color Color::NONE(-1.0f, -1.0f, -1.0f, 1.0f);
constinit const Color Color::ORANGE(1.0f, 0.5f, 0.0f, 1.0f);
constinit const Color Color::PURPLE(0.75f, 0.0f, 0.75f, 1.0f);
constinit const Color Color::RED(0.75f, 0.0f, 0.0f, 1.0f);
constinit const Color Color::TURQUOISE(0.0f, 0.75f, 0.75f, 1.0f);
constinit const Color Color::WHITE(1.0f, 1.0f, 1.0f, 1.0f);
constinit const Color Color::YELLOW(0.75f, 0.75f, 0.0f, 1.0f);

const Color::ColorMap& Color::table() {
    static const ColorMap& colors = *[] {
        auto* table = new ColorMap();
        ColorMap& map = *table;
        // A new constant is unknown to get and toString until it is entered here as well. NONE is
        // left out, so toString writes it as numbers.
        map.insert("Black", BLACK);
        map.insert("Blue", BLUE);
        map.insert("Brown", BROWN);
        map.insert("DarkGray", DARKGRAY);
        map.insert("Gold", GOLD);
        map.insert("Gray", GRAY);
        map.insert("Green", GREEN);
        map.insert("LightBlue", LIGHTBLUE);
        map.insert("LightGray", LIGHTGRAY);
        map.insert("Orange", ORANGE);
        map.insert("Purple", PURPLE);
        map.insert("Red", RED);
        map.insert("Turquoise", TURQUOISE);
        map.insert("White", WHITE);
        map.insert("Yellow", YELLOW);
        // Never destroyed: colours are looked up until the very end of the program.
        return table;
    }();
    return colors;
}

// This reference is itself set during static initialisation, so code that runs then should look
// colours up through get, which calls table directly.
const Color::ColorMap& Color::COLORS = Color::table();

Color::Color(const std::string& text) : Vector() {
    static const std::string prefix = "rgba(";
    if (text.compare(0, prefix.size(), prefix) != 0) {
        *this = get(text);
        return;
    }
    // The first closing bracket ends the numbers, and text after it is ignored. The part between
    // goes to the assignment from text, which reads numbers and does not look up names.
    const std::string::size_type end = text.find(')', prefix.size());
    if (end == std::string::npos) {
        ORVEK_THROW("Invalid color: \"" + text + "\".");
    }
    *this = text.substr(prefix.size(), end - prefix.size());
}

Color& Color::operator=(const std::string& text) {
    Vector::operator=(text);
    return *this;
}

const Color& Color::get(const std::string& name) {
    const Color* found = table().find(name);
    if (found == nullptr) {
        ORVEK_THROW("Color \"" + name + "\" does not have a parser representation.");
    }
    return *found;
}

std::string Color::toString() const {
    if (const std::string* name = table().findName(*this)) {
        return *name;
    }
    return "rgba(" + Vector::toString() + ")";
}

void Color::hsvToRGB() {
    const float hue = getX();
    const float saturation = getY();
    const float value = getZ();
    const float scaled = 6.0f * hue;
    const float floored = std::floor(scaled);
    const float f = scaled - floored;
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - f * saturation);
    const float t = value * (1.0f - (1.0f - f) * saturation);
    // A hue outside 0..1 wraps around; a hue of exactly 1 is hue 0.
    float sector = std::isfinite(floored) ? std::fmod(floored, 6.0f) : 0.0f;
    // fmod keeps the sign of its first argument: hue -0.25 gives -2 here and becomes sector 4, the
    // same as hue 0.75.
    if (sector < 0.0f) {
        sector += 6.0f;
    }
    // The sector is finite and from 0 to 5 by now, which the cast needs: converting NaN or
    // infinity to int is undefined.
    switch (static_cast<int>(sector)) {
    case 0:
        *this = Color(value, t, p, 1.0f);
        break;
    case 1:
        *this = Color(q, value, p, 1.0f);
        break;
    case 2:
        *this = Color(p, value, t, 1.0f);
        break;
    case 3:
        *this = Color(p, q, value, 1.0f);
        break;
    case 4:
        *this = Color(t, p, value, 1.0f);
        break;
    default:
        *this = Color(value, p, q, 1.0f);
        break;
    }
}

// The largest component picks the sector pair, and the difference of the other two gives the place
// in it. For (0.6, 0.8, 0.4) delta is 0.4, saturation 0.5 and hue (0.4 - 0.6) / 0.4 + 2 = 1.5,
// which scales to 0.25.
void Color::rgbToHSV() {
    const float red = getX();
    const float green = getY();
    const float blue = getZ();
    const float maximum = std::max(red, std::max(green, blue));
    const float minimum = std::min(red, std::min(green, blue));
    const float delta = maximum - minimum;
    // Black has maximum 0 and takes the second branch, which avoids dividing by zero and gives
    // saturation 0.
    const float saturation = maximum > 0.0f ? delta / maximum : maximum;
    float hue = 0.0f;
    // Greys have no hue; they keep 0, and the divisions by a zero delta are skipped.
    if (minimum != maximum) {
        if (maximum == red) {
            // Adding 6 keeps the hue from going negative: (1, 0, 0.5) gives -0.5 + 6 = 5.5, about
            // 0.917 after scaling.
            hue = (green - blue) / delta + (blue > green ? 6.0f : 0.0f);
        } else if (maximum == green) {
            hue = (blue - red) / delta + 2.0f;
        } else {
            hue = (red - green) / delta + 4.0f;
        }
        hue *= 1.0f / 6.0f;
    }
    *this = Color(hue, saturation, maximum, 1.0f);
}

std::size_t hash_value(const Color& color) {
    // The cast selects the Vector overload; without it this function would call itself.
    return hash_value(static_cast<const Vector&>(color));
}

} // namespace orvek::core
