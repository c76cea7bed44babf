// Particle traces on screen. Lines, points, vectors and tails go through
// the fixed pipeline; spheres, cylinders and comets are impostors whose
// shape the fragment programs make, so a trace of thousands of points
// stays a handful of quads per point.
#include "XJOParticleTraceDraw.h"

#include "XJOColorLegend.h"
#include "XJOConstants.h"
#include "XJODerivedObjects.h"
#include "XJODrawContext.h"
#include "XJOFrameSetSettings.h"
#include "XJOGLExtensions.h"
#include "XJOParticleTrace.h"
#include "XJOPick.h"
#include "XJORayTests.h"
#include "XJORenderContext.h"
#include "XJOShaderProgram.h"
#include "XJOTolerance.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
#ifndef GL_TEXTURE0
#define GL_TEXTURE0 0x84C0
#define GL_TEXTURE1 0x84C1
#endif
#ifndef GL_LIGHT_MODEL_COLOR_CONTROL
#define GL_LIGHT_MODEL_COLOR_CONTROL 0x81F8
#define GL_SEPARATE_SPECULAR_COLOR 0x81FA
#define GL_SINGLE_COLOR 0x81F9
#endif

namespace XJParticleTraceDrawImpl
{
// Components above this value count as undefined. It lies just under the largest float, about
// 3.4e38, so a result's "no value" marker near the top of the range is caught without testing for
// one exact number.
const float kUndefined = 2.99e38f;

// A vector counts as defined when none of its components exceeds the limit. NaN fails each of
// these comparisons, so it is reported as undefined too. Large negative components pass, because
// just the upper side is tested.
bool Defined(const XJVector& v)
{
    return v.x <= kUndefined && v.y <= kUndefined && v.z <= kUndefined;
}

// Spheres and comet heads: a view-aligned quad whose fragments outside the
// unit circle are dropped and whose depth moves to the sphere's front.
const char* const kSphereVertex =
    "uniform float u_fSphereRadius;\n"
    "uniform float u_fRadius;\n"
    "uniform float u_fHaloSize;\n"
    "uniform int u_iDrawMode;\n"
    "varying vec2 v_circle;\n"
    "varying vec4 v_eye;\n"
    "varying float v_radius;\n"
    "varying float v_alpha;\n"
    "void main()\n"
    "{\n"
    "#ifdef COMET\n"
    "    float radius = u_fRadius;\n"
    "#else\n"
    "    float radius = u_fSphereRadius;\n"
    "#endif\n"
    "    vec2 corner = gl_MultiTexCoord1.xy;\n"
    "#if defined(HALO) && !defined(COMET)\n"
    "    corner *= 1.0 + u_fHaloSize;\n"
    "#endif\n"
    "    vec4 eye = gl_ModelViewMatrix * gl_Vertex;\n"
    "    v_alpha = gl_Color.a;\n"
    "#ifdef COMET\n"
    "    if (u_iDrawMode == 2)\n"
    "    {\n"
    "        vec3 t = normalize(gl_NormalMatrix * gl_Normal);\n"
    "        vec3 side = normalize(cross(t, eye.xyz));\n"
    "        eye.xyz += side * gl_MultiTexCoord1.x * radius * gl_MultiTexCoord1.z;\n"
    "        corner = vec2(0.0, 0.0);\n"
    "        v_alpha = gl_MultiTexCoord1.w;\n"
    "    }\n"
    "    else\n"
    "#endif\n"
    "    eye.xy += corner * radius;\n"
    "    v_circle = corner;\n"
    "    v_eye = eye;\n"
    "    v_radius = radius;\n"
    "    gl_Position = gl_ProjectionMatrix * eye;\n"
    "    gl_FrontColor = gl_Color;\n"
    "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "}\n";

// The quad's interior is shaded as a ball: rr is the squared distance from the centre, and
// fragments at 1 or beyond are dropped. Depth is taken from the eye position moved towards the
// viewer by radius * sqrt(1 - rr), so spheres cut into each other and into other geometry along
// curved lines. The mapping 0.5 * z + 0.5 expects the default depth range. The comet tail returns
// early but still writes gl_FragDepth, since a shader that writes it on one path must write it on
// each path.
const char* const kSphereFragment =
    "uniform float u_fHaloSize;\n"
    "uniform vec3 u_f3Smoothness;\n"
    "uniform sampler2D u_s2DFringeTexture;\n"
    "uniform int u_iDrawMode;\n"
    "varying vec2 v_circle;\n"
    "varying vec4 v_eye;\n"
    "varying float v_radius;\n"
    "varying float v_alpha;\n"
    "void main()\n"
    "{\n"
    "#ifdef FRINGESCALARS\n"
    "    vec4 colour = texture2D(u_s2DFringeTexture, gl_TexCoord[0].st);\n"
    "#else\n"
    "    vec4 colour = gl_Color;\n"
    "#endif\n"
    "#ifdef COMET\n"
    "    if (u_iDrawMode == 2)\n"
    "    {\n"
    "        gl_FragColor = vec4(colour.rgb, v_alpha);\n"
    "        gl_FragDepth = gl_FragCoord.z;\n"
    "        return;\n"
    "    }\n"
    "#endif\n"
    "    float rr = dot(v_circle, v_circle);\n"
    "    if (rr >= 1.0)\n"
    "        discard;\n"
    "    vec3 n = normalize(vec3(v_circle, 1.0 - rr));\n"
    "    vec3 toEye = normalize(-v_eye.xyz);\n"
    "    float diffuse = max(dot(n, toEye), 0.0);\n"
    "    vec3 h = normalize(toEye + vec3(0.0, 0.0, 1.0));\n"
    "    float specular = pow(max(dot(n, h), 0.0), 20.0);\n"
    "    vec3 c = (0.1 + 0.8 * diffuse) * colour.rgb + 0.4 * specular;\n"
    "    float alpha = v_alpha;\n"
    "#if defined(HALO) && !defined(COMET)\n"
    "    float ring = sqrt(rr) * (1.0 + u_fHaloSize);\n"
    "    c = mix(c, vec3(1.0), smoothstep(1.0 - u_f3Smoothness.z, 1.0, ring));\n"
    "#endif\n"
    "#ifndef COMET\n"
    "    alpha = 1.0 - smoothstep(u_f3Smoothness.x, u_f3Smoothness.y, rr);\n"
    "#endif\n"
    "    gl_FragColor = vec4(c, alpha);\n"
    "    vec4 front = v_eye + vec4(0.0, 0.0, v_radius * sqrt(1.0 - rr), 0.0);\n"
    "    vec4 clip = gl_ProjectionMatrix * front;\n"
    "    gl_FragDepth = 0.5 * (clip.z / clip.w) + 0.5;\n"
    "}\n";

// Cylinders: each point twice, pushed sideways across tangent and view.
const char* const kCylinderVertex =
    "uniform float u_fCylinderRadius;\n"
    "uniform float u_fHaloSize;\n"
    "uniform vec3 u_f3ScalarMinMax;\n"
    "varying float v_side;\n"
    "varying float v_arrow;\n"
    "varying float v_tangentZ;\n"
    "void main()\n"
    "{\n"
    "    float radius = u_fCylinderRadius;\n"
    "#ifdef RADIUS_MAPPING\n"
    "    float f = u_f3ScalarMinMax.z > 0.0\n"
    "        ? clamp((gl_MultiTexCoord1.y - u_f3ScalarMinMax.x) / u_f3ScalarMinMax.z, 0.0, 1.0)\n"
    "        : 1.0;\n"
    "    radius = (0.5 + 19.5 * f) * radius / 20.0;\n"
    "#endif\n"
    "    float side = gl_MultiTexCoord1.x;\n"
    "#ifdef HALO\n"
    "    side *= 1.0 + u_fHaloSize;\n"
    "#endif\n"
    "    vec4 eye = gl_ModelViewMatrix * gl_Vertex;\n"
    "    vec3 t = normalize(gl_NormalMatrix * gl_Normal);\n"
    "    vec3 across = cross(t, normalize(eye.xyz));\n"
    "    if (dot(across, across) > 1e-12)\n"
    "        across = normalize(across);\n"
    "    eye.xyz += across * side * radius;\n"
    "    v_side = side;\n"
    "    v_arrow = gl_MultiTexCoord1.z;\n"
    "    v_tangentZ = t.z;\n"
    "    gl_Position = gl_ProjectionMatrix * eye;\n"
    "    gl_FrontColor = gl_Color;\n"
    "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "}\n";

