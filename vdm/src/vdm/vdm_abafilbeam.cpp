/* vdm_abafilbeam.cpp - beam sections of an ABAQUS input deck: *BEAM SECTION
 * and *BEAM GENERAL SECTION become element properties of class 4, and each
 * element of the section's set takes the section's first axis direction.
 */
#include "vdm_abafil.h"

#include "vdm_abascan.h"
#include "vis_connect.h"
#include "vis_elemdat.h"
#include "vis_eprop.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_mprop.h"
#include "vsy_hashtable.h"

#include <stdio.h>
#include <string.h>

#include <vector>

/* an arbitrary section of more segments is refused */
#define VDM_ABAFIL_MAXSEGMENT 499

namespace vdm_abafilbeamimpl
{
// Only the first n characters count, and name must have at least that many: with n = 4, SECT and
// SECTION both match SECTION, while SEC fails at its terminating zero.
bool beamParam(const char* name, const char* full, int n)
{
    return strncmp(name, full, (size_t)n) == 0;
}

/* The shape code of a SECTION value, -1 when it is none; GENERAL only where
   `general` is set. */
int beamShape(const char* v, bool general)
{
    if (general && beamParam(v, "GENERAL", 4))
        return 0;
    if (beamParam(v, "BOX", 3))
        return 2;
    if (beamParam(v, "CIRC", 4))
        return 5;
    if (beamParam(v, "HEX", 3))
        return 10;
    if (v[0] == 'I')
        return 4;
    if (v[0] == 'L')
        return 3;
    if (beamParam(v, "PIPE", 3))
        return 6;
    if (beamParam(v, "RECT", 3))
        return 8;
    if (beamParam(v, "TRAPEZOID", 4))
        return 9;
    if (beamParam(v, "ARBITRARY", 4))
        return 23;
    return -1;
}

// Carries one section from the keyword line through the data lines to the property. Codes other
// than 0 and 23 use dims; code 23 uses segments, thickness and points instead.
struct BeamShape
{
    int code = 0;
    // Two blocks of 20, one for each beam end; the second starts at index 20.
    double dims[40] = {0.};
    /* arbitrary sections */
    int segments = 0;
    // Points are stored flat as x, y pairs. A chain of n segments has n thicknesses but n + 1
    // points for one end.
    std::vector<double> thickness, points;
};

/* The dimensions of the first data line (already read); an arbitrary
   section reads its further lines here. 0 when the lines are unusable
   (logged). */
int beamDimensions(vdm_ABAFil* p, BeamShape& s)
{
    double v[8] = {0.};
    for (int k = 0; k < 8; k++)
        vdm_ABAScanDouble(p->reader, k, &v[k]);
    double* d = s.dims;
    switch (s.code)
    {
    case 2:
        // The third and sixth values change places: 10, 20, 1, 2, 3, 4 is stored as 10, 20, 4, 2,
        // 3, 1.
        d[0] = v[0], d[1] = v[1], d[2] = v[5], d[3] = v[3], d[4] = v[4], d[5] = v[2];
        break;
    case 5:
        d[0] = v[0];
        break;
    case 4:
        // The first value on the line is not carried over, and the height moves behind the two
        // widths: 5, 10, 4, 6, 1, 2, 0.5 becomes 4, 6, 10, 1, 2, 0.5.
        d[0] = v[2], d[1] = v[3], d[2] = v[1], d[3] = v[4], d[4] = v[5], d[5] = v[6];
        break;
    case 3:
        d[0] = v[0], d[1] = v[1], d[2] = v[2], d[3] = v[3];
        break;
    case 9:
        // The second and third values change places, so both widths come before the height.
        d[0] = v[0], d[1] = v[2], d[2] = v[1];
        break;
    case 23:
    {
        int n = 0;
        // Token 0 is the segment count, so it is read again as an integer; v[1] to v[4] are the
        // first segment's two end points and v[5] its thickness.
        vdm_ABAScanInteger(p->reader, 0, &n);
        if (n < 1 || n > VDM_ABAFIL_MAXSEGMENT)
        {
            vdm_ABAFil_LogBadData(p);
            return 0;
        }
        s.segments = n;
        s.thickness.assign(1, v[5]);
        s.points = {v[1], v[2], v[3], v[4]};
        // The first line already gave one segment, so n = 3 reads two more lines and n = 1 reads
        // none. Each further line adds one end point, because a segment starts where the previous
        // one ended.
        while ((int)s.thickness.size() < n)
        {
            int st = 0;
            vdm_ABAScanReadLine(p->reader, 1, &st);
            if (st != 2)
            {
                vdm_ABAFil_LogBadData(p);
                return 0;
            }
            double x = 0., y = 0., t = 0.;
            vdm_ABAScanDouble(p->reader, 0, &x);
            vdm_ABAScanDouble(p->reader, 1, &y);
            vdm_ABAScanDouble(p->reader, 2, &t);
            s.points.push_back(x);
            s.points.push_back(y);
            s.thickness.push_back(t);
        }
        /* both ends of the beam alike */
        s.thickness.insert(s.thickness.end(), s.thickness.begin(), s.thickness.end());
        s.points.insert(s.points.end(), s.points.begin(), s.points.end());
        return 1;
    }
    default: /* hexagonal, pipe, rectangular: the first two values */
        d[0] = v[0], d[1] = v[1];
        break;
    }
    // The section is constant along the beam, so the second end's block is a copy of the first.
    // This must come after the switch has filled d.
    memcpy(d + 20, d, 20 * sizeof(double));
    return 1;
}

// The shape code is always written. Code 0 has no dimensions, and its stiffness values are added
// later by vdm_ABAFil_ReadBeamGeneralSection.
void beamShapeValues(vis_EProp* e, const BeamShape& s)
{
    vis_EPropSetValuei(e, 81, s.code);
    if (s.code == 23)
    {
        vis_EPropSetValuei(e, 118, s.segments);
        vis_EPropSetValuedv(e, 119, s.thickness.data());
        vis_EPropSetValuedv(e, 120, s.points.data());
    }
    else if (s.code != 0)
        vis_EPropSetValuedv(e, 82, s.dims);
}

/* the axis direction line: two values, and a third when the line has it */
void beamAxis(vdm_ABAFil* p, double axis[3])
{
    vdm_ABAScanDouble(p->reader, 0, &axis[0]);
    vdm_ABAScanDouble(p->reader, 1, &axis[1]);
    if (vdm_ABAScanNumTokens(p->reader, nullptr) > 2)
        vdm_ABAScanDouble(p->reader, 2, &axis[2]);
    else
        axis[2] = -1.;
}

/* A new class-4 property, its elements and their axis direction. */
vis_EProp* beamMake(vdm_ABAFil* p, vis_IdTran* set, const char* keyword, const char* setname,
                    int material, const BeamShape& s, const double axis[3])
{
    // One direction table serves all beam sections of p. It is created by the first section and
    // sized with numelem as it stands then, so the elements must have been counted before.
    if (!p->beamdir)
    {
        p->beamdir = vis_ElemDatBegin();
        if (!p->beamdir)
            return nullptr;
        vis_ElemDatPre(p->beamdir, 4);
        vis_ElemDatDef(p->beamdir, p->numelem, 4, 0, 1);
        vis_ElemDatSetObject(p->beamdir, VIS_GRIDFUN, p->gridfun);
    }
    p->hasbeamdir = 1;
    vis_EProp* e = vis_EPropBegin();
    if (!e)
        return nullptr;
    vis_EPropDef(e, 4);
    // Property ids run from 1 within p, and numeprop is both the count and the last id given out.
    int id = p->numeprop + 1;
    p->numeprop = id;
    vis_EPropSetValuei(e, 0, material);
    beamShapeValues(e, s);
    vdm_ABAFil_NameProp(e, keyword, setname, id);
    vsy_HashTableInsert(p->eprops, id, e);
    vdm_ABAFil_SetGroupAssoc(p, set, 2, id);
    int nument = 0, pt = 0, ct = 0, dt = 0;
    vis_ElemDatInq(p->beamdir, &nument, &pt, &ct, &dt);
    int n = 0;
    vis_IdTranInq(set, &n);
    for (int k = 1; k <= n; k++)
    {
        int el = 0;
        vis_IdTranGetId(set, k, &el);
        if (el <= 0)
            continue;
        // Ids beyond the table's size get no direction, but the association below is still made
        // for them. An element in two sections' sets keeps the direction of the later one.
        if (el <= nument)
            vis_ElemDatSetDatadv(p->beamdir, el, 0, axis);
        vis_ConnectSetElemAssoc(p->connect, 4, el, -4);
    }
    p->lasteprop = e;
    return e;
}
} // namespace vdm_abafilbeamimpl

