#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform/core/Assert.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"

namespace {
// Lists a parent before its children. Callers walk this copy, so hooks may rearrange the tree
// meanwhile.
void CollectTree(Node& go, std::vector<Node*>& out) {
    out.push_back(&go);
    for (Transform* c : go.transform.children())
        CollectTree(c->node(), out);
}
}  // namespace

void Engine::LogHookFailure(const char* sHook, const Component& c, const char* sWhat) {
    std::string sLine =
        std::string(sHook) + " of " + c.TypeName() + " on '" + c.node().name + "' failed";
    if (sWhat)
        sLine += std::string(": ") + sWhat;
    Log::Error(sLine);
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
    m_systemFound.clear();
    // Last added, first gone: a system may lean on those added before it (drawing on the
    // window it draws in).
    while (!m_systems.empty())
        m_systems.pop_back();
    s_pCurrent = nullptr;
}

Engine& Engine::Current() {
    if (!s_pCurrent) {
        std::fputs("No engine is running\n", stderr);
        std::abort();
    }
    return *s_pCurrent;
}

Node* Engine::CreateObject(const std::string& sName, Transform* pParent) {
    std::unique_ptr<Node> go(new Node());
    go->name = sName;
    go->m_serial = m_nextSerial++;
    if (pParent)
        go->transform.SetParent(pParent, false);
    Node* raw = go.get();
    m_objects.push_back(std::move(go));
    return raw;
}

// ---- lifecycle ---------------------------------------------------------------------------

void Engine::OnComponentAdded(Component& c) {
    if (Behaviour* b = c.AsBehaviour()) {
        b->m_uOrder = m_nextBehaviourOrder++;
        m_pendingStart.push_back(b);
        m_bStartsMayRun = true;
    }
    ActivateNowOrAfterBuild(c);
}

// While a tree is being built, its components wake once it is whole.
void Engine::ActivateNowOrAfterBuild(Component& c) {
    if (m_iBuildDepth > 0)
        m_pendingCreate.push_back(&c);
    else
        EnableComponent(c);
}

// Wakes the component if its object is active, then enables it if it should be.
void Engine::EnableComponent(Component& c) {
    if (c.IsDestroying() || !c.node().activeInTree())
        return;
    if (!c.m_bCreated) {
        // Set first, so that OnCreate runs once even if it switches its own component off and on,
        // or throws.
        c.m_bCreated = true;
        m_bStartsMayRun = true;
        Guard("OnCreate", c, [&] { c.OnCreate(); });
    }
    // Asked afresh because OnCreate may have disabled or destroyed the component or hidden its
    // object.
    if (c.m_bEnabled && !c.m_bActivated && !c.IsDestroying() && c.node().activeInTree()) {
        c.m_bActivated = true;
        Guard("OnActivate", c, [&] { c.OnActivate(); });
    }
}

void Engine::DisableComponent(Component& c) {
    if (!c.m_bActivated)
        return;
    c.m_bActivated = false;
    Guard("OnDeactivate", c, [&] { c.OnDeactivate(); });
}

void Engine::FlushCreates() {
    // Waking a component may open another build and queue more, so each batch is swapped out
    // before it is walked and the loop goes on until none is left.
    while (!m_pendingCreate.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(m_pendingCreate);
        for (auto& r : batch)
            if (Component* c = r.get())
                EnableComponent(*c);
    }
}

void Engine::OnActiveChanged(Node& go, bool bNowActive) {
    std::vector<Node*> tree;
    CollectTree(go, tree);
    for (Node* g : tree) {
        // By index, with the size read each time, because a hook may attach another component to
        // the same object.
        for (size_t i = 0; i < g->m_components.size(); ++i) {
            Component& c = *g->m_components[i];
            if (bNowActive) {
                ActivateNowOrAfterBuild(c);
            } else {
                DisableComponent(c);
                // Hiding the object ends its sequences; OnEnabledChanged, for a single component
                // switched off, does not stop them.
                if (Behaviour* b = c.AsBehaviour())
                    m_sequences.StopAll(*b);
            }
        }
    }
}

void Engine::OnEnabledChanged(Component& c) {
    if (c.m_bEnabled) {
        m_bStartsMayRun = true;
        ActivateNowOrAfterBuild(c);
    } else {
        DisableComponent(c);
    }
}

