/*
 * Turns a text of timed touch, pointer, wheel, key and frame lines into checked events, then plays
 * them into a scene input as time passes. Parsing does all the checking: it follows which finger
 * and keys are down and stops at the first bad line with an error naming source and line. Playback
 * relies on that, so it takes coordinates and down/up order as given. A cursor into the events,
 * the input ids and the modifier flags stay in the script between dispatch calls, so one script is
 * played once, forward.
 */
#include "support/TouchScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>

#include "app/Device.h"
#include "display/scene/ISceneInput.h"
#include "match3/play/PlayFiles.h"
#include "platform/Input.h"

namespace match3::testsupport {

namespace {

// Digits with an optional fraction: no sign, exponent, hexadecimal or words, so that what
// strtod would take beyond plain pixels never gets in.
bool PlainNumber(const std::string& word, double& value) {
    // Scans by hand and calls strtod last, when the whole word is known to be digits with an
    // optional fraction. "12.5" passes; "12.", ".5", "-3" and the empty word do not.
    size_t i = 0;
    size_t digits = 0;
    while (i < word.size() && word[i] >= '0' && word[i] <= '9')
        ++i, ++digits;
    if (digits == 0)
        return false;
    if (i < word.size() && word[i] == '.') {
        ++i;
        size_t fraction = 0;
        while (i < word.size() && word[i] >= '0' && word[i] <= '9')
            ++i, ++fraction;
        if (fraction == 0)
            return false;
    }
    // Leftover characters refuse the word, and at most 9 digits may stand before the point, so a
    // value stays below 1000000000 and later casts to integers cannot overflow.
    if (i != word.size() || digits > 9)
        return false;
    value = std::strtod(word.c_str(), nullptr);
    return std::isfinite(value);
}

// With no slash in the accepted set and no leading dot, a name cannot climb to another folder:
// "..", "a/b" and ".x" are refused, while "a.b-1" passes.
bool PlainName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '.')
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

// Stream formatting leaves off trailing zeros, so a limit reads "480" in an error where
// std::to_string would give "480.000000".
std::string Pixels(double size) {
    std::ostringstream out;
    out << size;
    return out.str();
}

}  // namespace

