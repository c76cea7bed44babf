// A solver reader for tests: every answer comes from a script the test
// fills, so a test states exactly what the reader delivers and checks what
// the FEM interface makes of it.
#ifndef FEMTESTREADER_H
#define FEMTESTREADER_H

#include "XJOFEMInterface.h"
#include "XJOFEMReader.h"
#include "XJOVectorArrays.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace FEMTest
{
// The test and its readers share one Script, so callbacks may be set or replaced after a reader
// exists. An empty callback is allowed: GetMetaData then adds nothing, and the other calls go to
// the XJFEMReader implementation.
struct Script
{
    XJString name = "Test reader";
    bool answersQueries = false;
    bool elementNodeResults = false;
    std::function<void(XJFRMetaData*)> meta;
    std::function<bool(const XJFRGeometryRequest&, XJFRGeometry*)> geometry;
    std::function<bool(const XJFRResultRequest&, XJFRResults*)> results;
    std::function<bool(const XJFRResultRequest&, XJFRDisplacements*)> displacements;
    std::function<bool(const XJFRResultRequest&, XJFRVisibility*)> visibility;
    std::function<bool(const XJFRResultRequest&, XJMatrix4Array*)> transformations;
    std::function<bool(int, XJFRSet*)> set;
    std::function<bool(const XJFRQueryRequest&, XJFRDataValueCollection*)> query;
    // Requests seen, for tests that count reader calls.
    std::vector<XJFRResultRequest> resultRequests;
    // Both lists only grow; a test that counts the calls of one step clears them first or compares
    // sizes.
    std::vector<XJFRGeometryRequest> geometryRequests;
};

class Reader : public XJFEMReader
{
  public:
    explicit Reader(std::shared_ptr<Script> script) : m_script(std::move(script)) {}

    // The new reader gets the same script, not a copy, so requests made through either one end up
    // in the same lists.
    XJFEMReader* CreateInstance() override { return new Reader(m_script); }
    bool IsKnownDatabaseType(const XJStringArray& names) override
    {
        // Only the first name counts, and the length test keeps an empty list from being indexed.
        // The text may stand anywhere in the name, so "a.fem.txt" matches too.
        return names.GetNumItems() > 0 && names[0].Find(".fem") >= 0;
    }
    bool GetReaderInfo(XJFEMReaderInfo* info) override
    {
        info->m_sName = m_script->name;
        info->m_sDescription = "Test FEM file";
        info->m_sFileFilter = "*.fem";
        info->m_bAnswersQueries = m_script->answersQueries;
        info->m_bElementNodeResults = m_script->elementNodeResults;
        return true;
    }
    // No file is opened and the names are ignored, so a test can pass names of files that do not
    // exist.
    bool Init(const XJStringArray&, XJProgress*) override { return true; }
    bool Close() override { return true; }
    bool GetMetaData(XJFRMetaData* meta, XJProgress*) override
    {
        // The callback returns nothing, so a script cannot make this call fail.
        if (m_script->meta)
            m_script->meta(meta);
        return true;
    }
    bool GetGeometry(const XJFRGeometryRequest& request, XJFRGeometry* geometry,
                     XJProgress*) override
    {
        // Logged before it is answered, so a request that the callback refuses or the base class
        // handles is counted as well.
        m_script->geometryRequests.push_back(request);
        return m_script->geometry ? m_script->geometry(request, geometry)
                                  : XJFEMReader::GetGeometry(request, geometry, nullptr);
    }
    bool GetResults(const XJFRResultRequest& request, XJFRResults* results, XJProgress*) override
    {
        // Only GetResults logs here. Displacements, visibility and transformations take the same
        // request type but leave no trace in resultRequests.
        m_script->resultRequests.push_back(request);
        return m_script->results ? m_script->results(request, results)
                                 : XJFEMReader::GetResults(request, results, nullptr);
    }
    bool GetDisplacements(const XJFRResultRequest& request, XJFRDisplacements* out,
                          XJProgress*) override
    {
        return m_script->displacements ? m_script->displacements(request, out)
                                       : XJFEMReader::GetDisplacements(request, out, nullptr);
    }
    bool GetVisibility(const XJFRResultRequest& request, XJFRVisibility* out, XJProgress*) override
    {
        return m_script->visibility ? m_script->visibility(request, out)
                                    : XJFEMReader::GetVisibility(request, out, nullptr);
    }
    bool GetTransformations(const XJFRResultRequest& request, XJMatrix4Array* out,
                            XJProgress*) override
    {
        return m_script->transformations ? m_script->transformations(request, out)
                                         : XJFEMReader::GetTransformations(request, out, nullptr);
    }
    bool GetSet(int id, XJFRSet* set, XJProgress*) override
    {
        // Sets are asked for by a bare ID, which is not logged; a test that wants to count these
        // calls does so in its callback.
        return m_script->set ? m_script->set(id, set) : XJFEMReader::GetSet(id, set, nullptr);
    }
    bool QueryResult(const XJFRQueryRequest& request, XJFRDataValueCollection* values,
                     XJProgress*) override
    {
        return m_script->query ? m_script->query(request, values)
                               : XJFEMReader::QueryResult(request, values, nullptr);
    }

  private:
    std::shared_ptr<Script> m_script;
};

// -- record builders ---------------------------------------------------------

inline XJIntArray Ints(std::initializer_list<int> values)
{
    XJIntArray a;
    for (int v : values)
        a.Add(v);
    return a;
}

// Adds one geometry with a group for each given index. IDs count up from 100 in list order: {1, 4}
// makes group 100 with index 1 and group 101 with index 4. The returned record is the one in meta,
// so a test can go on to change it.
inline XJFRGeometryInfo* AddGeometry(XJFRMetaData* meta, int id,
                                     std::initializer_list<int> groupByIndices)
{
    auto* g = new XJFRGeometryInfo();
    g->m_iID = id;
    g->m_sName = XJString::Format("Model %d", id);
    int k = 0;
    for (int by : groupByIndices)
    {
        auto* group = new XJFRGroupInfo();
        group->m_iID = 100 + k;
        group->m_sName = XJString::Format("Group %d", k);
        group->m_iGroupByIndex = by;
        g->m_apGroupInfo.Add(group);
        ++k;
    }
    meta->m_apGeometryInfo.Add(g);
    return g;
}

// Sets just these five values; whatever else the record holds stays as its constructor left it,
// and the test can change it through the returned pointer.
inline XJFRResultInfo* AddResult(XJFRMetaData* meta, int id, const char* name, int kind,
                                 int components, int mapping)
{
    auto* r = new XJFRResultInfo();
    r->m_iID = id;
    r->m_sName = name;
    r->m_iKind = kind;
    r->m_iNumComponents = components;
    r->m_iMapping = mapping;
    meta->m_apResultInfo.Add(r);
    return r;
}

// The time is both the reference value and part of the name: 0.5 gives "Time 0.5". States are
// appended in call order, without sorting by time or a check for duplicate IDs.
inline XJFRStateInfo* AddState(XJFRMetaData* meta, int id, float time)
{
    auto* s = new XJFRStateInfo();
    s->m_iID = id;
    s->m_sName = XJString::Format("Time %g", time);
    s->m_fReferenceValue = time;
    s->m_iReferenceType = 1;
    meta->m_apStateInfo.Add(s);
    return s;
}

// Each value ID gets a name made from it, so 7 reads "Value 7". An empty list leaves the property
// without names.
inline XJFRElementPropertyInfo* AddProperty(XJFRMetaData* meta, int index,
                                            std::initializer_list<int> valueIDs)
{
    auto* p = new XJFRElementPropertyInfo();
    p->m_iIndex = index;
    p->m_sName = XJString::Format("Property %d", index);
    for (int v : valueIDs)
    {
        auto* name = new XJFRElementPropertyName();
        name->m_iID = v;
        name->m_sName = XJString::Format("Value %d", v);
        p->m_apNames.Add(name);
    }
    meta->m_apElementPropertyInfo.Add(p);
    return p;
}

// Nodes along x, with the given IDs (empty: no IDs).
inline XJFRNodes* AddNodes(XJFRGeometry* geometry, int count, std::vector<int> ids)
{
    auto* n = new XJFRNodes();
    // The node record gets room for IDs only when some are given. If ids is not empty it needs at
    // least count entries, since the loop reads one for every node.
    n->Allocate(count, !ids.empty());
    for (int i = 0; i < count; ++i)
    {
        const float xyz[3] = {static_cast<float>(i), 0.0f, 0.0f};
        n->SetNode(i, xyz);
        if (!ids.empty())
            n->SetID(i, ids[i]);
    }
    geometry->m_apNodes.Add(n);
    return n;
}

// Elements of one type, with consecutive slices of the connectivity.
inline XJFRElements* AddElements(XJFRGeometry* geometry, int type, int nodesPerElement,
                                 std::vector<int> connectivity, bool byIDs, int nodeRecord = 0,
                                 std::vector<int> ids = {}, int numUserProperties = 0)
{
    auto* e = new XJFRElements();
    // The connectivity length must be a multiple of nodesPerElement, which must not be 0. Sixteen
    // entries at 8 nodes each give two elements, starting at 0 and 8.
    const int count = static_cast<int>(connectivity.size()) / nodesPerElement;
    e->Allocate(count, static_cast<int>(connectivity.size()), numUserProperties, !ids.empty(),
                false);
    e->m_iCommonType = type;
    e->m_iNodeRecordIndex = nodeRecord;
    // The entries are stored exactly as given whether byIDs is set or not, and they are not
    // checked against the nodes, so a test can also deliver connectivity that matches no node.
    e->m_bConnectivityIDs = byIDs;
    for (int i = 0; i < count; ++i)
    {
        e->SetElementStart(i, i * nodesPerElement);
        // As with nodes, a list of IDs that is not empty must cover every element.
        if (!ids.empty())
            e->m_piIDs[i] = ids[i];
    }
    for (size_t k = 0; k < connectivity.size(); ++k)
        e->SetConnectivityEntry(static_cast<int>(k), connectivity[k]);
    geometry->m_apElements.Add(e);
    return e;
}

inline XJFRResultBlock* AddBlock(XJFRResults* results, int components, std::vector<float> values)
{
    auto* b = new XJFRResultBlock();
    // An empty list still adds a block, one without values, so the blocks after it keep their
    // positions in the list.
    if (!values.empty())
    {
        // The values of one entry lie side by side: six values with 3 components make two entries,
        // the second starting at index 3. The number of values must be a multiple of components.
        b->Allocate(static_cast<int>(values.size()) / components, components, false);
        for (size_t k = 0; k < values.size(); ++k)
            b->m_pfValues[k] = values[k];
    }
    results->m_apBlocks.Add(b);
    return b;
}

// The caller keeps its own pointer to the script to change answers or look at the logged requests
// later. The interface comes back as a bare pointer that nothing here holds on to.
inline XJDataFEMInterface* MakeInterface(std::shared_ptr<Script> script, int kind = 1001)
{
    return new XJDataFEMInterface(new Reader(std::move(script)), kind, nullptr);
}
} // namespace FEMTest

#endif
