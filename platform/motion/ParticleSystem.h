#pragma once
#include <span>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/render/Renderer.h"

class Sprite;

// A particle effect, simulated with the animators once per frame (on scaled time unless
// useRealTime) and drawn as a renderer: one sprite or a flat coloured square per
// particle. Particles live in a pool of maxParticles made once; a full pool emits nothing.
// Random choices come from the game's Random, so a run repeats from its seed.
//
// Playback: a cycle of duration seconds emits emitRate particles a second and the bursts
// at their times; with loop the cycle repeats, otherwise emission ends after one. Stop ends
// emission while the living particles play out. playOnStart starts it with its first step,
// so the settings may be filled in after the component is added.
class ParticleSystem : public Renderer {
public:
    // A value picked uniformly between min and max for each new particle.
    struct Range {
        float min = 0, max = 0;
        float Pick() const;
    };
    struct Burst {
        float fTime = 0;  // seconds into the cycle
        int iCount = 0;
    };
    struct Particle {
        Vec2 position;  // in the simulation space
        Vec2 velocity;
        float fAge = 0, fLifetime = 1;
        float fStartSize = 0.1f;
        float fRotation = 0, fAngularVelocity = 0;  // degrees, degrees per second
        Color startColor;
    };
    enum class ParticleSpace {
        Local,  // particles move with the object
        World   // particles stay where they were emitted
    };

    ParticleSystem();
    const char* TypeName() const override { return "ParticleSystem"; }

    // Playback.
    float duration = 5;
    bool loop = true;
    bool playOnStart = true;
    bool useRealTime = false;
    int maxParticles = 200;
    ParticleSpace space = ParticleSpace::Local;

    // Each new particle, in world units, seconds and degrees.
    Range startLifetime{2, 2};
    Range startSpeed{1, 1};
    Range startSize{0.1f, 0.1f};
    Range startRotation{0, 0};
    Range angularVelocity{0, 0};
    Color startColor = Color::white();

    // Emission and where particles start: within shapeRadius of the object, or within a box
    // of shapeBox (centred, in the object's frame) when that is not zero; heading along
    // direction (the object's frame; up by default) turned by up to coneAngle either way.
    float emitRate = 10;
    std::vector<Burst> bursts;
    float shapeRadius = 0;
    Vec2 shapeBox{};
    Vec2 direction{0, 1};
    float coneAngle = 25;

    // Forces: the physics gravity times gravityScale, the enabled wind zones times
    // windResponse (0: wind does not reach it), and drag slowing particles
    // down (per second).
    float gravityScale = 0;
    float windResponse = 0;
    float drag = 0;

    // Over each particle's life, from birth to death: colour and size multipliers.
    Color colorOverLifeStart = Color::white();
    Color colorOverLifeEnd = Color::white();
    float sizeOverLifeStart = 1;
    float sizeOverLifeEnd = 1;

    // The look: a sprite by resource path ("petal"), or a flat square when none.
    void SetSprite(const std::string& sPath);
    void SetSprite(const Sprite* pSprite) { m_pSprite = pSprite; }
    const Sprite* sprite() const { return m_pSprite; }

    // Starts a new cycle unless already playing; living particles stay.
    void Play();
    // Emission ends; living particles play out.
    void Stop();
    // Removes every living particle.
    void Clear();
    bool isPlaying() const { return m_bPlaying; }
    bool isEmitting() const { return m_bEmitting; }
    // Advances by fSeconds, whatever the time scale: the animators' frame step, and a paused
    // game's real-time effects.
    void Advance(float fSeconds);
    // Emits iCount particles now, playing or not.
    void Emit(int iCount);

    // Seconds into the current cycle.
    float time() const { return m_fTime; }
    int particleCount() const { return m_iCount; }
    std::span<Particle> particles() { return {m_pool.data(), static_cast<size_t>(m_iCount)}; }
    std::span<const Particle> particles() const {
        return {m_pool.data(), static_cast<size_t>(m_iCount)};
    }
    // A particle's position in world units.
    Vec2 WorldPosition(const Particle& p) const;

    Bounds bounds() const override;
    void Draw(DrawContext& ctx) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnRemove() override;

private:
    void StartIfAwaiting();
    void Step(float fSeconds);
    void Move(Particle& p, Vec2 accel, float fSeconds) const;
    // Emits one particle that has already lived fAge seconds of this step.
    void Spawn(float fAge, Vec2 accel);
    void EnsurePool();
    Vec2 Acceleration() const;

    const Sprite* m_pSprite = nullptr;
    std::vector<Particle> m_pool;
    int m_iCount = 0;
    float m_fTime = 0;
    float m_fEmitCarry = 0;  // the part of a particle the rate has built up
    bool m_bPlaying = false;
    bool m_bEmitting = false;
    bool m_bAwaitingStart = true;  // playOnStart not yet looked at
};
