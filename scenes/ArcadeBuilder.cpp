#include "scenes/ArcadeBuilder.h"

#include <string>

#include "arcade/ArcadeBall.h"
#include "arcade/ArcadeGameManager.h"
#include "arcade/ArcadeHint.h"
#include "arcade/BoardGround.h"
#include "arcade/BoardTrigger.h"
#include "core/Fade.h"
#include "kinds/TextKeys.h"
#include "platform/core/Node.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteView.h"
#include "platform/services/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"
#include "scenes/GameSceneContext.h"
#include "scenes/UIElements.h"
#include "ui/LocalizedText.h"
#include "ui/UIFadeTransition.h"

namespace {
// The arcade draws over the whole battlefield: sprites on the effects layer from this order,
// its captions on a canvas above the HUD's.
constexpr int kOrderBase = 100;
constexpr int kCanvasOrder = 10;
constexpr float kBackdropAlpha = 0.6f;

// Canvas units (reference pixels) per world unit.
constexpr float kPixels = 100.f;

// The board ("arcadeboard", 6 x 7 units) centred on the view; its inner walls.
constexpr float kBoardHalfInner = 2.76f;
constexpr float kWallThickness = 0.2f;
constexpr float kWallHeight = 7.f;

// Pegs: staggered rows a quarter pitch either side of the slot lattice, so no drop falls
// straight through and none lands dead on a peg at the swing's centre or ends.
constexpr float kPegRadius = 0.09f;
constexpr float kTopRowY = 2.45f;
constexpr float kRowGap = 0.5f;
constexpr int kRows = 7;
constexpr int kPegsPerRow = 7;
constexpr Surface kPegMaterial{0.1f, 0.45f};

// Cups ("slot", 70 x 60 px, squeezed to the pitch). In the cup's own units: walls 12 px thick
// 3 px inside its edges, from 4 px under its top down to its bottom, and a floor 13 px thick.
// The trigger lies low inside, so a ball counts only once it has dropped in.
constexpr float kCupScaleX = ArcadeBuilder::kSlotPitch / 0.7f;
constexpr float kCupWallX = 0.26f, kCupWallW = 0.12f, kCupWallTop = 0.26f;
constexpr float kCupBottom = -0.27f, kCupFloorTop = -0.14f, kCupFloorW = 0.64f;
constexpr float kCupY = ArcadeBuilder::kCupFloorY - kCupFloorTop;
constexpr float kCupInner = (kCupWallX - kCupWallW / 2) * 2 * kCupScaleX;
constexpr float kTriggerHeight = 0.15f;
// Dividers ("slotdivider", 8 x 80 px) rise above the cups between them, with a pointed top.
constexpr float kDividerY = -1.55f;
constexpr float kDividerHalfW = 0.04f;
constexpr float kDividerHalfH = 0.4f;

// The bulbs under the cups, and the prize labels under them.
constexpr float kBulbY = -2.2f;
constexpr float kLabelIconY = -2.68f;
constexpr float kLabelTextY = -3.08f;
constexpr float kGroundY = -3.7f;

// The ball ("arcadeball", 36 px).
constexpr float kBallRadius = 0.18f;
constexpr Surface kBallMaterial{0.2f, 0.f};

// Menu ("arcademenu", 560 x 220) and prize notice ("prizenotice", 440 x 320), canvas units.
constexpr Vec2 kMenuPos{0, 40};
constexpr Vec2 kMenuSize{560, 220};
constexpr Vec2 kTipPos{0, 60};
// The drop hint sits between the swing (world y 3) and the first row of pegs.
constexpr Vec2 kDropHintPos{0, 150};
constexpr Vec2 kTipSize{440, 320};

SpriteView* AddSprite(Node* obj, const char* sSprite, int iOrder) {
    auto* sprite = obj->AddComponent<SpriteView>(Resources::LoadSprite(sSprite));
    sprite->sortingLayerID = SortingLayer::Effects;
    sprite->sortingOrder = kOrderBase + iOrder;
    return sprite;
}

Node* Piece(const std::string& sName, Transform* pParent, Vec2 pos) {
    Node* obj = Node::Create(sName, pParent);
    obj->transform.SetLocalPosition({pos.x, pos.y, 0});
    return obj;
}

BoxCollider* AddBox(Node* obj, Vec2 size, Vec2 offset = {}) {
    auto* box = obj->AddComponent<BoxCollider>(size);
    box->SetOffset(offset);
    return box;
}

Fade* BuildBackdrop(Transform* pGroup) {
    Node* bg = Piece("BlackBg", pGroup, {0, 0});
    SpriteView* sprite = AddSprite(bg, "cover", 0);
    sprite->SetColor({1, 1, 1, kBackdropAlpha});
    // "cover" is 0.64 units square; this covers the tallest phones.
    bg->transform.SetLocalScale({12, 30, 1});
    return bg->AddComponent<Fade>();
}

void BuildWalls(Transform* pPanel) {
    for (float side : {-1.f, 1.f}) {
        Node* wall = Piece(side < 0 ? "BoardWall L" : "BoardWall R", pPanel,
                           {side * (kBoardHalfInner + kWallThickness / 2), 0});
        AddBox(wall, {kWallThickness, kWallHeight});
    }
}

void BuildPegs(Transform* pPanel) {
    for (int row = 0; row < kRows; ++row) {
        const float shift = (row % 2 == 0 ? -0.25f : 0.25f) * ArcadeBuilder::kSlotPitch;
        const float y = kTopRowY - row * kRowGap;
        for (int k = 0; k < kPegsPerRow; ++k) {
            const float x = (k - kPegsPerRow / 2) * ArcadeBuilder::kSlotPitch + shift;
            Node* peg = Piece("Peg", pPanel, {x, y});
            AddSprite(peg, "peg", 3);
            auto* circle = peg->AddComponent<CircleCollider>(kPegRadius);
            circle->SetSharedMaterial(kPegMaterial);
        }
    }
}

void BuildDivider(Transform* pPanel, float fX) {
    Node* divider = Piece("SlotDivider", pPanel, {fX, kDividerY});
    AddSprite(divider, "slotdivider", 4);
    const float w = kDividerHalfW, h = kDividerHalfH;
    divider->AddComponent<PolygonCollider>(
        std::vector<Vec2>{{-w, -h}, {w, -h}, {w, h - w}, {0, h}, {-w, h - w}});
}

// The lit bulb moved onto the slot the ball entered: placed by the slot's left edge, its
// bulb sits half a slot further right.
Node* BuildLight(Transform* pPanel) {
    Node* light = Piece("Light", pPanel, {0, kBulbY});
    Node* bulb = Piece("Bulb", &light->transform, {kCupInner / 2, 0});
    AddSprite(bulb, "light_on", 5);
    light->SetActive(false);
    return light;
}

void BuildSlot(Transform* pPanel, int iSlot, Node* pLight) {
    const float x = ArcadeBuilder::SlotX(iSlot);
    Node* cup = Piece("Slot" + std::to_string(iSlot), pPanel, {x, kCupY});
    AddSprite(cup, "slot", 2);
    cup->transform.SetLocalScale({kCupScaleX, 1, 1});
    const float wallH = kCupWallTop - kCupBottom;
    for (float side : {-1.f, 1.f})
        AddBox(cup, {kCupWallW, wallH}, {side * kCupWallX, kCupBottom + wallH / 2});
    AddBox(cup, {kCupFloorW, kCupFloorTop - kCupBottom}, {0, (kCupFloorTop + kCupBottom) / 2});

    Node* area = Piece("SlotTrigger", pPanel, {x, ArcadeBuilder::kCupFloorY + kTriggerHeight / 2});
    AddBox(area, {kCupInner, kTriggerHeight})->SetIsTrigger(true);
    auto* trigger = area->AddComponent<BoardTrigger>();
    trigger->triggerIndex = ArcadeBuilder::kSlotPrizes[iSlot];
    trigger->objLight = pLight;

    AddSprite(Piece("BulbOff", pPanel, {x, kBulbY}), "light_off", 3);
}

void BuildBoard(Transform* pPanel) {
    AddSprite(Piece("Board", pPanel, {0, 0}), "arcadeboard", 1);
    BuildWalls(pPanel);
    BuildPegs(pPanel);
    Node* light = BuildLight(pPanel);
    for (int i = 0; i < ArcadeBuilder::kSlotCount; ++i)
        BuildSlot(pPanel, i, light);
    for (int i = 1; i < ArcadeBuilder::kSlotCount; ++i)
        BuildDivider(pPanel, ArcadeBuilder::SlotX(i) - ArcadeBuilder::kSlotPitch / 2);
    Node* ground = Piece("BoardGround", pPanel, {0, kGroundY});
    AddBox(ground, {2 * kBoardHalfInner, 0.3f})->SetIsTrigger(true);
    ground->AddComponent<BoardGround>();
}

ArcadeBall* BuildBall(Transform* pPanel) {
    Node* obj = Piece("ArcadeBall", pPanel, {ArcadeBall::kStartX, ArcadeBall::kSwingY});
    AddSprite(obj, "arcadeball", 6);
    auto* body = obj->AddComponent<Body>();
    body->SetSimulated(false);
    body->SetContactDetection(ContactDetection::Continuous);
    body->SetSleepMode(SleepMode::NeverSleep);
    obj->AddComponent<CircleCollider>(kBallRadius)->SetSharedMaterial(kBallMaterial);
    auto* ball = obj->AddComponent<ArcadeBall>();
    obj->SetActive(false);
    return ball;
}

Vec2 CanvasPoint(float fX, float fY) {
    return {fX * kPixels, fY * kPixels};
}

// One label per prize under its slot; the slots that give nothing show a sad face.
void BuildLabels(Transform* pCanvas, ArcadeGameManager* arcade) {
    arcade->listPrizeUI.resize(ArcadeGameManager::kPrizeTable.size());
    for (int i = 0; i < ArcadeBuilder::kSlotCount; ++i) {
        const int prize = ArcadeBuilder::kSlotPrizes[i];
        const float x = ArcadeBuilder::SlotX(i);
        if (prize < 0) {
            Node* sad =
                UIElements::Centred("NoPrize", pCanvas, CanvasPoint(x, kLabelIconY), {44, 44});
            UIElements::AddImage(sad, "sad_m");
            continue;
        }
        Node* label = UIElements::Centred("Prize" + std::to_string(prize), pCanvas,
                                          CanvasPoint(x, kLabelIconY), {64, 90});
        UIElements::AddImage(UIElements::Centred("Icon", &label->transform, {0, 0}, {48, 48}),
                             nullptr);
        Node* count = UIElements::Centred("Count", &label->transform,
                                          {0, (kLabelTextY - kLabelIconY) * kPixels}, {68, 28});
        UIElements::AddOutlinedText(count, "", 20)->wrap = false;
        arcade->listPrizeUI[static_cast<size_t>(prize)] = label;
    }
}

void BuildMenu(Transform* pCanvas, ArcadeGameManager* arcade) {
    Node* menu = UIElements::Centred("Menu", pCanvas, kMenuPos, kMenuSize);
    UIElements::AddImage(menu, "arcademenu", true);
    menu->AddComponent<UiGroup>();
    menu->AddComponent<UIFadeTransition>();
    arcade->menuGroup = menu;
    Transform* m = &menu->transform;

    // The orange band across the top (24..536 x 20..72 px of the sprite).
    Node* title = UIElements::Centred("Title", m, {0, 110 - 46}, {500, 50});
    arcade->textTitle = UIElements::AddOutlinedText(title, "", 32);

    Node* play = UIElements::Centred("PlayButton", m, {-115, -32}, {200, 80});
    UIElements::AddImage(play, "playbutton", true);
    UIElements::AddButton(play, [arcade] { arcade->OnPlayButtonClick(); });
    // Right of the button's play sign; the advert mark sits on the button's top right corner,
    // clear of the caption's box.
    // As large as Skip's beside it, on two lines where it needs them.
    Node* playCaption = UIElements::Centred("Caption", &play->transform, {29, -5}, {116, 58});
    arcade->textAdButton = UIElements::AddOutlinedText(playCaption, "", 24);
    Node* mark = UIElements::Centred("AdMark", &play->transform, {86, 40}, {40, 30});
    arcade->playButtonImage = UIElements::AddImage(mark, "admark");

    Node* skip = UIElements::Centred("CancelButton", m, {115, -32}, {200, 80});
    UIElements::AddImage(skip, "button", true);
    UIElements::AddButton(skip, [arcade] { arcade->OnCancelButtonClick(); });
    Node* skipCaption = UIElements::Centred("Caption", &skip->transform, {0, 4}, {180, 64});
    arcade->textCancelButton = UIElements::AddOutlinedText(skipCaption, "", 26);
}

void BuildTip(Transform* pCanvas, ArcadeGameManager* arcade) {
    Node* tip = UIElements::Centred("PrizeNotice", pCanvas, kTipPos, kTipSize);
    UIElements::AddImage(tip, "prizenotice");
    // The rays meet at (220, 120) of the sprite; the text well spans y 200..284.
    UIElements::AddImage(UIElements::Centred("Icon", &tip->transform, {0, 40}, {72, 72}), nullptr);
    Node* text = UIElements::Centred("Text", &tip->transform, {0, -82}, {400, 80});
    UIElements::AddText(text, "", 30, UIElements::Ink());
    tip->SetActive(false);
    arcade->tipGroup = tip;
}
// Under the swinging ball, over the pegs, until the first drop.
void BuildDropHint(Transform* pCanvas, ArcadeGameManager* arcade) {
    Node* root = UIElements::FullScreen("DropHint", pCanvas);
    auto* hint = root->AddComponent<ArcadeHint>();
    hint->arcade = arcade;
    Node* text = UIElements::Centred("Text", &root->transform, kDropHintPos, {500, 64});
    Text* caption = UIElements::AddOutlinedText(text, "", 40);
    caption->wrap = false;
    caption->node().AddComponent<LocalizedText>()->m_sKey = TextKeys::HintTapToDrop;
    hint->hint = text;
    text->SetActive(false);
}
}  // namespace

float ArcadeBuilder::SlotX(int iSlot) {
    return (static_cast<float>(iSlot) - (kSlotCount - 1) / 2.f) * kSlotPitch;
}

void ArcadeBuilder::Build(GameSceneContext& ctx) {
    Node* group = Node::Create("Arcade");
    Fade* backdrop = BuildBackdrop(&group->transform);

    Node* panel = Node::Create("ArcadePanel", &group->transform);
    auto* arcade = panel->AddComponent<ArcadeGameManager>();
    arcade->blackBg = backdrop;
    BuildBoard(&panel->transform);
    arcade->arcadeBall = BuildBall(&panel->transform);

    Node* canvas = UIElements::Canvas("ArcadeCanvas", kCanvasOrder, &panel->transform);
    BuildLabels(&canvas->transform, arcade);
    BuildMenu(&canvas->transform, arcade);
    BuildTip(&canvas->transform, arcade);
    BuildDropHint(&canvas->transform, arcade);

    ctx.arcade = arcade;
}
