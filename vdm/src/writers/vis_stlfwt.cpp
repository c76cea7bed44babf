/* STL writer (vis_stlfwt.h). */
#include "vis_stlfwt.h"

#include "vis_connect.h"
#include "vis_fwtframe.h"
#include "vis_shape.h"
#include "vsy_enum.h"
#include "vut_err.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace vis_stlfwt
{
// Turns the surface elements of a mesh into flat triangles and writes them as text or binary STL.
// facets does all the geometry, one element at a time, and both writers call it into a two-facet
// buffer. The binary writer runs it twice over the mesh, because the facet count stands ahead of
// the facets. The write function opens the file, sizes the node buffer they share, picks the
// format from filetype and closes the file.
struct Facet
{
    float normal[3];
    float p[3][3];
};

/* Surface elements: a class, a 2D shape of order 2 or 3, no maxj. Fills up
   to two facets; returns their number. */
int facets(vis_Connect* c, int index, int* work, Facet* out)
{
    int feature = 0;
    vis_ConnectElemAssoc(c, 0, 1, &index, &feature);
    if (feature == 0)
        return 0;
    int shape = 0, maxi = 0, maxj = 0, maxk = 0;
    vis_ConnectTopology(c, index, &shape, &maxi, &maxj, &maxk);
    if ((shape != 2 && shape != 3) || maxi > 3 || maxj != 0)
        return 0;
    int n = 0;
    // Stores all the element's nodes, so work must have room for the largest element, though only
    // the corners are used below.
    vis_ConnectElemNode(c, index, &n, work);
    int corners = shape == 2 ? 3 : 4;
    if (n < corners)
        return 0;
    float x[4][3];
    vis_ConnectCoords(c, corners, work, x);
    int tri[2][3] = {{0, 1, 2}, {0, 0, 0}};
    int count = 1;
    if (shape == 3)
    {
        double d13 = 0.0, d24 = 0.0;
        for (int k = 0; k < 3; k++)
        {
            d13 += ((double)x[2][k] - x[0][k]) * ((double)x[2][k] - x[0][k]);
            d24 += ((double)x[3][k] - x[1][k]) * ((double)x[3][k] - x[1][k]);
        }
        /* split along the shorter diagonal; a tie takes 2-4 */
        if ((float)sqrt(d24) > (float)sqrt(d13))
        {
            // Both splits keep the element's direction round the quad, so the two normals of a
            // flat convex quad point to the same side.
            int a[2][3] = {{0, 1, 2}, {0, 2, 3}};
            memcpy(tri, a, sizeof tri);
        }
        else
        {
            // A unit square has equal diagonals and comes here, giving triangles 1 2 4 and 2 3 4.
            // Lengths are compared as floats, so differences lost in rounding count as ties.
            int a[2][3] = {{0, 1, 3}, {1, 2, 3}};
            memcpy(tri, a, sizeof tri);
        }
        count = 2;
    }
    for (int f = 0; f < count; f++)
    {
        Facet& fc = out[f];
        for (int v = 0; v < 3; v++)
            memcpy(fc.p[v], x[tri[f][v]], sizeof fc.p[v]);
        float a[3], b[3];
        for (int k = 0; k < 3; k++)
        {
            a[k] = fc.p[1][k] - fc.p[0][k];
            b[k] = fc.p[2][k] - fc.p[0][k];
        }
        // The cross product follows the corner order: (0,0,0), (1,0,0), (0,1,0) gives a = (1,0,0),
        // b = (0,1,0) and the normal (0,0,1).
        float nrm[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                        a[0] * b[1] - a[1] * b[0]};
        double len =
            sqrt((double)nrm[0] * nrm[0] + (double)nrm[1] * nrm[1] + (double)nrm[2] * nrm[2]);
        // A facet with no area keeps a zero normal instead of dividing by zero, and is still
        // counted and written.
        if (len != 0.0)
            for (int k = 0; k < 3; k++)
                nrm[k] = (float)(nrm[k] / len);
        /* a zero component may come out as -0; write it as 0 */
        for (int k = 0; k < 3; k++)
            nrm[k] += 0.0f;
        memcpy(fc.normal, nrm, sizeof nrm);
    }
    return count;
}

void writeText(vis_STLFwt* p, int* work)
{
    FILE* f = p->file;
    char version[80];
    vut_versionText(version);
    fprintf(f, "$ %s\n", version);
    fprintf(f, "solid ascii %s\n", version);
    Facet fc[2];
    for (int i = 1; i <= p->numel; i++)
    {
        int n = facets(p->connect, i, work, fc);
        for (int k = 0; k < n; k++)
        {
            fprintf(f, " facet normal %f %f %f\n", fc[k].normal[0], fc[k].normal[1],
                    fc[k].normal[2]);
            fputs("  outer loop\n", f);
            for (int v = 0; v < 3; v++)
                fprintf(f, "   vertex %e %e %e\n", fc[k].p[v][0], fc[k].p[v][1], fc[k].p[v][2]);
            fputs("  endloop\n", f);
            fputs(" endfacet\n", f);
        }
    }
    fputs("endsolid\n", f);
}

void writeBinary(vis_STLFwt* p, int* work)
{
    FILE* f = p->file;
    Facet fc[2];
    uint32_t count = 0;
    // This pass must count exactly what the second one writes, so both use facets with the same
    // arguments.
    for (int i = 1; i <= p->numel; i++)
        count += (uint32_t)facets(p->connect, i, work, fc);
    char header[80];
    // A zero header cannot begin with "solid", the word by which many readers recognise text STL.
    memset(header, 0, sizeof header);
    fwrite(header, 1, sizeof header, f);
    fwrite(&count, 4, 1, f);
    // Twelve bytes of normal, 36 of corners and two of attribute make 50. A struct of these fields
    // would normally be padded to 52, so the record is packed by hand.
    unsigned char rec[50];
    for (int i = 1; i <= p->numel; i++)
    {
        int n = facets(p->connect, i, work, fc);
        for (int k = 0; k < n; k++)
        {
            memcpy(rec, fc[k].normal, 12);
            memcpy(rec + 12, fc[k].p, 36);
            rec[48] = rec[49] = 0;
            fwrite(rec, 1, sizeof rec, f);
        }
    }
}
} // namespace vis_stlfwt

void vis_STLFwtSetType(vis_STLFwt* p, int type)
{
    // Call after Begin or Init, which set filetype back to the library type, and before the write
    // that should use it.
    p->filetype = type;
}

void vis_STLFwtWriteModel(vis_STLFwt* p, vis_Model* model, const char* path)
{
    const char* fn = "vis_STLFwtWriteModel";
    if (!vis_FwtOpen(p, model, path, fn, "wb", 0))
        return;
    if (p->connect && (p->filetype == 11 || p->filetype == 12))
    {
        int maxnode = 0;
        vis_ConnectMaxElemNode(p->connect, &maxnode);
        std::vector<int> work((size_t)(maxnode > 4 ? maxnode : 4) + 1);
        if (p->filetype == 11)
            vis_stlfwt::writeText(p, work.data());
        else
            vis_stlfwt::writeBinary(p, work.data());
    }
    vis_FwtClose(p, fn);
}
