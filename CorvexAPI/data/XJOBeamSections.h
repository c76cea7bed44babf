// Beam cross-sections: the nine section shapes a beam can be drawn with,
// their parameters in the order files and interfaces exchange them, and the
// geometry of the bodies drawn for one beam segment.
//
// Section frame of a segment from node P1 to node P2: the ends are
// A = P1 + f E1 and B = P2 + f E2 (E eccentricities, f the eccentricity
// factor); x runs from A to B, y = orientation x x and z = x x y (both
// normalised). Heights run along z, widths along y. A section point (u, v)
// lies at end + (u - OffsetY) y + (v - OffsetZ) z; the unsymmetric I alone
// takes (u + OffsetY).
//
// Flat-sided shapes are drawn as slabs: quadrilaterals of the section swept
// from A to B, eight corners each. Round shapes are drawn as a cylinder,
// tube or cone body.
#ifndef XJOBEAMSECTIONS_H
#define XJOBEAMSECTIONS_H

#include "XJOBeamExpansion.h"
#include "XJOGeometryMath.h"

// One slab of a section: a quadrilateral in section coordinates, corners
// in order around its edge.
struct XJBeamSlab
{
    float u[4];
    float v[4];

    void SetRect(float u0, float u1, float v0, float v1)
    {
        u[0] = u0, v[0] = v0;
        u[1] = u1, v[1] = v0;
        u[2] = u1, v[2] = v1;
        u[3] = u0, v[3] = v1;
    }
};

// Ends and axes of one beam segment.
struct XJBeamSectionFrame
{
    XJVector endA;
    XJVector endB;
    XJVector xAxis;
    XJVector yAxis;
    XJVector zAxis;
};

// The body a round section draws for one segment. A negative inner radius
// means a solid body. Cap modes: 0 open, 1 flat disk or ring, 2 rounded.
struct XJBeamRoundBody
{
    XJVector start;
    XJVector end;
    float startRadius;
    float endRadius;
    float innerRadius;
    int startCap;
    int endCap;
    int numFacets;
};

// An orientation parallel to the beam gives zero y and z axes, so every
// slab collapses onto the beam line.
void XJComputeBeamSectionFrame(const XJVector& orientation, const XJVector& p1, const XJVector& p2,
                               const XJVector& e1, const XJVector& e2, float eccentricityFactor,
                               XJBeamSectionFrame& frame);

class XJBeamCrossSection : public XJElementExpansion
{
  public:
    enum ShapeCode
    {
        kIORH = 0,
        kPipe = 1,
        kBox = 2,
        kCylinder = 3,
        kL = 4,
        kChannel = 5,
        kBar = 6,
        kUnsymmetricI = 7,
        kCone = 8,
        kNone = -999
    };
    enum
    {
        kMaxSlabs = 4,
        kNumFacets = 10
    };

    // The section of the code with the parameters (offsets first); null for
    // an unknown code or too short a list.
    static XJBeamCrossSection* Create(int shapeCode, const XJFloatArray& params);
    // The expansion as a beam section; null for none or another kind.
    static const XJBeamCrossSection* Of(const XJElementExpansion* expansion)
    {
        return expansion && expansion->GetKind() == kKindBeamCrossSection
                   ? static_cast<const XJBeamCrossSection*>(expansion)
                   : nullptr;
    }

    ~XJBeamCrossSection() override {}

    bool GetParameterNames(XJStringArray& names, XJFloatArray& values) const override;
    // The base takes the two offsets.
    bool SetParameters(const XJFloatArray& params) override;
    void Scale(float factor) override;

    // How far the drawn body reaches from the beam line; -1 when the shape
    // gives none.
    virtual float GetBoundingRadius() const { return -1.0f; }
    // The shape's slabs in section coordinates, in drawing order; 0 for the
    // round shapes.
    virtual int GetSlabs(XJBeamSlab slabs[kMaxSlabs]) const
    {
        (void)slabs;
        return 0;
    }
    // The round body of one segment; false for the flat-sided shapes.
    virtual bool GetRoundBody(const XJVector& orientation, const XJVector& p1, const XJVector& p2,
                              const XJVector& e1, const XJVector& e2, float eccentricityFactor,
                              XJBeamRoundBody& body) const;

