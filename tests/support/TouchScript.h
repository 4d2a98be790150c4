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
//
// TIME is whole milliseconds of field time from the start, 0 to MaxTime, never less than the
// time of the line before; X and Y are plain decimal numbers within the stage. One finger
// only: a down while it is down, a move or up while it is up, and a down never lifted are
// errors. A frame's NAME is a plain file name (letters, digits, '_', '-' and '.', not starting
// with '.', at most 64 characters) and is named once. Every error raises TouchScriptError as
// "SOURCE:LINE: what is wrong".

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {
class ISceneInput;
}

namespace match3::testsupport {

class TouchScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TouchScript {
public:
    enum class Kind { Down, Move, Up, Frame };

    struct Event {
        int64_t time = 0;
        Kind kind = Kind::Down;
        double x = 0;
        double y = 0;
        // The frame's name.
        std::string name;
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
    // a frame calls `frame` with its name (nothing without one).
    void dispatchDue(int64_t now, kestrel::ISceneInput& input,
                     const std::function<void(const std::string&)>& frame = {});

private:
    std::vector<Event> events_;
    size_t next_ = 0;
    // The finger's input while it is down; -1 when up.
    int32_t finger_ = -1;
};

}  // namespace match3::testsupport
