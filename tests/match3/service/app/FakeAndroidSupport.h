/*
 * Stands in for the extension by storing what it is told and answering only when a test says so.
 * Plain calls are added to public lists or counters, and simple getters return fields that a test
 * may change between calls. Requests with callbacks keep them unanswered until the test invokes
 * them, which lets a test look at the state in between. Update calls pass through one helper that
 * records the call and hands out a pending future, so entries at the same index of updateCalls and
 * futures belong together.
 */
#pragma once
// Test helper: the native extension's Android support context, recording. The advertising-id
// callbacks and the readers' callbacks are kept for the test to answer; the update calls
// hand out futures the test settles.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ane/IAndroidSupport.h"

namespace match3::testing {

class FakeAndroidSupport : public kestrel::IAndroidSupport {
public:
    struct Share {
        std::string hint, subject, message, provider, file, mime;
    };
    // One record serves both kinds of read. Only the success callback of its own kind is set; the
    // other is empty, and calling an empty std::function throws.
    struct Read {
        std::string path;
        std::function<void(const kestrel::ByteArray&)> onBytes;
        std::function<void(const kestrel::Bitmap&)> onBitmap;
        Failure onFailure;
    };

    void initialize(Logger log, std::function<void()> init) override {
        logger = std::move(log);
        // Stored and not called, so a new wrapper sees a context that is not ready until the test
        // runs onInit.
        onInit = std::move(init);
        ++initializations;
    }
    void queryADID(std::function<void(const std::string&)> callback) override {
        adidQueries.push_back(std::move(callback));
    }
    std::string getCountryCode() override { return countryCode; }
    void openReview(const std::string& id) override { reviews.push_back(id); }
    void setKeepAwake(bool flag) override { keepAwake.push_back(flag); }
    void openAdMobTestSuite() override { ++testSuites; }
    void share(const std::string& hint, const std::string& subject, const std::string& message,
               const std::string& provider, const std::string& file,
               const std::string& mime) override {
        shares.push_back({hint, subject, message, provider, file, mime});
    }
    std::string getFilesPath() override { return filesPath; }
    void loadFile(const std::string& path, std::function<void(const kestrel::ByteArray&)> ok,
                  Failure fail) override {
        reads.push_back({path, std::move(ok), nullptr, std::move(fail)});
    }
    void loadWebp(const std::string& path, std::function<void(const kestrel::Bitmap&)> ok,
                  Failure fail) override {
        reads.push_back({path, nullptr, std::move(ok), std::move(fail)});
    }
    std::string getInstallStatus() override { return installStatus; }
    kestrel::ANEFuturePtr checkUpdates() override { return note("checkUpdates"); }
    kestrel::ANEFuturePtr requestUpdate(const std::string& type) override {
        return note("requestUpdate " + type);
    }
    kestrel::ANEFuturePtr updateRestart() override { return note("updateRestart"); }

    // Answers every advertising-id request made so far.
    void answerADID(const std::string& id) {
        // The list is taken over and emptied before the callbacks run, so a callback that asks for
        // the id again adds to the fresh list and does not disturb the loop.
        auto queries = std::move(adidQueries);
        adidQueries.clear();
        for (auto& q : queries)
            q(id);
    }

    Logger logger;
    std::function<void()> onInit;
    int initializations = 0;
    std::vector<std::function<void(const std::string&)>> adidQueries;
    std::string countryCode = "DE";
    std::vector<std::string> reviews;
    std::vector<bool> keepAwake;
    int testSuites = 0;
    std::vector<Share> shares;
    std::string filesPath = "/files";
    std::vector<Read> reads;
    std::string installStatus = "unknown";
    std::vector<std::string> updateCalls;
    std::vector<kestrel::ANEFuturePtr> futures;

private:
    kestrel::ANEFuturePtr note(const std::string& call) {
        updateCalls.push_back(call);
        // The list and the caller share the same future, so settling futures[i] in a test reaches
        // whatever the wrapper attached to it.
        futures.push_back(std::make_shared<kestrel::ANEFuture>());
        return futures.back();
    }
};

}  // namespace match3::testing
