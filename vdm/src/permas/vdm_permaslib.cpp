/* vdm_permaslib.cpp - the PERMAS reader: the library object, the model
 * pass over keyword blocks, sets with their rules, and the model
 * datasets. */
#include "vdm_permaslib.h"
#include "vdm_connorder.h"
#include "vsy_dictionary.h"
#include "vdm_gather.h"
#include "vdm_auxtab.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_globdef.h"
#include "vdm_nametab.h"
#include "vdm_resultdef.h"
#include "vdm_library.h"
#include "vdm_meshdef.h"
#include "vdm_permasinp.h"
#include "vdm_permastab.h"
#include "vdm_plex.h"
#include "vdm_textnum.h"
#include "vdm_readutil.h"
#include "vdm_setdef.h"
#include "vdm_propdef.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_elemdat.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_midside.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_mem.h"
#include "vut_rotate.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <charconv>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Reads a PERMAS text file into a mesh, sets, coordinate systems and named result datasets.
// vdm_PERMASLibOpen makes a model pass that stores entities by user id and notes the places of
// blocks that need the whole model; finish then resolves ids to indices and builds the mesh. After
// that resultPass reads the input once more and declares datasets for the DATA blocks, recording
// where their values lie. The values themselves are parsed when ReadDataset or ReadDatasetCols
// seeks back to those places. A file appended to a PERMAS library shares the primary's
// vdm_PERMASLibState, so the primary must stay open while the appended file is in use.
struct vdm_PERMASLibNode
{
    // rsys is the system id named by the COOR block, 0 when it named none. The coordinates stay as
    // written in that system until finish has resolved the systems and calls
    // vdm_ConnectNodesToGlobal.
    int id, rsys;
    double x[3];
};

// One element with the shape data copied from its type's table row. Its node ids are the n entries
// of the state's conn array that begin at first, already in the library's node order but still
// user ids, not indices.
struct vdm_PERMASLibElem
{
    // namea and nameb hold the type name as two groups of four characters, padded with blanks to
    // eight, in the bytes of two ints; finish passes them on as element associations 31 and 32.
    int id, shape, maxi, maxj, maxk, feature, specific, axisym, namea, nameb;
    // Counted from 0 into conn. Element-node results use the same number as the place of the
    // element's first value, so conn must not be reordered or extended once datasets are declared.
    size_t first;
    int n;
};

/* a node or element set: user ids until the model is finished */
struct vdm_PERMASLibSet
{
    std::string name;
    // The absolute value is the set's position in its vector plus 1 from creation on. resolveSets
    // depends on this when it finds operands by number, so a set may not be moved or removed.
    int number = 0;  /* negative while a rule waits */
    // The two signs carry the operator: minus/minus is AND, plus/minus OR, plus/plus XOR,
    // minus/plus ANDNOT. Set 2 AND set 5 is stored as -2 and -5. Both operands 0 together with a
    // negative number mean the ALL rule.
    int op1 = 0, op2 = 0; /* signed operand numbers of a BOOLEAN rule */
    bool range = false;   /* a RANGE rule: every id from lo to hi */
    // The defaults 0 and -1 make an empty interval; the bounds count only when range is true, and
    // both ends belong to the range.
    int lo = 0, hi = -1;
    // User ids while blocks are read, entity indices from 1 after resolveSets. indicesOf hands
    // this list out as indices, so it may be used on set names only after that step.
    std::vector<int> ids;
};

/* one nodal dataset a DATA block declares: value columns (from 1) and
   the components they fill (from 1) */
struct vdm_PERMASResultEntry
{
    const char* prefix;
    const char* qual[3]; /* names the qualifier table lacks go to the extra text */
    int loc;             /* 0 node, 1 element, 2 element node */
    // Components of the dataset, which may exceed the columns the entry fills: the SFM entries
    // with eight components and six columns leave components 7 and 8 at zero.
    int ncomp;
    // Loops over this list stop at the first 0 and not at the array's end, so an entry may list
    // nine columns at most. comps runs in parallel: column cols[k] of the block goes to component
    // comps[k].
    int cols[10]; /* 0 ends */
    int comps[10];
    /* blocks of these ELTYPEs only (blank-separated); "!" blocks of any
       other type when no earlier entry served them; null any block */
    const char* eltypes;
    int flags; /* 1 element-node values at the corner nodes only, 2 sections:
                  several value sets per element on each line */
};

struct vdm_PERMASResultRow
{
    const char* name;
    // With percol set, entry e serves a block whose COLUMN is e + 1. For CASYS, COLUMN = 2 fills
    // components 4 to 6 of a nine-component DIR_COS dataset, so three blocks of three columns
    // together make up one dataset.
    int percol; /* the block's COLUMN picks the one entry */
    // Must equal the number of initialised entries, eight at most: an entry counted here but not
    // written in the table would have a null prefix and no columns.
    int nentries;
    vdm_PERMASResultEntry entries[8];
};

/* where a block of values lies and how its lines are read */
struct vdm_PERMASResultPiece
{
    std::string file;
    // Taken right after the block's keyword line was read, so a seek here makes the next data line
    // request return the first line of the block.
    int64_t position;
    int line;
    int ncol;
    // Added to the token number of a value. A COMPLEX value takes three tokens, the real part
    // first and the imaginary part third, so 2 steps from the one to the other.
    int part; /* 0, or 2 for the imaginary parts of COMPLEX lines */
    std::string eltype; /* of element-node blocks */
    // Points into the static kResults table, so it stays valid as long as the program runs and
    // nobody frees it.
    const vdm_PERMASResultEntry* entry;
    int sections = 1; /* per element on each line */
};

// What is needed to read one result dataset later. The dataset carries a pointer to this record as
// its object, while the state's results vector owns it; several DATA blocks may add pieces to the
// same record.
struct vdm_PERMASResult
{
    int mode = 0;
    int tokens = 1; /* per value: 3 for COMPLEX lines */
    // 0 plain values, 1 real part, 2 amplitude, 3 imaginary part, 4 phase, 5 real and imaginary
    // side by side. For 5 a value takes two floats, which doubles the room computed from the
    // dataset's length.
    int cplx = 0;   /* complex mode of the dataset */
    int ncomp = 1;
    std::vector<vdm_PERMASResultPiece> pieces;
    /* sectioned datasets: sections per element index from 0 while the
       blocks are met, then each element's first value in units of ncomp
       (element count + 1 entries) when an element has other than one */
    std::vector<int> sect;
    // For elements with 2, 1 and 3 sections and one value set per section the table is 0, 2, 3, 6.
    // With four nodes per element each step is four times as long: 0, 8, 12, 24. An empty table
    // means the plain layout with one section per element.
    std::vector<int64_t> offsets;
};

/* a block whose lines are read once the whole model is known */
struct vdm_PERMASLibNote
{
    // The file is kept by name because the block may lie in an include that has been closed by the
    // time the block is read.
    std::string file;
    int64_t position = 0;
    int line = 0;
    int value = 0;     /* ROTB: system id; NTRSYS: rule (0 ITEM, 1 RANGE) */
    std::string text;  /* NTRSYS: table name; ELSYS: first parameter */
};

/* a GEODAT record: its type, column names (from 1) and values by column
   group (from 1) and place in the group */
struct vdm_PERMASLibGeodat
{
    std::string type;
    std::vector<std::string> cols;
    // The key is (group, place). PREF as the second column name is looked up as group 2, places 0
    // to 2 for x, y and z.
    std::map<std::pair<int, int>, std::string> values;
};

/* entity id -> index from 1 (0 for none), the first of repeated ids
   winning; ids that fill most of their range are looked up in a vector */
struct vdm_PERMASLibIdIndex
{
    bool built = false;
    int64_t lo = 0;
    std::vector<int> dense;
    std::unordered_map<int, int> sparse;

    // Works on any vector whose items have an id member. It may be called again, since the old
    // tables are cleared first. Item i gets index i + 1, which is also its index in the mesh, so
    // the items must not be reordered afterwards.
    template <class V> void build(const V& items)
    {
        built = true;
        dense.clear();
        sparse.clear();
        if (items.empty())
            return;
        // Held in 64 bits so that the span mx - mn cannot overflow when ids lie near both ends of
        // the int range.
        int64_t mn = items[0].id, mx = items[0].id;
        for (const auto& it : items)
        {
            mn = std::min<int64_t>(mn, it.id);
            mx = std::max<int64_t>(mx, it.id);
        }
        lo = mn;
        // The vector is chosen when the span is below twice the item count plus 64. For 1000 nodes
        // the limit is 2064: ids 1 to 2000 span 1999 and use the vector, ids 1 to 100000 use the
        // hash map. This bounds the memory a few widely scattered ids can ask for.
        if (mx - mn < 2 * (int64_t)items.size() + 64)
        {
            dense.assign((size_t)(mx - mn + 1), 0);
            for (size_t i = 0; i < items.size(); i++)
            {
                // A slot already filled is left alone, so the first of two items with the same id
                // keeps it. emplace in the sparse branch has the same effect, and both branches
                // must agree on it.
                int& at = dense[(size_t)(items[i].id - mn)];
                if (!at)
                    at = (int)i + 1;
            }
            return;
        }
        sparse.reserve(items.size());
        for (size_t i = 0; i < items.size(); i++)
            sparse.emplace(items[i].id, (int)i + 1);
    }
    int find(int id) const
    {
        // An empty vector means the map holds the ids. With no items at all both are empty and
        // each id gives 0. The subtraction is done in 64 bits because lo is int64_t.
        if (!dense.empty())
            return id >= lo && id - lo < (int64_t)dense.size() ? dense[(size_t)(id - lo)] : 0;
        auto it = sparse.find(id);
        return it == sparse.end() ? 0 : it->second;
    }
};

// What the passes over the text share. The primary library owns it and deletes it in freeModel; an
// appended library points to the same object and goes on filling its results, load cases, result
// system tables and section tables.
struct vdm_PERMASLibState
{
    std::vector<vdm_PERMASLibNode> nodes;
    std::vector<vdm_PERMASLibElem> elems;
    // User node ids of the elements one after another, never turned into indices: finish
    // translates a copy, and nodeCoords still looks ids up from here.
    std::vector<int> conn;
    std::vector<vdm_PERMASLibSet> sets[2]; /* 0 node, 1 element */
    // Set name to position from 0 in sets. The full name is the key even where the set's own name
    // was cut to 80 characters.
    std::map<std::string, int> setindex[2];
    /* result datasets: their records and the load cases met */
    std::vector<std::unique_ptr<struct vdm_PERMASResult>> results;
    // Keyed by the bit patterns of time, frequency and load factor; the value is the load case
    // number from 1 in order of first appearance.
    std::map<std::array<uint32_t, 3>, int> loadcases;
    // readData consults these names to decide whether the extra columns of DISP, REAK and ACCE
    // rows are wanted.
    std::set<std::string> typesmet; /* element type names of ELEMENT blocks */
    /* situations: CONSTRAINTS, SYSTEM, LOADING, MODIFICATION, RESULTS */
    std::vector<std::array<std::string, 5>> situations;
    int stage = 0;
    int maxrsys = 0; /* highest RSYS id met */
    std::vector<vdm_PERMASLibNote> rotb, ntrsys, elsys, elprop;
    std::map<std::string, vdm_PERMASLibGeodat> geodat;
    // Raised by an ELSYS block whose first parameter is not RSYS, or by a BEAM GEODAT block with a
    // PREF column. finish then calls elemSys and declares the connection with the code for element
    // systems.
    bool needelemsys = false;
    /* NTRSYS tables kept (system per node index from 0); a table equal to
       another refers to it, one equal to the nodes' own systems is dropped */
    std::map<std::string, std::vector<int>> ntrtables;
    // Maps the name of a table that was not kept to the name of an equal one in ntrtables. The
    // target is a key of ntrtables itself, so one lookup step is enough.
    std::map<std::string, std::string> ntralias;
    std::set<std::string> ntrdropped;
    /* ELPROP: "GEODAT MATERIAL" keys and material names to numbers */
    std::map<std::string, int> propkeys, materials;
    // Copied here at the end of the model pass because the result pass compares DATA block systems
    // with it long after the vdm_PERMASLibFinish object is gone.
    std::vector<int> ownsys; /* node association 4 per node index from 0 */
    /* result systems: the datasets whose node system table is being
       filled, that table (-1 where no line gave one), and the tables kept
       as DOF.CID.N:n (n from 1) */
    std::vector<vdm_Dataset*> cidpending;
    std::vector<int> cidtable;
    std::vector<std::vector<int>> cidtables;
    /* element section tables declared, by dataset name */
    struct vsy_Dictionary* sectdict = nullptr;
    int numsect = 0;
    /* node and element indices by id once the model is finished (files
       appended to the library read with them too) */
    vdm_PERMASLibIdIndex nodeindex, elemindex;
    // Set for the main file and its includes alone. Without it the result pass of a primary
    // library is skipped, which spares a second reading of the whole text.
    bool hasdata = false; /* the model pass met a DATA block */
};

