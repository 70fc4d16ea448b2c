/*
 * Draws a frame with OpenGL ES 3: the scene through the main camera, then the pixel-space overlay
 * on top. renderFrame clears, warms the driver up when the count of scene loads has changed, has
 * the collector fill the shared DrawList, and drawList walks it, handing solid meshes to drawMesh
 * and streamed triangles to drawFlat. Both of these and drawOverlay go through bindTexture and
 * noteState before they draw, so new driver states are counted in one place. init must succeed
 * first; until then a frame is just the clear colour. GL calls act on the context current at the
 * time, so creation, drawing and destruction need the same one.
 */
#include "engine/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMatrices.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlShaders.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureCache.h"

namespace glintmoor {
namespace {

// The light of a scene without a Light: from the upper left, in front of the play plane, warm;
// the ambient is a cool sky above and a warmer, darker ground below.
constexpr glm::vec3 kDefaultToLight{-0.5f, 0.75f, -0.6f};
constexpr glm::vec3 kDefaultLightColor{0.78f, 0.75f, 0.70f};
constexpr glm::vec3 kSkyAmbient{0.56f, 0.62f, 0.70f};
constexpr glm::vec3 kGroundAmbient{0.42f, 0.37f, 0.33f};
// A line beam's energy flows this many tiles a second unless its material says "_Speed".
constexpr float kBeamLineSpeed = 1.5f;

// The material parameters the shaders read, by number.
struct MaterialIds {
    int mainTex = Material::propertyId("_MainTex");
    int noise = Material::propertyId("_Noise");
    int speed = Material::propertyId("_Speed");
    int startPoint = Material::propertyId("_StartPoint");
    int endPoint = Material::propertyId("_EndPoint");
    int distance = Material::propertyId("_Distance");
    int dissolve = Material::propertyId("_Dissolve");
};

// The names are looked up once, on the first call, so that draws pass plain numbers instead of
// strings.
const MaterialIds& materialIds() {
    static const MaterialIds ids;
    return ids;
}

// init fills this by position from a brace list, so the order here must match the order of the
// lookups there; a swapped pair would still compile.
struct MeshUniforms {
    GLint viewProjection, model, normalMatrix, color, texture, hasTexture, textureScale, lit,
        additive, toLight, lightColor, sky, ground, cameraPosition, cameraForward, orthographic;
};

// One set for each of the three flat programs, also filled by position in init. A uniform that a
// program lacks has location -1, which GL ignores on writes, so drawFlat can set the common ones
// without asking which program it has.
struct FlatUniforms {
    GLint viewProjection, texture, hasTexture, output, textureScale, noiseScale, scroll, time,
        startPoint, endPoint, distance, dissolve;
};

// A vertex buffer that grows to the largest frame it has carried and is refilled each frame.
struct StreamBuffer {
    GLuint vao = 0;
    GLuint vbo = 0;
    std::size_t capacity = 0;

    // Replaces the contents from offset 0 and leaves the buffer bound. The buffer object keeps its
    // name when it grows, so the vertex array that refers to it stays valid.
    void fill(const void* data, std::size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (bytes > capacity) {
            // Half as much again is reserved, so a slowly growing frame does not reallocate each
            // time: 10000 bytes reserve 15000, while 100 bytes get the floor of 4096.
            capacity = std::max<std::size_t>(bytes + bytes / 2, 4096);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr,
                         GL_STREAM_DRAW);
        }
        if (bytes > 0) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
        }
    }
    void release() {
        if (vao != 0) {
            glDeleteVertexArrays(1, &vao);
            glDeleteBuffers(1, &vbo);
        }
        // Zeroed names make a second release do nothing, and the zero capacity would force a new
        // allocation on the next fill.
        vao = vbo = 0;
        capacity = 0;
    }
};