const char* const kCylinderFragment =
    "uniform float u_fHaloSize;\n"
    "uniform vec3 u_f3Smoothness;\n"
    "uniform sampler2D u_s2DFringeTexture;\n"
    "uniform sampler2D u_s2ArrowTexture;\n"
    "uniform float u_fArrowRepeat;\n"
    "varying float v_side;\n"
    "varying float v_arrow;\n"
    "varying float v_tangentZ;\n"
    "void main()\n"
    "{\n"
    "#ifdef FRINGESCALARS\n"
    "    vec4 colour = texture2D(u_s2DFringeTexture, gl_TexCoord[0].st);\n"
    "#else\n"
    "    vec4 colour = gl_Color;\n"
    "#endif\n"
    "    float x = v_side;\n"
    "#ifdef HALO\n"
    "    float halo = x;\n"
    "    x = clamp(x, -1.0, 1.0);\n"
    "#endif\n"
    "    float z = sqrt(max(1.0 - x * x, 0.0));\n"
    "    float diffuse = z;\n"
    "    float specular = 0.7 * pow(z, 35.0);\n"
    "    float ambient = 0.3 * v_tangentZ * v_tangentZ;\n"
    "    vec3 c = (ambient + diffuse * diffuse) * colour.rgb + specular;\n"
    "    float s = mod(v_arrow, max(u_fArrowRepeat, 1.0));\n"
    "    float v = s < 1.0 ? texture2D(u_s2ArrowTexture, vec2(0.5 * (x + 1.0), s)).r : 0.0;\n"
    "    c = c * (1.0 - 0.3 * v) + 0.4 * v;\n"
    "#ifdef HALO\n"
    "    c = mix(c, vec3(1.0), smoothstep(u_f3Smoothness.x, u_f3Smoothness.y, abs(halo)));\n"
    "#endif\n"
    "    gl_FragColor = vec4(c, colour.a);\n"
    "}\n";

// One family of shader programs. A variant's ID is base plus its mod bits, and the three name
// formats each take that mod as their single %d, so each variant gets its own name. The comet flag
// leads to the COMET define, by which comets reuse the sphere sources.
struct ProgramKind
{
    int base;
    int mods;
    const char* name;
    const char* vertexName;
    const char* fragmentName;
    const char* vertex;
    const char* fragment;
    bool comet;
};

// PrepareShaderProgram picks entries by position and later compares against their addresses: 0 is
// spheres, 1 cylinders, 2 comets. Reordering the table therefore changes which uniforms a program
// is given.
const ProgramKind kKinds[3] = {
    {kXJParticleSphereProgram, 4, "SphereShaderProgram (mod %d)",
     "SphereShaderProgramVertexSource (mod %d)", "SphereShaderProgramFragmentSource (mod %d)",
     kSphereVertex, kSphereFragment, false},
    {kXJParticleCylinderProgram, 8, "CylinderShaderProgram (mod %d)",
     "CylinderShaderProgramVertexSource (mod %d)", "CylinderShaderProgramFragmentSource (mod %d)",
     kCylinderVertex, kCylinderFragment, false},
    {kXJParticleCometProgram, 4, "CometShaderProgram (mod %d)",
     "CometsShaderProgramVertexSource (mod %d)", "CometsShaderProgramFragmentSource (mod %d)",
     kSphereVertex, kSphereFragment, true},
};

// The format must hold exactly one integer conversion. snprintf cuts off what does not fit in 96
// characters; the longest name in kKinds is well below that.
XJString Named(const char* format, int mod)
{
    char text[96];
    std::snprintf(text, sizeof(text), format, mod);
    return XJString(text);
}

// Returns null both for a missing array and for an ID that is not registered yet;
// PrepareShaderProgram takes null as the signal to build the program.
XJShaderProgram* FindProgram(XJShaderProgramINPArray* programs, int id)
{
    const int i = programs ? programs->IndexOfID(id) : -1;
    return i >= 0 ? programs->GetAt(i) : nullptr;
}

bool HasLegendColors(const XJColorLegend* legend)
{
    return legend != nullptr;
}

// The legend is dereferenced unchecked, so callers test it first, mostly through their fringe
// flag. Colour bytes 0 to 255 become 0.0 to 1.0.
void SetIndexColor(const XJColorLegend* legend, int index, float alpha = 1.0f)
{
    XJColor c;
    legend->GetColorOfIndex(index, &c);
    glColor4f(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha);
}

void SetColor(const XJColor& c, float alpha = 1.0f)
{
    glColor4f(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha);
}

// Colour of point i: by its colour index with fringes, the legend's
// undefined colour without indices.
void PointColor(const XJDisplayParticleTrace& trace, int i, const XJColorLegend* legend,
                float alpha = 1.0f)
{
    // The index array may be shorter than the trace, or empty, so each access is bounds checked.
    // The legend has to be non-null on both branches, as the undefined colour comes from it as
    // well.
    const std::vector<uint16_t>& indices = trace.GetColorIndices();
    if (size_t(i) < indices.size())
        SetIndexColor(legend, indices[size_t(i)], alpha);
    else
        SetColor(legend->GetUndefinedColor(), alpha);
}

// Index of the last point to draw. An incremental trace stops at the current point k, while k = -1
// (no point for the current time) selects the whole trace. With 50 points, k = 12 gives 12 and k =
// -1 gives 49. An empty trace without a k gives -1, which makes the callers' loops run zero times.
int LastDrawn(const XJDisplayParticleTrace& trace, const XJParticleTraceAttributes& a, int k)
{
    return a.m_bIncremental && k != -1 ? k : trace.GetNumPoints() - 1;
}

XJOGLExtensions* Extensions(XJDrawContext* dc)
{
    XJRenderContext* rc = dc ? dc->GetRenderContext() : nullptr;
    return rc ? rc->GetGLExtensions() : nullptr;
}

// The impostor shaders read their per-vertex data from texture unit 1, as corner or side, scalar,
// width or arrow position, and alpha. Like glTexCoord, this sets current state, so it must come
// before the glVertex it belongs to.
void MultiTexCoord1(XJOGLExtensions* ext, float s, float t, float r, float q)
{
    if (ext)
        ext->glMultiTexCoord4f(GL_TEXTURE1, s, t, r, q);
}

// Texture unit 0 gets the legend's texture for the fringe programs.
void BindLegendTexture(XJDrawContext* dc, const XJParticleTraceDrawInfo& info, bool fringe)
{
    // A negative list number, the default in XJParticleTraceDrawInfo, means there is no legend
    // texture and leaves the texture state alone.
    if (fringe && info.m_iLegendTextureList >= 0)
        dc->CallFrameSetDisplayList(true, info.m_iLegendTextureList);
}

// Whether lines take the legend's texture: a legend that draws its fringes
// through a texture, and a texture list of the frame set for it.
bool LinesTextured(XJDrawContext* dc, const XJParticleTraceDrawInfo& info, bool fringe)
{
    // The test for dc matters to DrawTrace, which calls SetTextureModulate on it without a further
    // check once this returns true.
    const XJColorLegend* legend = info.m_pColorLegend;
    return fringe && dc && legend && info.m_iLegendTextureList >= 0 &&
           legend->GetTexturedFringes() && legend->HasColorTexture();
}

// Texturing off through the draw context, so that its record of the state
// stays true and the next trace's texture is bound again.
void TextureOff(XJDrawContext* dc)
{
    if (dc)
        dc->CallFrameSetDisplayList(false, -1);
    // Called directly as well, so texturing is also off when there is no draw context to go
    // through.
    glDisable(GL_TEXTURE_2D);
}

// True implies that dc, its render context and its program array all exist. PrepareShaderProgram
// relies on this and uses them without testing again.
bool GLSLAvailable(XJDrawContext* dc)
{
    XJRenderContext* rc = dc ? dc->GetRenderContext() : nullptr;
    return rc && dc->GetShaderPrograms() && XJShaderProgram::IsGLSLSupported(rc);
}

} // namespace XJParticleTraceDrawImpl

// The defaults describe a still picture. A current image of -1 is raised to 0 where timeline
// offsets are computed, a legend texture list of -1 means none, and null vector settings suppress
// vectors altogether.
XJParticleTraceDrawInfo::XJParticleTraceDrawInfo()
    : m_fCurrentTime(0.0f), m_bCurrentFrame(true), m_bUseShaderCylinders(false), m_iNumImages(0),
      m_iCurrentImage(-1), m_fTimeMin(0.0f), m_fTimeMax(0.0f), m_bParticleAnimation(false),
      m_iNumAnimationFrames(0), m_pColorLegend(nullptr), m_pVectorSettings(nullptr),
      m_iLegendTextureList(-1)
{
}

// -- the arrow texture ------------------------------------------------------------

XJParticleTraceTextureContext::XJParticleTraceTextureContext()
    : XJContextObject(kKey, XJString("Particle Trace Texture Object")), m_texture(0)
{
}

