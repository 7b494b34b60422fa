/*
 * Measures and draws a texture as one item of a text line. refreshDimension looks the texture up,
 * fits it to the effective style and stores the size and line height; render works from that
 * stored size and returns the width the item takes. Changing the style or the texture marks the
 * item dirty, since the stored size may no longer hold.
 */
#include "engine/Video/Icon.h"

#include "engine/Core/Math.h"
#include "engine/Core/Matrix.h"
#include "engine/Video/MissingResource.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/String.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"

namespace orvek::video {

Icon::Icon(const std::string& texture, const IconStyle& style)
    : TextItem(TextItem::ICON), style(style), texture(texture) {}

Icon::~Icon() = default;

void Icon::addIconStyle(const IconStyle& other) {
    style.addIconStyle(other);
    setDirty();
}

TextItem* Icon::clone() const { return new Icon(*this); }

bool Icon::empty() const { return false; }

// Swapping the operands dispatches twice: the other item's type picks the override, and this side
// is now known to be an Icon. Two icons thus end in the texture comparison below, while the String
// overload answers false.
bool Icon::operator==(const TextItem& other) const { return other == *this; }
bool Icon::operator==(const String&) const { return false; }
// Styles are left out, so the same picture in two colours or sizes compares equal.
bool Icon::operator==(const Icon& other) const { return texture == other.texture; }
bool Icon::operator!=(const TextItem& other) const { return !(*this == other); }
bool Icon::operator!=(const String& other) const { return !(*this == other); }
bool Icon::operator!=(const Icon& other) const { return !(*this == other); }

void Icon::setIconStyle(const IconStyle& other) {
    style = other;
    setDirty();
}

void Icon::setTexture(const std::string& name) {
    texture = name;
    setDirty();
}

std::string Icon::toString() const { return "<icon texture='" + texture + "'/>"; }

const IconStyle& Icon::getDefaultStyle() const {
    static const IconStyle defaultStyle("<style color='White'/>");
    return defaultStyle;
}

// Works on a copy, so the defaults never enter the stored style, and adds them last so that the
// icon's own settings come first.
IconStyle Icon::getEffectiveStyle() const {
    IconStyle effective(style);
    effective.addIconStyle(getDefaultStyle());
    return effective;
}

void Icon::refreshDimension(Video& video) const {
    const Texture* picture = video.getTextureManager()->contains(texture);
    if (picture == nullptr) {
        // A picture the data set lacks (or a name from outside) takes no room.
        MissingResource::warn("picture", texture, "its icon shows nothing.");
        setDimension(orvek::core::Vector(0.0f, 0.0f));
        setLineHeight(0);
        return;
    }
    orvek::core::Vector d = picture->getDimension();
    const IconStyle e = getEffectiveStyle();
    d.scaleProportionally(orvek::core::Vector(float(e.getWidth()), float(e.getHeight()), 0.0f, 1.0f));
    // Rounding has to come before the cast below, which alone would cut a height of 15.7 to 15.
    d.roundComponents();
    setDimension(d);
    setLineHeight(static_cast<unsigned int>(d.getY()));
}

unsigned int Icon::render(Video& video, const orvek::core::Vector& position, unsigned int lineHeight,
                          unsigned int pass, float alpha, const TextItem&) {
    // Needed in every pass, because the width is returned even when nothing is drawn and the items
    // after this one must not shift between passes.
    const orvek::core::Vector size = getDimension(video);
    // The pointer is null in later passes and for a texture the manager lacks, so both cases skip
    // the drawing.
    Texture* picture = pass == 0 ? video.getTextureManager()->contains(texture) : nullptr;
    if (picture != nullptr) {
        Renderer& renderer = *video.getRenderer();
        orvek::core::Color color = getEffectiveStyle().getColor();
        // The text's alpha multiplies the style's own: 0.5 faded by 0.5 draws at 0.25.
        color.setAlpha(color.getAlpha() * alpha);
        renderer.setColor(color);
        renderer.setModelMatrix(orvek::core::Matrix());
        video.getShaderManager()->get("DefaultTextured").bind();
        const float y = orvek::core::Math::alignY(size.getY(), float(lineHeight), 3);
        picture->render(
            orvek::core::Vector(position.getX(), position.getY() + y), orvek::core::Vector(size.getX(), size.getY()),
            orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(1.0f, 1.0f));
    }
    return static_cast<unsigned int>(size.getX());
}

} // namespace orvek::video
