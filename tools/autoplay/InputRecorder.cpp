#include "tools/autoplay/InputRecorder.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/services/AppFocus.h"
#include "platform/services/Device.h"

InputRecorder::InputRecorder(uint64_t seed) {
    m_record.seed = seed;
    m_record.date = Device::LocalDate();
    Device::SetFixedDate(m_record.date);
    m_record.profile = RunRecord::Profile::Capture();
}

void InputRecorder::OnDispatchInput() {
    m_record.frames.push_back({Time::realDeltaTime, Screen::width, Screen::height,
                               AppFocus::isFocused(), Input::FrameEvents()});
}

bool InputRecorder::Save(const std::string& sFile) const {
    if (!m_record.Save(sFile)) {
        Log::Error("Cannot write the record to " + sFile);
        return false;
    }
    Log::Line("Record written: " + sFile + " (" + std::to_string(m_record.frames.size()) +
              " frames)");
    return true;
}