// Reads line by line in one pass. The locals carry what a later line is checked against: the last
// event's time and line, the line the finger went down on, the frame names used and the keys held.
// An empty text, or one of comments alone, gives a script without events.
TouchScript TouchScript::Parse(std::string_view text, const std::string& source, double width,
                               double height) {
    TouchScript script;
    int32_t number = 0;
    // 0 means the finger is up; line numbers start at 1, so no real line is mistaken for it.
    int32_t downLine = 0;
    int64_t lastTime = 0;
    int32_t lastLine = 0;
    std::map<std::string, int32_t> frames;
    // Key codes held, with the line each went down on.
    std::map<int32_t, int32_t> keys;
    script.source_ = source;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A last line without a newline runs to the end of the text; `at` then goes one past the
        // size, which ends the loop.
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(at, end - at));
        at = end + 1;
        // Counted before blank and comment lines are skipped, so errors give the line as an editor
        // shows it.
        ++number;
        // Always throws, so the code after a failed check may rely on what was checked, such as
        // the word count before words[2] is read.
        const auto fail = [&](const std::string& what) {
            throw TouchScriptError(source + ":" + std::to_string(number) + ": " + what);
        };
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        // Splitting on whitespace also swallows the carriage return of a CRLF line ending.
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;)
            words.push_back(word);
        if (words.empty())
            continue;

        Event event;
        event.line = number;
        double time = 0;
        // The range is compared as a double, before the cast to an integer. "16.0" is accepted as
        // 16, "16.5" is refused.
        if (!PlainNumber(words[0], time) || time != std::floor(time) ||
            time > static_cast<double>(MaxTime))
            fail("the time '" + words[0] + "' is not a whole number of milliseconds from 0 to " +
                 std::to_string(MaxTime));
        event.time = static_cast<int64_t>(time);
        // Equal times are allowed and keep their order in the text: 100 then 100 passes, 100 then
        // 90 fails.
        if (event.time < lastTime)
            fail("the time " + std::to_string(event.time) + " comes before the time " +
                 std::to_string(lastTime) + " of line " + std::to_string(lastLine));
        if (words.size() < 2)
            fail(
                "an event is missing after the time (down, move, up, frame, key, hover or "
                "wheel)");
        // Reads words[2] and words[3], so each caller checks the word count first. There is no
        // test for negative values because PlainNumber takes no sign; the edges 0 and width or
        // height themselves are allowed.
        const auto position = [&]() {
            if (!PlainNumber(words[2], event.x) || event.x > width)
                fail("x '" + words[2] + "' is not a number from 0 to " + Pixels(width));
            if (!PlainNumber(words[3], event.y) || event.y > height)
                fail("y '" + words[3] + "' is not a number from 0 to " + Pixels(height));
        };
        const std::string& kind = words[1];
        if (kind == "frame") {
            if (words.size() != 3)
                fail("frame takes one name");
            event.kind = Kind::Frame;
            event.name = words[2];
            if (!PlainName(event.name))
                fail("the frame name '" + event.name +
                     "' is not a plain file name (letters, digits, '_', '-' and '.', not "
                     "starting with '.', at most 64 characters)");
            // emplace leaves an existing entry alone, so on a repeat `first` still holds the line
            // that used the name first.
            const auto [first, added] = frames.emplace(event.name, number);
            if (!added)
                fail("the frame '" + event.name + "' is named again (first on line " +
                     std::to_string(first->second) + ")");
        } else if (kind == "key") {
            event.kind = Kind::Key;
            double code = 0;
            if (words.size() != 4 || (words[2] != "down" && words[2] != "up"))
                fail("key takes down or up and a key code");
            if (!PlainNumber(words[3], code) || code != std::floor(code) || code > 255)
                fail("the key code '" + words[3] + "' is not a whole number from 0 to 255");
            event.code = static_cast<int32_t>(code);
            event.keyDown = words[2] == "down";
            const auto held = keys.find(event.code);
            if (!event.keyDown && held == keys.end())
                fail("the key " + words[3] + " is released while up");
            // A repeated down of a held key is accepted, as a keyboard's auto-repeat would send
            // it; emplace keeps the line of the first down, and one up releases the key.
            if (event.keyDown)
                keys.emplace(event.code, number);
            else
                keys.erase(held);
        } else if (kind == "hover") {
            event.kind = Kind::Hover;
            if (words.size() != 4)
                fail("hover takes x and y");
            position();
            if (downLine != 0)
                fail("hover while the finger is down (since line " + std::to_string(downLine) +
                     ")");
        } else if (kind == "wheel") {
            event.kind = Kind::Wheel;
            if (words.size() != 5)
                fail("wheel takes x, y and a delta");
            position();
            // The delta is the one number that may be negative, so its sign is taken off before
            // PlainNumber and put back after. "-3" gives -3; "-" alone and "--3" are refused.
            const bool negative = !words[4].empty() && words[4][0] == '-';
            if (!PlainNumber(negative ? words[4].substr(1) : words[4], event.delta))
                fail("the wheel delta '" + words[4] + "' is not a plain number");
            if (negative)
                event.delta = -event.delta;
        } else if (kind == "down" || kind == "move" || kind == "up") {
            event.kind = kind == "down" ? Kind::Down : kind == "move" ? Kind::Move : Kind::Up;
            if (words.size() != 4)
                fail(kind + " takes x and y");
            position();
            if (event.kind == Kind::Down) {
                if (downLine != 0)
                    fail("the finger is down already (since line " + std::to_string(downLine) +
                         ")");
                downLine = number;
            } else {
                if (downLine == 0)
                    fail(kind + " while the finger is up");
                if (event.kind == Kind::Up)
                    downLine = 0;
            }
        } else {
            fail("unknown event '" + kind + "' (down, move, up, frame, key, hover or wheel)");
        }
        lastTime = event.time;
        lastLine = number;
        script.events_.push_back(std::move(event));
    }
    if (downLine != 0)
        throw TouchScriptError(source + ":" + std::to_string(downLine) +
                               ": the finger going down here is never lifted");
    // The map is ordered by key code, so with several keys still held the error names the lowest
    // code, not the earliest line.
    if (!keys.empty())
        throw TouchScriptError(source + ":" + std::to_string(keys.begin()->second) + ": the key " +
                               std::to_string(keys.begin()->first) +
                               " going down here is never released");
    return script;
}

