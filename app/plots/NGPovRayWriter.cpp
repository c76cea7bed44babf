/*
 * Writes one part of a model as POV-Ray scene text. A texture declaration comes first, then, for a
 * surface with usable polygons, a mesh2 declaration, and last a light_group that places the mesh
 * and draws the edges as a blob of cylinders. A shared name suffix ties these pieces and the
 * legend image together. The mesh lists refer to each other by position, so their counts, order
 * and polygon tests must be changed together.
 */
#include "NGPovRayWriter.h"

#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGeometryMath.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOOutputFile.h"
#include "XJOPartScalarResult.h"
#include "XJORGBImage.h"
#include "XJOString.h"
#include "XJOVectorArrays.h"
#include "XJOView.h"

#include <vector>

namespace ng_povray_writer
{
// Values of m_iDrawStyle. Only kSurface gets a mesh; the other two choose which edges are drawn
// when no mesh flag decides it.
enum
{
    kSurface = 0,
    kLines = 1,
    kOutline = 3
};

// Derived parts without an attribute record of their own draw as a visible
// surface with the default material.
const XJFrameSetPartAttributes& AttributesOf(const XJPart* part)
{
    if (const XJFrameSetPartAttributes* attributes = part->GetPartAttributes())
        return *attributes;
    // Built once on the first call and never deleted, so the returned reference stays valid for
    // the whole run.
    static const XJFrameSetPartAttributes* defaults = []
    {
        XJFrameSetPartAttributes* d = new XJFrameSetPartAttributes;
        d->SetDefaults(0);
        return d;
    }();
    return *defaults;
}

// The separator after item i of a list of count items.
void Separator(FILE* f, int i, int count)
{
    if (i != count - 1)
        std::fputc(',', f);
    // Breaks after items 0, 10, 20 and so on: of 12 items, the first stands alone, the next ten
    // share a row and the last has its own.
    if (i % 10 == 0)
        std::fputs("\n\t\t", f);
}

void ListHeader(FILE* f, const char* header, int count)
{
    std::fputs(header, f);
    // mesh2 lists state their length first, so count must equal the number of entries the caller
    // then writes.
    std::fprintf(f, "\t\t%d,\n\t\t", count);
}

void ListEnd(FILE* f)
{
    std::fputs("\n\t}\n", f);
}

void Normal(const signed char* bytes, float out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = NGPovRayNormalComponent(bytes[k]);
}

bool IsUndefinedNormal(const signed char* bytes)
{
    // Two components of 127 stand for 1.0 each, a length of at least 1.41, so no unit normal can
    // be mistaken for this marker.
    return bytes[0] == 127 && bytes[1] == 127;
}

// Fan triangles of one polygon as corner numbers: (0, n-1, n-2) ...
// (0, 2, 1).
template <class Write> void ForEachTriangle(int n, Write write)
{
    // A polygon of five corners gives (0,4,3), (0,3,2) and (0,2,1). That is n - 2 triangles, the
    // number the count in NGWritePovRayPart relies on; fewer than three corners give none.
    for (int k = n - 1; k >= 2; --k)
        write(0, k, k - 1);
}
} // namespace ng_povray_writer

namespace npw = ng_povray_writer;

float NGPovRayNormalComponent(signed char b)
{
    // The two signs are scaled apart so that both ends are exact: -128 / 128 is -1 and 127 / 127
    // is 1, with 0 staying 0.
    return b < 0 ? float(b) * 0.0078125f : float(b) / 127.0f;
}

