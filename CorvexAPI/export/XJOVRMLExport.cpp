/*
 * Writes scenes as VRML text in two separate ways. The 1.0 functions write a list of parts through
 * one output file and a chain of ok flags, so the first failed write stops the rest. The 2.0
 * exporter takes the current view, keeps the open file, the frame and the legend source in members
 * while Export runs, and lets its Write methods append to that file in a fixed order. Within a
 * shape, coordinates must come first, because they fill the index lists that decide which other
 * nodes follow. A running shape number links DEF and USE names. Finished files take their final
 * names only through a Commit at the end.
 */
#include "XJOVRMLExport.h"

#include "XJOColorLegend.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFile.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGlobals.h"
#include "XJOIFS.h"
#include "XJOImageFiles.h"
#include "XJOOutputFile.h"
#include "XJONavigation.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJOPath.h"
#include "XJOQuaternion.h"
#include "XJORGBImage.h"
#include "XJOVectorArrays.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJODerivedObjects.h"

#include <cmath>
#include <vector>

namespace XJVRMLExportImpl
{
bool s_bDefaultUseTextures = true;

// The attributes in force for a part; derived parts without a record of
// their own read as a visible surface with the default material.
const XJFrameSetPartAttributes& AttributesOf(const XJPart* part)
{
    const XJFrameSetPartAttributes* attributes = part->GetPartAttributes();
    if (attributes)
        return *attributes;
    // Built on the first call that needs it and never deleted, so the returned reference stays
    // valid until the process ends.
    static const XJFrameSetPartAttributes* defaults = [] {
        XJFrameSetPartAttributes* d = new XJFrameSetPartAttributes;
        d->SetDefaults(0);
        return d;
    }();
    return *defaults;
}

// Null when the part has no display nodes. Callers read that as zero nodes, and WriteShape uses it
// to leave the part out altogether.
const XJVectorArray* CoordinatesOf(const XJPart* part)
{
    const XJDisplayNodes* nodes = part->GetDisplayNodes();
    return nodes ? nodes->GetCoordinateArray() : nullptr;
}

// Per-node legend indices of the part's scalar result and their count
// (never more than the part has nodes), or null.
const uint16_t* NodeIndicesOf(const XJPart* part, int* count)
{
    *count = 0;
    const XJPartScalarResult* result = part->GetScalarResult();
    const uint16_t* indices = XJPartScalarResult::GetNodeColorIndices(result);
    // The result is dereferenced only below this check, once indices have come back.
    if (!indices)
        return nullptr;
    // The node average count is preferred. A count of 0 there falls back to the number of plain
    // result indices.
    int n = result->GetNumNodeAverageColorIndices();
    if (n == 0)
        n = result->GetNumResultColorIndices();
    const XJVectorArray* coordinates = CoordinatesOf(part);
    // The clamp keeps colours and texture coordinates from running past the written points: 12
    // indices on a part of 10 nodes give a count of 10. Without coordinates the count is 0 and the
    // caller gets null.
    const int numNodes = coordinates ? coordinates->GetNumItems() : 0;
    *count = n < numNodes ? n : numNodes;
    return *count > 0 ? indices : nullptr;
}
} // namespace XJVRMLExportImpl

XJString XJVRMLTextureFileName(const XJString& sceneFileName)
{
    // Works on a copy, since both branches below change the name in place.
    XJString name(sceneFileName);
    const XJString extension = XJFileGetExtension(name);
    // Examples: "scene.wrl" becomes "scene.bmp", "scene" becomes "scene.bmp", and "scene.bmp"
    // becomes "scene.bmp.bmp". The extension is compared with and without its dot and without
    // regard to case, so "scene.BMP" also gains a second extension instead of naming the scene
    // itself.
    if (extension.IsBlank() || extension.CompareNoCase(XJString("bmp")) == 0 ||
        extension.CompareNoCase(XJString(".bmp")) == 0)
        name += ".bmp";
    else
        XJFileReplaceExtension(name, XJString("bmp"));
    return name;
}

// ---------------------------------------------------------------------------
// VRML 1.0

