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
#include "vis_state.h"
#include "vis_mprop.h"
#include "vsy_hashtable.h"

#include <stdio.h>
#include <string.h>

#include <vector>

/* an arbitrary section of more segments is refused */
#define VDM_ABAFIL_MAXSEGMENT 499

namespace vdm_abafilbeamimpl
{
// A name matches once its first n characters agree, so a longer spelling passes too: with n = 3
// both BOX and BOXES count as BOX, while BO does not, since its terminator differs from the X.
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

// Carries a section from the parsing of its lines to beamShapeValues. Named shapes fill dims, an
// arbitrary section fills segments, thickness and points, and a general section uses the code
// alone.
struct BeamShape
{
    int code = 0;
    // Slots 0 to 19 belong to the first end of the beam, slots 20 to 39 to the second.
    double dims[40] = {0.};
    /* arbitrary sections */
    int segments = 0;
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
        d[0] = v[0], d[1] = v[1], d[2] = v[5], d[3] = v[3], d[4] = v[4], d[5] = v[2];
        break;
    case 5:
        d[0] = v[0];
        break;
    // The first value has no slot here, and the second moves behind the fourth: 5, 10, 4, 6, 1, 2,
    // 3 is stored as 4, 6, 10, 1, 2, 3.
    case 4:
        d[0] = v[2], d[1] = v[3], d[2] = v[1], d[3] = v[4], d[4] = v[5], d[5] = v[6];
        break;
    case 3:
        d[0] = v[0], d[1] = v[1], d[2] = v[2], d[3] = v[3];
        break;
    // The second and third values change places; a fourth on the line is not stored.
    case 9:
        d[0] = v[0], d[1] = v[2], d[2] = v[1];
        break;
    case 23:
    {
        // The first line holds the segment count, both end points of the first segment and its
        // thickness. Each further line adds one end point and one thickness, as a segment starts
        // where the previous one ended. A count of 3 therefore reads two more lines and gives four
        // points.
        int n = 0;
        vdm_ABAScanInteger(p->reader, 0, &n);
        // The count is checked before it controls any reading: zero, negative or more than 499
        // segments refuse the whole section.
        if (n < 1 || n > VDM_ABAFIL_MAXSEGMENT)
        {
            vdm_ABAFil_LogBadData(p);
            return 0;
        }
        s.segments = n;
        s.thickness.assign(1, v[5]);
        s.points = {v[1], v[2], v[3], v[4]};
        while ((int)s.thickness.size() < n)
        {
            int st = 0;
            vdm_ABAScanReadLine(p->reader, 1, &st);
            // Any status but 2 means the announced segments are not all there, and the section is
            // refused rather than shortened. Reading stops at exactly n segments, which leaves the
            // axis line to the caller's beamLine loop.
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
    // The line describes one cross section, so the second end gets a copy of the first: a circular
    // section of 5 has 5 in d[0] and in d[20]. Arbitrary sections have returned above, as they do
    // not use dims.
    memcpy(d + 20, d, 20 * sizeof(double));
    return 1;
}

// The shape code is stored for every section. Code 0 stores nothing more here, because
// vdm_ABAFil_ReadBeamGeneralSection sets the general values itself after beamMake returns.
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
    // A line with only two values gets -1 as its third: "1, 0" gives the direction (1, 0, -1), not
    // (1, 0, 0).
    vdm_ABAScanDouble(p->reader, 0, &axis[0]);
    vdm_ABAScanDouble(p->reader, 1, &axis[1]);
    if (vdm_ABAScanNumTokens(p->reader, nullptr) > 2)
        vdm_ABAScanDouble(p->reader, 2, &axis[2]);
    else
        axis[2] = -1.;
}

/* The next data line of a beam section: 1 when one was read, a line with a
   syntax error counting as a line without values (its place in the section
   is kept: an unreadable axis line leaves the default axis); blank lines are
   passed over. */
int beamLine(vdm_ABAFil* p)
{
    for (;;)
    {
        // Status 3 is the line with a syntax error and counts at once; any status other than 2 or
        // 3 ends the section. Callers tell the lines apart by counting the calls that return 1, so
        // blank lines must not be reported.
        int st = 0;
        vdm_ABAScanReadLine(p->reader, 1, &st);
        if (st == 3)
            return 1;
        if (st != 2)
            return 0;
        if (vdm_ABAScanNumTokens(p->reader, nullptr) > 0)
            return 1;
    }
}

/* A new class-4 property, its elements and their axis direction. */
vis_EProp* beamMake(vdm_ABAFil* p, vis_IdTran* set, const char* keyword, const char* setname,
                    int material, const BeamShape& s, const double axis[3])
{
    // One element data object is shared by all beam sections and made by the first of them, sized
    // by the element count at that moment.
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
    // The number is taken only after the property exists, so a failed allocation uses up no id.
    int id = p->numeprop + 1;
    p->numeprop = id;
    vis_EPropSetValuei(e, 0, material);
    beamShapeValues(e, s);
    vdm_ABAFil_NameProp(e, keyword, setname, id);
    vsy_HashTableInsert(p->eprops, id, e);
    vdm_ABAFil_SetGroupAssoc(p, set, 2, id);
    /* *CENTROID, *SHEAR CENTER, *SECTION POINTS and *TRANSVERSE SHEAR
       STIFFNESS that follow amend this section */
    p->cursection = e;
    int nument = 0, pt = 0, ct = 0, dt = 0;
    // The extent is read back from the object instead of p->numelem, because the object keeps the
    // size it got from the first section. An element number above it has no slot to write to.
    vis_ElemDatInq(p->beamdir, &nument, &pt, &ct, &dt);
    int n = 0;
    vis_IdTranInq(set, &n);
    // Positions in the set count from 1 to n inclusive.
    for (int k = 1; k <= n; k++)
    {
        int el = 0;
        vis_IdTranGetId(set, k, &el);
        if (el <= 0)
            continue;
        if (el <= nument)
            vis_ElemDatSetDatadv(p->beamdir, el, 0, axis);
        vis_ConnectSetElemAssoc(p->connect, 4, el, -4);
    }
    p->lasteprop = e;
    return e;
}
} // namespace vdm_abafilbeamimpl

using namespace vdm_abafilbeamimpl;

void vdm_ABAFil_ReadBeamSection(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN], last[VDM_ABASCAN_TEXTLEN] = "";
    char setname[VDM_ABASCAN_TEXTLEN] = "";
    vis_IdTran* set = nullptr;
    vis_MProp* mat = nullptr;
    int matid = 0, hasmat = 0, haspoisson = 0;
    double poisson = 0.;
    BeamShape s;
    // -1 stands for "no SECTION given" and makes the check after the parameters fail. The general
    // section starts from 0 instead, since it may omit SECTION.
    s.code = -1;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        // Kept for the error report below, which names the last parameter read when a required one
        // is absent.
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
            // hasmat records only that the parameter was given, not that a material was found. A
            // null mat does not stop the section; it just skips the POISSON step further down.
            vdm_ABAFil_FindMaterial(p, value, &matid, &mat);
            hasmat = 1;
        }
        else if (beamParam(pname, "POISSON", 4))
        {
            vdm_ABAScanDoubleAt(p->reader, i, &poisson);
            haspoisson = 1;
        }
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    // ELSET, SECTION and MATERIAL are all required; POISSON is optional.
    if (!set || s.code < 0 || !hasmat)
    {
        vdm_ABAFil_ReportError(p, 2, last);
        return;
    }
    // This direction stays in force when the axis line is absent or unreadable.
    double axis[3] = {0., 0., -1.};
    int lines = 0;
    while (beamLine(p))
    {
        lines++;
        if (lines == 1 && !beamDimensions(p, s))
            return;
        if (lines == 2)
            beamAxis(p, axis);
    }
    // An arbitrary section may end after its first counted line, because beamDimensions has
    // already read its segment lines and the axis has a default. Other shapes need the axis line
    // as well, though one with a syntax error is enough.
    if (lines < (s.code == 23 ? 1 : 2))
    {
        vdm_ABAFil_LogBadData(p);
        return;
    }
    /* without POISSON the material keeps the ratio its *ELASTIC gave */
    if (mat && haspoisson)
        vis_MPropSetValued(mat, 2, poisson);
    beamMake(p, set, "BEAMSECTION", setname, matid, s, axis);
}

