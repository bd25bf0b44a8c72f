/*
 * Feeds a stored run back to the engine one frame at a time. NextFrame selects the frame and has
 * to come first; OnPollInput then queues its input, and OnDispatchInput compares the scene with
 * any digest for it. A mismatch sets m_bDiverged, after which NextFrame supplies nothing more.
 */
#include "tools/autoplay/InputReplayer.h"

#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/services/Device.h"
#include "platform/window/AppFocus.h"
#include "tools/autoplay/RunFingerprint.h"

InputReplayer::InputReplayer(RunRecord record) : m_record(std::move(record)) {
    m_record.profile.Apply();
    if (!m_record.date.empty())
        Device::SetFixedDate(m_record.date);
}

bool InputReplayer::NextFrame(float& fSeconds) {
    if (m_bDiverged || m_iRun >= m_record.frames.size())
        return false;
    m_current = &m_record.frames[m_iRun];
    // An entry with repeat 3 is served by three calls; the third moves on to the next entry, while
    // m_current still points at the one being played.
    if (++m_iInRun >= m_current->repeat) {
        ++m_iRun;
        m_iInRun = 0;
    }
    ++m_iPlayed;
    fSeconds = m_current->seconds;
    return true;
}

void InputReplayer::OnPollInput() {
    Input::DropQueued();
    if (!m_current)
        return;
    const RunRecord::Frame& frame = *m_current;
    AppFocus::ScriptFocus(frame.bFocused);
    if (frame.bBack)
        Input::PressBack();
    const bool bSameSize =
        frame.screenWidth == Screen::width && frame.screenHeight == Screen::height;
    if (!bSameSize && !m_bWarnedSize) {
        m_bWarnedSize = true;
        Log::Warning("Replay: the screen is " + std::to_string(Screen::width) + "x" +
                     std::to_string(Screen::height) + ", the record's " +
                     std::to_string(frame.screenWidth) + "x" + std::to_string(frame.screenHeight) +
                     "; pointer positions are scaled and the run may drift");
    }
    // A record 400 wide on a screen 800 wide gives sx = 2, so x = 100 lands at 200.
    const float sx = bSameSize ? 1.f : float(Screen::width) / float(frame.screenWidth);
    const float sy = bSameSize ? 1.f : float(Screen::height) / float(frame.screenHeight);
    // Each event is copied, since a repeated frame scales the same recorded positions again.
    for (Input::PointerEvent e : frame.events) {
        e.position = {e.position.x * sx, e.position.y * sy};
        Input::Queue(e);
    }
}

void InputReplayer::OnDispatchInput() {
    // NextFrame has already counted this frame, so one less gives the zero-based index the digests
    // carry.
    const long frame = m_iPlayed - 1;
    const std::vector<RunRecord::Digest>& digests = m_record.digests;
    while (m_iDigest < digests.size() && digests[m_iDigest].frame < frame)
        ++m_iDigest;
    if (m_bDiverged || m_iDigest >= digests.size() || digests[m_iDigest].frame != frame)
        return;
    const uint64_t now = RunFingerprint::SceneState();
    if (now == digests[m_iDigest++].value)
        return;
    m_bDiverged = true;
    Engine::Current().quitRequested = true;
    Log::Error("Replay diverged from its record at frame " + std::to_string(frame) +
               ": the scene is not the recorded one; the replay stops");
}
