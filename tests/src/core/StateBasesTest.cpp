/*
 * Covers the state machine base templates for a driver type of the test's own. One test calls the
 * default hooks directly and expects them to do nothing and finish at once. The other registers
 * the bases for that driver and checks the names, the serialized fields and which types count as
 * abstract. The registry is shared by the whole program, so registered names carry the driver's
 * name to stay apart.
 */
#include "engine/core/Runtime.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/GameTypes.h"
#include "src/core/BaseAction.h"
#include "src/core/BaseCondition.h"
#include "src/core/RegisterStateMachineBases.h"
#include "src/core/SubState.h"
#include "src/core/SuperState.h"
#include "tests/support/FieldNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class Driver : public StateMachine {};
// The derived classes add nothing, so whatever the tests observe comes from the bases.
class PlainSubState : public Core::Player::FSM::SubState<Driver> {};
class PlainCondition : public Core::FSM::BaseCondition<Driver> {};
class PlainAction : public Core::FSM::BaseAction<Driver> {};

TEST(StateBases, DefaultsDoNothingAndFinishAtOnce) {
    engine::Runtime runtime;
    Driver& driver = runtime.CreateObject("driver").AddComponent<Driver>();

    PlainCondition condition;
    // Both answers are false by default, so a condition that overrides neither can neither open
    // nor close a state.
    EXPECT_FALSE(condition.IsEnter(driver));
    EXPECT_FALSE(condition.IsExit(driver));

    PlainSubState sub;
    Core::Player::FSM::SuperState<Driver> super;
    // The casts give the list one element type, and the calls then go through the common base as a
    // state machine would make them.
    for (Core::FSM::BaseState<Driver>* state : {static_cast<Core::FSM::BaseState<Driver>*>(&sub),
                                                static_cast<Core::FSM::BaseState<Driver>*>(&super)}) {
        state->Initialize(driver);
        state->Execute(driver);
        // The tasks must be done with no frame stepped, otherwise a state without its own Enter or
        // Exit would hold up a transition.
        EXPECT_TRUE(state->Enter(driver).IsDone());
        EXPECT_TRUE(state->Exit(driver).IsDone());
    }

    PlainAction action;
    action.Initialize(driver);
    action.Call(driver);
    EXPECT_EQ(action.animationData.HashKey, 0);
    EXPECT_EQ(action.animationData.CallType, AnimationHandler::AnimationType::Bool);
}

TEST(StateBases, EachDriverRegistersItsBasesWithTheirSettings) {
    game::RegisterGameTypes();
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    // The text passed here ends up between the angle brackets, giving names such as
    // "SubState<Driver>".
    Core::FSM::RegisterStateMachineBases<Driver>(registry, "Driver");
    // Fields are compared as ordered lists, so a reordered registration fails as well as a missing
    // field. An empty list means that the type is registered but has no settings.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"BaseState<Driver>", {}},
        {"SubState<Driver>", {"animationData"}},
        {"SuperState<Driver>", {"_name", "animationData"}},
        {"BaseCondition<Driver>", {}},
        {"BaseAction<Driver>", {"TotalDelay", "castDelay", "animationData"}},
    };
    for (const auto& [name, expected] : cases) {
        const engine::TypeInfo* info = registry.Find(name);
        ASSERT_NE(info, nullptr) << name;
        const std::vector<std::string> fields = testsupport::FieldNames(*info);
        EXPECT_EQ(fields, expected) << name;
    }
    // A super state is usable as it stands, as the test above does by creating one directly, while
    // a sub state has to be derived from.
    EXPECT_FALSE(registry.Find("SuperState<Driver>")->isAbstract);
    EXPECT_TRUE(registry.Find("SubState<Driver>")->isAbstract);
}

} // namespace
