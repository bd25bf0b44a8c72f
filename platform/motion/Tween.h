#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"

class Transform;

enum class Ease { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, OutBack };
enum class LoopMode { Restart, Yoyo };

float Evaluate(Ease ease, float t);

// A handle to a running tween or tween sequence. Tweens start with the next tween pass (the
// start value is read then), run on scaled time unless UseRealTime(true) asks for real time,
// and die with their target object.
class Tween {
public:
    struct State;

    Tween() = default;
    // Animates a float from its value at the start to fTo over fDuration seconds.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float fTo,
                    float fDuration, const Object* pTarget = nullptr);
    // An empty sequence; Append tweens to play them one after another.
    static Tween Chain();

    // The tweens the game uses: a transform's world or local x, or its uniform scale.
    static Tween MoveX(Transform& t, float fTo, float fDuration);
    static Tween LocalMoveX(Transform& t, float fTo, float fDuration);
    static Tween Scale(Transform& t, float fTo, float fDuration);

    Tween& Append(Tween t);
    Tween& SetEase(Ease ease);
    Tween& SetLoops(int iLoops, LoopMode type = LoopMode::Restart);  // -1: forever
    Tween& OnComplete(std::function<void()> fn);
    Tween& UseRealTime(bool bRealTime);

    void Pause();
    void Play();
    void Kill();
    bool IsActive() const;
    bool IsPlaying() const;

private:
    explicit Tween(std::shared_ptr<State> s) : m_state(std::move(s)) {}
    friend class TweenSystem;
    std::shared_ptr<State> m_state;
};
