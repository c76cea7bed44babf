/* ABAQUS input deck writer: element face sets, the set of all elements,
 * multi-point constraints, steps with their procedures, loads and output
 * requests (vis_abafwt.h). */
#include "vis_abafwt.h"
#include "vis_abafwt_impl.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_fwtframe.h"
#include "vis_icase.h"
#include "vis_lcase.h"
#include "vis_massmat.h"
#include "vis_mcase.h"
#include "vis_model.h"
#include "vis_sprop.h"
#include "vsy_list.h"
#include "vut_number.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace vis_abafwt
{
// Translates a side number n, counted from 1, into the number the deck's face labels use for that
// shape; the two differ for shapes 4, 6 and 7. For shape 7, side 4 reads table[7][3] and gives 5,
// while side 6 gives 4. A side the table doesn't know yields 0.
int faceLabel(int shape, int n)
{
    static const int table[8][6] = {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 2, 3, 0, 0, 0},
                                    {1, 2, 3, 4, 0, 0}, {1, 2, 4, 3, 0, 0}, {0, 0, 0, 0, 0, 0},
                                    {1, 2, 3, 5, 4, 0}, {1, 2, 3, 5, 6, 4}};
    // The test has to come before the lookup: eachSide can pass side numbers up to 30, and
    // writeFaceSets passes whatever number the stored set holds.
    if (shape < 0 || shape > 7 || n < 1 || n > 6)
        return 0;
    return table[shape][n - 1];
}

// Returns the stored value when the property is flagged as set and the caller's absent otherwise,
// so each call site picks its own default.
int spropInt(vis_SProp* sp, int type, int absent)
{
    int flag = 0, v = absent;
    vis_SPropValueFlag(sp, type, &flag);
    if (flag)
        vis_SPropValueInteger(sp, type, &v);
    return v;
}

// Same scheme as spropInt, but with a fixed default of 0.0; a caller that must tell a stored zero
// from an absent value has to test the flag itself, as writeSteps does for the frequency limits.
double spropDouble(vis_SProp* sp, int type)
{
    int flag = 0;
    double v = 0.0;
    vis_SPropValueFlag(sp, type, &flag);
    if (flag)
        vis_SPropValueDouble(sp, type, &v);
    return v;
}

/* An integer list value of a solution property (count given by another
   value), bounded by what the property holds. */
std::vector<int> spropInts(vis_SProp* sp, int counttype, int type)
{
    std::vector<int> v;
    // Without a positive count or a set list the result is empty, so callers can loop over it
    // without a test of their own.
    const int n = spropInt(sp, counttype, 0);
    int flag = 0;
    vis_SPropValueFlag(sp, type, &flag);
    if (n <= 0 || !flag)
        return v;
    int len = 0, dt = 0;
    vis_SPropValueParams(sp, type, &len, &dt);
    // A length below 1 or above 1048576 is treated as no list, which bounds the allocation that
    // follows.
    if (len < 1 || len > 1 << 20)
        return v;
    // The buffer is sized by the stored length, not by the count, because the read fills the
    // stored list; the count then only shortens it. A count of 2 on 3 stored ids gives 2 ids, and
    // a count of 5 still gives 3.
    v.assign((size_t)len, 0);
    vis_SPropValueInteger(sp, type, v.data());
    if ((size_t)n < v.size())
        v.resize((size_t)n);
    return v;
}

// Turns each id set of table 2116 into a *SURFACE block with one line per element side. The side
// label depends on the element's class as well as on whether the set holds faces or edges.
void writeFaceSets(Deck& d)
{
    vsy_HashTable* h = table(d.m, 2116);
    if (!h || !d.c)
        return;
    FILE* f = d.f;
    vis_ABAFwt* p = d.p;
    fputs("**         Element Face sets\n", f);
    each(h, true,
         [&](int sid, void* v)
         {
             vis_IdTran* t = (vis_IdTran*)v;
             int parent = 0, child = 0, n = 0;
             vis_IdTranGetEntType(t, &parent, &child);
             vis_IdTranInq(t, &n);
             const bool faces = child == 3;
             char name[256];
             // A stored name that converts to nothing is replaced by a generated one that carries
             // the set's id, for example ELEMENT_FACE_SET12, so that the surfaces stay distinct.
             vis_ABAFwtSetName(storedName(t).c_str(), name);
             if (!name[0])
                 snprintf(name, sizeof name, "%s%d",
                          faces ? "ELEMENT_FACE_SET" : "ELEMENT_EDGE_SET", sid);
             // The keyword line waits for the first entry with a valid element and a nonzero
             // output id. A set in which no entry passes both tests therefore leaves no keyword
             // without data behind.
             bool head = false;
             for (int k = 1; k <= n; k++)
             {
                 int e = 0, no = 0, cls = 0;
                 vis_IdTranGetId(t, k, &e);
                 if (e < 1 || e > p->numel)
                     continue;
                 const int uid = vis_FwtElemId(p, e);
                 if (uid == 0)
                     continue;
                 if (!head)
                     fprintf(f, "*SURFACE, TYPE=ELEMENT, NAME=%s\n", name);
                 head = true;
                 // Entry k has two parts read separately: the element from vis_IdTranGetId and its
                 // side number from vis_IdTranGetEnt. Class 1 sends the side through faceLabel,
                 // whereas the E labels of classes 2 and 3 use it as stored.
                 vis_IdTranGetEnt(t, k, &no);
                 vis_ConnectElemAssoc(d.c, 0, 1, &e, &cls);
                 int shape = 0, maxi = 0, maxj = 0, maxk = 0;
                 vis_ConnectTopology(d.c, e, &shape, &maxi, &maxj, &maxk);
                 if (cls == 1)
                     fprintf(f, "%d,S%d\n", uid, faceLabel(shape, no));
                 else if ((cls == 2 || cls == 3) && faces)
                     fprintf(f, "%d,SPOS\n", uid);
                 else if (cls == 2 || cls == 3)
                     fprintf(f, "%d,E%d\n", uid, no);
             }
         });
}

// Writes the set EALL at most once per deck. The flag is raised before the name search, so later
// calls return at once even when the set turned out to exist already.
void writeAllElemSet(Deck& d)
{
    if (d.allElemSet)
        return;
    d.allElemSet = true;
    bool named = false;
    // If table 2114 already holds a set stored as EALL, that one serves the rotational loads and
    // no second definition is written under the same name.
    each(table(d.m, 2114), false,
         [&](int, void* v)
         {
             if (storedName((vis_IdTran*)v) == "EALL")
                 named = true;
         });
    if (named)
        return;
    // EALL is assembled from other set names, one per line, so d.elemSetNames must be filled
    // before this call and those sets must be defined in the deck.
    fputs("**         All elements set\n*ELSET, ELSET=EALL\n", d.f);
    for (const std::string& name : d.elemSetNames)
        fprintf(d.f, "%s\n", name.c_str());
}

