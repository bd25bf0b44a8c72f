#pragma once
#include "platform/core/MathTypes.h"
#include "projectiles/Ball.h"

class Template;

// The big ball: breaks into three pieces when it reaches the ground.
class BigBall : public Ball {
    CK_BEHAVIOUR(BigBall, Ball)

public:
    ThrownKind kind() const override { return ThrownKind::BigBall; }

public:
    const Template* m_prefabSegment1 = nullptr;
    const Template* m_prefabSegment2 = nullptr;
    const Template* m_prefabSegment3 = nullptr;

    static constexpr float kPieceLifetime = 2.2f;

    void Crash() override;

    // Throws the three pieces apart from pos and removes them after kPieceLifetime; the
    // stone breaks the same way.
    static void ScatterPieces(Vec3 pos, const Template* pPiece1, const Template* pPiece2,
                              const Template* pPiece3);
};
