/*
 * Holds the settings of a text style, in which attributes may be left unset. Values come from the
 * attributes of a style element in a file or in memory, or from a markup tag, and addStringStyle
 * then fills the gaps of one style from another. Layering therefore goes from the particular style
 * to the general one, with the default style last, as build does. Until the gaps are filled, a
 * field may hold its unspecified value, which is a marker and not a setting.
 */
#include "engine/Video/StringStyle.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/XMLReader.h"
#include "engine/Video/AttributeValue.h"
#include "engine/Video/Font.h"
#include "engine/Video/FontManager.h"
#include "engine/Video/Parser.h"
#include "engine/Video/String.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/Video.h"

namespace orvek::video {

// A marker outside the 0 to 1 range of colour components, so that no ordinary colour equals it.
const orvek::core::Color StringStyle::COLOR_UNSPECIFIED = orvek::core::Color(-1.0f, -1.0f, -1.0f, 1.0f);
const std::string StringStyle::FONT_UNSPECIFIED;
// Three states: true, false and nothing. An explicit false keeps a default of true from applying.
const std::optional<bool> StringStyle::UPPERCASE_UNSPECIFIED = std::nullopt;

namespace {

// The attribute read as its type; nothing when it is absent or does not read
// in full (a negative number in an unsigned attribute included).
template <typename Reader>
auto readAttribute(const boost::property_tree::ptree& attributes, const char* name, Reader read)
    -> decltype(read(std::string_view())) {
    // The null separator makes the whole name one key; with the usual dot, a name holding a dot
    // would be taken as a path.
    const auto value = attributes.get_child_optional(boost::property_tree::ptree::path_type(name, '\0'));
    if (!value) {
        return std::nullopt;
    }
    return read(value->data());
}

// A size or weight beyond what a style takes is held to the bound, with a
// warning naming what asked for it.
unsigned int boundedSize(unsigned int size) {
    if (size > FontStyle::MAX_SIZE) {
        ORVEK_WARNING("The font size " + orvek::core::toString(size) + " is held to " +
                      orvek::core::toString(FontStyle::MAX_SIZE) + ".");
    }
    return size;
}

orvek::core::Vector boundedWeight(const orvek::core::Vector& weight) {
    // A scratch style shows what setWeight makes of the value; a difference means it was held. The
    // caller gets the value as given and passes it to setWeight, which applies the bound again.
    FontStyle bounded;
    bounded.setWeight(weight);
    if (!(bounded.getWeight() == weight)) {
        ORVEK_WARNING("The font weight " + weight.toString() + " is held to " + bounded.getWeight().toString() + ".");
    }
    return weight;
}

} // namespace

StringStyle::StringStyle()
    : orvek::core::Resource("", ""),
      color(COLOR_UNSPECIFIED),
      glowColor(COLOR_UNSPECIFIED),
      minLineHeight(MINLINEHEIGHT_UNSPECIFIED),
      minLineHeightMultiplier(MINLINEHEIGHTMULTIPLIER_UNSPECIFIED),
      strokeColor(COLOR_UNSPECIFIED),
      upperCase(std::nullopt) {}

StringStyle::StringStyle(StringStyleManager& manager, const std::string& markup) : StringStyle() {
    set(manager, markup);
}

StringStyle::StringStyle(StringStyleManager& manager, const char* markup) : StringStyle() {
    set(manager, std::string(markup));
}

StringStyle::StringStyle(const std::string& name, const std::string& path)
    : orvek::core::Resource(name, path),
      color(COLOR_UNSPECIFIED),
      glowColor(COLOR_UNSPECIFIED),
      minLineHeight(MINLINEHEIGHT_UNSPECIFIED),
      minLineHeightMultiplier(MINLINEHEIGHTMULTIPLIER_UNSPECIFIED),
      strokeColor(COLOR_UNSPECIFIED),
      upperCase(std::nullopt) {
    // Runs after the fields are marked unset, so what the file leaves out can still be filled by
    // addStringStyle.
    load();
}

StringStyle::StringStyle(const std::string& name, unsigned char* data, unsigned int size)
    : orvek::core::Resource(name, data, size),
      color(COLOR_UNSPECIFIED),
      glowColor(COLOR_UNSPECIFIED),
      minLineHeight(MINLINEHEIGHT_UNSPECIFIED),
      minLineHeightMultiplier(MINLINEHEIGHTMULTIPLIER_UNSPECIFIED),
      strokeColor(COLOR_UNSPECIFIED),
      upperCase(std::nullopt) {
    load();
}

StringStyle::~StringStyle() = default;

void StringStyle::build() {}

void StringStyle::build(Video& video) {
    // Works on a copy, so the default style's values do not become this style's own. The font
    // comes straight from the manager, without the fallback of String::getFont.
    StringStyle style(*this);
    if (String::getDefaultStyle() != nullptr) {
        style.addStringStyle(*String::getDefaultStyle());
    }
    video.getFontManager()->get(style.getFont()).build(style);
}

// An attribute that is absent, or a number or flag that does not read in full, leaves its field as
// it was: a size of -5 is passed over and the style keeps the size it had.
void StringStyle::load() {
    try {
        boost::property_tree::ptree tree;
        if (getMedium() == MEDIUM_DISK) {
            orvek::core::XMLReader::readFile(getPath(), tree);
        } else if (getMedium() == MEDIUM_MEMORY) {
            orvek::core::XMLReader::readText(
                std::string(reinterpret_cast<const char*>(getMemoryAddress()), getMemorySize()), tree);
        } else {
            // With any other medium there is nothing to read, and the style stays as it is.
            return;
        }
        const boost::property_tree::ptree& root = tree.get_child("style");
        // get_child returns a reference to this fallback when the element has no attributes, so it
        // has to live as long as attributes is used.
        const boost::property_tree::ptree empty;
        const boost::property_tree::ptree& attributes = root.get_child("<xmlattr>", empty);
        if (auto value = readAttribute(attributes, "size", AttributeValue::readUnsigned)) {
            setSize(boundedSize(*value));
        }
        if (auto value = attributes.get_optional<std::string>("font")) {
            font = *value;
        }
        if (auto value = attributes.get_optional<std::string>("color")) {
            color = orvek::core::Color(*value);
        }
        if (auto value = readAttribute(attributes, "glowSize", AttributeValue::readUnsigned)) {
            setGlowSize(*value);
        }
        if (auto value = attributes.get_optional<std::string>("glowColor")) {
            glowColor = orvek::core::Color(*value);
        }
        if (auto value = readAttribute(attributes, "glowIntensity", AttributeValue::readFloat)) {
            setGlowIntensity(*value);
        }
        if (auto value = attributes.get_optional<std::string>("hinting")) {
            if (*value == "Native") {
                setHinting(HINTING_NATIVE);
            } else if (*value == "Engine") {
                setHinting(HINTING_ENGINE);
            } else if (*value == "None") {
                setHinting(HINTING_NONE);
            } else {
                // Unlike a bad number, an unknown hinting word is an error. The comparison is
                // case-sensitive, so native fails where Native passes.
                ORVEK_THROW("Invalid hinting type \"" + *value + "\".");
            }
        }
        if (auto value = readAttribute(attributes, "strokeSize", AttributeValue::readFloat)) {
            setStrokeSize(*value);
        }
        if (auto value = attributes.get_optional<std::string>("strokeColor")) {
            strokeColor = orvek::core::Color(*value);
        }
        if (auto value = readAttribute(attributes, "upperCase", AttributeValue::readBool)) {
            upperCase = *value;
        }
        if (auto value = readAttribute(attributes, "oblique", AttributeValue::readBool)) {
            setOblique(*value);
        }
        if (auto value = attributes.get_optional<std::string>("weight")) {
            setWeight(boundedWeight(orvek::core::Vector(*value)));
        }
        if (auto value = readAttribute(attributes, "minLineHeight", AttributeValue::readUnsigned)) {
            minLineHeight = *value;
        }
        if (auto value = readAttribute(attributes, "minLineHeightMultiplier", AttributeValue::readFloat)) {
            minLineHeightMultiplier = *value;
        }
    } catch (const std::exception& error) {
        // Parser errors and the hinting error above leave as the same kind of exception. Thrown
        // during construction, it means that no style object exists.
        ORVEK_THROW(error.what());
    }
}

// Applies one attribute of a markup tag; a name without a branch is ignored. The attribute called
// name is special: it replaces the whole style with the one the manager gives for it.
void StringStyle::setAttribute(StringStyleManager& manager, const std::pair<UTF32String, UTF32String>& attribute) {
    const UTF32String& name = attribute.first;
    if (name == "color") {
        // Default clears the colour again, so that a style added later can supply it.
        color = attribute.second == "Default" ? COLOR_UNSPECIFIED : orvek::core::Color(attribute.second.toString());
    } else if (name == "font") {
        font = attribute.second.toString();
    } else if (name == "glowColor") {
        glowColor = orvek::core::Color(attribute.second.toString());
    } else if (name == "minLineHeight") {
        minLineHeight = AttributeValue::requireUnsigned(attribute.second.toString());
    } else if (name == "minLineHeightMultiplier") {
        minLineHeightMultiplier = AttributeValue::requireFloat(attribute.second.toString());
    } else if (name == "name") {
        *this = manager.get(attribute.second.toString());
    } else if (name == "oblique") {
        setOblique(AttributeValue::requireBool(attribute.second.toString()));
    } else if (name == "size") {
        setSize(boundedSize(AttributeValue::requireUnsigned(attribute.second.toString())));
    } else if (name == "upperCase") {
        upperCase = AttributeValue::requireBool(attribute.second.toString());
    } else if (name == "weight") {
        setWeight(boundedWeight(orvek::core::Vector(attribute.second.toString())));
    }
}

void StringStyle::set(StringStyleManager& manager,
                      const std::vector<std::pair<UTF32String, UTF32String>>& attributes) {
    // Order counts, because name overwrites everything before it. With size 20 followed by name
    // Title the size is Title's, while name Title followed by size 20 gives Title at size 20.
    for (const auto& attribute : attributes) {
        setAttribute(manager, attribute);
    }
}

void StringStyle::set(StringStyleManager& manager, const std::string& markup) {
    const UTF32String text(markup);
    UTF32String name("");
    UTF32String content("");
    Parser::Attributes attributes;
    std::size_t tagStart = 0;
    std::size_t elementEnd = 0;
    // Only the attributes are used; the tag name, content and positions are outputs the parser
    // asks for.
    Parser::parseXMLTag(text, 0, name, attributes, content, tagStart, elementEnd);
    set(manager, attributes);
}

void StringStyle::addColor(const orvek::core::Color& value) {
    if (color == COLOR_UNSPECIFIED && !(value == COLOR_UNSPECIFIED)) {
        color = value;
    }
}

// Fills gaps only: a red style without a font, given a blue one with a font, stays red and takes
// that font. The other way round the result would be blue, so the two sides cannot be swapped.
void StringStyle::addStringStyle(const StringStyle& other) {
    addStyle(other);
    addColor(other.color);
    if (font.empty() && !other.font.empty()) {
        font = other.font;
    }
    if (glowColor == COLOR_UNSPECIFIED && !(other.glowColor == COLOR_UNSPECIFIED)) {
        glowColor = other.glowColor;
    }
    if (minLineHeight == MINLINEHEIGHT_UNSPECIFIED && other.minLineHeight != MINLINEHEIGHT_UNSPECIFIED) {
        minLineHeight = other.minLineHeight;
    }
    if (minLineHeightMultiplier == MINLINEHEIGHTMULTIPLIER_UNSPECIFIED &&
        other.minLineHeightMultiplier != MINLINEHEIGHTMULTIPLIER_UNSPECIFIED) {
        minLineHeightMultiplier = other.minLineHeightMultiplier;
    }
    if (strokeColor == COLOR_UNSPECIFIED && !(other.strokeColor == COLOR_UNSPECIFIED)) {
        strokeColor = other.strokeColor;
    }
    // Tests for presence, not truth, so a false of its own is kept.
    if (!upperCase.has_value() && other.upperCase.has_value()) {
        upperCase = other.upperCase;
    }
}

// The resource name and path are not compared here, so styles from different files can be equal.
bool StringStyle::operator==(const StringStyle& other) const {
    return FontStyle::operator==(other) && color == other.color && font == other.font &&
           glowColor == other.glowColor && minLineHeight == other.minLineHeight &&
           minLineHeightMultiplier == other.minLineHeightMultiplier && strokeColor == other.strokeColor &&
           upperCase == other.upperCase;
}

std::string StringStyle::toString() const {
    // An unset upperCase prints as 0 just like false, so equal texts do not prove equal styles.
    return FontStyle::toString() + ", " + color.toString() + ", " + font + ", " + glowColor.toString() + ", " +
           orvek::core::toString(minLineHeight) + ", " + orvek::core::toString(minLineHeightMultiplier) + ", " +
           strokeColor.toString() + ", " + ((upperCase.has_value() && *upperCase) ? "1" : "0");
}

} // namespace orvek::video
