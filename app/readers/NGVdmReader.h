// The common base of every reader that reads a solver file through the
// reading kit: one geometry with one part, element sets and properties,
// the result dataset catalogue with its states, result sections of shell
// and layered results, and the values of results, displacements and
// queries. Front-ends only recognise and open their file.
#ifndef NGVDMREADER_H
#define NGVDMREADER_H

#include "NGVdmAccessLayer.h"
#include "XJOFEMReader.h"
#include "XJONumericArrays.h"
#include "XJOString.h"
#include "XJOStringArray.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Appends to an owning record list; the item is deleted when it cannot be.
template <class T> bool NGVdmAppend(XJFRList<T>& list, T* item)
{
    if (item && list.SetAt(list.GetNumItems(), item))
        return true;
    delete item;
    return false;
}

// One result dataset of the kit library.
class VdmResultDatasetInfo
{
  public:
    void ClearAttributes() { m_attributes.clear(); }
    // Diagnostic text forms: one line (with its header), or a field a line.
    static XJString GetHeaderLine();
    XJString GetLine() const;
    XJString GetText() const;

    int VdmID = -1;
    XJString sDatasetName;
    XJString sContent;
    XJString sUnit;
    XJString sQuantityName;
    int ieResMapping = -99;
    int ieResType = -99;
    int iStrainType = -99;
    int ieRefType = -99;
    float fRefValue = -1.0f;
    int iResultID = -1;
    int iStateID = -1;
    int iSectionLink = -1;
    int iLayersLink = -1;
    XJString sComplex;
    std::map<std::string, XJString> m_attributes;
};

class VdmStateInfo
{
  public:
    int iStateID = 0;
    int iStep = 0;
    int iNumber = 0;
};

// One section description: the section of an element, or one expanded
// section point (then m_iIndex is the point within its section).
class VdmResultSectionInfo
{
  public:
    bool operator==(const VdmResultSectionInfo& other) const;
    static bool IsLayeredKind(int kind);
    static int PointsPerLayer(int kind);
    int GetLayerNumber(int i) const;
    int GetNumLayers() const;
    bool IsCompatible(const VdmResultSectionInfo& other) const;
    // This point lies within the other (element) section.
    bool IsPointOf(const VdmResultSectionInfo& section) const;
    void Reset();

    int m_iKind = 0;
    int m_iCount = 0;
    int m_iIndex = -1;
    int m_iID = -1;
    XJIntArray m_aiLayerIDs;
    int m_iSectionDataset = -1;
};

// Per-element sections of one section dataset, and the distinct section
// points they expand to.
class VdmResultSectionInfoPtrArray
{
  public:
    explicit VdmResultSectionInfoPtrArray(int sectionDataset = -1)
        : m_iSectionDataset(sectionDataset)
    {
    }
    void Clear()
    {
        m_elements.clear();
        m_points.clear();
    }
    int GetSectionDataset() const { return m_iSectionDataset; }
    int GetNumElements() const { return (int)m_elements.size(); }
    const VdmResultSectionInfo* GetElement(int k) const
    {
        return k >= 0 && k < (int)m_elements.size() ? m_elements[(size_t)k].get() : nullptr;
    }
    int GetNumPoints() const { return (int)m_points.size(); }
    const VdmResultSectionInfo* GetPoint(int k) const { return m_points[(size_t)k].get(); }
    const VdmResultSectionInfo* FindPoint(int id) const;
    void GetPointIDs(XJIntArray& ids) const;

    std::vector<std::unique_ptr<VdmResultSectionInfo>> m_elements;
    std::vector<std::unique_ptr<VdmResultSectionInfo>> m_points;
    int m_iSectionDataset;
};

// The front-ends' content tests open files through these.
FILE* XJFOpen(const XJString& name, const XJString& mode);
FILE* XJFReopen(const XJString& name, const XJString& mode, FILE* stream);

class NGVdmReader : public XJFEMReader
{
  public:
    NGVdmReader();
    ~NGVdmReader() override;

