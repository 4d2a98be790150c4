// The field tool's touch scripts: any text either parses or is refused with a TouchScriptError
// naming its line; what parses keeps the rules the reader promises (times in order and within
// the limit, touches, hovers and wheel turns on the stage, one finger that goes down before it
// moves and is lifted by the end, no hover while it is down, key codes within a byte and
// released by the end, frame names once each).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "support/FuzzCheck.h"
#include "support/TouchScript.h"

using match3::testsupport::TouchScript;
using match3::testsupport::TouchScriptError;
using namespace kestrel;

namespace {

constexpr double Width = 640;
constexpr double Height = 480;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TouchScript script;
    try {
        script = TouchScript::Parse(fuzz::textOf(data, size), "fuzz", Width, Height);
    } catch (const TouchScriptError& e) {
        if (std::string(e.what()).rfind("fuzz:", 0) != 0)
            fuzz::fault("an error that does not name the script", e.what());
        return 0;
    }
    int64_t time = 0;
    bool down = false;
    std::set<std::string> names;
    std::map<int32_t, int32_t> keys;
    for (const TouchScript::Event& e : script.events()) {
        if (e.time < time || e.time > TouchScript::MaxTime)
            fuzz::fault("an event out of time order or past the limit");
        time = e.time;
        if (e.kind == TouchScript::Kind::Frame) {
            if (!names.insert(e.name).second)
                fuzz::fault("a frame named twice", e.name);
            continue;
        }
        if (e.kind == TouchScript::Kind::Key) {
            if (e.code < 0 || e.code > 255)
                fuzz::fault("a key code outside a byte");
            if (e.keyDown)
                ++keys[e.code];
            else if (keys.erase(e.code) == 0)
                fuzz::fault("a key released while up");
            continue;
        }
        if (!(e.x >= 0 && e.x <= Width && e.y >= 0 && e.y <= Height))
            fuzz::fault("a touch off the stage");
        if (e.kind == TouchScript::Kind::Wheel) {
            if (!std::isfinite(e.delta))
                fuzz::fault("a wheel turn that is not a number");
            continue;
        }
        if (e.kind == TouchScript::Kind::Hover) {
            if (down)
                fuzz::fault("a hover while the finger is down");
            continue;
        }
        if ((e.kind == TouchScript::Kind::Down) == down)
            fuzz::fault("a finger down twice, or moved or lifted while up");
        down = e.kind != TouchScript::Kind::Up;
    }
    if (down)
        fuzz::fault("a finger never lifted");
    if (!keys.empty())
        fuzz::fault("a key never released");
    return 0;
}
