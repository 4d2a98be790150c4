#pragma once
// Lua 5.3's string patterns as a matcher of their own: the same character classes, sets,
// quantifiers, captures, back-references, balances and frontiers, the same backtracking order
// and so the same results and error texts, but with every step of the search counted. A
// caller that runs outside input hands in a meter; once the meter refuses a batch of steps the
// search stops with StepLimit, so no pattern makes one call run unbounded.
//
// Text is bytes; classes are those of the "C" locale, independent of the process's locale.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrel::pattern {

// The limits Lua's own matcher has: captures per pattern and nested matcher calls.
constexpr int MaxCaptures = 32;
constexpr int MaxDepth = 200;
// Steps the matcher counts before it asks the meter again.
constexpr int64_t StepBatch = 1024;

// A malformed pattern or capture use, with Lua's message.
class PatternError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The meter refused further steps.
class StepLimit : public std::exception {
public:
    const char* what() const noexcept override { return "pattern step limit"; }
};

class StepMeter {
public:
    virtual ~StepMeter() = default;
    // Takes the cost of the steps; false when no more may run.
    virtual bool charge(int64_t steps) = 0;
    // The error a refused call raises.
    virtual std::string refusal() const { return "string pattern exceeded its step limit"; }
};

class Matcher {
public:
    static constexpr ptrdiff_t Unfinished = -1;
    static constexpr ptrdiff_t Position = -2;
    static constexpr size_t NoMatch = static_cast<size_t>(-1);

    struct Capture {
        size_t start = 0;
        ptrdiff_t length = 0;  // Unfinished, Position or the captured length
    };

    // Both views must outlive the matcher. The meter may be null (unbounded).
    Matcher(std::string_view subject, std::string_view pattern, StepMeter* meter);
    ~Matcher();
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    // Matches the pattern from its offset `from` at subject offset `at`: the end offset of
    // the match, or NoMatch. Forgets the captures of an earlier attempt first.
    size_t match(size_t at, size_t from);

    int captureCount() const { return level_; }
    const Capture& capture(int i) const { return captures_[i]; }
    // The count of values a match yields (the whole match when the pattern has no capture);
    // `whole` is false where no whole match is meant (find's positions).
    int resultCount(bool whole) const { return level_ == 0 && whole ? 1 : level_; }
    // Raises PatternError for a capture that is unfinished or past the pattern's captures (the
    // whole match stands for capture 0 of a pattern without captures).
    void checkResult(int i) const;

    // Passes on the steps counted and not yet charged.
    void flush();
    // Charges work done outside the matcher (copying, scanning) against the same meter.
    void charge(int64_t steps);

    std::string_view subject() const { return subject_; }

private:
    unsigned char sc(size_t i) const {
        return i < subject_.size() ? static_cast<unsigned char>(subject_[i]) : 0;
    }
    unsigned char pc(size_t i) const {
        return i < pattern_.size() ? static_cast<unsigned char>(pattern_[i]) : 0;
    }
    void step();
    size_t doMatch(size_t s, size_t p);
    size_t classEnd(size_t p) const;
    bool singleMatch(size_t s, size_t p, size_t ep);
    bool matchBracketClass(unsigned char c, size_t p, size_t ec);
    size_t matchBalance(size_t s, size_t p);
    size_t maxExpand(size_t s, size_t p, size_t ep);
    size_t minExpand(size_t s, size_t p, size_t ep);
    size_t startCapture(size_t s, size_t p, ptrdiff_t what);
    size_t endCapture(size_t s, size_t p);
    size_t matchCapture(size_t s, unsigned char l);
    int captureToClose() const;

    std::string_view subject_;
    std::string_view pattern_;
    StepMeter* meter_;
    int64_t pending_ = 0;
    int depth_ = MaxDepth;
    int level_ = 0;
    Capture captures_[MaxCaptures];
};

// Whether the pattern holds none of the characters that make it more than plain text.
bool IsPlain(std::string_view pattern);
// Plain search from `at`, counted against the meter: the offset of the first occurrence or
// Matcher::NoMatch.
size_t FindPlain(std::string_view subject, size_t at, std::string_view needle, Matcher& counter);

}  // namespace kestrel::pattern
