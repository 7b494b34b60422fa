/*
 * Runs Parser::parseXMLTag on short literal strings and checks what it extracts, what it leaves
 * alone and what it refuses. Three of the tests go through parse(), which calls the parser once
 * and turns its output parameters into a Tag of plain strings. The test on appending calls the
 * parser directly, because it has to carry one attribute list and the end position from one call
 * to the next.
 */
#include "engine/Video/Parser.h"

#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvek::video::Parser;
using orvek::video::UTF32String;

// start is the index of the '<' and end is one past the last character of the element, so
// "ab<br/>cd" gives 2 and 7.
struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string content;
    std::size_t start = 0;
    std::size_t end = 0;
};

// The "?" put into name and content beforehand lets a test tell an output the parser left
// untouched from one it set to empty text.
Tag parse(const std::string& text, std::size_t position = 0) {
    UTF32String name("?");
    UTF32String content("?");
    Parser::Attributes attributes;
    Tag tag;
    Parser::parseXMLTag(UTF32String(text), position, name, attributes, content, tag.start, tag.end);
    tag.name = name.toString();
    tag.content = content.toString();
    for (const auto& attribute : attributes) {
        tag.attributes.emplace_back(attribute.first.toString(), attribute.second.toString());
    }
    return tag;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct TagCase {
    std::string text;
    std::string name;
    Pairs attributes;
    std::string content;
    std::size_t start;
    std::size_t end;
};

TEST(Parser, ReadsTagsAttributesAndContent) {
    // Names and attribute names keep a trailing space, as in "br " and "v ". Content is raw text
    // in which nested tags are not taken apart: in the nested hint case the start tag takes 6
    // characters, the content 16 and the closing tag 7, so end is 29.
    const TagCase cases[] = {
        {"<br/>", "br", {}, "", 0, 5},
        {"<br />", "br ", {}, "", 0, 6},
        {"ab<br/>cd", "br", {}, "", 2, 7},
        {"<style name='Default' color='Gray'/>", "style", {{"name", "Default"}, {"color", "Gray"}}, "", 0, 36},
        {"<icon texture='Resources/Credits'/>", "icon", {{"texture", "Resources/Credits"}}, "", 0, 35},
        {"<a v='x>y'/>", "a", {{"v", "x>y"}}, "", 0, 12},
        {"<a v='x' />", "a", {{"v", "x"}}, "", 0, 11},
        {"<a v='1'w='2'/>", "a", {{"v", "1"}, {"w", "2"}}, "", 0, 15},
        {"<a v ='1'/>", "a", {{"v ", "1"}}, "", 0, 11},
        {"<a v= '1'/>", "a", {{"v", "1"}}, "", 0, 11},
        {"<style color='Red'>red</style>after", "style", {{"color", "Red"}}, "red", 0, 30},
        {"<hint>word</hint>more", "hint", {}, "word", 0, 17},
        {"<hint>a<b>c</b>d<br/>e</hint>f", "hint", {}, "a<b>c</b>d<br/>e", 0, 29},
        {"<hint>word", "hint", {}, "", 0, 6},
        {"</hint>", "/hint", {}, "", 0, 7},
        // A stray "/>" in the content closes nothing; without a closing tag
        // the element ends after its start tag.
        {"<a>b/>c>", "a", {}, "", 0, 3},
    };
    for (const auto& c : cases) {
        const Tag tag = parse(c.text);
        EXPECT_EQ(tag.name, c.name) << c.text;
        EXPECT_EQ(tag.attributes, c.attributes) << c.text;
        EXPECT_EQ(tag.content, c.content) << c.text;
        EXPECT_EQ(tag.start, c.start) << c.text;
        EXPECT_EQ(tag.end, c.end) << c.text;
    }
}

TEST(Parser, TextWithoutTagWritesOnlyTheStart) {
    // The '<' is at index 6, so a search from 7 finds no tag.
    const Tag tag = parse("plain <br/>", 7);
    EXPECT_EQ(tag.start, std::u32string::npos);
    EXPECT_EQ(tag.name, "?");
    EXPECT_EQ(tag.content, "?");
}

TEST(Parser, AppendsToTheAttributesGiven) {
    UTF32String name("");
    UTF32String content("");
    Parser::Attributes attributes;
    std::size_t start = 0;
    std::size_t end = 0;
    const UTF32String text("<a x='1'/><b y='2'/>");
    Parser::parseXMLTag(text, 0, name, attributes, content, start, end);
    // The first tag is 10 characters long, so this call starts at 10, on the second '<'. The name
    // is replaced while the attributes pile up; a caller who wants one tag's attributes must pass
    // an empty list.
    Parser::parseXMLTag(text, end, name, attributes, content, start, end);
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_TRUE(attributes[0].first == "x");
    EXPECT_TRUE(attributes[1].first == "y");
    EXPECT_TRUE(name == "b");
}

TEST(Parser, MalformedTagsThrow) {
    const std::pair<std::string, std::string> cases[] = {
        {"text <br", "Expected closing >."},
        {"<a v='1' / >", "Expected closing >."},
        {"<a v='1' x>", "Expected = for each attribute."},
        {"<a v=1>", "Expected starting ' for attribute value."},
        {"<a v='1>", "Expected ending ' for attribute value."},
    };
    for (const auto& c : cases) {
        // The expected text may stand anywhere in the message. An exception of another type is not
        // caught here and fails the test.
        try {
            parse(c.first);
            ADD_FAILURE() << c.first << " did not throw";
        } catch (const orvek::core::Exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.second), std::string::npos) << c.first << ": " << error.what();
        }
    }
}

} // namespace
