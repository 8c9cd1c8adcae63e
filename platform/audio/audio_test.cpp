// Sound as the game uses it: interface clicks played once each and overlapping, music that
// loops, and clips whose length decides when a sound is over.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "platform/audio/audio_source.h"
#include "platform/audio/wav_header.h"
#include "platform/core/event_log.h"
#include "platform/core/time.h"
#include "platform/scene/instantiate.h"
#include "tests/testkit.h"

namespace bb {
namespace {

using ::testing::ElementsAre;

// --- the WAVE header ------------------------------------------------------------------------

std::string U32(uint32_t v) {
    // WAVE numbers are little-endian. Shifting gives the same bytes on any host: 8000 is 0x1F40
    // and comes out as 40 1F 00 00.
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
std::string U16(uint16_t v) {
    return std::string{char(v), char(v >> 8)};
}
// RIFF pads odd-sized chunks to an even length without counting the pad in the size. "INFOabc" is
// written with size 7 and takes 8 bytes, so a reader that trusts the size alone lands one byte
// short of the next chunk.
std::string Chunk(const std::string& id, const std::string& body) {
    return id + U32(static_cast<uint32_t>(body.size())) + body +
           (body.size() % 2 ? std::string(1, '\0') : "");
}
// Block is the bytes of one sample across all channels: 2 channels of 16 bits make 4, and at 44100
// Hz the byte rate is 176400. That rate is what turns a data size into seconds.
std::string Fmt(int channels, int rate, int bits, int format = 1) {
    const int block = channels * bits / 8;
    return Chunk("fmt ", U16(static_cast<uint16_t>(format)) + U16(static_cast<uint16_t>(channels)) +
                             U32(rate) + U32(rate * block) + U16(static_cast<uint16_t>(block)) +
                             U16(static_cast<uint16_t>(bits)));
}
// The RIFF size covers everything after itself, so the 4 bytes of "WAVE" are added to the chunks.
std::string Riff(const std::string& chunks) {
    return "RIFF" + U32(static_cast<uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

// Length is the bytes of sound divided by the byte rate: 4000 / 8000 gives 0.5 s. The row whose
// data chunk claims 8000 bytes but holds 2000 must count only what is there, 0.25 s. Rows with a
// negative length must fail with exactly the reason given.
TEST(WavHeaderTest, LengthComesFromTheFormatAndTheSoundData) {
    struct Case {
        const char* what;
        std::string bytes;
        double length;  // negative: unreadable
        std::string why;
    };
    // 0x80 is the middle of unsigned 8-bit sound, so this is silence: half a second at 8000 bytes
    // a second.
    const std::string half8k(4000, '\x80');
    const Case cases[] = {
        {"mono 8-bit", Riff(Fmt(1, 8000, 8) + Chunk("data", half8k)), 0.5, ""},
        {"stereo 16-bit after an odd-sized LIST chunk",
         Riff(Fmt(2, 44100, 16) + Chunk("LIST", "INFOabc") +
              Chunk("data", std::string(44100 * 4, '\0'))),
         1.0, ""},
        {"a data chunk that says more than the file holds",
         Riff(Fmt(1, 8000, 8)) + "data" + U32(8000) + std::string(2000, '\0'), 0.25, ""},
        {"not RIFF", "RIFX" + U32(4) + "WAVE", -1, "not a RIFF/WAVE file"},
        {"too short", "RIFF", -1, "too short for a WAVE file"},
        {"no format", Riff(Chunk("data", half8k)), -1, "the sound data comes before its format"},
        {"no data", Riff(Fmt(1, 8000, 8)), -1, "no sound data (data chunk) in the file"},
        {"no byte rate", Riff(Chunk("fmt ", std::string(16, '\0')) + Chunk("data", half8k)), -1,
         "the format chunk gives no channels, rate or byte rate"},
        {"a chunk past the end", Riff(Fmt(1, 8000, 8)) + "LIST" + U32(1000) + "ab", -1,
         "a chunk runs past the end of the file"},
    };
    for (auto& c : cases) {
        std::istringstream in(c.bytes);
        WavInfo info;
        std::string why;
        // The true size is passed beside the stream, so a chunk's claimed size can be checked
        // against it.
        const bool ok = ReadWavHeader(in, c.bytes.size(), info, why);
        EXPECT_EQ(ok, c.length >= 0) << c.what << ": " << why;
        if (ok)
            EXPECT_DOUBLE_EQ(info.length, c.length) << c.what;
        else
            EXPECT_EQ(why, c.why) << c.what;
    }
}

// --- sources --------------------------------------------------------------------------------

// What a mixer would have been told, voice by voice.
struct RecordingBackend : AudioBackend {
    std::vector<std::string> calls;
    void Play(Voice v, const AudioClip& c, float volume, bool loop, double) override {
        // to_string writes 0.5 as "0.500000"; the first four characters leave "0.50". The name
        // stands without folder or extension, so a looping clip reads like "play 1 win 0.50 loop".
        calls.push_back("play " + std::to_string(v) + " " + c.name() + " " +
                        std::to_string(volume).substr(0, 4) + (loop ? " loop" : ""));
    }
    void Stop(Voice v) override { calls.push_back("stop " + std::to_string(v)); }
    void Pause(Voice v) override { calls.push_back("pause " + std::to_string(v)); }
    void Resume(Voice v) override { calls.push_back("resume " + std::to_string(v)); }
};

// Asset paths are read from the media fixtures, as a game's are from its assets folder.
class AudioSourceTest : public test::EngineTest {
  protected:
    AudioSourceTest() {
        // The old manager is destroyed first. Assigning alone would build the new one on the same
        // engine while the old one still lived.
        scenes.reset();
        scenes = std::make_unique<SceneManager>(*engine, test::FixtureDir() + "/media", true);
    }
    // A test's own backend is gone by now, before the engine stops the sources playing on it.
    ~AudioSourceTest() override { Audio::SetBackend(nullptr); }

    // `fields` is the text of a JSON object, pasted into a scene with a single object named Sound.
    // Fields left out keep the component's defaults, among them playOnAwake, which is on.
    AudioSource& Source(const std::string& fields) {
        Load(R"({ "scene": "T", "objects": [ { "name": "Sound", "components": [
            { "type": "AudioSource", "fields": )" +
             fields + " } ] } ] }");
        return Get<AudioSource>("Sound");
    }
    // Goes through the same header reading as a clip in a scene, so its length is the fixture
    // file's real one.
    static AudioClip Clip(const std::string& name) {
        return AudioClip::FromFile("sounds/" + name, test::FixtureDir() + "/media/sounds/" + name);
    }
    // One line per request, such as "0.10 Sound Play sounds/win.wav". Two decimals hide the
    // rounding of summed frame times.
    static std::vector<std::string> Requests() {
        std::vector<std::string> out;
        for (auto& r : Audio::requests()) {
            char t[16];
            std::snprintf(t, sizeof t, "%.2f", r.time);
            out.push_back(std::string(t) + " " + r.source + " " + r.request + " " + r.clip +
                          (r.played ? "" : " (refused)"));
        }
        return out;
    }
};

// B and C name the same broken file. Its header is kept after the first read, so the second field
// finds it there and logs nothing; that is why two lines are expected for three bad clips.
TEST_F(AudioSourceTest, ClipsKnowTheirLengthAndUnreadableOnesAreSaidOnce) {
    Load(R"({ "scene": "T", "objects": [
        { "name": "A", "components": [ { "type": "AudioSource", "fields": { "clip": { "asset": "sounds/win.wav" } } } ] },
        { "name": "B", "components": [ { "type": "AudioSource", "fields": { "clip": { "asset": "sounds/broken.wav" } } } ] },
        { "name": "C", "components": [ { "type": "AudioSource", "fields": { "clip": { "asset": "sounds/broken.wav" } } } ] },
        { "name": "D", "components": [ { "type": "AudioSource", "fields": { "clip": { "asset": "sounds/gone.wav" } } } ] } ] })");
    EXPECT_DOUBLE_EQ(Get<AudioSource>("A").clip.length, 1.5);
    EXPECT_EQ(Get<AudioSource>("A").clip.frequency, 8000);
    EXPECT_EQ(Get<AudioSource>("A").clip.name(), "win");
    EXPECT_EQ(Get<AudioSource>("B").clip.length, 0);
    EXPECT_EQ(Get<AudioSource>("D").clip.length, 0);
    EXPECT_THAT(
        Debug::Texts(),
        ElementsAre(
            "AudioClip 'sounds/broken.wav': cannot read its length (no format (fmt chunk) in "
            "the file); it plays as a clip of length 0",
            "AudioClip 'sounds/gone.wav': the file is missing; it plays as a clip of length 0"));
    // The validator hears of it too.
    EXPECT_THAT(
        LoadErrors(R"({ "scene": "T", "objects": [ { "components": [ { "type": "AudioSource",
        "fields": { "clip": { "asset": "sounds/broken.wav" } } } ] } ] })"),
        ::testing::HasSubstr(
            "fields.clip: warning: cannot read the length of \"sounds/broken.wav\""));
}

