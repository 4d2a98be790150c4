#pragma once
// Loads samples from the content store: the id names the file "/sounds/<id>.mp3" (an id may
// name a sub-folder, but never climb out of "/sounds"), read whole and decoded in one step of
// a green thread. The file system is asked for at each load, so a loader made before a
// reload reads from the file system of the reloaded run.

#include <functional>
#include <memory>

#include "audio/IAudioSource.h"
#include "utils/ByteArray.h"
#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

class VFSAudioLoader : public IAudioLoader {
public:
    using FileSystemSource = std::function<std::shared_ptr<IVirtualFileSystem>()>;
    explicit VFSAudioLoader(FileSystemSource fileSystem) : fileSystem_(std::move(fileSystem)) {}

    // Raises the path error ("path_escape_sandbox" for an id that starts with "/" or climbs
    // above "/sounds") before anything starts, and "vfs_not_available" when there is no file
    // system now. The promise rejects with the read's rejection or the decoder's error.
    PromisePtr load(const std::string& id) override;

    static Path PathOf(const std::string& id);
    // A cached sample of the MP3 bytes, decoded in one step of a green thread; rejects with
    // the decoder's error.
    static PromisePtr Decode(std::shared_ptr<ByteArray> data);

private:
    FileSystemSource fileSystem_;
};

}  // namespace kestrel
