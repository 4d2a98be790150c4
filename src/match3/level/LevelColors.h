#pragma once
// The colours in play in a level (one flag per colour, by colour index), whether the engine
// keeps their visual order, and the default weights of generators that use the defaults.

#include <array>
#include <cstdint>

#include "match3/level/Color.h"
#include "match3/level/generator/GeneratorWeights.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class LevelColors {
public:
    // All eight colours on, lockVisual off, default weights.
    void reset();
    // All colours off; lockVisual and the default weights stay.
    void clear();
    bool has(const Color& color) const { return enabled_[index(color)]; }
    void add(const Color& color) { enabled_[index(color)] = true; }
    void remove(const Color& color) { enabled_[index(color)] = false; }
    // Only the first `count` exact colours, purple first. A count above 6 raises the error
    // of Color::Exact once the six are on.
    void setFromCount(int32_t count);

    bool lockVisual() const { return lockVisual_; }
    void setLockVisual(bool value) { lockVisual_ = value; }
    GeneratorWeights& default_generator() { return defaultGenerator_; }
    const GeneratorWeights& default_generator() const { return defaultGenerator_; }

    // "lockVisual" when set, the list "colors" of {"id"} for the enabled colours in colour
    // index order, then the object "gen" with the weights unless they are the defaults.
    void store(kestrel::IStore& store) const;
    // From "colors" (or the older bit set "bits"), "gen" and "lockVisual". Raises
    // LevelParseError "bad_colorset" when neither "colors" nor a non-negative "bits" is
    // there, and LevelDataError "invalid_color_index" for a "colors" id that names no colour.
    void read(kestrel::IRead& read);

private:
    static size_t index(const Color& color) { return static_cast<size_t>(color.get_index()); }

    std::array<bool, Color::Count> enabled_{};
    bool lockVisual_ = false;
    GeneratorWeights defaultGenerator_;
};

}  // namespace match3
