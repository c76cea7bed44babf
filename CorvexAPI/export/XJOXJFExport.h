// Writes a database as an XJF file, text or binary, optionally with
// compressed data sections. Part blocks go out as they are made; the
// geometry, state-info and step blocks collect steps and go out last, after
// every block they name.
#ifndef XJOXJFEXPORT_H
#define XJOXJFEXPORT_H

#include "XJOArray.h"
#include "XJOError.h"
#include "XJOIdArrays.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOInfoHandler.h"
#include "XJOXJFParser.h"

#include <memory>
#include <vector>

class XJDatabase;
class XJDataFEMGeometry;
class XJDataFEMPart;
class XJDataFEMPartInfo;
class XJDataPartDisplacements;
class XJDataPartScalarResult;
class XJDataPartVectorResult;
class XJDataSet;
class XJDataState;
class XJElementExpansionManager;
class XJFCorvexDisplacementBlock;
class XJFCorvexGeometryBlock;
class XJFCorvexPositionResultBlock;
class XJFCorvexScalarBlock;
class XJFCorvexStateInfoBlock;
class XJFCorvexTransformationBlock;
class XJFCorvexVectorBlock;
class XJFCorvexVisibilityBlock;
class XJDataPartVisibilityResult;
struct XJFElementGroup;
class XJFParser;
class XJNodes;
class XJPartIFS;
class XJProgress;
class XJFrame;
class XJFrameGenerator;
class XJFrameSet;
class XJPart;
class XJPartElementResult;
class XJPropertyGroup;
class XJPropertyGroupAPI;
class XJRGBImage;
class XJView;

class XJFExportSettings
{
  public:
    XJFExportSettings();

    XJString fileName;
    bool binary;
    bool compress;
    bool exportTextures;
    bool startAnimation;
    bool exportGeometry;
    bool exportResults;
    bool exportTransformations;
    bool exportSets;
    bool visiblePartsOnly;
    bool firstOrderNodesOnly;
    bool exportAllSets;
    bool exportElementExpansions;
    bool exportElementProperties;
    XJIntArray stateIDs;
    XJIntArray femModelIDs;
    XJResultIDArray scalarResultIDs;
    XJResultIDArray vectorResultIDs;
    XJIntArray displacementResultIDs;
    XJResultIDArray elementResultIDs;
    XJIntArray visibilityResultIDs;
    XJIntArray transformationResultIDs;
    bool loadOnDemand;
    bool localPositions;
    bool localResults;
};

struct XJFElementBlockRecord
{
    int elementBlockID;
    int geometryID;
    int partID;
};

class XJFExport : public XJObject, public XJErrorBase
{
  public:
    XJFExport();
    ~XJFExport() override;

    XJFExport(const XJFExport&) = delete;
    XJFExport& operator=(const XJFExport&) = delete;

    virtual bool CreateXJFFile();
    virtual bool CloseOutputFile();
    virtual bool ExportData(XJDatabase* database, XJProgress* progress);
    virtual void Reset();
    virtual XJFCorvexDisplacementBlock* FindResultBlock(XJDatabase* database, int resultID,
                                                        bool create, int blockID);

    bool ExportDatabase(XJDatabase* database, XJProgress* progress);
    void SetFileName(const XJString& fileName) { settings.fileName = fileName; }
    // A box of nx x ny x nz unit hexahedra with synthetic results, written
    // word by word: always binary and uncompressed.
    bool Export3DGrid(int nx, int ny, int nz, int numScalarResults, int numVectorResults);
    bool Write3DGridScalars(int count, int nx, int ny, int nz);
    bool Write3DGridVectors(int count, int nx, int ny, int nz);

    virtual bool WriteUndefinedInt();
    virtual bool WriteInt(int value);
    virtual bool WriteFloat(float value);
    virtual bool WriteData(const void* data, int count);
    bool WriteMetaBlocks();
    // The information block 40001: application, engine version, export date.
    bool WriteExportInfo();