XJParticleTraceTextureContext::~XJParticleTraceTextureContext() = default;

// The kind sits beside the other cached objects' kinds; the key (1234) is
// the number the object is registered under.
int XJParticleTraceTextureContext::GetClassTypeId()
{
    return XJ_CONTEXT_OBJECT_PARTICLE_TRACE_TEXTURE;
}

int XJParticleTraceTextureContext::GetTypeId()
{
    return GetClassTypeId();
}

// The destructor makes no GL call, so the texture is freed here, and the GL context that owns it
// must be current. Resetting the name to 0 makes a second call harmless and lets BindArrowTexture
// build the texture again.
void XJParticleTraceTextureContext::Release(XJRenderContext*)
{
    if (m_texture)
        glDeleteTextures(1, &m_texture);
    m_texture = 0;
}

// Creates the texture on first use and just binds it afterwards. It ends up bound to unit 1, where
// the cylinder program's sampler looks for it. Without the GL extensions the unit cannot be
// selected, and the method returns false before touching any state.
bool XJParticleTraceTextureContext::BindArrowTexture(XJRenderContext* renderContext)
{
    XJOGLExtensions* ext = renderContext ? renderContext->GetGLExtensions() : nullptr;
    if (!ext)
        return false;
    ext->glActiveTexture(GL_TEXTURE1);
    if (!m_texture)
    {
        uint8_t texels[64 * 64];
        XJParticleTraceMakeArrowTexels(texels);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE8, 64, 64, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                     texels);
        // Only level 0 is uploaded. The default minification filter expects mipmaps and would
        // leave the texture incomplete, so plain linear filtering has to be set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // S runs across the tube and is clamped, so one edge does not bleed into the other. T runs
        // along the trace and wraps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    else
        glBindTexture(GL_TEXTURE_2D, m_texture);
    // Unit 0 must be active again on return, because the legend texture and the fixed pipeline
    // calls in this code work on it without selecting it.
    ext->glActiveTexture(GL_TEXTURE0);
    return m_texture != 0;
}

// -- programs ---------------------------------------------------------------------

bool XJParticleTraceDrawer::IsParticleProgramID(int id)
{
    // The ranges hold four sphere, eight cylinder and four comet variants, matching the mod bits
    // of PrepareShaderProgram. If another mod bit or a different base is introduced, these ranges
    // have to follow, or EndShaderPrograms will leave the new variants in use.
    return (id >= 10010 && id <= 10013) || (id >= 10020 && id <= 10027) ||
           (id >= 10030 && id <= 10033);
}

// Ends the particle programs that are in use on this context and leaves programs with other IDs
// alone. Draw calls it before fixed pipeline work, and PrepareShaderProgram before switching from
// one program to another. Without a context or program array it does nothing.
void XJParticleTraceDrawer::EndShaderPrograms(XJDrawContext* dc)
{
    XJRenderContext* rc = dc ? dc->GetRenderContext() : nullptr;
    XJShaderProgramINPArray* programs = dc ? dc->GetShaderPrograms() : nullptr;
    if (!rc || !programs)
        return;
    bool arrowUnit = false;
    for (int i = 0; i < programs->GetNumItems(); ++i)
    {
        XJShaderProgram* p = programs->GetAt(i);
        if (p && IsParticleProgramID(p->GetID()) && p->IsInUseOn(rc))
        {
            p->EndUse(rc);
            arrowUnit |= p->GetID() >= 10020;
        }
    }
    // The cylinder and comet programs read the arrow texture from unit 1:
    // what is drawn next must not find it still bound there.
    XJOGLExtensions* ext = arrowUnit ? rc->GetGLExtensions() : nullptr;
    if (ext)
    {
        ext->glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        ext->glActiveTexture(GL_TEXTURE0);
    }
}

// Finds or builds the program variant for these attributes, puts it in use and sets its uniforms
// and the texture of unit 1. On false the callers may not draw impostors: spheres and cylinders
// then fall back to lines or points, comets draw nothing. On true the program stays in use after
// the caller is done, so following traces of the same kind need no switch.
bool XJParticleTraceDrawer::PrepareShaderProgram(XJDrawContext* dc,
                                                 const XJParticleTraceAttributes& a,
                                                 const XJColorLegend* legend, int* programID)
{
    using namespace XJParticleTraceDrawImpl;
    if (!a.m_bDraw3DPrimitives || !GLSLAvailable(dc))
        return false;
    const ProgramKind* kind = nullptr;
    if (a.m_iDrawStyle == 1)
        kind = &kKinds[1];
    else if (a.m_iDrawStyle == 2)
        kind = &kKinds[0];
    else if (a.m_iDrawStyle == 4)
        kind = &kKinds[2];
    else
        return false;
    const bool fringe = a.m_bFringes && legend;
    // Each bit selects a define: 1 halo, 2 fringes, 4 radius mapping, the last for cylinders
    // alone. A cylinder with fringes and radius mapping but no halo has mod 0 + 2 + 4 = 6. Fringes
    // and radius mapping need a legend, since colours and scalar range come from it.
    int mod = (a.m_bShowHalo ? 1 : 0) + (fringe ? 2 : 0);
    if (kind == &kKinds[1] && a.m_bRadiusMapping && legend)
        mod += 4;
    const int id = kind->base + mod;
    XJRenderContext* rc = dc->GetRenderContext();
    XJShaderProgramINPArray* programs = dc->GetShaderPrograms();
    XJShaderProgram* program = FindProgram(programs, id);
    if (!program)
    {
        program = new (std::nothrow) XJShaderProgram(id, Named(kind->name, mod));
        if (!program)
            return false;
        // The program keeps these sources by reference, defines and all.
        XJShaderSource* vertex = new (std::nothrow) XJShaderSource(
            XJShaderSource::kVertex, Named(kind->vertexName, mod), XJString(kind->vertex));
        XJShaderSource* fragment = new (std::nothrow) XJShaderSource(
            XJShaderSource::kFragment, Named(kind->fragmentName, mod), XJString(kind->fragment));
        // At this point the program has not been given the sources, so all three objects are
        // released separately; deleting a null pointer does nothing.
        if (!vertex || !fragment)
        {
            delete vertex;
            delete fragment;
            delete program;
            return false;
        }
        // Defines are added per variant before Assemble, as they decide which parts of the shared
        // source text are compiled. RADIUS_MAPPING goes to the vertex source alone because the
        // fragment source does not test it.
        auto define = [&](const char* macro, bool both) {
            vertex->AddDefine(XJString(macro));
            if (both)
                fragment->AddDefine(XJString(macro));
        };
        if (kind->comet)
            define("COMET", true);
        if (mod & 1)
            define("HALO", true);
        if (mod & 2)
            define("FRINGESCALARS", true);
        if (mod & 4)
            define("RADIUS_MAPPING", false);
        program->SetVertexShader(vertex);
        program->SetFragmentShader(fragment);
        if (!programs->Add(program))
        {
            delete program;
            return false;
        }
        // A program that fails to assemble stays in the array. The next call finds it by ID, sees
        // that it is not assembled, and the message it left behind stops another attempt, so a
        // broken shader is not compiled again for each trace and frame.
        if (program->Assemble(rc) != 1)
            return false;
    }
    else if (!program->IsAssembled())
    {
        // One failed attempt is enough: its message stays for the log.
        if (program->GetLastMessage().GetLength() > 0 || program->Assemble(rc) != 1)
            return false;
    }
    // The previous particle program is ended before the new one begins. If the wanted program is
    // already in use this is skipped, but the uniforms below are still set, because radius, halo
    // and legend range can differ from trace to trace.
    if (!program->IsInUseOn(rc))
    {
        EndShaderPrograms(dc);
        if (program->BeginUse(rc) != 1)
            return false;
    }
    const float radius = XJDisplayParticleTrace::GetFeatureRadius(a, dc->GetSceneSize());
    const float f = a.m_fSmoothFactor;
    // Sampler uniforms take the unit number, not a texture name: 0 for the legend texture bound by
    // BindLegendTexture, 1 for the arrows.
    if (fringe)
        program->SetUniform1i(XJString("u_s2DFringeTexture"), 0);
    if (kind == &kKinds[1])
    {
        program->SetUniform1i(XJString("u_s2ArrowTexture"), 1);
        program->SetUniform1f(XJString("u_fArrowRepeat"), float(a.m_iArrowRepeatFactor));
        program->SetUniform1f(XJString("u_fCylinderRadius"), radius);
        if (mod & 1)
        {
            program->SetUniform1f(XJString("u_fHaloSize"), a.m_fHaloSize);
            // The white border fades in between x and y. With a smooth factor of 0.1 it starts at
            // 0.9 of the radius and is full at 1.1; a halo size of 0.2 widens the ribbon to 1.2,
            // so the outer part is solid white.
            program->SetUniform3f(XJString("u_f3Smoothness"), 1.0f - f, 1.0f + f, f);
        }
        if (mod & 4)
        {
            const XJFloatRange& r = legend->GetRange();
            // The third value is the width of the range. The shader maps a scalar to f between 0
            // and 1 and the radius to (0.5 + 19.5 * f) / 20 of the full one. For a range of 10 to
            // 30, scalar 10 gives 0.025, 20 gives 0.5125 and 30 gives 1. A range of zero width
            // yields f = 1, which avoids a division by zero.
            program->SetUniform3f(XJString("u_f3ScalarMinMax"), r.min, r.max, r.max - r.min);
        }
    }
    else if (kind == &kKinds[0])
    {
        program->SetUniform1f(XJString("u_fSphereRadius"), radius);
        if (mod & 1)
            program->SetUniform1f(XJString("u_fHaloSize"), a.m_fHaloSize);
        // Set with or without a halo, because the sphere shader also derives its rim alpha from x
        // and y. With a factor of 0.1 alpha is 1 up to rr = 0.9 and has dropped to 0.5 at rr = 1,
        // where fragments are discarded.
        program->SetUniform3f(XJString("u_f3Smoothness"), 1.0f - f, 1.0f + f, f);
    }
    else
    {
        program->SetUniform1f(XJString("u_fRadius"), radius);
        // Mode 1 is the head. DrawComets switches to 2 for each tail and back to 1 for the next
        // head.
        program->SetUniform1i(XJString("u_iDrawMode"), 1);
    }
    XJOGLExtensions* ext = Extensions(dc);
    if (a.m_bShowDirectionTexture && kind == &kKinds[1])
    {
        // The arrow texture is a context object looked up by key and type, so the traces drawn in
        // one context share a single copy. It is created the first time a cylinder trace asks for
        // direction arrows.
        int index = dc->FindContextObjectIndex(XJParticleTraceTextureContext::kKey,
                                               XJParticleTraceTextureContext::GetClassTypeId());
        XJParticleTraceTextureContext* texture =
            index >= 0 ? static_cast<XJParticleTraceTextureContext*>(dc->GetContextObject(index))
                       : nullptr;
        if (!texture)
        {
            texture = new (std::nothrow) XJParticleTraceTextureContext;
            // An object the context did not accept is deleted at once, and the tubes are still
            // drawn: a missing arrow texture does not make the preparation fail.
            if (texture && !dc->AddContextObject(texture))
            {
                delete texture;
                texture = nullptr;
            }
        }
        if (texture)
            texture->BindArrowTexture(rc);
    }
    else if (ext)
    {
        // Unit 1 may still hold the arrows of an earlier trace. With texture object 0 bound, and
        // no image loaded into it, the cylinder shader samples black and shows no arrows.
        ext->glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        ext->glActiveTexture(GL_TEXTURE0);
    }
    if (programID)
        *programID = id;
    return true;
}

