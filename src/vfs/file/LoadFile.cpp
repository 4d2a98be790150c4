/*
 * Reads one local file into memory and tells a listener the result. Run starts the wait for a
 * slot, begin() opens the stream, and the stream's events collect bytes until the size noted at
 * the start is reached. succeed() and fail() are the two ways out, and finishing() lets just one
 * of them through. If the stream reports its end too early, the data is checked once more after a
 * delay.
 */
#include "vfs/file/LoadFile.h"

#include "log/Logger.h"
#include "vfs/file/PromiseFileListeners.h"

namespace kestrel {

LoadFile::LoadFile(Key, std::string path, std::shared_ptr<ILoadFileListener> listener)
    : path_(std::move(path)), listener_(std::move(listener)) {}

LoadFile::~LoadFile() {
    stop();
}

std::shared_ptr<LoadFile> LoadFile::Run(std::string path,
                                        std::shared_ptr<ILoadFileListener> listener) {
    if (!listener)
        throw TypeError("LoadFile of '" + path + "' needs a listener");
    auto op = std::make_shared<LoadFile>(Key(), std::move(path), std::move(listener));
    op->start();
    return op;
}

PromisePtr LoadFile::RunWithPromise(std::string path) {
    auto listener = std::make_shared<PromiseLoadFileListener>();
    // The returned operation can be dropped, since it holds on to itself until it has finished.
    Run(std::move(path), listener);
    return listener->promise;
}

void LoadFile::begin() {
    try {
        platform::ILocalFiles& files = platform::LocalFiles::current();
        // The size is taken before the stream opens, because the read events compare against it.
        totalSize_ = files.fileSize(path_);
        stream_ = files.openRead(path_, *this);
    } catch (const std::exception& e) {
        fail("exception", Value(std::string(e.what())));
    }
}

void LoadFile::gather() {
    if (stream_)
        stream_->readAvailable(data_.bytes());
}

void LoadFile::onReadProgress() {
    if (completed())
        return;
    gather();
    // Progress ends the read only on an exact match. With a size of 100, 60 bytes keep waiting and
    // 100 succeed, while 120 wait for the complete event, which accepts more. An empty file can
    // also finish there, as 0 bytes meet a size of 0.
    if (static_cast<int64_t>(data_.length()) == totalSize_)
        succeed();
}

void LoadFile::onReadComplete() {
    if (completed())
        return;
    checkComplete();
}

void LoadFile::checkComplete() {
    gather();
    const auto length = static_cast<int64_t>(data_.length());
    // A file that grew since its size was read is still delivered whole.
    if (length >= totalSize_) {
        succeed();
        return;
    }
    // Reached when data is short for the second time: 90 of 100 bytes then fail as "10 bytes
    // short". The first time only logs and sets the timer.
    if (completeResent_) {
        fail("error", Value("Complete event sent, but data is " +
                            std::to_string(totalSize_ - length) + " bytes short"));
        return;
    }
    Log.warning("file",
                "File $(path) reported size $(totalSize), but reported COMPLETE event after "
                "$(readSize) bytes\nStream state is: $(pos) + $(avail)",
                Record{{"path", path_},
                       {"totalSize", static_cast<double>(totalSize_)},
                       {"readSize", static_cast<double>(length)},
                       {"pos", static_cast<double>(stream_ ? stream_->position() : 0)},
                       {"avail", static_cast<double>(stream_ ? stream_->bytesAvailable() : 0)}});
    completeResent_ = true;
    std::weak_ptr<FileOperation> weak = weak_from_this();
    recheck_ = platform::Platform::timers().setTimeout(RECHECK_DELAY_MS, [this, weak] {
        // This write goes through the bare pointer before the weak one is locked, so it relies on
        // stop() having cleared the timer when the object was destroyed.
        recheck_ = 0;
        if (auto keep = weak.lock(); keep && !completed())
            checkComplete();
    });
}

void LoadFile::onReadError(const std::string& text) {
    if (!completed())
        fail("io_error", Value(text));
}

void LoadFile::stop() {
    if (recheck_ != 0)
        platform::Platform::timers().clearTimeout(recheck_);
    recheck_ = 0;
    // It runs at the outcome and again from the destructor, so close() can be called twice, and no
    // exception from it may escape.
    if (stream_) {
        try {
            stream_->close();
        } catch (...) {
        }
    }
}

void LoadFile::succeed() {
    if (!finishing())
        return;
    // Holds the operation through the listener calls, as release() may have given up its last
    // owner. The listener is moved out too, so the operation no longer keeps it alive afterwards.
    const auto keep = release();
    const auto listener = std::move(listener_);
    stop();
    // Gathering moved through the buffer; the listener is to read from the first byte.
    data_.setPosition(0);
    listener->onDataReady(data_);
    listener->onCompleted("ok");
    data_.clear();
}

void LoadFile::fail(const std::string& code, const Value& detail, const std::string& status) {
    if (!finishing())
        return;
    const auto keep = release();
    const auto listener = std::move(listener_);
    stop();
    // A partial read is thrown away before the listener hears of the error.
    data_.clear();
    listener->onError(code, detail);
    listener->onCompleted(status);
}

void LoadFile::cancel() {
    // The listener is told inside this call, through onError and then onCompleted. A queued
    // operation gives up its request, and one that already has an outcome is left as it is.
    fail("canceled", Value(nullptr), "canceled");
}

}  // namespace kestrel
