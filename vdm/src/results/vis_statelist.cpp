/*
 * Prints a state's values as a text table, fills a nodal vector state with computed fields, and
 * converts stored numbers in place. The listing fixes column width and headings once, then passes
 * each entity that has data and lies in the group to listEntity, which picks a line layout from
 * parent type, child type and sections. The two conversions share rewrite, which switches the
 * state to its stored form, hands each entity's numbers to a callback and restores the settings.
 * The flags engstrain and magphase tell which form is held, so they change only after the rewrite
 * has finished.
 */
#include "vis_statelist.h"

#include "vdm_nametab.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_state.h"
#include "vis_state_impl.h"
#include "vsy_enum.h"
#include "vut_err.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vis_statelistimpl
{
// All labels are three characters wide, so a blank, the label and a %4d number fill the same eight
// columns as an entity id. A code outside 0 to 11 gets the first label.
const char* layerLabel(int code)
{
    static const char* const labels[12] = {"Sec", "Mid", "BT ", "BMT", "Ipt", "BM ",
                                           "MT ", "Bot", "Top", "B1M", "M1T", "B5T"};
    return code >= 0 && code <= 11 ? labels[code] : "Sec";
}

// A null from the lookup becomes an empty string, because the result goes straight to a %s.
const char* entityName(int category, int type)
{
    const char* t = vut_enumName(category, type);
    return t ? t : "";
}

// Holds what stays the same for a whole listing. The state and the stream are borrowed; closing
// the file is left to vis_StateListValues.
struct Listing
{
    vis_State* s;
    FILE* f;
    // printf format for one number, built from the column width: width 12 gives %12.4e.
    char num[16];
    int perPoint; /* numbers printed per point: nderive, doubled in mode 5 */

    void numbers(const float* v, int n) const
    {
        for (int i = 0; i < n; i++)
            fprintf(f, num, (double)v[i]);
    }
};

int userId(vis_State* s, int id)
{
    if (!s->gridfun)
        return id;
    // Starts as the index, so particle and mode states, which take neither branch, return it
    // unchanged.
    int aid = id;
    if (s->parenttype == SYS_NODE)
        vis_GridFunNodeAssoc(s->gridfun, 10, 1, &id, &aid);
    else if (s->parenttype != SYS_PARTICLE && s->parenttype != SYS_MODE)
        vis_GridFunElemAssoc(s->gridfun, 10, 1, &id, &aid);
    return aid;
}

// label is itself a printf format such as %12s, so a heading is right-aligned over numbers of the
// same width. In mode 5 a component gets two headings, a plain one and one ending in (i), to match
// the doubled perPoint.
std::string headings(vis_State* s, const char* label)
{
    std::string out;
    char text[64], col[128];
    const int mode = s->complexmode;
    for (int j = 1; j <= s->nderive; j++)
    {
        vdm_DataTypeCompLabel(s->derivetype, j, text);
        if (mode == 1 || mode == 5)
        {
            snprintf(col, sizeof col, label, text);
            out += col;
        }
        if (mode == 3 || mode == 5)
        {
            std::string im = std::string(text) + "(i)";
            snprintf(col, sizeof col, label, im.c_str());
            out += col;
        }
    }
    return out;
}

/* one element's points (element nodes or integration points) */
void pointLines(const Listing& l, const float* v, int points, bool firstOnLine)
{
    // Points are packed perPoint numbers apart: with 6 numbers each, the third point starts at
    // v[12]. Lines after the first are indented by eight blanks, the width of the id column, so
    // the point numbers line up.
    for (int p = 0; p < points; p++)
    {
        if (p > 0 || !firstOnLine)
            fprintf(l.f, "        ");
        fprintf(l.f, "%4d", p + 1);
        l.numbers(v + (size_t)p * l.perPoint, l.perPoint);
        fprintf(l.f, "\n");
    }
}

// Reads all numbers of entity k at once and prints them by flagged face or edge, by entity or
// section, or by point. The caller owns v, pos and lay, which only grow here, so their memory is
// reused from one entity to the next.
void listEntity(const Listing& l, int k, std::vector<float>& v, std::vector<int>& pos,
                std::vector<int>& lay)
{
    vis_State* s = l.s;
    int ndat = 0, nchild = 1, nsec = 1;
    vis_StateDataNum(s, k, &ndat, &nchild, &nsec);
    if ((size_t)ndat + 1 > v.size())
        v.resize((size_t)ndat + 1);
    vis_StateData(s, 1, &k, v.data());
    fprintf(l.f, "%8d", userId(s, k));
    // Layer labels are needed only when all sections are listed together; with one section
    // selected the element is printed like one without sections.
    const bool layered = s->parenttype == SYS_ELEM && s->sectioned && s->section == 0;
    if (layered)
    {
        const int ns = s->nsecs ? s->nsecs[k] : 1;
        if ((size_t)ns + 1 > pos.size())
        {
            pos.resize((size_t)ns + 1);
            lay.resize((size_t)ns + 1);
        }
        vis_StateDataLayers(s, k, pos.data(), lay.data());
    }
    if (vis_stateimpl::isFaceEdge(s))
    {
        // at walks through the packed values, which hold the flagged faces one after another. With
        // 3 numbers per point and 4 nodes per face, the second face starts at 12.
        int at = 0, faces = 0;
        for (int no : vis_stateimpl::flaggedFaces(s, k))
        {
            if (faces++)
                fprintf(l.f, "        ");
            fprintf(l.f, "%4d", no);
            const int points = s->childtype == 1 ? vis_stateimpl::facePoints(s, k, no) : 1;
            for (int p = 0; p < points; p++)
            {
                if (s->childtype == 1)
                {
                    if (p > 0)
                        fprintf(l.f, "            ");
                    fprintf(l.f, "%4d", p + 1);
                }
                // Prints a point only if all its numbers lie within ndat, because v may still hold
                // values of a larger entity beyond that.
                if (at + l.perPoint <= ndat)
                    l.numbers(v.data() + at, l.perPoint);
                at += l.perPoint;
                fprintf(l.f, "\n");
            }
        }
        // With no flagged face the line begun by the id still has to be ended.
        if (!faces)
            fprintf(l.f, "\n");
        return;
    }
    // Sections follow one another in equal shares: 24 numbers in 3 sections give 8 each, and the
    // third section starts at 16.
    const int perSection = nsec > 0 ? ndat / nsec : 0;
    if (s->childtype == 0)
    {
        if (!layered)
        {
            l.numbers(v.data(), ndat);
            fprintf(l.f, "\n");
            return;
        }
        fprintf(l.f, "\n");
        for (int sec = 0; sec < nsec; sec++)
        {
            fprintf(l.f, " %s%4d", layerLabel(pos[(size_t)sec]), lay[(size_t)sec]);
            l.numbers(v.data() + (size_t)sec * perSection, perSection);
            fprintf(l.f, "\n");
        }
        return;
    }
    if (!layered)
    {
        // Points are numbered straight through here and the first one shares the id line. With no
        // points, that line is ended separately below.
        pointLines(l, v.data(), nchild * nsec, true);
        if (nchild * nsec == 0)
            fprintf(l.f, "\n");
        return;
    }
    fprintf(l.f, "\n");
    for (int sec = 0; sec < nsec; sec++)
    {
        fprintf(l.f, " %s%4d", layerLabel(pos[(size_t)sec]), lay[(size_t)sec]);
        pointLines(l, v.data() + (size_t)sec * perSection, nchild, true);
    }
}

bool inGroup(vis_State* s, vis_Group* g, int k)
{
    // A null group selects every entity. Node states are tested with a bit, the others with a
    // flag.
    if (!g)
        return true;
    return s->parenttype == SYS_NODE ? vis_GroupBit(g, k) != 0 : vis_GroupFlag(g, k) != 0;
}

void failGroup(vis_State* s, const char* name, int code)
{
    // A code of 0 is replaced, so that a group mismatch is not passed on as no error.
    vis_stateimpl::fail(s, name, code ? code : SYS_ERROR_VALUE, "Group object");
}

double magnitude(double re, double im)
{
    return sqrt(re * re + im * im);
}

// Results run from -90 to 270 degrees, since atan covers only the right half plane and 180 is
// added on the left: (-1, -1) gives 45 + 180 = 225, while (1, -1) gives -45. A zero real part is
// handled apart to avoid the division, and (0, 0) gives 0.
double phaseDegrees(double re, double im)
{
    if (re > 0)
        return atan(im / re) * 180.0 / M_PI;
    if (re < 0)
        return atan(im / re) * 180.0 / M_PI + 180.0;
    if (im > 0)
        return 90.0;
    if (im < 0)
        return 270.0;
    return 0.0;
}

void toRealImag(double& a, double& b)
{
    // Both inputs are copied before a and b are overwritten, as each result needs both. (2, 90)
    // becomes (0, 2) up to rounding.
    const double m = a, ph = b * M_PI / 180.0;
    a = m * cos(ph);
    b = m * sin(ph);
}

void toMagPhase(double& a, double& b)
{
    // Copied first for the same reason; (3, 4) becomes (5, 53.13).
    const double re = a, im = b;
    a = magnitude(re, im);
    b = phaseDegrees(re, im);
}

/* runs fn over the stored numbers of every entity with data, read and
   stored without derivation, over all sections, as (real, imaginary)
   pairs for a complex state */
template <class F> void rewrite(vis_State* s, F fn)
{
    // The pass changes these settings on the caller's own state, so they are put back after the
    // loop. An early return added in between would leave the state switched.
    const int mode = s->complexmode, derive = s->derive, section = s->section;
    if (s->derive != s->datatype)
        vis_StateSetDerive(s, s->datatype);
    s->section = 0;
    if (s->complex)
        vis_StateSetComplexMode(s, 5);
    std::vector<double> v;
    for (int k = 1; k <= s->nument; k++)
    {
        // Skipping entities without data keeps a conversion from creating values for them.
        if (!s->dataflag || !s->dataflag[k])
            continue;
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(s, k, &ndat, &nchild, &nsec);
        // Has room for a pair per number of the largest entity, and is zeroed each time so that
        // nothing carries over from the entity before.
        v.assign((size_t)std::max(ndat, 2 * s->maxdatasize) + 1, 0.0);
        vis_StateDatadv(s, 1, &k, v.data());
        fn(v.data(), ndat);
        vis_StateSetDatadv(s, k, v.data());
    }
    if (s->complex)
        vis_StateSetComplexMode(s, mode);
    s->section = section;
    if (derive != s->datatype)
        vis_StateSetDerive(s, derive);
}
} // namespace vis_statelistimpl

