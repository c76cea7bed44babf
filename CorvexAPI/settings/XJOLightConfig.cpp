/*
 * Keeps the editable numbers of three light set-ups and hands them to a lighting object through
 * the virtual Apply. The setters and ApplyPropertyGroup share one path: store the value, then call
 * Apply. SetDefaults only stores, so after a reset the attached lighting is not updated until the
 * next Apply. The ambient value and the lighting pointer live in the base class. Apart from the
 * type id, GetPropertyGroup writes the same ids that ApplyPropertyGroup reads, so a group can
 * carry settings between two objects of one type.
 */
#include "XJOLightConfig.h"

#include "XJOProperties.h"
#include "XJOPropertyGroupAPI.h"

#include <cmath>
#include <new>

// ---------------------------------------------------------------------------
// Base.

XJLightConfigBase::XJLightConfigBase(const char* className, int type)
    : XJRefCountClass(className), m_pLighting(nullptr), m_ambientIntensity(0.3f), m_type(type)
{
}

XJLightConfigBase::~XJLightConfigBase() = default;

// Null has two causes: a type outside 0 to 2, or a failed allocation, which the nothrow form of
// new reports that way. A new object has no lighting, so AttachLighting must follow before its
// values can reach a light.
XJLightConfigBase* XJLightConfigBase::CreateLightConfig(int type)
{
    switch (type)
    {
    case kBasicHeadlight:
        return new (std::nothrow) XJLightConfigBasicHeadlight;
    case kSunAndHeadlight:
        return new (std::nothrow) XJLightConfigSunAndHeadlight;
    case kMultiHeadlight:
        return new (std::nothrow) XJLightConfigMultiHeadlight;
    default:
        return nullptr;
    }
}

// The derived versions replace this one without calling it, so each has to set the ambient value
// itself; two of them use 0.1 instead of 0.3.
void XJLightConfigBase::SetDefaults()
{
    m_ambientIntensity = 0.3f;
}

bool XJLightConfigBase::Apply()
{
    return ApplyCommon();
}

void XJLightConfigBase::AttachLighting(XJOpenGLLighting* lighting)
{
    // The bare pointer is kept, so pass null before the lighting is destroyed. The assignment
    // comes first because Apply works on the stored pointer.
    m_pLighting = lighting;
    Apply();
}

void XJLightConfigBase::SetAmbientIntensity(float v)
{
    m_ambientIntensity = v;
    Apply();
}

// Receives the ids a derived ApplyPropertyGroup does not know. The result tells the caller whether
// to call Apply, which is left to it.
bool XJLightConfigBase::TakeCommonValue(int id, float value)
{
    if (id != XJ_PF_LT_AMBIENT_INT)
        return false;
    m_ambientIntensity = value;
    return true;
}

// ---------------------------------------------------------------------------
// Basic head light.

XJLightConfigBasicHeadlight::XJLightConfigBasicHeadlight()
    : XJLightConfigBase("XJLightConfigBasicHeadlight", kBasicHeadlight)
{
    // Gives the intensity fields their first values, since the initializer list leaves them unset.
    // The qualified name makes the call non-virtual.
    XJLightConfigBasicHeadlight::SetDefaults();
}

void XJLightConfigBasicHeadlight::SetDefaults()
{
    m_ambientIntensity = 0.3f;
    m_specular = 1.0f;
    m_diffuse = 0.6f;
}

void XJLightConfigBasicHeadlight::SetDiffuseIntensity(float v)
{
    m_diffuse = v;
    Apply();
}

void XJLightConfigBasicHeadlight::SetSpecularIntensity(float v)
{
    m_specular = v;
    Apply();
}

bool XJLightConfigBasicHeadlight::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    // For a repeated id the last value wins. Apply runs once per value taken, not once at the end,
    // so a group with ambient, diffuse and specular updates the lighting three times, twice with a
    // mix of old and new values. The result is true even when no id is known.
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        const int id = value->GetId();
        if (id == XJ_PF_LT_BH_DIFFUSE_INT)
            m_diffuse = value->GetFloat();
        else if (id == XJ_PF_LT_BH_SPECULAR_INT)
            m_specular = value->GetFloat();
        else if (!TakeCommonValue(id, value->GetFloat()))
            continue;
        // The continue above skips this for foreign ids. The type id 5001 is one of them, so a
        // group cannot change the type of an existing object.
        Apply();
    }
    return true;
}

