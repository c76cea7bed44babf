// Draws vector glyphs for one kind of vector display. Kept in the draw
// context as a context object, so that parts and results share one drawer
// and reconfigure it before each result.
#ifndef XJOVECTORDRAWER_H
#define XJOVECTORDRAWER_H

#include "XJOContextObject.h"
#include "XJOGeometryMath.h"

class XJDrawContext;
class XJVectorSettings;

class XJVectorDrawer : public XJContextObject
{
  public:
    enum
    {
        kTypeId = 121
    };

    XJVectorDrawer(int id, const XJString& name);
    ~XJVectorDrawer() override;

    int GetTypeId() override { return kTypeId; }

    // A range is refused unless 0 <= min <= max; lengths are compared
    // squared.
    bool SetFilter(bool on, float min, float max);
    bool SetClamp(bool on, float min, float max);
    // Refuses a negative factor.
    bool SetScaleFactor(float s);
    void SetDisplayOffset(const XJVector& offset) { m_offset = offset; }
    // Kept squared; a negative threshold gives 0.
    void SetNullVectorThreshold(float t);
    // Point sizes below 1 are refused.
    bool SetNullVectorPoints(bool on, int pointSize);
    void SetDrawMode3D(bool on) { m_b3D = on; }
    // 0 draws no heads.
    void SetArrowType(int type) { m_iArrowType = type; }
    void SetArrowSize(float size) { m_fArrowSize = size; }
    void SetLineWidth(int width) { m_iLineWidth = width; }
    // Draw mode, arrow type (0 without heads), arrow size and line width
    // from the vector settings.
    void Configure(const XJVectorSettings& settings, bool arrowHeads);

    bool GetFilter(float* min, float* max) const;
    bool GetClamp(float* min, float* max) const;
    float GetScaleFactor() const { return m_fScale; }
    float GetNullVectorThresholdSquared() const { return m_fNullSquared; }
    int GetArrowType() const { return m_iArrowType; }
    float GetArrowSize() const { return m_fArrowSize; }
    int GetLineWidth() const { return m_iLineWidth; }
    bool IsDrawMode3D() const { return m_b3D; }

    bool BeginDraw(XJDrawContext* dc);
    // Adds the offset, then filters, clamps and scales; false when the
    // vector is filtered out or undefined.
    bool PrepareVector(XJVector& v) const;
    void DrawVector(XJDrawContext* dc, const XJVector& position, const XJVector& v);
    void EndDraw();

  private:
    void CloseLines();

    bool m_bFilter;
    float m_fFilterMin;
    float m_fFilterMax;
    bool m_bClamp;
    float m_fClampMin;
    float m_fClampMax;
    float m_fScale;
    XJVector m_offset;
    float m_fNullSquared;
    bool m_bNullPoints;
    int m_iNullPointSize;
    bool m_b3D;
    int m_iArrowType;
    float m_fArrowSize;
    int m_iLineWidth;
    bool m_bDrawing;
    bool m_bLinesOpen;
};

#endif
