/*
 * Matches byte patterns by recursive backtracking while counting the work done. match resets the
 * captures and the depth and enters doMatch, which walks the pattern in a loop and calls itself
 * through the capture and expansion helpers where a choice may have to be undone. Offsets into
 * subject and pattern are passed along, and a helper that fails puts the capture state back before
 * returning NoMatch. Steps gather in pending_ and go to the meter in batches; a refusal leaves the
 * search as a StepLimit exception.
 */
#include "lua/pattern/PatternMatcher.h"

#include <cstring>

namespace kestrel::pattern {

namespace {

constexpr unsigned char Escape = '%';

// The "C" locale's classes.
bool isUpper(unsigned c) {
    return c >= 'A' && c <= 'Z';
}
bool isLower(unsigned c) {
    return c >= 'a' && c <= 'z';
}
bool isAlpha(unsigned c) {
    return isUpper(c) || isLower(c);
}
bool isDigit(unsigned c) {
    return c >= '0' && c <= '9';
}
bool isAlnum(unsigned c) {
    return isAlpha(c) || isDigit(c);
}
bool isGraph(unsigned c) {
    return c >= 33 && c <= 126;
}

// An uppercase class letter negates its lowercase class. Anything that is not a class letter
// stands for itself and returns before the negation, so "%." matches only a dot.
bool matchClass(unsigned c, unsigned cl) {
    bool res;
    switch (isUpper(cl) ? cl - 'A' + 'a' : cl) {
        case 'a':
            res = isAlpha(c);
            break;
        case 'c':
            res = c < 32 || c == 127;
            break;
        case 'd':
            res = isDigit(c);
            break;
        case 'g':
            res = isGraph(c);
            break;
        case 'l':
            res = isLower(c);
            break;
        case 'p':
            res = isGraph(c) && !isAlnum(c);
            break;
        case 's':
            res = c == ' ' || (c >= '\t' && c <= '\r');
            break;
        case 'u':
            res = isUpper(c);
            break;
        case 'w':
            res = isAlnum(c);
            break;
        case 'x':
            res = isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            break;
        case 'z':
            res = c == 0;
            break;
        default:
            return cl == c;
    }
    return isUpper(cl) ? !res : res;
}

}  // namespace

Matcher::Matcher(std::string_view subject, std::string_view pattern, StepMeter* meter)
    : subject_(subject), pattern_(pattern), meter_(meter) {}

Matcher::~Matcher() = default;

void Matcher::step() {
    if (++pending_ >= StepBatch)
        flush();
}

void Matcher::flush() {
    const int64_t steps = pending_;
    // Cleared before the meter is asked, so a refusal does not leave the same steps to be charged
    // again. Without a meter the count is simply dropped.
    pending_ = 0;
    if (meter_ && steps > 0 && !meter_->charge(steps))
        throw StepLimit();
}

void Matcher::charge(int64_t steps) {
    pending_ += steps;
    if (pending_ >= StepBatch)
        flush();
}

size_t Matcher::match(size_t at, size_t from) {
    level_ = 0;
    depth_ = MaxDepth;
    return doMatch(at, from);
}

void Matcher::checkResult(int i) const {
    if (i >= level_) {
        // Index 0 is let through when there are no captures, because the callers then use the
        // whole match.
        if (i != 0)
            throw PatternError("invalid capture index %" + std::to_string(i + 1));
        return;
    }
    if (captures_[i].length == Unfinished)
        throw PatternError("unfinished capture");
}

// Returns the offset just past one pattern item, where its quantifier would stand: 1 further for
// "a", 2 for "%d", and past the ']' for a set.
size_t Matcher::classEnd(size_t p) const {
    const unsigned char c = pc(p++);
    if (c == Escape) {
        if (p >= pattern_.size())
            throw PatternError("malformed pattern (ends with '%')");
        return p + 1;
    }
    if (c == '[') {
        if (pc(p) == '^')
            p++;
        // The first character is consumed before looking for the ']', so a bracket in first place
        // is a member: "[]]" is one set of three bytes. Past the pattern's end pc gives 0, so the
        // loop comes round to the error check.
        do {
            if (p >= pattern_.size())
                throw PatternError("malformed pattern (missing ']')");
            // Skips the escaped character, so "%]" does not close the set.
            if (pc(p++) == Escape && p < pattern_.size())
                p++;
        } while (pc(p) != ']');
        return p + 1;
    }
    return p;
}

// Here p is the offset of '[' and ec that of the closing ']'.
bool Matcher::matchBracketClass(unsigned char c, size_t p, size_t ec) {
    // A long set costs in proportion to its length at every character it is tried on.
    charge(static_cast<int64_t>((ec - p) / 16));
    bool sig = true;
    if (pc(p + 1) == '^') {
        sig = false;
        p++;
    }
    while (++p < ec) {
        if (pc(p) == Escape) {
            p++;
            if (matchClass(c, pc(p)))
                return sig;
        } else if (pc(p + 1) == '-' && p + 2 < ec) {
            p += 2;
            // After the step of 2, p is at the upper bound and p - 2 at the lower one.
            if (pc(p - 2) <= c && c <= pc(p))
                return sig;
        } else if (pc(p) == c) {
            return sig;
        }
    }
    return !sig;
}

bool Matcher::singleMatch(size_t s, size_t p, size_t ep) {
    // Needed because sc returns 0 past the end, which "." or a negated set would otherwise accept
    // as a real byte.
    if (s >= subject_.size())
        return false;
    const unsigned char c = sc(s);
    switch (pc(p)) {
        case '.':
            return true;
        case Escape:
            return matchClass(c, pc(p + 1));
        case '[':
            return matchBracketClass(c, p, ep - 1);
        default:
            return pc(p) == c;
    }
}

size_t Matcher::matchBalance(size_t s, size_t p) {
    if (p + 1 >= pattern_.size())
        throw PatternError("malformed pattern (missing arguments to '%b')");
    if (sc(s) != pc(p))
        return NoMatch;
    const unsigned char open = pc(p);
    const unsigned char close = pc(p + 1);
    int count = 1;
    // Counts its own steps, since this scan does not pass through doMatch. "%b()" on "(a(b))c"
    // raises the count to 2 at offset 2, brings it to 0 at offset 5 and returns 6.
    while (++s < subject_.size()) {
        step();
        const unsigned char c = sc(s);
        // The closing character is tested first, so a pair of equal characters such as "%b''" ends
        // at the next quote instead of nesting.
        if (c == close) {
            if (--count == 0)
                return s + 1;
        } else if (c == open) {
            count++;
        }
    }
    return NoMatch;
}

// Takes as many repetitions as possible, then gives them back one at a time until the rest of the
// pattern matches. For ".*c" on "abcd" it takes 4 and succeeds after going back to 2, ending at 3.
size_t Matcher::maxExpand(size_t s, size_t p, size_t ep) {
    size_t i = 0;
    while (singleMatch(s + i, p, ep)) {
        step();
        i++;
    }
    for (;;) {
        const size_t res = doMatch(s + i, ep + 1);
        if (res != NoMatch)
            return res;
        if (i == 0)
            return NoMatch;
        i--;
    }
}

// Tries the rest of the pattern first and takes one more character only when that fails, which
// gives the shortest repetition.
size_t Matcher::minExpand(size_t s, size_t p, size_t ep) {
    for (;;) {
        const size_t res = doMatch(s, ep + 1);
        if (res != NoMatch)
            return res;
        if (!singleMatch(s, p, ep))
            return NoMatch;
        s++;
    }
}

size_t Matcher::startCapture(size_t s, size_t p, ptrdiff_t what) {
    if (level_ >= MaxCaptures)
        throw PatternError("too many captures");
    captures_[level_].start = s;
    captures_[level_].length = what;
    // Raised before the recursion so that the rest of the pattern can close or refer to this
    // capture, and lowered again if that rest fails.
    level_++;
    const size_t res = doMatch(s, p);
    if (res == NoMatch)
        level_--;
    return res;
}

int Matcher::captureToClose() const {
    // Searches from the newest capture down, so ')' closes the innermost open one. Position
    // captures are never Unfinished and are passed over.
    for (int level = level_ - 1; level >= 0; level--) {
        if (captures_[level].length == Unfinished)
            return level;
    }
    throw PatternError("invalid pattern capture");
}

size_t Matcher::endCapture(size_t s, size_t p) {
    const int l = captureToClose();
    captures_[l].length = static_cast<ptrdiff_t>(s - captures_[l].start);
    const size_t res = doMatch(s, p);
    // Reopened so that another path, such as a shorter repetition inside the capture, can close it
    // at a different offset.
    if (res == NoMatch)
        captures_[l].length = Unfinished;
    return res;
}

size_t Matcher::matchCapture(size_t s, unsigned char digit) {
    const int l = digit - '1';
    // "%0" gives -1 and is refused, as is a reference to a capture still open, as in "(%1)".
    if (l < 0 || l >= level_ || captures_[l].length == Unfinished)
        throw PatternError("invalid capture index %" + std::to_string(l + 1));
    const ptrdiff_t length = captures_[l].length;
    // Only a position capture is negative at this point; it has no text to compare.
    if (length < 0)
        return NoMatch;
    const size_t len = static_cast<size_t>(length);
    charge(static_cast<int64_t>(len / 16));
    if (subject_.size() - s >= len &&
        std::memcmp(subject_.data() + captures_[l].start, subject_.data() + s, len) == 0)
        return s + len;
    return NoMatch;
}

// Returns the end offset of the match. Fixed items advance s and p in the loop without recursion,
// so a long literal pattern does not use up the depth.
size_t Matcher::doMatch(size_t s, size_t p) {
    if (depth_-- == 0)
        throw PatternError("pattern too complex");
    struct Restore {
        int& depth;
        // Gives the level back on every return and also when an exception passes through.
        ~Restore() { depth++; }
    } restore{depth_};
    for (;;) {
        step();
        if (p >= pattern_.size())
            return s;
        switch (pc(p)) {
            case '(':
                if (pc(p + 1) == ')')
                    return startCapture(s, p + 2, Position);
                return startCapture(s, p + 1, Unfinished);
            case ')':
                return endCapture(s, p + 1);
            case '$':
                // '$' is special only as the last pattern character; elsewhere it falls through
                // and matches itself.
                if (p + 1 == pattern_.size())
                    return s == subject_.size() ? s : NoMatch;
                break;
            case Escape:
                switch (pc(p + 1)) {
                    case 'b':
                        s = matchBalance(s, p + 2);
                        if (s == NoMatch)
                            return NoMatch;
                        // Skips the four bytes of "%bxy".
                        p += 4;
                        continue;
                    case 'f': {
                        p += 2;
                        if (pc(p) != '[')
                            throw PatternError("missing '[' after '%f' in pattern");
                        const size_t ep = classEnd(p);
                        // Both edges of the subject count as a '\0' byte, so "%f[%w]" can match at
                        // the very start and "%f[%W]" at the very end.
                        const unsigned char previous = s == 0 ? 0 : sc(s - 1);
                        if (!matchBracketClass(previous, p, ep - 1) &&
                            matchBracketClass(sc(s), p, ep - 1)) {
                            p = ep;
                            continue;
                        }
                        return NoMatch;
                    }
                    default:
                        if (isDigit(pc(p + 1))) {
                            s = matchCapture(s, pc(p + 1));
                            if (s == NoMatch)
                                return NoMatch;
                            p += 2;
                            continue;
                        }
                        break;
                }
                break;
            default:
                break;
        }
        // A single character class with its quantifier, if any.
        const size_t ep = classEnd(p);
        const unsigned char quantifier = pc(ep);
        if (!singleMatch(s, p, ep)) {
            // These quantifiers allow zero repetitions, so the item is skipped. '+' is not among
            // them and fails.
            if (quantifier == '*' || quantifier == '?' || quantifier == '-') {
                p = ep + 1;
                continue;
            }
            return NoMatch;
        }
        switch (quantifier) {
            case '?': {
                // Tries with the character first; only if the rest then fails does the loop go on
                // without it.
                const size_t res = doMatch(s + 1, ep + 1);
                if (res != NoMatch)
                    return res;
                p = ep + 1;
                continue;
            }
            case '+':
                // The one required repetition was already matched above, so the expansion starts
                // after it.
                return maxExpand(s + 1, p, ep);
            case '*':
                return maxExpand(s, p, ep);
            case '-':
                return minExpand(s, p, ep);
            default:
                s++;
                p = ep;
                continue;
        }
    }
}

bool IsPlain(std::string_view pattern) {
    // ')' and ']' are not in the set. A lone ")" is therefore found as text by find, while match
    // treats it as closing a capture and raises an error.
    return pattern.find_first_of(std::string_view("^$*+?.([%-", 10)) == std::string_view::npos;
}

// Requires at to be no larger than the subject's size, since the subtraction below is unsigned.
size_t FindPlain(std::string_view subject, size_t at, std::string_view needle, Matcher& counter) {
    if (needle.empty())
        return at;
    if (needle.size() > subject.size() - at)
        return Matcher::NoMatch;
    // Each candidate costs a step and one more for every 16 bytes it compares.
    const int64_t perCandidate = 1 + static_cast<int64_t>(needle.size() / 16);
    const size_t last = subject.size() - needle.size();
    const char first = needle.front();
    while (at <= last) {
        // Looks only at starts that leave room for the whole needle.
        const void* hit = std::memchr(subject.data() + at, first, last - at + 1);
        if (!hit)
            break;
        const size_t pos = static_cast<size_t>(static_cast<const char*>(hit) - subject.data());
        counter.charge(perCandidate);
        // memchr has already matched the first byte, so only the rest is compared; for a needle of
        // one byte that is nothing, which counts as equal.
        if (std::memcmp(subject.data() + pos + 1, needle.data() + 1, needle.size() - 1) == 0)
            return pos;
        at = pos + 1;
    }
    return Matcher::NoMatch;
}

}  // namespace kestrel::pattern
