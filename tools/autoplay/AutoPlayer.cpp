#include "tools/autoplay/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/MainGame.h"
#include "data/GlobalConfig.h"
#include "kinds/BonusType.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteView.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tools/autoplay/NovicePlayer.h"

namespace {
// A look every third frame: about a player's pace, and cheap at full speed.
constexpr int kLookEvery = 3;
// How long something must have been showing before a tap on it.
constexpr float kReactSeconds = 0.5f;
// Scaled seconds between two throws (the Agile skill lets them come this fast).
constexpr float kThrowGapSeconds = 0.25f;
// From the tap to the throw's first physics step: the frame that reads it and one step.
constexpr float kThrowLatencySeconds = 1.f / 60.f + 0.02f;
// Soldiers at or above this height are on the tower top, walking to the king.
constexpr float kTowerTopY = 3.3f;
// Climbers above this are shot before any gem is collected.
constexpr float kUrgentY = -1.0f;
// Gems that move faster than this are already flying to the king.
constexpr float kIdleGemSpeed = 0.3f;
// The arcade ball is dropped near the middle of its swing.
constexpr float kDropWindowX = 0.25f;
// A gem or sorcerer (one hit takes either) still there after this many throws is out of
// reach of this aim, a gem tucked under a ledge say: everything else comes first. Soldiers
// in armour take several hits, so they never count as out of reach.
constexpr int kTriesPerTarget = 3;
// Aim points stay this share of the width inside the view, clear of the side walls.
constexpr float kViewMargin = 0.03f;

// How much a bonus is worth to this player, by BonusType: a spare king first, then quick
// throws and the magnet, then the strong weapons.
constexpr std::array<int, static_cast<size_t>(BonusType::Count)> kBonusWorth = {
    6,   // BigBall
    5,   // Wood
    7,   // Bomb
    4,   // Stone
    4,   // SnowBall
    5,   // Poison
    8,   // Magnet
    9,   // Agile
    10,  // Life
    3,   // Oil
    1,   // Chest
};
// A card that first plays a video is worth this much less.
constexpr int kAdCost = 3;

int BonusIdOfIcon(const std::string& sIcon) {
    const GlobalConfig* config = GlobalConfig::Instance();
    if (!config)
        return -1;
    for (int id = 0; id < static_cast<int>(BonusType::Count); ++id)
        if (const auto* row = config->GetBonusData(id); row && row->m_sIcon == sIcon)
            return id;
    return -1;
}

// What a soldier on the field threatens: the top walkers most, the closer to the king the
// more; climbers by how high they are.
float Danger(const TargetTracker::Target& t) {
    if (t.position.y >= kTowerTopY)
        return 100.f - std::fabs(t.position.x);
    return t.position.y;
}
}  // namespace

AutoPlayer::AutoPlayer(int iMatches, Style style, uint64_t seed, bool bBuyUpgrades)
    : m_iMatches(std::max(1, iMatches)),
      m_style(style),
      m_bBuyUpgrades(bBuyUpgrades),
      m_newcomer(seed) {}

void AutoPlayer::OnPollInput() {
    m_fRealTime += Time::realDeltaTime;
    if (finished() || ++m_iFrame % kLookEvery != 0)
        return;
    Look();
}

void AutoPlayer::Look() {
    if (WatchVideo())
        return;
    const std::string& scene = Engine::Current().ActiveSceneName();
    if (scene == "TitleScene")
        PlayTitle();
    else if (scene == "GameScene")
        PlayMatch();
}

bool AutoPlayer::Ready(Node& obj) {
    if (m_waitingFor.get() != &obj) {
        m_waitingFor = &obj;
        m_fWaitingSince = m_fRealTime;
        return false;
    }
    return m_fRealTime - m_fWaitingSince >= kReactSeconds;
}

void AutoPlayer::Tap(Vec2 screen) {
    Input::QueueTap(screen);
    m_waitingFor = nullptr;
}

bool AutoPlayer::WatchVideo() {
    if (!AdsSdk::IsShowing())
        return false;
    // The video runs to its reward; the ring then reads "OK" and the close button ends it.
    Node* screen = ScreenReader::FindAnywhere("AdVideoScreen");
    Node* seconds = screen ? ScreenReader::FindBelow(*screen, "Seconds") : nullptr;
    Node* close = screen ? ScreenReader::FindBelow(*screen, "Close") : nullptr;
    const Text* ring = seconds ? seconds->GetComponent<Text>() : nullptr;
    Vec2 at;
    if (ring && ring->text() == "OK" && close && ScreenReader::TapPoint(*close, at) &&
        Ready(*close))
        Tap(at);
    return true;
}