// Returns true once the part's text is written, even if it holds neither mesh nor edges. Each
// false return comes before the first write to f, so a refused part leaves no half block in the
// scene. errorText may be null.
bool NGWritePovRayPart(FILE* f, XJView* view, XJPart* part, int partIndex, int secondIndex,
                       int step, const XJString& outputDirectory, XJString* errorText)
{
    if (!f || !part)
    {
        if (errorText)
            *errorText = "No file or part given.";
        return false;
    }
    const XJFrameSetPartAttributes& attributes = npw::AttributesOf(part);
    const XJPartDrawAttributes& draw = attributes.m_draw;
    if (!draw.m_bVisible)
    {
        // A hidden part is no error: false with an empty text lets the caller tell it from a
        // failure.
        if (errorText)
            *errorText = "";
        return false;
    }
    // Step 2, kind 1, second index 0 and part index 7 give "_step002_pt1_ptidx000_pidx0007". The
    // declared names must differ between parts and steps, or a later declaration would replace an
    // earlier one.
    const XJString suffix = XJString::Format("_step%03d_pt%d_ptidx%03d_pidx%04d", step,
                                             int(part->GetPartKind()), secondIndex, partIndex);
    const bool fringes = attributes.m_fringes.m_bDrawFringeColors;
    XJPartScalarResult* scalar = part->GetScalarResult();
    XJFrameSet* frameSet = part->GetFrameSet();

    // The fringe texture: the result's legend saved beside the scene.
    const XJColorLegend* legend = nullptr;
    XJString legendFile;
    if (fringes && scalar && frameSet)
    {
        XJResultID id = scalar->GetResultID();
        // Kept beyond the image file: the texture coordinates of the mesh are taken from this same
        // legend further down.
        legend = frameSet->GetColorLegend(0, id);
        if (legend && legend->GetTextureImage())
        {
            legendFile = XJString::Format("%s\\legend%s.ppm", ~outputDirectory, ~suffix);
            // Beside its name until written whole, as every file we write.
            XJOutputFile out(legendFile);
            if (out.Begin())
                out.Commit(const_cast<XJRGBImage*>(legend->GetTextureImage())
                               ->Save(XJ_IMAGE_FORMAT_PPM, out.GetTempName()));
        }
    }

    const XJPartIFS* ifs = part->GetPartIFS();
    if (!ifs || !ifs->GetIFS())
    {
        if (errorText)
            *errorText = XJString::Format("No part IFS given for part %d (index %d), skipping it.",
                                          part->GetID(), partIndex);
        return false;
    }

    const float roughness = float(attributes.m_material.m_aShininess[0]) / 255.0f;
    // The filter is the share of light let through: an alpha of 255 gives 0, opaque, and an alpha
    // of 51 gives 0.8. Without the transparency flag the alpha is ignored.
    const float filter =
        draw.m_bTransparent ? 1.0f - float(attributes.m_material.m_aAlpha[0]) / 255.0f : 0.0f;
    // Three textures follow from this: the legend image when there is a result, one plain colour
    // when fringes are on without a result, and the material's diffuse colour when fringes are
    // off.
    const bool withResult = fringes && scalar;
    if (withResult)
    {
        std::fprintf(f,
                     "\n#declare Mesh_TextureA%s=\ntexture {\n\tpigment { color rgbf <%f, %f, %f, "
                     "%f> }\n\tpigment { image_map { ppm \"%s\" filter all %f interpolate 2 } "
                     "}\n\tfinish { \n\t\tambient %f\n\t\tdiffuse %f\n\t\tspecular 0.3 "
                     "\n\t\troughness %f }\n}\n",
                     ~suffix, 1.0, 1.0, 1.0, 0.0, ~legendFile, double(filter), 0.0, 0.5,
                     double(roughness));
    }
    else if (fringes)
    {
        // White stays when there is no legend to ask; otherwise the first legend's colour for
        // undefined values is used.
        XJColor base(255, 255, 255);
        const XJColorLegendHandler* handler =
            frameSet ? frameSet->GetColorLegendHandler() : nullptr;
        if (handler && handler->GetNumLegends() > 0 && handler->GetLegend(0))
            base = handler->GetLegend(0)->GetUndefinedColor();
        std::fprintf(f,
                     "\n#declare Mesh_TextureA%s=\ntexture \n{ \n\tpigment { color rgbf <%f, %f, "
                     "%f, %f> }\n\tfinish { \n\t\tambient %f\n\t\tdiffuse %f\n\t\tspecular 0.3 "
                     "\n\t\troughness %f }\n}\n",
                     ~suffix, base.r / 255.0, base.g / 255.0, base.b / 255.0, double(filter), 0.0,
                     0.5, double(roughness));
    }
    else
    {
        // These components are already floats and are written as stored, unlike the legend's byte
        // colour, which is divided by 255.
        const XJColorF& colour = attributes.m_material.m_aDiffuse[0];
        std::fprintf(f,
                     "\n#declare Mesh_TextureA%s=\ntexture {\n\tpigment { color rgbf <%f, %f, %f, "
                     "%f> }\n\tfinish { \n\t\tambient %f\n\t\tdiffuse %f\n\t\tspecular 0.3 "
                     "\n\t\troughness %f }\n}\n",
                     ~suffix, double(colour.r), double(colour.g), double(colour.b), double(filter),
                     0.0, 0.5, double(roughness));
    }

    // What is drawn: displaced nodes when the attributes ask for them.
    bool displaced = false;
    const XJDisplayNodes* nodes = part->GetDisplayNodes(&displaced);
    const XJVectorArray* coordinates = nodes ? nodes->GetCoordinateArray() : nullptr;
    // Zero when the part has no display nodes. polygonUsable then refuses each polygon with
    // corners and the cylinder test each edge, so coordinates is not dereferenced while null.
    const int numNodes = coordinates ? coordinates->GetNumItems() : 0;
    const int numPolygons = ifs->GetNumPolygons();
    const XJUbyteArray& flags = part->GetPolygonFlags();
    // 11 is 8 + 2 + 1 and 9 is 8 + 1: with fringes on, polygons whose flag has bit 2 set are left
    // out as well.
    const unsigned char skipMask = fringes ? 11 : 9;
    // A polygon past the end of the flag array counts as not skipped.
    auto skipped = [&](int p) { return p < flags.GetNumItems() && (flags[p] & skipMask) != 0; };
    // Corners that name no node of the part are never written.
    auto polygonUsable = [&](int p, int n)
    {
        const int* a = ifs->GetPolygonNodes(p);
        for (int k = 0; k < n; ++k)
            if (a[k] < 0 || a[k] >= numNodes)
                return false;
        return true;
    };
    // Counted ahead because the index lists state their length first. The three tests here must
    // stay the same as those in writeIndices, or the stated number and the entries written drift
    // apart.
    long long triangles = 0;
    for (int p = 0; p < numPolygons; ++p)
    {
        const int n = ifs->GetPolygonNodeCount(p);
        if (n > 2 && !skipped(p) && polygonUsable(p, n))
            triangles += n - 2;
    }

    bool meshWritten = false;
    if (triangles > 0 && draw.m_iDrawStyle == npw::kSurface)
    {
        meshWritten = true;
        const int T = int(triangles);
        std::fprintf(f, "#declare Mesh_A%s=\nmesh2 {\n", ~suffix);

        // All nodes are written, even those no written polygon uses, so that a node's number is
        // also its position in the list and can serve as face index.
        npw::ListHeader(f, "\tvertex_vectors {\n", numNodes);
        for (int i = 0; i < numNodes; ++i)
        {
            const XJVector& v = (*coordinates)[i];
            std::fprintf(f, "<%f, %f, %f>", double(v.x), double(v.y), double(v.z));
            npw::Separator(f, i, numNodes);
        }
        npw::ListEnd(f);

        int drawMapping = 0;
        int fringesType = 0;
        const uint16_t* colourIndices =
            withResult ? part->GetFringeColorIndices(&fringesType, &drawMapping, false) : nullptr;
        const XJResultMapping mapping = withResult ? scalar->GetMapping() : 0;
        // Reads colourIndices by reference, so clearing that pointer below turns all coordinates
        // into (0, 0) instead of reading an array of the wrong length.
        auto texCoord = [&](int i, float* s, float* t)
        {
            *s = *t = 0.0f;
            if (legend && colourIndices)
                legend->GetTexCoordOfIndex(colourIndices[i], s, t);
        };
        if (withResult && (mapping == XJ_RM_PER_NODE || mapping == XJ_RM_PER_ELEMENT))
        {
            const bool perNode = mapping == XJ_RM_PER_NODE;
            // One coordinate per node or one per polygon; the index i is a node number in the
            // first case and a polygon number in the second.
            const int count = perNode ? numNodes : numPolygons;
            // The indices must be of the kind the list counts.
            if ((perNode && drawMapping != 2) || (!perNode && drawMapping != 1))
                colourIndices = nullptr;
            npw::ListHeader(f, "\tuv_vectors{\n", count);
            for (int i = 0; i < count; ++i)
            {
                float s = 0.0f, t = 0.0f;
                texCoord(i, &s, &t);
                std::fprintf(f, "<%f, %f>", double(s), double(t));
                npw::Separator(f, i, count);
            }
            npw::ListEnd(f);
        }

        // nodes cannot be null here: without it numNodes is 0, no polygon is usable and triangles
        // stays 0.
        const XJNormals* polygonNormals = nodes->GetPolygonNormals();
        const XJNormals* nodeNormals = nodes->GetNodeNormals();
        const int numPolygonNormals = polygonNormals ? polygonNormals->GetNumNormals() : 0;
        const int numNodeNormals = nodeNormals ? nodeNormals->GetNumNormals() : 0;
        static const signed char kNoNormal[3] = {0, 0, 0};
        // A polygon without a stored normal gets a zero one, which keeps the list at one entry per
        // polygon and its numbering intact.
        auto polygonNormal = [&](int p)
        { return p < numPolygonNormals ? polygonNormals->GetNormals() + 3 * p : kNoNormal; };
        const bool smooth = draw.m_bSmooth;
        // Polygon normals come first, node normals after them. With 100 polygons, the normal of
        // polygon 7 is entry 7 and that of node 7 is entry 107.
        npw::ListHeader(f, "\tnormal_vectors{\n",
                        smooth ? numPolygons + numNodeNormals : numPolygons);
        for (int p = 0; p < numPolygons; ++p)
        {
            float n[3];
            npw::Normal(polygonNormal(p), n);
            std::fprintf(f, "<%f, %f, %f>", double(n[0]), double(n[1]), double(n[2]));
            if (smooth)
            {
                std::fputc(',', f);
                if (p % 10 == 0)
                    std::fputs("\n\t\t", f);
            }
            else
                npw::Separator(f, p, numPolygons);
        }
        if (smooth)
        {
            for (int i = 0; i < numNodeNormals; ++i)
            {
                float n[3];
                npw::Normal(nodeNormals->GetNormals() + 3 * i, n);
                std::fprintf(f, "<%f, %f, %f>", double(n[0]), double(n[1]), double(n[2]));
                npw::Separator(f, i, numNodeNormals);
            }
        }
        npw::ListEnd(f);

        // One pass per index list; the corner indices of a polygon are
        // gathered in a buffer sized for that polygon.
        std::vector<int> corner;
        // kind chooses what a corner refers to: 0 its node, 1 its normal, 2 its polygon's texture
        // coordinate. All three lists must hold the same triangles in the same order, since mesh2
        // matches them by position.
        auto writeIndices = [&](const char* header, int kind)
        {
            npw::ListHeader(f, header, T);
            for (int p = 0; p < numPolygons; ++p)
            {
                const int n = ifs->GetPolygonNodeCount(p);
                if (n <= 2 || skipped(p) || !polygonUsable(p, n))
                    continue;
                const int* a = ifs->GetPolygonNodes(p);
                // The polygon's own number is the default for each corner. It stands as it is for
                // texture coordinates per element and for normals without smoothing.
                corner.assign(size_t(n), p);
                if (kind == 0)
                    corner.assign(a, a + n);
                else if (kind == 1 && smooth)
                {
                    for (int k = 0; k < n; ++k)
                    {
                        // The range test comes first and also covers a missing normal array, whose
                        // count is 0. A corner without a defined node normal falls back to its
                        // polygon's normal, so it is shaded flat.
                        const bool defined =
                            a[k] < numNodeNormals &&
                            !npw::IsUndefinedNormal(nodeNormals->GetNormals() + 3 * a[k]);
                        corner[size_t(k)] = defined ? numPolygons + a[k] : p;
                    }
                }
                bool first = true;
                npw::ForEachTriangle(n,
                                     [&](int i, int j, int k)
                                     {
                                         if (!first)
                                             std::fputc(',', f);
                                         first = false;
                                         std::fprintf(f, "<%d, %d, %d>", corner[size_t(i)],
                                                      corner[size_t(j)], corner[size_t(k)]);
                                     });
                if (p != numPolygons - 1)
                    std::fputc(',', f);
                if (p % 10 == 0)
                    std::fputs("\n\t\t", f);
            }
            npw::ListEnd(f);
        };
        writeIndices("\tface_indices{\n", 0);
        writeIndices("\tnormal_indices{\n", 1);
        // Coordinates per polygon need their own index list. Coordinates per node share the
        // numbering of the vertices, so the face indices serve for them.
        if (withResult && mapping == XJ_RM_PER_ELEMENT)
            writeIndices("\tuv_indices{\n", 2);
        if (withResult)
            std::fputs("\tuv_mapping\n", f);
        std::fputs("\n}\n", f);
    }

    // The group stays open until the last brace of the function, so the mesh and the edges are lit
    // by these lights. The three light names must have been declared earlier in the scene.
    std::fputs("light_group \n{\n\tlight_source { KeyLight } \n\tlight_source { FillLight } "
               "\n\tlight_source { RimLight } \n",
               f);

    XJVector lift(0.0f, 0.0f, 0.0f);
    // Without a view or draw context the lift stays zero.
    if (view && view->GetDrawContext())
        view->GetDrawContext()->GetLiftVector(lift, view->GetDrawSettings().GetVisualPriorityF());
    XJMatrix4 matrix;
    const bool transformed =
        draw.m_bTransformations && part->GetEffectiveTransformationMatrix(matrix);
    if (meshWritten)
    {
        std::fprintf(f, "\tobject {\n\t\tMesh_A%s\n\t\ttexture { Mesh_TextureA%s } \n\n", ~suffix,
                     ~suffix);
        if (transformed)
        {
            // Elements 12 to 14 hold the translation of the matrix.
            XJVector t(matrix.m[12], matrix.m[13], matrix.m[14]);
            if (draw.m_bVisualPriority)
                t = XJVector(t.x + lift.x, t.y + lift.y, t.z + lift.z);
            std::fprintf(f, "\t\ttranslate <%f, %f, %f>\n", double(t.x), double(t.y), double(t.z));
        }
        std::fputs("\t}\n", f);
    }

    // The mask picks edges by type bit: 1 for mesh lines, 2 for outlines, 0 for no edges at all.
    // The flags go before the draw style, and an outline request narrows the mesh to outlines:
    // mesh alone gives 1, mesh with outline gives 2. An edge whose type has both bits passes
    // either mask.
    int mask = 0;
    if (draw.m_bMesh)
        mask = (draw.m_bOutlineMesh || draw.m_iDrawStyle == npw::kOutline) ? 2 : 1;
    else if (draw.m_bOutlineMesh)
        mask = 2;
    else if (draw.m_iDrawStyle == npw::kLines)
        mask = 1;
    else if (draw.m_iDrawStyle == npw::kOutline)
        mask = 2;

    if (mask)
    {
        // With strength 1, so low a threshold puts the visible surface of a lone cylinder at about
        // 98 percent of its radius.
        std::fputs("\tblob{\n\t\tthreshold 0.001\n", f);
        // The thickness follows the view's lift: a lift vector of length 2 gives a radius of 0.9.
        const float radius = 0.45f * lift.GetLength();
        const int* edgeNodes = ifs->GetPolygonNodeIndices().GetData();
        const int numEdgeNodes = ifs->GetNumPolygonNodes();
        const unsigned char* edgeTypes = ifs->GetEdgeTypes();
        const int numEdgeTypes = ifs->GetNumEdgeTypes();
        auto cylinder = [&](int from, int to)
        {
            if (from < 0 || to < 0 || from >= numNodes || to >= numNodes)
                return;
            const XJVector& a = (*coordinates)[from];
            const XJVector& b = (*coordinates)[to];
            // An edge whose ends coincide has no direction and makes no valid cylinder. This also
            // drops the closing edge of a polygon with one corner.
            if (a.x == b.x && a.y == b.y && a.z == b.z)
                return;
            std::fprintf(f, "\t\tcylinder { <%f, %f, %f>, <%f, %f, %f>, %f, 1 }\n", double(a.x),
                         double(a.y), double(a.z), double(b.x), double(b.y), double(b.z),
                         double(radius));
        };
        // An edge without a stored type gets 0 and is not drawn under either mask.
        auto edgeFlag = [&](int position)
        { return position < numEdgeTypes && edgeTypes ? edgeTypes[position] : 0; };
        // Index of the polygon's first corner in the flat node list. The edge types run parallel
        // to that list, so it must advance by n for each polygon, drawn or not.
        int position = 0;
        for (int p = 0; p < numPolygons && position < numEdgeNodes; ++p)
        {
            const int n = ifs->GetPolygonNodeCount(p);
            // An empty polygon, or one that would run past the node list, ends the whole walk.
            if (n <= 0 || position + n > numEdgeNodes)
                break;
            const int* a = edgeNodes + position;
            // Two nodes make a single line, drawn under either mask without asking for its edge
            // type.
            if (n == 2)
                cylinder(a[0], a[1]);
            else
            {
                // Type k belongs to the edge from corner k to the next. For a quad at position 8,
                // types 8 to 10 cover the first three edges and type 11 the closing one from
                // corner 3 back to corner 0.
                for (int k = 0; k + 1 < n; ++k)
                    if (edgeFlag(position + k) & mask)
                        cylinder(a[k], a[k + 1]);
                if (edgeFlag(position + n - 1) & mask)
                    cylinder(a[n - 1], a[0]);
            }
            position += n;
        }
        std::fprintf(f,
                     "\t\tpigment { color rgbf <%f, %f, %f, 0.0> }\n\t\tfinish { \n\t\t\tambient "
                     "%f\n\t\t\tdiffuse %f\n\t\t\tspecular 0.5 \n\t\t\troughness %f }\n",
                     1.0, 1.0, 1.0, 0.0, 0.5, double(roughness));
        // The blob stands beside the mesh object, not inside it, so the translation has to be
        // written again.
        if (transformed)
            std::fprintf(f, "\t\ttranslate <%f, %f, %f>\n", double(matrix.m[12]),
                         double(matrix.m[13]), double(matrix.m[14]));
        std::fputs("\t}\n", f);
    }
    // Closes the light_group.
    std::fputs("}\n", f);
    if (errorText)
        *errorText = "";
    return true;
}
