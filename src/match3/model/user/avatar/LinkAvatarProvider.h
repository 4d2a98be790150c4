#pragma once
// A picture whose address the reference carries: a user id, a colon and the address (a
// reference without a colon is all address). Two references are the same source when their
// user ids are. The address comes from another player's profile, so only an https address of
// a public host is fetched (AvatarReferences), at most 8 MiB and 4096 pixels a side.

#include "match3/model/user/avatar/IAvatarProvider.h"

namespace match3 {

class LinkAvatarProvider : public IAvatarProvider {
public:
    // needUsercontent: the answer to needUsercontentLink.
    explicit LinkAvatarProvider(bool needUsercontent = true) : needUsercontent_(needUsercontent) {}

    AvatarProviderRequestPtr request(std::shared_ptr<IAvatarListener> listener,
                                     const AvatarSize& size, std::string_view scheme,
                                     std::string_view reference) override;
    std::string toGroup(std::string_view scheme, std::string_view reference) const override;
    bool shouldCache() const override { return true; }
    bool isSameSource(std::string_view reference1, std::string_view reference2) const override;
    bool needUsercontentLink() const override { return needUsercontent_; }

    // The address part of a reference.
    static std::string_view AddressOf(std::string_view reference);
    // Fetches a checked address for the scheme's request (the user-content provider's too).
    static AvatarProviderRequestPtr Fetch(std::shared_ptr<IAvatarListener> listener,
                                          std::string_view scheme, const std::string& address);

private:
    bool needUsercontent_;
};

}  // namespace match3
