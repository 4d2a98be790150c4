#pragma once
// A server token as a token-carrying call needs it: the text to send, and the way to mark
// it refused when the server answers "bad_token".

#include <string>

namespace kestrel {

class IServerToken {
public:
    virtual ~IServerToken() = default;
    // The whole token text, sent as the call's "token".
    virtual const std::string& getToken() const = 0;
    // Marks the token refused; only the first call has an effect.
    virtual void invalidateToken() = 0;
};

}  // namespace kestrel
