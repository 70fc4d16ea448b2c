/*
 * Holds the GLSL text of both programs as raw strings and assembles the flat fragment source for a
 * chosen mode. meshVertex hands vWorld, vNormal and vUv to meshFragment, and flatVertex hands
 * vWorld, vUv and vColor to flatFragmentBody; these names and types must match on both sides or
 * the program will not link. The input locations are fixed at 0, 1 and 2 in the text, so vertex
 * arrays have to be laid out to suit. Both fragment sources sample at 1 - v, so v = 0 reads the
 * last row of the texture data.
 */
#include "engine/render/GlShaders.h"

#include <string>

namespace glintmoor {

// The #version line must be the very first text of the source, so it follows the opening
// parenthesis with no line break. The world position is computed once and used both for projection
// and for the view direction in meshFragment. Normals take their own matrix because uModel would
// tilt them under uneven scaling; their length is left alone, since interpolation changes it
// anyway and meshFragment normalises them. There, the wrapped light is (dot + 0.5) / 1.5: 1 facing
// the light, about 0.33 edge-on, and 0 from a dot of -0.5 downwards.
const char* const GlShaders::meshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Standard is a bright low-poly look for small screens: a wrapped key light so that the
// shadow side never goes black, a sky-to-ground ambient, a soft highlight and a rim lift on
// the silhouettes.
const char* const GlShaders::meshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uHasTexture;
uniform vec2 uTextureScale;
uniform float uLit;
uniform float uAdditive;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform float uOrthographic;
out vec4 fragColor;
void main() {
    vec4 albedo = uColor;
    if (uHasTexture > 0.5) {
        vec2 uv = vUv * uTextureScale;
        albedo *= texture(uTexture, vec2(uv.x, 1.0 - uv.y));
    }
    vec3 color = albedo.rgb;
    if (uLit > 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) {
            n = -n;
        }
        vec3 v = uOrthographic > 0.5 ? -uCameraForward : normalize(uCameraPosition - vWorld);
        float wrap = 0.5;
        float diffuse = max((dot(n, uToLight) + wrap) / (1.0 + wrap), 0.0);
        vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
        vec3 h = normalize(uToLight + v);
        float highlight = pow(max(dot(n, h), 0.0), 32.0) * 0.18;
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.22;
        color = albedo.rgb * (ambient + uLightColor * diffuse) + uLightColor * highlight
              + uSky * rim;
    }
    if (uAdditive > 0.5) {
        fragColor = vec4(color * albedo.a, 1.0);
    } else {
        fragColor = vec4(color, albedo.a);
    }
}
)";

const char* const GlShaders::flatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// MODE: 0 a tinted picture (or plain colour), 1 a line beam whose energy flows along it,
// 2 the stretched-particle beam, cut to its start, end and distance, dissolving with
// uDissolve from 0 (whole) to 1 (gone). The beams add a white-hot core on top of their colour.
// uOutput: 0 straight alpha, 1 added light, 2 premultiplied (see DrawList::Blend::Glow).
const char* const GlShaders::flatFragmentBody = R"(
precision highp float;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uHasTexture;
uniform int uOutput;
uniform vec2 uTextureScale;
uniform vec2 uNoiseScale;
uniform float uScroll;
uniform float uTime;
uniform vec3 uStartPoint;
uniform vec3 uEndPoint;
uniform float uDistance;
uniform float uDissolve;
out vec4 fragColor;

float hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x),
               mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
vec4 picture(vec2 uv) {
    return uHasTexture > 0.5 ? texture(uTexture, vec2(uv.x, 1.0 - uv.y)) : vec4(1.0);
}

void main() {
    vec4 color = vColor;
    vec3 hot = vec3(0.0);
#if MODE == 0
    color *= picture(vec2(vUv.x * uTextureScale.x + uScroll, vUv.y * uTextureScale.y));
#elif MODE == 1
    {
        float across = abs(vUv.y - 0.5) * 2.0;
        float main = vUv.x * uTextureScale.x - uScroll;
        float grain = noise(vec2(vUv.x * uNoiseScale.x * 4.0 - uScroll * 1.7, vUv.y * 3.0));
        float glow = exp(-across * across * 3.0);
        float core = exp(-across * across * 30.0);
        float flow = 0.75 + 0.25 * sin(main * 6.2831853);
        vec4 tex = picture(vec2(main, vUv.y));
        color.rgb *= tex.rgb * (0.8 + 0.4 * grain);
        color.a *= clamp(glow * flow * tex.a * 1.1, 0.0, 1.0);
        hot = vec3(core * flow * 0.55) * tex.a * vColor.a;
    }
#else
    {
        vec3 axis = uEndPoint - uStartPoint;
        float length = max(uDistance, 0.0);
        float s = dot(vWorld - uStartPoint, axis / max(sqrt(dot(axis, axis)), 1e-5));
        if (s < 0.0 || s > length) {
            discard;
        }
        float across = abs(vUv.y - 0.5) * 2.0;
        float dissolve = clamp(uDissolve, 0.0, 1.0);
        float grain = noise(vec2(s * 3.0 - uTime * 4.0, vUv.y * 2.0 + uTime));
        // Dissolving eats the beam in patches before it fades out altogether.
        float keep = smoothstep(dissolve - 0.15, dissolve + 0.15, grain * 0.85 + 0.15);
        float ends = smoothstep(0.0, 0.15, s) * smoothstep(0.0, 0.1, length - s);
        float glow = exp(-across * across * 3.0);
        float core = exp(-across * across * 25.0);
        float pulse = 0.8 + 0.2 * sin(s * 8.0 - uTime * 20.0);
        float strength = keep * ends * (1.0 - dissolve * 0.5);
        vec4 tex = picture(vUv);
        color.rgb *= tex.rgb * (0.8 + 0.4 * grain);
        color.a *= clamp(glow * pulse * 1.2, 0.0, 1.0) * strength * tex.a;
        hot = vec3(core * pulse * 0.6) * strength * tex.a * vColor.a;
    }
#endif
    if (uOutput == 1) {
        fragColor = vec4(color.rgb * color.a + hot, 1.0);
    } else if (uOutput == 2) {
        fragColor = vec4(color.rgb * color.a + hot, color.a);
    } else {
        fragColor = vec4(min(color.rgb + hot, vec3(1.0)), color.a);
    }
}
)";

// The mode is fixed when the source is compiled, so each mode needs a program of its own. Any
// value other than 0 or 1 selects the particle beam, which is the #else branch.
std::string GlShaders::flatFragment(int mode) {
    // The order matters: GLSL ES wants #version first, and MODE has to be defined before the body
    // tests it. Mode 1 gives "#version 300 es", then "#define MODE 1", then the body, which for
    // that reason carries no #version line itself.
    return "#version 300 es\n#define MODE " + std::to_string(mode) + "\n" + flatFragmentBody;
}

}  // namespace glintmoor
