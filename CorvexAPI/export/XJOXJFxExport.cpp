/*
 * Exports a view and its frame set as a case of an XJFx archive: first a numbered database with
 * geometry, results, sets and plots, then a case folder whose properties are rewritten to name
 * those blocks. Create or OpenForAppend comes first, AddCase may follow several times, and Close
 * settles the outcome. Inside a database the geometry step runs before results and sets, which
 * look up the block ids it gave out. The Next counters carry the next free block id from step to
 * step. In the polygon model, GetWrittenPolygons fixes the element order that values and anchors
 * must share.
 */
#include "XJOXJFxExport.h"

#include "XJOAnimation.h"
#include "XJOBeamExpansion.h"
#include "XJODataFEMElements.h"
#include "XJODataInterface.h"
#include "XJODataQuery.h"
#include "XJODataFEMGeometry.h"
#include "XJODataImageManager.h"
#include "XJODataElementResults.h"
#include "XJODataManager.h"
#include "XJODataPartResults.h"
#include "XJODataSets.h"
#include "XJOPath.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOElementTypes.h"
#include "XJOFrame.h"
#include "XJOFrameDerivedSurface.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOImageExport.h"
#include "XJOInfoHandler.h"
#include "XJONavigationCube.h"
#include "XJOPart.h"
#include "XJOAnnotations.h"
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJOPartContourLines.h"
#include "XJOPartDisplacements.h"
#include "XJOPartElementResult.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJOPlot.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORGBImage.h"
#include "XJORef.h"
#include "XJOStringArray.h"
#include "XJOView.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxBlocks.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxResultBlocks.h"
#include "XJOTolerance.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOXmlDocument.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <system_error>
#include <unistd.h>

namespace XJFxExportImpl
{
// The scalar and vector results the frame set's derived objects map or
// are made from, each once, in manager order.
bool DerivedResultIDs(const XJFrameSet* frameSet, XJResultIDArray* scalars,
                      XJResultIDArray* vectors)
{
    bool ok = true;
    // A negative result id means that nothing is mapped and is passed over without counting as a
    // failure. A refused add clears ok but does not stop the walk, so the lists may be partly
    // filled when false comes back; the caller has to drop them.
    auto add = [&ok](XJResultIDArray* list, const XJResultID& id)
    {
        if (id.resultID >= 0 && !list->AddUnique(id))
            ok = false;
    };
    // Each manager may be missing and each slot may be null; both are skipped. The order of the
    // five blocks decides the order of the lists, and so the order in which ExportResults numbers
    // its result blocks.
    if (const XJCutPlaneManager* m = frameSet->GetCutPlaneManager())
        for (int i = 0; i < m->GetNumCutPlanes(); ++i)
            if (const XJCutPlane* r = m->GetCutPlane(i))
            {
                add(scalars, r->GetMappedScalarResultID());
                add(scalars, r->GetContourLinesResultID());
                add(vectors, r->GetMappedVectorResultID());
            }
    if (const XJCutSurfaceManager* m = frameSet->GetCutSurfaceManager())
        for (int i = 0; i < m->GetNumCutSurfaces(); ++i)
            if (const XJCutSurface* r = m->GetCutSurface(i))
            {
                add(scalars, r->GetMappedScalarResultID());
                add(scalars, r->GetContourLinesResultID());
                add(vectors, r->GetMappedVectorResultID());
            }
    if (const XJIsoSurfaceManager* m = frameSet->GetIsoSurfaceManager())
        for (int i = 0; i < m->GetNumIsoSurfaces(); ++i)
            if (const XJIsoSurface* r = m->GetIsoSurface(i))
            {
                // The iso result is needed besides the mapped ones, because the surface itself is
                // computed from it. Without it a reader of the element model could colour the
                // surface but not build it.
                add(scalars, r->GetIsoResultID());
                add(scalars, r->GetMappedScalarResultID());
                add(scalars, r->GetContourLinesResultID());
                add(vectors, r->GetMappedVectorResultID());
            }
    if (const XJIsoVolumeManager* m = frameSet->GetIsoVolumeManager())
        for (int i = 0; i < m->GetNumIsoVolumes(); ++i)
            if (const XJIsoVolume* r = m->GetIsoVolume(i))
            {
                // An iso volume adds its iso result and what is mapped on it; no contour line
                // result is asked for here, unlike for the three surface kinds above.
                add(scalars, r->GetIsoResultID());
                add(scalars, r->GetMappedScalarResultID());
                add(vectors, r->GetMappedVectorResultID());
            }
    if (const XJParticleTraceManager* m = frameSet->GetParticleTraceManager())
        for (int i = 0; i < m->GetNumParticleTraces(); ++i)
            if (const XJParticleTrace* r = m->GetParticleTrace(i))
            {
                add(scalars, r->GetMappedScalarResultID());
                // The vector field the trace follows plays the part the iso result plays for a
                // surface: the path is computed from it, whether or not a vector result is also
                // mapped on the trace.
                add(vectors, r->GetTraceVectorID());
                add(vectors, r->GetMappedVectorResultID());
            }
    return ok;
}

// Boundary order (corner, mid-side, ...) to corners first, by the swaps
// that do it in place.
void CornersFirst(int* e, int size)
{
    auto swap = [e](int a, int b) { std::swap(e[a], e[b]); };
    if (size == 6)
    {
        // Traced on positions 0 1 2 3 4 5, where the even ones are corners: the swaps give 0 2 1 3
        // 4 5, then 0 2 4 3 1 5, then 0 2 4 1 3 5. The three swaps depend on each other, so their
        // order matters.
        swap(1, 2);
        swap(2, 4);
        swap(3, 4);
    }
    else if (size == 8)
    {
        // Traced on 0 1 2 3 4 5 6 7: 0 2 1 3 4 5 6 7, then 0 2 4 3 1 5 6 7, then 0 2 4 6 1 5 3 7,
        // and at last 0 2 4 6 1 3 5 7. Other sizes pass through unchanged, as they have no
        // mid-side nodes to move.
        swap(1, 2);
        swap(2, 4);
        swap(3, 6);
        swap(5, 6);
    }
}

// Keeps the order of first appearance, so a list built with it can be compared entry by entry with
// another one built in the same way. The search is linear, which suits the short id lists it is
// used for.
void AddOnce(XJIntArray& ids, int id)
{
    if (ids.Find(id) < 0)
        ids.Add(id);
}

// The state's geometry ids recorded beside its file geometry id.
void RecordState(const XJFxGeometryState* state, XJIntArray* apiIDs, XJIntArray* fileIDs)
{
    // The two arrays run in parallel: the file id at a position belongs to the API id at the same
    // position. A state with API ids 7 and 9 and geometry id 2 adds 7, 9 to the one and 2, 2 to
    // the other. Adding to one without the other would shift the anchors that
    // RemapAnnotationAnchor translates.
    for (int i = 0; i < state->APIGeometryIDs.GetNumItems(); ++i)
    {
        const int id = state->APIGeometryIDs[i];
        // The first state that names a geometry wins. A later state with the same API id does not
        // change the file id already recorded for it.
        if (apiIDs->Find(id) < 0)
        {
            apiIDs->Add(id);
            fileIDs->Add(state->GeometryID);
        }
    }
}

// The geometry ids of the frame's data state restricted to the generator's
// FEM models, each once, in model order.
void FrameGeometryIDs(XJFrameSet* frameSet, XJFrame* frame, XJIntArray* ids)
{
    // The list is emptied before the early return, so a frame without a data state yields an empty
    // list and not what the caller had in it. FindGeometryEntry then treats two such frames as
    // having the same geometry.
    ids->SetSize(0);
    const XJDataState* state = frame ? frame->GetDataState() : nullptr;
    if (!state)
        return;
    XJIntArray all;
    const XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    const XJIntArray* models = generator ? &generator->GetFEMModelIDs() : nullptr;
    // A generator with an empty model list is handled like no generator at all: null goes in as
    // the filter in both cases, instead of a list that names nothing.
    state->GetGeometryIDs(&all, models && models->GetNumItems() > 0 ? models : nullptr);
    for (int i = 0; i < all.GetNumItems(); ++i)
        AddOnce(*ids, all[i]);
}

XJString CaseFolder(int caseID)
{
    // The number is padded to at least three digits and grows beyond that: case 7 becomes Case007
    // and case 1234 becomes Case1234.
    return XJString::Format("Case%.3d", caseID);
}

// Property ids of the view's logo (show, image, position, x and y scale, x
// and y offset) and the group types the rewriting treats.
const int kLogoShow = 1401;
// The seven logo ids have to stay consecutive, with the show flag first and the y offset last: the
// property rewriting strips them with one loop that counts from the first to the last.
const int kLogoImage = 1402;
const int kLogoPosition = 1403;
const int kLogoScaleX = 1404;
const int kLogoScaleY = 1405;
const int kLogoOffsetX = 1406;
const int kLogoOffsetY = 1407;
const int kViewSettings = 101;
const int kFrameGeneratorSettings = 114;
const int kPartAttributes = 119;
const int kScalarSettings = 108;
const int kVectorSettings = 109;
const int kColorLegendSettings = 110;
const int kColorLegendLevel = 111;
const int kEmbeddedPlot = 125;
const int kEmbeddedPlotCurve = 126;
const int kNavigationCube = 127;
const int kAnnotation = 123;
const int kCutSurface = 121;
const int kCutSurfaceIFS = 18007;
const int kCutSurfaceNodes = 18008;
// The six face images of the navigation cube and their entry names.
const int kCubeImages[6] = {23021, 23022, 23023, 23024, 23025, 23026};
// Runs index for index with kCubeImages. The rewriting walks both arrays with one counter, so an
// entry moved in one has to move in the other as well.
const char* const kCubeNames[6] = {"NavCube_PosX.jpg", "NavCube_NegX.jpg", "NavCube_PosY.jpg",
                                   "NavCube_NegY.jpg", "NavCube_PosZ.jpg", "NavCube_NegZ.jpg"};
const int kPlotBlockID = XJ_PI_EC_2DPLOT_BLOCK_ID;
const int kPlotVariableX = XJ_PI_EC_2DPLOT_VARIABLE_IDX_X;
const int kPlotVariableY = XJ_PI_EC_2DPLOT_VARIABLE_IDX_Y;
// The section data of elements first .. first + count - 1 for their group:
// per element the section position it is drawn with (entry 0 for all when
// one section serves every element, as the reader keeps no such flag), its
// orientation and its e eccentricities (zero where the manager keeps none),
// so that the reader finds e for every element.
bool FillCrossSectionData(const XJElementExpansionManager& manager, int first, int count, int e,
                          XJFxElementGroup* group)
{
    // Fills three arrays of the group that the reader matches by element: one mapping entry, one
    // direction and e eccentricities for each element of the run. An entry left out for one
    // element would shift those of the elements after it, which is why gaps are filled with -1 or
    // a zero vector.
    const XJIntArray* indices = manager.GetExpansionIndices();
    for (int i = first; i < first + count; ++i)
    {
        // With one section for the whole part the mapping is 0 throughout. Otherwise it is the
        // stored section position, or -1 for an element past the end of the index array. The
        // position counts empty slots too, which is why WriteCrossSections writes a record for
        // those.
        const int index =
            manager.GetSingleExpansion() ? 0 : (i < indices->GetNumItems() ? (*indices)[i] : -1);
        const XJVector* orientation = manager.GetOrientation(i);
        if (!group->CrossSectionMapping.Add(index) ||
            !group->Directions.SetGrow(group->Directions.GetNumItems(),
                                       orientation ? *orientation : XJVector(0, 0, 0)))
            return false;
        // The eccentricities lie flat, e of them after each other for an element. With e = 2 the
        // third element of the run has its pair at positions 4 and 5. With e = 0 nothing is added.
        for (int k = 0; k < e; ++k)
            if (!group->Eccentricities.SetGrow(group->Eccentricities.GetNumItems(),
                                               *manager.GetEccentricity(i, k)))
                return false;
    }
    return true;
}
} // namespace XJFxExportImpl

// Block ids count from 1 and no archive is open yet. Until Create or OpenForAppend has succeeded
// in Begin, AddCase returns -1 and Close returns false.
XJFxExport::XJFxExport()
    : XJObject("XJFxExport"), XJErrorBase(true), NextNodesBlockID(1), NextResultsBlockID(1),
      NextResultValuesBlockID(1), NextPrecomputedItemBlockID(1), m_pAccess(nullptr),
      m_pAppendTarget(nullptr), m_pAppendCopy(nullptr), m_bAppendFailed(false)
{
}

// The access object goes before the append copy, because it may still be open on the temporary
// file or the memory copy that DropAppendCopy lets go of.
XJFxExport::~XJFxExport()
{
    // An export that was not closed did not complete: nothing of it takes
    // the file's name.
    if (m_pAccess)
        m_pAccess->Discard();
    delete m_pAccess;
    DropAppendCopy();
}

// Ends an append without touching the target. It is also called on an object that holds no copy,
// so the pointers may be null here. The failure flag is cleared too, which means that Close has to
// look at the flag before it calls this.
void XJFxExport::DropAppendCopy()
{
    // The output object is dropped without a Commit on the failure paths; in Close the Commit,
    // where there is one, has run before this point.
    m_pAppendOutput.reset();
    XJRefCountClass::Release(m_pAppendCopy);
    m_pAppendCopy = nullptr;
    XJRefCountClass::Release(m_pAppendTarget);
    m_pAppendTarget = nullptr;
    m_bAppendFailed = false;
}

// Common start of the four ways to open an archive. Whatever an earlier session left open is
// discarded and not completed, so opening a second archive before Close gives up the cases added
// to the first.
bool XJFxExport::Begin(const char* method)
{
    if (m_pAccess)
        m_pAccess->Discard();
    delete m_pAccess;
    m_pAccess = nullptr;
    DropAppendCopy();
    // On a failed allocation the member is null and the error is set; the other methods read the
    // null as no archive being open.
    m_pAccess = new (std::nothrow) XJFxAccess;
    if (!m_pAccess)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    return true;
}

// Opens with mode 2, as the overload for a memory file does, while both OpenForAppend overloads
// use 0. The settings are read by StartNewArchive at this moment, so they have to be in place
// before the call.
bool XJFxExport::Create(const XJString& fileName)
{
    const char* method = "XJFxExport::Create";
    if (!Begin(method))
        return false;
    if (!m_pAccess->Open(fileName, 2))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", "");
    return StartNewArchive(method);
}

bool XJFxExport::Create(XJZipMemFile* memFile)
{
    const char* method = "XJFxExport::Create";
    if (!Begin(method))
        return false;
    if (!m_pAccess->Open(memFile, 2))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", "");
    return StartNewArchive(method);
}

// A newly opened archive, on disk or in memory, gets the settings and its
// main document alike.
bool XJFxExport::StartNewArchive(const char* method)
{
    // Signature, password and compression are set before the main document goes in, since that is
    // the first entry of the archive. A password that is refused ends the creation before anything
    // was written.
    m_pAccess->SetCreateDigitalSignature(m_settings.Signature);
    if (m_settings.EncryptFile && !m_pAccess->SetPassword(m_settings.Password))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", "");
    m_pAccess->SetCompression(m_settings.CompressionLevel, 7, 65536);
    XJFxXmlDocument main(true);
    // Even an archive without cases holds XJF.xml; AddCase later lists the cases in the main
    // document, which therefore has to exist first.
    if (!main.CreateMainDocument(m_settings.ExportApplication, m_settings.VendorName,
                                 m_settings.VendorID, nullptr))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (!m_pAccess->WriteXmlFile("XJF.xml", &main, false))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", "");
    return true;
}

// Reserves a file name beside the target and returns it, or an empty string if that fails. It
// creates an empty file but copies nothing from the target, and the caller becomes the owner of
// that file. Staying in the target's folder keeps both names on one file system, so that a later
// rename can replace the target in one step.
XJString XJFxMakeWorkingCopy(const XJString& target)
{
    const std::filesystem::path path(~target);
    std::filesystem::path folder = path.parent_path();
    // A bare file name has no parent path, and the pattern is then placed in the current folder.
    if (folder.empty())
        folder = ".";
    // For out/run.xjf the pattern is out/.run.xjf.XXXXXX. mkstemp replaces the six X characters in
    // place and creates the file, which is why the string must be writable and why no second
    // process can get the same name.
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(&pattern[0]);
    if (fd < 0)
        return XJString();
    // Only the name is wanted from here on. Closing the descriptor leaves the file in place, so
    // the name stays taken.
    close(fd);
    return XJString(pattern.c_str());
}

bool XJFxExport::OpenForAppend(const XJString& fileName)
{
    const char* method = "XJFxExport::OpenForAppend";
    if (!Begin(method))
        return false;
    // The case goes into a copy beside the file, which replaces it only at
    // a Close after the whole append went in. The guard is not asked: the
    // caller closes the databases that read the archive around the append
    // and opens them again after, with the case added.
    std::error_code error;
    const std::filesystem::path target(~fileName);
    // The overload with an error code is used so that a missing folder or a refused access gives
    // false instead of an exception. The file has to exist: an append does not create an archive.
    if (!std::filesystem::is_regular_file(target, error))
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxNoValidArchive, "Cannot open XJFx file");
    m_pAppendOutput.reset(new (std::nothrow) XJOutputFile(fileName));
    if (!m_pAppendOutput)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    // The archive is opened on the temporary name, and only once the copy has succeeded. From here
    // on the cases go into the copy, and the user's file is not written before Commit in Close.
    if (!m_pAppendOutput->BeginCopy(false) || !m_pAccess->Open(m_pAppendOutput->GetTempName(), 0))
    {
        DropAppendCopy();
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxNoValidArchive, "Cannot open XJFx file");
    }
    m_pAccess->SetCreateDigitalSignature(m_settings.Signature);
    // A refused password leaves the copy in place; the next Begin or the destructor drops it, and
    // the target has not been changed.
    if (m_settings.EncryptFile && !m_pAccess->SetPassword(m_settings.Password))
        return SetError(XJ_ERROR_LOCATION(method), kErrGeneral,
                        "Could not set ZIP archive password");
    m_pAccess->SetCompression(m_settings.CompressionLevel, 7, 65536);
    return true;
}

// Same scheme as for a file on disk, with a second memory object in place of the temporary file:
// the bytes are read from the caller's object into the copy, the archive is opened on the copy,
// and Close writes the bytes back.
bool XJFxExport::OpenForAppend(XJZipMemFile* memFile)
{
    const char* method = "XJFxExport::OpenForAppend";
    if (!Begin(method))
        return false;
    XJUbyteArray bytes;
    XJZipMemFile* copy = memFile ? new (std::nothrow) XJZipMemFile : nullptr;
    // This reference and the one taken on the caller's object are given back in DropAppendCopy.
    // The second one keeps the target alive until Close has written to it, even if the caller lets
    // go of it meanwhile.
    if (copy)
        XJRefCountClass::Retain(copy);
    m_pAppendCopy = copy;
    if (memFile)
        XJRefCountClass::Retain(memFile);
    m_pAppendTarget = memFile;
    // A null memory file needs no test of its own: the copy is made only when one was given, so a
    // null copy covers both a missing argument and a failed allocation. The test stands first
    // because the others use both pointers.
    if (!copy || !memFile->ReadArray(&bytes) || !copy->WriteArray(&bytes) ||
        !m_pAccess->Open(copy, 0))
    {
        DropAppendCopy();
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxNoValidArchive, "Cannot open XJFx file");
    }
    m_pAccess->SetCreateDigitalSignature(m_settings.Signature);
    if (m_settings.EncryptFile && !m_pAccess->SetPassword(m_settings.Password))
        return SetError(XJ_ERROR_LOCATION(method), kErrGeneral,
                        "Could not set ZIP archive password");
    m_pAccess->SetCompression(m_settings.CompressionLevel, 7, 65536);
    return true;
}

// The archive is closed first, as only then the copy holds all of it; the failure flag is looked
// at next, and the target is replaced last. An error in one step keeps the later ones from
// running, and the append copy is dropped on both append paths in the end.
bool XJFxExport::Close()
{
    const char* method = "XJFxExport::Close";
    if (!m_pAccess)
        return false;
    bool ok = m_pAccess->Close();
    if (!ok)
        SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", "");
    if (m_pAppendCopy)
    {
        // The flag is taken into account for an append only. For an archive made by Create the
        // result is what the access object reported, and the -1 from AddCase is the sign of a case
        // that failed.
        if (ok && m_bAppendFailed)
            ok = SetError(XJ_ERROR_LOCATION(method), kErrFileWrite,
                          "A case could not be added: the file was left as it was");
        XJUbyteArray bytes;
        // The bytes go back into the caller's object as a whole. If reading the copy fails, the
        // target has not been written to.
        if (ok && (!m_pAppendCopy->ReadArray(&bytes) || !m_pAppendTarget->WriteArray(&bytes)))
            ok = SetAllocError(XJ_ERROR_LOCATION(method));
        DropAppendCopy();
        return ok;
    }
    if (!m_pAppendOutput)
        return ok;
    // The user's file changes only when the whole append went in.
    if (ok && m_bAppendFailed)
        ok = SetError(XJ_ERROR_LOCATION(method), kErrFileWrite,
                      "A case could not be added: the file was left as it was");
    // Commit puts the finished temporary file in the place of the target. Up to this call a reader
    // of the target sees the archive as it was before the append.
    if (ok && !m_pAppendOutput->Commit(true))
        ok = SetError(XJ_ERROR_LOCATION(method), kErrFileWrite, "Could not replace '%s'",
                      ~m_pAppendOutput->GetFileName());
    DropAppendCopy();
    return ok;
}

bool XJFxExport::CanReadMainDocument()
{
    return m_pAccess && m_pAccess->CanReadMainDocument();
}

bool XJFxExport::CanAppendKeepingProtection()
{
    const char* method = "XJFxExport::CanAppendKeepingProtection";
    if (!m_pAccess)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxNoValidArchive, "Cannot open XJFx file");
    // Checks an archive that is already open, so it belongs between OpenForAppend and the first
    // AddCase. It refuses just one combination: a signature is stored but the settings ask for
    // none. A file without a signature passes whatever the settings say.
    XJString stored;
    if (!m_pAccess->GetDigitalSignature(&stored))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pAccess, "%s", "");
    if (!m_settings.Signature && !stored.IsBlank())
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters,
                        "The file has a digital signature: a case appended without one would no "
                        "longer match it. Append with a digital signature.");
    return true;
}

bool XJFxExport::SetViewportConfiguration(const XJFxViewportConfiguration& configuration)
{
    // With no archive open this gives false without setting an error, as does
    // SetCustomConfigurationItem.
    return m_pAccess && m_pAccess->SetViewportConfiguration(configuration);
}

bool XJFxExport::SetCustomConfigurationItem(const XJString& name, const XJString& value)
{
    return m_pAccess && m_pAccess->SetCustomConfigurationItem(name, value);
}

// ---------------------------------------------------------------------------
// Cases