    // The eight corners of each slab for one segment: 0..3 at end A and
    // 4..7 at end B, both in the slab's corner order. Returns the number of
    // slabs.
    int ComputeSlabCorners(const XJVector& orientation, const XJVector& p1, const XJVector& p2,
                           const XJVector& e1, const XJVector& e2, float eccentricityFactor,
                           XJVector corners[kMaxSlabs][8]) const;

    void SetCenter(float offsetY, float offsetZ)
    {
        m_fOffsetY = offsetY;
        m_fOffsetZ = offsetZ;
    }
    float GetOffsetY() const { return m_fOffsetY; }
    float GetOffsetZ() const { return m_fOffsetZ; }

  protected:
    explicit XJBeamCrossSection(int shapeCode)
        : XJElementExpansion(kKindBeamCrossSection, shapeCode), m_fOffsetY(0.0f), m_fOffsetZ(0.0f)
    {
    }

    // The shape's parameter names, in parameter order.
    virtual const char* const* GetShapeNames(int* count) const = 0;
    // What is added to u to place a section point across the beam.
    virtual float GetPlacementShiftY() const { return -m_fOffsetY; }
    // Values SetParameters needs, offsets included.
    static bool HasValues(const XJFloatArray& params, int needed);

    float m_fOffsetY;
    float m_fOffsetZ;
};

class XJBeamCrossSectionIORH : public XJBeamCrossSection
{
  public:
    XJBeamCrossSectionIORH();
    bool GetParameters(XJFloatArray& params) const override;
    bool SetParameters(const XJFloatArray& params) override;
    void Scale(float factor) override;
    int GetSlabs(XJBeamSlab slabs[kMaxSlabs]) const override;

    float m_fHeight;
    float m_fWidthTop;
    float m_fThicknessTop;
    float m_fThicknessWeb;
    float m_fWidthBottom;
    float m_fThicknessBottom;

  protected:
    const char* const* GetShapeNames(int* count) const override;
};

class XJBeamCrossSectionPipe : public XJBeamCrossSection
{
  public:
    XJBeamCrossSectionPipe();
    bool GetParameters(XJFloatArray& params) const override;
    bool SetParameters(const XJFloatArray& params) override;
    void Scale(float factor) override;
    // The outer diameter: a generous reach, as culling wants.
    float GetBoundingRadius() const override { return m_fOuterDiameter; }
    bool GetRoundBody(const XJVector& orientation, const XJVector& p1, const XJVector& p2,
                      const XJVector& e1, const XJVector& e2, float eccentricityFactor,
                      XJBeamRoundBody& body) const override;

    float m_fOuterDiameter;
    float m_fThickness;

  protected:
    const char* const* GetShapeNames(int* count) const override;
};

class XJBeamCrossSectionBox : public XJBeamCrossSection
{
  public:
    XJBeamCrossSectionBox();
    bool GetParameters(XJFloatArray& params) const override;
    bool SetParameters(const XJFloatArray& params) override;
    void Scale(float factor) override;
    int GetSlabs(XJBeamSlab slabs[kMaxSlabs]) const override;

    float m_fHeight;
    float m_fWidth;
    float m_fThicknessTop;
    float m_fThicknessWebs;
    float m_fThicknessBottom;

  protected:
    const char* const* GetShapeNames(int* count) const override;
};

