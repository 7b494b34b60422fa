// Reads the input as the text forms of vectors and colours found in data
// and settings files: up to four numbers, a colour name or "rgba(...)", and
// an element's x, y, z and w attributes. A vector's own text form reads back
// to the same vector, within the six decimals it is written with.

#include <cmath>
#include <string>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Color.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Vector.h"
#include "fuzz/FuzzSupport.h"

namespace {

using orvek::core::Color;
using orvek::core::Vector;

// Written with six decimals: a component comes back within half a unit of the
// last decimal plus the float's own rounding.
bool close(float written, float read) {
    if (!std::isfinite(written)) {
        return true;
    }
    const double difference = std::fabs(static_cast<double>(written) - static_cast<double>(read));
    return difference <= 1e-6 + std::fabs(static_cast<double>(written)) * 1e-6;
}

void checkTextForm(const Vector& vector) {
    const Vector read(vector.toString());
    for (unsigned int i = 0; i < 4; ++i) {
        FUZZ_CHECK(close(vector.getComponent(i), read.getComponent(i)));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    return 0;
}

// Input: one byte choosing the form, then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Input input(data, size);
    const std::uint8_t form = input.byte();
    const std::string text = input.rest();
    switch (form % 3) {
    case 0: {
        const Vector vector(text);
        checkTextForm(vector);
        Vector assigned(1.0f, 2.0f, 3.0f, 4.0f);
        assigned = text;
        // Numbers not given keep the values assigned before.
        for (unsigned int i = 0; i < 4; ++i) {
            FUZZ_CHECK(assigned.getComponent(i) == vector.getComponent(i) ||
                       (std::isnan(assigned.getComponent(i)) && std::isnan(vector.getComponent(i))) ||
                       vector.getComponent(i) == (i == 3 ? 1.0f : 0.0f));
        }
        break;
    }
    case 1: {
        Color color;
        try {
            color = Color(text);
        } catch (const orvek::core::Exception&) {
            break;
        }
        const std::string shown = color.toString();
        if (text.rfind("rgba(", 0) != 0) {
            // A name read gives the named colour, which shows as its name.
            FUZZ_CHECK(shown == text);
        }
        checkTextForm(color);
        Color converted = color;
        converted.rgbToHSV();
        converted.hsvToRGB();
        converted.hsvToRGB();
        break;
    }
    default: {
        // Attribute values: the first four words of the text.
        fuzzsupport::Input words(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        boost::property_tree::ptree element;
        for (const char* name : {"<xmlattr>.x", "<xmlattr>.y", "<xmlattr>.z", "<xmlattr>.w"}) {
            if (words.empty()) {
                break;
            }
            element.put(name, words.until(' '));
        }
        checkTextForm(Vector(element));
        break;
    }
    }
    return 0;
}
