/*
 * Builds a script from JSON text, checking each value before use. Read walks the contexts with
 * their answers and statuses, ReadAnswer handles one answer record, and Native converts plain
 * values recursively. A place text grows along the way, so that whichever helper refuses a value
 * can name its position.
 */
#include "ane/utils/NativeScriptReader.h"

#include <cmath>

#include "ane/utils/ExtensionBase.h"
#include "error/Error.h"
#include "serialize/JsonParser.h"

namespace kestrel {
namespace {

using platform::NativeValue;
using Script = platform::ScriptedNativeExtension::Script;
using Answer = platform::ScriptedNativeExtension::Answer;

// Because it is marked as never returning, functions can end in a refusal without a return value,
// and code after a failed check is not reached.
[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
    throw Error("native script " + where + ": " + what);
}

const Record& RecordAt(const Value& value, const std::string& where) {
    if (!value.isRecord())
        Refuse(where, "not an object");
    return *value.asRecord();
}

const ValueArray& ArrayAt(const Value& value, const std::string& where) {
    if (!value.isArray())
        Refuse(where, "not an array");
    return *value.asArray();
}

// A missing key and a value of another type are refused alike, so callers with an optional text
// must test for the key first.
std::string TextAt(const Record& record, const char* key, const std::string& where) {
    const Value* value = record.find(key);
    if (!value || !value->isString())
        Refuse(where + "." + key, "not a text");
    return value->asString();
}

// The fallback covers only an absent key; a key that is present with null is refused.
int64_t IntegerAt(const Record& record, const char* key, const std::string& where,
                  int64_t fallback) {
    const Value* value = record.find(key);
    if (!value)
        return fallback;
    // The floor comparison rejects 2.5 (floor gives 2) and also NaN, which is unequal to itself.
    // The upper bound keeps the cast to int64_t exact and in range.
    if (!value->isNumber() || std::floor(value->asNumber()) != value->asNumber() ||
        value->asNumber() < 0 || value->asNumber() > 1e12)
        Refuse(where + "." + key, "not a whole number from 0 to 10^12");
    return static_cast<int64_t>(value->asNumber());
}

NativeValue Native(const Value& value, const std::string& where, int depth = 0) {
    // Bounds the recursion. The outermost value has depth 0, so a number inside 32 nested arrays
    // still passes, and one inside 33 is refused.
    if (depth > 32)
        Refuse(where, "nested too deeply");
    if (value.isNull())
        return NativeValue();
    if (value.isString())
        return NativeValue(value.asString());
    if (value.isNumber())
        return NativeValue(value.asNumber());
    if (value.isBool())
        return NativeValue(value.asBool());
    if (value.isArray()) {
        std::vector<NativeValue> items;
        const ValueArray& array = *value.asArray();
        for (size_t i = 0; i < array.size(); ++i)
            items.push_back(Native(array[i], where + "[" + std::to_string(i) + "]", depth + 1));
        return NativeValue::Array(std::move(items));
    }
    // Records end here: only null, text, numbers, booleans and arrays are converted.
    Refuse(where, value.typeName() + " cannot cross the bridge");
}

Answer ReadAnswer(const Value& value, const std::string& where) {
    const Record& answer = RecordAt(value, where);
    // With a single key guaranteed, the order of the lookups below cannot change the result. An
    // unknown key passes this check and is refused at the end.
    if (answer.size() != 1)
        Refuse(where, "needs exactly one of value, bytes, bitmap, error, later, never");
    if (const Value* plain = answer.find("value"))
        return Answer::Of(Native(*plain, where + ".value"));
    if (const Value* bytes = answer.find("bytes")) {
        std::vector<uint8_t> out;
        const ValueArray& list = ArrayAt(*bytes, where + ".bytes");
        for (size_t i = 0; i < list.size(); ++i) {
            const Value& b = list[i];
            // Range and wholeness are tested before the cast, which would otherwise turn 1.5 into
            // 1 without notice.
            if (!b.isNumber() || b.asNumber() < 0 || b.asNumber() > 255 ||
                std::floor(b.asNumber()) != b.asNumber())
                Refuse(where + ".bytes[" + std::to_string(i) + "]", "not a byte");
            out.push_back(static_cast<uint8_t>(b.asNumber()));
        }
        return Answer::Of(NativeValue::Bytes(std::move(out)));
    }
    if (const Value* bitmap = answer.find("bitmap")) {
        const std::string at = where + ".bitmap";
        const Record& fields = RecordAt(*bitmap, at);
        platform::NativeBitmap image;
        image.width = static_cast<int32_t>(IntegerAt(fields, "width", at, 0));
        image.height = static_cast<int32_t>(IntegerAt(fields, "height", at, 0));
        if (static_cast<int64_t>(image.width) * image.height > 4096 * 4096)
            Refuse(at, "larger than 4096 x 4096 pixels");
        // Plain opaque white: the tests look at the size, not the pixels.
        image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 255);
        return Answer::Of(NativeValue::Image(std::move(image)));
    }
    if (answer.has("error"))
        return Answer::Fail(TextAt(answer, "error", where));
    if (const Value* later = answer.find("later")) {
        const std::string at = where + ".later";
        const Record& fields = RecordAt(*later, at);
        // Every field has a default: an empty "later" record gives delay 0, status 1, format 0 and
        // empty text, which onAsyncResult takes as a success.
        return Answer::Later(IntegerAt(fields, "after", at, 0),
                             static_cast<int>(IntegerAt(fields, "status", at, 1)),
                             static_cast<int>(IntegerAt(fields, "format", at, 0)),
                             fields.has("data") ? TextAt(fields, "data", at) : "");
    }
    // Only a literal true counts; {"never": false} falls through to the refusal.
    if (const Value* never = answer.find("never"); never && never->isBool() && never->asBool())
        return Answer::Never();
    Refuse(where, "needs exactly one of value, bytes, bitmap, error, later, never");
}

}  // namespace