void vis_StateListValues(vis_State* s, const char* path, vis_Group* group, int* err)
{
    *err = 1;
    if (s->nument < 1 || s->maxdatasize == 0)
        return;
    // Element, face and edge listings need the mesh. These tests come before fopen, so a refused
    // call does not create an empty file.
    if ((s->parenttype == SYS_ELEM || vis_stateimpl::isFaceEdge(s)) && !s->gridfun)
        return;
    FILE* f = path ? fopen(path, "a+") : stdout;
    if (!f)
        return;
    *err = 0;
    vis_statelistimpl::Listing l;
    l.s = s;
    l.f = f;
    const int w = s->iparam16;
    char label[16];
    snprintf(label, sizeof label, "%%%ds", w);
    // Precision is the width less 8: sign, digit, point and a four-character exponent take 7
    // places, which leaves a blank between columns.
    snprintf(l.num, sizeof l.num, "%%%d.%de", w, w - 8);
    l.perPoint = s->nderive * s->nrc;
    const std::string heads = vis_statelistimpl::headings(s, label);
    const int pt = s->parenttype;
    if (pt == SYS_NODE || pt == SYS_PARTICLE || pt == SYS_MODE)
    {
        fprintf(f, "%s Listing\n", vis_statelistimpl::entityName(5, pt));
        fprintf(f, " %s Id%s\n", vis_statelistimpl::entityName(25, pt), heads.c_str());
    }
    else if (pt == SYS_ELEM && s->childtype == 0)
    {
        fprintf(f, "Element Listing\n");
        fprintf(f, " %s Id%s\n", vis_statelistimpl::entityName(25, pt), heads.c_str());
    }
    else if (pt == SYS_ELEM)
    {
        fprintf(f, s->childtype == SYS_INTPNT ? "Element Integration Point Listing\n"
                                              : "Element Node Listing\n");
        fprintf(f, " Elem Id  No%s\n", heads.c_str());
    }
    else if (s->childtype == 0)
    {
        fprintf(f, pt == SYS_FACE ? "Element Face Listing\n" : "Element Edge Listing\n");
        fprintf(f, " Elem Id  En%s\n", heads.c_str());
    }
    else
    {
        fprintf(f, pt == SYS_FACE ? "Element Face Node Listing\n" : "Element Edge Node Listing\n");
        fprintf(f, " Elem Id  En  No%s\n", heads.c_str());
    }
    std::vector<float> v;
    std::vector<int> pos, lay;
    for (int k = 1; k <= s->nument; k++)
    {
        int flag = 0;
        vis_StateDataStat(s, 1, &k, &flag);
        if (!flag || !vis_statelistimpl::inGroup(s, group, k))
            continue;
        vis_statelistimpl::listEntity(l, k, v, pos, lay);
    }
    fprintf(f, "\n");
    /* a listing cut by a full disk is an error, not a listing */
    if (path)
    {
        // ferror must be read while the stream is still open, and fclose can fail too when it
        // flushes the last buffer. Standard output is neither closed nor checked.
        const bool bad = ferror(f) != 0;
        if (fclose(f) != 0 || bad)
            *err = 1;
    }
}

