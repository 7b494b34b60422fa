/*
 * Holds text as lines of string and icon items, and parses, joins, measures, wraps, cuts, draws
 * and hit-tests them. A text made from markup keeps it as one raw string until parse hands it to
 * parseRaw, which cuts it at its tags and calls itself for their contents. Parsing comes before
 * wrapLines, which would otherwise measure and break the tags as if they were words. Both build
 * new lines and put them in place at the end, while cut and the style setters change the items
 * where they are. The lines own their items, so raw pointers from new or clone go straight into a
 * line.
 */
#include "engine/Video/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Core/Exception.h"
#include "engine/Video/Font.h"
#include "engine/Video/FontManager.h"
#include "engine/Video/Icon.h"
#include "engine/Video/IconStyle.h"
#include "engine/Video/Parser.h"
#include "engine/Video/String.h"
#include "engine/Video/StringStyle.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/Video.h"

namespace orvek::video {

namespace {

// Checks how deep the markup's tags nest, counted as the tag reader counts
// them (an opening '<' one level deeper, "</" and "/>" one shallower), in
// one pass that copies nothing. Markup nested past the bound is refused on
// this count before any of it is read, so that giving up costs no more than
// one look at each character, however deep it goes; so is markup whose
// count sinks as far below its start with closing marks that close nothing,
// which bounds the depths at which the reader's searches for closing tags
// can start (see Parser::Reading).
void checkNesting(const UTF32String& markup) {
    // Signed, because the count may go below zero and is compared with the negative bound too.
    const long bound = static_cast<long>(Text::MAX_NESTING);
    long depth = 0;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        const char32_t c = markup[i];
        // A '<' that ends the markup counts as an opening one. For "<a><br/></a>" the depth runs
        // 1, 2, 1, 0: the "/>" takes back what "<br" added, and the '/' after '<' closes the outer
        // tag.
        if (c == U'<' && (i + 1 >= markup.size() || markup[i + 1] != U'/')) {
            ++depth;
        } else if ((c == U'/' && i > 0 && markup[i - 1] == U'<') || (c == U'>' && i > 0 && markup[i - 1] == U'/')) {
            --depth;
        }
        // Exactly MAX_NESTING levels still pass; the next one throws.
        if (depth > bound) {
            ORVEK_THROW("Markup nests its tags deeper than " + std::to_string(Text::MAX_NESTING) + " levels.");
        }
        if (depth < -bound) {
            ORVEK_THROW("Markup closes more than " + std::to_string(Text::MAX_NESTING) + " tags it never opened.");
        }
    }
}

bool isString(const TextItem& item) { return item.getType() == TextItem::STRING; }

// The cast is unchecked, so ask isString first.
String& asString(TextItem& item) { return static_cast<String&>(item); }

// The caller owns the result and has to hand it to a line.
String* newEmptyString() { return new String(UTF32String(""), StringStyle()); }

// Whether the word is closing punctuation alone (".", "),"), with the spaces
// after it: the end of the word before it, which no line starts with.
bool isClosingPunctuation(const UTF32String& word) {
    // Skips the trailing spaces that splitIntoWords leaves on a word, so "), " is judged by its
    // first two characters.
    std::size_t end = word.size();
    while (end > 0 && word[end - 1] == U' ') {
        --end;
    }
    // Spaces alone are no punctuation; a line may break at them.
    if (end == 0) {
        return false;
    }
    static const std::u32string marks = U".,;:!?)]}\u00BB\u2026\"'";
    for (std::size_t i = 0; i < end; ++i) {
        if (marks.find(word[i]) == std::u32string::npos) {
            return false;
        }
    }
    return true;
}

// Words with their trailing spaces; a leading run of spaces is a word of its own.
std::vector<UTF32String> splitIntoWords(const UTF32String& text) {
    // The words joined together give the text back unchanged, so no space is lost before wrapLines
    // decides where to break. "  a b " becomes "  ", "a " and "b "; an empty text gives no words.
    std::vector<UTF32String> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        if (text[i] == U' ') {
            while (i < text.size() && text[i] == U' ') {
                ++i;
            }
        } else {
            while (i < text.size() && text[i] != U' ') {
                ++i;
            }
            while (i < text.size() && text[i] == U' ') {
                ++i;
            }
        }
        words.emplace_back(text.begin() + static_cast<std::ptrdiff_t>(start),
                           text.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return words;
}

} // namespace

// Clones each item, so that the two lines share none and changing one leaves the other alone.
Text::Line::Line(const Line& other) {
    items.reserve(other.items.size());
    for (const auto& item : other.items) {
        items.emplace_back(new_clone(*item));
    }
}

Text::Line& Text::Line::operator=(const Line& other) {
    if (this != &other) {
        // The clones are made before the old items go, so an exception while cloning leaves this
        // line as it was.
        Line copy(other);
        items = std::move(copy.items);
    }
    return *this;
}

bool Text::Line::operator==(const Line& other) const {
    if (items.size() != other.items.size()) {
        return false;
    }
    // Compares the items themselves, not the pointers to them.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (*items[i] != *other.items[i]) {
            return false;
        }
    }
    return true;
}

