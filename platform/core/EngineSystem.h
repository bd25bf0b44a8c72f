#pragma once

class Component;

// A service the loop drives at fixed points of each frame (physics, animation, drawing ...).
// Systems run in the order they were added and are torn down in the reverse order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnPollInput() {}         // 1: read the window's events into Input
    virtual void OnDispatchInput() {}     // 1: interface clicks, right after input
    virtual void OnPhysicsStep(float) {}  // 2: after every StepUpdate of a step
    virtual void OnTweens() {}            // 3: after delayed calls
    virtual void OnAnimate() {}           // 3: after tweens, before AfterUpdate
    virtual void OnRender() {}            // 5
    virtual void OnSceneLoaded() {}       // after a scene was built
};