void AutoPlayer::PlayTitle() {
    m_tracker.Clear();
    Vec2 at;
    if (Node* privacy = ScreenReader::FindAnywhere("PrivacyPanel");
        privacy && ScreenReader::IsShowing(*privacy)) {
        Node* agree = ScreenReader::FindBelow(*privacy, "AgreeButton");
        if (agree && ScreenReader::TapPoint(*agree, at) && Ready(*agree))
            Tap(at);
        return;
    }
    if (BuyUpgrades())
        return;
    Node* start = ScreenReader::FindAnywhere("StartButton");
    if (start && m_startTapped.get() != start && ScreenReader::TapPoint(*start, at) &&
        Ready(*start)) {
        Tap(at);
        m_startTapped = start;
    }
}

bool AutoPlayer::BuyUpgrades() {
    Node* start = ScreenReader::FindAnywhere("StartButton");
    if (!m_bBuyUpgrades || !start || m_shoppedFor.get() == start)
        return false;
    Vec2 at;
    Node* panel = ScreenReader::FindAnywhere("UpgradesPanel");
    if (!panel || !ScreenReader::IsShowing(*panel)) {
        Node* open = ScreenReader::FindAnywhere("UpgradesButton");
        if (!open || !ScreenReader::TapPoint(*open, at)) {
            m_shoppedFor = start;
            return false;
        }
        if (Ready(*open))
            Tap(at);
        return true;
    }
    Node* cheapest = nullptr;
    long cheapestPrice = 0;
    Vec2 cheapestAt;
    for (int id = 0; id < static_cast<int>(BonusType::Count); ++id) {
        Node* row = ScreenReader::FindBelow(*panel, "Row" + std::to_string(id));
        Node* buy = row ? ScreenReader::FindBelow(*row, "BuyButton") : nullptr;
        Node* priceObj = buy ? ScreenReader::FindBelow(*buy, "Price") : nullptr;
        const Text* price = priceObj ? priceObj->GetComponent<Text>() : nullptr;
        if (!price || !ScreenReader::TapPoint(*buy, at))
            continue;
        const long value = std::strtol(price->text().c_str(), nullptr, 10);
        if (!cheapest || value < cheapestPrice) {
            cheapest = buy;
            cheapestPrice = value;
            cheapestAt = at;
        }
    }
    if (cheapest) {
        if (Ready(*cheapest))
            Tap(cheapestAt);
        return true;
    }
    Node* back = ScreenReader::FindBelow(*panel, "BackButton");
    if (back && ScreenReader::TapPoint(*back, at) && Ready(*back)) {
        Tap(at);
        m_shoppedFor = start;
    }
    return true;
}

void AutoPlayer::PlayMatch() {
    if (!m_matchCanvas) {
        // A new match scene: its panels are looked up once, and the old field forgotten.
        m_matchCanvas = ScreenReader::FindAnywhere("Canvas");
        m_bonusPanel = ScreenReader::FindAnywhere("ChooseBonusPanel");
        m_resultPanel = ScreenReader::FindAnywhere("ResultPanel");
        Node* arcade = ScreenReader::FindAnywhere("ArcadeCanvas");
        m_arcadeMenu = arcade ? ScreenReader::FindBelow(*arcade, "Menu") : nullptr;
        m_ruleHint = ScreenReader::FindAnywhere("RuleHint");
        m_gemHint = ScreenReader::FindAnywhere("GemHint");
        m_tracker.Clear();
        m_fLastThrow = -1;
        m_fTapDue = -1;
        m_fReadDue = -1;
        m_aimedAt = nullptr;
    }
    if (Node* results = m_resultPanel.get(); results && results->activeInTree()) {
        LeaveResults(*results);
        return;
    }
    if (Node* panel = m_bonusPanel.get(); panel && panel->activeInTree()) {
        ChooseBonus(*panel);
        return;
    }
    if (ReadRule() || PlayArcade())
        return;
    Throw();
}

bool AutoPlayer::LeaveResults(Node& results) {
    if (!ScreenReader::IsShowing(results))
        return false;
    if (m_lastResults.get() != &results) {
        m_lastResults = &results;
        ++m_iMatchesFinished;
        if (finished()) {
            Engine::Current().quitRequested = true;
            return true;
        }
    }
    // Home to the title, where the upgrades are, when it buys them.
    Node* play = ScreenReader::FindBelow(results, m_bBuyUpgrades ? "HomeBtn" : "PlayBtn");
    Vec2 at;
    if (play && ScreenReader::TapPoint(*play, at) && Ready(*play)) {
        Tap(at);
        return true;
    }
    return false;
}