bool XJWriteVRML1Part(XJASCIIFile& file, int& counter, const XJPart* part,
                      const unsigned char colour[3])
{
    // A part with nothing to write counts as success, so one empty entry does not end the whole
    // export. The same holds for the missing nodes or face set below.
    if (!part)
        return true;
    const XJDisplayNodes* display = part->GetDisplayNodes();
    const XJNodes* nodes = XJDisplayNodes::GetNodes(display);
    const XJPartIFS* ifs = part->GetPartIFS();
    if (!nodes || !ifs)
        return true;
    const XJVector* points = nodes->GetCoordinates();
    const int numNodes = nodes->GetNumNodes();
    // The counter moves on only here, after the early returns, so skipped parts use up no number.
    // It belongs to the caller and carries on across parts, which keeps the PART names distinct
    // within a scene.
    bool ok = file.WriteFormLine("\tDEF PART%d Separator {", counter++);
    // From here on each step runs only while ok still holds. After the first failure nothing more
    // is written and false reaches the caller.
    ok = ok && file.WriteLine("\t\tMaterial {");
    // Bytes become the 0 to 1 range that VRML colours use: 255 gives 1.000 and 51 gives 0.200.
    const float r = colour[0] / 255.0f, g = colour[1] / 255.0f, b = colour[2] / 255.0f;
    ok = ok && file.WriteFormLine("\t\t\tambientColor   %5.3f %5.3f %5.3f", r, g, b);
    ok = ok && file.WriteFormLine("\t\t\tdiffuseColor   %5.3f %5.3f %5.3f", r, g, b);
    ok = ok && file.WriteLine("\t\t}");
    ok = ok && file.WriteLine("\t\tSeparator {");
    ok = ok && file.WriteLine("\t\t\tCoordinate3 {");
    ok = ok && file.WriteLine("\t\t\t\tpoint\t[");
    // All nodes are written in their stored order, including those no polygon uses, because the
    // polygon indices below count positions in this list. The last point gets no comma.
    for (int i = 0; ok && i < numNodes; ++i)
        ok = file.WriteForm("\t\t\t\t\t%f %f %f%s\n", points[i].x, points[i].y, points[i].z,
                            i + 1 < numNodes ? "," : "");
    ok = ok && file.WriteLine("\t\t\t\t]");
    ok = ok && file.WriteLine("\t\t\t}");
    ok = ok && file.WriteLine("\t\t\tIndexedFaceSet {");
    ok = ok && file.WriteLine("\t\t\t\tcoordIndex\t[");
    // Tracks whether a separator is due. It cannot be derived from p, because polygons at the
    // start of the list may be skipped.
    bool first = true;
    for (int p = 0; ok && p < ifs->GetNumPolygons(); ++p)
    {
        const int count = ifs->GetPolygonNodeCount(p);
        // Polygons of one or two nodes have no face and are left out of the 1.0 scene.
        if (count < 3)
            continue;
        const int* polygon = ifs->GetPolygonNodes(p);
        // The comma that ends a polygon is written in front of the next one, so the last polygon
        // has none behind it. Polygons 0 1 2 and 2 3 0 come out as "0, 1, 2, -1," and, on the next
        // line, "2, 3, 0, -1".
        ok = file.WriteString(first ? "\t\t\t\t\t" : ",\n\t\t\t\t\t");
        first = false;
        for (int k = 0; ok && k < count; ++k)
            ok = file.WriteForm("%d, ", polygon[k]);
        ok = ok && file.WriteString("-1");
    }
    ok = ok && file.WriteLine("\t\t\t\t]");
    ok = ok && file.WriteLine("\t\t\t}");
    ok = ok && file.WriteLine("\t\t}");
    ok = ok && file.WriteLine("\t}");
    return ok;
}

namespace XJVRMLExportImpl
{
// Returns false in either case, so a caller can report and fail in one return statement. A null
// error only drops the details.
bool CopyFileError(XJASCIIFile& file, XJError* error)
{
    if (error)
        file.GetError(*error);
    return false;
}

// The reason of a refused or failed output, for the caller's error: the
// guard's refusal as it stands, a file that cannot be made as a failed open.
bool OutputError(const XJOutputFile& out, XJError* error)
{
    if (!error)
        return false;
    // The guard's text is passed through "%s" and not as the format itself, so a percent sign in a
    // file name is not read as a format code.
    if (out.IsRefused())
        error->Set(XJ_ERROR_LOCATION("XJExportVRML1Parts"), kErrFileCreation, "%s",
                   ~out.GetError());
    else
        error->Set(XJ_ERROR_LOCATION("XJExportVRML1Parts"), kErrFileOpen,
                   "Error opening file %s for writing", ~out.GetFileName());
    return false;
}

// Shared by both 1.0 entry points. The scene is written under the guard's temporary name and
// reaches fileName only by way of Commit. The counter is the caller's and goes on from the value
// it arrives with.
bool WriteVRML1(int& counter, const XJString& fileName, const XJPart* const* parts, int numParts,
                const unsigned char* colours, XJError* error)
{
    XJOutputFile out(fileName);
    // Begin has to succeed before GetTempName is used for the file.
    if (!out.Begin())
        return OutputError(out, error);
    XJASCIIFile file(out.GetTempName(), XJ_FILE_WRITE | XJ_FILE_TEXT | XJ_FILE_CREATE);
    if (!file.Open())
        return CopyFileError(file, error);
    static const unsigned char red[3] = {255, 0, 0};
    bool ok = file.WriteLine("#VRML V1.0 ascii") && file.WriteLine("\nSeparator {");
    // Each part owns three bytes, so part 2 reads colours[6] to colours[8]. Without colours the
    // same red triple serves all parts.
    for (int i = 0; ok && i < numParts; ++i)
        ok = XJWriteVRML1Part(file, counter, parts[i], colours ? colours + 3 * i : red);
    ok = ok && file.WriteLine("}");
    // The write error is copied while the file is still open, ahead of Close and Commit.
    if (!ok)
        CopyFileError(file, error);
    // Close stands on the left of the && so that it runs even after a failed write. The file must
    // be closed before Commit deals with it.
    ok = file.Close() && ok;
    // Commit is called in both cases and is told whether the content is whole.
    if (!out.Commit(ok))
    {
        // Only a failed commit of a good file sets an error here. After a failed write, the error
        // copied above is kept.
        if (ok && error)
            error->Set(XJ_ERROR_LOCATION("XJExportVRML1Parts"), kErrFileWrite, "%s",
                       ~out.GetError());
        return false;
    }
    return true;
}
} // namespace XJVRMLExportImpl

bool XJExportVRML1Parts(int& counter, const XJString& fileName, const XJPart* const* parts,
                        int numParts, const unsigned char* colours, XJError* error)
{
    // A null list is accepted only together with a count of 0, which yields a scene without parts.
    // Refused arguments leave counter, file and error untouched.
    if (numParts < 0 || (numParts > 0 && !parts))
        return false;
    return XJVRMLExportImpl::WriteVRML1(counter, fileName, parts, numParts, colours, error);
}

