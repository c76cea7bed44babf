/* vdm_naslib.cpp - NASTRAN OUTPUT2 model reader. */
#include "vdm_naslib.h"

#include "vdm_naslibio.h"
#include "vdm_naselemtable.h"
#include "vdm_library.h"
#include "vdm_meshdef.h"
#include "vis_shape.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vut_err.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Reads a NASTRAN OUTPUT2 file in one forward pass and turns its grid, element and coordinate
// system blocks into a mesh and a library of model datasets. vdm_NASLibOpen walks the blocks,
// hands the known ones to a reader by name and calls buildMesh after the walk, when grids,
// elements and systems can be matched by id. The readers share one vdm_NASLibImpl, which owns the
// file, the gathered tables and the results. It is attached to the vdm_NASLib as the last step of
// a successful open, so the queries find a built model or none.
struct vdm_NASLibImpl
{
    // Stays open after the model is built; the destructor closes and ends it.
    vdm_NASLibio* io = nullptr;
    struct Block
    {
        // Eight characters padded with blanks, plus the terminator.
        char name[9];
        // File position just behind the block's header, taken before its data is read.
        int64_t pos;
        int trailer[7];
    };
    std::vector<Block> blocks;
    struct Grid
    {
        // Zero for nodes taken from gpdt by index; buildMesh leaves those out of its id lookup.
        int id;
        // System of the coordinates; 0, or an id with no system defined, leaves them as read.
        int cp;
        int kind; /* 1 grid, 2 scalar point */
        double x[3];
    };
    std::vector<Grid> grids;
    // Ids taken so far by grids and by scalar points of the element tables alike, so one id cannot
    // enter both lists.
    std::unordered_set<int> gridids;
    /* grid point definitions without ids: node index, system, coordinates */
    std::vector<Grid> gpdt;
    struct Elem
    {
        // row indexes vdm_NASElemTable. pid is 0 for CONROD, mid is 0 for the other cards.
        int id, row, pid, mid;
        int shape, maxi;
        std::vector<int> grids;
    };
    std::vector<Elem> elems;
    /* scalar points of the element tables, after the grids */
    std::vector<int> spoints;
    std::unordered_set<int> elemids;
    // Owned here, keyed by system id; an id defined again reuses its object.
    std::map<int, vis_CoordSys*> systems;
    vis_Connect* connect = nullptr;
    vdm_Library* library = nullptr;
    float version = 0.0f;
    char verstext[64] = "";
    int variant = 2;
    // Nonzero for files of 8-byte words, where a double fills one word instead of two.
    int wide = 0;
    int swap = 0;

    // Also runs when vdm_NASLibOpen gives up half way, hence the null checks: the library and the
    // mesh may not have been made yet.
    ~vdm_NASLibImpl()
    {
        for (auto& s : systems)
            vis_CoordSysEnd(s.second);
        if (library)
            vdm_LibraryEnd(library);
        if (connect)
            vis_ConnectEnd(connect);
        if (io)
        {
            vdm_NASLibioClose(io);
            vdm_NASLibioEnd(io);
        }
    }
};

