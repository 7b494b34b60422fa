#pragma once

// What the clip tests share: the data set's frame-counter clip, whose picture
// n shows n in binary as eight stripes of 8 pixels (least significant bit on
// the left, white for 1), and polls with a time limit.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace cliptest {

inline const std::string FRAME_COUNTER =
    (std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data" / "Cinematics" / "Clips" / "FrameCounter.mkv").string();
inline const std::string FRAME_COUNTER_TRACK =
    (std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data" / "Cinematics" / "Clips" / "FrameCounter.ogg").string();
inline const std::string RESIZE =
    (std::filesystem::path(TARSUNE_SOURCE_DIR) / "tests" / "engine" / "Cinematics" / "Files" / "Resize.mkv").string();

constexpr unsigned int WIDTH = 64;
constexpr unsigned int HEIGHT = 48;
constexpr unsigned int ROW = WIDTH * 3;

// The picture number a frame-counter picture shows in the given row.
inline int pictureNumber(const void* pixels, unsigned int row = 0) {
    const auto* bytes = static_cast<const std::uint8_t*>(pixels) + row * ROW;
    int number = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const std::uint8_t red = bytes[(bit * 8 + 4) * 3];
        if (red > 128) {
            number |= 1 << bit;
        }
    }
    return number;
}

// Waits, 2 ms at a time, until the condition holds or the limit passes;
// whether it held. The limit is for a loaded two-core machine running the
// sanitizer builds, where a decoder's first picture took over 5 seconds.
inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(30000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace cliptest
