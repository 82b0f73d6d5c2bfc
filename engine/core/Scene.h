#pragma once
// A loaded scene: its name, its place in the build list and the root objects that belong to it.
#include <string>
#include <vector>

namespace engine {

class SceneObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& Name() const { return name_; }
    // -1 for scenes that are not in the build list (the empty start scene, the kept-objects scene).
    int BuildIndex() const { return buildIndex_; }
    const std::vector<SceneObject*>& RootObjects() const { return roots_; }

private:
    friend class Runtime;
    std::string name_;
    int buildIndex_;
    std::vector<SceneObject*> roots_;
};

} // namespace engine
