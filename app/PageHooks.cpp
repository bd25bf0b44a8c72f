/*
 * Lets the web page ask the running game for its state through plain C functions called by name;
 * EMSCRIPTEN_KEEPALIVE keeps the linker from dropping them, as no C++ here calls them.
 */
#include "app/PageHooks.h"

#include <emscripten.h>

#include <cmath>
#include <string>

#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/window/Window.h"
#include "tools/autoplay/ScreenReader.h"

extern "C" {
EMSCRIPTEN_KEEPALIVE int crownkeep_throw_count() {
    const MainGame* game = MainGame::Instance();
    // -1 tells a missing MainGame apart from a count of zero.
    return game ? game->ThrowCount() : -1;
}

EMSCRIPTEN_KEEPALIVE const char* crownkeep_tap_point(const char* sName) {
    // Static, so the returned pointer outlives the call; the next call overwrites the text, and an
    // empty one means no point was found.
    static std::string answer;
    answer.clear();
    Vec2 point;
    const Window* window = Engine::Current().GetSystem<Window>();
    if (const Node* button = ScreenReader::FindAnywhere(sName ? sName : "");
        window && button && ScreenReader::TapPoint(*button, point)) {
        // The game's screen is y up inside its area of the canvas.
        const Window::PixelArea& area = window->gameArea();
        // Turns y up into y down: on a screen 1920 high, y 1900 lands 20 below the area's top.
        answer = std::to_string(area.x + std::lround(point.x)) + " " +
                 std::to_string(area.y + std::lround(float(Screen::height) - point.y));
    }
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int crownkeep_showing(const char* sName) {
    const Node* node = ScreenReader::FindAnywhere(sName ? sName : "");
    return node && ScreenReader::IsShowing(*node) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int crownkeep_music_playing() {
    const SFXPlayer* sfx = SFXPlayer::Instance();
    const AudioSystem* audio = Engine::Current().GetSystem<AudioSystem>();
    const AudioSource* music = sfx ? sfx->musicSource : nullptr;
    // The source's own state is not enough: its channel must be playing too.
    return music && audio && !audio->silent() && music->isPlaying() &&
                   audio->ChannelPlaying(music->channel())
               ? 1
               : 0;
}
}
