/*
 * Keeps the drawing switches and the fog of one view and passes them on to the draw context and to
 * GL. The setters come from two macros that store the value and then call Notify, which tells the
 * owning view settings if there is one. ApplyToDrawContext hands over dithering and the depth
 * test. XJFog::Apply sends the fog parameters straight to GL, so it needs a current context.
 */
#include "XJORenderSettings.h"

#include "XJOBackground.h"
#include "XJODrawContext.h"
#include "XJORenderContext.h"
#include "XJOString.h"
#include "XJOViewSettings.h"

#include <GL/gl.h>

#include <cmath>

// -------------------------------------------------------------- render settings

XJRenderSettings::XJRenderSettings()
    : XJObject("XJRenderSettings"), m_bDithering(true), m_bUseZbuffer(true),
      m_bFastTransparent(false), m_bPolygonOffset(false), m_bByteNormals(true), m_bSpare(false),
      m_bDrawLinesOAAT(false), m_bFinishBeforeSwap(false), m_bUseVBO(false), m_iCountLimit(60000),
      m_bAutoDetectRenderer(true), m_pOwner(nullptr)
{
}

// The owner is cleared first because the assignment reads it. The other members have no value
// until then, so a new member must be added to the assignment operator or a copy starts with
// garbage in it.
XJRenderSettings::XJRenderSettings(const XJRenderSettings& other)
    : XJObject("XJRenderSettings"), m_pOwner(nullptr)
{
    *this = other;
}

// Takes the values, keeps this object's own owner and does not call Notify; whoever assigns has to
// report the change if the view must hear of it.
XJRenderSettings& XJRenderSettings::operator=(const XJRenderSettings& other)
{
    if (this == &other)
        return *this;
    XJViewSettings* owner = m_pOwner;
    m_bDithering = other.m_bDithering;
    m_bUseZbuffer = other.m_bUseZbuffer;
    m_bFastTransparent = other.m_bFastTransparent;
    m_bPolygonOffset = other.m_bPolygonOffset;
    m_bByteNormals = other.m_bByteNormals;
    m_bSpare = other.m_bSpare;
    m_bDrawLinesOAAT = other.m_bDrawLinesOAAT;
    m_bFinishBeforeSwap = other.m_bFinishBeforeSwap;
    m_bUseVBO = other.m_bUseVBO;
    m_iCountLimit = other.m_iCountLimit;
    m_bAutoDetectRenderer = other.m_bAutoDetectRenderer;
    m_pOwner = owner;
    return *this;
}

XJRenderSettings::~XJRenderSettings() {}

void XJRenderSettings::Notify()
{
    if (m_pOwner)
        m_pOwner->NotifyChanged();
}

// Each use makes one setter. It notifies even when the new value equals the old one, so a caller
// that wants no needless report compares first.
#define XJRS_SETTER(Name, member, Type)                                                            \
    void XJRenderSettings::Name(Type value)                                                        \
    {                                                                                              \
        member = value;                                                                            \
        Notify();                                                                                  \
    }
XJRS_SETTER(SetDithering, m_bDithering, bool)
XJRS_SETTER(SetUseZbuffer, m_bUseZbuffer, bool)
XJRS_SETTER(SetFastTransparent, m_bFastTransparent, bool)
XJRS_SETTER(SetPolygonOffset, m_bPolygonOffset, bool)
XJRS_SETTER(SetByteNormals, m_bByteNormals, bool)
XJRS_SETTER(SetDrawLinesOAAT, m_bDrawLinesOAAT, bool)
XJRS_SETTER(SetFinishBeforeSwap, m_bFinishBeforeSwap, bool)
XJRS_SETTER(SetUseVBO, m_bUseVBO, bool)
XJRS_SETTER(SetCountLimit, m_iCountLimit, int)
XJRS_SETTER(SetAutoDetectRenderer, m_bAutoDetectRenderer, bool)
#undef XJRS_SETTER

void XJRenderSettings::ApplyToDrawContext(XJDrawContext& context) const
{
    context.SetDither(m_bDithering);
    context.SetDepthTest(m_bUseZbuffer);
}

void XJRenderSettings::AutoDetect(XJRenderContext& renderContext)
{
    AutoDetect(renderContext.GetGLVendor(), renderContext.GetGLRenderer());
}

// Turns byte normals off or finish-before-swap on and sets nothing back, so a second call for
// another renderer keeps what the first one changed. The tests are independent of each other.
// m_bAutoDetectRenderer is not read here; checking it is left to the caller.
void XJRenderSettings::AutoDetect(const XJString& vendor, const XJString& renderer)
{
    // Quirks of particular drivers; set directly, not reported as changes.
    if (vendor.ContainsNoCase(XJString("3dlabs")))
        m_bByteNormals = false;
    if (vendor.ContainsNoCase(XJString("nvidia")) && renderer.ContainsNoCase(XJString("geforce")) &&
        renderer.ContainsNoCase(XJString("go")))
        m_bFinishBeforeSwap = true;
    if (vendor.ContainsNoCase(XJString("ATI Technologies")) &&
        renderer.ContainsNoCase(XJString("Fire GL")))
        m_bByteNormals = false;
    if (vendor.ContainsNoCase(XJString("s3 incorporated")))
        m_bByteNormals = false;
    if (vendor.ContainsNoCase(XJString("Intergraph Corporation")) &&
        renderer.ContainsNoCase(XJString("wcgdrv")))
        m_bByteNormals = false;
}

