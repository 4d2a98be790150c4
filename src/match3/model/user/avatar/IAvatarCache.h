#pragma once
// Where the apps keep the pictures of the providers that ask for caching: a load answers from
// the store, or asks the given provider and stores its answer.

#include <string_view>

#include "match3/model/user/avatar/IAvatarProvider.h"

namespace match3 {

class IAvatarCache {
public:
    virtual ~IAvatarCache() = default;
    virtual AvatarProviderRequestPtr request(std::shared_ptr<IAvatarListener> listener,
                                             const AvatarSize& size, std::string_view scheme,
                                             std::string_view reference,
                                             IAvatarProvider& provider) = 0;
};

}  // namespace match3
