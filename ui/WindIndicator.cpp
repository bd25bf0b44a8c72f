#include "ui/WindIndicator.h"

#include <cmath>

#include "core/MainGame.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

CK_METHODS(WindIndicator)

namespace {
// The wind sorcerer's codes: 1 blows towards negative x, 2 towards positive x.
int Direction(int iWindCode) {
    return iWindCode == 1 ? -1 : iWindCode == 2 ? 1 : 0;
}
constexpr float kBreathSeconds = 1.2f;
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
        image->node().transform.SetLocalScale({static_cast<float>(dir == 0 ? 1 : dir), 1, 1});
    }
    if (dir == 0)
        return;
    // Real time, so the arrow still breathes while the match is paused under a panel.
    const float phase = std::fmod(Time::realTime, kBreathSeconds) / kBreathSeconds;
    Color c = image->color();
    c.a = 0.7f + 0.3f * std::sin(phase * 6.2831853f);
    image->SetColor(c);
}
