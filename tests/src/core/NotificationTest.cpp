/*
 * Runs the payload-free event and the typed integer event through the same cases and compares the
 * order in which their listeners answer. A Family owns one event and hides which kind it is; its
 * AddListener makes an object whose listener registers when the object is enabled. Responses
 * append letters to a string, so the string after a raise shows who was called and in what order.
 * The cases cover double registration, changes to the listeners during a raise, an error in a
 * response and a listener with no event.
 */
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/core/GameEvent.h"
#include "src/core/GameEventListener.h"
#include "src/core/TypedGameEvents.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The two notification families behind one face, so that each case runs over both.
class Family {
public:
    // MakeFamily hands families out through a pointer to this base, so deleting one has to reach
    // the derived destructor and its event.
    virtual ~Family() = default;
    virtual const char* Name() const = 0;
    virtual void RegisterAgain(engine::SceneObject& listener) = 0;
    virtual void Raise() = 0;

    // A listener on its own object, enabled (and so registered) now, answering with the response.
    engine::SceneObject& AddListener(engine::Runtime& runtime, const std::string& name,
                                     std::function<void()> response) {
        engine::SceneObject& object = runtime.CreateObject(name);
        // Enabling registers the listener with its event, so the object stays off until Attach has
        // set that event. Otherwise the enable step would find no event, as in the last test.
        object.SetActive(false);
        Attach(object, std::move(response));
        object.SetActive(true);
        return object;
    }

protected:
    // Must set both the event and the response, since the object is enabled as soon as this
    // returns.
    virtual void Attach(engine::SceneObject& object, std::function<void()> response) = 0;
};

class PayloadFree : public Family {
public:
    const char* Name() const override { return "GameEvent"; }
    // Goes straight to the event instead of through the enable step, so the same listener can be
    // registered twice without being disabled in between.
    void RegisterAgain(engine::SceneObject& object) override {
        event.RegisterListener(*object.GetComponent<GameEventListener>());
    }
    void Raise() override { event.Raise(); }

protected:
    void Attach(engine::SceneObject& object, std::function<void()> response) override {
        GameEventListener& listener = object.AddComponent<GameEventListener>();
        listener.Event = &event;
        listener.Response.AddListener(std::move(response));
    }

private:
    GameEvent event;
};

class Typed : public Family {
public:
    const char* Name() const override { return "GameEventInt"; }
    void RegisterAgain(engine::SceneObject& object) override {
        event.RegisterListener(*object.GetComponent<Core::EVENTS::IntGameEventListener>());
    }
    void Raise() override { event.Raise(42); }

protected:
    void Attach(engine::SceneObject& object, std::function<void()> response) override {
        auto& listener = object.AddComponent<Core::EVENTS::IntGameEventListener>();
        listener.GameEvent = &event;
        // Wraps the response to fit both families: the payload is checked here against the 42 that
        // Raise sends, and the response itself takes no argument.
        listener.Response.AddListener([response = std::move(response)](int32_t payload) {
            EXPECT_EQ(payload, 42);
            response();
        });
    }

private:
    Core::EVENTS::GameEventInt event;
};

std::unique_ptr<Family> MakeFamily(bool typed) {
    if (typed) {
        return std::make_unique<Typed>();
    }
    return std::make_unique<PayloadFree>();
}

