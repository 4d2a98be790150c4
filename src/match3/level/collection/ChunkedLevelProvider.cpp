/*
 * Finds a level by id in three cached steps: the manifest names the chunk, the chunk is loaded,
 * and the level is looked up in it. Each step is a promise kept in the shared State, so callers
 * asking during or after a load join the same one. resolveLevel and resolveLevelHash both go
 * through loadLevel and differ only in how they report its outcome. Handlers that need the State
 * hold it weakly, and a rejection for a passing reason removes its promise from the cache so that
 * a later ask starts afresh.
 */
#include "match3/level/collection/ChunkedLevelProvider.h"

#include "error/KestrelError.h"
#include "match3/level/collection/LevelChunk.h"
#include "match3/level/collection/LevelCollectionManifest.h"

namespace match3 {

using kestrel::PromisePtr;
using kestrel::Value;

namespace {

// A located level with the chunk that holds its bytes.
struct LevelEntry : kestrel::Object {
    // Keeps the chunk alive for as long as the level is in use, since resolveLevel later asks the
    // chunk for that level's bytes.
    std::shared_ptr<LevelChunk> chunk;
    std::shared_ptr<const ParsedLevel> level;
    std::string className() const override { return "match3::LevelEntry"; }
};

Value NoSuchLevel() {
    return Value::error(kestrel::Error("no_such_level"));
}

}  // namespace

// Kept apart from the provider and held by shared_ptr so that pending handlers can test through a
// weak pointer whether it still exists.
struct ChunkedLevelProvider::State : std::enable_shared_from_this<State> {
    std::shared_ptr<kestrel::DataRegistry> registry;
    PromisePtr manifest;
    std::map<std::string, PromisePtr> chunks;
    std::map<std::string, PromisePtr> levels;

    // Drops the entry of key when its promise is rejected for a passing reason.
    void forgetIfTransient(std::map<std::string, PromisePtr>& map, const std::string& key,
                           const PromisePtr& p) {
        std::weak_ptr<State> weak = weak_from_this();
        // Points at a map inside this State, so the handler may use it only after weak.lock() has
        // succeeded.
        auto* target = &map;
        // The promise's own handler must not own it: a load that never settles would keep
        // the two alive together. It is compared by address, and is alive when it runs.
        const kestrel::Promise* settled = p.get();
        p->then(nullptr, [weak, target, key, settled](const Value& reason) {
            auto self = weak.lock();
            // The address check removes only the promise that failed. If the key has since been
            // given a newer promise, that one stays.
            if (self && IsTransient(reason))
                if (auto it = target->find(key); it != target->end() && it->second.get() == settled)
                    target->erase(it);
            return Value();
        });
    }

    PromisePtr getManifest() {
        if (manifest)
            return manifest;
        // Parsing happens in the handler, so a manifest that cannot be parsed rejects this
        // promise. That is not a passing reason, so the rejection stays cached and later asks fail
        // without a new request.
        manifest = registry->request(ManifestPath)->then([](const Value& bytes) {
            return Value(std::make_shared<LevelCollectionManifest>(*bytes.asBytes()));
        });
        std::weak_ptr<State> weak = weak_from_this();
        const kestrel::Promise* settled = manifest.get();
        // The same clean-up as forgetIfTransient, written out because the manifest is a single
        // field and not a map entry.
        manifest->then(nullptr, [weak, settled](const Value& reason) {
            auto self = weak.lock();
            if (self && IsTransient(reason) && self->manifest.get() == settled)
                self->manifest = nullptr;
            return Value();
        });
        return manifest;
    }

    PromisePtr getChunk(const std::string& chunkID) {
        if (auto it = chunks.find(chunkID); it != chunks.end())
            return it->second;
        // The cached promise is the one after parsing, so a chunk is parsed once however many of
        // its levels are asked for.
        PromisePtr p = registry->request(ChunksPath + chunkID)->then([](const Value& bytes) {
            return Value(LevelChunk::Make(*bytes.asBytes()));
        });
        chunks.emplace(chunkID, p);
        forgetIfTransient(chunks, chunkID, p);
        return p;
    }

