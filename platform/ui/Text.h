#pragma once
#include <string>

#include "platform/render/Rect.h"
#include "platform/render/TextStyle.h"
#include "platform/ui/UiVisual.h"

class TextCache;

// A caption in the element's rectangle with the game's CJK-capable font. Lines break on "\n"
// and, with wrap, at the rectangle's width. fontSize is in canvas units (reference pixels);
// the glyphs are rasterised once per on-screen pixel size and cached.
class Text : public UiVisual {
public:
    Text() : UiVisual(Color::Hex("#3a2a1a")) {}
    explicit Text(std::string sText) : UiVisual(Color::Hex("#3a2a1a")), m_sText(std::move(sText)) {}
    const char* TypeName() const override { return "Text"; }

    const std::string& text() const { return m_sText; }
    void SetText(std::string sText) { m_sText = std::move(sText); }
    int fontSize = 28;
    TextAlign alignment = TextAlign::UpperLeft;
    bool wrap = true;
    // Wrapped lines as even as their count allows, for captions read as a block.
    bool balanced = false;
    // An outline around the glyphs for readability over busy backgrounds; off while clear.
    Color outlineColor = Color::clear();
    int outlineWidth = 2;  // canvas units

    // How much larger than their set size captions are drawn (the player's larger-text
    // setting); 1 draws them exactly as set.
    static float readingScale;

    // Where the caption is laid out, in screen pixels: its rectangle as drawn, the canvas's
    // pixels per unit, the stretch of scale tweens below the canvas, and its frame: the
    // nearest picture it sits on (the button it labels, the panel or well it is written in).
    struct Placement {
        Rect pixels;
        float fFactor = 1, fStretch = 1;
        bool bFramed = false;
        Rect frame;
    };
    // False when it draws nothing (no canvas, no rectangle, no text).
    bool Layout(Placement& out);
    // The style the caption is drawn with there. Drawn larger, it keeps within its rectangle
    // and its frame (or within what it takes at its set size, where that is more; a one-line
    // caption's line may grow past a snug rectangle, inside its frame): it wraps to
    // the rectangle's width, one-line captions included where two lines have the room, never
    // cutting a word it kept whole, and only where it must is it set smaller, never under its
    // set size.
    TextStyle Style(TextCache& texts, const Placement& at);

    void DrawUI(DrawContext& ctx, Color tint) override;

private:
    std::string m_sText;
    // The last fit, kept while the text, its rectangle and its sizes stay the same.
    struct Fit {
        std::string sText;
        int iWidth = 0, iHeight = 0, iLarger = 0;
        Rect frame;             // from the rectangle's corner
        TextStyle set, fitted;  // colourless
    };
    Fit m_fit;
};
