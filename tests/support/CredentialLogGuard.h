#pragma once
// Test helper: a log handler over a whole test program that fails the run when any line of
// any test carries credential material: a device private key (64 hexadecimal digits), a
// server token (its first segment is Base64 of a JSON object, so it begins "eyJ"), a record
// or call dump with a "pkey", "token", "tempkey", "auth_key", "signature" or
// "signed_request" value, or one of the texts a test registers as its fixture's secrets.
// Failures name the test, the sender and the message template, never the line itself.
//
// Register it once per test program: ::testing::AddGlobalTestEnvironment(new
// CredentialLogGuard).

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "log/DebugFormat.h"
#include "log/Logger.h"

namespace testing_support {

class CredentialLogGuard : public ::testing::Environment, public kestrel::ILogHandler {
public:
    // A guard made inside a test stands in for the program's one until it goes.
    CredentialLogGuard() : previous_(Current()) { Current() = this; }
    ~CredentialLogGuard() override {
        if (Current() == this)
            Current() = previous_;
    }

    // The guard of this program, null when none is registered.
    static CredentialLogGuard*& Current() {
        static CredentialLogGuard* guard = nullptr;
        return guard;
    }
    // A fixture's secret text: from now on no line may hold it.
    void registerSecret(const std::string& secret) {
        std::lock_guard<std::mutex> lock(mutex_);
        secrets_.push_back(secret);
    }

    // What kind of credential the text holds, none when it holds none.
    std::optional<std::string> leakIn(const std::string& text) const {
        static const std::regex key("(^|[^0-9a-fA-F])[0-9a-fA-F]{64}($|[^0-9a-fA-F])");
        static const std::regex token("eyJ[A-Za-z0-9+/_-]{12,}");
        static const std::regex dump(
            R"re("?(pkey|token|auth_token|tempkey|auth_key|signature|signed_request)"?\s*[:=]\s*"[^"]+")re");
        if (std::regex_search(text, key))
            return "private key";
        if (std::regex_search(text, token))
            return "token text";
        if (std::regex_search(text, dump))
            return "credential field";
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& secret : secrets_)
            if (!secret.empty() && text.find(secret) != std::string::npos)
                return "fixture secret";
        return std::nullopt;
    }

    void SetUp() override { kestrel::Log.addHandler(this); }
    void TearDown() override {
        kestrel::Log.removeHandler(this);
        for (const std::string& leak : leaks_)
            ADD_FAILURE() << leak;
    }

    bool willAccept(const kestrel::LogLevel&) override { return true; }
    void log(const kestrel::LogLevel& level, std::string_view sender, std::string_view tmpl,
             const kestrel::Value& data) override {
        const std::optional<std::string> kind =
            leakIn(kestrel::DebugFormat::FormatMessage(tmpl, data));
        if (!kind)
            return;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::lock_guard<std::mutex> lock(mutex_);
        leaks_.push_back(*kind + " in a " + level.name() + " line of " +
                         (test ? std::string(test->test_suite_name()) + "." + test->name()
                               : std::string("no test")) +
                         ", sender \"" + std::string(sender) + "\", template \"" +
                         std::string(tmpl) + "\"");
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> secrets_;
    std::vector<std::string> leaks_;
    CredentialLogGuard* previous_;
};

}  // namespace testing_support
