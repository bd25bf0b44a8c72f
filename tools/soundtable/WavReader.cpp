/*
 * Loads a whole WAV file into memory and walks its RIFF chunks until it meets the samples, which
 * it returns averaged to one channel. The walk carries the channel count and rate from the format
 * chunk to the data chunk, so the format has to come first. Chunks of other kinds are stepped
 * over.
 */
#include "WavReader.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

uint32_t GetLE(const std::string& bytes, size_t at, int iBytes) {
    uint32_t value = 0;
    for (int i = iBytes - 1; i >= 0; --i) {
        // Without the cast to uint8_t, a signed char of 0x80 or more would sign-extend over the
        // higher bytes. Going from the last byte to the first, 44 AC becomes 0xAC44, or 44100.
        value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

}  // namespace

WavReader::Sound WavReader::Read(const std::string& sPath) {
    std::ifstream in(sPath, std::ios::binary);
    if (!in) {
        throw std::runtime_error(sPath + ": cannot be read");
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto fail = [&](const std::string& sWhat) { throw std::runtime_error(sPath + ": " + sWhat); };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        fail("not a WAV file");
    }
    int iChannels = 0;
    Sound sound;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string sId = bytes.substr(at, 4);
        const size_t iSize = GetLE(bytes, at + 4, 4);
        const size_t iBody = at + 8;
        // Compared with the bytes left, a subtraction that cannot wrap because the loop condition
        // keeps iBody within the file.
        if (iSize > bytes.size() - iBody) {
            fail("chunk '" + sId + "' runs past the end of the file");
        }
        if (sId == "fmt ") {
            // The size test runs first so that both reads stay inside the chunk.
            if (iSize < 16 || GetLE(bytes, iBody, 2) != 1 || GetLE(bytes, iBody + 14, 2) != 16) {
                fail("only 16-bit PCM is read");
            }
            iChannels = static_cast<int>(GetLE(bytes, iBody + 2, 2));
            sound.rate = static_cast<int>(GetLE(bytes, iBody + 4, 4));
            if (iChannels < 1 || sound.rate < 1000) {
                fail("implausible channel count or rate");
            }
        } else if (sId == "data") {
            if (iChannels == 0) {
                fail("the data comes before its format");
            }
            // Bytes after the last whole frame are dropped: 10 bytes of stereo give 10 / 4 = 2
            // frames.
            const size_t iFrames = iSize / (2 * static_cast<size_t>(iChannels));
            sound.samples.resize(iFrames);
            for (size_t f = 0; f < iFrames; ++f) {
                double fSum = 0.0;
                for (int c = 0; c < iChannels; ++c) {
                    const size_t iAt =
                        iBody + 2 * (f * static_cast<size_t>(iChannels) + static_cast<size_t>(c));
                    fSum += static_cast<int16_t>(GetLE(bytes, iAt, 2)) / 32768.0;
                }
                sound.samples[f] = fSum / iChannels;
            }
            return sound;
        }
        // Chunks are padded to an even length and the size leaves the pad byte out, so a size of 5
        // moves on by 6.
        at = iBody + iSize + (iSize & 1);
    }
    fail("no sound data");
    return sound;
}
