/*
 * Holds the parts that items of a line share: a lazily measured size, an optional hint and style
 * operations that do nothing unless overridden. The size getters go through measure, which calls
 * the subclass's refreshDimension while the item is dirty.
 */
#include "engine/Video/TextItem.h"

#include "engine/Video/Text.h"

namespace orvek::video {

TextItem::TextItem(unsigned int type)
    : dirty(true), dimension(0.0f, 0.0f, 0.0f, 1.0f), lineHeight(0), type(type) {}

// The size is not copied: the clone starts dirty and is measured on its first query.
TextItem::TextItem(const TextItem& other)
    : dirty(true),
      dimension(0.0f, 0.0f, 0.0f, 1.0f),
      hint(other.hint ? std::make_unique<Text>(*other.hint) : nullptr),
      lineHeight(other.lineHeight),
      type(other.type) {}

TextItem::~TextItem() = default;

void TextItem::addIconStyle(const IconStyle&) {}
void TextItem::addStringStyle(const StringStyle&) {}

const Text* TextItem::getHint() const { return hint.get(); }

int TextItem::getKerning(Video&, unsigned int) const { return 0; }

unsigned int TextItem::getWidth(Video& video, const TextItem&) const { return getWidth(video); }

// An empty text allocates nothing on an item without a hint. An existing hint object is kept and
// only its lines are replaced, so getHint stays non-null after that.
void TextItem::setHint(const Text& text) {
    if (!hint) {
        if (text.empty()) {
            return;
        }
        hint = std::make_unique<Text>(std::string());
    }
    hint->getLines() = text.getLines();
}

void TextItem::setIconStyle(const IconStyle&) {}
void TextItem::setStringStyle(const StringStyle&) {}
void TextItem::transform() {}

void TextItem::measure(Video& video) const {
    if (dirty) {
        refreshDimension(video);
    }
}

const orvek::core::Vector& TextItem::getDimension(Video& video) const {
    measure(video);
    return dimension;
}

unsigned int TextItem::getWidth(Video& video) const {
    measure(video);
    return static_cast<unsigned int>(dimension.getX());
}

unsigned int TextItem::getHeight(Video& video) const {
    measure(video);
    return static_cast<unsigned int>(dimension.getY());
}

unsigned int TextItem::getLineHeight(Video& video) const {
    measure(video);
    return lineHeight;
}

// This is what clears the dirty flag; setLineHeight does not. A refreshDimension that never came
// here would run again on each size query.
void TextItem::setDimension(const orvek::core::Vector& value) const {
    dimension = value;
    dirty = false;
}

void TextItem::setLineHeight(unsigned int value) const { lineHeight = value; }

TextItem* new_clone(const TextItem& item) { return item.clone(); }

} // namespace orvek::video