TouchScript TouchScript::ReadFile(const std::string& path, double width, double height) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TouchScriptError(PlayFiles::CannotOpen(path, errno));
    std::string text;
    // One byte more than the limit is asked for, so an oversized file shows itself without being
    // read whole.
    text.resize(MaxBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail bits, which is the normal case; bad()
    // singles out a real read error.
    if (in.bad())
        throw TouchScriptError("cannot read " + path);
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > MaxBytes)
        throw TouchScriptError(path + ": larger than " + std::to_string(MaxBytes) +
                               " bytes; not a touch script");
    return Parse(text, path, width, height);
}

// Plays, in order, every event not yet played whose time is at most `now`. With events at 0, 40
// and 60, a call at 50 plays two and the next call at 60 plays the third. `frame` may be empty;
// `scene` may be null as long as no key event comes due.
void TouchScript::dispatchDue(int64_t now, kestrel::ISceneInput& input,
                              const std::function<void(const std::string&)>& frame,
                              kestrel::Scene* scene) {
    while (next_ < events_.size() && events_[next_].time <= now) {
        // The cursor moves on before the event is handled, so an event whose handling throws is
        // not played again.
        const Event& event = events_[next_++];
        switch (event.kind) {
            case Kind::Key: {
                if (!scene)
                    throw TouchScriptError(source_ + ":" + std::to_string(event.line) +
                                           ": a key needs a scene");
                namespace keys = kestrel::platform::keys;
                bool* modifier = event.code == keys::Shift     ? &shift_
                                 : event.code == keys::Control ? &control_
                                 : event.code == keys::Alt     ? &alt_
                                 : event.code == keys::Command ? &command_
                                                               : nullptr;
                // The flag changes before the event is built, so pressing Shift reports shiftKey
                // as true on its own down event and false on its up event.
                if (modifier)
                    *modifier = event.keyDown;
                // Updated ahead of dispatchKey, so a listener that looks at the global key state
                // finds this key already counted.
                kestrel::GlobalKeyState& state = kestrel::GlobalKeyState::Instance();
                if (event.keyDown)
                    state.keyDown(event.code);
                else
                    state.keyUp(event.code);
                kestrel::platform::KeyEvent key;
                key.keyCode = event.code;
                key.down = event.keyDown;
                key.ctrlKey = control_;
                key.controlKey = control_;
                key.commandKey = command_;
                key.shiftKey = shift_;
                key.altKey = alt_;
                input.dispatchKey(*scene, key);
                continue;
            }
            case Kind::Hover:
                // The hovering pointer keeps one input id over successive hovers, until a down
                // takes it over as the finger.
                if (pointer_ < 0)
                    pointer_ = input.beginInput();
                input.moveTouch(pointer_, event.x, event.y);
                break;
            case Kind::Wheel: {
                // The wheel turns at the finger if it is down, else at the hovering pointer, else
                // at a new pointer that then stays hovering.
                const int32_t id = finger_ >= 0    ? finger_
                                   : pointer_ >= 0 ? pointer_
                                                   : (pointer_ = input.beginInput());
                input.moveTouch(id, event.x, event.y);
                // Processes the move first, so the wheel comes after the pointer has reached its
                // new place.
                input.process();
                input.wheel(id, event.delta);
                continue;
            }
            case Kind::Down:
                // The hovering pointer presses, as a mouse does.
                finger_ = pointer_ >= 0 ? std::exchange(pointer_, -1) : input.beginInput();
                // The position is set before the press, so the touch begins at the script's point
                // and not where the input was last.
                input.moveTouch(finger_, event.x, event.y);
                input.beginTouch(finger_);
                break;
            case Kind::Move:
                input.moveTouch(finger_, event.x, event.y);
                break;
            case Kind::Up:
                // The move reaches the listeners before the release, as the finger's own would.
                input.moveTouch(finger_, event.x, event.y);
                input.process();
                input.endTouch(finger_);
                input.endInput(finger_);
                // Both ids are now -1, so the next hover, wheel or down begins a new input.
                finger_ = -1;
                break;
            case Kind::Frame:
                if (frame)
                    frame(event.name);
                // A frame moves no input, so it skips the process() below; earlier events of the
                // same call have already been processed when the callback runs.
                continue;
        }
        input.process();
    }
}

}  // namespace match3::testsupport