int XJFxExport::AddCase(XJView* view, XJProgress* progress, int frameSetIndex,
                        bool reuseDatabases)
{
    // Returns the id of the new case or -1. The property groups are collected first, then the
    // database is written, and the case comes last, because its properties name blocks whose ids
    // are known only after the database step.
    const char* method = "XJFxExport::AddCase";
    // The returns up to here and at the missing frame set leave the failure flag alone: nothing
    // has been written, so cases added before can still be kept by Close. The later ones set it,
    // because parts of the case may be in the archive by then.
    if (!m_pAccess || m_pAccess->IsClosed() || !view)
        return -1;
    // A negative index, not only -1, selects the current frame set of the view.
    XJFrameSet* frameSet =
        frameSetIndex < 0 ? view->GetCurrentFrameSet() : view->GetFrameSet(frameSetIndex);
    if (!frameSet)
        return -1;
    // The id is fetched before the database is written, since the name of a plot database and the
    // precomputed items carry it.
    const int caseID = m_pAccess->GetNextFolderNumber("", "Case");
    int databaseID = -1;
    // If nothing suitable is found, databaseID stays at -1 and WriteDatabase takes that as the
    // order to create a new database. Finding none is not an error.
    if (reuseDatabases)
    {
        const int found = FindReusableDatabase(frameSet);
        if (found >= 0)
            databaseID = found;
    }
    XJProgress::SetPercent(progress, 0);
    XJIntArray apiIDs;
    XJIntArray fileIDs;
    int firstPlotBlockID = -1;
    XJRef<XJPropertyGroupAPI> group(new (std::nothrow) XJPropertyGroupAPI);
    if (!group)
    {
        SetAllocError(XJ_ERROR_LOCATION(method));
        m_bAppendFailed = true;
        return -1;
    }
    if (!frameSet->GetAllPropertyGroups(*group))
    {
        SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                 "Error getting properties from frame set");
        m_bAppendFailed = true;
        return -1;
    }
    if (!view->GetAllPropertyGroups(*group))
    {
        SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                 "Error getting properties from view");
        m_bAppendFailed = true;
        return -1;
    }
    // Fills in the database id, the two geometry id arrays and the first plot block id, all of
    // which WriteCase needs. It also replaces the pointers of cut surface groups in the property
    // group by block ids.
    if (!WriteDatabase(frameSet, &databaseID, group.Get(), caseID, &apiIDs, &fileIDs,
                       &firstPlotBlockID, view, progress))
    {
        m_bAppendFailed = true;
        return -1;
    }
    XJProgress::SetPercent(progress, 50);
    // The geometry map, for the anchors the case's properties name.
    m_pGeometryAPIIDs = &apiIDs;
    // Both members point at arrays of this call and are lent for the time of WriteCase only.
    m_pGeometryFileIDs = &fileIDs;
    const bool written = WriteCase(view, frameSet, group.Get(), caseID, databaseID, firstPlotBlockID);
    // Cleared whether or not the case was written; a pointer kept beyond this call would refer to
    // arrays that are gone.
    m_pGeometryAPIIDs = m_pGeometryFileIDs = nullptr;
    // The ids found by the results step belong to this case. Left standing, they would end up in
    // the properties of a case that UpdateCaseProperties rewrites later.
    m_iExportedVisibilityID = m_iExportedTransformationID = -1;
    if (!written)
    {
        m_bAppendFailed = true;
        return -1;
    }
    XJProgress::SetPercent(progress, 100);
    return caseID;
}

// Builds the case document in memory, writes the entries it refers to and then hands the document
// over. Elements such as Snapshot and Description have to be in the document before that handover;
// what is added to it afterwards would not reach the file.
bool XJFxExport::WriteCase(XJView* view, XJFrameSet* frameSet, XJPropertyGroupAPI* group, int caseID,
                           int databaseID, int firstPlotBlockID)
{
    const char* method = "XJFxExport::WriteCase";
    const XJString folder = XJFxExportImpl::CaseFolder(caseID);
    XJFxXmlDocument document(true);
    TiXmlElement* root = XJXmlElement::AddChildElement(&document, "Case", caseID, XJ_XJFX_NAMESPACE);
    if (!root)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    // A blank case name is replaced by one made from the id, such as Case 3. The same settings
    // name is used for each case, unless the caller changes it between two calls.
    XJXmlElement::SetAttributeString(root, "Name", m_settings.CaseName.IsBlank()
                                                       ? XJString::Format("Case %d", caseID)
                                                       : m_settings.CaseName);
    XJXmlElement::SetAttributeInt(root, "DatabaseID", databaseID);
    XJXmlElement::SetAttributeString(root, "Folder", folder);
    XJXmlElement::SetAttributeString(root, "Properties", "Properties.xml");
    // Every step must hold: a case listed without its properties, or whose
    // properties were written while it was never listed, is a broken file.
    if (!ModifyProperiesForExport(group, view, frameSet, root, folder, firstPlotBlockID))
        return false;
    // The group is written after the rewriting above. The reverse order would store pointers and
    // ids of the running program that mean nothing in the file.
    if (!m_pAccess->WriteDataProperties(folder + "\\Properties.xml", group, false))
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), *m_pAccess, kErrFileWrite,
                                 "Could not write the properties of case %d", caseID);
    if (m_settings.SavePreviewImage)
    {
        if (!WriteSnapshot(view, folder + "\\Snapshot.jpeg"))
            return false;
        if (!XJXmlElement::AddTextElement(root, "Snapshot", "Snapshot.jpeg"))
            return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    if (!m_settings.Description.IsBlank())
    {
        if (!XJXmlElement::AddTextElement(root, "Description", "Description.html"))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        if (!m_pAccess->WriteDataString(folder + "\\Description.html", m_settings.Description))
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), *m_pAccess, kErrFileWrite,
                                     "Could not write the description of case %d", caseID);
    }
    if (!m_pAccess->AddCase(&document, false))
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), *m_pAccess, kErrFileWrite,
                                 "Could not list case %d in the main document", caseID);
    // The textures follow once the case is listed. If one of them fails, the case counts as failed
    // as well, and in an append the target then stays as it was.
    return ExportPartTextures(view, folder);
}

bool XJFxExport::RenderSnapshot(XJView* view, XJRGBImage* image)
{
    // Renders without a visible window at the size from the settings. The calls are chained so
    // that the first one to fail ends the work, and nothing is rendered from a view that could not
    // be attached.
    XJImageExporter exporter;
    exporter.SetOffscreenFlag(true);
    return exporter.SetImageSize(m_settings.PreviewImageWidth, m_settings.PreviewImageHeight) &&
           exporter.AttachView(view) && exporter.Render(image);
}

bool XJFxExport::WriteSnapshot(XJView* view, const XJString& entry)
{
    const char* method = "XJFxExport::WriteSnapshot";
    if (!view)
        return SetError(XJ_ERROR_LOCATION(method), kErrNoData, "%s", "");
    // The state of both overlays is read before it is changed. They are set back after the
    // rendering in all cases; when hiding was not asked for, that just sets the value they already
    // have.
    const bool cube = view->GetNavigationCube().IsEnabled();
    const bool infoBox = view->GetInfoBox().GetShow();
    if (m_settings.HideOverlaysInSnapshot)
    {
        view->GetNavigationCube().SetEnabled(false);
        view->GetInfoBox().SetShow(false);
    }
    XJRef<XJRGBImage> image(new (std::nothrow) XJRGBImage);
    // A failed allocation skips the rendering but still reaches the two lines that restore the
    // overlays, which an early return here would miss.
    const bool rendered = image && RenderSnapshot(view, image.Get());
    // The view shows its overlays again whatever the rendering did.
    view->GetNavigationCube().SetEnabled(cube);
    view->GetInfoBox().SetShow(infoBox);
    if (!rendered)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFExport, "Error rendering snapshot image");
    if (!m_pAccess->WriteImage(entry, image.Get()))
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), *m_pAccess, kErrXJFExport,
                                 "Error writing the snapshot image to the XJFx file.");
    return true;
}

// ---------------------------------------------------------------------------
// Databases

bool XJFxExport::WriteDatabase(XJFrameSet* frameSet, int* databaseID, XJPropertyGroupAPI* group,
                               int caseID, XJIntArray* apiIDs, XJIntArray* fileIDs,
                               int* firstPlotBlockID, XJView* view, XJProgress* progress)
{
    // Writes one database or extends one. A negative id on entry asks for a new database and
    // receives its id; any other value names a stored one, to which just the missing states are
    // added. The steps share the block counters of this object, so their order decides the
    // numbering.
    const char* method = "XJFxExport::WriteDatabase";
    // A frame set without a data source can still have a case if the view shows plots: a database
    // that holds nothing but the plot data is written then.
    XJDatabase* source = frameSet->GetDatabase();
    if (!source)
    {
        if (view && m_settings.Export2DPlots && view->GetNumPlots() > 0)
            return WritePlotDatabase(databaseID, caseID, firstPlotBlockID, view, progress);
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "No database associated with the frameset");
    }
    XJProgress::SetPercent(progress, 0);
    std::unique_ptr<XJFxDatabase> database(new (std::nothrow) XJFxDatabase(m_pAccess));
    if (!database)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    database->SetTextDataFiles(m_settings.TextDataFiles);
    XJRef<XJFxGeometryBlock> geometry;
    // Reuse: the stored geometry is read back so that the states already written can be
    // recognised, and the counters go on after the highest ids in use. Starting at 1 again would
    // overwrite blocks that earlier cases refer to.
    if (*databaseID >= 0)
    {
        XJFxDatabaseInfo info;
        if (!m_pAccess->GetDatabaseByID(*databaseID, &info))
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "Cannot read database info");
        if (!database->Parse(info.XmlFile, progress))
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), *database, kErrInconsistentData,
                                     "Error parsing the database");
        geometry.Reset(dynamic_cast<XJFxGeometryBlock*>(database->FindBlock(XJFX_BLOCK_GEOMETRY, 1)));
        if (!geometry || !geometry->ReadBlock())
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "Cannot read geometry block");
        NextNodesBlockID = database->GetNextBlockID(XJFX_BLOCK_NODES);
        NextPrecomputedItemBlockID = database->GetNextBlockID(XJFX_BLOCK_PRECOMPUTED_ITEM);
        NextResultsBlockID = database->GetNextBlockID(XJFX_BLOCK_RESULTS);
        NextResultValuesBlockID = database->GetNextBlockID(XJFX_BLOCK_RESULT_VALUES);
    }
    else
    {
        *databaseID = m_pAccess->GetNextFolderNumber("", "Database");
        // The first source file name is stored as the origin of the database. FindReusableDatabase
        // compares against this very value, so both places have to pick the same name.
        const XJStringArray& names = source->GetFileNames();
        if (!database->Create(source->GetName(), *databaseID,
                              names.GetNumItems() > 0 ? names[0] : XJString("")))
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *database, "%s", "");
        // Block ids are counted per database, so a fresh one begins at 1 whatever the last case
        // has used.
        NextNodesBlockID = NextResultsBlockID = NextResultValuesBlockID =
            NextPrecomputedItemBlockID = 1;
        geometry.Reset(new (std::nothrow) XJFxGeometryBlock(database.get(), 1));
        if (!geometry)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        if (const XJDatabaseMetaData* meta = source->GetMetaData())
            geometry->SetName(meta->m_sAnalysisTitle);
    }
    XJProgress::SetPercent(progress, 20);
    // The geometry goes first: it gives each part its block id and fills the id map for the
    // anchors. Results, sets and transformations look up those ids in the geometry block
    // afterwards.
    if (!ExportGeometry(database.get(), geometry.Get(), frameSet, apiIDs, fileIDs, progress))
        return false;
    XJProgress::SetPercent(progress, 35);
    // Also sets the visibility and transformation ids that ModifyProperiesForExport puts into the
    // case, so it has to run before WriteCase.
    if (!ExportResults(database.get(), geometry.Get(), frameSet, progress))
        return false;
    // The two models differ here: the element model stores sets and leaves derived objects to be
    // computed again, while the polygon model has no elements to compute from and stores the
    // finished cut planes, surfaces, volumes and traces.
    if (!m_settings.PolygonModel && !ExportSet(database.get(), geometry.Get(), frameSet, progress))
        return false;
    if (m_settings.PolygonModel &&
        !ExportPrecomputedItems(database.get(), frameSet, caseID, progress))
        return false;
    XJProgress::SetPercent(progress, 50);
    // Written once the steps that use its states are done. The nodes and elements it names were
    // written by the geometry step already.
    if (!geometry->WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), *geometry, kErrFileWrite, "%s", "");
    // Nothing below needs the geometry, so the reference is given back before the rest is written.
    geometry.Reset();
    XJProgress::SetPercent(progress, 90);
    if (!ExportStateInfo(database.get(), frameSet, progress))
        return false;
    if (m_settings.Export2DPlots && view && view->GetNumPlots() > 0 &&
        !Export2DPlotData(database.get(), firstPlotBlockID, view))
        return false;
    // Cut surfaces of the properties are kept in the database; the case
    // refers to them by block id.
    for (int i = 0; group && i < group->GetNumSubGroups(); ++i)
    {
        XJPropertyGroupAPI* sub = dynamic_cast<XJPropertyGroupAPI*>(group->GetSubGroup(i));
        if (!sub || sub->GetGroupType() != XJFxExportImpl::kCutSurface)
            continue;
        XJPropertyValue* surface = sub->FindValue(XJFxExportImpl::kCutSurfaceIFS);
        XJPropertyValue* nodes = sub->FindValue(XJFxExportImpl::kCutSurfaceNodes);
        // One number serves both the face set block and the node block, as for the parts of the
        // geometry. It comes from the counter of the node blocks, which keeps it apart from the
        // numbers of the parts.
        const int blockID = NextNodesBlockID++;
        const XJPartIFS* ifs = surface ? dynamic_cast<XJPartIFS*>(surface->GetPointer()) : nullptr;
        const XJNodes* points = nodes ? dynamic_cast<XJNodes*>(nodes->GetPointer()) : nullptr;
        if (!WriteIndexedFaceSet(database.get(), ifs, blockID, nullptr))
            return PushError(XJ_ERROR_LOCATION(method), kErrXJFExport,
                             "Error writing IFS for cut surface");
        if (!WriteNodes(database.get(), points, blockID, nullptr, nullptr))
            return PushError(XJ_ERROR_LOCATION(method), kErrXJFExport,
                             "Error writing Nodes for cut surface");
        // The pointer values are replaced by the block id. Nothing after this point may read the
        // surface from the group, as it no longer holds one.
        if (!sub->SetInt(XJFxExportImpl::kCutSurfaceIFS, blockID, true) ||
            !sub->SetInt(XJFxExportImpl::kCutSurfaceNodes, blockID, true))
            return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    // The table of contents comes after the blocks, because it can list only what has been written
    // or registered by then.
    if (!database->WriteTOC())
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *database, "%s", "");
    XJProgress::SetPercent(progress, 100);
    return true;
}

// Used when the frame set has no data source. The database gets a name such as PlotDB5 for case 5
// and holds no geometry, so the geometry id arrays of AddCase stay empty and an anchor of such a
// case is mapped to geometry -1.
bool XJFxExport::WritePlotDatabase(int* databaseID, int caseID, int* firstPlotBlockID,
                                   XJView* view, XJProgress* progress)
{
    const char* method = "XJFxExport::WritePlotDatabase";
    std::unique_ptr<XJFxDatabase> database(new (std::nothrow) XJFxDatabase(m_pAccess));
    if (!database)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    database->SetTextDataFiles(m_settings.TextDataFiles);
    *databaseID = m_pAccess->GetNextFolderNumber("", "Database");
    if (!database->Create(XJString::Format("PlotDB%d", caseID), *databaseID, ""))
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *database, "%s", "");
    NextNodesBlockID = NextResultsBlockID = NextResultValuesBlockID = NextPrecomputedItemBlockID = 1;
    XJProgress::SetPercent(progress, 20);
    if (!Export2DPlotData(database.get(), firstPlotBlockID, view))
        return false;
    if (!database->WriteTOC())
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *database, "%s", "");
    XJProgress::SetPercent(progress, 100);
    return true;
}

// Looks for a stored database made from the same source file and returns its id, or -1 for none. A
// database that cannot be parsed ends the search with -1, and the caller then writes a new one.
int XJFxExport::FindReusableDatabase(XJFrameSet* frameSet)
{
    XJDatabase* source = frameSet ? frameSet->GetDatabase() : nullptr;
    if (!source || !m_pAccess)
        return -1;
    const XJStringArray& names = source->GetFileNames();
    const XJString sourceName = names.GetNumItems() > 0 ? names[0] : XJString("");
    const int n = m_pAccess->GetNumDatabases();
    for (int i = 0; i < n; ++i)
    {
        XJFxDatabaseInfo info;
        XJFxDatabase database(m_pAccess);
        if (!m_pAccess->GetDatabase(i, &info) || !database.Parse(info.XmlFile, nullptr))
            return -1;
        if (database.GetSourceFileName() != sourceName)
            continue;
        // A full element model holds the whole source, so the file name is enough. As soon as
        // parts, nodes or polygons were left out on writing, the stored blocks depend on what the
        // view showed, and the recorded state information has to agree too.
        if ((!m_settings.PolygonModel && !m_settings.VisiblePartsOnly &&
             !m_settings.FirstOrderNodesOnly) ||
            MatchesExportInfo(&database, frameSet))
            return info.ID;
    }
    return -1;
}

