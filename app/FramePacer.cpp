#include "app/FramePacer.h"

double FramePacer::AfterFrame(double fNow, bool bDrawn, bool bInput) {
    if (!m_bStarted) {
        m_bStarted = true;
        m_fLastDrawn = m_fFullSince = fNow;
        m_fLastInput = fNow - kInputHold;
    }
    if (bInput)
        m_fLastInput = fNow;
    m_iDrawnInARow = bDrawn ? m_iDrawnInARow + 1 : 0;
    if (bDrawn) {
        m_drawnAt[m_iDrawn++ % m_drawnAt.size()] = fNow;
        m_fLastDrawn = fNow;
    }
    if (fNow - m_fLastInput < kInputHold || (m_bSlow && m_iDrawnInARow >= kBackToFull)) {
        if (m_bSlow)
            m_fFullSince = fNow;
        m_bSlow = false;
        return kFull;
    }
    if (fNow - m_fLastDrawn >= kIdleAfter)
        return kIdle;
    if (!m_bSlow && fNow - m_fFullSince >= 1.0) {
        // The oldest of the last kSlowDraws + 1 drawn frames is over a second old, or there
        // were never that many: no more than kSlowDraws in the last second.
        const bool bFew =
            m_iDrawn <= kSlowDraws || fNow - m_drawnAt[m_iDrawn % m_drawnAt.size()] > 1.0;
        m_bSlow = bFew;
    }
    return m_bSlow ? kSlow : kFull;
}
