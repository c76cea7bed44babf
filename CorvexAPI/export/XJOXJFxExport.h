// Writes the frame sets of views into an XJFx archive: one case folder per
// frame set and one database folder per data source, reused by later cases
// of the same source. Written so far: the element model (the FEM parts as
// they are), the polygon model (the surfaces the view draws), the results
// the frames show, part transformations, element sets (element model), the
// state information and the embedded 2D plots.
#ifndef XJOXJFXEXPORT_H
#define XJOXJFXEXPORT_H

#include "XJOError.h"
#include "XJOObject.h"
#include "XJOOutputFile.h"
#include "XJOString.h"

#include <memory>

class TiXmlElement;
class XJDatabase;
class XJDataFEMPart;
class XJElementExpansionManager;
class XJDataPartDisplacements;
class XJDataPartScalarResult;
class XJDataPartVectorResult;
class XJDataPartVisibilityResult;
class XJCutPlaneGrid;
class XJDerivedObjectSettings;
struct XJFxPrecomputedItemPart;
struct XJFxPrecomputedItemState;
class XJVector;
class XJFloatRange;
class XJFrame;
class XJFrameSet;
class XJFxAccess;
class XJFxDatabase;
class XJFxGeometryBlock;
struct XJFxViewportConfiguration;
class XJIntArray;
class XJNodes;
class XJProgress;
class XJPart;
class XJPartElementResult;
class XJPartIFS;
class XJPropertyGroupAPI;
class XJPropertyValue;
class XJRGBImage;
class XJView;
class XJZipMemFile;
template <class T> class XJRef;
struct XJFxGeometryState;

// The vendor number this program's own exports (the command and the report
// capture) write into the file information, so that readers can tell them.
constexpr int XJFX_CORVEX_PELTA_VENDOR_ID = 1;

struct XJFxExportSettings
{
    bool PolygonModel = true;
    bool VisiblePartsOnly = true;
    bool StartAnimOnOpen = true;
    bool FirstOrderNodesOnly = false;
    bool ExportAllSets = false;
    bool DetectOutlineOnly = true;
    bool Export2DPlots = true;
    bool ExportCrossSections = false;
    bool ExportElementProperties = false;
    bool UnscaledDisplacements = false;
    bool SavePreviewImage = false;
    int PreviewImageWidth = 640;
    int PreviewImageHeight = 400;
    bool HideOverlaysInSnapshot = true;
    bool RawTextures = true;
    int CompressionLevel = 6;
    bool EncryptFile = false;
    XJString Password;
    bool Signature = false;
    bool RelativeValues = false;
    bool TextDataFiles = false;
    XJString VendorName;
    int VendorID = -1;
    XJString ExportApplication;
    XJString CaseName;
    XJString Description;
};

// A new, empty file of a unique hidden name beside the target (".NAME.XXXXXX"
// in its folder, so that moving it over the target is a rename on one file
// system): the working copy an archive is written to before it replaces
// the target. Blank when none could be made.
XJString XJFxMakeWorkingCopy(const XJString& target);

class XJFxExport : public XJObject, public XJErrorBase
{
  public:
    XJFxExport();
    ~XJFxExport() override;
    XJFxExport(const XJFxExport&) = delete;
    XJFxExport& operator=(const XJFxExport&) = delete;

    virtual bool WriteSnapshot(XJView* view, const XJString& entry);
    // Draws the view off-screen at the preview size; WriteSnapshot's one
    // step that needs a display.
    virtual bool RenderSnapshot(XJView* view, XJRGBImage* image);

    bool Create(const XJString& fileName);
    bool Create(XJZipMemFile* memFile);
    // Appending works on a copy (of a file on disk, in the same folder) that
    // replaces the original only when every case went in and Close
    // succeeded: a failed append leaves the user's file as it was.
    bool OpenForAppend(const XJString& fileName);
    bool OpenForAppend(XJZipMemFile* memFile);
    int AddCase(XJView* view, XJProgress* progress, int frameSetIndex, bool reuseDatabases);
    bool Close();
    bool CanReadMainDocument();
    // False, with the reason, when the archive opened for appending carries
    // a digital signature and the case would go in without one: the one
    // signature covers every case, and the file would no longer open. Asked
    // once the main document reads, before anything is written.
    bool CanAppendKeepingProtection();
    bool SetViewportConfiguration(const XJFxViewportConfiguration& configuration);
    bool SetCustomConfigurationItem(const XJString& name, const XJString& value);

