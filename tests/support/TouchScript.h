#pragma once
// A timed touch script: one finger's touches on the stage and the moments to take a picture,
// read from a small text and dispatched into the scene's input as the field's clock advances
// (the field tool's --touches, and tests that drive a field by touch).
//
// One event a line, blank lines and '#' comments (to the end of the line) skipped:
//
//   TIME down X Y     the finger goes down at stage pixel (X, Y)
//   TIME move X Y     it moves there
//   TIME up X Y       it moves there and is lifted
//   TIME frame NAME   a picture of the stage is wanted, named NAME
//   TIME key down|up CODE   a key (its code, 0 to 255) pressed or released
//   TIME hover X Y    the pointer moves there with the finger up (a passive move)
//   TIME wheel X Y DELTA    the pointer moves there and the wheel turns by DELTA (a plain
//                     number, '-' before it for a negative turn)
//
// TIME is whole milliseconds of field time from the start, 0 to MaxTime, never less than the
// time of the line before; X and Y are plain decimal numbers within the stage. One finger
// only: a down while it is down, a move or up while it is up, a hover while it is down, and a
// down never lifted are errors. The pointer of hover and wheel is the finger's input when it
// goes down, as a mouse's is. A key pressed again while down repeats (as a held key does); one
// released while up, or never released, is an error; Shift (16), Control (17), Alt (18) and Command
// (15) held set the modifier flags of the keys after them, and every key reaches GlobalKeyState as
// the host's do. A frame's NAME is a plain file name (letters, digits, '_', '-' and '.', not
// starting with '.', at most 64 characters) and is named once. Every error raises TouchScriptError
// as "SOURCE:LINE: what is wrong".
//
// Key codes are the platform's (platform/Input.h): letters their capital ASCII code (S 83,
// Z 90), digits 48 to 57, Escape 27, Space 32. Each line is one plain timed event of a person's
// mouse and keys, so the same file also plays through a host's stage (the editor store's
// recorded session, tests/data/touches/editor-session.touches, in EditorStoreGpuTest) and into
// a real window.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {
class ISceneInput;
class Scene;
}  // namespace kestrel

namespace match3::testsupport {

class TouchScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TouchScript {
public:
    enum class Kind { Down, Move, Up, Frame, Key, Hover, Wheel };

    struct Event {
        int64_t time = 0;
        Kind kind = Kind::Down;
        double x = 0;
        double y = 0;
        // The frame's name.
        std::string name;
        // A key's code and whether it goes down; a wheel's turn.
        int32_t code = 0;
        bool keyDown = false;
        double delta = 0;
        // The line of the script, from 1.
        int32_t line = 0;
    };

    // Ten minutes of field time: a script cannot keep the tool stepping for longer.
    static constexpr int64_t MaxTime = 600000;
    // Scripts larger than this are refused unread.
    static constexpr size_t MaxBytes = 1 << 20;

    // The script in `text`, named `source` in its errors, on a stage of width × height pixels.
    static TouchScript Parse(std::string_view text, const std::string& source, double width,
                             double height);
    // The script in the file at `path`; one that cannot be read raises TouchScriptError
    // "cannot read PATH".
    static TouchScript ReadFile(const std::string& path, double width, double height);

    const std::vector<Event>& events() const { return events_; }
    // The time of the last event; 0 for an empty script.
    int64_t endTime() const { return events_.empty() ? 0 : events_.back().time; }
    // Every event has been dispatched.
    bool done() const { return next_ == events_.size(); }

    // Dispatches, in order, every event not dispatched yet whose time is at most `now`: a
    // touch is handed to the input and processed at once (as the scene's input pass does);
    // a frame calls `frame` with its name (nothing without one); a key goes to the scene's
    // keyboard listeners (a key without a scene raises TouchScriptError "SOURCE:LINE: a key
    // needs a scene").
    void dispatchDue(int64_t now, kestrel::ISceneInput& input,
                     const std::function<void(const std::string&)>& frame = {},
                     kestrel::Scene* scene = nullptr);

private:
    std::vector<Event> events_;
    size_t next_ = 0;
    std::string source_;
    // The finger's input while it is down; -1 when up.
    int32_t finger_ = -1;
    // The pointer's input while it hovers with the finger up; -1 when there is none.
    int32_t pointer_ = -1;
    // The modifier keys held.
    bool shift_ = false, control_ = false, alt_ = false, command_ = false;
};

}  // namespace match3::testsupport
