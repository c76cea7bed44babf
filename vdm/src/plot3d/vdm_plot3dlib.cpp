/* vdm_plot3dlib.cpp - the PLOT3D reader library. */
#include "vdm_plot3dlib.h"

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_meshdef.h"
#include "vdm_plex.h"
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

#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <stdint.h>
#endif

namespace vdm_plot3dlibimpl
{
// Reads PLOT3D grid and solution files and offers their contents as datasets of a library. Open
// detects the file's form, checks the sizes against the file or the given mesh, and saves the
// reading state behind the header in datastate; later reads start again from that state. For a
// grid, walkGrid is the one pass over the blocks: Open runs it to check the file, ReadDataset to
// fill the caller's buffer, and ensureMesh to build the mesh on first need. A solution is read
// onto the mesh of the grid it is appended to, so the grid must be opened first. Close releases
// the file, the sets and the library.
const unsigned keep[4] = {0x10, 0, 0, 0};

// Stores code in frame.ierr as well as reporting it, so a caller can ask for it after the call.
// The reported name is the fixed prefix followed by op: "_OpenGrid" gives
// "vdm_PLOT3DLib_OpenGrid". It does not unwind anything, so the caller has to return by itself.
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

// Adapter with the void* signature that vsy_HashTableForEach calls in Close, where each face set
// is ended before the table that holds it.
void endIdTran(void* t)
{
    vis_IdTranEnd((vis_IdTran*)t);
}

void freeArray(int* a)
{
    if (a)
        vut_freeMem(a);
}

// Sets the pointers to null and numblock to 0 after freeing, so it can be called again, and on
// arrays that were only partly allocated.
void freeSizes(vdm_PLOT3DLib* p)
{
    freeArray(p->idim);
    freeArray(p->jdim);
    freeArray(p->kdim);
    freeArray(p->nvars);
    p->idim = p->jdim = p->kdim = p->nvars = NULL;
    p->numblock = 0;
}

// Drops the sizes of an earlier open first. It is all or nothing: if one of the four arrays can't
// be had, the others are freed and numblock stays 0. The new arrays are uninitialised until
// readSizes has filled them.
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

// Answers false when the user asked to stop. The callback runs before the flag is tested, so an
// abort requested inside the callback takes effect at once. The flag is cleared here, so one
// request stops one operation and not the next.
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

// Depends on openlayout, which must be set before this is called. In layout 3 the three size
// arrays hold nodes, triangles and tetrahedra instead of I, J and K. The product is formed in 64
// bits: three factors of 1000000 give 1e18, which still fits.
int64_t blockPoints(const vdm_PLOT3DLib* p, int b)
{
    if (p->openlayout == 3)
        return p->idim[b];
    return (int64_t)p->idim[b] * p->jdim[b] * p->kdim[b];
}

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
        // The presets stand in for what the file leaves out: with cnt 2 the third size stays 1, so
        // a 2D block can be handled as one with K = 1.
        int v[4] = {1, 1, 1, 0};
        vdm_PLOT3DLibioReadInt(&p->io, cnt, v, &err);
        // The variable count follows the sizes of its own block, so it has to be read inside the
        // loop. It goes to v[3] even when cnt is 2.
        if (withvars)
            vdm_PLOT3DLibioReadInt(&p->io, 1, &v[3], &err);
        if (err)
            return false;
        // Zero passes here because an unstructured block may lack triangles or tetrahedra;
        // openGrid refuses it for structured blocks. The upper bound is what keeps the later
        // 64-bit products from overflowing.
        for (int i = 0; i < 3; i++)
            if (v[i] < 0 || v[i] > VDM_PLOT3D_MAXSIZE)
                return false;
        p->idim[b] = v[0];
        p->jdim[b] = v[1];
        p->kdim[b] = v[2];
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
    // Example: one 3D block of 6 points has 18 values and 6 blanking ints. The four candidates are
    // 72 bytes (single), 96 (single with blanking), 144 (double) and 168 (double with blanking).
    // If 96 bytes remain, the answer is 1 and *blank is 1; if 100 remain, nothing fits and the
    // answer is -1.
    vdm_PLOT3DLibio* io = &p->io;
    int found = -1, count = 0;
    int64_t len = -1, avail = -1;
    // For record files the length of the next record is compared with block 0 alone. A plain
    // binary file has no record lengths, so there all blocks are summed and compared with the rest
    // of the file. Text files can't be decided this way.
    if (io->s.kind == VDM_PLOT3D_RECORD4 || io->s.kind == VDM_PLOT3D_RECORD8)
        len = vdm_PLOT3DLibioNextRecordLength(io);
    else if (io->s.kind == VDM_PLOT3D_BINARY && !firstRecordOnly)
        avail = io->filesize - vut_ftell(io->file);
    else
        return -1;
    for (int w = 4; w <= 8; w += 4)
        for (int bl = 0; bl <= 1; bl++)
        {
            // An empty intsPerBlock means that blanking is out of the question, as for solutions;
            // it also keeps intsPerBlock[0] from being read.
            if (bl && intsPerBlock.empty())
                continue;
            bool ok = false;
            if (len >= 0)
            {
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
                found = w == 4 ? 1 : 0;
                *blank = bl;
                count++;
            }
        }
    // Precision is answered as 1 for 4-byte values and 0 for 8-byte values. Two fitting
    // combinations count as undecided, and then *blank must not be used.
    return count == 1 ? found : -1;
}

// The element gets its shape before its nodes, and ix must hold as many nodes as that linear shape
// has: 2 for a line, 8 for a hexahedron. Association 10 carries the element's own id as its user
// number; 3, 0 and 12 carry part, kind and zone.
void setElem(vis_Connect* c, int id, int shape, const int* ix, int part, int kind, int zone)
{
    vis_ConnectSetTopology(c, id, shape, 0, 0, 0);
    vis_ConnectSetElemNode(c, id, ix);
    vis_ConnectSetElemAssoc(c, 3, id, part);
    vis_ConnectSetElemAssoc(c, 10, id, id);
    vis_ConnectSetElemAssoc(c, 0, id, kind);
    vis_ConnectSetElemAssoc(c, 12, id, zone);
}

