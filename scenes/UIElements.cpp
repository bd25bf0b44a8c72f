/*
 * Assembles the widgets that the scene builders place on a canvas. Canvas, Element and FullScreen
 * create a node with its UiRect; the Add functions then hang an image, text or button on a node
 * the caller supplies. Centred goes through Element, and CaptionedButton combines Centred with
 * three of the Add functions. Nothing is kept between calls, so the returned pointer is the
 * caller's handle for later changes.
 */
#include "scenes/UIElements.h"

#include "platform/core/Node.h"
#include "platform/services/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

Color UIElements::Ink() {
    return Color::Hex("#3a2a1a");
}

Color UIElements::Outline() {
    return Color::Hex("#2b2118");
}

Node* UIElements::Canvas(const std::string& sName, int iSortingOrder, Transform* pParent) {
    Node* root = Node::Create(sName, pParent);
    // The leading :: is needed because inside this class the plain name Canvas means this
    // function, not the component.
    root->AddComponent<::Canvas>()->sortingOrder = iSortingOrder;
    root->AddComponent<UiRect>();
    return root;
}

Node* UIElements::Element(const std::string& sName, Transform* pParent, Vec2 anchor, Vec2 pivot,
                          Vec2 pos, Vec2 size) {
    Node* go = Node::Create(sName, pParent);
    auto* rt = go->AddComponent<UiRect>();
    // Both anchors share one point, so the element does not stretch with its parent and sizeAdded
    // is its whole size.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->sizeAdded = size;
    rt->SetAnchorOffset(pos);
    return go;
}

Node* UIElements::Centred(const std::string& sName, Transform* pParent, Vec2 pos, Vec2 size) {
    return Element(sName, pParent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

Node* UIElements::FullScreen(const std::string& sName, Transform* pParent) {
    Node* go = Node::Create(sName, pParent);
    go->AddComponent<UiRect>()->Stretch();
    return go;
}

Image* UIElements::AddImage(Node* go, const char* sSprite, bool bRaycast) {
    // A null name skips the lookup and leaves the image without a sprite; AddDim relies on this.
    Image* image = go->AddComponent<Image>(sSprite ? Resources::LoadSprite(sSprite) : nullptr);
    image->raycastTarget = bRaycast;
    return image;
}

Image* UIElements::AddDim(Node* go, float fAlpha) {
    Image* dim = AddImage(go, nullptr, true);
    dim->SetColor(Color(0.08f, 0.06f, 0.05f, fAlpha));
    return dim;
}

Text* UIElements::AddText(Node* go, const std::string& sText, int iSize, Color color,
                          TextAlign alignment) {
    Text* text = go->AddComponent<Text>(sText);
    text->fontSize = iSize;
    text->SetColor(color);
    text->alignment = alignment;
    // A button's caption lies over its picture, so text must let taps through.
    text->raycastTarget = false;
    return text;
}

Text* UIElements::AddOutlinedText(Node* go, const std::string& sText, int iSize,
                                  TextAlign alignment) {
    Text* text = AddText(go, sText, iSize, Color::white(), alignment);
    text->outlineColor = Outline();
    text->outlineWidth = 3;
    return text;
}

Button* UIElements::AddButton(Node* go, std::function<void()> onClick) {
    auto* button = go->AddComponent<Button>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

Node* UIElements::CaptionedButton(const std::string& sName, Transform* pParent, Vec2 pos, Vec2 size,
                                  const char* sSprite, int iFontSize, Text** ppCaption,
                                  std::function<void()> onClick) {
    Node* button = Centred(sName, pParent, pos, size);
    AddImage(button, sSprite, true);
    // A 240 x 80 button gets a 224 x 68 caption box, reaching from 30 below the button's centre to
    // 38 above it. ppCaption is written without a check, so it must not be null.
    Node* caption = Centred("Caption", &button->transform, {0, 4}, {size.x - 16, size.y - 12});
    *ppCaption = AddOutlinedText(caption, "", iFontSize);
    (*ppCaption)->wrap = false;
    AddButton(button, std::move(onClick));
    return button;
}
