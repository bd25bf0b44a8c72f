#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/MethodTable.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/SequenceRunner.h"
#include "platform/core/TypeMatch.h"

// Runs everything on one thread. Each Tick is one frame:
//   1 input, 2 physics steps, 3 updates / sequences / delayed calls / tweens / animators /
//   late updates, 4 deferred destruction and scene loads, 5 rendering.
class Engine {
public:
    explicit Engine(bool bHeadless = true);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull() { return s_pCurrent; }

    void Tick(float fRealSeconds);
    bool headless() const { return m_bHeadless; }
    unsigned long long PhysicsStepCount() const { return m_physicsSteps; }
    bool quitRequested = false;

    // Systems, driven in the order added (one added first runs before all the others). The
    // answer for each kind asked is kept until a system is added: components ask many times a
    // frame.
    template <class S>
    S* GetSystem() const {
        const size_t slot = SystemSlot<S>();
        if (slot < m_systemFound.size() && m_systemFound[slot].bKnown)
            return static_cast<S*>(m_systemFound[slot].p);
        S* found = nullptr;
        for (const auto& s : m_systems)
            if ((found = TypeMatch<S>::Cast(s.get())))
                break;
        if (slot >= m_systemFound.size())
            m_systemFound.resize(slot + 1);
        m_systemFound[slot] = {found, true};
        return found;
    }
    template <class S>
    S* AddSystem(std::unique_ptr<S> s, bool bFirst = false) {
        S* raw = s.get();
        m_systems.insert(bFirst ? m_systems.begin() : m_systems.end(), std::move(s));
        m_systemFound.clear();
        return raw;
    }

    // Objects.
    Node* CreateObject(const std::string& sName, Transform* pParent = nullptr);
    void Destroy(Node* pObj);
    void Destroy(Node* pObj, float fSeconds);
    void Destroy(Component* pComp);
    void KeepAcrossScenes(Node* pObj);
    std::vector<Node*> FindTagged(std::string_view sTag) const;
    Node* FindObject(const std::string& sName) const;
    template <class T>
    T* FindFirst() const {
        for (const auto& o : m_objects)
            if (!o->IsDestroying() && o->activeInTree())
                if (T* t = o->GetComponent<T>())
                    return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        ForEach<T>([&](T* t) { out.push_back(t); });
        return out;
    }
    // Calls f with each component FindAll would list, in its order, building no list: a
    // search made every frame allocates nothing.
    template <class T, class F>
    void ForEach(F&& f) const {
        for (const auto& o : m_objects)
            if (!o->IsDestroying() && o->activeInTree())
                o->ForEachComponent<T>(f);
    }
    size_t ObjectCount() const { return m_objects.size(); }
    const std::vector<std::unique_ptr<Node>>& Objects() const { return m_objects; }

    // Scenes.
    void RequestSceneLoad(const std::string& sName) { m_sPendingScene = sName; }
    // Builds a scene now (start-up and tests); the current scene's objects go first.
    void LoadSceneNow(const std::string& sName);
    const std::string& ActiveSceneName() const { return m_sActiveScene; }

    // While a scope is open, OnCreate and OnActivate wait until the whole tree is built.
    class BuildScope {
    public:
        explicit BuildScope(Engine& e) : m_engine(e) { ++m_engine.m_iBuildDepth; }
        ~BuildScope() {
            if (--m_engine.m_iBuildDepth == 0)
                m_engine.FlushCreates();
        }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& m_engine;
    };

    // Delayed calls by name (Behaviour::CallLater).
    // A call of no name (code calling code) is logged as "CallLater" if it fails.
    void ScheduleCall(Behaviour& b, const std::string& sName, std::function<void(Behaviour&)> call,
                      float fDelay);
    void CancelCalls(const Behaviour& b, const std::string* pName);
    bool IsCallPending(const Behaviour& b, const std::string& sName) const;

    SequenceRunner& Sequences() { return m_sequences; }

    // Removes everything marked for destruction now (end of a step or frame).
    void FlushDestroyed();

