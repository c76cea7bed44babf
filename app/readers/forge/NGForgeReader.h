// The reader of forming-process result families: length-framed binary
// block files in either byte order, the part's step files (one per domain
// of a parallel run), initial meshes, die files and marking grids, kept as
// an ordered list of geometries, each holding files of one kind.
#ifndef NGFORGEREADER_H
#define NGFORGEREADER_H

#include "NGFEMReader.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class NGForgeReader;
class NGForgeGeometry;

enum NGForgeFileType
{
    NGForgeFG3 = 0,
    NGForgeFR3 = 1,
    NGForgeDIE = 2,
    NGForgeOUT = 3,
    NGForgeDR3 = 4,
    NGForgeMRK = 5,
    NGForgeMAY = 6,
    NGForgeIN3 = 7,
    NGForgeTH3 = 8,
    NGForgeDON = 9,
    NGForgeFG2 = 10,
    NGForgeNone = 11
};

struct NGForgeStateMesh
{
    int state = -1;
    int elementCount = 0;
    int connectivityLength = 0;
    std::vector<int> surfaceToFaceMap;
    std::vector<int> domainNodeCounts;
};

class NGForgeFile
{
  public:
    explicit NGForgeFile(NGForgeReader* reader) : m_pReader(reader) {}

    NGForgeStateMesh& GetStateMesh(int state);
    bool IsStateMeshFilled(int state) const;
    void SetLoadedState(int state);
    void ResetDomainNodeCounts(int state) { GetStateMesh(state).domainNodeCounts.clear(); }
    void AddDomainNodeCount(int state, int count)
    {
        GetStateMesh(state).domainNodeCounts.push_back(count);
    }
    // The record of a state without creating it; null beyond the array.
    const NGForgeStateMesh* FindStateMesh(int state) const;
    int GetDomainNodeCount(int state, int domain) const;
    long long GetTotalNodeCount(int state) const;
    bool LoadStateElements(int state, int fileIndex);
    // The face slot of each surface element of a state, built once.
    bool UpdateSurfaceMapping(int state, int fileIndex);
    void ClearElementGroups();
    // Nodes of one element of the main group.
    int GetNodesPerElement() const;

    NGForgeReader* m_pReader;
    NGForgeGeometry* m_pGeometry = nullptr;
    XJFRElements m_surfaceElements;
    XJFRElements m_volumeElements;
    int m_iLoadedState = -1;
    std::vector<int> m_resultPositions;
    std::vector<NGForgeStateMesh> m_stateMeshes;
    NGForgeFileType m_eFileType = NGForgeNone;
    XJStringArray m_paths;
    XJString m_sName;
    int m_iSurfaceType = 2; // triangle
    int m_iVolumeType = 7;  // tetrahedron

  private:
    int StateIndex(int state) const;
};

class NGForgeGeometry
{
  public:
    int AddFile(NGForgeFile* file);
    int GetNumFiles() const { return int(m_files.size()); }
    NGForgeFile* GetFile(int i) const
    {
        return i >= 0 && i < GetNumFiles() ? m_files[size_t(i)].get() : nullptr;
    }
    NGForgeFileType GetType() const
    {
        return m_files.empty() ? NGForgeNone : m_files[0]->m_eFileType;
    }
    bool HoldsFoldLines() const;
    // The die owning a node by the separators (0 below the first).
    int GetDieIndex(int node) const;

    std::vector<std::unique_ptr<NGForgeFile>> m_files;
    std::vector<int> m_resultDims;
    std::vector<int> m_resultMappings;
    std::vector<int> m_dieSeparators;
    XJStringArray m_resultUnits;
    bool m_bPerStateMeshes = true;
};

// What one data file says: part prefixes (directory in front) and names,
// dies, names of the project and, for a parallel run, the processors.
struct NGForgeDataFileInfo
{
    XJString m_sProjectName;
    XJString m_sSimulationName;
    std::vector<std::string> m_resultPrefixes;
    std::vector<std::string> m_partNames;
    XJString m_sOutFile;
    XJStringArray m_toolNames;
    XJStringArray m_toolFiles;
    int m_iProcessorCount = 1;
    int m_iProcessorIndex = 0;
    int m_iParallelCount = -1;
    XJString m_sParallelRootName;
};

class NGForgeReader : public NGFEMReader
{
  public:
    NGForgeReader();
    ~NGForgeReader() override;

