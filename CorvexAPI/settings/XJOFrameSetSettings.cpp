#include "XJOFrameSetSettings.h"

#include "XJOBoundingBox.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOProperties.h"
#include "XJOTolerance.h"

namespace XJFrameSetSettingsImpl
{
template <class T> bool StoreIfDifferent(T& member, const T& value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

bool StoreFloatIfDifferent(float& member, float value)
{
    if (XJFloatEqual(member, value))
        return false;
    member = value;
    return true;
}

bool StoreRangeIfDifferent(XJFloatRange& range, float min, float max)
{
    if (XJFloatEqual(range.min, min) && XJFloatEqual(range.max, max))
        return false;
    range.Set(min, max);
    return true;
}

const uint8_t kSetColors[13][3] = {
    {255, 0, 0},     {0, 255, 0},     {255, 255, 0},  {255, 0, 255},   {0, 255, 255},
    {198, 113, 113}, {113, 198, 113}, {142, 142, 56}, {113, 113, 198}, {142, 56, 142},
    {56, 142, 142},  {170, 170, 170}, {200, 200, 200}};
} // namespace XJFrameSetSettingsImpl

using XJFrameSetSettingsImpl::StoreFloatIfDifferent;
using XJFrameSetSettingsImpl::StoreIfDifferent;
using XJFrameSetSettingsImpl::StoreRangeIfDifferent;

// ---------------------------------------------------------------------------
// XJScalarSettings

XJScalarSettings::XJScalarSettings()
    : XJObject("XJScalarSettings"), m_bAutoFullRange(true), m_bFilter(false), m_bExtraFilter(false),
      m_bShowFilterRange(false), m_bInvertedFiltering(false), m_bFilterPartsNoResult(false),
      m_visibleRange(0.0f, 0.0f), m_bShowMinMax(false), m_bDisplayedValues(true),
      m_bComputeMinMaxVisItems(false), m_bNodeAverage(false), m_iNumContourLevels(17),
      m_fUserScaling(1.0f)
{
}

XJScalarSettings::~XJScalarSettings() {}

bool XJScalarSettings::SetResultID(const XJResultID& id)
{
    return StoreIfDifferent(m_resultID, id);
}
bool XJScalarSettings::SetAutoFullRange(bool v)
{
    return StoreIfDifferent(m_bAutoFullRange, v);
}
bool XJScalarSettings::SetShowFilterRange(bool v)
{
    return StoreIfDifferent(m_bShowFilterRange, v);
}
bool XJScalarSettings::SetInvertedFiltering(bool v)
{
    return StoreIfDifferent(m_bInvertedFiltering, v);
}
bool XJScalarSettings::SetFilterPartsNoResult(bool v)
{
    return StoreIfDifferent(m_bFilterPartsNoResult, v);
}
bool XJScalarSettings::SetShowMinMax(bool v)
{
    return StoreIfDifferent(m_bShowMinMax, v);
}
bool XJScalarSettings::SetDisplayedValues(bool v)
{
    return StoreIfDifferent(m_bDisplayedValues, v);
}
bool XJScalarSettings::SetComputeMinMaxVisItems(bool v)
{
    return StoreIfDifferent(m_bComputeMinMaxVisItems, v);
}
bool XJScalarSettings::SetNodeAverage(bool v)
{
    return StoreIfDifferent(m_bNodeAverage, v);
}
bool XJScalarSettings::SetNumContourLevels(int n)
{
    return StoreIfDifferent(m_iNumContourLevels, n);
}

bool XJScalarSettings::SetFilter(bool v)
{
    m_bShowFilterRange = v;
    return StoreIfDifferent(m_bFilter, v);
}

bool XJScalarSettings::SetVisibleRange(float min, float max)
{
    return StoreRangeIfDifferent(m_visibleRange, min, max);
}

bool XJScalarSettings::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        const bool b = value->GetBool() != 0;
        switch (value->GetId())
        {
        case XJ_PB_SA_AUTO_FULL_RANGE:
            m_bAutoFullRange = b;
            break;
        case XJ_PB_SA_FILTER:
            m_bFilter = b;
            m_bShowFilterRange = b;
            break;
        case XJ_PB_SA_SHOW_FILTER_RANGE:
            m_bShowFilterRange = b;
            break;
        case XJ_PB_SA_INVERTED_FILTERING:
            m_bInvertedFiltering = b;
            break;
        case XJ_PB_SA_SHOW_MIN_MAX:
            m_bShowMinMax = b;
            break;
        case XJ_PB_SA_COMPUTE_MIN_MAX_VIS_ITEMS:
            m_bComputeMinMaxVisItems = b;
            break;
        case XJ_PI_SA_NUM_CONTOUR_LEVELS:
            m_iNumContourLevels = value->GetInt();
            break;
        case XJ_PB_SA_FILTER_PARTS_NO_RESULT:
            m_bFilterPartsNoResult = b;
            break;
        default:
            break;
        }
    }
    SetVisibleRange(group.GetFloat(XJ_PF_SA_VISIBLE_RANGE_MIN, m_visibleRange.min),
                    group.GetFloat(XJ_PF_SA_VISIBLE_RANGE_MAX, m_visibleRange.max));
    m_fUserScaling = group.GetFloat(XJ_PF_SA_USERSCALING, 1.0f);
    return true;
}

