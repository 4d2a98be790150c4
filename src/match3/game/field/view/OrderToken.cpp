/*
 * Takes tokens from and returns them to the issuer's pool, and forwards the reordering calls to
 * the issuer holding the token. The issuer pointer doubles as the mark of a token in use: holder
 * checks it before each forwarded operation.
 */
#include "match3/game/field/view/OrderToken.h"

#include "error/KestrelError.h"
#include "match3/game/field/view/OrderTokenIssuer.h"
#include "match3/game/field/view/OrderTokenPool.h"

namespace match3 {

OrderToken* OrderToken::Make(OrderTokenIssuer& issuer, int32_t value) {
    OrderToken* token = issuer.pool().take();
    token->issuer_ = &issuer;
    token->value_ = value;
    return token;
}

void OrderToken::dispose() {
    // The pool is reached through the issuer, so it must be fetched before the pointer is cleared.
    OrderTokenPool& pool = issuer_->pool();
    prev_ = nullptr;
    next_ = nullptr;
    issuer_ = nullptr;
    pool.give(this);
}

OrderTokenIssuer& OrderToken::holder(const char* operation) const {
    if (issuer_ == nullptr)
        RefuseReleased(operation);
    return *issuer_;
}

void OrderToken::RefuseReleased(const char* operation) {
    throw kestrel::KestrelError("order_token_released",
                                "$(operation) on a draw-order token that was released")
        .withParam("operation", operation);
}

void OrderToken::release() {
    holder("release").release(*this);
}

void OrderToken::exchange() {
    holder("exchange").exchange(*this);
}

void OrderToken::exchangeForSmallest() {
    holder("exchangeForSmallest").exchangeForSmallest(*this);
}

void OrderToken::putAfter(OrderToken& other) {
    // Only this token is checked here; the other one is passed on to the issuer as it is.
    holder("putAfter").putAfter(*this, other);
}

void OrderToken::putBefore(OrderToken& other) {
    holder("putBefore").putBefore(*this, other);
}

}  // namespace match3
