/* vdm_anslib.cpp - reader of ANSYS binary results files. */
#include "vdm_anslib.h"

#include "vdm_anselemtab.h"
#include "vdm_attribute.h"

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vis_connect.h"
#include "vis_shape.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace vdm_anslib_detail
{
/* what a result dataset needs to be read */
struct Desc
{
    int kind;      /* 0 model, -1 nodal solution, -4 element result */
    int model;     /* model datasets: 1 X.N, 2 NID.N, 3 EID.E */
    int64_t set;   /* the set's position */
    int ptr[2];    /* the record, relative to the set */
    int width;     /* values per node in the record */
    int first;     /* the group's first value in a node's values */
    int count;     /* values of the group */
    // Columns of the dataset; may exceed count, and readNodal then writes 0 in the extra columns.
    int ncol;
};

// All that Open learns from the file and the read calls use later. desc[i] describes dataset i of
// the library, so both must grow together, as addDataset sees to. readModel fills the node and
// element tables, declareSets adds the solution descriptions; the next Open replaces the whole
// object by an empty one.
struct Impl
{
    std::vector<int> nod;      /* node record: numbers in storage order */
    std::vector<int> elm;      /* element numbers in element order */
    std::vector<int> locnum;   /* node numbers in location order */
    std::vector<double> xyz;   /* coordinates in location order */
    std::unordered_map<int, int> locindex; /* number -> location index */
    std::vector<Desc> desc;
    /* element types by number: routine, nodes of the element record,
       result nodes, KEYOPT(3) */
    std::vector<int> etyRoutine, etyNodes, etyResultNodes, etyKeyopt3;
    std::vector<int> elemType;        /* per element, its type number */
    std::vector<int> elemNodes;       /* per element, nodes in its record */
    // Running sum of elemNodes: elements of 8 and 4 nodes start at 0 and 8, with a total of 12. It
    // places an element both in elemNodeNums and in the rows of the stress dataset.
    std::vector<int64_t> elemStart;   /* per element, its first element node */
    std::vector<int> elemNodeNums;    /* node numbers of the element records */
    int64_t elemNodeTotal = 0;
    bool stressElements = false;      /* solids or links whose stress is read */
    /* the time attribute every dataset of the set being declared gets */
    const char* timeName = NULL;
    float timeValue = 0;
};

/* element class of a routine (1 solid, 5 link, ...); 0 when unknown */
int elemClass(int r)
{
    const vdm_ANSElemEntry* e = vdm_ANSElemTable(r);
    return e ? e->col[4] : 0;
}

bool isSolid(int r)
{
    return elemClass(r) == 1;
}

/* layered solids keep their values per layer: not read here */
bool isLayeredSolid(int r, int keyopt3)
{
    return r == 190 || r == 191 || r == 46 || ((r == 185 || r == 186) && keyopt3 == 1);
}

/* degree-of-freedom codes 1..48: label, dataset prefix (none: not offered),
   columns of the dataset the code starts (0: joins the code before) */
struct Dof
{
    const char* label;
    const char* prefix;
    int ncol;
};
// Code k sits at index k - 1, so entries may not be moved. declareSets gathers a starting code and
// the zero-column codes of the same prefix after it: UX to ROTZ become one D dataset of six
// columns. A null prefix hides a code.
const Dof kDof[48] = {
    {"UX", "D", 6},       {"UY", "D", 0},      {"UZ", "D", 0},      {"ROTX", "D", 0},
    {"ROTY", "D", 0},     {"ROTZ", "D", 0},    {"AX", "MAG_POT", 3}, {"AY", "MAG_POT", 0},
    {"AZ", "MAG_POT", 0}, {"VX", "V", 3},      {"VY", "V", 0},      {"VZ", "V", 0},
    {" ", NULL, 1},       {" ", NULL, 1},      {" ", NULL, 1},      {"WARP", NULL, 1},
    {" ", NULL, 1},       {" ", NULL, 1},      {"PRES", "PRES", 1}, {"TEMP", "TEMP", 1},
    {"VOLT", "VOLT", 1},  {"MAG", "MAG_POT.SCALAR", 1}, {"ENKE", "TURB_KE", 1},
    {"ENDS", "TURB_ED", 1}, {"DENS", "DENS", 1}, {"VISC", "VISC", 1}, {"COND", "COND", 1},
    {"EVIS", "VISC.EFF", 1}, {"ECON", "COND.EFF", 1}, {"TTOT", "TEMP.TOT", 1},
    {"STRM", "STREAM", 1}, {"PCOE", "PRES_COEF", 1}, {"MACH", "MACH", 1},
    {"PTOT", "PRES.TOT", 1}, {"HFLU", "HEAT_FLUX", 1}, {"HFLM", "FILM_COEF", 1},
    {"YPLU", "YPLUS", 1}, {"TAUW", "UTAU", 1},   {" ", NULL, 1},      {" ", NULL, 1},
    {" ", NULL, 1},       {" ", NULL, 1},      {"CURR", "J", 1},    {"EMF", NULL, 1},
    {" ", NULL, 1},       {" ", NULL, 1},      {" ", NULL, 1},      {" ", NULL, 1},
};

Impl* impl(vdm_ANSLib* p)
{
    return (Impl*)p->impl;
}

// Low word first. The casts through uint32_t keep a negative low word from spreading its sign into
// the high half: {-1, 0} gives 4294967295, {0, 1} gives 4294967296.
int64_t pair64(const int w[2])
{
    return (int64_t)(((uint64_t)(uint32_t)w[1] << 32) | (uint32_t)w[0]);
}

void fail(vdm_ANSLib* p, int code, const char* text)
{
    vdm_ReadFrameFail(&p->frame, "_OpenRST", code, "%s", text);
}

/* a count from the file is usable when the file could hold it */
bool fits(const vdm_ANSLib* p, int64_t n)
{
    // limit is the word count that Open gets from totalWords; callers test here before they
    // allocate from a count in the file. Negative counts fail too.
    return n >= 0 && n <= p->limit;
}

/* text of words, reversed within each word when the file says so */
void wordText(const vdm_ANSLib* p, const int* w, int nw, char* out)
{
    for (int i = 0; i < nw; i++)
    {
        char c[4];
        memcpy(c, &w[i], 4);
        for (int k = 0; k < 4; k++)
            out[4 * i + k] = p->revstrings ? c[3 - k] : c[k];
    }
    out[4 * nw] = '\0';
    // Zero bytes inside become blanks so that they do not cut the text short; trailing blanks are
    // then removed. A blank word thus ends as an empty string, which declareSets takes as the end
    // of its label list.
    for (int i = 0; i < 4 * nw; i++)
        if (out[i] == '\0' || !isprint((unsigned char)out[i]))
            out[i] = ' ';
    for (int i = 4 * nw - 1; i >= 0 && out[i] == ' '; i--)
        out[i] = '\0';
}

bool seek(vdm_ANSLib* p, const int ptr[2], int64_t base)
{
    // Splits the base into low and high word, the reverse of pair64.
    int b[2] = {(int)(uint32_t)(uint64_t)base, (int)(uint32_t)((uint64_t)base >> 32)};
    int err = 0;
    vdm_ANSLibioSeek(p->io, ptr, b, &err);
    return err == 0;
}

bool seek32(vdm_ANSLib* p, int ptr, int64_t base)
{
    int w[2] = {ptr, 0};
    return seek(p, w, base);
}

/* one integer record of at most cap values */
bool readInts(vdm_ANSLib* p, std::vector<int>& out, int64_t cap)
{
    /* the caller has checked the counts it derives cap from */
    if (cap < 0 || cap > 0x7fffffff)
        return false;
    /* a record as large as the file allows may still not fit in memory */
    try
    {
        // At least one element, so that data() gives a usable pointer when cap is 0.
        out.resize((size_t)(cap > 0 ? cap : 1));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    int n = 0, err = 0;
    vdm_ANSLibioReadInt(p->io, (int)cap, &n, out.data(), &err);
    if (err)
        return false;
    // Shrinks to what the record held. A short record is no error here, so callers that need a
    // fixed number of values compare size() themselves.
    out.resize((size_t)n);
    return true;
}

// Counterpart of readInts for doubles, with the same contract: false on a bad cap, lack of memory
// or a read error, otherwise out sized to the values read.
bool readReals(vdm_ANSLib* p, std::vector<double>& out, int64_t cap)
{
    /* the caller has checked the counts it derives cap from */
    if (cap < 0 || cap > 0x7fffffff)
        return false;
    try
    {
        out.resize((size_t)(cap > 0 ? cap : 1));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    int n = 0, err = 0;
    vdm_ANSLibioReadDouble(p->io, (int)cap, &n, out.data(), &err);
    if (err)
        return false;
    out.resize((size_t)n);
    return true;
}

// A missing file counts as 0 words, which totalWords uses to find the last piece; a remainder of 1
// to 3 bytes is dropped.
int64_t fileWords(const char* path)
{
    struct stat st;
    if (stat(path, &st) != 0)
        return 0;
    return (int64_t)st.st_size / 4;
}

/* the words of the file and of the pieces that follow it */
int64_t totalWords(const char* path)
{
    int64_t total = fileWords(path);
    // Pieces are named by the path plus two digits, from x.rst02 on; the first one missing or
    // empty ends the sum.
    for (int k = 2; k <= VDM_ANSLIBIO_MAXFILES; k++)
    {
        char name[1100];
        snprintf(name, sizeof name, "%s%02d", path, k);
        int64_t w = fileWords(name);
        if (w <= 0)
            break;
        total += w;
    }
    return total;
}

// Makes the dataset, appends it to the library and stores its description at the same position. A
// failure drops this one dataset and leaves desc and numdataset as they were.
void addDataset(vdm_ANSLib* p, const char* name, int nrow, int ncol, int type, const Desc& d)
{
    /* the library keeps no empty dataset: a model without nodes offers none */
    if ((int64_t)nrow * ncol <= 0)
        return;
    vdm_Dataset* ds = vdm_DatasetBegin();
    if (ds == NULL)
        return;
    vdm_DatasetDef(ds, name, (int64_t)nrow * ncol, nrow, ncol, type);
    // The append returns no status, so the counts before and after tell whether the library took
    // the dataset; if not, it is still ours to end.
    int before = 0, after = 0;
    vdm_LibraryNumDataset(p->frame.library, &before);
    vdm_LibraryAppendDataset(p->frame.library, ds);
    vdm_LibraryNumDataset(p->frame.library, &after);
    if (after != before + 1)
    {
        vdm_DatasetEnd(ds);
        return;
    }
    impl(p)->desc.push_back(d);
    p->frame.numdataset++;
    // Solution data gets the time of the set that declareSets is working on; model data (kind 0)
    // has none.
    if (d.kind != 0 && impl(p)->timeName)
    {
        vdm_Attribute* att = vdm_AttributeBegin();
        if (att)
        {
            vdm_AttributeDef(att, impl(p)->timeName, 1, SYS_SINGLE);
            vdm_AttributeSetValuefv(att, &impl(p)->timeValue);
            vdm_DatasetAddAttribute(ds, att);
        }
    }
}

bool progress(vdm_ANSLib* p, const char* text)
{
    return vdm_ReadFrameProgressStep(&p->frame, text) != 0;
}

/* a 64-bit base from two words of the geometry header (version 8.6 on), or
   a 32-bit pointer before */
void geoPointer(const vdm_ANSLib* p, const std::vector<int>& geo, int oldword, int newword,
                int ptr[2], int64_t* base)
{
    // Both results are cleared first: at most one of them is filled, and a header too short for
    // its word leaves position 0.
    ptr[0] = ptr[1] = 0;
    *base = 0;
    if (p->iversion >= 86)
    {
        if ((size_t)newword + 1 < geo.size())
        {
            int b[2] = {geo[(size_t)newword], geo[(size_t)newword + 1]};
            *base = pair64(b);
        }
    }
    else if ((size_t)oldword < geo.size())
        ptr[0] = geo[(size_t)oldword];
}

/* element types and element records: each element's type and node count */
bool readElements(vdm_ANSLib* p, const std::vector<int>& geo)
{
    // Reads the type table first, because each element record names its type and the type gives
    // the node count. Then walks the elements, gathering their nodes in one flat list.
    Impl* m = impl(p);
    int nety = geo[1];
    int numel = p->frame.numel;
    if (!progress(p, "recid ETY"))
        return false;
    if (!fits(p, nety))
    {
        fail(p, SYS_ERROR_FORMAT, "Read element types");
        return false;
    }
    // One extra slot, since type numbers start at 1 and 0 stands for an element without a usable
    // type.
    m->etyRoutine.assign((size_t)nety + 1, 0);
    m->etyNodes.assign((size_t)nety + 1, 0);
    m->etyResultNodes.assign((size_t)nety + 1, 0);
    m->etyKeyopt3.assign((size_t)nety + 1, 0);
    int ptr[2];
    int64_t base;
    geoPointer(p, geo, 6, 20, ptr, &base);
    std::vector<int> table, second, rec;
    if (nety > 0 && (!seek(p, ptr, base) || !readInts(p, table, nety)))
    {
        fail(p, SYS_ERROR_FORMAT, "Read element types");
        return false;
    }
    /* newer files put the list of type numbers first and the positions in
       the record after it */
    if (nety > 0 && !readInts(p, second, nety))
        second.clear();
    // Reads each type's record through the positions in tab, where 0 marks a number not in use.
    // Index t in the list belongs to type t + 1. At least 94 values are needed, as index 93 is
    // read.
    auto load = [&](const std::vector<int>& tab) {
        for (size_t t = 0; t < tab.size(); t++)
        {
            if (tab[t] == 0)
                continue;
            if (!seek32(p, tab[t], base) || !readInts(p, rec, 1000) || rec.size() < 94)
                return false;
            m->etyRoutine[t + 1] = rec[1];
            m->etyKeyopt3[t + 1] = rec[4];
            m->etyNodes[t + 1] = rec[60];
            m->etyResultNodes[t + 1] = rec[93];
        }
        return true;
    };
    // The first list is tried as positions; if that fails it is taken as type numbers and the
    // second list is tried.
    if (!load(table) && (second.size() != table.size() || !load(second)))
    {
        fail(p, SYS_ERROR_FORMAT, "Read element types");
        return false;
    }
    if (!progress(p, "recid EID"))
        return false;
    m->elemType.assign((size_t)numel, 0);
    m->elemNodes.assign((size_t)numel, 0);
    m->elemStart.assign((size_t)numel, 0);
    m->elemNodeNums.clear();
    geoPointer(p, geo, 10, 28, ptr, &base);
    // From 8.6 on a position takes two words, low then high.
    int64_t words = p->iversion >= 86 ? 2 * (int64_t)numel : numel;
    if (numel > 0 && (!fits(p, words) || !seek(p, ptr, base) || !readInts(p, table, words) ||
                      (int64_t)table.size() < words))
    {
        fail(p, SYS_ERROR_FORMAT, "Read element description");
        return false;
    }
    int64_t total = 0;
    for (int e = 0; e < numel; e++)
    {
        int at[2] = {p->iversion >= 86 ? table[2 * (size_t)e] : table[(size_t)e],
                     p->iversion >= 86 ? table[2 * (size_t)e + 1] : 0};
        if (!seek(p, at, base) || !readInts(p, rec, 4096) || rec.size() < 10)
        {
            fail(p, SYS_ERROR_FORMAT, "Read element description");
            return false;
        }
        // The record has 10 header words, with the type number at index 1, then the nodes.
        int t = rec[1];
        int nodes = 0;
        if (t >= 1 && t <= nety)
        {
            nodes = m->etyNodes[(size_t)t];
            // The type's node count is cut to what the record holds: 18 words leave room for 8
            // nodes even if the type says 20.
            if (nodes < 0 || (size_t)nodes > rec.size() - 10)
                nodes = (int)rec.size() - 10;
            int r = m->etyRoutine[(size_t)t];
            // One such element is enough for declareElementStress to offer stress; the test must
            // match the one in readElementStress.
            if (r == 180 || (isSolid(r) && !isLayeredSolid(r, m->etyKeyopt3[(size_t)t])))
                m->stressElements = true;
        }
        else
            t = 0;
        m->elemType[(size_t)e] = t;
        m->elemNodes[(size_t)e] = nodes;
        m->elemNodeNums.insert(m->elemNodeNums.end(), rec.begin() + 10, rec.begin() + 10 + nodes);
        m->elemStart[(size_t)e] = total;
        total += nodes;
    }
    m->elemNodeTotal = total;
    return true;
}

int cornerCount(int shape)
{
    switch (shape)
    {
    case SYS_SHAPE_LINE: return 2;
    case SYS_SHAPE_TRIANGLE: return 3;
    case SYS_SHAPE_QUADRILATERAL: return 4;
    case SYS_SHAPE_TETRAHEDRON: return 4;
    case SYS_SHAPE_HEXAHEDRON: return 8;
    default: return 1;
    }
}

/* the mesh: nodes in location order, elements in element order with the
   shape of their routine and their nodes in record order */
bool buildConnect(vdm_ANSLib* p)
{
    Impl* m = impl(p);
    vis_Connect* c = vis_ConnectBegin();
    if (c == NULL)
        return false;
    // Handed to the frame before it is filled, so a later failure leaves it where vdm_ANSLibTerm
    // or the next Open can release it.
    p->frame.connect = c;
    // Precision is chosen before vis_ConnectDef sets the sizes, from the same flag that
    // declareModel and readOwn use.
    if (p->frame.conv & 0x10)
        vis_ConnectPre(c, SYS_DOUBLE);
    vis_ConnectDef(c, p->frame.numnp, p->frame.numel);
    for (int i = 0; i < p->frame.numnp; i++)
    {
        // Mesh indices start at 1, hence i + 1; the file's own node number is kept as association
        // 10.
        vis_ConnectSetCoordsdv(c, i + 1, &m->xyz[3 * (size_t)i]);
        vis_ConnectSetNodeAssoc(c, 10, i + 1, m->locnum[(size_t)i]);
    }
    std::vector<int> ix;
    for (int e = 0; e < p->frame.numel; e++)
    {
        int t = m->elemType[(size_t)e];
        // Type 0 gives routine 0, for which the table has no row, so the element becomes a point.
        int r = t ? m->etyRoutine[(size_t)t] : 0;
        const vdm_ANSElemEntry* row = vdm_ANSElemTable(r);
        const int* nums = m->elemNodeNums.data() + m->elemStart[(size_t)e];
        int have = m->elemNodes[(size_t)e];
        int shape = row ? row->col[0] : SYS_SHAPE_POINT;
        int maxi = row ? row->col[1] : 0, maxj = row ? row->col[2] : 0;
        int maxk = row ? row->col[3] : 0, n = row ? row->col[6] : 0;
        ix.clear();
        // The test n > have guards the copy in the other branch, which reads n numbers from this
        // element's part of the list.
        if (shape <= SYS_SHAPE_POINT || n > have)
        {
            /* points (and what the table cannot place) keep their nonzero
               nodes */
            shape = SYS_SHAPE_POINT;
            maxj = maxk = 0;
            for (int k = 0; k < have; k++)
                if (nums[k] != 0)
                    ix.push_back(nums[k]);
            maxi = (int)ix.size();
        }
        else
        {
            ix.assign(nums, nums + n);
            int corners = cornerCount(shape);
            bool midside = false;
            // Example: a hexahedron with n = 20 and maxi = 3 whose nodes 9 to 20 are all 0 keeps
            // its 8 corners and gets maxi = 2.
            for (int k = corners; k < n; k++)
                midside = midside || nums[k] != 0;
            /* a quadratic element without its mid-side nodes is linear */
            if (maxi == 3 && n > corners && !midside)
            {
                ix.resize((size_t)corners);
                maxi = 2;
                maxj = maxk = 0;
            }
        }
        // Turns file numbers into mesh indices. A number without a location fails the whole model,
        // since the element could not be connected.
        for (int& id : ix)
        {
            auto it = m->locindex.find(id);
            if (it == m->locindex.end())
            {
                char text[128];
                snprintf(text, sizeof text, "Element %d node %d has no location",
                         m->elm.empty() ? e + 1 : m->elm[(size_t)e], id);
                fail(p, SYS_ERROR_FORMAT, text);
                return false;
            }
            id = it->second + 1;
        }
        // Topology first: it fixes how many nodes the next call reads from ix.
        vis_ConnectSetTopology(c, e + 1, shape, maxi, maxj, maxk);
        if (!ix.empty())
            vis_ConnectSetElemNode(c, e + 1, ix.data());
        if (!m->elm.empty())
            vis_ConnectSetElemAssoc(c, 10, e + 1, m->elm[(size_t)e]);
    }
    return true;
}

/* the headers, the node and element tables and the node locations;
   false when Open is to end */
bool readModel(vdm_ANSLib* p, std::vector<int>& res, std::vector<int64_t>& sets)
{
    // The tables are read in the order in which their counts are needed. The file header, the
    // results header and the dof list are read one after another without a seek; the tables after
    // them are reached through positions taken from the headers.
    Impl* m = impl(p);
    std::vector<int> head;
    if (!readInts(p, head, 100) || head.size() < 60)
    {
        fail(p, SYS_ERROR_FORMAT, "Read file header");
        return false;
    }
    wordText(p, &head[9], 1, p->vertext);
    if (sscanf(p->vertext, "%f", &p->version) != 1)
        p->version = 0;
    // Version times ten, so 8.6 becomes 86; the small addition keeps a product just below a whole
    // number from being cut to the one before.
    p->iversion = (int)(p->version * 10 + 0.0001);
    snprintf(p->time, sizeof p->time, "%d", head[2]);
    snprintf(p->date, sizeof p->date, "%d", head[3]);
    wordText(p, &head[40], 20, p->title);
    const int kinds[5] = {0, 1, 2, 4, 5};
    p->kind = kinds[p->suffix];

    if (!readInts(p, res, 200) || res.size() < 40)
    {
        fail(p, SYS_ERROR_FORMAT, "Read results header");
        return false;
    }
    p->anstype = res[7];
    if (res[15] == 0)
    {
        fail(p, SYS_ERROR_OPERATION, "No nodes or elements defined");
        return false;
    }
    std::vector<int> dof;
    // At most 32 codes are kept; an unreadable list is no error, as a set may bring its own
    // labels.
    if (res[4] > 0 && readInts(p, dof, res[4]))
    {
        p->numdof = (int)(dof.size() < 32 ? dof.size() : 32);
        memcpy(p->dofs, dof.data(), sizeof(int) * (size_t)p->numdof);
    }

    if (!progress(p, "recid NOD"))
        return false;
    // The count must match exactly, because readNodal pairs row k of a full solution with nod[k].
    if (!fits(p, res[2]) || !seek32(p, res[14], 0) || !readInts(p, m->nod, res[2]) ||
        (int)m->nod.size() != res[2])
    {
        fail(p, SYS_ERROR_FORMAT, "Read node numbers");
        return false;
    }
    if (!progress(p, "recid ELM"))
        return false;
    if (res[6] > 0 && (!fits(p, res[6]) || !seek32(p, res[13], 0) ||
                       !readInts(p, m->elm, res[6]) || (int)m->elm.size() != res[6]))
    {
        fail(p, SYS_ERROR_FORMAT, "Read element numbers");
        return false;
    }

    if (!progress(p, "recid DSI"))
        return false;
    int nsets = res[8];
    int nentry = res[3];
    if (nsets > 0)
    {
        std::vector<int> dsi;
        // From 5.5 on the table has a second half of high words: with nentry 1000, set index 2
        // takes words 2 and 1002.
        int64_t words = p->iversion >= 55 ? 2 * (int64_t)nentry : nentry;
        if (nsets > nentry || !fits(p, words) || !seek32(p, res[10], 0) ||
            !readInts(p, dsi, words) || (int64_t)dsi.size() < words)
        {
            fail(p, SYS_ERROR_FORMAT, "Read set table");
            return false;
        }
        for (int s = 0; s < nsets; s++)
        {
            int w[2] = {dsi[(size_t)s], p->iversion >= 55 ? dsi[(size_t)(nentry + s)] : 0};
            sets.push_back(pair64(w));
        }
    }

    if (!progress(p, "recid GEO"))
        return false;
    std::vector<int> geo;
    if (!seek32(p, res[15], 0) || !readInts(p, geo, 200) || geo.size() < 20)
    {
        fail(p, SYS_ERROR_FORMAT, "Read geometry header");
        return false;
    }
    // A 20-word geometry header has no room for the 64-bit positions, so such a file is read by
    // the older 32-bit layout.
    if (p->iversion > 81 && geo.size() == 20)
        p->iversion = 81;
    int nnode = geo[3];
    // Seven values per node bound the count before the tables are sized from it; a negative count
    // fails as well.
    if (!fits(p, 7 * (int64_t)nnode))
    {
        fail(p, SYS_ERROR_FORMAT, "Read node locations");
        return false;
    }

    if (!progress(p, "recid LOC"))
        return false;
    int locptr[2] = {0, 0};
    int64_t locbase = 0;
    if (p->iversion >= 86)
    {
        // readElements uses words 28 and 29, so 30 are required here.
        if (geo.size() < 30)
        {
            fail(p, SYS_ERROR_FORMAT, "Read geometry header");
            return false;
        }
        int b[2] = {geo[26], geo[27]};
        locbase = pair64(b);
    }
    else
        locptr[0] = geo[8];
    m->locnum.assign((size_t)nnode, 0);
    m->locindex.reserve((size_t)nnode);
    m->xyz.assign(3 * (size_t)nnode, 0.0);
    if (nnode > 0 && !seek(p, locptr, locbase))
    {
        fail(p, SYS_ERROR_FORMAT, "Read node locations");
        return false;
    }
    std::vector<double> rec;
    // Before 8.6 one record holds seven values for every node; later files have a record per node,
    // read in turn in the loop below.
    if (p->iversion < 86 && nnode > 0 &&
        (!readReals(p, rec, 7 * (int64_t)nnode) || (int64_t)rec.size() < 7 * (int64_t)nnode))
    {
        fail(p, SYS_ERROR_FORMAT, "Read node locations");
        return false;
    }
    for (int i = 0; i < nnode; i++)
    {
        const double* v;
        if (p->iversion >= 86)
        {
            if (!readReals(p, rec, 7) || rec.size() < 4)
            {
                fail(p, SYS_ERROR_FORMAT, "Read node locations");
                return false;
            }
            v = rec.data();
        }
        else
            v = &rec[7 * (size_t)i];
        /* a number beyond int range is the file's fault, not ours */
        int num = fabs(v[0]) < 2147483647.0 ? (int)v[0] : 0;
        m->locnum[(size_t)i] = num;
        // Maps a node number to its 0-based place; a number that comes twice keeps the later
        // place.
        m->locindex[num] = i;
        for (int c = 0; c < 3; c++)
            m->xyz[3 * (size_t)i + c] = v[1 + c];
    }
    p->frame.numnp = nnode;
    p->frame.numel = res[6] > 0 ? res[6] : 0;
    return readElements(p, geo) && buildConnect(p);
}

void declareModel(vdm_ANSLib* p)
{
    Desc d = {};
    d.model = 1;
    // The dataset type must agree with readOwn, which copies doubles or floats by the same flag.
    int dbl = (p->frame.conv & 0x10) != 0;
    addDataset(p, "X.N", p->frame.numnp, 3, dbl ? SYS_DOUBLE : SYS_SINGLE, d);
    d.model = 2;
    addDataset(p, "NID.N", p->frame.numnp, 1, SYS_INTEGER, d);
    if (p->frame.numel > 0)
    {
        d.model = 3;
        addDataset(p, "EID.E", p->frame.numel, 1, SYS_INTEGER, d);
    }
}

// 0 means unknown or not offered. declareSets still stores that 0, so that later labels keep their
// column.
int codeOfLabel(const char* label)
{
    for (int k = 0; k < 48; k++)
        if (kDof[k].prefix && strcmp(kDof[k].label, label) == 0)
            return k + 1;
    return 0;
}

void declareElementStress(vdm_ANSLib* p, const std::vector<int>& res, const std::vector<int>& sol,
                          int64_t setpos, int step, int substep);

/* the nodal solution datasets of every set */
void declareSets(vdm_ANSLib* p, const std::vector<int>& res, const std::vector<int64_t>& sets)
{
    p->frame.stage = 3;
    int prevstep = -1, substep = 0;
    int prevlabels[2] = {0, 0};
    // The file's dof list applies until a set brings labels of its own; those then stay in force
    // for the sets after it until replaced.
    std::vector<int> labels(p->dofs, p->dofs + p->numdof);
    for (size_t s = 0; s < sets.size(); s++)
    {
        char text[256];
        snprintf(text, sizeof text, "recid SOL set %d", (int)s + 1);
        if (!progress(p, text))
            return;
        std::vector<int> sol;
        int64_t setpos = sets[s];
        // With long pointers the set position is a 64-bit base and its records are relative to it;
        // otherwise positions are absolute and the base is 0.
        bool ok = p->longptr ? seek32(p, 0, setpos) : seek32(p, (int)setpos, 0);
        if (!ok || !readInts(p, sol, 200) || sol.size() < 100)
        {
            fail(p, SYS_ERROR_FORMAT, "Solution header");
            return;
        }
        /* the time value follows the solution header */
        std::vector<double> tv;
        Impl* m = impl(p);
        m->timeValue = 0;
        // A missing or vanishingly small time is taken as 0 and is no error.
        if (readReals(p, tv, 1000) && !tv.empty() && fabs(tv[0]) > 1e-37)
            m->timeValue = (float)tv[0];
        int at = p->anstype;
        m->timeName = at == 1 ? "LoadFactor"
                              : (at == 2 || at == 3 || at == 6 || at == 8 ? "Frequency" : "Time");
        int step = sol[4];
        // Counts consecutive sets of one step: steps 1, 1, 2 give 1:1, 1:2, 2:1. It is done before
        // the checks that may skip a set, so a skipped set still uses up its number.
        substep = step == prevstep ? substep + 1 : 1;
        prevstep = step;
        int width = sol[19] + sol[97];
        int nsl[2] = {0, 0};
        int lab[2] = {0, 0};
        if (p->iversion >= 86)
        {
            if (sol.size() < 134)
                continue;
            if (p->iversion >= 146 && sol.size() > 147 && sol[147] != 0)
                continue;
            lab[0] = sol[102];
            lab[1] = sol[103];
            nsl[0] = sol[104];
            nsl[1] = sol[105];
        }
        else
        {
            nsl[0] = sol[10];
            lab[0] = sol[99];
        }
        if ((lab[0] || lab[1]) && (lab[0] != prevlabels[0] || lab[1] != prevlabels[1]))
        {
            std::vector<int> rec;
            if (seek(p, lab, p->longptr ? setpos : 0) && readInts(p, rec, 200) &&
                rec.size() >= 64)
            {
                labels.clear();
                // Words 32 to 63 hold the labels, ended early by a blank one.
                for (int w = 32; w < 64; w++)
                {
                    char t[5];
                    wordText(p, &rec[(size_t)w], 1, t);
                    int code = codeOfLabel(t);
                    if (t[0] == '\0')
                        break;
                    labels.push_back(code);
                }
            }
            prevlabels[0] = lab[0];
            prevlabels[1] = lab[1];
        }
        // Called before the test on the nodal record, so a set with element results alone still
        // offers stress.
        declareElementStress(p, res, sol, setpos, step, substep);
        if (nsl[0] == 0 && nsl[1] == 0)
            continue;
        if (width <= 0 || width > 256)
            width = (int)labels.size();
        // Splits the labels into datasets. UX, UY, UZ, TEMP give D with first 0 and count 3, then
        // TEMP with first 3 and count 1.
        for (size_t i = 0; i < labels.size();)
        {
            int code = labels[i];
            const Dof* e = code >= 1 && code <= 48 ? &kDof[code - 1] : NULL;
            // Skipped codes still advance i, because i is also the column of the value in a node's
            // row.
            if (!e || !e->prefix || e->ncol == 0)
            {
                i++;
                continue;
            }
            size_t j = i + 1;
            while (j < labels.size() && labels[j] >= 1 && labels[j] <= 48 &&
                   kDof[labels[j] - 1].ncol == 0 && kDof[labels[j] - 1].prefix &&
                   strcmp(kDof[labels[j] - 1].prefix, e->prefix) == 0)
                j++;
            Desc d = {};
            d.kind = -1;
            d.set = setpos;
            d.ptr[0] = nsl[0];
            d.ptr[1] = nsl[1];
            d.width = width;
            d.first = (int)i;
            d.count = (int)(j - i);
            d.ncol = e->ncol;
            // A group that reaches past the stored width is dropped, so readNodal can index a row
            // without checks; it also means that width is at least 1.
            if (d.first + d.count <= width)
            {
                char name[128];
                snprintf(name, sizeof name, "%s.N:%d:%d", e->prefix, step, substep);
                addDataset(p, name, p->frame.numnp, e->ncol, SYS_SINGLE, d);
            }
            i = j;
        }
    }
}

/* values per result node of stress-like element records */
int stressWidth(const vdm_ANSLib* p, const std::vector<int>& res, const std::vector<int>& sol)
{
    // 6 means the stress components alone, 11 means further values follow them. Versions below 5.4
    // have 6, below 14.5 have 11; from 15.1 a nonzero sol[125] decides, and otherwise the bit in
    // res[39].
    int v = p->iversion;
    bool six = res.size() > 39 && (res[39] & 0x4000000) != 0;
    if (v < 54)
        return 6;
    if (v < 145)
        return 11;
    if (v >= 151 && sol.size() > 125 && sol[125] != 0)
        return sol[125] == -1 ? 6 : 11;
    return six ? 6 : 11;
}

/* S at the element nodes of solids and links, when the set has element
   results */
void declareElementStress(vdm_ANSLib* p, const std::vector<int>& res, const std::vector<int>& sol,
                          int64_t setpos, int step, int substep)
{
    Impl* m = impl(p);
    int ptr[2] = {0, 0};
    if (p->iversion >= 86)
    {
        if (sol.size() < 120)
            return;
        ptr[0] = sol[118];
        ptr[1] = sol[119];
    }
    else
        ptr[0] = sol[11];
    // The division keeps rows times 6 columns within int range.
    if ((ptr[0] == 0 && ptr[1] == 0) || !m->stressElements || m->elemNodeTotal <= 0 ||
        m->elemNodeTotal > 0x7fffffff / 6)
        return;
    Desc d = {};
    d.kind = -4;
    d.set = setpos;
    d.ptr[0] = ptr[0];
    d.ptr[1] = ptr[1];
    d.width = stressWidth(p, res, sol);
    d.first = 0;
    d.count = 6;
    d.ncol = 6;
    char name[128];
    snprintf(name, sizeof name, "%s:%d:%d", sol[15] == 0 ? "S.EIP.EL" : "S.EL", step, substep);
    // Every element node gets a row, also those of element types without stress, so that elemStart
    // gives the row directly.
    addDataset(p, name, (int)m->elemNodeTotal, 6, SYS_SINGLE, d);
}

/* element stress: result node k of a solid takes values k x W to
   k x W + 5; a link takes value 0 at both nodes. Elements without a record
   keep what the buffer was filled with. */
void readElementStress(vdm_ANSLib* p, const Desc& d, float* out)
{
    Impl* m = impl(p);
    int numel = p->frame.numel;
    int64_t words = p->iversion >= 86 ? 2 * (int64_t)numel : numel;
    // Three levels of position follow: the table from the set, an element's index record from the
    // table, its stress record from the index record. With short pointers all these bases are 0.
    int64_t setbase = p->longptr ? d.set : 0;
    std::vector<int> table, index;
    if (!seek(p, d.ptr, setbase) || !readInts(p, table, words) || (int64_t)table.size() < words)
        return;
    std::vector<double> v;
    for (int e = 0; e < numel; e++)
    {
        int pos[2] = {p->iversion >= 86 ? table[2 * (size_t)e] : table[(size_t)e],
                      p->iversion >= 86 ? table[2 * (size_t)e + 1] : 0};
        int t = m->elemType[(size_t)e];
        if ((pos[0] == 0 && pos[1] == 0) || t == 0)
            continue;
        int r = m->etyRoutine[(size_t)t];
        bool link = r == 180;
        if (!link && (!isSolid(r) || isLayeredSolid(r, m->etyKeyopt3[(size_t)t])))
            continue;
        /* index records lie relative to the table, the element's records
           relative to its index record */
        int64_t tbase = p->longptr ? setbase + pair64(d.ptr) : 0;
        // index[2] is the place of the stress record; 0 or less means there is none.
        if (!seek(p, pos, tbase) || !readInts(p, index, 200) || index.size() < 3 ||
            index[2] <= 0)
            continue;
        int64_t ebase = p->longptr ? tbase + pair64(pos) : 0;
        int n = m->etyResultNodes[(size_t)t];
        int64_t cap = (int64_t)(n > 0 ? n : 1) * d.width * 8 + 64;
        if (!seek32(p, index[2], ebase) || !readReals(p, v, cap))
            continue;
        int nodes = m->elemNodes[(size_t)e];
        float* row = out + m->elemStart[(size_t)e] * 6;
        if (link)
        {
            for (int k = 0; k < nodes && k < 2 && !v.empty(); k++)
                row[(size_t)k * 6] = (float)v[0];
            continue;
        }
        // With width 11, node index 2 reads values 22 to 27. Nodes beyond the result nodes n, such
        // as mid-side nodes, keep the fill.
        for (int k = 0; k < n && k < nodes; k++)
            for (int c = 0; c < 6; c++)
            {
                size_t at = (size_t)k * (size_t)d.width + (size_t)c;
                if (at < v.size())
                    row[(size_t)k * 6 + c] = (float)v[at];
            }
    }
}

/* a nodal solution: rows of the nodes the record holds; the others keep
   what the caller's buffer was filled with */
void readNodal(vdm_ANSLib* p, const Desc& d, float* out)
{
    Impl* m = impl(p);
    int64_t nnod = (int64_t)m->nod.size();
    std::vector<double> v;
    if (!seek(p, d.ptr, p->longptr ? d.set : 0) || !readReals(p, v, d.width * nnod))
        return;
    // Whole rows in the record; the division is defined because declareSets offers no dataset with
    // a width below 1.
    int64_t stored = (int64_t)v.size() / d.width;
    std::vector<int> where;
    if (stored < nnod)
    {
        /* a partial solution: the next record names the nodes it holds */
        if (!readInts(p, where, stored) || (int64_t)where.size() < stored)
            return;
    }
    for (int64_t k = 0; k < stored; k++)
    {
        int64_t pos = k;
        if (!where.empty())
        {
            // Positions in the list start at 1 and point into nod: an entry 3 assigns row k to
            // node nod[2].
            pos = (int64_t)where[(size_t)k] - 1;
            if (pos < 0 || pos >= nnod)
                continue;
        }
        auto it = m->locindex.find(m->nod[(size_t)pos]);
        if (it == m->locindex.end())
            continue;
        float* row = out + (int64_t)it->second * d.ncol;
        // Columns past count are set to 0, not left as fill: D with UX, UY, UZ alone has zeros in
        // its last three columns.
        for (int c = 0; c < d.ncol; c++)
            row[c] = c < d.count ? (float)v[(size_t)(k * d.width + d.first + c)] : 0.0f;
    }
}

void readOwn(vdm_ANSLib* p, int idst, void* values)
{
    // The caller has checked idst against desc. values must have room for the whole dataset, in
    // doubles only for X.N in double precision.
    Impl* m = impl(p);
    const Desc& d = m->desc[(size_t)idst];
    if (d.kind == 0)
    {
        if (d.model == 1)
        {
            if (p->frame.conv & 0x10)
                memcpy(values, m->xyz.data(), m->xyz.size() * sizeof(double));
            else
                for (size_t i = 0; i < m->xyz.size(); i++)
                    ((float*)values)[i] = (float)m->xyz[i];
        }
        else if (d.model == 2)
            memcpy(values, m->locnum.data(), m->locnum.size() * sizeof(int));
        else
            memcpy(values, m->elm.data(), m->elm.size() * sizeof(int));
        return;
    }
    size_t rows = d.kind == -4 ? (size_t)m->elemNodeTotal : (size_t)p->frame.numnp;
    size_t n = rows * (size_t)d.ncol;
    // Undefined entries read as a NaN bit pattern or as 0. The pattern is copied bytewise, so no
    // conversion changes it. Filling comes first, because the readers write just the rows they
    // find.
    unsigned fill = p->frame.undefmode ? 0xffffffffu : 0u;
    for (size_t i = 0; i < n; i++)
        memcpy((float*)values + i, &fill, 4);
    if (d.kind == -4)
        readElementStress(p, d, (float*)values);
    else
        readNodal(p, d, (float*)values);
}
} // namespace vdm_anslib_detail

namespace anslibd = vdm_anslib_detail;

vdm_ANSLib* vdm_ANSLibBegin(void)
{
    vdm_ANSLib* p = (vdm_ANSLib*)vut_mallocMem(sizeof(vdm_ANSLib));
    if (p == NULL)
    {
        vut_reportError("ANSLib", SYS_ERROR_MEMORY, "Creation Failure");
        return NULL;
    }
    vdm_ANSLibInit(p);
    return p;
}

// The zeroed struct lets vdm_ANSLibTerm work on an object that never opened a file. If the library
// or impl cannot be made, vdm_ANSLibOpen refuses to start.
void vdm_ANSLibInit(vdm_ANSLib* p)
{
    if (p == NULL)
    {
        vut_reportError("ANSLib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof *p);
    vdm_ReadFrameInit(&p->frame, "ANSLib", 0x10 | 0x2 | 0x100000, VDM_READFRAME_STATUS_ANY);
    p->frame.library = vdm_LibraryBegin();
    p->impl = new (std::nothrow) anslibd::Impl;
}

void vdm_ANSLibTerm(vdm_ANSLib* p)
{
    // A set connmode means that the mesh now belongs to the caller, so it is not ended here.
    if (p->frame.connect && !p->frame.connmode)
        vis_ConnectEnd(p->frame.connect);
    p->frame.connect = NULL;
    if (p->io)
        vdm_ANSLibioEnd(p->io);
    p->io = NULL;
    if (p->frame.plex)
        vdm_ReadFrameCloseFront(&p->frame);
    if (p->frame.library)
        vdm_LibraryEnd(p->frame.library);
    p->frame.library = NULL;
    delete anslibd::impl(p);
    p->impl = NULL;
}

void vdm_ANSLibEnd(vdm_ANSLib* p)
{
    if (p == NULL)
        return;
    vdm_ANSLibTerm(p);
    vut_freeMem(p);
}

int vdm_ANSLibError(vdm_ANSLib* p)
{
    return vdm_ReadFrame_Error(p);
}

void vdm_ANSLibDataFun(vdm_ANSLib* p, vdm_DataFun* df)
{
    vdm_ReadFrameDataFun(p, df);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_ANSLibOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_ANSLibClose);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_ANSLibReadDataset);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_ANSLibAppend);
    vdm_DataFunSet(df, 20, (vdm_SlotFunc)vdm_ReadFrame_LibDataset);
    vdm_DataFunSet(df, 33, (vdm_SlotFunc)vdm_ANSLibReadDatasetCols);
}

// Checks the arguments, opens the file and, for status 1, reads the model and declares the
// datasets; solution values are read later by the read calls. Errors are reported through the
// frame.
void vdm_ANSLibOpen(vdm_ANSLib* p, int domain, const char* path, int libtype)
{
    vdm_ReadFrame* f = &p->frame;
    if (domain > 0)
    {
        vdm_ReadFrameFail(f, "Open", SYS_ERROR_OPERATION, "Multiple domains not supported");
        return;
    }
    f->stage = 1;
    if (f->type)
    {
        vdm_ReadFrameFail(f, "Open", SYS_ERROR_OPERATION, "Library already open");
        return;
    }
    if (path == NULL || anslibd::impl(p) == NULL || f->library == NULL)
    {
        vdm_ReadFrameFail(f, "Open", SYS_ERROR_FILE, "filename= %s", path ? path : "");
        return;
    }
    vdm_LibraryDef(f->library, path, libtype);
    // Kept across Close, so a second Open reuses it.
    if (p->io == NULL)
        p->io = vdm_ANSLibioBegin();
    int err = 0;
    if (p->io == NULL)
        err = SYS_ERROR_MEMORY;
    else
    {
        vdm_ANSLibioSetStatus(p->io, 1);
        vdm_ANSLibioOpen(p->io, path, &err);
    }
    if (err)
    {
        vdm_ReadFrameFail(f, "Open", err, "filename= %s", path);
        return;
    }
    // Only the last three letters count, in either case. The resulting number from 1 to 4 later
    // selects the kind in readModel.
    size_t len = strlen(path);
    const char* suffixes[4] = {"rst", "rth", "rmg", "rfl"};
    p->suffix = 0;
    for (int k = 0; k < 4 && len >= 3 && !p->suffix; k++)
        if (strncasecmp(path + len - 3, suffixes[k], 3) == 0)
            p->suffix = k + 1;
    if (!p->suffix)
    {
        vdm_ANSLibioClose(p->io);
        vdm_ReadFrameFail(f, "Open", SYS_ERROR_FILE, "File suffix");
        return;
    }
    if (libtype != VDM_ANSLIB_TYPE)
    {
        vdm_ANSLibioClose(p->io);
        vdm_ReadFrameFail(f, "Open", SYS_ERROR_ENUM, "type= %d", libtype);
        return;
    }
    // A nonzero type marks the library as open; a further Open is refused while it is set.
    f->type = VDM_ANSLIB_TYPE;
    if (f->status != 1)
        return;
    vdm_ANSLibioGetParami(p->io, 2, &p->revstrings);
    /* words of a file in the other order come back swapped: their text too */
    if (p->io->reverse)
        p->revstrings = 1;
    vdm_ANSLibioGetParami(p->io, 3, &p->longptr);
    // Must precede readModel, whose checks through fits compare with it.
    p->limit = anslibd::totalWords(path);
    // Starts from empty tables, so nothing of a file opened before is mixed in.
    anslibd::Impl* m = anslibd::impl(p);
    *m = anslibd::Impl();
    /* a mesh of an earlier open goes unless the caller took it */
    if (f->connect && !f->connmode)
        vis_ConnectEnd(f->connect);
    f->connect = NULL;
    std::vector<int> res;
    std::vector<int64_t> sets;
    if (!anslibd::readModel(p, res, sets))
    {
        f->abortflag = 0;
        return;
    }
    // The model datasets come first, so they have the lowest indices.
    anslibd::declareModel(p);
    f->stage = 2;
    if (!anslibd::progress(p, f->progtext))
        return;
    anslibd::declareSets(p, res, sets);
    f->abortflag = 0;
}

void vdm_ANSLibClose(vdm_ANSLib* p)
{
    if (!vdm_ReadFrameCloseFront(&p->frame))
        return;
    if (p->io)
        vdm_ANSLibioClose(p->io);
    /* the datasets go with the file; a new Open declares its own */
    if (p->frame.library)
        vdm_LibraryEnd(p->frame.library);
    // An empty library and an empty desc keep dataset index and description aligned for the next
    // Open. The other tables stay until then.
    p->frame.library = vdm_LibraryBegin();
    if (anslibd::impl(p))
        anslibd::impl(p)->desc.clear();
}

void vdm_ANSLibAppend(vdm_ANSLib* p, const char* path, int libtype)
{
    vdm_ReadFrameAppend(&p->frame, path, libtype, 1, 0);
    // The count is taken from the library, as addDataset did not see the appended datasets.
    if (p->frame.ierr == 0 && p->frame.library)
        vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
}

void vdm_ANSLibReadDataset(vdm_ANSLib* p, int idst, void* values)
{
    if (vdm_ReadFrameReadFront(&p->frame, "ReadDataset", idst, 0, NULL, values, NULL, 0) != 0)
        return;
    // An index without a description in desc has nothing to read from this file.
    if (anslibd::impl(p) == NULL || (size_t)idst >= anslibd::impl(p)->desc.size())
        return;
    anslibd::readOwn(p, idst, values);
}

// Reads the whole dataset into a buffer and copies the listed rows, packed in list order. position
// needs n + 1 places: each row's offset in values, -1 for a row out of range, and the total at the
// end. With 3 columns, rows 5, 0, 2 give 0, -1, 3 and 6.
void vdm_ANSLibReadDatasetCols(vdm_ANSLib* p, int idst, int n, const int* list, void* values,
                               int64_t* position)
{
    if (vdm_ReadFrameReadFront(&p->frame, "ReadDatasetCols", idst, n, list, values, position,
                               1) != 0)
        return;
    if (anslibd::impl(p) == NULL || (size_t)idst >= anslibd::impl(p)->desc.size() || n < 0 ||
        position == NULL || (n > 0 && list == NULL))
        return;
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    char name[256];
    vdm_LibraryInqDataset(p->frame.library, idst, name, &lrec, &nrow, &ncol, &type);
    size_t width = type == SYS_DOUBLE ? 8 : 4;
    std::vector<unsigned char> all((size_t)lrec * width);
    anslibd::readOwn(p, idst, all.data());
    for (int k = 0; k < n; k++)
        position[k] = -1;
    int64_t at = 0;
    for (int k = 0; k < n; k++)
    {
        int row = list[k] - 1;
        if (row < 0 || row >= nrow)
            continue;
        position[k] = at;
        memcpy((unsigned char*)values + (size_t)at * width,
               all.data() + (size_t)row * (size_t)ncol * width, (size_t)ncol * width);
        at += ncol;
    }
    position[n] = at;
}
