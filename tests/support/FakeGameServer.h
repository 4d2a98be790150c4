#pragma once
// Test helper: a stand-in for the game server on the loopback HTTP server. Each service
// path answers batches ({"session_id", "api", "requests"}) through a reply function that
// sees the parsed batch; by default every call is answered with {"method", "args"} of its
// request under the batch's session id. Every batch received is kept, parsed, with its raw
// body and content type. Replies run on the server's threads.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "data/JsonText.h"
#include "data/Value.h"
#include "serialize/JsonParser.h"
#include "support/LoopbackHttpServer.h"

namespace testing_support {

class FakeGameServer {
public:
    struct Batch {
        std::string path;
        std::string contentType;
        std::string body;
        // The parsed body, and its fields when they have their types.
        kestrel::Value parsed;
        std::string sessionId;
        std::string api;
        std::vector<kestrel::Record> requests;
    };
    using Reply = std::function<LoopbackHttpServer::Response(const Batch&)>;
    // One call a fake service received, in the order of arrival.
    struct Call {
        std::string method;
        kestrel::Record args;
    };
    static std::vector<std::string> Methods(const std::vector<Call>& calls) {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.method);
        return out;
    }
    static size_t Count(const std::vector<Call>& calls, const std::string& method) {
        size_t n = 0;
        for (const Call& c : calls)
            n += c.method == method ? 1 : 0;
        return n;
    }

    // "http://127.0.0.1:<port>"
    std::string base() const { return http.base(); }
    std::string url(const std::string& path) const { return http.base() + path; }

    // Answers the batches of the path with the reply (by default, Echo).
    void service(const std::string& path, Reply reply = Echo) {
        http.handle(path, [this, path, reply](const LoopbackHttpServer::Request& request) {
            Batch batch = Parse(path, request);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                batches_.push_back(batch);
            }
            LoopbackHttpServer::Response response = reply(batch);
            if (anyOrigin_)
                response.headers.emplace_back("Access-Control-Allow-Origin", "*");
            return response;
        });
    }
    // From now on the services' answers allow any origin, so that a page of another origin
    // reads them.
    void allowAnyOrigin() { anyOrigin_ = true; }
    // Answers with the text, whatever the batch.
    void serveText(const std::string& path, std::string text, int status = 200) {
        service(path, [text, status](const Batch&) {
            return LoopbackHttpServer::Response{status, text, {}};
        });
    }

    std::vector<Batch> batches() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return batches_;
    }

    // The answer {"session_id": the batch's, "responses": the entries}, as 200.
    static LoopbackHttpServer::Response Answer(const Batch& batch, kestrel::ValueArray entries) {
        return Json(
            kestrel::Record{{"session_id", batch.sessionId}, {"responses", std::move(entries)}});
    }
    static LoopbackHttpServer::Response Json(const kestrel::Value& value) {
        return {200, kestrel::JsonText::compact(value), {}};
    }
    static kestrel::Value Result(const kestrel::Value& id, const kestrel::Value& result) {
        return kestrel::Record{{"id", id}, {"result", result}};
    }
    static kestrel::Value Refusal(const kestrel::Value& id, const kestrel::Value& error) {
        return kestrel::Record{{"id", id}, {"result", nullptr}, {"error", error}};
    }
    static LoopbackHttpServer::Response Echo(const Batch& batch) {
        kestrel::ValueArray entries;
        for (const auto& r : batch.requests) {
            const kestrel::Value* id = r.find("id");
            const kestrel::Value* method = r.find("method");
            const kestrel::Value* args = r.find("args");
            entries.push_back(
                Result(id ? *id : kestrel::Value(),
                       kestrel::Record{{"method", method ? *method : kestrel::Value()},
                                       {"args", args ? *args : kestrel::Value()}}));
        }
        return Answer(batch, std::move(entries));
    }

private:
    static Batch Parse(const std::string& path, const LoopbackHttpServer::Request& request) {
        Batch batch;
        batch.path = path;
        batch.body = request.body;
        for (const auto& [name, value] : request.headers)
            if (name == "Content-Type" || name == "content-type")
                batch.contentType = value;
        try {
            batch.parsed = kestrel::JsonParser::parse(request.body);
        } catch (const std::exception&) {
            return batch;
        }
        if (!batch.parsed.isRecord())
            return batch;
        const kestrel::Record& r = *batch.parsed.asRecord();
        if (const auto* s = r.find("session_id"); s && s->isString())
            batch.sessionId = s->asString();
        if (const auto* a = r.find("api"); a && a->isString())
            batch.api = a->asString();
        if (const auto* list = r.find("requests"); list && list->isArray())
            for (const auto& item : *list->asArray())
                if (item.isRecord())
                    batch.requests.push_back(*item.asRecord());
        return batch;
    }

    mutable std::mutex mutex_;
    std::vector<Batch> batches_;
    std::atomic<bool> anyOrigin_{false};

public:
    // Declared last, so that its threads stop before the batches they write go.
    LoopbackHttpServer http;
};

}  // namespace testing_support