/* Whether any step's load cases carry an angular velocity or acceleration,
   whose lines name the set EALL. */
bool stepsNeedAllElemSet(Deck& d, vsy_List* steps)
{
    vsy_HashTable* cases = table(d.m, 2320);
    if (!steps || !cases)
        return false;
    bool need = false;
    int index = 0;
    void* v = NULL;
    vsy_ListInitIter(steps);
    // The list iterator signals its end with a null v, and the loop also stops as soon as one step
    // needs the set.
    for (vsy_ListNextIter(steps, &index, &v); v && !need; vsy_ListNextIter(steps, &index, &v))
        for (int id : spropInts((vis_SProp*)v, 2, 3))
        {
            vis_LCase* lc = (vis_LCase*)lookup(cases, id);
            int flag = 0;
            if (lc)
                vis_LCaseAccelFlag(lc, &flag);
            // Cases without the acceleration flag are skipped, so the four vectors are examined
            // only after vis_LCaseAcceldv has been called for them.
            if (!flag)
                continue;
            double g[3], c[3], w[3], a[3];
            vis_LCaseAcceldv(lc, g, c, w, a);
            // Gravity g is left out of the test on purpose of the format: its line in
            // writeDistributed names no set, so a step with gravity alone doesn't need EALL.
            for (int k = 0; k < 3; k++)
                need = need || w[k] != 0.0 || a[k] != 0.0;
        }
    return need;
}

// Writes the constraint case named by property 18 of the first step. Constraints are model data,
// so one case serves the whole deck; with no step, no id or no matching case nothing is written.
void writeConstraints(Deck& d, vis_SProp* first)
{
    const int id = first ? spropInt(first, 18, 0) : 0;
    vis_MCase* mc = id ? (vis_MCase*)lookup(table(d.m, 2550), id) : NULL;
    if (!mc)
        return;
    FILE* f = d.f;
    vis_ABAFwt* p = d.p;
    int maxIndex = 0, maxTerms = 0, maxRhs = 0;
    vis_MCaseMax(mc, &maxIndex, &maxTerms, &maxRhs);
    fputs("**         multi-point constraints\n", f);
    // At least two entries are reserved whatever the case reports, because the *MPC branch reads
    // ix[0] and ix[1].
    const size_t terms = (size_t)(maxTerms > 2 ? maxTerms : 2);
    std::vector<int> ix(terms), ig(terms);
    std::vector<double> cf(terms);
    bool equations = false;
    // One type 1 entry with terms is enough to select the *EQUATION form for the case; the *MPC
    // form below is reached only when there is none.
    for (int i = 1; i <= maxIndex && !equations; i++)
    {
        int type = 0, n = 0;
        vis_MCaseType(mc, i, &type);
        vis_MCaseNum(mc, i, &n);
        equations = type == 1 && n != 0;
    }
    // Node indexes outside 1 to numnp give 0 and never reach vis_FwtNodeId.
    const auto nodeId = [&](int node)
    { return node >= 1 && node <= p->numnp ? vis_FwtNodeId(p, node) : 0; };
    if (equations)
    {
        fputs("*EQUATION\n", f);
        for (int i = 1; i <= maxIndex; i++)
        {
            int type = 0, n = 0;
            vis_MCaseType(mc, i, &type);
            vis_MCaseNum(mc, i, &n);
            // An entry with more terms than the buffers hold is skipped before vis_MCaseMPCdv can
            // write into them.
            if (type != 1 || n < 1 || (size_t)n > terms)
                continue;
            double rhs = 0.0;
            vis_MCaseMPCdv(mc, i, &n, ix.data(), ig.data(), cf.data(), &rhs);
            fprintf(f, "%d\n", n);
            for (int k = 0; k < n; k++)
            {
                char t[32];
                vut_formatNumber(16, 2, 1, 0, t, cf[(size_t)k]);
                // Degree of freedom 7 is the temperature here, which Abaqus numbers 11; the others
                // keep their number.
                const int dof = ig[(size_t)k] == 7 ? 11 : ig[(size_t)k];
                fprintf(f, "%d,%2d,%16s%s", nodeId(ix[(size_t)k]), dof, t, k == n - 1 ? "\n" : ",");
                // Terms go three to a line. With 7 terms the lines hold 3, 3 and 1; with exactly
                // 3, the last term brings its own newline and this extra one is held back, so no
                // blank line appears.
                if (k != n - 1 && k % 3 == 2)
                    fputc('\n', f);
            }
        }
        return;
    }
    fputs("*MPC\n", f);
    // Indexed directly by constraint type. The first two slots stay empty because the filter in
    // the loop admits types 2 to 5.
    static const char* const kinds[6] = {NULL, NULL, "TIE", "PIN", "LINK", "BEAM"};
    for (int i = 1; i <= maxIndex; i++)
    {
        int type = 0, n = 0;
        vis_MCaseType(mc, i, &type);
        vis_MCaseNum(mc, i, &n);
        if (type < 2 || type > 5 || n < 2 || (size_t)n > terms)
            continue;
        vis_MCaseCon(mc, i, &type, &n, ix.data());
        // The count is tested again since vis_MCaseCon receives its address and may change it, and
        // the line below needs two nodes.
        if (n < 2)
            continue;
        /* the nodes as every other line of the deck numbers them */
        fprintf(f, "%s, %d, %d\n", kinds[type], nodeId(ix[0]), nodeId(ix[1]));
    }
}

/* Initial temperatures (tag 7 of kind 1) and velocities (tags 1-6 of
   kind 2) of the first step's case, or of the only case there is. */
