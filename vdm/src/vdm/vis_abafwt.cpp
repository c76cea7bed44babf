/* ABAQUS input deck writer (vis_abafwt.h). */
#include "vis_abafwt.h"
#include "vdm_abaelemtab.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_fwtframe.h"
#include "vis_idtran.h"
#include "vis_model.h"
#include "vis_shape.h"
#include "vis_sprop.h"
#include "vsy_enum.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vut_number.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Writes value into text in at most 16 characters plus the zero byte, with a decimal point in
// every case. A fixed and an exponent form are both built and the shorter one wins, the fixed one
// on a tie: 123.456 gives "123.456" (7) against "1.23456E+2" (10), while 1e10 gives "1.0E+10" (7)
// against "10000000000." (12). Zero, infinities and NaN all come out as "0.".
void vis_ABAFwtNumberText(double value, char* text)
{
    if (value == 0.0 || !isfinite(value))
    {
        strcpy(text, "0.");
        return;
    }
    const double a = fabs(value);
    const int neg = value < 0.0;
    char fixed[48] = "";
    if (a >= 1e-4 && a <= 1e10)
    {
        /* digits left of the point; at most 15 significant digits and 16
           characters in all */
        const int ip = (int)floor(log10(a)) + 1;
        // Decimals that still fit once sign, integer digits and point have taken their share:
        // -123.456 has ip 3, so 16 - 1 - 3 - 1 = 11. For numbers below 1 ip is zero or negative
        // and takes no share, since the leading zero is dropped further down.
        int dec = 16 - neg - (ip > 0 ? ip : 0) - 1;
        if (dec > 15 - ip)
            dec = 15 - ip;
        if (dec < 0)
            dec = 0;
        snprintf(fixed, sizeof fixed, "%.*f", dec, value);
        char* dot = strchr(fixed, '.');
        if (!dot)
            strcat(fixed, ".");
        else
        {
            size_t len = strlen(fixed);
            while (len > 0 && fixed[len - 1] == '0')
                fixed[--len] = 0;
        }
        // Skips the sign so that both 0.5 and -0.5 lose their zero, giving ".5" and "-.5".
        char* z = fixed + neg;
        if (z[0] == '0' && z[1] == '.')
            memmove(z, z + 1, strlen(z));
        // Rounding or the sign can still push the text past 16 characters; an empty fixed leaves
        // the choice to the exponent form.
        if (strlen(fixed) > 16)
            fixed[0] = 0;
    }
    /* exponent form: trailing mantissa zeros go but one decimal stays, no
       leading zeros in the exponent */
    char expo[48] = "";
    // Each pass formats the value afresh with one decimal fewer, so the kept digits are rounded,
    // not cut. 3.33333333333333E-6 has 19 characters and ends as 3.33333333333E-6, which has
    // exactly 16.
    for (int digits = 14; digits >= 1; digits--)
    {
        char raw[48];
        snprintf(raw, sizeof raw, "%.*E", digits, value);
        char* e = strchr(raw, 'E');
        if (!e)
            break;
        // atoi takes the sign and drops the zeros, so "+02" becomes 2 and is written back as
        // "E+2". It has to run before the E is overwritten by the zero byte.
        const int ex = atoi(e + 1);
        *e = 0;
        size_t len = strlen(raw);
        while (len > 2 && raw[len - 1] == '0' && raw[len - 2] != '.')
            raw[--len] = 0;
        snprintf(expo, sizeof expo, "%sE%c%d", raw, ex < 0 ? '-' : '+', ex < 0 ? -ex : ex);
        if (strlen(expo) <= 16)
            break;
    }
    strcpy(text, fixed[0] && strlen(fixed) <= strlen(expo) ? fixed : expo);
}

// Writes one number with its separators: lead 1 puts ", " before it, end 1 closes the line and end
// 2 closes it after a comma, so that the data goes on in the next line. Other values of lead and
// end add nothing.
void vis_ABAFwtWriteNumber(FILE* f, int lead, int end, double value)
{
    char t[48];
    vis_ABAFwtNumberText(value, t);
    if (lead == 1)
        fputs(", ", f);
    fputs(t, f);
    if (end == 1)
        fputc('\n', f);
    else if (end == 2)
        fputs(",\n", f);
}

// lead applies to the first number and end to the last; between them the separator is ", ". With n
// of zero nothing is written, not even the line end.
void vis_ABAFwtWriteNumbers(FILE* f, int lead, int n, const double* values, int end)
{
    for (int k = 0; k < n; k++)
        vis_ABAFwtWriteNumber(f, k > 0 ? 1 : lead, k == n - 1 ? end : 0, values[k]);
}

void vis_ABAFwtWriteParam(FILE* f, const char* name, double value)
{
    char t[48];
    vis_ABAFwtNumberText(value, t);
    fprintf(f, ", %s=%s", name, t);
}

