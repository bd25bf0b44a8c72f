#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"

class AudioSystem;

// A sound loaded by resource path ("sound/throw"). The audio system decodes it once, when it is
// first needed, and keeps it for the whole run: a silent run that mixes nothing never pays for
// the decoding (a file that cannot be read is reported then). A sound the game lists whose file
// is still on its way (the page fetches the sounds after the title) has no file until it
// arrives: it plays nothing until then, and decoding waits for the file.
class AudioClip {
public:
    AudioClip(std::string sName, std::string sFile, const AudioSystem& decoder)
        : m_sName(std::move(sName)),
          m_sFile(std::move(sFile)),
          m_iFamily(FamilyOf(m_sName)),
          m_decoder(&decoder) {}
    const std::string& name() const { return m_sName; }
    const std::string& file() const { return m_sFile; }
    bool arrived() const { return !m_sFile.empty(); }
    // How the clip shares the mix when it plays as a one-shot, and the family of effects it
    // belongs to (its name without a trailing number: hit0 .. hit4 are one).
    Mixer::Role role() const { return m_role; }
    size_t family() const { return m_iFamily; }
    float length() const {
        DecodeOnce();
        return m_fLength;
    }
    // Mono, at the mixer's rate; empty when the file could not be decoded or has not arrived.
    const std::vector<int16_t>& samples() const {
        DecodeOnce();
        return m_samples;
    }

    // Loads (once) the clip at a resource path; null when there is no such sound.
    static const AudioClip* Load(const std::string& sPath);

private:
    friend class AudioSystem;
    void DecodeOnce() const;
    static size_t FamilyOf(const std::string& sName);

    std::string m_sName;
    std::string m_sFile;
    Mixer::Role m_role = Mixer::Role::Effect;
    size_t m_iFamily = 0;
    const AudioSystem* m_decoder;
    mutable bool m_bDecoded = false;
    mutable float m_fLength = 0;
    mutable std::vector<int16_t> m_samples;
};