// Decides whether the blocks of a stored database fit the present view. A block that is missing or
// cannot be read counts as no match, which costs a second database but cannot mix two different
// selections of parts.
bool XJFxExport::MatchesExportInfo(XJFxDatabase* database, XJFrameSet* frameSet)
{
    XJFxStateInfoBlock* states =
        dynamic_cast<XJFxStateInfoBlock*>(database->FindBlock(XJFX_BLOCK_STATE_INFO, 1));
    if (!states || !states->ReadBlock())
        return false;
    const XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    // Filtered fringes hide polygons state by state: such a polygon model
    // never matches a stored one.
    if (IsGeometryPerState(frameSet))
        return false;
    // A reused displacement block keeps the scale it was written with, and
    // the case would open at that scale instead of the one the view shows.
    const int displacementID = generator ? generator->GetDisplacementResultID() : -1;
    // Type 2 is the one ExportResults uses for displacements. If no such block is stored yet there
    // is nothing to compare, and the export will write one with the present scale.
    if (displacementID >= 0)
    {
        XJFxResultBlock* displacements =
            database->FindResultBlock(2, XJResultID(displacementID, -1));
        if (displacements &&
            (!displacements->ReadBlock() ||
             !XJFloatEqual(displacements->GetDefaultScaleFactor(),
                           GetStoredDisplacementScale(frameSet->GetDatabase(), displacementID))))
            return false;
    }
    const int n = GetNumFramesToExport(frameSet);
    for (int k = 0; k < n; ++k)
    {
        XJFrame* frame = GetFrame(frameSet, k);
        const int id = frame ? frame->GetFrameID() : -1;
        // A frame without an id cannot be looked up among the stored states, so the answer is no
        // match.
        if (id < 0)
            return false;
        // A state that is not stored yet is no obstacle: the export adds it. Only states present
        // on both sides can contradict each other.
        const XJFxStateInfoEntry* entry = states->FindState(id);
        if (!entry)
            continue;
        if (entry->PolygonModel != m_settings.PolygonModel ||
            entry->VisiblePartsOnly != m_settings.VisiblePartsOnly ||
            entry->FirstOrderNodesOnly != m_settings.FirstOrderNodesOnly)
            return false;
        // The set filter decides which elements were turned into polygons, so another selection of
        // visible sets needs other blocks.
        if (generator && !(entry->VisibleSetIDs == generator->GetVisibleSetIDs()))
            return false;
        // The flags are compared by position, so a different number of parts ends the comparison
        // before an index could run past the stored list.
        if (entry->PartFlags.GetNumItems() != frameSet->GetNumPartAttributes())
            return false;
        for (int p = 0; p < frameSet->GetNumPartAttributes(); ++p)
        {
            const XJFrameSetPartAttributes* a = frameSet->GetPartAttributes(p);
            const int flags = entry->PartFlags[p];
            // Bit 0 stands for a visible part and bit 1 for draw style 3, as ExportStateInfo packs
            // them: a visible part in that style has 3, a hidden one 2. A change here has to be
            // made there too.
            const bool visible = a && a->m_draw.m_bVisible;
            const bool outline = a && a->m_draw.m_iDrawStyle == 3;
            // Visibility matters only if hidden parts were left out on writing. The outline bit
            // below is compared in any case, because it decides whether lines or faces were
            // stored.
            if (m_settings.VisiblePartsOnly && ((flags & 1) != 0) != visible)
                return false;
            if (((flags & 2) != 0) != outline)
                return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Shared operations

float XJFxExport::GetStoredDisplacementScale(XJDatabase* source, int displacementID) const
{
    // Displacements are stored at scale 1 with the factor beside them; a
    // database without a factor, or an unscaled export, stores 1.
    float scale = source ? source->GetDisplacementScaleFactor(displacementID) : 1.0f;
    // Written as a negated comparison so that a factor that is not a number falls back to 1 too.
    // Values above 2.99e38 count as undefined. ExportResults stores the result beside the
    // displacements and MatchesExportInfo compares it, so both have to ask here.
    if (!(scale <= 2.99e38f) || m_settings.UnscaledDisplacements)
        scale = 1.0f;
    return scale;
}

// Frames of an animated mode shape stand for one state, so just the first is exported. Geometry,
// results, transformations and state information loop over this count; if one of them used
// another, it would look for states that the others did not write.
int XJFxExport::GetNumFramesToExport(XJFrameSet* frameSet) const
{
    const XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    if (generator && generator->GetNumModeShapeFrames() > 0)
        return frameSet->GetNumFrames() > 0 ? 1 : 0;
    return frameSet->GetNumFrames();
}

XJFrame* XJFxExport::GetFrame(XJFrameSet* frameSet, int i) const
{
    return frameSet->GetFrame(i);
}

// Maps the number of corners to an element type code. Sizes without a case of their own, such as 5
// or 7, share the code of the default branch, and WrittenElementType then decides what is really
// written for them.
int XJFxExport::GetElementTypeForPolygonSize(int corners)
{
    switch (corners)
    {
    case 1: return 18;
    case 2: return 0;
    case 3: return 2;
    case 4: return 4;
    case 6: return 3;
    case 8: return 5;
    default: return 21;
    }
}

// True when the view shows nothing but part outlines, so that lines can be stored in place of
// faces. One part with other attributes, or one that draws vectors while vector results are set,
// is enough for false. A frame set without part attributes passes the loop and gives true.
bool XJFxExport::IsOutlineOnly(XJFrameSet* frameSet) const
{
    if (!m_settings.PolygonModel || !m_settings.DetectOutlineOnly)
        return false;
    const XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    const bool vectors = generator && generator->GetVectorResultIDs().GetNumItems() > 0;
    for (int p = 0; p < frameSet->GetNumPartAttributes(); ++p)
    {
        const XJFrameSetPartAttributes* a = frameSet->GetPartAttributes(p);
        if (!a || a->m_draw.m_iDrawStyle != 3)
            return false;
        if (vectors && a->m_vectors.m_bDrawVectors)
            return false;
    }
    return true;
}

// Compares the whole list of geometry ids, order included. Ten frames over the same geometry
// therefore find the one state written for the first of them, and its nodes and elements are
// stored once.
XJFxGeometryState* XJFxExport::FindGeometryEntry(XJFxGeometryBlock* block, XJFrame* frame) const
{
    XJIntArray ids;
    XJFxExportImpl::FrameGeometryIDs(frame->GetFrameSet(), frame, &ids);
    for (int i = 0; i < block->GetNumStates(); ++i)
        if (block->GetState(i)->APIGeometryIDs == ids)
            return block->GetState(i);
    return nullptr;
}

// A fringe filter hides polygons by their value, and values change from state to state, so two
// frames with the same geometry may still show different polygons. Only the polygon model is
// affected, as the element model stores the elements whether shown or not.
bool XJFxExport::IsGeometryPerState(XJFrameSet* frameSet) const
{
    const XJFrameGenerator* generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
    if (!m_settings.PolygonModel || !generator || generator->GetFringeResultID().resultID < 0)
        return false;
    XJResultID fringe = generator->GetFringeResultID();
    const XJScalarSettings* scalar = frameSet->GetScalarSettings(fringe);
    return scalar && scalar->GetFilter();
}

// The lookup that belongs to ExportGeometry: shared by geometry ids in the usual case, by state id
// when each state has polygons of its own. The caller gets null if the frame has not been written
// yet.
XJFxGeometryState* XJFxExport::FindFrameGeometry(XJFxGeometryBlock* block, XJFrameSet* frameSet,
                                                 XJFrame* frame, int j) const
{
    if (!IsGeometryPerState(frameSet))
        return FindGeometryEntry(block, frame);
    const XJDataState* dataState = frame->GetDataState();
    // Has to be the same rule by which ExportGeometry sets StateID. Without a data state the frame
    // position counts from 1, so the frame at position 0 is looked up as 1.
    const int stateID = dataState ? dataState->GetID() : j + 1;
    for (int i = 0; i < block->GetNumStates(); ++i)
        if (block->GetState(i)->StateID == stateID)
            return block->GetState(i);
    return nullptr;
}

// Tells which parts take a place in a geometry state. Results and transformations find a part's
// block by counting the parts that pass this test, so the steps must not use different rules.
bool XJFxExport::CountsAsPart(XJFrameSet* frameSet, XJFrame* frame, int i) const
{
    const XJPart* part = frame->GetPart(i);
    if (!part)
        return false;
    if (!m_settings.VisiblePartsOnly)
        return true;
    // A part beyond the attribute list has no known visibility and is treated as hidden when only
    // visible parts are wanted.
    const XJFrameSetPartAttributes* a =
        i < frameSet->GetNumPartAttributes() ? frameSet->GetPartAttributes(i) : nullptr;
    return a && a->m_draw.m_bVisible;
}

// ---------------------------------------------------------------------------
// Geometry

bool XJFxExport::ExportGeometry(XJFxDatabase* database, XJFxGeometryBlock* block,
                                XJFrameSet* frameSet, XJIntArray* apiIDs, XJIntArray* fileIDs,
                                XJProgress* progress)
{
    const char* method = "XJFxExport::ExportGeometry";
    if (!database)
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "No database associated with the frameset");
    XJProgress::SetPercent(progress, 0);
    int nextGeometryID = 1;
    // New geometry ids start one above the highest stored one. With 1 and 4 in a reused database
    // the next is 5; the gap is not filled.
    for (int i = 0; i < block->GetNumStates(); ++i)
        if (block->GetState(i)->GeometryID >= nextGeometryID)
            nextGeometryID = block->GetState(i)->GeometryID + 1;
    // Worked on as a local number and given back to the counter at the end, when all frames went
    // in.
    int blockID = NextNodesBlockID;
    const bool outlineOnly = IsOutlineOnly(frameSet);
    const int n = GetNumFramesToExport(frameSet);
    const XJDatabase* source = frameSet->GetDatabase();
    const XJDatabaseMetaData* meta = source ? source->GetMetaData() : nullptr;
    for (int k = 0; k < n; ++k)
    {
        XJFrame* frame = GetFrame(frameSet, k);
        if (!frame)
            continue;
        // The state may come from a reused database or from an earlier frame of this loop, since
        // added states are found in the same block. Its ids are recorded, as the anchors may name
        // them, but no nodes or elements are written again.
        if (XJFxGeometryState* known = FindFrameGeometry(block, frameSet, frame, k))
        {
            XJFxExportImpl::RecordState(known, apiIDs, fileIDs);
            continue;
        }
        std::unique_ptr<XJFxGeometryState> state(new (std::nothrow) XJFxGeometryState);
        if (!state)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        const XJDataState* dataState = frame->GetDataState();
        // FindFrameGeometry repeats this expression to find the state again, with the same
        // fallback to the frame position plus one.
        state->StateID = dataState ? dataState->GetID() : k + 1;
        XJFxExportImpl::FrameGeometryIDs(frameSet, frame, &state->APIGeometryIDs);
        state->GeometryID = nextGeometryID;
        for (int i = 0; i < frame->GetNumParts(); ++i)
        {
            if (!CountsAsPart(frameSet, frame, i))
                continue;
            XJPart* part = frame->GetPart(i);
            // The entry stays in this pointer until the state has taken it; release follows only
            // after AddPart succeeded, so that an early return neither leaks the entry nor deletes
            // it twice.
            std::unique_ptr<XJFxGeometryPart> entry(new (std::nothrow) XJFxGeometryPart);
            if (!entry)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            const XJIdQuad& identity = part->GetPartIdentity();
            XJDataFEMPart* fem = part->GetDataFEMPart();
            // Three forms are possible: faces reduced to their corners, polygons as the view draws
            // them, or the elements of the model. An outline view takes the second form even if
            // first-order nodes are asked for, because its lines come from the edge flags of the
            // drawn polygons.
            if (m_settings.PolygonModel && m_settings.FirstOrderNodesOnly && !outlineOnly)
            {
                if (!ExportFirstOrderPolys(database, frameSet, part, blockID))
                    return false;
                entry->BlockType = XJFX_BLOCK_ELEMENTS;
            }
            else if (m_settings.PolygonModel)
            {
                // What the view draws: the display nodes the drawn polygons
                // use, numbered in node order, and those polygons.
                XJIntArray mapping;
                // Gives for each display node its number among the nodes the drawn polygons use,
                // or a negative entry for a node that is left out. The same table has to go to the
                // node writer and to the polygon writer, or the polygons would refer to the wrong
                // nodes.
                if (!part->GetPartNodeToPolygonNodeMapping(mapping, outlineOnly))
                    return SetAllocError(XJ_ERROR_LOCATION(method));
                const XJNodes* shown = XJDisplayNodes::GetNodes(part->GetDisplayNodes());
                if (!WriteNodes(database, shown, blockID, &mapping, nullptr) ||
                    !WriteIndexedFaceSet(database, part, part->GetPartIFS(), blockID, &mapping,
                                         outlineOnly))
                    return false;
                entry->BlockType = XJFX_BLOCK_ELEMENTS;
            }
            else
            {
                const XJNodes* nodes = fem ? fem->GetNodes() : nullptr;
                if (!WriteNodes(database, nodes, blockID, nullptr, nullptr))
                    return PushError(XJ_ERROR_LOCATION(method), kErrXJFExport,
                                     "Error writing nodes to XJFx file");
                const XJDataFEMElements* own = fem ? fem->GetElements() : nullptr;
                if ((!own || own->GetNumElements() == 0) && fem && fem->GetIFS())
                {
                    // A surface part: its face set over its nodes.
                    entry->BlockType = XJFX_BLOCK_INDEXED_FACE_SET;
                    if (!WriteIndexedFaceSet(database, fem->GetIFS(), blockID, nullptr))
                        return PushError(XJ_ERROR_LOCATION(method), kErrXJFExport,
                                         "Error writing indexed face set to XJFx file");
                }
                else
                {
                    entry->BlockType = XJFX_BLOCK_ELEMENTS;
                    if (!WriteElements(database, fem, blockID))
                        return PushError(XJ_ERROR_LOCATION(method), kErrXJFExport,
                                         "Error writing elements to XJFx file");
                }
            }
            // The node block and the element or face set block of a part have this same number.
            // Results map to it, and ExportSet finds it through the geometry and part id.
            entry->BlockID = blockID;
            entry->PartID = identity.partID;
            entry->APIGeometryID = identity.geometryID;
            if (meta)
            {
                XJPartKey key;
                key.geometryID = identity.geometryID;
                key.partID = identity.partID;
                if (const XJDataFEMPartInfo* info = meta->FindPartInfo(key))
                    entry->PartName = info->GetName();
            }
            // Appended even if the part turned out to be empty. Results find their block by the
            // position in this list, so a part left out here would shift the ones behind it.
            if (!state->AddPart(entry.get()))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            entry.release();
            ++blockID;
        }
        XJFxGeometryState* added = state.get();
        if (!block->AddState(added))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        state.release();
        XJFxExportImpl::RecordState(added, apiIDs, fileIDs);
        nextGeometryID = added->GeometryID + 1;
    }
    // The counter moves only when the whole geometry was written. The cut surfaces and precomputed
    // items that follow take their node block ids from it.
    NextNodesBlockID = blockID;
    XJProgress::SetPercent(progress, 100);
    return true;
}

// Writes one node block. Without nodes the block is written empty, so that an id named by the
// geometry does exist. With a mapping only the nodes with a non-negative entry go in, and with a
// matrix the stored positions are transformed.
bool XJFxExport::WriteNodes(XJFxDatabase* database, const XJNodes* nodes, int blockID,
                            const XJIntArray* mapping, const float* matrix)
{
    const char* method = "XJFxExport::WriteNodes";
    XJFxNodeBlock block(database, blockID);
    if (nodes && nodes->GetNumNodes() > 0)
    {
        const XJVectorArray& xyz = *nodes->GetCoordinateArray();
        // A list of ids that does not match the nodes is refused, because the ids are matched by
        // position and would end up at the wrong nodes.
        if (nodes->HasIDs() && nodes->GetIDArray()->GetNumItems() != nodes->GetNumNodes())
            return SetError(XJ_ERROR_LOCATION(method), kErrNoData, "%d node IDs for %d nodes",
                            nodes->GetIDArray()->GetNumItems(), nodes->GetNumNodes());
        if (mapping)
        {
            int kept = 0;
            for (int i = 0; i < mapping->GetNumItems(); ++i)
                kept += (*mapping)[i] >= 0 ? 1 : 0;
            XJVectorArray chosen;
            XJIntArray ids;
            if (kept > 0 && (!chosen.SetSize(kept) || (nodes->HasIDs() && !ids.SetSize(kept))))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            // Only the sign of an entry is used: kept nodes follow each other in source order.
            // With the entries 0, -1, 1 the nodes 0 and 2 are written as 0 and 1. This fits the
            // table only because its numbers rise in node order; with another numbering the
            // polygons would point elsewhere.
            for (int i = 0; i < mapping->GetNumItems() && i < nodes->GetNumNodes(); ++i)
                if ((*mapping)[i] >= 0)
                {
                    chosen.AddGrow(&xyz[i], 1);
                    if (nodes->HasIDs())
                        ids.Add(nodes->GetID(i));
                }
            if (kept > 0 && !block.SetNodes(chosen, nodes->HasIDs() ? &ids : nullptr))
                return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        else if (!block.SetNodes(xyz, nodes->HasIDs() ? nodes->GetIDArray() : nullptr))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        if (matrix)
        {
            XJVectorArray* stored = block.GetCoordinates();
            for (int i = 0; i < stored->GetNumItems(); ++i)
            {
                XJVector& p = (*stored)[i];
                const float x = p.x, y = p.y, z = p.z;
                // The matrix is stored by columns, with the translation in 12 to 14. With a
                // translation of 5 along x and no rotation, the point (1, 2, 3) becomes (6, 2, 3).
                // No perspective division takes place; the last row is not read.
                p = XJVector(matrix[0] * x + matrix[4] * y + matrix[8] * z + matrix[12],
                             matrix[1] * x + matrix[5] * y + matrix[9] * z + matrix[13],
                             matrix[2] * x + matrix[6] * y + matrix[10] * z + matrix[14]);
            }
        }
    }
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrFileWrite, "%s", "");
    return true;
}

bool XJFxExport::WriteElements(XJFxDatabase* database, XJDataFEMPart* part, int blockID)
{
    const char* method = "XJFxExport::WriteElements";
    XJFxElementBlock block(database, blockID);
    // The nodes of the part carry the same block number as its elements, and the connectivity
    // holds positions in that block, not node ids.
    block.SetNodeBlockID(blockID);
    block.SetMapToNodeIDs(false);
    const XJDataFEMElements* elements = part ? part->GetElements() : nullptr;
    if (!elements)
        return SetError(XJ_ERROR_LOCATION(method), kErrNoData, "%s", "");
    const int count = elements->GetNumElements();
    const XJIntArray* ids = elements ? elements->GetElementIDArray() : nullptr;
    // An id list too short for the elements is dropped as a whole. Ids for only some of the
    // elements could not be told apart by the reader.
    if (ids && ids->GetNumItems() < count)
        ids = nullptr;
    const XJElementExpansionManager* sections =
        m_settings.ExportCrossSections ? elements->GetElementExpansionManager() : nullptr;
    const int eccentricities =
        sections ? std::max(sections->GetNumEccentricitiesPerElement(), 0) : 0;
    // Runs of equal type become groups, in element order.
    int first = 0;
    // Runs are not merged, even if a type comes back later: the types quad, quad, triangle, quad
    // give groups of 2, 1 and 1 elements. Per-element values are stored in element order, and
    // merging the quads would move the last one ahead of the triangle.
    while (elements && first < count)
    {
        const int type = elements->GetElementType(first);
        int last = first;
        // Without a list of types the part has a single type, and the first element speaks for the
        // rest: the run reaches to the end at once.
        if (elements->GetElementTypes())
            while (last + 1 < count && elements->GetElementType(last + 1) == type)
                ++last;
        else
            last = count - 1;
        const int run = last - first + 1;
        // Elements of unknown type keep their place as a group without
        // nodes: per-element values are written for every element and
        // must meet theirs on reading.
        const int written = XJElementTypeIsValid(type) ? type : int(XJET_Unknown);
        // A part whose single type is unknown would give nothing but one group without nodes, so
        // the loop ends and no group is written.
        if (!elements->GetElementTypes() && written == XJET_Unknown)
            break;
        std::unique_ptr<XJFxElementGroup> group(new (std::nothrow) XJFxElementGroup);
        if (!group)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        group->ElementType = written;
        group->NumElements = run;
        const int perElement = XJElementTypeNumNodes(written);
        const int start = elements->GetStartIndex(first);
        // The nodes of a run are taken in one piece from the start of its first element. Three
        // triangles from position 12 use the entries 12 to 20, and the check below makes sure that
        // the array reaches that far before a pointer into it is formed.
        const int length = perElement * run;
        if (length > 0 && (start < 0 || start + length > elements->GetConnectivity().GetNumItems()))
            return SetError(XJ_ERROR_LOCATION(method), kErrNoData,
                            "Elements %d to %d do not hold their nodes", first, last);
        if (length > 0 && !group->Connectivity.SetData(elements->GetConnectivity().GetData() + start,
                                                       length))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // The ids are cut out at the same element positions as the run, so the first id of the
        // group is that of its first element.
        if (ids && !group->IDs.SetData(ids->GetData() + first, run))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        if (sections && (sections->GetSingleExpansion() || sections->GetExpansion(first)) &&
            !XJFxExportImpl::FillCrossSectionData(*sections, first, run, eccentricities,
                                                  group.get()))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // Ownership passes to the block when the add succeeds; before that the pointer frees the
        // group on each early return.
        if (!block.AddElementGroup(group.get()))
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrAllocationFailed, "%s",
                                     "");
        group.release();
        first = last + 1;
    }
    // The cross sections are a block of their own under the same number as the elements. The
    // element block names it only if there are sections, so a reader does not look for a block
    // that was not written.
    if (sections && sections->GetNumExpansions(false) > 0)
    {
        if (!WriteCrossSections(database, sections, blockID))
            return SetError(XJ_ERROR_LOCATION(method), kErrFileWrite,
                            "Error writing cross sections.");
        block.SetCrossSectionsID(blockID);
        block.SetNumEccPerElement(eccentricities);
    }
    // Only slots that hold values are added, in slot order. They count as a plain extra here, so a
    // part without user properties simply has none.
    if (m_settings.ExportElementProperties)
        for (int k = 0; k < XJDataFEMElements::kMaxUserProperties; ++k)
        {
            const XJIntArray* values = elements->GetUserPropertyArray(k);
            if (values && values->GetNumItems() > 0 && !block.AddProperties(*values))
                return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrAllocationFailed,
                                         "%s", "");
        }
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrFileWrite, "%s", "");
    return true;
}

// Writes one record per slot of the manager, empty slots included. The elements refer to a section
// by its slot position, and leaving out an empty slot would move the ones behind it.
bool XJFxExport::WriteCrossSections(XJFxDatabase* database,
                                    const XJElementExpansionManager* manager, int blockID)
{
    const char* method = "XJFxExport::WriteCrossSections";
    XJFxCrossSectionsBlock block(database, blockID);
    const int slots = manager ? manager->GetNumExpansions(true) : 0;
    for (int i = 0; i < slots; ++i)
    {
        std::unique_ptr<XJFxCrossSection> record(new (std::nothrow) XJFxCrossSection);
        if (!record)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // The type of an empty slot. With sections in slots 0 and 2, three records are written and
        // the middle one keeps this type, so that a mapping of 2 still finds the right one.
        record->Type = -999;
        if (const XJElementExpansion* shape = manager->GetExpansionByIndex(i))
        {
            record->Type = shape->GetShapeCode();
            if (!shape->GetParameterNames(record->Names, record->Values))
                return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        if (block.AddCrossSection(record.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        record.release();
    }
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrFileWrite, "%s", "");
    return true;
}

// ---------------------------------------------------------------------------
// State information and plots

bool XJFxExport::ExportStateInfo(XJFxDatabase* database, XJFrameSet* frameSet,
                                 XJProgress* progress)
{
    // Adds an entry for each exported frame that is not listed yet and writes the block again. The
    // entries record the settings and part flags under which the blocks were made, which is what
    // MatchesExportInfo reads before a database is used again.
    const char* method = "XJFxExport::ExportStateInfo";
    XJProgress::SetPercent(progress, 0);
    XJRef<XJFxStateInfoBlock> block(
        dynamic_cast<XJFxStateInfoBlock*>(database->FindBlock(XJFX_BLOCK_STATE_INFO, 1)));
    if (block)
    {
        if (!block->ReadBlock())
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), *block, kErrFileRead, "%s", "");
    }
    else
    {
        block.Reset(new (std::nothrow) XJFxStateInfoBlock(database, 1));
        if (!block)
            return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    const XJDatabase* source = frameSet->GetDatabase();
    const XJDatabaseMetaData* meta = source ? source->GetMetaData() : nullptr;
    const XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    const int n = GetNumFramesToExport(frameSet);
    for (int k = 0; k < n; ++k)
    {
        const XJFrame* frame = GetFrame(frameSet, k);
        if (!frame)
            continue;
        const int id = frame->GetFrameID();
        // A known state stays as it is. In a reused database it describes the blocks written
        // earlier, and the present settings were found to agree with it or not to matter.
        if (block->FindState(id))
            continue;
        std::unique_ptr<XJFxStateInfoEntry> entry(new (std::nothrow) XJFxStateInfoEntry);
        if (!entry)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        entry->ID = id;
        // Name and reference value come from the meta data entry with the same id. If there is
        // none, the entry keeps the values it was constructed with.
        for (int s = 0; meta && s < meta->m_apStateInfo.GetNumItems(); ++s)
        {
            const XJDataStateInfo* info = meta->m_apStateInfo[s];
            if (info && info->GetID() == id)
            {
                entry->Name = info->GetName();
                entry->RefValue = info->m_fReferenceValue;
                entry->RefType = info->m_refType;
                break;
            }
        }
        entry->ParentID = -1;
        entry->PolygonModel = m_settings.PolygonModel;
        entry->VisiblePartsOnly = m_settings.VisiblePartsOnly;
        entry->FirstOrderNodesOnly = m_settings.FirstOrderNodesOnly;
        if (generator && !generator->GetVisibleSetIDs(entry->VisibleSetIDs))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        for (int p = 0; p < frameSet->GetNumPartAttributes(); ++p)
        {
            const XJFrameSetPartAttributes* a = frameSet->GetPartAttributes(p);
            // Bit 0 is set for a visible part, bit 1 for draw style 3. A part without attributes
            // gets 0 and keeps its place, so the list stays as long as the number of part
            // attributes.
            const int flags =
                (a && a->m_draw.m_bVisible ? 1 : 0) | (a && a->m_draw.m_iDrawStyle == 3 ? 2 : 0);
            if (!entry->PartFlags.Add(flags))
                return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        if (!block->AddState(entry.get()))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        entry.release();
    }
    if (!block->WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), *block, kErrFileWrite, "%s", "");
    XJProgress::SetPercent(progress, 100);
    return true;
}

bool XJFxExport::Export2DPlotData(XJFxDatabase* database, int* firstPlotBlockID, XJView* view)
{
    // Writes one block per curve, with x and y values as variables 0 and 1. The blocks are
    // numbered without gaps from the first free id, because ModifyProperiesForExport finds them by
    // counting up from that id.
    const char* method = "XJFxExport::Export2DPlotData";
    const int first = database->GetNextBlockID(XJFX_BLOCK_PLOT2D);
    *firstPlotBlockID = first;
    int written = 0;
    for (int p = 0; view && p < view->GetNumPlots(); ++p)
    {
        XJPlot* plot = view->GetPlot(p);
        // Hidden plots use up no number. With 4 as the first id, a visible plot of two curves, a
        // hidden one and a visible one of a single curve give the blocks 4, 5 and 6.
        if (!XJPlot::IsVisible(plot))
            continue;
        for (int c = 0; c < plot->GetNumCurves(); ++c)
        {
            const XJPlotCurve* curve = plot->GetCurve(c);
            if (!curve)
                continue;
            XJFx2DPlotDataBlock block(database, first + written);
            for (int v = 0; v < 2; ++v)
            {
                std::unique_ptr<XJFx2DPlotVariable> variable(new (std::nothrow) XJFx2DPlotVariable);
                if (!variable)
                    return SetAllocError(XJ_ERROR_LOCATION(method));
                // The order of the two variables is fixed: the properties of an embedded curve
                // refer to them as 0 for x and 1 for y.
                variable->Name = v == 0 ? "X Values" : "Y Values";
                variable->ID = -1;
                variable->Values = v == 0 ? curve->GetXValues() : curve->GetYValues();
                if (!block.AddVariable(variable.get()))
                    return SetAllocError(XJ_ERROR_LOCATION(method));
                variable.release();
            }
            if (!block.WriteBlock())
                return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrFileWrite, "%s", "");
            // Counted after the block was written, and a null curve is passed over before it, so
            // the numbers have no holes.
            ++written;
        }
    }
    return true;
}

// The element type under which a polygon is really stored. Three corners and the sizes no element
// type covers become triangles; the latter are cut into fans. GetWrittenPolygons, the face set
// writer and the value lists call it, so they agree on which polygons are cut.
int XJFxExport::WrittenElementType(int corners)
{
    const int type = GetElementTypeForPolygonSize(corners);
    return corners == 3 || type == XJET_Unknown ? XJET_Triangle : type;
}

bool XJFxExport::GetWrittenPolygons(const XJPart* part, const XJPartIFS* ifs,
                                    XJIntArray* polygons)
{
    // Lists the source polygon of each element in written order. For polygons of 4, 3, 5 and 2
    // corners the result is 3, 1, 2, 2, 2, 0: the line first, then the triangle, three fan pieces
    // of the five-cornered one, and the quad last. An entry repeated in a row therefore marks a
    // fan.
    polygons->SetSize(0);
    const int numPolygons = ifs ? ifs->GetNumPolygons() : 0;
    const XJUbyteArray* flags = part ? &part->GetPolygonFlags() : nullptr;
    const unsigned char mask = part ? part->GetHiddenPolygonMask() : 0;
    // Runs of the other sizes first, then triangles (fans among them),
    // then quadrilaterals: the order of the element groups.
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < numPolygons; ++i)
        {
            // Hidden polygons are left out by the mask of the part. With a null part none is
            // hidden; the first-order path passes null, since its faces were chosen beforehand.
            if (flags && i < flags->GetNumItems() && ((*flags)[i] & mask) != 0)
                continue;
            const int count = ifs->GetPolygonNodeCount(i);
            const int type = WrittenElementType(count);
            const int inPass = type == XJET_Triangle ? 1 : type == XJET_Quad ? 2 : 0;
            // An empty polygon makes no element.
            if (inPass != pass || count < 1)
                continue;
            // A fan over n corners has n - 2 triangles, so five corners give three entries. A true
            // triangle and the other sizes give one.
            const int pieces = type == XJET_Triangle && count > 3 ? count - 2 : 1;
            for (int k = 0; k < pieces; ++k)
                if (!polygons->Add(i))
                    return false;
        }
    return true;
}

