#include "platform/ads/AdVideoScreen.h"

#include <cmath>
#include <string>

#include "platform/ads/RewardedVideo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/services/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace {
// The video sprite's layout (pixels from its top-left): a dark band on top for the ring and
// the close button, a call-to-action button and a progress strip near the bottom.
constexpr float kVideoW = 640, kVideoH = 1136;
constexpr float kBandH = 120;
constexpr float kCtaX = 150, kCtaY = 690, kCtaW = 340, kCtaH = 86;
constexpr float kStripX = 62, kStripY = 1042, kStripW = 516, kStripH = 12;
// The ring's inner edge is 26 px from its centre: two digits fit at the larger size, the
// wider "OK" only at the smaller one.
constexpr int kSecondsFontSize = 34, kRewardedFontSize = 24;

Node* Element(const std::string& sName, Transform* pParent, Vec2 topLeft, Vec2 size) {
    Node* go = Node::Create(sName, pParent);
    UiRect* rt = go->AddComponent<UiRect>();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->sizeAdded = size;
    rt->SetAnchorOffset({topLeft.x, -topLeft.y});
    return go;
}

Text* Label(Node* go, const std::string& sText, int iSize, Color color) {
    Text* text = go->AddComponent<Text>(sText);
    text->fontSize = iSize;
    text->alignment = TextAlign::MiddleCenter;
    text->wrap = false;
    text->SetColor(color);
    text->raycastTarget = false;
    return text;
}
}  // namespace

AdVideoScreen::AdVideoScreen(std::weak_ptr<RewardedVideo> video) {
    Node* root = Node::Create("AdVideoScreen");
    Engine::Current().KeepAcrossScenes(root);
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    root->AddComponent<UiRect>();
    m_root = root;

    // Behind the video on screens of another shape; it also takes every tap.
    Node* backdrop = Node::Create("Backdrop", &root->transform);
    backdrop->AddComponent<UiRect>()->Stretch();
    backdrop->AddComponent<Image>()->SetColor(Color::Hex("#12294a"));

    Node* screen = Node::Create("Video", &root->transform);
    screen->AddComponent<UiRect>()->sizeAdded = {kVideoW, kVideoH};
    screen->AddComponent<Image>(Resources::LoadSprite("videoscreen"));

    Node* ring = Element("Countdown", &screen->transform, {24, (kBandH - 80) / 2}, {80, 80});
    ring->AddComponent<Image>(Resources::LoadSprite("countdownring"))->raycastTarget = false;
    Node* number = Element("Seconds", &ring->transform, {0, 0}, {80, 80});
    m_countdown = Label(number, std::to_string(static_cast<int>(RewardedVideo::kVideoSeconds)),
                        kSecondsFontSize, Color::white());

    Node* close =
        Element("Close", &screen->transform, {kVideoW - 24 - 64, (kBandH - 64) / 2}, {64, 64});
    close->AddComponent<Image>(Resources::LoadSprite("closebutton"));
    close->AddComponent<Button>()->onClick.AddListener([video] {
        if (std::shared_ptr<RewardedVideo> v = video.lock())
            v->Close();
    });

    Node* cta = Element("Action", &screen->transform, {kCtaX, kCtaY}, {kCtaW, kCtaH - 8});
    Text* action = Label(cta, "Sample video", 34, Color::Hex("#3a2a1a"));
    action->raycastTarget = false;

    // The strip drawn into the sprite is covered by a live one.
    Node* strip = Element("Strip", &screen->transform, {kStripX, kStripY}, {kStripW, kStripH});
    Image* track = strip->AddComponent<Image>();
    track->SetColor(Color::Hex("#0d1526"));
    track->raycastTarget = false;
    Node* fill = Element("Fill", &strip->transform, {0, 0}, {kStripW, kStripH});
    Image* bar = fill->AddComponent<Image>();
    bar->SetColor(Color::Hex("#ffcc33"));
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0;
    bar->raycastTarget = false;
    m_progress = bar;
}

AdVideoScreen::~AdVideoScreen() {
    if (Node* root = m_root.get(); root && Engine::CurrentOrNull())
        Destroy(root);
}

void AdVideoScreen::Update(float fProgress, bool bRewarded) {
    if (Image* bar = m_progress.get())
        bar->fillAmount = Math::Clamp01(fProgress);
    if (Text* text = m_countdown.get()) {
        const float left = (1 - Math::Clamp01(fProgress)) * RewardedVideo::kVideoSeconds;
        text->fontSize = bRewarded ? kRewardedFontSize : kSecondsFontSize;
        text->SetText(bRewarded ? "OK" : std::to_string(static_cast<int>(std::ceil(left))));
    }
}