void Engine::RunStarts() {
    if (!m_bStartsMayRun)
        return;
    // Cleared before the pass, so a Start that adds or enables something asks for another look
    // next time.
    m_bStartsMayRun = false;
    // The lists swap roles each pass, so their storage is reused, not allocated anew.
    std::vector<Ref<Behaviour>>& keep = m_startsKept;
    keep.clear();
    // By index: a Start may add to the list. Handles move rather than copy: most entries
    // wait (behaviours on hidden panels), and copying each would cost two atomic counts.
    for (size_t i = 0; i < m_pendingStart.size(); ++i) {
        Behaviour* b = m_pendingStart[i].get();
        if (!b || b->m_bStarted || b->IsDestroying())
            continue;
        if (!b->m_bCreated || !b->IsRunning()) {
            keep.push_back(std::move(m_pendingStart[i]));
            continue;
        }
        b->m_bStarted = true;
        // Listed before Start is called, so a behaviour whose Start throws still gets its updates.
        AddToHookLists(*b);
        Guard("Start", *b, [&] { b->Start(); });
    }
    m_pendingStart.swap(keep);
    keep.clear();
}

void Engine::AddToHookLists(Behaviour& b) {
    for (std::vector<Behaviour*>* list : {&m_updating, &m_stepping, &m_afterUpdating}) {
        // Keeps the list sorted by creation order however late a behaviour starts: one with order
        // 5 goes between 3 and 7.
        const auto at = std::upper_bound(
            list->begin(), list->end(), b.m_uOrder,
            [](unsigned long long o, const Behaviour* x) { return o < x->m_uOrder; });
        list->insert(at, &b);
    }
}

template <class F>
void Engine::ForEachBehaviour(std::vector<Behaviour*>& list, uint8_t uHook, F f) {
    // Behaviours started meanwhile wait for the next pass.
    const size_t n = list.size();
    bool bAnyUnused = false;
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b->IsDestroying() && b->IsRunning()) {
            f(*b);
            bAnyUnused = bAnyUnused || (b->m_uUnusedHooks & uHook);
        }
    }
    // Removed after the walk, since erasing during it would shift the entries still to be visited.
    if (bAnyUnused)
        std::erase_if(list, [uHook](const Behaviour* b) { return b->m_uUnusedHooks & uHook; });
}

// ---- the frame ---------------------------------------------------------------------------

void Engine::Tick(float fRealSeconds) {
    CK_ASSERT(!m_bTicking, "a frame is run from inside a frame");
    m_bTicking = true;
    s_pCurrent = this;
    const float real = std::max(0.f, fRealSeconds);
    ++Time::frame;
    Time::realDeltaTime = real;
    m_realTime += real;
    Time::realTime = static_cast<float>(m_realTime);
    const float dt = std::min(real, Time::maxDeltaTime) * std::max(0.f, Time::scale);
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
    const double fdt = Time::stepSeconds;
    while (fdt > 0 && m_fixedTime + fdt <= m_time + 1e-9) {
        m_fixedTime += fdt;
        RunPhysicsStep();
    }

    // 3: frame updates
    Time::inStep = false;
    Time::deltaTime = dt;
    Time::time = static_cast<float>(m_time);
    RunStarts();
    ForEachBehaviour(m_updating, Behaviour::kUpdate,
                     [](Behaviour& b) { Guard("Update", b, [&] { b.Update(); }); });
    m_sequences.ResumeFrame(Time::frame, m_time, m_realTime);
    RunDueCalls();
    RunTimedDestroys();
    for (auto& s : m_systems)
        s->OnTweens();
    for (auto& s : m_systems)
        s->OnAnimate();
    ForEachBehaviour(m_afterUpdating, Behaviour::kAfterUpdate,
                     [](Behaviour& b) { Guard("AfterUpdate", b, [&] { b.AfterUpdate(); }); });

    // 4: deferred destruction and scene loads
    FlushDestroyed();
    LoadPendingScene();

    // 5: drawing
    for (auto& s : m_systems)
        s->OnRender();
    m_bTicking = false;
}

void Engine::RunPhysicsStep() {
    Time::inStep = true;
    Time::stepTime = static_cast<float>(m_fixedTime);
    // During a step, hooks that read the ordinary time and deltaTime get the step's values.
    Time::time = Time::stepTime;
    Time::deltaTime = Time::stepSeconds;
    RunStarts();
    ForEachBehaviour(m_stepping, Behaviour::kStepUpdate,
                     [](Behaviour& b) { Guard("StepUpdate", b, [&] { b.StepUpdate(); }); });
    for (auto& s : m_systems)
        s->OnPhysicsStep(Time::stepSeconds);
    m_sequences.ResumeFixed();
    // Objects destroyed in this step are gone before the next step of the same frame.
    FlushDestroyed();
    ++m_physicsSteps;
    Time::inStep = false;
}

