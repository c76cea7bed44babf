// The colour legend: an ordered list of value levels with their colours,
// the colours for values below, above and without a value, a colour scheme
// and a linear or logarithmic value axis. Drawing goes through two tables
// derived from the levels: a colour per 16-bit colour index (0 undefined,
// 1 below, 2 above, 3 + k legend colour k) and a one-row texture with a
// texture coordinate per colour index.
#ifndef XJOCOLORLEGEND_H
#define XJOCOLORLEGEND_H

#include "XJOObject.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

#include <cstdint>

class XJBitmapFont;
class XJDrawContext;
class XJFloatArray;
class XJIntArray;
class XJScalarSettings;
class XJPropertyGroup;
class XJPropertyGroupAPI;
class XJRGBImage;

// API property ids of the legend (group type 110) and its levels (111).
enum
{
    XJ_PI_CL_NUM_LEVELS = 9001,
    XJ_PC_CL_UNDEFINED_COLOR = 9002,
    XJ_PC_CL_BELOW_COLOR = 9003,
    XJ_PC_CL_ABOVE_COLOR = 9004,
    XJ_PI_CL_DRAW_ABOVE_BELOW_COLORS = 9005,
    XJ_PB_CL_DRAW_UNDEFINED_COLOR = 9006,
    XJ_PS_CL_ABOVE_COLOR_TEXT = 9007,
    XJ_PS_CL_BELOW_COLOR_TEXT = 9008,
    XJ_PS_CL_UNDEFINED_COLOR_TEXT = 9009,
    XJ_PI_CL_LEGEND_MODE = 9010,
    XJ_PF_CL_RANGE_MIN = 9011,
    XJ_PF_CL_RANGE_MAX = 9012,
    XJ_PB_CL_TEXTURED_FRINGES = 9013,
    XJ_PS_CL_DESCRIPTION = 9016,
    XJ_PB_CL_AUTO_DESCRIPTION = 9017,
    XJ_PI_CL_MAX_NUM_DRAW_LEVELS = 9018,
    XJ_PI_CL_MAX_NUM_TICKMARKS = 9019,
    XJ_PI_CL_DISPLAY_MODE = 9020,
    XJ_PF_CL_DRAW_POSITION_X = 9021,
    XJ_PF_CL_DRAW_POSITION_Y = 9022,
    XJ_PF_CL_DRAW_SIZE_X = 9023,
    XJ_PF_CL_DRAW_SIZE_Y = 9024,
    XJ_PB_CL_AUTO_PLACEMENT = 9025,
    XJ_PF_CL_SCALE_FIRST_DEGREE_TERM = 9026,
    XJ_PF_CL_SCALE_CONSTANT_TERM = 9027,
    XJ_PB_CL_DRAW_TICKMARKS = 9028,
    XJ_PB_CL_LOGARITHMIC_MODE = 9029,
    XJ_PI_CL_NUM_INTERP_CONT_LEVELS = 9030,
    XJ_PI_CL_LEGEND_COLORING = 9031,
    XJ_PF_CL_MIN_TICK_MARK_TEXT_DIST = 9032,
    XJ_PI_CL_BELOW_ALPHA = 9033,
    XJ_PI_CL_ABOVE_ALPHA = 9034,
    XJ_PB_CL_DRAW_TEXT_CONTRAST_COLOR = 9035,

    XJ_PC_LL_TOP_COLOR = 9501,
    XJ_PC_LL_BOTTOM_COLOR = 9502,
    XJ_PF_LL_RANGE_MIN = 9503,
    XJ_PF_LL_RANGE_MAX = 9504,
    XJ_PF_LL_SIZE = 9505,
    XJ_PB_LL_COLOR_SPECIFIED = 9506,
    XJ_PI_LL_LEVEL_ID = 9507,
    XJ_PS_LL_LEVEL_NAME = 9508,
    XJ_PI_LL_TOP_ALPHA = 9509,
    XJ_PI_LL_BOTTOM_ALPHA = 9510
};

