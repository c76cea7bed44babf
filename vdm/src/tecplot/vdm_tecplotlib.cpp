/* vdm_tecplotlib.cpp - the Tecplot binary reader library. */
#include "vdm_tecplotlib.h"

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_meshdef.h"
#include "vdm_nametab.h"
#include "vdm_polycell.h"
#include "vdm_readutil.h"
#include "vdm_resultdef.h"
#include "vdm_tecplotsource.h"
#include "vis_connect.h"
#include "vis_gprop.h"
#include "vis_rewrite.h"
#include "vis_shape.h"
#include "vsy_enum.h"
#include "vsy_octtree.h"
#include "vut_array.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <new>
#include <string>
#include <vector>

struct vdm_TecplotLibZones;

namespace vdm_tecplotlibimpl
{
// The convention bits this reader acts on: 0x10 asks for a double-precision mesh, 0x2 for
// double-precision results and 0x20000 for turning polygons and polyhedra into standard shapes
// where they fit.
const unsigned keep[4] = {0x10, 0x2, 0x20000, 0};

// One zone of the file. The header pass fills sizes and shape; the data pass adds the part, the
// tables per variable and the place of the zone's nodes and elements. The whole vector is saved
// and restored when a mesh is built later, so a zone refers to others by index and holds no
// pointers.
struct Zone
{
    std::string name;
    // 0 for an ordered zone given by its I, J, K dimensions, 1 for a zone that lists its elements.
    int fem = 0;
    // Stays -1 until a "Common.BoundaryCondition" entry in the header matches one of the known
    // kind names.
    int feaspec = -1;
    // 1 when the values come as point records, all variables of a node together; 0 when each
    // variable is one block.
    int datapack = 0;
    // Zone (from 0) whose nodes this one reuses by matching coordinates, -1 for none. Such a child
    // zone adds no nodes to the mesh.
    int parent = -1;
    int ijk[3] = {0, 0, 0};
    int64_t numnode = 0, numelem = 0;
    int shape = 0, zonetype = 0;
    int64_t numface = 0, totfacenode = 0;
    // Mesh numbers in front of the zone's first: its node n, counted from 1, is mesh node stanode
    // + n unless the zone is a child.
    int stanode = 0, staelem = 0;
    int share = -1;   /* zone whose connectivity this one reuses */
    int ordinal = 1;  /* state of the zone */
    int ordcount = 1; /* zones in this zone's sharing group */
    float time = 0;
    int part = 0;
    bool hasdata = false;
    // One entry per file variable: locvar is non-zero for cell-centred values, format is the data
    // format, shrvar the zone whose values are used or -1 for the zone's own, and pasvar non-zero
    // when the variable has no values here.
    std::vector<int> locvar, format, shrvar, pasvar;
    // File position of each variable's values. In point packing every entry is the start of the
    // zone's records, and the reader adds the offset inside a record.
    std::vector<int64_t> lncvar;
    std::vector<int> childmap; /* child zone: own node (from 0) to mesh node */
};
} // namespace vdm_tecplotlibimpl

// What the open file keeps after Open returns; later reads of results find their values through
// the zones in it. freeZones deletes it and also ends search trees that a failed data pass left
// behind.
struct vdm_TecplotLibZones
{
    std::vector<vdm_tecplotlibimpl::Zone> zones;
    std::vector<int> resultvars; /* variable numbers (from 1) of results */
    // Variable numbers count from 1, so 0 says that the file has no variable for that role.
    int role[5] = {0, 0, 0, 0, 0}; /* X, Y, Z, node id, element id variables */
    bool hastimes = false;
    std::map<int, vsy_OctTree*> trees; /* parent zone (from 0) to its search structure */
    std::map<std::string, int> parts;
    std::map<std::string, int> names; /* dataset name to dataset number */
    int numown = 0;
    int64_t filesize = 0;
    /* the kit mesh of a plain file is built when something first needs it:
       the zones as the header pass left them and where their data begins
       let the data pass run again, this time into the mesh */
    int meshlater = 0; /* 1 not built yet, 2 built, -1 its build failed */
    std::vector<vdm_tecplotlibimpl::Zone> headers;
    int64_t datapos = 0;
    int64_t lng = 0; /* the connectivity length declared */
};

namespace vdm_tecplotlibimpl
{
/* data format to kit data type */
int kitType(int format)
{
    // Formats 0 and 7, like any number outside 0..7, give type 0.
    static const int t[8] = {0, 2, 4, 10, 9, 3, 3, 0};
    return format >= 0 && format < 8 ? t[format] : 0;
}

// Reports a failure of a public call and leaves its code in frame.ierr. The op is joined to the
// library name as it stands, so "Close" reports as vdm_TecplotLibClose. Reader::failed only stores
// a code and a text; Open hands those on to this function after it has cleaned up.
void fail(vdm_TecplotLib* p, const char* op, int code, const char* fmt, ...)
{
    char name[128], text[1024];
    snprintf(name, sizeof name, "vdm_TecplotLib%s", op);
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    p->frame.ierr = code;
    vut_reportError(name, code, text);
}

/* a progress point: false when the caller asked to stop */
bool progress(vdm_TecplotLib* p)
{
    // The callback may itself ask to stop through vdm_TecplotLibAbort, so the flag is looked at
    // after the call and not before. Clearing it makes one request stop one operation, not the
    // next one as well.
    if (p->frame.progress)
        p->frame.progress(p, p->frame.progressdata);
    if (p->frame.abort)
    {
        p->frame.abort = 0;
        return false;
    }
    return true;
}

bool prefixed(const char* s, const char* pre)
{
    return strncmp(s, pre, strlen(pre)) == 0;
}

/* 0..2 an axis, 3 node id, 4 element id, -1 a result */
int classify(const vdm_TecplotLib* p, const char* name)
{
    static const char* const exact[3][4] = {{"X", "x", "X1", "CoordinateX"},
                                            {"Y", "y", "X2", "CoordinateY"},
                                            {"Z", "z", "X3", "CoordinateZ"}};
    static const char* const pre[3][6] = {{"X COORD", "X(", "X[", "X (", "X [", "XXX"},
                                          {"Y COORD", "Y(", "Y[", "Y (", "Y [", "YYY"},
                                          {"Z COORD", "Z(", "Z[", "Z (", "Z [", "ZZZ"}};
    for (int a = 0; a < 3; a++)
    {
        // A name set by the caller replaces both tables for its axis and has to match exactly.
        // With the x name set to "Xpos", a variable called "X" is no axis any more and ends up as
        // a result.
        if (p->coordname[a][0])
        {
            if (strcmp(name, p->coordname[a]) == 0)
                return a;
            continue;
        }
        for (const char* e : exact[a])
            if (strcmp(name, e) == 0)
                return a;
        // Prefixes let a unit follow the axis letter: "X (m)" and "X[in]" are axes, while "XY
        // stress" fits none of the entries.
        for (const char* e : pre[a])
            if (prefixed(name, e))
                return a;
    }
    if (strcmp(name, "Node UserID") == 0)
        return 3;
    if (strcmp(name, "Element UserID") == 0)
        return 4;
    return -1;
}

// How a file variable is named as a kit dataset: a prefix code, or VDM_PREFIX_UNKNOWN with free
// text in other, and which component (from 1) out of ncomp it supplies. Variables that arrive at
// the same dataset name become components of one dataset. With comp 0 the dataset is still
// declared, but the variable is not attached to it.
struct Naming
{
    int prefix = VDM_PREFIX_UNKNOWN;
    int nqual = 0;
    int qual[VDM_MAXQUAL] = {0};
    char other[VDM_NAME_MAX] = "";
    int imag = 0;
    int comp = 1; /* 0: undecided */
    int ncomp = 1;
};

int prefixCode(const char* name)
{
    int code = -1;
    vdm_DatasetPrefixCode(name, &code);
    return code;
}

int prefixComponents(int code)
{
    int type = 0;
    vdm_DatasetPrefixType(code, &type);
    return vdm_DataTypeNumValues(type);
}

// The result counts from 1, so it serves directly as a component number and 0 is free to mean no
// match. Only len characters of s are looked at, so s may go on after the suffix, as in "TX
// Section 1" with len 2.
int suffixIndex(const char* s, int len, const char* const* table, int n)
{
    for (int k = 0; k < n; k++)
        if ((int)strlen(table[k]) == len && strncmp(s, table[k], (size_t)len) == 0)
            return k + 1;
    return 0;
}

const char* const sixSuffix[6] = {"XX", "YY", "ZZ", "XY", "YZ", "ZX"};
const char* const vecSixSuffix[6] = {"TX", "TY", "TZ", "RX", "RY", "RZ"};

// The out buffer must hold VDM_NAME_MAX bytes; a longer name is cut to fit.
void underscores(const char* s, char* out)
{
    snprintf(out, VDM_NAME_MAX, "%s", s);
    for (char* c = out; *c; c++)
        if (*c == ' ')
            *c = '_';
}

bool fixedName(const char* name, Naming& n)
{
    // One known quantity: up to three variable names for its successive components, the component
    // number comp0 of the first of them, and pre set when only the first two characters are
    // compared. "Y Rotation" is the second name of a row that starts at 4, so it is component 5 of
    // the six in "D".
    struct Row
    {
        const char* names[3];
        const char* prefix;
        const char* qual;
        int ncomp, comp0;
        bool pre;
    };
    static const Row rows[] = {
        {{"U", "V", "W"}, "V", NULL, 3, 1, false},
        {{"U(", "V(", "W("}, "V", NULL, 3, 1, true},
        {{"RHO-U", "RHO-V", "RHO-W"}, "P", NULL, 3, 1, false},
        {{"Turbulent Viscosity", NULL, NULL}, "VISC_EDDY", NULL, 1, 1, false},
        {{"Wall shear-1", "Wall shear-2", "Wall shear-3"}, "WALL_SHEAR", NULL, 3, 1, false},
        {{"body-force 0-1", "body-force 0-2", "body-force 0-3"}, "BODY_FORCE", NULL, 3, 1, false},
        {{"VelocityX", "VelocityY", "VelocityZ"}, "V", NULL, 3, 1, false},
        {{"u", "v", "w"}, "V", NULL, 3, 1, false},
        {{"X Displacement", "Y Displacement", "Z Displacement"}, "D", NULL, 6, 1, false},
        {{"X Rotation", "Y Rotation", "Z Rotation"}, "D", NULL, 6, 4, false},
        {{"RHO", NULL, NULL}, "DENS", NULL, 1, 1, false},
        {{"E", NULL, NULL}, "ENERGY", "Total", 1, 1, false},
        {{"T", NULL, NULL}, "TEMP", NULL, 1, 1, false},
        {{"Total_Temperature", NULL, NULL}, "TEMP", "Total", 1, 1, false},
        {{"Mach_Number", "Mach", NULL}, "MACH", NULL, 1, 1, false},
        {{"P", NULL, NULL}, "PRES", NULL, 1, 1, false},
    };
    for (const Row& r : rows)
        for (int k = 0; k < 3 && r.names[k]; k++)
        {
            bool hit = r.pre ? strncmp(name, r.names[k], 2) == 0 : strcmp(name, r.names[k]) == 0;
            if (!hit)
                continue;
            n.prefix = prefixCode(r.prefix);
            n.ncomp = r.ncomp;
            /* the two Mach names are one quantity, not two components */
            n.comp = r.ncomp == 1 ? 1 : r.comp0 + k;
            if (r.qual)
                snprintf(n.other, sizeof n.other, "%s", r.qual);
            return true;
        }
    return false;
}

/* a word after a prefix's description ends the name or is followed by a
   section designation */
bool endsWord(const char* rest)
{
    if (*rest == '\0')
        return true;
    // " Section Top" and " Section 12" pass; " Section 12a" and " Section " with nothing behind it
    // do not.
    if (!prefixed(rest, " Section "))
        return false;
    const char* s = rest + 9;
    if (strcmp(s, "Bottom") == 0 || strcmp(s, "Top") == 0)
        return true;
    if (!*s)
        return false;
    for (; *s; s++)
        if (*s < '0' || *s > '9')
            return false;
    return true;
}

// Looks for a prefix whose descriptive text begins the name, then takes the characters up to the
// next blank as a component suffix. Which suffixes fit depends on the number of components m of
// that prefix. A misfit moves on to the next code instead of giving up, so a short text that also
// begins a longer one does not hide it; the first code that fits wins.
bool byDescription(const char* name, Naming& n)
{
    for (int code = 0; code < VDM_NUMPREFIX; code++)
    {
        const char* text = vdm_PrefixTable[code].text;
        if (!text || !*text || !prefixed(name, text))
            continue;
        const char* suf = name + strlen(text);
        int len = 0;
        while (suf[len] && suf[len] != ' ')
            len++;
        int m = prefixComponents(code);
        int comp = 0, ncomp = 1;
        bool match = false;
        if (m == 1)
            match = len == 0, comp = 1;
        else if (m == 3)
        {
            // Three components: no suffix reads as component 1 of 1, X, Y or Z as one of 3,
            // another single character as undecided among 3, and TX to RZ as one of 6, the
            // translations and rotations together.
            if (len == 0)
                match = true, comp = 1;
            else if (len == 1 && (suf[0] == 'X' || suf[0] == 'Y' || suf[0] == 'Z'))
                match = true, comp = suf[0] - 'X' + 1, ncomp = 3;
            else if (len == 1)
                match = true, comp = 0, ncomp = 3;
            else if (len == 2 && suffixIndex(suf, 2, vecSixSuffix, 6))
                match = true, comp = suffixIndex(suf, 2, vecSixSuffix, 6), ncomp = 6;
        }
        else if (m == 6)
        {
            // Any two characters are accepted here; a pair that is not in the table gives
            // component 0, undecided.
            if (len == 2)
                match = true, comp = suffixIndex(suf, 2, sixSuffix, 6), ncomp = 6;
        }
        else if (m == 8)
        {
            if (len == 1)
                match = true, comp = suf[0] >= '1' && suf[0] <= '8' ? suf[0] - '0' : 0, ncomp = 8;
        }
        else
            match = true, comp = 0, ncomp = m > 0 ? m : 1;
        if (!match || !endsWord(suf + len))
            continue;
        n.prefix = code;
        n.comp = comp;
        n.ncomp = ncomp;
        return true;
    }
    return false;
}

int descriptionExact(const char* s)
{
    for (int code = 0; code < VDM_NUMPREFIX; code++)
        if (vdm_PrefixTable[code].text && strcmp(vdm_PrefixTable[code].text, s) == 0)
            return code;
    return -1;
}

// Tries four ways in turn: a "Dataset:" mark that carries the kit's own name and component
// numbers, the fixed table, a prefix's description at the start, and a leading axis or tensor pair
// in front of the rest. A name that none of them knows becomes a one-component dataset called
// after the variable itself.
void nameResult(const char* name, Naming& n)
{
    const char* ds = strstr(name, "Dataset:");
    if (ds)
    {
        char dname[VDM_NAME_MAX] = "";
        int comp = 0, ncomp = 0, unused = 0;
        // The name ends at the first blank, and numbers that are missing stay 0. A component of 0
        // then means undecided, and a component count below 1 is raised to 1.
        sscanf(ds + 8, "%255s %d %d %d", dname, &comp, &ncomp, &unused);
        char prefixtext[VDM_NAME_MAX], middle[VDM_NAME_MAX];
        int hist = 0, prefix = -1, section = 0, enttype = 0, subtype = 0, i1 = 0, i2 = 0, i3 = 0;
        vdm_DatasetParseName(dname, prefixtext, &hist, &prefix, &n.nqual, n.qual, n.other, &n.imag,
                             &section, middle, &enttype, &subtype, &i1, &i2, &i3);
        n.prefix = prefix >= 0 ? prefix : VDM_PREFIX_UNKNOWN;
        // The arrays filled by vdm_TecplotSourceGet in this library have nine places, so a
        // component above 9 is treated as undecided.
        n.comp = comp >= 1 && comp <= 9 ? comp : 0;
        n.ncomp = ncomp >= 1 ? ncomp : 1;
        return;
    }
    if (fixedName(name, n) || byDescription(name, n))
        return;
    size_t len = strlen(name);
    n.prefix = VDM_PREFIX_UNKNOWN;
    n.comp = n.ncomp = 1;
    // The tests further down look at name[1], name[2] and what follows, so names of up to three
    // characters are settled here first.
    if (len <= 3)
    {
        underscores(name, n.other);
        return;
    }
    const char* rest = NULL;
    if (name[1] == ' ' && (name[0] == 'X' || name[0] == 'Y' || name[0] == 'Z'))
        n.comp = name[0] - 'X' + 1, n.ncomp = 3, rest = name + 2;
    else if (name[2] == ' ' && suffixIndex(name, 2, sixSuffix, 6))
        n.comp = suffixIndex(name, 2, sixSuffix, 6), n.ncomp = 6, rest = name + 3;
    // The axis or pair in front is kept as the component even if the rest is no known description:
    // "Y Foo bar" becomes component 2 of 3 of a dataset named "Foo_bar".
    if (rest)
    {
        int code = descriptionExact(rest);
        if (code >= 0)
            n.prefix = code;
        else
            underscores(rest, n.other);
        return;
    }
    underscores(name, n.other);
}

// Gives NULL for a number out of range, which includes the -1 that stands for "no zone". The
// pointer does not outlive a change of the zones vector, such as the one in ensureMesh.
Zone* zoneAt(vdm_TecplotLib* p, int z)
{
    return z >= 0 && z < (int)p->zones->zones.size() ? &p->zones->zones[(size_t)z] : NULL;
}

// Gives back what Open built, in a fixed order. The source objects go first, while the library
// that lists them still exists; callers end the library after this. A mesh supplied through
// frame.connect is not ended, because own is NULL then, and frame.mode2 also keeps the reader's
// own mesh alive. Calling it again finds only cleared pointers.
void freeZones(vdm_TecplotLib* p)
{
    if (p->frame.library)
        vdm_LibraryFreeObjects(p->frame.library, (vdm_LibraryFreeFunc)vdm_TecplotSourceEnd);
    if (p->zones)
    {
        for (auto& t : p->zones->trees)
            vsy_OctTreeEnd(t.second);
        delete p->zones;
    }
    p->zones = NULL;
    if (p->own && !p->frame.mode2)
        vis_ConnectEnd(p->own);
    p->own = NULL;
    p->frame.inuse = NULL;
    vis_GPropEnd(p->gprop);
    p->gprop = NULL;
}

/* reading state of one Open; its failures carry a code and a text */
struct Reader
{
    vdm_TecplotLib* p;
    vdm_TecplotLibio* io;
    // Stays 0 when a pass ends because the caller asked to stop. That is how Open tells a stop,
    // which leaves the library open, from a failure, which closes it.
    int code = 0;
    char text[1024] = "";
    int N = 0;
    std::vector<double> xyz; /* the zone's coordinates, three per node */
    /* block-packed coordinates of a zone of its own nodes that no child
       zone matches against: read by nodes() from the file, a chunk at a
       time, instead of held here whole */
    bool xyzlater = false;
    /* the data pass checks and records the zones' data without building
       the mesh (scan), or builds it without progress points (quiet) */
    bool scan = false, quiet = false;
    int64_t lng = 0; /* element nodes of the zones' own connectivity */

