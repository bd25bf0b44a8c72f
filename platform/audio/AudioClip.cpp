/*
 * Finds clips through the running engine's audio system, puts off decoding until length or samples
 * are asked for, and groups numbered sounds into families.
 */
#include "platform/audio/AudioClip.h"

#include <functional>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

const AudioClip* AudioClip::Load(const std::string& sPath) {
    Engine* e = Engine::CurrentOrNull();
    AudioSystem* sys = e ? e->GetSystem<AudioSystem>() : nullptr;
    return sys ? sys->LoadClip(sPath) : nullptr;
}

void AudioClip::DecodeOnce() const {
    if (m_bDecoded || !arrived())
        return;
    // Set before decoding, so a file that cannot be read is tried only once.
    m_bDecoded = true;
    m_decoder->Decode(*this);
}

size_t AudioClip::FamilyOf(const std::string& sName) {
    // For "hit4" the last non-digit is at 2, so iEnd is 3 and "hit" is hashed. A name of digits
    // alone gives npos + 1, which wraps to 0, and the empty string.
    const size_t iEnd = sName.find_last_not_of("0123456789") + 1;
    return std::hash<std::string>{}(sName.substr(0, iEnd));
}
