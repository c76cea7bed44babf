/*
 * Turns display parts into ASCII STL text. Each export at the end of the file hands WriteFile a
 * callback that walks the parts, passes over those Writable refuses and gives the rest to
 * WritePart. From there each polygon goes through XJWriteSTLPolygon to XJWriteSTLFacet, and all
 * text leaves through Print. A failed write comes back as false through every level and ends the
 * callback, which is how the output stream code learns of it.
 */
#include "XJOSTLExport.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGeometryMath.h"
#include "XJOIFS.h"
#include "XJOOutputFile.h"
#include "XJOPart.h"
#include "XJOString.h"

#include <cstdarg>

namespace XJSTLExportImpl
{
// The attribute has the compiler check the arguments from the third on against the format string.
bool Print(FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool Print(FILE* file, const char* format, ...)
{
    if (!file)
        return false;
    va_list args;
    va_start(args, format);
    const int n = vfprintf(file, format, args);
    va_end(args);
    // vfprintf answers a negative number on failure, so zero characters written still counts as
    // success.
    return n >= 0;
}

// True when every polygon's node count is known: a count per polygon, or
// one count shared by all of a uniform set.
bool HasNodeCounts(const XJPartIFS& ifs)
{
    const XJIFS* set = ifs.GetIFS();
    return set && (set->GetPolygonNodeCounts() || set->IsUniform());
}

// A part with nothing to draw as triangles gives no solid.
bool Writable(const XJPart* part)
{
    // The order matters: each pointer is tested before it is used. WritePart repeats none of these
    // tests, so call it only for a part that passed here.
    return part && part->GetDisplayNodes() && part->GetDisplayNodes()->GetNumNodes() > 0 &&
           part->GetDisplayNodes()->GetCoordinates() && part->GetPartIFS() &&
           HasNodeCounts(*part->GetPartIFS());
}

bool WritePart(FILE* file, const XJPart& part, const XJString& name)
{
    const XJDisplayNodes* nodes = part.GetDisplayNodes();
    const XJPartIFS* ifs = part.GetPartIFS();
    const float* coordinates = nodes->GetCoordinates();
    const int numNodes = nodes->GetNumNodes();
    const XJNormals* normals = nodes->GetPolygonNormals();
    const int numNormals = normals ? normals->GetNumNormals() : 0;
    const XJMatrix4* matrix = part.GetTransformationMatrix();
    const int numPolygons = ifs->GetNumPolygons();
    const int numIndices = ifs->GetNumPolygonNodes();
    const int* indices = ifs->GetPolygonNodeIndices().GetData();

    // The name is an argument, not the format, so a percent sign in a part name is printed as it
    // stands.
    if (!Print(file, "solid %s\n", ~name))
        return false;
    int position = 0;
    for (int j = 0; j < numPolygons; ++j)
    {
        const int count = ifs->GetPolygonNodeCount(j);
        // Without a start table the polygons lie back to back: counts 4, 3, 4 start at 0, 4 and 7.
        // The running position moves on before the checks below, so a skipped polygon does not
        // shift the ones after it.
        const int start = ifs->GetPolygonStartIndices() ? ifs->GetPolygonStart(j) : position;
        position = start + count;
        // With 10 indices, a polygon of 4 may start at 6 but not at 7. Breaking still closes the
        // solid and reports success.
        if (count < 0 || start < 0 || start > numIndices - count)
            break; // the list ends early; nothing beyond it to write
        bool inside = true;
        for (int k = 0; k < count && inside; ++k)
            inside = indices[start + k] >= 0 && indices[start + k] < numNodes;
        // One node index out of range drops the whole polygon, not just the facets that use it.
        if (!inside)
            continue;
        // A polygon beyond the end of the normals, or a part without them, is written with the
        // normal 0 0 0.
        XJVector normal(0.0f, 0.0f, 0.0f);
        if (j < numNormals)
            normals->Get(j, &normal);
        if (!XJWriteSTLPolygon(file, indices + start, count, coordinates, normal, matrix))
            return false;
    }
    return Print(file, "endsolid %s\n", ~name);
}

// The whole file through XJOutputFile: the name asked of the guard, the
// solids written to a temporary that takes the name only when every byte
// of it was written.
template <class Writer> bool WriteFile(const XJString& fileName, Writer write)
{
    return !fileName.IsBlank() && XJWriteOutputStream(fileName, write);
}

// The parts of a computed iso object, named by their 1-based number.
bool WriteDerivedObject(const XJDisplayDerivedObject& object, const XJString& fileName)
{
    return WriteFile(fileName,
                     [&](FILE* file)
                     {
                         for (int k = 0; k < object.GetNumParts(); ++k)
                         {
                             // Skipped parts keep their number: if the second cannot be written,
                             // the names run Part0001, Part0003.
                             const XJPart* part = object.GetPart(k);
                             if (Writable(part) &&
                                 !WritePart(file, *part, XJString::Format("Part%04d", k + 1)))
                                 return false;
                         }
                         return true;
                     });
}
} // namespace XJSTLExportImpl

bool XJWriteSTLFacet(FILE* file, int a, int b, int c, const float* coordinates,
                     const XJVector& normal, const XJMatrix4* matrix)
{
    using XJSTLExportImpl::Print;
    if (!coordinates)
        return false;
    const int corners[3] = {a, b, c};
    if (!Print(file, " facet normal %f %f %f\n", normal.x, normal.y, normal.z) ||
        !Print(file, "  outer loop\n"))
        return false;
    for (int k = 0; k < 3; ++k)
    {
        // The product is taken in long: where that has 64 bits, node indices above 715827882 do
        // not overflow as they would in int.
        const float* p = coordinates + 3 * static_cast<long>(corners[k]);
        // A copy, so the transformation leaves the display coordinates untouched.
        XJVector v(p[0], p[1], p[2]);
        if (matrix)
            v.TransformPoint(*matrix);
        if (!Print(file, "   vertex %f %f %f\n", v.x, v.y, v.z))
            return false;
    }
    return Print(file, "  endloop\n") && Print(file, " endfacet\n");
}

bool XJWriteSTLPolygon(FILE* file, const int* nodes, int count, const float* coordinates,
                       const XJVector& normal, const XJMatrix4* matrix)
{
    // Gives count - 2 facets in the polygon's own winding: a quad 5 6 7 8 becomes 5 6 7 and 5 7 8.
    for (int i = 0; i + 2 < count; ++i)
        if (!XJWriteSTLFacet(file, nodes[0], nodes[i + 1], nodes[i + 2], coordinates, normal,
                             matrix))
            return false;
    return true;
}

bool XJExportFrameSTL(XJDatabase* database, XJFrame* frame, const XJString& fileName,
                      bool visiblePartsOnly)
{
    using namespace XJSTLExportImpl;
    // Refused before WriteFile is called, so no output is begun for a null frame.
    if (!frame)
        return false;
    const XJDatabaseMetaData* metaData = database ? database->GetMetaData() : nullptr;
    return WriteFile(
        fileName,
        [&](FILE* file)
        {
            for (int i = 0; i < frame->GetNumParts(); ++i)
            {
                const XJPart* part = frame->GetPart(i);
                if (!Writable(part))
                    continue;
                if (visiblePartsOnly)
                {
                    const XJFrameSetPartAttributes* attributes = part->GetPartAttributes();
                    // A part without attributes counts as visible.
                    if (attributes && !attributes->m_draw.m_bVisible)
                        continue;
                }
                const XJIdQuad& identity = part->GetPartIdentity();
                const XJDataFEMPartInfo* info =
                    metaData
                        ? metaData->FindPartInfo(XJPartKey(identity.geometryID, identity.partID))
                        : nullptr;
                // Without a database, or for a part its metadata does not know, the slot number
                // names the solid; hidden and skipped slots count too.
                const XJString name = info ? info->GetName() : XJString::Format("Part%04d", i + 1);
                if (!WritePart(file, *part, name))
                    return false;
            }
            return true;
        });
}

bool XJExportIsoSurfaceSTL(const XJDisplayIsoSurface& isoSurface, const XJString& fileName)
{
    return XJSTLExportImpl::WriteDerivedObject(isoSurface, fileName);
}

bool XJExportIsoVolumeSTL(const XJDisplayIsoVolume& isoVolume, const XJString& fileName)
{
    return XJSTLExportImpl::WriteDerivedObject(isoVolume, fileName);
}
