/* ANSYS command input writer (vis_ansfwt.h). */
#include "vis_ansfwt.h"

#include "vis_anselem.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_elemdat.h"
#include "vis_eprop.h"
#include "vis_fwtframe.h"
#include "vis_fwtmodel.h"
#include "vis_gridfun.h"
#include "vis_icase.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_localsys.h"
#include "vis_massmat.h"
#include "vis_mcase.h"
#include "vis_model.h"
#include "vis_mprop.h"
#include "vis_natcoords.h"
#include "vis_rcase.h"
#include "vis_shape.h"
#include "vis_sprop.h"
#include "vis_tcurve.h"
#include "vis_userids.h"
#include "vsy_enum.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vut_err.h"
#include "vut_number.h"
#include "vut_rotate.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <charconv>
#include <map>
#include <set>
#include <string>
#include <vector>

// Writes a kit model as an ANSYS command deck. vis_ANSFwtWriteModel opens the output, then passes
// one Writer through the write functions in a fixed order: coordinate systems, nodes, element
// types, real constants, elements, rigids, sections, materials, sets and solution steps. The mesh
// functions leave their results in the Writer's arrays, indexed by element, so a later one depends
// on those before it. Unsupported elements keep type 0 and get no element card. Numbers and field
// separators mostly go through vis_ANSFwtWriteValue, and this function sets the one option that
// controls the surrounding processor commands.
void vis_ANSFwtSetParami(vis_ANSFwt* p, int type, int value)
{
    // Type 1 is the single accepted parameter. Another type leaves ansparam as it was, stores the
    // error in ierr and reports the rejected number.
    if (type != 1)
    {
        char msg[40];
        snprintf(msg, sizeof msg, "type= %d", type);
        p->ierr = SYS_ERROR_ENUM;
        vut_reportError("vis_ANSFwtSetParami", SYS_ERROR_ENUM, msg);
        return;
    }
    // A nonzero value makes vis_ANSFwtWriteModel write /PREP7 and /NOPR ahead of a mesh, and
    // writeSteps put /SOLUTION before and SOLVE, FINISH after a step's commands. With zero the
    // deck holds the bare commands.
    p->ansparam[0] = value;
}

// Mode 0 writes the number alone and mode 1 puts a comma before it. Mode 2 does the same as mode
// 1, except that a zero becomes a lone comma, so the field stays blank and ANSYS applies its
// default. The fields that follow keep their positions in all cases where a comma is written.
void vis_ANSFwtWriteValue(FILE* f, int mode, int endline, double value)
{
    if (mode == 2 && value == 0.0)
        fputc(',', f);
    else
    {
        char t[64];
        vut_formatField(16, 1, 1, t, value);
        fprintf(f, mode == 0 ? "%s" : ",%s", t);
    }
    if (endline)
        fputc('\n', f);
}

// Every value brings its own leading comma, so the caller writes the command name without a
// trailing one: "ACEL" followed by three values gives "ACEL,x,y,z". With n 0 nothing but the
// optional line end is written.
void vis_ANSFwtWriteValues(FILE* f, int n, const double* values, int endline)
{
    for (int i = 0; i < n; i++)
        vis_ANSFwtWriteValue(f, 1, 0, values[i]);
    if (endline)
        fputc('\n', f);
}

namespace vis_ansfwt
{
// Indexed by degree of freedom number 1 to 7; entry 0 is a filler. Code that indexes this table
// has to keep its tags in that range first, as writeRestraints and writeConstraints do.
const char* const kDofLabel[8] = {"", "UX", "UY", "UZ", "ROTX", "ROTY", "ROTZ", "TEMP"};

// A missing property record counts as a property with nothing set. That lets epropD and epropI
// take the result of a failed lookup and answer zeros, without a test in each caller.
bool epropSet(vis_EProp* ep, int type)
{
    int flag = 0;
    if (ep)
        vis_EPropValueFlag(ep, type, &flag);
    return flag != 0;
}

// The result has at least n entries, so a caller may index up to n - 1 without asking how many
// values are stored. Entries beyond the stored ones are zero, and a property that is not set gives
// n zeros, which a caller can tell from a real zero only through epropSet.
std::vector<double> epropD(vis_EProp* ep, int type, size_t n)
{
    if (!epropSet(ep, type))
        return std::vector<double>(n, 0.0);
    int len = 0, nloc = 0, dt = 0;
    vis_EPropValueParams(ep, type, &len, &nloc, &dt);
    // The value query receives a bare pointer and no length, so the buffer is sized from the
    // reported length times locations. A count of zero or less is taken as 1: length 3 with 0
    // locations makes room for 3 values.
    size_t total = (size_t)(len > 0 ? len : 1) * (size_t)(nloc > 0 ? nloc : 1);
    std::vector<double> v(total > n ? total : n, 0.0);
    vis_EPropValueDouble(ep, type, v.data());
    return v;
}

// Integer twin of epropD, with the same minimum length and the same zeros for a property that is
// not set.
std::vector<int> epropI(vis_EProp* ep, int type, size_t n)
{
    if (!epropSet(ep, type))
        return std::vector<int>(n, 0);
    int len = 0, nloc = 0, dt = 0;
    vis_EPropValueParams(ep, type, &len, &nloc, &dt);
    size_t total = (size_t)(len > 0 ? len : 1) * (size_t)(nloc > 0 ? nloc : 1);
    std::vector<int> v(total > n ? total : n, 0);
    vis_EPropValueInteger(ep, type, v.data());
    return v;
}

/* four shell thicknesses; one given stands for all four */
std::vector<double> thick4(vis_EProp* ep)
{
    std::vector<double> t = epropD(ep, 7, 4);
    int len = 0, nloc = 0, dt = 0;
    if (epropSet(ep, 7))
        vis_EPropValueParams(ep, 7, &len, &nloc, &dt);
    // With two stored values a and b, given is 2 and the loop fills positions 2 and 3 from the one
    // before, which yields a, b, b, b. With nothing stored given is 0, the loop starts at 4 and
    // the four zeros remain.
    int given = len * (nloc > 0 ? nloc : 1);
    for (int k = given > 0 ? given : 4; k < 4; k++)
        t[(size_t)k] = t[(size_t)k - 1];
    return t;
}

// An unset property answers 0, which the callers read as "none" for case ids and counts. With all
// given, the complete list is returned too, and it is emptied when the property is unset so that
// codes from an earlier call cannot linger.
int spropInt(vis_SProp* sp, int type, std::vector<int>* all = NULL)
{
    int flag = 0;
    vis_SPropValueFlag(sp, type, &flag);
    if (!flag)
    {
        if (all)
            all->clear();
        return 0;
    }
    int len = 0, dt = 0;
    vis_SPropValueParams(sp, type, &len, &dt);
    std::vector<int> v((size_t)(len > 1 ? len : 1), 0);
    vis_SPropValueInteger(sp, type, v.data());
    if (all)
        *all = v;
    return v[0];
}

/* An ANSYS name from a text read elsewhere: letters, digits and "_" only,
   at most 32; whatever else would reach the command line is dropped. */
std::string componentName(const char* text)
{
    // "Set A-1" becomes "SetA1". A text made up of dropped characters alone gives an empty string,
    // and the caller has to supply a name of its own, as writeSets does from the set id.
    std::string out;
    for (const char* c = text; *c && out.size() < 32; c++)
        if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') ||
            *c == '_')
            out += *c;
    return out;
}

// State shared by the write functions during one call of vis_ANSFwtWriteModel. The element arrays
// have numel + 1 entries and are indexed by the element index from 1, with entry 0 unused. They
// must be filled in order: associations, then type and number, then real set and section, then the
// element cards that read them all.
struct Writer
{
    vis_ANSFwt* p;
    FILE* f;
    vis_Model* m;
    // Value 2 selects thermal elements, a single degree of freedom per node and no nodal
    // temperatures as body loads. Any other value is handled as structural.
    int physics;
    // Largest node number in the deck so far. writeNodes raises it to the largest user id, and
    // writeElements counts on from there for the orientation nodes it adds to beams, so the nodes
    // must be written first.
    int highestNode;
    // Raised by writeElementTypes when it meets an element of feature 10. vis_ANSFwtWriteModel
    // then runs writeRigids, which writes those elements as constraint commands instead of element
    // cards.
    bool rigids;
    /* per element index: element type id, table number, real set, section */
    std::vector<int> etype, number, realset, section;
    /* per element index, read once in blocks: associations 0 feature,
       2 property, 12 specialisation, 25 planar kind, 1 material, 4 system */
    std::vector<int> feature, pid, spec, planar, mat, sys;
    /* the component names written, in capitals: one name per component */
    std::set<std::string> components;
};

/* A component name no other component of the deck has: node and element
   components share one set of names, read without regard to case, and a
   later component of a name replaces the earlier one. A name taken already
   (two set names that differ only in the characters dropped, say "A-1" and
   "A 1") gets "_2", "_3" ... within the 32 characters. */
std::string distinctComponent(std::set<std::string>& taken, const std::string& name)
{
    auto upper = [](std::string s)
    {
        for (char& c : s)
            if (c >= 'a' && c <= 'z')
                c = (char)(c - 'a' + 'A');
        return s;
    };
    std::string out = name;
    // The suffix is put on the original name on every turn, so a third "SET" becomes "SET_3" and
    // not "SET_2_3". A name of 32 characters is cut to 30 to make room for "_2", and to 29 once
    // the suffix reaches "_10".
    for (int k = 2; taken.count(upper(out)); k++)
    {
        const std::string suffix = "_" + std::to_string(k);
        out = name.substr(0, 32 - suffix.size()) + suffix;
    }
    // The capital form goes into the set while the caller gets the original spelling. "Wing" and
    // "WING" therefore collide, although the deck shows the letters as given.
    taken.insert(upper(out));
    return out;
}

void appendInt(std::string& line, const char* before, int value, char after)
{
    char t[24];
    line += before;
    // to_chars writes no terminating zero, so the text is appended by its end pointer. The 24
    // characters hold any int with its sign, and the conversion cannot run out of room.
    char* end = std::to_chars(t, t + sizeof t, value).ptr;
    line.append(t, end);
    line += after;
}

// Corner nodes by kit shape number, for example 3 for shape 2 and 8 for shape 7. Shapes 8 and 9
// and any number outside the table give 0.
int corners(int shape)
{
    static const int c[10] = {1, 2, 3, 4, 4, 5, 6, 8, 0, 0};
    return shape >= 0 && shape < 10 ? c[shape] : 0;
}
} // namespace vis_ansfwt