// Like the plain beam section, but the material constants come from the section's own lines, so a
// material is created for it. Nothing is created until the lines have been read and counted.
void vdm_ABAFil_ReadBeamGeneralSection(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN], last[VDM_ABASCAN_TEXTLEN] = "";
    char setname[VDM_ABASCAN_TEXTLEN] = "";
    vis_IdTran* set = nullptr;
    int taper = 0;
    double density = 0.;
    BeamShape s;
    // Without a SECTION parameter the section is a general one, given by its area and moments
    // instead of by dimensions.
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
    const int axisline = taper ? 3 : 2;
    while (beamLine(p))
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
            // Elastic modulus, shear modulus and thermal expansion, in this order. All three stay
            // 0 when the line is absent, as the check below asks for two lines only.
            vdm_ABAScanDouble(p->reader, 0, &emod);
            vdm_ABAScanDouble(p->reader, 1, &gmod);
            vdm_ABAScanDouble(p->reader, 2, &alpha);
        }
    }
    if (lines < 2)
    {
        vdm_ABAFil_LogBadData(p);
        return;
    }
    /* the section's own material: no name, so no section can name it */
    vdm_ABAFil* d = p;
    // The material's number and table belong to the topmost reader of the parent chain, so
    // sections read at different depths draw from one sequence and their materials do not collide.
    // The property itself stays with p.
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
    // Poisson's ratio follows from E = 2G(1 + nu): E = 200 and G = 80 give 200 / 160 - 1 = 0.25. A
    // shear modulus of 0 would divide by zero, so the ratio is then set to 0.
    vis_MPropSetValued(m, 2, gmod != 0. ? emod / (2. * gmod) - 1. : 0.);
    vis_MPropSetValued(m, 4, alpha);
    vis_MPropSetValued(m, 0, density);
    vsy_HashTableInsert(d->mprops, mid, m);
    vis_EProp* e = beamMake(p, set, "BEAMGENERALSECTION", setname, mid, s, axis);
    // Named shapes are complete at this point; only the general section still needs its values.
    if (!e || s.code != 0)
        return;
    static const int types[6] = {14, 15, 16, 17, 18, 25};
    // The warping term, type 25, is stored only if it is nonzero at one end at least. The other
    // five are stored even when zero.
    for (int k = 0; k < 6; k++)
        if (types[k] != 25 || general[k][0] != 0. || general[k][1] != 0.)
            vis_EPropSetValuedv(e, types[k], general[k]);
    // Types 19 and 20 start at 1 at both ends; a *TRANSVERSE SHEAR STIFFNESS that follows replaces
    // them through vdm_ABAFil_TransverseShear.
    const double one[2] = {1., 1.};
    vis_EPropSetValuedv(e, 19, one);
    vis_EPropSetValuedv(e, 20, one);
}

