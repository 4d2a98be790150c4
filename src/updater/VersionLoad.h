#pragma once
// The one HTTP load every version query makes: checked to go over https (or, for tests, to
// a loopback address; any address in developer builds), then a GET whose promise resolves
// with the text or the bytes of a 2xx answer and rejects with the loader's error.

#include <optional>
#include <string>

#include "net/http/HttpLoadData.h"
#include "promise/Promise.h"

namespace kestrel {

class VersionLoad {
public:
    // Why the address may not be read in this build, or nothing when it may.
    static std::optional<std::string> Refusal(const std::string& url);
    static PromisePtr Get(const HttpRequest& request, HttpLoadData::Format format);
    // The query parameter ts: the calendar time in whole seconds, so no cache on the way
    // answers with an old file.
    static std::string TimeStamp();
};

}  // namespace kestrel
