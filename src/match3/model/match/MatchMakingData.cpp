/*
 * Turns the text form of a level's score distribution into a table of weights and places a score
 * within it. Parse checks the fields and the table's size before it allocates, then decodes one
 * digit pair per bucket; a breach of the format goes through Malformed, which throws, so no
 * half-filled table gets out. getExpectedRating only reads the finished table.
 */
#include "match3/model/match/MatchMakingData.h"

#include <algorithm>
#include <cmath>

#include "error/KestrelError.h"

namespace match3 {

namespace {

[[noreturn]] void Malformed(const std::string& why) {
    throw kestrel::KestrelError("mm_malformed", "Malformed match-making data: " + why);
}

// The integer under the key; anything else is malformed.
int64_t BucketOf(const kestrel::Record& object, const char* key) {
    const kestrel::Value* value = object.find(key);
    if (!value || !value->isNumber() || !std::isfinite(value->asNumber()) ||
        std::floor(value->asNumber()) != value->asNumber() ||
        std::fabs(value->asNumber()) > 9007199254740992.0)
        Malformed(std::string("\"") + key + "\" is no integer");
    // The bound of 2^53 keeps the cast exact and leaves ample room in int64_t for the sums made
    // with "min" and "max".
    return static_cast<int64_t>(value->asNumber());
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::shared_ptr<MatchMakingData> MatchMakingData::Parse(const kestrel::Value& object) {
    if (object.isNullish())
        return nullptr;
    if (!object.isRecord())
        Malformed("no object");
    const kestrel::Record& fields = *object.asRecord();
    const int64_t min = BucketOf(fields, "min");
    const int64_t max = BucketOf(fields, "max");
    const kestrel::Value* data = fields.find("data");
    if (!data || !data->isString())
        Malformed("\"data\" is no text");
    const std::string& digits = data->asString();
    if (digits.size() % 2 != 0)
        Malformed("\"data\" has an odd number of digits");
    const int64_t pairs = static_cast<int64_t>(digits.size() / 2);
    // With "max" 4 the first pair may sit in bucket 5 at the latest, so added buckets follow on
    // without a gap.
    if (pairs > 0 && (min < 0 || min > max + 1))
        Malformed("\"min\" " + std::to_string(min) + " lies outside buckets 0 to \"max\" + 1");
    // "min" 2, "max" 4 and "data" "ff80" give max(5, 4) = 5 buckets holding 0, 0, 1, 128/255 and
    // 0. Four pairs would give max(5, 6) = 6.
    const int64_t count = std::max<int64_t>(max + 1, pairs > 0 ? min + pairs : 0);
    if (count > MaxBuckets)
        Malformed(std::to_string(count) + " buckets, more than " + std::to_string(MaxBuckets));
    auto result = std::make_shared<MatchMakingData>();
    result->values_.assign(static_cast<size_t>(std::max<int64_t>(count, 0)), 0.0);
    for (int64_t i = 0; i < pairs; ++i) {
        const int high = HexDigit(digits[static_cast<size_t>(2 * i)]);
        const int low = HexDigit(digits[static_cast<size_t>(2 * i + 1)]);
        if (high < 0 || low < 0)
            Malformed("\"data\" holds a digit that is not hexadecimal at " +
                      std::to_string(high < 0 ? 2 * i : 2 * i + 1));
        result->values_[static_cast<size_t>(min + i)] = (high * 16 + low) / 255.0;
    }
    return result;
}

double MatchMakingData::getExpectedRating(int32_t score) const {
    const int64_t n = static_cast<int64_t>(values_.size());
    // The wider type keeps at + 1 from overflowing at the largest score.
    const int64_t at = score;
    double below = 0;
    for (int64_t i = 0; i < std::min(at, n); ++i)
        below += values_[static_cast<size_t>(i)];
    double above = 0;
    for (int64_t i = std::max<int64_t>(at + 1, 0); i < n; ++i)
        above += values_[static_cast<size_t>(i)];
    // With weights 1, 1, 1 and score 2, below is 2 + 0.5 and above is 0.5, which gives 2.5 / 3 ×
    // 10000, about 8333.3.
    if (at >= 0 && at < n) {
        below += values_[static_cast<size_t>(at)] / 2;
        above += values_[static_cast<size_t>(at)] / 2;
    }
    return below / (below + above) * 10000;
}

}  // namespace match3
