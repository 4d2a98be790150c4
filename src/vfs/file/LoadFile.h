#pragma once
// Reads a whole local file. Once a slot is granted it reads the file's size, opens a stream
// and gathers what the stream has ready on every event until the size is reached. A stream
// that reports completion short of the size gets one second look after 500 ms (with a
// warning) before the read fails with "error".
//
// Outcomes: onDataReady, onCompleted("ok"); onError("exception" | "io_error" | "error",
// detail text), onCompleted("error"); on cancel, onError("canceled", null),
// onCompleted("canceled").

#include <memory>
#include <string>

#include "platform/LocalFiles.h"
#include "platform/Platform.h"
#include "promise/Promise.h"
#include "vfs/file/FileListeners.h"
#include "vfs/file/FileOperation.h"

namespace kestrel {

class LoadFile final : public FileOperation, private platform::IFileReadEvents {
    class Key {
        friend class LoadFile;
        Key() = default;
    };

public:
    static constexpr int64_t RECHECK_DELAY_MS = 500;

    LoadFile(Key, std::string path, std::shared_ptr<ILoadFileListener> listener);
    ~LoadFile() override;

    static std::shared_ptr<LoadFile> Run(std::string path,
                                         std::shared_ptr<ILoadFileListener> listener);
    // The bytes as a new buffer; rejects with a record of `code` and `error`.
    static PromisePtr RunWithPromise(std::string path);

    // Ends the read at once unless it has ended; a second call does nothing.
    void cancel();

private:
    void begin() override;
    void onReadProgress() override;
    void onReadComplete() override;
    void onReadError(const std::string& text) override;

    void gather();
    void checkComplete();
    void succeed();
    void fail(const std::string& code, const Value& detail, const std::string& status = "error");
    // Closes the stream and stops the second look.
    void stop();

    std::string path_;
    std::shared_ptr<ILoadFileListener> listener_;
    std::unique_ptr<platform::IFileReadStream> stream_;
    ByteArray data_;
    int64_t totalSize_ = 0;
    bool completeResent_ = false;
    platform::TimerId recheck_ = 0;
};

}  // namespace kestrel
