/*
 * Keeps the display attributes of one part in a frame set, grouped into structs for drawing,
 * material, texture, fringes, vectors and item filter. Each struct points back at the owning
 * attributes object, and the setters, SetExpandScale and SetItems aside, pass a property id
 * through NotifyPartAttributeChange to the frame set, if one is attached. Generic property values
 * enter through ApplyProperty, which dispatches to the setters, and leave through GetProperty; the
 * group methods build on those two and handle the paired texture values themselves. CopyFrom
 * assigns whole structs without notices, so it must put the back pointers right afterwards.
 */
#include "XJOFrameSetPartAttributes.h"

#include "XJOArray.h"
#include "XJOConstants.h"
#include "XJODataImageManager.h"
#include "XJOPartAttributesOwner.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOProperties.h"
#include "XJOTolerance.h"

#include <new>

namespace XJPartAttributesImpl
{
// Rows of red, green and blue bytes. The last eight rows repeat the first eight, so indices 0 and
// 8 give the same colour. GetDefaultColor masks with 15, which ties the row count to 16.
const uint8_t kDefaultColors[16][3] = {{255, 0, 0},   {0, 255, 0},   {255, 255, 0}, {0, 0, 255},
                                       {255, 0, 255}, {0, 255, 255}, {255, 128, 0}, {64, 128, 255},
                                       {255, 0, 0},   {0, 255, 0},   {255, 255, 0}, {0, 0, 255},
                                       {255, 0, 255}, {0, 255, 255}, {255, 128, 0}, {64, 128, 255}};
// The largest finite float, which SetDefaults stores as the mark of a visible distance that has
// not been set.
const float kUndefinedFloat = 3.4028235e38f;
// The OpenGL values of GL_REPEAT and GL_CLAMP. SetWrapMode takes any int, so m_iWrapMode is not
// limited to the two that SetTile chooses from.
const int kGLRepeat = 10497;
const int kGLClamp = 10496;

// The common setter contract: store a different value, report it.
template <class T>
bool StoreAndReport(T& member, const T& value, XJFrameSetPartAttributes* owner, int id)
{
    if (member == value)
        return false;
    // The member is written before the notice goes out, so whatever PartAttributesChanged reads
    // back is already the new value.
    member = value;
    NotifyPartAttributeChange(owner, id);
    return true;
}

// The float form of StoreAndReport: equality is decided by XJFloatEqual instead of ==, so a
// difference that it treats as equal is neither stored nor reported.
bool StoreFloatAndReport(float& member, float value, XJFrameSetPartAttributes* owner, int id)
{
    if (XJFloatEqual(member, value))
        return false;
    member = value;
    NotifyPartAttributeChange(owner, id);
    return true;
}

// Property values carry colours as XJColor while the material keeps XJColorF, so ApplyProperty
// converts with this on the way in and GetProperty with ToColor on the way out.
XJColorF ToColorF(const XJColor& c)
{
    XJColorF f;
    f.SetFromBytes(c);
    return f;
}

XJColor ToColor(const XJColorF& f)
{
    XJColor c;
    c.SetFromFloat(f);
    return c;
}

// Scales the range 0 to 1 to 0 to 255, so 1.0 becomes 255; ClampToByte keeps results outside that
// range within a byte.
uint8_t AlphaByte(float alpha)
{
    return XJColor::ClampToByte(alpha * 255.0f);
}
} // namespace XJPartAttributesImpl

// The notices of the attribute structs end here. A null owner, or an owner with no frame set,
// makes it do nothing, so attributes can be filled in before they are attached; the constructor
// depends on this when it calls SetDefaults.
void NotifyPartAttributeChange(XJFrameSetPartAttributes* attributes, int id)
{
    if (attributes && attributes->GetFrameSet())
        attributes->GetFrameSet()->PartAttributesChanged(id);
}

// ---------------------------------------------------------------------------
// XJPartDrawAttributes

#define XJ_PA_SETTER(Struct, Name, Type, Member, Id)                                               \
    bool Struct::Set##Name(Type v)                                                                 \
    {                                                                                              \
        return XJPartAttributesImpl::StoreAndReport(Member, v, m_pOwner, Id);                      \
    }

// Each use of the macro defines one setter that hands its member, the struct's owner pointer and
// the property id to StoreAndReport. It therefore returns true and notifies only on a real change,
// and it accepts any value of the type, with no range check.
XJ_PA_SETTER(XJPartDrawAttributes, Visible, bool, m_bVisible, XJ_PB_PA_VISIBLE)
XJ_PA_SETTER(XJPartDrawAttributes, DrawStyle, int, m_iDrawStyle, XJ_PI_PA_DRAW_STYLE)
XJ_PA_SETTER(XJPartDrawAttributes, Displacements, bool, m_bDisplacements, XJ_PB_PA_DISPLACEMENTS)
XJ_PA_SETTER(XJPartDrawAttributes, Transformations, bool, m_bTransformations,
             XJ_PB_PA_TRANSFORMATIONS)
XJ_PA_SETTER(XJPartDrawAttributes, Smooth, bool, m_bSmooth, XJ_PB_PA_SMOOTH)
XJ_PA_SETTER(XJPartDrawAttributes, Mesh, bool, m_bMesh, XJ_PB_PA_MESH)
XJ_PA_SETTER(XJPartDrawAttributes, DrawNormals, bool, m_bDrawNormals, XJ_PB_PA_DRAW_NORMALS)
XJ_PA_SETTER(XJPartDrawAttributes, ShowReferencedNodesOnly, bool, m_bShowReferencedNodesOnly,
             XJ_PB_PA_SHOW_REFERENCED_NODES_ONLY)
XJ_PA_SETTER(XJPartDrawAttributes, NodeLabelType, int, m_iNodeLabelType, XJ_PI_PA_NODE_LABEL_TYPE)
XJ_PA_SETTER(XJPartDrawAttributes, ElementLabelType, int, m_iElementLabelType,
             XJ_PI_PA_ELEMENT_LABEL_TYPE)
XJ_PA_SETTER(XJPartDrawAttributes, OutlineMesh, bool, m_bOutlineMesh, XJ_PB_PA_OUTLINE_MESH)
XJ_PA_SETTER(XJPartDrawAttributes, OutlineMeshPartColor, bool, m_bOutlineMeshPartColor,
             XJ_PB_PA_OUTLINE_MESH_PART_COLOR)
XJ_PA_SETTER(XJPartDrawAttributes, Transparent, bool, m_bTransparent, XJ_PB_PA_TRANSPARENT)
XJ_PA_SETTER(XJPartDrawAttributes, Lighting, bool, m_bLighting, XJ_PB_PA_LIGHTING)
XJ_PA_SETTER(XJPartDrawAttributes, PointSize, int, m_iPointSize, XJ_PI_PA_POINT_SIZE)
XJ_PA_SETTER(XJPartDrawAttributes, LineWidth, int, m_iLineWidth, XJ_PI_PA_LINE_WIDTH)
XJ_PA_SETTER(XJPartDrawAttributes, PolygonLineWidth, int, m_iPolygonLineWidth,
             XJ_PI_PA_POLYGON_LINE_WIDTH)
XJ_PA_SETTER(XJPartDrawAttributes, PolygonPointSize, int, m_iPolygonPointSize,
             XJ_PI_PA_POLYGON_POINT_SIZE)
XJ_PA_SETTER(XJPartDrawAttributes, PolygonStipple, int, m_iPolygonStipple, XJ_PI_PA_POLYGON_STIPPLE)
XJ_PA_SETTER(XJPartDrawAttributes, LineStipple, int, m_iLineStipple, XJ_PI_PA_LINE_STIPPLE)
XJ_PA_SETTER(XJPartDrawAttributes, MeshLineWidth, int, m_iMeshLineWidth, XJ_PI_PA_MESH_LINE_WIDTH)
XJ_PA_SETTER(XJPartDrawAttributes, ShrunkenElements, bool, m_bShrunkenElements,
             XJ_PB_PA_SHRUNKEN_ELEMENTS)
