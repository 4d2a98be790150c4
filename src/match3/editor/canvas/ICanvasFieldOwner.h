#pragma once
// What the canvas field reports to the one that owns it (the canvas widget; a test rig's plain
// owner in tests). Only the reports of what the field does so far are here: the edit reports
// of the editing primitives, the symbol factories of the generator and tool icons and the
// editor context join it with them.

namespace match3 {

class Padlock;
class Wave;

class ICanvasFieldOwner {
public:
    virtual ~ICanvasFieldOwner() = default;
    // The selected wave changed (null: none); the widget sends it on as "wave.active".
    virtual void onActiveWaveChanged(Wave* wave) = 0;
    // The selected padlock changed (null: none); the widget sends it on as "padlock.active".
    virtual void onActivePadlockChanged(Padlock* padlock) = 0;
};

}  // namespace match3
