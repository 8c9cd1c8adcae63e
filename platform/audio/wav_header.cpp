/*
 * Walks the chunks of a RIFF/WAVE stream from the front until it meets the sound data, filling a
 * WavInfo from the format chunk and the size of the data. ReadWavFile finds the file's size and
 * opens it, then hands both to ReadWavHeader, which does the parsing. The offset kept there has to
 * advance in step with the stream, because the bounds checks use the one and the reads use the
 * other.
 */
#include "platform/audio/wav_header.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace bb {
namespace {

// Puts the bytes together lowest first, as RIFF stores them, so the result does not depend on the
// machine's byte order: 10 00 00 00 in hex gives 16. Each byte is widened before its shift so that
// a high top byte cannot land in a sign bit.
uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Files in the wild carry LIST, fact, cue and other chunks before the sound; a handful is
// normal, thousands mean a broken file.
constexpr int kMaxChunks = 256;

}  // namespace

bool ReadWavHeader(std::istream& in, uint64_t size, WavInfo& out, std::string& why) {
    out = WavInfo{};
    unsigned char head[12];
    if (size < 12 || !in.read(reinterpret_cast<char*>(head), 12)) {
        why = "too short for a WAVE file";
        return false;
    }
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        why = "not a RIFF/WAVE file";
        return false;
    }
    uint64_t at = 12;
    bool haveFormat = false;
    for (int n = 0; n < kMaxChunks; ++n) {
        unsigned char chunk[8];
        // Getting past this check means at + 8 is within size, so size - at in the data branch
        // cannot wrap below zero. A file that simply runs out of chunks also ends here.
        if (at + 8 > size || !in.read(reinterpret_cast<char*>(chunk), 8)) {
            why = haveFormat ? "no sound data (data chunk) in the file"
                             : "no format (fmt chunk) in the file";
            return false;
        }
        at += 8;
        const uint32_t length = U32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (length < 16 || at + 16 > size || !in.read(reinterpret_cast<char*>(fmt), 16)) {
                why = "the format chunk is cut short";
                return false;
            }
            out.format = U16(fmt);
            out.channels = U16(fmt + 2);
            out.sampleRate = static_cast<int>(U32(fmt + 4));
            out.byteRate = U32(fmt + 8);
            out.bitsPerSample = U16(fmt + 14);
            if (out.channels == 0 || out.sampleRate == 0 || out.byteRate == 0) {
                why = "the format chunk gives no channels, rate or byte rate";
                return false;
            }
            haveFormat = true;
            // Chunks are padded to an even length and the padding is not counted in length. With
            // length 17, 16 bytes are already read, so 17 - 16 + 1 = 2 are skipped and the offset
            // moves by 18.
            in.seekg(static_cast<std::streamoff>(length - 16 + (length & 1)), std::ios::cur);
            at += static_cast<uint64_t>(length) + (length & 1);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                why = "the sound data comes before its format";
                return false;
            }
            // Writers that stream give 0xFFFFFFFF; truncated files hold less than they say.
            out.dataBytes = std::min<uint64_t>(length, size - at);
            // With 1000 bytes left and a stated length of 0xFFFFFFFF, dataBytes is 1000, and a
            // byteRate of 500 gives 2 seconds. The divisor is not zero, since haveFormat is set
            // only after that was checked.
            out.length = static_cast<double>(out.dataBytes) / out.byteRate;
            return true;
        } else {
            const uint64_t skip = static_cast<uint64_t>(length) + (length & 1);
            if (at + skip > size) {
                why = "a chunk runs past the end of the file";
                return false;
            }
            in.seekg(static_cast<std::streamoff>(skip), std::ios::cur);
            at += skip;
        }
        if (!in) {
            why = "cannot read the file";
            return false;
        }
    }
    why = "too many chunks before the sound data";
    return false;
}

bool ReadWavFile(const std::string& file, WavInfo& out, std::string& why) {
    std::error_code ec;
    // The error_code overload reports a missing or unreadable file through ec instead of throwing.
    const uint64_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        why = "cannot read the file (" + ec.message() + ")";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot open the file";
        return false;
    }
    return ReadWavHeader(in, size, out, why);
}

}  // namespace bb
