// Reading "game.config.shoutouts": the templates with their defaults and nodes in order, the
// typed getters' errors naming the shoutout, the extras refused when read, and the module of
// the board store as the field resources read it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Value.h"
#include "error/KestrelError.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/shoutout/ShoutoutResources.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

// Builds shoutout tables in memory, passes them to ShoutoutResources::ReadTemplates and compares
// the resulting templates or the error text; the last test reads the board store through a started
// field harness instead. Node makes one entry of "symbols" and leaves the "extra" key out
// altogether when none is given, so that the reader's default is used. Refusal turns a thrown
// error into plain text, which lets the table of bad shoutouts compare strings only.
Value Node(const char* library, const char* symbol, const char* fx, Value extra = Value()) {
    Record node{{"library", library}, {"symbol", symbol}, {"fx", fx}};
    if (!extra.isUndefined())
        node.set("extra", extra);
    return Value(std::move(node));
}

// The "reason" of the reading error, or "no error".
std::string Refusal(const Value& module, std::string* message = nullptr) {
    // Only KestrelError counts as a refusal; an exception of another type passes through and fails
    // the test.
    try {
        ShoutoutResources::ReadTemplates(module);
    } catch (const kestrel::KestrelError& e) {
        // The full text, with the error's code and the shoutout's name, is optional and is left
        // untouched when the reading succeeds.
        if (message)
            *message = e.toString();
        // Falls back to the error's own description when it carries no "reason" string.
        return e.getParam("reason").isString() ? e.getParam("reason").asString() : e.why();
    }
    // No expected reason equals this text, so a bad table that is accepted shows up as a mismatch.
    return "no error";
}

TEST(ShoutoutResourcesTest, TemplatesKeepTheirFlagsAndTheirNodesAndExtrasInOrder) {
    const Value score = Value(Record{{"script", "put_game_score"}, {"target", "label"}});
    const Value text =
        Value(Record{{"script", "put_text"}, {"target", "shadow"}, {"id", "some.key"}});
    // "Plain" is an empty array rather than a record: a table without entries has no keys to tell
    // the two apart, so it must be read as a shoutout with every field at its default.
    const Value module = Value(Record{
        {"Plain", ValueArray{}},
        {"Both", Record{{"modal", true},
                        {"showOnSecondary", true},
                        {"symbols", ValueArray{Node("builtin", "WellDoneScore", "Pop",
                                                    ValueArray{score, text}),
                                               Node("@Shout", "Star", "Spin")}}}},
    });
    const auto read = ShoutoutResources::ReadTemplates(module);
    ASSERT_EQ(read.size(), 2u);
    const ShoutoutTemplate& plain = read.at("Plain");
    EXPECT_EQ(plain.id, "Plain");
    EXPECT_FALSE(plain.modal);
    EXPECT_FALSE(plain.showOnOpponent);
    EXPECT_TRUE(plain.nodes.empty());
    const ShoutoutTemplate& both = read.at("Both");
    EXPECT_TRUE(both.modal);
    // The table's key is "showOnSecondary", while the template calls the same flag showOnOpponent.
    EXPECT_TRUE(both.showOnOpponent);
    ASSERT_EQ(both.nodes.size(), 2u);
    EXPECT_EQ(both.nodes[0].library, "builtin");
    EXPECT_EQ(both.nodes[0].symbol, "WellDoneScore");
    EXPECT_EQ(both.nodes[0].fx, "Pop");
    // The extras are kept as the values that were read, in their order; they are checked when read
    // but not turned into another form.
    EXPECT_EQ(both.nodes[0].extras, (std::vector<Value>{score, text}));
    EXPECT_EQ(both.nodes[1].library, "@Shout");
    EXPECT_TRUE(both.nodes[1].extras.empty());
    // The same holds one level up: an empty array is a module without shoutouts, not an error.
    EXPECT_TRUE(ShoutoutResources::ReadTemplates(Value(ValueArray{})).empty());
}