// ---- delayed calls -----------------------------------------------------------------------

void Engine::ScheduleCall(Behaviour& b, const std::string& sName,
                          std::function<void(Behaviour&)> call, float fDelay) {
    CK_ASSERT(std::isfinite(fDelay), "a delayed call's delay is not a number of seconds");
    m_pendingCalls.push_back(
        {&b, &b, sName, std::move(call), static_cast<double>(Time::time) + std::max(0.f, fDelay)});
}

void Engine::CancelCalls(const Behaviour& b, const std::string* pName) {
    // A null name cancels every waiting call of this behaviour.
    m_pendingCalls.erase(std::remove_if(m_pendingCalls.begin(), m_pendingCalls.end(),
                                        [&](const PendingCall& p) {
                                            return p.pTarget == &b && (!pName || p.sName == *pName);
                                        }),
                         m_pendingCalls.end());
}

bool Engine::IsCallPending(const Behaviour& b, const std::string& sName) const {
    return std::any_of(m_pendingCalls.begin(), m_pendingCalls.end(), [&](const PendingCall& p) {
        // The handle is tested too, because an address alone could match a newer behaviour in
        // reused memory.
        return p.pTarget == &b && p.sName == sName && p.target.get();
    });
}

void Engine::RunDueCalls() {
    if (m_pendingCalls.empty())
        return;
    if (std::none_of(m_pendingCalls.begin(), m_pendingCalls.end(),
                     [&](const PendingCall& p) { return p.due <= m_time || !p.target.get(); }))
        return;
    // The due and kept lists are the engine's own, so their storage is reused.
    std::vector<PendingCall>& due = m_dueCalls;
    std::vector<PendingCall>& keep = m_callsKept;
    due.clear();
    keep.clear();
    for (auto& p : m_pendingCalls) {
        if (!p.target.get())
            continue;
        (p.due <= m_time ? due : keep).push_back(std::move(p));
    }
    m_pendingCalls.swap(keep);
    keep.clear();
    if (due.size() > 1)  // a stable sort takes a buffer even for one
        std::stable_sort(due.begin(), due.end(),
                         [](const PendingCall& a, const PendingCall& b) { return a.due < b.due; });
    for (auto& p : due) {
        Behaviour* b = p.target.get();
        if (b && !b->IsDestroying())
            Guard(p.sName.empty() ? "CallLater" : p.sName.c_str(), *b, [&] { p.call(*b); });
    }
    due.clear();
}

void Engine::RunTimedDestroys() {
    if (std::none_of(m_timedDestroys.begin(), m_timedDestroys.end(),
                     [&](const TimedDestroy& t) { return t.due <= m_time || !t.target.get(); }))
        return;
    std::vector<TimedDestroy>& keep = m_destroysKept;
    std::vector<Node*>& now = m_destroyingNow;
    keep.clear();
    now.clear();
    for (auto& t : m_timedDestroys) {
        Node* g = t.target.get();
        if (!g)
            continue;
        if (t.due <= m_time)
            now.push_back(g);
        else
            keep.push_back(std::move(t));
    }
    m_timedDestroys.swap(keep);
    keep.clear();
    // This only marks and queues them; they go at the next FlushDestroyed.
    for (Node* g : now)
        Destroy(g);
}

// ---- destruction -------------------------------------------------------------------------

void Engine::MarkDestroyed(Node& go) {
    go.m_bDestroyPending = true;
    for (Transform* c : go.transform.children())
        MarkDestroyed(c->node());
}

void Engine::Destroy(Node* pObj) {
    if (!pObj || pObj->IsDestroying())
        return;
    // Marks the children too, so they report IsDestroying at once, but queues only the top object.
    // A second Destroy on any of them then does nothing.
    MarkDestroyed(*pObj);
    m_destroyQueue.push_back(pObj);
}

