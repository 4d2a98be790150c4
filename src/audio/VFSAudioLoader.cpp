/*
 * Turns a sample id into a promise of a playable source by reading an MP3 file from the virtual
 * file system and decoding its bytes in a green thread.
 */
#include "audio/VFSAudioLoader.h"

#include "async/GreenThread.h"
#include "async/Runnable.h"
#include "promise/Promise.h"
#include "utils/ByteArray.h"
#include "vfs/promise/VFSReadFilePromise.h"

namespace kestrel {

Path VFSAudioLoader::PathOf(const std::string& id) {
    static const Path sounds = Path::FromString("/sounds");
    // The id "door" becomes "door.mp3", resolved against /sounds.
    return sounds.resolve(Path::FromString(id + ".mp3"), Path::SANDBOXED);
}

PromisePtr VFSAudioLoader::load(const std::string& id) {
    Path path = PathOf(id);
    std::shared_ptr<IVirtualFileSystem> vfs = fileSystem_ ? fileSystem_() : nullptr;
    // Thrown straight from load, so callers get an exception here and not a rejected promise.
    if (!vfs)
        throw KestrelError("vfs_not_available", "No file system to load sound $(id) from",
                           std::make_shared<Record>(Record{{"id", id}}));
    return VFSReadFilePromise::Read(*vfs, path)->then([](const Value& bytes) {
        return Value(Decode(bytes.asBytes()));
    });
}

PromisePtr VFSAudioLoader::Decode(std::shared_ptr<ByteArray> data) {
    PromisePtr decoded = Promise::Create();
    // The closure shares the bytes and the promise, keeping both alive until the decoding has run.
    GreenThread::Start(Runnable::Make([decoded, data] {
        try {
            decoded->resolve(Value(std::make_shared<CachedAudioSample>(
                platform::Audio::DecodeMp3(data->data(), data->length()))));
        } catch (...) {
            // Passes a decoding failure to whoever waits on the promise.
            decoded->reject(Value(std::current_exception()));
        }
    }));
    return decoded;
}

}  // namespace kestrel