    // Always returns false, so a method can store the failure and leave in one statement. Nothing
    // is reported yet: Open does that after cleaning up, and ensureMesh replaces the text with one
    // of its own.
    bool failed(int c, const char* fmt, ...)
    {
        code = c;
        va_list ap;
        va_start(ap, fmt);
        vsnprintf(text, sizeof text, fmt, ap);
        va_end(ap);
        return false;
    }
    bool cut() { return failed(SYS_ERROR_FORMAT, "Read failure"); }
    // Bytes between the stream's position and the end of the file. Counts read from the file are
    // compared with it before memory is taken for them.
    int64_t left()
    {
        int64_t at = 0;
        vdm_TecplotLibioTell(io, &at);
        return p->zones->filesize - at;
    }
    // True on success, the reverse of the stream's error flag, so reads can be chained with || and
    // stop at the first one that fails.
    bool ri(int* v, int n = 1)
    {
        int e = 0;
        vdm_TecplotLibioReadInt(io, n, v, &e);
        return !e;
    }
    bool rs(char* s)
    {
        int e = 0;
        vdm_TecplotLibioReadString(io, s, &e);
        return !e;
    }
    bool rd(double* d)
    {
        int e = 0;
        vdm_TecplotLibioReadDouble(io, 1, d, &e);
        return !e;
    }
    bool header(Zone& z);
    bool data(int k);
    bool values(int k);
    bool nodes(int k);
    bool streamNodes(Zone& z);
    bool elements(int k);
    bool polyElements(int k, Zone& z);
    bool setElem(Zone& z, int id, int shape, int maxi, const int* ix);
    void zoneValues(const Zone& z, int first, int n, int shape);
    int mapNode(Zone& z, int n);
};

// Reads one zone header. The layout changed with the file version, so the order of reads and the
// version tests together are the format: dropping one read shifts everything behind it. Values
// read into w and not looked at are there only to be stepped over. At the end the sizes are
// checked against the file and an ordered zone gets its node and element counts.
bool Reader::header(Zone& z)
{
    int v = p->vernum;
    char name[VDM_TECPLOTLIBIO_STRMAX + 1];
    if (!rs(name))
        return cut();
    z.name = name;
    snprintf(p->frame.text, sizeof p->frame.text, "Zone= %s", name);
    if (!progress(p))
        return false;
    z.locvar.assign((size_t)N, 0);
    if (v < 101)
    {
        int w[5];
        if (!ri(w, 5))
            return cut();
        // Before version 101 the first word holds kind and packing at once: 0 and 1 are ordered
        // zones, larger values list elements, and 1 and 3 are point-packed.
        z.fem = w[0] > 1;
        z.datapack = w[0] == 1 || w[0] == 3;
        if (!z.fem)
        {
            memcpy(z.ijk, w + 2, sizeof z.ijk);
            z.zonetype = 0;
        }
        else
        {
            // Old element kinds are turned into the shape and the zone type that newer files would
            // give, in step with the shapes table further down, so later code need not ask for the
            // version. Kind 2, for example, becomes shape 4 and type 4.
            static const int kinds[4] = {2, 3, 4, 7};
            static const int types[4] = {2, 3, 4, 5};
            if (w[4] < 0 || w[4] > 3)
                return failed(SYS_ERROR_FORMAT, "Element kind= %d", w[4]);
            z.numnode = w[2];
            z.numelem = w[3];
            z.shape = kinds[w[4]];
            z.zonetype = types[w[4]];
        }
    }
    else
    {
        int w = 0;
        double t = 0;
        if (v > 106 && !ri(&z.parent))
            return cut();
        if (v >= 105)
        {
            if (!ri(&w) || !rd(&t))
                return cut();
            z.time = (float)t;
            p->zones->hastimes = true;
        }
        if (!ri(&w) || !ri(&z.zonetype))
            return cut();
        // Checked first because the type is an index into the eight entries of shapes below.
        if (z.zonetype < 0 || z.zonetype > 7)
            return failed(SYS_ERROR_FORMAT, "Zone type= %d", z.zonetype);
        z.fem = z.zonetype != 0;
        // From version 112 on no packing word is read and datapack keeps its 0, block packing.
        if (v < 112)
        {
            if (!ri(&z.datapack))
                return cut();
            z.datapack = z.datapack != 0;
        }
        if (!ri(&w))
            return cut();
        // A first word says whether a location per variable follows. Without the list locvar keeps
        // its zeros, so all values belong to nodes.
        if (w && N > 0 && !ri(z.locvar.data(), N))
            return cut();
        if (v > 107 && !ri(&w))
            return cut();
        if (!ri(&w))
            return cut();
        if (w)
        {
            if (!ri(&w) || (v >= 111 && !ri(&w)))
                return cut();
        }
        if (!z.fem)
        {
            if (!ri(z.ijk, 3))
                return cut();
        }
        else
        {
            int np = 0, ne = 0, f[4], cd[3];
            if (!ri(&np))
                return cut();
            // Polygon and polyhedron zones (types 6 and 7) also announce the size of their face
            // lists, which polyElements needs to read them.
            if (z.zonetype >= 6)
            {
                if (!ri(f, 4))
                    return cut();
                z.numface = f[0];
                z.totfacenode = f[1];
            }
            if (!ri(&ne) || !ri(cd, 3))
                return cut();
            z.numnode = np;
            z.numelem = ne;
            static const int shapes[8] = {0, 1, 2, 3, 4, 7, 8, 9};
            z.shape = shapes[z.zonetype];
        }
        // Name and value pairs follow, each announced by a non-zero word and closed off by a 0. A
        // pair of no interest must still be read to its end, or the next word would be taken from
        // the middle of it.
        for (;;)
        {
            if (!ri(&w))
                return cut();
            if (w == 0)
                break;
            char key[VDM_TECPLOTLIBIO_STRMAX + 1], val[VDM_TECPLOTLIBIO_STRMAX + 1];
            int fmt = 0;
            if (!rs(key) || !ri(&fmt) || !rs(val))
                return cut();
            if (strcmp(key, "Common.BoundaryCondition") != 0)
                continue;
            /* the kit's 48 boundary-zone kind names */
            for (int r = 0; r < 48; r++)
                if (vut_enumName(23, r) && strcmp(val, vut_enumName(23, r)) == 0)
                {
                    z.feaspec = r;
                    p->hasbc = 1;
                }
        }
    }
    /* counts come from the file: refuse what it cannot hold before any of it
       is allocated */
    int64_t size = p->zones->filesize;
    if (!z.fem)
    {
        for (int d = 0; d < 3; d++)
            if (z.ijk[d] < 1 || z.ijk[d] > size)
                return failed(SYS_ERROR_FORMAT, "Zone dimensions= %d %d %d", z.ijk[0], z.ijk[1],
                              z.ijk[2]);
        // The product is tested after I * J and again after K, in 64 bits. In a file of one
        // million bytes, a zone of 2000 x 2000 x 5 is refused at 2000 * 2000 = 4,000,000 already.
        int64_t I = z.ijk[0], J = z.ijk[1], K = z.ijk[2];
        z.numnode = I * J;
        if (z.numnode > size || (z.numnode *= K) > size)
            return failed(SYS_ERROR_FORMAT, "Zone dimensions= %d %d %d", z.ijk[0], z.ijk[1],
                          z.ijk[2]);
        // Dimensions of 1 lower the kind of cell: 5 x 1 x 1 nodes make 4 lines, 5 x 4 x 1 make 4 *
        // 3 = 12 quadrilaterals, and 5 x 4 x 3 make 4 * 3 * 2 = 24 hexahedra.
        if (J == 1)
            z.shape = 1, z.numelem = I - 1;
        else if (K == 1)
            z.shape = 3, z.numelem = (I - 1) * (J - 1);
        else
            z.shape = 7, z.numelem = (I - 1) * (J - 1) * (K - 1);
    }
    else if (z.numnode < 0 || z.numelem < 0 || z.numnode > size || z.numelem > size ||
             z.numface < 0 || z.totfacenode < 0 || z.numface > size || z.totfacenode > size)
        return failed(SYS_ERROR_FORMAT, "Zone sizes= %lld %lld", (long long)z.numnode,
                      (long long)z.numelem);
    return true;
}

/* mesh node of the zone's node n (from 1) */
int Reader::mapNode(Zone& z, int n)
{
    // Mesh nodes count from 1, so 0 is free to mark a number outside the zone; polyElements turns
    // it into an error. A child zone goes through childmap, as it has no nodes of its own. In a
    // plain zone with stanode 100, node 3 is mesh node 103.
    if (n < 1 || n > z.numnode)
        return 0;
    if (z.parent >= 0 && !z.childmap.empty())
        return z.childmap[(size_t)n - 1];
    return z.stanode + n;
}

// Stores a single element together with its zone values. polyElements needs this because its
// elements can differ in shape from one to the next; other zones are stored in runs. For shapes 8
// and 9 maxi is the length of the connectivity, otherwise it is 0.
bool Reader::setElem(Zone& z, int id, int shape, int maxi, const int* ix)
{
    vis_Connect* c = p->frame.inuse;
    vis_ConnectSetTopology(c, id, shape, maxi, 0, 0);
    vis_ConnectSetElemNode(c, id, ix);
    zoneValues(z, id, 1, shape);
    return true;
}

/* the values every element of the zone carries, for elements first ..
   first + n - 1 of one shape */
void Reader::zoneValues(const Zone& z, int first, int n, int shape)
{
    vis_Connect* c = p->frame.inuse;
    vis_ConnectSetElemAssocRange(c, 3, first, n, z.part);
    vis_ConnectSetElemAssocRange(c, 2, first, n, z.part);
    vis_ConnectSetElemAssocRange(c, 8, first, n, z.zonetype);
    // A line has dimension 1, shapes 2, 3 and 8 have 2 and the rest are solids. Only lines and
    // flat cells take the boundary kind, so a boundary name given to a solid zone has no effect on
    // its elements.
    int dim = 3;
    if (shape == 1)
        dim = 1;
    else if (shape == 2 || shape == 3 || shape == 8)
        dim = 2;
    if (dim <= 2 && z.feaspec >= 0)
    {
        vis_ConnectSetElemAssocRange(c, 0, first, n, 14);
        vis_ConnectSetElemAssocRange(c, 12, first, n, z.feaspec);
    }
}

// Goes through the variables of zone k, after data() has read the format, sharing and passive
// tables. It notes where each variable's values lie, for readResult to use later, collects
// coordinates in xyz and ids as associations, and leaves the stream behind the zone's values,
// where the connectivity begins. Result values themselves are not kept.
bool Reader::values(int k)
{
    Zone& z = p->zones->zones[(size_t)k];
    const int* role = p->zones->role;
    int64_t nn = z.numnode, ne = z.numelem;
    // Coordinates of a block-packed zone are held in memory only if the zone is a child or a
    // parent, because those are matched node by node. A zone that shares connectivity adds no
    // nodes and needs none.
    xyzlater = !z.datapack && (z.share != -1 || (z.parent < 0 && !p->zones->trees.count(k)));
    if (xyzlater || (scan && z.datapack))
        xyz.clear();
    else
        xyz.assign((size_t)(3 * nn), 0.0);
    std::vector<int> nid, eid;
    int e = 0;
    /* the values that are really in this zone must fit the rest of the file */
    int64_t need = 0;
    for (int v = 0; v < N; v++)
        if (z.shrvar[(size_t)v] < 0 && !z.pasvar[(size_t)v])
        {
            int w = vdm_TecplotLibioFormatSize(z.format[(size_t)v]);
            if (w == 0)
                return failed(SYS_ERROR_FORMAT, "Unsupported data format= %d",
                              z.format[(size_t)v]);
            need += w * (z.locvar[(size_t)v] ? ne : nn);
        }
    if (need > left())
        return cut();
    if (!z.datapack)
    {
        /* large enough that each read goes to the stream in one piece */
        const int64_t CHUNK = 16384;
        std::vector<double> chunk;
        for (int v = 0; v < N; v++)
        {
            int64_t pos = 0;
            vdm_TecplotLibioTell(io, &pos);
            int sz = z.shrvar[(size_t)v];
            // A shared variable takes its position, format and location from the zone that holds
            // it. That zone must come earlier in the file, since only then has its lncvar been
            // filled.
            if (sz >= 0)
            {
                Zone* o = sz < k ? zoneAt(p, sz) : NULL;
                if (!o)
                    return failed(SYS_ERROR_OPERATION, "Improper variable sharing");
                if (o->datapack != z.datapack)
                    return failed(SYS_ERROR_OPERATION,
                                  "Unsupported different packing strategies in shared variables");
                /* values of another size would be read past the zone's own */
                if (o->numnode != nn || (o->locvar[(size_t)v] && o->numelem != ne))
                    return failed(SYS_ERROR_OPERATION, "Improper variable sharing");
                z.lncvar[(size_t)v] = o->lncvar[(size_t)v];
                z.format[(size_t)v] = o->format[(size_t)v];
                z.locvar[(size_t)v] = o->locvar[(size_t)v];
                vdm_TecplotLibioSeek(io, z.lncvar[(size_t)v], &e);
            }
            else
                z.lncvar[(size_t)v] = pos;
            if (z.pasvar[(size_t)v])
                continue;
            int fmt = z.format[(size_t)v];
            int64_t count = z.locvar[(size_t)v] ? ne : nn;
            int r = -1;
            // Roles hold variable numbers from 1 while v counts from 0, hence v + 1.
            for (int a = 0; a < 5; a++)
                if (role[a] == v + 1)
                    r = a;
            if (r >= 0 && r < 3 && !z.locvar[(size_t)v] && !xyzlater)
            {
                chunk.resize((size_t)(nn < CHUNK ? nn : CHUNK));
                for (int64_t i = 0; i < nn; i += CHUNK)
                {
                    int m = (int)(nn - i < CHUNK ? nn - i : CHUNK);
                    vdm_TecplotLibioReadValues(io, fmt, m, chunk.data(), &e);
                    if (e)
                        return cut();
                    // Three values per node lie together, so a block of x goes to places 0, 3, 6
                    // and so on. An axis that the file lacks keeps the zeros assigned at the
                    // start.
                    for (int j = 0; j < m; j++)
                        xyz[(size_t)(3 * (i + j) + r)] = chunk[(size_t)j];
                }
            }
            else if ((r == 3 || r == 4) && !scan)
            {
                std::vector<double> ids((size_t)count);
                vdm_TecplotLibioReadValues(io, fmt, (int)count, ids.data(), &e);
                if (e)
                    return cut();
                std::vector<int>& dst = r == 3 ? nid : eid;
                dst.resize((size_t)count);
                for (int64_t i = 0; i < count; i++)
                    dst[(size_t)i] = vdm_TecplotLibioToInt(ids[(size_t)i]);
            }
            else
            {
                // Results are only stepped over. Their position is in lncvar, and readResult comes
                // back for them when a dataset is asked for.
                vdm_TecplotLibioSkip(io, vdm_TecplotLibioFormatSize(fmt), count, &e);
                if (e)
                    return cut();
            }
            if (sz >= 0)
                vdm_TecplotLibioSeek(io, pos, &e);
        }
    }
    else
    {
        // In point packing each node has one record with all the variables that are neither shared
        // nor passive. Every variable therefore gets the start of the records as its position, and
        // its offset within a record is worked out when it is read.
        int64_t pos = 0;
        vdm_TecplotLibioTell(io, &pos);
        for (int v = 0; v < N; v++)
        {
            int sz = z.shrvar[(size_t)v];
            Zone* o = sz >= 0 && sz < k ? zoneAt(p, sz) : NULL;
            if (sz >= 0 && (!o || o->numnode != nn))
                return failed(SYS_ERROR_OPERATION, "Improper variable sharing");
            if (o)
                z.format[(size_t)v] = o->format[(size_t)v];
            z.lncvar[(size_t)v] = pos;
            if (z.locvar[(size_t)v])
                return failed(SYS_ERROR_FORMAT, "Cell-centred values in point packing");
        }
        // The coordinates must all come from the records of one zone, the holder: this zone or an
        // earlier one it shares from. With x shared from zone 0 and y its own, holder would be 0
        // for the first axis and k for the second, which is refused.
        int holder = -1;
        for (int a = 0; a < 3; a++)
            if (role[a])
            {
                int s = z.shrvar[(size_t)role[a] - 1];
                int h = s >= 0 ? s : k;
                if (holder >= 0 && h != holder)
                    return failed(SYS_ERROR_OPERATION,
                                  "Coordinate components share among multiple regions");
                holder = h;
            }
        Zone* hz = zoneAt(p, holder);
        if (!hz || holder > k || hz->datapack != 1)
            return failed(SYS_ERROR_OPERATION,
                          "Unsupported different packing strategies in shared variables");
        if (holder != k)
        {
            if (hz->numnode != nn)
                return failed(SYS_ERROR_OPERATION, "Improper variable sharing");
            if (!scan)
                vdm_TecplotLibioSeek(io, hz->lncvar[0], &e);
        }
        Zone& h = *hz;
        /* a scan only steps over the zone's records: their bytes were
           counted against the file above, the holder's when it was read */
        for (int64_t i = 0; i < nn && !scan; i++)
            for (int v = 0; v < N; v++)
            {
                // Shared and passive variables take no bytes in the holder's records; reading one
                // would shift all values after it.
                if (h.shrvar[(size_t)v] >= 0 || h.pasvar[(size_t)v])
                    continue;
                double d = 0;
                vdm_TecplotLibioReadValues(io, h.format[(size_t)v], 1, &d, &e);
                if (e)
                    return cut();
                for (int a = 0; a < 3; a++)
                    if (role[a] == v + 1)
                        xyz[(size_t)(3 * i + a)] = d;
            }
        // The coordinates came from another zone or were not read at all, so the stream still has
        // to pass this zone's own records. Their size is the sum over its own variables: two
        // floats and one double make 16 bytes per node.
        if (holder != k || scan)
        {
            vdm_TecplotLibioSeek(io, pos, &e);
            /* this zone's own records still follow */
            int64_t rec = 0;
            for (int v = 0; v < N; v++)
                if (z.shrvar[(size_t)v] < 0 && !z.pasvar[(size_t)v])
                    rec += vdm_TecplotLibioFormatSize(z.format[(size_t)v]);
            vdm_TecplotLibioSkip(io, rec, nn, &e);
            if (e)
                return cut();
        }
        int64_t end = 0;
        vdm_TecplotLibioTell(io, &end);
        // Ids take a second run over the same records, value by value. The position behind the
        // records is saved in end first, because the connectivity follows there and this loop
        // moves the stream.
        for (int a = 3; a < 5; a++)
        {
            if (!role[a] || z.shrvar[(size_t)role[a] - 1] >= 0 || z.pasvar[(size_t)role[a] - 1] ||
                scan)
                continue;
            // There is one record per node, so element ids cannot outnumber the nodes. With 100
            // nodes and 80 elements the first 80 records supply them.
            int64_t count = a == 3 ? nn : (ne < nn ? ne : nn);
            std::vector<int>& dst = a == 3 ? nid : eid;
            dst.resize((size_t)count);
            vdm_TecplotLibioSeek(io, pos, &e);
            for (int64_t i = 0; i < count; i++)
                for (int v = 0; v < N; v++)
                {
                    if (z.shrvar[(size_t)v] >= 0 || z.pasvar[(size_t)v])
                        continue;
                    double d = 0;
                    vdm_TecplotLibioReadValues(io, z.format[(size_t)v], 1, &d, &e);
                    if (e)
                        return cut();
                    if (v + 1 == role[a])
                        dst[(size_t)i] = vdm_TecplotLibioToInt(d);
                }
        }
        vdm_TecplotLibioSeek(io, end, &e);
    }
    /* ids are kept as node and element associations once the zone's own
       nodes and elements exist */
    if (z.share < 0 && z.parent < 0)
        for (size_t i = 0; i < nid.size(); i++)
            vis_ConnectSetNodeAssoc(p->frame.inuse, 10, z.stanode + (int)i + 1, nid[i]);
    // A zone that shares connectivity has no elements of its own, and writing its ids would
    // replace those of the owner.
    if (z.share < 0)
        for (size_t i = 0; i < eid.size(); i++)
            vis_ConnectSetElemAssoc(p->frame.inuse, 10, z.staelem + (int)i + 1, eid[i]);
    return true;
}

// Brings the nodes of a zone with its own connectivity into the mesh, in one of three ways:
// streamed from the file when values() left them there, matched against the parent for a child
// zone, or copied from xyz. If other zones name this one as parent, its nodes also go into its
// search tree, which is why a parent has to come before its children. A scan stores nothing.
bool Reader::nodes(int k)
{
    Zone& z = p->zones->zones[(size_t)k];
    vis_Connect* c = p->frame.inuse;
    int64_t nn = z.numnode;
    if (scan)
        return true;
    if (xyzlater)
        return streamNodes(z);
    if (z.parent >= 0)
    {
        auto it = p->zones->trees.find(z.parent);
        Zone* pz = zoneAt(p, z.parent);
        // The parent must have been read already: its nodes are then in the mesh and its tree is
        // filled.
        if (z.parent >= k || !pz || !pz->hasdata || it == p->zones->trees.end())
            return failed(SYS_ERROR_OPERATION, "Unsupported forward definition of parent zone");
        z.childmap.assign((size_t)nn, 0);
        for (int64_t i = 0; i < nn; i++)
        {
            /* matching is done in single precision: the copy used for it is
               rounded, the mesh keeps what the file holds */
            double x[3];
            float f[3];
            for (int a = 0; a < 3; a++)
                f[a] = (float)xyz[(size_t)(3 * i + a)], x[a] = f[a];
            vsy_OctTreeRefInit(it->second, x);
            int id = 0, found = 0;
            // The tree only narrows the choice and the comparison below decides. The first exact
            // match is taken, so if the parent has several nodes at one point, the child uses
            // whichever the tree offers first.
            for (vsy_OctTreeRefNext(it->second, &id); id > 0 && !found;
                 vsy_OctTreeRefNext(it->second, &id))
            {
                double y[3];
                vis_ConnectCoordsdv(c, 1, &id, (double(*)[3])y);
                // Both sides are rounded to float before they are compared, so a value such as 0.1
                // matches even if one zone stores it as float and the other as double.
                if ((float)y[0] == f[0] && (float)y[1] == f[1] && (float)y[2] == f[2])
                    found = id;
            }
            if (!found)
                return failed(SYS_ERROR_OPERATION, "Child coordinate not found in parent zone");
            z.childmap[(size_t)i] = found;
        }
        return true;
    }
    // A precision of 4 means that the mesh takes doubles, and xyz can be passed on as it is.
    // Otherwise the values are rounded to float 4096 nodes at a time, so the extra buffer does not
    // grow with the zone.
    int pre = 2;
    vis_ConnectInqPre(c, &pre);
    if (pre == 4)
        vis_ConnectSetCoordsRangedv(c, z.stanode + 1, (int)nn, (const double(*)[3])xyz.data());
    else
    {
        const int64_t CHUNK = 4096;
        std::vector<float> f((size_t)(3 * (nn < CHUNK ? nn : CHUNK)));
        for (int64_t i = 0; i < nn; i += CHUNK)
        {
            const int64_t m = nn - i < CHUNK ? nn - i : CHUNK;
            const double* x = &xyz[(size_t)(3 * i)];
            for (int64_t j = 0; j < 3 * m; j++)
                f[(size_t)j] = (float)x[j];
            vis_ConnectSetCoordsRange(c, z.stanode + (int)i + 1, (int)m, (const float(*)[3])f.data());
        }
    }
    auto it = p->zones->trees.find(k);
    if (it != p->zones->trees.end() && nn > 0)
    {
        double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        for (int64_t i = 0; i < nn; i++)
            for (int a = 0; a < 3; a++)
            {
                // The box is measured on the rounded values because those are the ones inserted,
                // and rounding may move a node outward.
                double r = (float)xyz[(size_t)(3 * i + a)];
                if (i == 0 || r < lo[a])
                    lo[a] = r;
                if (i == 0 || r > hi[a])
                    hi[a] = r;
            }
        for (int a = 0; a < 3; a++)
        {
            // The padding keeps the box from being flat and puts border nodes inside it. For a
            // zone lying in the plane z = 0 the first two terms vanish and 1.0e-12 remains.
            double pad = (hi[a] - lo[a]) * 0.01 + 1.0e-6 * (fabs(lo[a]) + fabs(hi[a])) + 1.0e-12;
            lo[a] -= pad;
            hi[a] += pad;
        }
        vsy_OctTreeDef(it->second, lo, hi, 16);
        for (int64_t i = 0; i < nn; i++)
        {
            double r[3];
            for (int a = 0; a < 3; a++)
                r[a] = (float)xyz[(size_t)(3 * i + a)];
            vsy_OctTreeInsert(it->second, z.stanode + (int)i + 1, r);
        }
    }
    return true;
}

/* the coordinates of a block-packed zone, chunk after chunk from their
   places in the file into the mesh; the stream is left where it was */
bool Reader::streamNodes(Zone& z)
{
    vis_Connect* c = p->frame.inuse;
    const int* role = p->zones->role;
    const int64_t nn = z.numnode, CHUNK = 16384;
    // Buffers hold one chunk, or the zone if it is smaller. colf has room for all three axes, one
    // behind the other and m values apart. Of xd and xf only the one matching the mesh's precision
    // gets any size.
    const int64_t m0 = nn < CHUNK ? nn : CHUNK;
    int pre = 2;
    vis_ConnectInqPre(c, &pre);
    int64_t back = 0;
    vdm_TecplotLibioTell(io, &back);
    std::vector<double> col((size_t)m0), xd(pre == 4 ? (size_t)(3 * m0) : 0);
    std::vector<float> colf((size_t)(3 * m0)), xf(pre == 4 ? 0 : (size_t)(3 * m0));
    int e = 0;
    for (int64_t i = 0; i < nn; i += CHUNK)
    {
        const int m = (int)(nn - i < CHUNK ? nn - i : CHUNK);
        bool flt[3] = {false, false, false};
        for (int a = 0; a < 3; a++)
        {
            const int v = role[a] - 1;
            /* a missing axis and cell-centred values leave the origin's */
            const bool have = v >= 0 && !z.locvar[(size_t)v] && !z.pasvar[(size_t)v];
            const int fmt = have ? z.format[(size_t)v] : 0;
            if (have)
            {
                // Each axis is a block of its own, so every chunk seeks once per axis. For the
                // second chunk i is 16384, which in a float block is 16384 * 4 = 65536 bytes past
                // its start.
                vdm_TecplotLibioSeek(io, z.lncvar[(size_t)v] + i * vdm_TecplotLibioFormatSize(fmt),
                                     &e);
                /* floats are taken as they are, other formats as doubles */
                if (!e && fmt == 1)
                    vdm_TecplotLibioReadFloat(io, m, colf.data() + (size_t)a * (size_t)m, &e);
                else if (!e)
                    vdm_TecplotLibioReadValues(io, fmt, m, col.data(), &e);
                if (e)
                    return cut();
            }
            /* float axes into a single-precision mesh are merged below,
               all three in one pass */
            flt[a] = have && fmt == 1 && pre != 4;
            if (flt[a])
                continue;
            // Floats were read into colf, every other format into col. In the single-precision
            // branch float axes have already left through the continue above, so only col or a
            // missing axis remains.
            const float* cf = colf.data() + (size_t)a * (size_t)m;
            if (pre == 4)
                for (int j = 0; j < m; j++)
                    xd[(size_t)(3 * j + a)] = !have ? 0.0 : fmt == 1 ? cf[j] : col[(size_t)j];
            else
                for (int j = 0; j < m; j++)
                    xf[(size_t)(3 * j + a)] = have ? (float)col[(size_t)j] : 0.0f;
        }
        if (flt[0] && flt[1] && flt[2])
        {
            const float *x = colf.data(), *y = x + m, *w = y + m;
            float* to = xf.data();
            for (int j = 0; j < m; j++, to += 3)
                to[0] = x[j], to[1] = y[j], to[2] = w[j];
        }
        else
            for (int a = 0; a < 3; a++)
            {
                // Axes that were not float are in xf already; only those put off above are filled
                // in here.
                if (!flt[a])
                    continue;
                const float* cf = colf.data() + (size_t)a * (size_t)m;
                for (int j = 0; j < m; j++)
                    xf[(size_t)(3 * j + a)] = cf[j];
            }
        if (pre == 4)
            vis_ConnectSetCoordsRangedv(c, z.stanode + (int)i + 1, m, (const double(*)[3])xd.data());
        else
            vis_ConnectSetCoordsRange(c, z.stanode + (int)i + 1, m, (const float(*)[3])xf.data());
    }
    // The nodes were fetched from behind the stream's position, and the connectivity is read next
    // from where it stood.
    vdm_TecplotLibioSeek(io, back, &e);
    return true;
}

// Adds the zone's elements behind staelem. For zones other than polygons and polyhedra it also
// adds the number of element nodes to lng. A scan counts them too, because Open declares the
// connectivity dataset with that length before any mesh exists.
bool Reader::elements(int k)
{
    Zone& z = p->zones->zones[(size_t)k];
    int e = 0;
    int id = z.staelem;
    if (!z.fem)
    {
        /* as many cells as the zone declares: a line zone is its first
           row, a quadrilateral zone its first layer */
        const int* child = z.parent >= 0 && !z.childmap.empty() ? z.childmap.data() : NULL;
        lng += z.numelem * (z.shape == 1 ? 2 : z.shape == 3 ? 4 : 8);
        if (z.numelem && !scan)
        {
            // An ordered zone stores no connectivity. The mesh derives it from the dimensions,
            // counting nodes from stanode or going through the child's node map.
            vis_ConnectSetElemGrid(p->frame.inuse, id + 1, z.shape, z.ijk[0], z.ijk[1], z.ijk[2],
                                   z.stanode, child);
            zoneValues(z, z.staelem + 1, (int)z.numelem, z.shape);
        }
        return true;
    }
    if (z.shape == 8 || z.shape == 9)
        return polyElements(k, z);
    if (p->vernum < 101)
    {
        // Files before version 101 put a repeat word in front of the connectivity. data() has only
        // looked at it and gone back, so it has to be consumed here.
        int repeat = 0;
        if (!ri(&repeat))
            return cut();
        if (repeat)
        {
            /* the previous zone with its own connectivity */
            int prev = -1;
            for (int q = k - 1; q >= 0 && prev < 0; q--)
                if (p->zones->zones[(size_t)q].share < 0)
                    prev = q;
            if (prev < 0 || p->zones->zones[(size_t)prev].numelem != z.numelem)
                return failed(SYS_ERROR_OPERATION, "Improper connectivity sharing");
            return true;
        }
    }
    int cnt = 0;
    vis_ShapeCornerNum(z.shape, 2, &cnt);
    if (z.shape == 1)
        cnt = 2;
    if (cnt <= 0 || cnt > 8)
        return failed(SYS_ERROR_FORMAT, "Zone type= %d", z.zonetype);
    // Tested before the buffer is sized and in 64 bits: 1,000,000 elements of 8 nodes need
    // 1,000,000 * 8 * 4 = 32,000,000 bytes in the rest of the file.
    if (z.numelem * cnt * 4 > left())
        return cut();
    lng += z.numelem * cnt;
    /* elements go to the mesh a run at a time, read into this buffer */
    const int64_t RUN = 65536;
    std::vector<int> run;
    // From version 105 on nodes are stored counting from 0, before that from 1; base brings both
    // to counting from 1.
    const int64_t base = p->vernum >= 105 ? 1 : 0;
    const int* child = z.parent >= 0 && !z.childmap.empty() ? z.childmap.data() : NULL;
    run.resize((size_t)((z.numelem < RUN ? z.numelem : RUN) * cnt));
    for (int64_t q = 0; q < z.numelem; q += RUN)
    {
        const int m = (int)(z.numelem - q < RUN ? z.numelem - q : RUN);
        vdm_TecplotLibioReadInt(io, m * cnt, run.data(), &e);
        if (e)
            return cut();
        for (int r = 0; r < m * cnt; r++)
        {
            // 64 bits keep a stored INT_MAX plus base from wrapping before the range test. The
            // test also runs in a scan, so a wrong node number is refused by Open and not first
            // when the mesh is wanted.
            const int64_t n = run[(size_t)r] + base;
            if (n < 1 || n > z.numnode)
                return failed(SYS_ERROR_FORMAT, "Invalid node in element= %lld, ix[%d]= %lld",
                              (long long)(q + r / cnt + 1), r % cnt + 1, (long long)n);
            run[(size_t)r] = child ? child[n - 1] : z.stanode + (int)n;
        }
        if (!scan)
            vis_ConnectSetElemRange(p->frame.inuse, id + 1, m, z.shape, 0, 0, 0, run.data());
        id += m;
    }
    if (z.numelem && !scan)
        zoneValues(z, z.staelem + 1, (int)z.numelem, z.shape);
    return true;
}

// Builds polygons and polyhedra from faces: the file gives the nodes of each face and the element
// on either side of it. The faces are first gathered per element, then each element's shape is
// settled, then its connectivity is put together face by face. There is no scan test here because
// readFile turns scanning off for files with such zones.
bool Reader::polyElements(int k, Zone& z)
{
    (void)k;
    int e = 0;
    bool polygon = z.shape == 8;
    int64_t nf = z.numface, ne = z.numelem;
    // The faces of polygons are edges with two nodes each. The file stores no offsets for them, so
    // off is made up as 0, 2, 4 and so on.
    int64_t noff = polygon ? 0 : nf + 1;
    int64_t nfn = polygon ? 2 * nf : z.totfacenode;
    if ((noff + nfn + 2 * nf) * 4 > left())
        return cut();
    std::vector<int> off((size_t)(polygon ? nf + 1 : noff));
    if (polygon)
        for (int64_t f = 0; f <= nf; f++)
            off[(size_t)f] = (int)(2 * f);
    else
    {
        vdm_TecplotLibioReadInt(io, (int)noff, off.data(), &e);
        if (e)
            return cut();
        // Offsets have to start at 0, never fall and never pass nfn, because faceNodes cuts pieces
        // out of fn by them without looking again.
        if (off[0] != 0)
            return failed(SYS_ERROR_FORMAT, "Face node offsets");
        for (int64_t f = 0; f < nf; f++)
            if (off[(size_t)f + 1] < off[(size_t)f] || off[(size_t)f + 1] > nfn)
                return failed(SYS_ERROR_FORMAT, "Face node offsets");
    }
    std::vector<int> fn((size_t)nfn), left_((size_t)nf), right_((size_t)nf);
    vdm_TecplotLibioReadInt(io, (int)nfn, fn.data(), &e);
    if (!e)
        vdm_TecplotLibioReadInt(io, (int)nf, left_.data(), &e);
    if (!e)
        vdm_TecplotLibioReadInt(io, (int)nf, right_.data(), &e);
    if (e)
        return cut();
    for (int64_t i = 0; i < nfn; i++)
    {
        /* the one-based number of a stored INT_MAX leaves int */
        const int64_t n = (int64_t)fn[(size_t)i] + 1;
        int m = n <= INT_MAX ? mapNode(z, (int)n) : 0;
        if (m == 0)
            return failed(SYS_ERROR_FORMAT, "Invalid node in face node= %lld, ix= %lld",
                          (long long)i + 1, (long long)n);
        fn[(size_t)i] = m;
    }
    // Only numbers that are too large are refused. A negative one means that the face has no
    // element on that side, and the loops below pass over it.
    for (int64_t f = 0; f < nf; f++)
        if (left_[(size_t)f] >= ne || right_[(size_t)f] >= ne)
            return failed(SYS_ERROR_FORMAT, "Face neighbour element= %d",
                          left_[(size_t)f] >= ne ? left_[(size_t)f] : right_[(size_t)f]);
    /* per element its faces: (face, reversed) */
    std::vector<int64_t> cnt((size_t)ne + 1, 0);
    // Element i is counted at place i + 1, so the running sum that follows turns counts into
    // starts. Elements with 4, 6 and 4 faces give 0, 4, 10, 14, and the faces of element i are
    // those from cnt[i] up to cnt[i + 1].
    for (int64_t f = 0; f < nf; f++)
    {
        if (left_[(size_t)f] >= 0)
            cnt[(size_t)left_[(size_t)f] + 1]++;
        if (right_[(size_t)f] >= 0)
            cnt[(size_t)right_[(size_t)f] + 1]++;
    }
    for (int64_t i = 0; i < ne; i++)
        cnt[(size_t)i + 1] += cnt[(size_t)i];
    std::vector<int> fof((size_t)cnt[(size_t)ne]);
    // A copy of the starts that moves on as faces are put in place; cnt itself must stay unchanged
    // for the loops below.
    std::vector<int64_t> fill(cnt.begin(), cnt.end() - 1);
    for (int64_t f = 0; f < nf; f++)
    {
        /* the left element sees the face reversed: marked by a negative number */
        if (left_[(size_t)f] >= 0)
            fof[(size_t)fill[(size_t)left_[(size_t)f]]++] = -(int)(f + 1);
        if (right_[(size_t)f] >= 0)
            fof[(size_t)fill[(size_t)right_[(size_t)f]]++] = (int)(f + 1);
    }
    auto faceNodes = [&](int sf, std::vector<int>& out)
    {
        // Faces are numbered from 1 in fof, since a 0 could not carry the sign for the reversed
        // side. The sign and the 1 are taken off here.
        int f = (sf < 0 ? -sf : sf) - 1;
        out.assign(fn.begin() + off[(size_t)f], fn.begin() + off[(size_t)f + 1]);
        if (sf < 0)
        {
            // Here b is one past the right-hand partner: with four nodes 0 and 3 are swapped, then
            // 1 and 2, and the loop stops at a = b = 2.
            for (size_t a = 0, b = out.size(); a + 1 < b; a++, b--)
                std::swap(out[a], out[b - 1]);
        }
    };
    bool convert = p->polyconv != 0;
    // A single element with more than 4 edges or 6 faces fits no standard shape and turns
    // conversion off for the whole zone, so its elements then all keep shape 8 or 9.
    for (int64_t i = 0; i < ne && convert; i++)
        if (cnt[(size_t)i + 1] - cnt[(size_t)i] > (polygon ? 4 : 6))
            convert = false;
    std::vector<int> shapes((size_t)ne, z.shape), counts((size_t)ne, 0);
    std::vector<int> face;
    if (convert)
    {
        // One more cell than there are elements, as the cell functions count from 1; zeroed, as
        // they expect before the first face.
        std::vector<int> stores((size_t)(VDM_POLYCELL_STORE * (ne + 1)), 0);
        std::vector<unsigned char> records((size_t)(VDM_POLYCELL_RECORD * (ne + 1)), 0);
        for (int64_t i = 0; i < ne; i++)
            for (int64_t q = cnt[(size_t)i]; q < cnt[(size_t)i + 1]; q++)
            {
                faceNodes(fof[(size_t)q], face);
                vdm_PolyCellAddFace(stores.data(), records.data(), (int)i + 1, (int)face.size(),
                                    face.data());
            }
        vdm_PolyCellClassify(stores.data(), records.data(), (int)ne);
        for (int64_t i = 0; i < ne; i++)
            vdm_PolyCellInq(records.data(), (int)i + 1, &shapes[(size_t)i], &counts[(size_t)i]);
    }
    std::vector<int> conn;
    int id = z.staelem;
    for (int64_t i = 0; i < ne; i++)
    {
        int shape = shapes[(size_t)i];
        int n = 0;
        // Length of the connectivity. A polygon takes its number of edges plus one, a polyhedron
        // each face's nodes plus one, and a standard shape its fixed number of nodes. A cube kept
        // as a polyhedron takes 6 * (4 + 1) = 30.
        if (shape == 8)
            n = (int)(cnt[(size_t)i + 1] - cnt[(size_t)i]) + 1;
        else if (shape == 9)
            for (int64_t q = cnt[(size_t)i]; q < cnt[(size_t)i + 1]; q++)
            {
                int f = (fof[(size_t)q] < 0 ? -fof[(size_t)q] : fof[(size_t)q]) - 1;
                n += off[(size_t)f + 1] - off[(size_t)f] + 1;
            }
        else
            vis_ElemNodeNum(shape, 2, 0, 0, &n);
        if (n <= 0)
            return failed(SYS_ERROR_FORMAT, "Element faces= %d", (int)i + 1);
        conn.assign((size_t)n, 0);
        for (int64_t q = cnt[(size_t)i]; q < cnt[(size_t)i + 1]; q++)
        {
            faceNodes(fof[(size_t)q], face);
            int kind = polygon ? 1 : 0;
            vis_ElemAddFace(shape, kind, (int)face.size(), face.data(), n, conn.data());
        }
        // The array started out as zeros and no valid entry is below 1. A place that is still 0
        // after the last face shows that the faces do not make up the shape.
        for (int c : conn)
            if (c <= 0)
                return failed(SYS_ERROR_FORMAT, "Element faces= %d", (int)i + 1);
        setElem(z, ++id, shape, shape == 8 || shape == 9 ? n : 0, conn.data());
    }
    return true;
}

bool Reader::data(int k)
{
    Zone& z = p->zones->zones[(size_t)k];
    int v = p->vernum;
    vis_Connect* c = p->frame.inuse;
    /* part by zone title */
    auto pit = p->zones->parts.find(z.name);
    // Zones with the same title belong to one part; a new title gets the next number. ensureMesh
    // clears the table before its second pass, so the parts come out with the same numbers.
    if (pit == p->zones->parts.end())
    {
        int part = (int)p->zones->parts.size() + 1;
        p->zones->parts[z.name] = part;
        vis_ConnectSetPartName(c, part, z.name.c_str());
        z.part = part;
    }
    else
        z.part = pit->second;
    z.format.assign((size_t)N, 1);
    // These defaults hold if the file leaves a table out: -1 says that the values are the zone's
    // own, and 0 in pasvar that they are present.
    z.shrvar.assign((size_t)N, -1);
    z.pasvar.assign((size_t)N, 0);
    z.lncvar.assign((size_t)N, 0);
    int w = 0;
    if (v < 101)
    {
        if (!ri(&w))
            return cut();
        if (w < 0 || (int64_t)w * 4 > left())
            return cut();
        int e = 0;
        vdm_TecplotLibioSkip(io, 4, w, &e);
        if (e || (N > 0 && !ri(z.format.data(), N)))
            return cut();
    }
    else
    {
        if (N > 0 && !ri(z.format.data(), N))
            return cut();
        if (v >= 105)
        {
            if (!ri(&w))
                return cut();
            if (w && N > 0 && !ri(z.pasvar.data(), N))
                return cut();
        }
        if (!ri(&w))
            return cut();
        if (w && N > 0 && !ri(z.shrvar.data(), N))
            return cut();
        if (!ri(&z.share))
            return cut();
        if (v >= 105)
        {
            int64_t mm = 0;
            // Only variables with values in this zone have an entry of 16 bytes here. Counting a
            // shared or passive one would move the stream too far.
            for (int q = 0; q < N; q++)
                if (z.shrvar[(size_t)q] < 0 && !z.pasvar[(size_t)q])
                    mm++;
            int e = 0;
            vdm_TecplotLibioSkip(io, 16, mm, &e);
            if (e)
                return cut();
        }
    }
    // Sharing may only point back to an earlier zone. Its positions are known by then, and the
    // chain that resultPieces follows cannot run in a circle.
    for (int q = 0; q < N; q++)
        if (z.shrvar[(size_t)q] >= k)
            return failed(SYS_ERROR_OPERATION, "Improper variable sharing");
    if (z.share < -1 || z.share >= k)
        return failed(SYS_ERROR_OPERATION, "Improper connectivity sharing");
    // A zone with its own connectivity opens a group and is placed behind all the nodes and
    // elements so far. Zones that share its connectivity are further states of it, numbered 2, 3
    // and so on in ordinal.
    if (z.share == -1)
    {
        p->zones->numown++;
        z.ordinal = 1;
        z.ordcount = 1;
        z.stanode = p->frame.numnode;
        z.staelem = p->frame.numelem;
    }
    else
    {
        // The owner must have connectivity of its own, so there are no chains, and the same sizes
        // and shape. This zone's results are later placed by the owner's node and element numbers,
        // which only fits if they agree.
        Zone& o = p->zones->zones[(size_t)z.share];
        if (o.share != -1 || o.numnode != z.numnode || o.numelem != z.numelem ||
            o.shape != z.shape)
            return failed(SYS_ERROR_OPERATION, "Improper connectivity sharing");
        o.ordcount++;
        z.ordinal = o.ordcount;
        z.stanode = o.stanode;
        z.staelem = o.staelem;
        z.parent = o.parent;
        z.childmap = o.childmap;
    }
    /* the mesh's counts stay in int */
    if (z.share == -1 && (z.stanode + z.numnode >= INT_MAX / 2 || z.staelem + z.numelem >= INT_MAX / 2))
        return failed(SYS_ERROR_FORMAT, "Zone sizes= %lld %lld", (long long)z.numnode,
                      (long long)z.numelem);
    /* a zone of its own nodes needs their coordinates */
    if (z.share == -1)
        for (int a = 0; a < 3; a++)
            if (p->zones->role[a] && z.pasvar[(size_t)p->zones->role[a] - 1])
                return failed(SYS_ERROR_FORMAT, "Passive coordinates, zone= %d", k + 1);
    if (!z.fem)
        vis_ConnectSetPartIJK(c, k + 1, z.ijk);
    /* room for the zone's nodes and elements at once */
    if (z.share == -1 && !scan)
        vis_ConnectReserve(c, z.parent < 0 ? z.stanode + (int)z.numnode : 0,
                           z.staelem + (int)z.numelem);
    // Must run before nodes(), which uses the coordinates found here or the decision to stream
    // them. Zones that share connectivity also need it, for the positions of their results.
    if (!values(k))
        return false;
    if (z.share == -1)
    {
        if (!nodes(k))
            return false;
        // Child zones use nodes that their parent has already counted.
        if (z.parent < 0)
            p->frame.numnode += (int)z.numnode;
        if (p->vernum < 101 && z.fem)
        {
            /* the repeat word decides: a repeating zone is a further state */
            int64_t at = 0;
            vdm_TecplotLibioTell(io, &at);
            int repeat = 0;
            if (!ri(&repeat))
                return cut();
            // Back in front of the repeat word, so that elements() can read it again.
            int e = 0;
            vdm_TecplotLibioSeek(io, at, &e);
            if (repeat)
            {
                int prev = -1;
                for (int q = k - 1; q >= 0 && prev < 0; q--)
                    if (p->zones->zones[(size_t)q].share < 0)
                        prev = q;
                Zone* o = zoneAt(p, prev);
                if (!o || o->numelem != z.numelem || o->numnode != z.numnode)
                    return failed(SYS_ERROR_OPERATION, "Improper connectivity sharing");
                // The word is known only after the nodes were counted, so that count is taken
                // back. The zone then becomes a state of the nearest earlier zone with its own
                // connectivity and takes over its numbers.
                p->frame.numnode -= (int)z.numnode;
                p->zones->numown--;
                z.share = prev;
                o->ordcount++;
                z.ordinal = o->ordcount;
                z.stanode = o->stanode;
                z.staelem = o->staelem;
                z.hasdata = true;
                return true;
            }
        }
        if (!elements(k))
            return false;
        p->frame.numelem += (int)z.numelem;
    }
    z.hasdata = true;
    return true;
}

/* every zone's data record from where the header pass ended */
bool dataPass(vdm_TecplotLib* p, Reader& r)
{
    for (int k = 0; k < (int)p->zones->zones.size(); k++)
    {
        // quiet is set when ensureMesh runs the pass. A stop in the middle would count as a failed
        // build there and mark the mesh as failed for good.
        if (!r.quiet && !progress(p))
            return false;
        int found = 0;
        vdm_TecplotLibioFindMarker(r.io, 1, &found);
        if (found == 1)
        {
            /* a zone whose data never came is a cut file, not a smaller mesh */
            return r.failed(SYS_ERROR_FORMAT, "Zone data missing, zone= %d", k + 1);
        }
        if (!r.data(k))
            return false;
    }
    return true;
}

/* the mesh of a file whose Open only checked its data: the data pass again,
   building it; op names the request that needs it */
bool ensureMesh(vdm_TecplotLib* p, const char* op)
{
    // meshlater goes from 1 to 2 or to -1 and never back. The build is tried once, and after a
    // failure each request that needs the mesh reports the error again without another try.
    vdm_TecplotLibZones* Z = p->zones;
    if (!Z || Z->meshlater == 0 || Z->meshlater == 2)
        return true;
    if (Z->meshlater == 1)
    {
        // The pass has to start from the bare headers, since data() adds to counts such as
        // ordcount, numnode and numelem. The checked zones come back afterwards whether or not the
        // build worked, so results can still be read when the mesh cannot be made.
        std::vector<Zone> checked = Z->zones;
        const int nn = p->frame.numnode, ne = p->frame.numelem;
        Z->zones = Z->headers;
        Z->parts.clear();
        Z->numown = 0;
        p->frame.numnode = p->frame.numelem = 0;
        Reader r;
        r.p = p;
        r.io = p->io;
        r.N = p->numvars;
        r.quiet = true;
        int e = 0;
        vdm_TecplotLibioSeek(p->io, Z->datapos, &e);
        bool ok = !e && dataPass(p, r) && p->frame.numnode == nn && p->frame.numelem == ne;
        /* the mesh datasets were declared at Open: a mesh of other sizes
           would be read past their buffers */
        ok = ok && vdm_LibraryConnectHasCounts(p->own, nn, ne, Z->lng);
        Z->zones.swap(checked);
        p->frame.numnode = nn;
        p->frame.numelem = ne;
        Z->meshlater = ok ? 2 : -1;
        Z->headers.clear();
    }
    if (Z->meshlater == 2)
        return true;
    fail(p, op, SYS_ERROR_FILE, "filename= %s", p->filename);
    return false;
}

/* whether the result dataset idst has its component comp (0: undecided)
   read from a variable other than v */
bool slotTaken(vdm_Library* lib, int idst, int comp, int v)
{
    vdm_Dataset* use = NULL;
    vdm_LibraryGetDataset(lib, idst, &use);
    void* obj = NULL;
    if (use)
        vdm_DatasetGetObject(use, &obj);
    if (!obj)
        return false;
    // Without a component there is no place to compare, so any dataset that has a source counts as
    // taken. Otherwise only another variable in the same place does: if component 2 comes from
    // variable 5, it is taken for variable 6 but not for 5.
    if (comp < 1)
        return true;
    int vals[9], set = 0, first = 0, second = 0;
    vdm_TecplotSourceGet((const vdm_TecplotSource*)obj, vals, &set, &first, &second);
    return comp <= set && vals[comp - 1] != 0 && vals[comp - 1] != v;
}

/* what Open does after the file opened; false with r.code set on failure,
   false with code 0 when the caller stopped it */
bool readFile(vdm_TecplotLib* p, Reader& r)
{
    // Works in a fixed order: mesh and properties, version, variables, all zone headers, all zone
    // data, and last the datasets. Results are only declared here, each with a source object that
    // knows its variables and state. Nothing is undone on failure; Open does that through
    // freeZones.
    vdm_TecplotLibio* io = p->io;
    vdm_TecplotLibZones* Z = p->zones;
    // A mesh supplied by the frame is filled directly. own then stays NULL, which keeps freeZones
    // from ending it.
    if (p->frame.connect)
        p->frame.inuse = p->frame.connect;
    else
    {
        p->own = vis_ConnectBegin();
        if (!p->own)
            return r.failed(SYS_ERROR_MEMORY, "Creation Failure");
        if (p->frame.convention & 0x10)
            vis_ConnectPre(p->own, 4);
        vis_ConnectDef(p->own, 0, 0);
        p->frame.inuse = p->own;
    }
    p->gprop = vis_GPropBegin();
    if (!p->gprop)
        return r.failed(SYS_ERROR_MEMORY, "Creation Failure");
    vis_GPropSetValuec(p->gprop, 5, "Tecplot");
    vis_GPropSetValuei(p->gprop, 2, VDM_TECPLOT_LIBTYPE);
    int err = 0;
    vdm_TecplotLibioReadHeader(io, p->version, &err);
    if (err)
        return r.failed(err, "%s", "");
    vis_GPropSetValuec(p->gprop, 6, p->version);
    p->vernum = io->vernum;
    if (p->vernum < 71 || p->vernum > 112 || p->vernum == 110)
        return r.failed(SYS_ERROR_FORMAT, "Unsupported version= %s", p->version);
    Z->filesize = vdm_TecplotLibioSize(io);
    char title[VDM_TECPLOTLIBIO_STRMAX + 1];
    int ft = 0, n = 0;
    vdm_TecplotLibioReadVars(io, title, &ft, &n, &err);
    if (err)
        return r.failed(SYS_ERROR_FORMAT, "%s", "");
    snprintf(p->title, sizeof p->title, "%.255s", title);
    vis_GPropSetValuec(p->gprop, 3, p->title);
    if (n == 0)
        return r.failed(SYS_ERROR_OPERATION, "No variables found");
    p->numvars = r.N = n;
    int matches = 0;
    for (int v = 1; v <= n; v++)
    {
        char name[VDM_TECPLOTLIBIO_STRMAX + 1];
        vdm_TecplotLibioVarName(io, v, name);
        int role = classify(p, name);
        if (role < 0)
            Z->resultvars.push_back(v);
        else
        {
            Z->role[role] = v;
            if (role < 3)
                matches++;
        }
    }
    if (matches == 0)
        return r.failed(SYS_ERROR_OPERATION, "No node coordinates found");
    // Two coordinate variables without a Z make a plane model. Other combinations, such as X with
    // Z, count as three-dimensional, and the missing axis is 0.
    p->modelparam[1] = matches == 2 && !Z->role[2] ? 2 : 3;
    p->modelparam[2] = 5;
    vis_ConnectSetDimension(p->frame.inuse, p->modelparam[1]);
    /* header pass */
    for (;;)
    {
        if (!progress(p))
            return false;
        int found = 0;
        vdm_TecplotLibioNextMarker(io, &found);
        if (found == 1)
            return r.failed(SYS_ERROR_FORMAT, "%s", "");
        // Marker 3 ends the headers and 1 is a failure; any other value is taken as the start of a
        // zone header.
        if (found == 3)
            break;
        Zone z;
        /* every zone costs at least its marker: a count past the file is damage */
        if ((int64_t)Z->zones.size() * 4 > Z->filesize)
            return r.failed(SYS_ERROR_FORMAT, "%s", "");
        if (!r.header(z))
            return false;
        Z->zones.push_back(z);
    }
    p->frame.numnode = p->frame.numelem = 0;
    for (Zone& z : Z->zones)
        if (z.parent >= 0 && !Z->trees.count(z.parent))
        {
            // The trees must exist before the data pass, because nodes() fills one only if it
            // finds it when it reads the parent. Several children of one parent share a tree.
            vsy_OctTree* t = vsy_OctTreeBegin();
            if (!t)
                return r.failed(SYS_ERROR_MEMORY, "Creation Failure");
            Z->trees[z.parent] = t;
        }
    /* A mesh of its own, of plain zones, is built only when asked for: the
       data pass then checks and records what the zones hold, reporting what
       it would report building. Child zones, polygons and polyhedra build
       theirs as they are read. */
    r.scan = !p->frame.connect;
    for (const Zone& z : Z->zones)
        if (z.parent >= 0 || z.shape == 8 || z.shape == 9)
            r.scan = false;
    if (r.scan)
    {
        Z->headers = Z->zones;
        vdm_TecplotLibioTell(io, &Z->datapos);
    }
    /* data pass */
    if (!dataPass(p, r))
        return false;
    // Trees serve only to match child nodes during the data pass. If that pass fails, freeZones
    // ends them instead.
    for (auto& t : Z->trees)
        vsy_OctTreeEnd(t.second);
    Z->trees.clear();
    int states = 0;
    for (Zone& z : Z->zones)
        if (z.share < 0)
        {
            // Every zone with its own connectivity must have the same number of states. Two such
            // zones with 3 states each make 3 states of the file; with 3 and 2 the last state
            // would lack values for part of the mesh.
            if (states && z.ordcount != states)
                return r.failed(SYS_ERROR_OPERATION, "Unsupported connectivity sharing");
            states = z.ordcount;
        }
    p->numstates = states;
    /* the kit's mesh datasets hold no empty mesh */
    if (p->frame.numnode == 0 || p->frame.numelem == 0)
        return r.failed(SYS_ERROR_FORMAT, "No elements found");
    if (r.scan)
    {
        Z->meshlater = 1;
        /* element ids given per node reach past their zone's elements: the
           mesh's own counts then decide, so it is built now */
        for (const Zone& z : Z->zones)
            if (Z->role[4] && z.share < 0 && !z.locvar[(size_t)Z->role[4] - 1] &&
                !z.pasvar[(size_t)Z->role[4] - 1] && Z->meshlater == 1 &&
                !ensureMesh(p, "_Open"))
                return r.failed(SYS_ERROR_FILE, "filename= %s", p->filename);
    }
    /* datasets */
    vdm_Library* lib = p->frame.library;
    Z->lng = r.lng;
    // With the mesh put off, its counts are enough to declare its datasets. lng is kept beside
    // them so that ensureMesh can compare the finished mesh with what was declared.
    if (Z->meshlater == 1)
        vdm_LibraryDefConnectCounts(p->own, lib, p->frame.numnode, p->frame.numelem, r.lng,
                                    (p->frame.convention & 0x10) ? 0x10 : 0,
                                    p->hasbc ? 0x411 : 0x401);
    else if (!p->frame.connect)
        vdm_LibraryDefConnect(p->own, lib, (p->frame.convention & 0x10) ? 0x10 : 0,
                              p->hasbc ? 0x411 : 0x401);
    vdm_LibraryDefGProp(p->gprop, lib);
    vdm_LibraryNumDataset(lib, &p->frame.numdataset);
    p->frame.intanswer = 2;
    p->frame.text[0] = '\0';
    if (!progress(p))
        return false;
    p->frame.intanswer = 3;
    // The last zone stands for all of them when a result's location and format are declared. When
    // values are read, resultPieces leaves out zones that keep the variable at the other location.
    const Zone& last = Z->zones.empty() ? Zone() : Z->zones.back();
    bool dbl = (p->frame.convention & 0x2) != 0;
    for (int s = 1; s <= states; s++)
    {
        // A file with one state starts from id 0, one with several from 1, 2 and so on, before the
        // frame's own numbering is combined in.
        int ids[2] = {states == 1 ? 0 : s, 0};
        const int offset[2] = {p->frame.params[1], p->frame.params[2]};
        int first[2] = {p->frame.first[0], p->frame.first[1]};
        vdm_IdRangeCombine(p->frame.params[0], offset, first, ids);
        p->frame.first[0] = first[0];
        p->frame.first[1] = first[1];
        float time = 0;
        // The time of a state is that of its first zone in file order.
        for (const Zone& z : Z->zones)
            if (z.ordinal == s)
            {
                time = z.time;
                break;
            }
        snprintf(p->frame.text, sizeof p->frame.text, "id1= %d, id2= %d", ids[0], ids[1]);
        if (!progress(p))
            return false;
        for (int v : Z->resultvars)
        {
            char name[VDM_TECPLOTLIBIO_STRMAX + 1];
            vdm_TecplotLibioVarName(io, v, name);
            snprintf(p->frame.text, sizeof p->frame.text, "Variable= %.240s", name);
            if (!progress(p))
                return false;
            Naming nm;
            nameResult(name, nm);
            bool cell = !last.locvar.empty() && last.locvar[(size_t)v - 1];
            int type = kitType(last.format.empty() ? 1 : last.format[(size_t)v - 1]);
            vdm_Dataset* d = NULL;
            char dname[VDM_NAME_MAX];
            auto it = Z->names.end();
            // Two rounds at most: first the name found by the rules, then, if its component
            // already comes from another variable, the variable's own name. With both "U" and "u"
            // in a file the first one fills component 1 of the velocity and the other becomes a
            // dataset called after itself.
            for (int again = 0; again < 2; again++)
            {
                if (cell)
                    vdm_DatasetDefElemData(nm.prefix, nm.nqual, nm.qual, nm.other, dbl, nm.imag, 0,
                                           0, 0, nm.ncomp, p->frame.numelem, ids[0], ids[1], 0, &d);
                else
                    vdm_DatasetDefNodeData(nm.prefix, nm.nqual, nm.qual, nm.other, dbl, nm.imag, 0,
                                           0, nm.ncomp, p->frame.numnode, ids[0], ids[1], 0, &d);
                if (!d)
                    return r.failed(SYS_ERROR_MEMORY, "Creation Failure");
                int64_t lrec = 0;
                int nrow = 0, ncol = 0, dtype = 0;
                vdm_DatasetInq(d, dname, &lrec, &nrow, &ncol, &dtype);
                it = Z->names.find(dname);
                if (again || it == Z->names.end() || !slotTaken(lib, it->second, nm.comp, v))
                    break;
                /* another variable's values already fill this component:
                   this one is kept apart, as a name no rule knows */
                vdm_DatasetEnd(d);
                d = NULL;
                nm = Naming();
                underscores(name, nm.other);
            }
            if (Z->hastimes)
                vdm_DatasetAddAttributefv(d, "Time", 1, &time);
            vdm_Dataset* use = d;
            // A dataset name seen for the first time gets a source object and joins the library; d
            // belongs to the library from then on and is not ended here.
            if (it == Z->names.end())
            {
                vdm_TecplotSource* src = vdm_TecplotSourceBegin();
                if (!src)
                {
                    vdm_DatasetEnd(d);
                    return r.failed(SYS_ERROR_MEMORY, "Creation Failure");
                }
                vdm_TecplotSourceDef(src, type, cell ? 2000 : 3000);
                vdm_LibraryAppendDataset(lib, d);
                if (p->title[0])
                    vdm_DatasetSetTitles(d, p->title, NULL, NULL, NULL);
                vdm_DatasetSetObject(d, src);
                // Datasets are appended at the end, so the count before this one is its number.
                Z->names[dname] = p->frame.numdataset++;
            }
            else
            {
                // The new dataset served only to find the name. The one already in the library is
                // used, and made wider if this variable's quantity has more components than were
                // declared before.
                vdm_DatasetEnd(d);
                vdm_LibraryGetDataset(lib, it->second, &use);
                int orow = 0, ocol = 0, otype = 0;
                int64_t olrec = 0;
                char oname[VDM_NAME_MAX];
                vdm_DatasetInq(use, oname, &olrec, &orow, &ocol, &otype);
                if (orow < nm.ncomp)
                    vdm_DatasetSetSize(use, (int64_t)nm.ncomp * ocol, nm.ncomp, ocol);
            }
            void* obj = NULL;
            vdm_DatasetGetObject(use, &obj);
            // An undecided component (0) is not attached to any place, so its values never reach
            // the dataset.
            if (obj && nm.comp >= 1)
            {
                vdm_TecplotSourceSet((vdm_TecplotSource*)obj, nm.comp, v);
                vdm_TecplotSourceSetExtra((vdm_TecplotSource*)obj, s);
            }
        }
    }
    return true;
}

/* one zone's values of one variable of a result dataset, where they lie */
struct ResultPiece
{
    const Zone* z;
    const Zone* h; /* the zone holding the values */
    // j is the component, counted from 1. start is the number of array entries in front of the
    // piece and limit the number of entries that the array has for its location.
    int v, j, fmt, start, limit;
    int64_t count;
    // direct marks a piece that is read into the array without a buffer. Several components, point
    // records or the scattered nodes of a child zone rule it out, because neighbours in the file
    // are then not neighbours in the array.
    bool cell, direct;
};

/* the pieces of a result dataset from every zone of its state, in reading order */
std::vector<ResultPiece> resultPieces(vdm_TecplotLib* p, vdm_TecplotSource* src, int ncomp,
                                      bool dbl)
{
    std::vector<ResultPiece> out;
    int vals[9], set = 0, type = 0, loc = 0, state = 0;
    vdm_TecplotSourceGet(src, vals, &set, &type, &loc);
    vdm_TecplotSourceGetExtra(src, &state);
    for (int j = 1; j <= set; j++)
    {
        int v = vals[j - 1];
        // A component that no variable has filled gives no usable number and is passed over.
        if (v < 1 || v > p->numvars)
            continue;
        for (const Zone& z : p->zones->zones)
        {
            if (z.ordinal != state || !z.hasdata || z.lncvar.empty() || z.pasvar[(size_t)v - 1])
                continue;
            bool cell = z.locvar[(size_t)v - 1] != 0;
            // 2000 stands for element values and 3000 for node values, as given to
            // vdm_TecplotSourceDef in readFile.
            if ((loc == 2000) != cell)
                continue;
            int64_t count = cell ? z.numelem : z.numnode;
            int start = cell ? z.staelem : z.stanode;
            int limit = cell ? p->frame.numelem : p->frame.numnode;
            /* a shared variable's values lie with the zone that holds them,
               in that zone's packing */
            const Zone* h = &z;
            // If zone 5 shares a variable from 3 and 3 shares it from 0, this ends at zone 0,
            // whose position, format and packing are the ones that count.
            for (int guard = 0; h->shrvar[(size_t)v - 1] >= 0 && guard < 1000000; guard++)
            {
                const Zone* next = zoneAt(p, h->shrvar[(size_t)v - 1]);
                if (!next || next == h || next->lncvar.empty())
                    break;
                h = next;
            }
            int fmt = h->format[(size_t)v - 1];
            /* a block of values already in the caller's type and order is
               read straight into its place */
            bool direct = !h->datapack && ncomp == 1 && (cell || z.parent < 0) && start >= 0 &&
                          start + count <= limit && ((fmt == 1 && !dbl) || (fmt == 2 && dbl));
            out.push_back({&z, h, v, j, fmt, start, limit, count, cell, direct});
        }
    }
    return out;
}

/* whether the pieces read straight into place fill all n values */
bool piecesCover(const std::vector<ResultPiece>& pieces, int64_t n)
{
    std::vector<std::pair<int64_t, int64_t>> spans;
    for (const ResultPiece& r : pieces)
        if (r.direct && r.count > 0)
            spans.push_back({r.start, r.start + r.count});
    // Sorted by start, the spans can be checked in one walk, with reach as the end of what is
    // covered so far. 0 to 100 and 100 to 250 cover 250 values; 0 to 100 and 120 to 250 leave a
    // gap.
    std::sort(spans.begin(), spans.end());
    int64_t reach = 0;
    for (const auto& sp : spans)
    {
        if (sp.first > reach)
            return false;
        reach = std::max(reach, sp.second);
    }
    return reach >= n;
}

/* Values of a result dataset (n of the given type) from every zone of its
   state. The array is zeroed first unless the blocks read straight into
   place fill it all; should one of those then fail, what it and the ones
   after it would have filled is zeroed, as it would have been. */
void readResult(vdm_TecplotLib* p, int idst, vdm_TecplotSource* src, int ncomp, void* data,
                int64_t n, int type)
{
    bool dbl = (p->frame.convention & 0x2) != 0;
    const std::vector<ResultPiece> pieces = resultPieces(p, src, ncomp, dbl);
    const bool zeroed = !piecesCover(pieces, n);
    if (zeroed)
        vut_zeroType(data, n, type);
    vdm_TecplotLibio* io = p->io;
    int e = 0;
    std::vector<double> buf;
    /* a failed piece: what it and the ones after it read straight into
       place would have filled reads as zero */
    auto failed = [&](size_t from, int code)
    {
        if (!zeroed)
            for (size_t k = from; k < pieces.size(); k++)
                if (pieces[k].direct)
                    vut_zeroType(dbl ? (void*)((double*)data + pieces[k].start)
                                     : (void*)((float*)data + pieces[k].start),
                                 pieces[k].count, type);
        fail(p, "ReadDataset", code, "idst= %d", idst);
    };
    for (size_t pi = 0; pi < pieces.size(); pi++)
    {
        const ResultPiece& r = pieces[pi];
        const Zone& z = *r.z;
        const Zone* h = r.h;
        const int v = r.v, j = r.j, fmt = r.fmt, start = r.start, limit = r.limit;
        const int64_t count = r.count;
        const bool cell = r.cell;
        {
            vdm_TecplotLibioSeek(io, h->lncvar[(size_t)v - 1], &e);
            if (r.direct)
            {
                if (dbl)
                    vdm_TecplotLibioReadDouble(io, (int)count, (double*)data + start, &e);
                else
                    vdm_TecplotLibioReadFloat(io, (int)count, (float*)data + start, &e);
                if (e)
                {
                    failed(pi, SYS_ERROR_FILE);
                    return;
                }
                continue;
            }
            // A zone may hold more values than memory can take. The exception is turned into an
            // error code here, so it does not leave the library.
            try
            {
                buf.resize((size_t)count);
            }
            catch (...)
            {
                failed(pi, SYS_ERROR_MEMORY);
                return;
            }
            if (!h->datapack)
                vdm_TecplotLibioReadValues(io, fmt, (int)count, buf.data(), &e);
            else
            {
                /* the value of v in each point record */
                int64_t before = 0, after = 0;
                // Bytes of the record in front of and behind variable v, counting only variables
                // that are really stored. With four floats x, y, p, t and v = 3, before is 8 and
                // after is 4.
                for (int q = 0; q < p->numvars; q++)
                {
                    if (h->shrvar[(size_t)q] >= 0 || h->pasvar[(size_t)q])
                        continue;
                    int w = vdm_TecplotLibioFormatSize(h->format[(size_t)q]);
                    if (q < v - 1)
                        before += w;
                    else if (q > v - 1)
                        after += w;
                }
                for (int64_t i = 0; i < count && !e; i++)
                {
                    vdm_TecplotLibioSkip(io, before, 1, &e);
                    if (!e)
                        vdm_TecplotLibioReadValues(io, fmt, 1, &buf[(size_t)i], &e);
                    if (!e)
                        vdm_TecplotLibioSkip(io, after, 1, &e);
                }
            }
            if (e)
            {
                /* values that are not in the file are an error, not zeros */
                failed(pi, SYS_ERROR_FILE);
                return;
            }
            for (int64_t i = 0; i < count; i++)
            {
                // Nodes of a child zone lie where childmap sends them, everything else in order
                // behind start. The index counts from 1, and one outside the array is dropped.
                int idx = !cell && z.parent >= 0 && (size_t)i < z.childmap.size()
                              ? z.childmap[(size_t)i]
                              : start + (int)i + 1;
                if (idx < 1 || idx > limit)
                    continue;
                // Components of one entry lie side by side: with 3 components, entry 10 and
                // component 2 give 9 * 3 + 1 = 28.
                size_t at = (size_t)(idx - 1) * (size_t)ncomp + (size_t)(j - 1);
                if (dbl)
                    ((double*)data)[at] = buf[(size_t)i];
                else
                    ((float*)data)[at] = (float)buf[(size_t)i];
            }
        }
    }
}
} // namespace vdm_tecplotlibimpl

