/*
 * Exercises the shared value objects, the references that read them and the unit health built on
 * top. Notifications are observed through RaiseCounter, a real listener in a runtime, which counts
 * raises and can record what the variables hold at that moment. The tests tell apart the writes
 * that raise a notification from those that change the value silently. They also fix the
 * arithmetic at the edges: wrapping sums, float rounding and health below zero.
 */
#include "engine/core/Runtime.h"
#include "src/core/BoolVariable.h"
#include "src/core/FloatReference.h"
#include "src/core/FloatVariable.h"
#include "src/core/GameEvent.h"
#include "src/core/GameEventListener.h"
#include "src/core/IntReference.h"
#include "src/core/IntVariable.h"
#include "src/core/UnitHealth.h"
#include "tests/src/core/SerializedFields.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>

namespace {

// Counts the raises of a notification through a listener, as a scene would bind one, and writes down what
// `look` reads during each raise.
class RaiseCounter {
public:
    // The response captures this, so a counter has to stay at one address and outlive the raises
    // it counts.
    RaiseCounter(engine::Runtime& runtime, GameEvent& event) {
        engine::SceneObject& object = runtime.CreateObject("counter");
        // The object is inactive while the listener is added, so Event and Response are already in
        // place when activation brings the listener up.
        object.SetActive(false);
        GameEventListener& listener = object.AddComponent<GameEventListener>();
        listener.Event = &event;
        listener.Response.AddListener([this] {
            ++raises;
            // An unset look is allowed: raises are then counted and seen stays empty.
            if (look) {
                seen += look() + " ";
            }
        });
        object.SetActive(true);
    }
    int raises = 0;
    std::function<std::string()> look;
    std::string seen;
};

TEST(SharedVariables, OnlyTheDirectSetRaisesAndOnlyWhenANotificationIsAssigned) {
    struct Case {
        const char* name;
        // Receives the two variables under test, then the two others that serve as sources for
        // copies and sums.
        std::function<void(FloatVariable&, IntVariable&, FloatVariable&, IntVariable&)> change;
        float floatValue;
        int32_t intValue;
        int raisesEach;           // per variable, when a notification is assigned
        const char* seenAtRaises; // "float,int" as a listener reads them during each raise
    };
    // The variables start at 1 and 1, the sources at 4 and 9. Copying gives 4 and 9, and adding
    // gives 1 + 1.5 + 4 = 6.5 and 1 + 1 + 9 = 11. In the first case the repeated set of an equal
    // value raises again, so no comparison with the old value may suppress it.
    const Case cases[] = {
        {"set twice to the same value",
         [](FloatVariable& f, IntVariable& i, FloatVariable&, IntVariable&) {
             f.SetValue(2.5f);
             f.SetValue(2.5f);
             i.SetValue(7);
             i.SetValue(7);
         },
         2.5f, 7, 2, "2.5,1 2.5,1 2.5,7 2.5,7 "},
        {"copy",
         [](FloatVariable& f, IntVariable& i, FloatVariable& of, IntVariable& oi) {
             f.SetValue(&of);
             i.SetValue(&oi);
         },
         4.0f, 9, 0, ""},
        {"add",
         [](FloatVariable& f, IntVariable& i, FloatVariable& of, IntVariable& oi) {
             f.ApplyChange(1.5f);
             f.ApplyChange(&of);
             i.ApplyChange(1);
             i.ApplyChange(&oi);
         },
         6.5f, 11, 0, ""},
    };
    // The unassigned pass shows that a variable without a notification still changes its value and
    // does not fail on the missing reference.
    for (const bool assigned : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (assigned ? ", with a notification" : ", without"));
            engine::Runtime runtime;
            GameEvent changed;
            RaiseCounter counter(runtime, changed);
            FloatVariable f, otherFloat;
            IntVariable i, otherInt;
            f.value = 1.0f;
            i.value = 1;
            otherFloat.value = 4.0f;
            otherInt.value = 9;
            if (assigned) {
                // Both variables share one event, which is why the expected total further down is
                // twice the raises per variable: 2 * 2 = 4 in the first case.
                testing_support::SetReference(f, "OnValueChanged", &changed);
                testing_support::SetReference(i, "OnValueChanged", &changed);
            }
            // Reads the variables live during the raise. If SetValue raised before writing, the
            // first entry would be "1,1" and not "2.5,1".
            counter.look = [&f, &i] {
                std::ostringstream values;
                values << f.value << ',' << i.value;
                return values.str();
            };
            c.change(f, i, otherFloat, otherInt);
            EXPECT_EQ(f.value, c.floatValue);
            EXPECT_EQ(i.value, c.intValue);
            EXPECT_EQ(counter.raises, assigned ? 2 * c.raisesEach : 0);
            EXPECT_EQ(counter.seen, assigned ? c.seenAtRaises : "")
                << "the new value is written before the raise";
        }
    }
}

