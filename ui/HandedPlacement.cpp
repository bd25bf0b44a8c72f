#include "ui/HandedPlacement.h"

#include "data/ProfileConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/UiRect.h"

CK_METHODS(HandedPlacement)

void HandedPlacement::PlaceAll() {
    for (HandedPlacement* placement : Engine::Current().FindAll<HandedPlacement>())
        placement->Place();
}

void HandedPlacement::OnActivate() {
    Place();
}

void HandedPlacement::Place() {
    UiRect* rect = GetComponent<UiRect>();
    if (!rect)
        return;
    if (!m_bKept) {
        m_fAnchorMinX = rect->anchorMin.x;
        m_fAnchorMaxX = rect->anchorMax.x;
        m_fPivotX = rect->pivot.x;
        m_offset = rect->anchorOffset();
        m_bKept = true;
    }
    const bool bLeft = ProfileConfig().LeftHanded();
    // Mirrored: anchors and pivot from the other edge, the offset the other way.
    rect->anchorMin.x = bLeft ? 1 - m_fAnchorMaxX : m_fAnchorMinX;
    rect->anchorMax.x = bLeft ? 1 - m_fAnchorMinX : m_fAnchorMaxX;
    rect->pivot.x = bLeft ? 1 - m_fPivotX : m_fPivotX;
    rect->SetAnchorOffset({bLeft ? -m_offset.x : m_offset.x, m_offset.y});
    // The pivot moved the element's own rectangle under what it holds.
    for (UiRect* inner : node().FindAllInChildren<UiRect>(true))
        inner->Refresh();
}