    XJFEMReader* CreateInstance() override;
    bool IsKnownDatabaseType(const XJStringArray& fileNames) override;
    bool GetReaderInfo(XJFEMReaderInfo* info) override;
    bool Close() override;
    bool GetGeometry(const XJFRGeometryRequest& request, XJFRGeometry* geometry,
                     XJProgress* progress) override;
    bool GetTransformations(const XJFRResultRequest& request, XJMatrix4Array* matrices,
                            XJProgress* progress) override;
    bool GetProperties(XJPropertyGroupAPI* group) override;
    bool Init(const XJStringArray& fileNames, XJProgress* progress) override;
    bool GetMetaData(XJFRMetaData* metaData, XJProgress* progress) override;
    bool GetResults(const XJFRResultRequest& request, XJFRResults* results,
                    XJProgress* progress) override;
    bool GetDisplacements(const XJFRResultRequest& request, XJFRDisplacements* displacements,
                          XJProgress* progress) override;
    // The data files Init read, and the file of every geometry at every
    // step: the part's step files (one per domain), die files, die results
    // and marking grids.
    bool GetReadFileNames(XJStringArray* fileNames) const override;
    // A further step file of the analysis: the root name, anything and the
    // kind's extension in its folder, which the listing of the steps takes
    // at the next open.
    bool IsFamilyMemberName(const XJString& fileName) const override;

    // Results.
    bool GetResultMetaData(XJFRList<XJFRResultInfo>& results);
    bool GetPartResults(NGForgeGeometry& geometry, const XJFRResultRequest& request,
                        XJFRResults& results);
    bool GetDieResults(NGForgeGeometry& geometry, const XJFRResultRequest& request,
                       XJFRResults& results);
    bool ReadGroupResult(NGForgeGeometry& geometry, NGForgeFile& file,
                         const XJFRResultRequest& request, XJFRResultBlock& record,
                         int fileIndex);
    const std::vector<std::string>& GetResultNames() const { return m_resultNames; }
    // Labels of the part's scalar state variables of the last result listing.
    const std::vector<std::string>& GetStateVariableResults() const
    {
        return m_stateVariableResults;
    }

    // Data files.
    static bool ReadDataFileLine(FILE* file, std::string& line);
    bool ReadDataFile(const XJString& path, NGForgeDataFileInfo& info);
    bool ReadObjectBlockDataFile(FILE* file, NGForgeDataFileInfo& info);
    bool ReadIncrementDataFile(FILE* file, NGForgeDataFileInfo& info, int parts);
    bool OpenDataFile(const XJString& path, NGForgeGeometry** geometry = nullptr);
    // Parallel runs.
    bool AddParallelFiles(const XJStringArray& names);
    bool ReadParallelInfoFromDataFile(const XJString& path);
    bool ReadParallelInfoFrom_LANCE_DAT(const XJString& path);
    bool FindParallelInfoFromDataFiles(const XJString& path);
    // Opening.
    bool FindAnalysisFiles();
    bool FindDieFiles();
    XJStringArray OrderDieFiles(const XJStringArray& dies);
    bool FindOutDieFile();
    static XJString GetRootName(const XJString& name);
    // Names matching a shell pattern in a directory, ascending.
    static XJStringArray ListFiles(const XJString& directory, const XJString& pattern);
    const XJString& GetDirectory() const { return m_sDirectory; }
    void SetDirectory(const XJString& directory) { m_sDirectory = directory; }
    bool IsZeroPaddedSteps() const { return m_bZeroPaddedSteps; }
    const XJString& GetProjectName() const { return m_sProjectName; }
    const XJString& GetSimulationName() const { return m_sSimulationName; }

    // Metadata.
    bool GetStateMetaData(XJFRList<XJFRStateInfo>& states);
    bool GetRemeshingFlag(bool die);
    XJString GetAnalysisTypeName() const;
    // The time a step comment gives, 0 when it gives none.
    static float GetCommentTime(const XJString& comment);

    // Block primitives on a file opened by one of the openers.
    int ReadInt(FILE* file);
    float ReadFloat(FILE* file);
    double ReadDouble(FILE* file);
    bool SkipRecord(FILE* file);
    bool ReadBlockToChar(FILE* file, XJString& text);
    bool FindBlock(FILE* file, const char* names, XJString* found = nullptr);
    static XJString GetHeaderValue(const XJString& header, const char* key);
    static XJString GetResultName(const XJString& header);
    bool ReadFloatBlock(FILE* file, float* values, int n, const XJString& type);
    bool ReadFloatBlockVectors(FILE* file, float* values, int n, const XJString& type);
    // Room for capacity items of six; the number decoded goes to count.
    bool ReadFloatBlockPacked(FILE* file, float* values, int capacity, int& count,
                              const XJString& type);
    void ReleaseFile(FILE* file);
    bool CloseReleasedFiles();
    int GetNumReleasedFiles() const { return int(m_releasedFiles.size()); }
    // Opens a block file in binary mode and sets the byte order from it.
    FILE* OpenBlockFile(const char* path);
    bool IsByteSwapped() const { return m_bByteSwap; }
    bool IsShortRead() const { return m_bShortRead; }

