#pragma once
#include <functional>
#include <vector>

// A list of handlers called in the order added (a button's onClick).
class UiSignal {
public:
    void AddListener(std::function<void()> fn) { m_listeners.push_back(std::move(fn)); }
    void RemoveAllListeners() { m_listeners.clear(); }
    // Calls every handler; one that throws is logged and the rest still run.
    void Fire();

private:
    std::vector<std::function<void()>> m_listeners;
};
