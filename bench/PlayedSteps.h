#pragma once
// The simulated seconds of play: physics steps taken while a match runs. The title's steps
// are left out, and a paused match takes none.
#include "core/MainGame.h"
#include "platform/core/EngineSystem.h"

class PlayedSteps : public EngineSystem {
public:
    static bool Playing() {
        const MainGame* game = MainGame::Instance();
        return game && !game->IsGameOver();
    }
    void OnPhysicsStep(float fDt) override {
        if (Playing()) {
            m_seconds += fDt;
            ++m_steps;
        }
    }
    double seconds() const { return m_seconds; }
    unsigned long long steps() const { return m_steps; }

private:
    double m_seconds = 0;
    unsigned long long m_steps = 0;
};
