#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace orvek::core {

class Color;

// A two-way table between colour names and colours, with exact matches only:
// names case-sensitive, colours equal in all four components.
class ColorTable {
public:
    ColorTable();
    ~ColorTable();
    ColorTable(const ColorTable&) = delete;
    ColorTable& operator=(const ColorTable&) = delete;

    // Adds the pair unless the name or the colour is held already.
    void insert(const std::string& name, const Color& color);

    std::size_t size() const;
    // The colour of the name, or null.
    const Color* find(const std::string& name) const;
    // The name of the colour, or null.
    const std::string* findName(const Color& color) const;

private:
    struct Maps;
    std::unique_ptr<Maps> maps;
};

} // namespace orvek::core
