#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Alignment.h"
#include "engine/Core/Vector.h"
#include "engine/Video/TextItem.h"
#include "engine/Video/UTF32String.h"

namespace orvek::video {

class Font;
class IconStyle;
class String;
class StringStyle;
class Video;

// Rich text: lines of styled strings and inline icons. Built raw from UTF-8
// markup (one string holding the markup), turned into items by parse,
// combined, restyled, wrapped, cut, drawn in a box and hit-tested.
//
// Markup comes only from our own texts. Text from players or peers enters as
// plain strings (fromPlainText), which parse keeps as they are, so a '<' in
// a name or a chat line can never become a tag; TextFormat fills our own
// language texts with such plain arguments.
class Text {
public:
    // An owning row of items; copying clones every item.
    class Line {
    public:
        using Items = std::vector<std::unique_ptr<TextItem>>;
        using iterator = Items::iterator;
        using const_iterator = Items::const_iterator;

        Line() = default;
        Line(const Line& other);
        Line(Line&& other) noexcept = default;
        Line& operator=(const Line& other);
        Line& operator=(Line&& other) noexcept = default;
        ~Line() = default;

        iterator begin() { return items.begin(); }
        iterator end() { return items.end(); }
        const_iterator begin() const { return items.begin(); }
        const_iterator end() const { return items.end(); }
        std::size_t size() const { return items.size(); }
        bool empty() const { return items.empty(); }
        TextItem& operator[](std::size_t index) const { return *items[index]; }
        TextItem& front() const { return *items.front(); }
        TextItem& back() const { return *items.back(); }
        // Takes the item over.
        void push_back(TextItem* item) { items.emplace_back(item); }
        void push_back(std::unique_ptr<TextItem> item) { items.push_back(std::move(item)); }
        iterator erase(iterator position) { return items.erase(position); }
        void replace(std::size_t index, TextItem* item) { items[index].reset(item); }
        void clear() { items.clear(); }
        Items& getItems() { return items; }
        const Items& getItems() const { return items; }

        bool operator==(const Line& other) const;
        bool operator!=(const Line& other) const { return !(*this == other); }

        unsigned int getWidth(Video& video) const;
        // The largest line height of the items.
        unsigned int getHeight(Video& video) const;
        // The largest height of the items.
        unsigned int getBaseHeight(Video& video) const;

    private:
        Items items;
    };

    struct NewLine {};
    using Lines = std::vector<Line>;

    // Raw markup; an empty string gives a text without lines.
    Text(const std::string& markup);
    Text(const char* markup);
    Text(const String& string);
    Text(const Line& line);
    Text(const Lines& lines);
    Text(const Text& other) = default;
    Text(Text&& other) noexcept = default;
    Text& operator=(const Text& other) = default;
    Text& operator=(Text&& other) noexcept = default;
    ~Text();

    // Text shown as written, never read as markup; each '\n' starts a line.
    static Text fromPlainText(const std::string& text);
    // Text shown as written on one line, never read as markup: a name, a file
    // name, a line from a server. Its control characters (a line break, a
    // tab) stay in it and are drawn as the missing-glyph box, so that they
    // show and start no line.
    static Text fromPlainLine(const std::string& text);

    Text& operator<<(const NewLine&);
    // Merges the other text's first line into the last line.
    Text& operator<<(Text other);
    // Tags nested deeper than this (contents and hints alike) are refused.
    static constexpr unsigned int MAX_NESTING = 64;

    // Replaces raw markup by the strings, icons, line breaks and hints it
    // describes. Malformed markup, unknown style names, bad values and tags
    // nested deeper than MAX_NESTING throw, and leave the text as it was. An
    // icon's unknown picture and a string's unknown font never throw: they
    // show as nothing and in the default font, with one warning (Icon,
    // String::getFont), so no parsed text can fail the frame that lays it out.
    Text& parse(Video& video);

    void addStringStyle(const StringStyle& style);
    void setStringStyle(const StringStyle& style);
    void addIconStyle(const IconStyle& style);
    void setIconStyle(const IconStyle& style);
    void transform();

    bool empty() const;
    // Throws "Invalid line." for an index past the last line.
    Text getLine(unsigned int index) const;
    Lines& getLines() { return lines; }
    const Lines& getLines() const { return lines; }
    std::string toString() const;
    bool operator==(const Text& other) const;
    bool operator!=(const Text& other) const { return !(*this == other); }

    unsigned int getHeight(Video& video) const;
    unsigned int getMaxLineWidth(Video& video) const;
    unsigned int getMaxLineHeight(Video& video) const;

    // Breaks lines where words do not fit the width; no line is dropped.
    Text& wrapLines(Video& video, unsigned int maxWidth, unsigned int maxHeight);
    // The pieces of a word wider than the width, each as long as fits.
    static std::vector<UTF32String> splitWord(const UTF32String& word, float maxWidth, Font& font,
                                              const StringStyle& style);
    // Shortens the line so that it ends with "..." within the width.
    void cut(Video& video, Lines::iterator line, float maxWidth);

    // Draws inside the box at position with one of the nine alignments.
    void render(Video& video, const orvek::core::Vector& position, const orvek::core::Vector& box,
                unsigned int alignment, float alpha);
    void renderLine(Video& video, orvek::core::Vector position, Lines::iterator line, unsigned int lineHeight,
                    unsigned int pass, float alpha);
    // The item under a point relative to the text's top-left corner, or null.
    const TextItem* getItem(Video& video, const orvek::core::Vector& point) const;

private:
    Text() = default;

    Text& parse(Video& video, unsigned int depth);
    // Returns the style in force at the markup's end.
    StringStyle parseRaw(Video& video, const UTF32String& markup, const StringStyle& style, Lines& finished,
                         Line& current, unsigned int depth);

    Lines lines;
};

bool operator==(const std::string& string, const Text& text);
bool operator==(const Text& text, const std::string& string);

} // namespace orvek::video