bool AutoPlayer::ChooseBonus(Node& panel) {
    Node* best = nullptr;
    int bestWorth = -1000;
    Vec2 bestAt;
    for (int i = 0; i < 3; ++i) {
        Node* card = ScreenReader::FindBelow(panel, "ChooseBtn" + std::to_string(i));
        Vec2 at;
        if (!card || !ScreenReader::TapPoint(*card, at))
            continue;
        Node* iconObj = ScreenReader::FindBelow(*card, "Icon");
        const Image* icon = iconObj ? iconObj->GetComponent<Image>() : nullptr;
        const int id = icon && icon->sprite() ? BonusIdOfIcon(icon->sprite()->path()) : -1;
        if (id < 0)
            continue;
        const Node* mark = ScreenReader::FindBelow(*card, "AD");
        const int worth = m_style == Style::Novice ? (i == NovicePlayer::kCard ? 1 : 0)
                          : m_style == Style::Newcomer
                              ? (i == NewcomerPlayer::kCard ? 1 : 0)
                              : kBonusWorth[static_cast<size_t>(id)] -
                                    (mark && mark->activeInTree() ? kAdCost : 0);
        if (worth > bestWorth) {
            best = card;
            bestWorth = worth;
            bestAt = at;
        }
    }
    // The cards are read once all of them have settled.
    if (!best || !Ready(panel))
        return false;
    Tap(bestAt);
    return true;
}

bool AutoPlayer::PlayArcade() {
    Node* menu = m_arcadeMenu.get();
    if (!menu || !menu->transform.parent() || !menu->transform.parent()->node().activeInTree())
        return false;
    Vec2 at;
    if (ScreenReader::IsShowing(*menu)) {
        // Free today: play for a starting weapon; a video first: skip it.
        const Node* mark = ScreenReader::FindBelow(*menu, "AdMark");
        const bool bFree = !mark || !mark->activeInTree();
        Node* button = ScreenReader::FindBelow(*menu, bFree ? "PlayButton" : "CancelButton");
        if (button && ScreenReader::TapPoint(*button, at) && Ready(*menu))
            Tap(at);
        return true;
    }
    m_screen.CaptureSprites();
    for (const ScreenReader::SeenSprite& s : m_screen.sprites()) {
        if (*s.name != "arcadeball")
            continue;
        Node& ball = s.renderer->node();
        if (m_ballDropped.get() == &ball)
            break;
        if (Ready(ball) && std::fabs(s.bounds.center.x) <= kDropWindowX) {
            Tap({float(Screen::width) * 0.5f, float(Screen::height) * 0.5f});
            m_ballDropped = &ball;
        }
        break;
    }
    return true;
}

bool AutoPlayer::ReadRule() {
    Node* hint = m_ruleHint.get();
    if (!hint || !ScreenReader::IsShowing(*hint))
        return false;
    // The hint holds the match until a tap: it is read first, a newcomer at reading pace.
    bool bRead = false;
    if (m_style == Style::Newcomer) {
        if (m_fReadDue < 0) {
            const Node* caption = ScreenReader::FindBelow(*hint, "Text");
            const Text* text = caption ? caption->GetComponent<Text>() : nullptr;
            const std::string words = text ? text->text() : std::string();
            m_fReadDue = m_fRealTime + m_newcomer.ReadingSeconds(
                                           int(1 + std::count(words.begin(), words.end(), ' ')));
        }
        bRead = m_fRealTime >= m_fReadDue;
    } else {
        bRead = Ready(*hint);
    }
    if (bRead) {
        Tap({float(Screen::width) * 0.5f, float(Screen::height) * 0.5f});
        m_newcomer.Learn();
        m_fReadDue = -1;
    }
    return true;
}

