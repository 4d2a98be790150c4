/*
 * Plays in-memory streams through MusicPlayer and checks which of them sound, how loud, and what
 * status each track reports. A new track starts beside the fade of the old one unless two fades
 * are running already, and the application's state decides whether a track may start at all.
 * Reports arrive in an update after the call that caused them, so the tests run host.tick(0),
 * which moves no time, before they read them.
 */
#include "audio/MusicPlayer.h"

#include <gtest/gtest.h>

#include "audio/support/AudioTestRig.h"

namespace kestrel {
namespace {

using audio_testing::AudioRig;

class MusicPlayerTest : public AudioRig {
protected:
    void SetUp() override {
        // The base class resets the player and installs the output, so it has to run before
        // streams are added and the instance is taken.
        AudioRig::SetUp();
        for (const char* name : {"a", "b", "c"})
            output.addStream(uri(name), 10000);
        output.addStream(uri("short"), 300);
        player = &MusicPlayer::Instance();
    }
    static std::string uri(const std::string& name) { return "mem:/music/" + name + ".mp3"; }
    // Requests the track; its status is appended to `reports` as "name:status".
    void play(const std::string& name) {
        player->play_track(uri(name), [this, name](const std::string& status) {
            reports.push_back(name + ":" + status);
        });
    }
    // Runs updates of 20 ms for the milliseconds given.
    void run(int64_t ms) {
        // The time is rounded up to whole updates: run(50) makes three of them, 60 ms in all.
        for (int64_t t = 0; t < ms; t += 20)
            host.tick(20);
    }
    // The prefix "mem:/music/" is 11 characters long, so the character at index 11 is the first
    // letter of the track's name. The order is that of the output's list, oldest channel first.
    std::vector<std::string> soundingUris() const {
        std::vector<std::string> out;
        for (const auto& channel : output.sounding())
            out.push_back(channel->uri().substr(11, 1));
        return out;
    }
    using Reports = std::vector<std::string>;

