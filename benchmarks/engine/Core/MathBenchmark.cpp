/*
 * Times the two image filters of Math on a square grey picture of 512 by 512 bytes. Both
 * benchmarks build the picture once, outside the measured loop, and filter a new copy in each
 * iteration, so the cost of the copy is part of both results.
 */
#include "engine/Core/Math.h"

#include <benchmark/benchmark.h>

#include <vector>

using orvek::core::Math;
using orvek::core::Vector;

namespace {

const unsigned int SIDE = 512;

std::vector<unsigned char> makeImage() {
    std::vector<unsigned char> image(SIDE * SIDE);
    for (std::size_t i = 0; i < image.size(); ++i) {
        // The values run from 0 to 250 and repeat after 251 pixels: i = 7 gives 259 % 251 = 8. As
        // 512 is no multiple of 251, neighbouring rows differ.
        image[i] = static_cast<unsigned char>(i * 37 % 251);
    }
    return image;
}

// The box blur's time should not grow with its radius.
void boxBlur(benchmark::State& state) {
    const std::vector<unsigned char> source = makeImage();
    const unsigned int radius = static_cast<unsigned int>(state.range(0));
    for (auto _ : state) {
        std::vector<unsigned char> image = source;
        Math::boxBlur(image, Vector(SIDE, SIDE), radius, 1, 1);
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * SIDE * SIDE);
}
BENCHMARK(boxBlur)->Arg(1)->Arg(8)->Arg(32);

// The convolution's time grows with the kernel's length.
void convolute2D(benchmark::State& state) {
    const std::vector<unsigned char> source = makeImage();
    // Built before the loop, so that only the convolution and the image copy are timed.
    const std::vector<float> kernel = Math::getGaussianKernel(static_cast<unsigned int>(state.range(0)));
    for (auto _ : state) {
        std::vector<unsigned char> image = source;
        Math::convolute2D(image, Vector(SIDE, SIDE), kernel, 1, 1);
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * SIDE * SIDE);
}
BENCHMARK(convolute2D)->Arg(1)->Arg(4)->Arg(16);

} // namespace
