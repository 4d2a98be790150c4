#pragma once
// Test fixture for the portal connections: a scripted page behind the installed page
// bridge, the promise host, and the fixture's credentials registered with the program's
// log guard, so that no line of these suites may carry them.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "match3/service/jsapi/JSApi.h"
#include "promise/PromiseTestFixture.h"
#include "support/CredentialLogGuard.h"
#include "support/FakePage.h"

namespace match3::testing {

template <class Base = promise_testing::PromiseTest>
class PortalPageTestOf : public Base {
protected:
    PortalPageTestOf() { JSApi::SetInstance(std::make_unique<JSApi>(page)); }
    ~PortalPageTestOf() override { JSApi::SetInstance(nullptr); }

    static void Secrets(std::initializer_list<const char*> secrets) {
        auto* guard = testing_support::CredentialLogGuard::Current();
        // Every line of these suites is scanned for the fixtures' credentials.
        ASSERT_NE(guard, nullptr) << "no credential log guard in this test program";
        for (const char* s : secrets)
            guard->registerSecret(s);
    }
    // The page answers the call later, with the JSON text, at the next run().
    void answer(const std::string& name, const std::string& json) {
        page.script(name, [this, json](testing_support::FakePage& p, const std::string&) {
            queued_.emplace_back(p.allocate(), json);
            return std::string("\"promise\"");
        });
    }
    // Settles the answers queued so far, then processes.
    void run() {
        auto queued = std::move(queued_);
        queued_.clear();
        for (const auto& [id, json] : queued)
            page.settle(id, true, json);
        this->frame(0);
    }
    // Settles the page's last asynchronous call.
    void settleLast(bool success, const std::string& json) {
        page.settle(page.lastId(), success, json);
        this->frame(0);
    }
    size_t callsOf(const std::string& name) const { return page.argsOf(name).size(); }
    std::vector<std::string> linesOf(const std::string& sender) const {
        std::vector<std::string> out;
        for (const auto& line : this->log.lines)
            if (line.sender == sender)
                out.push_back(line.text);
        return out;
    }

    testing_support::FakePage page;

private:
    std::vector<std::pair<int, std::string>> queued_;
};

using PortalPageTest = PortalPageTestOf<>;

}  // namespace match3::testing
