// A level's score distribution from the match-making service or the content store: the input
// is JSON text read by JsonParser, then by MatchMakingData::Parse. A refusal is the framework's
// "mm_malformed"; a distribution that reads holds at most MaxBuckets weights, each from 0 to
// 1, and rates every score from 0 to 10000, or gives no number when it has no weight.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "error/KestrelError.h"
#include "match3/model/match/MatchMakingData.h"
#include "serialize/JsonParser.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Value object;
    if (!fuzz::readsCleanly([&] { object = JsonParser::parse(fuzz::textOf(data, size)); }))
        return 0;
    std::shared_ptr<match3::MatchMakingData> read;
    try {
        read = match3::MatchMakingData::Parse(object);
    } catch (const KestrelError& e) {
        if (e.code() != "mm_malformed")
            fuzz::fault("a refusal that is not mm_malformed", e.toString());
        return 0;
    }
    if (!read) {
        if (!object.isNullish())
            fuzz::fault("no distribution for an object");
        return 0;
    }
    const std::vector<double>& values = read->values();
    if (values.size() > static_cast<size_t>(match3::MatchMakingData::MaxBuckets))
        fuzz::fault("more buckets than the bound");
    double total = 0;
    for (double weight : values) {
        if (!(weight >= 0 && weight <= 1))
            fuzz::fault("a weight outside 0 to 1");
        total += weight;
    }
    const int32_t n = static_cast<int32_t>(values.size());
    for (int32_t score : {-1, 0, n / 2, n - 1, n, INT32_MIN, INT32_MAX}) {
        const double rating = read->getExpectedRating(score);
        if (total > 0 ? !(rating >= 0 && rating <= 10000) : !std::isnan(rating))
            fuzz::fault("a rating outside 0 to 10000, or a number without weight");
    }
    return 0;
}