    // File kinds and naming.
    int GetAnalysisKind() const { return m_iFileKind; }
    void SetAnalysisKind(int kind) { m_iFileKind = kind; }
    static int GetFileKind(const char* name);
    XJString GetExtension(int kind) const;
    XJString GetResultFileName(int step, int pathIndex, const NGForgeFile& file) const;
    FILE* OpenResultFile(int state, int pathIndex, int fileIndex);
    XJString GetDieResultFileName(int step) const;
    FILE* OpenDieResultFile(int state);
    static XJString GetStepDigits(const char* name);
    void SetZeroPaddedSteps(bool padded) { m_bZeroPaddedSteps = padded; }
    std::vector<int>& GetSteps() { return m_steps; }

    // The geometry list.
    int GetNumGeometries() const { return int(m_geometries.size()); }
    NGForgeGeometry* GetGeometryAt(int i) const
    {
        return i >= 0 && i < GetNumGeometries() ? m_geometries[size_t(i)].get() : nullptr;
    }
    NGForgeGeometry* GetAnalysisGeometry(int* index = nullptr) const;
    NGForgeGeometry* GetDieResultGeometry(int* index = nullptr) const;
    NGForgeFile* GetAnalysisFile() const;
    int GetNumberOfDieFiles() const;
    XJString GetAnalysisRootName() const;
    bool RemoveGeometriesOfKind(int kind, XJStringArray* names = nullptr);
    int AddGeometryToList(NGForgeGeometry* geometry);
    bool AddGeometry(int fileType, const XJString& path, const XJString& name);
    XJStringArray& GetMarkingGrids() { return m_markingGrids; }
    static bool IsAnalysisKind(int kind)
    {
        return kind == 0 || kind == 1 || kind == 7 || kind == 8 || kind == 10;
    }
    static bool IsDieKind(int kind) { return kind == 2 || kind == 3 || kind == 4; }

    // Geometry.
    bool AddMarkingGridGeometries();
    bool GetGeometryMetaData(XJFRMetaData* metaData);
    bool CheckElementType();
    std::vector<int> GetDieGeometryIDs() const;
    // Planes 1, 2 and the master plane as (A, B, C, D) of the first three
    // symmetry blocks of the first step; false when there is none.
    bool ReadSymmetryPlanes(double planes[3][4], int& count);

    // Meshes.
    bool GetResultFileNodes(NGForgeFile& file, int state, XJFRNodes* nodes, int fileIndex);
    bool GetResultFileElementsIntoGroup(NGForgeFile& file, int state, int fileIndex);
    bool GetResultFileGeometry(NGForgeFile& file, const XJFRGeometryRequest& request,
                               XJFRElements& elements, XJFRNodes& nodes, int fileIndex);
    bool GetInitialMeshGeometry(NGForgeFile& file, XJFRElements& elements, XJFRNodes& nodes);
    bool ReadTriangularMesh(const XJString& path, XJFRNodes* nodes, XJFRElements* elements,
                            bool withExtraValue);
    XJString GetMarkingGridFileName(int state, const XJString& basePath) const;

    // Dies.
    bool Find_DR3_Die();
    bool Add_OUT_DieGeometry(const XJString& path, const XJStringArray* names);
    bool ReadDieSeparators(NGForgeGeometry& geometry, int state);
    bool Get_DR3_DieGeometry(NGForgeGeometry& geometry, const XJFRGeometryRequest& request,
                             XJFRGeometry* output);
    bool Get_OUT_DieGeometry(NGForgeGeometry& geometry, XJFRGeometry* output);
    bool CreateDieMatrix(XJMatrix4Array& matrices, const float* values, int v, int n);

