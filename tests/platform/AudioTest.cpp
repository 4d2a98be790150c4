/*
 * Tests the headless audio output against a fake clock, and MP3 decoding against a recorded tone.
 * Host ticks move the playing positions and deliver end and error callbacks, so a test sets its
 * callbacks first, then ticks and counts the calls. The decoding tests differ by build: the web
 * build is expected to refuse the same fixture that the others decode.
 */
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/HeadlessHost.h"
#include "platform/headless/NullAudioOutput.h"

using namespace kestrel::platform;

namespace {

// At the default rate of 1000 a frame lasts one millisecond, so SilenceOf(100) plays for 100 ms
// and frame counts compare directly with ticks. With one channel, samples and frames are equal in
// number.
DecodedSoundPtr SilenceOf(int64_t frames, int32_t rate = 1000) {
    auto sound = std::make_shared<DecodedSound>();
    sound->sampleRate = rate;
    sound->channels = 1;
    sound->samples.assign(frames, 0);
    return sound;
}

TEST(NullAudioOutputTest, ChannelsFollowTheClockAndReportTheirEndFromATimer) {
    HeadlessHost host;
    NullAudioOutput out;
    auto channel = out.play(SilenceOf(100), 30, {0.5, -1});
    ASSERT_TRUE(channel);
    int ends = 0;
    channel->setOnEnd([&] { ++ends; });
    EXPECT_EQ(channel->position(), 30);
    host.tick(40);
    EXPECT_EQ(channel->position(), 70);
    EXPECT_EQ(ends, 0);
    // Starting at 30 of 100 ms leaves 70 to play: 40 + 29 is one short, and the next millisecond
    // ends it.
    host.tick(29);
    EXPECT_EQ(ends, 0);
    host.tick(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(channel->position(), 100);
    EXPECT_TRUE(out.sounding().empty());
    host.tick(100);
    EXPECT_EQ(ends, 1);
}

TEST(NullAudioOutputTest, AStoppedChannelKeepsItsPositionAndReportsNothing) {
    HeadlessHost host;
    NullAudioOutput out;
    auto channel = out.play(SilenceOf(100), 0, {});
    int ends = 0;
    channel->setOnEnd([&] { ++ends; });
    host.tick(25);
    channel->stop();
    // Runs well past the 75 ms that were left, so an end timer surviving stop() would show up.
    host.tick(200);
    EXPECT_EQ(channel->position(), 25);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(out.sounding().empty());
}

TEST(NullAudioOutputTest, TheChannelLimitRefusesFurtherPlays) {
    HeadlessHost host;
    NullAudioOutput out;
    out.setChannelLimit(1);
    EXPECT_TRUE(out.play(SilenceOf(10), 0, {}));
    // The first channel's pointer is already dropped, yet its sound still takes the only place
    // until it ends 10 ms later.
    EXPECT_FALSE(out.play(SilenceOf(10), 0, {}));
    host.tick(10);
    EXPECT_TRUE(out.play(SilenceOf(10), 0, {}));
    EXPECT_FALSE(out.play(nullptr, 0, {}));
}

TEST(NullAudioOutputTest, StreamsPlayDeclaredAddressesAndFailOthersLater) {
    HeadlessHost host;
    NullAudioOutput out;
    out.addStream("file:///music/a.mp3", 50);
    auto stream = out.createStream();
    std::vector<std::string> errors;
    stream->setOnIOError([&](const std::string& text) { errors.push_back(text); });
    stream->load("file:///music/a.mp3", 5000);
    // Starts 10 ms into a 50 ms stream, so the end is due after 40.
    auto channel = stream->play(10, {});
    int ends = 0;
    channel->setOnEnd([&] { ++ends; });
    host.tick(40);
    EXPECT_EQ(ends, 1);

    auto missing = out.createStream();
    missing->setOnIOError([&](const std::string& text) { errors.push_back(text); });
    missing->load("file:///music/none.mp3", 5000);
    EXPECT_TRUE(errors.empty());
    // A tick of zero delivers the error without moving the clock; load() itself reports nothing,
    // so a handler has until the next tick.
    host.tick(0);
    EXPECT_EQ(errors, std::vector<std::string>{"Stream not found: file:///music/none.mp3"});

    out.failStream("file:///music/a.mp3", "network down");
    // Closing before the next tick drops the failure, and the count stays at the one earlier
    // error.
    stream->close();
    host.tick(0);
    EXPECT_EQ(errors.size(), 1u);
}

// A file that cannot be opened gives an empty vector, not an exception.
std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/audio/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#ifndef __EMSCRIPTEN__

// The fixture is a quarter second of a 440 Hz sine (tests/tools/mp3_fixture.py).
TEST(Mp3DecodingTest, DecodesTheToneFixture) {
    std::vector<uint8_t> bytes = ReadFixture("tone440.mp3");
    ASSERT_FALSE(bytes.empty());
    DecodedSoundPtr sound = Audio::DecodeMp3(bytes.data(), bytes.size());
    EXPECT_EQ(sound->sampleRate, 22050);
    EXPECT_EQ(sound->channels, 1);
    EXPECT_GE(sound->lengthMs(), 250);
    // The upper bound leaves room for the silence that MP3 encoding adds around the sound.
    EXPECT_LE(sound->lengthMs(), 400);
    // Rising zero crossings over the middle 0.2 s: one per period of the tone.
    const auto& s = sound->samples;
    int crossings = 0, peak = 0;
    // At 22050 Hz, 0.2 s is 4410 samples, and 440 Hz gives 88 periods in it. The length of at
    // least 250 ms checked above keeps the window inside the sound, including the s[i - 1] read.
    size_t from = sound->frameCount() / 2 - 2205, to = from + 4410;
    for (size_t i = from; i < to; ++i) {
        crossings += s[i - 1] < 0 && s[i] >= 0;
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    }
    EXPECT_NEAR(crossings, 88, 2);
    EXPECT_NEAR(peak, 16383, 2500);
}

TEST(Mp3DecodingTest, BytesWithoutFramesAreRefused) {
    // An MP3 frame header starts with a 0xFF byte, which a run of 'x' never contains.
    std::vector<uint8_t> text(400, 'x');
    EXPECT_THROW(Audio::DecodeMp3(text.data(), text.size()), AudioDecodeError);
    try {
        Audio::DecodeMp3(nullptr, 0);
        FAIL();
    } catch (const AudioDecodeError& e) {
        EXPECT_STREQ(e.what(), "MP3 decoding failed: no audio frames in 0 bytes");
    }
}

#else

TEST(Mp3DecodingTest, TheWebBuildRefusesByName) {
    std::vector<uint8_t> bytes = ReadFixture("tone440.mp3");
    try {
        Audio::DecodeMp3(bytes.data(), bytes.size());
        FAIL();
    } catch (const AudioDecodeError& e) {
        EXPECT_STREQ(e.what(), "MP3 decoding is not built in the web build");
    }
}

#endif

}  // namespace
