#pragma once
// Draws shapes through a camera: one instanced draw per kind of unit mesh, lit by a sun and a sky. Shapes
// outside the camera's view or layers are left out before anything reaches the GPU.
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
    glm::vec3 normalAxes[3]; // the normal matrix, by columns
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
    // Draws the batch: lit shapes first, then the glowing ones over them.
    void End();

private:
    struct Mesh {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLuint instanceBuffer = 0;
        GLsizei indexCount = 0;
    };
    // Lit shapes by mesh and by whether their matrix mirrors (which turns their winding around).
    static constexpr int kBatches = 4 * 2;

    bool Visible(const glm::vec3& center, float radius) const;
    void Push(ShapeKind kind, const glm::mat4& model, const glm::vec4& color, float stretch);
    void DrawBatch(ShapeKind kind, const std::vector<ShapeInstance>& instances);

    GlProgram program_;
    GLint viewProjection_;
    std::array<Mesh, 4> meshes_;
    std::array<std::vector<ShapeInstance>, kBatches> lit_;
    std::vector<ShapeInstance> glowing_;
    glm::mat4 camera_{1.0f};
    uint32_t layers_ = 0;
    std::array<glm::vec4, 6> planes_{};
};

} // namespace engine
