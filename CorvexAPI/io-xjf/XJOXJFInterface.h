// The data interface of the system's own XJF files, text or binary,
// registered as interface kind 1. The parser reads every block header at
// open time; block contents are loaded when a getter first needs them.
#ifndef XJOXJFINTERFACE_H
#define XJOXJFINTERFACE_H

#include "XJOArray.h"
#include "XJODataInterface.h"
#include "XJOString.h"
#include "XJOXJFStateInfoBlock.h"

#include <utility>
#include <vector>

class XJDataFEMElements;
class XJDataFEMPart;
class XJFCorvexTransformationBlock;
class XJFTransformationBlock;
class XJDataResultInfoINPArray;
class XJDataFEMGeometryInfoINPArray;
class XJDataStateInfoINPArray;
class XJDataTransformationInfoINPArray;
class XJDataResultSectionInfoINPArray;
class XJDataSetInfoINPArray;
class XJFBlock;
class XJBoundingBox;
class XJF2DPlotDataBlock;
class XJF2DPlotSeriesBlock;
class XJFElementBlock;
class XJFIndexedFaceSetBlock;
class XJFParser;

// *RESULTS mapping code <-> XJResultMapping.
int XJFMappingToResultMapping(int code);
int XJResultMappingToXJFMapping(int mapping);

class XJDataXJFInterface : public XJDataInterface
{
  public:
    explicit XJDataXJFInterface(XJCorvexAPIInstance* instance);
    ~XJDataXJFInterface() override;

