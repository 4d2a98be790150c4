#pragma once
// Writes a whole buffer to a local file, making its folder and the folder's missing parents
// first (a file in their way fails the write). The bytes go to a new file beside the target, at
// most CHUNK_SIZE of them waiting in the platform stream at a time; once every byte has gone out,
// the new file is made durable and put in place of the old one, and only then is the write
// reported a success. Until that moment the old file is untouched, and a late failure (a full
// disk, a rename that fails) is reported as "io_error" with the old file kept.
//
// Outcomes: onSuccess, onCompleted("ok"); onError("exception" | "io_error", detail),
// onCompleted("error"); on cancel, onError("cancelled", null), onCompleted("cancelled").
// A null listener receives nothing.

#include <memory>
#include <string>

#include "platform/LocalFiles.h"
#include "promise/Promise.h"
#include "vfs/file/FileListeners.h"
#include "vfs/file/FileOperation.h"

namespace kestrel {

class SaveFile final : public FileOperation, private platform::IFileWriteEvents {
    class Key {
        friend class SaveFile;
        Key() = default;
    };

public:
    // The most bytes let wait inside the platform stream.
    static constexpr size_t CHUNK_SIZE = 16192;

    SaveFile(Key, std::string path, ByteArray bytes, std::shared_ptr<ISaveFileListener> listener);

    // Writes a copy of the bytes.
    static std::shared_ptr<SaveFile> Run(std::string path, const ByteArray& bytes,
                                         std::shared_ptr<ISaveFileListener> listener);
    // True once the file is in place; rejects with a KestrelError of the failure code.
    static PromisePtr RunPromise(std::string path, const ByteArray& bytes);

    void cancel();

private:
    void begin() override;
    void onOutputProgress(size_t pending) override;
    void onWriteError(const std::string& text) override;

    void writeChunk(size_t pending);
    void succeed();
    void fail(const std::string& code, const Value& detail, const std::string& status = "error");

    std::string path_;
    ByteArray data_;
    std::shared_ptr<ISaveFileListener> listener_;
    std::unique_ptr<platform::IFileWriteStream> stream_;
};

}  // namespace kestrel
