/*
 * Opens solver files through the VDM kit and gives the reader front-ends their datasets,
 * attributes, ids and mesh. Many kit calls report trouble through one process-wide handler, so a
 * caller drops stale messages with TakeKitError, makes the call, and takes the report again to
 * learn how it went. Open binds the file, then loads the kit model and builds the id maps from it.
 * Dataset queries reach the file through GetLibrary, which gives null while nothing is open, so
 * they then come back empty. The kit counts nodes and elements from 1.
 */
#include "NGVdmAccessLayer.h"

#include "NGReaderRecord.h"

#include "XJONumericArrays.h"
#include "XJOVectorArrays.h"

#include "vdm_attribute.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_lman.h"
#include "vdm_nametab.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_model.h"
#include "vis_state.h"
#include "vut_err.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

namespace NGVdmAccessLayerImpl
{
// The pending kit report of the process: every line since the last take
// (a failure comes with its context lines, such as the card image of a deck),
// and the last message alone, which the open's rules look at.
XJString g_pendingText;
XJString g_pendingLast;
int g_pendingLines = 0;
// Kept apart from the line count because a message without text adds no line and must still count
// as a report.
bool g_pending = false;
// A reader that reports on and on is not kept in full.
const int kMaxPendingLines = 64;


// Bytes per value of a kit data type; 0 for types this layer does not read.
int VdmValueWidth(int type)
{
    // Type 1 is read as int, 2 as float and 4 as double; type 3 is the text type of attributes.
    // Ten values of type 4 therefore need 80 bytes.
    if (type >= 1 && type <= 3)
        return 4;
    return type == 4 ? 8 : 0;
}

bool VdmStartsWith(const XJString& s, const char* prefix)
{
    // The comparison heeds case, so Open lowers the kit's message before it is matched against a
    // lower-case prefix.
    return std::strncmp(~s, prefix, std::strlen(prefix)) == 0;
}

// The rows of the kit's prefix table as the user reads them; "" where the
// program shows no name.
const char* const kQuantityNames[184] = {
    "Position", "Displacement", "External Applied Force", "Reaction Force", "Velocity",
    "Acceleration", "Heat Flux", "Voltage", "Density", "Viscosity",
    // 10
    "Conductivity", "Mach Number", "Stream Function", "Entropy", "Mass Flux", "Temperature",
    "Film Coefficient", "", "", "Pressure",
    // 20
    "", "Electric Potential", "Electric Charge", "Magnetic Potential", "Reaction Current",
    "Mass Flow", "Volume", "Volume Flux", "Unknown", "Velocity Divergence",
    // 30
    "Strain", "Rotary Inertia", "Density Gradient", "Momentum", "Time", "Stress", "Identifier",
    "Velocity Gradient", "User Selected Variable", "Thickness",
    // 40
    "Stiffness", "Reaction Charge", "Scalars", "Heat Gradient", "Thermal Energy Error",
    "External Applied Charge", "Energy Density", "Solution Dependent Variable", "View Factor",
    "Damping",
    // 50
    "Frequency", "Strain Energy Density", "Stiffness Matrix", "Mass Matrix", "Load Vector",
    "Order", "Area", "Length", "Radius", "Number",
    // 60
    "Kinetic Energy Density", "Damage", "Distance", "Temperature 1st Time Derivative",
    "Thermal Energy", "Conductivity Matrix", "Capacitance Matrix", "Failure Index",
    "Code Check Value", "Void Ratio",
    // 70
    "Temperature Gradient", "Pressure Coefficient", "", "Pressure Gradient",
    "Pressure 1st Time Derivative", "Pressure 2st Time Derivative", "Mass", "Heat Generated", "",
    "Electric Field",
    // 80
    "Electric Flux", "Reaction Heat Flow", "Magnetic Flux", "Magnetic Field", "Current Density",
    "Turbulent Kinetic Energy", "Turbulent Energy Dissipation", "Concentration", "Enthalpy",
    "Specific Heat",
    // 90
    "Porosity", "Enthalpy Rate", "", "Heat Flow", "Stress and Moment Resultant",
    "Strain and Curvature", "", "Kinetic Energy", "Strain Energy", "",
    // 100
    "Energy", "", "Separation", "", "", "Closure", "", "", "Status", "Reaction Mass Flow",
    // 110
    "External Applied Mass Flow", "", "", "", "", "", "Stress Error Density",
    "Strain Energy Error", "", "External Applied Heat Flow",
    // 120
    "Direction Cosine Matrix", "Element Force", "Element Displacement", "Y Plus", "U Tau",
    "Strain Energy Percent", "Kinetic Energy Percent", "Dominant Fluid Phase", "",
    "Contact Penetration",
    // 130
    "Contact Displacement", "", "", "", "", "", "", "", "", "Safety Factor",
    // 140
    "Fatigue Damage", "Fatigue Damage Direction", "Fatigue Life", "Quality Index", "Gap",
    "Element Nodal Forces", "Element Nodal Fluxes", "Strength Safety Factor",
    "Fatigue Safety Factor", "",
    // 150
    "Mu Lambda", "Mu Turbulent", "Body Force", "Wall Shear", "Vorticity", "", "Sound Level",
    "Rotation Angle Vector", "Volume of Fluid", "Eddy Viscosity",
    // 160
    "Roughness", "Fraction", "Convection Coefficient", "Power", "Intensity", "Traction",
    "External Applied Current", "Prandtl Number", "Turbulent Distance", "Reynolds Number",
    // 170
    "Radiance", "Fluence", "RC Product", "Power Density", "Water Accumulation",
    "Turbulent Specific Dissipation", "Thermal Energy Density", "Strength Ratio",
    "Deleted Entities", "Margin of Safety",
    // 180
    "Moment", "Rotation", "Translation", "Force"};
} // namespace NGVdmAccessLayerImpl