void writeInitialConditions(Deck& d, vis_SProp* first)
{
    vsy_HashTable* h = table(d.m, 2340);
    if (!h || !d.c)
        return;
    const int id = first ? spropInt(first, 10, 0) : 0;
    vis_ICase* ic = NULL;
    if (id)
        ic = (vis_ICase*)lookup(h, id);
    else
    {
        // Without an id a case is taken only when it is the sole one in the table. With two or
        // more there is no ground for a choice, and nothing is written.
        int count = 0;
        vsy_HashTableCount(h, &count);
        if (count == 1)
            each(h, false, [&](int, void* v) { ic = (vis_ICase*)v; });
    }
    if (!ic)
        return;
    FILE* f = d.f;
    fputs("**         Initial Conditions\n", f);
    for (int kind = 1; kind <= 2; kind++)
    {
        int num = 0, tags[64];
        vis_ICaseSPVUseTag(ic, kind, &num, tags);
        // The tags in use are checked first so that the keyword line appears only for a kind that
        // has something to write. The bound of 64 matches the tags array, as num may report more.
        bool wanted = false;
        for (int k = 0; k < num && k < 64; k++)
            wanted = wanted || (kind == 1 ? tags[k] == 7 : tags[k] >= 1 && tags[k] <= 6);
        if (!wanted)
            continue;
        fputs(kind == 1 ? "*INITIAL CONDITIONS, TYPE=TEMPERATURE\n"
                        : "*INITIAL CONDITIONS, TYPE=VELOCITY\n",
              f);
        int max = 0;
        vis_ICaseSPVMax(ic, kind, &max);
        for (int i = 1; i <= max && i <= d.p->numnp; i++)
        {
            int node = 0, n = 0, t[64];
            double v[64];
            vis_ConnectNodeAssoc(d.c, 0, 1, &i, &node);
            // A node whose association value is 0 gets no line; the nodal load writers below apply
            // the same rule.
            if (node == 0)
                continue;
            vis_ICaseSPVdv(ic, i, kind, &n, t, v);
            const int uid = vis_FwtNodeId(d.p, i);
            for (int k = 0; k < n && k < 64; k++)
            {
                // A temperature line needs only the node, while a velocity line also needs the
                // direction: tag 2 on node 12 starts the line with 12,2. The value is appended
                // after the chain, and other tags skip it through continue.
                if (kind == 1 && t[k] == 7)
                    fprintf(f, "%d", uid);
                else if (kind == 2 && t[k] >= 1 && t[k] <= 6)
                    fprintf(f, "%d,%d", uid, t[k]);
                else
                    continue;
                vis_ABAFwtWriteNumber(f, 1, 1, v[k]);
            }
        }
    }
}

// Both parts depend on the first step's properties, and both accept a null first: constraints are
// then left out, while a lone initial condition case is still written.
void writeModelData(Deck& d, vis_SProp* first)
{
    writeConstraints(d, first);
    writeInitialConditions(d, first);
}

/* ---- loads of a step ---- */

enum
{
    // These constants index StepLoads::value, Deck::loadFlags and the keywords array in
    // writeLoads, so a change of order here must be made there too. The order of the blocks in the
    // deck is set separately, by the order array.
    kDLOAD,
    kCLOAD,
    kTEMPERATURE,
    kCFLUX,
    kDFLUX,
    kCFILM,
    kFILM
};

// What writeLoads learns about a step before it writes any text. Each value is the largest extent
// found over the step's cases, and 0 means that kind of load is absent.
struct StepLoads
{
    std::vector<vis_LCase*> cases;
    int value[7] = {0, 0, 0, 0, 0, 0, 0};
    // Edge loads take different routes by element: plane solids write them as element loads,
    // shells as nodal ones. These flags cover the whole step, not a single case.
    bool planeFlux = false, planeFilm = false;
    bool shellFlux = false, shellFilm = false;
};

// The result does double duty for the callers: 0 means the case has no load of this type, and any
// other value bounds their loop over the nodes.
int concMax(vis_LCase* lc, int type)
{
    int m = 0;
    vis_LCaseConcMax(lc, type, &m);
    return m;
}

// The counterpart of concMax for element sides. Callers pass enttype 3 for faces and 2 for edges,
// and the result bounds the element loop in eachSide.
int distMax(vis_LCase* lc, int enttype, int type)
{
    int m = 0;
    vis_LCaseDistMax(lc, enttype, type, &m);
    return m;
}

/* Loaded sides of one load type, in element and side order: fn(element,
   class, shape, side from 1, values). */
template <class F> void eachSide(Deck& d, vis_LCase* lc, int enttype, int type, F fn)
{
    const int max = distMax(lc, enttype, type);
    // One buffer is reused for all sides, so a callback must use or copy its values before it
    // returns.
    std::vector<double> values(256, 0.0);
    for (int e = 1; e <= max && e <= d.p->numel; e++)
    {
        int mask = 0;
        // Bit k - 1 of the mask stands for side k: a mask of 5 calls fn for sides 1 and 3.
        vis_LCaseDistFlag(lc, enttype, e, type, &mask);
        if (!mask)
            continue;
        int cls = 0, shape = 0, maxi = 0, maxj = 0, maxk = 0, sides = 0;
        vis_ConnectElemAssoc(d.c, 0, 1, &e, &cls);
        vis_ConnectTopology(d.c, e, &shape, &maxi, &maxj, &maxk);
        vis_ConnectElemNum(d.c, enttype == 3 ? 3 : 2, e, &sides);
        // The limit of 30 keeps the shift below the sign bit of a 32-bit int, whatever side count
        // the element reports.
        for (int k = 1; k <= sides && k <= 30; k++)
            if (mask & (1 << (k - 1)))
            {
                vis_LCaseDistdv(lc, enttype, e, k, type, 0, values.data());
                fn(e, cls, shape, k, values.data());
            }
    }
}

/* |t| and the unit direction (t itself when it has no length) */
void writeVector(FILE* f, const double* t)
{
    // The vector (3, 0, 4) goes out as 5, 0.6, 0, 0.8. A zero vector skips the division and is
    // written as four zeros.
    const double len = sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    double v[4] = {len, t[0], t[1], t[2]};
    if (len > 0.0)
        for (int k = 1; k < 4; k++)
            v[k] /= len;
    vis_ABAFwtWriteNumbers(f, 1, 4, v, 1);
}

