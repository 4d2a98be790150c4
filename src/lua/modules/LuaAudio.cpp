/*
 * Builds the function table that scripts receive and the method table of the playbacks they are
 * lent. A playback made by Play is pushed under PlaybackType, and its methods get it back through
 * SelfPlayback. Completion callbacks of both playbacks and music tracks are kept as Lua references
 * and end in InvokeOnce.
 */
#include "lua/modules/LuaAudio.h"

#include "audio/AudioCollection.h"
#include "audio/AudioContext.h"
#include "audio/MusicPlayer.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaPreload.h"
#include "lua/LuaReference.h"
#include "lua/modules/LuaModuleSupport.h"
#include "platform/Platform.h"
#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

using luamodule::TextArg;

namespace {

// Argument 1 is the playback when a script calls with a colon; a call such as p.stop() leaves it
// nil and raises the invalid-self error.
std::shared_ptr<AudioPlayback> SelfPlayback(LuaState& lua) {
    if (lua.isNil(1))
        lua.errorInvalidSelf("AudioPlayback");
    return lua.toUserdataObjectAs<AudioPlayback>(1, LuaAudio::PlaybackType);
}

// Calls the script's function once, if its Lua state still lives, and lets the reference go.
// The call is protected; a result that cannot be converted is only logged.
void InvokeOnce(const std::shared_ptr<LuaReference>& ref, const std::vector<Value>& args) {
    // The callers are completion callbacks of the audio classes, so a std::exception is stopped
    // here and does not unwind into them. The reference is let go on each of these paths, also
    // after a failure or when the state is gone.
    if (ref->isValid()) {
        try {
            ref->invoke(args);
        } catch (const std::exception& e) {
            Log.warning("audio", "Audio callback result ignored: $(error)",
                        Record{{"error", std::string(e.what())}});
        }
    }
    ref->dispose();
}

// The name comes without its extension: "theme" is resolved as "theme.mp3" against "/music".
Path MusicPath(const std::string& name) {
    static const Path music = Path::FromString("/music");
    return music.resolve(Path::FromString(name + ".mp3"), Path::SANDBOXED);
}

}  // namespace

void LuaAudio::Register(LuaPreload& preload, Host host) {
    preload.registerModule(Name, std::make_shared<LuaAudio>(std::move(host)));
}

// Both an empty std::function and a null result count as having no collection. lua.error must not
// return, since the pointer is dereferenced next.
AudioCollection& LuaAudio::CollectionOf(const Host& host, LuaState& lua) {
    AudioCollection* collection = host.collection ? host.collection() : nullptr;
    if (!collection)
        lua.error("core.audio: the application has no sample collection");
    return *collection;
}

int LuaAudio::load(LuaState& lua) {
    // Registered while the module loads, so the methods exist before a script can get a playback
    // from Play.
    lua.getContext().registerTypeMetatable(
        PlaybackType, Record{{"setOnComplete", LuaFunction::Make([](LuaState& l) {
                                  std::shared_ptr<AudioPlayback> playback = SelfPlayback(l);
                                  std::shared_ptr<LuaReference> ref = l.toReference(2);
                                  // The handler captures only the reference and takes the playback
                                  // from its parameter. Capturing the shared pointer would let the
                                  // playback own itself through its own handler. The function is
                                  // referenced now because its stack slot is gone by the time
                                  // playback ends.
                                  playback->setOnFinish([ref](AudioPlayback& p) {
                                      InvokeOnce(ref, {Value(p.shared_from_this())});
                                  });
                                  return 0;
                              })},
                             {"setVolume", LuaFunction::Make([](LuaState& l) {
                                  SelfPlayback(l)->setVolume(l.toNumber(2));
                                  return 0;
                              })},
                             {"stop", LuaFunction::Make([](LuaState& l) {
                                  SelfPlayback(l)->stop();
                                  return 0;
                              })}});

    // The functions capture this copy by value, so they do not depend on the lifetime of the
    // module object.
    const Host host = host_;
    Record table{
        {"SetMute", LuaFunction::Make([](LuaState& l) {
             AudioContext::Instance().setMute(l.toBoolean(1));
             return 0;
         })},
        {"SetVolume", LuaFunction::Make([](LuaState& l) {
             AudioContext::Instance().setVolume(l.toNumber(1));
             return 0;
         })},
        {"SetMusicVolume", LuaFunction::Make([](LuaState& l) {
             MusicPlayer::Instance().set_volume(l.toNumber(1));
             return 0;
         })},
        {"StopMusic", LuaFunction::Make([](LuaState&) {
             MusicPlayer::Instance().stop();
             return 0;
         })},
        {"PlayMusic", LuaFunction::Make([host](LuaState& l) {
             Path path = MusicPath(TextArg(l, 1));
             std::shared_ptr<IVirtualFileSystem> vfs =
                 host.fileSystem ? host.fileSystem() : nullptr;
             // With no file system, or a path that does not resolve, play_track is still called,
             // with an empty URI and the same callback.
             std::optional<std::string> uri = vfs ? vfs->resolveURI(path) : std::nullopt;
             std::shared_ptr<LuaReference> ref = l.toReference(2);
             MusicPlayer::Instance().play_track(uri.value_or(""), [ref](const std::string& status) {
                 // The script's function gets true when the track finished and false for any other
                 // status.
                 InvokeOnce(ref, {Value(status == TrackCompletionStatus::FINISHED)});
             });
             return 0;
         })},
        {"GetTimestamp", LuaFunction::Make([](LuaState& l) {
             l.pushNumber(static_cast<double>(platform::Platform::clock().nowMs()));
             return 1;
         })},
        {"Play", LuaFunction::Make([host](LuaState& l) {
             std::string id = TextArg(l, 1);
             double volume = l.toNumber(2);
             // The type name attaches the methods registered above, which look the object up under
             // the same name.
             l.pushObjectAs(CollectionOf(host, l).playSample(id, volume, 0), PlaybackType);
             return 1;
         })},
        {"LoadSample", LuaFunction::Make([host](LuaState& l) {
             CollectionOf(host, l).load_sample(TextArg(l, 1));
             return 0;
         })},
        {"UnloadSample", LuaFunction::Make([host](LuaState& l) {
             CollectionOf(host, l).unload_sample(TextArg(l, 1));
             return 0;
         })},
    };
    lua.pushTable(table);
    return 1;
}

}  // namespace kestrel