// Each row spoils one thing in an otherwise acceptable shoutout, so the reason can come from that
// field alone.
TEST(ShoutoutResourcesTest, ATemplateOfTheWrongShapeIsRefusedWithTheTypedGettersText) {
    struct Case {
        const char* name;
        Value shoutout;
        std::string reason;
    };
    const Value bogus = Value(Record{{"script", "bogus"}, {"target", "label"}});
    // A missing required field and one of the wrong type give the same text, as the two "fx" rows
    // show. Nothing is converted: the number 1 is no Boolean. An unknown extra is printed in full,
    // since it has no name to report.
    for (const Case& c : {
             Case{"modal", Record{{"modal", 1}}, "invalid value for 'modal': expected Boolean"},
             Case{"showOnSecondary", Record{{"showOnSecondary", "yes"}},
                  "invalid value for 'showOnSecondary': expected Boolean"},
             Case{"symbols", Record{{"symbols", Record{{"a", 1}}}},
                  "invalid value for 'symbols': expected Array"},
             Case{"library", Record{{"symbols", ValueArray{Record{{"symbol", "s"}, {"fx", "f"}}}}},
                  "invalid value for 'library': expected String"},
             Case{"symbol", Record{{"symbols", ValueArray{Record{{"library", "l"}, {"fx", "f"}}}}},
                  "invalid value for 'symbol': expected String"},
             Case{"fx",
                  Record{{"symbols",
                          ValueArray{Record{{"library", "l"}, {"symbol", "s"}, {"fx", true}}}}},
                  "invalid value for 'fx': expected String"},
             Case{"fx missing",
                  Record{{"symbols", ValueArray{Record{{"library", "l"}, {"symbol", "s"}}}}},
                  "invalid value for 'fx': expected String"},
             Case{"unknown extra",
                  Record{{"symbols", ValueArray{Node("builtin", "1Move", "f", ValueArray{bogus})}}},
                  "do not know how to apply extra {\"script\":\"bogus\",\"target\":\"label\"}"},
             Case{"extra without a script",
                  Record{{"symbols", ValueArray{Node("builtin", "1Move", "f",
                                                     ValueArray{Record{{"target", "label"}}})}}},
                  "do not know how to apply extra {\"target\":\"label\"}"},
             Case{"extra that is no table",
                  Record{{"symbols", ValueArray{Node("builtin", "1Move", "f", ValueArray{3})}}},
                  "do not know how to apply extra 3"},
             Case{"put_text without its key",
                  Record{{"symbols", ValueArray{Node("builtin", "1Move", "f",
                                                     ValueArray{Record{{"script", "put_text"},
                                                                       {"target", "label"}}})}}},
                  "invalid value for 'id': expected String"},
         }) {
        SCOPED_TRACE(c.name);
        std::string message;
        // The reason is the tail of the full message. For "modal" that is "invalid value for
        // 'modal': expected Boolean", behind a prefix that names the module and the shoutout
        // "Broken".
        EXPECT_EQ(Refusal(Value(Record{{"Broken", c.shoutout}}), &message), c.reason);
        EXPECT_EQ(message,
                  "bad_config: Bad config 'game.config.shoutouts', shoutout 'Broken': " + c.reason);
    }
    std::string message;
    // Here the module itself is no table, so the reading stops before any shoutout and the message
    // names none.
    Refusal(Value("text"), &message);
    EXPECT_EQ(message,
              "bad_config: Bad config 'game.config.shoutouts': expected a table of shoutouts");
}

TEST(ShoutoutResourcesTest, TheFieldResourcesReadTheStoresShoutoutsAndTextStyles) {
    testsupport::FieldHarness harness;
    harness.start();
    // A reference into the harness's resources, so it is valid only while the harness lives.
    const ShoutoutResources& shoutouts = harness.resources().shoutouts;
    for (const char* id : {"MovesOne", "MovesTwo", "MovesFive", "Reshuffling", "NoReshuffle",
                           "ValeSplash", "WellDone"}) {
        SCOPED_TRACE(id);
        ASSERT_NE(shoutouts.find(id), nullptr);
        EXPECT_TRUE(shoutouts.find(id)->modal);
        EXPECT_FALSE(shoutouts.find(id)->showOnOpponent);
    }
    // An unknown id gives null rather than an error, which lets a caller test for it.
    EXPECT_EQ(shoutouts.find("NoSuchShoutout"), nullptr);
    // The format's fields are optional; one that is not set becomes 0 here and fails the
    // comparison instead of being read while empty.
    EXPECT_EQ(shoutouts.wellDoneTitle->format->size.value_or(0), 40);
    EXPECT_EQ(shoutouts.wellDoneScore->format->color.value_or(0), 0x2060C0u);
    EXPECT_EQ(shoutouts.moves5->format->size.value_or(0), 30);
    // The same blur of 14 that the controller's tests find on the filter of the built-in texts.
    EXPECT_EQ(shoutouts.textGlow.blurX, 14);
}

}  // namespace
}  // namespace match3
