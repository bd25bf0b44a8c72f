#pragma once
#include "platform/core/MathTypes.h"

class LanguageChoice;
class LoginScene;
class SettingsPanel;
class Transform;

// The settings panel (music, sound effects, language) over a whole canvas, closed until its
// gear opens it; and the row of language buttons, which the title also shows on its own.
// With a title scene, a language picked there waits for the privacy agreement.
class SettingsScreenBuilder {
public:
    static SettingsPanel* Build(Transform* pCanvas, LoginScene* pLogin = nullptr);
    static LanguageChoice* BuildLanguageButtons(Transform* pParent, float fY,
                                                LoginScene* pLogin = nullptr);
    // The round gear button that opens the panel, at a point of its parent.
    static void BuildGear(Transform* pParent, Vec2 anchor, Vec2 pos, SettingsPanel* pPanel);
};