// Writes forces and moments as one line per nonzero component. Type 7 gives the loop bound and
// says whether a node is loaded; types 1 and 2 then supply the two halves of the six components.
void writeForces(Deck& d, vis_LCase* lc)
{
    const int max = concMax(lc, 7);
    if (max == 0)
        return;
    FILE* f = d.f;
    vsy_HashTable* systems = table(d.m, 2100);
    fputs("**         Forces and moments\n", f);
    for (int i = 1; i <= max && i <= d.p->numnp; i++)
    {
        int flag = 0, kind = 0;
        vis_LCaseConcFlag(lc, i, 7, &flag);
        vis_ConnectNodeAssoc(d.c, 0, 1, &i, &kind);
        if (!flag || kind == 0)
            continue;
        // Starting from zeros lets a node carry a force without a moment, or the reverse; the half
        // that is missing then produces no lines.
        double v[6] = {0, 0, 0, 0, 0, 0};
        int has = 0;
        vis_LCaseConcFlag(lc, i, 1, &has);
        if (has)
            vis_LCaseConcdv(lc, i, 1, v);
        vis_LCaseConcFlag(lc, i, 2, &has);
        if (has)
            vis_LCaseConcdv(lc, i, 2, v + 3);
        int sys = 0;
        // A node with its own coordinate system has its components turned by that system's triad,
        // which is evaluated at the node's position because the axes of a curvilinear system vary
        // from point to point.
        vis_ConnectNodeAssoc(d.c, 4, 1, &i, &sys);
        vis_CoordSys* cs = sys ? (vis_CoordSys*)lookup(systems, sys) : NULL;
        if (cs)
        {
            double x[1][3], t[9];
            vis_ConnectCoordsdv(d.c, 1, &i, x);
            vis_CoordSysTriad(cs, x[0], t);
            for (int b = 0; b < 6; b += 3)
            {
                // The three components are copied first because v is overwritten row by row. If
                // the rows of t are (0,1,0), (-1,0,0) and (0,0,1), a force (10,0,0) becomes
                // (0,-10,0). Forces and moments are turned alike, in the passes b = 0 and b = 3.
                const double a[3] = {v[b], v[b + 1], v[b + 2]};
                for (int r = 0; r < 3; r++)
                    v[b + r] = t[3 * r] * a[0] + t[3 * r + 1] * a[1] + t[3 * r + 2] * a[2];
            }
        }
        const int uid = vis_FwtNodeId(d.p, i);
        for (int k = 0; k < 6; k++)
            if (v[k] != 0.0)
            {
                // Components 0 to 5 are degrees of freedom 1 to 6, so a moment about the second
                // axis, v[4], is written with 5.
                fprintf(f, "%d,%2d", uid, k + 1);
                vis_ABAFwtWriteNumber(f, 1, 1, v[k]);
            }
    }
}

/* Node values of one concentrated type, one per line after "uid," lead. */
void writeNodeValues(Deck& d, vis_LCase* lc, int type, const char* comment, int dof)
{
    const int max = concMax(lc, type);
    if (max == 0)
        return;
    if (comment)
        fputs(comment, d.f);
    for (int i = 1; i <= max && i <= d.p->numnp; i++)
    {
        int flag = 0, kind = 0;
        vis_LCaseConcFlag(lc, i, type, &flag);
        vis_ConnectNodeAssoc(d.c, 0, 1, &i, &kind);
        if (!flag || kind == 0)
            continue;
        double v[3] = {0, 0, 0};
        vis_LCaseConcdv(lc, i, type, v);
        // With a degree of freedom given, a zero value adds nothing and is dropped. With dof 0 the
        // line holds just the node and its value, and zeros are kept.
        if (dof && v[0] == 0.0)
            continue;
        if (dof)
            fprintf(d.f, "%d,%2d", vis_FwtNodeId(d.p, i), dof);
        else
            fprintf(d.f, "%d", vis_FwtNodeId(d.p, i));
        vis_ABAFwtWriteNumber(d.f, 1, 1, v[0]);
    }
}

/* Temperatures: a value most nodes share goes once on the node block's
   set, the others node by node. */
void writeTemperatures(Deck& d, vis_LCase* lc)
{
    // Runs in two passes: the first collects the flagged nodes and finds a candidate for a
    // set-wide value, the second writes the nodes which that value doesn't cover.
    const int m = concMax(lc, 4);
    if (m == 0)
        return;
    std::vector<int> nodes;
    std::vector<double> values;
    for (int i = 1; i <= m && i <= d.p->numnp; i++)
    {
        int flag = 0;
        vis_LCaseConcFlag(lc, i, 4, &flag);
        if (!flag)
            continue;
        double v[3] = {0, 0, 0};
        vis_LCaseConcdv(lc, i, 4, v);
        nodes.push_back(i);
        values.push_back(v[0]);
    }
    double best = 0.0;
    // The search starts with 0.0 as the candidate, credited with the nodes beyond m, which have no
    // stored value. With 10 nodes and m = 8 a run must be longer than 2 to replace it.
    long long bestLen = (long long)d.p->numnp - m;
    // What counts is the longest run of equal neighbours, not the total: 20, 20, 5, 20 has a best
    // run of 2. Each pass jumps from k to the end of its run.
    for (size_t k = 0; k < values.size();)
    {
        size_t j = k;
        while (j < values.size() && values[j] == values[k])
            j++;
        if ((long long)(j - k) > bestLen)
        {
            bestLen = (long long)(j - k);
            best = values[k];
        }
        k = j;
    }
    // A set-wide value reaches every node of the set, so a nonzero one is allowed only if each
    // node has a stored value; otherwise nodes without one would receive it too. Zero is accepted
    // even with gaps.
    const bool all = d.p->numnp == m && (int)nodes.size() == m;
    const bool byDefault = bestLen > 1 && (all || best == 0.0);
    FILE* f = d.f;
    if (byDefault)
    {
        char name[256];
        vis_ABAFwtSetName(d.nodeBlockName.c_str(), name);
        // The line names the node block's set, or NALL when that name converts to nothing. It must
        // come before the single nodes, whose values are exceptions to it.
        fputs(name[0] ? name : "NALL", f);
        vis_ABAFwtWriteNumber(f, 1, 1, best);
    }
    for (size_t k = 0; k < nodes.size(); k++)
    {
        int kind = 0;
        vis_ConnectNodeAssoc(d.c, 0, 1, &nodes[k], &kind);
        // Comparison is by value, so nodes outside the longest run are also skipped if they share
        // its value.
        if (kind == 0 || (byDefault && values[k] == best))
            continue;
        fprintf(f, "%d", vis_FwtNodeId(d.p, nodes[k]));
        vis_ABAFwtWriteNumber(f, 1, 1, values[k]);
    }
}

/* edge loads of plane solids: "%d,<label>%d" and the values */
void writeSolidEdges(Deck& d, vis_LCase* lc, int type, const char* comment, const char* label,
                     int nvalues)
{
    if (!distMax(lc, 2, type))
        return;
    FILE* f = d.f;
    fputs(comment, f);
    eachSide(d, lc, 2, type,
             [&](int e, int cls, int shape, int k, const double* v)
             {
                 // Edges of other classes give no line here; flux and convection on shell edges
                 // are written by writeShellEdges instead.
                 if (cls != 1)
                     return;
                 fprintf(f, "%d,%s%d", vis_FwtElemId(d.p, e), label, faceLabel(shape, k));
                 if (nvalues == 1)
                     vis_ABAFwtWriteNumber(f, 1, 1, v[0]);
                 else
                     vis_ABAFwtWriteNumbers(f, 1, nvalues, v, 1);
             });
}

