// Every display setting of one part as a frame set shows it. Each setter
// stores a value only when it differs and then tells the owning frame set
// which property changed, so that the frame set rebuilds only what the
// change touches. The record converts itself to and from API property
// values and groups (group type 119).
#ifndef XJOFRAMESETPARTATTRIBUTES_H
#define XJOFRAMESETPARTATTRIBUTES_H

#include "XJOBoundingBox.h"
#include "XJOGeometryMath.h"
#include "XJOObject.h"
#include "XJORef.h"
#include "XJOValueTypes.h"

#include <cstdint>

// Mentioned in this header just by pointer, by reference or inside XJRef, so forward declarations
// are enough and including the header does not pull in theirs.
class XJPartAttributesOwner;
class XJFrameSetPartAttributes;
class XJGLMaterial;
class XJIntArray;
class XJMatrix4;
class XJPropertyGroup;
class XJPropertyGroupAPI;
class XJPropertyValue;
class XJRGBImage;

// API property ids of the part attributes.
enum
{
    XJ_PB_PA_VISIBLE = 16001,
    XJ_PI_PA_DRAW_STYLE = 16002,
    XJ_PB_PA_DISPLACEMENTS = 16003,
    XJ_PB_PA_TRANSFORMATIONS = 16004,
    XJ_PB_PA_SMOOTH = 16005,
    XJ_PB_PA_MESH = 16006,
    XJ_PB_PA_DRAW_NORMALS = 16007,
    XJ_PB_PA_SHOW_REFERENCED_NODES_ONLY = 16008,
    XJ_PI_PA_NODE_LABEL_TYPE = 16009,
    XJ_PI_PA_ELEMENT_LABEL_TYPE = 16010,
    XJ_PB_PA_OUTLINE_MESH = 16011,
    XJ_PB_PA_OUTLINE_MESH_PART_COLOR = 16012,
    XJ_PB_PA_TRANSPARENT = 16013,
    XJ_PB_PA_LIGHTING = 16014,
    XJ_PI_PA_POINT_SIZE = 16015,
    XJ_PI_PA_LINE_WIDTH = 16016,
    XJ_PI_PA_POLYGON_LINE_WIDTH = 16017,
    XJ_PI_PA_POLYGON_POINT_SIZE = 16018,
    XJ_PI_PA_MESH_LINE_WIDTH = 16019,
    XJ_PB_PA_SHRUNKEN_ELEMENTS = 16020,
    XJ_PF_PA_SHRINK_FACTOR = 16021,
    XJ_PB_PA_SHRUNKEN_INCLUDE_ALL = 16022,
    XJ_PB_PA_EXPAND_ELEMENTS = 16023,
    XJ_PB_PA_HIGHLIGH = 16024,
    // Back ids repeat the front ids in the same order, six higher: ambient is 16025 and 16031,
    // alpha 16030 and 16036. Keep both runs in step when adding a material property.
    XJ_PC_PA_AMBIENT_FRONT = 16025,
    XJ_PC_PA_DIFFUSE_FRONT = 16026,
    XJ_PC_PA_SPECULAR_FRONT = 16027,
    XJ_PC_PA_EMISSIVE_FRONT = 16028,
    XJ_PI_PA_SHININESS_FRONT = 16029,
    XJ_PI_PA_ALPHA_FRONT = 16030,
    XJ_PC_PA_AMBIENT_BACK = 16031,
    XJ_PC_PA_DIFFUSE_BACK = 16032,
    XJ_PC_PA_SPECULAR_BACK = 16033,
    XJ_PC_PA_EMISSIVE_BACK = 16034,
    XJ_PI_PA_SHININESS_BACK = 16035,
    XJ_PI_PA_ALPHA_BACK = 16036,
    XJ_PB_PA_DIFFERENT_FRONT_AND_BACK = 16037,
    XJ_PB_PA_DRAW_FRINGE_COLORS = 16038,
    XJ_PI_PA_FRINGES_TYPE = 16039,
    XJ_PB_PA_DRAW_NUMERIC_VALUES = 16040,
    XJ_PB_PA_NUMERIC_FRINGE_COLORS = 16041,
    XJ_PB_PA_CONTOUR_LINES = 16042,
    XJ_PI_PA_CONTOUR_MAPPING_TYPE = 16043,
    XJ_PB_PA_CONTOUR_COLOR_BY_SCALAR = 16044,
    XJ_PI_PA_CONTOUR_LINE_WIDTH = 16045,
    XJ_PC_PA_CONTOUR_SINGLE_COLOR = 16046,
    XJ_PC_PA_ALL_UNDEFINED_COLOR = 16047,
    XJ_PB_PA_DRAW_VECTORS = 16048,
    XJ_PB_PA_DRAW_VECTOR_ARROW_HEADS = 16049,
    XJ_PB_PA_BACKFACE_CULLING = 16050,
    XJ_PB_PA_VISUAL_PRIORITY = 16051,
    XJ_PB_PA_VECTORS_NODE_AVERAGE = 16052,
    XJ_PF_PA_MIN_VISIBLE_DISTANCE = 16053,
    XJ_PF_PA_MAX_VISIBLE_DISTANCE = 16054,
    XJ_PB_PA_PIXEL_SIZE_CULLING = 16055,
    XJ_PC_PA_PART_COLOR = 16056,
    XJ_PI_PA_POLYGON_STIPPLE = 16057,
    XJ_PI_PA_LINE_STIPPLE = 16058,
    // Texture ids start a block of their own at 16100, so 16059 to 16099 are not taken in this
    // enum.
    XJ_PB_PA_TX_ENABLE_TM = 16100,
    XJ_PB_PA_TX_ENVIRONMENTMAPPING = 16101,
    XJ_PB_PA_TX_TEXTURE_DECAL = 16102,
    XJ_PB_PA_TX_FILTER_NEAREST = 16103,
    XJ_PB_PA_TX_TEXTURE_TILE = 16104,
    XJ_PF_PA_TX_TILE_FACTOR = 16105,
    XJ_PS_PA_TX_TEXTURE_IMAGE_NAME = 16106,
    XJ_PI_PA_TX_TEXTURE_PLANE = 16107,
    XJ_PB_PA_TX_KEEP_TEXTURE_ASPECT = 16108,
    XJ_PV_PA_TX_TEXTURE_MODEL_SCALE = 16109,
    XJ_PB_PA_TX_AUTO_MODEL_SCALE = 16110,
    XJ_PV_PA_TX_TEXTURE_COORD_BOX_MIN = 16111,
    XJ_PV_PA_TX_TEXTURE_COORD_BOX_MAX = 16112,
    XJ_PB_PA_TX_AUTO_COORD_BOX = 16113,
    XJ_PF_PA_TX_TEXTURE_IMAGE_SCALE_I = 16114,
    XJ_PF_PA_TX_TEXTURE_IMAGE_SCALE_J = 16115,
    XJ_PB_PA_TX_AUTO_IMAGE_SCALE = 16116
};

