#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/Video/UTF32String.h"

namespace orvek::video {

// How an inline icon looks: its tint and the largest width and height its
// texture is fitted into. Unset fields are filled by addIconStyle, the first
// style of a stack that sets a field wins.
class IconStyle {
public:
    static const orvek::core::Color COLOR_UNSPECIFIED;
    static constexpr unsigned int SIZE_UNSPECIFIED = 0;

    IconStyle();
    // From the attributes of the first tag of a markup text such as
    // "<style color='White'/>"; malformed markup and bad values throw.
    explicit IconStyle(const std::string& markup);
    explicit IconStyle(const char* markup);

    void set(const std::string& markup);
    void set(const std::vector<std::pair<UTF32String, UTF32String>>& attributes);
    // "color" ("Default" unsets it), "height" and "width"; other names are ignored.
    void setAttribute(const std::pair<UTF32String, UTF32String>& attribute);

    void addColor(const orvek::core::Color& color);
    void addIconStyle(const IconStyle& other);

    void setColor(const orvek::core::Color& value) { color = value; }
    void setHeight(unsigned int value) { height = value; }
    void setWidth(unsigned int value) { width = value; }
    const orvek::core::Color& getColor() const { return color; }
    unsigned int getHeight() const { return height; }
    unsigned int getWidth() const { return width; }

    bool operator==(const IconStyle& other) const;
    bool operator!=(const IconStyle& other) const { return !(*this == other); }

    std::string toString() const;

private:
    orvek::core::Color color;
    unsigned int height;
    unsigned int width;
};

} // namespace orvek::video
