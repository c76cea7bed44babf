/* vdm_anslib.cpp - reader of ANSYS binary results files. */
#include "vdm_anslib.h"

#include "vdm_anscard.h"
#include "vdm_anselemtab.h"
#include "vdm_attribute.h"
#include "vdm_casedef.h"
#include "vut_array.h"

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vdm_meshdef.h"
#include "vdm_nametab.h"
#include "vdm_modelparam.h"
#include "vdm_readutil.h"
#include "vis_anselem.h"
#include "vis_connect.h"
#include "vdm_setdef.h"
#include "vdm_globdef.h"
#include "vdm_propdef.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_mprop.h"
#include "vis_idtran.h"
#include "vis_jacobian.h"
#include "vis_localsys.h"
#include "vis_natcoords.h"
#include "vis_midside.h"
#include "vis_rcase.h"
#include "vis_shape.h"
#include "vis_units.h"
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_mem.h"
#include "vut_rotate.h"

#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <string>
#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

namespace vdm_anslib_detail
{
/* what a result dataset needs to be read */
struct Desc
{
    int kind;    /* 0 model, -1 nodal solution, -2 reactions, -4 element
                    result, -5 velocities or accelerations */
    int model;   /* model datasets: 1 X.N, 2 NID.N, 3 EID.E, 4 section table */
    int64_t set; /* the set's position */
    int ptr[2];  /* the record, relative to the set */
    int width;   /* values per node in the record (element results: the
                    set's stress width) */
    int first;   /* the group's first value in a node's values; element
                    results: first component, from 1 */
    int count;   /* values of the group */
    int ncol;
    int slot;    /* element record slot */
    int sect;    /* section table (Impl::sections), -1 none */
    int nreac;   /* reaction values of the set */
    int total;   /* the total strain: elastic, plastic and creep added */
    int ent;     /* model datasets: 1 per element, 2 at the element nodes */
    int labels;  /* element nodal forces: the set's labels (Impl::labelLists) */
    int flux;    /* element nodal forces: 1 the heat flow, 0 the forces */
    int perElem; /* element results: one row per element */
    int contact; /* element results: which contact result (ContactKind) */
    int parts;   /* 2: real and imaginary parts, interleaved */
    int dbl;     /* element results in double precision (rotation angles) */
    int64_t set2; /* the imaginary part's set */
};

/* contact results whose values the record slot alone does not place */
enum ContactKind
{
    kContactNone,
    kContactSF,
    kContactSD,
    kContactPres,
    kContactTrac,
    kContactForce,
    kContactDisp,
    kContactStat,
    kContactPene,
    kFailIndex, /* layered elements: one value per layer */
    /* forces, energies and thickness of shells and beams, all from their
       miscellaneous record */
    kForceSFM,
    kForceSEK,
    kForceThick
};

/* the section points of the elements in one set: the packed words the
   section dataset gives and the counts the reading uses */
struct Sections
{
    std::vector<int> words;
    std::vector<int> counts;
};

/* what one scan of a set's element index records found */
struct SetScan
{
    int slotMax[25];
    std::vector<int> counts; /* per element, section points of stress-like records */
    std::vector<int> kinds;
    int maxCount;
    int maxLayers;            /* layers of the layered elements with most of them */
    bool failLayered;         /* an element of SOLID46, SHELL91, SHELL99 or SOLID191 */
    std::vector<int> tcounts; /* per element, section points of temperatures */
    int maxTcount;
    bool elemSystems; /* an element has angles other than 0 */
    int maxSdv;       /* state variables per point, the most of any element */
};

/* a table that owns its objects: each is freed with End, then the table */
template <class T, void (*End)(T*)>
struct OwningTableEnd
{
    void operator()(vsy_HashTable* t) const
    {
        if (t == NULL)
            return;
        vsy_HashTableForEach(t, [](void* o) { End((T*)o); });
        vsy_HashTableEnd(t);
    }
};
/* coordinate systems, components, material and element properties by number */
using SystemTableEnd = OwningTableEnd<vis_CoordSys, vis_CoordSysEnd>;
using SetTableEnd = OwningTableEnd<vis_IdTran, vis_IdTranEnd>;
using MPropTableEnd = OwningTableEnd<vis_MProp, vis_MPropEnd>;
using EPropTableEnd = OwningTableEnd<vis_EProp, vis_EPropEnd>;

struct GPropEnd
{
    void operator()(vis_GProp* g) const
    {
        if (g)
            vis_GPropEnd(g);
    }
};

struct UnitsEnd
{
    void operator()(vis_Units* u) const
    {
        if (u)
            vis_UnitsEnd(u);
    }
};

/* restraint cases by load step */
using CaseTableEnd = OwningTableEnd<vis_RCase, vis_RCaseEnd>;

struct Impl
{
    std::vector<int> nod;    /* node record: numbers in storage order */
    std::vector<int> elm;    /* element numbers in element order */
    std::vector<int> locnum; /* node numbers in location order */
    /* number -> location index: a table by number when the numbers are
       dense enough, else a hash */
    std::vector<int> locdense;
    bool locident = false; /* locnum is 1, 2, ...: a number is its place */
    std::unordered_map<int, int> locindex;
    int locOf(int num) const
    {
        if (locident)
            return num >= 1 && (size_t)num <= locnum.size() ? num - 1 : -1;
        if (!locdense.empty())
            return num >= 0 && (size_t)num < locdense.size() ? locdense[(size_t)num] : -1;
        auto it = locindex.find(num);
        return it == locindex.end() ? -1 : it->second;
    }
    std::vector<Desc> desc;
    /* element types by number: routine, nodes of the element record,
       result nodes, KEYOPT(1), (3), (8), (9) */
    std::vector<int> etyRoutine, etyNodes, etyResultNodes, etyKeyopt1, etyKeyopt3, etyKeyopt8,
        etyKeyopt9;
    std::vector<int> etyKeyopts;      /* all twelve, per type */
    std::vector<int> etyWord62;       /* nodes with temperatures, per type */
    std::vector<unsigned> etyDofMask; /* degrees of freedom, bit k for label k + 1 */
    /* the labels of the sets, one list per change; descriptors name theirs */
    std::vector<std::vector<int>> labelLists;
    std::vector<int> elemType;   /* per element, its type number */
    std::vector<int> elemNodes;  /* per element, nodes in its record */
    std::vector<int> elemSecnum; /* per element, its section number */
    /* per element: material, real constant set, coordinate system of its
       record and its beam orientation node (0 none) */
    std::vector<int> elemMat, elemReal, elemCsys, elemOrient, elemPid;
    /* real-constant records by set number (0 none) and their base; shell
       thickness by section number; thickness at every element node */
    std::vector<int> relTable;
    int64_t relBase = 0;
    std::unordered_map<int, double> sectionThickness;
    std::vector<double> thickness;
    bool anyOrient = false;
    int planar = 0;               /* the 2-D key option once an element makes the model 2-D */
    std::vector<int> elemScratch; /* one element's nodes while it is placed */
    /* elements placed but not yet given to the mesh: a run of one
       topology goes in with one call */
    struct ElemRun
    {
        int first = 0, n = 0, shape = 0, maxi = 0, maxj = 0, maxk = 0, npe = 0;
        std::vector<int> ix;
    } elemRun;
    /* the element index table read last, and where it was read */
    std::vector<int> indexTable;
    bool indexTableOk = false;
    int64_t indexTableBase = 0;
    int indexTablePtr[2] = {0, 0};
    /* the mesh as made: per element its kit node count, shape, maxi and
       first element node */
    std::vector<int> elemConn, elemShape, elemMaxi, elemMaxj;
    std::vector<unsigned char> elemTopo; /* collapse and node-order topology */
    std::vector<int64_t> elemStart;
    int64_t elemNodeTotal = 0;
    bool hasSolid = false, hasShell = false, hasBeam = false, hasLink = false;
    bool hasContact = false, hasSurfaceContact = false; /* classes 7, and 14 special 1 */
    std::vector<Sections> sections;                     /* tables the section datasets give */
    SetScan scan;                                       /* of the last set scanned */
    int64_t span = -1;                                  /* words between two sets last scanned */
    int res39 = 0;                                      /* results-header flags */
    int firstIds[2] = {-1, -1};                         /* first load step and substep seen */
    bool imag = false; /* the set being declared is an imaginary part */
    /* the set being declared is the real part of a pair declared as one
       complex dataset: the imaginary part's set, else -1 */
    int64_t pairSet = -1;
    std::unique_ptr<vsy_HashTable, SystemTableEnd> coordsys;
    /* node and element components, by number in the order made; their
       members are numbers until the model is finished, indices after */
    std::unique_ptr<vsy_HashTable, SetTableEnd> nodesets, elemsets;
    std::unique_ptr<vsy_HashTable, CaseTableEnd> rcases;
    int numNodeSets = 0, numElemSets = 0;
    int maxSystem = 0; /* the largest system number */
    /* nodal rotations, per location: three angles in degrees and the
       system made for them */
    std::vector<float> angles;
    std::vector<int> dofSystem;
    bool anyRotated = false;
    std::vector<int> iscratch; /* see readRecordOf */
    std::vector<double> dscratch;
    /* the time attribute every dataset of the set being declared gets */
    const char* timeName = NULL;
    float timeValue = 0;
    char title[81] = "", subtitle[81] = ""; /* of the set being declared */
    std::vector<char> routines;             /* element routines the model uses */
    std::unique_ptr<vsy_HashTable, MPropTableEnd> mprops;
    std::unique_ptr<vsy_HashTable, EPropTableEnd> eprops;
    std::unique_ptr<vis_GProp, GPropEnd> gprop;
    /* the base units of the results header's unit system, when it names one */
    int unitsCode = -1;
    std::unique_ptr<vis_Units, UnitsEnd> units;
    /* cyclic symmetry: sectors, the system's number, its origin and axis
       once its record was read */
    int sectors = 0, cyclicSystem = 0;
    bool cyclicFound = false;
    char harmonic[32] = ""; /* bracket text of the set being declared */
    /* the file's systems by number: kit type, origin and triad (rows) */
    std::unordered_map<int, std::array<double, 13>> systems;
    /* shells and membranes in their element systems: the rotation vector
       of their frame at each element node, in degrees */
    bool elemSystems = false;
    std::vector<double> ersvec;
    /* components that hold indices already (selections and sectors) */
    std::vector<const vis_IdTran*> indexSets;
    double cyclicOrigin[3] = {0, 0, 0}, cyclicAxis[3] = {0, 0, 0};
    std::deque<std::string> bracketTexts;   /* names' bracket texts, kept while declaring */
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

/* element class of an element type: SHELL181 and SHELL281 with KEYOPT(1) = 1
   are membranes */
int typeClass(int r, int keyopt1)
{
    if ((r == 181 || r == 281) && keyopt1 == 1)
        return 3;
    return elemClass(r);
}

/* degree-of-freedom codes 1..48: label, dataset prefix (none: not offered),
   columns of the dataset the code starts (0: joins the code before) */
struct Dof
{
    const char* label;
    const char* prefix;
    int ncol;
};
const Dof kDof[48] = {
    {"UX", "D", 6},           {"UY", "D", 0},
    {"UZ", "D", 0},           {"ROTX", "D", 0},
    {"ROTY", "D", 0},         {"ROTZ", "D", 0},
    {"AX", "MAG_POT", 3},     {"AY", "MAG_POT", 0},
    {"AZ", "MAG_POT", 0},     {"VX", "V", 3},
    {"VY", "V", 0},           {"VZ", "V", 0},
    {" ", NULL, 1},           {" ", NULL, 1},
    {" ", NULL, 1},           {"WARP", NULL, 1},
    {" ", NULL, 1},           {" ", NULL, 1},
    {"PRES", "PRES", 1},      {"TEMP", "TEMP", 1},
    {"VOLT", "VOLT", 1},      {"MAG", "MAG_POT.SCALAR", 1},
    {"ENKE", "TURB_KE", 1},   {"ENDS", "TURB_ED", 1},
    {"DENS", "DENS", 1},      {"VISC", "VISC", 1},
    {"COND", "COND", 1},      {"EVIS", "VISC.EFF", 1},
    {"ECON", "COND.EFF", 1},  {"TTOT", "TEMP.TOT", 1},
    {"STRM", "STREAM", 1},    {"PCOE", "PRES_COEF", 1},
    {"MACH", "MACH", 1},      {"PTOT", "PRES.TOT", 1},
    {"HFLU", "HEAT_FLUX", 1}, {"HFLM", "FILM_COEF", 1},
    {"YPLU", "YPLUS", 1},     {"TAUW", "UTAU", 1},
    {" ", NULL, 1},           {" ", NULL, 1},
    {" ", NULL, 1},           {" ", NULL, 1},
    {"CURR", "J", 1},         {"EMF", NULL, 1},
    {" ", NULL, 1},           {" ", NULL, 1},
    {" ", NULL, 1},           {" ", NULL, 1},
};

Impl* impl(vdm_ANSLib* p)
{
    return (Impl*)p->impl;
}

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
    for (int i = 0; i < 4 * nw; i++)
        if (out[i] == '\0' || !isprint((unsigned char)out[i]))
            out[i] = ' ';
    for (int i = 4 * nw - 1; i >= 0 && out[i] == ' '; i--)
        out[i] = '\0';
}

bool seek(vdm_ANSLib* p, const int ptr[2], int64_t base)
{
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

/* records read with a capacity far above their usual length go through a
   scratch buffer of the library: filling the whole capacity for every
   small record would cost more than reading it */
const int64_t kScratch = 8192;

/* A plain record that lies whole in the reading buffer is taken from there
   in place: most records are small, and the general readers' scratch
   copies cost more than the values. Anything else (packed, compressed,
   larger than cap, crossing the end of a file) is left to them, at the
   same position. */
const int* peekPlain(vdm_ANSLib* p, int64_t* nw, int* flags)
{
    const int* h = vdm_ANSLibioPeek(p->io, 2);
    if (h == NULL)
        return NULL;
    int64_t w = vdm_ANSLibioPlainWords(p->io, h, flags);
    /* an empty record is the general readers' case: they stop after its head */
    if (w < 1 || w > VDM_ANSLIBIO_BUFWORDS - 3)
        return NULL;
    const int* r = vdm_ANSLibioPeek(p->io, w + 3);
    if (r == NULL)
        return NULL;
    *nw = w;
    return r + 2;
}

/* true when the record at the current position is plain and not n words
   long: a table read on a guess of the layout then says nothing, where the
   general readers would report a damaged record */
bool plainLengthOtherThan(vdm_ANSLib* p, int64_t n, bool orLess)
{
    const int* h = vdm_ANSLibioPeek(p->io, 2);
    if (h == NULL)
        return false;
    int flags = 0;
    const int64_t nw = vdm_ANSLibioPlainWords(p->io, h, &flags);
    if (!vdm_ANSLibioIsPlain(flags))
        return false;
    return nw < 1 || (orLess ? nw > n : nw != n);
}

bool plainRecord(vdm_ANSLib* p, std::vector<int>& out, int64_t cap)
{
    int64_t nw = 0;
    int flags = 0;
    const int* r = peekPlain(p, &nw, &flags);
    if (r == NULL || nw > cap)
        return false;
    out.assign(r, r + nw);
    vdm_ANSLibioSkip(p->io, nw + 3);
    if (p->io->reverse)
        vut_swapInt(out.data(), nw * 4);
    return true;
}

bool plainRecord(vdm_ANSLib* p, std::vector<double>& out, int64_t cap)
{
    int64_t nw = 0;
    int flags = 0;
    const int* r = peekPlain(p, &nw, &flags);
    if (r == NULL)
        return false;
    int single = (flags & (1 << 30)) != 0;
    int64_t n = single ? nw : nw / 2;
    if (n > cap)
        return false;
    out.resize((size_t)n);
    vdm_ANSLibioDoubles(p->io, r, n, single, out.data());
    vdm_ANSLibioSkip(p->io, nw + 3);
    return true;
}

template <class T, class Read>
bool readRecordOf(vdm_ANSLib* p, std::vector<T>& out, int64_t cap, std::vector<T>& scratch,
                  Read read)
{
    /* the caller has checked the counts it derives cap from */
    if (cap < 0 || cap > 0x7fffffff)
        return false;
    if (plainRecord(p, out, cap))
        return true;
    int n = 0, err = 0;
    if (cap <= kScratch)
    {
        if (scratch.size() < (size_t)kScratch)
            scratch.resize((size_t)kScratch);
        read(p->io, (int)cap, &n, scratch.data(), &err);
        if (err)
            return false;
        out.assign(scratch.begin(), scratch.begin() + n);
        return true;
    }
    /* a record as large as the file allows may still not fit in memory */
    try
    {
        out.resize((size_t)cap);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    read(p->io, (int)cap, &n, out.data(), &err);
    if (err)
        return false;
    out.resize((size_t)n);
    return true;
}

/* the scratch buffers of a thread reading a range of elements: the
   library's own are the caller's thread's */
struct ThreadScratch
{
    std::vector<int> i;
    std::vector<double> d;
};
thread_local ThreadScratch* t_scratch = NULL;

/* one integer record of at most cap values */
bool readInts(vdm_ANSLib* p, std::vector<int>& out, int64_t cap)
{
    return readRecordOf(p, out, cap, t_scratch ? t_scratch->i : impl(p)->iscratch,
                        vdm_ANSLibioReadInt);
}

bool readReals(vdm_ANSLib* p, std::vector<double>& out, int64_t cap)
{
    return readRecordOf(p, out, cap, t_scratch ? t_scratch->d : impl(p)->dscratch,
                        vdm_ANSLibioReadDouble);
}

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

/* text attributes a result dataset carries */
struct Extra
{
    const char* source;        /* "DataSource" */
    const char* strain;        /* "StrainType" */
    const char* section;       /* "Link.Section" */
    const char* rotang = NULL; /* "Link.RotAng" */
};

void addText(vdm_Dataset* ds, const char* name, const char* value)
{
    vdm_Attribute* att = vdm_AttributeBegin();
    if (att == NULL)
        return;
    vdm_AttributeDef(att, name, (int)strlen(value) + 1, SYS_TEXT);
    vdm_AttributeSetValuec(att, value);
    vdm_DatasetAddAttribute(ds, att);
}

/* the qualifier part of a name with the set's harmonic added to its
   bracket text, or given one */
std::string withHarmonic(const Impl* m, const char* qual)
{
    std::string q = qual;
    if (m->harmonic[0] == '\0')
        return q;
    if (!q.empty() && q.back() == ']')
    {
        q.back() = ',';
        return q + m->harmonic + "]";
    }
    return q + ".[" + m->harmonic + "]";
}

/* What a result dataset holds, told the way the kit's own result
   definitions tell it: "Contents" and "DataType" (what readers built on the
   kit catalogue results by), "Structure" for values at the element nodes,
   and the prefix as the kind code. All of it comes from the name, which
   already carries the prefix, the qualifiers and the bracket text. */
void describeResult(vdm_Dataset* ds, const char* name, int nval, bool elemNode)
{
    char prefixtext[VDM_NAME_MAX], other[VDM_NAME_MAX], middle[VDM_NAME_MAX];
    int hist = 0, prefix = -1, nqual = 0, qual[VDM_MAXQUAL], imag = 0, section = 0;
    int enttype = 0, subtype = 0, id1 = 0, id2 = 0, id3 = 0;
    vdm_DatasetParseName(name, prefixtext, &hist, &prefix, &nqual, qual, other, &imag, &section,
                         middle, &enttype, &subtype, &id1, &id2, &id3);
    if (prefix < 0)
        return;
    /* this library writes its qualifiers as dotted words (S.EIP.EL); those
       the kit knows describe the contents like a bracketed list would */
    std::string rest = other;
    for (const char* w = middle; *w;)
    {
        const char* end = strchr(w, '.');
        std::string word = end ? std::string(w, (size_t)(end - w)) : std::string(w);
        int code = -1;
        for (int q = 0; q < VDM_NUMQUAL && nqual < VDM_MAXQUAL; q++)
            if (word == vdm_QualTable[q].name)
            {
                code = q;
                break;
            }
        if (code >= 0)
            qual[nqual++] = code;
        else if (!word.empty())
            rest += (rest.empty() ? "" : ",") + word;
        if (!end)
            break;
        w = end + 1;
    }
    if (enttype == 1)
        vdm_DatasetDescribeNode(ds, prefix, nqual, qual, rest.c_str(), 0, 0, nval);
    else
        vdm_DatasetDescribeElem(ds, prefix, nqual, qual, rest.c_str(), 0, elemNode ? 2 : 0, 0,
                                nval);
    vdm_DatasetSetKind(ds, prefix);
}

/* a dataset of lrec values: nval per entity (per element node of element
   datasets at the element nodes) over nent entities, as the kit counts
   them (its rows are the values of one entity, its columns the entities) */
void addDataset(vdm_ANSLib* p, const char* name, int64_t lrec, int nval, int nent, int type,
                const Desc& d, const Extra* x = NULL)
{
    /* the library keeps no empty dataset: a model without nodes offers none */
    if (lrec <= 0 || nval <= 0 || nent <= 0)
        return;
    vdm_Dataset* ds = vdm_DatasetBegin();
    if (ds == NULL)
        return;
    Desc dd = d;
    /* angles in double precision stay the real part's alone */
    bool pair = d.kind != 0 && impl(p)->pairSet >= 0 && !d.dbl;
    if (pair)
    {
        dd.parts = 2;
        dd.set2 = impl(p)->pairSet;
        type = type == SYS_DOUBLE ? SYS_DOUBLECOMPLEX : SYS_COMPLEX;
    }
    vdm_DatasetDef(ds, name, lrec, nval, nent, type);
    if (d.kind != 0)
        describeResult(ds, name, nval, d.kind == -4 && !d.perElem);
    if (pair)
        vdm_DatasetSetComplex(ds, 5, 0);
    if (!vdm_natio::appendTaken(p->frame.library, ds))
        return;
    impl(p)->desc.push_back(dd);
    p->frame.numdataset++;
    if (d.kind != 0 && impl(p)->timeName)
    {
        vdm_Attribute* att = vdm_AttributeBegin();
        if (att)
        {
            vdm_AttributeDef(att, impl(p)->timeName, 1, SYS_SINGLE);
            vdm_AttributeSetValuefv(att, &impl(p)->timeValue);
            vdm_DatasetAddAttribute(ds, att);
        }
        addText(ds, "Title", impl(p)->title);
        addText(ds, "Subtitle", impl(p)->subtitle);
        addText(ds, "Label", impl(p)->subtitle);
    }
    if (x && x->source)
        addText(ds, "DataSource", x->source);
    if (x && x->strain)
        addText(ds, "StrainType", x->strain);
    if (x && x->section)
        addText(ds, "Link.Section", x->section);
    if (x && x->rotang)
        addText(ds, "Link.RotAng", x->rotang);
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

bool beginElements(vdm_ANSLib* p);
bool placeElement(vdm_ANSLib* p, int e, const int* nums, int have, int key);
void flushElemRun(vdm_ANSLib* p);
void setElementAssociations(vdm_ANSLib* p, vis_Connect* c);

/* Element loops over many elements go on several threads, a range of
   elements each, reading through handles of their own on the file. A
   thread is worth it for this many elements at least. */
std::atomic<int> g_elementGrain{16384};
const int kElementThreads = 4;

/* how many ranges the loop over numel elements takes; below 2 it stays on
   the caller's thread */
int elementRanges(int numel)
{
    int grain = g_elementGrain.load(std::memory_order_relaxed);
    int64_t n = grain > 0 ? numel / grain : 0;
    unsigned cores = std::thread::hardware_concurrency();
    if (cores > 0 && n > (int64_t)cores)
        n = cores;
    return n < 2 ? 0 : (n > kElementThreads ? kElementThreads : (int)n);
}

int rangeStart(int numel, int parts, int k)
{
    return (int)((int64_t)numel * k / parts);
}

/* Runs body(q, k, lo, hi) for range k of parts, [lo, hi) of the elements,
   range 0 on this thread and the others on threads of their own, each with
   q a copy of p reading through a clone of its file handle; every thread
   has ended when it returns. False when a handle or thread could not be
   had, or a range failed (body false, a read failed, no memory): the
   caller then does the whole work again on its own handle, which reports
   what fails, so that a damaged file tells the same either way. */
template <class Body> bool runElementRanges(vdm_ANSLib* p, int numel, int parts, Body& body)
{
    std::vector<vdm_ANSLibio*> ios((size_t)parts, NULL);
    bool ok = true;
    for (int k = 0; k < parts && ok; k++)
        ok = (ios[(size_t)k] = vdm_ANSLibioClone(p->io)) != NULL;
    std::vector<char> good((size_t)parts, 0);
    auto run = [&](int k)
    {
        vdm_ANSLib q = *p;
        q.io = ios[(size_t)k];
        bool g = false;
        ThreadScratch own;
        ThreadScratch* was = t_scratch;
        t_scratch = &own;
        try
        {
            g = body(&q, k, rangeStart(numel, parts, k), rangeStart(numel, parts, k + 1));
        }
        catch (...)
        {
            g = false;
        }
        t_scratch = was;
        good[(size_t)k] = g && vdm_ANSLibioFailures(q.io) == 0;
    };
    std::vector<std::thread> threads;
    if (ok)
    {
        try
        {
            for (int k = 1; k < parts; k++)
                threads.emplace_back(run, k);
        }
        catch (const std::exception&)
        {
            ok = false;
        }
        if (ok)
            run(0);
        for (std::thread& t : threads)
            t.join();
    }
    for (vdm_ANSLibio* io : ios)
        vdm_ANSLibioEnd(io);
    for (char g : good)
        ok = ok && g;
    return ok;
}

/* an element's kit topology as placeElement works it out */
struct ElemShape
{
    int shape, maxi, maxj, maxk, topo, r;
};

bool shapeElement(const Impl* m, int e, const int* nums, int have, int key, std::vector<int>& ix,
                  ElemShape& es, int* bad);
void putElement(vdm_ANSLib* p, int e, const ElemShape& es, const int* ix, size_t nix);
void elementProperty(vdm_ANSLib* p, int e, int r);

/* what the element records tell of the model as a whole */
struct ElemFlags
{
    bool solid = false, shell = false, beam = false, link = false, contact = false,
         surfaceContact = false, orient = false;
    void add(const ElemFlags& f)
    {
        solid = solid || f.solid;
        shell = shell || f.shell;
        beam = beam || f.beam;
        link = link || f.link;
        contact = contact || f.contact;
        surfaceContact = surfaceContact || f.surfaceContact;
        orient = orient || f.orient;
    }
    void into(Impl* m) const
    {
        m->hasSolid = m->hasSolid || solid;
        m->hasShell = m->hasShell || shell;
        m->hasBeam = m->hasBeam || beam;
        m->hasLink = m->hasLink || link;
        m->hasContact = m->hasContact || contact;
        m->hasSurfaceContact = m->hasSurfaceContact || surfaceContact;
        m->anyOrient = m->anyOrient || orient;
    }
};

/* element e's record (its position in the table read last) into rec: its
   type and the numbers it gives into the per-element tables, its node
   count into *nodes (the numbers at rec.data() + 10); false when it cannot
   be read */
bool elementRecord(vdm_ANSLib* p, int e, int64_t base, int nety, std::vector<int>& rec,
                   ElemFlags& fl, int* nodes)
{
    Impl* m = impl(p);
    const std::vector<int>& eidTable = m->indexTable;
    int at[2] = {p->iversion >= 86 ? eidTable[2 * (size_t)e] : eidTable[(size_t)e],
                 p->iversion >= 86 ? eidTable[2 * (size_t)e + 1] : 0};
    if (!seek(p, at, base) || !readInts(p, rec, 4096) || rec.size() < 10)
        return false;
    int t = rec[1];
    *nodes = 0;
    if (t >= 1 && t <= nety)
    {
        *nodes = m->etyNodes[(size_t)t];
        if (*nodes < 0 || (size_t)*nodes > rec.size() - 10)
            *nodes = (int)rec.size() - 10;
        int r = m->etyRoutine[(size_t)t];
        int cls = typeClass(r, m->etyKeyopt1[(size_t)t]);
        fl.solid = fl.solid || cls == 1;
        fl.shell = fl.shell || cls == 2 || cls == 3;
        fl.beam = fl.beam || cls == 4;
        fl.link = fl.link || r == 180;
        const vdm_ANSElemEntry* crow = vdm_ANSElemTable(r);
        int ccls = crow ? vdm_ANSElemClassOf(r, &m->etyKeyopts[12 * (size_t)t]) : 0;
        fl.contact = fl.contact || ccls == 7;
        fl.surfaceContact = fl.surfaceContact || (ccls == 14 && crow->col[5] == 1);
    }
    else
        t = 0;
    m->elemType[(size_t)e] = t;
    m->elemNodes[(size_t)e] = *nodes;
    if (p->iversion >= 55 && p->suffix != 4)
        m->elemSecnum[(size_t)e] = rec[3];
    m->elemMat[(size_t)e] = rec[0];
    m->elemReal[(size_t)e] = rec[2];
    m->elemCsys[(size_t)e] = rec[4];
    /* a beam of a model in space names its orientation node after its own
       nodes */
    if (t)
    {
        const vdm_ANSElemEntry* row = vdm_ANSElemTable(m->etyRoutine[(size_t)t]);
        int own = row ? row->col[6] : 0;
        if (row && row->col[4] == 4 && row->col[8] == 0 && own > 0 && *nodes == own + 1 &&
            rec[10 + (size_t)own] != 0)
        {
            m->elemOrient[(size_t)e] = rec[10 + (size_t)own];
            fl.orient = true;
        }
    }
    return true;
}

/* Element records read and their shapes worked out on several threads, a
   slab of elements at a time (what the threads found waits for the mesh
   in memory of its own), the mesh taking them in order on this thread.
   Returns the first element not placed: numel when all were, else the
   first of the slab a thread could not read or place (the per-element
   tables from there on cleared), from which the caller goes on. */
int placeOnThreads(vdm_ANSLib* p, int64_t base, int nety, ElemFlags& flags)
{
    Impl* m = impl(p);
    const int numel = p->frame.numel;
    const int kSlab = 1 << 18;
    if (elementRanges(numel < kSlab ? numel : kSlab) < 2)
        return 0;
    struct Placed
    {
        std::vector<ElemShape> shapes;
        std::vector<int> ix;   /* every element's kit nodes, one after the other */
        std::vector<int> ends; /* where each element ends in ix */
        ElemFlags flags;
    };
    for (int first = 0; first < numel; first += kSlab)
    {
        const int n = numel - first < kSlab ? numel - first : kSlab;
        const int parts = elementRanges(n) >= 2 ? elementRanges(n) : 1;
        std::vector<Placed> placed((size_t)parts);
        auto body = [&](vdm_ANSLib* q, int k, int lo, int hi)
        {
            Placed& pl = placed[(size_t)k];
            pl.shapes.reserve((size_t)(hi - lo));
            pl.ends.reserve((size_t)(hi - lo));
            std::vector<int> rec, ix;
            for (int e = first + lo; e < first + hi; e++)
            {
                int nodes = 0, bad = 0;
                ElemShape es;
                if (!elementRecord(q, e, base, nety, rec, pl.flags, &nodes) ||
                    !shapeElement(m, e, rec.data() + 10, nodes, rec[7], ix, es, &bad))
                    return false;
                elementProperty(q, e, es.r);
                pl.shapes.push_back(es);
                pl.ix.insert(pl.ix.end(), ix.begin(), ix.end());
                pl.ends.push_back((int)pl.ix.size());
            }
            return true;
        };
        if (!runElementRanges(p, n, parts, body))
        {
            for (std::vector<int>* v : {&m->elemType, &m->elemNodes, &m->elemSecnum, &m->elemMat,
                                        &m->elemReal, &m->elemCsys, &m->elemOrient, &m->elemPid})
                std::fill(v->begin() + first, v->end(), 0);
            return first;
        }
        for (int k = 0, e = first; k < parts; k++)
        {
            const Placed& pl = placed[(size_t)k];
            for (size_t j = 0; j < pl.shapes.size(); j++, e++)
            {
                int from = j ? pl.ends[j - 1] : 0;
                putElement(p, e, pl.shapes[j], pl.ix.data() + from, (size_t)(pl.ends[j] - from));
            }
            flags.add(pl.flags);
        }
    }
    return numel;
}

/* element types and element records: each element's type and node count */
bool readElements(vdm_ANSLib* p, const std::vector<int>& geo)
{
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
    m->etyRoutine.assign((size_t)nety + 1, 0);
    m->etyNodes.assign((size_t)nety + 1, 0);
    m->etyResultNodes.assign((size_t)nety + 1, 0);
    m->etyKeyopt1.assign((size_t)nety + 1, 0);
    m->etyKeyopt3.assign((size_t)nety + 1, 0);
    m->etyKeyopt8.assign((size_t)nety + 1, 0);
    m->etyKeyopt9.assign((size_t)nety + 1, 0);
    m->etyKeyopts.assign(12 * ((size_t)nety + 1), 0);
    m->etyWord62.assign((size_t)nety + 1, 0);
    m->etyDofMask.assign((size_t)nety + 1, 0u);
    int ptr[2];
    int64_t base;
    geoPointer(p, geo, 6, 20, ptr, &base);
    std::vector<int> table, second, rec;
    if (nety > 0 && (!seek(p, ptr, base) || !readInts(p, table, nety)))
    {
        fail(p, SYS_ERROR_FORMAT, "Read element types");
        return false;
    }
    auto load = [&](const std::vector<int>& tab)
    {
        for (size_t t = 0; t < tab.size(); t++)
        {
            if (tab[t] == 0)
                continue;
            if (!seek32(p, tab[t], base) || plainLengthOtherThan(p, kScratch, true) ||
                !readInts(p, rec, kScratch) || rec.size() < 94)
                return false;
            m->etyRoutine[t + 1] = rec[1];
            m->etyKeyopt1[t + 1] = rec[2];
            m->etyKeyopt3[t + 1] = rec[4];
            m->etyKeyopt8[t + 1] = rec[9];
            m->etyKeyopt9[t + 1] = rec[10];
            for (int k = 0; k < 12; k++)
                m->etyKeyopts[12 * (t + 1) + (size_t)k] = rec[2 + (size_t)k];
            m->etyNodes[t + 1] = rec[60];
            m->etyResultNodes[t + 1] = rec[93];
            m->etyWord62[t + 1] = rec[62];
            m->etyDofMask[t + 1] = (unsigned)rec[33];
        }
        return true;
    };
    /* newer files put the list of type numbers first and the positions in
       the record after it; that record is read only when the first does not
       lead to the types (reading it always would report a record longer than
       the table in files that have none) */
    if (!load(table) &&
        (!seek(p, ptr, base) || !readInts(p, table, nety) || !readInts(p, second, nety) ||
         second.size() != table.size() || !load(second)))
    {
        fail(p, SYS_ERROR_FORMAT, "Read element types");
        return false;
    }
    if (!progress(p, "recid EID"))
        return false;
    m->elemType.assign((size_t)numel, 0);
    m->elemNodes.assign((size_t)numel, 0);
    m->elemSecnum.assign((size_t)numel, 0);
    m->elemMat.assign((size_t)numel, 0);
    m->elemReal.assign((size_t)numel, 0);
    m->elemCsys.assign((size_t)numel, 0);
    m->elemOrient.assign((size_t)numel, 0);
    m->elemPid.assign((size_t)numel, 0);
    if (!beginElements(p))
    {
        fail(p, SYS_ERROR_FORMAT, "Read element description");
        return false;
    }
    geoPointer(p, geo, 10, 28, ptr, &base);
    int64_t words = p->iversion >= 86 ? 2 * (int64_t)numel : numel;
    /* the element positions take the room the sets' index tables (as long)
       use after them: memory touched once */
    std::vector<int>& eidTable = m->indexTable;
    m->indexTableOk = false;
    if (numel > 0 && (!fits(p, words) || !seek(p, ptr, base) || !readInts(p, eidTable, words) ||
                      (int64_t)eidTable.size() < words))
    {
        fail(p, SYS_ERROR_FORMAT, "Read element description");
        return false;
    }
    ElemFlags flags;
    int first = placeOnThreads(p, base, nety, flags);
    /* what the threads did not place (all, or from a slab one of them
       could not), the usual way: its reports are the file's */
    for (int e = first; e < numel; e++)
    {
        int nodes = 0;
        bool ok = elementRecord(p, e, base, nety, rec, flags, &nodes);
        /* an element naming an unknown node has been reported */
        if (!ok || !placeElement(p, e, rec.data() + 10, nodes, rec[7]))
        {
            flags.into(m);
            flushElemRun(p);
            if (!ok)
                fail(p, SYS_ERROR_FORMAT, "Read element description");
            return false;
        }
    }
    flags.into(m);
    flushElemRun(p);
    setElementAssociations(p, p->frame.connect);
    return true;
}

/* the result nodes of element e's type (ETY word 93). Each is one of the
   element's nodes: a type that claims more than the element's record
   holds is damaged, and is read with the nodes the record holds. */
int resultNodes(const Impl* m, int e)
{
    const int n = m->etyResultNodes[(size_t)m->elemType[(size_t)e]];
    const int held = m->elemNodes[(size_t)e];
    return held > 0 && n > held ? held : n;
}

int cornerCount(int shape)
{
    switch (shape)
    {
    case SYS_SHAPE_LINE:
        return 2;
    case SYS_SHAPE_TRIANGLE:
        return 3;
    case SYS_SHAPE_QUADRILATERAL:
        return 4;
    case SYS_SHAPE_TETRAHEDRON:
        return 4;
    case SYS_SHAPE_PYRAMID:
        return 5;
    case SYS_SHAPE_PENTAHEDRON:
        return 6;
    case SYS_SHAPE_HEXAHEDRON:
        return 8;
    default:
        return 1;
    }
}

bool hasRealRecord(const Impl* m, int set)
{
    return set >= 1 && (size_t)set <= m->relTable.size() && m->relTable[(size_t)set - 1] != 0;
}

/* the real constants of a set; false when the file has none for it */
bool readRealRecord(vdm_ANSLib* p, int set, std::vector<double>& out)
{
    Impl* m = impl(p);
    return hasRealRecord(m, set) && seek32(p, m->relTable[(size_t)set - 1], m->relBase) &&
           readReals(p, out, 4096);
}

bool readPositionTable(vdm_ANSLib* p, const int ptr[2], int64_t base, int n,
                       std::vector<int>& positions, std::vector<int>* numbers);

/* the table of real-constant records, one entry per set number; one that
   cannot be read leaves the elements without real constants. Newer files
   list the sets that have a record and give their positions in a second
   table: taken as positions, the set numbers would read other records.
   False only when the progress call asks the open to stop. */
bool readRealTable(vdm_ANSLib* p, const std::vector<int>& geo)
{
    Impl* m = impl(p);
    int n = geo[2];
    m->relTable.clear();
    if (n <= 0)
        return true;
    if (!progress(p, "recid REL"))
        return false;
    if (!fits(p, n))
        return true;
    int ptr[2];
    geoPointer(p, geo, 7, 22, ptr, &m->relBase);
    std::vector<int> table, numbers;
    if (!readPositionTable(p, ptr, m->relBase, n, table, &numbers))
        return true;
    if (numbers.empty())
    {
        m->relTable.swap(table);
        return true;
    }
    std::vector<int> bySet((size_t)n, 0);
    for (size_t k = 0; k < numbers.size(); k++)
    {
        int set = numbers[k];
        if (set < 1 || set > n || bySet[(size_t)set - 1] != 0)
            return true; /* a list that names no set or one twice */
        bySet[(size_t)set - 1] = table[k];
    }
    m->relTable.swap(bySet);
    return true;
}

/* a shell section as an element property: its thickness and, when its
   layers name materials, the layers */
void shellSection(Impl* m, int id, const std::vector<double>& r)
{
    vis_EProp* ep = NULL;
    if (m->eprops)
        vsy_HashTableLookup(m->eprops.get(), id, (void**)&ep);
    if (ep == NULL)
    {
        if (!m->eprops)
        {
            m->eprops.reset(vsy_HashTableBegin());
            if (!m->eprops)
                return;
            vsy_HashTableDef(m->eprops.get(), 16);
        }
        ep = vis_EPropBegin();
        if (ep == NULL)
            return;
        vis_EPropDef(ep, 2);
        vis_EPropSetId(ep, id);
        vsy_HashTableInsert(m->eprops.get(), id, ep);
    }
    vis_EPropSetValued(ep, 7, r[4]);
    /* no more layers than the record holds */
    int64_t room = r.size() > 34 ? ((int64_t)r.size() - 30) / 4 : 0;
    int64_t n = r.size() > 5 && r[5] > 0 && r[5] < 1e9 ? (int64_t)r[5] : 0;
    if (n > room)
        n = room;
    if (n <= 0 || r[31] == 0.0)
        return;
    std::vector<double> thick((size_t)n), angle((size_t)n);
    std::vector<int> mat((size_t)n), nip((size_t)n);
    for (int64_t k = 0; k < n; k++)
    {
        const double* l = &r[30 + 4 * (size_t)k];
        thick[(size_t)k] = l[0];
        mat[(size_t)k] = fabs(l[1]) < 2147483647.0 ? (int)l[1] : 0;
        angle[(size_t)k] = l[2];
        nip[(size_t)k] = fabs(l[3]) < 2147483647.0 ? (int)l[3] : 0;
    }
    vis_EPropSetValuei(ep, 89, 2);
    vis_EPropSetValuei(ep, 96, (int)n);
    vis_EPropSetValuedv(ep, 97, thick.data());
    vis_EPropSetValueiv(ep, 99, mat.data());
    vis_EPropSetValuedv(ep, 98, angle.data());
    vis_EPropSetValueiv(ep, 100, nip.data());
}

/* A table of record positions relative to its base, at most n long. Older
   files hold the positions alone; newer ones first list the numbers that
   have a record and put the positions, in the list's order, in an integer
   record of the same length right after it (where older files have the
   first real record). False when a table cannot be read. */
bool readPositionTable(vdm_ANSLib* p, const int ptr[2], int64_t base, int n,
                       std::vector<int>& positions, std::vector<int>* numbers = NULL)
{
    std::vector<int> listed;
    if (numbers)
        numbers->clear();
    if (!fits(p, n) || !seek(p, ptr, base) || !readInts(p, positions, n))
        return false;
    const int* h = vdm_ANSLibioPeek(p->io, 2);
    int flags = 0;
    if (h == NULL || vdm_ANSLibioPlainWords(p->io, h, &flags) != (int64_t)positions.size() ||
        (flags & (int)0x80000000u) == 0)
        return true;
    listed.swap(positions);
    if (!readInts(p, positions, n) || positions.size() != listed.size())
        return false;
    if (numbers)
        numbers->swap(listed);
    return true;
}

/* shell sections: their thickness by section number; false (reported)
   when the table is longer than the sections or a record is unreadable */
bool readSections(vdm_ANSLib* p, const std::vector<int>& geo)
{
    Impl* m = impl(p);
    if (p->iversion < 130 || geo.size() < 36 || geo[11] <= 0)
        return true;
    int n = geo[11];
    int b[2] = {geo[32], geo[33]};
    int64_t base = pair64(b);
    std::vector<int> table;
    std::vector<double> r;
    if (!progress(p, "recid SEC"))
        return false;
    const int at[2] = {0, 0};
    if (!readPositionTable(p, at, base, n, table))
    {
        fail(p, SYS_ERROR_FORMAT, "Read section");
        return false;
    }
    for (int k : table)
    {
        if (k == 0)
            continue;
        if (!seek32(p, k, base) || !readReals(p, r, 65536))
        {
            fail(p, SYS_ERROR_FORMAT, "Read section");
            return false;
        }
        if (r.size() > 4 && r[1] == 2.0 && fabs(r[0]) < 2147483647.0)
        {
            m->sectionThickness[(int)r[0]] = r[4];
            shellSection(m, (int)r[0], r);
        }
    }
    return true;
}

/* a material's property value: real 100 of its record, when present */
bool materialValue(vdm_ANSLib* p, int entry, int64_t base, std::vector<double>& r, double* value)
{
    if (entry == 0 || !seek32(p, entry, base) || !readReals(p, r, 4096) || r.size() <= 100)
        return false;
    *value = r[100];
    return true;
}

/* isotropic or orthotropic materials with their elastic constants,
   expansion and density; a table of another length than the materials
   need makes none */
bool readMaterials(vdm_ANSLib* p, const std::vector<int>& geo)
{
    Impl* m = impl(p);
    if (p->iversion < 130 || geo.size() < 36 || geo[13] <= 0)
        return true;
    int n = geo[13];
    const int row = p->iversion < 150 ? 158 : 159;
    const int64_t extra = p->iversion < 150 ? 2 : 5;
    int b[2] = {geo[34], geo[35]};
    int64_t base = pair64(b);
    int64_t words = (int64_t)n * row + extra;
    std::vector<int> table;
    if (!fits(p, words))
        return true;
    if (!progress(p, "recid MAT"))
        return false;
    if (!seek32(p, 0, base))
        return true;
    /* a plain table of another length is another layout, not a damaged
       file: it makes no materials and reports nothing */
    if (plainLengthOtherThan(p, words, false) || !readInts(p, table, words) ||
        (int64_t)table.size() != words)
        return true;
    std::vector<double> r;
    for (int j = 1; j <= n; j++)
    {
        const int* at = &table[(size_t)(j - 1) * row + (p->iversion < 150 ? 0 : 4)];
        double v[13];
        bool has[13];
        for (int k = 0; k < 13; k++)
            has[k] = materialValue(p, at[k], base, r, &v[k]);
        if (!has[0])
            continue;
        bool ortho = has[1] || has[2];
        vis_MProp* mp = vis_MPropBegin();
        if (mp == NULL)
            return true;
        vis_MPropDef(mp, ortho ? 2 : 0);
        vis_MPropSetId(mp, j);
        /* Young's modulus, Poisson's ratio, shear modulus and expansion:
           three entries each, a vector type for orthotropic materials */
        for (int q = 0; q < 4; q++)
        {
            const int k = 3 * q;
            if (ortho && (has[k] || has[k + 1] || has[k + 2]))
            {
                const double t[3] = {has[k] ? v[k] : 0.0, has[k + 1] ? v[k + 1] : 0.0,
                                     has[k + 2] ? v[k + 2] : 0.0};
                vis_MPropSetValuedv(mp, 7 + q, t);
            }
            else if (!ortho && has[k])
                vis_MPropSetValued(mp, 1 + q, v[k]);
        }
        if (has[12])
            vis_MPropSetValued(mp, 0, v[12]);
        if (!m->mprops)
        {
            m->mprops.reset(vsy_HashTableBegin());
            if (!m->mprops)
            {
                vis_MPropEnd(mp);
                return true;
            }
            vsy_HashTableDef(m->mprops.get(), 16);
        }
        vsy_HashTableInsert(m->mprops.get(), j, mp);
    }
    return true;
}

/* the four components of a cyclic model's sectors, of element and node
   indices: odd elements and the first half of the nodes are the master
   sector's */
void sectorComponents(vdm_ANSLib* p)
{
    Impl* m = impl(p);
    int nn = p->frame.numnp, ne = p->frame.numel;
    struct
    {
        bool nodes;
        const char* name;
    } made[4] = {{false, "Master elements"},
                 {false, "Duplicate elements"},
                 {true, "Master nodes"},
                 {true, "Duplicate nodes"}};
    for (int k = 0; k < 4; k++)
    {
        std::unique_ptr<vsy_HashTable, SetTableEnd>& table = made[k].nodes ? m->nodesets : m->elemsets;
        if (!table)
        {
            table.reset(vsy_HashTableBegin());
            if (!table)
                return;
            vsy_HashTableDef(table.get(), 16);
        }
        vis_IdTran* set = vis_IdTranBegin();
        if (set == NULL)
            return;
        vis_IdTranSetName(set, made[k].name);
        if (made[k].nodes)
            for (int i = k == 2 ? 1 : nn / 2 + 1; i <= (k == 2 ? nn / 2 : nn); i++)
                vis_IdTranAddId(set, i);
        else
            for (int i = k == 0 ? 1 : 2; i <= ne; i += 2)
                vis_IdTranAddId(set, i);
        int number = made[k].nodes ? ++m->numNodeSets : ++m->numElemSets;
        vsy_HashTableInsert(table.get(), number, set);
        m->indexSets.push_back(set);
    }
}

/* the base units of the header's unit systems 0 to 7: length, mass,
   temperature; charge is in Coulomb in all of them */
void makeUnits(vdm_ANSLib* p)
{
    Impl* m = impl(p);
    static const int kBase[8][3] = {{11, 109, 305}, {1, 101, 301}, {2, 102, 302}, {9, 104, 304},
                                    {8, 104, 304},  {1, 101, 302}, {3, 105, 302}, {4, 101, 302}};
    m->units.reset();
    if (m->unitsCode < 0 || m->unitsCode > 7)
        return;
    m->units.reset(vis_UnitsBegin());
    vis_Units* u = m->units.get();
    if (u == NULL)
        return;
    static const int kKinds[3] = {1, 2, 4};
    for (int k = 0; k < 3; k++)
        vis_UnitsSetBase(u, kKinds[k], kBase[m->unitsCode][k]);
    vis_UnitsSetBase(u, 7, 501);
}

/* the global properties: where the file comes from, the 2-D analysis type
   and cyclic symmetry */
void globalProperties(vdm_ANSLib* p)
{
    Impl* m = impl(p);
    m->gprop.reset(vis_GPropBegin());
    vis_GProp* g = m->gprop.get();
    if (g == NULL)
        return;
    vis_GPropSetValuec(g, 3, p->title);
    vis_GPropSetValuec(g, 5, "ANSYS");
    vis_GPropSetValuec(g, 6, p->vertext);
    vis_GPropSetValuec(g, 8, p->date);
    vis_GPropSetValuec(g, 7, p->time);
    vis_GPropSetValuei(g, 2, VDM_ANSLIB_TYPE);
    if (m->planar)
        vis_GPropSetValuei(g, 1, m->planar);
    if (m->sectors > 1)
    {
        vis_GPropSetValuei(g, 10, m->sectors);
        if (m->cyclicFound)
        {
            vis_GPropSetValuedv(g, 11, m->cyclicOrigin);
            vis_GPropSetValuedv(g, 12, m->cyclicAxis);
        }
    }
}

/* the thickness of shells and membranes at their element nodes: from the
   real constants of their property, else from its shell section */
void shellThickness(vdm_ANSLib* p)
{
    Impl* m = impl(p);
    if (!m->hasShell)
        return;
    m->thickness.assign((size_t)m->elemNodeTotal, 0.0);
    std::vector<double> rr;
    int last = -1;
    bool have = false;
    for (int e = 0; e < p->frame.numel; e++)
    {
        int t = m->elemType[(size_t)e];
        int r = t ? m->etyRoutine[(size_t)t] : 0;
        int cls = t ? typeClass(r, m->etyKeyopt1[(size_t)t]) : 0;
        int pid = m->elemPid[(size_t)e];
        if ((cls != 2 && cls != 3) || pid <= 0)
            continue;
        int shape = m->elemShape[(size_t)e], n = m->elemConn[(size_t)e];
        /* an element of no nodes has no place in the element-node values */
        if (n <= 0)
            continue;
        int V = cornerCount(shape);
        double th[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        if (hasRealRecord(m, pid))
        {
            if (pid != last)
            {
                have = readRealRecord(p, pid, rr);
                last = pid;
            }
            int offset = -1;
            switch (r)
            {
            case 41:
            case 43:
            case 51:
            case 61:
            case 63:
            case 93:
            case 143:
            case 181:
            case 281:
            case 282:
                offset = 0;
                break;
            case 163:
                offset = 2;
                break;
            }
            for (int k = 0; have && offset >= 0 && k < V && k < 8; k++)
                th[k] = (size_t)(k + offset) < rr.size() ? rr[(size_t)(k + offset)] : 0.0;
            for (int k = 1; k < V && k < 8; k++)
                if (th[k] == 0.0)
                    th[k] = th[0];
        }
        else
        {
            auto it = m->sectionThickness.find(pid);
            for (int k = 0; it != m->sectionThickness.end() && k < V && k < 8; k++)
                th[k] = it->second;
        }
        double* at = &m->thickness[(size_t)m->elemStart[(size_t)e]];
        bool line3 = shape == SYS_SHAPE_LINE && n == 3;
        for (int k = 0; k < V && k < n && k < 8; k++)
            at[line3 && k == 1 ? 2 : k] = th[k];
        if (line3)
            at[1] = 0.5 * (at[0] + at[2]);
        else if (m->elemMaxi[(size_t)e] == 3 && n == 2 * V)
            for (int k = 0; k < V; k++)
                at[V + k] = 0.5 * (at[k] + at[(k + 1) % V]);
        else if (m->elemMaxi[(size_t)e] == 3 && n > V)
            /* some mid-side nodes missing: the ones there, by the mask */
            vis_ElemInterpMidside(shape, 3, m->elemMaxj[(size_t)e], 0, 1, at);
    }
}

/* the first axis of a system at a point: fixed for rectangular systems,
   radial for the others; false for a system the file does not hold */
bool systemAxes(const Impl* m, int id, const double at[3], double x[3], double y[3])
{
    auto it = m->systems.find(id);
    if (it == m->systems.end())
        return false;
    const std::array<double, 13>& s = it->second;
    const double* o = &s[1];
    const double* t = &s[4];
    for (int k = 0; k < 3; k++)
    {
        x[k] = t[k];
        y[k] = t[3 + k];
    }
    int type = (int)s[0];
    if (type != 2 && type != 3)
        return true;
    double d[3] = {at[0] - o[0], at[1] - o[1], at[2] - o[2]};
    if (type == 2)
    {
        /* cylindrical: away from the axis, in the plane across it */
        double h = d[0] * t[6] + d[1] * t[7] + d[2] * t[8];
        for (int k = 0; k < 3; k++)
            d[k] -= h * t[6 + k];
    }
    double len = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (len == 0.0)
        return true;
    for (int k = 0; k < 3; k++)
        x[k] = d[k] / len;
    /* the second axis goes round the third */
    y[0] = t[7] * x[2] - t[8] * x[1];
    y[1] = t[8] * x[0] - t[6] * x[2];
    y[2] = t[6] * x[1] - t[7] * x[0];
    return true;
}

/* the frames of shells and membranes at their element nodes, kept when
   one of them names an element system: z along the normal and x along the
   system's first axis laid into the element's plane, or the element's own
   frame without a system. Linear elements take their centre's frame. */
void elementSystems(vdm_ANSLib* p)
{
    Impl* m = impl(p);
    vis_Connect* c = p->frame.connect;
    if (!m->hasShell || c == NULL)
        return;
    for (int e = 0; e < p->frame.numel; e++)
    {
        int t = m->elemType[(size_t)e];
        int cls = t ? typeClass(m->etyRoutine[(size_t)t], m->etyKeyopt1[(size_t)t]) : 0;
        if ((cls == 2 || cls == 3) && m->elemCsys[(size_t)e] > 0)
        {
            m->elemSystems = true;
            vis_ConnectSetElemAssoc(c, 4, e + 1, -19);
        }
    }
    if (!m->elemSystems)
        return;
    m->ersvec.assign(3 * (size_t)m->elemNodeTotal, 0.0);
    int ix[32];
    double xyz[32][3], nat[32][3];
    for (int e = 0; e < p->frame.numel; e++)
    {
        int t = m->elemType[(size_t)e];
        int cls = t ? typeClass(m->etyRoutine[(size_t)t], m->etyKeyopt1[(size_t)t]) : 0;
        int shape = m->elemShape[(size_t)e], n = m->elemConn[(size_t)e];
        if ((cls != 2 && cls != 3) || n <= 0 || n > 32 ||
            (shape != SYS_SHAPE_TRIANGLE && shape != SYS_SHAPE_QUADRILATERAL))
            continue;
        int sh = 0, maxi = 0, maxj = 0, maxk = 0, nix = 0;
        vis_ConnectTopology(c, e + 1, &sh, &maxi, &maxj, &maxk);
        vis_ConnectElemNode(c, e + 1, &nix, ix);
        if (nix != n)
            continue;
        vis_ConnectCoordsdv(c, n, ix, xyz);
        bool quadratic = maxi == 3;
        if (quadratic)
            vis_ElemNatCoords(shape, maxi, maxj, 0, nat);
        int sys = m->elemCsys[(size_t)e];
        for (int k = 0; k < (quadratic ? n : 1); k++)
        {
            double at[3] = {0, 0, 0};
            if (quadratic)
                memcpy(at, nat[k], sizeof at);
            else
                vis_ShapeCenterNat(shape, at);
            double triad[9];
            bool framed = false;
            if (sys > 0)
            {
                double nrm[3], pt[3], x[3], y[3];
                vis_ElemNormal(shape, maxi, maxj, xyz, at, nrm);
                vis_ElemPoint2D(shape, maxi, maxj, xyz, at, pt);
                if (systemAxes(m, sys, pt, x, y))
                {
                    int err = 0;
                    vut_triadFromVectorsZX(triad, nrm, x, &err);
                    if (err)
                    {
                        err = 0;
                        vut_triadFromVectorsZX(triad, nrm, y, &err);
                    }
                    framed = err == 0;
                }
            }
            if (!framed)
                vis_ElemSystemSurf(shape, maxi, maxj, -1, NULL, &xyz[0][0], 0.0, at, triad);
            double v[3];
            vut_rotMatToVec(triad, v);
            for (int q = 0; q < 3; q++)
                v[q] *= 180.0 / M_PI;
            for (int j = quadratic ? k : 0; j < (quadratic ? k + 1 : n); j++)
                memcpy(&m->ersvec[3 * (size_t)(m->elemStart[(size_t)e] + j)], v, sizeof v);
        }
    }
}

/* the planar code of a routine: fixed by the table or, for negative
   entries, by KEYOPT(3) */
int planarCode(const vdm_ANSElemEntry* row, const int keyopt[12])
{
    int c = row ? row->col[8] : 0, k3 = keyopt[2];
    switch (c)
    {
    case -1:
        return k3 == 0 || k3 == 3 ? 2 : (k3 == 1 ? 3 : (k3 == 2 || k3 == 5 ? 1 : 0));
    case -2:
        return k3 == 0 || k3 == 2 ? 1 : (k3 == 1 ? 3 : 0);
    case -3:
        return k3 == 0 ? 1 : (k3 == 1 ? 3 : (k3 == 2 ? 2 : 0));
    case -4:
        return k3 == 0 ? 1 : (k3 == 1 ? 3 : 0);
    default:
        return c > 0 ? c : 0;
    }
}

/* the property of element e (from 0): real constant set or section, as
   the element has them */
void elementProperty(vdm_ANSLib* p, int e, int r)
{
    Impl* m = impl(p);
    size_t ue = (size_t)e;
    const int* keyopt = &m->etyKeyopts[12 * (size_t)m->elemType[ue]];
    int real = m->elemReal[ue], sec = m->elemSecnum[ue];
    int pid = real;
    if (p->iversion >= 55 && p->suffix != 4)
    {
        if (real == 0)
            pid = sec;
        else if (sec != 0 && (r == 185 || r == 186 || r == 187))
        {
            pid = keyopt[2] == 1 ? sec : 0;
            if (keyopt[2] != 1)
                m->elemSecnum[ue] = 0;
        }
        else if (sec != 0 && !hasRealRecord(m, real))
            pid = sec;
    }
    m->elemPid[ue] = pid;
}

/* material, property, class, type, name and the other element
   associations of every element, once all are placed: a value every
   element has goes in as one array, one only some have element by
   element (an element without it holds none) */
void setElementAssociations(vdm_ANSLib* p, vis_Connect* c)
{
    Impl* m = impl(p);
    const int numel = p->frame.numel;
    if (numel <= 0)
        return;
    /* what an element's type decides */
    const size_t nt = m->etyRoutine.size();
    std::vector<int> tcls(nt), tspecial(nt), tcsys(nt), tplanar(nt), tname0(nt), tname1(nt);
    for (size_t t = 0; t < nt; t++)
    {
        int r = t ? m->etyRoutine[t] : 0;
        const vdm_ANSElemEntry* row = vdm_ANSElemTable(r);
        const int* keyopt = &m->etyKeyopts[12 * t];
        tcls[t] = row ? vdm_ANSElemClassOf(r, keyopt) : 0;
        /* the shared lookups take the key options by their number */
        int ko[13] = {0};
        memcpy(ko + 1, keyopt, sizeof(int) * 12);
        vis_ANSElemSpec(r, ko, &tspecial[t]);
        vis_ANSElemSystem(r, ko, &tcsys[t]);
        tplanar[t] = planarCode(row, keyopt);
        /* the name, eight bytes padded with NUL, as two words */
        char name[8] = {0};
        if (row && row->name)
            for (int k = 0; k < 8 && row->name[k]; k++)
                name[k] = row->name[k];
        int w[2];
        memcpy(w, name, 8);
        tname0[t] = w[0];
        tname1[t] = w[1];
    }
    int defined = 0;
    vis_ConnectNumber(c, SYS_ELEM, &defined);
    const bool arrays = defined == numel;
    std::vector<int> v((size_t)numel);
    /* from: the first element that has the value when not all have it */
    auto store = [&](int type, bool always, int from)
    {
        bool all = always;
        if (!always)
        {
            all = from == 0;
            for (int e = 0; e < numel && all; e++)
                all = v[(size_t)e] != 0;
        }
        if (all && arrays)
        {
            vis_ConnectSetElemAssocArray(c, type, numel, v.data());
            return;
        }
        for (int e = from; e < numel; e++)
            if (always || from > 0 || v[(size_t)e] != 0)
                vis_ConnectSetElemAssoc(c, type, e + 1, v[(size_t)e]);
    };
    auto perType = [&](const std::vector<int>& tv)
    {
        for (int e = 0; e < numel; e++)
            v[(size_t)e] = tv[(size_t)m->elemType[(size_t)e]];
    };
    if (!m->elm.empty())
    {
        v.assign(m->elm.begin(), m->elm.end());
        store(10, true, 0);
    }
    v.assign(m->elemMat.begin(), m->elemMat.end());
    store(1, false, 0);
    v.assign(m->elemPid.begin(), m->elemPid.end());
    store(2, true, 0);
    store(3, true, 0);
    perType(tcls);
    store(0, true, 0);
    perType(tspecial);
    store(12, false, 0);
    for (int e = 0; e < numel; e++)
    {
        int own = m->elemCsys[(size_t)e];
        v[(size_t)e] = own ? own : tcsys[(size_t)m->elemType[(size_t)e]];
    }
    store(4, false, 0);
    v.assign(m->elemOrient.begin(), m->elemOrient.end());
    store(30, false, 0);
    /* a planar element makes the model two-dimensional; from then on every
       element carries its own code */
    int firstPlanar = -1;
    for (int e = 0; e < numel; e++)
    {
        int code = tplanar[(size_t)m->elemType[(size_t)e]];
        v[(size_t)e] = code;
        if (code)
        {
            m->planar = code;
            if (firstPlanar < 0)
                firstPlanar = e;
        }
    }
    if (firstPlanar == 0)
        store(25, true, 0);
    else if (firstPlanar > 0)
        store(25, false, firstPlanar);
    for (int e = 0; e < numel; e++)
        v[(size_t)e] = m->elemType[(size_t)e];
    store(8, true, 0);
    perType(tname0);
    store(31, true, 0);
    perType(tname1);
    store(32, true, 0);
}

/* the mesh: nodes in location order, elements in element order with the
   shape of their routine and their nodes in record order; the nodes'
   associations before any element */
bool beginElements(vdm_ANSLib* p)
{
    Impl* m = impl(p);
    /* the mesh was made, and its coordinates set, as the locations were read */
    vis_Connect* c = p->frame.connect;
    if (c == NULL)
        return false;
    if (p->frame.numnp > 0)
    {
        vis_ConnectSetNodeAssocArray(c, 10, p->frame.numnp, m->locnum.data());
        /* the degree-of-freedom system of rotated nodes */
        for (size_t i = 0; i < m->dofSystem.size(); i++)
            if (m->dofSystem[i])
                vis_ConnectSetNodeAssoc(c, 4, (int)i + 1, m->dofSystem[i]);
    }
    size_t numel = (size_t)p->frame.numel;
    m->elemConn.assign(numel, 0);
    m->elemShape.assign(numel, SYS_SHAPE_POINT);
    m->elemMaxi.assign(numel, 0);
    m->elemMaxj.assign(numel, 0);
    m->elemTopo.assign(numel, 0);
    m->elemStart.assign(numel, 0);
    m->elemNodeTotal = 0;
    return true;
}

/* element e (from 0) into the mesh as its record is read, have node
   numbers at nums: keeping every record's numbers until all are read
   would cost as much memory as the mesh's connectivity */
/* the elements of the pending run into the mesh */
void flushElemRun(vdm_ANSLib* p)
{
    Impl::ElemRun& run = impl(p)->elemRun;
    if (run.n > 0)
        vis_ConnectSetElemRange(p->frame.connect, run.first, run.n, run.shape, run.maxi, run.maxj,
                                run.maxk, run.ix.data());
    run.n = 0;
    run.ix.clear();
}

/* element `index` (from 1) of this topology and its nix nodes at ix:
   joins the pending run when it continues it, else goes after it */
void queueElem(vdm_ANSLib* p, int index, int shape, int maxi, int maxj, int maxk, const int* ix,
               size_t nix)
{
    Impl::ElemRun& run = impl(p)->elemRun;
    const int kMaxRun = 4096;
    if (run.n > 0 && (run.first + run.n != index || run.shape != shape || run.maxi != maxi ||
                      run.maxj != maxj || run.maxk != maxk || run.n >= kMaxRun))
        flushElemRun(p);
    if (run.n == 0)
    {
        int npe = 0;
        if (shape >= 0 && shape < SYS_SHAPE_POLYGON)
            vis_ElemNodeNum(shape, maxi, maxj, maxk, &npe);
        if (npe <= 0 || (size_t)npe != nix)
        {
            /* what a run cannot hold goes in on its own */
            vis_ConnectSetTopology(p->frame.connect, index, shape, maxi, maxj, maxk);
            if (nix > 0)
                vis_ConnectSetElemNode(p->frame.connect, index, ix);
            return;
        }
        run.first = index;
        run.shape = shape;
        run.maxi = maxi;
        run.maxj = maxj;
        run.maxk = maxk;
        run.npe = npe;
    }
    else if ((size_t)run.npe != nix)
    {
        flushElemRun(p);
        queueElem(p, index, shape, maxi, maxj, maxk, ix, nix);
        return;
    }
    run.ix.insert(run.ix.end(), ix, ix + nix);
    run.n++;
}

/* element e's kit topology and nodes (kit node numbers into ix) from the
   have node numbers of its record at nums; false with *bad the number
   when it names a node the model does not have */
bool shapeElement(const Impl* m, int e, const int* nums, int have, int key, std::vector<int>& ix,
                  ElemShape& es, int* bad)
{
    int t = m->elemType[(size_t)e];
    int r = t ? m->etyRoutine[(size_t)t] : 0;
    const vdm_ANSElemEntry* row = vdm_ANSElemTable(r);
    int shape = row ? row->col[0] : SYS_SHAPE_POINT;
    int maxi = row ? row->col[1] : 0, maxj = row ? row->col[2] : 0;
    int maxk = row ? row->col[3] : 0, n = row ? row->col[6] : 0;
    int topoOut = 0;
    ix.clear();
    /* a shape key in the record (word 7), and key options that change a
       type's form, give the form instead of the table (the input reader's
       lookup): target faces of contact pairs carry a key, a SURF154 of
       KEYOPT(4) = 1 has four nodes */
    if (row)
    {
        int ko[13] = {0}, flag = 0;
        memcpy(ko + 1, &m->etyKeyopts[12 * (size_t)t], sizeof(int) * 12);
        vis_ANSElemTopology(r, ko, key, &shape, &maxi, &maxj, &maxk, &n, &flag);
        if (n <= 0)
            shape = SYS_SHAPE_POINT;
    }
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
        for (int k = corners; k < n; k++)
            midside = midside || nums[k] != 0;
        /* a quadratic element without its mid-side nodes is linear */
        if (maxi == 3 && n > corners && !midside)
        {
            ix.resize((size_t)corners);
            n = corners;
            maxi = 2;
            maxj = maxk = 0;
        }
        /* repeated nodes collapse the element to another shape; a
           3-node line puts its middle node between its ends */
        int topo = vdm_ANSFilDegenerate(r, &m->etyKeyopts[12 * (size_t)t], shape, n, ix.data());
        const vdm_ANSCollapse* cr = vdm_ANSCollapseRow(topo);
        if (cr)
        {
            std::vector<int> to((size_t)cr->nodes, 0);
            int cc = cornerCount(cr->shape);
            for (int k = 0; k < n && k < cr->nperm; k++)
            {
                int at = cr->perm[k];
                if (at >= cc || ix[(size_t)k] != 0)
                    to[(size_t)at] = ix[(size_t)k];
            }
            ix.swap(to);
            shape = cr->shape;
            maxi = cr->maxi;
            maxj = cr->maxj;
            maxk = cr->maxk;
            topoOut = topo;
        }
        /* missing mid-side nodes leave the element: bit 16 + m of maxj
           marks mid-side m as missing */
        corners = cornerCount(shape);
        if (maxi == 3 && (int)ix.size() > corners)
        {
            std::vector<int> kept(ix.begin(), ix.begin() + corners);
            for (size_t k = (size_t)corners; k < ix.size(); k++)
            {
                if (ix[k] != 0)
                    kept.push_back(ix[k]);
                else if (k - (size_t)corners < 15)
                    maxj |= 1 << (16 + (int)(k - (size_t)corners));
            }
            if ((int)kept.size() == corners)
            {
                maxi = 2;
                maxj = maxk = 0;
            }
            ix.swap(kept);
        }
    }
    for (int& id : ix)
    {
        int at = m->locOf(id);
        if (at < 0)
        {
            *bad = id;
            return false;
        }
        id = at + 1;
    }
    es = {shape, maxi, maxj, maxk, topoOut, r};
    return true;
}

/* the kit's report of a connection to an unknown node */
void unknownNode(vdm_ANSLib* p, int e, int id)
{
    Impl* m = impl(p);
    char text[128];
    snprintf(text, sizeof text, "Undefined element connection, element= %d, index= %d, node= %d",
             m->elm.empty() ? e + 1 : m->elm[(size_t)e], e + 1, id);
    fail(p, SYS_ERROR_OPERATION, text);
}

/* element e, of the shape and nix nodes shapeElement gave, into the mesh */
void putElement(vdm_ANSLib* p, int e, const ElemShape& es, const int* ix, size_t nix)
{
    Impl* m = impl(p);
    if (es.topo)
        m->elemTopo[(size_t)e] = (unsigned char)es.topo;
    m->elemConn[(size_t)e] = (int)nix;
    m->elemShape[(size_t)e] = es.shape;
    m->elemMaxi[(size_t)e] = es.maxi;
    m->elemMaxj[(size_t)e] = es.maxj;
    m->elemStart[(size_t)e] = m->elemNodeTotal;
    m->elemNodeTotal += (int64_t)nix;
    queueElem(p, e + 1, es.shape, es.maxi, es.maxj, es.maxk, ix, nix);
}

bool placeElement(vdm_ANSLib* p, int e, const int* nums, int have, int key)
{
    Impl* m = impl(p);
    std::vector<int>& ix = m->elemScratch;
    ElemShape es;
    int bad = 0;
    if (!shapeElement(m, e, nums, have, key, ix, es, &bad))
    {
        unknownNode(p, e, bad);
        return false;
    }
    putElement(p, e, es, ix.data(), ix.size());
    elementProperty(p, e, es.r);
    return true;
}

/* a coordinate system of the kit's type; origin and triad when given */
void makeSystem(Impl* m, int id, int type, const double* origin, const double* triad)
{
    if (!m->coordsys)
    {
        m->coordsys.reset(vsy_HashTableBegin());
        if (!m->coordsys)
            return;
        vsy_HashTableDef(m->coordsys.get(), 16);
    }
    vis_CoordSys* cs = vis_CoordSysBegin();
    if (cs == NULL)
        return;
    vis_CoordSysDef(cs, type);
    if (origin && triad)
    {
        vis_CoordSysSetOriginTriad(cs, origin, triad);
        int resolved = 0;
        vis_CoordSysResolve(cs, &resolved);
    }
    void* old = NULL;
    vsy_HashTableLookup(m->coordsys.get(), id, &old);
    if (old)
    {
        vsy_HashTableRemove(m->coordsys.get(), id);
        vis_CoordSysEnd((vis_CoordSys*)old);
    }
    vsy_HashTableInsert(m->coordsys.get(), id, cs);
    if (id > m->maxSystem)
        m->maxSystem = id;
    std::array<double, 13> raw = {(double)type, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (origin && triad)
    {
        memcpy(&raw[1], origin, 3 * sizeof(double));
        memcpy(&raw[4], triad, 9 * sizeof(double));
    }
    m->systems[id] = raw;
}

/* the file's coordinate systems: without any, the global cartesian and
   cylindrical ones. A table or record that cannot be read fails the open
   (reported): passing it over would put results in the wrong systems. */
bool readSystems(vdm_ANSLib* p, const std::vector<int>& geo)
{
    Impl* m = impl(p);
    int n = geo[5];
    if (n <= 0)
    {
        makeSystem(m, 1, 1, NULL, NULL);
        makeSystem(m, 2, 2, NULL, NULL);
        if (m->cyclicSystem == 1 || m->cyclicSystem == 2)
        {
            /* the built-in systems sit at the origin with the global axes */
            m->cyclicFound = true;
            m->cyclicAxis[2] = 1.0;
        }
        return true;
    }
    int ptr[2];
    int64_t base;
    geoPointer(p, geo, 9, 24, ptr, &base);
    std::vector<int> table;
    std::vector<double> r;
    if (!readPositionTable(p, ptr, base, n, table))
    {
        fail(p, SYS_ERROR_FORMAT, "Read coordinate systems");
        return false;
    }
    const int kitType[4] = {1, 2, 3, 5};
    for (size_t k = 0; k < table.size(); k++)
    {
        if (table[k] == 0)
            continue;
        if (!seek32(p, table[k], base) || !readReals(p, r, 1000))
        {
            fail(p, SYS_ERROR_FORMAT, "Read coordinate systems");
            return false;
        }
        if (r.size() < 22)
            continue;
        double id = r[21], type = r[20];
        if (!(id >= 1 && id < 2147483647.0) || !(type >= 0 && type <= 3))
            continue;
        makeSystem(m, (int)id, kitType[(int)type], &r[9], &r[0]);
        if ((int)id == m->cyclicSystem)
        {
            m->cyclicFound = true;
            memcpy(m->cyclicOrigin, &r[9], sizeof m->cyclicOrigin);
            memcpy(m->cyclicAxis, &r[6], sizeof m->cyclicAxis);
        }
    }
    return true;
}

/* a node's rotation angles: the triad of its nodal system, one system per
   distinct set of angles, numbered after the file's own */
void rotateNode(Impl* m, int i, const double a[3], std::map<std::string, int>& made)
{
    if (m->angles.empty())
    {
        m->angles.assign(3 * m->locnum.size(), 0.0f);
        m->dofSystem.assign(m->locnum.size(), 0);
    }
    m->anyRotated = true;
    for (int k = 0; k < 3; k++)
        m->angles[3 * (size_t)i + k] = (float)a[k];
    char text[64];
    snprintf(text, sizeof text, "%10.5f%10.5f%10.5f", a[0], a[1], a[2]);
    auto it = made.find(text);
    if (it == made.end())
    {
        double triad[9], origin[3] = {0, 0, 0};
        int rotated = 0;
        vut_rotMatAngles(triad, 3, a, &rotated);
        int id = m->maxSystem + 1;
        makeSystem(m, id, 1, origin, triad);
        it = made.emplace(text, id).first;
    }
    m->dofSystem[(size_t)i] = it->second;
}

/* rows of rotated nodes from their nodal systems to the global one: each
   triple v becomes R-transposed v */
void rotateToGlobal(vdm_ANSLib* p, const Desc& d, float* out)
{
    Impl* m = impl(p);
    if (!m->anyRotated || (d.ncol != 3 && d.ncol != 6))
        return;
    for (size_t i = 0; i < m->dofSystem.size(); i++)
    {
        if (m->dofSystem[i] == 0)
            continue;
        float* row = out + i * (size_t)d.ncol;
        unsigned bits;
        memcpy(&bits, row, 4);
        /* a node the file holds nothing for keeps its marker */
        if (bits == 0xffffffffu)
            continue;
        float R[9];
        int rotated = 0;
        vut_rotMatAnglesf(R, 3, &m->angles[3 * i], &rotated);
        for (int t = 0; t < d.ncol; t += 3)
        {
            float x[3] = {row[t], row[t + 1], row[t + 2]};
            for (int j = 0; j < 3; j++)
                row[t + j] = R[j] * x[0] + R[3 + j] * x[1] + R[6 + j] * x[2];
        }
    }
}

/* a component of nodes or elements under the next number of its kind;
   NULL when memory runs out */
vis_IdTran* newComponent(Impl* m, bool nodes, const char* name)
{
    std::unique_ptr<vsy_HashTable, SetTableEnd>& table = nodes ? m->nodesets : m->elemsets;
    if (!table)
    {
        table.reset(vsy_HashTableBegin());
        if (!table)
            return NULL;
        vsy_HashTableDef(table.get(), 16);
    }
    vis_IdTran* set = vis_IdTranBegin();
    if (set == NULL)
        return NULL;
    vis_IdTranSetName(set, name);
    int number = nodes ? ++m->numNodeSets : ++m->numElemSets;
    vsy_HashTableInsert(table.get(), number, set);
    return set;
}

/* the component of a kind by its name, in any case, NULL when there is none */
vis_IdTran* findComponent(Impl* m, bool nodes, const char* name)
{
    vsy_HashTable* t = nodes ? m->nodesets.get() : m->elemsets.get();
    if (t == NULL)
        return NULL;
    vsy_HashTableInitIter(t);
    for (;;)
    {
        int key = 0;
        void* value = NULL;
        vsy_HashTableNextIter(t, &key, &value);
        if (value == NULL)
            return NULL;
        char have[256] = "";
        vis_IdTranGetName((vis_IdTran*)value, have);
        /* the solver's names are blind to case: "CM,low" is "NSEL,...,LOW" */
        size_t i = 0;
        while (have[i] != '\0' && toupper((unsigned char)have[i]) == toupper((unsigned char)name[i]))
            i++;
        if (have[i] == '\0' && name[i] == '\0')
            return (vis_IdTran*)value;
    }
}

/* the numbers of a member list, in order: a value -m after n adds n+1 ..
   m, after a range the value before counts as 0. Numbers the record does
   not hold are left out, and each is kept once. */
std::vector<int> memberList(const int* v, size_t n, const std::vector<int>& known)
{
    std::unordered_map<int, char> held;
    held.reserve(known.size());
    for (int id : known)
        held[id] = 1;
    std::vector<int> members;
    auto add = [&](int64_t id)
    {
        auto it = id > 0 && id <= 0x7fffffff ? held.find((int)id) : held.end();
        if (it != held.end() && it->second == 1)
        {
            it->second = 2;
            members.push_back((int)id);
        }
    };
    /* shaped so: clang 14 with -O1 and the undefined-behaviour checks
       drops the range branch of the plainer if / else-if form */
    int prev = 0;
    for (size_t i = 0; i < n; i++)
    {
        int x = v[i];
        int lo = prev;
        prev = x > 0 ? x : 0;
        if (x > 0)
            add(x);
        else if (x < 0 && lo > 0)
        {
            /* a long range is walked over the record, not its numbers */
            int64_t hi = -(int64_t)x;
            if (hi - lo <= (int64_t)known.size())
                for (int64_t id = (int64_t)lo + 1; id <= hi; id++)
                    add(id);
            else
            {
                std::vector<int> inside;
                for (int id : known)
                    if (id > lo && id <= hi)
                        inside.push_back(id);
                std::sort(inside.begin(), inside.end());
                for (int id : inside)
                    add(id);
            }
        }
    }
    return members;
}

/* one component record: kind, 32 characters of name, then members */
void addComponent(vdm_ANSLib* p, const std::vector<int>& rec)
{
    Impl* m = impl(p);
    if (rec.size() < 9)
        return;
    bool nodes = rec[0] == 1;
    char raw[33], name[33];
    wordText(p, &rec[1], 8, raw);
    vdm_TrimFixedText(raw, 32, name);
    std::vector<int> members = memberList(&rec[9], rec.size() - 9, nodes ? m->nod : m->elm);
    vis_IdTran* set = newComponent(m, nodes, name);
    for (size_t k = 0; set && k < members.size(); k++)
        vis_IdTranAddId(set, members[k]);
}

/* the components of files from release 18.2 on; records that cannot be
   read end the list without a report */
void readComponents(vdm_ANSLib* p, const std::vector<int>& geo)
{
    if (p->iversion < 182 || geo.size() < 52 || geo[48] <= 0)
        return;
    int count = geo[48], longest = geo[49];
    int at[2] = {geo[50], geo[51]};
    if (!fits(p, count) || !fits(p, longest) || longest <= 0 || !seek(p, at, 0))
        return;
    std::vector<int> rec;
    for (int k = 0; k < count; k++)
    {
        if (!readInts(p, rec, longest))
            return;
        addComponent(p, rec);
    }
}

/* component members from numbers to indices: elements in element order,
   nodes in location order */
void componentIndices(vdm_ANSLib* p)
{
    Impl* m = impl(p);
    std::unordered_map<int, int> elemIndex;
    for (size_t e = 0; m->elemsets && e < m->elm.size(); e++)
        elemIndex.emplace(m->elm[e], (int)e + 1);
    for (int kind = 0; kind < 2; kind++)
    {
        vsy_HashTable* t = kind == 0 ? m->nodesets.get() : m->elemsets.get();
        if (t == NULL)
            continue;
        vsy_HashTableInitIter(t);
        for (;;)
        {
            int key = 0;
            void* value = NULL;
            vsy_HashTableNextIter(t, &key, &value);
            if (value == NULL)
                break;
            vis_IdTran* set = (vis_IdTran*)value;
            if (std::find(m->indexSets.begin(), m->indexSets.end(), set) != m->indexSets.end())
                continue;
            int n = 0;
            vis_IdTranCount(set, 0, &n);
            for (int i = 1; i <= n; i++)
            {
                int id = 0;
                vis_IdTranGetId(set, i, &id);
                int index = 0;
                if (kind == 0)
                    index = m->locOf(id) + 1;
                else
                {
                    auto it = elemIndex.find(id);
                    index = it == elemIndex.end() ? 0 : it->second;
                }
                vis_IdTranSetId(set, i, index);
            }
        }
    }
}

/* the selections and components of an input file that comes with the
   results: "CMBLOCK" blocks of numbers, "CM" of the current selection,
   which "NSEL" and "ESEL" change */
struct CdbReader
{
    vdm_ANSLib* p = NULL;
    Impl* m = NULL;
    vdm_ANSCard* card = NULL;
    std::vector<char> nodeSel, elemSel; /* by location and element index */
    int err = 0;
    std::unordered_map<int, int> elemIndex; /* element number -> index */

    int field(int k)
    {
        int v = 0;
        vdm_ANSCardFieldInteger(card, k, &v);
        return v;
    }
    std::string text(int k, bool upper)
    {
        char t[VDM_ANSCARD_FIELDLEN + 1] = "";
        vdm_ANSCardFieldText(card, k, t);
        std::string s = t;
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        while (!s.empty() && s.front() == ' ')
            s.erase(0, 1);
        if (upper)
            for (char& c : s)
                c = (char)toupper((unsigned char)c);
        return s;
    }
    void addMembers(vis_IdTran* set, bool nodes, const std::vector<int>& values)
    {
        std::vector<int> members = memberList(values.data(), values.size(), nodes ? m->nod : m->elm);
        for (int id : members)
            vis_IdTranAddId(set, id);
    }
    int indexOfElement(int id)
    {
        auto it = elemIndex.find(id);
        return it == elemIndex.end() ? -1 : it->second;
    }
    /* a component of a name and kind, emptied when it exists */
    vis_IdTran* component(bool nodes, const std::string& name)
    {
        vis_IdTran* set = findComponent(m, nodes, name.c_str());
        if (set)
        {
            vis_IdTranClear(set);
            vis_IdTranSetName(set, name.c_str());
            m->indexSets.erase(std::remove(m->indexSets.begin(), m->indexSets.end(), set),
                               m->indexSets.end());
            return set;
        }
        return newComponent(m, nodes, name.c_str());
    }
    /* "CMBLOCK": the block of numbers after its format line; false on a
       read error. A record that is not data ends the block early and is
       handed back in *pending. */
    bool block(bool* pending)
    {
        std::string name = text(1, true);
        bool nodes = text(2, true).compare(0, 4, "NODE") == 0;
        int64_t count = field(3);
        vis_IdTran* set = component(nodes, name);
        if (set == NULL)
        {
            err = SYS_ERROR_MEMORY;
            return false;
        }
        if (count <= 0)
            return true;
        int r = 0;
        vdm_ANSCardSetMode(card, VDM_ANSCARD_FORMAT);
        vdm_ANSCardRead(card, &r);
        if (r != VDM_ANSCARD_FORMAT)
        {
            err = SYS_ERROR_FORMAT;
            return false;
        }
        int nf = 0;
        std::vector<int> types(VDM_ANSCARD_FORMATS), widths(VDM_ANSCARD_FORMATS);
        vdm_ANSCardGetFormat(card, &nf, types.data(), widths.data());
        vdm_ANSCardSetFormat(card, nf, types.data(), widths.data());
        std::vector<int> values;
        while ((int64_t)values.size() < count)
        {
            vdm_ANSCardSetMode(card, VDM_ANSCARD_DATA);
            vdm_ANSCardRead(card, &r);
            if (r == VDM_ANSCARD_ERROR)
            {
                err = SYS_ERROR_FORMAT;
                return false;
            }
            if (r == VDM_ANSCARD_COMMAND)
                *pending = true;
            if (r != VDM_ANSCARD_DATA)
                break;
            int n = 0;
            vdm_ANSCardNumField(card, &n);
            for (int k = 0; k < n && (int64_t)values.size() < count; k++)
                values.push_back(field(k));
        }
        addMembers(set, nodes, values);
        return true;
    }
    /* "NSEL" and "ESEL"; false (SYS_ERROR_OPERATION) for a type it does
       not know, a component that does not exist or a model without the
       entities */
    bool select(bool nodes)
    {
        std::vector<char>& sel = nodes ? nodeSel : elemSel;
        if (sel.empty())
            return false;
        std::string type = text(1, true), item = text(2, true);
        if (item.empty())
            item = nodes ? "NODE" : "ELEM";
        if (type == "ALL" || type == "NONE")
        {
            std::fill(sel.begin(), sel.end(), type == "ALL" ? 1 : 0);
            return true;
        }
        if (type == "INVE")
        {
            for (char& c : sel)
                c = !c;
            return true;
        }
        if (type == "STAT")
            return true;
        if (type != "S" && type != "R" && type != "A" && type != "U")
            return false;
        if (type == "S" || type == "R")
            std::fill(sel.begin(), sel.end(), 0);
        char flag = type == "U" ? 0 : 1;
        int64_t first = field(4), last = field(5), inc = field(6);
        if (last == 0)
            last = first;
        if (inc == 0)
            inc = 1;
        auto inRange = [&](int64_t v)
        {
            if (inc > 0)
                return v >= first && v <= last && (v - first) % inc == 0;
            return v <= first && v >= last && (first - v) % -inc == 0;
        };
        if (item == (nodes ? "NODE" : "ELEM"))
        {
            if (first == 0)
            {
                vis_IdTran* set = findComponent(m, nodes, text(4, true).c_str());
                if (set == NULL)
                    return false;
                bool indices = std::find(m->indexSets.begin(), m->indexSets.end(), set) !=
                               m->indexSets.end();
                int n = 0;
                vis_IdTranCount(set, 0, &n);
                for (int i = 1; i <= n; i++)
                {
                    int id = 0;
                    vis_IdTranGetId(set, i, &id);
                    int at = indices ? id - 1 : (nodes ? m->locOf(id) : indexOfElement(id));
                    if (at >= 0 && (size_t)at < sel.size())
                        sel[(size_t)at] = flag;
                }
                return true;
            }
            for (size_t i = 0; i < sel.size(); i++)
                if (inRange(nodes ? m->locnum[i] : m->elm[i]))
                    sel[i] = flag;
            return true;
        }
        if (!nodes && (item == "MAT" || item == "TYPE"))
            for (size_t i = 0; i < sel.size(); i++)
                if (inRange(item == "MAT" ? m->elemMat[i] : m->elemType[i]))
                    sel[i] = flag;
        return true;
    }
    /* "CM": the current selection of its kind, as indices */
    bool current()
    {
        bool nodes = text(2, true).compare(0, 4, "NODE") == 0;
        vis_IdTran* set = component(nodes, text(1, false));
        if (set == NULL)
        {
            err = SYS_ERROR_MEMORY;
            return false;
        }
        const std::vector<char>& sel = nodes ? nodeSel : elemSel;
        for (size_t i = 0; i < sel.size(); i++)
            if (sel[i])
                vis_IdTranAddId(set, (int)i + 1);
        m->indexSets.push_back(set);
        return true;
    }
    bool run()
    {
        nodeSel.assign(m->locnum.size(), 0);
        elemSel.assign(m->elm.size(), 0);
        elemIndex.reserve(m->elm.size());
        for (size_t e = 0; e < m->elm.size(); e++)
            elemIndex.emplace(m->elm[e], (int)e);
        bool pending = false;
        for (;;)
        {
            int r = 0;
            if (!pending)
            {
                vdm_ANSCardSetMode(card, VDM_ANSCARD_COMMAND);
                vdm_ANSCardRead(card, &r);
                if (r == VDM_ANSCARD_EOF)
                    return true;
                if (r == VDM_ANSCARD_ERROR)
                {
                    err = SYS_ERROR_FORMAT;
                    return false;
                }
            }
            pending = false;
            std::string cmd = text(0, true);
            bool ok = true;
            if (cmd == "CMBLOCK")
                ok = block(&pending);
            else if (cmd == "CM")
                ok = current();
            else if (cmd == "NSEL" || cmd == "ESEL")
            {
                ok = select(cmd == "NSEL");
                if (!ok)
                    err = SYS_ERROR_OPERATION;
            }
            if (!ok)
                return false;
        }
    }
};

/* components of the input file named by the search path; false (reported)
   when it cannot be read */
bool readCdbComponents(vdm_ANSLib* p)
{
    Impl* m = impl(p);
    char text[1100];
    snprintf(text, sizeof text, "CDB filename= %s", p->searchpath);
    vdm_ANSCard* card = vdm_ANSCardBegin();
    if (card == NULL)
    {
        fail(p, SYS_ERROR_MEMORY, text);
        return false;
    }
    int err = 0;
    vdm_ANSCardOpen(card, p->searchpath, &err);
    if (err)
    {
        vdm_ANSCardEnd(card);
        fail(p, err, text);
        return false;
    }
    CdbReader r;
    r.p = p;
    r.m = m;
    r.card = card;
    bool ok = r.run();
    vdm_ANSCardClose(card);
    vdm_ANSCardEnd(card);
    if (!ok)
        fail(p, r.err ? r.err : SYS_ERROR_FORMAT, text);
    return ok;
}

/* the headers, the node and element tables and the node locations;
   false when Open is to end */
/* node i's number and rotation from its location record (number, x, y,
   z, three angles) */
void locationOf(vdm_ANSLib* p, int i, const double* v, bool rotations,
                std::map<std::string, int>& made)
{
    Impl* m = impl(p);
    /* a number beyond int range is the file's fault, not ours */
    int num = fabs(v[0]) < 2147483647.0 ? (int)v[0] : 0;
    m->locnum[(size_t)i] = num;
    if (rotations)
    {
        const double* a = v + 4;
        if (a[0] != 0.0 || a[1] != 0.0 || a[2] != 0.0)
            rotateNode(m, i, a, made);
    }
}

/* the seven values of a plain location record at r into v: number,
   coordinates and, when the node is turned (the return), its angles */
bool locationValues(vdm_ANSLibio* io, int reverse, int single, const int* r, double v[7])
{
    if (single)
    {
        vdm_ANSLibioDoubles(io, r, 7, single, v);
        return v[4] != 0.0 || v[5] != 0.0 || v[6] != 0.0;
    }
    for (int k = 0; k < 4; k++)
        v[k] = vdm_ANSLibioDoubleAt(reverse, r + 2 * k);
    /* angles of all zero bits but the sign read as 0: most nodes are not
       turned and need no more */
    uint64_t bits = 0;
    for (int k = 4; k < 7; k++)
    {
        uint64_t u;
        memcpy(&u, r + 2 * k, 8);
        bits |= u;
    }
    const uint64_t signs = reverse ? 0x80ull : 0x8000000000000000ull;
    if ((bits & ~signs) == 0)
        return false;
    for (int k = 4; k < 7; k++)
        v[k] = vdm_ANSLibioDoubleAt(reverse, r + 2 * k);
    return v[4] != 0.0 || v[5] != 0.0 || v[6] != 0.0;
}

/* a turned node met on a thread, turned on the caller's once all are read */
struct TurnedNode
{
    int i;
    double a[3];
};

/* the node numbers of locations read: the least, the largest, and whether
   they are 1, 2, ... in order */
struct NumberSpan
{
    int lo = 0, hi = 0;
    bool ident = true, any = false;
    void add(int i, int num)
    {
        lo = !any || num < lo ? num : lo;
        hi = !any || num > hi ? num : hi;
        ident = ident && num == i + 1;
        any = true;
    }
    void add(const NumberSpan& o)
    {
        if (!o.any)
            return;
        lo = !any || o.lo < lo ? o.lo : lo;
        hi = !any || o.hi > hi ? o.hi : hi;
        ident = ident && o.ident;
        any = true;
    }
};

/* Location records read on several threads, when the first record is
   plain and every record of the nnode is laid out as it is (each range
   checks its own; the layout of all follows): number and coordinates at
   once, the turned nodes after, in order. Nodes go a slab at a time
   through coordinates of our own, so that the copy costs little memory.
   False when not worth it or any record is another case: the caller then
   reads them all the usual way. */
bool locationsOnThreads(vdm_ANSLib* p, int nnode, vis_Connect* mesh, bool dblxyz,
                        int64_t locbase, std::map<std::string, int>& made, NumberSpan& numbers)
{
    Impl* m = impl(p);
    const int kSlab = 1 << 18;
    const int slab = nnode < kSlab ? nnode : kSlab;
    if (elementRanges(slab) < 2 || p->iversion < 86)
        return false;
    const int* h = vdm_ANSLibioPeek(p->io, 2);
    int flags = 0;
    int64_t nw = h ? vdm_ANSLibioPlainWords(p->io, h, &flags) : -1;
    const int single = (flags & (1 << 30)) != 0;
    if (nw < 1 || (single ? nw : nw / 2) != 7)
        return false;
    const int head[2] = {h[0], h[1]};
    const int64_t R = nw + 3;
    const int reverse = p->io->reverse;
    std::vector<float> xf;
    std::vector<double> xd;
    try
    {
        if (dblxyz)
            xd.resize(3 * (size_t)slab);
        else
            xf.resize(3 * (size_t)slab);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    std::vector<std::vector<TurnedNode>> turned;
    const int zero[2] = {0, 0};
    for (int first = 0; first < nnode; first += slab)
    {
        const int n = nnode - first < slab ? nnode - first : slab;
        const int parts = elementRanges(n) >= 2 ? elementRanges(n) : 1;
        std::vector<std::vector<TurnedNode>> found((size_t)parts);
        std::vector<NumberSpan> spans((size_t)parts);
        auto body = [&](vdm_ANSLib* q, int k, int lo, int hi)
        {
            if (!seek(q, zero, locbase + R * (int64_t)(first + lo)))
                return false;
            for (int j = lo; j < hi;)
            {
                /* the records the buffer holds whole, then a refill */
                if (vdm_ANSLibioPeek(q->io, R) == NULL)
                    return false;
                int64_t avail = 0, at = 0;
                const int* w = vdm_ANSLibioBuffered(q->io, &avail);
                for (; j < hi && avail - at >= R; j++, at += R)
                {
                    const int* r = w + at;
                    if (r[0] != head[0] || r[1] != head[1])
                        return false;
                    double v[7];
                    if (locationValues(q->io, reverse, single, r + 2, v))
                        found[(size_t)k].push_back({first + j, {v[4], v[5], v[6]}});
                    const int num = fabs(v[0]) < 2147483647.0 ? (int)v[0] : 0;
                    m->locnum[(size_t)(first + j)] = num;
                    spans[(size_t)k].add(first + j, num);
                    for (int c = 0; c < 3; c++)
                    {
                        if (dblxyz)
                            xd[3 * (size_t)j + (size_t)c] = v[1 + c];
                        else
                            xf[3 * (size_t)j + (size_t)c] = (float)v[1 + c];
                    }
                }
                vdm_ANSLibioSkip(q->io, at);
            }
            return true;
        };
        if (!runElementRanges(p, n, parts, body))
            return false;
        if (dblxyz)
            vis_ConnectSetCoordsRangedv(mesh, first + 1, n, (const double(*)[3])xd.data());
        else
            vis_ConnectSetCoordsRange(mesh, first + 1, n, (const float(*)[3])xf.data());
        for (std::vector<TurnedNode>& f : found)
            turned.push_back(std::move(f));
        for (const NumberSpan& sp : spans)
            numbers.add(sp);
    }
    for (const std::vector<TurnedNode>& f : turned)
        for (const TurnedNode& t : f)
            rotateNode(m, t.i, t.a, made);
    return true;
}

/* Location records of nodes i, i + 1, ... that lie whole in the reading
   buffer and hold seven plain values, read in place, their coordinates
   given to the mesh a run at a time; returns how many (0 when node i's
   record is another case). */
int locationRun(vdm_ANSLib* p, int i, int nnode, vis_Connect* mesh, bool dblxyz,
                std::map<std::string, int>& made)
{
    const int kRun = 1024;
    float xf[kRun][3];
    double xd[kRun][3];
    Impl* m = impl(p);
    int64_t avail = 0;
    const int* w = vdm_ANSLibioBuffered(p->io, &avail);
    const int reverse = p->io->reverse;
    int64_t at = 0;
    int done = 0;
    /* the records of a run share their head: it is decoded once */
    int head0 = 0, head1 = 0, single = 0;
    int64_t nw = -1;
    while (i + done < nnode && done < kRun && avail - at >= 2)
    {
        if (nw < 0 || w[at] != head0 || w[at + 1] != head1)
        {
            int flags = 0;
            int64_t n = vdm_ANSLibioPlainWords(p->io, w + at, &flags);
            int s1 = (flags & (1 << 30)) != 0;
            if (n < 1 || (s1 ? n : n / 2) != 7)
                break;
            nw = n;
            single = s1;
            head0 = w[at];
            head1 = w[at + 1];
        }
        if (avail - at < nw + 3)
            break;
        double v[7];
        bool turned = locationValues(p->io, reverse, single, w + at + 2, v);
        if (turned)
            locationOf(p, i + done, v, true, made);
        else
            m->locnum[(size_t)(i + done)] = fabs(v[0]) < 2147483647.0 ? (int)v[0] : 0;
        if (dblxyz)
            for (int k = 0; k < 3; k++)
                xd[done][k] = v[1 + k];
        else
            for (int k = 0; k < 3; k++)
                xf[done][k] = (float)v[1 + k];
        at += nw + 3;
        done++;
    }
    if (at > 0)
        vdm_ANSLibioSkip(p->io, at);
    if (dblxyz)
        vis_ConnectSetCoordsRangedv(mesh, i + 1, done, xd);
    else
        vis_ConnectSetCoordsRange(mesh, i + 1, done, xf);
    return done;
}

/* the file header and the results header: version, titles, the
   solution's kind and its degrees of freedom */
bool readFileHeaders(vdm_ANSLib* p, std::vector<int>& res)
{
    Impl* m = impl(p);
    std::vector<int> head;
    if (!readInts(p, head, 100) || head.size() < 60)
    {
        fail(p, SYS_ERROR_FORMAT, "Read file header");
        return false;
    }
    /* item 27 of the header is the file's length in words, up to the last
       word of its last record: a file that holds fewer was cut short */
    if (head[26] > 0 && p->limit < (int64_t)head[26] + 1)
    {
        char text[96];
        snprintf(text, sizeof text, "File shorter than its header says, %lld of %lld words",
                 (long long)p->limit, (long long)head[26] + 1);
        fail(p, SYS_ERROR_FORMAT, text);
        return false;
    }
    wordText(p, &head[9], 1, p->vertext);
    if (sscanf(p->vertext, "%f", &p->version) != 1)
        p->version = 0;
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
    m->res39 = res[39];
    m->unitsCode = res[19];
    m->sectors = res[20];
    m->cyclicSystem = res[21];
    if (res[15] == 0)
    {
        fail(p, SYS_ERROR_OPERATION, "No nodes or elements defined");
        return false;
    }
    std::vector<int> dof;
    if (res[4] > 0 && fits(p, res[4]) && readInts(p, dof, res[4]))
    {
        p->numdof = (int)(dof.size() < 32 ? dof.size() : 32);
        /* a record read empty gives no labels (and no buffer to copy) */
        if (p->numdof > 0)
            memcpy(p->dofs, dof.data(), sizeof(int) * (size_t)p->numdof);
    }

    return true;
}

/* the node and element numbers */
bool readEntityNumbers(vdm_ANSLib* p, const std::vector<int>& res)
{
    Impl* m = impl(p);
    if (!progress(p, "recid NOD"))
        return false;
    if (!fits(p, res[2]) || !seek32(p, res[14], 0) || !readInts(p, m->nod, res[2]) ||
        (int)m->nod.size() != res[2])
    {
        fail(p, SYS_ERROR_FORMAT, "Read node numbers");
        return false;
    }
    if (!progress(p, "recid ELM"))
        return false;
    if (res[6] > 0 && (!fits(p, res[6]) || !seek32(p, res[13], 0) || !readInts(p, m->elm, res[6]) ||
                       (int)m->elm.size() != res[6]))
    {
        fail(p, SYS_ERROR_FORMAT, "Read element numbers");
        return false;
    }

    return true;
}

/* the positions of the result sets */
bool readSetTable(vdm_ANSLib* p, const std::vector<int>& res, std::vector<int64_t>& sets)
{
    if (!progress(p, "recid DSI"))
        return false;
    int nsets = res[8];
    int nentry = res[3];
    if (nsets > 0)
    {
        std::vector<int> dsi;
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

    return true;
}

/* the geometry header; false when its node count cannot be held */
bool readGeometryHeader(vdm_ANSLib* p, const std::vector<int>& res, std::vector<int>& geo)
{
    if (!progress(p, "recid GEO"))
        return false;
    if (!seek32(p, res[15], 0) || !readInts(p, geo, 200) || geo.size() < 20)
    {
        fail(p, SYS_ERROR_FORMAT, "Read geometry header");
        return false;
    }
    if (p->iversion > 81 && geo.size() == 20)
        p->iversion = 81;
    int nnode = geo[3];
    if (!fits(p, 7 * (int64_t)nnode))
    {
        fail(p, SYS_ERROR_FORMAT, "Read node locations");
        return false;
    }

    return true;
}

/* the coordinate systems, then the node locations straight into a new
   mesh; numbers collects the nodes' numbers */
bool readNodeLocations(vdm_ANSLib* p, const std::vector<int>& res, const std::vector<int>& geo,
                       NumberSpan& numbers)
{
    Impl* m = impl(p);
    int nnode = geo[3];
    if (!progress(p, "recid CSY"))
        return false;
    if (!readSystems(p, geo))
        return false;
    if (!progress(p, "recid LOC"))
        return false;
    int locptr[2] = {0, 0};
    int64_t locbase = 0;
    if (p->iversion >= 86)
    {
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
    /* coordinates go straight into the mesh, in its own precision: a copy
       of them would cost as much memory again */
    const bool dblxyz = (p->frame.conv & 0x10) != 0;
    vis_Connect* mesh = vis_ConnectBegin();
    if (mesh == NULL)
    {
        fail(p, SYS_ERROR_MEMORY, "Read node locations");
        return false;
    }
    p->frame.connect = mesh;
    if (dblxyz)
        vis_ConnectPre(mesh, SYS_DOUBLE);
    vis_ConnectDef(mesh, nnode, res[6] > 0 ? res[6] : 0);
    if (nnode > 0 && !seek(p, locptr, locbase))
    {
        fail(p, SYS_ERROR_FORMAT, "Read node locations");
        return false;
    }
    std::vector<double> rec;
    if (p->iversion < 86 && nnode > 0 &&
        (!readReals(p, rec, 7 * (int64_t)nnode) || (int64_t)rec.size() < 7 * (int64_t)nnode))
    {
        fail(p, SYS_ERROR_FORMAT, "Read node locations");
        return false;
    }
    std::map<std::string, int> made;
    const bool threaded = locationsOnThreads(p, nnode, mesh, dblxyz, locbase, made, numbers);
    for (int i = threaded ? nnode : 0; i < nnode; i++)
    {
        const double* v;
        if (p->iversion >= 86)
        {
            /* the usual records, seven plain values, straight from the
               reading buffer; any other record goes the general way */
            int done = locationRun(p, i, nnode, mesh, dblxyz, made);
            if (done > 0)
            {
                i += done - 1;
                continue;
            }
            if (!readReals(p, rec, 7) || rec.size() < 4)
            {
                fail(p, SYS_ERROR_FORMAT, "Read node locations");
                return false;
            }
            v = rec.data();
        }
        else
            v = &rec[7 * (size_t)i];
        locationOf(p, i, v, p->iversion >= 86 ? rec.size() >= 7 : true, made);
        if (dblxyz)
            vis_ConnectSetCoordsdv(mesh, i + 1, v + 1);
        else
        {
            const float xf[3] = {(float)v[1], (float)v[2], (float)v[3]};
            vis_ConnectSetCoords(mesh, i + 1, xf);
        }
    }
    if (vis_ConnectError(mesh))
    {
        fail(p, SYS_ERROR_MEMORY, "Read node locations");
        return false;
    }
    /* the threads that read the locations saw their numbers */
    if (!threaded)
    {
        numbers = NumberSpan();
        for (int i = 0; i < nnode; i++)
            numbers.add(i, m->locnum[(size_t)i]);
    }
    return true;
}

/* the map from node numbers to locations, where they are not in order */
void indexNodeNumbers(vdm_ANSLib* p, const NumberSpan& numbers, int nnode)
{
    Impl* m = impl(p);
    const int lo = numbers.lo, hi = numbers.hi;
    const bool ident = numbers.ident;
    /* nodes numbered in order need no map (it would cost as much memory
       as their numbers); a later location of the same number wins */
    m->locident = ident && nnode > 0;
    if (!m->locident && lo >= 0 && (int64_t)hi <= 2 * (int64_t)nnode + 1024)
    {
        m->locdense.assign((size_t)hi + 1, -1);
        for (int i = 0; i < nnode; i++)
            m->locdense[(size_t)m->locnum[(size_t)i]] = i;
    }
    else if (!m->locident)
    {
        m->locindex.reserve((size_t)nnode);
        for (int i = 0; i < nnode; i++)
            m->locindex[m->locnum[(size_t)i]] = i;
    }
}

bool readModel(vdm_ANSLib* p, std::vector<int>& res, std::vector<int64_t>& sets)
{
    Impl* m = impl(p);
    std::vector<int> geo;
    NumberSpan numbers;
    if (!readFileHeaders(p, res) || !readEntityNumbers(p, res) || !readSetTable(p, res, sets) ||
        !readGeometryHeader(p, res, geo) || !readNodeLocations(p, res, geo, numbers))
        return false;
    int nnode = geo[3];
    indexNodeNumbers(p, numbers, nnode);
    p->frame.numnp = nnode;
    p->frame.numel = res[6] > 0 ? res[6] : 0;
    readComponents(p, geo);
    if (!readRealTable(p, geo) || !readElements(p, geo) || !readSections(p, geo) ||
        !readMaterials(p, geo))
        return false;
    if (p->search == 1 && !readCdbComponents(p))
        return false;
    shellThickness(p);
    elementSystems(p);
    componentIndices(p);
    if (m->sectors > 1 && res.size() > 56 && res[54] == 0 && res[56] == 0)
        sectorComponents(p);
    globalProperties(p);
    return true;
}

/* the model datasets as the kit declares them from the mesh and the
   systems; each gets a place among the reader's own */
void declareModel(vdm_ANSLib* p)
{
    Impl* m = impl(p);
    int dbl = (p->frame.conv & 0x10) != 0;
    int before = 0, after = 0;
    vdm_LibraryNumDataset(p->frame.library, &before);
    if (p->frame.numnp > 0 && p->frame.connect)
    {
        int eflags = 0x1 | (m->elemSystems ? 0x2 : 0) | 0x10 | (m->planar ? 0x20 : 0) | 0x400 |
                     (m->hasShell ? 0x800 : 0) |
                     (m->anyOrient ? 0x1000 : 0);
        vdm_LibraryDefConnect(p->frame.connect, p->frame.library, 0x1 | (dbl ? 0x10 : 0), eflags);
    }
    vdm_LibraryDefCoordSys(m->coordsys.get(), p->frame.library, dbl);
    if (m->elemsets)
        vdm_LibraryDefSets(m->elemsets.get(), p->frame.library, 1019);
    if (m->nodesets)
        vdm_LibraryDefSets(m->nodesets.get(), p->frame.library, 1021);
    if (m->gprop)
        vdm_LibraryDefGProp(m->gprop.get(), p->frame.library);
    makeUnits(p);
    if (m->units)
        vdm_LibraryDefUnits(m->units.get(), p->frame.library);
    if (m->mprops)
        vdm_LibraryDefMProp(p->frame.library, m->mprops.get());
    if (m->eprops)
        vdm_LibraryDefEProp(p->frame.library, m->eprops.get());
    vdm_LibraryNumDataset(p->frame.library, &after);
    Desc d = {};
    d.model = 9;
    d.sect = -1;
    for (int k = before; k < after; k++)
    {
        char name[256] = "";
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(p->frame.library, k, name, &lrec, &nrow, &ncol, &type);
        size_t len = strlen(name);
        d.ent = len > 3 && strcmp(name + len - 3, ".EL") == 0
                    ? 2
                    : (len > 2 && strcmp(name + len - 2, ".E") == 0 ? 1 : 0);
        m->desc.push_back(d);
        p->frame.numdataset++;
    }
}

int codeOfLabel(const char* label)
{
    for (int k = 0; k < 48; k++)
        if (kDof[k].prefix && strcmp(kDof[k].label, label) == 0)
            return k + 1;
    return 0;
}

bool declareElements(vdm_ANSLib* p, const std::vector<int>& res, const std::vector<int>& sol,
                     int64_t setpos, int64_t span, bool scanAgain, int step, int substep,
                     const std::vector<int>& labels);

/* the constraints of a set's boundary conditions as the restraint case of
   its load step, made and declared once; their node list and values lie
   after the boundary-condition record at bcpos, as the loads' do. False
   (reported) when the records cannot be read. */
bool restraints(vdm_ANSLib* p, const std::vector<int>& bcrec, int64_t bcpos, int step)
{
    Impl* m = impl(p);
    if (m->rcases)
    {
        void* had = NULL;
        vsy_HashTableLookup(m->rcases.get(), step, &had);
        if (had)
            return true;
    }
    int64_t n = bcrec[0];
    bool split = bcrec[6] != 0;
    std::vector<int> list, codes;
    std::vector<double> vals;
    if (!fits(p, 4 * n) || !seek32(p, bcrec[1], bcpos) || !readInts(p, list, n) ||
        (int64_t)list.size() < n ||
        (split && (!readInts(p, codes, n) || (int64_t)codes.size() < n)) ||
        !seek32(p, bcrec[2], bcpos) || !readReals(p, vals, 4 * n) || (int64_t)vals.size() < 4 * n)
    {
        fail(p, SYS_ERROR_FILE, "Premature EOF");
        return false;
    }
    if (!m->rcases)
    {
        m->rcases.reset(vsy_HashTableBegin());
        if (!m->rcases)
            return true;
        vsy_HashTableDef(m->rcases.get(), 16);
    }
    vis_RCase* rc = NULL;
    vdm_RCaseHashGet(m->rcases.get(), step, &rc);
    if (rc == NULL)
        return true;
    vis_RCaseSetId(rc, step);
    for (int64_t i = 0; i < n; i++)
    {
        int node = split ? list[(size_t)i] : list[(size_t)i] / 32;
        int code = split ? codes[(size_t)i] : list[(size_t)i] % 32;
        int tag = code >= 1 && code <= 6
                      ? code
                      : (code >= 10 && code <= 12
                             ? code + 1
                             : (code == 19 ? 10 : (code == 20 ? 7 : (code == 21 ? 8 : 16))));
        int at = m->locOf(node);
        if (at < 0)
            continue;
        vis_RCaseSetSPCdv(rc, at + 1, tag, 2, &vals[(size_t)(4 * i)], 0);
    }
    int before = 0, after = 0;
    vdm_LibraryNumDataset(p->frame.library, &before);
    vdm_LibraryDefRCase(p->frame.library, m->rcases.get(), step, p->frame.numnp);
    vdm_LibraryNumDataset(p->frame.library, &after);
    Desc d = {};
    d.model = 9;
    d.sect = -1;
    for (int k = before; k < after; k++)
    {
        m->desc.push_back(d);
        p->frame.numdataset++;
    }
    return true;
}

/* the nodal solution datasets of every set */
/* the record positions of a result set's nodal solution and of the
   reactions, velocities, accelerations and loads that go with it */
struct NodalSetRecords
{
    int nsl[2], rf[2], vel[2], acc[2], bc[2];
    int nreac, nloads, width;
};

/* the nodal datasets of one result set, a group of labels of one prefix
   each, with the velocities, accelerations, reactions and loads of the
   group where the set has them */
void declareNodalResults(vdm_ANSLib* p, int64_t setpos, const NodalSetRecords& r,
                         const std::vector<int>& labels, const int named[2])
{
    Impl* m = impl(p);
    const int *nsl = r.nsl, *rf = r.rf, *vel = r.vel, *acc = r.acc, *bc = r.bc;
    const int nreac = r.nreac, nloads = r.nloads, width = r.width;
    for (size_t i = 0; i < labels.size();)
    {
        int code = labels[i];
        const Dof* e = code >= 1 && code <= 48 ? &kDof[code - 1] : NULL;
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
        if (d.first + d.count <= width)
        {
            char name[128];
            snprintf(name, sizeof name, "%s%s%s.N:%d:%d", e->prefix, withHarmonic(m, "").c_str(), m->imag ? ".I" : "",
                     named[0], named[1]);
            int64_t lrec = (int64_t)p->frame.numnp * e->ncol;
            Extra xn = {"NSL", NULL, NULL};
            addDataset(p, name, lrec, e->ncol, p->frame.numnp, SYS_SINGLE, d, &xn);
            bool disp = strcmp(e->prefix, "D") == 0;
            const struct
            {
                const int* ptr;
                const char* prefix;
            } more[2] = {{vel, "V"}, {acc, "A"}};
            for (const auto& mo : more)
            {
                if (!disp || (mo.ptr[0] == 0 && mo.ptr[1] == 0))
                    continue;
                Desc dv = d;
                dv.kind = -5;
                dv.ptr[0] = mo.ptr[0];
                dv.ptr[1] = mo.ptr[1];
                snprintf(name, sizeof name, "%s%s%s.N:%d:%d", mo.prefix, withHarmonic(m, "").c_str(), m->imag ? ".I" : "",
                         named[0], named[1]);
                Extra x = {"VSL", NULL, NULL};
                addDataset(p, name, lrec, e->ncol, p->frame.numnp, SYS_SINGLE, dv, &x);
            }
            const char* reaction =
                code == 1 ? "R" : (code == 20 ? "R_HEAT_FLOW" : (code == 21 ? "R_J" : NULL));
            if (reaction && (rf[0] || rf[1]) && nreac > 0)
            {
                Desc dr = d;
                dr.kind = -2;
                dr.ptr[0] = rf[0];
                dr.ptr[1] = rf[1];
                dr.nreac = nreac;
                snprintf(name, sizeof name, "%s%s%s.N:%d:%d", reaction, withHarmonic(m, "").c_str(), m->imag ? ".I" : "",
                         named[0], named[1]);
                Extra x = {"RF", NULL, NULL};
                addDataset(p, name, lrec, e->ncol, p->frame.numnp, SYS_SINGLE, dr, &x);
            }
            const char* load =
                code == 1 ? "XF" : (code == 20 ? "XF_HEAT_FLOW" : (code == 21 ? "XF_J" : NULL));
            if (load && nloads > 0 && !m->imag)
            {
                Desc dl = d;
                dl.kind = -3;
                dl.ptr[0] = bc[0];
                dl.ptr[1] = bc[1];
                snprintf(name, sizeof name, "%s%s%s.N:%d:%d", load, withHarmonic(m, "").c_str(), m->imag ? ".I" : "", named[0],
                         named[1]);
                Extra x = {"FOR", NULL, NULL};
                addDataset(p, name, lrec, e->ncol, p->frame.numnp, SYS_SINGLE, dl, &x);
            }
        }
        i = j;
    }
}

void declareSets(vdm_ANSLib* p, const std::vector<int>& res, const std::vector<int64_t>& sets)
{
    p->frame.stage = 3;
    int prevstep = -1, substep = 0;
    int prevlabels[2] = {0, 0};
    std::vector<int> labels(p->dofs, p->dofs + p->numdof);
    for (size_t s = 0; s < sets.size(); s++)
    {
        char text[256];
        snprintf(text, sizeof text, "recid SOL set %d", (int)s + 1);
        if (!progress(p, text))
            return;
        std::vector<int> sol;
        int64_t setpos = sets[s];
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
        if (readReals(p, tv, 1000) && !tv.empty() && fabs(tv[0]) > 1e-37)
            m->timeValue = (float)tv[0];
        int at = p->anstype;
        m->timeName = at == 1 ? "LoadFactor"
                              : (at == 2 || at == 3 || at == 6 || at == 8 ? "Frequency" : "Time");
        /* the set's titles, 80 characters each */
        char raw[81];
        wordText(p, &sol[50], 20, raw);
        vdm_TrimFixedText(raw, 80, m->title);
        wordText(p, &sol[70], 20, raw);
        vdm_TrimFixedText(raw, 80, m->subtitle);
        /* complex results: a set of part 0 followed by one of part 1 is the
           real part of a pair, the set of part 1 its imaginary part, which
           takes the numbers of its real part */
        int cplx = 0;
        if (sol[18] == 1)
            cplx = 3;
        else if (sol[18] == 0 && res.size() > 32 && res[32] != 0 && s + 1 < sets.size())
        {
            std::vector<int> next;
            bool at = p->longptr ? seek32(p, 0, sets[s + 1]) : seek32(p, (int)sets[s + 1], 0);
            if (at && readInts(p, next, 200) && next.size() > 18 && next[18] == 1)
                cplx = 1;
        }
        m->imag = cplx == 3;
        /* asked for, a pair becomes one real-imaginary dataset declared
           with its real part; every other set of the file is passed over */
        bool pairs = (p->frame.conv & 0x100000) != 0 && res.size() > 32 && res[32] != 0;
        m->pairSet = pairs && cplx == 1 ? sets[s + 1] : -1;
        m->harmonic[0] = '\0';
        if (m->sectors > 1)
            vdm_QualString(1, sol[16], m->harmonic, 0.0);
        int step = cplx == 3 && prevstep >= 0 ? prevstep : sol[4];
        if (cplx != 3)
        {
            substep = step == prevstep ? substep + 1 : 1;
            prevstep = step;
        }
        /* the names' numbers after the caller's renumbering: offsets added,
           counted from the first set, or put in place */
        int named[2] = {step, substep};
        vdm_IdRangeCombine(p->frame.iparam[0], &p->frame.iparam[1], m->firstIds, named);
        /* two words of the file: their sum may outgrow an int */
        const int64_t sum = (int64_t)sol[19] + sol[97];
        int width = sum > 0 && sum <= 64 ? (int)sum : 0;
        int nsl[2] = {0, 0};
        int lab[2] = {0, 0};
        /* reactions, velocities and accelerations */
        int rf[2] = {0, 0}, vel[2] = {0, 0}, acc[2] = {0, 0}, bc[2] = {0, 0};
        int nreac = sol[7];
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
            rf[0] = sol[106];
            rf[1] = sol[107];
            bc[0] = sol[110];
            bc[1] = sol[111];
            vel[0] = sol[130];
            vel[1] = sol[131];
            acc[0] = sol[132];
            acc[1] = sol[133];
        }
        else
        {
            nsl[0] = sol[10];
            rf[0] = sol[12];
            bc[0] = sol[14];
            lab[0] = sol[99];
        }
        /* the boundary conditions: the count of applied loads decides
           whether the set offers them */
        int nloads = 0;
        if (bc[0] || bc[1])
        {
            std::vector<int> rec;
            if (!seek(p, bc, p->longptr ? setpos : 0) || !readInts(p, rec, 4096) || rec.size() < 7)
            {
                fail(p, SYS_ERROR_FILE, "Premature EOF");
                return;
            }
            nloads = rec[3];
            if (rec[0] > 0 && (p->suffix == 1 || p->suffix == 2) && !m->imag &&
                !restraints(p, rec, setpos + pair64(bc), sol[4]))
                return;
        }
        if ((lab[0] || lab[1]) && (lab[0] != prevlabels[0] || lab[1] != prevlabels[1]))
        {
            std::vector<int> rec;
            if (!seek(p, lab, p->longptr ? setpos : 0))
            {
                fail(p, SYS_ERROR_FILE, "Position improper");
                return;
            }
            if (readInts(p, rec, 200) && rec.size() >= 64)
            {
                labels.clear();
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
        if (pairs && cplx != 1)
            continue;
        size_t nsets = sets.size();
        int64_t span = s + 1 < nsets ? sets[s + 1] - sets[s] : -2;
        if (!declareElements(p, res, sol, setpos, span, nsets <= 2 || s < 2 || s + 1 == nsets,
                             named[0], named[1], labels))
            return;
        if (nsl[0] == 0 && nsl[1] == 0)
            continue;
        if (width <= 0 || width > 64)
            width = (int)labels.size();
        NodalSetRecords records = {{nsl[0], nsl[1]}, {rf[0], rf[1]},   {vel[0], vel[1]},
                                   {acc[0], acc[1]}, {bc[0], bc[1]},   nreac,
                                   nloads,           width};
        declareNodalResults(p, setpos, records, labels, named);
    }
}

/* values per result node of stress-like element records */
int stressWidth(const vdm_ANSLib* p, const std::vector<int>& res, const std::vector<int>& sol)
{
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

/* routines whose stress-like records carry layers or section points */
bool layeredRoutine(int r, int keyopt3)
{
    switch (r)
    {
    case 46:
    case 91:
    case 99:
    case 181:
    case 190:
    case 191:
    case 208:
    case 209:
    case 281:
    case 282:
        return true;
    case 185:
    case 186:
        return keyopt3 == 1;
    default:
        return false;
    }
}

/* the element index table of a set: a position (pair) per element */
/* a set's element index table; the last one read is kept, so that reading
   a set's results after its scan at open does not read its table again */
const std::vector<int>* readIndexTable(vdm_ANSLib* p, int64_t setbase, const int ptr[2])
{
    Impl* m = impl(p);
    if (m->indexTableOk && m->indexTableBase == setbase && m->indexTablePtr[0] == ptr[0] &&
        m->indexTablePtr[1] == ptr[1])
        return &m->indexTable;
    m->indexTableOk = false;
    int64_t words = p->iversion >= 86 ? 2 * (int64_t)p->frame.numel : p->frame.numel;
    if (!fits(p, words) || !seek(p, ptr, setbase) || !readInts(p, m->indexTable, words) ||
        (int64_t)m->indexTable.size() < words)
        return NULL;
    m->indexTableOk = true;
    m->indexTableBase = setbase;
    m->indexTablePtr[0] = ptr[0];
    m->indexTablePtr[1] = ptr[1];
    return &m->indexTable;
}

void indexPosition(const vdm_ANSLib* p, const std::vector<int>& table, int e, int pos[2])
{
    pos[0] = p->iversion >= 86 ? table[2 * (size_t)e] : table[(size_t)e];
    pos[1] = p->iversion >= 86 ? table[2 * (size_t)e + 1] : 0;
}

/* an element's index record: its first 25 record positions into idx,
   missing ones 0; taken in place when it lies plain in the reading buffer,
   else read through scratch */
bool indexRecordAt(vdm_ANSLib* p, const int pos[2], int64_t tbase, std::vector<int>& scratch,
                   int idx[25])
{
    if (!seek(p, pos, tbase))
        return false;
    const int* h = vdm_ANSLibioPeek(p->io, 2);
    int flags = 0;
    int64_t nw = h ? vdm_ANSLibioPlainWords(p->io, h, &flags) : -1;
    const int* r = nw >= 1 && nw <= 200 ? vdm_ANSLibioPeek(p->io, nw + 3) : NULL;
    if (r == NULL)
    {
        /* the general reader, at the same position */
        if (!seek(p, pos, tbase) || !readInts(p, scratch, 200))
            return false;
        for (size_t k = 0; k < 25; k++)
            idx[k] = k < scratch.size() ? scratch[k] : 0;
        return true;
    }
    int64_t have = nw < 25 ? nw : 25;
    memcpy(idx, r + 2, (size_t)have * sizeof(int));
    if (p->io->reverse)
        vut_swapInt(idx, have * 4);
    for (int64_t k = have; k < 25; k++)
        idx[k] = 0;
    vdm_ANSLibioSkip(p->io, nw + 3);
    return true;
}

/* one real record into buf, which keeps its size between records so that
   reading element after element allocates nothing; a plain record that
   lies whole in the reading buffer is converted from there */
bool readRecord(vdm_ANSLib* p, std::vector<double>& buf, int* n)
{
    *n = 0;
    if (const int* h = vdm_ANSLibioPeek(p->io, 2))
    {
        int flags = 0;
        int64_t nw = vdm_ANSLibioPlainWords(p->io, h, &flags);
        int single = (flags & (1 << 30)) != 0;
        int64_t count = single ? nw : nw / 2;
        const int* r = nw >= 1 && count <= (int64_t)buf.size() && nw <= VDM_ANSLIBIO_BUFWORDS - 3
                           ? vdm_ANSLibioPeek(p->io, nw + 3)
                           : NULL;
        if (r)
        {
            vdm_ANSLibioDoubles(p->io, r + 2, count, single, buf.data());
            vdm_ANSLibioSkip(p->io, nw + 3);
            *n = (int)count;
            return true;
        }
    }
    int err = 0;
    vdm_ANSLibioReadDouble(p->io, (int)buf.size(), n, buf.data(), &err);
    return err == 0;
}

/* room for the longest record the file can hold, within reason */
size_t recordRoom(const vdm_ANSLib* p)
{
    int64_t room = p->limit < ((int64_t)1 << 22) ? p->limit : ((int64_t)1 << 22);
    return (size_t)(room > 16 ? room : 16);
}

/* the real record at a position; buf starts small and grows to the
   longest record the file can hold only when a record needs it */
bool readRecordAt(vdm_ANSLib* p, int pos, int64_t base, std::vector<double>& buf, int* n)
{
    size_t room = recordRoom(p);
    if (buf.empty())
        buf.resize(room < 4096 ? room : 4096);
    for (;;)
    {
        if (seek32(p, pos, base) && readRecord(p, buf, n))
            return true;
        /* a failed read may be a record longer than the buffer: try again
           with more room until the file's limit */
        if (buf.size() >= room)
            return false;
        buf.resize(buf.size() * 8 < room ? buf.size() * 8 : room);
    }
}

/* section points of an element's temperatures: solids two when the record
   holds more values than the nodes with temperatures, shells two, beams by
   routine, others none */
int temperatureCount(vdm_ANSLib* p, int e, int entry, int64_t ebase, std::vector<double>& buf)
{
    Impl* m = impl(p);
    int t = m->elemType[(size_t)e];
    int r = m->etyRoutine[(size_t)t];
    int cls = typeClass(r, m->etyKeyopt1[(size_t)t]);
    if (cls == 1)
    {
        int64_t n = 0;
        int len = 0;
        if (entry < 0)
            n = entry == INT32_MIN ? 0 : -(int64_t)entry;
        else if (readRecordAt(p, entry, ebase, buf, &len))
            n = len;
        return n > m->etyWord62[(size_t)t] ? 2 : 1;
    }
    if (cls == 2)
        return 2;
    if (cls == 3)
        return 1;
    switch (r)
    {
    case 3:
    case 23:
    case 54:
        return 2;
    case 4:
    case 44:
        return 4;
    case 24:
    case 188:
    case 189:
        return 3;
    default:
        return 0;
    }
}

/* what one range of a scan found beside the per-element counts */
struct ScanPart
{
    int slotMax[25] = {0};
    int maxCount = 1, maxLayers = 1, maxTcount = 1, maxSdv = 0;
    bool failLayered = false, elemSystems = false;
};

bool scanRange(vdm_ANSLib* p, const std::vector<int>& table, int64_t tbase, int w, SetScan& sc,
               ScanPart& sp, int lo, int hi);

/* which records a set's elements have and their section points; false
   (reported) when an index record cannot be read */
bool scanSet(vdm_ANSLib* p, int64_t setbase, const int ptr[2], int w, SetScan& sc)
{
    int numel = p->frame.numel;
    for (int k = 0; k < 25; k++)
        sc.slotMax[k] = 0;
    sc.counts.assign((size_t)numel, 1);
    sc.kinds.assign((size_t)numel, 0);
    sc.maxCount = 1;
    sc.maxLayers = 1;
    sc.failLayered = false;
    sc.tcounts.assign((size_t)numel, 1);
    sc.maxTcount = 1;
    sc.elemSystems = false;
    sc.maxSdv = 0;
    const std::vector<int>* kept = readIndexTable(p, setbase, ptr);
    if (kept == NULL)
    {
        fail(p, SYS_ERROR_FILE, "Premature EOF");
        return false;
    }
    const std::vector<int>& table = *kept;
    int64_t tbase = p->longptr ? setbase + pair64(ptr) : 0;
    const int parts = elementRanges(numel);
    std::vector<ScanPart> found((size_t)(parts > 1 ? parts : 1));
    auto body = [&](vdm_ANSLib* q, int k, int lo, int hi)
    { return scanRange(q, table, tbase, w, sc, found[(size_t)k], lo, hi); };
    if (parts < 2 || !runElementRanges(p, numel, parts, body))
    {
        /* the per-element counts start afresh */
        sc.counts.assign((size_t)numel, 1);
        sc.kinds.assign((size_t)numel, 0);
        sc.tcounts.assign((size_t)numel, 1);
        found.assign(1, ScanPart());
        if (!scanRange(p, table, tbase, w, sc, found[0], 0, numel))
        {
            fail(p, SYS_ERROR_FILE, "Premature EOF");
            return false;
        }
    }
    for (const ScanPart& sp : found)
    {
        for (int k = 0; k < 25; k++)
            sc.slotMax[k] = std::max(sc.slotMax[k], sp.slotMax[k]);
        sc.maxCount = std::max(sc.maxCount, sp.maxCount);
        sc.maxLayers = std::max(sc.maxLayers, sp.maxLayers);
        sc.maxTcount = std::max(sc.maxTcount, sp.maxTcount);
        sc.maxSdv = std::max(sc.maxSdv, sp.maxSdv);
        sc.failLayered = sc.failLayered || sp.failLayered;
        sc.elemSystems = sc.elemSystems || sp.elemSystems;
    }
    return true;
}

/* the scan of elements [lo, hi): their counts into sc, the rest into sp;
   false when an index record cannot be read */
bool scanRange(vdm_ANSLib* p, const std::vector<int>& table, int64_t tbase, int w, SetScan& sc,
               ScanPart& sp, int lo, int hi)
{
    Impl* m = impl(p);
    std::vector<int> scratch;
    int index[25];
    std::vector<double> buf;
    for (int e = lo; e < hi; e++)
    {
        int pos[2];
        indexPosition(p, table, e, pos);
        int t = m->elemType[(size_t)e];
        if ((pos[0] == 0 && pos[1] == 0) || t == 0)
            continue;
        if (!indexRecordAt(p, pos, tbase, scratch, index))
            return false;
        for (int k = 0; k < 25; k++)
        {
            int v = index[(size_t)k];
            if (v < 0 && (k == 2 || k == 9 || k == 16))
                v = v == INT32_MIN ? 0 : -v;
            if (v > sp.slotMax[k])
                sp.slotMax[k] = v;
        }
        int64_t ebase0 = p->longptr ? tbase + pair64(pos) : 0;
        if (!sp.elemSystems && index[9] > 0)
        {
            int cls9 = typeClass(m->etyRoutine[(size_t)t], m->etyKeyopt1[(size_t)t]);
            int len = 0;
            if (cls9 >= 1 && cls9 <= 3 && readRecordAt(p, index[9], ebase0, buf, &len))
                for (int k = 0; k < len && !sp.elemSystems; k++)
                    sp.elemSystems = buf[(size_t)k] != 0.0;
        }
        if (index[16] != 0)
        {
            int tc = temperatureCount(p, e, index[16], ebase0, buf);
            sc.tcounts[(size_t)e] = tc;
            if (tc > sp.maxTcount)
                sp.maxTcount = tc;
        }
        /* state variables: their record's length over the result nodes
           and the section points */
        int sdvLength = 0;
        if (p->iversion >= 86 && index[23] > 0 && !readRecordAt(p, index[23], ebase0, buf, &sdvLength))
            sdvLength = 0;
        auto stateVariables = [&](int points)
        {
            int64_t nodes = resultNodes(m, e);
            if (nodes <= 0)
                nodes = m->elemConn[(size_t)e] > 0 ? m->elemConn[(size_t)e] : 1;
            int64_t nsdv = sdvLength / (nodes * (points > 0 ? points : 1));
            /* each is a dataset of its own in every set: a damaged length
               must not declare them by the hundred thousand */
            if (nsdv > 1000)
                nsdv = 1000;
            if (nsdv > sp.maxSdv)
                sp.maxSdv = (int)nsdv;
        };
        int entry = index[2];
        if (entry == 0)
        {
            stateVariables(1);
            continue;
        }
        int r = m->etyRoutine[(size_t)t];
        int cls = typeClass(r, m->etyKeyopt1[(size_t)t]);
        int k3 = m->etyKeyopt3[(size_t)t], k8 = m->etyKeyopt8[(size_t)t];
        int count = 1, kind = 0;
        if (cls == 2)
        {
            count = 2;
            kind = 2;
        }
        bool beam = cls == 4 && (r == 188 || r == 189);
        if (layeredRoutine(r, k3) || beam)
        {
            /* the record's length gives the count: a record that is not
               stored gives it as its negative position */
            int64_t n = 0;
            if (entry < 0)
                n = entry == INT32_MIN ? 0 : -(int64_t)entry;
            else
            {
                int64_t ebase = p->longptr ? tbase + pair64(pos) : 0;
                int len = 0;
                if (readRecordAt(p, entry, ebase, buf, &len))
                    n = len;
            }
            int64_t nodes = resultNodes(m, e);
            if (nodes <= 0)
                nodes = m->elemConn[(size_t)e] > 0 ? m->elemConn[(size_t)e] : 1;
            if (beam)
                count = (int)(n / (r == 188 ? 6 : 9));
            else if (r == 91 || r == 99)
            {
                if (k8 == 1)
                    count = (int)(n / (nodes * w));
            }
            else if (r == 181 || r == 281 || r == 282)
            {
                count = (int)(n / (nodes * w));
                kind = count == 1 ? 0 : (k8 == 2 ? 3 : 2);
            }
            else if (r != 208 && r != 209)
            {
                kind = 2;
                count = k8 == 1 ? (int)(n / ((nodes / 2 > 0 ? nodes / 2 : 1) * w)) : 2;
            }
        }
        else if (cls == 4)
            count = r == 4 || r == 44 ? 4 : (r == 16 ? 8 : 1);
        /* a count no element could hold is the file's fault */
        if (count < 1 || count > 4096)
            count = 1;
        sc.counts[(size_t)e] = count;
        sc.kinds[(size_t)e] = kind;
        int layers = kind == 2 ? count / 2 : (kind == 3 ? count / 3 : count);
        if (layers > sp.maxLayers)
            sp.maxLayers = layers;
        sp.failLayered = sp.failLayered || r == 46 || r == 91 || r == 99 || r == 191;
        if (count > sp.maxCount)
            sp.maxCount = count;
        stateVariables(count);
    }
    return true;
}

/* the record block a shell's section point s reads */
int shellBlock(int r, int k8, bool section, int S, int s)
{
    int swapped = (s ^ 1) < S ? (s ^ 1) : s;
    int j = s / 3, i = s % 3;
    if (r == 181 || r == 281 || r == 282)
    {
        if (k8 == 0)
            return section || S == 1 ? s : swapped;
        if (k8 == 2)
            return section ? 3 * j + (i == 0 ? 0 : (i == 1 ? 2 : 1))
                           : 3 * j + (i == 0 ? 1 : (i == 1 ? 2 : 0));
        return section ? s : swapped;
    }
    if (r == 208 || r == 209)
        return k8 == 2 ? 3 * j + (i == 0 ? 0 : (i == 1 ? 2 : 1)) : s;
    if (r == 91 || r == 99)
        return s;
    return swapped;
}

/* where one element's values go and how they are written */
struct ElemOut
{
    float* base; /* the element's first value */
    int n;       /* kit nodes */
    int S;       /* section points */
    int g;       /* components */
    bool add;    /* the total strain adds its parts */
    double* dbase = NULL; /* in place of base: a dataset of doubles */
    void put(int s, int node, int c, double v) const
    {
        if (s < 0 || s >= S || node < 0 || node >= n || c < 0 || c >= g)
            return;
        int64_t k = ((int64_t)s * n + node) * g + c;
        if (dbase)
        {
            dbase[k] = add ? dbase[k] + v : v;
            return;
        }
        float* at = base + k;
        *at = add ? *at + (float)v : (float)v;
    }
    float get(int s, int node, int c) const
    {
        int64_t k = ((int64_t)s * n + node) * g + c;
        return dbase ? (float)dbase[k] : base[k];
    }
};

/* mid-side values of a quadratic surface or line from its corners */
void interpolateMidsides(const ElemOut& o, int shape, int corners)
{
    for (int s = 0; s < o.S; s++)
        for (int c = 0; c < o.g; c++)
        {
            if (shape == SYS_SHAPE_LINE && o.n == 3)
            {
                float v = 0.5f * (o.get(s, 0, c) + o.get(s, 2, c));
                o.base[((int64_t)s * o.n + 1) * o.g + c] = fabsf(v) <= 1e-37f ? 0.0f : v;
            }
            else if ((shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL) &&
                     o.n == 2 * corners)
                for (int k = 0; k < corners; k++)
                {
                    float v = 0.5f * (o.get(s, k, c) + o.get(s, (k + 1) % corners, c));
                    o.base[((int64_t)s * o.n + corners + k) * o.g + c] =
                        fabsf(v) <= 1e-37f ? 0.0f : v;
                }
        }
}

/* Mid-side values of a quadratic solid whose record holds its corners
   only, per section point from the corners of its kit shape; a record of
   every node keeps its own. */
void interpolateSolidMidsides(vdm_ANSLib* p, int e, int N, const ElemOut& o)
{
    if (N >= o.n || o.n <= 0)
        return;
    int sh = 0, mi = 0, mj = 0, mk = 0, nn = 0;
    vis_ConnectTopology(p->frame.connect, e + 1, &sh, &mi, &mj, &mk);
    if (mi != 3)
        return;
    vis_ElemNodeNum(sh, mi, mj, mk, &nn);
    if (nn != o.n)
        return;
    const int64_t block = (int64_t)o.n * o.g;
    for (int s = 0; s < o.S; s++)
    {
        if (o.dbase)
        {
            double* at = o.dbase + s * block;
            vis_ElemInterpMidside(sh, mi, mj, mk, o.g, at);
            continue;
        }
        float* at = o.base + s * block;
        vis_ElemInterpMidsidef(sh, mi, mj, mk, o.g, at);
        for (int64_t k = 0; k < block; k++)
            if (fabsf(at[k]) <= 1e-37f)
                at[k] = 0.0f;
    }
}

/* the kit position of result node k of element e: through its collapse
   permutation and past its missing mid-side nodes; -1 when it has none */
int kitPosition(const Impl* m, int e, int k)
{
    int pos = k;
    const vdm_ANSCollapse* cr = vdm_ANSCollapseRow(m->elemTopo[(size_t)e]);
    if (cr)
    {
        if (k >= cr->nperm)
            return -1;
        pos = cr->perm[k];
    }
    int missing = (int)((unsigned)m->elemMaxj[(size_t)e] >> 16);
    int corners = cornerCount(m->elemShape[(size_t)e]);
    if (missing && m->elemMaxi[(size_t)e] == 3 && pos >= corners)
    {
        int mid = pos - corners;
        if (mid < 16 && ((missing >> mid) & 1))
            return -1;
        for (int j = 0; j < mid && j < 16; j++)
            pos -= (missing >> j) & 1;
    }
    return pos;
}

/* the mean of two rotation vectors: direction the normalised sum of their
   unit directions, length the mean of their lengths */
template <class T> void rotVecMean(const T a[3], const T b[3], T out[3])
{
    double la = sqrt((double)a[0] * a[0] + (double)a[1] * a[1] + (double)a[2] * a[2]);
    double lb = sqrt((double)b[0] * b[0] + (double)b[1] * b[1] + (double)b[2] * b[2]);
    double s[3];
    for (int c = 0; c < 3; c++)
        s[c] = (la > 0 ? a[c] / la : 0.0) + (lb > 0 ? b[c] / lb : 0.0);
    double ls = sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    for (int c = 0; c < 3; c++)
        out[c] = ls > 0 ? (T)(s[c] / ls * 0.5 * (la + lb)) : (T)0;
}

/* an element's Euler angles as rotation vectors in degrees at its corners;
   the mid-side nodes of quadratic elements take the mean of their edge's */
void readAngles(vdm_ANSLib* p, int e, const std::vector<double>& v, int L, const ElemOut& o)
{
    Impl* m = impl(p);
    int shape = m->elemShape[(size_t)e], q = m->elemMaxi[(size_t)e];
    int V = cornerCount(shape);
    int N = resultNodes(m, e);
    if (N <= 0)
        N = V;
    if (L < 3)
        return;
    bool shared = q == 0 || (q == 2 && L < 3 * N) || L == 3;
    const double deg = 180.0 / 3.141592653589793;
    for (int k = 0; k < V && k < o.n; k++)
    {
        if (!shared && 3 * k + 2 >= L)
            break;
        const double* a = shared ? &v[0] : &v[3 * (size_t)k];
        double R[9], rv[3];
        int rotated = 0;
        vut_rotMatAngles(R, 3, a, &rotated);
        vut_rotMatToVec(R, rv);
        /* the second end of a 3-node line is its last node */
        const int at = shape == SYS_SHAPE_LINE && o.n == 3 && k == 1 ? 2 : k;
        for (int c = 0; c < 3; c++)
        {
            double x = rv[c] * deg;
            /* single precision cannot hold what double precision keeps */
            o.put(0, at, c, !o.dbase && fabs(x) <= 1e-37 ? 0.0 : x);
        }
    }
    if (q != 3 || o.g != 3)
        return;
    /* every mid-side node: the mean of its edge's two ends */
    int sh = 0, mi = 0, mj = 0, mk = 0, nn = 0, edges = 0;
    vis_ConnectTopology(p->frame.connect, e + 1, &sh, &mi, &mj, &mk);
    vis_ElemNodeNum(sh, mi, mj, mk, &nn);
    if (mi != 3 || nn != o.n)
        return;
    vis_ShapeEdgeNum(sh, 0, &edges);
    for (int edge = 0; edge < edges; edge++)
    {
        int num = 0, ix[8];
        vis_ElemEdgeNodeNum(sh, mi, mj, mk, edge, &num);
        if (num != 3)
            continue;
        vis_ElemEdgeNodes(sh, mi, mj, mk, edge, &num, ix);
        size_t a = (size_t)ix[0] * 3, b = (size_t)ix[2] * 3, mid = (size_t)ix[1] * 3;
        if (o.dbase)
            rotVecMean(o.dbase + a, o.dbase + b, o.dbase + mid);
        else
            rotVecMean(o.base + a, o.base + b, o.base + mid);
    }
}

/* an element's temperatures: solids per node, shells per corner at their
   two section points, beams in their own order */
void readTemperatures(vdm_ANSLib* p, int e, const std::vector<double>& v, int L, const ElemOut& o)
{
    Impl* m = impl(p);
    int t = m->elemType[(size_t)e];
    int r = m->etyRoutine[(size_t)t];
    int cls = typeClass(r, m->etyKeyopt1[(size_t)t]);
    int shape = m->elemShape[(size_t)e];
    int V = cornerCount(shape);
    int N = resultNodes(m, e);
    int n62 = m->etyWord62[(size_t)t];
    auto val = [&](int64_t k) -> double { return k >= 0 && k < L ? v[(size_t)k] : 0.0; };
    if (cls == 1 && (L == n62 || L == N))
    {
        for (int k = 0; k < L && k < (L == n62 ? L : N); k++)
        {
            int at = kitPosition(m, e, k);
            if (at >= 0)
                o.put(0, at, 0, val(k));
        }
        /* temperatures of the result nodes only: a quadratic solid's
           mid-side nodes take them from the corners of their edges */
        if (L != n62 && m->elemMaxi[(size_t)e] == 3 && m->elemTopo[(size_t)e] == 0 &&
            ((unsigned)m->elemMaxj[(size_t)e] >> 16) == 0)
        {
            int sh = 0, mi = 0, mj = 0, mk = 0;
            vis_ConnectTopology(p->frame.connect, e + 1, &sh, &mi, &mj, &mk);
            int nn = 0;
            vis_ElemNodeNum(sh, mi, mj, mk, &nn);
            if (nn == o.n)
            {
                vis_ElemInterpMidsidef(sh, mi, mj, mk, 1, o.base);
                for (int k = 0; k < o.n; k++)
                    if (fabsf(o.base[k]) <= 1e-37f)
                        o.base[k] = 0.0f;
            }
        }
        return;
    }
    if (cls == 1 || cls == 2)
    {
        if (N <= 0)
            N = V;
        bool swap = r == 63 || r == 93;
        for (int k = 0; k < V && k < o.n; k++)
        {
            int at = shape == SYS_SHAPE_LINE && o.n == 3 && k == 1 ? 2 : k;
            double bottom = val(k), top = val((int64_t)(L - N) + k);
            o.put(0, at, 0, swap ? top : bottom);
            o.put(1, at, 0, swap ? bottom : top);
        }
        if (m->elemMaxi[(size_t)e] == 3)
            interpolateMidsides(o, shape, V);
        return;
    }
    if (cls != 4)
        return;
    /* beams: the element's values, section point after section point and
       node after node, from these record values (-1: the mean of the two
       around it) */
    static const int b3[] = {0, 3, 1, 2};
    static const int b4[] = {0, 4, 1, 5, 2, 6, 3, 7};
    static const int b188[] = {0, 3, 1, 4, 2, 5};
    static const int b189[] = {0, -1, 3, 1, -1, 4, 2, -1, 5};
    const int* order = NULL;
    int count = 0;
    switch (r)
    {
    case 3:
    case 23:
    case 54:
        order = b3;
        count = 4;
        break;
    case 4:
    case 44:
        order = b4;
        count = 8;
        break;
    case 24:
    case 188:
        order = b188;
        count = 6;
        break;
    case 189:
        order = b189;
        count = 9;
        break;
    default:
        return;
    }
    for (int i = 0; i < count; i++)
    {
        int s = i / o.n, node = i % o.n;
        double x = order[i] >= 0 ? val(order[i]) : 0.5 * (val(order[i - 1]) + val(order[i + 1]));
        o.put(s, node, 0, x);
    }
}

/* one element's values of one record slot (the element-node reader) */
/* an element's nodal forces or heat flow: per node the values of the
   set's labels the element's type has, in label order, turned to global
   axes at rotated nodes */
void readNodalForces(vdm_ANSLib* p, const Desc& d, int e, const std::vector<double>& v, int L,
                     const ElemOut& o)
{
    Impl* m = impl(p);
    int t = m->elemType[(size_t)e];
    int r = m->etyRoutine[(size_t)t];
    int cls = vdm_ANSElemClassOf(r, &m->etyKeyopts[12 * (size_t)t]);
    int nodes = m->etyWord62[(size_t)t];
    bool classOk = (cls >= 1 && cls <= 5) || cls == 9 || cls == 11 || cls == 13 || cls == 14;
    if (!classOk || nodes <= 0 || nodes >= 21 || d.labels < 0 ||
        (size_t)d.labels >= m->labelLists.size())
        return;
    const std::vector<int>& labels = m->labelLists[(size_t)d.labels];
    unsigned mask = m->etyDofMask[(size_t)t];
    std::vector<int> picked;
    for (int code : labels)
        if (code >= 1 && code <= 32 && ((mask >> (code - 1)) & 1u))
            picked.push_back(code);
    int np = (int)picked.size();
    if (np == 0 || (r != 184 && L % (nodes * np) != 0))
        return;
    /* the forces do not come from a thermal element, nor the heat flow from
       a structural one */
    if (d.flux ? picked[0] == 1 : picked[0] == 20)
        return;
    auto val = [&](int64_t k) -> double { return k >= 0 && k < L ? v[(size_t)k] : 0.0; };
    int count = m->etyNodes[(size_t)t] < nodes ? m->etyNodes[(size_t)t] : nodes;
    if (o.n < count && m->elemTopo[(size_t)e] == 0 && m->elemMaxj[(size_t)e] < 3)
        count = o.n;
    int single =
        r == 184 && o.n == 1 && m->etyNodes[(size_t)t] == 2 && val(0) == 0.0 && val(np - 1) == 0.0
            ? 1
            : 0;
    int ids[64];
    int nids = 0;
    bool turn = m->anyRotated && (o.g == 3 || o.g == 6) && o.n <= 64;
    if (turn)
        vis_ConnectElemNode(p->frame.connect, e + 1, &nids, ids);
    for (int k = 0; k < count; k++)
    {
        int at = kitPosition(m, e, k);
        if (at < 0 || at >= o.n)
            continue;
        int from = (k + single) * np;
        float row[6] = {0, 0, 0, 0, 0, 0};
        for (int c = 0; c < o.g && c < 6; c++)
            row[c] = c < np ? (float)val(from + c) : 0.0f;
        int node = turn && at < nids ? ids[at] - 1 : -1;
        if (node >= 0 && (size_t)node < m->dofSystem.size() && m->dofSystem[(size_t)node])
        {
            float R[9];
            int rotated = 0;
            vut_rotMatAnglesf(R, 3, &m->angles[3 * (size_t)node], &rotated);
            for (int b = 0; b < o.g; b += 3)
            {
                float x[3] = {row[b], row[b + 1], row[b + 2]};
                for (int j = 0; j < 3; j++)
                    row[b + j] = R[j] * x[0] + R[3 + j] * x[1] + R[6 + j] * x[2];
            }
        }
        for (int c = 0; c < o.g; c++)
            o.put(0, at, c, c < 6 ? row[c] : (c < np ? val(from + c) : 0.0));
    }
}

/* contact results: the values of each routine's layout at the element's
   first, last or every corner */
void readContact(vdm_ANSLib* p, const Desc& d, int e, const std::vector<double>& v, int L,
                 const ElemOut& o)
{
    Impl* m = impl(p);
    int t = m->elemType[(size_t)e];
    int r = m->etyRoutine[(size_t)t];
    const vdm_ANSElemEntry* row = vdm_ANSElemTable(r);
    int cls = row ? vdm_ANSElemClassOf(r, &m->etyKeyopts[12 * (size_t)t]) : 0;
    bool surface = cls == 14 && row->col[5] == 1;
    int shape = m->elemShape[(size_t)e];
    int V = cornerCount(shape);
    int last = o.n - 1;
    auto val = [&](int64_t k) -> double { return k >= 0 && k < L ? v[(size_t)k] : 0.0; };
    bool pair = r == 171 || r == 172, face = r >= 173 && r <= 175, line = r == 176 || r == 177;
    switch (d.contact)
    {
    case kContactSF:
    case kContactSD:
        if (cls == 7)
            o.put(0, 0, 0, val(d.contact == kContactSF ? 0 : 2));
        return;
    case kContactPres:
        if (surface && (pair || face || line))
            o.put(0, 0, 0, val(pair ? 4 : 12));
        return;
    case kContactForce:
        if (surface && pair)
        {
            o.put(0, 0, 0, val(20));
            o.put(0, 0, 1, val(21));
        }
        else if (surface && (face || line))
            for (int c = 0; c < 3; c++)
                o.put(0, 0, c, val(42 + c));
        return;
    case kFailIndex:
    {
        /* the layer's value over each of its section points */
        if (!(r == 46 || r == 91 || r == 99 || r == 191) || d.sect < 0)
            return;
        int kind = 0, count = 0;
        vut_unpackTypeId(m->sections[(size_t)d.sect].words[(size_t)e], &kind, &count);
        int per = kind == 2 ? 2 : (kind == 3 ? 3 : 1);
        for (int sp = 0; sp < o.S; sp++)
            o.put(sp, 0, 0, val(sp / per));
        return;
    }
    case kContactStat:
    {
        int at = -1;
        if (pair || (r == 175 && m->planar))
            at = 18;
        else if (r == 173 || r == 174 || r == 175 || line)
            at = 40;
        if (r == 178 || r == 12 || r == 52)
            o.put(0, 0, 0, 0.0);
        else if (surface && at >= 0)
            o.put(0, 0, 0, val(at));
        return;
    }
    default:
        break;
    }
    if (!surface && d.slot != 20)
        return;
    if (d.slot == 20)
    {
        /* ten values per contact point, one point per corner */
        for (int k = 0; k < V && k < o.n; k++)
        {
            int at = shape == SYS_SHAPE_LINE && o.n == 3 && k == 1 ? 2 : k;
            o.put(0, at, 0, val((int64_t)(d.first - 1) + 10 * (int64_t)k));
        }
    }
    else
    {
        /* per corner (faces) or at the two ends (pairs, lines): the first
           value of each component's group */
        int base[3] = {0, 0, 0}, step = 1;
        bool third0 = false;
        if (d.contact == kContactTrac)
        {
            if (pair)
                base[0] = 0, base[1] = 2, third0 = true;
            else if (face)
                base[0] = 4, base[1] = 8, base[2] = 0;
            else
                base[0] = 4, base[1] = 8, base[2] = 0;
        }
        else if (d.contact == kContactDisp)
        {
            if (pair)
                base[0] = 4, base[1] = 8, third0 = true;
            else
                base[0] = 16, base[1] = 20, base[2] = 8;
        }
        else if (d.contact == kContactPene)
            base[0] = pair ? 4 : 8;
        else
            return;
        if (face)
            for (int k = 0; k < V && k < o.n; k++)
                for (int c = 0; c < o.g; c++)
                    o.put(0, k, c, val(base[c] + k));
        else if (pair || line)
        {
            /* the first node, then the last one (a pair's second, a line's
               third) one value further */
            int ends[2] = {0, pair ? last : (o.n >= 3 ? 2 : last)};
            for (int j = 0; j < 2; j++)
                for (int c = 0; c < o.g; c++)
                    o.put(0, ends[j], c, third0 && c == 2 ? 0.0 : val(base[c] + j * step));
        }
        else
            return;
    }
    if (m->elemMaxi[(size_t)e] == 3 && (d.slot == 20 || d.contact == kContactTrac))
        interpolateMidsides(o, shape, V);
}

void readShellBeamForces(vdm_ANSLib* p, const Desc& d, int e, const std::vector<double>& v,
                         int L, const ElemOut& o);

/* what the readings of one element record share: the element's type,
   routine and class, the record's first value and count, the element's
   shape, its result nodes and the width of a result node's values */
struct ElemRecordShape
{
    int t, r, cls, k8, f, g, shape, q, V, N, W;
};

/* layered solids: the bottom face's corners per section point, the top
   face taking the same */
void readLayeredSolidRecord(const std::vector<double>& v, int L, const ElemOut& o,
                            const ElemRecordShape& R)
{
    const int f = R.f, g = R.g, shape = R.shape, V = R.V, N = R.N;
    int W = R.W;
    auto val = [&](int64_t k) -> double { return k >= 0 && k < L ? v[(size_t)k] : 0.0; };
    /* layered solids: the bottom face's corners per section point, the
       top face taking the same */
    int mface = shape == SYS_SHAPE_HEXAHEDRON ? 4 : (V > 1 ? V / 2 : 1);
    for (int s = 0; s < o.S; s++)
        for (int k = 0; k < mface; k++)
            for (int c = 0; c < g; c++)
            {
                double x =
                    val((int64_t)(f - 1) + (int64_t)s * (N / 2) * W + (int64_t)k * W + c);
                o.put(s, k, c, x);
                if (2 * mface <= o.n)
                    o.put(s, k + mface, c, x);
            }
}

/* solids, and records of three components: values per result node */
void readSolidRecord(vdm_ANSLib* p, int e, const std::vector<double>& v, int L, const ElemOut& o,
                     const ElemRecordShape& R)
{
    Impl* m = impl(p);
    const int f = R.f, g = R.g, q = R.q, N = R.N;
    int W = R.W;
    auto val = [&](int64_t k) -> double { return k >= 0 && k < L ? v[(size_t)k] : 0.0; };
    if (g == 3)
        W = L / N;
    if (W < f)
        return;
    if (N == 2 && q == 2)
    {
        o.put(0, 0, 0, val(0));
        o.put(0, 1, 0, val(1));
        return;
    }
    /* result node k is kit node k unless the element collapsed or
       lost mid-side nodes: then row by row, else in one sweep */
    bool inOrder = m->elemTopo[(size_t)e] == 0 &&
                   (q != 3 || ((unsigned)m->elemMaxj[(size_t)e] >> 16) == 0);
    if (inOrder && !o.add && o.dbase == NULL && o.S > 0)
    {
        int kn = N < o.n ? N : o.n, cg = g < o.g ? g : o.g;
        for (int k = 0; k < kn; k++)
        {
            float* row = o.base + (int64_t)k * o.g;
            int64_t b = (int64_t)(f - 1) + (int64_t)k * W;
            if (b >= 0 && b + cg <= L && cg == 6)
            {
                /* the six stress or strain components, written out */
                const double* src = v.data() + b;
                row[0] = (float)src[0];
                row[1] = (float)src[1];
                row[2] = (float)src[2];
                row[3] = (float)src[3];
                row[4] = (float)src[4];
                row[5] = (float)src[5];
            }
            else if (b >= 0 && b + cg <= L)
            {
                const double* src = v.data() + b;
                for (int c = 0; c < cg; c++)
                    row[c] = (float)src[c];
            }
            else
                for (int c = 0; c < cg; c++)
                    row[c] = (float)val(b + c);
        }
        return;
    }
    for (int k = 0; k < N; k++)
    {
        int at = kitPosition(m, e, k);
        for (int c = 0; c < g && at >= 0; c++)
            o.put(0, at, c, val((int64_t)(f - 1) + (int64_t)k * W + c));
    }
    return;
}

/* shells and planes: corner values per section point */
void readShellRecord(vdm_ANSLib* p, int e, const std::vector<double>& v, int L, const ElemOut& o,
                     const ElemRecordShape& R)
{
    Impl* m = impl(p);
    bool quadratic = R.q == 3;
    const int r = R.r, cls = R.cls, k8 = R.k8, f = R.f, g = R.g, shape = R.shape, V = R.V, N = R.N;
    int W = R.W;
    auto val = [&](int64_t k) -> double { return k >= 0 && k < L ? v[(size_t)k] : 0.0; };
    if (cls == 3)
        W = L / N;
    bool section = m->elemSecnum[(size_t)e] != 0;
    int S = cls == 3 ? 1 : o.S;
    for (int s = 0; s < S; s++)
    {
        int b = cls == 3 ? 0 : shellBlock(r, k8, section, o.S, s);
        for (int k = 0; k < V && k < o.n; k++)
        {
            /* the second end of a 3-node line is its last node */
            int at = shape == SYS_SHAPE_LINE && o.n == 3 && k == 1 ? 2 : k;
            for (int c = 0; c < g; c++)
                o.put(s, at, c, val((int64_t)b * N * W + (int64_t)k * W + (f - 1) + c));
        }
    }
    if (quadratic)
        interpolateMidsides(o, shape, V);
    return;
}

/* lines: values at the two ends per section point */
void readBeamRecord(vdm_ANSLib* p, int slot, const std::vector<double>& v, int L, const ElemOut& o,
                    const ElemRecordShape& R)
{
    Impl* m = impl(p);
    const int t = R.t, r = R.r, f = R.f, g = R.g, N = R.N;
    int W = R.W;
    auto val = [&](int64_t k) -> double { return k >= 0 && k < L ? v[(size_t)k] : 0.0; };
    if (f == 7)
        return;
    int I = 0, J = o.n - 1;
    int S = o.S;
    if (r == 16)
    {
        int vv = slot == 8 ? 3 : 4;
        for (int k = 0; k < S; k++)
        {
            o.put(k, I, 0, val((int64_t)k * vv));
            o.put(k, J, 0, val((int64_t)(S + k) * vv));
        }
    }
    else if (r == 4 || r == 44)
    {
        if (slot == 14)
        {
            o.put(0, I, 0, val(f - 1));
            o.put(0, J, 0, val(f - 1));
            return;
        }
        const int dk[4] = {2, 1, 4, 3};
        int64_t G = 5 * ((int64_t)N + m->etyKeyopt9[(size_t)t]);
        for (int k = 0; k < S && k < 4; k++)
        {
            o.put(k, I, 0, val(0) + val(dk[k]));
            o.put(k, J, 0, val(G - 5) + val(G - 5 + dk[k]));
        }
    }
    else if (r == 188 || r == 189)
    {
        const int comp[3] = {0, 5, 4};
        for (int k = 0; k < S; k++)
        {
            if (slot == 8)
            {
                o.put(k, I, 0, val(k));
                o.put(k, J, 0, val(S + k));
                continue;
            }
            if (slot == 14 || slot == 23)
            {
                int64_t at = (int64_t)(f - 1) + (int64_t)k * W;
                o.put(k, I, 0, val(at));
                o.put(k, J, 0, val(at + (int64_t)S * W));
                continue;
            }
            for (int i = 0; i < 3; i++)
            {
                o.put(k, I, comp[i], val(3 * (int64_t)k + i));
                o.put(k, J, comp[i], val(3 * (int64_t)S + 3 * (int64_t)k + i));
            }
        }
        if (r == 189 && o.n == 3 && !o.add)
            for (int k = 0; k < S; k++)
                for (int c = 0; c < g; c++)
                    o.put(k, 1, c, 0.5 * (o.get(k, I, c) + o.get(k, J, c)));
    }
    return;
}

void readElemRecord(vdm_ANSLib* p, const Desc& d, int e, int slot, const std::vector<double>& v,
                    int L, const ElemOut& o)
{
    Impl* m = impl(p);
    int t = m->elemType[(size_t)e];
    int r = m->etyRoutine[(size_t)t];
    int cls = typeClass(r, m->etyKeyopt1[(size_t)t]);
    int k8 = m->etyKeyopt8[(size_t)t];
    int f = d.first, g = d.count;
    int shape = m->elemShape[(size_t)e], q = m->elemMaxi[(size_t)e];
    int V = cornerCount(shape);
    int N = resultNodes(m, e);
    if (N <= 0)
        N = o.n > 0 ? o.n : 1;
    auto val = [&](int64_t k) -> double { return k >= 0 && k < L ? v[(size_t)k] : 0.0; };
    if (slot == 16)
    {
        readTemperatures(p, e, v, L, o);
        return;
    }
    if (slot == 9)
    {
        readAngles(p, e, v, L, o);
        return;
    }
    if (slot == 1)
    {
        readNodalForces(p, d, e, v, L, o);
        return;
    }
    if (d.contact >= kForceSFM)
    {
        readShellBeamForces(p, d, e, v, L, o);
        return;
    }
    if (d.contact != kContactNone || slot == 20)
    {
        readContact(p, d, e, v, L, o);
        return;
    }
    if (slot == 3)
    {
        /* per element values */
        if (f - 1 < L)
            o.put(0, 0, 0, v[(size_t)(f - 1)]);
        return;
    }
    if (slot == 13 || slot == 15)
    {
        /* current density and heat generation: the element's first values */
        for (int c = 0; c < g && c < L; c++)
            o.put(0, 0, c, v[(size_t)c]);
        return;
    }
    if (r == 163)
    {
        /* groups of six: the first for the bottom point of every corner,
           the last for the top */
        int64_t top = 6 * (int64_t)(L / 6 - 1);
        for (int k = 0; k < V && k < o.n; k++)
            for (int c = 0; c < g; c++)
            {
                o.put(0, k, c, val(c));
                o.put(1, k, c, val(top + c));
            }
        return;
    }
    if (r == 164)
    {
        /* one group of six for the whole element, or one per node */
        for (int k = 0; k < o.n; k++)
        {
            int at = L / 6 == 1 ? k : kitPosition(m, e, k);
            for (int c = 0; c < g && at >= 0; c++)
                o.put(0, at, c, val(L / 6 == 1 ? c : 6 * (int64_t)k + c));
        }
        return;
    }
    /* values per result node and section point */
    int W = g;
    if (slot == 2)
    {
        if (cls == 1 || g == 3)
            W = d.width;
        else if (cls == 2)
            W = p->iversion >= 54 ? ((m->res39 & 0x4000000) ? 6 : 11) : g;
    }
    else if (slot >= 5 && slot <= 8)
    {
        if (p->iversion >= 60 && cls == 1)
            W = r == 72 || r == 73 || L / N == 6 ? 6 : 7;
        else if (p->iversion >= 60 && cls == 2)
            W = 7;
        if (slot == 8)
            W++;
    }
    else if (slot == 14 || slot == 23)
        W = L / (N * (o.S > 1 ? o.S : 1));
    const ElemRecordShape R = {t, r, cls, k8, f, g, shape, q, V, N, W};
    if ((r == 190 || r == 191 || ((r == 185 || r == 186) && o.S > 1)) && !(N == 2 && q == 2))
    {
        readLayeredSolidRecord(v, L, o, R);
        interpolateSolidMidsides(p, e, N, o);
        return;
    }
    if (cls == 1 || g == 3)
    {
        readSolidRecord(p, e, v, L, o, R);
        interpolateSolidMidsides(p, e, N, o);
        return;
    }
    if (cls == 2 || cls == 3)
    {
        readShellRecord(p, e, v, L, o, R);
        return;
    }
    if (cls == 4)
    {
        readBeamRecord(p, slot, v, L, o, R);
        return;
    }
    if (r == 180)
    {
        o.put(0, 0, 0, val(0));
        o.put(0, 1, 0, val(0));
    }
}

/* a beam's six values: each entry a record position, a negative one
   negated (-0 cannot mark, so positions count from 1 here) */
void putBeamSix(const ElemOut& o, int node, const int at[6], int64_t base,
                const std::function<double(int64_t)>& val)
{
    for (int c = 0; c < 6; c++)
    {
        int64_t k = base + (at[c] < 0 ? -at[c] : at[c]) - 1;
        o.put(0, node, c, at[c] < 0 ? -val(k) : val(k));
    }
}

/* section forces and moments (SFM), their energies (SEK) and the current
   thickness of shells and beams, from the miscellaneous record */
void readShellBeamForces(vdm_ANSLib* p, const Desc& d, int e, const std::vector<double>& v,
                         int L, const ElemOut& o)
{
    Impl* m = impl(p);
    int t = m->elemType[(size_t)e];
    int r = m->etyRoutine[(size_t)t];
    std::function<double(int64_t)> val = [&](int64_t k) -> double
    { return k >= 0 && k < L ? v[(size_t)k] : 0.0; };
    int I = 0, J = o.n - 1;
    /* the same run of values at every node: from value `from` into the
       components from `comp` on */
    auto every = [&](int from, int count, int comp)
    {
        for (int k = 0; k < o.n; k++)
            for (int c = 0; c < count; c++)
                o.put(0, k, comp + c, val(from + c));
    };
    auto middle = [&]()
    {
        if (r == 189 && o.n == 3)
            for (int c = 0; c < o.g; c++)
                o.put(0, 1, c, 0.5 * ((double)o.get(0, I, c) + (double)o.get(0, J, c)));
    };
    if (d.contact == kForceThick)
    {
        if (r == 181 || r == 281 || r == 282)
            o.put(0, 0, 0, val(16));
        else if (r == 208 || r == 209)
            o.put(0, 0, 0, val(12));
        return;
    }
    if (d.contact == kForceSEK)
    {
        if (r == 181 || r == 281 || r == 282)
            every(8, 8, 0);
        else if (r == 208 || r == 209)
        {
            every(6, 5, 0);
            every(11, 1, 5);
        }
        else if (r == 188 || r == 189)
        {
            const int ni[6] = {7, 8, -9, 10, 12, 11}, nj[6] = {20, 21, -22, 23, 25, 24};
            putBeamSix(o, I, ni, 0, val);
            putBeamSix(o, J, nj, 0, val);
            middle();
        }
        return;
    }
    switch (r)
    {
    case 43:
    case 91:
    case 93:
    case 99:
    case 143:
    case 181:
    case 281:
    case 282:
        every(0, 8, 0);
        break;
    case 163:
        every(5, 3, 0);
        every(0, 5, 3);
        break;
    case 63:
        every(0, 6, 0);
        break;
    case 51:
    case 61:
        every(13, 6, 0);
        break;
    case 208:
    case 209:
        every(0, 5, 0);
        every(5, 1, 6);
        break;
    case 188:
    case 189:
    {
        const int ni[6] = {1, 2, -3, 4, 6, 5}, nj[6] = {14, 15, -16, 17, 19, 18};
        putBeamSix(o, I, ni, 0, val);
        putBeamSix(o, J, nj, 0, val);
        middle();
        break;
    }
    case 4:
    case 24:
    case 44:
    {
        const int six[6] = {1, 5, -6, 4, 2, 3};
        putBeamSix(o, I, six, 0, val);
        putBeamSix(o, J, six, 6 * (int64_t)m->etyKeyopt9[(size_t)t] + 6, val);
        break;
    }
    case 161:
    {
        const int six[6] = {1, 4, -5, 6, 2, 3};
        putBeamSix(o, I, six, 0, val);
        putBeamSix(o, J, six, 0, val);
        break;
    }
    default:
        break;
    }
}

/* element results: element by element from the set's index records. The
   layout: per element, section point after section point, kit node after
   kit node, the components. Elements without a record keep what the buffer
   was filled with. */
void elementResultRange(vdm_ANSLib* p, const Desc& d, float* out, const std::vector<char>* want,
                        std::vector<char>* got, double* dout, const std::vector<int>& table,
                        int64_t tbase, int lo, int hi, int64_t start);

void readElementResult(vdm_ANSLib* p, const Desc& d, float* out, const std::vector<char>* want,
                       std::vector<char>* got, double* dout = NULL)
{
    Impl* m = impl(p);
    int numel = p->frame.numel;
    int64_t setbase = p->longptr ? d.set : 0;
    const std::vector<int>* kept = readIndexTable(p, setbase, d.ptr);
    if (kept == NULL)
        return;
    const std::vector<int>& table = *kept;
    int64_t tbase = p->longptr ? setbase + pair64(d.ptr) : 0;
    const int parts = elementRanges(numel);
    if (parts >= 2)
    {
        /* where each range's rows begin */
        const Sections* sect = d.sect >= 0 ? &m->sections[(size_t)d.sect] : NULL;
        std::vector<int64_t> starts((size_t)parts, 0);
        int64_t start = 0;
        for (int e = 0, k = 0; e < numel; e++)
        {
            while (k < parts && e == rangeStart(numel, parts, k))
                starts[(size_t)k++] = start;
            int n = d.perElem != 0 ? 1 : m->elemConn[(size_t)e];
            start += (int64_t)n * (sect ? sect->counts[(size_t)e] : 1);
        }
        auto body = [&](vdm_ANSLib* q, int k, int lo, int hi)
        {
            elementResultRange(q, d, out, want, got, dout, table, tbase, lo, hi,
                               starts[(size_t)k]);
            return true;
        };
        if (runElementRanges(p, numel, parts, body))
            return;
    }
    elementResultRange(p, d, out, want, got, dout, table, tbase, 0, numel, 0);
}

/* the values of elements [lo, hi), the rows of a sectioned dataset
   beginning at start */
void elementResultRange(vdm_ANSLib* p, const Desc& d, float* out, const std::vector<char>* want,
                        std::vector<char>* got, double* dout, const std::vector<int>& table,
                        int64_t tbase, int lo, int hi, int64_t start)
{
    Impl* m = impl(p);
    std::vector<int> scratch;
    int index[25];
    const Sections* sect = d.sect >= 0 ? &m->sections[(size_t)d.sect] : NULL;
    std::vector<double> v;
    for (int e = lo; e < hi; e++)
    {
        bool perElement = d.perElem != 0;
        int n = perElement ? 1 : m->elemConn[(size_t)e];
        int S = sect ? sect->counts[(size_t)e] : 1;
        int64_t here = sect ? start : (perElement ? e : m->elemStart[(size_t)e]);
        start += (int64_t)n * S;
        int pos[2];
        indexPosition(p, table, e, pos);
        int t = m->elemType[(size_t)e];
        if ((pos[0] == 0 && pos[1] == 0) || t == 0 || n == 0)
            continue;
        if (want && !(*want)[(size_t)e])
            continue;
        int r = m->etyRoutine[(size_t)t];
        const vdm_ANSElemEntry* row = vdm_ANSElemTable(r);
        if (row == NULL || row->col[16] || r == 272 || r == 273)
            continue;
        if (!indexRecordAt(p, pos, tbase, scratch, index))
            continue;
        int entry = index[(size_t)d.slot];
        if (entry == 0)
            continue;
        if (got)
            (*got)[(size_t)e] = 1;
        ElemOut o = {dout ? NULL : out + here * d.ncol, n, S, d.ncol, false};
        if (dout)
            o.dbase = dout + here * d.ncol;
        if (p->frame.undefmode)
            for (int64_t i = 0; i < (int64_t)n * S * d.ncol; i++)
            {
                if (dout)
                    o.dbase[i] = 0.0;
                else
                    o.base[i] = 0.0f;
            }
        if (entry < 0)
            continue;
        int64_t ebase = p->longptr ? tbase + pair64(pos) : 0;
        /* the total strain: elastic, plastic and creep parts added */
        int slots[3] = {d.slot, -1, -1};
        if (d.total && (index[6] > 0 || index[7] > 0))
        {
            slots[1] = 6;
            slots[2] = 7;
            o.add = true;
            for (int64_t i = 0; i < (int64_t)n * S * d.ncol; i++)
                o.base[i] = 0.0f;
        }
        for (int k = 0; k < 3; k++)
        {
            if (slots[k] < 0 || index[(size_t)slots[k]] <= 0)
                continue;
            int L = 0;
            if (!readRecordAt(p, index[(size_t)slots[k]], ebase, v, &L))
                continue;
            readElemRecord(p, d, e, slots[k], v, L, o);
        }
    }
}

/* the section dataset of a set's section table: one per distinct table */
int sectionTable(vdm_ANSLib* p, const std::vector<int>& counts, const std::vector<int>* kinds,
                 char* name, size_t size)
{
    Impl* m = impl(p);
    Sections t;
    t.counts = counts;
    t.words.resize(counts.size());
    for (size_t e = 0; e < counts.size(); e++)
        vut_packTypeId(kinds ? (*kinds)[e] : (counts[e] >= 2 ? 2 : 0), counts[e], &t.words[e]);
    for (size_t k = 0; k < m->sections.size(); k++)
        if (m->sections[k].words == t.words)
        {
            snprintf(name, size, "ELEM.SECT.E:%d", (int)k + 1);
            return (int)k;
        }
    m->sections.push_back(t);
    int k = (int)m->sections.size() - 1;
    snprintf(name, size, "ELEM.SECT.E:%d", k + 1);
    Desc d = {};
    d.model = 4;
    d.sect = k;
    addDataset(p, name, p->frame.numel, 1, p->frame.numel, SYS_INTEGER, d);
    return k;
}

/* element datasets of one set, as its index records show them */
/* one element result the set offers: where it lies in the set's records
   and how it is named */
struct ElemItem
{
    int slot;
    const char* type;
    const char* qual;
    int first, count;
    bool strain, total, perElement;
    const char* source;
    int flux;
    int contact;
};

/* the element solution's pointers of the set; false when it has none */
bool elemResultPointers(const vdm_ANSLib* p, const std::vector<int>& sol, int ptr[2])
{
    if (p->iversion >= 86)
    {
        if (sol.size() < 120)
            return false;
        ptr[0] = sol[118];
        ptr[1] = sol[119];
    }
    else
        ptr[0] = sol[11];
    return !(ptr[0] == 0 && ptr[1] == 0) && p->frame.numel > 0;
}

/* stresses and the strains by their parts */
void addStressStrainItems(const vdm_ANSLib* p, const int* has, bool readable,
                          std::vector<ElemItem>& items)
{
    if (readable && has[2] > 0)
        items.push_back({2, "S", "", 1, 6, false, false, false, "ENS", 0, 0});
    if (readable && has[5] > 0)
    {
        items.push_back({5, "E", "", 1, 6, true, true, false, "EEL", 0, 0});
        if (has[6] > 0 || has[7] > 0)
        {
            items.push_back({5, "E", ".ELAST", 1, 6, true, false, false, "EEL", 0, 0});
            if (p->iversion >= 60)
                items.push_back({5, "E", ".EQUIV.ELAST", 7, 1, false, false, false, "EEL", 0, 0});
        }
    }
    const struct
    {
        int slot;
        const char* qual;
        const char* equiv;
        const char* source;
    } parts[3] = {{6, ".PLAST", ".EQUIV.PLAST", "EPL"},
                  {7, ".CREEP", ".EQUIV.CREEP", "ECR"},
                  {8, ".THERMAL", ".EQUIV.THERMAL", "ETH"}};
    for (const auto& pt : parts)
        if (readable && has[pt.slot] > 0)
        {
            items.push_back({pt.slot, "E", pt.qual, 1, 6, true, false, false, pt.source, 0, 0});
            if (p->iversion >= 60)
                items.push_back(
                    {pt.slot, "E", pt.equiv, 7, 1, false, false, false, pt.source, 0, 0});
        }
}

/* the results of contact elements, node-to-surface and surface-to-surface */
void addContactItems(const vdm_ANSLib* p, const Impl* m, const int* has, bool real,
                     std::vector<ElemItem>& items)
{
    if (m->hasContact)
    {
        if (has[0] > 0 && real)
            items.push_back({0, "SF", "", 1, 1, false, false, true, "EMS", 0, kContactSF});
        if (has[12] > 0 && (has[0] > 0 || real))
            items.push_back({12, "SD", "", 1, 1, false, false, true, "EMN", 0, kContactSD});
    }
    if (!m->hasSurfaceContact)
        return;
    bool ect = p->iversion >= 145 && has[20] > 0;
    if (ect)
        items.push_back({20, "PRES", ".CONTACT", 3, 1, false, false, false, "ECT", 0, 0});
    else if (has[0] > 0)
        items.push_back({0, "PRES", ".CONTACT", 1, 1, false, false, true, "EMS", 0, kContactPres});
    if (has[0] > 0)
        items.push_back({0, "TRAC", ".CONTACT", 1, 3, false, false, false, "EMS", 0, kContactTrac});
    if (ect)
    {
        items.push_back({20, "STAT", ".CONTACT", 1, 1, false, false, false, "ECT", 0, 0});
        items.push_back({20, "PENE_CONTACT", "", 2, 1, false, false, false, "ECT", 0, 0});
        items.push_back({20, "GAP", ".CONTACT", 7, 1, false, false, false, "ECT", 0, 0});
    }
    if (has[12] > 0)
    {
        items.push_back(
            {12, "FORCE", ".CONTACT", 1, 3, false, false, true, "EMN", 0, kContactForce});
        items.push_back({12, "DISP_CONTACT", "", 1, 3, false, false, false, "EMN", 0, kContactDisp});
        if (!ect)
        {
            items.push_back(
                {12, "STAT", ".CONTACT", 1, 1, false, false, true, "EMN", 0, kContactStat});
            items.push_back(
                {12, "PENE_CONTACT", "", 1, 1, false, false, false, "EMN", 0, kContactPene});
        }
    }
}

/* section forces of shells and beams, their energies and the shells'
   current thickness, by the element routines the model uses */
void addSectionForceItems(const vdm_ANSLib* p, Impl* m, bool real, std::vector<ElemItem>& items)
{
    if (m->routines.empty())
    {
        m->routines.assign(301, 0);
        for (int e = 0; e < p->frame.numel; e++)
        {
            int t = m->elemType[(size_t)e];
            int r = t ? m->etyRoutine[(size_t)t] : 0;
            if (r > 0 && r <= 300)
                m->routines[(size_t)r] = 1;
        }
    }
    auto any = [&](std::initializer_list<int> list)
    {
        for (int r : list)
            if (m->routines[(size_t)r])
                return true;
        return false;
    };
    if (any({4, 24, 43, 44, 51, 61, 63, 91, 93, 99, 143, 161, 163, 181, 188, 189, 208, 209, 281,
             282}))
        items.push_back({0, "SFM", "", 1, 8, false, false, false, "ELF", 0, kForceSFM});
    if (any({181, 188, 189, 208, 209, 281, 282}))
        items.push_back({0, "SEK", "", 1, 8, false, false, false, "ELF", 0, kForceSEK});
    if (real && any({181, 208, 209, 281, 282}))
        items.push_back({0, "THICKNESS", "", 1, 1, false, false, true, "EMS", 0, kForceThick});
}

/* the element nodal forces of the structural labels (one component per
   displacement label while they are the only entry) and the heat flow of
   the temperature label */
void addNodalForceItems(Impl* m, const std::vector<int>& labels, std::vector<ElemItem>& items)
{
    int forces = -1;
    size_t entries = 0;
    for (size_t i = 0; i < labels.size(); i++)
    {
        int code = labels[i];
        if (code == 1)
        {
            forces = (int)items.size();
            items.push_back({1, "EN_FORC", "", 1, 1, false, false, false, "ENF", 0, 0});
            entries++;
        }
        else if (code == 20)
        {
            items.push_back({1, "EN_FLUX", "", 1, 1, false, false, false, "ENF", 1, 0});
            entries++;
        }
        else if (forces >= 0 && entries == 1 && code >= 2 && code <= 6)
            items[(size_t)forces].count++;
    }
    if (entries)
    {
        if (m->labelLists.empty() || m->labelLists.back() != labels)
            m->labelLists.push_back(labels);
    }
}

/* gradients and fluxes of the field labels, a pair per field in label
   order */
void addFieldItems(const int* has, const std::vector<int>& labels, std::vector<ElemItem>& items)
{
    std::vector<std::pair<const char*, const char*>> fields;
    bool magnetic = false;
    for (int code : labels)
    {
        if (code == 20)
            fields.push_back({"TEMP_GRAD", "HEAT_FLUX"});
        else if (code == 21)
            fields.push_back({"ELEC_FIELD", "ELEC_FLUX"});
        else if (code >= 7 && code <= 9 && !magnetic)
        {
            fields.push_back({"MAG_FIELD", "MAG_FLUX"});
            magnetic = true;
        }
    }
    if (has[4] > 0)
        for (size_t k = 0; k < fields.size(); k++)
            items.push_back(
                {4, fields[k].first, "", 3 * (int)k + 1, 3, false, false, false, "EGR", 0, 0});
    if (has[10] > 0)
        for (size_t k = 0; k < fields.size(); k++)
            items.push_back(
                {10, fields[k].second, "", 3 * (int)k + 1, 3, false, false, false, "EFX", 0, 0});
}

/* every element result the set offers, in the order they are declared */
std::vector<ElemItem> listElemItems(const vdm_ANSLib* p, Impl* m, const SetScan& sc,
                                    bool readable, bool rotAng, const std::vector<int>& labels)
{
    std::vector<ElemItem> items;
    const int* has = sc.slotMax;
    /* what only a real or plain set offers */
    bool real = !m->imag;
    if (rotAng)
        items.push_back({9, "ROT_ANG", "", 1, 3, false, false, false, "EUL", 0, 0});
    addStressStrainItems(p, has, readable, items);
    if (has[12] > 0 && sc.failLayered && sc.maxLayers > 2)
        items.push_back({12, "FAIL_INDEX", "", 1, 1, false, false, true, "EMN", 0, kFailIndex});
    if (has[14] > 0)
    {
        /* the nonlinear record: mean pressure and strain-energy densities */
        items.push_back({14, "PRES", ".MEAN", 3, 1, false, false, false, "ENL", 0, 0});
        items.push_back({14, "SE_DENSITY", ".ELAST", 8, 1, false, false, false, "ENL", 0, 0});
        if (has[6] > 0)
            items.push_back({14, "SE_DENSITY", ".PLAST", 6, 1, false, false, false, "ENL", 0, 0});
        if (has[7] > 0)
            items.push_back({14, "SE_DENSITY", ".CREEP", 7, 1, false, false, false, "ENL", 0, 0});
    }
    if (readable && has[16] > 0 && real)
        items.push_back({16, "TEMP", "", 1, 1, false, false, false, "EPT", 0, 0});
    addContactItems(p, m, has, real, items);
    if (has[23] > 0 && p->iversion >= 86)
    {
        /* one dataset per state variable, named by its number */
        for (int k = 1; k <= sc.maxSdv; k++)
        {
            m->bracketTexts.push_back(".[" + std::to_string(k) + "]");
            items.push_back({23, "SDV", m->bracketTexts.back().c_str(), k, 1, false, false, false,
                             "ESV", 0, 0});
        }
    }
    if (has[0] > 0)
        addSectionForceItems(p, m, real, items);
    if (has[1] > 0)
        addNodalForceItems(m, labels, items);
    addFieldItems(has, labels, items);
    if (has[13] > 0)
        items.push_back({13, "J_DENSITY", "", 1, 3, false, false, true, "ECD", 0, 0});
    if (has[15] > 0)
        items.push_back({15, "HEAT", "", 1, 1, false, false, true, "EHC", 0, 0});
    if (has[3] > 0)
    {
        if (real)
            items.push_back({3, "VOLUME", "", 1, 1, false, false, true, "ENG", 0, 0});
        items.push_back(
            {3, p->suffix == 2 ? "TE" : "SE", "", 2, 1, false, false, true, "ENG", 0, 0});
        if (p->suffix == 1 && real)
            items.push_back({3, "KE", "", 4, 1, false, false, true, "ENG", 0, 0});
    }
    return items;
}

/* what every element result of one set shares when it is declared: where
   the set lies, its row counts by layout and the section tables made for
   it so far */
struct ElemSetLayout
{
    int64_t setpos;
    int ptr[2];
    int w;
    int64_t rowsFlat, rowsSect, sectPoints, rowsTemp;
    bool sectioned;
    int sect, tsect;
    char sectName[64], tsectName[64];
    const char* eip;
    bool rotAng;
    char rotName[64];
    int step, substep;
};

void declareElemItem(vdm_ANSLib* p, const Impl* m, const SetScan& sc, const ElemItem& it,
                     ElemSetLayout& L)
{
    Desc d = {};
    d.kind = -4;
    d.set = L.setpos;
    d.ptr[0] = L.ptr[0];
    d.ptr[1] = L.ptr[1];
    d.width = L.w;
    d.slot = it.slot;
    d.first = it.first;
    d.count = it.count;
    d.ncol = it.count;
    d.total = it.total;
    d.sect = -1;
    d.flux = it.flux;
    d.perElem = it.perElement;
    d.contact = it.contact;
    d.labels = it.slot == 1 ? (int)m->labelLists.size() - 1 : -1;
    int64_t rows = it.perElement ? p->frame.numel : L.rowsFlat;
    if (it.contact == kFailIndex ||
        (!it.perElement && L.sectioned &&
         (it.slot == 2 || (it.slot >= 5 && it.slot <= 8) || it.slot == 14 || it.slot == 23)))
    {
        if (L.sect < 0)
            L.sect = sectionTable(p, sc.counts, &sc.kinds, L.sectName, sizeof L.sectName);
        d.sect = L.sect;
        rows = it.perElement ? L.sectPoints : L.rowsSect;
    }
    else if (it.slot == 16 && sc.maxTcount >= 2)
    {
        if (L.tsect < 0)
            L.tsect = sectionTable(p, sc.tcounts, NULL, L.tsectName, sizeof L.tsectName);
        d.sect = L.tsect;
        rows = L.rowsTemp;
    }
    if (rows <= 0 || rows * d.ncol > 0x7fffffff)
        return;
    char name[128];
    std::string qual = it.qual;
    if (it.slot == 2 || (it.slot >= 4 && it.slot <= 8) || it.slot == 10)
        qual += L.eip;
    snprintf(name, sizeof name, "%s%s%s.%s:%d:%d", it.type, withHarmonic(m, qual.c_str()).c_str(),
             m->imag ? ".I" : "", it.perElement ? "E" : "EL", L.step, L.substep);
    /* values in the element's own axes name the angles that turn them;
       nodal forces are in global axes already */
    Extra x = {it.source, it.strain ? "Engineering" : NULL,
               d.sect < 0 ? NULL : (d.sect == L.tsect ? L.tsectName : L.sectName),
               L.rotAng && it.count > 1 && it.slot != 9 && it.slot != 1 &&
                       it.contact != kContactTrac
                   ? L.rotName
                   : NULL};
    /* asked for, the rotation angles keep the precision they are computed
       in */
    d.dbl = it.slot == 9 && (p->frame.conv & 0x2) != 0;
    addDataset(p, name, rows * d.ncol, d.ncol, p->frame.numel, d.dbl ? SYS_DOUBLE : SYS_SINGLE, d,
               &x);
}

bool declareElements(vdm_ANSLib* p, const std::vector<int>& res, const std::vector<int>& sol,
                     int64_t setpos, int64_t span, bool scanAgain, int step, int substep,
                     const std::vector<int>& labels)
{
    Impl* m = impl(p);
    ElemSetLayout L = {};
    if (!elemResultPointers(p, sol, L.ptr))
        return true;
    L.w = stressWidth(p, res, sol);
    /* sets laid out alike hold the same records: one scan serves them */
    if (scanAgain || span != m->span)
    {
        if (!scanSet(p, p->longptr ? setpos : 0, L.ptr, L.w, m->scan))
            return false;
        m->span = span;
    }
    const SetScan& sc = m->scan;
    bool readable = m->hasSolid || m->hasShell || m->hasBeam || m->hasLink;
    L.setpos = setpos;
    L.step = step;
    L.substep = substep;
    L.rowsFlat = m->elemNodeTotal;
    for (int e = 0; e < p->frame.numel; e++)
    {
        L.rowsSect += (int64_t)m->elemConn[(size_t)e] * sc.counts[(size_t)e];
        L.sectPoints += sc.counts[(size_t)e];
    }
    L.sectioned = sc.maxCount >= 2;
    L.sect = L.tsect = -1;
    for (int e = 0; e < p->frame.numel; e++)
        L.rowsTemp += (int64_t)m->elemConn[(size_t)e] * sc.tcounts[(size_t)e];
    L.eip = sol[15] == 0 ? ".EIP" : "";
    L.rotAng = sc.elemSystems && sc.slotMax[9] > 0 && readable && !m->imag;
    snprintf(L.rotName, sizeof L.rotName, "ROT_ANG%s.EL:%d:%d", withHarmonic(m, "").c_str(), step,
             substep);
    for (const ElemItem& it : listElemItems(p, m, sc, readable, L.rotAng, labels))
        declareElemItem(p, m, sc, it, L);
    return true;
}

/* a nodal solution: rows of the nodes the record holds; the others keep
   what the caller's buffer was filled with */
/* A plain nodal record of one value row per node, whole in the main file,
   is converted piece by piece through the reading buffer: no array of the
   record's size to fill first. False leaves the record to readNodal. */
bool nodalRows(const Impl* m, vdm_ANSLibio* io, const Desc& d, float* out, int single,
               int64_t lo, int64_t hi, int64_t rows);

bool streamNodal(vdm_ANSLib* p, const Desc& d, float* out, int64_t cap)
{
    Impl* m = impl(p);
    vdm_ANSLibio* io = p->io;
    const int* h = vdm_ANSLibioPeek(io, 2);
    int flags = 0;
    int64_t nw = h ? vdm_ANSLibioPlainWords(io, h, &flags) : -1;
    if (nw < 1 || d.width < 1)
        return false;
    int single = (flags & (1 << 30)) != 0;
    int64_t wpv = single ? 1 : 2;
    int64_t len = nw / wpv;
    int64_t left = vdm_ANSLibioWordsLeft(io);
    /* a partial solution names its nodes after the values: readNodal's */
    int64_t nnod = (int64_t)m->nod.size();
    if (len > cap || left < nw + 3 || (len / d.width < nnod && d.kind == -1))
        return false;
    int64_t stored = len / d.width;
    /* whole rows per piece, as many as the buffer takes */
    int64_t rows = (VDM_ANSLIBIO_BUFWORDS - 2) / (d.width * wpv);
    if (rows < 1)
        return false;
    /* many rows: a range of them each on several threads, read from where
       their values lie in the main file (the whole record is in it) */
    const int parts = elementRanges((int)stored);
    if (parts >= 2)
    {
        const int64_t data = io->bufstart + (io->bufpos + 2) * 4;
        auto body = [&](vdm_ANSLib* q, int, int lo, int hi)
        {
            vdm_ANSLibioFill(q->io, data + (int64_t)lo * d.width * wpv * 4);
            return nodalRows(m, q->io, d, out, single, lo, hi, rows);
        };
        if (runElementRanges(p, (int)stored, parts, body))
            return true;
    }
    vdm_ANSLibioSkip(io, 2);
    /* false: the file changed under us, and what was read stays */
    nodalRows(m, io, d, out, single, 0, stored, rows);
    return true;
}

/* rows [lo, hi) of a plain nodal record, its values from the read
   position of io on, rows a piece; false when the file ends first */
bool nodalRows(const Impl* m, vdm_ANSLibio* io, const Desc& d, float* out, int single,
               int64_t lo, int64_t hi, int64_t rows)
{
    const int64_t wpv = single ? 1 : 2;
    std::vector<double> v((size_t)(rows * d.width));
    for (int64_t k0 = lo; k0 < hi; k0 += rows)
    {
        int64_t nr = hi - k0 < rows ? hi - k0 : rows;
        int64_t words = nr * d.width * wpv;
        const int* w = vdm_ANSLibioPeek(io, words);
        if (w == NULL)
            return false;
        vdm_ANSLibioDoubles(io, w, nr * d.width, single, v.data());
        vdm_ANSLibioSkip(io, words);
        for (int64_t k = 0; k < nr; k++)
        {
            int at = m->locOf(m->nod[(size_t)(k0 + k)]);
            if (at < 0)
                continue;
            float* row = out + (int64_t)at * d.ncol;
            const double* src = &v[(size_t)(k * d.width + d.first)];
            if (d.ncol == 6 && d.count == 3)
            {
                /* a vector in its six columns, written out: a loop's zero
                   tail became a call per node */
                row[0] = (float)src[0];
                row[1] = (float)src[1];
                row[2] = (float)src[2];
                row[3] = row[4] = row[5] = 0.0f;
            }
            else
                for (int c = 0; c < d.ncol; c++)
                    row[c] = c < d.count ? (float)src[c] : 0.0f;
        }
    }
    return true;
}

void readNodal(vdm_ANSLib* p, const Desc& d, float* out)
{
    Impl* m = impl(p);
    int64_t nnod = (int64_t)m->nod.size();
    /* the record goes straight into an array left unfilled: a million
       nodes' worth of zeros first would cost as much as the reading */
    int64_t cap = d.width * nnod;
    if (cap <= 0 || cap > 0x7fffffff || !seek(p, d.ptr, p->longptr ? d.set : 0))
        return;
    if (streamNodal(p, d, out, cap))
        return;
    std::unique_ptr<double[]> v(new (std::nothrow) double[(size_t)cap]);
    int len = 0, err = 0;
    if (!v)
        return;
    vdm_ANSLibioReadDouble(p->io, (int)cap, &len, v.get(), &err);
    if (err)
        return;
    int64_t stored = (int64_t)len / d.width;
    std::vector<int> where;
    if (stored < nnod && d.kind == -1)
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
            pos = (int64_t)where[(size_t)k] - 1;
            if (pos < 0 || pos >= nnod)
                continue;
        }
        int at = m->locOf(m->nod[(size_t)pos]);
        if (at < 0)
            continue;
        float* row = out + (int64_t)at * d.ncol;
        for (int c = 0; c < d.ncol; c++)
            row[c] = c < d.count ? (float)v[(size_t)(k * d.width + d.first + c)] : 0.0f;
    }
}

/* applied loads: the boundary-condition record gives their count, the
   positions of their node and label list and of their values (4 per
   load, the first used) and the list's layout. Vector datasets take
   labels 1 to 6, one-component datasets the labels above 6. */
void readLoads(vdm_ANSLib* p, const Desc& d, float* out)
{
    Impl* m = impl(p);
    int64_t setbase = p->longptr ? d.set : 0;
    std::vector<int> rec, list;
    std::vector<double> vals;
    if (!seek(p, d.ptr, setbase) || !readInts(p, rec, 4096) || rec.size() < 7)
        return;
    int64_t n = rec[3];
    bool split = rec[6] != 0;
    /* the list and the values lie after the boundary-condition record,
       the positions counting from it; a split list is a record of node
       numbers and one of their labels */
    int64_t base = setbase + pair64(d.ptr);
    std::vector<int> codes;
    if (n <= 0 || !fits(p, 4 * n) || !seek32(p, rec[4], base) || !readInts(p, list, n) ||
        (int64_t)list.size() < n ||
        (split && (!readInts(p, codes, n) || (int64_t)codes.size() < n)) ||
        !seek32(p, rec[5], base) || !readReals(p, vals, 4 * n) || (int64_t)vals.size() < 4 * n)
        return;
    if (split)
        list.insert(list.end(), codes.begin(), codes.end());
    std::vector<char> seen((size_t)p->frame.numnp, 0);
    for (int64_t i = 0; i < n; i++)
    {
        int node = split ? list[(size_t)i] : list[(size_t)i] / 32;
        int code = split ? list[(size_t)(n + i)] : list[(size_t)i] % 32;
        int c = d.ncol == 1 ? (code > 6 ? 0 : -1) : (code >= 1 && code <= 6 ? code - 1 : -1);
        int at = m->locOf(node);
        if (c < 0 || c >= d.ncol || at < 0)
            continue;
        float* row = out + (int64_t)at * d.ncol;
        if (!seen[(size_t)at])
        {
            seen[(size_t)at] = 1;
            for (int k = 0; k < d.ncol; k++)
                row[k] = 0.0f;
        }
        row[c] = (float)vals[(size_t)(4 * i)];
    }
}

/* reactions: a record of reaction numbers (64-bit from version 13.0) and
   one of their values; number r is node position (r - 1) div v of the node
   record and label position (r - 1) mod v. Rows of nodes without reactions
   keep what the buffer was filled with. */
void readReactions(vdm_ANSLib* p, const Desc& d, float* out)
{
    Impl* m = impl(p);
    int64_t nnod = (int64_t)m->nod.size();
    bool wide = p->iversion >= 130;
    int64_t words = wide ? 2 * (int64_t)d.nreac : d.nreac;
    std::vector<int> nums;
    std::vector<double> vals;
    if (d.width <= 0 || !fits(p, words) || !seek(p, d.ptr, p->longptr ? d.set : 0) ||
        !readInts(p, nums, words) || !readReals(p, vals, d.nreac))
        return;
    int64_t cnt = (int64_t)nums.size() / (wide ? 2 : 1);
    if ((int64_t)vals.size() < cnt)
        cnt = (int64_t)vals.size();
    std::vector<char> seen((size_t)p->frame.numnp, 0);
    for (int64_t i = 0; i < cnt; i++)
    {
        int64_t r = wide ? pair64(&nums[2 * (size_t)i]) : nums[(size_t)i];
        if (r < 1)
            continue;
        int64_t node = (r - 1) / d.width;
        int label = (int)((r - 1) % d.width);
        if (node >= nnod || label < d.first || label >= d.first + d.count)
            continue;
        int at = m->locOf(m->nod[(size_t)node]);
        if (at < 0)
            continue;
        float* row = out + (int64_t)at * d.ncol;
        if (!seen[(size_t)at])
        {
            seen[(size_t)at] = 1;
            for (int c = 0; c < d.ncol; c++)
                row[c] = 0.0f;
        }
        row[label - d.first] = (float)vals[(size_t)i];
    }
}

/* the values of a dataset: lrec values of 4 or 8 bytes; want, when given,
   marks the elements whose values are needed and got the elements that
   have values in the file */
/* one part of a result dataset from the set its descriptor names */
void readPart(vdm_ANSLib* p, const Desc& d, float* out, const std::vector<char>* want,
              std::vector<char>* got)
{
    if (d.kind == -4)
        readElementResult(p, d, out, want, got);
    else if (d.kind == -2)
        readReactions(p, d, out);
    else if (d.kind == -3)
        readLoads(p, d, out);
    else
        readNodal(p, d, out);
    if (d.kind != -4)
        rotateToGlobal(p, d, out);
}

void readOwn(vdm_ANSLib* p, int idst, void* values, int64_t lrec, const std::vector<char>* want,
             std::vector<char>* got = NULL)
{
    Impl* m = impl(p);
    const Desc& d = m->desc[(size_t)idst];
    if (d.kind == 0)
    {
        if (d.model == 4)
        {
            const std::vector<int>& w = m->sections[(size_t)d.sect].words;
            memcpy(values, w.data(), w.size() * sizeof(int));
            return;
        }
        vdm_Dataset* ds = NULL;
        vdm_LibraryGetDataset(p->frame.library, idst, &ds);
        if (ds == NULL)
            return;
        int kind = 0, id1 = 0, id2 = 0, id3 = 0, filled = 0;
        vdm_DatasetKind(ds, &kind);
        vdm_DatasetIds(ds, &id1, &id2, &id3);
        char dname[256];
        int64_t dl = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DatasetInq(ds, dname, &dl, &nrow, &ncol, &type);
        memset(values, 0, (size_t)lrec * (type == SYS_DOUBLE ? 8 : 4));
        if (kind == 1050)
        {
            size_t n = m->thickness.size() < (size_t)lrec ? m->thickness.size() : (size_t)lrec;
            if (n)
                memcpy(values, m->thickness.data(), n * sizeof(double));
            return;
        }
        if (kind == 1018)
        {
            float* v = (float*)values;
            size_t n = m->ersvec.size() < (size_t)lrec ? m->ersvec.size() : (size_t)lrec;
            for (size_t i = 0; i < n; i++)
                v[i] = (float)m->ersvec[i];
            return;
        }
        if (kind == 1012 && lrec >= 14)
        {
            int* v = (int*)values;
            const int kinds[5] = {0, 1, 2, 4, 5};
            v[0] = p->frame.numnp;
            v[1] = p->frame.numel;
            v[2] = m->planar ? 2 : 3;
            v[3] = p->numdof;
            v[10] = m->planar;
            v[8] = kinds[p->suffix];
            /* the kit's analysis type of the file's: static, buckling,
               modal, harmonic, transient, substructure */
            static const int analysis[9] = {1, 3, 2, 6, 4, 4, 6, 5, 6};
            v[9] = p->anstype >= 0 && p->anstype <= 8 ? analysis[p->anstype] : 0;
            v[11] = 0;
            v[13] = VDM_ANSLIB_TYPE;
            return;
        }
        if (kind == 1013 && lrec * 4 >= 144)
        {
            char* c = (char*)values;
            memcpy(c, p->title, strlen(p->title));
            memcpy(c + 80, "ANSYS", 5);
            memcpy(c + 96, p->vertext, strlen(p->vertext));
            memcpy(c + 112, p->time, strnlen(p->time, 16));
            memcpy(c + 128, p->date, strnlen(p->date, 16));
            return;
        }
        vdm_LibraryReadModelDataset(p->frame.connect, m->coordsys.get(), m->elemsets.get(),
                                    m->nodesets.get(), NULL, m->mprops.get(), m->eprops.get(), NULL,
                                    m->rcases.get(), NULL, NULL, NULL, NULL, NULL, NULL,
                                    m->gprop.get(), m->units.get(), kind, id1,
                                    (p->frame.conv & 0x10) != 0, values, &filled);
        return;
    }
    unsigned fill = p->frame.undefmode ? 0xffffffffu : 0u;
    if (d.dbl)
    {
        memset(values, p->frame.undefmode ? 0xff : 0, (size_t)lrec * sizeof(double));
        readElementResult(p, d, NULL, want, got, (double*)values);
        return;
    }
    if (d.parts != 2)
    {
        for (int64_t i = 0; i < lrec; i++)
            memcpy((float*)values + i, &fill, 4);
        readPart(p, d, (float*)values, want, got);
        return;
    }
    /* each part read from its own set as a dataset of its own, then
       interleaved value by value */
    std::vector<float> part[2];
    for (int k = 0; k < 2; k++)
    {
        part[k].resize((size_t)lrec);
        for (int64_t i = 0; i < lrec; i++)
            memcpy(&part[k][(size_t)i], &fill, 4);
        Desc dk = d;
        dk.parts = 1;
        dk.set = k == 0 ? d.set : d.set2;
        std::vector<char> got2;
        if (got)
            got2.assign(got->size(), 0);
        readPart(p, dk, part[k].data(), want, got ? (k == 0 ? got : &got2) : NULL);
        for (size_t e = 0; e < got2.size(); e++)
            (*got)[e] = (char)((*got)[e] | got2[e]);
    }
    float* out = (float*)values;
    for (int64_t i = 0; i < lrec; i++)
    {
        out[2 * i] = part[0][(size_t)i];
        out[2 * i + 1] = part[1][(size_t)i];
    }
}

/* where element e's values lie in an element dataset: first value and
   count; false for node datasets */
bool elementSpan(vdm_ANSLib* p, const Desc& d, int ncol, std::vector<int64_t>& first,
                 std::vector<int64_t>& count)
{
    Impl* m = impl(p);
    bool perElement = (d.kind == 0 && (d.model == 4 || d.ent == 1)) || (d.kind == -4 && d.perElem);
    if (d.kind != -4 && !perElement && d.ent != 2)
        return false;
    size_t numel = (size_t)p->frame.numel;
    first.assign(numel, 0);
    count.assign(numel, 0);
    int64_t at = 0;
    for (size_t e = 0; e < numel; e++)
    {
        int64_t rows = perElement ? 1 : m->elemConn[e];
        /* sectioned rows: a per-element result has one per section point */
        bool sectioned = d.kind == -4 && d.sect >= 0;
        if (sectioned)
            rows *= m->sections[(size_t)d.sect].counts[e];
        first[e] = perElement && !sectioned ? (int64_t)e * ncol : at;
        count[e] = rows * ncol;
        at += rows * ncol;
    }
    return true;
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
    /* a results file holds no sub-libraries to enter */
    vdm_DataFunSet(df, 20, (vdm_SlotFunc)vdm_ReadFrame_Nothing);
    vdm_DataFunSet(df, 33, (vdm_SlotFunc)vdm_ANSLibReadDatasetCols);
}

static void ansLibOpenFile(vdm_ANSLib* p, int domain, const char* path, int libtype);

void vdm_ANSLibOpen(vdm_ANSLib* p, int domain, const char* path, int libtype)
{
    ansLibOpenFile(p, domain, path, libtype);
    /* no thread reads ahead between calls, whatever the outcome */
    if (p->io)
        vdm_ANSLibioRest(p->io);
}

static void ansLibOpenFile(vdm_ANSLib* p, int domain, const char* path, int libtype)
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
    f->type = VDM_ANSLIB_TYPE;
    if (f->status != 1)
        return;
    vdm_ANSLibioGetParami(p->io, 2, &p->revstrings);
    /* words of a file in the other order come back swapped: their text too */
    if (p->io->reverse)
        p->revstrings = 1;
    vdm_ANSLibioGetParami(p->io, 3, &p->longptr);
    p->limit = anslibd::totalWords(path);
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
        /* a mesh begun before the failure is not the file's model */
        if (f->connect && !f->connmode)
            vis_ConnectEnd(f->connect);
        f->connect = NULL;
        f->abortflag = 0;
        return;
    }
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
    p->frame.library = vdm_LibraryBegin();
    if (anslibd::impl(p))
        anslibd::impl(p)->desc.clear();
}

void vdm_ANSLibAppend(vdm_ANSLib* p, const char* path, int libtype)
{
    vdm_ReadFrameAppend(&p->frame, path, libtype, 1, 0);
    if (p->frame.ierr == 0 && p->frame.library)
        vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
}

void vdm_ANSLibReadDataset(vdm_ANSLib* p, int idst, void* values)
{
    if (vdm_ReadFrameReadFront(&p->frame, "ReadDataset", idst, 0, NULL, values, NULL, 0) != 0)
        return;
    if (anslibd::impl(p) == NULL || (size_t)idst >= anslibd::impl(p)->desc.size())
        return;
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    char name[256];
    vdm_LibraryInqDataset(p->frame.library, idst, name, &lrec, &nrow, &ncol, &type);
    anslibd::readOwn(p, idst, values, lrec, NULL);
    if (p->io)
        vdm_ANSLibioRest(p->io);
}

void vdm_ANSLibReadDatasetCols(vdm_ANSLib* p, int idst, int n, const int* list, void* values,
                               int64_t* position)
{
    if (vdm_ReadFrameReadFront(&p->frame, "ReadDatasetCols", idst, n, list, values, position, 1) !=
        0)
        return;
    if (anslibd::impl(p) == NULL || (size_t)idst >= anslibd::impl(p)->desc.size() || n < 0 ||
        position == NULL || (n > 0 && list == NULL))
        return;
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    char name[256];
    vdm_LibraryInqDataset(p->frame.library, idst, name, &lrec, &nrow, &ncol, &type);
    size_t width = type == SYS_DOUBLE || type == SYS_COMPLEX ? 8 : 4;
    const anslibd::Desc& d = anslibd::impl(p)->desc[(size_t)idst];
    /* element datasets list elements, whose values may span many rows */
    std::vector<int64_t> first, count;
    /* the kit's columns are the entities, its rows the values of one */
    bool elements =
        anslibd::elementSpan(p, d, d.kind == 0 && d.model == 4 ? 1 : nrow, first, count);
    int nent = elements ? p->frame.numel : ncol;
    std::vector<char> want((size_t)(nent > 0 ? nent : 0), 0);
    for (int k = 0; k < n; k++)
        if (list[k] >= 1 && list[k] <= nent)
            want[(size_t)list[k] - 1] = 1;
    std::vector<unsigned char> all((size_t)lrec * width);
    /* an element without a record in the set has no values to give */
    std::vector<char> got((size_t)(nent > 0 ? nent : 0), d.kind == -4 ? 0 : 1);
    anslibd::readOwn(p, idst, all.data(), lrec, elements ? &want : NULL, &got);
    if (p->io)
        vdm_ANSLibioRest(p->io);
    for (int k = 0; k < n; k++)
        position[k] = -1;
    int64_t at = 0;
    for (int k = 0; k < n; k++)
    {
        int ent = list[k] - 1;
        if (ent < 0 || ent >= nent)
            continue;
        int64_t from = elements ? first[(size_t)ent] : (int64_t)ent * nrow;
        int64_t len = elements ? count[(size_t)ent] : nrow;
        /* datasets of listed nodes (a restraint case's) hold fewer rows
           than the model has entities */
        if (len <= 0 || !got[(size_t)ent] || from < 0 || from + len > lrec)
            continue;
        position[k] = at;
        memcpy((unsigned char*)values + (size_t)at * width, all.data() + (size_t)from * width,
               (size_t)len * width);
        at += len;
    }
    position[n] = at;
}

void vdm_ANSLibSetSearch(vdm_ANSLib* p, int search)
{
    if (search != 0 && search != 1)
    {
        vdm_ReadFrameFail(&p->frame, "SetSearch", SYS_ERROR_ENUM, "search= %d", search);
        return;
    }
    p->search = search;
}

void vdm_ANSLibSetSearchPath(vdm_ANSLib* p, int search, const char* path)
{
    if (search != 1)
    {
        vdm_ReadFrameFail(&p->frame, "SetSearchPath", SYS_ERROR_ENUM, "search= %d", search);
        return;
    }
    snprintf(p->searchpath, sizeof p->searchpath, "%s", path ? path : "");
}

void vdm_ANSLibSetMode(vdm_ANSLib* p, int type, int value)
{
    vdm_ReadFrame_SetMode(p, type, value);
}

void vdm_ANSLibSetConvention(vdm_ANSLib* p, int flags)
{
    vdm_ReadFrame_SetConvention(p, flags);
}

void vdm_ANSLibSetStatus(vdm_ANSLib* p, int status)
{
    vdm_ReadFrame_SetStatus(p, status);
}

void vdm_ANSLibSetParams(vdm_ANSLib* p, int p1, int p2, int p3, int p4)
{
    vdm_ReadFrame_SetParams(p, p1, p2, p3, p4);
}

void vdm_ANSLibGetNumEntities(vdm_ANSLib* p, int entitytype, int* number)
{
    vdm_ReadFrame_GetNumEntities(p, entitytype, number);
}

void vdm_ANSLibGetLibrary(vdm_ANSLib* p, vdm_Library** library)
{
    vdm_ReadFrame_GetLibrary(p, library);
}

void vdm_ANSLibGetConnect(vdm_ANSLib* p, vis_Connect** connect)
{
    vdm_ReadFrame_GetConnect(p, connect);
}

void vdm_ANSLibNumDataset(vdm_ANSLib* p, int* number)
{
    vdm_ReadFrame_NumDataset(p, number);
}

void vdm_ANSLibNumAttribute(vdm_ANSLib* p, int idst, int* number)
{
    vdm_ReadFrame_NumAttribute(p, idst, number);
}

void vdm_ANSLibAttValue(vdm_ANSLib* p, int idst, int iatt, void* value)
{
    vdm_ReadFrame_AttValue(p, idst, iatt, value);
}

void vdm_ANSLibInqDataset(vdm_ANSLib* p, int idst, char* name, int64_t* lrec, int* nrow,
                          int* ncol, int* type)
{
    vdm_ReadFrame_InqDataset(p, idst, name, lrec, nrow, ncol, type);
}

void vdm_ANSLibInqAttribute(vdm_ANSLib* p, int idst, int iatt, char* name, int* length,
                            int* type)
{
    vdm_ReadFrame_InqAttribute(p, idst, iatt, name, length, type);
}

void vdm_ANSLibGetInteger(vdm_ANSLib* p, int type, int* values)
{
    vdm_ReadFrame_GetInteger(p, type, values);
}

void vdm_ANSLibGetString(vdm_ANSLib* p, int type, char* string)
{
    vdm_ReadFrame_GetString(p, type, string);
}

void vdm_ANSLibSetFunction(vdm_ANSLib* p, int functype, vdm_ReadFrameProgress func, void* data)
{
    vdm_ReadFrame_SetFunction(p, functype, func, data);
}

void vdm_ANSLibSetProgress(vdm_ANSLib* p, vdm_ReadFrameProgress func, void* data)
{
    vdm_ReadFrame_SetProgress(p, func, data);
}

void vdm_ANSLibSetThreadGrain(int elements)
{
    anslibd::g_elementGrain.store(elements > 0 ? elements : 0, std::memory_order_relaxed);
}

void vdm_ANSLibAbort(vdm_ANSLib* p)
{
    vdm_ReadFrame_Abort(p);
}
