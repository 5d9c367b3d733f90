/*
 * Holds the GLSL ES 3.00 sources of the mesh, shadow, sky and quad shaders as string constants.
 * Some are whole shaders and others are pieces to be joined: a piece without a #version line must
 * come after text that has one, and after the functions it calls. Both mesh vertex paths end in
 * the same Place function, so one fragment shader lights them alike. The shadow shaders write the
 * depths that this fragment shader later compares against, so both sides must transform positions
 * the same way.
 */
#include "engine/render/gl/GlShaders.h"

namespace engine {

// Has no main: the piece joined after it supplies one and calls Place. Dividing by the squared
// scale works because the matrix multiplies one scale back in: on an axis scaled by 2, a normal of
// 1 becomes 1/4 and then 1/2. This holds only for matrices without shear, and the result is not
// unit length. The 1e-12 floor avoids dividing by zero on a flattened axis. Texture coordinates
// come from the unscaled mesh position, so a stretched instance stretches its texture unless
// aTextureST makes up for it.
const char* const GlShaders::kMeshVertexCommon = R"(#version 300 es
// Each instance: its model matrix by columns, its colour and its texture's scale and offset.
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aTextureST;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vShadow;
flat out float vUnlit;

void Place(vec3 position, vec3 normal, vec4 vertexColor, mat4 model, vec4 color, vec4 textureST, float unlit) {
  vec4 world = model * vec4(position, 1.0);
  // Normals through the inverse transpose of rotation times scale: the rotation of
  // the normal divided by the squared scale of each axis.
  mat3 m = mat3(model);
  vec3 scale2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
  vNormal = m * (normal / scale2);
  // Texture coordinates projected along the axis the normal is closest to.
  vec3 n = abs(normal);
  vec2 uv = (n.y >= n.x && n.y >= n.z) ? position.xz : (n.x >= n.z ? position.zy : position.xy);
  vUv = uv * textureST.xy + textureST.zw;
  vWorld = world.xyz;
  vColor = color * vertexColor;
  vShadow = uLightViewProjection * world;
  vUnlit = unlit;
  gl_Position = uViewProjection * world;
}
)";

// Goes after kMeshVertexCommon. Unlit is a uniform here, so it holds for the whole draw, while the
// atlas path carries it per instance.
const char* const GlShaders::kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 8) in vec4 aVertexColor;
uniform float uUnlit;
void main() {
  Place(aPosition, aNormal, aVertexColor, mat4(aModel0, aModel1, aModel2, aModel3), aColor, aTextureST, uUnlit);
}
)";

// Replaces vertex buffers with fetches of three texels per corner: position, normal, colour. With
// first corner 100, vertex 5 and k = 1 the texel is 105 * 3 + 1 = 316, which in a texture 256 wide
// is column 60 of row 1. gl_VertexID must count from 0 within each instance. A mesh of 10
// triangles uses vertices 0 to 29, and the rest of its slot is past the mesh.
const char* const GlShaders::kAtlasCorners = R"(
layout(location = 9) in vec4 aShape;  // first corner in the atlas, triangles, unlit
uniform highp sampler2D uCorners;
// The kth texel of the corner this vertex of the slot stands for.
vec4 Corner(int k) {
  int texel = (int(aShape.x) + gl_VertexID) * 3 + k;
  int width = textureSize(uCorners, 0).x;
  return texelFetch(uCorners, ivec2(texel % width, texel / width), 0);
}
// Slots are rounded up to a size class: the corners past the mesh's own collapse
// outside the view and draw nothing.
bool PastTheMesh() { return gl_VertexID >= int(aShape.y) * 3; }
)";

// Needs both kMeshVertexCommon and kAtlasCorners ahead of it. The cut falls on a multiple of three
// vertices, so a triangle is either wholly drawn or wholly collapsed, never stretched between the
// two. x = 2 with w = 1 lies outside the clip volume.
const char* const GlShaders::kAtlasMeshVertex = R"(
void main() {
  if (PastTheMesh()) {
    vWorld = vec3(0.0);
    vNormal = vec3(0.0, 1.0, 0.0);
    vColor = vec4(0.0);
    vUv = vec2(0.0);
    vShadow = vec4(0.0);
    vUnlit = 0.0;
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    return;
  }
  Place(Corner(0).xyz, Corner(1).xyz, Corner(2), mat4(aModel0, aModel1, aModel2, aModel3), aColor, aTextureST,
        aShape.z);
}
)";

