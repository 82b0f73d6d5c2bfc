/*
 * Tests lists that call bound operations and run-time listeners. An entry joins a target object,
 * an operation looked up by name in the type registry, and a fixed argument, none, or the list's
 * own argument. Unsuitable bindings are refused by AddEntry, while objects that are gone show up
 * only at Invoke. An invocation runs the entries in order, then the listeners, and an exception
 * ends it. The counts and vectors the operations change show what ran and when.
 */
#include "engine/data/reflection/CallbackList.h"

#include "DataTestTypes.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>
#include <memory>

namespace datatest {
namespace {

using engine::CallbackEntry;
using engine::CallbackList;

class CallbackListTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTypes(); }
    // The type must be registered already, because the result of Find is used without a check;
    // SetUp takes care of that.
    static const engine::OperationInfo* Op(const char* type, const char* name) {
        return engine::TypeRegistry::Instance().Find(type)->FindOperation(name);
    }
};

TEST_F(CallbackListTest, BoundEntriesRunInListOrderWithTheirArguments) {
    TestAsset asset;
    TestAsset linked;
    CallbackList<> list;
    list.AddEntry({&asset, Op("TestAsset", "Add"), int32_t{5}});
    list.AddEntry({&asset, Op("TestAsset", "Scale"), 2.0f});
    list.AddEntry({&asset, Op("TestAsset", "SetTitle"), std::string("set")});
    list.AddEntry({&asset, Op("TestAsset", "SetFlag"), true});
    list.AddEntry({&asset, Op("TestAsset", "Link"), engine::Handle<engine::Object>(&linked)});
    list.AddEntry({&asset, Op("TestAsset", "Bump"), {}});
    std::vector<std::string> order;
    list.AddListener([&] { order.push_back("listener " + std::to_string(asset.count)); });
    // Set after binding, yet Scale yields 1.5 * 2 = 3: entries act on the target as it is when
    // invoked. The count is 5 from Add plus 1 from Bump.
    asset.speed = 1.5f;
    list.Invoke();
    EXPECT_EQ(asset.count, 6);
    EXPECT_EQ(asset.speed, 3.0f);
    EXPECT_EQ(asset.title, "set");
    EXPECT_TRUE(asset.flag);
    EXPECT_EQ(asset.other.Get(), &linked);
    EXPECT_EQ(order, std::vector<std::string>{"listener 6"}); // run-time listeners after the bound entries
}

TEST_F(CallbackListTest, ConstOperationsAndObjectReferenceArgumentsBindLikeAnyOther) {
    TestAsset asset;
    TestAsset other;
    asset.count = 2;
    other.count = 5;
    CallbackList<> list;
    list.AddEntry({&asset, Op("TestAsset", "Absorb"), engine::Handle<engine::Object>(&other)});
    list.AddEntry({&asset, Op("TestAsset", "CountInto"), engine::Handle<engine::Object>(&other)});
    list.AddEntry({&asset, Op("TestAsset", "Report"), {}});
    // The order shows in the sums: Absorb makes asset 2 + 5 = 7, then CountInto adds that 7 to
    // other's 5 for 12.
    list.Invoke();
    EXPECT_EQ(asset.count, 7);
    EXPECT_EQ(other.count, 12);
    EXPECT_EQ(asset.reports, 1);

    // The argument's type is checked when bound, as for pointer arguments.
    engine::Runtime runtime;
    // A Handle to Object can hold the component as well, so only the check in AddEntry can tell
    // that it is no TestAsset.
    Probe& probe = runtime.CreateObject("P").AddComponent<Probe>();
    EXPECT_THROW(list.AddEntry({&asset, Op("TestAsset", "Absorb"), engine::Handle<engine::Object>(&probe)}),
                 engine::ArgumentError);
    EXPECT_THROW(list.AddEntry({&asset, Op("TestAsset", "Absorb"), {}}), engine::ArgumentError);

    // Called through a list whose own argument is an asset, the reference comes from the invoker.
    CallbackList<TestAsset*> dynamic;
    dynamic.AddEntry({&asset, Op("TestAsset", "Absorb"), engine::DynamicArgument{}});
    // Adds other's 12 to the 7 from above, giving 19.
    dynamic.Invoke(&other);
    EXPECT_EQ(asset.count, 19);
}

TEST_F(CallbackListTest, AMissingObjectReferenceArgumentIsAMissingReferenceWhenInvoked) {
    TestAsset asset;
    CallbackList<> unset;
    // An empty handle binds, unlike an argument left out altogether, and the error comes only when
    // the operation would need the object.
    unset.AddEntry({&asset, Op("TestAsset", "Absorb"), engine::Handle<engine::Object>()});
    EXPECT_THROW(unset.Invoke(), engine::MissingReferenceError);

    engine::Runtime runtime;
    CallbackList<> destroyed;
    {
        auto gone = std::make_unique<TestAsset>();
        // The asset dies at the end of this block while the entry still holds its handle, so the
        // handle must notice that its object is gone.
        destroyed.AddEntry({&asset, Op("TestAsset", "Absorb"), engine::Handle<engine::Object>(gone.get())});
    }
    try {
        destroyed.Invoke();
        FAIL() << "a destroyed argument must not be passed";
    } catch (const engine::MissingReferenceError& error) {
        EXPECT_STREQ(error.what(),
                     "the operation needs a TestAsset, but its argument is not set or was destroyed");
    }
    CallbackList<TestAsset*> dynamic;
    dynamic.AddEntry({&asset, Op("TestAsset", "CountInto"), engine::DynamicArgument{}});
    // A null from the invoker is refused in the same way, since CountInto takes a reference.
    EXPECT_THROW(dynamic.Invoke(nullptr), engine::MissingReferenceError);
}

