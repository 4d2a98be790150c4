/*
 * Maps a sample id to a file of the project and chains the decoder onto the promise of its read.
 */
#include "shell/debug/DebugAudioLoader.h"

#if defined(GEMVALE_DEVELOPER)

#include "audio/VFSAudioLoader.h"
#include "platform/LocalFiles.h"
#include "promise/Promise.h"
#include "vfs/Path.h"
#include "vfs/file/LoadFile.h"

namespace kestrel {

std::string DebugAudioLoader::fileOf(const std::string& id) const {
    static const Path folder = Path::FromString("/resources/audio");
    // The id "ui/click" resolves to "/resources/audio/ui/click.mp3".
    const Path file = folder.resolve(Path::FromString(id + ".mp3"), Path::SANDBOXED);
    // The checked path without its leading "/", under the reload folder.
    return platform::LocalFiles::Join(reload_path_, file.toString().substr(1));
}

// fileOf() runs before there is a promise, so a path error is thrown to the caller instead of
// rejecting.
PromisePtr DebugAudioLoader::load(const std::string& id) {
    return LoadFile::RunWithPromise(fileOf(id))->then([](const Value& bytes) {
        return Value(VFSAudioLoader::Decode(bytes.asBytes()));
    });
}

}  // namespace kestrel

#endif
