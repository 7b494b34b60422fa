#include "engine/Core/XMLReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <fstream>
#include <vector>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/RegularFile.h"

namespace orvek::core {

namespace {

// Skips from `at` past the first occurrence of `end`; returns the text's size
// when it never comes (the parser reports the unterminated construct).
std::size_t skipPast(std::string_view text, std::size_t at, std::string_view end) {
    const std::size_t found = text.find(end, at);
    return found == std::string_view::npos ? text.size() : found + end.size();
}

// Skips a document type declaration from `at` past its closing '>', the first
// one outside the bracketed internal subset: the parser ends it at the same
// place (it knows no quoted literals there).
std::size_t skipDeclaration(std::string_view text, std::size_t at) {
    std::size_t brackets = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            if (brackets > 0) {
                --brackets;
            }
        } else if (c == '>' && brackets == 0) {
            return at + 1;
        }
    }
    return text.size();
}

void parse(std::string_view text, boost::property_tree::ptree& tree, int flags, const std::string& name) {
    if (text.size() > XMLReader::MAX_SIZE) {
        ORVEK_THROW(name + ": the document is larger than " + std::to_string(XMLReader::MAX_SIZE) + " bytes.");
    }
    if (XMLReader::measureDepth(text) > XMLReader::MAX_DEPTH) {
        ORVEK_THROW(name + ": elements are nested deeper than " + std::to_string(XMLReader::MAX_DEPTH) + " levels.");
    }
    // The parser works in place on a terminated copy of the text. Boost's
    // stream reader makes that copy a character at a time through the
    // stream's buffer, which took a twentieth of loading the data set under
    // the sanitizers; this is the same parse and the same tree from one copy.
    namespace xml = boost::property_tree::xml_parser;
    namespace rapidxml = boost::property_tree::detail::rapidxml;
    std::vector<char> buffer;
    buffer.reserve(text.size() + 1);
    buffer.assign(text.begin(), text.end());
    buffer.push_back('\0');
    boost::property_tree::ptree document;
    try {
        constexpr int trimmed = rapidxml::parse_normalize_whitespace | rapidxml::parse_trim_whitespace;
        rapidxml::xml_document<char> parsed;
        if ((flags & xml::no_comments) != 0) {
            if ((flags & xml::trim_whitespace) != 0) {
                parsed.parse<trimmed>(buffer.data());
            } else {
                parsed.parse<0>(buffer.data());
            }
        } else if ((flags & xml::trim_whitespace) != 0) {
            parsed.parse<trimmed | rapidxml::parse_comment_nodes>(buffer.data());
        } else {
            parsed.parse<rapidxml::parse_comment_nodes>(buffer.data());
        }
        for (rapidxml::xml_node<char>* child = parsed.first_node(); child != nullptr; child = child->next_sibling()) {
            xml::read_xml_node(child, document, flags);
        }
    } catch (const rapidxml::parse_error& e) {
        const auto line = std::count(buffer.data(), e.where<char>(), '\n') + 1;
        ORVEK_THROW(name + ": line " + std::to_string(line) + ": " + e.what());
    }
    tree.swap(document);
}

} // namespace

std::size_t XMLReader::measureDepth(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('<', at);
        if (open == std::string_view::npos) {
            break;
        }
        const std::string_view rest = text.substr(open);
        if (rest.starts_with("<!--")) {
            at = skipPast(text, open + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            at = skipPast(text, open + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            at = skipPast(text, open + 2, "?>");
        } else if (rest.starts_with("<!")) {
            at = skipDeclaration(text, open + 2);
        } else if (rest.starts_with("</")) {
            if (depth > 0) {
                --depth;
            }
            at = skipPast(text, open + 2, ">");
        } else {
            // A start tag: find its end outside quoted attribute values.
            std::size_t position = open + 1;
            char quote = 0;
            bool selfClosing = false;
            for (; position < text.size(); ++position) {
                const char c = text[position];
                if (quote != 0) {
                    if (c == quote) {
                        quote = 0;
                    }
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    selfClosing = text[position - 1] == '/';
                    break;
                }
            }
            at = position < text.size() ? position + 1 : text.size();
            if (!selfClosing) {
                ++depth;
                if (depth > deepest) {
                    deepest = depth;
                    if (deepest > limit) {
                        return deepest;
                    }
                }
            }
        }
    }
    return deepest;
}

void XMLReader::readFile(const std::string& path, boost::property_tree::ptree& tree, int flags) {
    // Only a regular file: a folder opens as a stream whose size reads as
    // absurdly large, and a named pipe would block the reader for ever.
    const int fd = RegularFile::open(path);
    if (fd < 0) {
        const int code = errno;
        if (code == EISDIR) {
            ORVEK_THROW(path + ": cannot read file: " + std::strerror(code));
        }
        if (code == EINVAL) {
            ORVEK_THROW(path + ": cannot read file: it is no regular file.");
        }
        ORVEK_THROW(path + ": cannot open file: " + std::strerror(code));
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        close(fd);
        ORVEK_THROW(path + ": cannot read file.");
    }
    if (static_cast<unsigned long long>(status.st_size) > MAX_SIZE) {
        close(fd);
        ORVEK_THROW(path + ": the document is larger than " + std::to_string(MAX_SIZE) + " bytes.");
    }
    std::string text(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t count = ::read(fd, text.data() + filled, text.size() - filled);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            close(fd);
            ORVEK_THROW(path + ": cannot read file.");
        }
        filled += static_cast<std::size_t>(count);
    }
    close(fd);
    parse(text, tree, flags, path);
}

void XMLReader::readText(std::string_view text, boost::property_tree::ptree& tree, int flags, const std::string& name) {
    parse(text, tree, flags, name);
}

} // namespace orvek::core
