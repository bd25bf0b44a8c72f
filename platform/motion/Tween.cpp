/*
 * Runs tweens as shared states: the public calls fill in or mark a State through its handle, and
 * OnTweens advances the registered ones each frame and drops those that are over. A state is
 * registered as it is created, so options chained onto it at once are in place before its first
 * pass. A sequence is a state that advances its steps itself, handing the time one leaves over to
 * the next. Kill and Finish only set flags; the list is pruned at the end of the pass.
 */
#include "platform/motion/Tween.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/motion/TweenSystem.h"

struct Tween::State {
    std::function<float()> get;
    std::function<void(float)> set;
    float fFrom = 0, fTo = 0, fDuration = 0;
    float fElapsed = 0;  // within the current loop
    int iLoops = 1, iLoopsDone = 0;
    LoopMode loopType = LoopMode::Restart;
    Ease ease = Ease::OutQuad;
    bool bStarted = false, bPaused = false, bKilled = false, bDone = false, bRealTime = false;
    bool bInSequence = false;
    std::shared_ptr<Object::LifeToken> target;
    bool bHasTarget = false;
    std::function<void()> onComplete;
    std::vector<std::shared_ptr<State>> steps;  // a sequence when not empty
    size_t iStep = 0;
    bool bIsSequence = false;

    // A tween made without a target never counts as orphaned; bHasTarget tells that case from a
    // target that is gone.
    bool TargetGone() const { return bHasTarget && (!target || !target->target); }

    // Advances by dt; answers the time left over once finished.
    float Advance(float dt);
    void Finish() {
        bDone = true;
        if (onComplete) {
            // Runs a copy, since the callback may set a new OnComplete on this tween and would
            // otherwise destroy the function it is running in.
            auto cb = onComplete;
            cb();
        }
    }
};

float Evaluate(Ease ease, float t) {
    const float pi = Math::PI;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1.f) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1.f - std::pow(-2 * t + 2, 2.f) / 2;
        // Overshoots before settling: t = 0.5 already gives about 1.09.
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
        }
    }
    return t;
}

float Tween::State::Advance(float dt) {
    if (bIsSequence) {
        float left = dt;
        while (iStep < steps.size()) {
            State& s = *steps[iStep];
            // A killed or orphaned step is skipped without its callback, and the sequence goes on.
            if (s.bKilled || s.TargetGone()) {
                ++iStep;
                continue;
            }
            // Unused time flows on: with 0.1 s left in this step and a frame of 0.3, the next step
            // gets 0.2 in the same frame.
            left = s.Advance(left);
            if (!s.bDone)
                return 0;
            ++iStep;
        }
        Finish();
        return left;
    }
    // The start value is read here, not in To, so a step in a sequence begins from where the
    // earlier steps left off.
    if (!bStarted) {
        bStarted = true;
        if (get)
            fFrom = get();
    }
    float left = dt;
    for (;;) {
        float span = fDuration - fElapsed;
        if (left < span) {
            fElapsed += left;
            break;
        }
        // The current loop ends within this frame.
        left -= std::max(0.f, span);
        // Read before the count goes up, as it describes the loop just ending: a yoyo of two loops
        // ends in its backward one, at fFrom.
        const bool backwards = loopType == LoopMode::Yoyo && iLoopsDone % 2 == 1;
        ++iLoopsDone;
        if (iLoops >= 0 && iLoopsDone >= iLoops) {
            if (set)
                set(backwards ? fFrom : fTo);
            Finish();
            return left;
        }
        fElapsed = 0;
        if (fDuration <= 0)
            break;  // an endless zero-length loop must not spin
    }
    const float u = fDuration > 0 ? Math::Clamp01(fElapsed / fDuration) : 1.f;
    const bool backwards = loopType == LoopMode::Yoyo && iLoopsDone % 2 == 1;
    // A yoyo loop plays the same curve backwards.
    const float k = Evaluate(ease, backwards ? 1.f - u : u);
    if (set)
        set(fFrom + (fTo - fFrom) * k);
    return 0;
}

namespace {
// Without a tween system the handle is still returned, but nothing advances its tween.
std::shared_ptr<Tween::State> Register(std::shared_ptr<Tween::State> s) {
    if (auto* sys = Engine::Current().GetSystem<TweenSystem>())
        sys->Add(s);
    else
        Log::Error("Tween created without a tween system");
    return s;
}
}  // namespace

