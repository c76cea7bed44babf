// Box with its own axes: a centre, three axis directions u, v, w and three
// half sizes. The geometry of the interactive box locator, dragged corner
// by corner. A plain value without virtual functions.
//
// Corner k is centre +- u hu +- v hv +- w hw in the face order of the
// axis-aligned box with u, v, w for x, y, z:
//   0 (-,-,+) 1 (+,-,+) 2 (+,-,-) 3 (-,-,-) 4 (-,+,+) 5 (+,+,+) 6 (+,+,-) 7 (-,+,-)
// Faces 0..5 have the outward normals -v, +v, +w, -w, -u, +u.
//
// The six face planes and the axis-aligned hull are a cache: every change
// of the pose marks it dirty, and every query that needs it brings it up to
// date first. The axes are meant to be unit and orthogonal; only
// NormalizeAxes makes them unit, and the overlap and distance tests assume
// they are.
#ifndef XJOORIENTEDBOX_H
#define XJOORIENTEDBOX_H

#include "XJOBoundingBox.h"
#include "XJOPlane.h"

class XJVectorArray;

class XJOrientedBox
{
public:
    XJOrientedBox();
    // Copies the pose, the hull and the corner indices; the planes are
    // recomputed on first use.
    XJOrientedBox(const XJOrientedBox& box);
    XJOrientedBox& operator=(const XJOrientedBox& box) = default;

    // -- pose ------------------------------------------------------------------
    const XJVector& GetCenter() const { return m_center; }
    const XJVector& GetAxisU() const { return m_axisU; }
    const XJVector& GetAxisV() const { return m_axisV; }
    const XJVector& GetAxisW() const { return m_axisW; }
    float GetHalfSizeU() const { return m_halfU; }
    float GetHalfSizeV() const { return m_halfV; }
    float GetHalfSizeW() const { return m_halfW; }
    // The corners that the two points the box was made from became; -1
    // when none is set.
    int GetFirstCornerIndex() const { return m_firstCorner; }
    int GetSecondCornerIndex() const { return m_secondCorner; }
    bool IsDirty() const { return m_dirty != 0; }

    void SetCenter(float x, float y, float z)
    {
        m_center.Set(x, y, z);
        m_dirty = 1;
    }
    void SetHalfSizes(float hu, float hv, float hw)
    {
        m_halfU = hu;
        m_halfV = hv;
        m_halfW = hw;
        m_dirty = 1;
    }
    // Taken as given, not normalised.
    void SetAxes(const XJVector& u, const XJVector& v, const XJVector& w)
    {
        m_axisU = u;
        m_axisV = v;
        m_axisW = w;
        m_dirty = 1;
    }
    // Centre as a point, axes as directions; half sizes unchanged.
    void Transform(const XJMatrix4& m);
    void TranslateLocal(float du, float dv, float dw);
    void ScaleHalfSizes(float fu, float fv, float fw);
    void ExpandHalfSizes(float d);
    // Unit axes, the half sizes scaled so the box stays the same.
    void NormalizeAxes();
    void SetDirty() { m_dirty = 1; }
    // Brings the planes and the hull up to date.
    void Update();

    // The axis-aligned hull, up to date.
    const XJBoundingBox& GetHull()
    {
        Update();
        return m_hull;
    }

    // -- queries -------------------------------------------------------------
    // faces: 24 corner indices; normals: 18 floats, -v, +v, +w, -w, -u, +u
    // as stored (not normalised).
    void GetCornersAndFaces(XJVector out[8], int* faces, float* normals) const;
    // i = -1: all six planes to out, the first returned; 0..5: plane i;
    // anything else null.
    const XJPlane* GetFacePlane(int i, XJPlane* out);
    bool GetFaceCenters(XJVector out[6]);
    // The hull's corners when hull is set or no corner index is set, else
    // the two corners the box was made from.
    void GetDiagonal(XJVector* a, XJVector* b, bool hull);
    // The same into the box's bounds; its flag is left alone.
    void GetDiagonal(XJBoundingBox* box, bool hull);
    // Moves a box posed like from (null: the default box) onto this one.
    // False only for a null matrix.
    bool GetPoseMatrix(const XJOrientedBox* from, XJMatrix4* m) const;

    // Points on a face are inside.
    bool IsPointInside(const XJVector& p);
    // The nearest face that the ray (t >= 0) meets; corner is that face's
    // corner nearest the hit. t receives 1e30 when nothing is hit.
    bool IntersectRay(const XJVector& origin, const XJVector& dir, float* t, int* corner,
                      int* face, XJVector* hit);
    // Separating-axis test; touching boxes overlap.
    bool Overlaps(const XJOrientedBox& other) const;
    float GetDistanceSquared(const XJVector& p, XJVector* closest) const;
    float GetDistance(const XJVector& p, XJVector* closest) const;

    // -- building and dragging ------------------------------------------------
    // Axis-aligned box spanned by two points; the first corner index then
    // names the corner at p1 and the second the corner at p2.
    void SetFromTwoPoints(const XJVector& p1, const XJVector& p2);
    void SetFromBoundingBox(const XJBoundingBox& box);
    // Negative half sizes made positive; returns the given corner (0..7,
    // else -1) mirrored across every axis that flipped.
    int FixNegativeHalfSizes(int corner);
    // Drags a corner to target along the unlocked axes, the opposite corner
    // staying put. Returns the index under which the dragged corner
    // continues (it changes when dragged across the opposite face).
    int MoveCorner(int corner, const XJVector& target, bool lockU, bool lockV, bool lockW);

    // nu x nv x nw points, u fastest, spanning the box (a single layer sits
    // at the centre). False, array untouched, for a count below 1.
    bool FillGrid(int nu, int nv, int nw, XJVectorArray* points);
    bool FillGridInBoundingBox(const XJBoundingBox& box, int nu, int nv, int nw,
                               XJVectorArray* points);

    // -- drawing (XJOOrientedBoxDraw.cpp in render) ----------------------------
    // In the caller's GL state, no colour of its own. Filled: the six faces
    // with their normals; else the outline.
    void Draw(bool filled) const;

private:
    XJVector Corner(int k) const;

    XJVector m_center;
    XJVector m_axisU;
    XJVector m_axisV;
    XJVector m_axisW;
    float m_halfU;
    float m_halfV;
    float m_halfW;
    XJPlane m_planes[6];
    XJBoundingBox m_hull;
    int m_firstCorner;
    int m_secondCorner;
    unsigned char m_dirty;
};

#endif
