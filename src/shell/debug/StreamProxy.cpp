/*
 * Gathers chunks in a buffer and logs the complete lines; onClose() logs the rest.
 */
#include "shell/debug/StreamProxy.h"

#if defined(GEMVALE_DEVELOPER)

#include "log/Logger.h"

namespace kestrel {

void StreamProxy::onData(const std::string& chunk) {
    for (char c : chunk) {
        // The chunks "a\r" and "\nb" leave "a\nb" in the buffer: "a" is logged and "b" stays.
        if (c == '\n' && !buffer_.empty() && buffer_.back() == '\r')
            buffer_.back() = '\n';
        else
            buffer_.push_back(c);
    }
    const size_t last = buffer_.rfind('\n');
    if (last == std::string::npos)
        return;
    // The last newline itself is dropped, while earlier ones stay inside the message.
    std::string text = buffer_.substr(0, last);
    buffer_.erase(0, last + 1);
    emit(text);
}

void StreamProxy::onClose() {
    if (buffer_.empty())
        return;
    std::string text;
    text.swap(buffer_);
    emit(text);
}

void StreamProxy::emit(const std::string& text) {
    Log.log(level_, Sender, "$(m)", Record{{"m", text}});
}

}  // namespace kestrel

#endif
