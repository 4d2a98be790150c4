/*
 * Chooses the identity a feedback is sent under and forwards the texts to the debug service,
 * keeping no state.
 */
#include "match3/debug/host/Feedback.h"

#include "match3/app/GemvaleContext.h"
#include "match3/debug/DebugServer.h"
#include "match3/service/save/DeviceID.h"

namespace match3 {

Feedback& Feedback::Instance() {
    static Feedback instance;
    return instance;
}

// A game model that has no user yet falls through to the device id as well.
std::string Feedback::SenderUid(GemvaleContext& context) {
    if (GameModel* model = context.gameModel())
        if (const std::shared_ptr<UserState>& user = model->user())
            return user->getUID();
    return "device:" + DeviceID::Instance().getDeviceID();
}

kestrel::PromisePtr Feedback::sendFeedback(GemvaleContext& context, const std::string& message,
                                           const std::string& email) {
    return DebugServer::Instance().sendFeedback(SenderUid(context), message, email, context);
}

}  // namespace match3
