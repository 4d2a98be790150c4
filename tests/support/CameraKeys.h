#pragma once
// The field tool's keys over a field harness with a level loaded, each one an engine camera
// notification handed to the field as a level script would cause it:
//   'n' next zone: a flight to the level's next named zone (in file order, after the first,
//       wrapping round), unlocking the camera;
//   's' resize: the window to the next size of 11 × 7, 7 × 11 and 9 × 9 cells, unlocking it;
//   'u' unlock: unlocks a locked camera, and locks an unlocked one (a flight back to the
//       engine's active frame);
//   'r' reset: the camera back on the engine's active frame at once, locked.
// settle() then runs the field until the camera stands still.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace match3 {
class EngineZone;
}

namespace match3::testsupport {

class FieldHarness;

class CameraKeys {
public:
    // The harness must have a level loaded and outlive the keys.
    explicit CameraKeys(FieldHarness& harness);

    // False for a key that is none of the above (nothing is done then).
    bool press(char key);
    // Steps the field at `dt` until the camera stands still, for at most `limit` seconds;
    // false when it still moves then.
    bool settle(double dt = 1.0 / 60, double limit = 30);

private:
    void nextZone();
    void resize();
    void toggleUnlock();
    void reset();

    FieldHarness& harness_;
    // The level's named zones in file order.
    std::vector<EngineZone*> zones_;
    // The zone the last flight went to, and the list the camera's path is taken from.
    size_t zone_ = 0;
    std::vector<EngineZone*> path_;
    size_t size_ = 0;
};

}  // namespace match3::testsupport
