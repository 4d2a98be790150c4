#include "match3/game/field/view/OrderTokenIssuer.h"

#include "error/KestrelError.h"

namespace match3 {

OrderTokenIssuer::OrderTokenIssuer(OrderTokenPool& pool) : pool_(pool) {}

OrderTokenIssuer::~OrderTokenIssuer() {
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
    requireOwn(token, "putAfter");
    requireOwn(other, "putAfter");
    if (&token == &other)
        return;
    unlink(token);
    token.prev_ = &other;
    token.next_ = other.next_;
    if (other.next_ != nullptr)
        other.next_->prev_ = &token;
    else
        last_ = &token;
    other.next_ = &token;
}

void OrderTokenIssuer::putBefore(OrderToken& token, OrderToken& other) {
    requireOwn(token, "putBefore");
    requireOwn(other, "putBefore");
    if (&token == &other)
        return;
    unlink(token);
    token.next_ = &other;
    token.prev_ = other.prev_;
    if (other.prev_ != nullptr)
        other.prev_->next_ = &token;
    else
        first_ = &token;
    other.prev_ = &token;
}

void OrderTokenIssuer::exchange(OrderToken& token) {
    requireOwn(token, "exchange");
    unlink(token);
    append(token);
}

void OrderTokenIssuer::exchangeForSmallest(OrderToken& token) {
    requireOwn(token, "exchangeForSmallest");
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

void OrderTokenIssuer::append(OrderToken& token) {
    token.prev_ = last_;
    if (last_ != nullptr)
        last_->next_ = &token;
    else
        first_ = &token;
    last_ = &token;
}

}  // namespace match3