bool XJFxExport::WriteIndexedFaceSet(XJFxDatabase* database, const XJPart* part,
                                     const XJPartIFS* ifs, int blockID, const XJIntArray* mapping,
                                     bool outlineOnly)
{
    // Writes polygons as an element block, grouped by size. Hidden polygons are dropped, and node
    // numbers are translated through the mapping where one is given. A null face set still writes
    // an empty block, as the geometry names it.
    const char* method = "XJFxExport::WriteIndexedFaceSet";
    XJFxElementBlock block(database, blockID);
    block.SetNodeBlockID(blockID);
    block.SetMapToNodeIDs(false);
    const int numPolygons = ifs ? ifs->GetNumPolygons() : 0;
    // Polygons the view does not draw, by the part's own mask (the fringe
    // filter's flag counts only for parts drawn with fringes).
    const XJUbyteArray* flags = part ? &part->GetPolygonFlags() : nullptr;
    const unsigned char mask = part ? part->GetHiddenPolygonMask() : 0;
    auto hidden = [&](int i) {
        return flags && i < flags->GetNumItems() && ((*flags)[i] & mask) != 0;
    };
    // Without a mapping, or with an index outside it, the number goes through as it is.
    auto node = [&](int index) {
        return mapping && index >= 0 && index < mapping->GetNumItems() ? (*mapping)[index] : index;
    };
    // Closes one group: puts the corners of each element first, hands the entries to the block and
    // empties them for the next group. With no entries it succeeds without adding a group. Because
    // of the reordering it must run just once on the same entries.
    auto addGroup = [&](int type, XJIntArray& entries, int size) -> bool {
        if (entries.GetNumItems() == 0)
            return true;
        std::unique_ptr<XJFxElementGroup> group(new (std::nothrow) XJFxElementGroup);
        if (!group)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        group->ElementType = type;
        group->NumElements = entries.GetNumItems() / size;
        for (int e = 0; e < group->NumElements; ++e)
            XJFxExportImpl::CornersFirst(entries.GetData() + e * size, size);
        group->Connectivity = entries;
        // The assignment has no return value to test, so a copy that ran out of memory shows only
        // in the number of items.
        if (group->Connectivity.GetNumItems() != entries.GetNumItems())
            return SetAllocError(XJ_ERROR_LOCATION(method));
        entries.SetSize(0);
        if (!block.AddElementGroup(group.get()))
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrAllocationFailed, "%s",
                                     "");
        group.release();
        return true;
    };
    if (numPolygons > 0 && outlineOnly)
    {
        // The edge-type flag of an outline edge, as drawing sets it.
        const unsigned char kOutline = 2;
        // One flag per polygon edge, stored at the position of the corner where the edge starts.
        // Without flags no line is found, and the block is written without groups.
        const unsigned char* edges = ifs->GetEdgeTypes();
        XJIntArray lines;
        for (int i = 0; edges && i < numPolygons; ++i)
        {
            if (hidden(i))
                continue;
            const int count = ifs->GetPolygonNodeCount(i);
            const int start = ifs->GetPolygonStart(i);
            const int* nodes = ifs->GetPolygonNodes(i);
            // The edges between neighbouring corners; the one that closes the polygon follows
            // below. Of a quad that starts at 8, the flag at 9 belongs to the edge from its second
            // to its third corner.
            for (int j = 0; j + 1 < count; ++j)
                if ((edges[start + j] & kOutline) && (!lines.Add(node(nodes[j])) || !lines.Add(node(nodes[j + 1]))))
                    return SetAllocError(XJ_ERROR_LOCATION(method));
            // The closing edge leads from the last corner back to the first, with its flag at the
            // last position: 11 for a quad that starts at 8. A polygon of two corners has no such
            // edge, as it would repeat the one already looked at.
            if (count > 2 && (edges[start + count - 1] & kOutline) &&
                (!lines.Add(node(nodes[count - 1])) || !lines.Add(node(nodes[0]))))
                return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        if (!addGroup(XJET_Beam, lines, 2))
            return false;
    }
    else if (numPolygons > 0)
    {
        XJIntArray order;
        // The same list orders the values in GetWrittenItemList. If the elements were written in
        // another order, results would show on the wrong polygons.
        if (!GetWrittenPolygons(part, ifs, &order))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        XJIntArray entries;
        int groupType = -1;
        int groupSize = 0;
        int fanPiece = 0;
        for (int k = 0; k < order.GetNumItems(); ++k)
        {
            const int i = order[k];
            const int count = ifs->GetPolygonNodeCount(i);
            const int* nodes = ifs->GetPolygonNodes(i);
            const int type = WrittenElementType(count);
            const int size = type == XJET_Triangle ? 3 : type == XJET_Quad ? 4 : count;
            // A new group begins when the type or the size changes. Since the list is sorted by
            // kind, triangles and quads end up in one group each. At the first polygon groupSize
            // is still 0 and there is nothing to close.
            if (type != groupType || size != groupSize)
            {
                if (groupSize > 0 && !addGroup(groupType, entries, groupSize))
                    return false;
                groupType = type;
                groupSize = size;
            }
            bool ok = true;
            if (count > 3 && type == XJET_Triangle)
            {
                // No element type holds it: a fan of triangles over its
                // first node covers the same surface, one piece per entry.
                fanPiece = k > 0 && order[k - 1] == i ? fanPiece + 1 : 0;
                // For the corners a b c d e the pieces are a b c, a c d and a d e. The piece
                // number is counted from equal neighbours in the list, so the pieces of one
                // polygon have to stay next to each other.
                ok = entries.Add(node(nodes[0])) && entries.Add(node(nodes[fanPiece + 1])) &&
                     entries.Add(node(nodes[fanPiece + 2]));
            }
            else
            {
                for (int j = 0; j < count && ok; ++j)
                    ok = entries.Add(node(nodes[j]));
            }
            if (!ok)
                return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        // The last group has no change of type behind it that would close it.
        if (groupSize > 0 && !addGroup(groupType, entries, groupSize))
            return false;
    }
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrFileWrite, "%s", "");
    return true;
}

bool XJFxExport::ModifyProperiesForExport(XJPropertyGroupAPI* group, XJView* view,
                                          XJFrameSet* frameSet, TiXmlElement* caseElement,
                                          const XJString& folder, int firstPlotBlockID)
{
    using namespace XJFxExportImpl;
    // Goes through the collected groups and changes what would mean something only in the running
    // program: pointers become entry names or block ids, and ids become those used in the file. It
    // works on the group in place, so it must run once per collected group. Logo data moves to the
    // case element.
    const char* method = "XJFxExport::ModifyProperiesForExport";
    if (!group)
        return true;
    int plotBlockID = firstPlotBlockID;
    for (int i = 0; i < group->GetNumSubGroups(); ++i)
    {
        XJPropertyGroupAPI* sub = dynamic_cast<XJPropertyGroupAPI*>(group->GetSubGroup(i));
        if (!sub)
            continue;
        switch (sub->GetGroupType())
        {
        case kFrameGeneratorSettings:
            // The file holds its geometry as a single model with id 1, whatever the models were
            // called before. RemapAnnotationAnchor sets the same id in the anchors.
            sub->RemoveValues(XJ_PI_FG_FEM_MODEL_IDS);
            if (!sub->SetInt(XJ_PI_FG_FEM_MODEL_IDS, 1, false))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            if (m_settings.PolygonModel)
            {
                // The set filter has already been applied to the stored polygons, and ExportSet is
                // not run for the polygon model. Left in place, the mode and the ids would ask the
                // reader for sets that are not there.
                if (!sub->SetInt(XJ_PI_FG_SET_MODE, 0, true))
                    return SetAllocError(XJ_ERROR_LOCATION(method));
                sub->RemoveValues(XJ_PI_FG_VISIBLE_SET_IDS);
            }
            // The visibility the results step stored for this case.
            if (m_iExportedVisibilityID >= 0 &&
                !sub->SetInt(XJ_PI_FG_VISIBILITY_RESULT_ID, m_iExportedVisibilityID, true))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            // The parts' own matrices travel as transformation result 1.
            if (frameSet && frameSet->GetFrameGenerator() &&
                frameSet->GetFrameGenerator()->GetTransformationResultIDs().GetNumItems() == 0 &&
                HasPartTransformations(frameSet))
            {
                sub->RemoveValues(XJ_PI_FG_TRANSFORMATION_RESULT_IDS);
                // The id that the results step chose; it is above 1 when a reused database already
                // held other matrices under 1. If that step did not run, as in
                // UpdateCaseProperties, 1 is taken.
                if (!sub->SetInt(XJ_PI_FG_TRANSFORMATION_RESULT_IDS,
                                 m_iExportedTransformationID >= 0 ? m_iExportedTransformationID : 1,
                                 false))
                    return SetAllocError(XJ_ERROR_LOCATION(method));
            }
            break;
        case kScalarSettings:
            if (m_settings.PolygonModel && !sub->SetBool(XJ_PB_SA_AUTO_FULL_RANGE, 0, true))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            break;
        case kColorLegendSettings:
            // Relative values are stored from 0 to 1: so is their legend.
            if (m_settings.RelativeValues && sub->GetTargetID(1) == 0 &&
                (!sub->SetFloat(XJ_PF_CL_RANGE_MIN, 0.0f, true) ||
                 !sub->SetFloat(XJ_PF_CL_RANGE_MAX, 1.0f, true)))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            break;
        case kColorLegendLevel:
        {
            // A level of such a legend is shifted like the values it colours. The legend is found
            // through the result id in the target ids 2 and 3; without a legend the level stays as
            // it is.
            XJColorLegendHandler* legends = frameSet ? frameSet->GetColorLegendHandler() : nullptr;
            const XJColorLegend* legend =
                m_settings.RelativeValues && sub->GetTargetID(1) == 0 && legends
                    ? legends->FindLegend(0, XJResultID(sub->GetTargetID(2), sub->GetTargetID(3)))
                    : nullptr;
            if (!legend)
                break;
            const XJFloatRange range = legend->GetRange();
            const float length = range.max - range.min;
            // With a range of 20 to 120, a level from 45 to 70 becomes 0.25 to 0.5 and its size
            // 0.25. If the range has no length, the largest float stands for undefined, the same
            // value that Write1DResults stores for such a legend.
            auto relative = [&](float v) {
                return length == 0.0f ? 3.4028235e38f : (v - range.min) / length;
            };
            // A bound that is missing in the group is taken from the legend range, so an open
            // lower end becomes 0 and an open upper end becomes 1.
            const float low = relative(sub->GetFloat(XJ_PF_LL_RANGE_MIN, range.min));
            const float high = relative(sub->GetFloat(XJ_PF_LL_RANGE_MAX, range.max));
            if (!sub->SetFloat(XJ_PF_LL_RANGE_MIN, low, true) ||
                !sub->SetFloat(XJ_PF_LL_RANGE_MAX, high, true) ||
                !sub->SetFloat(XJ_PF_LL_SIZE, high - low, true))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            break;
        }
        case kVectorSettings:
        {
            // The file keeps a fixed scale: an automatic one is frozen at
            // what the view drew. Vectors stored relative to the largest
            // length carry that length in the scale and the ranges.
            const XJResultID id(sub->GetTargetID(1), sub->GetTargetID(2));
            const XJVectorSettings* vs = frameSet ? frameSet->GetVectorSettings(id) : nullptr;
            // Stays 0 when vectors are stored with their own length; below, 0 means that neither
            // scale nor ranges are converted.
            float largest = 0.0f;
            if (m_settings.RelativeValues && frameSet)
            {
                XJFloatRange range;
                // The writer divides only by a defined, non-zero length.
                if (frameSet->GetVectorRange(range, id) && range.max <= 2.99e38f &&
                    std::fabs(range.max) >= 1e-30f)
                    largest = range.max;
            }
            // Vectors were divided by this length, so the scale is multiplied by it and the arrows
            // keep their size. With a largest length of 50 and a scale of 2, a vector of length 10
            // is drawn as 20; stored as 0.2 with a scale of 100 it gives 20 again.
            const float relative = largest != 0.0f ? largest : 1.0f;
            // The factor the view computed is stored as a fixed one and the automatic mode is
            // turned off. Without vector settings there is no factor to take, and just the flag
            // changes.
            if (sub->GetBool(XJ_PB_VA_AUTO_SCALE, 0))
            {
                if (!sub->SetBool(XJ_PB_VA_AUTO_SCALE, 0, true) ||
                    (vs && !sub->SetFloat(XJ_PF_VA_VECTOR_SCALE_FACTOR,
                                          vs->GetAutoScaleFactor() * relative, true)))
                    return SetAllocError(XJ_ERROR_LOCATION(method));
            }
            else if (largest != 0.0f && vs &&
                     !sub->SetFloat(XJ_PF_VA_VECTOR_SCALE_FACTOR,
                                    sub->GetFloat(XJ_PF_VA_VECTOR_SCALE_FACTOR, 1.0f) * largest,
                                    true))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            if (largest == 0.0f)
                break;
            // The ranges are lengths and are divided like the vectors: a lower clamp of 10 at a
            // largest length of 50 becomes 0.2. A range value that the group does not contain is
            // not added.
            for (int value : {XJ_PF_VA_CLAMP_RANGE_MIN, XJ_PF_VA_CLAMP_RANGE_MAX,
                              XJ_PF_VA_VISIBLE_RANGE_MIN, XJ_PF_VA_VISIBLE_RANGE_MAX})
                if (sub->FindValue(value) &&
                    !sub->SetFloat(value, sub->GetFloat(value, 0.0f) / largest, true))
                    return SetAllocError(XJ_ERROR_LOCATION(method));
            break;
        }
        case XJAnimationControl::kGroupType:
            // An animation starts on opening only when asked; a single
            // image has nothing to run.
            if (view && view->GetAnimationControl()->GetNumImages() > 1 &&
                !sub->SetBool(XJAnimationControl::kRunningID, m_settings.StartAnimOnOpen, true))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            break;
        case kPartAttributes:
        {
            sub->SetTargetID(2, 1);
            XJDataManager* manager = frameSet ? frameSet->GetDataManager() : nullptr;
            XJDataImageManager* images = manager ? manager->GetImageManager() : nullptr;
            const XJString name = sub->GetString(XJ_PS_PA_TX_TEXTURE_IMAGE_NAME, "");
            // The texture name becomes the entry name under which ExportPartTextures stores the
            // image; both get it from TextureEntryName. A name for which the manager has no image
            // stays as it was.
            const XJRGBImage* texture = images && !name.IsBlank() ? images->FindImage(name) : nullptr;
            if (texture &&
                !sub->SetString(XJ_PS_PA_TX_TEXTURE_IMAGE_NAME, TextureEntryName(texture, folder),
                                true))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            break;
        }
        case kViewSettings:
        {
            const XJPropertyValue* image = sub->FindValue(kLogoImage);
            XJRGBImage* logo =
                image ? dynamic_cast<XJRGBImage*>(image->GetPointer()) : nullptr;
            // A logo that is switched off or has no image is not written. Its properties are
            // removed below all the same.
            if (logo && sub->GetBool(kLogoShow, 0))
            {
                const XJString entry = folder + "\\Logo.jpeg";
                if (!m_pAccess->WriteImage(entry, logo))
                    return SetErrorWithCause(XJ_ERROR_LOCATION(method), *m_pAccess, kErrXJFExport,
                                             "Error writing the view logo to the XJFx file.");
                // A case written again keeps one logo element.
                if (TiXmlElement* old = caseElement->FirstChildElement("Logo"))
                    caseElement->RemoveChild(old);
                TiXmlElement* e = XJXmlElement::AddTextElement(caseElement, "Logo", "");
                if (!e)
                    return SetAllocError(XJ_ERROR_LOCATION(method));
                XJXmlElement::SetAttributeString(e, "ImageFilename", entry);
                // The second argument of the getters is the value used when the group does not
                // hold the property, so the element has all its attributes in each case.
                XJXmlElement::SetAttributeInt(e, "Position", sub->GetInt(kLogoPosition, 2));
                XJXmlElement::SetAttributeString(
                    e, "ScaleX", XJString::Format("%f", double(sub->GetFloat(kLogoScaleX, 1.0f))));
                XJXmlElement::SetAttributeString(
                    e, "ScaleY", XJString::Format("%f", double(sub->GetFloat(kLogoScaleY, 1.0f))));
                XJXmlElement::SetAttributeInt(e, "OffsetX", sub->GetInt(kLogoOffsetX, 5));
                XJXmlElement::SetAttributeInt(e, "OffsetY", sub->GetInt(kLogoOffsetY, 5));
            }
            // The logo lives in the case element, never in the properties.
            for (int id = kLogoShow; id <= kLogoOffsetY; ++id)
                sub->RemoveValues(id);
            break;
        }
        case kAnnotation:
        {
            // The anchors of each annotation kind: (type, part item) pairs.
            static const int kAnchors[4][7] = {
                {1, XJ_PI_AN_NOTE_ANC_TYPE, XJ_PA_AN_NOTE_ANC_PART_ITEM, 0, 0, 0, 0},
                {2, XJ_PI_AN_DIST_ANCSTART_TYPE, XJ_PA_AN_DIST_ANCSTART_PART_ITEM,
                 XJ_PI_AN_DIST_ANCEND_TYPE, XJ_PA_AN_DIST_ANCEND_PART_ITEM, 0, 0},
                {3, XJ_PI_AN_LINE_ANCSTART_TYPE, XJ_PA_AN_LINE_ANCSTART_PART_ITEM,
                 XJ_PI_AN_LINE_ANCEND_TYPE, XJ_PA_AN_LINE_ANCEND_PART_ITEM, 0, 0},
                {5, XJ_PI_AN_ANGLE_ANCSTART_TYPE, XJ_PA_AN_ANGLE_ANCSTART_PART_ITEM,
                 XJ_PI_AN_ANGLE_ANCCENTER_TYPE, XJ_PA_AN_ANGLE_ANCCENTER_PART_ITEM,
                 XJ_PI_AN_ANGLE_ANCEND_TYPE, XJ_PA_AN_ANGLE_ANCEND_PART_ITEM},
            };
            // The first number of a row is the annotation kind, compared with target id 2 of the
            // group. A kind that is not in the table leaves the group unchanged.
            for (const auto& anchors : kAnchors)
            {
                if (anchors[0] != sub->GetTargetID(2))
                    continue;
                // Reads the pairs until a 0 or the end of the row: a note has one anchor, a
                // distance or a line two, an angle three. The bound on k + 1 keeps the second
                // number of a pair inside the row.
                for (int k = 1; k + 1 < 7 && anchors[k] != 0; k += 2)
                    if (!RemapAnnotationAnchor(frameSet, sub, anchors[k], anchors[k + 1]))
                        return false;
            }
            break;
        }
        case kNavigationCube:
            // An image that is missing from the group is skipped inside the call, so the six names
            // need not all be present.
            for (int k = 0; k < 6; ++k)
                if (!ExportRGBImageProperty(sub->FindValue(kCubeImages[k]), folder, kCubeNames[k]))
                    return false;
            break;
        case kEmbeddedPlotCurve:
            // The curves receive the block ids in the order of their groups, counted up from the
            // first plot block. A start of -1, as UpdateCaseProperties passes it, leaves the curve
            // groups as they are.
            if (m_settings.Export2DPlots && plotBlockID >= 0)
            {
                if (!sub->SetInt(kPlotBlockID, plotBlockID, true) ||
                    !sub->SetInt(kPlotVariableX, 0, true) || !sub->SetInt(kPlotVariableY, 1, true))
                    return SetAllocError(XJ_ERROR_LOCATION(method));
                ++plotBlockID;
            }
            break;
        default:
            break;
        }
    }
    // Goes backwards, because removing a group moves the later ones down by one. A forward loop
    // would skip the group behind each one removed. It is a loop of its own so that the one above
    // can count upwards undisturbed.
    for (int i = group->GetNumSubGroups() - 1; i >= 0; --i)
    {
        const XJPropertyGroupAPI* sub = dynamic_cast<XJPropertyGroupAPI*>(group->GetSubGroup(i));
        if (!sub)
            continue;
        const int type = sub->GetGroupType();
        if ((type == kColorLegendLevel && sub->GetTargetID(1) == 2) ||
            (!m_settings.Export2DPlots && (type == kEmbeddedPlot || type == kEmbeddedPlotCurve)))
            group->RemoveSubGroupAt(i);
    }
    return true;
}

XJString XJFxExport::TextureEntryName(const XJRGBImage* image, const XJString& folder) const
{
    // The id in the name keeps apart two images that have the same file name in different folders.
    // Image 12 in the folder Case001 begins with Case001\Textures\IMG_12_ and ends with .raw or
    // .jpg according to the settings.
    const XJString base = XJFileGetFileName(image->GetFileName(), false);
    return folder + "\\Textures\\" + XJString::Format("IMG_%d_", image->GetID()) + base +
           (m_settings.RawTextures ? ".raw" : ".jpg");
}

bool XJFxExport::ExportPartTextures(XJView* view, const XJString& folder)
{
    const char* method = "XJFxExport::ExportPartTextures";
    if (!view)
        return true;
    // Collects the image ids of the parts of all frame sets in the view, so a texture used by
    // several parts is written once. Images with a negative id are passed over, as they could not
    // be looked up again.
    XJIntArray ids;
    XJDataImageManager* images = nullptr;
    for (int f = 0; f < view->GetNumFrameSets(); ++f)
    {
        XJFrameSet* frameSet = view->GetFrameSet(f);
        if (!frameSet)
            continue;
        // The image manager is that of the first frame set that has a data manager, and the ids of
        // the other frame sets are looked up in it as well.
        if (!images && frameSet->GetDataManager())
            images = frameSet->GetDataManager()->GetImageManager();
        for (int p = 0; p < frameSet->GetNumPartAttributes(); ++p)
        {
            const XJFrameSetPartAttributes* a = frameSet->GetPartAttributes(p);
            const XJRGBImage* image = a ? a->m_texture.GetImage() : nullptr;
            if (image && image->GetID() >= 0 && ids.Find(image->GetID()) < 0 &&
                !ids.Add(image->GetID()))
                return SetAllocError(XJ_ERROR_LOCATION(method));
        }
    }
    // The ids are sorted so that the order of the entries does not depend on which part uses an
    // image first.
    std::sort(ids.GetData(), ids.GetData() + ids.GetNumItems());
    for (int i = 0; images && i < ids.GetNumItems(); ++i)
    {
        // An id the manager does not know is skipped and does not fail the export.
        XJRGBImage* image = images->GetImageByID(ids[i]);
        if (!image)
            continue;
        const XJString entry = TextureEntryName(image, folder);
        if (!m_pAccess->WriteImage(entry, image))
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), *m_pAccess, kErrXJFExport,
                                     "Error writing texture: \"%s\" to the XJFx file.", ~entry);
    }
    return true;
}