// Makes an empty set for n entities, element faces when child is 3 and element edges when it is 2.
// The set belongs to p->facesets from here on and is ended in Close, so the caller fills it but
// must not end it. Null means that it could not be created.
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
    // A row of lines or a block without cells gets no sets and uses up no set numbers.
    if (J <= 1 || I <= 1)
        return;
    /* cell (i, j, k) is element e0 + 1 + i + ci j + ci cj k. A boundary's
       cells run along a, then b: its first cell and the steps of a and b.
       3D: face 1 k = 1, 2 k = K-1, 3 j = 1, 4 j = J-1, 5 i = 1, 6 i = I-1;
       2D: edge 1 j = 1, 2 i = I-1, 3 j = J-1, 4 i = 1. */
    int64_t ci = I - 1, cj = J - 1, ck = K > 1 ? K - 1 : 1, e1 = e0 + 1;
    struct Side
    {
        int64_t first, na, sa, nb, sb;
    };
    // Example with I, J, K = 4, 3, 3 and e0 = 0, so ci = 3, cj = 2, ck = 2. Face 2 starts at 1 + 3
    // * 2 * 1 = 7 and gives 7 to 12. Face 4 starts at 1 + 3 * 1 = 4 with steps 1 and 6 and gives
    // 4, 5, 6, 10, 11, 12. Face 6 starts at 3 with steps 3 and 6 and gives 3, 6, 9, 12.
    const Side faces[6] = {{e1, ci, 1, cj, ci},       {e1 + ci * cj * (ck - 1), ci, 1, cj, ci},
                           {e1, ci, 1, ck, ci * cj},  {e1 + ci * (cj - 1), ci, 1, ck, ci * cj},
                           {e1, cj, ci, ck, ci * cj}, {e1 + ci - 1, cj, ci, ck, ci * cj}};
    const Side edges[4] = {{e1, ci, 1, 1, 0},
                           {e1 + ci - 1, cj, ci, 1, 0},
                           {e1 + ci * (cj - 1), ci, 1, 1, 0},
                           {e1, cj, ci, 1, 0}};
    const Side* sides = K > 1 ? faces : edges;
    int count = K > 1 ? 6 : 4;
    std::vector<int> ids, nos;
    for (int side = 1; side <= count; side++)
    {
        const Side& sd = sides[side - 1];
        // The number is raised through the pointer, so that numbering runs on across blocks: a
        // first 3D block takes 1 to 6, the next begins with 7.
        vis_IdTran* t = newSet(p, ++*setnumber, (int)(sd.na * sd.nb), K > 1 ? 3 : 2);
        if (!t)
            return;
        ids.resize((size_t)(sd.na * sd.nb));
        // Within one set the local face or edge number is the same for all its elements.
        nos.assign(ids.size(), side);
        size_t n = 0;
        for (int64_t bb = 0; bb < sd.nb; bb++)
            for (int64_t a = 0; a < sd.na; a++)
                ids[n++] = (int)(sd.first + a * sd.sa + bb * sd.sb);
        vis_IdTranSetIdEnts(t, (int)n, ids.data(), nos.data());
    }
}

/* the elements of structured block b: nodes from n0 + 1, elements from
   e0 + 1 */
