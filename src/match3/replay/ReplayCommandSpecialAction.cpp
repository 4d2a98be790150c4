/*
 * Keeps a scripted action's id and typed parameters in a pooled command. Make and read both append
 * through addParam, so its type check covers new, copied and parsed parameters alike. In the
 * archive each parameter is a pair of type name and value, and the names written by store are the
 * ones read matches.
 */
#include "match3/replay/ReplayCommandSpecialAction.h"

#include "error/Error.h"

namespace match3 {

ReplayCommandSpecialAction* ReplayCommandSpecialAction::Make(
    std::optional<std::string> actionID, const std::vector<kestrel::Value>& params) {
    ReplayCommandSpecialAction* c = kestrel::FreeList<ReplayCommandSpecialAction>::Shared().Take();
    c->actionID_ = std::move(actionID);
    // A pooled object is set up afresh here, since its constructor does not run for each use.
    c->params_.clear();
    try {
        for (const kestrel::Value& p : params)
            c->addParam(p);
    } catch (...) {
        // No owning pointer holds the object yet, so it is given back by hand before the error
        // goes on.
        c->dispose();
        throw;
    }
    return c;
}

ReplayCommandPtr ReplayCommandSpecialAction::Read(kestrel::IRead& read) {
    // The id is read here because read() handles the parameters only.
    ReplayCommandPtr command(Make(read.readString("actionID", std::nullopt)));
    command->read(read);
    return command;
}

ReplayCommandSpecialAction& ReplayCommandSpecialAction::addParam(const kestrel::Value& value) {
    if (!value.isNumber() && !value.isBool() && !value.isString())
        throw kestrel::Error("attempting to add param of invalid type");
    params_.push_back(value);
    return *this;
}

void ReplayCommandSpecialAction::read(kestrel::IRead& read) {
    if (!read.beginReadList("params"))
        return;
    while (read.beginReadListElement()) {
        std::optional<std::string> type = read.readString("type", std::nullopt);
        // An element with a missing or different type adds nothing, and later parameters move up:
        // number, "x", bool gives two parameters, with the bool at index 1.
        if (type == "bool")
            addParam(read.readBoolean("value", false));
        else if (type == "number")
            addParam(read.readNumber("value", 0));
        else if (type == "string")
            addParam(read.readString("value", std::string()).value_or(std::string()));
        read.endReadListElement();
    }
    read.endReadList();
}

void ReplayCommandSpecialAction::dispose() {
    params_.clear();
    kestrel::FreeList<ReplayCommandSpecialAction>::Shared().Give(this);
}

ReplayCommandPtr ReplayCommandSpecialAction::clone() const {
    return ReplayCommandPtr(Make(actionID_, params_));
}

void ReplayCommandSpecialAction::store(kestrel::IStore& store) const {
    ReplayCommand::store(store);
    store.storeStringID("actionID", actionID_);
    // No list is written for no parameters; read() then finds none and leaves them empty.
    if (params_.empty())
        return;
    store.storeListBegin("params");
    for (const kestrel::Value& p : params_) {
        store.storeListElementBegin();
        if (p.isBool()) {
            store.storeStringID("type", "bool");
            store.storeBoolean("value", p.asBool());
        } else if (p.isNumber()) {
            store.storeStringID("type", "number");
            store.storeNumber("value", p.asNumber());
        } else {
            // addParam admits only numbers, booleans and texts, so what remains here is a text.
            store.storeStringID("type", "string");
            store.storeText("value", p.asString());
        }
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

}  // namespace match3
