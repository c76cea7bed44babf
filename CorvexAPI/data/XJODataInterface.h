// The data interface: the one way a database reads its source, whatever
// the source is (XJF and XJFx files, a solver file behind its reader, a
// surface-geometry file, a remote server). The base answers every optional
// request with a plain refusal, so an implementation overrides only what
// its source delivers.
//
// The interface directory holds one prototype per kind of interface, in
// registration order, which is also the order in which files are offered
// to them: the first kind that recognises the files reads them.
#ifndef XJODATAINTERFACE_H
#define XJODATAINTERFACE_H

#include "XJOError.h"
#include "XJOObject.h"
#include "XJOResultTransform.h"
#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOTemplateArray.h"

class XJCorvexAPIInstance;
class XJCutPlane;
class XJCutSurface;
class XJDataDisplacements;
class XJDataElementResult;
class XJDataFEMGeometry;
class XJDataInterface;
class XJDataManager;
class XJDataScalarResult;
class XJDataSet;
class XJDataTensorResult;
class XJDataTransformations;
class XJDataValueCollection;
class XJDataVectorResult;
class XJDataVisibilityResult;
class XJDatabaseMetaData;
class XJDisplayCutPlane;
class XJDisplayCutSurface;
class XJDisplayIsoSurface;
class XJDisplayIsoVolume;
class XJDisplayParticleTrace;
class XJFEMGeometrySpec;
class XJFEMQuerySpec;
class XJFEMResultSpec;
class XJFEMSetSpec;
class XJFloatArray;
class XJFrame;
class XJIsoSurface;
class XJIsoVolume;
class XJParticleTrace;
class XJProgress;
class XJPropertyGroupAPI;

// What a kind of interface calls itself and which files it offers to read.
class XJDataInterfaceInfo
{
  public:
    XJDataInterfaceInfo() : m_sKindName("UNKNOWN") {}
    XJDataInterfaceInfo(const XJString& kindName, const XJString& description,
                        const XJString& fileFilter)
        : m_sKindName(kindName), m_sDescription(description), m_sFileFilter(fileFilter)
    {
    }

    XJString m_sKindName;    // "XJF", "STL Interface"
    XJString m_sDescription; // for file dialogs: "XJF File"
    XJString m_sFileFilter;  // patterns separated by ";": "*.stl;*.sla"
};

// The part of an interface that the directory works with.
class XJDataInterfaceFactory : public XJObject, public XJErrorBase
{
  public:
    XJDataInterfaceFactory();
    ~XJDataInterfaceFactory() override;

    virtual XJDataInterfaceInfo GetInterfaceInfo() const = 0;
    // True when this kind can read these files.
    virtual bool IsKnownDatabaseType(const XJStringArray& fileNames) = 0;
    // A new, closed interface of the same kind, owned by the caller.
    virtual XJDataInterface* CreateInstance(XJCorvexAPIInstance* instance) = 0;

    int GetKindID() const { return m_iKindID; }
    bool GetComputeNodeAverages() const { return m_bComputeNodeAverages; }
    void SetComputeNodeAverages(bool on) { m_bComputeNodeAverages = on; }
    bool GetReloadOnSettingsChange() const { return m_bReloadOnSettingsChange; }
    // Takes over the settings of a prototype.
    void CopySettings(const XJDataInterfaceFactory& other);

  protected:
    int m_iKindID;
    bool m_bComputeNodeAverages;
    bool m_bReloadOnSettingsChange;
};

// What an open source says of the files it reads. A base of its own beside
// the interface's operations, so that their order (which tables of the
// interfaces number, slot by slot) stays as it is: these queries have no
// slot among them, and an interface that answers them adds its answers
// after its numbered ones.
class XJDataReadFiles
{
  public:
    // Appends every file the open source reads, or will read when a state
    // is loaded (see XJFEMReader::GetReadFileNames); false, appending
    // nothing, when the source cannot tell.
    virtual bool GetReadFileNames(XJStringArray* fileNames) const;
    // Whether the open source would read a file of that name (a path, as
    // given or with its links resolved) as one of its own the next time it
    // is opened: a member of its family that is not there yet, say. A file
    // written there would be read as the source's data.
    virtual bool IsFamilyMemberName(const XJString& fileName) const;

  protected:
    ~XJDataReadFiles() = default;
};

class XJDataInterface : public XJDataInterfaceFactory, public XJDataReadFiles
{
  public:
    XJDataInterface(int kindID, XJCorvexAPIInstance* instance);
    ~XJDataInterface() override;

    XJDataInterface(const XJDataInterface&) = delete;
    XJDataInterface& operator=(const XJDataInterface&) = delete;