class XJBeamCrossSectionCylinder : public XJBeamCrossSection
{
  public:
    XJBeamCrossSectionCylinder();
    bool GetParameters(XJFloatArray& params) const override;
    bool SetParameters(const XJFloatArray& params) override;
    void Scale(float factor) override;
    float GetBoundingRadius() const override { return m_fOuterDiameter * 0.5f; }
    bool GetRoundBody(const XJVector& orientation, const XJVector& p1, const XJVector& p2,
                      const XJVector& e1, const XJVector& e2, float eccentricityFactor,
                      XJBeamRoundBody& body) const override;

    float m_fOuterDiameter;

  protected:
    const char* const* GetShapeNames(int* count) const override;
};

// Angle and channel have the same parameters; the orientation (1 or any
// other value) tells on which side the web stands.
class XJBeamCrossSectionL : public XJBeamCrossSection
{
  public:
    XJBeamCrossSectionL();
    bool GetParameters(XJFloatArray& params) const override;
    bool SetParameters(const XJFloatArray& params) override;
    void Scale(float factor) override;
    int GetSlabs(XJBeamSlab slabs[kMaxSlabs]) const override;

    float m_fHeight;
    float m_fWidth;
    float m_fThicknessWeb;
    float m_fThicknessFlange;
    int32_t m_iOrientation;

  protected:
    const char* const* GetShapeNames(int* count) const override;
};

class XJBeamCrossSectionChannel : public XJBeamCrossSection
{
  public:
    XJBeamCrossSectionChannel();
    bool GetParameters(XJFloatArray& params) const override;
    bool SetParameters(const XJFloatArray& params) override;
    void Scale(float factor) override;
    int GetSlabs(XJBeamSlab slabs[kMaxSlabs]) const override;

    float m_fHeight;
    float m_fWidth;
    float m_fThicknessWeb;
    float m_fThicknessFlange;
    int32_t m_iOrientation;

  protected:
    const char* const* GetShapeNames(int* count) const override;
};

class XJBeamCrossSectionBar : public XJBeamCrossSection
{
  public:
    XJBeamCrossSectionBar();
    bool GetParameters(XJFloatArray& params) const override;
    bool SetParameters(const XJFloatArray& params) override;
    void Scale(float factor) override;
    int GetSlabs(XJBeamSlab slabs[kMaxSlabs]) const override;

    float m_fHeight;
    float m_fWidthTop;
    float m_fWidthBottom;

  protected:
    const char* const* GetShapeNames(int* count) const override;
};

class XJBeamCrossSectionUnsymmetricI : public XJBeamCrossSection
{
  public:
    XJBeamCrossSectionUnsymmetricI();
    bool GetParameters(XJFloatArray& params) const override;
    bool SetParameters(const XJFloatArray& params) override;
    void Scale(float factor) override;
    int GetSlabs(XJBeamSlab slabs[kMaxSlabs]) const override;

    float m_fHeight;
    float m_fThicknessWeb;
    float m_fWidthTop;
    float m_fWidthTopPos;
    float m_fThicknessTop;
    float m_fWidthBottom;
    float m_fWidthBottomPos;
    float m_fThicknessBottom;

  protected:
    const char* const* GetShapeNames(int* count) const override;
    float GetPlacementShiftY() const override { return m_fOffsetY; }
};

class XJBeamCrossSectionCone : public XJBeamCrossSection
{
  public:
    XJBeamCrossSectionCone();
    bool GetParameters(XJFloatArray& params) const override;
    bool SetParameters(const XJFloatArray& params) override;
    void Scale(float factor) override;
    // The larger diameter: a generous reach, as culling wants.
    float GetBoundingRadius() const override
    {
        return m_fOuterDiameter1 > m_fOuterDiameter2 ? m_fOuterDiameter1 : m_fOuterDiameter2;
    }
    bool GetRoundBody(const XJVector& orientation, const XJVector& p1, const XJVector& p2,
                      const XJVector& e1, const XJVector& e2, float eccentricityFactor,
                      XJBeamRoundBody& body) const override;

    float m_fOuterDiameter1;
    float m_fOuterDiameter2;

  protected:
    const char* const* GetShapeNames(int* count) const override;
};

#endif
