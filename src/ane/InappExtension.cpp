#include "ane/InappExtension.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "error/Error.h"
#include "serialize/JsonParser.h"

namespace kestrel {
namespace {

Error Invalid(const std::string& where) {
    return Error("invalid answer: " + where);
}

const std::string* TextField(const Record& record, std::string_view key) {
    const Value* field = record.find(key);
    return field && field->isString() ? &field->asString() : nullptr;
}

// The records of the answer's list under the key: the list once the status is "ok", else the
// failure the protocol states.
const ValueArray& AnswerList(const Value& answer, const char* key) {
    if (!answer.isRecord())
        throw Invalid("the answer is " + answer.typeName() + ", not an object");
    const Record& record = *answer.asRecord();
    const std::string* status = TextField(record, "status");
    const Value* list = record.find(key);
    if (status && *status == "ok" && list && list->isArray())
        return *list->asArray();
    if (status && *status == "ok" && list)
        throw Invalid(std::string(key) + " is " + list->typeName() + ", not a list");
    const std::string* error = TextField(record, "error");
    const std::string text = status ? *status : "no status";
    throw Error(text + ": " + (error && !error->empty() ? *error : "no description"));
}

const Record& Entry(const Value& entry, const char* key, size_t index) {
    if (!entry.isRecord())
        throw Invalid(std::string(key) + "[" + std::to_string(index) + "] is " + entry.typeName() +
                      ", not an object");
    return *entry.asRecord();
}

std::string RequiredText(const Record& record, const char* list, size_t index,
                         std::string_view field) {
    if (const std::string* text = TextField(record, field))
        return *text;
    throw Invalid(std::string(list) + "[" + std::to_string(index) + "] has no text " +
                  std::string(field));
}

std::shared_ptr<IInApp::Purchase> PurchaseOf(const Value& entry, size_t index) {
    const Record& record = Entry(entry, "purchases", index);
    auto purchase = std::make_shared<IInApp::Purchase>();
    purchase->productID = RequiredText(record, "purchases", index, "product_id");
    purchase->purchaseID = RequiredText(record, "purchases", index, "purchase_id");
    return purchase;
}

// The characters a text of the common shape holds: printable ASCII but the quote and the
// backslash.
struct PlainTable {
    bool plain[256] = {};
    constexpr PlainTable() {
        for (int c = 0x20; c < 0x80; ++c)
            plain[c] = c != '"' && c != '\\';
    }
};
constexpr PlainTable Plain{};

// The products of an answer of the common shape read straight from its text, without the
// parser's generic tree: an object of "status" "ok" and "products", a list of objects of the
// four fields, each once: "product_id", "currency" and "price_string" texts of printable ASCII
// without escapes, "price" an integer of at most 15 digits within 32 bits. Any other text
// (other shapes, fields or values, a repeated key, an answer that fails) gives nothing, for
// the generic reading, which gives the same records for this shape.
class ProductsScan {
public:
    explicit ProductsScan(std::string_view text)
        : p_(text.data()), end_(text.data() + text.size()) {}

    std::optional<ValueArray> run() {
        std::vector<Scanned> products;
        // A record of the compact shape takes some 80 characters: room for one per 64 saves
        // the list's growth in the common case.
        products.reserve(static_cast<size_t>(end_ - p_) / 64);
        bool status = false, listed = false;
        if (!take('{'))
            return std::nullopt;
        do {
            std::string_view key;
            if (!member(key))
                return std::nullopt;
            std::string_view value;
            if (key == "status" && !status && text(value) && value == "ok")
                status = true;
            else if (key == "products" && !listed && list(products))
                listed = true;
            else
                return std::nullopt;
        } while (take(','));
        if (!take('}') || !status || !listed)
            return std::nullopt;
        skipWhitespace();
        if (p_ != end_)
            return std::nullopt;
        return Records(products);
    }

private:
    // One entry of the list as it stands in the text.
    struct Scanned {
        std::string_view id, currency, priceString;
        int32_t price;
    };

    // The records of the list, all in one block that the entries share: they are read by the
    // thousand and dropped together once converted.
    static ValueArray Records(const std::vector<Scanned>& scanned) {
        auto block = std::make_shared<std::vector<IInApp::Product>>();
        block->reserve(scanned.size());
        ValueArray records;
        records.reserve(scanned.size());
        for (const Scanned& entry : scanned) {
            IInApp::Product& record =
                block->emplace_back(entry.id, entry.currency, entry.priceString, entry.price);
            records.emplace_back(std::shared_ptr<Object>(block, &record));
        }
        return records;
    }

    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void skipWhitespace() {
        const char* at = p_;
        while (at < end_ && IsSpace(*at))
            ++at;
        p_ = at;
    }