    // Geometry.
    bool WriteGeometry(XJDatabase* database, XJProgress* progress);
    bool WriteNodes(const XJNodes* nodes, int blockID, const XJIntArray* subset = nullptr,
                    const float* transformation = nullptr);
    bool WriteElements(const XJDataFEMPart* part, int blockID,
                       const XJDataFEMPartInfo* partInfo = nullptr);
    // A *CROSSECTIONS and a *DIRECTIONS block for the group whose first
    // element is first, named by the group; nothing when that element has
    // no section.
    bool WriteElementExpansions(const XJElementExpansionManager* expansions, XJFElementGroup* group,
                                int first);
    bool WriteElementProperties(const XJDataFEMPart* part, int elementBlockID);
    bool WriteIndexedFaceSet(const XJPartIFS* faceSet, int partID, int blockID,
                             const XJDataFEMPartInfo* partInfo = nullptr,
                             const XJIntArray* nodeMap = nullptr);
    int GetFirstItemIDOfGeometry(int geometryID) const;
    int FindElementBlockID(int geometryID, int partID) const;
    bool IsStateExported(const XJDataState* state) const;
    int GetNumExportStates(XJDatabase* database) const;
    XJDataState* GetExportState(XJDatabase* database, int k) const;

    // Results.
    bool WriteResults(XJDatabase* database, XJProgress* progress);
    bool WriteScalarResults(XJDatabase* database);
    bool WriteVectorResults(XJDatabase* database);
    // Scalar and vector results alike: one step block per result key, one
    // step per exported state, one *RESULTS block per part with values.
    template <class Kind> bool WriteStepResults(XJDatabase* database);
    bool WriteDisplacementResults(XJDatabase* database);
    bool WriteTransformations(XJDatabase* database);
    bool WriteTransformationResult(const float* matrix, int blockID, int elementBlockID,
                                   int faceSetBlockID);
    bool Write1DResults(const XJDataPartScalarResult& result, int blockID, int mapToID,
                        const XJIntArray* indexMap, int mapping, bool polygonModel);
    bool Write3DResults(const XJDataPartVectorResult& result, int blockID, int mapToID,
                        const XJIntArray* indexMap, bool polygonModel);
    virtual bool WriteDisplacementResults(const XJDataPartDisplacements& result, int blockID,
                                          int mapToID, const XJNodes* undisplaced,
                                          const XJIntArray* indexMap);
    XJFCorvexScalarBlock* FindScalarBlock(const XJResultID& key, bool create, int blockID);
    XJFCorvexVectorBlock* FindVectorBlock(const XJResultID& key, bool create, int blockID);
    XJFCorvexTransformationBlock* FindTransformationBlock(int resultID, bool create, int blockID);
    XJFCorvexPositionResultBlock* FindPositionResultBlock(int resultID, bool create, int blockID);
    XJFCorvexVisibilityBlock* FindVisibilityBlock(int key, bool create, int blockID);
    // 1.0 for a visible element, 0.0 for a hidden one, per element.
    bool WriteVisibilityResults(const XJDataPartVisibilityResult& result, int blockID, int mapToID,
                                const XJIntArray* indexMap);
    // One part's element values (beam and shell results) as a
    // *POSITIONRESULTS block; elementBlockID -1 with no part writes them
    // unmapped.
    bool WriteElementResults(const XJPartElementResult& result, int blockID, int elementBlockID,
                             const XJPart* part);

    // States and sets.
    bool WriteStateInfo(XJDatabase* database);
    // With a frame set (and not every set asked for), only the sets its
    // generator shows.
    bool WriteSets(XJDatabase* database, XJProgress* progress,
                   const XJFrameSet* frameSet = nullptr);

    // Frames of a view as an export walks them: the frame sets in view
    // order, all frames of each, or only the first of a mode-shape one.
    static XJFrameSet* GetCurrentFrameSet(const XJView* view);
    static int GetNumExportFrames(const XJView* view);
    // The generator's states, models and results as the export's filters;
    // the scalar results include those of the frame set's derived objects.
    bool ApplyFrameGeneratorSettings(const XJFrameGenerator* generator);
    static XJFrame* GetExportFrame(const XJView* view, int k);
    // The state of the record the view geometry made for export frame k;
    // -1 when there is none (a frame of no database has none).
    int GetExportFrameStateID(int k) const;

