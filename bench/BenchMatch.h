#pragma once
// A real match for the benchmarks, in this process: the match scene built as the title scene
// leaves it (data holder, sound player, ad gateway), on a fresh profile (so no arcade before
// it), played by a scripted player that taps at the lowest soldier in reach and picks the
// first bonus that needs no advert, through the same pointer input a player uses.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "ads/AdManager.h"
#include "core/Gem.h"
#include "core/MainGame.h"
#include "enemies/Soldier.h"
#include "platform/Platform.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Scenes.h"
#include "ui/ChooseBonusButton.h"
#include "ui/ChooseBonusPanel.h"
#include "ui/GameUIManager.h"
#include "ui/UIFadeTransition.h"

class BenchMatch {
public:
    static constexpr float kFrame = 1.f / 60.f;

    explicit BenchMatch(uint64_t seed = 1)
        : m_profile(std::filesystem::temp_directory_path() /
                    ("crownkeep_bench_" + std::to_string(::getpid()))) {
        Debug::SetEcho(false);
        std::filesystem::remove_all(m_profile);
        PlatformOptions options;
        options.seed = seed;
        options.sProfileDir = m_profile.string();
        m_engine = Platform::CreateEngine(options);
        Time::timeScale = 1;
        Input::Reset();
        Scenes::RegisterAll();
        SceneManager::RegisterScene("BenchBoot", [] {
            Scenes::BuildPersistentServices();
            GameObject::Create("AdManager")->AddComponent<AdManager>()->InitSDK();
        });
        m_engine->LoadSceneNow("BenchBoot");
        m_engine->Tick(kFrame);
        m_engine->LoadSceneNow(Scenes::kGameScene);
    }
    ~BenchMatch() {
        m_engine.reset();
        PlayerPrefs::Close();
        std::filesystem::remove_all(m_profile);
    }
    BenchMatch(const BenchMatch&) = delete;
    BenchMatch& operator=(const BenchMatch&) = delete;

    Engine& engine() { return *m_engine; }
    long frames() const { return m_frames; }

    // The match has ended (the king fell or the last wave was beaten).
    bool Over() const {
        const MainGame* game = MainGame::Instance();
        return game && game->IsGameOver();
    }

    // The player looks and taps, then one frame runs.
    void Frame() {
        Play();
        m_engine->Tick(kFrame);
        ++m_frames;
    }

private:
    static constexpr float kAim = 0.45f;  // a climber rises while the throw flies
    static constexpr long kAgileFrames = 6;

    void Play() {
        MainGame* game = MainGame::Instance();
        if (!game || game->IsGameOver() || !game->IsGameStart())
            return;
        if (Time::timeScale == 0) {
            PickBonus();
            return;
        }
        // With Agile, a quick throw every few frames; otherwise one at a time.
        const PlayerConfig& player = game->playerConfig;
        const bool bAgile =
            player.GetSkillIndexByMagic(static_cast<int>(BonusType::Skill_Agile)) != -1;
        if (!(bAgile ? m_frames % kAgileFrames == 0 : player.ThrowEnable()))
            return;
        Vec2 target;
        if (Target(target) && game->gameCamera)
            Input::QueueTap(game->gameCamera->WorldToScreenPoint(target).xy());
    }

    static void PickBonus() {
        GameUIManager* ui = GameUIManager::Instance();
        ChooseBonusPanel* panel = ui ? ui->chooseBonusPanel.get() : nullptr;
        if (!panel || !panel->gameObject().activeInHierarchy())
            return;
        if (const UIFadeTransition* fade = panel->GetComponent<UIFadeTransition>();
            fade && !fade->IsIdle())
            return;
        for (const Ref<ChooseBonusButton>& card : panel->listChooseBtn)
            if (card && card->gameObject().activeInHierarchy() && !card->HasAD()) {
                const Rect r = card->GetComponent<RectTransform>()->GetScreenRect();
                Input::QueueTap(r.center());
                return;
            }
    }

    // The lowest soldier that can be hit, else a gem waiting to be collected.
    static bool Target(Vec2& out) {
        bool bFound = false;
        float lowest = 0;
        for (GameObject* body : Engine::Current().FindGameObjectsWithTag("Soldier")) {
            const Soldier* s = body->GetComponent<Soldier>();
            if (!s || !s->CanBeAttacked() || s->Hp() <= 0)
                continue;
            const Vec3 p = s->transform().position();
            if (bFound && p.y >= lowest)
                continue;
            lowest = p.y;
            out = {p.x, p.y + (s->Action() == SoldierAction::Climb ? kAim : 0.f)};
            bFound = true;
        }
        if (bFound)
            return true;
        for (Gem* gem : Engine::Current().FindObjectsOfType<Gem>())
            if (gem->State() == Gem::GemState::Idle) {
                out = gem->transform().position().xy();
                return true;
            }
        return false;
    }

    std::filesystem::path m_profile;
    std::unique_ptr<Engine> m_engine;
    long m_frames = 0;
};
