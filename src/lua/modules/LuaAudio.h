#pragma once
// The Lua module "core.audio": the scripts' only way to play sounds and music. It forwards to
// the sample collection and file system that its host holds at the moment of each call, to
// the process-wide AudioContext and to the MusicPlayer, and lends the scripts AudioPlayback
// objects with the methods setOnComplete, setVolume and stop. Callbacks of the scripts run
// later as protected calls, and call nothing once their Lua state is gone.

#include <functional>
#include <memory>

#include "lua/LuaInterfaces.h"

namespace kestrel {

class AudioCollection;
class IVirtualFileSystem;
class LuaPreload;

class LuaAudio : public ILuaCModule {
public:
    static constexpr const char* Name = "core.audio";
    static constexpr const char* PlaybackType = "kestrel::AudioPlayback";

    // What the module reads at each call: the run's sample collection and file system.
    struct Host {
        std::function<AudioCollection*()> collection;
        std::function<std::shared_ptr<IVirtualFileSystem>()> fileSystem;
    };

    explicit LuaAudio(Host host) : host_(std::move(host)) {}
    int load(LuaState& lua) override;

    // Registers a new module over the host in the preload table, under "core.audio".
    static void Register(LuaPreload& preload, Host host);

private:
    static AudioCollection& CollectionOf(const Host& host, LuaState& lua);

    Host host_;
};

}  // namespace kestrel
