/* vdm_marclib.cpp - reader of MARC post files (library type 27). */
#include "vdm_marclib.h"

#include "vdm_attribute.h"
#include "vdm_asurfdef.h"
#include "vdm_auxtab.h"
#include "vdm_contdef.h"
#include "vdm_connorder.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_marclibio.h"
#include "vdm_marctab.h"
#include "vdm_meshdef.h"
#include "vdm_nametab.h"
#include "vdm_readutil.h"
#include "vdm_resultdef.h"
#include "vdm_setdef.h"
#include "vis_asurf.h"
#include "vis_connect.h"
#include "vis_connectgroup.h"
#include "vis_cpair.h"
#include "vis_extrap.h"
#include "vis_coordsys.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_mem.h"
#include "vut_rotate.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace vdm_marclib_detail
{
// Scans a post file once, block by block, and records the model in memory but only the file
// positions of the results; values are read later, when a dataset is asked for. Opening runs in
// two passes: the scan fills the shared Impl state and a list of pending results, then the dataset
// pass turns these into library entries once the final node and element counts are known. A new
// mesh inside the stream, or one file per domain, extends the same scheme through a chain of
// sub-libraries and a position slot per domain. Reading seeks to the stored position, walks the
// records in file order and writes into the caller's array by kit index. The streams therefore
// stay open from open to close, and the position tables must outlive the datasets that point at
// them.
const int MAXNODES = 2197;
const int MAXCOORDS = 14;
const int MAXEXTRA = 64;
const int MAXINCVALUES = 64;

// One post code of a group. The position doubles as the index of the value inside a point's
// record, unless a layout for the element type gives another place.
struct Member
{
    int pos;  /* position in the post-code list, from 0 */
    int code; /* as written: layer x 1000 + post code */
    int member;
};

// One result quantity gathered from several post codes: its components, and the same components in
// several layers. Groups are owned by allGroups and shared as plain pointers by the increments, so
// they must not be freed while an ElemResult or a ResPos refers to them.
struct Group
{
    int key = 0;
    int prefix = VDM_PREFIX_UNKNOWN;
    int nqual = 0;
    int qual[2] = {-1, -1};
    std::string extra;
    // ncomp is what the file delivers per point and stored is what the dataset holds. They can
    // differ: a rotation given as six direction values is written out as three angles.
    int ncomp = 1, stored = 1, part = 0;
    std::string name;
    std::vector<int> layers;
    bool layer0 = false;
    std::vector<Member> members;

    // Layer 0 is not counted as a section of its own, yet the answer never falls below one. Layers
    // {0, 1, 2, 3} give 3, {1, 2} give 2, and {0} alone gives 0, raised to 1.
    int sections() const
    {
        int n = (int)layers.size() - (layer0 ? 1 : 0);
        return n < 1 ? 1 : n;
    }
};

// Where a result dataset finds its values, with one slot per domain. pos is the record start, -1
// when the domain has none; pos2 with code2 locates a second nodal record that supplies components
// 4 to 6, and code2 of 0 means there is no such record.
struct ResPos
{
    std::vector<int64_t> pos, pos2;
    std::vector<int> code2;
    // kind selects the reader: 3000 goes to the nodal one, negative values to the element one, and
    // 0 is read by neither, which leaves the result at zero.
    int kind = 0, ncomp = 0, secmode = 0;
    const Group* group = NULL;
    void def(int count)
    {
        pos.assign((size_t)count, -1);
        pos2.assign((size_t)count, 0);
        code2.assign((size_t)count, 0);
    }
};

// Increment data carried along the scan. inckind picks which of the four values become attributes:
// 0 takes values[0] as Time, 1 takes values[1] as LoadFactor, 2 takes values[2] and values[3] as
// Frequency and GeneralizedMass, and 3 takes values[2] alone as Frequency.
struct IncState
{
    int inc = -1, sub = -1, analysis = 0, nodal = 0, kindcode = 0;
    int valuekind = 0, inckind = 0;
    float values[4] = {0, 0, 0, 0};
    char title[81] = "";
};

// An element result block as met in the scan. It copies the group map, because a later post-code
// block clears and refills the map of the Impl while this block still has to be read with the old
// list.
struct ElemResult
{
    int64_t pos = -1;
    int number = 0;
    int domain = 0;
    IncState inc;
    std::map<int, Group*> groups;
};

// Nodal records of one increment that share a key, before they become datasets. The table is owned
// by Impl::tables, so clearing the map of these records leaves the positions alive for the
// datasets.
struct NodalRec
{
    int prefix = VDM_PREFIX_UNKNOWN, nqual = 0;
    int qual[2] = {-1, -1};
    std::string extra, name;
    int ncomp = 1, complexkind = 0, source = 0;
    ResPos* table = NULL;
};

// Counts and stream of one domain file. A negative nelem is the signal by which the element and
// node readers tell the scan to stop.
struct Domain
{
    int npost = 0, nelem = 0, neip = 0, ncsys = 0, nconn = 0, nnode = 0;
    int ncoord = 3, slots = 0;
    int64_t elemoffset = 0; /* element positions of the domains before */
    int64_t start = 0;
    std::vector<int> nodeIds; /* node id by position in the domain's block */
    vdm_MarcLibio* io = NULL;
};

// One element in the library's own numbering. Its nodes are the nn entries of enodes from first
// on, kept as file ids; they become indices only when the mesh is built, since node blocks may
// follow the elements.
struct Elem
{
    int id, type, shape, maxi, maxj, maxk, neip, cls, planar, assoc4, extra, domain;
    int first, nn;
};

// A result waiting for the end of the scan: a dataset for nodal results, a position record for
// element results. The number keeps the two sorts in the order in which the file gave them.
struct Pending
{
    int number;
    vdm_Dataset* nodal; /* a nodal dataset waiting for its final size */
    ElemResult* elem;
};

/* ids to indices (from 1, 0 for none): ids of a compact numbering go to a
   plain table, far-flung ones to a hash */
struct IdMap
{
    std::vector<int> dense;
    std::unordered_map<int, int> sparse;

    int find(int id) const
    {
        // A zero in the plain table is not a final answer. An id may have gone to the hash while
        // the limit was still small and lie inside the table now, so the hash has to be asked too.
        if (id >= 0 && (size_t)id < dense.size() && dense[(size_t)id])
            return dense[(size_t)id];
        if (sparse.empty())
            return 0;
        auto it = sparse.find(id);
        return it == sparse.end() ? 0 : it->second;
    }
    /* keeps the first index of an id; limit bounds the plain table */
    void insert(int id, int index, size_t limit)
    {
        if (find(id))
            return;
        if (id >= 0 && (size_t)id < limit)
        {
            if ((size_t)id >= dense.size())
                dense.resize(std::min(limit, std::max((size_t)id + 1, dense.size() * 3 / 2)), 0);
            dense[(size_t)id] = index;
        }
        else
            sparse.emplace(id, index);
    }
    void clear()
    {
        dense.clear();
        sparse.clear();
    }
};

// Everything read since Open that is not in the frame. freeOpen resets it wholesale but carries
// over the tables and kit objects created by Init, so a new handle that must survive a reopen has
// to be added there as well.
struct Impl
{
    std::vector<Domain> dom;
    int numdomains = 1;
    std::vector<int> nodeIdOf;
    std::vector<double> xyz;
    std::vector<int> nodeCsys;
    IdMap nodeIndex;
    IdMap elemIndex; /* element id -> first index */
    std::vector<Elem> elems;
    std::vector<int> enodes;
    // Has an entry for deleted elements too, so that a position in the element block and a
    // position in the result block mean the same element. Connectors are not entered, as the
    // element result records are walked by the block's own count.
    std::vector<int> posIndex; /* element position (from 1) -> index, 0 none */
    std::vector<int> posType;
    int blockMaxElemId = 0;
    int shellflag = 3, planar = 0;
    /* the model integers 8, 9 and 11 of PARAMETER.INT.T: nothing in a post
       file sets them, so they read as unset */
    int further[3] = {-1, -1, -1};
    bool nodeCsysAny = false;
    vsy_HashTable* coordsys = NULL;
    vsy_HashTable* elemsets = NULL;
    vsy_HashTable* nodesets = NULL;
    std::map<std::string, vis_IdTran*> elemByName, nodeByName;
    vis_GProp* gprop = NULL;
    vdm_ConnOrder* order = NULL;
    std::vector<int> postList;
    // Owns the groups of all post-code blocks read so far. The map below holds only those of the
    // latest block.
    std::vector<std::unique_ptr<Group>> allGroups;
    std::map<int, Group*> groups;
    bool rotang = false;
    std::map<int, std::vector<int>> layouts; /* type -> points, values, codes */
    IncState inc;
    std::map<int, int> incHash;
    std::vector<std::unique_ptr<ResPos>> tables;
    std::vector<std::unique_ptr<ElemResult>> elemResults;
    std::map<int, NodalRec> nodal;
    std::vector<Pending> pending;
    int resultCount = 0;
    std::map<std::string, vdm_Dataset*> resultDict;
    // Datasets that are not handed to the library and so have to be ended by freeOpen. Each shares
    // its name with the visible dataset whose second half it supplies.
    std::vector<vdm_Dataset*> outside; /* merged imaginary parts */
    std::map<std::string, vdm_Dataset*> outsideDict;
    bool newmesh = false;
    std::vector<vdm_MarcLib*> subs;
    int maxPerPoint = 0;
    int64_t totalElemNodes = 0, totalEIP = 0;
    std::vector<int64_t> enStart, eipStart; /* first element node and point */
    std::vector<float> bufA, bufB;
    vsy_Dictionary* sectDict = NULL; /* section tables by dataset name */
    int ncontact = 0;                 /* contact bodies of the header */
    vis_GridFun* gridfun = NULL;      /* the mesh as contact pairs see it */
    vsy_HashTable* asurf = NULL;      /* analytic surfaces by number */
    vsy_HashTable* cpairs = NULL;     /* contact pairs by body number */
    int surfCount = 0;
    // Keyed by zero-padded row and body number, which makes the map's text order equal to numeric
    // order: row 2 sorts before row 10.
    std::map<std::string, std::vector<float>> bodyData; /* "%010d %010d" */
    std::vector<float> bodyTimes;
    int sectCount = 0;
    std::map<int, std::string> sectName;           /* by sections per element */
    std::map<std::string, int> sectWords;          /* dataset name -> sections */
    int current = 0; /* domain being scanned */
    vdm_MarcLib* top = NULL;
    /* the kit mesh of a plain model is built when first needed: 1 not yet,
       -1 its build failed, 0 built (or built at Open) */
    int meshlater = 0;
};

Impl* impl(vdm_MarcLib* p)
{
    return (Impl*)p->impl;
}

// Sub-libraries report errors, progress and aborts through the library the caller opened. For that
// library itself top is NULL and the function returns its argument.
vdm_MarcLib* topOf(vdm_MarcLib* p)
{
    Impl* m = impl(p);
    return m && m->top ? m->top : p;
}

void failOpen(vdm_MarcLib* p, int code, const char* fmt, int a = 0, int b = 0, int c = 0)
{
    vdm_MarcLib* t = topOf(p);
    vdm_ReadFrameFail(&t->frame, "Open", code, fmt, a, b, c);
    // The sub-library keeps the code as well, so its own frame shows that its scan failed.
    if (t != p)
        p->frame.ierr = code;
}

/* a product of file counts, INT64_MAX when it does not fit */
int64_t mul(int64_t a, int64_t b, int64_t c = 1)
{
    int64_t ab = 0, abc = 0;
    if (a < 0 || b < 0 || c < 0 || __builtin_mul_overflow(a, b, &ab) ||
        __builtin_mul_overflow(ab, c, &abc))
        return INT64_MAX;
    return abc;
}

/* counts from the file must fit in the file: each value takes at least
   one byte (four in the binary forms) */
bool fits(vdm_MarcLibio* io, int64_t count, int64_t per)
{
    if (count < 0 || per < 0)
        return false;
    // An overflowing product comes back as INT64_MAX and so fails the comparison. In a binary file
    // of 4000 bytes, 100 records of 10 values just pass (100 x 10 x 4 = 4000) and 101 do not.
    // Callers test this before they size a vector from a count in the file.
    return mul(count, per, io->form == 1 ? 1 : 4) <= io->size;
}

void trimRight(char* s)
{
    size_t n = strlen(s);
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0'))
        s[--n] = '\0';
}

bool readInts(vdm_MarcLibio* io, int n, int* v)
{
    // Starts as failed, so success depends on the reader setting the status to 0.
    int st = 1;
    vdm_MarcLibioReadInt(io, n, v, &st);
    return st == 0;
}

bool readFloats(vdm_MarcLibio* io, int n, float* v)
{
    int st = 1;
    vdm_MarcLibioReadFloat(io, n, v, &st);
    return st == 0;
}

bool readText(vdm_MarcLibio* io, int n, char* t)
{
    int st = 1;
    vdm_MarcLibioReadString(io, n, t, &st);
    return st == 0;
}

bool skip(vdm_MarcLibio* io, int64_t n)
{
    // Checked before moving, so that a corrupt count, or the INT64_MAX of an overflowing product,
    // is turned down without touching the stream.
    if (!fits(io, n, 1))
        return false;
    int st = 1;
    vdm_MarcLibioSkipInt(io, n, &st);
    return st == 0;
}

/* ---------------------------------------------------------------- model */

Domain& domain(Impl* m, int d)
{
    // Grows on demand, which can move the vector's storage: a reference obtained earlier stays
    // valid only while no higher domain number is asked for. Within one scan the number is fixed.
    if ((int)m->dom.size() <= d)
        m->dom.resize((size_t)d + 1);
    return m->dom[(size_t)d];
}

// The short form gives few counts; the others are set to zero here and arrive with the later
// blocks, whose ids ending in 1 carry counts of their own. The long form gives the counts at once.
void header(vdm_MarcLib* p, vdm_MarcLibio* io, int d, bool shortform)
{
    Impl* m = impl(p);
    Domain& D = domain(m, d);
    int h[30] = {0};
    if (!readInts(io, shortform ? 6 : 30, h))
        return;
    if (shortform)
    {
        p->revision = h[0];
        D.nnode = h[1];
        D.nelem = h[2];
        D.slots = h[3];
        D.npost = D.neip = D.ncsys = D.nconn = 0;
        D.ncoord = 0;
    }
    else
    {
        D.npost = h[0];
        D.nnode = h[1];
        D.nelem = h[2];
        D.neip = h[4];
        D.ncoord = h[8];
        D.slots = h[9];
        D.ncsys = h[12];
        p->revision = h[13];
        D.nconn = h[16];
        m->ncontact = h[17];
        if (m->gprop)
        {
            char rev[16];
            snprintf(rev, sizeof rev, "%d", h[13]);
            vis_GPropSetValuec(m->gprop, 6, rev);
        }
        // Only a first sizing with zeros; postCodes writes the real codes. A list already filled
        // by another domain is left as it is.
        if (m->postList.empty() && D.npost > 0 && fits(io, D.npost, 1))
            m->postList.assign((size_t)D.npost, 0);
    }
    snprintf(p->revtext, sizeof p->revtext, "%d", p->revision);
}

// Appends one element to elems and its nodes to enodes. The element table row for the type gives
// shape, order and class; the node list is then brought to the length and order the kit expects.
// The steps below depend on their order: pick nodes, cut, pad to the shape's count, reorder.
void defineElement(vdm_MarcLib* p, int d, int id, int type, int nn, const int* ids, int extra)
{
    Impl* m = impl(p);
    const vdm_MarcElemType* row = vdm_MarcElemTypeRow(type);
    Elem e = {};
    e.id = id;
    e.type = type;
    e.extra = extra;
    e.domain = d;
    std::vector<int> in(ids, ids + nn);
    if (row == NULL || row->shape < 0)
    {
        /* no topology the kit knows: a point element of its nodes */
        in.clear();
        // Stops at the first zero id, since unused slots would otherwise count as nodes. The ids
        // 7, 9, 0, 0 give a point element of two nodes.
        for (int k = 0; k < nn && ids[k] != 0; k++)
            in.push_back(ids[k]);
        e.shape = SYS_SHAPE_POINT;
        e.maxi = (int)in.size();
        e.cls = row ? row->cls : 10;
        e.neip = row ? row->neip : 0;
    }
    else
    {
        e.shape = row->shape;
        e.maxi = row->maxi;
        e.maxj = row->maxj;
        e.maxk = row->maxk;
        e.cls = row->cls;
        e.planar = row->planar;
        e.neip = row->neip;
        e.assoc4 = row->assoc4;
        // The line runs from the first node to the fourth. For type 97 the ids 10, 11, 12, 13
        // become 10, 13 once the list is cut to two below.
        if ((type == 97 || type == 12) && nn >= 4)
            in[1] = ids[3];
        if ((type == 194 || type == 195) && nn == 1)
        {
            e.shape = SYS_SHAPE_POINT;
            e.maxi = 1;
        }
        // Has to come before the padding: the padding may lengthen the list again, and entries
        // left behind the second one would then be taken for nodes of the shape.
        if (row->variant == -1 || type == 97)
            in.resize(std::min<size_t>(2, in.size()));
        /* the topology's own node count: a record with fewer nodes leaves
           zeros, which Open reports as undefined connections */
        int need = 0;
        vis_ElemNodeNum(e.shape, e.maxi, e.maxj, e.maxk, &need);
        if (need > 0)
            in.resize((size_t)need, 0);
        // The reordering works on a list of the full node count, so it follows the padding. It
        // writes to a second vector because input and output are different orders of the same ids.
        if (row->variant != -1 && type != 97 && m->order && e.shape != SYS_SHAPE_POINT)
        {
            std::vector<int> out(in.size());
            vdm_ConnOrderApply(m->order, (int)in.size(), e.shape, row->variant, in.data(),
                               out.data());
            in.swap(out);
        }
        if (row->planar)
        {
            // One planar element marks the whole model as planar. shellflag then steers the mesh
            // flags and whether contact uses edges or faces.
            m->planar = row->planar;
            m->shellflag = 2;
            if (m->gprop)
                vis_GPropSetValuei(m->gprop, 1, row->planar);
        }
    }
    e.first = (int)m->enodes.size();
    e.nn = (int)in.size();
    m->enodes.insert(m->enodes.end(), in.begin(), in.end());
    m->elems.push_back(e);
    // The index is the size after the push, since indices count from 1. The limit grows with the
    // model: with 1000 elements, ids below 8096 may use the plain table. A repeated id keeps its
    // first index.
    m->elemIndex.insert(id, (int)m->elems.size(), 4 * m->elems.size() + 4096);
    p->frame.numel = (int)m->elems.size();
}

// Reads the element block in its three forms. 50701 brings its own count and slot number, 50702
// adds extra integers per element and keeps the header's counts, and the plain form relies on the
// header alone. A record is id, type, node count and a fixed number of node slots.
void elements(vdm_MarcLib* p, vdm_MarcLibio* io, int d, int id)
{
    Impl* m = impl(p);
    Domain& D = domain(m, d);
    int count = D.nelem, slots = D.slots, nextra = 0;
    if (id == 50701)
    {
        int two[2];
        if (!readInts(io, 2, two))
            return;
        count = two[0];
        slots = two[1];
        D.nelem = count;
        if (slots > MAXNODES)
        {
            failOpen(p, SYS_ERROR_OPERATION, "Maximum element nodes exceeded");
            m->newmesh = false;
            // A negative count ends the scan in the caller. Returning alone would let it go on
            // with the blocks that depend on these elements.
            D.nelem = -1; /* stops the scan */
            return;
        }
    }
    else if (id == 50702)
    {
        int three[3];
        if (!readInts(io, 3, three))
            return;
        nextra = three[2];
    }
    if (count < 0 || slots < 0 || nextra < 0 || !fits(io, count, 3 + (int64_t)slots + nextra))
    {
        failOpen(p, SYS_ERROR_FORMAT, "Corrupt file detected");
        D.nelem = -1;
        return;
    }
    // Deleted elements are counted as well, because nelem is the count of the block. With domains
    // of 100 and 50 elements, the third domain starts at position 150. Negative counts of failed
    // domains are left out.
    D.elemoffset = 0;
    for (int k = 0; k < d; k++)
        D.elemoffset += m->dom[(size_t)k].nelem > 0 ? m->dom[(size_t)k].nelem : 0;
    std::vector<int> rec((size_t)slots + 3);
    m->elems.reserve(m->elems.size() + (size_t)count);
    m->posIndex.reserve(m->posIndex.size() + (size_t)count);
    m->posType.reserve(m->posType.size() + (size_t)count);
    std::vector<int> ext((size_t)nextra);
    int maxid = 0;
    for (int k = 0; k < count; k++)
    {
        if (!readInts(io, 3 + slots, rec.data()))
            break;
        int extra = 0;
        if (nextra > 0)
        {
            if (!readInts(io, nextra, ext.data()))
                break;
            // Only the first extra integer is kept, but all of them must be read to reach the next
            // record.
            extra = ext[0];
        }
        int type = rec[1];
        // Pushed before the test for a deleted element, in step with posIndex; both arrays are
        // addressed by the same position.
        m->posType.push_back(type);
        if (type == 0)
        {
            /* a deleted element holds its place in the file's order */
            m->posIndex.push_back(0);
            continue;
        }
        // The node count in the record is clamped to the slots read, since rec holds no more than
        // that.
        int nn = rec[2] < slots ? rec[2] : slots;
        if (nn < 0)
            nn = 0;
        defineElement(p, d, rec[0], type, nn, rec.data() + 3, extra);
        m->posIndex.push_back((int)m->elems.size());
        maxid = std::max(maxid, rec[0]);
    }
    // Connectors are numbered from the highest element id of this block, so it has to be set
    // before their block is read.
    m->blockMaxElemId = maxid;
}

// Reads node ids and coordinates. Nodes already known, such as those shared between domains, keep
// their first coordinates, but their ids still go into the domain's own list because nodal results
// are stored by that list.
void nodes(vdm_MarcLib* p, vdm_MarcLibio* io, int d, int id)
{
    Impl* m = impl(p);
    Domain& D = domain(m, d);
    int count = D.nnode, ncoord = D.ncoord;
    if (id == 50801)
    {
        int two[2];
        if (!readInts(io, 2, two))
            return;
        count = two[0];
        ncoord = two[1];
    }
    if (ncoord > MAXCOORDS || ncoord < 0 || count < 0 || !fits(io, count, 1 + (int64_t)ncoord))
    {
        failOpen(p, SYS_ERROR_FORMAT, "Corrupt file detected");
        // Although this is the node block, nelem is the field the scan tests for a stop after
        // either block.
        D.nelem = -1;
        return;
    }
    D.nnode = count;
    D.nodeIds.assign((size_t)count, 0);
    /* room for the block at once: growing a million-entry hash step by
       step costs more than reading the block */
    m->nodeIdOf.reserve(m->nodeIdOf.size() + (size_t)count);
    const size_t limit = 4 * (m->nodeIdOf.size() + (size_t)count) + 4096;
    m->xyz.reserve(m->xyz.size() + 3 * (size_t)count);
    m->nodeCsys.reserve(m->nodeCsys.size() + (size_t)count);
    float c[MAXCOORDS];
    const bool binary = io->form != 1;
    /* a word stream whose records all lie inside the file is read many
       nodes at a time, else one node at a time */
    const int per = 1 + ncoord;
    int64_t at0 = -1;
    if (io->form == 2)
        vdm_MarcLibioTell(io, &at0);
    int chunk = 1;
    // A block of many nodes is fetched at once only if the whole of it lies in the file. With
    // three coordinates a record has 4 words, so a chunk is 65536 / 4 = 16384 nodes; if the block
    // does not fit, a chunk of one node keeps the nodes before the cut.
    if (at0 >= 0 && at0 + 4 * (int64_t)count * per <= io->size)
        chunk = std::max(1, std::min(count, (1 << 16) / per));
    std::vector<int> recs((size_t)chunk * (size_t)per);
    for (int k = 0; k < count; k++)
    {
        int nid = 0;
        memset(c, 0, sizeof c);
        if (binary)
        {
            /* id and coordinates are words of the same order: one read */
            const int j = k % chunk;
            // A refill happens on the first node of a chunk. The last chunk is shorter: with 20000
            // nodes and chunks of 16384 the second read asks for 3616 nodes.
            if (j == 0 && !readInts(io, std::min(chunk, count - k) * per, recs.data()))
                break;
            const int* rec = recs.data() + (size_t)j * (size_t)per;
            nid = rec[0];
            // The words were read as integers, so their bits are copied rather than converted.
            memcpy(c, rec + 1, sizeof(float) * (size_t)ncoord);
        }
        else if (!readInts(io, 1, &nid) || (ncoord > 0 && !readFloats(io, ncoord, c)))
            break;
        // Stored before the duplicate test: this list must have an entry for each record of the
        // block, or the values of later nodes would go to wrong nodes.
        D.nodeIds[(size_t)k] = nid;
        if (m->nodeIndex.find(nid))
            continue;
        m->nodeIdOf.push_back(nid);
        m->nodeIndex.insert(nid, (int)m->nodeIdOf.size(), limit);
        // With 11 or 14 values per node the position is at indices 2, 5 and 8; otherwise it is at
        // 0, 1 and 2. Coordinates that the record does not have become zero, so two values per
        // node give z = 0.
        int at = ncoord == 11 || ncoord == 14 ? 2 : 0;
        int step = at ? 3 : 1;
        for (int j = 0; j < 3; j++)
            m->xyz.push_back(at + j * step < ncoord ? c[at + j * step] : 0.0);
        m->nodeCsys.push_back(0);
    }
    p->frame.numnp = (int)m->nodeIdOf.size();
}

// Turns each connector into a two-node line, or a point if its second node is zero. They join the
// element list after the block's elements but have no entry in posIndex, so element results leave
// their values at zero.
void connectors(vdm_MarcLib* p, vdm_MarcLibio* io, int d, int id)
{
    Impl* m = impl(p);
    Domain& D = domain(m, d);
    int count = D.nconn;
    if (id == 50901 && !readInts(io, 1, &count))
        return;
    if (count < 0 || !fits(io, count, 5))
        return;
    int r[5];
    for (int k = 0; k < count; k++)
    {
        if (!readInts(io, 5, r))
            break;
        Elem e = {};
        // Shifts the number past the elements: connector 3 after a block whose highest id is 500
        // becomes element 503.
        e.id = r[0] + m->blockMaxElemId;
        e.shape = r[3] ? SYS_SHAPE_LINE : SYS_SHAPE_POINT;
        e.maxi = r[3] ? 2 : 1;
        e.cls = 9;
        e.domain = d;
        e.first = (int)m->enodes.size();
        e.nn = r[3] ? 2 : 1;
        m->enodes.push_back(r[1]);
        if (r[3])
            m->enodes.push_back(r[3]);
        m->elems.push_back(e);
        m->elemIndex.insert(e.id, (int)m->elems.size(), 4 * m->elems.size() + 4096);
    }
    p->frame.numel = (int)m->elems.size();
}

void nodeSystems(vdm_MarcLib* p, vdm_MarcLibio* io, int d)
{
    Impl* m = impl(p);
    Domain& D = domain(m, d);
    int n = D.nnode;
    int first = (int)m->nodeCsys.size() - n;
    if (first < 0)
        first = 0;
    for (int k = 0; k < n && first + k < (int)m->nodeCsys.size(); k++)
    {
        int v = 0;
        if (!readInts(io, 1, &v))
            break;
        // The value holds the system in its thousands: 2000 stands for system 2.
        m->nodeCsys[(size_t)(first + k)] = v / 1000;
        if (v != 0)
            m->nodeCsysAny = true;
    }
}

void coordSystems(vdm_MarcLib* p, vdm_MarcLibio* io, int d, int id)
{
    Impl* m = impl(p);
    int count = domain(m, d).ncsys;
    if (id == 51201 && !readInts(io, 1, &count))
        return;
    if (count < 0 || !fits(io, count, 9))
        return;
    for (int j = 1; j <= count; j++)
    {
        void* have = NULL;
        vsy_HashTableLookup(m->coordsys, j, &have);
        if (have)
            continue;
        float a[9];
        if (!readFloats(io, 9, a))
            break;
        double t[9], o[3] = {0, 0, 0};
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                t[3 * r + c] = a[3 * c + r];
        vis_CoordSys* cs = vis_CoordSysBegin();
        if (!cs)
            break;
        vis_CoordSysDef(cs, 1);
        vis_CoordSysSetOriginTriad(cs, o, t);
        vsy_HashTableInsert(m->coordsys, j, cs);
    }
}

// Finds a set by name or creates it, so blocks of several domains that use the same name fill one
// set. The new number is one more than the sets of that sort already known, which keeps node sets
// and element sets numbered separately from 1.
vis_IdTran* namedSet(Impl* m, bool nodeset, const char* name)
{
    std::map<std::string, vis_IdTran*>& by = nodeset ? m->nodeByName : m->elemByName;
    auto it = by.find(name);
    if (it != by.end())
        return it->second;
    vis_IdTran* set = vis_IdTranBegin();
    if (!set)
        return NULL;
    vis_IdTranSetName(set, name);
    vsy_HashTable* table = nodeset ? m->nodesets : m->elemsets;
    vsy_HashTableInsert(table, (int)by.size() + 1, set);
    by[name] = set;
    return set;
}

// Reads named sets. Names have 32 characters in block 51301; block 51302 has 80, followed by a
// second text and four more integers that are read only to stay in step.
void sets(vdm_MarcLib* p, vdm_MarcLibio* io, int id)
{
    Impl* m = impl(p);
    int n = 0;
    if (!readInts(io, 1, &n) || n < 0 || !fits(io, n, 2))
        return;
    char name[96], other[96];
    for (int s = 0; s < n; s++)
    {
        if (!readText(io, id == 51301 ? 32 : 80, name))
            return;
        if (id == 51302 && !readText(io, 80, other))
            return;
        trimRight(name);
        int two[2], four[4];
        if (!readInts(io, 2, two))
            return;
        if (id == 51302 && !readInts(io, 4, four))
            return;
        int count = two[0], kind = two[1];
        if (count < 0 || !fits(io, count, 1))
            return;
        if (count == 0)
            continue;
        if (kind == 0 || kind == 1)
        {
            vis_IdTran* set = namedSet(m, kind == 1, name);
            for (int k = 0; k < count; k++)
            {
                int mid = 0;
                if (!readInts(io, 1, &mid))
                    return;
                // Ids are translated at once, so a set only receives nodes or elements read before
                // it. Unknown ids give 0 and are dropped.
                int index = 0;
                if (kind == 1)
                {
                    index = m->nodeIndex.find(mid);
                }
                else
                {
                    index = m->elemIndex.find(mid);
                }
                if (set && index > 0)
                    vis_IdTranAddId(set, index);
            }
        }
        else
        {
            int64_t total = count;
            // These kinds hold two integers per entry. Taking one would leave the stream in the
            // middle of the list, and the next set's name would be read from its numbers.
            if (kind == 12 || kind == 13 || kind == 18 || kind == 19)
                total *= 2;
            if (!skip(io, total))
                return;
        }
    }
}

/* -------------------------------------------------------------- results */

void postCodes(vdm_MarcLib* p, vdm_MarcLibio* io, int d, int id)
{
    Impl* m = impl(p);
    Domain& D = domain(m, d);
    m->groups.clear();
    if (id == 50601)
    {
        int n = 0;
        if (!readInts(io, 1, &n))
            return;
        if (n < 0 || !fits(io, n, 2))
            return;
        D.npost = n;
        if (n != 0)
            m->postList.assign((size_t)n, 0);
    }
    if (D.npost < 0 || !fits(io, D.npost, 2))
        return;
    if ((int)m->postList.size() < D.npost)
        m->postList.resize((size_t)D.npost, 0);
    int k = id == 50602 ? 2 : 1;
    int width = id == 50602 ? 48 : 24;
    char name[64];
    for (int pos = 0; pos < D.npost; pos++)
    {
        int v[2] = {0, 0};
        int st = 1;
        vdm_MarcLibioReadIntString(io, k, v, width, name, &st);
        if (st != 0)
            break;
        int written = v[0];
        m->postList[(size_t)pos] = written;
        // The plain forms carry the layer in the thousands: 2011 is post code 11 in layer 2. Block
        // 50602 gives the layer as a second integer.
        int layer = id == 50602 ? v[1] : written / 1000;
        int code = written % 1000;
        if (code == 691 || code == 694)
            m->rotang = true;
        // Codes below 1 have no table row. They form a group of their own under the negative key
        // and get a name from the number: -5 becomes UserVariable5.
        const vdm_MarcPostCode* row = code >= 1 ? vdm_MarcPostCodeRow(code) : NULL;
        int key = row ? row->group : code;
        Group*& g = m->groups[key];
        if (g == NULL)
        {
            m->allGroups.emplace_back(new Group);
            g = m->allGroups.back().get();
            g->key = key;
            if (row)
            {
                g->prefix = row->prefix;
                g->nqual = row->nqual;
                g->qual[0] = row->qual[0];
                g->qual[1] = row->qual[1];
                g->extra = row->extra;
                g->ncomp = row->ncomp;
                g->stored = row->stored;
                g->part = row->part;
            }
            else
            {
                char t[32];
                if (code < 1)
                    snprintf(t, sizeof t, "UserVariable%lld", -(long long)code);
                else
                    snprintf(t, sizeof t, "PostCode%d", code);
                g->extra = t;
            }
        }
        char trimmed[64];
        vdm_TrimFixedText(name, width, trimmed);
        g->name = trimmed;
        if (std::find(g->layers.begin(), g->layers.end(), layer) == g->layers.end())
            g->layers.push_back(layer);
        if (layer == 0)
            g->layer0 = true;
        g->members.push_back({pos, written, (int)g->members.size()});
    }
    for (auto& kv : m->groups)
        std::stable_sort(kv.second->members.begin(), kv.second->members.end(),
                         [](const Member& a, const Member& b) { return a.code < b.code; });
}

// Gives increment numbers a row from 1 in order of first appearance. Contact body histories use
// this row, less one, as their column.
void registerIncrement(Impl* m, int inc)
{
    if (!m->incHash.count(inc))
    {
        int n = (int)m->incHash.size();
        m->incHash[inc] = n + 1;
    }
}

/* returns true when the increment starts a new mesh */
bool incrementHeader(vdm_MarcLib* p, vdm_MarcLibio* io, IncState& w)
{
    Impl* m = impl(p);
    int h[12];
    if (!readInts(io, 12, h))
        return false;
    IncState s = w;
    // The file counts from 0 and the library from 1, so increment 0 with sub-increment 0 becomes
    // 1, 1 before the caller's id offsets are combined with it.
    s.inc = h[1] + 1;
    s.sub = h[2] + 1;
    s.analysis = h[3];
    s.nodal = h[4];
    s.kindcode = h[6];
    switch (h[6])
    {
    case 0: s.valuekind = 0; s.inckind = 0; break;
    case 1: s.valuekind = 2; s.inckind = 2; break;
    case 2: s.valuekind = 1; s.inckind = 1; break;
    case 3:
    case 4: s.valuekind = 0; s.inckind = 3; break;
    default: break;
    }
    int ids[2] = {s.inc, s.sub};
    int offset[2] = {p->frame.iparam[1], p->frame.iparam[2]};
    vdm_IdRangeCombine(p->frame.iparam[0], offset, p->frame.idbase, ids);
    s.inc = ids[0];
    s.sub = ids[1];
    // Stored even when a new mesh starts and w is left alone: the sub-library that continues the
    // scan takes its state from here.
    m->inc = s;
    registerIncrement(m, s.inc);
    if (h[0] != 0)
    {
        m->newmesh = true;
        return true;
    }
    w = s;
    return false;
}

// Queues the block with a copy of the current group map. Dataset creation waits, because the
// record lengths need the node and point totals of all domains.
ElemResult* newElemResult(Impl* m, int64_t pos, int d, const IncState& w)
{
    m->elemResults.emplace_back(new ElemResult);
    ElemResult* r = m->elemResults.back().get();
    r->pos = pos;
    r->number = ++m->resultCount;
    r->domain = d;
    r->inc = w;
    r->groups = m->groups;
    m->pending.push_back({r->number, NULL, r});
    return r;
}

// Notes where an element result block starts and moves past its values. A false return ends the
// scan.
bool elementResults(vdm_MarcLib* p, vdm_MarcLibio* io, int d, int id, const IncState& w)
{
    Impl* m = impl(p);
    Domain& D = domain(m, d);
    if (w.analysis <= 100 || D.npost < 1)
        return true;
    int64_t pos = -1;
    vdm_MarcLibioTell(io, &pos);
    if (pos < 0)
    {
        failOpen(p, SYS_ERROR_FORMAT, "Corrupt file detected");
        return false;
    }
    newElemResult(m, pos, d, w);
    if (id == 52300)
        return skip(io, mul(D.nelem, D.neip, D.npost));
    for (int i = 0; i < D.nelem; i++)
    {
        // posType runs over all domains, so the position within this block is shifted by the
        // elements of the domains before.
        int64_t g = D.elemoffset + i;
        int type = g < (int64_t)m->posType.size() ? m->posType[(size_t)g] : 0;
        auto it = m->layouts.find(type);
        if (it == m->layouts.end())
            continue;
        if (!skip(io, mul(it->second[0], it->second[1])))
            return true;
    }
    return true;
}

// Reads, for each element type, how many points it has and which post codes it carries. The stored
// record starts with the point count and the value count, then the codes as written, so codes
// begin at index 2.
void layouts(vdm_MarcLib* p, vdm_MarcLibio* io, int d)
{
    Impl* m = impl(p);
    int n = 0;
    if (!readInts(io, 1, &n) || n < 0 || !fits(io, n, 10))
        return;
    for (int k = 0; k < n; k++)
    {
        int h[10];
        if (!readInts(io, 10, h))
            return;
        int npts = h[2], nval = h[8];
        if (npts < 0 || nval < 0 || nval > 4096 || !fits(io, nval, 1))
        {
            failOpen(p, SYS_ERROR_FORMAT, "Corrupt file detected");
            return;
        }
        std::vector<int> rec = {npts, nval};
        std::vector<int> list((size_t)nval);
        if (nval > 0 && !readInts(io, nval, list.data()))
            return;
        for (int v : list)
            rec.push_back(v >= 1 && v <= (int)m->postList.size() ? m->postList[(size_t)v - 1] : 0);
        m->layouts[h[0]] = rec;
        Domain& D = domain(m, d);
        // neip becomes the largest point count of the types seen, in case the header gave none.
        D.neip = std::max(D.neip, npts);
    }
}

void setIncAttributes(vdm_Dataset* ds, const IncState& w)
{
    switch (w.inckind)
    {
    case 0: vdm_DatasetAddAttributefv(ds, "Time", 1, &w.values[0]); break;
    case 1: vdm_DatasetAddAttributefv(ds, "LoadFactor", 1, &w.values[1]); break;
    case 2:
        vdm_DatasetAddAttributefv(ds, "Frequency", 1, &w.values[2]);
        vdm_DatasetAddAttributefv(ds, "GeneralizedMass", 1, &w.values[3]);
        break;
    case 3: vdm_DatasetAddAttributefv(ds, "Frequency", 1, &w.values[2]); break;
    default: break;
    }
}

int numDomains(Impl* m)
{
    return m->numdomains < 1 ? 1 : m->numdomains;
}

// The table is owned by the Impl, so datasets can hold plain pointers to it. It starts with one
// slot per domain, each marked as having no record.
ResPos* newTable(Impl* m)
{
    m->tables.emplace_back(new ResPos);
    ResPos* t = m->tables.back().get();
    t->def(numDomains(m));
    return t;
}

// Turns the nodal records of one increment into datasets. Complex results become one dataset with
// both parts when merging is on, or two otherwise: kind 4 gives code 5, or 1 and 3; kind 5 gives
// code 6, or 2 and 4.
void defineNodal(vdm_MarcLib* p, int d, const IncState& w)
{
    Impl* m = impl(p);
    const bool merge = (p->frame.conv & 0x100000) != 0;
    for (auto& kv : m->nodal)
    {
        NodalRec& r = kv.second;
        int codes[2] = {0, 0}, n = 1;
        if (r.complexkind == 4)
        {
            codes[0] = merge ? 5 : 1;
            codes[1] = 3;
            n = merge ? 1 : 2;
        }
        else if (r.complexkind == 5)
        {
            codes[0] = merge ? 6 : 2;
            codes[1] = 4;
            n = merge ? 1 : 2;
        }
        for (int j = 0; j < n; j++)
        {
            vdm_Dataset* ds = NULL;
            vdm_DatasetDefResult(0, r.prefix, r.nqual, r.qual, r.extra.c_str(), 0, codes[j], 0,
                                 m->nodeCsysAny ? 1 : 0, r.ncomp, p->frame.numnp, w.inc, w.sub,
                                 0, &ds);
            if (!ds)
                continue;
            char name[VDM_NAME_MAX];
            vdm_DatasetGetName(ds, name);
            auto it = m->resultDict.find(name);
            // A dataset of that name exists when another domain delivered the same result before.
            // The new dataset was needed only to form the name; just this domain's positions are
            // copied into the existing table.
            if (it != m->resultDict.end())
            {
                vdm_DatasetEnd(ds);
                void* obj = NULL;
                vdm_DatasetGetObject(it->second, &obj);
                ResPos* t = (ResPos*)obj;
                if (t && d < (int)t->pos.size())
                {
                    t->pos[(size_t)d] = r.table->pos[(size_t)d];
                    t->pos2[(size_t)d] = r.table->pos2[(size_t)d];
                    t->code2[(size_t)d] = r.table->code2[(size_t)d];
                }
                continue;
            }
            ResPos* t = r.table;
            if (j > 0)
            {
                t = newTable(m);
                *t = *r.table;
            }
            t->ncomp = r.ncomp;
            vdm_DatasetSetObject(ds, t);
            m->resultDict[name] = ds;
            // The dataset is not appended to the library yet, since later domains may still add
            // nodes and change its size.
            m->pending.push_back({++m->resultCount, ds, NULL});
            setIncAttributes(ds, w);
            vdm_DatasetSetTitles(ds, p->title, w.title, r.name.c_str(), NULL);
            char src[32];
            snprintf(src, sizeof src, "nodal %d", r.source);
            vdm_DatasetSetDataSource(ds, src);
        }
    }
    m->nodal.clear();
}

// Walks the nodal records of an increment and notes the start of each. A record is a 48-character
// name, twelve integers and, if the seventh integer is -1, the values for the nodes of the domain.
bool nodalResults(vdm_MarcLib* p, vdm_MarcLibio* io, int d, const IncState& w)
{
    Impl* m = impl(p);
    Domain& D = domain(m, d);
    m->nodal.clear();
    if (w.analysis == 60 || w.analysis == 61 || w.nodal < 1)
        return true;
    int two[2];
    if (!readInts(io, 2, two) || two[0] < 0 || !fits(io, two[0], 13))
        return true;
    for (int k = 1; k <= two[0]; k++)
    {
        int64_t pos = -1;
        vdm_MarcLibioTell(io, &pos);
        if (pos < 0)
        {
            m->nodal.clear();
            failOpen(p, SYS_ERROR_FORMAT, "Corrupt file detected");
            return false;
        }
        char name[64];
        int h[12];
        if (!readText(io, 48, name) || !readInts(io, 12, h))
            break;
        int code = h[0], nvals = h[3], ckind = h[5];
        const vdm_MarcNodal* row = vdm_MarcNodalRow(code);
        // Without a table row the component count follows the values per node: 1 stays 1, 2 and 3
        // become 3, and 4 or more become 6. A row with its own count overrides this.
        int ncomp = nvals <= 1 ? 1 : (nvals <= 3 ? 3 : 6);
        int key = code;
        NodalRec proto;
        if (row)
        {
            proto.prefix = row->prefix;
            proto.nqual = row->nqual;
            proto.qual[0] = row->qual[0];
            proto.qual[1] = row->qual[1];
            proto.extra = row->extra;
            if (row->ncomp)
                ncomp = row->ncomp;
            if (row->first)
                key = row->first;
        }
        else
        {
            char t[32];
            if (code < 0)
                snprintf(t, sizeof t, "UserVariable%lld", -(long long)code);
            else
                snprintf(t, sizeof t, "PostCode%d", code);
            proto.extra = t;
        }
        auto it = m->nodal.find(key);
        if (it == m->nodal.end())
        {
            NodalRec r = proto;
            r.ncomp = ncomp;
            char trimmed[64];
            vdm_TrimFixedText(name, 48, trimmed);
            r.name = trimmed;
            r.table = newTable(m);
            r.table->kind = 3000;
            it = m->nodal.emplace(key, r).first;
        }
        NodalRec& r = it->second;
        // The domain count may have been smaller when the table was made, so slots are added
        // before they are written.
        if ((int)r.table->pos.size() <= d)
        {
            r.table->pos.resize((size_t)d + 1, -1);
            r.table->pos2.resize((size_t)d + 1, 0);
            r.table->code2.resize((size_t)d + 1, 0);
        }
        r.prefix = proto.prefix;
        r.nqual = proto.nqual;
        r.qual[0] = proto.qual[0];
        r.qual[1] = proto.qual[1];
        r.extra = proto.extra;
        r.complexkind = ckind;
        if (r.source == 0)
            r.source = k;
        if (row && row->first)
        {
            r.table->code2[(size_t)d] = code;
            // The second half keeps its own position and the result gets six components; its
            // values are placed from the fourth component on when they are read.
            r.table->pos2[(size_t)d] = pos;
            r.ncomp = 6;
        }
        else
            r.table->pos[(size_t)d] = pos;
        if (h[6] == -1)
        {
            // Complex records hold two blocks of values one after the other: 3 values for 100
            // nodes make 600 instead of 300.
            int64_t n = mul(nvals, D.nnode, ckind == 4 || ckind == 5 ? 2 : 1);
            if (nvals < 0 || !skip(io, n))
                break;
        }
    }
    defineNodal(p, d, w);
    return true;
}


/* the library refuses some datasets (an empty one, a name it holds):
   those are ended here; true when the dataset went in */
bool appendDataset(vdm_Library* lib, vdm_Dataset* ds)
{
    int before = 0, after = 0;
    vdm_LibraryNumDataset(lib, &before);
    // The append call gives no result here, so the dataset count before and after it shows whether
    // the dataset was taken. After a refusal the pointer is dead and callers must drop it.
    vdm_LibraryAppendDataset(lib, ds);
    vdm_LibraryNumDataset(lib, &after);
    if (after == before + 1)
        return true;
    vdm_DatasetEnd(ds);
    return false;
}

/* ------------------------------------------------------------- contact */

vis_CPair* pairOf(Impl* m, int b)
{
    void* v = NULL;
    vsy_HashTableLookup(m->cpairs, b, &v);
    return (vis_CPair*)v;
}

vis_CPair* newPair(Impl* m, int b, const char* name)
{
    vis_CPair* cp = vis_CPairBegin();
    if (!cp)
        return NULL;
    vis_CPairSetName(cp, name);
    vsy_HashTableInsert(m->cpairs, b, cp);
    return cp;
}

// The size test comes before the resize, so a count from a corrupt file can't ask for a huge
// vector. Zero values count as success.
bool floatsN(vdm_MarcLibio* io, int64_t n, std::vector<float>& v)
{
    if (n < 0 || !fits(io, n, 1))
        return false;
    v.resize((size_t)n);
    return n == 0 || readFloats(io, (int)n, v.data());
}

/* one rigid body's patches; keep is NULL when the geometry is only passed over */
bool rigidBody(vdm_MarcLibio* io, int kind, int npatch, vis_ASurf* keep)
{
    // Points, segments and trims are numbered through the whole body, not per patch, because all
    // patches go into one surface object.
    int point = 0, seg = 0, trim = 0;
    std::vector<float> f;
    for (int patch = 1; patch <= npatch; patch++)
    {
        if (kind == 1 || kind == 2)
        {
            int two[2];
            if (!readInts(io, 2, two))
                return false;
            int nent = two[0], npt = two[1];
            // The corners are the last integers of an entity record: the last 2 of 4 for segments
            // and the last 4 of 6 for quadrilaterals.
            int per = kind == 1 ? 4 : 6;
            if (nent < 0 || npt < 0 || !fits(io, nent, per) || !fits(io, npt, 1 + kind + 1))
                return false;
            std::vector<int> ents((size_t)nent * per);
            if (nent > 0 && !readInts(io, nent * per, ents.data()))
                return false;
            // Point ids are local to the patch. The map turns them into running numbers: if an
            // earlier patch used points 1 to 10, the first point of this one becomes 11.
            std::map<int, int> numberOf;
            for (int k = 0; k < npt; k++)
            {
                int id = 0;
                float x[3] = {0, 0, 0};
                if (!readInts(io, 1, &id) || !readFloats(io, kind == 1 ? 2 : 3, x))
                    return false;
                numberOf[id] = ++point;
                if (keep)
                    vis_ASurfSetPoint(keep, point, x);
            }
            // All entities were read above, so without a surface this loop can be left out and the
            // stream is still in step.
            for (int k = 0; k < nent && keep; k++)
            {
                int corners = kind == 1 ? 2 : 4;
                int ix[4] = {0, 0, 0, 0};
                for (int c = 0; c < corners; c++)
                    ix[c] = numberOf[ents[(size_t)k * per + per - corners + c]];
                ++seg;
                if (kind == 1)
                    vis_ASurfSegSegment(keep, seg, 1, ix);
                else
                    vis_ASurfSetFacet(keep, seg, ASURF_FACET_QUAD, ix);
            }
        }
        else
        {
            int h[6];
            if (!readInts(io, 6, h))
                return false;
            // Kind 3 is a curve and has one direction, so its second count is taken as 1 and its
            // second order as 0. Kind 4 uses both directions and may have trims.
            int nu = h[1], nv = kind == 4 ? h[2] : 1, ku = h[3], kv = kind == 4 ? h[4] : 0;
            int ntrim = kind == 4 ? h[5] : 0;
            int64_t npt = mul(nu, nv);
            std::vector<float> w, knots;
            if (nu < 0 || nv < 0 || ku < 0 || kv < 0 || ntrim < 0 || !floatsN(io, mul(npt, 3), f) ||
                !floatsN(io, npt, w) ||
                !floatsN(io, (int64_t)nu + ku + (kind == 4 ? (int64_t)nv + kv : 0), knots))
                return false;
            std::vector<int> ix((size_t)npt);
            for (int64_t k = 0; k < npt; k++)
            {
                ix[(size_t)k] = ++point;
                if (keep)
                    vis_ASurfSetPoint(keep, point, &f[3 * (size_t)k]);
            }
            std::vector<int> trims;
            for (int t = 0; t < ntrim; t++)
            {
                int th[6];
                if (!readInts(io, 6, th))
                    return false;
                int mpts = th[1], ord = th[3];
                if (mpts < 0 || ord < 0 || !floatsN(io, mul(mpts, 3), f))
                    return false;
                std::vector<int> tix((size_t)mpts);
                for (int k = 0; k < mpts; k++)
                {
                    tix[(size_t)k] = ++point;
                    if (keep)
                        vis_ASurfSetPoint(keep, point, &f[3 * (size_t)k]);
                }
                if (th[5] > 0 && (!floatsN(io, mpts, w) || !floatsN(io, (int64_t)mpts + ord, f)))
                    return false;
                trims.push_back(++trim);
                if (keep)
                    vis_ASurfSetNURBSTrim(keep, trim, mpts, tix.data());
            }
            if (keep)
            {
                vis_ASurfSetNURBS(keep, patch, kind == 3 ? 1 : 2, nu, ku, kind == 4 ? nv : 0, kv,
                                  ix.data(), w.data(), knots.data(), (int)trims.size(),
                                  trims.empty() ? NULL : trims.data());
            }
        }
    }
    return true;
}

// Reads the contact bodies of the header. Kind 0 is deformable and lists element ids; kinds 1 to 4
// are rigid and bring geometry. Each body has to be read to its end even when nothing is kept,
// because the next one follows directly.
void contactBodies(vdm_MarcLib* p, vdm_MarcLibio* io, int id)
{
    Impl* m = impl(p);
    for (int b = 1; b <= m->ncontact; b++)
    {
        int h[6] = {0, 0, 0, 0, 0, 0}, skip8[8];
        char name[96] = "", other[96];
        float six[6];
        if (p->revision <= 7)
        {
            if (!readInts(io, 3, h))
                return;
        }
        else if (id == 51400)
        {
            if (!readInts(io, 4, h) || !readText(io, 24, name) || !readFloats(io, 6, six))
                return;
        }
        else if (!readInts(io, 6, h) || !readInts(io, 8, skip8) || !readText(io, 80, name) ||
                 !readText(io, 80, other) || !readFloats(io, 6, six))
            return;
        trimRight(name);
        int kind = h[1], npatch = h[2];
        if (kind == 0)
        {
            int n = 0;
            if (!readInts(io, 1, &n) || n < 0 || !fits(io, n, 1))
                return;
            /* early revisions leave deformable bodies out */
            bool keep = p->revision >= 8;
            if (keep && !pairOf(m, b))
                newPair(m, b, name);
            // The suffix is how deformablePairs later recognises the set and gets back to the
            // body's name, so both places must use the same text.
            std::string setname = std::string(name) + " - CONTACT";
            vis_IdTran* set = keep ? namedSet(m, false, setname.c_str()) : NULL;
            for (int k = 0; k < n; k++)
            {
                int eid = 0;
                if (!readInts(io, 1, &eid))
                    return;
                int at = m->elemIndex.find(eid);
                if (set && at > 0)
                    vis_IdTranAddId(set, at);
            }
            continue;
        }
        if (npatch <= 0 || kind < 1 || kind > 4)
            continue;
        vis_ASurf* surf = NULL;
        // A pair already known under this number means that another block or domain gave the body
        // before. The surface stays NULL and the geometry is only passed over.
        if (!pairOf(m, b))
        {
            surf = vis_ASurfBegin();
            if (surf)
            {
                const int types[5] = {0, 1, 9, 10, 10};
                vis_ASurfDef(surf, types[kind]);
                vis_ASurfSetName(surf, name);
                vsy_HashTableInsert(m->asurf, ++m->surfCount, surf);
                vis_CPair* cp = newPair(m, b, name);
                if (cp)
                {
                    vis_CPairDef(cp, 2660, 0);
                    // The pair refers to its surface by the number under which the surface was put
                    // into the table just above.
                    vis_CPairSetAsid(cp, m->surfCount);
                }
            }
        }
        if (!rigidBody(io, kind, npatch, surf))
            return;
    }
}

// Collects 36 values per contact body and increment. Only the first domain is used, and the first
// record of an increment wins, so sub-increments that share its number add nothing.
void bodyData(vdm_MarcLib* p, vdm_MarcLibio* io, int d, const IncState& w)
{
    Impl* m = impl(p);
    if (d != 0)
        return;
    auto it = m->incHash.find(w.inc);
    // Rows count from 1 in the map and from 0 in the key. The fourth increment met in the file
    // therefore has key 3.
    int inc = it == m->incHash.end() ? 0 : it->second - 1;
    float v[36];
    for (int b = 1; b <= m->ncontact; b++)
    {
        if (!readFloats(io, 36, v))
            return;
        char key[32];
        snprintf(key, sizeof key, "%010d %010d", inc, b);
        if (m->bodyData.count(key))
            continue;
        m->bodyData[key] = std::vector<float>(v, v + 36);
        // The time is stored once per new row, with the first body, and not once per body.
        if (b == 1)
            m->bodyTimes.push_back(w.values[0]);
    }
}

/* the body's free faces (edges in a planar mesh) face its partners */
void masterEntities(vdm_MarcLib* p, vis_CPair* cp, vis_IdTran* set, int n, int type)
{
    Impl* m = impl(p);
    vis_Connect* c = p->frame.connect;
    int numel = (int)m->elems.size();
    // The shape of the set's first element decides for the whole set whether it is treated as
    // lines and points or as surfaces.
    int first = 0;
    vis_IdTranGetId(set, 1, &first);
    if (first < 1 || first > numel)
        return;
    int shape0 = m->elems[(size_t)first - 1].shape;
    // All pairs share one grid function, made from the mesh at the first need and ended by
    // freeOpen. The mesh must be built before.
    if (!m->gridfun)
    {
        m->gridfun = vis_GridFunBegin();
        if (!m->gridfun)
            return;
        vis_ConnectGridFun(c, m->gridfun);
    }
    vis_CPairSetObject(cp, 2070, m->gridfun);
    if (shape0 == SYS_SHAPE_LINE || shape0 == SYS_SHAPE_POINT)
    {
        for (int k = 1; k <= n; k++)
        {
            int e = 0;
            vis_IdTranGetId(set, k, &e);
            // Line and point elements have no faces to choose from, so entity 1 stands for the
            // whole element.
            if (e >= 1 && e <= numel)
                vis_CPairSetMaster(cp, e, 1);
        }
        return;
    }
    bool edges = type == 2;
    vis_Group* src = vis_GroupBegin();
    vis_Group* dst = vis_GroupBegin();
    if (src && dst)
    {
        // The source group marks the body's elements; the destination group receives flags per
        // edge or face. The loops below copy the flagged entities into the pair, so 2 flagged
        // faces of an element give 2 master entries.
        vis_GroupDef(src, numel, SYS_ELEM, 0);
        vis_GroupDef(dst, numel, SYS_ELEM, edges ? 2 : 3);
        for (int k = 1; k <= n; k++)
        {
            int e = 0;
            vis_IdTranGetId(set, k, &e);
            if (e >= 1 && e <= numel)
                vis_GroupSetIndex(src, e, 1);
        }
        if (edges)
            vis_ConnectEdgeGroup(c, 1, src, dst);
        else
            vis_ConnectFaceGroup(c, 1, src, dst);
        for (int k = 1; k <= n; k++)
        {
            int e = 0;
            vis_IdTranGetId(set, k, &e);
            if (e < 1 || e > numel)
                continue;
            int shape = m->elems[(size_t)e - 1].shape, count = 0;
            if (edges)
                vis_ShapeEdgeNum(shape, m->elems[(size_t)e - 1].nn, &count);
            else
                vis_ShapeFaceNum(shape, m->elems[(size_t)e - 1].nn, &count);
            for (int f = 1; f <= count; f++)
            {
                int flag = 0;
                vis_GroupGetEntFlag(dst, e, f, &flag);
                if (flag)
                    vis_CPairSetMaster(cp, e, f);
            }
        }
    }
    if (src)
        vis_GroupEnd(src);
    if (dst)
        vis_GroupEnd(dst);
}

/* deformable bodies' pairs get their type from their first element */
void deformablePairs(vdm_MarcLib* p)
{
    Impl* m = impl(p);
    for (auto& kv : m->elemByName)
    {
        size_t at = kv.first.find(" - CONTACT");
        if (at == std::string::npos)
            continue;
        std::string body = kv.first.substr(0, at);
        vis_CPair* cp = NULL;
        vsy_HashTableInitIterOrder(m->cpairs);
        for (;;)
        {
            int key = 0;
            void* v = NULL;
            vsy_HashTableNextIter(m->cpairs, &key, &v);
            if (!v)
                break;
            char nm[256] = "";
            vis_CPairGetName((vis_CPair*)v, nm);
            if (body == nm)
            {
                cp = (vis_CPair*)v;
                break;
            }
        }
        if (!cp)
            continue;
        int n = 0;
        vis_IdTranCount(kv.second, 0, &n);
        int type = m->shellflag == 2 ? 2 : 3;
        if (n > 0)
        {
            int first = 0;
            vis_IdTranGetId(kv.second, 1, &first);
            int shape = first > 0 && first <= (int)m->elems.size() ? m->elems[(size_t)first - 1].shape
                                                                   : SYS_SHAPE_HEXAHEDRON;
            int dim = shape == SYS_SHAPE_LINE ? 1 : (shape == SYS_SHAPE_TRIANGLE ||
                                                     shape == SYS_SHAPE_QUADRILATERAL ? 2 : 3);
            // Solids give 3. Triangles and quadrilaterals give 2 in a planar model and 3
            // otherwise, and lines give 2. An empty set keeps the value chosen from the model
            // alone.
            type = dim == 3 ? 3 : (dim == 2 ? (m->shellflag == 2 ? 2 : 3) : 2);
        }
        vis_CPairDef(cp, type, 0);
        if (n > 0)
            masterEntities(p, cp, kv.second, n, type);
    }
}

void defineHistories(vdm_MarcLib* p)
{
    Impl* m = impl(p);
    if (m->bodyData.empty() || m->ncontact < 1)
        return;
    // The map has one entry per body and row, so this quotient is the number of rows: 40 entries
    // of 4 bodies are 10 columns in each history.
    int n = (int)(m->bodyData.size() / (size_t)m->ncontact);
    if (n < 1)
        return;
    static const char* names[5] = {"HIST.X.CPR:%d", "HIST.FORCE.CPR:%d", "HIST.MOMENT.CPR:%d",
                                   "HIST.D.CPR:%d", "HIST.ROT_ANG.CPR:%d"};
    static const char* prefixes[5] = {"X", "FORCE", "MOMENT", "D", "ROT_ANG"};
    static const int kinds[5] = {-100, -200, -300, -600, -500};
    for (int c = 1; c <= m->ncontact; c++)
        for (int q = 0; q < 5; q++)
        {
            char name[64];
            snprintf(name, sizeof name, names[q], c);
            vdm_Dataset* ds = vdm_DatasetBegin();
            if (!ds)
                continue;
            vdm_DatasetDef(ds, name, 3 * (int64_t)n, 3, n, SYS_SINGLE);
            vdm_DatasetSetKind(ds, kinds[q]);
            int prefix = 0;
            vdm_DatasetPrefixCode(prefixes[q], &prefix);
            vdm_DatasetSetContents(ds, prefix, 0, NULL, "", 0);
            vdm_DatasetAddAttributec(ds, "DataType", "Vector");
            vdm_DatasetAddAttributec(ds, "Link.Time", "HIST.TIME.T");
            vdm_DatasetSetTitles(ds, p->title, NULL, NULL, NULL);
            appendDataset(p->frame.library, ds);
        }
    vdm_Dataset* ds = vdm_DatasetBegin();
    if (!ds)
        return;
    vdm_DatasetDef(ds, "HIST.TIME.T", n, 1, n, SYS_SINGLE);
    vdm_DatasetSetKind(ds, -400);
    appendDataset(p->frame.library, ds);
}

// Fills one history from the body values kept in memory, so no file access is needed. The body
// number comes from the dataset name, after the colon; values go to columns by row, so row 2 fills
// entries 6, 7 and 8.
void readHistory(vdm_MarcLib* p, int kind, const char* name, float* out, int64_t lrec)
{
    Impl* m = impl(p);
    if (kind == -400)
    {
        for (size_t k = 0; k < m->bodyTimes.size() && (int64_t)k < lrec; k++)
            out[k] = m->bodyTimes[k];
        return;
    }
    const char* colon = strchr(name, ':');
    int body = 0;
    if (!colon || sscanf(colon + 1, "%d", &body) != 1)
        return;
    for (auto& kv : m->bodyData)
    {
        int inc = 0, b = 0;
        if (sscanf(kv.first.c_str(), "%d %d", &inc, &b) != 2 || b != body)
            continue;
        const std::vector<float>& v = kv.second;
        float three[3] = {0, 0, 0};
        switch (kind)
        {
        case -100: three[0] = v[0]; three[1] = v[1]; three[2] = v[2]; break;
        case -200: three[0] = v[12]; three[1] = v[13]; three[2] = v[14]; break;
        case -300: three[0] = v[15]; three[1] = v[16]; three[2] = v[17]; break;
        // Values 18 to 29 form three rows of four: the first three of a row belong to the rotation
        // matrix and the fourth, at 21, 25 and 29, is the component of D. The next case uses the
        // other nine.
        case -600: three[0] = v[21]; three[1] = v[25]; three[2] = v[29]; break;
        case -500:
        {
            double mat[9] = {v[18], v[19], v[20], v[22], v[23], v[24], v[26], v[27], v[28]};
            double r[3];
            vut_rotMatToVec(mat, r);
            for (int k = 0; k < 3; k++)
                three[k] = (float)(r[k] * 180.0 / M_PI);
            break;
        }
        default: return;
        }
        for (int k = 0; k < 3; k++)
            if (3 * (int64_t)inc + k < lrec)
                out[3 * (int64_t)inc + k] = three[k];
    }
}

/* ------------------------------------------------------------------ scan */

void progressText(vdm_MarcLib* p, int id)
{
    snprintf(p->frame.progtext, sizeof p->frame.progtext, "blockid= %d", id);
}

/* scans from start to the end, the next mesh or the first failure */
void scan(vdm_MarcLib* p, int d, vdm_MarcLibio* io, int64_t start)
{
    Impl* m = impl(p);
    vdm_MarcLib* t = topOf(p);
    m->current = d;
    int id = 0, st = 0;
    char title[80];
    // The title block at the start of the file is read on every scan, even when the scan then
    // continues from a later position. That gives each sub-library its title.
    vdm_MarcLibioRewind(io);
    vdm_MarcLibioNextBlock(io, &id, title, &st);
    if (st != 0)
    {
        failOpen(p, SYS_ERROR_OPERATION, "Premature EOF");
        return;
    }
    if (id == 50100)
    {
        char raw[80];
        if (readText(io, 70, raw))
        {
            vdm_TrimFixedText(raw, 70, p->title);
            if (m->gprop)
                vis_GPropSetValuec(m->gprop, 3, p->title);
        }
    }
    if (m->order)
        vdm_ConnOrderDef(m->order, VDM_MARCLIB_TYPE);
    m->shellflag = 3;
    m->planar = 0;
    // Zero means a scan of the whole file, which continues right behind the title. Sub-libraries
    // pass the position where the previous scan met the new mesh.
    if (start == 0)
        vdm_MarcLibioTell(io, &start);
    if (start < 0)
    {
        failOpen(p, SYS_ERROR_FORMAT, "Corrupt file detected");
        return;
    }
    domain(m, d).start = start;
    vdm_MarcLibioSeek(io, start);
    // A working copy that starts from the stored state, so the first results of a sub-library
    // already have their increment, taken from the header that ended the scan before.
    IncState w = m->inc;
    bool seenHeader = false;
    for (;;)
    {
        vdm_MarcLibioNextBlock(io, &id, title, &st);
        if (st == 1)
        {
            failOpen(p, SYS_ERROR_OPERATION, "Unable to find next block");
            return;
        }
        // Status 2 is the regular end of the stream; it is mapped to block 0, which leaves the
        // loop without an error.
        if (st == 2)
            id = 0;
        progressText(p, id);
        snprintf(t->frame.progtext, sizeof t->frame.progtext, "blockid= %d", id);
        if (t->frame.progfunc)
            t->frame.progfunc(t, t->frame.progdata);
        // The flag is cleared when it is honoured, so the request does not stop the next operation
        // as well.
        if (t->frame.abortflag)
        {
            t->frame.abortflag = 0;
            return;
        }
        Domain& D = domain(m, d);
        switch (id)
        {
        case 0: return;
        case 50200:
        case 50201:
            // A second header ends this scan. newmesh stays false in that case, so no sub-library
            // follows.
            if (seenHeader)
                return;
            seenHeader = true;
            header(p, io, d, id == 50201);
            if (domain(m, d).slots > MAXNODES)
            {
                failOpen(p, SYS_ERROR_OPERATION, "Maximum element nodes exceeded");
                return;
            }
            break;
        case 50500:
        {
            int two[2];
            // The domain count is taken only if the second integer is 0, which is how the
            // top-level file of a split model is told from an ordinary one.
            if (readInts(io, 2, two) && two[1] == 0)
                m->numdomains = two[0] < 1 ? 1 : two[0];
            break;
        }
        case 50600:
        case 50601:
        case 50602: postCodes(p, io, d, id); break;
        case 50700:
        case 50701:
        case 50702:
            elements(p, io, d, id);
            if (D.nelem < 0)
                return;
            break;
        case 50800:
        case 50801:
            nodes(p, io, d, id);
            if (D.nelem < 0)
                return;
            break;
        case 50900:
        case 50901: connectors(p, io, d, id); break;
        case 51000: nodeSystems(p, io, d); break;
        case 51200:
        case 51201: coordSystems(p, io, d, id); break;
        case 51301:
        case 51302: sets(p, io, id); break;
        case 51600:
        {
            char raw[80];
            if (readText(io, 70, raw))
            {
                vdm_TrimFixedText(raw, 70, w.title);
                // The title also goes into the stored state, so that a mesh started later inherits
                // it.
                memcpy(m->inc.title, w.title, sizeof w.title);
            }
            break;
        }
        case 51701:
            if (incrementHeader(p, io, w))
                return;
            break;
        case 51800:
        case 51801:
        {
            // Zeroed first, because block 51801 may carry fewer than the three values used below.
            // Its count is limited by the size of this array.
            float v[MAXINCVALUES] = {0};
            int n = 6;
            if (id == 51801 && (!readInts(io, 1, &n) || n < 0 || n > MAXINCVALUES))
            {
                failOpen(p, SYS_ERROR_FORMAT, "Corrupt file detected");
                return;
            }
            if (!readFloats(io, n, v))
                break;
            w.values[0] = v[0];
            // The second value means a load factor in one kind of increment and a frequency in the
            // others, so it goes to a different slot. The kind was set by the increment header,
            // which has to come first.
            if (w.valuekind == 1)
                w.values[1] = v[1];
            else
                w.values[2] = v[1];
            w.values[3] = v[2];
            m->inc.values[0] = w.values[0];
            m->inc.values[1] = w.values[1];
            m->inc.values[2] = w.values[2];
            m->inc.values[3] = w.values[3];
            break;
        }
        case 52300:
        case 52301:
            if (!elementResults(p, io, d, id, w))
                return;
            break;
        case 52400:
        case 52401:
            if (!nodalResults(p, io, d, w))
                return;
            break;
        case 53000:
        case 53100:
        case 53200:
        {
            int one;
            readInts(io, 1, &one);
            break;
        }
        case 53800: layouts(p, io, d); break;
        case 51400:
        case 51402: contactBodies(p, io, id); break;
        case 52200: bodyData(p, io, d, w); break;
        default: break; /* the next header search passes over it */
        }
    }
}

/* ------------------------------------------------------- dataset setup */

void buildMesh(vdm_MarcLib* p)
{
    Impl* m = impl(p);
    vdm_ReadFrame* f = &p->frame;
    if (f->connect && !f->connmode)
        vis_ConnectEnd(f->connect);
    f->connect = vis_ConnectBegin();
    vis_Connect* c = f->connect;
    if (!c)
        return;
    if (f->conv & 0x10)
        vis_ConnectPre(c, SYS_DOUBLE);
    int nn = (int)m->nodeIdOf.size(), ne = (int)m->elems.size();
    vis_ConnectDef(c, nn, ne);
    if (nn > 0)
    {
        if (f->conv & 0x10)
            vis_ConnectSetCoordsArraydv(c, nn, (double(*)[3])m->xyz.data());
        else
        {
            // The coordinates are kept in double precision and narrowed into a temporary only when
            // the mesh was not asked for in double.
            std::vector<float> x(m->xyz.begin(), m->xyz.end());
            vis_ConnectSetCoordsArray(c, nn, (float(*)[3])x.data());
        }
        vis_ConnectSetNodeAssocArray(c, 10, nn, m->nodeIdOf.data());
    }
    for (int i = 0; i < nn; i++)
        if (m->nodeCsys[(size_t)i])
            vis_ConnectSetNodeAssoc(c, 4, i + 1, m->nodeCsys[(size_t)i]);
}

/* every element's nodes defined, and where each element's nodes and
   points start among all of them */
bool checkElements(vdm_MarcLib* p)
{
    Impl* m = impl(p);
    m->totalElemNodes = 0;
    m->totalEIP = 0;
    m->enStart.assign(m->elems.size(), 0);
    m->eipStart.assign(m->elems.size(), 0);
    for (size_t e = 0; e < m->elems.size(); e++)
    {
        const Elem& el = m->elems[e];
        for (int k = 0; k < el.nn; k++)
        {
            const int id = m->enodes[(size_t)el.first + (size_t)k];
            if (m->nodeIndex.find(id) <= 0)
            {
                failOpen(p, SYS_ERROR_OPERATION,
                         "Undefined element connection, element= %d, index= %d, node= %d",
                         el.id, (int)e + 1, id);
                return false;
            }
        }
        // Running totals give each element its place in the result arrays: elements with 8 and 4
        // nodes start at 0 and 8, with a total of 12. An element without points counts as having
        // one, here and in the mesh, so the offsets agree.
        m->enStart[e] = m->totalElemNodes;
        m->eipStart[e] = m->totalEIP;
        m->totalElemNodes += el.nn;
        m->totalEIP += el.neip > 0 ? el.neip : 1;
    }
    return true;
}

bool placeElements(vdm_MarcLib* p)
{
    // Also sets the totals and start offsets. After this the lookups below can't fail, so no node
    // index is zero.
    if (!checkElements(p))
        return false;
    Impl* m = impl(p);
    vis_Connect* c = p->frame.connect;
    std::vector<int> ix;
    for (size_t e = 0; e < m->elems.size(); e++)
    {
        const Elem& el = m->elems[e];
        int index = (int)e + 1;
        ix.assign(m->enodes.begin() + el.first, m->enodes.begin() + el.first + el.nn);
        for (int& id : ix)
            id = m->nodeIndex.find(id);
        vis_ConnectSetTopology(c, index, el.shape, el.maxi, el.maxj, el.maxk);
        vis_ConnectSetNumEIP(c, index, el.neip > 0 ? el.neip : 1);
        if (!ix.empty())
            vis_ConnectSetElemNode(c, index, ix.data());
        vis_ConnectSetElemAssoc(c, 10, index, el.id);
        vis_ConnectSetElemAssoc(c, 8, index, el.type);
        vis_ConnectSetElemAssoc(c, 0, index, el.cls);
        vis_ConnectSetElemAssoc(c, 3, index, el.cls);
        if (el.assoc4)
            vis_ConnectSetElemAssoc(c, 4, index, el.assoc4);
        if (el.extra)
            vis_ConnectSetElemAssoc(c, 1, index, el.extra);
        if (el.planar)
            vis_ConnectSetElemAssoc(c, 25, index, el.planar);
        if (numDomains(m) > 1)
            vis_ConnectSetElemAssoc(c, 42, index, el.domain + 1);
        char txt[16];
        // The type is stored as eight characters of text split over two integers: type 75 becomes
        // 75 followed by six blanks, the first four characters in association 31 and the rest in
        // 32.
        snprintf(txt, sizeof txt, "%-8d", el.type);
        int two[2];
        memcpy(two, txt, 8);
        vis_ConnectSetElemAssoc(c, 31, index, two[0]);
        vis_ConnectSetElemAssoc(c, 32, index, two[1]);
    }
    return true;
}

// Translates the stored component count into the kind of the position table. Other counts give 0,
// for which no values are read.
int elemKind(int stored)
{
    switch (stored)
    {
    case 1: return -2;
    case 3: return -3;
    case 6: return -1;
    case 8: return -4;
    default: return 0;
    }
}

/* every element has the same number of sections: one table per number */
std::string sectionTable(vdm_MarcLib* p, int sections)
{
    Impl* m = impl(p);
    auto it = m->sectName.find(sections);
    if (it != m->sectName.end())
        return it->second;
    if (!m->sectDict)
        m->sectDict = vsy_DictionaryBegin();
    vis_IdTran* sect = vis_IdTranBegin();
    char name[VDM_NAME_MAX] = "";
    if (sect && m->sectDict)
    {
        vis_IdTranDef(sect, p->frame.numel);
        for (int e = 1; e <= p->frame.numel; e++)
            vis_IdTranSetId(sect, e, sections);
        vdm_LibraryDefElemSect(p->frame.library, m->sectDict, &m->sectCount, sect, p->frame.numel,
                               0, name, NULL, NULL);
    }
    if (sect)
        vis_IdTranEnd(sect);
    m->sectName[sections] = name;
    m->sectWords[name] = sections;
    return name;
}

// Creates the dataset of one group in one increment, either at element nodes or at integration
// points. Under merging, real and imaginary groups form the same name; the imaginary one is kept
// outside the library and found again by that name when values are read.
void defineElemGroup(vdm_MarcLib* p, ElemResult* r, Group* g, bool points)
{
    Impl* m = impl(p);
    const bool merge = (p->frame.conv & 0x100000) != 0;
    int cplx = g->part;
    bool outside = false;
    if (merge && (cplx == 1 || cplx == 3))
    {
        outside = cplx == 3;
        cplx = 5;
    }
    int category = r->inc.valuekind == 1 ? 1 : (r->inc.valuekind == 2 ? 2 : 0);
    // A single layer is not treated as a section, whatever its number. More layers than one give a
    // section link only if at least two remain without layer 0.
    int sections = g->layers.size() > 1 ? g->sections() : 1;
    int secmode = sections >= 2 ? -4 : 0;
    std::string sectTable;
    if (secmode)
        sectTable = sectionTable(p, sections);
    // Six components in 3 sections on two 8-node elements give 6 x 3 x 16 = 288 values. The totals
    // must cover all domains, which is why this runs after the scan.
    int64_t lrec = (int64_t)g->stored * sections * (points ? m->totalEIP : m->totalElemNodes);
    vdm_Dataset* ds = NULL;
    if (points)
        vdm_DatasetDefResultEIP(0, g->prefix, g->nqual, g->qual, g->extra.c_str(), 0, cplx,
                                category, 0, secmode, lrec, g->stored, p->frame.numel, r->inc.inc,
                                r->inc.sub, 0, &ds);
    else
        vdm_DatasetDefResultEL(0, g->prefix, g->nqual, g->qual, g->extra.c_str(), 0, cplx,
                               category, 0, secmode, lrec, g->stored, p->frame.numel, r->inc.inc,
                               r->inc.sub, 0, &ds);
    if (!ds)
        return;
    char name[VDM_NAME_MAX];
    vdm_DatasetGetName(ds, name);
    std::map<std::string, vdm_Dataset*>& dict = outside ? m->outsideDict : m->resultDict;
    auto it = dict.find(name);
    if (it != dict.end())
    {
        // Another domain of the same increment already made this dataset, so only the start of
        // this domain's block is added to its table.
        vdm_DatasetEnd(ds);
        void* obj = NULL;
        vdm_DatasetGetObject(it->second, &obj);
        ResPos* t = (ResPos*)obj;
        if (t && r->domain < (int)t->pos.size())
            t->pos[(size_t)r->domain] = r->pos;
        return;
    }
    ResPos* t = newTable(m);
    t->kind = elemKind(g->stored);
    // With no slots left, no position can be recorded for a component count that has no kind.
    if (t->kind == 0)
        t->def(0);
    t->ncomp = g->stored;
    t->group = g;
    t->secmode = secmode;
    if (r->domain < (int)t->pos.size())
        t->pos[(size_t)r->domain] = r->pos;
    vdm_DatasetSetObject(ds, t);
    if (secmode)
        vdm_DatasetAddAttributec(ds, "Link.Section", sectTable.c_str());
    dict[name] = ds;
    if (outside)
        m->outside.push_back(ds);
    else if (!appendDataset(p->frame.library, ds))
    {
        // The refused dataset has been ended already. It must leave the dictionary, and nothing
        // below may touch it.
        dict.erase(name);
        return;
    }
    setIncAttributes(ds, r->inc);
    char label[32];
    snprintf(label, sizeof label, "%.24s", g->name.c_str());
    vdm_DatasetSetTitles(ds, p->title, r->inc.title, label, NULL);
    char src[32];
    snprintf(src, sizeof src, "post %d", g->members.empty() ? 0 : g->members[0].code + 1);
    vdm_DatasetSetDataSource(ds, src);
    char rot[16];
    vdm_DatasetPrefixName(g->prefix, rot);
    if (m->rotang && strcmp(rot, "ROT_ANG") != 0)
    {
        int prefix = 0;
        vdm_DatasetPrefixCode("ROT_ANG", &prefix);
        // This dataset is made only to learn the name that the rotation result of the same
        // increment has, and is ended at once. The link is by name, so that result need not exist
        // yet.
        vdm_Dataset* rd = NULL;
        vdm_DatasetDefResultEL(0, prefix, 0, NULL, "", 0, 0, category, 0, 0, 1, 3, 1, r->inc.inc,
                               r->inc.sub, 0, &rd);
        if (rd)
        {
            char rn[VDM_NAME_MAX];
            vdm_DatasetGetName(rd, rn);
            vdm_DatasetAddAttributec(ds, "Link.RotAng", rn);
            vdm_DatasetEnd(rd);
        }
    }
    if (g->stored == 6 && (strcmp(rot, "E") == 0 || strcmp(rot, "E_RATE") == 0))
        vdm_DatasetSetStrainType(ds, 2);
}

/* a dataset the library refused leaves the name dictionary too */
void eraseResult(Impl* m, vdm_Dataset* gone)
{
    for (auto it = m->resultDict.begin(); it != m->resultDict.end(); ++it)
        if (it->second == gone)
        {
            m->resultDict.erase(it);
            return;
        }
}

void defineResults(vdm_MarcLib* p)
{
    Impl* m = impl(p);
    // Restores file order across nodal and element results, so the library lists them as the file
    // does.
    std::stable_sort(m->pending.begin(), m->pending.end(),
                     [](const Pending& a, const Pending& b) { return a.number < b.number; });
    for (const Pending& pd : m->pending)
    {
        if (pd.nodal)
        {
            int nrow = 0;
            vdm_DatasetNumRow(pd.nodal, &nrow);
            // The size was provisional when the dataset was made. By now the nodes of all domains
            // are counted.
            vdm_DatasetSetSize(pd.nodal, (int64_t)p->frame.numnp * nrow, nrow, p->frame.numnp);
            if (!appendDataset(p->frame.library, pd.nodal))
                eraseResult(m, pd.nodal);
            continue;
        }
        for (auto& kv : pd.elem->groups)
        {
            Group* g = kv.second;
            if (g->key < 1)
                g->prefix = VDM_PREFIX_UNKNOWN;
            m->maxPerPoint = std::max(m->maxPerPoint, g->ncomp * (int)g->layers.size());
            defineElemGroup(p, pd.elem, g, false);
            if (p->frame.conv & 0x800)
                defineElemGroup(p, pd.elem, g, true);
        }
    }
    m->pending.clear();
}

// Links the separate parts of complex results when they were not merged. A dataset whose own name
// equals the imaginary name is itself the imaginary part and is passed over; the others get a link
// if a partner of that name exists.
void linkComplex(vdm_MarcLib* p)
{
    vdm_Library* lib = p->frame.library;
    int n = 0;
    vdm_LibraryNumDataset(lib, &n);
    for (int k = 0; k < n; k++)
    {
        vdm_Dataset* ds = NULL;
        vdm_LibraryGetDataset(lib, k, &ds);
        if (!ds)
            continue;
        char imag[VDM_NAME_MAX], own[VDM_NAME_MAX];
        vdm_DatasetImagName(ds, imag);
        vdm_DatasetGetName(ds, own);
        if (strcmp(imag, own) == 0)
            continue;
        int idx = -1, found = 0;
        vdm_LibrarySearchDataset(lib, imag, 1, &idx, &found);
        if (found < 1 || idx < 0)
            continue;
        vdm_Dataset* partner = NULL;
        vdm_LibraryGetDataset(lib, idx, &partner);
        int code = 0;
        if (partner)
            vdm_DatasetGetComplex(partner, &code);
        vdm_DatasetSetComplex(ds, code == 3 ? 1 : 2, 0);
        vdm_DatasetAddAttributec(ds, "Link.Complex", imag);
    }
}

// Fills the library from the scanned model: mesh, coordinate systems, sets, contact, results,
// histories. The mesh has to be complete before the contact pairs are defined, since these ask it
// for free faces.
bool defineDatasets(vdm_MarcLib* p)
{
    Impl* m = impl(p);
    vdm_ReadFrame* f = &p->frame;
    if (m->nodeIdOf.empty() || m->elems.empty())
    {
        failOpen(p, SYS_ERROR_OPERATION, "No nodes or elements defined");
        return false;
    }
    int dbl = (f->conv & 0x10) != 0;
    int eflags = (m->shellflag == 2 ? 0x421 : 0x401) | ((f->conv & 0x800) ? 0x200000 : 0);
    /* a model of one file and one domain, without contact pairs or node
       systems, declares its mesh from its counts and builds it when asked;
       its elements are checked now, as building them would */
    int npairs = 0;
    vsy_HashTableCount(m->cpairs, &npairs);
    bool later = m->top == NULL && m->subs.empty() && numDomains(m) == 1 && npairs == 0 &&
                 std::none_of(m->nodeCsys.begin(), m->nodeCsys.end(), [](int v) { return v != 0; });
    if (later)
    {
        if (!checkElements(p))
            return false;
        vdm_LibraryDefCoordSys(m->coordsys, f->library, dbl);
        vdm_LibraryDefConnectSized(f->library, (int)m->nodeIdOf.size(), (int)m->elems.size(),
                                   m->totalElemNodes, 0, dbl ? 17 : 1, eflags);
        m->meshlater = 1;
    }
    else
    {
        buildMesh(p);
        if (!f->connect || !placeElements(p))
            return false;
        vdm_LibraryDefCoordSys(m->coordsys, f->library, dbl);
        vdm_LibraryDefConnect(f->connect, f->library, dbl ? 17 : 1, eflags);
    }
    vdm_LibraryDefSets(m->nodesets, f->library, 1021);
    vdm_LibraryDefSets(m->elemsets, f->library, 1019);
    if (!later)
        vis_ConnectKernel(f->connect, 0);
    deformablePairs(p);
    vdm_LibraryDefGProp(m->gprop, f->library);
    vdm_LibraryDefASurf(f->library, m->asurf);
    {
        /* slave node areas, where a pair has them, span the model's nodes */
        const int nnode = (int)m->nodeIdOf.size();
        vsy_HashTableInitIterOrder(m->cpairs);
        for (;;)
        {
            int key = 0;
            void* v = NULL;
            vsy_HashTableNextIter(m->cpairs, &key, &v);
            if (!v)
                break;
            vdm_LibraryDefCPair(f->library, m->cpairs, key, nnode);
        }
    }
    defineResults(p);
    defineHistories(p);
    vdm_LibraryNumDataset(f->library, &f->numdataset);
    // The library now owns the appended datasets; the position tables and streams stay with the
    // Impl for later reads.
    m->bufA.clear();
    m->bufB.clear();
    return true;
}

/* the mesh Open left for later, built; false (reported under op) when it
   cannot be */
bool ensureMesh(vdm_MarcLib* p, const char* op)
{
    Impl* m = impl(p);
    // meshlater is 1 while the mesh is still to be built, 0 when nothing is left to do, and -1
    // after a failure. A failed build is not tried again; each later call reports the error anew.
    if (!m || m->meshlater == 0)
        return true;
    if (m->meshlater == 1)
    {
        buildMesh(p);
        vis_Connect* c = p->frame.connect;
        /* the element checks of Open pass again: the model is in memory */
        bool ok = c && placeElements(p);
        /* the mesh datasets were declared at Open from the model's counts */
        ok = ok && vdm_LibraryConnectHasCounts(c, (int)m->nodeIdOf.size(), (int)m->elems.size(),
                                               m->totalElemNodes);
        if (ok)
            vis_ConnectKernel(c, 0);
        m->meshlater = ok ? 0 : -1;
        if (ok)
            return true;
    }
    vdm_ReadFrameFail(&p->frame, op, SYS_ERROR_MEMORY, "Mesh not built");
    return false;
}

/* ------------------------------------------------------------ lifecycle */

void endIdTranValue(void* v)
{
    vis_IdTranEnd((vis_IdTran*)v);
}

// Releases what belongs to the open file: streams, datasets the library never received,
// sub-libraries and section tables. Datasets in the library still point at the position tables
// freed here, so Close has the library drop those pointers first.
void freeOpen(vdm_MarcLib* p)
{
    Impl* m = impl(p);
    for (size_t d = 0; d < m->dom.size(); d++)
        if (m->dom[d].io)
        {
            vdm_MarcLibioClose(m->dom[d].io);
            vdm_MarcLibioEnd(m->dom[d].io);
        }
    for (vdm_Dataset* ds : m->outside)
        vdm_DatasetEnd(ds);
    // Present only if Open stopped before the results were defined; otherwise the list is empty
    // and the library holds the datasets.
    for (const Pending& pd : m->pending)
        if (pd.nodal)
            vdm_DatasetEnd(pd.nodal);
    for (vdm_MarcLib* s : m->subs)
        vdm_MarcLibEnd(s);
    if (m->sectDict)
    {
        vsy_DictionaryForEach(m->sectDict, endIdTranValue);
        vsy_DictionaryEnd(m->sectDict);
    }
    if (m->gridfun)
        vis_GridFunEnd(m->gridfun);
    // Swapping in a fresh object resets the counters and maps in one step. The handles listed here
    // were made by Init or by the owner and are carried over; the assignment frees the groups,
    // tables and element results.
    Impl fresh;
    fresh.coordsys = m->coordsys;
    fresh.elemsets = m->elemsets;
    fresh.nodesets = m->nodesets;
    fresh.asurf = m->asurf;
    fresh.cpairs = m->cpairs;
    fresh.gprop = m->gprop;
    fresh.order = m->order;
    fresh.top = m->top;
    *m = std::move(fresh);
}

// Ends the objects and empties the table but keeps the table itself, which the next Open fills
// again.
void endTable(vsy_HashTable* t, void (*end)(void*))
{
    if (!t)
        return;
    vsy_HashTableForEach(t, end);
    vsy_HashTableClear(t);
}

void endCoordSys(void* v)
{
    vis_CoordSysEnd((vis_CoordSys*)v);
}

void endIdTran(void* v)
{
    vis_IdTranEnd((vis_IdTran*)v);
}

void endASurf(void* v)
{
    vis_ASurfEnd((vis_ASurf*)v);
}

void endCPair(void* v)
{
    vis_CPairEnd((vis_CPair*)v);
}

void clearModel(Impl* m)
{
    endTable(m->asurf, endASurf);
    endTable(m->cpairs, endCPair);
    endTable(m->coordsys, endCoordSys);
    endTable(m->elemsets, endIdTran);
    endTable(m->nodesets, endIdTran);
}

// Returns an open stream that the caller has to close and end, or NULL with the error already
// reported.
vdm_MarcLibio* openReader(vdm_MarcLib* p, const char* path)
{
    vdm_MarcLibio* io = vdm_MarcLibioBegin();
    if (!io)
    {
        vdm_ReadFrameFail(&topOf(p)->frame, "Open", SYS_ERROR_MEMORY, "filename= %s", path);
        return NULL;
    }
    int st = 0;
    vdm_MarcLibioOpen(io, path, &st);
    if (st != 0)
    {
        vdm_MarcLibioEnd(io);
        vdm_MarcLib* t = topOf(p);
        vdm_ReadFrameFail(&t->frame, "Open", st, "filename= %s", path);
        return NULL;
    }
    return io;
}

// Puts the domain number in front of the file name and leaves the directory alone: run/job with
// domain 2 becomes run/2job.
std::string domainPath(const char* path, int d)
{
    std::string s = path;
    size_t slash = s.rfind('/');
    std::string dir = slash == std::string::npos ? "" : s.substr(0, slash + 1);
    std::string rest = slash == std::string::npos ? s : s.substr(slash + 1);
    return dir + std::to_string(d) + rest;
}

// Makes the library for the mesh after a remesh. Options come from the library the caller opened,
// the increment state from the library scanned just before, since its last header belongs to the
// new mesh.
vdm_MarcLib* newSub(vdm_MarcLib* top, vdm_MarcLib* before)
{
    vdm_MarcLib* s = vdm_MarcLibBegin();
    if (!s)
        return NULL;
    Impl* sm = impl(s);
    Impl* bm = impl(before);
    sm->top = top;
    sm->numdomains = impl(top)->numdomains;
    sm->inc = bm->inc;
    s->frame.conv = top->frame.conv;
    s->frame.kept = top->frame.kept;
    memcpy(s->frame.iparam, top->frame.iparam, sizeof s->frame.iparam);
    s->frame.undefmode = top->frame.undefmode;
    s->frame.connmode = top->frame.connmode;
    s->frame.parent = &top->frame;
    s->frame.type = VDM_MARCLIB_TYPE;
    registerIncrement(sm, sm->inc.inc);
    // The sub-library is defined under the path of the top library, even where its data come from
    // a domain file.
    vdm_LibraryDef(s->frame.library, top->path, VDM_MARCLIB_TYPE);
    strncpy(s->path, top->path, sizeof s->path - 1);
    return s;
}

// Publishes a sub-library as a dataset of the top library, named REMESH.L:1, REMESH.L:2 and so on.
// The count before the append is the index of the new entry, which is what the frame needs to know
// it as a sub-library.
void addRemeshDataset(vdm_MarcLib* top, vdm_MarcLib* sub, int k)
{
    vdm_Dataset* ds = vdm_DatasetBegin();
    if (!ds)
        return;
    char name[32];
    snprintf(name, sizeof name, "REMESH.L:%d", k);
    vdm_DatasetDef(ds, name, 0, 0, 0, 0);
    vdm_DatasetSetLibObject(ds, sub);
    int n = 0;
    vdm_LibraryNumDataset(top->frame.library, &n);
    if (!appendDataset(top->frame.library, ds))
        return;
    top->frame.numdataset = n + 1;
    vdm_ReadFrameAddSubLib(&top->frame, n);
    /* the time of the sub-library's first result that carries one */
    vdm_Library* lib = sub->frame.library;
    int m = 0;
    vdm_LibraryNumDataset(lib, &m);
    for (int i = 0; i < m; i++)
    {
        vdm_Dataset* d = NULL;
        vdm_LibraryGetDataset(lib, i, &d);
        int idx[1] = {-1}, num = 0;
        if (d)
            vdm_DatasetSearchAttribute(d, "Time", 1, idx, &num);
        if (num > 0)
        {
            vdm_Attribute* att = NULL;
            vdm_DatasetGetAttribute(d, idx[0], &att);
            float t = 0;
            if (att)
            {
                vdm_AttributeFloat(att, &t);
                vdm_DatasetAddAttributefv(ds, "Time", 1, &t);
            }
            // One time is enough, so the search stops at the first dataset that has the attribute.
            break;
        }
    }
}

/* ---------------------------------------------------------------- reads */

void readNodalHalf(Impl* m, vdm_MarcLibio* io, int d, int64_t pos, int cplx, int ncomp,
                   int offset, float* out, int64_t lrec)
{
    Domain& D = m->dom[(size_t)d];
    int parts = cplx == 5 || cplx == 6 ? 2 : 1;
    vdm_MarcLibioSeek(io, pos);
    char name[64];
    int h[12];
    // The record header is read again to get the values per node. Anything but -1 in the seventh
    // integer means that no values follow.
    if (!readText(io, 48, name) || !readInts(io, 12, h) || h[6] != -1)
        return;
    int nvals = h[3];
    if (nvals < 1 || !fits(io, (int64_t)nvals, 1))
        return;
    // The second part of a complex record lies behind the values of all nodes, so a dataset
    // holding only that part skips the first block: 3 values for 100 nodes are 300.
    if ((cplx == 3 || cplx == 4) && !skip(io, mul(nvals, D.nnode)))
        return;
    std::vector<float> v((size_t)nvals);
    int keep = std::min(nvals, ncomp - offset);
    /* a word stream whose values all lie inside the file is read many
       nodes at a time */
    int64_t at0 = -1;
    if (io->form == 2)
        vdm_MarcLibioTell(io, &at0);
    const int64_t words = mul(parts, D.nnode, nvals);
    // Limits a read to 262144 values: with 3 values per node that is up to 87381 nodes. The upper
    // bound by the node count avoids a buffer larger than the block.
    const int chunk = std::max(1, std::min(D.nnode, (1 << 18) / nvals));
    if (at0 >= 0 && words < INT64_MAX / 4 && at0 + 4 * words <= io->size && D.nnode > 0)
        v.resize((size_t)nvals * (size_t)chunk);
    else
        at0 = -1;
    for (int part = 0; part < parts; part++)
        for (int n = 0; n < D.nnode; n++)
        {
            const float* vals = v.data();
            if (at0 < 0)
            {
                if (!readFloats(io, nvals, v.data()))
                    return;
            }
            else
            {
                const int j = n % chunk;
                if (j == 0 && !readFloats(io, std::min(chunk, D.nnode - n) * nvals, v.data()))
                    return;
                vals += (size_t)j * (size_t)nvals;
            }
            // File order is the order of the domain's node block. The id leads to the index in the
            // whole model, so nodes shared by domains are written to the same place.
            int id = D.nodeIds[(size_t)n];
            int at = m->nodeIndex.find(id);
            if (at <= 0)
                continue;
            /* only the dataset's own components: more values per node in
               the file would run into the next node */
            int64_t base = (int64_t)(at - 1) * ncomp * parts + part;
            for (int j = 0; j < keep; j++)
            {
                int64_t at = base + (int64_t)(offset + j) * parts;
                if (at >= 0 && at < lrec)
                    out[at] = vals[j];
            }
        }
}

void readNodal(vdm_MarcLib* p, int d, const ResPos* t, int cplx, float* out, int64_t lrec)
{
    Impl* m = impl(p);
    vdm_MarcLibio* io = m->dom[(size_t)d].io;
    if (!io || d >= (int)t->pos.size())
        return;
    // The two records are independent: a result may have only its first three components, only the
    // last three, or both. Whatever is absent stays zero.
    if (t->pos[(size_t)d] != -1)
        readNodalHalf(m, io, d, t->pos[(size_t)d], cplx, t->ncomp, 0, out, lrec);
    if (t->code2[(size_t)d] != 0)
        readNodalHalf(m, io, d, t->pos2[(size_t)d], cplx, t->ncomp, 3, out, lrec);
}

/* Points to nodes of one element type: E holds a row of `len` weights per
   node in kit node order; slot maps a file point to its kit-order point. */
struct Extrap
{
    int dim = 0; /* 0: no matrix, the nodes get the average of the points */
    int len = 0, nodes = 0, npts = 0;
    std::vector<double> E;
    const int* slot = NULL;
};

/* The file's point order where it is not the kit's */
const int* marcPointOrder(int shape, int npts)
{
    static const int tri7[7] = {0, 6, 4, 5, 3, 1, 2};
    static const int tet4[4] = {3, 0, 1, 2};
    static const int wedge21[21] = {4, 3,  1, 5,  2,  6,  0,  11, 10, 8, 12,
                                    9, 13, 7, 18, 17, 15, 19, 16, 20, 14};
    static const int wedge6[6] = {1, 2, 0, 4, 5, 3};
    if (shape == SYS_SHAPE_TRIANGLE && npts == 7)
        return tri7;
    if (shape == SYS_SHAPE_TETRAHEDRON && npts == 4)
        return tet4;
    if (shape == SYS_SHAPE_PENTAHEDRON && npts == 21)
        return wedge21;
    if (shape == SYS_SHAPE_PENTAHEDRON && npts == 6)
        return wedge6;
    return NULL;
}

/* The matrix of an element type whose rule has `rule` points of which the
   file gives `npts`; no matrix when the file has fewer points than the rule,
   for fewer points than the linear element has corners (no fit exists), or
   where the kit cannot build one. */
void extrapFor(const Elem& el, int npts, int rule, bool fixedOnes, Extrap& x)
{
    x.dim = 0;
    int dim = el.shape == SYS_SHAPE_LINE                                              ? 1
              : el.shape == SYS_SHAPE_TRIANGLE || el.shape == SYS_SHAPE_QUADRILATERAL ? 2
              : el.shape >= SYS_SHAPE_TETRAHEDRON && el.shape <= SYS_SHAPE_HEXAHEDRON ? 3
                                                                                      : 0;
    // In these cases dim stays 0 and the caller spreads the average of the points over the nodes.
    if (!dim || npts < rule || rule < 2)
        return;
    int nodes = 0;
    vis_ElemNodeNum(el.shape, el.maxi, el.maxj, el.maxk, &nodes);
    int corners = 0;
    vis_ElemNodeNum(el.shape, 2, 0, 0, &corners);
    // The topology must give the same node count as the element has, since one matrix row is made
    // per node. A quadrilateral with 1 point fails the corner test, as 1 is below 4.
    if (nodes != el.nn || nodes < 1 || rule < corners)
        return;
    // The row length must match the array types in extrapApply, 3, 16 or 64 by dimension; the
    // matrix is addressed with this stride.
    const int len = dim == 1 ? 3 : dim == 2 ? 16 : 64;
    x.E.assign((size_t)nodes * len, 0.0);
    x.len = len;
    x.nodes = nodes;
    x.npts = rule;
    x.slot = marcPointOrder(el.shape, rule);
    const bool linear = el.maxi == 0 || el.maxi == 2;
    if (fixedOnes && linear && el.maxj == 0 && el.maxk == 0 &&
        ((el.shape == SYS_SHAPE_LINE && rule == 2) ||
         (el.shape == SYS_SHAPE_QUADRILATERAL && rule == 4) ||
         (el.shape == SYS_SHAPE_HEXAHEDRON && rule == 8)))
    {
        static const int quadP[4] = {0, 1, 3, 2};
        static const int hexQ[8] = {0, 1, 3, 2, 4, 5, 7, 6};
        // Each row sums to one, so a constant field stays constant: 1.365 - 0.365, 1.5475 - 3 x
        // 0.1825 and 1.63875 - 7 x 0.09125 are all 1.
        static const double diag[3] = {1.365, 1.5475, 1.63875};
        static const double off[3] = {-0.365, -0.1825, -0.09125};
        for (int i = 0; i < rule; i++)
        {
            // The points run row by row while the nodes run around the element, so the column of
            // the nearest point is looked up: the third node of a quadrilateral takes point 3, the
            // fourth takes point 2.
            int col = dim == 1 ? i : dim == 2 ? quadP[i] : hexQ[i];
            for (int k = 0; k < rule; k++)
                x.E[(size_t)i * len + k] = k == col ? diag[dim - 1] : off[dim - 1];
        }
        x.dim = dim;
        return;
    }
    // Starts as an error, so a matrix is used only if the kit clears it.
    int err = 1;
    if (dim == 1)
        vis_LineGaussExtrap(1, rule, el.maxi, x.E.data(), &err);
    else if (dim == 2)
        vis_SurfGaussExtrap(1, rule, el.shape, el.maxi, el.maxj, x.E.data(), &err);
    else
        vis_SolidGaussExtrap(rule, el.shape, el.maxi, el.maxj, el.maxk, x.E.data(), &err);
    if (!err)
        x.dim = dim;
}

/* nd = E times pt, nv values a point and a node */
void extrapApply(const Extrap& x, int nv, const double* pt, double* nd)
{
    if (x.dim == 1)
        vis_LineGaussExtrapApply(x.npts, x.nodes, nv, (const double(*)[3])x.E.data(), pt, nd);
    else if (x.dim == 2)
        vis_SurfGaussExtrapApply(x.npts, x.nodes, nv, (const double(*)[16])x.E.data(), pt, nd);
    else
        vis_SolidGaussExtrapApply(x.npts, x.nodes, nv, (const double(*)[64])x.E.data(), pt, nd);
}

// Builds a right-handed triad from two direction vectors and returns it as a rotation vector in
// degrees. The second vector need not be at a right angle to the first: a = (1, 0, 0) and b = (1,
// 1, 0) give rows a, (0, 1, 0) and (0, 0, 1).
void rotAngles(const float* six, float* three)
{
    double a[3] = {six[0], six[1], six[2]}, b[3] = {six[3], six[4], six[5]};
    double m9[9] = {0};
    double la = sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    double lb = sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    if (la > 0 && lb > 0)
    {
        for (double& x : a)
            x /= la;
        double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                       a[0] * b[1] - a[1] * b[0]};
        double lc = sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        if (lc > 0)
            for (double& x : c)
                x /= lc;
        double ca[3] = {c[1] * a[2] - c[2] * a[1], c[2] * a[0] - c[0] * a[2],
                        c[0] * a[1] - c[1] * a[0]};
        for (int k = 0; k < 3; k++)
        {
            m9[k] = a[k];
            m9[3 + k] = ca[k];
            m9[6 + k] = c[k];
        }
    }
    double v[3];
    vut_rotMatToVec(m9, v);
    for (int k = 0; k < 3; k++)
        three[k] = (float)(v[k] * 180.0 / M_PI);
}

