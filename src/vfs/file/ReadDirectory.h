#pragma once
// Lists one level of a local folder. Outcomes: onDirectoryItem per entry (native paths, in the
// platform's order), onCompleted("ok"); onError("exception" | "io_error", detail text),
// onCompleted("error"); on cancel, onError("canceled", null), onCompleted("canceled").
//
// Each listing is its own object, so a handle kept past its end can never reach a later
// listing.

#include <memory>
#include <string>

#include "platform/LocalFiles.h"
#include "promise/Promise.h"
#include "vfs/file/FileListeners.h"
#include "vfs/file/FileOperation.h"

namespace kestrel {

class ReadDirectory final : public FileOperation, private platform::IListingEvents {
    class Key {
        friend class ReadDirectory;
        Key() = default;
    };

public:
    ReadDirectory(Key, std::string folder, std::shared_ptr<IReadDirectoryListener> listener);

    static std::shared_ptr<ReadDirectory> Run(std::string folder,
                                              std::shared_ptr<IReadDirectoryListener> listener);
    // The list of entries (texts); rejects with a KestrelError of the failure code.
    static PromisePtr RunWithPromise(std::string folder);

    void cancel();

private:
    void begin() override;
    void onListing(const std::vector<std::string>& entries) override;
    void onListingComplete() override;
    void onListingError(const std::string& text) override;

    void finish(const std::vector<std::string>* entries, const std::string& code,
                const Value& detail, const std::string& status);

    std::string folder_;
    std::shared_ptr<IReadDirectoryListener> listener_;
    std::unique_ptr<platform::IPendingListing> listing_;
};

}  // namespace kestrel