// Reports a changed property to the record's frame set, when it has one.
void NotifyPartAttributeChange(XJFrameSetPartAttributes* attributes, int id);

// The fields are public and can be read directly, but should be changed through the setters: a
// direct write stores the value without telling the frame set, whose display then stays as it was.
// The struct has no constructor, so the fields, the owner pointer included, are indeterminate
// until the enclosing record fills them.
struct XJPartDrawAttributes
{
    bool m_bVisible;
    int32_t m_iDrawStyle;
    bool m_bDisplacements;
    bool m_bTransformations;
    bool m_bSmooth;
    bool m_bMesh;
    bool m_bDrawNormals;
    bool m_bShowReferencedNodesOnly;
    int32_t m_iNodeLabelType;
    int32_t m_iElementLabelType;
    bool m_bOutlineMesh;
    bool m_bOutlineMeshPartColor;
    bool m_bTransparent;
    bool m_bLighting;
    int32_t m_iPointSize;
    int32_t m_iLineWidth;
    int32_t m_iPolygonLineWidth;
    int32_t m_iPolygonPointSize;
    int32_t m_iPolygonStipple;
    int32_t m_iLineStipple;
    int32_t m_iMeshLineWidth;
    bool m_bShrunkenElements;
    // An unchanged value is reported as well, so ten calls with the same factor cause ten reports.
    // Compare before calling where that matters.
    float m_fShrinkFactor;
    bool m_bShrunkenIncludeAll;
    bool m_bExpandElements;
    // No id in the enum above stands for this scale, so its setter has none to report. A caller
    // that needs the display to follow must trigger that another way.
    float m_fExpandScale;
    bool m_bHighlight;
    bool m_bBackfaceCulling;
    bool m_bVisualPriority;
    float m_fMinVisibleDistance;
    float m_fMaxVisibleDistance;
    bool m_bPixelSizeCulling;
    // Back pointer to the record that contains this struct, and the route by which a setter's
    // report reaches the frame set. Assigning the whole struct copies this pointer too, so it must
    // be set back to the target record afterwards; otherwise later changes would be reported for
    // the source record. The same holds for m_pOwner in the other structs.
    XJFrameSetPartAttributes* m_pOwner;

