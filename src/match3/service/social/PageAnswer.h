#pragma once
// Reading a portal page's answer, which is outside input: an answer that is no object fails
// the call naming it; a field of the wrong type counts as missing; a required field that is
// missing fails the call naming the call and the field.

#include <optional>
#include <string>

#include "data/Value.h"
#include "promise/Promise.h"

namespace match3 {

class PageAnswer {
public:
    // Raises "<call>: the page gave no answer object" unless the answer is a record.
    PageAnswer(std::string call, const kestrel::Value& answer);

    // The text, or raises "<call>: the answer has no text \"<field>\"".
    std::string text(const std::string& field) const;
    // The text, or "" when missing.
    std::string optionalText(const std::string& field) const;
    // The text, or none when missing.
    std::optional<std::string> maybeText(const std::string& field) const;
    // The number, or raises "<call>: the answer has no number \"<field>\"".
    double number(const std::string& field) const;
    // The Boolean, false when missing.
    bool flag(const std::string& field) const;
    // The member when it is an object, else none.
    std::shared_ptr<kestrel::Record> object(const std::string& field) const;
    // The value as it came (null when missing).
    kestrel::Value raw(const std::string& field) const;

    // The page call "jsapi_<call>" as a promise; without a page bridge a promise rejected
    // with "<call>: no page bridge".
    static kestrel::PromisePtr Invoke(const std::string& call,
                                      const kestrel::ValueArray& args = {});

private:
    std::string call_;
    std::shared_ptr<kestrel::Record> record_;
};

}  // namespace match3
