#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/Resources.h"

namespace {
// The code points of a UTF-8 text; a malformed byte is reported as U+FFFD.
std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        const int len = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k)
            cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string ReadSource(const std::string& sRelative) {
    std::ifstream in(std::string(CROWNKEEP_ASSET_DIR) + "/" + sRelative, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

// The font is cut down to what the game shows; a word added to a language file with a
// character the cut font lacks would draw as a box.
TEST(ResourcesTest, TheShippedFontHasEveryCharacterTheGameShows) {
    ASSERT_EQ(TTF_Init(), 0);
    const std::string* data = Resources::LoadFont();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Resources::LoadFont(), data) << "the font's bytes are read once";
    EXPECT_LT(data->size(), 1u << 20) << "the shipped font is a subset";
    TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(data->data(), int(data->size())), 1, 24);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    for (const char* file : {"data/language1.xml", "data/language2.xml", "fonts/extra-text.txt"}) {
        const std::string text = ReadSource(file);
        ASSERT_FALSE(text.empty()) << file;
        int missing = 0;
        for (char32_t cp : CodePoints(text)) {
            if (cp == '\n' || cp == '\r' || cp == '\t')
                continue;
            if (!TTF_GlyphIsProvided32(font, cp) && ++missing <= 10)
                ADD_FAILURE() << file << ": no glyph for U+" << std::hex << uint32_t(cp);
        }
    }
    for (char32_t cp = 0x20; cp < 0x7F; ++cp)
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << "ASCII " << char(cp);
    TTF_CloseFont(font);
    TTF_Quit();
}

// The program's files are found relative to it, never through the source tree.
TEST(ResourcesTest, AssetsAreFoundBesideTheProgram) {
    Resources::SetRoots("");
    char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    const std::string expected = std::string(base) + "assets";
    SDL_free(base);
    EXPECT_EQ(Resources::AssetFolder(), expected);
    EXPECT_EQ(Resources::FindFile("data/battleconfig", {".txt", ".xml"}),
              expected + "/data/battleconfig.xml");
    EXPECT_EQ(Resources::FindFile("fonts/crownkeep", {".otf"}), expected + "/fonts/crownkeep.otf");
    EXPECT_EQ(Resources::FindFile("data/no-such-file", {".xml"}), "");
}
