#pragma once
// A sound file, as fields hold it: { "asset": "sounds/click.wav" }. Its length is read from the
// file's header when the scene loads, so a source knows when a sound has finished without
// playing it. A file that cannot be read loads as a clip of length 0 (with one developer
// line), which plays as a sound that ends at once.
#include <string>

#include "platform/core/assets.h"

namespace bb {

struct AudioClip {
    Asset asset;        // the path under the assets folder, as the file names it
    std::string file;   // where it is on disk, for the mixer
    double length = 0;  // seconds
    int frequency = 0;
    int channels = 0;

    explicit operator bool() const { return static_cast<bool>(asset); }
    // The file name without folder and extension, as clips are named in the editor.
    std::string name() const;
    friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.asset == b.asset; }

    // A clip for code and tests: what Read does with an asset path, without a scene file.
    static AudioClip FromFile(const std::string& assetPath, const std::string& file);
    // Forgets the lengths read so far, so changed files are read again.
    static void ForgetLoaded();
};

template <>
struct Codec<AudioClip> {
    static std::string Name() { return "audio clip"; }
    static void Read(AudioClip& out, const Json& v, LoadContext& ctx, const std::string& path);
    static void Write(const AudioClip& c, DumpContext& ctx, Json& out) {
        Codec<Asset>::Write(c.asset, ctx, out);
    }
    static void Visit(AudioClip&, const RefVisitor&, const std::string&) {}
};

}  // namespace bb
