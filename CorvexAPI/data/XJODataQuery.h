// What a database, a frame generator or the application asks a data
// interface for: the geometry of one model in one state, one result, one
// set, or values of results on chosen items over chosen states. The caller
// builds a specification on its stack, the interface only reads it.
//
// The specifications hold a reference on the geometry they concern. They
// keep it as the reference-counted object it is and hand it out as the
// geometry class at the caller, so that this header stays below the data
// model; the few operations that look into a geometry are templates
// compiled where the caller has the geometry's definition.
#ifndef XJODATAQUERY_H
#define XJODATAQUERY_H

#include "XJOArray.h"
#include "XJOObject.h"
#include "XJORef.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

#include <cstdint>

class XJDataFEMGeometry;

// Data that a reader attaches to its geometry requests; the engine only
// copies and deletes it.
class XJFEMReaderData : public XJObject
{
  public:
    XJFEMReaderData() : XJObject("XJFEMReaderData") {}
    ~XJFEMReaderData() override {}
    // A new copy owned by the caller.
    virtual XJFEMReaderData* CreateCopy() const = 0;
};

class XJFEMGeometrySpec
{
  public:
    XJFEMGeometrySpec();
    XJFEMGeometrySpec(const XJFEMGeometrySpec& other);
    XJFEMGeometrySpec& operator=(const XJFEMGeometrySpec&) = delete;
    virtual ~XJFEMGeometrySpec();

    // Null means all parts; an empty list means none.
    void SetPartIDs(const XJIntArray* ids);
    const XJIntArray* GetPartIDs() const { return m_pPartIDs; }
    void SetSetIDs(const XJIntArray* ids);
    const XJIntArray* GetSetIDs() const { return m_pSetIDs; }
    // Stores a copy of the object; null deletes the one held.
    void SetReaderData(const XJFEMReaderData* data);
    const XJFEMReaderData* GetReaderData() const { return m_pReaderData; }
    // 0 the whole model, 1 only what the sets hold, 2 all but what they hold.
    void SetOption(int option) { m_iOption = option; }
    int GetOption() const { return m_iOption; }

    int m_iGeometryID;
    int m_iStateID;
    int m_iFEMModelID;

  private:
    bool CopyIDs(XJIntArray*& target, const XJIntArray* ids, const char* location);

    XJIntArray* m_pPartIDs;
    XJIntArray* m_pSetIDs;
    XJFEMReaderData* m_pReaderData;
    int m_iOption;
};

class XJFEMResultSpec
{
  public:
    XJFEMResultSpec();
    XJFEMResultSpec(const XJFEMResultSpec& other);
    XJFEMResultSpec& operator=(const XJFEMResultSpec&) = delete;
    virtual ~XJFEMResultSpec();

    // Takes a reference on the geometry and drops the one held before.
    void SetGeometry(XJRefCountClass* geometry);
    template <class G = XJDataFEMGeometry> G* GetGeometry() const
    {
        return static_cast<G*>(m_pGeometry.Get());
    }

    int m_iStateID;
    int m_iFEMModelID;
    int m_iResultID;
    int m_iResultSectionID; // -1 no section
    int m_iRemoteArgument;  // passed on to a remote server only

  private:
    XJRef<XJRefCountClass> m_pGeometry;
};

class XJFEMSetSpec
{
  public:
    XJFEMSetSpec();
    XJFEMSetSpec(const XJFEMSetSpec& other);
    XJFEMSetSpec& operator=(const XJFEMSetSpec& other);
    virtual ~XJFEMSetSpec();

    // The geometries become those of the list, in its order, each with a
    // reference of this specification.
    template <class A> void SetGeometries(const A& geometries)
    {
        ReleaseGeometries();
        const int n = geometries.GetNumItems();
        for (int i = 0; i < n; ++i)
            AddGeometry(geometries[i]);
    }
    int GetNumGeometries() const { return m_apGeometries.GetNumItems(); }
    template <class G = XJDataFEMGeometry> G* GetGeometry(int i) const
    {
        return static_cast<G*>(m_apGeometries[i]);
    }
    // The first geometry with that id, or null.
    template <class G = XJDataFEMGeometry> G* FindGeometry(int geometryID) const
    {
        const int n = m_apGeometries.GetNumItems();
        for (int i = 0; i < n; ++i)
        {
            G* geometry = static_cast<G*>(m_apGeometries[i]);
            if (geometry && geometry->GetID() == geometryID)
                return geometry;
        }
        return nullptr;
    }

