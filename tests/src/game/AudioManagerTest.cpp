// The sound-effect service over the silent mixer's record of every sound started.
#include "src/game/AudioManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/src/core/SerializedFields.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioSource;

// Puts a source and the service on one object, and gives the service a distinct clip for each of
// its nine clip settings. Tests request sounds and compare what TakePlays reads back from the
// mixer. Members are initialised in declaration order, so runtime must stay ahead of those drawn
// from it.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The log capture is shared by the program, so leftovers from earlier tests would spoil
        // the count of reported errors.
        engine::Log::ClearCapture();
        mixer.SetRecording(true);
        for (const char* field : kClipFields) {
            auto clip = std::make_unique<AudioClip>();
            // Naming a clip after its field lets the record show which setting a key used:
            // "meteor" becomes "meteorClip".
            clip->SetName(std::string(field) + "Clip");
            testing_support::SetReference(service, field, clip.get());
            // The service holds only the raw pointer, and clips owns the object. Moving the
            // unique_ptr leaves the clip at the same address, so the reference set above stays
            // valid.
            clips.push_back(std::move(clip));
        }
    }
    // The sounds started since the last call: "clip@source", then "once x<scale>" for a one-shot or
    // "own" for a source's own clip.
    std::vector<std::string> TakePlays() {
        // A one-shot reads like "fireballClip@AudioManager once x1.000000", with the six decimals
        // that std::to_string writes.
        std::vector<std::string> plays;
        for (const engine::AudioPlay& play : mixer.Plays()) {
            plays.push_back(play.clip + "@" + play.source +
                            (play.oneShot ? " once x" + std::to_string(play.volumeScale) : " own"));
        }
        // Emptying the record keeps one check's sounds out of the next.
        mixer.ClearPlays();
        return plays;
    }

    // These must match the service's registered field names, or SerializedField throws during
    // set-up. The order counts as well, because clips[0] is used below as the fireball clip.
    static constexpr const char* kClipFields[] = {"fireball",     "meteor",    "hopestrike",
                                                  "descentTears", "basicShot", "levelUp",
                                                  "death",        "review",    "sword"};
    engine::Runtime runtime;
    engine::AudioSystem& mixer = runtime.GetSystem<engine::AudioSystem>();
    engine::SceneObject& object = runtime.CreateObject("AudioManager");
    AudioSource& own = object.AddComponent<AudioSource>();
    AudioManager& service = object.AddComponent<AudioManager>();
    std::vector<std::unique_ptr<AudioClip>> clips;
};

TEST_F(AudioManagerTest, EveryKeyPlaysItsClipOnceOnTheServiceSource) {
    const struct {
        AudioType key;
        std::optional<std::string> clip; // none: the key has no entry
    } table[] = {
        {AudioType::Fireball, "fireballClip"},
        {AudioType::Meteor, "meteorClip"},
        {AudioType::Sword, "swordClip"},
        {AudioType::HopeStrikeCast, "hopestrikeClip"},
        {AudioType::DescentTearsCast, "descentTearsClip"},
        {AudioType::BasicShot, "basicShotClip"},
        {AudioType::LevelUp, "levelUpClip"},
        {AudioType::Death, "deathClip"},
        {AudioType::Review, "reviewClip"},
        {AudioType::Explosion, std::nullopt},
        {AudioType::Jump, std::nullopt},
    };
    // The service is ready for keys only after its first frame; a request before that throws, as a
    // later test shows.
    runtime.StepFrame();
    for (const auto& row : table) {
        SCOPED_TRACE(static_cast<int>(row.key));
        service.PlaySfx(row.key);
        // A key without an entry expects an empty list, so it must start no sound and must not
        // throw.
        const std::vector<std::string> expected =
            row.clip ? std::vector<std::string>{*row.clip + "@AudioManager once x1.000000"}
                     : std::vector<std::string>{};
        EXPECT_EQ(TakePlays(), expected);
    }
    EXPECT_FALSE(own.IsPlaying()) << "one-shots leave the source's own clip alone";
}

TEST_F(AudioManagerTest, AKeyWhoseClipIsUnsetPlaysNothingAndTheServiceGoesOn) {
    // Cleared before the first frame, so the service starts up with this setting already empty.
    testing_support::SetReference(service, "sword", nullptr);
    runtime.StepFrame();
    service.PlaySfx(AudioType::Sword);
    // Sword has an entry with no clip and Jump has no entry at all; both stay silent, and the
    // level-up sound below shows the service still works.
    service.PlaySfx(AudioType::Jump);
    EXPECT_TRUE(TakePlays().empty());
    service.PlaySfx(AudioType::LevelUp);
    EXPECT_EQ(TakePlays(), std::vector<std::string>{"levelUpClip@AudioManager once x1.000000"});
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, "", false), 0) << "nothing is reported";
}

TEST_F(AudioManagerTest, RequestsInOneFrameOverlap) {
    runtime.StepFrame();
    service.PlaySfx(AudioType::Fireball); // both hands' release points in the same frame
    service.PlaySfx(AudioType::Fireball);
    service.PlaySfx(AudioType::BasicShot);
    // Three voices mean that a repeated key neither replaces nor merges with the one already
    // sounding.
    EXPECT_EQ(mixer.VoiceCount(), 3u);
    const std::string once = "@AudioManager once x1.000000";
    EXPECT_EQ(TakePlays(), (std::vector<std::string>{"fireballClip" + once, "fireballClip" + once,
                                                     "basicShotClip" + once}));
}

TEST_F(AudioManagerTest, AKeyBeforeTheFirstFrameOrWithoutASourceIsAnError) {
    EXPECT_THROW(service.PlaySfx(AudioType::Fireball), engine::MissingReferenceError);
    runtime.Destroy(own);
    // This is the first frame the service sees, and its source is already destroyed, so the key
    // throws for want of a source and no longer for being early.
    runtime.StepFrame();
    EXPECT_THROW(service.PlaySfx(AudioType::Fireball), engine::MissingReferenceError);
    EXPECT_TRUE(TakePlays().empty());
}

TEST_F(AudioManagerTest, ACallersSourceRestartsItsOwnClipOnly) {
    runtime.StepFrame();
    AudioSource& monster = runtime.CreateObject("Monster").AddComponent<AudioSource>();
    monster.clip = clips[0].get();
    // This overload plays the clip assigned to the given source, so no key is involved and the
    // service's own source stays idle.
    service.PlaySfx(&monster);
    runtime.StepFrame();
    service.PlaySfx(&monster);
    EXPECT_TRUE(monster.IsPlaying());
    EXPECT_EQ(mixer.VoiceCount(), 1u) << "the second play restarts the first";
    // The record counts starts and not sounding voices, hence two entries beside a single voice.
    EXPECT_EQ(TakePlays(),
              (std::vector<std::string>{"fireballClip@Monster own", "fireballClip@Monster own"}));
    EXPECT_FALSE(own.IsPlaying());
    // An empty handle is an error here, unlike a key without a clip, which is passed over in
    // silence.
    EXPECT_THROW(service.PlaySfx(engine::Handle<AudioSource>()), engine::MissingReferenceError);
}

} // namespace