/* Options of the current section, beam normals and end releases, gap
 * clearances and the cyclic symmetry of the model. */
#include "vdm_abafilhist.h"
#include "vis_gprop.h"
#include "vut_array.h"

#include <math.h>

namespace vdm_abafiloptimpl
{
// Only the first n characters count, so with n = 2 the name IN is enough for INPUT.
bool opParam(const char* name, const char* full, int n)
{
    return strncmp(name, full, (size_t)n) == 0;
}

/* every parameter is unknown to the section options */
void opNoParams(vdm_ABAFil* p)
{
    vdm_ABAFil_ForParams(p, [&](int i, const char*, const char*) {
        vdm_ABAFil_LogBadParam(p, i);
        return true;
    });
}

// Lets the centroid and shear centre keywords find out whether the other one has already been read
// for this section.
bool opHas(vis_EProp* e, int type)
{
    int flag = 0;
    vis_EPropValueFlag(e, type, &flag);
    return flag != 0;
}

// Some types hold several values, such as one for each end of a beam, so the buffer is larger than
// one; only the first is returned.
double opValue(vis_EProp* e, int type)
{
    double v[16] = {0.};
    vis_EPropValueDouble(e, type, v);
    return v[0];
}

/* the elements of field 0 of the line; false ends the keyword (a set that
   is not found, code 4); an unknown label logs the line and gives none */
bool opLineElems(vdm_ABAFil* p, std::vector<int>& elems)
{
    elems.clear();
    int r = vdm_ABAFil_FieldElems(p, 0, false, elems);
    if (r == -2)
    {
        char name[VDM_ABASCAN_TEXTLEN] = "";
        vdm_ABAScanText(p->reader, 0, name);
        vdm_ABAFil_ReportError(p, 4, name);
        return false;
    }
    // The list is emptied but the result is still true, so the caller's element loop does nothing
    // for this line and goes on to the next.
    if (r != 1)
    {
        vdm_ABAFil_LogBadData(p);
        elems.clear();
    }
    return true;
}
/* the required y, z line of an option of section e; false without a
   section (the lines are left to the pass) or without the line */
bool opPoint(vdm_ABAFil* p, vis_EProp* e, double* y, double* z)
{
    // This test comes first, so callers may pass a null section and need not check it before they
    // use e.
    if (!e)
        return false;
    opNoParams(p);
    if (vdm_ABAFil_NextDataLine(p) <= 0)
    {
        vdm_ABAFil_ReportError(p, 3, "");
        return false;
    }
    *y = vdm_ABAFil_FieldReal(p, 0);
    *z = vdm_ABAFil_FieldReal(p, 1);
    return true;
}
} // namespace vdm_abafiloptimpl

