/*
 * Runs each word of one table through two parsers, the pickup attach mode and the pickup order,
 * and checks either the number returned or the exact text of the std::invalid_argument raised.
 */
#include "match3/game/field/action/ParticlePlacement.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace match3 {
namespace {

TEST(ParticlePlacement, PickupWordsGiveTheirModesAndOthersRaiseNamingTheWord) {
    struct Case {
        const char* word;
        int32_t attach;  // -1: raises
        int32_t order;   // -1: raises
    };
    // The two vocabularies differ: "follow" is an attach mode but no order, and "back" is the
    // reverse. "Follow" raises in both, so matching is case-sensitive.
    const Case cases[] = {
        {"", 0, 1},      {"align", 0, -1}, {"follow", 1, -1},
        {"back", -1, 1}, {"front", -1, 0}, {"Follow", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.word + "'");
        if (c.attach >= 0) {
            EXPECT_EQ(ParticlePlacement::PickupAttachMode(c.word), c.attach);
        } else {
            try {
                ParticlePlacement::PickupAttachMode(c.word);
                // Reached only when the call returned instead of raising; ADD_FAILURE records the
                // failure without throwing, so the catch below does not see it.
                ADD_FAILURE() << "no error";
            } catch (const std::invalid_argument& e) {
                EXPECT_EQ(std::string(e.what()),
                          std::string("unknown pickup particle attach mode: ") + c.word);
            }
        }
        if (c.order >= 0) {
            EXPECT_EQ(ParticlePlacement::PickupOrder(c.word), c.order);
        } else {
            try {
                ParticlePlacement::PickupOrder(c.word);
                ADD_FAILURE() << "no error";
            } catch (const std::invalid_argument& e) {
                EXPECT_EQ(std::string(e.what()),
                          std::string("unknown pickup particle order mode: ") + c.word);
            }
        }
    }
}

}  // namespace
}  // namespace match3
