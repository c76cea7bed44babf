/* vdm_fluentlib.cpp - the Fluent case and data file reader. */
#include "vdm_fluentlib.h"

#include "vdm_auxtab.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vdm_meshdef.h"
#include "vdm_modelparam.h"
#include "vdm_nametab.h"
#include "vdm_plex.h"
#include "vdm_propdef.h"
#include "vdm_ranges.h"
#include "vdm_readutil.h"
#include "vdm_resultdef.h"
#include "vdm_setdef.h"
#include "vdm_tecplotsource.h"
#include "vis_connect.h"
#include "vis_fluentlwt.h"
#include "vis_gprop.h"
#include "vis_idtran.h"
#include "vis_rewrite.h"
#include "vis_shape.h"
#include "vis_eprop.h"
#include "vis_mprop.h"
#include "vis_units.h"
#include "vis_uprop.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_hugepage.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdarg.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#if defined(__linux__)
#endif

#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vdm_fluentlibimpl
{
// Bits handed to vdm_LibFrameInit for this library type. The same values are tested against
// frame.convention below: 0x2 lets a field of a double-precision section be declared double,
// 0x10000 turns boundary faces into elements, and 0x10 goes into the preparation of the mesh and
// into its node flags.
const unsigned keep[4] = {0x10, 0x2, 0x10000, 0};

// Allocator behind the large tables. The memory comes from vsy_HugePageBlock and goes back through
// free, so a block has to be released here and not with delete. It has no state, which is why two
// allocators compare equal and tables can be swapped or moved freely, as ensureMesh does to let
// its arrays go.
template <class T> struct BigAlloc
{
    using value_type = T;
    BigAlloc() = default;
    template <class U> BigAlloc(const BigAlloc<U>&) {}
    T* allocate(size_t n)
    {
        // Refuses a count whose byte size would wrap around size_t. With 8-byte items the limit is
        // SIZE_MAX / 8; one item more would multiply to a tiny block that the table would then be
        // written past.
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        return (T*)vsy_HugePageBlock(n * sizeof(T));
    }
    void deallocate(T* p, size_t) { free(p); }
    /* a table grown without values is written before it is read: no
       pass of zeros first */
    template <class U> void construct(U* p) { ::new ((void*)p) U; }
    // Construction with arguments still stores the value, so assign(n, 0) and resize(n, 0) give
    // zeros while a plain resize(n) leaves new numbers unset. Code that uses the plain form has to
    // write the new items itself or go through growZeroed.
    template <class U, class... A> void construct(U* p, A&&... a)
    {
        ::new ((void*)p) U(std::forward<A>(a)...);
    }
    template <class U> bool operator==(const BigAlloc<U>&) const { return true; }
    template <class U> bool operator!=(const BigAlloc<U>&) const { return false; }
};

/* a table of such */
template <class T> using Big = std::vector<T, BigAlloc<T>>;

/* a table whose items its users write before they read them */
struct FreeBig
{
    void operator()(void* p) const { free(p); }
};
// Owns a bare array without a size: the holder must know the length. The items start unset, and
// the deleter is free to match vsy_HugePageBlock.
template <class T> using BigBuf = std::unique_ptr<T[], FreeBig>;
template <class T> BigBuf<T> bigBuf(size_t n)
{
    if (n > SIZE_MAX / sizeof(T))
        throw std::bad_alloc();
    return BigBuf<T>((T*)vsy_HugePageBlock(n * sizeof(T)));
}

// One Fluent zone, keyed by its id in vdm_FLUENTLibData::zones. Ranges are in Fluent numbering,
// both ends included. The mesh sections fill kind, range and type in pass 2, and the settings
// sections that come later in the file add the name and boundary values to the entry found.
struct Zone
{
    int kind = 0; /* 4 cell zone, 3 face zone */
    int first = 0, last = 0, type = 0;
    // Counts from 1, so face id f of the zone has the table index fidx0 + (f - first) - 1 counted
    // from 0. With fidx0 = 501 and first = 2001, face 2003 has index 502.
    int fidx0 = 0; /* face index of the zone's first face */
    std::string name;
    // Made at the first boundary value stored and freed by freeAll. nuprop is the number of values
    // in it and also the number of the last one, as they count from 1.
    vis_UProp* uprop = nullptr; /* boundary values of a face zone */
    int nuprop = 0;
};

/* the faces one section stored, from face index start (from 0) on: their
   zone, the Fluent id of the first and their boundary type */
struct FaceRun
{
    int start = 0, zid = 0, fid0 = 0;
    short btype = 0;
};

/* a face dataset whose entries wait for the built mesh */
struct FaceData
{
    vdm_Dataset* d = nullptr;
    int ncomp = 0;
    std::vector<int> faces; /* face indices, one per entry */
};
} // namespace vdm_fluentlibimpl

// Everything one open library knows about its file. Pass 2 fills the raw cell and face tables,
// build() turns them into the node lists of the cells, and makeMesh() hands those to the kit. A
// data file read with a primary takes zones, phases and cell numbering from the primary's copy of
// this structure through tables().
struct vdm_FLUENTLibData
{
    // -1 until a declaration section (zone id 0) gives the count. The range checks treat -1 as no
    // limit, so 0 is a real declared count and must not be used for unknown.
    int ncells = -1, nfaces = -1, nnodes = -1; /* declared */
    // Stays 0 during pass 1, which switches off the checks of a count against the file length
    // there. In pass 2 a declared cell, face or node count above this length is refused before it
    // sizes a table.
    int64_t bytes = 0;                         /* the file's length, after pass 1 */
    int maxcell = 0;                           /* highest cell id a face names */
    // Three values per node, node k at (k - 1) * 3. A planar mesh keeps z at 0.
    vdm_fluentlibimpl::Big<double> xyz;
    /* cells */
    vdm_fluentlibimpl::Big<int> cellmap;
    // Indexed by Fluent cell id like cellmap, 1 for the cells of a zone of type 32. Those cells
    // get no element, and build() treats a face side naming one as having no cell.
    vdm_fluentlibimpl::Big<unsigned char> inactive;
    // One entry per element, element e at e - 1: its shape, its Fluent cell id, its zone id and
    // its cell type. The four tables grow together in Reader::cells and must keep equal length.
    vdm_fluentlibimpl::Big<int> eshape, ecell, ezone, etype;
    std::vector<int> zonetypeOfCell;
    /* faces, by face index from 1 */
    vdm_fluentlibimpl::Big<int> fn, c0, c1, parent, link;
    // In order of start, because faces are appended as their sections are read. runAt() depends on
    // that order for its binary search.
    std::vector<vdm_fluentlibimpl::FaceRun> runs;
    /* where each face's nodes start in fnodes; not kept while every face
       has fixedn nodes (-1: no faces yet, 0: kept) */
    vdm_fluentlibimpl::Big<int64_t> fstart;
    int fixedn = -1;
    // Nodes of the faces one after another. Use faceNodes() to find a face's place, since fstart
    // may be empty.
    vdm_fluentlibimpl::Big<int> fnodes;
    std::map<int, vdm_fluentlibimpl::Zone> zones;
    // Domain id to phase number, from the "domains" entry of the variables. 0 means no number
    // could be read, and data() then uses the domain id itself.
    std::map<int, int> phase;
    std::map<int, int> faceelem; /* Fluent face id to element, for boundary-face elements */
    /* the cells' nodes (and the boundary faces made elements), kept from
       Open until the kit's mesh is made of them at the first request that
       needs it; its datasets are declared from the counts */
    int meshlater = 0; /* 0 none, 1 waiting, 2 made, -1 refused */
    // Node lists of the elements back to back. Element e takes esize[e] entries from eoff[e], with
    // e counted from 1 in both tables. ensureMesh() frees the three tables and bfaces once the
    // mesh exists and the caller did not ask to keep them.
    vdm_fluentlibimpl::BigBuf<int> conn;
    vdm_fluentlibimpl::Big<int> esize;
    vdm_fluentlibimpl::Big<int64_t> eoff;
    // Face indices from 0, in file order; entry k becomes element (number of cells) + k + 1.
    // Filled just when convention bit 0x10000 is set.
    std::vector<int> bfaces;
    // Total length of the node lists of cells and boundary-face elements. The datasets are
    // declared with it before the mesh exists, and ensureMesh() refuses a mesh that disagrees with
    // it.
    int64_t lng = 0;
    vsy_HashTable* cellsets = nullptr;
    vsy_HashTable* facesets = nullptr;
    vsy_Dictionary* indexdict = nullptr;
    int indexcount = 0;
    /* fields */
    int cursv = -1, curent = -1, curdom = -1;
    // Source of the field the last data section went to. With cursv, curent and curdom it lets the
    // next section of the same variable, entity kind and domain join without declaring a dataset.
    // The library owns the source.
    vdm_FLUENTSource* cursrc = nullptr;
    /* per field, by component, the positions of the data sections it
       takes: other fields' and other zones' sections may lie between */
    std::map<const vdm_FLUENTSource*, std::vector<int64_t>[6]> taken;
    // Dataset name to its index in the library, counted from 0, so sections of one field that are
    // not neighbours in the file still meet in one dataset.
    std::map<std::string, int> names;
    std::vector<vdm_fluentlibimpl::FaceData> facedata;
    int pendingface = -1; /* index into facedata being filled */
    std::string pendingname;
    std::set<std::string> suffixes;
    /* settings */
    vsy_HashTable* mprop = nullptr;
    vsy_HashTable* eprop = nullptr;
    // Material name to id, ids counting from 1 in order of appearance. The ids are the keys of
    // mprop as well.
    std::map<std::string, int> matid;
    std::map<std::string, std::string> zonemat; /* zone name to material name */
    std::map<int, int> zoneprop;                /* zone id to element property id */
    int species = 0;
};

namespace vdm_fluentlibimpl
{
// The default of keep is set in this declaration because code above the definition calls it with
// two arguments.
bool ensureMesh(vdm_FLUENTLib* p, const char* op, bool keep = false);

/* the nodes of face index f (from 0) */
inline const int* faceNodes(const vdm_FLUENTLibData* d, int f)
{
    // A uniform node count gives the place by multiplication: with fixedn = 4, face index 10
    // starts at 40. The product is taken in 64 bits since nodes of many faces can exceed an int.
    return d->fnodes.data() + (d->fixedn > 0 ? (int64_t)f * d->fixedn : d->fstart[(size_t)f]);
}

/* the fresh pages of bytes at p, set to zeros on a few threads: the system
   clears each page as it is first touched, which one thread filling a
   large table would otherwise do alone */
void zeroPages(void* p, size_t bytes)
{
    // Work is dealt in pieces of 2 MiB, and blocks under 8 MiB are cleared on the calling thread.
    // Up to four parts are used: 20 MiB makes 10 pieces in 2 parts, 40 MiB makes 20 pieces in 4.
    const size_t piece = (size_t)1 << 21, big = (size_t)8 << 20;
    if (!p || bytes == 0)
        return;
    if (bytes < big)
    {
        memset(p, 0, bytes);
        return;
    }
    int pieces = (int)((bytes + piece - 1) / piece);
    int parts = (int)(bytes / big) < 4 ? (int)(bytes / big) : 4;
    char* c = (char*)p;
    auto work = [&](int, int lo, int hi) -> int
    {
        // Ranges from vdm_InRanges count from 1 and exclude hi, hence the two subtractions. The
        // last piece may reach past the block, so its end is cut to bytes.
        size_t a = (size_t)(lo - 1) * piece, b = (size_t)(hi - 1) * piece;
        memset(c + a, 0, (b < bytes ? b : bytes) - a);
        return 0;
    };
    vdm_InRanges(pieces, parts, work);
}

/* a table grown to n items by resize, its new items zeros set on a few threads */
template <class T> void growZeroed(Big<T>& v, size_t n)
{
    // The old length is taken before the resize, so values already in the table are kept and just
    // the part behind them is cleared. With n at or below the present length nothing is cleared.
    size_t at = v.size();
    v.resize(n);
    if (n > at)
        zeroPages(v.data() + at, (n - at) * sizeof(T));
}

// Sets the library's error code and reports under "vdm_FLUENTLib" plus op, so op is written as the
// tail of a function name. Both texts are cut to their buffers. The reader itself collects its
// failure in Reader::failed() and leaves the report to vdm_FLUENTLibOpen.
void fail(vdm_FLUENTLib* p, const char* op, int code, const char* fmt, ...)
{
    char name[128], text[1024];
    snprintf(name, sizeof name, "vdm_FLUENTLib%s", op);
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    p->frame.ierr = code;
    vut_reportError(name, code, text);
}

// Calls the progress function, if one is set, and then looks at the abort flag that the function
// may have raised. False means stop. The flag is cleared on the way, so one request stops one
// step, and a caller that wants it seen further up has to set it again, as Reader::comment does.
bool progress(vdm_FLUENTLib* p)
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

// The tables that describe the mesh: the primary's while the primary is open and has some, else
// this library's own. The primary is used at read time too, so it must stay open as long as fields
// of this library are read.
vdm_FLUENTLibData* tables(vdm_FLUENTLib* p)
{
    return p->primary && p->primary->d ? p->primary->d : p->d;
}

// Looks in the mesh tables first and then in the library's own zones, which are the same map
// without a primary. Null for an unknown id, and the callers skip such a section.
const Zone* zoneOf(vdm_FLUENTLib* p, int id)
{
    vdm_FLUENTLibData* t = tables(p);
    auto it = t->zones.find(id);
    if (it != t->zones.end())
        return &it->second;
    it = p->d->zones.find(id);
    return it == p->d->zones.end() ? nullptr : &it->second;
}

// Frees the sets before the table that lists them, and nulls the pointer so a second call does
// nothing.
void endSets(vsy_HashTable*& h)
{
    if (!h)
        return;
    vsy_HashTableForEach(h, (void (*)(void*))vis_IdTranEnd);
    vsy_HashTableEnd(h);
    h = nullptr;
}

// Releases what an open made, in the order the parts depend on each other: the mesh is finished
// while its tables still exist, field sources go before the library that lists them, and property
// objects go before their tables. Pointers are nulled, so a library can be opened again
// afterwards.
void freeAll(vdm_FLUENTLib* p)
{
    /* a mesh left to the caller is the whole mesh */
    if (p->frame.mode2)
        ensureMesh(p, "Close");
    if (p->frame.library)
    {
        vdm_LibraryFreeObjects(p->frame.library, (vdm_LibraryFreeFunc)vdm_FLUENTSourceEnd);
        vdm_LibraryEnd(p->frame.library);
    }
    p->frame.library = NULL;
    if (p->io)
    {
        vdm_FLUENTLibioEnd(p->io);
        p->io = NULL;
    }
    if (p->d)
    {
        endSets(p->d->cellsets);
        endSets(p->d->facesets);
        for (auto& kv : p->d->zones)
            if (kv.second.uprop)
                vis_UPropEnd(kv.second.uprop);
        if (p->d->mprop)
        {
            vsy_HashTableForEach(p->d->mprop, (void (*)(void*))vis_MPropEnd);
            vsy_HashTableEnd(p->d->mprop);
        }
        if (p->d->eprop)
        {
            vsy_HashTableForEach(p->d->eprop, (void (*)(void*))vis_EPropEnd);
            vsy_HashTableEnd(p->d->eprop);
        }
        if (p->d->indexdict)
        {
            vsy_DictionaryForEach(p->d->indexdict, (void (*)(void*))vis_IdTranEnd);
            vsy_DictionaryEnd(p->d->indexdict);
        }
        delete p->d;
        p->d = NULL;
    }
    if (p->gprop)
        vis_GPropEnd(p->gprop);
    p->gprop = NULL;
    if (p->units)
        vis_UnitsEnd(p->units);
    p->units = NULL;
    if (p->writer)
    {
        vis_FLUENTLwtClear(p->writer);
        vis_FLUENTLwtEnd(p->writer);
    }
    p->writer = NULL;
    // With mode2 set the mesh belongs to the caller from here on, so the pointer is dropped
    // without ending it. A mesh given through frame.connect is not in own and is left alone.
    if (p->own && !p->frame.mode2)
        vis_ConnectEnd(p->own);
    p->own = NULL;
    p->frame.inuse = p->frame.connect;
}

/* Reads the head list "(a b c ...)" of up to max integers in the given
   text format; the count read, -1 when no list opens. */
int header(vdm_FLUENTLibio* io, int format, int max, int* v)
{
    // Status 1 means a value or an opened list. A read that fails ends the loop, and the count so
    // far is the result: "(1 1 1000 1)" asked for 5 gives 4, which the callers use to tell short
    // heads from long ones.
    int st = 0;
    vdm_FLUENTLibioSetFormat(io, format);
    vdm_FLUENTLibioBeginSection(io, &st);
    if (st != 1)
        return -1;
    int n = 0;
    while (n < max)
    {
        vdm_FLUENTLibioReadInt(io, &v[n], &st);
        if (st != 1)
            break;
        n++;
    }
    // A list read to the full count is still open, so its rest and its closing parenthesis are
    // skipped. When fewer values came, the failing read has already met the end of the list.
    if (n == max)
    {
        int lv = io->level;
        vdm_FLUENTLibioSkip(io, &st);
        (void)lv;
    }
    return n;
}

/* back to level 0 */
void closeAll(vdm_FLUENTLibio* io)
{
    // Skips one level at a time until no list is open. Status 2 ends the loop as well, since at
    // the end of the file the level would not come down any more. The text format must already
    // suit what is being skipped.
    int st = 1;
    while (io->level > 0 && st != 2)
        vdm_FLUENTLibioSkip(io, &st);
    if (io->level < 0)
        io->level = 0;
}

// Reads the encoding from the thousands of a section index: 3010 gives 4 (double precision
// binary), 2010 gives 3 (single precision binary) and 10 gives 0. For 0 the caller picks the text
// format, 2 where the numbers are hexadecimal and 1 where they are decimal.
int bodyFormat(int index)
{
    return index >= 3000 ? 4 : index >= 2000 ? 3 : 0;
}

/* skips what is left of a section in its own format */
void skipSection(vdm_FLUENTLibio* io, int index)
{
    // The format has to be set before skipping: bytes of a binary body can look like parentheses
    // and would upset the level count if scanned as text. Format 1 is restored because section
    // heads are text.
    int bf = bodyFormat(index);
    vdm_FLUENTLibioSetFormat(io, bf ? bf : 1);
    closeAll(io);
    vdm_FLUENTLibioSetFormat(io, 1);
}

// Name and kit code of a Fluent boundary type; code may be null. An unlisted type gives an empty
// name and code 0. build() uses the name for unnamed zones and the code for the set's spec, and
// makeMesh() uses the code for boundary elements.
const char* boundaryName(int type, int* code)
{
    struct Row
    {
        int type;
        const char* name;
        int code;
    };
    static const Row rows[] = {{2, "interior", 2},
                               {3, "wall", 3},
                               {4, "pressure-inlet", 46},
                               {5, "pressure-outlet", 47},
                               {7, "symmetry", 7},
                               {8, "periodic-shadow", 8},
                               {9, "pressure-far-field", 9},
                               {10, "velocity-inlet", 10},
                               {12, "periodic", 11},
                               {14, "fan", 12},
                               {20, "mass-flow-inlet", 13},
                               {24, "interface", 14},
                               {31, "parent", 15},
                               {36, "outflow", 16},
                               {37, "axis", 17}};
    for (const Row& r : rows)
        if (r.type == type)
        {
            if (code)
                *code = r.code;
            return r.name;
        }
    if (code)
        *code = 0;
    return "";
}

// Shape of a Fluent cell type. Types outside 1 to 6 become a polygon in a planar case and a
// polyhedron otherwise, so their node lists are sized from their faces in build().
int cellShape(int ftype, int dim)
{
    switch (ftype)
    {
    case 1:
        return SYS_SHAPE_TRIANGLE;
    case 2:
        return SYS_SHAPE_TETRAHEDRON;
    case 3:
        return SYS_SHAPE_QUADRILATERAL;
    case 4:
        return SYS_SHAPE_HEXAHEDRON;
    case 5:
        return SYS_SHAPE_PYRAMID;
    case 6:
        return SYS_SHAPE_PENTAHEDRON;
    default:
        return dim == 2 ? SYS_SHAPE_POLYGON : SYS_SHAPE_POLYHEDRON;
    }
}

// Shape of a face from its node count. A face of five or more nodes is a polygon, whose kit node
// list repeats the first node at the end; code that uses this shape has to allow for one entry
// more.
int faceShape(int n)
{
    return n == 2 ? SYS_SHAPE_LINE
         : n == 3 ? SYS_SHAPE_TRIANGLE
         : n == 4 ? SYS_SHAPE_QUADRILATERAL
         : n >= 5 ? SYS_SHAPE_POLYGON
                  : SYS_SHAPE_POINT;
}

// Indexed by the shape constant. 0 stands for the shapes without a fixed count and for numbers
// outside the table.
int shapeNodes(int shape)
{
    static const int n[10] = {1, 2, 3, 4, 4, 5, 6, 8, 0, 0};
    return shape >= 0 && shape < 10 ? n[shape] : 0;
}

/* kit local face (edge) of a cell of fixed shape with nodes ix[0 .. nix - 1]
   for the face's nodes; 0 none */
int fixedFaceNumber(int shape, int nix, const int* ix, int n, const int* nodes)
{
    // One octal mask per local face, bit k for cell slot k, rows indexed by the shape constant.
    // For a hexahedron 017 is slots 0 to 3 and 0360 is slots 4 to 7; 063 is slots 0, 1, 4 and 5.
    // The order within a row is the kit's face numbering, and 0 marks faces the shape lacks.
    static const int masks[8][6] = {{0},
                                    {0},
                                    {03, 06, 05},
                                    {03, 06, 014, 011},
                                    {07, 013, 015, 016},
                                    {017, 023, 026, 034, 031},
                                    {07, 070, 033, 055, 066},
                                    {017, 0360, 063, 0314, 0231, 0146}};
    unsigned mask = 0;
    for (int i = 0; i < n; i++)
    {
        /* the first slot holding the node: all eight compared at once */
        unsigned m = 0;
        for (int k = 0; k < 8; k++)
            m |= (unsigned)(k < nix && ix[k] == nodes[i]) << k;
        // A node that is not in the cell means the face is not one of this cell's faces.
        if (!m)
            return 0;
        // Keeps the lowest set bit, the first slot holding the node, so a node repeated in a
        // collapsed cell sets one bit: m = 0b1100 gives 0b0100. Since a mask is compared, the
        // order and turn of the face's nodes do not matter.
        mask |= m & (0u - m);
    }
    for (int f = 0; f < 6; f++)
        if (masks[shape][f] && (unsigned)masks[shape][f] == mask)
            return f + 1;
    return 0;
}

/* kit local face (edge) of the element for the face's nodes; 0 none */
int faceNumber(vis_Connect* c, int n, const int* nodes, int e)
{
    int shape = 0, maxi = 0, maxj = 0, maxk = 0;
    vis_ConnectTopology(c, e, &shape, &maxi, &maxj, &maxk);
    int nix = 0;
    int* ix = NULL;
    vis_ConnectElemNodePtr(c, e, &nix, &ix);
    if (!ix)
        return 0;
    if (shape >= SYS_SHAPE_TRIANGLE && shape <= SYS_SHAPE_HEXAHEDRON)
        return fixedFaceNumber(shape, nix, ix, n, nodes);
    int type = shape == SYS_SHAPE_POLYGON ? 2 : 3;
    int num = 0;
    vis_ConnectElemNum(c, type, e, &num);
    // One scratch list per thread, kept between calls. Faces are limited to 1024 nodes on reading,
    // so 1100 entries leave room for the closing node.
    thread_local std::vector<int> fx(1100);
    for (int f = 1; f <= num; f++)
    {
        int fnix = 0;
        vis_ConnectElemCon(c, type, e, f, &fnix, fx.data());
        // A face of five or more nodes may come back closed, with its first node repeated, so both
        // n and n + 1 are accepted. A pentagon matches lists of 5 or 6 entries. After the length,
        // each listed node is looked up among the face's nodes, again without regard to order.
        int want = n >= 5 ? n + 1 : n;
        if (fnix != want && fnix != n)
            continue;
        bool all = true;
        for (int i = 0; i < fnix && all; i++)
        {
            bool in = false;
            for (int j = 0; j < n && !in; j++)
                in = fx[(size_t)i] == nodes[j];
            all = in;
        }
        if (all)
            return f;
    }
    return 0;
}

// Walks the file's sections once per pass. Pass 1 finds the dimension, declared counts, highest
// cell id and file length; pass 2 stores the tables and declares field datasets. With a given mesh
// pass 1 is left out and the mesh sections are skipped. A method returns true to go on, including
// after a section it passed over, and false to stop the reading.
struct Reader
{
    vdm_FLUENTLib* p;
    vdm_FLUENTLibio* io;
    vdm_FLUENTLibData* d;
    int passno = 1;
    // Set by the open before reading, from the presence of frame.connect. It turns node sections
    // into coordinate datasets and makes counts in the file something to compare with instead of
    // something to store.
    bool given = false; /* a mesh was given: fields only */
    int code = 0;
    char text[256] = "";
    /* cell zones and face zones met in the first pass; a cell zone whose
       range is bad waits until the pass shows whether the file has faces */
    bool sawNodes = false, sawCells = false, sawFaces = false;
    int badCellZone = 0;