bool XJScalarSettings::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID) const
{
    group.SetGroupType(108);
    group.SetTargetID(0, frameSetID);
    group.SetTargetID(1, m_resultID.resultID);
    group.SetTargetID(2, m_resultID.secondID);
    group.SetBool(XJ_PB_SA_AUTO_FULL_RANGE, m_bAutoFullRange, true);
    group.SetBool(XJ_PB_SA_FILTER, m_bFilter, true);
    group.SetBool(XJ_PB_SA_SHOW_FILTER_RANGE, m_bShowFilterRange, true);
    group.SetBool(XJ_PB_SA_INVERTED_FILTERING, m_bInvertedFiltering, true);
    group.SetFloat(XJ_PF_SA_VISIBLE_RANGE_MIN, m_visibleRange.min, true);
    group.SetFloat(XJ_PF_SA_VISIBLE_RANGE_MAX, m_visibleRange.max, true);
    group.SetBool(XJ_PB_SA_SHOW_MIN_MAX, m_bShowMinMax, true);
    group.SetBool(XJ_PB_SA_COMPUTE_MIN_MAX_VIS_ITEMS, m_bComputeMinMaxVisItems, true);
    group.SetInt(XJ_PI_SA_NUM_CONTOUR_LEVELS, m_iNumContourLevels, true);
    group.SetBool(XJ_PB_SA_FILTER_PARTS_NO_RESULT, m_bFilterPartsNoResult, true);
    group.SetFloat(XJ_PF_SA_USERSCALING, m_fUserScaling, true);
    return true;
}

// ---------------------------------------------------------------------------
// XJVectorSettings

XJVectorSettings::XJVectorSettings()
    : XJObject("XJVectorSettings"), m_bShowVectors(true), m_iDrawMode(0), m_bLocalCoords(true),
      m_iVectorType(1), m_fArrowSize(1.0f), m_iLineWidth(1), m_iColorMode(0),
      m_color(255, 255, 255), m_bShowOnlyRefNodes(true), m_fNullVectorThreshold(0.003f),
      m_bNullVectorPoints(false), m_iNullVectorPointSize(2), m_bAutoScale(true),
      m_fMaxVectorModelExtentRatio(0.2f), m_fAutoScaleFactor(1.0f), m_fScaleFactor(1.0f),
      m_displayOffset(0.0f, 0.0f, 0.0f), m_bClamp(false), m_clampRange(0.0f, 0.0f),
      m_bFilter(false), m_visibleRange(0.0f, 0.0f), m_iDrawSkipBy(0), m_iDrawStartOffset(0)
{
}

XJVectorSettings::~XJVectorSettings() {}

bool XJVectorSettings::SetResultID(const XJResultID& id)
{
    return StoreIfDifferent(m_resultID, id);
}
bool XJVectorSettings::SetShowVectors(bool v)
{
    return StoreIfDifferent(m_bShowVectors, v);
}
bool XJVectorSettings::SetDrawMode(int v)
{
    return StoreIfDifferent(m_iDrawMode, v);
}
bool XJVectorSettings::SetVectorType(int v)
{
    return StoreIfDifferent(m_iVectorType, v);
}
bool XJVectorSettings::SetArrowSize(float v)
{
    return StoreFloatIfDifferent(m_fArrowSize, v);
}
bool XJVectorSettings::SetLineWidth(int v)
{
    return StoreIfDifferent(m_iLineWidth, v);
}
bool XJVectorSettings::SetColorMode(int v)
{
    return StoreIfDifferent(m_iColorMode, v);
}
bool XJVectorSettings::SetColor(const XJColor& c)
{
    return StoreIfDifferent(m_color, c);
}
bool XJVectorSettings::SetShowOnlyRefNodes(bool v)
{
    return StoreIfDifferent(m_bShowOnlyRefNodes, v);
}
bool XJVectorSettings::SetNullVectorThreshold(float v)
{
    return StoreFloatIfDifferent(m_fNullVectorThreshold, v);
}
bool XJVectorSettings::SetNullVectorPoints(bool v)
{
    return StoreIfDifferent(m_bNullVectorPoints, v);
}
bool XJVectorSettings::SetNullVectorPointSize(int v)
{
    return StoreIfDifferent(m_iNullVectorPointSize, v);
}
bool XJVectorSettings::SetAutoScale(bool v)
{
    return StoreIfDifferent(m_bAutoScale, v);
}
bool XJVectorSettings::SetScaleFactor(float v)
{
    return StoreIfDifferent(m_fScaleFactor, v);
}
bool XJVectorSettings::SetDisplayOffset(const XJVector& v)
{
    return StoreIfDifferent(m_displayOffset, v);
}
bool XJVectorSettings::SetClamp(bool v)
{
    return StoreIfDifferent(m_bClamp, v);
}
bool XJVectorSettings::SetFilter(bool v)
{
    return StoreIfDifferent(m_bFilter, v);
}

