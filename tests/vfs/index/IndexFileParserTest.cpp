/*
 * Feeds index texts to the parser and compares the flat key map, the directory tree and the error
 * message in one line of text. Each index line holds a 40-digit hash, a blank and a path. The
 * parser fills the map and the tree as it goes, so entries before a broken line remain visible
 * next to the error. Further tests cover refused hashes and paths, the log entry of a stop, and a
 * very deep tree.
 */
#include <gtest/gtest.h>

#include <string>

#include "error/Error.h"
#include "support/LogCapture.h"
#include "vfs/index/IndexFileParser.h"

using kestrel::ByteArray;
using kestrel::IndexDirectoryRecord;
using kestrel::IndexFileParser;
using kestrel::IndexMap;

namespace {

// Both hashes have the required 40 digits and differ in their first two, so "aa" or "01" in a dump
// tells which line a file came from.
const std::string H1(40, 'a');
const std::string H2 = "0123456789abcdef0123456789abcdef01234567";

// The tree as "path/ name:hash-first-2" entries, depth first in name order.
void DumpTree(const IndexDirectoryRecord& dir, std::string& out) {
    for (const auto& [name, entry] : dir.entries()) {
        if (entry.directory) {
            out += " " + entry.directory->path() + "/";
            DumpTree(*entry.directory, out);
        } else {
            // The root's path is already "/", so no second slash is added: a file a in the root
            // gives "/[a]:aa", a file c in /b gives "/b/[c]:01".
            out += " " + dir.path() + (dir.path() == "/" ? "" : "/") + "[" + name +
                   "]:" + entry.file->hash.substr(0, 2);
        }
    }
}

// What a parse gave: the index keys, the tree and the error (when it stopped).
std::string Parsed(const std::string& text) {
    // The map and the root live outside the try block so that whatever was filled in before the
    // parser threw can still be printed.
    IndexMap index;
    IndexDirectoryRecord root;
    std::string error;
    try {
        IndexFileParser::Parse(ByteArray::fromString(text), index, root);
    } catch (const kestrel::Error& e) {
        error = " ! " + e.message();
    }
    std::string out = "keys:";
    for (const auto& [key, record] : index)
        out += " '" + key + "'";
    out += " tree:";
    DumpTree(root, out);
    return out + error;
}

}  // namespace

// CR, LF and CR LF each end one line, while LF CR ends two and so leaves an empty line, which is
// an error. The byte in a message is where the bad line starts: 40 digits, a blank, "a" and LF
// make 43. A conflicting entry reaches neither the map nor the tree. A last piece without a blank
// is dropped if no line end follows, but is an error if one does. An empty path part becomes a
// directory with an empty name.
TEST(IndexFileParser, Fixtures) {
    const std::string one = "keys: 'scripts/startup.lua' tree: /scripts/ /scripts/[startup.lua]:aa";
    const std::string two = "keys: 'a' 'b/c' tree: /[a]:aa /b/ /b/[c]:01";
    const std::pair<std::string, std::string> rows[] = {
        {H1 + " scripts/startup.lua", one},
        {H1 + " scripts/startup.lua\n", one},
        {H1 + " a\r\n" + H2 + " b/c\r\n", two},
        {H1 + " a\n" + H2 + " b/c\n", two},
        {H1 + " a\r" + H2 + " b/c\r", two},
        {H1 + " a\r\n" + H2 + " b/c", two},
        {"", "keys: tree:"},
        {H1 + " sounds/a b.mp3\n", "keys: 'sounds/a b.mp3' tree: /sounds/ /sounds/[a b.mp3]:aa"},
        {H1 + " a\n" + H2 + " b/c\n" + H1 + "x", two},  // a trailing fragment without a blank
        {H1 + " a\n\n" + H2 + " b/c\n",
         "keys: 'a' tree: /[a]:aa ! broken index file at line 2 (byte 43)"},
        {H1 + " a\n\r" + H2 + " b/c\n",
         "keys: 'a' tree: /[a]:aa ! broken index file at line 2 (byte 43)"},
        {H1 + "\n", "keys: tree: ! broken index file at line 1 (byte 0)"},
        {H1 + " a\n" + H2 + " a\n",
         "keys: 'a' tree: /[a]:aa ! conflicting node 'a' in '/' at line 2 (byte 43)"},
        {H1 + " d/x/f\n" + H2 + " d/x\n",
         "keys: 'd/x/f' tree: /d/ /d/x/ /d/x/[f]:aa ! conflicting node 'x' in '/d' at line 2 "
         "(byte 47)"},
        {H1 + " d/x\n" + H2 + " d/x/f\n",
         "keys: 'd/x' tree: /d/ /d/[x]:aa ! conflicting node 'x' in '/d' at line 2 (byte 45)"},
        {H1 + " a//b\n", "keys: 'a//b' tree: /a/ /a// /a//[b]:aa"},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(Parsed(text), expected) << text;
}

// Entries whose hash is not of the store's form, or whose path climbs or stays put, are refused.
TEST(IndexFileParser, RefusedEntries) {
    // Right in length and in digits, so only the upper case can cause the refusal.
    const std::string upper = "0123456789ABCDEF0123456789ABCDEF01234567";
    // The hashes are too short, upper-case, one digit too long and empty. In the last row, C3
    // opens a two-byte UTF-8 sequence whose second byte never comes.
    const std::pair<std::string, std::string> rows[] = {
        {"3fa9c1 a\n", "index entry has no 40-digit lower-case hex hash"},
        {upper + " a\n", "index entry has no 40-digit lower-case hex hash"},
        {H1 + "0 a\n", "index entry has no 40-digit lower-case hex hash"},
        {" a\n", "index entry has no 40-digit lower-case hex hash"},
        {H1 + " ../etc/passwd\n", "index entry path has a '.' or '..' part"},
        {H1 + " a/../b\n", "index entry path has a '.' or '..' part"},
        {H1 + " a/./b\n", "index entry path has a '.' or '..' part"},
        {H1 + " a/..\n", "index entry path has a '.' or '..' part"},
        {H1 + " a/\xC3\n", "index entry path is not UTF-8"},
    };
    // A good line goes first, so each row also shows that earlier entries are kept. That line
    // takes 40 + 1 + 2 + 1 = 44 bytes, hence byte 44 for the bad one.
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(Parsed(H2 + " ok\n" + text),
                  "keys: 'ok' tree: /[ok]:01 ! " + expected + " at line 2 (byte 44)")
            << text;
}

TEST(IndexFileParser, AStopIsLogged) {
    testing_support::LogCapture log;
    // The helper catches the error and its result is dropped; what counts here is that the parser
    // wrote to the log before throwing.
    Parsed(H1 + " a\n\n");
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].sender, "indexfile");
    EXPECT_EQ(errors[0].text, "Parse error: broken index file at line 2 (byte 43)");
}

TEST(IndexFileParser, DeepTreesParseAndDropWithoutRecursion) {
    std::string path;
    // Makes a single entry whose file lies below 100000 nested directories.
    for (int i = 0; i < 100000; ++i)
        path += "d/";
    path += "f";
    IndexMap index;
    {
        // The inner block destroys the tree inside the test, so freeing the long chain is covered
        // as well as building it. One call per level could use up the stack, which is also why the
        // recursive DumpTree is not used here.
        IndexDirectoryRecord root;
        IndexFileParser::Parse(ByteArray::fromString(H1 + " " + path), index, root);
        EXPECT_EQ(index.size(), 1u);
    }
}