unsigned int Text::Line::getWidth(Video& video) const {
    unsigned int width = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Each item after the first is measured against its left neighbour, so the sum may differ
        // from that of the items measured alone. getItem adds up widths the same way and has to
        // stay in step with this.
        width += i == 0 ? items[i]->getWidth(video) : items[i]->getWidth(video, *items[i - 1]);
    }
    return width;
}

// The tallest line height among the items, which is how far render moves down for the next line; a
// line without items takes no height. getBaseHeight does the same over the items' own heights.
unsigned int Text::Line::getHeight(Video& video) const {
    unsigned int height = 0;
    for (const auto& item : items) {
        height = std::max(height, item->getLineHeight(video));
    }
    return height;
}

unsigned int Text::Line::getBaseHeight(Video& video) const {
    unsigned int height = 0;
    for (const auto& item : items) {
        height = std::max(height, item->getHeight(video));
    }
    return height;
}

Text::Text(const std::string& markup) {
    if (!markup.empty()) {
        lines.emplace_back();
        // The markup is stored unread, tags included; parse splits it later. Empty markup gives a
        // text without lines.
        lines.back().push_back(new String(UTF32String(markup), StringStyle()));
    }
}

// The pointer must not be null, since it goes straight into a std::string.
Text::Text(const char* markup) : Text(std::string(markup)) {}

Text::Text(const String& string) {
    if (!string.empty()) {
        lines.emplace_back();
        lines.back().push_back(string.clone());
    }
}

Text::Text(const Line& line) : lines(1, line) {}

Text::Text(const Lines& lines) : lines(lines) {}

Text::~Text() = default;

Text Text::fromPlainText(const std::string& text) {
    Text result;
    std::size_t start = 0;
    // The bound includes text.size() so that a final newline still opens a last, empty line: "a\n"
    // gives "a" and then "", and the start of 3 ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        auto* string = new String(UTF32String(text.substr(start, end - start)), StringStyle());
        // Marks the string as plain, which makes parse copy it whole instead of looking for tags
        // in it.
        string->setPlain(true);
        result.lines.emplace_back();
        result.lines.back().push_back(string);
        start = end + 1;
    }
    // The loop makes one empty line even from an empty text; it is dropped so that the result has
    // no lines, as with empty markup.
    if (text.empty()) {
        result.lines.clear();
    }
    return result;
}

// Unlike fromPlainText this does not split at newlines; they stay inside the single string.
Text Text::fromPlainLine(const std::string& text) {
    Text result;
    if (!text.empty()) {
        auto* string = new String(UTF32String(text), StringStyle());
        string->setPlain(true);
        result.lines.emplace_back();
        result.lines.back().push_back(string);
    }
    return result;
}

Text& Text::operator<<(const NewLine&) {
    lines.emplace_back();
    // The empty string is a placeholder: the next text appended replaces it rather than standing
    // beside it.
    lines.back().push_back(newEmptyString());
    return *this;
}

