/*
 * Looks up a key's text and puts it in the Text on the same object, first from Start and later
 * through RefreshAll, which skips objects being destroyed.
 */
#include "ui/LocalizedText.h"

#include "data/GlobalConfig.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

CK_METHODS(LocalizedText)

void LocalizedText::Start() {
    Refresh();
}

void LocalizedText::Refresh() {
    Text* text = GetComponent<Text>();
    const GlobalConfig* config = GlobalConfig::Instance();
    if (!text || !config)
        return;
    std::string sText = config->GetLanguageString(m_sKey);
    // Getting the key itself back counts as a miss.
    if (sText == m_sKey && !m_sFallback.empty())
        sText = m_sFallback;
    text->SetText(std::move(sText));
}

void LocalizedText::RefreshAll() {
    for (const auto& obj : Engine::Current().Objects())
        if (!obj->IsDestroying())
            for (LocalizedText* caption : obj->GetComponents<LocalizedText>())
                caption->Refresh();
}
