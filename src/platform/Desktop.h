#pragma once
// Services of a desktop host besides its window: the system clipboard's text and opening an
// address (a web page, a mail address) with the system's handler.

#include <optional>
#include <string>

namespace kestrel::platform {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    // The clipboard's text; none when it holds no text.
    virtual std::optional<std::string> getText() = 0;
    // Raises std::runtime_error naming the cause when the system refuses.
    virtual void setText(const std::string& text) = 0;
};

class IAddressOpener {
public:
    virtual ~IAddressOpener() = default;
    // Raises std::runtime_error naming the address when the system cannot open it.
    virtual void open(const std::string& address) = 0;
};

}  // namespace kestrel::platform
