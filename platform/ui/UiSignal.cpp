#include "platform/ui/UiSignal.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"

void UiSignal::Fire() {
    // A handler may add or clear handlers; the ones present at the click all run.
    std::vector<std::function<void()>> calls = m_listeners;
    for (auto& fn : calls) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Click handler failed: ") + e.what());
        } catch (...) {
            Log::Error("Click handler failed");
        }
    }
}