void Engine::Destroy(Node* pObj, float fSeconds) {
    if (!pObj)
        return;
    // Zero or less means the ordinary queue at once, without waiting for the timed pass.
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

// Works in strict phases: run the last hooks until the queues stay empty, drop the engine's own
// pointers to the dying, call OnRemove, then free. Freeing sooner would leave later hooks with
// pointers to dead objects.
void Engine::FlushDestroyed() {
    if (m_destroyQueue.empty() && m_componentDestroyQueue.empty())
        return;
    std::vector<Node*> dyingObjs;
    std::vector<Component*> dyingComps;
    auto retire = [&](Component& c) {
        DisableComponent(c);
        // A component that never woke gets no OnDestroy, only OnRemove.
        if (c.m_bCreated)
            Guard("OnDestroy", c, [&] { c.OnDestroy(); });
    };
    // Every OnDeactivate and OnDestroy runs before any memory is freed; they may destroy more.
    while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
        std::vector<Ref<Node>> objs;
        std::vector<Ref<Component>> comps;
        objs.swap(m_destroyQueue);
        comps.swap(m_componentDestroyQueue);
        for (auto& r : objs) {
            Node* g = r.get();
            if (!g)
                continue;
            std::vector<Node*> tree;
            CollectTree(*g, tree);
            for (Node* n : tree) {
                // Catches children attached after Destroy marked the tree, which would otherwise
                // miss the final removal.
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
    // These lists hold plain pointers, so the dying must leave before their memory does.
    for (std::vector<Behaviour*>* list : {&m_updating, &m_stepping, &m_afterUpdating})
        std::erase_if(*list, [](const Behaviour* b) { return b->IsDestroying(); });
    for (Node* g : dyingObjs)
        for (auto& c : g->m_components)
            c->OnRemove();
    // If the whole object is dying too, the loop above has already called OnRemove on this
    // component.
    for (Component* c : dyingComps)
        if (!c->node().IsDestroying())
            c->OnRemove();
    // Free: single components, then whole objects detached from surviving parents.
    for (Component* c : dyingComps) {
        Node& owner = c->node();
        if (owner.IsDestroying())
            continue;
        auto& v = owner.m_components;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& u) { return u.get() == c; }),
                v.end());
    }
    for (Node* g : dyingObjs) {
        Transform* p = g->transform.parent();
        // A surviving parent must not keep a dead child in its list. Inside a dying tree the links
        // can stay, as both ends go together.
        if (p && !p->node().IsDestroying())
            g->transform.SetParent(nullptr, false);
    }
    m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(),
                                   [](const auto& o) { return o->IsDestroying(); }),
                    m_objects.end());
}

void Engine::KeepAcrossScenes(Node* pObj) {
    if (!pObj)
        return;
    // The flag goes on the root because a scene load looks only at roots, so keeping a child keeps
    // its whole tree.
    pObj->transform.root().node().m_bKeepAcrossScenes = true;
}

// ---- look-ups and scenes -----------------------------------------------------------------

std::vector<Node*> Engine::FindTagged(std::string_view sTag) const {
    std::vector<Node*> out;
    for (const auto& o : m_objects)
        if (o->tag == sTag && !o->IsDestroying() && o->activeInTree())
            out.push_back(o.get());
    return out;
}

Node* Engine::FindObject(const std::string& sName) const {
    // The first match in creation order wins, and hidden or dying objects are passed over.
    for (const auto& o : m_objects)
        if (o->name == sName && !o->IsDestroying() && o->activeInTree())
            return o.get();
    return nullptr;
}

void Engine::LoadPendingScene() {
    if (m_sPendingScene.empty())
        return;
    std::string name;
    // Empties the request before the load, so one made while the new scene is being built is kept
    // for the next frame.
    name.swap(m_sPendingScene);
    LoadSceneNow(name);
}

void Engine::LoadSceneNow(const std::string& sName) {
    const Scenes::Builder* build = Scenes::Find(sName);
    // Tested before anything is destroyed, so an unknown name leaves the current scene as it was.
    if (!build) {
        Log::Error("Scene '" + sName + "' is not registered");
        return;
    }
    std::vector<Node*> roots;
    for (auto& o : m_objects)
        if (!o->transform.parent() && !o->m_bKeepAcrossScenes)
            roots.push_back(o.get());
    for (Node* g : roots)
        Destroy(g);
    // The old objects are gone before the builder runs, so its look-ups can find only kept objects
    // and new ones.
    FlushDestroyed();
    m_sActiveScene = sName;
    {
        BuildScope scope(*this);
        (*build)();
    }
    // The build scope has closed by now, so unless an outer one is open the new components have
    // been created and activated; their Start comes later.
    for (auto& s : m_systems)
        s->OnSceneLoaded();
}
