/* vdm_cgnsvlib.cpp - the CGNS reader library: file, bases, zones,
 * coordinates and element sections. */
#include "vdm_cgnsvlib.h"

#include "vdm_cgnsfun.h"
#include "vdm_cgnsvlib_impl.h"
#include "vdm_connorder.h"
#include "vdm_datafun.h"
#include "vdm_describe.h"
#include "vdm_dataset.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_loaddef.h"
#include "vdm_meshdef.h"
#include "vdm_modelparam.h"
#include "vdm_propdef.h"
#include "vdm_readutil.h"
#include "vdm_setdef.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_sprop.h"
#include "vis_units.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vut_err.h"
#include "vut_mem.h"
#include "vut_number.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace vdm_cgnsvlibimpl
{
const unsigned keep[4] = {0x10 | 0x2 | 0x40000 | 0x8000, 0, 0, 0};
const long long LIMIT = 2000000000LL;

void fail(vdm_CGNSVLib* p, const char* name, int code, const char* fmt, ...)
{
    /* Open reported what a later build of the mesh meets again */
    if (p->zones && p->zones->building)
        return;
    char text[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    p->frame.ierr = code;
    vut_reportError(name, code, text);
}

const char* cgerr()
{
    const char* e = vdm_CGNSFunGet()->get_error();
    return e ? e : "";
}

struct TypeRow
{
    int code, shape, maxi, maxj, maxk, variant, nodes;
};

/* by CGNS element type code, as the CGNS library gives it */
const TypeRow typeRows[] = {
    {2, SYS_SHAPE_POINT, 1, 0, 0, 0, 1},         {3, SYS_SHAPE_LINE, 0, 0, 0, 0, 2},
    {4, SYS_SHAPE_LINE, 3, 0, 0, 1, 3},          {5, SYS_SHAPE_TRIANGLE, 0, 0, 0, 0, 3},
    {6, SYS_SHAPE_TRIANGLE, 3, 0, 0, 1, 6},      {7, SYS_SHAPE_QUADRILATERAL, 0, 0, 0, 0, 4},
    {8, SYS_SHAPE_QUADRILATERAL, 3, 0, 0, 1, 8}, {9, SYS_SHAPE_QUADRILATERAL, 3, 3, 0, 2, 9},
    {10, SYS_SHAPE_TETRAHEDRON, 0, 0, 0, 0, 4},  {11, SYS_SHAPE_TETRAHEDRON, 3, 0, 0, 1, 10},
    {12, SYS_SHAPE_PYRAMID, 0, 0, 0, 0, 5},      {21, SYS_SHAPE_PYRAMID, 3, 0, 0, 0, 13},
    {13, SYS_SHAPE_PYRAMID, 3, 3, 3, 1, 14},     {14, SYS_SHAPE_PENTAHEDRON, 0, 0, 0, 0, 6},
    {15, SYS_SHAPE_PENTAHEDRON, 3, 0, 0, 1, 15}, {16, SYS_SHAPE_PENTAHEDRON, 3, 3, 3, 2, 18},
    {17, SYS_SHAPE_HEXAHEDRON, 0, 0, 0, 0, 8},   {18, SYS_SHAPE_HEXAHEDRON, 3, 0, 0, 1, 20},
    {19, SYS_SHAPE_HEXAHEDRON, 3, 3, 3, 2, 27},  {20, -2, 0, 0, 0, 0, 0},
    {22, SYS_SHAPE_POLYGON, 0, 0, 0, 0, 0},      {23, SYS_SHAPE_POLYHEDRON, 0, 0, 0, 0, 0},
};

int shapeDim(int shape)
{
    if (shape == SYS_SHAPE_POINT)
        return 0;
    if (shape == SYS_SHAPE_LINE)
        return 1;
    if (shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL ||
        shape == SYS_SHAPE_POLYGON)
        return 2;
    return 3;
}

bool progress(vdm_CGNSVLib* p)
{
    /* a mesh built after Open reports no progress of its own */
    if (p->zones && p->zones->building)
        return true;
    if (p->frame.progress)
        p->frame.progress(p, p->frame.progressdata);
    if (p->frame.abort)
    {
        p->frame.abort = 0;
        return false;
    }
    return true;
}

void setText(vdm_CGNSVLib* p, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(p->frame.text, sizeof p->frame.text, fmt, ap);
    va_end(ap);
}

/* a name read from the file, at most 32 characters */
std::string name32(const char* s)
{
    return std::string(s, strnlen(s, 32));
}

int64_t zonePoints(int idim, const cgsize_t* size, int unstructured)
{
    if (unstructured)
        return size[0];
    if (idim == 3)
        return (int64_t)size[0] * size[1] * size[2];
    if (idim == 2)
        return (int64_t)size[0] * size[1];
    return size[0];
}

/* Reads one zone's coordinates as Cartesian doubles into its array. */
bool readCoords(vdm_CGNSVLib* p, int zone, const char* gridname)
{
    const char* op = "vdm_CGNSVLibOpen";
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    vdm_CGNSVLibZones* zs = p->zones;
    char zname[64] = {0};
    cgsize_t size[9] = {0};
    ZoneType_t ztype = ZoneTypeNull;
    int ncoord = 0;
    int fn = p->fileindex, B = p->base;
    if (f->zone_read(fn, B, zone, zname, size) || f->zone_type(fn, B, zone, &ztype) ||
        f->ncoords(fn, B, zone, &ncoord))
    {
        fail(p, op, SYS_ERROR_FILE, "Unable to read information for zone= %d\nCGNS Error: %s", zone,
             cgerr());
        return false;
    }
    if (ncoord < 1 || ncoord > 3)
    {
        fail(p, op, SYS_ERROR_FILE, "Invalid number of coordinates= %d", ncoord);
        return false;
    }
    static const char* names[6] = {"CoordinateX", "CoordinateY",     "CoordinateZ",
                                   "CoordinateR", "CoordinateTheta", "CoordinatePhi"};
    char cname[3][64];
    DataType_t ctype[3];
    int bits = 0, cbit[3] = {0, 0, 0};
    for (int c = 0; c < ncoord; c++)
    {
        memset(cname[c], 0, sizeof cname[c]);
        if (f->coord_info(fn, B, zone, c + 1, &ctype[c], cname[c]))
        {
            fail(p, op, SYS_ERROR_FILE,
                 "Unable to read coord info for zone= %d, coord= %d\nCGNS Error: %s", zone, c + 1,
                 cgerr());
            return false;
        }
        for (int k = 0; k < 6; k++)
            if (strcmp(cname[c], names[k]) == 0)
                cbit[c] = 1 << k;
        bits |= cbit[c];
    }
    /* system 0 Cartesian, 1 cylindrical, 2 spherical, 3 cylindrical about x;
       slot by name bit */
    const int X = 1, Y = 2, Z = 4, R = 8, T = 16, P = 32;
    int system = -1;
    int slot[64];
    for (int& s : slot)
        s = -1;
    if (bits && bits < 8)
        system = 0, slot[X] = 0, slot[Y] = 1, slot[Z] = 2;
    else if (bits == (R | Z) || bits == (T | Z) || bits == (R | T) || bits == (R | T | Z))
        system = 1, slot[R] = 0, slot[T] = 1, slot[Z] = 2;
    else if (bits == (T | P) || bits == (R | T | P))
        system = 2, slot[R] = 0, slot[T] = 1, slot[P] = 2;
    else if (bits == (X | R) || bits == (X | T) || bits == (X | R | T))
        system = 3, slot[X] = 0, slot[T] = 1, slot[R] = 2;
    /* a name repeated or unknown gives a combination of fewer bits */
    int known = 0;
    for (int c = 0; c < ncoord; c++)
        known += cbit[c] ? 1 : 0;
    int distinct = __builtin_popcount((unsigned)bits);
    if (system < 0 || known != ncoord || distinct != ncoord)
    {
        if (ncoord == 1)
            fail(p, op, SYS_ERROR_FILE, "Invalid coordinate component %s", cname[0]);
        else if (ncoord == 2)
            fail(p, op, SYS_ERROR_FILE, "Invalid coordinate components %s, %s", cname[0], cname[1]);
        else
            fail(p, op, SYS_ERROR_FILE, "Invalid coordinate components %s, %s, %s", cname[0],
                 cname[1], cname[2]);
        return false;
    }
    int unstructured = ztype == Unstructured;
    int idim = zs->indexdim[zone - 1];
    int64_t n = zonePoints(idim, size, unstructured);
    vdm_CGNSVLibXYZ& xyz = zs->coords[zone - 1];
    xyz.clear();
    if (n != zs->numnode[zone - 1])
    {
        fail(p, op, SYS_ERROR_FILE, "Unable to read coords for zone= %d, coord= %d\nCGNS Error: %s",
             zone, 0, "zone size changed");
        return false;
    }
    /* a given mesh keeps its own positions; a moving grid is read all
       the same */
    if (p->frame.connect && !gridname)
        return true;
    /* the arrays must hold as many values as the zone has points before
       anything is allocated for them */
    if (f->go(fn, B, "Zone_t", zone, gridname ? gridname : "GridCoordinates", 0, NULL, 0) == 0)
    {
        int na = 0;
        if (f->narrays(&na) == 0)
            for (int a = 1; a <= na; a++)
            {
                char an[64] = {0};
                DataType_t at;
                int dim = 0;
                cgsize_t dims[12] = {0};
                if (f->array_info(a, an, &at, &dim, dims))
                    continue;
                int64_t m = 1;
                for (int d = 0; d < dim && d < 12; d++)
                    m *= dims[d];
                if (m != n)
                {
                    fail(p, op, SYS_ERROR_FILE,
                         "Unable to read coords for zone= %d, coord= %d\nCGNS Error: %s", zone,
                         a - 1, "array size does not match the zone");
                    return false;
                }
            }
    }
    /* each component read straight into its own array: no zeroing and
       no interleaving of the positions */
    std::vector<float> fbuf;
    try
    {
        for (std::unique_ptr<double[]>& c : xyz.c)
            c.reset(new double[(size_t)n]);
    }
    catch (const std::bad_alloc&)
    {
        xyz.clear();
        fail(p, op, SYS_ERROR_MEMORY, "Unable to allocate coordinates for zone= %d", zone);
        return false;
    }
    xyz.n = (size_t)n;
    bool filled[3] = {false, false, false};
    cgsize_t rmin[3] = {1, 1, 1}, rmax[3] = {1, 1, 1};
    for (int d = 0; d < (unstructured ? 1 : idim); d++)
        rmax[d] = size[d];
    for (int c = 0; c < ncoord; c++)
    {
        int s = slot[cbit[c]];
        bool single = ctype[c] == RealSingle;
        if (single)
            fbuf.resize((size_t)n);
        double* comp = xyz.c[s].get();
        filled[s] = true;
        void* dst = single ? (void*)fbuf.data() : (void*)comp;
        DataType_t want = single ? RealSingle : RealDouble;
        int r;
        if (gridname)
        {
            r = f->go(fn, B, "Zone_t", zone, gridname, 0, NULL, 0);
            if (r == 0)
                r = f->array_read_as(c + 1, want, dst);
        }
        else
            r = f->coord_read(fn, B, zone, cname[c], want, rmin, rmax, dst);
        if (r)
        {
            fail(p, op, SYS_ERROR_FILE,
                 "Unable to read coords for zone= %d, coord= %d\nCGNS Error: %s", zone, c, cgerr());
            xyz.clear();
            return false;
        }
        if (single)
            for (size_t i = 0; i < (size_t)n; i++)
                comp[i] = (double)fbuf[i];
    }
    for (int s = 0; s < 3; s++)
        if (!filled[s])
            std::fill(xyz.c[s].get(), xyz.c[s].get() + n, 0.0);
    if (system > 0)
    {
        double *u = xyz.c[0].get(), *v = xyz.c[1].get(), *w = xyz.c[2].get();
        for (size_t i = 0; i < (size_t)n; i++)
        {
            double a = (float)u[i], b = (float)v[i], c = (float)w[i];
            if (system == 1)
                u[i] = a * cos(b), v[i] = a * sin(b), w[i] = c;
            else if (system == 2)
                u[i] = a * cos(b) * sin(c), v[i] = a * sin(b) * sin(c), w[i] = a * cos(c);
            else
                u[i] = a, v[i] = c * sin(b), w[i] = c * cos(b);
        }
    }
    return true;
}

struct Builder
{
    vdm_CGNSVLib* p;
    int zone;
    int T; /* running file-node total of the earlier zones */
    int zonenodes;
    std::vector<int> local, merged;

    /* zone-local node numbers to mesh ids; false for one outside the zone */
    bool translate(int n, const cgsize_t* v)
    {
        local.resize((size_t)n);
        merged.resize((size_t)n);
        for (int k = 0; k < n; k++)
        {
            if (v[k] < 1 || v[k] > zonenodes)
                return false;
            local[(size_t)k] = T + (int)v[k];
        }
        toMesh(n, local.data(), merged.data());
        return true;
    }
    /* file node numbers to mesh ids, in place allowed */
    void toMesh(int64_t n, const int* file, int* mesh) const
    {
        if (p->zones->identity)
        {
            for (int64_t k = 0; k < n; k++)
                mesh[k] = file[k] + p->nodeidoffset;
            return;
        }
        const int step = 1 << 20;
        for (int64_t at = 0; at < n; at += step)
            vis_IdTranGetIds(p->nodetran, (int)std::min<int64_t>(step, n - at), file + at,
                             mesh + at);
        for (int64_t k = 0; k < n; k++)
            mesh[k] += p->nodeidoffset;
    }
    int nextId() { return p->elemidoffset + ++p->numelem; }
    /* the zone's element property id for elements of the base's cell
       dimension */
    int prop(int kind) const
    {
        const std::vector<int>& zp = p->zones->zoneprop;
        return kind == 1 && zone >= 1 && (size_t)zone <= zp.size() ? zp[(size_t)zone - 1] : 0;
    }
    void common(int id, int part, int kind, int prop)
    {
        vis_ConnectSetElemAssoc(p->own, 0, id, kind);
        vis_ConnectSetElemAssoc(p->own, 3, id, part);
        vis_ConnectSetElemAssoc(p->own, 2, id, prop);
        if (p->numelem % 1000 == 0)
        {
            setText(p, "zonename= %s, elem= %d", p->zones->name[(size_t)zone - 1].c_str(), id);
            progress(p);
        }
    }
};

void structuredZone(vdm_CGNSVLib* p, Builder& b, int idim, const cgsize_t* size)
{
    int NI = (int)size[0], NJ = idim > 1 ? (int)size[1] : 1, NK = idim > 2 ? (int)size[2] : 1;
    int CI = (int)size[idim], CJ = idim > 1 ? (int)size[idim + 1] : 0,
        CK = idim > 2 ? (int)size[idim + 2] : 0;
    int part = ++p->partcount;
    const std::string& zname = p->zones->name[(size_t)b.zone - 1];
    vis_ConnectSetPartName(p->own, part, zname.c_str());
    int ijk[3] = {NI, idim > 1 ? NJ : 0, idim > 2 ? NK : 0};
    vis_ConnectSetPartIJK(p->own, part, ijk);
    if (CI == 0 && CJ == 0 && CK == 0)
        return;
    /* the cells of a zone with one vertex layer are those of the other two
       directions */
    int shape, code, nn;
    if ((idim == 3 && CI && CJ && CK))
        shape = SYS_SHAPE_HEXAHEDRON, code = 17, nn = 8;
    else if ((idim == 3 && ((CI != 0) + (CJ != 0) + (CK != 0)) == 2) || (idim == 2 && CI && CJ))
        shape = SYS_SHAPE_QUADRILATERAL, code = 7, nn = 4;
    else
        shape = SYS_SHAPE_LINE, code = 3, nn = 2;
    /* strides of the directions that have cells, in i, j, k order */
    int strides[3] = {1, NI, NI * NJ};
    int counts[3] = {CI, CJ, CK};
    int dirs[3], nd = 0;
    for (int d = 0; d < 3; d++)
        if (counts[d])
            dirs[nd++] = d;
    /* the cells go to the mesh in runs that end where the element count
       reaches a multiple of 1000, where the progress function is called */
    std::vector<int> run;
    run.reserve((size_t)1000 * (size_t)nn);
    const int prop = b.prop(1);
    auto flush = [&]()
    {
        const int m = (int)(run.size() / (size_t)nn);
        if (m == 0)
            return;
        b.toMesh((int64_t)run.size(), run.data(), run.data());
        vis_Connect* c = p->own;
        const int first = p->elemidoffset + p->numelem + 1;
        vis_ConnectSetElemRange(c, first, m, shape, 0, 0, 0, run.data());
        vis_ConnectSetElemAssocRange(c, 8, first, m, code);
        if (idim == 2 && p->axisym == 3)
            vis_ConnectSetElemAssocRange(c, 25, first, m, 3);
        vis_ConnectSetElemAssocRange(c, 0, first, m, 1);
        vis_ConnectSetElemAssocRange(c, 3, first, m, part);
        vis_ConnectSetElemAssocRange(c, 2, first, m, prop);
        p->numelem += m;
        run.clear();
        if (p->numelem % 1000 == 0)
        {
            setText(p, "zonename= %s, elem= %d", zname.c_str(), first + m - 1);
            progress(p);
        }
    };
    const int s0 = strides[dirs[0]], s1 = nd > 1 ? strides[dirs[1]] : 0,
              s2 = nd > 2 ? strides[dirs[2]] : 0;
    for (int k = 1; k <= (CK ? CK : 1); k++)
        for (int j = 1; j <= (CJ ? CJ : 1); j++)
            for (int i = 1; i <= (CI ? CI : 1); i++)
            {
                int base = b.T + 1 + (i - 1) * (CI ? 1 : 0) + (j - 1) * (CJ ? NI : 0) +
                           (k - 1) * (CK ? NI * NJ : 0);
                const int v[8] = {base,      base + s0,      base + s0 + s1,      base + s1,
                                  base + s2, base + s0 + s2, base + s0 + s1 + s2, base + s1 + s2};
                run.insert(run.end(), v, v + nn);
                if ((p->numelem + (int)(run.size() / (size_t)nn)) % 1000 == 0)
                    flush();
            }
    flush();
}

struct Poly
{
    int part, kind, number;
    std::vector<int> nodes;
};

int sectionError(vdm_CGNSVLib* p, int zone, const char* what)
{
    fail(p, "vdm_CGNSVLibOpen", SYS_ERROR_FILE, "Invalid element data for zone= %d: %s", zone,
         what);
    return 0;
}

/* cells made one after another: CGNS numbers l.., kit ids id.. */
struct CellRun
{
    int64_t l;
    int id, n;
};

/* a section of one element type with a fixed node count */
struct Section
{
    int64_t start, end;
    int nbndry, shape, maxi, maxj, maxk, variant, nodes, type, part, bccode;
};

/* The first element (from 0) of nelem with npe node numbers each that
   names a node outside 1..zonenodes, or -1. One pass the compiler
   vectorises tells whether any does: x - 1 and zonenodes - x, taken
   unsigned, both keep their high bit clear exactly when x lies in
   1..zonenodes (zonenodes is below 2^31), so that bit of all of them
   or-ed together says whether one lies outside. The element is then
   found by a second pass. */
int64_t firstOutside(const cgsize_t* v, int64_t nelem, int npe, int zonenodes)
{
    typedef std::make_unsigned<cgsize_t>::type U;
    const U high = (U)1 << (sizeof(U) * 8 - 1);
    const size_t nv = (size_t)nelem * (size_t)npe;
    const U top = (U)zonenodes;
    U any = 0;
    for (size_t q = 0; q < nv; q++)
    {
        const U x = (U)v[q];
        any |= (x - 1u) | (top - x);
    }
    if ((any & high) == 0)
        return -1;
    for (size_t q = 0; q < nv; q++)
        if (v[q] < 1 || v[q] > zonenodes)
            return (int64_t)(q / (size_t)npe);
    return -1;
}

/* The elements of such a section go to the mesh in runs, each ending
   where the element count reaches the next multiple of 1000 (where the
   progress function is called, as element by element) or where the
   boundary elements end; the same mesh as one element at a time. bad is
   the first element (from 0) naming a node outside the zone, or -1; in a
   dry pass conn is not needed. */
bool fixedSection(vdm_CGNSVLib* p, Builder& b, const Section& s, const cgsize_t* conn, int64_t bad,
                  std::vector<CellRun>& cells)
{
    const int npe = s.nodes;
    std::vector<int> ix, ordered;
    int64_t l = s.start;
    const bool dry = p->zones->dry;
    while (l <= s.end)
    {
        const bool boundary = l - s.start < s.nbndry;
        const int kind = boundary ? 14 : (shapeDim(s.shape) == p->celldim ? 1 : 2);
        const int64_t runend = boundary ? std::min<int64_t>(s.end, s.start + s.nbndry - 1) : s.end;
        const int64_t n = std::min<int64_t>(runend - l + 1, 1000 - p->numelem % 1000);
        const int64_t off = l - s.start;
        const int64_t good = bad >= off && bad < off + n ? bad - off : n;
        if (!dry)
        {
            ix.resize((size_t)n * (size_t)npe);
            const cgsize_t* v = conn + (size_t)off * (size_t)npe;
            const bool identity = p->zones->identity;
            /* file node T + x; without joined nodes already the mesh id */
            const int base = b.T + (identity ? p->nodeidoffset : 0);
            const size_t ngood = (size_t)good * (size_t)npe;
            for (size_t q = 0; q < ngood; q++)
                ix[q] = base + (int)v[q];
            if (!identity)
                b.toMesh(good * npe, ix.data(), ix.data());
            if (s.variant)
            {
                ordered.resize((size_t)npe);
                for (int64_t e = 0; e < good; e++)
                {
                    int* q = &ix[(size_t)e * (size_t)npe];
                    vdm_ConnOrderApply(p->order, npe, s.shape, s.variant, q, ordered.data());
                    std::copy(ordered.begin(), ordered.end(), q);
                }
            }
        }
        vis_Connect* c = p->own;
        const int first = p->elemidoffset + p->numelem + 1, m = (int)good;
        /* counted only when the mesh is built later */
        if (m > 0 && dry)
            p->zones->lng += (int64_t)m * npe;
        else if (m > 0)
        {
            vis_ConnectSetElemRange(c, first, m, s.shape, s.maxi, s.maxj, s.maxk, ix.data());
            if (boundary)
                vis_ConnectSetElemAssocRange(c, 37, first, m, 1);
            vis_ConnectSetElemAssocRange(c, 8, first, m, s.type);
            vis_ConnectSetElemAssocRange(c, 12, first, m, boundary ? s.bccode : 1);
            vis_ConnectSetElemAssocRange(c, 0, first, m, kind);
            vis_ConnectSetElemAssocRange(c, 3, first, m, s.part);
            vis_ConnectSetElemAssocRange(c, 2, first, m, b.prop(kind));
        }
        p->numelem += m;
        if (kind == 1 && m > 0)
            cells.push_back({l, first, m});
        if (good < n)
            return sectionError(p, b.zone, "node number outside the zone");
        if (p->numelem % 1000 == 0)
        {
            setText(p, "zonename= %s, elem= %d", p->zones->name[(size_t)b.zone - 1].c_str(),
                    first + m - 1);
            progress(p);
        }
        l += n;
    }
    return true;
}

/* The connectivity of a fixed-type section read a slice at a time, each
   slice checked while still in cache: into its place in conn when keep is
   set (the build), else each into the start of conn, whose rest is never
   touched (Open, which only checks). Parents, when the section has them,
   go each to the start of parent: nothing here uses them. A section that
   fits one slice is read whole. The first element outside the zone (from
   0) or -1 in *bad; false when the library failed. */
bool readFixedSection(vdm_CGNSVLib* p, int Z, int S, const Section& s, cgsize_t* conn,
                      cgsize_t* parent, int zonenodes, bool keep, int64_t* bad)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    const int fn = p->fileindex, B = p->base;
    const int64_t count = s.end - s.start + 1;
    /* about two megabytes a slice: each call costs tens of microseconds,
       so fewer and larger ones, but no larger than a cache keeps */
    const int64_t slice = std::max<int64_t>(1, (int64_t)(1 << 19) / s.nodes);
    const int64_t step = std::min(count, slice);
    /* every slice read, as the whole section was, whatever came before */
    *bad = -1;
    for (int64_t at = 0; at < count; at += step)
    {
        const int64_t n = std::min(step, count - at);
        cgsize_t* to = keep ? conn + (size_t)at * (size_t)s.nodes : conn;
        const int r = step == count
                          ? f->elements_read(fn, B, Z, S, to, parent)
                          : f->elements_partial_read(fn, B, Z, S, (cgsize_t)(s.start + at),
                                                     (cgsize_t)(s.start + at + n - 1), to, parent);
        if (r)
        {
            fail(p, "vdm_CGNSVLibOpen", SYS_ERROR_FILE, "CGNS Error: %s", cgerr());
            return false;
        }
        const int64_t e = *bad < 0 ? firstOutside(to, n, s.nodes, zonenodes) : -1;
        if (e >= 0)
            *bad = at + e;
    }
    return true;
}

/* elements of a mixed section held back until the type, the boundary
   state or the next progress point changes, then given to the mesh at once:
   the same mesh as one element at a time */
struct MixedRun
{
    vdm_CGNSVLib* p;
    Builder* b;
    int type = -1, shape = 0, maxi = 0, maxj = 0, maxk = 0, kind = 0, prop = 0, part = 0,
        code = 0, count = 0;
    bool boundary = false;
    std::vector<int> nodes;
    std::vector<int64_t> numbers;
    /* the zone's cells */
    std::vector<CellRun>* cells = nullptr;

    bool same(int t, bool bnd) const { return count > 0 && t == type && bnd == boundary; }
    void flush()
    {
        if (count == 0)
            return;
        vis_Connect* c = p->own;
        const int first = p->elemidoffset + p->numelem + 1;
        vis_ConnectSetElemRange(c, first, count, shape, maxi, maxj, maxk, nodes.data());
        if (boundary)
            vis_ConnectSetElemAssocRange(c, 37, first, count, 1);
        vis_ConnectSetElemAssocRange(c, 8, first, count, type);
        vis_ConnectSetElemAssocRange(c, 12, first, count, boundary ? code : 1);
        vis_ConnectSetElemAssocRange(c, 0, first, count, kind);
        vis_ConnectSetElemAssocRange(c, 3, first, count, part);
        vis_ConnectSetElemAssocRange(c, 2, first, count, prop);
        p->numelem += count;
        /* the elements of a run have consecutive numbers */
        if (cells && kind == 1)
            cells->push_back({numbers[0], first, count});
        if (p->numelem % 1000 == 0)
        {
            setText(p, "zonename= %s, elem= %d", p->zones->name[(size_t)b->zone - 1].c_str(),
                    first + count - 1);
            progress(p);
        }
        count = 0;
        nodes.clear();
        numbers.clear();
    }
};

/* a section of one element type with a fixed node count */
bool fixedType(ElementType_t stype, int shape, int nodes)
{
    return stype != MIXED && nodes > 0 && shape >= 0 && shape != SYS_SHAPE_POLYGON &&
           shape != SYS_SHAPE_POLYHEDRON;
}

/* what the sections of one unstructured zone leave behind for the
   polyhedra, the cells' order and the faces no polyhedron uses */
struct ZoneSections
{
    bool hasnface = false;         /* polygons that polyhedra may use */
    std::vector<Poly> faces;       /* polygons kept for polyhedra */
    std::vector<int> facebynumber; /* CGNS element number to faces index + 1 */
    std::vector<Poly> cells;       /* polyhedra, signed face numbers */
    std::vector<int> facemeshed;   /* faces index: 1 already in the mesh */
    /* the zone's cells (elements of the base's cell dimension) as they
       are made: cell-centred values follow them in CGNS element number
       order, wherever faces or boundary elements are numbered */
    std::vector<CellRun> cellruns;
    std::vector<std::string> partnames;
};

/* whether the zone has a polyhedron section, whose faces must be kept */
bool zoneHasNface(vdm_CGNSVLib* p, int Z, int ns)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    bool found = false;
    for (int s = 1; s <= ns; s++)
    {
        char sn[64];
        ElementType_t t;
        cgsize_t a, e;
        int nb, pf;
        if (f->section_read(p->fileindex, p->base, Z, s, sn, &t, &a, &e, &nb, &pf) == 0 &&
            t == NFACE_n)
            found = true;
    }
    return found;
}

