#pragma once
// The "ga" context, a standalone wrapper without a caller. It handles no status of its own.

#include "ane/IGA.h"
#include "ane/utils/StandaloneContext.h"

namespace kestrel {

class GAExtension : public IGA {
public:
    static constexpr const char* ContextType = "ga";

    GAExtension();

    void initialize(Logger logger, const std::string& version, const std::string& gameKey,
                    const std::string& secretKey) override;

private:
    StandaloneContext context_;
};

}  // namespace kestrel