namespace vdm_naslib_detail
{

// The code stays until vdm_NASLibError fetches it; the text is cut to the size of errtext.
void setError(vdm_NASLib* p, int code, const char* text)
{
    p->ierr = code;
    snprintf(p->errtext, sizeof p->errtext, "%s", text);
    vut_reportError("vdm_NASLibOpen", code, text);
}

bool isGeom1(const char* name)
{
    // Names are matched over their full eight characters, so the padding blanks in this list
    // count.
    static const char* const names[] = {"GEOM1   ", "GEOM1Q  ", "GEOM1S  ",
                                        "GEOM1VU ", "GEOM1X  ", "GEOM1EXA"};
    for (const char* n : names)
        if (strcmp(name, n) == 0)
            return true;
    return false;
}

/* Passes over the rest of the block, one logical record per call. */
bool skipBlock(vdm_NASLibio* io)
{
    for (;;)
    {
        // The status values steer the readers below too: 1 means the record has ended, 2 the
        // block, 0 that more words follow in the record.
        int nread = 0, status = 0, failed = 0;
        vdm_NASLibioReadData(io, nullptr, 0, 1, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            return true;
    }
}

/* Reads n reals of the last delivery from index: doubles in 8-byte files,
   floats otherwise. */
bool isGeom2(const char* name)
{
    static const char* const names[] = {"GEOM2   ", "IGEOM2  ", "GEOM2S  ",
                                        "GEOM2EXA", "GEOM2VU ", "GEOM2X  "};
    for (const char* n : names)
        if (strcmp(name, n) == 0)
            return true;
    return false;
}

/* the element kinds read so far: grids from word 2, PID word 1, except
   CONROD (grids from word 1, MID word 3) */
bool commonElement(int row)
{
    // A card left out of this list is not an error: readGeom2 passes over its record.
    static const char* const cards[] = {"CQUAD4", "CTRIA3", "CHEXA", "CTETRA", "CPENTA",
                                        "CBAR",   "CROD",   "CBEAM", "CSHEAR", "CONROD"};
    for (const char* c : cards)
        if (strcmp(vdm_NASElemTable[row].card, c) == 0)
            return true;
    return false;
}

/* Shell records of older producers carry one word more per entry than
   the table says: look past the first entry, and when the grid words line
   up one word later, or the next word cannot start an entry, take the
   longer length. */
int shellLength(vdm_NASLibio* io, const std::vector<int>& e, int len, int n)
{
    // Two words more than an entry, so that the words of a next entry are still in reach when they
    // sit one place later.
    std::vector<int> peek((size_t)len + 2);
    int c = 0, failed = 0;
    vdm_NASLibioPeek(io, peek.data(), len + 2, &c, &failed);
    // Nothing more in the record, or exactly one more entry of the table's length: the table is
    // right.
    if (failed || c == 0 || c == len)
        return len;
    // A single word left over cannot be an entry, so it belongs to this one.
    if (c == 1)
        return len + 1;
    // Grids fill words 2 to n + 1; the comparison starts behind them. A shell of 4 grids is
    // compared from word 7 on, where neighbouring entries tend to repeat their values.
    int j = n + 3;
    if (j >= len)
        return len;
    bool same = true, shifted = true;
    for (int k = j; k < len; k++)
    {
        if (k >= c || e[(size_t)k] != peek[(size_t)k])
            same = false;
        if (k + 1 >= c || e[(size_t)k] != peek[(size_t)k + 1])
            shifted = false;
    }
    // An exact match at the table's length wins over a shifted one, which matters when the
    // compared words are all equal, such as all zero.
    if (same)
        return len;
    // A negative word cannot be the element id that starts the next entry.
    if (shifted || peek[0] < 0)
        return len + 1;
    return len;
}

void addElem(vdm_NASLibImpl* m, int row, const int* e)
{
    const vdm_NASElemRow& r = vdm_NASElemTable[row];
    int n = 0;
    // n is the full grid count of the table row, midside grids included; e must hold that many
    // words from first on.
    vis_ElemNodeNum(r.shape, r.maxi, r.maxj, r.maxk, &n);
    bool conrod = strcmp(r.card, "CONROD") == 0;
    int first = conrod ? 1 : 2;
    vdm_NASLibImpl::Elem el;
    el.id = e[0];
    el.row = row;
    el.pid = conrod ? 0 : e[1];
    el.mid = conrod ? e[3] : 0;
    el.shape = r.shape;
    el.maxi = r.maxi;
    el.grids.assign(e + first, e + first + n);
    /* quadratic solids written without their midside grids are linear */
    if (r.maxi == 3)
    {
        // A CHEXA with a zero among its midside words, for instance, keeps just its 8 corners and
        // becomes maxi 2.
        int corners = 0;
        vis_ShapeCornerNum(r.shape, 0, &corners);
        bool all = true;
        for (int k = corners; k < n; k++)
            if (el.grids[(size_t)k] <= 0)
                all = false;
        if (!all)
        {
            el.maxi = 2;
            el.grids.resize((size_t)corners);
        }
    }
    /* a repeated id of the same shape is the same element again */
    if (!m->elemids.insert(el.id).second)
        for (const auto& o : m->elems)
            if (o.id == el.id && o.shape == el.shape)
                return;
    // An id seen before with another shape is still added. The search through elems runs for
    // repeated ids alone, which keeps the usual case fast.
    m->elems.push_back(std::move(el));
}

bool readGeom2(vdm_NASLibImpl* m)
{
    vdm_NASLibio* io = m->io;
    int nread = 0, status = 0, failed = 0;
    for (;;)
    {
        int key[3] = {0, 0, 0};
        vdm_NASLibioReadData(io, key, 3, 0, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            return true;
        if (status == 1)
            continue;
        // A filler key carries no entries; the next three words of the same record are read as a
        // key.
        if (key[2] == 65535)
            continue;
        int type = 0, variant = 0, hint = 0;
        vdm_NASLib_DecodeKey(key, &type, &variant, &hint);
        if (type == 105)
        {
            // Scalar point entries are one word, the id, unless the key gives a length.
            int per = hint ? hint : 1;
            std::vector<int> e((size_t)per);
            for (;;)
            {
                vdm_NASLibioReadData(io, e.data(), per, 0, &nread, &status, &failed);
                if (failed)
                    return false;
                if (status == 2)
                    return true;
                // Id 0 and ids already used by a grid or another scalar point are passed over.
                if (nread == per && e[0] != 0 && m->gridids.insert(e[0]).second)
                    m->spoints.push_back(e[0]);
                if (status == 1)
                    break;
            }
            continue;
        }
        // A key whose third word is 0 has no type to search for, so its first word is looked up
        // instead.
        int row = type == 0 ? vdm_NASElemTableFindKey(key[0], 0, 1)
                            : vdm_NASElemTableFindKey(type, m->variant, 0);
        if (row >= 0 && commonElement(row))
        {
            const vdm_NASElemRow& r = vdm_NASElemTable[row];
            int n = 0;
            vis_ElemNodeNum(r.shape, r.maxi, r.maxj, r.maxk, &n);
            // A length given in the key overrides the table, and the guess of shellLength is then
            // not needed.
            int len = hint ? hint : r.words;
            bool shell = !hint && (type == 177 || type == 282);
            // addElem reads up to word n + 1, so a shorter entry length would run past the data;
            // such records are skipped below.
            if (len >= n + 2)
            {
                // One word spare, because shellLength may lengthen the entry by one.
                std::vector<int> e((size_t)len + 1);
                for (;;)
                {
                    vdm_NASLibioReadData(io, e.data(), len, 0, &nread, &status, &failed);
                    if (failed)
                        return false;
                    if (status == 2)
                        return true;
                    if (shell && nread == len)
                    {
                        // The length is settled once per record, from its first entry.
                        shell = false;
                        int longer = shellLength(io, e, len, n);
                        /* the entry read so far is the head of the
                           longer one: the rest follows directly (a mark
                           taken before the record was loaded cannot be
                           returned to) */
                        if (longer != len && status == 0)
                        {
                            // The status of this second read replaces the first, so a record that
                            // ends with the extra word still ends the loop.
                            int more = 0;
                            vdm_NASLibioReadData(io, e.data() + len, longer - len, 0, &more,
                                                 &status, &failed);
                            if (failed)
                                return false;
                            if (status == 2)
                                return true;
                            len = longer;
                            nread += more;
                        }
                    }
                    // An incomplete entry at the end of a record is dropped.
                    if (nread == len)
                        addElem(m, row, e.data());
                    if (status == 1)
                        break;
                }
                continue;
            }
        }
        // Unknown type, card not taken or entry too short: the rest of the record is passed over
        // to reach the next key.
        vdm_NASLibioReadData(io, nullptr, 0, 1, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            return true;
    }
}

void reals(vdm_NASLibio* io, int index, int n, double* out)
{
    // Takes the values from the reader's last delivery, not from the caller's buffer, so it has to
    // run before the next read.
    vdm_NASLibioGetDouble(io, index, n, out);
}

/* A double made of two 4-byte words as the record input delivered them. */
double pairDouble(vdm_NASLibio* io, int index, int swap)
{
    int w[2];
    vdm_NASLibioGetInteger(io, index, 2, w);
    // With swap set the high half comes first: the words 0x3ff00000 and 0 then make 1.0. Without
    // it the same value arrives as 0 and 0x3ff00000.
    uint64_t lo = (uint32_t)w[swap ? 1 : 0];
    uint64_t hi = (uint32_t)w[swap ? 0 : 1];
    uint64_t u = (hi << 32) | lo;
    double d;
    memcpy(&d, &u, 8);
    return d;
}

bool readGeom1(vdm_NASLibImpl* m)
{
    vdm_NASLibio* io = m->io;
    int nread = 0, status = 0, failed = 0;
    for (;;)
    {
        int key[3] = {0, 0, 0};
        vdm_NASLibioReadData(io, key, 3, 0, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            return true;
        if (status == 1)
            continue;
        /* a filler key: the next three words are the next key */
        if (key[2] == 65535)
            continue;
        int type = 0, variant = 0, hint = 0;
        vdm_NASLib_DecodeKey(key, &type, &variant, &hint);
        // Variant 2 has double coordinates: id, system, three pairs and two more words. The other
        // form needs id, system, three reals and two more, and is taken as 8 words when the key
        // gives no length.
        int need = variant == 2 ? 10 : 7;
        int per = hint ? hint : (variant == 2 ? 10 : 8);
        if (type == 1 && per >= need)
        {
            std::vector<int> e((size_t)per);
            for (;;)
            {
                vdm_NASLibioReadData(io, e.data(), per, 0, &nread, &status, &failed);
                if (failed)
                    return false;
                if (status == 2)
                    return true;
                if (nread == per)
                {
                    vdm_NASLibImpl::Grid g;
                    g.id = e[0];
                    g.cp = e[1];
                    // In 8-byte files a double is one word, so both variants have their
                    // coordinates in words 2 to 4.
                    if (m->wide || variant != 2)
                        reals(io, 2, 3, g.x);
                    else
                        for (int k = 0; k < 3; k++)
                            g.x[k] = pairDouble(io, 2 + 2 * k, m->swap);
                    g.kind = 1;
                    // System -1 marks a scalar point, which has no system to transform from.
                    if (g.cp == -1)
                    {
                        g.kind = 2;
                        g.cp = 0;
                    }
                    /* a grid repeated by a later table of the family keeps
                       its first definition */
                    if (g.id >= 0 && m->gridids.insert(g.id).second)
                        m->grids.push_back(g);
                }
                if (status == 1)
                    break;
            }
            continue;
        }
        vdm_NASLibioReadData(io, nullptr, 0, 1, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            return true;
    }
}

/* NASTRAN types 1..3 map to the kit's rectangular, cylindrical and
   spherical systems; 4..8 have no kit form; anything else is not a type. */
int kitType(int type)
{
    // Type 7 gives 4 as type 3 does; a zero makes defineSystem ignore the entry.
    static const int table[8] = {1, 2, 4, 0, 0, 0, 4, 0};
    if (type < 1 || type > 8)
        return 0;
    return table[type - 1];
}

void defineSystem(vdm_NASLibImpl* m, int id, int type, const double v[12], bool older)
{
    // The older table form accepts types 1 to 3 alone, so type 7 counts in the newer form only.
    if (older && (type < 1 || type > 3))
        return;
    int kt = kitType(type);
    if (kt == 0)
        return;
    // The reference goes into the map, so a new object is stored there by the assignment below.
    // Types without a kit form have returned before this and leave no empty entry.
    vis_CoordSys*& cs = m->systems[id];
    if (!cs)
        cs = vis_CoordSysBegin();
    vis_CoordSysDef(cs, kt);
    vis_CoordSysSetId(cs, id);
    /* the nine values are the local axes, column by column */
    vis_CoordSysSetOriginTriad(cs, v, v + 3);
}

bool readCSTM(vdm_NASLibImpl* m, const int trailer[7])
{
    vdm_NASLibio* io = m->io;
    int nread = 0, status = 0, failed = 0;
    // Both words zero means the older form: one record of 14 word entries, id, type, origin and
    // nine axis values.
    if (trailer[3] == 0 && trailer[4] == 0)
    {
        for (;;)
        {
            int e[14];
            vdm_NASLibioReadData(io, e, 14, 0, &nread, &status, &failed);
            if (failed)
                return false;
            if (status == 2)
                return true;
            if (nread == 14)
            {
                double v[12];
                reals(io, 2, 12, v);
                defineSystem(m, e[0], e[1], v, true);
            }
            if (status == 1 || nread < 14)
                break;
        }
        return skipBlock(io);
    }
    // The newer form has two records, entries and then values. The trailer must announce 12 values
    // per system, 36 for 3 systems, or the block is passed over.
    int nsys = trailer[2];
    if (trailer[5] != 12 * nsys || trailer[6] != 0 || nsys <= 0)
        return skipBlock(io);
    std::vector<int> entries;
    for (int i = 0; i < nsys; i++)
    {
        // Id, type, a word not used here, and the position of the first of the system's 12 values,
        // counted from 1.
        int e[4];
        vdm_NASLibioReadData(io, e, 4, 0, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            return true;
        if (nread == 4)
            entries.insert(entries.end(), e, e + 4);
        if (status == 1)
            break;
    }
    // The entry record has more words than the trailer's systems need; go on to the value record.
    if (status == 0)
    {
        vdm_NASLibioReadData(io, nullptr, 0, 1, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            return true;
    }
    // A value takes one word in 8-byte files or in single precision, otherwise two.
    bool single = !m->wide && trailer[4] == 1;
    int per = (m->wide || single) ? 1 : 2;
    std::vector<double> values;
    for (;;)
    {
        int w[2];
        vdm_NASLibioReadData(io, w, per, 0, &nread, &status, &failed);
        if (failed)
            return false;
        // The block's end is no reason to stop here: the values gathered so far are still used.
        if (status == 2)
            break;
        if (nread == per)
        {
            double d;
            if (per == 2)
                d = pairDouble(io, 0, m->swap);
            else
                reals(io, 0, 1, &d);
            values.push_back(d);
        }
        if (status == 1)
            break;
    }
    for (size_t i = 0; i + 3 < entries.size(); i += 4)
    {
        // Position 13 means values 12 to 23 counted from 0. A position whose 12 values are not all
        // there drops that system.
        int64_t pos = entries[i + 3];
        if (pos < 1 || pos - 1 + 12 > (int64_t)values.size())
            continue;
        defineSystem(m, entries[i], entries[i + 1], &values[(size_t)(pos - 1)], false);
    }
    // At the block's end there is nothing left to pass over, and another skip would run into the
    // next block.
    return status == 2 || skipBlock(io);
}

/* Entries of 7 words (single precision coordinates, or doubles in 8-byte
   files) or, when the trailer says so, 10 words with double coordinates. */
bool readGPDT(vdm_NASLibImpl* m, const int trailer[7])
{
    vdm_NASLibio* io = m->io;
    bool dbl = !m->wide && trailer[2] == 10 && trailer[4] == 2;
    int per = dbl ? 10 : 7;
    int nread = 0, status = 0, failed = 0;
    for (;;)
    {
        int e[10];
        vdm_NASLibioReadData(io, e, per, 0, &nread, &status, &failed);
        if (failed)
            return false;
        if (status == 2)
            return true;
        if (nread == per)
        {
            vdm_NASLibImpl::Grid g;
            g.id = e[0];
            // A system of -1 marks a scalar point; any negative system is stored as 0.
            g.kind = e[1] == -1 ? 2 : 1;
            g.cp = e[1] < 0 ? 0 : e[1];
            if (dbl)
                for (int k = 0; k < 3; k++)
                    g.x[k] = pairDouble(io, 2 + 2 * k, m->swap);
            else
                reals(io, 2, 3, g.x);
            m->gpdt.push_back(g);
        }
        if (status == 1)
            break;
    }
    return skipBlock(io);
}

void buildMesh(vdm_NASLibImpl* m)
{
    /* Grids of the GEOM1 tables carry their ids; without them the grid
       point definitions give the nodes by index, with no ids. */
    if (m->grids.empty() && !m->gpdt.empty())
    {
        // Entries may come in any order, so they are placed by index first; an index outside 1 to
        // count is ignored.
        size_t count = m->gpdt.size();
        std::vector<vdm_NASLibImpl::Grid> byindex(count);
        std::vector<char> seen(count, 0);
        for (const auto& g : m->gpdt)
            if (g.id >= 1 && (size_t)g.id <= count)
            {
                byindex[(size_t)g.id - 1] = g;
                byindex[(size_t)g.id - 1].id = 0;
                seen[(size_t)g.id - 1] = 1;
            }
        // Nodes are kept up to the first gap. Indices 1, 2 and 4 give count 3, the 4 falls
        // outside, and 2 nodes remain.
        size_t n = 0;
        while (n < count && seen[n])
            n++;
        byindex.resize(n);
        m->grids.swap(byindex);
    }
    /* scalar points the element tables declare join grids that carry
       ids; nodes known only by index could not be told apart from them */
    if (!m->grids.empty() && m->grids[0].id != 0)
        for (int id : m->spoints)
        {
            vdm_NASLibImpl::Grid g;
            g.id = id;
            g.cp = 0;
            g.kind = 2;
            g.x[0] = g.x[1] = g.x[2] = 0.0;
            m->grids.push_back(g);
        }
    int n = (int)m->grids.size();
    /* grid ids to node indices; an element naming a grid the file never
       defines is left out rather than pointed at the wrong node */
    std::unordered_map<int, int> index;
    // Node indices count from 1. Nodes without an id are not entered, so no element can refer to
    // them.
    index.reserve((size_t)n);
    for (int i = 0; i < n; i++)
        if (m->grids[(size_t)i].id > 0)
            index[m->grids[(size_t)i].id] = i + 1;
    // Pointers into elems, which must not change until the topology is written.
    std::vector<const vdm_NASLibImpl::Elem*> kept;
    for (const auto& e : m->elems)
    {
        bool known = true;
        for (int g : e.grids)
            if (index.find(g) == index.end())
                known = false;
        if (known)
            kept.push_back(&e);
    }
    m->connect = vis_ConnectBegin();
    vis_ConnectPre(m->connect, 4);
    vis_ConnectDef(m->connect, n, (int)kept.size());
    /* whole arrays at once: per-node calls grow the mesh's storage node by
       node */
    std::vector<double> x((size_t)n * 3);
    std::vector<int> ids((size_t)n);
    for (int i = 0; i < n; i++)
    {
        const vdm_NASLibImpl::Grid& g = m->grids[(size_t)i];
        double* xi = &x[(size_t)i * 3];
        xi[0] = g.x[0];
        xi[1] = g.x[1];
        xi[2] = g.x[2];
        // The systems are complete at this point wherever their block stood in the file, which is
        // why the transformation waits until now.
        if (g.cp > 0)
        {
            auto it = m->systems.find(g.cp);
            if (it != m->systems.end())
                vis_CoordSysLocalToGlobaldv(it->second, g.x, xi);
        }
        ids[(size_t)i] = g.id;
    }
    if (n > 0)
    {
        vis_ConnectSetCoordsArraydv(m->connect, n, (double(*)[3])x.data());
        vis_ConnectSetNodeAssocArray(m->connect, 10, n, ids.data());
    }
    std::vector<int> ix;
    // Elements are numbered by their place in kept, without gaps for the ones left out.
    for (size_t k = 0; k < kept.size(); k++)
    {
        const vdm_NASLibImpl::Elem& e = *kept[k];
        int i = (int)k + 1;
        vis_ConnectSetTopology(m->connect, i, e.shape, e.maxi, 0, 0);
        ix.clear();
        for (int g : e.grids)
            ix.push_back(index[g]);
        vis_ConnectSetElemNode(m->connect, i, ix.data());
        const vdm_NASElemRow& r = vdm_NASElemTable[e.row];
        // Association 10 takes the file's ids for elements as it did for nodes above.
        vis_ConnectSetElemAssoc(m->connect, 10, i, e.id);
        vis_ConnectSetElemAssoc(m->connect, 0, i, r.feature);
        vis_ConnectSetElemAssoc(m->connect, 2, i, e.pid);
        if (e.mid)
            vis_ConnectSetElemAssoc(m->connect, 1, i, e.mid);
        vis_ConnectSetElemAssoc(m->connect, 12, i, r.spec);
    }
}
} // namespace vdm_naslib_detail

using namespace vdm_naslib_detail;

void vdm_NASLib_DecodeKey(const int key[3], int* type, int* variant, int* hint)
{
    // Splits the third key word. 810001 gives hint 8, type 1, variant 1, since 81 is odd; 1020001
    // gives hint 10, type 1, variant 2, since 102 is even. Values up to 10000 are a bare type with
    // no length.
    int w1 = key[0], w2 = key[1], w3 = key[2];
    *hint = 0;
    if (w1 == 65535 && w2 == 65535 && w3 == 65535)
    {
        *type = w3;
        *variant = 0;
        return;
    }
    if (w3 <= 10000)
    {
        *type = w3;
        *variant = 1;
        return;
    }
    *hint = w3 / 100000;
    if ((w3 / 10000) % 2 == 1)
    {
        *type = w3 % 10000;
        *variant = 1;
    }
    else
    {
        *type = w3 % 20000;
        *variant = 2;
    }
}

vdm_NASLib* vdm_NASLibBegin(void)
{
    vdm_NASLib* p = (vdm_NASLib*)calloc(1, sizeof(vdm_NASLib));
    return p;
}

void vdm_NASLibEnd(vdm_NASLib* p)
{
    if (!p)
        return;
    // Deleting the impl closes a file still open, so vdm_NASLibClose need not come first.
    delete p->impl;
    free(p);
}

int vdm_NASLibError(vdm_NASLib* p)
{
    // Reading the error clears it; a second call returns 0.
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vdm_NASLibClose(vdm_NASLib* p)
{
    // The mesh and library handed out by the getters end here, so their pointers must not be used
    // afterwards.
    delete p->impl;
    p->impl = nullptr;
}

void vdm_NASLibOpen(vdm_NASLib* p, const char* path)
{
    p->ierr = 0;
    p->errtext[0] = '\0';
    // The open model is left untouched; vdm_NASLibClose has to come before another open.
    if (p->impl)
    {
        setError(p, SYS_ERROR_OPERATION, "Library already open");
        return;
    }
    // Held locally until the model is complete, so that each early return below frees everything
    // and leaves p->impl null.
    std::unique_ptr<vdm_NASLibImpl> m(new vdm_NASLibImpl);
    m->io = vdm_NASLibioBegin();
    int err = 0;
    vdm_NASLibioOpen(m->io, path, &err);
    // A file that cannot be opened is reported apart from one that opens but has no valid label.
    if (err == SYS_ERROR_FILE)
    {
        char text[256 + 16];
        snprintf(text, sizeof text, "filename= %.240s", path);
        setError(p, SYS_ERROR_FILE, text);
        return;
    }
    int date[3];
    char tape[29], label[9];
    if (err == 0)
        vdm_NASLibioReadLabel(m->io, date, tape, label, &m->version, m->verstext, &err);
    if (err)
    {
        char text[256 + 16];
        snprintf(text, sizeof text, "filename= %.240s", path);
        setError(p, SYS_ERROR_FORMAT, text);
        return;
    }
    // The word size and order must be known before the first block, because the readers choose
    // their entry layouts by them.
    vdm_NASLibioGetParami(m->io, 1, &m->wide);
    vdm_NASLibioGetParami(m->io, 2, &m->swap);
    vdm_NASLibioGetParami(m->io, 3, &m->variant);
    for (;;)
    {
        vdm_NASLibImpl::Block b;
        int header[4], recnum = 0, endflag = 0;
        vdm_NASLibioReadDBHead(m->io, b.name, b.trailer, header, &recnum, &endflag);
        if (endflag)
            break;
        // The block is listed before its data is read and keeps the position a later reader can
        // return to.
        vdm_NASLibioTell(m->io, &b.pos);
        m->blocks.push_back(b);
        bool ok;
        if (isGeom1(b.name))
            ok = readGeom1(m.get());
        else if (isGeom2(b.name))
            ok = readGeom2(m.get());
        else if (strcmp(b.name, "GPDT    ") == 0 || strcmp(b.name, "GPDTS   ") == 0)
            ok = readGPDT(m.get(), b.trailer);
        else if (strcmp(b.name, "CSTM    ") == 0 || strcmp(b.name, "CSTMS   ") == 0)
            ok = readCSTM(m.get(), b.trailer);
        else
            ok = skipBlock(m->io);
        // The loop just stops; the error state of the reader below decides whether the open has
        // failed.
        if (!ok)
            break;
    }
    if (vdm_NASLibioError(m->io))
    {
        setError(p, SYS_ERROR_FORMAT, "IO error");
        return;
    }
    buildMesh(m.get());
    /* the model datasets, declared the way the bulk-data reader declares
       its own: coordinates in double precision, scalar points flagged */
    bool scalar = false;
    for (const auto& g : m->grids)
        if (g.kind == 2)
            scalar = true;
    m->library = vdm_LibraryBegin();
    vdm_LibraryDef(m->library, path, 10);
    /* the model is complete only with nodes and elements; the library
       refuses (and would drop) datasets of no length */
    int nn = 0, ne = 0;
    // With no nodes or no elements the library stays empty, yet the open still succeeds.
    vis_ConnectInq(m->connect, &nn, &ne);
    if (nn > 0 && ne > 0)
        vdm_LibraryDefConnect(m->connect, m->library, 0x01 | (scalar ? 0x02 : 0) | 0x10,
                              0x01 | 0x10 | 0x400);
    // From here on p owns the model.
    p->impl = m.release();
}

int vdm_NASLibNumBlocks(vdm_NASLib* p)
{
    return p->impl ? (int)p->impl->blocks.size() : 0;
}

void vdm_NASLibGetBlock(vdm_NASLib* p, int index, char name[9], int64_t* pos, int trailer[7])
{
    // Defaults for an index out of range or no open file: a blank name, position 0 and a zero
    // trailer.
    memcpy(name, "        ", 9);
    *pos = 0;
    memset(trailer, 0, 7 * sizeof(int));
    if (!p->impl || index < 0 || index >= (int)p->impl->blocks.size())
        return;
    const vdm_NASLibImpl::Block& b = p->impl->blocks[(size_t)index];
    memcpy(name, b.name, 9);
    *pos = b.pos;
    memcpy(trailer, b.trailer, 7 * sizeof(int));
}

int vdm_NASLibFindBlock(vdm_NASLib* p, const char* name)
{
    // The name must be padded to eight characters, as in "GPDT    ". The first block of that name
    // is returned, -1 if there is none.
    if (!p->impl)
        return -1;
    for (size_t i = 0; i < p->impl->blocks.size(); i++)
        if (strcmp(p->impl->blocks[i].name, name) == 0)
            return (int)i;
    return -1;
}

void vdm_NASLibGetVersion(vdm_NASLib* p, float* version, char* text, int* variant, int* wide,
                          int* swap)
{
    // Without an open model the outputs are left as they were. text needs room for 64 characters.
    if (!p->impl)
        return;
    *version = p->impl->version;
    strcpy(text, p->impl->verstext);
    *variant = p->impl->variant;
    *wide = p->impl->wide;
    *swap = p->impl->swap;
}

vis_Connect* vdm_NASLibGetConnect(vdm_NASLib* p)
{
    // The mesh still belongs to the reader.
    return p->impl ? p->impl->connect : nullptr;
}

int vdm_NASLibNumCoordSys(vdm_NASLib* p)
{
    return p->impl ? (int)p->impl->systems.size() : 0;
}

vdm_Library* vdm_NASLibGetLibrary(vdm_NASLib* p)
{
    return p->impl ? p->impl->library : nullptr;
}