void structuredElems(vdm_PLOT3DLib* p, int b, int n0, int e0)
{
    vis_Connect* c = p->own;
    int I = p->idim[b], J = p->jdim[b], K = p->kdim[b];
    int e = e0, ix[8];
    if (I <= 1)
        return;
    if (J == 1)
    {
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
                // Going around the cell: with I = 4 and n0 = 0, the cell i = 2, j = 1 gets the
                // nodes 2, 3, 7, 6.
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
                // n is the cell's first node in plane k and m the same node one plane further.
                // With I = 4, J = 3 and n0 = 0, the first cell has n = 1 and m = 13 and the nodes
                // 1, 2, 6, 5, 13, 14, 18, 17.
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
   within the block and must lie in it. Without build they are read and
   checked only. */
bool unstructuredElems(vdm_PLOT3DLib* p, int b, int n0, int e0, bool build)
{
    vis_Connect* c = p->own;
    int nn = p->idim[b], ntri = p->jdim[b], ntet = p->kdim[b];
    std::vector<int> v;
    int err = 0, e = e0;
    if (ntri > 0)
    {
        // The file gives three node numbers for each triangle and after all of these one tag a
        // triangle, hence 4 * ntri ints, with the tags beginning at 3 * ntri.
        v.resize((size_t)ntri * 4);
        vdm_PLOT3DLibioReadInt(&p->io, 4 * ntri, v.data(), &err);
        if (err)
            return false;
        for (int t = 0; t < ntri; t++)
        {
            int ix[3];
            for (int k = 0; k < 3; k++)
            {
                int node = v[(size_t)3 * t + k];
                if (node < 1 || node > nn)
                    return false;
                ix[k] = n0 + node;
            }
            int tag = v[(size_t)3 * ntri + t];
            // Beside tetrahedra the triangles are the surface of the volume and are marked with
            // another kind and zone; in a block of triangles alone they are ordinary elements. The
            // file's tag becomes the part number, whereas tetrahedra get the block number.
            if (build)
                setElem(c, ++e, SYS_SHAPE_TRIANGLE, ix, tag, ntet > 0 ? 14 : 1, ntet > 0 ? 3 : 0);
        }
    }
    if (ntet > 0)
    {
        v.resize((size_t)ntet * 4);
        vdm_PLOT3DLibioReadInt(&p->io, 4 * ntet, v.data(), &err);
        if (err)
            return false;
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
            if (build)
                setElem(c, ++e, SYS_SHAPE_TETRAHEDRON, ix, b + 1, 1, 0);
        }
    }
    return true;
}

/* a reading buffer kept over one pass, uninitialised: every value is read
   into it before it is used */
struct Slice
{
    std::unique_ptr<double[]> v;
    int64_t n = 0;
    // Grows the buffer when it is too small and then drops the old contents. When memory runs out
    // it answers null without throwing, and n goes back to 0 so that a later call tries again.
    double* get(int64_t want)
    {
        if (n < want)
        {
            v.reset(new (std::nothrow) double[(size_t)want]);
            n = v ? want : 0;
        }
        return v.get();
    }
};

/* where read reals go: every stride-th value of f or d, or nowhere */
struct RealSink
{
    float* f;
    double* d;
    int64_t stride;
};

// at counts the values already delivered, not places in memory: with stride 3 and at = 10 the
// first value goes to o[30], the next to o[33].
template <class S> void putReals(const S* src, int64_t m, const RealSink& k, int64_t at)
{
    if (k.f)
    {
        float* o = k.f + at * k.stride;
        for (int64_t i = 0; i < m; i++)
            o[i * k.stride] = (float)src[i];
    }
    else if (k.d)
    {
        double* o = k.d + at * k.stride;
        for (int64_t i = 0; i < m; i++)
            o[i * k.stride] = (double)src[i];
    }
}

/* n reals into the sink, a slice at a time so that the values pass through
   a small buffer the cache holds; binary values nobody keeps are stepped
   over */
void takeReals(vdm_PLOT3DLib* p, int64_t n, const RealSink& k, Slice& slice, int* err)
{
    vdm_PLOT3DLibio* io = &p->io;
    // The kinds are ordered, with the binary ones below VDM_PLOT3D_TEXT. Text values have no fixed
    // width, so they must be parsed even when they are dropped.
    bool binary = io->s.kind < VDM_PLOT3D_TEXT;
    int width = io->s.single ? 4 : 8;
    if (binary && !k.f && !k.d)
    {
        vdm_PLOT3DLibioSkip(io, n, width, err);
        return;
    }
    const int64_t most = 16384;
    double* buf = slice.get(most);
    if (!buf)
    {
        *err = 1;
        return;
    }
    // An error that is already set keeps the loop from running, so callers may chain calls and
    // test once. The slice bound also keeps m within an int, however large n is.
    for (int64_t done = 0; done < n && !*err;)
    {
        int m = (int)(n - done < most ? n - done : most);
        if (!binary)
            vdm_PLOT3DLibioReadFloat(io, m, buf, err);
        else
            vdm_PLOT3DLibioReadRecord(io, m, width, buf, err);
        if (*err)
            return;
        // ReadRecord leaves the values in the width of the file, so for single precision the
        // double buffer really holds floats and must be read as such. ReadFloat delivers doubles
        // from text files.
        if (binary && width == 4)
            putReals((const float*)(const void*)buf, m, k, done);
        else
            putReals(buf, m, k, done);
        done += m;
    }
}

/* m values of dim arrays, each array `pitch` values after the one before,
   into o as x, y, z triples */
template <class T, class S> void interleaveEach(T* o, const S* src, int64_t pitch, int m, int dim)
{
    const S* x = src;
    const S* y = src + pitch;
    const S* z = src + 2 * pitch;
    if (dim == 3)
        for (int i = 0; i < m; i++)
        {
            o[3 * i] = (T)x[i];
            o[3 * i + 1] = (T)y[i];
            o[3 * i + 2] = (T)z[i];
        }
    else
        for (int i = 0; i < m; i++)
        {
            o[3 * i] = (T)x[i];
            o[3 * i + 1] = (T)y[i];
        }
}

// The general form, used for all pairs of types but float to float, which has its own version
// where SSE2 is present.
template <class T, class S> void interleave(T* o, const S* src, int64_t pitch, int m, int dim)
{
    interleaveEach(o, src, pitch, m, dim);
}

#if defined(__SSE2__)
/* Single-precision x, y, z into triples four nodes at a time: three
   stores of four values instead of twelve of one. The triples are not
   read back soon, so where the buffer allows they bypass the cache. */
template <> void interleave(float* o, const float* src, int64_t pitch, int m, int dim)
{
    if (dim != 3)
    {
        interleaveEach(o, src, pitch, m, dim);
        return;
    }
    const float* x = src;
    const float* y = src + pitch;
    const float* z = src + 2 * pitch;
    int i = 0;
    // _mm_stream_ps demands addresses that are multiples of 16. One step writes 12 floats, 48
    // bytes, so an aligned start stays aligned. takeCoords moves o on by whole slices whose size
    // is a multiple of 16 too, so the caller's buffer decides for all of them. Without alignment i
    // stays 0 and the plain loop does everything.
    if (((uintptr_t)o & 15) == 0)
    {
        for (; i + 4 <= m; i += 4)
        {
            __m128 vx = _mm_loadu_ps(x + i), vy = _mm_loadu_ps(y + i), vz = _mm_loadu_ps(z + i);
            // lo is x0 y0 x1 y1 and hi is x2 y2 x3 y3. The helpers are a = z0 z0 x1 x1, b = y1 y1
            // z1 z1 and d = z2 z3 x3 y3. From these the three stores come out as x0 y0 z0 x1, then
            // y1 z1 x2 y2, then z2 x3 y3 z3.
            __m128 lo = _mm_unpacklo_ps(vx, vy), hi = _mm_unpackhi_ps(vx, vy);
            __m128 a = _mm_shuffle_ps(vz, vx, _MM_SHUFFLE(1, 1, 0, 0));
            __m128 b = _mm_shuffle_ps(vy, vz, _MM_SHUFFLE(1, 1, 1, 1));
            __m128 d = _mm_shuffle_ps(vz, hi, _MM_SHUFFLE(3, 2, 3, 2));
            _mm_stream_ps(o + 3 * i, _mm_shuffle_ps(lo, a, _MM_SHUFFLE(2, 0, 1, 0)));
            _mm_stream_ps(o + 3 * i + 4, _mm_shuffle_ps(b, hi, _MM_SHUFFLE(1, 0, 2, 0)));
            _mm_stream_ps(o + 3 * i + 8, _mm_shuffle_ps(d, d, _MM_SHUFFLE(1, 3, 2, 0)));
        }
        // Streaming stores are weakly ordered; the fence makes them visible before any store that
        // follows.
        _mm_sfence();
    }
    // Takes up to three nodes left over, or all of them when the buffer was not aligned.
    interleaveEach(o + 3 * i, src + i, pitch, m - i, 3);
}
#endif

/* dim arrays of n reals each, handed out interleaved: value i of array d
   goes to out[3 i + d]. Binary files are read through one cursor per
   array, a slice of each in turn, so that every output value is written
   once and in order; text files array by array. */
template <class T>
void takeCoords(vdm_PLOT3DLib* p, int64_t n, int dim, T* out, Slice& slice, int* err)
{
    vdm_PLOT3DLibio* io = &p->io;
    // Text can't be entered in the middle, since the place of a value is known only after parsing
    // what comes before it; a single array has nothing to interleave.
    if (io->s.kind >= VDM_PLOT3D_TEXT || dim < 2)
    {
        for (int d = 0; d < dim && !*err; d++)
        {
            RealSink k = {NULL, NULL, 3};
            // T is float or double, and both branches are compiled for either, hence the casts.
            // The size picks the pointer that matches T.
            if (sizeof(T) == sizeof(float))
                k.f = (float*)(void*)(out + d);
            else
                k.d = (double*)(void*)(out + d);
            takeReals(p, n, k, slice, err);
        }
        return;
    }
    int width = io->s.single ? 4 : 8;
    vdm_PLOT3DLibioState cursor[3];
    for (int d = 0; d < dim; d++)
    {
        // Each cursor is the reading state at the start of one array; skipping n values leads to
        // the next. The skipping also finds a file that ends too early before anything is written
        // to out.
        vdm_PLOT3DLibioSave(io);
        cursor[d] = io->saved;
        vdm_PLOT3DLibioSkip(io, n, width, err);
        if (*err)
            return;
    }
    vdm_PLOT3DLibioSave(io);
    // The state behind the last array. It is restored at the end, since the reads through the
    // cursors leave the file somewhere inside the arrays, while the caller goes on with the
    // blanking or the next block.
    vdm_PLOT3DLibioState end = io->saved;
    const int64_t most = 131072;
    // Room for three slices in the width of the file, counted in doubles: 196608 for 4-byte
    // values, 393216 for 8-byte values.
    double* buf = slice.get(3 * most * width / 8);
    if (!buf)
    {
        *err = 1;
        return;
    }
    for (int64_t done = 0; done < n;)
    {
        int m = (int)(n - done < most ? n - done : most);
        for (int d = 0; d < dim; d++)
        {
            // Array d has its fixed place at d * most values, also when the last slice is shorter.
            // That is why the pitch given to interleave is most and not m.
            vdm_PLOT3DLibioReadAt(io, &cursor[d], m, width, (char*)buf + d * most * width, err);
            if (*err)
                return;
        }
        T* o = out + 3 * done;
        if (width == 4)
            interleave(o, (const float*)buf, most, m, dim);
        else
            interleave(o, buf, most, m, dim);
        done += m;
    }
    io->saved = end;
    vdm_PLOT3DLibioRestore(io);
}

/* n ints into dst, or stepped over */
void takeInts(vdm_PLOT3DLib* p, int64_t n, int* dst, std::vector<int>& slice, int* err)
{
    vdm_PLOT3DLibio* io = &p->io;
    if (dst)
    {
        vdm_PLOT3DLibioReadInt(io, (int)n, dst, err);
        return;
    }
    if (io->s.kind < VDM_PLOT3D_TEXT)
    {
        vdm_PLOT3DLibioSkip(io, n, 4, err);
        return;
    }
    const int64_t most = 16384;
    slice.resize((size_t)most);
    for (int64_t done = 0; done < n && !*err; done += most)
        vdm_PLOT3DLibioReadInt(io, (int)(n - done < most ? n - done : most), slice.data(), err);
}

/* What one pass over a grid's blocks keeps. Open passes once with nothing
   kept, which checks that every value is there; the mesh, the coordinates
   and the blanking are read only when they are asked for. */
struct GridPass
{
    bool build;  /* the own mesh */
    bool report; /* progress texts and the abort check, at Open */
    float* xf;   /* X.N in the caller's buffer, 3 values a node */
    double* xd;
    int* blank; /* IBLANK.N */
};

// An abort is kept apart from a failure because openGrid reports an error for the latter alone.
enum
{
    PASS_DONE,
    PASS_FAILED,
    PASS_ABORTED
};

// Can be run any number of times after Open, since it starts from datastate, which holds both the
// position and the detected precision. n0 and e0 count the nodes and elements of the blocks
// before, so that ids run on through all blocks.
int walkGrid(vdm_PLOT3DLib* p, const GridPass& g)
{
    vdm_PLOT3DLibio* io = &p->io;
    io->s = p->datastate;
    if (vut_fseek(io->file, p->datastate.position, SEEK_SET) != 0)
        return PASS_FAILED;
    int dim = p->opendim, lay = p->openlayout, nb = p->numblock;
    bool blanked = p->iblank && lay != 3;
    Slice slice;
    std::vector<double> xyz;
    std::vector<int> islice, bl;
    if (g.build)
    {
        try
        {
            // Sized for the largest block and used again for each one. The mesh is set node by
            // node, so a block is first gathered here as dim arrays of n values.
            xyz.resize((size_t)p->maxblock * dim);
            if (blanked)
                bl.resize((size_t)p->maxblock);
        }
        catch (...)
        {
            return PASS_FAILED;
        }
    }
    int err = 0;
    int64_t n0 = 0, e0 = 0;
    for (int b = 0; b < nb; b++)
    {
        int64_t n = blockPoints(p, b);
        /* planes: each of the K planes holds its x, y, z and blanking */
        int64_t seg = lay == 2 ? (int64_t)p->idim[b] * p->jdim[b] : n;
        int64_t nseg = lay == 2 ? p->kdim[b] : 1;
        for (int64_t s = 0; s < nseg && !err; s++)
        {
            if (g.xf)
                takeCoords(p, seg, dim, g.xf + 3 * (n0 + s * seg), slice, &err);
            else if (g.xd)
                takeCoords(p, seg, dim, g.xd + 3 * (n0 + s * seg), slice, &err);
            else
                for (int d = 0; d < dim && !err; d++)
                {
                    // When building, array d begins at d * n, and plane s goes s * seg further.
                    // Otherwise the sink is empty and the values are skipped, which is also how a
                    // pass for the blanking gets past the coordinates.
                    RealSink k = {NULL, g.build ? xyz.data() + d * n + s * seg : NULL, 1};
                    takeReals(p, seg, k, slice, &err);
                }
            if (blanked && !err)
            {
                int* dst =
                    g.build ? bl.data() + s * seg : (g.blank ? g.blank + n0 + s * seg : NULL);
                // Called with a null dst as well, because the ints must be passed over to reach
                // the next plane or block.
                takeInts(p, seg, dst, islice, &err);
            }
        }
        if (err)
            return PASS_FAILED;
        // The mesh is three-dimensional, so a 2D file's nodes get z = 0 in the caller's buffer,
        // which takeCoords left unset.
        for (int d = dim; d < 3; d++)
            for (int64_t i = 0; i < n; i++)
            {
                if (g.xf)
                    g.xf[3 * (n0 + i) + d] = 0.0f;
                else if (g.xd)
                    g.xd[3 * (n0 + i) + d] = 0.0;
            }
        if (g.report)
        {
            snprintf(p->frame.text, sizeof p->frame.text, "grid %d", b + 1);
            if (!progress(p))
                return PASS_ABORTED;
        }
        if (g.build)
            for (int64_t i = 0; i < n; i++)
            {
                double x[3] = {xyz[(size_t)i], dim > 1 ? xyz[(size_t)(n + i)] : 0.0,
                               dim > 2 ? xyz[(size_t)(2 * n + i)] : 0.0};
                int id = (int)(n0 + i) + 1;
                vis_ConnectSetCoordsdv(p->own, id, x);
                vis_ConnectSetNodeAssoc(p->own, 10, id, id);
                if (blanked)
                    vis_ConnectSetNodeAssoc(p->own, 6, id, bl[(size_t)i]);
            }
        if (g.report && !progress(p))
            return PASS_ABORTED;
        if (lay == 3)
        {
            // Called on passes for coordinates too: the ints of this block stand before the
            // coordinates of the next.
            if (!unstructuredElems(p, b, (int)n0, (int)e0, g.build))
                return PASS_FAILED;
        }
        else if (g.build)
        {
            structuredElems(p, b, (int)n0, (int)e0);
            int ijk[3] = {p->idim[b], p->jdim[b], p->kdim[b]};
            vis_ConnectSetPartIJK(p->own, b + 1, ijk);
        }
        n0 += n;
        e0 += blockElems(p, b);
    }
    return PASS_DONE;
}

/* builds the grid's own mesh the first time something needs it */
bool ensureMesh(vdm_PLOT3DLib* p, const char* op)
{
    if (!p->gridready)
        return false;
    if (p->meshbuilt == 0)
    {
        vis_ConnectDef(p->own, p->frame.numnode, p->frame.numelem);
        // The same convention bit that openGrid uses for its datasets, so coordinates are held in
        // the mesh with the precision the library announces.
        if (p->frame.convention & 0x10)
            vis_ConnectPre(p->own, 4);
        // No progress report here: Open has already walked the same blocks with one, and an abort
        // halfway would leave a partial mesh.
        GridPass g = {true, false, NULL, NULL, NULL};
        p->meshbuilt = walkGrid(p, g) == PASS_DONE ? 1 : -1;
    }
    if (p->meshbuilt != 1)
        fail(p, op, SYS_ERROR_FORMAT, "Read coordinates");
    return p->meshbuilt == 1;
}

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
    // The values from SetGridType go in as wishes, with 0 for what is to be detected, and come
    // back as what the file is. That is why they are copied and the p->opendim and p->openlayout
    // kept apart from the settings.
    int gt = p->gridtype, lay = p->layout, dim = p->dimension, nb = 0, err = 0;
    vdm_PLOT3DLibioDetect(&p->io, &gt, &lay, &dim, &nb, &err);
    // A file can't hold more blocks than it has bytes, so a wrong count is refused before arrays
    // are allocated from it.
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
    // An unstructured header has three counts a block whatever the dimension is: nodes, triangles
    // and tetrahedra.
    if (!readSizes(p, lay == 3 ? 3 : dim, false))
    {
        fail(p, op, SYS_ERROR_FORMAT, "Read dimensions");
        return;
    }
    /* the sizes must fit the file before anything is allocated for them:
       at least 4 bytes (binary) or 1 character (text) per value, four ints
       a triangle or tetrahedron */
    int64_t nodes = 0, elems = 0, maxn = 0, lng = 0, need = 0;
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
        int64_t n = blockPoints(p, b), e = blockElems(p, b);
        /* each factor is at most 1000000: bound the product before it is
           multiplied any further */
        if (n > left || e > left)
        {
            fail(p, op, SYS_ERROR_FORMAT, "Read dimensions");
            return;
        }
        nodes += n;
        elems += e;
        maxn = n > maxn ? n : maxn;
        values.push_back(n * dim);
        ints.push_back(n);
        if (lay == 3)
        {
            // The length of all element node lists together, which the library needs for its
            // connectivity dataset: 3 a triangle, 4 a tetrahedron, and for structured cells 2, 4
            // or 8.
            lng += 3 * (int64_t)p->jdim[b] + 4 * (int64_t)p->kdim[b];
            need += 4 * e * minbytes;
        }
        else
            lng += e * (p->jdim[b] == 1 ? 2 : (p->kdim[b] == 1 ? 4 : 8));
        need += n * dim * minbytes;
        // Tested after each block, so the sums can't run away. The limit of 536870911 keeps node
        // and element ids, and the counts cast to int below, well within an int.
        if (nodes >= INT_MAX / 4 || elems >= INT_MAX / 4 || need > left)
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
    /* precision and blanking: by the file's length where it decides, else
       by probing what follows the header and the first block */
    int blank = 0;
    // Only for whole blocks: in layout 3 the element ints add to the length, and planes split the
    // values differently, so the simple sums would not match.
    int single = lay == 1 ? decideBySize(p, values, ints, false, &blank) : -1;
    bool probeBlank = !p->iblankset && lay != 3;
    int64_t first = lay == 2 ? (int64_t)p->idim[0] * p->jdim[0] : blockPoints(p, 0);
    if (single >= 0)
    {
        // Blanking demanded through SetGridType stays on; otherwise the length has settled it and
        // the probe is not needed.
        if (!p->iblankset)
            p->iblank = blank;
        probeBlank = false;
    }
    else
        single = vdm_PLOT3DLibioProbeSingle(&p->io, first);
    // The precision must be in io.s before the save, as walkGrid takes its whole state from
    // datastate. The save also fixes the position behind the header before the blanking probe
    // moves on.
    p->single = single;
    p->io.s.single = single;
    vdm_PLOT3DLibioSave(&p->io);
    p->datastate = p->io.saved;
    if (probeBlank)
    {
        /* blanking when, after every block's (plane's) coordinates, every
           int of its length lies within the sizes. The first block alone
           does not decide: a single-layer block of whole-number places
           reads as blanking (Gmsh writes a volume's faces first). */
        RealSink none = {NULL, NULL, 1};
        Slice slice;
        std::vector<int> islice;
        // Starts from the block count, because an IBLANK value may also name a neighbouring block.
        // Two blocks of 5 x 4 x 3 and 9 x 2 x 2 give a limit of 9.
        int limit = nb;
        for (int k = 0; k < nb; k++)
        {
            limit = p->idim[k] > limit ? p->idim[k] : limit;
            limit = p->jdim[k] > limit ? p->jdim[k] : limit;
            limit = p->kdim[k] > limit ? p->kdim[k] : limit;
        }
        bool blanked = true;
        for (int b = 0; b < nb && blanked; b++)
        {
            int64_t seg = lay == 2 ? (int64_t)p->idim[b] * p->jdim[b] : blockPoints(p, b);
            int64_t nseg = lay == 2 ? p->kdim[b] : 1;
            for (int64_t s = 0; s < nseg && blanked; s++)
            {
                int e2 = 0;
                for (int d = 0; d < dim && !e2; d++)
                    takeReals(p, seg, none, slice, &e2);
                // If blanking is absent, the probe sees coordinates or the end of the file; either
                // one ends the search with a no. When it agrees, the same ints are stepped over so
                // that the next plane or block can be tested.
                if (e2 || !vdm_PLOT3DLibioProbeIblank(&p->io, seg, limit))
                    blanked = false;
                else
                {
                    takeInts(p, seg, NULL, islice, &e2);
                    blanked = e2 == 0;
                }
            }
        }
        p->iblank = blanked;
    }
    // Nothing is kept, but the values are passed over to the end, so a short file or a bad node
    // number shows at Open and not at a later read.
    GridPass check = {false, true, NULL, NULL, NULL};
    int r = walkGrid(p, check);
    if (r == PASS_ABORTED)
        return;
    if (r == PASS_FAILED)
    {
        fail(p, op, SYS_ERROR_FORMAT, "Read coordinates");
        return;
    }
    // The sets need block sizes and element numbers but not the mesh, so they can be announced now
    // while the mesh waits for ensureMesh.
    int setnumber = 0;
    int64_t e0 = 0;
    for (int b = 0; b < nb; b++)
    {
        if (lay != 3)
            faceSets(p, b, (int)e0, &setnumber);
        e0 += blockElems(p, b);
    }
    vdm_Library* lib = p->frame.library;
    vdm_LibraryDefConnectSized(lib, (int)nodes, (int)elems, lng, lay == 3 ? 0 : nb, dbl ? 16 : 0,
                               1040);
    if (setnumber > 0)
        vdm_LibraryDefFaceSets(p->facesets, lib);
    vdm_LibraryDefGProp(p->gprop, lib);
    if (p->iblank && lay != 3)
    {
        vdm_Dataset* d = vdm_DatasetBegin();
        if (d)
        {
            // One int for each node, known by kind 1034, which ReadDataset uses to read it
            // directly from the file.
            vdm_DatasetDef(d, "IBLANK.N", nodes, 1, (int)nodes, SYS_INTEGER);
            vdm_DatasetSetKind(d, 1034);
            vdm_LibraryAppendDataset(lib, d);
        }
    }
    // Set once all checks are done; ensureMesh and the direct reads refuse to work without it.
    p->gridready = 1;
    vdm_LibraryNumDataset(lib, &p->frame.numdataset);
    p->frame.intanswer = 2;
    if (!progress(p))
        return;
    p->frame.intanswer = 3;
}