    bool SetVisible(bool v);
    bool SetDrawStyle(int v);
    bool SetDisplacements(bool v);
    bool SetTransformations(bool v);
    bool SetSmooth(bool v);
    bool SetMesh(bool v);
    bool SetDrawNormals(bool v);
    bool SetShowReferencedNodesOnly(bool v);
    bool SetNodeLabelType(int v);
    bool SetElementLabelType(int v);
    bool SetOutlineMesh(bool v);
    bool SetOutlineMeshPartColor(bool v);
    bool SetTransparent(bool v);
    bool SetLighting(bool v);
    bool SetPointSize(int v);
    bool SetLineWidth(int v);
    bool SetPolygonLineWidth(int v);
    bool SetPolygonPointSize(int v);
    bool SetPolygonStipple(int v);
    bool SetLineStipple(int v);
    bool SetMeshLineWidth(int v);
    bool SetShrunkenElements(bool v);
    // Stores and reports without comparing.
    bool SetShrinkFactor(float v);
    bool SetShrunkenIncludeAll(bool v);
    bool SetExpandElements(bool v);
    // Never reports.
    bool SetExpandScale(float v);
    bool SetHighlight(bool v);
    bool SetBackfaceCulling(bool v);
    bool SetVisualPriority(bool v);
    bool SetMinVisibleDistance(float v);
    bool SetMaxVisibleDistance(float v);
    bool SetPixelSizeCulling(bool v);
};

// Index 0 of each pair is the front, 1 the back.
struct XJPartMaterial
{
    // The index runs against the setters' front flag: front == true means element 0, while a bool
    // used directly as an index would turn true into 1 and pick the back.
    XJColorF m_aAmbient[2];
    XJColorF m_aDiffuse[2];
    XJColorF m_aSpecular[2];
    XJColorF m_aEmissive[2];
    // Eight bits hold 0 to 255, whereas the API ids for shininess and alpha are of the integer
    // kind. Check the range before narrowing: 256 would become 0.
    uint8_t m_aShininess[2];
    uint8_t m_aAlpha[2];
    bool m_bDifferentFrontAndBack;
    int32_t m_iChangeCount;
    XJFrameSetPartAttributes* m_pOwner;

    // These answer true whether or not the value changed.
    bool SetAmbient(const XJColorF& c, bool front);
    bool SetDiffuse(const XJColorF& c, bool front);
    bool SetSpecular(const XJColorF& c, bool front);
    bool SetEmissive(const XJColorF& c, bool front);
    bool SetShininess(uint8_t v, bool front);
    bool SetAlpha(uint8_t v, bool front);
    bool SetDifferentFrontAndBack(bool v);
    bool SetColor(const XJColorF& c, bool front);
    bool SetColor(const XJColorF& c);
    void SetFromGLMaterial(const XJGLMaterial& material);

  private:
    // Common path of the colour setters. The front flag selects both the element of the pair and
    // the id to report, so pair must point to two colours and the ids must belong to it: for
    // m_aAmbient they are 16025 and 16031, and a change of the back touches pair[1] and reports
    // 16031.
    bool SetColorMember(XJColorF* pair, const XJColorF& c, bool front, int frontID, int backID);
};

struct XJPartTextureAttributes
{
    bool m_bEnabled;
    bool m_bEnvironmentMapping;
    bool m_bDecal;
    bool m_bFilterNearest;
    // Serves both the tile switch and the wrap mode; tiling has no field of its own, so a change
    // made through one shows in the other.
    int32_t m_iWrapMode;
    float m_fTileFactor;
    // Held: a copy of the record shares the image.
    XJRef<XJRGBImage> m_pImage;
    int32_t m_iTexturePlane;
    bool m_bKeepAspect;
    XJVector m_modelScale;
    bool m_bAutoModelScale;
    XJBoundingBox m_coordBox;
    bool m_bAutoCoordBox;
    float m_imageScale[2];
    bool m_bAutoImageScale;
    XJFrameSetPartAttributes* m_pOwner;

