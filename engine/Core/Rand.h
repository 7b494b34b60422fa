#pragma once

#include <boost/random/mersenne_twister.hpp>

#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace orvek::core {

// The standard 32-bit Mersenne twister MT19937.
typedef boost::random::mt19937 RandGenerator;

// Uniform random numbers over a Mersenne twister. The range algorithms are our
// own, so a seed gives the same numbers with every compiler and library: real
// ranges are [min, max), integer ranges include both ends. A generator belongs
// to one thread; each thread reaches its own through rng.
class Rand {
public:
    explicit Rand(unsigned int seed);

    void seed(unsigned int value);
    // Reseeds with the current calendar time in whole seconds.
    void seed();

    // min <= result < max; min itself without drawing when max equals min.
    // Throws an orvek::core::Exception when min exceeds max or the range is not finite.
    double _get(double min, double max);
    float _get(float min, float max);
    // min <= result <= max; min itself without drawing when max equals min.
    // Throws an orvek::core::Exception when min exceeds max.
    int _get(int min, int max);
    unsigned int _get(unsigned int min, unsigned int max);
    // Also throws when the range spans more than 32 bits.
    unsigned long _get(unsigned long min, unsigned long max);

    // The numbers 0 to n (n + 1 of them), each once, in random order.
    template <typename T>
    std::vector<T> getSequence(T n);

    // A number from 0 to n - 1, for shuffling.
    unsigned int operator()(unsigned int n) { return _get(0u, n - 1); }

    // Shuffles a range: every element from the second on is swapped with one
    // drawn from the elements up to and including itself.
    template <typename RandomIt>
    void shuffle(RandomIt first, RandomIt last);

private:
    template <typename T>
    T getReal(T min, T max);
    // min + v for a uniform v in 0 .. range.
    unsigned int getOffset(unsigned int range);

    RandGenerator generator;
};

// The calling thread's own generator; empty until the thread installs one with
// rng.reset(new Rand(0)), deleted when the thread ends.
extern thread_local std::unique_ptr<Rand> rng;

// The calling thread's generator, the one rng holds; a thread that has none
// yet gets one seeded with 0 first. Every draw of the game goes through here.
Rand& getThreadRand();

template <typename T>
std::vector<T> Rand::getSequence(T n) {
    std::vector<T> pool;
    pool.reserve(static_cast<std::size_t>(n) + 1);
    for (T i = 0; i < n; ++i) {
        pool.push_back(i);
    }
    pool.push_back(n);
    std::vector<T> result;
    result.reserve(pool.size());
    while (!pool.empty()) {
        const unsigned int i = _get(0u, static_cast<unsigned int>(pool.size() - 1));
        result.push_back(pool[i]);
        pool[i] = pool.back();
        pool.pop_back();
    }
    return result;
}

template <typename RandomIt>
void Rand::shuffle(RandomIt first, RandomIt last) {
    if (first == last) {
        return;
    }
    typename std::iterator_traits<RandomIt>::difference_type offset = 1;
    for (RandomIt next = first; ++next != last; ++offset) {
        const unsigned int index = (*this)(static_cast<unsigned int>(offset + 1));
        std::iter_swap(next, first + index);
    }
}

} // namespace orvek::core