bool XJFxExport::UpdateCaseProperties(int caseID, XJView* view, int frameSetIndex)
{
    // Writes the properties of a stored case anew from the present view, without touching its
    // database. The geometry ids are read back from that database, since AddCase no longer has its
    // map. If asked for, the snapshot is made again too, and the case document is written after
    // it.
    const char* method = "XJFxExport::UpdateCaseProperties";
    if (!m_pAccess || m_pAccess->IsClosed())
        return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen, "%s", "");
    XJFxCaseInfo info;
    if (!m_pAccess->GetCaseByID(caseID, &info))
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "Case with the given ID not found");
    // In contrast to AddCase the index is checked against the number of frame sets; an index
    // beyond the end leads to the error below.
    XJFrameSet* frameSet = !view                ? nullptr
                           : frameSetIndex < 0 ? view->GetCurrentFrameSet()
                           : frameSetIndex < view->GetNumFrameSets() ? view->GetFrameSet(frameSetIndex)
                                                                     : nullptr;
    if (!frameSet)
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData, "No frameset to export");
    XJRef<XJPropertyGroupAPI> group(new (std::nothrow) XJPropertyGroupAPI);
    if (!group)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (!frameSet->GetAllPropertyGroups(*group))
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "Error getting properties from frame set");
    if (!view->GetAllPropertyGroups(*group))
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "Error getting properties from view");
    XJIntArray apiIDs;
    XJIntArray fileIDs;
    {
        // The database is opened in a block of its own, so that it is closed again before the case
        // entries are written. The two id arrays live outside the block, as they are needed after
        // it.
        XJFxDatabaseInfo databaseInfo;
        XJFxDatabase database(m_pAccess);
        if (!m_pAccess->GetDatabaseByID(info.DatabaseID, &databaseInfo))
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "Cannot read database info");
        if (!database.Parse(databaseInfo.XmlFile, nullptr))
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), database, kErrInconsistentData,
                                     "Error parsing the database");
        auto* geometry =
            dynamic_cast<XJFxGeometryBlock*>(database.FindBlock(XJFX_BLOCK_GEOMETRY, 1));
        if (!geometry)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "Could not find geometry info");
        if (!geometry->ReadBlock())
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), *geometry, kErrFileRead,
                                     "Error reading geometry block");
        // The anchors of the rewritten properties name the geometries the
        // case's database holds, as when the case was added.
        for (int s = 0; s < geometry->GetNumStates(); ++s)
        {
            const XJFxGeometryState* state = geometry->GetState(s);
            for (int k = 0; state && k < state->APIGeometryIDs.GetNumItems(); ++k)
                if (apiIDs.Find(state->APIGeometryIDs[k]) < 0 &&
                    (!apiIDs.Add(state->APIGeometryIDs[k]) || !fileIDs.Add(state->GeometryID)))
                    return SetAllocError(XJ_ERROR_LOCATION(method));
        }
    }
    XJFxXmlDocument document(false);
    if (!m_pAccess->ReadXmlFile(info.XmlFile, &document))
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), *m_pAccess, kErrXJFxInvalidBlockXML,
                                 "(C ID %d)", caseID);
    TiXmlElement* root = document.RootElement();
    // The element must be the case itself, since the logo is put directly below it and the
    // snapshot element is looked up there.
    if (!root || XJString(root->Value()) != "Case")
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidBlockXML,
                        "Invalid Case.xml file (C ID %d)", caseID);
    // Lent for the rewriting only, as in AddCase, and cleared right after it, before the result is
    // even looked at.
    m_pGeometryAPIIDs = &apiIDs;
    m_pGeometryFileIDs = &fileIDs;
    const bool modified = ModifyProperiesForExport(group.Get(), view, frameSet, root, info.Folder, -1);
    m_pGeometryAPIIDs = m_pGeometryFileIDs = nullptr;
    if (!modified)
        return false;
    // The last argument is true here and false when AddCase writes the same entry: this time the
    // entry already exists.
    if (!m_pAccess->WriteDataProperties(info.Folder + "\\Properties.xml", group.Get(), true))
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), *m_pAccess, kErrFileWrite,
                                 "Could not write the properties of case %d", caseID);
    if (m_settings.SavePreviewImage)
    {
        if (!WriteSnapshot(view, info.Folder + "\\Snapshot.jpeg"))
            return false;
        // The element is added only if the case had no snapshot before. The image has the same
        // entry name as the old one, so an existing element stays right.
        if (!root->FirstChildElement("Snapshot") &&
            !XJXmlElement::AddTextElement(root, "Snapshot", "Snapshot.jpeg"))
            return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    if (!m_pAccess->WriteXmlFile(info.XmlFile, &document, true))
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), *m_pAccess, kErrFileWrite,
                                 "Could not write the document of case %d", caseID);
    // A texture that could not be written fails the update.
    return ExportPartTextures(view, info.Folder);
}

bool XJFxExport::ExportRGBImageProperty(XJPropertyValue* value, const XJString& folder,
                                        const XJString& name)
{
    const char* method = "XJFxExport::ExportRGBImageProperty";
    // Replaces an image held by pointer with the name of an entry in the case's texture folder. A
    // missing property is fine and leaves nothing to do.
    if (!value)
        return true;
    XJRGBImage* image = dynamic_cast<XJRGBImage*>(value->GetPointer());
    // A property without an image gets a blank name, so that no pointer is left in it.
    // SetAllocError records the error and gives false, so the expression is true exactly when the
    // string could be set.
    if (!image)
        return value->SetString("") || SetAllocError(XJ_ERROR_LOCATION(method));
    const XJString entry = folder + "\\Textures\\" + name;
    if (!m_pAccess->WriteImage(entry, image))
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), *m_pAccess, kErrXJFExport,
                                 "Error writing the image to the XJFx file.");
    return value->SetString(entry) || SetAllocError(XJ_ERROR_LOCATION(method));
}

// Writes the polygons as they are: none is hidden, cut or regrouped, in contrast to the overload
// that takes a part. Surface parts, cut surfaces and precomputed items go this way. A null face
// set writes no block and counts as success.
bool XJFxExport::WriteIndexedFaceSet(XJFxDatabase* database, const XJPartIFS* ifs, int blockID,
                                     const XJIntArray* mapping)
{
    const char* method = "XJFxExport::WriteIndexedFaceSet";
    if (!ifs)
        return true;
    XJFxIndexedFaceSetBlock block(database, blockID);
    block.SetNodeBlockID(blockID);
    block.SetMapToNodeIDs(false);
    // Works on a copy, because the indices may be translated below and the face set still belongs
    // to the model. The comparison of the sizes detects a copy that ran out of memory.
    XJIntArray nodes(ifs->GetPolygonNodeIndices());
    if (nodes.GetNumItems() != ifs->GetNumPolygonNodes())
        return SetAllocError(XJ_ERROR_LOCATION(method));
    // An index outside the mapping keeps its value, as in the other overload.
    for (int i = 0; mapping && i < nodes.GetNumItems(); ++i)
        if (nodes[i] >= 0 && nodes[i] < mapping->GetNumItems())
            nodes[i] = (*mapping)[nodes[i]];
    XJIntArray starts;
    // One start per polygon is enough for the reader to find its length from the next one: a
    // triangle followed by a quad gives 0 and 3 over seven node entries.
    for (int p = 0; p < ifs->GetNumPolygons(); ++p)
        if (!starts.Add(ifs->GetPolygonStart(p)))
            return SetAllocError(XJ_ERROR_LOCATION(method));
    if (!block.SetPolygonNodes(nodes) || !block.SetPolygonStarts(starts))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrFileWrite,
                                 "Error writing the IFS block");
    return true;
}

namespace XJFxExportInternal
{
// The marker stored where there is no value: the largest finite float. It lies above the limit of
// 2.99e38 in IsUndefined, so it is recognised again after being stored.
const float kUndefinedValue = 3.4028235e38f;

bool IsUndefined(float v)
{
    // The range is tested and the answer negated, so that a value that is not a number counts as
    // undefined too; comparing it with two limits directly would let it pass.
    return !(v <= 2.99e38f && v >= -2.99e38f);
}

// The item at a list position: an entry outside the source gives an
// undefined item rather than a read past its end.
template <class T>
bool Pick(const T* source, int count, const XJIntArray* indices, int i, T* out)
{
    // Without an index list the position itself is used. When the entry lies outside the source,
    // the output is left alone, so callers fill it with the undefined marker beforehand.
    const int at = indices ? (*indices)[i] : i;
    if (at < 0 || at >= count)
        return false;
    *out = source[at];
    return true;
}
} // namespace XJFxExportInternal

bool XJFxExport::Write1DResults(XJFxDatabase* database, const XJDataPartScalarResult* result,
                                int blockID, int mapToBlockID, const XJFloatRange& legendRange,
                                const XJIntArray* indices, int mapping)
{
    using namespace XJFxExportInternal;
    // Writes one scalar per listed item. The index list is in the order of the written nodes or
    // elements, so the block follows the geometry and not the source. A null result writes no
    // block and still gives true.
    const char* method = "XJFxExport::Write1DResults";
    if (!result)
        return true;
    // An unset mapping means that of the result itself. Otherwise the values are asked for in the
    // mapping the caller wants, which may differ from the one they were read in.
    if (mapping == XJ_RM_UNSET)
        mapping = result->GetMapping();
    const XJFloatArray* values = result->GetValuesForMapping(mapping);
    if (!values)
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "No values for result mapping %d", mapping);
    XJFxResultValuesBlock block(database, blockID);
    block.SetNumDimensions(1);
    block.SetMapToBlockID(mapToBlockID);
    // The length is that of the index list if there is one: a list with 300 entries gives 300
    // values, whatever the size of the source.
    const int count = indices ? indices->GetNumItems() : values->GetNumItems();
    // With nothing to store the block is written without values, but it is written, since the
    // result block is going to name it.
    if (count > 0 && values->GetNumItems() > 0)
    {
        XJFloatArray items;
        if (!items.SetSize(count, -1, true))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        const float length = legendRange.max - legendRange.min;
        // A legend range without length would lead to a division by zero, so relative values all
        // become undefined then.
        const bool flat = std::fabs(length) < 1e-30f;
        for (int i = 0; i < count; ++i)
        {
            float v = kUndefinedValue;
            Pick(values->GetData(), values->GetNumItems(), indices, i, &v);
            // Undefined values stay undefined: normalising them would turn
            // them into large but defined numbers.
            if (m_settings.RelativeValues && !IsUndefined(v))
                v = flat ? kUndefinedValue : (v - legendRange.min) / length;
            items[i] = v;
        }
        if (!block.SetResults(items, nullptr))
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrAllocationFailed, "%s",
                                     "");
    }
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrFileWrite,
                                 "File write error");
    return true;
}

bool XJFxExport::Write3DResults(XJFxDatabase* database, const XJDataPartVectorResult* result,
                                int blockID, int mapToBlockID, const XJIntArray* indices,
                                float maxLength, int mapping)
{
    using namespace XJFxExportInternal;
    // The counterpart of Write1DResults for vectors. Relative vectors are divided by the largest
    // length and not shifted, so that their direction is kept; the vector (3, 4, 0) with a largest
    // length of 10 is stored as (0.3, 0.4, 0).
    const char* method = "XJFxExport::Write3DResults";
    if (!result)
        return true;
    if (mapping == XJ_RM_UNSET)
        mapping = result->GetMapping();
    const XJVectorArray* vectors = result->GetVectorsForMapping(mapping);
    if (!vectors)
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "No vectors for result mapping %d", mapping);
    XJFxResultValuesBlock block(database, blockID);
    block.SetNumDimensions(3);
    block.SetMapToBlockID(mapToBlockID);
    const int count = indices ? indices->GetNumItems() : vectors->GetNumItems();
    if (count > 0 && vectors->GetNumItems() > 0)
    {
        XJVectorArray items;
        if (!items.SetSize(count, -1, true))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // A largest length below 1e-30 leaves the vectors as they are. ModifyProperiesForExport
        // applies the same lower limit to the scale and the ranges; if one of them changed alone,
        // the arrows would be drawn at the wrong size.
        const bool scale = m_settings.RelativeValues && std::fabs(maxLength) >= 1e-30f;
        for (int i = 0; i < count; ++i)
        {
            XJVector v(kUndefinedValue, kUndefinedValue, kUndefinedValue);
            Pick(vectors->GetData(), vectors->GetNumItems(), indices, i, &v);
            // One undefined component is enough to leave the vector untouched, because dividing
            // the marker would give a large but defined number.
            if (scale && !IsUndefined(v.x) && !IsUndefined(v.y) && !IsUndefined(v.z))
                v = XJVector(v.x / maxLength, v.y / maxLength, v.z / maxLength);
            items[i] = v;
        }
        if (!block.SetResults(items, nullptr))
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrAllocationFailed, "%s",
                                     "");
    }
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrFileWrite,
                                 "File write error");
    return true;
}

bool XJFxExport::WriteDisplacementResults(XJFxDatabase* database,
                                          const XJDataPartDisplacements* result, int blockID,
                                          int mapToBlockID, const XJNodes* partNodes,
                                          const XJIntArray* indices)
{
    using namespace XJFxExportInternal;
    // Displacements are stored as displaced positions, not as offsets, and at scale 1. If the
    // source holds them at another factor, each position is moved back towards its undisplaced
    // node.
    const char* method = "XJFxExport::WriteDisplacementResults";
    const XJNodes* displaced = XJDataPartDisplacements::GetNodes(result);
    if (!displaced || !displaced->GetCoordinateArray())
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "No displaced node positions");
    const XJVectorArray& moved = *displaced->GetCoordinateArray();
    const float factor = result->GetScaleFactor();
    // A factor of 0 leaves no offset to divide back: the positions go as
    // they are, as they do at factor 1.
    const bool rescale = !m_settings.UnscaledDisplacements &&
                         std::fabs(factor - 1.0f) > 1e-6f && std::fabs(factor) > 1e-30f;
    const XJVectorArray* base = partNodes ? partNodes->GetCoordinateArray() : nullptr;
    // The undisplaced position is found by the index of the displaced one, so both lists must have
    // the same length. Without a change of scale the part nodes are not needed and may be missing.
    if (rescale && (!base || base->GetNumItems() != moved.GetNumItems()))
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "%d displaced positions for %d part nodes", moved.GetNumItems(),
                        base ? base->GetNumItems() : 0);
    XJFxResultValuesBlock block(database, blockID);
    block.SetNumDimensions(3);
    block.SetMapToBlockID(mapToBlockID);
    const int count = indices ? indices->GetNumItems() : moved.GetNumItems();
    if (count > 0 && moved.GetNumItems() > 0)
    {
        XJVectorArray items;
        if (!items.SetSize(count, -1, true))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        for (int i = 0; i < count; ++i)
        {
            XJVector v(kUndefinedValue, kUndefinedValue, kUndefinedValue);
            const int at = indices ? (*indices)[i] : i;
            // When Pick succeeds, the index lies inside the displaced positions and so, after the
            // check above, inside the part nodes too. An undefined item stays undefined, since the
            // calculation is skipped for it.
            if (Pick(moved.GetData(), moved.GetNumItems(), indices, i, &v) && rescale)
            {
                const XJVector& p = (*base)[at];
                // With a node at x = 10 displaced to 16 at a factor of 3, the offset is 6 and the
                // stored position 10 + 6 / 3 = 12.
                v = XJVector(p.x + (v.x - p.x) / factor, p.y + (v.y - p.y) / factor,
                             p.z + (v.z - p.z) / factor);
            }
            items[i] = v;
        }
        if (!block.SetResults(items, nullptr))
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrAllocationFailed, "%s",
                                     "");
    }
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrFileWrite,
                                 "File write error");
    return true;
}

bool XJFxExport::WriteVisibilityResult(XJFxDatabase* database,
                                       const XJDataPartVisibilityResult* result, int blockID,
                                       int mapToBlockID, const XJIntArray* indices)
{
    const char* method = "XJFxExport::WriteVisibilityResult";
    // The flags are fetched before the null test, and a null result then leaves without writing a
    // block. Visibility has one byte per element in the source and becomes a float of 1 or 0 in
    // the file.
    const XJUbyteArray* flags = XJDataPartVisibilityResult::GetVisibility(result);
    if (!result)
        return true;
    XJFxResultValuesBlock block(database, blockID);
    block.SetNumDimensions(1);
    block.SetMapToBlockID(mapToBlockID);
    const int numFlags = flags ? flags->GetNumItems() : 0;
    // Without any flags the count is 0 even if an index list is given; the block is then empty
    // instead of declaring all items hidden.
    const int count = numFlags == 0 ? 0 : indices ? indices->GetNumItems() : numFlags;
    if (count > 0)
    {
        XJFloatArray items;
        if (!items.SetSize(count, -1, true))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        for (int i = 0; i < count; ++i)
        {
            const int at = indices ? (*indices)[i] : i;
            // Only a flag of 1 is visible; anything else, and a position
            // past the flags, is hidden.
            items[i] = at >= 0 && at < numFlags && (*flags)[at] == 1 ? 1.0f : 0.0f;
        }
        if (!block.SetResults(items, nullptr))
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrAllocationFailed, "%s",
                                     "");
    }
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrFileWrite,
                                 "File write error");
    return true;
}

bool XJFxExport::WriteElementResults(XJFxDatabase* database, const XJPartElementResult* result,
                                     int blockID, int mapToBlockID, const XJPart* part)
{
    // Element results have any number of positions per element, so the block stores them as one
    // flat list in which each entry names its element. Vectors take precedence: scalars are
    // written only if the result has no vector items.
    const char* method = "XJFxExport::WriteElementResults";
    const XJDataPartElementResult* data = result ? result->GetDataPartResult() : nullptr;
    if (!data)
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "Element result without data");
    const bool vectors = data->GetNum3DItems() > 0;
    const int numElements = vectors ? data->GetNum3DItems() : data->GetNum1DItems();
    int numPositions = 0;
    // The positions are counted first, because the block is allocated in one go. An element
    // without an item adds none, here and in the loop that fills the block.
    for (int i = 0; i < numElements; ++i)
    {
        const int n = vectors ? (data->Get3DItem(i) ? data->Get3DItem(i)->GetNumEntries() : 0)
                              : (data->Get1DItem(i) ? data->Get1DItem(i)->GetNumEntries() : 0);
        // Compares against what is left up to the largest int, so the sum itself cannot overflow.
        if (n > INT_MAX - numPositions)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "Too many element result positions");
        numPositions += n;
    }
    const int partElements = part ? part->GetNumElements() : 0;
    // The entries refer to elements by their index. With another number of elements than the part
    // has, the result does not belong to this part and is refused.
    if (numElements != partElements)
        return PushError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                         "Mismatch between number of elements in the part and in the element "
                         "result.");
    XJFxPositionResultValuesBlock block(database, blockID);
    // The dimension and the two coordinate flags are set before Allocate, and the calls that fill
    // the block come after it.
    block.SetDimension(vectors ? 3 : 1);
    block.SetGlobalPositions(!LocalElementResultPositions);
    block.SetGlobalResults(!LocalElementResultValues);
    block.SetMapToBlockID(mapToBlockID);
    if (numPositions > 0 && !block.Allocate(numPositions))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (vectors)
    {
        const XJColor& color = data->GetVectorColor();
        block.SetVectorColor(color.r, color.g, color.b);
        block.SetScalingFactor(result->GetScaleFactor());
    }
    // Runs on across the elements and is the position in the block, while k counts within one
    // element. With 2, 0 and 3 entries the third element fills the positions 2 to 4.
    int r = 0;
    for (int i = 0; i < numElements; ++i)
    {
        if (vectors)
        {
            const XJDataElementResult3D* item = data->Get3DItem(i);
            for (int k = 0; item && k < item->GetNumEntries(); ++k, ++r)
            {
                block.SetPosition(r, item->GetPosition(k), i);
                block.SetVectorValue(r, item->GetVector(k), i);
                // Entries beyond the list of kinds get kind 1, so a short or empty list is
                // allowed.
                block.SetVectorType(r, k < item->GetNumKinds() ? item->GetKind(k) : 1, i);
            }
        }
        else
        {
            const XJDataElementResult1D* item = data->Get1DItem(i);
            for (int k = 0; item && k < item->GetNumEntries(); ++k, ++r)
            {
                block.SetPosition(r, item->GetPosition(k), i);
                block.SetScalarValue(r, i, item->GetValue(k));
            }
        }
    }
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrFileWrite,
                                 "File write error");
    return true;
}

// ---------------------------------------------------------------------------
// Results

