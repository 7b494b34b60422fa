#pragma once

#include <memory>
#include <string>

#include "engine/Core/Vector.h"

namespace orvek::video {

class Icon;
class IconStyle;
class String;
class StringStyle;
class Text;
class Video;

// What a line of rich text holds: a run of styled characters or an inline
// icon. The item caches its measured size and line height (measured on the
// first query after a change) and may carry a hint, itself a rich text. The
// style operations do nothing here, so a style for a whole text can be sent to
// every item whatever its kind.
class TextItem {
public:
    static constexpr unsigned int ICON = 0;
    static constexpr unsigned int STRING = 1;

    explicit TextItem(unsigned int type);
    // The copy is stale and gets its own deep copy of the hint.
    TextItem(const TextItem& other);
    TextItem& operator=(const TextItem& other) = delete;
    virtual ~TextItem();

    virtual void addIconStyle(const IconStyle& style);
    virtual void addStringStyle(const StringStyle& style);
    virtual TextItem* clone() const = 0;
    virtual bool empty() const = 0;
    virtual const Text* getHint() const;
    // Kerning in pixels between this item's last character and the code.
    virtual int getKerning(Video& video, unsigned int code) const;
    // The advance when following the previous item of the line.
    virtual unsigned int getWidth(Video& video, const TextItem& previous) const;
    virtual bool operator==(const TextItem& other) const = 0;
    virtual bool operator==(const String& other) const = 0;
    virtual bool operator==(const Icon& other) const = 0;
    virtual bool operator!=(const TextItem& other) const = 0;
    virtual bool operator!=(const String& other) const = 0;
    virtual bool operator!=(const Icon& other) const = 0;
    // Draws one pass (0 faces and icons, 1 glow, 2 stroke) with the left edge
    // at position x in a line whose top is position y; returns the advance.
    virtual unsigned int render(Video& video, const orvek::core::Vector& position, unsigned int lineHeight,
                                unsigned int pass, float alpha, const TextItem& previous) = 0;
    virtual void setHint(const Text& hint);
    virtual void setIconStyle(const IconStyle& style);
    virtual void setStringStyle(const StringStyle& style);
    virtual std::string toString() const = 0;
    virtual void transform();
    virtual void refreshDimension(Video& video) const = 0;

    unsigned int getType() const { return type; }
    const orvek::core::Vector& getDimension(Video& video) const;
    unsigned int getWidth(Video& video) const;
    unsigned int getHeight(Video& video) const;
    unsigned int getLineHeight(Video& video) const;
    void setDimension(const orvek::core::Vector& dimension) const;
    void setLineHeight(unsigned int lineHeight) const;

protected:
    void setDirty() { dirty = true; }
    bool isDirty() const { return dirty; }

private:
    void measure(Video& video) const;

    mutable bool dirty;
    mutable orvek::core::Vector dimension;
    std::unique_ptr<Text> hint;
    mutable unsigned int lineHeight;
    unsigned int type;
};

// The owning line containers copy their items through this.
TextItem* new_clone(const TextItem& item);

} // namespace orvek::video
