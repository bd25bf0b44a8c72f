/*
 * Carries the arcade from the decision at scene wake to the start of the match. OnCreate either
 * hides it and starts the match at once, or leaves it to Start, which fills the panel and slides
 * it in. The play button leads, directly or through an ad, to a delayed call that arms the ball;
 * Update turns the next release into the drop, and WinPrize stores the weapon and shows the
 * notice. The notice and the cancel button both end in ShowOut, whose tween callback restores the
 * battlefield before it starts the match.
 */
#include "arcade/ArcadeGameManager.h"

#include <string>

#include "ads/AdManager.h"
#include "arcade/ArcadeBall.h"
#include "core/Fade.h"
#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "data/GlobalConfig.h"
#include "kinds/TextKeys.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/motion/Tween.h"
#include "platform/physics/Collider.h"
#include "platform/services/Device.h"
#include "platform/services/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"
#include "ui/GameHudUI.h"
#include "ui/GameUIManager.h"
#include "ui/UIFadeTransition.h"

// The name registered here must match the string PlayButtonClickProc hands to CallLater.
CK_METHODS(ArcadeGameManager, CK_METHOD(ArcadeGameManager, PlayButtonClickDelay))

namespace {
void PlaySound(const char* sName) {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound(sName);
}

// A bonus's icon in one of its sizes ("_s", "_m"); null when the table lacks the bonus.
const Sprite* BonusIcon(int iBonusID, const char* sSuffix) {
    const GlobalConfig* config = GlobalConfig::Instance();
    const auto* row = config ? config->GetBonusData(iBonusID) : nullptr;
    return row ? Resources::LoadSprite(row->m_sIcon + sSuffix) : nullptr;
}

void ShowSprite(Image* image, const Sprite* sprite) {
    if (!image)
        return;
    image->SetSprite(sprite);
    image->SetNativeSize();
}

// The first component of a kind below an object, the object itself left out.
template <class T>
T* FirstBelow(const Node& obj) {
    // Searching from the children keeps an Image or Text on the object itself, such as a backdrop,
    // from being taken for the one inside it.
    for (Transform* child : obj.transform.children())
        if (T* found = child->node().FindInChildren<T>(true))
            return found;
    return nullptr;
}

void SetX(Transform& t, float fX) {
    Vec3 pos = t.position();
    pos.x = fX;
    pos.z = 0;
    t.SetPosition(pos);
}

void StartMatch() {
    if (MainGame* game = MainGame::Instance())
        game->StartGame();
}

// The object holding the whole arcade: the panel's parent group, or the panel itself.
Transform& ArcadeRoot(Transform& panel) {
    return panel.parent() ? *panel.parent() : panel;
}
}  // namespace

void ArcadeGameManager::OnCreate() {
    SingletonBehaviour<ArcadeGameManager>::OnCreate();
    // An instance already being destroyed stops here, so it cannot start the match.
    if (IsDestroying())
        return;
    // Decided as the scene wakes, before the board does: a skipped arcade never puts its
    // pegs and slots into the physics world.
    if (CheckHide()) {
        ArcadeRoot(transform()).node().SetActive(false);
        StartMatch();
    }
}

void ArcadeGameManager::Start() {
    Init();
    ShowIn();
}

void ArcadeGameManager::IsolateBoard() {
    const Transform& root = ArcadeRoot(transform());
    for (Collider* collider : Engine::Current().FindAll<Collider>()) {
        // Colliders that are already off are not listed, so RestoreBattlefield does not switch on
        // something that was off before the arcade came.
        if (!collider->enabled() || collider->transform().IsChildOf(root))
            continue;
        collider->SetEnabled(false);
        m_lstIdleColliders.emplace_back(collider);
    }
}

void ArcadeGameManager::RestoreBattlefield() {
    // The list holds Refs because a collider may be destroyed while the arcade is up; such entries
    // are passed over.
    for (const Ref<Collider>& collider : m_lstIdleColliders)
        if (Collider* c = collider.get())
            c->SetEnabled(true);
    m_lstIdleColliders.clear();
}

