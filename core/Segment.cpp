#include "core/Segment.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

CK_METHODS(Segment)

void Segment::FixedUpdate() {
    m_fTimeCounter += Time::fixedDeltaTime;
    if (m_fadeOutTime - 1 <= m_fTimeCounter && m_fTimeCounter < m_fadeOutTime) {
        if (SpriteRenderer* sprite = GetComponent<SpriteRenderer>()) {
            Color c = sprite->color();
            c.a = m_fadeOutTime - m_fTimeCounter;
            sprite->SetColor(c);
        }
    }
}
