#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Debug.h"
#include "platform/core/Input.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace {
void CollectTree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* c : go.transform.children())
        CollectTree(c->gameObject(), out);
}
}  // namespace

void Engine::LogHookFailure(const char* sHook, const Component& c, const char* sWhat) {
    std::string sLine =
        std::string(sHook) + " of " + c.TypeName() + " on '" + c.gameObject().name + "' failed";
    if (sWhat)
        sLine += std::string(": ") + sWhat;
    Debug::LogError(sLine);
}

Engine::Engine(bool bHeadless) : m_bHeadless(bHeadless) {
    s_pCurrent = this;
    Time::Reset();
    Input::Reset();
}

Engine::~Engine() {
    s_pCurrent = this;
    for (auto& o : m_objects)
        if (!o->transform.parent())
            Destroy(o.get());
    FlushDestroyed();
    m_objects.clear();
    m_systems.clear();
    s_pCurrent = nullptr;
}

Engine& Engine::Current() {
    if (!s_pCurrent) {
        std::fputs("No engine is running\n", stderr);
        std::abort();
    }
    return *s_pCurrent;
}

GameObject* Engine::CreateObject(const std::string& sName, Transform* pParent) {
    std::unique_ptr<GameObject> go(new GameObject());
    go->name = sName;
    go->m_serial = m_nextSerial++;
    if (pParent)
        go->transform.SetParent(pParent, false);
    GameObject* raw = go.get();
    m_objects.push_back(std::move(go));
    return raw;
}

// ---- lifecycle ---------------------------------------------------------------------------

void Engine::OnComponentAdded(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        m_behaviours.push_back(b);
        m_pendingStart.push_back(b);
    }
    EnableNowOrAfterBuild(c);
}

// While a tree is being built, its components wake once it is whole.
void Engine::EnableNowOrAfterBuild(Component& c) {
    if (m_iBuildDepth > 0)
        m_pendingAwake.push_back(&c);
    else
        EnableComponent(c);
}

// Wakes the component if its object is active, then enables it if it should be.
void Engine::EnableComponent(Component& c) {
    if (c.IsDestroying() || !c.gameObject().activeInHierarchy())
        return;
    if (!c.m_bAwoken) {
        c.m_bAwoken = true;
        Guard("Awake", c, [&] { c.Awake(); });
    }
    if (c.m_bEnabled && !c.m_bEnableCalled && !c.IsDestroying() &&
        c.gameObject().activeInHierarchy()) {
        c.m_bEnableCalled = true;
        Guard("OnEnable", c, [&] { c.OnEnable(); });
    }
}

void Engine::DisableComponent(Component& c) {
    if (!c.m_bEnableCalled)
        return;
    c.m_bEnableCalled = false;
    Guard("OnDisable", c, [&] { c.OnDisable(); });
}

void Engine::FlushAwake() {
    while (!m_pendingAwake.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(m_pendingAwake);
        for (auto& r : batch)
            if (Component* c = r.get())
                EnableComponent(*c);
    }
}

void Engine::OnActiveChanged(GameObject& go, bool bNowActive) {
    std::vector<GameObject*> tree;
    CollectTree(go, tree);
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->m_components.size(); ++i) {
            Component& c = *g->m_components[i];
            if (bNowActive) {
                EnableNowOrAfterBuild(c);
            } else {
                DisableComponent(c);
                if (auto* b = dynamic_cast<Behaviour*>(&c))
                    m_sequences.StopAll(*b);
            }
        }
    }
}

void Engine::OnEnabledChanged(Component& c) {
    if (c.m_bEnabled) {
        EnableNowOrAfterBuild(c);
    } else {
        DisableComponent(c);
    }
}

void Engine::RunStarts() {
    if (m_pendingStart.empty())
        return;
    std::vector<Ref<Behaviour>> keep;
    for (size_t i = 0; i < m_pendingStart.size(); ++i) {
        Ref<Behaviour> r = m_pendingStart[i];
        Behaviour* b = r.get();
        if (!b || b->m_bStarted || b->IsDestroying())
            continue;
        if (!b->m_bAwoken || !b->isActiveAndEnabled()) {
            keep.push_back(r);
            continue;
        }
        b->m_bStarted = true;
        Guard("Start", *b, [&] { b->Start(); });
    }
    m_pendingStart.swap(keep);
}

template <class F>
void Engine::ForEachBehaviour(F f) {
    const size_t n = m_behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = m_behaviours[i];
        if (b && b->m_bStarted && !b->IsDestroying() && b->isActiveAndEnabled())
            f(*b);
    }
}

// ---- the frame ---------------------------------------------------------------------------