bool XJExportVRML1View(int& counter, const XJString& fileName, const XJView* view, XJError* error)
{
    const XJFrame* frame = view ? view->GetCurrentFrame() : nullptr;
    // Nothing to export is a failure that writes nothing: a file that
    // stood at the name stays as it was.
    if (!frame)
        return false;
    // The two lists run in step, one part to three colour bytes. That is why a null part is
    // skipped before anything is added to either of them.
    std::vector<const XJPart*> parts;
    std::vector<unsigned char> colours;
    for (int i = 0; i < frame->GetNumParts(); ++i)
    {
        const XJPart* part = frame->GetPart(i);
        if (!part)
            continue;
        XJColor colour;
        // The material holds float colours while the 1.0 writer takes bytes, so the diffuse colour
        // is converted here. Parts without attributes get the default material's colour.
        colour.SetFromFloat(XJVRMLExportImpl::AttributesOf(part).m_material.m_aDiffuse[0]);
        parts.push_back(part);
        colours.push_back(colour.r);
        colours.push_back(colour.g);
        colours.push_back(colour.b);
    }
    return XJVRMLExportImpl::WriteVRML1(counter, fileName, parts.data(), int(parts.size()),
                                        colours.data(), error);
}

// ---------------------------------------------------------------------------
// VRML 2.0

void XJVRMLExporter::SetDefaultUseTextures(bool on)
{
    XJVRMLExportImpl::s_bDefaultUseTextures = on;
}

bool XJVRMLExporter::GetDefaultUseTextures()
{
    return XJVRMLExportImpl::s_bDefaultUseTextures;
}

// Takes the default as it stands now. A later SetDefaultUseTextures does not change an exporter
// that already exists.
XJVRMLExporter::XJVRMLExporter()
    : m_bUseTextures(XJVRMLExportImpl::s_bDefaultUseTextures), m_iShapeCounter(0),
      m_pFile(nullptr), m_pView(nullptr), m_pFrameSet(nullptr), m_pFrame(nullptr),
      m_bColorWritten(false), m_bTextureFailed(false)
{
}

XJVRMLExporter::~XJVRMLExporter() {}

// Runs in stages: find the view's data, have the output names accepted, open the scene, write it,
// close it, commit. The first error found is the one reported, since each later step sets an error
// only while ok still holds.
bool XJVRMLExporter::Export(const XJString& fileName)
{
    m_sFileName = fileName;
    XJViewManager* views = XJAPIGetViewManager();
    const XJView* view = views ? views->GetCurrentView() : nullptr;
    XJFrameSet* frameSet = view ? view->GetCurrentFrameSet() : nullptr;
    XJFrame* frame = view ? view->GetCurrentFrame() : nullptr;
    if (!frameSet || !frame)
        return SetError(XJ_ERROR_LOCATION("XJVRMLExporter::Export"), kErrNoData,
                        "No current view, case or frame to export");
    // The scene and its texture are asked of the output guard before
    // either is written, and take their names together once both went out.
    XJOutputFileSet files;
    const int scene = files.Add(fileName);
    // An index of -1 means that no texture file belongs to this export. WriteImageTexture tests
    // for it before it opens anything.
    m_iTextureFile = m_bUseTextures ? files.Add(XJVRMLTextureFileName(fileName)) : -1;
    if (!files.Begin())
    {
        // The early returns put the index back to -1, because it has meaning only for the local
        // file set that is about to go out of scope.
        m_iTextureFile = -1;
        return SetErrorText(XJ_ERROR_LOCATION("XJVRMLExporter::Export"), kErrFileCreation,
                            files.GetError());
    }
    // This is the name to write to, as given by the output guard. Messages use fileName, the name
    // the caller knows.
    const XJString sceneName = files.Open(scene);
    if (sceneName.IsBlank())
    {
        m_iTextureFile = -1;
        return SetError(XJ_ERROR_LOCATION("XJVRMLExporter::Export"), kErrFileOpen,
                        "Error opening file %s for writing", ~fileName);
    }
    XJASCIIFile file(sceneName, XJ_FILE_WRITE | XJ_FILE_TEXT | XJ_FILE_CREATE);
    if (!file.Open())
    {
        m_iTextureFile = -1;
        return SetError(XJ_ERROR_LOCATION("XJVRMLExporter::Export"), kErrFileOpen,
                        "Error opening file %s for writing", ~fileName);
    }
    // These members point at local variables and at the view's data. The Write methods check
    // m_pFile and return at once without it, so they are set just before writing and cleared again
    // below.
    m_pFiles = &files;
    m_pFile = &file;
    m_pView = view;
    m_pFrameSet = frameSet;
    m_pFrame = frame;
    m_bTextureFailed = false;
    WriteHeader();
    WriteViewpoints();
    WriteShapes();
    // The Write methods return nothing, so a failed write shows only in the state of the file,
    // which is read here, before Close.
    bool ok = !file.HasError();
    if (!ok)
    {
        XJError error;
        file.GetError(error);
        SetErrorFrom(XJ_ERROR_LOCATION("XJVRMLExporter::Export"), error);
    }
    // Close runs whatever happened before, but reports its own failure only if writing went well,
    // so that an earlier error is not replaced.
    if (!file.Close() && ok)
        ok = SetError(XJ_ERROR_LOCATION("XJVRMLExporter::Export"), kErrFileCreation,
                      "Cannot finish writing \"%s\"", ~fileName);
    // Cleared before the function ends, since file and files are locals and the pointers would
    // otherwise outlive them.
    m_pFile = nullptr;
    m_pFiles = nullptr;
    m_iTextureFile = -1;
    m_pView = nullptr;
    m_pFrameSet = nullptr;
    m_pFrame = nullptr;
    // A texture failure turns ok to false ahead of Commit, so the scene is not committed as a
    // success either.
    if (ok && m_bTextureFailed)
        ok = SetError(XJ_ERROR_LOCATION("XJVRMLExporter::Export"), kErrFileCreation,
                      "Cannot write the texture file \"%s\"", ~XJVRMLTextureFileName(fileName));
    if (!files.Commit(ok) && ok)
        ok = SetErrorText(XJ_ERROR_LOCATION("XJVRMLExporter::Export"), kErrFileWrite,
                          files.GetError());
    return ok;
}

