// The light configurations' other half: turning their numbers into the
// light sources of the lighting they are attached to. The settings records
// themselves (settings/XJOLightConfig.cpp) know no lighting.
#include "XJOLightConfig.h"

#include "XJOOpenGLLighting.h"

// ---------------------------------------------------------------------------
// Base.

bool XJLightConfigBase::ApplyCommon()
{
    // Every Apply starts here. With no lighting attached nothing is changed, and the false result
    // must stop the caller, since SetDirectionalSource uses m_pLighting without asking.
    if (!m_pLighting)
        return false;
    m_pLighting->SetLightEnabled(-1, false);
    // One intensity serves red, green and blue, so 0.2 gives the grey {0.2, 0.2, 0.2, 1}.
    const float a = m_ambientIntensity;
    const float ambient[4] = {a, a, a, 1.0f};
    m_pLighting->SetGlobalAmbient(ambient);
    return true;
}

void XJLightConfigBase::SetDirectionalSource(int index, bool fixedToModel,
                                             const XJVector& direction, float diffuse,
                                             float specular)
{
    // The position and the ambient part of the source are not touched here, so a configuration
    // that sets them does so after this call.
    XJOpenGLLightSource& s = m_pLighting->GetLightSource(index);
    s.SetType(XJOpenGLLightSource::kDirectional);
    s.SetFixedToModel(fixedToModel);
    s.SetSpotDirection(direction);
    s.SetDiffuseIntensity(diffuse);
    s.SetSpecularIntensity(specular);
    s.SetEnabled(true);
}

// ---------------------------------------------------------------------------
// Basic head light.

bool XJLightConfigBasicHeadlight::Apply()
{
    if (!ApplyCommon())
        return false;
    SetDirectionalSource(1, false, XJVector(0.0f, 0.0f, -1.0f), m_diffuse, m_specular);
    m_pLighting->GetLightSource(1).SetPosition(XJVector(0.0f, 0.0f, 1.0f));
    return true;
}

// ---------------------------------------------------------------------------
// Sun and head light.

bool XJLightConfigSunAndHeadlight::Apply()
{
    if (!ApplyCommon())
        return false;
    SetDirectionalSource(1, false, XJVector(0.0f, 0.0f, -1.0f), m_headDiffuse, m_headSpecular);
    m_pLighting->GetLightSource(1).SetPosition(XJVector(0.0f, 0.0f, 1.0f));
    // The sun is tied to the model, unlike the head light above. Its own ambient part is zero,
    // which leaves the ambient light to the global value from ApplyCommon.
    SetDirectionalSource(2, true, m_sunDirection, m_sunDiffuse, m_sunSpecular);
    m_pLighting->GetLightSource(2).SetAmbientIntensity(0.0f);
    return true;
}

// ---------------------------------------------------------------------------
// Multi head light.

bool XJLightConfigMultiHeadlight::Apply()
{
    if (!ApplyCommon())
        return false;
    // All three sources scale with the primary intensity: at 0.8 with a fill factor of 0.5, the
    // fill light gets 0.4 for both diffuse and specular. Changing m_primary therefore keeps their
    // ratios.
    const float p = m_primary;
    SetDirectionalSource(1, false, DirectionFromAngles(m_primaryElevation, m_primaryAzimuth), p, p);
    SetDirectionalSource(2, false, DirectionFromAngles(m_fillElevation, m_fillAzimuth),
                         m_fillFactor * p, m_fillFactor * p);
    SetDirectionalSource(3, false, XJVector(0.0f, 0.0f, -1.0f), m_headFactor * p, m_headFactor * p);
    return true;
}
