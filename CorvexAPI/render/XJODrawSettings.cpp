/*
 * Keeps the drawing options of a view and tells the owning view settings when one is set. A setter
 * stores its value first and then calls Notify, so the owner already reads the new state when it
 * reacts. The float setters share StoreFactor, which drops equal values; the switch and colour
 * setters notify on each call, changed or not. CopyTo hands the values on to the snapshot.
 */
#include "XJODrawSettings.h"

#include "XJOTolerance.h"
#include "XJOViewDrawSettings.h"
#include "XJOViewSettings.h"

XJDrawSettings::XJDrawSettings()
    : XJObject("XJDrawSettings"), m_bSmoothLines(false), m_bSmoothPoints(false),
      m_fMeshFactor(1.0f), m_fVecAndLabelLiftF(1.0f), m_fVisualPriorityF(1.0f),
      m_meshColor(255, 255, 255), m_outlineMeshColor(255, 255, 255), m_textColor(255, 255, 255),
      m_bHiddenLineObscure(false), m_pOwner(nullptr)
{
}

// Starts without an owner and lets the assignment fill in the values, so a field added to the
// class needs copying in just one place.
XJDrawSettings::XJDrawSettings(const XJDrawSettings& other)
    : XJObject("XJDrawSettings"), m_pOwner(nullptr)
{
    *this = other;
}

// Notifies nobody, even when this object has an owner; a caller that wants the owner to react must
// tell it separately.
XJDrawSettings& XJDrawSettings::operator=(const XJDrawSettings& other)
{
    m_bSmoothLines = other.m_bSmoothLines;
    m_bSmoothPoints = other.m_bSmoothPoints;
    m_fMeshFactor = other.m_fMeshFactor;
    m_fVecAndLabelLiftF = other.m_fVecAndLabelLiftF;
    m_fVisualPriorityF = other.m_fVisualPriorityF;
    m_meshColor = other.m_meshColor;
    m_outlineMeshColor = other.m_outlineMeshColor;
    m_textColor = other.m_textColor;
    m_bHiddenLineObscure = other.m_bHiddenLineObscure;
    return *this;
}

XJDrawSettings::~XJDrawSettings() {}

void XJDrawSettings::Notify()
{
    if (m_pOwner)
        m_pOwner->NotifyChanged();
}

// The field is passed by reference so that one routine serves all three factors. On a fresh object
// SetMeshFactor(1.0f) meets the stored 1.0 and answers false.
bool XJDrawSettings::StoreFactor(float& field, float value)
{
    if (XJFloatEqual(field, value))
        return false;
    field = value;
    Notify();
    return true;
}

void XJDrawSettings::SetSmoothLines(bool on)
{
    m_bSmoothLines = on;
    Notify();
}

void XJDrawSettings::SetSmoothPoints(bool on)
{
    m_bSmoothPoints = on;
    Notify();
}

bool XJDrawSettings::SetMeshFactor(float factor)
{
    return StoreFactor(m_fMeshFactor, factor);
}

bool XJDrawSettings::SetVecAndLabelLiftF(float factor)
{
    return StoreFactor(m_fVecAndLabelLiftF, factor);
}

bool XJDrawSettings::SetVisualPriorityF(float factor)
{
    return StoreFactor(m_fVisualPriorityF, factor);
}

void XJDrawSettings::SetMeshColor(const XJColor& color)
{
    m_meshColor = color;
    Notify();
}

void XJDrawSettings::SetOutlineMeshColor(const XJColor& color)
{
    m_outlineMeshColor = color;
    Notify();
}

void XJDrawSettings::SetTextColor(const XJColor& color)
{
    m_textColor = color;
    Notify();
}

void XJDrawSettings::SetHiddenLineObscure(bool on)
{
    m_bHiddenLineObscure = on;
    Notify();
}

void XJDrawSettings::CopyTo(XJViewDrawSettings& snapshot) const
{
    snapshot.m_bSmoothLines = m_bSmoothLines;
    snapshot.m_bHiddenLineObscure = m_bHiddenLineObscure;
    snapshot.m_fMeshFactor = m_fMeshFactor;
    snapshot.m_fVecAndLabelLiftFactor = m_fVecAndLabelLiftF;
    snapshot.m_fVisualPriorityFactor = m_fVisualPriorityF;
    snapshot.m_meshColor = m_meshColor;
    snapshot.m_outlineMeshColor = m_outlineMeshColor;
    snapshot.m_textColor = m_textColor;
}
