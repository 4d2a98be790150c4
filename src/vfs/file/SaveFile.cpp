/*
 * Copies the buffer and feeds it to a platform stream in pieces, each progress event triggering
 * the next piece, until nothing is left to send or pending. The stream is then committed and the
 * listener told. Errors, throws and cancel meet in fail, which aborts the stream; finishing() lets
 * just one ending through.
 */
#include "vfs/file/SaveFile.h"

#include <algorithm>

#include "vfs/file/PromiseFileListeners.h"

namespace kestrel {

SaveFile::SaveFile(Key, std::string path, ByteArray bytes,
                   std::shared_ptr<ISaveFileListener> listener)
    : path_(std::move(path)), data_(std::move(bytes)), listener_(std::move(listener)) {
    // The whole buffer is written, wherever the caller's read position stood.
    data_.setPosition(0);
}

std::shared_ptr<SaveFile> SaveFile::Run(std::string path, const ByteArray& bytes,
                                        std::shared_ptr<ISaveFileListener> listener) {
    auto op = std::make_shared<SaveFile>(Key(), std::move(path), bytes, std::move(listener));
    op->start();
    return op;
}

PromisePtr SaveFile::RunPromise(std::string path, const ByteArray& bytes) {
    auto listener = std::make_shared<PromiseSaveFileListener>();
    Run(std::move(path), bytes, listener);
    return listener->promise;
}

void SaveFile::begin() {
    try {
        platform::ILocalFiles& files = platform::LocalFiles::current();
        const size_t slash = path_.rfind('/');
        // "/d/a.txt" makes "/d"; "/a.txt" and "a.txt" name no folder to make.
        if (slash != std::string::npos && slash > 0)
            files.createFolders(path_.substr(0, slash));
        stream_ = files.openReplace(path_, *this);
        // An empty buffer has nothing available and nothing pending, so this call commits at once.
        writeChunk(0);
    } catch (const std::exception& e) {
        fail("exception", Value(std::string(e.what())));
    }
}

// Tops the stream up to CHUNK_SIZE. With 40000 bytes the first call sends 16192; a progress event
// with 6192 pending then sends min(10000, 23808) = 10000.
void SaveFile::writeChunk(size_t pending) {
    if (data_.bytesAvailable() == 0) {
        // All bytes are handed over, but the commit waits until the stream has drained.
        if (pending == 0)
            succeed();
        return;
    }
    if (pending >= CHUNK_SIZE)
        return;
    const size_t count = std::min(CHUNK_SIZE - pending, data_.bytesAvailable());
    const size_t at = data_.position();
    // The position moves before the write, so a progress event raised inside write would continue
    // after these bytes.
    data_.setPosition(at + count);
    stream_->write(data_.data() + at, count);
}

void SaveFile::onOutputProgress(size_t pending) {
    if (completed())
        return;
    try {
        writeChunk(pending);
    } catch (const std::exception& e) {
        fail("io_error", Value(std::string(e.what())));
    }
}

void SaveFile::onWriteError(const std::string& text) {
    if (!completed())
        fail("io_error", Value(text));
}

void SaveFile::succeed() {
    try {
        // The commit comes before finishing(), so that a throw here can still be reported through
        // fail.
        stream_->commit();
    } catch (const std::exception& e) {
        fail("io_error", Value(std::string(e.what())));
        return;
    }
    if (!finishing())
        return;
    const auto keep = release();
    const auto listener = std::move(listener_);
    stream_.reset();
    if (listener) {
        listener->onSuccess();
        listener->onCompleted("ok");
    }
}

void SaveFile::fail(const std::string& code, const Value& detail, const std::string& status) {
    if (!finishing())
        return;
    const auto keep = release();
    const auto listener = std::move(listener_);
    // There is no stream yet when making the folders or opening the file threw.
    if (stream_) {
        // A throw from abort is swallowed so that the listener still hears the original failure.
        try {
            stream_->abort();
        } catch (...) {
        }
        stream_.reset();
    }
    if (listener) {
        listener->onError(code, detail);
        listener->onCompleted(status);
    }
}

void SaveFile::cancel() {
    fail("cancelled", Value(nullptr), "cancelled");
}

}  // namespace kestrel