// A frame is 1/60 s. The clicks start at 0.00 and 0.10 and last 0.25 s, so they end at 0.25 and
// 0.35. The clip starts at 0.10 and would run to 1.60, so at 0.60 it alone is left to stop.
TEST_F(AudioSourceTest, OneShotsOverlapAndEveryRequestIsRecorded) {
    AudioSource& s =
        Source(R"({ "clip": { "asset": "sounds/win.wav" }, "playOnAwake": false, "volume": 0.5 })");
    RecordingBackend mixer;
    Audio::SetBackend(&mixer);
    const AudioClip click = Clip("click.wav");  // 0.25 s
    s.PlayOneShot(click);
    Frames(6);
    s.PlayOneShot(click, 0.5f);  // the first is still playing: both sound at once
    EXPECT_EQ(s.oneShotsPlaying(), 2);
    EXPECT_TRUE(s.isPlaying);
    s.Play();
    Frames(30);  // both clicks are over, the clip plays on
    EXPECT_EQ(s.oneShotsPlaying(), 0);
    EXPECT_TRUE(s.isPlaying);
    s.Stop();
    EXPECT_FALSE(s.isPlaying);
    EXPECT_THAT(Requests(),
                ElementsAre("0.00 Sound PlayOneShot sounds/click.wav",
                            "0.10 Sound PlayOneShot sounds/click.wav",
                            "0.10 Sound Play sounds/win.wav", "0.60 Sound Stop sounds/win.wav"));
    // The source's 0.5 times the one-shot's scale of 0.5.
    EXPECT_FLOAT_EQ(Audio::requests()[1].volume, 0.25f);
    // Each one-shot is a voice of its own; the clip's voice is the one stopped.
    ASSERT_EQ(mixer.calls.size(), 4u);
    EXPECT_THAT(mixer.calls[0], ::testing::StartsWith("play "));
    EXPECT_THAT(mixer.calls[0], ::testing::EndsWith(" click 0.50"));
    EXPECT_THAT(mixer.calls[1], ::testing::EndsWith(" click 0.25"));
    EXPECT_THAT(mixer.calls[2], ::testing::EndsWith(" win 0.50"));
    // Cuts the voice number out of the play call: from index 5, just after "play ", up to the next
    // space. The four calls in all also show that the finished clicks sent no stop; the source
    // only forgot them.
    EXPECT_EQ(mixer.calls[3], "stop " + mixer.calls[2].substr(5, mixer.calls[2].find(' ', 5) - 5));
    EXPECT_EQ(Audio::Count("PlayOneShot", "sounds/click.wav"), 2u);
    // The run's event list has the sounds that played, with when they did, and nothing else.
    std::vector<std::string> events;
    for (const EventRecord& e : EventLog::All())
        events.push_back(std::to_string(e.frame) + " " + e.kind + " " + e.details);
    EXPECT_THAT(events, ElementsAre("0 sound PlayOneShot sounds/click.wav on Sound at volume 0.5",
                                    "6 sound PlayOneShot sounds/click.wav on Sound at volume 0.25",
                                    "6 sound Play sounds/win.wav on Sound at volume 0.5"));
}

