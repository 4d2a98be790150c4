/*
 * Keeps a field's draw-order tokens as a doubly linked list and lets callers add, drop, move and
 * number them. The links live in the tokens themselves, so a move costs a few pointer writes
 * however long the list is. Public operations that take a token check its ownership first and
 * change links after, so a refused call leaves the list as it was. Link changes go through
 * unlink() and linkBetween(), which also keep first_ and last_ right.
 */
#include "match3/game/field/view/OrderTokenIssuer.h"

#include "error/KestrelError.h"

namespace match3 {

OrderTokenIssuer::OrderTokenIssuer(OrderTokenPool& pool) : pool_(pool) {}

OrderTokenIssuer::~OrderTokenIssuer() {
    // release() unlinks the head, so first_ moves on with each turn and the loop ends with an
    // empty list.
    while (first_ != nullptr)
        release(*first_);
}

OrderToken& OrderTokenIssuer::take() {
    OrderToken* token = OrderToken::Make(*this, -1);
    append(*token);
    return *token;
}

void OrderTokenIssuer::release(OrderToken& token) {
    requireOwn(token, "release");
    unlink(token);
    token.dispose();
}

void OrderTokenIssuer::rename() {
    int32_t value = 0;
    for (OrderToken* token = first_; token != nullptr; token = token->next_)
        token->value_ = value++;
}

void OrderTokenIssuer::putAfter(OrderToken& token, OrderToken& other) {
    if (!unlinkToMove(token, other, "putAfter"))
        return;
    // other.next_ is read after the unlink: in A, B, C, moving B after A first leaves A, C, so B
    // goes between A and C and is not linked to itself.
    linkBetween(token, &other, other.next_);
}

void OrderTokenIssuer::putBefore(OrderToken& token, OrderToken& other) {
    if (!unlinkToMove(token, other, "putBefore"))
        return;
    linkBetween(token, other.prev_, &other);
}

void OrderTokenIssuer::exchange(OrderToken& token) {
    requireOwn(token, "exchange");
    unlink(token);
    append(token);
}

void OrderTokenIssuer::exchangeForSmallest(OrderToken& token) {
    requireOwn(token, "exchangeForSmallest");
    // The check above proves the list is not empty, so first_ can be followed; a token that is
    // already first stays put.
    putBefore(token, *first_);
}

void OrderTokenIssuer::requireOwn(const OrderToken& token, const char* operation) const {
    if (token.issuer_ == this)
        return;
    if (token.issuer_ == nullptr)
        OrderToken::RefuseReleased(operation);
    throw kestrel::KestrelError("foreign_order_token",
                                "$(operation) on a draw-order token of another field's list")
        .withParam("operation", operation);
}

void OrderTokenIssuer::unlink(OrderToken& token) {
    if (token.next_ != nullptr)
        token.next_->prev_ = token.prev_;
    else
        last_ = token.prev_;
    if (token.prev_ != nullptr)
        token.prev_->next_ = token.next_;
    else
        first_ = token.next_;
    token.prev_ = nullptr;
    token.next_ = nullptr;
}

bool OrderTokenIssuer::unlinkToMove(OrderToken& token, const OrderToken& other,
                                    const char* operation) {
    requireOwn(token, operation);
    requireOwn(other, operation);
    if (&token == &other)
        return false;
    unlink(token);
    return true;
}

void OrderTokenIssuer::append(OrderToken& token) {
    linkBetween(token, last_, nullptr);
}

void OrderTokenIssuer::linkBetween(OrderToken& token, OrderToken* prev, OrderToken* next) {
    token.prev_ = prev;
    token.next_ = next;
    if (prev != nullptr)
        prev->next_ = &token;
    else
        first_ = &token;
    if (next != nullptr)
        next->prev_ = &token;
    else
        last_ = &token;
}

}  // namespace match3
