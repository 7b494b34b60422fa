/*
 * Measures and draws one run of styled text. Edits made through this class call setDirty;
 * refreshDimension works out width, height and line height and lays out one quad per character,
 * and render draws from those kept quads. Attributes the string leaves open come from the shared
 * default style through getEffectiveStyle, which measuring, kerning and drawing all use. Measuring
 * has to come before drawing, since render takes its vertex count from the text and its positions
 * from the quads.
 */
#include "engine/Video/String.h"

#include <algorithm>
#include <cctype>

#include "engine/Core/Math.h"
#include "engine/Core/Matrix.h"
#include "engine/Video/Elements.h"
#include "engine/Video/Font.h"
#include "engine/Video/FontCache.h"
#include "engine/Video/FontGlyph.h"
#include "engine/Video/FontManager.h"
#include "engine/Video/MissingResource.h"
#include "engine/Video/Icon.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/Uniform.h"
#include "engine/Video/VertexAttribute.h"
#include "engine/Video/Video.h"

namespace orvek::video {

std::unique_ptr<StringStyle> String::defaultStyle;

String::String(const UTF32String& text, const StringStyle& style)
    : UTF32String(text), TextItem(TextItem::STRING), style(style) {}

String::String(const String& other)
    : UTF32String(other),
      TextItem(other),
      plain(other.plain),
      style(other.style),
      textureCoordinates(other.textureCoordinates),
      vertices(other.vertices),
      strokeTextureCoordinates(other.strokeTextureCoordinates),
      strokeVertices(other.strokeVertices) {}

String::~String() = default;

UTF32String& String::operator+=(const char* text) {
    UTF32String::operator+=(text);
    setDirty();
    return *this;
}

UTF32String& String::operator+=(const std::string& text) {
    UTF32String::operator+=(text);
    setDirty();
    return *this;
}

String& String::operator+=(char character) {
    UTF32String::operator+=(std::string(1, character));
    setDirty();
    return *this;
}

String& String::operator+=(const UTF32String& text) {
    append(text);
    setDirty();
    return *this;
}

std::string String::toString() const { return UTF32String::toString(); }

void String::addStringStyle(const StringStyle& other) {
    style.addStringStyle(other);
    setDirty();
}

TextItem* String::clone() const { return new String(*this); }

bool String::empty() const { return UTF32String::empty(); }

StringStyle String::getEffectiveStyle() const {
    StringStyle effective(style);
    if (defaultStyle) {
        effective.addStringStyle(*defaultStyle);
    }
    return effective;
}

const StringStyle* String::getDefaultStyle() { return defaultStyle.get(); }

// Tries the named font, then the default style's font, and get only as the last step. The middle
// step is skipped when both names are equal, as it would repeat the first lookup.
Font& String::getFont(Video& video, const StringStyle& effective) {
    if (Font* font = video.getFontManager()->contains(effective.getFont())) {
        return *font;
    }
    if (defaultStyle && !defaultStyle->getFont().empty() && defaultStyle->getFont() != effective.getFont()) {
        if (Font* font = video.getFontManager()->contains(defaultStyle->getFont())) {
            MissingResource::warn("font", effective.getFont(), "its text shows in \"" + defaultStyle->getFont() + "\".");
            return *font;
        }
    }
    return video.getFontManager()->get(effective.getFont());
}

void String::setDefaultStyle(const StringStyle& style) {
    // Later calls assign into the same object, so a pointer from getDefaultStyle stays valid.
    if (!defaultStyle) {
        defaultStyle = std::make_unique<StringStyle>(style);
    } else {
        *defaultStyle = style;
    }
}

int String::getKerning(Video& video, unsigned int code) const {
    if (UTF32String::empty()) {
        return 0;
    }
    const StringStyle effective = getEffectiveStyle();
    return getFont(video, effective).getKerning(back(), code);
}

// Width including the kerning towards a string before it: 40 pixels with a kerning of -2 give 38.
// The sum is signed and held at 0, because 1 with -3 would wrap to a huge unsigned number.
unsigned int String::getWidth(Video& video, const TextItem& previous) const {
    if (previous.getType() != TextItem::STRING) {
        return getWidth(video);
    }
    const int kerning = UTF32String::empty() ? 0 : previous.getKerning(video, front());
    const long width = static_cast<long>(getDimension(video).getX()) + kerning;
    return width < 0 ? 0u : static_cast<unsigned int>(width);
}

// Double dispatch: *this is known to be a String here, so swapping the sides picks the overload
// for String in the class of other, whatever kind of item that is.
bool String::operator==(const TextItem& other) const { return other == *this; }
bool String::operator==(const String& other) const {
    // The cast compares the bare characters; without it the comparison would call this same
    // operator again. The plain flag does not count.
    return style == other.style && static_cast<const std::u32string&>(*this) == other;
}
bool String::operator==(const Icon&) const { return false; }
bool String::operator!=(const TextItem& other) const { return !(*this == other); }
bool String::operator!=(const String& other) const { return !(*this == other); }
bool String::operator!=(const Icon& other) const { return !(*this == other); }

void String::setStringStyle(const StringStyle& other) {
    style = other;
    setDirty();
}

void String::transform() {
    // Unset and false both leave the text alone. Otherwise the characters themselves change, so a
    // later style cannot bring the small letters back.
    const std::optional<bool> upper = getEffectiveStyle().isUpperCase();
    if (!upper.has_value() || !*upper) {
        return;
    }
    for (char32_t& c : static_cast<std::u32string&>(*this)) {
        // Only ASCII is changed, so a becomes A while é, code 233, stays.
        if (c < 128) {
            c = static_cast<char32_t>(std::toupper(static_cast<int>(c)));
        }
    }
    setDirty();
}

void String::refreshDimension(Video& video) const {
    const StringStyle s = getEffectiveStyle();
    Font& font = getFont(video, s);
    FontCache* cache = font.getCache(s);
    const std::uint32_t capital = cache->getCapitalGlyphHeight();
    const std::uint32_t width = font.getLineWidth(*this, s, UTF32String(""));
    setDimension(orvek::core::Vector(float(width), float(capital), 0.0f, 1.0f));

    // With no minimum set and a cache line height of 20, a multiplier of 1.5 gives 30; a minimum
    // of 24 gives 36 instead. The result never falls below the capital height.
    std::uint32_t base = s.getMinLineHeight() != 0 ? s.getMinLineHeight() : cache->getLineHeight();
    if (s.getMinLineHeightMultiplier() != 0.0f) {
        base = static_cast<std::uint32_t>(s.getMinLineHeightMultiplier() * float(base));
    }
    setLineHeight(std::max(capital, base));

    // The faces and the glow share one layout; a stroke of a pixel or more
    // has larger cells of its own.
    FontStyle faces(s);
    faces.setGlowSize(0);
    faces.setGlowIntensity(0.0f);
    faces.setStrokeSize(0.0f);
    layOut(font, *font.getCache(faces), s, capital, vertices, textureCoordinates);
    // Emptied even without a stroke, because render takes an empty list as the sign to draw the
    // stroke pass with the face quads, as it does for a stroke of 0.5.
    strokeVertices.clear();
    strokeTextureCoordinates.clear();
    if (s.getStrokeSize() >= 1.0f) {
        FontStyle stroke(faces);
        stroke.setStrokeSize(s.getStrokeSize());
        layOut(font, *font.getCache(stroke), s, capital, strokeVertices, strokeTextureCoordinates);
    }
}

// Walks the text with a pen and writes four corners of two floats per character into both lists.
// Kerning towards an item before the string is not included; render shifts the whole string for
// that.
void String::layOut(Font& font, const FontCache& cache, const FontStyle& style, std::uint32_t capital,
                    std::vector<float>& positions, std::vector<float>& coordinates) const {
    positions.clear();
    coordinates.clear();
    positions.reserve(8 * size());
    coordinates.reserve(8 * size());
    // Comes before the getKerning calls, so that the pairs are measured at this style's size.
    font.setSize(style);
    // With a SPACING of 2, a first glyph offset by 1 and 10 wide spans -1 to 9.
    float pen = -float(Font::SPACING);
    for (std::size_t i = 0; i < size(); ++i) {
        const FontGlyph* glyph = cache.getGlyph((*this)[i]);
        if (i > 0) {
            pen += float(font.getKerning((*this)[i - 1], (*this)[i]));
        }
        if (glyph == nullptr) {
            // A face without any glyph: an empty quad keeps the counts right.
            positions.insert(positions.end(), 8, 0.0f);
            coordinates.insert(coordinates.end(), 8, 0.0f);
            // The pen stays where it is, so the next glyph takes this place.
            continue;
        }
        const orvek::core::Vector& minimum = glyph->getTextureCoordinates().getMinCorner();
        const orvek::core::Vector& maximum = glyph->getTextureCoordinates().getMaxCorner();
        const float top = glyph->getPosition().getY() - float(Font::SPACING) + float(capital);
        const float bottom = top + glyph->getDimension().getY();
        const float left = pen + glyph->getPosition().getX();
        const float right = left + glyph->getDimension().getX();
        // Corners run bottom left, bottom right, top right, top left, and the texture coordinates
        // below must keep that order. Y grows downwards, so the bottom pairs with the maximum
        // corner.
        positions.insert(positions.end(), {left, bottom, right, bottom, right, top, left, top});
        coordinates.insert(coordinates.end(), {minimum.getX(), maximum.getY(), maximum.getX(), maximum.getY(),
                                               maximum.getX(), minimum.getY(), minimum.getX(), minimum.getY()});
        pen += float(glyph->getAdvance());
    }
}

unsigned int String::render(Video& video, const orvek::core::Vector& position, unsigned int lineHeight,
                            unsigned int pass, float alpha, const TextItem& previous) {
    if (UTF32String::empty()) {
        return 0;
    }
    const StringStyle s = getEffectiveStyle();
    // Pass 1 is the glow, 2 the stroke, and any other the faces. A pass with nothing to draw still
    // returns the width, so the caller can advance alike in each pass.
    const bool draws = (pass == 1) ? s.getGlowSize() != 0 : (pass == 2) ? s.getStrokeSize() != 0.0f : true;
    if (draws) {
        // Measured first, so that the quads exist.
        const float height = float(getHeight(video));
        Renderer& renderer = *video.getRenderer();
        Shader& shader = video.getShaderManager()->get("Font");
        shader.bind();
        orvek::core::Color color = pass == 1 ? s.getGlowColor() : pass == 2 ? s.getStrokeColor() : s.getColor();
        color.setAlpha(color.getAlpha() * alpha);
        shader.setUniform(Uniform::COLOR, color, 1);
        const float y = orvek::core::Math::alignY(height, float(lineHeight), 3);
        const float x = float(previous.getKerning(video, front()));
        const orvek::core::Vector at = position + orvek::core::Vector(x, y, 0.0f, 0.0f);
        renderer.setModelMatrix(orvek::core::Matrix(1.0f, 0.0f, 0.0f, at.getX(), 0.0f, 1.0f, 0.0f, at.getY(), 0.0f,
                                                    0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
        // Read after setModelMatrix so that it includes the new offset.
        shader.setUniform(Uniform::MODEL_VIEW_PROJECTION_MATRIX, renderer.getModelViewProjectionMatrix(), 1);
        shader.setUniform(Uniform::TEXTURE, 0, 1);
        // Picks the glyph cache of the pass: glow only, stroke only or neither. The stroke and
        // face variants have to match those refreshDimension laid out, or the coordinates would
        // belong to another texture.
        FontStyle variant(s);
        if (pass != 1) {
            variant.setGlowSize(0);
            variant.setGlowIntensity(0.0f);
        }
        if (pass != 2) {
            variant.setStrokeSize(0.0f);
        }
        Font& font = getFont(video, s);
        font.getCache(variant)->getTexture().bind(0);
        const bool stroked = pass == 2 && !strokeVertices.empty();
        renderer.enableVertexAttribute(VertexAttribute::POSITION, (stroked ? strokeVertices : vertices).data(), 2, 0);
        renderer.enableVertexAttribute(VertexAttribute::TEXTURE_COORDINATE[0],
                                       (stroked ? strokeTextureCoordinates : textureCoordinates).data(), 2, 0);
        // Four vertices per character, two floats each: 5 characters read 40 floats from each
        // list, which is what layOut stores for them.
        renderer.renderElements(Elements::QUADS, static_cast<unsigned int>(4 * size()));
        renderer.disableVertexAttribute(VertexAttribute::TEXTURE_COORDINATE[0]);
        renderer.disableVertexAttribute(VertexAttribute::POSITION);
    }
    return getWidth(video, previous);
}

unsigned int String::render(Video& video, const orvek::core::Vector& position, float alpha,
                            const TextItem& previous) {
    const unsigned int height = getHeight(video);
    // Drawn back to front, so that the stroke covers the glow and the faces cover both. Each call
    // returns the same width, so the last one is enough.
    render(video, position, height, 1, alpha, previous);
    render(video, position, height, 2, alpha, previous);
    return render(video, position, height, 0, alpha, previous);
}

} // namespace orvek::video
