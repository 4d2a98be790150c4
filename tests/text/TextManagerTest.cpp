/*
 * Exercises TextManager from import to lookup: CSV tables and key-value files go in, translate and
 * text handles read them for the selected localization, and exportCSV writes the recorded raw
 * texts back out. Most tests use the fixture's manager, which starts with "en" and "ru" added and
 * nothing selected. The errors are part of the contract checked here: an import stops at the first
 * one and keeps the texts read before it.
 */
#include <gtest/gtest.h>

#include <map>

#include "error/KestrelError.h"
#include "support/LogCapture.h"
#include "support/MemoryRecords.h"
#include "text/TextManager.h"
#include "text/node/TextNodeParser.h"

namespace kestrel {
namespace {

using testsupport::MemoryRecords;

ByteArray Bytes(const std::string& text) {
    return ByteArray::fromString(text);
}

// Runs `f` and gives the text of the error it raises. A call that raises nothing gives "no error",
// so a comparison with an expected message fails instead of passing unnoticed. Exceptions of other
// types pass through to the test framework.
std::string ErrorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const KestrelError& e) {
        return e.toString();
    } catch (const Error& e) {
        return e.toString();
    }
    return "no error";
}

class TextManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        texts.addLocalization("en", Locale::Get("en-US"));
        texts.addLocalization("ru", Locale::Get("ru-RU"));
    }
    std::string tr(const std::string& id, const Record& vars = {}) {
        return texts.translate(id, &vars);
    }

    // Members are built in the order they are declared: `texts` is built from `developer`, and
    // that from `records`, so the order must stay.
    MemoryRecords records;
    DeveloperData developer{records};
    TextManager texts{developer};
};

// Without a selection, translate gives an empty string for known and unknown ids alike, with no
// placeholder, while hasText raises an error. A failed select leaves the locale id empty.
TEST_F(TextManagerTest, NothingSelected) {
    ByteArray table = Bytes("id,en\nhello,Hello\n");
    texts.parseCSV(table);
    EXPECT_EQ(tr("hello"), "");
    EXPECT_EQ(tr("missing"), "");
    EXPECT_EQ(ErrorText([&] { texts.hasText("hello"); }), "Error: locale not selected");
    EXPECT_EQ(ErrorText([&] { texts.select("de"); }),
              "invalid_localization: Unknown localization de");
    EXPECT_EQ(texts.getLocaleID(), "");
}

TEST_F(TextManagerTest, CsvImportByColumnTag) {
    // The first column holds the ids whatever its heading, here "en"; the others are matched to
    // localizations by tag, so "xx" is ignored. The row with an empty id is skipped, the "lines"
    // row ends before its "ru" cell, and the last row has no line break.
    ByteArray table = Bytes(
        "en,en,xx,ru\r\n"
        "hello,Hello,Ignored,Privet\r\n"
        ",Orphan,,Orphan\r\n"
        "apples,\"{n|an apple|#n apples}\",,\"{n|one|few|many}\"\r\n"
        "lines,\"one\r\ntwo\rthree\nfour\",x\r\n"
        "quoted,\"say \"\"hi\"\", ok\"");
    texts.parseCSV(table);
    // The import leaves the position of the caller's array where it was.
    EXPECT_EQ(table.position(), 0u);
    texts.select("en");
    EXPECT_EQ(tr("hello"), "Hello");
    EXPECT_EQ(tr("apples", {{"n", 1}}), "an apple");
    EXPECT_EQ(tr("apples", {{"n", 5}}), "5 apples");
    // CRLF and a lone CR inside a quoted cell both become LF.
    EXPECT_EQ(tr("lines"), "one\ntwo\nthree\nfour");
    EXPECT_EQ(tr("quoted"), "say \"hi\", ok");
    EXPECT_FALSE(texts.hasText(""));
    texts.select("ru");
    EXPECT_EQ(texts.getLocale().id(), "ru-RU");
    EXPECT_EQ(tr("hello"), "Privet");
    EXPECT_EQ(tr("apples", {{"n", 3}}), "few");
    EXPECT_FALSE(texts.hasText("lines"));
    EXPECT_FALSE(texts.hasText("Ignored"));
}

