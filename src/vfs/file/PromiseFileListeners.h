#pragma once
// Listeners that turn the local file operations into promises. A promise settles once, so a
// listing that failed stays rejected although its completion comes after.

#include <string>
#include <vector>

#include "promise/Promise.h"
#include "vfs/file/FileListeners.h"

namespace kestrel {

// Resolves with a copy of the bytes; rejects with a record of `code` and `error`.
class PromiseLoadFileListener : public ILoadFileListener {
public:
    PromisePtr promise = Promise::Create();
    void onCompleted(const std::string&) override {}
    void onError(const std::string& code, const Value& error) override;
    void onDataReady(const ByteArray& bytes) override;
};

// Resolves with true; rejects with a KestrelError of the code and the detail as text.
class PromiseSaveFileListener : public ISaveFileListener {
public:
    PromisePtr promise = Promise::Create();
    void onCompleted(const std::string&) override {}
    void onError(const std::string& code, const Value& error) override;
    void onSuccess() override { promise->resolve(true); }
};

// Resolves with the entries at completion, whatever its status; rejects with a KestrelError of
// the code and the detail rendered by the debug formatting.
class PromiseReadDirectoryListener : public IReadDirectoryListener {
public:
    PromisePtr promise = Promise::Create();
    void onCompleted(const std::string& status) override;
    void onError(const std::string& code, const Value& error) override;
    void onDirectoryItem(const std::string& entry) override { entries_.push_back(entry); }

private:
    ValueArray entries_;
};

}  // namespace kestrel
