/*
 * Stores text in memory; a refused write throws before the count or the text changes.
 */
#include "platform/headless/MemoryClipboard.h"

#include <stdexcept>

namespace kestrel::platform {

void MemoryClipboard::setText(const std::string& text) {
    if (!refusal_.empty())
        throw std::runtime_error("cannot set the clipboard's text: " + refusal_);
    ++writes_;
    text_ = text;
}

}  // namespace kestrel::platform
