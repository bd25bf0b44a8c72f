#include "ui/TowerDanger.h"

#include <algorithm>
#include <cmath>

#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "enemies/Soldier.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteView.h"
#include "platform/services/Resources.h"

CK_METHODS(TowerDanger)

namespace {
// The glow breathes twice a second between these strengths, so it reads on any stone.
constexpr float kPulseHz = 2.f, kLowAlpha = 0.45f;
constexpr float kTwoPi = 6.2831853f;
}  // namespace

float TowerDanger::DangerY() {
    return Soldier::kJumpY - (Soldier::kJumpY - Soldier::kAppearY) / 5;
}

bool TowerDanger::InDanger(const Soldier& soldier) {
    const Node* root = soldier.objSoldier.get();
    if (!root || soldier.Hp() <= 0)
        return false;
    switch (soldier.Action()) {
        case SoldierAction::Climb:
        case SoldierAction::Rest:
        case SoldierAction::Leap:
        case SoldierAction::ChaseTheKing:
            return root->transform.position().y >= DangerY();
        default:
            return false;
    }
}

void TowerDanger::Update() {
    const MainGame* game = MainGame::Instance();
    const bool bPlaying = game && game->IsGameStart() && !game->IsGameOver();
    // Gathered first, as a glow made below joins the objects searched; the lists keep their
    // storage from frame to frame.
    m_inDanger.clear();
    if (bPlaying)
        Engine::Current().ForEach<Soldier>([this](Soldier* s) {
            if (InDanger(*s))
                m_inDanger.push_back(s);
        });

    std::vector<Warned>& still = m_still;
    still.clear();
    for (Soldier* s : m_inDanger) {
        Node* root = s->objSoldier.get();
        auto known = std::find_if(m_warned.begin(), m_warned.end(),
                                  [root](const Warned& w) { return w.root.get() == root; });
        Warned w;
        if (known != m_warned.end()) {
            w = *known;
            known->root = nullptr;  // carried over, not removed below
        } else {
            w.root = root;
            w.glow = Node::Create(kGlowName, &root->transform);
            w.glow->AddComponent<SpriteView>(Resources::LoadSprite("dangerglow"));
            if (SFXPlayer* sfx = SFXPlayer::Instance())
                sfx->PlaySound(kSound);
        }
        // Behind the body, on whichever layer the body is drawn now (the top changes it), and
        // centred on it.
        if (Node* glow = w.glow.get()) {
            const SpriteView* body = s->node().GetComponent<SpriteView>();
            auto* sprite = glow->GetComponent<SpriteView>();
            if (body && sprite) {
                sprite->sortingLayerID = body->sortingLayerID;
                sprite->sortingOrder = body->sortingOrder - 1;
                glow->transform.SetPosition(s->node().transform.position());
                const float wave = 0.5f + 0.5f * std::sin(Time::realTime * kPulseHz * kTwoPi);
                Color c = sprite->color();
                c.a = kLowAlpha + (1 - kLowAlpha) * wave;
                sprite->SetColor(c);
            }
        }
        still.push_back(w);
    }
    // Soldiers no longer in danger lose their glow (those gone took it with them).
    for (Warned& w : m_warned)
        if (w.root)
            if (Node* glow = w.glow.get())
                Destroy(glow);
    m_warned.swap(still);
}
