/*
 * Collects triangles from a scene's enabled static sources, has them built into a mesh and hands
 * that to the world that runs the crowd. A build comes from a scene being built, from a direct
 * call, or from the first update that finds none attempted. Each frame's update then passes the
 * frame time to the crowd.
 */
#include "engine/nav/NavSystem.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/NavigationStatic.h"

#include <cmath>

namespace engine {

namespace {

// Walks the subtree depth first; an inactive object ends its whole branch. The list is shared
// scratch space: children may overwrite it because the parent's loop over it is done by then.
void Gather(const SceneObject& object, detail::NavGeometry& geometry, std::vector<NavigationStatic*>& found) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    found.clear();
    object.GetComponents(found);
    for (const NavigationStatic* source : found) {
        if (!source->IsEnabled()) {
            continue;
        }
        const size_t before = geometry.triangles.size() / 3;
        try {
            source->AppendTriangles(geometry.vertices, geometry.triangles);
        } catch (const Error& error) {
            Log::Error(std::string(error.TypeName()) + ": " + error.what());
            continue;
        }
        const size_t after = geometry.triangles.size() / 3;
        // Entries already there keep their value; going from 10 to 14 triangles gives only the
        // last four this source's answer.
        geometry.walkable.resize(after, source->Walkable() ? 1 : 0);
        geometry.sources += after > before ? 1 : 0;
    }
    for (const Transform* child : object.GetTransform().Children()) {
        Gather(child->GetObject(), geometry, found);
    }
}

bool Usable(float value) {
    return std::isfinite(value) && value > 0.0f;
}

} // namespace

NavSystem::NavSystem(Runtime& runtime) : runtime_(runtime), world_(std::make_unique<detail::NavWorld>()) {}

NavSystem::~NavSystem() = default;

NavSystem& NavSystem::Current() {
    return Runtime::Current().GetSystem<NavSystem>();
}

void NavSystem::SetBuildSettings(const NavMeshBuildSettings& settings) {
    // The negated comparisons also refuse NaN, which fails every comparison. A refusal leaves the
    // old settings in place.
    if (!Usable(settings.agentRadius) || !Usable(settings.agentHeight) || !Usable(settings.cellSize) ||
        !Usable(settings.cellHeight) || !(settings.agentMaxClimb >= 0.0f) ||
        std::isinf(settings.agentMaxClimb) ||
        !(settings.agentMaxSlope >= 0.0f && settings.agentMaxSlope <= 90.0f)) {
        throw ArgumentError(
            "navigation mesh settings need finite sizes above 0, a climb not below 0 and a slope "
            "between 0 and 90 degrees");
    }
    settings_ = settings;
}

void NavSystem::EnsureBuilt() {
    if (!built_) {
        BuildNavMesh(runtime_.ActiveScene());
    }
}

bool NavSystem::BuildNavMesh(Scene& scene) {
    // Set whatever the outcome, so a scene without floor is not built again every frame.
    built_ = true;
    detail::NavGeometry geometry;
    std::vector<NavigationStatic*> found;
    for (const SceneObject* root : scene.RootObjects()) {
        Gather(*root, geometry, found);
    }
    // A null result is handed over too, so a failed build also removes the previous mesh.
    world_->SetMesh(detail::BuildNavMeshData(geometry, settings_, "'" + scene.Name() + "'"));
    return world_->HasMesh();
}

bool NavSystem::BuildNavMesh() {
    return BuildNavMesh(runtime_.ActiveScene());
}

bool NavSystem::HasNavMesh() const {
    return world_->HasMesh();
}

bool NavSystem::SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& onMesh) const {
    if (!(maxDistance >= 0.0f) || std::isinf(maxDistance)) {
        return false;
    }
    dtPolyRef polygon = 0;
    glm::vec3 nearest{0.0f};
    // The search covers a box, whose corners lie beyond the distance: with 1 m, a point 0.9 m off
    // along two axes is 1.27 m away and is refused here.
    if (!world_->Nearest(point, glm::vec3(maxDistance), polygon, nearest) ||
        glm::length(nearest - point) > maxDistance) {
        return false;
    }
    onMesh = nearest;
    return true;
}

void NavSystem::Update(float deltaTime) {
    EnsureBuilt();
    world_->Update(deltaTime);
}

void NavSystem::OnSceneBuilt(Scene& scene) {
    BuildNavMesh(scene);
}

void NavSystem::OnAfterUpdate() {
    Update(runtime_.DeltaTime());
}

} // namespace engine
