#pragma once
#include <functional>
#include <string>

#include "platform/core/MathTypes.h"
#include "platform/render/TextStyle.h"

class Button;
class Node;
class Image;
class Text;
class Transform;

// The few shapes of interface element the scene builders put together: elements placed on a
// point of their parent, full-screen layers, pictures, captions and buttons.
class UIElements {
public:
    // Text colours of the style sheet.
    static Color Ink();
    static Color Outline();

    // A root canvas (under pParent when given, so it moves with that object).
    static Node* Canvas(const std::string& sName, int iSortingOrder, Transform* pParent = nullptr);
    // An element at a point of its parent: anchor and pivot as fractions, position in canvas
    // units (y up) from the anchor.
    static Node* Element(const std::string& sName, Transform* pParent, Vec2 anchor, Vec2 pivot,
                         Vec2 pos, Vec2 size);
    // An element centred on its parent's centre, offset by pos.
    static Node* Centred(const std::string& sName, Transform* pParent, Vec2 pos, Vec2 size);
    static Node* FullScreen(const std::string& sName, Transform* pParent);

    // A picture by sprite name (none: a flat white rectangle to colour).
    static Image* AddImage(Node* go, const char* sSprite, bool bRaycast = false);
    // The dark veil behind a panel; it takes every tap meant for what lies behind it.
    static Image* AddDim(Node* go, float fAlpha);
    static Text* AddText(Node* go, const std::string& sText, int iSize, Color color,
                         TextAlign alignment = TextAlign::MiddleCenter);
    // White caption with the dark outline, for text over pictures.
    static Text* AddOutlinedText(Node* go, const std::string& sText, int iSize,
                                 TextAlign alignment = TextAlign::MiddleCenter);
    static Button* AddButton(Node* go, std::function<void()> onClick);
    // A button picture with a one-line outlined caption over its face (the caption's Text
    // in *ppCaption) that calls onClick.
    static Node* CaptionedButton(const std::string& sName, Transform* pParent, Vec2 pos, Vec2 size,
                                 const char* sSprite, int iFontSize, Text** ppCaption,
                                 std::function<void()> onClick);
};
