#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Node;

// The real king on the tower top: fades out when attacked, topples 2.5 s later, and hands
// the match over to the results once he lands, comes to rest or stays stuck.
class King : public Behaviour {
    CK_BEHAVIOUR(King, Behaviour)

public:
    // Template setting: the grave shown where the king lands (hidden at the start).
    Ref<Node> m_grave;

private:
    float m_fTimeCounter = 0;
    bool m_bReadyToFall = false;
    bool m_bInFalling = false;
    int m_iCheckShowGameOverUi = 0;
    int m_iCollisionStayCount = 0;

public:
    static constexpr float kFallDelay = 2.5f;

    void ReadyToFall();
    void TurnToGrave(float fY);

    bool IsReadyToFall() const { return m_bReadyToFall; }
    bool IsInFalling() const { return m_bInFalling; }
    // 0 standing, 1 falling, 2 results shown.
    int CheckShowGameOverUi() const { return m_iCheckShowGameOverUi; }

    void OnContactStay(const Contact& collision) override;
    void OnContactEnd(const Contact& collision) override;

protected:
    void StepUpdate() override;

private:
    void StartFall();
    void ShowGameOver();
};