void XJVRMLExporter::WriteHeader()
{
    if (!m_pFile)
        return;
    XJASCIIFile& f = *m_pFile;
    XJString version;
    XJAPIGetVersion(nullptr, nullptr, &version, nullptr);
    // VRML readers recognise the format by this line, so it has to be the first in the file.
    // WriteHeader therefore runs before the other pieces.
    f.WriteLine("#VRML V2.0 utf8\n");
    f.WriteLine("WorldInfo {");
    f.WriteLine("\ttitle \"Corvex VRML V2.0 file\"");
    f.WriteFormLine("\tinfo [\"Created with %s, Corvex API ver. %s\"]", ~XJAPIGetAppName(),
                    ~version);
    f.WriteLine("}\n");
}

void XJVRMLExporter::WriteViewpoints()
{
    if (!m_pFile)
        return;
    XJASCIIFile& f = *m_pFile;
    // These values stand when there is no navigation handler: eye at the origin and no rotation.
    XJVector eye(0.0f, 0.0f, 0.0f), axis(0.0f, 0.0f, 1.0f);
    float angle = 0.0f;
    const XJNavigationHandler* navigation = m_pView ? m_pView->GetNavigationHandler() : nullptr;
    if (navigation)
    {
        navigation->GetEyeVrpUp(&eye, nullptr, nullptr);
        XJQuaternion rotation;
        XJVector translation;
        navigation->GetNavigationMatrix().GetRotationTranslation(&rotation, &translation);
        // The rotation is kept as axis and angle because that is the form of a VRML orientation.
        // The stored viewpoint uses the negated angle, the inverse of the rotation in the
        // navigation matrix.
        rotation.GetAxisAngle(axis, angle);
    }
    // The six axis views stand as far from the origin as the stored eye does: an eye at (3, 4, 0)
    // gives d = 5, so posX is placed at (5, 0, 0).
    const float d = std::sqrt(eye.Dot(eye));
    const float s = 0.43301001f, h = 0.70710999f;
    struct Viewpoint
    {
        const char* name;
        float position[3];
        float orientation[4];
        const char* description;
    };
    // An unrotated VRML camera looks along -Z with +Y up, and each orientation turns it towards
    // the origin. For posX, -4.18879 is -240 degrees about the (1, 1, 1) diagonal, which takes -Z
    // to -X and +Y to +Z. The X and Y views thus have +Z up, the two Z views +Y. The stored view
    // comes first, and browsers start at the first viewpoint they find.
    const Viewpoint viewpoints[7] = {
        {"stored", {eye.x, eye.y, eye.z}, {axis.x, axis.y, axis.z, -angle}, "Stored View"},
        {"posX", {d, 0, 0}, {s, s, s, -4.1887903f}, "View from +X Axis"},
        {"negX", {-d, 0, 0}, {s, -s, -s, -4.1887903f}, "View from -X Axis"},
        {"posY", {0, d, 0}, {0, h, h, -3.1415927f}, "View from +Y Axis"},
        {"negY", {0, -d, 0}, {-0.5f, 0, 0, -1.5707964f}, "View from -Y Axis"},
        {"posZ", {0, 0, d}, {0, 1, 0, 0}, "View from +Z Axis"},
        {"negZ", {0, 0, -d}, {0, 1, 0, 3.1415927f}, "View from -Z Axis"},
    };
    f.WriteLine("Group {");
    f.WriteLine("\tchildren [");
    for (const Viewpoint& v : viewpoints)
    {
        f.WriteFormLine("\t\tDEF %s Viewpoint {", v.name);
        f.WriteFormLine("\t\t\tposition %8.5f %8.5f %8.5f", v.position[0], v.position[1],
                        v.position[2]);
        f.WriteFormLine("\t\t\torientation %8.5f %8.5f %8.5f %8.5f", v.orientation[0],
                        v.orientation[1], v.orientation[2], v.orientation[3]);
        f.WriteFormLine("\t\t\tdescription \"%s\"", v.description);
        f.WriteLine("\t\t}");
    }
    f.WriteLine("\t\tNavigationInfo {");
    f.WriteLine("\t\t\ttype \"EXAMINE\"");
    f.WriteLine("\t\t}");
    f.WriteLine("\t]");
    f.WriteLine("}\n");
}