// Reads one domain's element records from the stored position, brings the group's values into kit
// order, takes them to the nodes unless points are wanted, and writes them at the element's
// offset. Records are consumed in full and in order, whether used or not, because nothing else
// marks where the next one starts.
void readElem(vdm_MarcLib* p, int d, const ResPos* t, int cplx, bool points, float* out,
              int64_t lrec, int part)
{
    Impl* m = impl(p);
    if (d >= (int)t->pos.size() || t->pos[(size_t)d] < 0 || !t->group)
        return;
    vdm_MarcLibio* io = m->dom[(size_t)d].io;
    Domain& D = m->dom[(size_t)d];
    if (!io)
        return;
    const Group* g = t->group;
    int parts = cplx == 5 || cplx == 6 ? 2 : 1;
    vdm_MarcLibioSeek(io, t->pos[(size_t)d]);
    bool rot = false;
    {
        char nm[16];
        vdm_DatasetPrefixName(g->prefix, nm);
        rot = strcmp(nm, "ROT_ANG") == 0;
    }
    const int ncomp = g->ncomp;
    const int stored = g->stored;
    const bool fixedOnes = (p->frame.conv & 0x200000) != 0;
    int lastType = -1, r = 0;
    Extrap ex;
    std::vector<double> dpts, dnodes;
    std::vector<float> vals, pts, nodesv;
    for (int i = 0; i < D.nelem; i++)
    {
        int64_t gpos = D.elemoffset + i;
        int idx = gpos < (int64_t)m->posIndex.size() ? m->posIndex[(size_t)gpos] : 0;
        int npts = D.neip, nv = D.npost;
        const std::vector<int>* layout = NULL;
        int type = idx > 0 ? m->elems[(size_t)idx - 1].type : 0;
        if (p->revision == 13)
        {
            auto it = m->layouts.find(type);
            if (it != m->layouts.end())
            {
                layout = &it->second;
                npts = (*layout)[0];
                nv = (*layout)[1];
            }
        }
        if (idx <= 0)
        {
            // A deleted element, or one unknown to the model, still has its values in the file and
            // they have to be passed over.
            if (!skip(io, mul(npts, nv)))
                return;
            continue;
        }
        const Elem& el = m->elems[(size_t)idx - 1];
        // The matrix depends on the type, so it is made anew only when the type changes from one
        // element to the next.
        if (el.type != lastType)
        {
            lastType = el.type;
            const int rule = el.neip > 0 ? el.neip : 1;
            // Uses no more points than both the file and the element's rule provide. Further
            // points are read below but dropped.
            r = std::min(npts, rule);
            ex.dim = 0;
            if (!points)
                extrapFor(el, npts, rule, fixedOnes, ex);
        }
        if (!fits(io, mul(npts, nv), 1))
            return;
        int sections = t->secmode == -4 ? g->sections() : 1;
        // Zeroed for each element, so components that the file does not carry come out as zero
        // instead of keeping the previous element's values.
        pts.assign((size_t)ncomp * r * sections, 0.0f);
        vals.resize((size_t)nv);
        for (int j = 0; j < npts; j++)
        {
            if (nv > 0 && !readFloats(io, nv, vals.data()))
                return;
            if (j >= r)
                continue;
            int layer = 0, prevLayer = -1;
            for (size_t k = 0; k < g->members.size(); k++)
            {
                const Member& mb = g->members[k];
                int lay = mb.code / 1000;
                // Counts layers by change of number, not by the number itself: layers 1, 3 and 5
                // become 0, 1 and 2. This relies on the members being sorted by code.
                if (k > 0 && lay != prevLayer)
                    layer++;
                prevLayer = lay;
                int slot = mb.pos;
                if (layout)
                {
                    slot = -1;
                    // With a layout the place of a value depends on the element type, so the code
                    // is looked up in the type's list; index 2 of the list is value 0. A code that
                    // the type does not carry leaves the slot at -1.
                    for (size_t s = 2; s < layout->size(); s++)
                        if ((*layout)[s] == mb.code)
                            slot = (int)s - 2;
                }
                if (slot < 0 || slot >= nv)
                    continue;
                /* layer 0 beside numbered layers is not a section of its
                   own; no layer may write past the sections */
                int sec = layer - (g->layer0 && g->layers.size() > 1 ? 1 : 0);
                // With layer 0 and one numbered layer there is one section, and it belongs to the
                // numbered layer. Values of layer 0 get -1 and are dropped; without this they
                // would compete for the same place.
                if (sections == 1)
                    sec = g->layer0 && g->layers.size() > 1 ? (lay == 0 ? -1 : 0) : 0;
                if (sec < 0 || sec >= sections)
                    continue;
                const vdm_MarcPostCode* row = vdm_MarcPostCodeRow(mb.code % 1000);
                int comp = row ? row->comp - 1 : 0;
                if (comp < 0 || comp >= ncomp)
                    continue;
                // Points are put into kit order only if a matrix will use them. For averaging and
                // for results at points the file's order stays.
                const int at = ex.dim && ex.slot ? ex.slot[j] : j;
                pts[((size_t)at + (size_t)r * sec) * ncomp + comp] = vals[(size_t)slot];
            }
        }
        int ents = points ? r : el.nn;
        nodesv.assign((size_t)ncomp * ents * sections, 0.0f);
        for (int s = 0; s < sections; s++)
        {
            const float* src = pts.data() + (size_t)r * s * ncomp;
            float* dst = nodesv.data() + (size_t)ents * s * ncomp;
            if (points)
            {
                if (r > 0)
                    memcpy(dst, src, sizeof(float) * (size_t)r * ncomp);
            }
            else if (ex.dim)
            {
                dpts.assign(src, src + (size_t)r * ncomp);
                dnodes.resize((size_t)ents * ncomp);
                extrapApply(ex, ncomp, dpts.data(), dnodes.data());
                for (size_t k = 0; k < dnodes.size(); k++)
                    dst[k] = (float)dnodes[k];
            }
            else
                for (int c = 0; c < ncomp; c++)
                {
                    double sum = 0;
                    for (int b = 0; b < r; b++)
                        sum += src[(size_t)b * ncomp + c];
                    // Without a matrix the nodes of the element get the mean of its points: 2, 4,
                    // 6 and 8 give 5 at each node.
                    float avg = r > 0 ? (float)(sum / r) : 0.0f;
                    for (int a = 0; a < ents; a++)
                        dst[(size_t)a * ncomp + c] = avg;
                }
        }
        int64_t first = points ? m->eipStart[(size_t)idx - 1] : m->enStart[(size_t)idx - 1];
        // Works because the number of sections is the same for the whole dataset: an element whose
        // nodes start at 8, with 6 stored components and 2 sections, begins at 96.
        int64_t offset = first * stored * sections;
        int64_t running = 0;
        float three[3];
        for (int s = 0; s < sections; s++)
            for (int a = 0; a < ents; a++)
            {
                const float* v = nodesv.data() + ((size_t)s * ents + a) * ncomp;
                if (rot && ncomp == 6)
                {
                    rotAngles(v, three);
                    v = three;
                }
                for (int c = 0; c < stored; c++)
                {
                    int64_t at = (offset + running + c) * parts + part;
                    // The bound protects the caller's array, and components beyond those the file
                    // gives are written as zero.
                    if (at >= 0 && at < lrec)
                        out[at] = c < ncomp ? v[c] : 0.0f;
                }
                running += stored;
            }
    }
}

