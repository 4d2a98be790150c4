#pragma once
// The "android-support" context over the call protocol.
//
// Loads: each takes an id (the most recently freed one first, else the next new one) and
// waits for "load_file_result" or "load_webp_result" {"id", "error" only on failure}. A failure
// calls on_failed with the error and its id is never handed out again; a success takes the
// data ("get_file_data" or "get_webp_bitmap") on a zero-delay timer, after the status
// handling, frees the id and calls on_success. When taking the data fails, on_failed gets
// its text once and the id is not reused either, since the native half may still hold it.
// A result that is no such JSON object, or names no pending load, is logged and dropped.
//
// The advertising id: every request calls "query_adid"; the first "adid" answers all
// waiting callbacks in request order. "update_status" {"status_code"} sets the install
// status, "unknown" before any.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "ane/IAndroidSupport.h"
#include "ane/utils/ExtensionBase.h"

namespace kestrel {

class AndroidSupportExtension : public ExtensionBase, public IAndroidSupport {
public:
    static constexpr const char* ContextType = "android-support";

    AndroidSupportExtension();

    void initialize(IAndroidSupport::Logger logger, std::function<void()> onInit) override;
    void openReview(const std::string& packageId) override;
    void setKeepAwake(bool keepAwake) override;
    void share(const std::string& shareHint, const std::string& subject, const std::string& message,
               const std::string& provider, const std::string& file,
               const std::string& mimeType) override;
    std::string getFilesPath() override;
    void queryADID(std::function<void(const std::string& adid)> callback) override;
    void loadFile(const std::string& path, std::function<void(const ByteArray&)> onSuccess,
                  Failure onFailure) override;
    void loadWebp(const std::string& path, std::function<void(const Bitmap&)> onSuccess,
                  Failure onFailure) override;
    ANEFuturePtr checkUpdates() override;
    ANEFuturePtr requestUpdate(const std::string& type) override;
    ANEFuturePtr updateRestart() override;
    void openAdMobTestSuite() override;
    std::string getCountryCode() override;
    std::string getInstallStatus() override;

protected:
    bool onSpecialStatus(const std::string& code, const std::string& level) override;

private:
    struct LoadRequest {
        std::string path;
        // Exactly one is set: the file's or the picture's success.
        std::function<void(const ByteArray&)> onFile;
        std::function<void(const Bitmap&)> onBitmap;
        Failure onFailed;
    };

    void startLoad(const char* method, LoadRequest request);
    void onLoadResult(const std::string& code, const std::string& level);
    void takeData(int32_t id, const LoadRequest& request);

    std::function<void()> initCallback_;
    std::function<void(const std::string&)> adidCallback_;
    int32_t nextLoadId_ = 0;
    std::vector<int32_t> freeLoadIds_;
    std::map<int32_t, LoadRequest> loadRequests_;
    std::string installStatus_ = InstallStatus::UNKNOWN;
    // Timers that fire after this wrapper is gone find it expired.
    std::shared_ptr<AndroidSupportExtension*> self_ =
        std::make_shared<AndroidSupportExtension*>(this);
};

}  // namespace kestrel