/* the part of a section: "-Pg" and "-Ph" sections of one region share one */
int sectionPart(vdm_CGNSVLib* p, ZoneSections& z, const char* sname, const std::string& zname)
{
    std::string pname = name32(sname);
    bool joined = false;
    int part = 0;
    if (pname.size() >= 4 && (pname.compare(pname.size() - 3, 3, "-Pg") == 0 ||
                              pname.compare(pname.size() - 3, 3, "-Ph") == 0))
    {
        pname.resize(pname.size() - 3);
        for (size_t k = 0; k < z.partnames.size(); k++)
            if (z.partnames[k] == pname)
            {
                part = p->partcount - (int)z.partnames.size() + 1 + (int)k;
                joined = true;
            }
    }
    if (!joined)
    {
        part = ++p->partcount;
        z.partnames.push_back(pname);
        std::string full = p->numzone == 1 ? pname : zname + "." + pname;
        vis_ConnectSetPartName(p->own, part, full.c_str());
    }
    return part;
}

/* a section of mixed, polygon or polyhedron elements, element by element;
   elements of one type in a row go to the mesh together */
bool meshVariableSection(vdm_CGNSVLib* p, Builder& b, ZoneSections& z, int Z, const Section& sec,
                         const cgsize_t* conn, size_t connsize)
{
    const char* op = "vdm_CGNSVLibOpen";
    const ElementType_t stype = (ElementType_t)sec.type;
    const int64_t start = sec.start, end = sec.end;
    const int nbndry = sec.nbndry, shape = sec.shape, maxi = sec.maxi, maxj = sec.maxj,
              maxk = sec.maxk, variant = sec.variant, nodes = sec.nodes, part = sec.part,
              bccode = sec.bccode;
    size_t pos = 0;
    std::vector<int> ordered;
    MixedRun run;
    run.p = p;
    run.b = &b;
    run.cells = &z.cellruns;
    for (int64_t l = start; l <= end; l++)
    {
        int eshape = shape, emaxi = maxi, emaxj = maxj, emaxk = maxk, evar = variant,
            enodes = nodes, etype = (int)stype;
        if (stype == MIXED)
        {
            /* what came before a bad element is in the mesh */
            if (pos >= connsize)
                return run.flush(), sectionError(p, Z, "connectivity length");
            etype = (int)conn[pos++];
            if (vdm_CGNSVLibElemType(etype, p->version, &eshape, &emaxi, &emaxj, &emaxk, &evar,
                                     &enodes) ||
                eshape < 0 || eshape == SYS_SHAPE_POLYHEDRON ||
                (enodes == 0 && eshape != SYS_SHAPE_POLYGON))
            {
                run.flush();
                fail(p, op, SYS_ERROR_FILE, "Invalid shape= %d", etype);
                return false;
            }
            if (eshape == SYS_SHAPE_POLYGON && enodes == 0)
                return run.flush(), sectionError(p, Z, "polygon in mixed section");
        }
        else if (stype == NGON_n || stype == NFACE_n)
        {
            if (pos >= connsize)
                return sectionError(p, Z, "connectivity length");
            enodes = (int)conn[pos++];
        }
        if (enodes < 1 || (int64_t)(connsize - pos) < enodes)
            return run.flush(), sectionError(p, Z, "connectivity length");
        const cgsize_t* v = &conn[pos];
        pos += (size_t)enodes;
        bool boundary = l - start < nbndry;
        int kind = boundary ? 14 : (shapeDim(eshape) == p->celldim ? 1 : 2);
        int prop = b.prop(kind);
        if (eshape == SYS_SHAPE_POLYHEDRON)
        {
            Poly c;
            c.part = part;
            c.kind = 1;
            c.number = (int)l;
            for (int k = 0; k < enodes; k++)
                c.nodes.push_back((int)v[k]);
            z.cells.push_back(std::move(c));
            continue;
        }
        if (!b.translate(enodes, v))
            return run.flush(), sectionError(p, Z, "node number outside the zone");
        if (eshape == SYS_SHAPE_POLYGON)
        {
            run.flush();
            if (z.hasnface)
            {
                if (z.facebynumber.size() < (size_t)l + 1)
                    z.facebynumber.resize((size_t)l + 1, 0);
                Poly g;
                g.part = part;
                g.kind = kind;
                g.number = (int)l;
                g.nodes = b.merged;
                z.faces.push_back(std::move(g));
                z.facemeshed.push_back(boundary ? 1 : 0);
                z.facebynumber[(size_t)l] = (int)z.faces.size();
                if (!boundary)
                    continue;
            }
            b.merged.push_back(b.merged[0]);
            emaxi = enodes + 1;
        }
        else if (evar)
        {
            ordered.resize((size_t)enodes);
            vdm_ConnOrderApply(p->order, enodes, eshape, evar, b.merged.data(), ordered.data());
            b.merged = ordered;
        }
        if (eshape != SYS_SHAPE_POLYGON)
        {
            if (!run.same(etype, boundary))
            {
                run.flush();
                run.type = etype;
                run.shape = eshape;
                run.maxi = emaxi;
                run.maxj = emaxj;
                run.maxk = emaxk;
                run.boundary = boundary;
                run.kind = kind;
                run.prop = prop;
                run.part = part;
                run.code = bccode;
            }
            run.nodes.insert(run.nodes.end(), b.merged.begin(), b.merged.end());
            run.numbers.push_back(l);
            run.count++;
            if ((p->numelem + run.count) % 1000 == 0)
                run.flush();
            continue;
        }
        int id = b.nextId();
        vis_ConnectSetTopology(p->own, id, eshape, emaxi, emaxj, emaxk);
        if (boundary)
            vis_ConnectSetElemAssoc(p->own, 37, id, 1);
        vis_ConnectSetElemNode(p->own, id, b.merged.data());
        vis_ConnectSetElemAssoc(p->own, 8, id, etype);
        vis_ConnectSetElemAssoc(p->own, 12, id, boundary ? bccode : 1);
        b.common(id, part, kind, prop);
        if (kind == 1)
            z.cellruns.push_back({l, id, 1});
    }
    run.flush();
    return true;
}