// The clip lasts 1.5 s, which is 90 frames of running game time: 60 before the pause, then 29 and
// 1 after it.
TEST_F(AudioSourceTest, AClipPlaysForItsLengthInGameTime) {
    AudioSource& s = Source(R"({ "clip": { "asset": "sounds/win.wav" }, "playOnAwake": true })");
    EXPECT_TRUE(s.isPlaying);  // played as the scene woke
    Frames(60);
    EXPECT_NEAR(s.time, 1.0, 1e-9);
    Time::timeScale = 0;  // a paused game holds its sounds
    // Game time stands still at scale 0, so a full second of frames adds nothing to the elapsed
    // time.
    Frames(60);
    EXPECT_TRUE(s.isPlaying);
    Time::timeScale = 1;
    // 89 frames make about 1.483 s, just short of the end; the next frame reaches 1.5.
    Frames(29);
    EXPECT_TRUE(s.isPlaying);
    Frames(1);
    EXPECT_FALSE(s.isPlaying);
    EXPECT_EQ(s.time, 0);

    AudioSource& music = Source(R"({ "clip": { "asset": "sounds/win.wav" }, "loop": true })");
    // 120 frames are 2.0 s, one whole turn of the 1.5 s clip and 0.5 s of the next.
    Frames(120);
    EXPECT_TRUE(music.isPlaying);
    EXPECT_NEAR(music.time, 0.5, 1e-9);
    // A copy of a playing source that does not play on its own is silent.
    music.playOnAwake = false;
    // With playOnAwake off, enabling the copy starts nothing. The isPlaying it took from its
    // original is cleared by the Refresh in Awake, as the copy has no voice.
    auto copy = Instantiate(Obj("Sound"));
    EXPECT_FALSE(copy->GetComponent<AudioSource>()->isPlaying);
}