void XJVRMLExporter::WriteShapes()
{
    if (!m_pFile || !m_pFrame)
        return;
    XJASCIIFile& f = *m_pFile;
    f.WriteLine("Group {");
    f.WriteLine("\tchildren [");
    // Numbering restarts with each export and runs on through parts, cut planes and iso surfaces.
    // With 3 frame parts, the first part of the first cut plane is number 3.
    m_iShapeCounter = 0;
    // Every part takes a shape number, shown or not, so that names stay
    // the same from one export of a case to the next.
    for (int i = 0; i < m_pFrame->GetNumParts(); ++i, ++m_iShapeCounter)
        WriteShape(m_pFrame->GetPart(i));
    for (int c = 0; c < m_pFrame->GetNumDisplayCutPlanes(); ++c)
    {
        const XJDisplayCutPlane* cut = m_pFrame->GetDisplayCutPlane(c);
        // A null cut plane ends the loop at once and takes no shape numbers. Iso surfaces below
        // work the same way.
        for (int i = 0; cut && i < cut->GetNumParts(); ++i, ++m_iShapeCounter)
            WriteShape(cut->GetPart(i));
    }
    for (int c = 0; c < m_pFrame->GetNumDisplayIsoSurfaces(); ++c)
    {
        const XJDisplayIsoSurface* iso = m_pFrame->GetDisplayIsoSurface(c);
        for (int i = 0; iso && i < iso->GetNumParts(); ++i, ++m_iShapeCounter)
            WriteShape(iso->GetPart(i));
    }
    f.WriteLine("\t]");
    f.WriteLine("}");
}

// Writes up to three Shape nodes for one part: faces, then lines, then points. The face shape is
// written even when it has no faces, because it holds the DEF nodes that the other two refer to by
// USE.
void XJVRMLExporter::WriteShape(const XJPart* part)
{
    if (!m_pFile || !part)
        return;
    if (!XJVRMLExportImpl::AttributesOf(part).m_draw.m_bVisible)
        return;
    // A part without coordinates has nothing a scene could show.
    if (!XJVRMLExportImpl::CoordinatesOf(part))
        return;
    XJASCIIFile& f = *m_pFile;
    const int n = m_iShapeCounter;
    const bool hasResult = part->GetScalarResult() != nullptr;
    XJIntArray faceIndices, lineIndices;
    XJVectorArray points;
    // Reset for each part, so that a colour node written for an earlier part does not lead to a
    // USE of a name this part never defined.
    m_bColorWritten = false;
    f.WriteLine("\t\tShape {");
    WriteAppearance(part, false);
    f.WriteLine("\t\t\tgeometry IndexedFaceSet {");
    f.WriteLine("\t\t\t\tsolid FALSE");
    f.WriteLine("\t\t\t\tnormalPerVertex TRUE");
    // Has to run before the steps below: it defines COORD for this shape number and fills the
    // three lists they depend on.
    WriteCoordinates(part, faceIndices, lineIndices, points);
    WriteNormals(part);
    WriteCoordIndex(faceIndices);
    if (!m_bUseTextures)
        WriteColors(part);
    else
    {
        if (faceIndices.GetNumItems() > 0)
            WriteTexCoords(part);
        // With textures on, the faces take their colours from the legend image. The colour node is
        // then written only for lines or points, which have no texture coordinates here and name
        // it by USE.
        if (lineIndices.GetNumItems() > 0 || points.GetNumItems() > 0)
            WriteColors(part);
    }
    f.WriteLine("\t\t\t}");
    f.WriteLine("\t\t}");

    // Lines and points share the face shape's appearance and colours; a
    // colour node is only named where it was written above.
    auto writeAppearanceOfExtras = [&]() {
        // With a result, the lines and points reuse the face appearance. Without one they get an
        // appearance of their own whose emissive colour is the diffuse one, since VRML does not
        // light lines and points.
        if (hasResult)
            f.WriteFormLine("\t\t\tappearance USE APPEARANCE%i", n);
        else
            WriteAppearance(part, true);
    };
    if (lineIndices.GetNumItems() > 0)
    {
        f.WriteLine("\t\tShape {");
        writeAppearanceOfExtras();
        f.WriteLine("\t\t\tgeometry IndexedLineSet {");
        f.WriteFormLine("\t\t\t\tcoord USE COORD%i", n);
        f.WriteLine("\t\t\t\tcoordIndex [");
        const int* lines = lineIndices.GetData();
        // The list holds node pairs, and each pair becomes a polyline of its own closed by -1:
        // nodes 4 and 7 give "4  7  -1".
        for (int i = 0; i + 1 < lineIndices.GetNumItems(); i += 2)
            f.WriteFormLine("\t\t\t\t\t%d  %d  %d", lines[i], lines[i + 1], -1);
        f.WriteLine("\t\t\t\t]");
        if (hasResult && m_bColorWritten)
            f.WriteFormLine("\t\t\t\tcolor USE COLOR%i", n);
        f.WriteLine("\t\t\t}");
        f.WriteLine("\t\t}");
    }
    if (points.GetNumItems() > 0)
    {
        f.WriteLine("\t\tShape {");
        writeAppearanceOfExtras();
        f.WriteLine("\t\t\tgeometry PointSet {");
        // A PointSet draws all the points of its coordinate node and has no index list, so the
        // points are written out here instead of naming the shared COORD node.
        f.WriteLine("\t\t\t\tcoord Coordinate {");
        f.WriteLine("\t\t\t\t\tpoint [");
        for (int i = 0; i < points.GetNumItems(); ++i)
        {
            const XJVector& p = points.GetData()[i];
            f.WriteFormLine("\t\t\t\t\t%g %g %g, ", p.x, p.y, p.z);
        }
        f.WriteLine("\t\t\t\t\t]");
        f.WriteLine("\t\t\t\t}");
        if (hasResult && m_bColorWritten)
            f.WriteFormLine("\t\t\t\tcolor USE COLOR%i", n);
        f.WriteLine("\t\t\t}");
        f.WriteLine("\t\t}");
    }
}