void openSolution(vdm_PLOT3DLib* p)
{
    const char* op = "_OpenSolution";
    // The blocks are checked against the nodes of a mesh, which a file opened by itself does not
    // have.
    if (!p->frame.connect)
    {
        fail(p, op, SYS_ERROR_FORMAT, "Solution not appended");
        return;
    }
    // Borrowed from the grid. own stays null here, so Close does not end a mesh that belongs to
    // someone else.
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
    /* a planar grid's solution is planar too: each K plane holds every
       array of its points */
    p->openlayout = p->layout == 2 && sdim == 3 ? 2 : 1;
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
        // Leaving early keeps the sum from growing further; the unequal total is then refused
        // below.
        if (points > p->frame.numnode)
            break;
        maxn = n > maxn ? n : maxn;
        maxv = p->nvars[b] > maxv ? p->nvars[b] : maxv;
        // A Q file has density, sdim momentum components and energy: 5 arrays in 3D, 4 in 2D.
        if (!func)
            p->nvars[b] = sdim + 2;
        // The 4 are the free-stream reals before each block's arrays. A 3D block of 24 points has
        // 4 + 5 * 24 = 124 values, which makes 496 bytes in single and 992 in double precision.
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
        // 16 bytes are four 4-byte reals, 32 are four 8-byte ones; any other length leaves the
        // question to the probe.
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
    // The order matters, since readSolution tells the datasets apart by their index: 0 density, 1
    // the momentum vector, 2 energy. The vector has 3 components for 2D files too.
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
    vdm_PLOT3DLibioSave(&p->io);
    // Taken after the precision is known, so that each later read can begin again at the first
    // block.
    p->datastate = p->io.saved;
    p->datastart = p->datastate.position;
    p->frame.intanswer = 3;
}

