#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

namespace tarsune::world {

// One numeric rule change: value x factor + addend, then clamped to [min, max]
// (the lower bound first). Read from the attributes "add", "sub", "mul",
// "div", "max" and "min" of one element; a plain value, never changed after
// it is built.
class ValueEffect {
public:
    // The identity: adds 0, multiplies by 1, bounds are the finite extremes.
    ValueEffect();
    explicit ValueEffect(const boost::property_tree::ptree& element);

    // Reads the six attributes; one that is absent or not wholly a number
    // takes its default. A "div" of 0 counts as 1 (with a warning), and a
    // factor, addend or bound that is not finite is refused the same way, so
    // that apply never yields NaN or an infinity.
    void load(const boost::property_tree::ptree& element);

    void apply(double& value) const {
        double v = value * mul + add;
        // An undefined product (an infinite value times 0, or a NaN handed
        // in) counts as 0; the bounds then turn infinities finite.
        if (v != v) {
            v = 0.0;
        }
        if (v < min) {
            v = min;
        }
        if (v > max) {
            v = max;
        }
        value = v;
    }

    double getAdd() const { return add; }
    double getMax() const { return max; }
    double getMin() const { return min; }
    double getMul() const { return mul; }

private:
    double add;
    double max;
    double min;
    double mul;
};

} // namespace tarsune::world
