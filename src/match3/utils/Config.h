#pragma once
// The base of declarative configuration records. A record class declares each setting once,
// in the field's initialiser, with its key and the field it fills:
//
//     class TintVisual : public match3::Config {
//     public:
//         double Time = Num("Time", &TintVisual::Time);
//         int32_t Segments = Int("Segments", &TintVisual::Segments);
//     };
//
// The declarations go into one process-wide table per record class; the first declaration of
// a key wins and the declarations of later instances change nothing. Until parseData runs a
// field holds its placeholder: 0 for Int, the empty text for Str, NaN for Num, Length and
// LengthFactor. A record class derived from another record class also fills the settings its
// bases declare (the base's declarations come first; a key a base declared is not declared
// again).
//
// parseData walks the data in its own key order, ignores keys no setting declares, and
// raises kestrel::Error on the first problem: "Duplicate key '<key>'", "Missing key '<key>'",
// "invalid node - expected int", "invalid node - expected string" or
// "invalid node - expected number". Fields stored before the failure keep their new values.

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "data/Value.h"
#include "match3/utils/IConfigContext.h"

namespace match3 {

class Config {
public:
    virtual ~Config() = default;

    // Record classes holding nested records override this, call it first and then read
    // their nested lists themselves.
    virtual void parseData(const IConfigContext& context, const kestrel::Record& data);
    // The same over key/value pairs in the given order, where a key may occur twice.
    void parseEntries(const IConfigContext& context,
                      std::span<const std::pair<std::string, kestrel::Value>> entries);

    // The keys this record fills, in declaration order (base classes first).
    std::vector<std::string> declaredKeys() const;

protected:
    Config() = default;
    Config(const Config&) = default;
    Config& operator=(const Config&) = default;

    // An integral number in the signed 32-bit range.
    template <class C>
    int32_t Int(std::string_view key, int32_t C::*field) {
        declare<C>(key, [field](Config& c, const kestrel::Value& v, const IConfigContext&) {
            static_cast<C&>(c).*field = ParseInt(v);
        });
        return 0;
    }
    template <class C>
    std::string Str(std::string_view key, std::string C::*field) {
        declare<C>(key, [field](Config& c, const kestrel::Value& v, const IConfigContext&) {
            static_cast<C&>(c).*field = ParseString(v);
        });
        return std::string();
    }
    template <class C>
    double Num(std::string_view key, double C::*field) {
        declare<C>(key, [field](Config& c, const kestrel::Value& v, const IConfigContext&) {
            static_cast<C&>(c).*field = ParseNumber(v);
        });
        return std::numeric_limits<double>::quiet_NaN();
    }
    // The number times the context's length scale.
    template <class C>
    double Length(std::string_view key, double C::*field) {
        declare<C>(key, [field](Config& c, const kestrel::Value& v, const IConfigContext& context) {
            static_cast<C&>(c).*field = ParseNumber(v) * context.getLengthScale();
        });
        return std::numeric_limits<double>::quiet_NaN();
    }
    // The number divided by the context's length scale.
    template <class C>
    double LengthFactor(std::string_view key, double C::*field) {
        declare<C>(key, [field](Config& c, const kestrel::Value& v, const IConfigContext& context) {
            static_cast<C&>(c).*field = ParseNumber(v) / context.getLengthScale();
        });
        return std::numeric_limits<double>::quiet_NaN();
    }

private:
    using Store = std::function<void(Config&, const kestrel::Value&, const IConfigContext&)>;
    struct Setting {
        std::string key;
        Store store;
    };
    // The settings one record class declares itself; `parent` is the table of the nearest
    // base record class that declares settings, learned on the first construction.
    struct Table {
        const Table* parent = nullptr;
        bool parentKnown = false;
        std::vector<Setting> settings;
    };

    template <class C, class F>
    void declare(std::string_view key, F&& store) {
        static_assert(std::is_base_of_v<Config, C>, "settings belong to a Config record class");
        if (Table* table = declareIn(typeid(C), key))
            table->settings.push_back({std::string(key), Store(std::forward<F>(store))});
    }
    // Makes the class's table this record's; the table when the key still needs its setting.
    Table* declareIn(std::type_index recordClass, std::string_view key);
    std::vector<const Setting*> settings() const;

    static int32_t ParseInt(const kestrel::Value& v);
    static std::string ParseString(const kestrel::Value& v);
    static double ParseNumber(const kestrel::Value& v);

    const Table* table_ = nullptr;
};

}  // namespace match3
