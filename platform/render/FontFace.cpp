/*
 * Opens one font from memory when a size is first asked for, then resizes that same font for later
 * sizes, so a pointer got earlier from At changes size with it.
 */
#include "platform/render/detail/FontFace.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/services/Resources.h"

FontFace::FontFace() {
    if (TTF_Init() != 0)
        Log::Error(std::string("Text: cannot start the font library (") + TTF_GetError() + ")");
}

FontFace::~FontFace() {
    if (m_pFont)
        TTF_CloseFont(m_pFont);
    if (TTF_WasInit())
        TTF_Quit();
}

TTF_Font* FontFace::At(int iPixelSize) {
    if (!m_pFont && !m_bTried) {
        // Set before the attempt, so a font that fails to load is neither tried nor logged again
        // on later calls.
        m_bTried = true;
        const std::string* data = Resources::LoadFont();
        // The stream reads the string's bytes in place, so they must outlive the font; the 1 hands
        // the stream itself to SDL_ttf to close.
        m_pFont = data ? TTF_OpenFontRW(SDL_RWFromConstMem(data->data(), int(data->size())), 1,
                                        iPixelSize)
                       : nullptr;
        if (m_pFont)
            m_iSize = iPixelSize;
        else if (data)
            Log::Error(std::string("Font cannot be read (") + TTF_GetError() +
                       "); text is not drawn");
    }
    if (m_pFont && m_iSize != iPixelSize) {
        if (TTF_SetFontSize(m_pFont, iPixelSize) != 0)
            return nullptr;
        m_iSize = iPixelSize;
    }
    return m_pFont;
}