namespace vdm_permaslib
{
const char* kOpen = "vdm_PERMASLibOpen";

// Declared apart from its definition because GCC does not accept this attribute after the
// declarator of a definition. With it the compiler checks the arguments after fmt against the
// format text.
void fail(vdm_PERMASLib* p, const char* fn, int code, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;

// Records the code in frame.ierr and reports the text. The block handlers return nothing, so the
// reading loops learn of a failure by testing frame.ierr after each block; a handler that reports
// and returns is therefore enough to stop the open.
void fail(vdm_PERMASLib* p, const char* fn, int code, const char* fmt, ...)
{
    // Longer messages are cut by vsnprintf, which still ends them with a zero byte.
    char text[1400];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    p->frame.ierr = code;
    vut_reportError(fn, code, text);
}

// Finds the table row of an element type name, or null for a type the table lacks. The map is
// filled once, on the first call, and holds pointers into the static table; should a name stand
// there twice, the first row is kept.
const vdm_PERMASElemRow* elemRow(const char* name)
{
    static const std::unordered_map<std::string, const vdm_PERMASElemRow*> table = [] {
        std::unordered_map<std::string, const vdm_PERMASElemRow*> m;
        for (const vdm_PERMASElemRow& r : vdm_PERMASElemTypes)
            m.emplace(r.name, &r);
        return m;
    }();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

std::string param(vdm_PERMASLib* p, int i)
{
    // Copied into a string because the text in place is lost with the next line. A position
    // outside the line gives an empty string, so tests such as param(p, i + 1) == "=" need no
    // range check of their own.
    return vdm_PERMASInpParam(p->inp, i);
}

/* a token as strtol reads it */
int textInt(const char* t)
{
    int v = 0;
    // strtol takes the leading digits and ignores what follows, so 12A gives 12 and a word without
    // digits gives 0. Where a word has to be told from a number, isInt is asked first.
    return vdm_TextFastInt(t, &v) ? v : (int)strtol(t, nullptr, 10);
}

/* a token as strtod reads it: the plain forms without a call, other
   decimal ones through from_chars, which rounds the same, anything else
   (blanks, hexadecimal, infinities, a range error) through strtod */
double textDouble(const char* t)
{
    double v = 0.0;
    if (vdm_TextFastDouble(t, &v))
        return v;
    // Passes over the characters a decimal number may contain. Reaching the end proves there is no
    // blank, hexadecimal prefix or word such as inf in the token, which are the forms from_chars
    // and strtod could treat differently.
    const char* e = t;
    while ((*e >= '0' && *e <= '9') || *e == '.' || *e == '-' || *e == 'E' || *e == 'e' ||
           *e == '+')
        e++;
    // from_chars refuses a leading plus sign that strtod accepts, so +1.5 has to take the slower
    // way.
    if (*e == '\0' && e != t && *t != '+')
    {
        std::from_chars_result r = std::from_chars(t, e, v);
        // An overflow or underflow reports an error code here and falls through to strtod, which
        // then decides on infinity, zero or a denormal value.
        if (r.ec == std::errc() && r.ptr != t)
            return v;
    }
    return strtod(t, nullptr);
}

int toInt(const std::string& s)
{
    return textInt(s.c_str());
}

double toDouble(const std::string& s)
{
    return textDouble(s.c_str());
}

int intParam(vdm_PERMASLib* p, int i)
{
    return textInt(vdm_PERMASInpParam(p->inp, i));
}

double dblParam(vdm_PERMASLib* p, int i)
{
    return textDouble(vdm_PERMASInpParam(p->inp, i));
}

/* skips the data lines of the block just read */
void skipBlock(vdm_PERMASLib* p)
{
    vdm_PERMASInpSkipBlock(p->inp);
}

/* the tokens of the block's next data line; 0 or less at its end */
int dataLine(vdm_PERMASLib* p)
{
    // The input layer gives 0 when a keyword line ends the block and keeps that line for the next
    // keyword request; the end of input gives -1. Callers stop on both alike.
    int n = 0;
    vdm_PERMASInpNextDataLine(p->inp, &n);
    return n;
}

/* "name = value" of a block's parameters: "=" checked with the block's own
   text; false on an error */
bool namedValue(vdm_PERMASLib* p, int count, int i, const char* text, std::string& value)
{
    // In "TYPE = HEXE8" with TYPE at i, the sign stands at i + 1 and the value at i + 2, so i + 1
    // < count asks for room for both. On failure the error is already recorded and the caller just
    // returns.
    if (i + 1 < count && param(p, i + 1) == "=")
    {
        value = param(p, i + 2);
        return true;
    }
    fail(p, kOpen, SYS_ERROR_FILE, "%s", text);
    return false;
}

// Looks a set up by name and creates it empty when it is new, so a COOR, ELEMENT or BOOLEAN line
// may name a set whose own block comes later or never. Returns the position from 0. Creating a set
// can move the vector, so a reference to a set must not be kept across this call.
int findSet(vdm_PERMASLibState* s, int kind, const std::string& name)
{
    auto it = s->setindex[kind].find(name);
    if (it != s->setindex[kind].end())
        return it->second;
    vdm_PERMASLibSet set;
    // Cut here only; setindex keeps the whole name, so two names with the same first 80 characters
    // remain two sets.
    set.name = name.substr(0, 80);
    set.number = (int)s->sets[kind].size() + 1;
    s->sets[kind].push_back(set);
    s->setindex[kind][name] = (int)s->sets[kind].size() - 1;
    return (int)s->sets[kind].size() - 1;
}

void enterComponent(vdm_PERMASLib* p, int count)
{
    char value[VDM_PERMAS_TOKEN];
    // The name is taken when NAME is the first parameter. A file may enter the same component
    // repeatedly, but a second name is an error because one library holds one model.
    if (count >= 1 && param(p, 1) == "NAME")
    {
        if (vdm_PERMASLibParamValue(p, p->inp, count, 1, "ENTER COMPONENT", "NAME", value))
            return;
        if (p->component[0] && strncmp(p->component, value, 80) != 0)
        {
            fail(p, kOpen, SYS_ERROR_FILE, "COMPONENTs %s and %s detected", p->component, value);
            return;
        }
        snprintf(p->component, sizeof p->component, "%.80s", value);
        vis_GPropSetValuec(p->gprop, 3, p->component);
    }
    // A second walk over the parameters that checks TYPE and DOFTYPE. It does not store them; NAME
    // was dealt with above and is stepped over with its sign and value.
    for (int i = 1; i <= count;)
    {
        std::string w = param(p, i);
        if (w == "NAME")
            i += 3;
        else if (w == "TYPE")
        {
            if (vdm_PERMASLibParamValue(p, p->inp, count, i, "ENTER COMPONENT", "TYPE", value))
                return;
            if (strcmp(value, "DISCRETE") != 0 && strcmp(value, "AXISYM") != 0)
            {
                fail(p, kOpen, SYS_ERROR_FILE, "Invalid ENTER COMPONENT TYPE= %s", value);
                return;
            }
            i += 3;
        }
        else if (w == "DOFTYPE")
        {
            if (i == count)
            {
                fail(p, kOpen, SYS_ERROR_FILE, "Invalid ENTER COMPONENT DOFTYPE");
                return;
            }
            if (param(p, i + 1) != "=")
            {
                fail(p, kOpen, SYS_ERROR_FILE, "ENTER COMPONENT DOFTYPE not followed by =");
                return;
            }
            i += 2;
            // Consumes the list of freedom types after the sign. The first word not among them
            // ends the list without being consumed, so the outer loop sees it as the next
            // parameter.
            while (i <= count)
            {
                std::string d = param(p, i);
                if (d != "DISP" && d != "TEMP" && d != "PRES" && d != "POTE" && d != "MATH")
                    break;
                i++;
            }
        }
        else
            i++;
    }
    skipBlock(p);
}

// Reads nodes into the state in file order, which fixes their mesh indices. With NSET the ids also
// go to that set; it is held by position and not by reference, so it does not depend on the vector
// staying in place.
void coor(vdm_PERMASLib* p, int count)
{
    vdm_PERMASLibState* s = p->st;
    int rsys = 0, set = -1;
    for (int i = 1; i <= count;)
    {
        std::string w = param(p, i), v;
        // A name too near the end of the line to have a sign and a value is passed over as an
        // unknown word, while a name with room but without the sign is an error.
        if ((w == "RSYS" || w == "NSET") && i + 2 <= count)
        {
            if (!namedValue(p, count, i,
                            w == "RSYS" ? "COOR RSYS not followed by =" : "COOR NSET not followed by =",
                            v))
                return;
            if (w == "RSYS")
                rsys = toInt(v);
            else
                set = findSet(s, 0, v);
            i += 3;
        }
        else
            i++;
    }
    for (;;)
    {
        int n = 0;
        vdm_PERMASInpNextDataLine(p->inp, &n);
        if (n <= 0)
            return;
        vdm_PERMASLibNode node;
        node.id = intParam(p, 1);
        node.rsys = rsys;
        // Coordinates absent from the line are 0: "7 1.5" gives node 7 at (1.5, 0, 0).
        for (int k = 0; k < 3; k++)
            node.x[k] = k + 2 <= n ? dblParam(p, k + 2) : 0.0;
        if (set >= 0)
            s->sets[0][(size_t)set].ids.push_back(node.id);
        s->nodes.push_back(node);
    }
}

// Reads the elements of one type. The table row supplies shape and dimensions and tells how many
// nodes to expect; the node ids are put into the library's order before they are appended to conn.
// A type the table lacks is still stored, with shape 0 and as many nodes as the line gives.
void element(vdm_PERMASLib* p, int count)
{
    vdm_PERMASLibState* s = p->st;
    std::string type;
    int set = -1;
    for (int i = 1; i <= count;)
    {
        std::string w = param(p, i), v;
        if ((w == "TYPE" || w == "ESET") && i + 2 <= count)
        {
            if (!namedValue(p, count, i,
                            w == "TYPE" ? "ELEMENT TYPE not followed by ="
                                        : "ELEMENT ESET not followed by =",
                            v))
                return;
            if (w == "TYPE")
                type = v;
            else
                set = findSet(s, 1, v);
            i += 3;
        }
        else
            i++;
    }
    if (type.empty())
    {
        fail(p, kOpen, SYS_ERROR_FILE, "ELEMENT TYPE not found");
        return;
    }
    s->typesmet.insert(type);
    char name[9];
    // Filled with blanks first, so HEXE8 becomes "HEXE" and "8" with three blanks. Names longer
    // than eight characters lose the rest. The ninth byte is not used by the two copies below.
    memset(name, ' ', 8);
    memcpy(name, type.c_str(), type.size() < 8 ? type.size() : 8);
    int namea = 0, nameb = 0;
    memcpy(&namea, name, 4);
    memcpy(&nameb, name + 4, 4);
    const vdm_PERMASElemRow* row = elemRow(type.c_str());
    std::vector<int> in, out;
    for (;;)
    {
        int n = 0;
        vdm_PERMASInpNextDataLine(p->inp, &n);
        if (n <= 0)
            return;
        vdm_PERMASLibElem e;
        memset(&e, 0, sizeof e);
        e.id = intParam(p, 1);
        // Token 1 is the element id, the others are its nodes. dataLine counts are at least 1
        // here, so nn cannot be negative.
        int nn = n - 1;
        in.resize((size_t)nn);
        for (int k = 0; k < nn; k++)
            in[(size_t)k] = intParam(p, k + 2);
        if (row)
        {
            e.shape = row->shape;
            e.maxi = row->maxi;
            e.maxj = row->maxj;
            e.maxk = row->maxk;
            e.feature = row->feature;
            e.specific = row->specific;
            e.axisym = row->axisym;
        }
        else
            e.maxi = nn;
        e.namea = namea;
        e.nameb = nameb;
        // Must be noted before the ids are appended below, since it is the place where they will
        // begin.
        e.first = s->conn.size();
        /* the shape decides the node count: a short line leaves node 0,
           which no node has, and fails as an undefined connection */
        int need = nn;
        if (row)
            vis_ElemNodeNum(e.shape, e.maxi, e.maxj, e.maxk, &need);
        if (need < 0)
            need = 0;
        // Brings the list to the length the shape asks for: a type of 8 nodes with 6 on its line
        // gets two zeros, while further tokens on a longer line are dropped.
        in.resize((size_t)need, 0);
        nn = need;
        e.n = nn;
        // Reordering applies to types whose row names an order, and to node counts the order
        // tables can hold; otherwise the ids are stored as read. readResult applies the same order
        // to element-node values, so values and nodes keep matching.
        if (row && row->order != 0 && nn > 0 && nn <= VDM_CONNORDER_MAXNODE)
        {
            out.assign((size_t)nn, 0);
            vdm_ConnOrderApply(p->order, nn, e.shape, row->order, in.data(), out.data());
            s->conn.insert(s->conn.end(), out.begin(), out.end());
        }
        else
            s->conn.insert(s->conn.end(), in.begin(), in.end());
        if (set >= 0)
            s->sets[1][(size_t)set].ids.push_back(e.id);
        s->elems.push_back(e);
    }
}

// Handles NSET (kind 0) and ESET (kind 1). The parameters give the set and its rule, the data
// lines its ids or operands. ITEM and RANGE store user ids or bounds, while ALL and BOOLEAN leave
// a negative number and signed operands for resolveSets, as the entities and the other sets may
// not be complete yet.
void setBlock(vdm_PERMASLib* p, int kind, int count)
{
    vdm_PERMASLibState* s = p->st;
    const char* kw = kind == 0 ? "NSET" : "ESET";
    if (count <= 0)
    {
        fail(p, kOpen, SYS_ERROR_FILE, "%s with no NAME", kw);
        return;
    }
    // Rule codes: 0 ITEM, 1 ALL, 2 RANGE, 3 BOOLEAN. ITEM is the default, and an unknown word
    // leaves the code as it was.
    int set = -1, rule = 0;
    for (int i = 1; i <= count;)
    {
        std::string w = param(p, i);
        if (w == "NAME" && i + 2 <= count)
        {
            char v[VDM_PERMAS_TOKEN];
            if (vdm_PERMASLibParamValue(p, p->inp, count, i, kw, "NAME", v))
                return;
            set = findSet(s, kind, v);
            i += 3;
        }
        else if (w == "RULE" && i + 2 <= count)
        {
            if (param(p, i + 1) != "=")
            {
                fail(p, kOpen, SYS_ERROR_FILE, "%s RULE not followed by =", kw);
                return;
            }
            std::string r = param(p, i + 2);
            rule = r == "ITEM" ? 0 : r == "ALL" ? 1 : r == "RANGE" ? 2 : r == "BOOLEAN" ? 3 : rule;
            i += 3;
        }
        else
            i++;
    }
    if (set < 0)
    {
        fail(p, kOpen, SYS_ERROR_FILE, "%s with no NAME", kw);
        return;
    }
    int range[2] = {0, -1};
    bool haverange = false;
    std::string a, op, b;
    for (;;)
    {
        int n = 0;
        vdm_PERMASInpNextDataLine(p->inp, &n);
        if (n <= 0)
            break;
        // Ids are added to those the set already has, so a set may be built up from several blocks
        // as well as from the NSET and ESET parameters of COOR and ELEMENT.
        if (rule == 0)
            for (int k = 1; k <= n; k++)
            {
                std::string t = param(p, k);
                if (t != ",")
                    s->sets[kind][(size_t)set].ids.push_back(toInt(t));
            }
        else if (rule == 2 && n >= 2)
        {
            // Overwritten by each further line, so the bounds that reach the set are those of the
            // last line with two tokens.
            range[0] = intParam(p, 1);
            range[1] = intParam(p, 2);
            haverange = true;
        }
        else if (rule == 3 && n >= 3)
        {
            // The first and last tokens are the operands; those between are joined without blanks,
            // so "A AND NOT B" gives the operator ANDNOT.
            a = param(p, 1);
            b = param(p, n);
            op.clear();
            for (int k = 2; k < n; k++)
                op += param(p, k);
            op = op.substr(0, 79);
        }
    }
    vdm_PERMASLibSet& st = s->sets[kind][(size_t)set];
    if (rule == 2 && haverange)
    {
        st.range = true;
        st.lo = range[0];
        st.hi = range[1];
    }
    if (rule == 1)
    {
        // The absolute value is taken first so that a second ALL block for the same set cannot
        // turn the number positive again, which would mark the set as resolved.
        st.number = -std::abs(st.number);
        st.op1 = st.op2 = 0;
    }
    else if (rule == 3 && !a.empty())
    {
        // Either call may add a set and move the vector, after which st no longer refers to a
        // valid object. That is why the set is fetched again as me.
        int ia = findSet(s, kind, a), ib = findSet(s, kind, b);
        vdm_PERMASLibSet& me = s->sets[kind][(size_t)set];
        int A = ia + 1, B = ib + 1; /* positions stand for the numbers */
        // Sets at positions 0 and 3 give A = 1 and B = 4, so OR stores 1 and -4. The signs are
        // read back in resolveSets and must be changed in both places together.
        if (op == "AND")
            me.op1 = -A, me.op2 = -B;
        else if (op == "OR")
            me.op1 = A, me.op2 = -B;
        else if (op == "XOR")
            me.op1 = A, me.op2 = B;
        else if (op == "ANDNOT")
            me.op1 = -A, me.op2 = B;
        else
        {
            fail(p, kOpen, SYS_ERROR_FILE, "%s with invalid BOOLEAN value", kw);
            return;
        }
        me.number = -std::abs(me.number);
    }
}

// Stores a record of five texts per data line. NAME is required and its syntax checked, wherever
// it stands among the parameters.
void situation(vdm_PERMASLib* p, int count)
{
    static const char* const kFields[5] = {"CONSTRAINTS", "SYSTEM", "LOADING", "MODIFICATION",
                                           "RESULTS"};
    int at = 0;
    for (int i = 1; i <= count && !at; i++)
        if (param(p, i) == "NAME")
            at = i;
    char value[VDM_PERMAS_TOKEN];
    if (!at)
    {
        fail(p, kOpen, SYS_ERROR_FILE, "SITUATION NAME not found");
        return;
    }
    if (vdm_PERMASLibParamValue(p, p->inp, count, at, "SITUATION", "NAME", value))
        return;
    auto field = [&](const std::string& w) {
        for (int k = 0; k < 5; k++)
            if (w == kFields[k])
                return k;
        return -1;
    };
    for (;;)
    {
        int n = 0;
        vdm_PERMASInpNextDataLine(p->inp, &n);
        if (n <= 0)
            return;
        std::array<std::string, 5> rec;
        // A line may start with a field name or with a leading token that is not one. In "L1
        // SYSTEM = 2 LOADING = 4" the fields are at tokens 2 and 5; without L1 they would be at 1
        // and 4.
        int t = field(param(p, 1)) >= 0 ? 1 : 2;
        for (; t <= n; t += 3)
        {
            if (t + 2 > n)
            {
                fail(p, kOpen, SYS_ERROR_FILE, "Invalid $SITUATION");
                return;
            }
            if (param(p, t + 1) != "=")
            {
                fail(p, kOpen, SYS_ERROR_FILE, "$SITUATION: missing = from dataline");
                return;
            }
            int k = field(param(p, t));
            if (k < 0)
            {
                fail(p, kOpen, SYS_ERROR_FILE, "Invalid $SITUATION data line parameter= %s",
                     param(p, t + 2).c_str());
                return;
            }
            // A field named twice keeps the later value, and one not named stays empty.
            rec[(size_t)k] = param(p, t + 2).substr(0, 79);
        }
        p->st->situations.push_back(rec);
    }
}

/* a system of the data line just read: by the node ids at tokens 2, 4
   and 6 below gidlimit tokens, else by the points at 2-4, 6-8, 10-12 and,
   with 14 tokens, the system those points are given in */
vis_CoordSys* systemOfLine(vdm_PERMASLib* p, int type, int n, int gidlimit)
{
    // The new system belongs to the caller, which has to put it into p->coordsys or end it. Null
    // means the failure is already reported.
    vis_CoordSys* cs = vis_CoordSysBegin();
    if (!cs)
    {
        fail(p, kOpen, SYS_ERROR_MEMORY, "Creation Failure");
        return nullptr;
    }
    int iop = type == 1 ? 0 : 1;
    vis_CoordSysDef(cs, type);
    /* the table the system finds the systems its points or nodes are given
       in, as it is resolved */
    vis_CoordSysSetObject(cs, 1020, p->coordsys);
    // The nodes or points are separated by tokens of their own, hence the steps of two and four.
    // The limit differs by caller: rsysBlock passes 12, the length of a line with three full
    // points, and rotbNotes passes 8.
    if (n < gidlimit)
        vis_CoordSysSetGids(cs, iop, intParam(p, 2), intParam(p, 4), intParam(p, 6));
    else
    {
        double a[3], b[3], c[3];
        for (int k = 0; k < 3; k++)
        {
            a[k] = dblParam(p, 2 + k);
            b[k] = dblParam(p, 6 + k);
            c[k] = dblParam(p, 10 + k);
        }
        // Token 14 is the id of the system the points are given in and 0 stands for none. It may
        // name a system that is defined further on in the file, since resolving waits until
        // finish.
        vis_CoordSysSetPointsdv(cs, iop, a, b, c, n == 14 ? intParam(p, 14) : 0);
    }
    return cs;
}

/* coordinate systems by three nodes or by three points */
void rsysBlock(vdm_PERMASLib* p, int count)
{
    // The line's words choose the type: 1 cartesian, 2 cylindrical, 4 spherical. Without a word
    // the block is cartesian, with several the last one counts, and any other word is an error.
    int type = 1;
    for (int i = 1; i <= count; i++)
    {
        std::string w = param(p, i);
        if (w == "CART")
            type = 1;
        else if (w == "CYL")
            type = 2;
        else if (w == "SPHER")
            type = 4;
        else
        {
            fail(p, kOpen, SYS_ERROR_FILE, "RSYS: Unknown system= %s", w.c_str());
            return;
        }
    }
    for (;;)
    {
        int n = 0;
        vdm_PERMASInpNextDataLine(p->inp, &n);
        if (n <= 0)
            return;
        int id = intParam(p, 1);
        vis_CoordSys* cs = systemOfLine(p, type, n, 12);
        if (!cs)
            return;
        vis_CoordSysSetId(cs, id);
        void* old = nullptr;
        // The table stores pointers, so the system an id had before is ended before the new one
        // takes its place; otherwise it would be lost. The later definition of an id wins.
        vsy_HashTableLookup(p->coordsys, id, &old);
        if (old)
            vis_CoordSysEnd((vis_CoordSys*)old);
        vsy_HashTableInsert(p->coordsys, id, cs);
        // Systems made from ROTB lines are numbered above this value, so they cannot take an id
        // the file's RSYS blocks use.
        p->st->maxrsys = std::max(p->st->maxrsys, id);
    }
}

bool isInt(const std::string& s)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    strtol(s.c_str(), &end, 10);
    // The whole token has to be consumed: 12 and -5 qualify, 12A and a lone minus sign do not.
    return end && *end == '\0';
}

/* the place of the block just begun, its lines passed over for now */
void noteBlock(vdm_PERMASLib* p, std::vector<vdm_PERMASLibNote>& notes, int value,
               const std::string& text)
{
    char file[1024];
    vdm_PERMASLibNote n;
    // Has to come before skipBlock, while the input still stands at the first data line of the
    // block; visitNote seeks to exactly this place.
    vdm_PERMASInpTell(p->inp, file, &n.position, &n.line);
    n.file = file;
    n.value = value;
    n.text = text;
    notes.push_back(n);
    skipBlock(p);
}

void rotbBlock(vdm_PERMASLib* p, int count)
{
    // 0 means that the block names no system and each of its lines defines its own, which is how
    // rotbNotes tells the two forms apart.
    int rsys = 0;
    char v[VDM_PERMAS_TOKEN];
    for (int i = 1; i <= count; i++)
        if (param(p, i) == "RSYS")
        {
            if (vdm_PERMASLibParamValue(p, p->inp, count, i, "ROTB", "RSYS", v))
                return;
            rsys = (int)strtol(v, nullptr, 10);
            // Together with the loop's own step this passes over name, sign and value.
            i += 2;
        }
    noteBlock(p, p->st->rotb, rsys, "");
}

// Notes a table of node systems under its name, cut to 80 characters. The lines have to wait,
// because they may name sets and refer to the systems ROTB gives to the nodes.
void ntrsysBlock(vdm_PERMASLib* p, int count)
{
    std::string name;
    int rule = 0;
    char v[VDM_PERMAS_TOKEN];
    for (int i = 1; i <= count; i++)
    {
        std::string w = param(p, i);
        if (w != "NAME" && w != "RULE")
            continue;
        if (vdm_PERMASLibParamValue(p, p->inp, count, i, "NTRSYS", w.c_str(), v))
            return;
        if (w == "NAME")
            name = std::string(v).substr(0, 80);
        else
            rule = strcmp(v, "RANGE") == 0 ? 1 : 0;
        i += 2;
    }
    noteBlock(p, p->st->ntrsys, rule, name);
}

void elsysBlock(vdm_PERMASLib* p, int count)
{
    // The first parameter tells which form the lines have and is kept as the note's text for
    // elemSys: PREF, REFSYS, REFSYSX and POINTS give vectors, RSYS and other words do not.
    std::string first = count >= 1 ? param(p, 1) : "";
    if (first != "RSYS")
        p->st->needelemsys = true;
    noteBlock(p, p->st->elsys, 0, first);
}

void geodatBlock(vdm_PERMASLib* p, int count)
{
    vdm_PERMASLibGeodat rec;
    rec.type = count >= 1 ? param(p, 1) : "";
    bool incols = false;
    // Column names are the words from CONT up to NODES, without the equals signs; anything before
    // CONT is passed over.
    for (int i = 2; i <= count; i++)
    {
        std::string w = param(p, i);
        if (w == "CONT")
            incols = true;
        else if (w == "NODES")
            incols = false;
        else if (incols && w != "=")
            rec.cols.push_back(w);
    }
    if (rec.type == "BEAM" && std::find(rec.cols.begin(), rec.cols.end(), "PREF") != rec.cols.end())
        p->st->needelemsys = true;
    for (;;)
    {
        int n = 0;
        vdm_PERMASInpNextDataLine(p->inp, &n);
        if (n <= 0)
            return;
        // Records are filed by the line's first token. A name that appears again is refilled from
        // the start, type and columns included.
        vdm_PERMASLibGeodat& r = p->st->geodat[param(p, 1)];
        r.type = rec.type;
        r.cols = rec.cols;
        r.values.clear();
        // Colons separate the column groups. "B1 0.5 0.2 : 1 0 0" stores 0.5 and 0.2 as group 1,
        // places 0 and 1, and then 1, 0, 0 as group 2, places 0 to 2. A NODES token ends the
        // values.
        int group = 1, at = 0;
        for (int t = 2; t <= n; t++)
        {
            std::string w = param(p, t);
            if (w == "NODES")
                break;
            if (w == ":")
            {
                group++;
                at = 0;
                continue;
            }
            r.values[{group, at++}] = w;
        }
    }
}

/* built once the model pass is over: the ids do not change after it */
const vdm_PERMASLibIdIndex& nodeIndex(vdm_PERMASLibState* s)
{
    if (!s->nodeindex.built)
        s->nodeindex.build(s->nodes);
    return s->nodeindex;
}

const vdm_PERMASLibIdIndex& elemIndex(vdm_PERMASLibState* s)
{
    if (!s->elemindex.built)
        s->elemindex.build(s->elems);
    return s->elemindex;
}

/* what the blocks read after the model pass work on */
struct vdm_PERMASLibFinish
{
    vis_Connect* m;
    const vdm_PERMASLibIdIndex* nodeix;
    const vdm_PERMASLibIdIndex* elemix;
    // While rotbNotes runs, a negative entry -k stands for the k-th system made from a line; when
    // it returns each entry is 0 or a real system id.
    std::vector<int> ownsys; /* node association 4 per node index from 0 */
};

/* the lines of a noted block, each handed to line with its token count */
template <class F>
void visitNote(vdm_PERMASLib* p, const vdm_PERMASLibNote& note, F line)
{
    // The file is opened on top of the input stack and always popped again, also after an error,
    // so that the reading before the visit can go on where it was. An error raised by line ends
    // the visit before the next line is handled.
    vdm_PERMASInpPushFile(p->inp, note.file.c_str());
    vdm_PERMASInpSeek(p->inp, note.line, note.position, SEEK_SET);
    for (;;)
    {
        int n = 0;
        vdm_PERMASInpNextDataLine(p->inp, &n);
        if (n <= 0 || p->frame.ierr)
            break;
        line(n);
    }
    vdm_PERMASInpPopFile(p->inp);
}

/* the indices (from 1) a token names: an id, or the members of a set */
void indicesOf(vdm_PERMASLib* p, int kind, const vdm_PERMASLibIdIndex& index,
               const std::string& token, std::vector<int>& out, bool* isset)
{
    out.clear();
    auto s = p->st->setindex[kind].find(token);
    *isset = false;
    // A token that reads as an integer is always an id, even if a set bears that number as its
    // name.
    if (!isInt(token) && s != p->st->setindex[kind].end())
    {
        *isset = true;
        // These are indices because finish calls resolveSets before the notes are read; before
        // that they would be user ids.
        out = p->st->sets[kind][(size_t)s->second].ids;
        return;
    }
    // An id no entity has leaves the list empty and is not reported, so such a line has no effect.
    if (int i = index.find(toInt(token)))
        out.push_back(i);
}

/* the mesh's query table, made once: element data and systems by nodes
   need it */
vis_GridFun* gridFun(vdm_PERMASLib* p)
{
    // Needs the mesh, so it gives null before finish has created it. freeModel ends the table
    // together with the model.
    if (!p->gridfun && p->own)
    {
        p->gridfun = vis_GridFunBegin();
        if (p->gridfun)
            vis_ConnectGridFun(p->own, p->gridfun);
    }
    return p->gridfun;
}

vis_ElemDat* elemVectors(vdm_PERMASLib* p)
{
    // Made at the first element that gets a direction or a rotation. finish tests p->elemvec when
    // it declares the connection, so element properties and element systems must be handled before
    // that.
    if (!p->elemvec && gridFun(p))
    {
        p->elemvec = vis_ElemDatBegin();
        if (!p->elemvec)
            return nullptr;
        vis_ElemDatPre(p->elemvec, 4);
        vis_ElemDatDef(p->elemvec, (int)p->st->elems.size(), 4, 0, 1);
        vis_ElemDatSetObject(p->elemvec, VIS_GRIDFUN, p->gridfun);
    }
    return p->elemvec;
}

void nodeCoords(vdm_PERMASLibFinish& f, int id, double x[3])
{
    x[0] = x[1] = x[2] = 0.0;
    // Takes a user id. For an id that is not in the model the origin stays as the answer.
    int n = f.nodeix->find(id);
    if (!n)
        return;
    double c[1][3];
    vis_ConnectCoordsdv(f.m, 1, &n, c);
    for (int k = 0; k < 3; k++)
        x[k] = c[0][k];
}

/* the direction from each element's first node to a point */
void pointElems(vdm_PERMASLib* p, vdm_PERMASLibFinish& f, const std::vector<int>& elems,
                const double pt[3])
{
    // Called for a PREF point, either from a BEAM record or from an ELSYS block. The vector is
    // stored as data of the element.
    vis_ElemDat* d = elemVectors(p);
    if (!d)
        return;
    for (int e : elems)
    {
        double x[3], v[3];
        const vdm_PERMASLibElem& el = p->st->elems[(size_t)e - 1];
        // conn holds user ids, which is what nodeCoords expects; an element without nodes passes 0
        // instead of reading conn beyond its own entries.
        nodeCoords(f, el.n > 0 ? p->st->conn[el.first] : 0, x);
        for (int k = 0; k < 3; k++)
            v[k] = pt[k] - x[k];
        vis_ElemDatSetDatadv(d, e, 0, v);
        // The value -4 in association 4 marks the stored vector as a direction; elemSys writes -18
        // for a rotation vector.
        vis_ConnectSetElemAssoc(f.m, 4, e, -4);
    }
}

// Each line gives elements a property number. A property stands for one pair of GEODAT and
// MATERIAL names: the first line with a pair creates the property object, later lines look it up.
// A BEAM record with a PREF column also yields the direction vectors of the elements.
void elemProp(vdm_PERMASLib* p, vdm_PERMASLibFinish& f, const vdm_PERMASLibNote& note)
{
    vdm_PERMASLibState* s = p->st;
    std::vector<int> elems;
    visitNote(p, note, [&](int n) {
        bool isset = false;
        indicesOf(p, 1, *f.elemix, param(p, 1), elems, &isset);
        std::string geo, mat;
        for (int t = 2; t <= n;)
        {
            std::string w = param(p, t);
            // A recognised name is followed by its sign and value, hence the step of 3; other
            // tokens are passed over one at a time.
            if ((w == "GEODAT" || w == "MATERIAL") && t + 2 <= n)
            {
                (w == "GEODAT" ? geo : mat) = param(p, t + 2);
                t += 3;
            }
            else
                t++;
        }
        int matno = 0;
        // The substitute words keep the key below complete when a name is absent, so elements with
        // a GEODAT and no material share one property, and their material number stays 0.
        if (mat.empty())
            mat = "__ZIDNOMAT__";
        else
        {
            auto it = p->st->materials.find(mat);
            if (it == p->st->materials.end())
                it = p->st->materials.emplace(mat, (int)p->st->materials.size() + 1).first;
            matno = it->second;
        }
        bool named = !geo.empty();
        if (!named)
            geo = "__ZIDNOGEODAT__";
        bool haveref = false;
        double ref[3] = {0, 0, 0};
        auto g = s->geodat.find(geo);
        // The place of PREF among the column names gives the group in which its coordinates stand.
        // If it is the second column, x, y and z are group 2, places 0 to 2; a coordinate not
        // given counts as 0.
        if (g != s->geodat.end() && g->second.type == "BEAM")
            for (size_t k = 0; k < g->second.cols.size(); k++)
                if (g->second.cols[k] == "PREF")
                {
                    haveref = true;
                    for (int c = 0; c < 3; c++)
                    {
                        auto v = g->second.values.find({(int)k + 1, c});
                        ref[c] = v == g->second.values.end() ? 0.0 : toDouble(v->second);
                    }
                    break;
                }
        std::string key = geo + " " + mat;
        auto pk = p->st->propkeys.find(key);
        vis_EProp* ep = nullptr;
        int number = 0;
        if (pk == p->st->propkeys.end())
        {
            // The number is also the property's key in p->eprop. Since keys are not removed from
            // propkeys, size plus 1 is a number no earlier pair has.
            number = (int)p->st->propkeys.size() + 1;
            p->st->propkeys.emplace(key, number);
            ep = vis_EPropBegin();
            if (!ep)
            {
                fail(p, kOpen, SYS_ERROR_MEMORY, "Creation Failure");
                return;
            }
            vsy_HashTableInsert(p->eprop, number, ep);
            if (named)
            {
                vis_EPropSetName(ep, geo.substr(0, 80).c_str());
                vis_EPropSetId(ep, number);
            }
        }
        else
        {
            number = pk->second;
            void* v = nullptr;
            // The lookup can leave null, when the property was removed below for want of a
            // feature; the test of ep further down covers this.
            vsy_HashTableLookup(p->eprop, number, &v);
            ep = (vis_EProp*)v;
        }
        for (int e : elems)
        {
            // Association 2 records the number only when the line names a set, association 3 in
            // both cases.
            if (isset)
                vis_ConnectSetElemAssoc(f.m, 2, e, number);
            vis_ConnectSetElemAssoc(f.m, 3, e, number);
        }
        if (ep && !elems.empty())
        {
            // The first element of the line decides the feature for the whole property. With
            // feature 0 the object is ended and taken out of the table, so the table keeps no
            // pointer to it.
            int feature = s->elems[(size_t)elems[0] - 1].feature;
            if (feature)
            {
                vis_EPropDef(ep, feature);
                vis_EPropSetValuei(ep, 0, matno);
            }
            else
            {
                vis_EPropEnd(ep);
                vsy_HashTableRemove(p->eprop, number);
            }
        }
        if (haveref)
            pointElems(p, f, elems, ref);
    });
}

void rotbNotes(vdm_PERMASLib* p, vdm_PERMASLibFinish& f)
{
    vdm_PERMASLibState* s = p->st;
    std::vector<vis_CoordSys*> made;
    std::vector<int> nodes;
    for (const vdm_PERMASLibNote& note : s->rotb)
        visitNote(p, note, [&](int n) {
            bool isset = false;
            indicesOf(p, 0, *f.nodeix, param(p, 1), nodes, &isset);
            int sys = note.value;
            if (!sys)
            {
                vis_CoordSys* cs = systemOfLine(p, 1, n, 8);
                if (!cs)
                    return;
                made.push_back(cs);
                sys = -(int)made.size();
            }
            // A block with RSYS does not replace a system that a node named singly already has. A
            // line that names a set, or that defines its own system, replaces whatever was there.
            for (int i : nodes)
                if (isset || note.value == 0 || f.ownsys[(size_t)i - 1] == 0)
                    f.ownsys[(size_t)i - 1] = sys;
        });
    for (size_t c = 0; c < made.size(); c++)
    {
        int id = s->maxrsys + (int)c + 1;
        vis_CoordSysSetId(made[c], id);
        void* old = nullptr;
        vsy_HashTableLookup(p->coordsys, id, &old);
        if (old)
            vis_CoordSysEnd((vis_CoordSys*)old);
        vsy_HashTableInsert(p->coordsys, id, made[c]);
    }
    for (int& v : f.ownsys)
        if (v < 0)
            v = s->maxrsys - v;
}

// Builds a full system table for each NTRSYS block and avoids keeping copies: a table equal to the
// nodes' own systems is recorded as dropped, one equal to an earlier table as an alias. ownsys
// must be final at this point, so rotbNotes has to run first.
void ntrsysNotes(vdm_PERMASLib* p, vdm_PERMASLibFinish& f)
{
    vdm_PERMASLibState* s = p->st;
    int nn = (int)s->nodes.size();
    std::vector<int> nodes;
    for (const vdm_PERMASLibNote& note : s->ntrsys)
    {
        std::vector<int> table((size_t)nn, 0);
        visitNote(p, note, [&](int n) {
            // The last token is the system for the whole line, either an id or ROTB. With ROTB
            // each node takes its own system instead of one common number.
            std::string last = param(p, n);
            bool own = last == "ROTB";
            int sys = own ? 0 : toInt(last);
            auto give = [&](int i) { table[(size_t)i - 1] = own ? f.ownsys[(size_t)i - 1] : sys; };
            for (int t = 1; t < n; t++)
            {
                std::string w = param(p, t);
                if (w == ":")
                    break;
                if (w == ",")
                    continue;
                // Under the ITEM rule each token up to the colon is a node id or the name of a
                // node set; commas are passed over.
                if (note.value == 0)
                {
                    bool isset = false;
                    indicesOf(p, 0, *f.nodeix, w, nodes, &isset);
                    for (int i : nodes)
                        give(i);
                    continue;
                }
                std::string next = param(p, t + 1);
                // Under the RANGE rule tokens are taken in pairs: in "1 10 : 5" nodes 1 to 10 get
                // system 5. An id directly before the colon is a range of one, so in "7 : 5" node
                // 7 alone gets it.
                int lo = toInt(w), hi = t + 1 < n && next != ":" ? toInt(next) : lo;
                // Steps over the second id of a pair, also when both are equal as in "5 5 : 2"; a
                // lone id must not take the colon with it, since the colon ends the loop.
                if (hi != lo || next != ":")
                    t++;
                /* walked over the nodes, not the ids: a range may be huge */
                for (int k = 0; k < nn; k++)
                    if (s->nodes[(size_t)k].id >= lo && s->nodes[(size_t)k].id <= hi)
                        give(k + 1);
            }
        });
        if (p->frame.ierr)
            return;
        if (table == f.ownsys)
        {
            s->ntrdropped.insert(note.text);
            continue;
        }
        bool same = false;
        // Comparing with kept tables only makes an alias point straight to a stored one, never to
        // another alias.
        for (const auto& kv : s->ntrtables)
            if (kv.second == table)
            {
                s->ntralias[note.text] = kv.first;
                same = true;
                break;
            }
        if (!same)
            s->ntrtables[note.text] = table;
    }
}

/* x, y, z at tokens t to t+2, or the node at token t */
void pointOfTokens(vdm_PERMASLib* p, vdm_PERMASLibFinish& f, int t, bool node, double x[3])
{
    if (node)
    {
        nodeCoords(f, intParam(p, t), x);
        return;
    }
    for (int k = 0; k < 3; k++)
        x[k] = dblParam(p, t + k);
}

void toGlobal(vdm_PERMASLib* p, int sys, double x[3])
{
    void* v = nullptr;
    // System 0 and ids that are not in the table leave the point as it is. The conversion needs
    // resolved systems, which finish provides before it calls elemSys.
    if (sys)
        vsy_HashTableLookup(p->coordsys, sys, &v);
    if (!v)
        return;
    // The local values are copied first because x is also where the result goes.
    double l[3] = {x[0], x[1], x[2]};
    vis_CoordSysLocalToGlobaldv((vis_CoordSys*)v, l, x);
}

void unit(double v[3])
{
    // A vector of length zero is left unchanged rather than divided by zero.
    double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0)
        for (int k = 0; k < 3; k++)
            v[k] /= l;
}

void cross(const double a[3], const double b[3], double c[3])
{
    // The components are written one by one while a and b are still being read, so c must be a
    // different array from both.
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

// Turns the ELSYS lines into one vector per element: a direction for PREF, a rotation vector for
// REFSYS, REFSYSX and POINTS. Lines of other forms are checked for a valid element or set name and
// otherwise left alone. It runs after the systems are resolved, as points may be given in one of
// them.
bool elemSys(vdm_PERMASLib* p, vdm_PERMASLibFinish& f)
{
    vis_ElemDat* d = elemVectors(p);
    if (!d)
    {
        fail(p, kOpen, SYS_ERROR_MEMORY, "Creation Failure");
        return false;
    }
    std::vector<int> elems;
    for (const vdm_PERMASLibNote& note : p->st->elsys)
    {
        const std::string& kind = note.text;
        bool pref = kind == "PREF";
        bool triad = kind == "REFSYS" || kind == "REFSYSX" || kind == "POINTS";
        visitNote(p, note, [&](int n) {
            std::string t1 = param(p, 1);
            bool isset = false;
            // Catches a word that is neither a number nor a known element set. An unknown number
            // passes this test and then selects no element.
            if (!isInt(t1) && !p->st->setindex[1].count(t1))
            {
                fail(p, kOpen, SYS_ERROR_FILE, "Invalid ELSYS data= %s", t1.c_str());
                return;
            }
            if (!pref && !triad)
                return;
            indicesOf(p, 1, *f.elemix, t1, elems, &isset);
            if (pref)
            {
                double pt[3];
                // Fewer than four tokens mean a node id at token 2, otherwise the coordinates
                // stand at tokens 2 to 4. A line of six tokens names the system of the point in
                // the last one.
                pointOfTokens(p, f, 2, n < 4, pt);
                if (n >= 4 && n == 6)
                    toGlobal(p, intParam(p, 6), pt);
                pointElems(p, f, elems, pt);
                return;
            }
            for (int e : elems)
            {
                double m[9];
                int axi = p->st->elems[(size_t)e - 1].axisym == 1;
                if (axi)
                {
                    double a[3], b[3];
                    // Two points by coordinates stand at tokens 2, 3 and 5, 6 with a colon at 4; a
                    // colon already at token 3 means two node ids at 2 and 4. Eight tokens add a
                    // system id for both points.
                    bool xy = param(p, 3) != ":" && n >= 6;
                    if (xy)
                    {
                        a[0] = dblParam(p, 2), a[1] = dblParam(p, 3), a[2] = 0;
                        b[0] = dblParam(p, 5), b[1] = dblParam(p, 6), b[2] = 0;
                        if (n == 8)
                            toGlobal(p, intParam(p, 8), a), toGlobal(p, intParam(p, 8), b);
                    }
                    else
                    {
                        pointOfTokens(p, f, 2, true, a);
                        pointOfTokens(p, f, 4, true, b);
                    }
                    double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
                    unit(e1);
                    // For axisymmetric elements the rows are the unit direction from a to b, that
                    // direction turned by 90 degrees in the x-y plane, and z. From (0, 0) to (0,
                    // 2) the first row is (0, 1, 0) and the second (-1, 0, 0).
                    double r[9] = {e1[0], e1[1], e1[2], -e1[1], e1[0], 0, 0, 0, 1};
                    memcpy(m, r, sizeof m);
                }
                else
                {
                    double q[3][3];
                    bool nodes = n < 12;
                    for (int k = 0; k < 3; k++)
                    {
                        // Node ids stand at tokens 2, 4, 6, points at 2-4, 6-8, 10-12, so the step
                        // from one to the next is two or four tokens.
                        pointOfTokens(p, f, 2 + (nodes ? 2 : 4) * k, nodes, q[k]);
                        if (!nodes && n == 14)
                            toGlobal(p, intParam(p, 14), q[k]);
                    }
                    double e1[3], w[3], e2[3], e3[3];
                    for (int k = 0; k < 3; k++)
                        e1[k] = q[1][k] - q[0][k], w[k] = q[2][k] - q[0][k];
                    unit(e1);
                    // The first axis runs from point 1 to point 2, the third is normal to the
                    // plane of the three points, and the second completes a right-handed system,
                    // lying on the side of point 3. The crossing order decides those signs: points
                    // (0,0,0), (1,0,0), (0,1,0) give the x, y and z axes.
                    cross(e1, w, e3);
                    unit(e3);
                    cross(e3, e1, e2);
                    for (int k = 0; k < 3; k++)
                        m[k] = e1[k], m[3 + k] = e2[k], m[6 + k] = e3[k];
                }
                double rv[3];
                // The nine numbers hold the axes as rows; the rotation is stored as three numbers
                // so that it fits the same element data as the direction vectors.
                vut_rotMatToVec(m, rv);
                vis_ElemDatSetDatadv(d, e, 0, rv);
                vis_ConnectSetElemAssoc(f.m, 4, e, -18);
            }
        });
        if (p->frame.ierr)
            return false;
    }
    return true;
}

void parameterBlock(vdm_PERMASLib* p)
{
    for (;;)
    {
        int n = 0;
        vdm_PERMASInpNextDataLine(p->inp, &n);
        if (n <= 0)
            return;
        // Lines before the ANALYSIS line are ignored, and once it is found the rest of the block
        // is skipped. The name stands at token 3, after the sign; one the table lacks leaves
        // analysis, physics and nonlinear at 0.
        if (param(p, 1) != "ANALYSIS")
            continue;
        std::string a = param(p, 3);
        for (const vdm_PERMASAnalysisRow& r : vdm_PERMASAnalyses)
            if (a == r.name)
            {
                p->analysis = r.kind;
                p->physics = r.physics;
                p->nonlinear = r.nonlinear;
            }
        skipBlock(p);
        return;
    }
}

/* ids to indices, then ALL and BOOLEAN rules in sweeps until none waits */
bool resolveSets(vdm_PERMASLib* p, int kind, const vdm_PERMASLibIdIndex& index, int total)
{
    // total is the number of entities, which an ALL set is filled with. No set is added while this
    // runs, so the references into the vector stay valid.
    std::vector<vdm_PERMASLibSet>& sets = p->st->sets[kind];
    for (vdm_PERMASLibSet& s : sets)
    {
        std::vector<int> ix;
        if (s.range)
        {
            /* walked over the entities, not the ids: a range may be huge;
               a repeated id counts once, at its first entity */
            size_t n = kind == 0 ? p->st->nodes.size() : p->st->elems.size();
            for (size_t i = 0; i < n; i++)
            {
                int id = kind == 0 ? p->st->nodes[i].id : p->st->elems[i].id;
                // The comparison with the index lets a repeated id through just once, at the
                // entity the index gives for it. The bounds are inclusive.
                if (id >= s.lo && id <= s.hi && index.find(id) == (int)i + 1)
                    ix.push_back((int)i + 1);
            }
        }
        for (int id : s.ids)
        {
            // Ids that no entity has are dropped without a report. Ids listed twice stay twice in
            // an ITEM set, while the BOOLEAN branch below removes repetitions.
            if (int i = index.find(id))
                ix.push_back(i);
        }
        s.ids.swap(ix);
    }
    bool waiting = true;
    // Each sweep settles the sets whose operands are settled. A set that refers to one further on
    // in the vector is done in a later sweep. The loop ends when nothing waits, or when a sweep
    // settled nothing because sets refer to each other in a circle.
    for (bool progress = true; progress && waiting;)
    {
        progress = false;
        waiting = false;
        for (vdm_PERMASLibSet& s : sets)
        {
            if (s.number >= 0)
                continue;
            // Operand 0 counts as ready, so an ALL set is settled in the first sweep. A
            // non-negative number marks a set whose ids are final indices.
            auto ready = [&](int op) {
                return op == 0 || sets[(size_t)std::abs(op) - 1].number >= 0;
            };
            if (!ready(s.op1) || !ready(s.op2))
            {
                waiting = true;
                continue;
            }
            if (s.op1 == 0 && s.op2 == 0)
            {
                s.ids.clear();
                for (int i = 1; i <= total; i++)
                    s.ids.push_back(i);
            }
            else
            {
                // Bit 1 says the index is in the first set, bit 2 that it is in the second. The
                // map yields the indices in ascending order and without repetitions.
                std::map<int, int> mark;
                for (int i : sets[(size_t)std::abs(s.op1) - 1].ids)
                    mark[i] |= 1;
                for (int i : sets[(size_t)std::abs(s.op2) - 1].ids)
                    mark[i] |= 2;
                s.ids.clear();
                for (const auto& kv : mark)
                {
                    // With A = {1, 2} and B = {2, 3} the marks are 1, 3 and 2 for indices 1, 2 and
                    // 3. AND takes mark 3 and gives {2}; ANDNOT takes mark 1 and gives {1}; OR
                    // takes each and gives {1, 2, 3}; XOR takes marks 1 and 2 and gives {1, 3}.
                    bool take = s.op1 < 0 && s.op2 < 0   ? kv.second == 3
                                : s.op1 < 0 && s.op2 > 0 ? kv.second == 1
                                : s.op1 > 0 && s.op2 < 0 ? true
                                                         : (kv.second == 1 || kv.second == 2);
                    if (take)
                        s.ids.push_back(kv.first);
                }
                s.op1 = s.op2 = 0;
            }
            // Turning the number positive is what releases the sets that wait for this one, so it
            // has to come after the ids are in place.
            s.number = -s.number;
            progress = true;
        }
    }
    if (waiting)
    {
        fail(p, kOpen, SYS_ERROR_FILE, "Unable to resolve set dependencies");
        return false;
    }
    return true;
}

// Ends what the last open made and sets the pointers to null, so it may be called at any time,
// also on a half-built model. The hash tables themselves survive, emptied, for the next open; Term
// ends them. A library with a primary ends neither the mesh nor the state, since those are
// borrowed.
void freeModel(vdm_PERMASLib* p)
{
    /* files appended read through this model: they go first */
    vdm_LibFrameCloseChain(&p->frame);
    /* an appended file's model is its primary's */
    bool owner = !p->primary;
    vsy_HashTable* tables[4] = {p->nodesets, p->elemsets, p->coordsys, p->eprop};
    for (int k = 0; k < 4; k++)
    {
        vsy_HashTable* t = tables[k];
        if (!t)
            continue;
        // Iteration ends at the first null value. The tables hold bare pointers, so the objects
        // have to be ended here before the table is cleared; the position k in the array tells
        // which type they are.
        vsy_HashTableInitIter(t);
        for (;;)
        {
            int key = 0;
            void* v = nullptr;
            vsy_HashTableNextIter(t, &key, &v);
            if (!v)
                break;
            if (k < 2)
                vis_IdTranEnd((vis_IdTran*)v);
            else if (k == 2)
                vis_CoordSysEnd((vis_CoordSys*)v);
            else
                vis_EPropEnd((vis_EProp*)v);
        }
        vsy_HashTableClear(t);
    }
    if (p->inp)
    {
        vdm_PERMASInpCloseAll(p->inp);
        vdm_PERMASInpEnd(p->inp);
    }
    p->inp = nullptr;
    if (p->frame.library)
        vdm_LibraryEnd(p->frame.library);
    p->frame.library = nullptr;
    // The mesh stays alive when frame.mode2 is set or when it belongs to the primary; in both
    // cases just the pointer is dropped.
    if (p->own && !p->frame.mode2 && owner)
        vis_ConnectEnd(p->own);
    p->own = nullptr;
    p->frame.connect = p->frame.inuse = nullptr;
    if (p->gprop)
        vis_GPropEnd(p->gprop);
    p->gprop = nullptr;
    // The element data was given the grid function table as an object, so it is ended before that
    // table.
    if (p->elemvec)
        vis_ElemDatEnd(p->elemvec);
    p->elemvec = nullptr;
    if (p->gridfun)
        vis_GridFunEnd(p->gridfun);
    p->gridfun = nullptr;
    // The section tables hang on the state, so they must be released before the state is deleted,
    // and by the owner alone.
    if (owner && p->st && p->st->sectdict)
    {
        vsy_DictionaryInitIter(p->st->sectdict);
        for (;;)
        {
            char* key = nullptr;
            void* v = nullptr;
            vsy_DictionaryNextIter(p->st->sectdict, &key, &v);
            if (!key)
                break;
            if (v)
                vis_IdTranEnd((vis_IdTran*)v);
        }
        vsy_DictionaryEnd(p->st->sectdict);
    }
    // Deletes the result records as well. Datasets keep bare pointers to them, which is why the
    // library with its datasets was ended further up.
    if (owner)
        delete p->st;
    p->st = nullptr;
    p->frame.numnode = p->frame.numelem = p->frame.numdataset = 0;
}

bool progress(vdm_PERMASLib* p)
{
    // The callback may set frame.abort; the flag is cleared here so that one request stops one
    // step. False tells the caller to stop, and what that means is up to the caller: readData
    // skips its block, Open returns.
    if (p->frame.progress)
        p->frame.progress(p, p->frame.progressdata);
    if (p->frame.abort)
    {
        p->frame.abort = 0;
        return false;
    }
    return true;
}

/* the result blocks read, by layout: one entry per dataset, or with
   percol one entry per COLUMN of the block */
const vdm_PERMASResultRow kResults[] = {
    {"ACCE", 0, 3, {{"A", {"", "", ""}, 0, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, nullptr, 0},
      {"UNKNOWN", {"RATE_TWIST_ACCEL", "", ""}, 0, 1, {7}, {1}, nullptr, 0},
      {"A", {"FLUID", "", ""}, 0, 1, {8}, {1}, nullptr, 0}}},
    {"ACCPOTE", 0, 2, {{"UNKNOWN", {"ACC_MAGPOT", "", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0},
      {"UNKNOWN", {"ACC_ELECPOT", "", ""}, 0, 1, {4}, {1}, nullptr, 0}}},
    {"CADEF", 1, 6, {{"UNKNOWN", {"DEF_COUNTER", "", ""}, 0, 1, {1}, {1}, nullptr, 0},
      {"UNKNOWN", {"DEF_TYPE", "", ""}, 0, 1, {1}, {1}, nullptr, 0},
      {"UNKNOWN", {"DOF_FAM_TYPE", "", ""}, 0, 1, {1}, {1}, nullptr, 0},
      {"UNKNOWN", {"ISOLATION_TYPE", "", ""}, 0, 1, {1}, {1}, nullptr, 0},
      {"UNKNOWN", {"KINK_ANGLE", "", ""}, 0, 1, {1}, {1}, nullptr, 0},
      {"UNKNOWN", {"DOUBLET_TYPE", "", ""}, 0, 1, {1}, {1}, nullptr, 0}}},
    {"INICADEF", 1, 6, {{"UNKNOWN", {"INITIAL", "DEF_COUNTER", ""}, 0, 1, {1}, {1}, nullptr, 0},
      {"UNKNOWN", {"INITIAL", "DEF_TYPE", ""}, 0, 1, {1}, {1}, nullptr, 0},
      {"UNKNOWN", {"INITIAL", "DOF_FAM_TYPE", ""}, 0, 1, {1}, {1}, nullptr, 0},
      {"UNKNOWN", {"INITIAL", "ISOLATION_TYPE", ""}, 0, 1, {1}, {1}, nullptr, 0},
      {"UNKNOWN", {"INITIAL", "KINK_ANGLE", ""}, 0, 1, {1}, {1}, nullptr, 0},
      {"UNKNOWN", {"INITIAL", "DOUBLET_TYPE", ""}, 0, 1, {1}, {1}, nullptr, 0}}},
    {"CADISP", 0, 2, {{"GAP", {"NORMAL", "", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0},
      {"GAP", {"SHEAR", "", ""}, 0, 3, {4, 5, 6}, {1, 2, 3}, nullptr, 0}}},
    {"CAFRATIO", 0, 4, {{"UNKNOWN", {"EFF_FRIC_COEFF", "", ""}, 0, 1, {1}, {1}, nullptr, 0},
      {"UNKNOWN", {"PERCENT_SATUR_STICK_FORC", "", ""}, 0, 1, {2}, {1}, nullptr, 0},
      {"UNKNOWN", {"PERCENT_SLIP_SATUR_DEFICIT", "", ""}, 0, 1, {3}, {1}, nullptr, 0},
      {"UNKNOWN", {"SLIP_FORC_DECL_ANGLE", "", ""}, 0, 1, {4}, {1}, nullptr, 0}}},
    {"CAFWORK", 0, 1, {{"ENERGY", {"FRICTION", "", ""}, 0, 1, {1}, {1}, nullptr, 0}}},
    {"CAFWORKDENS", 0, 1, {{"ENERGY_DENSITY", {"FRICTION", "", ""}, 0, 1, {1}, {1}, nullptr, 0}}},
    {"CAGAPS", 0, 1, {{"GAP", {"NORMAL", "MAG", ""}, 0, 1, {1}, {1}, nullptr, 0}}},
    {"CAGAPV", 0, 2, {{"GAP", {"NORMAL", "", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0},
      {"GAP", {"TANG", "", ""}, 0, 3, {4, 5, 6}, {1, 2, 3}, nullptr, 0}}},
    {"CAGGEO", 0, 1, {{"UNKNOWN", {"NADIR_VECTOR", "", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"INICAGEO", 0, 1, {{"UNKNOWN", {"INITIAL", "NADIR_VECTOR", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"CAPRES", 0, 2, {{"PRES", {"CONTACT", "", ""}, 0, 1, {1}, {1}, nullptr, 0},
      {"UNKNOWN", {"FRICTION_SHEAR_VECTOR", "", ""}, 0, 3, {2, 3, 4}, {1, 2, 3}, nullptr, 0}}},
    {"CAPRESV", 0, 2, {{"TRAC", {"CONTACT", "NORMAL", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0},
      {"TRAC", {"CONTACT", "SHEAR", ""}, 0, 3, {4, 5, 6}, {1, 2, 3}, nullptr, 0}}},
    {"CAREAK", 0, 2, {{"FORCE", {"NORMAL", "CONTACT", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0},
      {"FORCE", {"CONTACT", "SHEAR", ""}, 0, 3, {4, 5, 6}, {1, 2, 3}, nullptr, 0}}},
    {"CAREL", 0, 2, {{"D", {"NORMAL", "CONTACT", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0},
      {"D", {"CONTACT", "TANG", ""}, 0, 3, {4, 5, 6}, {1, 2, 3}, nullptr, 0}}},
    {"CAVELO", 0, 2, {{"V", {"NORMAL", "CONTACT", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0},
      {"V", {"CONTACT", "TANG", ""}, 0, 3, {4, 5, 6}, {1, 2, 3}, nullptr, 0}}},
    {"COORCHANGE", 0, 1, {{"X", {"CHANGE", "", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"COORMOD", 0, 1, {{"X", {"MOD", "", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"CUTTINGFLUX", 0, 2, {{"UNKNOWN", {"", "", ""}, 0, 1, {1}, {1}, nullptr, 0},
      {"UNKNOWN", {"DIFF", "", ""}, 0, 1, {2}, {1}, nullptr, 0}}},
    {"CARESI", 0, 2, {{"R", {"NORMAL", "CONTACT", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0},
      {"R", {"CONTACT", "TANG", ""}, 0, 3, {4, 5, 6}, {1, 2, 3}, nullptr, 0}}},
    {"CASTATE", 0, 1, {{"STAT", {"CONTACT", "", ""}, 0, 1, {1}, {1}, nullptr, 0}}},
    {"CASYS", 1, 3, {{"DIR_COS", {"NORMAL", "CONTACT", ""}, 0, 9, {1, 2, 3}, {1, 2, 3}, nullptr, 0},
      {"DIR_COS", {"NORMAL", "CONTACT", ""}, 0, 9, {1, 2, 3}, {4, 5, 6}, nullptr, 0},
      {"DIR_COS", {"NORMAL", "CONTACT", ""}, 0, 9, {1, 2, 3}, {7, 8, 9}, nullptr, 0}}},
    {"INICASYS", 1, 3, {{"DIR_COS", {"NORMAL", "CONTACT", "INITIAL"}, 0, 9, {1, 2, 3}, {1, 2, 3}, nullptr, 0},
      {"DIR_COS", {"NORMAL", "CONTACT", "INITIAL"}, 0, 9, {1, 2, 3}, {4, 5, 6}, nullptr, 0},
      {"DIR_COS", {"NORMAL", "CONTACT", "INITIAL"}, 0, 9, {1, 2, 3}, {7, 8, 9}, nullptr, 0}}},
    {"INIPTSYS", 1, 3, {{"DIR_COS", {"INITIAL", "PRETENSION", ""}, 0, 9, {1, 2, 3}, {1, 2, 3}, nullptr, 0},
      {"DIR_COS", {"INITIAL", "PRETENSION", ""}, 0, 9, {1, 2, 3}, {4, 5, 6}, nullptr, 0},
      {"DIR_COS", {"INITIAL", "PRETENSION", ""}, 0, 9, {1, 2, 3}, {7, 8, 9}, nullptr, 0}}},
    {"INITHREADSYS", 1, 3, {{"DIR_COS", {"INITIAL", "THREAD", ""}, 0, 9, {1, 2, 3}, {1, 2, 3}, nullptr, 0},
      {"DIR_COS", {"INITIAL", "THREAD", ""}, 0, 9, {1, 2, 3}, {4, 5, 6}, nullptr, 0},
      {"DIR_COS", {"INITIAL", "THREAD", ""}, 0, 9, {1, 2, 3}, {7, 8, 9}, nullptr, 0}}},
    {"INIPTDEF", 1, 3, {{"UNKNOWN", {"INITIAL", "PRETENSION", "DEF_TYPE"}, 0, 1, {1}, {1}, nullptr, 0},
      {"UNKNOWN", {"INITIAL", "PRETENSION", "DEP_TYPE"}, 0, 1, {1}, {1}, nullptr, 0},
      {"UNKNOWN", {"INITIAL", "PRETENSION", "ISOLATION_TYPE"}, 0, 1, {1}, {1}, nullptr, 0}}},
    {"CAGEOUPRESI", 0, 1, {{"R", {"CONTACT", "", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"DISP", 0, 5, {{"D", {"", "", ""}, 0, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, nullptr, 0},
      {"UNKNOWN", {"TWIST", "", ""}, 0, 1, {7}, {1}, nullptr, 0},
      {"D", {"FLUID", "", ""}, 0, 1, {8}, {1}, nullptr, 0},
      {"D", {"SCALAR", "", ""}, 0, 1, {9}, {1}, nullptr, 0},
      {"THICKNESS", {"INC", "", ""}, 0, 1, {10}, {1}, nullptr, 0}}},
    {"DIVA", 0, 1, {{"UNKNOWN", {"DIVA", "", ""}, 2, 1, {1}, {1}, nullptr, 0}}},
    {"EFFCREEPSTRN", 0, 1, {{"E", {"EFF", "CREEP", ""}, 2, 1, {1}, {1}, nullptr, 0}}},
    {"EFFCREEPSTRS", 0, 1, {{"S", {"EFF", "CREEP", ""}, 2, 1, {1}, {1}, nullptr, 0}}},
    {"EFFELASSTRN", 0, 1, {{"E", {"EFF", "ELAST", ""}, 2, 1, {1}, {1}, nullptr, 0}}},
    {"EFFELASSTRS", 0, 1, {{"S", {"EFF", "ELAST", ""}, 2, 1, {1}, {1}, nullptr, 0}}},
    {"EFFPLASTSTRN", 0, 1, {{"E", {"EFF", "PLAST", ""}, 2, 1, {1}, {1}, nullptr, 0}}},
    {"EFRATIO", 0, 1, {{"UNKNOWN", {"FILL_RATIO", "", ""}, 1, 1, {1}, {1}, nullptr, 0}}},
    {"ESRAD", 0, 1, {{"POWER", {"SOUND", "", ""}, 1, 1, {1}, {1}, nullptr, 0}}},
    {"ESOUNDRADD", 0, 1, {{"POWER_DENSITY", {"SOUND", "", ""}, 1, 1, {1}, {1}, nullptr, 0}}},
    {"ETEMP", 0, 1, {{"TEMP", {"", "", ""}, 2, 1, {1}, {1}, nullptr, 0}}},
    {"GKCLOSURE", 0, 1, {{"UNKNOWN", {"GASKET_CLOSURE", "", ""}, 2, 1, {1}, {1}, nullptr, 0}}},
    {"GKPRESSURE", 0, 1, {{"PRES", {"GASKET", "", ""}, 2, 1, {1}, {1}, nullptr, 0}}},
    {"EMIS", 0, 3, {{"S", {"VONMISES", "MAXIMUM", ""}, 1, 1, {1}, {1}, nullptr, 0},
      {"S", {"VONMISES", "MEAN", ""}, 1, 1, {2}, {1}, nullptr, 0},
      {"S", {"VONMISES", "MINIMUM", ""}, 1, 1, {3}, {1}, nullptr, 0}}},
    {"ELCHARGE", 0, 1, {{"Q", {"", "", ""}, 2, 1, {1}, {1}, nullptr, 0}}},
    {"ELCURR", 0, 1, {{"J", {"", "", ""}, 2, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"ELFIELDST", 0, 1, {{"ELEC_FIELD", {"", "", ""}, 2, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"ELFLUXD", 0, 1, {{"ELEC_FLUX", {"", "", ""}, 2, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"MAFIELDST", 0, 1, {{"MAG_FIELD", {"", "", ""}, 2, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"MAFORCE", 0, 1, {{"FORCE", {"MAG", "", ""}, 2, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"MAFLUXD", 0, 1, {{"MAG_FLUX", {"", "", ""}, 2, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"ELFORCE", 0, 1, {{"UNKNOWN", {"ELEC_FORCE", "", ""}, 2, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"EKIN", 0, 1, {{"KE", {"", "", ""}, 1, 1, {1}, {1}, nullptr, 0}}},
    {"EKINVOL", 0, 1, {{"KE_DENSITY", {"", "", ""}, 1, 1, {1}, {1}, nullptr, 0}}},
    {"EKINMASS", 0, 1, {{"UNKNOWN", {"KINETIC_ENERGY_PER_MASS", "", ""}, 1, 1, {1}, {1}, nullptr, 0}}},
    {"ELSE", 0, 1, {{"SE", {"", "", ""}, 1, 1, {1}, {1}, nullptr, 0}}},
    {"ELSEVOL", 0, 1, {{"SE_DENSITY", {"", "", ""}, 1, 1, {1}, {1}, nullptr, 0}}},
    {"ELSEMASS", 0, 1, {{"UNKNOWN", {"STRAIN_ENERGY_PER_MASS", "", ""}, 1, 1, {1}, {1}, nullptr, 0}}},
    {"ELEMENTCOG", 0, 1, {{"X", {"COG", "", ""}, 1, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"HEATFLUX", 0, 1, {{"HEAT_FLUX", {"MAG", "", ""}, 1, 1, {1}, {1}, nullptr, 0}}},
    {"HEATFLUXDENS", 0, 1, {{"UNKNOWN", {"HEAT_FLUX_DENS", "", ""}, 1, 1, {1}, {1}, nullptr, 0}}},
    {"INICAGAPS", 0, 1, {{"GAP", {"INITIAL", "", ""}, 0, 1, {1}, {1}, nullptr, 0}}},
    {"FLUIDNORMAL", 0, 1, {{"UNKNOWN", {"FLUID", "NORMAL", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"INICAGAPV", 0, 2, {{"GAP", {"INITIAL", "NORMAL", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0},
      {"GAP", {"INITIAL", "TANG", ""}, 0, 3, {4, 5, 6}, {1, 2, 3}, nullptr, 0}}},
    {"INICASTATE", 0, 1, {{"STAT", {"INITIAL", "CONTACT", ""}, 0, 1, {1}, {1}, nullptr, 0}}},
    {"NPSTRAIN", 0, 1, {{"E", {"", "", ""}, 0, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, nullptr, 0}}},
    {"NPSTRESS", 0, 1, {{"S", {"", "", ""}, 0, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, nullptr, 0}}},
    {"POTE", 0, 2, {{"MAG_POT", {"", "", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0},
      {"ELEC_POT", {"", "", ""}, 0, 1, {4}, {1}, nullptr, 0}}},
    {"PRES", 0, 1, {{"PRES", {"", "", ""}, 0, 1, {1}, {1}, nullptr, 0}}},
    {"YIELDLIMIT", 0, 1, {{"S", {"YIELD", "", ""}, 0, 1, {1}, {1}, nullptr, 0}}},
    {"PTFORCE", 0, 1, {{"FORCE", {"PRETENSION", "", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"SFSMOOTHING", 0, 1, {{"UNKNOWN", {"SURF_SMOOTHING", "", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"SFSYSTEM", 0, 1, {{"UNKNOWN", {"NORMAL", "SURF", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"SNDPARTVEL", 0, 1, {{"V", {"SOUND", "", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"SNDPARTVMAG", 0, 1, {{"V", {"SOUND", "MAG", ""}, 0, 1, {1}, {1}, nullptr, 0}}},
    {"PRINSTRAIN", 0, 2, {{"E", {"PRINCIPAL", "", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0},
      {"DIR_COS", {"PRINCIPAL", "STRAIN", ""}, 0, 9, {4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, nullptr, 0}}},
    {"PRINSTRESS", 0, 2, {{"S", {"PRINCIPAL", "", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0},
      {"DIR_COS", {"PRINCIPAL", "STRESS", ""}, 0, 9, {4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, nullptr, 0}}},
    {"REAK", 0, 5, {{"R", {"", "", ""}, 0, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, nullptr, 0},
      {"UNKNOWN", {"BIMOMENT", "", ""}, 0, 1, {7}, {1}, nullptr, 0},
      {"PRES", {"FLUID", "", ""}, 0, 1, {8}, {1}, nullptr, 0},
      {"R", {"SCALAR", "", ""}, 0, 1, {9}, {1}, nullptr, 0},
      {"UNKNOWN", {"THICK_CHANGE_FORCE", "", ""}, 0, 1, {10}, {1}, nullptr, 0}}},
    {"CUTTINGFORCE", 0, 5, {{"FORCE", {"CUTTING", "", ""}, 0, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, nullptr, 0},
      {"UNKNOWN", {"CUTTING", "", ""}, 0, 1, {7}, {1}, nullptr, 0},
      {"PRES", {"FLUID", "CUTTING", ""}, 0, 1, {8}, {1}, nullptr, 0},
      {"R", {"SCALAR", "CUTTING", ""}, 0, 1, {9}, {1}, nullptr, 0},
      {"UNKNOWN", {"THICK_CHANGE_FORCE", "CUTTING", ""}, 0, 1, {10}, {1}, nullptr, 0}}},
    {"REAKD", 0, 3, {{"R", {"DEP_DOFS", "", ""}, 0, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, nullptr, 0},
      {"UNKNOWN", {"BIMOMENT", "DEP_DOFS", ""}, 0, 1, {7}, {1}, nullptr, 0},
      {"PRES", {"FLUID", "DEP_DOFS", ""}, 0, 1, {8}, {1}, nullptr, 0}}},
    {"STRESSRES", 0, 8,
     {{"SFM", {"NORMAL", "", ""}, 2, 1, {1}, {1}, "FLA2 FLA3", 1},
      {"SFM", {"", "", ""}, 2, 8, {1, 4, 5, 6, 2, 3}, {1, 2, 3, 4, 5, 6}, "BECOS BECOC BETAC BECOP", 1},
      {"UNKNOWN", {"BIMOMENT", "", ""}, 2, 1, {7}, {1}, "BECOP", 1},
      {"SFM", {"", "", ""}, 2, 8, {1, 4, 5, 6, 2, 3}, {1, 2, 3, 4, 5, 6}, "FSCPIPE2 FDPIPE2", 1},
      {"PRES", {"FLUID", "", ""}, 2, 1, {7}, {1}, "FSCPIPE2 FDPIPE2", 1},
      {"SFM", {"", "", ""}, 1, 8, {1, 2, 3, 6, 7, 8, 5, 4}, {1, 2, 3, 4, 5, 6, 7, 8},
       "QUAD4 QUAD4S SHELL3 SHELL4 TRIA3 TRIA3K TRIA3S", 0},
      {"SFM", {"", "", ""}, 2, 3, {1, 2, 3}, {1, 2, 3},
       "DAMP3 X1DAMP3 X2DAMP3 SPRING3 X1STIFF3 X2STIFF3", 0},
      {"SFM", {"", "", ""}, 2, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6},
       "DAMP6 X1DAMP6 X2DAMP6 SPRING6 X1STIFF6 X2STIFF6", 0}}},
    {"TEMP", 0, 2, {{"TEMP", {"", "", ""}, 0, 1, {1}, {1}, nullptr, 0},
      {"TEMP", {"INC", "", ""}, 0, 1, {2}, {1}, nullptr, 0}}},
    {"NFRATIO", 0, 1, {{"UNKNOWN", {"FILLING_RATIO", "", ""}, 0, 1, {1}, {1}, nullptr, 0}}},
    {"NPGRADTEMP", 0, 1, {{"TEMP_GRAD", {"", "", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"NPHEATFLOW", 0, 1, {{"HEAT_FLOW", {"", "", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"VELO", 0, 3, {{"V", {"", "", ""}, 0, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, nullptr, 0},
      {"UNKNOWN", {"RATE_TWIST_VEL", "", ""}, 0, 1, {7}, {1}, nullptr, 0},
      {"V", {"FLUID", "", ""}, 0, 1, {8}, {1}, nullptr, 0}}},
    {"VELPOTE", 0, 2, {{"UNKNOWN", {"VEL_MAGPOT", "", ""}, 0, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0},
      {"UNKNOWN", {"VEL_ELECPOT", "", ""}, 0, 1, {4}, {1}, nullptr, 0}}},
    {"X_ELPRINCMP", 0, 1, {{"S", {"PRINCIPAL", "", ""}, 2, 3, {1, 2, 3}, {1, 2, 3}, nullptr, 0}}},
    {"X_ELSTRAIN", 0, 2,
     {{"E", {"", "", ""}, 1, 6, {1, 2, 3, 4, 5}, {1, 2, 4, 5, 6}, "SHELL3 SHELL4", 2},
      {"E", {"", "", ""}, 2, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, "!", 2}}},
    {"X_ELSTRESS", 0, 2,
     {{"S", {"", "", ""}, 1, 6, {1, 2, 3, 4, 5}, {1, 2, 4, 5, 6}, "SHELL3 SHELL4", 2},
      {"S", {"", "", ""}, 2, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, "!", 2}}},
    {"X_BACKSTRESS", 0, 2,
     {{"S", {"BACK", "", ""}, 1, 6, {1, 2, 3, 4, 5}, {1, 2, 4, 5, 6}, "SHELL3 SHELL4", 2},
      {"S", {"BACK", "", ""}, 2, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, "!", 2}}},
    {"X_CREEPSTRN", 0, 2,
     {{"E", {"CREEP", "", ""}, 1, 6, {1, 2, 3, 4, 5}, {1, 2, 4, 5, 6}, "SHELL3 SHELL4", 2},
      {"E", {"CREEP", "", ""}, 2, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, "!", 2}}},
    {"X_ELASSTRN", 0, 2,
     {{"E", {"ELAST", "", ""}, 1, 6, {1, 2, 3, 4, 5}, {1, 2, 4, 5, 6}, "SHELL3 SHELL4", 2},
      {"E", {"ELAST", "", ""}, 2, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, "!", 2}}},
    {"X_PLASTSTRN", 0, 2,
     {{"E", {"PLAST", "", ""}, 1, 6, {1, 2, 3, 4, 5}, {1, 2, 4, 5, 6}, "SHELL3 SHELL4", 2},
      {"E", {"PLAST", "", ""}, 2, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, "!", 2}}},
    {"X_TOTALSTRN", 0, 2,
     {{"E", {"TOT", "", ""}, 1, 6, {1, 2, 3, 4, 5}, {1, 2, 4, 5, 6}, "SHELL3 SHELL4", 2},
      {"E", {"TOT", "", ""}, 2, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, "!", 2}}},
    {"X_INISTRN", 0, 2,
     {{"E", {"INITIAL", "", ""}, 1, 6, {1, 2, 3, 4, 5}, {1, 2, 4, 5, 6}, "SHELL3 SHELL4", 2},
      {"E", {"INITIAL", "", ""}, 2, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, "!", 2}}},
    {"X_ELVE", 0, 1, {{"UNKNOWN", {"TEST_INFO", "", ""}, 1, 1, {1}, {1}, nullptr, 0}}},
};

// Lets floats serve as ordered map keys by exact value, with no rounding or NaN trouble. The copy
// through memcpy avoids reading a float object through an integer pointer.
uint32_t bitsOf(float v)
{
    uint32_t b;
    memcpy(&b, &v, 4);
    return b;
}

/* the result system of the pending datasets: none beyond the nodes' own,
   one kept before, or a new table of its own */
void dofCid(vdm_PERMASLib* p)
{
    vdm_PERMASLibState* s = p->st;
    if (s->cidpending.empty())
        return;
    const std::vector<int>& t = s->cidtable;
    // A -1 in the gathered table says that no line named the node, and it fits any system. {3, -1,
    // 0} is covered by {3, 7, 0} but not by {4, 7, 0}.
    auto covers = [&](const std::vector<int>& by) {
        for (size_t i = 0; i < t.size(); i++)
            if (t[i] != -1 && t[i] != by[i])
                return false;
        return true;
    };
    std::string link = "DOF.CID.N";
    // The order of preference is the nodes' own systems, then the first kept table that fits, then
    // a new one. New tables are called DOF.CID.N:1, DOF.CID.N:2 and so on, in step with their
    // place in cidtables.
    if (!covers(s->ownsys))
    {
        size_t b = 0;
        while (b < s->cidtables.size() && !covers(s->cidtables[b]))
            b++;
        link += ":" + std::to_string(b + 1);
        if (b == s->cidtables.size())
        {
            s->cidtables.push_back(t);
            vdm_Dataset* d = vdm_DatasetBegin();
            if (d)
            {
                vdm_DatasetDef(d, link.c_str(), (int64_t)t.size(), (int)t.size(), 1, SYS_INTEGER);
                // Kind -2 together with the table number in integer 1 is how
                // vdm_PERMASLibReadDataset recognises such a dataset and finds its table.
                vdm_DatasetSetKind(d, -2);
                vdm_DatasetSetInt(d, 1, (int)b + 1);
                vdm_LibraryAppendDataset(p->frame.library, d);
            }
        }
    }
    for (vdm_Dataset* d : s->cidpending)
        vdm_DatasetAddAttributec(d, "Link.Cid", link.c_str());
    // Clearing both makes the next block start a table of its own, and a second call without new
    // datasets does nothing.
    s->cidpending.clear();
    s->cidtable.clear();
}

/* a DATA block's result system per node of its lines, -1 elsewhere; the
   lines are read to the block's end */
void blockSystems(vdm_PERMASLib* p, const std::string& rsys, std::vector<int>& out)
{
    vdm_PERMASLibState* s = p->st;
    size_t nn = s->nodes.size();
    out.assign(nn, -1);
    const std::vector<int>* per = nullptr;
    std::string name = rsys;
    // A name that was found equal to another table is replaced before the search, as its own table
    // was not kept.
    auto alias = s->ntralias.find(name);
    if (alias != s->ntralias.end())
        name = alias->second;
    auto table = s->ntrtables.find(name);
    if (table != s->ntrtables.end())
        per = &table->second;
    else if (rsys == "ROTB" || s->ntrdropped.count(rsys))
        per = &s->ownsys;
    // Reached with per null when the parameter is a plain number; then each node on the block's
    // lines gets that system.
    int fixed = per ? 0 : toInt(rsys);
    const vdm_PERMASLibIdIndex& nodeix = nodeIndex(s);
    // This consumes the data lines, so the caller must have taken the block's place with Tell
    // before and must not skip the block afterwards.
    while (dataLine(p) > 0)
    {
        int i = nodeix.find(intParam(p, 1));
        if (i)
            out[(size_t)i - 1] = per ? (*per)[(size_t)i - 1] : fixed;
    }
}

/* word is one of the blank-separated names of list */
bool listed(const char* list, const std::string& word)
{
    if (word.empty())
        return false;
    // A hit counts if it begins at the start or after a blank and ends at a blank or the end. In
    // "QUAD4 QUAD4S" the word QUAD4S is found at the second name, while QUAD is refused at both.
    // The empty word is turned away above because strstr would find it everywhere.
    for (const char* at = strstr(list, word.c_str()); at; at = strstr(at + 1, word.c_str()))
        if ((at == list || at[-1] == ' ') && (at[word.size()] == ' ' || at[word.size()] == '\0'))
            return true;
    return false;
}

/* a DATA block: its datasets declared (or found) and its place noted */
void readData(vdm_PERMASLib* p, int count)
{
    // The parameters decide which datasets the block feeds; for each fitting table entry a dataset
    // is created, or an existing one of the same name is extended by a piece. The lines are then
    // skipped or read for section counts or result systems, but their values are left for
    // readResult. A DATA type without a row in kResults is skipped.
    vdm_PERMASLibState* s = p->st;
    std::string name = param(p, 1);
    const vdm_PERMASResultRow* row = nullptr;
    for (const vdm_PERMASResultRow& r : kResults)
        if (name == r.name)
            row = &r;
    if (!row)
    {
        skipBlock(p);
        return;
    }
    // Lets a progress callback ask for the name of the quantity being read through
    // vdm_PERMASLibGetString.
    snprintf(p->keyword, sizeof p->keyword, "%s", name.c_str());
    if (!progress(p))
    {
        skipBlock(p);
        return;
    }
    int lpat = 1, mode = 0, ncol = 0, cplx = 0, tokens = 1, column = 0;
    std::string eltype, rsys;
    std::vector<vdm_Dataset*> nodal; /* datasets of the block's nodal entries */
    bool served = false;             /* an entry was declared for the block */
    std::vector<std::pair<vdm_PERMASResult*, int>> sectioned; /* with their sections */
    bool haveTime = false, haveFreq = false, haveLoad = false, orig = true;
    float time = 0, freq = 0, load = 0;
    char v[VDM_PERMAS_TOKEN];
    // Known names come as name, sign, value and move the index by 3; other words move it by 1. A
    // known name without sign or value is an error that stops the open.
    for (int i = 2; i <= count;)
    {
        std::string w = param(p, i);
        static const char* const kNamed[] = {"DTYPE", "LPAT",  "TIME",   "FREQUENCY",
                                             "LD.SCAL.FAC.", "MODE", "NCOL", "COLUMN",
                                             "RSYS",  "DATTYPE", "ELTYPE"};
        bool named = false;
        for (const char* k : kNamed)
            named = named || w == k;
        if (!named)
        {
            i++;
            continue;
        }
        if (vdm_PERMASLibParamValue(p, p->inp, count, i, "DATA", w.c_str(), v))
            return;
        if (w == "DTYPE")
            orig = strcmp(v, "ORIG") == 0;
        else if (w == "LPAT")
            lpat = atoi(v);
        else if (w == "TIME")
            haveTime = true, time = strtof(v, nullptr);
        else if (w == "FREQUENCY")
            haveFreq = true, freq = strtof(v, nullptr);
        else if (w == "LD.SCAL.FAC.")
            haveLoad = true, load = strtof(v, nullptr);
        else if (w == "MODE")
            mode = atoi(v);
        else if (w == "NCOL")
            ncol = atoi(v);
        else if (w == "COLUMN")
            column = atoi(v);
        else if (w == "ELTYPE")
            eltype = v;
        else if (w == "RSYS")
        {
            /* a table dropped for matching the nodes' own systems is those */
            std::string r = v;
            rsys = r;
            // Accepted are ROTB, a table that was kept, aliased or dropped, and a plain number.
            // Anything else would have no systems to give to the nodes.
            if (r != "ROTB" && !s->ntrtables.count(r) && !s->ntralias.count(r) &&
                !s->ntrdropped.count(r) && !isInt(r))
            {
                fail(p, kOpen, SYS_ERROR_FILE, "RSYS: Unknown system= %s", v);
                return;
            }
        }
        else if (w == "DATTYPE")
        {
            std::string d = v;
            // Negative codes stand for blocks that hold a single part of a complex result; the
            // dataset code is the value without its sign. A COMPLEX block gets 5 for side-by-side
            // storage when convention bit 0x100000 is set, otherwise 1, which makes two datasets
            // further down.
            cplx = d == "IMAG" ? -3 : d == "AMPLITUDE" ? -2 : d == "PHASE" ? -4 : 0;
            if (d == "COMPLEX")
            {
                tokens = 3;
                cplx = (p->frame.convention & 0x100000) ? 5 : 1;
            }
        }
        i += 3;
    }
    if (!orig)
    {
        skipBlock(p);
        return;
    }
    int lc = 0;
    if (haveTime || haveFreq || haveLoad)
    {
        // A frequency block with a mode number uses that number as its load case. Otherwise blocks
        // with the same time, frequency and load factor share a number: times 0.1, 0.2 and 0.1 get
        // 1, 2 and 1. A block without these three keeps 0.
        if (haveFreq && mode != 0)
            lc = mode;
        else
        {
            std::array<uint32_t, 3> key = {bitsOf(time), bitsOf(freq), bitsOf(load)};
            auto it = s->loadcases.find(key);
            if (it == s->loadcases.end())
                it = s->loadcases.emplace(key, (int)s->loadcases.size() + 1).first;
            lc = it->second;
        }
    }
    char file[1024];
    int64_t position = 0;
    int line = 0;
    // Must be called before a data line is read, since the pieces recorded below are reopened at
    // this place.
    vdm_PERMASInpTell(p->inp, file, &position, &line);
    /* twist, fluid and thickness entries of these rows only where the file
       has elements that carry them */
    bool gated = name == "DISP" || name == "REAK" || name == "ACCE";
    auto met = [&](std::initializer_list<const char*> types) {
        for (const char* t : types)
            if (s->typesmet.count(t))
                return true;
        return false;
    };
    for (int e = 0; e < row->nentries; e++)
    {
        const vdm_PERMASResultEntry& en = row->entries[e];
        if (row->percol && e + 1 != column)
            continue;
        // An entry marked "!" is passed over once an earlier entry has served the block, so it
        // acts as the remaining case. Entries with a type list need the block's ELTYPE in that
        // list, and entries with null take any block.
        if (en.eltypes && strcmp(en.eltypes, "!") == 0 ? served
            : en.eltypes && !listed(en.eltypes, eltype))
            continue;
        // The index has the same sense in the three rows: 1 is the twist or bimoment column, 2 the
        // fluid column, 3 a scalar column that is not taken, 4 the thickness column. Files may
        // announce these columns although no element uses them.
        if (gated && ((e == 1 && !met({"BECOP", "BEAM2W"})) || (e == 2 && !met({"FSCPIPE2"})) ||
                      e == 3 ||
                      (e == 4 && !met({"TRIMS3", "TRIMS6", "QUAMS4", "QUAMS8", "QUAMS9"}))))
            continue;
        bool used = false;
        // An entry counts when at least one of its columns exists in the block. DISP with NCOL = 6
        // thus yields the six-component dataset and none of the entries for columns 7 to 10.
        for (int k = 0; en.cols[k]; k++)
            used = used || en.cols[k] <= ncol;
        if (!used)
            continue;
        served = true;
        int sections = 1;
        if (en.flags & 2)
        {
            int pts = 1, ncols = 0;
            const vdm_PERMASElemRow* er = en.loc == 2 ? elemRow(eltype.c_str()) : nullptr;
            if (en.loc == 2 && !er)
                continue;
            if (er)
                vis_ElemNodeNum(er->shape, er->maxi, er->maxj, er->maxk, &pts);
            while (ncols < 10 && en.cols[ncols])
                ncols++;
            // The sections follow from the number of columns: 48 columns for an element type of 4
            // nodes and 6 values make 48 / (4 * 6) = 2. Element values count as one point. Less
            // than one full section leaves the entry undeclared.
            sections = pts > 0 && ncols > 0 ? ncol / (pts * ncols) : 0;
            if (tokens == 3)
                sections /= 2;
            if (sections < 1)
                continue;
        }
        int prefix = -1, nqual = 0, qual[3];
        std::string extra;
        vdm_DatasetPrefixCode(en.prefix, &prefix);
        for (int q = 0; q < 3; q++)
            if (en.qual[q][0])
            {
                // Qualifiers the name table knows are passed as codes; the others are joined with
                // commas into the extra text, so they still tell one dataset's name from another.
                int code = vdm_QualCodeOf(en.qual[q]);
                if (code >= 0)
                    qual[nqual++] = code;
                else
                    extra += (extra.empty() ? "" : ",") + std::string(en.qual[q]);
            }
        /* a column picked from a row of several columns names its dataset */
        if (column > 0 && !row->percol)
            extra += (extra.empty() ? "" : ",") + std::string("COL=") + std::to_string(column);
        /* imaginary, amplitude and phase blocks name their own datasets */
        int dcplx = cplx < 0 ? -cplx : cplx;
        // For code 1 the loop runs twice and makes a real dataset with code 1 and an imaginary one
        // with code 3 from the same lines. Other codes need one dataset.
        for (int half = 0; half < (cplx == 1 ? 2 : 1); half++)
        {
            int code = half ? 3 : dcplx;
            vdm_Dataset* ds = nullptr;
            if (en.loc == 0)
                vdm_DatasetDefResult(0, prefix, nqual, qual, extra.c_str(), 0, code, 0, 0,
                                     en.ncomp, p->frame.numnode, lpat, lc, 0, &ds);
            else if (en.loc == 2)
                vdm_DatasetDefResultEL(0, prefix, nqual, qual, extra.c_str(), 0, code, 0, 0, 0,
                                       (int64_t)s->conn.size() * en.ncomp, en.ncomp,
                                       p->frame.numelem, lpat, lc, 0, &ds);
            else
                vdm_DatasetDefResultE(0, prefix, nqual, qual, extra.c_str(), 0, code, 0, 0, 0,
                                      en.ncomp, p->frame.numelem, lpat, lc, 0, &ds);
            if (!ds)
                continue;
            char dname[256];
            int64_t lrec = 0;
            int nrow = 0, ncl = 0, type = 0;
            vdm_DatasetInq(ds, dname, &lrec, &nrow, &ncl, &type);
            /* elements without nodes hold no element-node values: the
               library refuses an empty dataset */
            if (lrec <= 0)
            {
                vdm_DatasetEnd(ds);
                continue;
            }
            int idx = -1, found = 0;
            // The new dataset serves to build the name. If the library already has that name, this
            // one is ended and the block becomes a further piece of the existing record, as
            // happens when a result is split over blocks of several element types.
            vdm_LibrarySearchDataset(p->frame.library, dname, 1, &idx, &found);
            vdm_PERMASResult* res = nullptr;
            if (found)
            {
                vdm_DatasetEnd(ds);
                vdm_LibraryGetDataset(p->frame.library, idx, &ds);
                void* obj = nullptr;
                vdm_DatasetGetObject(ds, &obj);
                res = (vdm_PERMASResult*)obj;
                if (!res)
                    continue;
            }
            else
            {
                vdm_DatasetAddAttributec(ds, "DataSource", name.c_str());
                if (haveTime)
                    vdm_DatasetAddAttributefv(ds, "Time", 1, &time);
                if (haveFreq)
                    vdm_DatasetAddAttributefv(ds, "Frequency", 1, &freq);
                if (haveLoad && !half)
                    vdm_DatasetAddAttributefv(ds, "LoadFactor", 1, &load);
                // Held through unique_ptr so that the record keeps its address when the vector
                // grows; the dataset stores that bare address as its object.
                s->results.emplace_back(new vdm_PERMASResult());
                res = s->results.back().get();
                res->mode = mode;
                res->tokens = tokens;
                res->cplx = code;
                res->ncomp = en.ncomp;
                vdm_DatasetSetObject(ds, res);
                if (en.ncomp == 6 && strcmp(en.prefix, "E") == 0)
                    vdm_DatasetSetStrainType(ds, 2);
                vdm_LibraryAppendDataset(p->frame.library, ds);
            }
            // The piece holds everything readResult needs to find and split the lines again, with
            // an offset of 2 tokens for the imaginary dataset.
            res->pieces.push_back({file, position, line, ncol, half ? 2 : 0, eltype, &en, sections});
            if (en.loc == 0)
                nodal.push_back(ds);
            if (en.flags & 2)
                sectioned.push_back({res, sections});
        }
    }
    if (!sectioned.empty())
    {
        /* each element of the block's lines gets its section count */
        const vdm_PERMASLibIdIndex& elemix = elemIndex(s);
        // The counts are set up at the record's first block and kept afterwards, because blocks
        // for other element types fill in other elements of the same dataset.
        for (auto& rs : sectioned)
            if (rs.first->sect.empty())
                rs.first->sect.assign(s->elems.size(), 0);
        /* NCOL comes from the file: only a line that holds the values it
           announces gives its element room for them */
        int64_t need = (int64_t)ncol * tokens;
        for (int n; (n = dataLine(p)) > 0;)
        {
            // A line with the id and NCOL = 12 plain values has 13 tokens, so n - 1 is compared
            // with 12. A shorter line leaves its element with the count it had, 0 if no other
            // block serves it.
            int i = elemix.find(intParam(p, 1));
            if (i && n - 1 >= need)
                for (auto& rs : sectioned)
                    rs.first->sect[(size_t)i - 1] = rs.second;
        }
        return;
    }
    if (rsys.empty() || nodal.empty())
    {
        skipBlock(p);
        return;
    }
    std::vector<int> sys;
    blockSystems(p, rsys, sys);
    /* an entry's real and imaginary datasets make one pair */
    for (size_t k = 0; k < nodal.size();)
    {
        size_t pair = cplx == 1 && k + 1 < nodal.size() ? 2 : 1;
        std::vector<vdm_Dataset*> these(nodal.begin() + (ptrdiff_t)k,
                                        nodal.begin() + (ptrdiff_t)(k + pair));
        // Blocks that follow each other for the same datasets gather their systems in one table. A
        // change of datasets settles the previous ones first; the last ones are settled by
        // resultPass.
        if (these != s->cidpending)
        {
            dofCid(p);
            s->cidpending = these;
            s->cidtable.assign(sys.size(), -1);
        }
        // Nodes the block did not name keep what an earlier block gave them.
        for (size_t i = 0; i < sys.size(); i++)
            if (sys[i] != -1)
                s->cidtable[i] = sys[i];
        k += pair;
    }
}

/* a dataset whose elements carry other than one section each: its room
   per element, its length and its section table */
void declareSections(vdm_PERMASLib* p, vdm_Dataset* d, vdm_PERMASResult* res)
{
    // Called for each result dataset after the whole text is read, because the blocks for
    // different element types each contribute their section counts. Datasets without sections
    // return at once.
    vdm_PERMASLibState* s = p->st;
    if (res->sect.empty())
        return;
    int loc = res->pieces.empty() ? 1 : res->pieces[0].entry->loc;
    int most = 0;
    int64_t sum = 0;
    std::vector<int64_t> offsets(res->sect.size() + 1, 0);
    for (size_t e = 0; e < res->sect.size(); e++)
    {
        int sc = res->sect[e];
        most = std::max(most, sc);
        // Counted in value sets of ncomp: an element-node dataset needs one per node and section,
        // an element dataset one per section. The running sum is kept in 64 bits.
        sum += (int64_t)sc * (loc == 2 ? s->elems[e].n : 1);
        offsets[e + 1] = sum;
    }
    /* one section each, or no element with values: the plain layout */
    if (most <= 1)
    {
        // Emptying the counts and leaving offsets empty sends readResult back to the plain layout
        // with one section per element.
        res->sect.clear();
        return;
    }
    vis_IdTran* sect = vis_IdTranBegin();
    if (!s->sectdict)
        s->sectdict = vsy_DictionaryBegin();
    if (!sect || !s->sectdict)
    {
        if (sect)
            vis_IdTranEnd(sect);
        fail(p, kOpen, SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    int ne = (int)res->sect.size();
    vis_IdTranDef(sect, ne);
    for (int e = 1; e <= ne; e++)
        vis_IdTranSetId(sect, e, res->sect[(size_t)e - 1]);
    char name[VDM_NAME_MAX];
    vdm_LibraryDefElemSect(p->frame.library, s->sectdict, &s->numsect, sect, ne, 0, name, NULL,
                           NULL);
    vis_IdTranEnd(sect);
    vdm_DatasetAddAttributec(d, "Link.Section", name);
    // The length set at the declaration assumed one section per element; it is corrected here,
    // before a caller can ask how much room the values need.
    vdm_DatasetSetLenRec(d, sum * res->ncomp);
    // sect stays filled beside the offsets: readResult compares the two numbers of sections before
    // it writes a line into the element's room.
    res->offsets.swap(offsets);
}

/* the second pass: DATA blocks of the main file and its includes */
bool resultPass(vdm_PERMASLib* p)
{
    vdm_PERMASInpRewind(p->inp);
    // The first pass or the reading of noted blocks may have left a keyword line kept for the next
    // request. It belongs to the old position and must not be returned after the rewind.
    p->inp->pushed = 0;
    /* a model without DATA blocks declares nothing more: the same keywords
       would be read again for nothing */
    bool scan = p->primary || p->st->hasdata;
    while (scan)
    {
        int count = 0;
        char kw[256] = "";
        vdm_PERMASInpNextKeyword(p->inp, kw, &count);
        // The end of the main file and its includes gives -1. The other negative counts, a lone $
        // or a section word, have nothing to read and are passed over.
        if (count == -1)
            break;
        if (count < 0)
            continue;
        if (strcmp(kw, "DATA") == 0 && count >= 1)
            readData(p, count);
        else if (strcmp(kw, "INCLUDE") == 0)
            vdm_PERMASLibInclude(p, count);
        /* other blocks: the next keyword request passes over their lines
           without splitting them */
        if (p->frame.ierr)
            return false;
    }
    // The last datasets with a result system are still pending, as no further block came to settle
    // them.
    dofCid(p);
    int num = 0;
    vdm_LibraryNumDataset(p->frame.library, &num);
    // num was read before the loop and no dataset with a result record is added in it, so the walk
    // covers each of them once.
    for (int idst = 0; idst < num; idst++)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(p->frame.library, idst, &d);
        void* obj = nullptr;
        if (d)
            vdm_DatasetGetObject(d, &obj);
        if (obj)
            declareSections(p, d, (vdm_PERMASResult*)obj);
    }
    vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
    return true;
}

/* the values of a result dataset, block by block */
/* the values of a result dataset: all of them in entity order, or with
   ask (entity id -> place in the list) only the listed entities, each
   where its first line puts it (position[k], -1 until then; *next the
   running total) */
void readResult(vdm_PERMASLib* p, vdm_PERMASResult* res, float* out, int64_t total,
                const std::unordered_map<int, int>* ask = nullptr, int64_t* position = nullptr,
                int64_t* next = nullptr)
{
    // The pieces of one dataset share a location, so the first one tells whether lines are by node
    // or by element. Without pieces nothing is read.
    int loc = res->pieces.empty() ? 0 : res->pieces[0].entry->loc;
    bool elem = loc != 0;
    std::vector<int64_t> first;
    if (loc == 2)
    {
        /* each element's values start at its first node's place */
        first.resize(p->st->elems.size() + 1, 0);
        // Shifted by one so that first[index], with the index counted from 1, is directly the
        // start of that element's nodes in conn.
        for (size_t i = 0; i < p->st->elems.size(); i++)
            first[i + 1] = (int64_t)p->st->elems[i].first;
    }
    std::vector<float> gather, kit;
    const vdm_PERMASLibIdIndex& nodeix = elem ? elemIndex(p->st) : nodeIndex(p->st);
    int f = res->cplx == 5 ? 2 : 1;
    // Floats per node or element point. A six-component dataset with code 5 has 2 floats per
    // component and thus L = 12.
    int64_t L = (int64_t)res->ncomp * f;
    for (const vdm_PERMASResultPiece& pc : res->pieces)
    {
        const vdm_PERMASElemRow* row = loc == 2 ? elemRow(pc.eltype.c_str()) : nullptr;
        // P is the number of points with values on a line, full the node count of the type. They
        // differ for entries that give corner values alone; cornerAt tells which node each of
        // those belongs to.
        int P = 1, full = 1, cornerAt[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        bool corners = loc == 2 && (pc.entry->flags & 1);
        if (loc == 2)
        {
            if (!row)
                continue;
            vis_ElemNodeNum(row->shape, row->maxi, row->maxj, row->maxk, &full);
            if (full < 1 || full > VDM_CONNORDER_MAXNODE)
                continue;
            static const int kCorners[8] = {1, 2, 3, 4, 4, 5, 6, 8};
            // A type with fewer nodes than its shape has corners is limited to its nodes. Without
            // the corner flag a line has values at each node.
            P = corners && row->shape >= 0 && row->shape < 8 ? std::min(kCorners[row->shape], full)
                                                               : full;
            if (corners)
            {
                vis_ElemCornerNodes(row->shape, row->maxi, row->maxj, row->maxk, cornerAt);
                // A corner number outside the element's nodes is replaced by the point's own
                // number, so that the index into gather stays within the element.
                for (int q = 0; q < P; q++)
                    if (cornerAt[q] < 0 || cornerAt[q] >= full)
                        cornerAt[q] = q;
            }
        }
        int S = pc.sections > 0 ? pc.sections : 1;
        // Columns per point and section: 48 columns for 4 points and 2 sections give 6. For nodal
        // data P and S are 1 and c is simply NCOL.
        int c = pc.ncol / (P * S);
        if ((loc == 2 || S > 1) && c < 1)
            continue;
        bool sectioned = !res->offsets.empty() && loc != 0;
        vdm_PERMASInpPushFile(p->inp, pc.file.c_str());
        vdm_PERMASInpSeek(p->inp, pc.line, pc.position, SEEK_SET);
        // Reading a block in the middle of other work sets the kept keyword mark of the shared
        // input. It is put aside here and restored after the block, so the outer reading does not
        // notice.
        int saved = p->inp->pushed;
        p->inp->pushed = 0;
        for (;;)
        {
            int n = 0;
            vdm_PERMASInpNextDataLine(p->inp, &n);
            if (n <= 0)
                break;
            int id = intParam(p, 1), index = nodeix.find(id);
            // Lines for ids that are not in the model are ignored.
            if (!index)
                continue;
            int64_t b = (int64_t)(index - 1) * L;
            if (loc == 2)
            {
                const vdm_PERMASLibElem& el = p->st->elems[(size_t)index - 1];
                /* a block of another element type does not fit this element */
                if (el.n != full)
                    continue;
                b = first[(size_t)index] * L;
            }
            if (sectioned)
            {
                /* the element's room holds the sections the blocks gave it */
                size_t e = (size_t)index - 1;
                // The room of an element was sized for the section count recorded last, so a line
                // of a block with another count is not written into it. Without section tables
                // only blocks of one section fit.
                if (e >= res->sect.size() || res->sect[e] != S)
                    continue;
                b = res->offsets[e] * L;
            }
            else if (S != 1)
                continue;
            // Element-node values are gathered in the file's order first and put into the
            // library's order afterwards; positions the line does not give stay 0.
            if (loc == 2)
                gather.assign((size_t)(S * full * L), 0.0f);
            if (ask)
            {
                auto k = ask->find(id);
                if (k == ask->end())
                    continue;
                int64_t size = L * S * (loc == 2 ? full : 1);
                // The first line of a listed entity reserves its room at the running total, and
                // later lines add to the same place. If the room would pass total, the entity
                // keeps position -1 and gets no values.
                if (position[k->second] < 0)
                {
                    if (*next + size > total)
                        continue;
                    position[k->second] = *next;
                    for (int64_t v = *next; v < *next + size; v++)
                        out[v] = 0.0f;
                    *next += size;
                }
                b = position[k->second];
            }
            // In mode1 the output was filled with 0xff bytes to mark entities without values. Once
            // a line names an entity its marks become 0, so components the file does not give read
            // as 0. The bits are compared because that pattern is a NaN, which equals nothing as a
            // float.
            if (p->frame.mode1 && !ask)
                for (int64_t k = b; k < b + L * S * full && k < total; k++)
                {
                    uint32_t bits;
                    memcpy(&bits, &out[k], 4);
                    if (bits == 0xffffffffu)
                        out[k] = 0.0f;
                }
            for (int sec = 0; sec < S; sec++)
            for (int pt = 0; pt < P; pt++)
                for (int k = 0; pc.entry->cols[k]; k++)
                {
                    // The id is token 1, so values start at token 2. Points are the outer order,
                    // and sections within a point run backwards. With 2 sections, 6 columns and
                    // plain values, point 1, section 0 and column 3 are at 2 + 6 + 12 + 2 = 22.
                    int col = pc.entry->cols[k];
                    if (col > c)
                        continue;
                    /* sections stand last first on the line */
                    int t = res->tokens * (col - 1) +
                            res->tokens * ((S - 1 - sec) * c + S * pt * c) + 2 + pc.part;
                    int j = pc.entry->comps[k];
                    // A value beyond the end of a short line is left as it was prepared, 0 or the
                    // mark for no value.
                    if (t > n || j < 1 || j > res->ncomp)
                        continue;
                    float re = (float)dblParam(p, t);
                    float im = f == 2 && t + 2 <= n ? (float)dblParam(p, t + 2) : 0.0f;
                    if (loc == 2)
                    {
                        // In memory the section is the outer order and the node the inner one, the
                        // reverse of the line's order.
                        int at = sec * full + (corners ? cornerAt[pt] : pt);
                        gather[(size_t)(at * L + f * (j - 1))] = re;
                        if (f == 2)
                            gather[(size_t)(at * L + f * (j - 1) + 1)] = im;
                        continue;
                    }
                    int64_t at = b + sec * L + (int64_t)f * (j - 1);
                    if (at < total)
                        out[at] = re;
                    if (f == 2 && at + 1 < total)
                        out[at + 1] = im;
                }
            // The element is written as a whole or not at all, so a length that does not fit
            // cannot lead to a write past the caller's array.
            if (loc == 2 && b + S * full * L <= total)
            {
                kit.assign(gather.size(), 0.0f);
                for (int sec = 0; sec < S; sec++)
                {
                    float* g = gather.data() + (size_t)sec * full * L;
                    float* k = kit.data() + (size_t)sec * full * L;
                    /* corner values stand at the kit's corners; the other
                       nodes take the corners' interpolation */
                    if (corners)
                    {
                        // Fills the midside nodes from the corner values in place. Corner
                        // positions come from vis_ElemCornerNodes, so no reordering follows in
                        // this branch.
                        vis_ElemInterpMidsidef(row->shape, row->maxi, row->maxj, row->maxk,
                                               (int)L, g);
                        memcpy(k, g, (size_t)(full * L) * sizeof(float));
                    }
                    else if (row->order)
                        vdm_ConnOrderApplyBlock(p->order, P, row->shape, row->order, (int)L, g, k);
                    else
                        memcpy(k, g, (size_t)(full * L) * sizeof(float));
                }
                memcpy(out + b, kit.data(), kit.size() * sizeof(float));
            }
        }
        p->inp->pushed = saved;
        vdm_PERMASInpPopFile(p->inp);
    }
}

/* the open of a file appended to a PERMAS library: only its DATA blocks,
   onto the primary's model; load cases, result system tables and section
   tables are numbered on from the primary's */
void openAppended(vdm_PERMASLib* p, const char* path)
{
    // Takes over the primary's state, mesh and counts as borrowed pointers and runs the result
    // pass on its own text, into its own dataset library. Model blocks in the appended file are
    // not read.
    vdm_PERMASLib* q = p->primary;
    if (!q->frame.open || !q->st)
    {
        fail(p, kOpen, SYS_ERROR_OPERATION, "Library not open");
        p->frame.open = 0;
        return;
    }
    p->st = q->st;
    p->own = q->own;
    p->frame.connect = q->frame.connect;
    p->frame.inuse = q->frame.inuse;
    p->frame.numnode = q->frame.numnode;
    p->frame.numelem = q->frame.numelem;
    snprintf(p->component, sizeof p->component, "%s", q->component);
    p->inp = vdm_PERMASInpBegin();
    p->frame.library = vdm_LibraryBegin();
    // Starts as a failure, so that the branch without an input or a library also ends in the
    // release below.
    int status = 1;
    if (p->inp && p->frame.library)
    {
        vdm_LibraryDef(p->frame.library, path, VDM_PERMASLIB_TYPE);
        vdm_PERMASInpOpen(p->inp, path, &status);
        if (status)
            fail(p, kOpen, SYS_ERROR_FILE, "File= %s not found", path);
    }
    else
        fail(p, kOpen, SYS_ERROR_MEMORY, "Creation Failure");
    p->frame.intanswer = 3;
    if (status || !resultPass(p))
    {
        // The code is put aside while the model is released and set again at the end, so the
        // caller sees why the open failed.
        int err = p->frame.ierr;
        freeModel(p);
        p->frame.open = 0;
        p->frame.ierr = err;
    }
}

/* an index of this library or of an appended one; reported when not */
bool indexKnown(vdm_PERMASLib* p, const char* fn, int idst)
{
    // With files appended, any index from 0 on is let through, because the chain may hold it;
    // vdm_LibFrameReadSplit takes it from there.
    if ((p->frame.library && idst >= 0 && idst < p->frame.numdataset) ||
        (p->frame.plex && idst >= 0))
        return true;
    fail(p, fn, SYS_ERROR_VALUE, "idst= %d", idst);
    return false;
}

/* the mesh, the sets and the datasets; false on an error */
bool finish(vdm_PERMASLib* p)
{
    // Builds the mesh and declares the model datasets. The order matters: mesh, set rules,
    // properties, node systems, resolving of coordinate systems, element systems, and at last the
    // connection and sets. Each later step reads what an earlier one settled.
    vdm_PERMASLibState* s = p->st;
    int nn = (int)s->nodes.size(), ne = (int)s->elems.size();
    if (nn == 0 || ne == 0)
    {
        fail(p, kOpen, SYS_ERROR_OPERATION, "No nodes or elements defined");
        return false;
    }
    const vdm_PERMASLibIdIndex& nodeix = nodeIndex(s);
    const vdm_PERMASLibIdIndex& elemix = elemIndex(s);
    vis_Connect* m = vis_ConnectBegin();
    p->own = m;
    p->frame.connect = m;
    if (!m)
    {
        fail(p, kOpen, SYS_ERROR_MEMORY, "Creation Failure");
        return false;
    }
    if (p->frame.convention & 0x10)
        vis_ConnectPre(m, 4);
    vis_ConnectDef(m, nn, ne);
    for (int i = 0; i < nn; i++)
    {
        const vdm_PERMASLibNode& n = s->nodes[(size_t)i];
        vis_ConnectSetCoordsdv(m, i + 1, n.x);
        vis_ConnectSetNodeAssoc(m, 10, i + 1, n.id);
        if (n.rsys)
            vis_ConnectSetNodeAssoc(m, 9, i + 1, n.rsys);
    }
    std::vector<int> ix;
    for (int i = 0; i < ne; i++)
    {
        const vdm_PERMASLibElem& e = s->elems[(size_t)i];
        int k = i + 1;
        // A copy is translated to indices; the ids in conn itself are still needed by nodeCoords.
        ix.assign(s->conn.begin() + (ptrdiff_t)e.first, s->conn.begin() + (ptrdiff_t)e.first + e.n);
        for (int j = 0; j < e.n; j++)
        {
            // 0 means no node has the id. Nodes a short element line did not give are stored as 0
            // and are reported here with the element's id and index.
            int at = nodeix.find(ix[(size_t)j]);
            if (!at)
            {
                fail(p, kOpen, SYS_ERROR_OPERATION,
                     "Undefined element connection, element= %d, index= %d, node= %d", e.id, k,
                     ix[(size_t)j]);
                return false;
            }
            ix[(size_t)j] = at;
        }
        vis_ConnectSetTopology(m, k, e.shape, e.maxi, e.maxj, e.maxk);
        if (e.n > 0)
            vis_ConnectSetElemNode(m, k, ix.data());
        vis_ConnectSetElemAssoc(m, 10, k, e.id);
        vis_ConnectSetElemAssoc(m, 0, k, e.feature);
        vis_ConnectSetElemAssoc(m, 12, k, e.specific);
        vis_ConnectSetElemAssoc(m, 31, k, e.namea);
        vis_ConnectSetElemAssoc(m, 32, k, e.nameb);
        if (e.axisym == 1)
            vis_ConnectSetElemAssoc(m, 25, k, 1);
    }
    p->frame.numnode = nn;
    p->frame.numelem = ne;
    /* set rules first: property, displacement-system and transformation
       lines may name sets made by ALL or BOOLEAN */
    if (!resolveSets(p, 1, elemix, ne) || !resolveSets(p, 0, nodeix, nn))
        return false;
    vdm_PERMASLibFinish f{m, &nodeix, &elemix, std::vector<int>((size_t)nn, 0)};
    for (const vdm_PERMASLibNote& note : s->elprop)
    {
        elemProp(p, f, note);
        if (p->frame.ierr)
            return false;
    }
    // ROTB first: NTRSYS lines that end in ROTB copy the nodes' own systems, and the comparison
    // that drops equal tables needs them complete.
    rotbNotes(p, f);
    ntrsysNotes(p, f);
    if (p->frame.ierr)
        return false;
    for (int i = 0; i < nn; i++)
        if (f.ownsys[(size_t)i])
            vis_ConnectSetNodeAssoc(m, 4, i + 1, f.ownsys[(size_t)i]);
    s->ownsys = f.ownsys;
    int nsys = 0;
    vsy_HashTableCount(p->coordsys, &nsys);
    if (nsys)
    {
        /* systems on nodes need the mesh and the node ids */
        vis_GridFun* gf = gridFun(p);
        // The systems may be defined by node ids, so resolving gets a translation table from index
        // to user id along with the mesh queries. The table serves this step alone and is ended
        // after it.
        vis_IdTran* ids = vis_IdTranBegin();
        int status = gf && ids ? 0 : 1;
        if (!status)
        {
            vis_IdTranDef(ids, nn);
            for (int i = 0; i < nn; i++)
                vis_IdTranSetId(ids, i + 1, s->nodes[(size_t)i].id);
            vdm_CoordSysResolveAll(p->coordsys, ids, gf, &status);
        }
        // Coordinates can be converted only when the systems they are given in are known. On
        // failure the mesh is left untouched and the open ends with an error.
        if (!status)
            vdm_ConnectNodesToGlobal(m, p->coordsys);
        if (ids)
            vis_IdTranEnd(ids);
        if (status)
        {
            fail(p, kOpen, SYS_ERROR_OPERATION, "Resolve coordinate systems");
            return false;
        }
    }
    vdm_Library* lib = p->frame.library;
    int dbl = (p->frame.convention & 0x10) != 0;
    if (nsys)
        vdm_LibraryDefCoordSys(p->coordsys, lib, dbl);
    int nprop = 0;
    vsy_HashTableCount(p->eprop, &nprop);
    if (nprop)
        vdm_LibraryDefEProp(lib, p->eprop);
    if (s->needelemsys && !elemSys(p, f))
        return false;
    // Tested after elemProp and elemSys have run, because either may have created the element
    // vectors that call for the code 1043.
    vdm_LibraryDefConnect(m, lib, dbl ? 17 : 1, s->needelemsys || p->elemvec ? 1043 : 1041);
    for (int kind = 0; kind < 2; kind++)
    {
        vsy_HashTable* table = kind == 0 ? p->nodesets : p->elemsets;
        for (const vdm_PERMASLibSet& set : s->sets[kind])
        {
            vis_IdTran* t = vis_IdTranBegin();
            if (!t)
                continue;
            vis_IdTranSetName(t, set.name.c_str());
            for (int i : set.ids)
                vis_IdTranAddId(t, i);
            // The numbers are positive by now, as resolveSets has settled each rule. The table
            // takes the set over, and freeModel ends it.
            vsy_HashTableInsert(table, set.number, t);
        }
        if (!s->sets[kind].empty())
            vdm_LibraryDefSets(table, lib, kind == 0 ? 1021 : 1019);
    }
    vdm_LibraryDefGProp(p->gprop, lib);
    vdm_LibraryNumDataset(lib, &p->frame.numdataset);
    return true;
}
} // namespace vdm_permaslib

int vdm_PERMASLibParamValue(vdm_PERMASLib* p, vdm_PERMASInp* inp, int count, int i,
                            const char* keyword, const char* name, char* value)
{
    using namespace vdm_permaslib;
    // Called with i at the name. The value buffer must hold VDM_PERMAS_TOKEN bytes. A nonzero
    // return means the error is already reported, so callers just stop; the text tells whether the
    // sign is wrong or the line ends too early.
    char b[VDM_PERMAS_TOKEN];
    if (i + 1 < count)
    {
        vdm_PERMASInpGetParam(inp, i + 1, b);
        if (strcmp(b, "=") == 0)
        {
            vdm_PERMASInpGetParam(inp, i + 2, value);
            return 0;
        }
        fail(p, kOpen, SYS_ERROR_FORMAT, "%s %s not followed by =", keyword, name);
        return SYS_ERROR_FORMAT;
    }
    fail(p, kOpen, SYS_ERROR_FORMAT, "Invalid syntax for %s %s", keyword, name);
    return SYS_ERROR_FORMAT;
}

void vdm_PERMASLibInclude(vdm_PERMASLib* p, int count)
{
    using namespace vdm_permaslib;
    // The form is FILE = name, three parameters. Both passes come through here, so the result pass
    // follows the same includes as the model pass.
    if (count < 3)
    {
        fail(p, kOpen, SYS_ERROR_FILE, "INCLUDE: Missing file name");
        return;
    }
    if (param(p, 1) != "FILE")
    {
        fail(p, kOpen, SYS_ERROR_FORMAT, "INCLUDE: Missing FILE parameter");
        return;
    }
    if (param(p, 2) != "=")
    {
        fail(p, kOpen, SYS_ERROR_FORMAT, "INCLUDE: Invalid syntax");
        return;
    }
    // For a main file "/a/b/model.dat" the name "mesh.dat" becomes "/a/b/mesh.dat", also when the
    // request stands inside an include from another directory.
    std::string name = param(p, 3);
    /* an absolute name is opened as given; a relative one beside the main file */
    std::string path = name[0] == '/' ? name : std::string(p->dir) + name;
    int status = 0;
    // A nonzero status also covers a file that is already being read and nesting beyond the limit,
    // so an include that names itself ends as an error and not as an endless loop.
    vdm_PERMASInpInclude(p->inp, path.c_str(), &status);
    if (status)
        fail(p, kOpen, SYS_ERROR_FILE, "Unable to open file= %s", name.c_str());
}

vdm_PERMASLib* vdm_PERMASLibBegin(void)
{
    // Plain allocation without a constructor is enough because Init sets each byte of the object;
    // the parts with C++ members live in the state, which is made with new.
    vdm_PERMASLib* p = (vdm_PERMASLib*)vut_mallocMem(sizeof(vdm_PERMASLib));
    if (!p)
        return NULL;
    vdm_PERMASLibInit(p);
    return p;
}

void vdm_PERMASLibInit(vdm_PERMASLib* p)
{
    using namespace vdm_permaslib;
    if (!p)
    {
        vut_reportError("PERMASLib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // Null pointers are what freeModel takes as nothing to release, so this must come before
    // anything else is stored in the object.
    memset(p, 0, sizeof *p);
    vdm_LibFrameInit(&p->frame, "vdm_PERMASLib", VDM_LIBFRAME_STATUS_B, NULL, NULL);
    p->frame.status = 1;
    p->order = vdm_ConnOrderBegin();
    if (p->order)
        vdm_ConnOrderDef(p->order, VDM_PERMASLIB_TYPE);
    p->coordsys = vsy_HashTableBegin();
    p->nodesets = vsy_HashTableBegin();
    p->elemsets = vsy_HashTableBegin();
    p->eprop = vsy_HashTableBegin();
    // The failure is recorded but the object stays usable for Term. Open tests the same five
    // pointers again before it works with them.
    if (!p->order || !p->coordsys || !p->nodesets || !p->elemsets || !p->eprop)
        fail(p, "PERMASLib", SYS_ERROR_MEMORY, "Creation Failure");
}

void vdm_PERMASLibTerm(vdm_PERMASLib* p)
{
    using namespace vdm_permaslib;
    if (!p)
        return;
    // Must come before the tables are ended, since it walks through them to end the objects they
    // hold.
    freeModel(p);
    vsy_HashTable** tables[4] = {&p->coordsys, &p->nodesets, &p->elemsets, &p->eprop};
    for (vsy_HashTable** t : tables)
    {
        if (*t)
            vsy_HashTableEnd(*t);
        *t = nullptr;
    }
    if (p->order)
        vdm_ConnOrderEnd(p->order);
    p->order = nullptr;
    p->frame.open = 0;
}

void vdm_PERMASLibEnd(vdm_PERMASLib* p)
{
    if (!p)
        return;
    vdm_PERMASLibTerm(p);
    vut_freeMem(p);
}

int vdm_PERMASLibGetErr(vdm_PERMASLib* p)
{
    return vdm_LibFrame_Error(p);
}

void vdm_PERMASLibLibrary(vdm_PERMASLib* p, vdm_Library** lib)
{
    *lib = p->frame.library;
}

void vdm_PERMASLibGetConnect(vdm_PERMASLib* p, vis_Connect** connect)
{
    *connect = p->own;
}

void vdm_PERMASLibGetNumEntities(vdm_PERMASLib* p, int enttype, int* num)
{
    /* the frame refuses a type other than nodes and elements */
    vdm_LibFrame_GetNumEntities(p, enttype, num);
}

void vdm_PERMASLibGetInteger(vdm_PERMASLib* p, int type, int* value)
{
    // The answer follows the stages of Open: 1 while the model is read, 2 when the model is
    // finished, 3 from the result pass on. A progress callback can use it to tell where the
    // reading stands.
    if (type == 1)
        *value = p->frame.intanswer;
    else
        vdm_permaslib::fail(p, "vdm_PERMASLibGetInteger", SYS_ERROR_ENUM, "type= %d", type);
}

void vdm_PERMASLibGetString(vdm_PERMASLib* p, int type, char* text)
{
    // Copied without a length, so the buffer must be as large as the keyword field. In the model
    // pass the text is the block's keyword, in the result pass the name of the result.
    if (type == 2)
        strcpy(text, p->keyword);
    else
        vdm_permaslib::fail(p, "vdm_PERMASLibGetString", SYS_ERROR_ENUM, "type= %d", type);
}

// Runs the whole reading: model pass, finish, result pass. On an error the model is released, the
// library counts as closed and the code stays for GetErr. An abort from the progress callback
// returns with the library still open and holding what was read so far, so Close is still needed.
void vdm_PERMASLibOpen(vdm_PERMASLib* p, int domain, const char* path, int libtype)
{
    using namespace vdm_permaslib;
    if (domain >= 1)
    {
        fail(p, kOpen, SYS_ERROR_OPERATION, "Multiple domains not supported");
        return;
    }
    p->frame.intanswer = 1;
    p->keyword[0] = '\0';
    if (p->frame.open)
    {
        fail(p, kOpen, SYS_ERROR_OPERATION, "Library already open");
        return;
    }
    if (libtype != VDM_PERMASLIB_TYPE)
    {
        fail(p, kOpen, SYS_ERROR_ENUM, "type= %d", libtype);
        return;
    }
    if (!p->order || !p->coordsys || !p->nodesets || !p->elemsets || !p->eprop)
    {
        fail(p, kOpen, SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    if (!path)
        path = "";
    // Drops what an earlier open may have left, before new objects are stored in the same
    // pointers.
    freeModel(p);
    snprintf(p->path, sizeof p->path, "%s", path);
    snprintf(p->dir, sizeof p->dir, "%s", path);
    // The directory keeps its final slash, so a relative include name can simply be appended; for
    // "model.dat" without a directory it is empty.
    char* slash = strrchr(p->dir, '/');
    if (slash)
        slash[1] = '\0';
    else
        p->dir[0] = '\0';
    p->component[0] = '\0';
    p->analysis = p->physics = p->nonlinear = 0;
    p->frame.open = VDM_PERMASLIB_TYPE;
    // With a primary set there is no model to build; the appended file goes its own way and this
    // function's model pass is not run.
    if (p->primary)
    {
        openAppended(p, path);
        return;
    }
    p->inp = vdm_PERMASInpBegin();
    p->frame.library = vdm_LibraryBegin();
    p->gprop = vis_GPropBegin();
    // Made with new and deleted by freeModel, as its vectors and maps need construction and
    // destruction.
    p->st = new vdm_PERMASLibState();
    if (!p->inp || !p->frame.library || !p->gprop)
    {
        fail(p, kOpen, SYS_ERROR_MEMORY, "Creation Failure");
        freeModel(p);
        p->frame.open = 0;
        return;
    }
    vdm_LibraryDef(p->frame.library, path, libtype);
    vis_GPropSetValuec(p->gprop, 5, "PERMAS");
    vis_GPropSetValuei(p->gprop, 2, VDM_PERMASLIB_TYPE);
    int status = 0;
    vdm_PERMASInpOpen(p->inp, path, &status);
    if (status)
    {
        fail(p, kOpen, SYS_ERROR_FILE, "File= %s not found", path);
        freeModel(p);
        p->frame.open = 0;
        return;
    }
    for (;;)
    {
        int count = 0;
        // Keywords are read straight into the object so that the progress callback can ask for
        // them; the field must hold the 256 bytes the input layer writes at most.
        vdm_PERMASInpNextKeyword(p->inp, p->keyword, &count);
        if (count == -1)
            break;
        if (count < 0)
            continue;
        if (!progress(p))
            return;
        std::string k = p->keyword;
        if (k == "ENTERCOMPONENT")
            enterComponent(p, count);
        else if (k == "ELEMENT")
            element(p, count);
        else if (k == "COOR")
            coor(p, count);
        else if (k == "NSET")
            setBlock(p, 0, count);
        else if (k == "ESET")
            setBlock(p, 1, count);
        else if (k == "INCLUDE")
            vdm_PERMASLibInclude(p, count);
        else if (k == "PARAMETER")
            parameterBlock(p);
        else if (k == "RSYS")
            rsysBlock(p, count);
        else if (k == "SITUATION")
            situation(p, count);
        else if (k == "ROTB")
            rotbBlock(p, count);
        else if (k == "NTRSYS")
            ntrsysBlock(p, count);
        else if (k == "ELSYS")
            elsysBlock(p, count);
        else if (k == "GEODAT")
            geodatBlock(p, count);
        else if (k == "ELPROP")
            noteBlock(p, p->st->elprop, 0, "");
        else
        {
            /* the result pass reads these */
            if (k == "DATA")
                p->st->hasdata = true;
            // DATA blocks and unknown keywords are passed over alike here. For DATA the flag set
            // above makes the result pass worth its second reading.
            skipBlock(p);
        }
        if (p->frame.ierr)
            break;
    }
    if (p->frame.ierr || !finish(p))
    {
        // Kept across freeModel, which also closes the appended chain, and written back as the
        // last step.
        int err = p->frame.ierr;
        freeModel(p);
        p->frame.open = 0;
        p->frame.ierr = err;
        return;
    }
    p->frame.intanswer = 2;
    p->keyword[0] = '\0';
    if (!progress(p))
        return;
    p->frame.intanswer = 3;
    if (!resultPass(p))
    {
        int err = p->frame.ierr;
        freeModel(p);
        p->frame.open = 0;
        p->frame.ierr = err;
    }
}

void vdm_PERMASLibClose(vdm_PERMASLib* p)
{
    using namespace vdm_permaslib;
    if (!p->frame.open)
    {
        fail(p, "vdm_PERMASLibClose", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    // Appended libraries are closed first, inside freeModel, because they still point to this
    // library's state and mesh.
    freeModel(p);
    p->frame.open = 0;
}

void vdm_PERMASLibAppend(vdm_PERMASLib* p, const char* path, int libtype)
{
    using namespace vdm_permaslib;
    if (!p->frame.open)
    {
        fail(p, "vdm_PERMASLibAppend", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    if (!p->frame.library)
        return;
    /* a PERMAS file appended reads onto this library's model */
    int e = vdm_PlexChainAppend(&p->frame.plex, &p->frame.firstappended, p->frame.library,
                                p->frame.inuse, p->frame.mode1, p->frame.convention, NULL,
                                libtype == VDM_PERMASLIB_TYPE ? p : NULL, p->frame.streamlen,
                                path, libtype);
    if (e)
    {
        fail(p, "vdm_PERMASLibAppend", e, "filename= %s", path ? path : "");
        return;
    }
    vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
}

void vdm_PERMASLibSetPrimary(vdm_PERMASLib* p, vdm_PERMASLib* primary)
{
    // A library cannot be its own primary; that case is stored as none. It has to be set before
    // Open, which chooses the way of reading by it, and kept until the model is released, because
    // freeModel derives ownership from it.
    p->primary = primary != p ? primary : NULL;
}

// Fills data with one dataset. Indices that belong to appended files are served by the chain. For
// this library's own, a result record leads to readResult, some model datasets are composed here
// from their kind, and the rest go to the common model reader.
void vdm_PERMASLibReadDataset(vdm_PERMASLib* p, int idst, void* data)
{
    using namespace vdm_permaslib;
    const char* fn = "vdm_PERMASLibReadDataset";
    if (!indexKnown(p, fn, idst))
        return;
    if (vdm_LibFrameReadSplit(&p->frame, "ReadDataset", idst, 0, NULL, data, NULL, 0) != 0)
        return;
    vdm_Dataset* d = NULL;
    vdm_LibraryGetDataset(p->frame.library, idst, &d);
    if (!d || !data)
        return;
    int kind = 0, id1 = 0, id2 = 0, id3 = 0, filled = 0;
    vdm_DatasetKind(d, &kind);
    vdm_DatasetIds(d, &id1, &id2, &id3);
    void* obj = nullptr;
    vdm_DatasetGetObject(d, &obj);
    if (obj)
    {
        char dname[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DatasetInq(d, dname, &lrec, &nrow, &ncol, &type);
        vdm_PERMASResult* res = (vdm_PERMASResult*)obj;
        // For code 5 the record length counts values and not floats, so the caller's array must
        // have room for twice the length.
        int64_t total = lrec * (res->cplx == 5 ? 2 : 1);
        // In mode1 each float starts as the pattern 0xffffffff, which remains where the file has
        // no line for an entity; otherwise such places read as 0.
        memset(data, p->frame.mode1 ? 0xff : 0, (size_t)total * sizeof(float));
        readResult(p, res, (float*)data, total);
        return;
    }
    char dname[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(d, dname, &lrec, &nrow, &ncol, &type);
    // Fourteen ints are the least this layout needs, since place 13 is the last one written;
    // places not named here are 0.
    if (kind == 1012 && lrec >= 14)
    {
        int* w = (int*)data;
        memset(w, 0, (size_t)lrec * sizeof(int));
        w[0] = p->frame.numnode;
        w[1] = p->frame.numelem;
        w[8] = p->physics;
        w[9] = p->analysis;
        w[11] = p->nonlinear;
        w[13] = VDM_PERMASLIB_TYPE;
        return;
    }
    // 96 characters: the component name in the first 80, filled with zero bytes, and the program
    // name from place 80. A name of full length has no ending zero.
    if (kind == 1013 && lrec >= 96)
    {
        char* t = (char*)data;
        memset(t, 0, 96);
        memcpy(t, p->component, strnlen(p->component, 80));
        memcpy(t + 80, "PERMAS", 6);
        return;
    }
    if (kind == 5105)
    {
        // The section tables lie in the shared dictionary under the dataset's own name, which is
        // why the name asked for above is the key.
        if (p->st && p->st->sectdict)
            vdm_IdTranDictGetIds(p->st->sectdict, dname, p->frame.numelem, 0, NULL, (int*)data,
                                 NULL);
        return;
    }
    if (kind == -2)
    {
        /* a kept node system table, no system written as 0 */
        int n = 0;
        vdm_DatasetGetInt(d, 1, &n);
        int* v = (int*)data;
        memset(v, 0, (size_t)lrec * sizeof(int));
        // The number was stored when dofCid declared the dataset and counts from 1. The check
        // keeps an unexpected number from reaching past the kept tables, and the answer is then
        // all zeros.
        if (n >= 1 && (size_t)n <= p->st->cidtables.size())
        {
            const std::vector<int>& t = p->st->cidtables[(size_t)n - 1];
            for (size_t i = 0; i < t.size() && (int64_t)i < lrec; i++)
                v[i] = t[i] < 0 ? 0 : t[i];
        }
        return;
    }
    if (kind == 1018)
    {
        /* one vector per element: a direction (-4) or a rotation (-18) */
        float* v = (float*)data;
        memset(v, 0, (size_t)lrec * sizeof(float));
        for (int e = 1; p->elemvec && e <= p->frame.numelem && 3 * (int64_t)e <= lrec; e++)
        {
            int flag = 0;
            // Elements without a stored vector keep the three zeros written above. Element e owns
            // places 3(e - 1) to 3(e - 1) + 2.
            vis_ElemDatDataStat(p->elemvec, e, 0, &flag);
            if (!flag)
                continue;
            double x[3] = {0, 0, 0};
            vis_ElemDatDatadv(p->elemvec, e, 0, x);
            for (int k = 0; k < 3; k++)
                v[3 * (e - 1) + k] = (float)x[k];
        }
        return;
    }
    vdm_LibraryReadModelDataset(p->own, p->coordsys, p->elemsets, p->nodesets, NULL, NULL, p->eprop,
                                NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, p->gprop, NULL,
                                kind, id1, (p->frame.convention & 0x10) != 0, data, &filled);
}

void vdm_PERMASLibReadDatasetCols(vdm_PERMASLib* p, int idst, int n, const int* ids, void* data,
                                  int64_t* position)
{
    using namespace vdm_permaslib;
    const char* fn = "vdm_PERMASLibReadDatasetCols";
    if (!indexKnown(p, fn, idst))
        return;
    // Marks the positions as not answered before the chain is asked; the loop below overwrites the
    // mark when this library serves the dataset itself.
    if (position)
        position[0] = -2;
    if (vdm_LibFrameReadSplit(&p->frame, "ReadDatasetCols", idst, n, ids, data, position, 1) != 0)
        return;
    vdm_Dataset* d = NULL;
    vdm_LibraryGetDataset(p->frame.library, idst, &d);
    if (!d || !data || !position || n < 0 || (n > 0 && !ids))
        return;
    void* obj = nullptr;
    vdm_DatasetGetObject(d, &obj);
    // position needs n + 1 entries: one per listed id, -1 meaning no values, and the total number
    // of floats at the end. A dataset without a result record returns with these defaults.
    for (int k = 0; k < n; k++)
        position[k] = -1;
    position[n] = 0;
    if (!obj)
        return;
    char dname[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(d, dname, &lrec, &nrow, &ncol, &type);
    vdm_PERMASResult* res = (vdm_PERMASResult*)obj;
    /* the output holds at most what the whole dataset holds */
    int64_t total = lrec * (res->cplx == 5 ? 2 : 1);
    std::unordered_map<int, int> ask;
    // An id listed twice is kept at its first place, so the later one stays at -1.
    for (int k = 0; k < n; k++)
        ask.emplace(ids[k], k);
    int64_t next = 0;
    // Entities are packed in the order their lines appear in the file and not in the order of the
    // list, so the caller has to go by position.
    readResult(p, res, (float*)data, total, &ask, position, &next);
    position[n] = next;
}

/* an appended PERMAS file shares its primary's mesh through the chain, so a
   mesh lent by SetConnect is not taken */
static void permasSetConnectNothing(vdm_PERMASLib* p, vis_Connect* connect)
{
    (void)p;
    (void)connect;
}

void vdm_PERMASLibDataFun(vdm_PERMASLib* p, vdm_DataFun* df)
{
    // Fills the common slots first; the calls below then replace those this library handles
    // itself, so the order may not be turned round.
    vdm_LibFrameDataFun(p, df);
    vdm_DataFunSet(df, 18, (vdm_SlotFunc)permasSetConnectNothing);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_PERMASLibOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_PERMASLibClose);
    vdm_DataFunSet(df, 6, (vdm_SlotFunc)vdm_PERMASLibGetNumEntities);
    vdm_DataFunSet(df, 7, (vdm_SlotFunc)vdm_PERMASLibLibrary);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_PERMASLibReadDataset);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_PERMASLibAppend);
    vdm_DataFunSet(df, 14, (vdm_SlotFunc)vdm_PERMASLibGetErr);
    vdm_DataFunSet(df, 19, (vdm_SlotFunc)vdm_PERMASLibGetConnect);
    vdm_DataFunSet(df, 28, (vdm_SlotFunc)vdm_PERMASLibGetInteger);
    vdm_DataFunSet(df, 29, (vdm_SlotFunc)vdm_PERMASLibGetString);
    vdm_DataFunSet(df, 33, (vdm_SlotFunc)vdm_PERMASLibReadDatasetCols);
}