// Writes the *DLOAD data of one case: pressures, tractions, then gravity and rotation. The keyword
// line is already out, written by writeLoads once for all cases of the step.
void writeDistributed(Deck& d, vis_LCase* lc)
{
    FILE* f = d.f;
    vis_ABAFwt* p = d.p;
    if (distMax(lc, 3, 2))
    {
        fputs("**         Distributed face pressure\n", f);
        eachSide(d, lc, 3, 2,
                 [&](int e, int cls, int shape, int k, const double* v)
                 {
                     if (cls == 1)
                         fprintf(f, "%d,P%d", vis_FwtElemId(p, e), faceLabel(shape, k));
                     else if (cls == 2 || cls == 3 || cls == 14)
                         fprintf(f, "%d,P", vis_FwtElemId(p, e));
                     else
                         return;
                     /* a shell's face pressure acts against its normal */
                     vis_ABAFwtWriteNumber(f, 1, 1, cls == 1 ? v[0] : -v[0]);
                 });
    }
    writeSolidEdges(d, lc, 2, "**         Distributed edge pressure\n", "P", 1);
    if (distMax(lc, 3, 1))
    {
        fputs("**         Distributed face traction\n", f);
        eachSide(d, lc, 3, 1,
                 [&](int e, int cls, int shape, int k, const double* v)
                 {
                     if (cls == 1)
                         fprintf(f, "%d,TRVEC%d", vis_FwtElemId(p, e), faceLabel(shape, k));
                     else if (cls == 2 || cls == 3 || cls == 14)
                         fprintf(f, "%d,TRVEC", vis_FwtElemId(p, e));
                     else
                         return;
                     // Tractions need a magnitude and a direction on the line, which writeVector
                     // derives from the first three values of the side.
                     writeVector(f, v);
                 });
    }
    if (distMax(lc, 2, 1))
    {
        fputs("**         Distributed edge traction\n", f);
        eachSide(d, lc, 2, 1,
                 [&](int e, int cls, int shape, int k, const double* v)
                 {
                     if (cls != 1)
                         return;
                     fprintf(f, "%d,TRVEC%d", vis_FwtElemId(p, e), faceLabel(shape, k));
                     writeVector(f, v);
                 });
    }
    int accel = 0;
    vis_LCaseAccelFlag(lc, &accel);
    if (accel)
    {
        double g[3], c[3], w[3], a[3];
        vis_LCaseAcceldv(lc, g, c, w, a);
        const auto present = [](const double* x)
        { return x[0] != 0.0 || x[1] != 0.0 || x[2] != 0.0; };
        if (present(g))
        {
            // The field before the comma is left empty, which applies gravity to the whole model
            // without naming a set.
            fputs(", GRAV", f);
            writeVector(f, g);
        }
        /* EALL stands in the model data, written before the first step */
        for (int r = 0; r < 2; r++)
        {
            // The first pass handles the angular velocity w, the second the angular acceleration
            // a. Zero vectors are skipped because they have no direction to divide out.
            const double* x = r == 0 ? w : a;
            if (!present(x))
                continue;
            const double len = sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
            // CENTRIF expects the square of the angular velocity, ROTA the plain magnitude; then
            // come a point on the axis and the unit axis. With w = (0, 0, 10) and c at the origin
            // the values are 100, 0, 0, 0, 0, 0, 1.
            const double v[7] = {
                r == 0 ? len * len : len, c[0], c[1], c[2], x[0] / len, x[1] / len, x[2] / len};
            fputs(r == 0 ? "EALL, CENTRIF" : "EALL, ROTA", f);
            vis_ABAFwtWriteNumbers(f, 1, 7, v, 1);
        }
    }
}

// Writes the *DFLUX data of one case: face fluxes, edge fluxes of plane solids and heat generated
// inside elements. The element heat has its own extent, separate from that of the sides.
void writeFluxes(Deck& d, vis_LCase* lc, bool planeEdges)
{
    FILE* f = d.f;
    vis_ABAFwt* p = d.p;
    if (distMax(lc, 3, 5))
    {
        fputs("**         Distributed face flux\n", f);
        eachSide(d, lc, 3, 5,
                 [&](int e, int cls, int shape, int k, const double* v)
                 {
                     if (cls == 1)
                         fprintf(f, "%d,S%d", vis_FwtElemId(p, e), faceLabel(shape, k));
                     else if (cls == 2 || cls == 14)
                         fprintf(f, "%d,SPOS", vis_FwtElemId(p, e));
                     else
                         return;
                     vis_ABAFwtWriteNumber(f, 1, 1, v[0]);
                 });
    }
    // planeEdges is decided for the step as a whole, so writeSolidEdges still checks whether this
    // particular case has edge loads.
    if (planeEdges)
        writeSolidEdges(d, lc, 5, "**         Distributed edge flux\n", "S", 1);
    int max = 0;
    vis_LCaseElemMax(lc, 2, &max);
    if (max)
    {
        fputs("**         Distributed element heat generation\n", f);
        for (int e = 1; e <= max && e <= p->numel; e++)
        {
            int flag = 0, cls = 0;
            vis_LCaseElemFlag(lc, e, 2, &flag);
            vis_ConnectElemAssoc(d.c, 0, 1, &e, &cls);
            // Unflagged elements and those with association value 0 are skipped; the rest get a BF
            // line with the first value alone.
            if (!flag || cls == 0)
                continue;
            double v[8] = {0};
            vis_LCaseElemdv(lc, e, 2, v);
            fprintf(f, "%d,BF", vis_FwtElemId(p, e));
            vis_ABAFwtWriteNumber(f, 1, 1, v[0]);
        }
    }
}

// Follows the layout of writeFluxes with F labels, but each line carries two values, passed on in
// their stored order.
void writeFilms(Deck& d, vis_LCase* lc, bool planeEdges)
{
    FILE* f = d.f;
    vis_ABAFwt* p = d.p;
    if (distMax(lc, 3, 6))
    {
        fputs("**         Distributed face convection\n", f);
        eachSide(d, lc, 3, 6,
                 [&](int e, int cls, int shape, int k, const double* v)
                 {
                     if (cls == 1)
                         fprintf(f, "%d,F%d", vis_FwtElemId(p, e), faceLabel(shape, k));
                     else if (cls == 2 || cls == 14)
                         fprintf(f, "%d,FPOS", vis_FwtElemId(p, e));
                     else
                         return;
                     vis_ABAFwtWriteNumbers(f, 1, 2, v, 1);
                 });
    }
    if (planeEdges)
        writeSolidEdges(d, lc, 6, "**         Distributed edge convection\n", "F", 2);
}

/* Heat flux (type 5) or convection (6) on shell edges as nodal loads:
   the flux's consistent nodal values summed a node, or each edge node's
   share of the edge area (from the element's nodal thicknesses) with the
   two convection values. */