    // The promise ends in one of three ways: resolved with a LevelEntry, resolved with null when
    // the manifest has no chunk for the id, or rejected when loading fails or the chunk lacks the
    // level.
    PromisePtr loadLevel(const std::string& id) {
        if (auto it = levels.find(id); it != levels.end())
            return it->second;
        // Created by hand and put in the map before any loading starts, so a second ask for the id
        // shares it while the manifest or chunk is still on its way.
        PromisePtr p = kestrel::Promise::Create();
        levels.emplace(id, p);
        forgetIfTransient(levels, id, p);
        // The manifest's handlers must not own the state, which owns the manifest: a
        // manifest that never settles would keep both alive after the provider has gone.
        std::weak_ptr<State> weak = weak_from_this();
        getManifest()
            ->then(
                [weak, id, p](const Value& m) {
                    // The provider may have gone while the manifest was loading. The promise is
                    // rejected so that whoever waits on it still gets an answer.
                    auto self = weak.lock();
                    if (!self) {
                        p->reject(Value::error(kestrel::Error("level_provider_gone")));
                        return Value();
                    }
                    const auto manifest = m.objectAs<LevelCollectionManifest>();
                    const std::optional<std::string> chunkID = manifest->resolveChunkID(id);
                    if (!chunkID) {
                        // Null is a normal result here, not a failure, so it stays cached;
                        // resolveLevelHash turns it into a rejection.
                        p->resolve(nullptr);
                        return Value();
                    }
                    self->getChunk(*chunkID)->then(
                        [id, p](const Value& c) {
                            auto entry = std::make_shared<LevelEntry>();
                            entry->chunk = c.objectAs<LevelChunk>();
                            entry->level = entry->chunk->getLevel(id);
                            if (entry->level)
                                p->resolve(Value(entry));
                            else
                                p->reject(NoSuchLevel());
                            return Value();
                        },
                        [p](const Value& reason) {
                            // Passes the chunk's own reason on unchanged, so that IsTransient
                            // judges the level's entry as it judged the chunk's. Otherwise the
                            // level could stay failed after the chunk had been dropped for a
                            // retry.
                            p->reject(reason);
                            return Value();
                        });
                    return Value();
                },
                [p](const Value& reason) {
                    p->reject(reason);
                    return Value();
                })
            // A damaged manifest or chunk raises inside the steps above.
            ->then(nullptr, [p](const Value& reason) {
                p->reject(reason);
                return Value();
            });
        return p;
    }
};

ChunkedLevelProvider::ChunkedLevelProvider(std::shared_ptr<kestrel::DataRegistry> registry)
    : s_(std::make_shared<State>()) {
    s_->registry = std::move(registry);
    // Starts the manifest request early. It has to wait until make_shared has finished, because
    // weak_from_this gives an empty pointer before a shared_ptr owns the State.
    s_->getManifest();
}

// Decides whether a failed request may be tried again. A timeout counts whether it comes as a
// plain string or as an error code. An "io_error" with status 500, or with no numeric status, is
// passing; with status 404 it is permanent, as is any other reason.
bool ChunkedLevelProvider::IsTransient(const Value& reason) {
    if (reason.isString())
        return reason.asString() == "timeout";
    const auto* e = reason.errorAs<kestrel::KestrelError>();
    if (!e)
        return false;
    if (e->code() == "timeout")
        return true;
    if (e->code() != "io_error")
        return false;
    const Value status = e->getParam("status");
    return !(status.isNumber() && status.asNumber() == 404);
}

void ChunkedLevelProvider::resolveLevel(std::shared_ptr<const LevelReference> reference,
                                        Callback callback) {
    // Lookup works by id alone, so a reference without one is answered with null at once, before
    // this method returns.
    if (!reference || !reference->id()) {
        callback(nullptr, reference);
        return;
    }
    s_->loadLevel(*reference->id())
        ->then(
            [reference, callback](const Value& v) {
                const auto entry = v.objectAs<LevelEntry>();
                // No chunk covers the id. The caller sees the same null bytes and unchanged
                // reference as after a failed load.
                if (!entry) {
                    callback(nullptr, reference);
                    return Value();
                }
                // Each call makes its own byte array, so callers do not share one even when the
                // level comes from the cache.
                auto bytes = std::make_shared<kestrel::ByteArray>(
                    entry->chunk->getLevelData(entry->level.get()));
                callback(bytes, LevelReference::resolved(reference, entry->level->hash));
                return Value();
            },
            [reference, callback](const Value&) {
                callback(nullptr, reference);
                return Value();
            });
}

PromisePtr ChunkedLevelProvider::resolveLevelHash(const std::string& id) {
    return s_->loadLevel(id)->then([](const Value& v) {
        const auto entry = v.objectAs<LevelEntry>();
        if (!entry)
            return Value(kestrel::Promise::Reject(NoSuchLevel()));
        return Value(entry->level->hash);
    });
}

}  // namespace match3