    XJFxExportSettings& GetSettings() { return m_settings; }
    XJFxAccess* GetAccess() { return m_pAccess; }

    // Shared operations of the export steps.
    int FindReusableDatabase(XJFrameSet* frameSet);
    bool MatchesExportInfo(XJFxDatabase* database, XJFrameSet* frameSet);
    int GetNumFramesToExport(XJFrameSet* frameSet) const;
    // The default scale factor a displacement block of the result is
    // written with.
    float GetStoredDisplacementScale(XJDatabase* source, int displacementID) const;
    XJFrame* GetFrame(XJFrameSet* frameSet, int i) const;
    static int GetElementTypeForPolygonSize(int corners);
    bool IsOutlineOnly(XJFrameSet* frameSet) const;
    XJFxGeometryState* FindGeometryEntry(XJFxGeometryBlock* block, XJFrame* frame) const;
    // Polygon model with filtered fringes: the polygons shown change state
    // by state, so every frame is a geometry of its own.
    bool IsGeometryPerState(XJFrameSet* frameSet) const;
    // The geometry state frame j of the frame set is written on.
    XJFxGeometryState* FindFrameGeometry(XJFxGeometryBlock* block, XJFrameSet* frameSet,
                                         XJFrame* frame, int j) const;

    // Block writers.
    bool WriteNodes(XJFxDatabase* database, const XJNodes* nodes, int blockID,
                    const XJIntArray* mapping, const float* matrix);
    bool WriteElements(XJFxDatabase* database, XJDataFEMPart* part, int blockID);
    // One record per slot of the manager, empty slots included, so that the
    // elements' indices stay valid.
    bool WriteCrossSections(XJFxDatabase* database, const XJElementExpansionManager* manager,
                            int blockID);
    // A face set as an element block: points, lines, triangles, quads and
    // 6- and 8-node faces (corners first). Polygons of other sizes become
    // triangle fans, so that they keep their area. The display part (or
    // none) says which polygons are hidden.
    // The element type a polygon of that many corners is written as
    // (triangles for the sizes no type holds, as fans).
    static int WrittenElementType(int corners);
    // The polygon behind each element the face set writer makes, in the
    // element block's order: hidden polygons left out, a fan's polygon once
    // per triangle. Results on the polygons follow this order.
    static bool GetWrittenPolygons(const XJPart* part, const XJPartIFS* ifs, XJIntArray* polygons);
    bool WriteIndexedFaceSet(XJFxDatabase* database, const XJPart* part, const XJPartIFS* ifs,
                             int blockID, const XJIntArray* mapping, bool outlineOnly);
    // A face set as an indexed face set block over the node block of the
    // same id.
    bool WriteIndexedFaceSet(XJFxDatabase* database, const XJPartIFS* ifs, int blockID,
                             const XJIntArray* mapping);

    // Values blocks of one part's result. Each writes one block, true on
    // success; a null result writes nothing and is a success. Index lists
    // pick the item written at each position (polygon order); an entry
    // outside the values gives an undefined item. Mapping 99 takes the
    // result's own.
    bool Write1DResults(XJFxDatabase* database, const XJDataPartScalarResult* result, int blockID,
                        int mapToBlockID, const XJFloatRange& legendRange,
                        const XJIntArray* indices, int mapping);
    bool Write3DResults(XJFxDatabase* database, const XJDataPartVectorResult* result, int blockID,
                        int mapToBlockID, const XJIntArray* indices, float maxLength,
                        int mapping);
    // Displaced positions, brought to scale 1 against the part's nodes
    // unless UnscaledDisplacements asks for them as shown.
    bool WriteDisplacementResults(XJFxDatabase* database, const XJDataPartDisplacements* result,
                                  int blockID, int mapToBlockID, const XJNodes* partNodes,
                                  const XJIntArray* indices);
    bool WriteVisibilityResult(XJFxDatabase* database, const XJDataPartVisibilityResult* result,
                               int blockID, int mapToBlockID, const XJIntArray* indices);
    // One entry per element of the part, at free positions inside it.
    bool WriteElementResults(XJFxDatabase* database, const XJPartElementResult* result,
                             int blockID, int mapToBlockID, const XJPart* part);

