#pragma once
// The "ok" context over the call protocol; it keeps no state of its own. Unlike VK's, its
// get_token is asynchronous and settles with the token object, or null when logged out.

#include "ane/IOK.h"
#include "ane/utils/ExtensionBase.h"

namespace kestrel {

class OKExtension : public ExtensionBase, public IOK {
public:
    static constexpr const char* ContextType = "ok";

    OKExtension();

    void set_logger(std::function<void(const std::string&)> logger) override {
        ExtensionBase::set_logger(std::move(logger));
    }
    ANEFuturePtr initialize(const std::string& appId, const std::string& applicationKey) override;
    ANEFuturePtr login(const std::string& permissions) override;
    ANEFuturePtr get_token() override;
    void logout() override;
    ANEFuturePtr request(const std::string& method, const ANERequestParams& params) override;
};

}  // namespace kestrel