// With 0 or 1 finished matches, or the absent count of -1, the arcade is hidden; with 2 it shows,
// ahead of the third match. A missing config hides it too.
bool ArcadeGameManager::CheckHide() const {
    GlobalConfig* config = GlobalConfig::Instance();
    // RoundCount reads -1 when absent; a stored negative count means no finished match.
    return !config || config->profileConfig().RoundCount() < kRoundsBeforeArcade;
}

// Not a plain query: a true answer stores today's date, so a second call on the same day returns
// false. Init calls it once and keeps the answer in m_bFreePlay.
bool ArcadeGameManager::CheckFree() {
    GlobalConfig* config = GlobalConfig::Instance();
    if (!config)
        return false;
    ProfileConfig& profile = config->profileConfig();
    const std::string today = Device::LocalDate();
    const std::string stored = profile.TodayDateString();
    Log::Line("今天日期：" + today + "，已存日期" + stored);
    if (today == stored)
        return false;
    // The day's free play is used up as soon as the arcade is shown, played or not.
    profile.SetTodayDateString(today);
    return true;
}

void ArcadeGameManager::Init() {
    m_bFreePlay = CheckFree();
    m_type = ArcadeType::BeforeGame;

    if (Text* title = textTitle.get())
        title->SetText(GlobalConfig::Language(TextKeys::ArcadeTitle));
    if (Text* play = textAdButton.get())
        play->SetText(GlobalConfig::Language(TextKeys::WatchAdForWeapon));
    if (Text* cancel = textCancelButton.get())
        cancel->SetText(GlobalConfig::Language(TextKeys::CancelArcade));
    if (m_bFreePlay)
        if (Image* mark = playButtonImage.get())
            mark->node().SetActive(false);

    m_lstPrize.assign(kPrizeTable.begin(), kPrizeTable.end());
    // Labels and prizes pair up by index as far as the shorter list goes; label 1 gets the icon of
    // bonus 5 and "x 10".
    for (size_t i = 0; i < m_lstPrize.size() && i < listPrizeUI.size(); ++i) {
        Node* label = listPrizeUI[i].get();
        if (!label)
            continue;
        ShowSprite(label->FindInChildren<Image>(true), BonusIcon(m_lstPrize[i].id, "_s"));
        if (Text* count = label->FindInChildren<Text>(true))
            count->SetText("x " + std::to_string(m_lstPrize[i].count));
    }

    // A panel laid out at x 0 waits at -6 from here, and ShowIn then brings it to 0; Init
    // therefore has to run first.
    transform().SetPosition(transform().position() - Vec3{kOffScreenX, 0, 0});
    IsolateBoard();
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlayMusic("arcade");
}

void ArcadeGameManager::ShowIn() {
    Tween::MoveX(transform(), 0, kShowInSeconds).SetEase(Ease::OutSine);
    PlaySound("slide");
}

void ArcadeGameManager::ShowOut() {
    // Nothing on a leaving arcade can be pressed, so the match starts once.
    if (Node* menu = menuGroup.get())
        if (UiGroup* group = menu->GetComponent<UiGroup>())
            group->interactable = false;
    Ref<ArcadeGameManager> self = this;
    Tween::MoveX(transform(), kOffScreenX, kShowOutSeconds)
        .SetEase(Ease::InSine)
        .OnComplete([self] {
            if (ArcadeGameManager* arcade = self.get()) {
                arcade->RestoreBattlefield();
                arcade->node().SetActive(false);
            }
            // Stands outside the check, so the match starts even if the arcade has been destroyed
            // during the slide.
            StartMatch();
        });
    if (Fade* backdrop = blackBg.get())
        backdrop->Hide();
    PlaySound("slide");
}

void ArcadeGameManager::OnPlayButtonClick() {
    PlaySound("click");
    if (m_bFreePlay) {
        PlayButtonClickProc();
        return;
    }
    if (AdManager* ads = AdManager::Instance()) {
        Ref<ArcadeGameManager> self = this;
        // Without a free play the ball is reached through this callback alone; the Ref covers an
        // arcade destroyed while the video runs.
        ads->ShowRewardVideoAd([self] {
            if (ArcadeGameManager* arcade = self.get())
                arcade->PlayButtonClickProc();
        });
    }
}