    bool SetEnabled(bool v);
    bool SetEnvironmentMapping(bool v);
    bool SetDecal(bool v);
    bool SetFilterNearest(bool v);
    bool SetTile(bool v);
    bool SetWrapMode(int v);
    bool SetTileFactor(float v);
    bool SetImage(XJRGBImage* image);
    bool SetTexturePlane(int v);
    bool SetKeepAspect(bool v);
    bool SetModelScale(const XJVector& v);
    bool SetAutoModelScale(bool v);
    // The box is replaced as a whole although the API has separate ids for its minimum and
    // maximum. Code that handles one of them must pass the other corner's current value along.
    bool SetCoordBox(const XJBoundingBox& box);
    bool SetAutoCoordBox(bool v);
    // The parameter is really a plain pointer, so the compiler does not check the length: pass at
    // least two floats. The API addresses the two factors separately, as 16114 and 16115, so
    // changing one means passing the current value of the other.
    bool SetImageScale(const float ij[2]);
    bool SetAutoImageScale(bool v);

    bool IsEnabled() const { return m_bEnabled; }
    bool IsEnvironmentMapping() const { return m_bEnvironmentMapping; }
    bool IsDecal() const { return m_bDecal; }
    bool IsFilterNearest() const { return m_bFilterNearest; }
    // Derived from the wrap mode: 10497 gives true and any other mode false. False therefore does
    // not tell which mode is set; ask GetWrapMode for that.
    bool IsTile() const { return m_iWrapMode == 10497; }
    int GetWrapMode() const { return m_iWrapMode; }
    float GetTileFactor() const { return m_fTileFactor; }
    // A borrowed pointer. Code that keeps the image beyond the next SetImage or the life of the
    // record needs its own reference. Changes to the image itself show in all records that share
    // it.
    XJRGBImage* GetImage() const { return m_pImage.Get(); }
    int GetTexturePlane() const { return m_iTexturePlane; }
    bool IsKeepAspect() const { return m_bKeepAspect; }
    // Returns the stored scale whichever way the automatic flag stands, so look at
    // IsAutoModelScale before relying on it. The coordinate box and image scale getters behave
    // alike.
    const XJVector& GetModelScale() const { return m_modelScale; }
    bool IsAutoModelScale() const { return m_bAutoModelScale; }
    // Points into the record, so it is never null, shows later changes and becomes invalid
    // together with the record.
    const XJBoundingBox* GetCoordBox() const { return &m_coordBox; }
    bool IsAutoCoordBox() const { return m_bAutoCoordBox; }
    const float* GetImageScale() const { return m_imageScale; }
    bool IsAutoImageScale() const { return m_bAutoImageScale; }
};

struct XJPartFringeAttributes
{
    bool m_bDrawFringeColors;
    int32_t m_iFringesType;
    bool m_bDrawNumericValues;
    bool m_bNumericFringeColors;
    // A plain field with neither a setter nor a property id here, so writing it reports nothing.
    // The same goes for m_bContourLabels.
    bool m_bNumericValuesOption;
    bool m_bContourLines;
    int32_t m_iContourMappingType;
    bool m_bContourColorByScalar;
    int32_t m_iContourLineWidth;
    // Fringe colours are XJColor, while the material uses XJColorF; convert when passing a colour
    // from one to the other.
    XJColor m_contourSingleColor;
    bool m_bContourLabels;
    XJColor m_allUndefinedColor;
    XJFrameSetPartAttributes* m_pOwner;

    bool SetDrawFringeColors(bool v);
    bool SetFringesType(int v);
    bool SetDrawNumericValues(bool v);
    bool SetNumericFringeColors(bool v);
    bool SetContourLines(bool v);
    bool SetContourMappingType(int v);
    bool SetContourColorByScalar(bool v);
    bool SetContourLineWidth(int v);
    bool SetContourSingleColor(const XJColor& v);
    bool SetAllUndefinedColor(const XJColor& v);
};

