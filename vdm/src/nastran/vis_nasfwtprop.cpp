/* The properties and materials sections of the NASTRAN deck
 * (vis_nasfwt_impl.h). */
#include "vis_nasfwt.h"
#include "vis_nasfwt_impl.h"

#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_fwtframe.h"
#include "vis_mprop.h"
#include "vsy_hashtable.h"
#include "vut_number.h"

#include <string.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace vis_nasfwtprop
{
using vis_nasfwtimpl::Deck;

using vis_nasfwtimpl::Prop;

// Lets callers pass a braced list of values. n goes straight through as the writer's count of
// blank 8-column fields to leave first, and endline says whether the line is closed after the last
// value.
void reals(FILE* f, int n, std::initializer_list<double> v, int endline)
{
    std::vector<double> a(v);
    vis_NASFwtWriteReals8(f, n, (int)a.size(), a.data(), endline);
}

// Returns the text by value, so a result can be used through c_str() inside the same fprintf call;
// the temporary lives until that call ends.
std::string fitted(int width, double v)
{
    char t[40];
    vis_nasfwtimpl::fit(width, t, v);
    return t;
}

// Both names land on $ lines, where a line break would turn the rest of the name into deck input,
// so each goes through vis_FwtDropControl before it is tested and printed. A name that ends up
// empty writes nothing.
void comments(Deck& d, int pid, vis_EProp* ep)
{
    FILE* f = d.f;
    if (d.c)
    {
        char part[256] = {0};
        vis_ConnectPartName(d.c, pid, part);
        vis_FwtDropControl(part);
        if (part[0])
            fprintf(f, "$HMNAME COMP            %8d\"%s\"\n", pid, part);
    }
    char name[256] = {0};
    vis_EPropGetName(ep, name);
    vis_FwtDropControl(name);
    if (name[0])
        fprintf(f, "$HMNAME PROP            %8d\"%s\"\n$*  Property: %s\n", pid, name, name);
}

// Writes PCOMP when integer value 89 is 2 and PSHELL otherwise. Materials written here are
// recorded with use 2, which later lets materials() choose the MAT8 or MAT2 form for them.
void shell(Deck& d, int pid, const Prop& p, std::unordered_map<int, int>& usage)
{
    FILE* f = d.f;
    double nsm = p.end(11, 0);
    if (p.i1(89, 0) == 2)
    {
        int n = p.i1(96, 0);
        /* as many plies as the property holds materials for */
        std::vector<int> mid = p.i(99, 0);
        if ((size_t)n > mid.size())
            n = (int)mid.size();
        // A laminate without plies gets no card and records no material use.
        if (n <= 0)
            return;
        std::vector<double> t = p.d(97, (size_t)n), th = p.d(98, (size_t)n);
        fprintf(f, "PCOMP   %8d", pid);
        /* the eccentricity is the laminate's mid-plane offset from the
           grid plane; Z0 is that of its bottom surface */
        double total = 0.0;
        for (int k = 0; k < n; k++)
            total += t[(size_t)k];
        // Plies of 0.5, 0.5 and 1.0 give a total of 2.0; with an offset of 0.25 the bottom surface
        // is at 0.25 - 1.0 = -0.75. Without an offset the field stays blank and NASTRAN takes its
        // default of minus half the thickness.
        if (p.set(101))
            vis_NASFwtWriteReal8(f, 0, 0, p.d1(101, 0.0) - 0.5 * total);
        else
            fputs("        ", f);
        if (nsm == 0.0)
            fputs("        ", f);
        else
            vis_NASFwtWriteReal8(f, 0, 0, nsm);
        // Three blank fields pass over SB, FT and TREF so that the value lands in GE, the last
        // field of the first PCOMP line.
        vis_NASFwtWriteReal8(f, 3, 1, p.d1(137, 0.0));
        // Two plies share a line, each filling four fields: material, thickness, angle and YES. An
        // even k opens the line with a blank continuation field and an odd k closes it.
        for (int k = 0; k < n; k++)
        {
            if (k % 2 == 0)
                fputs("        ", f);
            fprintf(f, "%8d", mid[(size_t)k]);
            reals(f, 0, {t[(size_t)k], th[(size_t)k]}, 0);
            fputs(" YES    ", f);
            if (k % 2 == 1)
                fputc('\n', f);
            usage[mid[(size_t)k]] = 2;
        }
        // An odd count leaves the last line open: with three plies, k = 2 starts a line that no
        // later ply finishes.
        if (n % 2 == 1)
            fputc('\n', f);
        return;
    }
    std::string t = fitted(8, p.d1(7, 0.0));
    // Bending and transverse shear fall back to the membrane material when they have none of their
    // own, so a plain shell names mid1 three times.
    int mid1 = p.i1(0, 0), mid2 = p.i1(1, mid1), mid3 = p.i1(2, mid1), mid4 = p.i1(3, 0);
    fprintf(f, "PSHELL  %8d%8d%8s%8d", pid, mid1, t.c_str(), mid2);
    vis_NASFwtWriteReal8(f, 0, 0, p.d1(10, 1.0));
    fprintf(f, "%8d", mid3);
    reals(f, 0, {p.d1(9, 0.8333333333333334), nsm}, 1);
    usage[mid1] = 2;
    for (int m : {mid2, mid3, mid4})
        if (m != 0)
            usage[m] = 2;
}

// The K line is always written. B, GE and RCV lines follow only when they carry something other
// than their defaults, and each names itself in its third field, so leaving one out does not shift
// the others.
void bush(FILE* f, int pid, const Prop& p)
{
    std::vector<double> k = p.d(74, 3), kr = p.d(75, 3);
    fprintf(f, "PBUSH   %8d   K    ", pid);
    reals(f, 0, {k[0], k[1], k[2], kr[0], kr[1], kr[2]}, 1);
    // Joins the three translational values of type a and the three rotational values of type b
    // into one line. Values that are set but all zero write nothing. The head must be 24
    // characters long, three fields, so that the six numbers start in the fourth.
    auto six = [&](int a, int b, const char* head)
    {
        if (!p.set(a) && !p.set(b))
            return;
        std::vector<double> x = p.d(a, 3), y = p.d(b, 3);
        double v[6] = {x[0], x[1], x[2], y[0], y[1], y[2]};
        bool any = false;
        for (double z : v)
            any = any || z != 0.0;
        if (!any)
            return;
        fputs(head, f);
        vis_NASFwtWriteReals8(f, 0, 6, v, 1);
    };
    six(76, 77, "                   B    ");
    six(138, 139, "                   GE   ");
    double rcv[4] = {p.d1(78, 1.0), p.d1(29, 1.0), p.d1(79, 1.0), p.d1(80, 1.0)};
    if (rcv[0] != 1.0 || rcv[1] != 1.0 || rcv[2] != 1.0 || rcv[3] != 1.0)
    {
        fputs("                   RCV  ", f);
        vis_NASFwtWriteReals8(f, 0, 4, rcv, 1);
    }
}

/* the eight stress recovery values of one end: C1 C2 D1 D2 E1 E2 F1 F2 */
std::vector<double> recovery(const Prop& p, int end)
{
    std::vector<double> r(8, 0.0);
    // Each stress point has its own value type, 30 to 33, holding both coordinates at end 0 and
    // then both at end 1. For end = 1 and k = 2, entries 2 and 3 of type 32 become r[4] and r[5],
    // which are E1 and E2. end must be 0 or 1.
    for (int k = 0; k < 4; k++)
    {
        std::vector<double> v = p.d(30 + k, 4);
        r[(size_t)(2 * k)] = v[(size_t)(2 * end)];
        r[(size_t)(2 * k + 1)] = v[(size_t)(2 * end + 1)];
    }
    return r;
}

// Maps a section type and its rotation to a NASTRAN library section and reorders the dimensions to
// suit. Output starts only after a name has been found, so a false return leaves no partial card
// behind.
bool beamSection(FILE* f, int pid, int mid, const Prop& p, bool bar, double nsm)
{
    int type = p.i1(81, 0);
    // The rotation is compared exactly in the cases below; an angle that is slightly off matches
    // none of them and the section counts as having no equivalent.
    double rot = p.d1(104, 0.0);
    if (p.i1(102, 0) != 0 || p.i1(103, 0) != 0)
        return false;
    std::vector<double> d = p.d(82, 40);
    const char* name = NULL;
    std::vector<double> dim;
    bool dbox = false;
    switch (type)
    {
    case 2:
        if (rot == 0)
        {
            // BOX has a single thickness for each pair of opposite walls, so it fits only when
            // both pairs match; otherwise BOX1 lists all four walls.
            if (d[2] == d[3] && d[4] == d[5])
                name = "BOX", dim = {d[1], d[0], d[4], d[3]};
            else
                name = "BOX1", dim = {d[1], d[0], d[5], d[4], d[3], d[2]};
        }
        break;
    case 3:
        if (rot == 0)
            name = "L", dim = {d[1], d[0], d[3], d[2]};
        break;
    case 4:
        if (rot == 90)
        {
            if (d[0] == d[1] && d[3] == d[4])
                name = "I1", dim = {d[0] - d[5], d[5], d[2] - d[3] - d[4], d[2]};
            else
                name = "I", dim = {d[2], d[1], d[0], d[5], d[4], d[3]};
        }
        else if (rot == 0 && d[0] == d[1] && d[3] == d[4])
            name = "H", dim = {d[2] - (d[3] + d[4]), d[3] + d[4], d[0], d[5]};
        break;
    case 5:
        if (rot == 0)
            name = "ROD", dim = {d[0]};
        break;
    case 6:
        // TUBE wants outer and inner radius while the property holds radius and wall thickness: 10
        // and 2 become 10 and 8.
        if (rot == 0)
            name = "TUBE", dim = {d[0], d[0] - d[1]};
        break;
    case 8:
        if (rot == 0)
            name = "BAR", dim = {d[1], d[0]};
        break;
    case 11:
        if (rot == 0 || rot == -90)
            name = "T1", dim = {d[0], d[1] - d[2], d[2], d[3]};
        else if (rot == 90)
            name = "T2", dim = {d[0], d[1], d[2], d[3]};
        break;
    case 12:
        if (rot == 90)
            name = "Z", dim = {d[0] - d[5], d[5], d[2] - d[3] - d[4], d[2]};
        break;
    case 13:
        if (rot == 0)
            name = "CHAN2", dim = {d[3], d[5], d[0], d[2]};
        else if (rot == 90)
            name = "CHAN", dim = {d[0], d[2], d[5], d[3]};
        break;
    case 16:
        if (rot == 270)
            name = "HAT", dim = {d[2], d[3], d[1], (d[0] - d[1]) * 0.5};
        break;
    case 17:
        if (rot == 0)
            name = "CROSS", dim = {d[1] - d[3], d[3], d[0], d[2]};
        break;
    case 18:
        if (rot == 90)
            name = "DBOX", dbox = true;
        break;
    case 19:
        if (rot == 270)
            name = "HAT1", dim = {d[0], d[2] + d[3], d[1], d[4], d[3]};
        break;
    case 22:
        if (rot == 90)
            name = "HEXA", dim = {d[2], d[0], d[1]};
        break;
    default:
        break;
    }
    if (!name)
        return false;
    fprintf(f, "%s%8d%8d        %8s\n", bar ? "PBARL   " : "PBEAML  ", pid, mid, name);
    if (dbox)
    {
        fputs("        ", f);
        vis_NASFwtWriteReal8(f, 0, 0, d[0] + d[1]);
        fputs("        ", f);
        reals(f, 0, {d[0], d[7], d[8], d[9], d[4], d[3]}, 1);
        fputs("        ", f);
        reals(f, 0, {d[6], d[5]}, 0);
        fputs("        ", f);
        vis_NASFwtWriteReal8(f, 0, 0, d[2]);
    }
    else
    {
        fputs("        ", f);
        vis_NASFwtWriteReals8(f, 0, (int)dim.size(), dim.data(), 0);
    }
    // The nonstructural mass has no fixed field; it follows the last dimension, so it comes third
    // after the two of BAR and seventh after the six of BOX1. Zero is the default and is left off.
    if (nsm != 0.0)
        vis_NASFwtWriteReal8(f, 0, 0, nsm);
    fputc('\n', f);
    return true;
}

// Without a section type the cross-section constants are written out as PBAR or PBEAM; with one,
// beamSection tries a library shape. Kind 5 selects the bar cards and any other kind the beam
// cards.
void beam(Deck& d, int pid, const Prop& p, int kind)
{
    FILE* f = d.f;
    int mid = p.i1(0, 0);
    bool bar = kind == 5;
    if (p.i1(81, 0) == 0)
    {
        double a[2] = {p.end(14, 0), p.end(14, 1)}, iy[2] = {p.end(15, 0), p.end(15, 1)},
               iz[2] = {p.end(16, 0), p.end(16, 1)}, iyz[2] = {p.end(17, 0), p.end(17, 1)},
               j[2] = {p.end(18, 0), p.end(18, 1)}, nsm[2] = {p.end(11, 0), p.end(11, 1)};
        double k1 = p.d1(19, 0.0), k2 = p.d1(20, 0.0);
        if (bar)
        {
            fprintf(f, "PBAR    %8d%8d", pid, mid);
            // I1 comes before I2 on the card, and here the z inertia is I1 and the y inertia is
            // I2.
            reals(f, 0, {a[0], iz[0], iy[0], j[0], nsm[0]}, 1);
            std::vector<double> r = recovery(p, 0);
            bool any = k1 != 0.0 || k2 != 0.0 || iyz[0] != 0.0;
            // Continuation lines are told apart by position alone. If K1, K2 or I12 must go on the
            // third line, the stress recovery line has to be written before it even when all eight
            // values are zero.
            bool anyr = any;
            for (double z : r)
                anyr = anyr || z != 0.0;
            if (anyr)
                vis_NASFwtWriteReals8(f, 1, 8, r.data(), 1);
            if (any)
                reals(f, 1, {k1, k2, iyz[0]}, 1);
        }
        else
        {
            fprintf(f, "PBEAM   %8d%8d", pid, mid);
            reals(f, 0, {a[0], iz[0], iy[0], iyz[0], j[0], nsm[0]}, 1);
            std::vector<double> ra = recovery(p, 0), rb = recovery(p, 1);
            vis_NASFwtWriteReals8(f, 1, 8, ra.data(), 1);
            // Opens the station at end B: a blank continuation field, YES to ask for stress output
            // and 1.0 as the fraction of the length. The 24 characters fill exactly three fields.
            fputs("            YES     1.0 ", f);
            reals(f, 0, {a[1], iz[1], iy[1], iyz[1], j[1], nsm[1]}, 1);
            vis_NASFwtWriteReals8(f, 1, 8, rb.data(), 1);
            // K1 and K2 start this line, and the four blank fields that follow pass over S1, S2,
            // NSI(A) and NSI(B) so that the warping values reach CW(A) and CW(B).
            reals(f, 1, {k1, k2}, 0);
            reals(f, 4, {p.end(25, 0), p.end(25, 1)}, 1);
            // The five blanks are the continuation field and the four M fields. N1 and N2 run from
            // the shear centre to the neutral axis, opposite to the stored offsets, hence the
            // signs: 0.5 is written as -0.5.
            reals(f, 5, {-p.end(21, 0), -p.end(22, 0), -p.end(21, 1), -p.end(22, 1)}, 1);
        }
    }
    else
        beamSection(f, pid, mid, p, bar, p.end(11, 0));
}

// Writes one property after another and fills usage, material id to the class of property that
// uses it, for materials() to read afterwards.
void properties(Deck& d, std::unordered_map<int, int>& usage)
{
    FILE* f = d.f;
    fputs("$          Element properties\n", f);
    int pid = 0;
    void* v = NULL;
    vsy_HashTableInitIter(d.eprops);
    // A NULL value marks the end of the table. The position is kept by the table and not by the
    // loop, so the body must not start another walk over d.eprops.
    for (vsy_HashTableNextIter(d.eprops, &pid, &v); v; vsy_HashTableNextIter(d.eprops, &pid, &v))
    {
        vis_EProp* ep = (vis_EProp*)v;
        int cls = 0;
        vis_EPropInq(ep, &cls);
        if (cls == 10)
            continue;
        comments(d, pid, ep);
        Prop p{ep};
        auto kindIt = d.propkind.find(pid);
        // An id missing from propkind gets kind 0, which makes a class 4 property a beam rather
        // than a bar and gives a class 9 property no card.
        int kind = kindIt == d.propkind.end() ? 0 : kindIt->second;
        switch (cls)
        {
        case 1:
        {
            int mid = p.i1(0, 0);
            if (d.p->nas2d == 2)
                fprintf(f, "PSHELL  %8d%8d%8f\n", pid, mid, 1.0);
            else
            {
                // Every negative system is folded to -1, NASTRAN's code for the element's own
                // system. Zero is the default, basic system, so the field is omitted.
                int cordm = p.i1(5, 0);
                if (cordm < 0)
                    cordm = -1;
                if (cordm == 0)
                    fprintf(f, "PSOLID  %8d%8d\n", pid, mid);
                else
                    fprintf(f, "PSOLID  %8d%8d%8d\n", pid, mid, cordm);
            }
            usage[mid] = 1;
            break;
        }
        case 2:
            shell(d, pid, p, usage);
            break;
        case 3:
        {
            int mid = p.i1(0, 0);
            fprintf(f, "PSHELL  %8d%8d%8s", pid, mid, fitted(8, p.d1(7, 0.0)).c_str());
            // The four blanks are MID2, 12I/T**3, MID3 and TS/T. With no MID2 or MID3, NASTRAN
            // gives the shell membrane stiffness only.
            vis_NASFwtWriteReal8(f, 4, 1, p.end(11, 0));
            usage[mid] = 3;
            break;
        }
        case 5:
        {
            int mid = p.i1(0, 0);
            fprintf(f, "PROD    %8d%8d", pid, mid);
            vis_NASFwtWriteReal8(f, 0, 0, p.end(14, 0));
            // Skips J and C, so the rod gets no torsional stiffness and the mass lands in NSM.
            vis_NASFwtWriteReal8(f, 2, 1, p.end(11, 0));
            usage[mid] = 5;
            break;
        }
        case 7:
        {
            fprintf(f, "PGAP    %8d", pid);
            double g[7];
            // Types 34 to 40 are consecutive and already in the order of the seven PGAP fields;
            // unset ones become zero.
            for (int k = 0; k < 7; k++)
                g[k] = p.d1(34 + k, 0.0);
            vis_NASFwtWriteReals8(f, 0, 7, g, 1);
            break;
        }
        case 9:
            if (kind == 8 && p.set(49))
            {
                fprintf(f, "PELAS   %8d", pid);
                reals(f, 0, {p.d1(47, 0.0), p.d1(137, 0.0), p.d1(65, 0.0)}, 1);
            }
            else if (kind == 59)
                bush(f, pid, p);
            break;
        case 14:
            // The material is not entered in usage, and an isotropic one does not need it: its
            // MAT4 is written whatever the use.
            fprintf(f, "PCONV   %8d%8d%8d%8s\n", pid, p.i1(0, 0), 0,
                    fitted(8, p.d1(63, 0.0)).c_str());
            break;
        case 4:
            beam(d, pid, p, kind);
            usage[p.i1(0, 0)] = 4;
            break;
        default:
            break;
        }
    }
}

// Read access to one material's values, where an unset value reads as zero.
struct Mat
{
    vis_MProp* mp;
    bool set(int type) const
    {
        int flag = 0;
        vis_MPropValueFlag(mp, type, &flag);
        return flag == 1;
    }
    // Returns at least n values, so callers may index up to n - 1 without checking. The buffer
    // grows to the stored length first, because the value call is not told how much room it has.
    std::vector<double> d(int type, size_t n) const
    {
        std::vector<double> v(n, 0.0);
        if (!set(type))
            return v;
        int len = 0, dt = 0;
        vis_MPropGetParams(mp, type, &len, &dt);
        if ((size_t)len > v.size())
            v.resize((size_t)len, 0.0);
        vis_MPropValueDouble(mp, type, v.data());
        return v;
    }
    double d1(int type) const { return d(type, 1)[0]; }
};

// Chooses the card from the material type and, for types 2 and 3, from the use recorded by
// properties(). The cards use the large field format, 16 columns per value, with * starting each
// continuation.
void materials(Deck& d, const std::unordered_map<int, int>& usage)
{
    FILE* f = d.f;
    fputs("$          Material properties\n", f);
    int mid = 0;
    void* v = NULL;
    vsy_HashTableInitIter(d.mats);
    for (vsy_HashTableNextIter(d.mats, &mid, &v); v; vsy_HashTableNextIter(d.mats, &mid, &v))
    {
        vis_MProp* mp = (vis_MProp*)v;
        Mat m{mp};
        int type = 0;
        vis_MPropInq(mp, &type);
        char name[256] = {0};
        vis_MPropGetName(mp, name);
        vis_FwtDropControl(name);
        if (name[0])
            fprintf(f, "$HMNAME MAT             %8d\"%s\"\n$*  Material: %s\n", mid, name, name);
        auto u = usage.find(mid);
        int use = u == usage.end() ? 0 : u->second;
        double rho = m.d1(0), tref = m.d1(6);
        if (type == 0)
        {
            // The two tests are independent: a material with both elastic and conductivity data
            // writes MAT1 and MAT4 under the same id. The shear modulus is left blank on MAT1, so
            // NASTRAN derives it from E and NU.
            if (m.set(1))
            {
                fprintf(f, "MAT1*   %16d%16.8E%16s%16.8E\n", mid, m.d1(1), " ", m.d1(2));
                fprintf(f, "*       %16.8E%16.8E%16.8E\n", rho, m.d1(4), tref);
            }
            if (m.set(19))
            {
                char k[40], cp[40], r[40];
                vut_formatField(16, 1, 2, k, m.d1(19));
                vut_formatField(16, 1, 2, cp, m.d1(20));
                vut_formatField(16, 1, 2, r, rho);
                fprintf(f, "MAT4*   %16d%16s%16s%16s\n", mid, k, cp, r);
                if (m.set(21))
                    fprintf(f, "*       %16s\n", fitted(16, m.d1(21)).c_str());
            }
        }
        else if (type == 2)
        {
            // MAT8 is valid for shells only, so an orthotropic material with any other use gets no
            // card.
            if (use != 2)
                continue;
            std::vector<double> e = m.d(7, 3), nu = m.d(8, 3), g = m.d(9, 3), a = m.d(10, 3);
            fprintf(f, "MAT8*   %16d%16.8E%16.8E%16.8E\n", mid, e[0], e[1], nu[0]);
            // g[2] goes out before g[1] because the card wants G1Z ahead of G2Z, while the moduli
            // are stored in the order 12, 23, 31.
            fprintf(f, "*       %16.8E%16.8E%16.8E%16.8E\n", g[0], g[2], g[1], rho);
            fprintf(f, "*       %16.8E%16.8E%16.8E%16s\n", a[0], a[1], tref, " ");
        }
        else if (type == 3)
        {
            if (m.set(11))
            {
                if (use == 0)
                    continue;
                std::vector<double> dm = m.d(11, 21), av = m.d(12, 6);
                /* lower triangle row by row: entry (r, c) with c <= r */
                auto at = [&](int r, int c) { return dm[(size_t)(r * (r + 1) / 2 + c)]; };
                if (use == 1)
                {
                    // MAT9 lists the upper triangle by rows, so at(j, i) reads the mirrored entry.
                    // The list holds 21 stiffnesses, density, six expansions and the reference
                    // temperature, 29 in all: 3 on the first line, 6 lines of 4, then 2. Adding a
                    // value means changing that split.
                    std::vector<double> w;
                    for (int i = 0; i < 6; i++)
                        for (int j = i; j < 6; j++)
                            w.push_back(at(j, i));
                    w.push_back(rho);
                    for (int k = 0; k < 6; k++)
                        w.push_back(av[(size_t)k]);
                    w.push_back(tref);
                    fprintf(f, "MAT9*   %16d%16.8E%16.8E%16.8E\n", mid, w[0], w[1], w[2]);
                    size_t k = 3;
                    for (int line = 0; line < 6; line++, k += 4)
                        fprintf(f, "*       %16.8E%16.8E%16.8E%16.8E\n", w[k], w[k + 1], w[k + 2],
                                w[k + 3]);
                    fprintf(f, "*       %16.8E%16.8E\n", w[k], w[k + 1]);
                }
                else if (use == 2)
                {
                    // Keeps only the in-plane part of the 6 by 6 matrix: rows 0 and 1 are the
                    // direct terms and row 3 is the xy shear, so G13 is at(3, 0) and the third
                    // expansion is av[3].
                    fprintf(f, "MAT2*   %16d%16.8E%16.8E%16.8E\n", mid, at(0, 0), at(1, 0),
                            at(3, 0));
                    fprintf(f, "*       %16.8E%16.8E%16.8E%16.8E\n", at(1, 1), at(3, 1), at(3, 3),
                            rho);
                    fprintf(f, "*       %16.8E%16.8E%16.8E%16.8E\n", av[0], av[1], av[3], tref);
                }
            }
            if (m.set(26))
            {
                std::vector<double> k = m.d(26, 6);
                // Conductivity is stored as a lower triangle, xx, xy, yy, xz, yz, zz, but the card
                // runs along the upper rows. KXZ is therefore k[3], and KYY, k[2], moves to the
                // second line.
                fprintf(f, "MAT5*   %16d%16.8E%16.8E%16.8E\n", mid, k[0], k[1], k[3]);
                fprintf(f, "*       %16.8E%16.8E%16.8E%16.8E\n", k[2], k[4], k[5], m.d1(20));
                fprintf(f, "*       %16.8E\n", rho);
            }
        }
    }
}
} // namespace vis_nasfwtprop

void vis_nasfwtimpl::writeProperties(Deck& d)
{
    // Properties must come first, since they fill usage. If there is no property table it stays
    // empty, and the materials that depend on a use are left out.
    std::unordered_map<int, int> usage;
    if (d.eprops)
        vis_nasfwtprop::properties(d, usage);
    if (d.mats)
        vis_nasfwtprop::materials(d, usage);
}
