/*
 * Turns the parameters of a beam's cross-section into geometry to draw. Create picks the class for
 * a shape code and loads it through SetParameters, whose list starts with the two offsets and goes
 * on with the shape's own values. Flat-sided shapes describe themselves as slabs in section
 * coordinates, which ComputeSlabCorners places at both beam ends with the frame from
 * XJComputeBeamSectionFrame. Pipe, cylinder and cone answer through GetRoundBody with two end
 * points and radii instead. In each shape class the name table, GetParameters and SetParameters
 * must keep the same field order, because values are matched to names by position alone.
 */
#include "XJOBeamSections.h"

#include "XJONumericArrays.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOStringArray.h"

#include <climits>
#include <cmath>
#include <new>

namespace XJBeamSectionsImpl
{
const char* const kSourceFile = "XJOBeamSections";

// The order is the parameter order of GetParameters and SetParameters for this shape;
// GetParameterNames pairs names with values by position.
const char* const kIORHNames[] = {"Height",       "WidthTop",    "ThicknessTop",
                                  "ThicknessWeb", "WidthBottom", "ThicknessBottom"};
const char* const kPipeNames[] = {"OuterDiameter", "Thickness"};
const char* const kBoxNames[] = {"Height", "Width", "ThicknessTop", "ThicknessWebs",
                                 "ThicknessBottom"};
const char* const kCylinderNames[] = {"OuterDiameter"};
// Shared by the angle and the channel, so a change here renames the parameters of both.
const char* const kAngleNames[] = {"Height", "Width", "ThicknessWeb", "ThicknessFlange",
                                   "Orientation"};
const char* const kBarNames[] = {"Height", "WidthTop", "WidthBottom"};
const char* const kUnsymmetricINames[] = {"Height",         "ThicknessWeb",   "WidthTop",
                                          "WidthTopPos",    "ThicknessTop",   "WidthBottom",
                                          "WidthBottomPos", "ThicknessBottom"};
// The first diameter belongs to the beam's first node and the second to its other node.
const char* const kConeNames[] = {"OuterDiameter1", "OuterDiameter2"};

// N is deduced from the table, so the reported count follows when a name is added or removed. A
// null count is allowed.
template <int N> const char* const* Names(const char* const (&table)[N], int* count)
{
    if (count)
        *count = N;
    return table;
}

// Offsets come first in every parameter list.
const int kNumOffsets = 2;

// Toward zero, with values no int can hold pinned to the int range.
int TruncateToInt(float value)
{
    // NaN has to be caught first: it fails both comparisons below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(value))
        return 0;
    // The literal rounds to 2147483648 as a float, so the test catches 2 to the power 31 and
    // above. The largest float below that, 2147483520, still fits an int.
    if (value >= 2147483647.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}

// Replaces the contents of out and starts at index 0, without the offsets. A list made here
// therefore does not fit SetParameters: a pipe gives diameter and thickness, while SetParameters
// wants both offsets in front of them.
bool StoreValues(XJFloatArray& out, const float* values, int n)
{
    if (!out.SetSize(n, -1, true))
        return false;
    for (int i = 0; i < n; ++i)
        out[i] = values[i];
    return true;
}

// Reads params[kNumOffsets + i] into *targets[i].
void ReadValues(const XJFloatArray& params, float* const* targets, int n)
{
    // There is no length check here, so callers test HasValues for kNumOffsets + n first. Target 0
    // takes params[2], target 1 takes params[3].
    for (int i = 0; i < n; ++i)
        *targets[i] = params[kNumOffsets + i];
}

// Takes the same kind of target table as ReadValues. Fields that are not lengths have to be left
// out of it.
void ScaleValues(float* const* targets, int n, float factor)
{
    for (int i = 0; i < n; ++i)
        *targets[i] *= factor;
}

// Both ends get the same cap value, and the facet count is the class constant for all round
// shapes. The radii are stored as given, so callers halve diameters beforehand.
void FillRoundBody(XJBeamRoundBody& body, const XJVector& start, const XJVector& end,
                   float startRadius, float endRadius, float innerRadius, int cap)
{
    body.start = start;
    body.end = end;
    body.startRadius = startRadius;
    body.endRadius = endRadius;
    body.innerRadius = innerRadius;
    body.startCap = cap;
    body.endCap = cap;
    body.numFacets = XJBeamCrossSection::kNumFacets;
}
} // namespace XJBeamSectionsImpl

// ---------------------------------------------------------------------------
// Frame and corners.

void XJComputeBeamSectionFrame(const XJVector& orientation, const XJVector& p1, const XJVector& p2,
                               const XJVector& e1, const XJVector& e2, float eccentricityFactor,
                               XJBeamSectionFrame& frame)
{
    // The factor scales how far the ends move from the nodes: 0 leaves them on the nodes, 1
    // applies the full eccentricities.
    frame.endA = p1 + e1 * eccentricityFactor;
    frame.endB = p2 + e2 * eccentricityFactor;
    // Taken between the shifted ends, so different eccentricities at the two ends tilt the section
    // along with the beam.
    frame.xAxis = frame.endB - frame.endA;
    frame.xAxis.Normalize();
    // The orientation need not be perpendicular to the beam, but it must not be zero or parallel
    // to it, because the cross product is then zero and gives no direction. With the beam along
    // (1,0,0) and orientation (0,0,1), y becomes (0,1,0) and z (0,0,1).
    frame.yAxis = orientation.Cross(frame.xAxis);
    frame.yAxis.Normalize();
    // Unit length already, since x and y are perpendicular unit vectors. It is the part of the
    // orientation square to the beam, so section heights run along the orientation.
    frame.zAxis = frame.xAxis.Cross(frame.yAxis);
}

// Fills one row of eight corners per slab and returns the number of rows. Corners 0 to 3 lie at
// the first end and 4 to 7 at the second, with k and k + 4 joined by an edge along the beam. Rows
// past the returned count are not written.
int XJBeamCrossSection::ComputeSlabCorners(const XJVector& orientation, const XJVector& p1,
                                           const XJVector& p2, const XJVector& e1,
                                           const XJVector& e2, float eccentricityFactor,
                                           XJVector corners[kMaxSlabs][8]) const
{
    XJBeamSlab slabs[kMaxSlabs];
    const int numSlabs = GetSlabs(slabs);
    // Without slabs there is nothing to place, and corners stays as the caller passed it.
    if (numSlabs <= 0)
        return 0;

    XJBeamSectionFrame frame;
    XJComputeBeamSectionFrame(orientation, p1, p2, e1, e2, eccentricityFactor, frame);
    const float shiftY = GetPlacementShiftY();
    for (int s = 0; s < numSlabs; ++s)
    {
        for (int k = 0; k < 4; ++k)
        {
            // u runs along the frame's y axis and v along its z axis. The Y shift is added while
            // the Z offset is subtracted: a v of 5 with an offset of 2 lands at 3. The same vector
            // serves both ends, so the section stays constant along the beam.
            const XJVector across =
                frame.yAxis * (slabs[s].u[k] + shiftY) + frame.zAxis * (slabs[s].v[k] - m_fOffsetZ);
            corners[s][k] = frame.endA + across;
            corners[s][k + 4] = frame.endB + across;
        }
    }
    return numSlabs;
}

// ---------------------------------------------------------------------------
// Base.

XJBeamCrossSection* XJBeamCrossSection::Create(int shapeCode, const XJFloatArray& params)
{
    // The caller owns the returned section. Null comes back for an unknown shape code, a failed
    // allocation or a list too short for the shape, and only the failed allocation is reported
    // through XJAllocationError.
    XJBeamCrossSection* section = nullptr;
    switch (shapeCode)
    {
    case kIORH:
        section = new (std::nothrow) XJBeamCrossSectionIORH();
        break;
    case kPipe:
        section = new (std::nothrow) XJBeamCrossSectionPipe();
        break;
    case kBox:
        section = new (std::nothrow) XJBeamCrossSectionBox();
        break;
    case kCylinder:
        section = new (std::nothrow) XJBeamCrossSectionCylinder();
        break;
    case kL:
        section = new (std::nothrow) XJBeamCrossSectionL();
        break;
    case kChannel:
        section = new (std::nothrow) XJBeamCrossSectionChannel();
        break;
    case kBar:
        section = new (std::nothrow) XJBeamCrossSectionBar();
        break;
    case kUnsymmetricI:
        section = new (std::nothrow) XJBeamCrossSectionUnsymmetricI();
        break;
    case kCone:
        section = new (std::nothrow) XJBeamCrossSectionCone();
        break;
    default:
        return nullptr;
    }
    if (!section)
    {
        XJAllocationError("XJBeamCrossSection::Create()", XJBeamSectionsImpl::kSourceFile,
                          __LINE__);
        return nullptr;
    }
    // Dispatches to the shape's own SetParameters, which knows how many values it needs. A refused
    // list leaves a section with zero dimensions, so it is deleted rather than returned.
    if (!section->SetParameters(params))
    {
        delete section;
        return nullptr;
    }
    return section;
}

// A longer list passes as well; the values beyond those needed are ignored.
bool XJBeamCrossSection::HasValues(const XJFloatArray& params, int needed)
{
    return params.GetNumItems() >= needed;
}

// Appends to both lists in the order SetParameters reads, so values collected into an empty array
// can be passed back to it. A pipe adds OffsetY, OffsetZ, OuterDiameter and Thickness. A failure
// partway leaves the entries added so far in place.
bool XJBeamCrossSection::GetParameterNames(XJStringArray& names, XJFloatArray& values) const
{
    // A local array is needed because GetParameters replaces its output, while the caller's values
    // must be kept and extended.
    XJFloatArray shape;
    if (!GetParameters(shape))
        return false;
    int numNames = 0;
    const char* const* shapeNames = GetShapeNames(&numNames);

    if (!names.Add(XJString("OffsetY")) || !names.Add(XJString("OffsetZ")))
        return false;
    for (int i = 0; i < numNames; ++i)
    {
        if (!names.Add(XJString(shapeNames[i])))
            return false;
    }
    // Values go on from the end of their own list, so names and values pair up only if both lists
    // had the same length on entry.
    int at = values.GetNumItems();
    // The || finishes its left side before the right one starts, so OffsetY takes position at and
    // OffsetZ the one after it.
    if (!values.SetGrow(at++, m_fOffsetY) || !values.SetGrow(at++, m_fOffsetZ))
        return false;
    for (int i = 0; i < shape.GetNumItems(); ++i)
    {
        if (!values.SetGrow(at++, shape[i]))
            return false;
    }
    return true;
}

// Reads the two leading values shared by all shapes. The shape classes call it after their own
// stricter length check, which is why they can ignore its result.
bool XJBeamCrossSection::SetParameters(const XJFloatArray& params)
{
    if (!HasValues(params, XJBeamSectionsImpl::kNumOffsets))
        return false;
    m_fOffsetY = params[0];
    m_fOffsetZ = params[1];
    return true;
}

// The offsets are lengths like the shape's dimensions. An override has to call this, or the
// section would change size but keep its old displacement.
void XJBeamCrossSection::Scale(float factor)
{
    m_fOffsetY *= factor;
    m_fOffsetZ *= factor;
}

// Default for shapes made of slabs: false tells the caller that body was not filled.
bool XJBeamCrossSection::GetRoundBody(const XJVector&, const XJVector&, const XJVector&,
                                      const XJVector&, const XJVector&, float,
                                      XJBeamRoundBody&) const
{
    return false;
}

// ---------------------------------------------------------------------------
// I or H.

XJBeamCrossSectionIORH::XJBeamCrossSectionIORH()
    : XJBeamCrossSection(kIORH), m_fHeight(0.0f), m_fWidthTop(0.0f), m_fThicknessTop(0.0f),
      m_fThicknessWeb(0.0f), m_fWidthBottom(0.0f), m_fThicknessBottom(0.0f)
{
}

const char* const* XJBeamCrossSectionIORH::GetShapeNames(int* count) const
{
    return XJBeamSectionsImpl::Names(XJBeamSectionsImpl::kIORHNames, count);
}

bool XJBeamCrossSectionIORH::GetParameters(XJFloatArray& params) const
{
    // Same order as kIORHNames; a swap here would silently attach values to the wrong names.
    const float values[] = {m_fHeight,       m_fWidthTop,    m_fThicknessTop,
                            m_fThicknessWeb, m_fWidthBottom, m_fThicknessBottom};
    return XJBeamSectionsImpl::StoreValues(params, values, 6);
}

bool XJBeamCrossSectionIORH::SetParameters(const XJFloatArray& params)
{
    // Tested before the first write, so a list with fewer than 8 values leaves the offsets and
    // dimensions as they were.
    if (!HasValues(params, XJBeamSectionsImpl::kNumOffsets + 6))
        return false;
    XJBeamCrossSection::SetParameters(params);
    // The order must match the array in GetParameters, or values written out and read back would
    // change places.
    float* const targets[] = {&m_fHeight,       &m_fWidthTop,    &m_fThicknessTop,
                              &m_fThicknessWeb, &m_fWidthBottom, &m_fThicknessBottom};
    XJBeamSectionsImpl::ReadValues(params, targets, 6);
    return true;
}

void XJBeamCrossSectionIORH::Scale(float factor)
{
    XJBeamCrossSection::Scale(factor);
    float* const targets[] = {&m_fHeight,       &m_fWidthTop,    &m_fThicknessTop,
                              &m_fThicknessWeb, &m_fWidthBottom, &m_fThicknessBottom};
    XJBeamSectionsImpl::ScaleValues(targets, 6, factor);
}

// The section is centred on the origin by its total height. With height 10, a bottom flange of 8
// by 2, a top flange of 6 by 1 and a web of 0.5, the bottom covers u -4 to 4 and v -5 to -3, the
// top u -3 to 3 and v 4 to 5, and the web u -0.25 to 0.25. The web runs over the full height, so
// it overlaps both flanges.
int XJBeamCrossSectionIORH::GetSlabs(XJBeamSlab slabs[kMaxSlabs]) const
{
    const float h = m_fHeight * 0.5f;
    slabs[0].SetRect(-m_fWidthBottom * 0.5f, m_fWidthBottom * 0.5f, -h, -h + m_fThicknessBottom);
    slabs[1].SetRect(-m_fWidthTop * 0.5f, m_fWidthTop * 0.5f, h - m_fThicknessTop, h);
    slabs[2].SetRect(-m_fThicknessWeb * 0.5f, m_fThicknessWeb * 0.5f, -h, h);
    return 3;
}

// ---------------------------------------------------------------------------
// Pipe.

XJBeamCrossSectionPipe::XJBeamCrossSectionPipe()
    : XJBeamCrossSection(kPipe), m_fOuterDiameter(0.0f), m_fThickness(0.0f)
{
}

const char* const* XJBeamCrossSectionPipe::GetShapeNames(int* count) const
{
    return XJBeamSectionsImpl::Names(XJBeamSectionsImpl::kPipeNames, count);
}

bool XJBeamCrossSectionPipe::GetParameters(XJFloatArray& params) const
{
    const float values[] = {m_fOuterDiameter, m_fThickness};
    return XJBeamSectionsImpl::StoreValues(params, values, 2);
}

bool XJBeamCrossSectionPipe::SetParameters(const XJFloatArray& params)
{
    // Two offsets and two dimensions make 4 values the minimum.
    if (!HasValues(params, XJBeamSectionsImpl::kNumOffsets + 2))
        return false;
    XJBeamCrossSection::SetParameters(params);
    float* const targets[] = {&m_fOuterDiameter, &m_fThickness};
    XJBeamSectionsImpl::ReadValues(params, targets, 2);
    return true;
}

void XJBeamCrossSectionPipe::Scale(float factor)
{
    XJBeamCrossSection::Scale(factor);
    // The wall thickness is scaled with the diameter, which keeps the ratio of inner to outer
    // radius.
    float* const targets[] = {&m_fOuterDiameter, &m_fThickness};
    XJBeamSectionsImpl::ScaleValues(targets, 2, factor);
}

bool XJBeamCrossSectionPipe::GetRoundBody(const XJVector& orientation, const XJVector& p1,
                                          const XJVector& p2, const XJVector& e1,
                                          const XJVector& e2, float eccentricityFactor,
                                          XJBeamRoundBody& body) const
{
    // The tube alone follows the eccentric ends.
    XJBeamSectionFrame frame;
    // Only the two ends of the frame are used below. The section is round, so the orientation's y
    // and z axes have no effect on the body.
    XJComputeBeamSectionFrame(orientation, p1, p2, e1, e2, eccentricityFactor, frame);
    const float r = m_fOuterDiameter * 0.5f;
    // The wall is measured inward from the outer radius: diameter 10 and thickness 1 give an outer
    // radius of 5 and an inner one of 4. Both ends have the same radius, and this is the one shape
    // here that passes cap value 1.
    XJBeamSectionsImpl::FillRoundBody(body, frame.endA, frame.endB, r, r, r - m_fThickness, 1);
    return true;
}

// ---------------------------------------------------------------------------
// Box.

XJBeamCrossSectionBox::XJBeamCrossSectionBox()
    : XJBeamCrossSection(kBox), m_fHeight(0.0f), m_fWidth(0.0f), m_fThicknessTop(0.0f),
      m_fThicknessWebs(0.0f), m_fThicknessBottom(0.0f)
{
}

const char* const* XJBeamCrossSectionBox::GetShapeNames(int* count) const
{
    return XJBeamSectionsImpl::Names(XJBeamSectionsImpl::kBoxNames, count);
}

bool XJBeamCrossSectionBox::GetParameters(XJFloatArray& params) const
{
    // Top, webs and bottom thickness follow height and width, as in kBoxNames. One thickness
    // serves both webs.
    const float values[] = {m_fHeight, m_fWidth, m_fThicknessTop, m_fThicknessWebs,
                            m_fThicknessBottom};
    return XJBeamSectionsImpl::StoreValues(params, values, 5);
}

bool XJBeamCrossSectionBox::SetParameters(const XJFloatArray& params)
{
    // The box needs 7 values, the two offsets included.
    if (!HasValues(params, XJBeamSectionsImpl::kNumOffsets + 5))
        return false;
    XJBeamCrossSection::SetParameters(params);
    float* const targets[] = {&m_fHeight, &m_fWidth, &m_fThicknessTop, &m_fThicknessWebs,
                              &m_fThicknessBottom};
    XJBeamSectionsImpl::ReadValues(params, targets, 5);
    return true;
}

void XJBeamCrossSectionBox::Scale(float factor)
{
    XJBeamCrossSection::Scale(factor);
    float* const targets[] = {&m_fHeight, &m_fWidth, &m_fThicknessTop, &m_fThicknessWebs,
                              &m_fThicknessBottom};
    XJBeamSectionsImpl::ScaleValues(targets, 5, factor);
}

// Two webs over the full height come first, then the top and bottom plates fitted between them, so
// the slabs meet without overlapping. With height 10, width 6, webs 0.5, top 1 and bottom 2, the
// webs cover u 2.5 to 3 and -3 to -2.5, and the plates u -2.5 to 2.5 with v 4 to 5 and -5 to -3.
int XJBeamCrossSectionBox::GetSlabs(XJBeamSlab slabs[kMaxSlabs]) const
{
    const float h = m_fHeight * 0.5f;
    const float w = m_fWidth * 0.5f;
    const float tw = m_fThicknessWebs;
    slabs[0].SetRect(w - tw, w, -h, h);
    slabs[1].SetRect(-w, -w + tw, -h, h);
    slabs[2].SetRect(-(w - tw), w - tw, h - m_fThicknessTop, h);
    slabs[3].SetRect(-(w - tw), w - tw, -h, -h + m_fThicknessBottom);
    // The highest slab count among the shapes here, so kMaxSlabs may not fall below 4.
    return 4;
}

// ---------------------------------------------------------------------------
// Solid circle.

XJBeamCrossSectionCylinder::XJBeamCrossSectionCylinder()
    : XJBeamCrossSection(kCylinder), m_fOuterDiameter(0.0f)
{
}

const char* const* XJBeamCrossSectionCylinder::GetShapeNames(int* count) const
{
    return XJBeamSectionsImpl::Names(XJBeamSectionsImpl::kCylinderNames, count);
}

bool XJBeamCrossSectionCylinder::GetParameters(XJFloatArray& params) const
{
    // With a single field its address serves as a one-element array.
    return XJBeamSectionsImpl::StoreValues(params, &m_fOuterDiameter, 1);
}

bool XJBeamCrossSectionCylinder::SetParameters(const XJFloatArray& params)
{
    if (!HasValues(params, XJBeamSectionsImpl::kNumOffsets + 1))
        return false;
    XJBeamCrossSection::SetParameters(params);
    // Index 2, right behind the offsets.
    m_fOuterDiameter = params[XJBeamSectionsImpl::kNumOffsets];
    return true;
}

void XJBeamCrossSectionCylinder::Scale(float factor)
{
    XJBeamCrossSection::Scale(factor);
    m_fOuterDiameter *= factor;
}

bool XJBeamCrossSectionCylinder::GetRoundBody(const XJVector&, const XJVector& p1,
                                              const XJVector& p2, const XJVector&, const XJVector&,
                                              float, XJBeamRoundBody& body) const
{
    // Drawn between the nodes themselves: no eccentricity, no offsets.
    const float r = m_fOuterDiameter * 0.5f;
    // Passes -1 as inner radius and 0 as cap value, where the pipe passes a real inner radius and
    // 1. Code that reads the body has to accept the negative radius.
    XJBeamSectionsImpl::FillRoundBody(body, p1, p2, r, r, -1.0f, 0);
    return true;
}

// ---------------------------------------------------------------------------
// Angle.

XJBeamCrossSectionL::XJBeamCrossSectionL()
    : XJBeamCrossSection(kL), m_fHeight(0.0f), m_fWidth(0.0f), m_fThicknessWeb(0.0f),
      m_fThicknessFlange(0.0f), m_iOrientation(0)
{
}

const char* const* XJBeamCrossSectionL::GetShapeNames(int* count) const
{
    return XJBeamSectionsImpl::Names(XJBeamSectionsImpl::kAngleNames, count);
}

bool XJBeamCrossSectionL::GetParameters(XJFloatArray& params) const
{
    // The orientation is an int travelling in a float list. Small codes such as 0 and 1 convert
    // exactly, and SetParameters turns them back.
    const float values[] = {m_fHeight, m_fWidth, m_fThicknessWeb, m_fThicknessFlange,
                            static_cast<float>(m_iOrientation)};
    return XJBeamSectionsImpl::StoreValues(params, values, 5);
}

bool XJBeamCrossSectionL::SetParameters(const XJFloatArray& params)
{
    if (!HasValues(params, XJBeamSectionsImpl::kNumOffsets + 5))
        return false;
    XJBeamCrossSection::SetParameters(params);
    // Four targets for five values: the fifth is an int and cannot be read through a float
    // pointer.
    float* const targets[] = {&m_fHeight, &m_fWidth, &m_fThicknessWeb, &m_fThicknessFlange};
    XJBeamSectionsImpl::ReadValues(params, targets, 4);
    // The fraction is dropped, so 1.9 selects orientation 1 and 0.9 selects 0. NaN also becomes 0.
    m_iOrientation = XJBeamSectionsImpl::TruncateToInt(params[XJBeamSectionsImpl::kNumOffsets + 4]);
    return true;
}

void XJBeamCrossSectionL::Scale(float factor)
{
    XJBeamCrossSection::Scale(factor);
    // The orientation is left out because it is a code and not a length; scaling it would move the
    // web to the other side.
    float* const targets[] = {&m_fHeight, &m_fWidth, &m_fThicknessWeb, &m_fThicknessFlange};
    XJBeamSectionsImpl::ScaleValues(targets, 4, factor);
}

int XJBeamCrossSectionL::GetSlabs(XJBeamSlab slabs[kMaxSlabs]) const
{
    const float h = m_fHeight * 0.5f;
    const float w = m_fWidth * 0.5f;
    const float tw = m_fThicknessWeb;
    // Value 1 puts the web on the positive u side, and other values, 0 and negative ones included,
    // put it on the negative side. With width 4 and web 0.5 the web covers u 1.5 to 2 or -2 to
    // -1.5.
    if (m_iOrientation == 1)
    {
        slabs[0].SetRect(w - tw, w, -h, h);
        // The flange ends where the web begins, so the two slabs share an edge and do not overlap.
        // It lies at the bottom in both orientations.
        slabs[1].SetRect(-w, w - tw, -h, -h + m_fThicknessFlange);
    }
    else
    {
        slabs[0].SetRect(-w, -w + tw, -h, h);
        slabs[1].SetRect(-w + tw, w, -h, -h + m_fThicknessFlange);
    }
    return 2;
}

// ---------------------------------------------------------------------------
// Channel.

XJBeamCrossSectionChannel::XJBeamCrossSectionChannel()
    : XJBeamCrossSection(kChannel), m_fHeight(0.0f), m_fWidth(0.0f), m_fThicknessWeb(0.0f),
      m_fThicknessFlange(0.0f), m_iOrientation(0)
{
}

const char* const* XJBeamCrossSectionChannel::GetShapeNames(int* count) const
{
    // The channel has the same five parameters as the angle in the same order, so it reuses that
    // table.
    return XJBeamSectionsImpl::Names(XJBeamSectionsImpl::kAngleNames, count);
}

bool XJBeamCrossSectionChannel::GetParameters(XJFloatArray& params) const
{
    const float values[] = {m_fHeight, m_fWidth, m_fThicknessWeb, m_fThicknessFlange,
                            static_cast<float>(m_iOrientation)};
    return XJBeamSectionsImpl::StoreValues(params, values, 5);
}

bool XJBeamCrossSectionChannel::SetParameters(const XJFloatArray& params)
{
    // Seven values are required, the orientation code among them, even for the default side.
    if (!HasValues(params, XJBeamSectionsImpl::kNumOffsets + 5))
        return false;
    XJBeamCrossSection::SetParameters(params);
    // As with the angle, the int orientation is missing from the float targets and is converted
    // separately.
    float* const targets[] = {&m_fHeight, &m_fWidth, &m_fThicknessWeb, &m_fThicknessFlange};
    XJBeamSectionsImpl::ReadValues(params, targets, 4);
    m_iOrientation = XJBeamSectionsImpl::TruncateToInt(params[XJBeamSectionsImpl::kNumOffsets + 4]);
    return true;
}

void XJBeamCrossSectionChannel::Scale(float factor)
{
    XJBeamCrossSection::Scale(factor);
    // Leaves the orientation code alone, so scaling cannot flip the open side.
    float* const targets[] = {&m_fHeight, &m_fWidth, &m_fThicknessWeb, &m_fThicknessFlange};
    XJBeamSectionsImpl::ScaleValues(targets, 4, factor);
}

int XJBeamCrossSectionChannel::GetSlabs(XJBeamSlab slabs[kMaxSlabs]) const
{
    const float h = m_fHeight * 0.5f;
    const float w = m_fWidth * 0.5f;
    const float tw = m_fThicknessWeb;
    const float tf = m_fThicknessFlange;
    // The angle's choice of side with a second flange at the top. For height 10, width 4, web 0.5
    // and flange 1, orientation 1 gives a web at u 1.5 to 2 and flanges at u -2 to 1.5, with v 4
    // to 5 and -5 to -4. The other branch mirrors this in u.
    if (m_iOrientation == 1)
    {
        slabs[0].SetRect(w - tw, w, -h, h);
        slabs[1].SetRect(-w, w - tw, h - tf, h);
        slabs[2].SetRect(-w, w - tw, -h, -h + tf);
    }
    else
    {
        slabs[0].SetRect(-w, -w + tw, -h, h);
        slabs[1].SetRect(-w + tw, w, h - tf, h);
        slabs[2].SetRect(-w + tw, w, -h, -h + tf);
    }
    return 3;
}

// ---------------------------------------------------------------------------
// Trapezoid bar.

XJBeamCrossSectionBar::XJBeamCrossSectionBar()
    : XJBeamCrossSection(kBar), m_fHeight(0.0f), m_fWidthTop(0.0f), m_fWidthBottom(0.0f)
{
}

const char* const* XJBeamCrossSectionBar::GetShapeNames(int* count) const
{
    return XJBeamSectionsImpl::Names(XJBeamSectionsImpl::kBarNames, count);
}

bool XJBeamCrossSectionBar::GetParameters(XJFloatArray& params) const
{
    const float values[] = {m_fHeight, m_fWidthTop, m_fWidthBottom};
    return XJBeamSectionsImpl::StoreValues(params, values, 3);
}

bool XJBeamCrossSectionBar::SetParameters(const XJFloatArray& params)
{
    // Height and two widths behind the offsets, 5 values in all.
    if (!HasValues(params, XJBeamSectionsImpl::kNumOffsets + 3))
        return false;
    XJBeamCrossSection::SetParameters(params);
    float* const targets[] = {&m_fHeight, &m_fWidthTop, &m_fWidthBottom};
    XJBeamSectionsImpl::ReadValues(params, targets, 3);
    return true;
}

void XJBeamCrossSectionBar::Scale(float factor)
{
    XJBeamCrossSection::Scale(factor);
    float* const targets[] = {&m_fHeight, &m_fWidthTop, &m_fWidthBottom};
    XJBeamSectionsImpl::ScaleValues(targets, 3, factor);
}

int XJBeamCrossSectionBar::GetSlabs(XJBeamSlab slabs[kMaxSlabs]) const
{
    // Around the edge: bottom left, bottom right, top right, top left.
    const float h = m_fHeight * 0.5f;
    // Both edges are centred on u 0, so the bar is symmetric whatever the two widths are.
    const float wt = m_fWidthTop * 0.5f;
    const float wb = m_fWidthBottom * 0.5f;
    // Written corner by corner because the sides slope when the widths differ. Height 4, top 2 and
    // bottom 6 give (-3,-2), (3,-2), (1,2) and (-1,2). Equal widths make a rectangle, and a top
    // width of 0 makes a triangle whose last two corners coincide.
    slabs[0].u[0] = -wb, slabs[0].v[0] = -h;
    slabs[0].u[1] = wb, slabs[0].v[1] = -h;
    slabs[0].u[2] = wt, slabs[0].v[2] = h;
    slabs[0].u[3] = -wt, slabs[0].v[3] = h;
    return 1;
}

// ---------------------------------------------------------------------------
// Unsymmetric I.

XJBeamCrossSectionUnsymmetricI::XJBeamCrossSectionUnsymmetricI()
    : XJBeamCrossSection(kUnsymmetricI), m_fHeight(0.0f), m_fThicknessWeb(0.0f), m_fWidthTop(0.0f),
      m_fWidthTopPos(0.0f), m_fThicknessTop(0.0f), m_fWidthBottom(0.0f), m_fWidthBottomPos(0.0f),
      m_fThicknessBottom(0.0f)
{
}

const char* const* XJBeamCrossSectionUnsymmetricI::GetShapeNames(int* count) const
{
    return XJBeamSectionsImpl::Names(XJBeamSectionsImpl::kUnsymmetricINames, count);
}

bool XJBeamCrossSectionUnsymmetricI::GetParameters(XJFloatArray& params) const
{
    // Each flange contributes width, position and thickness in a row, after the height and the web
    // thickness.
    const float values[] = {m_fHeight,         m_fThicknessWeb,   m_fWidthTop,
                            m_fWidthTopPos,    m_fThicknessTop,   m_fWidthBottom,
                            m_fWidthBottomPos, m_fThicknessBottom};
    return XJBeamSectionsImpl::StoreValues(params, values, 8);
}

bool XJBeamCrossSectionUnsymmetricI::SetParameters(const XJFloatArray& params)
{
    // The longest list of the shapes here: 10 values with the offsets.
    if (!HasValues(params, XJBeamSectionsImpl::kNumOffsets + 8))
        return false;
    XJBeamCrossSection::SetParameters(params);
    float* const targets[] = {&m_fHeight,         &m_fThicknessWeb,   &m_fWidthTop,
                              &m_fWidthTopPos,    &m_fThicknessTop,   &m_fWidthBottom,
                              &m_fWidthBottomPos, &m_fThicknessBottom};
    XJBeamSectionsImpl::ReadValues(params, targets, 8);
    return true;
}

void XJBeamCrossSectionUnsymmetricI::Scale(float factor)
{
    XJBeamCrossSection::Scale(factor);
    // The two flange positions are distances too and scale along; otherwise the flanges would
    // slide sideways relative to the web.
    float* const targets[] = {&m_fHeight,         &m_fThicknessWeb,   &m_fWidthTop,
                              &m_fWidthTopPos,    &m_fThicknessTop,   &m_fWidthBottom,
                              &m_fWidthBottomPos, &m_fThicknessBottom};
    XJBeamSectionsImpl::ScaleValues(targets, 8, factor);
}

// A flange position is the flange's upper u limit, measured from the middle of the web, and the
// width extends from there toward negative u. A top width of 8 with position 4 is centred at u -4
// to 4, while position 3 shifts it to -5 to 3.
int XJBeamCrossSectionUnsymmetricI::GetSlabs(XJBeamSlab slabs[kMaxSlabs]) const
{
    const float h = m_fHeight * 0.5f;
    slabs[0].SetRect(m_fWidthBottomPos - m_fWidthBottom, m_fWidthBottomPos, -h - m_fThicknessBottom,
                     -h);
    slabs[1].SetRect(m_fWidthTopPos - m_fWidthTop, m_fWidthTopPos, h - m_fThicknessTop, h);
    slabs[2].SetRect(-m_fThicknessWeb * 0.5f, m_fThicknessWeb * 0.5f, -h, h);
    return 3;
}

// ---------------------------------------------------------------------------
// Cone.

XJBeamCrossSectionCone::XJBeamCrossSectionCone()
    : XJBeamCrossSection(kCone), m_fOuterDiameter1(0.0f), m_fOuterDiameter2(0.0f)
{
}

const char* const* XJBeamCrossSectionCone::GetShapeNames(int* count) const
{
    return XJBeamSectionsImpl::Names(XJBeamSectionsImpl::kConeNames, count);
}

bool XJBeamCrossSectionCone::GetParameters(XJFloatArray& params) const
{
    // The diameter order fixes which end of the beam is which, so it has to match kConeNames.
    const float values[] = {m_fOuterDiameter1, m_fOuterDiameter2};
    return XJBeamSectionsImpl::StoreValues(params, values, 2);
}

bool XJBeamCrossSectionCone::SetParameters(const XJFloatArray& params)
{
    // Four values, as for the pipe, but the fourth is a second diameter here and not a wall
    // thickness.
    if (!HasValues(params, XJBeamSectionsImpl::kNumOffsets + 2))
        return false;
    XJBeamCrossSection::SetParameters(params);
    float* const targets[] = {&m_fOuterDiameter1, &m_fOuterDiameter2};
    XJBeamSectionsImpl::ReadValues(params, targets, 2);
    return true;
}

void XJBeamCrossSectionCone::Scale(float factor)
{
    XJBeamCrossSection::Scale(factor);
    // Both diameters take the same factor, so the ratio between the two ends is kept. The beam's
    // length comes from the node positions and is not touched here.
    float* const targets[] = {&m_fOuterDiameter1, &m_fOuterDiameter2};
    XJBeamSectionsImpl::ScaleValues(targets, 2, factor);
}

// Diameter 1 applies at p1 and diameter 2 at p2: 4 and 2 give radii of 2 and 1. Swapping the nodes
// turns the cone around, and equal diameters give the cylinder's body.
bool XJBeamCrossSectionCone::GetRoundBody(const XJVector&, const XJVector& p1, const XJVector& p2,
                                          const XJVector&, const XJVector&, float,
                                          XJBeamRoundBody& body) const
{
    // Between the nodes themselves, like the cylinder.
    XJBeamSectionsImpl::FillRoundBody(body, p1, p2, m_fOuterDiameter1 * 0.5f,
                                      m_fOuterDiameter2 * 0.5f, -1.0f, 0);
    return true;
}
