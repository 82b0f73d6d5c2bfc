// Components come from pools by size: those made one after another lie side by side, freed blocks are
// taken again, and a type that asks for more alignment gets it.
#include "engine/core/Runtime.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Small : engine::Component {
    float value = 0.0f;
};

struct alignas(64) Aligned : engine::Component {
    float lanes[16] = {};
};

uintptr_t Address(const void* pointer) {
    return reinterpret_cast<uintptr_t>(pointer);
}

TEST(ComponentPoolTest, ComponentsMadeInTurnLieSideBySide) {
    engine::Runtime runtime;
    engine::SceneObject& object = runtime.CreateObject("Object");
    Small& first = object.AddComponent<Small>();
    runtime.CreateObject("Between").SetTag("Player"); // an object, its transform and its name in between
    Small& second = object.AddComponent<Small>();
    const uintptr_t stride = Address(&second) - Address(&first);
    EXPECT_GE(stride, sizeof(Small));
    EXPECT_LT(stride, sizeof(Small) + 16) << "nothing else was placed between them";
}

TEST(ComponentPoolTest, AFreedBlockIsTakenByTheNextComponentOfItsSize) {
    engine::Runtime runtime;
    engine::SceneObject& object = runtime.CreateObject("Object");
    Small& doomed = object.AddComponent<Small>();
    const uintptr_t freed = Address(&doomed);
    runtime.Destroy(doomed);
    runtime.StepFrame();
    EXPECT_EQ(Address(&object.AddComponent<Small>()), freed);
}

TEST(ComponentPoolTest, OverAlignedTypesKeepTheirAlignment) {
    engine::Runtime runtime;
    engine::SceneObject& object = runtime.CreateObject("Object");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Address(&object.AddComponent<Aligned>()) % 64, 0u);
    }
    auto loose = std::unique_ptr<engine::Component>(new Aligned());
    EXPECT_EQ(Address(loose.get()) % 64, 0u);
}

} // namespace
