/*
 * Ages a sprite on step time and fades it out linearly during its final second.
 */
#include "core/Segment.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteView.h"

CK_METHODS(Segment)

void Segment::StepUpdate() {
    m_fTimeCounter += Time::stepSeconds;
    if (m_fadeOutTime - 1 <= m_fTimeCounter && m_fTimeCounter < m_fadeOutTime) {
        if (SpriteView* sprite = GetComponent<SpriteView>()) {
            Color c = sprite->color();
            // With m_fadeOutTime 4, a counter of 3.25 gives alpha 0.75.
            c.a = m_fadeOutTime - m_fTimeCounter;
            sprite->SetColor(c);
        }
    }
}