bool XJFxExport::GetWrittenItemList(const XJPart* part, int mapping, bool outlineOnly,
                                    XJIntArray* list)
{
    // Tells for each written item which source item supplies its value. It has to repeat what the
    // geometry step did for the drawn polygons: the same order, the same fans and the same
    // reordering of corners.
    const char* method = "XJFxExport::GetWrittenItemList";
    list->SetSize(0);
    // Lines of an outline carry values at their nodes, so an outline uses the node list whatever
    // the mapping of the result is.
    if (outlineOnly || mapping == XJ_RM_PER_NODE)
    {
        if (!part->GetPolygonNodeToPartNodeMapping(*list, outlineOnly, false))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        return true;
    }
    if (mapping == XJ_RM_PER_ELEMENT_FACE_NODE)
        return SetError(XJ_ERROR_LOCATION(method), kErrNotImplemented,
                        "Export of element surface or element surface node results are not "
                        "supported");
    const XJPartIFS* ifs = part->GetPartIFS();
    XJIntArray order;
    XJIntArray table;
    bool ok = GetWrittenPolygons(part, ifs, &order);
    // The table leads from a polygon, or from a polygon corner, to the element, face or element
    // node behind it. Results that are stored per polygon need no table: their position is already
    // the right one.
    if (ok && mapping == XJ_RM_PER_ELEMENT)
        ok = part->GetPolygonToElementMapping(table, false, true);
    else if (ok && mapping == XJ_RM_PER_ELEMENT_FACE)
        ok = part->GetPolygonToElementSurfaceMapping(table, true);
    else if (ok && mapping == XJ_RM_PER_ELEMENT_NODE)
        ok = part->GetPolygonNodeToElementNodeMapping(table, false, true);
    if (!ok)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    const bool perCorner =
        mapping == XJ_RM_PER_ELEMENT_NODE || mapping == XJ_RM_PER_POLYGON_NODE;
    const bool useTable = mapping != XJ_RM_PER_POLYGON && mapping != XJ_RM_PER_POLYGON_NODE;
    // A position the table does not cover gives -1, which Pick turns into an undefined value.
    auto item = [&](int position) {
        if (!useTable)
            return position;
        return position >= 0 && position < table.GetNumItems() ? table[position] : -1;
    };
    // Items in the order the face-set writer made the elements, so that a
    // value lands on its own polygon after grouping by size, hidden
    // polygons and fans.
    int fanPiece = 0;
    for (int k = 0; k < order.GetNumItems(); ++k)
    {
        const int p = order[k];
        // One value per written element. A polygon that was cut into a fan is listed once per
        // piece, so each of its triangles gets the value of the whole polygon.
        if (!perCorner)
        {
            if (!list->Add(item(p)))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            continue;
        }
        const int count = ifs->GetPolygonNodeCount(p);
        const int start = ifs->GetPolygonStart(p);
        // Eight places are enough: the largest polygon with an element type of its own has eight
        // corners, and the larger ones are cut into triangles.
        int corners[8];
        int numCorners = 0;
        if (count > 3 && WrittenElementType(count) == XJET_Triangle)
        {
            // Counts the pieces from equal neighbours, just as the face set writer does. For five
            // corners from position 20, the second piece takes the corners 20, 22 and 23.
            fanPiece = k > 0 && order[k - 1] == p ? fanPiece + 1 : 0;
            corners[0] = start;
            corners[1] = start + fanPiece + 1;
            corners[2] = start + fanPiece + 2;
            numCorners = 3;
        }
        else
        {
            numCorners = std::min(count, 8);
            for (int j = 0; j < numCorners; ++j)
                corners[j] = start + j;
            // The writer put the corners first, so the positions are reordered in the same way:
            // six corners from 12 give 12, 14, 16, 13, 15, 17. Smaller polygons without mid-side
            // nodes are not changed.
            XJFxExportImpl::CornersFirst(corners, numCorners);
        }
        for (int j = 0; j < numCorners; ++j)
            if (!list->Add(item(corners[j])))
                return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    return true;
}

bool XJFxExport::ExportResults(XJFxDatabase* database, XJFxGeometryBlock* geometry,
                               XJFrameSet* frameSet, XJProgress* progress)
{
    const char* method = "XJFxExport::ExportResults";
    XJDatabase* source = frameSet ? frameSet->GetDatabase() : nullptr;
    if (!source)
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "No database associated with the frameset");
    const XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    const XJDatabaseMetaData* meta = source->GetMetaData();
    if (!generator || !meta)
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "No frame generator or meta data");
    XJProgress::SetPercent(progress, 0);
    // The ids of the case before must not be taken over: -1 tells ModifyProperiesForExport that
    // this step stored nothing of the kind.
    m_iExportedVisibilityID = -1;
    m_iExportedTransformationID = -1;
    const bool outlineOnly = IsOutlineOnly(frameSet);
    const int n = GetNumFramesToExport(frameSet);
    // Both numbers are counted locally and reach the members only at the end, when all results
    // were written.
    int nextResults = NextResultsBlockID;
    int nextValues = NextResultValuesBlockID;
    // Entries that merely group other results are passed over, since one of them could have the
    // same id as a real result.
    auto findInfo = [](const XJDataResultInfoINPArray& list, int id) -> const XJDataResultInfo* {
        for (int i = 0; i < list.GetNumItems(); ++i)
            if (list[i] && !list[i]->m_bGroup && list[i]->GetID() == id)
                return list[i];
        return nullptr;
    };
    // One result block: found in the database (an earlier case) or made,
    // a state entry per frame not listed yet, a values block per counted
    // part the writer has data for. write: -1 failed, 0 nothing, 1 written.
    auto walk = [&](int type, const XJResultID& id, int mapping, const XJDataResultInfo* info,
                    float scaleFactor, int progressBase,
                    const std::function<int(XJFrame*, XJPart*, int, int)>& write) -> bool {
        // A block is recognised by its type and its result id. In a reused database the result
        // then goes on under its old block number, and only new states are added to it.
        XJRef<XJFxResultBlock> block(database->FindResultBlock(type, id));
        if (block)
        {
            if (!block->ReadBlock())
                return SetErrorWithCause(XJ_ERROR_LOCATION(method), *block, kErrFileRead,
                                         type == 5 ? "Error reading element result block"
                                                   : "Error reading result block");
        }
        else
        {
            block.Reset(new (std::nothrow) XJFxResultBlock(database, nextResults));
            if (!block)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            ++nextResults;
            block->SetResultType(type);
            block->SetResultMapping(mapping);
            block->SetResultID(id);
            block->SetName(info->GetName());
            // Only displacements have a scale of their own in the block; it is the factor with
            // which the reader shows the positions stored at scale 1.
            if (type == 2)
                block->SetDefaultScaleFactor(scaleFactor);
        }
        for (int j = 0; j < n; ++j)
        {
            XJFrame* frame = GetFrame(frameSet, j);
            if (!frame)
                continue;
            const int frameID = frame->GetFrameID();
            // The geometry step has to have run for this frame. A missing state is an error and
            // not skipped, because the values would have no block to refer to.
            XJFxGeometryState* state = FindFrameGeometry(geometry, frameSet, frame, j);
            if (!state)
                return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                                "Cannot find the geometry state (%d) for the given frame (%d)",
                                frameID, j);
            const int stateID = frameID >= 0 ? frameID : j + 1;
            // A state already listed keeps its values. This applies to states of an earlier case
            // and to a second frame with the same state id.
            if (block->FindState(stateID) && block->FindState(stateID)->StateID == stateID)
                continue;
            XJFxStateBlockIDs* entry = new (std::nothrow) XJFxStateBlockIDs;
            if (!entry)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            entry->StateID = stateID;
            // After a successful add the entry belongs to the block. It is filled with block ids
            // afterwards through the same pointer, so it must not be deleted on the later error
            // paths.
            if (!block->AddState(entry))
            {
                delete entry;
                return SetAllocError(XJ_ERROR_LOCATION(method));
            }
            int counted = 0;
            for (int i = 0; i < frame->GetNumParts(); ++i)
            {
                if (!CountsAsPart(frameSet, frame, i))
                    continue;
                // Counts the parts that pass CountsAsPart, just as ExportGeometry did. If the
                // parts 0 and 2 are visible and 1 is hidden, part 2 is found at position 1 of the
                // state.
                const int at = counted++;
                if (at >= state->Parts.GetNumItems() || !state->Parts[at])
                    return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                                    "No geometry part %d in the geometry state of frame %d", at, j);
                // The callback writes the values block itself and gets its number beforehand. The
                // number is used up only when something was written, so the values blocks are
                // numbered without gaps.
                const int written = write(frame, frame->GetPart(i), nextValues,
                                          state->Parts[at]->BlockID);
                if (written < 0)
                    return false;
                if (written > 0)
                {
                    if (!entry->BlockIDs.Add(nextValues))
                        return SetAllocError(XJ_ERROR_LOCATION(method));
                    ++nextValues;
                }
            }
            // The bar has three equal stretches of n frames, of which progressBase selects one.
            // With n = 4, the frame j = 1 in the second stretch gives (4 + 1) * 100 / 12 = 41.
            XJProgress::SetPercent(progress, n > 0 ? (progressBase + j) * 100 / (3 * n) : 0);
        }
        // Written after the values of all its states, as only then the block ids it lists are
        // complete.
        if (!block->WriteBlock())
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), *block, kErrFileWrite,
                                     "File write error");
        return true;
    };
    // The index list of a part in the polygon model; -1 failed, 0 nothing
    // to write, 1 go on (list may stay empty: values as they are).
    auto listFor = [&](XJPart* part, int mapping, bool withList, XJIntArray* list) -> int {
        // Without a list the values go out in source order, which fits the element model, where
        // nodes and elements keep their order.
        if (!withList)
            return 1;
        // The items behind the polygons the geometry step wrote: the
        // first-order faces, or the drawn polygons.
        if (m_settings.FirstOrderNodesOnly && !outlineOnly)
        {
            if (!GetFirstOrderResultMapping(part, mapping, list))
                return -1;
        }
        else if (!GetWrittenItemList(part, outlineOnly ? XJ_RM_PER_NODE : mapping, outlineOnly,
                                     list))
            return -1;
        return list->GetNumItems() > 0 ? 1 : 0;
    };

    // Scalars: fringes, then contour lines; the element model adds those of
    // the derived objects, read from the data states, so that the file can
    // compute them again.
    XJResultIDArray scalarIDs;
    for (const XJResultID& id : {generator->GetFringeResultID(), generator->GetContourResultID()})
    {
        // A result used both as fringe and as contour line is listed once and written once. A
        // negative id means that the view shows none.
        if (id.resultID >= 0 && !scalarIDs.AddUnique(id))
            return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    XJResultIDArray derivedScalarIDs;
    XJResultIDArray derivedVectorIDs;
    if (!m_settings.PolygonModel &&
        (!XJFxExportImpl::DerivedResultIDs(frameSet, &derivedScalarIDs, &derivedVectorIDs) ||
         !scalarIDs.AddUnique(derivedScalarIDs)))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    for (int s = 0; s < scalarIDs.GetNumItems(); ++s)
    {
        const XJResultID id = scalarIDs.Get(s);
        // If a result serves both purposes, the fringe is preferred as the source below. A result
        // of a derived object alone is neither and is read from the data state.
        const bool fringe = id == generator->GetFringeResultID();
        const bool contour = id == generator->GetContourResultID();
        const XJDataResultInfo* info = findInfo(meta->m_apScalarInfo, id.resultID);
        if (!info)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "No meta data found for scalar result");
        XJColorLegendHandler* legends = frameSet->GetColorLegendHandler();
        const XJColorLegend* legend = legends ? legends->FindLegend(0, id) : nullptr;
        // Required even if absolute values are stored: the writer gets the range in any case and
        // uses it for relative values.
        if (!legend)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "No color legend found for scalar result");
        const XJFloatRange range = legend->GetRange();
        const XJFrameSetPartAttributes* first =
            frameSet->GetNumPartAttributes() > 0 ? frameSet->GetPartAttributes(0) : nullptr;
        // The fringe type of the first part decides for the whole result, because a result block
        // has one mapping for all its parts.
        const int mapping =
            outlineOnly || (first && first->m_fringes.m_iFringesType == 1) ? 1 : info->m_mappingType;
        if (!walk(0, id, mapping, info, 1.0f, 0,
                  [&](XJFrame* frame, XJPart* part, int blockID, int mapTo)
                  {
                      const XJDataState* state = frame->GetDataState();
                      // The data shown on the part comes first in line, as it is what the view
                      // displays. A part that has no data of this result writes nothing and its
                      // state lists no block for it.
                      const XJDataPartScalarResult* data =
                          fringe    ? XJPartScalarResult::GetDataPartResult(part->GetScalarResult())
                          : contour ? XJPartContourLines::GetDataPartResult(part->GetContourLines())
                          : state   ? state->GetPartScalarResult(part->GetPartIdentity(), id)
                                    : nullptr;
                      if (!data)
                          return 0;
                      XJIntArray list;
                      const bool withList = m_settings.PolygonModel && part->GetPartIFS();
                      // The list is asked for in the mapping in which the values will be handed to
                      // the writer. If the two differed, the indices would count nodes in a list
                      // of elements or the other way round.
                      const int go =
                          listFor(part, mapping == 1 ? 1 : data->GetMapping(), withList, &list);
                      if (go <= 0)
                          return go;
                      return Write1DResults(database, data, blockID, mapTo, range,
                                            withList ? &list : nullptr, mapping)
                                 ? 1
                                 : -1;
                  }))
            return false;
    }

    // Vectors: those shown, and in the element model those of the derived
    // objects (from the data states where no part shows them).
    XJResultIDArray vectorIDs(generator->GetVectorResultIDs());
    // The list is copied so that the results of derived objects can be added without changing the
    // generator. The first comparison detects a copy that failed.
    if (vectorIDs.GetNumItems() != generator->GetVectorResultIDs().GetNumItems() ||
        (!m_settings.PolygonModel && !vectorIDs.AddUnique(derivedVectorIDs)))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    for (int v = 0; v < vectorIDs.GetNumItems(); ++v)
    {
        const XJResultID id = vectorIDs.Get(v);
        if (id.resultID < 0)
            continue;
        const XJDataResultInfo* info = findInfo(meta->m_apVectorInfo, id.resultID);
        if (!info)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "No meta data found for vector result");
        XJFloatRange range;
        frameSet->GetVectorRange(range, id);
        const int mapping = outlineOnly ? 1 : info->m_mappingType;
        // Decides where a part without shown vectors gets its data: for a derived object's result
        // from the data state, otherwise the part simply has none.
        const bool derived = derivedVectorIDs.Find(id) >= 0;
        if (!walk(1, id, mapping, info, 1.0f, n,
                  [&](XJFrame* frame, XJPart* part, int blockID, int mapTo)
                  {
                      const XJDataPartVectorResult* data =
                          XJPartVectorResult::GetDataPartResult(part->FindVectorResult(id));
                      const XJDataState* state = frame->GetDataState();
                      if (!data && derived && state)
                          data = state->GetPartVectorResult(part->GetPartIdentity(), id);
                      if (!data)
                          return 0;
                      XJIntArray list;
                      const bool withList = m_settings.PolygonModel && part->GetPartIFS();
                      const int go = listFor(part, data->GetMapping(), withList, &list);
                      if (go <= 0)
                          return go;
                      // The largest length of the result goes in as the divisor for relative
                      // vectors. ModifyProperiesForExport asks the frame set for the same range
                      // when it converts the scale.
                      return Write3DResults(database, data, blockID, mapTo,
                                            withList ? &list : nullptr, range.max,
                                            outlineOnly ? 1 : XJ_RM_UNSET)
                                 ? 1
                                 : -1;
                  }))
            return false;
    }

    // Displacements, stored at scale 1.
    const int displacementID = generator->GetDisplacementResultID();
    // Displacements have a single id; the second number of the result id is -1, here as well as in
    // MatchesExportInfo, or the block would not be found again.
    if (displacementID >= 0)
    {
        const XJDataResultInfo* info = findInfo(meta->m_apDisplacementInfo, displacementID);
        if (!info)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "No meta data found for displacement result");
        const float scale = GetStoredDisplacementScale(source, displacementID);
        if (!walk(2, XJResultID(displacementID, -1), info->m_mappingType, info, scale, 2 * n,
                  [&](XJFrame*, XJPart* part, int blockID, int mapTo) {
                      XJPartDisplacements* shown = part->GetDisplacements();
                      const XJDataPartDisplacements* data = shown ? shown->GetDataResult() : nullptr;
                      if (!data)
                          return 0;
                      XJIntArray list;
                      const bool withList = m_settings.PolygonModel && part->GetPartIFS();
                      const int go = listFor(part, XJ_RM_PER_NODE, withList, &list);
                      if (go <= 0)
                          return go;
                      // The display nodes are the positions that the scaled displacements are
                      // measured from, and their number has to match that of the displaced
                      // positions.
                      return WriteDisplacementResults(
                                 database, data, blockID, mapTo,
                                 XJDisplayNodes::GetNodes(part->GetDisplayNodes()),
                                 withList ? &list : nullptr)
                                 ? 1
                                 : -1;
                  }))
            return false;
    }

    // Moved parts: the generator's first transformation result, else the
    // matrices the parts carry.
    const XJIntArray& transformationIDs = generator->GetTransformationResultIDs();
    // Either the selected transformation result is exported or the parts' own matrices, not both.
    // Of several selected results the first one is taken.
    if (transformationIDs.GetNumItems() == 0)
    {
        if (!ExportPartTransformationMatrices(database, frameSet, geometry, false))
            return false;
    }
    else
    {
        const int id = transformationIDs[0];
        const XJDataTransformationInfo* info = meta->m_apTransformationInfo.FindByID(id);
        if (!info)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "No meta data found for transformation result");
        if (!WriteTransformationResult(database, frameSet, geometry, id, info->GetName(), true))
            return false;
    }

    // Visibility, from the data state.
    const int visibilityID = generator->GetVisibilityResultID();
    if (visibilityID >= 0)
    {
        const XJDataResultInfo* info = findInfo(meta->m_apVisibilityResultInfo, visibilityID);
        if (!info)
            return SetError(XJ_ERROR_LOCATION(method), kErrFileRead,
                            "No meta data found for visibility result");
        // Visibility is stored as result 1. A reused database whose result 1
        // already lists these states holds an earlier case's visibility:
        // this case gets its own result id, which its properties name.
        int exportedID = 1;
        XJFxResultBlock* earlier = database->FindResultBlock(3, XJResultID(1, -1));
        // The search ends at the first exported frame whose state is already stored. A frame
        // without an id is looked up by its position plus one, as in the function that writes the
        // states.
        bool taken = false;
        for (int j = 0; earlier && j < n && !taken; ++j)
        {
            XJFrame* frame = GetFrame(frameSet, j);
            const int stateID = frame && frame->GetFrameID() >= 0 ? frame->GetFrameID() : j + 1;
            if (!earlier->ReadBlock())
                return SetErrorWithCause(XJ_ERROR_LOCATION(method), *earlier, kErrFileRead,
                                         "Error reading result block");
            taken = earlier->FindState(stateID) != nullptr;
        }
        if (taken)
            for (int b = 0; b < database->GetNumBlocks(XJFX_BLOCK_RESULTS); ++b)
            {
                const auto* other =
                    dynamic_cast<const XJFxResultBlock*>(database->GetBlock(XJFX_BLOCK_RESULTS, b));
                // Type 3 is visibility. The new id lies one above the highest in use: with 1 and 3
                // stored, this case gets 4.
                if (other && other->GetResultType() == 3)
                    exportedID = std::max(exportedID, other->GetResultID().resultID + 1);
            }
        // Remembered for the properties, which otherwise would name the id the view uses and not
        // the one in the file.
        m_iExportedVisibilityID = exportedID;
        if (!walk(3, XJResultID(exportedID, -1), info->m_mappingType, info, 1.0f, 2 * n,
                  [&](XJFrame* frame, XJPart* part, int blockID, int mapTo) {
                      XJDataState* state = frame->GetDataState();
                      // The data is read under the id of the view but written under exportedID;
                      // the two need not be the same.
                      const XJDataPartVisibilityResult* data =
                          state ? state->GetPartVisibilityResult(part->GetPartIdentity(),
                                                                 visibilityID)
                                : nullptr;
                      if (!data)
                          return 0;
                      XJIntArray list;
                      const bool withList = m_settings.PolygonModel && part->GetPartIFS();
                      // Visibility is given per element, so in the polygon model each polygon gets
                      // the flag of the element it comes from.
                      const int go = listFor(part, XJ_RM_PER_ELEMENT, withList, &list);
                      if (go <= 0)
                          return go;
                      return WriteVisibilityResult(database, data, blockID, mapTo,
                                                   withList ? &list : nullptr)
                                 ? 1
                                 : -1;
                  }))
            return false;
    }

    // Element results: the parts keep theirs in the generator's order.
    const XJResultIDArray& elementIDs = generator->GetElementResultIDs();
    // The position e has two uses: it selects the id in the generator and the result in the part.
    // Unusable ids are therefore skipped within the loop and not removed from the list beforehand.
    for (int e = 0; e < elementIDs.GetNumItems(); ++e)
    {
        const XJResultID id = elementIDs.Get(e);
        if (id.resultID < 0)
            continue;
        const XJDataResultInfo* info = findInfo(meta->m_apElementResultInfo, id.resultID);
        if (!info)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "No meta data found for element result");
        if (!walk(5, id, info->m_mappingType, info, 1.0f, 0,
                  [&](XJFrame*, XJPart* part, int blockID, int mapTo) {
                      XJPartElementResult* data =
                          e < part->GetNumElementResults() ? part->GetElementResult(e) : nullptr;
                      if (!data)
                          return 0;
                      // No index list is made here: the entries name elements of the part, and
                      // WriteElementResults checks their number against the part itself.
                      return WriteElementResults(database, data, blockID, mapTo, part) ? 1 : -1;
                  }))
            return false;
    }
    NextResultsBlockID = nextResults;
    NextResultValuesBlockID = nextValues;
    XJProgress::SetPercent(progress, 100);
    return true;
}

// ---------------------------------------------------------------------------
// Element sets

bool XJFxExport::ExportSet(XJFxDatabase* database, XJFxGeometryBlock* geometry,
                           XJFrameSet* frameSet, XJProgress* progress)
{
    // Writes the element sets as blocks that refer to the element blocks of the geometry step. A
    // set is cut into pieces, one for each stretch of items from the same part, and each piece
    // names the element block it belongs to.
    const char* method = "XJFxExport::ExportSet";
    XJDatabase* source = frameSet ? frameSet->GetDatabase() : nullptr;
    if (!source)
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "No database associated with the frameset");
    const XJDataSetManager* sets = source->GetSetManager();
    const XJDatabaseMetaData* meta = source->GetMetaData();
    const XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    const int numSets = sets ? sets->GetNumSets() : 0;
    // Sets already in a reused database keep their blocks; new ones follow.
    const int firstBlockID = std::max(1, database->GetNextBlockID(XJFX_BLOCK_SET));
    // The exported part of a (geometry, part) pair, for its element count.
    auto findPart = [&](int geometryID, int partID) -> const XJPart* {
        // The first match will do, since just the number of elements is read from it. The frames
        // are those that were exported, so the part is one the geometry step has met.
        for (int f = 0; f < GetNumFramesToExport(frameSet); ++f)
        {
            XJFrame* frame = GetFrame(frameSet, f);
            for (int i = 0; frame && i < frame->GetNumParts(); ++i)
            {
                const XJPart* part = frame->GetPart(i);
                if (part && part->GetPartIdentity().geometryID == geometryID &&
                    part->GetPartIdentity().partID == partID)
                    return part;
            }
        }
        return nullptr;
    };
    // Every set the database declares, or the loaded ones the view shows.
    const int numCandidates =
        m_settings.ExportAllSets ? (meta ? meta->m_apSetInfo.GetNumItems() : 0) : numSets;
    for (int i = 0; i < numCandidates; ++i)
    {
        XJProgress::SetStep(progress, i, numCandidates);
        const XJDataSet* set = nullptr;
        // A set read here for the export only, dropped once written.
        std::unique_ptr<XJDataSet> loaded;
        if (m_settings.ExportAllSets)
        {
            const XJDataSetInfo* declared = meta->m_apSetInfo[i];
            if (!declared)
                continue;
            // A set that is already loaded is used as it is; otherwise it is read through the data
            // interface into an object that lasts for this pass of the loop.
            set = sets ? sets->GetSetByID(declared->GetID()) : nullptr;
            if (!set)
            {
                loaded.reset(new (std::nothrow) XJDataSet);
                if (!loaded)
                    return SetAllocError(XJ_ERROR_LOCATION(method));
                XJDataInterface* reader = source->GetInterface();
                XJFEMSetSpec spec;
                spec.m_iSetID = declared->GetID();
                XJDataFEMGeometryPArray geometries;
                // The set is read for the geometries that are loaded now, because its items are
                // element positions within their parts.
                source->GetLoadedGeometries(geometries, nullptr, nullptr);
                spec.SetGeometries(geometries);
                if (!reader || !reader->GetSets(spec, loaded.get(), nullptr))
                {
                    if (reader)
                        return SetErrorWithCause(XJ_ERROR_LOCATION(method), *reader, kErrFileRead,
                                                 "Cannot load set from interface");
                    return SetError(XJ_ERROR_LOCATION(method), kErrFileRead,
                                    "Cannot load set from interface");
                }
                set = loaded.get();
            }
        }
        else
        {
            set = sets->GetSet(i);
            // Without a generator no set counts as visible, and none is written by this branch.
            if (set && (!generator || generator->GetVisibleSetIDs().Find(set->GetID()) < 0))
                continue;
        }
        // Sets of another type and empty sets get no block. AddItems below is given element
        // positions, which is what the items of type 4 are taken to be.
        if (!set || set->GetType() != 4 || set->GetNumItems() == 0)
            continue;
        // The block number follows the position among the candidates, so skipped sets leave gaps
        // in the numbers. They stay unique, which is what counts here.
        XJFxSetBlock block(database, firstBlockID + i);
        block.SetSetID(set->GetID());
        block.SetItemType(4);
        block.SetItemsSpecifiedAsIDs(false);
        const XJDataSetInfo* info = meta ? meta->m_apSetInfo.FindByID(set->GetID()) : nullptr;
        if (info)
            block.SetName(info->GetName());
        int total = 0;
        XJIntArray run;
        if (!run.SetSize(set->GetNumItems()))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // Splits the set wherever the part changes. Items of the parts A, A, B, A give three
        // pieces; they are not sorted, so a part can have more than one piece. The index moves on
        // at the end of the body, by at least one item.
        for (int start = 0; start < set->GetNumItems();)
        {
            const XJPartItem* first = set->GetItem(start);
            int end = start;
            run.SetSize(0);
            for (; end < set->GetNumItems(); ++end)
            {
                const XJPartItem* item = set->GetItem(end);
                if (item->geometryID != first->geometryID || item->partID != first->partID)
                    break;
                run.Add(item->itemIndex);
            }
            int blockType = XJFX_BLOCK_NO_TYPE;
            // A negative number means that the part has no block, for instance because only
            // visible parts were written. Its items are then left out, while the rest of the set
            // goes in.
            const int elementBlock =
                geometry->FindPartBlock(first->geometryID, first->partID, &blockType);
            // Face set blocks contain no elements that a set could name, so a surface part in an
            // element set is an error.
            if (elementBlock >= 0 && blockType != XJFX_BLOCK_ELEMENTS)
                return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                                "Set %d names part %d, which is not written as elements",
                                set->GetID(), first->partID);
            const XJPart* part = findPart(first->geometryID, first->partID);
            if (!part)
                return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                                "Set %d names part %d of geometry %d, which is not loaded",
                                set->GetID(), first->partID, first->geometryID);
            if (elementBlock >= 0)
            {
                // An index outside the part would name an element the
                // written block does not have.
                for (int k = 0; k < run.GetNumItems(); ++k)
                    if (run[k] < 0 || run[k] >= part->GetNumElements())
                        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalID,
                                        "Set %d references an element (Idx %d) in a part (ID %d) "
                                        "that does not exist.",
                                        set->GetID(), run[k], first->partID);
                if (run.GetNumItems() > 0 &&
                    !block.AddItems(run.GetData(), run.GetNumItems(), elementBlock))
                    return SetAllocError(XJ_ERROR_LOCATION(method));
                // Counts the items that went into the block, which can be fewer than the set has
                // when parts were not exported.
                total += run.GetNumItems();
            }
            start = end;
        }
        block.SetTotalNumItems(total);
        if (!block.WriteBlock())
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrFileWrite,
                                     "File write error");
    }
    XJProgress::SetStep(progress, numCandidates, numCandidates);
    return true;
}