void vis_ABAFwtWriteCommaEnd(FILE* f)
{
    fputs(", \n", f);
}

// Copies a stored name into a form usable on a keyword line: control characters go, points and
// commas become underscores, so "P.1,top" gives "P_1_top". name needs room for 256 characters. The
// write position never passes the read position, so stored and name may be the same buffer, as
// writeElements uses it. The result can be empty, and callers then supply a name of their own.
void vis_ABAFwtSetName(const char* stored, char* name)
{
    size_t k = 0;
    for (const char* s = stored; *s && k < 255; s++)
    {
        const unsigned char ch = (unsigned char)*s;
        if (ch < 32 || ch == 127)
            continue;
        /* a comma would add a parameter to the keyword line */
        name[k++] = (ch == '.' || ch == ',') ? '_' : (char)ch;
    }
    name[k] = 0;
}

namespace vis_abafwt
{
// The result starts as NULL, so a table the model does not hand out reads as absent; lookup and
// each accept that.
vsy_HashTable* table(vis_Model* m, int type)
{
    vsy_HashTable* h = NULL;
    vis_ModelGetHashTable(m, type, &h);
    return h;
}

void* lookup(vsy_HashTable* h, int key)
{
    void* v = NULL;
    if (h)
        vsy_HashTableLookup(h, key, &v);
    return v;
}

/* every entry, in slot order or in ascending key order */
template <class F> void each(vsy_HashTable* h, bool ordered, F f)
{
    if (!h)
        return;
    int key = 0;
    void* v = NULL;
    if (ordered)
        vsy_HashTableInitIterOrder(h);
    else
        vsy_HashTableInitIter(h);
    // The walk ends at the first null value, so f can use v without a check. A return inside f
    // only leaves the current entry; it does not stop the walk.
    for (vsy_HashTableNextIter(h, &key, &v); v; vsy_HashTableNextIter(h, &key, &v))
        f(key, v);
}

std::string storedName(vis_IdTran* t)
{
    char raw[128] = {0};
    vis_IdTranGetName(t, raw);
    return raw;
}

/* What the section writers share during one write. */
struct Deck
{
    vis_ABAFwt* p = NULL;
    vis_Model* m = NULL;
    FILE* f = NULL;
    vis_Connect* c = NULL;
    int kind = 1; /* 1 structural, else heat transfer */
    int maxNodeId = 0;
    int maxElemId = 0;
    // Stored name, not the cleaned one, of the set that names the node block. writeNodes sets it
    // and writeSets compares stored names with it to leave that set out.
    std::string nodeBlockName;
    // Names already used as ELSET on element blocks. Filled by writeElements and read by
    // writeSets, so the elements must be written before the element sets.
    std::set<std::string> elemSetNames;
    // Property id to the name of the element set holding exactly its elements, filled by
    // findPropertySets.
    std::map<int, std::string> propNames;
    bool allElemSet = false;
    int beamSysKind = 0;
    int kinematicCoupling = 0, distributingCoupling = 0;

