/*
 * Breaks a big ball into three spawned pieces that fly apart and are removed after a delay;
 * ScatterPieces takes its position and templates as arguments, so it needs no BigBall.
 */
#include "projectiles/BigBall.h"

#include "core/SFXPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/physics/Body.h"

CK_METHODS(BigBall)

void BigBall::Crash() {
    ScatterPieces(transform().position(), m_prefabSegment1, m_prefabSegment2, m_prefabSegment3);
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->PlaySound("box_destroy");
}

void BigBall::ScatterPieces(Vec3 pos, const Template* pPiece1, const Template* pPiece2,
                            const Template* pPiece3) {
    struct Piece {
        const Template* prefab;
        Vec3 offset;
        Vec2 impulse;
        float spin;
    };
    // The last two mirror each other: from x = 2 they start at 1.9 and 2.1 and fly left and right.
    const Piece pieces[] = {{pPiece1, {0, 0, 0}, {0, 1}, 45},
                            {pPiece2, {-0.1f, -0.2f, 0}, {-1, 1}, -30},
                            {pPiece3, {0.1f, -0.2f, 0}, {1, 1}, 30}};
    for (const Piece& p : pieces) {
        Node* obj = Spawn(p.prefab, pos + p.offset);
        if (!obj)
            continue;
        if (Body* rb = obj->GetComponent<Body>()) {
            rb->ApplyImpulse(p.impulse);
            rb->SetAngularVelocity(p.spin);
        }
        // Set outside the Body test, so a piece without one is removed too.
        Destroy(obj, kPieceLifetime);
    }
}