void Engine::Tick(float fRealSeconds) {
    s_pCurrent = this;
    const float real = std::max(0.f, fRealSeconds);
    ++Time::frameCount;
    Time::unscaledDeltaTime = real;
    m_realTime += real;
    Time::realtimeSinceStartup = Time::unscaledTime = static_cast<float>(m_realTime);
    const float dt = std::min(real, Time::maximumDeltaTime) * std::max(0.f, Time::timeScale);
    m_time += dt;
    Time::deltaTime = dt;
    Time::time = static_cast<float>(m_time);

    // 1: input, then interface clicks
    for (auto& s : m_systems)
        s->OnPollInput();
    Input::BeginFrame();
    for (auto& s : m_systems)
        s->OnDispatchInput();

    // 2: physics steps consume the scaled time
    const double fdt = Time::fixedDeltaTime;
    while (fdt > 0 && m_fixedTime + fdt <= m_time + 1e-9) {
        m_fixedTime += fdt;
        RunPhysicsStep();
    }

    // 3: frame updates
    Time::inFixedTimeStep = false;
    Time::deltaTime = dt;
    Time::time = static_cast<float>(m_time);
    RunStarts();
    ForEachBehaviour([](Behaviour& b) { Guard("Update", b, [&] { b.Update(); }); });
    m_sequences.ResumeFrame(Time::frameCount, m_time, m_realTime);
    RunInvokes();
    RunTimedDestroys();
    for (auto& s : m_systems)
        s->OnTweens();
    for (auto& s : m_systems)
        s->OnAnimate();
    ForEachBehaviour([](Behaviour& b) { Guard("LateUpdate", b, [&] { b.LateUpdate(); }); });

    // 4: deferred destruction and scene loads
    FlushDestroyed();
    LoadPendingScene();

    // 5: drawing
    for (auto& s : m_systems)
        s->OnRender();
}

void Engine::RunPhysicsStep() {
    Time::inFixedTimeStep = true;
    Time::fixedTime = static_cast<float>(m_fixedTime);
    Time::time = Time::fixedTime;
    Time::deltaTime = Time::fixedDeltaTime;
    RunStarts();
    ForEachBehaviour([](Behaviour& b) { Guard("FixedUpdate", b, [&] { b.FixedUpdate(); }); });
    for (auto& s : m_systems)
        s->OnPhysicsStep(Time::fixedDeltaTime);
    m_sequences.ResumeFixed();
    FlushDestroyed();
    ++m_physicsSteps;
    Time::inFixedTimeStep = false;
}

// ---- delayed calls -----------------------------------------------------------------------

void Engine::ScheduleInvoke(Behaviour& b, const std::string& sName, MethodTable::Call call,
                            float fDelay) {
    m_invokes.push_back(
        {&b, &b, sName, call, static_cast<double>(Time::time) + std::max(0.f, fDelay)});
}

void Engine::CancelInvokes(const Behaviour& b, const std::string* pName) {
    m_invokes.erase(std::remove_if(m_invokes.begin(), m_invokes.end(),
                                   [&](const PendingInvoke& p) {
                                       return p.pTarget == &b && (!pName || p.sName == *pName);
                                   }),
                    m_invokes.end());
}

bool Engine::IsInvoking(const Behaviour& b, const std::string& sName) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(), [&](const PendingInvoke& p) {
        return p.pTarget == &b && p.sName == sName && p.target.get();
    });
}

void Engine::RunInvokes() {
    if (m_invokes.empty())
        return;
    std::vector<PendingInvoke> due, keep;
    for (auto& p : m_invokes) {
        if (!p.target.get())
            continue;
        (p.due <= m_time ? due : keep).push_back(std::move(p));
    }
    m_invokes.swap(keep);
    std::stable_sort(due.begin(), due.end(),
                     [](const PendingInvoke& a, const PendingInvoke& b) { return a.due < b.due; });
    for (auto& p : due) {
        Behaviour* b = p.target.get();
        if (b && !b->IsDestroying())
            Guard(p.sName.c_str(), *b, [&] { p.call(*b); });
    }
}

void Engine::RunTimedDestroys() {
    if (m_timedDestroys.empty())
        return;
    std::vector<TimedDestroy> keep;
    std::vector<GameObject*> now;
    for (auto& t : m_timedDestroys) {
        GameObject* g = t.target.get();
        if (!g)
            continue;
        if (t.due <= m_time)
            now.push_back(g);
        else
            keep.push_back(t);
    }
    m_timedDestroys.swap(keep);
    for (GameObject* g : now)
        Destroy(g);
}

// ---- destruction -------------------------------------------------------------------------