// Gathers a result from the domains one after the other. Each writes only the nodes or elements it
// has, so the order matters just where domains share a node.
void readResult(vdm_MarcLib* p, vdm_Dataset* ds, const ResPos* t, float* out, int64_t lrec)
{
    Impl* m = impl(p);
    int cplx = 0;
    vdm_DatasetGetComplex(ds, &cplx);
    int ent = 0, sub = 0;
    vdm_DatasetEntType(ds, &ent, &sub);
    char name[VDM_NAME_MAX];
    vdm_DatasetGetName(ds, name);
    vdm_MarcLib* top = topOf(p);
    for (int d = 0; d < numDomains(m) && d < (int)m->dom.size(); d++)
    {
        snprintf(top->frame.progtext, sizeof top->frame.progtext, "%s", name);
        if (top->frame.progfunc)
            top->frame.progfunc(top, top->frame.progdata);
        if (top->frame.abortflag)
        {
            top->frame.abortflag = 0;
            return;
        }
        if (t->kind == 3000)
            readNodal(p, d, t, cplx, out, lrec);
        else if (t->kind < 0)
        {
            bool points = sub == 12;
            readElem(p, d, t, cplx, points, out, lrec, 0);
            if (cplx == 5 || cplx == 6)
            {
                // The imaginary part was kept outside the library under the same name. It is read
                // in a second pass with part 1, which fills the odd entries between the real ones.
                auto it = m->outsideDict.find(name);
                if (it != m->outsideDict.end())
                {
                    void* obj = NULL;
                    vdm_DatasetGetObject(it->second, &obj);
                    if (obj)
                        readElem(p, d, (const ResPos*)obj, cplx, points, out, lrec, 1);
                }
            }
        }
    }
}
} // namespace vdm_marclib_detail