namespace vis_ansfwt
{
/* the element name and key options; the caller looks the number up */
const char* elemTypeName(int physics, int feature, int spec, int planar, int shape, int maxi,
                         vis_EProp* ep, int keyopt[13])
{
    // All 13 entries are cleared first, so a caller gets defined key options even when no element
    // name is found. Entry 0 stays unused, which makes keyopt[3] the ANSYS option of that number.
    for (int k = 0; k < 13; k++)
        keyopt[k] = 0;
    const bool thermal = physics == 2;
    // maxi counts the nodes along an edge, so 2 is linear and 3 quadratic. Callers turn a maxi of
    // 0 into 2 before they come here; the surface elements of feature 14 test for exactly 2.
    const bool lin = maxi <= 2;
    const bool surf = shape == 2 || shape == 3;
    const char* n = NULL;
    switch (feature)
    {
    case 1:
        // Shape 4 needs its own name only when quadratic. A linear one is written as the 8-node
        // solid with repeated nodes, which writeElements arranges through the degenerate form.
        if (!surf)
        {
            if (lin)
                n = thermal ? "SOLID70" : "SOLID185";
            else if (shape == 4)
                n = thermal ? "SOLID87" : "SOLID187";
            else
                n = thermal ? "SOLID90" : "SOLID186";
        }
        else
        {
            if (thermal)
            {
                n = lin ? "PLANE75" : "PLANE77";
                keyopt[3] = planar == 3 ? 1 : 0;
            }
            else
            {
                n = lin ? "PLANE182" : "PLANE183";
                keyopt[3] = planar == 3 ? 1 : planar == 1 ? 2 : 0;
            }
        }
        break;
    case 2:
    case 3:
        if (shape == 1)
        {
            // A line-shaped shell has an ANSYS element in the axisymmetric structural case alone.
            // Otherwise the name stays null and the element is left without a type.
            if (planar == 3 && !thermal)
                n = lin ? "SHELL208" : "SHELL209";
        }
        else if (!thermal)
            n = lin ? "SHELL181" : "SHELL281";
        else if (planar == 0)
            n = lin ? "SHELL131" : "SHELL132";
        if (n && feature == 3 && !thermal)
            keyopt[1] = 1;
        break;
    case 4:
        if (planar == 0)
            n = thermal ? (lin ? "LINK33" : NULL) : (lin ? "BEAM188" : "BEAM189");
        else if (planar == 2 && lin && !thermal)
            n = "BEAM3";
        break;
    case 5:
        if (planar == 0 && lin)
            n = thermal ? "LINK33" : "LINK180";
        break;
    case 7:
        n = planar == 0 ? "CONTAC52" : "CONTAC12";
        keyopt[3] = 1;
        break;
    case 9:
        n = "COMBIN14";
        if (spec == 0)
        {
            if (ep)
            {
                // The spring carries one key option for the degree of freedom of both its ends. If
                // the two ends differ, no name is returned and the element gets no type, hence no
                // card. Equal values of 3 give keyopt[2] = 3.
                int a = epropI(ep, 49, 1)[0], b = epropI(ep, 50, 1)[0];
                if (a != b)
                    return NULL;
                keyopt[2] = a;
            }
        }
        else if (spec == 1)
            keyopt[3] = planar == 0 ? 0 : 2;
        else if (spec == 8)
            keyopt[3] = 1;
        break;
    case 13:
        n = thermal ? "MASS71" : "MASS21";
        if (!thermal)
        {
            // This test must stay the same as the one in writeRealConstants for feature 13.
            // keyopt[3] = 2 goes with a single mass value, while the default goes with three
            // masses and three inertias. If the two tests differed, ANSYS would read the constants
            // with the wrong layout.
            std::vector<double> m = epropD(ep, 51, 3);
            if (!epropSet(ep, 53) && m[0] == m[1] && m[1] == m[2])
                keyopt[3] = 2;
        }
        break;
    case 14:
        if (spec != 6)
            return NULL;
        if (thermal)
            n = planar == 0 ? "SURF152" : "SURF151";
        else
            n = planar == 0 ? "SURF154" : "SURF153";
        // Option 4 drops the midside nodes. It follows from maxi, so a linear surface element sets
        // it and a quadratic one leaves it 0.
        keyopt[4] = maxi == 2 ? 1 : 0;
        keyopt[3] = planar == 3 ? 1 : 0;
        break;
    default:
        break;
    }
    return n;
}
} // namespace vis_ansfwt

// Returns 1 with the name, its number and the key options, or 0 with an empty name and number 0.
// The caller's name buffer needs at least 9 characters, since the longest names returned, such as
// SOLID185, have 8.
int vis_ANSFwtElemType(int physics, int feature, int spec, int planar, int shape, int maxi,
                       vis_EProp* ep, char* name, int* number, int keyopt[13])
{
    name[0] = 0;
    *number = 0;
    const char* n =
        vis_ansfwt::elemTypeName(physics, feature, spec, planar, shape, maxi, ep, keyopt);
    if (!n)
        return 0;
    strcpy(name, n);
    vis_ANSElemNumber(n, number);
    return 1;
}