// One value interval of a legend, coloured from bottom to top.
class XJColorLegendLevel
{
  public:
    XJColor topColor;
    uint8_t topAlpha;
    XJColor bottomColor;
    uint8_t bottomAlpha;
    XJFloatRange range;
    float size;
    bool colorSpecified;
    int levelID;
    XJString name;

    XJColorLegendLevel();

    void SetColor(const XJColor& color, uint8_t alpha);
    void SetTopColor(const XJColor& color, uint8_t alpha);
    void SetBottomColor(const XJColor& color, uint8_t alpha);
    // The blend from the bottom colour at range.min to the top colour at
    // range.max; alphaOut may be null.
    void GetBlendedColor(float value, XJColor* rgbOut, uint8_t* alphaOut) const;

    bool ApplyPropertyGroup(const XJPropertyGroup& group);
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID, int legendType,
                          const XJResultID& resultID, int levelIndex) const;
};

class XJColorLegend : public XJObject
{
  public:
    enum
    {
        kResultLegend = 0,
        kItemLegend = 1,
        kPartLegend = 2
    };
    // The lowest colour bar worth drawing, in pixels: the automatic layout
    // gives no legend a lower rectangle, a description gives up lines
    // rather than leave the bar less, and a legend whose squares leave it
    // less is not drawn.
    static constexpr float kMinBarHeight = 20.0f;

    XJColorLegend();
    ~XJColorLegend() override;

    XJColorLegend(const XJColorLegend&) = delete;
    XJColorLegend& operator=(const XJColorLegend&) = delete;

