/*
 * Runs three one-time hints from the frame update, each behind a due flag that Start reads from
 * the profile and that is written back once the hint is done. The rule hint goes first, because
 * the other two are held back while it is up. The gem hint waits until the throw hint is finished.
 * Only the rule hint pauses the match, and the tap that closes it hands time back.
 */
#include "ui/FirstMatchGuide.h"

#include <cmath>
#include <utility>

#include "core/Gem.h"
#include "core/MainGame.h"
#include "data/GlobalConfig.h"
#include "enemies/Soldier.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

CK_METHODS(FirstMatchGuide)

namespace {
// The hand taps the air: a small bob, a full one every second.
constexpr float kBobHeight = 0.18f, kBobSeconds = 1.f;

// Update asks for the same state frame after frame, so SetActive is called only on a change.
void Show(Ref<Node>& hint, bool bShow) {
    if (Node* node = hint.get(); node && node->active() != bShow)
        node->SetActive(bShow);
}
}  // namespace

void FirstMatchGuide::Start() {
    GlobalConfig* config = GlobalConfig::Instance();
    m_bThrowDue = config && !config->profileConfig().HintShown(kThrowHint);
    m_bGemDue = config && !config->profileConfig().HintShown(kGemHint);
    m_bRuleDue = config && !config->profileConfig().HintShown(kRuleHint);
    if (Node* h = hand.get())
        m_fHandRestY = h->transform.localPosition().y;
}

void FirstMatchGuide::Update() {
    MainGame* game = MainGame::Instance();
    GlobalConfig* config = GlobalConfig::Instance();
    if (!game || !config)
        return;
    UpdateRule(*game);
    // Read after UpdateRule, so a rule hint opened or closed in this frame already counts.
    const bool bPlaying = game->IsGameStart() && !game->IsGameOver() && !m_bRuleShowing;
    if (m_bThrowDue && game->ThrowCount() > 0) {
        m_bThrowDue = false;
        config->profileConfig().SetHintShown(kThrowHint);
    }
    Show(throwHint, m_bThrowDue && bPlaying);
    if (Node* h = hand.get(); h && m_bThrowDue && bPlaying) {
        // The phase runs from 0 to 1 each second and the half sine from 0 to 1 and back, so the
        // hand's y drops by up to 0.18 * 100 = 18 at phase 0.5 and returns to rest.
        const float phase = std::fmod(Time::realTime, kBobSeconds) / kBobSeconds;
        Vec3 p = h->transform.localPosition();
        p.y = m_fHandRestY - kBobHeight * 100 * std::fabs(std::sin(phase * 3.14159265f));
        h->transform.SetLocalPosition(p);
    }

    if (!m_bGemDue)
        return;
    // The scene search stands last, so it runs only when the cheap checks have passed.
    if (m_fGemShown < 0 && bPlaying && !m_bThrowDue && Engine::Current().FindFirst<Gem>())
        m_fGemShown = 0;
    if (m_fGemShown < 0)
        return;
    m_fGemShown += Time::deltaTime;
    // The end of play or the rule hint cuts the gem hint short, and it still counts as shown.
    const bool bDone = m_fGemShown >= kGemHintSeconds || !bPlaying;
    Show(gemHint, !bDone);
    if (bDone) {
        m_bGemDue = false;
        config->profileConfig().SetHintShown(kGemHint);
    }
}

void FirstMatchGuide::UpdateRule(MainGame& game) {
    if (m_bRuleShowing) {
        // The tap that shows the hint (if one ended in that frame) does not close it.
        if (std::exchange(m_bRuleJustShown, false) || !Input::Released())
            return;
        m_bRuleShowing = false;
        Show(ruleHint, false);
        if (GlobalConfig* config = GlobalConfig::Instance())
            config->profileConfig().SetHintShown(kRuleHint);
        game.panelInCharge.CloseGuide();
        // Another panel may still need the match stopped after the guide closes; time runs again
        // only when none does.
        if (!game.panelInCharge.HoldsTime())
            game.ResumeGame();
        return;
    }
    // The hint waits while time is stopped or a panel is in charge, so its pause and resume never
    // mix with another's.
    if (!m_bRuleDue || !game.IsGameStart() || game.IsGameOver() || Time::scale == 0 ||
        !game.panelInCharge.Is(PanelInCharge::Panel::None))
        return;
    // The first soldier that has risen into view and started to climb.
    for (const Soldier* soldier : Engine::Current().FindAll<Soldier>()) {
        if (!soldier->CanBeAttacked())
            continue;
        // The profile is written only by the closing tap, so a match left with the hint still up
        // does not use it up.
        m_bRuleDue = false;
        m_bRuleShowing = m_bRuleJustShown = true;
        game.panelInCharge.OpenGuide();
        game.PauseGame();
        Show(ruleHint, true);
        if (Node* ring = ruleRing.get())
            ring->transform.SetPosition(soldier->node().transform.position());
        return;
    }
}