// Takes its argument by value, so that lines and items can be moved out of it. The first incoming
// line continues the last line here, and the others follow as lines of their own.
Text& Text::operator<<(Text other) {
    if (lines.empty()) {
        lines = std::move(other.lines);
        return *this;
    }
    for (std::size_t j = 0; j < other.lines.size(); ++j) {
        // Fetched anew in each round, because the NewLine appended below may reallocate the lines
        // and leave an older reference dangling.
        Line& last = lines.back();
        Line& incoming = other.lines[j];
        // Nothing here to join with, so the rest of the incoming lines can be moved over whole.
        // After the first incoming line is joined, the NewLine below sets up just this case, so
        // the outer loop gets no further than its second round.
        if (last.empty() || (last.size() == 1 && last.front().empty())) {
            last = std::move(incoming);
            for (std::size_t k = j + 1; k < other.lines.size(); ++k) {
                lines.push_back(std::move(other.lines[k]));
            }
            return *this;
        }
        for (auto& item : incoming) {
            TextItem& lastItem = last.back();
            if (isString(lastItem) && isString(*item)) {
                String& lastString = asString(lastItem);
                String& incomingString = asString(*item);
                if (lastString.empty()) {
                    last.replace(last.size() - 1, incomingString.clone());
                    continue;
                }
                // Strings alike in style and plainness become one, so markup appended in parts,
                // such as an opening tag and later its closing tag, reaches the parser as one
                // string. Plain and raw strings stay apart, or plain text would be read for tags.
                if (lastString.getStyle() == incomingString.getStyle() &&
                    lastString.isPlain() == incomingString.isPlain()) {
                    lastString += static_cast<const UTF32String&>(incomingString);
                    continue;
                }
            }
            last.push_back(std::move(item));
        }
        if (j + 1 < other.lines.size()) {
            *this << NewLine();
        }
    }
    return *this;
}

Text& Text::parse(Video& video) { return parse(video, 0); }

// Everything is parsed into new lines, which replace the old ones only at the
// end: an exception leaves the text as it was. A style tag holds to the end of
// its line, over the plain strings appended after it too (a name added to
// "<style color='Gray'/>" is grey); what a string sets itself comes first.
Text& Text::parse(Video& video, unsigned int depth) {
    Lines finished;
    for (const Line& line : lines) {
        Line current;
        StringStyle running;
        for (const auto& item : line) {
            if (isString(*item) && !asString(*item).isPlain()) {
                const String& raw = asString(*item);
                // The string's own attributes come first and the running style fills only those it
                // leaves unset. What parseRaw returns then becomes the running style for the items
                // after it.
                StringStyle start(raw.getStyle());
                start.addStringStyle(running);
                running = parseRaw(video, raw, start, finished, current, depth);
            } else {
                TextItem* copy = item->clone();
                if (isString(*copy)) {
                    // Fills only the attributes the plain string leaves unset.
                    copy->addStringStyle(running);
                }
                current.push_back(copy);
            }
        }
        finished.push_back(std::move(current));
    }
    lines = std::move(finished);
    return *this;
}

// Appends the items of the markup to current, and moves current to finished at each line break.
// Both are shared with the nested calls, so a "br" inside a style tag also breaks the outer line.
// Returns the style in force at the end of this markup.
StringStyle Text::parseRaw(Video& video, const UTF32String& markup, const StringStyle& style, Lines& finished,
                           Line& current, unsigned int depth) {
    if (depth > MAX_NESTING) {
        ORVEK_THROW("Markup nests its tags deeper than " + std::to_string(MAX_NESTING) + " levels.");
    }
    // Once is enough: the contents and hints read at greater depths are parts of this same markup
    // and were counted with it.
    if (depth == 0) {
        checkNesting(markup);
    }
    StringStyle currentStyle(style);
    Text currentHint;
    std::size_t position = 0;
    // Kept from tag to tag while this one markup is read; a nested call reads another string and
    // has its own.
    Parser::Reading reading;
    // Captures by reference, so each string gets the style and hint in force when it is added; a
    // later tag does not change strings already added.
    auto addString = [&](std::size_t begin, std::size_t end) {
        auto* string = new String(UTF32String(markup.begin() + static_cast<std::ptrdiff_t>(begin),
                                              markup.begin() + static_cast<std::ptrdiff_t>(end)),
                                  currentStyle);
        string->setHint(currentHint);
        current.push_back(string);
    };
    while (position < markup.size()) {
        UTF32String name("");
        UTF32String content("");
        Parser::Attributes attributes;
        std::size_t tagStart = 0;
        std::size_t elementEnd = 0;
        Parser::parseXMLTag(markup, position, name, attributes, content, tagStart, elementEnd, &reading);
        // No tag is left, so the rest is text.
        if (tagStart == std::u32string::npos) {
            addString(position, markup.size());
            return currentStyle;
        }
        if (tagStart > position) {
            addString(position, tagStart);
        }
        // Moves past the whole element. Its content is handled from the separate copy below and is
        // not met again by this loop.
        position = elementEnd;
        if (name == "br") {
            // Gives an otherwise empty line an item in the current style, from which it can take
            // its height: "a<br/><br/>b" makes the lines "a", "" and "b".
            if (current.empty()) {
                current.push_back(new String(UTF32String(""), currentStyle));
            }
            finished.push_back(std::move(current));
            // A moved-from line has no state to rely on, so a fresh one is started.
            current = Line();
        } else if (name == "hint") {
            // The content becomes a text of its own, attached to the strings and icons added after
            // it in this call. Empty content gives a hint without lines, which ends the one
            // before.
            currentHint = Text(content.toString());
            currentHint.parse(video, depth + 1);
            // Skips the recursion below, which would add the hint's words to the visible line as
            // well.
            continue;
        } else if (name == "icon") {
            IconStyle iconStyle;
            std::string texture;
            for (const auto& attribute : attributes) {
                // The texture is the icon's name and not part of its style, so it is kept from
                // setAttribute.
                if (attribute.first == "texture") {
                    texture = attribute.second.toString();
                } else {
                    iconStyle.setAttribute(attribute);
                }
            }
            auto* icon = new Icon(texture, iconStyle);
            icon->setHint(currentHint);
            current.push_back(icon);
        } else if (name == "style") {
            // Done before the content is parsed, so that the content starts from the new style.
            currentStyle.set(*video.getStringStyleManager(), attributes);
        }
        if (!content.empty()) {
            // The returned style is dropped on purpose of scope: a style set by a tag inside the
            // content ends with that content. Tags with other names add nothing themselves, but
            // their content is still read here.
            parseRaw(video, content, currentStyle, finished, current, depth + 1);
        }
    }
    return currentStyle;
}

