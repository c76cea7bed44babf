/* ABAQUS input deck writer: contact pairs, co-simulation interfaces,
 * surface behaviour and boundary conditions (vis_abafwt.h). */
#include "vis_abafwt.h"
#include "vis_abafwt_impl.h"
#include "vis_connect.h"
#include "vis_cpair.h"
#include "vis_eprop.h"
#include "vis_fwtframe.h"
#include "vis_rcase.h"

#include <stdio.h>

#include <algorithm>
#include <set>

#include <string>
#include <vector>

namespace vis_abafwt
{
// Takes the first entry of what epropValues gives for the type when asked for one value. The type
// numbers used in this code are those of the property object, not ABAQUS numbers.
double epropNumber(vis_EProp* ep, int type)
{
    return epropValues(ep, type, 1)[0];
}

int epropFlagInt(vis_EProp* ep, int type)
{
    return epropInts(ep, type, 1)[0];
}

// Relies on a *SURFACE INTERACTION line having just been written, as writeCPairs does, because
// *SURFACE BEHAVIOR and *FRICTION belong to the interaction before them.
void writeSurfBehavior(FILE* f, vis_EProp* ep)
{
    fputs("*SURFACE BEHAVIOR", f);
    if (epropFlagInt(ep, 45) != 0)
        fputs(", NO SEPARATION", f);
    const double opening = epropNumber(ep, 34), closed = epropNumber(ep, 36),
                 open = epropNumber(ep, 37);
    // A closed stiffness of exactly zero selects hard contact. Otherwise the table, of pressure
    // then overclosure, has slope open up to opening and slope closed beyond it. With opening 0.5,
    // open 100 and closed 10000 the rows are 0 and 0, 50 and 0.5, 10050 and 1.5.
    if (closed == 0.0)
        fputs(", PRESSURE-OVERCLOSURE=HARD\n", f);
    else
    {
        fputs(", PRESSURE-OVERCLOSURE=TABULAR\n", f);
        const double first[2] = {0.0, 0.0};
        vis_ABAFwtWriteNumbers(f, 0, 2, first, 1);
        // With no opening this row would repeat the 0, 0 row, so the table goes straight from
        // there to closed at an overclosure of 1.
        if (opening != 0.0)
        {
            const double v[2] = {open * opening, opening};
            vis_ABAFwtWriteNumbers(f, 0, 2, v, 1);
        }
        const double last[2] = {closed + open * opening, opening + 1.0};
        vis_ABAFwtWriteNumbers(f, 0, 2, last, 1);
    }
    // Rough friction takes no coefficient, so the values of types 39 and 40 are not looked at.
    if (epropFlagInt(ep, 46) != 0)
    {
        fputs("*FRICTION, ROUGH\n", f);
        return;
    }
    // Two zero coefficients write no *FRICTION at all, two equal ones write a single value, and
    // two different ones need the anisotropic form with both.
    const double mu[2] = {epropNumber(ep, 39), epropNumber(ep, 40)};
    if (mu[0] == 0.0 && mu[1] == 0.0)
        return;
    if (mu[0] != mu[1])
    {
        fputs("*FRICTION, ANISOTROPIC\n", f);
        vis_ABAFwtWriteNumbers(f, 0, 2, mu, 2);
    }
    else
    {
        fputs("*FRICTION\n", f);
        vis_ABAFwtWriteNumber(f, 0, 2, mu[0]);
    }
}

// The keyword line goes out before the case is looked up, so an id of 0, an unknown case or a
// missing connectivity still leaves that line, without data lines. With OP=NEW this removes the
// boundary conditions in effect from earlier steps.
void writeBoundary(Deck& d, int mode, int rid)
{
    FILE* f = d.f;
    fputs(mode == 5 ? "*RETAINED NODAL DOFS, SORTED=NO\n" : "*BOUNDARY, OP=NEW\n", f);
    vis_RCase* rc = rid ? (vis_RCase*)lookup(table(d.m, 2330), rid) : NULL;
    if (!rc || !d.c)
        return;
    // The case may hold indices beyond the nodes of the model, so the loop stops at the smaller of
    // the two.
    int max = 0;
    vis_RCaseSPCMax(rc, &max);
    for (int i = 1; i <= max && i <= d.p->numnp; i++)
    {
        int num = 0, tags[32];
        vis_RCaseSPCTag(rc, i, &num, tags);
        int kind = 0;
        vis_ConnectNodeAssoc(d.c, 0, 1, &i, &kind);
        if (num < 1 || num > 31 || kind == 0 || kind == 2)
            continue;
        const int uid = vis_FwtNodeId(d.p, i);
        std::vector<int> types((size_t)num);
        std::vector<double> values((size_t)num);
        // Two to six tags can share one line of first and last degree of freedom if they are
        // consecutive, none is 7, and each is of type 1 or has a zero value. Tags 1, 2, 3 of type
        // 1 on node 12 give "12, 1, 3"; a value of 0.5 of type 2 on one of them forces separate
        // lines.
        bool range = num >= 2 && num <= 6;
        for (int k = 0; k < num; k++)
        {
            int master = 0;
            double v[8] = {0};
            vis_RCaseSPCdv(rc, i, tags[k], &types[(size_t)k], v, &master);
            values[(size_t)k] = v[0];
            // Tag 7 is written as 11 below, so it cannot be the end of a consecutive range.
            if (tags[k] == 7 || (k > 0 && tags[k] != tags[k - 1] + 1) ||
                (types[(size_t)k] != 1 && values[(size_t)k] != 0.0))
                range = false;
        }
        if (range)
        {
            fprintf(f, "%d,%2d,%2d\n", uid, tags[0], tags[num - 1]);
            continue;
        }
        for (int k = 0; k < num; k++)
        {
            const int type = types[(size_t)k];
            if (type != 1 && type != 2)
                continue;
            // Tag 7 becomes 11, the ABAQUS degree of freedom for temperature. The number that may
            // follow brings its own leading comma, which leaves the field for the last degree of
            // freedom blank and puts the value in the field for the magnitude.
            fprintf(f, "%d,%2d,", uid, tags[k] == 7 ? 11 : tags[k]);
            if (type == 2 && values[(size_t)k] != 0.0)
                vis_ABAFwtWriteNumber(f, 1, 1, values[(size_t)k]);
            else
                fputc('\n', f);
        }
    }
}

/* The name of an element face set equal to the pair side's faces (a set
   of a kind other than 0), else empty. */
std::string equalFaceSet(Deck& d, vis_IdTran* faces)
{
    std::string name;
    // The walk over the table is not broken off, so the callback returns at once after a match and
    // the first equal set wins. A match whose stored name is empty does not end the search.
    each(table(d.m, 2116), false,
         [&](int, void* v)
         {
             vis_IdTran* t = (vis_IdTran*)v;
             if (!name.empty())
                 return;
             int equal = 0;
             vis_IdTranEqual(t, faces, &equal);
             if (equal && t->type != 0)
                 name = storedName(t);
         });
    return name;
}

/* An element surface of the pair's master (side 1) or slave (side 2)
   faces or edges: an equal set's name, else written as "prefix%d". */
std::string writeElemSurface(Deck& d, vis_CPair* cp, int side, int enttype, int pid,
                             const char* prefix)
{
    // This temporary set is owned here. It is needed only for the comparison and is released right
    // after it, since the name found is a separate string.
    vis_IdTran* faces = vis_IdTranBegin();
    if (enttype == 3)
        vis_CPairFaceIdTran(cp, side, faces);
    else
        vis_CPairEdgeIdTran(cp, side, faces);
    std::string name = equalFaceSet(d, faces);
    vis_IdTranEnd(faces);
    // An equal set is referred to by name and no surface is written. The name is cleaned to the
    // form it may have on a keyword line; clean holds its 255 characters and the terminator.
    if (!name.empty())
    {
        char clean[256];
        vis_ABAFwtSetName(name.c_str(), clean);
        return clean;
    }
    name = prefix + std::to_string(pid);
    FILE* f = d.f;
    fprintf(f, "*SURFACE, TYPE=ELEMENT, NAME=%s\n", name.c_str());
    int max = 0;
    if (side == 1)
        vis_CPairMaxMasterIndex(cp, &max);
    else
        vis_CPairMaxSlaveIndex(cp, &max);
    for (int e = 1; e <= max && e <= d.p->numel; e++)
    {
        int flags = 0;
        if (side == 1)
            vis_CPairGetMasterFlags(cp, e, &flags);
        else
            vis_CPairGetSlaveFlags(cp, e, &flags);
        if (!flags)
            continue;
        int cls = 0, shape = 0, maxi = 0, maxj = 0, maxk = 0, sides = 0;
        vis_ConnectElemAssoc(d.c, 0, 1, &e, &cls);
        vis_ConnectTopology(d.c, e, &shape, &maxi, &maxj, &maxk);
        vis_ConnectElemNum(d.c, enttype, e, &sides);
        const int uid = vis_FwtElemId(d.p, e);
        // Bit n - 1 of flags marks side n, so flags of 5 selects sides 1 and 3. The limit of 30
        // keeps the shift within the positive range of an int.
        for (int n = 1; n <= sides && n <= 30; n++)
        {
            if (!(flags & (1 << (n - 1))))
                continue;
            // Class 1 elements name the side by its ABAQUS face number, which depends on the
            // element shape; classes 2 and 3 use SPOS, the positive face of a shell. Elements of
            // other classes write nothing.
            if (cls == 1)
                fprintf(f, "%d,S%d\n", uid, faceLabel(shape, n));
            else if (cls == 2 || cls == 3)
                fprintf(f, "%d,SPOS\n", uid);
        }
    }
    return name;
}

std::string writeNodeSurface(Deck& d, vis_CPair* cp, int pid)
{
    // Released only after the walk below, because the callback compares every candidate set with
    // it.
    vis_IdTran* nodes = vis_IdTranBegin();
    vis_CPairNodeIdTran(cp, nodes);
    std::string found;
    each(table(d.m, 2113), false,
         [&](int, void* v)
         {
             vis_IdTran* t = (vis_IdTran*)v;
             int equal = 0;
             if (!found.empty())
                 return;
             vis_IdTranEqual(t, nodes, &equal);
             if (equal && t->type != 0)
                 found = storedName(t);
         });
    vis_IdTranEnd(nodes);
    if (!found.empty())
    {
        char clean[256];
        vis_ABAFwtSetName(found.c_str(), clean);
        return clean;
    }
    const std::string name = "SLAVE" + std::to_string(pid);
    FILE* f = d.f;
    fprintf(f, "*SURFACE, TYPE=NODE, NAME=%s\n", name.c_str());
    int max = 0;
    vis_CPairMaxSlaveIndex(cp, &max);
    for (int i = 1; i <= max && i <= d.p->numnp; i++)
    {
        int flags = 0, kind = 0;
        // The index is a node here, whereas writeElemSurface passes an element to the same call;
        // which one applies follows from the entity type of the slave side.
        vis_CPairGetSlaveFlags(cp, i, &flags);
        vis_ConnectNodeAssoc(d.c, 0, 1, &i, &kind);
        if (!flags || kind == 0)
            continue;
        double value = 0.0;
        vis_CPairGetSlaveNodedv(cp, i, &value);
        fprintf(f, "%d", vis_FwtNodeId(d.p, i));
        if (value != 0.0)
            vis_ABAFwtWriteNumber(f, 1, 1, value);
        else
            vis_ABAFwtWriteCommaEnd(f);
    }
    return name;
}

// Writes, for each pair, the surfaces first, then the pair that names them, then its interaction.
// The surface writers print to the same file, so both must have returned before the *CONTACT PAIR
// line is begun. They also use d.c unchecked, which is why a missing connectivity ends the work
// here.
void writeCPairs(Deck& d)
{
    vsy_HashTable* h = table(d.m, 2600);
    if (!h || !d.c)
        return;
    FILE* f = d.f;
    vsy_HashTable* props = table(d.m, 2300);
    fputs("**         Contact pair, Co-simulation and Tie\n", f);
    each(h, true,
         [&](int pid, void* v)
         {
             vis_CPair* cp = (vis_CPair*)v;
             int ment = 0, sent = 0, type = 0;
             vis_CPairInq(cp, &ment, &sent);
             vis_CPairGetType(cp, &type);
             const std::string master = ment == 2 || ment == 3
                                            ? writeElemSurface(d, cp, 1, ment, pid, "MASTER")
                                            : "MASTER" + std::to_string(pid);
             // Stays empty when the pair has no slave entities of kind 1, 2 or 3; the code below
             // then uses the master surface in its place.
             std::string slave;
             if (sent == 1)
                 slave = writeNodeSurface(d, cp, pid);
             else if (sent == 2 || sent == 3)
                 slave = writeElemSurface(d, cp, 2, sent, pid, "SLAVE");
             const auto flagged = [&](int t)
             {
                 int flag = 0;
                 vis_CPairValueFlag(cp, t, &flag);
                 return flag != 0;
             };
             const auto number = [&](int t)
             {
                 double x[4] = {0};
                 vis_CPairValueDouble(cp, t, x);
                 return x[0];
             };
             // Gives 0 for a value that is not flagged, so an absent option reads as switched off.
             // The lambda for doubles makes no such test, and its caller checks the flag first.
             const auto integer = [&](int t)
             {
                 int x[4] = {0};
                 if (flagged(t))
                     vis_CPairValueInteger(cp, t, x);
                 return x[0];
             };
             // A pair of type 2 is a co-simulation interface and ends here, without contact or
             // interaction lines. Kind 1 exports displacements and imports concentrated forces;
             // other kinds export nodal temperatures and import heat fluxes.
             if (type == 2)
             {
                 fputs("*CO-SIMULATION,EXPORT\n", f);
                 const std::string s = slave.empty() ? master : slave;
                 if (d.kind == 1)
                     fprintf(f, "%s, U\n*CO-SIMULATION,IMPORT\n%s, CF\n", s.c_str(), s.c_str());
                 else
                     fprintf(f, "%s, NT\n*CO-SIMULATION,IMPORT\n%s, HFL\n", s.c_str(), s.c_str());
                 return;
             }
             fputs("*CONTACT PAIR", f);
             static const struct
             {
                 int type;
                 const char* name;
             } params[4] = {{1, "ADJUST"}, {6, "EXTENSION ZONE"}, {5, "HCRIT"}, {4, "SMOOTH"}};
             for (const auto& pr : params)
                 if (flagged(pr.type))
                     vis_ABAFwtWriteParam(f, pr.name, number(pr.type));
             if (integer(2) != 0)
                 fputs(", SMALL SLIDING", f);
             vis_EProp* ep = flagged(0) ? (vis_EProp*)lookup(props, integer(0)) : NULL;
             // Holds whether value 136 is present, not what it is. The value itself decides on
             // TIED, while ADJUST is considered in both cases; it is added only if the pair's own
             // was not written above, as the parameter would otherwise appear twice.
             int tied = 0;
             if (ep)
                 vis_EPropValueFlag(ep, 136, &tied);
             if (tied)
             {
                 if (epropFlagInt(ep, 136) != 0)
                     fputs(", TIED", f);
                 /* the opening of the interaction stands in for the pair's
                    own adjust distance */
                 if (!flagged(1))
                     vis_ABAFwtWriteParam(f, "ADJUST", epropNumber(ep, 34));
             }
             fprintf(f, ", INTERACTION=CPAIR%d\n", pid);
             // A nonzero value 7 adds a second line with the roles swapped, so each surface also
             // acts as slave to the other. Without a slave the master is paired with itself, which
             // is self-contact.
             if (!slave.empty())
             {
                 fprintf(f, "%s, %s\n", slave.c_str(), master.c_str());
                 if (integer(7) != 0)
                     fprintf(f, "%s, %s\n", master.c_str(), slave.c_str());
             }
             else
                 fprintf(f, "%s, %s\n", master.c_str(), master.c_str());
             fprintf(f, "*SURFACE INTERACTION, NAME=CPAIR%d\n", pid);
             // Without a property the interaction stays empty, and ABAQUS applies its default of
             // hard contact without friction.
             if (ep)
                 writeSurfBehavior(f, ep);
         });
}
} // namespace vis_abafwt