using namespace NGVdmAccessLayerImpl;
using namespace NGVdmKitCodes;

void NGVdmKitErrorHandler(const char*, int, const char* message)
{
    // The last message is replaced even when it is blank or the text is already full, because the
    // rules in Open look at the newest message and not at the collected lines.
    g_pendingLast = message ? message : "";
    XJString line = g_pendingLast;
    line.Trim(true);
    g_pending = true;
    // With 64 lines kept, a 65th leaves the text as it is but has already set the flag and the
    // last message.
    if (line.IsEmpty() || g_pendingLines >= kMaxPendingLines)
        return;
    if (g_pendingLines > 0)
        g_pendingText += "\n";
    g_pendingText += line;
    g_pendingLines++;
}

// ---------------------------------------------------------------------------
// Lifecycle

NGVdmAccessLayer::NGVdmAccessLayer()
    : XJErrorBase(false), m_pLMan(nullptr), m_pModel(nullptr), m_pResultState(nullptr),
      m_pLinkedState(nullptr), m_pRequest(nullptr), m_pNodeSystems(nullptr),
      m_pNodeIdTran(nullptr), m_pElementSystems(nullptr), m_pElementData(nullptr),
      m_pElementIdTran(nullptr), m_bOpen(false), m_pTensorReader(nullptr),
      m_bCheckDataStatus(false), m_bSubtractCoordinates(false), m_bFieldSolverCase(false)
{
    // Installed before the first kit object is made, so that anything its creation reports lands
    // in the pending report.
    vut_setErrorHandler(NGVdmKitErrorHandler);
    m_pLMan = vdm_LManBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    // The layer keeps no pointer to the data function: GetDataFun fetches it from the list
    // manager. Without a manager it could not be reached again, so it is ended at once.
    if (m_pLMan && df)
        vdm_LManSetObject(m_pLMan, kDataFunObject, df);
    else if (df)
        vdm_DataFunEnd(df);
    m_pModel = vis_ModelBegin();
}

NGVdmAccessLayer::~NGVdmAccessLayer()
{
    // Close comes first because it reaches the data function through the list manager. The data
    // function is ended next, while the manager can still be asked for it, and the manager after
    // that.
    Close();
    if (m_pLMan)
    {
        vdm_DataFun* df = GetDataFun();
        if (df)
            vdm_DataFunEnd(df);
        vdm_LManEnd(m_pLMan);
    }
    DeleteModel();
}

void NGVdmAccessLayer::DeleteModel()
{
    if (m_pModel)
    {
        // The objects held by the model are freed through the model, so this has to come before
        // the model itself ends.
        vis_ModelFreeObjects(m_pModel);
        vis_ModelEnd(m_pModel);
        m_pModel = nullptr;
    }
    if (m_pElementIdTran)
        vis_IdTranEnd(m_pElementIdTran);
    if (m_pNodeIdTran)
        vis_IdTranEnd(m_pNodeIdTran);
    // Cleared so that a second call finds nothing to end; LoadModel and the destructor both come
    // through here.
    m_pElementIdTran = m_pNodeIdTran = nullptr;
    // These tables were fetched from the model and not made by this layer, so the pointers are
    // dropped without freeing anything.
    m_pNodeSystems = m_pElementSystems = m_pElementData = nullptr;
}

// Returns whether the kit reported anything since the last take, and empties the report. Both
// outputs stay untouched when nothing was pending. Called without arguments it discards old
// messages. The report is shared by the process, so taking it here takes it from every other
// access layer too.
bool NGVdmAccessLayer::TakeKitError(XJString* text, XJString* last)
{
    if (!g_pending)
        return false;
    if (text)
        *text = g_pendingText;
    if (last)
        *last = g_pendingLast;
    g_pendingText = "";
    g_pendingLast = "";
    g_pendingLines = 0;
    g_pending = false;
    return true;
}

bool NGVdmAccessLayer::IsOpen() const
{
    return GetDataFun() && m_bOpen;
}

bool NGVdmAccessLayer::Open(int kitType, const XJString& path)
{
    m_bFieldSolverCase = kitType == 40;
    std::string work = ~path;
    if (m_bFieldSolverCase)
    {
        // Any file of a case's top folder names the case.
        std::replace(work.begin(), work.end(), '\\', '/');
        // For type 40, "C:\run\case\a.foam" becomes "C:/run/case/system/controlDict". A bare file
        // name has no folder to keep and gives the relative "system/controlDict".
        const size_t slash = work.rfind('/');
        work = (slash == std::string::npos ? std::string() : work.substr(0, slash + 1)) +
               "system/controlDict";
    }
    vdm_DataFun* df = GetDataFun();
    if (!df)
        return SetError(XJ_ERROR_LOCATION("NGVdmAccessLayer::Open()"), kErrFileOpen,
                        "No kit reader to open %s with", ~path);
    // A message left over from an earlier kit call is not this open's.
    TakeKitError();
    m_openReport = XJString();
    // The outcome is read from two places afterwards: the messages caught by the handler and the
    // data function's own error code.
    vdm_DataFunOpen(df, 0, work.c_str(), kitType);
    XJString text, last;
    const bool pending = TakeKitError(&text, &last);
    const int code = vdm_DataFunError(df);
    // The rules compare the last message in any case; the user reads every
    // line as the kit wrote it.
    last.MakeLower();
    if (pending && VdmStartsWith(last, "odberror: the database is from a previous release of abaqus."))
        return false; // the front-end checks the release itself
    // A library holding an empty dataset still opens.
    const bool emptyDataset = pending && last == XJString("zero length dataset");
    // The kit's own code decides: a reader reports lines it passes over (a
    // deck's unknown set member with its file, line and card image) and
    // still opens the file.
    if (code != 0 && !emptyDataset)
    {
        // The kit's full text is preferred, as it can name the place in the file; the bare code is
        // the fallback when no text came.
        if (pending && !text.IsEmpty())
            return SetErrorText(XJ_ERROR_LOCATION("NGVdmAccessLayer::Open()"), kErrFileOpen, text);
        return SetError(XJ_ERROR_LOCATION("NGVdmAccessLayer::Open()"), kErrFileOpen, "kit error %d",
                        code);
    }
    // Messages of an open that succeeded are kept here and not raised as an error. The empty
    // dataset message is left out, since it is accepted above.
    m_openReport = pending && !emptyDataset ? text : XJString();
    // Must be set before the two calls below: GetLibrary returns null while the flag is false, so
    // no file names would be collected and no id dataset would be found.
    m_bOpen = true;
    m_asReadFiles.Free();
    KeepReadFileNames();
    LoadModel();
    // A tensor reader left from an earlier open belongs to that file and is released before it is
    // replaced.
    if (m_pTensorReader)
    {
        m_pTensorReader->Release();
        delete m_pTensorReader;
    }
    // The open succeeds even when this allocation fails; ReadArrayDataset checks the pointer and
    // then reads stress and strain like any other float dataset.
    m_pTensorReader = new (std::nothrow) NGVdmTensorResultReader(this, df);
    return true;
}