void Text::addStringStyle(const StringStyle& style) {
    for (Line& line : lines) {
        for (auto& item : line) {
            item->addStringStyle(style);
        }
    }
}

void Text::setStringStyle(const StringStyle& style) {
    for (Line& line : lines) {
        for (auto& item : line) {
            item->setStringStyle(style);
        }
    }
}

void Text::addIconStyle(const IconStyle& style) {
    for (Line& line : lines) {
        for (auto& item : line) {
            item->addIconStyle(style);
        }
    }
}

void Text::setIconStyle(const IconStyle& style) {
    for (Line& line : lines) {
        for (auto& item : line) {
            item->setIconStyle(style);
        }
    }
}

void Text::transform() {
    for (Line& line : lines) {
        for (auto& item : line) {
            item->transform();
        }
    }
}

// Looks no further than the first line.
bool Text::empty() const { return lines.empty() || lines.front().empty(); }

Text Text::getLine(unsigned int index) const {
    if (index >= lines.size()) {
        ORVEK_THROW("Invalid line.");
    }
    // Copies the line, so changes to the result do not reach this text.
    return Text(lines[index]);
}

// Joins the lines with "<br/>", so the comparisons with a std::string expect that form, not
// newlines.
std::string Text::toString() const {
    std::string result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            result += "<br/>";
        }
        for (const auto& item : lines[i]) {
            result += item->toString();
        }
    }
    return result;
}

bool Text::operator==(const Text& other) const { return lines == other.lines; }

bool operator==(const std::string& string, const Text& text) { return string == text.toString(); }
bool operator==(const Text& text, const std::string& string) { return string == text.toString(); }

unsigned int Text::getHeight(Video& video) const {
    unsigned int height = 0;
    for (const Line& line : lines) {
        height += line.getHeight(video);
    }
    return height;
}

unsigned int Text::getMaxLineWidth(Video& video) const {
    unsigned int width = 0;
    for (const Line& line : lines) {
        width = std::max(width, line.getWidth(video));
    }
    return width;
}

unsigned int Text::getMaxLineHeight(Video& video) const {
    unsigned int height = 0;
    for (const Line& line : lines) {
        height = std::max(height, line.getBaseHeight(video));
    }
    return height;
}