// ---------------------------------------------------------------------------
// Transformations

bool XJFxExport::WriteTransformationResult(XJFxDatabase* database, XJFrameSet* frameSet,
                                           XJFxGeometryBlock* geometry, int resultID,
                                           const XJString& name, bool addToExisting)
{
    // Writes one matrix block per moved part and lists them under one result id. Both the selected
    // transformation result and the parts' own matrices come through here.
    const char* method = "XJFxExport::ExportPartTransformationMatrices";
    XJRef<XJFxTransformationResultsBlock> block(database->FindTransformationResultsBlock(resultID));
    // Without permission to add, a stored result is taken as complete and left alone.
    if (block && !addToExisting)
        return true;
    if (block)
    {
        if (!block->ReadBlock())
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), *block, kErrFileRead,
                                     "Error reading result block");
    }
    else
    {
        block.Reset(new (std::nothrow) XJFxTransformationResultsBlock(
            database, std::max(1, database->GetNextBlockID(XJFX_BLOCK_TRANSFORMATION_RESULTS))));
        if (!block)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        block->SetName(name);
        block->SetResultID(resultID);
    }
    int valuesID = std::max(1, database->GetNextBlockID(XJFX_BLOCK_TRANSFORMATION_RESULT_VALUES));
    const int n = GetNumFramesToExport(frameSet);
    for (int j = 0; j < n; ++j)
    {
        XJFrame* frame = GetFrame(frameSet, j);
        if (!frame)
            continue;
        const int frameID = frame->GetFrameID();
        XJFxGeometryState* state = FindFrameGeometry(geometry, frameSet, frame, j);
        if (!state)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "Cannot find the geometry state (%d) for the given frame (%d)", frameID,
                            j);
        const int stateID = frameID >= 0 ? frameID : j + 1;
        // Listed states keep their matrices. ExportPartTransformationMatrices has made sure
        // beforehand that those it shares are equal to the present ones.
        if (block->FindState(stateID))
            continue;
        XJFxStateBlockIDs* entry = new (std::nothrow) XJFxStateBlockIDs;
        if (!entry)
            return SetAllocError(XJ_ERROR_LOCATION(method));
        entry->StateID = stateID;
        if (!block->AddState(entry))
        {
            delete entry;
            return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        int counted = 0;
        for (int i = 0; i < frame->GetNumParts(); ++i)
        {
            if (!CountsAsPart(frameSet, frame, i))
                continue;
            // Counted before the matrix is looked at, because parts without one have a place in
            // the geometry state as well. If it were counted later, a matrix would be attached to
            // the block of another part.
            const int at = counted++;
            XJMatrix4 matrix;
            // A part without a matrix gets no block, so the number of ids in a state is the number
            // of moved parts and not that of all parts.
            if (!frame->GetPart(i)->GetEffectiveTransformationMatrix(matrix))
                continue;
            if (at >= state->Parts.GetNumItems() || !state->Parts[at])
                return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                                "No geometry part %d in the geometry state of frame %d", at, j);
            XJFxTransformationResultValuesBlock values(database, valuesID);
            // The type is stored with the number, since an element block and a face set block can
            // have the same number.
            values.SetMapToBlockID(state->Parts[at]->BlockID);
            values.SetMapToBlockType(state->Parts[at]->BlockType);
            values.SetMatrix(matrix);
            // A matrix that did not reach the file would leave the state
            // naming a block that is not there.
            if (!values.WriteBlock())
                return SetErrorWithCause(XJ_ERROR_LOCATION(method), values, kErrFileWrite,
                                         "File write error");
            if (!entry->BlockIDs.Add(valuesID))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            ++valuesID;
        }
    }
    if (!block->WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), *block, kErrFileWrite,
                                 "File write error");
    return true;
}

bool XJFxExport::HasPartTransformations(XJFrameSet* frameSet) const
{
    // Asks whether at least one exported part in one exported frame has a matrix. The same
    // question decides whether a result is written and whether the properties name one, so that
    // neither happens without the other.
    XJMatrix4 matrix;
    for (int f = 0; f < GetNumFramesToExport(frameSet); ++f)
    {
        XJFrame* frame = GetFrame(frameSet, f);
        for (int i = 0; frame && i < frame->GetNumParts(); ++i)
            if (CountsAsPart(frameSet, frame, i) &&
                frame->GetPart(i)->GetEffectiveTransformationMatrix(matrix))
                return true;
    }
    return false;
}

bool XJFxExport::ExportPartTransformationMatrices(XJFxDatabase* database, XJFrameSet* frameSet,
                                                  XJFxGeometryBlock* geometry, bool)
{
    // Stores the matrices the parts carry as a transformation result of their own. If no part is
    // moved nothing is written, and the exported id stays at -1. Otherwise result 1 is shared when
    // its matrices are the same, or a new id is chosen.
    const char* method = "XJFxExport::ExportPartTransformationMatrices";
    if (!HasPartTransformations(frameSet))
        return true;
    // Result 1 of a reused database that already lists these states holds
    // an earlier case's matrices: this case gets its own result id.
    int id = 1;
    XJFxTransformationResultsBlock* earlier = database->FindTransformationResultsBlock(1);
    bool taken = false;
    // States that hold the very matrices this case shows are shared.
    for (int j = 0; earlier && j < GetNumFramesToExport(frameSet) && !taken; ++j)
    {
        XJFrame* frame = GetFrame(frameSet, j);
        const int stateID = frame && frame->GetFrameID() >= 0 ? frame->GetFrameID() : j + 1;
        if (!earlier->ReadBlock())
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), *earlier, kErrFileRead,
                                     "Error reading result block");
        const XJFxStateBlockIDs* state = earlier->FindState(stateID);
        if (!state || !frame)
            continue;
        // Counts the matrices of this case in the order of the parts. Stored matrices are matched
        // by this count, because the block ids of a state are listed in the same order without the
        // unmoved parts.
        int k = 0;
        XJMatrix4 matrix;
        for (int i = 0; i < frame->GetNumParts() && !taken; ++i)
        {
            if (!CountsAsPart(frameSet, frame, i) ||
                !frame->GetPart(i)->GetEffectiveTransformationMatrix(matrix))
                continue;
            auto* stored = k < state->BlockIDs.GetNumItems()
                               ? dynamic_cast<XJFxTransformationResultValuesBlock*>(database->FindBlock(
                                     XJFX_BLOCK_TRANSFORMATION_RESULT_VALUES, state->BlockIDs[k]))
                               : nullptr;
            // A block that is missing or cannot be read counts as different, so a doubtful result
            // is not shared.
            taken = !stored || !stored->ReadBlock() || *stored->GetMatrix() != matrix;
            ++k;
        }
        // The count has to agree too. If the stored state has three matrices and this case moves
        // only the first two parts, the two comparisons succeed but the result is still not the
        // same.
        taken = taken || k != state->BlockIDs.GetNumItems();
    }
    if (taken)
        for (int b = 0; b < database->GetNumBlocks(XJFX_BLOCK_TRANSFORMATION_RESULTS); ++b)
        {
            const auto* other = dynamic_cast<const XJFxTransformationResultsBlock*>(
                database->GetBlock(XJFX_BLOCK_TRANSFORMATION_RESULTS, b));
            // One above the highest id in use: with the results 1 and 2 stored, this case gets 3.
            if (other)
                id = std::max(id, other->GetResultID() + 1);
        }
    // Set before the writing, and read by ModifyProperiesForExport when it names the
    // transformation result in the case.
    m_iExportedTransformationID = id;
    // New states of other frames join result 1.
    return WriteTransformationResult(database, frameSet, geometry, id,
                                     "Part transformation result", true);
}

// ---------------------------------------------------------------------------
// First-order polygons

bool XJFxExport::BuildFirstOrderFaces(const XJPart* part, XJFrameSet* frameSet, const char* method,
                                      XJRef<XJPartIFS>& faces, XJIntArray* positions)
{
    // Builds polygons from the corner nodes of the element faces the view shows, without mid-side
    // nodes. For each polygon corner, positions holds the place in the connectivity it came from.
    // With nothing to show the result is true and a null face set, which callers have to expect.
    faces.Reset();
    positions->SetSize(0);
    const XJDataFEMPart* fem = part ? part->GetDataFEMPart() : nullptr;
    const XJDataFEMElements* elements = fem ? fem->GetElements() : nullptr;
    const int numElements = elements ? elements->GetNumElements() : 0;
    if (numElements == 0)
        return true;
    // An element of a type outside the table has no faces and no corners.
    auto facesOf = [elements](int e) {
        return XJElementTypeIsValid(elements->GetElementType(e)) ? elements->GetNumElementFaces(e)
                                                                 : 0;
    };
    // Where each element's faces start in the mask: the running face count,
    // so that no neighbour information is needed.
    XJIntArray faceStart;
    if (!faceStart.SetSize(numElements + 1, -1, true))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    faceStart[0] = 0;
    // A running sum: elements with 6, 4 and 0 faces start at 0, 6 and 10, and the total is 10.
    // Face f of element e then has the place faceStart[e] + f in the mask.
    for (int e = 0; e < numElements; ++e)
        faceStart[e + 1] = faceStart[e] + facesOf(e);
    const int numFaces = faceStart[numElements];
    const XJPartIFS* shownIFS = part->GetPartIFS();
    // The elements have faces, but the part has no drawn polygons to tell which of them are shown.
    // The outcome is an empty result and not an error.
    if (numFaces > 0 && !shownIFS)
        return true;
    XJUbyteArray shown;
    if (numFaces > 0 && !shown.SetSize(numFaces, -1, true))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    for (int k = 0; k < numFaces; ++k)
        shown[k] = 0;
    for (int p = 0; shownIFS && p < shownIFS->GetNumPolygons(); ++p)
    {
        // Each drawn polygon knows the element and the face it came from. Several polygons of one
        // face set the same mark, so the face is still written once.
        const int e = shownIFS->GetPolygonID(p);
        const int f = shownIFS->GetFaceNumber(p);
        // Polygons that do not come from an element face have no place in the mask. Letting them
        // through would write outside of it.
        if (e < 0 || e >= numElements || f < 0 || f == XJET_NoFace || f >= facesOf(e))
            continue;
        shown[faceStart[e] + f] = 1;
    }

    // Elements without faces follow the set filter of the frame set.
    XJUbyteArray kept;
    const XJFrameGenerator* generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
    const int setMode = generator ? generator->GetSetMode() : 0;
    // Mode 1 keeps the elements of the visible sets, mode 2 removes them. In the other modes kept
    // stays empty, which is read further down as every element being kept.
    if (setMode == 1 || setMode == 2)
    {
        XJDatabase* source = frameSet->GetDatabase();
        XJDataSetManager* sets = source ? source->GetSetManager() : nullptr;
        const XJIdQuad& identity = part->GetPartIdentity();
        XJPartKey key;
        key.geometryID = identity.geometryID;
        key.partID = identity.partID;
        XJIntArray listed;
        // A count of 0 is treated as a failure here, just like a missing set manager, and ends the
        // export with an error.
        if (!sets || sets->GetPartElementsInSets(key, generator->GetVisibleSetIDs(), listed) == 0)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "Cannot find the elements of the visible sets for part %d",
                            identity.partID);
        if (!kept.SetSize(numElements, -1, true))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        // The starting value is the opposite of what a listed element gets. With four elements of
        // which 1 and 2 are listed, mode 1 gives 0 1 1 0 and mode 2 gives 1 0 0 1.
        for (int e = 0; e < numElements; ++e)
            kept[e] = setMode == 2 ? 1 : 0;
        for (int k = 0; k < listed.GetNumItems(); ++k)
            if (listed[k] >= 0 && listed[k] < numElements)
                kept[listed[k]] = setMode == 2 ? 0 : 1;
    }

    // The local corners of one polygon of element e: a shown face, or for
    // an element without faces its corners (a 3-node beam its two ends).
    static const uint8_t kCorners[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    static const uint8_t kBeamEnds[2] = {0, 2};
    const int* connectivity = elements->GetConnectivity().GetData();
    const int connectivityLength = elements->GetConnectivity().GetNumItems();
    const int numNodes = fem->GetNumNodes();
    // Checks each corner before it is used: its place must lie in the connectivity and the node it
    // names in the part. One bad corner drops the polygon, and a count of 0 counts as unusable.
    auto usable = [&](int e, const uint8_t* local, int count)
    {
        const int start = elements->GetStartIndex(e);
        for (int c = 0; c < count; ++c)
        {
            const int position = start + local[c];
            if (start < 0 || position >= connectivityLength || connectivity[position] < 0 ||
                connectivity[position] >= numNodes)
                return false;
        }
        return count > 0;
    };
    // Two passes: count, then fill the face set sized by the count.
    int numPolygons = 0;
    int numEntries = 0;
    // Both passes take the same decisions, since they run the same code; the first only counts. If
    // a test applied in one pass alone, the memory reserved from the count would not match what is
    // added.
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 1)
        {
            // Nothing was counted, so the face set stays null, and that is how the callers learn
            // that the part is empty.
            if (numPolygons == 0)
                return true;
            faces.Reset(new (std::nothrow) XJPartIFS);
            if (!faces || !faces->Allocate(numPolygons, numEntries, true, 0, true, false, false) ||
                !positions->SetSize(numEntries, -1, false))
                return SetAllocError(XJ_ERROR_LOCATION(method));
        }
        for (int e = 0; e < numElements; ++e)
        {
            const int type = elements->GetElementType(e);
            if (type == XJET_Unknown || !XJElementTypeIsValid(type))
                continue;
            const int numElementFaces = facesOf(e);
            const XJElementTypeFace* corners = XJElementTypeCornerFaces(type);
            auto add = [&](const uint8_t* local, int count, int face) -> bool
            {
                // An unusable polygon is left out and reported as success, so the rest of the part
                // is still exported.
                if (!usable(e, local, count))
                    return true;
                if (pass == 0)
                {
                    ++numPolygons;
                    numEntries += count;
                    return true;
                }
                const int start = elements->GetStartIndex(e);
                // Kept in step with the corners added below: the entry at a corner's position in
                // the face set is its place in the connectivity, from which results per element
                // node are looked up.
                for (int c = 0; c < count; ++c)
                    positions->Add(start + local[c]);
                return faces->AddElementPolygon(connectivity + start, local,
                                                static_cast<unsigned char>(count), e,
                                                static_cast<unsigned char>(face));
            };
            bool ok = true;
            if (numElementFaces > 0)
            {
                // The corner faces come from a table for the element type and hold local corner
                // numbers. They are indexed by the same face number as the mask.
                for (int f = 0; corners && f < numElementFaces && ok; ++f)
                    if (shown[faceStart[e] + f])
                        ok = add(corners[f].nodes, corners[f].numNodes, f);
            }
            else if (kept.GetNumItems() == 0 || kept[e])
            {
                if (type == XJET_Beam3)
                    ok = add(kBeamEnds, 2, XJET_NoFace);
                else
                    ok = add(kCorners, std::min(XJElementTypeNumCornerNodes(type), 8), XJET_NoFace);
            }
            if (!ok)
                return SetAllocError(XJ_ERROR_LOCATION(method));
        }
    }
    // Done once all polygons are in, because GetPolygonNodeCount and the grouping by size rely on
    // it afterwards.
    if (!faces->ComputeNumNodesPerPolygon())
        return SetAllocError(XJ_ERROR_LOCATION(method));
    return true;
}

bool XJFxExport::GetFirstOrderResultMapping(const XJPart* part, int mapping, XJIntArray* list)
{
    const char* method = "XJFxExport::GetFirstOrderResultMapping";
    list->SetSize(0);
    // Results in other mappings have no counterpart on these polygons. The empty list makes
    // listFor answer that there is nothing to write.
    if (mapping != XJ_RM_PER_NODE && mapping != XJ_RM_PER_ELEMENT &&
        mapping != XJ_RM_PER_ELEMENT_NODE)
        return true;
    const XJDataFEMPart* fem = part ? part->GetDataFEMPart() : nullptr;
    if (!fem || !fem->GetElements())
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "The part has no elements");
    XJRef<XJPartIFS> faces;
    XJIntArray positions;
    // Builds the same faces as the geometry step once more. The frame set is needed for the set
    // filter: without it elements without faces would be listed here that the geometry does not
    // contain.
    if (!BuildFirstOrderFaces(part, part->GetFrame() ? part->GetFrame()->GetFrameSet() : nullptr,
                              method, faces, &positions))
        return false;
    if (!faces)
        return true;
    if (mapping == XJ_RM_PER_NODE)
    {
        // The nodes the faces use, ascending: the order of the written node
        // block.
        const int numNodes = fem->GetNumNodes();
        XJUbyteArray used;
        if (!used.SetSize(numNodes, -1, true))
            return SetAllocError(XJ_ERROR_LOCATION(method));
        for (int k = 0; k < numNodes; ++k)
            used[k] = 0;
        const XJIntArray& entries = faces->GetPolygonNodeIndices();
        // Marks the nodes in use, so the list comes out in rising order and without repeats. Faces
        // over the nodes 5, 2, 9 and 2 give 2, 5, 9.
        for (int k = 0; k < entries.GetNumItems(); ++k)
            used[entries[k]] = 1;
        for (int k = 0; k < numNodes; ++k)
            if (used[k] && !list->Add(k))
                return SetAllocError(XJ_ERROR_LOCATION(method));
        return true;
    }
    // Elements and element-node positions in the order the element block
    // holds the polygons (grouped by size).
    XJIntArray order;
    // The part is passed as null so that no hidden-polygon flags are applied: those count the
    // drawn polygons, while these faces have a numbering of their own.
    if (!GetWrittenPolygons(nullptr, faces.Get(), &order))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    for (int k = 0; k < order.GetNumItems(); ++k)
    {
        const int p = order[k];
        if (mapping == XJ_RM_PER_ELEMENT)
        {
            // BuildFirstOrderFaces stored the element index as the polygon id, so the id is the
            // position of the value in a per-element result.
            if (!list->Add(faces->GetPolygonID(p)))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            continue;
        }
        const int start = faces->GetPolygonStart(p);
        // Uses the positions in the connectivity, which is how values per element node are laid
        // out, and not the node numbers.
        for (int c = 0; c < faces->GetPolygonNodeCount(p); ++c)
            if (!list->Add(positions[start + c]))
                return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    return true;
}

