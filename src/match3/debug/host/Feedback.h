#pragma once
// Player feedback with the sender's identity: the current account's uid when an account is
// loaded, otherwise "device:" followed by the device id; sent by the debug service.

#include <string>

#include "promise/Promise.h"

namespace match3 {

class GemvaleContext;

class Feedback {
public:
    static Feedback& Instance();

    // The uid as above, then DebugServer::sendFeedback, whose promise it returns.
    kestrel::PromisePtr sendFeedback(GemvaleContext& context, const std::string& message,
                                     const std::string& email);
    static std::string SenderUid(GemvaleContext& context);
};

}  // namespace match3
