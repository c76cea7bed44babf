// The per-result and per-set settings a frame set keeps: scalar settings
// (range handling, filtering, min/max labels, contour levels, user scaling),
// vector settings (arrow look, colouring, scaling, clamping, filtering,
// thinning) and set attributes (the display colour of a set). Plain value
// holders; most setters answer whether the value changed, which callers use
// to decide on regeneration.
#ifndef XJOFRAMESETSETTINGS_H
#define XJOFRAMESETSETTINGS_H

#include "XJOGeometryMath.h"
#include "XJOObject.h"
#include "XJOValueTypes.h"

class XJBoundingBox;
class XJPropertyGroup;
class XJPropertyGroupAPI;

// API property ids of the scalar (group type 108), vector (109) and set
// (113) settings.
enum
{
    XJ_PB_SA_AUTO_FULL_RANGE = 7001,
    XJ_PB_SA_FILTER = 7002,
    XJ_PB_SA_SHOW_FILTER_RANGE = 7003,
    XJ_PB_SA_INVERTED_FILTERING = 7004,
    XJ_PF_SA_VISIBLE_RANGE_MIN = 7005,
    XJ_PF_SA_VISIBLE_RANGE_MAX = 7006,
    XJ_PB_SA_SHOW_MIN_MAX = 7007,
    XJ_PB_SA_COMPUTE_MIN_MAX_VIS_ITEMS = 7008,
    XJ_PI_SA_NUM_CONTOUR_LEVELS = 7009,
    XJ_PB_SA_FILTER_PARTS_NO_RESULT = 7010,
    XJ_PF_SA_USERSCALING = 7011,

    XJ_PB_VA_SHOW_VECTORS = 8001,
    XJ_PF_VA_ARROW_SIZE = 8002,
    XJ_PI_VA_LINE_WIDTH = 8003,
    XJ_PI_VA_COLOR_MODE = 8004,
    XJ_PC_VA_VECTOR_COLOR = 8005,
    XJ_PB_VA_SHOW_ONLY_REF_NODES = 8006,
    XJ_PB_VA_AUTO_SCALE = 8007,
    XJ_PF_VA_MAX_VECTOR_MODEL_EXT_RAT = 8008,
    XJ_PB_VA_CLAMP = 8010,
    XJ_PF_VA_CLAMP_RANGE_MIN = 8011,
    XJ_PF_VA_CLAMP_RANGE_MAX = 8012,
    XJ_PB_VA_FILTER = 8013,
    XJ_PF_VA_VISIBLE_RANGE_MIN = 8014,
    XJ_PF_VA_VISIBLE_RANGE_MAX = 8015,
    XJ_PF_VA_NULL_VECTOR_THRESHOLD = 8016,
    XJ_PB_VA_NULL_VECTOR_POINTS = 8017,
    XJ_PI_VA_NULL_VECTOR_POINT_SIZE = 8018,
    XJ_PI_VA_DRAW_SKIP_BY = 8019,
    XJ_PI_VA_DRAW_START_OFFSET = 8020,
    XJ_PI_VA_VECTOR_TYPE = 8021,
    XJ_PF_VA_VECTOR_SCALE_FACTOR = 8022,
    XJ_PB_VA_LOCAL_COORDS = 8023,
    XJ_PI_VA_VECTOR_DRAW_MODE = 8024,
    XJ_PV_VA_DISPLAY_OFFSET_VECTOR = 8025,

    XJ_PC_SE_SET_COLOR = 11001
};

class XJScalarSettings : public XJObject
{
  public:
    XJScalarSettings();
    ~XJScalarSettings() override;

    const XJResultID& GetResultID() const { return m_resultID; }
    bool SetResultID(const XJResultID& id);
    bool GetAutoFullRange() const { return m_bAutoFullRange; }
    bool SetAutoFullRange(bool v);
    bool GetFilter() const { return m_bFilter; }
    // Also shows or hides the filter range on the legend.
    bool SetFilter(bool v);
    bool GetExtraFilter() const { return m_bExtraFilter; }
    void SetExtraFilter(bool v) { m_bExtraFilter = v; }
    bool GetShowFilterRange() const { return m_bShowFilterRange; }
    bool SetShowFilterRange(bool v);
    bool GetInvertedFiltering() const { return m_bInvertedFiltering; }
    bool SetInvertedFiltering(bool v);
    bool GetFilterPartsNoResult() const { return m_bFilterPartsNoResult; }
    bool SetFilterPartsNoResult(bool v);
    const XJFloatRange& GetVisibleRange() const { return m_visibleRange; }
    bool SetVisibleRange(float min, float max);
    bool GetShowMinMax() const { return m_bShowMinMax; }
    bool SetShowMinMax(bool v);
    bool GetDisplayedValues() const { return m_bDisplayedValues; }
    bool SetDisplayedValues(bool v);
    bool GetComputeMinMaxVisItems() const { return m_bComputeMinMaxVisItems; }
    bool SetComputeMinMaxVisItems(bool v);
    bool GetNodeAverage() const { return m_bNodeAverage; }
    bool SetNodeAverage(bool v);
    int GetNumContourLevels() const { return m_iNumContourLevels; }
    bool SetNumContourLevels(int n);
    float GetUserScaling() const { return m_fUserScaling; }
    void SetUserScaling(float v) { m_fUserScaling = v; }