    std::string propName(int pid) const
    {
        // A property without a matching set gets a made-up name, PID7 for property 7.
        auto it = propNames.find(pid);
        return it != propNames.end() ? it->second : "PID" + std::to_string(pid);
    }
};

// sp may be NULL; then, as when value 19 is unset or empty, the heading goes out without a title
// line.
void writeHeading(Deck& d, vis_SProp* sp)
{
    FILE* f = d.f;
    char version[80];
    vut_versionText(version);
    /* the version goes on a comment line: a bare first data line before
       any keyword is refused by the solver and by the kit's deck reader */
    fprintf(f, "** %s\n*HEADING\n", version);
    int flag = 0;
    if (sp)
        vis_SPropValueFlag(sp, 19, &flag);
    if (flag)
    {
        int len = 0, dt = 0;
        vis_SPropValueParams(sp, 19, &len, &dt);
        // Zero filled and longer than the stated length, so the text has a zero byte after it; a
        // negative length counts as none.
        std::vector<char> t((size_t)(len > 0 ? len : 0) + 82, 0);
        vis_SPropValueString(sp, 19, t.data());
        /* a line break in the title would start a keyword line */
        vis_FwtDropControl(t.data());
        if (t[0])
            fprintf(f, "%s\n", t.data());
    }
    fprintf(f, "** Generated by: %s\n", version);
}

/* Ids as "%d," with a line end after every eight and after a short last
   line. */
void writeIdLines(FILE* f, const std::vector<int>& ids)
{
    // Ten ids give a line of eight and a line of two. With exactly eight both conditions hold on
    // the same id, so no blank line follows. An empty list writes nothing.
    for (size_t k = 0; k < ids.size(); k++)
    {
        fprintf(f, "%d,", ids[k]);
        if (k % 8 == 7 || k + 1 == ids.size())
            fputc('\n', f);
    }
}

// pairs holds (node index, system id) for the nodes written with a system of their own, and is
// reordered in place. The nodes of each system become a set CID<id>, and the *TRANSFORM lines then
// refer to those sets by name. Only structural decks get transforms.
void writeTransforms(Deck& d, std::vector<std::pair<int, int>>& pairs)
{
    vsy_HashTable* systems = table(d.m, 2100);
    if (pairs.empty() || d.kind != 1 || !systems)
        return;
    FILE* f = d.f;
    // The grouping loop needs the nodes of one system side by side; the stable sort also keeps
    // them in index order within the group.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const std::pair<int, int>& a, const std::pair<int, int>& b)
                     { return a.second < b.second; });
    fputs("**         Transform node sets\n", f);
    std::vector<int> sysIds;
    for (size_t k = 0; k < pairs.size();)
    {
        size_t j = k;
        while (j < pairs.size() && pairs[j].second == pairs[k].second)
            j++;
        sysIds.push_back(pairs[k].second);
        fprintf(f, "*NSET, NSET=CID%d\n", pairs[k].second);
        for (size_t i = k; i < j; i++)
        {
            const int id = vis_FwtNodeId(d.p, pairs[i].first);
            // The last id closes the line without a comma, so a group of exactly eight does not
            // get a second line end.
            if (i + 1 == j)
                fprintf(f, "%d\n", id);
            else
            {
                fprintf(f, "%d,", id);
                if ((i - k) % 8 == 7)
                    fputc('\n', f);
            }
        }
        k = j;
    }
    fputs("**         Transforms\n", f);
    for (int sid : sysIds)
    {
        vis_CoordSys* cs = (vis_CoordSys*)lookup(systems, sid);
        // A system id that is not in the table keeps its node set but gets no transform.
        if (!cs)
            continue;
        int type = 0;
        vis_CoordSysInq(cs, &type);
        double o[3], t[9], v[6];
        vis_CoordSysGetOriginTriad(cs, o, t);
        if (type == 1)
        {
            fprintf(f, "*TRANSFORM, NSET=CID%d, TYPE=R\n", sid);
            // The rectangular form takes two points, one on the local x axis and one in the local
            // xy plane: the first two axes of the triad.
            for (int k = 0; k < 6; k++)
                v[k] = t[k];
        }
        else if (type >= 2 && type <= 4)
        {
            /* both spherical forms have the same axes */
            fprintf(f, "*TRANSFORM, NSET=CID%d, TYPE=%c\n", sid, type == 2 ? 'C' : 'S');
            for (int k = 0; k < 3; k++)
            {
                // Cylindrical and spherical forms take two points on the axis: the origin and the
                // origin moved along the third triad axis. Origin (1,0,0) with axis (0,0,1) gives
                // 1., 0., 0., 1., 0., 1.
                v[k] = o[k];
                v[k + 3] = o[k] + t[6 + k];
            }
        }
        else
            continue;
        vis_ABAFwtWriteNumbers(f, 0, 6, v, 1);
    }
}

// Writes the node block and collects the nodes with a coordinate system for writeTransforms. It
// also leaves nodeBlockName for writeSets and maxNodeId for the line width in writeElements, so it
// has to run before both.
void writeNodes(Deck& d)
{
    vis_ABAFwt* p = d.p;
    FILE* f = d.f;
    vis_Connect* c = d.c;
    /* a node set of the model holding every node names the node block */
    d.nodeBlockName.clear();
    each(table(d.m, 2113), false,
         [&](int, void* v)
         {
             vis_IdTran* t = (vis_IdTran*)v;
             // The first matching set keeps the name; the walk itself cannot be stopped, so later
             // entries return here. A matching set without a name leaves the string empty, and the
             // block is then called NALL.
             if (!d.nodeBlockName.empty())
                 return;
             int n = 0, ids = 0;
             vis_IdTranInq(t, &n);
             if (n != p->numnp || n < 1)
                 return;
             vis_IdTranCount(t, 1, &ids);
             if (ids == p->numnp)
                 d.nodeBlockName = storedName(t);
         });
    char name[256];
    vis_ABAFwtSetName(d.nodeBlockName.c_str(), name);
    fprintf(f, "**         Nodes\n*NODE, NSET=%s\n", name[0] ? name : "NALL");
    std::vector<std::pair<int, int>> inSystem;
    d.maxNodeId = 0;
    for (int i = 1; i <= p->numnp; i++)
    {
        int id = vis_FwtNodeId(p, i);
        // Taken before the skip below, so the maximum also covers nodes that are not written.
        if (id > d.maxNodeId)
            d.maxNodeId = id;
        int kind = 0, sys = 0;
        vis_ConnectNodeAssoc(c, 0, 1, &i, &kind);
        if (kind == 0 || kind == 2)
            continue;
        vis_ConnectNodeAssoc(c, 4, 1, &i, &sys);
        if (sys != 0)
            inSystem.emplace_back(i, sys);
        double x[1][3];
        vis_ConnectCoordsdv(c, 1, &i, x);
        fprintf(f, "%d", id);
        for (int k = 0; k < 3; k++)
        {
            char t[32];
            vut_formatNumber(16, 2, 1, 0, t, x[0][k]);
            fprintf(f, ",%16s", t);
        }
        fputc('\n', f);
    }
    writeTransforms(d, inSystem);
}