/* reads which of the own datasets idst is (0 DENS or the function, 1 V,
   2 ENERGY_DENSITY) block by block into values */
void readSolution(vdm_PLOT3DLib* p, int idst, float* values)
{
    vdm_PLOT3DLibio* io = &p->io;
    io->s = p->datastate;
    vut_fseek(io->file, p->datastart, SEEK_SET);
    std::vector<double> buf;
    try
    {
        // At least 4, because the free-stream reals go through the same buffer and a block may
        // have fewer points.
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
        // Not used, but they stand before each block's arrays and have to be read past.
        if (!func)
            vdm_PLOT3DLibioReadFloat(io, 4, buf.data(), &err);
        int arrays = p->nvars[b];
        int last = arrays - 1; /* energy */
        /* whole blocks hold each array over all points; planes hold every
           array of one K plane before the next plane */
        int64_t seg = p->openlayout == 2 ? (int64_t)p->idim[b] * p->jdim[b] : n;
        int64_t nseg = p->openlayout == 2 ? p->kdim[b] : 1;
        for (int64_t s = 0; s < nseg && !err; s++)
            for (int v = 0; v < arrays && !err; v++)
            {
                // In 3D, v runs 0 density, 1 to 3 momentum, 4 energy; in 2D, 1 and 2 are momentum
                // and 3 is energy. Of a function file the first variable is taken.
                bool wanted = func ? v == 0
                                   : (idst == 0 ? v == 0 : (idst == 1 ? v >= 1 && v < last : v == last));
                // A seek is possible only in plain binary files. Records carry their lengths
                // between the data and text has no fixed width, so there unwanted arrays are read
                // and dropped.
                if (!wanted && io->s.kind == VDM_PLOT3D_BINARY)
                {
                    if (vut_fseek(io->file, seg * width, SEEK_CUR) != 0)
                        err = 1;
                    continue;
                }
                vdm_PLOT3DLibioReadFloat(io, (int)seg, buf.data(), &err);
                if (err || !wanted)
                    continue;
                // o counts the nodes of the blocks before and s * seg those of the planes before,
                // so plane-wise and whole-block files end up in the same node order.
                const int64_t at = o + s * seg;
                for (int64_t j = 0; j < seg; j++)
                {
                    if (!func && idst == 1)
                    {
                        // Array v holds component v - 1 for all points, while the dataset wants
                        // the three components of a node side by side.
                        values[3 * (at + j) + (v - 1)] = (float)buf[(size_t)j];
                        if (last == 3)
                            values[3 * (at + j) + 2] = 0.0f; /* 2D: no z momentum */
                    }
                    else
                        values[at + j] = (float)buf[(size_t)j];
                }
            }
        if (err)
        {
            fail(p, "ReadDataset", SYS_ERROR_FILE, "idst= %d", idst);
            return;
        }
        o += n;
    }
}
} // namespace vdm_plot3dlibimpl