void writeShellEdges(Deck& d, vis_LCase* lc, int type)
{
    /* a case without such loads has no comment line of its own, though
       another case of the step has them */
    if (!distMax(lc, 2, type))
        return;
    FILE* f = d.f;
    fputs(type == 5 ? "**         Distributed edge heat flux\n"
                    : "**         Distributed edge heat convection\n",
          f);
    // Sized numnp + 1 so that node indexes from 1 can be used directly. For convection it stays
    // empty, because those lines are written edge by edge.
    std::vector<double> sum(type == 5 ? (size_t)d.p->numnp + 1 : 0, 0.0);
    eachSide(d, lc, 2, type,
             [&](int e, int cls, int, int k, const double* v)
             {
                 if (cls != 2)
                     return;
                 int n = 0, ix[16], pos[16];
                 vis_ConnectElemCon(d.c, 2, e, k, &n, ix);
                 // The local arrays xyz, t and out hold four nodes, so edges with fewer than 2 or
                 // more than 4 are passed over.
                 if (n < 2 || n > 4)
                     return;
                 double xyz[4][3], out[4];
                 vis_ConnectCoordsdv(d.c, n, ix, xyz);
                 if (type == 5)
                 {
                     // A node shared by loaded edges collects a part from each, for instance 0.5
                     // and 0.25 to make 0.75. That is why flux lines can't be written here and
                     // wait until all sides have been visited.
                     vis_LineNodalLoads(n, &xyz[0][0], 1, v, out);
                     for (int j = 0; j < n; j++)
                         if (ix[j] >= 1 && ix[j] <= d.p->numnp)
                             sum[(size_t)ix[j]] += out[j];
                     return;
                 }
                 double thick[64] = {0}, t[4];
                 int m = 0;
                 // pos gives each edge node's place within the element, counted from 1, which is
                 // how the thickness array is indexed. An edge node without a valid place gets
                 // thickness 0 and so adds no area.
                 vis_ConnectElemCnn(d.c, 2, e, k, &m, pos);
                 vis_ModelElemThickness(d.m, e, thick);
                 for (int j = 0; j < n; j++)
                     t[j] = j < m && pos[j] >= 1 && pos[j] <= 64 ? thick[pos[j] - 1] : 0.0;
                 // With thickness in place of a line load, the same integration gives areas: a
                 // straight two-node edge of length 2 and uniform thickness 0.1 has area 0.2,
                 // shared as 0.1 and 0.1.
                 vis_LineNodalLoads(n, &xyz[0][0], 1, t, out);
                 for (int j = 0; j < n; j++)
                 {
                     int kind = 0;
                     vis_ConnectNodeAssoc(d.c, 0, 1, &ix[j], &kind);
                     if (kind == 0)
                         continue;
                     // Convection values come in pairs per edge node: for j = 1 they are v[2] and
                     // v[3], written after the node's area.
                     const double row[3] = {out[j], v[2 * j], v[2 * j + 1]};
                     fprintf(f, "%d", vis_FwtNodeId(d.p, ix[j]));
                     vis_ABAFwtWriteNumbers(f, 1, 3, row, 1);
                 }
             });
    // The type test belongs to the loop condition because sum has no entries for convection. Nodes
    // whose contributions come to zero get no line.
    for (int i = 1; type == 5 && i <= d.p->numnp; i++)
    {
        int kind = 0;
        vis_ConnectNodeAssoc(d.c, 0, 1, &i, &kind);
        if (kind == 0 || sum[(size_t)i] == 0.0)
            continue;
        fprintf(f, "%d,%2d", vis_FwtNodeId(d.p, i), 11);
        vis_ABAFwtWriteNumber(f, 1, 1, sum[(size_t)i]);
    }
}

// Works in two passes over the step's load cases: the first finds which kinds of load occur, the
// second writes one keyword block per kind with the data of each case beneath it.
void writeLoads(Deck& d, vis_SProp* sp)
{
    vsy_HashTable* h = table(d.m, 2320);
    if (!h)
        return;
    StepLoads s;
    // Ids that have no load case in the table are dropped here, so the later loops meet no null
    // pointers.
    for (int id : spropInts(sp, 2, 3))
        if (vis_LCase* lc = (vis_LCase*)lookup(h, id))
            s.cases.push_back(lc);
    const auto raise = [](int& v, int m) { v = m > v ? m : v; };
    for (vis_LCase* lc : s.cases)
    {
        raise(s.value[kCLOAD], concMax(lc, 7));
        for (int ent : {3, 2})
            for (int type : {2, 1})
                raise(s.value[kDLOAD], distMax(lc, ent, type));
        int accel = 0;
        vis_LCaseAccelFlag(lc, &accel);
        // The acceleration flag counts as a distributed load, so a step with nothing but gravity
        // or rotation still opens a *DLOAD block.
        raise(s.value[kDLOAD], accel);
        raise(s.value[kTEMPERATURE], concMax(lc, 4));
        raise(s.value[kCFLUX], concMax(lc, 3));
        raise(s.value[kDFLUX], distMax(lc, 3, 5));
        int heat = 0;
        vis_LCaseElemMax(lc, 2, &heat);
        raise(s.value[kDFLUX], heat);
        raise(s.value[kFILM], distMax(lc, 3, 6));
        /* edge flux and convection of plane solids go as element edge
           loads */
        for (int type : {5, 6})
        {
            bool plane = false;
            // The extent alone can't tell plane solids from shells, so the loaded sides are
            // visited to look for class 1 elements of shape 2 or 3.
            eachSide(d, lc, 2, type,
                     [&](int, int cls, int shape, int, const double*)
                     { plane = plane || (cls == 1 && (shape == 2 || shape == 3)); });
            if (!plane)
                continue;
            (type == 5 ? s.planeFlux : s.planeFilm) = true;
            raise(s.value[type == 5 ? kDFLUX : kFILM], distMax(lc, 2, type));
        }
        /* and those of shells as nodal fluxes and films */
        for (int type : {5, 6})
        {
            bool shell = false;
            eachSide(d, lc, 2, type, [&](int, int cls, int, int, const double*)
                     { shell = shell || cls == 2; });
            if (!shell)
                continue;
            (type == 5 ? s.shellFlux : s.shellFilm) = true;
            // The same edge types raise nodal kinds for shells: flux goes to *CFLUX and convection
            // to *CFILM. A step that loads edges of both element types opens both blocks.
            raise(s.value[type == 5 ? kCFLUX : kCFILM], distMax(lc, 2, type));
        }
    }
    static const char* const keywords[7] = {
        "*DLOAD, OP=NEW\n", "*CLOAD, OP=NEW\n", "*TEMPERATURE, OP=NEW\n", "*CFLUX, OP=NEW\n",
        "*DFLUX, OP=NEW\n", "*CFILM, OP=NEW\n", "*FILM, OP=NEW\n"};
    static const int order[7] = {kCLOAD, kCFLUX, kCFILM, kTEMPERATURE, kDLOAD, kDFLUX, kFILM};
    for (int k : order)
    {
        // Temperatures are written as a load only when d.kind is 1; the other decks run heat
        // transfer procedures.
        if (k == kTEMPERATURE && d.kind != 1)
            continue;
        /* a kind of load the previous step had is taken away by an empty
           block */
        if (s.value[k] == 0 && d.loadFlags[k] == 0)
            continue;
        // Remembers this step's extent for the next one. If step 1 loads nodes up to 40, step 2
        // without forces still writes *CLOAD, OP=NEW with no data and stores 0, and step 3 without
        // forces writes nothing.
        d.loadFlags[k] = s.value[k];
        fputs(keywords[k], d.f);
        for (vis_LCase* lc : s.cases)
            switch (k)
            {
            case kCLOAD:
                writeForces(d, lc);
                break;
            case kCFLUX:
                writeNodeValues(d, lc, 3, "**         Heat source\n", 11);
                // Shell edge fluxes share this block with the heat sources, since both are nodal
                // values on degree of freedom 11.
                if (s.shellFlux)
                    writeShellEdges(d, lc, 5);
                break;
            case kCFILM:
                if (s.shellFilm)
                    writeShellEdges(d, lc, 6);
                break;
            case kTEMPERATURE:
                writeTemperatures(d, lc);
                break;
            case kDLOAD:
                writeDistributed(d, lc);
                break;
            case kDFLUX:
                writeFluxes(d, lc, s.planeFlux);
                break;
            case kFILM:
                writeFilms(d, lc, s.planeFilm);
                break;
            default:
                break;
            }
    }
}