XJ_PA_SETTER(XJPartDrawAttributes, ShrunkenIncludeAll, bool, m_bShrunkenIncludeAll,
             XJ_PB_PA_SHRUNKEN_INCLUDE_ALL)
XJ_PA_SETTER(XJPartDrawAttributes, ExpandElements, bool, m_bExpandElements,
             XJ_PB_PA_EXPAND_ELEMENTS)
XJ_PA_SETTER(XJPartDrawAttributes, Highlight, bool, m_bHighlight, XJ_PB_PA_HIGHLIGH)
XJ_PA_SETTER(XJPartDrawAttributes, BackfaceCulling, bool, m_bBackfaceCulling,
             XJ_PB_PA_BACKFACE_CULLING)
XJ_PA_SETTER(XJPartDrawAttributes, VisualPriority, bool, m_bVisualPriority,
             XJ_PB_PA_VISUAL_PRIORITY)
XJ_PA_SETTER(XJPartDrawAttributes, PixelSizeCulling, bool, m_bPixelSizeCulling,
             XJ_PB_PA_PIXEL_SIZE_CULLING)

bool XJPartDrawAttributes::SetShrinkFactor(float v)
{
    // Stores and notifies even when the value is the same, so SetDefaults and ApplyProperty
    // compare with the current factor before they call it.
    m_fShrinkFactor = v;
    NotifyPartAttributeChange(m_pOwner, XJ_PF_PA_SHRINK_FACTOR);
    return true;
}

bool XJPartDrawAttributes::SetExpandScale(float v)
{
    if (XJFloatEqual(m_fExpandScale, v))
        return false;
    m_fExpandScale = v;
    return true;
}

bool XJPartDrawAttributes::SetMinVisibleDistance(float v)
{
    return XJPartAttributesImpl::StoreFloatAndReport(m_fMinVisibleDistance, v, m_pOwner,
                                                     XJ_PF_PA_MIN_VISIBLE_DISTANCE);
}

bool XJPartDrawAttributes::SetMaxVisibleDistance(float v)
{
    return XJPartAttributesImpl::StoreFloatAndReport(m_fMaxVisibleDistance, v, m_pOwner,
                                                     XJ_PF_PA_MAX_VISIBLE_DISTANCE);
}

// ---------------------------------------------------------------------------
// XJPartMaterial

bool XJPartMaterial::SetColorMember(XJColorF* pair, const XJColorF& c, bool front, int frontID,
                                    int backID)
{
    // Slot 0 of each pair is the front side and slot 1 the back, an order that GetProperty and
    // SetFromGLMaterial share.
    XJColorF& member = pair[front ? 0 : 1];
    if (member != c)
    {
        member = c;
        // The count goes up only when the colour really differs, so two readings of it show
        // whether the material changed between them.
        ++m_iChangeCount;
        NotifyPartAttributeChange(m_pOwner, front ? frontID : backID);
    }
    // True means the colour is now in place, not that it changed; a repeated colour also gives
    // true, though without a count or a notice.
    return true;
}

bool XJPartMaterial::SetAmbient(const XJColorF& c, bool front)
{
    return SetColorMember(m_aAmbient, c, front, XJ_PC_PA_AMBIENT_FRONT, XJ_PC_PA_AMBIENT_BACK);
}

bool XJPartMaterial::SetDiffuse(const XJColorF& c, bool front)
{
    return SetColorMember(m_aDiffuse, c, front, XJ_PC_PA_DIFFUSE_FRONT, XJ_PC_PA_DIFFUSE_BACK);
}

bool XJPartMaterial::SetSpecular(const XJColorF& c, bool front)
{
    return SetColorMember(m_aSpecular, c, front, XJ_PC_PA_SPECULAR_FRONT, XJ_PC_PA_SPECULAR_BACK);
}

bool XJPartMaterial::SetEmissive(const XJColorF& c, bool front)
{
    return SetColorMember(m_aEmissive, c, front, XJ_PC_PA_EMISSIVE_FRONT, XJ_PC_PA_EMISSIVE_BACK);
}

bool XJPartMaterial::SetShininess(uint8_t v, bool front)
{
    uint8_t& member = m_aShininess[front ? 0 : 1];
    if (member != v)
    {
        member = v;
        ++m_iChangeCount;
        NotifyPartAttributeChange(m_pOwner,
                                  front ? XJ_PI_PA_SHININESS_FRONT : XJ_PI_PA_SHININESS_BACK);
    }
    return true;
}

bool XJPartMaterial::SetAlpha(uint8_t v, bool front)
{
    uint8_t& member = m_aAlpha[front ? 0 : 1];
    if (member != v)
    {
        member = v;
        ++m_iChangeCount;
        NotifyPartAttributeChange(m_pOwner, front ? XJ_PI_PA_ALPHA_FRONT : XJ_PI_PA_ALPHA_BACK);
    }
    return true;
}

bool XJPartMaterial::SetDifferentFrontAndBack(bool v)
{
    // Unlike the colour setters, this one returns false when nothing changes.
    if (m_bDifferentFrontAndBack == v)
        return false;
    m_bDifferentFrontAndBack = v;
    ++m_iChangeCount;
    NotifyPartAttributeChange(m_pOwner, XJ_PB_PA_DIFFERENT_FRONT_AND_BACK);
    return true;
}

bool XJPartMaterial::SetColor(const XJColorF& c, bool front)
{
    // Both setters run before their results are combined; written as one || expression, a true
    // from SetAmbient would skip SetDiffuse.
    const bool ambient = SetAmbient(c, front);
    const bool diffuse = SetDiffuse(c, front);
    return ambient || diffuse;
}

bool XJPartMaterial::SetColor(const XJColorF& c)
{
    // Here too both sides are set before the ||, as the front call returns true and would
    // otherwise leave the back unset. A new colour on both sides raises the change count by up to
    // four and sends as many notices.
    const bool front = SetColor(c, true);
    const bool back = SetColor(c, false);
    return front || back;
}

void XJPartMaterial::SetFromGLMaterial(const XJGLMaterial& material)
{
    using XJPartAttributesImpl::AlphaByte;
    const XJColorRGBA* ambient[2] = {&material.m_frontAmbient, &material.m_backAmbient};
    const XJColorRGBA* diffuse[2] = {&material.m_frontDiffuse, &material.m_backDiffuse};
    const XJColorRGBA* specular[2] = {&material.m_frontSpecular, &material.m_backSpecular};
    const XJColorRGBA* emission[2] = {&material.m_frontEmission, &material.m_backEmission};
    for (int side = 0; side < 2; ++side)
    {
        m_aAmbient[side].Set(ambient[side]->r, ambient[side]->g, ambient[side]->b);
        m_aDiffuse[side].Set(diffuse[side]->r, diffuse[side]->g, diffuse[side]->b);
        m_aSpecular[side].Set(specular[side]->r, specular[side]->g, specular[side]->b);
        m_aEmissive[side].Set(emission[side]->r, emission[side]->g, emission[side]->b);
        // One alpha per side is kept, and it is taken from the ambient colour; the alpha of the
        // other three colours is not read.
        m_aAlpha[side] = AlphaByte(ambient[side]->a);
    }
    m_aShininess[0] = material.m_frontShininess;
    m_aShininess[1] = material.m_backShininess;
    m_bDifferentFrontAndBack = material.m_bTwoSided;
    // The members are written directly, so the whole material counts as one change with one notice
    // under the part colour id. There is no comparison, so an identical material is reported too.
    ++m_iChangeCount;
    NotifyPartAttributeChange(m_pOwner, XJ_PC_PA_PART_COLOR);
}

