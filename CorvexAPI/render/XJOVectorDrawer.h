// Draws one vector result as glyphs: each vector is offset, filtered,
// clamped and scaled, then drawn as a line with a flat head, as a lit 3D
// arrow tessellated once per glyph shape, or as a point when it is a null
// vector. Kept in the draw context as a context object, so that the glyph
// and its buffers live with the render context; callers reconfigure it
// before each result.
#ifndef XJOVECTORDRAWER_H
#define XJOVECTORDRAWER_H

#include "XJOContextObject.h"
#include "XJOGeometryMath.h"
#include "XJONumericArrays.h"
#include "XJOVBOSet.h"
#include "XJOVectorArrays.h"

class XJDrawContext;
class XJVectorSettings;

// Lengths are fractions of the glyph's unit length.
class XJVectorGlyphParams
{
  public:
    XJVectorGlyphParams() { SetDefaults(); }
    void SetDefaults()
    {
        m_fShaftRadius = 0.05f;
        m_iType = 1;
        m_fHeadRadius = 0.1f;
        m_fHeadLength = 0.2f;
    }
    void Invalidate()
    {
        m_iType = 999;
        m_fShaftRadius = m_fHeadRadius = m_fHeadLength = -1.0f;
    }
    // A NaN never compares equal.
    bool IsEqual(const XJVectorGlyphParams& o) const
    {
        return m_iType == o.m_iType && m_fShaftRadius == o.m_fShaftRadius &&
               m_fHeadRadius == o.m_fHeadRadius && m_fHeadLength == o.m_fHeadLength;
    }

    float m_fShaftRadius;
    int m_iType;
    float m_fHeadRadius;
    float m_fHeadLength;
};

class XJVectorDrawer : public XJContextObject
{
  public:
    enum
    {
        kTypeId = 101
    };
    // Render modes.
    enum
    {
        kChooseMode = 0,
        kImmediate = 1,
        kVertexArrays = 2,
        kBufferObjects = 3
    };
    // Glyphs beyond this many nodes cannot be indexed by 16 bits.
    enum
    {
        kMaxGlyphNodes = 65534
    };

    XJVectorDrawer(int id, const XJString& name);
    ~XJVectorDrawer() override;

    int GetTypeId() override { return kTypeId; }
    // The buffers of that render context go.
    void Release(XJRenderContext* renderContext) override;

    // These four change nothing while drawing.
    void SetDraw3D(bool on);
    void SetLineStyle(int lineWidth, int vectorType, float arrowSize);
    // A type other than 0..3 and 101..105 becomes 0; negative lengths 0.
    void SetGlyphParams(int type, float shaftRadius, float headRadius, float headLength);
    void SetGlyphFromLineStyle();

    void SetFilter(bool on) { m_bFilter = on; }
    // Refused, keeping the old range, unless 0 <= min <= max.
    bool SetFilterRange(float min, float max);
    void SetClamp(bool on) { m_bClamp = on; }
    bool SetClampRange(float min, float max);
    // Refuses a negative factor.
    bool SetScaleFactor(float s);
    void SetDisplayOffset(const XJVector& offset);
    // A length; kept squared, a negative one gives 0.
    void SetNullThreshold(float t);
    // A size of 0 or less becomes 1.
    void SetNullVectorPoints(bool on, int pointSize);

    bool IsDraw3D() const { return m_b3D; }
    int GetLineWidth() const { return m_iLineWidth; }
    int GetVectorType() const { return m_iVectorType; }
    float GetArrowSize() const { return m_fArrowSize; }
    const XJVectorGlyphParams& GetGlyphParams() const { return m_wanted; }
    const XJVectorGlyphParams& GetBuiltGlyphParams() const { return m_built; }
    bool GetFilter(float* min, float* max) const;
    bool GetClamp(float* min, float* max) const;
    float GetScaleFactor() const { return m_fScale; }
    float GetNullThresholdSquared() const { return m_fNullSquared; }
    bool IsDrawing() const { return m_pDrawingOn != nullptr; }
    int GetRenderMode() const { return m_iRenderMode; }
    int GetNumNullVectors() const { return m_iNumNullVectors; }
    int GetNumArrows() const { return m_iNumArrows; }
    const XJVectorArray& GetGlyphVertices() const { return m_vertices; }
    const XJVectorArray& GetGlyphNormals() const { return m_normals; }
    const XJUshortArray& GetGlyphIndices() const { return m_indices; }

    // False when already drawing, or in 3D when the glyph cannot be built.
    bool BeginDraw(XJDrawContext* dc, int renderMode);
    // True when something is to be drawn for the vector; out (may be null)
    // receives the vector as drawn.
    bool TransformVector(const XJVector& v, XJVector* out) const;
    void DrawVector(XJDrawContext* dc, const XJVector& position, const XJVector& v);
    void EndDraw(XJDrawContext* dc);
    void ClearGlyph();
    // The glyph's placement: +z turned to the vector, scaled by its length
    // and moved to the position (column-major); false for a zero vector.
    static bool GlyphMatrix(const XJVector& position, const XJVector& v, float m[16]);
    // The glyph of the wanted parameters, built now; false when it cannot be.
    bool BuildGlyph();

  private:
    bool UploadBuffers(XJRenderContext* rc);
    void CloseLines();
    void LineTo(const XJVector& a, const XJVector& b);
    void DrawGlyph(XJDrawContext* dc);

    bool m_b3D;
    XJVectorGlyphParams m_wanted;
    int m_iLineWidth;
    int m_iVectorType;
    float m_fArrowSize;
    XJVectorArray m_vertices;
    XJVectorArray m_normals;
    XJUshortArray m_indices;
    XJIntArray m_intIndices;
    XJVectorGlyphParams m_built;
    bool m_bFilter;
    float m_fFilterMin2;
    float m_fFilterMax2;
    bool m_bClamp;
    float m_fClampMin;
    float m_fClampMax;
    float m_fClampMin2;
    float m_fClampMax2;
    float m_fScale;
    XJVector m_offset;
    bool m_bOffset;
    float m_fNullSquared;
    bool m_bNullPoints;
    int m_iPointSize;
    int m_iRenderMode;
    XJRenderContext* m_pDrawingOn; // not owned
    bool m_bSavedTwoSided;
    bool m_bSavedNormalize;
    int m_iNumNullVectors;
    int m_iNumArrows;
    XJBufferObject m_vertexBuffer;
    XJBufferObject m_normalBuffer;
    XJBufferObject m_indexBuffer;
    bool m_bLinesOpen;
};

#endif