using namespace vdm_marclib_detail;

vdm_MarcLib* vdm_MarcLibBegin(void)
{
    vdm_MarcLib* p = (vdm_MarcLib*)vut_mallocMem(sizeof(vdm_MarcLib));
    if (p == NULL)
    {
        vut_reportError("MarcLib", SYS_ERROR_MEMORY, "Creation Failure");
        return NULL;
    }
    vdm_MarcLibInit(p);
    return p;
}

// Prepares a library for Open. The memory is cleared first, so if the Impl can't be allocated impl
// is NULL, which Open, Term and ReadDataset test for.
void vdm_MarcLibInit(vdm_MarcLib* p)
{
    if (p == NULL)
    {
        vut_reportError("MarcLib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof *p);
    vdm_ReadFrameInit(&p->frame, "MarcLib", 0x10 | 0x800 | 0x100000 | 0x200000,
                      VDM_READFRAME_STATUS_ONE_OPERATION);
    p->frame.library = vdm_LibraryBegin();
    Impl* m = new (std::nothrow) Impl;
    p->impl = m;
    if (!m)
        return;
    m->coordsys = vsy_HashTableBegin();
    m->elemsets = vsy_HashTableBegin();
    m->nodesets = vsy_HashTableBegin();
    m->asurf = vsy_HashTableBegin();
    m->cpairs = vsy_HashTableBegin();
    m->gprop = vis_GPropBegin();
    m->order = vdm_ConnOrderBegin();
    if (m->gprop)
    {
        vis_GPropSetValuec(m->gprop, 5, "Marc");
        vis_GPropSetValuei(m->gprop, 2, VDM_MARCLIB_TYPE);
    }
}

// Closes an open file, then frees what Close leaves for the next Open: the tables, the kit objects
// and the library. Pointers are set to NULL after use, so a second call finds nothing to end.
void vdm_MarcLibTerm(vdm_MarcLib* p)
{
    if (p == NULL)
        return;
    if (p->frame.type)
        vdm_MarcLibClose(p);
    Impl* m = impl(p);
    if (m)
    {
        freeOpen(p);
        // The objects in the tables must be ended before the tables themselves, since ending a
        // table only releases the table.
        clearModel(m);
        if (m->coordsys)
            vsy_HashTableEnd(m->coordsys);
        if (m->elemsets)
            vsy_HashTableEnd(m->elemsets);
        if (m->nodesets)
            vsy_HashTableEnd(m->nodesets);
        if (m->asurf)
            vsy_HashTableEnd(m->asurf);
        if (m->cpairs)
            vsy_HashTableEnd(m->cpairs);
        if (m->gprop)
            vis_GPropEnd(m->gprop);
        if (m->order)
            vdm_ConnOrderEnd(m->order);
        delete m;
    }
    p->impl = NULL;
    if (p->frame.connect && !p->frame.connmode)
        vis_ConnectEnd(p->frame.connect);
    p->frame.connect = NULL;
    if (p->frame.library)
        vdm_LibraryEnd(p->frame.library);
    p->frame.library = NULL;
}

void vdm_MarcLibEnd(vdm_MarcLib* p)
{
    if (p == NULL)
        return;
    vdm_MarcLibTerm(p);
    vut_freeMem(p);
}

int vdm_MarcLibError(vdm_MarcLib* p)
{
    return vdm_ReadFrame_Error(p);
}

void vdm_MarcLibDataFun(vdm_MarcLib* p, vdm_DataFun* df)
{
    vdm_ReadFrameDataFun(p, df);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_MarcLibOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_MarcLibClose);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_MarcLibReadDataset);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_MarcLibAppend);
    vdm_DataFunSet(df, 19, (vdm_SlotFunc)vdm_MarcLibGetConnect);
    vdm_DataFunSet(df, 20, (vdm_SlotFunc)vdm_ReadFrame_LibDataset);
}

