// The "inapp" context's answer objects and its "purchases_update" events. The first byte
// picks: 0 the product reader (reading the text the same as its parse), 1 the purchase reader
// (both on the rest as JSON text), else the rest is the level of a "purchases_update" event
// sent to the context with a purchase callback set and again without one. A reader either raises a kestrel::Error or gives one record per
// entry of the answer's list, with the entry's ids, and only for status "ok". An event never
// raises; it is logged "GOT STATUS purchases_update" first, then reaches the callback exactly
// once (and nothing more is logged) or is logged once as "Purchase updated with error: ...";
// without a callback the second line gives the level's length, never the level.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ane/InappExtension.h"
#include "data/Value.h"
#include "error/Error.h"
#include "platform/headless/ScriptedNativeExtension.h"
#include "serialize/JsonParser.h"
#include "support/FuzzCheck.h"

using namespace kestrel;
using kestrel::fuzz::fault;

namespace {

platform::ScriptedNativeExtension& Native() {
    static platform::ScriptedNativeExtension* native = [] {
        platform::ScriptedNativeExtension::Script script;
        script.extensionId = ExtensionBase::ExtensionID;
        script.contexts[InappExtension::ContextType];
        auto* made = new platform::ScriptedNativeExtension(script);
        platform::NativeExtension::install(made);
        return made;
    }();
    return *native;
}

// The products read, or the failure's message.
std::string Outcome(const std::function<Value()>& read) {
    try {
        std::string out;
        // Held here: the array lives in the value, which a range over a temporary would free.
        const Value products = read();
        for (const Value& item : *products.asArray()) {
            const auto product = item.objectAs<IInApp::Product>();
            out += product->id + '\n' + product->currency + '\n' + product->priceString + '\n' +
                   std::to_string(product->price) + '\n';
        }
        return out;
    } catch (const Error& e) {
        return "failed " + e.message();
    }
}

void CheckRead(const std::string& text, bool products) {
    // The products read from the text are those read from its parse.
    if (products && Outcome([&] { return InappExtension::ReadProductsText(text); }) != Outcome([&] {
                        return InappExtension::ReadProducts(JsonParser::parse(text));
                    }))
        fault("the products read from the text differ from those of its parse", text);
    Value answer;
    try {
        answer = JsonParser::parse(text);
    } catch (const Error&) {
        return;
    }
    Value read;
    try {
        read =
            products ? InappExtension::ReadProducts(answer) : InappExtension::ReadPurchases(answer);
    } catch (const Error&) {
        return;
    }
    const char* key = products ? "products" : "purchases";
    const Value* status = answer.isRecord() ? answer.asRecord()->find("status") : nullptr;
    const Value* list = answer.isRecord() ? answer.asRecord()->find(key) : nullptr;
    if (!status || !status->isString() || status->asString() != "ok" || !list || !list->isArray())
        fault("an answer read without status \"ok\" and its list", text);
    if (!read.isArray() || read.asArray()->size() != list->asArray()->size())
        fault("a read list is not one record per entry", text);
    for (size_t i = 0; i < list->asArray()->size(); ++i) {
        const Record& entry = *(*list->asArray())[i].asRecord();
        const Value& item = (*read.asArray())[i];
        const std::string& id = entry.find("product_id")->asString();
        if (products) {
            const auto product = item.objectAs<IInApp::Product>();
            if (!product || product->id != id)
                fault("a product lost its id", text);
        } else {
            const auto purchase = item.objectAs<IInApp::Purchase>();
            if (!purchase || purchase->productID != id ||
                purchase->purchaseID != entry.find("purchase_id")->asString())
                fault("a purchase lost its ids", text);
        }
    }
}

void CheckEvent(const std::string& level) {
    platform::ScriptedNativeExtension& native = Native();
    InappExtension context;
    std::vector<std::string> lines;
    context.set_logger([&lines](const std::string& line) { lines.push_back(line); });
    int calls = 0;
    context.setPurchaseCallback([&calls](const std::vector<IInApp::Purchase>&) { ++calls; });
    fuzz::mustSucceed("a purchase update",
                      [&] { native.emit(InappExtension::ContextType, "purchases_update", level); });
    if (lines.empty() || lines[0] != "GOT STATUS purchases_update")
        fault("a status event was not logged first", level);
    if (calls > 1 || (calls == 1) != (lines.size() == 1))
        fault("an update neither reached the callback once nor was logged", level);
    if (calls == 0 &&
        (lines.size() != 2 || lines[1].rfind("Purchase updated with error: ", 0) != 0))
        fault("a failed update was not logged as one", level);
    lines.clear();
    context.setPurchaseCallback(nullptr);
    fuzz::mustSucceed("an unhandled update",
                      [&] { native.emit(InappExtension::ContextType, "purchases_update", level); });
    const std::string expected = ExtensionBase::UnknownStatusLine(
        "purchases_update", std::to_string(level.size()) + " characters");
    if (lines.size() != 2 || lines[1] != expected)
        fault("an unhandled update did not give the level's length", level);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string rest(fuzz::textOf(data + 1, size - 1));
    if (data[0] == 0 || data[0] == 1)
        CheckRead(rest, data[0] == 0);
    else
        CheckEvent(rest);
    return 0;
}