    // Hooks for objects and components.
    void OnComponentAdded(Component& c);
    void OnActiveChanged(Node& go, bool bNowActive);
    void OnEnabledChanged(Component& c);
    // Something may have become able to start (an object came on in its tree).
    void NoteStartsMayRun() { m_bStartsMayRun = true; }

    // No exception from a game hook crosses the loop or a physics step: it is logged with the
    // hook, the component type and the object, and the caller goes on.
    template <class F>
    static void Guard(const char* sHook, const Component& c, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            LogHookFailure(sHook, c, e.what());
        } catch (...) {
            LogHookFailure(sHook, c, nullptr);
        }
    }

private:
    struct PendingCall {
        Ref<Behaviour> target;
        const Behaviour* pTarget;
        std::string sName;
        std::function<void(Behaviour&)> call;
        double due;
    };
    struct TimedDestroy {
        Ref<Node> target;
        double due;
    };

    void RunStarts();
    void RunPhysicsStep();
    void RunDueCalls();
    void RunTimedDestroys();
    void FlushCreates();
    void WakeTree(Node& go);
    void ActivateNowOrAfterBuild(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void MarkDestroyed(Node& go);
    void LoadPendingScene();
    // f on every running behaviour of a hook's list, in creation order; those whose default
    // hook ran (it marks itself unused) leave the list after the pass.
    template <class F>
    void ForEachBehaviour(std::vector<Behaviour*>& list, uint8_t uHook, F f);
    void AddToHookLists(Behaviour& b);
    static void LogHookFailure(const char* sHook, const Component& c, const char* sWhat);
    // A small number for each kind of system asked for, the same in every engine.
    template <class S>
    static size_t SystemSlot() {
        static const size_t slot = s_nextSystemSlot++;
        return slot;
    }
    struct FoundSystem {
        void* p = nullptr;
        bool bKnown = false;
    };

    bool m_bHeadless;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    mutable std::vector<FoundSystem> m_systemFound;  // by SystemSlot
    std::vector<std::unique_ptr<Node>> m_objects;
    // The started behaviours that may use each per-frame hook, in creation order: a pass
    // walks only these, not every behaviour (most wait on hidden panels or use no hook).
    std::vector<Behaviour*> m_updating, m_stepping, m_afterUpdating;
    unsigned long long m_nextBehaviourOrder = 0;
    std::vector<Ref<Behaviour>> m_pendingStart, m_startsKept;
    // Most waiting behaviours sit on hidden panels for a whole match; the list is only looked
    // through again once a behaviour was added, woke, was enabled or came on in its tree.
    bool m_bStartsMayRun = false;
    bool m_bTicking = false;  // inside Tick
    std::vector<Ref<Component>> m_pendingCreate;
    std::vector<Ref<Node>> m_destroyQueue;
    std::vector<Ref<Component>> m_componentDestroyQueue;
    std::vector<PendingCall> m_pendingCalls, m_dueCalls, m_callsKept;
    std::vector<TimedDestroy> m_timedDestroys, m_destroysKept;
    std::vector<Node*> m_destroyingNow;
    SequenceRunner m_sequences;
    int m_iBuildDepth = 0;
    unsigned long long m_nextSerial = 1;
    unsigned long long m_physicsSteps = 0;
    double m_time = 0, m_fixedTime = 0, m_realTime = 0;
    std::string m_sPendingScene, m_sActiveScene;
    static inline Engine* s_pCurrent = nullptr;
    static inline size_t s_nextSystemSlot = 0;
};

// Engine-style free functions the game calls.
inline void Destroy(Node* pObj) {
    Engine::Current().Destroy(pObj);
}
inline void Destroy(Node* pObj, float fSeconds) {
    Engine::Current().Destroy(pObj, fSeconds);
}
inline void Destroy(Component* pComp) {
    Engine::Current().Destroy(pComp);
}
inline void KeepAcrossScenes(Node* pObj) {
    Engine::Current().KeepAcrossScenes(pObj);
}
template <class T>
T* FindFirst() {
    return Engine::Current().FindFirst<T>();
}