using namespace vdm_abafiloptimpl;

/* The shear centre is kept from the section origin, the centroid added to
   it, so either order of the two keywords gives the same values. */
void vdm_ABAFil_Centroid(vdm_ABAFil* p)
{
    vis_EProp* e = p->cursection;
    double y = 0., z = 0.;
    if (!opPoint(p, e, &y, &z))
        return;
    // A shear centre read earlier was stored without the centroid and is corrected now. With
    // centroid 1 and shear centre 3, the shear centre first gives 3 and then 3 + 1 = 4; the
    // centroid first gives 3 + 1 = 4 in vdm_ABAFil_ShearCenter.
    if (opHas(e, 21))
    {
        vis_EPropSetValued(e, 21, opValue(e, 21) + y);
        vis_EPropSetValued(e, 22, opValue(e, 22) + z);
    }
    vis_EPropSetValued(e, 23, y);
    vis_EPropSetValued(e, 24, z);
}

void vdm_ABAFil_ShearCenter(vdm_ABAFil* p)
{
    vis_EProp* e = p->cursection;
    double y = 0., z = 0.;
    if (!opPoint(p, e, &y, &z))
        return;
    // With no centroid yet, the point is stored as given, and vdm_ABAFil_Centroid adds the offset
    // when it comes.
    if (opHas(e, 23))
    {
        y += opValue(e, 23);
        z += opValue(e, 24);
    }
    vis_EPropSetValued(e, 21, y);
    vis_EPropSetValued(e, 22, z);
}

void vdm_ABAFil_SectionPoints(vdm_ABAFil* p)
{
    vis_EProp* e = p->cursection;
    if (!e)
        return;
    opNoParams(p);
    double pts[4][2] = {{0., 0.}, {0., 0.}, {0., 0.}, {0., 0.}};
    int taken = 0;
    int n = 0;
    while ((n = vdm_ABAFil_NextDataLine(p)) > 0)
    {
        // Four points are kept at most, yet the loop runs on so that the keyword's remaining lines
        // are consumed.
        if (taken >= 4)
            continue;
        // A line with a single pair is taken as it stands, even 0, 0, unlike the last pair of a
        // longer line below.
        if (n == 2)
        {
            pts[taken][0] = vdm_ABAFil_FieldReal(p, 0);
            pts[taken][1] = vdm_ABAFil_FieldReal(p, 1);
            taken++;
            continue;
        }
        /* a line holds eight values; pairs past them are logged, not read */
        if (n > 8)
        {
            vdm_ABAFil_LogBadData(p);
            n = 8;
        }
        // An odd value at the end of the line has no partner and is dropped.
        int pairs = n / 2;
        for (int k = 0; k < pairs && taken < 4; k++)
        {
            double y = vdm_ABAFil_FieldReal(p, 2 * k), z = vdm_ABAFil_FieldReal(p, 2 * k + 1);
            // A last pair of zeros counts as absent: 1, 2, 3, 4, 0, 0 gives two points. Only the
            // last pair is tested, so in 0, 0, 1, 1 the origin is kept as a point.
            if (k == pairs - 1 && y == 0. && z == 0.)
                break;
            pts[taken][0] = y;
            pts[taken][1] = z;
            taken++;
        }
    }
    // All four types, 30 to 33, are set even when fewer points were read; the rest lie at the
    // origin.
    for (int k = 0; k < 4; k++)
    {
        const double v[4] = {pts[k][0], pts[k][1], pts[k][0], pts[k][1]};
        vis_EPropSetValuedv(e, 30 + k, v);
    }
}