// -- fixed-pipeline pieces ----------------------------------------------------------

namespace XJParticleTraceDrawImpl
{
// Points first..last as one primitive, coloured per point with fringes, or
// in white with the legend texture's coordinate of each point's index.
void DrawVertices(const XJDisplayParticleTrace& trace, GLenum mode, int first, int last,
                  bool fringe, const XJColorLegend* legend, bool textured = false)
{
    // The callers set the colour beforehand when fringes are off, as this function then issues
    // none per point. If first is greater than last, an empty primitive results and nothing is
    // drawn.
    const std::vector<uint16_t>& indices = trace.GetColorIndices();
    // White keeps the looked-up legend colour unchanged even where the texture is multiplied by
    // the current colour.
    if (textured)
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(mode);
    for (int i = first; i <= last; ++i)
    {
        if (textured && fringe && legend)
        {
            // Points without a colour index use index 0. The legend's own t is replaced: index 0
            // reads near t = 1 and the other indices near t = 0, the same choice ImpostorColor
            // makes, so lines and impostors look up the legend alike.
            const int index = size_t(i) < indices.size() ? indices[size_t(i)] : 0;
            float s = 0.0f, t = 0.0f;
            legend->GetTexCoordOfIndex(index, &s, &t);
            glTexCoord2f(s, index == 0 ? 0.9875f : 0.0125f);
        }
        else if (fringe && legend)
            PointColor(trace, i, legend);
        const XJVector& p = trace.GetPoint(i);
        glVertex3f(p.x, p.y, p.z);
    }
    glEnd();
}
} // namespace XJParticleTraceDrawImpl

void XJParticleTraceDrawer::DrawLines(const XJDisplayParticleTrace& trace, int first, int last,
                                      bool fringe, const XJColorLegend* legend, bool textured)
{
    XJParticleTraceDrawImpl::DrawVertices(trace, GL_LINE_STRIP, first, last, fringe, legend,
                                          textured);
}

void XJParticleTraceDrawer::DrawPoints(const XJDisplayParticleTrace& trace, int first, int last,
                                       bool fringe, const XJColorLegend* legend)
{
    XJParticleTraceDrawImpl::DrawVertices(trace, GL_POINTS, first, last, fringe, legend);
}

void XJParticleTraceDrawer::DrawVectors(XJDrawContext* dc, const XJDisplayParticleTrace& trace,
                                        const XJParticleTraceAttributes& a, int first, int last,
                                        const XJVectorSettings* settings,
                                        const XJColorLegend* legend)
{
    using namespace XJParticleTraceDrawImpl;
    // Without the result's vector settings there is nothing that says how
    // vectors look: none are drawn.
    if (!settings || !settings->GetShowVectors() || !trace.HasVectors())
        return;
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // With colouring by scalar the colour is set per vector inside the loop, otherwise once here
    // for all of them.
    const bool byScalar = a.m_bColorVectorsByScalar && legend;
    if (!byScalar)
        SetColor(settings->GetColor());
    // Scaled absolutely, the result's settings give every arrow of it its
    // length, on the parts and on the traces alike; scaled relatively, the
    // trace keeps its own factor.
    const float scale =
        settings->GetAutoScale() ? a.m_fVectorScaleFactor : settings->GetScaleFactor();
    const float sceneSize = dc ? dc->GetSceneSize() : 1.0f;
    // Arrows too short to see are skipped. The limit applies to the squared length: a scene size
    // of 100 gives 0.5, so a scaled vector shorter than about 0.707, or 0.7 percent of the scene,
    // is not drawn.
    const float threshold = sceneSize * sceneSize * 5e-5f;
    float fmin = 0.0f, fmax = 0.0f, cmin = 0.0f, cmax = 0.0f;
    settings->GetVisibleRange().GetRange(&fmin, &fmax);
    settings->GetClampRange().GetRange(&cmin, &cmax);
    const float head = settings->GetArrowSize();
    glBegin(GL_LINES);
    for (int i = first; i <= last; ++i)
    {
        const XJVector vector = trace.GetPointVector(i);
        // Tested before scaling, since a small scale factor could bring an undefined value back
        // below the limit.
        if (!Defined(vector))
            continue;
        XJVector v = vector * scale;
        const float l2 = v.GetLengthSquared();
        if (l2 < threshold)
            continue;
        // The visible range is given in unscaled result units, so its bounds are scaled along with
        // the vector. With scale 2 and range 1 to 5, a vector of length 3 has l2 = 36, which lies
        // between 4 and 100 and is kept. The filter comes before the clamp and therefore judges
        // the original length.
        if (settings->GetFilter() &&
            (l2 < fmin * fmin * scale * scale || l2 > fmax * fmax * scale * scale))
            continue;
        // Clamping changes the length and keeps the direction. With an upper limit of 5 and scale
        // 2, a vector of length 8 is scaled to 16, exceeds 10, and is multiplied by 10 / 16 to end
        // at 10.
        if (settings->GetClamp())
        {
            const float l = std::sqrt(l2);
            if (l < cmin * scale)
                v = v * (cmin * scale / l);
            else if (l > cmax * scale)
                v = v * (cmax * scale / l);
        }
        if (byScalar)
            PointColor(trace, i, legend);
        const XJVector& p = trace.GetPoint(i);
        const XJVector q = p + v;
        glVertex3f(p.x, p.y, p.z);
        glVertex3f(q.x, q.y, q.z);
        if (a.m_bVectorArrowHeads && head > 0.0f)
        {
            // Two barbs in a plane through the vector.
            XJVector dir = v;
            dir.Normalize();
            // The helper axis is z unless the vector runs nearly along z, in which case it is x. A
            // cross product with a nearly parallel axis would be close to zero and give no usable
            // side direction.
            XJVector side = dir.Cross(std::fabs(dir.z) < 0.9f ? XJVector(0, 0, 1) : XJVector(1, 0, 0));
            side.Normalize();
            // The head size is a fraction of the drawn length. A vector of length 10 with head 0.2
            // gets barbs starting 2 back from the tip and 1 to either side. Each barb is a
            // separate line and so repeats the tip q.
            const float len = std::sqrt(v.GetLengthSquared()) * head;
            const XJVector back = q - dir * len;
            const XJVector b1 = back + side * (0.5f * len);
            const XJVector b2 = back - side * (0.5f * len);
            glVertex3f(q.x, q.y, q.z);
            glVertex3f(b1.x, b1.y, b1.z);
            glVertex3f(q.x, q.y, q.z);
            glVertex3f(b2.x, b2.y, b2.z);
        }
    }
    glEnd();
}

