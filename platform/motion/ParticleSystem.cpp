/*
 * Simulates particles in a pool and draws the living ones, which fill its front up to m_iCount.
 * Advance settles the delayed start and then runs Step, which moves the living before emitting, so
 * Spawn itself moves a new particle for the part of the step it has lived. Positions are kept in
 * the object's frame or in world units depending on space, and Acceleration, Spawn, WorldPosition
 * and Draw must agree on which.
 */
#include "platform/motion/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/motion/AnimatorSystem.h"
#include "platform/render/DrawContext.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/Sprite.h"
#include "platform/services/Resources.h"

namespace {
// The physics world's gravity, which gravityScale scales.
constexpr Vec2 kGravity{0, -9.81f};
// A cycle shorter than this would make the emission loop spin.
constexpr float kMinCycle = 0.01f;
}  // namespace

float ParticleSystem::Range::Pick() const {
    return max > min ? Random::Range(min, max) : min;
}

ParticleSystem::ParticleSystem() {
    sortingLayerID = SortingLayer::Effects;
}

void ParticleSystem::SetSprite(const std::string& sPath) {
    m_pSprite = Resources::LoadSprite(sPath);
}

// ---- playback ----------------------------------------------------------------------------

void ParticleSystem::Play() {
    m_bAwaitingStart = false;
    // Tested on emission, not on playing: once a cycle has run out, Play starts a new one even
    // while its last particles are still alive.
    if (m_bEmitting)
        return;
    m_bPlaying = m_bEmitting = true;
    m_fTime = 0;
    m_fEmitCarry = 0;
}

// Also cancels a start still pending from playOnStart. Step goes on ageing the living particles,
// though isPlaying is false at once.
void ParticleSystem::Stop() {
    m_bAwaitingStart = false;
    m_bPlaying = m_bEmitting = false;
}

void ParticleSystem::Clear() {
    m_iCount = 0;
}

void ParticleSystem::Advance(float fSeconds) {
    StartIfAwaiting();
    Step(fSeconds);
}

void ParticleSystem::Emit(int iCount) {
    EnsurePool();
    const Vec2 accel = Acceleration();
    for (int i = 0; i < iCount; ++i)
        Spawn(0, accel);
}

void ParticleSystem::StartIfAwaiting() {
    if (!m_bAwaitingStart)
        return;
    m_bAwaitingStart = false;
    if (playOnStart)
        Play();
}

// ---- simulation --------------------------------------------------------------------------

void ParticleSystem::EnsurePool() {
    const size_t n = static_cast<size_t>(std::max(0, maxParticles));
    if (m_pool.size() == n)
        return;
    // Resizing can move the storage, so spans from particles() go stale; a smaller pool drops the
    // living particles past its new end.
    m_pool.resize(n);
    m_iCount = std::min(m_iCount, static_cast<int>(n));
}

Vec2 ParticleSystem::Acceleration() const {
    Vec2 a = kGravity * gravityScale;
    if (windResponse != 0)
        if (const AnimatorSystem* s = AnimatorSystem::Current())
            a += s->Wind() * windResponse;
    // Local particles move in the object's frame, so the world acceleration is turned into it: on
    // an object turned 90 degrees counter-clockwise, (0, -9.81) becomes (-9.81, 0), which still
    // points down in the world.
    if (space == ParticleSpace::Local)
        a = transform().WorldMatrix().Inverse().Direction(Vec3{a}).xy();
    return a;
}

void ParticleSystem::Move(Particle& p, Vec2 accel, float fSeconds) const {
    p.velocity += accel * fSeconds;
    // Dividing keeps the velocity from changing sign however long the step: drag 2 over 0.5 s
    // halves it.
    if (drag > 0)
        p.velocity *= 1.f / (1.f + drag * fSeconds);
    p.position += p.velocity * fSeconds;
    p.fRotation += p.fAngularVelocity * fSeconds;
}

void ParticleSystem::Spawn(float fAge, Vec2 accel) {
    if (m_iCount >= static_cast<int>(m_pool.size()))
        return;
    const float life = startLifetime.Pick();
    if (fAge >= life)
        return;  // it would already be gone
    Vec2 offset{};
    if (shapeBox.x != 0 || shapeBox.y != 0) {
        offset = {Random::Range(-0.5f, 0.5f) * shapeBox.x, Random::Range(-0.5f, 0.5f) * shapeBox.y};
    } else if (shapeRadius > 0) {
        // The square root spreads points evenly over the disc: a random 0.25 gives half the
        // radius, which encloses a quarter of the area.
        const float r = shapeRadius * std::sqrt(Random::value());
        const float a = Random::Range(0.f, 2 * Math::PI);
        offset = {r * std::cos(a), r * std::sin(a)};
    }
    const float heading =
        std::atan2(direction.y, direction.x) + Random::Range(-coneAngle, coneAngle) * Math::Deg2Rad;
    Vec2 dir{std::cos(heading), std::sin(heading)};
    if (space == ParticleSpace::World) {
        const Affine3 m = transform().WorldMatrix();
        offset = m.Point(Vec3{offset}).xy();
        // Normalized so that the object's scale spreads the start offsets but leaves the speed
        // alone.
        dir = m.Direction(Vec3{dir}).xy().Normalized();
    }
    Particle& p = m_pool[m_iCount++];
    p.position = offset;
    p.velocity = dir * startSpeed.Pick();
    p.fLifetime = life;
    p.fStartSize = startSize.Pick();
    p.fRotation = startRotation.Pick();
    p.fAngularVelocity = angularVelocity.Pick();
    p.startColor = startColor;
    p.fAge = std::max(0.f, fAge);
    if (p.fAge > 0)
        Move(p, accel, p.fAge);
}