/* polyhedra: each face's nodes closed by its first node, reversed for a
   face used with a negative sign; used marks the faces they take */
bool meshPolyhedra(vdm_CGNSVLib* p, Builder& b, ZoneSections& z, int Z, std::vector<int>& used)
{
    std::vector<int> list;
    for (const Poly& c : z.cells)
    {
        list.clear();
        for (int fnum : c.nodes)
        {
            int a = fnum < 0 ? -fnum : fnum;
            int idx = a < (int)z.facebynumber.size() ? z.facebynumber[(size_t)a] : 0;
            if (idx == 0)
                return sectionError(p, Z, "polyhedron face not found");
            const std::vector<int>& fn2 = z.faces[(size_t)idx - 1].nodes;
            used[(size_t)idx - 1] = 1;
            size_t at = list.size();
            list.insert(list.end(), fn2.begin(), fn2.end());
            list.push_back(fn2[0]);
            if (fnum < 0)
                std::reverse(list.begin() + (long)at, list.end());
        }
        int id = b.nextId();
        vis_ConnectSetTopology(p->own, id, SYS_SHAPE_POLYHEDRON, (int)list.size(), 0, 0);
        vis_ConnectSetElemNode(p->own, id, list.data());
        vis_ConnectSetElemAssoc(p->own, 8, id, NFACE_n);
        vis_ConnectSetElemAssoc(p->own, 12, id, 1);
        b.common(id, c.part, 1, b.prop(1));
        z.cellruns.push_back({c.number, id, 1});
    }
    return true;
}

/* the map from cell numbers to mesh elements, where the cells are not the
   zone's first elements in number order */
void mapZoneCells(vdm_CGNSVLib* p, ZoneSections& z, int Z)
{
    /* cells that are the zone's first elements in number order need no
       map: cell j is the zone's element j */
    bool inorder = !z.hasnface;
    int expect = p->elemidoffset + p->zones->elemoffset[(size_t)Z - 1] + 1;
    int64_t prev = 0;
    for (const CellRun& r : z.cellruns)
    {
        inorder = inorder && r.id == expect && r.l > prev;
        expect = r.id + r.n;
        prev = r.l + r.n - 1;
    }
    if (!inorder && !z.cellruns.empty())
    {
        std::stable_sort(z.cellruns.begin(), z.cellruns.end(),
                         [](const CellRun& a, const CellRun& c) { return a.l < c.l; });
        std::vector<int>& map =
            z.hasnface ? p->zones->elemmap[(size_t)Z - 1] : p->zones->cellmap[(size_t)Z - 1];
        map.assign(1, 0);
        for (const CellRun& r : z.cellruns)
            for (int k = 0; k < r.n; k++)
                map.push_back(r.id + k);
    }
}

/* interior faces that no polyhedron uses stay as polygons */
void meshUnusedFaces(vdm_CGNSVLib* p, Builder& b, const ZoneSections& z,
                     const std::vector<int>& used)
{
    std::vector<int> list;
    for (size_t k = 0; k < z.faces.size(); k++)
    {
        if (used[k] || z.facemeshed[k])
            continue;
        list = z.faces[k].nodes;
        list.push_back(list[0]);
        int id = b.nextId();
        vis_ConnectSetTopology(p->own, id, SYS_SHAPE_POLYGON, (int)list.size(), 0, 0);
        vis_ConnectSetElemNode(p->own, id, list.data());
        vis_ConnectSetElemAssoc(p->own, 8, id, NGON_n);
        vis_ConnectSetElemAssoc(p->own, 12, id, 1);
        b.common(id, z.faces[k].part, z.faces[k].kind, b.prop(z.faces[k].kind));
    }
}

/* the unstructured build of one zone; false ends the zone */
bool unstructuredZone(vdm_CGNSVLib* p, Builder& b)
{
    const char* op = "vdm_CGNSVLibOpen";
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    int fn = p->fileindex, B = p->base, Z = b.zone;
    int ns = 0;
    if (f->nsections(fn, B, Z, &ns))
    {
        fail(p, op, SYS_ERROR_FILE, "Unable to read nsections for zone= %d\nCGNS Error: %s", Z,
             cgerr());
        return false;
    }
    ZoneSections z;
    z.hasnface = zoneHasNface(p, Z, ns);
    const std::string& zname = p->zones->name[(size_t)Z - 1];
    for (int s = 1; s <= ns; s++)
    {
        char sname[64] = {0};
        ElementType_t stype;
        cgsize_t start = 0, end = 0;
        int nbndry = 0, parentflag = 0;
        if (f->section_read(fn, B, Z, s, sname, &stype, &start, &end, &nbndry, &parentflag))
        {
            fail(p, op, SYS_ERROR_FILE, "Unable to read nsections for zone= %d\nCGNS Error: %s", Z,
                 cgerr());
            return false;
        }
        int shape, maxi, maxj, maxk, variant, nodes;
        if (vdm_CGNSVLibElemType((int)stype, p->version, &shape, &maxi, &maxj, &maxk, &variant,
                                 &nodes))
        {
            fail(p, op, SYS_ERROR_FILE, "Invalid shape= %d", (int)stype);
            return false;
        }
        if (shape == SYS_SHAPE_POLYGON || shape == SYS_SHAPE_POLYHEDRON)
            p->polygon = 1;
        cgsize_t dsize = 0;
        if (f->element_data_size(fn, B, Z, s, &dsize) || dsize <= 0)
            continue;
        if (start > LIMIT || end > LIMIT)
        {
            fail(p, op, SYS_ERROR_FILE, "Internal element limit of 2000000000 reached");
            return false;
        }
        if (start < 1 || end < start)
            return sectionError(p, Z, "element range");
        int64_t count = (int64_t)end - start + 1;
        /* every element takes at least one value */
        if (count > dsize || (nodes > 0 && count * nodes != dsize))
            return sectionError(p, Z, "connectivity length");
        /* the connectivity is read straight over its storage: no zeroing
           of millions of values first */
        std::unique_ptr<cgsize_t[]> connbuf, parent;
        std::vector<cgsize_t> offsets;
        bool poly = nodes == 0;
        try
        {
            connbuf.reset(new cgsize_t[(size_t)dsize]);
            if (parentflag)
                parent.reset(new cgsize_t[(size_t)count * 4]);
            if (poly)
                offsets.resize((size_t)count + 1);
        }
        catch (const std::bad_alloc&)
        {
            fail(p, op, SYS_ERROR_MEMORY, "Unable to allocate elements for zone= %d", Z);
            return false;
        }
        cgsize_t* par = parent.get();
        cgsize_t* conn = connbuf.get();
        const size_t connsize = (size_t)dsize;
        Section sec = {start, end,     nbndry, shape,      maxi, maxj,
                       maxk,  variant, nodes,  (int)stype, 0,    0};
        /* a fixed-type section is read the same way by Open and the build;
           a dry pass only checks its node numbers */
        const bool fixed = fixedType(stype, shape, nodes);
        int64_t bad = -1;
        if (fixed && !readFixedSection(p, Z, s, sec, conn, par, b.zonenodes, !p->zones->dry, &bad))
            return false;
        if (!fixed && (poly ? f->poly_elements_read(fn, B, Z, s, conn, offsets.data(), par)
                            : f->elements_read(fn, B, Z, s, conn, par)))
        {
            fail(p, op, SYS_ERROR_FILE, "CGNS Error: %s", cgerr());
            return false;
        }
        const int part = sectionPart(p, z, sname, zname);
        const int bccode = vdm_CGNSVLibBCNameCode(sname);
        sec.part = part;
        sec.bccode = bccode;
        if (fixed)
        {
            if (!fixedSection(p, b, sec, conn, bad, z.cellruns))
                return false;
            continue;
        }
        if (!meshVariableSection(p, b, z, Z, sec, conn, connsize))
            return false;
    }
    std::vector<int> used(z.faces.size(), 0);
    if (!meshPolyhedra(p, b, z, Z, used))
        return false;
    mapZoneCells(p, z, Z);
    meshUnusedFaces(p, b, z, used);
    return true;
}

/* the base's simulation type, reference state, flow equation set and
   user data as the solution property of the model */
void readBaseProps(vdm_CGNSVLib* p)
{
    vis_SProp* sp = vis_SPropBegin();
    if (!sp)
        return;
    vis_SPropDef(sp, 1);
    vis_SPropSetValuei(sp, 0, 5);
    int count = 0;
    vdm_CGNSVLibReadProps(p->fileindex, p->base, 0, sp, NULL, &count);
    if (count == 0 || p->sprops)
    {
        vis_SPropEnd(sp);
        return;
    }
    p->sprops = vsy_ListBegin();
    vsy_ListAppend(p->sprops, sp);
}

/* a zone's user data as an element property its cells carry */
void readZoneProps(vdm_CGNSVLib* p, int z)
{
    vdm_CGNSVLibZones* zs = p->zones;
    zs->zoneprop.resize((size_t)p->numzone > (size_t)z ? (size_t)p->numzone : (size_t)z, 0);
    vis_EProp* ep = vis_EPropBegin();
    if (!ep)
        return;
    vis_EPropDef(ep, 1);
    int count = 0;
    vdm_CGNSVLibReadProps(p->fileindex, p->base, z, NULL, ep, &count);
    if (count == 0)
    {
        vis_EPropEnd(ep);
        return;
    }
    /* the members of a decomposed set number into their master's table */
    vdm_CGNSVLib* owner = p->member == -1 && p->master ? p->master : p;
    int id = ++owner->zones->propcount;
    vis_EPropSetId(ep, id);
    vsy_HashTableInsert(owner->eprops, id, ep);
    zs->zoneprop[(size_t)z - 1] = id;
}

