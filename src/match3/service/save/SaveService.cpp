/*
 * Sends save requests to the server at settings_.url and turns its loosely typed answers into
 * results. Each request travels in a batch of its own and is refused with a rejected promise when
 * the URL is empty. The account's calls get their token in different ways: through withToken, from
 * the caller, or queried anew for each run. Fetch, commit, foreign-save and patch answers pass
 * through the Read functions, which raise an error beginning with that answer's fault text when
 * the shape is wrong; the other calls hand the server's answer on unchanged.
 */
#include "match3/service/save/SaveService.h"

#include "app/EnvironmentConfig.h"
#include "crypto/SHA1.h"
#include "data/Base64.h"
#include "error/Error.h"
#include "match3/service/auth/AuthToken.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/auth/ResultObject.h"
#include "match3/service/save/FetchResult.h"
#include "match3/service/save/PublicDataSnapshot.h"
#include "match3/service/save/SavePatch.h"
#include "match3/service/save/SaveResult.h"
#include "match3/service/save/SaveSerializer.h"
#include "match3/service/save/SaveSnapshot.h"
#include "serialize/JsonParser.h"
#include "server/ClientAPI.h"
#include "server/ClientAPIBatch.h"
#include "server/ServerCall.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

namespace {

constexpr const char* kFetchFault = "invalid fetch response";
constexpr const char* kSaveFault = "invalid save response";
// fetchWithToken compares an error's text with this one, so the bare form and the longer forms
// built from it are told apart there.
constexpr const char* kForeignFault = "invalid response";

// An absent text is sent as an explicit null, so the key is still present in the request.
Value textOrNull(const std::optional<std::string>& text) {
    return text ? Value(*text) : Value(nullptr);
}

// The record of an answer, or the fault naming what it is instead.
const Record& answerRecord(const Value& answer, const char* fault) {
    // The returned reference points into the answer's own record, so the answer must stay alive
    // while it is used.
    if (!answer.isRecord())
        throw kestrel::Error(std::string(fault) + ": the answer is " + answer.typeName() +
                             ", not a record");
    return *answer.asRecord();
}

// A text member that may be absent or null; anything else is a fault naming the key.
std::optional<std::string> optionalText(const Record& record, const char* key, const char* fault) {
    const Value* value = record.find(key);
    if (!value || value->isNullish())
        return std::nullopt;
    if (!value->isString())
        throw kestrel::Error(std::string(fault) + ": \"" + key + "\" is " + value->typeName() +
                             ", not a text");
    return value->asString();
}

// The bytes of a Base64 text member that must be present.
kestrel::ByteArray base64Member(const Record& record, const char* key, const char* fault) {
    // A null member counts as missing, just like an absent one, while an empty text goes on to the
    // decoder.
    const std::optional<std::string> text = optionalText(record, key, fault);
    if (!text)
        throw kestrel::Error(std::string(fault) + ": \"" + key + "\" is missing");
    try {
        return kestrel::Base64::decode(*text);
    } catch (const kestrel::Error& e) {
        throw kestrel::Error(std::string(fault) + ": \"" + key + "\" is no Base64 text (" +
                             e.what() + ")");
    }
}

// An absent or null status becomes the empty text, which matches none of the known kinds, so the
// callers end in their own fault for an unknown status.
std::string status(const Record& record, const char* fault) {
    const std::optional<std::string> text = optionalText(record, "status", fault);
    return text ? *text : std::string();
}

kestrel::Error missingAddress(const std::string& method) {
    return kestrel::Error("the save service has no server address (call \"" + method + "\")");
}

// A token-carrying call with a queried token, run again with a new one while the server
// refuses it. The holder may go while a run is under way: the next run then fails.
PromisePtr queriedTokenRun(const std::weak_ptr<Authorization*>& holder,
                           const kestrel::ClientAPI& api, const std::string& method,
                           const Value& args, int runsLeft) {
    // Both checks are needed: the lock fails once the shared holder is gone, and the pointer
    // inside may be null while the holder still exists.
    const auto self = holder.lock();
    if (!self || !*self)
        return Promise::Reject(Value::error(kestrel::Error("the account is gone")));
    // The lambdas copy the API, method and arguments, so a later run needs neither the SaveService
    // nor the caller's values.
    return (*self)->queryToken()->then([holder, api, method, args, runsLeft](const Value& token) {
        auto batch = api.startBatch();
        PromisePtr answer =
            kestrel::ServerCall::WithToken(*batch, token.objectAs<AuthToken>(), method, args);
        batch->submit();
        // Only a refused token leads to another run; any other rejection is passed on at once with
        // its reason.
        return Value(answer->except([holder, api, method, args, runsLeft](const Value& reason) {
            if (!kestrel::ServerCall::IsInvalidToken(reason))
                return Value(Promise::Reject(reason));
            // runsLeft counts the current run too: starting from 3, the runs see 3, 2 and 1, and a
            // refusal in the last one warns and rejects with the server's reason.
            if (runsLeft <= 1) {
                Authorization::WarnTokenRefusedAtCap();
                return Value(Promise::Reject(reason));
            }
            return Value(queriedTokenRun(holder, api, method, args, runsLeft - 1));
        }));
    });
}

}  // namespace