TEST(Notifications, RaiseCallsNewestFirstAndOnlyThePayloadFreeFamilyTakesASecondRegistration) {
    struct Case {
        bool typed;
        bool registerFirstAgain;
        std::string calls;
    };
    // With A, B and C registered, the newest-first order is CBA. Registering A again makes the
    // payload-free list A, B, C, A, which is called as ACBA; the typed list stays A, B, C.
    const Case cases[] = {
        {false, false, "CBA"},
        {false, true, "ACBA"},
        {true, false, "CBA"},
        {true, true, "CBA"},
    };
    for (const Case& c : cases) {
        engine::Runtime runtime;
        const auto family = MakeFamily(c.typed);
        SCOPED_TRACE(std::string(family->Name()) + (c.registerFirstAgain ? " registered twice" : ""));
        std::string calls;
        engine::SceneObject* first = nullptr;
        for (const char* name : {"A", "B", "C"}) {
            engine::SceneObject& object =
                family->AddListener(runtime, name, [&calls, name] { calls += name; });
            // Keeps the object of A, the oldest listener, for the second registration and the
            // disable below.
            first = first ? first : &object;
        }
        if (c.registerFirstAgain) {
            family->RegisterAgain(*first);
        }
        family->Raise();
        EXPECT_EQ(calls, c.calls);

        // One disable takes one registration away: only the payload-free family still calls A after it.
        first->SetActive(false);
        calls.clear();
        family->Raise();
        // The oldest of the two registrations is the one removed: A, B, C, A becomes B, C, A and
        // is called as ACB. Removing the newest would have given CBA.
        EXPECT_EQ(calls, c.registerFirstAgain && !c.typed ? "ACB" : "CB");
    }
}

TEST(Notifications, ListenersChangedDuringARaise) {
    for (const bool typed : {false, true}) {
        engine::Runtime runtime;
        const auto family = MakeFamily(typed);
        SCOPED_TRACE(family->Name());
        std::string calls;
        // Filled after the responses are written but before the first raise. The responses capture
        // the array by reference, so they see the finished entries when they run.
        engine::SceneObject* objects[5] = {};
        engine::SceneObject* late = nullptr;
        // E disables itself and D and C below it, so the next two positions lie past the shortened list
        // and are skipped; A enables a late listener, which waits for the next raise.
        const std::function<void()> responses[5] = {
            [&] {
                calls += "A";
                // A answers in both raises; without this test the second one would add another
                // late listener.
                if (!late) {
                    late = &family->AddListener(runtime, "L", [&calls] { calls += "L"; });
                }
            },
            [&] { calls += "B"; },
            [&] { calls += "C"; },
            [&] { calls += "D"; },
            [&] {
                calls += "E";
                for (int i : {4, 3, 2}) {
                    objects[i]->SetActive(false);
                }
            },
        };
        for (int i = 0; i < 5; ++i) {
            objects[i] =
                &family->AddListener(runtime, std::string(1, static_cast<char>('A' + i)), responses[i]);
        }
        // The call goes from position 4 down to 0. E at 4 shortens the list to A and B, positions
        // 3 and 2 are empty, then B at 1 and A at 0 answer. L joins at position 2, which the call
        // has already passed, so the next raise starts with it.
        family->Raise();
        EXPECT_EQ(calls, "EBA");
        calls.clear();
        family->Raise();
        EXPECT_EQ(calls, "LBA");
    }
}

TEST(Notifications, AnErrorInAResponseEndsTheRaiseAndReachesTheRaiser) {
    for (const bool typed : {false, true}) {
        engine::Runtime runtime;
        const auto family = MakeFamily(typed);
        std::string calls;
        family->AddListener(runtime, "A", [&calls] { calls += "A"; });
        // B is newer than A and is called first, so its error leaves the raise before A is reached
        // and the string stays empty.
        family->AddListener(runtime, "B", [] { throw engine::InvalidOperationError("refused"); });
        EXPECT_THROW(family->Raise(), engine::InvalidOperationError);
        EXPECT_EQ(calls, "");
    }
}

TEST(Notifications, EnablingAListenerWithoutItsEventIsLoggedAndRegistersNothing) {
    engine::Runtime runtime;
    engine::Log::SetCapture(true);
    engine::Log::ClearCapture();
    // The object is already active, so the listener's enable step runs on being added, with no
    // chance to set its event first.
    runtime.CreateObject("deaf").AddComponent<GameEventListener>();
    EXPECT_EQ(
        engine::Log::CountCaptured(engine::LogLevel::Error,
                                   "MissingReferenceError: GameEventListener on 'deaf': Event is not set"),
        1);
}

} // namespace
