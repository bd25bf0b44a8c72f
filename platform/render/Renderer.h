#pragma once
#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/render/SortingLayer.h"

class DrawContext;

// Base of everything drawn in the world. Renderers are drawn by sorting layer (see
// SortingLayer.h), then by order within the layer, then in the order they were created.
class Renderer : public Component {
public:
    Renderer();
    const char* TypeName() const override { return "Renderer"; }

    int sortingLayerID = SortingLayer::Default;
    int sortingOrder = 0;

    // The world box it covers; an empty box at its position when it draws nothing.
    virtual Bounds bounds() const;
    virtual void Draw(DrawContext& ctx) = 0;

    // Creation order, the last sorting key.
    unsigned long long creationIndex() const { return m_creationIndex; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnRemove() override;

private:
    unsigned long long m_creationIndex;
};
