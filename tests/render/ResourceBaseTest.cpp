#include "render/ResourceBase.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/headless/RecordingGpuContext.h"
#include "promise/Promise.h"
#include "render/RenderDevice.h"
#include "render/RenderProgram.h"

namespace kestrel {
namespace {

using R = ResourceBase;

class TestResource : public ResourceBase {
public:
    using ResourceBase::ResourceBase;
    // Answers of the two hooks below: whether a running load can be cancelled when the last holder
    // leaves, and whether a cancelled one can be picked up again.
    bool canCancel = false;
    bool canResume = false;
    int loads = 0;
    int unloads = 0;
    // The promise of the latest load_resources call; a fresh load replaces it.
    PromisePtr pending;

protected:
    PromisePtr load_resources() override {
        ++loads;
        // Left open on purpose, so that the test decides when and how the load ends.
        pending = Promise::Create();
        return pending;
    }
    void unload_resources() override { ++unloads; }
    bool cancel_loading() override { return canCancel; }
    bool resume_loading() override { return canResume; }
};

struct Rig {
    platform::RecordingGpuContext gpu;
    RenderDevice device;
    TestResource resource{device};
    // The promise from the load that led to LOADING or RELOADING, kept to see what becomes of it
    // after the event.
    PromisePtr handed;