// Paused at 0.5 s and resumed 60 frames later, the clip has 1.0 s left. It must still play 59
// frames after that and be over at the 60th.
TEST_F(AudioSourceTest, PauseKeepsThePlaceAndSwitchingOffSilences) {
    AudioSource& s = Source(R"({ "clip": { "asset": "sounds/win.wav" } })");
    Frames(30);
    s.Pause();
    // The voice is kept while paused, so isPlaying is false although the clip has not ended.
    EXPECT_FALSE(s.isPlaying);
    EXPECT_TRUE(s.isPaused());
    Frames(60);
    s.Play();  // resumes where it was
    EXPECT_TRUE(s.isPlaying);
    EXPECT_NEAR(s.time, 0.5, 1e-9);
    Frames(59);
    EXPECT_TRUE(s.isPlaying);
    Frames(1);
    EXPECT_FALSE(s.isPlaying);

    s.Play();
    s.SetEnabled(false);  // how a level stops a sound it no longer wants
    EXPECT_FALSE(s.isPlaying);
    // Clears what came before, so the checks below see only the two refused plays.
    Debug::Clear();
    Audio::ClearRequests();
    s.Play();
    s.Play();
    EXPECT_FALSE(s.isPlaying);
    EXPECT_THAT(Debug::Texts(),
                ElementsAre("AudioSource on 'Sound': cannot play while it is switched off"));
    // 30 + 60 + 60 frames put the clock at 2.50. Both refusals are recorded, though the message is
    // logged once.
    EXPECT_THAT(Requests(), ElementsAre("2.50 Sound Play sounds/win.wav (refused)",
                                        "2.50 Sound Play sounds/win.wav (refused)"));
}

// The scene's 1.5 passes through SetVolume, since volume is registered as a property, and is
// clamped to 1. With no clip, playOnAwake asks for nothing, so loading causes no refusal.
TEST_F(AudioSourceTest, NoClipIsSaidOnceAndVolumeStaysWithinRange) {
    AudioSource& s = Source(R"({ "volume": 1.5 })");
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
    s.SetVolume(-2);
    EXPECT_FLOAT_EQ(s.volume(), 0.0f);
    Debug::Clear();
    s.PlayOneShot(AudioClip{});
    s.PlayOneShot(AudioClip{});
    s.Play();
    EXPECT_FALSE(s.isPlaying);
    // Three calls give two lines: warnings are told apart by their full text, which names the
    // request, so Play's is new and the second PlayOneShot's is not.
    EXPECT_THAT(Debug::Texts(),
                ElementsAre("AudioSource on 'Sound': PlayOneShot was called with no clip",
                            "AudioSource on 'Sound': Play was called with no clip"));
    // Without a clip name every PlayOneShot counts, including the refused ones.
    EXPECT_EQ(Audio::Count("PlayOneShot"), 2u);
}

}  // namespace
}  // namespace bb