Script NativeScriptReader::Read(std::string_view json) {
    Script script;
    script.extensionId = ExtensionBase::ExtensionID;
    // root owns the parsed tree that the pointers and references below refer to, so it must stay
    // alive until the loops end. Errors from the parser itself pass through without a place text.
    const Value root = JsonParser::parse(json);
    const Value* contexts = RecordAt(root, "root").find("contexts");
    // A script without contexts is valid and carries just the extension id.
    if (!contexts)
        return script;
    for (const auto& [type, body] : RecordAt(*contexts, "contexts")) {
        const std::string where = "contexts." + type;
        const Record& fields = RecordAt(body, where);
        // Creates the entry before the body is read, so a context with an empty body is still part
        // of the script.
        platform::ScriptedNativeExtension::Context& context = script.contexts[type];
        if (fields.has("open_error"))
            context.openError = TextAt(fields, "open_error", where);
        if (const Value* answers = fields.find("answers")) {
            for (const auto& [name, list] : RecordAt(*answers, where + ".answers")) {
                const std::string at = where + ".answers." + name;
                const ValueArray& items = ArrayAt(list, at);
                // answers[name] is first touched inside the loop, so a function with an empty list
                // gets no entry at all.
                for (size_t i = 0; i < items.size(); ++i)
                    context.answers[name].push_back(
                        ReadAnswer(items[i], at + "[" + std::to_string(i) + "]"));
            }
        }
        if (const Value* statuses = fields.find("status")) {
            const ValueArray& items = ArrayAt(*statuses, where + ".status");
            for (size_t i = 0; i < items.size(); ++i) {
                const std::string at = where + ".status[" + std::to_string(i) + "]";
                const Record& status = RecordAt(items[i], at);
                // Statuses keep the order of the script and are not sorted by time. "at" may be
                // left out and is then 0; code and level are required.
                context.statuses.push_back({IntegerAt(status, "at", at, 0),
                                            TextAt(status, "code", at),
                                            TextAt(status, "level", at)});
            }
        }
    }
    return script;
}

}  // namespace kestrel