Tween Tween::To(std::function<float()> get, std::function<void(float)> set, float fTo,
                float fDuration, const Object* pTarget) {
    auto s = std::make_shared<State>();
    s->get = std::move(get);
    s->set = std::move(set);
    s->fTo = fTo;
    s->fDuration = std::max(0.f, fDuration);
    if (pTarget) {
        s->target = pTarget->Life();
        s->bHasTarget = true;
    }
    return Tween(Register(std::move(s)));
}

Tween Tween::Chain() {
    auto s = std::make_shared<State>();
    s->bIsSequence = true;
    return Tween(Register(std::move(s)));
}

Tween& Tween::Append(Tween t) {
    if (m_state && m_state->bIsSequence && t.m_state) {
        // The step now gets its time from the sequence, so its own real-time setting no longer
        // matters. The next pass drops it from the system's list, and steps keeps it alive.
        t.m_state->bInSequence = true;  // the sequence drives it from now on
        m_state->steps.push_back(t.m_state);
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (m_state)
        m_state->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int iLoops, LoopMode type) {
    if (m_state) {
        m_state->iLoops = iLoops == 0 ? 1 : iLoops;
        m_state->loopType = type;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (m_state)
        m_state->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::UseRealTime(bool bRealTime) {
    if (m_state)
        m_state->bRealTime = bRealTime;
    return *this;
}

void Tween::Pause() {
    if (m_state)
        m_state->bPaused = true;
}
void Tween::Play() {
    if (m_state)
        m_state->bPaused = false;
}
// Only marks the tween: a pass drops it later, and OnComplete does not run.
void Tween::Kill() {
    if (m_state)
        m_state->bKilled = true;
}
bool Tween::IsActive() const {
    return m_state && !m_state->bKilled && !m_state->bDone && !m_state->TargetGone();
}
bool Tween::IsPlaying() const {
    return IsActive() && !m_state->bPaused;
}

void TweenSystem::OnTweens() {
    if (m_tweens.empty())
        return;
    // Callbacks may create tweens: run over a snapshot (kept from frame to frame, so a frame
    // allocates nothing), then drop the finished ones.
    m_batch.clear();
    for (const auto& s : m_tweens)
        m_batch.push_back(s.get());
    // Tweens added by a callback are not in the snapshot and first run next frame.
    for (Tween::State* s : m_batch) {
        if (s->bInSequence || s->bKilled || s->bDone || s->bPaused)
            continue;
        if (s->TargetGone()) {
            s->bKilled = true;
            continue;
        }
        s->Advance(s->bRealTime ? Time::realDeltaTime : Time::deltaTime);
    }
    m_batch.clear();
    // The target is checked again because it may have gone during this pass, and because paused
    // tweens skipped the check above.
    std::erase_if(m_tweens, [](const auto& s) {
        return s->bInSequence || s->bKilled || s->bDone || s->TargetGone();
    });
}

// The lambdas hold a bare pointer; naming the node as target ends the tween before they use a
// transform that is gone. Each set rereads the position, so changes made to y and z elsewhere are
// kept.
Tween Tween::MoveX(Transform& t, float fTo, float fDuration) {
    Transform* p = &t;
    return Tween::To([p] { return p->position().x; },
                     [p](float x) {
                         Vec3 v = p->position();
                         v.x = x;
                         p->SetPosition(v);
                     },
                     fTo, fDuration, &t.node());
}

Tween Tween::LocalMoveX(Transform& t, float fTo, float fDuration) {
    Transform* p = &t;
    return Tween::To([p] { return p->localPosition().x; },
                     [p](float x) {
                         Vec3 v = p->localPosition();
                         v.x = x;
                         p->SetLocalPosition(v);
                     },
                     fTo, fDuration, &t.node());
}

// Starts from x alone and writes all three axes, so a scale of (2, 1, 1) becomes uniform at the
// first set.
Tween Tween::Scale(Transform& t, float fTo, float fDuration) {
    Transform* p = &t;
    return Tween::To([p] { return p->localScale().x; },
                     [p](float s) {
                         p->SetLocalScale({s, s, s});
                     },
                     fTo, fDuration, &t.node());
}