// Binds the stream to the flat program's inputs with `positionSize` coordinates a position.
template <class V>
void describeFlatVertex(StreamBuffer& stream, GLint positionSize) {
    // Run once per stream from init. The vertex array records the buffer along with the layout, so
    // drawing later needs just the vertex array bound. V must have members named position, uv and
    // color, with as many floats as are declared here.
    glGenVertexArrays(1, &stream.vao);
    glGenBuffers(1, &stream.vbo);
    glBindVertexArray(stream.vao);
    glBindBuffer(GL_ARRAY_BUFFER, stream.vbo);
    const auto stride = static_cast<GLsizei>(sizeof(V));
    glEnableVertexAttribArray(0);
    // With two coordinates, as the overlay has, GL supplies z = 0 and w = 1, which falls inside
    // the -1..1 depth range of the overlay's projection.
    glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V, color)));
    glBindVertexArray(0);
}

// Sets blending and depth writing together. Blended items still test against depth but do not
// write it, so they are hidden by solid things in front without cutting holes in one another.
// Callers must turn depth writing back on afterwards, because glClear obeys the depth mask too.
void setBlend(DrawList::Blend blend) {
    switch (blend) {
        case DrawList::Blend::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case DrawList::Blend::Alpha:
            glEnable(GL_BLEND);
            // The frame's own alpha stays opaque, so screenshots read as they look.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case DrawList::Blend::Additive:
            glEnable(GL_BLEND);
            // Source and destination colours are summed as they are, and the frame keeps its own
            // alpha.
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
        case DrawList::Blend::Glow:
            glEnable(GL_BLEND);
            // The source colour is not scaled by its alpha, which just dims what lies behind. A
            // colour of 0.3 with alpha 0.5 over 0.8 gives 0.3 + 0.8 * 0.5 = 0.7; with alpha 0 it
            // would give 1.1, held to 1 in an ordinary 8-bit target.
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
}

// Which flat program draws a shader: 0 pictures and plain colour, 1 line beams, 2 particle beams.
int flatModeOf(DrawList::Shader shader) {
    // The result indexes flatPrograms and flatUniforms, so it has to stay within 0..2. Standard,
    // Unlit and Additive all fall to 0.
    switch (shader) {
        case DrawList::Shader::BeamLine:
            return 1;
        case DrawList::Shader::BeamParticles:
            return 2;
        default:
            return 0;
    }
}

// How the flat shader writes its colour for a blend: straight, added, or premultiplied.
GLint outputOf(DrawList::Blend blend) {
    // Has to change together with setBlend: the additive and glow factors there take the shader's
    // colour unscaled by alpha, so the shader needs to know which form to write.
    switch (blend) {
        case DrawList::Blend::Additive:
            return 1;
        case DrawList::Blend::Glow:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

// Holds the GL objects and the state that lasts between frames. The item list and the two vertex
// streams are reused from frame to frame to avoid fresh allocations.
struct GlRenderer::Impl {
    bool ready = false;
    ShaderProgram meshProgram;
    std::array<ShaderProgram, 3> flatPrograms;  // by flat drawing mode, see flatModeOf
    MeshUniforms mu{};
    std::array<FlatUniforms, 3> flatUniforms{};
    std::array<GpuMesh, 5> primitives;  // indexed by MeshRenderer::Mesh, Convex excluded
    // A copy of the points the mesh was built from is kept beside it, so that an edit to the
    // renderer's points can be noticed by comparison.
    struct ConvexEntry {
        Ref<MeshRenderer> owner;
        std::vector<glm::vec3> points;
        GpuMesh mesh;
    };
    // Keyed by address, which a later renderer may reuse; the owner reference in the entry tells
    // the two apart.
    std::unordered_map<const MeshRenderer*, ConvexEntry> convexMeshes;
    TextureCache textures;
    GLuint clampSampler = 0;
    GLuint repeatSampler = 0;
    StreamBuffer sceneStream;
    StreamBuffer overlayStream;
    SceneCollector collector;
    DrawList list;
    // The scene load count at the last warm-up. warmedOnce is separate because a count of 0 would
    // otherwise look already warmed on the first frame.
    std::uint64_t warmedForLoad = 0;
    bool warmedOnce = false;
    // Every mix of program, blend, depth test, picture kind and sampler drawn so far. The driver
    // builds code for each mix on the first draw that needs it (tens of milliseconds on a
    // software rasteriser), so a mix first drawn outside a warm-up is a hitch, and is logged.
    std::unordered_set<std::uint32_t> drawnStates;
    // True while warmUp runs, so that noteState records new mixes without reporting them as
    // hitches.
    bool warming = false;
    int newStates = 0;
    int unwarmedStates = 0;
    // Pictures of each kind the driver tells apart (power-of-two sides or not), for warming up
    // mixes whose real picture is not known yet (the interface's, a dialog's).
    std::array<std::shared_ptr<ImageData>, 4> standIns;

    // Needs the GL context still current. Without a completed init there is nothing here to delete
    // by name.
    ~Impl() {
        if (ready) {
            glDeleteSamplers(1, &clampSampler);
            glDeleteSamplers(1, &repeatSampler);
            sceneStream.release();
            overlayStream.release();
        }
    }

    bool init();
    void noteState(int program, DrawList::Blend blend, bool depthTest, const ImageData* image,
                   bool tiled, bool scissor);
    void warmUp(const Camera* camera, float aspect);
    void warmUpOverlay();
    void drawScene(const Camera& camera, float aspect, Stats& stats);
    void drawList(const CameraMatrices& view, Stats& stats);
    void drawMesh(const DrawList::Item& item, Stats& stats);
    void drawFlat(const DrawList::Item& item, float time, Stats& stats);
    void drawOverlay(const SpriteBatch& overlay, int width, int height, Stats& stats);
    const GpuMesh* meshFor(const DrawList::Item& item);
    void bindTexture(const std::shared_ptr<const ImageData>& image, bool tiled, GLint hasTexture);
    void forgetDeadConvexMeshes();
};

// Compiles the programs, looks up their uniforms, uploads the fixed meshes and creates the
// samplers and streams. A repeated call after success returns at once; ready is set last, so a
// failure at any step keeps renderFrame from drawing with half a setup.
bool GlRenderer::Impl::init() {
    if (ready) {
        return true;
    }
    if (!meshProgram.build("the mesh shader", GlShaders::meshVertex, GlShaders::meshFragment)) {
        return false;
    }
    for (int mode = 0; mode < 3; ++mode) {
        const std::string fragment = GlShaders::flatFragment(mode);
        if (!flatPrograms[mode].build("the flat shader " + std::to_string(mode),
                                      GlShaders::flatVertex, fragment.c_str())) {
            return false;
        }
    }
    const GLuint m = meshProgram.id();
    auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
    // Listed in the order of the members of MeshUniforms.
    mu = {at(m, "uViewProjection"), at(m, "uModel"),
          at(m, "uNormalMatrix"),   at(m, "uColor"),
          at(m, "uTexture"),        at(m, "uHasTexture"),
          at(m, "uTextureScale"),   at(m, "uLit"),
          at(m, "uAdditive"),       at(m, "uToLight"),
          at(m, "uLightColor"),     at(m, "uSky"),
          at(m, "uGround"),         at(m, "uCameraPosition"),
          at(m, "uCameraForward"),  at(m, "uOrthographic")};
    // glUniform writes to the program in use, hence the use() before it. The sampler uniform is
    // set once, since bindTexture puts pictures on unit 0 alone.
    meshProgram.use();
    glUniform1i(mu.texture, 0);
    for (int mode = 0; mode < 3; ++mode) {
        const GLuint f = flatPrograms[mode].id();
        flatUniforms[mode] = {
            at(f, "uViewProjection"), at(f, "uTexture"),      at(f, "uHasTexture"),
            at(f, "uOutput"),         at(f, "uTextureScale"), at(f, "uNoiseScale"),
            at(f, "uScroll"),         at(f, "uTime"),         at(f, "uStartPoint"),
            at(f, "uEndPoint"),       at(f, "uDistance"),     at(f, "uDissolve")};
        flatPrograms[mode].use();
        glUniform1i(flatUniforms[mode].texture, 0);
    }

    // The enum value is the index that meshFor uses later, so a new primitive needs both an upload
    // here and room in the array.
    primitives[static_cast<int>(MeshRenderer::Mesh::Cube)].upload(MeshBuilder::cube());
    primitives[static_cast<int>(MeshRenderer::Mesh::Sphere)].upload(MeshBuilder::sphere());
    primitives[static_cast<int>(MeshRenderer::Mesh::Capsule)].upload(MeshBuilder::capsule());
    primitives[static_cast<int>(MeshRenderer::Mesh::Cylinder)].upload(MeshBuilder::cylinder());
    primitives[static_cast<int>(MeshRenderer::Mesh::Quad)].upload(MeshBuilder::quad());

    // Sampler objects override a texture's own filter and wrap settings, so one uploaded picture
    // can be clamped in one draw and repeated in the next. Plain linear minification needs no
    // mipmaps.
    glGenSamplers(1, &clampSampler);
    glSamplerParameteri(clampSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenSamplers(1, &repeatSampler);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);

    for (int kind = 0; kind < 4; ++kind) {
        // Bit 0 of the kind makes the width a power of two and bit 1 the height: 0 is 3x3, 1 is
        // 1x3, 2 is 3x1 and 3 is 1x1.
        standIns[static_cast<std::size_t>(kind)] =
            std::make_shared<ImageData>((kind & 1) != 0 ? 1 : 3, (kind & 2) != 0 ? 1 : 3);
    }
    describeFlatVertex<DrawList::Vertex>(sceneStream, 3);
    describeFlatVertex<SpriteBatch::Vertex>(overlayStream, 2);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        Log::error("render: setting up the renderer failed with GL error " + std::to_string(error));
        return false;
    }
    ready = true;
    return true;
}

// Gives the shared primitive, or the cached hull for a convex item, building it on first use. The
// pointer is good until forgetDeadConvexMeshes drops the entry, which renderFrame does after all
// drawing.
const GpuMesh* GlRenderer::Impl::meshFor(const DrawList::Item& item) {
    if (item.convex == nullptr) {
        return &primitives[static_cast<int>(item.mesh)];
    }
    ConvexEntry& entry = convexMeshes[item.convex];
    // Rebuilds when the address now belongs to another renderer or the points differ from the
    // copy. Points that span no volume are cached as well, so the hull is not attempted again
    // every frame.
    if (entry.owner.get() != item.convex || entry.points != item.convex->convexPoints) {
        entry.owner = const_cast<MeshRenderer*>(item.convex);
        entry.points = item.convex->convexPoints;
        entry.mesh.upload(MeshBuilder::convexHull(entry.points));
    }
    return &entry.mesh;
}

void GlRenderer::Impl::forgetDeadConvexMeshes() {
    std::erase_if(convexMeshes, [](const auto& pair) { return !pair.second.owner; });
}

void GlRenderer::Impl::bindTexture(const std::shared_ptr<const ImageData>& image, bool tiled,
                                   GLint hasTexture) {
    // Works on the program in use, as hasTexture is one of its uniform locations. A texture name
    // of 0 means there is no picture, and the shader is told so by the flag.
    GLuint texture = textures.texture(image);
    glUniform1f(hasTexture, texture != 0 ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    if (texture != 0) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindSampler(0, tiled ? repeatSampler : clampSampler);
    } else {
        // Unsampled, but the driver builds its code for whatever picture the unit holds: always
        // the same one, so a plain draw does not need new code after each kind of picture.
        glBindTexture(GL_TEXTURE_2D, textures.texture(standIns[3]));
        glBindSampler(0, clampSampler);
    }
}

// The first use of a picture uploads it, and the driver builds its code for each new mix of
// shader, blend and picture format on the first draw that needs it: 40 to 120 ms on the frame
// of a level's first touch (a beam's first showing). Drawing every renderer of a freshly loaded
// scene once, into one scissored pixel that the frame then clears, moves all of it to the load,
// behind the cover.
namespace {

// A power of two has a single bit set, so clearing the lowest one leaves zero: 8 & 7 is 0, while
// 12 & 11 is 8. Zero would pass that test too, hence the check for n > 0.
bool powerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

const char* blendName(DrawList::Blend blend) {
    switch (blend) {
        case DrawList::Blend::Opaque:
            return "opaque";
        case DrawList::Blend::Alpha:
            return "alpha";
        case DrawList::Blend::Additive:
            return "additive";
        case DrawList::Blend::Glow:
            return "glow";
    }
    return "?";
}

}  // namespace

// Called just before each draw with the state it will use. Program 0 is the mesh program and 1 to
// 3 are the flat modes plus one.
void GlRenderer::Impl::noteState(int program, DrawList::Blend blend, bool depthTest,
                                 const ImageData* image, bool tiled, bool scissor) {
    const bool textured = image != nullptr && !image->empty();
    // 0 is no picture, 1 neither side a power of two, 2 the width alone, 3 the height alone, 4
    // both.
    const std::uint32_t kind = !textured ? 0u
                                         : 1u + (powerOfTwo(image->width()) ? 1u : 0u) +
                                               (powerOfTwo(image->height()) ? 2u : 0u);
    // Bits 0-1 hold the program, 2-3 the blend, 4 the depth test, 5-7 the picture kind, 8 tiling
    // and 9 the scissor. A line beam (program 2) with Glow (3), depth and a tiled 256x256 picture
    // (kind 4) gives 2 + 12 + 16 + 128 + 256 = 414. A fifth blend or program would spill into its
    // neighbour's bits.
    const std::uint32_t key = static_cast<std::uint32_t>(program) |
                              static_cast<std::uint32_t>(blend) << 2 | (depthTest ? 1u : 0u) << 4 |
                              kind << 5 | (textured && tiled ? 1u : 0u) << 8 |
                              (scissor ? 1u : 0u) << 9;
    // A mix seen before ends here, so each one is counted and logged at most once in the
    // renderer's life.
    if (!drawnStates.insert(key).second) {
        return;
    }
    ++newStates;
    if (!warming) {
        ++unwarmedStates;
        Log::info(std::string("render: first drawn outside a warm-up: ") +
                  (program == 0 ? "mesh" : "flat " + std::to_string(program - 1)) + ", " +
                  blendName(blend) + (depthTest ? "" : ", no depth") +
                  (!textured ? ", no picture"
                             : std::string(", a ") + std::to_string(image->width()) + "x" +
                                   std::to_string(image->height()) +
                                   (tiled ? " tiled" : " clamped") + " picture") +
                  (scissor ? ", clipped" : ""));
    }
}

// Draws the overlay mixes and, given a camera, the items the collector gathers for warming up,
// into a throwaway Stats. It must run before the real scene is drawn, since it ends by clearing
// the frame.
void GlRenderer::Impl::warmUp(const Camera* camera, float aspect) {
    warming = true;
    warmUpOverlay();
    if (camera != nullptr) {
        const CameraMatrices view = CameraMatrices::of(*camera, aspect);
        collector.collectForWarmUp(list);
        if (!list.items.empty()) {
            Stats ignored;
            glDisable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
            drawList(view, ignored);
            glDisable(GL_SCISSOR_TEST);
        }
    }
    // Wipes what the warm-up drew, using the clear colour renderFrame has already set. Both
    // drawing paths turn depth writing back on as they leave, without which the depth values would
    // survive this clear.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    warming = false;
}

// The interface draws with one program and blend, but with any picture of any kind, clipped
// or not: each of those once, before the first dialog or cover needs it.
void GlRenderer::Impl::warmUpOverlay() {
    SpriteBatch batch;
    const glm::vec2 corners[4] = {glm::vec2(0.0f), glm::vec2(0.0f), glm::vec2(0.0f),
                                  glm::vec2(0.0f)};
    for (bool clipped : {false, true}) {
        batch.setClip(clipped ? std::optional<glm::vec4>(glm::vec4(0.0f, 0.0f, 1.0f, 1.0f))
                              : std::nullopt);
        for (int kind = -1; kind < 4; ++kind) {
            batch.addQuad(kind < 0 ? nullptr : standIns[static_cast<std::size_t>(kind)], corners,
                          glm::vec4(0.0f, 0.0f, 1.0f, 1.0f), glm::vec4(1.0f));
        }
    }
    Stats ignored;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    drawOverlay(batch, 1, 1, ignored);
    glDisable(GL_SCISSOR_TEST);
}

// The view is computed once and used for both collecting and drawing, so that sorting distances
// and camera-facing geometry match the matrices on screen.
void GlRenderer::Impl::drawScene(const Camera& camera, float aspect, Stats& stats) {
    const CameraMatrices view = CameraMatrices::of(camera, aspect);
    collector.collect(view, list);
    drawList(view, stats);
}

// Draws the items in list order, without sorting them again, and restores the default depth, blend
// and culling state at the end. The list must have been collected first.
void GlRenderer::Impl::drawList(const CameraMatrices& view, Stats& stats) {
    if (list.items.empty()) {
        return;
    }
    glm::vec3 toLight = glm::normalize(kDefaultToLight);
    glm::vec3 lightColor = kDefaultLightColor;
    if (const Light* light = collector.light()) {
        // The shader wants the direction towards the light, the opposite of the way it shines. The
        // fallback has length 1.08, so it is normalised to about (-0.46, 0.69, -0.55).
        toLight = -light->direction();
        lightColor = glm::vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    }
    // Reached with a camera in hand, which Camera::main does not give without an engine, so there
    // is a current engine here.
    const float time = Engine::current().time();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    meshProgram.use();
    glUniformMatrix4fv(mu.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(mu.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(mu.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(mu.sky, 1, glm::value_ptr(kSkyAmbient));
    glUniform3fv(mu.ground, 1, glm::value_ptr(kGroundAmbient));
    glUniform3fv(mu.cameraPosition, 1, glm::value_ptr(view.position));
    glUniform3fv(mu.cameraForward, 1, glm::value_ptr(view.forward));
    glUniform1f(mu.orthographic, view.orthographic ? 1.0f : 0.0f);

    // The values common to a frame are set up front for every program. Program 0 needs this each
    // time because drawOverlay replaces its matrix with a pixel one.
    for (int mode = 0; mode < 3; ++mode) {
        flatPrograms[mode].use();
        glUniformMatrix4fv(flatUniforms[mode].viewProjection, 1, GL_FALSE,
                           glm::value_ptr(view.viewProjection));
        glUniform1f(flatUniforms[mode].time, time);
    }
    // The whole vertex stream is uploaded once; items refer to ranges in it, so their order can
    // change without moving a vertex.
    sceneStream.fill(list.vertices.data(), list.vertices.size() * sizeof(DrawList::Vertex));

    const ShaderProgram* current = nullptr;
    for (const DrawList::Item& item : list.items) {
        const ShaderProgram* wanted =
            item.isMesh ? &meshProgram : &flatPrograms[flatModeOf(item.shader)];
        // Program, culling and vertex array change just when the program does. Flat geometry is
        // drawn from both sides, and its vertex array is bound again here because mesh draws in
        // between may have left another one bound.
        if (wanted != current) {
            wanted->use();
            current = wanted;
            if (item.isMesh) {
                glEnable(GL_CULL_FACE);
            } else {
                glDisable(GL_CULL_FACE);
                glBindVertexArray(sceneStream.vao);
            }
        }
        setBlend(item.blend);
        if (item.isMesh) {
            drawMesh(item, stats);
        } else {
            drawFlat(item, time, stats);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

// Needs the mesh program in use and the blend set, as drawList arranges.
void GlRenderer::Impl::drawMesh(const DrawList::Item& item, Stats& stats) {
    const GpuMesh* mesh = meshFor(item);
    const glm::mat3 linear(item.model);
    const float determinant = glm::determinant(linear);
    // A zero determinant means a flattened model, with no inverse for the normal matrix below.
    // Such an item and an empty hull are skipped and not counted in the stats.
    if (mesh == nullptr || mesh->empty() || determinant == 0.0f) {
        return;
    }
    // The meshes are wound so that their outward cross products face away from a viewer in
    // this left-handed view; a mirroring scale turns them the other way.
    glFrontFace(determinant > 0.0f ? GL_CW : GL_CCW);
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale: a scale
    // of (2, 1, 1) halves a normal's x where the model matrix would double it.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    glUniformMatrix4fv(mu.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(mu.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    const glm::vec4 color = item.material != nullptr ? item.material->color.toVec4() : glm::vec4(1);
    glUniform4fv(mu.color, 1, glm::value_ptr(color));
    const glm::vec2 scale = item.material != nullptr
                                ? item.material->getTextureScale(materialIds().mainTex)
                                : glm::vec2(1.0f);
    glUniform2fv(mu.textureScale, 1, glm::value_ptr(scale));
    glUniform1f(mu.lit, item.shader == DrawList::Shader::Standard ? 1.0f : 0.0f);
    glUniform1f(mu.additive, item.blend == DrawList::Blend::Additive ? 1.0f : 0.0f);
    bindTexture(item.image, item.tiled, mu.hasTexture);
    noteState(0, item.blend, true, item.image.get(), item.tiled, false);
    mesh->draw();
    ++stats.drawCalls;
    stats.triangles += mesh->triangleCount();
}

// Expects drawList to have put the matching program in use and bound the scene stream. Uniforms
// persist between draws, so output, scales and scroll are written for each item, or the previous
// item's values would carry over.
void GlRenderer::Impl::drawFlat(const DrawList::Item& item, float time, Stats& stats) {
    if (item.count == 0) {
        return;
    }
    const Material* material = item.material;
    const int mode = flatModeOf(item.shader);
    const FlatUniforms& fu = flatUniforms[mode];
    glUniform1i(fu.output, outputOf(item.blend));
    glm::vec2 mainScale(1.0f);
    glm::vec2 noiseScale(1.0f);
    // Line beams flow by default while pictures and particle beams stand still. At time 2 a line
    // beam without its own speed scrolls by 3.0; with "_Speed" at 0.5 it scrolls by 1.0.
    float speed = mode == 1 ? kBeamLineSpeed : 0.0f;
    const MaterialIds& ids = materialIds();
    if (material != nullptr) {
        mainScale = material->getTextureScale(ids.mainTex);
        noiseScale = material->getTextureScale(ids.noise);
        if (material->hasFloat(ids.speed)) {
            speed = material->getFloat(ids.speed);
        }
    }
    glUniform2fv(fu.textureScale, 1, glm::value_ptr(mainScale));
    glUniform2fv(fu.noiseScale, 1, glm::value_ptr(noiseScale));
    glUniform1f(fu.scroll, time * speed);
    if (mode == 2 && material != nullptr) {
        glUniform3fv(fu.startPoint, 1,
                     glm::value_ptr(glm::vec3(material->getVector(ids.startPoint))));
        glUniform3fv(fu.endPoint, 1, glm::value_ptr(glm::vec3(material->getVector(ids.endPoint))));
        glUniform1f(fu.distance, material->getFloat(ids.distance));
        glUniform1f(fu.dissolve, material->getFloat(ids.dissolve));
    }
    bindTexture(item.image, item.tiled, fu.hasTexture);
    noteState(1 + mode, item.blend, true, item.image.get(), item.tiled, false);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(item.first), static_cast<GLsizei>(item.count));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(item.count / 3);
}

// Draws the batch's runs in their order with no depth test, so later runs cover earlier ones. It
// shares flat program 0 with the scene and therefore sets its own matrix, output, scale and
// scroll.
void GlRenderer::Impl::drawOverlay(const SpriteBatch& overlay, int width, int height,
                                   Stats& stats) {
    if (overlay.empty()) {
        return;
    }
    flatPrograms[0].use();
    const FlatUniforms& fu = flatUniforms[0];
    // Maps pixels to clip space with the origin at the bottom left: (0, 0) goes to (-1, -1) and
    // (width, height) to (1, 1).
    const glm::mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glUniformMatrix4fv(fu.viewProjection, 1, GL_FALSE, glm::value_ptr(pixels));
    glUniform1i(fu.output, outputOf(DrawList::Blend::Alpha));
    glUniform2f(fu.textureScale, 1.0f, 1.0f);
    glUniform1f(fu.scroll, 0.0f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    setBlend(DrawList::Blend::Alpha);
    overlayStream.fill(overlay.vertices().data(),
                       overlay.vertices().size() * sizeof(SpriteBatch::Vertex));
    glBindVertexArray(overlayStream.vao);
    for (const SpriteBatch::Run& run : overlay.runs()) {
        if (run.count == 0) {
            continue;
        }
        if (run.clip) {
            const glm::vec4& c = *run.clip;
            // The clip is left, bottom, right, top and is widened to whole pixels: (10.4, 5.2,
            // 20.1, 9.0) becomes x 10 to 21 and y 5 to 9, a box of 11 by 4.
            const int x0 = static_cast<int>(std::floor(c.x));
            const int y0 = static_cast<int>(std::floor(c.y));
            const int x1 = static_cast<int>(std::ceil(c.z));
            const int y1 = static_cast<int>(std::ceil(c.w));
            glEnable(GL_SCISSOR_TEST);
            // A negative size is a GL error that would leave the previous box in force; an
            // inverted clip therefore becomes an empty box, which hides the run.
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            // The test stays on from an earlier clipped run unless it is turned off here.
            glDisable(GL_SCISSOR_TEST);
        }
        bindTexture(run.image, false, fu.hasTexture);
        noteState(1, DrawList::Blend::Alpha, false, run.image.get(), false, run.clip.has_value());
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(run.count / 3);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::init() {
    return impl_->init();
}

// Clears first and checks afterwards, so an uninitialised renderer still shows the background
// colour.
void GlRenderer::renderFrame(int width, int height, const SpriteBatch& overlay) {
    stats_ = Stats{};
    Camera* camera = Camera::main();
    const Color clear = camera != nullptr ? camera->backgroundColor : Camera::kDefaultBackground;
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the colour and depth masks, so all of them are reset
    // before it, whatever was left set since the last frame.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!impl_->ready || width <= 0 || height <= 0) {
        return;
    }
    // Reset before the warm-up, so its new mixes count in newStates; unwarmedStates grows just
    // from the real draws that follow.
    impl_->newStates = 0;
    impl_->unwarmedStates = 0;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    Engine* engine = Engine::currentOrNull();
    const std::uint64_t loads = engine != nullptr ? engine->scenes().loadCount() : 0;
    // True on the first drawable frame and again whenever the load count has moved. Without an
    // engine the count reads as 0.
    if (!impl_->warmedOnce || impl_->warmedForLoad != loads) {
        impl_->warmedOnce = true;
        impl_->warmedForLoad = loads;
        impl_->warmUp(camera, aspect);
    }
    if (camera != nullptr) {
        impl_->drawScene(*camera, aspect, stats_);
    }
    impl_->drawOverlay(overlay, width, height, stats_);
    stats_.newStates = impl_->newStates;
    stats_.unwarmedStates = impl_->unwarmedStates;
    // A sampler left on unit 0 would override the texture settings of any later drawing that uses
    // the unit.
    glBindSampler(0, 0);
    impl_->textures.collect();
    impl_->forgetDeadConvexMeshes();
}

void GlRenderer::finish() const {
    // Blocks until the GPU has completed the commands issued so far.
    glFinish();
}

// Reads the framebuffer bound at the time as RGBA bytes and returns it with the top row first.
ImageData GlRenderer::readPixels(int width, int height) const {
    ImageData image(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels().data());
    // GL's rows start at the bottom.
    auto& p = image.pixels();
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Swaps rows from the two ends inwards; with a height of 5 it swaps 0 with 4 and 1 with 3, and
    // the middle row stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(p.begin() + y * row, p.begin() + (y + 1) * row,
                         p.begin() + (height - 1 - y) * row);
    }
    return image;
}

}  // namespace glintmoor
