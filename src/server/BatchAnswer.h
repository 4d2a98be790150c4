#pragma once
// What the game server's answer text says about one batch, read without trusting it: the
// batch is refused (`error` holds the value it is rejected with) or accepted with the entries
// that answer its calls. Reading never raises.
//
// An answer that is no JSON object, or whose "responses" is present and no array, refuses the
// batch with {code: "transport_error", data: what was wrong}; a "session_id" that is not the
// request's text refuses it with {code: "transport_error", data: "invalid session id"}; a
// non-empty "error" refuses it with the server's error. Empty means absent, null, false or "".
// The server's error (of the batch or of one call) is a record with a text "code" as the
// server sent it, and anything else wrapped as {code: "server_error", data: what it sent}.
// Entries that are no object, or whose "id" is not the decimal number of one of the calls
// (a text of digits or an integral number), and later entries for a call already answered,
// are ignored.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/Value.h"

namespace kestrel {

struct BatchAnswer {
    struct Entry {
        // The call's position in the batch, from 0.
        size_t call = 0;
        bool resolved = false;
        // The entry's "result" when resolved, its "error" otherwise.
        Value value;
    };

    bool accepted = false;
    Value error;
    std::vector<Entry> entries;

    static BatchAnswer Read(std::string_view text, const std::string& sessionId, size_t callCount);
    // {code, data}: the shape of the client's own errors.
    static Value Failure(const char* code, const Value& data);
};

}  // namespace kestrel
