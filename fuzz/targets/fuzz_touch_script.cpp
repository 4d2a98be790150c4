// The field tool's touch scripts: any text either parses or is refused with a TouchScriptError
// naming its line; what parses keeps the rules the reader promises (times in order and within
// the limit, touches on the stage, one finger that goes down before it moves and is lifted by
// the end, frame names once each).
#include <cstddef>
#include <cstdint>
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
    for (const TouchScript::Event& e : script.events()) {
        if (e.time < time || e.time > TouchScript::MaxTime)
            fuzz::fault("an event out of time order or past the limit");
        time = e.time;
        if (e.kind == TouchScript::Kind::Frame) {
            if (!names.insert(e.name).second)
                fuzz::fault("a frame named twice", e.name);
            continue;
        }
        if (!(e.x >= 0 && e.x <= Width && e.y >= 0 && e.y <= Height))
            fuzz::fault("a touch off the stage");
        if ((e.kind == TouchScript::Kind::Down) == down)
            fuzz::fault("a finger down twice, or moved or lifted while up");
        down = e.kind != TouchScript::Kind::Up;
    }
    if (down)
        fuzz::fault("a finger never lifted");
    return 0;
}
