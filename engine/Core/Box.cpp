/*
 * Reads and writes a box as text; the stream operator uses the corner order and separator that the
 * assignment from text expects, so both must change together.
 */
#include "engine/Core/Box.h"

#include "engine/Core/StringTokenizer.h"

#include <ostream>

namespace orvek::core {

Box::Box(const std::string& text) : maxCorner(), minCorner() {
    *this = text;
}

Box& Box::operator=(const std::string& text) {
    StringTokenizer tokenizer(text, "; ");
    minCorner = tokenizer.nextToken();
    maxCorner = tokenizer.nextToken();
    return *this;
}

std::ostream& operator<<(std::ostream& stream, const Box& box) {
    return stream << box.getMinCorner() << "; " << box.getMaxCorner();
}

} // namespace orvek::core