void ParticleSystem::Step(float fSeconds) {
    if (!(fSeconds > 0))
        return;
    EnsurePool();
    const Vec2 accel = Acceleration();
    for (int i = 0; i < m_iCount;) {
        Particle& p = m_pool[i];
        p.fAge += fSeconds;
        if (p.fAge >= p.fLifetime) {
            // The last living particle fills the gap and i stays put, so that the moved one is
            // stepped too; the pool's order is not kept.
            p = m_pool[--m_iCount];
            continue;
        }
        Move(p, accel, fSeconds);
        ++i;
    }

    // Emission, cycle by cycle; each particle is born at its moment within the step and has
    // lived the rest of it.
    const float cycle = std::max(duration, kMinCycle);
    float left = fSeconds, done = 0;
    while (m_bEmitting && left > 0) {
        // A step that reaches past the cycle's end is split: with a cycle of 1 s, time 0.95 and a
        // step of 0.1, one segment of 0.05 closes the cycle and another of 0.05 opens the next.
        const bool bWraps = m_fTime + left >= cycle;
        const float segment = bWraps ? cycle - m_fTime : left;
        const float segEnd = m_fTime + segment;
        // A burst belongs to the segment from its start up to but not including its end, so it
        // does not fire twice; the closing segment also takes one set exactly at the cycle's end.
        for (const Burst& b : bursts)
            if (b.fTime >= m_fTime && (b.fTime < segEnd || (bWraps && b.fTime <= cycle)))
                for (int k = 0; k < b.iCount; ++k)
                    Spawn(fSeconds - done - (b.fTime - m_fTime), accel);
        if (emitRate > 0) {
            // At rate 10 with 0.5 carried, a segment of 0.1 s gives 1.5: one particle born 0.05 s
            // in, and 0.5 carried on. Without the carry, low rates at short steps would emit
            // nothing.
            const float total = m_fEmitCarry + emitRate * segment;
            const int n = static_cast<int>(total);
            for (int k = 1; k <= n; ++k)
                Spawn(fSeconds - done - (k - m_fEmitCarry) / emitRate, accel);
            m_fEmitCarry = total - n;
        }
        done += segment;
        left -= segment;
        m_fTime = segEnd;
        if (bWraps) {
            if (loop) {
                m_fTime = 0;
            } else {
                m_bEmitting = false;
                m_fTime = cycle;
            }
        }
    }
    // A run that ended by itself counts as playing until its last particle dies.
    if (m_bPlaying && !m_bEmitting && m_iCount == 0)
        m_bPlaying = false;
}

// ---- drawing -----------------------------------------------------------------------------

Vec2 ParticleSystem::WorldPosition(const Particle& p) const {
    if (space == ParticleSpace::World)
        return p.position;
    return transform().WorldMatrix().Point(Vec3{p.position}).xy();
}

Bounds ParticleSystem::bounds() const {
    if (m_iCount == 0)
        return Renderer::bounds();
    const float grow = std::max({sizeOverLifeStart, sizeOverLifeEnd, 0.f});
    Bounds b{Vec3{WorldPosition(m_pool[0])}, {}};
    for (const Particle& p : particles()) {
        const Vec2 c = WorldPosition(p);
        const float h = 0.5f * p.fStartSize * grow;
        b.Encapsulate(Vec3{c.x - h, c.y - h});
        b.Encapsulate(Vec3{c.x + h, c.y + h});
    }
    return b;
}

void ParticleSystem::Draw(DrawContext& ctx) {
    const Affine3 m = transform().WorldMatrix();
    const bool bLocal = space == ParticleSpace::Local;
    const float turn = bLocal ? transform().eulerAngles().z : 0.f;
    for (const Particle& p : particles()) {
        const float t = p.fAge / p.fLifetime;
        const Vec2 c = bLocal ? m.Point(Vec3{p.position}).xy() : p.position;
        const Color tint = p.startColor * Color::Lerp(colorOverLifeStart, colorOverLifeEnd, t);
        const float size =
            p.fStartSize * Math::LerpUnclamped(sizeOverLifeStart, sizeOverLifeEnd, t);
        if (m_pSprite) {
            const Vec2 native = m_pSprite->worldSize();
            // The sprite's longer side gets the particle's size: a 2 by 1 sprite at size 0.5 is
            // drawn 0.5 by 0.25.
            const float fit = size / std::max(native.x, native.y);
            ctx.DrawSprite(m_pSprite, c, native * fit, p.fRotation + turn, tint);
        } else {
            ctx.DrawQuad(c, {size, size}, p.fRotation + turn, tint);
        }
    }
}

// ---- registration ------------------------------------------------------------------------

void ParticleSystem::OnActivate() {
    Renderer::OnActivate();
    if (AnimatorSystem* s = AnimatorSystem::Current())
        s->Register(this);
}

void ParticleSystem::OnDeactivate() {
    Renderer::OnDeactivate();
    if (AnimatorSystem* s = AnimatorSystem::Current())
        s->Unregister(this);
}

void ParticleSystem::OnRemove() {
    Renderer::OnRemove();
    if (AnimatorSystem* s = AnimatorSystem::Current())
        s->Unregister(this);
}