    // Reader command services, marking grids, report macros and overlays.
    // Marking grids: files split at "|" (blank tokens skipped), each a base
    // path, quoted or not; the database must be reloaded to show them. True,
    // with the command echo written when something was added.
    bool CmdAddMarkingGrid(const XJString& files, const NGFEMReaderContext& context,
                           NGFEMReaderActionResult& result);
    // False, without a message, for a name (quoted or not) not in the list.
    bool CmdDeleteMarkingGrid(const XJString& name, const NGFEMReaderContext& context,
                              NGFEMReaderActionResult& result);
    // Whether the marking grid of the base path reads at every step of the
    // analysis; else false with the text saying which file does not and why.
    // A grid added that does not read would fail the reload that shows it,
    // and the reload failing takes the analysis away.
    bool CheckMarkingGrid(const XJString& basePath, XJString* why);
    // The dialogs in front of them; true when the user cancels. A chosen
    // grid that does not read is not added: false, with the reason.
    bool MenuAddMarkingGrid(const NGFEMReaderContext& context, NGFEMReaderActionResult& result);
    bool MenuDeleteMarkingGrid(const NGFEMReaderContext& context,
                               NGFEMReaderActionResult& result);
    // "transvalor " + text as one line of the open command log.
    static void WriteCommandEcho(const NGFEMReaderContext& context, const XJString& text);
    // The open sensor and tensor dialogs (not owned; null when none): a
    // dialog forgets itself when it closes, and Close closes those open.
    void ForgetTensorDialog() { m_pTensorDialog = nullptr; }
    void ForgetSensorDialog() { m_pSensorDialog = nullptr; }
    class QWidget* GetTensorDialog() const { return m_pTensorDialog; }
    class QWidget* GetSensorDialog() const { return m_pSensorDialog; }
    void SetTensorDialog(class QWidget* dialog) { m_pTensorDialog = dialog; }
    void SetSensorDialog(class QWidget* dialog) { m_pSensorDialog = dialog; }
    // The path without its trailing step number and extension:
    // /a/plate_FOLDS_0012.mrk gives /a/plate_FOLDS_, /a/grid.mrk /a/grid;
    // unchanged when the stem is shorter than two characters or all digits
    // after its first.
    static XJString GetNumberedFileBase(const XJString& path);
    // The directory (with "/") of the first result-kind file; empty when
    // there is none.
    XJString GetResultDirectory() const;
    // The part's ".xjf" plot file in the result directory, empty when it
    // does not exist.
    XJString GetPartPlotFileName(const XJString& partName) const;
    // A "*_FOLDS_*.mrk" file lies in the result directory.
    bool HasFoldFiles() const;
    // Macros from the "ReportBuilder*.xml" files of the analysis
    // directory; false at the first file that does not load.
    bool AddReportBuilderMacros(XJReporterMacroTable& table);
    void AddReportMacros(XJReporterMacroTable& table) override;

    // --

    // Node-list, boundary, iso and UNV exports.
    // The file name, quoted or not, first of the parameters.
    bool CmdExportNodeList(const XJString& parameters, const NGFEMReaderContext& context);
    bool MenuExportNodeList(const NGFEMReaderContext& context);
    // "base, format, rotate, invert": format 0 text, 1 XJF, 2 IGES, 3 DXF
    // points, 4 DXF polyline; one file per cut part, base-001.ext on.
    bool CmdExportCutplaneBoundaries(const XJString& parameters,
                                     const NGFEMReaderContext& context);
    bool MenuExportCutplaneBoundaries(const NGFEMReaderContext& context);
    bool CmdExportIsoSurface(const XJString& parameters, const NGFEMReaderContext& context);
    bool CmdExportIsoVolume(const XJString& parameters, const NGFEMReaderContext& context);
    bool MenuExportIsoSurface(const NGFEMReaderContext& context);
    bool MenuExportIsoVolume(const NGFEMReaderContext& context);
    // What the iso-surface and iso-volume exports share, one kind each
    // (NGForgeExports.cpp).
    struct IsoExportKind;
    bool CmdExportIso(const XJString& parameters, const IsoExportKind& kind);
    bool MenuExportIso(const IsoExportKind& kind);
    bool MenuExportUNV(const NGFEMReaderContext& context, NGFEMReaderActionResult& result);
    // 1 (disabled) without a frame to export, else 0.
    void GetUNVExportState(unsigned char& state, const NGFEMReaderContext& context);
    // The outline chains of a face set: for every display node its first
    // and second neighbour along the outline edges, walked into one node
    // sequence, loop after loop (NGForgeExports.cpp).
    static bool BuildOutlineChains(const class XJPartIFS& ifs, int numNodes,
                                   std::vector<int>& chain);

    // --