void XJParticleTraceDrawer::DrawTail(XJDrawContext* dc, const XJDisplayParticleTrace& trace,
                                     const XJParticleTraceAttributes& a, int timeIndex,
                                     const XJColorLegend* legend, const XJVectorSettings* settings,
                                     float time)
{
    // The tail is the stretch of trace points between the current time and m_fTailTimeSpan before
    // it. It needs point times and is left out when the whole span lies after the trace's end.
    const int n = trace.GetNumPoints();
    if (n == 0 || !trace.HasTimes())
        return;
    const float start = time - a.m_fTailTimeSpan;
    if (start > trace.GetEndTime())
        return;
    // GetTimeIndex gives the point before start, or a negative value when there is none, so the
    // loop moves on to the first point inside the span. With times 0, 1, 2, 3, 4, current time 3.5
    // and span 2, start is 1.5, first moves from 1 to 2, and points 2 to 3 are drawn.
    int first = std::max(0, trace.GetTimeIndex(start));
    while (first < n && trace.GetPointTime(first) < start)
        ++first;
    const int last = timeIndex == -1 ? n - 1 : timeIndex;
    if (first > last)
        return;
    const bool fringe = a.m_bTailFringes && legend;
    if (!fringe)
        XJParticleTraceDrawImpl::SetColor(a.m_tailColor);
    // The tail runs over the same points as the trace already drawn. The default GL_LESS would
    // reject its fragments at equal depth; GL_LEQUAL lets the tail's colour win. The default is
    // restored at the end.
    glDepthFunc(GL_LEQUAL);
    if (a.m_iTailDrawStyle == 1)
    {
        glLineWidth(float(a.m_iTailLineWidth));
        DrawLines(trace, first, last, fringe, legend);
    }
    else if (a.m_iTailDrawStyle == 2)
    {
        glPointSize(float(a.m_iTailPointSize));
        DrawPoints(trace, first, last, fringe, legend);
    }
    // What is drawn after the trace (outlines, borders) takes the default.
    glLineWidth(1.0f);
    glPointSize(1.0f);
    glDisable(GL_TEXTURE_2D);
    // When the trace shows its own vectors, they are drawn by DrawTrace, so the tail does not draw
    // them a second time.
    if (a.m_bTailVectors && !a.m_bVectors && trace.HasVectors())
    {
        glLineWidth(1.0f);
        DrawVectors(dc, trace, a, first, last, settings, legend);
    }
    glDepthFunc(GL_LESS);
}

// Interpolates linearly between the two points around t and reports the earlier one, whose colour
// the callers use. Returns false, leaving both outputs untouched, when the trace has no point for
// t.
bool XJParticleTraceDrawer::PositionAtTime(const XJDisplayParticleTrace& trace, float t,
                                           XJVector* position, int* earlier)
{
    const int k = trace.GetTimeIndex(t);
    if (k < 0)
        return false;
    if (earlier)
        *earlier = k;
    const int n = trace.GetNumPoints();
    // The last point has no successor to interpolate towards, so its position is used as it is.
    if (k + 1 >= n)
    {
        *position = trace.GetPoint(k);
        return true;
    }
    const float t0 = trace.GetPointTime(k), t1 = trace.GetPointTime(k + 1);
    // Two points with the same time would divide by zero; f = 0 then selects the earlier one. For
    // times 2 and 4, t = 3 gives f = 0.5, the midpoint.
    const float f = t1 > t0 ? std::min(1.0f, std::max(0.0f, (t - t0) / (t1 - t0))) : 0.0f;
    *position = trace.GetPoint(k) + (trace.GetPoint(k + 1) - trace.GetPoint(k)) * f;
    return true;
}

// Works out the times at which particles sit on the trace. The time range is divided into n
// samples, taken from the number of images where that applies and 100 otherwise; the emit factor e
// spaces the particles and an offset shifts them. The sampling itself is done by
// XJParticleTraceTimelineSamples.
void XJParticleTraceDrawer::GetTimelineTimes(const XJDisplayParticleTrace& trace,
                                             const XJParticleTraceAttributes& a,
                                             const XJParticleTraceDrawInfo& info, int timeIndex,
                                             bool spheres, std::vector<float>& times)
{
    times.clear();
    int n = 100;
    if (!spheres && info.m_iNumImages > 0)
        n = info.m_iNumImages;
    else if (spheres && info.m_bParticleAnimation && info.m_iNumImages > 1)
        n = info.m_iNumImages;
    // The step below divides by n - 1, so at least two samples are needed.
    if (n < 2)
        n = 2;
    int e = a.m_iEmitFactor;
    if (!spheres && e < 1)
        e = 1;
    if (spheres && e < 0)
        e = 0;
    const float tmin = info.m_fTimeMin, tmax = info.m_fTimeMax;
    const float delta = (tmax - tmin) / float(n - 1);
    int offset = 0;
    float stop = info.m_fCurrentTime;
    if (a.m_bIncremental && (info.m_iNumAnimationFrames == 0 || e == 1))
    {
        // In incremental mode particles are shown up to the current time, and for points the
        // current image is the offset.
        offset = spheres ? 0 : std::max(0, info.m_iCurrentImage);
        if (timeIndex >= 0 && trace.HasTimes())
            stop = std::min(stop, info.m_fCurrentTime);
    }
    else
    {
        // Without particle animation spheres stay at image 0, so they do not move as the images
        // advance.
        const int image = spheres && !info.m_bParticleAnimation ? 0 : std::max(0, info.m_iCurrentImage);
        // The pattern shifts with the image, which makes the particles travel. With n = 10, 3
        // animation frames, image 4 and e = 4 the offset is 34 % 4 = 2. The test for e > 0
        // protects the modulo, since spheres and comets may come here with a factor of 0.
        offset = e > 0 ? (n * info.m_iNumAnimationFrames + image) % e : 0;
        // Spheres stop just short of the end of the range: for times 0 to 10 the limit is 9.99.
        if (spheres)
            stop = tmin + float(n - 1) * 0.999f * delta;
    }
    XJParticleTraceTimelineSamples(tmin, tmax, n, std::max(e, 1), offset, stop, times);
}

void XJParticleTraceDrawer::DrawTimelinePoints(XJDrawContext*, const XJDisplayParticleTrace& trace,
                                               const XJParticleTraceAttributes& a,
                                               const XJParticleTraceDrawInfo& info,
                                               int timeIndex)
{
    // Times that fall outside this trace are skipped in the loop. With fringes a particle takes
    // the colour of the trace point before it; colours are not interpolated.
    std::vector<float> times;
    GetTimelineTimes(trace, a, info, timeIndex, false, times);
    const XJColorLegend* legend = info.m_pColorLegend;
    const bool fringe = a.m_bFringes && legend;
    if (!fringe)
        XJParticleTraceDrawImpl::SetColor(a.m_color);
    glPointSize(float(a.m_iPointSize));
    glBegin(GL_POINTS);
    for (float t : times)
    {
        XJVector p;
        int k = 0;
        if (!PositionAtTime(trace, t, &p, &k))
            continue;
        if (fringe)
            XJParticleTraceDrawImpl::PointColor(trace, k, legend);
        glVertex3f(p.x, p.y, p.z);
    }
    glEnd();
}

// -- impostors ----------------------------------------------------------------------