/* ---- output requests ---- */

const char* outputName(int code)
{
    // Codes 94 and 121 share the name SF, and 95 and 122 share SE. A code without a name gives an
    // empty string, which writeNameList takes as a sign to leave it out.
    switch (code)
    {
    case 1:
        return "U";
    case 3:
        return "RF";
    case 6:
        return "HFL";
    case 15:
        return "NT";
    case 30:
        return "E";
    case 35:
        return "S";
    case 81:
        return "RFL";
    case 94:
    case 121:
        return "SF";
    case 95:
    case 122:
        return "SE";
    case 98:
        return "ELEN";
    default:
        return "";
    }
}

/* the keyword line and the flagged names of the listed codes; nothing when
   none is flagged */
void writeNameList(FILE* f, const char* header, const std::vector<int>& codes,
                   const std::vector<char>& flags)
{
    // Names follow the order of codes, not of the flags: the list {35, 30} with both flagged gives
    // S, E. Codes beyond the flags vector are ignored.
    std::string names;
    for (int c : codes)
        if (c >= 0 && (size_t)c < flags.size() && flags[(size_t)c] && outputName(c)[0])
            names += (names.empty() ? "" : ", ") + std::string(outputName(c));
    if (!names.empty())
        fprintf(f, "%s\n%s\n", header, names.c_str());
}

// Filled once by writeSteps from the element classes of the mesh; writeOutput uses it to leave out
// element requests the mesh can't answer.
struct MeshKinds
{
    bool solid = false, shell = false, beam = false, truss = false;
};

// Writes the step's file and print requests at a common frequency. Properties 30 and 31 list the
// codes for the file, 32 and 33 those for printing.
void writeOutput(Deck& d, vis_SProp* sp, const MeshKinds& mk)
{
    FILE* f = d.f;
    int set = 0;
    vis_SPropValueFlag(sp, 26, &set);
    int freq = 1;
    if (set)
    {
        vis_SPropValueInteger(sp, 26, &freq);
        // A frequency of 0 would switch the output off in Abaqus. The very large interval keeps
        // the output of the last increment, which is written whatever the interval.
        if (freq == 0)
            freq = 1000000;
    }
    // One flag per output code from 0 to 185; other codes are dropped. Direct reads such as
    // file[121] below depend on this size.
    std::vector<char> file(186, 0), print(186, 0);
    for (int c : spropInts(sp, 30, 31))
        if (c >= 0 && c < 186)
            file[(size_t)c] = 1;
    for (int c : spropInts(sp, 32, 33))
        if (c >= 0 && c < 186)
            print[(size_t)c] = 1;
    char nodeFile[64], elNodes[80], el[64], nodePrint[64], elPrintNodes[80], elPrint[64];
    snprintf(nodeFile, sizeof nodeFile, "*NODE FILE, FREQUENCY=%d", freq);
    snprintf(elNodes, sizeof elNodes, "*EL FILE, FREQUENCY=%d, POSITION=NODES", freq);
    snprintf(el, sizeof el, "*EL FILE, FREQUENCY=%d", freq);
    snprintf(nodePrint, sizeof nodePrint, "*NODE PRINT, FREQUENCY=%d", freq);
    snprintf(elPrintNodes, sizeof elPrintNodes, "*EL PRINT, FREQUENCY=%d, POSITION=NODES", freq);
    snprintf(elPrint, sizeof elPrint, "*EL PRINT, FREQUENCY=%d", freq);
    // Heat transfer decks request temperatures, reaction fluxes and heat flux, then return before
    // the structural requests.
    if (d.kind != 1)
    {
        writeNameList(f, nodeFile, {15, 81}, file);
        writeNameList(f, elNodes, {6}, file);
        writeNameList(f, nodePrint, {15, 81}, print);
        writeNameList(f, elPrintNodes, {6}, print);
        return;
    }
    const bool structural = mk.solid || mk.shell || mk.beam || mk.truss;
    const bool sections = mk.beam || mk.shell;
    writeNameList(f, nodeFile, {1, 3}, file);
    if (structural)
        writeNameList(f, elNodes, {35, 30}, file);
    if (sections)
        writeNameList(f, elNodes, {121, 122, 94, 95}, file);
    writeNameList(f, el, {98}, file);
    // Contact output is requested only if table 2600 exists. It has no codes of its own: a stress
    // or section force request brings CSTRESS, a strain or section strain request brings CDISP.
    if (table(d.m, 2600))
    {
        if (file[35] || file[121])
            fprintf(f, "*CONTACT FILE, FREQUENCY=%d\nCSTRESS\n", freq);
        if (file[30] || file[122])
            fprintf(f, "*CONTACT FILE, FREQUENCY=%d\nCDISP\n", freq);
    }
    // Printed quantities are requested one by one, each under its own keyword line, whereas the
    // file requests above combine several names.
    writeNameList(f, nodePrint, {1}, print);
    writeNameList(f, nodePrint, {3}, print);
    if (structural)
    {
        writeNameList(f, elPrintNodes, {35}, print);
        writeNameList(f, elPrintNodes, {30}, print);
    }
    if (sections)
    {
        writeNameList(f, elPrintNodes, {121, 122}, print);
        writeNameList(f, elPrintNodes, {94}, print);
        writeNameList(f, elPrintNodes, {95}, print);
    }
    writeNameList(f, elPrint, {98}, print);
}

