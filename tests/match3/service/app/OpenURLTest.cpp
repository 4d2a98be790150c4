// Opening addresses: the schemes that are opened, the analytics event, and the Poki portal's
// routing through the page for all but the legal pages.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../social/PortalPageTest.h"
#include "analytics/Analytics.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/app/OpenURL.h"
#include "platform/Desktop.h"
#include "support/RecordingAnalytics.h"

namespace match3::testing {
namespace {

// Calls OpenURL with a fake page and a recording opener in place of real navigation, then checks
// which of the two got the address, what analytics was sent and what was logged. The fixture puts
// the opener and the analytics recorder into process-wide slots and takes them out again on
// destruction. Tests choose the host by setting the session's embedder before the call. An address
// then shows up in the page's pokiOpenLink calls, in the opener's list, or in a warning from the
// "openurl" sender.
class RecordingOpener : public kestrel::platform::IAddressOpener {
public:
    void open(const std::string& address) override {
        // Throws before recording, so a failed opening leaves the list as it was.
        if (!failure.empty())
            throw std::runtime_error(failure);
        opened.push_back(address);
    }
    std::vector<std::string> opened;
    std::string failure;
};

class OpenURLTest : public PortalPageTest {
protected:
    OpenURLTest() {
        // Gives pokiOpenLink a plain answer, so a test that does not script the page sees the call
        // succeed.
        page.answer("pokiOpenLink", "null");
        kestrel::Analytics::Install(analytics);
        SetURLOpener(&opener);
    }
    // Runs before the members are destroyed, so the global pointer to the opener is gone before
    // the opener is. The embedder is cleared too, as the tests leave it set.
    ~OpenURLTest() override {
        SetURLOpener(nullptr);
        kestrel::Analytics::Install(nullptr);
        HostSession::Instance().embedder = nullptr;
    }

    RecordingOpener opener;
    std::shared_ptr<testing_support::RecordingAnalytics> analytics =
        std::make_shared<testing_support::RecordingAnalytics>();
};

TEST_F(OpenURLTest, PokiSendsAllButTheLegalPagesThroughThePage) {
    struct Case {
        const HostEmbed* embed;
        const char* category;
        bool throughPage;
    };
    // The query string shows that "&" and "=" reach the page, the opener and the event unchanged.
    const std::string url = "https://gemvale.example/news?a=1&b=2";
    for (const Case& c :
         {Case{&HostEmbed::Poki, "other", true}, Case{&HostEmbed::Poki, "privacy", false},
          Case{&HostEmbed::Poki, "eula", false}, Case{&HostEmbed::Poki, "promo", true},
          Case{&HostEmbed::External, "other", false}, Case{nullptr, "other", false}}) {
        HostSession::Instance().embedder = c.embed;
        // The page's calls add up over the cases, so each case compares with the count before it;
        // the opener's list is simply cleared.
        const size_t pageCalls = callsOf("pokiOpenLink");
        opener.opened.clear();
        OpenURL(url, c.category);
        const std::string what = std::string(c.embed ? c.embed->id : "none") + " " + c.category;
        EXPECT_EQ(callsOf("pokiOpenLink") - pageCalls, c.throughPage ? 1u : 0u) << what;
        EXPECT_EQ(opener.opened,
                  c.throughPage ? std::vector<std::string>{} : std::vector<std::string>{url})
            << what;
    }
    // The last page call belongs to the Poki "promo" case, since the two cases after it use the
    // opener. The arguments are a JSON array holding the address alone.
    EXPECT_EQ(page.argsOf("pokiOpenLink").back(), "[\"" + url + "\"]");
    // Every opening is reported, whichever way it went.
    EXPECT_EQ(analytics->lines,
              std::vector<std::string>(
                  6, "send Page.OpenLink {\"link\":\"https://gemvale.example/news?a=1&b=2\"}"));
}

TEST_F(OpenURLTest, TheCategoryDefaultsToOther) {
    HostSession::Instance().embedder = &HostEmbed::Poki;
    // Going through the page rules out "privacy" and "eula" as the default, since Poki sends those
    // two to the opener.
    OpenURL("https://gemvale.example/");
    EXPECT_EQ(callsOf("pokiOpenLink"), 1u);
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(OpenURLTest, OnlyHttpHttpsAndMailtoAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    for (const HostEmbed* embed : {&HostEmbed::External, &HostEmbed::Poki}) {
        HostSession::Instance().embedder = embed;
        for (const Case& c :
             {Case{"http://gemvale.example/", true}, Case{"HTTPS://gemvale.example/", true},
              Case{"mailto:support@gemvale.example", true}, Case{"javascript:alert(1)", false},
              Case{"file:///etc/passwd", false}, Case{"intent://scan/#Intent;end", false},
              Case{"ftp://gemvale.example/", false}, Case{"gemvale.example/page", false},
              Case{"", false}}) {
            log.lines.clear();
            analytics->lines.clear();
            opener.opened.clear();
            const size_t pageCalls = callsOf("pokiOpenLink");
            // The two categories take both routes on Poki, one to the opener and one to the page,
            // while on External both reach the opener. The scheme check is thus tried on each
            // route.
            OpenURL(c.url, "privacy");
            OpenURL(c.url, "other");
            const size_t both = c.opened ? 2u : 0u;
            EXPECT_EQ(analytics->lines.size(), both) << c.url;
            // Adds before subtracting, so the unsigned count cannot wrap: on Poki with 3 earlier
            // page calls, 1 + 4 - 3 gives 2.
            EXPECT_EQ(opener.opened.size() + callsOf("pokiOpenLink") - pageCalls, both) << c.url;
            const auto warnings = linesOf("openurl");
            if (c.opened) {
                EXPECT_TRUE(warnings.empty()) << c.url;
            } else {
                // Stops the test here on a wrong count, because the next check indexes the list.
                ASSERT_EQ(warnings.size(), 2u) << c.url;
                EXPECT_EQ(warnings[0], std::string("Unable to open ") + c.url +
                                           ": only http, https and mailto addresses are opened");
            }
        }
    }
}

TEST_F(OpenURLTest, AFailedOrMissingNavigationIsAWarning) {
    // "eula" goes to the opener whatever the host, so the first two calls meet a throwing opener
    // and then no opener.
    opener.failure = "no handler for the address";
    OpenURL("https://gemvale.example/", "eula");
    SetURLOpener(nullptr);
    OpenURL("https://gemvale.example/", "eula");
    HostSession::Instance().embedder = &HostEmbed::Poki;
    // The page's exception must come out as a warning with its text and not escape from OpenURL.
    page.script("pokiOpenLink", [](testing_support::FakePage&, const std::string&) -> std::string {
        throw std::runtime_error("the page refused");
    });
    OpenURL("https://gemvale.example/", "other");
    EXPECT_EQ(linesOf("openurl"),
              (std::vector<std::string>{
                  "Unable to open https://gemvale.example/: no handler for the address",
                  "Unable to open https://gemvale.example/: this host has no browser navigation",
                  "Unable to open https://gemvale.example/: the page refused"}));
    // Lines of other senders pass whatever their level; those from "openurl" have to be warnings.
    for (const auto& line : log.lines)
        EXPECT_TRUE(line.sender != "openurl" || line.level == "warning") << line.text;
}

}  // namespace
}  // namespace match3::testing
