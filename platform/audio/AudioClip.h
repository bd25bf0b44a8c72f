#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A sound loaded by resource path ("sound/throw"). The audio system decodes it once and keeps
// it for the whole run.
class AudioClip {
public:
    AudioClip(std::string sName, std::string sFile, float fLength)
        : m_sName(std::move(sName)), m_sFile(std::move(sFile)), m_fLength(fLength) {}
    const std::string& name() const { return m_sName; }
    const std::string& file() const { return m_sFile; }
    float length() const { return m_fLength; }
    // Mono, at the mixer's rate; empty when the file could not be decoded.
    const std::vector<int16_t>& samples() const { return m_samples; }

    // Loads (once) the clip at a resource path; null when there is no such sound.
    static const AudioClip* Load(const std::string& sPath);

private:
    friend class AudioSystem;
    std::string m_sName;
    std::string m_sFile;
    float m_fLength;
    std::vector<int16_t> m_samples;
};
