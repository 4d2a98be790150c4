/*
 * Starts one platform listing and turns whatever comes of it (entries, an empty end, an error, a
 * throw at the start or a cancel) into a single call of finish. The first such call wins and tells
 * the listener the result followed by the completion; later ones do nothing.
 */
#include "vfs/file/ReadDirectory.h"

#include "vfs/file/PromiseFileListeners.h"

namespace kestrel {

ReadDirectory::ReadDirectory(Key, std::string folder,
                             std::shared_ptr<IReadDirectoryListener> listener)
    : folder_(std::move(folder)), listener_(std::move(listener)) {}

std::shared_ptr<ReadDirectory> ReadDirectory::Run(
    std::string folder, std::shared_ptr<IReadDirectoryListener> listener) {
    // Checked before anything starts, because finish calls the listener without testing it.
    if (!listener)
        throw TypeError("ReadDirectory of '" + folder + "' needs a listener");
    auto op = std::make_shared<ReadDirectory>(Key(), std::move(folder), std::move(listener));
    op->start();
    return op;
}

PromisePtr ReadDirectory::RunWithPromise(std::string folder) {
    auto listener = std::make_shared<PromiseReadDirectoryListener>();
    // The handle is dropped here, so a caller holding just the promise cannot cancel the listing.
    Run(std::move(folder), listener);
    return listener->promise;
}

void ReadDirectory::begin() {
    try {
        listing_ = platform::LocalFiles::current().listAsync(folder_, *this);
    } catch (const std::exception& e) {
        finish(nullptr, "exception", Value(std::string(e.what())), "error");
    }
}

void ReadDirectory::onListing(const std::vector<std::string>& entries) {
    finish(&entries, "", Value(), "ok");
}

void ReadDirectory::onListingComplete() {
    // A pointer to an empty list, unlike a null one, selects the success branch: no items, then
    // "ok".
    const std::vector<std::string> none;
    finish(&none, "", Value(), "ok");
}

void ReadDirectory::onListingError(const std::string& text) {
    finish(nullptr, "io_error", Value(text), "error");
}

void ReadDirectory::cancel() {
    finish(nullptr, "canceled", Value(nullptr), "canceled");
}

void ReadDirectory::finish(const std::vector<std::string>* entries, const std::string& code,
                           const Value& detail, const std::string& status) {
    if (!finishing())
        return;
    const auto keep = release();
    // Everything the callbacks need is moved into locals first, so they run after the operation
    // has let go of its listener and listing.
    const auto listener = std::move(listener_);
    // The entries belong to the listing; keep them until they are told.
    const std::vector<std::string> items = entries ? *entries : std::vector<std::string>();
    listing_.reset();
    if (entries) {
        for (const std::string& entry : items)
            listener->onDirectoryItem(entry);
    } else {
        listener->onError(code, detail);
    }
    listener->onCompleted(status);
}

}  // namespace kestrel
