#pragma once
// The purchases whose consumption a provider started in this run. Once the scripts credited a
// purchase and asked for its consumption, a store that still lists it open (the consumption
// under way, or failed) must not have it handed out again: the lookups pass over these ids.
// One per provider; it forgets nothing until the process ends, and holds one id per purchase
// consumed, which stays small.

#include <set>
#include <string>

namespace match3 {

class ConsumptionLedger {
public:
    void started(const std::string& purchaseId) { ids_.insert(purchaseId); }
    bool has(const std::string& purchaseId) const { return ids_.count(purchaseId) != 0; }
    size_t size() const { return ids_.size(); }

private:
    std::set<std::string> ids_;
};

}  // namespace match3