    virtual bool ApplyPropertyGroup(const XJPropertyGroup& group);
    virtual bool GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID) const;
    virtual void CreateSchemeColorStops();
    virtual void GetSchemeEndColors(int scheme, XJColor* highOut, XJColor* lowOut) const;
    virtual void GetSchemeEndAlphas(int scheme, uint8_t* highAlphaOut, uint8_t* lowAlphaOut) const;
    virtual void GetValueColor(float fraction, XJColor* rgbOut, uint8_t* alphaOut) const;

    void SetDefaults();

    // -- levels ---------------------------------------------------------------
    void SetLegendMode(int mode);
    int GetLegendMode() const { return m_iLegendMode; }
    bool SetNumLevels(int n, bool equalize);
    int GetNumLevels() const { return m_levels.GetNumItems(); }
    // No bounds checks: callers keep i within 0 .. GetNumLevels() - 1.
    XJColorLegendLevel& GetLevel(int i) { return m_levels[i]; }
    const XJColorLegendLevel& GetLevel(int i) const { return m_levels[i]; }
    void SetLevel(int i, const XJColorLegendLevel& level);
    void RemoveLevel(int i);
    bool AppendLevel(const XJColorLegendLevel& level);
    bool AppendItemLevel(int levelID, const XJString& name, const XJColor& color);
    bool InsertItemLevel(int i, int levelID, const XJString& name, const XJColor& color);
    void SetItemLevel(int i, int levelID, const XJString& name, const XJColor& color);
    bool AppendRangeLevel(const XJColor& topColor, const XJColor& bottomColor, float max,
                          float min);
    void SetUniformLevelSizes();
    bool FindLevel(float value, XJColorLegendLevel* levelOut, int* indexOut) const;
    float GetLevelSize(int i) const;
    float GetUniformLevelSize() const;
    float GetTotalLevelSize(bool limitToDrawn) const;

    bool SetRange(const XJFloatRange& range, bool scaleLevels);
    const XJFloatRange& GetRange() const { return m_range; }
    bool SetLogarithmicMode(bool on, bool adjust);
    bool IsLogarithmic() const { return m_bLogarithmic; }
    // Whether the view draws the legend at all; a hidden legend keeps
    // everything else.
    void SetShow(bool on) { m_bShow = on; }
    bool GetShow() const { return m_bShow; }
    void SetColorScheme(int scheme, bool setEndColors);
    int GetColorScheme() const { return m_iColorScheme; }
    bool AssignLevelColors(bool reverse, bool keepSpecified);
    void GetLevelColor(float t, int index, int n, XJColor* rgbOut, bool normalize,
                       uint8_t* alphaOut) const;
    void GetPresetLevelColor(int i, int n, XJColor* rgbOut) const;
    bool AddControlColor(float value, const XJColor& color, uint8_t alpha);
    bool SplitLevelAt(float value);
    bool SplitLevelsAt(const float* values, int count);
    bool SetLevelSize(float size);
    bool SetLevelsFromAnchor(float anchor, float size);
    bool SetNumLevelsAround(int n, float anchor);

    // -- colours ---------------------------------------------------------------
    void SetAboveColor(const XJColor& color, uint8_t alpha);
    void SetBelowColor(const XJColor& color, uint8_t alpha);
    void SetUndefinedColor(const XJColor& color);
    const XJColor& GetAboveColor() const { return m_aboveColor; }
    const XJColor& GetBelowColor() const { return m_belowColor; }
    const XJColor& GetUndefinedColor() const { return m_undefinedColor; }
    uint8_t GetAboveAlpha() const { return m_aboveAlpha; }
    uint8_t GetBelowAlpha() const { return m_belowAlpha; }
    void SetAboveBelowFromLevels();
    bool ShouldDrawAboveBelow() const;
    bool HasTransparentLevels() const;
    bool HasTransparency() const;
    void GetLevelColorOfValue(XJColor* rgbOut, float value) const;
    bool GetLevelIDs(XJIntArray& ids) const;
    bool GetAllPropertyGroups(XJPropertyGroupAPI& parent, int frameSetID) const;

    // -- accessors -------------------------------------------------------------
    int GetLegendType() const { return m_iLegendType; }
    void SetLegendType(int type);
    const XJResultID& GetResultID() const { return m_resultID; }
    void SetResultID(const XJResultID& id) { m_resultID = id; }
    const XJString& GetDescription() const { return m_description; }
    void SetDescription(const XJString& text) { m_description = text; }
    bool GetAutoDescription() const { return m_bAutoDescription; }
    void SetAutoDescription(bool on) { m_bAutoDescription = on; }
    int GetMaxNumDrawLevels() const { return m_iMaxNumDrawLevels; }
    void SetMaxNumDrawLevels(int n) { m_iMaxNumDrawLevels = n; }
    int GetMaxNumTickMarks() const { return m_iMaxNumTickMarks; }
    void SetMaxNumTickMarks(int n)
    {
        if (n > 0)
            m_iMaxNumTickMarks = n;
    }
    float GetMinTickMarkTextDistance() const { return m_fMinTickMarkTextDistance; }
    void SetMinTickMarkTextDistance(float d) { m_fMinTickMarkTextDistance = d; }
    int GetNumInterpContourLevels() const { return m_iNumInterpContourLevels; }
    void SetNumInterpContourLevels(int n);
    bool GetTexturedFringes() const { return m_bTexturedFringes; }
    void SetTexturedFringes(bool on) { m_bTexturedFringes = on; }
    void GetPosition(float* x, float* y) const;
    void SetPosition(float x, float y);
    void GetSize(float* x, float* y) const;
    void SetSize(float x, float y);
    bool GetLabelsOnRight() const { return m_bLabelsOnRight; }
    void SetLabelsOnRight(bool on) { m_bLabelsOnRight = on; }
    bool GetAutoPlacement() const { return m_bAutoPlacement; }
    void SetAutoPlacement(bool on) { m_bAutoPlacement = on; }
    int GetDrawAboveBelowMode() const { return m_iDrawAboveBelowMode; }
    void SetDrawAboveBelowMode(int mode) { m_iDrawAboveBelowMode = mode; }
    bool GetDrawUndefinedColor() const { return m_bDrawUndefinedColor; }
    void SetDrawUndefinedColor(bool on) { m_bDrawUndefinedColor = on; }
    const XJString& GetAboveText() const { return m_aboveText; }
    void SetAboveText(const XJString& t) { m_aboveText = t; }
    const XJString& GetBelowText() const { return m_belowText; }
    void SetBelowText(const XJString& t) { m_belowText = t; }
    const XJString& GetUndefinedText() const { return m_undefinedText; }
    void SetUndefinedText(const XJString& t) { m_undefinedText = t; }
    bool GetTextContrastColor() const { return m_bTextContrastColor; }
    void SetTextContrastColor(bool on) { m_bTextContrastColor = on; }
    // Null-safe: no legend is never displayed.
    static int GetDisplayMode(const XJColorLegend* legend)
    {
        return legend ? legend->m_iDisplayMode : 2;
    }
    int GetDisplayMode() const { return m_iDisplayMode; }
    void SetDisplayMode(int mode) { m_iDisplayMode = mode; }
    int GetHandlerIndex() const { return m_iHandlerIndex; }
    void SetHandlerIndex(int i) { m_iHandlerIndex = i; }
    int GetMaxTextureSize() const { return m_iMaxTextureSize; }
    void SetMaxTextureSize(int n) { m_iMaxTextureSize = n; }
    bool GetDrawTickMarks() const { return m_bDrawTickMarks; }
    void SetDrawTickMarks(bool on) { m_bDrawTickMarks = on; }
    bool GetDrawEndLabels() const { return m_bDrawEndLabels; }
    void SetDrawEndLabels(bool on) { m_bDrawEndLabels = on; }
    bool GetNeedsUpdate() const { return m_bNeedsUpdate; }
    void SetNeedsUpdate(bool on) { m_bNeedsUpdate = on; }
    bool GetChanged() const { return m_bChanged; }
    void SetChanged(bool on) { m_bChanged = on; }
    bool GetReleaseWhenUnused() const { return m_bReleaseWhenUnused; }
    void SetReleaseWhenUnused(bool on) { m_bReleaseWhenUnused = on; }
    bool GetLetteredLabels() const { return m_bLetteredLabels; }
    void SetLetteredLabels(bool on) { m_bLetteredLabels = on; }
    void SetScaling(float constant, float factor);
    void GetScaling(float* constant, float* factor) const;
    float ScaleValue(float v) const { return v * m_fScaleFactor + m_fScaleConstant; }

    // -- colour indices, colour table and texture ------------------------------
    void MapValuesToColorIndices(const float* values, int numValues, const int* itemIndices,
                                 int numItems, uint16_t* indicesOut) const;
    uint16_t GetColorIndex(float value) const;
    static uint16_t GetColorIndexOfLevel(int i) { return i < 0 ? 0 : uint16_t(i + 3); }
    uint16_t GetColorIndexOfLevelID(int levelID) const;
    void GetColorOfIndex(int index, XJColor* rgbOut) const;
    void GetTexCoordOfIndex(int index, float* sOut, float* tOut) const;
    void GetTexCoordOfValue(float value, float* sOut, float* tOut) const;
    bool UpdateColorTables();
    void ReleaseColorTables();
    bool NeedsColorTables() const { return !m_pColorTable || !m_pTexCoords; }
    bool HasColorTexture() const;
    // The data side of the texture set-up: the GL reports its largest
    // texture; a texture wider than that is rebuilt narrower. True when the
    // texture was rebuilt.
    bool SetupTexture(int glMaxTextureSize);
    const XJRGBImage* GetTextureImage() const { return m_pTexture; }
    int GetTextureStamp() const;
    int GetMaxTextureColors() const { return int(0.8f * float(m_iMaxTextureSize)); }
    int GetNumTableColors() const { return m_iNumTableColors; }
    int GetNumTextureColors() const { return m_iNumTextureColors; }
    // Entries 0 .. GetNumTableColors() + 2, three bytes each; null without
    // a table.
    const uint8_t* GetColorTable() const { return m_pColorTable; }
    const float* GetTexCoords() const { return m_pTexCoords; }
    int GetResultTableSize() const { return m_iResultTableSize; }

    // -- drawing as a 2D overlay, window pixels, y upwards ----------------------
    // m x 10^p with m the first of 1, 2, 5, 10 not below x / 10^p; 0 for
    // x <= 0.
    static float NiceStep(float x);
    // The tick values of an interpolated legend in drawing order (upwards,
    // then below zero downwards), without the end values; false when the
    // range is empty.
    bool ComputeTickMarkValues(XJFloatArray& values, float* stepOut) const;
    virtual XJString FormatValue(float value, XJDrawContext* dc, const char* suffix) const;
    bool DrawLegend(XJDrawContext* dc, const XJScalarSettings* scalarSettings,
                    const XJColor& textColor, bool labelsOnRight);
    // False, nothing drawn, without levels or colour tables, or when the
    // squares leave the bar less than kMinBarHeight (or less than the
    // whole rectangle, for one lower than that); the description keeps only
    // the lines that leave the bar that much. With
    // measureOnly nothing is drawn either way: the answer says whether it
    // would be, for a click that must not find a legend where none shows.
    bool DrawInRect(XJDrawContext* dc, const float position[2], const float size[2],
                    const XJScalarSettings* scalarSettings, const XJColor& textColor,
                    bool labelsOnRight, bool measureOnly = false);
    // rect: x0, y0, x1, y1 of the bar.
    virtual void DrawTickMarks(float scale, XJDrawContext* dc, const float rect[4],
                               const XJColor& textColor, bool labelsOnRight);
    void DrawColorSquare(XJDrawContext* dc, const float rect[4], const XJColor& textColor,
                         int colorIndex, const XJString& text);
    void DrawFilterRange(XJDrawContext* dc, const float rect[4],
                         const XJScalarSettings* scalarSettings, float scale);

  protected:
    bool BuildColorTable();
    bool BuildTexture();
    bool SetNumLevelColors(int n);
    bool SizeTexture(int g);
    void MakeLevelsEquidistant();
    void SetDirty()
    {
        m_bNeedsUpdate = true;
        m_bChanged = true;
    }
    bool ResizeLevels(int n);
    bool InsertLevel(int i, const XJColorLegendLevel& level);

  private:
    // Bottom and top of drawn level i of m, of the given size, in a bar
    // from y0, H high; acc is the size of the levels below it, total that
    // of all drawn levels.
    void GetLevelEdges(int i, int m, float acc, float size, float total, float y0, float H,
                       float* bottom, float* top) const;
    // How many value labels a levels legend's bar from y0 to y1 shows with
    // labels kept distance apart, and through wanted how many it has.
    int CountLevelLabels(float y0, float y1, float distance, int* wanted) const;
    // Labels at face 0 keep the designed distance; a smaller face keeps
    // its ascent and a gap, since value labels have no descenders.
    float GetLabelDistance(XJBitmapFont* font, int face) const;

    XJOArray<XJColorLegendLevel> m_levels;
    int m_iNumInterpContourLevels;
    int m_iNumTableColors;
    int m_iNumTextureColors;
    int m_iResultTableSize;
    int m_iMaxTextureSize;
    uint8_t* m_pColorTable;
    float* m_pTexCoords;
    XJRGBImage* m_pTexture;
    XJColor m_undefinedColor;
    XJColor m_belowColor;
    XJColor m_aboveColor;
    uint8_t m_aboveAlpha;
    uint8_t m_belowAlpha;
    int m_iDrawAboveBelowMode;
    bool m_bDrawUndefinedColor;
    XJString m_aboveText;
    XJString m_belowText;
    XJString m_undefinedText;
    bool m_bTextContrastColor;
    int m_iLegendMode;
    XJFloatRange m_range;
    bool m_bTexturedFringes;
    int m_iLegendType;
    XJResultID m_resultID;
    XJString m_description;
    bool m_bAutoDescription;
    int m_iMaxNumDrawLevels;
    int m_iMaxNumTickMarks;
    int m_iDisplayMode;
    int m_iHandlerIndex;
    float m_fMinTickMarkTextDistance;
    float m_position[2];
    float m_size[2];
    bool m_bLabelsOnRight;
    bool m_bAutoPlacement;
    float m_fScaleFactor;
    float m_fScaleConstant;
    bool m_bLetteredLabels;
    bool m_bDrawTickMarks;
    bool m_bDrawEndLabels;
    bool m_bNeedsUpdate;
    bool m_bChanged;
    bool m_bReleaseWhenUnused;
    bool m_bLogarithmic;
    bool m_bShow;
    int m_iColorScheme;
};

#endif
