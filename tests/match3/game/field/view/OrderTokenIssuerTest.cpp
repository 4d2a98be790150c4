/*
 * Moves draw-order tokens around the doubly linked list of an issuer and checks the links, the
 * numbering and the pool behind them. NamedTokens gives each token a letter, so a list is written
 * as a string from the first token, drawn first, to the last. The parameterised test replays a
 * script of moves through apply(), compares the letters, then calls rename() and checks the
 * values. The remaining tests cover how the pool creates and reuses tokens and how an issuer
 * refuses tokens that are not in its own list.
 */
#include "match3/game/field/view/OrderTokenIssuer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "error/KestrelError.h"
#include "match3/game/field/view/OrderTokenPool.h"

namespace match3 {
namespace {

// A field whose tokens are named by letters: the whole-field views' first, then the objects'.
class NamedTokens {
public:
    // Letters must differ: a repeated one would overwrite the map entry, and its earlier token
    // would show up as '?' in order().
    NamedTokens(OrderTokenIssuer& issuer, const std::string& names) : issuer_(issuer) {
        for (char name : names)
            byName_[name] = &issuer.take();
    }
    OrderToken& operator[](char name) { return *byName_.at(name); }

    // The names from the first token to the last; the backward walk must agree.
    std::string order() const {
        std::string forward;
        // Starts null because the first token's prev() must be null; after the loop it has to
        // equal lastToken(), which for an empty list means null as well.
        const OrderToken* last = nullptr;
        for (const OrderToken* t = issuer_.firstToken(); t != nullptr; t = t->next()) {
            EXPECT_EQ(t->prev(), last);
            EXPECT_EQ(t->issuer(), &issuer_);
            forward += nameOf(t);
            last = t;
        }
        EXPECT_EQ(issuer_.lastToken(), last);
        std::string backward;
        for (const OrderToken* t = issuer_.lastToken(); t != nullptr; t = t->prev())
            backward.insert(backward.begin(), nameOf(t));
        EXPECT_EQ(backward, forward);
        return forward;
    }

private:
    char nameOf(const OrderToken* token) const {
        for (const auto& [name, t] : byName_)
            if (t == token)
                return name;
        return '?';
    }

