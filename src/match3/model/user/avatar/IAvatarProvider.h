#pragma once
// What turns the references of one or more avatar schemes into pictures, and answers the
// scripts' questions about ids of those schemes.

#include <memory>
#include <string>
#include <string_view>

#include "match3/model/user/avatar/IAvatarListener.h"

namespace match3 {

class AvatarSize;

class IAvatarProviderRequest {
public:
    virtual ~IAvatarProviderRequest() = default;
    // Ends a fetch that has not reported yet: the listener hears not-available and completion.
    virtual void cancel() = 0;
};

using AvatarProviderRequestPtr = std::shared_ptr<IAvatarProviderRequest>;

class IAvatarProvider {
public:
    virtual ~IAvatarProvider() = default;
    // Starts fetching; the outcome reaches the listener later or within the call.
    virtual AvatarProviderRequestPtr request(std::shared_ptr<IAvatarListener> listener,
                                             const AvatarSize& size, std::string_view scheme,
                                             std::string_view reference) = 0;
    // The group the id belongs to.
    virtual std::string toGroup(std::string_view scheme, std::string_view reference) const = 0;
    // Whether the apps keep this provider's pictures in the file cache.
    virtual bool shouldCache() const = 0;
    virtual bool isSameSource(std::string_view reference1, std::string_view reference2) const = 0;
    // Whether an avatar of this scheme needs a link in the user-content service.
    virtual bool needUsercontentLink() const = 0;
};

}  // namespace match3
