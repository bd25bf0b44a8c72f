/*
 * Checks the vibration setting on each pulse before calling the device.
 */
#include "core/Haptics.h"

#include "data/ProfileConfig.h"
#include "platform/services/Device.h"

void Haptics::Pulse(int iMilliseconds) {
    if (ProfileConfig().VibrationOn())
        Device::Vibrate(iMilliseconds);
}
