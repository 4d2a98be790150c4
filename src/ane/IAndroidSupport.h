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
    static constexpr const char* AVAILABILITY_NOT_AVAILABLE = "not_available";
    static constexpr const char* AVAILABILITY_AVAILABLE = "available";
    static constexpr const char* AVAILABILITY_UNKNOWN = "unknown";
    static constexpr const char* AVAILABILITY_IN_PROGRESS = "in_progress";

    // One of the AVAILABILITY_ texts; none when the answer has none.
    std::optional<std::string> availability;
    bool allowedFlexible = false;
    bool allowedImmediate = false;
    int32_t versionCode = 0;
    int32_t priority = 0;

    // The answer of the native update check: "update_available", "flexible", "immediate",
    // "versionCode" and "priority". A missing number is 0, a missing flag false, a missing
    // text none. Raises kestrel::Error for an answer that is no object, a field of another
    // kind or an availability it does not know, naming the field.
    static std::shared_ptr<UpdateInfo> Parse(const Value& data);
    std::string className() const override { return "kestrel::UpdateInfo"; }
};

// The install states of an in-app update as the native half names them; the context passes
// on whatever text it reports.
struct InstallStatus {
    static constexpr const char* UNKNOWN = "unknown";
    static constexpr const char* REQUIRES_UI_INTENT = "requires_ui_intent";
    static constexpr const char* PENDING = "pending";
    static constexpr const char* INSTALLING = "installing";
    static constexpr const char* INSTALLED = "installed";
    static constexpr const char* FAILED = "failed";
    static constexpr const char* DOWNLOADING = "downloading";
    static constexpr const char* DOWNLOADED = "downloaded";
    static constexpr const char* CANCELED = "canceled";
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
    virtual void openReview(const std::string& packageId) = 0;
    virtual void setKeepAwake(bool keepAwake) = 0;
    // provider: the file provider authority through which the share target reads the file.
    virtual void share(const std::string& shareHint, const std::string& subject,
                       const std::string& message, const std::string& provider,
                       const std::string& file, const std::string& mimeType) = 0;
    // The native path of the application's files directory; empty when the answer is no text.
    virtual std::string getFilesPath() = 0;
    // The answer comes later; the callbacks of concurrent requests all receive it.
    virtual void queryADID(std::function<void(const std::string& adid)> callback) = 0;
    // Exactly one of the two callbacks runs, on a later pass of the main loop.
    virtual void loadFile(const std::string& path, std::function<void(const ByteArray&)> onSuccess,
                          Failure onFailure) = 0;
    virtual void loadWebp(const std::string& path, std::function<void(const Bitmap&)> onSuccess,
                          Failure onFailure) = 0;
    // Settles with the parsed UpdateInfo, or fails with the native reason or the parse error.
    virtual ANEFuturePtr checkUpdates() = 0;
    virtual ANEFuturePtr requestUpdate(const std::string& type) = 0;
    virtual ANEFuturePtr updateRestart() = 0;
    virtual void openAdMobTestSuite() = 0;
    virtual std::string getCountryCode() = 0;
    // The last install status of an in-app update; "unknown" before any.
    virtual std::string getInstallStatus() = 0;
};

}  // namespace kestrel