void NGVdmAccessLayer::LoadModel()
{
    // Everything derived from the previous model goes first, states before the model, so the
    // function can be run again on an open file.
    ReleaseStates();
    DeleteModel();
    m_nodeIdMap.clear();
    m_elementIdMap.clear();
    m_pModel = vis_ModelBegin();
    vdm_DataFun* df = GetDataFun();
    if (!m_pModel || !df)
        return;
    vdm_LManSetObject(m_pLMan, kDataFunObject, df);
    vdm_LManLoadModel(m_pLMan, m_pModel);
    // A model the kit could not load leaves no mesh; the reads below say so.
    TakeKitError();
    vis_Connect* mesh = GetMesh();
    int numElements = 0, numNodes = 0;
    if (mesh)
    {
        // Entity code 4 counts elements and 1 counts nodes; the same codes are used with the data
        // function in GetModelSizes.
        vis_ConnectNumber(mesh, 4, &numElements);
        vis_ConnectNumber(mesh, 1, &numNodes);
    }
    vis_ModelGetHashTable(m_pModel, kSystems, &m_pElementSystems);
    vis_ModelGetHashTable(m_pModel, kElementData, &m_pElementData);
    // Nodes and elements share one table of systems, so it must not be treated as two separate
    // objects.
    m_pNodeSystems = m_pElementSystems;
    std::vector<int> assoc;
    if (mesh && numElements > 0 && (m_pElementIdTran = vis_IdTranBegin()) != nullptr)
    {
        assoc.assign((size_t)numElements, 0);
        vis_ConnectElemAssocArray(mesh, 4, assoc.data());
        vis_IdTranDef(m_pElementIdTran, numElements);
        // The translators count from 1 and the array from 0. With associations 10, 20, 30, entity
        // 2 is given 20.
        for (int i = 1; i <= numElements; i++)
            vis_IdTranSetId(m_pElementIdTran, i, assoc[(size_t)i - 1]);
    }
    if (mesh && numNodes > 0 && (m_pNodeIdTran = vis_IdTranBegin()) != nullptr)
    {
        assoc.assign((size_t)numNodes, 0);
        vis_ConnectNodeAssocArray(mesh, 4, assoc.data());
        vis_IdTranDef(m_pNodeIdTran, numNodes);
        for (int i = 1; i <= numNodes; i++)
            vis_IdTranSetId(m_pNodeIdTran, i, assoc[(size_t)i - 1]);
    }
    TakeKitError();
    // The maps go the other way, from an id to its position. The datasets are looked for first
    // because ReadArrayDataset sets an error on a missing one, whereas a file without ids is
    // accepted here: its map stays empty and lookups give -1.
    XJIntArray ids;
    // The smaller count is used, so ids beyond the number of elements in the mesh get no entry,
    // and without a mesh the map is empty.
    if (GetFirstDatasetIndex("EID.E") >= 0 && ReadArrayDataset("EID.E", ids))
        BuildIdMap(ids.GetData(), std::min(ids.GetNumItems(), numElements), m_elementIdMap);
    ids.Free();
    if (GetFirstDatasetIndex("NID.N") >= 0 && ReadArrayDataset("NID.N", ids))
        BuildIdMap(ids.GetData(), std::min(ids.GetNumItems(), numNodes), m_nodeIdMap);
}

void NGVdmAccessLayer::BuildIdMap(const int* ids, int count,
                                  std::vector<std::pair<int, int>>& map)
{
    map.clear();
    if (count <= 0)
        return;
    map.reserve((size_t)count);
    // Positions count from 1. The ids 30, 10, 30 give (30,1), (10,2), (30,3); sorting and dropping
    // repeats leaves (10,2), (30,1), so the first element with id 30 is the one found.
    for (int p = 0; p < count; p++)
        map.emplace_back(ids[p], p + 1);
    // Stable, so that the first pair of a repeated id stays.
    std::stable_sort(map.begin(), map.end(),
                     [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
                         return a.first < b.first;
                     });
    map.erase(std::unique(map.begin(), map.end(),
                          [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
                              return a.first == b.first;
                          }),
              map.end());
}

// A binary search, which relies on the sorted map without repeats that BuildIdMap leaves. Returns
// the position counted from 1, or -1 for an unknown id.
int NGVdmAccessLayer::LookUp(const std::vector<std::pair<int, int>>& map, int id)
{
    auto it = std::lower_bound(
        map.begin(), map.end(), id,
        [](const std::pair<int, int>& a, int value) { return a.first < value; });
    return it != map.end() && it->first == id ? it->second : -1;
}

