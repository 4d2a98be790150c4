/*
 * Keeps developer flags as JSON text in memory, loaded once from a local record and written back
 * whole on each change. Lookups pass the availability test first and parse the text anew each
 * time, so callers get a fresh value. Registered callbacks hear of a flag when it is written, and
 * of all flags on initialize or clear.
 */
#include "config/DeveloperData.h"

#include "data/JsonText.h"
#include "error/Error.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"

namespace kestrel {

DeveloperData& DeveloperData::Instance() {
    static DeveloperData instance(platform::LocalRecords::current());
    return instance;
}

DeveloperData::DeveloperData(platform::LocalRecords& records) : records_(records) {
    platform::LocalRecords::Entries stored;
    try {
        stored = records_.read(RECORD_NAME, LOCAL_PATH);
    } catch (const Error& e) {
        Log.warning("developer", "Developer flags unavailable: $(error)",
                    Record{{"error", e.message()}});
        // The flags stay empty, so every one reads as unset.
        return;
    }
    for (auto& [key, text] : stored) {
        try {
            // Parsed only to test it; the result is discarded. This is what lets read parse stored
            // text without handling errors.
            JsonParser::parse(text);
        } catch (const Error& e) {
            Log.warning("developer", "Dropped the unreadable flag $(key): $(error)",
                        Record{{"key", key}, {"error", e.message()}});
            continue;
        }
        entries_[key] = std::move(text);
    }
}

bool DeveloperData::IsAvailable(const std::string& name) {
    if (DeveloperBuild)
        return true;
    return name == "window_x" || name == "window_y" || name == "window_width" ||
           name == "window_height" || name == "window_fullscreen";
}

std::optional<Value> DeveloperData::read(const std::string& name) const {
    if (!IsAvailable(name))
        return std::nullopt;
    auto found = entries_.find(name);
    if (found == entries_.end())
        return std::nullopt;
    Value v = JsonParser::parse(found->second);
    // A flag written as null keeps an entry with the text "null", and here it becomes the same as
    // an absent one.
    if (v.isNull())
        return std::nullopt;
    return v;
}

void DeveloperData::write(const std::string& name, const Value& value) {
    if (!IsAvailable(name))
        throw Error("developer flag '" + name + "' exists only in developer builds");
    std::string text = DeterministicJSON::Stringify(value.isUndefined() ? Value(nullptr) : value);
    // Text that does not parse back raises here, before the entry is replaced, so the old value
    // survives.
    JsonParser::parse(text);
    entries_[name] = std::move(text);
    auto variable = variables_.find(name);
    if (variable != variables_.end() && variable->second.change)
        variable->second.change(read(name).value_or(Value(nullptr)));
    flush();
}

void DeveloperData::flush() {
    // The entire map goes out, including flags this build does not make available, so they are
    // kept in the record.
    platform::LocalRecords::Entries out(entries_.begin(), entries_.end());
    records_.write(RECORD_NAME, LOCAL_PATH, out);
}

void DeveloperData::registerVariable(DeveloperVariable variable) {
    std::string id = variable.id;
    variables_[id] = std::move(variable);
}

void DeveloperData::initialize() {
    // Callbacks run over a copy, because one that registers a variable would change the map during
    // the loop.
    std::vector<DeveloperVariable> snapshot;
    for (const auto& [id, variable] : variables_)
        snapshot.push_back(variable);
    for (const DeveloperVariable& v : snapshot)
        if (v.change)
            v.change(read(v.id).value_or(Value(nullptr)));
}

void DeveloperData::clear() {
    entries_.clear();
    flush();
    initialize();
}

double DeveloperData::GetNumberOrDefault(const std::string& name, double fallback) {
    std::optional<Value> v = Instance().read(name);
    // A value of another type, such as the text "12", gives the fallback and is not converted.
    return v && v->isNumber() ? v->asNumber() : fallback;
}

std::string DeveloperData::GetStringOrDefault(const std::string& name,
                                              const std::string& fallback) {
    std::optional<Value> v = Instance().read(name);
    // Any set value is formatted as text here, so unlike the number getter this one falls back
    // only when the flag is unset.
    return v ? DebugFormat::Format(*v) : fallback;
}

bool DeveloperData::IsDeveloper() {
    if (!DeveloperBuild)
        return false;
    std::optional<Value> v = Instance().read("developer");
    // Only a stored true counts; 1 or "true" does not.
    return v && v->isBool() && v->asBool();
}

std::optional<std::string> DeveloperData::ProjectPath() {
    std::optional<Value> v = Instance().read("project");
    if (!v || !v->isString())
        return std::nullopt;
    return v->asString();
}

std::optional<std::vector<std::string>> DeveloperData::ReloadScriptCommand() const {
    std::optional<Value> v = read("reload-script");
    if (!v)
        return std::nullopt;
    std::vector<std::string> argv;
    if (v->isString()) {
        // The text is one argument and is not split at spaces: "run me" names a program called
        // "run me".
        argv.push_back(v->asString());
    } else if (v->isArray()) {
        for (const Value& part : *v->asArray()) {
            if (!part.isString())
                throw Error("developer flag 'reload-script' must be a path or a list of texts");
            argv.push_back(part.asString());
        }
    } else {
        throw Error("developer flag 'reload-script' must be a path or a list of texts");
    }
    // Catches an empty list as well as an empty program name. Later arguments may be empty.
    if (argv.empty() || argv[0].empty())
        throw Error("developer flag 'reload-script' names no program");
    return argv;
}

}  // namespace kestrel