void vdm_ABAFil_TransverseShear(vdm_ABAFil* p)
{
    vis_EProp* e = p->cursection;
    if (!e)
        return;
    opNoParams(p);
    if (vdm_ABAFil_NextDataLine(p) <= 0)
    {
        vdm_ABAFil_ReportError(p, 3, "");
        return;
    }
    double k11 = vdm_ABAFil_FieldReal(p, 0), k22 = vdm_ABAFil_FieldReal(p, 1);
    double k12 = vdm_ABAFil_FieldReal(p, 2);
    // A stiffness given for one direction only serves for both: 0 and 5 become 5 and 5. If both
    // are zero they stay zero.
    if (k11 == 0.)
        k11 = k22;
    else if (k22 == 0.)
        k22 = k11;
    while (vdm_ABAFil_NextDataLine(p) > 0)
        ;
    int cls = 0;
    vis_EPropInq(e, &cls);
    // A class 4 section takes the two direct terms and no k12; class 2 takes all three with k12 in
    // the middle. Any other class, such as the class 7 property that vdm_ABAFil_Gap leaves as
    // current, is not changed.
    if (cls == 4)
    {
        vis_EPropSetValued(e, 19, k11);
        vis_EPropSetValued(e, 20, k22);
    }
    else if (cls == 2)
    {
        const double v[3] = {k11, k12, k22};
        vis_EPropSetValuedv(e, 92, v);
    }
}

void vdm_ABAFil_Release(vdm_ABAFil* p)
{
    bool ok = vdm_ABAFil_ForParams(p, [&](int i, const char* name, const char* value) {
        if (opParam(name, "INPUT", 2))
            return vdm_ABAFil_OpenInput(p, value) != 0;
        vdm_ABAFil_LogBadParam(p, i);
        return true;
    });
    if (!ok)
        return;
    /* the mesh offers the beams' end releases */
    p->hasconn = 1;
    std::vector<int> elems;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        if (!opLineElems(p, elems))
            return;
        char end[VDM_ABASCAN_TEXTLEN] = "", combo[VDM_ABASCAN_TEXTLEN] = "";
        vdm_ABAScanText(p->reader, 1, end);
        vdm_ABAScanText(p->reader, 2, combo);
        // Any end name that does not begin with S1 is taken as the second end, whose bits start at
        // 6.
        int o = strncmp(end, "S1", 2) == 0 ? 0 : 6;
        bool m1 = false, m2 = false, t = false;
        // The combined names must be tested before M1 and M2, which compare two characters only:
        // "M1-T" would otherwise match M1 and lose its T.
        if (strncmp(combo, "M1-M2", 5) == 0)
            m1 = m2 = true;
        else if (strncmp(combo, "M1-T", 4) == 0)
            m1 = t = true;
        else if (strncmp(combo, "M2-T", 4) == 0)
            m2 = t = true;
        else if (strncmp(combo, "ALLM", 4) == 0)
            m1 = m2 = t = true;
        else if (strncmp(combo, "M1", 2) == 0)
            m1 = true;
        else if (strncmp(combo, "M2", 2) == 0)
            m2 = true;
        else if (combo[0] == 'T')
            t = true;
        for (int el : elems)
        {
            // The word has six bits for each end, the rotations in the last three of each: S2 with
            // M1-T sets bits 9 and 11. The stored word is read first and only added to, so
            // releases from earlier lines for the same element remain.
            int word = 0, bits[12];
            vis_ConnectElemAssoc(p->connect, 41, 1, &el, &word);
            vut_unpackBits(12, word, bits);
            if (m1)
                bits[o + 3] = 1;
            if (m2)
                bits[o + 4] = 1;
            if (t)
                bits[o + 5] = 1;
            vut_packBits(12, bits, &word);
            vis_ConnectSetElemAssoc(p->connect, 41, el, word);
        }
    }
}