bool NGVdmAccessLayer::Append(int interfaceID, const XJString& path)
{
    // The reader's record says what library type a further file is read
    // with and whether the file's ids are offset past the open ones.
    const NGReaderEntry* entry = NGFindReaderEntry(interfaceID);
    if (!entry || entry->append.kitType == 0)
        return SetErrorText(XJ_ERROR_LOCATION("NGVdmAccessLayer::Append()"), kErrFileOpen,
                            "Unknown interface type");
    const int kitType = entry->append.kitType;
    const int third = entry->append.idOffset;
    vdm_DataFun* df = GetDataFun();
    if (!df || !m_bOpen)
        return SetErrorText(XJ_ERROR_LOCATION("NGVdmAccessLayer::Append()"), kErrFileOpen,
                            "library not open");
    // Old messages are dropped first because any message found after the append counts as its
    // failure.
    TakeKitError();
    // Zero counts as a value to set; a negative one skips the offsets. With idOffset 1 and 500 as
    // the first of the library's highest ids, the parameters become 1, 501, 1, 0, so the offset
    // starts just past the ids already open.
    if (third >= 0)
    {
        int m = 0, b = 0, c = 0;
        vdm_Library* lib = GetLibrary();
        if (lib)
            vdm_LibraryMaxIds(lib, &m, &b, &c);
        int params[4] = {1, m + 1, third, 0};
        vdm_DataFunSetIdOffset(df, params[0], params[1], params[2], params[3]);
    }
    vdm_DataFunAppend(df, ~path, kitType);
    XJString text;
    // Stricter than Open: here a message alone fails the append, whatever the error code says.
    if (TakeKitError(&text))
    {
        vdm_DataFunError(df);
        return SetErrorText(XJ_ERROR_LOCATION("NGVdmAccessLayer::Append()"), kErrFileOpen, text);
    }
    // Adds the names that are new to the list. The model and the id maps are not rebuilt here and
    // go on describing what LoadModel last loaded.
    KeepReadFileNames();
    return true;
}

// Can be called on a layer that is not open, as the destructor does: the kit part is skipped and
// the flags and names are simply reset. The result is true in either case. The kit model is not
// deleted here.
bool NGVdmAccessLayer::Close()
{
    // The tensor reader was built on the data function, so it is released before the file behind
    // that is closed.
    if (m_pTensorReader)
    {
        m_pTensorReader->Release();
        delete m_pTensorReader;
        m_pTensorReader = nullptr;
    }
    vdm_DataFun* df = GetDataFun();
    if (m_bOpen && df)
    {
        vdm_DataFunClose(df);
        // GetLibrary takes an empty slot 7 as the sign that there is no library to ask for.
        vdm_DataFunSet(df, 7, nullptr);
        TakeKitError();
        vdm_DataFunError(df);
        m_elementIdMap.clear();
        m_nodeIdMap.clear();
        ReleaseStates();
    }
    m_bOpen = false;
    m_asReadFiles.Free();
    return true;
}

namespace ng_vdm_access_layer
{
void AddOnce(XJStringArray& names, const char* path)
{
    if (!path || !path[0])
        return;
    // The linear search keeps the names in the order they were first added, so the library's own
    // file stays ahead of the further ones.
    for (int i = 0; i < names.GetNumItems(); ++i)
        if (names[i] == path)
            return;
    names.Add(path);
}

// The library's own file and every further one it says it is read from.
void AddLibraryFiles(XJStringArray& names, const vdm_Library* library)
{
    if (!library)
        return;
    char path[VDM_LIBRARY_PATHMAX];
    vdm_LibraryInq(library, path, nullptr);
    AddOnce(names, path);
    const int count = vdm_LibraryNumFile(library, nullptr);
    for (int i = 0; i < count; ++i)
    {
        vdm_LibraryInqFile(library, i, path);
        AddOnce(names, path);
    }
}
} // namespace ng_vdm_access_layer

void NGVdmAccessLayer::KeepReadFileNames()
{
    // Taken while the reader's top library is the current one: a front-end
    // may go on into a sub-library of it.
    ng_vdm_access_layer::AddLibraryFiles(m_asReadFiles, GetLibrary());
}

bool NGVdmAccessLayer::GetReadFileNames(XJStringArray& names) const
{
    // When closed, the caller's array is left as it was. Otherwise names are added to what it
    // already holds: those kept at open and append first, then those of the current library, which
    // may by now be a sub-library.
    if (!m_bOpen)
        return false;
    for (int i = 0; i < m_asReadFiles.GetNumItems(); ++i)
        ng_vdm_access_layer::AddOnce(names, ~m_asReadFiles[i]);
    ng_vdm_access_layer::AddLibraryFiles(names, GetLibrary());
    return true;
}

// ---------------------------------------------------------------------------
// Kit objects

vdm_DataFun* NGVdmAccessLayer::GetDataFun() const
{
    if (!m_pLMan)
        return nullptr;
    // Stays null when the constructor could not register a data function; callers take that as
    // having no file to read.
    void* df = nullptr;
    vdm_LManGetObject(m_pLMan, kDataFunObject, &df);
    return (vdm_DataFun*)df;
}

vdm_Library* NGVdmAccessLayer::GetLibrary() const
{
    vdm_DataFun* df = GetDataFun();
    if (!df || !m_bOpen)
        return nullptr;
    // The slot is checked before the library is asked for, because Close empties it while the data
    // function itself lives on.
    vdm_SlotFunc slot = nullptr;
    vdm_DataFunGet(df, 7, &slot);
    if (!slot)
        return nullptr;
    vdm_Library* lib = nullptr;
    vdm_DataFunGetLibrary(df, &lib);
    return lib;
}