/* one library's scan of one stream; returns the library that continues
   after a new mesh, or NULL when the stream is done */
vdm_MarcLib* scanChain(vdm_MarcLib* top, vdm_MarcLib* lib, int d, const std::string& file,
                       vdm_MarcLibio* io, size_t* next)
{
    Impl* tm = impl(top);
    for (;;)
    {
        // newmesh was set by the scan that just stopped. It is cleared here so that the same
        // remesh is not followed twice.
        Impl* m = impl(lib);
        if (!m->newmesh)
            return NULL;
        int64_t pos = -1;
        // The stream stands just behind the increment header that announced the mesh. The next
        // library opens the file itself and starts there, so each library keeps a stream of its
        // own for later reads.
        vdm_MarcLibioTell(io, &pos);
        m->newmesh = false;
        if (pos < 0)
        {
            failOpen(top, SYS_ERROR_FORMAT, "Corrupt file detected");
            return NULL;
        }
        vdm_MarcLib* sub = NULL;
        // The first domain creates the sub-libraries and the later ones reuse them: the second
        // remesh of each domain file goes into the same library.
        if (*next < tm->subs.size())
            sub = tm->subs[*next];
        else
        {
            sub = newSub(top, lib);
            if (!sub)
                return NULL;
            tm->subs.push_back(sub);
        }
        (*next)++;
        Impl* sm = impl(sub);
        sm->numdomains = tm->numdomains;
        sm->inc = m->inc;
        domain(sm, d);
        vdm_MarcLibio* sio = openReader(sub, file.c_str());
        if (!sio)
            return NULL;
        sm->dom[(size_t)d].io = sio;
        scan(sub, d, sio, pos);
        lib = sub;
        io = sio;
    }
}

