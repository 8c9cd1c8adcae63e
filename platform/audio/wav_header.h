#pragma once
// Reads what a RIFF/WAVE file says about itself (format, channels, rate, how much sound it
// holds), without reading the sound. A clip's length comes from here; playing it is the
// window's mixer's business.
#include <cstdint>
#include <istream>
#include <string>

namespace bb {

struct WavInfo {
    int format = 0;  // 1 PCM, 3 float, 0xFFFE extensible, others compressed
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    uint32_t byteRate = 0;
    uint64_t dataBytes = 0;  // the sound data present in the file
    double length = 0;       // seconds
};

// `size` is the number of bytes the stream holds. On failure returns false with the reason.
bool ReadWavHeader(std::istream& in, uint64_t size, WavInfo& out, std::string& why);
bool ReadWavFile(const std::string& file, WavInfo& out, std::string& why);

}  // namespace bb
