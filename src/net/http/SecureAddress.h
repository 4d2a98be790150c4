#pragma once
// Whether an address may carry the game's requests: https, or plain http to a loopback host
// (the stand-ins the tests start on this machine). Developer builds may allow more; that is
// the caller's to decide.

#include <string>

namespace kestrel {

bool IsSecureOrLoopback(const std::string& url);

}  // namespace kestrel
