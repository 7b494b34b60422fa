/*
 * Folds the six attributes into the four numbers that apply uses: "sub" becomes a negative addend
 * and "div" divides the factor. Addends and factors are checked for finiteness both as read and
 * once combined, while bounds are clamped into the finite range.
 */
#include "game/World/ValueEffect.h"

#include <cmath>
#include <limits>
#include <string>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Logger.h"
#include "game/World/DataReader.h"

namespace tarsune::world {

namespace {

constexpr double LARGEST = std::numeric_limits<double>::max();

// A non-finite attribute would carry NaN or an infinity into every value the
// effect touches; it takes its default instead.
double finiteOr(double value, double defaultValue, const char* name) {
    if (std::isfinite(value)) {
        return value;
    }
    ORVEK_WARNING(std::string("Value effect attribute \"") + name + "\" is not finite. Using its default.");
    return defaultValue;
}

} // namespace

ValueEffect::ValueEffect() : add(0.0), max(LARGEST), min(-LARGEST), mul(1.0) {}

ValueEffect::ValueEffect(const boost::property_tree::ptree& element) : ValueEffect() {
    load(element);
}

void ValueEffect::load(const boost::property_tree::ptree& element) {
    const double addValue = finiteOr(DataReader::getDouble(element, "<xmlattr>.add", 0.0), 0.0, "add");
    const double subValue = finiteOr(DataReader::getDouble(element, "<xmlattr>.sub", 0.0), 0.0, "sub");
    const double mulValue = finiteOr(DataReader::getDouble(element, "<xmlattr>.mul", 1.0), 1.0, "mul");
    double divValue = finiteOr(DataReader::getDouble(element, "<xmlattr>.div", 1.0), 1.0, "div");
    const double maxValue = DataReader::getDouble(element, "<xmlattr>.max", LARGEST);
    const double minValue = DataReader::getDouble(element, "<xmlattr>.min", -LARGEST);
    if (divValue == 0.0) {
        ORVEK_WARNING("Value effect with \"div\" 0. Dividing by 1 instead.");
        divValue = 1.0;
    }
    // Finite inputs can still overflow when combined, so the results are checked again: mul 1e300
    // with div 1e-300 gives an infinity, and the factor falls back to 1. Ordinarily add 5, sub 2,
    // mul 3, div 2 give addend 3 and factor 1.5.
    add = finiteOr(addValue - subValue, 0.0, "add");
    mul = finiteOr(mulValue / divValue, 1.0, "mul");
    // NaN is tested first because fmax returns its other argument for one: a NaN maximum would
    // become -LARGEST and force every value down to it.
    max = std::isnan(maxValue) ? LARGEST : std::fmin(std::fmax(maxValue, -LARGEST), LARGEST);
    min = std::isnan(minValue) ? -LARGEST : std::fmin(std::fmax(minValue, -LARGEST), LARGEST);
}

} // namespace tarsune::world
