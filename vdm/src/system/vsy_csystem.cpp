#include "vsy_csystem.h"

#include "vut_matrix.h"
#include "vut_mem.h"
#include "vut_rotate.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace vsy_csystemimpl
{
const double PI = 3.141592653589793;
const double HALFPI = 1.5707963267948966;
const double TWOPI = 6.283185307179586;

void setIdentity(double t[9])
{
    for (int k = 0; k < 9; k++)
        t[k] = (k % 4 == 0) ? 1.0 : 0.0;
}

float toFloat(double v)
{
    /* values this small would only be noise or denormals in single precision */
    return fabs(v) > 1e-37 ? (float)v : 0.0f;
}

void toFloats(const double* d, float* f, int n)
{
    for (int k = 0; k < n; k++)
        f[k] = toFloat(d[k]);
}

void toDoubles(const float* f, double* d, int n)
{
    for (int k = 0; k < n; k++)
        d[k] = f[k];
}

/* local rectangular components of a global point */
void toLocal(const vsy_CSystem* p, const double x[3], double l[3])
{
    double d[3] = {x[0] - p->origin[0], x[1] - p->origin[1], x[2] - p->origin[2]};
    for (int i = 0; i < 3; i++)
        l[i] = p->triad[3 * i] * d[0] + p->triad[3 * i + 1] * d[1] + p->triad[3 * i + 2] * d[2];
}

double angleOut(double a, int deg)
{
    return deg ? a * 180.0 / PI : a;
}

double angleIn(double a, int deg)
{
    return deg ? a * PI / 180.0 : a;
}

/* angle of (x, y) moved into [0, 2 pi); 0 on the axis */
double azimuthPositive(double y, double x)
{
    if (x == 0.0 && y == 0.0)
        return 0.0;
    double a = atan2(y, x);
    return a < 0.0 ? a + TWOPI : a;
}

bool normalize(double v[3])
{
    double len = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len == 0.0)
        return false;
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
    return true;
}

void cross(const double a[3], const double b[3], double c[3])
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}
} // namespace vsy_csystemimpl

vsy_CSystem* vsy_CSystemBegin(void)
{
    vsy_CSystem* p = (vsy_CSystem*)vut_mallocMem(sizeof(vsy_CSystem));
    if (!p)
        return NULL;
    p->ierr = 0;
    p->radius = 1.0;
    vsy_CSystemDef(p, 1);
    return p;
}

void vsy_CSystemEnd(vsy_CSystem* p)
{
    if (p)
        vut_freeMem(p);
}

int vsy_CSystemError(vsy_CSystem* p)
{
    int code = p->ierr;
    p->ierr = 0;
    return code;
}

void vsy_CSystemDef(vsy_CSystem* p, int type)
{
    p->type = type;
    p->origin[0] = p->origin[1] = p->origin[2] = 0.0;
    vsy_csystemimpl::setIdentity(p->triad);
}

void vsy_CSystemSetOrigin(vsy_CSystem* p, int type, const double origin[3])
{
    p->type = type;
    memcpy(p->origin, origin, sizeof(p->origin));
    vsy_csystemimpl::setIdentity(p->triad);
}

void vsy_CSystemSetOriginTriad(vsy_CSystem* p, int type, const double origin[3],
                               const double triad[9])
{
    p->type = type;
    memcpy(p->origin, origin, sizeof(p->origin));
    memcpy(p->triad, triad, sizeof(p->triad));
}

void vsy_CSystemSetOriginTriadf(vsy_CSystem* p, int type, const float origin[3],
                                const float triad[9])
{
    p->type = type;
    vsy_csystemimpl::toDoubles(origin, p->origin, 3);
    vsy_csystemimpl::toDoubles(triad, p->triad, 9);
}

void vsy_CSystemGetOriginTriad(const vsy_CSystem* p, int* type, double origin[3],
                               double triad[9])
{
    *type = p->type;
    memcpy(origin, p->origin, sizeof(p->origin));
    memcpy(triad, p->triad, sizeof(p->triad));
}

void vsy_CSystemGetOriginTriadf(const vsy_CSystem* p, int* type, float origin[3], float triad[9])
{
    *type = p->type;
    vsy_csystemimpl::toFloats(p->origin, origin, 3);
    vsy_csystemimpl::toFloats(p->triad, triad, 9);
}

void vsy_CSystemDefPoints(vsy_CSystem* p, int mode, int type, const double origin[3],
                          const double p1[3], const double p2[3])
{
    p->type = type;
    double o[3] = {origin[0], origin[1], origin[2]};
    memcpy(p->origin, o, sizeof(o));
    /* coinciding points leave whatever triad the builder gives */
    int flag = 0;
    vut_triadFromPoints(p->triad, mode, o, p1, p2, &flag);
}

