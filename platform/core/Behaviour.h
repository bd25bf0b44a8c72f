#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/MethodTable.h"
#include "platform/core/Sequence.h"

class Collider2D;
struct Collision2D;

// The base of every game class: per-frame and per-step hooks, contact reports, delayed calls
// and messages by operation name, and timed sequences.
class Behaviour : public Component {
public:
    static const MethodTable& StaticMethods();
    virtual const MethodTable& Methods() const { return StaticMethods(); }
    const char* TypeName() const override { return "Behaviour"; }

    // Calls the named operation after fSeconds of scaled time.
    void Invoke(const std::string& sMethod, float fSeconds);
    void CancelInvoke();
    void CancelInvoke(const std::string& sMethod);
    bool IsInvoking(const std::string& sMethod) const;
    // Calls the named operation on every behaviour of this object.
    void SendMessage(const std::string& sMethod);
    // Calls the named operation on this behaviour now; false (and an error line) if unknown.
    bool CallByName(const std::string& sMethod);

    Coroutine StartCoroutine(Sequence seq);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();

    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}

protected:
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}

private:
    friend class Engine;
    bool m_bStarted = false;
};