using vdm_plot3dlibimpl::fail;

vdm_PLOT3DLib* vdm_PLOT3DLibBegin(void)
{
    // Passed on unchecked because Init itself reports a null pointer; the caller then gets null
    // back.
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
    memset(p, 0, sizeof *p);
    // The mask in keep names the one convention bit, 0x10, that this reader acts on, for the
    // precision of the mesh.
    vdm_LibFrameInit(&p->frame, "vdm_PLOT3DLib", VDM_LIBFRAME_STATUS_B, vdm_plot3dlibimpl::keep,
                     NULL);
    // Defaults until SetResultType is called: a Q file. contents matters for function files alone.
    p->resulttype = 1;
    p->contents = 28;
}

void vdm_PLOT3DLibTerm(vdm_PLOT3DLib* p)
{
    /* a library still open gives everything back as Close does */
    if (p->frame.open)
        vdm_PLOT3DLibClose(p);
    // Close leaves the size arrays in place, so they are given back here; a new Open replaces them
    // through allocSizes.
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
    // A null path is turned into an empty one, so that it ends in the ordinary error for a file
    // that can't be opened.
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
    // At this point frame.open is not set and Close would refuse to work, so the file and whatever
    // was created are released here.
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
    snprintf(p->filename, sizeof p->filename, "%s", slash ? slash + 1 : path);
    // Set before the contents are read. If openGrid or openSolution fails, the library therefore
    // counts as open, and it is Close, or Term, that releases the file and the objects made so
    // far.
    p->frame.open = libtype;
    p->frame.numdataset = 0;
    p->gridready = 0;
    p->meshbuilt = 0;
    p->frame.first[0] = p->frame.first[1] = p->frame.first[2] = -1;
    // From here on io holds the file, and Close closes it through io.file.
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
    // With frame.mode2 set the mesh is left alive for whoever took it over; the pointer is dropped
    // either way.
    if (p->own && !p->frame.mode2)
        vis_ConnectEnd(p->own);
    p->own = NULL;
    p->frame.inuse = NULL;
    if (p->facesets)
    {
        // The table holds bare pointers, so the sets must be ended while it can still list them.
        vsy_HashTableForEach(p->facesets, vdm_plot3dlibimpl::endIdTran);
        vsy_HashTableEnd(p->facesets);
    }
    p->facesets = NULL;
    vdm_LibFrameCloseChain(&p->frame);
    vdm_LibraryEnd(p->frame.library);
    p->frame.library = NULL;
    p->frame.open = 0;
    p->gridready = 0;
    p->meshbuilt = 0;
}

