/*
 * Passes the outcome of the debug server's log upload to a callback, reducing every failure to
 * false and null.
 */
#include "match3/service/utils/SendLog.h"

#include "match3/debug/DebugServer.h"

namespace match3 {

using kestrel::Value;

SendLog& SendLog::Instance() {
    static SendLog instance;
    return instance;
}

void SendLog::run(Callback callback) {
    // Each handler keeps its own copy of the callback, which therefore outlives this call.
    DebugServer::Instance().sendLog()->then(
        [callback](const Value& result) {
            callback(true, result);
            return Value();
        },
        [callback](const Value&) {
            callback(false, Value(nullptr));
            return Value();
        });
}

}  // namespace match3
