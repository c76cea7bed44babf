/*
 * Writes a mesh held in a vis_Connect to disk, in a form picked by an integer type.
 * vis_ConnectWrite checks the type and path, then takes one of three ways: a registered model
 * writer, a pair of point and face files, or a single file opened here and filled by the summary,
 * listing or mesh writer. The writers pull their data through the vis_Connect queries, with nodes
 * and elements numbered from 1. Failures end up in c->ierr and in vut_reportError. The mesh form
 * comes in text and binary with the same order of sections, so a change to one branch usually
 * needs its twin changed too.
 */
#include "vis_connect.h"

#include "vis_shape.h"
#include "vis_writeblocks.h"
#include "vsy_vector.h"
#include "vut_err.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vis_cmwrite
{
// The hook lives in a function-local static and is handed out by reference, so the setter can
// assign through the call. It is null until a writer is registered.
vis_ConnectModelWriter& modelWriter()
{
    static vis_ConnectModelWriter writer = NULL;
    return writer;
}

// fmt must hold exactly one %s, which takes s. snprintf cuts the message at 319 characters, so a
// very long path is shortened in the report and cannot overrun msg.
void failText(vis_Connect* c, int code, const char* fmt, const char* s)
{
    char msg[320];
    snprintf(msg, sizeof msg, fmt, s);
    c->ierr = code;
    vut_reportError("vis_ConnectWrite", code, msg);
}

// Pairs the stream with its format, so that callers write integer records without testing for text
// or binary themselves.
struct Out
{
    FILE* f;
    bool text;
    // The text branch passes eight values whatever n is, so v must point to at least eight ints,
    // which is why the callers declare arrays of 8. printf ignores arguments beyond its
    // conversions: {i, j} with "%d %d\n" prints two numbers. n counts for the binary branch alone
    // and must agree with fmt.
    void ints(const int* v, int n, const char* fmt)
    {
        if (text)
            fprintf(f, fmt, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        else
            fwrite(v, sizeof(int), (size_t)n, f);
    }
};

// Writes the face normals or the edge tangents, one record for each face or edge that has them:
// element and face or edge number, then one vector per node. A pair of zeros ends the list, which
// no record can be mistaken for because both numbers start at 1.
void writeElemData(vis_Connect* c, Out& o, bool faces)
{
    int ne = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    // Asked with element 0 and face or edge 0 before the loop; when it stays 0, the walk over the
    // elements is skipped and just the closing zeros are written.
    int any = 0;
    if (faces)
        vis_ConnectHasFaceNormal(c, 0, 0, &any);
    else
        vis_ConnectHasEdgeTangent(c, 0, 0, &any);
    int maxn = 0;
    vis_ConnectMaxElemNode(c, &maxn);
    // The extra entry keeps the buffers from being empty when the mesh has no element nodes.
    std::vector<int> pos((size_t)maxn + 1);
    std::vector<double> vd(3 * ((size_t)maxn + 1));
    std::vector<float> vf(3 * ((size_t)maxn + 1));
    for (int i = 1; any && i <= ne; i++)
    {
        int nent = 0;
        vis_ConnectElemNum(c, faces ? 3 : 2, i, &nent);
        int shape = -1, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectTopology(c, i, &shape, &maxi, &maxj, &maxk);
        for (int j = 1; j <= nent; j++)
        {
            int flag = 0;
            if (faces)
                vis_ConnectHasFaceNormal(c, i, j, &flag);
            else
                vis_ConnectHasEdgeTangent(c, i, j, &flag);
            if (flag != 1)
                continue;
            // The node positions put in pos are not used; the call is made for m, the number of
            // nodes on this face or edge. These functions count faces and edges from 0, hence j -
            // 1.
            int m = 0;
            if (faces)
                vis_ElemFaceNodes(shape, maxi, maxj, maxk, j - 1, &m, pos.data());
            else
                vis_ElemEdgeNodes(shape, maxi, maxj, maxk, j - 1, &m, pos.data());
            // Holds the loops below inside vd and vf, which have room for maxn + 1 vectors.
            if (m > maxn)
                m = maxn;
            int rec[8] = {i, j};
            o.ints(rec, 2, "%d %d\n");
            if (c->pre == 4)
            {
                if (faces)
                    vis_ConnectFaceNormaldv(c, i, j, vd.data());
                else
                    vis_ConnectEdgeTangentdv(c, i, j, vd.data());
            }
            else
            {
                if (faces)
                    vis_ConnectFaceNormal(c, i, j, vf.data());
                else
                    vis_ConnectEdgeTangent(c, i, j, vf.data());
                // Single precision values are widened into vd so that the text branch can print
                // from one array; the binary branch still writes the floats from vf.
                for (int k = 0; k < 3 * m; k++)
                    vd[(size_t)k] = vf[(size_t)k];
            }
            for (int k = 0; k < m; k++)
            {
                if (o.text)
                    fprintf(o.f, "%e %e %e\n", vd[3 * (size_t)k], vd[3 * (size_t)k + 1],
                            vd[3 * (size_t)k + 2]);
                else if (c->pre == 4)
                    fwrite(&vd[3 * (size_t)k], sizeof(double), 3, o.f);
                else
                    fwrite(&vf[3 * (size_t)k], sizeof(float), 3, o.f);
            }
        }
    }
    int zero[8] = {0};
    o.ints(zero, 2, "%d %d\n");
}

/* a node's binary record, made where it is written: its number, then its
   coordinates in the storage's precision */
template <class T> void putNodeRecord(vis_WriteBlocks& out, int i, const T (&x)[3])
{
    // With a 4-byte int this is 28 bytes for doubles and 16 for floats. There is no padding after
    // the number, so a double may fall on an unaligned address, and the bytes are therefore moved
    // with memcpy.
    const size_t len = sizeof(int) + sizeof x;
    char* rec = out.room(len);
    memcpy(rec, &i, sizeof(int));
    memcpy(rec + sizeof(int), x, sizeof x);
    out.put(len);
}

// Writes the whole mesh in a fixed order: headers, nodes, elements, associations, edge tangents,
// face normals, part names, part dimensions. Nothing in the stream labels a section; its place,
// the counts in the header and the closing zeros are what tell a reader where it stands, so the
// order must not change.
void writeMesh(vis_Connect* c, FILE* f, bool text)
{
    Out o{f, text};
    int nn = 0, ne = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    // Seven of the eight ints are written; the last fills the array that Out::ints needs. c->pre
    // must be here because it decides whether the binary coordinates and vectors that follow are
    // doubles (4) or floats.
    int h1[8] = {1, nn, ne, c->pre, 447, 0, 0, 0};
    o.ints(h1, 7, "%d %d %d %d %d %d %d\n");
    int h2[8] = {c->redefine, c->exactface, 0, 0, 0, 0, 0, 0};
    o.ints(h2, 8, "%d %d %d %d %d %d %d %d\n");
    // These eight values are floats in the binary file whatever c->pre says.
    float h3[8] = {c->tolerance, c->arclength, 0, 0, 0, 0, 0, 0};
    if (text)
        fprintf(f, "%e %e %e %e %e %e %e %e\n", h3[0], h3[1], h3[2], h3[3], h3[4], h3[5], h3[6],
                h3[7]);
    else
        fwrite(h3, sizeof(float), 8, f);
    /* coordinates are asked for a block of nodes at a time */
    const int kNodes = 4096;
    std::vector<int> ids((size_t)kNodes);
    std::vector<double> xd(3 * (size_t)kNodes);
    // Binary node and element records gather in this object's blocks while the text branches print
    // straight to f. Whatever is written to f directly after binary records must wait for the
    // flush below.
    vis_WriteBlocks out(f);
    /* coordinates of our own, neither asked of a table nor of a state, are
       read where they lie (vis_connect.h gives the blocks), as the query
       reads them: places never set, or past the storage, are the origin */
    const bool ownCoords = !text && !c->gridfun && !c->state;
    for (int i = 1; ownCoords && i <= nn; i++)
    {
        const void* at = vis_ConnectCoordsPlace(c, i);
        if (c->pre == 4)
        {
            double x[3] = {0., 0., 0.};
            if (at)
                memcpy(x, at, sizeof x);
            putNodeRecord(out, i, x);
        }
        else
        {
            float xf[3] = {0.f, 0.f, 0.f};
            if (at)
                memcpy(xf, at, sizeof xf);
            putNodeRecord(out, i, xf);
        }
    }
    // Runs when the loop above did not. With 5000 nodes the first pass takes 1 to 4096 and the
    // second starts at 4097 with nb = min(4096, 904) = 904.
    for (int i0 = 1; !ownCoords && i0 <= nn; i0 += kNodes)
    {
        const int nb = std::min(kNodes, nn - i0 + 1);
        for (int k = 0; k < nb; k++)
            ids[(size_t)k] = i0 + k;
        // Asked for in double whatever the storage holds; the values are narrowed to float below
        // when c->pre is not 4.
        vis_ConnectCoordsdv(c, nb, ids.data(), (double(*)[3])xd.data());
        for (int k = 0; k < nb; k++)
        {
            const int i = i0 + k;
            // Views three consecutive values as an array of 3, the type from which putNodeRecord
            // works out its record size.
            const double(&x)[3] = *(const double(*)[3]) & xd[3 * (size_t)k];
            if (text)
                fprintf(f, "%d %e %e %e\n", i, x[0], x[1], x[2]);
            else if (c->pre == 4)
                putNodeRecord(out, i, x);
            else
            {
                const float xf[3] = {(float)x[0], (float)x[1], (float)x[2]};
                putNodeRecord(out, i, xf);
            }
        }
    }
    int maxn = 0;
    vis_ConnectMaxElemNode(c, &maxn);
    /* a binary element record is made whole in one place: the six words,
       then the node list got straight after them */
    std::vector<int> whole((size_t)maxn + 7);
    int* ix = whole.data() + 6;
    /* static storage answering for itself lends its lists where they lie:
       each binary record is made in the block it is written from */
    const size_t most = sizeof(int) * (6 + (size_t)maxn);
    const bool direct = !text && c->mode == 0 && !c->gridfun && c->elemshap &&
                        most <= vis_WriteBlocks::kBlock;
    for (int i = 1; direct && i <= ne; i++)
    {
        int n = 0;
        int* list = NULL;
        vis_ConnectElemNodePtr(c, i, &n, &list);
        // Room is asked for the largest record before n has been checked, and put then commits
        // just the bytes used: 24 + 32 = 56 for eight nodes with 4-byte ints.
        char* rec = out.room(most);
        /* the topology read where it lies, as the query reads it; after the
           calls, so that the record's words go straight from registers into
           the block instead of through the stack */
        const int shape = c->elemshap[i];
        const int maxi = c->elemmaxi ? c->elemmaxi[i] : 0;
        const int maxj = c->elemmaxj ? c->elemmaxj[i] : 0;
        const int maxk = c->elemmaxk ? c->elemmaxk[i] : 0;
        // An element with no usable list still gets its six words, with n = 0. Skipping it would
        // leave fewer records than the element count in the header.
        if (n > maxn || shape < 0 || !list)
            n = 0;
        /* the six words stored one by one: gathered in an array first, they
           went through the stack and stalled each record on reading back
           two narrow stores as one wide load */
        const int head[6] = {i, shape, maxi, maxj, maxk, n};
        for (int w = 0; w < 6; w++)
            memcpy(rec + sizeof(int) * (size_t)w, &head[w], sizeof(int));
        /* hexahedra, the usual solid, copied at a fixed size */
        if (n == 8)
            memcpy(rec + sizeof head, list, 8 * sizeof(int));
        else if (n > 0)
            memcpy(rec + sizeof head, list, sizeof(int) * (size_t)n);
        out.put(sizeof head + sizeof(int) * (size_t)n);
    }
    for (int i = 1; !direct && i <= ne; i++)
    {
        int shape = -1, maxi = 0, maxj = 0, maxk = 0, n = 0;
        vis_ConnectTopology(c, i, &shape, &maxi, &maxj, &maxk);
        vis_ConnectNumElemNode(c, i, &n);
        if (n > maxn || shape < 0)
            n = 0;
        // ix points just past the first six words of whole, so the list lands where the binary
        // record needs it and the words are filled in afterwards.
        if (n > 0)
            vis_ConnectElemNode(c, i, &n, ix);
        int rec[8] = {i, shape, maxi, maxj, maxk, n};
        if (text)
        {
            o.ints(rec, 6, "%d %d %d %d %d %d\n");
            for (int k = 0; k < n; k++)
            {
                fprintf(f, "%d ", ix[(size_t)k]);
                // Breaks the line after every eighth node and after the last: 20 nodes give lines
                // of 8, 8 and 4. Since the two tests are joined, a list of exactly 8 ends with one
                // newline, not two.
                if ((k + 1) % 8 == 0 || k + 1 == n)
                    fputc('\n', f);
            }
        }
        else
        {
            memcpy(whole.data(), rec, 6 * sizeof(int));
            out.add(whole.data(), sizeof(int) * (6 + (size_t)n));
        }
    }
    // The associations and what follows go straight to f, so the records still held in the block
    // have to reach it first or they would land out of order.
    out.flush();
    // One scratch vector serves all four association passes and is released after the last.
    vsy_IntVec* work = vsy_IntVecBegin();
    vis_ConnectWriteAssoc(c, text ? -1 : -2, 1, 0, f, work);
    vis_ConnectWriteAssoc(c, text ? -1 : -2, 4, 0, f, work);
    vis_ConnectWriteAssoc(c, text ? -1 : -2, 4, 2, f, work);
    vis_ConnectWriteAssoc(c, text ? -1 : -2, 4, 3, f, work);
    vsy_IntVecEnd(work);
    int zero[8] = {0};
    o.ints(zero, 3, "%d %d %d\n");
    writeElemData(c, o, false);
    writeElemData(c, o, true);
    int np = 0;
    vis_ConnectNumPartName(c, &np);
    for (int n = 1; n <= np; n++)
    {
        int pid = 0;
        char name[82] = {0};
        vis_ConnectNthPartName(c, n, &pid, name);
        // The length goes ahead of the name because the binary form writes the characters without
        // a terminator.
        int rec[8] = {pid, (int)strlen(name)};
        o.ints(rec, 2, "%d %d\n");
        if (text)
            fprintf(f, "%s\n", name);
        else
            fwrite(name, 1, (size_t)rec[1], f);
    }
    o.ints(zero, 2, "%d %d\n");
    int nijk = 0;
    vis_ConnectNumPartIJK(c, &nijk);
    for (int n = 1; n <= nijk; n++)
    {
        int pid = 0, ijk[3] = {0, 0, 0};
        vis_ConnectNthPartIJK(c, n, &pid, ijk);
        int rec[8] = {pid, ijk[0], ijk[1], ijk[2]};
        o.ints(rec, 4, "%d %d %d %d\n");
    }
    o.ints(zero, 4, "%d %d %d %d\n");
}

/* a full disk shows only in the error flag or at the close */
bool closeChecked(FILE* f)
{
    // The flag has to be read before fclose, after which the stream may not be touched. fclose
    // stands first in the return, so the file is closed even when an earlier write failed.
    const bool failed = ferror(f) != 0;
    return fclose(f) == 0 && !failed;
}

// Writes path.points and path.faces one after the other. It returns false at the first failure and
// leaves the reporting to the caller; a failure in the second file leaves the first on disk.
bool writePair(vis_Connect* c, const char* path)
{
    std::string pts = std::string(path) + ".points";
    std::string fcs = std::string(path) + ".faces";
    // Tested before either file is opened, so a path that is too long creates nothing. A path of
    // 249 characters still passes: 249 + 6 = 255.
    if (fcs.size() >= 256)
        return false;
    FILE* f = fopen(pts.c_str(), "wb");
    if (!f)
        return false;
    int nn = 0, ne = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    fprintf(f, "%d\n", nn);
    for (int i = 1; i <= nn; i++)
    {
        float x[1][3];
        vis_ConnectCoords(c, 1, &i, x);
        fprintf(f, " %e %e %e 0\n", x[0][0], x[0][1], x[0][2]);
    }
    if (!closeChecked(f))
        return false;
    f = fopen(fcs.c_str(), "wb");
    if (!f)
        return false;
    int maxn = 0;
    vis_ConnectMaxElemNode(c, &maxn);
    // At least three entries, because the line below reads ix[0] to ix[2] even if no element has
    // that many nodes.
    std::vector<int> ix((size_t)std::max(maxn, 3) + 1);
    fprintf(f, "%d\n", ne);
    for (int i = 1; i <= ne; i++)
    {
        int n = 0;
        vis_ConnectNumElemNode(c, i, &n);
        // Cleared for each element so that one with fewer than three nodes prints 0 for the rest
        // and not the nodes of the element before it.
        std::fill(ix.begin(), ix.end(), 0);
        if (n > 0 && n <= maxn)
            vis_ConnectElemNode(c, i, &n, ix.data());
        // The leading 3 is constant: the first three nodes are written whatever n is.
        fprintf(f, " 3 %d %d %d 0 0 0 0\n", ix[0], ix[1], ix[2]);
    }
    return closeChecked(f);
}

// Prints a readable table of nodes, then one of elements with their nodes, eight to a line.
void writeListing(vis_Connect* c, FILE* f)
{
    int nn = 0, ne = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    fprintf(f, "Node Listing\n");
    fprintf(f, " Node Id     CId            x           y           z\n");
    for (int i = 1; i <= nn; i++)
    {
        int uid = 0, cid = 0;
        vis_ConnectNodeAssoc(c, 10, 1, &i, &uid);
        vis_ConnectNodeAssoc(c, 4, 1, &i, &cid);
        float x[1][3];
        vis_ConnectCoords(c, 1, &i, x);
        fprintf(f, "%8d%8d%13.5e%13.5e%13.5e\n", uid, cid, x[0][0], x[0][1], x[0][2]);
    }
    fprintf(f, "\nElem Listing\n");
    fprintf(f, " Elem Id     PId  Connectivity\n");
    int maxn = 0;
    vis_ConnectMaxElemNode(c, &maxn);
    std::vector<int> ix((size_t)maxn + 1);
    for (int i = 1; i <= ne; i++)
    {
        int uid = 0, pid = 0;
        vis_ConnectElemAssoc(c, 10, 1, &i, &uid);
        vis_ConnectElemAssoc(c, 2, 1, &i, &pid);
        // Association 2 is preferred for the PId column; association 1 stands in when it gives 0.
        if (pid == 0)
            vis_ConnectElemAssoc(c, 1, 1, &i, &pid);
        fprintf(f, "%8d%8d", uid, pid);
        int n = 0;
        vis_ConnectNumElemNode(c, i, &n);
        if (n > maxn)
            n = 0;
        if (n > 0)
            vis_ConnectElemNode(c, i, &n, ix.data());
        for (int k = 0; k < n; k++)
        {
            fprintf(f, "%8d", ix[(size_t)k]);
            if ((k + 1) % 8 == 0 || k + 1 == n)
                fputc('\n', f);
        }
        // The loop above ends its own lines, but for an element without nodes it never ran, so the
        // line is closed here.
        if (n == 0)
            fputc('\n', f);
    }
    fputc('\n', f);
}

// Finds the coordinate extent in one pass and notes, for each axis, the association 10 id of the
// node at either end. Without nodes the extents and ids print as 0.
void writeSummary(vis_Connect* c, FILE* f)
{
    int nn = 0, ne = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    fprintf(f, "Node Summary\n");
    fprintf(f, "Number of nodes= %d\n", nn);
    fprintf(f, "Coordinate Extent\n");
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    int lid[3] = {0, 0, 0}, hid[3] = {0, 0, 0};
    for (int i = 1; i <= nn; i++)
    {
        float x[1][3];
        vis_ConnectCoords(c, 1, &i, x);
        int uid = 0;
        vis_ConnectNodeAssoc(c, 10, 1, &i, &uid);
        for (int k = 0; k < 3; k++)
        {
            // The first node seeds both ends. The comparisons are strict, so among equal values
            // the first node met is named: for x = 2, 5, 2 the minimum is credited to node 1, not
            // node 3.
            if (i == 1 || x[0][k] < lo[k])
            {
                lo[k] = x[0][k];
                lid[k] = uid;
            }
            if (i == 1 || x[0][k] > hi[k])
            {
                hi[k] = x[0][k];
                hid[k] = uid;
            }
        }
    }
    fprintf(f, "          Minimum  Node Id       Maximum  Node Id\n");
    const char* rows[3] = {"   x%13.5e %8d %13.5e %8d\n", "   y%13.5e %8d %13.5e %8d\n",
                           "   z%13.5e %8d %13.5e %8d\n"};
    for (int k = 0; k < 3; k++)
        fprintf(f, rows[k], lo[k], lid[k], hi[k], hid[k]);
    fprintf(f, "\nElem Summary\n");
    fprintf(f, "Number of elems= %d\n", ne);
    fprintf(f, "\n");
}
} // namespace vis_cmwrite

// The writer applies to all vis_Connect objects in the process. Passing NULL removes it, and the
// model types then fail with SYS_ERROR_OPERATION.
void vis_ConnectSetModelWriter(vis_ConnectModelWriter writer)
{
    vis_cmwrite::modelWriter() = writer;
}

// The type is checked before the path, so a bad type is what gets reported when both are wrong,
// and no file has been touched by then.
void vis_ConnectWrite(vis_Connect* c, int type, const char* path)
{
    using namespace vis_cmwrite;
    static const int modelTypes[8] = {11, 13, 14, 18, 20, 22, 25, 41};
    bool model = std::find(modelTypes, modelTypes + 8, type) != modelTypes + 8;
    if (!model && type != -1 && type != -2 && type != -10 && type != -16 && type != -17)
    {
        char msg[40];
        snprintf(msg, sizeof msg, "type= %d", type);
        c->ierr = SYS_ERROR_ENUM;
        vut_reportError("vis_ConnectWrite", SYS_ERROR_ENUM, msg);
        return;
    }
    if (!path)
    {
        c->ierr = SYS_ERROR_NULLOBJECT;
        vut_reportError("vis_ConnectWrite", SYS_ERROR_NULLOBJECT, "pathname= (null)");
        return;
    }
    if (model)
    {
        vis_ConnectModelWriter w = modelWriter();
        if (!w)
        {
            /* the model writers live outside the mesh library */
            char msg[40];
            snprintf(msg, sizeof msg, "type= %d", type);
            c->ierr = SYS_ERROR_OPERATION;
            vut_reportError("vis_ConnectWrite", SYS_ERROR_OPERATION, msg);
            return;
        }
        // A return of 1 is the one result turned into a file error here; other values pass without
        // any action.
        if (w(c, type, path) == 1)
            failText(c, SYS_ERROR_FILE, "pathname= %s", path);
        return;
    }
    if (type == -10)
    {
        if (!writePair(c, path))
            failText(c, SYS_ERROR_FILE, "pathname= %s", path);
        return;
    }
    // The summary and the listing append, so both can be gathered in one file by successive calls,
    // while the mesh forms replace what was there. Text meshes are opened with "wb" as well, which
    // keeps line ends the same on each platform.
    FILE* f = fopen(path, type == -16 || type == -17 ? "a+" : "wb");
    if (!f)
    {
        failText(c, SYS_ERROR_FILE, "pathname= %s", path);
        return;
    }
    if (type == -16)
        writeSummary(c, f);
    else if (type == -17)
        writeListing(c, f);
    else
        writeMesh(c, f, type == -1);
    // The writers return nothing, so a write that failed on the way is noticed here and nowhere
    // earlier.
    if (!closeChecked(f))
        failText(c, SYS_ERROR_FILE, "pathname= %s", path);
}
