/*
 * Calls StartGame if a MainGame exists, and removes itself either way.
 */
#include "scenes/MatchStarter.h"

#include "core/MainGame.h"

CK_METHODS(MatchStarter)

void MatchStarter::Start() {
    if (MainGame* game = MainGame::Instance())
        game->StartGame();
    Destroy(this);
}