    bool ApplyPropertyGroup(const XJPropertyGroup& group);
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID) const;

  private:
    XJResultID m_resultID;
    bool m_bAutoFullRange;
    bool m_bFilter;
    bool m_bExtraFilter;
    bool m_bShowFilterRange;
    bool m_bInvertedFiltering;
    bool m_bFilterPartsNoResult;
    XJFloatRange m_visibleRange;
    bool m_bShowMinMax;
    bool m_bDisplayedValues;
    bool m_bComputeMinMaxVisItems;
    bool m_bNodeAverage;
    int m_iNumContourLevels;
    float m_fUserScaling;
};

class XJDrawContext;
class XJVectorDrawer;

class XJVectorSettings : public XJObject
{
  public:
    XJVectorSettings();
    ~XJVectorSettings() override;

    const XJResultID& GetResultID() const { return m_resultID; }
    bool SetResultID(const XJResultID& id);
    bool GetShowVectors() const { return m_bShowVectors; }
    bool SetShowVectors(bool v);
    int GetDrawMode() const { return m_iDrawMode; }
    bool SetDrawMode(int v);
    bool GetLocalCoords() const { return m_bLocalCoords; }
    void SetLocalCoords(bool v) { m_bLocalCoords = v; }
    int GetVectorType() const { return m_iVectorType; }
    bool SetVectorType(int v);
    float GetArrowSize() const { return m_fArrowSize; }
    bool SetArrowSize(float v);
    int GetLineWidth() const { return m_iLineWidth; }
    bool SetLineWidth(int v);
    int GetColorMode() const { return m_iColorMode; }
    bool SetColorMode(int v);
    const XJColor& GetColor() const { return m_color; }
    bool SetColor(const XJColor& c);
    bool GetShowOnlyRefNodes() const { return m_bShowOnlyRefNodes; }
    bool SetShowOnlyRefNodes(bool v);
    float GetNullVectorThreshold() const { return m_fNullVectorThreshold; }
    bool SetNullVectorThreshold(float v);
    bool GetNullVectorPoints() const { return m_bNullVectorPoints; }
    bool SetNullVectorPoints(bool v);
    int GetNullVectorPointSize() const { return m_iNullVectorPointSize; }
    bool SetNullVectorPointSize(int v);
    bool GetAutoScale() const { return m_bAutoScale; }
    bool SetAutoScale(bool v);
    float GetMaxVectorModelExtentRatio() const { return m_fMaxVectorModelExtentRatio; }
    // Refuses a negative ratio; rescales the automatic factor with it.
    bool SetMaxVectorModelExtentRatio(float ratio);
    float GetAutoScaleFactor() const { return m_fAutoScaleFactor; }
    bool ComputeAutoScaleFactor(float maxVectorLength, const XJBoundingBox& boundingBox);
    float GetScaleFactor() const { return m_fScaleFactor; }
    bool SetScaleFactor(float v);
    const XJVector& GetDisplayOffset() const { return m_displayOffset; }
    bool SetDisplayOffset(const XJVector& v);
    bool GetClamp() const { return m_bClamp; }
    bool SetClamp(bool v);
    const XJFloatRange& GetClampRange() const { return m_clampRange; }
    bool SetClampRange(float min, float max);
    bool GetFilter() const { return m_bFilter; }
    bool SetFilter(bool v);
    const XJFloatRange& GetVisibleRange() const { return m_visibleRange; }
    bool SetVisibleRange(float min, float max);
    int GetDrawSkipBy() const { return m_iDrawSkipBy; }
    void SetDrawSkipBy(int v) { m_iDrawSkipBy = v; }
    int GetDrawStartOffset() const { return m_iDrawStartOffset; }
    void SetDrawStartOffset(int v) { m_iDrawStartOffset = v; }

    bool ApplyPropertyGroup(const XJPropertyGroup& group);
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID) const;

    // Draw mode, line style and glyph onto the drawer, and the lighting
    // the mode wants onto the draw context (XJOVectorSettingsDrawer.cpp).
    void SetupVectorDrawer(bool headsWanted, XJDrawContext* dc, XJVectorDrawer* drawer) const;

  private:
    XJResultID m_resultID;
    bool m_bShowVectors;
    int m_iDrawMode;
    bool m_bLocalCoords;
    int m_iVectorType;
    float m_fArrowSize;
    int m_iLineWidth;
    int m_iColorMode;
    XJColor m_color;
    bool m_bShowOnlyRefNodes;
    float m_fNullVectorThreshold;
    bool m_bNullVectorPoints;
    int m_iNullVectorPointSize;
    bool m_bAutoScale;
    float m_fMaxVectorModelExtentRatio;
    float m_fAutoScaleFactor;
    float m_fScaleFactor;
    XJVector m_displayOffset;
    bool m_bClamp;
    XJFloatRange m_clampRange;
    bool m_bFilter;
    XJFloatRange m_visibleRange;
    int m_iDrawSkipBy;
    int m_iDrawStartOffset;
};

class XJFrameSetSetAttributes : public XJObject
{
  public:
    XJFrameSetSetAttributes();
    ~XJFrameSetSetAttributes() override;

    virtual void CopyFrom(const XJFrameSetSetAttributes& other);
    virtual void SetColorByIndex(int i);

    int GetSetID() const { return m_iSetID; }
    void SetSetID(int id) { m_iSetID = id; }
    const XJColor& GetColor() const { return m_color; }
    void SetColor(const XJColor& c) { m_color = c; }
    static void GetDefaultSetColor(XJColor* rgbOut, int i);

    bool ApplyPropertyGroup(const XJPropertyGroup& group);
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID) const;

  private:
    int m_iSetID;
    XJColor m_color;
};

#endif
