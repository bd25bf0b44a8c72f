#include "tools/autoplay/InputReplayer.h"

#include <string>
#include <utility>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/services/AppFocus.h"
#include "platform/services/Device.h"

InputReplayer::InputReplayer(RunRecord record) : m_record(std::move(record)) {
    m_record.profile.Apply();
    if (!m_record.date.empty())
        Device::SetFixedDate(m_record.date);
}

bool InputReplayer::NextFrame(float& fSeconds) {
    if (m_iNext >= m_record.frames.size())
        return false;
    fSeconds = m_record.frames[m_iNext++].seconds;
    return true;
}

void InputReplayer::OnPollInput() {
    Input::DropQueued();
    if (m_iNext == 0 || m_iNext > m_record.frames.size())
        return;
    const RunRecord::Frame& frame = m_record.frames[m_iNext - 1];
    AppFocus::ScriptFocus(frame.bFocused);
    const bool bSameSize =
        frame.screenWidth == Screen::width && frame.screenHeight == Screen::height;
    if (!bSameSize && !m_bWarnedSize) {
        m_bWarnedSize = true;
        Log::Warning("Replay: the screen is " + std::to_string(Screen::width) + "x" +
                     std::to_string(Screen::height) + ", the record's " +
                     std::to_string(frame.screenWidth) + "x" + std::to_string(frame.screenHeight) +
                     "; pointer positions are scaled and the run may drift");
    }
    const float sx = bSameSize ? 1.f : float(Screen::width) / float(frame.screenWidth);
    const float sy = bSameSize ? 1.f : float(Screen::height) / float(frame.screenHeight);
    for (Input::PointerEvent e : frame.events) {
        e.position = {e.position.x * sx, e.position.y * sy};
        Input::Queue(e);
    }
}