void vdm_ABAFil_Normal(vdm_ABAFil* p)
{
    bool ok = vdm_ABAFil_ForParams(p, [&](int i, const char* name, const char* value) {
        if (opParam(name, "TYPE", 4))
        {
            // ELEMENT is the only type accepted; with another value the keyword ends before any
            // line is read.
            if (opParam(value, "ELEMENT", 4))
                return true;
            vdm_ABAFil_LogBadValue(p, i);
            return false;
        }
        vdm_ABAFil_LogBadParam(p, i);
        return true;
    });
    if (!ok)
        return;
    std::vector<int> elems;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        if (!opLineElems(p, elems))
            return;
        // The normal is in fields 2 to 4. Field 1 is not read, so the direction applies to the
        // whole element.
        const double d[3] = {vdm_ABAFil_FieldReal(p, 2), vdm_ABAFil_FieldReal(p, 3),
                             vdm_ABAFil_FieldReal(p, 4)};
        for (int el : elems)
        {
            int fea = 0;
            vis_ConnectElemAssoc(p->connect, 0, 1, &el, &fea);
            // Only elements that are already of kind 4 take a normal; others in the set are passed
            // over.
            if (fea != 4)
                continue;
            int n = 0, maxnode = 0;
            vis_ConnectMaxElemNode(p->connect, &maxnode);
            std::vector<int> ix((size_t)maxnode + 1);
            vis_ConnectElemNode(p->connect, el, &n, ix.data());
            // The beam's tangent needs two nodes; an element with fewer is skipped.
            if (n < 2)
                continue;
            double a[3], b[3];
            vis_ConnectCoordsdv(p->connect, 1, &ix[0], (double(*)[3])a);
            vis_ConnectCoordsdv(p->connect, 1, &ix[1], (double(*)[3])b);
            // The stored direction is the normal crossed with the tangent from the first node to
            // the second. A normal (0, 0, 1) on a beam along (1, 0, 0) gives (0, 1, 0). The length
            // test below avoids a division by zero when the two are parallel.
            const double t[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            double r[3] = {d[1] * t[2] - d[2] * t[1], d[2] * t[0] - d[0] * t[2],
                           d[0] * t[1] - d[1] * t[0]};
            double len = sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
            if (len != 0.)
                for (double& c : r)
                    c /= len;
            if (!vdm_ABAFil_ElemDirs(p))
                return;
            vis_ElemDatSetDatadv(p->elemdirs, el, 0, r);
            vis_ConnectSetElemAssoc(p->connect, 4, el, -4);
        }
    }
}

void vdm_ABAFil_NodalThickness(vdm_ABAFil* p)
{
    bool generate = false;
    bool ok = vdm_ABAFil_ForParams(p, [&](int i, const char* name, const char* value) {
        if (opParam(name, "INPUT", 4))
            return vdm_ABAFil_OpenInput(p, value) != 0;
        if (opParam(name, "GENERATE", 4))
            generate = true;
        else
            vdm_ABAFil_LogBadParam(p, i);
        return true;
    });
    if (!ok || generate)
        return;
    // The state is shared by all keywords of this kind and made once, sized by the node count at
    // that time, which is why the extent is read back below.
    if (!p->nodethick)
    {
        p->nodethick = vis_StateBegin();
        if (!p->nodethick)
            return;
        vis_StatePre(p->nodethick, 4);
        vis_StateDef(p->nodethick, p->numnode, SYS_NODE, 0, SYS_SCALAR);
    }
    int nument = 0, parent = 0, child = 0, type = 0;
    vis_StateInq(p->nodethick, &nument, &parent, &child, &type);
    std::vector<int> nodes;
    while (vdm_ABAFil_NextDataLine(p) > 0)
    {
        int r = vdm_ABAFil_FieldNodes(p, 0, false, nodes);
        if (r == -2)
        {
            char name[VDM_ABASCAN_TEXTLEN] = "";
            vdm_ABAScanText(p->reader, 0, name);
            vdm_ABAFil_ReportError(p, 4, name);
            return;
        }
        if (r != 1)
        {
            vdm_ABAFil_LogBadData(p);
            continue;
        }
        // One value serves every node of the line; a node named again by a later line takes the
        // later value.
        const double t = vdm_ABAFil_FieldReal(p, 1);
        /* a node defined after the state was made has no place in it */
        for (int n : nodes)
            if (n >= 1 && n <= nument)
                vis_StateSetDatadv(p->nodethick, n, &t);
    }
    p->hasnodethick = 1;
    /* the mesh offers the shells' node thicknesses */
    p->hasthickness = 1;
}

