#pragma once
// Audio test helpers: a headless host with the silent output installed and the process-wide
// audio state reset, a loader whose loads the test settles by hand, and an in-memory file
// system whose addresses are "mem:" and the path.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "async/Async.h"
#include "async/GreenThreadScheduler.h"
#include "audio/AudioContext.h"
#include "audio/AudioEffectFadeOut.h"
#include "audio/IAudioSource.h"
#include "audio/MusicPlayer.h"
#include "lifecycle/Application.h"
#include "platform/Audio.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/NullAudioOutput.h"
#include "promise/Promise.h"
#include "support/MemoryFileSystem.h"
#include "vfs/IVirtualFileSystem.h"

namespace audio_testing {

using namespace kestrel;

inline platform::DecodedSoundPtr SilenceMs(int64_t ms) {
    auto sound = std::make_shared<platform::DecodedSound>();
    sound->sampleRate = 1000;
    sound->channels = 1;
    sound->samples.assign(ms, 0);
    return sound;
}

inline std::shared_ptr<CachedAudioSample> SampleMs(int64_t ms) {
    return std::make_shared<CachedAudioSample>(SilenceMs(ms));
}

inline ByteArray FixtureBytes(const std::string& name) {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/audio/" + name, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    ByteArray out;
    out.writeBytes(bytes.data(), bytes.size());
    return out;
}

// Loads settled by the test: every load of an id returns a new open promise.
class ManualLoader : public IAudioLoader {
public:
    PromisePtr load(const std::string& id) override {
        requested.push_back(id);
        PromisePtr promise = Promise::Create();
        pending[id] = promise;
        return promise;
    }
    void resolve(const std::string& id, AudioSourcePtr source) {
        pending.at(id)->resolve(Value(std::move(source)));
    }
    void reject(const std::string& id) { pending.at(id)->reject(Value("no such sound")); }

    std::vector<std::string> requested;
    std::map<std::string, PromisePtr> pending;
};

class MemoryFileSystem : public testsupport::MemoryFileSystem {
public:
    MemoryFileSystem() { namesAddresses = true; }
};

class AudioRig : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        previous_ = platform::Audio::install(&output);
        Application::Instance().setState(ApplicationState::Active);
    }
    void TearDown() override {
        ResetAll();
        platform::Audio::install(previous_);
    }
    static void ResetAll() {
        MusicPlayer::ResetForTesting();
        AudioEffectThread::ResetForTesting();
        AudioContext::Instance().resetForTesting();
        Async::Instance().resetForTesting();
        Promise::ResetForTesting();
        GreenThreadScheduler::Instance().resetForTesting();
        Application::Instance().resetForTesting();
    }
    // What one frame of the application runs after the timers: green threads, promise
    // processing, the asynchronous queue.
    static void Frame() {
        GreenThreadScheduler::Instance().processFrame();
        Promise::ProcessAll();
        Async::Instance().process();
    }
    void tick(int64_t ms) {
        host.tick(ms);
        Frame();
    }

    platform::HeadlessHost host;
    platform::NullAudioOutput output;

private:
    platform::IAudioOutput* previous_ = nullptr;
};

}  // namespace audio_testing
