/*
 * Two hash maps hold the same pairs, one keyed by name and one by colour, so a lookup either way
 * is a single hash probe. Entries are not removed or overwritten, so a pointer from a lookup stays
 * valid while the table lives.
 */
#include "engine/Core/ColorTable.h"

#include <unordered_map>

#include "engine/Core/Color.h"

namespace orvek::core {

struct ColorTable::Maps {
    struct ColorHash {
        std::size_t operator()(const Color& color) const { return hash_value(color); }
    };

    std::unordered_map<std::string, Color> colors;
    std::unordered_map<Color, std::string, ColorHash> names;
};

ColorTable::ColorTable() : maps(std::make_unique<Maps>()) {}

ColorTable::~ColorTable() = default;

void ColorTable::insert(const std::string& name, const Color& color) {
    // Either match refuses the pair, keeping names and colours one to one: after ("a", X), both
    // ("a", Y) and ("b", X) are dropped.
    if (maps->colors.count(name) != 0 || maps->names.count(color) != 0) {
        return;
    }
    maps->colors.emplace(name, color);
    maps->names.emplace(color, name);
}

std::size_t ColorTable::size() const { return maps->colors.size(); }

const Color* ColorTable::find(const std::string& name) const {
    const auto found = maps->colors.find(name);
    return found == maps->colors.end() ? nullptr : &found->second;
}

const std::string* ColorTable::findName(const Color& color) const {
    const auto found = maps->names.find(color);
    return found == maps->names.end() ? nullptr : &found->second;
}

} // namespace orvek::core
