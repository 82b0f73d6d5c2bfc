/*
 * Gathers what one camera sees into lists of instances and draws each list with a single instanced
 * call. Begin stores the camera's matrix, layers and clip planes and empties the lists, Add and
 * AddGlow cull against these and append, and End uploads and draws. Lit shapes are sorted by mesh
 * and by whether their matrix mirrors, while shadows and glows share the coarse sphere. The GL
 * context must be current from construction to destruction.
 */
#include "engine/view/ShapePass.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/view/Camera.h"
#include "engine/view/ShapeMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

namespace {

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aSide;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec2 iShape;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
out float vGlow;
void main() {
    vec3 local = aPosition + vec3(0.0, aSide * iShape.x, 0.0);
    gl_Position = uViewProjection * (iModel * vec4(local, 1.0));
    // The normal matrix without an inverse: the cofactors of the model's 3x3, which stay finite for
    // flattened shapes; the sign keeps normals outward under a mirroring matrix.
    vec3 a = iModel[0].xyz;
    vec3 b = iModel[1].xyz;
    vec3 c = iModel[2].xyz;
    vec3 bc = cross(b, c);
    float mirror = dot(a, bc) < 0.0 ? -1.0 : 1.0;
    vNormal = mirror * (bc * aNormal.x + cross(c, a) * aNormal.y + cross(a, b) * aNormal.z);
    vColor = iColor;
    vGlow = iShape.y;
}
)";

// A sun from above and in front, a sky that lights what faces up and a darker ground bounce.
const char* const kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in float vGlow;
out vec4 fragColor;
const vec3 kToSun = normalize(vec3(0.35, 0.85, -0.4));
const vec3 kSun = vec3(0.75, 0.72, 0.66);
const vec3 kSky = vec3(0.46, 0.50, 0.58);
const vec3 kGround = vec3(0.22, 0.20, 0.18);
void main() {
    float magnitude = length(vNormal);
    vec3 n = magnitude > 0.0 ? vNormal / magnitude : vec3(0.0, 1.0, 0.0);
    vec3 light = mix(kGround, kSky, n.y * 0.5 + 0.5) + kSun * max(dot(n, kToSun), 0.0);
    vec3 lit = vColor.rgb * light;
    fragColor = vec4(mix(lit, vColor.rgb, vGlow), vColor.a);
}
)";

// An index buffer binding is recorded in the bound vertex array, so the mesh's own array must be
// bound before its indices are uploaded.
void Upload(GLuint buffer, GLenum target, const void* data, size_t bytes) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
}

// The pointer refers to whichever buffer is bound to GL_ARRAY_BUFFER at this call, so the instance
// buffer must be bound first. A divisor of 1 steps the attribute once per instance, not per
// vertex.
void InstanceAttribute(GLuint location, GLint components, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(ShapeInstance),
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, 1);
}

// The sign of the 3x3 determinant: scale (-1, 1, 1) gives -1 and mirrors, (-1, -1, 1) gives 1 and
// does not. A flattened shape gives 0 and counts as not mirrored.
bool Mirrors(const glm::mat4& model) {
    return glm::dot(glm::vec3(model[0]), glm::cross(glm::vec3(model[1]), glm::vec3(model[2]))) < 0.0f;
}

bool Finite(const glm::mat4& m) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            if (!std::isfinite(m[column][row])) {
                return false;
            }
        }
    }
    return true;
}

// Round shapes under this many pixels of radius are drawn from the coarse meshes.
constexpr float kCoarseBelowPixels = 24.0f;

// The order is fixed from outside: Add casts a ShapeKind straight to this index, and kCoarseSphere
// and kCoarseCapsule must point at the two meshes with fewer segments.
MeshData MeshOf(size_t mesh) {
    switch (mesh) {
    case 0:
        return MakeBoxMesh();
    case 1:
        return MakeSphereMesh(16, 10);
    case 2:
        return MakeCapsuleMesh(16, 10);
    case 3:
        return MakePlaneMesh();
    case 4:
        return MakeSphereMesh(10, 6);
    default:
        return MakeCapsuleMesh(10, 6);
    }
}

} // namespace

