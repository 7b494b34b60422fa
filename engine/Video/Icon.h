#pragma once

#include <string>

#include "engine/Video/IconStyle.h"
#include "engine/Video/TextItem.h"

namespace orvek::video {

// A texture inside a line of rich text, at the texture's size shrunk to fit
// its style's width and height, tinted with the style's colour and centred
// in the line. It draws in the faces pass only and is never kerned.
// A texture the texture manager does not hold measures 0 by 0 and draws
// nothing, with one warning: no text can fail its layout for a picture.
class Icon : public TextItem {
public:
    Icon(const std::string& texture, const IconStyle& style);
    Icon(const Icon& other) = default;
    Icon& operator=(const Icon& other) = delete;
    ~Icon() override;

    void addIconStyle(const IconStyle& style) override;
    TextItem* clone() const override;
    bool empty() const override;
    bool operator==(const TextItem& other) const override;
    bool operator==(const String& other) const override;
    bool operator==(const Icon& other) const override;
    bool operator!=(const TextItem& other) const override;
    bool operator!=(const String& other) const override;
    bool operator!=(const Icon& other) const override;
    unsigned int render(Video& video, const orvek::core::Vector& position, unsigned int lineHeight,
                        unsigned int pass, float alpha, const TextItem& previous) override;
    void setIconStyle(const IconStyle& style) override;
    std::string toString() const override;
    void refreshDimension(Video& video) const override;

    const std::string& getTexture() const { return texture; }
    void setTexture(const std::string& name);
    const IconStyle& getStyle() const { return style; }
    // White, made on first use.
    const IconStyle& getDefaultStyle() const;
    IconStyle getEffectiveStyle() const;

private:
    IconStyle style;
    std::string texture;
};

} // namespace orvek::video
