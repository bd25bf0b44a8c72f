#pragma once
// Private to platform/render (the game's folders cannot include detail/ headers): it sees SDL_ttf.
typedef struct _TTF_Font TTF_Font;

// The game's CJK-capable font, opened once when first asked for and resized on the rare ask
// for another pixel size; a missing or unreadable font is reported once.
class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The font at that pixel size; null without one.
    TTF_Font* At(int iPixelSize);

private:
    TTF_Font* m_pFont = nullptr;
    int m_iSize = 0;
    bool m_bTried = false;
};