    // Reader menu, command dispatch, folds and the sensor and tensor dialogs.
    // Menu item ids (id -1 is a separator).
    enum
    {
        kMenuAddMarkingGrid = 1,
        kMenuExportNodeList = 2,
        kMenuExportCutplaneBoundaries = 3,
        kMenuVisualizeTensors = 4,
        kMenuDeleteMarkingGrid = 5,
        kMenuVisualizeSensors = 6,
        kMenuExportUNV = 7,
        kMenuShowFolds = 8,
        kMenuExportIsoSurface = 9,
        kMenuExportIsoVolume = 10
    };
    // The sub-commands of "transvalor", in the order they are matched.
    enum
    {
        kSubShowFolds,
        kSubAddMarkingGrid,
        kSubDeleteMarkingGrid,
        kSubExportNodeList,
        kSubExportCutplaneBoundaries,
        kSubExportIsoSurface,
        kSubExportIsoVolume,
        kNumSubCommands
    };
    bool HasReaderMenu() override;
    bool GetReaderMenu(XJString& title, XJIdNameArray& items) override;
    bool GetMenuItemState(int itemID, unsigned char& state,
                          const NGFEMReaderContext& context) override;
    bool MenuItemActivated(int itemID, const NGFEMReaderContext& context,
                           NGFEMReaderActionResult& result) override;
    // Closes the files still waiting in the released list: the model they
    // were read for is built, and none of them is needed open any more.
    bool DisplayModelGenerated(NGViewCase* viewCase) override;
    // The parameter text of the "transvalor" command: its first word names
    // the sub-command, exactly as spelt; false for an empty text or an
    // unknown word.
    bool ExecuteCommand(const XJString& text, const NGFEMReaderContext& context,
                        NGFEMReaderActionResult& result);
    static const char* GetSubCommandName(int which);
    // -1 for a word that names none.
    static int FindSubCommand(const XJString& word);
    // Runs one sub-command with the text after its word.
    virtual bool RunSubCommand(int which, const XJString& parameters,
                               const NGFEMReaderContext& context,
                               NGFEMReaderActionResult& result);
    // The fold display on or off; true also when there are no fold files
    // (then nothing changes), false only when the reload lost the database.
    bool CmdShowFolds(const NGFEMReaderContext& context, NGFEMReaderActionResult& result);
    bool AreFoldsShown() const { return m_bFoldsShown; }
    int GetNumSavedPartAttributes() const { return int(m_savedPartAttributes.size()); }
    // One dialog of each kind: a second activation brings the open one to
    // the front. False when the dialog cannot be initialised.
    bool MenuVisualizeTensors(const NGFEMReaderContext& context);
    bool MenuVisualizeSensors(const NGFEMReaderContext& context);
    // Closes the open dialogs, which no longer call this reader.
    void CloseDialogs();

    // --

  private:
    void Reset();
    bool ReadRaw(FILE* file, void* buffer, size_t size, size_t count);
    bool ReadRealItems(FILE* file, float* values, int n, int components, const XJString& type);
    // The element type of a connection block's header, false for an unknown one.
    bool GetConnectionType(const XJString& header, const NGForgeFile& file, int& type,
                           bool& surface, const char* method);
    // Bytes between the position and the end of the file.
    long long BytesLeft(FILE* file) const;
    bool ReadIntRecord(FILE* file, std::vector<int>& values, int count, int less,
                       const char* method);
    FILE* OpenNumbered(const XJString& name);

    bool m_bByteSwap = false;
    bool m_bShortRead = false;
    XJString m_sDirectory;
    int m_iFileKind = 0;
    bool m_bZeroPaddedSteps = false;
    XJString m_sProjectName;
    XJString m_sSimulationName;
    std::vector<std::unique_ptr<NGForgeGeometry>> m_geometries;
    std::vector<int> m_steps;
    XJStringArray m_markingGrids;
    // Every data file Init read (.don, LANCE.DAT).
    XJStringArray m_asDataFiles;
    bool m_bSkipCacheResults = true;
    std::vector<FILE*> m_releasedFiles;
    std::vector<std::string> m_resultNames;
    std::vector<bool> m_resultAdvanced;
    std::vector<std::string> m_stateVariableResults;

    // State of the command services and overlays.
    class QWidget* m_pTensorDialog = nullptr;
    class QWidget* m_pSensorDialog = nullptr;

    // --

    // State of the exports.

    // --

    // State of the menu, folds and dialogs.
    bool m_bFoldsShown = false;
    // The active case's part attributes when the folds were switched on.
    std::vector<std::unique_ptr<class XJFrameSetPartAttributes>> m_savedPartAttributes;

    // --
};

#endif