// The unclosed brace in `b` ends the first import, so `c` is not read. The second adds `d`, then
// stops at the repeated `a`, whose first text stays and after which `e` is not read.
TEST_F(TextManagerTest, CsvImportStopsAtTheFirstError) {
    ByteArray table = Bytes("id,en\na,A\nb,B {\nc,C\n");
    EXPECT_THROW(texts.parseCSV(table), TextParseError);
    ByteArray again = Bytes("id,en\nd,D\na,A2\ne,E\n");
    EXPECT_EQ(ErrorText([&] { texts.parseCSV(again); }), "duplicate_text: Duplicate text for id=a");
    texts.select("en");
    EXPECT_EQ(tr("a"), "A");
    EXPECT_EQ(tr("d"), "D");
    EXPECT_FALSE(texts.hasText("b"));
    EXPECT_FALSE(texts.hasText("c"));
    EXPECT_FALSE(texts.hasText("e"));
}

// The placeholder is the id's text from then on: an import of that id is a duplicate, and
// the import stops there with the texts before it kept.
TEST_F(TextManagerTest, MissingIdsGetAPlaceholderThatAnImportCannotReplace) {
    texts.select("en");
    testing_support::LogCapture log;
    // The first lookup stores the placeholder and warns; the second finds it stored, so there is
    // still one warning.
    EXPECT_EQ(tr("early"), "%early%");
    EXPECT_EQ(tr("early"), "%early%");
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].text, "No text for id=early");
    EXPECT_TRUE(texts.hasText("early"));
    auto handle = texts.getText("early");
    ByteArray table = Bytes("id,en\nfirst,Loaded\nearly,Too late\nlater,Not read\n");
    EXPECT_EQ(ErrorText([&] { texts.parseCSV(table); }),
              "duplicate_text: Duplicate text for id=early");
    EXPECT_EQ(handle->toString(), "%early%");
    EXPECT_EQ(tr("first"), "Loaded");
    EXPECT_FALSE(texts.hasText("later"));
    // No second warning for the placeholder: the only one since is the error's own line.
    ASSERT_EQ(log.at("warning").size(), 2u);
    // rfind from position 0 tests the beginning of the line, leaving the rest of the message
    // unchecked.
    EXPECT_EQ(log.at("warning")[1].text.rfind("KestrelError duplicate_text generated", 0), 0u);
}

TEST_F(TextManagerTest, KeyValueFilesWithEveryLineBreak) {
    const std::string body =
        "title = Gem Vale \n"
        "\n"
        "intro=First line\n"
        "   second line\n"
        "\n"
        "\tthird line\n"
        "   \n"
        "\tafter blank\n"
        "empty =\n"
        "  filled later\n"
        "a=b=c\n"
        "==x = y";
    const std::string breaks[] = {"\n", "\r\n", "\r"};
    for (const std::string& br : breaks) {
        std::string text = body;
        // The search resumes after the inserted break. Otherwise the LF within a new CRLF would be
        // found again and the loop would not end.
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
            text.replace(at, 1, br);
            at += br.size();
        }
        // Each kind of break gets its own manager, since importing the same ids twice would be a
        // duplicate.
        TextManager manager{developer};
        manager.addLocalization("en", Locale::Get("en-US"));
        ByteArray data = Bytes(text);
        manager.parse("en", data);
        manager.select("en");
        EXPECT_EQ(manager.translate("title", nullptr), "Gem Vale");
        // Indented lines continue the text above them, trimmed. The entirely empty line is
        // dropped, but the line holding only spaces adds an empty line to the text.
        EXPECT_EQ(manager.translate("intro", nullptr),
                  "First line\nsecond line\nthird line\n\nafter blank");
        // An empty value takes its first continuation line without a break before it.
        EXPECT_EQ(manager.translate("empty", nullptr), "filled later");
        // The id ends at the first equals sign, except that leading ones are dropped: "a=b=c"
        // gives `a` the text "b=c", and "==x = y" gives the id `x`.
        EXPECT_EQ(manager.translate("a", nullptr), "b=c");
        EXPECT_EQ(manager.translate("x", nullptr), "y");
        EXPECT_FALSE(manager.hasText("==x"));
    }
}

TEST_F(TextManagerTest, KeyValueErrors) {
    ByteArray data = Bytes("ok=1\n\nno equals here\nafter=2\n");
    EXPECT_EQ(ErrorText([&] { texts.parse("en", data); }),
              "text_parse_error: Can't parse line 2:\nno equals here");
    ByteArray only = Bytes("===\n");
    EXPECT_EQ(ErrorText([&] { texts.parse("en", only); }),
              "text_parse_error: Can't parse line 0:\n===");
    ByteArray unknown = Bytes("a=b\n");
    EXPECT_EQ(ErrorText([&] { texts.parse("de", unknown); }),
              "invalid_localization: Unknown localization de");
    texts.select("en");
    EXPECT_EQ(tr("ok"), "1");
    EXPECT_FALSE(texts.hasText("after"));
}