    virtual bool Open(const XJStringArray& fileNames, XJProgress* progress) = 0;
    // Secondary files for a source that is already open.
    virtual bool OpenWithFileType(const XJStringArray& fileNames, int fileType,
                                  XJProgress* progress);
    virtual bool Close();
    // Take again, or let go of, the file handles of an open source.
    virtual bool OpenFileOnDisk();
    virtual bool CloseFileOnDisk();
    // The metadata a database asks for first; a long read shows its steps
    // in the progress the open was given.
    virtual bool GetMetaData(XJDatabaseMetaData* metaData, XJProgress* progress) = 0;
    virtual bool GetGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                             XJProgress* progress);
    virtual bool GetSets(const XJFEMSetSpec& spec, XJDataSet* set, XJProgress* progress);
    virtual bool GetScalar(const XJFEMResultSpec& spec, XJDataScalarResult* result,
                           XJProgress* progress);
    virtual bool GetVector(const XJFEMResultSpec& spec, XJDataVectorResult* result,
                           XJProgress* progress);
    virtual bool GetDisplacement(const XJFEMResultSpec& spec, XJDataDisplacements* result,
                                 XJProgress* progress);
    virtual bool GetVisibility(const XJFEMResultSpec& spec, XJDataVisibilityResult* result,
                               XJProgress* progress);
    virtual bool GetTensor(const XJFEMResultSpec& spec, XJDataTensorResult* result,
                           XJProgress* progress);
    virtual bool GetElementResult(const XJFEMResultSpec& spec, XJDataElementResult* result,
                                  XJProgress* progress);
    virtual bool Query(const XJFEMQuerySpec& spec, XJDataValueCollection* values,
                       XJProgress* progress);
    virtual bool GetInitialGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                                    XJProgress* progress);
    virtual bool GetLowResGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                                   XJProgress* progress);
    virtual bool GetTransformations(const XJFEMResultSpec& spec, XJDataTransformations* result,
                                    XJProgress* progress);
    virtual bool GetProperties(XJPropertyGroupAPI* properties);

    // Items the source stores already computed.
    virtual bool GetCutPlane(XJFrame* frame, XJCutPlane* settings, int stateID, int partID,
                             XJDisplayCutPlane* cutPlane);
    virtual bool GetCutSurface(XJFrame* frame, XJCutSurface* settings, int stateID, int partID,
                               XJDisplayCutSurface* cutSurface);
    virtual bool GetIsoSurface(XJFrame* frame, XJIsoSurface* settings, int stateID, int partID,
                               XJDisplayIsoSurface* isoSurface);
    virtual bool GetIsoVolume(XJFrame* frame, XJIsoVolume* settings, int stateID, int partID,
                              XJDisplayIsoVolume* isoVolume);
    virtual bool GetParticleTrace(XJFrame* frame, XJParticleTrace* settings, int stateID,
                                  XJDisplayParticleTrace* trace);

    // 2D plots stored in the source, by plot index 0 .. GetNumPlots() - 1.
    virtual int GetNumPlots();
    virtual XJString GetPlotName(int plotIndex);
    virtual int GetPlotIndex(int plotBlockID);
    virtual int GetPlotNumXVariables(int plotIndex);
    virtual int GetPlotNumYVariables(int plotIndex);
    virtual XJStringArray GetPlotVariableNames(int plotIndex);
    virtual XJStringArray GetPlotVariableNameList(int plotIndex);
    virtual XJStringArray GetPlotVariableUnits(int plotIndex);
    virtual XJStringArray GetPlotVariableUnitList(int plotIndex);
    virtual bool GetPlotValues(int plotIndex, int xVariable, int yVariable, XJFloatArray* xValues,
                               XJFloatArray* yValues);

    virtual const XJResultTransform& GetResultTransform() const { return m_resultTransform; }
    virtual XJResultTransform& GetResultTransform() { return m_resultTransform; }

    XJCorvexAPIInstance* GetAPIInstance() { return m_pAPIInstance; }
    const XJCorvexAPIInstance* GetAPIInstance() const { return m_pAPIInstance; }
    bool IsOpen() const { return m_bOpen; }
    bool SetOpened()
    {
        m_bOpen = true;
        return true;
    }

  private:
    XJCorvexAPIInstance* m_pAPIInstance;
    bool m_bOpen;
    XJResultTransform m_resultTransform;
};

typedef XJAEX<XJDataInterface*, XJANRC<XJDataInterface*>, XJADP, XJANP<XJDataInterface*, XJADP>>
    XJDataInterfacePArray;

class XJDataInterfaceDirectory
{
  public:
    explicit XJDataInterfaceDirectory(XJDataManager* dataManager);
    virtual ~XJDataInterfaceDirectory();

    XJDataInterfaceDirectory(const XJDataInterfaceDirectory&) = delete;
    XJDataInterfaceDirectory& operator=(const XJDataInterfaceDirectory&) = delete;

    // Takes ownership on success; false, with the prototype still the
    // caller's, when its kind is registered already or the list cannot grow.
    bool AddInterface(XJDataInterface* prototype);
    // Registers a kind the engine itself provides (only 1, XJF); false
    // where the module that reads it is not linked.
    bool AddInterfaceFactory(int kindID);
    // The XJF kind is made by the engine's XJF module, which installs its
    // factory here as the engine loads, so the data model links without it.
    typedef XJDataInterface* (*XJFFactory)(XJCorvexAPIInstance* instance);
    static void SetXJFFactory(XJFFactory factory);
    // The kind of the first prototype that accepts the files; 0 when none.
    int FindInterfaceType(const XJStringArray& fileNames);
    // A new instance of that kind, owned by the caller, or null.
    XJDataInterface* CreateInterface(int kindID);
    XJDataInterface* GetInterfaceByType(int kindID);
    const XJDataInterface* GetInterfaceByType(int kindID) const;
    int GetNumInterfaces() const { return m_apPrototypes.GetNumItems(); }
    XJDataInterface* GetInterface(int index) { return m_apPrototypes[index]; }
    const XJDataInterface* GetInterface(int index) const { return m_apPrototypes[index]; }
    bool RemoveInterface(int kindID);
    bool RemoveAllInterfaces();
    // Append, per prototype in list order, its description and its filter.
    void GetFileTypeNames(XJStringArray* names) const;
    void GetFileMasks(XJStringArray* masks) const;

  private:
    int FindIndex(int kindID) const;

    XJDataManager* m_pDataManager;
    XJDataInterfacePArray m_apPrototypes;
};

#endif