    XJDataInterfaceInfo GetInterfaceInfo() const override;
    bool IsKnownDatabaseType(const XJStringArray& fileNames) override;
    XJDataInterface* CreateInstance(XJCorvexAPIInstance* instance) override;
    bool Open(const XJStringArray& fileNames, XJProgress* progress) override;
    bool Close() override;
    bool Reopen();
    bool GetMetaData(XJDatabaseMetaData* metaData, XJProgress* progress) override;
    bool GetGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                     XJProgress* progress) override;
    // The result object stays the caller's, also on failure.
    bool GetScalar(const XJFEMResultSpec& spec, XJDataScalarResult* result,
                   XJProgress* progress) override;
    bool GetVector(const XJFEMResultSpec& spec, XJDataVectorResult* result,
                   XJProgress* progress) override;
    bool GetDisplacement(const XJFEMResultSpec& spec, XJDataDisplacements* result,
                         XJProgress* progress) override;
    bool GetVisibility(const XJFEMResultSpec& spec, XJDataVisibilityResult* result,
                       XJProgress* progress) override;
    bool GetElementResult(const XJFEMResultSpec& spec, XJDataElementResult* result,
                          XJProgress* progress) override;
    bool GetTransformations(const XJFEMResultSpec& spec, XJDataTransformations* result,
                            XJProgress* progress) override;
    // The element set of one *SET block.
    bool GetSets(const XJFEMSetSpec& spec, XJDataSet* set, XJProgress* progress) override;
    bool Query(const XJFEMQuerySpec& spec, XJDataValueCollection* values,
               XJProgress* progress) override;

    virtual bool GetGeometryInfo(XJDataFEMGeometryInfoINPArray* list);
    virtual bool GetScalarResultInfo(XJDataResultInfoINPArray* list);
    virtual bool GetVectorResultInfo(XJDatabaseMetaData* metaData);
    virtual bool GetDisplacementInfo(XJDataResultInfoINPArray* list);
    virtual bool GetVisibilityResultInfo(XJDataResultInfoINPArray* list);
    virtual bool GetElementResultInfo(XJDataResultInfoINPArray* list);
    virtual bool GetTransformationInfo(XJDataTransformationInfoINPArray* list);
    virtual bool GetStateInfo(XJDataStateInfoINPArray* list);
    virtual bool GetResultSectionInfo(XJDataResultSectionInfoINPArray* sections,
                                      XJDataResultInfoINPArray* scalars,
                                      XJDataResultInfoINPArray* vectors);
    virtual bool GetSetInfo(XJDataSetInfoINPArray* list);

    XJFBlock* FindScalarBlock(int resultID, int sectionID) const;
    XJFBlock* FindVectorBlock(int resultID, int sectionID) const;
    XJFBlock* FindPositionResultBlock(int resultID) const;
    const XJFStateInfoItem* FindStateInfo(int stateID) const;
    int GetStepIndexOfState(int stateID) const;
    int GetGeometryIDOfStep(int stepIndex) const;
    int GetPartBlockID(int partIndex, int selector, int stateID);

    // takeNodes: no later part of the geometry uses the node block, so the
    // part may take its arrays rather than a copy when it uses every node.
    XJDataFEMPart* CreateFEMPart(XJFIndexedFaceSetBlock* block, int partID, bool takeNodes);
    XJDataFEMPart* CreateFEMPart(XJFElementBlock* block, int partID, bool takeNodes);
    bool CreateFEMElementExpansion(XJDataFEMElements* elements, XJFElementBlock* block);
    bool ReadElementProperties(XJDataFEMElements* elements, int elementBlockID);

    bool ApplyScalarResultBlock(XJDataFEMGeometry* geometry, XJFBlock* block,
                                XJDataScalarResult* result);
    bool ApplyVectorResultBlock(XJDataFEMGeometry* geometry, XJFBlock* block,
                                XJDataVectorResult* result);
    bool ApplyElementResultBlock(XJDataFEMGeometry* geometry, XJFBlock* block,
                                 XJDataElementResult* result);

    bool ApplyDisplacementResultBlock(XJDataFEMGeometry* geometry, XJFBlock* block,
                                      XJDataDisplacements* displacements, bool relative);
    bool CreateDisplacementFromVector(const XJFEMResultSpec& spec,
                                      XJDataDisplacements* displacements, XJProgress* progress);

    bool GetCorvexTransformations(XJFCorvexTransformationBlock* block, int stateID, int resultID,
                                  XJDataFEMGeometry* geometry, XJDataTransformations* result);
    // step: 1-based position of the step in the block.
    bool GetOldTransformations(XJFTransformationBlock* block, int step, int resultID,
                               XJDataFEMGeometry* geometry, XJDataTransformations* result);

    bool ComputeIndices(XJFEMQuerySpec& query);
    bool QueryValues(const XJFEMQuerySpec& query, XJDataValueCollection* values, XJFBlock* block,
                     int stateID, int resultID);

    // Plots: the *2DPLOTDATA blocks first, then the *2DPLOTSERIES blocks.
    int GetNumPlots() override;
    XJString GetPlotName(int plotIndex) override;
    int GetPlotIndex(int plotBlockID) override;
    int GetPlotNumXVariables(int plotIndex) override;
    int GetPlotNumYVariables(int plotIndex) override;
    // The x variables: a table's columns, or the x axis of a series plot.
    XJStringArray GetPlotVariableNames(int plotIndex) override;
    XJStringArray GetPlotVariableUnits(int plotIndex) override;
    XJStringArray GetPlotVariableNameList(int plotIndex) override;
    XJStringArray GetPlotVariableUnitList(int plotIndex) override;
    bool GetPlotValues(int plotIndex, int xVariable, int yVariable, XJFloatArray* xValues,
                       XJFloatArray* yValues) override;
    // The box of the node blocks the parts of the state's geometry step use.
    bool GetGeometryBoundingBox(int stateID, XJBoundingBox* box);
    bool GetNodeBlockBoundingBox(int nodeBlockID, XJBoundingBox* box);
    bool IsCompressed() const;
    bool HasGeometryBlock() const;
    int AddNewScalarResultID();
    int AddNewVectorResultID();
    // Every properties block's group as a sub-group of the given group.
    bool GetProperties(XJPropertyGroupAPI* properties) override;
    // Category-0 textures into the image manager of the API instance's data
    // manager, once; names already there keep their image.
    bool LoadTexturesIntoImageManager();
    // Loaded; null for an index of the other kind or a failed load.
    XJF2DPlotDataBlock* Get2DPlotDataBlock(int plotIndex);
    XJF2DPlotSeriesBlock* Get2DPlotSeriesBlock(int plotIndex);
    // Both blocks a plot index may name; false (the error cleared) when
    // loading one failed.
    bool GetPlotBlocks(int plotIndex, XJF2DPlotDataBlock** data, XJF2DPlotSeriesBlock** series);

    // Derived objects the file stores already computed, named by the text
    // blocks of the items (XJOXJFInterfacePrecomputed.cpp). False without
    // an error when the file holds nothing for the item and state.
    bool GetCutPlane(XJFrame* frame, XJCutPlane* settings, int stateID, int partID,
                     XJDisplayCutPlane* cutPlane) override;
    bool GetCutSurface(XJFrame* frame, XJCutSurface* settings, int stateID, int partID,
                       XJDisplayCutSurface* cutSurface) override;
    bool GetIsoSurface(XJFrame* frame, XJIsoSurface* settings, int stateID, int partID,
                       XJDisplayIsoSurface* isoSurface) override;
    bool GetParticleTrace(XJFrame* frame, XJParticleTrace* settings, int stateID,
                          XJDisplayParticleTrace* trace) override;
    // The line of the state in the text of the item with the keyword and
    // ID; empty when the file has none.
    XJString FindPrecomputedStateLine(const char* keyword, int itemID, int stateID);

    XJFParser* GetParser() const { return m_pParser; }
    int GetNumStateInfos() const { return static_cast<int>(m_aStateInfo.size()); }
    const XJFStateInfoItem& GetStateInfoItem(int i) const { return m_aStateInfo[i]; }

  protected:
    bool ComputeStepInfo();
    bool ReadStateInfoBlocks();
    // Sorts the state records' IDs for FindStateInfo; called whenever the
    // records are made anew.
    void IndexStateInfo();
    bool HasPrecomputedItems();
    // Loads a block; a failure is raised here with the block's error as the cause.
    bool LoadBlock(XJFBlock* block, const char* location);
    void ClearAll();
    // GetScalar and GetVector: the *RESULTS blocks of the step in effect.
    bool GetStepResults(const XJFEMResultSpec& spec, bool vector, void* result,
                        XJProgress* progress);

    XJFParser* m_pParser;
    std::vector<XJFStateInfoItem> m_aStateInfo;
    // (state ID, record position) sorted, the first record of an ID first;
    // a history curve asks for every state, which a scan made quadratic.
    // Not indexed (short of memory, or before an open) the records are
    // scanned.
    std::vector<std::pair<int, int>> m_stateInfoByID;
    bool m_bStateInfoIndexed;
    XJIntArray m_aiGeoStepNumbers;
    XJIntArray m_aiGeoStepGeometryIDs;
    // Whether m_aiGeoStepNumbers ascend, known once they are read.
    bool m_bGeoStepsAscend;
    int m_iPartListGeometryID;
    XJIntArray m_aiPartBlockIDs;
    XJIntArray m_aiPartNodeBlockIDs;
    bool m_bTexturesLoaded;
    XJIntArray m_aiScalarResultIDs;
    XJIntArray m_aiVectorResultIDs;
};

#endif