vis_GridFun* NGVdmAccessLayer::GetGridFun() const
{
    void* gf = nullptr;
    if (m_pModel)
        vis_ModelGetObject(m_pModel, kGridFun, &gf);
    return (vis_GridFun*)gf;
}

vis_Connect* NGVdmAccessLayer::GetMesh() const
{
    // Fetched anew at each call. The mesh belongs to the model, so a pointer to it must not be
    // kept across LoadModel, which frees the model's objects.
    void* mesh = nullptr;
    if (m_pModel)
        vis_ModelGetObject(m_pModel, kMesh, &mesh);
    return (vis_Connect*)mesh;
}

// ---------------------------------------------------------------------------
// Catalogue

int NGVdmAccessLayer::GetNumDatasets() const
{
    vdm_Library* lib = GetLibrary();
    int n = 0;
    if (lib)
        vdm_LibraryNumDataset(lib, &n);
    return n > 0 ? n : 0;
}

XJString NGVdmAccessLayer::GetDatasetName(int index) const
{
    vdm_Library* lib = GetLibrary();
    // Dataset indices count from 0. An index out of range, or a closed file, gives an empty name
    // and no error.
    if (!lib || index < 0 || index >= GetNumDatasets())
        return XJString();
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(lib, index, &d);
    if (!d)
        return XJString();
    char name[VDM_NAME_MAX] = "";
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
    return XJString(name);
}

int NGVdmAccessLayer::GetDatasetType(int index) const
{
    vdm_Library* lib = GetLibrary();
    // The 0 returned for a bad index is also a type VdmValueWidth gives no width for, so it cannot
    // pass for a readable dataset.
    if (!lib || index < 0 || index >= GetNumDatasets())
        return 0;
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(lib, index, &d);
    int type = 0;
    if (d)
        vdm_DatasetType(d, &type);
    return type;
}

vdm_Dataset* NGVdmAccessLayer::FindDataset(const XJString& name, int* index) const
{
    // Set to -1 up front and replaced only once the dataset is in hand, so a null result goes with
    // -1 in every case.
    if (index)
        *index = -1;
    vdm_Library* lib = GetLibrary();
    if (!lib || GetNumDatasets() == 0 || name.IsEmpty())
        return nullptr;
    int idx = -1, count = 0;
    // There is room for one hit, which is all that is asked for; FindDatasets collects them all.
    vdm_LibrarySearchDataset(lib, ~name, 1, &idx, &count);
    if (count < 1 || idx < 0)
        return nullptr;
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(lib, idx, &d);
    if (d && index)
        *index = idx;
    return d;
}

bool NGVdmAccessLayer::FindDatasets(const XJString& name, XJIntArray& indices) const
{
    indices.Free();
    vdm_Library* lib = GetLibrary();
    const int n = GetNumDatasets();
    if (!lib || n == 0 || name.IsEmpty())
        return false;
    // Sized for every dataset of the library, the most that one name can match.
    std::vector<int> found((size_t)n, -1);
    int count = 0;
    vdm_LibrarySearchDataset(lib, ~name, n, found.data(), &count);
    // The reported count is held to the size of the array, so the loop cannot run past its end.
    count = std::min(count, n);
    for (int i = 0; i < count; i++)
        indices.Add(found[(size_t)i]);
    return count > 0;
}

XJIntArray* NGVdmAccessLayer::FindDatasets(const XJString& name) const
{
    // The caller owns the returned array. Null stands for no match as well as for a failed
    // allocation.
    XJIntArray* indices = new (std::nothrow) XJIntArray();
    if (indices && !FindDatasets(name, *indices))
    {
        delete indices;
        indices = nullptr;
    }
    return indices;
}

int NGVdmAccessLayer::GetFirstDatasetIndex(const XJString& name) const
{
    XJIntArray indices;
    return FindDatasets(name, indices) ? indices[0] : -1;
}

bool NGVdmAccessLayer::InqDataset(const XJString& name, int64_t* length, int* rows,
                                  int* columns, int* type) const
{
    vdm_Dataset* d = FindDataset(name);
    if (!d)
        return false;
    char found[VDM_NAME_MAX] = "";
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, t = 0;
    // The kit fills all the values at once, so they go into locals first and the caller may pass
    // null for those it does not want.
    vdm_DatasetInq(d, found, &lrec, &nrow, &ncol, &t);
    if (length)
        *length = lrec;
    if (rows)
        *rows = nrow;
    if (columns)
        *columns = ncol;
    if (type)
        *type = t;
    return true;
}

int64_t NGVdmAccessLayer::GetDatasetLength(const XJString& name) const
{
    int64_t n = 0;
    return InqDataset(name, &n, nullptr, nullptr, nullptr) ? n : 0;
}

int NGVdmAccessLayer::GetDatasetRows(const XJString& name) const
{
    int n = 0;
    return InqDataset(name, nullptr, &n, nullptr, nullptr) ? n : 0;
}

int NGVdmAccessLayer::GetDatasetColumns(const XJString& name) const
{
    int n = 0;
    return InqDataset(name, nullptr, nullptr, &n, nullptr) ? n : 0;
}

// Reads the location from the name's last suffix ahead of a colon: 1 for nodes, 2 for elements, 3
// for element nodes, -99 for anything else. "S.E:3" is cut at the colon, its suffix is ".E" and
// the result is 2; "ELEM.NODE.EL" gives 3.
int NGVdmAccessLayer::GetDatasetLocation(const XJString& name)
{
    const std::string s = ~name;
    size_t end = s.find(':');
    if (end == std::string::npos)
        end = s.size();
    // A name that starts with a colon must stop here: end - 1 would wrap around, and the search
    // would find a dot behind the colon.
    if (end == 0)
        return -99;
    const size_t dot = s.rfind('.', end - 1);
    if (dot == std::string::npos)
        return -99;
    const std::string suffix = s.substr(dot, end - dot);
    if (suffix == ".N")
        return 1;
    if (suffix == ".E")
        return 2;
    if (suffix == ".EL")
        return 3;
    return -99;
}

