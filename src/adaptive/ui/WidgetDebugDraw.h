#pragma once
// Whether widgets draw their debug frames: the developer flag "debug-draw", read once per
// frame of a renderer rather than once per widget.

#include <functional>
#include <optional>
#include <string>

#include "data/Value.h"

namespace kestrel {

class Render2D;

class WidgetDebugDraw {
public:
    using FlagReader = std::function<std::optional<Value>(const std::string&)>;

    // The flag as read at the renderer's current frame.
    static bool Enabled(const Render2D& render);
    // How the flag is read; null restores the process's developer flags. Forgets the last read.
    static void SetFlagReader(FlagReader reader);
};

}  // namespace kestrel