// ---------------------------------------------------------------------------
// XJPartTextureAttributes

XJ_PA_SETTER(XJPartTextureAttributes, Enabled, bool, m_bEnabled, XJ_PB_PA_TX_ENABLE_TM)
XJ_PA_SETTER(XJPartTextureAttributes, EnvironmentMapping, bool, m_bEnvironmentMapping,
             XJ_PB_PA_TX_ENVIRONMENTMAPPING)
XJ_PA_SETTER(XJPartTextureAttributes, Decal, bool, m_bDecal, XJ_PB_PA_TX_TEXTURE_DECAL)
XJ_PA_SETTER(XJPartTextureAttributes, FilterNearest, bool, m_bFilterNearest,
             XJ_PB_PA_TX_FILTER_NEAREST)
XJ_PA_SETTER(XJPartTextureAttributes, WrapMode, int, m_iWrapMode, XJ_PB_PA_TX_TEXTURE_TILE)
XJ_PA_SETTER(XJPartTextureAttributes, TexturePlane, int, m_iTexturePlane, XJ_PI_PA_TX_TEXTURE_PLANE)
XJ_PA_SETTER(XJPartTextureAttributes, KeepAspect, bool, m_bKeepAspect,
             XJ_PB_PA_TX_KEEP_TEXTURE_ASPECT)
XJ_PA_SETTER(XJPartTextureAttributes, AutoModelScale, bool, m_bAutoModelScale,
             XJ_PB_PA_TX_AUTO_MODEL_SCALE)
XJ_PA_SETTER(XJPartTextureAttributes, AutoCoordBox, bool, m_bAutoCoordBox,
             XJ_PB_PA_TX_AUTO_COORD_BOX)
XJ_PA_SETTER(XJPartTextureAttributes, AutoImageScale, bool, m_bAutoImageScale,
             XJ_PB_PA_TX_AUTO_IMAGE_SCALE)

bool XJPartTextureAttributes::SetTile(bool v)
{
    // Both this and SetWrapMode report XJ_PB_PA_TX_TEXTURE_TILE, because the tile property is a
    // yes or no view of the stored wrap mode: true stores 10497 and false 10496.
    return SetWrapMode(v ? XJPartAttributesImpl::kGLRepeat : XJPartAttributesImpl::kGLClamp);
}

bool XJPartTextureAttributes::SetTileFactor(float v)
{
    if (XJFloatEqual(m_fTileFactor, v))
        return false;
    // A factor of zero or less never replaces the stored one.
    if (v > 0.0f)
        m_fTileFactor = v;
    NotifyPartAttributeChange(m_pOwner, XJ_PF_PA_TX_TILE_FACTOR);
    return true;
}

bool XJPartTextureAttributes::SetImage(XJRGBImage* image)
{
    // Images are compared by address, so another object with the same pixels counts as a change;
    // null is accepted and takes the image away.
    if (image == m_pImage.Get())
        return false;
    m_pImage.Reset(image);
    NotifyPartAttributeChange(m_pOwner, XJ_PS_PA_TX_TEXTURE_IMAGE_NAME);
    return true;
}

bool XJPartTextureAttributes::SetModelScale(const XJVector& v)
{
    if (m_modelScale == v)
        return false;
    m_modelScale = v;
    NotifyPartAttributeChange(m_pOwner, XJ_PV_PA_TX_TEXTURE_MODEL_SCALE);
    return true;
}

bool XJPartTextureAttributes::SetCoordBox(const XJBoundingBox& box)
{
    if (m_coordBox == box)
        return false;
    // The box is one member but two properties, so two notices follow. Both come after the
    // assignment, so the first one already finds the new box complete.
    m_coordBox = box;
    NotifyPartAttributeChange(m_pOwner, XJ_PV_PA_TX_TEXTURE_COORD_BOX_MIN);
    NotifyPartAttributeChange(m_pOwner, XJ_PV_PA_TX_TEXTURE_COORD_BOX_MAX);
    return true;
}

bool XJPartTextureAttributes::SetImageScale(const float ij[2])
{
    // The two factors are compared exactly, without the tolerance of SetTileFactor, and a change
    // in either one stores both and sends both notices.
    if (m_imageScale[0] == ij[0] && m_imageScale[1] == ij[1])
        return false;
    m_imageScale[0] = ij[0];
    m_imageScale[1] = ij[1];
    NotifyPartAttributeChange(m_pOwner, XJ_PF_PA_TX_TEXTURE_IMAGE_SCALE_I);
    NotifyPartAttributeChange(m_pOwner, XJ_PF_PA_TX_TEXTURE_IMAGE_SCALE_J);
    return true;
}

// ---------------------------------------------------------------------------
// XJPartFringeAttributes, XJPartVectorAttributes, XJPartItemFilter

XJ_PA_SETTER(XJPartFringeAttributes, DrawFringeColors, bool, m_bDrawFringeColors,
             XJ_PB_PA_DRAW_FRINGE_COLORS)
XJ_PA_SETTER(XJPartFringeAttributes, FringesType, int, m_iFringesType, XJ_PI_PA_FRINGES_TYPE)
XJ_PA_SETTER(XJPartFringeAttributes, DrawNumericValues, bool, m_bDrawNumericValues,
             XJ_PB_PA_DRAW_NUMERIC_VALUES)
XJ_PA_SETTER(XJPartFringeAttributes, NumericFringeColors, bool, m_bNumericFringeColors,
             XJ_PB_PA_NUMERIC_FRINGE_COLORS)
XJ_PA_SETTER(XJPartFringeAttributes, ContourLines, bool, m_bContourLines, XJ_PB_PA_CONTOUR_LINES)
XJ_PA_SETTER(XJPartFringeAttributes, ContourMappingType, int, m_iContourMappingType,
             XJ_PI_PA_CONTOUR_MAPPING_TYPE)
XJ_PA_SETTER(XJPartFringeAttributes, ContourColorByScalar, bool, m_bContourColorByScalar,
             XJ_PB_PA_CONTOUR_COLOR_BY_SCALAR)
XJ_PA_SETTER(XJPartFringeAttributes, ContourLineWidth, int, m_iContourLineWidth,
             XJ_PI_PA_CONTOUR_LINE_WIDTH)
XJ_PA_SETTER(XJPartFringeAttributes, ContourSingleColor, const XJColor&, m_contourSingleColor,
             XJ_PC_PA_CONTOUR_SINGLE_COLOR)
XJ_PA_SETTER(XJPartFringeAttributes, AllUndefinedColor, const XJColor&, m_allUndefinedColor,
             XJ_PC_PA_ALL_UNDEFINED_COLOR)

XJ_PA_SETTER(XJPartVectorAttributes, DrawVectors, bool, m_bDrawVectors, XJ_PB_PA_DRAW_VECTORS)
XJ_PA_SETTER(XJPartVectorAttributes, DrawArrowHeads, bool, m_bDrawArrowHeads,
             XJ_PB_PA_DRAW_VECTOR_ARROW_HEADS)
XJ_PA_SETTER(XJPartVectorAttributes, VectorsNodeAverage, bool, m_bVectorsNodeAverage,
             XJ_PB_PA_VECTORS_NODE_AVERAGE)

#undef XJ_PA_SETTER

void XJPartItemFilter::SetItems(const XJIntArray* items)
{
    // Passing the filter's own list must stop here, since the delete below would free the array
    // that is then copied.
    if (items == m_pItems)
        return;
    // The old list goes before the new one is built, so each failure below leaves the filter
    // without a list, and IsItemExcluded then lets every item through.
    delete m_pItems;
    m_pItems = nullptr;
    if (!items)
        return;
    XJIntArray* copy = new (std::nothrow) XJIntArray;
    if (!copy)
        return;
    *copy = *items;
    // A differing count is taken as an incomplete copy, which is dropped so that items are not
    // filtered by only part of the list.
    if (copy->GetNumItems() != items->GetNumItems())
    {
        delete copy;
        return;
    }
    // FindSorted in IsItemExcluded needs an ordered list; sorting the private copy leaves the
    // caller's array in its own order.
    copy->Sort(true);
    m_pItems = copy;
}

