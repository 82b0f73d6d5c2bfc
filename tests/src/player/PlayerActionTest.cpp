/*
 * Checks how a player action's request is accepted, refused, failed or completed. A test sends a
 * request with Call and steps frames to let the body resume, then compares three things: the steps
 * ScriptedAction recorded, the captured log and the driver's slot. In currentAbilityStatus, Active
 * means the slot is free for a request and Await means a body is holding it. Most tests call
 * Started first, because a driver that has not had its first frame refuses requests.
 */
#include "src/player/PlayerAction.h"

#include "engine/task/Delays.h"
#include "src/player/CraftAction.h"
#include "src/player/CraftCondition.h"
#include "src/player/GetDamageAction.h"
#include "tests/src/player/PlayerRig.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace playertest;
using Core::Player::FSM::PlayerAction;

constexpr const char* kNotAvailable = "Action Not Available Right Now";
constexpr const char* kNotMet = "Action Does Not Meet Requirements";

// A condition the test switches.
class Switch : public Core::Player::FSM::PlayerCondition {
public:
    bool IsEnter(PlayerFsm& /*stateMachine*/) override { return on; }
    bool on = true;
};

// A body that takes the slot, waits its frames, then ends as the test chose; it records the steps it ran with
// the number of log lines written before each.
class ScriptedAction : public PlayerAction {
public:
    enum class Ending { Complete, Throw, Cancel };
    Ending ending = Ending::Complete;
    int framesToWait = 1;
    std::vector<std::string> steps;

protected:
    // The base step is awaited before anything is recorded, so "Invoke" in the list means the
    // request got past its checks and the base step finished. With framesToWait at 1, the body
    // resumes and ends during the next StepFrame.
    engine::Task<> Invoke(PlayerFsm& stateMachine) override {
        co_await PlayerAction::Invoke(stateMachine);
        Record("Invoke");
        for (int frame = 0; frame < framesToWait; ++frame) {
            co_await engine::NextFrame();
        }
        if (ending == Ending::Throw) {
            throw engine::ArgumentError("the cast broke");
        }
        if (ending == Ending::Cancel) {
            throw engine::CancelledError();
        }
    }
    // This is a plain function, not a coroutine: the step is recorded at the moment of the call,
    // and the base's task is handed to the caller to await. OnComplete works the same way.
    engine::Task<> OnFailed(PlayerFsm& stateMachine) override {
        Record("OnFailed");
        return PlayerAction::OnFailed(stateMachine);
    }
    engine::Task<> OnComplete(PlayerFsm& stateMachine) override {
        Record("OnComplete");
        return PlayerAction::OnComplete(stateMachine);
    }

private:
    // The line count fixes the order between steps and log lines: "OnFailed after 0 lines"
    // followed by one captured line proves the step ran before the line was written.
    void Record(const std::string& step) {
        steps.push_back(step + " after " + std::to_string(engine::Log::Captured().size()) + " lines");
    }
};

// The actions share one condition, so switching it affects them all. The unlisted action has that
// condition too but is left out of the free state's list, so being unlisted is the sole reason for
// its refusal.
class PlayerActionTest : public ::testing::Test {
protected:
    PlayerActionTest() {
        for (ScriptedAction* action : {first.get(), second.get(), unlisted.get()}) {
            action->condition = requirement.get();
        }
        rig.free->actions = {first.get(), second.get()};
    }

    int Lines(const char* text) const { return rig.Infos(text); }
    // Gives the driver its first frame, then drops what was logged so far, so that line counts in
    // a test start from zero.
    void Started() {
        rig.runtime.StepFrame();
        engine::Log::ClearCapture();
    }

    PlayerRig rig;
    std::unique_ptr<Switch> requirement = Asset<Switch>("Requirement");
    std::unique_ptr<ScriptedAction> first = Asset<ScriptedAction>("First");
    std::unique_ptr<ScriptedAction> second = Asset<ScriptedAction>("Second");
    std::unique_ptr<ScriptedAction> unlisted = Asset<ScriptedAction>("Unlisted");
};

TEST_F(PlayerActionTest, TwoRequestsInOneFrameRunTheFirstAndRefuseTheSecond) {
    Started();
    first->Call(*rig.fsm);
    second->Call(*rig.fsm);
    EXPECT_EQ(rig.fsm->currentAbilityStatus, Status::Await);
    EXPECT_EQ(Lines(kNotAvailable), 1);
    EXPECT_TRUE(second->steps.empty());
    rig.runtime.StepFrame();
    // The one line before OnComplete is the refusal of the second request, written while the first
    // body was waiting.
    EXPECT_EQ(first->steps, (std::vector<std::string>{"Invoke after 0 lines", "OnComplete after 1 lines"}));
    EXPECT_EQ(rig.fsm->currentAbilityStatus, Status::Active);
    // Once the slot is free, the next request runs.
    second->Call(*rig.fsm);
    EXPECT_EQ(rig.fsm->currentAbilityStatus, Status::Await);
}