namespace XJParticleTraceDrawImpl
{
// Fringe colour of point i for an impostor: the legend's texture
// coordinate with the fringe program, the colour otherwise.
void ImpostorColor(const XJDisplayParticleTrace& trace, int i, const XJColorLegend* legend,
                   bool fringe, float alpha)
{
    // Without fringes nothing is sent, and the colour the caller set before glBegin stays in
    // force.
    if (!fringe)
        return;
    const std::vector<uint16_t>& indices = trace.GetColorIndices();
    const int index = size_t(i) < indices.size() ? indices[size_t(i)] : 0;
    float s = 0.0f, t = 0.0f;
    legend->GetTexCoordOfIndex(index, &s, &t);
    glTexCoord2f(s, index == 0 ? 0.9875f : 0.0125f);
    // The colour is sent along with the texture coordinate because the vertex shader takes the
    // sphere's alpha from it, while the fringe program reads red, green and blue from the texture.
    SetIndexColor(legend, index, alpha);
}

// All four vertices share the centre p; the corner in unit 1 tells the vertex shader which way to
// push each one in eye space, so the quad faces the viewer. Must be called between
// glBegin(GL_QUADS) and glEnd.
void Billboard(XJOGLExtensions* ext, const XJVector& p)
{
    static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners)
    {
        MultiTexCoord1(ext, c[0], c[1], 0.0f, 0.0f);
        glVertex3f(p.x, p.y, p.z);
    }
}
} // namespace XJParticleTraceDrawImpl

void XJParticleTraceDrawer::DrawShaderCylinders(XJDrawContext* dc,
                                                const XJDisplayParticleTrace& trace,
                                                const XJParticleTraceAttributes& a,
                                                const XJParticleTraceDrawInfo& info,
                                                int timeIndex)
{
    using namespace XJParticleTraceDrawImpl;
    const XJColorLegend* legend = info.m_pColorLegend;
    int id = 0;
    if (!PrepareShaderProgram(dc, a, legend, &id))
    {
        // The copy has 3D drawing switched off. DrawTrace tests that flag before it dispatches to
        // this method, so the fallback ends in plain lines and cannot recurse without end.
        XJParticleTraceAttributes flat(a);
        flat.m_bDraw3DPrimitives = false;
        DrawTrace(dc, trace, flat, info, timeIndex);
        return;
    }
    const int n = trace.GetNumPoints();
    const int last = LastDrawn(trace, a, timeIndex);
    // A strip needs two cross sections. A single reached point is still accepted in incremental
    // mode, because the interpolated end below can supply the second one.
    if (last < 1 && !(a.m_bIncremental && last == 0 && n > 1))
        return;
    const bool fringe = a.m_bFringes && legend;
    if (!fringe)
        SetColor(a.m_color);
    BindLegendTexture(dc, info, fringe);
    XJOGLExtensions* ext = Extensions(dc);
    // One arrow tile is 3 percent of the scene size long. In a scene of size 100 that is 3 units,
    // and a repeat factor of 4 puts an arrow every 12 units.
    const float unit = 0.03f * (dc->GetSceneSize() > 0.0f ? dc->GetSceneSize() : 1.0f);
    float s = 0.0f;
    glBegin(GL_QUAD_STRIP);
    // Sends one cross section: the same point twice, with side -1 and +1. s is captured by
    // reference, so the arrow position follows the length added up by the loop, and s must be
    // updated before emit is called.
    auto emit = [&](const XJVector& p, const XJVector& tangent, float scalar, int i) {
        ImpostorColor(trace, i, legend, fringe, 1.0f);
        glNormal3f(tangent.x, tangent.y, tangent.z);
        MultiTexCoord1(ext, -1.0f, scalar, s / unit, s / unit);
        glVertex3f(p.x, p.y, p.z);
        MultiTexCoord1(ext, 1.0f, scalar, s / unit, s / unit);
        glVertex3f(p.x, p.y, p.z);
    };
    auto scalarOf = [&](int i) {
        const float v = trace.GetPointScalar(i);
        // An undefined scalar would give a huge value in the radius mapping, so 0 is passed
        // instead.
        return v > kUndefined ? 0.0f : v;
    };
    for (int i = 0; i <= last; ++i)
    {
        const XJVector& p = trace.GetPoint(i);
        if (i > 0)
            s += std::sqrt((p - trace.GetPoint(i - 1)).GetLengthSquared());
        // The tangent spans the neighbours on both sides, which smooths the bends; at the ends of
        // the trace the clamped indices make it one-sided. It looks ahead to n - 1 rather than
        // last, so the direction at the current point does not change when the next point is
        // reached.
        XJVector tangent = trace.GetPoint(std::min(i + 1, n - 1)) - trace.GetPoint(std::max(i - 1, 0));
        tangent.Normalize();
        emit(p, tangent, scalarOf(i), i);
    }
    // The particle's own place between two points.
    if (a.m_bIncremental && timeIndex >= 0 && last + 1 < n && trace.HasTimes())
    {
        const float t0 = trace.GetPointTime(last), t1 = trace.GetPointTime(last + 1);
        const float f = t1 > t0 ? (info.m_fCurrentTime - t0) / (t1 - t0) : 0.0f;
        // At f = 0 the particle sits on the last point, whose cross section has already been sent.
        if (f > 0.0f)
        {
            const XJVector p0 = trace.GetPoint(last);
            const XJVector p = p0 + (trace.GetPoint(last + 1) - p0) * f;
            s += std::sqrt((p - p0).GetLengthSquared());
            XJVector tangent = trace.GetPoint(last + 1) - p0;
            tangent.Normalize();
            emit(p, tangent, scalarOf(last) + (scalarOf(last + 1) - scalarOf(last)) * f, last);
        }
    }
    glEnd();
}

void XJParticleTraceDrawer::DrawShaderSpheres(XJDrawContext* dc, const XJDisplayParticleTrace& trace,
                                              const XJParticleTraceAttributes& a,
                                              const XJParticleTraceDrawInfo& info, int timeIndex)
{
    using namespace XJParticleTraceDrawImpl;
    const XJColorLegend* legend = info.m_pColorLegend;
    if (!PrepareShaderProgram(dc, a, legend, nullptr))
    {
        // The same fallback as for cylinders: with 3D drawing off, DrawTrace chooses timeline
        // points or plain points and does not return here.
        XJParticleTraceAttributes flat(a);
        flat.m_bDraw3DPrimitives = false;
        DrawTrace(dc, trace, flat, info, timeIndex);
        return;
    }
    const bool fringe = a.m_bFringes && legend;
    if (!fringe)
        SetColor(a.m_color);
    BindLegendTexture(dc, info, fringe);
    XJOGLExtensions* ext = Extensions(dc);
    // The sphere shader fades alpha towards the rim, and this blend turns that into a soft edge.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    // With an emit factor the spheres sit at timeline times between the points; without one, each
    // drawn trace point gets a sphere.
    if (a.m_iEmitFactor > 0)
    {
        std::vector<float> times;
        GetTimelineTimes(trace, a, info, timeIndex, true, times);
        for (float t : times)
        {
            XJVector p;
            int k = 0;
            if (!PositionAtTime(trace, t, &p, &k))
                continue;
            ImpostorColor(trace, k, legend, fringe, 1.0f);
            Billboard(ext, p);
        }
    }
    else
    {
        const int n = trace.GetNumPoints();
        const int last = LastDrawn(trace, a, timeIndex);
        for (int i = 0; i <= last; ++i)
        {
            ImpostorColor(trace, i, legend, fringe, 1.0f);
            Billboard(ext, trace.GetPoint(i));
        }
        if (last >= 0 && last + 1 < n && trace.HasTimes())
        {
            const float t0 = trace.GetPointTime(last), t1 = trace.GetPointTime(last + 1);
            const float f = t1 > t0 ? (info.m_fCurrentTime - t0) / (t1 - t0) : 0.0f;
            // A particle nearer than one percent to the last point would just repeat the sphere
            // drawn there, and beyond 1 the next point has been passed. last + 1 < n holds here
            // just when an incremental trace is cut at the current point.
            if (f >= 0.01f && f <= 1.0f)
            {
                const XJVector p0 = trace.GetPoint(last);
                ImpostorColor(trace, last, legend, fringe, 1.0f);
                Billboard(ext, p0 + (trace.GetPoint(last + 1) - p0) * f);
            }
        }
    }
    glEnd();
    glDisable(GL_BLEND);
}

