#include "engine/Core/Rand.h"

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"

#include <climits>
#include <cmath>
#include <ctime>

namespace orvek::core {

thread_local std::unique_ptr<Rand> rng;

Rand& getThreadRand() {
    if (!rng) {
        rng = std::make_unique<Rand>(0);
    }
    return *rng;
}

Rand::Rand(unsigned int seed) : generator(seed) {}

void Rand::seed(unsigned int value) {
    generator.seed(value);
}

void Rand::seed() {
    generator.seed(static_cast<unsigned int>(std::time(nullptr)));
}

template <typename T>
T Rand::getReal(T min, T max) {
    if (max == min) {
        return min;
    }
    if (!(min < max) || !std::isfinite(max - min)) {
        ORVEK_THROW("Invalid range from \"" + toString(min) + "\" to \"" + toString(max) + "\".");
    }
    // (max - min) / 2^32 per step of the twister's 32-bit output.
    const T factor = (max - min) * static_cast<T>(1.0 / 4294967296.0);
    for (;;) {
        // Rounding can carry the result up to max: draw again then.
        const T result = min + static_cast<T>(generator()) * factor;
        if (result < max) {
            return result;
        }
    }
}

unsigned int Rand::getOffset(unsigned int range) {
    if (range == UINT_MAX) {
        return static_cast<unsigned int>(generator());
    }
    // Equal buckets of outputs; a draw beyond the last whole bucket is repeated.
    const unsigned int buckets = range + 1;
    unsigned int bucketSize = UINT_MAX / buckets;
    if (UINT_MAX % buckets == range) {
        ++bucketSize;
    }
    for (;;) {
        const unsigned int value = static_cast<unsigned int>(generator()) / bucketSize;
        if (value <= range) {
            return value;
        }
    }
}

double Rand::_get(double min, double max) {
    return getReal(min, max);
}

float Rand::_get(float min, float max) {
    return getReal(min, max);
}

int Rand::_get(int min, int max) {
    if (max == min) {
        return min;
    }
    if (min > max) {
        ORVEK_THROW("Invalid range from \"" + toString(min) + "\" to \"" + toString(max) + "\".");
    }
    const unsigned int range = static_cast<unsigned int>(max) - static_cast<unsigned int>(min);
    return static_cast<int>(static_cast<unsigned int>(min) + getOffset(range));
}

unsigned int Rand::_get(unsigned int min, unsigned int max) {
    if (max == min) {
        return min;
    }
    if (min > max) {
        ORVEK_THROW("Invalid range from \"" + toString(min) + "\" to \"" + toString(max) + "\".");
    }
    return min + getOffset(max - min);
}

unsigned long Rand::_get(unsigned long min, unsigned long max) {
    if (max == min) {
        return min;
    }
    if (min > max) {
        ORVEK_THROW("Invalid range from \"" + toString(min) + "\" to \"" + toString(max) + "\".");
    }
    const unsigned long range = max - min;
    if (range > UINT_MAX) {
        ORVEK_THROW("Range from \"" + toString(min) + "\" to \"" + toString(max) + "\" exceeds 32 bits.");
    }
    return min + getOffset(static_cast<unsigned int>(range));
}

} // namespace orvek::core