void vis_StateDemo(vis_State* s, int type, vis_Group* group, float amplitude)
{
    const char* name = "vis_StateDemo";
    if (type < 1 || type > 6)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    int gerr = 0;
    if (group && vis_GroupMatch(group, s->nument, SYS_NODE, 0, &gerr))
    {
        vis_statelistimpl::failGroup(s, name, gerr);
        return;
    }
    // Three real numbers are written per node, so only a real nodal vector state is accepted.
    if (s->parenttype != SYS_NODE || s->datatype != SYS_VECTOR || s->complex)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "");
        return;
    }
    if (!s->gridfun)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return;
    }
    std::vector<int> nodes;
    for (int k = 1; k <= s->nument; k++)
        if (!group || vis_GroupBit(group, k))
            nodes.push_back(k);
    if (nodes.empty())
        return;
    std::vector<double> x(nodes.size() * 3);
    vis_GridFunCoordsdv(s->gridfun, (int)nodes.size(), nodes.data(), (double(*)[3])x.data());
    double lo[3], hi[3];
    for (int c = 0; c < 3; c++)
        lo[c] = hi[c] = x[(size_t)c];
    for (size_t i = 0; i < nodes.size(); i++)
        for (int c = 0; c < 3; c++)
        {
            lo[c] = std::min(lo[c], x[i * 3 + c]);
            hi[c] = std::max(hi[c], x[i * 3 + c]);
        }
    double centre[3], half[3];
    for (int c = 0; c < 3; c++)
    {
        centre[c] = 0.5 * (lo[c] + hi[c]);
        half[c] = 0.5 * (hi[c] - lo[c]);
    }
    int ax[3] = {0, 1, 2};
    // Orders the axes by extent, ia the thinnest and il the longest. The stable sort keeps x, y, z
    // order among equals: half extents 5, 1, 1 give ia = 1, ib = 2, il = 0.
    std::stable_sort(ax, ax + 3, [&half](int a, int b) { return half[a] < half[b]; });
    const int ia = ax[0], ib = ax[1], il = ax[2];
    // Dividing by the squared half length makes the end deflection amplitude times half length:
    // amplitude 0.1 and half length 10 give k = 0.001 and k * 1000 = 1. Nodes that all coincide
    // get 0 instead of a division by zero.
    const double k = half[il] > 0 ? amplitude / (half[il] * half[il]) : 0.0;
    for (size_t i = 0; i < nodes.size(); i++)
    {
        const double* p = &x[i * 3];
        const double dl = p[il] - centre[il], db = p[ib] - centre[ib], da = p[ia] - centre[ia];
        const double cl = fabs(dl) * fabs(dl) * fabs(dl), cb = fabs(db) * fabs(db) * fabs(db);
        double u[3] = {0, 0, 0};
        switch (type)
        {
        case 1:
            // Bends the body along its longest axis. The motion along il is minus da times the
            // slope of u[ia], which keeps cross sections normal to the bent axis; cl / dl carries
            // the sign of dl.
            u[ia] = k * cl;
            u[il] = dl != 0 ? -3.0 * k * da * cl / dl : 0.0;
            break;
        case 2:
            // Adds the opposite bend along the middle axis, which makes a saddle.
            u[ia] = k * (cl - cb);
            u[ib] = db != 0 ? 3.0 * k * da * cb / db : 0.0;
            u[il] = dl != 0 ? -3.0 * k * da * cl / dl : 0.0;
            break;
        case 3:
            // Scales the raw coordinates, so the point that stays put is the origin and not the
            // centre of the nodes.
            for (int c = 0; c < 3; c++)
                u[c] = amplitude * p[c];
            break;
        default:
            // Types 4, 5 and 6 stretch along x, y and z; type 5 sets only u[1].
            u[type - 4] = amplitude * p[type - 4];
            break;
        }
        vis_StateSetDatadv(s, nodes[i], u);
    }
}

