#pragma once
// The "kochava" context, a standalone wrapper without a caller.

#include "ane/IKochava.h"
#include "ane/utils/StandaloneContext.h"

namespace kestrel {

class KochavaExtension : public IKochava {
public:
    static constexpr const char* ContextType = "kochava";

    KochavaExtension();

    void initialize(Logger logger, const std::string& guid, std::function<void()> onInit) override;

private:
    StandaloneContext context_;
    std::function<void()> initCallback_;
};

}  // namespace kestrel