// ---------------------------------------------------------------------------
// Whole datasets

char* NGVdmAccessLayer::ReadDatasetValues(const XJString& name, int* type,
                                          int64_t* length) const
{
    int index = -1;
    vdm_Dataset* d = FindDataset(name, &index);
    if (!d)
        return nullptr;
    char found[VDM_NAME_MAX] = "";
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, t = 0;
    vdm_DatasetInq(d, found, &lrec, &nrow, &ncol, &t);
    const int width = VdmValueWidth(t);
    // Callers keep the number of values in an int, so a longer dataset is refused here and their
    // casts cannot overflow.
    if (width == 0 || lrec <= 0 || lrec > INT_MAX)
        return nullptr;
    char* buffer = new (std::nothrow) char[(size_t)lrec * (size_t)width];
    if (!buffer)
        return nullptr;
    vdm_DataFun* df = GetDataFun();
    // Without this, a message from an earlier call would make a good read look failed.
    TakeKitError();
    vdm_DataFunReadDataset(df, index, buffer);
    if (TakeKitError() || vdm_DataFunError(df) != 0)
    {
        delete[] buffer;
        return nullptr;
    }
    if (type)
        *type = t;
    if (length)
        *length = lrec;
    return buffer;
}

int* NGVdmAccessLayer::ReadIntValues(const XJString& name, int* count) const
{
    *count = 0;
    int type = 0;
    int64_t n = 0;
    char* raw = ReadDatasetValues(name, &type, &n);
    if (!raw)
        return nullptr;
    int* values = nullptr;
    if (type == 1)
        values = new (std::nothrow) int[(size_t)n];
    if (values)
    {
        // The values are copied because the raw block was allocated as char[], while the result
        // goes on to an int array that takes it over.
        std::memcpy(values, raw, (size_t)n * sizeof(int));
        *count = (int)n;
    }
    delete[] raw;
    return values;
}

float* NGVdmAccessLayer::ReadFloatValues(const XJString& name, int* count) const
{
    *count = 0;
    int type = 0;
    int64_t n = 0;
    char* raw = ReadDatasetValues(name, &type, &n);
    if (!raw)
        return nullptr;
    float* values = nullptr;
    // Both widths are accepted, but the result has one float per value either way, so n is a count
    // of values and not of bytes.
    if (type == 2 || type == 4)
        values = new (std::nothrow) float[(size_t)n];
    if (values)
    {
        // Double datasets (a mesh kept in double precision) come as floats.
        if (type == 2)
            std::memcpy(values, raw, (size_t)n * sizeof(float));
        else
            for (int64_t i = 0; i < n; i++)
            {
                double v;
                // Copied byte by byte into a double, as the char buffer may not be read through a
                // double pointer.
                std::memcpy(&v, raw + 8 * i, 8);
                // A value too large for a float becomes the undefined value with its sign kept:
                // 1e40 gives NGVdmUndefinedValue and -1e40 its negative. Infinities go the same
                // way; a NaN fails the comparison and stays a NaN.
                values[i] = std::fabs(v) > 3.4028235e38 ? (v < 0 ? -NGVdmUndefinedValue
                                                                 : NGVdmUndefinedValue)
                                                        : (float)v;
            }
        *count = (int)n;
    }
    delete[] raw;
    return values;
}

bool NGVdmAccessLayer::ReadArrayDataset(const XJString& name, XJIntArray& values)
{
    int n = 0;
    int* buffer = ReadIntValues(name, &n);
    if (!buffer)
        return SetErrorText(XJ_ERROR_LOCATION("NGVdmAccessLayer::ReadArrayDataset()"), kErrFileRead,
                            XJString("Error reading dataset Name=") + name);
    // The buffer is handed over to the array and so is not deleted here.
    values.Attach(buffer, n);
    return true;
}

bool NGVdmAccessLayer::ReadArrayDataset(const XJString& name, XJFloatArray& values)
{
    int rows = 0;
    // Stress and strain with six rows, at elements or element nodes, go through the tensor reader:
    // "S.E" does, "S.N" is read as it stands. When the tensor reader fails, the call ends in the
    // error below and the raw values are not tried instead.
    if (InqDataset(name, nullptr, &rows, nullptr, nullptr) && rows == 6 &&
        (VdmStartsWith(name, "S.") || VdmStartsWith(name, "E.")) &&
        (GetDatasetLocation(name) == 2 || GetDatasetLocation(name) == 3) && m_pTensorReader)
    {
        XJFloatArray tensors;
        if (m_pTensorReader->ReadElementTensors(name, tensors))
        {
            values = tensors;
            return true;
        }
    }
    else
    {
        int n = 0;
        float* buffer = ReadFloatValues(name, &n);
        if (buffer)
        {
            values.Attach(buffer, n);
            return true;
        }
    }
    return SetErrorText(XJ_ERROR_LOCATION("NGVdmAccessLayer::ReadArrayDataset()"), kErrFileRead,
                        XJString("Error reading dataset Name=") + name + ".");
}

