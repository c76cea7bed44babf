/*
 * Stores the parameters of seven fixed-function lights and sends them to OpenGL in two stages.
 * Setters only keep values and raise changed flags, one per source and one on the lighting,
 * without GL calls. XJOpenGLLighting::Apply sends the light model and switches the GL lights on or
 * off, while ApplyLightSources sends the parameters of the enabled sources in one group. OpenGL
 * transforms light positions by the modelview matrix current at the call, so the caller must load
 * the matrix that suits a group first.
 */
#include "XJOOpenGLLighting.h"

#include "XJODrawContext.h"

#include <GL/gl.h>

namespace XJOpenGLLightingImpl
{
void SetRGBA(float* out, float r, float g, float b, float a)
{
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

// Differs also when either is NaN.
bool Differs(float a, float b)
{
    return !(a == b);
}
} // namespace XJOpenGLLightingImpl

// Starts as a black, disabled directional light shining along -z. The changed flag begins true
// because none of these values has reached OpenGL yet; exponent 64 and cutoff 45 have no effect
// until the type becomes kSpot.
XJOpenGLLightSource::XJOpenGLLightSource()
    : XJObject("XJOpenGLLightSource"), m_type(kDirectional), m_position(0.0f, 0.0f, 0.0f),
      m_direction(0.0f, 0.0f, -1.0f), m_spotExponent(64.0f), m_spotCutoff(45.0f),
      m_constantAttenuation(1.0f), m_linearAttenuation(0.0f), m_quadraticAttenuation(0.0f),
      m_bFixedToModel(false), m_bEnabled(false), m_bChanged(true)
{
    XJOpenGLLightingImpl::SetRGBA(m_ambient, 0.0f, 0.0f, 0.0f, 1.0f);
    XJOpenGLLightingImpl::SetRGBA(m_diffuse, 0.0f, 0.0f, 0.0f, 1.0f);
    XJOpenGLLightingImpl::SetRGBA(m_specular, 0.0f, 0.0f, 0.0f, 1.0f);
}

XJOpenGLLightSource::XJOpenGLLightSource(const XJOpenGLLightSource& other)
    : XJObject("XJOpenGLLightSource")
{
    *this = other;
}

XJOpenGLLightSource& XJOpenGLLightSource::operator=(const XJOpenGLLightSource& other)
{
    if (this == &other)
        return *this;
    m_type = other.m_type;
    for (int i = 0; i < 4; ++i)
    {
        m_ambient[i] = other.m_ambient[i];
        m_diffuse[i] = other.m_diffuse[i];
        m_specular[i] = other.m_specular[i];
    }
    m_position = other.m_position;
    m_direction = other.m_direction;
    m_spotExponent = other.m_spotExponent;
    m_spotCutoff = other.m_spotCutoff;
    m_constantAttenuation = other.m_constantAttenuation;
    m_linearAttenuation = other.m_linearAttenuation;
    m_quadraticAttenuation = other.m_quadraticAttenuation;
    m_bFixedToModel = other.m_bFixedToModel;
    m_bEnabled = other.m_bEnabled;
    m_bChanged = other.m_bChanged;
    return *this;
}

XJOpenGLLightSource::~XJOpenGLLightSource() = default;

// Colours and vectors also end here, component by component. The flag is only ever raised:
// changing a value and then putting the old one back still leaves the source marked.
void XJOpenGLLightSource::SetFloat(float& field, float v)
{
    if (XJOpenGLLightingImpl::Differs(field, v))
    {
        field = v;
        m_bChanged = true;
    }
}

// A null pointer leaves the colour as it was. A single differing component is enough to mark the
// source.
void XJOpenGLLightSource::SetColor(float* field, const float* rgba)
{
    if (!rgba)
        return;
    for (int i = 0; i < 4; ++i)
        SetFloat(field[i], rgba[i]);
}

void XJOpenGLLightSource::SetVector(XJVector& field, const XJVector& v)
{
    SetFloat(field.x, v.x);
    SetFloat(field.y, v.y);
    SetFloat(field.z, v.z);
}

// Apply treats each type other than kDirectional as positional, and gives a cone to kSpot alone.
void XJOpenGLLightSource::SetType(int type)
{
    if (type != m_type)
    {
        m_type = type;
        m_bChanged = true;
    }
}

void XJOpenGLLightSource::SetAmbient(const float* rgba)
{
    SetColor(m_ambient, rgba);
}
void XJOpenGLLightSource::SetDiffuse(const float* rgba)
{
    SetColor(m_diffuse, rgba);
}
void XJOpenGLLightSource::SetSpecular(const float* rgba)
{
    SetColor(m_specular, rgba);
}

// Makes an opaque grey without clamping: 0.6 gives (0.6, 0.6, 0.6, 1).
void XJOpenGLLightSource::SetAmbientIntensity(float x)
{
    const float c[4] = {x, x, x, 1.0f};
    SetAmbient(c);
}

void XJOpenGLLightSource::SetDiffuseIntensity(float x)
{
    const float c[4] = {x, x, x, 1.0f};
    SetDiffuse(c);
}

void XJOpenGLLightSource::SetSpecularIntensity(float x)
{
    const float c[4] = {x, x, x, 1.0f};
    SetSpecular(c);
}

void XJOpenGLLightSource::SetPosition(const XJVector& p)
{
    SetVector(m_position, p);
}
void XJOpenGLLightSource::SetSpotDirection(const XJVector& d)
{
    SetVector(m_direction, d);
}
void XJOpenGLLightSource::SetSpotExponent(float v)
{
    SetFloat(m_spotExponent, v);
}
void XJOpenGLLightSource::SetSpotCutoff(float v)
{
    SetFloat(m_spotCutoff, v);
}
void XJOpenGLLightSource::SetConstantAttenuation(float v)
{
    SetFloat(m_constantAttenuation, v);
}
void XJOpenGLLightSource::SetLinearAttenuation(float v)
{
    SetFloat(m_linearAttenuation, v);
}
void XJOpenGLLightSource::SetQuadraticAttenuation(float v)
{
    SetFloat(m_quadraticAttenuation, v);
}

void XJOpenGLLightSource::SetFixedToModel(bool on)
{
    if (on != m_bFixedToModel)
    {
        m_bFixedToModel = on;
        m_bChanged = true;
    }
}

// Needs a current GL context. The two flags let geometry be resent after a matrix change without
// repeating the colours.
void XJOpenGLLightSource::Apply(int index, bool geometry, bool colors) const
{
    const GLenum light = GL_LIGHT0 + static_cast<GLenum>(index);
    if (geometry)
    {
        float position[4];
        // GL reads w = 0 as a light at infinity and xyz as the direction towards it, hence the
        // negation: direction (0, 0, -1) is sent as (0, 0, 1, 0), a light shining from +z. With w
        // = 1 the position is a real point.
        if (m_type == kDirectional)
            XJOpenGLLightingImpl::SetRGBA(position, -m_direction.x, -m_direction.y, -m_direction.z,
                                          0.0f);
        else
            XJOpenGLLightingImpl::SetRGBA(position, m_position.x, m_position.y, m_position.z, 1.0f);
        glLightfv(light, GL_POSITION, position);
        const float direction[3] = {m_direction.x, m_direction.y, m_direction.z};
        glLightfv(light, GL_SPOT_DIRECTION, direction);
    }
    if (colors)
    {
        glLightfv(light, GL_AMBIENT, m_ambient);
        glLightfv(light, GL_DIFFUSE, m_diffuse);
        glLightfv(light, GL_SPECULAR, m_specular);
        glLightf(light, GL_SPOT_EXPONENT, m_spotExponent);
        // A cutoff of 180 is GL's value for no cone, so the spot direction and exponent have no
        // influence on other types. The stored cutoff is kept and applies again when the type goes
        // back to kSpot.
        glLightf(light, GL_SPOT_CUTOFF, m_type == kSpot ? m_spotCutoff : 180.0f);
        glLightf(light, GL_CONSTANT_ATTENUATION, m_constantAttenuation);
        glLightf(light, GL_LINEAR_ATTENUATION, m_linearAttenuation);
        glLightf(light, GL_QUADRATIC_ATTENUATION, m_quadraticAttenuation);
    }
}

// ---------------------------------------------------------------------------

XJOpenGLLighting::XJOpenGLLighting()
    : XJObject("XJOpenGLLighting"), m_numLightSources(kNumLightSources), m_bTwoSided(true),
      m_bLocalViewer(false), m_bChanged(true)
{
    XJOpenGLLightingImpl::SetRGBA(m_globalAmbient, 0.3f, 0.3f, 0.3f, 1.0f);
    InitLightSources();
}

XJOpenGLLighting::~XJOpenGLLighting() = default;

void XJOpenGLLighting::InitLightSources()
{
    struct Default
    {
        float diffuse;
        bool specular;
        XJVector position;
        XJVector direction;
        bool enabled;
    };
    // All seven are made directional below, so the positions are stored but do not affect the
    // light. Only source 1 starts enabled. Directions need not have unit length, because GL
    // normalises the vector towards a light at infinity.
    const Default defaults[kNumLightSources] = {
        {0.6f, true, XJVector(0, 0, 1), XJVector(0, 0, -1), false},
        {0.6f, true, XJVector(0, 0, 1), XJVector(0, 0, -1), true},
        {1.0f, false, XJVector(0, 0, 0), XJVector(0, 0, 1), false},
        {0.5f, true, XJVector(0, 0, 0), XJVector(1, 1, -1), false},
        {0.5f, true, XJVector(0, 0, 0), XJVector(-1, 1, -1), false},
        {0.5f, true, XJVector(0, 0, 0), XJVector(1, -1, -1), false},
        {0.6f, true, XJVector(0, 0, 0), XJVector(-1, -1, -1), false},
    };
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < kNumLightSources; ++i)
    {
        XJOpenGLLightSource& s = m_sources[i];
        s.SetType(XJOpenGLLightSource::kDirectional);
        s.SetFixedToModel(false);
        s.SetAmbient(black);
        s.SetDiffuseIntensity(defaults[i].diffuse);
        if (defaults[i].specular)
            s.SetSpecularIntensity(1.0f);
        else
            s.SetSpecular(black);
        s.SetPosition(defaults[i].position);
        s.SetSpotDirection(defaults[i].direction);
        s.SetEnabled(defaults[i].enabled);
        // Set explicitly because SetEnabled does not mark the source and the other setters do so
        // only when a value differs.
        s.SetChanged(true);
    }
}

