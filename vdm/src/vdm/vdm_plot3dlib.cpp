/* vdm_plot3dlib.cpp - the PLOT3D reader library. */
#include "vdm_plot3dlib.h"

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_meshdef.h"
#include "vdm_readutil.h"
#include "vdm_resultdef.h"
#include "vis_connect.h"
#include "vis_gprop.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"
#include "vut_array.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace vdm_plot3dlibimpl
{
// Bit 0x10 in the first word is the same bit that openGrid and vdm_PLOT3DLibReadDataset test in
// frame.convention.
const unsigned keep[4] = {0x10, 0, 0, 0};

// Formats the message, keeps the code in frame.ierr and reports it under the library's name with
// op appended: "_OpenGrid" is reported as vdm_PLOT3DLib_OpenGrid, "Open" as vdm_PLOT3DLibOpen.
// Text beyond 1199 characters is cut by vsnprintf. Nothing is released here, so the caller has to
// return by itself and leave the cleanup to Close.
void fail(vdm_PLOT3DLib* p, const char* op, int code, const char* fmt, ...)
{
    char name[128], text[1200];
    snprintf(name, sizeof name, "vdm_PLOT3DLib%s", op);
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    p->frame.ierr = code;
    vut_reportError(name, code, text);
}

// Gives vis_IdTranEnd the void pointer signature that vsy_HashTableForEach calls when Close ends
// the face sets.
void endIdTran(void* t)
{
    vis_IdTranEnd((vis_IdTran*)t);
}

void freeArray(int* a)
{
    if (a)
        vut_freeMem(a);
}

// Clears the pointers and the block count along with the memory, so it can run again at any time:
// allocSizes starts with it and Term calls it after a Close.
void freeSizes(vdm_PLOT3DLib* p)
{
    freeArray(p->idim);
    freeArray(p->jdim);
    freeArray(p->kdim);
    freeArray(p->nvars);
    p->idim = p->jdim = p->kdim = p->nvars = NULL;
    p->numblock = 0;
}

// All or nothing: numblock is set only when the four arrays exist, so a loop over numblock has
// arrays to index. The entries are not initialised; readSizes has to fill them before they are
// used.
bool allocSizes(vdm_PLOT3DLib* p, int n)
{
    freeSizes(p);
    size_t bytes = sizeof(int) * (size_t)n;
    p->idim = (int*)vut_mallocMem(bytes);
    p->jdim = (int*)vut_mallocMem(bytes);
    p->kdim = (int*)vut_mallocMem(bytes);
    p->nvars = (int*)vut_mallocMem(bytes);
    if (!p->idim || !p->jdim || !p->kdim || !p->nvars)
    {
        freeSizes(p);
        return false;
    }
    p->numblock = n;
    return true;
}

// Runs the user's callback first and looks at the abort flag afterwards, so an abort requested
// inside the callback takes effect at once. The flag is cleared when it is honoured, which keeps
// one request from stopping the next operation too. False tells the caller to return; no error
// code is set for it.
bool progress(vdm_PLOT3DLib* p)
{
    if (p->frame.progress)
        p->frame.progress(p, p->frame.progressdata);
    if (p->frame.abort)
    {
        p->frame.abort = 0;
        return false;
    }
    return true;
}

// In layout 3 the three sizes are node, triangle and tetrahedron counts, so idim alone is the
// number of points. Otherwise the product is formed in 64 bits: 2000 x 2000 x 2000 is
// 8,000,000,000 and would overflow an int.
int64_t blockPoints(const vdm_PLOT3DLib* p, int b)
{
    if (p->openlayout == 3)
        return p->idim[b];
    return (int64_t)p->idim[b] * p->jdim[b] * p->kdim[b];
}

// Layout 3 counts triangles plus tetrahedra. In a structured block a flat j or k direction counts
// as one layer, while a flat i direction gives no elements: 5 x 4 x 1 gives 4 * 3 * 1 = 12, and 1
// x 4 x 4 gives 0. openGrid sums the result for the mesh size and moves its element offset by it.
int64_t blockElems(const vdm_PLOT3DLib* p, int b)
{
    if (p->openlayout == 3)
        return (int64_t)p->jdim[b] + p->kdim[b];
    int64_t j = p->jdim[b] > 1 ? p->jdim[b] - 1 : 1;
    int64_t k = p->kdim[b] > 1 ? p->kdim[b] - 1 : 1;
    return (int64_t)(p->idim[b] > 1 ? p->idim[b] - 1 : 0) * j * k;
}

/* reads the block sizes: cnt ints per block, the missing ones 1, then nvar
   when asked */
bool readSizes(vdm_PLOT3DLib* p, int cnt, bool withvars)
{
    int err = 0;
    for (int b = 0; b < p->numblock; b++)
    {
        // Sizes the file does not give stay 1: with cnt 2, a block of "30 20" becomes 30 x 20 x 1.
        int v[4] = {1, 1, 1, 0};
        vdm_PLOT3DLibioReadInt(&p->io, cnt, v, &err);
        if (withvars)
            vdm_PLOT3DLibioReadInt(&p->io, 1, &v[3], &err);
        if (err)
            return false;
        // Zero passes here because an unstructured block may lack triangles or tetrahedra;
        // openGrid turns zero sizes down for the structured layouts.
        for (int i = 0; i < 3; i++)
            if (v[i] < 0 || v[i] > VDM_PLOT3D_MAXSIZE)
                return false;
        p->idim[b] = v[0];
        p->jdim[b] = v[1];
        p->kdim[b] = v[2];
        // Without a count in the file 5 stands in, the number of Q arrays in 3D; openSolution
        // replaces it by sdim + 2 for Q files, and grids make no use of it.
        p->nvars[b] = withvars ? v[3] : 5;
        if (withvars && (v[3] < 1 || v[3] > VDM_PLOT3D_MAXSIZE))
            return false;
    }
    return true;
}

/* Binary files say their precision (and the grid's blanking) by their
   length: the bytes after the header, or the next record's length, fit
   only one combination when the values are 4 or 8 bytes wide. Answers
   -1 when the length does not decide. */
int decideBySize(vdm_PLOT3DLib* p, const std::vector<int64_t>& valuesPerBlock,
                 const std::vector<int64_t>& intsPerBlock, bool firstRecordOnly, int* blank)
{
    vdm_PLOT3DLibio* io = &p->io;
    int found = -1, count = 0;
    int64_t len = -1, avail = -1;
    // Record files tell the length of the next record, while plain binary only offers the bytes
    // left in the whole file. Those bytes cannot answer for a first record alone, and text has no
    // fixed width, so both cases end with -1.
    if (io->s.kind == VDM_PLOT3D_RECORD4 || io->s.kind == VDM_PLOT3D_RECORD8)
        len = vdm_PLOT3DLibioNextRecordLength(io);
    else if (io->s.kind == VDM_PLOT3D_BINARY && !firstRecordOnly)
        avail = io->filesize - vut_ftell(io->file);
    else
        return -1;
    // Tries the four combinations of value width and blanking. For one 3D block of 10 x 10 x 10
    // there are 3000 values and 1000 blanking ints, so the candidates are 12000, 16000, 24000 and
    // 28000 bytes; a length of 16000 means single precision with blanking.
    for (int w = 4; w <= 8; w += 4)
        for (int bl = 0; bl <= 1; bl++)
        {
            // Callers without blanking, such as solutions, pass an empty list, so just the two
            // widths are compared.
            if (bl && intsPerBlock.empty())
                continue;
            bool ok = false;
            if (len >= 0)
            {
                // The next record is compared with block 0 alone, whereas plain binary below needs
                // the sum over all blocks.
                int64_t need = valuesPerBlock[0] * w + (bl ? intsPerBlock[0] * 4 : 0);
                ok = need == len;
            }
            else
            {
                int64_t need = 0;
                for (size_t b = 0; b < valuesPerBlock.size(); b++)
                    need += valuesPerBlock[b] * w + (bl ? intsPerBlock[b] * 4 : 0);
                ok = need == avail;
            }
            if (ok)
            {
                // The answer is 1 for single precision and 0 for double, the same meaning as
                // p->single.
                found = w == 4 ? 1 : 0;
                *blank = bl;
                count++;
            }
        }
    // Two matches are as undecided as none. Since *blank is set at any match, it has a meaning
    // only when the answer is not -1.
    return count == 1 ? found : -1;
}

// Stores one element: its shape, its nodes and four associations, where 10 repeats the element's
// own id. ix must hold as many 1-based node ids as the shape has nodes. Kind and zone are 1 and 0
// for ordinary cells, 4 and 0 for lines, and 14 and 3 for triangles that come with tetrahedra.
void setElem(vis_Connect* c, int id, int shape, const int* ix, int part, int kind, int zone)
{
    vis_ConnectSetTopology(c, id, shape, 0, 0, 0);
    vis_ConnectSetElemNode(c, id, ix);
    vis_ConnectSetElemAssoc(c, 3, id, part);
    vis_ConnectSetElemAssoc(c, 10, id, id);
    vis_ConnectSetElemAssoc(c, 0, id, kind);
    vis_ConnectSetElemAssoc(c, 12, id, zone);
}

// Creates an id set for n entries and files it in facesets under its number, from where Close ends
// it. The number must be unused, which faceSets ensures by counting up over all blocks. The caller
// still has to fill entries 1 to n.
vis_IdTran* newSet(vdm_PLOT3DLib* p, int number, int n, int child)
{
    vis_IdTran* t = vis_IdTranBegin();
    if (!t)
        return NULL;
    vis_IdTranDef(t, n);
    char name[32];
    snprintf(name, sizeof name, "set %d", number);
    vis_IdTranSetName(t, name);
    vis_IdTranSetType(t, 14);
    vis_IdTranSetSpec(t, 3);
    vis_IdTranSetEntType(t, 4, child);
    vsy_HashTableInsert(p->facesets, number, t);
    return t;
}

/* the boundary cells of a structured block: element ids from e0 + 1, with
   the local face (3D) or edge (2D) each boundary is */
void faceSets(vdm_PLOT3DLib* p, int b, int e0, int* setnumber)
{
    int64_t I = p->idim[b], J = p->jdim[b], K = p->kdim[b];
    // Blocks that are a row of points, or flat in i, get no sets.
    if (J <= 1 || I <= 1)
        return;
    int64_t ci = I - 1, cj = J - 1;
    // Turns zero-based cell indices into an element id, with i running fastest as in
    // structuredElems. For a 4 x 3 x 3 block ci is 3 and cj is 2, so with e0 = 0 cell(2, 1, 1) is
    // 1 + 2 + 3 * (1 + 2 * 1) = 12, the last of its 12 cells.
    auto cell = [&](int64_t i, int64_t j, int64_t k) { return e0 + 1 + (int)(i + ci * (j + cj * k)); };
    if (K > 1)
    {
        int64_t ck = K - 1;
        for (int face = 1; face <= 6; face++)
        {
            // Faces 1 and 2 span i by j at the low and high k end, 3 and 4 span i by k at the ends
            // of j, and 5 and 6 span j by k at the ends of i.
            int64_t na = face <= 2 ? ci : (face <= 4 ? ci : cj);
            int64_t nb = face <= 2 ? cj : ck;
            // The number is raised through the pointer, so it runs on between blocks: two 3D
            // blocks own sets 1 to 6 and 7 to 12.
            vis_IdTran* t = newSet(p, ++*setnumber, (int)(na * nb), 3);
            if (!t)
                return;
            int n = 0;
            for (int64_t bb = 0; bb < nb; bb++)
                for (int64_t a = 0; a < na; a++)
                {
                    int id = 0;
                    if (face == 1)
                        id = cell(a, bb, 0);
                    else if (face == 2)
                        id = cell(a, bb, ck - 1);
                    else if (face == 3)
                        id = cell(a, 0, bb);
                    else if (face == 4)
                        id = cell(a, cj - 1, bb);
                    else if (face == 5)
                        id = cell(0, a, bb);
                    else
                        id = cell(ci - 1, a, bb);
                    n++;
                    vis_IdTranSetId(t, n, id);
                    vis_IdTranSetEnt(t, n, face);
                }
        }
        return;
    }
    for (int edge = 1; edge <= 4; edge++)
    {
        // Edges go round the block: 1 and 3 run along i at the low and high j end, 2 and 4 along j
        // at the high and low i end. The edge number is stored with each cell as its local edge.
        int64_t na = (edge == 1 || edge == 3) ? ci : cj;
        vis_IdTran* t = newSet(p, ++*setnumber, (int)na, 2);
        if (!t)
            return;
        for (int64_t a = 0; a < na; a++)
        {
            int id = edge == 1 ? cell(a, 0, 0)
                     : edge == 2 ? cell(ci - 1, a, 0)
                     : edge == 3 ? cell(a, cj - 1, 0)
                                 : cell(0, a, 0);
            vis_IdTranSetId(t, (int)a + 1, id);
            vis_IdTranSetEnt(t, (int)a + 1, edge);
        }
    }
}

/* the elements of structured block b: nodes from n0 + 1, elements from
   e0 + 1 */
void structuredElems(vdm_PLOT3DLib* p, int b, int n0, int e0)
{
    vis_Connect* c = p->own;
    int I = p->idim[b], J = p->jdim[b], K = p->kdim[b];
    int e = e0, ix[8];
    // Agrees with blockElems, which counts no elements for a block flat in i.
    if (I <= 1)
        return;
    if (J == 1)
    {
        // Neighbouring points are joined: with n0 = 0 and 5 points the lines are 1-2, 2-3, 3-4 and
        // 4-5.
        for (int i = 1; i < I; i++)
        {
            ix[0] = n0 + i;
            ix[1] = n0 + i + 1;
            setElem(c, ++e, SYS_SHAPE_LINE, ix, b + 1, 4, 0);
        }
        return;
    }
    if (K == 1)
    {
        for (int j = 1; j < J; j++)
            for (int i = 1; i < I; i++)
            {
                // n is the cell's low corner and the four nodes go round the cell. With I = 4 and
                // n0 = 0, the cell i = 2, j = 2 has n = 6 and nodes 6, 7, 11, 10.
                int n = n0 + i + (j - 1) * I;
                ix[0] = n;
                ix[1] = n + 1;
                ix[2] = n + 1 + I;
                ix[3] = n + I;
                setElem(c, ++e, SYS_SHAPE_QUADRILATERAL, ix, b + 1, 1, 0);
            }
        return;
    }
    for (int k = 1; k < K; k++)
        for (int j = 1; j < J; j++)
            for (int i = 1; i < I; i++)
            {
                // The bottom face is numbered as for a quadrilateral and the top face follows in
                // the same turn, I * J nodes further on. For a 4 x 3 x K block the first cell has
                // nodes 1, 2, 6, 5 and 13, 14, 18, 17.
                int n = n0 + i + I * ((j - 1) + (k - 1) * J);
                int m = n + I * J;
                ix[0] = n;
                ix[1] = n + 1;
                ix[2] = n + 1 + I;
                ix[3] = n + I;
                ix[4] = m;
                ix[5] = m + 1;
                ix[6] = m + 1 + I;
                ix[7] = m + I;
                setElem(c, ++e, SYS_SHAPE_HEXAHEDRON, ix, b + 1, 1, 0);
            }
}

/* the triangles and tetrahedra of unstructured block b; node numbers count
   within the block and must lie in it */
bool unstructuredElems(vdm_PLOT3DLib* p, int b, int n0, int e0)
{
    vis_Connect* c = p->own;
    // The three size arrays hold other things here: nodes, triangles and tetrahedra of the block.
    int nn = p->idim[b], ntri = p->jdim[b], ntet = p->kdim[b];
    std::vector<int> v;
    int err = 0, e = e0;
    if (ntri > 0)
    {
        v.resize((size_t)ntri * 4);
        // One read takes the 3 * ntri node numbers and the ntri tags that follow them. 4 * ntri
        // fits an int because openGrid keeps the element total below INT_MAX / 4.
        vdm_PLOT3DLibioReadInt(&p->io, 4 * ntri, v.data(), &err);
        if (err)
            return false;
        for (int t = 0; t < ntri; t++)
        {
            int ix[3];
            for (int k = 0; k < 3; k++)
            {
                // The number is tested before n0 is added; otherwise a bad one could silently
                // point at a node of another block.
                int node = v[(size_t)3 * t + k];
                if (node < 1 || node > nn)
                    return false;
                ix[k] = n0 + node;
            }
            // Tags come after all the triples: with 10 triangles the tag of triangle index 2 is at
            // 3 * 10 + 2 = 32. It becomes the element's part.
            int tag = v[(size_t)3 * ntri + t];
            // Triangles that stand alone are the mesh itself, with kind 1 and zone 0; beside
            // tetrahedra they are marked with kind 14 and zone 3.
            setElem(c, ++e, SYS_SHAPE_TRIANGLE, ix, tag, ntet > 0 ? 14 : 1, ntet > 0 ? 3 : 0);
        }
    }
    if (ntet > 0)
    {
        v.resize((size_t)ntet * 4);
        vdm_PLOT3DLibioReadInt(&p->io, 4 * ntet, v.data(), &err);
        if (err)
            return false;
        // e goes on from the triangles, so a block's tetrahedra have the higher element ids. Their
        // part is the block number.
        for (int t = 0; t < ntet; t++)
        {
            int ix[4];
            for (int k = 0; k < 4; k++)
            {
                int node = v[(size_t)4 * t + k];
                if (node < 1 || node > nn)
                    return false;
                ix[k] = n0 + node;
            }
            setElem(c, ++e, SYS_SHAPE_TETRAHEDRON, ix, b + 1, 1, 0);
        }
    }
    return true;
}

/* reads the coordinates (and blanking) of block b into xyz (dim arrays of
   the block's points) and blank */
bool readCoords(vdm_PLOT3DLib* p, int b, int dim, double* xyz, int* blank)
{
    int err = 0;
    int64_t n = blockPoints(p, b);
    // Layout 2 stores a k plane at a time: its coordinates by dimension, then its blanking. The
    // planes are spread so that xyz ends up arranged as for the other layouts. In a 10 x 5 x 3
    // block n is 150 and plane is 50, so y of plane k = 2 goes to 150 + 100 = 250.
    if (p->openlayout == 2)
    {
        int64_t plane = (int64_t)p->idim[b] * p->jdim[b];
        for (int k = 0; k < p->kdim[b] && !err; k++)
        {
            for (int d = 0; d < dim && !err; d++)
                vdm_PLOT3DLibioReadFloat(&p->io, (int)plane, xyz + d * n + k * plane, &err);
            if (p->iblank && !err)
                vdm_PLOT3DLibioReadInt(&p->io, (int)plane, blank + k * plane, &err);
        }
        return !err;
    }
    for (int d = 0; d < dim && !err; d++)
        vdm_PLOT3DLibioReadFloat(&p->io, (int)n, xyz + d * n, &err);
    // Unstructured blocks have no blanking array, so the flag is ignored for them.
    if (p->iblank && p->openlayout != 3 && !err)
        vdm_PLOT3DLibioReadInt(&p->io, (int)n, blank, &err);
    return !err;
}

// Reads the whole grid into own while opening: sizes, checks against the file, precision and
// blanking, then nodes and elements block by block, and last the dataset declarations. Open has
// set frame.open before this runs, so a failure just returns and leaves what was made for Close to
// release.
void openGrid(vdm_PLOT3DLib* p)
{
    const char* op = "_OpenGrid";
    p->own = vis_ConnectBegin();
    p->gprop = vis_GPropBegin();
    if (!p->own || !p->gprop)
    {
        fail(p, op, SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->frame.inuse = p->own;
    vis_GPropSetValuec(p->gprop, 5, "PLOT3D");
    vis_GPropSetValuei(p->gprop, 2, p->frame.open);
    // The user's settings go in as starting values and the detected ones come back in the same
    // variables, so lay and dim must be used from here on, not the fields of p.
    int gt = p->gridtype, lay = p->layout, dim = p->dimension, nb = 0, err = 0;
    vdm_PLOT3DLibioDetect(&p->io, &gt, &lay, &dim, &nb, &err);
    if (err || nb < 1 || (int64_t)nb > p->io.filesize)
    {
        fail(p, op, SYS_ERROR_FORMAT, "Initial file check");
        return;
    }
    if (dim == 1)
    {
        fail(p, op, SYS_ERROR_OPERATION, "One dimensional format not supported");
        return;
    }
    p->opendim = dim;
    p->openlayout = lay;
    if (!allocSizes(p, nb))
    {
        fail(p, op, SYS_ERROR_MEMORY, "Allocation");
        return;
    }
    // Layout 3 has three counts per block whatever the dimension.
    if (!readSizes(p, lay == 3 ? 3 : dim, false))
    {
        fail(p, op, SYS_ERROR_FORMAT, "Read dimensions");
        return;
    }
    /* the sizes must fit the file before anything is allocated for them:
       at least 4 bytes (binary) or 1 character (text) per value */
    int64_t nodes = 0, elems = 0, maxn = 0;
    int64_t left = p->io.filesize - vut_ftell(p->io.file);
    int64_t minbytes = p->io.s.kind >= VDM_PLOT3D_TEXT ? 1 : 4;
    std::vector<int64_t> values, ints;
    for (int b = 0; b < nb; b++)
    {
        if (lay != 3 && (p->idim[b] < 1 || p->jdim[b] < 1 || p->kdim[b] < 1))
        {
            fail(p, op, SYS_ERROR_FORMAT, "Read dimensions");
            return;
        }
        int64_t n = blockPoints(p, b);
        nodes += n;
        elems += blockElems(p, b);
        maxn = n > maxn ? n : maxn;
        values.push_back(n * dim);
        ints.push_back(n);
        // Tested inside the loop, so the sums stop growing at the first block that is too large.
        // The INT_MAX / 4 limits also keep the later int casts and the 4 * count reads in range. A
        // binary 3D block of 100 x 100 x 100 needs at least 12,000,000 bytes after the header.
        if (nodes >= INT_MAX / 4 || elems >= INT_MAX / 4 || nodes * dim * minbytes > left)
        {
            fail(p, op, SYS_ERROR_FORMAT, "Read dimensions");
            return;
        }
    }
    /* a grid without cells has nothing the kit's mesh datasets can hold */
    if (nodes == 0 || elems == 0)
    {
        fail(p, op, SYS_ERROR_FORMAT, "Read dimensions");
        return;
    }
    p->maxblock = (int)maxn;
    p->frame.numnode = (int)nodes;
    p->frame.numelem = (int)elems;
    int dbl = (p->frame.convention & 0x10) != 0;
    vis_ConnectDef(p->own, (int)nodes, (int)elems);
    if (dbl)
        vis_ConnectPre(p->own, 4);
    /* precision and blanking: by the file's length where it decides, else
       by probing what follows the header and the first block */
    int blank = 0;
    // values and ints count whole blocks, which is how layout 1 stores them; the other layouts go
    // straight to probing.
    int single = lay == 1 ? decideBySize(p, values, ints, false, &blank) : -1;
    bool probeBlank = !p->iblankset && lay != 3;
    if (single >= 0)
    {
        // Blanking the user asked for wins over what the length says; the precision is taken from
        // the length either way.
        if (!p->iblankset)
            p->iblank = blank;
        probeBlank = false;
    }
    else
    {
        // The probe needs the length of the first stored array: one k plane in layout 2, the whole
        // block otherwise.
        int64_t first = lay == 2 ? (int64_t)p->idim[0] * p->jdim[0] : blockPoints(p, 0);
        single = vdm_PLOT3DLibioProbeSingle(&p->io, first);
    }
    p->single = single;
    // The reader state carries the flag as well, and it must be there before any coordinates are
    // read.
    p->io.s.single = single;

    std::vector<double> xyz;
    std::vector<int> bl;
    try
    {
        // One pair of buffers, sized for the largest block, serves all blocks. A failed allocation
        // arrives as an exception and is turned into an error code here.
        xyz.resize((size_t)maxn * dim);
        bl.resize((size_t)maxn);
    }
    catch (...)
    {
        fail(p, op, SYS_ERROR_MEMORY, "Allocation");
        return;
    }
    int setnumber = 0;
    int n0 = 0, e0 = 0;
    for (int b = 0; b < nb; b++)
    {
        // Whether blanking follows the coordinates can only be seen behind them, so the first
        // arrays are read for their position alone, each one overwriting the last, and the
        // integers after them are probed. limit, the largest of the block count and all
        // dimensions, is the bound handed to the probe.
        if (b == 0 && probeBlank)
        {
            vdm_PLOT3DLibioSave(&p->io);
            /* the probe below saves its own position */
            vdm_PLOT3DLibioState start = p->io.saved;
            int64_t n = lay == 2 ? (int64_t)p->idim[0] * p->jdim[0] : blockPoints(p, 0);
            int e2 = 0;
            for (int d = 0; d < dim && !e2; d++)
                vdm_PLOT3DLibioReadFloat(&p->io, (int)n, xyz.data(), &e2);
            int limit = nb;
            for (int k = 0; k < nb; k++)
            {
                limit = p->idim[k] > limit ? p->idim[k] : limit;
                limit = p->jdim[k] > limit ? p->jdim[k] : limit;
                limit = p->kdim[k] > limit ? p->kdim[k] : limit;
            }
            p->iblank = !e2 && vdm_PLOT3DLibioProbeIblank(&p->io, n, limit);
            // Going back to the state from before the coordinates lets readCoords take block 0
            // from its start.
            p->io.saved = start;
            vdm_PLOT3DLibioRestore(&p->io);
        }
        int64_t n = blockPoints(p, b);
        if (!readCoords(p, b, dim, xyz.data(), bl.data()))
        {
            fail(p, op, SYS_ERROR_FORMAT, "Read coordinates");
            return;
        }
        snprintf(p->frame.text, sizeof p->frame.text, "grid %d", b + 1);
        // An abort here or after the nodes are stored returns before any dataset is declared.
        if (!progress(p))
            return;
        for (int64_t i = 0; i < n; i++)
        {
            // xyz holds one dimension after the other: with n = 150, point i = 3 has x at 3, y at
            // 153 and z at 303. Dimensions the file lacks become 0.
            double x[3] = {xyz[(size_t)i], dim > 1 ? xyz[(size_t)(n + i)] : 0.0,
                           dim > 2 ? xyz[(size_t)(2 * n + i)] : 0.0};
            int id = n0 + (int)i + 1;
            vis_ConnectSetCoordsdv(p->own, id, x);
            vis_ConnectSetNodeAssoc(p->own, 10, id, id);
            if (p->iblank && lay != 3)
                vis_ConnectSetNodeAssoc(p->own, 6, id, bl[(size_t)i]);
        }
        if (!progress(p))
            return;
        if (lay == 3)
        {
            if (!unstructuredElems(p, b, n0, e0))
            {
                fail(p, op, SYS_ERROR_FORMAT, "Read coordinates");
                return;
            }
        }
        else
        {
            structuredElems(p, b, n0, e0);
            // The part number matches the b + 1 that structuredElems gave to the elements.
            int ijk[3] = {p->idim[b], p->jdim[b], p->kdim[b]};
            vis_ConnectSetPartIJK(p->own, b + 1, ijk);
            faceSets(p, b, e0, &setnumber);
        }
        // Ids run on between blocks: after a block of 150 nodes the next one begins at node 151.
        n0 += (int)n;
        e0 += (int)blockElems(p, b);
    }
    vdm_Library* lib = p->frame.library;
    vdm_LibraryDefConnect(p->own, lib, dbl ? 16 : 0, 1040);
    if (setnumber > 0)
        vdm_LibraryDefFaceSets(p->facesets, lib);
    vdm_LibraryDefGProp(p->gprop, lib);
    if (p->iblank && lay != 3)
    {
        vdm_Dataset* d = vdm_DatasetBegin();
        if (d)
        {
            vdm_DatasetDef(d, "IBLANK.N", nodes, 1, (int)nodes, SYS_INTEGER);
            vdm_DatasetSetKind(d, 1034);
            vdm_LibraryAppendDataset(lib, d);
        }
    }
    vdm_LibraryNumDataset(lib, &p->frame.numdataset);
    // The final callback sees 2; the value becomes 3 only when that callback did not abort.
    p->frame.intanswer = 2;
    if (!progress(p))
        return;
    p->frame.intanswer = 3;
}

// Checks a solution file against the mesh given in frame.connect and declares its datasets. No
// values are read here except by probing; the position behind the header is kept for readSolution,
// which reads them on request.
void openSolution(vdm_PLOT3DLib* p)
{
    const char* op = "_OpenSolution";
    if (!p->frame.connect)
    {
        fail(p, op, SYS_ERROR_FORMAT, "Solution not appended");
        return;
    }
    p->frame.inuse = p->frame.connect;
    vis_ConnectNumber(p->frame.inuse, 1, &p->frame.numnode);
    vis_ConnectNumber(p->frame.inuse, 4, &p->frame.numelem);
    int gt = p->gridtype, lay = 0, dim = 0, nb = 0, err = 0;
    vdm_PLOT3DLibioDetect(&p->io, &gt, &lay, &dim, &nb, &err);
    if (err || nb < 1 || (int64_t)nb > p->io.filesize)
    {
        fail(p, op, SYS_ERROR_FORMAT, "Initial file check");
        return;
    }
    bool func = p->resulttype == 2;
    /* a 2D file gives two sizes a block, and its Q arrays are density, two
       momentum components and energy: read as 3D its values would be
       wrong without a word */
    int sdim = dim == 2 ? 2 : 3;
    if (!allocSizes(p, nb) || !readSizes(p, sdim, func))
    {
        fail(p, op, SYS_ERROR_FORMAT, "Read dimensions");
        return;
    }
    p->openlayout = 1;
    p->opendim = sdim;
    /* the values are written into the caller's node buffer: the blocks
       must cover the given mesh's nodes exactly */
    int64_t points = 0, maxn = 0;
    int maxv = 0;
    std::vector<int64_t> values, none;
    for (int b = 0; b < nb; b++)
    {
        int64_t n = blockPoints(p, b);
        points += n;
        // Leaving early keeps points above numnode, so the comparison after the loop reports the
        // mismatch.
        if (points > p->frame.numnode)
            break;
        maxn = n > maxn ? n : maxn;
        maxv = p->nvars[b] > maxv ? p->nvars[b] : maxv;
        if (!func)
            p->nvars[b] = sdim + 2;
        // A function block holds its variables only, a Q block four free-stream reals before its
        // arrays: 10 points in 3D make 4 + 5 * 10 = 54 values.
        values.push_back(func ? n * p->nvars[b] : 4 + p->nvars[b] * n);
    }
    if (points != p->frame.numnode)
    {
        fail(p, op, SYS_ERROR_FORMAT, "Read dimensions");
        return;
    }
    p->maxblock = (int)maxn;
    p->maxvars = maxv;
    int blank = 0;
    int single = decideBySize(p, values, none, false, &blank);
    if (single < 0)
    {
        std::vector<int64_t> first(1, values[0]);
        single = decideBySize(p, first, none, true, &blank);
    }
    if (single < 0 && !func)
    {
        /* the record of the free-stream values: four reals */
        int64_t len = vdm_PLOT3DLibioNextRecordLength(&p->io);
        // Four reals take 16 bytes in single and 32 in double precision, so this record alone
        // settles the width.
        if (len == 16 || len == 32)
            single = len == 16;
    }
    if (single < 0)
        single = vdm_PLOT3DLibioProbeSingle(&p->io, blockPoints(p, nb - 1));
    p->single = single;
    p->io.s.single = single;
    snprintf(p->frame.text, sizeof p->frame.text, "%s", p->filename);
    if (!progress(p))
        return;
    int first[2] = {p->frame.first[0], p->frame.first[1]};
    int ids[2] = {1, 0};
    const int offset[2] = {p->frame.params[1], p->frame.params[2]};
    vdm_IdRangeCombine(p->frame.params[0], offset, first, ids);
    p->frame.first[0] = first[0];
    p->frame.first[1] = first[1];
    // The order is fixed: readSolution tells the Q datasets apart by position, with density 0, the
    // three-component momentum 1 and energy 2.
    static const int qprefix[3] = {8, 4, 46}, qcomp[3] = {1, 3, 1};
    int count = func ? 1 : 3;
    for (int k = 0; k < count; k++)
    {
        vdm_Dataset* d = NULL;
        vdm_DatasetDefNodeData(func ? p->contents : qprefix[k], 0, NULL, NULL, 0, 0, 0, 0,
                               func ? 1 : qcomp[k], p->frame.numnode, ids[0], ids[1], 0, &d);
        if (!d)
            continue;
        vdm_DatasetSetDataSource(d, p->filename);
        vdm_LibraryAppendDataset(p->frame.library, d);
    }
    vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
    // Precision is known and the header is behind us, so this state is where each later read
    // starts.
    vdm_PLOT3DLibioSave(&p->io);
    p->datastate = p->io.saved;
    p->datastart = p->datastate.position;
    p->frame.intanswer = 3;
}

/* reads which of the own datasets idst is (0 DENS or the function, 1 V,
   2 ENERGY_DENSITY) block by block into values */
void readSolution(vdm_PLOT3DLib* p, int idst, float* values)
{
    vdm_PLOT3DLibio* io = &p->io;
    // Restoring the state and the file position together lets datasets be read in any order and
    // more than once.
    io->s = p->datastate;
    vut_fseek(io->file, p->datastart, SEEK_SET);
    std::vector<double> buf;
    try
    {
        // At least 4 values, since the free-stream record is read into the same buffer even for
        // smaller blocks.
        buf.resize((size_t)(p->maxblock > 4 ? p->maxblock : 4));
    }
    catch (...)
    {
        fail(p, "ReadDataset", SYS_ERROR_MEMORY, "Allocation");
        return;
    }
    bool func = p->resulttype == 2;
    int64_t o = 0;
    int err = 0;
    int64_t width = io->s.single ? 4 : 8;
    for (int b = 0; b < p->numblock; b++)
    {
        int64_t n = blockPoints(p, b);
        // The four free-stream values are read only to get past them.
        if (!func)
            vdm_PLOT3DLibioReadFloat(io, 4, buf.data(), &err);
        int arrays = p->nvars[b];
        int last = arrays - 1; /* energy */
        for (int v = 0; v < arrays && !err; v++)
        {
            // In 3D the arrays are 0 density, 1 to 3 momentum and 4 energy; in 2D they are 0, 1 to
            // 2 and 3. Of a function file just the first variable is delivered.
            bool wanted = func ? v == 0
                               : (idst == 0 ? v == 0 : (idst == 1 ? v >= 1 && v < last : v == last));
            // Plain binary can jump over an unwanted array: 150 doubles are 1200 bytes. Records
            // and text have to be read through to find their end.
            if (!wanted && io->s.kind == VDM_PLOT3D_BINARY)
            {
                if (vut_fseek(io->file, n * width, SEEK_CUR) != 0)
                    err = 1;
                continue;
            }
            vdm_PLOT3DLibioReadFloat(io, (int)n, buf.data(), &err);
            if (err || !wanted)
                continue;
            for (int64_t j = 0; j < n; j++)
            {
                if (!func && idst == 1)
                {
                    // Components are interleaved by node: with o = 100, j = 5 and v = 2 the value
                    // lands at 3 * 105 + 1 = 316.
                    values[3 * (o + j) + (v - 1)] = (float)buf[(size_t)j];
                    if (last == 3)
                        values[3 * (o + j) + 2] = 0.0f; /* 2D: no z momentum */
                }
                else
                    values[o + j] = (float)buf[(size_t)j];
            }
        }
        if (err)
        {
            fail(p, "ReadDataset", SYS_ERROR_FILE, "idst= %d", idst);
            return;
        }
        // Blocks fill the node buffer one after another, the same order in which openGrid numbers
        // nodes.
        o += n;
    }
}
} // namespace vdm_plot3dlibimpl

using vdm_plot3dlibimpl::fail;

// A failed allocation is reported by Init, and the result is then NULL. The object is to be given
// back with vdm_PLOT3DLibEnd.
vdm_PLOT3DLib* vdm_PLOT3DLibBegin(void)
{
    vdm_PLOT3DLib* p = (vdm_PLOT3DLib*)vut_mallocMem(sizeof(vdm_PLOT3DLib));
    vdm_PLOT3DLibInit(p);
    return p;
}

void vdm_PLOT3DLibInit(vdm_PLOT3DLib* p)
{
    if (!p)
    {
        vut_reportError("PLOT3DLib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // Zeroing comes before the frame is set up; it makes the pointers null and the library not
    // open, which Term and Close rely on.
    memset(p, 0, sizeof *p);
    vdm_LibFrameInit(&p->frame, "vdm_PLOT3DLib", VDM_LIBFRAME_STATUS_B, vdm_plot3dlibimpl::keep,
                     NULL);
    // The default is a Q file. contents matters only once the result type is 2, as openSolution
    // uses it for function files alone.
    p->resulttype = 1;
    p->contents = 28;
}

// Releases what the object holds but not the object, which suits one set up in place with Init;
// End also frees the memory.
void vdm_PLOT3DLibTerm(vdm_PLOT3DLib* p)
{
    /* a library still open gives everything back as Close does */
    if (p->frame.open)
        vdm_PLOT3DLibClose(p);
    vdm_plot3dlibimpl::freeSizes(p);
}

void vdm_PLOT3DLibEnd(vdm_PLOT3DLib* p)
{
    if (!p)
        return;
    vdm_PLOT3DLibTerm(p);
    vut_freeMem(p);
}

int vdm_PLOT3DLibError(vdm_PLOT3DLib* p)
{
    return vdm_LibFrame_Error(p);
}

void vdm_PLOT3DLibOpen(vdm_PLOT3DLib* p, int domain, const char* path, int libtype)
{
    if (!vdm_LibFrameOpenCheck(&p->frame, domain))
        return;
    if (libtype != VDM_PLOT3D_GRID && libtype != VDM_PLOT3D_SOLUTION)
    {
        fail(p, "Open", SYS_ERROR_ENUM, "libtype= %d", libtype);
        return;
    }
    if (!path)
        path = "";
    FILE* f = fopen(path, "rb");
    if (!f)
    {
        fail(p, "Open", SYS_ERROR_FILE, "filename= %s", path);
        return;
    }
    p->frame.library = vdm_LibraryBegin();
    p->facesets = vsy_HashTableBegin();
    // frame.open is not set yet and Close refuses a library that is not open, so this failure has
    // to undo its own work.
    if (!p->frame.library || !p->facesets)
    {
        fclose(f);
        vdm_LibraryEnd(p->frame.library);
        vsy_HashTableEnd(p->facesets);
        p->frame.library = NULL;
        p->facesets = NULL;
        fail(p, "Open", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    vdm_LibraryDef(p->frame.library, path, libtype);
    const char* slash = strrchr(path, '/');
    // Only the last part of the path is kept; it becomes the data source named in the solution's
    // datasets.
    snprintf(p->filename, sizeof p->filename, "%s", slash ? slash + 1 : path);
    // Set before the file is examined. When the grid or solution is then refused, the library
    // still counts as open and holds its file until Close.
    p->frame.open = libtype;
    p->frame.numdataset = 0;
    p->frame.first[0] = p->frame.first[1] = p->frame.first[2] = -1;
    vdm_PLOT3DLibioInit(&p->io, f);
    if (libtype == VDM_PLOT3D_GRID)
        vdm_plot3dlibimpl::openGrid(p);
    else
        vdm_plot3dlibimpl::openSolution(p);
}

void vdm_PLOT3DLibClose(vdm_PLOT3DLib* p)
{
    if (!p->frame.open)
    {
        fail(p, "Close", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    p->frame.numdataset = 0;
    if (p->io.file)
        fclose(p->io.file);
    p->io.file = NULL;
    vis_GPropEnd(p->gprop);
    p->gprop = NULL;
    // With frame.mode2 set the mesh outlives the library: only the pointer to it is dropped here.
    if (p->own && !p->frame.mode2)
        vis_ConnectEnd(p->own);
    p->own = NULL;
    p->frame.inuse = NULL;
    if (p->facesets)
    {
        // The sets are ended before the table, because the table is how they are reached.
        vsy_HashTableForEach(p->facesets, vdm_plot3dlibimpl::endIdTran);
        vsy_HashTableEnd(p->facesets);
    }
    p->facesets = NULL;
    vdm_LibFrameCloseChain(&p->frame);
    vdm_LibraryEnd(p->frame.library);
    p->frame.library = NULL;
    p->frame.open = 0;
}

void vdm_PLOT3DLibAppend(vdm_PLOT3DLib* p, const char* path, int libtype)
{
    vdm_LibFrame_Append(p, path, libtype);
}

// A nonzero answer from vdm_LibFrameReadSplit ends the read here. After that, solution values come
// from the file, while grid values come from the objects openGrid has filled.
void vdm_PLOT3DLibReadDataset(vdm_PLOT3DLib* p, int idst, void* data)
{
    if (vdm_LibFrameReadSplit(&p->frame, "ReadDataset", idst, 0, NULL, data, NULL, 0) != 0)
        return;
    vdm_Dataset* d = NULL;
    vdm_LibraryGetDataset(p->frame.library, idst, &d);
    if (!d)
        return;
    int kind = 0, nrow = 0, ncol = 0, type = 0;
    int64_t lrec = 0;
    char name[256];
    vdm_DatasetKind(d, &kind);
    vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
    if (p->frame.open == VDM_PLOT3D_SOLUTION)
    {
        vdm_DataTypeFill(data, (int)lrec, type, 1);
        vdm_plot3dlibimpl::readSolution(p, idst, (float*)data);
        return;
    }
    vut_zeroType(data, lrec, type);
    int id1 = 0, id2 = 0, id3 = 0, filled = 0;
    vdm_DatasetIds(d, &id1, &id2, &id3);
    vdm_LibraryReadModelDataset(p->own, NULL, NULL, NULL, p->facesets, NULL, NULL, NULL, NULL,
                                NULL, NULL, NULL, NULL, NULL, NULL, p->gprop, NULL, kind, id1,
                                (p->frame.convention & 0x10) != 0, data, &filled);
    // These entries are set after the general read, since the record is cleared first and would
    // otherwise lose them.
    if (kind == 1012)
    {
        int* v = (int*)data;
        memset(v, 0, sizeof(int) * (size_t)lrec);
        v[0] = p->frame.numnode;
        v[1] = p->frame.numelem;
        v[2] = p->opendim;
        v[3] = 3;
        v[8] = 5;
        v[12] = p->numblock;
        v[13] = p->frame.open;
    }
    else if (kind == 1013 && lrec * 4 >= 96)
    {
        char* c = (char*)data;
        memset(c + 80, 0, 16);
        memcpy(c + 80, "PLOT3D", 6);
    }
}

// Settings for the next Open of a grid. Both checks come before any field changes, so a refused
// call leaves the earlier settings in place.
void vdm_PLOT3DLibSetGridType(vdm_PLOT3DLib* p, int gtype, int dime, int iblank)
{
    if (gtype < 0 || gtype > 2)
    {
        fail(p, "SetGridType", SYS_ERROR_ENUM, "gtype= %d", gtype);
        return;
    }
    if (dime < 0 || dime > 5)
    {
        fail(p, "SetGridType", SYS_ERROR_VALUE, "dime= %d", dime);
        return;
    }
    p->gridtype = gtype;
    p->iblank = iblank != 0;
    /* 0 leaves the blanking to be detected */
    p->iblankset = iblank != 0;
    // dime picks dimension and layout together: 1 to 3 are that dimension in whole blocks, 4 is 3D
    // plane by plane, 5 is unstructured, and 0 leaves both at zero as the starting values for
    // detection.
    static const int dims[6] = {0, 1, 2, 3, 3, 3}, lays[6] = {0, 1, 1, 1, 2, 3};
    p->dimension = dims[dime];
    p->layout = lays[dime];
}

// Type 1 is a Q file and 2 a function file. Set it before Open, which sizes and declares the
// datasets by it.
void vdm_PLOT3DLibSetResultType(vdm_PLOT3DLib* p, int type, int contents)
{
    if (type != 1 && type != 2)
    {
        fail(p, "SetResultType", SYS_ERROR_ENUM, "Result file type");
        return;
    }
    p->resulttype = type;
    p->contents = contents;
}

void vdm_PLOT3DLibSetFunction(vdm_PLOT3DLib* p, int functype, vdm_LibFrameProgress func,
                              void* data)
{
    vdm_LibFrameSetFunction(&p->frame, functype, func, data);
}

void vdm_PLOT3DLibSetCallback(vdm_PLOT3DLib* p, vdm_LibFrameProgress func, void* data)
{
    vdm_LibFrameSetFunction(&p->frame, 2, func, data);
}

// Only raises the flag; work stops at the next progress call, which also clears it.
void vdm_PLOT3DLibAbort(vdm_PLOT3DLib* p)
{
    p->frame.abort = 1;
}

// Connects the library to the general data interface: the frame's own entries first, then this
// library's functions in their slots.
void vdm_PLOT3DLibDataFun(vdm_PLOT3DLib* p, vdm_DataFun* df)
{
    vdm_LibFrameDataFun(p, df);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_PLOT3DLibOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_PLOT3DLibClose);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_PLOT3DLibReadDataset);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_PLOT3DLibAppend);
    vdm_DataFunSet(df, 14, (vdm_SlotFunc)vdm_PLOT3DLibError);
}