bool NGVdmAccessLayer::ReadArrayDataset(const XJString& name, XJVectorArray& values)
{
    int n = 0;
    float* buffer = nullptr;
    // Three rows are required because the values are taken in threes; with any other row count
    // nothing is read and the error below is reported.
    if (GetDatasetRows(name) == 3)
        buffer = ReadFloatValues(name, &n);
    if (!buffer || n < 3)
    {
        delete[] buffer;
        return SetErrorText(XJ_ERROR_LOCATION("NGVdmAccessLayer::ReadArrayDataset()"), kErrFileRead,
                            XJString("Error reading dataset Name=") + name + ".");
    }
    // Filled apart and assigned at the end, so a failed allocation leaves the caller's array
    // unchanged. Twelve floats give four vectors, the second from values 3, 4 and 5.
    XJVectorArray vectors;
    const int count = n / 3;
    if (!vectors.SetSize(count, -1, true))
    {
        delete[] buffer;
        return SetError(XJ_ERROR_LOCATION("NGVdmAccessLayer::ReadArrayDataset()"),
                        kErrAllocationFailed);
    }
    for (int i = 0; i < count; i++)
        vectors.Set(i, buffer[3 * i], buffer[3 * i + 1], buffer[3 * i + 2]);
    delete[] buffer;
    values = vectors;
    return true;
}

// ---------------------------------------------------------------------------
// Attributes

char* NGVdmAccessLayer::FindAttribute(const XJString& dataset, const XJString& attribute,
                                      int* type) const
{
    vdm_Dataset* d = FindDataset(dataset);
    if (!d)
        return nullptr;
    int num = 0;
    vdm_DatasetNumAttribute(d, &num);
    for (int i = 0; i < num; i++)
    {
        vdm_Attribute* a = nullptr;
        vdm_DatasetGetAttribute(d, i, &a);
        if (!a)
            continue;
        char name[VDM_NAME_MAX] = "";
        int length = 0, t = 0;
        vdm_AttributeInq(a, name, &length, &t);
        if (std::strcmp(name, ~attribute) != 0)
            continue;
        // Room for any of the kit's value layouts, text terminated.
        const size_t room = (size_t)std::max(0, a->size) + 8 * (size_t)std::max(0, length) + 16;
        // An attribute of size 4 and length 1 gets 4 + 8 + 16 = 28 bytes.
        char* value = new (std::nothrow) char[room];
        if (!value)
            return nullptr;
        // The zeros left behind the value end a text, which GetStringAttribute reads up to the
        // first zero.
        std::memset(value, 0, room);
        vdm_AttributeValue(a, value);
        if (type)
            *type = t;
        return value;
    }
    return nullptr;
}

bool NGVdmAccessLayer::HasAttribute(const XJString& dataset, const XJString& attribute) const
{
    int type = 0;
    char* value = FindAttribute(dataset, attribute, &type);
    delete[] value;
    return value != nullptr;
}

bool NGVdmAccessLayer::GetFloatAttribute(const XJString& dataset, const XJString& attribute,
                                         float* value) const
{
    int type = 0;
    char* buffer = FindAttribute(dataset, attribute, &type);
    // No conversion is made: an attribute of another type, a double included, gives false and
    // leaves the caller's value alone.
    const bool ok = buffer && type == 2;
    if (ok)
    {
        float v;
        // Magnitudes below 2.220446e-16 are then returned as exactly zero: 1e-20 becomes 0, while
        // 1e-10 is kept.
        std::memcpy(&v, buffer, sizeof(float));
        *value = std::fabs(v) < 2.220446e-16f ? 0.0f : v;
    }
    delete[] buffer;
    return ok;
}

bool NGVdmAccessLayer::GetStringAttribute(const XJString& dataset, const XJString& attribute,
                                          XJString& value) const
{
    int type = 0;
    char* buffer = FindAttribute(dataset, attribute, &type);
    const bool ok = buffer && type == 3;
    if (ok)
        value = XJString(buffer);
    delete[] buffer;
    return ok;
}

XJString NGVdmAccessLayer::QuantityName(int code)
{
    // The table has 184 rows, so 183 is the last valid code. Code 35 gives "Stress". An
    // out-of-range code and a row without a name both give an empty string.
    if (code < 0 || code > 183)
        return XJString();
    return XJString(kQuantityNames[code]);
}

int NGVdmAccessLayer::GetDatasetPrefixIndex(const XJString& dataset) const
{
    vdm_Dataset* d = FindDataset(dataset);
    if (!d)
        return -1;
    int idx = 0, count = 0;
    // A dataset without a "DataType" attribute is not taken as a quantity, whatever its name looks
    // like.
    vdm_DatasetSearchAttribute(d, "DataType", 1, &idx, &count);
    if (count < 1)
        return -1;
    std::string prefix = d->name ? d->name : "";
    // The code belongs to the part of the name before the first dot, so "S.E" is looked up as "S".
    const size_t dot = prefix.find('.');
    if (dot != std::string::npos)
        prefix.resize(dot);
    int code = -1;
    vdm_DatasetPrefixCode(prefix.c_str(), &code);
    return code;
}

XJString NGVdmAccessLayer::GetQuantityName(const XJString& dataset) const
{
    if (!FindDataset(dataset))
        return XJString();
    const int code = GetDatasetPrefixIndex(dataset);
    // A report from the lookup means there is no usable code. Taking it here also keeps it from
    // being blamed on a later call.
    if (TakeKitError())
        return XJString();
    return QuantityName(code);
}

// ---------------------------------------------------------------------------
// Model, ids and parts

bool NGVdmAccessLayer::GetModelSizes(int* numNodes, int* numElements, int* connectivityLength,
                                     XJIntArray& shapes)
{
    vdm_DataFun* df = GetDataFun();
    int nodes = 0, elements = 0;
    if (df && m_bOpen)
    {
        // The counts come from the data function and not from the mesh, so they do not depend on
        // the model having loaded.
        vdm_DataFunGetNumEntities(df, 1, &nodes);
        vdm_DataFunGetNumEntities(df, 4, &elements);
        TakeKitError();
        vdm_DataFunError(df);
    }
    *numNodes = std::max(0, nodes);
    *numElements = std::max(0, elements);
    // The shapes are required: without them the result is false, although the node and element
    // counts are already set.
    if (!ReadArrayDataset("ELEM.SHAP.E", shapes))
        return false;
    // A missing connectivity dataset gives length 0, and so does one too long for an int.
    const int64_t length = GetDatasetLength("ELEM.NODE.EL");
    *connectivityLength = length > INT_MAX ? 0 : (int)length;
    return true;
}