// -------------------------------------------------------------------- fog

XJFog::XJFog()
    : XJObject("XJFog"), m_bEnable(false), m_iMode(kLinear), m_fLinStart(0.0f), m_fLinRange(1.0f),
      m_bLinExtends(true), m_fExpDensity(0.35f), m_color(0, 0, 0), m_bUseBackground(true),
      m_pOwner(nullptr)
{
}

XJFog::XJFog(const XJFog& other) : XJObject("XJFog"), m_pOwner(nullptr)
{
    *this = other;
}

// As with the render settings, the owner stays and nothing is reported.
XJFog& XJFog::operator=(const XJFog& other)
{
    if (this == &other)
        return *this;
    XJViewSettings* owner = m_pOwner;
    m_bEnable = other.m_bEnable;
    m_iMode = other.m_iMode;
    m_fLinStart = other.m_fLinStart;
    m_fLinRange = other.m_fLinRange;
    m_bLinExtends = other.m_bLinExtends;
    m_fExpDensity = other.m_fExpDensity;
    m_color = other.m_color;
    m_bUseBackground = other.m_bUseBackground;
    m_pOwner = owner;
    return *this;
}

XJFog::~XJFog() {}

void XJFog::Notify()
{
    if (m_pOwner)
        m_pOwner->NotifyChanged();
}

#define XJFOG_SETTER(Name, member, Type)                                                           \
    void XJFog::Name(Type value)                                                                   \
    {                                                                                              \
        member = value;                                                                            \
        Notify();                                                                                  \
    }
XJFOG_SETTER(SetEnableFog, m_bEnable, bool)
XJFOG_SETTER(SetFogMode, m_iMode, int)
XJFOG_SETTER(SetLinFogStart, m_fLinStart, float)
XJFOG_SETTER(SetLinFogRange, m_fLinRange, float)
XJFOG_SETTER(SetLinFogExtends, m_bLinExtends, bool)
XJFOG_SETTER(SetExpFogDensity, m_fExpDensity, float)
XJFOG_SETTER(SetFogColor, m_color, const XJColor&)
XJFOG_SETTER(SetFogColorUseBkgrd, m_bUseBackground, bool)
#undef XJFOG_SETTER

void XJFog::SetLinFogStartEnd(float start, float end)
{
    // Only the range is stored: 10 and 40 give a range of 30. Both fields are set before the
    // single Notify, so the owner never sees a new start with an old range.
    m_fLinStart = start;
    m_fLinRange = end - start;
    Notify();
}

void XJFog::SetExpFogDensityFromDistance(float distance, float fraction)
{
    // Solves GL's fog formulas for the density d: exp(-d*z) for kExp, exp(-(d*z)^2) otherwise. A
    // fraction of 0.5 gives k = 0.693, so at distance 10 the density is 0.0693 for kExp and 0.0833
    // for kExp2. The fraction must be above 0 and at most 1, the distance above 0. Set the mode
    // first: a later change of mode does not recompute the density.
    const float k = -std::log(fraction);
    m_fExpDensity = (m_iMode == kExp ? k : std::sqrt(k)) / distance;
    Notify();
}

void XJFog::Apply(XJDrawContext& context, const XJBackground* background, float farDistance) const
{
    // Disabled fog leaves GL and the context's fog switch as they are; it does not switch off fog
    // that was set earlier.
    if (!m_bEnable)
        return;
    if (m_iMode == kLinear)
    {
        glFogi(GL_FOG_MODE, GL_LINEAR);
        float end = m_fLinStart + m_fLinRange;
        // With start 10 and range 20 the end is 30. If the fog extends, a far distance of 100
        // moves the end to 100, one of 5 gives 10 because the end may not lie before the start,
        // and one of 0 leaves 30.
        if (m_bLinExtends && farDistance > 0.0f)
            end = farDistance > m_fLinStart ? farDistance : m_fLinStart;
        glFogf(GL_FOG_START, m_fLinStart);
        glFogf(GL_FOG_END, end);
    }
    else
    {
        glFogi(GL_FOG_MODE, m_iMode == kExp ? GL_EXP : GL_EXP2);
        glFogf(GL_FOG_DENSITY, m_fExpDensity);
    }
    // Without a background the fog's own colour is used, even if the background colour is asked
    // for.
    const XJColor& c = m_bUseBackground && background ? background->GetCenterColor() : m_color;
    // Byte channels scale to 0..1, so 51 becomes 0.2. The alpha of 0 has no effect, since fog
    // blends only the colour of a fragment.
    const GLfloat rgba[4] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 0.0f};
    glFogfv(GL_FOG_COLOR, rgba);
    glHint(GL_FOG_HINT, GL_NICEST);
    context.SetFog(true);
}
