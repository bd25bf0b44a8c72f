#pragma once
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/motion/Tween.h"

// Advances every tween once per frame, after the delayed calls.
class TweenSystem : public EngineSystem {
public:
    void OnTweens() override;
    void Add(const std::shared_ptr<Tween::State>& s) { m_tweens.push_back(s); }
    size_t ActiveCount() const { return m_tweens.size(); }

private:
    std::vector<std::shared_ptr<Tween::State>> m_tweens;
    // This frame's tweens; the list above keeps them alive until the frame's pass is over.
    std::vector<Tween::State*> m_batch;
};