const char* const GlShaders::kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vShadow;
flat in float vUnlit;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uHollow;  // ground height, depth, shade
uniform float uShadowStrength;
uniform float uShadowTexel;
out vec4 fragColor;

vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToDisplay(vec3 c) { return sqrt(max(c, vec3(0.0))); }

float Shadow(float facing) {
  if (uShadowStrength <= 0.0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Slope-scaled bias keeps lit faces free of acne; four filtered taps soften the edge.
  p.z -= uShadowTexel * (1.5 + 3.0 * (1.0 - facing));
  float o = uShadowTexel * 0.75;
  float sum = texture(uShadowMap, vec3(p.xy + vec2(-o, -o), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(o, -o), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(-o, o), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(o, o), p.z));
  return mix(1.0, sum * 0.25, uShadowStrength);
}

void main() {
  vec4 base = vColor * texture(uTexture, vUv);
  vec3 albedo = ToLinear(base.rgb);
  vec3 lit = albedo;
  if (vUnlit < 0.5) {
    vec3 n = normalize(vNormal);
    float facing = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    float hollow = 1.0 - uHollow.z * clamp((uHollow.x - vWorld.y) / uHollow.y, 0.0, 1.0);
    lit = albedo * (ambient + uLightColor * facing * Shadow(facing)) * hollow;
  }
  float fog = smoothstep(uFogRange.x, uFogRange.y, distance(vWorld, uCameraPosition));
  lit = mix(lit, ToLinear(uFogColor), fog);
  fragColor = vec4(ToDisplay(lit), base.a);
}
)";

// Multiplies by the same matrices as vShadow in Place; if the two drift apart, shadows shift off
// their casters. The model columns keep locations 2 to 5, as in the mesh shaders.
const char* const GlShaders::kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// Goes after kAtlasCorners, but not together with kMeshVertexCommon, which already declares the
// same model attributes. It reads only the position texel.
const char* const GlShaders::kAtlasShadowVertex = R"(
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  if (PastTheMesh()) {
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    return;
  }
  gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(Corner(0).xyz, 1.0);
}
)";

// Depth comes from gl_Position without any code here, so the colour is just a constant.
const char* const GlShaders::kShadowFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs no vertex buffer: vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3). Depth is
// exactly 1, the far plane, so a depth test of "less" against a buffer cleared to 1 would reject
// it.
const char* const GlShaders::kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Both branches start from uHorizon at up = 0, so there is no seam. The power 0.6 lifts the blend
// quickly near the horizon (up = 0.1 is already about a quarter zenith), and the ground colour is
// full from up = -0.25 down.
const char* const GlShaders::kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;  // scaled by the half-width of the view at distance 1
uniform vec3 uUp;     // scaled by its half-height
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
  vec3 direction = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
  float up = direction.y;
  vec3 sky = up >= 0.0 ? mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.6))
                       : mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
  fragColor = vec4(sky, 1.0);
}
)";

// aCorner runs from 0 to 1, so aOrigin is a corner of the quad and not its centre. V is flipped:
// corner y = 0 takes aUv.w and y = 1 takes aUv.y. The axes place the quad, while aSizeKind.xy only
// gives the units in which the fragment shader measures shapes.
const char* const GlShaders::kQuadVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aOrigin;
layout(location = 2) in vec3 aAxisX;
layout(location = 3) in vec3 aAxisY;
layout(location = 4) in vec4 aSizeKind;
layout(location = 5) in vec4 aColor;
layout(location = 6) in vec4 aUv;
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vSizeKind;
void main() {
  vLocal = aCorner * aSizeKind.xy;
  vUv = vec2(mix(aUv.x, aUv.z, aCorner.x), mix(aUv.w, aUv.y, aCorner.y));
  vColor = aColor;
  vSizeKind = aSizeKind;
  gl_Position = uViewProjection * vec4(aOrigin + aCorner.x * aAxisX + aCorner.y * aAxisY, 1.0);
}
)";