void XJVRMLExporter::WriteAppearance(const XJPart* part, bool unlit)
{
    if (!m_pFile || !part)
        return;
    XJASCIIFile& f = *m_pFile;
    const XJPartMaterial& material = XJVRMLExportImpl::AttributesOf(part).m_material;
    // Only the face variant gets a DEF name. The unlit one is written in place each time, so the
    // name is not defined twice for a shape.
    if (unlit)
        f.WriteLine("\t\t\tappearance Appearance {");
    else
        f.WriteFormLine("\t\t\tappearance DEF APPEARANCE%i Appearance {", m_iShapeCounter);
    if (m_bUseTextures && part->GetScalarResult())
        WriteImageTexture(part);
    const XJColorF& ambient = material.m_aAmbient[0];
    const XJColorF& diffuse = material.m_aDiffuse[0];
    const XJColorF& specular = material.m_aSpecular[0];
    const XJColorF& emissive = unlit ? diffuse : material.m_aEmissive[0];
    const float a[3] = {ambient.r, ambient.g, ambient.b};
    const float dd[3] = {diffuse.r, diffuse.g, diffuse.b};
    float intensity = 0.0f;
    // VRML 2.0 has one ambient factor relative to the diffuse colour, so the three channel ratios
    // are averaged. A channel with zero diffuse adds 0 but still counts in the division: ambient
    // 0.2 0.2 0.2 over diffuse 0.8 0.4 0 gives (0.25 + 0.5 + 0) / 3 = 0.25.
    for (int k = 0; k < 3; ++k)
        intensity += dd[k] > 0.0f ? a[k] / dd[k] : 0.0f;
    f.WriteLine("\t\t\t\tmaterial Material {");
    f.WriteFormLine("\t\t\t\t\tambientIntensity %5.3f", intensity / 3.0f);
    f.WriteFormLine("\t\t\t\t\tspecularColor %5.3f %5.3f %5.3f", specular.r, specular.g,
                    specular.b);
    f.WriteFormLine("\t\t\t\t\tdiffuseColor %5.3f %5.3f %5.3f", diffuse.r, diffuse.g, diffuse.b);
    f.WriteFormLine("\t\t\t\t\temissiveColor %5.3f %5.3f %5.3f", emissive.r, emissive.g,
                    emissive.b);
    // Scales the stored value to VRML's 0 to 1 range: 64 is written as 0.500.
    f.WriteFormLine("\t\t\t\t\tshininess %5.3f", material.m_aShininess[0] / 128.0f);
    // Alpha counts opacity and VRML counts transparency, hence the inversion: alpha 255 gives
    // 0.000 and 51 gives 0.800. For a part not marked transparent the alpha is ignored and the
    // field is left out.
    if (XJVRMLExportImpl::AttributesOf(part).m_draw.m_bTransparent)
        f.WriteFormLine("\t\t\t\t\ttransparency %5.3f", 1.0f - material.m_aAlpha[0] / 255.0f);
    f.WriteLine("\t\t\t\t}");
    f.WriteLine("\t\t\t}");
}

namespace XJVRMLExportImpl
{
// Null without a frame set or a scalar result. The callers then leave out their texture, colour or
// coordinate node and the shape keeps its plain material.
const XJColorLegend* LegendOf(XJFrameSet* frameSet, const XJPart* part)
{
    const XJPartScalarResult* result = part->GetScalarResult();
    if (!frameSet || !result)
        return nullptr;
    XJResultID id = result->GetResultID();
    return frameSet->GetColorLegend(0, id);
}
} // namespace XJVRMLExportImpl

void XJVRMLExporter::WriteImageTexture(const XJPart* part)
{
    if (!m_pFile || !part)
        return;
    const XJColorLegend* legend = XJVRMLExportImpl::LegendOf(m_pFrameSet, part);
    const XJRGBImage* image = legend ? legend->GetTextureImage() : nullptr;
    // A missing or empty legend image is no failure: the node is left out and m_bTextureFailed
    // stays as it is.
    if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return;
    // The texture goes to disk first: a scene must never name a file that
    // is not there.
    const XJString textureName = XJVRMLTextureFileName(m_sFileName);
    // Two names are in play: the pixels go to the name the output guard hands out, while the scene
    // refers to textureName, the one the file is meant to end up with.
    const XJString written =
        m_pFiles && m_iTextureFile >= 0 ? m_pFiles->Open(m_iTextureFile) : XJString("");
    if (written.IsBlank() || !XJImageSaveRGBDataToBMP(image->GetDataConst(), image->GetSize(),
                                                      written, image->GetBytesPerPixel()))
    {
        // Only noted here. The scene goes on without this node, and Export turns the flag into its
        // error once the scene has been closed.
        m_bTextureFailed = true;
        return;
    }
    XJASCIIFile& f = *m_pFile;
    f.WriteLine("\t\t\t\ttexture ImageTexture {");
    f.WriteFormLine("\t\t\t\t\turl \"%s\"", ~textureName);
    f.WriteLine("\n\t\t\t\t}");
}