    MusicPlayer* player = nullptr;
    Reports reports;
};

TEST_F(MusicPlayerTest, ANewTrackStartsAtOnceWhileTheOldOneFadesOverOneSecond) {
    play("a");
    run(100);
    play("b");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(soundingUris(), (std::vector<std::string>{"a", "b"}));
    host.tick(0);
    EXPECT_EQ(reports, Reports{"a:track_complete_faded"});
    // Half of the one-second fade leaves a volume of 0.5; the tolerance of 0.03 allows for one
    // update of 20 ms, worth 0.02. The next 520 ms carry the fade past its end.
    run(500);
    EXPECT_NEAR(output.sounding()[0]->settings().volume, 0.5, 0.03);
    run(520);
    EXPECT_EQ(soundingUris(), std::vector<std::string>{"b"});
    EXPECT_EQ(output.sounding()[0]->settings().volume, 1);
    EXPECT_EQ(player->active_track()->uri(), uri("b"));
}

TEST_F(MusicPlayerTest, WithTwoFadesRunningTheThirdTrackWaitsForOneToComplete) {
    play("a");
    play("b");
    run(500);
    play("c");
    EXPECT_TRUE(player->hasIncomingTrack());
    // The request for "c" has already sent "b" into its fade, so no track is current while "c"
    // waits.
    EXPECT_FALSE(player->active_track());
    int64_t started = -1;
    // Counts on from the 500 ms already run and notes the end of the update in which "c" starts.
    // If it has not started by 1200 ms, the value stays -1 and the first check below fails.
    for (int64_t t = 500; t < 1200 && started < 0; t += 20) {
        host.tick(20);
        if (player->active_track())
            started = t + 20;
    }
    // The fade of "a" began at 0 and ends after 1 s; that of "b" is half done.
    EXPECT_GE(started, 1000);
    EXPECT_LE(started, 1040);
    EXPECT_EQ(soundingUris(), (std::vector<std::string>{"b", "c"}));
    host.tick(0);
    EXPECT_EQ(reports, (Reports{"a:track_complete_faded", "b:track_complete_faded"}));
}

TEST_F(MusicPlayerTest, AWaitingTrackThatIsReplacedReportsNotStarted) {
    Application::Instance().setState(ApplicationState::Inactive);
    play("a");
    play("b");
    EXPECT_TRUE(reports.empty());
    host.tick(0);
    EXPECT_EQ(reports, Reports{"a:track_complete_not_started"});
    EXPECT_TRUE(output.sounding().empty());
    // Requested while inactive: starts at the activation.
    Application::Instance().setState(ApplicationState::Active);
    // The activation starts the track in the setState call itself, with no update in between.
    EXPECT_EQ(soundingUris(), std::vector<std::string>{"b"});
}

TEST_F(MusicPlayerTest, DeactivationFadesAndActivationRestartsFromThatPosition) {
    play("a");
    run(2000);
    Application::Instance().setState(ApplicationState::Inactive);
    ASSERT_EQ(output.sounding().size(), 1u);
    auto paused = output.sounding()[0];
    // The position is taken when the application goes inactive, not when the fade ends. The
    // restart below begins at 2000 although the old channel sounded on while it faded.
    EXPECT_EQ(player->active_track()->pauseTime(), 2000);
    // About half the volume is left after 120 ms and nothing sounds by 320 ms, a much shorter fade
    // than the one second between tracks.
    run(120);
    EXPECT_NEAR(paused->settings().volume, 0.5, 0.1);
    run(200);
    EXPECT_TRUE(output.sounding().empty());
    EXPECT_TRUE(paused->stopped());
    // Nothing sounds and the application is inactive: the updates stop.
    run(100);
    EXPECT_FALSE(player->updating());
    run(5000);
    Application::Instance().setState(ApplicationState::Active);
    ASSERT_EQ(output.sounding().size(), 1u);
    EXPECT_EQ(output.sounding()[0]->position(), 2000);
    EXPECT_TRUE(player->updating());
    // Pausing and restarting is not an end of the track, so nothing is reported.
    host.tick(0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(MusicPlayerTest, ATrackThatPlaysToItsEndReportsFinished) {
    play("short");
    run(280);
    EXPECT_TRUE(reports.empty());
    run(40);
    EXPECT_EQ(reports, Reports{"short:track_complete_finished"});
    EXPECT_FALSE(player->active_track());
}

TEST_F(MusicPlayerTest, StopFadesTheCurrentOrDiscardsTheWaitingTrackLater) {
    player->stop();
    host.tick(0);
    EXPECT_TRUE(reports.empty());
    play("a");
    player->stop();
    EXPECT_TRUE(reports.empty());
    host.tick(0);
    EXPECT_EQ(reports, Reports{"a:track_complete_faded"});
    // No time has passed since "a" was stopped, so it is still fading. "b" starts beside it, and
    // the request for "c" makes "b" the second fade, which leaves "c" waiting for the stop to
    // discard.
    play("b");
    play("c");
    EXPECT_TRUE(player->hasIncomingTrack());
    player->stop();
    host.tick(0);
    EXPECT_EQ(reports, (Reports{"a:track_complete_faded", "b:track_complete_faded",
                                "c:track_complete_not_started"}));
    EXPECT_FALSE(player->active_track());
    EXPECT_FALSE(player->hasIncomingTrack());
}

TEST_F(MusicPlayerTest, FailuresReportAnError) {
    player->play_track("", [this](const std::string& s) { reports.push_back("none:" + s); });
    play("missing");
    host.tick(0);
    host.tick(0);
    // The track without an address is still current when the next one is requested, but has
    // reported already.
    EXPECT_EQ(reports, (Reports{"none:track_complete_error", "missing:track_complete_error"}));
    reports.clear();
    // A stream that fails while it plays fades out over 0.25 s.
    run(100);
    play("a");
    run(1000);
    output.failStream(uri("a"), "connection reset");
    host.tick(0);
    host.tick(0);
    EXPECT_EQ(reports, Reports{"a:track_complete_error"});
    EXPECT_FALSE(player->active_track());
    // Just enough to take the fade of 0.25 s past its end.
    run(280);
    EXPECT_TRUE(output.sounding().empty());
}

TEST_F(MusicPlayerTest, ARefusedFirstChannelIsSilentUntilTheRestartFailsAgain) {
    output.setChannelLimit(0);
    play("a");
    run(100);
    EXPECT_TRUE(reports.empty());
    ASSERT_TRUE(player->active_track());
    // The first refusal leaves the track current and unreported. Going inactive and active again
    // makes the player ask for a channel a second time, and that refusal brings the error.
    Application::Instance().setState(ApplicationState::Inactive);
    Application::Instance().setState(ApplicationState::Active);
    host.tick(0);
    EXPECT_EQ(reports, Reports{"a:track_complete_error"});
}

TEST_F(MusicPlayerTest, AFadeAdvancesAtMostATenthOfASecondPerUpdateAfterAStall) {
    play("a");
    play("b");
    host.tick(20);
    // Of these 700 ms the fade counts 100, which with the 20 ms before makes 0.12 of its one
    // second.
    host.tick(700);
    auto fading = output.sounding()[0];
    EXPECT_NEAR(fading->settings().volume, 1 - 0.12, 1e-9);
    EXPECT_EQ(fading->uri(), uri("a"));
}

TEST_F(MusicPlayerTest, TheVolumeAppliesToEveryChannelAndFadesFollowIt) {
    play("a");
    run(100);
    play("b");
    run(500);
    player->set_volume(0.5);
    auto sounding = output.sounding();
    ASSERT_EQ(sounding.size(), 2u);
    // The fade is at about half and the player's volume is 0.5, so the fading channel gets about
    // 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(sounding[0]->settings().volume, 0.25, 0.02);
    EXPECT_EQ(sounding[1]->settings().volume, 0.5);
    play("c");
    EXPECT_EQ(output.sounding().back()->settings().volume, 0.5);
}

TEST(PlayingTrackTest, SwitchingAFadeKeepsTheFractionDone) {
    platform::HeadlessHost host;
    platform::NullAudioOutput output;
    output.addStream("s", 10000);
    auto sound = output.createStream();
    sound->load("s", 0);
    auto track = PlayingTrack::Start(sound, 1, 0, nullptr);
    ASSERT_TRUE(track);
    track->fade_out(1);
    track->advance(0.4);
    // At 0.4 of the first fade, the new one of 0.25 s starts at 0.4 * 0.25 = 0.1, so the volume
    // stays at 0.6 instead of jumping. The 0.15 s that remain then finish it.
    track->fade_out(0.25);
    EXPECT_NEAR(track->fade_time_cur(), 0.1, 1e-12);
    EXPECT_EQ(track->fade_time_total(), 0.25);
    EXPECT_NEAR(output.sounding()[0]->settings().volume, 0.6, 1e-12);
    track->advance(0.15);
    EXPECT_TRUE(track->done());
    EXPECT_TRUE(output.sounding().empty());
}

}  // namespace
}  // namespace kestrel
