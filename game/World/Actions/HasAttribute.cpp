#include "game/World/Actions/HasAttribute.h"

#include <boost/property_tree/ptree.hpp>

namespace tarsune::world {

Actions::HasAttribute::HasAttribute(const boost::property_tree::ptree& element)
    : attribute(element.get<std::string>("<xmlattr>.attribute")) {}

} // namespace tarsune::world