TEST_F(PlayerActionTest, AnActionTheSuperStateDoesNotListIsRefusedWithoutItsFailureStep) {
    Started();
    unlisted->Call(*rig.fsm);
    EXPECT_EQ(Lines(kNotAvailable), 1);
    EXPECT_TRUE(unlisted->steps.empty());
    EXPECT_EQ(rig.fsm->currentAbilityStatus, Status::Active);
}

TEST_F(PlayerActionTest, AFailedConditionRunsTheFailureStepThenLogs) {
    Started();
    requirement->on = false;
    first->Call(*rig.fsm);
    // No frame is stepped here: the failure step and the log line both happen inside Call, and the
    // slot is still free afterwards.
    EXPECT_EQ(first->steps, (std::vector<std::string>{"OnFailed after 0 lines"}));
    EXPECT_EQ(rig.Infos(kNotMet), 1);
    EXPECT_EQ(rig.fsm->currentAbilityStatus, Status::Active);
}

TEST_F(PlayerActionTest, ACancelledBodyFailsWithoutALineAndAnotherErrorIsLoggedWithItsText) {
    struct Case {
        ScriptedAction::Ending ending;
        int lines;
    };
    // One action is reused for both endings, so its steps are cleared and Started empties the log
    // on each pass. A cancel expects 0 lines and a throw expects 1; comparing the total log size
    // as well rules out any extra line of another kind.
    for (const Case c : {Case{ScriptedAction::Ending::Cancel, 0}, Case{ScriptedAction::Ending::Throw, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.ending));
        Started();
        first->steps.clear();
        first->ending = c.ending;
        first->Call(*rig.fsm);
        rig.runtime.StepFrame();
        EXPECT_EQ(first->steps, (std::vector<std::string>{"Invoke after 0 lines", "OnFailed after 0 lines"}));
        EXPECT_EQ(rig.Infos(std::string(kNotMet) + " ArgumentError: the cast broke"), c.lines);
        EXPECT_EQ(engine::Log::Captured().size(), static_cast<size_t>(c.lines));
        EXPECT_EQ(rig.fsm->currentAbilityStatus, Status::Active);
    }
}

TEST_F(PlayerActionTest, ARequestBeforeTheDriversFirstFrameMeetsTheStoredSlotAndIsRefused) {
    // Started is not called, so the driver has had no frame yet; the refusal leaves no recorded
    // step, not even OnFailed.
    first->Call(*rig.fsm);
    EXPECT_EQ(Lines(kNotAvailable), 1);
    EXPECT_TRUE(first->steps.empty());
}

TEST_F(PlayerActionTest, ThePlainActionsAreRefusedByTheirConditionsOrTakeAndFreeTheSlotAtOnce) {
    Core::Player::FSM::Action::CraftAction craft;
    Core::Player::FSM::Action::GetDamageAction getDamage;
    Core::Player::FSM::Condition::CraftCondition never;
    craft.condition = &never;
    getDamage.condition = requirement.get();
    // The list is replaced because an action the state does not list would be refused before its
    // condition mattered. Craft is then stopped by its condition and logs one line; getDamage
    // passes and adds none, so the total stays at 1 and the slot is free again without a frame
    // being stepped.
    rig.free->actions = {&craft, &getDamage};
    Started();
    craft.Call(*rig.fsm);
    EXPECT_EQ(Lines(kNotMet), 1);
    getDamage.Call(*rig.fsm);
    EXPECT_EQ(engine::Log::Captured().size(), 1u);
    EXPECT_EQ(rig.fsm->currentAbilityStatus, Status::Active);
}

// The driver is reached through a handle after the body's first wait: a player destroyed meanwhile ends the
// request with one logged error instead of a completion step on freed memory.
TEST_F(PlayerActionTest, APlayerDestroyedWhileTheBodyWaitsEndsTheRequestWithAnError) {
    Started();
    // Two frames are needed: with one, the body would resume during the first step, before the
    // player is removed at that frame's end.
    first->framesToWait = 2;
    first->Call(*rig.fsm);
    rig.runtime.Destroy(rig.fsm->GetObject()); // gone at the end of the frame, while the body still waits
    rig.runtime.StepFrames(3);
    // Neither OnComplete nor OnFailed is recorded, so the request ended without running a closing
    // step of the action.
    EXPECT_EQ(first->steps, (std::vector<std::string>{"Invoke after 0 lines"}));
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, "MissingReferenceError", false), 1);
}

TEST_F(PlayerActionTest, DataCallsTheProtocolWithTheDriverAsItsArgument) {
    const engine::OperationInfo* call =
        engine::TypeRegistry::Instance().Of<PlayerAction>()->FindOperation("Call");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->argument, engine::ArgumentKind::Object);
    EXPECT_EQ(call->argumentObjectType, std::type_index(typeid(PlayerFsm)));
    Started();
    // The operation receives the address of an engine::Object pointer, so the driver is first
    // stored in a variable of that type.
    engine::Object* driver = rig.fsm;
    call->call(*first, &driver);
    EXPECT_EQ(rig.fsm->currentAbilityStatus, Status::Await);
}

} // namespace
