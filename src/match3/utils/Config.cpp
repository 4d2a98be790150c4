/*
 * Fills a config record from key and value pairs, guided by the settings its class declared.
 * declareIn keeps one table per record class, shared by all its objects and linked to the base's
 * table. settings() flattens that chain, and parseEntries stores each matching entry and insists
 * that every declared key appears exactly once. The Parse functions convert single values and
 * throw on a wrong type.
 */
#include "match3/utils/Config.h"

#include <cmath>
#include <map>
#include <memory>

#include "error/Error.h"

namespace match3 {

Config::Table* Config::declareIn(std::type_index recordClass, std::string_view key) {
    static std::map<std::type_index, Table> tables;  // nodes never move: table pointers stay valid
    Table* table = &tables[recordClass];
    // For a class B derived from A, A's declarations leave table_ at A's table; B's first
    // declaration then records it as parent and moves table_ on. A plain A starts from null and
    // gets no parent.
    if (table_ != table) {
        // Base classes declare first, so the table this record holds so far is its base's.
        if (!table->parentKnown) {
            table->parent = table_;
            table->parentKnown = true;
        }
        table_ = table;
    }
    // The search covers the bases too. Null means the key is already known, as for the second
    // object of a class, so nothing is to be added.
    for (const Table* t = table; t; t = t->parent)
        for (const Setting& s : t->settings)
            if (s.key == key)
                return nullptr;
    return table;
}

std::vector<const Config::Setting*> Config::settings() const {
    std::vector<const Table*> chain;
    for (const Table* t = table_; t; t = t->parent)
        chain.push_back(t);
    std::vector<const Setting*> out;
    // The chain was gathered from derived to base; walking it backwards puts the base's settings
    // first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const Setting& s : (*it)->settings)
            out.push_back(&s);
    return out;
}

std::vector<std::string> Config::declaredKeys() const {
    std::vector<std::string> keys;
    for (const Setting* s : settings())
        keys.push_back(s->key);
    return keys;
}

void Config::parseData(const IConfigContext& context, const kestrel::Record& data) {
    parseEntries(context, std::span<const std::pair<std::string, kestrel::Value>>(
                              std::to_address(data.begin()), data.size()));
}

void Config::parseEntries(const IConfigContext& context,
                          std::span<const std::pair<std::string, kestrel::Value>> entries) {
    const std::vector<const Setting*> declared = settings();
    std::vector<bool> seen(declared.size(), false);
    for (const auto& [key, value] : entries) {
        size_t i = 0;
        while (i < declared.size() && declared[i]->key != key)
            ++i;
        // Undeclared keys are skipped, so a duplicate among them goes unnoticed; only declared
        // keys are checked for that.
        if (i == declared.size())
            continue;
        if (seen[i])
            throw kestrel::Error("Duplicate key '" + key + "'");
        seen[i] = true;
        // Values are stored in the order of the data, so a later throw leaves the record partly
        // filled.
        declared[i]->store(*this, value, context);
    }
    // The first missing key in declaration order, base class first, is the one reported.
    for (size_t i = 0; i < declared.size(); ++i)
        if (!seen[i])
            throw kestrel::Error("Missing key '" + declared[i]->key + "'");
}

int32_t Config::ParseInt(const kestrel::Value& v) {
    if (v.isNumber()) {
        double d = v.asNumber();
        // The range is tested before the cast, since converting an out-of-range double is
        // undefined. 3.0 gives 3, while 3.5, 2147483648 and NaN fall through to the error.
        if (d >= -2147483648.0 && d <= 2147483647.0 && std::trunc(d) == d)
            return static_cast<int32_t>(d);
    }
    throw kestrel::Error("invalid node - expected int");
}

std::string Config::ParseString(const kestrel::Value& v) {
    if (!v.isString())
        throw kestrel::Error("invalid node - expected string");
    return v.asString();
}

double Config::ParseNumber(const kestrel::Value& v) {
    if (!v.isNumber())
        throw kestrel::Error("invalid node - expected number");
    return v.asNumber();
}

}  // namespace match3
