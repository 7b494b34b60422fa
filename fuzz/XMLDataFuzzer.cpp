// Reads the input as an XML data file through the XML reader and fills a
// named-object registry from the root element's children, the way the data
// loaders do: each object takes its name, a position (attributes x, y, z, w)
// and a colour from its element.

#include <cmath>
#include <string>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "engine/Core/Color.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Vector.h"
#include "engine/Core/XMLDataManager.h"
#include "engine/Core/XMLReader.h"
#include "fuzz/FuzzSupport.h"

namespace {

using boost::property_tree::ptree;

// A data object as the loaders define them; a child without a name is refused.
class Entry {
public:
    explicit Entry(const ptree::value_type& element)
        : name(element.second.get<std::string>("<xmlattr>.name", "")), position(element.second) {
        if (name.empty()) {
            throw orvek::core::Exception("An entry without a name.");
        }
        const auto color = element.second.get_optional<std::string>("<xmlattr>.color");
        if (color) {
            this->color = orvek::core::Color(*color);
        }
    }
    const std::string& getName() const { return name; }

private:
    std::string name;
    orvek::core::Vector position;
    orvek::core::Color color;
};

class Entries : public orvek::core::XMLDataManager<Entry> {
public:
    using orvek::core::DataManager<Entry>::data;
};

// Counts the elements of a tree; the reader refuses documents nested deeper
// than its limit, so the recursion is bounded.
std::size_t countElements(const ptree& tree, std::size_t depth) {
    FUZZ_CHECK(depth <= orvek::core::XMLReader::MAX_DEPTH + 2);
    std::size_t count = 0;
    for (const auto& child : tree) {
        count += 1 + countElements(child.second, depth + 1);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    return 0;
}

// Input: one byte of reader flags, then the document.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace xml = boost::property_tree::xml_parser;
    fuzzsupport::Input input(data, size);
    const std::uint8_t choice = input.byte();
    const std::string document = input.rest();
    int flags = 0;
    if ((choice & 1) != 0) {
        flags |= xml::no_comments;
    }
    if ((choice & 2) != 0) {
        flags |= xml::trim_whitespace;
    }
    ptree tree;
    try {
        orvek::core::XMLReader::readText(document, tree, flags, "fuzz input");
    } catch (const orvek::core::Exception&) {
        return 0;
    }
    countElements(tree, 0);
    for (const auto& root : tree) {
        Entries entries;
        try {
            entries.load(root.second);
        } catch (const orvek::core::Exception&) {
        }
        for (const auto& [name, entry] : entries.data) {
            FUZZ_CHECK(entry != nullptr && entry->getName() == name);
        }
    }
    return 0;
}
