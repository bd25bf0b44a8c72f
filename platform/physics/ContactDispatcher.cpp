/*
 * Turns Box2D's contact callbacks into queued reports and later delivers them to the behaviours on
 * both sides. BeginContact and EndContact keep m_touching, the list of current contacts, from
 * which QueueStays makes the stay reports. Queue copies what a report needs, since the b2Contact
 * may be gone by delivery. Dispatch drains the queue in order through Send, so callbacks run
 * outside Box2D's own callbacks and may queue further reports.
 */
#include "platform/physics/detail/ContactDispatcher.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"

namespace {
Collider* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

Vec2 ToVec2(const b2Vec2& v) {
    return {v.x, v.y};
}
}  // namespace

void ContactDispatcher::BeginContact(b2Contact* pContact) {
    // The mark makes the next QueueStays skip this contact once, so an enter is not followed by a
    // stay in the same round.
    m_touching.push_back({pContact, true});
    Queue(Phase::Enter, *pContact);
}

void ContactDispatcher::EndContact(b2Contact* pContact) {
    auto it = std::find_if(m_touching.begin(), m_touching.end(),
                           [&](const Touch& t) { return t.pContact == pContact; });
    if (it == m_touching.end())
        return;
    m_touching.erase(it);
    Queue(Phase::Exit, *pContact);
}

void ContactDispatcher::QueueStays() {
    for (Touch& t : m_touching) {
        if (t.bNew) {
            t.bNew = false;
            continue;
        }
        // A pair with both bodies asleep gets no stay but remains listed, so its stays resume when
        // either wakes.
        if (t.pContact->GetFixtureA()->GetBody()->IsAwake() ||
            t.pContact->GetFixtureB()->GetBody()->IsAwake())
            Queue(Phase::Stay, *t.pContact);
    }
}

void ContactDispatcher::Queue(Phase phase, b2Contact& contact) {
    b2Fixture* fa = contact.GetFixtureA();
    b2Fixture* fb = contact.GetFixtureB();
    Report r{};
    r.phase = phase;
    r.bTrigger = fa->IsSensor() || fb->IsSensor();
    r.a = ColliderOf(fa);
    r.b = ColliderOf(fb);
    r.velocityA = ToVec2(fa->GetBody()->GetLinearVelocity());
    r.velocityB = ToVec2(fb->GetBody()->GetLinearVelocity());
    // Triggers and exits keep the zeroed manifold. Its pointCount of 0 is what gives an exit
    // report no contacts.
    if (!r.bTrigger && phase != Phase::Exit) {
        r.manifold = *contact.GetManifold();
        r.poseA = fa->GetBody()->GetTransform();
        r.poseB = fb->GetBody()->GetTransform();
        r.radiusA = fa->GetShape()->m_radius;
        r.radiusB = fb->GetShape()->m_radius;
    }
    m_queue.push_back(r);
}

void ContactDispatcher::Dispatch() {
    if (m_bDispatching)
        return;  // the pass already running sends what is queued now
    m_bDispatching = true;
    while (m_next < m_queue.size()) {
        // Copied, because a callback may queue a report and reallocate m_queue. The index moves on
        // before sending, so Forget leaves the report in progress alone. If the first of two
        // reports queues a third, the loop runs on until m_next is 3.
        const Report r = m_queue[m_next++];
        Send(r);
    }
    m_queue.clear();
    m_next = 0;
    m_bDispatching = false;
}

void ContactDispatcher::Forget(const Collider& c) {
    // Only unsent reports are erased, which keeps m_next correct: with m_next at 2 of 5, entries 0
    // and 1 stay and 2 to 4 are tested.
    m_queue.erase(std::remove_if(m_queue.begin() + static_cast<long>(m_next), m_queue.end(),
                                 [&](const Report& r) { return r.a == &c || r.b == &c; }),
                  m_queue.end());
}

// The behaviours of the collider's object and of its body's object, if that is another one,
// but for those whose hook for this report is known to be unused.
void ContactDispatcher::CollectReceivers(const Collider& c, uint8_t uHook,
                                         std::vector<Behaviour*>& out) {
    out.clear();
    auto add = [&](const Node& go) {
        if (go.IsDestroying() || !go.activeInTree())
            return;
        for (const auto& comp : go.components())
            if (Behaviour* b = comp->AsBehaviour())
                if (!b->IsDestroying() && !(b->m_uUnusedHooks & uHook))
                    out.push_back(b);
    };
    const Node& go = c.node();
    add(go);
    if (const Body* rb = c.body())
        if (&rb->node() != &go)
            add(rb->node());
}

