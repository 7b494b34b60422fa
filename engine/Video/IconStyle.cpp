/*
 * Holds an icon's tint and size, read from markup attributes and completed by merging. Markup is
 * cut into name and value pairs, and each pair passes through setAttribute. Marker values stand
 * for a field that is still open, and addIconStyle fills only such fields from another style.
 */
#include "engine/Video/IconStyle.h"

#include "engine/Core/LexicalCast.h"
#include "engine/Video/AttributeValue.h"
#include "engine/Video/Parser.h"

namespace orvek::video {

// With -1 in three channels the marker lies outside the usual 0 to 1 range, so no ordinary colour
// equals it.
const orvek::core::Color IconStyle::COLOR_UNSPECIFIED = orvek::core::Color(-1.0f, -1.0f, -1.0f, 1.0f);

IconStyle::IconStyle() : color(COLOR_UNSPECIFIED), height(SIZE_UNSPECIFIED), width(SIZE_UNSPECIFIED) {}

IconStyle::IconStyle(const std::string& markup) : IconStyle() { set(markup); }

IconStyle::IconStyle(const char* markup) : IconStyle() { set(std::string(markup)); }

void IconStyle::set(const std::string& markup) {
    const UTF32String text(markup);
    UTF32String name("");
    UTF32String content("");
    Parser::Attributes attributes;
    std::size_t tagStart = 0;
    std::size_t elementEnd = 0;
    Parser::parseXMLTag(text, 0, name, attributes, content, tagStart, elementEnd);
    set(attributes);
}

void IconStyle::set(const std::vector<std::pair<UTF32String, UTF32String>>& attributes) {
    // Pairs apply in order: a repeated name keeps its last value, and a field that no pair names
    // keeps the value it had.
    for (const auto& attribute : attributes) {
        setAttribute(attribute);
    }
}

void IconStyle::setAttribute(const std::pair<UTF32String, UTF32String>& attribute) {
    if (attribute.first == "color") {
        if (attribute.second == "Default") {
            color = COLOR_UNSPECIFIED;
        } else {
            color = orvek::core::Color(attribute.second.toString());
        }
    } else if (attribute.first == "height") {
        // A height of "0" equals SIZE_UNSPECIFIED and so stays open for addIconStyle.
        height = AttributeValue::requireUnsigned(attribute.second.toString());
    } else if (attribute.first == "width") {
        width = AttributeValue::requireUnsigned(attribute.second.toString());
    }
}

void IconStyle::addColor(const orvek::core::Color& value) {
    if (color == COLOR_UNSPECIFIED && !(value == COLOR_UNSPECIFIED)) {
        color = value;
    }
}

void IconStyle::addIconStyle(const IconStyle& other) {
    addColor(other.color);
    // Height and width merge separately: 0 by 32 here and 16 by 16 there give height 16 and width
    // 32.
    if (height == SIZE_UNSPECIFIED && other.height != SIZE_UNSPECIFIED) {
        height = other.height;
    }
    if (width == SIZE_UNSPECIFIED && other.width != SIZE_UNSPECIFIED) {
        width = other.width;
    }
}

bool IconStyle::operator==(const IconStyle& other) const {
    return color == other.color && height == other.height && width == other.width;
}

std::string IconStyle::toString() const {
    return color.toString() + ", " + orvek::core::toString(height) + ", " + orvek::core::toString(width);
}

} // namespace orvek::video
