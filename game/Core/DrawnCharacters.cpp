#include "game/Core/DrawnCharacters.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace tarsune::core {

namespace {

using Range = DrawnCharacters::Range;

// The characters that Play-Regular, Play-Bold, DejaVuSans and DejaVuSans-Bold
// all map to a glyph. Written by the test NameFonts.TheDrawnTableIsTheFontsOwn
// (tests/game/Server/NameFontsTest.cpp), which prints the table anew when the
// fonts change.
constexpr Range RANGES[] = {
    // BEGIN DRAWN
    {0x0020, 0x007E}, {0x00A1, 0x017F}, {0x0192, 0x0192}, {0x0218, 0x021B}, {0x0237, 0x0237}, {0x02BC, 0x02BC},
    {0x02C6, 0x02C7}, {0x02C9, 0x02C9}, {0x02D8, 0x02DD}, {0x0384, 0x0386}, {0x0388, 0x038A}, {0x038C, 0x038C},
    {0x038E, 0x03A1}, {0x03A3, 0x03CE}, {0x0400, 0x045F}, {0x0462, 0x0463}, {0x0472, 0x0475}, {0x048A, 0x04F9},
    {0x1E80, 0x1E85}, {0x1EF2, 0x1EF3}, {0x2013, 0x2014}, {0x2018, 0x201A}, {0x201C, 0x201E}, {0x2020, 0x2022},
    {0x2026, 0x2026}, {0x2030, 0x2030}, {0x2039, 0x203A}, {0x2044, 0x2044}, {0x2070, 0x2070}, {0x2074, 0x2079},
    {0x2080, 0x2089}, {0x20AC, 0x20AC}, {0x20AE, 0x20AE}, {0x20B4, 0x20B4}, {0x2116, 0x2116}, {0x2122, 0x2122},
    {0x2126, 0x2126}, {0x212E, 0x212E}, {0x2153, 0x2154}, {0x215B, 0x215E}, {0x2202, 0x2202}, {0x2206, 0x2206},
    {0x220F, 0x220F}, {0x2211, 0x2212}, {0x2215, 0x2215}, {0x2219, 0x221A}, {0x221E, 0x221E}, {0x222B, 0x222B},
    {0x2248, 0x2248}, {0x2260, 0x2260}, {0x2264, 0x2265}, {0x25CA, 0x25CA}, {0xFB00, 0xFB04},
    // END DRAWN
};

// Each run is whole and ends before the next begins.
constexpr bool isOrdered() {
    for (std::size_t at = 0; at < std::size(RANGES); ++at) {
        if (RANGES[at].last < RANGES[at].first || (at > 0 && RANGES[at - 1].last + 1 >= RANGES[at].first)) {
            return false;
        }
    }
    return true;
}
static_assert(isOrdered());

} // namespace

bool DrawnCharacters::isDrawn(char32_t code) {
    const Range* after = std::upper_bound(std::begin(RANGES), std::end(RANGES), code,
                                          [](char32_t value, const Range& range) { return value < range.first; });
    return after != std::begin(RANGES) && code <= (after - 1)->last;
}

std::span<const Range> DrawnCharacters::getRanges() { return RANGES; }

} // namespace tarsune::core