    Rig() {
        device.on_context_acquired(gpu);
        Promise::ProcessAll();
    }
    // The promise is fulfilled either way: false means a load that gave nothing and leads back to
    // UNLOADED, while ERROR takes a rejection.
    void settle(bool ok) {
        resource.pending->resolve(Value(ok));
        Promise::ProcessAll();
    }
    // Drives the resource into the state from the unloaded start.
    void reach(int32_t state) {
        switch (state) {
            case R::STATE_UNLOADED:
                break;
            case R::STATE_LOADING:
                handed = resource.load();
                break;
            case R::STATE_LOADED:
                resource.load();
                settle(true);
                break;
            case R::STATE_CANCEL_LOAD:
                // Without this the release would leave the state at LOADING, and the load would
                // run to its end.
                resource.canCancel = true;
                resource.load();
                resource.unload();
                break;
            case R::STATE_RELOADING:
                // A reload exists only after a cancelled load that gets a holder again, so the way
                // there leads through CANCEL_LOAD.
                reach(R::STATE_CANCEL_LOAD);
                handed = resource.load();
                break;
            case R::STATE_ERROR:
                resource.load();
                resource.pending->reject(Value("broken"));
                Promise::ProcessAll();
                break;
            case R::STATE_DISPOSED:
                // Disposed during a load, so its promise is still open and a late result can be
                // sent to the disposed resource.
                resource.load();
                resource.dispose();
                break;
        }
        ASSERT_EQ(resource.state(), state);
    }
};

// Rise is a context or a holder arriving and Fall is the loss of the context; the next three are
// ways a running load can end.
enum Event { Rise, Fall, ResultTrue, ResultFalse, Failure, Dispose };

TEST(ResourceBase, EveryStateAnswersEveryEvent) {
    struct Case {
        int32_t from;
        Event event;
        int32_t to;
        int unloads;                 // unload_resources calls caused by the event
        int freshLoads;              // load_resources calls caused by the event
        // "same" is the promise held before the event, "pending" an open one, and "true" or
        // "false" the result of the new load call. The two "reloading" values concern the earlier
        // promise: it either ends with false or waits for the fresh load.
        const char* handedOut = "";  // the outcome of the promise the event hands out
        // Whether resume_loading agrees, which turns a rise from CANCEL_LOAD into LOADING instead
        // of RELOADING.
        bool resumes = false;
    } cases[] = {
        {R::STATE_UNLOADED, Rise, R::STATE_LOADING, 0, 1},
        {R::STATE_UNLOADED, Fall, R::STATE_UNLOADED, 0, 0},
        {R::STATE_LOADING, Rise, R::STATE_LOADING, 0, 0, "same"},
        {R::STATE_LOADING, Fall, R::STATE_LOADING, 0, 0},
        {R::STATE_LOADING, ResultTrue, R::STATE_LOADED, 0, 0},
        {R::STATE_LOADING, ResultFalse, R::STATE_UNLOADED, 0, 0},
        {R::STATE_LOADING, Failure, R::STATE_ERROR, 0, 0},
        {R::STATE_CANCEL_LOAD, Rise, R::STATE_RELOADING, 0, 0, "pending"},
        {R::STATE_CANCEL_LOAD, Rise, R::STATE_LOADING, 0, 0, "pending", true},
        {R::STATE_CANCEL_LOAD, Fall, R::STATE_CANCEL_LOAD, 0, 0},
        {R::STATE_CANCEL_LOAD, ResultTrue, R::STATE_UNLOADED, 1, 0},
        {R::STATE_CANCEL_LOAD, ResultFalse, R::STATE_UNLOADED, 1, 0},
        {R::STATE_CANCEL_LOAD, Failure, R::STATE_ERROR, 0, 0},
        {R::STATE_RELOADING, Rise, R::STATE_RELOADING, 0, 0, "same"},
        {R::STATE_RELOADING, Fall, R::STATE_CANCEL_LOAD, 0, 0, "reloading false"},
        {R::STATE_RELOADING, ResultTrue, R::STATE_LOADING, 1, 1, "reloading follows"},
        {R::STATE_RELOADING, ResultFalse, R::STATE_LOADING, 0, 1, "reloading follows"},
        {R::STATE_RELOADING, Failure, R::STATE_ERROR, 0, 0, "reloading false"},
        {R::STATE_LOADED, Rise, R::STATE_LOADED, 0, 0, "true"},
        {R::STATE_LOADED, Fall, R::STATE_UNLOADED, 1, 0},
        {R::STATE_LOADED, Dispose, R::STATE_DISPOSED, 1, 0},
        {R::STATE_ERROR, Rise, R::STATE_ERROR, 0, 0, "false"},
        {R::STATE_ERROR, Fall, R::STATE_ERROR, 0, 0},
        {R::STATE_DISPOSED, Rise, R::STATE_DISPOSED, 0, 0, "false"},
        {R::STATE_DISPOSED, Fall, R::STATE_DISPOSED, 0, 0},
        {R::STATE_DISPOSED, ResultTrue, R::STATE_DISPOSED, 1, 0},
        {R::STATE_DISPOSED, ResultFalse, R::STATE_DISPOSED, 0, 0},
        {R::STATE_DISPOSED, Failure, R::STATE_DISPOSED, 0, 0},
        {R::STATE_RELOADING, Dispose, R::STATE_DISPOSED, 0, 0, "reloading false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from << " event " << c.event);
        Rig rig;
        rig.reach(c.from);
        TestResource& r = rig.resource;
        r.canResume = c.resumes;
        const PromisePtr before = rig.handed;
        // Reaching the state calls the hooks too, LOADED for example with one load, so the counts
        // are compared as differences.
        const int unloads = r.unloads, loads = r.loads;
        PromisePtr out;
        switch (c.event) {
            case Rise:
                // For LOADING and RELOADING this promise is the one checked; in the other states
                // the load below replaces it.
                out = r.on_context_acquired(rig.device);
                // An unwanted resource rises through a new holder.
                if (c.from == R::STATE_UNLOADED || c.from == R::STATE_ERROR ||
                    c.from == R::STATE_DISPOSED || c.from == R::STATE_LOADED ||
                    c.from == R::STATE_CANCEL_LOAD)
                    out = r.load();
                break;
            case Fall:
                r.on_context_lost(rig.device);
                break;
            case ResultTrue:
            case ResultFalse:
                rig.settle(c.event == ResultTrue);
                break;
            case Failure:
                r.pending->reject(Value("broken"));
                Promise::ProcessAll();
                break;
            case Dispose:
                r.dispose();
                break;
        }
        // Promises settled by the event itself pass their results on here, before the outcomes are
        // read.
        Promise::ProcessAll();
        EXPECT_EQ(r.state(), c.to);
        EXPECT_EQ(r.unloads - unloads, c.unloads);
        EXPECT_EQ(r.loads - loads, c.freshLoads);
        const std::string handed = c.handedOut;
        if (handed == "same") {
            EXPECT_EQ(out, before);
        } else if (handed == "pending") {
            ASSERT_TRUE(out);
            EXPECT_EQ(out->status(), Promise::StatusPending);
        } else if (handed == "true" || handed == "false") {
            ASSERT_TRUE(out);
            EXPECT_EQ(out->result(), Value(handed == "true"));
        } else if (handed == "reloading false") {
            EXPECT_EQ(before->result(), Value(false));
        } else if (handed == "reloading follows") {
            // The reload promise follows the fresh load.
            EXPECT_EQ(before->status(), Promise::StatusPending);
            // By now this is the promise of the fresh load, since the event called load_resources
            // again.
            r.pending->resolve(Value(true));
            Promise::ProcessAll();
            EXPECT_EQ(before->result(), Value(true));
            EXPECT_EQ(r.state(), R::STATE_LOADED);
        }
    }
}

TEST(ResourceBase, ALoadWithoutAContextStartsAtTheNextAcquisition) {
    platform::RecordingGpuContext gpu;
    RenderDevice device;
    TestResource r(device);
    PromisePtr early = r.load();
    Promise::ProcessAll();
    // The promise ends with false at once, but the holder still counts, so the next acquisition
    // starts the load without another call.
    EXPECT_EQ(early->result(), Value(false));
    EXPECT_EQ(r.loads, 0);
    PromisePtr restore = device.on_context_acquired(gpu);
    EXPECT_EQ(r.state(), R::STATE_LOADING);
    r.pending->resolve(Value(true));
    Promise::ProcessAll();
    // The device's restore promise waits for the resource and is fulfilled once its load has
    // finished.
    EXPECT_EQ(restore->status(), Promise::StatusFulfilled);
    EXPECT_EQ(r.state(), R::STATE_LOADED);
    // Two holders and one release keep the data; the second release gives it up.
    r.load();
    r.unload();
    EXPECT_EQ(r.state(), R::STATE_LOADED);
    r.unload();
    EXPECT_EQ(r.state(), R::STATE_UNLOADED);
    EXPECT_EQ(r.unloads, 1);
}

TEST(ResourceBase, AReleaseDuringALoadThatCannotCancelUnloadsWhenItFinishes) {
    platform::RecordingGpuContext gpu;
    RenderDevice device;
    device.on_context_acquired(gpu);
    TestResource r(device);
    r.load();
    // canCancel is false here, so the release is only remembered, and the finished data is
    // unloaded as soon as it arrives.
    r.unload();
    EXPECT_EQ(r.state(), R::STATE_LOADING);
    r.pending->resolve(Value(true));
    Promise::ProcessAll();
    EXPECT_EQ(r.state(), R::STATE_UNLOADED);
    EXPECT_EQ(r.unloads, 1);
}

TEST(FragmentShader, AssemblesLinesWithNamedValues) {
    // A line of the form name = value defines a name, trimmed at both ends, and stays in the
    // output as a comment with its text unchanged. Braces in other lines are replaced, so {c}
    // gives fc1, while empty braces are left alone.
    EXPECT_EQ(FragmentShader::Assemble(
                  {"tex = ft0", " c =  fc1 ", "mul {tex}, {tex}, {c}", "x = {tex}", "mov oc, {}"}),
              "// tex = ft0\n//  c =  fc1 \nmul ft0, ft0, fc1\n// x = {tex}\nmov oc, {}");
    // A name defined with an empty value raises the same error as one never defined.
    for (const auto& lines :
         {std::vector<std::string>{"e =", "mov {e}"}, std::vector<std::string>{"mov {missing}"}}) {
        try {
            FragmentShader::Assemble(lines);
            // ADD_FAILURE lets the loop go on to the second input, where FAIL would return from
            // the test.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), lines.size() == 2 ? "variable 'e' undefined"
                                                               : "variable 'missing' undefined");
        }
    }
}

}  // namespace
}  // namespace kestrel
