#pragma once
#include "core/ThrownObject.h"
#include "platform/core/MathTypes.h"

class Node;
class Body;
class Template;

// Every object the player throws: launch velocity and spin, wind, the stuck rule, and the
// throw-gate release when it is gone. The special weapons derive from it.
class Ball : public ThrownObject {
    CK_BEHAVIOUR(Ball, ThrownObject)

public:
    ThrownKind kind() const override { return ThrownKind::Ball; }

protected:
    int m_iCollisionStayCount = 0;

public:
    static constexpr int kStuckReports = 150;
    static constexpr float kWindForce = 6;
    static constexpr float kSpin = 45;

    void OnThrow(Vec2 vec2Force) override;
    // The object stayed in contact for kStuckReports reports: fade it out and remove it.
    virtual void DoWhenStuck();

    void OnContactStay(const Contact& collision) override;
    void OnContactEnd(const Contact& collision) override;

    int collisionStayCount() const { return m_iCollisionStayCount; }

protected:
    void StepUpdate() override;
    // The destruction rule: releases the throw gate (the log replaces it).
    void OnDestroy() override;

    // Opens the gate for one finished projectile and shows the indicator once it is open.
    static void ReleaseThrowGate();
    Body* body() const;
    // The area weapons' burst, on their first contact with anything but another thrown object:
    // every enemy within fRadius takes iDamage, the effect appears where this object was, this
    // object goes and the sound plays. Returns the effect (null when the contact does not count
    // or the template is missing).
    Node* Burst(const Contact& collision, float fRadius, int iDamage, const Template* pEffect,
                const char* sSound);
};
