#pragma once
#include "core/ThrownObject.h"
#include "platform/core/MathTypes.h"

class Node;

// A thrown object of a given kind that does nothing by itself: what touches an enemy or the
// field in a test, told apart by its kind as the rules tell the real ones.
class ThrownStandIn : public ThrownObject {
    CK_BEHAVIOUR(ThrownStandIn, ThrownObject)

public:
    explicit ThrownStandIn(ThrownKind kind) : m_kind(kind) {}
    ThrownKind kind() const override { return m_kind; }
    void OnThrow(Vec2) override {}

    // A root object at pos carrying one, tagged as the thrown objects of that kind are.
    static Node* Make(ThrownKind kind, Vec2 pos = {});

private:
    ThrownKind m_kind;
};