void ArcadeGameManager::OnCancelButtonClick() {
    PlaySound("click");
    ShowOut();
}

void ArcadeGameManager::PlayButtonClickProc() {
    if (Node* menu = menuGroup.get())
        if (UIFadeTransition* fade = menu->GetComponent<UIFadeTransition>())
            fade->ShowOut();
    CallLater("PlayButtonClickDelay", kBallDelaySeconds);
}

void ArcadeGameManager::PlayButtonClickDelay() {
    m_bBallAvailable = true;
    if (ArcadeBall* ball = arcadeBall.get())
        ball->node().SetActive(true);
}

void ArcadeGameManager::Update() {
    // Releases before the ball is armed are ignored, so letting go of the play button does not
    // drop it.
    if (!m_bBallAvailable || !Input::Released())
        return;
    if (ArcadeBall* ball = arcadeBall.get())
        ball->Fall();
    // Disarmed after one drop, so later releases do not call Fall again.
    m_bBallAvailable = false;
}

void ArcadeGameManager::WinPrize(int iPrizeIndex) {
    if (iPrizeIndex == -1) {
        ShowPrizeTip(-1, -1);
        return;
    }
    // The range is checked before the cast to size_t below, which would turn a negative index into
    // a huge one. A bad index ends like an empty slot, and the match still follows.
    if (iPrizeIndex < 0 || iPrizeIndex >= static_cast<int>(m_lstPrize.size())) {
        Log::Error("Arcade: a board slot names prize " + std::to_string(iPrizeIndex) +
                   ", which does not exist; it gives nothing");
        ShowPrizeTip(-1, -1);
        return;
    }
    const IdCount prize = m_lstPrize[static_cast<size_t>(iPrizeIndex)];
    // Init has set BeforeGame, so the prize becomes the weapon of the coming match. Index 2, for
    // example, gives bonus 0 with 15 throws; 0 is a real bonus id, which is why -1 marks
    // "nothing".
    if (m_type == ArcadeType::BeforeGame) {
        if (MainGame* game = MainGame::Instance()) {
            game->playerConfig.m_weapon = prize;
            game->ChangeBallToLaunch(prize.id);
        }
        // The HUD is refreshed after the weapon is stored, so that it can count the new throws.
        if (GameUIManager* ui = GameUIManager::Instance())
            if (GameHudUI* hud = ui->GameHUD())
                hud->UpdateAllBonusCount();
    }
    ShowPrizeTip(prize.id, prize.count);
}

void ArcadeGameManager::ShowPrizeTip(int iPrize, int iCount) {
    Node* tip = tipGroup.get();
    // The notice is what normally leads to ShowOut; with no notice to show, the arcade leaves at
    // once so that the match still starts.
    if (!tip) {
        ShowOut();
        return;
    }
    Image* image = FirstBelow<Image>(*tip);
    Text* text = FirstBelow<Text>(*tip);
    if (iPrize == -1) {
        ShowSprite(image, Resources::LoadSprite("sad"));
        if (text)
            text->SetText(GlobalConfig::Language(TextKeys::GetNothing));
    } else {
        ShowSprite(image, BonusIcon(iPrize, "_m"));
        if (text)
            text->SetText(std::string(1, '+').append(std::to_string(iCount)));
    }

    tip->SetActive(true);
    SetX(tip->transform, -kTipX);
    Ref<ArcadeGameManager> self = this;
    // The steps run one after another: 0.5 s in from -4.2 to 0, 2 s growing to 1.2, 0.5 s out to
    // 4.2. ShowOut follows after 3 s, and its own 0.5 s slide puts the match about 3.5 s after the
    // ball lands.
    Tween::Chain()
        .Append(Tween::MoveX(tip->transform, 0, kTipSlideSeconds).SetEase(Ease::OutSine))
        .Append(Tween::Scale(tip->transform, kTipScale, kTipGrowSeconds))
        .Append(Tween::MoveX(tip->transform, kTipX, kTipSlideSeconds).SetEase(Ease::InSine))
        .OnComplete([self] {
            if (ArcadeGameManager* arcade = self.get())
                arcade->ShowOut();
        });
}
