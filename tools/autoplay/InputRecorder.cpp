/*
 * Writes a run out in two stages: the record writer formats entries into a string buffer, and
 * Drain moves that text to the output file. The constructor writes the head, each dispatched frame
 * adds an entry, and Finish closes both stages. Any failed step sets m_bFailed, which stays set
 * and decides what Finish returns.
 */
#include "tools/autoplay/InputRecorder.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/services/Device.h"
#include "platform/window/AppFocus.h"
#include "tools/autoplay/RunFingerprint.h"

InputRecorder::InputRecorder(uint64_t seed, const std::string& sFile)
    : m_sFile(sFile), m_file(sFile) {
    RunRecord head;
    head.seed = seed;
    head.date = Device::LocalDate();
    Device::SetFixedDate(head.date);
    head.dataChecksum = RunFingerprint::DataFiles();
    head.profile = RunRecord::Profile::Capture();
    if (!m_file.opened()) {
        Log::Error("Cannot create the record " + sFile + ": it " + m_file.error());
        return;
    }
    m_writer = std::make_unique<RecordWriter>(m_buffer, head);
    Check(m_writer->Flush() && Drain());
}

void InputRecorder::OnDispatchInput() {
    if (!m_writer)
        return;
    // The count is read before this frame is added, so digests fall at frames 0, 60, 120, each
    // ahead of its own frame's entry.
    if (m_writer->frameCount() % kDigestEvery == 0) {
        m_writer->AddDigest(RunFingerprint::SceneState());
        Check(m_writer->Flush() && Drain());
    }
    m_writer->AddFrame({Time::realDeltaTime, Screen::width, Screen::height, AppFocus::isFocused(),
                        Input::BackArrived(), Input::FrameEvents(), 1});
}

void InputRecorder::Check(bool bWritten) {
    if (bWritten || m_bFailed)
        return;
    m_bFailed = true;
    Log::Error("Cannot write the record to " + m_sFile + ": it " +
               (m_file.error().empty() ? "could not be written" : m_file.error()));
}

bool InputRecorder::Drain() {
    const bool bOk = m_file.Write(m_buffer.str());
    // Emptied even after a failed write, so no text is sent twice.
    m_buffer.str({});
    return bOk;
}

bool InputRecorder::Finish() {
    if (!m_writer)
        return false;
    Check(m_writer->Close() && Drain() && m_file.Finish());
    if (m_bFailed)
        return false;
    Log::Notice("Record written: " + m_sFile + " (" + std::to_string(m_writer->frameCount()) +
                " frames)");
    return true;
}