TEST_F(CallbackListTest, DynamicEntriesTakeTheListsArgument) {
    engine::Runtime runtime;
    Probe& probe = runtime.CreateObject("P").AddComponent<Probe>();
    CallbackList<int32_t> list;
    list.AddEntry({&probe, Op("Probe", "Hit"), engine::DynamicArgument{}});
    list.AddEntry({&probe, Op("Probe", "Hit"), int32_t{100}});
    list.AddEntry({&probe, Op("Probe", "Ping"), {}});
    std::vector<int32_t> heard;
    list.AddListener([&](const int32_t& value) { heard.push_back(value); });
    // The 7 reaches the dynamic entry and the listener; the second entry keeps its fixed 100, and
    // Ping ignores the value and records -1.
    list.Invoke(7);
    EXPECT_EQ(probe.hits, (std::vector<int32_t>{7, 100, -1}));
    EXPECT_EQ(heard, std::vector<int32_t>{7});

    CallbackList<Mode> modes;
    modes.AddEntry(
        {&probe, Op("Probe", "Hit"), engine::DynamicArgument{}}); // an enumeration passes as its integer
    // Auto has the value 2, which is what Hit records.
    modes.Invoke(Mode::Auto);
    EXPECT_EQ(probe.hits.back(), 2);
}

TEST_F(CallbackListTest, AnErrorStopsTheListAndReachesTheInvoker) {
    TestAsset asset;
    CallbackList<> list;
    list.AddEntry({&asset, Op("TestAsset", "Bump"), {}});
    list.AddEntry({&asset, Op("TestAsset", "Fail"), {}});
    list.AddEntry({&asset, Op("TestAsset", "Bump"), {}});
    bool listened = false;
    list.AddListener([&] { listened = true; });
    // The first Bump stays in effect, so the count is 1; the second Bump and the listener are
    // never reached.
    EXPECT_THROW(list.Invoke(), engine::InvalidOperationError);
    EXPECT_EQ(asset.count, 1);
    EXPECT_FALSE(listened);
}

TEST_F(CallbackListTest, AnEntryWhoseTargetIsGoneIsSkipped) {
    engine::Runtime runtime;
    engine::SceneObject& object = runtime.CreateObject("Gone");
    Probe& probe = object.AddComponent<Probe>();
    TestAsset asset;
    CallbackList<> list;
    list.AddEntry({&probe, Op("Probe", "Ping"), {}});
    list.AddEntry({&asset, Op("TestAsset", "Bump"), {}});
    runtime.Destroy(object);
    // The frame step completes the destruction. A lost target is passed over silently, whereas a
    // lost argument throws.
    runtime.StepFrame();
    list.Invoke();
    EXPECT_EQ(asset.count, 1);
}

TEST_F(CallbackListTest, ListenersAddedOrRemovedDuringAnInvocation) {
    CallbackList<> list;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference and reads the id only
    // when it runs, after it has been assigned.
    int second = 0;
    const int first = list.AddListener([&] {
        calls.push_back("first");
        list.RemoveListener(second);
        list.AddListener([&] { calls.push_back("late"); });
    });
    second = list.AddListener([&] { calls.push_back("second"); });
    list.AddListener([&] {
        calls.push_back("third");
        list.RemoveListener(first);
    });
    // During this walk, first removes second before its turn and adds late, which has to wait for
    // the next invocation. Then third removes first, which leaves third and late.
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(list.ListenerCount(), 2u);
    calls.clear();
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "late"}));
}

TEST_F(CallbackListTest, BindingsAreChecked) {
    TestAsset asset;
    CallbackList<> list;
    // A bool isn't converted to the integer Add expects. The next lines leave the argument out,
    // ask for the argument of a list that has none, use another type's operation, and give no
    // target.
    EXPECT_THROW(list.AddEntry({&asset, Op("TestAsset", "Add"), true}), engine::ArgumentError);
    EXPECT_THROW(list.AddEntry({&asset, Op("TestAsset", "Add"), {}}), engine::ArgumentError);
    EXPECT_THROW(list.AddEntry({&asset, Op("TestAsset", "Add"), engine::DynamicArgument{}}),
                 engine::ArgumentError);
    EXPECT_THROW(list.AddEntry({&asset, Op("Probe", "Ping"), {}}), engine::ArgumentError);
    EXPECT_THROW(list.AddEntry({nullptr, Op("TestAsset", "Bump"), {}}), engine::ArgumentError);
    engine::Runtime runtime;
    Probe& probe = runtime.CreateObject("P").AddComponent<Probe>();
    EXPECT_THROW(list.AddEntry({&asset, Op("TestAsset", "Link"), engine::Handle<engine::Object>(&probe)}),
                 engine::ArgumentError);
    list.AddEntry({&asset, Op("TestAsset", "Link"), engine::Handle<engine::Object>(&asset)});
    // None of the refused bindings left an entry behind.
    EXPECT_EQ(list.Entries().size(), 1u);

    CallbackList<float> floats;
    // The list's float doesn't fit Add's integer parameter, but it does fit Scale.
    EXPECT_THROW(floats.AddEntry({&asset, Op("TestAsset", "Add"), engine::DynamicArgument{}}),
                 engine::ArgumentError);
    floats.AddEntry({&asset, Op("TestAsset", "Scale"), engine::DynamicArgument{}});
    EXPECT_EQ(floats.Entries().size(), 1u);

    // Entries never change under a running walk.
    list.AddListener([&] { list.SetEntries({}); });
    // Even replacing the entries with an empty set is refused while the list runs, and the
    // listener's exception comes out through Invoke.
    EXPECT_THROW(list.Invoke(), engine::InvalidOperationError);
}

} // namespace
} // namespace datatest