using namespace vdm_abafilbeamimpl;

// Works in three steps: parameters, data lines, then the property. Nothing is created until the
// parameters and the number of data lines have been checked, so a refused section leaves no
// property behind.
void vdm_ABAFil_ReadBeamSection(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN], last[VDM_ABASCAN_TEXTLEN] = "";
    char setname[VDM_ABASCAN_TEXTLEN] = "";
    vis_IdTran* set = nullptr;
    vis_MProp* mat = nullptr;
    int matid = 0, hasmat = 0;
    double poisson = 0.;
    BeamShape s;
    // -1 means no SECTION parameter has been seen; the check after the loop relies on it.
    s.code = -1;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        // Keeps the latest parameter name for the error report when a required parameter is
        // missing.
        snprintf(last, sizeof last, "%s", pname);
        vdm_ABAScanValue(p->reader, i, value);
        if (beamParam(pname, "ELSET", 4))
        {
            if (!vdm_ABAFil_ElsetParam(p, i, setname, &set))
                return;
        }
        else if (beamParam(pname, "SECTION", 4))
        {
            s.code = beamShape(value, false);
            if (s.code < 0)
            {
                vdm_ABAFil_LogBadValue(p, i);
                return;
            }
        }
        else if (beamParam(pname, "MATERIAL", 4))
        {
            vdm_ABAFil_FindMaterial(p, value, &matid, &mat);
            hasmat = 1;
        }
        else if (beamParam(pname, "POISSON", 4))
            vdm_ABAScanDoubleAt(p->reader, i, &poisson);
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    // hasmat records that MATERIAL was given, whether or not the lookup yielded a material object;
    // mat is tested separately before use.
    if (!set || s.code < 0 || !hasmat)
    {
        vdm_ABAFil_ReportError(p, 2, last);
        return;
    }
    double axis[3] = {0., 0., -1.};
    int lines = 0;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        lines++;
        if (lines == 1 && !beamDimensions(p, s))
            return;
        if (lines == 2)
            beamAxis(p, axis);
    }
    // An arbitrary section may leave out the axis line and then keeps the default 0, 0, -1; the
    // other shapes need both lines.
    if (lines < (s.code == 23 ? 1 : 2))
    {
        vdm_ABAFil_LogBadData(p);
        return;
    }
    // The ratio goes into the named material itself, so every section using that material shares
    // it, and the last one read wins. Without POISSON it is written as 0.
    if (mat)
        vis_MPropSetValued(mat, 2, poisson);
    beamMake(p, set, "BEAMSECTION", setname, matid, s, axis);
}

