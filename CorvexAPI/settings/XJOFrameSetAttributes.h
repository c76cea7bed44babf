// The frame set's own display settings (property group 107). Parts, frames
// and the legend layout read the fields directly; the two angles have
// accessors because the face-set code takes them from there.
#ifndef XJOFRAMESETATTRIBUTES_H
#define XJOFRAMESETATTRIBUTES_H

#include "XJOObject.h"
#include "XJOValueTypes.h"

#include <cstdint>

enum
{
    XJ_PF_FS_OUTLINE_CREASE_ANGLE = 6001,
    XJ_PF_FS_NORMAL_EDGE_THRESHOLD = 6002,
    XJ_PB_FS_SHOW_UNDEFORMED_MODEL = 6003,
    XJ_PC_FS_UNDEFORMED_COLOR = 6004,
    XJ_PB_FS_SHOW_BOUNDING_BOX = 6005,
    XJ_PB_FS_SHOW_BBOX_ANNOTATIONS = 6006,
    XJ_PC_FS_BOUNDING_BOX_COLOR = 6007,
    XJ_PI_FS_MAX_NUM_LABELS_TO_DRAW = 6008,
    XJ_PI_FS_MAX_NUM_LABELS_TO_SORT = 6009,
    XJ_PI_FS_PART_HIGHLIGHT_MODE = 6010,
    // The two corners of the user bounding box have ids but no field in the class below.
    XJ_PV_FS_USER_BOUNDING_BOX_MIN = 6011,
    XJ_PV_FS_USER_BOUNDING_BOX_MAX = 6012,
    XJ_PI_FS_MIN_NUM_PIXELS_PARTBB_CULL = 6013,
    XJ_PI_FS_MIN_NUM_LEGEND_ROWS = 6014,
    XJ_PB_FS_LEGENDS_LEFT_SIDE_ONLY = 6015
};

class XJFrameSetAttributes : public XJObject
{
  public:
    XJFrameSetAttributes();
    ~XJFrameSetAttributes() override;

    // Angles are in radians and stored as given, with no range check and no change notice.
    void SetOutlineCreaseAngle(float radians) { m_fOutlineCreaseAngle = radians; }
    float GetOutlineCreaseAngle() const { return m_fOutlineCreaseAngle; }
    void SetNormalEdgeThreshold(float radians) { m_fNormalEdgeThreshold = radians; }
    float GetNormalEdgeThreshold() const { return m_fNormalEdgeThreshold; }

    float m_fOutlineCreaseAngle;
    float m_fNormalEdgeThreshold;
    bool m_bShowUndeformedModel;
    XJColor m_undeformedColor;
    bool m_bShowBoundingBox;
    bool m_bShowBoundingBoxAnnotations;
    XJColor m_boundingBoxColor;
    // Drawing and sorting of labels have separate limits, which start at 233 and 1000.
    int32_t m_iMaxNumLabelsToDraw;
    int32_t m_iMaxNumLabelsToSort;
    // Has no id in the enum above, and neither has m_bVectorsOnTop.
    bool m_bItemIdentificationInLabels;
    int32_t m_iPartHighlightMode;
    int32_t m_iMinNumPixelsPartBoxCull;
    int32_t m_iMinNumLegendRows;
    bool m_bLegendsLeftSideOnly;
    bool m_bVectorsOnTop;
};

#endif
