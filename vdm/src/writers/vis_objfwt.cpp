/* Wavefront OBJ writer (vis_objfwt.h). */
#include "vis_objfwt.h"

#include "vis_connect.h"
#include "vis_connectext.h"
#include "vis_fwtframe.h"
#include "vsy_enum.h"

#include <stdio.h>

#include <vector>

namespace vis_objfwt
{
// Writes a mesh as OBJ text in one pass over the nodes and one over the elements, once surface has
// found at least one element to show. Vertices come first in index order, so points, lines and
// faces can use node indices directly as OBJ vertex numbers. Normals are written just ahead of the
// face that uses them and are numbered by a counter running through the whole file.
bool surface(vis_Connect* c, int index, int* shape, int* maxi)
{
    int feature = 0;
    vis_ConnectElemAssoc(c, 0, 1, &index, &feature);
    if (feature == 0)
        return false;
    int maxj = 0, maxk = 0;
    vis_ConnectTopology(c, index, shape, maxi, &maxj, &maxk);
    /* a polygon's maxi and maxj count its nodes and edges, not orders */
    if (*shape == 8)
        return true;
    return (*shape == 2 || *shape == 3) && *maxi <= 3 && maxj == 0;
}
} // namespace vis_objfwt

void vis_OBJFwtWriteModel(vis_OBJFwt* p, vis_Model* model, const char* path)
{
    using namespace vis_objfwt;
    const char* fn = "vis_OBJFwtWriteModel";
    if (!vis_FwtOpen(p, model, path, fn, "wb", 0))
        return;
    vis_Connect* c = p->connect;
    int shape = 0, maxi = 0;
    bool any = false;
    // Without a mesh the loop never runs and any stays false, so past the early return c is not
    // null.
    for (int e = 1; c && e <= p->numel && !any; e++)
        any = surface(c, e, &shape, &maxi);
    if (!any)
    {
        /* nothing to show: the file stays empty */
        vis_FwtClose(p, fn);
        return;
    }
    FILE* f = p->file;
    char version[80];
    vut_versionText(version);
    fprintf(f, "# %s\n", version);
    fputs("# vertices\n", f);
    // Nodes that no face uses are written too: OBJ numbers vertices by position from 1, so leaving
    // one out would shift every later reference.
    for (int n = 1; n <= p->numnp; n++)
    {
        float x[1][3];
        vis_ConnectCoords(c, 1, &n, x);
        fprintf(f, "v %e %e %e\n", x[0][0], x[0][1], x[0][2]);
    }
    for (int n = 1; n <= p->numnp; n++)
    {
        int a17 = 0, a33 = 0;
        vis_ConnectNodeAssoc(c, 17, 1, &n, &a17);
        vis_ConnectNodeAssoc(c, 33, 1, &n, &a33);
        if (a17 || a33)
            fprintf(f, "p %d\n", n);
    }
    fputs("# faces\n", f);
    int maxnode = 0;
    vis_ConnectMaxElemNode(c, &maxnode);
    std::vector<int> ix((size_t)(maxnode > 3 ? maxnode : 3) + 1);
    std::vector<float> norm((size_t)3 * ix.size());
    int normals = 0;
    // order[k] is the place of the stored normal for position k of the node list: in a six-node
    // triangle, k = 1 takes normal 2 and k = 3 takes normal 1, counted from 0.
    static const int tri6[6] = {0, 2, 4, 1, 3, 5};
    static const int quad8[8] = {0, 2, 4, 6, 1, 3, 5, 7};
    for (int e = 1; e <= p->numel; e++)
    {
        if (!surface(c, e, &shape, &maxi))
            continue;
        int m = 0;
        vis_ConnectElemNode(c, e, &m, ix.data());
        // Edge k joins nodes k and k + 1, and the modulo closes the triangle: k = 3 gives ix[2]
        // and ix[0].
        if (shape == 2 && maxi <= 2 && m >= 3)
            for (int k = 1; k <= 3; k++)
            {
                int a16 = 0, a34 = 0;
                vis_ConnectElemEntAssoc(c, 16, 2, e, k, &a16);
                vis_ConnectElemEntAssoc(c, 34, 2, e, k, &a34);
                if (a16 || a34)
                    fprintf(f, "l %d %d\n", ix[(size_t)k - 1], ix[(size_t)k % 3]);
            }
        int has = 0;
        vis_ConnectHasFaceNormal(c, e, 1, &has);
        const int* order = NULL;
        if (has)
        {
            vis_ConnectFaceNormal(c, e, 1, norm.data());
            if (maxi == 3 && shape == 2 && m == 6)
                order = tri6;
            else if (maxi == 3 && shape == 3 && m == 8)
                order = quad8;
        }
        /* a polygon lists each loop with its first node again at the end:
           every loop is a face, without the repeat */
        for (int from = 0; from < m;)
        {
            // For a polygon with nodes 5 6 7 5 8 9 10 8, from = 0 finds the repeat at k = 3, so to
            // = 3 and next = 4. The faces are 5 6 7 and 8 9 10. Other shapes, or a loop with no
            // repeat, take all the nodes left.
            int to = m, next = m;
            for (int k = from + 1; shape == 8 && k < m; k++)
                if (ix[(size_t)k] == ix[(size_t)from])
                {
                    to = k;
                    next = k + 1;
                    break;
                }
            for (int k = from; has && k < to; k++)
            {
                const size_t s = (size_t)3 * (size_t)(order ? order[k] : k);
                fprintf(f, "vn %f %f %f\n", norm[s], norm[s + 1], norm[s + 2]);
            }
            fputc('f', f);
            for (int k = from; k < to; k++)
            {
                // Counts in step with the vn lines of this loop, which cover the same range of k;
                // writing more or fewer of them would misnumber all later faces.
                if (has)
                    fprintf(f, " %d//%d", ix[(size_t)k], ++normals);
                else
                    fprintf(f, " %d", ix[(size_t)k]);
            }
            fputc('\n', f);
            from = next;
        }
    }
    vis_FwtClose(p, fn);
}
