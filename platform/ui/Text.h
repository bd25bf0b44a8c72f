#pragma once
#include <string>

#include "platform/render/TextStyle.h"
#include "platform/ui/UiVisual.h"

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

    void DrawUI(DrawContext& ctx, Color tint) override;

private:
    std::string m_sText;
};
