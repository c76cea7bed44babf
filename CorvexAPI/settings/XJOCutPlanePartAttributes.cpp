/*
 * Extends the base reset and copy with the three grid flags, calling the base first and then
 * writing the flags directly, without change notices.
 */
#include "XJOCutPlanePartAttributes.h"

void XJCutPlanePartAttributes::SetDefaults(int colorIndex)
{
    XJFrameSetPartAttributes::SetDefaults(colorIndex);
    m_bShowGridLines = false;
    m_bShowGridVectors = true;
    m_bShowGridLabels = false;
}

void XJCutPlanePartAttributes::CopyFrom(const XJCutPlanePartAttributes& other)
{
    XJFrameSetPartAttributes::CopyFrom(other);
    m_bShowGridLines = other.m_bShowGridLines;
    m_bShowGridVectors = other.m_bShowGridVectors;
    m_bShowGridLabels = other.m_bShowGridLabels;
}
