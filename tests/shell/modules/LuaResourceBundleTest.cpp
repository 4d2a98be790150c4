// "core.bundle": bundles, tags and named textures, as the game scripts use them.
#include "shell/modules/LuaResourceBundle.h"

#include <gtest/gtest.h>

#include "shell/modules/ResourceModulesRig.h"

namespace kestrel {
namespace {

using resmod_testing::Drain;
using resmod_testing::Eval;

// Drives the bundle module from Lua and checks the managers behind it: which symbols, formats,
// tags and textures are registered, how many requests a tag holds and what is logged. Calls that
// wait are made in a coroutine, through run, async or a thread of the test's own, while calls that
// don't wait are evaluated on the main state. Work left pending goes on at Drain, so a test can
// look at the state before and after it.
class LuaResourceBundleTest : public resmod_testing::ResourceModulesRig {
protected:
    std::shared_ptr<ResourceTag> tag(const std::string& name) {
        return context.tags()->findTag(name);
    }
};

TEST_F(LuaResourceBundleTest, LoadSyncReadsTheBundleAndResumesWithTrueEvenWhenItFails) {
    addUiBundle();
    // The results are true and nil, for a bundle that loads as well as for one that fails. A
    // script learns of a failure by asking for what it expected to be loaded, as with ExistsSymbol
    // below.
    EXPECT_EQ(run("out = show(bundle.LoadSync('/bundle/ui.res'))"), Value("true, nil"));
    ASSERT_NE(tag("GameUI.Task"), nullptr);
    EXPECT_EQ(Eval(lua(),
                   "return show(bundle.ExistsSymbol('GameUI.Task.Button'), "
                   "bundle.ExistsSymbol('GameUI.Task.Missing'), "
                   "bundle.ExistsFormat('GameUI.Title'), bundle.ExistsFormat('GameUI.Body'))"),
              Value("true, false, true, false"));

    for (const char* path : {"/bundle/missing.res", ""}) {
        SCOPED_TRACE(path);
        // The log runs through the whole test, so each round counts from its own start. The empty
        // path fails just like the missing file, with one error each.
        size_t before = logged("error", "Bundle loading failed: $(err)");
        EXPECT_EQ(run(std::string("out = show(bundle.LoadSync('") + path + "'))"),
                  Value("true, nil"));
        EXPECT_EQ(logged("error", "Bundle loading failed: $(err)"), before + 1);
    }
    EXPECT_EQ(log.at("error").back().sender, "bundle");
}

TEST_F(LuaResourceBundleTest, ATagLoadsUntilItsMatchingUnload) {
    addUiBundle();
    run("bundle.LoadSync('/bundle/ui.res')");
    EXPECT_EQ(run("out = show(bundle.LoadTagSync('GameUI.Task'))"), Value("true, true"));
    std::shared_ptr<ResourceTag> task = tag("GameUI.Task");
    EXPECT_EQ(task->requests(), 1);
    EXPECT_EQ(task->getStatus(), LoadableResourceStatus::Ready());

    // The tag is ready already: the coroutine still suspends and resumes at the next drain.
    std::shared_ptr<LuaState> thread = lua().newThread("waiter");
    // newThread leaves a value on the main stack. The test works with the returned pointer, so the
    // value is popped to keep the stack even.
    lua().pop();
    thread->loadString("again = show(bundle.LoadTagSync('GameUI.Task'))");
    EXPECT_NE(thread->resume(0), LuaState::ResumeCompleted);
    // The global is assigned after LoadTagSync returns, so nil here proves that the coroutine is
    // still inside the call.
    EXPECT_EQ(Eval(lua(), "return again"), Value(nullptr));
    Drain();
    EXPECT_EQ(Eval(lua(), "return again"), Value("true, true"));
    // A load of a ready tag counts as well: two loads make two requests, and it takes two unloads
    // to get back to 0.
    EXPECT_EQ(task->requests(), 2);

    Eval(lua(), "bundle.UnloadTagSync('GameUI.Task') bundle.UnloadTagSync('GameUI.Task')");
    EXPECT_EQ(task->requests(), 0);
    // The third unload has no load to match it. It is logged as an error, but the script is not
    // interrupted.
    Eval(lua(), "bundle.UnloadTagSync('GameUI.Task')");
    EXPECT_EQ(logged("error", "Resource $(res) is freed more times than queried"), 1u);
    thread->disposeThread();
}

TEST_F(LuaResourceBundleTest, AMissingTagIsAWarningAndNoWait) {
    // No values and no wait, so the main state may ask too.
    EXPECT_EQ(Eval(lua(), "return select('#', bundle.LoadTagSync('GameUI.None'))"), Value(0));
    // select('#') counts the values returned, which tells no value at all from a single nil. The
    // load and the unload each log one warning, hence the two below.
    EXPECT_EQ(Eval(lua(), "return select('#', bundle.UnloadTagSync('GameUI.None'))"), Value(0));
    ASSERT_EQ(logged("warning", "no such tag $(name)"), 2u);
    EXPECT_EQ(log.at("warning").back().text, "no such tag GameUI.None");
    EXPECT_EQ(log.at("warning").back().sender, "bundle");
}

TEST_F(LuaResourceBundleTest, RegisterTextureMakesATextureAndItsTagAndASecondReplacesBoth) {
    // The size is taken before the call to show that a texture registered by name is added to the
    // texture manager and the tags, but not to the resource registry.
    const size_t registered = context.resourceRegistry()->size();
    Eval(lua(), "bundle.RegisterTexture('Backdrop', '/bundle/backdrop.png')");
    std::shared_ptr<TextureResource> first = context.textureManager()->getTexture("Backdrop");
    std::shared_ptr<ResourceTag> firstTag = tag("Backdrop");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(firstTag, nullptr);
    EXPECT_EQ(first->reference, "Backdrop");
    EXPECT_EQ(firstTag->name(), "Backdrop");
    ASSERT_EQ(firstTag->resources().size(), 1u);
    EXPECT_EQ(firstTag->resources()[0], first);
    EXPECT_EQ(context.resourceRegistry()->size(), registered);

    // The texture reads the path given, once its tag is requested.
    files->files["/bundle/backdrop.png"] =
        ByteArray(testing_support::WritePng(2, 2, std::vector<uint8_t>(16, 255)));
    // The file was added after RegisterTexture, which therefore does not need it to exist. Its 16
    // bytes of pixel data are 2 by 2 pixels of 4 bytes each.
    EXPECT_EQ(run("out = show(bundle.LoadTagSync('Backdrop'))"), Value("true, true"));
    ASSERT_NE(first->getTexture(), nullptr);
    EXPECT_NE(first->getTexture()->texture_id(), 0);

    Eval(lua(), "bundle.RegisterTexture('Backdrop', '/bundle/other.png')");
    EXPECT_NE(context.textureManager()->getTexture("Backdrop"), first);
    EXPECT_NE(tag("Backdrop"), firstTag);
    EXPECT_EQ(tag("Backdrop")->resources()[0], context.textureManager()->getTexture("Backdrop"));
    // The replaced tag keeps its own texture and the one request made on it. Neither moves over to
    // the tag that now has the name.
    EXPECT_EQ(firstTag->resources()[0], first);
    EXPECT_EQ(firstTag->requests(), 1);
}

// A reload while a bundle is read: the file system the read started on lives until the read
// ends, and what it read is not registered in the new run.
TEST_F(LuaResourceBundleTest, ABundleReadAfterAReloadIsDropped) {
    addUiBundle();
    // Reads now stay in pending until deliver is called, which leaves room for a reload in the
    // middle of one.
    files->deferred = true;
    Eval(lua(), "async(function() bundle.LoadSync('/bundle/ui.res') end)");
    Drain();
    ASSERT_FALSE(files->pending.empty());
    std::weak_ptr<testsupport::MemoryFileSystem> old = files;
    // The new run gets a file system of its own. If it shared the old one, the expiry checks below
    // would prove nothing.
    context.next = std::make_shared<testsupport::MemoryFileSystem>();
    context.reset();
    context.reload();
    // These are the test's own references. Once both are gone, the pending read is what keeps the
    // old file system alive.
    files.reset();
    context.fs.reset();
    ASSERT_FALSE(old.expired());
    // The pointer from lock() lasts until the statement ends, so the file system cannot be
    // destroyed while it is still delivering.
    old.lock()->deliver();
    Drain();
    EXPECT_EQ(context.tags()->findTag("GameUI.Task"), nullptr);
    EXPECT_EQ(context.display()->findTemplate("GameUI.Task.Button"), nullptr);
    // Dropping the result is silent: a reload is not reported as a failed load.
    EXPECT_EQ(logged("error", "Bundle loading failed: $(err)"), 0u);
    EXPECT_TRUE(old.expired());
}

TEST_F(LuaResourceBundleTest, CleanupIfNeededDoesNothing) {
    EXPECT_EQ(Eval(lua(), "return select('#', bundle.CleanupIfNeeded())"), Value(0));
}

}  // namespace
}  // namespace kestrel