using vdm_tecplotlibimpl::fail;

// vdm_TecplotLibInit accepts NULL and reports it, so after a failed allocation the caller gets the
// message and a NULL.
vdm_TecplotLib* vdm_TecplotLibBegin(void)
{
    vdm_TecplotLib* p = (vdm_TecplotLib*)vut_mallocMem(sizeof(vdm_TecplotLib));
    vdm_TecplotLibInit(p);
    return p;
}

void vdm_TecplotLibInit(vdm_TecplotLib* p)
{
    if (!p)
    {
        vut_reportError("TecplotLib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // Zeroed pointers and flags stand for a closed library without coordinate names. The frame
    // sets its own part afterwards, so the two steps cannot change places.
    memset(p, 0, sizeof *p);
    vdm_LibFrameInit(&p->frame, "vdm_TecplotLib", VDM_LIBFRAME_STATUS_A, vdm_tecplotlibimpl::keep,
                     NULL);
}

// Only clears the error code. An open file is given back by Close or End.
void vdm_TecplotLibTerm(vdm_TecplotLib* p)
{
    p->frame.ierr = 0;
}

void vdm_TecplotLibEnd(vdm_TecplotLib* p)
{
    if (!p)
        return;
    /* an open library gives everything back as Close does */
    if (p->frame.open)
        vdm_TecplotLibClose(p);
    vut_freeMem(p);
}

int vdm_TecplotLibError(vdm_TecplotLib* p)
{
    return vdm_LibFrame_Error(p);
}

void vdm_TecplotLibSetConvention(vdm_TecplotLib* p, int mask)
{
    vdm_LibFrame_SetConvention(p, mask);
    // Elements of polygon and polyhedron zones are built during Open, so the bit has to be set
    // before the file is opened to have an effect on them.
    p->polyconv = (mask & 0x20000) != 0;
}

// Opens a file for reading, or passes it to vdm_TecplotLibOpenWrite when the frame's status is not
// 1. Every failing path has to end what it began itself, since Close refuses a library that is not
// marked open and would not clean up.
void vdm_TecplotLibOpen(vdm_TecplotLib* p, int domain, const char* path, int libtype)
{
    if (!vdm_LibFrameOpenCheck(&p->frame, domain))
        return;
    if (!path)
        path = "";
    snprintf(p->filename, sizeof p->filename, "%s", path);
    p->frame.library = vdm_LibraryBegin();
    if (!p->frame.library)
    {
        fail(p, "Open", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    vdm_LibraryDef(p->frame.library, path, libtype);
    p->frame.numnode = p->frame.numelem = p->frame.numdataset = 0;
    p->frame.first[0] = p->frame.first[1] = p->frame.first[2] = -1;
    p->hasbc = 0;
    p->numstates = 0;
    memset(p->modelparam, 0, sizeof p->modelparam);
    if (p->frame.status != 1)
    {
        vdm_TecplotLibOpenWrite(p, path, libtype);
        // The write side marks the library open when it succeeds. If it did not, the library begun
        // above would have no owner left to end it.
        if (!p->frame.open)
        {
            vdm_LibraryEnd(p->frame.library);
            p->frame.library = NULL;
        }
        return;
    }
    p->zones = new (std::nothrow) vdm_TecplotLibZones;
    p->io = vdm_TecplotLibioBegin();
    int err = 0;
    if (p->io && p->zones)
        vdm_TecplotLibioOpenRead(p->io, path, &err);
    if (!p->io || !p->zones || err)
    {
        vdm_tecplotlibimpl::freeZones(p);
        if (p->io)
        {
            vdm_TecplotLibioClose(p->io);
            vdm_TecplotLibioEnd(p->io);
        }
        p->io = NULL;
        vdm_LibraryEnd(p->frame.library);
        p->frame.library = NULL;
        fail(p, "Open", p->io || err ? SYS_ERROR_FILE : SYS_ERROR_MEMORY, "filename= %s", path);
        return;
    }
    if (libtype != VDM_TECPLOT_LIBTYPE)
    {
        vdm_tecplotlibimpl::freeZones(p);
        vdm_TecplotLibioClose(p->io);
        vdm_TecplotLibioEnd(p->io);
        p->io = NULL;
        vdm_LibraryEnd(p->frame.library);
        p->frame.library = NULL;
        fail(p, "Open", SYS_ERROR_ENUM, "type= %d", libtype);
        return;
    }
    p->frame.open = VDM_TECPLOT_LIBTYPE;
    vdm_tecplotlibimpl::Reader r;
    r.p = p;
    r.io = p->io;
    // A code of 0 with a false result means that the caller stopped the reading. The library then
    // stays open with what was read so far, and Close has to give it back.
    if (vdm_tecplotlibimpl::readFile(p, r) || r.code == 0)
        return;
    /* a file that does not read leaves nothing open */
    vdm_tecplotlibimpl::freeZones(p);
    vdm_TecplotLibioClose(p->io);
    vdm_TecplotLibioEnd(p->io);
    p->io = NULL;
    vdm_LibraryEnd(p->frame.library);
    p->frame.library = NULL;
    p->frame.open = 0;
    p->frame.numnode = p->frame.numelem = p->frame.numdataset = 0;
    // Reported last, after everything is given back, so that frame.ierr ends up with the code of
    // the original failure.
    fail(p, "_Open", r.code, "%s", r.text);
}

// The order matters: the writer is finished first, freeZones still needs the library to reach the
// source objects, and the library itself goes last.
void vdm_TecplotLibClose(vdm_TecplotLib* p)
{
    if (!p->frame.open)
    {
        fail(p, "Close", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    if (p->writer)
        vdm_TecplotLibCloseWrite(p);
    if (p->io)
    {
        vdm_TecplotLibioClose(p->io);
        vdm_TecplotLibioEnd(p->io);
    }
    p->io = NULL;
    vdm_tecplotlibimpl::freeZones(p);
    p->frame.open = 0;
    p->frame.numdataset = 0;
    vdm_LibFrameCloseChain(&p->frame);
    vdm_LibraryEnd(p->frame.library);
    p->frame.library = NULL;
}

void vdm_TecplotLibGetObject(vdm_TecplotLib* p, vis_Connect** connect)
{
    // Builds a mesh that Open put off. If that fails, the error has been reported and the call
    // still goes on to the frame.
    if (p->frame.open)
        vdm_tecplotlibimpl::ensureMesh(p, "GetObject");
    vdm_LibFrame_GetObject(p, connect);
}

void vdm_TecplotLibAppend(vdm_TecplotLib* p, const char* path, int libtype)
{
    /* appended files are given the mesh */
    if (p->frame.open && !vdm_tecplotlibimpl::ensureMesh(p, "Append"))
        return;
    vdm_LibFrame_Append(p, path, libtype);
}

void vdm_TecplotLibGetNumEntities(vdm_TecplotLib* p, int enttype, int* num)
{
    vdm_LibFrame_GetNumEntities(p, enttype, num);
}

// A non-zero answer from vdm_LibFrameReadSplit ends the call at once. Otherwise the dataset's kind
// decides: results with a source object are read from the file, model datasets come from the mesh
// and the general properties, and 1012 and 1013 are answered from what Open kept.
void vdm_TecplotLibReadDataset(vdm_TecplotLib* p, int idst, void* data)
{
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
        int vals[9], set = 0, first = 0;
        vdm_TecplotSourceGet((vdm_TecplotSource*)obj, vals, &set, &first, &kind);
    }
    else
        vdm_DatasetKind(d, &kind);
    if (kind == 3000 || kind == 2000)
    {
        vdm_tecplotlibimpl::readResult(p, idst, (vdm_TecplotSource*)obj, nrow, data, lrec, type);
        return;
    }
    // Kinds 1012 and 1013 need only counts and the title, so a mesh that was put off is not built
    // for them.
    if (kind != 1012 && kind != 1013 && !vdm_tecplotlibimpl::ensureMesh(p, "ReadDataset"))
        return;
    vut_zeroType(data, lrec, type);
    int filled = 0;
    vis_Connect* c = p->frame.inuse;
    if (kind != 1012 && kind != 1013)
        vdm_LibraryReadModelDataset(c, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                    NULL, NULL, NULL, NULL, p->gprop, NULL, kind, 0,
                                    (p->frame.convention & 0x10) != 0, data, &filled);
    if (filled)
        return;
    if (kind == 1012)
    {
        int* v = (int*)data;
        v[0] = p->frame.numnode;
        v[1] = p->frame.numelem;
        v[2] = p->modelparam[1];
        v[8] = 5;
        v[13] = p->frame.open;
    }
    else if (kind == 1013)
        snprintf((char*)data, (size_t)(lrec < 81 ? lrec : 81), "%.80s", p->title);
}

void vdm_TecplotLibSetFunction(vdm_TecplotLib* p, int functype, vdm_LibFrameProgress func,
                               void* data)
{
    vdm_LibFrameSetFunction(&p->frame, functype, func, data);
}

void vdm_TecplotLibSetCallback(vdm_TecplotLib* p, vdm_LibFrameProgress func, void* data)
{
    vdm_LibFrameSetFunction(&p->frame, 2, func, data);
}

// Only raises a flag; the next progress point sees and clears it. readResult passes no such point,
// so a read of result values runs to its end.
void vdm_TecplotLibAbort(vdm_TecplotLib* p)
{
    p->frame.abort = 1;
}

void vdm_TecplotLibSetParami(vdm_TecplotLib* p, int type, int value)
{
    if (type != 1)
    {
        fail(p, "SetParami", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    p->zonegroup = value;
}

// NULL leaves the name of that axis as it was. Variables are sorted into axes and results during
// Open, so names set later do not change an open file.
void vdm_TecplotLibSetCoordNames(vdm_TecplotLib* p, const char* x, const char* y, const char* z)
{
    const char* names[3] = {x, y, z};
    for (int a = 0; a < 3; a++)
        if (names[a])
            snprintf(p->coordname[a], sizeof p->coordname[a], "%s", names[a]);
}

void vdm_TecplotLibInqAttribute(vdm_TecplotLib* p, int idst, int iatt, char* name, int* len,
                                int* type)
{
    // Without a library the call does nothing and leaves name, len and type untouched.
    if (p->frame.library)
        vdm_LibraryInqAttribute(p->frame.library, idst, iatt, name, len, type);
}

void vdm_TecplotLibDataFun(vdm_TecplotLib* p, vdm_DataFun* df)
{
    // The frame fills the table first and this library's functions are set over it; in the other
    // order the frame's entries could replace them. All are stored under one function type, so
    // whoever calls a slot must cast it back to its real signature.
    vdm_LibFrameDataFun(p, df);
    vdm_DataFunSet(df, 2, (vdm_SlotFunc)vdm_TecplotLibSetConvention);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_TecplotLibOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_TecplotLibClose);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_TecplotLibReadDataset);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_TecplotLibAppend);
    vdm_DataFunSet(df, 19, (vdm_SlotFunc)vdm_TecplotLibGetObject);
    vdm_DataFunSet(df, 14, (vdm_SlotFunc)vdm_TecplotLibError);
    vdm_DataFunSet(df, 15, (vdm_SlotFunc)vdm_TecplotLibWriteModel);
    vdm_DataFunSet(df, 16, (vdm_SlotFunc)vdm_TecplotLibWriteState);
}
