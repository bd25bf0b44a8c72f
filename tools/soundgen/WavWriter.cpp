/*
 * Builds the whole WAV file in memory, a 44-byte header followed by the samples, then writes it to
 * a temporary file and renames that to the final path.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// WAV is little-endian whatever the host is.
void PutLE(std::string& out, uint32_t value, int iBytes) {
    // Lowest byte first: 22050 (0x5622) in four bytes becomes 22 56 00 00.
    for (int i = 0; i < iBytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

void WavWriter::Write(const std::string& sPath, const std::vector<double>& samples, int iRate) {
    const uint32_t iDataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + iDataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, hence 36 rather than 44.
    PutLE(bytes, 36 + iDataBytes, 4);
    bytes += "WAVEfmt ";
    PutLE(bytes, 16, 4);                                // fmt chunk size
    PutLE(bytes, 1, 2);                                 // PCM
    PutLE(bytes, 1, 2);                                 // mono
    PutLE(bytes, static_cast<uint32_t>(iRate), 4);      // sample rate
    PutLE(bytes, static_cast<uint32_t>(iRate) * 2, 4);  // byte rate
    PutLE(bytes, 2, 2);                                 // block align
    PutLE(bytes, 16, 2);                                // bits per sample
    bytes += "data";
    PutLE(bytes, iDataBytes, 4);
    bytes.resize(44 + iDataBytes);
    // Taken after the resize, which may move the buffer.
    char* pOut = bytes.data() + 44;
    for (size_t i = 0; i < samples.size(); ++i) {
        // Full scale is symmetric: 1.0 gives 32767 and -1.0 gives -32767.
        const long iValue = std::clamp(std::lround(samples[i] * 32767.0), -32768L, 32767L);
        const uint16_t iBits = static_cast<uint16_t>(iValue);
        pOut[2 * i] = static_cast<char>(iBits & 0xFF);
        pOut[2 * i + 1] = static_cast<char>(iBits >> 8);
    }

    const std::string sTemp = sPath + ".part";
    {
        std::ofstream file(sTemp, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out buffered write errors before the rename, so a failure leaves the
        // file at sPath untouched. The inner scope closes the stream first.
        if (!file.flush()) {
            throw std::runtime_error("cannot write " + sTemp);
        }
    }
    std::error_code error;
    std::filesystem::rename(sTemp, sPath, error);
    if (error) {
        throw std::runtime_error("cannot rename " + sTemp + " to " + sPath + ": " +
                                 error.message());
    }
}
