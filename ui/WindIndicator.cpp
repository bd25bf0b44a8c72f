#include "ui/WindIndicator.h"

#include <algorithm>
#include <cmath>

#include "core/MainGame.h"
#include "core/WindSimulator.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/motion/WindArea.h"
#include "platform/ui/Image.h"

CK_METHODS(WindIndicator)

namespace {
// The wind sorcerer's codes: 1 blows towards negative x, 2 towards positive x.
int Direction(int iWindCode) {
    return iWindCode == 1 ? -1 : iWindCode == 2 ? 1 : 0;
}
constexpr float kBreathSeconds = 1.2f;
// The arrow's length follows the wind's strength: full size at the wind sorcerer's usual force.
constexpr float kUsualWind = 1.2f;

float Strength(const MainGame& game) {
    const WindSimulator* wind = game.windSimulator.get();
    const WindArea* zone = wind ? wind->m_windZone.get() : nullptr;
    return zone ? std::clamp(zone->windMain / kUsualWind, 0.5f, 1.5f) : 1.f;
}
}  // namespace

void WindIndicator::Update() {
    Image* image = arrow.get();
    const MainGame* game = MainGame::Instance();
    if (!image)
        return;
    const int dir = game && !game->IsGameOver() ? Direction(game->WindDirection()) : 0;
    if (dir != m_iShown) {
        m_iShown = dir;
        image->node().SetActive(dir != 0);
    }
    if (dir == 0)
        return;
    image->node().transform.SetLocalScale({static_cast<float>(dir) * Strength(*game), 1, 1});
    // Real time, so the arrow still breathes while the match is paused under a panel.
    const float phase = std::fmod(Time::realTime, kBreathSeconds) / kBreathSeconds;
    Color c = image->color();
    c.a = 0.7f + 0.3f * std::sin(phase * 6.2831853f);
    image->SetColor(c);
}
