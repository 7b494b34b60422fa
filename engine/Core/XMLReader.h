#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <boost/property_tree/ptree_fwd.hpp>

namespace orvek::core {

// The one way the engine and the game read XML documents into property trees.
// Every document comes from outside (data files, user copies, settings, files a
// peer handed over), and the tree reader recurses once per nesting level, so a
// document is measured before it is parsed: one larger than MAX_SIZE bytes or
// nested deeper than MAX_DEPTH elements is refused with an Exception naming the
// document, never parsed. Parse errors are thrown as Exceptions too.
class XMLReader {
public:
    XMLReader() = delete;

    static constexpr std::size_t MAX_SIZE = 64u * 1024u * 1024u;
    static constexpr std::size_t MAX_DEPTH = 256;

    // Reads the file at `path`. `flags` are the tree reader's flags
    // (boost::property_tree::xml_parser::no_comments, trim_whitespace, ...).
    static void readFile(const std::string& path, boost::property_tree::ptree& tree, int flags = 0);
    // Reads a document held in memory; `name` is used in error messages.
    static void readText(std::string_view text, boost::property_tree::ptree& tree, int flags = 0,
                         const std::string& name = "XML text");

    // The deepest element nesting of a document, found without parsing it. Stops
    // counting (and returns) as soon as `limit` is passed. Text inside comments,
    // processing instructions, CDATA sections and quoted attribute values is not
    // markup and does not count.
    static std::size_t measureDepth(std::string_view text, std::size_t limit = MAX_DEPTH);
};

} // namespace orvek::core
