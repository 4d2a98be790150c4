#pragma once
// The channel of Facebook analytics events, beside the analytics sink: parameters are
// flattened to dotted keys and handed to at most one connection; with none, events are
// dropped (hosts without Facebook analytics).

#include <memory>
#include <string>

#include "analytics/IFBAConnection.h"

namespace kestrel {

class FacebookAnalyticsManager {
public:
    // Containers nested deeper than this are refused (parameters may hold cycles).
    static constexpr int MaxDepth = 64;

    static FacebookAnalyticsManager& Instance();

    void set_connection(std::shared_ptr<IFBAConnection> connection) {
        connection_ = std::move(connection);
    }
    // Flattens params (null: an empty record) and hands them to the connection, if any.
    void send_event(const std::string& event, const Value& params);

    // Booleans, numbers and texts under the keys from the top down to them joined with ".",
    // list positions as "0", "1", ...; null and undefined write nothing; a plain value at the
    // top goes under the empty key. A later value of the same key replaces an earlier one in
    // its place. Any other kind of value, or nesting beyond MaxDepth, raises an error naming
    // its key.
    static Record Flatten(const Value& params);

private:
    std::shared_ptr<IFBAConnection> connection_;
};

}  // namespace kestrel
