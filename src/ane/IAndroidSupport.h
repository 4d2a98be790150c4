#pragma once
// The "android-support" context of the maker's native extension (Android only): the
// advertising id, the country code, the store's review page and in-app updates, keeping the
// screen awake, the share sheet, and native reads of files and WebP images. Its native half
// lies outside this program; the extension's facade, which hands the context out, exists
// only in the Android application.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ane/ANEFuture.h"
#include "data/Value.h"
#include "render/Bitmap.h"
#include "utils/ByteArray.h"

namespace kestrel {

// What the store says about an update of the application.
class UpdateInfo : public Object {
public:
    // "not_available", "available", "unknown" or "in_progress".
    std::string availability;
    bool allowedFlexible = false;
    bool allowedImmediate = false;
    int32_t versionCode = 0;
    int32_t priority = 0;

    // The record the extension's update check settles with. Raises kestrel::Error naming the
    // field that is missing or of another kind, or an availability it does not know.
    static std::shared_ptr<UpdateInfo> Read(const Value& answer);
    std::string className() const override { return "kestrel::UpdateInfo"; }
};

// A picture the extension decoded, as a value a promise can carry.
class DecodedBitmap : public Object {
public:
    explicit DecodedBitmap(Bitmap image) : bitmap(std::move(image)) {}
    Bitmap bitmap;
    std::string className() const override { return "kestrel::DecodedBitmap"; }
};

class IAndroidSupport {
public:
    using Logger = std::function<void(const std::string& message)>;
    using Failure = std::function<void(const std::string& error)>;

    virtual ~IAndroidSupport() = default;
    // The context's own log lines go to the logger; onInit runs once it is ready.
    virtual void initialize(Logger logger, std::function<void()> onInit) = 0;
    // The answer comes later; the callbacks of concurrent requests all receive it.
    virtual void queryADID(std::function<void(const std::string& adid)> callback) = 0;
    virtual std::string getCountryCode() = 0;
    virtual void openReview(const std::string& packageId) = 0;
    virtual void setKeepAwake(bool keepAwake) = 0;
    virtual void openAdMobTestSuite() = 0;
    // provider: the file provider authority through which the share target reads the file.
    virtual void share(const std::string& shareHint, const std::string& subject,
                       const std::string& message, const std::string& provider,
                       const std::string& file, const std::string& mimeType) = 0;
    // The native path of the application's files directory.
    virtual std::string getFilesPath() = 0;
    virtual void loadFile(const std::string& path, std::function<void(const ByteArray&)> onSuccess,
                          Failure onFailure) = 0;
    virtual void loadWebp(const std::string& path, std::function<void(const Bitmap&)> onSuccess,
                          Failure onFailure) = 0;
    // The last install status of an in-app update; none before any.
    virtual std::optional<std::string> getInstallStatus() = 0;
    // Settles with the record UpdateInfo::Read takes.
    virtual ANEFuturePtr checkUpdates() = 0;
    virtual ANEFuturePtr requestUpdate(const std::string& type) = 0;
    virtual ANEFuturePtr updateRestart() = 0;
};

}  // namespace kestrel
