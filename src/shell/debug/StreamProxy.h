#pragma once
// Reads one output stream of a build process into log lines. Each chunk is taken as UTF-8
// text with every CR LF pair turned into LF and appended to the buffer; when the buffer then
// holds a newline, the text before the last newline is logged as one message (sender
// "packager", template "$(m)", the text as m) and the buffer keeps what follows it. At the
// stream's close a non-empty buffer is logged the same way. A CR LF pair split between two
// chunks is joined too. Developer builds only.

#if defined(GEMVALE_DEVELOPER)

#include <string>

#include "log/LogLevel.h"

namespace kestrel {

class StreamProxy {
public:
    static constexpr const char* Sender = "packager";

    explicit StreamProxy(const LogLevel& level) : level_(level) {}

    void onData(const std::string& chunk);
    void onClose();
    const std::string& buffer() const { return buffer_; }

private:
    void emit(const std::string& text);

    const LogLevel& level_;
    std::string buffer_;
};

}  // namespace kestrel

#endif