    // The results the frames show, one result block per result and a
    // values block per exported part and frame; after the geometry step,
    // whose block names the parts' block ids.
    bool ExportResults(XJFxDatabase* database, XJFxGeometryBlock* geometry, XJFrameSet* frameSet,
                       XJProgress* progress);
    // The value position behind each item the polygon model wrote for the
    // part (node block order for per-node values, element block order
    // otherwise).
    bool GetWrittenItemList(const XJPart* part, int mapping, bool outlineOnly, XJIntArray* list);

    // The element sets of the frame set's database (the visible ones, or
    // all that are loaded with ExportAllSets) as Set blocks over the element
    // blocks the geometry step wrote.
    bool ExportSet(XJFxDatabase* database, XJFxGeometryBlock* geometry, XJFrameSet* frameSet,
                   XJProgress* progress);

    // The matrices the exported parts carry, under transformation result 1
    // (a new id when result 1 already holds these states for another case),
    // when some part is moved.
    // Some exported part of some exported frame is moved by a matrix.
    bool HasPartTransformations(XJFrameSet* frameSet) const;
    bool ExportPartTransformationMatrices(XJFxDatabase* database, XJFrameSet* frameSet,
                                          XJFxGeometryBlock* geometry, bool perState);

    // The values behind the first-order polygons of the part's shown element
    // faces: part nodes (mapping 1, ascending), elements once per shown face
    // (2) or element-node positions (3); other mappings give an empty list.
    bool GetFirstOrderResultMapping(const XJPart* part, int mapping, XJIntArray* list);
    // With FirstOrderNodesOnly: the corner polygons of the element faces the
    // part shows (and of its elements without faces that the set filter
    // keeps) over the corner nodes they use, as a node block and an element
    // block under the block id; empty blocks when nothing is shown.
    bool ExportFirstOrderPolys(XJFxDatabase* database, XJFrameSet* frameSet, const XJPart* part,
                               int blockID);

    // The derived display objects of the frame set as computed for each
    // frame, one precomputed item block per object (polygon model only):
    // cut planes, cut surfaces, iso-surfaces, iso-volumes and particle
    // traces, stopping at the first step that fails.
    bool ExportPrecomputedItems(XJFxDatabase* database, XJFrameSet* frameSet, int caseID,
                                XJProgress* progress);
    bool ExportCutplanes(XJFxDatabase* database, XJFrameSet* frameSet, int caseID,
                         XJProgress* progress);
    bool ExportCutSurfaces(XJFxDatabase* database, XJFrameSet* frameSet, int caseID,
                           XJProgress* progress);
    bool ExportIsoSurfaces(XJFxDatabase* database, XJFrameSet* frameSet, int caseID,
                           XJProgress* progress);
    bool ExportIsoVolumes(XJFxDatabase* database, XJFrameSet* frameSet, int caseID,
                          XJProgress* progress);
    // One item per trace, one state per frame: the trace's points as a
    // Nodes block (n + frame), its times, scalars (relative to the legend
    // with RelativeValues) and vectors as values blocks of their own.
    bool ExportParticleTraces(XJFxDatabase* database, XJFrameSet* frameSet, int caseID,
                              XJProgress* progress);

    bool ExportGeometry(XJFxDatabase* database, XJFxGeometryBlock* block, XJFrameSet* frameSet,
                        XJIntArray* apiIDs, XJIntArray* fileIDs, XJProgress* progress);
    bool ExportStateInfo(XJFxDatabase* database, XJFrameSet* frameSet, XJProgress* progress);
    bool Export2DPlotData(XJFxDatabase* database, int* firstPlotBlockID, XJView* view);
    bool WritePlotDatabase(int* databaseID, int caseID, int* firstPlotBlockID, XJView* view,
                           XJProgress* progress);
    bool WriteDatabase(XJFrameSet* frameSet, int* databaseID, XJPropertyGroupAPI* group,
                       int caseID, XJIntArray* apiIDs, XJIntArray* fileIDs,
                       int* firstPlotBlockID, XJView* view, XJProgress* progress);
    bool WriteCase(XJView* view, XJFrameSet* frameSet, XJPropertyGroupAPI* group, int caseID,
                   int databaseID, int firstPlotBlockID);
    // Makes the properties refer to what the file holds: model id 1, the
    // logo as an entry named in the case element, plot curves by block id.
    // Rewrites the stored properties (and snapshot) of a case already in
    // the archive from the view; -1 takes the current frame set.
    bool UpdateCaseProperties(int caseID, XJView* view, int frameSetIndex);
    // Every texture image the parts of the view's frame sets use, once, as
    // an entry of the case folder's Textures folder.
    bool ExportPartTextures(XJView* view, const XJString& folder);
    // An image held by the value is written as an entry of the case
    // folder's Textures folder and the value becomes that entry's name; a
    // value without an image becomes an empty string.
    bool ExportRGBImageProperty(XJPropertyValue* value, const XJString& folder,
                                const XJString& name);
    // An annotation anchor of the properties made to name what the file
    // holds: in the polygon model the written node or element position (an
    // element node becomes its node), the file's geometry id, model 1.
    bool RemapAnnotationAnchor(XJFrameSet* frameSet, XJPropertyGroupAPI* group, int typeID,
                               int itemID);
    XJString TextureEntryName(const XJRGBImage* image, const XJString& folder) const;
    bool ModifyProperiesForExport(XJPropertyGroupAPI* group, XJView* view, XJFrameSet* frameSet,
                                  TiXmlElement* caseElement, const XJString& folder,
                                  int firstPlotBlockID);

