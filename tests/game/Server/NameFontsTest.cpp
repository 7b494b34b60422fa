// The fonts of the data set that player names are drawn in, read with
// FreeType as the client reads them: the table of the characters the client
// draws, by which the server compares names, is what every one of them has,
// and any two characters that one of them draws with the same pixels at a
// size of its text styles compare as one name.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include "engine/Core/GlyphCoverage.h"
#include "game/Server/LookAlikes.h"
#include "game/Server/PlayerNames.h"

namespace {

namespace fs = std::filesystem;
namespace lookalikes = tarsune::server::lookalikes;
namespace playernames = tarsune::server::playernames;
using orvek::core::GlyphCoverage;

const fs::path FONTS = fs::path(TARSUNE_SOURCE_DIR) / "Data" / "Video" / "Fonts";

std::string hex(char32_t code) {
    std::ostringstream text;
    text << "0x" << std::uppercase << std::hex;
    text.width(4);
    text.fill('0');
    text << static_cast<unsigned int>(code);
    return text.str();
}

// A text style of the data set: its font, size and hinting.
struct Style {
    std::string file;
    std::string font;
    unsigned int size = 0;
    std::string hinting;
};

std::string attribute(const std::string& text, const std::string& name) {
    const std::regex pattern(name + "='([^']*)'");
    std::smatch match;
    return std::regex_search(text, match, pattern) ? match[1].str() : std::string();
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text styles of each of the client's style sets (the folders that hold a
// Default.xml) that names may be drawn in: all but the monospaced one of the
// console and the tables' numbers. An attribute a style leaves unset is the
// set's Default style's.
std::vector<Style> nameStyles() {
    std::vector<Style> styles;
    for (const fs::directory_entry& folder : fs::directory_iterator(FONTS)) {
        const fs::path defaults = folder.path() / "Default.xml";
        if (!folder.is_directory() || !fs::exists(defaults)) {
            continue;
        }
        const std::string base = readAll(defaults);
        for (const fs::directory_entry& file : fs::directory_iterator(folder.path())) {
            if (file.path().extension() != ".xml" || file.path().stem() == "Monospace") {
                continue;
            }
            const std::string text = readAll(file.path());
            Style style;
            style.file = file.path().lexically_relative(FONTS).string();
            style.font = attribute(text, "font");
            style.font = style.font.empty() ? attribute(base, "font") : style.font;
            const std::string size = attribute(text, "size");
            style.size = static_cast<unsigned int>(std::stoul(size.empty() ? attribute(base, "size") : size));
            style.hinting = attribute(text, "hinting");
            style.hinting = style.hinting.empty() ? attribute(base, "hinting") : style.hinting;
            styles.push_back(style);
        }
    }
    std::sort(styles.begin(), styles.end(), [](const Style& left, const Style& right) { return left.file < right.file; });
    return styles;
}

// The font file of a font name: beside the style set's styles or in the
// fonts' own folder.
fs::path fontFile(const std::string& name) {
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(FONTS)) {
        if (file.path().stem() == name && file.path().extension() == ".ttf") {
            return file.path();
        }
    }
    return {};
}

struct LibraryDone {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDone {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

class NameFonts : public ::testing::Test {
protected:
    void SetUp() override {
        FT_Library opened = nullptr;
        ASSERT_EQ(FT_Init_FreeType(&opened), 0);
        library.reset(opened);
        styles = nameStyles();
        // The three style sets, each with body, heading and shadowed styles.
        ASSERT_GE(styles.size(), 12u);
        for (const Style& style : styles) {
            if (faces.count(style.font) != 0) {
                continue;
            }
            const fs::path path = fontFile(style.font);
            ASSERT_FALSE(path.empty()) << style.font;
            FT_Face face = nullptr;
            ASSERT_EQ(FT_New_Face(library.get(), path.c_str(), 0, &face), 0) << path;
            faces[style.font].reset(face);
        }
    }

    // The codes the font maps to a glyph.
    static std::set<char32_t> coverage(FT_Face face) {
        std::set<char32_t> codes;
        FT_UInt glyph = 0;
        for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0; code = FT_Get_Next_Char(face, code, &glyph)) {
            codes.insert(static_cast<char32_t>(code));
        }
        return codes;
    }

    // Sets the face to the style's size as the client's font does: the size
    // names the height of a capital, so the pixel size grows as the font's
    // capitals are short.
    static void setSize(FT_Face face, unsigned int size) {
        double height = 0.0;
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, 'X'), FT_LOAD_NO_SCALE) == 0) {
            height = static_cast<double>(face->glyph->metrics.height);
        }
        const double units = face->units_per_EM > 0 ? static_cast<double>(face->units_per_EM) : 1.0;
        const long pixels = std::max(1L, std::lround((2.0 - height / units) * static_cast<double>(size)));
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(pixels), static_cast<FT_UInt>(pixels)), 0);
    }

    // What the glyph draws: its pixels and where they sit from the pen.
    static std::string drawing(FT_Face face, FT_UInt glyph, const std::string& hinting) {
        FT_Int32 flags = FT_LOAD_DEFAULT;
        if (hinting == "Engine") {
            flags = FT_LOAD_FORCE_AUTOHINT;
        } else if (hinting == "None") {
            flags = FT_LOAD_NO_HINTING;
        }
        if (FT_Load_Glyph(face, glyph, flags) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            return "(none)";
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        std::string pixels;
        for (unsigned int row = 0; row < bitmap.rows; ++row) {
            const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            for (unsigned int column = 0; column < bitmap.width; ++column) {
                pixels += static_cast<char>(line[column]);
            }
        }
        if (pixels.find_first_not_of('\0') == std::string::npos) {
            return "(empty)";
        }
        return std::to_string(face->glyph->bitmap_left) + "," + std::to_string(face->glyph->bitmap_top) + "," +
               std::to_string(bitmap.width) + "x" + std::to_string(bitmap.rows) + ":" + pixels;
    }

    std::unique_ptr<FT_LibraryRec_, LibraryDone> library;
    std::vector<Style> styles;
    std::map<std::string, std::unique_ptr<FT_FaceRec_, FaceDone>> faces;
};