// Scans the whole file chain first and defines datasets afterwards, because domains and remeshes
// add to the counts. State left by an earlier open is released before anything is read.
void vdm_MarcLibOpen(vdm_MarcLib* p, int domainarg, const char* path, int libtype)
{
    vdm_ReadFrame* f = &p->frame;
    if (!vdm_ReadFrameOpenFront(f, domainarg, libtype, VDM_MARCLIB_TYPE))
        return;
    Impl* m = impl(p);
    if (path == NULL || m == NULL || f->library == NULL)
    {
        vdm_ReadFrameFail(f, "Open", SYS_ERROR_FILE, "filename= %s", path ? path : "");
        return;
    }
    freeOpen(p);
    clearModel(m);
    m->top = NULL;
    vdm_LibraryDef(f->library, path, VDM_MARCLIB_TYPE);
    strncpy(p->path, path, sizeof p->path - 1);
    p->path[sizeof p->path - 1] = '\0';
    memset(p->title, 0, sizeof p->title);
    memset(p->revtext, 0, sizeof p->revtext);
    f->numnp = f->numel = 0;
    vdm_MarcLibio* io = openReader(p, path);
    if (!io)
        return;
    f->type = VDM_MARCLIB_TYPE;
    f->stage = 1;
    // The Impl owns the stream from here on, so any later return leaves it to freeOpen.
    domain(m, 0).io = io;
    scan(p, 0, io, 0);
    size_t next = 0;
    if (m->numdomains > 1)
    {
        /* the top-level file named the domains: each has its own file */
        m->newmesh = false;
        for (int d = 0; d < m->numdomains; d++)
        {
            std::string file = domainPath(path, d + 1);
            vdm_MarcLibio* dio = openReader(p, file.c_str());
            if (!dio)
                break;
            // The top-level stream is given up only when the first domain file could be opened,
            // since both use slot 0.
            if (d == 0)
            {
                vdm_MarcLibioClose(io);
                vdm_MarcLibioEnd(io);
                m->dom[0].io = NULL;
            }
            domain(m, d).io = dio;
            scan(p, d, dio, 0);
            // Each domain walks the list of sub-libraries from its start.
            next = 0;
            scanChain(p, p, d, file, dio, &next);
            if (f->abortflag)
                break;
        }
    }
    else
        scanChain(p, p, 0, path, io, &next);

    std::vector<vdm_MarcLib*> libs = {p};
    libs.insert(libs.end(), m->subs.begin(), m->subs.end());
    for (size_t k = 0; k < libs.size(); k++)
    {
        vdm_MarcLib* lib = libs[k];
        if (!defineDatasets(lib))
            return;
        if (!(f->conv & 0x100000))
            linkComplex(lib);
        // k counts from 1 for sub-libraries, as entry 0 of the list is the top library. Their
        // datasets are defined first, because the time of the remesh is taken from them.
        if (lib != p)
            addRemeshDataset(p, lib, (int)k);
        f->stage = 2;
        f->progtext[0] = '\0';
        f->current = f;
        if (f->progfunc)
            f->progfunc(p, f->progdata);
        if (f->abortflag)
        {
            f->abortflag = 0;
            return;
        }
        f->stage = 3;
    }
}

