/*
 * Pins down which copy of a service survives and where it lives. A copy normally registers itself
 * when it wakes, moves to the kept scene and makes later copies remove themselves, while
 * Instance() can also find or create one on demand. The tests place copies in scenes or directly
 * in a runtime and step frames, because removal takes effect only at the end of a frame.
 */
#include "src/core/Singleton.h"

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace {

class Service : public CORE::General::Singleton<Service> {};

class SelfManaged : public CORE::General::Singleton<SelfManaged> {
public:
    // Replaces the base class's creation step, and with it the registration, the move to the kept
    // scene and the removal of duplicates.
    void Awake() override {}
};

// Asks for the service from its own creation step, before a copy placed later in the scene has woken.
class EarlyCaller : public engine::Component {
public:
    void Awake() override { found = &Service::Instance(); }
    Service* found = nullptr;
};

// The kept scene holds the objects that survive a scene load.
bool IsKept(engine::Runtime& runtime, const engine::Component& component) {
    return component.GetObject().GetScene() == &runtime.KeptScene();
}

TEST(Singleton, FirstCopyToWakeWinsAcrossTwoCopiesAndASceneLoad) {
    engine::Runtime runtime;
    Service* copies[3] = {};
    runtime.SetBuildList({
        {"two copies",
         [&](engine::Runtime& r, engine::Scene&) {
             copies[0] = &r.CreateObject("first").AddComponent<Service>();
             copies[1] = &r.CreateObject("second").AddComponent<Service>();
         }},
        {"another copy",
         [&](engine::Runtime& r, engine::Scene&) {
             copies[2] = &r.CreateObject("third").AddComponent<Service>();
         }},
    });
    runtime.LoadSceneNow(0);
    // Handles are taken while both copies exist, since a raw pointer could not be asked later
    // whether its object is still alive.
    const engine::Handle<Service> first(copies[0]), second(copies[1]);
    EXPECT_EQ(&Service::Instance(), copies[0]);
    EXPECT_TRUE(IsKept(runtime, *copies[0]));
    EXPECT_TRUE(second.IsAlive()) << "the loser's object goes at the end of the frame, not at once";
    runtime.StepFrame();
    EXPECT_FALSE(second.IsAlive());

    // The winner sits in the kept scene, so this load leaves it alive, and the copy that the new
    // scene brings wakes as the loser.
    runtime.LoadScene(1);
    runtime.StepFrame();
    const engine::Handle<Service> third(copies[2]);
    runtime.StepFrame();
    EXPECT_FALSE(third.IsAlive());
    ASSERT_TRUE(first.IsAlive());
    EXPECT_EQ(&Service::Instance(), first.Get());
}

TEST(Singleton, InstanceMakesABareServiceOnceWhenNoneIsPlaced) {
    engine::Runtime runtime;
    Service& made = Service::Instance();
    EXPECT_EQ(made.GetObject().GetName(), "Service");
    EXPECT_TRUE(IsKept(runtime, made));
    EXPECT_EQ(&Service::Instance(), &made);
    // One object in total shows that the repeated calls to Instance() reused the first service and
    // made no extra one.
    EXPECT_EQ(runtime.ObjectCount(), 1u);
}

TEST(Singleton, DestroyedInstanceIsReplacedByALiveCopyThatIsNotKept) {
    // A service with its own creation step never registers or removes itself, so copies can coexist.
    engine::Runtime runtime;
    SelfManaged& a = runtime.CreateObject("a").AddComponent<SelfManaged>();
    SelfManaged& b = runtime.CreateObject("b").AddComponent<SelfManaged>();
    EXPECT_EQ(&SelfManaged::Instance(), &a);
    runtime.Destroy(a.GetObject());
    // Destruction waits for the end of the frame; the step makes sure a is gone before the next
    // lookup.
    runtime.StepFrame();
    // A live copy is preferred to making a new one, but being found this way does not move it to
    // the kept scene.
    EXPECT_EQ(&SelfManaged::Instance(), &b);
    EXPECT_FALSE(IsKept(runtime, b));
}

TEST(Singleton, CopyRegisteredBeforeItWokeKeepsItself) {
    engine::Runtime runtime;
    EarlyCaller* caller = nullptr;
    Service* placed = nullptr;
    // The caller is placed first, so its Awake runs first and Instance() finds the placed service
    // still asleep. When that service wakes it is already the registered instance, and must
    // recognise itself instead of leaving as a duplicate.
    runtime.SetBuildList({{"early lookup", [&](engine::Runtime& r, engine::Scene&) {
                               caller = &r.CreateObject("caller").AddComponent<EarlyCaller>();
                               placed = &r.CreateObject("service").AddComponent<Service>();
                           }}});
    runtime.LoadSceneNow(0);
    runtime.StepFrame();
    const engine::Handle<Service> kept(placed);
    ASSERT_TRUE(kept.IsAlive());
    EXPECT_EQ(caller->found, placed);
    EXPECT_EQ(&Service::Instance(), placed);
    EXPECT_TRUE(IsKept(runtime, *placed));
}

} // namespace