void vsy_CSystemDefPointsf(vsy_CSystem* p, int mode, int type, const float origin[3],
                           const float p1[3], const float p2[3])
{
    double o[3], a[3], b[3];
    vsy_csystemimpl::toDoubles(origin, o, 3);
    vsy_csystemimpl::toDoubles(p1, a, 3);
    vsy_csystemimpl::toDoubles(p2, b, 3);
    vsy_CSystemDefPoints(p, mode, type, o, a, b);
}

void vsy_CSystemDefAxis(vsy_CSystem* p, int type, const double p1[3], const double p2[3])
{
    p->type = type;
    if (type == 1)
    {
        double o[3] = {0.0, 0.0, 0.0};
        memcpy(p->origin, o, sizeof(o));
        int flag = 0;
        vut_triadFromPoints(p->triad, 0, o, p1, p2, &flag);
        return;
    }
    double dir[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    memcpy(p->origin, p1, sizeof(p->origin));
    vut_frameFromNormal(p->triad, dir);
}

void vsy_CSystemSetRadius(vsy_CSystem* p, double radius)
{
    p->radius = radius;
}

void vsy_CSystemTranslate(vsy_CSystem* p, double dx, double dy, double dz)
{
    p->origin[0] += dx;
    p->origin[1] += dy;
    p->origin[2] += dz;
}

void vsy_CSystemRotate(vsy_CSystem* p, int axis, double angle)
{
    double rot[9], old[9];
    vut_rotMatAxis(rot, axis, angle);
    memcpy(old, p->triad, sizeof(old));
    vut_mulMat3dAT(rot, old, p->triad);
}

void vsy_CSystemLocalToRect(const vsy_CSystem* p, int deg, const double own[3], double x[3])
{
    using namespace vsy_csystemimpl;
    double l[3];
    double c1 = own[0], c2 = own[1], c3 = own[2];
    switch (p->type)
    {
    case 2:
    {
        double t = angleIn(c2, deg);
        l[0] = c1 * cos(t);
        l[1] = c1 * sin(t);
        l[2] = c3;
        break;
    }
    case 3:
    {
        double t = angleIn(c2, deg), f = angleIn(c3, deg);
        l[0] = c1 * cos(f) * cos(t);
        l[1] = c1 * cos(f) * sin(t);
        l[2] = c1 * sin(f);
        break;
    }
    case 4:
    {
        /* the polar angle turned into an elevation, so that 90 degrees is
           exactly the equator */
        double e = deg ? (90.0 - c2) * PI / 180.0 : HALFPI - c2;
        double t = angleIn(c3, deg);
        l[0] = c1 * cos(e) * cos(t);
        l[1] = c1 * cos(e) * sin(t);
        l[2] = c1 * sin(e);
        break;
    }
    case 5:
    {
        double t = angleIn(c2, deg), s = angleIn(c3, deg);
        double r = p->radius + c1 * cos(s);
        l[0] = r * cos(t);
        l[1] = r * sin(t);
        l[2] = c1 * sin(s);
        break;
    }
    case 6:
    {
        double t = angleIn(c2, deg);
        l[0] = c3 * sin(t);
        l[1] = c3 * cos(t);
        l[2] = c1;
        break;
    }
    default:
        l[0] = c1;
        l[1] = c2;
        l[2] = c3;
        break;
    }
    for (int i = 0; i < 3; i++)
        x[i] = p->origin[i] + l[0] * p->triad[i] + l[1] * p->triad[3 + i] + l[2] * p->triad[6 + i];
}

void vsy_CSystemGlobalToLocal(const vsy_CSystem* p, int deg, const double x[3], double own[3])
{
    using namespace vsy_csystemimpl;
    double l[3];
    toLocal(p, x, l);
    double lx = l[0], ly = l[1], lz = l[2];
    double s = sqrt(lx * lx + ly * ly);
    bool onAxis = lx == 0.0 && ly == 0.0;
    switch (p->type)
    {
    case 2:
        own[0] = s;
        own[1] = angleOut(azimuthPositive(ly, lx), deg);
        own[2] = lz;
        break;
    case 3:
    {
        own[0] = sqrt(lx * lx + ly * ly + lz * lz);
        own[1] = angleOut(azimuthPositive(ly, lx), deg);
        double f = (onAxis && lz == 0.0) ? 0.0 : atan2(lz, s);
        own[2] = angleOut(f, deg);
        break;
    }
    case 4:
    {
        own[0] = sqrt(lx * lx + ly * ly + lz * lz);
        double f = (onAxis && lz == 0.0) ? 0.0 : HALFPI - atan2(lz, s);
        own[1] = angleOut(f, deg);
        own[2] = angleOut(onAxis ? 0.0 : atan2(ly, lx), deg);
        break;
    }
    case 5:
    {
        double d = s - p->radius;
        own[0] = sqrt(d * d + lz * lz);
        own[1] = angleOut(onAxis ? 0.0 : atan2(ly, lx), deg);
        own[2] = angleOut((d == 0.0 && lz == 0.0) ? 0.0 : atan2(lz, d), deg);
        break;
    }
    case 6:
        own[0] = lz;
        own[1] = angleOut(azimuthPositive(lx, ly), deg);
        own[2] = s;
        break;
    default:
        own[0] = lx;
        own[1] = ly;
        own[2] = lz;
        break;
    }
}

void vsy_CSystemTriad(const vsy_CSystem* p, const double x[3], double dircos[9])
{
    using namespace vsy_csystemimpl;
    double l[3];
    toLocal(p, x, l);
    double lx = l[0], ly = l[1], lz = l[2];
    double e[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    double* e1 = e;
    double* e2 = e + 3;
    double* e3 = e + 6;
    double azim[3] = {-ly, lx, 0.0};
    normalize(azim);
    bool own = false;
    switch (p->type)
    {
    case 2:
        own = lx == 0.0 && ly == 0.0;
        e1[0] = lx;
        e1[1] = ly;
        normalize(e1);
        memcpy(e2, azim, sizeof(azim));
        cross(e1, e2, e3);
        break;
    case 3:
        own = lx == 0.0 && ly == 0.0 && lz == 0.0;
        memcpy(e1, l, sizeof(l));
        normalize(e1);
        memcpy(e2, azim, sizeof(azim));
        cross(e1, e2, e3);
        break;
    case 4:
        own = lx == 0.0 && ly == 0.0 && lz == 0.0;
        memcpy(e1, l, sizeof(l));
        normalize(e1);
        memcpy(e3, azim, sizeof(azim));
        cross(e3, e1, e2);
        break;
    case 5:
    {
        double s = sqrt(lx * lx + ly * ly);
        double ring[3] = {0.0, 0.0, 0.0};
        if (s != 0.0)
        {
            ring[0] = p->radius * lx / s;
            ring[1] = p->radius * ly / s;
        }
        e1[0] = lx - ring[0];
        e1[1] = ly - ring[1];
        e1[2] = lz;
        own = !normalize(e1);
        memcpy(e2, azim, sizeof(azim));
        cross(e1, e2, e3);
        break;
    }
    case 6:
        own = lx == 0.0 && ly == 0.0;
        e1[2] = 1.0;
        e3[0] = lx;
        e3[1] = ly;
        normalize(e3);
        cross(e3, e1, e2);
        break;
    default:
        own = true;
        break;
    }
    if (own)
        setIdentity(e);
    vut_mulMat3d(e, p->triad, dircos);
}

void vsy_CSystemLocalToRectf(const vsy_CSystem* p, int deg, const float own[3], float x[3])
{
    double a[3], b[3];
    vsy_csystemimpl::toDoubles(own, a, 3);
    vsy_CSystemLocalToRect(p, deg, a, b);
    vsy_csystemimpl::toFloats(b, x, 3);
}

void vsy_CSystemGlobalToLocalf(const vsy_CSystem* p, int deg, const float x[3], float own[3])
{
    double a[3], b[3];
    vsy_csystemimpl::toDoubles(x, a, 3);
    vsy_CSystemGlobalToLocal(p, deg, a, b);
    vsy_csystemimpl::toFloats(b, own, 3);
}

void vsy_CSystemTriadf(const vsy_CSystem* p, const float x[3], float dircos[9])
{
    double a[3], d[9];
    vsy_csystemimpl::toDoubles(x, a, 3);
    vsy_CSystemTriad(p, a, d);
    vsy_csystemimpl::toFloats(d, dircos, 9);
}

void vsy_CSystemScalef(const vsy_CSystem* p, const float own[3], float scale[3])
{
    scale[0] = scale[1] = scale[2] = 1.0f;
    switch (p->type)
    {
    case 2:
        if (own[0] != 0.0f)
            scale[1] = 1.0f / own[0];
        break;
    case 3:
    case 4:
        if (own[0] != 0.0f)
            scale[1] = scale[2] = 1.0f / own[0];
        break;
    case 5:
        if (own[0] != 0.0f)
        {
            scale[1] = (float)(1.0 / ((double)own[0] + p->radius));
            scale[2] = 1.0f / own[0];
        }
        break;
    case 6:
        if (own[2] != 0.0f)
            scale[1] = 1.0f / own[2];
        break;
    default:
        break;
    }
}

void vsy_CSystemPrint(const vsy_CSystem* p)
{
    printf("\n CSystem Object:\n");
    printf("\n");
    printf(" type = %d\n", p->type);
    printf("\n");
    printf("Origin\n");
    printf(" %16f %16f %16f\n", p->origin[0], p->origin[1], p->origin[2]);
    printf("\n");
    printf("Triad\n");
    for (int j = 0; j < 3; j++)
        printf(" %16f %16f %16f\n", p->triad[j], p->triad[3 + j], p->triad[6 + j]);
}