/* the steps of the base and their times */
void readBaseIterative(vdm_CGNSVLib* p)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    vdm_CGNSVLibZones* zs = p->zones;
    char name[64] = {0};
    int n = 0;
    zs->nsteps = 0;
    zs->steptimes.clear();
    if (f->biter_read(p->fileindex, p->base, name, &n) || n <= 0)
        return;
    zs->nsteps = n;
    if (f->go(p->fileindex, p->base, "BaseIterativeData_t", 1, NULL, 0, NULL, 0))
        return;
    int na = 0;
    if (f->narrays(&na))
        return;
    for (int a = 1; a <= na; a++)
    {
        char an[64] = {0};
        DataType_t t;
        int dim = 0;
        cgsize_t dims[12] = {0};
        if (f->array_info(a, an, &t, &dim, dims) || strcmp(an, "TimeValues") != 0)
            continue;
        /* one value per step, as the base says, or none */
        if (dim != 1 || dims[0] != n)
            continue;
        zs->steptimes.assign((size_t)n, 0.f);
        if (f->array_read_as(a, RealSingle, zs->steptimes.data()))
            zs->steptimes.clear();
    }
}

/* the step names of a zone: solution names to steps, steps to grids */
void readZoneIterative(vdm_CGNSVLib* p, int z)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    vdm_CGNSVLibZones* zs = p->zones;
    if (f->go(p->fileindex, p->base, "Zone_t", z, "ZoneIterativeData_t", 1, NULL, 0))
        return;
    int na = 0;
    if (f->narrays(&na))
        return;
    for (int a = 1; a <= na; a++)
    {
        char an[64] = {0};
        DataType_t t;
        int dim = 0;
        cgsize_t dims[12] = {0};
        if (f->array_info(a, an, &t, &dim, dims))
            continue;
        bool flow = strcmp(an, "FlowSolutionPointers") == 0;
        bool grid = strcmp(an, "GridCoordinatesPointers") == 0;
        if ((!flow && !grid) || dim != 2 || t != Character || dims[0] < 1 || dims[0] > 256 ||
            dims[1] < 1 || dims[1] > zs->nsteps)
            continue;
        std::vector<char> text((size_t)dims[0] * (size_t)dims[1] + 1, '\0');
        if (f->array_read_as(a, Character, text.data()))
            continue;
        for (int s = 1; s <= dims[1]; s++)
        {
            const char* row = &text[(size_t)(s - 1) * (size_t)dims[0]];
            std::string nm(row, strnlen(row, (size_t)dims[0] - 1 > 0 ? (size_t)dims[0] - 1 : 1));
            while (!nm.empty() && nm.back() == ' ')
                nm.pop_back();
            if (nm.size() > 32)
                nm.resize(32);
            if (nm.empty())
                continue;
            if (flow)
                zs->flowptr[(size_t)z - 1].emplace(nm, s);
            else
                zs->gridptr[(size_t)z - 1][s] = nm;
        }
    }
}

/* a given mesh: the zones' elements are counted, never stored, and the
   mesh's own counts are the model's */
void givenMesh(vdm_CGNSVLib* p, vis_Connect* given, bool addonly,
               const std::vector<ZoneType_t>& ztypes,
               const std::vector<std::vector<cgsize_t>>& zsize)
{
    vdm_CGNSVLibZones* zs = p->zones;
    int nn = 0, ne = 0;
    vis_ConnectNumber(given, SYS_NODE, &nn);
    vis_ConnectNumber(given, SYS_ELEM, &ne);
    if (addonly)
        zs->nodelimit = nn - p->nodeidoffset;
    int run = 0;
    for (int z = 1; z <= p->numzone; z++)
    {
        const cgsize_t* size = zsize[(size_t)z - 1].data();
        if (!addonly)
        {
            int idim = zs->indexdim[(size_t)z - 1];
            int64_t cells = 0;
            if (ztypes[(size_t)z - 1] == Structured)
            {
                cells = 1;
                for (int d = 0; d < idim; d++)
                    cells *= size[idim + d] > 0 ? size[idim + d] : 1;
                if (size[idim] == 0 && (idim < 2 || size[idim + 1] == 0) &&
                    (idim < 3 || size[idim + 2] == 0))
                    cells = 0;
            }
            else if (ztypes[(size_t)z - 1] == Unstructured)
                cells = size[1];
            zs->elemoffset[(size_t)z - 1] = run;
            zs->numelem[(size_t)z - 1] = (int)std::min<int64_t>(cells, LIMIT);
            run += zs->numelem[(size_t)z - 1];
        }
        setText(p, "zonename= %s, elem= %d", zs->name[(size_t)z - 1].c_str(),
                p->elemidoffset + zs->elemoffset[(size_t)z - 1] + zs->numelem[(size_t)z - 1]);
        progress(p);
        zs->coords[(size_t)z - 1].clear();
    }
    p->numnode = nn - p->nodeidoffset;
    p->numelem = ne - p->elemidoffset;
    if (p->numnode <= 0 || p->numelem <= 0)
    {
        p->numnode = std::max(p->numnode, 0);
        p->numelem = std::max(p->numelem, 0);
        if (!(p->numbase > 1 && p->base == 1))
            fail(p, "vdm_CGNSVLib_Open", SYS_ERROR_OPERATION, "No nodes or elements defined");
        return;
    }
    for (int z = 1; z <= p->numzone; z++)
        vdm_CGNSVLibReadBC(p, z);
}

/* whether the mesh may wait for the first request that needs it: every
   zone unstructured, of sections with one element type of a fixed node
   count, no joined nodes, and nothing Open itself marks on the mesh
   (conditions, holes, decomposed members, a given mesh) */
bool meshCanWait(vdm_CGNSVLib* p, int64_t expect)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    const vdm_CGNSVLibZones* zs = p->zones;
    if (p->frame.connect || !p->own || p->frame.mode2 || p->member != 0 || p->search != 0 ||
        p->nodeidoffset != 0 || p->elemidoffset != 0 || expect >= LIMIT || zs->joined ||
        !zs->identity || !zs->keptpairs.empty())
        return false;
    int fn = p->fileindex, B = p->base;
    for (int z = 1; z <= p->numzone; z++)
    {
        int nb = 0, nh = 0, ns = 0;
        if (zs->ztype[(size_t)z - 1] != Unstructured || f->nbocos(fn, B, z, &nb) || nb != 0 ||
            f->nholes(fn, B, z, &nh) || nh != 0 || f->nsections(fn, B, z, &ns))
            return false;
        for (int s = 1; s <= ns; s++)
        {
            char sn[64];
            ElementType_t t;
            cgsize_t a = 0, e = 0;
            int nbnd = 0, pf = 0, shape, maxi, maxj, maxk, variant, nodes;
            if (f->section_read(fn, B, z, s, sn, &t, &a, &e, &nbnd, &pf) ||
                vdm_CGNSVLibElemType((int)t, p->version, &shape, &maxi, &maxj, &maxk, &variant,
                                     &nodes) ||
                !fixedType(t, shape, nodes))
                return false;
        }
    }
    return true;
}

/* the zones' elements and the nodes' positions into the mesh; in a dry
   pass the same checks and counts without the mesh. mult holds how many
   file nodes each merged node has when nodes are joined. False when the
   positions cannot be held. */
bool buildZones(vdm_CGNSVLib* p, const std::vector<int>& mult, int merged)
{
    /* the merged nodes' positions, summed zone by zone in the mesh's
       precision and given to the mesh at once after the zones; without
       joined nodes each zone's nodes are the mesh nodes that follow the
       earlier zones' and go to the mesh as they are */
    int pre = 2;
    vis_ConnectInqPre(p->own, &pre);
    const bool single = pre != 4;
    std::vector<float> xf;
    std::vector<double> xd;
    /* positions first .. first + n - 1 from three arrays read with a
       stride (NULL: at the origin), in runs in the mesh's precision */
    auto putCoords = [&](int first, int n, const double* const x[3], size_t stride)
    {
        const int step = 1 << 16;
        for (int at = 0; at < n; at += step)
        {
            const int cnt = std::min(step, n - at);
            if (single)
                xf.assign((size_t)cnt * 3, 0.f);
            else
                xd.assign((size_t)cnt * 3, 0.0);
            if (x)
                for (int d = 0; d < 3; d++)
                {
                    const double* from = x[d] + (size_t)at * stride;
                    if (single)
                        for (size_t q = 0; q < (size_t)cnt; q++)
                            xf[q * 3 + (size_t)d] = (float)from[q * stride];
                    else
                        for (size_t q = 0; q < (size_t)cnt; q++)
                            xd[q * 3 + (size_t)d] = from[q * stride];
                }
            if (single)
                vis_ConnectSetCoordsRange(p->own, first + at, cnt, (const float(*)[3])xf.data());
            else
                vis_ConnectSetCoordsRangedv(p->own, first + at, cnt, (const double(*)[3])xd.data());
        }
    };
    vdm_CGNSVLibZones* zs = p->zones;
    const int nz = p->numzone;
    std::vector<double> position;
    try
    {
        if (!zs->identity)
            position.assign((size_t)merged * 3, 0.0);
    }
    catch (const std::bad_alloc&)
    {
        fail(p, "vdm_CGNSVLib_Open", SYS_ERROR_MEMORY, "Unable to allocate coordinates");
        return false;
    }
    /* elements, zone by zone; a zone that fails keeps what it made and the
       next zone is read */
    Builder b;
    b.p = p;
    b.T = 0;
    for (int z = 1; z <= nz; z++)
    {
        b.zone = z;
        b.zonenodes = zs->numnode[(size_t)z - 1];
        zs->elemoffset[(size_t)z - 1] = p->numelem;
        const cgsize_t* size = zs->sizes[(size_t)z - 1].data();
        int before = p->numelem;
        if (zs->ztype[(size_t)z - 1] == Structured)
            structuredZone(p, b, zs->indexdim[(size_t)z - 1], size);
        else if (zs->ztype[(size_t)z - 1] == Unstructured)
            unstructuredZone(p, b);
        zs->numelem[(size_t)z - 1] = p->numelem - before;
        setText(p, "zonename= %s, elem= %d", zs->name[(size_t)z - 1].c_str(),
                p->elemidoffset + p->numelem);
        progress(p);
        /* a merged node takes the mean position of its file nodes */
        vdm_CGNSVLibXYZ& xyz = zs->coords[(size_t)z - 1];
        /* a dry pass keeps the coordinates for the build */
        if (zs->dry)
        {
        }
        else if (zs->identity && zs->numnode[(size_t)z - 1] > 0)
        {
            const double* const comp[3] = {xyz.c[0].get(), xyz.c[1].get(), xyz.c[2].get()};
            putCoords(p->nodeidoffset + b.T + 1, zs->numnode[(size_t)z - 1],
                      xyz.empty() ? NULL : comp, 1);
        }
        else if (!xyz.empty())
        {
            int n = zs->numnode[(size_t)z - 1];
            for (int k = 1; k <= n; k++)
            {
                int m = vdm_CGNSVLibMergedNode(p, b.T + k);
                if (m < 1 || m > merged)
                    continue;
                const int share = zs->identity ? 1 : mult[(size_t)m];
                double* x = &position[(size_t)(m - 1) * 3];
                for (int d = 0; d < 3; d++)
                {
                    x[d] += xyz.c[d][(size_t)k - 1] / share;
                    if (single)
                        x[d] = (double)(float)x[d];
                }
            }
        }
        setText(p, "zonename= %s, Coordinates", zs->name[(size_t)z - 1].c_str());
        progress(p);
        vdm_CGNSVLibReadHoles(p, z);
        b.T += zs->numnode[(size_t)z - 1];
        if (!zs->dry)
            xyz.clear();
    }
    if (!zs->identity && merged > 0 && !zs->dry)
    {
        const double* const at[3] = {position.data(), position.data() + 1, position.data() + 2};
        putCoords(p->nodeidoffset + 1, merged, at, 3);
    }
    std::vector<double>().swap(position);
    /* interface pairs kept apart become line elements; a periodic pair
       carries its interface's property */
    if (!zs->keptpairs.empty() && p->member != -1)
    {
        for (size_t k = 0; k < zs->periodic.size(); k++)
        {
            vis_EPropSetId(zs->periodic[k], zs->propcount + (int)k + 1);
            vsy_HashTableInsert(p->eprops, zs->propcount + (int)k + 1, zs->periodic[k]);
        }
        int first = zs->propcount;
        zs->propcount += (int)zs->periodic.size();
        zs->periodic.clear();
        for (const std::vector<int>& pr : zs->keptpairs)
        {
            int ix[2] = {0, 0};
            ix[0] = vdm_CGNSVLibMergedNode(p, pr[0]);
            ix[1] = vdm_CGNSVLibMergedNode(p, pr[1]);
            ix[0] += p->nodeidoffset;
            ix[1] += p->nodeidoffset;
            int id = p->elemidoffset + ++p->numelem;
            vis_ConnectSetTopology(p->own, id, SYS_SHAPE_LINE, 0, 0, 0);
            vis_ConnectSetElemNode(p->own, id, ix);
            vis_ConnectSetElemAssoc(p->own, 2, id, pr[2] > 0 ? first + pr[2] : 0);
            vis_ConnectSetElemAssoc(p->own, 0, id, 14);
            vis_ConnectSetElemAssoc(p->own, 12, id, pr[2] > 0 ? 11 : 2);
            vis_ConnectSetElemAssoc(p->own, 8, id, BAR_2);
        }
    }
    /* zones that failed or faces kept only for polyhedra make fewer
       elements than announced: the mesh says what it holds */
    if (!zs->dry && p->own->defelem > p->elemidoffset + p->numelem)
        p->own->defelem = p->elemidoffset + p->numelem;
    return true;
}

/* the mesh the base goes into: the one given by SetConnect, which
   receives the model (nothing of this file is stored in it), or one of
   the object's own. False after the creation failure. */
bool openBaseMesh(vdm_CGNSVLib* p, vis_Connect* given, const char* opb)
{
    if (given)
        p->own = NULL;
    else if (!p->own)
    {
        p->own = vis_ConnectBegin();
        if (!p->own)
        {
            fail(p, opb, SYS_ERROR_MEMORY, "Creation Failure");
            return false;
        }
        if (p->frame.convention & 0x10)
            vis_ConnectPre(p->own, 4);
        vis_ConnectDef(p->own, 0, 0);
    }
    p->frame.inuse = given ? given : p->own;
    return true;
}

