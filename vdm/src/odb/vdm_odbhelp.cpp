/* vdm_odbhelp.cpp - small conversions shared by the output-database side. */
#include "vdm_odb_impl.h"

#include "vdmodb/vdm_odbapi.h"

#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vsy_hashtable.h"
#include "vut_rotate.h"

#include <math.h>

#include <string.h>

// Four values are read as x, y, z, w. Any other n reads just q[0] and q[1] as z and w and leaves x
// and y at 0, a turn about the third axis. The result is row by row and holds for a unit
// quaternion, since nothing is normalised here: z = 0.6, w = 0.8 gives m[0] = 0.28 and m[1] =
// -0.96.
void vdm_odb_QuatToMatrix(int n, const double* q, double m[9])
{
    double x = 0, y = 0, z, w;
    if (n == 4)
    {
        x = q[0];
        y = q[1];
        z = q[2];
        w = q[3];
    }
    else
    {
        z = q[0];
        w = q[1];
    }
    m[0] = 2 * x * x + 2 * w * w - 1;
    m[1] = 2 * x * y - 2 * z * w;
    m[2] = 2 * x * z + 2 * y * w;
    m[3] = 2 * x * y + 2 * z * w;
    m[4] = 2 * y * y + 2 * w * w - 1;
    m[5] = 2 * y * z - 2 * x * w;
    m[6] = 2 * x * z - 2 * y * w;
    m[7] = 2 * y * z + 2 * x * w;
    m[8] = 2 * z * z + 2 * w * w - 1;
}

// Shortens the text in place to what follows its last dot, so "A.B.C" becomes "C"; text without a
// dot stays as it is.
void vdm_odb_LastName(char* text)
{
    if (!text)
        return;
    const char* dot = strrchr(text, '.');
    // Source and target overlap, which memmove allows; the extra 1 carries the terminator along.
    if (dot)
        memmove(text, dot + 1, strlen(dot + 1) + 1);
}

void vdm_odb_FaceCode(int planeKind, vis_Connect* connect, int code, int elem, int* side, int* kind)
{
    int s = 0;
    switch (code)
    {
    case 11:
    case 101:
    case 1001:
    case 1002:
    case 1003:
        s = 1;
        break;
    case 12:
    case 102:
        s = 2;
        break;
    case 13:
    case 103:
        s = 3;
        break;
    case 14:
    case 104:
        s = 4;
        break;
    case 15:
        s = 5;
        break;
    case 16:
        s = 6;
        break;
    default:
        break;
    }
    *side = s;
    // An unlisted code reports side 0 and leaves *kind unwritten, so the caller must not read it
    // then.
    if (s == 0)
        return;
    int shape = 0, maxi = 0, maxj = 0, maxk = 0;
    // The element's shape is asked for just where it decides the kind; codes 101 to 104 give 2
    // without it.
    if (code <= 16 || code >= 1001)
        vis_ConnectTopology(connect, elem, &shape, &maxi, &maxj, &maxk);
    if (code <= 16)
        *kind = (planeKind != 0 || shape == 1) ? 2 : 3;
    else if (code <= 104)
        *kind = 2;
    else
        *kind = (shape == 2 || shape == 3) ? 3 : 2;
}

vis_CoordSys* vdm_odb_DatumCsys(int* counter, vsy_HashTable* table,
                                const vdm_odbapi::DatumCsys& datum, int axis, double angle)
{
    const double radians = angle * M_PI / 180.0;
    double r[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // A zero angle or an axis outside 0 to 2 means no turn, and the datum axes are then copied
    // unchanged.
    const bool turned = radians != 0 && axis >= 0 && axis <= 2;
    if (turned)
    {
        double v[3] = {0, 0, 0};
        v[axis] = radians;
        vut_rotVecToMat(v, r);
    }
    vis_CoordSys* cs = vis_CoordSysBegin();
    if (!cs)
        return nullptr;
    if (datum.type >= 1 && datum.type <= 3)
        vis_CoordSysDef(cs, datum.type);
    float triad[9];
    for (int i = 0; i < 3; i++)
        for (int c = 0; c < 3; c++)
        {
            if (!turned)
            {
                triad[3 * i + c] = datum.axes[i][c];
                continue;
            }
            // Each new axis is a mix of the three datum axes, weighted by one row of r.
            double sum = 0;
            for (int k = 0; k < 3; k++)
                sum += r[3 * i + k] * datum.axes[k][c];
            triad[3 * i + c] = (float)sum;
        }
    vis_CoordSysSetOriginTriadf(cs, datum.origin, triad);
    // The counter moves only once the system exists, so a failed begin uses up no number; the new
    // value is also the table key.
    ++*counter;
    if (table)
        vsy_HashTableInsert(table, *counter, cs);
    return cs;
}
