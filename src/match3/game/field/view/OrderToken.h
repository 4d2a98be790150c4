#pragma once
// One draw-order token of a field: a node of its issuer's list. Inside one sort layer, a view
// whose token lies nearer the end of the list is drawn above one whose token lies nearer the
// start. Tokens live in an OrderTokenPool and are handed out by an OrderTokenIssuer; a token in
// the pool has no issuer and no links.

#include <cstdint>

namespace match3 {

class OrderTokenIssuer;
class OrderTokenPool;

class OrderToken {
public:
    // How an object spawned by another is ordered relative to it: its token stays at the end,
    // goes before or after the spawner's, or moves to the start of the list.
    static constexpr int32_t PutDefault = 0;
    static constexpr int32_t PutBefore = 1;
    static constexpr int32_t PutAfter = 2;
    static constexpr int32_t PutToBackground = 3;

    OrderToken(const OrderToken&) = delete;
    OrderToken& operator=(const OrderToken&) = delete;

    // Null while the token is in the pool.
    OrderTokenIssuer* issuer() const { return issuer_; }
    // The neighbour nearer the start (drawn below) and nearer the end (drawn above).
    OrderToken* prev() const { return prev_; }
    OrderToken* next() const { return next_; }
    // The list position at the last renumbering; -1 for a token not renumbered since its take.
    int32_t value() const { return value_; }
    // Grows on every take from the pool and every return to it, so a holder that kept the
    // generation can tell the token was released (and maybe handed out again).
    uint32_t generation() const { return generation_; }

    bool isGreaterThan(const OrderToken& other) const { return value_ > other.value_; }

    // The moves and the release go through the issuer that holds the token; a token in the pool
    // is refused.
    void release();
    // To the end of the list, in front of everything of its layer.
    void exchange();
    // To the start of the list, behind everything of its layer.
    void exchangeForSmallest();
    void putAfter(OrderToken& other);
    void putBefore(OrderToken& other);

private:
    friend class OrderTokenIssuer;
    friend class OrderTokenPool;

    OrderToken() = default;
    // Takes a token from the issuer's pool, set to the issuer and the value, without links.
    static OrderToken* Make(OrderTokenIssuer& issuer, int32_t value);
    // Clears the links and the issuer and returns the token to the pool.
    void dispose();
    OrderTokenIssuer& holder(const char* operation) const;
    // Raises the error of an operation on a token that is back in the pool.
    [[noreturn]] static void RefuseReleased(const char* operation);

    OrderTokenIssuer* issuer_ = nullptr;
    OrderToken* prev_ = nullptr;
    OrderToken* next_ = nullptr;
    int32_t value_ = -1;
    uint32_t generation_ = 0;
};

}  // namespace match3