ShapePass::ShapePass() : program_(kVertexShader, kFragmentShader) {
    viewProjection_ = program_.Uniform("uViewProjection");
    for (size_t index = 0; index < kMeshes; ++index) {
        Mesh& mesh = meshes_[index];
        const MeshData data = MeshOf(index);
        glGenVertexArrays(1, &mesh.vertexArray);
        glGenBuffers(1, &mesh.vertexBuffer);
        glGenBuffers(1, &mesh.indexBuffer);
        glGenBuffers(1, &mesh.instanceBuffer);
        // Bound first because it records the attribute pointers and the index buffer set below;
        // DrawBatch then only has to bind it again.
        glBindVertexArray(mesh.vertexArray);
        Upload(mesh.vertexBuffer, GL_ARRAY_BUFFER, data.vertices.data(),
               data.vertices.size() * sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, side)));
        Upload(mesh.indexBuffer, GL_ELEMENT_ARRAY_BUFFER, data.indices.data(),
               data.indices.size() * sizeof(uint16_t));
        mesh.indexCount = static_cast<GLsizei>(data.indices.size());
        // Attributes 0 to 2 keep the vertex buffer they were set with; those from here on read the
        // instance buffer.
        glBindBuffer(GL_ARRAY_BUFFER, mesh.instanceBuffer);
        for (GLuint column = 0; column < 4; ++column) {
            InstanceAttribute(3 + column, 4, offsetof(ShapeInstance, model) + column * sizeof(glm::vec4));
        }
        InstanceAttribute(7, 4, offsetof(ShapeInstance, color));
        InstanceAttribute(8, 2, offsetof(ShapeInstance, shape));
    }
    glBindVertexArray(0);
}

ShapePass::~ShapePass() {
    for (Mesh& mesh : meshes_) {
        glDeleteBuffers(1, &mesh.instanceBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
}

void ShapePass::Begin(const Camera& camera) {
    camera_ = camera.ProjectionMatrix() * camera.ViewMatrix();
    layers_ = camera.cullingMask;
    // Pixels covered by one unit at distance 1. With a 60 degree vertical field of view and 1080
    // pixels this is 1.732 * 0.5 * 1080, about 935.
    pixelsPerUnit_ = camera.ProjectionMatrix()[1][1] * 0.5f * static_cast<float>(camera.PixelHeight());
    // The six clip planes, each as (normal, distance): a row of the matrix added to or taken from the last.
    const glm::mat4& m = camera_;
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec4 row(m[0][axis], m[1][axis], m[2][axis], m[3][axis]);
        const glm::vec4 last(m[0][3], m[1][3], m[2][3], m[3][3]);
        // Clip space keeps -w <= x <= w, so `last + row` is positive where x > -w and `last - row`
        // where x < w; y and z go the same way.
        planes_[static_cast<size_t>(axis * 2)] = last + row;
        planes_[static_cast<size_t>(axis * 2 + 1)] = last - row;
    }
    for (auto& batch : lit_) {
        batch.clear();
    }
    shadows_.clear();
    glowing_.clear();
}

// The planes are not normalized, so the radius is scaled by the length of each normal instead. A
// sphere just outside a corner of the view may still pass, which costs a draw but never loses a
// visible shape.
bool ShapePass::Visible(const glm::vec3& center, float radius) const {
    for (const glm::vec4& plane : planes_) {
        if (glm::dot(glm::vec3(plane), center) + plane.w < -radius * glm::length(glm::vec3(plane))) {
            return false;
        }
    }
    return true;
}

// Each mesh owns two neighbouring lists, even for plain and odd for mirrored matrices: a mirrored
// instance of mesh 2 goes to list 5. End draws the two with opposite windings.
void ShapePass::Push(size_t mesh, const glm::mat4& model, const glm::vec4& color, float stretch) {
    ShapeInstance instance;
    instance.model = model;
    instance.color = color;
    instance.shape = {stretch, 0.0f};
    lit_[mesh * 2 + (Mirrors(model) ? 1 : 0)].push_back(instance);
}

// Runs the cheap tests before any matrix work. A shape that is dropped here casts no shadow
// either, even if its shadow alone would have been in view.
void ShapePass::Add(const ShapeRenderer& shape) {
    // Game code may set any value; the shape indexes the mesh table.
    if (!IsInEnumRange(shape.shape) || (layers_ & (1u << shape.GetObject().Layer())) == 0 ||
        shape.color.w <= 0.0f) {
        return;
    }
    const glm::mat4 world = shape.GetTransform().LocalToWorldMatrix();
    const Bounds bounds = shape.BoundsIn(world);
    // The sphere around the corners of the box, so culling by it never cuts off a visible part:
    // extents (1, 2, 2) give 3.
    const float radius = glm::length(bounds.extents);
    if (!std::isfinite(radius) || !Visible(bounds.center, radius)) {
        return;
    }
    const glm::mat4 model = world * shape.ShapeMatrix();
    if (!Finite(model)) {
        return;
    }
    size_t mesh = static_cast<size_t>(shape.shape);
    if (shape.shape == ShapeKind::Sphere || shape.shape == ShapeKind::Capsule) {
        // This row of the matrix yields clip w: the depth in front of the eye in a perspective
        // view, and 1 in an orthographic one.
        const float distance = glm::dot(glm::vec4(camera_[0][3], camera_[1][3], camera_[2][3], camera_[3][3]),
                                        glm::vec4(bounds.center, 1.0f));
        // The smallest extent, so an upright capsule is judged by its width and not by its height.
        const float thickness = std::min({bounds.extents.x, bounds.extents.y, bounds.extents.z});
        // Multiplied through by the distance to avoid a division. At 935 pixels per unit, a sphere
        // of radius 0.5 goes coarse at distance 20 (467.5 < 480) but stays fine at 19 (467.5 >
        // 456). A centre level with or behind the eye keeps the fine mesh.
        if (distance > 0.0f && thickness * pixelsPerUnit_ < kCoarseBelowPixels * distance) {
            mesh = shape.shape == ShapeKind::Sphere ? kCoarseSphere : kCoarseCapsule;
        }
    }
    // The stretch moves only capsules, as the other meshes have a side of 0.
    Push(mesh, model, shape.color, shape.CapsuleStretch());
    if (shape.castShadow) {
        AddShadow(bounds);
    }
}

// Queues a flattened sphere at the bottom of the shape's own bounds. No floor is looked up, so a
// shape in the air carries its shadow with it.
void ShapePass::AddShadow(const Bounds& bounds) {
    // Wide enough to show around the feet, flat enough to lie on the floor, lifted a little off it so that
    // the floor never hides it.
    constexpr float kSpread = 1.6f;
    constexpr float kLift = 0.03f;
    constexpr float kThickness = 0.005f;
    constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.35f};
    // The wider side makes a round spot: extents (0.5, 1, 0.3) give a radius of 0.8, and a centre
    // at height 1 puts it at height 0.03.
    const float radius = std::max(bounds.extents.x, bounds.extents.z) * kSpread;
    const glm::vec3 foot(bounds.center.x, bounds.center.y - bounds.extents.y + kLift, bounds.center.z);
    ShapeInstance instance;
    instance.model = glm::scale(glm::translate(glm::mat4(1.0f), foot), glm::vec3(radius, kThickness, radius));
    instance.color = kShade;
    instance.shape = {0.0f, 1.0f}; // unlit: the same shade whichever way the sun falls
    shadows_.push_back(instance);
}

