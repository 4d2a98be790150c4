#pragma once
// One field's list of draw-order tokens, from firstToken (drawn below everything of its layer)
// to lastToken (drawn above). Moves are link changes and never renumber: a token's value means
// something only right after rename(), which the view container calls before it sorts.
// Every operation refuses a token that is not in this list (released, or another field's), so
// one field can never relink the other's list through the shared pool.

#include "match3/game/field/view/OrderToken.h"

namespace match3 {

class OrderTokenPool;

class OrderTokenIssuer {
public:
    explicit OrderTokenIssuer(OrderTokenPool& pool);
    // Gives every token still in the list back to the pool.
    ~OrderTokenIssuer();
    OrderTokenIssuer(const OrderTokenIssuer&) = delete;
    OrderTokenIssuer& operator=(const OrderTokenIssuer&) = delete;

    OrderTokenPool& pool() const { return pool_; }
    OrderToken* firstToken() const { return first_; }
    OrderToken* lastToken() const { return last_; }

    // A token from the pool with value -1, appended at the end of the list.
    OrderToken& take();
    // Unlinks the token and returns it to the pool.
    void release(OrderToken& token);
    // Numbers the tokens 0, 1, 2, ... from the first to the last.
    void rename();
    // Directly after or before `other`; a token put after or before itself stays where it is.
    void putAfter(OrderToken& token, OrderToken& other);
    void putBefore(OrderToken& token, OrderToken& other);
    // To the end or to the start of the list.
    void exchange(OrderToken& token);
    void exchangeForSmallest(OrderToken& token);

private:
    void requireOwn(const OrderToken& token, const char* operation) const;
    // Checks both tokens and unlinks the one to move; false when they are the same token,
    // which then stays where it is.
    bool unlinkToMove(OrderToken& token, const OrderToken& other, const char* operation);
    void unlink(OrderToken& token);
    void append(OrderToken& token);
    // Links an unlinked token between two neighbours; a null neighbour makes it first or last.
    void linkBetween(OrderToken& token, OrderToken* prev, OrderToken* next);

    OrderTokenPool& pool_;
    OrderToken* first_ = nullptr;
    OrderToken* last_ = nullptr;
};

}  // namespace match3
