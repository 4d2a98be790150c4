/*
 * Pins down the path type with a table of operations, each reduced to one text so that results and
 * errors can stand in the same column. The number after r= is the relativity: 1 for an absolute
 * path, 0 for a relative one that stays at or below its start, and -n for one that begins with n
 * parent steps. The other tests cover the sharing of path nodes, very long paths and the reuse of
 * operation tokens.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vfs/OperationToken.h"
#include "vfs/Path.h"
#include "vfs/PathParseError.h"

using kestrel::Path;
using kestrel::PathParseError;

namespace {

// What an operation gave: its normalised text (and relativity), or its error as
// "code: message" with the position parameter when there is one.
std::string Outcome(const std::function<std::string()>& op) {
    // Errors other than PathParseError, such as the "not implemented" ones, go to the second
    // handler, which shows only their message.
    try {
        return op();
    } catch (const PathParseError& e) {
        // why() leaves placeholders such as $(pos) unfilled, so the parameters are appended by
        // hand: "a//b" ends in "around $(pos) pos=2".
        std::string text = e.code() + ": " + e.why();
        // An empty part given to singleStep has no place in a longer text, so that error carries
        // no position and nothing is added.
        if (e.getParam("pos").isNumber())
            text += " pos=" + std::to_string(static_cast<int>(e.getParam("pos").asNumber()));
        // The sandbox is read without a check of its own, on the footing that an error with an
        // offender names a sandbox too.
        if (e.getParam("offender").isString())
            text += " offender=" + e.getParam("offender").asString() +
                    " sandbox=" + e.getParam("sandbox").asString();
        return text;
    } catch (const kestrel::Error& e) {
        return "Error: " + e.message();
    }
}

// Keeping the relativity beside the text catches a path that prints correctly but counts its
// parent steps wrongly.
std::string Shown(const Path& p) {
    return p.toString() + " r=" + std::to_string(p.relativity());
}

Path P(const char* text) {
    return Path::FromString(text);
}

// The operation is stored as a function so that it runs inside the try block of Outcome. A plain
// value would be computed while the table is being built, and the first expected error would end
// the test.
struct Row {
    const char* what;
    std::function<std::string()> op;
    const char* expected;
};

}  // namespace

// Parsing drops "." and lets ".." remove the part before it. Once nothing is left to remove, an
// absolute path throws, while a relative one counts downwards: in "a/../.." the first ".." cancels
// a and the second gives r=-1. One trailing slash is accepted. An error position is the index
// where the empty part starts, counted from 0: 2 in "a//b", 1 in "//" and 3 in "/a//".
TEST(Path, Table) {
    // By default resolve treats its base as a sandbox and refuses both "../x" and "/x". With
    // CAN_ESCAPE a parent step removes a part of the base, so "../c" from /a/b gives /a/c, and an
    // absolute path replaces the base. relativeTo drops the shared beginning, then takes one step
    // up for each part left in the base: /a/b/c seen from /a/d shares a, goes up out of d and down
    // through b/c, giving "../b/c". The extension is taken from the last part only, so the dot in
    // /a.d/b does not count.
    const Row rows[] = {
        // Parsing and the normalised text.
        {"parse /", [] { return Shown(P("/")); }, "/ r=1"},
        {"parse /.", [] { return Shown(P("/.")); }, "/ r=1"},
        {"parse /a/..", [] { return Shown(P("/a/..")); }, "/ r=1"},
        {"parse a", [] { return Shown(P("a")); }, "./a r=0"},
        {"parse ./a/./b/", [] { return Shown(P("./a/./b/")); }, "./a/b r=0"},
        {"parse /a/../b", [] { return Shown(P("/a/../b")); }, "/b r=1"},
        {"parse ../../x", [] { return Shown(P("../../x")); }, "../../x r=-2"},
        {"parse a/..", [] { return Shown(P("a/..")); }, "./ r=0"},
        {"parse a/../..", [] { return Shown(P("a/../..")); }, "../ r=-1"},
        {"parse /a b/c", [] { return Shown(P("/a b/c")); }, "/a b/c r=1"},
        {"parse empty", [] { return Shown(P("")); }, "path_empty: Path must not be empty"},
        {"parse a//b", [] { return Shown(P("a//b")); },
         "path_empty_part: Path contains an empty part around $(pos) pos=2"},
        {"parse //", [] { return Shown(P("//")); },
         "path_empty_part: Path contains an empty part around $(pos) pos=1"},
        {"parse /a//", [] { return Shown(P("/a//")); },
         "path_empty_part: Path contains an empty part around $(pos) pos=3"},
        {"parse /..", [] { return Shown(P("/..")); },
         "path_escape_root: Path must not escape root directory"},
        // singleStep and getDirectory.
        {"step empty", [] { return Shown(P("/a").singleStep("")); },
         "path_empty_part: Path contains an empty part"},
        {"step .", [] { return Shown(P("/a").singleStep(".")); }, "/a r=1"},
        {"step a/b unsplit", [] { return Shown(P("/x").singleStep("a/b")); }, "/x/a/b r=1"},
        {"step .. from root", [] { return Shown(Path::Root().singleStep("..")); },
         "path_escape_root: Path must not escape root directory"},
        {"directory of root", [] { return Shown(Path::Root().getDirectory()); },
         "path_escape_root: Path must not escape root directory"},
        {"step .. from ./", [] { return Shown(P("./").singleStep("..")); }, "../ r=-1"},
        {"directory of /a/b", [] { return Shown(P("/a/b").getDirectory()); }, "/a r=1"},
        // resolve in both modes.
        {"sandbox ../x", [] { return Shown(P("/sounds").resolve(P("../x"))); },
         "path_escape_sandbox: Path $(offender) attempts to escape sandbox $(sandbox) "
         "offender=../x sandbox=/sounds"},
        {"sandbox /x", [] { return Shown(P("/sounds").resolve(P("/x"))); },
         "path_escape_sandbox: Path $(offender) attempts to escape sandbox $(sandbox) "
         "offender=/x sandbox=/sounds"},
        {"sandbox a/b", [] { return Shown(P("/sounds").resolve(P("a/b"))); }, "/sounds/a/b r=1"},
        {"escape ../c", [] { return Shown(P("/a/b").resolve(P("../c"), Path::CAN_ESCAPE)); },
         "/a/c r=1"},
        {"escape /x", [] { return Shown(P("/a/b").resolve(P("/x"), Path::CAN_ESCAPE)); }, "/x r=1"},
        {"escape ../../c", [] { return Shown(P("/a").resolve(P("../../c"), Path::CAN_ESCAPE)); },
         "path_escape_root: Path must not escape root directory"},
        {"escape from relative",
         [] { return Shown(P("a").resolve(P("../../c"), Path::CAN_ESCAPE)); }, "../c r=-1"},
        // isSubpathOf compares components.
        {"sub /musicx/a of /music",
         [] { return std::to_string(P("/musicx/a").isSubpathOf(P("/music"))); }, "0"},
        {"sub /music of /music",
         [] { return std::to_string(P("/music").isSubpathOf(P("/music"))); }, "1"},
        {"sub /music/a of /", [] { return std::to_string(P("/music/a").isSubpathOf(P("/"))); },
         "1"},
        {"sub / of /music", [] { return std::to_string(P("/").isSubpathOf(P("/music"))); }, "0"},
        {"sub mixed", [] { return std::to_string(P("/a").isSubpathOf(P("a"))); },
         "path_invalid_relativeto: It is not possible to relate absolute and relative paths"},
        {"sub relative pair", [] { return std::to_string(P("a").isSubpathOf(P("b"))); },
         "Error: not implemented"},
        // withRootAt.
        {"reroot /music/a.mp3", [] { return Shown(P("/music/a.mp3").withRootAt(P("/music"))); },
         "/a.mp3 r=1"},
        {"reroot /music at itself", [] { return Shown(P("/music").withRootAt(P("/music"))); },
         "/ r=1"},
        {"reroot at /", [] { return Shown(P("/a/b").withRootAt(Path::Root())); }, "/a/b r=1"},
        {"reroot outside", [] { return Shown(P("/sounds/a").withRootAt(P("/music"))); },
         "path_invalid_relativeto: Path must not escape new root"},
        {"reroot mixed", [] { return Shown(P("a").withRootAt(P("/music"))); },
         "path_invalid_relativeto: It is not possible to relate absolute and relative paths"},
        // relativeTo.
        {"rel /a/b/c to /a/d", [] { return Shown(P("/a/b/c").relativeTo(P("/a/d"))); },
         "../b/c r=-1"},
        {"rel /a/b to /", [] { return Shown(P("/a/b").relativeTo(P("/"))); }, "./a/b r=0"},
        {"rel /a to /a/b", [] { return Shown(P("/a").relativeTo(P("/a/b"))); }, "../ r=-1"},
        {"rel self", [] { return Shown(P("/a/b").relativeTo(P("/a/b"))); }, "./ r=0"},
        {"rel disjoint", [] { return Shown(P("/x/y").relativeTo(P("/a/b"))); }, "../../x/y r=-2"},
        {"rel relative pair", [] { return Shown(P("a").relativeTo(P("b"))); },
         "Error: not implemented"},
        // extension.
        {"ext a.mp3", [] { return P("/s/a.mp3").extension(); }, ".mp3"},
        {"ext b.tar.gz", [] { return P("/b.tar.gz").extension(); }, ".gz"},
        {"ext none", [] { return P("/a/b").extension(); }, ""},
        {"ext root", [] { return Path::Root().extension(); }, ""},
        {"ext dotted folder", [] { return P("/a.d/b").extension(); }, ""},
        // File names of texts.
        {"file name", [] { return Path::GetFileName("scripts/startup.lua"); }, "startup.lua"},
        {"file name without slash", [] { return Path::GetFileName("a.lua"); }, "a.lua"},
    };
    // The loop uses EXPECT, so one wrong row does not keep the later ones from being checked.
    for (const Row& row : rows)
        EXPECT_EQ(Outcome(row.op), row.expected) << row.what;
}

TEST(Path, ExtendingSharesTheChain) {
    const Path base = P("/a/b");
    const Path longer = base.singleStep("c");
    // Stepping adds one node that points back at the last node of base, without copying the chain.
    // Nodes are therefore shared between paths, and changing one in place would alter each path
    // built on it.
    EXPECT_EQ(longer.lastNode()->parent(), base.lastNode());
    EXPECT_EQ(kestrel::PathNode::Count(longer.lastNode().get()), 3);
    // A null node stands for a path without parts, as at the root.
    EXPECT_EQ(kestrel::PathNode::ConcatList(nullptr), "");
    // The nodes hold parts only; the leading slash comes from the path, not from the chain.
    EXPECT_EQ(longer.lastNode()->fullText(), "a/b/c");
}

TEST(Path, VeryLongPathsParseAndDropWithoutRecursion) {
    std::string text;
    // With 200000 parts, a parser or destructor that recursed once per node could exhaust the
    // stack.
    for (int i = 0; i < 200000; ++i)
        text += "/x";
    {
        // The path lives in its own block, so the whole chain is released inside the test and not
        // just built.
        const Path p = P(text.c_str());
        EXPECT_EQ(kestrel::PathNode::Count(p.lastNode().get()), 200000);
        // Comparing lengths, 400000 characters on both sides, keeps a failure from printing both
        // texts.
        EXPECT_EQ(p.toString().size(), text.size());
    }
}

TEST(OperationToken, ComesBackFromTheFreeListNotCanceled) {
    kestrel::OperationToken* token = kestrel::OperationToken::Make();
    token->cancel();
    EXPECT_TRUE(token->canceled());
    // From here the token belongs to the free list; the old pointer is only compared below, not
    // followed.
    token->dispose();
    kestrel::OperationToken* again = kestrel::OperationToken::Make();
    // Without the same object coming back, the next check would say nothing about the canceled
    // flag being reset on reuse.
    EXPECT_EQ(again, token);
    EXPECT_FALSE(again->canceled());
    again->dispose();
}