// settype 1 writes the node sets, any other value the element sets, in ascending key order. Items
// are indices into the model and are turned into user ids. A set left with no usable item is not
// written at all.
void writeSets(Deck& d, int settype)
{
    const bool nodes = settype == 1;
    vsy_HashTable* h = table(d.m, nodes ? 2113 : 2114);
    if (!h)
        return;
    vis_ABAFwt* p = d.p;
    FILE* f = d.f;
    fputs(nodes ? "**         Node sets\n" : "**         Element sets\n", f);
    each(h, true,
         [&](int sid, void* v)
         {
             vis_IdTran* t = (vis_IdTran*)v;
             const std::string stored = storedName(t);
             if (nodes && !d.nodeBlockName.empty() && stored == d.nodeBlockName)
                 return;
             char name[256];
             vis_ABAFwtSetName(stored.c_str(), name);
             if (!name[0])
                 snprintf(name, sizeof name, "%s%d", nodes ? "NODE_SET" : "ELEM_SET", sid);
             // An element block with this name has already defined the set, so it is not listed a
             // second time.
             if (!nodes && d.elemSetNames.count(name))
                 return;
             // Node sets of type 14 become a node-based surface, with 1. written after each node.
             const bool surface = nodes && t->type == 14;
             int n = 0;
             vis_IdTranInq(t, &n);
             std::vector<int> ids;
             const int limit = nodes ? p->numnp : p->numel;
             for (int k = 1; k <= n; k++)
             {
                 int index = 0, kind = 0;
                 vis_IdTranGetId(t, k, &index);
                 // Indices outside the model are dropped before they reach the association and id
                 // calls.
                 if (index < 1 || index > limit)
                     continue;
                 if (nodes)
                     vis_ConnectNodeAssoc(d.c, 0, 1, &index, &kind);
                 else
                     vis_ConnectElemAssoc(d.c, 0, 1, &index, &kind);
                 const int id = nodes ? vis_FwtNodeId(p, index) : vis_FwtElemId(p, index);
                 if (kind != 0 && id != 0)
                     ids.push_back(id);
             }
             if (ids.empty())
                 return;
             if (surface)
             {
                 fprintf(f, "*SURFACE, TYPE=NODE, NAME=%s\n", name);
                 for (int id : ids)
                     fprintf(f, "%d,1.\n", id);
             }
             else
             {
                 fprintf(f, nodes ? "*NSET, NSET=%s\n" : "*ELSET, ELSET=%s\n", name);
                 writeIdLines(f, ids);
             }
         });
}
} // namespace vis_abafwt