bool XJVectorSettings::SetClampRange(float min, float max)
{
    return StoreRangeIfDifferent(m_clampRange, min, max);
}

bool XJVectorSettings::SetVisibleRange(float min, float max)
{
    return StoreRangeIfDifferent(m_visibleRange, min, max);
}

bool XJVectorSettings::SetMaxVectorModelExtentRatio(float ratio)
{
    if (ratio < 0.0f)
        return false;
    if (m_fMaxVectorModelExtentRatio == 0.0f)
        m_fAutoScaleFactor = ratio * m_fAutoScaleFactor;
    else
        m_fAutoScaleFactor = ratio * (m_fAutoScaleFactor / m_fMaxVectorModelExtentRatio);
    m_fMaxVectorModelExtentRatio = ratio;
    return true;
}

bool XJVectorSettings::ComputeAutoScaleFactor(float maxVectorLength,
                                              const XJBoundingBox& boundingBox)
{
    const float side = boundingBox.IsValid() ? boundingBox.GetMaxExtent() : 0.0f;
    if (maxVectorLength > 0.0f && side > 0.0f)
        m_fAutoScaleFactor = side * m_fMaxVectorModelExtentRatio / maxVectorLength;
    else
        m_fAutoScaleFactor = 1.0f;
    return true;
}

bool XJVectorSettings::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    SetVisibleRange(group.GetFloat(XJ_PF_VA_VISIBLE_RANGE_MIN, m_visibleRange.min),
                    group.GetFloat(XJ_PF_VA_VISIBLE_RANGE_MAX, m_visibleRange.max));
    SetClampRange(group.GetFloat(XJ_PF_VA_CLAMP_RANGE_MIN, m_clampRange.min),
                  group.GetFloat(XJ_PF_VA_CLAMP_RANGE_MAX, m_clampRange.max));
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        const bool b = value->GetBool() != 0;
        switch (value->GetId())
        {
        case XJ_PB_VA_SHOW_VECTORS:
            m_bShowVectors = b;
            break;
        case XJ_PI_VA_VECTOR_DRAW_MODE:
            m_iDrawMode = value->GetInt();
            break;
        case XJ_PB_VA_LOCAL_COORDS:
            m_bLocalCoords = b;
            break;
        case XJ_PI_VA_VECTOR_TYPE:
            m_iVectorType = value->GetInt();
            break;
        case XJ_PF_VA_ARROW_SIZE:
            m_fArrowSize = value->GetFloat();
            break;
        case XJ_PI_VA_LINE_WIDTH:
            m_iLineWidth = value->GetInt();
            break;
        case XJ_PI_VA_COLOR_MODE:
            m_iColorMode = value->GetInt();
            break;
        case XJ_PC_VA_VECTOR_COLOR:
            SetColor(value->GetColor());
            break;
        case XJ_PB_VA_SHOW_ONLY_REF_NODES:
            m_bShowOnlyRefNodes = b;
            break;
        case XJ_PB_VA_AUTO_SCALE:
            m_bAutoScale = b;
            break;
        case XJ_PF_VA_VECTOR_SCALE_FACTOR:
            m_fScaleFactor = value->GetFloat();
            break;
        case XJ_PF_VA_MAX_VECTOR_MODEL_EXT_RAT:
            SetMaxVectorModelExtentRatio(value->GetFloat());
            break;
        case XJ_PB_VA_CLAMP:
            m_bClamp = b;
            break;
        case XJ_PB_VA_FILTER:
            m_bFilter = b;
            break;
        case XJ_PF_VA_NULL_VECTOR_THRESHOLD:
            m_fNullVectorThreshold = value->GetFloat();
            break;
        case XJ_PB_VA_NULL_VECTOR_POINTS:
            m_bNullVectorPoints = b;
            break;
        case XJ_PI_VA_NULL_VECTOR_POINT_SIZE:
            m_iNullVectorPointSize = value->GetInt();
            break;
        case XJ_PI_VA_DRAW_SKIP_BY:
            m_iDrawSkipBy = value->GetInt();
            break;
        case XJ_PI_VA_DRAW_START_OFFSET:
            m_iDrawStartOffset = value->GetInt();
            break;
        case XJ_PV_VA_DISPLAY_OFFSET_VECTOR:
            SetDisplayOffset(value->GetVector());
            break;
        default:
            break;
        }
    }
    return true;
}