bool XJPartItemFilter::IsItemExcluded(int item) const
{
    // With the items 7 and 3 stored as 3 and 7, item 5 is not found and so excluded, while 3
    // passes. Without a list nothing is excluded. The m_bEnabled flag is not looked at here.
    return m_pItems && m_pItems->FindSorted(item) < 0;
}

// ---------------------------------------------------------------------------
// XJFrameSetPartAttributes

XJFrameSetPartAttributes::XJFrameSetPartAttributes()
    : XJObject("XJFrameSetPartAttributes"), m_draw(), m_material(), m_texture(), m_fringes(),
      m_vectors(), m_itemFilter(), m_iPartID(-1), m_iFEMModelID(-1),
      m_pTransformationMatrix(nullptr), m_pFrameSet(nullptr)
{
    m_texture.m_coordBox = XJBoundingBox();
    // The structs need their owner before they can report a change, because every notice goes
    // through m_pOwner.
    m_draw.m_pOwner = this;
    m_material.m_pOwner = this;
    m_texture.m_pOwner = this;
    m_fringes.m_pOwner = this;
    m_vectors.m_pOwner = this;
    m_itemFilter.m_pOwner = this;
    // A virtual call inside a constructor runs this class's version, so a derived override of
    // SetDefaults does not take part and derived fields need initial values of their own. The
    // index -1 picks row 0 of the colour table, and m_pFrameSet is still null, so no notice goes
    // out.
    SetDefaults(-1);
}

XJFrameSetPartAttributes::~XJFrameSetPartAttributes()
{
    // The matrix and the item list are raw allocations owned by this object; either may be null,
    // which delete accepts.
    delete m_pTransformationMatrix;
    delete m_itemFilter.m_pItems;
    m_draw.m_pOwner = nullptr;
    m_material.m_pOwner = nullptr;
    m_texture.m_pOwner = nullptr;
    m_fringes.m_pOwner = nullptr;
    m_vectors.m_pOwner = nullptr;
    m_itemFilter.m_pOwner = nullptr;
}

XJColor XJFrameSetPartAttributes::GetDefaultColor(int colorIndex)
{
    // Any integer is accepted. A negative index gives row 0, and others wrap by their low four
    // bits: 17 & 15 is 1, the green row.
    const uint8_t* c = XJPartAttributesImpl::kDefaultColors[colorIndex < 0 ? 0 : colorIndex & 15];
    return XJColor(c[0], c[1], c[2]);
}

void XJFrameSetPartAttributes::SetDefaultColor(int colorIndex)
{
    // Sets ambient and diffuse on both sides, where SetDefaults sets only the front; the other
    // material values stay as they are.
    const XJColorF color = XJPartAttributesImpl::ToColorF(GetDefaultColor(colorIndex));
    for (bool front : {true, false})
    {
        m_material.SetAmbient(color, front);
        m_material.SetDiffuse(color, front);
    }
}

void XJFrameSetPartAttributes::GetDefaultMaterial(int colorIndex, XJGLMaterial& out)
{
    const XJColor c = GetDefaultColor(colorIndex);
    // This is the float form of the byte alpha 127 that SetDefaults uses. The specular colour,
    // emission and shininess below match SetDefaults too, so a change to one belongs in the other.
    const float alpha = 127.0f / 255.0f;
    out.m_frontAmbient = XJColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha);
    out.m_frontDiffuse = out.m_frontAmbient;
    out.m_frontSpecular = XJColorRGBA(0.4f, 0.4f, 0.4f, alpha);
    out.m_frontEmission = XJColorRGBA(0.0f, 0.0f, 0.0f, alpha);
    // Only the front members are filled in. The back members and m_bTwoSided keep what the caller
    // put there, and SetFromGLMaterial reads them.
    out.m_frontShininess = 10;
}

