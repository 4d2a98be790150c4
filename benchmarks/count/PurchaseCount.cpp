// The Google Play verification's merge in one process, for counting instructions under
// callgrind:
//   gemvale_purchase_count PURCHASES RUNS [json]
//       RUNS times: the purchase service's answer naming every second of PURCHASES store
//       purchases read and merged with the store's list (the verified records, then one
//       pending purchase for each store purchase it does not name); with "json" the answer
//       is parsed from its text each run as well
// It prints what it did; measure.sh subtracts the same program doing no runs.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/JsonText.h"
#include "match3/service/inapp/InappService.h"
#include "serialize/JsonParser.h"

using namespace kestrel;
using match3::InappService;

int main(int argc, char** argv) {
    const bool json = argc == 4 && std::string(argv[3]) == "json";
    if (argc != 3 && !json) {
        std::fprintf(stderr, "usage: gemvale_purchase_count PURCHASES RUNS [json]\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const int runs = std::atoi(argv[2]);
    std::vector<InappService::StorePurchase> store;
    ValueArray records;
    for (int i = 0; i < count; ++i) {
        // Tokens as long as the store's (about a hundred characters).
        std::string token = "token-" + std::to_string(i) + "-" + std::string(90, 'q');
        const std::string product = "gems_pack_" + std::to_string(i % 5 + 1);
        if (i % 2 == 0)
            records.emplace_back(
                Record{{"purchase_id", token}, {"product_id", product}, {"consumed", i % 4 == 0}});
        store.push_back({product, std::move(token)});
    }
    const Value answer = Record{{"purchases", Value(std::move(records))}};
    const std::string text = JsonText::compact(answer);
    size_t merged = 0, pending = 0;
    for (int run = 0; run < runs; ++run) {
        const Value read = json ? JsonParser::parse(text) : answer;
        const Value list = InappService::ReadVerifiedPurchases(read, store);
        merged = list.asArray()->size();
        pending = 0;
        for (const Value& item : *list.asArray())
            pending += item.objectAs<match3::InappPurchase>()->pending ? 1 : 0;
    }
    std::printf("purchases %d runs %d merged %zu pending %zu answer %zu bytes\n", count, runs,
                merged, pending, text.size());
    return merged == store.size() || runs == 0 ? 0 : 1;
}
