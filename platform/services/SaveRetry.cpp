/*
 * Uses each scene load to retry waiting profile writes, ignoring the result.
 */
#include "platform/services/SaveRetry.h"

#include "platform/services/KeyValueStore.h"

void SaveRetry::OnSceneLoaded() {
    KeyValueStore::RetryPending();
}
