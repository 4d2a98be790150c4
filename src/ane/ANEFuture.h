#pragma once
// The future of an asynchronous native call. It is settled once with resolve(success, data);
// every listener is called exactly once with (success, data): when the future settles, or at
// once inside listen() when it already has. Listeners run in the order they were added.
// Settling again changes nothing.
//
// A future made for a pending native request carries the request's id and stands in
// ActiveFutures, shared by every context, until it settles; it is made by Make, since the
// table holds it. Futures made on this side have no id.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Value.h"

namespace kestrel {

class ANEFuture;
using ANEFuturePtr = std::shared_ptr<ANEFuture>;

class ANEFuture : public Object {
public:
    using Listener = std::function<void(bool success, const Value& data)>;
    // A chained step: a returned Value holding an ANEFuture is followed; another value
    // succeeds; a raised error fails.
    using Step = std::function<Value(bool success, const Value& data)>;

    // How a pending request's answer is read when it succeeds (see ExtensionBase): a JSON
    // answer from its text, a text answer from its value. A reader that raises fails the
    // future with the error. Without one, JSON is parsed and the value kept as it is.
    struct AnswerReader {
        Value (*json)(std::string_view text) = nullptr;
        Value (*value)(const Value& answer) = nullptr;
    };

    ANEFuture() = default;
    ANEFuture(const ANEFuture&) = delete;
    ANEFuture& operator=(const ANEFuture&) = delete;

    // A future for the pending request; a non-empty id enters it into ActiveFutures (raises
    // kestrel::Error when that id is pending already).
    static ANEFuturePtr Make(const std::string& requestId);
    // The pending future with the id, or null.
    static ANEFuturePtr Get(const std::string& requestId);
    // A future without id, already failed with the value.
    static ANEFuturePtr Failed(const Value& reason);
    // Pending futures with an id.
    static size_t ActiveCount();

    void listen(Listener listener);
    void resolve(bool success, const Value& data);
    ANEFuturePtr then(Step step);

    void readAnswerWith(AnswerReader reader) { reader_ = reader; }
    const AnswerReader& answerReader() const { return reader_; }

    const std::optional<std::string>& request_id() const { return requestId_; }
    bool resolved() const { return resolved_; }
    bool success() const { return success_; }
    const Value& data() const { return data_; }

    std::string className() const override { return "kestrel::ANEFuture"; }

private:
    static std::map<std::string, ANEFuturePtr>& ActiveFutures();

    std::optional<std::string> requestId_;
    bool resolved_ = false;
    bool success_ = false;
    Value data_;
    AnswerReader reader_;
    std::vector<Listener> listeners_;
};

}  // namespace kestrel
