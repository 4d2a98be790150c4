#pragma once
// The Android support functions of the maker's native extension: the advertising id, the
// country code, the store's review page and in-app updates, keeping the screen awake, the
// share sheet, and native reads of files and WebP images. Log lines have the sender
// "android-support".
//
// Made over the extension's context, it initialises the context with a logger ("Android
// support ANE: " and the message, trace) and asks for the advertising id once the context
// reports that it is initialised; the answer ("Advertising id received", trace, without the
// id) resolves the promise queryADID returns, which stays pending until then.

#include <memory>
#include <optional>
#include <string>

#include "ane/IAndroidSupport.h"
#include "promise/Promise.h"

namespace match3 {

class AndroidSupport {
public:
    // The file provider authority through which share targets read a shared file.
    static constexpr const char* FileProvider = "com.zandol.gemvale.file_provider";
    // The application id of the store's review page.
    static constexpr const char* ApplicationID = "com.zandol.gemvale";

    explicit AndroidSupport(std::shared_ptr<kestrel::IAndroidSupport> context);
    AndroidSupport(const AndroidSupport&) = delete;
    AndroidSupport& operator=(const AndroidSupport&) = delete;

    // True exactly on the Android application.
    static bool IsAvailable();
    // The instance; null where the Android support is not available. On Android it is made
    // at the first ask over the extension facade's context (none without an extension); while
    // the context fails to open there is none (a warning each time), and the next ask tries
    // again.
    static AndroidSupport* Instance();
    // Tests: the instance from now on (null: none).
    static void SetInstanceForTesting(std::unique_ptr<AndroidSupport> support);

    // The advertising id; one promise, pending until the context has initialised and answered.
    kestrel::PromisePtr queryADID() const { return adid_; }
    std::string getCountryCode();
    void openReview(const std::string& packageID);
    // Logs "Keep awake: $(flag)" (trace).
    void setKeepAwake(bool flag);
    void openAdMobTestSuite();
    std::string getFilesPath();
    // Opens the share sheet for one file through the file provider FileProvider.
    void share(const std::string& chooserTitle, const std::string& subject,
               const std::string& message, const std::string& file, const std::string& mime);
    // A promise of a kestrel::DecodedBitmap; rejects with a kestrel::Error naming the path.
    kestrel::PromisePtr loadWebp(const std::string& path);
    // A promise of the bytes; rejects with a kestrel::Error naming the path.
    kestrel::PromisePtr loadFile(const std::string& path);
    // The in-app update status as the extension reports it; "unknown" before any.
    std::string getUpdateStatus();
    // A promise of a kestrel::UpdateInfo; rejects with the extension's reason, or with the
    // parse error when the answer is no update information.
    kestrel::PromisePtr checkForUpdate();
    kestrel::PromisePtr requestUpdate(const std::string& type);
    kestrel::PromisePtr updateReload();

private:
    std::shared_ptr<kestrel::IAndroidSupport> context_;
    kestrel::PromisePtr adid_;
};

}  // namespace match3