struct XJPartVectorAttributes
{
    bool m_bDrawVectors;
    bool m_bDrawArrowHeads;
    bool m_bVectorsNodeAverage;
    XJFrameSetPartAttributes* m_pOwner;

    bool SetDrawVectors(bool v);
    bool SetDrawArrowHeads(bool v);
    bool SetVectorsNodeAverage(bool v);
};

// Limits the display by item. The enum above has no ids for it, so it is set from code and not by
// property id.
struct XJPartItemFilter
{
    bool m_bEnabled;
    float m_aRange[4];
    int32_t m_aExtra[2];
    // The filter's own list, held by raw pointer. Assigning the struct would leave two filters
    // pointing at one list, so give another record its items through SetItems, which makes a copy.
    XJIntArray* m_pItems;
    XJFrameSetPartAttributes* m_pOwner;

    // A sorted copy of the items; null drops the list.
    void SetItems(const XJIntArray* items);
    // Null when no list is set, so test before use. The order is the sorted one, not the caller's:
    // items set as 30, 10, 20 come back as 10, 20, 30.
    const XJIntArray* GetItems() const { return m_pItems; }
    bool IsItemExcluded(int item) const;
};

class XJFrameSetPartAttributes : public XJObject
{
  public:
    XJFrameSetPartAttributes();
    ~XJFrameSetPartAttributes() override;

    // Memberwise copying would duplicate the raw matrix and item list pointers and leave the
    // parts' owner pointers aimed at the source record. CopyFrom is the way to transfer settings.
    XJFrameSetPartAttributes(const XJFrameSetPartAttributes&) = delete;
    XJFrameSetPartAttributes& operator=(const XJFrameSetPartAttributes&) = delete;

    virtual void CopyFrom(const XJFrameSetPartAttributes& other);
    virtual void SetDefaults(int colorIndex);

    void GetPartIDs(int* partID, int* femModelID) const;
    // Both arguments are plain ints, so swapping them compiles without complaint: part first,
    // model second, as in GetPartIDs.
    void SetPartIDs(int partID, int femModelID);
    // The frame set that shows the record and hears of its changes.
    void SetFrameSet(XJPartAttributesOwner* frameSet) { m_pFrameSet = frameSet; }
    XJPartAttributesOwner* GetFrameSet() const { return m_pFrameSet; }
    bool SetTransformationMatrix(const XJMatrix4* matrix);
    bool GetTransformationMatrix(XJMatrix4& out) const;
    // Hands out the record's own matrix, not a copy. Writing through the pointer bypasses
    // SetTransformationMatrix, so the frame set does not hear of it.
    XJMatrix4* GetTransformationMatrixPtr() const { return m_pTransformationMatrix; }

    // The return value and notHandled are separate answers, so a caller can tell an id this record
    // does not deal with from a value that could not be applied.
    bool ApplyProperty(const XJPropertyValue& value, bool* notHandled);
    bool GetProperty(int id, XJPropertyValue& out) const;
    bool ApplyPropertyGroup(const XJPropertyGroup& group);
    bool GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID, int ownerKind) const;

    static XJColor GetDefaultColor(int colorIndex);
    // Front and back ambient and diffuse colour from palette entry index
    // mod 16.
    void SetDefaultColor(int colorIndex);
    static void GetDefaultMaterial(int colorIndex, XJGLMaterial& out);

    // Callers change settings through these parts. For example, m_draw.SetVisible(false) on a
    // visible part stores false, then passes the part's m_pOwner and id 16001 to
    // NotifyPartAttributeChange, which goes on to m_pFrameSet. This works only while m_pOwner in
    // each part is this record.
    XJPartDrawAttributes m_draw;
    XJPartMaterial m_material;
    XJPartTextureAttributes m_texture;
    XJPartFringeAttributes m_fringes;
    XJPartVectorAttributes m_vectors;
    XJPartItemFilter m_itemFilter;

  private:
    int32_t m_iPartID;
    int32_t m_iFEMModelID;
    XJMatrix4* m_pTransformationMatrix;
    // Null while no frame set is attached; changes are then stored without a report. A frame set
    // that goes away before the record must be detached with SetFrameSet(nullptr), or the next
    // change would call into a destroyed object.
    XJPartAttributesOwner* m_pFrameSet; // not owned
};

#endif
