#pragma once
// The score distribution of one level: a weight from 0 to 1 for each score bucket, from bucket
// 0. Its text form, as the match-making service sends it and the content store keeps it, is
// an object with "min" (the bucket of the first weight), "max" (the highest bucket) and "data"
// (two hexadecimal digits per bucket, each pair a byte standing for the weight byte / 255).
//
// Reading sets buckets 0 to "max" to 0, then bucket "min" + i to the i-th pair; pairs beyond
// "max" extend the table. A text form is malformed when "min" or "max" is missing or no
// integer, "data" is no text, has an odd length or a digit that is not hexadecimal, a
// non-empty "data" starts below bucket 0 or more than one past "max", or the table would
// hold more than MaxBuckets buckets (a server's "max" of 2^31 must not take gigabytes).

#include <memory>
#include <string>
#include <vector>

#include "data/Value.h"

namespace match3 {

class MatchMakingData final : public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::MatchMakingData";
    static constexpr int32_t MaxBuckets = 65536;

    // The distribution of the text form; null for a null (or absent) value. A malformed one
    // raises KestrelError "mm_malformed" naming what is wrong.
    static std::shared_ptr<MatchMakingData> Parse(const kestrel::Value& object);

    // below / (below + above) × 10000, where below is the weight of the buckets under the
    // score and above that of the buckets over it, the score's own bucket shared half and
    // half: a score at or past the last bucket gives 10000, a negative one 0, a distribution
    // without weight no number (NaN).
    double getExpectedRating(int32_t score) const;

    const std::vector<double>& values() const { return values_; }
    std::string className() const override { return ClassName; }

private:
    std::vector<double> values_;
};

}  // namespace match3