bool XJFxExport::ExportFirstOrderPolys(XJFxDatabase* database, XJFrameSet* frameSet,
                                       const XJPart* part, int blockID)
{
    // Writes the reduced faces of one part and the nodes they use. The nodes come from the
    // display, so a displaced part is stored as shown, as long as that list covers the FEM nodes.
    const char* method = "XJFxExport::ExportFirstOrderPolys";
    XJRef<XJPartIFS> faces;
    XJIntArray positions;
    if (!BuildFirstOrderFaces(part, frameSet, method, faces, &positions))
        return false;
    const XJDataFEMPart* fem = part ? part->GetDataFEMPart() : nullptr;
    // The shown positions when the display nodes follow the FEM nodes one
    // to one, else the FEM nodes themselves.
    const XJNodes* nodes = part ? XJDisplayNodes::GetNodes(part->GetDisplayNodes()) : nullptr;
    // The faces count in FEM nodes. A shorter display list would not contain all of them, so the
    // original nodes are used then.
    if (fem && (!nodes || nodes->GetNumNodes() < fem->GetNumNodes()))
        nodes = fem->GetNodes();
    std::unique_ptr<XJNodes> corners;
    if (faces && nodes && nodes->GetNumNodes() > 0)
    {
        corners.reset(XJNodes::Create(nodes->HasIDs(), false));
        // Copies the nodes in use and renumbers the faces to match. The face set must therefore
        // not be used with the full node list after this call.
        if (!corners || !faces->RemoveUnusedNodes(*nodes, *corners))
            return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    // A part with nothing to show still gets its (empty) blocks: the
    // geometry names them.
    if (!corners || corners->GetNumNodes() == 0)
        return WriteNodes(database, nullptr, blockID, nullptr, nullptr) &&
               WriteIndexedFaceSet(database, nullptr, nullptr, blockID, nullptr, false);
    // No mapping is passed because the nodes were already reduced, and no part because its polygon
    // flags do not belong to these faces.
    return WriteNodes(database, corners.get(), blockID, nullptr, nullptr) &&
           WriteIndexedFaceSet(database, nullptr, faces.Get(), blockID, nullptr, false);
}

// ---------------------------------------------------------------------------
// Annotation anchors

bool XJFxExport::RemapAnnotationAnchor(XJFrameSet* frameSet, XJPropertyGroupAPI* group,
                                       int typeID, int itemID)
{
    // Translates one anchor of an annotation into the numbering of the file. First the item is
    // moved to the written polygons, then the geometry id to that of the file. Both the item and
    // its type are written back, since the type can change on the way.
    const char* method = "XJFxExport::RemapAnnotationAnchor";
    if (!group || !group->FindValue(itemID))
        return true;
    XJPartItem item = group->FindValue(itemID)->GetPartItem();
    int type = group->GetInt(typeID, -1);
    if (m_settings.PolygonModel && frameSet)
    {
        const XJPart* part = nullptr;
        // The same part can be in several frames; the first one found is taken. If no frame has
        // it, only the geometry and model ids are translated.
        for (int f = 0; f < frameSet->GetNumFrames() && !part; ++f)
            if (XJFrame* frame = frameSet->GetFrame(f))
                part = frame->FindPart(item);
        if (part)
        {
            // Positions in the blocks the geometry step wrote: its node
            // numbering and its element order.
            const bool outlineOnly = IsOutlineOnly(frameSet);
            // False means a lack of memory. A node that no drawn polygon uses is no error: its
            // position becomes -1.
            auto polygonNode = [&](int partNode, int* position) -> bool {
                XJIntArray mapping;
                if (!part->GetPartNodeToPolygonNodeMapping(mapping, outlineOnly))
                    return false;
                *position = partNode >= 0 && partNode < mapping.GetNumItems() ? mapping[partNode] : -1;
                return true;
            };
            bool ok = true;
            // Type 1 anchors to a node, 4 to an element and 5 to a node of an element, as can be
            // seen from how the item index is used in the branches.
            if (type == 1)
                ok = polygonNode(item.itemIndex, &item.itemIndex);
            else if (type == 4)
            {
                XJIntArray order;
                XJIntArray table;
                ok = GetWrittenPolygons(part, part->GetPartIFS(), &order) &&
                     part->GetPolygonToElementMapping(table, false, true);
                // Takes the first written polygon that comes from the anchored element. If the
                // drawn polygons of element 7 are written at the positions 12, 13 and 30, the
                // anchor goes to 12; an element that is not drawn gives -1.
                int position = -1;
                for (int k = 0; ok && k < order.GetNumItems() && position < 0; ++k)
                    if (order[k] < table.GetNumItems() && table[order[k]] == item.itemIndex)
                        position = k;
                item.itemIndex = position;
            }
            else if (type == 5)
            {
                const XJDataFEMPart* fem = part->GetDataFEMPart();
                const XJDataFEMElements* elements = fem ? fem->GetElements() : nullptr;
                const int e = item.itemIndex;
                if (elements && e >= 0 && e < elements->GetNumElements() &&
                    item.itemSubIndex < XJElementTypeNumNodes(elements->GetElementType(e)))
                {
                    // The polygon model has no elements whose nodes could be counted, so the
                    // anchor becomes a plain node anchor: the node is looked up in the
                    // connectivity, the sub index is cleared and the type set to 1.
                    const int node = elements->GetElementNodes(e)[item.itemSubIndex];
                    ok = polygonNode(node, &item.itemIndex);
                    item.itemSubIndex = XJPartItem::kNoSubIndex;
                    type = 1;
                }
            }
            if (!ok)
                return SetAllocError(XJ_ERROR_LOCATION(method));
        }
    }
    if (m_pGeometryAPIIDs && m_pGeometryFileIDs)
    {
        // The map is built by RecordState or, for an update, from the stored geometry block. An id
        // that is not in it gives -1, so the anchor does not point at some other geometry that
        // happens to have that number.
        const int at = m_pGeometryAPIIDs->Find(item.geometryID);
        item.geometryID = at >= 0 && at < m_pGeometryFileIDs->GetNumItems()
                              ? (*m_pGeometryFileIDs)[at]
                              : -1;
    }
    // Matches the single model id that ModifyProperiesForExport sets in the frame generator
    // settings.
    item.modelID = 1;
    if (!group->SetPartItem(itemID, item, true) || !group->SetInt(typeID, type, true))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    return true;
}

// ---------------------------------------------------------------------------
// Precomputed display items

namespace XJFxExportPrecomputed
{
using Surface = XJDerivedSurfaceKind;

XJResultID ContourLinesID(const XJDerivedObjectSettings* record)
{
    // The record's base type is not asked for contour lines, so the concrete types are tried one
    // after the other. An iso volume matches none of them and gets a default id.
    if (auto* p = dynamic_cast<const XJCutPlane*>(record))
        return p->GetContourLinesResultID();
    if (auto* s = dynamic_cast<const XJCutSurface*>(record))
        return s->GetContourLinesResultID();
    if (auto* s = dynamic_cast<const XJIsoSurface*>(record))
        return s->GetContourLinesResultID();
    return XJResultID();
}

bool IsSet(const XJResultID& id)
{
    // Negative ids mean that no result is mapped, in line with the other tests in this file.
    return id.resultID >= 0;
}

// The range of the frame set's colour legend of type 0 for the result;
// false when the frame set has none.
bool LegendRange(XJFrameSet* frameSet, const XJResultID& id, XJFloatRange* range)
{
    XJColorLegendHandler* legends = frameSet->GetColorLegendHandler();
    const XJColorLegend* legend = legends ? legends->FindLegend(0, id) : nullptr;
    // The caller's range is changed only if there is a legend, so it must not be used after a
    // false.
    if (legend)
        *range = legend->GetRange();
    return legend != nullptr;
}
} // namespace XJFxExportPrecomputed

bool XJFxExport::WriteGridValues(XJFxDatabase* database, int blockID, int mapToBlockID,
                                 const float* values, const XJVector* vectors, int count)
{
    // Writes values for the points of a grid or a trace: vectors if that pointer is given,
    // otherwise scalars. The pointer in use must hold at least count entries, which is not checked
    // here.
    const char* method = "XJFxExport::WriteGridValues";
    XJFxResultValuesBlock block(database, blockID);
    block.SetNumDimensions(vectors ? 3 : 1);
    block.SetMapToBlockID(mapToBlockID);
    // An empty trace or grid writes an empty block.
    if (count > 0 && !block.Allocate(count, false, true))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    for (int k = 0; k < count; ++k)
    {
        const bool set = vectors ? block.SetVector(k, vectors[k], -1)
                                 : block.SetValue(k, -1, values[k]);
        if (!set)
            return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed,
                            "Cannot set grid value %d", k);
    }
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrFileWrite,
                                 "File write error");
    return true;
}

bool XJFxExport::WritePrecomputedPart(XJFxDatabase* database, XJFrameSet* frameSet,
                                      const XJDerivedObjectSettings* record, const XJPart* part,
                                      bool transformed, int nodesID, int* resultID,
                                      XJFxPrecomputedItemPart* entry)
{
    using namespace XJFxExportPrecomputed;
    // Writes nodes, polygons and mapped results of one part of a derived object and notes their
    // block ids in the entry. resultID is raised for each result block, so the caller can go on
    // counting after the last one.
    const char* method = "XJFxExport::WritePrecomputedPart";
    XJMatrix4 matrix;
    // The matrix is worked into the stored coordinates here, because precomputed items have no
    // transformation result of their own. The local matrix has to live as long as the pointer into
    // it.
    const float* transformation =
        transformed && part->GetEffectiveTransformationMatrix(matrix) ? matrix.m : nullptr;
    if (!WriteNodes(database, XJDisplayNodes::GetNodes(part->GetDisplayNodes()), nodesID, nullptr,
                    transformation))
        return false;
    entry->NodeBlockID = nodesID;
    // A part without a face set has no IndexedFaceSet block to name.
    if (part->GetPartIFS())
    {
        if (!WriteIndexedFaceSet(database, part->GetPartIFS(), nodesID, nullptr))
            return false;
        entry->IFSBlockID = nodesID;
    }
    const XJPartScalarResult* scalar = part->GetScalarResult();
    // Both have to hold: the part carries a scalar result and the settings of the object map one.
    if (scalar && IsSet(record->GetMappedScalarResultID()))
    {
        const XJDataPartScalarResult* data = scalar->GetDataPartResult();
        // Relative values are stored against the legend: without one they
        // would all go out undefined.
        XJFloatRange range;
        if (!LegendRange(frameSet, scalar->GetResultID(), &range))
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "No color legend found for scalar result");
        if (!Write1DResults(database, data, *resultID, nodesID, range, nullptr, XJ_RM_UNSET))
            return false;
        // The id is noted and raised in one step after the block was written. On failure the entry
        // keeps its initial value.
        entry->FringesResultBlockID = (*resultID)++;
        entry->FringesResultMapping = data ? int(data->GetMapping()) : XJ_RM_UNSET;
    }
    const XJPartContourLines* contours = part->GetContourLines();
    // Contour lines get a block and a legend range of their own, as they may show another result
    // than the fringes.
    if (contours && IsSet(ContourLinesID(record)))
    {
        XJFloatRange range;
        if (!LegendRange(frameSet, contours->GetResultID(), &range))
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            "No color legend found for scalar result");
        if (!Write1DResults(database, contours->GetDataPartResult(), *resultID, nodesID, range,
                            nullptr, XJ_RM_UNSET))
            return false;
        entry->ContourLinesResultBlockID = (*resultID)++;
    }
    if (part->GetNumVectorResults() > 0 && IsSet(record->GetMappedVectorResultID()))
    {
        // The entry has room for one vector block, and the first vector result of the part is the
        // one that is stored.
        const XJPartVectorResult* vector = part->GetVectorResult(0);
        XJFloatRange range;
        frameSet->GetVectorRange(range, vector->GetResultID());
        if (!Write3DResults(database, vector->GetDataPartResult(), *resultID, nodesID, nullptr,
                            range.max, XJ_RM_UNSET))
            return false;
        entry->VectorResultBlockID = (*resultID)++;
    }
    return true;
}

bool XJFxExport::WriteCutPlaneGrid(XJFxDatabase* database, const XJCutPlaneGrid* grid,
                                   int nodesID, int* resultID, XJFxPrecomputedItemState* state)
{
    const char* method = "XJFxExport::WriteCutPlaneGrid";
    // The grid is stored beside the cut surface: its points as nodes, and a validity flag per
    // point, with scalars and vectors if the plane has them. The blocks map to the grid's node
    // block and have one value per point, 200 for a grid of 20 by 10.
    const int count = grid->m_iNumI * grid->m_iNumJ;
    state->GridNodeBlockID = nodesID;
    state->NumI = grid->m_iNumI;
    state->NumJ = grid->m_iNumJ;
    XJFxNodeBlock nodes(database, nodesID);
    // The cast relies on XJVector being three floats in a row without padding, which makes the
    // array of points one flat list of coordinates.
    if (count > 0 &&
        !nodes.SetNodes(reinterpret_cast<const float*>(grid->m_pPoints), count, nullptr))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (!nodes.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(method), nodes, kErrFileWrite,
                                 "File write error");
    std::vector<float> flags;
    // std::vector reports a lack of memory by an exception, while this class reports errors
    // through its return value, so the exception is turned into one here.
    try
    {
        flags.resize(size_t(count > 0 ? count : 0));
    }
    catch (const std::bad_alloc&)
    {
        return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    for (int k = 0; k < count; ++k)
        flags[size_t(k)] = grid->m_pValid && grid->m_pValid[k] ? 1.0f : 0.0f;
    if (!WriteGridValues(database, *resultID, nodesID, flags.data(), nullptr, count))
        return false;
    state->ComputedResultBlockID = (*resultID)++;
    if (grid->m_pScalars)
    {
        if (!WriteGridValues(database, *resultID, nodesID, grid->m_pScalars, nullptr, count))
            return false;
        state->GridScalarResultBlockID = (*resultID)++;
    }
    if (grid->m_pVectors)
    {
        if (!WriteGridValues(database, *resultID, nodesID, nullptr, grid->m_pVectors, count))
            return false;
        state->GridVectorResultBlockID = (*resultID)++;
    }
    return true;
}

bool XJFxExport::ExportSurfaceItems(XJFxDatabase* database, XJFrameSet* frameSet, int caseID,
                                    XJProgress* progress, int itemType)
{
    using namespace XJFxExportPrecomputed;
    // Shared by cut planes, cut surfaces, iso surfaces and iso volumes, which differ only in their
    // list, their message and a few conditions. One block is written per object, with a state for
    // each frame and the parts of the surface below it.
    const char* method = "XJFxExport::ExportSurfaceItems";
    // Cut planes are the starting assumption; the branches replace all three values together for
    // the other item types.
    Surface kind = Surface::CutPlane;
    const XJDerivedObjectList* list = &frameSet->GetCutPlaneManager()->GetList();
    const char* message = "Exporting cutting planes...";
    if (itemType == XJFX_PRECOMPUTED_CUTSURFACE)
    {
        kind = Surface::CutSurface;
        list = &frameSet->GetCutSurfaceManager()->GetList();
        message = "Exporting cut surfaces...";
    }
    else if (itemType == XJFX_PRECOMPUTED_ISOSURFACE)
    {
        kind = Surface::IsoSurface;
        list = &frameSet->GetIsoSurfaceManager()->GetList();
        message = "Exporting iso surfaces...";
    }
    else if (itemType == XJFX_PRECOMPUTED_ISOVOLUME)
    {
        kind = Surface::IsoVolume;
        list = &frameSet->GetIsoVolumeManager()->GetList();
        message = "Exporting iso volumes...";
    }
    XJProgress::Message(progress, "%s", message);
    int nodesID = NextNodesBlockID;
    int resultID = NextResultValuesBlockID;
    for (int i = 0; i < list->GetCount(); ++i)
    {
        const XJDerivedObjectSettings* record = list->GetRecord(i);
        // This counter is the member itself and is used up even if the export fails later, whereas
        // the node and result numbers are kept locally until the end.
        XJFxPrecomputedItemBlock block(database, NextPrecomputedItemBlockID++);
        block.SetItemType(itemType);
        block.SetItemID(list->GetID(i));
        block.SetCaseID(caseID);
        // Only a cut plane can be shown as a grid without its surface, so for the other kinds the
        // parts are written in each case.
        bool partsShown = true;
        if (kind == Surface::CutPlane)
        {
            const XJFrameSetPartAttributes* attributes = list->GetPartAttributes(i);
            // A hidden plane, or one drawn in style 7, has no parts in the file. Its grid is
            // written further down all the same.
            partsShown = attributes && attributes->m_draw.m_bVisible &&
                         attributes->m_draw.m_iDrawStyle != 7;
        }
        // Goes through all frames, including those of an animated mode shape, since a surface was
        // cut from each of them separately.
        for (int j = 0; j < frameSet->GetNumFrames(); ++j)
        {
            XJFrame* frame = frameSet->GetFrame(j);
            // Brings the surface up to date for this frame before it is read. Without a frame or a
            // record there is no object; the state is still listed, but stays empty.
            XJDisplayDerivedObject* object =
                frame && record ? XJUpdatedDerivedSurface(*frame, frameSet, kind, i, progress)
                                : nullptr;
            std::unique_ptr<XJFxPrecomputedItemState> state(new (std::nothrow)
                                                                XJFxPrecomputedItemState);
            if (!state || !block.AddState(state.get()))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            // The block owns the state now. The plain pointer is used to fill it, which is allowed
            // as long as the block exists.
            XJFxPrecomputedItemState* s = state.release();
            s->ID = frame && frame->GetFrameID() >= 0 ? frame->GetFrameID() : j + 1;
            for (int p = 0; object && partsShown && p < object->GetNumParts(); ++p)
            {
                const XJPart* part = object->GetPart(p);
                if (!part)
                    continue;
                std::unique_ptr<XJFxPrecomputedItemPart> entry(new (std::nothrow)
                                                                   XJFxPrecomputedItemPart);
                if (!entry || !s->AddPart(entry.get()))
                    return SetAllocError(XJ_ERROR_LOCATION(method));
                // Added to the state first and filled afterwards. If writing fails, the block is
                // given up together with the entry.
                XJFxPrecomputedItemPart* e = entry.release();
                // Cut-surface nodes are where the surface lies already.
                if (!WritePrecomputedPart(database, frameSet, record, part,
                                          kind != Surface::CutSurface, nodesID, &resultID, e))
                    return false;
                // Nodes and face set of a part share one number, so one step per part is enough.
                ++nodesID;
            }
            // The cast is safe to make because the kind was tested before it; the other kinds have
            // no grid.
            const XJCutPlaneGrid* grid =
                object && kind == Surface::CutPlane
                    ? static_cast<XJDisplayCutPlane*>(object)->GetGrid()
                    : nullptr;
            if (grid)
            {
                if (!WriteCutPlaneGrid(database, grid, nodesID, &resultID, s))
                    return false;
                // The grid has its own node block, and the next part or frame needs a number
                // behind it.
                ++nodesID;
            }
        }
        if (!block.WriteBlock())
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrFileWrite,
                                     "File write error");
    }
    // The next kind of item goes on from these numbers, so an object written later does not take
    // the blocks of this one.
    NextNodesBlockID = nodesID;
    NextResultValuesBlockID = resultID;
    return true;
}

bool XJFxExport::ExportCutplanes(XJFxDatabase* database, XJFrameSet* frameSet, int caseID,
                                 XJProgress* progress)
{
    return ExportSurfaceItems(database, frameSet, caseID, progress, XJFX_PRECOMPUTED_CUTPLANE);
}

bool XJFxExport::ExportCutSurfaces(XJFxDatabase* database, XJFrameSet* frameSet, int caseID,
                                   XJProgress* progress)
{
    return ExportSurfaceItems(database, frameSet, caseID, progress, XJFX_PRECOMPUTED_CUTSURFACE);
}

bool XJFxExport::ExportIsoSurfaces(XJFxDatabase* database, XJFrameSet* frameSet, int caseID,
                                   XJProgress* progress)
{
    return ExportSurfaceItems(database, frameSet, caseID, progress, XJFX_PRECOMPUTED_ISOSURFACE);
}

bool XJFxExport::ExportIsoVolumes(XJFxDatabase* database, XJFrameSet* frameSet, int caseID,
                                  XJProgress* progress)
{
    return ExportSurfaceItems(database, frameSet, caseID, progress, XJFX_PRECOMPUTED_ISOVOLUME);
}

bool XJFxExport::ExportParticleTraces(XJFxDatabase* database, XJFrameSet* frameSet, int caseID,
                                      XJProgress* progress)
{
    using namespace XJFxExportInternal;
    // Writes one block per trace with a state for each frame. A state names a node block with the
    // points and up to three result blocks with time, scalars and vectors, all with one value per
    // point.
    const char* method = "XJFxExport::ExportParticleTraces";
    XJProgress::Message(progress, "%s", "Exporting particle traces...");
    XJParticleTraceManager* manager = frameSet->GetParticleTraceManager();
    if (!manager || manager->GetNumParticleTraces() == 0)
        return true;
    // Computes the traces of all frames first; the display objects read below exist only after
    // that.
    frameSet->ComputeParticleTraces(nullptr, false, progress);
    const int numFrames = frameSet->GetNumFrames();
    int nodesID = NextNodesBlockID;
    int resultID = NextResultValuesBlockID;
    for (int t = 0; t < manager->GetNumParticleTraces(); ++t)
    {
        XJFxPrecomputedItemBlock block(database, NextPrecomputedItemBlockID++);
        block.SetItemType(XJFX_PRECOMPUTED_PARTICLETRACE);
        block.SetItemID(manager->GetParticleTraceID(t));
        block.SetCaseID(caseID);
        for (int j = 0; j < numFrames; ++j)
        {
            XJFrame* frame = frameSet->GetFrame(j);
            const XJDisplayParticleTrace* trace =
                frame && t < frame->GetNumDisplayParticleTraces() ? frame->GetDisplayParticleTrace(t)
                                                                  : nullptr;
            std::unique_ptr<XJFxPrecomputedItemState> state(new (std::nothrow)
                                                                XJFxPrecomputedItemState);
            if (!state || !block.AddState(state.get()))
                return SetAllocError(XJ_ERROR_LOCATION(method));
            XJFxPrecomputedItemState* s = state.release();
            s->ID = frame && frame->GetFrameID() >= 0 ? frame->GetFrameID() : j + 1;
            // The node numbers are reserved for all frames of a trace at once. With 4 frames and
            // 10 as the first number, the first trace uses 10 to 13 and the second 14 to 17.
            s->PositionNodeBlockID = nodesID + j;
            const int count = trace ? trace->GetNumPoints() : 0;
            {
                XJFxNodeBlock nodes(database, nodesID + j);
                // The points are read as a flat list of floats, like those of the cut plane grid.
                // A frame without a trace writes an empty node block, because the state already
                // names it.
                if (count > 0 && !nodes.SetNodes(reinterpret_cast<const float*>(trace->GetPoints()),
                                                 count, nullptr))
                    return SetAllocError(XJ_ERROR_LOCATION(method));
                if (!nodes.WriteBlock())
                    return SetErrorWithCause(XJ_ERROR_LOCATION(method), nodes, kErrFileWrite,
                                             "File write error");
            }
            // The state stays in the block with its points alone, so the number of states equals
            // the number of frames.
            if (!trace)
                continue;
            std::vector<float> values;
            std::vector<XJVector> vectors;
            try
            {
                // The scalar buffer serves the times first and the mapped scalars after that. This
                // works because the times have been written to the file before it is filled again.
                values.resize(size_t(count));
                if (trace->HasVectors())
                    vectors.resize(size_t(count));
            }
            catch (const std::bad_alloc&)
            {
                return SetAllocError(XJ_ERROR_LOCATION(method));
            }
            if (trace->HasTimes())
            {
                for (int i = 0; i < count; ++i)
                    values[size_t(i)] = trace->GetPointTime(i);
                // The values are mapped to no block, hence the -1: which points they belong to
                // follows from the state that names both.
                if (!WriteGridValues(database, resultID, -1, values.data(), nullptr, count))
                    return false;
                s->TimeResultBlockID = resultID++;
            }
            if (trace->HasScalars())
            {
                XJColorLegendHandler* legends = frameSet->GetColorLegendHandler();
                // The legend is looked up only for relative values. Without one, the scalars are
                // stored as they are and no error is raised, in contrast to the scalar results of
                // the surfaces.
                const XJColorLegend* legend =
                    m_settings.RelativeValues && legends
                        ? legends->FindLegend(0, trace->GetSettings().GetMappedScalarResultID())
                        : nullptr;
                const float min = legend ? legend->GetRange().min : 0.0f;
                const float length = legend ? legend->GetRange().max - min : 1.0f;
                for (int i = 0; i < count; ++i)
                {
                    float v = trace->GetPointScalar(i);
                    // The same conversion as in Write1DResults: undefined values are kept, and a
                    // legend range without length makes the others undefined. With a legend from 0
                    // to 40 the value 10 becomes 0.25.
                    if (legend && !IsUndefined(v))
                        v = std::fabs(length) < 1e-30f ? kUndefinedValue : (v - min) / length;
                    values[size_t(i)] = v;
                }
                if (!WriteGridValues(database, resultID, -1, values.data(), nullptr, count))
                    return false;
                s->TraceScalarResultBlockID = resultID++;
            }
            if (trace->HasVectors())
            {
                for (int i = 0; i < count; ++i)
                    vectors[size_t(i)] = trace->GetPointVector(i);
                if (!WriteGridValues(database, resultID, -1, nullptr, vectors.data(), count))
                    return false;
                s->TraceVectorResultBlockID = resultID++;
            }
        }
        // Raised by the number of frames, whether or not each of them had a trace, to match the
        // numbers given out above.
        nodesID += numFrames;
        if (!block.WriteBlock())
            return SetErrorWithCause(XJ_ERROR_LOCATION(method), block, kErrFileWrite,
                                     "File write error");
    }
    NextNodesBlockID = nodesID;
    NextResultValuesBlockID = resultID;
    return true;
}

bool XJFxExport::ExportPrecomputedItems(XJFxDatabase* database, XJFrameSet* frameSet, int caseID,
                                        XJProgress* progress)
{
    // The five steps run one after the other, since each takes its block numbers from where the
    // last one stopped. The first failure ends the chain, and with it the database.
    return ExportCutplanes(database, frameSet, caseID, progress) &&
           ExportCutSurfaces(database, frameSet, caseID, progress) &&
           ExportIsoSurfaces(database, frameSet, caseID, progress) &&
           ExportIsoVolumes(database, frameSet, caseID, progress) &&
           ExportParticleTraces(database, frameSet, caseID, progress);
}
