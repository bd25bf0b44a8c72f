#include "tools/autoplay/InputRecorder.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/services/Device.h"
#include "platform/window/AppFocus.h"
#include "tools/autoplay/RunFingerprint.h"

InputRecorder::InputRecorder(uint64_t seed, const std::string& sFile)
    : m_sFile(sFile), m_file(sFile, std::ios::binary | std::ios::trunc) {
    RunRecord head;
    head.seed = seed;
    head.date = Device::LocalDate();
    Device::SetFixedDate(head.date);
    head.dataChecksum = RunFingerprint::DataFiles();
    head.profile = RunRecord::Profile::Capture();
    if (!m_file) {
        Log::Error("Cannot create the record " + sFile);
        return;
    }
    m_writer = std::make_unique<RecordWriter>(m_file, head);
    Check(m_writer->Flush());
}

void InputRecorder::OnDispatchInput() {
    if (!m_writer)
        return;
    if (m_writer->frameCount() % kDigestEvery == 0) {
        m_writer->AddDigest(RunFingerprint::SceneState());
        Check(m_writer->Flush());
    }
    m_writer->AddFrame({Time::realDeltaTime, Screen::width, Screen::height, AppFocus::isFocused(),
                        Input::FrameEvents(), 1});
}

void InputRecorder::Check(bool bWritten) {
    if (bWritten || m_bFailed)
        return;
    m_bFailed = true;
    Log::Error("Cannot write the record to " + m_sFile + " (the disk may be full)");
}

bool InputRecorder::Finish() {
    if (!m_writer)
        return false;
    Check(m_writer->Close());
    m_file.close();
    Check(bool(m_file));
    if (m_bFailed)
        return false;
    Log::Line("Record written: " + m_sFile + " (" + std::to_string(m_writer->frameCount()) +
              " frames)");
    return true;
}