namespace vis_abafwt
{
/* The element type name of a solid, shell, membrane, beam or truss; empty
   when the element is not written. */
void typeName(int cls, int shape, int planar, int n, int heat, char* name)
{
    // An empty name tells the caller to leave the element out, so combinations without a type fall
    // through with it. The size of 9 limits names to eight characters. Examples: a solid of shape
    // 7 with 8 nodes is C3D8, or DC3D8 for heat; a 2-node beam is B31, or DC1D2 for heat.
    name[0] = 0;
    const bool face = shape == 2 || shape == 3;
    switch (cls)
    {
    case 1:
        if (face)
            snprintf(name, 9, "%s%d",
                     planar == 3 ? (heat ? "DCAX" : "CAX")
                                 : (heat ? "DC2D" : (planar == 1 ? "CPE" : "CPS")),
                     n);
        else
            snprintf(name, 9, "%s%d", heat ? "DC3D" : "C3D", n);
        break;
    case 2:
        if (shape == 1)
        {
            // A line-shaped shell has a type only in the axisymmetric case (planar 3), where the
            // number is one less than the node count: 2 nodes give SAX1.
            if (planar == 3)
                snprintf(name, 9, "%s%d", heat ? "DSAX" : "SAX", n - 1);
        }
        else if (heat)
            snprintf(name, 9, "DS%d", n);
        else if (n == 3 || n == 4 || n == 6 || n == 8 || n == 9)
        {
            // Indexed by node count. The test above admits just the counts that have a name here.
            static const char* const s[10] = {"", "",       "", "S3R", "S4R",
                                              "", "STRI65", "", "S8R", "S9R5"};
            snprintf(name, 9, "%s", s[n]);
        }
        break;
    case 3:
        if (shape == 1)
        {
            if (planar == 3 && !heat)
                snprintf(name, 9, "MAX%d", n - 1);
        }
        else
            snprintf(name, 9, "%s%d", heat ? "DS" : "M3D", n);
        break;
    case 4:
        snprintf(name, 9, heat ? "DC1D%d" : "B3%d", heat ? n : n - 1);
        break;
    case 5:
        snprintf(name, 9, "%s%d", heat ? "DC1D" : "T3D", n);
        break;
    default:
        break;
    }
}

/* The element sets that hold exactly the elements of one property name
   that property's blocks. */
void findPropertySets(Deck& d, const std::vector<int>& pids)
{
    // pids is indexed by element from 1; slot 0 is unused. Without a table of element sets the
    // properties keep their PID names.
    vsy_HashTable* sets = table(d.m, 2114);
    if (!sets)
        return;
    std::map<int, int> count;
    for (size_t e = 1; e < pids.size(); e++)
        count[pids[e]]++;
    each(sets, true,
         [&](int sid, void* v)
         {
             vis_IdTran* t = (vis_IdTran*)v;
             int n = 0;
             vis_IdTranInq(t, &n);
             if (n < 1)
                 return;
             int pid = 0;
             for (int k = 1; k <= n; k++)
             {
                 int e = 0;
                 vis_IdTranGetId(t, k, &e);
                 if (e < 1 || (size_t)e >= pids.size())
                     return;
                 // The first item fixes the property; one element of another property, or an index
                 // outside the model, rules the set out.
                 if (k == 1)
                     pid = pids[(size_t)e];
                 else if (pids[(size_t)e] != pid)
                     return;
             }
             // All items share the property, so an equal count means the whole property, provided
             // the set lists an element once. With property 3 on elements 5, 6 and 7, the set
             // {5,6,7} names it and {5,6} does not (2 against 3).
             if (count[pid] != n)
                 return;
             char name[256];
             vis_ABAFwtSetName(storedName(t).c_str(), name);
             if (!name[0])
                 snprintf(name, sizeof name, "ELEM_SET%d", sid);
             // Sets come in ascending key order, so of two matching sets the one with the higher
             // key gives the name. The other is still written by writeSets.
             d.propNames[pid] = name;
         });
}

/* Elements of a point mass with rotary inertia get a ROTARYI element of
   their own on the mass's node, numbered after the largest element id. */
void writeRotary(Deck& d, std::vector<int>& queue, std::vector<int>& ix)
{
    int lastPid = 0, lastSys = 0;
    bool first = true;
    for (int e : queue)
    {
        int pid = 0, sys = 0, n = 0;
        vis_ConnectElemAssoc(d.c, 2, 1, &e, &pid);
        vis_ConnectElemAssoc(d.c, 4, 1, &e, &sys);
        vis_ConnectElemNode(d.c, e, &n, ix.data());
        if (n < 1)
            continue;
        /* the block open before the queue is another class's: the first
           rotary element always opens its own */
        if (first || pid != lastPid || sys != lastSys)
            fprintf(d.f, "*ELEMENT, TYPE=ROTARYI, ELSET=PID%d_CID%d\n", pid, sys);
        first = false;
        lastPid = pid;
        lastSys = sys;
        // Counts on from the largest id of the whole model, which writeElements finds before its
        // main loop: with 500 as the largest, the first element here is 501.
        fprintf(d.f, "%d,%d\n", ++d.maxElemId, vis_FwtNodeId(d.p, ix[0]));
    }
    queue.clear();
}

/* The first of a property's values, whatever their number. */
double firstDouble(vis_EProp* ep, int type)
{
    int len = 0, nloc = 0, dt = 0;
    vis_EPropValueParams(ep, type, &len, &nloc, &dt);
    // Multiplied as long long so that large dimensions cannot overflow an int; missing dimensions
    // count as one. The buffer has room for the whole value although only its first number is
    // returned.
    const long long n = (long long)(len > 0 ? len : 1) * (nloc > 0 ? nloc : 1);
    // More than 1048576 numbers are not read and count as 0.
    if (n > 1 << 20)
        return 0.0;
    std::vector<double> v((size_t)n + 1, 0.0);
    vis_EPropValueDouble(ep, type, v.data());
    return v[0];
}

// Bit 1 stands for M1, bit 2 for M2 and bit 4 for T, so 5 gives "M1-T" and 7 gives "ALLM". Zero
// gives NULL: nothing is released at that end.
const char* releaseName(int bits)
{
    static const char* const names[8] = {NULL, "M1", "M2", "M1-M2", "T", "M1-T", "M2-T", "ALLM"};
    return names[bits & 7];
}

// Writes the element blocks, then the end releases and the section for heat boundary elements. A
// first pass collects property ids and the largest element id, which the set names and the rotary
// elements need; the second writes each element, opening a new *ELEMENT line when the block key
// changes. Elements without a usable type are left out.
void writeElements(Deck& d)
{
    vis_ABAFwt* p = d.p;
    FILE* f = d.f;
    vis_Connect* c = d.c;
    const int heat = d.kind != 1;
    int maxnode = 0;
    vis_ConnectMaxElemNode(c, &maxnode);
    // At least 28 entries, so a pyramid has room to grow to 20 nodes even when the model's largest
    // element is smaller.
    std::vector<int> ix((size_t)(maxnode > 20 ? maxnode : 20) + 8, 0);
    std::vector<int> hx(ix.size(), 0);
    std::vector<int> pids((size_t)p->numel + 1, 0);
    d.maxElemId = 0;
    for (int e = 1; e <= p->numel; e++)
    {
        vis_ConnectElemAssoc(c, 2, 1, &e, &pids[(size_t)e]);
        const int id = vis_FwtElemId(p, e);
        if (id > d.maxElemId)
            d.maxElemId = id;
    }
    findPropertySets(d, pids);
    vsy_HashTable* eprops = table(d.m, 2300);
    int digits = 1;
    for (int v = d.maxNodeId; v >= 10; v /= 10)
        digits++;
    // Node ids per line, each taking its digits plus a blank and a comma. With 12345 as the
    // largest node id that is 71 / 7 = 10; the result is kept between 8 and 16.
    int perline = 71 / (digits + 2);
    perline = perline > 16 ? 16 : (perline < 8 ? 8 : perline);
    fputs("**         Elements\n", f);

    // Key of the block now open. An element that agrees with it is added as a data line without a
    // new keyword line.
    struct Block
    {
        bool open = false;
        int cls = 0, n = 0, pid = 0, sys = 0, mass = 0;
        bool withSys = false, withMass = false;
    } last;
    std::vector<int> rotary, released;
    int massKind = 0;
    bool boundary = false;
    for (int e = 1; e <= p->numel; e++)
    {
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectTopology(c, e, &shape, &maxi, &maxj, &maxk);
        if (shape == 8 || shape == 9)
            continue;
        int cls = 0;
        vis_ConnectElemAssoc(c, 0, 1, &e, &cls);
        // Rotary elements wait until the run of masses ends, so they do not break up the MASS
        // block.
        if (cls != 13 && !rotary.empty())
        {
            writeRotary(d, rotary, hx);
            // The keyword line in force is now a ROTARYI one, so the next element must open a
            // block even if its key equals the last.
            last.open = false;
        }
        int n = 0;
        vis_ConnectElemNode(c, e, &n, ix.data());
        if (n < 1)
            continue;
        if (shape == 5)
        {
            /* a pyramid goes as a hexahedron whose top face is the apex */
            const bool linear = maxi == 0 || maxi == 2;
            if (n < (linear ? 5 : 13))
                continue;
            const int apex = ix[4];
            if (linear)
            {
                for (int k = 5; k < 8; k++)
                    ix[(size_t)k] = apex;
                n = 8;
            }
            else
            {
                // Works from a copy, as ix is overwritten while it is read. The apex (position 4)
                // fills the four top corners and the four top mid-edge nodes; the base edges go to
                // 8 to 11 and the rising edges to 16 to 19.
                std::vector<int> b(ix.begin(), ix.begin() + 13);
                const int order[20] = {0, 1, 2, 3, 4, 4, 4, 4, 5, 6, 7, 8, 4, 4, 4, 4, 9, 10, 11, 12};
                for (int k = 0; k < 20; k++)
                    ix[(size_t)k] = b[(size_t)order[k]];
                n = 20;
            }
            // From here on it counts as a hexahedron, for the type name and for the type override
            // read from the property.
            shape = 7;
        }
        int planar = 0, spec = 0, pid = pids[(size_t)e], sys = 0, pins = 0;
        vis_ConnectElemAssoc(c, 25, 1, &e, &planar);
        vis_ConnectElemAssoc(c, 12, 1, &e, &spec);
        vis_ConnectElemAssoc(c, 4, 1, &e, &sys);
        vis_ConnectElemAssoc(c, 41, 1, &e, &pins);
        const bool surfaceElem = cls == 14 && (spec == 6 || spec == 37);
        if (surfaceElem && heat)
        {
            // A solid shape stands for its face 0 here: the node list is reduced to the nodes of
            // that face.
            if (shape >= 4)
            {
                int num = 0, pos[32];
                vis_ElemFaceNodes(shape, maxi, maxj, maxk, 0, &num, pos);
                if (num < 1 || num > 32)
                    continue;
                int low = pos[0];
                for (int k = 1; k < num; k++)
                    low = pos[k] < low ? pos[k] : low;
                std::vector<int> b(ix.begin(), ix.begin() + n);
                bool ok = true;
                for (int k = 0; k < num; k++)
                {
                    // Positions whose lowest is 0 count from zero, others from one: 1, 2, 3, 4
                    // read entries 0 to 3.
                    const int at = pos[k] - (low == 0 ? 0 : 1);
                    if (at < 0 || at >= n)
                        ok = false;
                    else
                        ix[(size_t)k] = b[(size_t)at];
                }
                if (!ok)
                    continue;
                n = num;
            }
            // One common value for all heat boundary elements, so a change of property does not
            // split the PHBDY block. Being negative, it also skips the property lookup.
            pid = -1;
        }
        if (cls == 11)
            continue;
        // Of class 10, spec values 0, 1 and 4 are not written as elements; the others go on to the
        // DCOUP types below.
        if (cls == 10)
        {
            if (spec == 0)
            {
                d.kinematicCoupling = 1;
                continue;
            }
            if (spec == 1 || spec == 4)
            {
                d.distributingCoupling = 1;
                continue;
            }
        }
        vis_EProp* ep = pid > 0 ? (vis_EProp*)lookup(eprops, pid) : NULL;
        char type[16] = "";
        char rest[300] = "";
        bool withSys = false, withMass = false, single = false;
        bool named = false;
        std::string prop;
        switch (cls)
        {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        {
            typeName(cls, shape, planar, n, heat, type);
            // The property can name the element type for a shape, in value 66 + shape: 73 for a
            // hexahedron, and for a pyramid too, as its shape has been changed by now. The name
            // replaces the derived one, cut to eight characters, and is not checked against the
            // element table.
            if (cls <= 4 && ep && shape <= 7)
            {
                int flag = 0;
                vis_EPropValueFlag(ep, 66 + shape, &flag);
                if (flag)
                {
                    char t[256] = "";
                    vis_EPropValueString(ep, 66 + shape, t);
                    vis_ABAFwtSetName(t, t);
                    if (t[0])
                        snprintf(type, 9, "%s", t);
                    named = type[0] != 0;
                }
            }
            if (!type[0] || (!named && vdm_ABALib_ElemTypeRow(type) == VDM_ABA_UNKNOWNROW))
                continue;
            prop = d.propName(pid);
            snprintf(rest, sizeof rest, "TYPE=%s, ELSET=%s\n", type, prop.c_str());
            break;
        }
        case 7:
            snprintf(type, 9, "GAPUNI");
            // With a system, the gaps of one property and system share a block. Without one, each
            // gap gets a block and a set of its own, named by its element id.
            if (sys > 0)
            {
                withSys = true;
                snprintf(rest, sizeof rest, "TYPE=%s, ELSET=PID%d_CID%d\n", type, pid, sys);
            }
            else
            {
                single = true;
                snprintf(rest, sizeof rest, "TYPE=%s, ELSET=PID%d_ID%d\n", type, pid,
                         vis_FwtElemId(p, e));
            }
            break;
        case 9:
            snprintf(type, 9, shape == 0 ? "SPRING1" : "SPRING2");
            withSys = true;
            snprintf(rest, sizeof rest, "TYPE=%s, ELSET=PID%d_CID%d\n", type, pid, sys);
            break;
        case 10:
            single = true;
            snprintf(rest, sizeof rest, "TYPE=%s, ELSET=PID%d_ID%d\n",
                     planar != 0 ? "DCOUP2D" : "DCOUP3D", pid, vis_FwtElemId(p, e));
            break;
        case 13:
        {
            double mass = 0.0;
            int hasMass = 0, hasRotary = 0;
            if (ep)
            {
                vis_EPropValueFlag(ep, 51, &hasMass);
                if (hasMass)
                    mass = firstDouble(ep, 51);
                vis_EPropValueFlag(ep, 53, &hasRotary);
            }
            // A mass that also has rotary inertia is written as MASS here and queued for a ROTARYI
            // element; with rotary inertia alone the element itself becomes ROTARYI. The kind is
            // part of the block key, so the two do not share a block.
            if (mass != 0.0)
                massKind = 1;
            else if (hasRotary)
                massKind = 2;
            withSys = withMass = true;
            if (mass == 0.0 && hasRotary)
                snprintf(rest, sizeof rest, "TYPE=ROTARYI, ELSET=PID%d_CID%d\n", pid, sys);
            else
                snprintf(rest, sizeof rest, "TYPE=MASS, ELSET=PID%d\n", pid);
            if (mass != 0.0 && hasRotary)
                rotary.push_back(e);
            break;
        }
        case 14:
            if (!surfaceElem)
                continue;
            if (heat)
                snprintf(type, 9, "%s%d", planar == 3 ? "DSAX" : "DS", planar == 3 ? n - 1 : n);
            else
                snprintf(type, 9, "%s%d", planar == 3 ? "SFMAX" : "SFM3D", planar == 3 ? n - 1 : n);
            if (vdm_ABALib_ElemTypeRow(type) == VDM_ABA_UNKNOWNROW)
                continue;
            if (heat)
            {
                boundary = true;
                snprintf(rest, sizeof rest, "TYPE=%s, ELSET=PHBDY\n", type);
            }
            else
            {
                prop = d.propName(pid);
                snprintf(rest, sizeof rest, "TYPE=%s, ELSET=%s\n", type, prop.c_str());
            }
            break;
        default:
            continue;
        }
        // Reached only by elements that are being written, so *RELEASE does not name one that was
        // left out.
        if (pins != 0)
            released.push_back(e);
        // The system and the mass kind count only for classes whose blocks depend on them; a
        // single element does not join an open block.
        const bool same = last.open && !single && last.cls == cls && last.n == n &&
                          last.pid == pid && (!withSys || last.sys == sys) &&
                          (!withMass || last.mass == massKind);
        if (!same)
        {
            fprintf(f, "*ELEMENT, %s", rest);
            // Only blocks named by propName are recorded; sets such as PID2_CID5 are not looked
            // for by writeSets.
            if (!prop.empty())
                d.elemSetNames.insert(prop);
            last.open = true;
            last.cls = cls;
            last.n = n;
            last.pid = pid;
            last.sys = sys;
            last.mass = massKind;
        }
        fprintf(f, "%d,", vis_FwtElemId(p, e));
        for (int k = 0; k < n; k++)
        {
            int id = vis_FwtNodeId(p, ix[(size_t)k]);
            // The last node closes the element without a comma. Testing it first avoids an empty
            // line when the node count is a multiple of perline.
            if (k == n - 1)
                fprintf(f, " %d\n", id);
            else
            {
                fprintf(f, " %d,", id);
                if ((k + 1) % perline == 0)
                    fputc('\n', f);
            }
        }
    }
    writeRotary(d, rotary, hx);
    if (!released.empty())
    {
        fputs("**         End releases\n*RELEASE\n", f);
        for (int e : released)
        {
            int pins = 0;
            vis_ConnectElemAssoc(c, 41, 1, &e, &pins);
            for (int j = 1; j <= 2; j++)
            {
                // Three bits for each end: bits 3 to 5 for the first, bits 9 to 11 for the second.
                // A value of 56 releases ALLM at S1 and nothing at S2; 1536 releases M1-M2 at S2
                // only.
                const char* name = releaseName((pins >> (j == 1 ? 3 : 9)) & 7);
                if (name)
                    fprintf(f, "%d, S%d, %s\n", vis_FwtElemId(p, e), j, name);
            }
        }
    }
    if (boundary)
        fputs("**         HBDY Section and material\n"
              "*SHELL SECTION, ELSET=PHBDY, MATERIAL=MHBDY\n"
              "1.,1\n"
              "*MATERIAL, NAME=MHBDY\n"
              "*CONDUCTIVITY, TYPE=ISO\n"
              "0.,\n",
              f);
}
} // namespace vis_abafwt