    // Derived objects of the view's current frame set, as computed in every
    // export frame, each tied to its blocks by one text block
    // (XJOXJFExportPrecomputed.cpp).
    bool ExportPrecomputedItems(XJView* view, XJProgress* progress);
    bool ExportCutplanes(XJView* view, XJProgress* progress);
    bool ExportCutSurfaces(XJView* view, XJProgress* progress);
    bool ExportIsoSurfaces(XJView* view, XJProgress* progress);
    bool ExportParticleTraces(XJView* view, XJProgress* progress);
    // The state info the view export fills, made on first use; null when it
    // cannot be allocated.
    XJFCorvexStateInfoBlock* GetStateInfoBlock();
    // One part entry of a surface item: its geometry, then its scalar,
    // contour and vector blocks; the text gets "item,scalar,contour,vector".
    bool WritePrecomputedPart(const XJPart& part, bool transformed, int itemID, int& resultID,
                              XJString& text, int* mapping);
    // Values (dimension 1) or vectors (dimension 3), count of them, as one
    // result block of the given mapping code.
    bool WriteGridResult(int dimension, const float* values, const XJVector* vectors, int count,
                         int blockID, int mapToID, int mapping);
    // The text block of one item, under the next text block ID.
    bool WriteItemText(const XJString& text, const char* location);

    // The frames of a view as geometry steps and state records, and the
    // values their parts show (XJOXJFExportView.cpp). A polygon model
    // writes the drawn surfaces as polygon elements over the nodes they
    // use; otherwise the data-model parts go out.
    bool ExportViewGeometry(XJView* view, bool polygonModel, XJProgress* progress);
    bool ExportPolygonModelResults(XJView* view, bool polygonModel, XJProgress* progress);
    // A drawn surface as an *ELEMENTS block of polygon-shaped elements,
    // runs of one polygon size to one group; an outline part writes its
    // feature edges as beams. Polygons the part hides are left out.
    bool WriteIndexedFaceSet(const XJPart* part, const XJPartIFS* faceSet, int partID,
                             int blockID, const XJDataFEMPartInfo* partInfo,
                             const XJIntArray* nodeMap, bool outline);
    static int GetElementTypeForPolygonSize(int n);
    // With firstOrderNodesOnly: the corner faces of every element face in
    // a part's face set, the polygons its filters hide too, and the
    // faceless elements the set mode shows, over the corner nodes only;
    // false without elements behind the part or when the visible sets'
    // elements cannot be found.
    bool ExportFirstOrderPolys(const XJPart& part, const XJDataFEMPartInfo* partInfo,
                               int blockID);
    // The value positions of a result of the mapping that go with that
    // surface; mappings other than per node, element and element node are
    // refused (2002).
    bool GetFirstOrderResultMapping(const XJPart& part, int mapping, XJIntArray& map);

    // The view's and frame sets' property groups as properties blocks,
    // binary files only (XJOXJFExportSettings.cpp).
    virtual bool ExportSettings(XJView* view, XJProgress* progress, bool polygonModel);
    virtual bool ExportFrameSetSettings(XJView* view, XJFrameSet* frameSet, XJFrameSet* first,
                                        bool polygonModel);
    // One block per sub-group.
    virtual bool ExportPropertyGroup(XJPropertyGroupAPI& group);
    // The view drawn off screen at the preview size, as the texture block
    // "Snapshot" (XJOXJFExportSnapshot.cpp).
    bool ExportSnapshot(XJView* view, XJProgress* progress);
    bool ExportTexture(XJRGBImage* image, bool isSnapshot);
    // The images the view's parts use as textures, one block each.
    bool ExportPartTextures(XJView* view);
    // An annotation anchor on a part, renumbered to what a polygon model
    // holds of the part (found in the frame set's first frame that has it);
    // its geometry becomes the file's one geometry in every export.
    bool ConvertAnnotationAnchor(bool polygonModel, XJFrameSet* frameSet, XJPropertyGroup& group,
                                 int typeProperty, int itemProperty);
    // The states of the export frames of the frame set with the ID.
    bool GetFrameSetStateIDs(const XJView* view, int frameSetID, XJIntArray& out) const;