    int m_iSetID;

  private:
    void ReleaseGeometries();
    bool AddGeometry(XJRefCountClass* geometry);
    void CopyFrom(const XJFEMSetSpec& other);

    XJAEX<XJRefCountClass*, XJARC<XJRefCountClass*>, XJADP, XJANP<XJRefCountClass*, XJADP>>
        m_apGeometries;
};

// One node, element, element node, face or face node to query. Each pair
// is (index, id); an id of -1 means the index is given.
class XJFEMQueryItem
{
  public:
    XJFEMQueryItem() : m_part(-1, -1), m_item(-1, -1), m_iSubIndex(255) {}

    XJIntPair m_part;
    XJIntPair m_item;
    uint8_t m_iSubIndex; // position in the element; 255 none
};

class XJFEMQueryItemArray : public XJOArray<XJFEMQueryItem>
{
};

class XJFEMQuerySpec
{
  public:
    XJFEMQuerySpec();
    XJFEMQuerySpec(const XJFEMQuerySpec& other);
    XJFEMQuerySpec& operator=(const XJFEMQuerySpec&) = delete;
    virtual ~XJFEMQuerySpec();

    void SetGeometry(XJRefCountClass* geometry);
    template <class G = XJDataFEMGeometry> G* GetGeometry() const
    {
        return static_cast<G*>(m_pGeometry.Get());
    }

    void SetItems(const XJFEMQueryItemArray& items);
    void GetItems(XJFEMQueryItemArray& items) const;
    void SetItem(const XJFEMQueryItem& item);
    int GetNumItems() const { return m_aItems.GetNumItems(); }
    XJFEMQueryItem& GetItem(int i) { return m_aItems[i]; }
    const XJFEMQueryItem& GetItem(int i) const { return m_aItems[i]; }

    // Turns part and item ids into indices in the geometry; false without
    // a geometry.
    template <class G = XJDataFEMGeometry> bool ResolveItemIndices();

    XJIntArray m_aiResultIDs;
    int m_iResultSectionID; // -1 any section
    XJIntArray m_aiStateIDs;
    int m_iDimension; // floats per value
    int m_iMapping;   // 1 nodes, 2 elements, 3 element nodes, 4 faces, 5 face nodes, 99 none
    int m_iFEMModelID;

  private:
    XJRef<XJRefCountClass> m_pGeometry;
    XJFEMQueryItemArray m_aItems;
};

template <class G> bool XJFEMQuerySpec::ResolveItemIndices()
{
    G* geometry = GetGeometry<G>();
    if (!geometry)
        return false;
    const int count = m_aItems.GetNumItems();
    for (int i = 0; i < count; ++i)
    {
        XJFEMQueryItem& item = m_aItems[i];
        if (item.m_part.second >= 0)
            item.m_part.first = geometry->GetPartIndex(item.m_part.second);
        if (item.m_part.first < 0 || item.m_item.second < 0)
            continue;
        // A part index the caller gave may lie outside the geometry.
        if (item.m_part.first >= geometry->GetNumParts())
            continue;
        const auto* part = geometry->GetPart(item.m_part.first);
        if (!part)
            continue;
        if (m_iMapping == 1)
        {
            const auto* nodes = part->GetNodes();
            if (nodes)
                item.m_item.first = nodes->FindNodeIndex(item.m_item.second);
        }
        else if (m_iMapping >= 2 && m_iMapping <= 5)
        {
            const auto* elements = part->GetElements();
            if (elements)
                item.m_item.first = elements->FindElementByID(item.m_item.second);
        }
    }
    return true;
}

#endif
