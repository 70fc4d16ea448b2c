#pragma once

#include <GLES3/gl3.h>

#include "engine/render/MeshData.h"

namespace glintmoor {

// A mesh living on the GPU: one vertex buffer, one index buffer and the vertex array that
// binds them to the mesh program's inputs (0 position, 1 normal, 2 uv).
class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&& other) noexcept;

    // Replaces what was uploaded before; an empty mesh leaves nothing to draw.
    void upload(const MeshData& mesh);
    void draw() const;
    bool empty() const { return indexCount_ == 0; }
    int triangleCount() const { return indexCount_ / 3; }

private:
    void release();

    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
    GLsizei indexCount_ = 0;
};

}  // namespace glintmoor