void XJOpenGLLighting::SetLightEnabled(int index, bool on)
{
    if (index == -1)
    {
        for (XJOpenGLLightSource& s : m_sources)
            s.SetEnabled(on);
    }
    else if (index >= 0 && index < m_numLightSources)
        m_sources[index].SetEnabled(on);
    else
        return;
    // The enables are sent by XJOpenGLLighting::Apply, so the lighting is marked and not the
    // source. An index out of range returns before this point.
    m_bChanged = true;
}

bool XJOpenGLLighting::IsLightEnabled(int index) const
{
    return index >= 0 && index < m_numLightSources && m_sources[index].IsEnabled();
}

void XJOpenGLLighting::SetTwoSided(bool on)
{
    m_bTwoSided = on;
    m_bChanged = true;
}

void XJOpenGLLighting::SetLocalViewer(bool on)
{
    m_bLocalViewer = on;
    m_bChanged = true;
}

void XJOpenGLLighting::SetGlobalAmbient(const float* rgba)
{
    if (!rgba)
        return;
    for (int i = 0; i < 4; ++i)
        m_globalAmbient[i] = rgba[i];
    m_bChanged = true;
}

void XJOpenGLLighting::Apply(XJDrawContext* drawContext)
{
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, m_globalAmbient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, m_bLocalViewer ? 1 : 0);
    if (drawContext)
        drawContext->SetTwoSidedLighting(m_bTwoSided);
    else
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, m_bTwoSided ? 1 : 0);
    for (int i = 0; i < m_numLightSources; ++i)
    {
        const GLenum light = GL_LIGHT0 + static_cast<GLenum>(i);
        if (m_sources[i].IsEnabled())
            glEnable(light);
        else
            glDisable(light);
    }
    // Lowers the lighting's own flag only; a source's flag stays up until ApplyLightSources sends
    // that source.
    m_bChanged = false;
}

// Sources are sent even when unchanged, since GL fixes the eye-space position at each call and a
// new matrix needs a new send. A skipped source keeps its flag. The index doubles as the GL light
// number, matching the enables set in Apply.
void XJOpenGLLighting::ApplyLightSources(XJDrawContext* /*drawContext*/, bool fixedToModel)
{
    for (int i = 0; i < m_numLightSources; ++i)
    {
        XJOpenGLLightSource& s = m_sources[i];
        if (!s.IsEnabled() || s.IsFixedToModel() != fixedToModel)
            continue;
        s.Apply(i, true, true);
        s.SetChanged(false);
    }
}