bool XJLightConfigBasicHeadlight::GetPropertyGroup(XJPropertyGroupAPI& group, int targetID) const
{
    // With the defaults this writes 5001 = 0, 5002 = 0.3, 5101 = 0.6 and 5102 = 1.0. The first can
    // be passed to CreateLightConfig.
    group.SetGroupType(kGroupType);
    group.SetTargetID(0, targetID);
    group.SetInt(XJ_PI_LT_LIGHT_CONFIG_TYPE, GetType(), true);
    group.SetFloat(XJ_PF_LT_AMBIENT_INT, m_ambientIntensity, true);
    group.SetFloat(XJ_PF_LT_BH_DIFFUSE_INT, m_diffuse, true);
    group.SetFloat(XJ_PF_LT_BH_SPECULAR_INT, m_specular, true);
    return true;
}

// ---------------------------------------------------------------------------
// Sun and head light.

XJLightConfigSunAndHeadlight::XJLightConfigSunAndHeadlight()
    : XJLightConfigBase("XJLightConfigSunAndHeadlight", kSunAndHeadlight)
{
    XJLightConfigSunAndHeadlight::SetDefaults();
}

void XJLightConfigSunAndHeadlight::SetDefaults()
{
    m_ambientIntensity = 0.1f;
    m_sunDirection.Set(0.0f, 0.0f, -1.0f);
    m_sunSpecular = 0.3f;
    m_sunDiffuse = 0.3f;
    m_headSpecular = 1.0f;
    m_headDiffuse = 0.5f;
}

void XJLightConfigSunAndHeadlight::SetSunDirection(const XJVector& v)
{
    // Stored with the length it comes with; nothing here normalizes it.
    m_sunDirection = v;
    Apply();
}

void XJLightConfigSunAndHeadlight::SetSunDiffuseIntensity(float v)
{
    m_sunDiffuse = v;
    Apply();
}

void XJLightConfigSunAndHeadlight::SetSunSpecularIntensity(float v)
{
    m_sunSpecular = v;
    Apply();
}

void XJLightConfigSunAndHeadlight::SetHeadDiffuseIntensity(float v)
{
    m_headDiffuse = v;
    Apply();
}

void XJLightConfigSunAndHeadlight::SetHeadSpecularIntensity(float v)
{
    m_headSpecular = v;
    Apply();
}

bool XJLightConfigSunAndHeadlight::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        switch (value->GetId())
        {
        case XJ_PF_LT_SH_HEAD_DIFFUSE_INT:
            m_headDiffuse = value->GetFloat();
            break;
        case XJ_PF_LT_SH_HEAD_SPECULAR_INT:
            m_headSpecular = value->GetFloat();
            break;
        case XJ_PV_LT_SH_SUN_DIRECTION:
            m_sunDirection = value->GetVector();
            break;
        case XJ_PF_LT_SH_SUN_DIFFUSE_INT:
            m_sunDiffuse = value->GetFloat();
            break;
        case XJ_PF_LT_SH_SUN_SPECULAR_INT:
            m_sunSpecular = value->GetFloat();
            break;
        default:
            // This continue belongs to the for loop, not the switch, so an unknown id skips Apply,
            // while a stored ambient value breaks out and reaches it.
            if (!TakeCommonValue(value->GetId(), value->GetFloat()))
                continue;
            break;
        }
        Apply();
    }
    return true;
}

bool XJLightConfigSunAndHeadlight::GetPropertyGroup(XJPropertyGroupAPI& group, int targetID) const
{
    group.SetGroupType(kGroupType);
    group.SetTargetID(0, targetID);
    group.SetInt(XJ_PI_LT_LIGHT_CONFIG_TYPE, GetType(), true);
    group.SetFloat(XJ_PF_LT_AMBIENT_INT, m_ambientIntensity, true);
    group.SetFloat(XJ_PF_LT_SH_HEAD_DIFFUSE_INT, m_headDiffuse, true);
    group.SetFloat(XJ_PF_LT_SH_HEAD_SPECULAR_INT, m_headSpecular, true);
    group.SetVector(XJ_PV_LT_SH_SUN_DIRECTION, m_sunDirection, true);
    group.SetFloat(XJ_PF_LT_SH_SUN_DIFFUSE_INT, m_sunDiffuse, true);
    group.SetFloat(XJ_PF_LT_SH_SUN_SPECULAR_INT, m_sunSpecular, true);
    return true;
}

// ---------------------------------------------------------------------------
// Multi head light.

XJLightConfigMultiHeadlight::XJLightConfigMultiHeadlight()
    : XJLightConfigBase("XJLightConfigMultiHeadlight", kMultiHeadlight)
{
    XJLightConfigMultiHeadlight::SetDefaults();
}