void ContactDispatcher::FillCollision(const Report& r, const b2WorldManifold& world, bool bSideA,
                                      Contact& out) {
    Collider* own = bSideA ? r.a : r.b;
    Collider* other = bSideA ? r.b : r.a;
    out.collider = other;
    out.otherCollider = own;
    out.node = &other->node();
    out.body = other->body();
    out.otherBody = own->body();
    // Each side sees its own velocity minus the other's: with A at 3 and B at -1 along an axis, A
    // gets 4 and B gets -4.
    out.relativeVelocity = bSideA ? r.velocityA - r.velocityB : r.velocityB - r.velocityA;
    out.contactCount = r.manifold.pointCount;
    const Vec2 normal = ToVec2(world.normal);
    for (int i = 0; i < out.contactCount; ++i) {
        ContactPoint& p = out.contacts[static_cast<size_t>(i)];
        p.point = ToVec2(world.points[i]);
        // Box2D's world normal points from A to B, so it is turned round for A to point towards
        // the receiver in both views.
        p.normal = bSideA ? -normal : normal;
        p.separation = world.separations[i];
        p.collider = other;
        p.otherCollider = own;
    }
}

// Receivers are fixed before the first callback: every callback of one contact runs even if
// an earlier one destroys either object.
void ContactDispatcher::Send(const Report& r) {
    // Zero matches no unused-hook bit, so enter and exit reports filter nobody out; only stays are
    // skipped for behaviours known not to use them.
    uint8_t uHook = 0;
    if (r.phase == Phase::Stay)
        uHook = r.bTrigger ? Behaviour::kAreaStay : Behaviour::kContactStay;
    // The member lists can be reused because a Dispatch called from a callback returns at once and
    // never refills them during the loops below.
    CollectReceivers(*r.a, uHook, m_receiversA);
    CollectReceivers(*r.b, uHook, m_receiversB);
    if (m_receiversA.empty() && m_receiversB.empty())
        return;
    if (r.bTrigger) {
        auto call = [&r](Behaviour& b, Collider& other) {
            switch (r.phase) {
                case Phase::Enter:
                    Engine::Guard("OnAreaEnter", b, [&] { b.OnAreaEnter(other); });
                    break;
                case Phase::Stay:
                    Engine::Guard("OnAreaStay", b, [&] { b.OnAreaStay(other); });
                    break;
                case Phase::Exit:
                    Engine::Guard("OnAreaExit", b, [&] { b.OnAreaExit(other); });
                    break;
            }
        };
        for (Behaviour* b : m_receiversA)
            call(*b, *r.b);
        for (Behaviour* b : m_receiversB)
            call(*b, *r.a);
        return;
    }
    auto call = [&r](Behaviour& b, const Contact& c) {
        switch (r.phase) {
            case Phase::Enter:
                Engine::Guard("OnContactBegin", b, [&] { b.OnContactBegin(c); });
                break;
            case Phase::Stay:
                Engine::Guard("OnContactStay", b, [&] { b.OnContactStay(c); });
                break;
            case Phase::Exit:
                Engine::Guard("OnContactEnd", b, [&] { b.OnContactEnd(c); });
                break;
        }
    };
    // Both views are made before the first callback, which may change either object.
    b2WorldManifold world{};
    // Uses the poses and radii saved when the report was queued, so the points lie where the
    // contact was then, even if a body has moved since. With no manifold points it leaves the
    // zeroed values.
    world.Initialize(&r.manifold, r.poseA, r.radiusA, r.poseB, r.radiusB);
    Contact seenByA, seenByB;
    if (!m_receiversA.empty())
        FillCollision(r, world, true, seenByA);
    if (!m_receiversB.empty())
        FillCollision(r, world, false, seenByB);
    for (Behaviour* b : m_receiversA)
        call(*b, seenByA);
    for (Behaviour* b : m_receiversB)
        call(*b, seenByB);
}
