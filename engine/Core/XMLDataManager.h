#pragma once

#include <memory>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/DataManager.h"

namespace orvek::core {

// A named-object registry filled from the child elements of one XML element.
// T is constructed from a child entry (its tag and subtree) and reports the
// name it is stored under through getName.
template <typename T>
class XMLDataManager : public DataManager<T> {
public:
    XMLDataManager() = default;
    ~XMLDataManager() override = default;

    // Replaces the contents with one object per child element, in document
    // order; a later child with the same name replaces an earlier one. The
    // element's own attributes ("<xmlattr>") and comments ("<xmlcomment>")
    // are not children and are passed over. An exception from T's constructor
    // leaves the objects of the children before it stored.
    void load(const boost::property_tree::ptree& tree) {
        this->clear(true);
        for (const auto& child : tree) {
            if (child.first == "<xmlattr>" || child.first == "<xmlcomment>") {
                continue;
            }
            std::unique_ptr<T> object(new T(child));
            this->set(object->getName(), object.get());
            object.release();
        }
    }
};

} // namespace orvek::core