/* the base's zone count; an empty first base gives way to the first
   later base with zones when no base was asked for. False when there is
   nothing to read (after its report, unless the base is merely empty). */
bool findBaseZones(vdm_CGNSVLib* p, const char* opb, int* numzone)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    int fn = p->fileindex;
    if (p->base > p->numbase)
    {
        fail(p, opb, SYS_ERROR_FILE, "Base not found\nCGNS Error: %s", cgerr());
        return false;
    }
    int& nz = *numzone;
    nz = 0;
    if (f->nzones(fn, p->base, &nz))
    {
        fail(p, opb, SYS_ERROR_FILE, "Unable to read number of zones\nCGNS Error: %s", cgerr());
        return false;
    }
    p->chosen = p->base;
    if (nz == 0)
    {
        p->chosen = 0;
        if (p->base != 1 || p->search != 0 || p->numbase < 2)
            return false;
        for (int b = 2; b <= p->numbase && !p->chosen; b++)
            if (f->nzones(fn, b, &nz) == 0 && nz > 0)
                p->base = p->chosen = b;
        if (!p->chosen)
        {
            fail(p, opb, SYS_ERROR_FILE, "No zones found");
            return false;
        }
    }
    return true;
}

/* the base's name, dimensions, units, properties and iterations, and the
   zone tables sized for its zones. False after the read failure. */
bool readBaseHeader(vdm_CGNSVLib* p, const char* opb, int nz)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    int fn = p->fileindex;
    int B = p->base;
    char bname[64] = {0};
    int r = f->base_read(fn, B, bname, &p->celldim, &p->physdim);
    if (r == CG_ERROR || r == CG_INCORRECT_PATH)
    {
        fail(p, opb, SYS_ERROR_FILE, "Unable to read information base information\nCGNS Error: %s",
             cgerr());
        return false;
    }
    snprintf(p->basename, sizeof p->basename, "%-80.80s", bname);
    vis_GPropSetValuec(p->gprop, 3, bname);
    float pt[3], ax[3];
    p->axisym = p->physdim == 2 && f->axisym_read(fn, B, pt, ax) == 0 ? 3 : 0;
    vdm_CGNSVLibZones* zs = p->zones;
    /* the first DimensionalUnits found: the base's, else its reference
       state's */
    int nu = 0;
    if (f->go(fn, B, NULL, 0, NULL, 0, NULL, 0) == 0 && f->nunits(&nu) == 0)
        vdm_CGNSVLibReadUnits(p);
    if (p->member != -1 && f->go(fn, B, "ReferenceState_t", 1, NULL, 0, NULL, 0) == 0 &&
        f->nunits(&nu) == 0)
        vdm_CGNSVLibReadUnits(p);
    if (p->member != -1)
        readBaseProps(p);
    readBaseIterative(p);
    p->numzone = nz;
    zs->indexdim.assign((size_t)nz, 1);
    zs->nodeoffset.assign((size_t)nz, 0);
    zs->elemoffset.assign((size_t)nz, 0);
    zs->numnode.assign((size_t)nz, 0);
    zs->numelem.assign((size_t)nz, 0);
    zs->name.assign((size_t)nz, std::string());
    zs->coords.clear();
    zs->coords.resize((size_t)nz);
    zs->elemmap.assign((size_t)nz, std::vector<int>());
    zs->cellmap.assign((size_t)nz, std::vector<int>());
    zs->ztype.assign((size_t)nz, 0);
    zs->zoneprop.assign((size_t)nz, 0);
    for (int z = 1; z <= nz; z++)
        f->index_dim(fn, B, z, &zs->indexdim[(size_t)z - 1]);
    /* the families resolve conditions by name later: a base whose families
       cannot be read is not opened as if it had none */
    int nf = 0;
    if (f->nfamilies(fn, B, &nf))
    {
        fail(p, opb, SYS_ERROR_FILE, "Unable to read number of families\nCGNS Error: %s", cgerr());
        return false;
    }
    for (int F = 1; F <= nf; F++)
    {
        char fname[64] = {0}, bcname[64] = {0};
        int nboco = 0, ngeo = 0;
        BCType_t t;
        if (f->family_read(fn, B, F, fname, &nboco, &ngeo) ||
            (nboco > 0 && f->fambc_read(fn, B, F, 1, bcname, &t)))
        {
            fail(p, opb, SYS_ERROR_FILE,
                 "Unable to read family info for family= %d\nCGNS Error: %s", F, cgerr());
            return false;
        }
    }
    return true;
}

/* each zone's size, type, name, properties and first node; the nodes of
   all zones in total. False after a read failure or past the node limit. */
bool scanZones(vdm_CGNSVLib* p, const char* op, int nz, std::vector<ZoneType_t>& ztypes,
               std::vector<std::vector<cgsize_t>>& zsize, int64_t* total)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    int fn = p->fileindex;
    int B = p->base;
    vdm_CGNSVLibZones* zs = p->zones;
    for (int z = 1; z <= nz; z++)
    {
        char zname[64] = {0};
        cgsize_t* size = zsize[(size_t)z - 1].data();
        if (f->zone_read(fn, B, z, zname, size))
        {
            fail(p, op, SYS_ERROR_FILE, "Unable to read information for zone= %d\nCGNS Error: %s",
                 z, cgerr());
            return false;
        }
        if (f->zone_type(fn, B, z, &ztypes[(size_t)z - 1]))
        {
            fail(p, op, SYS_ERROR_FILE, "Unable to read zone type for zone= %d\nCGNS Error: %s", z,
                 cgerr());
            return false;
        }
        zs->nodeoffset[(size_t)z - 1] = (int)*total;
        int idim = zs->indexdim[(size_t)z - 1];
        if (idim < 1 || idim > 3)
            idim = zs->indexdim[(size_t)z - 1] = 1;
        int64_t n = 0;
        bool bad = false;
        for (int k = 0; k < 3; k++)
            bad = bad || size[k] > LIMIT || size[k] < 0;
        if (!bad && ztypes[(size_t)z - 1] == Structured)
            n = zonePoints(idim, size, 0);
        else if (!bad && ztypes[(size_t)z - 1] == Unstructured)
            n = size[0];
        if (bad || n > LIMIT || *total + n > LIMIT)
        {
            fail(p, op, SYS_ERROR_FILE, "Internal node limit of 2000000000 reached");
            return false;
        }
        *total += n;
        zs->numnode[(size_t)z - 1] = (int)n;
        zs->ztype[(size_t)z - 1] = (int)ztypes[(size_t)z - 1];
        zs->name[(size_t)z - 1] = name32(zname);
        zs->zoneindex.emplace(zs->name[(size_t)z - 1], z);
        readZoneProps(p, z);
    }
    return true;
}

/* the zones' coordinates, when any zone has some (any says so). False
   after a read failure. */
bool readBaseCoords(vdm_CGNSVLib* p, const char* opb, int nz, bool* anyCoords)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    int fn = p->fileindex;
    int B = p->base;
    vdm_CGNSVLibZones* zs = p->zones;
    bool& any = *anyCoords;
    any = false;
    for (int z = 1; z <= nz; z++)
    {
        int nc = 0;
        if (f->ncoords(fn, B, z, &nc))
        {
            fail(p, opb, SYS_ERROR_FILE, "Unable to read ncoords for zone= %d\nCGNS Error: %s", z,
                 cgerr());
            return false;
        }
        any = any || nc > 0;
    }
    if (any)
        for (int z = 1; z <= nz; z++)
            if (zs->numnode[(size_t)z - 1] > 0 && !readCoords(p, z, NULL))
                return false;
    return true;
}

/* a file without coordinates only adds data to the given mesh: its zones
   all start at the mesh's first node, and each zone's elements are the
   mesh's elements of that zone's part */
void addOnlyZones(vdm_CGNSVLib* p, vis_Connect* given, int nz)
{
    vdm_CGNSVLibZones* zs = p->zones;
    int ne = 0, run = 0;
    vis_ConnectNumber(given, SYS_ELEM, &ne);
    std::vector<int> parts((size_t)ne, 0);
    if (ne > 0)
        vis_ConnectElemAssocArray(given, 3, parts.data());
    for (int z = 1; z <= nz; z++)
    {
        zs->nodeoffset[(size_t)z - 1] = 0;
        int count = 0;
        for (int q : parts)
            count += q == z;
        zs->elemoffset[(size_t)z - 1] = run;
        zs->numelem[(size_t)z - 1] = count;
        run += count;
    }
}

/* the elements the zones announce, so that the mesh can be sized once and
   millions of elements do not grow its arrays one by one */
int64_t announcedElements(vdm_CGNSVLib* p, int nz, const std::vector<ZoneType_t>& ztypes,
                          const std::vector<std::vector<cgsize_t>>& zsize)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    int fn = p->fileindex;
    int B = p->base;
    vdm_CGNSVLibZones* zs = p->zones;
    int64_t expect = 0;
    for (int z = 1; z <= nz; z++)
    {
        const cgsize_t* size = zsize[(size_t)z - 1].data();
        int idim = zs->indexdim[(size_t)z - 1];
        if (ztypes[(size_t)z - 1] == Structured)
        {
            int64_t c = 1;
            for (int d = 0; d < idim; d++)
                c *= size[idim + d] > 0 ? size[idim + d] : 1;
            expect += c;
        }
        else if (ztypes[(size_t)z - 1] == Unstructured)
        {
            int ns = 0;
            if (f->nsections(fn, B, z, &ns))
                continue;
            for (int s = 1; s <= ns; s++)
            {
                char sn[64];
                ElementType_t t;
                cgsize_t a = 0, e = 0;
                int nb, pf;
                if (f->section_read(fn, B, z, s, sn, &t, &a, &e, &nb, &pf) == 0 && e >= a &&
                    a >= 0 && e <= LIMIT)
                    expect += (int64_t)e - a + 1;
            }
        }
    }
    return expect;
}

