// Sources, clips and the silent mixer, over real headless frames; no sound device is ever opened.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;

// Sets no file, so the samples are computed from the fields, with waveform and frequencies left at
// the clip's defaults.
std::unique_ptr<AudioClip> Tone(const char* name, float seconds, float volume = 0.5f) {
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(name);
    clip->duration = seconds;
    clip->volume = volume;
    return clip;
}

// A PCM WAV file of 16-bit samples, written byte by byte so that the test needs no sound file.
void WriteWav(const std::string& path, int rate, int channels, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes;
    // Appends the lowest byte first, as WAV needs on any machine: 22050 is 0x5622 and becomes 22
    // 56 00 00 in four bytes.
    auto word = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    };
    auto tag = [&](const char* text) {
        bytes.insert(bytes.end(), text, text + 4);
    };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The size of what follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's header make 36, plus the samples.
    word(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    word(16, 4);
    // Format 1 is uncompressed PCM. The fields after it must agree with one another: mono at 22050
    // Hz gives 44100 bytes per second and 2 bytes per frame.
    word(1, 2);
    word(static_cast<uint32_t>(channels), 2);
    word(static_cast<uint32_t>(rate), 4);
    word(static_cast<uint32_t>(rate * channels * 2), 4);
    word(static_cast<uint32_t>(channels * 2), 2);
    word(16, 2);
    tag("data");
    word(dataBytes, 4);
    for (int16_t sample : samples) {
        // Going through the unsigned type keeps the bits of negative samples: -16384 becomes
        // 0xC000, written as 00 C0.
        word(static_cast<uint16_t>(sample), 2);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // The assertion returns from this helper when it fails, which is why the helper returns
    // nothing. The caller itself carries on.
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        system.SetRecording(true);
    }
    AudioSource& Source(const char* name) { return runtime.CreateObject(name).AddComponent<AudioSource>(); }

    engine::Runtime runtime;
    // A reference into the runtime, so the runtime has to be declared, and so built, before it.
    AudioSystem& system = runtime.GetSystem<AudioSystem>();
    std::unique_ptr<AudioClip> fireball = Tone("Fireball", 0.5f);
};

TEST_F(AudioTest, OneShotsOverlapWithoutLimitAndAreRecorded) {
    ASSERT_FALSE(system.HasDevice()) << "headless runs are silent";
    AudioSource& service = Source("AudioManager");
    service.PlayOneShot(fireball.get());
    service.PlayOneShot(fireball.get(), 0.5f);
    // With the two before it, this makes 32 voices at once, none cut off to make room for another.
    for (int i = 0; i < 30; ++i) {
        service.PlayOneShot(fireball.get());
    }
    EXPECT_EQ(system.VoiceCount(), 32u);
    ASSERT_EQ(system.Plays().size(), 32u);
    const engine::AudioPlay& second = system.Plays()[1];
    EXPECT_EQ(second.clip, "Fireball");
    EXPECT_EQ(second.source, "AudioManager");
    EXPECT_FLOAT_EQ(second.volumeScale, 0.5f);
    EXPECT_TRUE(second.oneShot);
    EXPECT_FALSE(service.IsPlaying()) << "one-shots are not the source's own clip";

    // Two one-shots sum sample by sample.
    AudioSystem fresh(runtime);
    AudioSource& pair = Source("Pair");
    // Mix counts frames, not floats: 32 frames of two channels fill 64 values.
    std::vector<float> one(64), two(64);
    fresh.Start(pair, *fireball, 1.0f, false);
    fresh.Mix(one.data(), 32);
    fresh.Start(pair, *fireball, 1.0f, false);
    fresh.Mix(two.data(), 32); // the first voice is 32 frames further on
    std::vector<float> reference(64);
    AudioSystem alone(runtime);
    alone.Start(pair, *fireball, 1.0f, false);
    alone.Mix(reference.data(), 32);
    for (size_t i = 0; i < 64; ++i) {
        EXPECT_FLOAT_EQ(one[i], reference[i]);
    }
    std::vector<float> later(64);
    alone.Mix(later.data(), 32);
    for (size_t i = 0; i < 64; ++i) {
        // The second buffer holds the first voice's frames 32 to 63 plus the new voice's frames 0
        // to 31. The lone voice gave these as "later" and "reference".
        EXPECT_FLOAT_EQ(two[i], later[i] + reference[i]);
    }
}

TEST_F(AudioTest, PlayRestartsTheOwnClipAndItEndsOnTime) {
    AudioSource& monster = Source("Monster");
    monster.clip = fireball.get();
    monster.Play();
    // Without the restart, the 0.5 s clip would end 0.2 s from here. Still playing 0.4 s later is
    // therefore proof that it began again, and 0.55 s after the restart it is over.
    runtime.StepSeconds(0.3);
    monster.Play();
    EXPECT_EQ(system.VoiceCount(), 1u) << "restarted, not doubled";
    EXPECT_EQ(system.Plays().size(), 2u);
    runtime.StepSeconds(0.4);
    EXPECT_TRUE(monster.IsPlaying()) << "0.4 s into a 0.5 s clip that was restarted";
    runtime.StepSeconds(0.15);
    EXPECT_FALSE(monster.IsPlaying());
    EXPECT_EQ(system.VoiceCount(), 0u);

    monster.loop = true;
    monster.Play();
    runtime.StepSeconds(2.0);
    EXPECT_TRUE(monster.IsPlaying()) << "a looping clip plays on";
    monster.GetObject().SetActive(false);
    EXPECT_EQ(system.VoiceCount(), 0u) << "switching the source off stops it";
}