// Writes the coordinate node and sorts the part's polygons by node count: one node goes to points,
// two to lineIndices, three or more to faceIndices as triangles. In outline style the faces are
// dropped and the outline edges join the lines.
void XJVRMLExporter::WriteCoordinates(const XJPart* part, XJIntArray& faceIndices,
                                      XJIntArray& lineIndices, XJVectorArray& points)
{
    if (!m_pFile || !part)
        return;
    XJASCIIFile& f = *m_pFile;
    const XJVectorArray* coordinates = XJVRMLExportImpl::CoordinatesOf(part);
    const int numNodes = coordinates ? coordinates->GetNumItems() : 0;
    const XJMatrix4* matrix = part->GetTransformationMatrix();
    // Applies the part's matrix, if there is one, to a copy of the node. The coordinate list and
    // the single points both go through it, so they stay in the same place relative to each other.
    auto pointOf = [&](int i) {
        XJVector p = coordinates->GetData()[i];
        if (matrix)
            p.TransformPoint(*matrix);
        return p;
    };
    f.WriteFormLine("\t\t\t\tcoord DEF COORD%i Coordinate {", m_iShapeCounter);
    f.WriteLine("\t\t\t\t\tpoint [");
    // Nodes keep their positions in the list even if nothing uses them, as the face, line, normal
    // and colour data all refer to them by index.
    for (int i = 0; i < numNodes; ++i)
    {
        const XJVector p = pointOf(i);
        f.WriteFormLine(i + 1 < numNodes ? "\t\t\t\t\t\t%g  %g  %g," : "\t\t\t\t\t\t%g  %g  %g",
                        p.x, p.y, p.z);
    }
    const XJPartIFS* ifs = part->GetPartIFS();
    const bool outline = XJVRMLExportImpl::AttributesOf(part).m_draw.m_iDrawStyle == 3;
    // Room for every index first: growing step by step would copy the
    // lists over and over on large parts.
    int faceRoom = 0, lineRoom = 0, pointRoom = 0;
    for (int p = 0; ifs && p < ifs->GetNumPolygons(); ++p)
    {
        const int k = ifs->GetPolygonNodeCount(p);
        if (k == 1)
            ++pointRoom;
        else if (k == 2)
            lineRoom += 2;
        else if (k >= 3 && !outline)
            faceRoom += 4 * (k - 2);
    }
    XJIntArray edges;
    // Value 2 of an edge class marks an outline edge.
    const bool hasEdges = outline && ifs && ifs->GetEdges(edges, 2);
    // Edges come as node pairs in a flat list, so the item count is already the number of line
    // entries.
    if (hasEdges)
        lineRoom += edges.GetNumItems();
    faceIndices.SetSize(faceRoom);
    lineIndices.SetSize(lineRoom);
    points.SetSize(pointRoom);
    // The second pass fills the lists. It may use less room than was counted, as the first pass
    // does not look at the node indices.
    for (int p = 0; ifs && p < ifs->GetNumPolygons(); ++p)
    {
        const int k = ifs->GetPolygonNodeCount(p);
        const int* nodes = ifs->GetPolygonNodes(p);
        bool inRange = true;
        for (int j = 0; j < k; ++j)
            inRange = inRange && nodes[j] >= 0 && nodes[j] < numNodes;
        // One bad index drops the whole polygon, since a triangle list with a gap would join the
        // wrong nodes.
        if (!inRange)
            continue; // the scene cannot name a node that is not written
        if (k == 1)
            points.SetGrow(points.GetNumItems(), pointOf(nodes[0]));
        else if (k == 2)
        {
            lineIndices.Add(nodes[0]);
            lineIndices.Add(nodes[1]);
        }
        else if (k >= 3 && !outline)
        {
            // Makes a fan around the first node: polygon 5 6 7 8 becomes 5 6 7 -1 and 5 7 8 -1.
            // The order of the nodes, and with it the facing of the polygon, is kept.
            for (int j = 1; j + 1 < k; ++j)
            {
                faceIndices.Add(nodes[0]);
                faceIndices.Add(nodes[j]);
                faceIndices.Add(nodes[j + 1]);
                faceIndices.Add(-1);
            }
        }
    }
    if (hasEdges)
    {
        // Pairs are checked one by one against the written nodes, and both ends must be valid for
        // the edge to be kept.
        for (int i = 0; i + 1 < edges.GetNumItems(); i += 2)
            if (edges[i] >= 0 && edges[i] < numNodes && edges[i + 1] >= 0 &&
                edges[i + 1] < numNodes)
            {
                lineIndices.Add(edges[i]);
                lineIndices.Add(edges[i + 1]);
            }
    }
    f.WriteLine("\t\t\t\t\t]");
    f.WriteLine("\t\t\t\t}");
}