/* reads the base the object stands for into its mesh */
void openBase(vdm_CGNSVLib* p)
{
    const char* opb = "vdm_CGNSVLib_Open";
    const char* op = "vdm_CGNSVLibOpen";
    vis_Connect* given = p->frame.connect;
    if (!openBaseMesh(p, given, opb))
        return;
    int nz = 0;
    if (!findBaseZones(p, opb, &nz) || !readBaseHeader(p, opb, nz))
        return;
    vdm_CGNSVLibZones* zs = p->zones;
    int64_t total = 0;
    std::vector<ZoneType_t> ztypes((size_t)nz, ZoneTypeNull);
    std::vector<std::vector<cgsize_t>> zsize((size_t)nz, std::vector<cgsize_t>(9, 0));
    if (!scanZones(p, op, nz, ztypes, zsize, &total))
        return;
    bool any = false;
    if (!readBaseCoords(p, opb, nz, &any))
        return;
    const bool addonly = given && !any;
    if (addonly)
    {
        total = 0;
        addOnlyZones(p, given, nz);
    }
    zs->flowptr.assign((size_t)nz, std::map<std::string, int>());
    zs->gridptr.assign((size_t)nz, std::map<int, std::string>());
    if (zs->nsteps > 0)
        for (int z = 1; z <= nz; z++)
            readZoneIterative(p, z);
    p->nodetotal = (int)total;
    /* node merging: file nodes declared equal share one mesh node */
    p->nodetran = vis_IdTranBegin();
    if (!p->nodetran)
    {
        fail(p, opb, SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    vis_IdTranDef(p->nodetran, p->nodetotal);
    vis_IdTranClear(p->nodetran);
    for (int z = 1; z <= nz && !addonly; z++)
        if (!vdm_CGNSVLibReadConn(p, z, zsize))
            return;
    int merged = p->nodetotal;
    if (zs->joined)
    {
        vis_IdTranEquResolve(p->nodetran);
        vis_IdTranEquNumber(p->nodetran, &merged);
    }
    p->numnode = merged;
    /* no two file nodes joined: each is its own mesh node, in order, and
       the translation is never asked */
    zs->identity = merged == p->nodetotal;
    zs->nodelimit = p->nodetotal;
    if (given)
    {
        givenMesh(p, given, addonly, ztypes, zsize);
        return;
    }
    std::vector<int> mult;
    if (!zs->identity)
    {
        mult.assign((size_t)merged + 1, 0);
        for (int i = 1; i <= p->nodetotal; i++)
        {
            int m = 0;
            vis_IdTranGetId(p->nodetran, i, &m);
            if (m > 0 && m <= merged)
                mult[(size_t)m]++;
        }
    }
    /* the mesh is sized once for what the zones announce */
    const int64_t expect = announcedElements(p, nz, ztypes, zsize);
    if (p->nodeidoffset == 0 && p->elemidoffset == 0 && expect < LIMIT)
        vis_ConnectDef(p->own, merged, (int)expect);
    zs->sizes = zsize;
    zs->partstart = p->partcount;
    zs->later = meshCanWait(p, expect);
    zs->dry = zs->later;
    const bool built = buildZones(p, mult, merged);
    zs->dry = false;
    if (!built)
        return;
    if (p->numnode == 0 || p->numelem == 0)
    {
        /* an empty first base of several is no failure: the others are
           still offered */
        if (!(p->numbase > 1 && p->base == 1))
            fail(p, opb, SYS_ERROR_OPERATION, "No nodes or elements defined");
        return;
    }
    for (int z = 1; z <= nz; z++)
        vdm_CGNSVLibReadBC(p, z);
}

/* elements all of whose nodes lie in a condition's node set become
   boundary elements of that condition's type, unless already marked */
void markBoundaryElements(vdm_CGNSVLib* p)
{
    vdm_CGNSVLibZones* zs = p->zones;
    if (!p->own || p->celldim < 2 || zs->nodesetbyname.empty())
        return;
    int nn = 0, ne = 0;
    vis_ConnectNumber(p->own, SYS_NODE, &nn);
    vis_ConnectNumber(p->own, SYS_ELEM, &ne);
    std::vector<char> finished((size_t)ne + 1, 0), flag((size_t)nn + 1, 0);
    std::vector<int> ix;
    for (const auto& entry : zs->nodesetbyname)
    {
        vis_IdTran* set = entry.second;
        int code = 0, n = 0;
        vis_IdTranGetSpec(set, &code);
        vis_IdTranInq(set, &n);
        std::vector<int> ids;
        for (int i = 1; i <= n; i++)
        {
            int id = 0;
            vis_IdTranGetId(set, i, &id);
            if (id >= 1 && id <= nn)
            {
                flag[(size_t)id] = 1;
                ids.push_back(id);
            }
        }
        for (int e = 1; e <= ne; e++)
        {
            if (finished[(size_t)e])
                continue;
            int kind = 0, spec = 0;
            vis_ConnectElemAssoc(p->own, 0, 1, &e, &kind);
            vis_ConnectElemAssoc(p->own, 12, 1, &e, &spec);
            if ((kind != 2 && kind != 4 && kind != 14) || (kind == 14 && spec == 11))
            {
                finished[(size_t)e] = 1;
                continue;
            }
            int nix = 0;
            vis_ConnectElemNum(p->own, SYS_NODE, e, &nix);
            if (nix <= 0)
                continue;
            ix.assign((size_t)nix, 0);
            vis_ConnectElemNode(p->own, e, &nix, ix.data());
            bool all = true;
            for (int k = 0; k < nix && all; k++)
                all = ix[(size_t)k] >= 1 && ix[(size_t)k] <= nn && flag[(size_t)ix[(size_t)k]];
            if (!all || (kind == 14 && code != 0))
                continue;
            vis_ConnectSetElemAssoc(p->own, 0, e, 14);
            vis_ConnectSetElemAssoc(p->own, 12, e, code);
            finished[(size_t)e] = 1;
        }
        for (int id : ids)
            flag[(size_t)id] = 0;
    }
}

/* the boundary elements each condition claimed, in element order, as an
   element set of the condition's name, typed by the elements' kit zone
   type */
void boundaryElementSets(vdm_CGNSVLib* p)
{
    vdm_CGNSVLibZones* zs = p->zones;
    if (!p->own || zs->claimed.empty())
        return;
    std::map<int, std::string> names;
    for (const auto& kv : zs->bcnumber)
        names[kv.second] = kv.first;
    int ne = 0;
    vis_ConnectNumber(p->own, SYS_ELEM, &ne);
    for (int e = 1; e <= ne && (size_t)e < zs->claimed.size(); e++)
    {
        if (!zs->claimed[(size_t)e])
            continue;
        int kind = 0, index = 0;
        vis_ConnectElemAssoc(p->own, 0, 1, &e, &kind);
        vis_ConnectElemAssoc(p->own, 37, 1, &e, &index);
        if (kind != 14 || index < 1)
            continue;
        if (!zs->elemsets && !(zs->elemsets = vsy_HashTableBegin()))
            return;
        void* found = NULL;
        vsy_HashTableLookup(zs->elemsets, index, &found);
        vis_IdTran* set = (vis_IdTran*)found;
        if (!set)
        {
            if (!(set = vis_IdTranBegin()))
                return;
            int type = 0;
            vis_ConnectElemAssoc(p->own, 12, 1, &e, &type);
            vis_IdTranDef(set, 1);
            vis_IdTranSetEntType(set, 4, 0);
            vis_IdTranSetType(set, type);
            vis_IdTranSetName(set, names[index].c_str());
            vsy_HashTableInsert(zs->elemsets, index, set);
        }
        vis_IdTranAddId(set, e);
    }
}

void declareModel(vdm_CGNSVLib* p)
{
    vdm_Library* lib = p->frame.library;
    if (!p->frame.inuse || p->numnode == 0 || p->numelem == 0)
        return;
    if (p->member != -1)
    {
        markBoundaryElements(p);
        boundaryElementSets(p);
    }
    int dbl = (p->frame.convention & 0x10) != 0;
    /* the systems that result fields in other than Cartesian components
       name: cylindrical 3, spherical 2, and cylindrical about X, 4 */
    vdm_CGNSVLibZones* zs = p->zones;
    if (!zs->coordsys && (zs->coordsys = vsy_HashTableBegin()) != NULL)
    {
        const int ids[3] = {3, 2, 4}, types[3] = {2, 3, 2};
        for (int k = 0; k < 3; k++)
        {
            vis_CoordSys* cs = vis_CoordSysBegin();
            if (!cs)
                continue;
            vis_CoordSysDef(cs, types[k]);
            if (ids[k] == 4)
            {
                const double origin[3] = {0, 0, 0}, triad[9] = {0, 0, 1, 0, 1, 0, 1, 0, 0};
                vis_CoordSysSetOriginTriad(cs, origin, triad);
            }
            vis_CoordSysSetId(cs, ids[k]);
            vsy_HashTableInsert(zs->coordsys, ids[k], cs);
        }
        vdm_LibraryDefCoordSys(zs->coordsys, lib, dbl);
    }
    /* the mesh and its sets are declared only from a mesh of our own: a
       given one is its owner's to offer. The node system dataset is
       offered whether or not results set it. */
    if (p->own)
    {
        int first = p->nodeidoffset + 1, cid = 0;
        /* nodes not placed yet carry no system */
        if (!zs->later)
            vis_ConnectNodeAssoc(p->own, 4, 1, &first, &cid);
        if (cid == 0)
            vis_ConnectSetNodeAssoc(p->own, 4, first, 1);
        /* a mesh built later is declared from what Open counted */
        if (zs->later)
            vdm_LibraryDefConnectCounts(p->own, lib, p->numnode, p->numelem, zs->lng,
                                        1 | (dbl ? 0x10 : 0), 1040);
        else
            vdm_LibraryDefConnect(p->own, lib, 1 | (dbl ? 0x10 : 0), 1040);
        if (cid == 0)
            vis_ConnectSetNodeAssoc(p->own, 4, first, 0);
        vdm_LibraryDefSets(p->nodesets, lib, 1021);
        if (zs->elemsets)
            vdm_LibraryDefSets(zs->elemsets, lib, 1019);
    }
    int neprop = 0;
    vsy_HashTableCount(p->eprops, &neprop);
    if (neprop > 0)
        vdm_LibraryDefEProp(lib, p->eprops);
    if (p->units)
        vdm_LibraryDefUnits(p->units, lib);
    vdm_LibraryDefGProp(p->gprop, lib);
    if (p->sprops)
        vdm_LibraryDefSProp(lib, p->sprops);
    if (p->zones->facesets && p->own)
        vdm_LibraryDefFaceSets(p->zones->facesets, lib);
    for (int k = 1; p->zones->lcases && k <= p->zones->nlcase; k++)
        vdm_LibraryDefLCase(lib, p->zones->lcases, k, 6, p->numnode, p->numelem);
    p->frame.numnode = p->numnode;
    p->frame.numelem = p->numelem;
    vdm_LibraryNumDataset(lib, &p->frame.numdataset);
}

void endBaseObject(void* o)
{
    vdm_CGNSVLibEnd((vdm_CGNSVLib*)o);
}

void endEProp(void* e)
{
    vis_EPropEnd((vis_EProp*)e);
}

void endCoordSys(void* c)
{
    vis_CoordSysEnd((vis_CoordSys*)c);
}

void endLCase(void* l)
{
    vis_LCaseEnd((vis_LCase*)l);
}

void endSProp(void* s)
{
    vis_SPropEnd((vis_SProp*)s);
}

void endIdTran(void* t)
{
    vis_IdTranEnd((vis_IdTran*)t);
}

void releaseOpen(vdm_CGNSVLib* p)
{
    /* members read into their master's mesh */
    for (int m = 0; m < p->nummembers; m++)
        vdm_CGNSVLibEnd(p->members[m]);
    delete[] p->members;
    p->members = NULL;
    p->nummembers = 0;
    if (p->member == 1)
        p->member = 0;
    if (p->own && !p->frame.mode2 && p->member != -1)
        vis_ConnectEnd(p->own);
    p->own = NULL;
    p->frame.inuse = NULL;
    vis_GPropEnd(p->gprop);
    p->gprop = NULL;
    if (p->nodesets)
    {
        vsy_HashTableForEach(p->nodesets, vdm_cgnsvlibimpl::endIdTran);
        vsy_HashTableEnd(p->nodesets);
    }
    p->nodesets = NULL;
    if (p->eprops)
    {
        vsy_HashTableForEach(p->eprops, endEProp);
        vsy_HashTableEnd(p->eprops);
    }
    p->eprops = NULL;
    if (p->units)
        vis_UnitsEnd(p->units);
    p->units = NULL;
    if (p->sprops)
    {
        vsy_ListForEach(p->sprops, endSProp);
        vsy_ListEnd(p->sprops);
    }
    p->sprops = NULL;
    if (p->zones)
    {
        for (vis_EProp* e : p->zones->periodic)
            vis_EPropEnd(e);
        if (p->zones->lcases)
        {
            vsy_HashTableForEach(p->zones->lcases, endLCase);
            vsy_HashTableEnd(p->zones->lcases);
        }
        if (p->zones->gridfun)
            vis_GridFunEnd(p->zones->gridfun);
        if (p->zones->coordsys)
        {
            vsy_HashTableForEach(p->zones->coordsys, endCoordSys);
            vsy_HashTableEnd(p->zones->coordsys);
        }
        if (p->zones->facesets)
        {
            vsy_HashTableForEach(p->zones->facesets, vdm_cgnsvlibimpl::endIdTran);
            vsy_HashTableEnd(p->zones->facesets);
        }
        if (p->zones->elemsets)
        {
            vsy_HashTableForEach(p->zones->elemsets, vdm_cgnsvlibimpl::endIdTran);
            vsy_HashTableEnd(p->zones->elemsets);
        }
    }
    if (p->nodetran)
        vis_IdTranEnd(p->nodetran);
    p->nodetran = NULL;
    delete p->zones;
    p->zones = NULL;
    /* a base's object shares its master's file */
    if (p->fileindex && !p->parent)
        vdm_CGNSFunGet()->close(p->fileindex);
    p->fileindex = 0;
    if (p->writefolder)
        ::close(p->writefolder - 1);
    p->writefolder = 0;
    if (p->frame.library)
    {
        vdm_LibraryFreeObjects(p->frame.library, vdm_CGNSVLibSrcEnd);
        vdm_LibraryFreeLibObjects(p->frame.library, endBaseObject);
    }
    p->curobj = p;
    vdm_LibraryEnd(p->frame.library);
    p->frame.library = NULL;
    p->frame.numdataset = 0;
}
} // namespace vdm_cgnsvlibimpl

using vdm_cgnsvlibimpl::fail;

void vdm_CGNSVLibFail(vdm_CGNSVLib* p, const char* name, int code, const char* fmt, ...)
{
    if (p->zones && p->zones->building)
        return;
    char text[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    p->frame.ierr = code;
    vut_reportError(name, code, text);
}

int vdm_CGNSVLibMergedNode(const vdm_CGNSVLib* p, int filenode)
{
    if (filenode < 1 || filenode > (p->zones ? p->zones->nodelimit : p->nodetotal))
        return 0;
    if (p->zones && p->zones->identity)
        return filenode;
    int id = 0;
    vis_IdTranGetId(p->nodetran, filenode, &id);
    return id;
}

bool vdm_CGNSVLibEnsureMesh(vdm_CGNSVLib* p)
{
    vdm_CGNSVLibZones* zs = p->zones;
    if (!zs || !zs->later)
        return !zs || !zs->broken;
    zs->later = false;
    const int ne = p->numelem;
    char text[sizeof p->frame.text];
    memcpy(text, p->frame.text, sizeof text);
    p->numelem = 0;
    p->partcount = zs->partstart;
    zs->building = true;
    bool ok = vdm_cgnsvlibimpl::buildZones(p, std::vector<int>(), p->numnode);
    zs->building = false;
    memcpy(p->frame.text, text, sizeof text);
    std::vector<std::vector<cgsize_t>>().swap(zs->sizes);
    /* the mesh datasets were declared at Open: a mesh of other sizes
       (the file changed since) would be read past their buffers */
    ok = ok && p->numelem == ne && vdm_LibraryConnectHasCounts(p->own, p->numnode, ne, zs->lng);
    p->numelem = ne;
    if (!ok)
    {
        zs->broken = true;
        return false;
    }
    if (zs->nodalsys != 1)
        vdm_CGNSVLibSetNodalSystem(p, zs->nodalsys);
    return true;
}

/* the mesh for a request that needs it; false, reported as op, when a
   mesh left for later could not be built */
namespace vdm_cgnsvlibimpl
{
bool haveMesh(vdm_CGNSVLib* p, const char* op)
{
    if (vdm_CGNSVLibEnsureMesh(p))
        return true;
    fail(p, op, SYS_ERROR_FILE, "filename= %s", p->path);
    return false;
}
} // namespace vdm_cgnsvlibimpl

bool vdm_CGNSVLibReadCoords(vdm_CGNSVLib* p, int zone, const char* gridname)
{
    return vdm_cgnsvlibimpl::readCoords(p, zone, gridname);
}

const char* vdm_CGNSVLibCGNSError(void)
{
    return vdm_cgnsvlibimpl::cgerr();
}

bool vdm_CGNSVLibProgress(vdm_CGNSVLib* p)
{
    return vdm_cgnsvlibimpl::progress(p);
}

int vdm_CGNSVLibTypeCode(int shape, int maxi, int maxj, int maxk)
{
    for (const vdm_cgnsvlibimpl::TypeRow& r : vdm_cgnsvlibimpl::typeRows)
        if (r.shape >= 0 && r.shape == shape && r.maxi == maxi && r.maxj == maxj && r.maxk == maxk)
            return r.code;
    return -1;
}

int vdm_CGNSVLibElemType(int type, float version, int* shape, int* maxi, int* maxj, int* maxk,
                         int* variant, int* nodes)
{
    /* Files before 3.0 number a polygon of n nodes 22 + n. From 3.0 on the
       codes above NFACE_n are the higher-order types, which have no row
       here, never polygons. */
    if (version < 2.9995f && type > 22)
    {
        *shape = SYS_SHAPE_POLYGON;
        *maxi = *nodes = type - 22;
        *maxj = *maxk = *variant = 0;
        return 0;
    }
    for (const vdm_cgnsvlibimpl::TypeRow& r : vdm_cgnsvlibimpl::typeRows)
        if (r.code == type)
        {
            *shape = r.shape;
            *maxi = r.maxi;
            *maxj = r.maxj;
            *maxk = r.maxk;
            *variant = r.variant;
            *nodes = r.nodes;
            return 0;
        }
    return 1;
}

vdm_CGNSVLib* vdm_CGNSVLibBegin(void)
{
    vdm_CGNSVLib* p = (vdm_CGNSVLib*)vut_mallocMem(sizeof(vdm_CGNSVLib));
    vdm_CGNSVLibInit(p);
    return p;
}

void vdm_CGNSVLibInit(vdm_CGNSVLib* p)
{
    if (!p)
    {
        vut_reportError("CGNSVLib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof *p);
    vdm_LibFrameInit(&p->frame, "vdm_CGNSVLib", VDM_LIBFRAME_STATUS_A, vdm_cgnsvlibimpl::keep,
                     "Connect previous set");
    p->writefiletype = 2;
    p->base = 1;
    p->curobj = p;
    p->libidst = -1;
    p->order = vdm_ConnOrderBegin();
    if (p->order)
        vdm_ConnOrderDef(p->order, VDM_CGNS_LIBTYPE);
}

void vdm_CGNSVLibTerm(vdm_CGNSVLib* p)
{
    if (p->frame.open)
    {
        vdm_cgnsvlibimpl::releaseOpen(p);
        vdm_LibFrameCloseChain(&p->frame);
        p->frame.open = 0;
    }
    vdm_ConnOrderEnd(p->order);
    p->order = NULL;
}

void vdm_CGNSVLibEnd(vdm_CGNSVLib* p)
{
    if (!p)
        return;
    vdm_CGNSVLibTerm(p);
    vut_freeMem(p);
}

int vdm_CGNSVLibError(vdm_CGNSVLib* p)
{
    return vdm_LibFrame_Error(p);
}

namespace vdm_cgnsvlibimpl
{
/* The CGNS library formats its messages into a buffer of 200 bytes without a
 * bound, and the longest one an open for reading can make names the file in
 * 137 more characters ("The file %s was written with a more recent version of
 * the CGNS library. ..."): a longer path aborts the whole program. */
const size_t cgnsErrorRoom = 200;
const size_t cgnsOpenTextRoom = 137;

bool cgnsPathFits(const char* path)
{
    return strlen(path) + cgnsOpenTextRoom < cgnsErrorRoom;
}

/* The library refuses a file that a newer library wrote with a text that
 * does not say which library this program reads with: the user needs both
 * to choose between converting the file and another build. */
void explainNewerLibrary(std::string& why)
{
    if (why.find("more recent version") == std::string::npos)
        return;
    /* First, so that a host that keeps only the start of a text keeps it */
    char text[160];
    snprintf(text, sizeof text,
             "The file was written by a newer CGNS library; this program reads files of CGNS "
             "library %d.%d and older.\n",
             CGNS_VERSION / 1000, (CGNS_VERSION / 100) % 10);
    why = text + why;
}

/* Opens for reading; a path too long for the library is handed over as the
 * short name of a descriptor held open for the call (the library opens its
 * own), and the library's text gets the real path back. Nonzero on failure,
 * with the text in why. */
int openForRead(const char* path, int* fn, std::string& why)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    if (cgnsPathFits(path))
    {
        int r = f->open(path, CG_MODE_READ, fn);
        if (r)
        {
            why = cgerr();
            explainNewerLibrary(why);
        }
        return r;
    }
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        why = std::string("Error opening file: '") + path + "' " + strerror(errno);
        return CG_ERROR;
    }
    char shortname[40];
    snprintf(shortname, sizeof shortname, "/proc/self/fd/%d", fd);
    int r = f->open(shortname, CG_MODE_READ, fn);
    if (r)
    {
        why = cgerr();
        size_t at = why.find(shortname);
        if (at != std::string::npos)
            why.replace(at, strlen(shortname), path);
        explainNewerLibrary(why);
    }
    ::close(fd);
    return r;
}

/* Opens for writing. A path too long for the library's error text is named
 * to it as its file in the folder, held open by a descriptor, as
 * "/proc/self/fd/<fd>/<name>"; the library's text gets the real path back.
 * Nonzero on failure, with the text in why. */
int openForWrite(vdm_CGNSVLib* p, const char* path, std::string& why)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    if (cgnsPathFits(path))
    {
        int r = f->open(path, CG_MODE_WRITE, &p->fileindex);
        if (r)
            why = cgerr();
        return r;
    }
    const char* slash = strrchr(path, '/');
    const std::string folder = slash ? std::string(path, (size_t)(slash - path)) : std::string(".");
    const char* name = slash ? slash + 1 : path;
    int fd = ::open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        why = std::string("Error opening folder: '") + (folder.empty() ? "/" : folder) + "' " +
              strerror(errno);
        return CG_ERROR;
    }
    const std::string shortname = "/proc/self/fd/" + std::to_string(fd) + "/" + name;
    if (!cgnsPathFits(shortname.c_str()))
    {
        ::close(fd);
        why = "path too long for the CGNS library";
        return CG_ERROR;
    }
    int r = f->open(shortname.c_str(), CG_MODE_WRITE, &p->fileindex);
    if (r)
    {
        why = cgerr();
        size_t at = why.find(shortname);
        if (at != std::string::npos)
            why.replace(at, shortname.size(), path);
        ::close(fd);
        return r;
    }
    p->writefolder = fd + 1;
    return 0;
}

/* the open state's containers; false when one cannot be made */
bool prepare(vdm_CGNSVLib* p, const char* path)
{
    p->frame.library = vdm_LibraryBegin();
    p->gprop = vis_GPropBegin();
    p->zones = new (std::nothrow) vdm_CGNSVLibZones;
    p->nodesets = vsy_HashTableBegin();
    p->eprops = vsy_HashTableBegin();
    p->frame.open = VDM_CGNS_LIBTYPE;
    if (!p->frame.library || !p->gprop || !p->zones || !p->nodesets || !p->eprops)
    {
        fail(p, "vdm_CGNSVLibOpen", SYS_ERROR_MEMORY, "Creation Failure");
        return false;
    }
    vdm_LibraryDef(p->frame.library, path, VDM_CGNS_LIBTYPE);
    vis_GPropSetValuec(p->gprop, 5, "CGNS");
    vis_GPropSetValuei(p->gprop, 2, VDM_CGNS_LIBTYPE);
    snprintf(p->path, sizeof p->path, "%s", path);
    p->numnode = p->numelem = p->nodetotal = p->partcount = p->polygon = 0;
    p->chosen = 0;
    return true;
}

void searchMembers(vdm_CGNSVLib* p);

/* the base read, its model declared and its solutions scanned */
void readBase(vdm_CGNSVLib* p)
{
    vis_GPropSetValuec(p->gprop, 6, p->versiontext);
    openBase(p);
    if (p->frame.ierr && !p->frame.inuse)
        return;
    /* the members of a decomposed set are read into a mesh of our own,
       never into a given one */
    if (p->search != 0 && p->member == 0 && !p->parent && p->chosen && !p->frame.connect)
        searchMembers(p);

    declareModel(p);
    p->frame.intanswer = 2;
    vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
    p->frame.text[0] = '\0';
    if (!progress(p))
        return;
    p->frame.intanswer = 3;
    /* without a mesh the solutions have nothing to be put on */
    if (p->chosen && p->numnode > 0 && p->numelem > 0)
    {
        int check = vdm_CGNSVLibSolCheck(p);
        for (int z = 1; z <= p->numzone; z++)
            vdm_CGNSVLibScanZone(p, z, check);
        for (int m = 0; m < p->nummembers; m++)
        {
            vdm_CGNSVLib* o = p->members[m];
            if (!o->chosen)
                continue;
            int mcheck = vdm_CGNSVLibSolCheck(o);
            for (int z = 1; z <= o->numzone; z++)
                vdm_CGNSVLibScanZone(o, z, mcheck);
        }
        vdm_CGNSVLibNodalSystems(p);
    }
    vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
}

/* a closed object for base b of the master's file */
vdm_CGNSVLib* baseObject(vdm_CGNSVLib* p, int b)
{
    vdm_CGNSVLib* c = vdm_CGNSVLibBegin();
    if (!c)
        return NULL;
    c->parent = p;
    c->base = b;
    c->frame.convention = p->frame.convention;
    memcpy(c->frame.params, p->frame.params, sizeof c->frame.params);
    c->frame.progress = p->frame.progress;
    c->frame.progressdata = p->frame.progressdata;
    c->numbase = p->numbase;
    return c;
}

/* a fresh closed object for the base that old stands for, in old's place
   on its library dataset; old is ended */
void releaseBase(vdm_CGNSVLib* p, vdm_CGNSVLib* old)
{
    vdm_Dataset* d = NULL;
    vdm_LibraryGetDataset(p->frame.library, old->libidst, &d);
    vdm_CGNSVLib* fresh = baseObject(p, old->base);
    if (d && fresh)
    {
        fresh->libidst = old->libidst;
        vdm_DatasetSetLibObject(d, fresh);
        vdm_CGNSVLibEnd(old);
    }
    else
        vdm_CGNSVLibEnd(fresh);
}

/* the number after ".cgns." in a file name, -1 when none */
int partNumber(const char* name)
{
    const char* at = strstr(name, ".cgns.");
    if (!at || at[6] < '0' || at[6] > '9')
        return -1;
    char* end = NULL;
    long n = strtol(at + 6, &end, 10);
    return *end == '\0' && n >= 0 && n < 1000000 ? (int)n : -1;
}

/* the other files of a decomposed set, all in the opened file's
   directory (search mode 3), read into this object's mesh */
/* the subdirectories of parent whose path is prefix followed by a number
   other than own, with that number */
std::vector<std::pair<int, std::string>> numberedDirs(const std::string& parent,
                                                      const std::string& prefix, int own)
{
    std::vector<std::pair<int, std::string>> out;
    DIR* d = opendir(parent.c_str());
    if (!d)
        return out;
    while (struct dirent* e = readdir(d))
    {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        std::string path = parent == "." ? std::string(e->d_name) : parent + "/" + e->d_name;
        struct stat st;
        if (path.size() > 80 || path.compare(0, prefix.size(), prefix) != 0 ||
            stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        int n = -1;
        if (sscanf(path.c_str() + prefix.size(), "%d", &n) != 1 || n < 0 || n == own)
            continue;
        out.push_back({n, path});
    }
    closedir(d);
    return out;
}

/* the other files of a decomposed set (search modes 1, 2 and 3), read into
   this object's mesh */
void searchMembers(vdm_CGNSVLib* p)
{
    const char* slash = strrchr(p->path, '/');
    std::string dir = slash ? std::string(p->path, (size_t)(slash - p->path)) : ".";
    const char* name = slash ? slash + 1 : p->path;
    size_t ps = dir.rfind('/');
    std::string parent = ps == std::string::npos ? "." : dir.substr(0, ps);
    /* texts of the search are at most 80 characters: longer ones are not
       cut, they are not searched */
    if (strlen(p->path) > 80)
        return;
    std::vector<std::pair<int, std::string>> found;
    int own = -1;
    if (p->search == 1 && slash)
    {
        /* one directory per partition, its name ending in the number */
        size_t k = dir.size();
        while (k > 0 && dir[k - 1] >= '0' && dir[k - 1] <= '9')
            k--;
        if (k == dir.size() || dir.size() - k > 6)
            return;
        own = atoi(dir.c_str() + k);
        for (const auto& c : numberedDirs(parent, dir.substr(0, k), own))
            found.push_back({c.first, c.second + "/" + name});
    }
    else if (p->search == 2 && slash)
    {
        /* one directory per partition, files stem.cgns.N */
        own = partNumber(name);
        if (own < 0)
            return;
        std::string stem(name, (size_t)(strstr(name, ".cgns.") - name));
        /* the number is looked for in the partition directory's own name:
           digits higher up the path (a process id, a date) are no
           partition number */
        size_t last = ps == std::string::npos ? 0 : ps + 1;
        size_t at = dir.find(std::to_string(own), last);
        if (at == std::string::npos)
            return;
        for (const auto& c : numberedDirs(parent, dir.substr(0, at), own))
            found.push_back({c.first, c.second + "/" + stem + ".cgns." + std::to_string(c.first)});
    }
    else if (p->search == 3)
    {
        /* all partitions in one directory */
        own = partNumber(name);
        if (own < 0)
            return;
        DIR* d = opendir(dir.c_str());
        if (!d)
            return;
        while (struct dirent* e = readdir(d))
        {
            if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
                continue;
            int n = partNumber(e->d_name);
            std::string cand = dir + "/" + e->d_name;
            struct stat st;
            if (n < 0 || n == own || cand.size() > 80 || stat(cand.c_str(), &st) != 0 ||
                S_ISDIR(st.st_mode))
                continue;
            found.push_back({n, cand});
        }
        closedir(d);
    }
    for (auto& c : found)
        if (c.second.size() > 80)
            c.second.clear();
    for (const auto& c : found)
    {
        FILE* probe = c.second.empty() ? NULL : fopen(c.second.c_str(), "rb");
        if (!probe)
            continue;
        fclose(probe);
        if (p->numbase > 1)
        {
            fail(p, "vdm_CGNSVLibOpen", SYS_ERROR_OPERATION,
                 "SetSearch turned ON but file has multiple bases");
            p->numbase = 1;
            return;
        }
        if (p->member == 0)
        {
            p->member = 1;
            for (int id = 1; id <= p->numelem && p->own; id++)
                vis_ConnectSetElemAssoc(p->own, 42, id, own);
        }
        vdm_CGNSVLib* m = vdm_CGNSVLibBegin();
        if (!m)
            return;
        vdm_CGNSVLib** grown = new (std::nothrow) vdm_CGNSVLib*[(size_t)p->nummembers + 1];
        if (!grown)
        {
            vdm_CGNSVLibEnd(m);
            return;
        }
        for (int k = 0; k < p->nummembers; k++)
            grown[k] = p->members[k];
        grown[p->nummembers++] = m;
        delete[] p->members;
        p->members = grown;
        m->member = -1;
        m->master = p;
        m->frame.convention = p->frame.convention;
        memcpy(m->frame.params, p->frame.params, sizeof m->frame.params);
        m->frame.progress = p->frame.progress;
        m->frame.progressdata = p->frame.progressdata;
        m->own = p->own;
        m->nodeidoffset = p->numnode;
        m->elemidoffset = p->numelem;
        m->partcount = p->partcount;
        if (!prepare(m, c.second.c_str()))
            continue;
        /* a member's mesh is its master's */
        m->partcount = p->partcount;
        const vdm_CGNSFun* f = vdm_CGNSFunGet();
        std::string why;
        if (openForRead(c.second.c_str(), &m->fileindex, why))
        {
            m->fileindex = 0;
            fail(p, "vdm_CGNSVLibOpen", SYS_ERROR_FILE, "filename= %s\nCGNS Error: %s",
                 c.second.c_str(), why.c_str());
            continue;
        }
        if (f->nbases(m->fileindex, &m->numbase))
            m->numbase = 0;
        if (f->version(m->fileindex, &m->version))
            m->version = 0;
        /* the parts of a partitioned run are read as one */
        vdm_LibraryAddFile(p->frame.library, c.second.c_str());
        openBase(m);
        p->partcount = m->partcount;
        for (int id = m->elemidoffset + 1; id <= m->elemidoffset + m->numelem && p->own; id++)
            vis_ConnectSetElemAssoc(p->own, 42, id, c.first);
        p->numnode += m->numnode;
        p->numelem += m->numelem;
    }
}

/* every further base becomes a library dataset "MESH.L:%d" */
void offerBases(vdm_CGNSVLib* p)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    for (int b = p->chosen + 1; b <= p->numbase; b++)
    {
        vdm_CGNSVLib* c = baseObject(p, b);
        vdm_Dataset* d = vdm_DatasetBegin();
        if (!c || !d)
        {
            vdm_CGNSVLibEnd(c);
            if (d)
                vdm_DatasetEnd(d);
            return;
        }
        char name[32];
        snprintf(name, sizeof name, "MESH.L:%d", b);
        vdm_DatasetDef(d, name, 0, 0, 0, 0);
        vdm_DatasetSetLibObject(d, c);
        char bname[64] = {0};
        int cd = 0, pd = 0;
        if (f->base_read(p->fileindex, b, bname, &cd, &pd) == 0)
            vdm_DatasetAddAttributec(d, "DataSource", bname);
        vdm_LibraryAppendDataset(p->frame.library, d);
        vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
        c->libidst = p->frame.numdataset - 1;
    }
}
} // namespace vdm_cgnsvlibimpl

