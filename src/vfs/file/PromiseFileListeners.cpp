/*
 * Settles promises from listener callbacks: whichever of the data, error or completion calls comes
 * first decides the outcome.
 */
#include "vfs/file/PromiseFileListeners.h"

#include "error/KestrelError.h"
#include "log/DebugFormat.h"

namespace kestrel {

void PromiseLoadFileListener::onError(const std::string& code, const Value& error) {
    promise->reject(Record{{"code", code}, {"error", error}});
}

void PromiseLoadFileListener::onDataReady(const ByteArray& bytes) {
    // The promise gets a buffer of its own, since the one passed in belongs to the caller.
    promise->resolve(std::make_shared<ByteArray>(bytes.bytes()));
}

void PromiseSaveFileListener::onError(const std::string& code, const Value& error) {
    promise->reject(Value::error(KestrelError(code, DebugFormat::Format(error))));
}

// The status is ignored because a failure has already rejected the promise by now.
void PromiseReadDirectoryListener::onCompleted(const std::string&) {
    promise->resolve(entries_);
}

void PromiseReadDirectoryListener::onError(const std::string& code, const Value& error) {
    promise->reject(Value::error(KestrelError(code, DebugFormat::Format(error))));
}

}  // namespace kestrel