void vdm_PLOT3DLibAppend(vdm_PLOT3DLib* p, const char* path, int libtype)
{
    /* an appended solution is given the grid's mesh */
    if (p->frame.open == VDM_PLOT3D_GRID)
        vdm_plot3dlibimpl::ensureMesh(p, "Append");
    if (!p->frame.open || !p->frame.library)
    {
        vdm_LibFrame_Append(p, path, libtype);
        return;
    }
    /* and this library as its primary: the solution of a grid read plane
       by plane is written plane by plane too */
    int e = vdm_PlexChainAppend(&p->frame.plex, &p->frame.firstappended, p->frame.library,
                                p->frame.inuse, p->frame.mode1, p->frame.convention,
                                p->frame.params, p, p->frame.streamlen, path, libtype);
    if (e)
    {
        fail(p, "Append", e, "filename= %s", path ? path : "");
        return;
    }
    // The appended file adds datasets to the same library, so the count is taken anew.
    vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
}

// Has to be called before the solution is opened, since openSolution reads layout. A grid in any
// other layout, or a null one, leaves the setting alone.
void vdm_PLOT3DLibSetPrimary(vdm_PLOT3DLib* p, const vdm_PLOT3DLib* grid)
{
    if (grid && grid->openlayout == 2)
        p->layout = 2;
}