    // Stores the failure for vdm_FLUENTLibOpen to report and returns false, so that callers can
    // write return failed(...). A false return with code still 0 is a stop that is not reported
    // there: an abort, or an error already reported by ensureMesh().
    bool failed(int c, const char* fmt, ...)
    {
        code = c;
        va_list ap;
        va_start(ap, fmt);
        vsnprintf(text, sizeof text, fmt, ap);
        va_end(ap);
        return false;
    }
    /* after a pass: a mesh's cells are made of its faces, so cells alone
       give nothing; a bad cell range held back meanwhile fails now */
    bool cellsNeedFaces()
    {
        if ((sawCells || sawNodes) && !sawFaces)
            return failed(SYS_ERROR_FORMAT,
                          "No faces defined: Fluent meshes build their cells from faces");
        if (badCellZone)
            return failed(SYS_ERROR_FORMAT, "Bad cell zone= %d", badCellZone);
        return true;
    }
    bool run();
    bool section(int index, int64_t pos);
    bool comment();
    bool cells(int index);
    bool faces(int index);
    bool nodes(int index, int64_t pos);
    bool faceTree(int index);
    bool links(int index);
    bool variables();
    void materials();
    void materialValue(vis_MProp* m, int key);
    bool zoneValue(double* value);
    bool zone(int id);
    bool data(int index, int64_t pos);
    void finishFaceData();
    // Notes the file position of a section for one component, in file order. readField() later
    // goes to exactly these positions. Components outside 1 to 6 are dropped because the table has
    // six lists.
    void takeSection(const vdm_FLUENTSource* src, int comp, int64_t pos)
    {
        if (comp >= 1 && comp <= 6)
            d->taken[src][comp - 1].push_back(pos);
    }
};

bool Reader::comment()
{
    char s[256];
    int st = 0;
    vdm_FLUENTLibioReadString(io, s, &st);
    char* line = NULL;
    vdm_FLUENTLibioLine(io, &line);
    snprintf(p->frame.text, sizeof p->frame.text, "pass %d %.240s", passno, line ? line : "");
    // progress() has cleared the flag, so it is raised again here, and false ends the pass. code
    // is still 0, and the open therefore treats the stop as an abort and reports nothing.
    if (!progress(p))
    {
        p->frame.abort = 1;
        return false;
    }
    if (passno == 1)
    {
        // Pass 1 takes the version from a comment that contains "fluent", cut to 12 characters.
        // vdm_FLUENTLibReadDataset copies it to byte 96 of a record of at least 120 bytes, which
        // this limit keeps it inside.
        if (strstr(s, "fluent"))
            snprintf(p->version, sizeof p->version, "%.12s", s);
    }
    else
    {
        // In pass 2 the title is the part before the first comma, so "pressure, zone" gives
        // "pressure", and a comment without a comma clears it. It holds until the next comment
        // section, and data() uses the one in force as the name of a variable it does not know.
        const char* comma = strchr(s, ',');
        if (comma)
            snprintf(p->title, sizeof p->title, "%.*s", (int)(comma - s), s);
        else
            p->title[0] = 0;
    }
    closeAll(io);
    return true;
}

/* the hexadecimal head of a cell, face or node section; fewer than four
   values leave the section closed and nothing to do */
int zoneHeader(vdm_FLUENTLibio* io, int v[5])
{
    int n = header(io, 2, 5, v);
    if (n < 4)
        closeAll(io);
    return n < 4 ? 0 : n;
}

// Handles a cell section: the declaration (zone id 0) or one cell zone. In pass 1 it checks the
// range and notes that cells exist. In pass 2 it appends one element per active cell and records
// the element number in cellmap, which is what later ties faces and field values to elements.
bool Reader::cells(int index)
{
    int v[5] = {0, 0, 0, 0, 0};
    int n = zoneHeader(io, v);
    if (!n)
        return true;
    int zid = v[0], first = v[1], last = v[2], type = v[3];
    // A head of four values carries no element type; type 1, triangle, is assumed for a planar
    // case and 2, tetrahedron, for a spatial one.
    int etype = n == 5 ? v[4] : (p->dim == 2 ? 1 : 2);
    if (zid == 0)
    {
        if (last < 0 || (d->bytes && last > d->bytes))
            return failed(SYS_ERROR_FORMAT, "Bad cell count= %d", last);
        d->ncells = last;
        if (passno == 2)
        {
            // Reserving from the declared count avoids regrowth while the zones are appended.
            // cellmap and inactive are indexed by cell id, so they get one entry more and slot 0
            // stays unused.
            for (Big<int>* v : {&d->eshape, &d->ecell, &d->ezone, &d->etype})
                v->reserve((size_t)last);
            d->cellmap.assign((size_t)last + 1, 0);
            d->inactive.assign((size_t)last + 1, 0);
        }
        closeAll(io);
        return true;
    }
    sawCells = true;
    // Without a declared count the highest cell id named by the faces serves as the limit.
    int limit = d->ncells >= 0 ? d->ncells : d->maxcell;
    if (first < 1 || last < first || last > limit || (d->bytes && last > d->bytes))
    {
        /* files written without faces often number their cells from 0:
           the missing faces are what the user must hear of */
        if (!sawFaces)
        {
            if (!badCellZone)
                badCellZone = zid;
            closeAll(io);
            return true;
        }
        return failed(SYS_ERROR_FORMAT, "Bad cell zone= %d", zid);
    }
    std::vector<int> types;
    // Type 0 is a mixed zone: the body lists one type per cell, read from a binary body or from
    // hexadecimal text. Pass 1 just opens the list so that closeAll can skip it in the right
    // format.
    if (etype == 0)
    {
        int bf = bodyFormat(index);
        vdm_FLUENTLibioSetFormat(io, bf ? bf : 2);
        int st = 0;
        vdm_FLUENTLibioBeginSection(io, &st);
        if (passno == 2 && st != 1)
            return failed(SYS_ERROR_FORMAT, "IO error");
        if (passno == 2)
        {
            types.resize((size_t)(last - first + 1));
            for (int& t : types)
            {
                vdm_FLUENTLibioReadInt(io, &t, &st);
                if (st != 1)
                    return failed(SYS_ERROR_FORMAT, "IO error");
            }
        }
    }
    closeAll(io);
    if (passno == 1)
        return true;
    // Needed when no declaration sized the tables. The added entries are zeros: no element and not
    // inactive.
    if ((int)d->cellmap.size() < last + 1)
    {
        d->cellmap.resize((size_t)last + 1, 0);
        d->inactive.resize((size_t)last + 1, 0);
    }
    // Inactive cells are marked and get neither an element nor a zone entry. Their cellmap entry
    // is left as it was.
    if (type == 32)
    {
        for (int c = first; c <= last; c++)
            d->inactive[(size_t)c] = 1;
        return true;
    }
    Zone& z = d->zones[zid];
    z.kind = 4;
    z.first = first;
    z.last = last;
    z.type = type;
    size_t at = d->eshape.size();
    for (Big<int>* v : {&d->eshape, &d->ecell, &d->ezone, &d->etype})
        growZeroed(*v, at + (size_t)(last - first + 1));
    const int shape = cellShape(etype, p->dim);
    for (int c = first; c <= last; c++, at++)
    {
        d->eshape[at] = etype == 0 ? cellShape(types[(size_t)(c - first)], p->dim) : shape;
        d->ecell[at] = c;
        d->ezone[at] = zid;
        d->etype[at] = type;
        // Element numbers count from 1, since 0 means no element. If 50 elements exist and the
        // zone is cells 101 to 200, cell 101 becomes element 51 and cell 200 element 150.
        d->cellmap[(size_t)c] = (int)at + 1;
    }
    return true;
}

// Handles a face section: the declaration or one face zone. Each face is its nodes followed by the
// two cells beside it. Binary zones with one node count are read in bulk and stored by several
// threads when the face count is declared; other bodies go through the loop at the end, face by
// face. Both ways append to the same tables and refuse the same kinds of bad ids.
bool Reader::faces(int index)
{
    int v[5] = {0, 0, 0, 0, 0};
    int n = zoneHeader(io, v);
    if (!n)
        return true;
    int zid = v[0], first = v[1], last = v[2], btype = v[3], ftype = n == 5 ? v[4] : 0;
    if (zid == 0)
    {
        if (last < 0 || (d->bytes && last > d->bytes))
            return failed(SYS_ERROR_FORMAT, "Bad grid or cell for face= %d", last);
        d->nfaces = last;
        if (passno == 2)
        {
            /* the declared count, checked against the file, sizes the tables once */
            for (Big<int>* v : {&d->fn, &d->c0, &d->c1})
                v->reserve((size_t)last);
            // Four nodes a face is an estimate. The table still grows if polygons need more.
            d->fnodes.reserve((size_t)last * 4);
        }
        closeAll(io);
        return true;
    }
    sawFaces = true;
    if (first == 0 || last < first)
    {
        closeAll(io);
        return true;
    }
    if (first < 0)
        return failed(SYS_ERROR_FORMAT, "IO error");
    int bf = bodyFormat(index);
    vdm_FLUENTLibioSetFormat(io, bf ? bf : 2);
    int st = 0;
    vdm_FLUENTLibioBeginSection(io, &st);
    if (st != 1)
        return failed(SYS_ERROR_FORMAT, "IO error");
    /* with the cells declared, a binary body of fixed-size faces is only
       stepped over in the first pass: the second checks every face alike */
    if (passno == 1 && bf && d->ncells >= 0 && ftype >= 2 && ftype <= 4)
    {
        // A face takes ftype + 2 integers, so 100 quadrilaterals are 600 items. This shortcut
        // needs the declared cell count because the pass then has no use for maxcell, which is
        // gathered from the faces themselves.
        vdm_FLUENTLibioSkipItems(io, 1, ((int64_t)last - first + 1) * (ftype + 2));
        closeAll(io);
        return true;
    }
    Zone* z = nullptr;
    if (passno == 2)
    {
        z = &d->zones[zid];
        z->kind = 3;
        z->first = first;
        z->last = last;
        z->type = btype;
        z->fidx0 = (int)d->fn.size() + 1;
    }
    // Up to 1024 nodes from index 0 and the two cells at 1025 and 1026. The node count is checked
    // against 1024 before the nodes are read into it.
    int one[1027];
    /* a binary body of fixed-size faces is taken many faces at a time */
    const int per = ftype + 2;
    // Node types 2, 3 and 4 are fixed node counts. With type 0 or 5 a count stands before the
    // nodes of each face, so the record length varies and the bulk reading cannot be used.
    const bool run = bf && ftype >= 2 && ftype <= 4;
    int have = 0, at = 0;
    /* with the face count declared, a fixed-size zone's tables are sized at
       once (never beyond the count: the face past it is refused) */
    size_t kept = d->fn.size(), nodesAt = d->fnodes.size();
    const bool sized = passno == 2 && run && d->nfaces >= 0;
    // Rounded down to a whole number of faces, so a face does not straddle two reads.
    std::vector<int> chunk(run && !sized ? (size_t)(VDM_FLUENTLIBIO_RAW / 8 / per * per) : 0);
    if (passno == 2)
    {
        // The run is noted before its faces are stored. It maps a face index back to its Fluent id
        // as fid0 + (index - start), and gives build() the boundary type without a value per face.
        FaceRun fr;
        fr.start = (int)kept;
        fr.zid = zid;
        fr.fid0 = first;
        fr.btype = (short)btype;
        d->runs.push_back(fr);
    }
    if (passno == 2)
    {
        /* faces of one node count throughout need no starts kept */
        if (sized && (d->fixedn == ftype || (d->fixedn < 0 && kept == 0)))
            d->fixedn = ftype;
        else if (d->fixedn > 0)
        {
            // A zone of another node count ends the uniform layout, so the starts of the faces
            // stored so far are written out. Ten quadrilaterals get 0, 4, ... 36 and the next zone
            // starts at 40. From then on fixedn stays 0, as faces are present and no node type
            // equals 0.
            d->fstart.resize(kept);
            for (size_t g = 0; g < kept; g++)
                d->fstart[g] = (int64_t)g * d->fixedn;
            d->fixedn = 0;
        }
        else
            d->fixedn = 0;
    }
    if (sized)
    {
        // Room left by the declared count. With 100 faces declared, 90 stored and 20 in this zone,
        // ten are sized and the eleventh is refused. A negative room counts as none.
        int64_t room = (int64_t)d->nfaces - (int64_t)kept, count = (int64_t)last - first + 1;
        size_t k = (size_t)(room < 0 ? 0 : room < count ? room : count);
        /* every item is written below: by the thread storing its face, or
           as zeros past a face refused */
        for (Big<int>* v : {&d->fn, &d->c0, &d->c1})
            v->resize(kept + k);
        if (!d->fixedn)
            d->fstart.resize(kept + k);
        d->fnodes.resize(nodesAt + k * (size_t)ftype);
    }
    /* a body that fails leaves the faces it did not give as zeros */
    auto refused = [&](const char* fmt, int f)
    {
        // kept and nodesAt are captured by reference, so whoever calls this must first move them
        // past the faces that were stored. From there on the tables hold unset memory, because
        // they were grown without values, and are zeroed.
        if (sized)
        {
            for (Big<int>* v : {&d->fn, &d->c0, &d->c1})
                std::fill(v->begin() + (int64_t)kept, v->end(), 0);
            if (!d->fixedn)
                std::fill(d->fstart.begin() + (int64_t)kept, d->fstart.end(), 0);
            std::fill(d->fnodes.begin() + (int64_t)nodesAt, d->fnodes.end(), 0);
        }
        return failed(SYS_ERROR_FORMAT, fmt, f);
    };
    if (sized)
    {
        /* the body a piece at a time, each piece's faces checked and stored
           over ranges on threads; the first bad face in file order is the
           one refused, as face by face */
        const int64_t count = (int64_t)last - first + 1, room = (int64_t)(d->fn.size() - kept);
        // Faces per piece. A body of 600000 faces is taken as 262144, 262144 and 75712.
        const int64_t piece = 262144;
        const size_t most = (size_t)((count < piece ? count : piece) * per);
        /* the next piece is read while this one is stored */
        BigBuf<int> body = bigBuf<int>(most), ahead = bigBuf<int>(count > piece ? most : 1);
        const int ncells = d->ncells, nnodes = d->nnodes;
        const bool starts = !d->fixedn;
        int *fn = d->fn.data(), *c0 = d->c0.data(), *c1 = d->c1.data(), *fnodes = d->fnodes.data();
        int64_t* fstart = d->fstart.data();
        auto wantAt = [&](int64_t j0) { return count - j0 < piece ? count - j0 : piece; };
        int64_t next = vdm_FLUENTLibioReadIntBulk(io, wantAt(0) * per, body.get(), &st);
        for (int64_t j0 = 0; j0 < count; j0 += piece)
        {
            // avail is worked out before the reader thread starts, because that thread overwrites
            // next with the count of the following piece.
            int64_t want = wantAt(j0), avail = next / per;
            int st2 = 0;
            auto readAhead = [&]()
            {
                // Nothing is read ahead after the last piece, nor after one that came short, since
                // the body has ended then.
                if (j0 + piece < count && avail == want)
                    next = vdm_FLUENTLibioReadIntBulk(io, wantAt(j0 + piece) * per, ahead.get(), &st2);
            };
            std::thread reader;
            try
            {
                // Where no thread can be started the constructor throws, and the piece is read
                // here first; the result is the same without the overlap.
                reader = std::thread(readAhead);
            }
            catch (const std::exception&)
            {
                readAhead();
            }
            // Faces of this piece that are both present in the file and within the declared count.
            // The rest is judged after the threads are done.
            int64_t lim = room - j0 < avail ? room - j0 : avail;
            if (lim < 0)
                lim = 0;
            // Checks and stores faces lo to hi - 1 of the piece, counted from 1. Each face has its
            // own fixed places in the tables, so the threads do not write to the same entries. A
            // bad face returns its number at once, before any of it is stored.
            auto store = [&](int, int lo, int hi) -> int
            {
                /* a count not declared sets no limit */
                const int maxcell = ncells >= 0 ? ncells : INT_MAX;
                const int maxnode = nnodes >= 0 ? nnodes : INT_MAX;
                const int* rec = body.get() + (int64_t)(lo - 1) * per;
                for (int q = lo; q < hi; q++, rec += per)
                {
                    const int* cc = rec + ftype;
                    bool bad = cc[0] < 0 || cc[1] < 0 || cc[0] > maxcell || cc[1] > maxcell;
                    for (int i = 0; i < ftype; i++)
                        bad = bad || rec[i] < 1 || rec[i] > maxnode;
                    if (bad)
                        return q;
                    size_t j = (size_t)(j0 + q - 1), at = kept + j;
                    size_t nat = nodesAt + j * (size_t)ftype;
                    fn[at] = ftype;
                    c0[at] = cc[0];
                    c1[at] = cc[1];
                    if (starts)
                        fstart[at] = (int64_t)nat;
                    memcpy(fnodes + nat, rec, (size_t)ftype * sizeof(int));
                }
                return 0;
            };
            int bad = 0;
            try
            {
                bad = vdm_InRanges((int)lim, vdm_RangeParts((int)lim), store);
            }
            catch (...)
            {
                if (reader.joinable())
                    reader.join();
                // The reader must be joined before the exception leaves: destroying a thread that
                // is still joinable ends the program, and the thread also uses locals of this
                // function.
                throw;
            }
            if (reader.joinable())
                reader.join();
            // Swapping hands the piece read ahead to the next turn, and the used buffer becomes
            // the target of the next read.
            body.swap(ahead);
            if (bad || lim < want)
            {
                /* past the room the face count leaves a face is refused; past
                   the bytes, the body */
                bool cut = !bad && room - j0 >= avail;
                // j counts faces from the start of the zone: the bad one, the first one the bytes
                // did not reach, or the first beyond the room. In the second piece a bad face 5
                // gives 262144 + 4, and the message names first + j.
                int64_t j = bad ? j0 + bad - 1 : cut ? j0 + avail : room;
                kept += (size_t)j;
                nodesAt += (size_t)j * (size_t)ftype;
                return refused(cut ? "IO error" : "Bad grid or cell for face= %d", first + (int)j);
            }
        }
        vdm_FLUENTLibioSetFormat(io, bf ? bf : 2);
        closeAll(io);
        return true;
    }
    for (int f = first; f <= last; f++)
    {
        int fnum = ftype;
        const int* nodes = one;
        const int* cc = one + 1025;
        if (run)
        {
            if (at == have)
            {
                // What is left of the zone or a full buffer, whichever is less. Reading past the
                // zone's last face would take bytes of the section's end as integers.
                int64_t left = ((int64_t)last - f + 1) * per;
                int want = left < (int64_t)chunk.size() ? (int)left : (int)chunk.size();
                have = vdm_FLUENTLibioReadIntRun(io, want, chunk.data(), &st);
                at = 0;
            }
            if (have - at < per)
                return refused("IO error", f);
            nodes = chunk.data() + at;
            cc = nodes + ftype;
            at += per;
        }
        else
        {
            // Mixed and polygonal zones state the node count in front of each face.
            if (ftype == 0 || ftype == 5)
            {
                vdm_FLUENTLibioReadInt(io, &fnum, &st);
                if (st != 1)
                    return refused("IO error", f);
            }
            if (fnum < 0 || fnum > 1024)
                return refused("Bad grid or cell for face= %d", f);
            vdm_FLUENTLibioReadInts(io, fnum, one, &st);
            one[1025] = one[1026] = 0;
            if (st == 1)
                vdm_FLUENTLibioReadInts(io, 2, one + 1025, &st);
            if (st != 1)
                return refused("IO error", f);
        }
        bool bad = cc[0] < 0 || cc[1] < 0 || (d->ncells >= 0 && (cc[0] > d->ncells || cc[1] > d->ncells));
        if (passno == 2)
        {
            /* node ids and the face count are checked before they index */
            for (int i = 0; i < fnum && !bad; i++)
                bad = nodes[i] < 1 || (d->nnodes >= 0 && nodes[i] > d->nnodes);
            if (d->nfaces >= 0 && (int64_t)kept + 1 > d->nfaces)
                bad = true;
        }
        if (bad)
            return refused("Bad grid or cell for face= %d", f);
        if (passno == 1)
        {
            // Pass 1 keeps nothing of a face but the highest cell id, which stands in for the cell
            // count when none is declared.
            if (cc[0] > d->maxcell)
                d->maxcell = cc[0];
            if (cc[1] > d->maxcell)
                d->maxcell = cc[1];
            continue;
        }
        if (sized)
        {
            d->fn[kept] = fnum;
            d->c0[kept] = cc[0];
            d->c1[kept] = cc[1];
            if (!d->fixedn)
                d->fstart[kept] = (int64_t)nodesAt;
            memcpy(d->fnodes.data() + nodesAt, nodes, (size_t)fnum * sizeof(int));
        }
        else
        {
            d->fn.push_back(fnum);
            d->c0.push_back(cc[0]);
            d->c1.push_back(cc[1]);
            d->fstart.push_back((int64_t)nodesAt);
            d->fnodes.insert(d->fnodes.end(), nodes, nodes + fnum);
        }
        kept++;
        nodesAt += (size_t)fnum;
    }
    vdm_FLUENTLibioSetFormat(io, bf ? bf : 2);
    closeAll(io);
    return true;
}

// Handles a node section in pass 2. For a file's own mesh it fills xyz; with a given mesh it
// leaves the coordinates in the file and declares a dataset "X" that readField() reads later. The
// declaration must come before the node zones, whose ranges are checked against its count.
bool Reader::nodes(int index, int64_t pos)
{
    int v[5] = {0, 0, 0, 0, 0};
    int n = zoneHeader(io, v);
    if (!n)
        return true;
    int zid = v[0], first = v[1], last = v[2];
    if (zid == 0)
    {
        if (given)
        {
            // Values for a given mesh are matched by node number, so a different node count cannot
            // belong to it.
            if (last != p->frame.numnode)
                return failed(SYS_ERROR_OPERATION, "Incompatible number of nodes");
        }
        else
        {
            if (last < 0 || (d->bytes && last > d->bytes))
                return failed(SYS_ERROR_FORMAT, "Bad node count= %d", last);
            d->nnodes = last;
            p->frame.numnode = last;
            d->xyz.clear();
            growZeroed(d->xyz, (size_t)last * 3);
        }
        closeAll(io);
        return true;
    }
    int count = given ? p->frame.numnode : d->nnodes;
    if (first < 1 || last < first || last > count)
        return failed(SYS_ERROR_FORMAT, "Bad node zone= %d", zid);
    if (given)
    {
        /* a moving mesh: the coordinates become a dataset */
        int ids[2] = {p->timeindex, 0};
        const int offset[2] = {p->frame.params[1], p->frame.params[2]};
        vdm_IdRangeCombine(p->frame.params[0], offset, p->frame.first, ids);
        vdm_Dataset* ds = NULL;
        int pc = -1;
        vdm_DatasetPrefixCode("X", &pc);
        int dbl = (p->frame.convention & 0x2) && bodyFormat(index) == 4;
        vdm_DatasetDefNodeData(pc, 0, NULL, "", dbl, 0, 0, 0, 3, p->frame.numnode, ids[0], ids[1],
                               0, &ds);
        vdm_FLUENTSource* src = vdm_FLUENTSourceBegin();
        if (ds && src)
        {
            // Form -4 marks a source that reads a node section. The position is that of the
            // section's opening, because readField() reads the head again to learn the node range.
            vdm_FLUENTSourceDef(src, 3, -4, 1);
            vdm_FLUENTSourceSetPos(src, pos, 1);
            // The time is the flow time met so far in the file, so the variables section has to
            // come before this one for the value to be the file's.
            vdm_DatasetAddAttributefv(ds, "Time", 1, &p->time);
            vdm_DatasetSetObject(ds, src);
            // The dataset counts just when the library took it. If it did not, the source is ended
            // here.
            if (vdm_natio::appendTaken(p->frame.library, ds))
                p->frame.numdataset++;
            else
                vdm_FLUENTSourceEnd(src);
        }
        else
        {
            if (ds)
                vdm_DatasetEnd(ds);
            vdm_FLUENTSourceEnd(src);
        }
        // The coordinates are not read now; the section is passed in its own format so that the
        // next head is found.
        skipSection(io, index);
        return true;
    }
    int bf = bodyFormat(index);
    vdm_FLUENTLibioSetFormat(io, bf ? bf : 2);
    int st = 0;
    vdm_FLUENTLibioBeginSection(io, &st);
    if (st != 1)
        return failed(SYS_ERROR_FORMAT, "IO error");
    const int dim = p->dim;
    if (dim == 3)
    {
        /* the body straight into the table; a node cut short is not kept */
        const int64_t want = ((int64_t)last - first + 1) * 3;
        double* at = d->xyz.data() + (size_t)(first - 1) * 3;
        int64_t got = vdm_FLUENTLibioReadDoubleBulk(io, want, at, &st);
        if (got < want)
        {
            // Clears the coordinates of a node that came incomplete. With 7 values read, 7 % 3 = 1
            // and value 6, the x of the third node, is set back to 0.
            for (int64_t k = got - got % 3; k < got; k++)
                at[k] = 0;
            return failed(SYS_ERROR_FORMAT, "IO error");
        }
        closeAll(io);
        return true;
    }
    /* many nodes' values at a time */
    double chunk[1024 * 3];
    int have = 0, at = 0;
    for (int k = first; k <= last; k++)
    {
        if (at == have)
        {
            // Whole nodes are asked for, 1024 at most, so a node's pair of values is not split
            // over two reads. The remaining count keeps the read inside the zone.
            int64_t left = ((int64_t)last - k + 1) * dim;
            int want = left < 1024 * dim ? (int)left : 1024 * dim;
            have = vdm_FLUENTLibioReadDoubleRun(io, want, chunk, &st);
            at = 0;
        }
        if (have - at < dim)
            return failed(SYS_ERROR_FORMAT, "IO error");
        double x[3] = {0, 0, 0};
        for (int a = 0; a < dim; a++)
            x[a] = chunk[at + a];
        at += dim;
        memcpy(&d->xyz[(size_t)(k - 1) * 3], x, sizeof x);
    }
    closeAll(io);
    return true;
}

// Reads the tree of refined faces: for each parent face in the head's range, the faces it was
// divided into. parent[child - 1] gets the parent's face id, or stays 0. build() uses it so that
// the coarse cell takes the undivided parent and does not take the pieces as well.
bool Reader::faceTree(int index)
{
    int v[4] = {0, 0, 0, 0};
    int n = header(io, 2, 4, v);
    if (n < 4)
    {
        closeAll(io);
        return true;
    }
    int bf = bodyFormat(index);
    int st = 0;
    vdm_FLUENTLibioSetFormat(io, bf ? bf : 2);
    vdm_FLUENTLibioBeginSection(io, &st);
    if (d->parent.size() < d->fn.size())
        d->parent.resize(d->fn.size(), 0);
    for (int f = v[0]; f <= v[1] && st == 1; f++)
    {
        int kids = 0;
        // In a text body the number of children is decimal while the face ids are hexadecimal, so
        // the format changes back and forth. Reading "10" in the wrong format would give 16
        // children. A binary body keeps one format.
        if (!bf)
            vdm_FLUENTLibioSetFormat(io, 1);
        vdm_FLUENTLibioReadInt(io, &kids, &st);
        if (!bf)
            vdm_FLUENTLibioSetFormat(io, 2);
        for (int k = 0; k < kids && st == 1; k++)
        {
            int child = 0;
            vdm_FLUENTLibioReadInt(io, &child, &st);
            /* face ids are face indices in files that number faces in order */
            if (st == 1 && child >= 1 && child <= (int)d->fn.size())
                d->parent[(size_t)child - 1] = f;
        }
    }
    vdm_FLUENTLibioSetFormat(io, bf ? bf : 2);
    closeAll(io);
    return true;
}

// Reads pairs of linked faces; the third number of the head is the count of pairs. link is set for
// the first face of a pair, and build() then leaves that face out when it gathers the faces of the
// cells. Pairs with an id outside the face table are ignored.
bool Reader::links(int index)
{
    int v[3] = {0, 0, 0}, st = 0;
    vdm_FLUENTLibioSetFormat(io, 1);
    vdm_FLUENTLibioBeginSection(io, &st);
    vdm_FLUENTLibioReadInts(io, 3, v, &st);
    if (st == 1)
        vdm_FLUENTLibioSkip(io, &st);
    int bf = bodyFormat(index);
    vdm_FLUENTLibioSetFormat(io, bf ? bf : 2);
    vdm_FLUENTLibioBeginSection(io, &st);
    if (d->link.size() < d->fn.size())
        d->link.resize(d->fn.size(), 0);
    for (int k = 0; k < v[2] && st == 1; k++)
    {
        int ab[2] = {0, 0};
        vdm_FLUENTLibioReadInts(io, 2, ab, &st);
        if (st == 1 && ab[0] >= 1 && ab[0] <= (int)d->fn.size() && ab[1] >= 1 &&
            ab[1] <= (int)d->fn.size())
            d->link[(size_t)ab[0] - 1] = ab[1];
    }
    closeAll(io);
    return true;
}

/* the sampling intervals kept as global user values; other keys are skipped */
bool sampledKey(const char* key)
{
    static const char* const keys[] = {
        "delta-time-sampled",           "delta-time-sampled-dpm",        "delta-time-sampled-cff",
        "delta-time-sampled-premix",    "delta-time-sampled-non-premix", "delta-time-sampled-wall",
        "delta-time-sampled-heat-flux", "delta-time-sampled-shear"};
    for (const char* k : keys)
        if (strcmp(key, k) == 0)
            return true;
    return false;
}

// Reads the list of settings, entries of the form "(key value)", and picks out those used here. It
// relies on the list level to recover: whatever an entry holds, the reading goes back to listlevel
// before the next one. The values must be in place before the zone and data sections, which use
// the time, the materials and the phases.
bool Reader::variables()
{
    int st = 0;
    vdm_FLUENTLibioBeginSection(io, &st);
    if (st != 1)
    {
        closeAll(io);
        return true;
    }
    const int listlevel = io->level;
    for (;;)
    {
        vdm_FLUENTLibioBeginSection(io, &st);
        if (st != 1)
            break;
        char key[256];
        vdm_FLUENTLibioReadString(io, key, &st);
        if (st != 1)
            break;
        if (strcmp(key, "time-step") == 0)
        {
            int t = 0;
            vdm_FLUENTLibioReadInt(io, &t, &st);
            // Step 0 is taken as 1, the same as the default set by the open, since the number goes
            // into the dataset ids.
            if (st == 1)
                p->timeindex = t == 0 ? 1 : t;
        }
        else if (strcmp(key, "flow-time") == 0)
        {
            double t = 0;
            vdm_FLUENTLibioReadDouble(io, &t, &st);
            if (st == 1)
                p->time = (float)t;
        }
        else if (strcmp(key, "case-file-units") == 0)
        {
            if (!p->units)
                p->units = vis_UnitsBegin();
            char w[256];
            vdm_FLUENTLibioReadString(io, w, &st);
            if (p->units && st == 1)
            {
                // Pairs of base quantity and unit as vis_UnitsSetBase takes them. np says how many
                // of the rows apply: three for "si" and "cgs", four for "default", none for
                // another word, in which case the units object stays as it was begun.
                int pairs[4][2] = {{1, 1}, {2, 101}, {4, 301}, {6, 402}};
                int np = 0;
                if (strcmp(w, "si") == 0)
                    np = 3;
                else if (strcmp(w, "cgs") == 0)
                {
                    pairs[0][1] = 2;
                    pairs[1][1] = 102;
                    np = 3;
                }
                else if (strcmp(w, "default") == 0)
                    np = 4;
                for (int k = 0; k < np; k++)
                    vis_UnitsSetBase(p->units, pairs[k][0], pairs[k][1]);
            }
        }
        else if (sampledKey(key) && !p->primary)
        {
            // Kept for a library that stands alone; with a primary the values are left out.
            double t = 0;
            vdm_FLUENTLibioReadDouble(io, &t, &st);
            if (st == 1 && p->gprop)
                {
                const int one = 1;
                vis_GPropAddUserValue(p->gprop, 1, key, &one, 4, &t);
            }
        }
        else if (strcmp(key, "materials") == 0)
            materials();
        else if (strcmp(key, "domains") == 0)
        {
            // Each domain is a list whose first item is itself a list of id, name and a second
            // name. From "phase-2" the number is read after six characters, giving 2. Domains
            // whose first name does not start with "phase" are passed over and get no entry.
            int lv = io->level;
            vdm_FLUENTLibioBeginSection(io, &st);
            while (st == 1)
            {
                vdm_FLUENTLibioBeginSection(io, &st);
                if (st != 1)
                    break;
                vdm_FLUENTLibioBeginSection(io, &st);
                if (st != 1)
                    break;
                int id = 0;
                char name[256], second[256];
                vdm_FLUENTLibioReadInt(io, &id, &st);
                vdm_FLUENTLibioReadString(io, name, &st);
                if (st == 1 && strncmp(name, "phase", 5) == 0)
                {
                    vdm_FLUENTLibioReadString(io, second, &st);
                    int ph = 0;
                    if (st == 1 && strncmp(second, "phase", 5) == 0 && strlen(second) > 6)
                        ph = atoi(second + 6);
                    d->phase[id] = ph;
                }
                while (io->level > lv + 1 && st != 2)
                    vdm_FLUENTLibioSkip(io, &st);
                st = st == 2 ? 2 : 1;
            }
            while (io->level > lv && st != 2)
                vdm_FLUENTLibioSkip(io, &st);
        }
        /* every entry ends where its list closes */
        while (io->level > listlevel && st != 2)
            vdm_FLUENTLibioSkip(io, &st);
        if (st == 2)
            break;
    }
    closeAll(io);
    return true;
}

// Sets a material property from "(constant . v)". Other kinds of value leave the property unset.
// It closes the property's own list too, one level above where it started, so materials() goes
// straight on to the next property after calling it.
void Reader::materialValue(vis_MProp* m, int key)
{
    int st = 0, lv = io->level;
    char w[256];
    vdm_FLUENTLibioBeginSection(io, &st);
    vdm_FLUENTLibioReadString(io, w, &st);
    if (st == 1 && strcmp(w, "constant") == 0)
    {
        double dot = 0, v = 0;
        // The dot of the pair is read as an item of its own and discarded; the number follows it.
        vdm_FLUENTLibioReadDouble(io, &dot, &st);
        vdm_FLUENTLibioReadDouble(io, &v, &st);
        if (st == 1)
            vis_MPropSetValued(m, key, v);
    }
    while (io->level > lv - 1 && io->level > 0 && st != 2)
        vdm_FLUENTLibioSkip(io, &st);
}

// Reads the materials list: for each one a name, a type and then its properties. Properties in the
// key table are stored by number, others are skipped. The ids assigned here are looked up by name
// from the zone settings.
void Reader::materials()
{
    static const struct
    {
        const char* name;
        int key;
    } keys[] = {{"density", 0},
                {"youngs-modulus", 1},
                {"poissons-ratio", 2},
                {"therm-exp-coeff", 4},
                {"reference-temperature", 6},
                {"thermal-conductivity", 19},
                {"specific-heat", 20},
                {"speed-of-sound", 28},
                {"viscosity", 33}};
    int st = 0, base = io->level;
    vdm_FLUENTLibioBeginSection(io, &st);
    while (st == 1)
    {
        vdm_FLUENTLibioBeginSection(io, &st);
        if (st != 1)
            break;
        int mlevel = io->level;
        char name[256], type[256];
        vdm_FLUENTLibioReadString(io, name, &st);
        // The name counts with status 6 as well as 1; zone() accepts a name the same way.
        if (st != 1 && st != 6)
            break;
        vis_MProp* m = vis_MPropBegin();
        if (!m)
            break;
        vis_MPropDef(m, 0);
        vis_MPropSetName(m, name);
        if (!d->mprop)
            d->mprop = vsy_HashTableBegin();
        // The next id is one above the number of names so far, so ids have no gaps as long as a
        // repeated name adds none.
        int id = (int)d->matid.size() + 1;
        if (d->matid.count(name))
        {
            /* a name met twice keeps its first id */
            vis_MPropEnd(m);
            m = nullptr;
        }
        else
        {
            d->matid[name] = id;
            vsy_HashTableInsert(d->mprop, id, m);
        }
        vdm_FLUENTLibioReadString(io, type, &st);
        for (;;)
        {
            vdm_FLUENTLibioBeginSection(io, &st);
            if (st != 1)
                break;
            char prop[256];
            vdm_FLUENTLibioReadString(io, prop, &st);
            int key = -1;
            for (const auto& k : keys)
                if (strcmp(prop, k.name) == 0)
                    key = k.key;
            if (key >= 0 && m)
            {
                materialValue(m, key);
                continue;
            }
            // The species of a mixture are counted from the list after the word "names". The words
            // themselves are not kept.
            if (strcmp(name, "mixture-template") == 0 && strcmp(prop, "species") == 0)
            {
                char w[256];
                vdm_FLUENTLibioBeginSection(io, &st);
                vdm_FLUENTLibioReadString(io, w, &st);
                if (st == 1 && strcmp(w, "names") == 0)
                {
                    vdm_FLUENTLibioBeginSection(io, &st);
                    int n = 0;
                    for (;;)
                    {
                        vdm_FLUENTLibioReadString(io, w, &st);
                        if (st != 1)
                            break;
                        n++;
                    }
                    d->species = n;
                }
            }
            // Closes a property that was not handled, back to the level of the material's list.
            while (io->level > mlevel && st != 2)
                vdm_FLUENTLibioSkip(io, &st);
        }
        if (st == 2)
            break;
        /* status 5 closed the material's list */
        st = io->level > base ? 1 : 5;
    }
    (void)base;
}

/* one boundary value: "(key . v)" or "(key (constant . v))" and kin */
bool Reader::zoneValue(double* value)
{
    int st = 0, lv = io->level;
    bool has = false;
    char w[256];
    // Status 1 here is the dot of "(key . v)", and the number comes next. Status 4 means the value
    // is a list, whose first word is read in the branch below.
    vdm_FLUENTLibioReadString(io, w, &st);
    if (st == 1)
    {
        vdm_FLUENTLibioReadDouble(io, value, &st);
        has = st == 1;
    }
    else if (st == 4)
    {
        vdm_FLUENTLibioReadString(io, w, &st);
        // A first list marked "inactive" or "profile" is passed and the one after it is tried, so
        // "(key (inactive . #f) (constant . 300))" gives 300. The test runs in that order and may
        // step over one of each.
        for (const char* pre : {"inactive", "profile"})
            if (st == 1 && strcmp(w, pre) == 0)
            {
                vdm_FLUENTLibioSkip(io, &st);
                vdm_FLUENTLibioBeginSection(io, &st);
                vdm_FLUENTLibioReadString(io, w, &st);
            }
        if (st == 1 && strcmp(w, "constant") == 0)
        {
            double dot = 0;
            vdm_FLUENTLibioReadDouble(io, &dot, &st);
            vdm_FLUENTLibioReadDouble(io, value, &st);
            has = st == 1;
        }
    }
    // Closes the entry's own list as well, whichever form it had. The false result for other forms
    // means value is not to be used.
    while (io->level >= lv && io->level > 0 && st != 2)
        vdm_FLUENTLibioSkip(io, &st);
    return has;
}

/* sections 39 (zone settings) and 45 (zone names) */
bool Reader::zone(int id)
{
    // The head is read item by item with the status carried along, so a short one leaves the later
    // items empty. A name is accepted with status 1 or 6.
    int st = 0, zid = 0, dom = 0;
    char type[256] = "", name[256] = "";
    vdm_FLUENTLibioSetFormat(io, 1);
    vdm_FLUENTLibioBeginSection(io, &st);
    if (st == 1)
        vdm_FLUENTLibioReadInt(io, &zid, &st);
    if (st == 1)
        vdm_FLUENTLibioReadString(io, type, &st);
    if (st == 1)
        vdm_FLUENTLibioReadString(io, name, &st);
    bool named = st == 1 || st == 6;
    // The name goes to a zone that a cell or face section created earlier; one not seen yet is not
    // created here.
    auto it = d->zones.find(zid);
    if (named && it != d->zones.end())
        it->second.name = name;
    // Section 45 gives names alone. Without a name there is nothing to attach the settings to.
    if (id == 45 || !named)
    {
        closeAll(io);
        return true;
    }
    vdm_FLUENTLibioReadInt(io, &dom, &st);
    if (st == 1)
        vdm_FLUENTLibioSkip(io, &st);
    else
        dom = 0;
    if (strcmp(type, "fluid") == 0 || strcmp(type, "solid") == 0)
    {
        vis_EProp* e = vis_EPropBegin();
        if (e)
        {
            vis_EPropDef(e, 1);
            vis_EPropSetName(e, name);
            if (!d->eprop)
                d->eprop = vsy_HashTableBegin();
            // The property id is one above the number already in the table: 1 for the first zone,
            // 2 for the second. zoneprop ties it to the zone, and makeMesh() passes it to the
            // zone's cells.
            int pid = 1;
            vsy_HashTableCount(d->eprop, &pid);
            pid++;
            vsy_HashTableInsert(d->eprop, pid, e);
            d->zoneprop[zid] = pid;
        }
        vdm_FLUENTLibioBeginSection(io, &st);
        int lv = io->level;
        while (st == 1)
        {
            vdm_FLUENTLibioBeginSection(io, &st);
            if (st != 1)
                break;
            char key[256];
            vdm_FLUENTLibioReadString(io, key, &st);
            if (st == 1 && e && (strcmp(key, "fixes") == 0 || strcmp(key, "source-terms") == 0))
            {
                /* per entry a name and its value: "name_entry" user values */
                int elv = io->level;
                vdm_FLUENTLibioBeginSection(io, &st);
                while (st == 1 && io->level > elv)
                {
                    vdm_FLUENTLibioBeginSection(io, &st);
                    if (st != 1)
                        break;
                    int vlv = io->level;
                    char entry[256];
                    double v = 0;
                    vdm_FLUENTLibioReadString(io, entry, &st);
                    if (st == 1 && zoneValue(&v))
                    {
                        char uname[600];
                        // The entry's name is joined to its key, so an entry "energy" under
                        // "source-terms" becomes "source-terms_energy" and does not clash with one
                        // under "fixes".
                        snprintf(uname, sizeof uname, "%s_%s", key, entry);
                        const int one = 1;
                        vis_EPropAddUserValue(e, 1, uname, &one, 4, &v);
                    }
                    while (io->level >= vlv && st != 2)
                        vdm_FLUENTLibioSkip(io, &st);
                    st = st == 2 ? 2 : 1;
                }
            }
            else if (st == 1 && strcmp(key, "material") == 0)
            {
                char dot[256], mat[256];
                vdm_FLUENTLibioReadString(io, dot, &st);
                vdm_FLUENTLibioReadString(io, mat, &st);
                if (st == 1)
                {
                    // The first material given for a zone name stays. The name is kept as well as
                    // the id because makeMesh() looks the id up when the mesh is made, and the
                    // materials may be known by then even if they are not here.
                    if (!d->zonemat.count(name))
                        d->zonemat[name] = mat;
                    auto m = d->matid.find(mat);
                    if (e && m != d->matid.end())
                        vis_EPropSetValuei(e, 0, m->second);
                }
            }
            while (io->level > lv && st != 2)
                vdm_FLUENTLibioSkip(io, &st);
            st = st == 2 ? 2 : 1;
        }
    }
    else if (it != d->zones.end() && it->second.kind == 3)
    {
        Zone& z = it->second;
        vdm_FLUENTLibioBeginSection(io, &st);
        int lv = io->level;
        while (st == 1)
        {
            vdm_FLUENTLibioBeginSection(io, &st);
            if (st != 1)
                break;
            if (z.type < 1000)
            {
                char key[256];
                vdm_FLUENTLibioReadString(io, key, &st);
                bool wanted = false;
                // Just these five boundary values are kept, and just from settings whose domain
                // number is 1. They are numbered in the order met, under the zone that owns them.
                for (const char* k : {"mass-flow", "mass-flux", "vmag", "t", "p"})
                    wanted = wanted || strcmp(key, k) == 0;
                double v = 0;
                if (st == 1 && wanted && zoneValue(&v) && dom == 1)
                {
                    if (!z.uprop)
                        z.uprop = vis_UPropBegin();
                    if (z.uprop)
                    {
                        int k = ++z.nuprop;
                        vis_UPropSetNum(z.uprop, k, "vdm_FLUENTLibZone");
                        vis_UPropSetType(z.uprop, k, key, 1, 2);
                        vis_UPropSetValued(z.uprop, k, v);
                    }
                }
            }
            while (io->level > lv && st != 2)
                vdm_FLUENTLibioSkip(io, &st);
            st = st == 2 ? 2 : 1;
        }
    }
    closeAll(io);
    return true;
}

void Reader::finishFaceData()
{
    d->pendingface = -1;
    d->pendingname.clear();
}

// Declares the dataset of a data section, or joins the section to one already declared, without
// reading its values. The head names the variable, zone, item size, domain and id range. What is
// kept is the position of the section, from which readField() later fetches the numbers.
bool Reader::data(int index, int64_t pos)
{
    int h[7] = {0, 0, 0, 0, 0, 0, 0};
    int st = 0;
    vdm_FLUENTLibioSetFormat(io, 1);
    vdm_FLUENTLibioBeginSection(io, &st);
    if (st == 1)
        vdm_FLUENTLibioReadInts(io, 7, h, &st);
    if (st != 1)
    {
        skipSection(io, index);
        return true;
    }
    vdm_FLUENTLibioSkip(io, &st);
    int sv = h[0], zid = h[1], size = h[2], dom = h[4], first = h[5], last = h[6];
    // The variable table applies to sections ending in 300. Others go on as unknown and take their
    // name from the title.
    const vdm_FLUENTLibVar* var = (index % 1000) == 300 ? vdm_FLUENTLibVarFind(sv) : NULL;
    std::string prefix, tq, qual;
    int vsize = size, comp = 1, form = 1;
    if (var)
    {
        prefix = var->prefix;
        qual = var->qual ? var->qual : "";
        tq = var->textqual ? var->textqual : "";
        vsize = var->size ? var->size : size;
        comp = var->comp;
        form = var->form;
    }
    // Variables 200 to 219 are one scalar per species. They share the row of variable 200 and are
    // told apart by a numbered qualifier, variable 203 getting number 3.
    if (size == 1 && sv >= 200 && sv <= 219)
    {
        const vdm_FLUENTLibVar* y = vdm_FLUENTLibVarFind(200);
        prefix = y->prefix;
        qual.clear();
        char q[64] = "";
        vdm_QualString(10, sv - 200, q, 0);
        tq = std::string(y->textqual) + "," + q;
        vsize = 1;
        comp = 1;
        form = 1;
    }
    // An unknown variable is still offered if a title is in force: its text becomes the qualifier.
    // Without a title the prefix stays empty and the section is skipped.
    if (prefix.empty() && p->title[0])
    {
        prefix = "UNKNOWN";
        tq = p->title;
        vsize = size;
        comp = 1;
        form = size == 1 ? 1 : 2;
    }
    const Zone* z = zoneOf(p, zid);
    // 4 stands for elements. Values of a face zone belong to faces, or edges in a planar case,
    // unless convention bit 0x10000 made the boundary faces elements, in which case they stay with
    // the elements.
    int ent = 4;
    bool skip = !z || prefix.empty() || size > 256 || vsize > 256 || size < 1 || vsize < 1;
    if (z && !(p->frame.convention & 0x10000) && z->kind == 3)
    {
        ent = p->dim == 2 ? 2 : 3;
        // Type 2 is interior faces. These and types above 999 take no part as face data.
        if (z->type == 2 || z->type > 999)
            skip = true;
    }
    /* a face range outside its zone has no face to carry a value */
    if (!skip && ent != 4 && (last < z->first || first > z->last || first > last))
        skip = true;
    // A domain above 1 is a phase. Its number comes from the case's domain list, with the domain
    // id as the fallback, and is added to the qualifiers so each phase gets a dataset name of its
    // own.
    if (dom > 1 && !skip)
    {
        auto it = tables(p)->phase.find(dom);
        int ph = it != tables(p)->phase.end() && it->second ? it->second : dom;
        char q[64] = "";
        vdm_QualString(0, ph, q, 0);
        tq = tq.empty() ? std::string(q) : tq + "," + q;
    }
    /* the same variable of another phase is a field of its own */
    if (!skip && sv == d->cursv && ent == d->curent && dom == d->curdom && d->cursrc)
    {
        // Sections are counted by component 1, so a field with separate sections for x, y and z
        // counts one per zone.
        if (comp == 1)
            vdm_FLUENTSourceAddSection(d->cursrc);
        takeSection(d->cursrc, comp, pos);
    }
    else if (!skip)
    {
        int pc = -1;
        vdm_DatasetPrefixCode(prefix.c_str(), &pc);
        int quals[VDM_MAXQUAL], nq = 0;
        if (!qual.empty())
        {
            int qc = vdm_QualCodeOf(qual.c_str());
            if (qc >= 0)
                quals[nq++] = qc;
        }
        int ids[2] = {p->timeindex, 0};
        const int offset[2] = {p->frame.params[1], p->frame.params[2]};
        vdm_IdRangeCombine(p->frame.params[0], offset, p->frame.first, ids);
        int dbl = (p->frame.convention & 0x2) && bodyFormat(index) == 4;
        int lo = first > z->first ? first : z->first, hi = last < z->last ? last : z->last;
        /* in a case file the elements made so far are the mesh's */
        int nent = ent != 4 ? hi - lo + 1 : given ? p->frame.numelem : (int)d->eshape.size();
        if (nent <= 0)
        {
            skipSection(io, index);
            return true;
        }
        vdm_Dataset* ds = NULL;
        if (ent == 4)
            vdm_DatasetDefElemData(pc, nq, quals, tq.c_str(), dbl, 0, 0, 0, 0, vsize, nent, ids[0],
                                   ids[1], 0, &ds);
        else
            vdm_DatasetDefEntData(pc, nq, quals, tq.c_str(), ent, 0, dbl, 0, 0, 0,
                                  (int64_t)vsize * nent, vsize, nent, ids[0], ids[1], 0, &ds);
        if (!ds)
            return failed(SYS_ERROR_MEMORY, "Creation Failure");
        char name[VDM_NAME_MAX];
        vdm_DatasetGetName(ds, name);
        // The dataset is built first because its name, made from prefix, qualifiers and ids,
        // decides whether the field exists. If it does, this new one is ended and the section
        // joins the old.
        auto it = d->names.find(name);
        if (it == d->names.end())
        {
            finishFaceData();
            vdm_FLUENTSource* src = vdm_FLUENTSourceBegin();
            if (!src)
            {
                vdm_DatasetEnd(ds);
                return failed(SYS_ERROR_MEMORY, "Creation Failure");
            }
            vdm_FLUENTSourceDef(src, vsize, form == 1 ? -1 : form == 2 ? -2 : -3, 1);
            vdm_FLUENTSourceSetPos(src, pos, comp);
            // The lists are keyed by address. A source refused earlier was freed and may have left
            // its list behind, and a new source can get the same address, so any old entry is
            // dropped.
            d->taken.erase(src);
            takeSection(src, comp, pos);
            /* the application takes the analysis title from "Title" */
            if (p->title[0])
            {
                vdm_DatasetSetTitles(ds, p->title, NULL, NULL, NULL);
                vdm_DatasetSetDataSource(ds, p->title);
            }
            vdm_DatasetAddAttributefv(ds, "Time", 1, &p->time);
            // Several values of unknown meaning must not be taken for a vector or tensor, so their
            // type is stated as an attribute.
            if (prefix == "UNKNOWN" && vsize > 1)
            {
                char dt[64];
                vdm_DataTypeName(10, dt);
                vdm_DatasetAddAttributec(ds, "DataType", dt);
            }
            vdm_DatasetSetObject(ds, src);
            /* a refused dataset must not take an index the library never gave */
            if (!vdm_natio::appendTaken(p->frame.library, ds))
            {
                vdm_FLUENTSourceEnd(src);
                skipSection(io, index);
                return true;
            }
            // Datasets count from 0 here: the index stored is the count before the increment.
            d->names[name] = p->frame.numdataset++;
            d->cursrc = src;
            if (ent != 4)
            {
                FaceData fd;
                fd.d = ds;
                fd.ncomp = vsize;
                d->facedata.push_back(fd);
                d->pendingface = (int)d->facedata.size() - 1;
                d->pendingname = name;
            }
        }
        else
        {
            vdm_DatasetEnd(ds);
            vdm_Dataset* use = NULL;
            vdm_LibraryGetDataset(p->frame.library, it->second, &use);
            void* obj = NULL;
            if (use)
                vdm_DatasetGetObject(use, &obj);
            d->cursrc = (vdm_FLUENTSource*)obj;
            // With form 3 the components come as separate variables under one dataset name. The
            // first section of a component gives its starting position; later sections of
            // component 1 raise the section count.
            if (d->cursrc && form == 3 && d->taken[d->cursrc][comp - 1].empty())
                vdm_FLUENTSourceSetPos(d->cursrc, pos, comp);
            else if (d->cursrc && comp == 1)
                vdm_FLUENTSourceAddSection(d->cursrc);
            if (d->cursrc)
                takeSection(d->cursrc, comp, pos);
        }
        d->cursv = sv;
        d->curent = ent;
        d->curdom = dom;
    }
    // Component 1 alone lists the faces, so a field in three components has one entry per face and
    // not three. Their order must stay that of the sections, because readField() numbers face
    // values by counting through the same sections.
    if (!skip && ent != 4 && comp == 1 && d->pendingface >= 0)
    {
        FaceData& fd = d->facedata[(size_t)d->pendingface];
        /* only the zone's own faces: the header's range is the file's word */
        int lo = first > z->first ? first : z->first, hi = last < z->last ? last : z->last;
        for (int f = lo; f <= hi; f++)
            fd.faces.push_back(z->fidx0 + (f - z->first));
    }
    skipSection(io, index);
    return true;
}

// Sends a section to its handler by the last three digits of its index, so 10, 2010 and 3010 share
// one. A case that returns has consumed the section; one that breaks falls to the skip at the end.
// Mesh sections are passed over with a given mesh.
bool Reader::section(int index, int64_t pos)
{
    int id = index % 1000;
    bool mesh = !given;
    switch (id)
    {
    case 0:
        return comment();
    case 2:
    {
        int st = 0, dim = 0;
        vdm_FLUENTLibioSetFormat(io, 1);
        vdm_FLUENTLibioReadInt(io, &dim, &st);
        if (st == 1 && passno == 2)
        {
            // A data file for a given mesh must have its dimension. Values other than 2 and 3 are
            // ignored and the earlier dimension stands.
            if (given && dim != p->dim)
                return failed(SYS_ERROR_OPERATION, "Incompatible dimensions");
            if (dim == 2 || dim == 3)
            {
                p->dim = dim;
                p->meshparam[2] = dim == 2 ? 2 : 0;
            }
        }
        else if (st == 1 && (dim == 2 || dim == 3))
            p->dim = dim;
        closeAll(io);
        return true;
    }
    case 4:
    {
        int v[2] = {0, 0}, st = 0;
        vdm_FLUENTLibioSetFormat(io, 1);
        vdm_FLUENTLibioBeginSection(io, &st);
        if (st == 1)
            vdm_FLUENTLibioReadInts(io, 2, v, &st);
        if (st == 1)
            vdm_FLUENTLibioSetParami(io, 1, v[1] == 1 ? 1 : 0);
        closeAll(io);
        return true;
    }
    case 10:
        sawNodes = true;
        if (passno == 2)
            return nodes(index, pos);
        break;
    case 12:
        if (mesh)
            return cells(index);
        break;
    case 13:
        if (mesh)
            return faces(index);
        break;
    case 33:
        if (passno == 2)
        {
            int v[3] = {0, 0, 0}, st = 0;
            vdm_FLUENTLibioSetFormat(io, 1);
            vdm_FLUENTLibioBeginSection(io, &st);
            if (st == 1)
                vdm_FLUENTLibioReadInts(io, 3, v, &st);
            if (st != 1)
                return failed(SYS_ERROR_FORMAT, "");
            // The third number of the grid size is the node count, compared with the mesh at hand.
            // The node declaration must have been read before.
            if (v[2] != p->frame.numnode)
                return failed(SYS_ERROR_OPERATION, "Incompatible grid size");
            closeAll(io);
            return true;
        }
        break;
    case 37:
        if (passno == 2)
            return variables();
        break;
    case 39:
    case 45:
        if (passno == 2)
            return zone(id);
        break;
    case 58:
        break;
    case 59:
        if (mesh && passno == 2)
            return faceTree(index);
        break;
    case 62:
        if (mesh && passno == 2)
            return links(index);
        break;
    case 300:
    case 314:
        if (passno == 2)
            return data(index, pos);
        break;
    }
    if (passno == 2)
        finishFaceData();
    skipSection(io, index);
    return true;
}

// Reads one section after another from the start of the file. Format and level are reset before
// each head, so a section that left either in disorder does not affect the next one. False means
// that a section stopped the pass.
bool Reader::run()
{
    vdm_FLUENTLibioRewind(io);
    int64_t prev = -1;
    for (;;)
    {
        int64_t pos = 0;
        vdm_FLUENTLibioSetFormat(io, 1);
        io->level = 0;
        vdm_FLUENTLibioGetPos(io, &pos);
        // A position lower than the one before would mean reading sections a second time, which in
        // pass 2 would append them twice.
        if (passno == 2 && pos < prev)
            break;
        prev = pos;
        int st = 0;
        vdm_FLUENTLibioBeginSection(io, &st);
        if (st != 1)
            break;
        int index = 0;
        vdm_FLUENTLibioReadInt(io, &index, &st);
        // A list that does not start with an integer is passed over, and the pass ends just if the
        // file did.
        if (st != 1)
        {
            closeAll(io);
            if (st == 2)
                break;
            continue;
        }
        if (!section(index, pos))
            return false;
        vdm_FLUENTLibioSetFormat(io, 1);
        if (io->eof && io->rawused >= io->rawfill && io->pos >= io->len)
            break;
    }
    if (passno == 1)
    {
        int64_t end = 0;
        io->level = 0;
        vdm_FLUENTLibioGetPos(io, &end);
        // The length becomes known with the end of pass 1, which is why the count checks take
        // effect in pass 2.
        d->bytes = end;
    }
    vdm_FLUENTLibioError(io);
    return true;
}

/* vis_ElemAddFace for a hexahedron (8 entries) and a face of positive node
   ids: the same placement, with each face node's place in the cell found
   once per face instead of at every question */
void addHexFace(int count, const int* face, int conn[8])
{
    bool complete = true;
    for (int i = 0; i < 8; i++)
        complete = complete && conn[i] > 0;
    if (complete || count != 4)
        return;
    // The first face becomes slots 0 to 3, and the faces after it are placed relative to that
    // layer.
    if (conn[0] <= 0)
    {
        for (int i = 0; i < 4; i++)
            conn[i] = face[i];
        return;
    }
    int pos[4];
    for (int k = 0; k < 4; k++)
    {
        /* the first slot holding the node, all eight compared at once */
        unsigned m = 0;
        for (int i = 0; i < 8; i++)
            m |= (unsigned)(conn[i] == face[k]) << i;
        pos[k] = m ? __builtin_ctz(m) : -1;
    }
    // Looks for two neighbouring face nodes in one layer of the cell: the node on the other side
    // of each then lies across it in the opposite layer. With cell 1 2 3 4 and face 1 2 6 5, nodes
    // 1 and 2 are found in slots 0 and 1, so 5 goes to slot 4 and 6 to slot 5.
    for (int k = 0; k < 4; k++)
    {
        int at = pos[k];
        if (at < 0)
            continue;
        int layer = at < 4 ? 0 : 4;
        int across = at < 4 ? at + 4 : at - 4;
        const int nb[2] = {(k + 3) % 4, (k + 1) % 4};
        // Both neighbours of node k are tried. The one tested for the layer is nb[1 - s], and the
        // one placed is nb[s]. A slot already filled or a node already in the cell is left as it
        // is.
        for (int s = 0; s < 2; s++)
        {
            int q = pos[nb[1 - s]];
            bool sameLayer = q >= layer && q < layer + 4;
            if (sameLayer && conn[across] <= 0 && pos[nb[s]] < 0)
            {
                int v = face[nb[s]];
                conn[across] = v;
                /* the node was nowhere in the cell: now only there */
                for (int j = 0; j < 4; j++)
                    if (face[j] == v)
                        pos[j] = across;
            }
        }
    }
}

/* where vis_ElemFlipNodes puts each position of a triangle and a
   quadrilateral face */
struct FaceTurns
{
    // Starts as the plain order and is turned once by the kit, so entry i ends up as the position
    // to take node i from. makeCells can then turn a face by lookup without a call per face.
    int tri[3] = {0, 1, 2}, quad[4] = {0, 1, 2, 3};
    FaceTurns()
    {
        vis_ElemFlipNodes(SYS_SHAPE_TRIANGLE, 0, 0, tri);
        vis_ElemFlipNodes(SYS_SHAPE_QUADRILATERAL, 0, 0, quad);
    }
};

/* the run holding face index f (from 0; the first run for none) */
size_t runAt(const vdm_FLUENTLibData* d, int f)
{
    size_t lo = 0, hi = d->runs.size();
    while (hi - lo > 1)
    {
        size_t mid = (lo + hi) / 2;
        if (d->runs[mid].start <= f)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

/* a table of ints from vut_mallocMem, for a list to take over */
struct FreeMem
{
    void operator()(int* p) const { vut_freeMem(p); }
};
using MemInts = std::unique_ptr<int[], FreeMem>;
// Throws when the block cannot be had or its byte size would overflow. The memory is the kit's
// because vis_IdTranTakeIdEnts takes it over.
MemInts memInts(size_t n)
{
    int* p = n <= SIZE_MAX / sizeof(int) ? (int*)vut_mallocMem((uint64_t)n * sizeof(int)) : nullptr;
    if (!p)
        throw std::bad_alloc();
    return MemInts(p);
}

/* entries 1 .. n of a face set (entry k at ids[k], nos[k]), as n SetId and
   SetEnt calls in turn would leave them; a list those calls would keep as
   an array in ascending order takes the tables over */
void faceSetEntries(vis_IdTran* t, int n, MemInts& ids, MemInts& nos)
{
    /* one pass without early exits, which the compiler can widen */
    const int* v = ids.get();
    const int64_t v1 = n >= 1 ? v[1] : 0;
    bool other = false, offstep = false, down = false;
    for (int i = 2; i <= n; i++)
    {
        other |= v[i] != v[1];
        offstep |= (int64_t)v[i] - v1 != (int64_t)i - 1;
        down |= v[i] < v[i - 1];
    }
    // Three cases go entry by entry: equal ids as 5 5 5, consecutive ids as 5 6 7, and lists that
    // fall somewhere. An ascending list such as 5 7 9 or 5 5 6 is handed over whole. A single
    // entry goes by the calls too.
    const bool same = !other, step = n >= 2 && !offstep, ascending = !down;
    if (n >= 2 && !same && !step && ascending)
    {
        // release() gives up ownership; in the other branch the tables are freed when the caller's
        // holders go.
        vis_IdTranTakeIdEnts(t, n, ids.release(), nos.release());
        return;
    }
    for (int i = 1; i <= n; i++)
    {
        vis_IdTranSetId(t, i, ids[i]);
        vis_IdTranSetEnt(t, i, nos[i]);
    }
}

/* the kit's mesh of the cells build() kept: nodes, cells, boundary-face
   elements, their associations and the zones' part names */
void makeMesh(vdm_FLUENTLib* p)
{
    vdm_FLUENTLibData* d = p->d;
    const int ne = (int)d->eshape.size();
    const Big<int>& size = d->esize;
    const Big<int64_t>& off = d->eoff;
    const int* conn = d->conn.get();
    const std::vector<int>& bfaces = d->bfaces;
    vis_Connect* c = p->own;
    // The counts must be defined before nodes and elements are set. Boundary-face elements follow
    // the cells, so cell elements keep the numbers cellmap gave them.
    vis_ConnectDef(c, p->frame.numnode, ne + (int)bfaces.size());
    if (p->frame.numnode > 0)
        vis_ConnectSetCoordsRangedv(c, 1, p->frame.numnode, (const double(*)[3])d->xyz.data());
    vis_ConnectSetDimension(c, p->dim);
    /* runs of cells of one shape and size go in at once */
    for (int e = 1; e <= ne;)
    {
        int s = d->eshape[(size_t)e - 1];
        bool poly = s == SYS_SHAPE_POLYGON || s == SYS_SHAPE_POLYHEDRON;
        int e1 = e + 1;
        while (e1 <= ne && d->eshape[(size_t)e1 - 1] == s && size[(size_t)e1] == size[(size_t)e])
            e1++;
        // The call works because build() laid the node lists of neighbouring elements end to end.
        // The list length is passed for polygons and polyhedra, whose size varies; other shapes
        // get 2.
        vis_ConnectSetElemRange(c, e, e1 - e, s, poly ? size[(size_t)e] : 2, 0, 0,
                                &conn[(size_t)off[(size_t)e]]);
        e = e1;
    }
    /* the cells' associations: the arrays in one call per type, the values
       a zone shares (material, property, kind) in one call per run of it */
    if (ne > 0)
    {
        vis_ConnectSetElemAssocArray(c, 10, ne, d->ecell.data());
        vis_ConnectSetElemAssocArray(c, 3, ne, d->ezone.data());
        vis_ConnectSetElemAssocRange(c, 0, 1, ne, 1);
    }
    for (int e = 1; e <= ne;)
    {
        int zid = d->ezone[(size_t)e - 1], ztype = d->etype[(size_t)e - 1], mat = 0, prop = 0;
        int e1 = e + 1;
        while (e1 <= ne && d->ezone[(size_t)e1 - 1] == zid && d->etype[(size_t)e1 - 1] == ztype)
            e1++;
        auto zr = d->zones.find(zid);
        if (zr != d->zones.end() && !zr->second.name.empty())
        {
            // The material is found through names: zone to zone name, to material name, to id. A
            // gap in the chain leaves 0, as does a zone without a property.
            auto zm = d->zonemat.find(zr->second.name);
            if (zm != d->zonemat.end() && d->matid.count(zm->second))
                mat = d->matid[zm->second];
        }
        auto zp = d->zoneprop.find(zid);
        if (zp != d->zoneprop.end())
            prop = zp->second;
        vis_ConnectSetElemAssocRange(c, 12, e, e1 - e, ztype == 17 ? 0 : 1);
        vis_ConnectSetElemAssocRange(c, 1, e, e1 - e, mat);
        vis_ConnectSetElemAssocRange(c, 2, e, e1 - e, prop);
        e = e1;
    }
    if (ne > 0 && p->dim == 2)
        vis_ConnectSetElemAssocRange(c, 25, 1, ne, 2);
    std::vector<int> fx;
    for (size_t k = 0; k < bfaces.size(); k++)
    {
        int f = bfaces[k], e = ne + (int)k + 1, n = d->fn[(size_t)f];
        const int* nodes = faceNodes(d, f);
        fx.assign(nodes, nodes + n);
        int s = faceShape(n);
        // A face with a cell on side c0 is turned before it becomes an element; one whose cell is
        // on side c1 keeps the order of the file.
        if (d->c0[(size_t)f] != 0)
        {
            if (n == 2)
                vis_LineFlipNodes(2, fx.data());
            else
                vis_ElemFlipNodes(s, n >= 5 ? n : 0, 0, fx.data());
        }
        // A polygon is closed by its first node, so it takes n + 1 entries. build() counts the
        // same number in lng.
        if (n >= 5)
            fx.push_back(fx[0]);
        vis_ConnectSetTopology(c, e, s, n >= 5 ? n + 1 : 2, 0, 0);
        vis_ConnectSetElemNode(c, e, fx.data());
        int code = 0;
        const FaceRun& run = d->runs[runAt(d, f)];
        int bt = run.btype, fid = run.fid0 + (f - run.start);
        boundaryName(bt, &code);
        // Face elements get ids above the declared cell ids: with 1000 cells, face index 0 becomes
        // 1001. The value 14 set under association 0, where cells have 1, and the Fluent face id
        // under 17 are what takeGiven() reads back when such a mesh is given for a data file.
        vis_ConnectSetElemAssoc(c, 10, e, f + 1 + (d->ncells > 0 ? d->ncells : 0));
        vis_ConnectSetElemAssoc(c, 3, e, run.zid);
        vis_ConnectSetElemAssoc(c, 0, e, 14);
        vis_ConnectSetElemAssoc(c, 17, e, fid);
        if (bt <= 37)
            vis_ConnectSetElemAssoc(c, 12, e, code);
        if (p->dim == 2)
            vis_ConnectSetElemAssoc(c, 25, e, 2);
    }
    vis_ConnectPolyAll(c);
    for (auto& kv : d->zones)
        if (!kv.second.name.empty())
            vis_ConnectSetPartName(c, kv.first, kv.second.name.c_str());
}

/* the mesh made when a request first needs it; false (reported under op)
   when it cannot be the mesh its datasets were declared for. The cells
   kept for it are let go unless keep asks for them still. */
bool ensureMesh(vdm_FLUENTLib* p, const char* op, bool keep)
{
    vdm_FLUENTLibData* d = p->d;
    if (!d)
        return true;
    // State 1 is left exactly once. After that the answer is fixed: 2 goes through at once, and -1
    // fails and reports at each later request. A given mesh stays in state 0 and passes.
    if (d->meshlater == 1)
    {
        makeMesh(p);
        bool same = vdm_LibraryConnectHasCounts(p->own, p->frame.numnode, p->frame.numelem, d->lng);
        d->meshlater = same ? 2 : -1;
    }
    if (d->meshlater != 1 && !keep && d->conn)
    {
        // Swapping with an empty table returns the memory, which clear() would keep. Whoever still
        // reads conn, esize or eoff after making the mesh has to pass keep, as build() does.
        d->conn.reset();
        Big<int>().swap(d->esize);
        Big<int64_t>().swap(d->eoff);
        std::vector<int>().swap(d->bfaces);
    }
    if (d->meshlater != -1)
        return true;
    fail(p, op, SYS_ERROR_FORMAT, "filename= %s", p->path);
    return false;
}

/* the cells' nodes from their faces; false with the reader's error set */
bool build(vdm_FLUENTLib* p, Reader& r)
{
    vdm_FLUENTLibData* d = p->d;
    int ne = (int)d->eshape.size();
    int nf = (int)d->fn.size();
    /* without face trees or links every face stands alone: no table of zeros */
    if (!d->parent.empty() && d->parent.size() < (size_t)nf)
        d->parent.resize((size_t)nf, 0);
    if (!d->link.empty() && d->link.size() < (size_t)nf)
        d->link.resize((size_t)nf, 0);
    const bool trees = !d->parent.empty(), links = !d->link.empty();
    auto cellsOf = [&](int f, int& a, int& b)
    {
        a = d->c0[(size_t)f];
        b = d->c1[(size_t)f];
        // A side counts when its cell exists, is active and has an element. Zero, the id of a
        // missing neighbour, fails the test as well.
        auto dead = [&](int c) { return c <= 0 || c >= (int)d->cellmap.size() || d->inactive[(size_t)c] || !d->cellmap[(size_t)c]; };
        if (dead(a))
            a = 0;
        if (dead(b))
            b = 0;
        // A piece of a divided face gives up the side whose cell also borders the parent: that
        // coarse cell already gets the parent face, and adding the pieces would give it the same
        // area twice. The fine cell on the other side keeps the piece.
        int par = trees ? d->parent[(size_t)f] : 0;
        if (par >= 1 && par <= nf)
        {
            int pa = d->c0[(size_t)par - 1], pb = d->c1[(size_t)par - 1];
            if (a == pa || a == pb)
                a = 0;
            if (b == pa || b == pb)
                b = 0;
        }
    };
    /* visit(f, run) for faces lo .. hi - 1 (indices from 0), run by run */
    auto eachFace = [&](int lo, int hi, auto&& visit)
    {
        if (hi > nf)
            hi = nf;
        // The run is found by search once and then followed along, so the visit costs no search
        // per face.
        size_t r = runAt(d, lo);
        for (int f = lo; f < hi; r++)
        {
            int end = r + 1 < d->runs.size() ? d->runs[r + 1].start : nf;
            for (; f < end && f < hi; f++)
                visit(f, d->runs[r]);
        }
    };
    /* each cell's faces, in face order, gathered in one flat table: a cell's
       nodes depend only on the order its own faces come in, so cells can be
       made one after another (and on several threads) alike */
    const int fparts = vdm_RangeParts(nf);
    /* per range of faces, how many of its faces each cell takes; then where
       the range's entries of the cell start among the cell's */
    std::vector<Big<uint32_t>> took((size_t)fparts);
    /* visit(cell, face, side) for the used faces lo - 1 .. hi - 2, in order */
    auto eachSide = [&](int lo, int hi, auto&& visit)
    {
        eachFace(lo - 1, hi - 1,
                 [&](int f, const FaceRun& run)
                 {
                     // Left out are degenerate faces of fewer than two nodes, faces of types above
                     // 999 and faces with a link. Counting and placing both come through here, so
                     // they see the same faces.
                     if (d->fn[(size_t)f] < 2 || run.btype > 999 || (links && d->link[(size_t)f]))
                         return;
                     int a, b;
                     cellsOf(f, a, b);
                     if (a)
                         visit(d->cellmap[(size_t)a], f, 0u);
                     if (b)
                         visit(d->cellmap[(size_t)b], f, 1u);
                 });
    };
    auto countFaces = [&](int k, int lo, int hi) -> int
    {
        Big<uint32_t>& t = took[(size_t)k];
        t.assign((size_t)ne + 1, 0);
        eachSide(lo, hi, [&](int e, int, unsigned) { t[(size_t)e]++; });
        return 0;
    };
    // Counting and placing must split the faces alike, since took[k] belongs to range k. Both
    // calls therefore use the same nf and fparts.
    vdm_InRanges(nf, fparts, countFaces);
    for (Big<uint32_t>& t : took)
        if (t.size() != (size_t)ne + 1) /* no faces at all */
            t.assign((size_t)ne + 1, 0);
    const int cparts = vdm_RangeParts(ne, 8);
    /* where each cell's entries start: each range of cells sums its own,
       then adds the sum of the ranges before it */
    Big<int64_t> foff;
    foff.resize((size_t)ne + 2);
    foff[0] = foff[1] = 0;
    std::vector<int64_t> partSum((size_t)cparts + 1, 0);
    auto startsOf = [&](int k, int lo, int hi) -> int
    {
        int64_t sum = 0;
        for (int e = lo; e < hi; e++)
        {
            uint32_t before = 0;
            for (Big<uint32_t>& t : took)
            {
                // Turns the counts of a cell into starting offsets, range by range: counts 2 and 3
                // become 0 and 2, and the cell has 5 faces. Entries of an earlier range come
                // first, which keeps the file order whatever the number of threads.
                uint32_t n = t[(size_t)e];
                t[(size_t)e] = before;
                before += n;
            }
            sum += before;
            foff[(size_t)e + 1] = sum;
        }
        partSum[(size_t)k + 1] = sum;
        return 0;
    };
    vdm_InRanges(ne, cparts, startsOf);
    // Running totals over the parts: sums 100, 80 and 90 give part 1 a shift of 100 and part 2 a
    // shift of 180. Cells with 6, 6 and 5 faces end with foff[1] to foff[4] being 0, 6, 12 and 17.
    for (int k = 0; k < cparts; k++)
        partSum[(size_t)k + 1] += partSum[(size_t)k];
    auto shiftStarts = [&](int k, int lo, int hi) -> int
    {
        for (int e = lo; e < hi && partSum[(size_t)k]; e++)
            foff[(size_t)e + 1] += partSum[(size_t)k];
        return 0;
    };
    vdm_InRanges(ne, cparts, shiftStarts);
    /* face index times two plus the side, for faces below 2^31; every entry
       is written below, by the thread of its faces */
    BigBuf<uint32_t> sides = bigBuf<uint32_t>((size_t)foff[(size_t)ne + 1]);
    auto place = [&](int k, int lo, int hi) -> int
    {
        Big<uint32_t>& t = took[(size_t)k];
        eachSide(lo, hi, [&](int e, int f, unsigned side)
                 { sides[(size_t)(foff[(size_t)e] + t[(size_t)e]++)] = (uint32_t)f * 2u + side; });
        return 0;
    };
    vdm_InRanges(nf, fparts, place);
    took.clear();
    /* polyhedra are sized over exactly the faces the build adds */
    Big<int>& size = d->esize;
    size.assign((size_t)ne + 1, 0);
    auto sizes = [&](int, int lo, int hi) -> int
    {
        for (int e = lo; e < hi; e++)
        {
            int s = d->eshape[(size_t)e - 1];
            if (s != SYS_SHAPE_POLYHEDRON && s != SYS_SHAPE_POLYGON)
            {
                size[(size_t)e] = shapeNodes(s);
                continue;
            }
            int sum = 0;
            // A polyhedron needs each face's nodes and one entry more per face: twelve pentagons
            // take 72. For a polygon each edge adds 2 + 1, so five edges sum to 15 and the closed
            // loop takes 15 / 3 + 1 = 6.
            for (int64_t k = foff[(size_t)e]; k < foff[(size_t)e + 1]; k++)
                sum += d->fn[(size_t)(sides[(size_t)k] >> 1)] + 1;
            /* a polygon is a closed loop of its edges */
            size[(size_t)e] = s == SYS_SHAPE_POLYHEDRON ? sum : sum / 3 + 1;
        }
        return 0;
    };
    vdm_InRanges(ne, cparts, sizes);
    Big<int64_t>& off = d->eoff;
    off.assign((size_t)ne + 2, 0);
    for (int e = 1; e <= ne; e++)
        off[(size_t)e + 1] = off[(size_t)e] + size[(size_t)e];
    /* each cell's slots are cleared by the thread that makes the cell */
    d->conn = bigBuf<int>((size_t)off[(size_t)ne + 1]);
    BigBuf<int>& conn = d->conn;
    const int numnode = p->frame.numnode;
    /* cells lo .. hi - 1; the first one some face never reached, or 0 */
    static const FaceTurns turns;
    /* where every face stands alone and each active cell is one element,
       each face of a set is one its cell c0 took: its local number is
       found while the cell is at hand */
    bool plain = !trees && !links;
    // A cell both marked inactive and given an element breaks the assumption, since the face
    // gathering leaves it out while the sets still find its element.
    for (size_t c = 1; c < d->cellmap.size() && plain; c++)
        plain = !(d->inactive[c] && d->cellmap[c]);
    Big<int> faceNo;
    // Grown without values: entries of faces that no fixed-shape cell took on side c0 are never
    // written. The sets below test the cell's shape and the face's node count before reading one.
    if (plain)
        faceNo.resize((size_t)nf);
    auto makeCells = [&](int, int lo, int hi) -> int
    {
        // Larger than the 1024 nodes a face can have, so a turned copy fits.
        int rev[1100];
        int bad = 0;
        for (int e = lo; e < hi; e++)
        {
            int s = d->eshape[(size_t)e - 1];
            int ns = size[(size_t)e];
            int* ce = conn.get() + off[(size_t)e];
            // The tables come unset and the add functions recognise a free slot by its zero, so
            // the list must be cleared before the first face.
            if (ns == 8)
                for (int i = 0; i < 8; i++)
                    ce[i] = 0;
            else
                memset(ce, 0, (size_t)ns * sizeof(int));
            for (int64_t k = foff[(size_t)e]; k < foff[(size_t)e + 1] && ns > 0; k++)
            {
                int f = (int)(sides[(size_t)k] >> 1);
                int n = d->fn[(size_t)f];
                const int* src = faceNodes(d, f);
                // The two cells beside a face see it from opposite sides. The cell c0 takes the
                // nodes in file order, and c1 takes them turned.
                bool back = sides[(size_t)k] & 1u;
                const bool hex = s == SYS_SHAPE_HEXAHEDRON && ns >= 8;
                if (hex && !back)
                {
                    addHexFace(n, src, ce);
                    continue;
                }
                if (back && (n == 3 || n == 4))
                {
                    /* the kit's turn of a triangle or quadrilateral, by its positions */
                    const int* turn = n == 3 ? turns.tri : turns.quad;
                    for (int i = 0; i < n; i++)
                        rev[i] = src[turn[i]];
                }
                else
                {
                    memcpy(rev, src, (size_t)n * sizeof(int));
                    if (back && n == 2)
                        vis_LineFlipNodes(2, rev);
                    else if (back)
                        vis_ElemFlipNodes(faceShape(n), n >= 5 ? n : 0, 0, rev);
                }
                if (hex)
                    addHexFace(n, rev, ce);
                else
                    vis_ElemAddFace(s, s == SYS_SHAPE_POLYGON ? 1 : 0, n, rev, ns, ce);
            }
            // Runs after the last face of the cell, when its slots are final. A face has one c0
            // cell, so one thread writes its entry.
            if (plain && s >= SYS_SHAPE_TRIANGLE && s <= SYS_SHAPE_HEXAHEDRON)
                for (int64_t k = foff[(size_t)e]; k < foff[(size_t)e + 1]; k++)
                    if (!(sides[(size_t)k] & 1u))
                    {
                        int f = (int)(sides[(size_t)k] >> 1);
                        faceNo[(size_t)f] = fixedFaceNumber(s, ns, ce, d->fn[(size_t)f],
                                                            faceNodes(d, f));
                    }
            bool ok = ns > 0;
            // Holes are zeros here, and a node id above the count also shows, which reading could
            // not check when the faces came before the node declaration. A cell of size 0 is
            // refused too.
            for (int k = 0; k < ns && ok; k++)
                ok = ce[k] >= 1 && ce[k] <= numnode;
            if (!ok && !bad)
                bad = e;
        }
        return bad;
    };
    int bad = vdm_InRanges(ne, cparts, makeCells);
    /* a cell some face never reached is refused rather than made with holes */
    if (bad)
        return r.failed(SYS_ERROR_FORMAT, "Incomplete cell= %d", d->ecell[(size_t)bad - 1]);
    /* boundary faces as elements after the cells */
    std::vector<int>& bfaces = d->bfaces;
    bfaces.clear();
    if (p->frame.convention & 0x10000)
        eachFace(0, nf,
                 [&](int f, const FaceRun& run)
                 {
                     int bt = run.btype;
                     int a = d->c0[(size_t)f], b = d->c1[(size_t)f];
                     // Boundary elements are faces with a cell on exactly one side. Interior faces
                     // (2), parents (31) and types above 999 are left out.
                     if (d->fn[(size_t)f] >= 2 && bt != 2 && bt != 31 && bt <= 999 &&
                         ((a != 0) != (b != 0)))
                         bfaces.push_back(f);
                 });
    d->lng = off[(size_t)ne + 1];
    for (size_t k = 0; k < bfaces.size(); k++)
    {
        int f = bfaces[k], n = d->fn[(size_t)f];
        const FaceRun& run = d->runs[runAt(d, f)];
        // Keyed by Fluent face id, because data sections name faces that way; readField() uses it
        // when boundary faces are elements.
        d->faceelem[run.fid0 + (f - run.start)] = ne + (int)k + 1;
        d->lng += n >= 5 ? n + 1 : n;
    }
    p->frame.numelem = ne + (int)bfaces.size();
    d->meshlater = 1;
    vis_Connect* c = p->own;
    /* a face set of polygons or polyhedra finds its faces through the mesh */
    bool fixed = true;
    for (int e = 0; e < ne && fixed; e++)
        fixed = d->eshape[(size_t)e] >= SYS_SHAPE_TRIANGLE && d->eshape[(size_t)e] <= SYS_SHAPE_HEXAHEDRON;
    // conn, esize and eoff are still read by the sets below, so they are kept for now. On failure
    // ensureMesh() has already reported, and since the reader's code stays 0 the open does not
    // report again.
    if (!fixed && !ensureMesh(p, "_Open", true))
        return false;
    /* zones to parts and sets */
    for (auto& kv : d->zones)
    {
        const Zone& z = kv.second;
        if (!z.name.empty())
            vis_ConnectSetPartName(c, kv.first, z.name.c_str());
        if (z.type == 2 || z.type == 31 || z.type > 999)
            continue;
        char name[256];
        int code = 0;
        const char* bname = boundaryName(z.type, &code);
        if (!z.name.empty())
            snprintf(name, sizeof name, "%s", z.name.c_str());
        else
            snprintf(name, sizeof name, "%s-%d", z.type <= 37 ? bname : "zone", kv.first);
        vis_IdTran* t = vis_IdTranBegin();
        if (!t)
            continue;
        vis_IdTranSetName(t, name);
        if (z.kind == 4)
        {
            vis_IdTranSetEntType(t, 4, 0);
            vis_IdTranAddIdRange(t, z.first, z.last - z.first + 1);
            if (!d->cellsets)
                d->cellsets = vsy_HashTableBegin();
            vsy_HashTableInsert(d->cellsets, kv.first, t);
        }
        else
        {
            vis_IdTranSetEntType(t, 4, p->dim == 2 ? 2 : 3);
            /* each face's cell and local face; those of fixed shapes on
               several threads, the others (-1) after on this one */
            int count = z.last - z.first + 1;
            MemInts fe = memInts((size_t)count + 1), fno = memInts((size_t)count + 1);
            /* the first entry left out or numbered through the mesh, or 0 */
            auto number = [&](int, int lo, int hi) -> int
            {
                for (int q = lo; q < hi; q++)
                {
                    // q counts from 1 and fidx0 does as well, so the first entry is face index
                    // fidx0 - 1. Faces that were never stored and faces without an element on side
                    // c0 keep 0 and drop out of the set.
                    int f = z.fidx0 + q - 2;
                    fe[(size_t)q] = fno[(size_t)q] = 0;
                    if (f < 0 || f >= nf)
                        continue;
                    int a = d->c0[(size_t)f];
                    if (a <= 0 || a >= (int)d->cellmap.size() || !d->cellmap[(size_t)a])
                        continue;
                    int e = d->cellmap[(size_t)a];
                    int es = e <= ne ? d->eshape[(size_t)e - 1] : -1;
                    fe[(size_t)q] = e;
                    fno[(size_t)q] =
                        es >= SYS_SHAPE_TRIANGLE && es <= SYS_SHAPE_HEXAHEDRON
                            ? plain && d->fn[(size_t)f] >= 2
                                  ? faceNo[(size_t)f]
                                  : fixedFaceNumber(es, size[(size_t)e], conn.get() + off[(size_t)e],
                                                    d->fn[(size_t)f],
                                                    faceNodes(d, f))
                            : -1;
                }
                // A loop of its own, because leaving at the first open entry must not stop the
                // rest of the range from being filled in.
                for (int q = lo; q < hi; q++)
                    if (fno[(size_t)q] <= 0)
                        return q;
                return 0;
            };
            int from = vdm_InRanges(count, vdm_RangeParts(count, 8), number);
            /* the entries before the first open one stay where they are */
            int k = from ? from - 1 : count;
            for (int q = from ? from : count + 1; q <= count; q++)
            {
                int e = fe[(size_t)q], no = fno[(size_t)q];
                if (no < 0)
                {
                    int f = z.fidx0 + q - 2;
                    no = faceNumber(c, d->fn[(size_t)f], faceNodes(d, f), e);
                }
                if (!e || !no)
                    continue;
                k++;
                fe[(size_t)k] = e;
                fno[(size_t)k] = no;
            }
            faceSetEntries(t, k, fe, fno);
            vis_IdTranSetType(t, 14);
            // The boundary code from boundaryName(), 0 for a type it does not list.
            vis_IdTranSetSpec(t, code);
            if (z.uprop)
                vis_IdTranSetUProp(t, z.uprop);
            if (!d->facesets)
                d->facesets = vsy_HashTableBegin();
            vsy_HashTableInsert(d->facesets, kv.first, t);
        }
    }
    /* a mesh made already needs its cells no more */
    return d->meshlater != 2 || ensureMesh(p, "_Open");
}

/* the face datasets' index datasets, once the mesh is there */
void finishFaces(vdm_FLUENTLib* p)
{
    vdm_FLUENTLibData* d = p->d;
    vdm_FLUENTLibData* t = tables(p);
    for (const FaceData& fd : d->facedata)
        if (!fd.faces.empty() && !ensureMesh(p, "_Open"))
            return;
    vis_Connect* c = p->frame.inuse;
    int nf = (int)t->fn.size();
    for (FaceData& fd : d->facedata)
    {
        int n = (int)fd.faces.size();
        if (!n || !c)
            continue;
        vis_IdTran* ix = vis_IdTranBegin();
        if (!ix)
            continue;
        for (int k = 0; k < n; k++)
        {
            // The stored indices count from 1. An entry whose face or cell cannot be found keeps
            // element 0, so the entries stay in step with the values.
            int f = fd.faces[(size_t)k] - 1;
            int e = 0, no = 1;
            if (f >= 0 && f < nf)
            {
                int cells[2] = {t->c0[(size_t)f], t->c1[(size_t)f]};
                const int* nodes = faceNodes(t, f);
                for (int s = 0; s < 2 && !e; s++)
                {
                    int cc = cells[s];
                    if (cc > 0 && cc < (int)t->cellmap.size() && t->cellmap[(size_t)cc])
                    {
                        int got = faceNumber(c, t->fn[(size_t)f], nodes, t->cellmap[(size_t)cc]);
                        // Side c0 is taken if the face is found in its element, otherwise c1 is
                        // tried. The last side left is accepted even without a match, with local
                        // face 1.
                        if (got || s == 1 || !cells[1])
                        {
                            e = t->cellmap[(size_t)cc];
                            no = got ? got : 1;
                        }
                    }
                }
            }
            vis_IdTranSetId(ix, k + 1, e);
            vis_IdTranSetEnt(ix, k + 1, no);
        }
        if (!d->indexdict)
            d->indexdict = vsy_DictionaryBegin();
        char name[VDM_NAME_MAX];
        vdm_LibraryDefIndex(p->frame.library, d->indexdict, &d->indexcount, p->dim == 2 ? 2 : 3,
                            ix, name);
        vis_IdTranEnd(ix);
        vdm_DatasetSetSize(fd.d, (int64_t)fd.ncomp * n, fd.ncomp, n);
        vdm_DatasetAddAttributec(fd.d, "Link.Index", name);
    }
    // The index datasets were added to the library directly, so the count is read back before the
    // entries are put in order.
    vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
    vdm_LibraryLinkIndexOrder(p->frame.library);
}

/* a given mesh stands for the case: its cells and zones come back from
   the element associations */
void takeGiven(vdm_FLUENTLib* p)
{
    vis_Connect* c = p->frame.connect;
    vdm_FLUENTLibData* d = p->d;
    int nn = 0, ne = 0;
    vis_ConnectNumber(c, 1, &nn);
    vis_ConnectNumber(c, 4, &ne);
    p->frame.numnode = nn;
    p->frame.numelem = ne;
    int dim = 3;
    vis_ConnectGetDimension(c, &dim);
    p->dim = dim == 2 ? 2 : 3;
    if (p->primary && p->primary->d)
        return;
    for (int e = 1; e <= ne; e++)
    {
        int a[3] = {0, 0, 0};
        vis_ConnectElemAssoc(c, 10, 1, &e, &a[0]);
        vis_ConnectElemAssoc(c, 0, 1, &e, &a[1]);
        vis_ConnectElemAssoc(c, 3, 1, &e, &a[2]);
        // Association 0 is 1 for the cells makeMesh() wrote and 14 for its boundary faces. An
        // element that is not a cell marks its zone as a face zone.
        if (a[1] != 1)
        {
            int fid = 0;
            vis_ConnectElemAssoc(c, 17, 1, &e, &fid);
            if (fid > 0)
                d->faceelem[fid] = e;
            d->zones[a[2]].kind = 3;
            continue;
        }
        // Limits the size of cellmap, which is indexed by the id: a mesh of 1000 elements accepts
        // ids up to 4016, and elements with an id beyond that get no field values.
        if (a[0] < 1 || a[0] > 4 * ne + 16)
            continue;
        if ((int)d->cellmap.size() <= a[0])
            d->cellmap.resize((size_t)a[0] + 1, 0);
        d->cellmap[(size_t)a[0]] = e;
        Zone& z = d->zones[a[2]];
        z.kind = 4;
    }
}

// Runs the passes, builds the cells and declares the model datasets. Field datasets are declared
// during pass 2 and so come before the model's in the library. False means an error or an abort in
// a comment section; true can also mean an abort noticed between the steps.
bool readFile(vdm_FLUENTLib* p, Reader& r)
{
    if (!r.given)
    {
        r.passno = 1;
        if (!r.run())
            return false;
        if (p->frame.abort)
            return true;
        if (!r.cellsNeedFaces())
            return false;
    }
    else
        takeGiven(p);
    r.passno = 2;
    if (!r.run())
        return false;
    if (!r.given && !r.cellsNeedFaces())
        return false;
    if (p->frame.abort)
    {
        p->frame.abort = 0;
        return true;
    }
    // With a given mesh the file contributes fields alone, so the model datasets are not declared.
    if (r.given)
    {
        finishFaces(p);
        return true;
    }
    if (!build(p, r))
        return false;
    finishFaces(p);
    if (p->frame.numnode == 0 || p->frame.numelem == 0)
        return r.failed(SYS_ERROR_OPERATION, "No nodes or elements defined");
    vdm_Library* lib = p->frame.library;
    const int nodeflags = (p->frame.convention & 0x10) ? 16 : 0, elemflags = p->dim == 2 ? 1073 : 1041;
    // A waiting mesh is declared by its counts. One that build() had to make is declared from the
    // mesh itself.
    if (p->d->meshlater == 1)
        vdm_LibraryDefConnectCounts(p->own, lib, p->frame.numnode, p->frame.numelem, p->d->lng,
                                    nodeflags, elemflags);
    else
        vdm_LibraryDefConnect(p->own, lib, nodeflags, elemflags);
    /* before the declaration: the datasets are sized from what the properties hold now */
    if (p->gprop && p->version[0])
        vis_GPropSetValuec(p->gprop, 6, p->version);
    vdm_LibraryDefGProp(p->gprop, lib);
    if (p->units)
        vdm_LibraryDefUnits(p->units, lib);
    if (p->d->cellsets)
        vdm_LibraryDefSets(p->d->cellsets, lib, 1019);
    if (p->d->facesets)
        vdm_LibraryDefFaceSets(p->d->facesets, lib);
    if (p->d->mprop)
        vdm_LibraryDefMProp(lib, p->d->mprop);
    if (p->d->eprop)
        vdm_LibraryDefEProp(lib, p->d->eprop);
    vdm_LibraryNumDataset(lib, &p->frame.numdataset);
    // The answer code is moved on around the last progress call, which therefore sees 2. An abort
    // there leaves the code at 2, and the library stays open with what was read.
    p->frame.intanswer = 2;
    if (!progress(p))
        return true;
    p->frame.intanswer = 3;
    return true;
}

/* reads the data sections of an own field into data */
void readField(vdm_FLUENTLib* p, vdm_FLUENTSource* src, int64_t lrec, int nrow, int ncol,
               int type, void* data)
{
    int64_t pos[6];
    int set = 0, size = 0, form = 0, sections = 0;
    vdm_FLUENTSourceGet(src, pos, &set, &size, &form, &sections);
    vdm_FLUENTLibio* io = p->io;
    vdm_FLUENTLibioReopen(io);
    bool single = type != 4;
    vdm_FLUENTLibioSetParami(io, 2, single ? 1 : 0);
    vdm_FLUENTLibData* t = tables(p);
    auto store = [&](int64_t entry, int comp, double v)
    {
        // The single guard for writes into the caller's buffer: an entry of -1, a component beyond
        // the dataset's rows or a place past lrec is dropped.
        if (entry < 0 || entry >= ncol || comp < 0 || comp >= nrow)
            return;
        int64_t k = entry * nrow + comp;
        if (k >= lrec)
            return;
        if (type == 4)
            ((double*)data)[k] = v;
        else
            ((float*)data)[k] = (float)v;
    };
    if (form == -4)
    {
        // The section is read again from its opening: the index for the encoding, the head for the
        // node range, then the coordinates. Entry k - 1 belongs to node k.
        vdm_FLUENTLibioSetPos(io, pos[0]);
        int st = 0, index = 0;
        vdm_FLUENTLibioBeginSection(io, &st);
        vdm_FLUENTLibioReadInt(io, &index, &st);
        int v[5] = {0, 0, 0, 0, 0};
        if (st == 1 && header(io, 2, 5, v) >= 4)
        {
            int bf = bodyFormat(index);
            vdm_FLUENTLibioSetFormat(io, bf ? bf : 2);
            vdm_FLUENTLibioBeginSection(io, &st);
            for (int k = v[1]; k <= v[2] && st == 1; k++)
            {
                /* a planar node lies in z = 0 */
                if (p->dim == 2)
                    store(k - 1, 2, 0.0);
                for (int a = 0; a < p->dim && st == 1; a++)
                {
                    double x = 0;
                    vdm_FLUENTLibioReadDouble(io, &x, &st);
                    if (st == 1)
                        store(k - 1, a, x);
                }
            }
        }
        vdm_FLUENTLibioSetFormat(io, 1);
        vdm_FLUENTLibioSetParami(io, 2, 0);
        return;
    }
    // Form -3 has one list of sections per component, and the other forms keep theirs under
    // component 1.
    int ncompsec = form == -3 ? set : 1;
    /* the sections pass 2 gave this field, and only those: a section of
       another variable, zone kind or phase may lie between two of them */
    auto own = p->d->taken.find(src);
    for (int cpos = 0; cpos < ncompsec && own != p->d->taken.end(); cpos++)
    {
        // Counts face values over the sections of one component and starts again for the next, so
        // each component fills the same entries in the same order as the faces were listed by
        // data().
        int64_t next = 0; /* face entries in order */
        for (int64_t at : own->second[cpos])
        {
            int st = 0, index = 0;
            vdm_FLUENTLibioSetPos(io, at);
            vdm_FLUENTLibioSetFormat(io, 1);
            vdm_FLUENTLibioBeginSection(io, &st);
            if (st != 1)
                break;
            vdm_FLUENTLibioReadInt(io, &index, &st);
            if (st != 1)
                break;
            int h[7] = {0, 0, 0, 0, 0, 0, 0};
            vdm_FLUENTLibioBeginSection(io, &st);
            if (st == 1)
                vdm_FLUENTLibioReadInts(io, 7, h, &st);
            if (st == 1)
                vdm_FLUENTLibioSkip(io, &st);
            const Zone* z = zoneOf(p, h[1]);
            bool face = z && z->kind == 3;
            if (!z || (face && (z->type == 2 || z->type > 999)) || h[2] < 1)
            {
                // Passed over by the same tests as in data(), so the two agree on which sections
                // carry values.
                skipSection(io, index);
                continue;
            }
            int bf = bodyFormat(index);
            vdm_FLUENTLibioSetFormat(io, bf ? bf : 1);
            vdm_FLUENTLibioBeginSection(io, &st);
            int ssize = h[2], first = h[5], last = h[6];
            int64_t nitem = (int64_t)last - first + 1;
            auto entryOf = [&](int64_t i) -> int64_t
            {
                if (!face)
                {
                    // A cell goes to its element's entry. A cell without an element has 0 in
                    // cellmap and gives -1, which store() drops.
                    int64_t cell = first + i;
                    if (cell < 1 || cell >= (int64_t)t->cellmap.size())
                        return -1;
                    return (int64_t)t->cellmap[(size_t)cell] - 1;
                }
                if (p->frame.convention & 0x10000)
                {
                    auto fe = t->faceelem.find((int)(first + i));
                    return fe == t->faceelem.end() ? -1 : (int64_t)fe->second - 1;
                }
                return next + i;
            };
            // Form -1 with several values per item is laid out one component after another. With 4
            // items of 3 values, value 5 is item 1, component 1; in the other layout it is item 1,
            // component 2.
            bool compmajor = form == -1 && ssize > 1;
            /* the values many at a time, up to the first that fails */
            double chunk[1024];
            const int64_t total = nitem * ssize;
            /* value i is of item i / ssize, component i % ssize (component
               major: item i % nitem, component i / nitem), counted along */
            int64_t item = 0;
            int comp = 0;
            for (int64_t i = 0; i < total && st == 1;)
            {
                int want = total - i < 1024 ? (int)(total - i) : 1024;
                int got = vdm_FLUENTLibioReadDoubleRun(io, want, chunk, &st);
                for (int j = 0; j < got; j++, i++)
                {
                    const int64_t entry = entryOf(item);
                    /* an entry the first component reaches is a value: the
                       components no section gives (w of a planar case) are
                       0, not undefined */
                    if (form == -3 && cpos == 0)
                        for (int c = 1; c < nrow; c++)
                            store(entry, c, 0.0);
                    /* a planar vector of two values in a dataset of three */
                    if (form == -2 && ssize == 2 && nrow == 3 && comp == 1)
                        store(entry, 2, 0.0);
                    store(entry, form == -3 ? cpos : comp, chunk[j]);
                    if (compmajor && ++item == nitem)
                    {
                        item = 0;
                        comp++;
                    }
                    else if (!compmajor && ++comp == ssize)
                    {
                        // The next item starts when the values of this one are used up. The
                        // counters replace a division per value and carry over from one chunk to
                        // the next.
                        comp = 0;
                        item++;
                    }
                }
                if (got < want)
                    break;
            }
            if (face)
                next += nitem;
            skipSection(io, index);
        }
    }
    // Leaves the shared reader as the other readers expect it: text format and the
    // single-precision setting off.
    vdm_FLUENTLibioSetFormat(io, 1);
    vdm_FLUENTLibioSetParami(io, 2, 0);
}
} // namespace vdm_fluentlibimpl

using vdm_fluentlibimpl::fail;

// Makes a library on the heap, to be ended with vdm_FLUENTLibEnd. Without memory the
// initialisation reports the failure, and null is returned.
vdm_FLUENTLib* vdm_FLUENTLibBegin(void)
{
    vdm_FLUENTLib* p = (vdm_FLUENTLib*)vut_mallocMem(sizeof(vdm_FLUENTLib));
    vdm_FLUENTLibInit(p);
    return p;
}

// Prepares a structure the caller owns, whatever it held before; calling it on an open library
// would lose its tables. The counterpart is vdm_FLUENTLibTerm.
void vdm_FLUENTLibInit(vdm_FLUENTLib* p)
{
    if (!p)
    {
        vut_reportError("FLUENTLib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof *p);
    vdm_LibFrameInit(&p->frame, "vdm_FLUENTLib", VDM_LIBFRAME_STATUS_A, vdm_fluentlibimpl::keep,
                     NULL);
}

// Closes an open library and clears the error, but leaves the structure itself to its owner.
void vdm_FLUENTLibTerm(vdm_FLUENTLib* p)
{
    if (p->frame.open)
        vdm_FLUENTLibClose(p);
    p->frame.ierr = 0;
}

void vdm_FLUENTLibEnd(vdm_FLUENTLib* p)
{
    if (!p)
        return;
    if (p->frame.open)
        vdm_FLUENTLibClose(p);
    vut_freeMem(p);
}

int vdm_FLUENTLibError(vdm_FLUENTLib* p)
{
    return vdm_LibFrame_Error(p);
}

void vdm_FLUENTLibSetConvention(vdm_FLUENTLib* p, int mask)
{
    vdm_LibFrame_SetConvention(p, mask);
}

void vdm_FLUENTLibSetMode(vdm_FLUENTLib* p, int mode, int value)
{
    vdm_LibFrame_SetMode(p, mode, value);
}

void vdm_FLUENTLibSetStatus(vdm_FLUENTLib* p, int status)
{
    vdm_LibFrame_SetStatus(p, status);
}

// Opens a file for reading, or notes the path for writing when the status is 2. open is set early,
// so after a failure the library still counts as open, and a close is what frees the parts made so
// far. Mesh, convention and primary have to be set before this call, because reading uses them.
void vdm_FLUENTLibOpen(vdm_FLUENTLib* p, int domain, const char* path, int libtype)
{
    using namespace vdm_fluentlibimpl;
    if (!vdm_LibFrameOpenCheck(&p->frame, domain))
        return;
    if (!path)
        path = "";
    p->frame.intanswer = 1;
    p->frame.open = libtype ? libtype : -1;
    p->frame.numnode = p->frame.numelem = p->frame.numdataset = 0;
    p->frame.first[0] = p->frame.first[1] = p->frame.first[2] = -1;
    p->dim = 3;
    p->meshparam[0] = 5;
    p->meshparam[1] = p->meshparam[2] = p->meshparam[3] = 0;
    p->timeindex = 1;
    p->time = 0;
    p->version[0] = p->title[0] = 0;
    snprintf(p->path, sizeof p->path, "%s", path);
    p->d = new (std::nothrow) vdm_FLUENTLibData;
    p->io = vdm_FLUENTLibioBegin();
    p->frame.library = vdm_LibraryBegin();
    if (!p->d || !p->io || !p->frame.library)
    {
        fail(p, "Open", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    vdm_LibraryDef(p->frame.library, path, libtype);
    if (p->frame.status == 2)
    {
        // Writing starts from the path without its extension. The dot must come after the last
        // slash: "/a/run.cas" gives "/a/run", while "/a.b/run" stays whole.
        snprintf(p->stem, sizeof p->stem, "%s", path);
        char* dot = strrchr(p->stem, '.');
        char* slash = strrchr(p->stem, '/');
        if (dot && (!slash || dot > slash))
            *dot = 0;
        return;
    }
    int err = 0;
    vdm_FLUENTLibioOpen(p->io, path, &err);
    // The file is tried before the type is judged, so a path that cannot be opened is reported as
    // such even when the type is wrong too.
    if (libtype != VDM_FLUENT_LIBTYPE)
    {
        if (!err)
            fail(p, "Open", SYS_ERROR_ENUM, "type= %d", libtype);
        else
            fail(p, "Open", err, "filename= %s", path);
        return;
    }
    if (err)
    {
        fail(p, "Open", err, "filename= %s", path);
        return;
    }
    p->gprop = vis_GPropBegin();
    if (p->gprop)
    {
        vis_GPropSetValuec(p->gprop, 5, "Fluent");
        vis_GPropSetValuei(p->gprop, 2, VDM_FLUENT_LIBTYPE);
    }
    Reader r;
    r.p = p;
    r.io = p->io;
    r.d = p->d;
    r.given = p->frame.connect != NULL;
    if (!r.given)
    {
        p->own = vis_ConnectBegin();
        if (!p->own)
        {
            fail(p, "Open", SYS_ERROR_MEMORY, "Creation Failure");
            return;
        }
        // The mesh starts empty and is defined again with its counts by makeMesh(). Whoever asks
        // for it goes through ensureMesh() first.
        vis_ConnectDef(p->own, 0, 0);
        if (p->frame.convention & 0x10)
            vis_ConnectPre(p->own, 4);
        p->frame.inuse = p->own;
    }
    else
        p->frame.inuse = p->frame.connect;
    bool ok = readFile(p, r);
    /* an abort asked for through the progress function is no failure */
    if (!ok && r.code)
        fail(p, "_Open", r.code, "%s", r.text);
    p->frame.abort = 0;
}

// The file and the appended libraries are closed before the tables are freed. Closing a library
// that is not open is reported as an error.
void vdm_FLUENTLibClose(vdm_FLUENTLib* p)
{
    if (!p->frame.open)
    {
        fail(p, "Close", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    if (p->io)
        vdm_FLUENTLibioClose(p->io);
    vdm_LibFrameCloseChain(&p->frame);
    p->frame.open = 0;
    vdm_fluentlibimpl::freeAll(p);
    // Cleared last: freeAll() may still have to make the mesh for the caller, and that takes the
    // node and element counts from here.
    p->frame.numdataset = p->frame.numnode = p->frame.numelem = 0;
}

void vdm_FLUENTLibGetNumEntities(vdm_FLUENTLib* p, int enttype, int* num)
{
    vdm_LibFrame_GetNumEntities(p, enttype, num);
}

void vdm_FLUENTLibGetInteger(vdm_FLUENTLib* p, int type, int* value)
{
    vdm_LibFrame_GetInteger(p, type, value);
}

// Serves a dataset from one of several places: an appended file, a field of this file, a face
// index, the mesh and its properties, or the file description. A dataset with a source object is a
// field; the others are told apart by their kind. The buffer must hold the dataset's declared
// length.
void vdm_FLUENTLibReadDataset(vdm_FLUENTLib* p, int idst, void* data)
{
    // A nonzero answer means the request was dealt with there and nothing is left to read here.
    if (vdm_LibFrameReadSplit(&p->frame, "ReadDataset", idst, 0, NULL, data, NULL, 0) != 0)
        return;
    vdm_Dataset* d = NULL;
    vdm_LibraryGetDataset(p->frame.library, idst, &d);
    if (!d)
        return;
    int kind = 0, nrow = 0, ncol = 0, type = 0;
    int64_t lrec = 0;
    char name[VDM_NAME_MAX];
    vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
    void* obj = NULL;
    vdm_DatasetGetObject(d, &obj);
    if (obj)
    {
        int64_t pos[6];
        int set = 0, size = 0, form = 0, sections = 0;
        vdm_FLUENTSourceGet((vdm_FLUENTSource*)obj, pos, &set, &size, &form, &sections);
        // The fill goes first because readField() writes just the entries its sections reach.
        // mode1 picks between the two fills for the entries left over.
        vdm_DataTypeFill(data, (int)lrec, type, p->frame.mode1 ? 1 : 0);
        vdm_fluentlibimpl::readField(p, (vdm_FLUENTSource*)obj, lrec, nrow, ncol, type, data);
        return;
    }
    vdm_DatasetKind(d, &kind);
    vdm_DataTypeFill(data, (int)lrec, type, 0);
    if (kind == 5114 || kind == 5115)
    {
        vis_IdTran* ix = NULL;
        if (p->d && p->d->indexdict)
            vsy_DictionaryLookup(p->d->indexdict, name, (void**)&ix);
        if (ix)
        {
            // Index datasets hold pairs: entry k has its element at 2k and its local face at 2k +
            // 1. The second test keeps both inside the record.
            int* v = (int*)data;
            for (int k = 0; k < ncol && 2 * k + 1 < lrec; k++)
            {
                vis_IdTranGetId(ix, k + 1, &v[2 * k]);
                vis_IdTranGetEnt(ix, k + 1, &v[2 * k + 1]);
            }
        }
        return;
    }
    int filled = 0;
    // Kinds 1012 and 1013 describe the file and need no mesh, so asking for them does not cause it
    // to be made.
    if (kind != 1012 && kind != 1013 && !vdm_fluentlibimpl::ensureMesh(p, "ReadDataset"))
        return;
    /* a set, material or property dataset names its own by its id */
    int id1 = 0, id2 = 0, id3 = 0;
    vdm_DatasetIds(d, &id1, &id2, &id3);
    if (kind != 1012 && kind != 1013)
        vdm_LibraryReadModelDataset(p->frame.inuse, NULL, p->d ? p->d->cellsets : NULL, NULL,
                                    p->d ? p->d->facesets : NULL, p->d ? p->d->mprop : NULL,
                                    p->d ? p->d->eprop : NULL, NULL, NULL, NULL,
                                    NULL, NULL, NULL, NULL, NULL, p->gprop, p->units, kind, id1,
                                    (p->frame.convention & 0x10) != 0, data, &filled);
    if (filled)
        return;
    if (kind == 1012)
    {
        int* v = (int*)data;
        v[0] = p->frame.numnode;
        v[1] = p->frame.numelem;
        v[2] = p->dim;
        for (int k = 0; k < 4; k++)
            v[8 + k] = p->meshparam[k];
        v[13] = VDM_FLUENT_LIBTYPE;
    }
    else if (kind == 1013 && lrec >= 120)
    {
        // A fixed record of text: the program name at byte 80 and the version at 96. Clearing it
        // first leaves the texts ended by zeros.
        char* s = (char*)data;
        memset(s, 0, (size_t)lrec);
        memcpy(s + 80, "FLUENT", 6);
        memcpy(s + 96, p->version, strlen(p->version));
    }
}

void vdm_FLUENTLibSetFunction(vdm_FLUENTLib* p, int functype, vdm_LibFrameProgress func,
                              void* data)
{
    vdm_LibFrameSetFunction(&p->frame, functype, func, data);
}

void vdm_FLUENTLibSetCallback(vdm_FLUENTLib* p, vdm_LibFrameProgress func, void* data)
{
    vdm_LibFrameSetFunction(&p->frame, 2, func, data);
}

// Just raises the flag. The reading stops at the next call of progress(), so it takes effect from
// within the progress function.
void vdm_FLUENTLibAbort(vdm_FLUENTLib* p)
{
    p->frame.abort = 1;
}

// Keeps the pointer without owning it. It is read during the open and at each field read, so it
// must be set before the open, and the primary must outlive those calls.
void vdm_FLUENTLibSetPrimary(vdm_FLUENTLib* p, vdm_FLUENTLib* primary)
{
    p->primary = primary;
}

// Gives up the file handle while the library stays open. readField() reopens the file by itself,
// so fields can still be read afterwards.
void vdm_FLUENTLibCloseFile(vdm_FLUENTLib* p)
{
    if (p->io)
        vdm_FLUENTLibioClose(p->io);
}

void vdm_FLUENTLibReopenFile(vdm_FLUENTLib* p)
{
    if (p->io)
        vdm_FLUENTLibioReopen(p->io);
}

void vdm_FLUENTLibInqAttribute(vdm_FLUENTLib* p, int idst, int iatt, char* name, int* len,
                               int* type)
{
    if (p->frame.library)
        vdm_LibraryInqAttribute(p->frame.library, idst, iatt, name, len, type);
}

// Tells whether a suffix was noted before this call and, with add, notes it. The list lives in the
// open library's tables, so it starts empty with each open, and the answer is 0 while the library
// is closed.
int vdm_FLUENTLibSuffixSeen(vdm_FLUENTLib* p, const char* suffix, int add)
{
    if (!p->d)
        return 0;
    bool seen = p->d->suffixes.count(suffix) != 0;
    if (add)
        p->d->suffixes.insert(suffix);
    return seen ? 1 : 0;
}

// Adds the datasets of another file to this library. The chain is made at the first append and
// used again afterwards, and the dataset count is read back because the appended file has added to
// it.
void vdm_FLUENTLibAppend(vdm_FLUENTLib* p, const char* path, int libtype)
{
    if (!p->frame.open)
    {
        fail(p, "Append", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    if (!p->frame.library)
        return;
    /* a Fluent file appended reads onto this library's mesh and tables */
    if (!vdm_fluentlibimpl::ensureMesh(p, "Append"))
        return;
    /* the one-open-file rule holds from the first appended file on, so that
       file is closed again at its own append like every later one */
    int e = vdm_PlexChainMake(&p->frame.plex, &p->frame.firstappended, p->frame.library,
                              p->frame.mode1, p->frame.convention);
    if (!e)
    {
        vdm_PlexSetParami(p->frame.plex, 1, 1);
        e = vdm_PlexChainAppend(&p->frame.plex, &p->frame.firstappended, p->frame.library,
                                p->frame.inuse, p->frame.mode1, p->frame.convention,
                                p->frame.params, p, p->frame.streamlen, path, libtype);
    }
    if (e)
    {
        fail(p, "Append", e, "filename= %s", path ? path : "");
        return;
    }
    vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
}

// The mesh handed out must be the finished one, so it is made here if it is still waiting. A
// refusal is reported under this call's name.
void vdm_FLUENTLibGetObject(vdm_FLUENTLib* p, vis_Connect** connect)
{
    vdm_fluentlibimpl::ensureMesh(p, "GetObject");
    vdm_LibFrame_GetObject(p, connect);
}

// The general slots are filled first and the library's own functions then replace those listed.
// The order matters: the other way round the general ones would win.
void vdm_FLUENTLibDataFun(vdm_FLUENTLib* p, vdm_DataFun* df)
{
    vdm_LibFrameDataFun(p, df);
    vdm_DataFunSet(df, 2, (vdm_SlotFunc)vdm_FLUENTLibSetConvention);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_FLUENTLibOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_FLUENTLibClose);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_FLUENTLibReadDataset);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_FLUENTLibAppend);
    vdm_DataFunSet(df, 14, (vdm_SlotFunc)vdm_FLUENTLibError);
    vdm_DataFunSet(df, 15, (vdm_SlotFunc)vdm_FLUENTLibWriteModel);
    vdm_DataFunSet(df, 16, (vdm_SlotFunc)vdm_FLUENTLibWriteState);
    vdm_DataFunSet(df, 19, (vdm_SlotFunc)vdm_FLUENTLibGetObject);
}