    int NextNodesBlockID;
    int NextResultsBlockID;
    int NextResultValuesBlockID;
    int NextPrecomputedItemBlockID;
    // Element results are written with global positions and values unless
    // these are set.
    bool LocalElementResultPositions = false;
    bool LocalElementResultValues = false;

  private:
    bool Begin(const char* method);
    // The first-order face set both of the above work from, over the FEM
    // part's node indices, each polygon with its element and face;
    // positions gets each entry's element-node position. Null faces when
    // the part shows nothing.
    bool BuildFirstOrderFaces(const XJPart* part, XJFrameSet* frameSet, const char* method,
                              XJRef<XJPartIFS>& faces, XJIntArray* positions);
    bool StartNewArchive(const char* method);
    // One TransformationResults block with a values block per moved part
    // and new state; an existing block of the id gets the new states only
    // when addToExisting is set.
    bool WriteTransformationResult(XJFxDatabase* database, XJFrameSet* frameSet,
                                   XJFxGeometryBlock* geometry, int resultID,
                                   const XJString& name, bool addToExisting);
    void DropAppendCopy();
    // One surface kind (an XJFxPrecomputedItemType) of the precomputed step.
    bool ExportSurfaceItems(XJFxDatabase* database, XJFrameSet* frameSet, int caseID,
                            XJProgress* progress, int itemType);
    // One part of a derived object: its nodes and face set under nodesID,
    // the values the object maps from resultID on; the ids go into entry.
    bool WritePrecomputedPart(XJFxDatabase* database, XJFrameSet* frameSet,
                              const XJDerivedObjectSettings* record, const XJPart* part,
                              bool transformed, int nodesID, int* resultID,
                              XJFxPrecomputedItemPart* entry);
    // A cut plane's grid: points under nodesID, computed flags (1 or 0),
    // then its scalars and vectors when it has them.
    bool WriteCutPlaneGrid(XJFxDatabase* database, const XJCutPlaneGrid* grid, int nodesID,
                           int* resultID, XJFxPrecomputedItemState* state);
    // One ResultValues block per grid point: scalars, or vectors when given.
    bool WriteGridValues(XJFxDatabase* database, int blockID, int mapToBlockID,
                         const float* values, const XJVector* vectors, int count);
    bool CountsAsPart(XJFrameSet* frameSet, XJFrame* frame, int i) const;

    XJFxAccess* m_pAccess;
    XJFxExportSettings m_settings;
    // Appending on disk: the user's file changed in a copy beside it
    // (XJOOutputFile.h), put in place by Close; in memory: the user's
    // memory file and the working copy.
    std::unique_ptr<XJOutputFile> m_pAppendOutput;
    XJZipMemFile* m_pAppendTarget;
    XJZipMemFile* m_pAppendCopy;
    bool m_bAppendFailed;
    // The case being written's geometry map (engine ids, file ids).
    const XJIntArray* m_pGeometryAPIIDs = nullptr;
    const XJIntArray* m_pGeometryFileIDs = nullptr;
    // The visibility result id the last results step wrote, -1 for none.
    int m_iExportedVisibilityID = -1;
    // The id the parts' own matrices were written under, -1 for none.
    int m_iExportedTransformationID = -1;
};

#endif