void vdm_PLOT3DLibGetObject(vdm_PLOT3DLib* p, vis_Connect** connect)
{
    // The caller receives the mesh object itself, so it must be filled before it is handed out.
    if (p->frame.open == VDM_PLOT3D_GRID)
        vdm_plot3dlibimpl::ensureMesh(p, "GetObject");
    vdm_LibFrame_GetObject(p, connect);
}

void vdm_PLOT3DLibReadDataset(vdm_PLOT3DLib* p, int idst, void* data)
{
    // Lets the frame check the request and deal with datasets that are not this file's own; a
    // nonzero answer means there is nothing left to do here.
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
        // The buffer gets its fill value first, so it is defined even where a failing read stops
        // halfway.
        vdm_DataTypeFill(data, (int)lrec, type, 1);
        vdm_plot3dlibimpl::readSolution(p, idst, (float*)data);
        return;
    }
    if (kind == 1020 || kind == 1034)
    {
        /* coordinates and blanking come straight from the file into the
           caller's buffer, without the mesh */
        vdm_plot3dlibimpl::GridPass g = {false, false, NULL, NULL, NULL};
        if (kind == 1034)
            g.blank = (int*)data;
        else if (type == SYS_DOUBLE)
            g.xd = (double*)data;
        else
            g.xf = (float*)data;
        // walkGrid does not report its own errors, so they are turned into an error code here.
        if (!p->gridready || vdm_plot3dlibimpl::walkGrid(p, g) != vdm_plot3dlibimpl::PASS_DONE)
            fail(p, "ReadDataset", SYS_ERROR_FILE, "idst= %d", idst);
        return;
    }
    if (!vdm_plot3dlibimpl::ensureMesh(p, "ReadDataset"))
        return;
    vut_zeroType(data, lrec, type);
    int id1 = 0, id2 = 0, id3 = 0, filled = 0;
    vdm_DatasetIds(d, &id1, &id2, &id3);
    vdm_LibraryReadModelDataset(p->own, NULL, NULL, NULL, p->facesets, NULL, NULL, NULL, NULL, NULL,
                                NULL, NULL, NULL, NULL, NULL, p->gprop, NULL, kind, id1,
                                (p->frame.convention & 0x10) != 0, data, &filled);
    // The sizes block is written anew from the reader's own figures, after the general read, which
    // would otherwise overwrite them. opendim keeps the file's 2 or 3 although nodes carry three
    // coordinates.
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

// To be called before Open, which reads these settings. A value out of range is reported and
// changes nothing.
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
    // dime packs two settings into one number: 0 detects both, 1 to 3 are whole blocks of that
    // dimension, 4 is 3D by planes (layout 2) and 5 is 3D unstructured (layout 3).
    static const int dims[6] = {0, 1, 2, 3, 3, 3}, lays[6] = {0, 1, 1, 1, 2, 3};
    p->dimension = dims[dime];
    p->layout = lays[dime];
}

// Tells Q files (1) from function files (2), which openSolution does not find out from the file.
// Must come before the solution is opened, because it decides how the header is read.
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

void vdm_PLOT3DLibSetFunction(vdm_PLOT3DLib* p, int functype, vdm_LibFrameProgress func, void* data)
{
    vdm_LibFrameSetFunction(&p->frame, functype, func, data);
}

void vdm_PLOT3DLibSetCallback(vdm_PLOT3DLib* p, vdm_LibFrameProgress func, void* data)
{
    vdm_LibFrameSetFunction(&p->frame, 2, func, data);
}

// Sets a flag and returns; the work stops at the next call of progress, between blocks and not
// within one.
void vdm_PLOT3DLibAbort(vdm_PLOT3DLib* p)
{
    p->frame.abort = 1;
}

void vdm_PLOT3DLibDataFun(vdm_PLOT3DLib* p, vdm_DataFun* df)
{
    // Fills the table with the frame's general functions first; the slots set after it then point
    // to this reader's own, so the order must stay.
    vdm_LibFrameDataFun(p, df);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_PLOT3DLibOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_PLOT3DLibClose);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_PLOT3DLibReadDataset);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_PLOT3DLibAppend);
    vdm_DataFunSet(df, 19, (vdm_SlotFunc)vdm_PLOT3DLibGetObject);
    vdm_DataFunSet(df, 14, (vdm_SlotFunc)vdm_PLOT3DLibError);
}