void writeTitleLine(FILE* f, vis_SProp* sp, int type)
{
    int flag = 0;
    vis_SPropValueFlag(sp, type, &flag);
    if (!flag)
        return;
    int len = 0, dt = 0;
    vis_SPropValueParams(sp, type, &len, &dt);
    // The buffer is zero-filled and longer than the stored text, so the string stays terminated
    // and t[0] can be read even when the length is 0.
    std::vector<char> t((size_t)(len > 0 ? len : 0) + 82, 0);
    vis_SPropValueString(sp, type, t.data());
    vis_FwtDropControl(t.data());
    if (t[0])
        fprintf(f, "%s\n", t.data());
}

// Writes the steps in list order, each with its procedure, boundary conditions, loads and output
// requests. The list entries double as property sets, and d.loadFlags carries the load state from
// one step to the next.
void writeSteps(Deck& d, vsy_List* steps)
{
    FILE* f = d.f;
    MeshKinds mk;
    // Without connectivity the mesh kinds stay false, and the element requests that depend on them
    // are left out.
    if (d.c)
        for (int e = 1; e <= d.p->numel; e++)
        {
            int cls = 0;
            vis_ConnectElemAssoc(d.c, 0, 1, &e, &cls);
            mk.solid = mk.solid || cls == 1;
            mk.shell = mk.shell || cls == 2;
            mk.beam = mk.beam || cls == 4;
            mk.truss = mk.truss || cls == 5;
        }
    /* the set of all elements is model data: it goes before the first step
       that names it */
    if (stepsNeedAllElemSet(d, steps))
        writeAllElemSet(d);
    fputs("**         Steps\n", f);
    // Cleared so that the first step doesn't write empty blocks to remove loads that no step has
    // applied.
    for (int& flag : d.loadFlags)
        flag = 0;
    // The entries are copied to a vector because the loop below must look one entry ahead, which
    // the list iterator doesn't offer without moving on.
    std::vector<vis_SProp*> list;
    int index = 0;
    void* v = NULL;
    vsy_ListInitIter(steps);
    for (vsy_ListNextIter(steps, &index, &v); v; vsy_ListNextIter(steps, &index, &v))
        list.push_back((vis_SProp*)v);
    for (size_t k = 0; k < list.size(); k++)
    {
        vis_SProp* sp = list[k];
        const bool nonlinear = d.kind == 1 && spropInt(sp, 16, 0) != 0;
        fputs(nonlinear ? "*STEP, NLGEOM\n" : "*STEP\n", f);
        // The titles are read before a buckling entry can replace sp, so a combined step keeps the
        // titles of its static entry.
        writeTitleLine(f, sp, 20);
        writeTitleLine(f, sp, 21);
        int type = 0;
        vis_SPropInq(sp, &type);
        if (type == 1 && k + 1 < list.size())
        {
            int next = 0;
            vis_SPropInq(list[k + 1], &next);
            /* a buckling entry after a static one is that step's procedure */
            if (next == 3)
            {
                // Advancing k consumes the buckling entry, and from here the procedure, boundary
                // conditions, loads and output all come from it. Entries of types 1, 3, 1 thus
                // give two steps, not three.
                sp = list[++k];
                type = 3;
            }
        }
        int flag = 0;
        switch (type)
        {
        case 1:
            if (d.kind != 1)
                fputs("*HEAT TRANSFER, STEADY STATE\n", f);
            else
            {
                fputs("*STATIC\n", f);
                // Only a nonlinear static step gets a data line with its increment and period; an
                // unset value is written as 0.
                if (nonlinear)
                    fprintf(f, "%16.9E,%16.9E,\n", spropDouble(sp, 5), spropDouble(sp, 7));
            }
            break;
        case 2:
        // Type 5 starts as an ordinary frequency step, since the substructure step added after it
        // uses the modes found here.
        case 5:
            fprintf(f, "*FREQUENCY, EIGENSOLVER=LANCZOS\n%d,", spropInt(sp, 1, 0));
            // An unset limit leaves its field empty rather than writing 0, which would be a real
            // bound. Ten modes without limits give 10,,, on the data line.
            for (int t : {11, 12})
            {
                vis_SPropValueFlag(sp, t, &flag);
                if (flag)
                    fprintf(f, "%16.9E,", spropDouble(sp, t));
                else
                    fputc(',', f);
            }
            fputc('\n', f);
            break;
        case 3:
            fprintf(f, "*BUCKLE\n%d,", spropInt(sp, 1, 0));
            vis_SPropValueFlag(sp, 12, &flag);
            if (flag)
                fprintf(f, "%16.9E,", spropDouble(sp, 12));
            else
                fputc(',', f);
            fputc('\n', f);
            break;
        case 4:
            fputs(d.kind == 1 ? "*DYNAMIC\n" : "*HEAT TRANSFER\n", f);
            fprintf(f, "%16.9E,%16.9E,\n", spropDouble(sp, 6), spropDouble(sp, 7));
            break;
        default:
            break;
        }
        // The procedure has to stand directly after the step header and titles, so boundary
        // conditions and loads follow it. Property 8 names the boundary case, with 0 when it is
        // unset.
        writeBoundary(d, 0, spropInt(sp, 8, 0));
        writeLoads(d, sp);
        writeOutput(d, sp, mk);
        fputs("*END STEP\n", f);
        if (type == 5)
        {
            // The second step generates the substructure and has to follow the frequency step at
            // once. It selects modes 1 to the number requested there, so a request for 10 gives
            // 1,10,1.
            fputs("*STEP\n*SUBSTRUCTURE GENERATE, TYPE=Z1, OVERWRITE, MASS MATRIX=YES\n", f);
            writeBoundary(d, 5, spropInt(sp, 8, 0));
            fprintf(f,
                    "*SELECT EIGENMODES,GENERATE\n1,%d,1\n"
                    "*SUBSTRUCTURE MATRIX OUTPUT, STIFFNESS=YES, MASS=YES\n*END STEP\n",
                    spropInt(sp, 1, 0));
        }
    }
}
} // namespace vis_abafwt