// Writes the whole deck in an order the sections depend on: nodes, then elements, then node and
// element sets, all sharing one Deck. If vis_FwtOpen fails nothing more is done; without a connect
// object only the heading is written.
void vis_ABAFwtWriteModel(vis_ABAFwt* p, vis_Model* model, const char* path)
{
    const char* fn = "vis_ABAFwtWriteModel";
    if (!vis_FwtOpen(p, model, path, fn, "w", 1))
        return;
    vis_abafwt::Deck d;
    d.p = p;
    d.m = model;
    d.f = p->file;
    d.c = p->connect;
    vsy_List* l = NULL;
    vis_ModelGetList(model, 2280, &l);
    vis_SProp* first = NULL;
    if (l)
    {
        /* the first entry the list holds, wherever its numbering starts */
        int index = 0;
        void* v = NULL;
        vsy_ListInitIter(l);
        vsy_ListNextIter(l, &index, &v);
        first = (vis_SProp*)v;
    }
    if (first)
    {
        int flag = 0, kind = 1;
        vis_SPropValueFlag(first, 0, &flag);
        if (flag)
            vis_SPropValueInteger(first, 0, &kind);
        // The kind comes from value 0 of the first entry: 1 is structural and anything else heat
        // transfer. Without an entry or without that value the deck is structural.
        d.kind = kind == 1 ? 1 : 2;
    }
    vis_abafwt::writeHeading(d, first);
    if (d.c)
    {
        vis_abafwt::writeNodes(d);
        vis_abafwt::writeElements(d);
        vis_abafwt::writeSets(d, 1);
        vis_abafwt::writeSets(d, 4);
    }
    vis_FwtClose(p, fn);
}