// Stores absolute positions in s, coordinate plus factor times displacement, not increments.
void vis_StateDeform(vis_State* s, vis_State* displacements, vis_Group* group, float factor)
{
    const char* name = "vis_StateDeform";
    vis_State* d = displacements;
    if (s->parenttype != SYS_NODE || d->parenttype != SYS_NODE || s->nument != d->nument ||
        s->datatype != SYS_VECTOR || (d->datatype != SYS_VECTOR && d->datatype != SYS_SIXDOF))
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "");
        return;
    }
    if (!s->gridfun)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "");
        return;
    }
    int gerr = 0;
    if (group && vis_GroupMatch(group, s->nument, SYS_NODE, 0, &gerr))
    {
        vis_statelistimpl::failGroup(s, name, gerr);
        return;
    }
    std::vector<double> v;
    for (int k = 1; k <= s->nument; k++)
    {
        if (group && !vis_GroupBit(group, k))
            continue;
        double x[1][3];
        vis_GridFunCoordsdv(s->gridfun, 1, &k, x);
        int flag = 0;
        vis_StateDataStat(d, 1, &k, &flag);
        // A node without displacement data is still stored, at its undeformed position.
        if (flag)
        {
            int ndat = 0, nchild = 0, nsec = 0;
            vis_StateDataNum(d, k, &ndat, &nchild, &nsec);
            // Keeps at least three zeroed entries for the sum below. Of a SYS_SIXDOF value only
            // the first three numbers are used.
            v.assign((size_t)std::max(ndat, 3) + 1, 0.0);
            vis_StateDatadv(d, 1, &k, v.data());
            for (int c = 0; c < 3; c++)
                x[0][c] += factor * v[(size_t)c];
        }
        vis_StateSetDatadv(s, k, x[0]);
    }
}

