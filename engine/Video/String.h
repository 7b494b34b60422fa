#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Video/StringStyle.h"
#include "engine/Video/TextItem.h"
#include "engine/Video/UTF32String.h"

namespace orvek::video {

// A run of characters in one string style. It measures itself with the font
// its effective style names (its own style over the program's default string
// style), lays its glyph quads out once, and draws them with the shader "Font"
// in three passes: glow, stroke and faces.
class Font;
class FontCache;

class String : public UTF32String, public TextItem {
public:
    String(const UTF32String& text, const StringStyle& style);
    String(const String& other);
    String& operator=(const String& other) = delete;
    ~String() override;

    using UTF32String::operator+=;
    UTF32String& operator+=(const char* text) override;
    UTF32String& operator+=(const std::string& text) override;
    String& operator+=(char character);
    String& operator+=(const UTF32String& text);
    std::string toString() const override;

    void addStringStyle(const StringStyle& style) override;
    TextItem* clone() const override;
    bool empty() const override;
    int getKerning(Video& video, unsigned int code) const override;
    using TextItem::getWidth;
    unsigned int getWidth(Video& video, const TextItem& previous) const override;
    bool operator==(const TextItem& other) const override;
    bool operator==(const String& other) const override;
    bool operator==(const Icon& other) const override;
    bool operator!=(const TextItem& other) const override;
    bool operator!=(const String& other) const override;
    bool operator!=(const Icon& other) const override;
    unsigned int render(Video& video, const orvek::core::Vector& position, unsigned int lineHeight,
                        unsigned int pass, float alpha, const TextItem& previous) override;
    // All three passes, with the string's own height as the line height.
    unsigned int render(Video& video, const orvek::core::Vector& position, float alpha, const TextItem& previous);
    void setStringStyle(const StringStyle& style) override;
    void transform() override;
    void refreshDimension(Video& video) const override;

    const StringStyle& getStyle() const { return style; }
    // A plain string holds text as written, never markup: parsing a text
    // keeps it as it is.
    bool isPlain() const { return plain; }
    void setPlain(bool value) { plain = value; }
    StringStyle getEffectiveStyle() const;
    const std::vector<float>& getVertices() const { return vertices; }
    const std::vector<float>& getTextureCoordinates() const { return textureCoordinates; }

    // The font an effective style names; a font the font manager does not
    // hold gives the default style's font, with one warning, so that text in
    // an unknown font still shows. Throws only when that font is missing too.
    static Font& getFont(Video& video, const StringStyle& effective);

    // Null before the first setDefaultStyle.
    static const StringStyle* getDefaultStyle();
    static void setDefaultStyle(const StringStyle& style);

private:
    void layOut(Font& font, const FontCache& cache, const FontStyle& style, std::uint32_t capital,
                std::vector<float>& positions, std::vector<float>& coordinates) const;

    static std::unique_ptr<StringStyle> defaultStyle;

    bool plain = false;
    StringStyle style;
    // The quads of the faces and glow passes: 8 floats per character each.
    mutable std::vector<float> textureCoordinates;
    mutable std::vector<float> vertices;
    // The quads of the stroke pass, for a stroke of a pixel or more.
    mutable std::vector<float> strokeTextureCoordinates;
    mutable std::vector<float> strokeVertices;
};

} // namespace orvek::video
