/*
 * Declares a small family of types that serialized text can fill, with defaults for whatever the
 * text leaves out. Band is the nested value that both Gem and Part hold, and Gem also keeps a list
 * of them. Handles lead from Part to Gem and from each class to its own kind, so the links may
 * form cycles.
 */
#pragma once
// The types the fuzzers read into: every kind of serialized field, a component and a data asset.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/data/CallbackList.h"
#include "engine/data/DataAsset.h"
#include "engine/data/TypeRegistry.h"

#include <string>
#include <vector>

namespace fuzz {

enum class Kind : int32_t { A = 0, B = 1 };

struct Band {
    int32_t Min = 0;
    uint32_t Max = 0;
    std::vector<float> weights;
    static void Reflect(engine::TypeBuilder<Band>& type);
};

class Gem final : public engine::DataAsset {
public:
    bool flag = false;
    int32_t count = 0;
    uint32_t size = 0;
    float speed = 0.0f;
    std::string title;
    Kind kind = Kind::A;
    glm::vec2 range{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 color{0.0f};
    // glm's constructor takes w first, so this default is the identity rotation.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Band band;
    std::vector<Band> bands;
    std::vector<std::vector<int32_t>> grid;
    std::vector<std::string> names;
    engine::Handle<Gem> other;
    engine::Handle<engine::Object> anything;
    engine::CallbackList<float> changed;

    void Add(int32_t amount) { count += amount; }
    void Scale(float factor) { speed *= factor; }
    void Rename(std::string text) { title = std::move(text); }
    static void Reflect(engine::TypeBuilder<Gem>& type);
};

class Part final : public engine::Component {
public:
    int32_t hp = 0;
    float speed = 0.0f;
    Band band;
    engine::Handle<Part> partner;
    engine::Handle<engine::SceneObject> node;
    engine::Handle<engine::Transform> point;
    engine::Handle<Gem> gem;
    engine::CallbackList<int32_t> onHit;
    // A log in call order: with hp 5, Awake followed by Hit(3) leaves 5, 3.
    std::vector<int32_t> hits;

    void Hit(int32_t amount) { hits.push_back(amount); }
    void Awake() override { hits.push_back(hp); }
    static void Reflect(engine::TypeBuilder<Part>& type);
};

void RegisterTypes();

} // namespace fuzz
