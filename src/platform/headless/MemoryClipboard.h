#pragma once
// A clipboard in memory for tests and headless runs. It can be told to refuse writes as a
// system clipboard may.

#include <optional>
#include <string>

#include "platform/Desktop.h"

namespace kestrel::platform {

class MemoryClipboard : public IClipboard {
public:
    std::optional<std::string> getText() override { return text_; }
    void setText(const std::string& text) override;

    // Empties the clipboard (no text at all).
    void clear() { text_.reset(); }
    // Every later write raises std::runtime_error with the reason; empty: writes succeed.
    void refuseWrites(std::string reason) { refusal_ = std::move(reason); }
    int writeCount() const { return writes_; }

private:
    std::optional<std::string> text_;
    std::string refusal_;
    int writes_ = 0;
};

}  // namespace kestrel::platform
