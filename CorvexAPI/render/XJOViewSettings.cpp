/*
 * Stores the settings of a view and reports changes to that view through one hook shared by all
 * views. The on/off and mode setters notify even when the value is unchanged;
 * XJViewPartAttributes::SetValue compares first. The legend, move-as, culling and part LOD
 * switches go straight into the drawing snapshot m_drawSettings, while the render settings reach
 * it only when UpdateDrawSnapshot runs.
 */
#include "XJOViewSettings.h"

namespace XJViewSettingsImpl
{
// Constant-initialised, so the view module may fill it first.
XJViewSettings::ViewChanged g_viewChanged = nullptr;
} // namespace XJViewSettingsImpl

void XJViewSettings::SetViewChangedHook(ViewChanged hook)
{
    XJViewSettingsImpl::g_viewChanged = hook;
}

// SetDrawStyle stores without telling the owner, so a change that must reach the view goes through
// here.
bool XJViewPartAttributes::SetValue(int value)
{
    if (value == m_iDrawStyle)
        return false;
    m_iDrawStyle = value;
    if (m_pOwner)
        m_pOwner->NotifyChanged();
    return true;
}

XJViewSettings::XJViewSettings()
    : XJObject("XJViewSettings"), m_pView(nullptr), m_bShowTitle(false),
      m_bShowDescription(false), m_bShowRotationPoint(false), m_bShowStateInfo(true),
      m_iStateInfoType(kStateInfoAll), m_bShowFrameNumber(true)
{
    // The members keep a pointer back to this object for reporting changes; it stays valid because
    // the class cannot be copied and the members die with it.
    m_background.SetOwner(this);
    m_renderSettings.SetOwner(this);
    m_fog.SetOwner(this);
    m_partAttributes.SetOwner(this);
    m_drawSettingsObject.SetOwner(this);
}

XJViewSettings::~XJViewSettings() {}

void XJViewSettings::NotifyChanged()
{
    if (m_pView && XJViewSettingsImpl::g_viewChanged)
        XJViewSettingsImpl::g_viewChanged(m_pView);
}

void XJViewSettings::SetShowTitle(bool on)
{
    m_bShowTitle = on;
    NotifyChanged();
}

void XJViewSettings::SetShowDescription(bool on)
{
    m_bShowDescription = on;
    NotifyChanged();
}

void XJViewSettings::SetShowLegend(bool on)
{
    m_drawSettings.m_bShowLegend = on;
    NotifyChanged();
}

void XJViewSettings::SetShowRotationPoint(bool on)
{
    m_bShowRotationPoint = on;
    NotifyChanged();
}

void XJViewSettings::SetShowStateInfo(bool on)
{
    m_bShowStateInfo = on;
    NotifyChanged();
}

void XJViewSettings::SetStateInfoType(int type)
{
    m_iStateInfoType = type;
    NotifyChanged();
}

void XJViewSettings::SetShowFrameNumber(bool on)
{
    m_bShowFrameNumber = on;
    NotifyChanged();
}

void XJViewSettings::SetMoveAsMode(int mode)
{
    m_drawSettings.m_iMoveAsMode = mode;
    NotifyChanged();
}

void XJViewSettings::SetViewFrustumCulling(bool on)
{
    m_drawSettings.m_bViewFrustumCulling = on;
    NotifyChanged();
}

void XJViewSettings::SetDistanceCulling(bool on)
{
    m_drawSettings.m_bDistanceCulling = on;
    NotifyChanged();
}

void XJViewSettings::SetPartPixelSizeCulling(bool on)
{
    m_drawSettings.m_bPartPixelSizeCulling = on;
    NotifyChanged();
}

void XJViewSettings::SetUsePartLod(bool on)
{
    m_drawSettings.m_bUsePartLOD = on;
    NotifyChanged();
}

void XJViewSettings::SetTextColorFromBackground()
{
    const XJColor& c = m_background.GetCenterColor();
    // The weights add up to 1, so the result runs from 0 to 1. A grey of 128 gives 0.502 and black
    // text, 127 gives 0.498 and white text.
    const float luminance = (0.2125f * c.r + 0.7154f * c.g + 0.0721f * c.b) / 255.0f;
    m_drawSettingsObject.SetTextColor(luminance > 0.5f ? XJColor(0, 0, 0)
                                                       : XJColor(255, 255, 255));
}

const XJViewDrawSettings& XJViewSettings::DrawSettingsOf(const XJViewSettings* settings)
{
    // One shared instance, so the returned reference stays valid after the call.
    static const XJViewDrawSettings defaults;
    return settings ? settings->GetDrawSettings() : defaults;
}

void XJViewSettings::UpdateDrawSnapshot()
{
    // Copied first, so the six render settings below win over anything CopyTo writes to the same
    // fields.
    m_drawSettingsObject.CopyTo(m_drawSettings);
    const XJRenderSettings& r = m_renderSettings;
    m_drawSettings.m_bPolygonOffset = r.GetPolygonOffset();
    m_drawSettings.m_bByteNormals = r.GetByteNormals();
    m_drawSettings.m_bDrawLinesOneAtATime = r.GetDrawLinesOAAT();
    m_drawSettings.m_bFastTransparent = r.GetFastTransparent();
    m_drawSettings.m_bUseVertexBuffers = r.GetUseVBO();
    m_drawSettings.m_iVertexBudget = r.GetCountLimit();
}