    OrderTokenIssuer& issuer_;
    std::map<char, OrderToken*> byName_;
};

struct MoveCase {
    const char* what;
    const char* tokens;  // in the order taken
    const char* moves;   // "front A", "back A", "after A B", "before A B", "release A"
    const char* order;   // from the first token to the last
};

// Reads an operation and a letter until the text ends; after and before take a second letter, the
// token that stays in place. Front moves a token to the end of the list, where it is drawn last,
// and back moves it to the head.
void apply(NamedTokens& tokens, const std::string& moves) {
    std::istringstream in(moves);
    std::string op;
    char a = 0;
    char b = 0;
    while (in >> op >> a) {
        if (op == "front") {
            tokens[a].exchange();
        } else if (op == "back") {
            tokens[a].exchangeForSmallest();
        } else if (op == "release") {
            tokens[a].release();
        } else {
            in >> b;
            if (op == "after")
                tokens[a].putAfter(tokens[b]);
            else
                tokens[a].putBefore(tokens[b]);
        }
    }
}

class OrderTokenMoves : public testing::TestWithParam<MoveCase> {};

TEST_P(OrderTokenMoves, LeaveTheListInOrderAndRenameAgrees) {
    const MoveCase& c = GetParam();
    OrderTokenPool pool;
    OrderTokenIssuer issuer(pool);
    NamedTokens tokens(issuer, c.tokens);
    for (const OrderToken* t = issuer.firstToken(); t != nullptr; t = t->next())
        EXPECT_EQ(t->value(), -1);
    // The run of moves from LABCDE goes LACDEB, ELACDB, EACDLB, stays EACDLB as A is already
    // before C, then EACDL once B is released, and front L changes nothing more.
    apply(tokens, c.moves);
    EXPECT_EQ(tokens.order(), c.order);

    issuer.rename();
    std::vector<const OrderToken*> list;
    for (const OrderToken* t = issuer.firstToken(); t != nullptr; t = t->next())
        list.push_back(t);
    for (size_t i = 0; i < list.size(); ++i) {
        // For the list CLTBA, C gets 0 and A gets 4. Comparison follows these values, and a token
        // is not greater than itself, since i > j is false when both are equal.
        EXPECT_EQ(list[i]->value(), static_cast<int32_t>(i));
        for (size_t j = 0; j < list.size(); ++j)
            EXPECT_EQ(list[i]->isGreaterThan(*list[j]), i > j) << i << " " << j;
    }
}

// L and T stand for whole-field views (liquid, tiles), which take their tokens first.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderTokenMoves,
    testing::Values(MoveCase{"objects draw in the order added", "LTABC", "", "LTABC"},
                    MoveCase{"front on A, then back on C below the field views", "LTABC",
                             "front A back C", "CLTBA"},
                    MoveCase{"front on the last token", "ABC", "front C", "ABC"},
                    MoveCase{"back on the first token", "ABC", "back A", "ABC"},
                    MoveCase{"front and back on the only token", "A", "front A back A", "A"},
                    MoveCase{"after itself", "ABC", "after B B after C C after A A", "ABC"},
                    MoveCase{"before itself", "ABC", "before B B before A A before C C", "ABC"},
                    MoveCase{"after the last", "ABC", "after A C", "BCA"},
                    MoveCase{"after a middle token", "ABCD", "after A C", "BCAD"},
                    MoveCase{"after its own predecessor", "ABC", "after C B", "ABC"},
                    MoveCase{"before the first", "ABC", "before C A", "CAB"},
                    MoveCase{"before a middle token", "ABCD", "before D B", "ADBC"},
                    MoveCase{"before its own successor", "ABC", "before A B", "ABC"},
                    MoveCase{"release the first", "ABC", "release A", "BC"},
                    MoveCase{"release the last", "ABC", "release C", "AB"},
                    MoveCase{"release the only token", "A", "release A", ""},
                    MoveCase{"a run of moves", "LABCDE",
                             "front B back E after L D before A C release B front L", "EACDL"}),
    [](const testing::TestParamInfo<MoveCase>& info) {
        // Test names take only letters, digits and underscores, and each must be unique: "after
        // the last" becomes after_the_last.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(OrderTokenPool, MakesTwoHundredAtOnceAndHandsOutTheLastReleasedFirst) {
    OrderTokenPool pool;
    OrderTokenIssuer issuer(pool);
    EXPECT_EQ(pool.createdCount(), 0u);
    // The pool creates nothing until the first take; that one take makes a block of 200, which the
    // 199 takes below use up, and the 201st makes the next block.
    std::vector<OrderToken*> taken{&issuer.take()};
    EXPECT_EQ(pool.createdCount(), 200u);
    for (int i = 0; i < 199; ++i)
        taken.push_back(&issuer.take());
    EXPECT_EQ(pool.createdCount(), 200u);
    EXPECT_EQ(pool.idleCount(), 0u);
    taken.push_back(&issuer.take());
    EXPECT_EQ(pool.createdCount(), 400u);

    OrderToken* x = taken[10];
    OrderToken* y = taken[20];
    const uint32_t generation = x->generation();
    x->release();
    EXPECT_EQ(x->issuer(), nullptr);
    EXPECT_EQ(x->prev(), nullptr);
    EXPECT_EQ(x->next(), nullptr);
    EXPECT_NE(x->generation(), generation);
    // x went back before y, so the next take returns y and the one after it x.
    y->release();
    EXPECT_EQ(&issuer.take(), y);
    OrderToken& again = issuer.take();
    EXPECT_EQ(&again, x);
    EXPECT_EQ(again.value(), -1);
    EXPECT_EQ(issuer.lastToken(), x);
    // The token keeps its address from one use to the next, so a pointer cannot tell them apart;
    // the generation can, having changed on release and standing two higher once the token is
    // taken again.
    EXPECT_EQ(x->generation(), generation + 2);
}

TEST(OrderTokenPool, ADestroyedIssuerGivesItsTokensBack) {
    OrderTokenPool pool;
    {
        // The pool is declared outside the block so that it is still there when the issuer's
        // destructor returns the two tokens: 198 idle becomes 200.
        OrderTokenIssuer issuer(pool);
        issuer.take();
        issuer.take();
        EXPECT_EQ(pool.idleCount(), 198u);
    }
    EXPECT_EQ(pool.idleCount(), 200u);
}

// Both boards of a versus match take from one pool; neither may relink the other's list.
TEST(OrderTokenIssuer, RefusesTokensOfAnotherListAndReleasedTokens) {
    OrderTokenPool pool;
    OrderTokenIssuer first(pool);
    OrderTokenIssuer second(pool);
    NamedTokens mine(first, "ABC");
    NamedTokens theirs(second, "XY");
    // Nothing may be taken between this release and the calls below: the pool hands out the last
    // released token first, so `gone` would be in use again.
    OrderToken& gone = first.take();
    gone.release();

    struct Refusal {
        std::function<void()> call;
        const char* message;
    };
    // Calls go through the token's own methods and through the issuer, and the foreign or released
    // token is sometimes the one moved, sometimes the one it is placed beside. Either position
    // must be refused.
    const std::vector<Refusal> refusals{
        {[&] { mine['A'].putAfter(theirs['X']); },
         "foreign_order_token: putAfter on a draw-order token of another field's list"},
        {[&] { first.putBefore(theirs['Y'], mine['B']); },
         "foreign_order_token: putBefore on a draw-order token of another field's list"},
        {[&] { first.exchange(theirs['X']); },
         "foreign_order_token: exchange on a draw-order token of another field's list"},
        {[&] { first.exchangeForSmallest(theirs['Y']); },
         "foreign_order_token: exchangeForSmallest on a draw-order token of another field's "
         "list"},
        {[&] { first.release(theirs['X']); },
         "foreign_order_token: release on a draw-order token of another field's list"},
        {[&] { gone.release(); },
         "order_token_released: release on a draw-order token that was released"},
        {[&] { gone.exchange(); },
         "order_token_released: exchange on a draw-order token that was released"},
        {[&] { mine['B'].putBefore(gone); },
         "order_token_released: putBefore on a draw-order token that was released"},
        {[&] { first.putAfter(gone, mine['C']); },
         "order_token_released: putAfter on a draw-order token that was released"},
    };
    for (const Refusal& r : refusals) {
        try {
            r.call();
            ADD_FAILURE() << "accepted: " << r.message;
        } catch (const kestrel::KestrelError& e) {
            EXPECT_EQ(e.toString(), r.message);
        }
    }
    // A refusal must come before any link changes; order() also checks both directions and each
    // token's issuer.
    EXPECT_EQ(mine.order(), "ABC");
    EXPECT_EQ(theirs.order(), "XY");
}

}  // namespace
}  // namespace match3