// The order matters: the library drops its pointers to the position tables and sub-libraries, the
// frame forgets its sub-libraries, and only then is the memory behind them freed.
void vdm_MarcLibClose(vdm_MarcLib* p)
{
    if (!vdm_ReadFrameCloseFront(&p->frame))
        return;
    Impl* m = impl(p);
    /* the dataset list stays until the next open; the position tables
       and sub-libraries its datasets point at go with the file */
    if (p->frame.library)
    {
        vdm_LibraryFreeObjects(p->frame.library, NULL);
        vdm_LibraryFreeLibObjects(p->frame.library, NULL);
    }
    vdm_ReadFrameFreeSubLibs(&p->frame);
    if (m)
    {
        freeOpen(p);
        clearModel(m);
    }
    if (p->frame.connect && !p->frame.connmode)
        vis_ConnectEnd(p->frame.connect);
    p->frame.connect = NULL;
    p->frame.numnp = p->frame.numel = 0;
}

void vdm_MarcLibAppend(vdm_MarcLib* p, const char* path, int libtype)
{
    (void)path;
    (void)libtype;
    vdm_ReadFrameFail(&p->frame, "Append", SYS_ERROR_OPERATION, "Not supported");
}

void vdm_MarcLibGetConnect(vdm_MarcLib* p, vis_Connect** connect)
{
    // The current frame may belong to a sub-library. The cast from the frame to its library relies
    // on the frame being the first member of vdm_MarcLib.
    vdm_MarcLib* c = (vdm_MarcLib*)(p->frame.current ? p->frame.current : &p->frame);
    vdm_marclib_detail::ensureMesh(c, "GetConnect");
    vdm_ReadFrame_GetConnect(p, connect);
}

