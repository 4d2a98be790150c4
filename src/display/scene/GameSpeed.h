#pragma once
// The developer's control of game speed: an index into the speed table (4, normal speed, at
// the start), fast forward while its key is held, and single-step mode, in which game time
// runs only by single steps. Changes of the index are logged as "Frame rate set to $(val)%".

#include <array>
#include <cstdint>

namespace kestrel {

class GameSpeed {
public:
    static constexpr std::array<double, 9> Table = {0, 0.1, 0.25, 0.5, 1, 1.5, 2, 5, 25};
    static constexpr int32_t NormalRate = 4;

    int32_t rate() const { return rate_; }
    bool fastForward() const { return fastForward_; }
    bool singleStepMode() const { return singleStepMode_; }
    void setFastForward(bool held) { fastForward_ = held; }
    void enterSingleStepMode() { singleStepMode_ = true; }

    // Out of single-step mode, rate unchanged and nothing logged; otherwise one step faster.
    void speedUp();
    // Out of single-step mode at rate 0; otherwise one step slower. Logs either way.
    void speedDown();
    // The factor game time runs at now.
    double factor() const;

private:
    void logRate() const;

    int32_t rate_ = NormalRate;
    bool fastForward_ = false;
    bool singleStepMode_ = false;
};

}  // namespace kestrel