    bool GetReaderInfo(XJFEMReaderInfo* info) override;
    bool Init(const XJStringArray& fileNames, XJProgress* progress) override;
    bool InitWithFileType(const XJStringArray& fileNames, int fileType,
                          XJProgress* progress) override;
    bool Close() override;
    bool GetMetaData(XJFRMetaData* metaData, XJProgress* progress) override;
    bool GetGeometry(const XJFRGeometryRequest& request, XJFRGeometry* geometry,
                     XJProgress* progress) override;
    bool GetResults(const XJFRResultRequest& request, XJFRResults* results,
                    XJProgress* progress) override;
    bool GetDisplacements(const XJFRResultRequest& request, XJFRDisplacements* displacements,
                          XJProgress* progress) override;
    bool GetSet(int setID, XJFRSet* set, XJProgress* progress) override;
    bool QueryResult(const XJFRQueryRequest& request, XJFRDataValueCollection* values,
                     XJProgress* progress) override;
    // What the kit library was opened on, what was appended to it and what
    // the kit reads beside them.
    bool GetReadFileNames(XJStringArray* fileNames) const override;

    virtual bool GetTitles(XJFRMetaData* metaData);
    virtual bool GetNodes(XJFRGeometry* geometry);
    virtual bool GetElements(XJFRGeometry* geometry);
    virtual bool GetElementSetInfo(XJFRList<XJFRSetInfo>& sets);
    virtual bool GetElementPropertyInfo(XJFRList<XJFRElementPropertyInfo>& properties);
    virtual bool GetElementProperties(XJFRElements* elements);
    virtual bool GetResultMetaData(XJFRList<XJFRResultInfo>& results);
    virtual bool FillResultMetaData(XJFRList<XJFRResultSectionInfo>& sections);
    virtual bool GetStateInfo(XJFRList<XJFRStateInfo>& states);
    virtual XJString GetResultName(const XJString& contents);
    virtual bool IgnoreStepNumber() { return false; }
    virtual bool UseSingleIndexLabels() { return false; }
    virtual XJString GetCaseLabel() { return "Load Case"; }
    virtual bool GetElementOrders(XJIntArray& types);
    virtual bool GetElementSizes(XJIntArray& sizes);
    virtual bool GetElementConnectivity(XJIntArray& connectivity, XJIntArray& offsets);
    virtual bool GetConnectivityOffsets(XJIntArray& offsets);
    virtual bool GetElementIds(XJIntArray& ids);
    virtual int GetMetaDataFlags() { return 4; }
    virtual bool UnusedQuery20() { return false; }

    // Element kinds kept out of the element properties.
    void AddElementKindFilter(int flags) { m_iElementKindFilter |= flags; }
    void ClearElementKindFilter() { m_iElementKindFilter = 0; }
    static int ElementKindFlag(int kind);
    void SetDecorateResultNames(bool on) { m_bDecorateResultNames = on; }
    bool GetDecorateResultNames() const { return m_bDecorateResultNames; }
    void SetCheckDataStatus(bool on) { m_access.SetCheckDataStatus(on); }
    bool GetCheckDataStatus() const { return m_access.GetCheckDataStatus(); }
    void SetCoordinatesAsDisplacements(bool on) { m_bCoordinatesAsDisplacements = on; }
    void SetSubstituteResult(int requested, int source)
    {
        m_substitute = std::make_pair(requested, source);
    }

    // Catalogue.
    bool BuildResultInfo();
    void ReadUnitNames();
    static bool IsModelDataset(const XJString& name);
    static int GetQuantityFamily(const XJString& name);
    int GetResultType(const XJString& name) const;
    int GetStrainType(const XJString& name) const;
    int GetReferenceType(const XJString& name) const;
    float GetReferenceValue(const XJString& name, int refType) const;
    XJString GetDatasetUnitName(const XJString& name) const;
    static int GetNameNumber(const XJString& name, int n);
    static XJString GetResultBaseName(const XJString& name);
    static XJString UnitName(int code);
    void FindSameResultDatasets(const VdmResultDatasetInfo& record, XJIntArray& ids) const;
    int FindStateId(int step, int number) const;
    void GetStateSteps(XJIntArray& steps) const;
    void GetStateResultIds(int stateID, XJIntArray& ids) const;
    void GetResultDatasetIds(int resultID, XJIntArray& ids) const;
    void ClearStates() { m_states.clear(); }
    const VdmResultDatasetInfo* FindResultDataset(int stateID, int resultID) const;
    const VdmResultDatasetInfo* FindByResultID(int resultID) const;
    int GetNumResultDatasets() const { return m_iNumResultDatasets; }
    int GetNumResults() const { return m_iNumResults; }
    const VdmResultDatasetInfo* GetResultDataset(int k) const { return m_datasets[(size_t)k].get(); }
    int GetNumStates() const { return (int)m_states.size(); }
    const VdmStateInfo& GetState(int k) const { return m_states[(size_t)k]; }
    const XJStringArray& GetUnitNames() const { return m_asUnitNames; }