TEST_F(AudioTest, NoClipPlaysNothing) {
    AudioSource& empty = Source("Silent");
    empty.Play();
    empty.PlayOneShot(nullptr);
    AudioSource& off = Source("Off");
    off.clip = fireball.get();
    // The source has a clip, so being disabled is the one thing that can keep this Play silent and
    // unrecorded.
    off.SetEnabled(false);
    off.Play();
    EXPECT_EQ(system.VoiceCount(), 0u);
    EXPECT_TRUE(system.Plays().empty());
    EXPECT_FALSE(empty.IsPlaying());
}

TEST_F(AudioTest, TonesAreMadeFromTheirFieldsAndBadFieldsAreNamed) {
    EXPECT_FLOAT_EQ(fireball->Length(), 0.5f);
    const auto first = fireball->Samples();
    // Drops the made samples so that the next request computes them again. The earlier ones stay
    // readable through "first" for the comparison.
    fireball->Reload();
    EXPECT_EQ(first->data, fireball->Samples()->data) << "the same tone every time";
    float peak = 0.0f;
    for (float sample : first->data) {
        peak = std::max(peak, std::abs(sample));
    }
    // The loudest sample matches the clip's volume of 0.5, so the volume is already part of the
    // samples.
    EXPECT_NEAR(peak, 0.5f, 0.01f);

    struct Case {
        const char* field;
        void (*spoil)(AudioClip&);
    };
    const Case cases[] = {
        {"duration",
         [](AudioClip& c) {
             c.duration = 0.0f;
         }},
        {"duration",
         [](AudioClip& c) {
             c.duration = std::numeric_limits<float>::infinity();
         }},
        {"frequency",
         [](AudioClip& c) {
             c.frequency = std::numeric_limits<float>::quiet_NaN();
         }},
        {"endFrequency",
         [](AudioClip& c) {
             c.endFrequency = 30000.0f;
         }},
        {"volume",
         [](AudioClip& c) {
             c.volume = 1.5f;
         }},
        {"waveform",
         [](AudioClip& c) {
             c.waveform = static_cast<engine::Waveform>(7);
         }},
    };
    for (const Case& row : cases) {
        auto clip = Tone("Broken", 0.1f);
        row.spoil(*clip);
        try {
            // Bad fields are reported when the samples are first needed, not when they are set.
            clip->Samples();
            ADD_FAILURE() << row.field;
        } catch (const engine::ArgumentError& error) {
            // The clip's name before the field and the colon after it pin the match down, so an
            // error about "endFrequency" cannot pass for one about "frequency".
            EXPECT_NE(std::string(error.what()).find(std::string("AudioClip 'Broken': ") + row.field + ":"),
                      std::string::npos)
                << error.what();
        }
    }
}

TEST_F(AudioTest, WavFilesAreReadAtTheMixersRate) {
    // The process number keeps test runs going on at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("runewake-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::vector<int16_t> samples(22050);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Half of full scale, as 16384 / 32768 = 0.5, which is the value expected of the first
        // sample. One second of samples at the file's rate must still last one second at the
        // mixer's.
        samples[i] = static_cast<int16_t>(i % 2 == 0 ? 16384 : -16384);
    }
    const std::string path = (folder / "hit.wav").string();
    WriteWav(path, 22050, 1, samples);
    AudioClip clip;
    clip.SetName("Hit");
    clip.file = path;
    EXPECT_NEAR(clip.Length(), 1.0f, 0.001f);
    EXPECT_EQ(clip.Samples()->channels, 1);
    EXPECT_NEAR(clip.Samples()->data[0], 0.5f, 0.001f);

    std::FILE* junk = std::fopen((folder / "junk.wav").string().c_str(), "wb");
    // Begins with the right tag but has no "WAVE" after it, so looking at the first four bytes
    // alone would not be enough to reject it.
    std::fputs("RIFF this is not a wave", junk);
    std::fclose(junk);
    clip.file = (folder / "junk.wav").string();
    // The samples of the first file are still held, and without this the new path would not be
    // looked at. No reload is needed for the missing file below, since the failed load left
    // nothing to reuse.
    clip.Reload();
    EXPECT_THROW(clip.Samples(), engine::ArgumentError);
    clip.file = (folder / "missing.wav").string();
    try {
        clip.Samples();
        ADD_FAILURE() << "a missing file loaded";
    } catch (const engine::IoError& error) {
        EXPECT_NE(std::string(error.what()).find("missing.wav"), std::string::npos);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