void vdm_ABAFil_Gap(vdm_ABAFil* p)
{
    char setname[VDM_ABASCAN_TEXTLEN] = "";
    vis_IdTran* set = nullptr;
    int hasset = 0;
    vdm_ABAFil_ForParams(p, [&](int i, const char* name, const char* value) {
        if (opParam(name, "ELSET", 4))
        {
            // Noted apart from the set itself, so that a missing ELSET (code 2) and a name that is
            // not found (code 1) are reported differently.
            hasset = 1;
            snprintf(setname, sizeof setname, "%s", value);
            void* v = nullptr;
            vdm_ABAFil_FindNamed(p, p->elsetnames, value, &v);
            set = (vis_IdTran*)v;
        }
        else
            vdm_ABAFil_LogBadParam(p, i);
        return true;
    });
    if (!hasset)
    {
        vdm_ABAFil_ReportError(p, 2, "ELSET");
        return;
    }
    if (!set)
    {
        vdm_ABAFil_ReportError(p, 1, setname);
        return;
    }
    // The first element decides for the whole set. An empty set leaves fea at 0, so the keyword
    // ends without a property or an error.
    int n = 0, first = 0, fea = 0;
    vis_IdTranInq(set, &n);
    if (n > 0)
        vis_IdTranGetId(set, 1, &first);
    if (first > 0)
        vis_ConnectElemAssoc(p->connect, 0, 1, &first, &fea);
    if (fea != 7)
        return;
    if (vdm_ABAFil_NextDataLine(p) <= 0)
    {
        vdm_ABAFil_ReportError(p, 3, "");
        return;
    }
    double clearance = vdm_ABAFil_FieldReal(p, 0);
    int id = 0;
    vis_EProp* e = vdm_ABAFil_NewProp(p, 7, &id);
    if (!e)
        return;
    vis_EPropSetValued(e, 34, clearance);
    vdm_ABAFil_SetGroupAssoc(p, set, 2, id);
    // Options that follow now refer to this property instead of an earlier section.
    p->cursection = e;
}

void vdm_ABAFil_CyclicSymmetry(vdm_ABAFil* p)
{
    int sectors = 0, hassectors = 0;
    vdm_ABAFil_ForParams(p, [&](int i, const char* name, const char*) {
        // Any name that begins with N is read as the sector count; other parameters are passed
        // over without a log entry.
        if (name[0] == 'N')
        {
            vdm_ABAScanIntegerAt(p->reader, i, &sectors);
            hassectors = 1;
        }
        return true;
    });
    // Stored before the data line is read, so the count is kept even when that line is missing.
    if (hassectors && p->gprop)
        vis_GPropSetValuei(p->gprop, 10, sectors);
    if (vdm_ABAFil_NextDataLine(p) <= 0)
    {
        vdm_ABAFil_ReportError(p, 3, "");
        return;
    }
    double a[3], axis[3];
    for (int k = 0; k < 3; k++)
    {
        a[k] = vdm_ABAFil_FieldReal(p, k);
        // The line holds two points on the axis, and the direction runs from the first to the
        // second: 0, 0, 0, 0, 0, 5 gives the origin and (0, 0, 1). Coinciding points leave a zero
        // direction, which must not be divided by its length.
        axis[k] = vdm_ABAFil_FieldReal(p, 3 + k) - a[k];
    }
    double len = sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    if (len != 0.)
        for (double& c : axis)
            c /= len;
    if (!p->gprop)
        return;
    vis_GPropSetValuedv(p->gprop, 11, a);
    vis_GPropSetValuedv(p->gprop, 12, axis);
}