TEST_F(TextManagerTest, ExportHasOneRowPerIdAndSurvivesReset) {
    // Recording has to be on before the files are parsed, as the export is made from the raw texts
    // kept during parsing.
    texts.setRecordRawTexts(true);
    ByteArray en = Bytes("hello = Hello, world\nquote = say \"hi\"\nonly_en = x\n");
    ByteArray ru = Bytes("hello = Privet\nquote = skazhi\nonly_ru = y\n  z\n");
    texts.parse("en", en);
    texts.parse("ru", ru);
    // Rows follow the order in which ids first appear. Cells with a comma, a quote or a line break
    // are quoted. A missing text is a bare empty cell in the middle of a row, but a pair of quotes
    // at its end.
    const std::string expected =
        "ID,en,ru\n"
        "hello,\"Hello, world\",Privet\n"
        "quote,\"say \"\"hi\"\"\",skazhi\n"
        "only_en,x,\"\"\n"
        "only_ru,,\"y\nz\"\n";
    EXPECT_EQ(texts.exportCSV().toString(), expected);
    texts.select("ru");
    // Reset drops the loaded texts but keeps the locale id and the raw texts. The lookup then
    // gives an empty string, as with nothing selected, and not "%hello%".
    texts.reset();
    EXPECT_EQ(texts.getLocaleID(), "ru");
    EXPECT_EQ(texts.translate("hello", nullptr), "");
    EXPECT_EQ(texts.exportCSV().toString(), expected);

    TextManager reimport{developer};
    reimport.addLocalization("en", Locale::Get("en-US"));
    reimport.addLocalization("ru", Locale::Get("ru-RU"));
    ByteArray exported = texts.exportCSV();
    // The export must read back through parseCSV with its commas, quotes and line breaks intact.
    reimport.parseCSV(exported);
    reimport.select("ru");
    EXPECT_EQ(reimport.translate("only_ru", nullptr), "y\nz");
    reimport.select("en");
    EXPECT_EQ(reimport.translate("hello", nullptr), "Hello, world");
    EXPECT_EQ(reimport.translate("quote", nullptr), "say \"hi\"");
}

TEST_F(TextManagerTest, RawTextsAreRecordedUnderTheDeveloperFlag) {
    ByteArray en = Bytes("hello = Hello\n");
    texts.parse("en", en);
    // With recording off, the export is the "ID" heading alone, without even the localization
    // columns.
    EXPECT_EQ(texts.exportCSV().toString(), "ID\n");
    records.records["developer@/"] = {{"need-export-texts", "true"}};
    DeveloperData flagged{records};
    TextManager manager{flagged};
    manager.reset();
    // The stored flag has effect only where DeveloperBuild is true, so the expected value follows
    // the build.
    EXPECT_EQ(manager.recordsRawTexts(), DeveloperData::DeveloperBuild);
}

// A handle belongs to an id, not to a language: it is evaluated against the current selection at
// each toString, so one handle gives "", "Hi Ann" and "Privet Ann" in turn.
TEST_F(TextManagerTest, HandlesFollowTheSelectionAndLocalizedText) {
    ByteArray table = Bytes("id,en,ru\nhi,Hi #name,Privet #name\n");
    texts.parseCSV(table);
    auto handle = texts.getText("hi");
    EXPECT_EQ(handle, texts.getText("hi"));
    Record vars{{"name", "Ann"}};
    EXPECT_EQ(handle->toString(&vars), "");
    texts.select("en");
    EXPECT_EQ(handle->toString(&vars), "Hi Ann");
    texts.select("ru");
    EXPECT_EQ(handle->toString(&vars), "Privet Ann");
    // Adding a localization that exists already must not discard its texts.
    texts.addLocalization("ru", Locale::Get("ru-RU"));
    EXPECT_EQ(handle->toString(&vars), "Privet Ann");
    texts.reset();
    EXPECT_NE(handle, texts.getText("hi"));
}

TEST(LocalizedTextTest, EmptyIdGivesNone) {
    // LocalizedText reads the shared instance, so the test clears its texts before and after, to
    // keep the "any" placeholder from other tests.
    TextManager::Instance().reset();
    EXPECT_EQ(LocalizedText(""), std::nullopt);
    EXPECT_EQ(LocalizedText("any"), std::optional<std::string>(""));
    TextManager::Instance().addLocalization("en", Locale::Get("en-US"));
    TextManager::Instance().select("en");
    EXPECT_EQ(LocalizedText("any"), std::optional<std::string>("%any%"));
    TextManager::Instance().reset();
}

}  // namespace
}  // namespace kestrel