TEST(SharedVariables, AFlagIsSetDirectlyOrCopiedFromAnother) {
    BoolVariable flag, other;
    other.value = true;
    flag.SetValue(&other);
    EXPECT_TRUE(flag.value);
    flag.SetValue(false);
    EXPECT_FALSE(flag.value);
    EXPECT_TRUE(other.value) << "the copy leaves its source alone";
    // The cast picks the pointer overload; a bare nullptr would not say which kind of pointer is
    // meant.
    EXPECT_THROW(flag.SetValue(static_cast<const BoolVariable*>(nullptr)), engine::ArgumentError);
}

TEST(SharedVariables, IntegerSumsWrapAround) {
    IntVariable i;
    i.value = std::numeric_limits<int32_t>::max();
    // The largest value, 2147483647, plus 1 has to come out as -2147483648 and not saturate.
    i.ApplyChange(1);
    EXPECT_EQ(i.value, std::numeric_limits<int32_t>::min());
}

TEST(SharedVariables, ReferencesReadTheirConstantOrTheirVariable) {
    FloatReference f;
    // A default reference uses its constant, which is zero, so it can be read with no variable
    // assigned.
    EXPECT_EQ(static_cast<float>(f), 0.0f);
    EXPECT_EQ(FloatReference(3.5f).Value(), 3.5f);
    FloatVariable shared;
    f.Variable = &shared;
    f.UseConstant = false;
    // Written after the variable was assigned, so the reference must read through to it and not
    // keep the earlier value.
    shared.value = 8.25f;
    EXPECT_EQ(static_cast<float>(f), 8.25f) << "follows every later change of its variable";

    // An integer reference yields a float from Value(), and its conversion to an integer shows the
    // same rounding, so large stored values may not come back exactly.
    struct Case {
        int32_t stored;
        float reads;
        int32_t converts;
    };
    const Case cases[] = {
        {-7, -7.0f, -7},
        {(1 << 24) + 1, 16777216.0f, 1 << 24}, // a float holds 2^24 + 1 only as 2^24
        {std::numeric_limits<int32_t>::max(), 2147483648.0f, std::numeric_limits<int32_t>::max()},
        {std::numeric_limits<int32_t>::min(), -2147483648.0f, std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) {
        IntVariable variable;
        variable.value = c.stored;
        IntReference constant(c.stored);
        IntReference shared;
        shared.UseConstant = false;
        shared.Variable = &variable;
        // The constant and the variable path must agree, so both go through the same expectations.
        for (const IntReference* reference : {&constant, &shared}) {
            EXPECT_EQ(reference->Value(), c.reads) << c.stored;
            EXPECT_EQ(static_cast<int32_t>(*reference), c.converts) << c.stored;
        }
    }

    FloatReference unset;
    // With the constant switched off and no variable set, reading throws instead of falling back
    // to zero.
    unset.UseConstant = false;
    EXPECT_THROW(unset.Value(), engine::MissingReferenceError);
}

TEST(SharedVariables, UnitHealthCallsDeathOnEveryHitAtOrBelowZero) {
    struct Case {
        bool resetHP;
        float hpAfterFirstFrame;
        int raisesOfHP; // HP's own notification, raised only by the reset
        const char* calls;
        float hpAtEnd;
    };
    // With the reset, health starts at 10 and the hits of 4, 6 and 1 leave 6, 0 and -1, so death
    // is called on the second and third. Without it, health starts at 1 and passes through -3, -9
    // and -10, so death follows each hit. Health is not clamped at zero.
    const Case cases[] = {
        {true, 10.0f, 1, "damage damage death damage death ", -1.0f},
        {false, 1.0f, 0, "damage death damage death damage death ", -10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resetHP ? "ResetHP" : "no ResetHP");
        engine::Runtime runtime;
        GameEvent changed;
        RaiseCounter counter(runtime, changed);
        FloatVariable hp;
        hp.value = 1.0f;
        testing_support::SetReference(hp, "OnValueChanged", &changed);
        engine::SceneObject& object = runtime.CreateObject("unit");
        UnitHealth& health = object.AddComponent<UnitHealth>();
        health.HP = &hp;
        health.ResetHP = c.resetHP;
        health.StartingHP = FloatReference(10.0f);
        std::string calls;
        health.DamageEvent.AddListener([&calls] { calls += "damage "; });
        health.DeathEvent.AddListener([&calls] { calls += "death "; });
        // The reset happens during the first frame, so StartingHP and ResetHP must be set before
        // this step.
        runtime.StepFrame();
        EXPECT_EQ(hp.value, c.hpAfterFirstFrame);
        EXPECT_EQ(counter.raises, c.raisesOfHP);
        health.GetDamage(4.0f);
        health.GetDamage(6.0f);
        health.GetDamage(1.0f);
        // The order within the string matters too: the damage event comes before the death event
        // of the same hit.
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(hp.value, c.hpAtEnd);
        EXPECT_EQ(counter.raises, c.raisesOfHP) << "hits write HP without raising";
    }
}

} // namespace