void XJFrameSetPartAttributes::SetDefaults(int colorIndex)
{
    using namespace XJPartAttributesImpl;
    // Resetting goes largely through the setters, so on attributes with a frame set each property
    // that really changes sends its own notice. The part ids, the transformation matrix and the
    // frame set pointer are not part of the reset.
    const XJColorF color = ToColorF(GetDefaultColor(colorIndex));
    m_material.SetAmbient(color, true);
    m_material.SetDiffuse(color, true);
    m_material.SetSpecular(XJColorF(0.4f, 0.4f, 0.4f), true);
    m_material.SetEmissive(XJColorF(0.0f, 0.0f, 0.0f), true);
    m_material.SetShininess(10, true);
    m_material.SetAlpha(127, true);
    m_material.SetDifferentFrontAndBack(false);

    m_draw.SetVisible(true);
    m_draw.SetDrawStyle(0);
    m_draw.SetDisplacements(false);
    m_draw.SetTransformations(true);
    m_draw.SetSmooth(false);
    m_draw.SetMesh(false);
    m_draw.SetDrawNormals(false);
    m_draw.SetShowReferencedNodesOnly(true);
    m_draw.SetNodeLabelType(0);
    m_draw.SetElementLabelType(0);
    m_draw.SetOutlineMesh(false);
    m_draw.SetOutlineMeshPartColor(true);
    m_draw.SetTransparent(false);
    m_draw.SetLighting(true);
    m_draw.SetPointSize(1);
    m_draw.SetLineWidth(1);
    m_draw.SetPolygonLineWidth(1);
    m_draw.SetPolygonPointSize(1);
    m_draw.SetPolygonStipple(99);
    m_draw.SetLineStipple(0);
    m_draw.SetMeshLineWidth(1);
    m_draw.SetShrunkenElements(false);
    // SetShrinkFactor notifies without comparing, so the test here keeps a reset of an unchanged
    // factor silent.
    if (m_draw.m_fShrinkFactor != 0.3f)
        m_draw.SetShrinkFactor(0.3f);
    m_draw.SetShrunkenIncludeAll(false);
    m_draw.SetExpandElements(true);
    if (!XJFloatEqual(m_draw.m_fExpandScale, 1.0f))
        m_draw.m_fExpandScale = 1.0f;
    m_draw.SetHighlight(false);
    m_draw.SetBackfaceCulling(false);
    m_draw.SetVisualPriority(false);
    m_draw.SetMinVisibleDistance(kUndefinedFloat);
    m_draw.SetMaxVisibleDistance(kUndefinedFloat);
    m_draw.SetPixelSizeCulling(true);

    m_texture.SetEnabled(false);
    m_texture.SetEnvironmentMapping(false);
    m_texture.SetDecal(true);
    m_texture.SetFilterNearest(false);
    m_texture.SetWrapMode(kGLRepeat);
    m_texture.SetTileFactor(4.0f);
    m_texture.SetImage(nullptr);
    m_texture.SetTexturePlane(4);
    m_texture.SetKeepAspect(false);
    m_texture.SetModelScale(XJVector(1.0f, 1.0f, 1.0f));
    m_texture.SetAutoModelScale(true);
    // The box is built in a local copy, so that SetCoordBox can still compare it with the stored
    // one and report the two corners only if they differ.
    XJBoundingBox box = m_texture.m_coordBox;
    box.Set(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    m_texture.SetCoordBox(box);
    m_texture.SetAutoCoordBox(true);
    const float scale[2] = {1.0f, 1.0f};
    m_texture.SetImageScale(scale);
    m_texture.SetAutoImageScale(true);

    m_fringes.SetDrawFringeColors(false);
    m_fringes.SetFringesType(3);
    m_fringes.SetDrawNumericValues(false);
    m_fringes.SetNumericFringeColors(false);
    // This option has no case in ApplyProperty; it is written directly and no notice follows.
    // CopyFrom leaves it as it is in the target.
    m_fringes.m_bNumericValuesOption = false;
    m_fringes.SetContourLines(false);
    m_fringes.SetContourMappingType(3);
    m_fringes.SetContourColorByScalar(false);
    m_fringes.SetContourLineWidth(1);
    m_fringes.SetContourSingleColor(XJColor(255, 255, 255));
    m_fringes.SetAllUndefinedColor(XJColor(150, 150, 150));

    m_vectors.SetDrawVectors(false);
    m_vectors.SetDrawArrowHeads(true);

    // The filter fields are written without notices. The four range numbers form two low and high
    // pairs, opened from -1e30 to 1e30 so that ordinary values lie within them.
    m_itemFilter.m_bEnabled = false;
    m_itemFilter.m_aRange[0] = -1e30f;
    m_itemFilter.m_aRange[1] = 1e30f;
    m_itemFilter.m_aRange[2] = -1e30f;
    m_itemFilter.m_aRange[3] = 1e30f;
    m_itemFilter.SetItems(nullptr);
}

void XJFrameSetPartAttributes::CopyFrom(const XJFrameSetPartAttributes& other)
{
    // Copying onto itself would leave the values alone but still raise the material's change
    // count.
    if (&other == this)
        return;
    // This method sends no notice, so the frame set does not hear of the copy from here. The item
    // filter and the frame set pointer stay this object's own.
    m_iPartID = other.m_iPartID;
    m_iFEMModelID = other.m_iFEMModelID;

    // The structs are assigned whole, so the members that must not follow the source are saved
    // first and put back: here both stipple patterns and the owner.
    const int polygonStipple = m_draw.m_iPolygonStipple;
    const int lineStipple = m_draw.m_iLineStipple;
    XJFrameSetPartAttributes* owner = m_draw.m_pOwner;
    m_draw = other.m_draw;
    m_draw.m_iPolygonStipple = polygonStipple;
    m_draw.m_iLineStipple = lineStipple;
    // The assignment also copied the other object's owner pointer. Left in place, later setters
    // would notify through the other object, which may be gone by then.
    m_draw.m_pOwner = owner;

    const int changeCount = m_material.m_iChangeCount;
    m_material = other.m_material;
    // The count continues from this object's own value, not the source's. With 5 on both sides, a
    // plain copy would leave 5 and hide the change; this gives 6.
    m_material.m_iChangeCount = changeCount + 1;
    m_material.m_pOwner = this;

    m_texture = other.m_texture;
    m_texture.m_pOwner = this;

    const bool numericOption = m_fringes.m_bNumericValuesOption;
    const bool contourLabels = m_fringes.m_bContourLabels;
    m_fringes = other.m_fringes;
    m_fringes.m_bNumericValuesOption = numericOption;
    m_fringes.m_bContourLabels = contourLabels;
    m_fringes.m_pOwner = this;

    m_vectors = other.m_vectors;
    m_vectors.m_pOwner = this;

    // Each object deletes its own matrix, so the contents are copied and not the pointer. An
    // existing allocation is reused, and if a new one fails the object is left with no matrix.
    if (other.m_pTransformationMatrix)
    {
        if (!m_pTransformationMatrix)
            m_pTransformationMatrix = new (std::nothrow) XJMatrix4;
        if (m_pTransformationMatrix)
            *m_pTransformationMatrix = *other.m_pTransformationMatrix;
    }
    else
    {
        // A source without a matrix takes the target's away, so that both give identity from
        // GetTransformationMatrix.
        delete m_pTransformationMatrix;
        m_pTransformationMatrix = nullptr;
    }
}

void XJFrameSetPartAttributes::GetPartIDs(int* partID, int* femModelID) const
{
    if (partID)
        *partID = m_iPartID;
    if (femModelID)
        *femModelID = m_iFEMModelID;
}

void XJFrameSetPartAttributes::SetPartIDs(int partID, int femModelID)
{
    m_iPartID = partID;
    m_iFEMModelID = femModelID;
}

bool XJFrameSetPartAttributes::SetTransformationMatrix(const XJMatrix4* matrix)
{
    // Null removes the matrix and counts as success. Otherwise the caller's matrix is copied, so
    // it may change or go away afterwards.
    if (!matrix)
    {
        delete m_pTransformationMatrix;
        m_pTransformationMatrix = nullptr;
    }
    else
    {
        if (!m_pTransformationMatrix)
            m_pTransformationMatrix = new (std::nothrow) XJMatrix4;
        if (!m_pTransformationMatrix)
            return XJAllocationError("XJFrameSetPartAttributes::SetTransformationMatrix()",
                                     "XJOFrameSetPartAttributes", __LINE__);
        *m_pTransformationMatrix = *matrix;
    }
    // The matrix shares its property id with the on and off flag of SetTransformations, and the
    // notice goes out on every successful call, even for equal contents.
    NotifyPartAttributeChange(this, XJ_PB_PA_TRANSFORMATIONS);
    return true;
}

bool XJFrameSetPartAttributes::GetTransformationMatrix(XJMatrix4& out) const
{
    if (!m_pTransformationMatrix)
    {
        // The output is written in both cases, so a caller can use it without looking at the
        // result; false only says that no matrix was set and identity was filled in.
        out.SetIdentity();
        return false;
    }
    out = *m_pTransformationMatrix;
    return true;
}

bool XJFrameSetPartAttributes::ApplyProperty(const XJPropertyValue& value, bool* notHandled)
{
    using XJPartAttributesImpl::ToColorF;
    // The result is what the setter returns, so a false can mean unchanged or unknown. The
    // optional notHandled separates the two, and it is cleared first because the cases below
    // return directly.
    if (notHandled)
        *notHandled = false;
    const int id = value.GetId();
    const bool b = value.GetBool() != 0;
    switch (id)
    {
    case XJ_PB_PA_VISIBLE:
        return m_draw.SetVisible(b);
    case XJ_PI_PA_DRAW_STYLE:
        return m_draw.SetDrawStyle(value.GetInt());
    case XJ_PB_PA_DISPLACEMENTS:
        return m_draw.SetDisplacements(b);
    case XJ_PB_PA_TRANSFORMATIONS:
        return m_draw.SetTransformations(b);
    case XJ_PB_PA_SMOOTH:
        return m_draw.SetSmooth(b);
    case XJ_PB_PA_MESH:
        return m_draw.SetMesh(b);
    case XJ_PB_PA_DRAW_NORMALS:
        return m_draw.SetDrawNormals(b);
    case XJ_PB_PA_SHOW_REFERENCED_NODES_ONLY:
        return m_draw.SetShowReferencedNodesOnly(b);
    case XJ_PI_PA_NODE_LABEL_TYPE:
        return m_draw.SetNodeLabelType(value.GetInt());
    case XJ_PI_PA_ELEMENT_LABEL_TYPE:
        return m_draw.SetElementLabelType(value.GetInt());
    case XJ_PB_PA_OUTLINE_MESH:
        return m_draw.SetOutlineMesh(b);
    case XJ_PB_PA_OUTLINE_MESH_PART_COLOR:
        return m_draw.SetOutlineMeshPartColor(b);
    case XJ_PB_PA_TRANSPARENT:
        return m_draw.SetTransparent(b);
    case XJ_PB_PA_LIGHTING:
        return m_draw.SetLighting(b);
    case XJ_PI_PA_POINT_SIZE:
        return m_draw.SetPointSize(value.GetInt());
    case XJ_PI_PA_LINE_WIDTH:
        return m_draw.SetLineWidth(value.GetInt());
    case XJ_PI_PA_POLYGON_LINE_WIDTH:
        return m_draw.SetPolygonLineWidth(value.GetInt());
    case XJ_PI_PA_POLYGON_POINT_SIZE:
        return m_draw.SetPolygonPointSize(value.GetInt());
    case XJ_PI_PA_MESH_LINE_WIDTH:
        return m_draw.SetMeshLineWidth(value.GetInt());
    case XJ_PB_PA_SHRUNKEN_ELEMENTS:
        return m_draw.SetShrunkenElements(b);
    case XJ_PF_PA_SHRINK_FACTOR:
    {
        const float v = value.GetFloat();
        if (v == m_draw.m_fShrinkFactor)
            return false;
        return m_draw.SetShrinkFactor(v);
    }
    case XJ_PB_PA_SHRUNKEN_INCLUDE_ALL:
        return m_draw.SetShrunkenIncludeAll(b);
    case XJ_PB_PA_EXPAND_ELEMENTS:
        return m_draw.SetExpandElements(b);
    case XJ_PB_PA_HIGHLIGH:
        return m_draw.SetHighlight(b);
    case XJ_PC_PA_AMBIENT_FRONT:
    case XJ_PC_PA_AMBIENT_BACK:
        // Front and back share a case; the comparison of the id picks the side. The material
        // setters return true for an unchanged colour as well, so true from here does not prove a
        // change.
        return m_material.SetAmbient(ToColorF(value.GetColor()), id == XJ_PC_PA_AMBIENT_FRONT);
    case XJ_PC_PA_DIFFUSE_FRONT:
    case XJ_PC_PA_DIFFUSE_BACK:
        return m_material.SetDiffuse(ToColorF(value.GetColor()), id == XJ_PC_PA_DIFFUSE_FRONT);
    case XJ_PC_PA_SPECULAR_FRONT:
    case XJ_PC_PA_SPECULAR_BACK:
        return m_material.SetSpecular(ToColorF(value.GetColor()), id == XJ_PC_PA_SPECULAR_FRONT);
    case XJ_PC_PA_EMISSIVE_FRONT:
    case XJ_PC_PA_EMISSIVE_BACK:
        return m_material.SetEmissive(ToColorF(value.GetColor()), id == XJ_PC_PA_EMISSIVE_FRONT);
    case XJ_PI_PA_SHININESS_FRONT:
    case XJ_PI_PA_SHININESS_BACK:
        // The cast keeps the low eight bits, so an integer of 300 arrives as 44 and only 0 to 255
        // pass unchanged.
        return m_material.SetShininess(uint8_t(value.GetInt()), id == XJ_PI_PA_SHININESS_FRONT);
    case XJ_PI_PA_ALPHA_FRONT:
    case XJ_PI_PA_ALPHA_BACK:
        return m_material.SetAlpha(uint8_t(value.GetInt()), id == XJ_PI_PA_ALPHA_FRONT);
    case XJ_PB_PA_DIFFERENT_FRONT_AND_BACK:
        return m_material.SetDifferentFrontAndBack(b);
    case XJ_PB_PA_DRAW_FRINGE_COLORS:
        return m_fringes.SetDrawFringeColors(b);
    case XJ_PI_PA_FRINGES_TYPE:
        return m_fringes.SetFringesType(value.GetInt());
    case XJ_PB_PA_DRAW_NUMERIC_VALUES:
        return m_fringes.SetDrawNumericValues(b);
    case XJ_PB_PA_NUMERIC_FRINGE_COLORS:
        return m_fringes.SetNumericFringeColors(b);
    case XJ_PB_PA_CONTOUR_LINES:
        return m_fringes.SetContourLines(b);
    case XJ_PI_PA_CONTOUR_MAPPING_TYPE:
        return m_fringes.SetContourMappingType(value.GetInt());
    case XJ_PB_PA_CONTOUR_COLOR_BY_SCALAR:
        return m_fringes.SetContourColorByScalar(b);
    case XJ_PI_PA_CONTOUR_LINE_WIDTH:
        return m_fringes.SetContourLineWidth(value.GetInt());
    case XJ_PC_PA_CONTOUR_SINGLE_COLOR:
        return m_fringes.SetContourSingleColor(value.GetColor());
    case XJ_PC_PA_ALL_UNDEFINED_COLOR:
        return m_fringes.SetAllUndefinedColor(value.GetColor());
    case XJ_PB_PA_DRAW_VECTORS:
        return m_vectors.SetDrawVectors(b);
    case XJ_PB_PA_DRAW_VECTOR_ARROW_HEADS:
        return m_vectors.SetDrawArrowHeads(b);
    case XJ_PB_PA_BACKFACE_CULLING:
        return m_draw.SetBackfaceCulling(b);
    case XJ_PB_PA_VISUAL_PRIORITY:
        return m_draw.SetVisualPriority(b);
    case XJ_PB_PA_VECTORS_NODE_AVERAGE:
        return m_vectors.SetVectorsNodeAverage(b);
    case XJ_PF_PA_MIN_VISIBLE_DISTANCE:
        return m_draw.SetMinVisibleDistance(value.GetFloat());
    case XJ_PF_PA_MAX_VISIBLE_DISTANCE:
        return m_draw.SetMaxVisibleDistance(value.GetFloat());
    case XJ_PB_PA_PIXEL_SIZE_CULLING:
        return m_draw.SetPixelSizeCulling(b);
    case XJ_PC_PA_PART_COLOR:
    {
        // The part colour is no member of its own but a shorthand for the front ambient and
        // diffuse colours. The notices carry those two ids, the result is true in any case, and
        // GetProperty has no matching case.
        const XJColorF c = ToColorF(value.GetColor());
        m_material.SetAmbient(c, true);
        m_material.SetDiffuse(c, true);
        return true;
    }
    case XJ_PI_PA_POLYGON_STIPPLE:
        return m_draw.SetPolygonStipple(value.GetInt());
    case XJ_PI_PA_LINE_STIPPLE:
        return m_draw.SetLineStipple(value.GetInt());
    case XJ_PB_PA_TX_ENABLE_TM:
        return m_texture.SetEnabled(b);
    case XJ_PB_PA_TX_ENVIRONMENTMAPPING:
        return m_texture.SetEnvironmentMapping(b);
    case XJ_PB_PA_TX_TEXTURE_DECAL:
        return m_texture.SetDecal(b);
    case XJ_PB_PA_TX_FILTER_NEAREST:
        return m_texture.SetFilterNearest(b);
    case XJ_PB_PA_TX_TEXTURE_TILE:
        return m_texture.SetTile(b);
    case XJ_PF_PA_TX_TILE_FACTOR:
        return m_texture.SetTileFactor(value.GetFloat());
    case XJ_PS_PA_TX_TEXTURE_IMAGE_NAME:
    {
        // The property holds a name, which the frame set's image manager turns into an image. With
        // no frame set, no manager or no match the case breaks out to the end, so the current
        // image stays and notHandled is set.
        XJDataImageManager* images = m_pFrameSet ? m_pFrameSet->GetImageManager() : nullptr;
        XJRGBImage* image = images ? images->FindImage(value.GetString()) : nullptr;
        if (!image)
            break;
        return m_texture.SetImage(image);
    }
    case XJ_PI_PA_TX_TEXTURE_PLANE:
        return m_texture.SetTexturePlane(value.GetInt());
    case XJ_PB_PA_TX_KEEP_TEXTURE_ASPECT:
        return m_texture.SetKeepAspect(b);
    case XJ_PV_PA_TX_TEXTURE_MODEL_SCALE:
        return m_texture.SetModelScale(value.GetVector());
    case XJ_PB_PA_TX_AUTO_MODEL_SCALE:
        return m_texture.SetAutoModelScale(b);
    case XJ_PB_PA_TX_AUTO_COORD_BOX:
        return m_texture.SetAutoCoordBox(b);
    case XJ_PB_PA_TX_AUTO_IMAGE_SCALE:
        return m_texture.SetAutoImageScale(b);
    default:
        break;
    }
    // Reached by unknown ids and by an image that was not found. The texture coordinate box and
    // image scale ids also end here, since ApplyPropertyGroup sets them in pairs.
    if (notHandled)
        *notHandled = true;
    return false;
}

bool XJFrameSetPartAttributes::GetProperty(int id, XJPropertyValue& out) const
{
    using XJPartAttributesImpl::ToColor;
    // The counterpart of ApplyProperty, reading the members directly. A property that is to be
    // both read and written needs a case in each switch, and GetPropertyGroup must reach its id
    // for it to be written out.
    bool ok = true;
    switch (id)
    {
    case XJ_PB_PA_VISIBLE:
        ok = out.SetBool(m_draw.m_bVisible);
        break;
    case XJ_PI_PA_DRAW_STYLE:
        ok = out.SetInt(m_draw.m_iDrawStyle);
        break;
    case XJ_PB_PA_DISPLACEMENTS:
        ok = out.SetBool(m_draw.m_bDisplacements);
        break;
    case XJ_PB_PA_TRANSFORMATIONS:
        ok = out.SetBool(m_draw.m_bTransformations);
        break;
    case XJ_PB_PA_SMOOTH:
        ok = out.SetBool(m_draw.m_bSmooth);
        break;
    case XJ_PB_PA_MESH:
        ok = out.SetBool(m_draw.m_bMesh);
        break;
    case XJ_PB_PA_DRAW_NORMALS:
        ok = out.SetBool(m_draw.m_bDrawNormals);
        break;
    case XJ_PB_PA_SHOW_REFERENCED_NODES_ONLY:
        ok = out.SetBool(m_draw.m_bShowReferencedNodesOnly);
        break;
    case XJ_PI_PA_NODE_LABEL_TYPE:
        ok = out.SetInt(m_draw.m_iNodeLabelType);
        break;
    case XJ_PI_PA_ELEMENT_LABEL_TYPE:
        ok = out.SetInt(m_draw.m_iElementLabelType);
        break;
    case XJ_PB_PA_OUTLINE_MESH:
        ok = out.SetBool(m_draw.m_bOutlineMesh);
        break;
    case XJ_PB_PA_OUTLINE_MESH_PART_COLOR:
        ok = out.SetBool(m_draw.m_bOutlineMeshPartColor);
        break;
    case XJ_PB_PA_TRANSPARENT:
        ok = out.SetBool(m_draw.m_bTransparent);
        break;
    case XJ_PB_PA_LIGHTING:
        ok = out.SetBool(m_draw.m_bLighting);
        break;
    case XJ_PI_PA_POINT_SIZE:
        ok = out.SetInt(m_draw.m_iPointSize);
        break;
    case XJ_PI_PA_LINE_WIDTH:
        ok = out.SetInt(m_draw.m_iLineWidth);
        break;
    case XJ_PI_PA_POLYGON_LINE_WIDTH:
        ok = out.SetInt(m_draw.m_iPolygonLineWidth);
        break;
    case XJ_PI_PA_POLYGON_POINT_SIZE:
        ok = out.SetInt(m_draw.m_iPolygonPointSize);
        break;
    case XJ_PI_PA_MESH_LINE_WIDTH:
        ok = out.SetInt(m_draw.m_iMeshLineWidth);
        break;
    case XJ_PB_PA_SHRUNKEN_ELEMENTS:
        ok = out.SetBool(m_draw.m_bShrunkenElements);
        break;
    case XJ_PF_PA_SHRINK_FACTOR:
        ok = out.SetFloat(m_draw.m_fShrinkFactor);
        break;
    case XJ_PB_PA_SHRUNKEN_INCLUDE_ALL:
        ok = out.SetBool(m_draw.m_bShrunkenIncludeAll);
        break;
    case XJ_PB_PA_EXPAND_ELEMENTS:
        ok = out.SetBool(m_draw.m_bExpandElements);
        break;
    case XJ_PB_PA_HIGHLIGH:
        ok = out.SetBool(m_draw.m_bHighlight);
        break;
    case XJ_PC_PA_AMBIENT_FRONT:
    case XJ_PC_PA_AMBIENT_BACK:
        ok = out.SetColor(ToColor(m_material.m_aAmbient[id == XJ_PC_PA_AMBIENT_FRONT ? 0 : 1]));
        break;
    case XJ_PC_PA_DIFFUSE_FRONT:
    case XJ_PC_PA_DIFFUSE_BACK:
        ok = out.SetColor(ToColor(m_material.m_aDiffuse[id == XJ_PC_PA_DIFFUSE_FRONT ? 0 : 1]));
        break;
    case XJ_PC_PA_SPECULAR_FRONT:
    case XJ_PC_PA_SPECULAR_BACK:
        ok = out.SetColor(ToColor(m_material.m_aSpecular[id == XJ_PC_PA_SPECULAR_FRONT ? 0 : 1]));
        break;
    case XJ_PC_PA_EMISSIVE_FRONT:
    case XJ_PC_PA_EMISSIVE_BACK:
        ok = out.SetColor(ToColor(m_material.m_aEmissive[id == XJ_PC_PA_EMISSIVE_FRONT ? 0 : 1]));
        break;
    case XJ_PI_PA_SHININESS_FRONT:
    case XJ_PI_PA_SHININESS_BACK:
        ok = out.SetInt(m_material.m_aShininess[id == XJ_PI_PA_SHININESS_FRONT ? 0 : 1]);
        break;
    case XJ_PI_PA_ALPHA_FRONT:
    case XJ_PI_PA_ALPHA_BACK:
        ok = out.SetInt(m_material.m_aAlpha[id == XJ_PI_PA_ALPHA_FRONT ? 0 : 1]);
        break;
    case XJ_PB_PA_DIFFERENT_FRONT_AND_BACK:
        ok = out.SetBool(m_material.m_bDifferentFrontAndBack);
        break;
    case XJ_PB_PA_DRAW_FRINGE_COLORS:
        ok = out.SetBool(m_fringes.m_bDrawFringeColors);
        break;
    case XJ_PI_PA_FRINGES_TYPE:
        ok = out.SetInt(m_fringes.m_iFringesType);
        break;
    case XJ_PB_PA_DRAW_NUMERIC_VALUES:
        ok = out.SetBool(m_fringes.m_bDrawNumericValues);
        break;
    case XJ_PB_PA_NUMERIC_FRINGE_COLORS:
        ok = out.SetBool(m_fringes.m_bNumericFringeColors);
        break;
    case XJ_PB_PA_CONTOUR_LINES:
        ok = out.SetBool(m_fringes.m_bContourLines);
        break;
    case XJ_PI_PA_CONTOUR_MAPPING_TYPE:
        ok = out.SetInt(m_fringes.m_iContourMappingType);
        break;
    case XJ_PB_PA_CONTOUR_COLOR_BY_SCALAR:
        ok = out.SetBool(m_fringes.m_bContourColorByScalar);
        break;
    case XJ_PI_PA_CONTOUR_LINE_WIDTH:
        ok = out.SetInt(m_fringes.m_iContourLineWidth);
        break;
    case XJ_PC_PA_CONTOUR_SINGLE_COLOR:
        ok = out.SetColor(m_fringes.m_contourSingleColor);
        break;
    case XJ_PC_PA_ALL_UNDEFINED_COLOR:
        ok = out.SetColor(m_fringes.m_allUndefinedColor);
        break;
    case XJ_PB_PA_DRAW_VECTORS:
        ok = out.SetBool(m_vectors.m_bDrawVectors);
        break;
    case XJ_PB_PA_DRAW_VECTOR_ARROW_HEADS:
        ok = out.SetBool(m_vectors.m_bDrawArrowHeads);
        break;
    case XJ_PB_PA_BACKFACE_CULLING:
        ok = out.SetBool(m_draw.m_bBackfaceCulling);
        break;
    case XJ_PB_PA_VISUAL_PRIORITY:
        ok = out.SetBool(m_draw.m_bVisualPriority);
        break;
    case XJ_PB_PA_VECTORS_NODE_AVERAGE:
        ok = out.SetBool(m_vectors.m_bVectorsNodeAverage);
        break;
    case XJ_PF_PA_MIN_VISIBLE_DISTANCE:
        ok = out.SetFloat(m_draw.m_fMinVisibleDistance);
        break;
    case XJ_PF_PA_MAX_VISIBLE_DISTANCE:
        ok = out.SetFloat(m_draw.m_fMaxVisibleDistance);
        break;
    case XJ_PB_PA_PIXEL_SIZE_CULLING:
        ok = out.SetBool(m_draw.m_bPixelSizeCulling);
        break;
    case XJ_PI_PA_POLYGON_STIPPLE:
        ok = out.SetInt(m_draw.m_iPolygonStipple);
        break;
    case XJ_PI_PA_LINE_STIPPLE:
        ok = out.SetInt(m_draw.m_iLineStipple);
        break;
    case XJ_PB_PA_TX_ENABLE_TM:
        ok = out.SetBool(m_texture.m_bEnabled);
        break;
    case XJ_PB_PA_TX_ENVIRONMENTMAPPING:
        ok = out.SetBool(m_texture.m_bEnvironmentMapping);
        break;
    case XJ_PB_PA_TX_TEXTURE_DECAL:
        ok = out.SetBool(m_texture.m_bDecal);
        break;
    case XJ_PB_PA_TX_FILTER_NEAREST:
        ok = out.SetBool(m_texture.m_bFilterNearest);
        break;
    case XJ_PB_PA_TX_TEXTURE_TILE:
        ok = out.SetBool(m_texture.IsTile());
        break;
    case XJ_PF_PA_TX_TILE_FACTOR:
        ok = out.SetFloat(m_texture.m_fTileFactor);
        break;
    case XJ_PS_PA_TX_TEXTURE_IMAGE_NAME:
        ok = out.SetString(m_texture.m_pImage ? m_texture.m_pImage->GetFileName() : XJString(""));
        break;
    case XJ_PI_PA_TX_TEXTURE_PLANE:
        ok = out.SetInt(m_texture.m_iTexturePlane);
        break;
    case XJ_PB_PA_TX_KEEP_TEXTURE_ASPECT:
        ok = out.SetBool(m_texture.m_bKeepAspect);
        break;
    case XJ_PV_PA_TX_TEXTURE_MODEL_SCALE:
        ok = out.SetVector(m_texture.m_modelScale);
        break;
    case XJ_PB_PA_TX_AUTO_MODEL_SCALE:
        ok = out.SetBool(m_texture.m_bAutoModelScale);
        break;
    case XJ_PB_PA_TX_AUTO_COORD_BOX:
        ok = out.SetBool(m_texture.m_bAutoCoordBox);
        break;
    case XJ_PB_PA_TX_AUTO_IMAGE_SCALE:
        ok = out.SetBool(m_texture.m_bAutoImageScale);
        break;
    default:
        // An unknown id returns before out is touched, so the caller's value keeps its old id and
        // content.
        return false;
    }
    // The id is stamped on in one place for all cases, even if storing the value failed and ok is
    // false.
    out.SetId(id);
    return ok;
}

bool XJFrameSetPartAttributes::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    // Values are applied in group order, so a later duplicate of an id wins. Ids that
    // ApplyProperty does not know are passed over, and the method returns true whatever was
    // applied.
    for (int i = 0; i < group.GetNumValues(); ++i)
        ApplyProperty(*group.GetValue(i), nullptr);
    // The paired values are gathered with the current ones as fallback. With a stored box from 0
    // to 1 and a group that holds only a maximum of 2, the minimum stays 0 and the box becomes 0
    // to 2. With neither corner in the group, SetCoordBox sees an equal box and does nothing.
    XJBoundingBox box = m_texture.m_coordBox;
    box.min = group.GetVector(XJ_PV_PA_TX_TEXTURE_COORD_BOX_MIN, box.min);
    box.max = group.GetVector(XJ_PV_PA_TX_TEXTURE_COORD_BOX_MAX, box.max);
    m_texture.SetCoordBox(box);
    const float scale[2] = {
        group.GetFloat(XJ_PF_PA_TX_TEXTURE_IMAGE_SCALE_I, m_texture.m_imageScale[0]),
        group.GetFloat(XJ_PF_PA_TX_TEXTURE_IMAGE_SCALE_J, m_texture.m_imageScale[1])};
    m_texture.SetImageScale(scale);
    return true;
}