    bool take(char c) {
        // Compact answers have no blank between tokens: the token is tested first.
        if (p_ < end_ && *p_ == c) {
            ++p_;
            return true;
        }
        skipWhitespace();
        if (p_ >= end_ || *p_ != c)
            return false;
        ++p_;
        return true;
    }

    // A key and its colon.
    bool member(std::string_view& key) { return text(key) && take(':'); }

    bool text(std::string_view& out) {
        if (!take('"'))
            return false;
        // Walked with a local: a store to the member would be reloaded after every character
        // read (a char may alias it).
        const char* const start = p_;
        const char* at = start;
        while (at < end_ && Plain.plain[static_cast<unsigned char>(*at)])
            ++at;
        if (at >= end_ || *at != '"')
            return false;
        out = std::string_view(start, static_cast<size_t>(at - start));
        p_ = at + 1;
        return true;
    }

    bool price(int32_t& out) {
        skipWhitespace();
        const bool negative = p_ < end_ && *p_ == '-';
        if (negative)
            ++p_;
        const char* const start = p_;
        const char* at = start;
        int64_t magnitude = 0;
        while (at < end_ && *at >= '0' && *at <= '9' && at - start < 16)
            magnitude = magnitude * 10 + (*at++ - '0');
        p_ = at;
        const ptrdiff_t digits = p_ - start;
        if (digits == 0 || digits > 15 || (digits > 1 && *start == '0'))
            return false;
        if (p_ < end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E'))
            return false;
        const int64_t value = negative ? -magnitude : magnitude;
        if (value < INT32_MIN || value > INT32_MAX)
            return false;
        out = static_cast<int32_t>(value);
        return true;
    }

    bool list(std::vector<Scanned>& products) {
        if (!take('['))
            return false;
        if (take(']'))
            return true;
        do {
            if (!product(products))
                return false;
        } while (take(','));
        return take(']');
    }

    enum Field { Id, Currency, Text, Price, Other };

    static Field FieldOf(std::string_view key) {
        switch (key.size()) {
            case 10:
                return key == "product_id" ? Id : Other;
            case 8:
                return key == "currency" ? Currency : Other;
            case 12:
                return key == "price_string" ? Text : Other;
            case 5:
                return key == "price" ? Price : Other;
            default:
                return Other;
        }
    }

    // Whether the text at the cursor starts with the literal; passed when it does.
    template <size_t N>
    bool literal(const char (&text)[N]) {
        if (static_cast<size_t>(end_ - p_) < N - 1 || std::memcmp(p_, text, N - 1) != 0)
            return false;
        p_ += N - 1;
        return true;
    }

    // The field of the key at the cursor, with its colon: the four keys as the store writes
    // them are tried first as literal text.
    bool field(Field& out) {
        if (literal(R"("product_id":)"))
            out = Id;
        else if (literal(R"("currency":)"))
            out = Currency;
        else if (literal(R"("price":)"))
            out = Price;
        else if (literal(R"("price_string":)"))
            out = Text;
        else {
            std::string_view key;
            if (!member(key))
                return false;
            out = FieldOf(key);
        }
        return true;
    }

    // A record as the store's native half writes it, compact and in its order, in one pass
    // without key lookups; any other record is read field by field from its start.
    bool compactProduct(std::vector<Scanned>& products) {
        Scanned entry{};
        if (!literal(R"("product_id":)") || !text(entry.id) || !literal(R"(,"currency":)") ||
            !text(entry.currency) || !literal(R"(,"price":)") || !price(entry.price) ||
            !literal(R"(,"price_string":)") || !text(entry.priceString) || !literal("}"))
            return false;
        products.push_back(entry);
        return true;
    }

    bool product(std::vector<Scanned>& products) {
        if (!take('{'))
            return false;
        const char* const start = p_;
        if (compactProduct(products))
            return true;
        p_ = start;
        std::string_view values[3];
        int32_t hundredths = 0;
        bool seen[4] = {};
        do {
            skipWhitespace();
            Field at = Other;
            if (!field(at))
                return false;
            if (at == Other || seen[at])
                return false;
            seen[at] = true;
            if (!(at == Price ? price(hundredths) : text(values[at])))
                return false;
        } while (take(','));
        if (!take('}') || !seen[Id] || !seen[Price])
            return false;
        products.push_back(Scanned{values[Id], values[Currency], values[Text], hundredths});
        return true;
    }

    const char* p_;
    const char* end_;
};

// A failed call keeps its value; an answer is read by the reader.
ANEFuturePtr Reading(const ANEFuturePtr& call, Value (*read)(const Value&)) {
    return call->then([read](bool success, const Value& data) {
        if (!success)
            return Value(ANEFuture::Failed(data));
        return read(data);
    });
}

}  // namespace

InappExtension::InappExtension() : ExtensionBase(ContextType) {}

Value InappExtension::ReadProducts(const Value& answer) {
    const ValueArray& list = AnswerList(answer, "products");
    ValueArray products;
    products.reserve(list.size());
    for (const Value& entry : list) {
        const size_t index = products.size();
        const Record& record = Entry(entry, "products", index);
        // One pass over the record's fields (a key's first field counts, as with find).
        const Value *id = nullptr, *currency = nullptr, *text = nullptr, *price = nullptr;
        for (const auto& [key, value] : record) {
            const Value** field = key == "product_id"     ? &id
                                  : key == "currency"     ? &currency
                                  : key == "price_string" ? &text
                                  : key == "price"        ? &price
                                                          : nullptr;
            if (field && !*field)
                *field = &value;
        }
        if (!id || !id->isString())
            throw Invalid("products[" + std::to_string(index) + "] has no text product_id");
        auto product = std::make_shared<Product>();
        product->id = id->asString();
        if (currency && currency->isString())
            product->currency = currency->asString();
        if (text && text->isString())
            product->priceString = text->asString();
        const double hundredths = price && price->isNumber() ? std::trunc(price->asNumber()) : NAN;
        if (!(hundredths >= -2147483648.0 && hundredths <= 2147483647.0))
            throw Invalid("products[" + std::to_string(index) + "] has no 32-bit price");
        product->price = static_cast<int32_t>(hundredths);
        products.emplace_back(std::move(product));
    }
    return Value(std::move(products));
}

Value InappExtension::ReadProductsText(std::string_view json) {
    if (std::optional<ValueArray> products = ProductsScan(json).run())
        return Value(std::move(*products));
    return ReadProducts(JsonParser::parse(json));
}

Value InappExtension::ReadPurchases(const Value& answer) {
    const ValueArray& list = AnswerList(answer, "purchases");
    ValueArray purchases;
    purchases.reserve(list.size());
    for (const Value& entry : list)
        purchases.emplace_back(PurchaseOf(entry, purchases.size()));
    return Value(std::move(purchases));
}

std::vector<IInApp::Purchase> InappExtension::ReadPurchasesUpdate(const std::string& level) {
    Value answer;
    try {
        answer = JsonParser::parse(level);
    } catch (const std::exception&) {
        // The parser's message may quote the text, which holds tokens.
        throw Invalid("the event's " + std::to_string(level.size()) + " characters are no JSON");
    }
    const ValueArray& list = AnswerList(answer, "purchases");
    std::vector<Purchase> purchases;
    purchases.reserve(list.size());
    for (const Value& entry : list)
        purchases.push_back(*PurchaseOf(entry, purchases.size()));
    return purchases;
}

ANEFuturePtr InappExtension::initialize() {
    return invoke_async("initialize");
}

bool InappExtension::is_connected() {
    const Value answer = invoke("isConnected");
    if (!answer.isBool())
        throw TypeError("isConnected answered " + answer.typeName() + ", not a boolean");
    return answer.asBool();
}

ANEFuturePtr InappExtension::connect() {
    return invoke_async("connect");
}

void InappExtension::setPurchaseCallback(PurchaseCallback callback) {
    purchaseCallback_ = std::move(callback);
}

ANEFuturePtr InappExtension::queryProducts(const std::vector<std::string>& ids) {
    size_t length = ids.size();
    for (const std::string& id : ids)
        length += id.size();
    std::string joined;
    joined.reserve(length);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i)
            joined += ',';
        joined += ids[i];
    }
    return invoke_reading("queryProducts", {std::move(joined)}, {&ReadProductsText, &ReadProducts});
}

ANEFuturePtr InappExtension::queryPurchases() {
    return Reading(invoke_async("queryPurchases"), &ReadPurchases);
}

ANEFuturePtr InappExtension::consumePurchase(const std::string& purchaseID) {
    return invoke_async("consumePurchase", {purchaseID});
}

ANEFuturePtr InappExtension::purchase(const std::string& productID) {
    return Reading(invoke_async("purchase", {productID}), &ReadPurchases);
}

bool InappExtension::onSpecialStatus(const std::string& code, const std::string& level) {
    log("GOT STATUS " + code);
    if (code == PurchasesUpdate && purchaseCallback_) {
        std::vector<Purchase> purchases;
        try {
            purchases = ReadPurchasesUpdate(level);
        } catch (const std::exception& e) {
            log(std::string("Purchase updated with error: ") + e.what());
            return true;
        }
        purchaseCallback_(purchases);
        return true;
    }
    // Unhandled: the base's line, with the level's length in place of the level.
    log(UnknownStatusLine(code, std::to_string(level.size()) + " characters"));
    return true;
}

}  // namespace kestrel