// Breaks each line into lines of at most maxWidth where it can, at spaces first and inside a word
// only if the word alone is too wide. The last parameter is not used. Existing line breaks stay,
// as each old line starts a new one.
Text& Text::wrapLines(Video& video, unsigned int maxWidth, unsigned int) {
    Lines result;
    for (const Line& line : lines) {
        Line current;
        unsigned int width = 0;
        // Whether the line so far ends in a space, where it may break.
        bool afterSpace = true;
        for (const auto& item : line) {
            if (!isString(*item)) {
                const unsigned int itemWidth = item->getWidth(video);
                if (width + itemWidth > maxWidth) {
                    result.push_back(std::move(current));
                    current = Line();
                    width = 0;
                }
                current.push_back(item->clone());
                width += itemWidth;
                afterSpace = false;
                continue;
            }
            const String& source = asString(*item);
            // The effective style is for measuring only. New strings get the source's own style,
            // so that its unset attributes stay unset.
            const StringStyle effective = source.getEffectiveStyle();
            Font& font = String::getFont(video, effective);
            // Gives the words below a string in this item's style to be added to; without it they
            // would join the item before, which may be an icon or have another style.
            auto* first = new String(UTF32String(""), source.getStyle());
            first->setPlain(source.isPlain());
            current.push_back(first);
            const UTF32String none("");
            const unsigned int spaceWidth = font.getLineWidth(UTF32String(" "), effective, none);
            for (UTF32String word : splitIntoWords(source)) {
                unsigned int wordWidth = font.getLineWidth(word, effective, none);
                // A piece of another style that goes on the word before it
                // without a space ("name" and "."): no break between them,
                // so the mark stays at the line's end even where it overhangs.
                const bool glued = width > 0 && !afterSpace && isClosingPunctuation(word);
                afterSpace = word.empty() ? afterSpace : word.back() == U' ';
                if (glued || width + wordWidth <= maxWidth) {
                    asString(current.back()) += word;
                    width += wordWidth;
                    continue;
                }
                if (!current.empty() && !current.front().empty()) {
                    result.push_back(std::move(current));
                }
                current = Line();
                if (!word.empty() && word.front() == U' ') {
                    // The break stands in for one space, so the new line does not begin with it.
                    // The width is unsigned, hence the test before subtracting.
                    word.erase(0, 1);
                    wordWidth = wordWidth > spaceWidth ? wordWidth - spaceWidth : 0;
                }
                if (wordWidth > maxWidth) {
                    std::vector<UTF32String> pieces = splitWord(word, float(maxWidth), font, effective);
                    // Each piece but the last fills a line of its own; the last stays open, so
                    // that the following words can go on after it.
                    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
                        Line own;
                        auto* piece = new String(pieces[i], source.getStyle());
                        piece->setPlain(source.isPlain());
                        own.push_back(piece);
                        result.push_back(std::move(own));
                    }
                    word = pieces.empty() ? UTF32String("") : pieces.back();
                    wordWidth = font.getLineWidth(word, effective, none);
                }
                auto* string = new String(word, source.getStyle());
                string->setPlain(source.isPlain());
                current.push_back(string);
                width = wordWidth;
            }
        }
        result.push_back(std::move(current));
    }
    lines = std::move(result);
    return *this;
}

std::vector<UTF32String> Text::splitWord(const UTF32String& word, float maxWidth, Font& font,
                                         const StringStyle& style) {
    std::vector<UTF32String> pieces;
    UTF32String piece("");
    float width = 0.0f;
    const UTF32String none("");
    // Adds up the widths of single characters and starts a new piece before the one that would
    // pass the limit. With maxWidth 10 and characters 4 wide, "abcde" gives "ab", "cd" and "e".
    for (char32_t c : word) {
        const float characterWidth = float(font.getLineWidth(UTF32String(static_cast<unsigned int>(c)), style, none));
        if (width + characterWidth > maxWidth) {
            pieces.push_back(piece);
            piece = UTF32String(static_cast<unsigned int>(c));
            width = characterWidth;
        } else {
            piece.push_back(c);
            width += characterWidth;
        }
    }
    if (!piece.empty()) {
        pieces.push_back(piece);
    }
    return pieces;
}