// Kind picks the shape: 0 rounded rectangle with radius in w, 1 ellipse, 2 glyph, 3 soft disc; the
// tests sit at halves because it travels as a float. For a 10 by 4 rectangle of radius 1, the
// centre gives q = (-4, -1) and distance -2, the way to the nearest edge. Kinds 1 and 3 divide by
// the size, so neither side may be zero. Colour is not multiplied by alpha, which blending must
// do. The discard keeps nearly clear pixels from writing depth.
const char* const GlShaders::kQuadFragment = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vSizeKind;
uniform sampler2D uAtlas;
uniform float uAtlasEdge;
uniform float uAtlasSlope;  // field change per atlas texel
out vec4 fragColor;

// Coverage of a signed distance d (negative inside), antialiased over one pixel.
float Cover(float d) {
  float w = max(fwidth(d), 1e-5);
  return clamp(0.5 - d / w, 0.0, 1.0);
}

// How much of the pixel at uv the glyph's outline covers. Up close the field is cut
// sharp over about a pixel. Where the atlas is seen smaller than its texels (text far
// down the road, or small on a small screen) one sample would often land beside a
// stroke thinner than the pixel (the I of a distant FINISH): four samples spread over
// the pixel each cover a quarter of it, and the outline is let out by up to a quarter
// of a pixel so the thinnest strokes stay readable. The atlas has no mipmaps: averaging
// a distance field wears its strokes away.
float GlyphCoverage(vec2 uv) {
  vec2 dx = dFdx(uv);
  vec2 dy = dFdy(uv);
  vec2 texels = vec2(textureSize(uAtlas, 0));
  float texelsPerPixel = max(length(dx * texels), length(dy * texels));
  if (texelsPerPixel <= 1.0) {
    float field = textureLod(uAtlas, uv, 0.0).r;
    float w = max(uAtlasSlope * texelsPerPixel, 1e-4) * 0.7;
    return smoothstep(uAtlasEdge - w, uAtlasEdge + w, field);
  }
  float w = uAtlasSlope * texelsPerPixel * 0.35;
  float edge = uAtlasEdge - uAtlasSlope * min(texelsPerPixel - 1.0, 4.0) * 0.25;
  float sum = 0.0;
  sum += smoothstep(edge - w, edge + w, textureLod(uAtlas, uv - 0.25 * dx - 0.25 * dy, 0.0).r);
  sum += smoothstep(edge - w, edge + w, textureLod(uAtlas, uv + 0.25 * dx - 0.25 * dy, 0.0).r);
  sum += smoothstep(edge - w, edge + w, textureLod(uAtlas, uv - 0.25 * dx + 0.25 * dy, 0.0).r);
  sum += smoothstep(edge - w, edge + w, textureLod(uAtlas, uv + 0.25 * dx + 0.25 * dy, 0.0).r);
  return sum * 0.25;
}

void main() {
  vec2 size = vSizeKind.xy;
  float kind = vSizeKind.z;
  float alpha;
  if (kind < 0.5) {
    vec2 halfSize = size * 0.5;
    float r = vSizeKind.w;
    vec2 q = abs(vLocal - halfSize) - halfSize + r;
    alpha = Cover(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r);
  } else if (kind < 1.5) {
    vec2 p = (vLocal - size * 0.5) / (size * 0.5);
    // Distance to the ellipse, close enough for a clean edge.
    float d = (length(p) - 1.0) * min(size.x, size.y) * 0.5;
    alpha = Cover(d);
  } else if (kind < 2.5) {
    alpha = GlyphCoverage(vUv);
  } else {
    float d = length(vLocal / size * 2.0 - 1.0);
    alpha = 1.0 - smoothstep(0.35, 1.0, d);
  }
  fragColor = vec4(vColor.rgb, vColor.a * alpha);
  if (fragColor.a <= 0.002) discard;
}
)";

}  // namespace engine
