// What a database's data source offers before any state is loaded: analysis
// type and titles, FEM models, states, geometries with their parts, results
// of six kinds, transformations, sets, result sections and element
// properties. Data interfaces append records to the public lists; the
// metadata only answers questions about them. Lists keep the order in which
// they were filled; IDs need not be unique, lookups take the first match.
#ifndef XJODATAMETADATA_H
#define XJODATAMETADATA_H

#include "XJODataMetaInfo.h"
#include "XJOValueTypes.h"

class TiXmlElement;
class TiXmlNode;
class XJDatabase;
class XJResultIDArray;

enum XJAnalysisType
{
    XJAT_Static = 0,
    XJAT_Transient = 1,
    XJAT_Modal = 2,
    XJAT_NonLinear = 3,
    XJAT_Other = 4
};

class XJDatabaseMetaData : public XJObject
{
public:
    explicit XJDatabaseMetaData(XJDatabase* database);
    ~XJDatabaseMetaData() override;

    XJDatabaseMetaData(const XJDatabaseMetaData&) = delete;
    XJDatabaseMetaData& operator=(const XJDatabaseMetaData&) = delete;

    void Dump() override;

    XJDatabase* GetDatabase() const { return m_pDatabase; }

    // Deletes every record; type, titles and flag stay.
    void Clear();

    static XJString GetAnalysisTypeName(int analysisType);

    // The ID lists skip group entries. Those that answer a count give the
    // length of the list they walked.
    int GetStateIDs(XJIntArray* ids) const;
    int GetFEMModelIDs(XJIntArray* ids) const;
    void GetGeometryIDs(XJIntArray* ids) const;
    int GetPartIDs(XJIntArray* ids) const;
    void GetScalarResultIDs(XJIntArray* ids) const;
    void GetVectorResultIDs(XJIntArray* ids) const;
    void GetDisplacementResultIDs(XJIntArray* ids) const;
    void GetElementResultIDs(XJIntArray* ids) const;
    void GetTransformationIDs(XJIntArray* ids) const;
    // Keeps repeated set IDs.
    void GetSetIDs(XJIntArray* ids) const;

    int GetNumStates() const;
    int GetNumScalarResults() const;
    int GetNumVectorResults() const;
    int GetNumDisplacementResults() const;
    int GetNumVisibilityResults() const;
    int GetNumTensorResults() const;
    int GetNumElementResults() const;

    // (result ID, section ID) per section, (result ID, -1) without sections.
    void GetScalarResultKeys(XJResultIDArray& keys) const;
    void GetVectorResultKeys(XJResultIDArray& keys) const;
    void GetDisplacementResultKeys(XJResultIDArray& keys) const;

    XJDataFEMPartInfo* FindPartInfo(const XJPartKey& key);
    const XJDataFEMPartInfo* FindPartInfo(const XJPartKey& key) const;

    // The positions of the entries that pass the filter (null: all results),
    // followed, when asked, by the positions of the group entries above
    // them in ascending group-ID order, each once.
    static void GetResultInfoIndices(const XJDataResultInfoINPArray& list, bool withGroups,
                                     XJIntArray* positions, const XJIntArray* filter);
    void GetScalarInfoIndices(bool withGroups, XJIntArray* positions,
                              const XJIntArray* filter) const
    {
        GetResultInfoIndices(m_apScalarInfo, withGroups, positions, filter);
    }
    void GetVectorInfoIndices(bool withGroups, XJIntArray* positions,
                              const XJIntArray* filter) const
    {
        GetResultInfoIndices(m_apVectorInfo, withGroups, positions, filter);
    }
    void GetDisplacementInfoIndices(bool withGroups, XJIntArray* positions,
                                    const XJIntArray* filter) const
    {
        GetResultInfoIndices(m_apDisplacementInfo, withGroups, positions, filter);
    }
    void GetTensorInfoIndices(bool withGroups, XJIntArray* positions,
                              const XJIntArray* filter) const
    {
        GetResultInfoIndices(m_apTensorInfo, withGroups, positions, filter);
    }
    void GetElementResultInfoIndices(bool withGroups, XJIntArray* positions,
                                     const XJIntArray* filter) const
    {
        GetResultInfoIndices(m_apElementResultInfo, withGroups, positions, filter);
    }

    // -- the metadata as an XML document ("MetaData" root) -----------------------------
    // Empties the node first (a declaration goes too), then writes the root
    // and one element per entry. False when an element could not be made or
    // a list holds a null entry: the document is then incomplete.
    bool WriteXml(TiXmlNode* node) const;
    // Clears the lists and reads them back from the node's first element,
    // which must be "MetaData". The six root members keep their values for
    // attributes that are missing. False for another root, or when an entry
    // could not be allocated (those read so far stay).
    bool ReadXml(const TiXmlNode* node);
    // One of the six result-info lists, one element named listName per entry.
    static bool WriteResultInfoListXml(TiXmlElement* parent, const XJString& listName,
                                       const XJDataResultInfoINPArray& list);
    static bool ReadResultInfoListXml(const TiXmlElement* parent, const XJString& listName,
                                      XJDataResultInfoINPArray& list);

    int m_analysisType;
    XJString m_sAnalysisTitle;
    XJString m_sAnalysisDescription;
    XJString m_sLoadCaseHeading;
    XJString m_sOccurrenceHeading;
    // 0 none; set by the data interface, and by the caching database while
    // it serves its cache file.
    int m_bPreComputedFeatures;
    XJDataFEMModelInfoINPArray m_apFEMModelInfo;
    XJDataStateInfoINPArray m_apStateInfo;
    XJDataFEMGeometryInfoINPArray m_apFEMGeometryInfo;
    XJDataResultInfoINPArray m_apScalarInfo;
    XJDataResultInfoINPArray m_apVectorInfo;
    XJDataResultInfoINPArray m_apDisplacementInfo;
    XJDataResultInfoINPArray m_apVisibilityResultInfo;
    XJDataResultInfoINPArray m_apTensorInfo;
    XJDataResultInfoINPArray m_apElementResultInfo;
    XJDataTransformationInfoINPArray m_apTransformationInfo;
    XJDataSetInfoINPArray m_apSetInfo;
    XJDataResultSectionInfoINPArray m_apResultSectionInfo;
    XJDataElementPropertiesINPArray m_apElementPropertyInfo;

private:
    XJDatabase* m_pDatabase; // not owned
};

#endif
