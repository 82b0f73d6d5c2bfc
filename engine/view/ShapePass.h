#pragma once
// Draws shapes through a camera: one instanced draw per unit mesh, lit by a sun and a sky. Shapes outside
// the camera's view or layers are left out before anything reaches the GPU, and round shapes that cover
// few pixels are drawn from coarser meshes.
#include "engine/view/GlProgram.h"
#include "engine/view/ShapeRenderer.h"

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

class Camera;

// One drawn copy of a unit mesh. `shape` holds the capsule stretch and how much it glows (1: unlit,
// added onto what is behind it).
struct ShapeInstance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec2 shape;
};

class ShapePass {
public:
    ShapePass();
    ~ShapePass();
    ShapePass(const ShapePass&) = delete;
    ShapePass& operator=(const ShapePass&) = delete;

    // Starts a camera's batch: what follows is culled against its view.
    void Begin(const Camera& camera);
    void Add(const ShapeRenderer& shape);
    // A small glowing ball (a particle) of this radius at a world position.
    void AddGlow(const glm::vec3& position, float radius, const glm::vec4& color);
    // Draws the batch: lit shapes first, then the shadows laid over the ground, then the glowing shapes.
    void End();

private:
    struct Mesh {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLuint instanceBuffer = 0;
        GLsizei indexCount = 0;
    };
    // The box, the fine sphere, capsule and plane in the order of ShapeKind, then the coarse sphere and
    // capsule.
    static constexpr size_t kMeshes = 6;
    static constexpr size_t kCoarseSphere = 4;
    static constexpr size_t kCoarseCapsule = 5;

    bool Visible(const glm::vec3& center, float radius) const;
    // Lit shapes are batched by mesh and by whether their matrix mirrors (which turns their winding around).
    void Push(size_t mesh, const glm::mat4& model, const glm::vec4& color, float stretch);
    // A flat dark disc under the shape's box, just above its lowest point.
    void AddShadow(const Bounds& bounds);
    void DrawBatch(size_t mesh, const std::vector<ShapeInstance>& instances);

    GlProgram program_;
    GLint viewProjection_;
    std::array<Mesh, kMeshes> meshes_;
    std::array<std::vector<ShapeInstance>, kMeshes * 2> lit_;
    std::vector<ShapeInstance> shadows_;
    std::vector<ShapeInstance> glowing_;
    glm::mat4 camera_{1.0f};
    uint32_t layers_ = 0;
    float pixelsPerUnit_ = 0.0f; // on the screen, for a unit length one unit in front of the camera
    std::array<glm::vec4, 6> planes_{};
};

} // namespace engine
