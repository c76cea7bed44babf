/*
 * Gives each display setting of a frame set its starting value; both angles start at 1.0471976
 * radians, which is 60 degrees, and the destructor has nothing of its own to release.
 */
#include "XJOFrameSetAttributes.h"

XJFrameSetAttributes::XJFrameSetAttributes()
    : XJObject("XJFrameSetAttributes"), m_fOutlineCreaseAngle(1.0471976f),
      m_fNormalEdgeThreshold(1.0471976f), m_bShowUndeformedModel(false),
      m_undeformedColor(0, 0, 255), m_bShowBoundingBox(false), m_bShowBoundingBoxAnnotations(true),
      m_boundingBoxColor(255, 255, 255), m_iMaxNumLabelsToDraw(233), m_iMaxNumLabelsToSort(1000),
      m_bItemIdentificationInLabels(false), m_iPartHighlightMode(1), m_iMinNumPixelsPartBoxCull(20),
      m_iMinNumLegendRows(1), m_bLegendsLeftSideOnly(false), m_bVectorsOnTop(false)
{
}

XJFrameSetAttributes::~XJFrameSetAttributes() {}
