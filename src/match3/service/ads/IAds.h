#pragma once
// The advertisement provider interface. Every show and prepare returns a promise of an
// AdResult (see AdResult), fulfilled for failures too.

#include "promise/PromiseBase.h"

namespace kestrel {
class ApplicationContext;
}

namespace match3 {

class IAds {
public:
    virtual ~IAds() = default;
    virtual kestrel::PromisePtr showRewardAd(kestrel::ApplicationContext* app) = 0;
    virtual kestrel::PromisePtr prepareRewardAd() = 0;
    virtual kestrel::PromisePtr showVideoAd(kestrel::ApplicationContext* app) = 0;
    virtual kestrel::PromisePtr prepareVideoAd() = 0;
    virtual bool hasRewardAd() = 0;
    virtual bool hasVideoAd() = 0;
};

}  // namespace match3