    // Which elements of a part its element block holds: Unknown elements
    // have no node list a file can carry, so values, sets and the block
    // itself all leave them out by this one rule. Empty when all are kept.
    static bool GetWrittenElementIndices(const XJDataFEMPart* part, XJIntArray& kept,
                                         bool* allKept);

    XJFParser* GetParser() { return &parser; }

    XJFExportSettings settings;
    XJString appInfo;
    // A preview picture of the view in binary view exports.
    bool writePreviewImage = false;
    int previewWidth = 640;
    int previewHeight = 400;

    int nextPropertiesBlockID;
    int nextItemID;
    int nextResultBlockID;
    int nextStepNumber;
    int nextInternalStringID;
    int nextCrossSectionsID;
    int nextDirectionsID;
    int nextElementPropertiesID;
    int nextTextureID;

    XJIntArray exportedGeometryIDs;
    XJIntArray firstItemIDs;
    std::vector<XJFElementBlockRecord> elementBlockRecords;

  protected:
    // CreateXJFFile has the parser write a temporary beside the target;
    // the close of a whole export puts it in place, anything else leaves
    // what stood there.
    // Creates the file, runs the body and closes the file; a failure of
    // any of them, or memory refused anywhere on the way, removes it.
    template <class Body> bool RunExport(const char* location, Body body)
    {
        // Called through a plain pointer: wrapping the body must not
        // allocate, or memory refused there would escape the guard.
        return RunExportWith(
            location, [](void* b) { return (*static_cast<Body*>(b))(); }, &body);
    }
    bool RunExportWith(const char* location, bool (*body)(void*), void* context);

  private:
    // Held in place: an exporter always has its parser.
    XJFParser parser;
    std::unique_ptr<XJFCorvexGeometryBlock> geometryBlock;
    std::unique_ptr<XJFCorvexStateInfoBlock> stateInfoBlock;
    std::vector<std::unique_ptr<XJFCorvexScalarBlock>> scalarBlocks;
    std::vector<std::unique_ptr<XJFCorvexVectorBlock>> vectorBlocks;
    std::vector<std::unique_ptr<XJFCorvexDisplacementBlock>> displacementBlocks;
    std::vector<std::unique_ptr<XJFCorvexTransformationBlock>> transformationBlocks;
    std::vector<std::unique_ptr<XJFCorvexVisibilityBlock>> visibilityBlocks;
    std::vector<std::unique_ptr<XJFCorvexPositionResultBlock>> positionResultBlocks;
    // The scale the displacement block being written declares: its result
    // blocks hold the shown positions unscaled by it, so that the reader's
    // scaling shows them where they were.
    float displacementScale = 1.0f;
    // Per export frame the block of each part it writes (-1 for a part
    // with nothing written), for the values written after the geometry.
    std::vector<std::vector<int>> viewPartBlockIDs;
};

// Exports what a view shows.
class XJFExExporter : public XJFExport
{
  public:
    // The view's surfaces as a polygon model with the derived objects
    // computed for every frame.
    bool ExportPolygonModel(XJView* view, XJProgress* progress, bool applyViewSettings);
    // The view's frames with their data-model parts as they are; the
    // derived objects stay out, the reader cuts them from the model again.
    bool Export(XJView* view, XJProgress* progress, bool applyViewSettings);

  private:
    bool ExportView(XJView* view, XJProgress* progress, bool applyViewSettings, bool polygonModel,
                    const char* location);
};

namespace XJOXJFExportImpl
{
// A progress sub-range for one stage, given back however the stage ends.
class ProgressRange
{
  public:
    ProgressRange(XJProgress* progress, int from, int to)
        : m_pProgress(progress), m_saved(XJProgress::PushRange(progress, from, to))
    {
    }
    ~ProgressRange() { XJProgress::PopRange(m_pProgress, m_saved); }
    ProgressRange(const ProgressRange&) = delete;
    ProgressRange& operator=(const ProgressRange&) = delete;

  private:
    XJProgress* m_pProgress;
    XJIntRange m_saved;
};
} // namespace XJOXJFExportImpl

#endif
