// What picking and selection pass between views, frame sets, frames, parts
// and the application: the pick ray, the item a user points at, the items
// found along a ray (only the nearest kept) and the texts of items.
#ifndef XJOPICK_H
#define XJOPICK_H

#include "XJOGeometryMath.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

#include <cfloat>
#include <climits>
#include <cstdint>

class XJFrameSet;
class XJView;

// Item kinds of picking and selection.
enum XJPickItemType
{
    XJ_PICK_NONE = 0,
    XJ_PICK_NODE = 1,
    XJ_PICK_POLYGON = 2,
    XJ_PICK_POLYGON_EDGE = 3,
    XJ_PICK_ELEMENT = 4,
    XJ_PICK_ELEMENT_NODE = 5,
    XJ_PICK_ELEMENT_FACE = 6,
    XJ_PICK_ELEMENT_FACE_NODE = 7,
    XJ_PICK_ELEMENT_EDGE = 8,
    XJ_PICK_PART = 9,
    XJ_PICK_INTERSECTION = 10,
    XJ_PICK_3D_COORDINATE = 11,
    XJ_PICK_2D_COORDINATE = 12
};

// Kinds of the display part an item lies on.
enum
{
    XJ_PICK_PART_MODEL = 0,
    XJ_PICK_PART_ISO_SURFACE = 1,
    XJ_PICK_PART_CUT_PLANE = 2,
    XJ_PICK_PART_CUT_SURFACE = 3,
    XJ_PICK_PART_ISO_VOLUME = 4,
    XJ_PICK_PART_PARTICLE_TRACE = 99
};

class XJRaySpecification
{
  public:
    XJRaySpecification();
    XJRaySpecification& operator=(const XJRaySpecification& other) = default;
    XJRaySpecification(const XJRaySpecification& other) = default;
    void Dump() const;

    XJVector rayPoint; // start on the near plane
    XJVector rayVect;  // direction
    float fRayRadius;  // tolerance growth per unit distance along the ray
    XJView* pView;     // not owned
    int windowPoint[2];
    int iRayMode; // which kinds of parts the frame tries, 0..6
    unsigned char polygonStateMask;
    float fPointRadius;
    float fLineRadius;
    float fMinDistance; // above 2.99e38: none
    float fMaxDistance;
};

class XJSelectItem : public XJObject
{
  public:
    XJSelectItem();
    XJSelectItem(const XJSelectItem& other);
    XJSelectItem& operator=(const XJSelectItem& other)
    {
        CopyFrom(other);
        return *this;
    }
    ~XJSelectItem() override;
    void Dump() override;

    void CopyFrom(const XJSelectItem& other);
    bool IsEqual(const XJSelectItem& other) const;
    bool IsDifferent(const XJSelectItem& other) const { return !IsEqual(other); }
    // Called on a stored item; without strict the query's unset values are
    // wildcards. The frame never takes part.
    bool Matches(const XJSelectItem& query, int type, bool strict) const;
    bool HasItem(int type) const;
    int GetItemIndex(int type) const;
    bool SetItemIndex(int value, int type);
    int GetItemID(int type) const;
    bool SetItemID(int value, int type);
    int GetSubIndex(int type) const;
    XJPartKey GetPartKey() const { return XJPartKey(m_iGeometryID, m_part.second); }
    void GetPartItem(XJPartItem& out, int type) const;
    bool GetItemIDByType(XJPartItem& out, int type) const;
    // The part's direction of the item at the item's coordinate; false when
    // the frame or the part is gone or the item has no data of the type.
    bool GetItemDirection(const XJFrameSet* frameSet, XJPartItem& out, int type,
                          XJVector& direction) const;
    int GetModelPartID(XJFrameSet* frameSet) const;
    bool IsCoordinateDefined() const;

  private:
    int* ItemField(int type, bool id);

  public:
    uint8_t m_nPartType;
    XJIntPair m_partTypeItem; // derived object (index, ID)
    int m_iPartItemVersion;
    int m_iGeometryID;
    int m_iFEMModelID;
    XJIntPair m_part; // (index, ID)
    XJIntPair m_frame;
    XJIntPair m_element;
    XJIntPair m_node;
    int m_iPolygonIndex;
    int m_iEdgeIndex;
    uint8_t m_nElementNode;
    uint8_t m_nElementFace;
    uint8_t m_nElementFaceNode;
    XJVector m_coordinate;
};

class XJPickItem : public XJSelectItem
{
  public:
    XJPickItem();
    XJPickItem(const XJPickItem& other);
    XJPickItem& operator=(const XJPickItem& other);
    ~XJPickItem() override;

    float m_fDistance;
    bool m_bSelectable;
};

// The hits of one pick, all at the same, smallest distance seen; owns its
// items.
class XJPickResult : public XJObject
{
  public:
    XJPickResult();
    ~XJPickResult() override;
    XJPickResult(const XJPickResult&) = delete;
    XJPickResult& operator=(const XJPickResult&) = delete;

    int GetNumItems() const { return m_items.GetNumItems(); }
    // Null outside 0..n-1.
    XJPickItem* GetItem(int i);
    const XJPickItem* GetItem(int i) const;
    const XJPickItem* GetFirstItem() const { return GetItem(0); }
    XJPickItem* GetFirstItem() { return GetItem(0); }

    bool Add(const XJPickItem& item);
    bool AddAll(const XJPickResult& other);
    bool AddNearest(const XJPickItem& item);
    bool KeepNearest(const XJPickResult& other);
    void Clear();

    void SetPart(const XJIntPair& part);
    void SetFrameIndex(int index);
    void SetFrameID(int id);
    void SetGeometryID(int id);
    void SetFEMModelID(int id);
    void SetPartTypeItem(const XJIntPair& item);
    void SetPartItemVersion(int version);

  private:
    XJOArray<XJPickItem*> m_items;
};

XJString XJPickItemTypeName(int type);
XJString XJSelectItemIDText(int id, int index, int partIndex);
XJString XJSelectNodeIDText(int id, int index, int partIndex);
XJString XJSelectItemText(const XJSelectItem& item, int type);
XJString XJSelectItemDescription(const XJSelectItem& item, int type);

#endif
