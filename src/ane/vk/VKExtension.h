#pragma once
// The "vk" context over the call protocol; it keeps no state of its own. Request parameters
// go to the native half as a list of [key, value] lists, in order.

#include "ane/IVK.h"
#include "ane/utils/ExtensionBase.h"

namespace kestrel {

class VKExtension : public ExtensionBase, public IVK {
public:
    static constexpr const char* ContextType = "vk";

    VKExtension();

    void set_logger(std::function<void(const std::string&)> logger) override {
        ExtensionBase::set_logger(std::move(logger));
    }
    ANEFuturePtr initialize(const std::string& appId) override;
    ANEFuturePtr login(const std::string& permissions) override;
    // The native JSON text {"uid", "token"}; "null", or an answer that is no such text, is
    // none.
    std::optional<VKAccessToken> get_token() override;
    void logout() override;
    ANEFuturePtr request(const std::string& method, const ANERequestParams& params) override;

    // The parameters as the native half takes them.
    static platform::NativeValue Pairs(const ANERequestParams& params);
};

}  // namespace kestrel