void AutoPlayer::Throw() {
    const MainGame* game = MainGame::Instance();
    if (!game || !game->IsGameStart() || game->IsGameOver() || Time::scale == 0)
        return;
    m_screen.CaptureSprites();
    m_tracker.Look(m_screen.sprites(), Time::time);

    // The launch indicator over the king's hand says a throw is ready.
    const Node* indicator = game->ballToLaunch.get();
    const bool bReady =
        indicator && std::any_of(m_screen.sprites().begin(), m_screen.sprites().end(),
                                 [indicator](const ScreenReader::SeenSprite& s) {
                                     return &s.renderer->node() == indicator;
                                 });
    if (m_style == Style::Newcomer) {
        ThrowAsNewcomer(bReady);
        return;
    }
    const float gap = m_style == Style::Novice ? NovicePlayer::kThrowGapSeconds : kThrowGapSeconds;
    if (!bReady || (m_fLastThrow >= 0 && Time::time - m_fLastThrow < gap))
        return;
    if (m_style == Style::Novice) {
        if (const TargetTracker::Target* t = NovicePlayer::Choose(m_tracker.targets()))
            Aim(*t);
        return;
    }

    std::vector<const TargetTracker::Target*> enemies, gems;
    for (const TargetTracker::Target& t : m_tracker.targets()) {
        if (t.kind == TargetTracker::Kind::Gem) {
            if (t.velocity.Magnitude() < kIdleGemSpeed)
                gems.push_back(&t);
        } else if (!t.bRising) {
            enemies.push_back(&t);
        }
    }
    std::sort(enemies.begin(), enemies.end(),
              [](const auto* a, const auto* b) { return Danger(*a) > Danger(*b); });
    std::sort(gems.begin(), gems.end(),
              [](const auto* a, const auto* b) { return a->position.y > b->position.y; });

    std::vector<const TargetTracker::Target*> order;
    const bool bUrgent = !enemies.empty() && enemies.front()->position.y >= kUrgentY;
    if (bUrgent)
        order.insert(order.end(), enemies.begin(), enemies.end());
    order.insert(order.end(), gems.begin(), gems.end());
    if (!bUrgent)
        order.insert(order.end(), enemies.begin(), enemies.end());
    std::stable_partition(order.begin(), order.end(), [](const TargetTracker::Target* t) {
        return t->kind == TargetTracker::Kind::Soldier || t->iThrows < kTriesPerTarget;
    });
    for (const TargetTracker::Target* t : order)
        if (Aim(*t))
            return;
}

void AutoPlayer::ThrowAsNewcomer(bool bReady) {
    const std::vector<TargetTracker::Target>& targets = m_tracker.targets();
    if (m_fTapDue < 0) {
        // A soldier glowing near the top draws the eye as the rule would.
        const bool bGlow =
            std::any_of(m_screen.sprites().begin(), m_screen.sprites().end(),
                        [](const ScreenReader::SeenSprite& s) { return *s.name == "dangerglow"; });
        const bool bAlarmed = m_newcomer.knowsRule() || bGlow;
        const Node* gemHint = m_gemHint.get();
        const TargetTracker::Target* t =
            bAlarmed || m_newcomer.Notices()
                ? m_newcomer.Choose(targets, bAlarmed, gemHint && ScreenReader::IsShowing(*gemHint))
                : nullptr;
        m_aimedAt = t ? t->renderer : nullptr;
        if (!t)
            m_tryPoint = m_newcomer.FieldPoint(Screen::width, Screen::height);
        // Untold, it watches what a throw does before trying the next.
        m_fTapDue = Time::time + m_newcomer.ReactionSeconds(int(targets.size())) +
                    (bAlarmed ? 0.f : NewcomerPlayer::kWatchSeconds);
        return;
    }
    if (Time::time < m_fTapDue)
        return;
    const auto target = std::find_if(targets.begin(), targets.end(), [this](const auto& t) {
        return t.renderer == m_aimedAt.get();
    });
    if (m_aimedAt && target == targets.end()) {
        m_fTapDue = -1;  // gone before the thumb got there: look again
        return;
    }
    if (!bReady) {
        // Too early now and then; otherwise the thumb waits to see the next throw ready.
        const bool bEarly = !m_bEarlyDecided && m_newcomer.TapsEarly();
        m_bEarlyDecided = true;
        if (!bEarly) {
            m_fTapDue = Time::time + NewcomerPlayer::kPerceiveSeconds;
            return;
        }
    }
    // Where it is seen, not where it will be: a newcomer does not lead a target.
    const Vec2 screen =
        (m_aimedAt ? ScreenReader::WorldToScreen({target->position.x, target->position.y, 0})
                   : m_tryPoint) +
        m_newcomer.AimError(Screen::width);
    m_fTapDue = -1;
    if (!ScreenReader::OnScreen(screen) || ScreenReader::OverInterface(screen))
        return;
    Tap(screen);
    if (bReady) {
        if (m_aimedAt)
            m_tracker.NoteThrow(*target);
        m_fLastThrow = Time::time;
        m_bEarlyDecided = false;
    }
}

bool AutoPlayer::Aim(const TargetTracker::Target& target) {
    // Tapping a point sends the throw through it kFlightSeconds later, so the tap goes where
    // the target will be by then.
    const Vec2 p = target.position + target.velocity * (kFlightSeconds + kThrowLatencySeconds);
    Vec2 screen = ScreenReader::WorldToScreen({p.x, p.y, 0});
    const float margin = float(Screen::width) * kViewMargin;
    screen.x = std::clamp(screen.x, margin, float(Screen::width) - margin);
    if (!ScreenReader::OnScreen(screen) || ScreenReader::OverInterface(screen))
        return false;
    Tap(screen);
    m_tracker.NoteThrow(target);
    m_fLastThrow = Time::time;
    return true;
}
