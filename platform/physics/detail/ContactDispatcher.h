#pragma once
// Private to platform/physics (the game's folders cannot include detail/ headers): it sees Box2D.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"

class Behaviour;
class Collider;
struct Contact;

// Turns Box2D's touch begin and end into the game's contact reports: enter on the first
// touching step, stay on every later step while the pair touches and one of its bodies is
// awake, exit when it parts or a shape leaves. Reports wait in a queue until Dispatch, so
// that no game code runs while Box2D is busy; every behaviour of both objects gets each one.
class ContactDispatcher : public b2ContactListener {
public:
    void BeginContact(b2Contact* pContact) override;
    void EndContact(b2Contact* pContact) override;

    // Queues a stay report for every pair that touched before this step and is awake.
    void QueueStays();
    // Sends the queued reports, and those raised while sending, in order.
    void Dispatch();
    // Drops the queued reports naming c: its memory is about to go.
    void Forget(const Collider& c);
    size_t TouchingCount() const { return m_touching.size(); }

private:
    enum class Phase { Enter, Stay, Exit };
    struct Touch {
        b2Contact* pContact;
        bool bNew;  // began this step: its enter report is queued
    };
    struct Report {
        Phase phase;
        bool bTrigger;
        Collider* a;
        Collider* b;
        Vec2 velocityA, velocityB;
        // What the world points are worked out from, as they stood when the report was
        // queued: most reports reach no behaviour that reads them.
        b2Manifold manifold;
        b2Transform poseA, poseB;
        float radiusA, radiusB;
    };

    void Queue(Phase phase, b2Contact& contact);
    void Send(const Report& r);
    static void CollectReceivers(const Collider& c, uint8_t uHook, std::vector<Behaviour*>& out);
    static void FillCollision(const Report& r, const b2WorldManifold& world, bool bSideA,
                              Contact& out);

    std::vector<Touch> m_touching;
    std::vector<Report> m_queue;
    size_t m_next = 0;
    bool m_bDispatching = false;
    std::vector<Behaviour*> m_receiversA, m_receiversB;
};
