#include "game/Server/LookAlikes.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include "engine/Core/Logger.h"
#include "engine/Core/GlyphCoverage.h"

namespace tarsune::server::lookalikes {

namespace {

using orvek::core::GlyphCoverage;

// Of the characters the client draws, those that a name font draws as
// another at a size names are shown in, though the confusable data keeps
// them apart, each with the character it is taken as. The test
// NameFonts.EveryPairTheFontsDrawAlikeIsOneName (tests/game/Server/NameFontsTest.cpp)
// fails on a pair the fonts draw alike that compares apart, naming the entry
// to add, and on an entry no font draws alike any more. Of the codes below
// GlyphCoverage::END none is needed today: every pair drawn with the same
// pixels is one in the confusable data too.
constexpr std::array<DrawnAlike, 0> DRAWN_ALIKE{};

constexpr bool byCode(const DrawnAlike& left, const DrawnAlike& right) { return left.code < right.code; }
static_assert(std::is_sorted(DRAWN_ALIKE.begin(), DRAWN_ALIKE.end(), byCode));

// A UTF-8 sequence's continuation byte.
bool continues(unsigned char byte) { return (byte & 0xC0) == 0x80; }

icu::UnicodeString toUnicode(const std::u32string& codes) {
    return icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(codes.data()),
                                         static_cast<int32_t>(codes.size()));
}

std::u32string toCodes(const icu::UnicodeString& text) {
    std::u32string codes;
    for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) {
        codes += static_cast<char32_t>(text.char32At(at));
    }
    return codes;
}

// Unicode's normal forms; null where the library's data is missing (the
// text is then left as it is).
const icu::Normalizer2* normalizer(bool compatible) {
    static const icu::Normalizer2* const forms[2] = {
        [] {
            UErrorCode status = U_ZERO_ERROR;
            const icu::Normalizer2* form = icu::Normalizer2::getNFCInstance(status);
            return U_SUCCESS(status) ? form : nullptr;
        }(),
        [] {
            UErrorCode status = U_ZERO_ERROR;
            const icu::Normalizer2* form = icu::Normalizer2::getNFKCInstance(status);
            return U_SUCCESS(status) ? form : nullptr;
        }(),
    };
    return forms[compatible ? 1 : 0];
}

icu::UnicodeString normalized(const icu::UnicodeString& text, bool compatible) {
    const icu::Normalizer2* form = normalizer(compatible);
    if (form == nullptr) {
        return text;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString result = form->normalize(text, status);
    return U_SUCCESS(status) ? result : text;
}

struct SpoofCheckerClose {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

// The library's confusable detector, or null where its data is missing.
const USpoofChecker* spoofChecker() {
    static const std::unique_ptr<USpoofChecker, SpoofCheckerClose> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* opened = uspoof_open(&status);
        if (U_FAILURE(status)) {
            if (opened != nullptr) {
                uspoof_close(opened);
            }
            ORVEK_WARNING(std::string("The confusable characters' data could not be read (") + u_errorName(status) +
                          "): names are compared without it.");
            return std::unique_ptr<USpoofChecker, SpoofCheckerClose>();
        }
        return std::unique_ptr<USpoofChecker, SpoofCheckerClose>(opened);
    }();
    return checker.get();
}

icu::UnicodeString skeleton(const icu::UnicodeString& text) {
    const USpoofChecker* checker = spoofChecker();
    if (checker == nullptr) {
        return text;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString result;
    uspoof_getSkeletonUnicodeString(checker, 0, text, result, &status);
    return U_SUCCESS(status) ? result : text;
}

// Rounds of the skeleton and the case folding after which a text is taken
// as it is: two are enough for any text the library's data holds.
constexpr int SHAPE_ROUNDS_MAX = 8;

} // namespace

std::u32string decode(const std::string& text) {
    std::u32string codes;
    codes.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 0;
        char32_t code = 0;
        // The bounds of the second byte keep out overlong forms, surrogates
        // and codes beyond U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        bool whole = length > 0 && at + length <= text.size();
        for (std::size_t next = 1; whole && next < length; ++next) {
            const auto byte = static_cast<unsigned char>(text[at + next]);
            whole = next == 1 ? byte >= low && byte <= high : continues(byte);
            code = (code << 6) | (byte & 0x3F);
        }
        if (whole) {
            codes += code;
            at += length;
        } else {
            // A byte that begins no whole character is left out; the next
            // one may begin one.
            ++at;
        }
    }
    return codes;
}

std::string encode(const std::u32string& codes) {
    std::string text;
    text.reserve(codes.size());
    for (const char32_t code : codes) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

bool isInvisible(char32_t code) {
    // Control characters (C0, DEL and C1), the noncharacters and no character.
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || (code >= 0xFDD0 && code <= 0xFDEF) ||
        (code & 0xFFFE) == 0xFFFE || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return true;
    }
    const auto character = static_cast<UChar32>(code);
    return u_charType(character) == U_FORMAT_CHAR || u_hasBinaryProperty(character, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

bool isBlank(char32_t code) {
    if (code > 0x10FFFF) {
        return false;
    }
    // The blank Braille pattern is drawn as an empty cell.
    return u_charType(static_cast<UChar32>(code)) == U_SPACE_SEPARATOR || code == 0x2028 || code == 0x2029 ||
           code == 0x2800;
}

std::u32string drawable(const std::u32string& codes) {
    const std::u32string composed = toCodes(normalized(toUnicode(codes), false));
    std::u32string drawn;
    drawn.reserve(composed.size());
    for (const char32_t code : composed) {
        if (!GlyphCoverage::isDrawn(code)) {
            const std::u32string plain = toCodes(normalized(toUnicode(std::u32string(1, code)), true));
            const bool shown = !plain.empty() && std::all_of(plain.begin(), plain.end(), [](char32_t part) {
                return GlyphCoverage::isDrawn(part) && !isBlank(part) && !isInvisible(part);
            });
            if (shown) {
                drawn += plain;
                continue;
            }
        }
        drawn += code;
    }
    return drawn == composed ? drawn : toCodes(normalized(toUnicode(drawn), false));
}

std::u32string shape(const std::u32string& codes, bool anyCase) {
    std::u32string seen;
    seen.reserve(codes.size());
    for (const char32_t code : codes) {
        if (isBlank(code)) {
            seen += U' ';
        } else if (!GlyphCoverage::isDrawn(code)) {
            seen += BOX;
        } else {
            const auto alike = std::lower_bound(DRAWN_ALIKE.begin(), DRAWN_ALIKE.end(), DrawnAlike{code, 0}, byCode);
            seen += alike != DRAWN_ALIKE.end() && alike->code == code ? alike->as : code;
        }
    }
    icu::UnicodeString text = normalized(toUnicode(seen), true);
    if (anyCase) {
        text.foldCase();
    }
    for (int round = 0; round < SHAPE_ROUNDS_MAX; ++round) {
        icu::UnicodeString next = skeleton(text);
        next.foldCase();
        if (next == text) {
            break;
        }
        text = next;
    }
    std::u32string form;
    for (const char32_t code : toCodes(text)) {
        if (isBlank(code) || isInvisible(code)) {
            if (!form.empty() && form.back() != U' ' && !isInvisible(code)) {
                form += U' ';
            }
            continue;
        }
        form += code;
    }
    if (!form.empty() && form.back() == U' ') {
        form.pop_back();
    }
    return form;
}

std::span<const DrawnAlike> getDrawnAlike() { return DRAWN_ALIKE; }

} // namespace tarsune::server::lookalikes