// The client draws a character of its fonts' table (the codes below
// GlyphCoverage::END) when every name font maps it to a glyph, and the
// no-break space as the space; any other code it draws as the box. On a
// difference the test names the codes.
TEST_F(NameFonts, TheClientsTableIsWhatTheNameFontsDraw) {
    std::set<char32_t> drawn;
    bool first = true;
    for (const auto& [name, face] : faces) {
        const std::set<char32_t> codes = coverage(face.get());
        if (first) {
            drawn = codes;
            first = false;
            continue;
        }
        std::set<char32_t> both;
        std::set_intersection(drawn.begin(), drawn.end(), codes.begin(), codes.end(),
                              std::inserter(both, both.end()));
        drawn = both;
    }
    ASSERT_GT(drawn.size(), 300u);
    std::string differing;
    for (char32_t code = 0; code < GlyphCoverage::END; ++code) {
        const bool expected = !GlyphCoverage::isControl(code) && (drawn.count(code) != 0 || code == 0xA0);
        if (GlyphCoverage::isDrawn(code) != expected) {
            differing += hex(code) + (expected ? " drawn by every name font\n" : " missing in a name font\n");
        }
    }
    EXPECT_TRUE(differing.empty()) << differing;
    for (char32_t code = GlyphCoverage::END; code < 0x110000; code += 7) {
        ASSERT_FALSE(GlyphCoverage::isDrawn(code)) << hex(code);
    }
    EXPECT_FALSE(GlyphCoverage::isDrawn(lookalikes::BOX));
}

// Any two characters a name may hold that a name font draws with the same
// pixels in the same place, at the size of any of its text styles, compare
// as one name, and a character a font draws as nothing compares as a blank;
// each pair the comparison takes as one for that reason alone is drawn
// alike by some font. On a pair missing the test prints the entries to add.
TEST_F(NameFonts, EveryPairTheFontsDrawAlikeIsOneName) {
    std::vector<char32_t> shown;
    for (char32_t code = 0; code < GlyphCoverage::END; ++code) {
        if (GlyphCoverage::isDrawn(code) && !lookalikes::isInvisible(code) && !lookalikes::isBlank(code)) {
            shown.push_back(code);
        }
    }
    ASSERT_GT(shown.size(), 300u);
    const auto inName = [](char32_t code) { return "a" + lookalikes::encode(std::u32string(1, code)) + "b"; };
    std::set<std::pair<char32_t, char32_t>> drawnAlike;
    std::string missing;
    for (const Style& style : styles) {
        SCOPED_TRACE(style.file);
        FT_Face face = faces.at(style.font).get();
        setSize(face, style.size);
        std::map<std::string, std::vector<char32_t>> byDrawing;
        for (const char32_t code : shown) {
            byDrawing[drawing(face, FT_Get_Char_Index(face, code), style.hinting)].push_back(code);
        }
        for (const auto& [pixels, codes] : byDrawing) {
            for (std::size_t one = 0; one < codes.size(); ++one) {
                if (pixels == "(empty)") {
                    drawnAlike.insert({codes[one], U' '});
                    if (!playernames::alike(inName(codes[one]), "a b")) {
                        missing += "{" + hex(codes[one]) + ", 0x0020}, // empty in " + style.file + "\n";
                    }
                }
                for (std::size_t other = one + 1; other < codes.size(); ++other) {
                    drawnAlike.insert({codes[one], codes[other]});
                    drawnAlike.insert({codes[other], codes[one]});
                    if (!playernames::alike(inName(codes[one]), inName(codes[other]))) {
                        missing += "{" + hex(codes[other]) + ", " + hex(codes[one]) + "}, // alike in " + style.file +
                                   "\n";
                    }
                }
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << "Drawn alike but compared apart (DRAWN_ALIKE of game/Server/LookAlikes.cpp):\n" << missing;
    for (const lookalikes::DrawnAlike& entry : lookalikes::getDrawnAlike()) {
        EXPECT_EQ(drawnAlike.count({entry.code, entry.as}), 1u)
            << hex(entry.code) << " is drawn unlike " << hex(entry.as) << " by every name font";
    }
}

// Where a font's own missing-glyph shape is visible, the client draws it as
// the box: no character a name may hold is drawn with its pixels.
TEST_F(NameFonts, NoDrawnCharacterLooksLikeTheBox) {
    for (const Style& style : styles) {
        SCOPED_TRACE(style.file);
        FT_Face face = faces.at(style.font).get();
        setSize(face, style.size);
        const std::string box = drawing(face, 0, style.hinting);
        if (box == "(empty)") {
            continue;
        }
        for (char32_t code = 0; code < GlyphCoverage::END; ++code) {
            if (GlyphCoverage::isDrawn(code) && FT_Get_Char_Index(face, code) != 0) {
                EXPECT_NE(drawing(face, FT_Get_Char_Index(face, code), style.hinting), box) << hex(code);
            }
        }
    }
}

} // namespace