SaveService::Settings SaveService::Settings::FromEnvironment(
    const kestrel::EnvironmentConfig& environment) {
    return Settings{environment.text("SAVE_URL")};
}

SaveService::SaveService(Settings settings) : settings_(std::move(settings)) {}

PromisePtr SaveService::call(const std::string& method, Record args) {
    if (settings_.url.empty())
        return Promise::Reject(Value::error(missingAddress(method)));
    // The call has to be added to the batch before submit() sends it; the promise taken in between
    // brings its answer.
    auto batch = kestrel::ClientAPI(settings_.url, Api).startBatch();
    PromisePtr result = batch->call(method, std::move(args));
    batch->submit();
    return result;
}

PromisePtr SaveService::callWithQueriedToken(Authorization& auth, const std::string& method,
                                             Record args) {
    if (settings_.url.empty())
        return Promise::Reject(Value::error(missingAddress(method)));
    // Passes on the account's weak handle, not the reference, because a repeated run may start
    // after the account is gone.
    return queriedTokenRun(auth.handle(), kestrel::ClientAPI(settings_.url, Api), method,
                           Value(std::move(args)), Authorization::MaxTokenRuns);
}

PromisePtr SaveService::fetch(Authorization& auth, const std::string& deviceID,
                              const std::optional<std::string>& hash) {
    if (settings_.url.empty())
        return Promise::Reject(Value::error(missingAddress("read")));
    const kestrel::ClientAPI api(settings_.url, Api);
    // Built once outside the callback and copied into it, so the callback does not touch this
    // object or the caller's references.
    const Value args = Record{{"hash", textOrNull(hash)}, {"device_id", deviceID}};
    return auth.withToken([api, args](const AuthToken::Ptr& token) {
        auto batch = api.startBatch();
        PromisePtr answer = kestrel::ServerCall::WithToken(*batch, token, "read", args);
        batch->submit();
        // The uid comes from the token that made the call, not from the answer, so the result
        // names the account that was really asked.
        const std::string uid = token->getUID();
        return answer->then([uid](const Value& result) { return ReadFetchAnswer(result, uid); });
    });
}

// Commits once with the token given. There is no new token and no second run here: a refusal goes
// to the caller as a rejection. The commit names its parent hash, from which the server can report
// a conflict.
PromisePtr SaveService::doSave(const AuthToken::Ptr& token, const std::string& deviceID,
                               const std::optional<std::string>& parentHash,
                               const std::optional<std::string>& hash,
                               const kestrel::ByteArray& data) {
    if (settings_.url.empty())
        return Promise::Reject(Value::error(missingAddress("commit")));
    auto batch = kestrel::ClientAPI(settings_.url, Api).startBatch();
    PromisePtr answer =
        kestrel::ServerCall::WithToken(*batch, token, "commit",
                                       Record{{"parent", textOrNull(parentHash)},
                                              {"hash", textOrNull(hash)},
                                              {"device_id", deviceID},
                                              {"data", kestrel::Base64::encode(data)}});
    batch->submit();
    return answer->then([](const Value& result) { return ReadSaveAnswer(result); });
}

PromisePtr SaveService::fetchWithToken(const std::string& token) {
    // The token goes in as a plain argument here, since it belongs to no Authorization of this
    // program. The null hash and empty device id name no save already held.
    return call("read", Record{{"token", token}, {"hash", nullptr}, {"device_id", ""}})
        ->then([](const Value& result) -> Value {
            try {
                return ReadForeignAnswer(result);
            } catch (const kestrel::Error& e) {
                // A bare fault, such as a status other than "ok", rejects with the plain text
                // instead of an error object. Errors with more detail, such as a missing "data"
                // member or save bytes that do not parse, keep their own message and are raised
                // again.
                if (std::string_view(e.what()) == kForeignFault)
                    return Value(Promise::Reject(kForeignFault));
                throw;
            }
        });
}

PromisePtr SaveService::savePublic(Authorization& auth, const PublicDataSnapshot& data) {
    // The hash is taken over the raw snapshot bytes, before the Base64 encoding, so it must be
    // compared with the decoded data.
    return callWithQueriedToken(auth, "save_public",
                                Record{{"hash", kestrel::SHA1::hexDigest(data.data.bytes())},
                                       {"data", kestrel::Base64::encode(data.data)}});
}

PromisePtr SaveService::fetchPublicProfiles(const std::vector<std::string>& uids) {
    kestrel::ValueArray list(uids.begin(), uids.end());
    // Needs no token, and the answer reaches the caller without a check of its shape.
    return call("fetch_public", Record{{"uids", std::move(list)}});
}

