/*
 * Appends lines to the current buffer of a ring and moves to the oldest buffer, emptying it, when
 * the current one is full.
 */
#include "log/RotationInMemLog.h"

#include "log/LogLine.h"

namespace kestrel {

RotationInMemLog::RotationInMemLog(int maxLogSize, int rotation)
    : maxLogSize_(maxLogSize < 0 ? 0 : static_cast<size_t>(maxLogSize)),
      buffers_(rotation < 1 ? 1 : static_cast<size_t>(rotation)) {}

void RotationInMemLog::log(const LogLevel& level, std::string_view sender, std::string_view tmpl,
                           const Value& data) {
    std::string& current = buffer(0);
    size_t before = current.size();
    try {
        LogLine::AppendTo(current, level, sender, tmpl, data);
        current += '\n';
    } catch (...) {
        // Logging never raises; a line that could not be formed is dropped whole.
        current.resize(before);
        return;
    }
    if (current.size() >= maxLogSize_) {
        // Stepping back makes the former current buffer age 1. With 3 buffers head_ goes 0, 2, 1,
        // 0; adding the size first keeps the unsigned subtraction from wrapping. With a single
        // buffer the whole log is emptied.
        head_ = (head_ + buffers_.size() - 1) % buffers_.size();
        buffer(0).clear();
    }
}

ByteArray RotationInMemLog::getCollectedLog() {
    std::vector<uint8_t> out;
    // Tests before decrementing, so the unsigned age runs from size - 1 down to 0 and stops.
    for (size_t age = buffers_.size(); age-- > 0;) {
        const std::string& b = buffer(age);
        out.insert(out.end(), b.begin(), b.end());
    }
    return ByteArray(std::move(out));
}

}  // namespace kestrel
