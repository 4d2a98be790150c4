#pragma once
// How urgently a change of the player's save should reach the cloud. The three levels are
// fixed objects compared by their order; callers hold pointers to them, null for none.

#include <cstdint>
#include <string>

namespace match3 {

class SaveImportance {
public:
    static const SaveImportance Normal;
    static const SaveImportance Important;
    static const SaveImportance Realtime;

    // b when a is none, a when b is none, a when its order is greater than b's, else b (so b
    // on equal order).
    static const SaveImportance* Max(const SaveImportance* a, const SaveImportance* b);

    const std::string& id() const { return id_; }
    int32_t order() const { return order_; }

    SaveImportance(const SaveImportance&) = delete;
    SaveImportance& operator=(const SaveImportance&) = delete;

private:
    SaveImportance(std::string id, int32_t order) : id_(std::move(id)), order_(order) {}

    std::string id_;
    int32_t order_;
};

}  // namespace match3