    // Sections.
    bool BuildResultSectionsInfo(const VdmResultDatasetInfo& record);
    bool BuildSectionInfoArray(VdmResultSectionInfoPtrArray& array, const XJIntArray& sections,
                               const XJIntArray& layers);
    static int DeriveSectionKind(const std::vector<int>& pointKinds);
    static XJString GetSectionLabel(const VdmResultSectionInfo& point);
    bool FillResultSectionInfo(const VdmResultSectionInfoPtrArray& array,
                               XJFRList<XJFRResultSectionInfo>& sections);
    const VdmResultSectionInfoPtrArray* FindSectionArray(int sectionDataset) const;
    int GetNumSectionArrays() const { return (int)m_sections.size(); }

    // Values.
    int GetEntityCount(const XJString& name) const;
    bool GetResultSectionResults(const VdmResultDatasetInfo& record, int pointID,
                                 int numComponents, const XJFloatArray& all,
                                 XJFloatArray& out);
    // The values of one element (or one node of it) at one section point,
    // out of values that hold every section point of every element.
    bool GetElementResultValues(int sectionDataset, int elementID, const XJIntArray& elementIDs,
                                const XJFloatArray& all, int numComponents, int pointID,
                                XJFloatArray& out);
    bool GetElementNodeResultValues(int sectionDataset, int elementID, int nodePosition,
                                    const XJIntArray& elementIDs, const XJIntArray& elementSizes,
                                    const XJFloatArray& all, int numComponents, int pointID,
                                    XJFloatArray& out);

    // The kit element-node positions an element's engine nodes come from,
    // in the engine's order, for a node form of GetElementOrders; null for
    // form 0. count gets the engine node count, kitCount the kit's.
    static const int* KitNodePositions(int form, int* count, int* kitCount);
    // Element-node values of the whole model (kit order, components per
    // node) as the engine's elements hold them; false when they do not fit.
    bool ToEngineElementNodes(XJFloatArray& values, int components);
    // The connectivity (0-based, with its offsets) of the node forms above
    // rewritten to the engine's nodes; false when an element's size does not
    // match its layout.
    bool ToEngineNodeForms(XJIntArray& connectivity, XJIntArray& offsets) const;

    NGVdmAccessLayer& GetAccessLayer() { return m_access; }
    int GetNumNodes() const { return m_iNumNodes; }
    int GetNumElements() const { return m_iNumElements; }

  protected:
    bool CloseBase();
    // Part ids with the element-kind filter applied.
    bool GetFilteredPartIds(XJIntArray& partIDs);
    const VdmResultSectionInfoPtrArray* SectionsOf(const VdmResultDatasetInfo& record,
                                                   int sectionID) const;

    NGVdmAccessLayer m_access;
    int m_iNumNodes;
    int m_iNumElements;
    int m_iNumElementNodes;
    bool m_bCoordinatesAsDisplacements;
    XJIntArray m_aiElementShapes;
    // Per element, which kit node layout GetElementOrders found: 0 one the
    // engine shows as it is, else a NGVdmNodeForm whose engine form keeps
    // some of the element's nodes in another order (27-node brick, 9-node
    // quadrilateral).
    XJIntArray m_aiNodeForms;
    int m_iNumResultDatasets;
    int m_iNumResults;
    std::vector<std::unique_ptr<VdmResultDatasetInfo>> m_datasets;
    std::vector<VdmStateInfo> m_states;
    std::pair<int, int> m_substitute;
    std::vector<std::unique_ptr<VdmResultSectionInfoPtrArray>> m_sections;
    XJStringArray m_asUnitNames;
    int m_iElementKindFilter;
    bool m_bDecorateResultNames;
};

#endif