void XJLightConfigMultiHeadlight::SetDefaults()
{
    m_ambientIntensity = 0.1f;
    m_primary = 0.75f;
    m_fillFactor = 0.33f;
    m_headFactor = 0.33f;
    m_primaryElevation = 50.0f;
    m_primaryAzimuth = 10.0f;
    m_fillElevation = -75.0f;
    m_fillAzimuth = -10.0f;
}

// Generates one setter per field with the same store and apply body. Values go in without a range
// check, and angles stay in degrees.
#define XJ_LIGHT_CONFIG_SETTER(name, field)                                                        \
    void XJLightConfigMultiHeadlight::name(float v)                                                \
    {                                                                                              \
        field = v;                                                                                 \
        Apply();                                                                                   \
    }
XJ_LIGHT_CONFIG_SETTER(SetPrimaryIntensity, m_primary)
XJ_LIGHT_CONFIG_SETTER(SetFillFactor, m_fillFactor)
XJ_LIGHT_CONFIG_SETTER(SetHeadFactor, m_headFactor)
XJ_LIGHT_CONFIG_SETTER(SetPrimaryElevation, m_primaryElevation)
XJ_LIGHT_CONFIG_SETTER(SetPrimaryAzimuth, m_primaryAzimuth)
XJ_LIGHT_CONFIG_SETTER(SetFillElevation, m_fillElevation)
XJ_LIGHT_CONFIG_SETTER(SetFillAzimuth, m_fillAzimuth)
#undef XJ_LIGHT_CONFIG_SETTER

XJVector XJLightConfigMultiHeadlight::DirectionFromAngles(float elevation, float azimuth)
{
    const float k = 3.1415927f / 180.0f;
    const float e = elevation * k, a = azimuth * k;
    // Points from the scene to the light, with x right, y up and z toward the viewer. Its length
    // is already 1 by the sine and cosine identity, so Normalize just removes rounding. The
    // default primary angles 50 and 10 give about (0.11, 0.77, 0.63).
    XJVector v(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a));
    v.Normalize();
    // Reversed to point from the light into the scene: those defaults become (-0.11, -0.77,
    // -0.63), and angles of 0 and 0 give (0, 0, -1).
    return -v;
}

bool XJLightConfigMultiHeadlight::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        const float v = value->GetFloat();
        switch (value->GetId())
        {
        case XJ_PF_LT_MH_PRIMARY_INT:
            m_primary = v;
            break;
        case XJ_PF_LT_MH_FILL_FACTOR:
            m_fillFactor = v;
            break;
        case XJ_PF_LT_MH_HEAD_FACTOR:
            m_headFactor = v;
            break;
        case XJ_PF_LT_MH_PRIMARY_ELEVATION:
            m_primaryElevation = v;
            break;
        case XJ_PF_LT_MH_PRIMARY_AZIMUTH:
            m_primaryAzimuth = v;
            break;
        case XJ_PF_LT_MH_FILL_ELEVATION:
            m_fillElevation = v;
            break;
        case XJ_PF_LT_MH_FILL_AZIMUTH:
            m_fillAzimuth = v;
            break;
        default:
            if (!TakeCommonValue(value->GetId(), v))
                continue;
            break;
        }
        Apply();
    }
    return true;
}

bool XJLightConfigMultiHeadlight::GetPropertyGroup(XJPropertyGroupAPI& group, int targetID) const
{
    group.SetGroupType(kGroupType);
    group.SetTargetID(0, targetID);
    group.SetInt(XJ_PI_LT_LIGHT_CONFIG_TYPE, GetType(), true);
    group.SetFloat(XJ_PF_LT_AMBIENT_INT, m_ambientIntensity, true);
    group.SetFloat(XJ_PF_LT_MH_PRIMARY_INT, m_primary, true);
    group.SetFloat(XJ_PF_LT_MH_FILL_FACTOR, m_fillFactor, true);
    group.SetFloat(XJ_PF_LT_MH_HEAD_FACTOR, m_headFactor, true);
    group.SetFloat(XJ_PF_LT_MH_PRIMARY_ELEVATION, m_primaryElevation, true);
    group.SetFloat(XJ_PF_LT_MH_PRIMARY_AZIMUTH, m_primaryAzimuth, true);
    group.SetFloat(XJ_PF_LT_MH_FILL_ELEVATION, m_fillElevation, true);
    group.SetFloat(XJ_PF_LT_MH_FILL_AZIMUTH, m_fillAzimuth, true);
    return true;
}