bool XJVectorSettings::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID) const
{
    group.SetGroupType(109);
    group.SetTargetID(0, frameSetID);
    group.SetTargetID(1, m_resultID.resultID);
    group.SetTargetID(2, m_resultID.secondID);
    group.SetBool(XJ_PB_VA_SHOW_VECTORS, m_bShowVectors, true);
    group.SetInt(XJ_PI_VA_VECTOR_DRAW_MODE, m_iDrawMode, true);
    group.SetBool(XJ_PB_VA_LOCAL_COORDS, m_bLocalCoords, true);
    group.SetInt(XJ_PI_VA_VECTOR_TYPE, m_iVectorType, true);
    group.SetFloat(XJ_PF_VA_ARROW_SIZE, m_fArrowSize, true);
    group.SetInt(XJ_PI_VA_LINE_WIDTH, m_iLineWidth, true);
    group.SetInt(XJ_PI_VA_COLOR_MODE, m_iColorMode, true);
    group.SetColor(XJ_PC_VA_VECTOR_COLOR, m_color, true);
    group.SetBool(XJ_PB_VA_SHOW_ONLY_REF_NODES, m_bShowOnlyRefNodes, true);
    group.SetBool(XJ_PB_VA_AUTO_SCALE, m_bAutoScale, true);
    group.SetFloat(XJ_PF_VA_VECTOR_SCALE_FACTOR, m_fScaleFactor, true);
    group.SetFloat(XJ_PF_VA_MAX_VECTOR_MODEL_EXT_RAT, m_fMaxVectorModelExtentRatio, true);
    group.SetBool(XJ_PB_VA_CLAMP, m_bClamp, true);
    group.SetFloat(XJ_PF_VA_CLAMP_RANGE_MIN, m_clampRange.min, true);
    group.SetFloat(XJ_PF_VA_CLAMP_RANGE_MAX, m_clampRange.max, true);
    group.SetBool(XJ_PB_VA_FILTER, m_bFilter, true);
    group.SetFloat(XJ_PF_VA_VISIBLE_RANGE_MIN, m_visibleRange.min, true);
    group.SetFloat(XJ_PF_VA_VISIBLE_RANGE_MAX, m_visibleRange.max, true);
    group.SetFloat(XJ_PF_VA_NULL_VECTOR_THRESHOLD, m_fNullVectorThreshold, true);
    group.SetBool(XJ_PB_VA_NULL_VECTOR_POINTS, m_bNullVectorPoints, true);
    group.SetInt(XJ_PI_VA_NULL_VECTOR_POINT_SIZE, m_iNullVectorPointSize, true);
    group.SetInt(XJ_PI_VA_DRAW_SKIP_BY, m_iDrawSkipBy, true);
    group.SetInt(XJ_PI_VA_DRAW_START_OFFSET, m_iDrawStartOffset, true);
    group.SetVector(XJ_PV_VA_DISPLAY_OFFSET_VECTOR, m_displayOffset, true);
    return true;
}

// ---------------------------------------------------------------------------
// XJFrameSetSetAttributes

XJFrameSetSetAttributes::XJFrameSetSetAttributes()
    : XJObject("XJFrameSetSetAttributes"), m_iSetID(-1), m_color(255, 0, 0)
{
}

XJFrameSetSetAttributes::~XJFrameSetSetAttributes() {}

void XJFrameSetSetAttributes::CopyFrom(const XJFrameSetSetAttributes& other)
{
    m_iSetID = other.m_iSetID;
    m_color = other.m_color;
}

void XJFrameSetSetAttributes::GetDefaultSetColor(XJColor* rgbOut, int i)
{
    if (!rgbOut)
        return;
    const uint8_t* c = XJFrameSetSettingsImpl::kSetColors[i < 0 ? 0 : i % 13];
    *rgbOut = XJColor(c[0], c[1], c[2]);
}

void XJFrameSetSetAttributes::SetColorByIndex(int i)
{
    GetDefaultSetColor(&m_color, i);
}

bool XJFrameSetSetAttributes::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        if (value->GetId() == XJ_PC_SE_SET_COLOR)
            m_color = value->GetColor();
    }
    return true;
}

bool XJFrameSetSetAttributes::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID) const
{
    group.SetGroupType(113);
    group.SetTargetID(0, frameSetID);
    group.SetTargetID(1, m_iSetID);
    group.SetColor(XJ_PC_SE_SET_COLOR, m_color, true);
    return true;
}
