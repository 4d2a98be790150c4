/*
 * Checks the path functions of EditorPaths through tables of input and expected text, then single
 * checks for refusal and containment. Each loop prints its row's input when a comparison fails.
 */
#include <gtest/gtest.h>

#include "match3/editor/fs/EditorPaths.h"

using match3::EditorPaths;

TEST(EditorPaths, ParentResolveAndRelative) {
    struct Parent {
        const char* path;
        const char* parent;
    } const parents[] = {
        {"/", "/"},  // a root is its own parent
        {"/a", "/"},       {"/a/b.match3", "/a"}, {"/a/b/", "/a"},
        {"a.match3", "."},  // a single segment lies in the working folder
        {".", "."},        {"x/./y/../z", "x"},   {"..", ".."},
    };
    for (const Parent& c : parents)
        EXPECT_EQ(EditorPaths::Parent(c.path), c.parent) << c.path;

    struct Resolve {
        const char* dir;
        const char* name;
        const char* path;
    } const resolves[] = {
        {"/p/levels", "main.lua", "/p/levels/main.lua"},
        {"/p/levels", "../x/./y.lua", "/p/x/y.lua"},
        {"/p", "/abs/z.lua", "/abs/z.lua"},
        {"/", "../../a", "/a"},
        {".", "a.lua", "a.lua"},
        {".", "../a.lua", "../a.lua"},
        {"/p//q/", "r", "/p/q/r"},
    };
    for (const Resolve& c : resolves)
        EXPECT_EQ(EditorPaths::Resolve(c.dir, c.name), c.path) << c.dir << " " << c.name;

    struct Relative {
        const char* path;
        const char* to;
        // Empty where no relative path can be formed: between an absolute and a relative path, or
        // from a folder above the working folder, as "x/y" seen from "..".
        std::optional<std::string> relative;
    } const relatives[] = {
        {"/p/levels/sub/a.lua", "/p/levels", "sub/a.lua"},
        {"/p/other/a.lua", "/p/levels", "../other/a.lua"},  // a sibling folder
        {"/p/levels", "/p/levels", "."},
        {"/a", "b", std::nullopt},  // different roots
        {"x/y", "..", std::nullopt},
        {"../y", ".", "../y"},
    };
    for (const Relative& c : relatives)
        EXPECT_EQ(EditorPaths::Relative(c.path, c.to), c.relative) << c.path << " " << c.to;

    EXPECT_TRUE(EditorPaths::IsRefused(""));
    // The explicit length keeps the embedded NUL; the literal alone would end at "a".
    EXPECT_TRUE(EditorPaths::IsRefused(std::string("a\0b", 3)));
    EXPECT_FALSE(EditorPaths::IsRefused(" "));
    EXPECT_TRUE(EditorPaths::IsInside("/p/l/a", "/p/l"));
    // Here "..x" is an ordinary name, not a step up, and lies beside /p/l.
    EXPECT_FALSE(EditorPaths::IsInside("/p/..x", "/p/l"));
    // This starts with the folder's text but resolves to /p/m, so comparing prefixes is not
    // enough.
    EXPECT_FALSE(EditorPaths::IsInside("/p/l/../m", "/p/l"));
}