namespace vis_ansfwt
{
void writeCoordSys(Writer& w)
{
    vsy_HashTable* h = vis_FwtTable(w.m, 2100);
    if (!h)
        return;
    fputs("C***       Coordinate systems\n", w.f);
    vis_FwtEach(h,
         [&](int id, void* v)
         {
             int type = 0;
             vis_CoordSysInq((vis_CoordSys*)v, &type);
             // Three kinds of system have an ANSYS counterpart and become 0, 1 or 2. The rest are
             // left out without a message.
             int kind = type == 1 ? 0 : type == 2 ? 1 : type == 4 ? 2 : -1;
             if (kind < 0)
                 return;
             double o[3], t[9], a[3];
             vis_CoordSysGetOriginTriad((vis_CoordSys*)v, o, t);
             vut_rotMatToAngles(a, t);
             // ANSYS keeps the numbers up to 10 for its own systems, so low ids move up by 1000:
             // id 3 is written as 1003 and id 12 stays 12. writeElements applies the same shift in
             // its ESYS command; change both together.
             fprintf(w.f, "LOCAL,%d,%d", id < 11 ? id + 1000 : id, kind);
             vis_ANSFwtWriteValues(w.f, 3, o, 0);
             vis_ANSFwtWriteValues(w.f, 3, a, 1);
         });
}

void writeNodes(Writer& w)
{
    vis_ANSFwt* p = w.p;
    vsy_HashTable* systems = vis_FwtTable(w.m, 2100);
    fputs("C***       Nodes\n", w.f);
    // LOCAL leaves the system it defines active, so this returns to global Cartesian before the
    // nodes. Without it the coordinates would be read in the last local system written.
    fputs("CSYS,0\n", w.f);
    /* the queries in blocks of nodes, not one call per value */
    const int block = 1024;
    std::vector<int> ix(block), ids(block), kind(block), sys(block);
    std::vector<double> x((size_t)3 * block);
    for (int first = 1; first <= p->numnp; first += block)
    {
        // Node indices run from 1 and the last block is shorter: 2500 nodes are read as 1024, 1024
        // and 452.
        int n = p->numnp - first + 1 < block ? p->numnp - first + 1 : block;
        for (int k = 0; k < n; k++)
            ix[(size_t)k] = first + k;
        vis_GridFunCoordsdv(p->gridfun, n, ix.data(), (double(*)[3])x.data());
        vis_GridFunNodeUserIds(p->gridfun, p->nodeflag, n, ix.data(), ids.data());
        vis_GridFunNodeAssoc(p->gridfun, 0, n, ix.data(), kind.data());
        vis_GridFunNodeAssoc(p->gridfun, 4, n, ix.data(), sys.data());
        for (int k = 0; k < n; k++)
        {
            int id = ids[(size_t)k];
            if (id > w.highestNode)
                w.highestNode = id;
            const double* xk = &x[(size_t)3 * k];
            double a[3] = {0.0, 0.0, 0.0};
            int kd = kind[(size_t)k], sk = sys[(size_t)k];
            // The system is looked up only for a node whose kind is neither 0 nor 2 and that
            // refers to one. In the other cases cs is null and the angles stay zero.
            vis_CoordSys* cs =
                (kd != 0 && kd != 2 && sk != 0) ? (vis_CoordSys*)vis_FwtLookup(systems, sk) : NULL;
            if (cs)
            {
                double t[9];
                // The triad is asked for at the node's own position, because the axes of a curved
                // system turn from point to point.
                vis_CoordSysTriad(cs, xk, t);
                vut_rotMatToAngles(a, t);
            }
            fprintf(w.f, "N,%d,%16.9E,%16.9E,%16.9E", id, xk[0], xk[1], xk[2]);
            // The three rotation angles are left off when all are zero, which leaves the nodal
            // axes parallel to the global ones.
            if (a[0] != 0.0 || a[1] != 0.0 || a[2] != 0.0)
                vis_ANSFwtWriteValues(w.f, 3, a, 0);
            fputc('\n', w.f);
        }
    }
}

// Reads the six associations of all elements into the Writer, so that the functions after it index
// an array instead of querying each element. The arrays and types lists run in parallel: position
// 4, for example, fills mat from type 1.
void readElemAssocs(Writer& w)
{
    vis_ANSFwt* p = w.p;
    size_t ne = (size_t)(p->numel > 0 ? p->numel : 0) + 1;
    std::vector<int>* arrays[6] = {&w.feature, &w.pid, &w.spec, &w.planar, &w.mat, &w.sys};
    static const int types[6] = {0, 2, 12, 25, 1, 4};
    std::vector<int> ix(1024);
    for (int a = 0; a < 6; a++)
    {
        arrays[a]->assign(ne, 0);
        for (int first = 1; first <= p->numel; first += 1024)
        {
            int n = p->numel - first + 1 < 1024 ? p->numel - first + 1 : 1024;
            for (int k = 0; k < n; k++)
                ix[(size_t)k] = first + k;
            // The target is shifted by first, so element e lands at index e and entry 0 keeps its
            // zero. The second block starts at element 1025 and writes from index 1025.
            vis_GridFunElemAssoc(p->gridfun, types[a], n, ix.data(), arrays[a]->data() + first);
        }
    }
}

// Gives each element the number of an ET command, one command for every distinct pair of element
// name and key options. Elements skipped here keep etype 0, and both writeRealConstants and
// writeElements pass over them for that reason.
void writeElementTypes(Writer& w)
{
    vis_ANSFwt* p = w.p;
    vsy_HashTable* eprops = vis_FwtTable(w.m, 2300);
    fputs("C***       Element Types\n", w.f);
    std::map<std::string, int> keys;
    std::string key, lastKey;
    const char* lastName = NULL;
    int lastNumber = 0, lastId = 0;
    for (int e = 1; e <= p->numel; e++)
    {
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_GridFunTopology(p->gridfun, e, &shape, &maxi, &maxj, &maxk);
        // A maxi of 0 stands for a linear element. The same replacement is made in writeElements
        // and faceElement, so that all of them arrive at the same ANSYS name and form.
        if (maxi == 0)
            maxi = 2;
        if (shape == 8 || shape == 9)
            continue;
        const size_t ue = (size_t)e;
        int feature = w.feature[ue], spec = w.spec[ue], planar = w.planar[ue], pid = w.pid[ue];
        // Features 10 and 11 get no element type. Feature 10 is noted in rigids first, since this
        // is the one place that finds out whether writeRigids has work.
        if (feature == 10)
            w.rigids = true;
        if (feature == 10 || feature == 11)
            continue;
        int ko[13];
        const char* name = elemTypeName(w.physics, feature, spec, planar, shape, maxi,
                                        (vis_EProp*)vis_FwtLookup(eprops, pid), ko);
        if (!name)
            continue;
        /* the table is searched only when the name changes */
        if (name != lastName)
        {
            vis_ANSElemNumber(name, &lastNumber);
            lastName = name;
        }
        w.number[(size_t)e] = lastNumber;
        int last = 0;
        // Trailing zero options are dropped, so equal settings make equal keys and the ET line
        // stays short. With keyopt[3] = 2 alone, last is 3 and the key reads "PLANE182,0,0,2";
        // with no options it is just the name.
        for (int k = 1; k <= 12; k++)
            if (ko[k])
                last = k;
        key = name;
        for (int k = 1; k <= last; k++)
            key += "," + std::to_string(ko[k]);
        // Neighbouring elements are usually alike, so the map is searched only when the key
        // changes. Ids count from 1 in the order in which the keys first appear, and the ET line
        // is written at that moment.
        if (key != lastKey)
        {
            auto it = keys.find(key);
            if (it == keys.end())
            {
                int id = (int)keys.size() + 1;
                it = keys.emplace(key, id).first;
                fprintf(w.f, "ET,%d,%s\n", id, key.c_str());
            }
            lastKey = key;
            lastId = it->second;
        }
        w.etype[(size_t)e] = lastId;
    }
}

// Decides for each typed element whether its data go into a real constant set or a section. Real
// sets are numbered and written here; section numbers are only recorded, as the property id, and
// writeSections defines them later under the same id.
void writeRealConstants(Writer& w)
{
    vis_ANSFwt* p = w.p;
    vsy_HashTable* eprops = vis_FwtTable(w.m, 2300);
    vis_ElemDat* thick = (vis_ElemDat*)vis_FwtLookup(vis_FwtTable(w.m, 2540), 2);
    int maxpid = 0;
    for (int e = 1; e <= p->numel; e++)
    {
        int pid = w.pid[(size_t)e];
        if (pid > maxpid)
            maxpid = pid;
    }
    fputs("C***       Real Constants\n", w.f);
    std::map<std::string, int> sets;
    // Real sets are numbered above the largest property id, so they cannot coincide with a section
    // number. With property ids up to 12 the first set is 13.
    int next = maxpid + 1;
    int maxnode = 0;
    vis_GridFunMaxElemNode(p->gridfun, &maxnode);
    std::vector<double> data((size_t)(maxnode > 32 ? maxnode : 32) * 9, 0.0);
    char buf[256];
    for (int e = 1; e <= p->numel; e++)
    {
        if (!w.etype[(size_t)e])
            continue;
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_GridFunTopology(p->gridfun, e, &shape, &maxi, &maxj, &maxk);
        int feature = w.feature[(size_t)e], pid = w.pid[(size_t)e];
        if (feature == 1 || feature == 10 || feature == 11 || feature == 14)
            continue;
        vis_EProp* ep = (vis_EProp*)vis_FwtLookup(eprops, pid);
        // The key begins with the element type and the property, followed by the printed values.
        // Elements share a set only if all of these agree; two properties with equal thickness
        // still get separate sets.
        snprintf(buf, sizeof buf, "%d %d", w.etype[(size_t)e], pid);
        std::string key = buf;
        std::vector<double> values;
        int nc = corners(shape);
        if (feature == 2 || feature == 3)
        {
            std::vector<double> t = thick4(ep);
            bool own = false;
            if (thick)
            {
                /* the element's own thicknesses at its corners, unless they
                   are the property's */
                std::fill(data.begin(), data.end(), 0.0);
                vis_ElemDatDatadv(thick, e, 0, data.data());
                // A triangle has three corner values, and the third is repeated as the fourth.
                // That lets one comparison of four values serve both shapes, and a uniform
                // triangle still counts as uniform.
                double c[4] = {data[0], data[1], data[2], nc == 3 ? data[2] : data[3]};
                // Differences up to 2e-7 count as equal, so values that went through single
                // precision do not force a separate real set on every element.
                for (int k = 0; k < 4; k++)
                    own = own || fabs(c[k] - t[(size_t)k]) > 2e-7;
                if (own)
                    t.assign(c, c + 4);
            }
            // A uniform thickness taken from the property needs no real constants; the section of
            // the same id carries it. An element with thicknesses of its own always takes a real
            // set, even when they are uniform, because the section holds the property's value.
            if (!own && t[0] == t[1] && t[1] == t[2] && t[2] == t[3])
            {
                w.section[(size_t)e] = pid;
                continue;
            }
            snprintf(buf, sizeof buf, " T4 %16.9E%16.9E%16.9E%16.9E", t[0], t[1], t[2], t[3]);
            key += buf;
            // Only the values of real corners are written, three for a triangle, although the key
            // holds four.
            for (int k = 0; k < (nc > 4 ? 4 : nc); k++)
                values.push_back(t[(size_t)k]);
            double nsm = epropD(ep, 11, 1)[0];
            if (epropSet(ep, 11) && nsm != 0.0)
            {
                snprintf(buf, sizeof buf, " NSM %16.9E", nsm);
                key += buf;
                // NAN marks a field to be left blank, and the writing loop below turns it into a
                // comma. Four thicknesses and a mass then come out as "R,13,t1,t2,t3,t4,,nsm".
                values.push_back(NAN); /* the lone comma */
                values.push_back(nsm);
            }
        }
        else if (feature == 4)
        {
            // Structural beams refer to a section that writeSections defines; thermal ones are
            // line conductors and take their area as a real constant.
            if (w.physics != 2)
            {
                w.section[(size_t)e] = pid;
                continue;
            }
            double a = epropD(ep, 14, 1)[0];
            snprintf(buf, sizeof buf, " A %16.9E", a);
            key += buf;
            values.push_back(a);
        }
        else if (feature == 5)
        {
            double a = epropD(ep, 14, 1)[0], nsm = epropD(ep, 11, 1)[0];
            snprintf(buf, sizeof buf, " A %16.9E", a);
            key += buf;
            values.push_back(a);
            if (nsm != 0.0)
            {
                snprintf(buf, sizeof buf, " NSM %16.9E", nsm);
                key += buf;
                if (w.physics != 2)
                    values.push_back(nsm);
            }
        }
        else if (feature == 7)
        {
            double k36 = epropD(ep, 36, 1)[0], k34 = epropD(ep, 34, 1)[0],
                   k38 = epropD(ep, 38, 1)[0];
            // The last constant is a ratio to the first one. A zero first constant gives a ratio
            // of 0 instead of a division by zero.
            double q = k36 != 0.0 ? epropD(ep, 37, 1)[0] / k36 : 0.0;
            snprintf(buf, sizeof buf, " K %16.9E%16.9E%16.9E%16.9E", k36, k34, k38, q);
            key += buf;
            values = {k36, k34, 0.0, k38, q};
        }
        else if (feature == 9)
        {
            double k = epropD(ep, 47, 1)[0], d = epropD(ep, 48, 1)[0];
            snprintf(buf, sizeof buf, " K %16.9E", k);
            key += buf;
            values.push_back(k);
            // Zero damping is left off the command and out of the key, so an undamped spring
            // writes the stiffness alone.
            if (d != 0.0)
            {
                snprintf(buf, sizeof buf, " D %16.9E", d);
                key += buf;
                values.push_back(d);
            }
        }
        else if (feature == 13 && w.physics != 2)
        {
            std::vector<double> m = epropD(ep, 51, 3), mi = epropD(ep, 53, 6);
            // The same condition as in elemTypeName, where it sets keyopt[3] = 2. Equal masses
            // without inertia write one value, all other cases write three masses and the first
            // three of the six inertia values.
            if (m[0] == m[1] && m[1] == m[2] && !epropSet(ep, 53))
            {
                snprintf(buf, sizeof buf, " M %16.9E", m[0]);
                key += buf;
                values.push_back(m[0]);
            }
            else
            {
                snprintf(buf, sizeof buf, " MI %16.9E%16.9E%16.9E%16.9E%16.9E%16.9E", m[0], m[1],
                         m[2], mi[0], mi[1], mi[2]);
                key += buf;
                values = {m[0], m[1], m[2], mi[0], mi[1], mi[2]};
            }
        }
        else
            continue;
        // The R command is written when a key is first met, and later elements with the same key
        // reuse its number. The set numbers are therefore consecutive in order of first use.
        auto it = sets.find(key);
        if (it == sets.end())
        {
            it = sets.emplace(key, next++).first;
            fprintf(w.f, "R,%d", it->second);
            for (double v : values)
            {
                if (isnan(v))
                    fputc(',', w.f);
                else
                    vis_ANSFwtWriteValue(w.f, 1, 0, v);
            }
            fputc('\n', w.f);
        }
        w.realset[(size_t)e] = it->second;
    }
}

// Writes the element cards, with attribute commands in front of a card only where an attribute
// changes, since ANSYS keeps the current type, material, real set and section until told
// otherwise. Needs the results of writeElementTypes and writeRealConstants, and the node numbers
// of writeNodes.
void writeElements(Writer& w)
{
    vis_ANSFwt* p = w.p;
    vsy_HashTable* eprops = vis_FwtTable(w.m, 2300);
    vis_ElemDat* orient = (vis_ElemDat*)vis_FwtLookup(vis_FwtTable(w.m, 2540), 28);
    fputs("C***       Elements\n", w.f);
    int maxnode = 0;
    vis_GridFunMaxElemNode(p->gridfun, &maxnode);
    // At least 32 entries, because a degenerate element may grow to that many node positions, plus
    // room for the orientation node of a beam.
    size_t room = (size_t)(maxnode > 32 ? maxnode : 32) + 2;
    std::vector<int> ix(room), ids(room), full(room + 32);
    std::string line;
    int lastSys = 0, lastType = 0, lastMat = 0, curReal = 0, curSec = 0;
    bool started = false;
    for (int e = 1; e <= p->numel; e++)
    {
        int feature = w.feature[(size_t)e];
        if (feature == 0 || feature == 10 || feature == 11)
            continue;
        int shape = 0, maxi = 0, maxj = 0, maxk = 0, n = 0;
        vis_GridFunTopology(p->gridfun, e, &shape, &maxi, &maxj, &maxk);
        if (maxi == 0)
            maxi = 2;
        vis_GridFunElemNode(p->gridfun, e, &n, ix.data());
        // The ids are cleared first so that a number from the element before cannot show up in
        // this card.
        std::fill(ids.begin(), ids.begin() + n, 0);
        vis_GridFunNodeUserIds(p->gridfun, p->nodeflag, n, ix.data(), ids.data());
        int eid = vis_FwtElemId(p, e);
        int pid = w.pid[(size_t)e], mat = w.mat[(size_t)e], sys = w.sys[(size_t)e];
        if (sys != lastSys)
        {
            // Follows the numbering of writeCoordSys: 3 becomes 1003, 12 stays 12 and anything
            // below 1 selects the global system.
            fprintf(w.f, "ESYS,%d\n", sys < 1 ? 0 : sys <= 10 ? sys + 1000 : sys);
            lastSys = sys;
        }
        vis_EProp* ep = (vis_EProp*)vis_FwtLookup(eprops, pid);
        // When the property record exists its material replaces the one associated with the
        // element.
        if (ep)
            mat = epropI(ep, 0, 1)[0];
        int type = w.etype[(size_t)e];
        if (!type)
            continue;
        int form = 0;
        // A nonzero form means that ANSYS wants a full line, quadrilateral or hexahedron with
        // repeated nodes. The map gives the kit position for each ANSYS position: a map starting
        // 0, 1, 2, 2 turns the ids 11, 12, 13 into 11, 12, 13, 13.
        vis_ANSElemDegenerate(shape, maxi, maxj, maxk, w.number[(size_t)e], &form);
        if (form)
        {
            int count = 0;
            std::vector<int> map(32);
            vis_ANSElemDegenMap(form, &count, map.data());
            // The result is built in a second array because a later position may still need an id
            // that an in-place move would have overwritten. Positions that point past the
            // element's own nodes become 0.
            for (int k = 0; k < count; k++)
                full[(size_t)k] = map[(size_t)k] < n ? ids[(size_t)map[(size_t)k]] : 0;
            for (int k = 0; k < count; k++)
                ids[(size_t)k] = full[(size_t)k];
            n = count;
        }
        if (type != lastType)
        {
            fprintf(w.f, "TYPE,%d\n", type);
            lastType = type;
        }
        if (mat != 0 && mat != lastMat)
        {
            fprintf(w.f, "MAT,%d\n", mat);
            lastMat = mat;
        }
        int rs = w.realset[(size_t)e], sec = w.section[(size_t)e];
        // An element uses either a real set or a section, so choosing one resets the other to 0.
        // The reset is written if the other is in use, or if neither command has been given yet.
        // Elements with neither, such as solids, write nothing and leave the current values alone.
        if (rs != 0 && rs != curReal)
        {
            fprintf(w.f, "REAL,%d\n", rs);
            if (!started || curSec != 0)
                fputs("SECNUM,0\n", w.f);
            curSec = 0;
            curReal = rs;
            started = true;
        }
        // Mirror of the block above. Going from real set 13 to section 4 writes "SECNUM,4" and
        // "REAL,0"; a following element with section 4 writes nothing.
        if (sec != 0 && sec != curSec)
        {
            fprintf(w.f, "SECNUM,%d\n", sec);
            if (!started || curReal != 0)
                fputs("REAL,0\n", w.f);
            curReal = 0;
            curSec = sec;
            started = true;
        }
        // With orientation data in the model a beam gets an extra node that fixes its
        // cross-section axes. Without such data the card holds the beam's own nodes alone.
        if (feature == 4 && orient && n >= 1 && (size_t)n + 1 < ids.size())
        {
            std::vector<double> coords((size_t)3 * (size_t)n);
            for (int k = 0; k < n; k++)
            {
                double x[1][3];
                vis_GridFunCoordsdv(p->gridfun, 1, &ix[(size_t)k], x);
                memcpy(&coords[(size_t)3 * k], x[0], sizeof x[0]);
            }
            // The buffer holds one vector per node if the data vary along the element, otherwise
            // one for all, with at least three components in each.
            size_t vroom =
                (size_t)(orient->nval > 3 ? orient->nval : 3) * (size_t)(orient->childtype ? n : 1);
            std::vector<double> vec(vroom, 0.0);
            vis_ElemDatDatadv(orient, e, 0, vec.data());
            double centre[3] = {0.0, 0.0, 0.0}, triad[9];
            vis_ShapeCenterNat(1, centre);
            vis_ElemSystemLine(maxi, sys, vec.data(), coords.data(), triad, 0.0, centre[0]);
            // The new node gets the next free number, and its N command goes out here, before the
            // EN card that refers to it. maxnodeid grows with it so that the writer's own count
            // stays in step.
            w.highestNode++;
            p->maxnodeid++;
            // The node lies at the beam's first node moved by the second axis of the triad,
            // entries 3 to 5. It is appended as the last node of the card.
            fprintf(w.f, "N,%d,%16.9E,%16.9E,%16.9E\n", w.highestNode, coords[0] + triad[3],
                    coords[1] + triad[4], coords[2] + triad[5]);
            ids[(size_t)n++] = w.highestNode;
        }
        /* the card in one piece: eight numbers a line, then EMORE */
        line.clear();
        // An element of 20 nodes gives three lines: EN with eight node numbers, EMORE with eight
        // and EMORE with four. The line end comes with the eighth number of a line or the last of
        // all.
        appendInt(line, "EN,", eid, ',');
        for (int k = 0; k < n; k++)
            appendInt(line, k > 0 && k % 8 == 0 ? "EMORE," : "", ids[(size_t)k],
                      k == n - 1 || k % 8 == 7 ? '\n' : ',');
        // Without nodes the loop above adds no line end, so the card is closed here to keep the
        // next command off its line.
        if (n == 0)
            line += '\n';
        fputs(line.c_str(), w.f);
    }
}

// Bit b of the mask stands for degree of freedom b + 1, and full groups get their short label.
// Mask 5 gives ",UX,UZ", or ",UX" with lowestOnly. The group labels are written whole even with
// lowestOnly, and mask 0 writes nothing.
void dofList(FILE* f, int mask, bool lowestOnly)
{
    if (mask == 63)
        fputs(",ALL", f);
    else if (mask == 7)
        fputs(",UXYZ", f);
    else if (mask == 56)
        fputs(",RXYZ", f);
    else
        for (int b = 0; b < 6; b++)
            if (mask & (1 << b))
            {
                fprintf(f, ",%s", kDofLabel[b + 1]);
                if (lowestOnly)
                    break;
            }
}

// Turns elements of feature 10 into constraint commands. The first node is the reference and the
// others depend on it or carry it, according to spec. Kinds other than 0, 1 and 4 write nothing.
void writeRigids(Writer& w)
{
    vis_ANSFwt* p = w.p;
    vsy_HashTable* eprops = vis_FwtTable(w.m, 2300);
    fputs("C***       Rigids\n", w.f);
    int maxnode = 0;
    vis_GridFunMaxElemNode(p->gridfun, &maxnode);
    std::vector<int> ix((size_t)(maxnode > 2 ? maxnode : 2) + 1);
    for (int e = 1; e <= p->numel; e++)
    {
        int feature = 0, spec = 0, pid = 0, n = 0;
        vis_GridFunElemAssoc(p->gridfun, 0, 1, &e, &feature);
        if (feature != 10)
            continue;
        vis_GridFunElemAssoc(p->gridfun, 12, 1, &e, &spec);
        vis_GridFunElemAssoc(p->gridfun, 2, 1, &e, &pid);
        vis_GridFunElemNode(p->gridfun, e, &n, ix.data());
        if (n < 1)
            continue;
        // The indices are replaced by user numbers in place, so ix must not be used for model
        // queries after this loop.
        for (int k = 0; k < n; k++)
            ix[(size_t)k] = vis_FwtNodeId(p, ix[(size_t)k]);
        vis_EProp* ep = (vis_EProp*)vis_FwtLookup(eprops, pid);
        std::vector<int> masks = epropI(ep, 86, 2);
        // Without stored masks both sides take all six degrees of freedom, 63.
        int indep = epropSet(ep, 86) ? masks[0] : 63, dep = epropSet(ep, 86) ? masks[1] : 63;
        if (spec == 0)
        {
            // One CERIG per further node, so a rigid of five nodes gives four commands that share
            // the first node.
            for (int k = 1; k < n; k++)
            {
                fprintf(w.f, "CERIG,%d,%d", ix[0], ix[(size_t)k]);
                dofList(w.f, dep, false);
                fputc('\n', w.f);
            }
        }
        else if (spec == 1 || spec == 4)
        {
            std::vector<double> wt = epropD(ep, 84, (size_t)n + 1);
            // No weights stored means weight 1 for all nodes. Together with the default count of 2
            // this selects the short form of the command below.
            if (!epropSet(ep, 84))
                wt[1] = 1.0;
            int count = epropI(ep, 83, 1)[0];
            if (count == 0)
                count = 2;
            // The nodes go through an ANSYS array parameter because RBE3 takes an array name for
            // its list of nodes. The list leaves out the reference node, hence n - 1 entries.
            fprintf(w.f, "*DIM,RBE3SLV,ARRAY,%d\n", n - 1);
            for (int k = 1; k < n; k++)
                fprintf(w.f, "*SET,RBE3SLV(%d),%d\n", k, ix[(size_t)k]);
            // A single weight of 1 is what ANSYS assumes, so the weight array is needed only for
            // several weights or for another value.
            bool weights = !(count == 2 && wt[1] == 1.0);
            if (weights)
            {
                fprintf(w.f, "*DIM,RBE3WGT,ARRAY,%d\n", n - 1);
                int j = 1;
                for (int k = 1; k < n; k++)
                {
                    fprintf(w.f, "*SET,RBE3WGT(%d),%e\n", k,
                            (size_t)j < wt.size() ? wt[(size_t)j] : 0.0);
                    // The last stored weight repeats for the nodes left over. With count 4 and
                    // five nodes the weights taken are entries 1, 2, 3, 3 and 3; with count 2
                    // entry 1 serves all nodes.
                    if (j < count - 1)
                        j++;
                }
            }
            fprintf(w.f, "RBE3,%d", ix[0]);
            dofList(w.f, indep, true);
            fputs(weights ? ",RBE3SLV,RBE3WGT\n" : ",RBE3SLV\n", w.f);
        }
    }
}

// Defines a section for each shell or beam property under the property's own id, the number that
// the elements already refer to by SECNUM. A property without a usable description returns early
// and writes no section.
void writeSections(Writer& w)
{
    vsy_HashTable* h = vis_FwtTable(w.m, 2300);
    if (!h)
        return;
    vsy_HashTable* mats = vis_FwtTable(w.m, 2310);
    fputs("C***       Element properties\n", w.f);
    vis_FwtEach(h,
         [&](int id, void* v)
         {
             vis_EProp* ep = (vis_EProp*)v;
             int eclass = 0;
             vis_EPropInq(ep, &eclass);
             FILE* f = w.f;
             if (eclass == 2)
             {
                 int layering = epropI(ep, 89, 1)[0];
                 if (layering == 0)
                 {
                     std::vector<double> t = thick4(ep);
                     // A zero thickness gives no section, and the early return leaves out the
                     // added mass as well.
                     if (t[0] == 0.0)
                         return;
                     fprintf(f, "SECTYPE,%d,SHELL\nSECDATA", id);
                     vis_ANSFwtWriteValue(f, 1, 0, t[0]);
                     fprintf(f, ",%d,\n", epropI(ep, 0, 1)[0]);
                 }
                 else if (layering == 2)
                 {
                     int n = epropI(ep, 96, 1)[0];
                     if (n < 0)
                         n = 0;
                     std::vector<double> th = epropD(ep, 97, (size_t)n),
                                         an = epropD(ep, 98, (size_t)n);
                     std::vector<int> ma = epropI(ep, 99, (size_t)n),
                                      ip = epropI(ep, 100, (size_t)n);
                     fprintf(f, "SECTYPE,%d,SHELL\n", id);
                     // One SECDATA per layer in stored order: thickness, material, angle and, if
                     // nonzero, the number of integration points. The arrays hold at least n
                     // entries, so a property lacking one of them supplies zeros.
                     for (int k = 0; k < n; k++)
                     {
                         fputs("SECDATA", f);
                         vis_ANSFwtWriteValue(f, 1, 0, th[(size_t)k]);
                         fprintf(f, ",%d", ma[(size_t)k]);
                         vis_ANSFwtWriteValue(f, 1, 0, an[(size_t)k]);
                         if (ip[(size_t)k] != 0)
                             fprintf(f, ",%d", ip[(size_t)k]);
                         fputc('\n', f);
                     }
                 }
                 else
                     return;
                 if (epropSet(ep, 11))
                 {
                     // Three blank fields come first, and the value brings its own comma. The
                     // added mass therefore ends up in the fourth field: "SECCONTROL,,,,mass".
                     fputs("SECCONTROL,,,", f);
                     vis_ANSFwtWriteValue(f, 2, 1, epropD(ep, 11, 1)[0]);
                 }
             }
             else if (eclass == 4)
             {
                 int code = epropI(ep, 81, 1)[0];
                 // Asking for at least 40 values keeps the fixed indices and ranges in the cases
                 // below within bounds, however few dimensions are stored.
                 std::vector<double> d = epropD(ep, 82, 40);
                 std::vector<double> data;
                 const char* kind = NULL;
                 switch (code)
                 {
                 case 0:
                 {
                     kind = "ASEC";
                     // Bending inertias at or below 1e-37 are raised to 1e-37, so the section is
                     // not written with a zero inertia.
                     double i1 = epropD(ep, 15, 1)[0], i2 = epropD(ep, 16, 1)[0];
                     data = {epropD(ep, 14, 1)[0],
                             i1 <= 1e-37 ? 1e-37 : i1,
                             epropD(ep, 17, 1)[0],
                             i2 <= 1e-37 ? 1e-37 : i2,
                             0.0,
                             epropD(ep, 18, 1)[0],
                             0.0,
                             0.0,
                             epropD(ep, 21, 1)[0],
                             epropD(ep, 22, 1)[0]};
                     break;
                 }
                 case 2:
                     // The kit stores the dimensions in another order than HREC expects, so the
                     // last two pairs change places.
                     kind = "HREC", data = {d[0], d[1], d[4], d[5], d[2], d[3]};
                     break;
                 case 3:
                     kind = "L", data.assign(d.begin(), d.begin() + 4);
                     break;
                 case 4:
                     kind = "I", data.assign(d.begin(), d.begin() + 6);
                     break;
                 case 5:
                     kind = "CSOLID", data = {d[0]};
                     break;
                 case 6:
                     // CTUBE wants the inner and the outer radius, while the property holds the
                     // outer radius and the wall: 10 and 2 give 8 and 10.
                     kind = "CTUBE", data = {d[0] - d[1], d[0]};
                     break;
                 case 8:
                     kind = "RECT", data = {d[0], d[1]};
                     break;
                 case 11:
                     // The shape is written only when its flag property is nonzero. Otherwise kind
                     // stays null and the property gives no section; code 12 works the same way
                     // with its own flag.
                     if (epropI(ep, 103, 1)[0] != 0)
                         kind = "T", data.assign(d.begin(), d.begin() + 4);
                     break;
                 case 12:
                     if (epropI(ep, 102, 1)[0] != 0)
                         kind = "Z", data.assign(d.begin(), d.begin() + 6);
                     break;
                 case 13:
                     kind = "CHAN", data.assign(d.begin(), d.begin() + 6);
                     break;
                 case 20:
                     kind = "QUAD", data.assign(d.begin(), d.begin() + 8);
                     break;
                 case 21:
                     kind = "HATS", data.assign(d.begin(), d.begin() + 9);
                     break;
                 default:
                     break;
                 }
                 if (!kind)
                     return;
                 fprintf(f, "SECTYPE,%d,BEAM,%s\nSECDATA", id, kind);
                 vis_ANSFwtWriteValues(f, (int)data.size(), data.data(), 1);
                 // Only the general section, code 0, takes its shear stiffness and added mass from
                 // the property. The command appears as soon as one of the three values is set.
                 if (code == 0 && (epropSet(ep, 11) || epropSet(ep, 19) || epropSet(ep, 20)))
                 {
                     double g = 0.0;
                     vis_MProp* mp = (vis_MProp*)vis_FwtLookup(mats, epropI(ep, 0, 1)[0]);
                     if (mp)
                     {
                         int type = 0;
                         vis_MPropInq(mp, &type);
                         double v[36] = {0.0};
                         if (type == 0)
                         {
                             double e = 0.0, nu = 0.0;
                             vis_MPropValueDouble(mp, 1, v);
                             e = v[0];
                             vis_MPropValueDouble(mp, 2, v);
                             nu = v[0];
                             // Shear modulus of an isotropic material. A modulus of 210000 with a
                             // ratio of 0.3 gives about 80769. Other material types supply the
                             // shear modulus directly in the branch below.
                             g = e / (2.0 * (1.0 + nu));
                         }
                         else
                         {
                             vis_MPropValueDouble(mp, 9, v);
                             g = v[0];
                         }
                     }
                     double area = data[0];
                     fputs("SECCONTROL", f);
                     // Shear stiffness is the factor times area times shear modulus. If the
                     // material is not found g is 0, and mode 2 leaves both stiffness fields
                     // blank, so ANSYS works out its own. The extra comma written between the two
                     // skips a field.
                     vis_ANSFwtWriteValue(f, 2, 0, epropD(ep, 20, 1)[0] * area * g);
                     fputc(',', f);
                     vis_ANSFwtWriteValue(f, 2, 0, epropD(ep, 19, 1)[0] * area * g);
                     vis_ANSFwtWriteValue(f, 2, 1, epropD(ep, 11, 1)[0]);
                 }
             }
         });
}

void writeMaterials(Writer& w)
{
    vsy_HashTable* h = vis_FwtTable(w.m, 2310);
    if (!h)
        return;
    fputs("C***       Material properties\n", w.f);
    vis_FwtEach(h,
         [&](int id, void* v)
         {
             vis_MProp* mp = (vis_MProp*)v;
             FILE* f = w.f;
             // Reads a property only if it is held as plain numbers, flag 1, and otherwise leaves
             // the target as it was. Callers either test the result or pass an array of zeros.
             auto value = [&](int type, double* out)
             {
                 int flag = 0;
                 vis_MPropValueFlag(mp, type, &flag);
                 if (flag == 1)
                     vis_MPropValueDouble(mp, type, out);
                 return flag == 1;
             };
             /* a value given as a temperature curve: MPTEMP and MPDATA tables */
             auto curve = [&](int type, const char* label)
             {
                 int flag = 0;
                 vis_MPropValueFlag(mp, type, &flag);
                 if (flag != 2)
                     return;
                 int cid = 0;
                 vis_MPropValueId(mp, type, &cid);
                 vis_TCurve* tc = (vis_TCurve*)vis_FwtLookup(vis_FwtTable(w.m, 2560), cid);
                 if (!tc)
                     return;
                 int n = 0;
                 vis_TCurveNum(tc, &n);
                 if (n < 1)
                     return;
                 std::vector<int> pts((size_t)n);
                 std::vector<double> t((size_t)n), fv((size_t)n * 8, 0.0);
                 for (int k = 0; k < n; k++)
                     pts[(size_t)k] = k + 1;
                 // The curve's own temperatures are read first and then fed back to the
                 // evaluation, so the table has exactly the points of the curve. Point numbers
                 // start at 1.
                 vis_TCurveIndepdv(tc, n, pts.data(), t.data());
                 vis_TCurveEvaldv(tc, n, t.data(), fv.data());
                 // MPTEMP without fields erases the current temperature table. Otherwise points
                 // left from a longer curve before it would still be in the table.
                 fputs("MPTEMP\n", f);
                 // Six values a line, each line starting with the position of its first value.
                 // Eight points give "MPTEMP,1" with six values and "MPTEMP,7" with two, and
                 // MPDATA is split in the same way so that values and temperatures match.
                 for (int k = 0; k < n; k += 6)
                 {
                     fprintf(f, "MPTEMP,%d", k + 1);
                     vis_ANSFwtWriteValues(f, n - k < 6 ? n - k : 6, &t[(size_t)k], 1);
                 }
                 for (int k = 0; k < n; k += 6)
                 {
                     fprintf(f, "MPDATA,%s,%d,%d", label, id, k + 1);
                     vis_ANSFwtWriteValues(f, n - k < 6 ? n - k : 6, &fv[(size_t)k], 1);
                 }
             };
             double d[36] = {0.0};
             if (value(6, d))
             {
                 fprintf(f, "MP,REFT,%d", id);
                 vis_ANSFwtWriteValue(f, 1, 1, d[0]);
             }
             int type = -1;
             vis_MPropInq(mp, &type);
             if (type == 0)
             {
                 static const int types[4] = {1, 2, 4, 19};
                 static const char* const labels[4] = {"EX", "NUXY", "ALPX", "KXX"};
                 for (int k = 0; k < 4; k++)
                 {
                     // A plain value becomes one MP command. Failing that, the first three
                     // properties may come from a temperature curve; the fourth, KXX, is written
                     // as a plain value or left out.
                     if (value(types[k], d))
                     {
                         fprintf(f, "MP,%s,%d", labels[k], id);
                         vis_ANSFwtWriteValue(f, 1, 1, d[0]);
                     }
                     else if (k < 3)
                         curve(types[k], labels[k]);
                 }
             }
             else if (type == 2)
             {
                 static const char *const e[3] = {"EX", "EY", "EZ"},
                                          *nu[3] = {"PRXY", "PRYZ", "PRXZ"},
                                          *g[3] = {"GXY", "GYZ", "GXZ"},
                                          *al[3] = {"ALPX", "ALPY", "ALPZ"};
                 if (value(7, d))
                 {
                     for (int k = 0; k < 3; k++)
                     {
                         fprintf(f, "MP,%s,%d", e[k], id);
                         vis_ANSFwtWriteValue(f, 1, 1, d[k]);
                     }
                     // Ratios and shear moduli are written along with the three moduli even if
                     // they are not set, in which case their zeros go out.
                     double n3[36] = {0.0}, g3[36] = {0.0};
                     value(8, n3);
                     value(9, g3);
                     for (int k = 0; k < 3; k++)
                     {
                         fprintf(f, "MP,%s,%d", nu[k], id);
                         vis_ANSFwtWriteValue(f, 1, 1, n3[k]);
                     }
                     for (int k = 0; k < 3; k++)
                     {
                         fprintf(f, "MP,%s,%d", g[k], id);
                         vis_ANSFwtWriteValue(f, 1, 1, g3[k]);
                     }
                 }
                 if (value(10, d))
                     for (int k = 0; k < 3; k++)
                     {
                         fprintf(f, "MP,%s,%d", al[k], id);
                         vis_ANSFwtWriteValue(f, 1, 1, d[k]);
                     }
             }
             if (value(0, d))
             {
                 fprintf(f, "MP,DENS,%d", id);
                 vis_ANSFwtWriteValue(f, 1, 1, d[0]);
             }
             if (value(20, d))
             {
                 fprintf(f, "MP,C,%d", id);
                 vis_ANSFwtWriteValue(f, 1, 1, d[0]);
             }
         });
}

// Writes each node or element set as a CMBLOCK component. Entries out of range, of kind 0 or
// without a user number are dropped before the items are counted, because the block header has to
// state the exact number of items.
void writeSets(Writer& w, int type)
{
    vsy_HashTable* h = vis_FwtTable(w.m, type);
    if (!h)
        return;
    vis_ANSFwt* p = w.p;
    const bool nodes = type == 2113;
    fputs(nodes ? "C***       Node sets\n" : "C***       Element sets\n", w.f);
    vis_FwtEach(h,
         [&](int id, void* v)
         {
             vis_IdTran* t = (vis_IdTran*)v;
             int n = 0;
             vis_IdTranInq(t, &n);
             if (n < 1)
                 return;
             std::vector<int> numbers;
             int limit = nodes ? p->numnp : p->numel;
             for (int k = 1; k <= n; k++)
             {
                 int index = 0, kind = 0;
                 vis_IdTranGetId(t, k, &index);
                 if (index < 1 || index > limit)
                     continue;
                 if (nodes)
                     vis_GridFunNodeAssoc(p->gridfun, 0, 1, &index, &kind);
                 else
                     vis_GridFunElemAssoc(p->gridfun, 0, 1, &index, &kind);
                 if (kind == 0)
                     continue;
                 int number = nodes ? vis_FwtNodeId(p, index) : vis_FwtElemId(p, index);
                 if (number != 0)
                     numbers.push_back(number);
             }
             /* nothing of the set left: writing it as the item 0 would name a
                node or element that is not there */
             if (numbers.empty())
                 return;
             std::vector<int> items;
             // Runs of consecutive numbers shrink to the first number and the negative of the
             // last: 5, 6, 7, 9 becomes 5, -7, 9, and 5, 6 becomes 5, -6. The set's order is kept,
             // so numbers that are not adjacent in the list are not joined.
             for (size_t k = 0; k < numbers.size();)
             {
                 size_t j = k;
                 while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
                     j++;
                 items.push_back(numbers[k]);
                 if (j > k)
                     items.push_back(-numbers[j]);
                 k = j + 1;
             }
             char raw[128] = {0};
             vis_IdTranGetName(t, raw);
             std::string name = componentName(raw);
             if (name.empty())
                 name = (nodes ? "NODE_SET" : "ELEM_SET") + std::to_string(id);
             // The list of taken names is kept in the Writer, so a node set and an element set of
             // the same name also end up with different components.
             name = distinctComponent(w.components, name);
             // The header announces items, not members, and the format line must agree with the
             // loop below: eight numbers of width 10 on a line.
             fprintf(w.f, "CMBLOCK,%s,%s,%d\n(8i10)\n", name.c_str(), nodes ? "NODE" : "ELEM",
                     (int)items.size());
             for (size_t k = 0; k < items.size(); k++)
             {
                 fprintf(w.f, "%10d", items[k]);
                 if (k % 8 == 7 || k + 1 == items.size())
                     fputc('\n', w.f);
             }
         });
}

void writeRestraints(Writer& w, vis_RCase* rc, int stepClass)
{
    vis_ANSFwt* p = w.p;
    FILE* f = w.f;
    int max = 0;
    vis_RCaseSPCMax(rc, &max);
    // The number of degrees of freedom at which a node counts as fully fixed: one for a thermal
    // model, six for a structural one.
    const int ndof = w.physics == 2 ? 1 : 6;
    for (int i = 1; i <= max; i++)
    {
        int num = 0, tags[32];
        vis_RCaseSPCTag(rc, i, &num, tags);
        int kind = 0;
        vis_GridFunNodeAssoc(p->gridfun, 0, 1, &i, &kind);
        if (num <= 0 || kind == 0)
            continue;
        int id = vis_FwtNodeId(p, i);
        std::vector<int> fixed;
        for (int k = 0; k < num && k < 32; k++)
        {
            int t = tags[k], type = 0, master = 0;
            if (t < 1 || t > 7)
                continue;
            double value[8] = {0.0};
            vis_RCaseSPCdv(rc, i, t, &type, value, &master);
            // Plain fixed degrees of freedom are collected to share one command after the loop.
            // Prescribed values go out at once, since each needs a value of its own.
            if (type == 1)
                fixed.push_back(t);
            else if (type == 2)
            {
                // In a step of class 5, the substructure step, a degree of freedom of this type is
                // declared a master with M and its value is not written.
                if (stepClass == 5)
                    fprintf(f, "M,%d,%s\n", id, kDofLabel[t]);
                else
                {
                    fprintf(f, "D,%d,%s", id, kDofLabel[t]);
                    vis_ANSFwtWriteValue(f, 1, 1, value[0]);
                }
            }
        }
        if (fixed.empty())
            continue;
        // As many fixed degrees of freedom as the node has gives the label ALL. In a thermal model
        // that is reached by the single temperature.
        if ((int)fixed.size() == ndof)
            fprintf(f, "D,%d,ALL,0.\n", id);
        else if (fixed.size() == 1)
            fprintf(f, "D,%d,%s,0.\n", id, kDofLabel[fixed[0]]);
        else
        {
            // The D command takes further labels after three blank fields, and these share the
            // value of the first. Tags 1 and 2 on node 5 give "D,5,UX,0.,,,,UY".
            fprintf(f, "D,%d,%s,0.,,,", id, kDofLabel[fixed[0]]);
            for (size_t k = 1; k < fixed.size(); k++)
                fprintf(f, ",%s", kDofLabel[fixed[k]]);
            fputc('\n', f);
        }
    }
}

void writeInitial(Writer& w, vis_ICase* ic)
{
    vis_ANSFwt* p = w.p;
    FILE* f = w.f;
    int n1 = 0, n2 = 0, tags1[32], tags2[32];
    // The tags in use are asked for first, so the loops over all nodes run only for the kinds of
    // value that occur.
    vis_ICaseSPVUseTag(ic, 1, &n1, tags1);
    vis_ICaseSPVUseTag(ic, 2, &n2, tags2);
    bool temp = false, motion = false;
    for (int k = 0; k < n1 && k < 32; k++)
    {
        temp = temp || tags1[k] == 7;
        motion = motion || (tags1[k] >= 1 && tags1[k] <= 6);
    }
    for (int k = 0; k < n2 && k < 32; k++)
        motion = motion || (tags2[k] >= 1 && tags2[k] <= 6);
    int max1 = 0, max2 = 0;
    vis_ICaseSPVMax(ic, 1, &max1);
    vis_ICaseSPVMax(ic, 2, &max2);
    int nt = 0, tags[32];
    double values[32];
    // Temperatures come from type 1 with tag 7 and go out in a pass of their own. Tags 1 to 6 wait
    // for the second pass, where two types of value are combined.
    if (temp)
        for (int i = 1; i <= max1; i++)
        {
            int kind = 0;
            vis_GridFunNodeAssoc(p->gridfun, 0, 1, &i, &kind);
            if (kind == 0)
                continue;
            nt = 0;
            vis_ICaseSPVdv(ic, i, 1, &nt, tags, values);
            for (int k = 0; k < nt && k < 32; k++)
                if (tags[k] == 7)
                {
                    fprintf(f, "IC,%d,TEMP", vis_FwtNodeId(p, i));
                    vis_ANSFwtWriteValue(f, 1, 1, values[k]);
                }
        }
    if (!motion)
        return;
    for (int i = 1; i <= (max1 > max2 ? max1 : max2); i++)
    {
        int kind = 0;
        vis_GridFunNodeAssoc(p->gridfun, 0, 1, &i, &kind);
        if (kind == 0)
            continue;
        // IC takes the initial value and its rate in one command, so both types are gathered per
        // node before anything is written. The arrays are indexed by tag, with entry 0 unused.
        double u[7] = {0.0}, v[7] = {0.0};
        for (int type = 1; type <= 2; type++)
        {
            nt = 0;
            vis_ICaseSPVdv(ic, i, type, &nt, tags, values);
            for (int k = 0; k < nt && k < 32; k++)
                if (tags[k] >= 1 && tags[k] <= 6)
                    (type == 1 ? u : v)[tags[k]] = values[k];
        }
        for (int t = 1; t <= 6; t++)
            if (u[t] != 0.0 || v[t] != 0.0)
            {
                fprintf(f, "IC,%d,%s", vis_FwtNodeId(p, i), kDofLabel[t]);
                vis_ANSFwtWriteValue(f, 1, 0, u[t]);
                vis_ANSFwtWriteValue(f, 1, 1, v[t]);
            }
    }
}

void writeConstraints(Writer& w, vis_MCase* mc)
{
    vis_ANSFwt* p = w.p;
    FILE* f = w.f;
    fputs("C***       Linear multi-point constraints\n", f);
    int max = 0, maxterms = 0, maxrhs = 0;
    // The largest number of terms sizes the work arrays once for all constraints, with at least
    // one entry.
    vis_MCaseMax(mc, &max, &maxterms, &maxrhs);
    size_t room = (size_t)(maxterms > 1 ? maxterms : 1);
    std::vector<int> ix(room), ig(room);
    std::vector<double> c(room);
    for (int k = 1; k <= max; k++)
    {
        int n = 0, type = 0;
        vis_MCaseNum(mc, k, &n);
        if (n < 1)
            continue;
        vis_MCaseType(mc, k, &type);
        if (type != 1)
            continue;
        double rhs = 0.0;
        vis_MCaseMPCdv(mc, k, &n, ix.data(), ig.data(), c.data(), &rhs);
        /* a term on a degree of freedom without a label has nothing to name */
        int kept = 0;
        // Terms move down within the same arrays, which works because kept never runs ahead of t.
        // If no term remains, n becomes 0 and the constraint writes nothing.
        for (int t = 0; t < n; t++)
            if (ig[(size_t)t] >= 1 && ig[(size_t)t] <= 7)
            {
                ix[(size_t)kept] = ix[(size_t)t];
                ig[(size_t)kept] = ig[(size_t)t];
                c[(size_t)kept++] = c[(size_t)t];
            }
        n = kept;
        for (int t = 0; t < n; t++)
        {
            // A CE command holds three terms, and repeating it with the same equation number adds
            // further ones. Five terms give two commands, of three and two terms, both with number
            // k and the same constant.
            if (t % 3 == 0)
            {
                fprintf(f, "CE,%d", k);
                vis_ANSFwtWriteValue(f, 1, 0, rhs);
                fputc(',', f);
            }
            fprintf(f, "%d,%s", vis_FwtNodeId(p, ix[(size_t)t]), kDofLabel[ig[(size_t)t]]);
            vis_ANSFwtWriteValue(f, 1, 0, c[(size_t)t]);
            if (t + 1 < n)
                fputc(',', f);
            if (t % 3 == 2 || t + 1 == n)
                fputc('\n', f);
        }
    }
}

/* The ANSYS element and degenerate form of an element for its face loads;
   false for an element without an ANSYS type. */
bool faceElement(Writer& w, int e, int* feature, int* shape, int* maxi, int* number, int* form)
{
    vis_ANSFwt* p = w.p;
    int maxj = 0, maxk = 0, spec = 0, planar = 0;
    vis_GridFunElemAssoc(p->gridfun, 0, 1, &e, feature);
    if (*feature == 0)
        return false;
    vis_GridFunTopology(p->gridfun, e, shape, maxi, &maxj, &maxk);
    if (*maxi == 0)
        *maxi = 2;
    vis_GridFunElemAssoc(p->gridfun, 12, 1, &e, &spec);
    vis_GridFunElemAssoc(p->gridfun, 25, 1, &e, &planar);
    char name[32];
    int ko[13];
    // No property record is passed because just the name and number matter here; the key options
    // are thrown away. Without a record a spring is not refused for unequal ends, since that test
    // needs the property.
    if (!vis_ANSFwtElemType(w.physics, *feature, spec, planar, *shape, *maxi, NULL, name, number,
                            ko))
        return false;
    vis_ANSElemDegenerate(*shape, *maxi, maxj, maxk, *number, form);
    return true;
}

/* Distributed loads of type 2 (pressure), 5 (heat flux) or 6 (convection)
   on element faces, and on the edges of solids. */
void writeFaceLoads(Writer& w, vis_LCase* lc, int type)
{
    vis_ANSFwt* p = w.p;
    FILE* f = w.f;
    int maxface = 0;
    vis_GridFunMaxElemNode(p->gridfun, &maxface);
    // Room for two values per node, as convection has, and for at least 24 values in all, so the
    // fixed indices used below are valid.
    std::vector<double> kit((size_t)(maxface > 8 ? maxface : 8) * 2 + 8, 0.0), ans(16, 0.0);
    // Faces, type 3, are written before edges, type 2. Edge loads count for feature 1 alone, as
    // the test further down shows.
    for (int enttype = 3; enttype >= 2; enttype--)
    {
        int max = 0;
        vis_LCaseDistMax(lc, enttype, type, &max);
        for (int e = 1; e <= max; e++)
        {
            int mask = 0;
            vis_LCaseDistFlag(lc, enttype, e, type, &mask);
            int feature = 0, shape = 0, maxi = 0, number = 0, form = 0;
            if (mask == 0 || !faceElement(w, e, &feature, &shape, &maxi, &number, &form))
                continue;
            if (enttype == 2 && feature != 1)
                continue;
            int eid = vis_FwtElemId(p, e);
            for (int j = 1; j <= 6; j++)
            {
                // Bit j - 1 of the mask says that face or edge j is loaded: mask 5 stands for 1
                // and 3.
                if (!(mask & (1 << (j - 1))))
                    continue;
                // Cleared for each face, so that values left from the face before cannot mix with
                // a shorter list.
                std::fill(kit.begin(), kit.end(), 0.0);
                vis_LCaseDistdv(lc, enttype, e, j, type, 0, kit.data());
                int ansface = 0, kind = enttype;
                int face = j;
                // Face pressures on solids need the number that fits the element as written,
                // including its degenerate form, so the shared face table translates them.
                if (feature == 1 && enttype == 3 && type == 2)
                    vis_ANSElemFaceNumber(1, number, form, &ansface, &kind, &face);
                else if (feature == 1)
                {
                    /* edge loads and thermal face loads: by the kit shape
                       alone, save the quadratic triangle's edges and the
                       quadratic tetrahedron's faces, which are full ones */
                    static const int rows[8][6] = {{0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0},
                                                   {1, 2, 4, 0, 0, 0}, {1, 2, 3, 4, 0, 0},
                                                   {1, 2, 5, 3, 0, 0}, {1, 2, 3, 4, 5, 0},
                                                   {1, 6, 2, 5, 3, 0}, {1, 6, 2, 4, 5, 3}};
                    static const int fullTri[3] = {1, 2, 3}, fullTet[4] = {1, 2, 4, 3};
                    // Both arms test the range of j, since the loop runs to 6 while a triangle has
                    // three edges and a tetrahedron four faces. Numbers past the end give face 0.
                    if (enttype == 2 && shape == 2 && maxi == 3)
                        ansface = j <= 3 ? fullTri[j - 1] : 0;
                    else if (enttype == 3 && shape == 4 && maxi == 3)
                        ansface = j <= 4 ? fullTet[j - 1] : 0;
                    else
                        ansface = shape >= 0 && shape < 8 ? rows[shape][j - 1] : 0;
                }
                if (type == 2)
                {
                    // A solid names the translated face. Shells always use face 2 and surface
                    // elements face 1, whatever j is. The remaining features have no pressure
                    // command and are passed over.
                    if (feature == 1)
                        fprintf(f, "SFE,%d,%d,PRES,0", eid, ansface);
                    else if (feature == 2 || feature == 3)
                        fprintf(f, "SFE,%d,2,PRES,0", eid);
                    else if (feature == 14)
                        fprintf(f, "SFE,%d,1,PRES,0", eid);
                    else
                        continue;
                    // An edge load is written as one value, the first of the list.
                    if (enttype == 2)
                    {
                        vis_ANSFwtWriteValue(f, 1, 1, kit[0]);
                        continue;
                    }
                    int count = 0, list[8];
                    vis_ANSElemFaceOrder(number, form, 3, j, &count, list);
                    // SFE takes at most four values, one per corner, so values at further nodes
                    // are not written.
                    if (count > 4)
                        count = 4;
                    // Brings the values from kit order into the order of the ANSYS face nodes.
                    // Without this a pressure that varies over the face would be attached to the
                    // wrong corners.
                    vis_ANSElemFaceValues(1, number, form, 3, j, 1, ans.data(), kit.data());
                    bool equal = true;
                    for (int k = 1; k < count; k++)
                        equal = equal && ans[(size_t)k] == ans[0];
                    // Equal corner values shrink to one. Count 0 means that no node order is known
                    // for the face, and then the first kit value stands for the whole face.
                    if (count < 2 || equal)
                        vis_ANSFwtWriteValue(f, 1, 1, count < 1 ? kit[0] : ans[0]);
                    else
                        vis_ANSFwtWriteValues(f, count, ans.data(), 1);
                    continue;
                }
                const char* where = NULL;
                char buf[48];
                if (feature == 1)
                {
                    snprintf(buf, sizeof buf, "%d,%d", eid, ansface);
                    where = buf;
                }
                else if (enttype == 3 && (feature == 2 || feature == 14))
                {
                    snprintf(buf, sizeof buf, "%d,%d", eid, feature == 2 ? 2 : 1);
                    where = buf;
                }
                // Flux and convection are written for solids and for the faces of features 2 and
                // 14. Other combinations have no target and are skipped.
                if (!where)
                    continue;
                if (type == 5)
                {
                    fprintf(f, "SFE,%s,HFLUX,", where);
                    vis_ANSFwtWriteValue(f, 1, 1, kit[0]);
                }
                else
                {
                    // Convection takes two commands: film coefficient first, bulk temperature
                    // second. The kit list has them the other way round, so kit[1] is written
                    // before kit[0].
                    fprintf(f, "SFE,%s,CONV,1", where);
                    vis_ANSFwtWriteValue(f, 1, 1, kit[1]);
                    fprintf(f, "SFE,%s,CONV,2", where);
                    vis_ANSFwtWriteValue(f, 1, 1, kit[0]);
                }
            }
        }
    }
}

/* Tractions on faces (distributed type 1) as consistent nodal forces,
   summed onto whatever the node holds; an interface element of kind 6
   takes a pressure along the traction's direction instead. */
void writeFaceTractions(Writer& w, vis_LCase* lc)
{
    vis_ANSFwt* p = w.p;
    FILE* f = w.f;
    int max = 0;
    vis_LCaseDistMax(lc, 3, 1, &max);
    bool started = false;
    static const char* const label[3] = {"FX", "FY", "FZ"};
    double kit[16 * 3 * 2], xyz[16][3], out[16 * 3];
    int ix[17];
    for (int e = 1; e <= max; e++)
    {
        int mask = 0, feature = 0;
        vis_LCaseDistFlag(lc, 3, e, 1, &mask);
        vis_GridFunElemAssoc(p->gridfun, 0, 1, &e, &feature);
        if (!mask || !feature)
            continue;
        // The switch to adding is written only once a loaded element turns up, and the matching
        // FCUM,REPL at the end depends on the same flag. A load case without tractions writes
        // neither.
        if (!started)
        {
            fputs("FCUM,ADD\n", f);
            started = true;
        }
        int spec = 0, planar = 0;
        vis_GridFunElemAssoc(p->gridfun, 12, 1, &e, &spec);
        vis_GridFunElemAssoc(p->gridfun, 25, 1, &e, &planar);
        for (int j = 1; j <= 6; j++)
        {
            if (!(mask & (1 << (j - 1))))
                continue;
            int fshape = 0, fmaxi = 0, fmaxj = 0, n = 0;
            vis_GridFunElemTopo(p->gridfun, 3, e, j, &fshape, &fmaxi, &fmaxj);
            vis_ElemNodeNum(fshape, fmaxi, fmaxj, 0, &n);
            // The local arrays have room for 16 face nodes; a face with more is passed over.
            if (n < 1 || n > 16)
                continue;
            memset(kit, 0, sizeof kit);
            vis_LCaseDistdv(lc, 3, e, j, 1, 0, kit);
            if (feature == 14 && spec == 6)
            {
                // The traction splits into its magnitude and direction: 3, 0, 4 gives 5 with the
                // direction 0.6, 0, 0.8. A zero traction gets a zero direction instead of a
                // division by zero.
                const double m = sqrt(kit[0] * kit[0] + kit[1] * kit[1] + kit[2] * kit[2]);
                const double v[4] = {m, m > 0.0 ? kit[0] / m : 0.0, m > 0.0 ? kit[1] / m : 0.0,
                                     m > 0.0 ? kit[2] / m : 0.0};
                fprintf(f, "SFE,%d,%d,PRES,0", vis_FwtElemId(p, e), planar == 0 ? 5 : 4);
                vis_ANSFwtWriteValues(f, 4, v, 1);
                continue;
            }
            int nix = 0;
            vis_GridFunElemCnn(p->gridfun, 3, e, j, &nix, ix);
            // The force calculation needs coordinates and loads for the same nodes. If the face's
            // node list differs in length from its topology, the face is left out.
            if (nix != n)
                continue;
            vis_GridFunCoordsdv(p->gridfun, n, ix, xyz);
            vis_ElemFaceLoadNodal(fshape, fmaxi, fmaxj, &xyz[0][0], 3, kit, out);
            // A node shared by several faces appears once per face, and the adding mode sums the
            // parts in ANSYS. Zero components write nothing, as they would change no sum.
            for (int k = 0; k < n; k++)
            {
                const int id = vis_FwtNodeId(p, ix[k]);
                for (int c = 0; c < 3; c++)
                    if (out[3 * k + c] != 0.0)
                    {
                        fprintf(f, "F,%d,%s", id, label[c]);
                        vis_ANSFwtWriteValue(f, 1, 1, out[3 * k + c]);
                    }
            }
        }
    }
    // Back to replacing, which is the ANSYS default. Otherwise the nodal forces of a later step
    // would be added to those already there.
    if (started)
        fputs("FCUM,REPL\n", f);
}

void writeLoads(Writer& w, int lid)
{
    vsy_HashTable* h = vis_FwtTable(w.m, 2320);
    if (!h)
        return;
    FILE* f = w.f;
    vis_ANSFwt* p = w.p;
    fputs("C***       Loads\n", f);
    vis_LCase* lc = (vis_LCase*)vis_FwtLookup(h, lid);
    if (!lc)
        return;
    vsy_HashTable* systems = vis_FwtTable(w.m, 2100);
    int max = 0;
    vis_LCaseConcMax(lc, 7, &max);
    static const char* const fl[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
    for (int i = 1; i <= max; i++)
    {
        int flag = 0, kind = 0;
        vis_LCaseConcFlag(lc, i, 7, &flag);
        vis_GridFunNodeAssoc(p->gridfun, 0, 1, &i, &kind);
        if (!flag || kind == 0)
            continue;
        double fm[6] = {0.0};
        // Forces fill the first three entries and moments the last three, in the order of the
        // labels in fl.
        vis_LCaseConcdv(lc, i, 1, fm);
        vis_LCaseConcdv(lc, i, 2, fm + 3);
        int sys = 0;
        vis_GridFunNodeAssoc(p->gridfun, 4, 1, &i, &sys);
        vis_CoordSys* cs = sys ? (vis_CoordSys*)vis_FwtLookup(systems, sys) : NULL;
        if (cs)
        {
            /* the loads in the node's own system */
            double x[1][3], t[9], r[6];
            vis_GridFunCoordsdv(p->gridfun, 1, &i, x);
            vis_CoordSysTriad(cs, x[0], t);
            // ANSYS reads nodal forces along the node's own axes, so the global components are
            // projected on them. Each row of t is one axis; b is 0 for the force and 3 for the
            // moment, which turn alike.
            for (int b = 0; b < 6; b += 3)
                for (int row = 0; row < 3; row++)
                    r[b + row] = t[3 * row] * fm[b] + t[3 * row + 1] * fm[b + 1] +
                                 t[3 * row + 2] * fm[b + 2];
            memcpy(fm, r, sizeof fm);
        }
        int id = vis_FwtNodeId(p, i);
        for (int c = 0; c < 6; c++)
            if (fm[c] != 0.0)
            {
                fprintf(f, "F,%d,%s", id, fl[c]);
                vis_ANSFwtWriteValue(f, 1, 1, fm[c]);
            }
    }
    // In a thermal model the temperature is the unknown, so it is written as a body load only for
    // the other physics.
    if (w.physics != 2)
    {
        vis_LCaseConcMax(lc, 4, &max);
        for (int i = 1; i <= max; i++)
        {
            int flag = 0, kind = 0;
            vis_LCaseConcFlag(lc, i, 4, &flag);
            vis_GridFunNodeAssoc(p->gridfun, 0, 1, &i, &kind);
            if (!flag || kind == 0)
                continue;
            double t[3] = {0.0};
            vis_LCaseConcdv(lc, i, 4, t);
            fprintf(f, "BF,%d,TEMP", vis_FwtNodeId(p, i));
            vis_ANSFwtWriteValue(f, 1, 1, t[0]);
        }
    }
    writeFaceLoads(w, lc, 2);
    // Has to follow the nodal forces above. Those are written in replacing mode and would wipe out
    // a traction sum already standing on the same node and direction.
    writeFaceTractions(w, lc);
    int accel = 0;
    vis_LCaseAccelFlag(lc, &accel);
    if (accel)
    {
        double g[3], c[3], om[3], al[3];
        vis_LCaseAcceldv(lc, g, c, om, al);
        if (g[0] != 0.0 || g[1] != 0.0 || g[2] != 0.0)
        {
            // ACEL states the acceleration of the structure, which acts opposite to a gravity
            // field, hence the change of sign: gravity of -9.81 in z is written as 9.81.
            double ng[3] = {-g[0], -g[1], -g[2]};
            fputs("ACEL", f);
            vis_ANSFwtWriteValues(f, 3, ng, 1);
        }
        // The centre of rotation matters only with a spin, so both commands depend on the angular
        // velocity.
        if (om[0] != 0.0 || om[1] != 0.0 || om[2] != 0.0)
        {
            fputs("CGLOC", f);
            vis_ANSFwtWriteValues(f, 3, c, 1);
            fputs("CGOMGA", f);
            vis_ANSFwtWriteValues(f, 3, om, 1);
        }
    }
    vis_LCaseConcMax(lc, 3, &max);
    for (int i = 1; i <= max; i++)
    {
        int flag = 0, kind = 0;
        vis_LCaseConcFlag(lc, i, 3, &flag);
        vis_GridFunNodeAssoc(p->gridfun, 0, 1, &i, &kind);
        // Starts at zero for every node, so a node without a flag, of kind 0 or with a zero flow
        // writes nothing.
        double q[3] = {0.0};
        if (flag && kind != 0)
            vis_LCaseConcdv(lc, i, 3, q);
        if (q[0] != 0.0)
        {
            fprintf(f, "F,%d,HEAT", vis_FwtNodeId(p, i));
            vis_ANSFwtWriteValue(f, 1, 1, q[0]);
        }
    }
    writeFaceLoads(w, lc, 5);
    writeFaceLoads(w, lc, 6);
    vis_LCaseElemMax(lc, 2, &max);
    std::vector<double> hg((size_t)64, 0.0);
    for (int e = 1; e <= max; e++)
    {
        int flag = 0, feature = 0;
        vis_LCaseElemFlag(lc, e, 2, &flag);
        vis_GridFunElemAssoc(p->gridfun, 0, 1, &e, &feature);
        if (!flag || feature == 0)
            continue;
        int n = 0;
        vis_GridFunNumElemNode(p->gridfun, e, &n);
        // The buffer grows to one value per element node if an element has more than 64 nodes.
        // Only the first value is written, for the element as a whole.
        if ((size_t)n > hg.size())
            hg.resize((size_t)n);
        vis_LCaseElemdv(lc, e, 2, hg.data());
        fprintf(f, "BFE,%d,HGEN", vis_FwtElemId(p, e));
        vis_ANSFwtWriteValue(f, 1, 1, hg[0]);
    }
}

// Writes one block per solution step, in list order. Initial conditions, restraints and
// constraints stay in force between steps, so they are written again only when their case id
// changes. Loads are replaced in each step that has them.
void writeSteps(Writer& w)
{
    vsy_List* l = NULL;
    vis_ModelGetList(w.m, 2280, &l);
    if (!l)
        return;
    FILE* f = w.f;
    const bool control = w.p->ansparam[0] != 0;
    fputs("C***       Solution Steps\n", f);
    // The steps are collected first because a static step has to look at the one after it.
    std::vector<vis_SProp*> steps;
    int index = 0;
    void* v = NULL;
    vsy_ListInitIter(l);
    for (vsy_ListNextIter(l, &index, &v); v; vsy_ListNextIter(l, &index, &v))
        steps.push_back((vis_SProp*)v);
    int lastRestraint = 0, lastInitial = 0, lastConstraint = 0;
    vsy_HashTable* rcases = vis_FwtTable(w.m, 2330);
    for (size_t s = 0; s < steps.size(); s++)
    {
        vis_SProp* sp = steps[s];
        if (control)
            fputs("/SOLUTION\n", f);
        int cls = 0;
        vis_SPropInq(sp, &cls);
        // An unset limit gives an empty text, which leaves the field blank in MODOPT and BUCOPT,
        // so ANSYS uses its default there.
        auto bound = [&](int type)
        {
            int flag = 0;
            vis_SPropValueFlag(sp, type, &flag);
            char t[40] = "";
            if (flag)
            {
                double d[8] = {0.0};
                vis_SPropValueDouble(sp, type, d);
                snprintf(t, sizeof t, "%16.9E", d[0]);
            }
            return std::string(t);
        };
        int modes = spropInt(sp, 1);
        switch (cls)
        {
        case 1:
        {
            fputs("ANTYPE,STATIC\n", f);
            int next = 0;
            if (s + 1 < steps.size())
                vis_SPropInq(steps[s + 1], &next);
            // Buckling needs the stress state of the step before, so a static step followed by one
            // of class 3 saves its prestress. The last step sees next as 0.
            if (next == 3)
                fputs("PSTRES,ON\n", f);
            break;
        }
        case 2:
            fputs("ANTYPE,MODAL\n", f);
            fprintf(f, "MODOPT,LANB,%d,%s,%s,,ON\n", modes, bound(11).c_str(), bound(12).c_str());
            fprintf(f, "MXPAND,%d,,,YES\n", modes);
            break;
        case 3:
            fputs("ANTYPE,BUCKLE\n", f);
            fprintf(f, "BUCOPT,SUBSP,%d,%s,%s\n", modes, bound(13).c_str(), bound(12).c_str());
            fprintf(f, "MXPAND,%d,,,YES\n", modes);
            break;
        case 4:
            fputs("ANTYPE,TRANS\n", f);
            break;
        case 5:
        {
            fputs("ANTYPE,SUBSTR\n", f);
            int flag = 0;
            vis_SPropValueFlag(sp, 1, &flag);
            // Without a stored number of modes the substructure asks for one. The modal and
            // buckling steps write 0 in that case.
            int n = flag ? modes : 1;
            double d11[8] = {0.0}, d12[8] = {0.0};
            vis_SPropValueFlag(sp, 11, &flag);
            if (flag)
                vis_SPropValueDouble(sp, 11, d11);
            vis_SPropValueFlag(sp, 12, &flag);
            if (flag)
            {
                vis_SPropValueDouble(sp, 12, d12);
                // The upper limit is written only when it is set; the lower one goes out in either
                // case, as 0 if absent.
                fprintf(f, "CMSOPT,FIX, %d, %f, %f\n", n, d11[0], d12[0]);
            }
            else
                fprintf(f, "CMSOPT,FIX, %d, %f\n", n, d11[0]);
            break;
        }
        default:
            break;
        }
        int iid = spropInt(sp, 10);
        // Id 0 means that the step names no case, and the one before stays in force. A change of
        // case deletes the old conditions first, which the first case has no need of.
        if (iid != 0 && iid != lastInitial)
        {
            if (lastInitial != 0)
                fputs("ICDELE\n", f);
            vsy_HashTable* h = vis_FwtTable(w.m, 2340);
            if (h)
            {
                fputs("C***       Initial Conditions\n", f);
                vis_ICase* ic = (vis_ICase*)vis_FwtLookup(h, iid);
                if (ic)
                    writeInitial(w, ic);
            }
            lastInitial = iid;
        }
        int rid = spropInt(sp, 8);
        // The same rule as for the initial conditions. With restraint ids 5, 5, 0, 7 the steps
        // write case 5, nothing, nothing, then DDELE and case 7.
        if (rid != 0 && rid != lastRestraint)
        {
            if (lastRestraint != 0)
                fputs("DDELE,ALL,ALL\n", f);
            if (rcases)
            {
                fputs("C***       Restraints\n", f);
                vis_RCase* rc = (vis_RCase*)vis_FwtLookup(rcases, rid);
                if (rc)
                    writeRestraints(w, rc, cls);
            }
            lastRestraint = rid;
        }
        int mid = spropInt(sp, 18);
        if (mid != 0 && mid != lastConstraint)
        {
            if (lastConstraint != 0)
                fputs("CEDELE,ALL,ALL\n", f);
            vis_MCase* mc = (vis_MCase*)vis_FwtLookup(vis_FwtTable(w.m, 2550), mid);
            if (mc)
                writeConstraints(w, mc);
            lastConstraint = mid;
        }
        int lid = spropInt(sp, 3);
        if (spropInt(sp, 2) != 0 && lid != 0)
        {
            // From the second step on, the loads of earlier steps are deleted before the new ones
            // are written, inertia loads included. Otherwise they would act together with the new
            // case.
            if (s > 0)
                fputs("FDELE,ALL,ALL\nSFEDELE,ALL,ALL,ALL\nBFDELE,ALL,ALL\nBFEDELE,ALL,"
                      "ALL\nLSCLEAR,INER\n",
                      f);
            writeLoads(w, lid);
        }
        // Everything is switched off first and the requested results are switched on after it. In
        // the reverse order the last command would cancel the requests.
        fputs("ERESX,DEFA\nOUTRES,ALL,NONE\n", f);
        std::vector<int> codes;
        int n = spropInt(sp, 30);
        spropInt(sp, 31, &codes);
        bool misc = false;
        // The stored count and the length of the code list both limit the loop, because either
        // property may be missing or shorter than the other says.
        for (int k = 0; k < n && k < (int)codes.size(); k++)
        {
            int c = codes[(size_t)k];
            if (c == 1 || c == 15)
                fputs("OUTRES,NSOL,ALL\n", f);
            else if (c == 4)
                fputs("OUTRES,V,ALL\n", f);
            else if (c == 5)
                fputs("OUTRES,A,ALL\n", f);
            else if (c == 3 || c == 81)
                fputs("OUTRES,RSOL,ALL\n", f);
            else if (c == 35)
                fputs("OUTRES,STRS,ALL\n", f);
            else if (c == 30)
                fputs("OUTRES,EPEL,ALL\nOUTRES,EPTH,ALL\nOUTRES,EPCR,ALL\nOUTRES,EPPL,ALL\n", f);
            else if (c == 6)
                fputs("OUTRES,FFLUX,ALL\n", f);
            else if (c == 70)
                fputs("OUTRES,FGRAD,ALL\n", f);
            // Any code outside the nodal and reaction results also asks for the miscellaneous
            // element results, including those that had a command of their own above. The line is
            // written once after the loop.
            misc = misc || !(c == 1 || c == 15 || c == 4 || c == 5 || c == 3 || c == 81);
        }
        if (misc)
            fputs("OUTRES,MISC,ALL\n", f);
        // Printed output follows the same scheme with its own count and code list, but all element
        // results share the single ESOL request.
        n = spropInt(sp, 32);
        spropInt(sp, 33, &codes);
        bool esol = false;
        for (int k = 0; k < n && k < (int)codes.size(); k++)
        {
            int c = codes[(size_t)k];
            if (c == 1 || c == 15)
                fputs("OUTPR,NSOL,ALL\n", f);
            else if (c == 4)
                fputs("OUTPR,V,ALL\n", f);
            else if (c == 5)
                fputs("OUTPR,A,ALL\n", f);
            else if (c == 3 || c == 81)
                fputs("OUTPR,RSOL,ALL\n", f);
            else
                esol = true;
        }
        if (esol)
            fputs("OUTPR,ESOL,ALL\n", f);
        if (control)
            fputs("SOLVE\nFINISH\n", f);
    }
}
} // namespace vis_ansfwt

void vis_ANSFwtWriteModel(vis_ANSFwt* p, vis_Model* model, const char* path)
{
    using namespace vis_ansfwt;
    const char* fn = "vis_ANSFwtWriteModel";
    // Reset before the output is opened, so a second model written with the same writer does not
    // carry on the node count of the first.
    p->maxnodeid = 0;
    if (!vis_FwtOpen(p, model, path, fn, "w", 1))
        return;
    Writer w;
    w.p = p;
    w.f = p->file;
    w.m = model;
    w.highestNode = 0;
    w.rigids = false;
    vsy_List* l = NULL;
    vis_ModelGetList(model, 2280, &l);
    vis_SProp* first = NULL;
    if (l)
    {
        int index = 0;
        void* v = NULL;
        vsy_ListInitIter(l);
        vsy_ListNextIter(l, &index, &v);
        // An empty list leaves v null, so first is null as well, and the deck is written without
        // titles.
        first = (vis_SProp*)v;
    }
    // The physics of the first step applies to the whole deck. Without steps, or with 0 stored, it
    // is 1, the structural case.
    w.physics = first ? spropInt(first, 0) : 1;
    if (first && w.physics == 0)
        w.physics = 1;
    // Without connectivity the node and element parts are left out, and the deck holds systems,
    // properties, materials, sets and steps.
    const bool mesh = p->connect != NULL;
    char version[80];
    vut_versionText(version);
    fprintf(w.f, "/COM, %s\n", version);
    if (mesh && p->ansparam[0])
        fputs("/PREP7\n/NOPR\n", w.f);
    if (first)
    {
        static const int types[2] = {19, 20};
        static const char* const cmds[2] = {"/TITLE, ,%s\n", "/STITLE, ,%s\n"};
        for (int k = 0; k < 2; k++)
        {
            int flag = 0, len = 0, dt = 0;
            vis_SPropValueFlag(first, types[k], &flag);
            if (!flag)
                continue;
            vis_SPropValueParams(first, types[k], &len, &dt);
            // The text query takes no length, so the buffer has 82 characters more than reported,
            // all zero, which also keeps the text terminated.
            std::vector<char> t((size_t)(len > 0 ? len : 0) + 82, 0);
            vis_SPropValueString(first, types[k], t.data());
            /* a line break would start a command of its own */
            vis_FwtDropControl(t.data());
            if (t[0])
                fprintf(w.f, cmds[k], t.data());
        }
    }
    writeCoordSys(w);
    if (mesh)
    {
        size_t ne = (size_t)(p->numel > 0 ? p->numel : 0) + 1;
        // All entries start at 0, which later reads as no type, no real set and no section. The
        // arrays must have their size before writeElementTypes, which writes to them by index.
        w.etype.assign(ne, 0);
        w.number.assign(ne, 0);
        w.realset.assign(ne, 0);
        w.section.assign(ne, 0);
        // The order from here to writeElements is binding. Nodes settle the highest number,
        // associations feed the choice of types, types decide which elements get real sets, and
        // the cards use all of it.
        writeNodes(w);
        readElemAssocs(w);
        writeElementTypes(w);
        writeRealConstants(w);
        writeElements(w);
        if (w.rigids)
            writeRigids(w);
    }
    // The section numbers come after the elements that use them. They agree because both sides
    // take the property id.
    writeSections(w);
    writeMaterials(w);
    writeSets(w, 2113);
    writeSets(w, 2114);
    writeSteps(w);
    vis_FwtClose(p, fn);
}