// Acts only when the requested form differs from engstrain, so a repeated call does not scale the
// shears twice. An argument other than 0 or 1 does nothing.
void vis_StateConvertStrain(vis_State* s, int toengineering)
{
    if (s->maxdatasize == 0 || s->datatype != SYS_TENSOR)
        return;
    double scale;
    if (toengineering == 1 && !s->engstrain)
        scale = 2.0;
    else if (toengineering == 0 && s->engstrain)
        scale = 0.5;
    else
        return;
    const bool cplx = s->complex != 0, magphase = cplx && s->magphase;
    vis_statelistimpl::rewrite(s,
                               [&](double* v, int n)
                               {
                                   const int step = cplx ? 2 : 1;
                                   const int perPoint = 6 * step;
                                   // A point has six components with the shears at 3 to 5. A
                                   // complex point takes 12 numbers, so its first shear pair
                                   // starts at offset 6.
                                   for (int p = 0; p + perPoint <= n; p += perPoint)
                                       for (int c = 3; c < 6; c++)
                                       {
                                           double* a = v + p + c * step;
                                           if (!cplx)
                                           {
                                               a[0] *= scale;
                                               continue;
                                           }
                                           if (magphase)
                                               vis_statelistimpl::toRealImag(a[0], a[1]);
                                           a[0] *= scale;
                                           a[1] *= scale;
                                           if (magphase)
                                               vis_statelistimpl::toMagPhase(a[0], a[1]);
                                       }
                               });
    s->engstrain = toengineering;
}

// form 5 asks for real and imaginary part, form 6 for magnitude and phase. Asking for the form
// already stored, or for another number, changes nothing.
void vis_StateConvertComplex(vis_State* s, int form)
{
    if (s->maxdatasize == 0 || !s->complex)
        return;
    if (form == 5 && s->magphase)
    {
        vis_statelistimpl::rewrite(s,
                                   [](double* v, int n)
                                   {
                                       for (int i = 0; i + 1 < n; i += 2)
                                           vis_statelistimpl::toRealImag(v[i], v[i + 1]);
                                   });
        s->magphase = 0;
    }
    else if (form == 6 && !s->magphase)
    {
        vis_statelistimpl::rewrite(s,
                                   [](double* v, int n)
                                   {
                                       for (int i = 0; i + 1 < n; i += 2)
                                           vis_statelistimpl::toMagPhase(v[i], v[i + 1]);
                                   });
        s->magphase = 1;
    }
}