// Finds the source of a dataset by its object and kind. Datasets with a position table are read
// from the file; the others are answered from memory, and the mesh is built only when none of the
// cheaper cases fits.
void vdm_MarcLibReadDataset(vdm_MarcLib* p, int idst, void* values)
{
    if (vdm_ReadFrameReadFront(&p->frame, "ReadDataset", idst, 0, NULL, values, NULL, 0) != 0)
        return;
    vdm_MarcLib* c = (vdm_MarcLib*)(p->frame.current ? p->frame.current : &p->frame);
    Impl* m = impl(c);
    vdm_Dataset* ds = NULL;
    vdm_LibraryGetDataset(c->frame.library, idst, &ds);
    if (!ds || !m)
        return;
    char name[VDM_NAME_MAX];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(ds, name, &lrec, &nrow, &ncol, &type);
    // A dataset without a type, such as the entry for a sub-library, has no values to fill.
    if (type == 0)
        return;
    size_t bytes = (type == SYS_DOUBLE ? 8 : 4) * (size_t)(lrec > 0 ? lrec : 0);
    if (type == SYS_COMPLEX)
        bytes *= 2;
    // The readers write only what the file provides, so the array is cleared first. For 10 complex
    // values that is 10 x 4 x 2 = 80 bytes.
    memset(values, 0, bytes);
    void* obj = NULL;
    vdm_DatasetGetObject(ds, &obj);
    if (obj)
    {
        // The readers count single floats, so a complex record is twice as long for them.
        int64_t n = lrec * (type == SYS_COMPLEX ? 2 : 1);
        readResult(c, ds, (const ResPos*)obj, (float*)values, n);
        return;
    }
    int kind = 0, id1 = 0, id2 = 0, id3 = 0, filled = 0;
    vdm_DatasetKind(ds, &kind);
    vdm_DatasetIds(ds, &id1, &id2, &id3);
    if (kind == 1012 && lrec >= 14)
    {
        int* v = (int*)values;
        v[0] = c->frame.numnp;
        v[1] = c->frame.numel;
        v[2] = m->shellflag;
        v[8] = m->further[0];
        v[9] = m->further[1];
        v[10] = m->planar;
        v[11] = m->further[2];
        v[13] = VDM_MARCLIB_TYPE;
        return;
    }
    if (kind == -100 || kind == -200 || kind == -300 || kind == -400 || kind == -500 ||
        kind == -600)
    {
        readHistory(c, kind, name, (float*)values, lrec);
        return;
    }
    // Section tables hold the same number for all elements, so the name alone is enough to fill
    // them.
    if (kind == 5105)
    {
        auto it = m->sectWords.find(name);
        int* v = (int*)values;
        for (int64_t e = 0; it != m->sectWords.end() && e < lrec; e++)
            v[e] = it->second;
        return;
    }
    // A text record seen as characters: the title from 0, a name at 80 and the revision at 96. The
    // size test makes sure that 112 bytes are there, and the copies omit the end mark because the
    // array is already zero.
    if (kind == 1013 && lrec * 4 >= 112)
    {
        char* t = (char*)values;
        memcpy(t, c->title, strnlen(c->title, 80));
        memcpy(t + 80, "MARC", 4);
        memcpy(t + 96, c->revtext, strnlen(c->revtext, 15));
        return;
    }
    if (!ensureMesh(c, "ReadDataset"))
        return;
    vdm_LibraryReadModelDataset(c->frame.connect, m->coordsys, m->elemsets, m->nodesets, NULL,
                                NULL, NULL, NULL, NULL, NULL, NULL, NULL, m->asurf, m->cpairs, NULL,
                                m->gprop, NULL, kind, id1, (c->frame.conv & 0x10) != 0, values,
                                &filled);
}
