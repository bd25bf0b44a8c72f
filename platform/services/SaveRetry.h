#pragma once
#include "platform/core/EngineSystem.h"

// Tries the profile writes that failed (a full disk, a lock held by another process) again
// whenever a scene has loaded; the store itself tries at each write and when it closes.
class SaveRetry : public EngineSystem {
public:
    void OnSceneLoaded() override;
};