bool XJFrameSetPartAttributes::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID,
                                                int ownerKind) const
{
    // The targets in slots 0 to 3 say what the values belong to: the frame set, the kind of owner,
    // the model and the part.
    group.SetGroupType(119);
    group.SetTargetID(0, frameSetID);
    group.SetTargetID(1, ownerKind);
    group.SetTargetID(2, m_iFEMModelID);
    group.SetTargetID(3, m_iPartID);
    // Adds an entry and lets GetProperty fill it. If AddValue gives no entry, the property is left
    // out without an error and the method still returns true.
    auto put = [&](int id)
    {
        XJPropertyValue* value = group.AddValue(id, true);
        if (value)
            GetProperty(id, *value);
    };
    // The loops count through the property ids, so they depend on the ids of each range being
    // consecutive. An id inserted into a range is picked up here by itself, but without a case in
    // GetProperty its entry is added unfilled.
    for (int id = XJ_PB_PA_VISIBLE; id <= XJ_PB_PA_HIGHLIGH; ++id)
        put(id);
    put(XJ_PB_PA_BACKFACE_CULLING);
    put(XJ_PB_PA_VISUAL_PRIORITY);
    for (int id = XJ_PC_PA_AMBIENT_FRONT; id <= XJ_PB_PA_DIFFERENT_FRONT_AND_BACK; ++id)
        put(id);
    for (int id = XJ_PB_PA_DRAW_FRINGE_COLORS; id <= XJ_PC_PA_ALL_UNDEFINED_COLOR; ++id)
        put(id);
    put(XJ_PB_PA_DRAW_VECTORS);
    put(XJ_PB_PA_DRAW_VECTOR_ARROW_HEADS);
    put(XJ_PB_PA_VECTORS_NODE_AVERAGE);
    for (int id = XJ_PB_PA_TX_ENABLE_TM; id <= XJ_PB_PA_TX_AUTO_MODEL_SCALE; ++id)
        put(id);
    // GetProperty has no case for the box corners and scale factors, so they are written straight
    // into the group, under the ids that ApplyPropertyGroup reads back.
    group.SetVector(XJ_PV_PA_TX_TEXTURE_COORD_BOX_MIN, m_texture.m_coordBox.min, true);
    group.SetVector(XJ_PV_PA_TX_TEXTURE_COORD_BOX_MAX, m_texture.m_coordBox.max, true);
    put(XJ_PB_PA_TX_AUTO_COORD_BOX);
    group.SetFloat(XJ_PF_PA_TX_TEXTURE_IMAGE_SCALE_I, m_texture.m_imageScale[0], true);
    group.SetFloat(XJ_PF_PA_TX_TEXTURE_IMAGE_SCALE_J, m_texture.m_imageScale[1], true);
    put(XJ_PB_PA_TX_AUTO_IMAGE_SCALE);
    return true;
}