void ShapePass::AddGlow(const glm::vec3& position, float radius, const glm::vec4& color) {
    // Written as `!(radius > 0)` so that NaN is turned away too.
    if (!(radius > 0.0f) || !std::isfinite(radius) || !Visible(position, radius)) {
        return;
    }
    ShapeInstance instance;
    instance.model = glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(radius));
    instance.color = color;
    instance.shape = {0.0f, 1.0f};
    glowing_.push_back(instance);
}

// glBufferData replaces the whole store, so the coarse sphere's buffer can serve shapes, shadows
// and glows within one End; draws already issued keep the data they were given.
void ShapePass::DrawBatch(size_t index, const std::vector<ShapeInstance>& instances) {
    if (instances.empty()) {
        return;
    }

    const Mesh& mesh = meshes_[index];
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(ShapeInstance)),
                 instances.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(instances.size()));
}

// Lit shapes go first because they write the depth that shadows and glows are then tested against.
void ShapePass::End() {
    glUseProgram(program_.Id());
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(camera_));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The eye space looks down -Z while the world's forward is +Z: that mirror turns every winding over.
    for (size_t index = 0; index < kMeshes; ++index) {
        glFrontFace(GL_CW);
        DrawBatch(index, lit_[index * 2]);
        // A mirroring model matrix turns the winding over once more, so the front faces are
        // counter-clockwise again.
        glFrontFace(GL_CCW);
        DrawBatch(index, lit_[index * 2 + 1]);
    }
    // Shadows darken what lies under them and hide nothing; glows add light and hide nothing either.
    glFrontFace(GL_CW);
    glDepthMask(GL_FALSE);
    DrawBatch(kCoarseSphere, shadows_);
    // The destination factor of GL_ONE keeps what is behind, and sums come out the same in any
    // order, so glows need no sorting.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    DrawBatch(kCoarseSphere, glowing_);
    // Must be turned on again: glClear obeys this mask, and the next camera's depth clear would
    // otherwise do nothing.
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
}

} // namespace engine
