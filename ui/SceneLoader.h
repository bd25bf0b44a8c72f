#pragma once
#include <string>

#include "ui/UIFadeTransition.h"

// The fade on a scene's full-screen cover: the cover fades out when the scene starts and
// fades back in before another scene replaces this one. Callers find it by type.
class SceneLoader : public UIFadeTransition {
    CK_BEHAVIOUR(SceneLoader, UIFadeTransition)

public:
    void LoadScene(const std::string& sName);
    // The cover fades from opaque to transparent, then waits the fade time (real time).
    Sequence CoverFadeOut();
    // The cover fades from transparent to opaque, then waits the fade time (real time).
    Sequence CoverFadeIn();

protected:
    void Start() override;

private:
    Sequence SceneStart();
    Sequence LoadSequence(std::string sName);
};
