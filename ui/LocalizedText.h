#pragma once
#include <string>

#include "platform/core/Behaviour.h"

// Shows the language table's text for a key in the Text of its object, and shows it again
// whenever another language is chosen.
class LocalizedText : public Behaviour {
    CK_BEHAVIOUR(LocalizedText, Behaviour)

public:
    std::string m_sKey;
    // Shown when the table lacks the key (a damaged language file), instead of the key.
    std::string m_sFallback;

    void Refresh();
    // Every localized caption of the scene, shown or not.
    static void RefreshAll();

protected:
    void Start() override;
};
