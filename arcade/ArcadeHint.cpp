/*
 * Shows the hint while the ball waits to be dropped, and records it in the profile after the first
 * drop. Update polls the manager's state each time, so nothing has to notify it.
 */
#include "arcade/ArcadeHint.h"

#include "arcade/ArcadeGameManager.h"
#include "data/GlobalConfig.h"
#include "platform/core/Node.h"

CK_METHODS(ArcadeHint)

void ArcadeHint::Start() {
    GlobalConfig* config = GlobalConfig::Instance();
    m_bDue = config && !config->profileConfig().HintShown(kHint);
}

void ArcadeHint::Update() {
    const ArcadeGameManager* manager = arcade.get();
    Node* text = hint.get();
    if (!text)
        return;
    const bool bBall =
        m_bDue && manager && manager->node().activeInTree() && manager->IsBallAvailable();
    // bBall is also false before the ball appears, so it counts as a drop only after having been
    // true.
    if (bBall)
        m_bSeenBall = true;
    else if (m_bSeenBall && m_bDue) {
        // The first drop: the hint has done its work.
        m_bDue = false;
        if (GlobalConfig* config = GlobalConfig::Instance())
            config->profileConfig().SetHintShown(kHint);
    }
    if (text->active() != bBall)
        text->SetActive(bBall);
}