void Engine::MarkDestroyed(GameObject& go) {
    go.m_bDestroyPending = true;
    for (Transform* c : go.transform.children())
        MarkDestroyed(c->gameObject());
}

void Engine::Destroy(GameObject* pObj) {
    if (!pObj || pObj->IsDestroying())
        return;
    MarkDestroyed(*pObj);
    m_destroyQueue.push_back(pObj);
}

void Engine::Destroy(GameObject* pObj, float fSeconds) {
    if (!pObj)
        return;
    if (fSeconds <= 0) {
        Destroy(pObj);
        return;
    }
    m_timedDestroys.push_back({pObj, static_cast<double>(Time::time) + fSeconds});
}

void Engine::Destroy(Component* pComp) {
    if (!pComp || pComp->m_bDestroyPending)
        return;
    pComp->m_bDestroyPending = true;
    m_componentDestroyQueue.push_back(pComp);
}

void Engine::FlushDestroyed() {
    if (m_destroyQueue.empty() && m_componentDestroyQueue.empty())
        return;
    std::vector<GameObject*> dyingObjs;
    std::vector<Component*> dyingComps;
    auto retire = [&](Component& c) {
        DisableComponent(c);
        if (c.m_bAwoken)
            Guard("OnDestroy", c, [&] { c.OnDestroy(); });
    };
    // Every OnDisable and OnDestroy runs before any memory is freed; they may destroy more.
    while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
        std::vector<Ref<GameObject>> objs;
        std::vector<Ref<Component>> comps;
        objs.swap(m_destroyQueue);
        comps.swap(m_componentDestroyQueue);
        for (auto& r : objs) {
            GameObject* g = r.get();
            if (!g)
                continue;
            std::vector<GameObject*> tree;
            CollectTree(*g, tree);
            for (GameObject* n : tree) {
                n->m_bDestroyPending = true;
                for (size_t i = 0; i < n->m_components.size(); ++i)
                    retire(*n->m_components[i]);
                dyingObjs.push_back(n);
            }
        }
        for (auto& r : comps)
            if (Component* c = r.get()) {
                retire(*c);
                dyingComps.push_back(c);
            }
    }
    m_sequences.PurgeDestroying();
    m_behaviours.erase(std::remove_if(m_behaviours.begin(), m_behaviours.end(),
                                      [](Behaviour* b) { return b->IsDestroying(); }),
                       m_behaviours.end());
    for (GameObject* g : dyingObjs)
        for (auto& c : g->m_components)
            c->OnRemove();
    for (Component* c : dyingComps)
        if (!c->gameObject().IsDestroying())
            c->OnRemove();
    // Free: single components, then whole objects detached from surviving parents.
    for (Component* c : dyingComps) {
        GameObject& owner = c->gameObject();
        if (owner.IsDestroying())
            continue;
        auto& v = owner.m_components;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& u) { return u.get() == c; }),
                v.end());
    }
    for (GameObject* g : dyingObjs) {
        Transform* p = g->transform.parent();
        if (p && !p->gameObject().IsDestroying())
            g->transform.SetParent(nullptr, false);
    }
    m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(),
                                   [](const auto& o) { return o->IsDestroying(); }),
                    m_objects.end());
}

void Engine::DontDestroyOnLoad(GameObject* pObj) {
    if (!pObj)
        return;
    pObj->transform.root().gameObject().m_bDontDestroyOnLoad = true;
}

// ---- look-ups and scenes -----------------------------------------------------------------

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& sTag) const {
    std::vector<GameObject*> out;
    for (const auto& o : m_objects)
        if (o->tag == sTag && !o->IsDestroying() && o->activeInHierarchy())
            out.push_back(o.get());
    return out;
}

GameObject* Engine::FindObject(const std::string& sName) const {
    for (const auto& o : m_objects)
        if (o->name == sName && !o->IsDestroying() && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

void Engine::LoadPendingScene() {
    if (m_sPendingScene.empty())
        return;
    std::string name;
    name.swap(m_sPendingScene);
    LoadSceneNow(name);
}

void Engine::LoadSceneNow(const std::string& sName) {
    const SceneManager::Builder* build = SceneManager::Find(sName);
    if (!build) {
        Debug::LogError("Scene '" + sName + "' is not registered");
        return;
    }
    std::vector<GameObject*> roots;
    for (auto& o : m_objects)
        if (!o->transform.parent() && !o->m_bDontDestroyOnLoad)
            roots.push_back(o.get());
    for (GameObject* g : roots)
        Destroy(g);
    FlushDestroyed();
    m_sActiveScene = sName;
    {
        BuildScope scope(*this);
        (*build)();
    }
    for (auto& s : m_systems)
        s->OnSceneLoaded();
}
