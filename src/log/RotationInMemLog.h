#pragma once
// The application log in memory (builds without file access): a ring of `rotation` text
// buffers. Lines go to the current buffer; once it holds maxLogSize bytes or more, the
// oldest buffer is emptied and becomes the current one, so whole buffers of the oldest
// lines are dropped. Buffers are reused, never reallocated after they have grown.

#include <cstddef>
#include <string>
#include <vector>

#include "log/Logger.h"

namespace kestrel {

class RotationInMemLog : public ILogHandler, public ILogBuffer {
public:
    // A rotation below 1 counts as 1.
    RotationInMemLog(int maxLogSize, int rotation);

    bool willAccept(const LogLevel&) override { return true; }
    void log(const LogLevel& level, std::string_view sender, std::string_view tmpl,
             const Value& data) override;
    // The buffers from the oldest to the current one.
    ByteArray getCollectedLog() override;

private:
    // The buffer `age` steps older than the current one (0 is the current one).
    std::string& buffer(size_t age) { return buffers_[(head_ + age) % buffers_.size()]; }

    size_t maxLogSize_;
    std::vector<std::string> buffers_;
    size_t head_ = 0;
};

}  // namespace kestrel
