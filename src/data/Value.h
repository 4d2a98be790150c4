#pragma once
// A dynamic value: what log data, promise results, configuration records and parsed
// JSON hold. Arrays and records are shared by reference, as in the scripting side.
// A value made from an empty handle (array, record, byte buffer, error or native object) is
// null, so no reader of a value ever meets a handle that points nowhere.

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace kestrel {

class ByteArray;
class Value;

// Base of native objects that can travel inside a Value (promises, handles, ...).
class Object {
public:
    virtual ~Object() = default;
    virtual std::string className() const { return "Object"; }
};

using ValueArray = std::vector<Value>;
class Record;

class Value {
public:
    enum class Type {
        Undefined,
        Null,
        Boolean,
        Number,
        String,
        Array,
        Record,
        Bytes,
        Error,
        Object
    };

    Value() = default;  // undefined: "absent"
    Value(std::nullptr_t) : v_(Null{}) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<double>(i)) {}
    Value(int64_t i) : v_(static_cast<double>(i)) {}
    Value(uint32_t i) : v_(static_cast<double>(i)) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::in_place_type<std::string>, s) {}
    Value(ValueArray a) : v_(std::make_shared<ValueArray>(std::move(a))) {}
    Value(Record r);
    Value(std::shared_ptr<ValueArray> a) : v_(handle(std::move(a))) {}
    Value(std::shared_ptr<Record> r) : v_(handle(std::move(r))) {}
    Value(std::shared_ptr<ByteArray> b) : v_(handle(std::move(b))) {}
    Value(std::exception_ptr e) : v_(handle(std::move(e))) {}
    // Native objects; the byte buffer (which may be incomplete here) has its own overload.
    template <class T, class = std::enable_if_t<std::conjunction_v<
                           std::negation<std::is_same<T, ByteArray>>, std::is_base_of<Object, T>>>>
    Value(std::shared_ptr<T> o) : v_(handle(std::shared_ptr<Object>(std::move(o)))) {}

    // An error value holding a copy of the given exception object.
    template <class E>
    static Value error(E e) {
        return Value(std::make_exception_ptr(std::move(e)));
    }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isUndefined() const { return type() == Type::Undefined; }
    bool isNull() const { return type() == Type::Null; }
    bool isNullish() const { return isUndefined() || isNull(); }
    bool isBool() const { return type() == Type::Boolean; }
    bool isNumber() const { return type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isRecord() const { return type() == Type::Record; }
    bool isBytes() const { return type() == Type::Bytes; }
    bool isError() const { return type() == Type::Error; }
    bool isObject() const { return type() == Type::Object; }

    bool asBool() const { return std::get<bool>(v_); }
    double asNumber() const { return std::get<double>(v_); }
    const std::string& asString() const { return std::get<std::string>(v_); }
    const std::shared_ptr<ValueArray>& asArray() const {
        return std::get<std::shared_ptr<ValueArray>>(v_);
    }
    const std::shared_ptr<Record>& asRecord() const {
        return std::get<std::shared_ptr<Record>>(v_);
    }
    const std::shared_ptr<ByteArray>& asBytes() const {
        return std::get<std::shared_ptr<ByteArray>>(v_);
    }
    const std::exception_ptr& asError() const { return std::get<std::exception_ptr>(v_); }
    const std::shared_ptr<Object>& asObject() const {
        return std::get<std::shared_ptr<Object>>(v_);
    }

    // The object as T when it is one, else nullptr.
    template <class T>
    std::shared_ptr<T> objectAs() const {
        return isObject() ? std::dynamic_pointer_cast<T>(asObject()) : nullptr;
    }
    // The held error as E when it is one, else nullptr (points into the stored exception).
    template <class E>
    const E* errorAs() const {
        if (!isError())
            return nullptr;
        try {
            std::rethrow_exception(asError());
        } catch (const E& e) {
            return &e;
        } catch (...) {
        }
        return nullptr;
    }

    // Name of the value's type as the scripting side would say it.
    std::string typeName() const;

    // Identity for shared kinds, equality for plain ones.
    friend bool operator==(const Value& a, const Value& b);

private:
    struct Null {
        bool operator==(const Null&) const { return true; }
    };
    using Variant =
        std::variant<std::monostate, Null, bool, double, std::string, std::shared_ptr<ValueArray>,
                     std::shared_ptr<Record>, std::shared_ptr<ByteArray>, std::exception_ptr,
                     std::shared_ptr<Object>>;
    // The one place that turns an empty handle into null.
    template <class H>
    static Variant handle(H h) {
        if (!h)
            return Null{};
        return Variant(std::move(h));
    }

    Variant v_;
};

// An ordered record of text keys to values; keeps insertion order.
class Record {
public:
    Record() = default;
    Record(std::initializer_list<std::pair<std::string, Value>> entries);

    Value* find(std::string_view key);
    const Value* find(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }
    void set(std::string key, Value value);
    // Adds an entry at the end without looking for the key, which the caller knows is new.
    void append(std::string key, Value value) {
        entries_.emplace_back(std::move(key), std::move(value));
    }
    // Adds the entries of [first, last) at the end the same way, with one allocation.
    template <class Iterator>
    void appendRange(Iterator first, Iterator last) {
        entries_.insert(entries_.end(), first, last);
    }
    bool remove(std::string_view key);
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

private:
    std::vector<std::pair<std::string, Value>> entries_;
};

inline Value::Value(Record r) : v_(std::make_shared<Record>(std::move(r))) {}

}  // namespace kestrel
