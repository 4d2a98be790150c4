/*
 * Serves levels in developer builds by compiling their source files on demand. The first request
 * walks the levels folder and indexes the files by name; each request then looks up its id and
 * starts a compiler. An Answer object receives the outcome, logs problems and calls the caller
 * back with the bytes and a reference carrying their hash. resolveLevelHash runs the same path and
 * keeps only the hash.
 */
#include "match3/level/collection/DevLevelProvider.h"

#ifdef GEMVALE_DEVELOPER

#include <vector>

#include "crypto/SHA1.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "platform/LocalFiles.h"

namespace match3 {

using kestrel::Record;
using kestrel::platform::LocalFiles;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += (out.empty() ? "" : "\n") + l;
    return out;
}

// Turns the compiler's two possible outcomes into the provider's callback. Failure is reported as
// null bytes with the reference as it was asked for.
class Answer : public ILevelCompileCallback {
public:
    Answer(std::shared_ptr<const LevelReference> reference, LevelProvider::Callback callback)
        : reference_(std::move(reference)), callback_(std::move(callback)) {}

    void onCompilationSucceeded(LevelCompileTask&, const kestrel::ByteArray& bytes,
                                const std::vector<std::string>& diagnostics) override {
        const std::string level = reference_->id().value_or("");
        // Diagnostics on a successful compile are only logged; the level is still delivered.
        if (!diagnostics.empty())
            kestrel::Log.error("level-provider", "Error preparing level $(level):\n$(errors)",
                               Record{{"level", level}, {"errors", Joined(diagnostics)}});
        // The hash is taken from the compiled bytes, so it changes whenever the compiled output
        // does.
        const std::string hash = kestrel::SHA1::hexDigest(bytes.view());
        // A reference that already names a hash asks for that exact content. If the file now
        // compiles to something else, the caller gets null instead of a different level.
        if (reference_->hash() && *reference_->hash() != hash) {
            callback_(nullptr, reference_);
            return;
        }
        callback_(std::make_shared<kestrel::ByteArray>(bytes.bytes()),
                  LevelReference::resolved(reference_, hash));
    }
    void onCompilationFailed(LevelCompileTask&, const std::string& reason,
                             const std::vector<std::string>& diagnostics) override {
        kestrel::Log.error("level-provider",
                           "Fatal error preparing level $(level): $(error)\n$(errors)",
                           Record{{"error", reason},
                                  {"level", reference_->id().value_or("")},
                                  {"errors", Joined(diagnostics)}});
        callback_(nullptr, reference_);
    }

private:
    std::shared_ptr<const LevelReference> reference_;
    LevelProvider::Callback callback_;
};

}  // namespace

void DevLevelProvider::buildIndex() {
    // The walk happens once per provider, so level files added or renamed later are not seen by
    // it.
    indexed_ = true;
    kestrel::platform::ILocalFiles& files = LocalFiles::current();
    struct Folder {
        std::string path;
        int depth;
    };
    // Used as a stack, taken from the back, so a folder's whole subtree is finished before its
    // next sibling begins.
    std::vector<Folder> folders{{builder_.getLevelsPath(), 0}};
    while (!folders.empty()) {
        const Folder folder = folders.back();
        folders.pop_back();
        std::vector<std::string> entries;
        try {
            entries = files.list(folder.path);
        } catch (const std::exception&) {
            // A folder that cannot be listed is skipped, and the rest of the walk goes on.
            continue;
        }
        // The whole listing is searched for "_ignore" before anything is indexed, so the marker
        // works wherever it appears in the listing and leaves out the subfolders too.
        bool ignored = false;
        for (const auto& e : entries)
            ignored = ignored || LocalFiles::NameOf(e) == "_ignore";
        if (ignored)
            continue;
        std::vector<Folder> below;
        for (const auto& e : entries) {
            const auto info = files.info(e);
            const std::string name = LocalFiles::NameOf(e);
            if (info.directory) {
                // The root has depth 0. Folders at MaxDepth still have their files indexed, but
                // their subfolders are not entered.
                if (folder.depth < MaxDepth)
                    below.push_back({e, folder.depth + 1});
            } else if (name.size() > 7 && name.compare(name.size() - 7, 7, ".match3") == 0) {
                // The key is the bare name without its folder: "a/12.match3" is indexed as "12".
                // When two folders hold the same name, the one walked later replaces the earlier.
                levelsIndex_[name.substr(0, name.find(".match3"))] = e;
            }
        }
        // Subfolders in listing order: the first is walked first.
        folders.insert(folders.end(), below.rbegin(), below.rend());
    }
}

void DevLevelProvider::resolveLevel(std::shared_ptr<const LevelReference> reference,
                                    Callback callback) {
    // A null reference throws to the caller, while an unknown level is reported through the
    // callback.
    if (!reference)
        throw kestrel::KestrelError("level-provider", "invalid level reference");
    if (!reference->id())
        kestrel::Log.error("level-provider", "Hashes not yet supported on dev provider");
    if (!indexed_)
        buildIndex();
    const std::string id = reference->id().value_or("");
    auto it = levelsIndex_.find(id);
    if (it == levelsIndex_.end()) {
        kestrel::Log.error("level-provider", "Fatal error preparing level $(level): path not found",
                           Record{{"level", id}});
        callback(nullptr, reference);
        return;
    }
    auto compiler = builder_.buildLevelCompiler();
    // The compiler lives until its task has answered.
    compiler->compile(it->second,
                      std::make_shared<Answer>(
                          reference, [compiler, callback](std::shared_ptr<kestrel::ByteArray> b,
                                                          std::shared_ptr<const LevelReference> r) {
                              callback(std::move(b), std::move(r));
                          }));
}

// Compiles the whole level just to learn its hash. The request names no hash, so one in the
// returned reference means that the compile succeeded; an unknown id and a failed compile both
// reject with "no_such_level".
kestrel::PromisePtr DevLevelProvider::resolveLevelHash(const std::string& id) {
    kestrel::PromisePtr p = kestrel::Promise::Create();
    resolveLevel(std::make_shared<const LevelReference>(id, std::nullopt),
                 [p](std::shared_ptr<kestrel::ByteArray>, std::shared_ptr<const LevelReference> r) {
                     if (r->hash())
                         p->resolve(*r->hash());
                     else
                         p->reject("no_such_level");
                 });
    return p;
}

}  // namespace match3

#endif
