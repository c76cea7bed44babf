// The render, draw and culling switches of a view that frame and part
// drawing read. The defaults serve drawing without a view; a view
// overwrites the draw and render values from its own settings objects
// before each draw (XJViewSettings::UpdateDrawSnapshot).
#ifndef XJOVIEWDRAWSETTINGS_H
#define XJOVIEWDRAWSETTINGS_H

#include "XJOValueTypes.h"

struct XJViewDrawSettings
{
    // Move-as modes while the view is navigated.
    enum
    {
        kMoveNormal = 0,
        kMoveBox = 1,
        kMovePoints = 2,
        kMoveLines = 3,
        kMoveOutline = 4
    };

    int m_iMoveAsMode = kMoveNormal;               // XJ_PI_VS_MOVE_AS_MODE
    bool m_bUsePartLOD = false;                    // XJ_PB_VS_USE_PART_LOD
    bool m_bViewFrustumCulling = false;            // XJ_PB_VS_VIEW_FRUSTUM_CULLING
    bool m_bDistanceCulling = false;               // XJ_PB_VS_DISTANCE_CULLING
    bool m_bPartPixelSizeCulling = false;          // XJ_PB_VS_PART_PIXEL_SIZE_CULLING
    bool m_bPolygonOffset = true;                  // XJ_PB_VS_RS_POLYGON_OFFSET
    bool m_bByteNormals = true;                    // XJ_PB_VS_RS_BYTE_NORMALS
    bool m_bDrawLinesOneAtATime = false;           // XJ_PB_VS_RS_DRAW_LINES_OAAT
    bool m_bFastTransparent = false;               // XJ_PB_VS_RS_FAST_TRANSPARENT
    bool m_bUseVertexBuffers = false;              // no API property
    int m_iVertexBudget = 60000;                   // vertices per buffer, no API property
    bool m_bSmoothLines = false;                   // XJ_PB_VS_DS_SMOOTH_LINES
    bool m_bHiddenLineObscure = true;              // XJ_PB_VS_DS_HIDDEN_LINE_OBSCURE
    float m_fMeshFactor = 1.0f;                    // XJ_PF_VS_DS_MESH_FACTOR
    float m_fVisualPriorityFactor = 2.0f;          // XJ_PF_VS_DS_VISUAL_PRIORITY_F
    XJColor m_meshColor = XJColor(0, 0, 0);        // XJ_PC_VS_DS_MESH_COLOR
    XJColor m_outlineMeshColor = XJColor(0, 0, 0); // XJ_PC_VS_DS_OUTLINE_MESH_COLOR
    XJColor m_textColor = XJColor(255, 255, 255);  // XJ_PC_VS_DS_TEXT_COLOR
    bool m_bShowLegend = true;                     // XJ_PB_VS_SHOW_LEGEND
    float m_fVecAndLabelLiftFactor = 1.0f;         // XJ_PF_VS_DS_VEC_AND_LABEL_LIFT_F
};

#endif