void vdm_CGNSVLibOpen(vdm_CGNSVLib* p, int domain, const char* path, int libtype)
{
    (void)libtype;
    const char* op = "vdm_CGNSVLibOpen";
    if (!vdm_LibFrameOpenCheck(&p->frame, domain))
        return;
    p->frame.intanswer = 1;
    p->frame.text[0] = '\0';
    if (!path)
        path = "";
    if (!vdm_cgnsvlibimpl::prepare(p, path))
        return;
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    if (p->frame.status == 2)
    {
        std::string why;
        if (f->set_file_type(p->writefiletype == 1 ? CG_FILE_HDF5 : CG_FILE_ADF))
            why = vdm_cgnsvlibimpl::cgerr();
        if (!why.empty() || vdm_cgnsvlibimpl::openForWrite(p, path, why))
        {
            p->fileindex = 0;
            fail(p, op, SYS_ERROR_FILE, "filename= %s\nCGNS Error: %s", path, why.c_str());
        }
        return;
    }
    if (p->frame.status != 1)
        return;
    /* linked files are looked for beside the file */
    const char* slash = strrchr(path, '/');
    if (slash && slash > path)
    {
        std::string dir(path, (size_t)(slash - path));
        f->configure(CG_CONFIG_ADD_PATH, (void*)dir.c_str());
    }
    std::string why;
    if (vdm_cgnsvlibimpl::openForRead(path, &p->fileindex, why))
    {
        p->fileindex = 0;
        fail(p, op, SYS_ERROR_FILE, "filename= %s\nCGNS Error: %s", path, why.c_str());
        return;
    }
    if (f->nbases(p->fileindex, &p->numbase))
        p->numbase = 0;
    if (f->version(p->fileindex, &p->version))
        p->version = 0;
    int failed = 0;
    vut_formatFixed(5, 1, p->versiontext, &failed, p->version);
    if (failed)
        p->versiontext[0] = '\0';
    vdm_cgnsvlibimpl::readBase(p);
    if (p->numbase >= 2 && p->chosen)
        vdm_cgnsvlibimpl::offerBases(p);
}