PromisePtr SaveService::get_patch(Authorization& auth) {
    return callWithQueriedToken(auth, "get_patch", Record{})->then([](const Value& result) {
        return ReadPatchAnswer(result);
    });
}

PromisePtr SaveService::consume_patch(Authorization& auth, const SavePatch& patch) {
    // Sends back only the hash that ReadPatchAnswer took from the server, which is how the server
    // knows the patch meant.
    return callWithQueriedToken(auth, "consume_patch", Record{{"hash", patch.hash}});
}

// A null answer means the cloud holds no save and gives an empty result, not a fault. Of the three
// statuses only "ok" must carry "data"; the hash and device id may be absent in each of them.
Value SaveService::ReadFetchAnswer(const Value& answer, const std::string& uid) {
    if (answer.isNullish())
        return ResultObject<FetchResult>::Of(FetchResult::Empty(uid));
    const Record& record = answerRecord(answer, kFetchFault);
    const std::string kind = status(record, kFetchFault);
    // Checked before the other members, so an unknown status gives the bare fault even when "hash"
    // or "device_id" is malformed too.
    if (kind != "not_modified" && kind != "same_device" && kind != "ok")
        throw kestrel::Error(kFetchFault);
    std::optional<std::string> hash = optionalText(record, "hash", kFetchFault);
    std::optional<std::string> device = optionalText(record, "device_id", kFetchFault);
    if (kind == "not_modified")
        return ResultObject<FetchResult>::Of(
            FetchResult::NotModified(uid, std::move(hash), std::move(device)));
    if (kind == "same_device")
        return ResultObject<FetchResult>::Of(
            FetchResult::SameDevice(uid, std::move(hash), std::move(device)));
    kestrel::ByteArray data = base64Member(record, "data", kFetchFault);
    return ResultObject<FetchResult>::Of(
        FetchResult::FullResponse(uid, std::move(hash), std::move(device), std::move(data)));
}

Value SaveService::ReadSaveAnswer(const Value& answer) {
    // Unlike a fetch, a commit must be answered: null would leave it unknown whether the save was
    // taken.
    if (answer.isNullish())
        throw kestrel::Error(kSaveFault);
    const Record& record = answerRecord(answer, kSaveFault);
    const std::string kind = status(record, kSaveFault);
    // The server's words are mapped one by one because they are not all the same as ours:
    // "same_device" becomes "same_device_override". A conflict is an ordinary result here, not an
    // error, so callers must look at the status.
    const char* mapped = kind == "ok"             ? SaveResult::StatusOK
                         : kind == "not_modified" ? SaveResult::StatusNotModified
                         : kind == "same_device"  ? SaveResult::StatusSameDeviceOverride
                         : kind == "conflict"     ? SaveResult::StatusConflict
                                                  : nullptr;
    if (!mapped)
        throw kestrel::Error(kSaveFault);
    return ResultObject<SaveResult>::Of(
        SaveResult::Make(mapped, optionalText(record, "hash", kSaveFault)));
}

Value SaveService::ReadForeignAnswer(const Value& answer) {
    if (answer.isNullish())
        return Value(nullptr);
    // Both cases raise the bare fault text, which fetchWithToken turns into a plain rejection.
    if (!answer.isRecord() || status(*answer.asRecord(), kForeignFault) != "ok")
        throw kestrel::Error(kForeignFault);
    const kestrel::ByteArray bytes = base64Member(*answer.asRecord(), "data", kForeignFault);
    auto snapshot = std::make_shared<SaveSnapshot>();
    // Zero bytes parse to null, so the result is then a snapshot with null data, which differs
    // from the null returned for a null answer. Only the data is filled in; the snapshot's other
    // members keep their defaults.
    snapshot->data = SaveSerializer::ParseData(bytes);
    return Value(snapshot);
}

Value SaveService::ReadPatchAnswer(const Value& answer) {
    constexpr const char* fault = "invalid patch response";
    if (answer.isNullish())
        return Value(nullptr);
    const Record& record = answerRecord(answer, fault);
    const std::optional<std::string> hash = optionalText(record, "hash", fault);
    // The hash is required because consume_patch can acknowledge the patch by nothing else.
    if (!hash)
        throw kestrel::Error(std::string(fault) + ": \"hash\" is missing");
    const kestrel::ByteArray bytes = base64Member(record, "data", fault);
    Value data;
    try {
        // Patch data is parsed as JSON text directly; it does not go through SaveSerializer, so a
        // compressed stream is not accepted here.
        data = kestrel::JsonParser::parse(bytes.view());
    } catch (const kestrel::Error& e) {
        throw kestrel::Error(std::string(fault) + ": \"data\" " + e.what());
    }
    auto patch = std::make_shared<SavePatch>();
    patch->hash = *hash;
    patch->data = std::move(data);
    return Value(patch);
}

}  // namespace match3
