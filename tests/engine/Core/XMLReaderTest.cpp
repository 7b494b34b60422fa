/*
 * Checks the limits XMLReader places on documents before and while they become a property tree,
 * and the messages of its exceptions. Depth is measured on the raw text; reading refuses what is
 * too deep, too large, malformed or not a regular file. Several tests put a marker into the tree
 * first, to show that a refused document leaves the caller's data as it was.
 */
#include "engine/Core/Exception.h"
#include "engine/Core/XMLReader.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <boost/property_tree/ptree.hpp>

using orvek::core::Exception;
using orvek::core::XMLReader;

namespace {

// Builds one element inside another: a depth of 2 gives "<a><a></a></a>".
std::string nested(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += "<a>";
    }
    for (std::size_t i = 0; i < depth; ++i) {
        text += "</a>";
    }
    return text;
}

} // namespace

TEST(XMLReader, MeasuresNestingOutsideMarkupFreeText) {
    // The depth is the largest number of elements open at once, and a self-closing tag adds none,
    // so "<a/>" counts 0. Tags inside comments, CDATA and quoted attribute values are passed over.
    // The text need not be well formed: "<a><b><c>" counts 3.
    const struct {
        const char* text;
        std::size_t depth;
    } cases[] = {
        {"", 0},
        {"<a/>", 0},
        {"<a></a>", 1},
        {"<a><b/><b><c/></b></a>", 2},
        {"<?xml version=\"1.0\"?><!DOCTYPE a><a>x</a>", 1},
        {"<a><!-- <b><c><d> --></a>", 1},
        {"<a><![CDATA[<b><c>]]></a>", 1},
        {"<a x=\"/>\" y='<b>'><b></b></a>", 2},
        {"<a><b><c>", 3},
        // A '>' inside the declaration's internal subset does not end it.
        {"<!DOCTYPE x [ <!ENTITY e '>'> <z '> ]><a><b></b></a>", 2},
        {"<!DOCTYPE x [<!ELEMENT a ANY> [nested]]><a><b><c/></b></a>", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XMLReader::measureDepth(c.text), c.depth) << c.text;
    }
}

TEST(XMLReader, ReadsDocumentsUpToTheDepthLimit) {
    boost::property_tree::ptree tree;
    // The limit is inclusive: 256 levels are read, and the next test shows 257 refused.
    ASSERT_NO_THROW(XMLReader::readText(nested(XMLReader::MAX_DEPTH), tree));
    EXPECT_EQ(tree.count("a"), 1u);
}

TEST(XMLReader, RefusesDeepSizeAndBrokenDocumentsWithTheirName) {
    boost::property_tree::ptree tree;
    // Marker checked after each refusal, which shows that the tree is neither cleared nor partly
    // filled.
    tree.put("kept", 1);
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {nested(XMLReader::MAX_DEPTH + 1), "doc: elements are nested deeper than 256 levels."},
        {nested(1000000), "doc: elements are nested deeper than 256 levels."},
        {"<!DOCTYPE x [ <!ENTITY e '>'> <z '> ]> " + nested(300000), "doc: elements are nested deeper than 256 levels."},
        {std::string(XMLReader::MAX_SIZE + 1, ' '), "doc: the document is larger than"},
        {"<a><b></a>", "doc: line 1:"},
    };
    for (const auto& c : cases) {
        try {
            // The last argument is the name that the messages begin their description with, in
            // place of a file path.
            XMLReader::readText(c.text, tree, 0, "doc");
            // Cut to 40 characters, as some of these texts run to megabytes.
            ADD_FAILURE() << "accepted " << c.text.substr(0, 40);
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(tree.get<int>("kept"), 1) << "a refused document changed the tree";
    }
}

TEST(XMLReader, MissingFileNamesThePath) {
    boost::property_tree::ptree tree;
    try {
        XMLReader::readFile("/nonexistent/tarsune.xml", tree);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/tarsune.xml: cannot open file"), std::string::npos) << e.what();
    }
}

TEST(XMLReader, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
    // No writer ever comes: opening the pipe as a file would wait for ever.
    const std::string pipe = ::testing::TempDir() + "XMLReaderPipe.xml";
    // mkfifo fails if the path exists, so a pipe left by an interrupted run is removed first.
    std::remove(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    boost::property_tree::ptree tree;
    tree.put("kept", 1);
    try {
        XMLReader::readFile(pipe, tree);
        ADD_FAILURE() << "a named pipe was read";
    } catch (const Exception& e) {
        // Only the ending is compared, because the exception puts text of its own before the
        // message.
        EXPECT_TRUE(std::string(e.what()).ends_with(pipe + ": cannot read file: it is no regular file.")) << e.what();
    }
    EXPECT_EQ(tree.get<int>("kept"), 1);
    std::remove(pipe.c_str());
}

TEST(XMLReader, FolderIsNamedAsAFolder) {
    const std::string folder = ::testing::TempDir();
    boost::property_tree::ptree tree;
    tree.put("kept", 1);
    try {
        XMLReader::readFile(folder, tree);
        ADD_FAILURE() << "a folder was read";
    } catch (const Exception& e) {
        // The final words are the system's text for reading a directory, so this check depends on
        // the platform's wording.
        EXPECT_TRUE(std::string(e.what()).ends_with(": Error: " + folder + ": cannot read file: Is a directory")) << e.what();
    }
    EXPECT_EQ(tree.get<int>("kept"), 1);
}