void XJVRMLExporter::WriteNormals(const XJPart* part)
{
    if (!m_pFile || !part)
        return;
    const XJDisplayNodes* display = part->GetDisplayNodes();
    const XJNormals* normals = display ? display->GetNodeNormals() : nullptr;
    const XJVectorArray* coordinates = XJVRMLExportImpl::CoordinatesOf(part);
    const int numNodes = coordinates ? coordinates->GetNumItems() : 0;
    // Without a normal per node the viewer computes its own.
    if (!normals || normals->GetNumNormals() < numNodes || numNodes == 0)
        return;
    XJASCIIFile& f = *m_pFile;
    f.WriteLine("\t\t\t\tnormal Normal {");
    f.WriteLine("\t\t\t\t\tvector [");
    for (int i = 0; i < numNodes; ++i)
    {
        XJVector v;
        normals->Get(i, &v);
        // VRML expects normals of unit length, so a copy is scaled here and the part's own data
        // stays as it is.
        v.Normalize();
        f.WriteFormLine(i + 1 < numNodes ? "\t\t\t\t\t\t%g  %g  %g," : "\t\t\t\t\t\t%g  %g  %g",
                        v.x, v.y, v.z);
    }
    f.WriteLine("\t\t\t\t\t]");
    f.WriteLine("\t\t\t\t}");
}

void XJVRMLExporter::WriteCoordIndex(const XJIntArray& faceIndices)
{
    if (!m_pFile)
        return;
    // Reached for parts made only of lines or points and for outline style. The face set then
    // stands without a coordIndex field.
    if (faceIndices.GetNumItems() == 0)
        return;
    XJASCIIFile& f = *m_pFile;
    f.WriteLine("\t\t\t\tcoordIndex [");
    bool startOfPolygon = true;
    for (int i = 0; i < faceIndices.GetNumItems(); ++i)
    {
        if (startOfPolygon)
            f.WriteString("\t\t\t\t\t");
        f.WriteForm("%i\t", faceIndices[i]);
        // The -1 that closes a polygon also ends the text line, so each triangle stands on a line
        // of its own.
        startOfPolygon = faceIndices[i] == -1;
        if (startOfPolygon)
            f.WriteString("\n");
    }
    f.WriteLine("\t\t\t\t]");
}

void XJVRMLExporter::WriteColors(const XJPart* part)
{
    if (!m_pFile || !part)
        return;
    int count = 0;
    const uint16_t* indices = XJVRMLExportImpl::NodeIndicesOf(part, &count);
    const XJColorLegend* legend = XJVRMLExportImpl::LegendOf(m_pFrameSet, part);
    // Needs both the node indices and a legend. If either is missing nothing is written and
    // m_bColorWritten stays false, which keeps the line and point shapes from naming the node.
    if (!indices || !legend)
        return;
    XJASCIIFile& f = *m_pFile;
    f.WriteFormLine("\t\t\t\tcolor DEF COLOR%i Color {", m_iShapeCounter);
    f.WriteLine("\t\t\t\t\tcolor [");
    // One colour per node, in node order, as the faces and lines find it through their coordinate
    // indices. The comma after the last entry does no harm, because VRML 2.0 reads commas as white
    // space.
    for (int i = 0; i < count; ++i)
    {
        XJColor c;
        legend->GetColorOfIndex(indices[i], &c);
        f.WriteFormLine("\t\t\t\t\t\t%g  %g  %g,", c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
    }
    f.WriteLine("\t\t\t\t\t]");
    f.WriteLine("\t\t\t\t}");
    m_bColorWritten = true;
}

void XJVRMLExporter::WriteTexCoords(const XJPart* part)
{
    if (!m_pFile || !part)
        return;
    int count = 0;
    const uint16_t* indices = XJVRMLExportImpl::NodeIndicesOf(part, &count);
    const XJColorLegend* legend = XJVRMLExportImpl::LegendOf(m_pFrameSet, part);
    if (!indices || !legend)
        return;
    XJASCIIFile& f = *m_pFile;
    f.WriteFormLine("\t\t\t\ttexCoord DEF TEXCOORD%i TextureCoordinate {", m_iShapeCounter);
    f.WriteLine("\t\t\t\t\tpoint [");
    // Follows the same node order as the coordinates, since no texCoordIndex is written and VRML
    // then uses coordIndex for these points too.
    for (int i = 0; i < count; ++i)
    {
        float s = 0.0f, t = 0.0f;
        legend->GetTexCoordOfIndex(indices[i], &s, &t);
        f.WriteFormLine("\t\t\t\t\t\t%g  %g", s, t);
    }
    f.WriteLine("\t\t\t\t\t]");
    f.WriteLine("\t\t\t\t}");
}

void XJVRMLExporter::WritePixelTexture(const XJPart* part)
{
    if (!m_pFile || !part)
        return;
    const XJColorLegend* legend = XJVRMLExportImpl::LegendOf(m_pFrameSet, part);
    const XJRGBImage* image = legend ? legend->GetTextureImage() : nullptr;
    if (!image || !image->GetDataConst() || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return;
    XJASCIIFile& f = *m_pFile;
    const int w = image->GetWidth(), h = image->GetHeight(), bpp = image->GetBytesPerPixel();
    const uint8_t* data = image->GetDataConst();
    f.WriteLine("\t\t\t\ttexture PixelTexture {");
    // The 3 is the number of colour components per pixel and has to match the three bytes packed
    // into each hexadecimal value below.
    f.WriteFormLine("\t\t\t\t\timage %i %i 3", w, h);
    f.WriteString("\t\t\t\t\t");
    for (int i = 0; i < w * h; ++i)
    {
        // The index is widened before the multiplication, so the byte offset is computed in 64
        // bits. Pixels are bpp bytes apart, and the first three bytes of each are written.
        const uint8_t* p = data + int64_t(i) * bpp;
        f.WriteForm("0x%02X%02X%02X ", p[0], p[1], p[2]);
        if (i % 3 == 2)
            f.WriteString("\n\t\t\t\t\t");
    }
    f.WriteLine("\n\t\t\t\t}");
}