// Differs from the plain beam section in that no MATERIAL is read: the moduli come from a data
// line and a material is made for this section alone. SECTION is optional, and code 0 means the
// stiffness values are given directly.
void vdm_ABAFil_ReadBeamGeneralSection(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN], last[VDM_ABASCAN_TEXTLEN] = "";
    char setname[VDM_ABASCAN_TEXTLEN] = "";
    vis_IdTran* set = nullptr;
    int taper = 0;
    double density = 0.;
    BeamShape s;
    s.code = 0;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        snprintf(last, sizeof last, "%s", pname);
        vdm_ABAScanValue(p->reader, i, value);
        if (beamParam(pname, "ELSET", 4))
        {
            if (!vdm_ABAFil_ElsetParam(p, i, setname, &set))
                return;
        }
        else if (beamParam(pname, "TAPER", 5))
            taper = 1;
        else if (beamParam(pname, "SECTION", 4))
        {
            s.code = beamShape(value, true);
            if (s.code < 0)
            {
                vdm_ABAFil_LogBadValue(p, i);
                return;
            }
        }
        else if (beamParam(pname, "DENSITY", 4))
            vdm_ABAScanDoubleAt(p->reader, i, &density);
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    if (!set)
    {
        vdm_ABAFil_ReportError(p, 2, last);
        return;
    }
    /* first end, second end of A, I11, I22, I12, J and the warping term */
    double general[6][2] = {{0.}};
    double axis[3] = {0., 0., -1.}, emod = 0., gmod = 0., alpha = 0.;
    int lines = 0;
    // For code 0 a tapered section has one values line per end, which moves the axis line from 2
    // to 3 and the moduli line from 3 to 4.
    const int axisline = taper ? 3 : 2;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        lines++;
        if (s.code == 0 && (lines == 1 || (taper && lines == 2)))
        {
            static const int from[6] = {0, 1, 3, 2, 4, 6};
            for (int k = 0; k < 6; k++)
            {
                double v = 0.;
                vdm_ABAScanDouble(p->reader, from[k], &v);
                general[k][lines - 1] = v;
                if (!taper)
                    general[k][1] = v;
            }
        }
        else if (lines == 1)
        {
            if (!beamDimensions(p, s))
                return;
        }
        else if (lines == axisline)
            beamAxis(p, axis);
        else if (lines == axisline + 1)
        {
            vdm_ABAScanDouble(p->reader, 0, &emod);
            vdm_ABAScanDouble(p->reader, 1, &gmod);
            vdm_ABAScanDouble(p->reader, 2, &alpha);
        }
    }
    // The moduli line is not required; without it both moduli and alpha stay 0.
    if (lines < 2)
    {
        vdm_ABAFil_LogBadData(p);
        return;
    }
    /* the section's own material: no name, so no section can name it */
    vdm_ABAFil* d = p;
    // Materials are counted and stored in the topmost object, so ids stay unique across nested
    // ones, while the property id comes from p itself.
    while (d->parent)
        d = d->parent;
    vis_MProp* m = vis_MPropBegin();
    if (!m)
        return;
    int mid = d->nummprop + 1;
    d->nummprop = mid;
    vis_MPropDef(m, 0);
    vis_MPropSetId(m, mid);
    vis_MPropSetValued(m, 1, emod);
    // Poisson's ratio follows from G = E / (2 (1 + nu)): E = 210 and G = 80 give 210 / 160 - 1 =
    // 0.3125. A zero G gives 0 instead of a division by zero.
    vis_MPropSetValued(m, 2, gmod != 0. ? emod / (2. * gmod) - 1. : 0.);
    vis_MPropSetValued(m, 4, alpha);
    vis_MPropSetValued(m, 0, density);
    vsy_HashTableInsert(d->mprops, mid, m);
    vis_EProp* e = beamMake(p, set, "BEAMGENERALSECTION", setname, mid, s, axis);
    // Named shapes are complete after beamMake; what follows applies to code 0 alone.
    if (!e || s.code != 0)
        return;
    // Value numbers in the row order of general; each row holds both ends. The warping term, 25,
    // is left unset when it is zero at both ends.
    static const int types[6] = {14, 15, 16, 17, 18, 25};
    for (int k = 0; k < 6; k++)
        if (types[k] != 25 || general[k][0] != 0. || general[k][1] != 0.)
            vis_EPropSetValuedv(e, types[k], general[k]);
    const double one[2] = {1., 1.};
    vis_EPropSetValuedv(e, 19, one);
    vis_EPropSetValuedv(e, 20, one);
}
