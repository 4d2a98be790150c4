/*
 * Checks how PrettyPrinter splits text into lines and indents them by two blanks a level.
 */
#include <gtest/gtest.h>

#include "utils/PrettyPrinter.h"

namespace kestrel {
namespace {

TEST(PrettyPrinterTest, LinesAndIndentation) {
    PrettyPrinter p;
    p.write("a\nb");
    EXPECT_EQ(p.collectOutput(), "a\nb");
    p.indent();
    p.writeLine("");
    p.write("c");
    // The line already holds c, so this level first shows at e: cd keeps two blanks, e gets four.
    p.indent();
    p.write("d");
    p.lineBreak();
    p.write("e\n");
    p.unindent();
    p.unindent();
    p.unindent();
    p.writeLine("f\ng");
    EXPECT_EQ(p.collectOutput(), "a\nb\n  \n  cd\n    e\nf\ng");
    EXPECT_EQ(p.collectOutput(), "a\nb\n  \n  cd\n    e\nf\ng");
}

TEST(PrettyPrinterTest, UnindentStopsAtZero) {
    PrettyPrinter p;
    p.unindent();
    p.indent();
    p.writeLine("x");
    EXPECT_EQ(p.collectOutput(), "  x");
}

}  // namespace
}  // namespace kestrel
