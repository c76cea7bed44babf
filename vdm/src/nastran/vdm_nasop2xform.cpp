/* vdm_nasop2xform.cpp - element results of OUTPUT2 files turned into the
 * basic system. */
#include "vdm_nasop2xform.h"

#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_localsys.h"
#include "vsy_hashtable.h"
#include "vut_matrix.h"

#include <math.h>

#include <vector>

namespace vdm_nasop2xform
{
const double kPi = 3.14159265358979323846;

/* the average of the element's node coordinates, and the coordinates */
bool elemCoords(vis_Connect* c, int elem, std::vector<double>& xyz, double centre[3])
{
    int nix = 0;
    vis_ConnectNumElemNode(c, elem, &nix);
    // The node count is checked before vis_ConnectElemNode fills ix, which has room for 64 nodes.
    // An element with none or more than 64 gives false and leaves xyz and centre as they were.
    if (nix <= 0 || nix > 64)
        return false;
    int ix[64];
    vis_ConnectElemNode(c, elem, &nix, ix);
    xyz.assign((size_t)nix * 3, 0.0);
    vis_ConnectCoordsdv(c, nix, ix, (double(*)[3])xyz.data());
    vut_centroidPoints(xyz.data(), nix, centre);
    return true;
}

// The triad is taken at the element's centre because the axes of a cylindrical or spherical system
// change from point to point. R is written only on success, so an unknown cid leaves it unset.
bool systemTriad(const vdm_NASOP2Xform* x, int elem, int cid, float R[9])
{
    void* v = nullptr;
    vsy_HashTableLookup(x->coordsys, cid, &v);
    if (!v)
        return false;
    std::vector<double> xyz;
    double centre[3];
    if (!elemCoords(x->connect, elem, xyz, centre))
        return false;
    double t[9];
    vis_CoordSysTriad((vis_CoordSys*)v, centre, t);
    for (int k = 0; k < 9; k++)
        R[k] = (float)t[k];
    return true;
}

bool elementTriad(const vdm_NASOP2Xform* x, int elem, float R[9])
{
    int shape = 0, maxi = 0, maxj = 0, maxk = 0;
    vis_ConnectTopology(x->connect, elem, &shape, &maxi, &maxj, &maxk);
    // Other shapes have no triad here, and their results stay as read.
    if (shape < 4 || shape > 7)
        return false;
    std::vector<double> xyz;
    double centre[3];
    if (!elemCoords(x->connect, elem, xyz, centre))
        return false;
    const double nat[3] = {0.0, 0.0, 0.0};
    double t[9];
    vis_ElemSystem(shape, maxi, maxj, maxk, -10, nullptr, 0.0, xyz.data(), nat, t);
    for (int k = 0; k < 9; k++)
        R[k] = (float)t[k];
    return true;
}

/* the material system id of the element's property, 0 when none */
int propertySystem(const vdm_NASOP2Xform* x, int elem)
{
    int pid = 0;
    vis_ConnectElemAssoc(x->connect, 2, 1, &elem, &pid);
    void* v = nullptr;
    // Without a property table, or with a pid it does not hold, v stays null and the answer is 0,
    // which byId turns into no rotation. A stored -1 passes through and selects the element's own
    // triad.
    if (x->eprop)
        vsy_HashTableLookup(x->eprop, pid, &v);
    if (!v)
        return 0;
    int mcid = 0;
    vis_EPropValueInteger((vis_EProp*)v, 5, &mcid);
    return mcid;
}

/* system id > 0, -1 the element's own; false when nothing applies */
bool byId(const vdm_NASOP2Xform* x, int elem, int id, float R[9])
{
    if (id > 0)
        return systemTriad(x, elem, id, R);
    if (id == -1)
        return elementTriad(x, elem, R);
    return false;
}

// The first case that applies decides, and a failure inside it does not fall through to a later
// one: rotanglinks, an explicit system, a plane angle, then the element type. The helpers use
// x->connect unchecked, so vdm_NASOP2XformMesh has to succeed before any of them is called.
bool chooseSystem(const vdm_NASOP2Xform* x, int elem, int etype, int fromprop, int explicit_,
                  int cid, int plane, float R[9])
{
    if (x->rotanglinks)
        return false;
    bool nx = x->family == 7;
    if (explicit_)
        return elem >= 1 && vdm_NASOP2XformMesh(x) &&
               byId(x, elem, cid > 0 || cid == -1 ? cid : 0, R);
    if (plane != 0)
    {
        if (!x->elemangles || elem < 1 || (size_t)elem > x->elemangles->size())
            return false;
        double a = (*x->elemangles)[(size_t)elem - 1];
        if (a == 0.0 || (plane != 13 && plane != 21))
            return false;
        // The angle is negated because R holds the local axes as rows. With 90 degrees and plane
        // 21, c is about 0 and s is -1, so (1, 0, 0) becomes (0, -1, 0); with plane 13 it becomes
        // (0, 0, 1).
        a = -a * kPi / 180.0;
        float c = (float)cos(a), s = (float)sin(a);
        if (plane == 13)
        {
            const float m[9] = {c, 0, -s, 0, 1, 0, s, 0, c};
            for (int k = 0; k < 9; k++)
                R[k] = m[k];
        }
        else
        {
            const float m[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
            for (int k = 0; k < 9; k++)
                R[k] = m[k];
        }
        return true;
    }
    /* only these types turn: the others need no mesh */
    bool solid = etype == 39 || etype == 67 || etype == 68 || (nx && etype == 255);
    bool plane2 = etype == 85 || etype == 91 || etype == 93 || (nx && etype == 256);
    if (elem < 1 || (!solid && !plane2) || !vdm_NASOP2XformMesh(x))
        return false;
    if (solid)
    {
        if (nx)
        {
            int given = 0;
            vis_ConnectElemAssoc(x->connect, 14, 1, &elem, &given);
            if (given != 0)
            {
                // Once association 14 is set, the element's own id replaces the property's, even
                // when it is 0 and nothing turns.
                int id = 0;
                vis_ConnectElemAssoc(x->connect, 13, 1, &elem, &id);
                return byId(x, elem, id, R);
            }
        }
        return byId(x, elem, propertySystem(x, elem), R);
    }
    if (plane2)
    {
        if (!nx)
            return elementTriad(x, elem, R);
        if ((x->bgpdtseen == 0 && x->version < 5.0f) || fromprop)
        {
            int id = propertySystem(x, elem);
            // Only a positive id counts here: unlike in byId, -1 does not select the element's
            // triad.
            return id > 0 && systemTriad(x, elem, id, R);
        }
        return elementTriad(x, elem, R);
    }
    return false;
}

// Computes R^T v in place, so the three components are saved before the first is overwritten. A
// stride of 2 walks one half of interleaved pairs.
void rotVector(float* v, int stride, const float R[9])
{
    float a = v[0], b = v[stride], c = v[2 * stride];
    for (int j = 0; j < 3; j++)
        v[j * stride] = a * R[j] + b * R[3 + j] + c * R[6 + j];
}
} // namespace vdm_nasop2xform

using namespace vdm_nasop2xform;

void vdm_NASLibRotTensor(float tensor[6], int engstrain, const float R[9])
{
    float s[6];
    for (int k = 0; k < 6; k++)
        s[k] = tensor[k];
    // Only tensor shears obey R^T T R; an engineering shear of 0.002 enters the product as 0.001.
    if (engstrain)
        for (int k = 3; k < 6; k++)
            s[k] *= 0.5f;
    const float T[9] = {s[0], s[3], s[5], s[3], s[1], s[4], s[5], s[4], s[2]};
    float TR[9], out[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            TR[3 * i + j] = T[3 * i] * R[j] + T[3 * i + 1] * R[3 + j] + T[3 * i + 2] * R[6 + j];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            out[3 * i + j] = R[i] * TR[j] + R[3 + i] * TR[3 + j] + R[6 + i] * TR[6 + j];
    // The product is symmetric, so the shears come from its upper triangle: xy at 1, yz at 5, zx
    // at 2.
    tensor[0] = out[0];
    tensor[1] = out[4];
    tensor[2] = out[8];
    tensor[3] = out[1];
    tensor[4] = out[5];
    tensor[5] = out[2];
    if (engstrain)
        for (int k = 3; k < 6; k++)
            tensor[k] *= 2.0f;
}

// A magnitude (2) keeps its value and its phase (4) moves by half a turn, so 270 becomes 90.
// Halves of a pair are passed one at a time with their own part numbers, as finishGroup does.
float vdm_NASLibNegate(int part, float value)
{
    if (part == 2)
        return value;
    if (part == 4)
        return (float)fmod((double)value + 180.0, 360.0);
    return -value;
}

void vdm_NASLibTransform(const vdm_NASOP2Xform* x, int elem, int etype, int fromprop, int explicit_,
                         int cid, int plane, int n, int engstrain, int part, float* values)
{
    if (!x || (n != 3 && n != 6))
        return;
    float R[9];
    // Chosen before any conversion, so values that no system applies to are not altered by a polar
    // round trip.
    if (!chooseSystem(x, elem, etype, fromprop, explicit_, cid, plane, R))
        return;
    // Rotation is linear in real and imaginary parts but not in magnitude and phase, so part 6 is
    // converted before and after. A lone magnitude or phase would be turned as a plain number,
    // which is why finishGroup builds the pair and passes 6.
    bool pairs = part == 5 || part == 6;
    int w = pairs ? 2 : 1;
    if (part == 6)
        for (int k = 0; k < n; k++)
        {
            float re = 0, im = 0;
            vut_polarToRectf(&re, &im, values[2 * k], values[2 * k + 1]);
            values[2 * k] = re;
            values[2 * k + 1] = im;
        }
    // Each half of the pairs is turned separately: with w = 2 and h = 1 the tensor is taken from
    // values 1, 3, 5, 7, 9 and 11.
    for (int h = 0; h < w; h++)
    {
        if (n == 3)
            rotVector(values + h, w, R);
        else
        {
            float t[6];
            for (int k = 0; k < 6; k++)
                t[k] = values[k * w + h];
            vdm_NASLibRotTensor(t, engstrain, R);
            for (int k = 0; k < 6; k++)
                values[k * w + h] = t[k];
        }
    }
    if (part == 6)
        for (int k = 0; k < n; k++)
        {
            float r = 0, deg = 0;
            vut_rectToPolarf(&r, &deg, values[2 * k], values[2 * k + 1]);
            values[2 * k] = r;
            values[2 * k + 1] = deg;
        }
}
