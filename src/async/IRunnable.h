#pragma once
// The body of a green thread: each run() performs one step and answers
// GreenThread::FINISH (0), YIELD (1) or WAIT (2).

namespace kestrel {

class IRunnable {
public:
    virtual ~IRunnable() = default;
    virtual int run() = 0;
};

}  // namespace kestrel
