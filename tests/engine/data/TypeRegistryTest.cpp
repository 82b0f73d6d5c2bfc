/*
 * Checks what the type registry reports about the test types and some engine types: fields, bases,
 * operations, menu entries and factories. Each test registers the types first, then looks up a
 * TypeInfo by C++ type and follows it to its details. Operations are also called on real objects,
 * to show that the type-erased call reaches the right member with the right argument.
 */
#include "DataTestTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/support/FieldNames.h"

#include <gtest/gtest.h>

namespace datatest {
namespace {

using engine::TypeRegistry;

class TypeRegistryTest : public ::testing::Test {
protected:
    // This runs before every test while the registry is one shared instance, so RegisterTypes must
    // tolerate being called again in the same process.
    void SetUp() override { RegisterTypes(); }
    TypeRegistry& registry = TypeRegistry::Instance();
};

TEST_F(TypeRegistryTest, FieldsComeInDeclaredOrderBaseFirst) {
    const engine::TypeInfo* derived = registry.Of<DerivedAsset>();
    ASSERT_NE(derived, nullptr);
    const std::vector<std::string> names = testsupport::FieldNames(*derived);
    // The whole order is compared, so adding, moving or renaming a registered field in the test
    // types means updating this list.
    const std::vector<std::string> expected{
        "flag", "count",   "size",  "speed", "title", "mode",  "range",  "offset",   "color",   "turn",
        "band", "numbers", "bands", "grid",  "names", "other", "prefab", "anything", "changed", "extra"};
    EXPECT_EQ(names, expected);
    // A member left out of registration cannot be found by name either.
    EXPECT_EQ(derived->FindField("runtimeOnly"), nullptr);
    EXPECT_EQ(derived->base, registry.Of<TestAsset>());
    EXPECT_EQ(registry.Find("DerivedAsset"), derived);
}

TEST_F(TypeRegistryTest, KindsCategoriesAndTargets) {
    const engine::TypeInfo* probe = registry.Of<Probe>();
    EXPECT_EQ(probe->category, engine::TypeCategory::Component);
    EXPECT_EQ(registry.Of<Band>()->category, engine::TypeCategory::Record);
    // All three fields are references; the target tells which kind of thing each may point to.
    EXPECT_EQ(probe->FindField("buddy")->referenceTarget, engine::ReferenceTarget::Component);
    EXPECT_EQ(probe->FindField("target")->referenceTarget, engine::ReferenceTarget::SceneObject);
    EXPECT_EQ(probe->FindField("asset")->referenceTarget, engine::ReferenceTarget::Asset);
    EXPECT_EQ(probe->FindField("onHit")->callbackArgument, engine::ArgumentKind::Int32);
    EXPECT_EQ(registry.Of<TestAsset>()->FindField("mode")->kind, engine::FieldKind::Enum);
    // For a list field, the kind of its items is held by the element description, not by the
    // field's own kind.
    EXPECT_EQ(registry.Of<TestAsset>()->FindField("bands")->element->kind, engine::FieldKind::Record);
}

TEST_F(TypeRegistryTest, IsAFollowsBasesAndTheEngineRoots) {
    const engine::TypeInfo* derived = registry.Of<DerivedAsset>();
    EXPECT_TRUE(derived->IsA(typeid(TestAsset)));
    EXPECT_TRUE(derived->IsA(typeid(engine::DataAsset)));
    EXPECT_TRUE(derived->IsA(typeid(engine::Object)));
    EXPECT_FALSE(derived->IsA(typeid(engine::Component)));
    EXPECT_TRUE(registry.Of<engine::Transform>()->IsA(typeid(engine::Component)));
    // The relation runs only from derived to base: a TestAsset is not a DerivedAsset.
    EXPECT_FALSE(registry.Of<TestAsset>()->IsA(typeid(DerivedAsset)));
}

TEST_F(TypeRegistryTest, OperationsByNameAndArgument) {
    const engine::TypeInfo* derived = registry.Of<DerivedAsset>();
    const engine::OperationInfo* add = derived->FindOperation("Add");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->argument, engine::ArgumentKind::Int32);
    EXPECT_EQ(derived->FindOperation("Add", engine::ArgumentKind::Int32), add);
    // The argument kind must match exactly: an Int32 operation is not offered for a Float,
    // although the number could be converted.
    EXPECT_EQ(derived->FindOperation("Add", engine::ArgumentKind::Float), nullptr);
    // An object argument also records which class it expects, since the kind Object alone does not
    // say.
    EXPECT_EQ(derived->FindOperation("Link")->argumentObjectType, std::type_index(typeid(TestAsset)));
    // Overloads are told apart by their argument.
    EXPECT_NE(derived->FindOperation("SetFlag", engine::ArgumentKind::Bool),
              derived->FindOperation("SetFlag", engine::ArgumentKind::Object));
    EXPECT_NE(registry.Of<engine::SceneObject>()->FindOperation("SetActive", engine::ArgumentKind::Bool),
              nullptr);

    DerivedAsset asset;
    const int32_t amount = 4;
    // The argument is passed by address, so the variable's type must be the one its kind names,
    // here int32_t for Int32.
    add->call(asset, &amount);
    EXPECT_EQ(asset.count, 4);
}

// A number from a callback entry or a clip event reaches an enumeration parameter only when it is one of
// the enumeration's values.
TEST_F(TypeRegistryTest, EnumerationArgumentsOutsideTheirRangeAreRefused) {
    const engine::OperationInfo* setMode = registry.Of<DerivedAsset>()->FindOperation("SetMode");
    ASSERT_NE(setMode, nullptr);
    EXPECT_EQ(setMode->argument, engine::ArgumentKind::Int32);
    DerivedAsset asset;
    // 2 is the highest value of the enumeration, so this covers the upper edge of the accepted
    // range 0 to 2.
    const int32_t automatic = 2;
    setMode->call(asset, &automatic);
    EXPECT_EQ(asset.mode, Mode::Auto);
    // -1 and 3 lie just outside the two ends of the range; INT32_MAX is the far extreme.
    for (const int32_t bad : {-1, 3, INT32_MAX}) {
        SCOPED_TRACE(bad);
        try {
            setMode->call(asset, &bad);
            ADD_FAILURE() << "called";
        } catch (const engine::ArgumentError& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::to_string(bad) + " is not a value of the operation's enumeration (0 to 2)");
        }
        // The mode set before the loop is still there, so a refused number leaves the object
        // unchanged.
        EXPECT_EQ(asset.mode, Mode::Auto);
    }
}

TEST_F(TypeRegistryTest, MenuEntriesAndFactories) {
    const engine::TypeInfo* test = registry.Of<TestAsset>();
    ASSERT_TRUE(test->menu.has_value());
    EXPECT_EQ(test->menu->menuPath, "Tests/Test Asset");
    EXPECT_EQ(test->menu->fileName, "TestAsset");
    EXPECT_EQ(test->menu->order, 1);
    const std::unique_ptr<engine::Object> made = test->create();
    // The factory hands over ownership as a plain Object, so the cast is what proves that the
    // concrete type was built.
    EXPECT_NE(dynamic_cast<TestAsset*>(made.get()), nullptr);
    // Transform is registered but has an empty factory, so callers must test create before calling
    // it.
    EXPECT_FALSE(registry.Of<engine::Transform>()->create);
    EXPECT_TRUE(registry.Of<engine::DataAsset>()->isAbstract);
}

} // namespace
} // namespace datatest