namespace vis_abafwt
{
/* The stored name of a face set whose nodes, ascending, are exactly the
   given nodes, else of a node set holding them in the given order. */
std::string findSetName(Deck& d, const std::vector<int>& nodes)
{
    std::string name;
    vsy_HashTable* faceSets = table(d.m, 2116);
    each(faceSets, true,
         [&](int, void* v)
         {
             vis_IdTran* t = (vis_IdTran*)v;
             int parent = 0, child = 0, n = 0;
             vis_IdTranGetEntType(t, &parent, &child);
             if (!name.empty() || child == 2)
                 return;
             vis_IdTranInq(t, &n);
             // The set merges nodes shared by neighbouring faces and sorts them: faces 1 2 3 4 and
             // 3 4 5 6 give 1 to 6. The comparison is by position, so nodes that are not passed in
             // ascending order can match only a node set below.
             std::set<int> held;
             std::vector<int> buf;
             for (int k = 1; k <= n; k++)
             {
                 int e = 0, no = 0, m = 0;
                 vis_IdTranGetId(t, k, &e);
                 vis_IdTranGetEnt(t, k, &no);
                 if (e < 1 || e > d.p->numel)
                     continue;
                 int sides = 0;
                 vis_ConnectElemNum(d.c, 3, e, &sides);
                 if (no < 1 || no > sides)
                     continue;
                 /* a face holds no more nodes than its element */
                 int most = 0;
                 vis_ConnectNumElemNode(d.c, e, &most);
                 buf.assign((size_t)(most > 0 ? most : 0) + 1, 0);
                 vis_ConnectElemCon(d.c, 3, e, no, &m, buf.data());
                 for (int j = 0; j < m && j < (int)buf.size(); j++)
                     held.insert(buf[(size_t)j]);
             }
             if (held.size() == nodes.size() && std::equal(held.begin(), held.end(), nodes.begin()))
                 name = storedName(t);
         });
    if (!name.empty())
        return name;
    // Reached only when no face set matched. Count and order must both agree here: nodes 3, 5 do
    // not match a set stored as 5, 3. An empty result tells the caller to write a surface of its
    // own.
    each(table(d.m, 2113), false,
         [&](int, void* v)
         {
             vis_IdTran* t = (vis_IdTran*)v;
             int n = 0;
             vis_IdTranInq(t, &n);
             if (!name.empty() || n != (int)nodes.size())
                 return;
             for (int k = 1; k <= n; k++)
             {
                 int id = 0;
                 vis_IdTranGetId(t, k, &id);
                 if (id != nodes[(size_t)k - 1])
                     return;
             }
             name = storedName(t);
         });
    return name;
}

/* the degrees of freedom of a coupling mask, one "k, k" line each */
void writeDofMask(FILE* f, int mask, bool kinematic)
{
    if (mask == 63)
    {
        if (kinematic)
            fputc('\n', f);
        return;
    }
    if (mask == 7)
    {
        fprintf(f, "%2d,%2d\n", 1, 3);
        return;
    }
    for (int k = 1; k <= 6; k++)
        if (mask & (1 << (k - 1)))
            fprintf(f, "%2d,%2d\n", k, k);
}

void writeCouplings(Deck& d)
{
    vis_Connect* c = d.c;
    if (!c || (!d.distributingCoupling && !d.kinematicCoupling))
        return;
    FILE* f = d.f;
    vis_ABAFwt* p = d.p;
    vsy_HashTable* props = table(d.m, 2300);
    int maxnode = 0;
    vis_ConnectMaxElemNode(c, &maxnode);
    std::vector<int> ix((size_t)(maxnode > 20 ? maxnode : 20), 0);
    // The first pass writes the distributing couplings, the second the kinematic ones, so each
    // kind stands together under its own heading.
    for (int pass = 0; pass < 2; pass++)
    {
        const bool kinematic = pass == 1;
        if (!(kinematic ? d.kinematicCoupling : d.distributingCoupling))
            continue;
        fputs(kinematic ? "**         Kinematic couplings\n"
                        : "**         Distributing couplings\n",
              f);
        for (int e = 1; e <= p->numel; e++)
        {
            int cls = 0, spec = 0, pid = 0;
            vis_ConnectElemAssoc(c, 0, 1, &e, &cls);
            vis_ConnectElemAssoc(c, 12, 1, &e, &spec);
            if (cls != 10 || (kinematic ? spec != 0 : (spec != 1 && spec != 4)))
                continue;
            vis_ConnectElemAssoc(c, 2, 1, &e, &pid);
            vis_EProp* ep = pid > 0 ? (vis_EProp*)lookup(props, pid) : NULL;
            // Has every one of the six bits tested by writeDofMask set, so a kinematic coupling
            // without a property, or without value 59, constrains all six degrees of freedom.
            int mask = 65535, couple = 0;
            if (!kinematic)
            {
                if (!ep)
                    continue;
                // Value 57 counts from 0 and is raised by one, while value 83 is taken as it is
                // and overrides it. A stored 0 in 57 gives 1 and the element is written; a stored
                // 0 in 83 gives 0 and it is skipped.
                int weights = 0, flag57 = 0;
                vis_EPropValueFlag(ep, 57, &flag57);
                if (flag57)
                    weights = epropFlagInt(ep, 57) + 1;
                int flag83 = 0;
                vis_EPropValueFlag(ep, 83, &flag83);
                if (flag83)
                    weights = epropFlagInt(ep, 83);
                if (weights == 0)
                    continue;
                mask = epropFlagInt(ep, 86);
                couple = epropInts(ep, 85, 2)[1];
            }
            else if (ep)
            {
                int flag = 0;
                vis_EPropValueFlag(ep, 59, &flag);
                if (flag)
                    mask = epropFlagInt(ep, 59);
            }
            int n = 0;
            vis_ConnectElemNode(c, e, &n, ix.data());
            // The first node is the reference node and the rest form the surface, so fewer than
            // two leave nothing to couple.
            if (n < 2)
                continue;
            const std::vector<int> surface(ix.begin() + 1, ix.begin() + n);
            char name[256];
            vis_ABAFwtSetName(findSetName(d, surface).c_str(), name);
            // Empty when no set matches or when cleaning leaves nothing of its name. The surface
            // written instead carries the element index, which keeps its name distinct among the
            // couplings, and gives every node the weight 1.
            if (!name[0])
            {
                snprintf(name, sizeof name, "COUP_SURF_%d", e);
                fprintf(f, "*SURFACE, TYPE=NODE, NAME=%s\n", name);
                for (int node : surface)
                    fprintf(f, "%d, %f\n", vis_FwtNodeId(p, node), 1.0);
            }
            fprintf(f, "*COUPLING, CONSTRAINT NAME=COUP_ELEM_%d, REF NODE=%d, SURFACE=%s\n", e,
                    vis_FwtNodeId(p, ix[0]), name);
            if (kinematic)
                fputs("*KINEMATIC\n", f);
            else
                fputs(couple == 63
                          ? "*DISTRIBUTING, WEIGHTING METHOD=UNIFORM, COUPLING=STRUCTURAL\n"
                          : "*DISTRIBUTING, WEIGHTING METHOD=UNIFORM\n",
                      f);
            // These are the data lines of the *KINEMATIC or *DISTRIBUTING keyword just written, so
            // nothing may be printed in between.
            writeDofMask(f, mask, kinematic);
        }
    }
}
} // namespace vis_abafwt