// Shortens the line in place, ending it in "...", at the first character or item that leaves no
// room for the ellipsis. With maxWidth 30, characters 5 wide and an ellipsis of 6, the fifth
// character gives 20 + 5 + 6 = 31, so four characters and the dots remain.
void Text::cut(Video& video, Lines::iterator line, float maxWidth) {
    String ellipsis(UTF32String("..."), StringStyle());
    float used = 0.0f;
    bool isCut = false;
    Line::Items& items = line->getItems();
    // No step in the loop header: erasing moves the next item to index i, so only the paths that
    // keep an item advance it.
    for (std::size_t i = 0; i < items.size();) {
        if (isCut) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        TextItem& item = *items[i];
        if (isString(item)) {
            String& string = asString(item);
            // The dots take the style of the string they may end, so their width is measured again
            // for each string.
            ellipsis.setStringStyle(string.getStyle());
            const float e = float(ellipsis.getWidth(video));
            for (std::size_t k = 0; k < string.size(); ++k) {
                const String one(UTF32String(static_cast<unsigned int>(string[k])), string.getStyle());
                float c = 0.0f;
                // Each character is measured after the one before it, and a string's first
                // character after the previous item, as Line::getWidth does for whole items.
                if (k > 0) {
                    c = float(one.getWidth(video, String(UTF32String(static_cast<unsigned int>(string[k - 1])),
                                                         string.getStyle())));
                } else if (i > 0) {
                    c = float(one.getWidth(video, *items[i - 1]));
                } else {
                    c = float(one.getWidth(video));
                }
                if (used + c + e >= maxWidth) {
                    string.erase(k);
                    string += "...";
                    used += e;
                    isCut = true;
                    break;
                }
                used += c;
            }
        } else {
            const float e = float(ellipsis.getWidth(video));
            const float c = float(item.getWidth(video));
            if (used + c + e >= maxWidth) {
                // Without a string before it to take the dots, the item is replaced by the
                // ellipsis, in the style of the last string met or the default one. Otherwise the
                // dots go onto that string and the item is removed.
                if (i == 0 || !isString(*items[i - 1])) {
                    items[i].reset(ellipsis.clone());
                    ++i;
                } else {
                    asString(*items[i - 1]) += "...";
                    items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
                }
                used += e;
                isCut = true;
                continue;
            }
            used += c;
        }
        ++i;
    }
}

void Text::render(Video& video, const orvek::core::Vector& position, const orvek::core::Vector& box,
                  unsigned int alignment, float alpha) {
    float x = position.getX();
    float y = position.getY();
    const float height = float(getHeight(video));
    // Alignment counts through a grid of three by three, row by row from the top left: 0 to 2 are
    // the top row, 3 to 5 the middle, 6 to 8 the bottom, so 5 is middle right. Larger values act
    // like 0.
    if (alignment >= 3 && alignment <= 5) {
        y += std::floor((box.getY() - height) * 0.5f);
    } else if (alignment >= 6 && alignment <= 8) {
        y += box.getY() - height;
    }
    const bool right = alignment == 2 || alignment == 5 || alignment == 8;
    const bool centre = alignment == 1 || alignment == 4 || alignment == 7;
    if (right) {
        x += box.getX();
    } else if (centre) {
        x += std::floor(box.getX() * 0.5f);
    }
    for (auto line = lines.begin(); line != lines.end(); ++line) {
        const float width = float(line->getWidth(video));
        const unsigned int lineHeight = line->getHeight(video);
        const float start = right ? x - width : centre ? x - std::floor(width * 0.5f) : x;
        // Pass 0 comes last, so what it draws lies over the other two where they overlap.
        for (unsigned int pass : {1u, 2u, 0u}) {
            renderLine(video, orvek::core::Vector(start, y), line, lineHeight, pass, alpha);
        }
        y += float(lineHeight);
    }
}

void Text::renderLine(Video& video, orvek::core::Vector position, Lines::iterator line, unsigned int lineHeight,
                      unsigned int pass, float alpha) {
    // Stands in as the neighbour of the first item, since render needs a previous item; it has to
    // outlive the loop because previous points to it.
    const String start(UTF32String(""), StringStyle());
    const TextItem* previous = &start;
    float pen = position.getX();
    for (auto& item : *line) {
        pen += float(item->render(video, orvek::core::Vector(pen, position.getY()), lineHeight, pass, alpha,
                                  *previous));
        previous = item.get();
    }
}

// The point is relative to the top left of the text, with no alignment applied. Returns null if no
// item is there; otherwise the item still belongs to this text, and the pointer lasts only until
// its lines change.
const TextItem* Text::getItem(Video& video, const orvek::core::Vector& point) const {
    if (lines.empty()) {
        return nullptr;
    }
    // With a single line the height of the point is not looked at.
    const Line* line = &lines.front();
    if (lines.size() > 1) {
        // Lines stack from the top by their heights, as they are drawn.
        float top = 0.0f;
        line = nullptr;
        for (const Line& candidate : lines) {
            top += float(candidate.getHeight(video));
            // The lower edge belongs to the next line: with two lines of height 20, y = 20 picks
            // the second and y = 40 none.
            if (point.getY() < top) {
                line = &candidate;
                break;
            }
        }
        if (line == nullptr) {
            return nullptr;
        }
    }
    float width = 0.0f;
    for (std::size_t i = 0; i < line->size(); ++i) {
        width += float(i == 0 ? (*line)[i].getWidth(video) : (*line)[i].getWidth(video, (*line)[i - 1]));
        if (width >= point.getX()) {
            return &(*line)[i];
        }
    }
    return nullptr;
}

} // namespace orvek::video
