/*
 * Downloads a sheet's CSV export from a local test server and follows the result into a
 * TextManager. Download returns at once, so each test watches the outcome and runs the loop until
 * it settles before reading it.
 */
#include <gtest/gtest.h>

#include "error/KestrelError.h"
#include "net/HttpTestSupport.h"
#include "text/TextLiveDownloader.h"
#include "text/TextManager.h"
#include "utils/ByteArray.h"

namespace kestrel {
namespace {

using LiveTextsTest = http_testing::HttpTest;

TEST_F(LiveTextsTest, DownloadsTheSheetExportAndImportsIt) {
    server->serve("/spreadsheets/d/doc-1/gviz/tq?tqx=out:csv", "\"id\",\"en\"\n\"hi\",\"Hello\"\n");
    auto outcome = watch(TextLiveDownloader::Download("doc-1", server->base()));
    // The outcome's value means nothing until it is settled.
    runUntil([&] { return outcome->settled; });
    ASSERT_TRUE(outcome->success) << messageOf(outcome->value);
    ASSERT_TRUE(outcome->value.isBytes());
    TextManager texts;
    texts.addLocalization("en", Locale::Get("en-US"));
    texts.parseCSV(*outcome->value.asBytes());
    texts.select("en");
    EXPECT_EQ(texts.translate("hi", nullptr), "Hello");
}

TEST_F(LiveTextsTest, AFailedDownloadRejectsWithTheRequestError) {
    // The 404 must reach the caller as an io_error that carries the status.
    server->failFirst("/spreadsheets/d/gone/gviz/tq?tqx=out:csv", 1, 404);
    auto outcome = watch(TextLiveDownloader::Download("gone", server->base()));
    runUntil([&] { return outcome->settled; });
    ASSERT_FALSE(outcome->success);
    const auto* error = outcome->value.errorAs<KestrelError>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), "io_error");
    EXPECT_EQ(error->getParam("status"), Value(404));
}

// The slash in the key becomes %2F, so the key stays one segment of the path.
TEST(LiveTextsAddressTest, KeyIsEscapedIntoThePath) {
    EXPECT_EQ(TextLiveDownloader::AddressOf("a/b c", "https://sheets.example"),
              "https://sheets.example/spreadsheets/d/a%2Fb%20c/gviz/tq?tqx=out:csv");
}

}  // namespace
}  // namespace kestrel
