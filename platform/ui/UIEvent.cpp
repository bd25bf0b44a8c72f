#include "platform/ui/UIEvent.h"

#include <exception>
#include <string>

#include "platform/core/Debug.h"

void UIEvent::Invoke() {
    // A handler may add or clear handlers; the ones present at the click all run.
    std::vector<std::function<void()>> calls = m_listeners;
    for (auto& fn : calls) {
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Click handler failed: ") + e.what());
        } catch (...) {
            Debug::LogError("Click handler failed");
        }
    }
}
