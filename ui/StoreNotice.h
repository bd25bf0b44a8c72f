#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/services/KeyValueStore.h"

class LocalizedText;
class Node;

// The title screen's notice that progress is not being saved: the profile folder cannot be
// written, another copy of the game holds the profile, or writes failed and wait. Hidden
// while every write is committed; it follows the store, so it goes once saving works again.
class StoreNotice : public Behaviour {
    CK_BEHAVIOUR(StoreNotice, Behaviour)

public:
    Ref<Node> m_objPanel;
    Ref<LocalizedText> m_caption;

    // The language key that tells the player about the store's health; empty while saving.
    static const char* MessageKey(KeyValueStore::Health health);

protected:
    void Start() override;
    void Update() override;

private:
    void Show(KeyValueStore::Health health);

    KeyValueStore::Health m_shown = KeyValueStore::Health::Saving;
};
