#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/Core/Resource.h"
#include "engine/Video/FontStyle.h"
#include "engine/Video/UTF32String.h"

namespace orvek::video {

class StringStyleManager;
class Video;

// How a run of text looks: a font style plus the font's name, the colours of
// the text, its glow and its stroke, capitals and a minimum line height. Read
// from "style" files as a named resource, set from markup attributes, or built
// with the setters. Unset attributes are filled by addStringStyle.
class StringStyle : public FontStyle, public orvek::core::Resource {
public:
    static const orvek::core::Color COLOR_UNSPECIFIED;
    static const std::string FONT_UNSPECIFIED;
    static constexpr std::uint32_t MINLINEHEIGHT_UNSPECIFIED = 0;
    static constexpr float MINLINEHEIGHTMULTIPLIER_UNSPECIFIED = 0.0f;
    static const std::optional<bool> UPPERCASE_UNSPECIFIED;

    StringStyle();
    // The attributes of the first tag of the markup; malformed markup throws.
    StringStyle(StringStyleManager& manager, const std::string& markup);
    StringStyle(StringStyleManager& manager, const char* markup);
    // A style file; loads it (a bad file throws).
    StringStyle(const std::string& name, const std::string& path);
    StringStyle(const std::string& name, unsigned char* data, unsigned int size);
    StringStyle(const StringStyle& other) = default;
    StringStyle& operator=(const StringStyle& other) = default;
    ~StringStyle() override;

    void build() override;
    // Builds the atlas of the style over the default string style, ahead of use.
    virtual void build(Video& video);
    void load() override;

    // "color", "font", "glowColor", "minLineHeight", "minLineHeightMultiplier",
    // "name" (the whole named style), "oblique", "size", "upperCase", "weight".
    void setAttribute(StringStyleManager& manager, const std::pair<UTF32String, UTF32String>& attribute);
    void set(StringStyleManager& manager, const std::vector<std::pair<UTF32String, UTF32String>>& attributes);
    void set(StringStyleManager& manager, const std::string& markup);

    void addColor(const orvek::core::Color& color);
    void addStringStyle(const StringStyle& other);

    void setColor(const orvek::core::Color& value) { color = value; }
    void setFont(const std::string& value) { font = value; }
    void setGlowColor(const orvek::core::Color& value) { glowColor = value; }
    void setMinLineHeight(std::uint32_t value) { minLineHeight = value; }
    void setMinLineHeightMultiplier(float value) { minLineHeightMultiplier = value; }
    void setStrokeColor(const orvek::core::Color& value) { strokeColor = value; }
    void setUpperCase(std::optional<bool> value) { upperCase = value; }

    const orvek::core::Color& getColor() const { return color; }
    const std::string& getFont() const { return font; }
    const orvek::core::Color& getGlowColor() const { return glowColor; }
    std::uint32_t getMinLineHeight() const { return minLineHeight; }
    float getMinLineHeightMultiplier() const { return minLineHeightMultiplier; }
    const orvek::core::Color& getStrokeColor() const { return strokeColor; }
    std::optional<bool> isUpperCase() const { return upperCase; }

    bool operator==(const StringStyle& other) const;
    bool operator!=(const StringStyle& other) const { return !(*this == other); }

    std::string toString() const;

private:
    orvek::core::Color color;
    std::string font;
    orvek::core::Color glowColor;
    std::uint32_t minLineHeight;
    float minLineHeightMultiplier;
    orvek::core::Color strokeColor;
    std::optional<bool> upperCase;
};

} // namespace orvek::video
