/*
 * Converts vectors from text and XML and back to text, fits them to boxes and polygons, and hashes
 * them. The string constructor relies on the string assignment, which also reads what toString
 * writes. Both polygon functions walk the edges with the same test, the sign of a 2D cross
 * product, which is positive to the left of an edge.
 */
#include "engine/Core/Vector.h"

#include "engine/Core/Box.h"
#include "engine/Core/LexicalCast.h"

#include <boost/functional/hash.hpp>
#include <boost/property_tree/ptree.hpp>

#include <ostream>
#include <sstream>

namespace orvek::core {

// The default constructor runs first, so "1 2" gives (1, 2, 0, 1).
Vector::Vector(const std::string& text) : Vector() {
    *this = text;
}

Vector::Vector(const boost::property_tree::ptree& element)
    : components{element.get<float>("<xmlattr>.x", 0.0f), element.get<float>("<xmlattr>.y", 0.0f),
                 element.get<float>("<xmlattr>.z", 0.0f), element.get<float>("<xmlattr>.w", 1.0f)} {}

Vector& Vector::operator=(const std::string& text) {
    std::istringstream stream(text);
    for (int i = 0; i < 4; ++i) {
        // Read into a local, because a failed read can store 0 and would wipe a component that
        // must keep its value.
        float value;
        if (!(stream >> value)) {
            break;
        }
        components[i] = value;
    }
    return *this;
}

Vector& Vector::clampToBox(const Box& box) {
    const Vector& minimum = box.getMinCorner();
    const Vector& maximum = box.getMaxCorner();
    for (int i = 0; i < 3; ++i) {
        if (components[i] < minimum.components[i]) {
            components[i] = minimum.components[i];
        }
        if (components[i] > maximum.components[i]) {
            components[i] = maximum.components[i];
        }
    }
    return *this;
}

Vector& Vector::clampXYToPolygon(const std::vector<Vector>& polygon) {
    for (std::size_t i = 1; i < polygon.size(); ++i) {
        const Vector& previous = polygon[i - 1];
        const Vector& current = polygon[i];
        const float dx = current.components[0] - previous.components[0];
        const float dy = current.components[1] - previous.components[1];
        const float dz = current.components[2] - previous.components[2];
        // Measured from the point as earlier edges have moved it, so the order of the vertices
        // matters.
        const float rx = components[0] - previous.components[0];
        const float ry = components[1] - previous.components[1];
        // For the edge (0, 0, 0) to (0, 2, 0) and the point (-1, 1) this is 0 * 1 - 2 * -1 = 2, so
        // the point is moved: t = 2 / 4 = 0.5 gives (0, 1). Two equal vertices give 0 and are
        // skipped, which avoids a division by zero.
        if (dx * ry - dy * rx > 0.0f) {
            const float t = (rx * dx + ry * dy) / (dx * dx + dy * dy + dz * dz);
            components[0] = previous.components[0] + dx * t;
            components[1] = previous.components[1] + dy * t;
        }
    }
    return *this;
}

bool Vector::isXYInsidePolygon(const std::vector<Vector>& polygon) const {
    for (std::size_t i = 1; i < polygon.size(); ++i) {
        const Vector& previous = polygon[i - 1];
        const Vector& current = polygon[i];
        const float dx = current.components[0] - previous.components[0];
        const float dy = current.components[1] - previous.components[1];
        const float rx = components[0] - previous.components[0];
        const float ry = components[1] - previous.components[1];
        // A point on the edge's line gives 0 and still counts as inside.
        if (dx * ry - dy * rx > 0.0f) {
            return false;
        }
    }
    return true;
}

std::string Vector::toString() const {
    // Without core:: the name would find this member, which hides the free function.
    return core::toString(components[0]) + " " + core::toString(components[1]) + " " +
           core::toString(components[2]) + " " + core::toString(components[3]);
}

std::ostream& operator<<(std::ostream& stream, const Vector& vector) {
    return stream << vector.toString();
}

// boost::hash finds this function by its name and namespace, so both must stay.
std::size_t hash_value(const Vector& vector) {
    const float* components = vector.getComponents();
    return boost::hash_range(components, components + 4);
}

} // namespace orvek::core
