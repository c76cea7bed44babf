// To add a reader: name its id in NGReaderRecord.h, then add one record
// here in the place of the order it is to be offered files in, naming its
// factory. The reader's own files hold its class; nothing else changes.
//
// The readers in the order the data manager offers them a file: the first
// that recognises it reads it, so the order decides files that several
// readers accept ("*.dat": the bulk data reader before the Fluent one).
// Each record: id, name, second name, description, file masks, the engine's
// interface (XJF, XJFx) or the reader's factory, the registered instance
// where it differs, the kit type it opens with and how it appends a file.
#include "NGReaderRecord.h"

#include "NGABAODBReader.h"
#include "NGForgeReader.h"
#include "NGLSDYNAReader.h"
#include "NGMARCReader.h"
#include "NGMARCReaderVdm.h"
#include "NGRadiossReader.h"
#include "NGVdmFrontEnds.h"

#include "XJOXJFInterfaceCorvex6.h"
#include "XJOXJFxInterface.h"

#include "vdm_abafil.h"
#include "vdm_ansinp.h"
#include "vdm_anslib.h"
#include "vdm_d3dlib.h"
#include "vdm_femaplib.h"
#include "vdm_marclib.h"
#include "vdm_nasfil.h"
#include "vdm_sdrclib.h"

#include <new>

namespace ng_reader_table
{

// The kit's library types that its headers do not name.
constexpr int kKitOdb = 8;          // vdm_ABALib, output databases
constexpr int kKitAbaqusFil = 9;    // vdm_ABALib, results files
constexpr int kKitOutput2 = 10;     // vdm_NASLib
constexpr int kKitPamDaisy = 15;    // vdm_PAMLib
constexpr int kKitFluent = 21;      // vdm_FLUENTLib
constexpr int kKitCgns = 26;        // vdm_CGNSVLib

constexpr NGReaderAppend kNoAppend = {0, -1};

template <class R> XJFEMReader* New()
{
    return new (std::nothrow) R();
}

XJDataInterface* NewXJF(XJCorvexAPIInstance* instance)
{
    return new (std::nothrow) XJAUInterfaceXJFCorvex6(instance);
}

XJDataInterface* NewXJFx(XJCorvexAPIInstance* instance)
{
    return new (std::nothrow) XJDataXJFxInterface(instance);
}

const NGReaderEntry kRecords[] = {
    {kNGReaderXJF, "XJF", "xjf", "XJF File", "*.xjf", NewXJF, nullptr, nullptr, 0, kNoAppend},
    {kNGReaderXJFx, "XJFx", "xjfx", "XJFx (XJF 2.x) File", "*.xjfx", NewXJFx, nullptr, nullptr, 0,
     kNoAppend},
    {kNGReaderNastran, "NASTRAN", "NAS", "NASTRAN OUTPUT2", "*.op2", nullptr,
     New<NGNastranReader>, nullptr, kKitOutput2, {kKitOutput2, 1}},
    {kNGReaderAbaqusFil, "ABAQUS FIL", "aba", "ABAQUS Binary Result File", "*.fil", nullptr,
     New<NGABAFILReader>, nullptr, kKitAbaqusFil, {kKitAbaqusFil, -1}},
    {kNGReaderAbaqusOdb, "ABAQUS ODB", "odb", "ABAQUS ODB File", "*.odb", nullptr,
     New<NGABAODBReader>, nullptr, kKitOdb, {kKitOdb, -1}},
    {kNGReaderCgns, "CGNS File", "CGNS", "CGNS File", "*.cgns", nullptr, New<NGCGNSReader>,
     nullptr, kKitCgns, {kKitCgns, 0}},
    {kNGReaderAnsys, "ANSYS", "ans", "ANSYS Binary Result File", "*.rst;*.rth;*.rfl", nullptr,
     New<NGANSYSReader>, nullptr, VDM_ANSLIB_TYPE, {VDM_ANSLIB_TYPE, -1}},
    {kNGReaderFemap, "FEMAP Neutral File", "fem", "Femap File", "*.neu", nullptr,
     New<NGFemapReader>, nullptr, VDM_FEMAPLIB_TYPE, kNoAppend},
    {kNGReaderIdeas, "IDEAS Universal File", "unv", "IDEAS Universal File", "*.unv;*.univ",
     nullptr, New<NGIDEASUNVReader>, nullptr, VDM_SDRCLIB_TYPE, {VDM_SDRCLIB_TYPE, -1}},
    // A bulk deck's further files are OUTPUT2 results.
    {kNGReaderNastranBulk, "NASTRAN Bulk", "dat", "NASTRAN Bulk Data File", "*.dat;*.bdf",
     nullptr, New<NGNASFilReader>, nullptr, VDM_NASFIL_TYPE, {kKitOutput2, 1}},
    {kNGReaderFluentMesh, "FLUENT Mesh File", "MSH", "FLUENT Mesh File", "*.cas;*.dat", nullptr,
     New<NGFLUMeshFileReader>, nullptr, kKitFluent, {kKitFluent, -1}},
    {kNGReaderAbaqusInput, "ABAQUS Input File", "ABAINP", "ABAQUS Input File", "*.inp", nullptr,
     New<NGABAInputFileReader>, nullptr, VDM_ABAFIL_TYPE, kNoAppend},
    {kNGReaderAnsysCdb, "ANSYS CDB File", "CDB", "ANSYS CDB File", "*.cdb", nullptr,
     New<NGANSInputFileReader>, nullptr, VDM_ANSFIL_TYPE, kNoAppend},
    {kNGReaderPamCrash, "DAISY", "PA,", "ESI/PAM-CRASH DAISY Result File", "*.dsy", nullptr,
     New<NGPAMCHRASHReader>, nullptr, kKitPamDaisy, kNoAppend},
    {kNGReaderLsDyna, "LS-DYNA", "dyn", "LS-DYNA state database", "d3plot; *.ptf", nullptr,
     New<NGLSDYNAReader>, nullptr, VDM_D3DLIB_TYPE, kNoAppend},
    {kNGReaderMarc, "MARC", "marc", "MARC Post File", "*.t16;*.t19", nullptr,
     New<NGMARCReaderVdm>, New<NGMARCReader>, VDM_MARCLIB_TYPE, kNoAppend},
    {kNGReaderRadioss, "Radioss", "rad", "Radioss ModAnim File", "*.*", nullptr,
     New<NGRadiossReader>, nullptr, 0, kNoAppend},
    {kNGReaderTransvalor, "Transvalor File Reader", "forge", "Transvalor File",
     "*.fg3;*.fg2;*.fr3;*.may;*.in3;*.th3;*.don", nullptr, New<NGForgeReader>, nullptr, 0,
     kNoAppend},
};

} // namespace ng_reader_table

const NGReaderEntry* NGGetReaderEntries(int* count)
{
    if (count)
        *count = int(sizeof(ng_reader_table::kRecords) / sizeof(ng_reader_table::kRecords[0]));
    return ng_reader_table::kRecords;
}

const NGReaderEntry* NGFindReaderEntry(int id)
{
    for (const NGReaderEntry& entry : ng_reader_table::kRecords)
        if (entry.id == id)
            return &entry;
    return nullptr;
}
