#include "shell/debug/DebugAudioLoader.h"

#if defined(GEMVALE_DEVELOPER)

#include "async/GreenThread.h"
#include "async/Runnable.h"
#include "platform/LocalFiles.h"
#include "promise/Promise.h"
#include "utils/ByteArray.h"
#include "vfs/Path.h"
#include "vfs/file/LoadFile.h"

namespace kestrel {

std::string DebugAudioLoader::fileOf(const std::string& id) const {
    static const Path folder = Path::FromString("/resources/audio");
    const Path file = folder.resolve(Path::FromString(id + ".mp3"), Path::SANDBOXED);
    // The checked path without its leading "/", under the reload folder.
    return platform::LocalFiles::Join(reload_path_, file.toString().substr(1));
}

PromisePtr DebugAudioLoader::load(const std::string& id) {
    return LoadFile::RunWithPromise(fileOf(id))->then([](const Value& bytes) -> Value {
        PromisePtr decoded = Promise::Create();
        std::shared_ptr<ByteArray> data = bytes.asBytes();
        GreenThread::Start(Runnable::Make([decoded, data] {
            try {
                decoded->resolve(Value(std::make_shared<CachedAudioSample>(
                    platform::Audio::DecodeMp3(data->data(), data->length()))));
            } catch (...) {
                decoded->reject(Value(std::current_exception()));
            }
        }));
        return Value(decoded);
    });
}

}  // namespace kestrel

#endif