void vdm_CGNSVLibLibDataset(vdm_CGNSVLib* p, int oper, int idst)
{
    const char* op = "vdm_CGNSVLibLibDataset";
    if (oper == 1)
    {
        if (!p->frame.open || idst < 0 || idst >= p->frame.numdataset)
        {
            fail(p, op, SYS_ERROR_VALUE, "idst= %d", idst);
            return;
        }
        vdm_Dataset* d = NULL;
        vdm_LibraryGetDataset(p->frame.library, idst, &d);
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = -1;
        void* obj = NULL;
        if (d)
        {
            vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
            vdm_DatasetGetLibObject(d, &obj);
        }
        if (type != 0 || !obj)
        {
            fail(p, op, SYS_ERROR_OPERATION, "Dataset is not library");
            return;
        }
        vdm_CGNSVLib* c = (vdm_CGNSVLib*)obj;
        if (p->curobj != p && p->curobj != c)
            vdm_CGNSVLibLibDataset(p, 2, 0);
        if (!c->frame.open)
        {
            /* current while it is read: an abort makes the first base
               current again (vdm_CGNSVLibAbort) */
            p->curobj = c;
            c->frame.intanswer = 1;
            c->frame.text[0] = '\0';
            if (!vdm_cgnsvlibimpl::prepare(c, p->path))
            {
                p->curobj = p;
                return;
            }
            c->fileindex = p->fileindex;
            c->version = p->version;
            memcpy(c->versiontext, p->versiontext, sizeof c->versiontext);
            vdm_cgnsvlibimpl::readBase(c);
            /* a base whose read the user stopped is not kept half read:
               the next open reads it anew */
            if (p->curobj != c)
            {
                vdm_cgnsvlibimpl::releaseBase(p, c);
                return;
            }
        }
        /* an empty base never becomes current */
        if (!c->chosen)
        {
            p->curobj = p;
            fail(p, op, SYS_ERROR_OPERATION, "Base has no zones");
            return;
        }
        p->curobj = c;
        return;
    }
    if (oper == 2 || oper == 3)
    {
        if (p->curobj == p)
            return;
        vdm_cgnsvlibimpl::releaseBase(p, p->curobj);
        p->curobj = p;
        return;
    }
    fail(p, op, SYS_ERROR_ENUM, "oper= %d", oper);
}

void vdm_CGNSVLibClose(vdm_CGNSVLib* p)
{
    if (!p->frame.open)
    {
        fail(p, "vdm_CGNSVLibClose", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    if (p->frame.status == 2 && p->fileindex)
        vdm_CGNSVLibWriteIterative(p);
    vdm_cgnsvlibimpl::releaseOpen(p);
    vdm_LibFrameCloseChain(&p->frame);
    p->frame.open = 0;
}

void vdm_CGNSVLibAppend(vdm_CGNSVLib* p, const char* path, int libtype)
{
    if (!p->frame.open)
    {
        fail(p, "vdm_CGNSVLibAppend", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    if (p->member == 1)
    {
        fail(p, "vdm_CGNSVLibAppend", SYS_ERROR_OPERATION,
             "Append not supported for decomposed models");
        return;
    }
    if (p->numbase > 1)
    {
        fail(p, "vdm_CGNSVLibAppend", SYS_ERROR_OPERATION,
             "Append not supported for multiple bases");
        return;
    }
    if (!vdm_cgnsvlibimpl::haveMesh(p, "vdm_CGNSVLibAppend"))
        return;
    vdm_LibFrame_Append(p, path, libtype);
}

void vdm_CGNSVLibReadDataset(vdm_CGNSVLib* p, int idst, void* data)
{
    if (p->curobj && p->curobj != p)
    {
        vdm_CGNSVLibReadDataset(p->curobj, idst, data);
        return;
    }
    if (vdm_LibFrameReadSplit(&p->frame, "ReadDataset", idst, 0, NULL, data, NULL, 0) != 0)
        return;
    vdm_Dataset* d = NULL;
    vdm_LibraryGetDataset(p->frame.library, idst, &d);
    if (!d)
        return;
    int kind = 0, nrow = 0, ncol = 0, type = 0, id1 = 0, id2 = 0, id3 = 0, filled = 0;
    int64_t lrec = 0;
    char name[256];
    vdm_DatasetKind(d, &kind);
    vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
    void* src = NULL;
    vdm_DatasetGetObject(d, &src);
    /* a result read from the file clears what its values do not cover */
    if (!src || kind == 0)
        vdm_DataTypeFill(data, (int)lrec, type, 0);
    /* results are read from the file; a moving grid keeps the mesh's
       places where zones do not move */
    if ((!src || kind == 0) && kind != 1012 && kind != 1013 &&
        !vdm_cgnsvlibimpl::haveMesh(p, "vdm_CGNSVLibReadDataset"))
        return;
    if (src)
    {
        if (kind == 0)
            vdm_CGNSVLibReadGrid(p, d, data);
        else
            vdm_CGNSVLibReadSolution(p, d, data);
        return;
    }
    vdm_DatasetIds(d, &id1, &id2, &id3);
    vdm_LibraryReadModelDataset(p->own, p->zones ? p->zones->coordsys : NULL,
                                p->zones ? p->zones->elemsets : NULL, p->nodesets,
                                p->zones ? p->zones->facesets : NULL, NULL, p->eprops, NULL, NULL,
                                NULL, p->zones ? p->zones->lcases : NULL, NULL, NULL, NULL,
                                p->sprops, p->gprop, p->units, kind, id1,
                                (p->frame.convention & 0x10) != 0, data, &filled);
    if (kind == 1012 && lrec >= 14)
    {
        int* v = (int*)data;
        memset(v, 0, sizeof(int) * (size_t)lrec);
        v[0] = p->numnode;
        v[1] = p->numelem;
        v[2] = 3;
        v[8] = 5;
        v[13] = VDM_CGNS_LIBTYPE;
    }
    else if (kind == 1013 && lrec >= 112)
    {
        char* c = (char*)data;
        memset(c, 0, (size_t)lrec);
        memcpy(c, p->basename, 80);
        memcpy(c + 80, "CGNS", 4);
        memcpy(c + 96, p->versiontext, strnlen(p->versiontext, 16));
    }
}

void vdm_CGNSVLibSetSearch(vdm_CGNSVLib* p, int search)
{
    if (search < 0 || search > 3)
    {
        fail(p, "vdm_CGNSVLibSetSearch", SYS_ERROR_ENUM, "search= %d", search);
        return;
    }
    p->search = search;
}

void vdm_CGNSVLibSetWriteFileType(vdm_CGNSVLib* p, int type)
{
    if (type != 1 && type != 2)
    {
        fail(p, "vdm_CGNSVLibSetWriteFileType", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    p->writefiletype = type;
}

void vdm_CGNSVLibSetFunction(vdm_CGNSVLib* p, int functype, vdm_LibFrameProgress func, void* data)
{
    vdm_LibFrameSetFunction(&p->frame, functype, func, data);
}

void vdm_CGNSVLibSetCallback(vdm_CGNSVLib* p, vdm_LibFrameProgress func, void* data)
{
    vdm_LibFrameSetFunction(&p->frame, 2, func, data);
}

void vdm_CGNSVLibAbort(vdm_CGNSVLib* p)
{
    p->frame.abort = 1;
    /* a base being read or read is let go of: the queries address the
       first base again */
    vdm_CGNSVLib* cur = p->curobj ? p->curobj : p;
    if (cur->parent)
    {
        vdm_CGNSVLib* top = cur;
        while (top->parent)
            top = top->parent;
        top->curobj = top;
    }
}

namespace vdm_cgnsvlibimpl
{
/* the queries address the base that LibDataset opened, else the object */
void* cur(void* obj)
{
    vdm_CGNSVLib* p = (vdm_CGNSVLib*)obj;
    return p->curobj ? p->curobj : p;
}
void curGetNumEntities(void* o, int type, int* num)
{
    vdm_LibFrame_GetNumEntities(cur(o), type, num);
}
void curGetLibrary(void* o, vdm_Library** lib)
{
    vdm_LibFrame_GetLibrary(cur(o), lib);
}
void curGetObject(void* o, vis_Connect** c)
{
    vdm_CGNSVLibGetObject((vdm_CGNSVLib*)o, c);
}
void curAttValue(void* o, int idst, int iatt, void* value)
{
    vdm_LibFrame_AttValue(cur(o), idst, iatt, value);
}
void curNumDataset(void* o, int* num)
{
    vdm_LibFrame_NumDataset(cur(o), num);
}
void curNumAttribute(void* o, int idst, int* num)
{
    vdm_LibFrame_NumAttribute(cur(o), idst, num);
}
void curInqDataset(void* o, int idst, char* name, int64_t* lrec, int* nrow, int* ncol, int* type)
{
    vdm_LibFrame_InqDataset(cur(o), idst, name, lrec, nrow, ncol, type);
}
void curInqAttribute(void* o, int idst, int iatt, char* name, int* len, int* type)
{
    vdm_LibFrame_InqAttribute(cur(o), idst, iatt, name, len, type);
}
/* the table's WriteModel also passes a variant, which CGNS does not use */
void writeModelSlot(void* o, vis_Model* model, int variant)
{
    (void)variant;
    vdm_CGNSVLibWriteModel((vdm_CGNSVLib*)o, model);
}
} // namespace vdm_cgnsvlibimpl

void vdm_CGNSVLibGetObject(vdm_CGNSVLib* p, vis_Connect** connect)
{
    vdm_CGNSVLib* o = (vdm_CGNSVLib*)vdm_cgnsvlibimpl::cur(p);
    if (o->frame.open && !vdm_cgnsvlibimpl::haveMesh(o, "vdm_CGNSVLibGetObject"))
    {
        *connect = NULL;
        return;
    }
    vdm_LibFrame_GetObject(o, connect);
}

void vdm_CGNSVLibDataFun(vdm_CGNSVLib* p, vdm_DataFun* df)
{
    using namespace vdm_cgnsvlibimpl;
    vdm_LibFrameDataFun(p, df);
    vdm_DataFunSet(df, 6, (vdm_SlotFunc)curGetNumEntities);
    vdm_DataFunSet(df, 7, (vdm_SlotFunc)curGetLibrary);
    vdm_DataFunSet(df, 19, (vdm_SlotFunc)curGetObject);
    vdm_DataFunSet(df, 20, (vdm_SlotFunc)vdm_CGNSVLibLibDataset);
    vdm_DataFunSet(df, 23, (vdm_SlotFunc)curAttValue);
    vdm_DataFunSet(df, 24, (vdm_SlotFunc)curNumDataset);
    vdm_DataFunSet(df, 25, (vdm_SlotFunc)curNumAttribute);
    vdm_DataFunSet(df, 26, (vdm_SlotFunc)curInqDataset);
    vdm_DataFunSet(df, 27, (vdm_SlotFunc)curInqAttribute);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_CGNSVLibOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_CGNSVLibClose);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_CGNSVLibReadDataset);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_CGNSVLibAppend);
    vdm_DataFunSet(df, 14, (vdm_SlotFunc)vdm_CGNSVLibError);
    vdm_DataFunSet(df, 15, (vdm_SlotFunc)writeModelSlot);
    vdm_DataFunSet(df, 16, (vdm_SlotFunc)vdm_CGNSVLibWriteState);
}
