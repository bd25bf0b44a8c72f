/*
 * Shows a panel while the key-value store reports a health other than Saving, polling it every
 * frame but redrawing only on a change.
 */
#include "ui/StoreNotice.h"

#include "kinds/TextKeys.h"
#include "platform/core/Node.h"
#include "ui/LocalizedText.h"

CK_METHODS(StoreNotice)

const char* StoreNotice::MessageKey(KeyValueStore::Health health) {
    switch (health) {
        case KeyValueStore::Health::Saving:
            return "";
        case KeyValueStore::Health::ReadOnly:
            return TextKeys::ProfileReadOnly;
        case KeyValueStore::Health::Unsaved:
            return TextKeys::ProfileUnsaved;
        case KeyValueStore::Health::SetAside:
            return TextKeys::ProfileSetAside;
    }
    return "";
}

void StoreNotice::Start() {
    Show(KeyValueStore::health());
}

void StoreNotice::Update() {
    const KeyValueStore::Health health = KeyValueStore::health();
    if (health != m_shown)
        Show(health);
}

void StoreNotice::Show(KeyValueStore::Health health) {
    // Recorded first, even if the panel or caption is unset, so Update does not call Show again
    // for the same health.
    m_shown = health;
    if (Node* panel = m_objPanel.get())
        panel->SetActive(health != KeyValueStore::Health::Saving);
    if (LocalizedText* caption = m_caption.get(); caption && *MessageKey(health)) {
        caption->m_sKey = MessageKey(health);
        caption->Refresh();
    }
}