void XJParticleTraceDrawer::DrawComets(XJDrawContext* dc, const XJDisplayParticleTrace& trace,
                                       const XJParticleTraceAttributes& a,
                                       const XJParticleTraceDrawInfo& info, int timeIndex)
{
    using namespace XJParticleTraceDrawImpl;
    const XJColorLegend* legend = info.m_pColorLegend;
    int id = 0;
    // A comet has no flat form to fall back to.
    if (!PrepareShaderProgram(dc, a, legend, &id) || !trace.HasTimes())
        return;
    // The program itself is needed here, because the draw mode uniform changes within the loop.
    XJShaderProgram* program = FindProgram(dc->GetShaderPrograms(), id);
    XJOGLExtensions* ext = Extensions(dc);
    const bool fringe = a.m_bFringes && legend;
    BindLegendTexture(dc, info, fringe);
    std::vector<float> heads;
    GetTimelineTimes(trace, a, info, timeIndex, true, heads);
    // The comet length is a fraction of the whole time range: 0.1 of a range from 10 to 30 makes a
    // tail of 2 time units.
    const float length = a.m_fCometLength * (info.m_fTimeMax - info.m_fTimeMin);
    XJVector lift(0, 0, 0);
    // The lift moves the head alone, while the tail starts at the unshifted position. Opaque heads
    // are shifted the opposite way to transparent ones.
    dc->GetLiftVector(lift, 1.0f);
    if (!a.m_bTransparentCometHeads)
        lift = lift * -1.0f;
    for (float head : heads)
    {
        XJVector p;
        int k = 0;
        if (!PositionAtTime(trace, head, &p, &k))
            continue;
        // Head.
        program->SetUniform1i(XJString("u_iDrawMode"), 1);
        const float headAlpha = a.m_bTransparentCometHeads ? 0.9f : 1.0f;
        // Transparent heads do not write depth, so they do not hide what is drawn after them and
        // lies behind. The opaque branch must set both states explicitly, because the previous
        // comet's tail leaves blending on and depth writes off.
        if (a.m_bTransparentCometHeads)
        {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        else
        {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        if (fringe)
            ImpostorColor(trace, k, legend, true, headAlpha);
        else
            SetColor(a.m_color, headAlpha);
        // Each head and tail has its own glBegin and glEnd, since uniforms cannot be changed in
        // between.
        glBegin(GL_QUADS);
        Billboard(ext, p + lift);
        glEnd();
        if (length <= 0.0f)
            continue;
        // Tail back from the head.
        float tailStart = head - length;
        // With head 1.5 and length 2 the tail would start at -0.5; unless tails before time zero
        // are wanted, it is cut at 0.
        if (tailStart < 0.0f && !a.m_bCometTailBeforeTimeZero)
            tailStart = 0.0f;
        program->SetUniform1i(XJString("u_iDrawMode"), 2);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        const bool tailFringe = fringe && !a.m_bCometTailWithoutFringes;
        glBegin(GL_QUAD_STRIP);
        // The tail is a ribbon whose width and alpha are computed from each point's age. The
        // vertex shader reads the width factor from the third coordinate of unit 1 and alpha from
        // the fourth; the alpha in the colour is replaced there.
        auto emit = [&](const XJVector& q, const XJVector& tangent, float t, int i) {
            float alpha = 0.0f, width = 0.0f;
            XJParticleTraceCometTail(head, t, tailStart, length, a.m_fCometMinWidth,
                                     a.m_fCometMaxWidth, &alpha, &width);
            if (tailFringe)
                ImpostorColor(trace, i, legend, true, alpha);
            else
                SetColor(a.m_color, alpha);
            glNormal3f(tangent.x, tangent.y, tangent.z);
            MultiTexCoord1(ext, -1.0f, 0.0f, width, alpha);
            glVertex3f(q.x, q.y, q.z);
            MultiTexCoord1(ext, 1.0f, 0.0f, width, alpha);
            glVertex3f(q.x, q.y, q.z);
        };
        // At the head the tangent points along the segment the particle is on, or along the one
        // before it when the head sits on the last point.
        XJVector tangent = k + 1 < trace.GetNumPoints() ? trace.GetPoint(k + 1) - trace.GetPoint(k)
                                                          : trace.GetPoint(k) - trace.GetPoint(std::max(k - 1, 0));
        tangent.Normalize();
        emit(p, tangent, head, k);
        // The ribbon is built from the head backwards. The loop ends at the first point older than
        // tailStart, which relies on point times that do not decrease along the trace.
        for (int i = k; i >= 0 && trace.GetPointTime(i) >= tailStart; --i)
        {
            XJVector tg = trace.GetPoint(std::min(i + 1, trace.GetNumPoints() - 1)) -
                          trace.GetPoint(std::max(i - 1, 0));
            tg.Normalize();
            emit(trace.GetPoint(i), tg, trace.GetPointTime(i), i);
        }
        glEnd();
    }
    // The tails leave depth writes off and blending on, so both are put back for whatever is drawn
    // next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// -- the trace ------------------------------------------------------------------------

void XJParticleTraceDrawer::DrawTrace(XJDrawContext* dc, const XJDisplayParticleTrace& trace,
                                      const XJParticleTraceAttributes& a,
                                      const XJParticleTraceDrawInfo& info, int timeIndex)
{
    using namespace XJParticleTraceDrawImpl;
    const bool glsl = GLSLAvailable(dc);
    const int style = a.m_iDrawStyle;
    // Impostor styles return from here and do not reach the vector drawing at the end. Spheres
    // with an emit factor become timeline points when 3D is off or GLSL is not available. Style 4
    // without 3D, or without GLSL, goes on to the plain points below.
    if (glsl)
    {
        if (style == 1 && a.m_bDraw3DPrimitives && info.m_bUseShaderCylinders)
            return DrawShaderCylinders(dc, trace, a, info, timeIndex);
        if (style == 2 && a.m_bDraw3DPrimitives)
            return DrawShaderSpheres(dc, trace, a, info, timeIndex);
        if (style == 2 && a.m_iEmitFactor > 0)
            return DrawTimelinePoints(dc, trace, a, info, timeIndex);
        if (style == 4 && a.m_bDraw3DPrimitives)
            return DrawComets(dc, trace, a, info, timeIndex);
    }
    else if (style == 2 && a.m_iEmitFactor > 0)
        return DrawTimelinePoints(dc, trace, a, info, timeIndex);

    const XJColorLegend* legend = info.m_pColorLegend;
    const bool fringe = a.m_bFringes && legend;
    if (!fringe)
        SetColor(a.m_color);
    const int last = LastDrawn(trace, a, timeIndex);
    if (style == 1 || style == 3)
    {
        // Tubes and ribbons need ready geometry; without it, styles 1 and 3 are drawn as a line
        // strip even when 3D drawing is on.
        const XJDisplayParticleTraceGeometry* geometry = trace.GetGeometry();
        if (geometry && a.m_bDraw3DPrimitives)
        {
            // The tubes' texture coordinates look up the legend's texture.
            BindLegendTexture(dc, info, fringe);
            // Tubes multiply the legend texture with their lit grey material to keep the shading,
            // whereas the unlit lines below take the texture's colour as it is.
            if (dc && fringe)
                dc->SetTextureModulate(true);
            geometry->Draw(dc, 0, last, a.m_color, fringe, legend);
        }
        else
        {
            const bool textured = LinesTextured(dc, info, fringe);
            if (textured)
            {
                BindLegendTexture(dc, info, fringe);
                dc->SetTextureModulate(false);
            }
            glLineWidth(float(a.m_iLineWidth));
            DrawLines(trace, 0, last, fringe, legend, textured);
        }
    }
    else
    {
        glPointSize(float(a.m_iPointSize));
        DrawPoints(trace, 0, last, fringe, legend);
    }
    glLineWidth(1.0f);
    glPointSize(1.0f);
    TextureOff(dc);
    if (a.m_bVectors && trace.HasVectors())
    {
        glLineWidth(1.0f);
        DrawVectors(dc, trace, a, 0, last, info.m_pVectorSettings, legend);
    }
}

void XJParticleTraceDrawer::Draw(XJDrawContext* dc, const XJDisplayParticleTrace& trace,
                                 const XJParticleTraceAttributes& a,
                                 const XJParticleTraceDrawInfo& info)
{
    using namespace XJParticleTraceDrawImpl;
    const bool threeD = a.m_bDraw3DPrimitives;
    // Comes before the test for an empty trace, so the start position is marked even if no points
    // were computed.
    if (a.m_bShowStartPosition && info.m_bCurrentFrame && !threeD)
    {
        const XJVector& s = trace.GetParticleTrace().GetStartPosition();
        glPointSize(2.0f);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_POINTS);
        glVertex3f(s.x, s.y, s.z);
        glEnd();
    }
    const int n = trace.GetNumPoints();
    if (n == 0)
        return;
    const int k = trace.GetTimeIndex(info.m_fCurrentTime);
    const int style = a.m_iDrawStyle;
    // True when the trace is meant for an impostor program. Then a program left in use by the
    // previous trace is kept; otherwise it has to be ended first, because a bound program replaces
    // the fixed pipeline the code below depends on.
    const bool usesProgram = threeD && (style == 2 || style == 4 ||
                                        (style == 1 && info.m_bUseShaderCylinders));
    if (!usesProgram)
    {
        if (GLSLAvailable(dc))
            EndShaderPrograms(dc);
        if (!threeD)
        {
            glPointSize(3.0f);
            if (k != -1)
            {
                glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
                const XJVector& p = trace.GetPoint(k);
                glBegin(GL_POINTS);
                glVertex3f(p.x, p.y, p.z);
                glEnd();
            }
            else if (info.m_bCurrentFrame)
            {
                // With no point for the current time, the marker goes in pink to the nearer end:
                // the first point if the trace has yet to begin, the last one otherwise. A current
                // position is marked in white.
                const bool startsLater =
                    trace.HasTimes() && trace.GetPointTime(0) > info.m_fCurrentTime;
                const XJVector& p = trace.GetPoint(startsLater ? 0 : n - 1);
                glColor4f(1.0f, 128.0f / 255.0f, 1.0f, 1.0f);
                glBegin(GL_POINTS);
                glVertex3f(p.x, p.y, p.z);
                glEnd();
            }
            if (a.m_bSmoothLines)
                glEnable(GL_LINE_SMOOTH);
            else
                glDisable(GL_LINE_SMOOTH);
        }
    }
    // The tolerance keeps rounding from hiding a trace whose first point falls on the current
    // time.
    const bool beforeStart =
        trace.HasTimes() && info.m_fCurrentTime < trace.GetPointTime(0) &&
        !XJFloatEqual(info.m_fCurrentTime, trace.GetPointTime(0));
    // An incremental trace that has not begun draws nothing more. Spheres and comets with an emit
    // factor of 2 or more go on, since their particles are placed by the timeline and not by the
    // current point alone.
    if ((a.m_iEmitFactor <= 1 || (style != 2 && style != 4)) && a.m_bIncremental && beforeStart)
        return;
    // Everything here except the tubes is unlit; the tube geometry turns lighting on and off
    // itself.
    glDisable(GL_LIGHTING);
    if (a.m_bShowTrace)
        DrawTrace(dc, trace, a, info, k);
    if (a.m_bShowTail && trace.HasTimes() && !beforeStart)
    {
        // In 3D the trace is drawn without a tail.
        if (threeD)
        {
            TextureOff(dc);
            return;
        }
        DrawTail(dc, trace, a, k, info.m_pColorLegend, info.m_pVectorSettings,
                 info.m_fCurrentTime);
    }
    if (!threeD)
        glDisable(GL_LINE_SMOOTH);
    TextureOff(dc);
}

// -- picking ------------------------------------------------------------------------

bool XJParticleTraceDrawer::Pick(const XJDisplayParticleTrace& trace,
                                 const XJParticleTraceAttributes& a, const XJRaySpecification& ray,
                                 XJPickResult& result, float currentTime, float sceneSize)
{
    // Uses the same feature radius as the impostor programs, so the pick tolerance follows the
    // drawn thickness.
    const float radius = XJDisplayParticleTrace::GetFeatureRadius(a, sceneSize);
    const int n = trace.GetNumPoints();
    const int k = trace.GetTimeIndex(currentTime);
    // The same rule as LastDrawn: segments an incremental trace has not reached cannot be picked.
    // With fewer than two drawn points the loop does not run.
    const int last = a.m_bIncremental && k != -1 ? k : n - 1;
    XJVector direction = ray.rayVect;
    // A zero ray direction cannot be normalised and picks nothing.
    if (!direction.Normalize())
        return false;
    // Segments are tested in point order and the first hit ends the search, even if a later
    // segment lies nearer along the ray. The item records the segment by its first point j.
    for (int j = 0; j < last; ++j)
    {
        XJVector hit;
        float t = 0.0f;
        if (!XJPickSegment(trace.GetPoint(j), trace.GetPoint(j + 1), ray.rayPoint, direction, &hit,
                           &t, radius, 0.0f))
            continue;
        XJPickItem item;
        item.m_nPartType = 99;
        item.m_element = XJIntPair(j, -1);
        item.m_coordinate = hit;
        item.m_fDistance = t;
        result.Add(item);
        return true;
    }
    return false;
}

// -- tubes and ribbons ------------------------------------------------------------------

void XJDisplayParticleTraceGeometry::Draw(XJDrawContext*, int first, int last,
                                          const XJColor& color, bool fringe,
                                          const XJColorLegend* legend) const
{
    // Needs at least one segment between first and last, and a built mesh.
    if (last - first < 1 || m_iRingSize <= 0 || m_vertices.empty())
        return;
    glEnable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    const bool textured = fringe && legend && !m_texCoords.empty();
    float specular[4] = {0.59f, 0.59f, 0.59f, 1.0f};
    float shininess = 20.0f;
    if (textured)
    {
        const float grey[4] = {220 / 255.0f, 220 / 255.0f, 220 / 255.0f, 1.0f};
        // In the textured case the material is a neutral light grey, so the fringe colours come
        // from the texture and just the brightness from the light.
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, grey);
        if (m_iDrawStyle != 1)
        {
            specular[0] = specular[1] = specular[2] = 100 / 255.0f;
            shininess = 10.0f;
        }
        // The specular part is added after texturing, which keeps highlights white instead of
        // tinting them with the fringe colour. GL_SINGLE_COLOR is restored at the end.
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    else
    {
        const float c[4] = {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, c);
        glDisable(GL_TEXTURE_2D);
    }
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // The pointers refer to the member arrays directly, so these must not change before the draw
    // call below. The stride is the size of XJVector, with its coordinates expected at the start.
    glVertexPointer(3, GL_FLOAT, sizeof(XJVector), m_vertices.data());
    glNormalPointer(GL_FLOAT, sizeof(XJVector), m_normals.data());
    if (textured)
    {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, m_texCoords.data());
    }
    // The quads that end at point last, from those after point first.
    const int n = int(m_lastIndex.size());
    last = std::min(last, n - 1);
    first = std::max(first, 0);
    // m_lastIndex holds, per point, the position of the last index used up to that point. With
    // entries -1, 31 and 63, drawing points 0 to 2 covers indices 0 to 63, and points 1 to 2 cover
    // 32 to 63. This lets an incremental trace draw part of one mesh without rebuilding it.
    const int begin = m_lastIndex[size_t(first)] + 1;
    const int end = m_lastIndex[size_t(last)] + 1;
    // Points that added no quads repeat the previous entry, which can leave an empty range.
    if (end > begin)
        glDrawElements(GL_QUADS, end - begin, GL_UNSIGNED_INT, m_indices.data() + begin);
    DrawEndCaps(first, last, textured);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
}

void XJDisplayParticleTraceGeometry::DrawEndCaps(int first, int last, bool textured) const
{
    const int rings = GetNumRings();
    if (rings < 2)
        return;
    // The rings of the first and last point that have one.
    auto ringOf = [&](int i, int step) {
        const int n = int(m_firstVertex.size());
        for (; i >= 0 && i < n; i += step)
        {
            const int v = m_firstVertex[size_t(i)];
            const int next = i + 1 < n ? m_firstVertex[size_t(i + 1)] : int(m_vertices.size());
            if (next - v >= m_iRingSize)
                return v;
        }
        return -1;
    };
    const int g0 = ringOf(first, 1);
    const int g1 = ringOf(last, -1);
    // Both ends on the same ring means there is no tube between them to close.
    if (g0 < 0 || g1 < 0 || g0 == g1)
        return;
    // Closes one end with a flat fan over its ring. The normal runs from the neighbouring ring to
    // this one and so points out of the tube; set before glBegin, it holds for the whole fan.
    // Texture coordinates are stored as two floats per vertex, hence 2 * v.
    auto fan = [&](int g, int other, bool reverse) {
        XJVector normal = m_vertices[size_t(g)] - m_vertices[size_t(other)];
        normal.Normalize();
        glNormal3f(normal.x, normal.y, normal.z);
        glBegin(GL_TRIANGLE_FAN);
        for (int j = 0; j < m_iRingSize; ++j)
        {
            const int v = g + (reverse ? m_iRingSize - 1 - j : j);
            if (textured)
                glTexCoord2f(m_texCoords[size_t(2 * v)], m_texCoords[size_t(2 * v + 1)]);
            const XJVector& p = m_vertices[size_t(v)];
            glVertex3f(p.x, p.y, p.z);
        }
        glEnd();
    };
    glDisableClientState(GL_NORMAL_ARRAY);
    // The start cap runs round its ring backwards so that the two caps, which face opposite ways,
    // get matching winding. The neighbour is the next ring for the start and the previous one for
    // the end, clamped to stay inside the vertex array.
    fan(g0, std::min(g0 + m_iRingSize, int(m_vertices.size()) - m_iRingSize), true);
    fan(g1, std::max(g1 - m_iRingSize, 0), false);
}