int NGVdmAccessLayer::GetElementIndex(int id) const
{
    // The position counts from 1, or is -1 for an unknown id. GetElementNodes and its neighbours
    // take an element counted from 0, so subtract 1 before passing the result on.
    return LookUp(m_elementIdMap, id);
}

int NGVdmAccessLayer::GetNodeIndex(int id) const
{
    return LookUp(m_nodeIdMap, id);
}

bool NGVdmAccessLayer::GetElementPartIds(XJIntArray& partIDs) const
{
    partIDs.Free();
    vis_Connect* mesh = GetMesh();
    int n = 0;
    if (mesh)
        vis_ConnectNumber(mesh, 4, &n);
    // No mesh, or one without elements, is a valid answer: an empty array and true. False is left
    // for a failed allocation.
    if (n <= 0)
        return true;
    if (!partIDs.SetSize(n, -1, true))
        return false;
    // Association 3 is the part id, one value per element in mesh order; LoadModel uses 4 for the
    // ids of the translators.
    vis_ConnectElemAssocArray(mesh, 3, partIDs.GetData());
    return true;
}

XJString NGVdmAccessLayer::GetPartName(int partID)
{
    vis_Connect* mesh = GetMesh();
    // The first request fetches the names of all parts in one go, and later ones are answered from
    // the map. The part ids are gathered from the elements, so a part without elements gets no
    // entry.
    if (m_partNames.empty() && mesh)
    {
        XJIntArray ids;
        GetElementPartIds(ids);
        ids.RemoveDuplicates(false);
        for (int i = 0; i < ids.GetNumItems(); i++)
        {
            char name[VDM_NAME_MAX] = "";
            vis_ConnectPartName(mesh, ids[i], name);
            name[80] = '\0';
            m_partNames[ids[i]] = XJString(name);
        }
        TakeKitError();
    }
    auto it = m_partNames.find(partID);
    // A part the kit has no name for, or an id not in the map, falls back to its number: part 7
    // becomes "Part 7".
    if (it != m_partNames.end() && !it->second.IsEmpty())
        return it->second;
    return XJString::Format("Part %d", partID);
}

bool NGVdmAccessLayer::GetElementEntityCounts(int element, int* nodes, int* faces,
                                              int* edges) const
{
    *nodes = *faces = *edges = 0;
    vis_Connect* mesh = GetMesh();
    if (!mesh)
        return false;
    // The element is counted from 0 here and from 1 in the kit. Code 1 asks for nodes, 3 for faces
    // and 2 for edges.
    vis_ConnectElemNum(mesh, 1, element + 1, nodes);
    vis_ConnectElemNum(mesh, 3, element + 1, faces);
    vis_ConnectElemNum(mesh, 2, element + 1, edges);
    // One check covers the three calls, so the counts may be partly filled when the result is
    // false.
    return !TakeKitError();
}

bool NGVdmAccessLayer::GetElementNodes(int element, XJIntArray& nodes) const
{
    nodes.Free();
    vis_Connect* mesh = GetMesh();
    if (!mesh)
        return false;
    int count = 0;
    vis_ConnectNumElemNode(mesh, element + 1, &count);
    if (TakeKitError() || count <= 0)
        return false;
    // The count is asked for first so that the array fits the element, with one entry to spare.
    std::vector<int> ix((size_t)count + 1, 0);
    int n = 0;
    vis_ConnectElemNode(mesh, element + 1, &n, ix.data());
    // A number of nodes that disagrees with the announced size is refused before the array is
    // read.
    if (TakeKitError() || n <= 0 || n > count)
        return false;
    // Nodes are handed out counted from 0: the kit's 5, 6, 9 become 4, 5, 8.
    for (int i = 0; i < n; i++)
        nodes.Add(ix[(size_t)i] - 1);
    return true;
}

int NGVdmAccessLayer::GetElementNodeCount(int element) const
{
    vis_Connect* mesh = GetMesh();
    int count = 0;
    if (mesh)
        vis_ConnectNumElemNode(mesh, element + 1, &count);
    // The report is dropped, so a failed query shows in the count alone and does not reach the
    // next caller.
    TakeKitError();
    return count;
}

// Builds the name from the folder and stem of the template, or of the path when the template is
// blank. "/d/run.op2" with number 3 and no template gives "/d/run_sublib_3.txt"; template
// "/o/out.csv" with number 2 gives "/o/out_sublib_2.csv", and with number 0 stays "/o/out.csv".
XJString NGVdmAccessLayer::MakeSublibraryFileName(const XJString& path,
                                                  const XJString& templatePath, int number)
{
    const bool blank = templatePath.IsBlank();
    const std::string base = blank ? ~path : ~templatePath;
    const size_t slash = base.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : base.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? base : base.substr(slash + 1);
    const size_t dot = file.rfind('.');
    if (dot != std::string::npos)
        file.resize(dot);
    std::string extension = ".txt";
    if (!blank)
    {
        const std::string t = ~templatePath;
        const size_t tslash = t.rfind('/');
        const size_t tdot = t.rfind('.');
        // A dot counts as the start of an extension when it lies behind the last slash: "/a.b/out"
        // has none, and the result gets none either.
        extension = tdot != std::string::npos && (tslash == std::string::npos || tdot > tslash)
                        ? t.substr(tdot)
                        : "";
    }
    XJString out(dir.c_str());
    out += file.c_str();
    if (number > 0)
        out += ~XJString::Format("_sublib_%d", number);
    out += extension.c_str();
    return out;
}
