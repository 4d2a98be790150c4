#pragma once
// The speech bubbles that level scripts show.

namespace match3 {

class SpeechManager {
public:
    void reset() {}
};

}  // namespace match3
