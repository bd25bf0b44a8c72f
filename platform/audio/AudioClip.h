#pragma once
#include <string>

// A sound loaded by resource path ("sound/throw"). The decoded samples belong to the audio
// system's cache; a clip is valid for the whole run.
class AudioClip {
public:
    explicit AudioClip(std::string sName, void* pChunk = nullptr, float fLength = 0)
        : m_sName(std::move(sName)), m_pChunk(pChunk), m_fLength(fLength) {}
    const std::string& name() const { return m_sName; }
    float length() const { return m_fLength; }
    void* chunk() const { return m_pChunk; }

    // Loads (once) the clip at a resource path; null when there is no such sound.
    static const AudioClip* Load(const std::string& sPath);

private:
    std::string m_sName;
    void* m_pChunk;
    float m_fLength;
};
