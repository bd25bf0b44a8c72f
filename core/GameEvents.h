/*
 * Keeps one handler list and one id counter for each event type T, both as function-local statics,
 * so a type needs no separate definition. AddListener hands out the id that RemoveListener needs
 * later, and Trigger calls a copy of the list.
 */
#pragma once
#include <algorithm>
#include <functional>
#include <vector>

// A static, typed event bus. Handlers run in the order added, synchronously in Trigger.
template <class T>
class GameEvents {
public:
    using Handler = std::function<void(T)>;
    using HandlerId = unsigned long long;

    // Ids start at 1 and grow with each listener, so the id of a removed one is not handed out
    // again.
    static HandlerId AddListener(Handler h) {
        Handlers().push_back({++NextId(), std::move(h)});
        return NextId();
    }
    static void RemoveListener(HandlerId id) {
        auto& v = Handlers();
        v.erase(std::remove_if(v.begin(), v.end(), [&](const Entry& e) { return e.id == id; }),
                v.end());
    }
    static void Trigger(T eventType) {
        if (Handlers().empty())
            return;
        // The copy fixes who is called: a handler removed during this pass still runs in it, and
        // one added waits for the next Trigger.
        auto snapshot = Handlers();  // a handler may unsubscribe while being called
        for (auto& e : snapshot)
            e.handler(eventType);
    }
    static size_t HandlerCount() { return Handlers().size(); }

private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };
    static std::vector<Entry>& Handlers() {
        static std::vector<Entry> handlers;
        return handlers;
    }
    static HandlerId& NextId() {
        static HandlerId id = 0;
        return id;
    }
};
