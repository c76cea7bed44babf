/*
 * Stores a table of points, each an abscissa with nval values, and evaluates it by linear
 * interpolation. An x is first mapped to the table with offset and divisor, evalRaw interpolates,
 * and finish applies shift and scale. vis_TCurveMerge joins several curves into one wider table.
 * vis_TCurveDef comes before the table is set, because it fixes nval and drops the points. The
 * work buffer holds one row of nval doubles for vis_TCurveEval, so two threads must not run that
 * call on the same curve at once.
 */
#include "vis_tcurve.h"

#include "vut_err.h"
#include "vut_mem.h"
#include "vut_sort.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace vis_tcurveimpl
{
void report(const char* name, int code, const char* format, ...)
{
    char text[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof(text), format, ap);
    va_end(ap);
    vut_reportError(name, code, text);
}

void freePoints(vis_TCurve* p)
{
    if (p->t)
        vut_freeMem(p->t);
    if (p->f)
        vut_freeMem(p->f);
    p->t = NULL;
    p->f = NULL;
    // npts goes to 0 with the arrays, so that hasPoints and pointOk refuse the empty table.
    p->npts = 0;
}

/* the nval values at u, before shift and scale */
void evalRaw(const vis_TCurve* p, double x, double* out)
{
    // Needs at least one point and ascending abscissae, as the range tests look at the first and
    // last one and the search walks upwards.
    const int nv = p->nval, n = p->npts;
    const double* t = p->t;
    const double* y = p->f;
    if (n == 1)
    {
        for (int c = 0; c < nv; c++)
            out[c] = y[c];
        return;
    }
    // With offset 10 and divisor 2, x = 30 is looked up at u = 10.
    double u = (x - p->offset) / p->divisor;
    int a, b;
    double w;
    if (u < t[0])
    {
        a = 0;
        b = 1;
        // For t = 10, 20 with values 1, 3 and u = 5, w is -0.5 and the result 1 + 2 * -0.5 = 0.
        // Without extrapolation, or when the first two abscissae agree, w = 0 gives the first
        // value.
        double dt = t[1] - t[0];
        /* below the table the factor runs backwards from the first point */
        w = (p->extrap && dt != 0.0) ? -(t[0] - u) / dt : 0.0;
    }
    else if (u > t[n - 1])
    {
        a = n - 2;
        b = n - 1;
        // The same table at u = 25 gives w = 1.5 and the result 4.
        double dt = t[n - 1] - t[n - 2];
        /* above it, from the last point onwards */
        w = (p->extrap && dt != 0.0) ? 1.0 + (u - t[n - 1]) / dt : 1.0;
        // The last row is copied instead of interpolated with w = 1, where rounding in ya + (yb -
        // ya) could miss yb by a little.
        if (!p->extrap || dt == 0.0)
        {
            for (int c = 0; c < nv; c++)
                out[c] = y[(n - 1) * nv + c];
            return;
        }
    }
    else
    {
        // Finds the first point at or above u. Repeated abscissae form a step: with t = 0, 1, 1, 2
        // the lookup at u = 1 ends on the second point, while a slightly larger u interpolates
        // between the third and fourth.
        int i = 1;
        while (i < n - 1 && t[i] < u)
            i++;
        a = i - 1;
        b = i;
        // dt is 0 here only when u equals the first abscissa and the second repeats it; the first
        // point then counts.
        double dt = t[b] - t[a];
        w = dt != 0.0 ? (u - t[a]) / dt : 0.0;
    }
    for (int c = 0; c < nv; c++)
    {
        double ya = y[a * nv + c], yb = y[b * nv + c];
        out[c] = ya + (yb - ya) * w;
    }
}

void finish(const vis_TCurve* p, double* out)
{
    // Shift is subtracted before scaling: raw 7 with shift 2 and scale 3 gives 15.
    for (int c = 0; c < p->nval; c++)
        out[c] = (out[c] - p->shift) * p->scale;
}

bool hasPoints(vis_TCurve* p, const char* name)
{
    if (p->npts >= 1)
        return true;
    p->ierr = SYS_ERROR_VALUE;
    report(name, SYS_ERROR_VALUE, "npts= %d", p->npts);
    return false;
}

/* Point queries report without keeping the code; 0 points in the list
   refused, the first number out of range ends the call. */
bool checkList(vis_TCurve* p, int n, const char* name)
{
    if (n <= 0)
    {
        report(name, SYS_ERROR_VALUE, "npts= %d", n);
        return false;
    }
    // Types other than 0 end the query without a message, and the caller's output stays untouched.
    return p->type == 0;
}

bool pointOk(vis_TCurve* p, int k, const int* pts, const char* name)
{
    // Point numbers start at 1. The query loops test a number just before using it, so entries
    // ahead of a bad one have already been written.
    if (pts[k] >= 1 && pts[k] <= p->npts)
        return true;
    report(name, SYS_ERROR_VALUE, "pts[%d]= %d", k, pts[k]);
    return false;
}

double* factorField(vis_TCurve* p, int type)
{
    switch (type)
    {
    case 1:
        return &p->scale;
    case 2:
        return &p->shift;
    case 3:
        return &p->divisor;
    case 4:
        return &p->offset;
    default:
        return NULL;
    }
}

// Takes the points as floats or as doubles: one pair of pointers is set, the other pair is NULL.
// The new arrays are filled completely before the old table is released, so a refused count or a
// failed allocation leaves the old table in place.
void setTable(vis_TCurve* p, int npts, const float* tf, const float* ff, const double* td, const double* fd,
              const char* name)
{
    if (npts < 1)
    {
        p->ierr = SYS_ERROR_VALUE;
        report(name, SYS_ERROR_VALUE, "npts= %d", npts);
        return;
    }
    double* t = (double*)vut_mallocMem((uint64_t)npts * sizeof(double));
    double* f = (double*)vut_mallocMem((uint64_t)npts * (uint64_t)p->nval * sizeof(double));
    int* order = (int*)vut_mallocMem((uint64_t)npts * sizeof(int));
    if (!t || !f || !order)
    {
        if (t)
            vut_freeMem(t);
        if (f)
            vut_freeMem(f);
        if (order)
            vut_freeMem(order);
        p->ierr = SYS_ERROR_MEMORY;
        report(name, SYS_ERROR_MEMORY, "npts= %d", npts);
        return;
    }
    const int64_t nf = (int64_t)npts * p->nval;
    for (int i = 0; i < npts; i++)
        t[i] = tf ? tf[i] : td[i];
    bool sorted = true;
    // Equal neighbours count as sorted. The two points of a step thus keep their order when the
    // input already ascends, which a heap sort would not promise.
    for (int i = 0; i + 1 < npts; i++)
        if (t[i] > t[i + 1])
            sorted = false;
    if (sorted)
    {
        for (int64_t k = 0; k < nf; k++)
            f[k] = ff ? ff[k] : fd[k];
    }
    else
    {
        for (int i = 0; i < npts; i++)
            order[i] = i;
        // The sort carries order along, so order[i] is the input row for sorted point i: abscissae
        // 3, 1, 2 give order 1, 2, 0, and the value rows are fetched in that order.
        vut_heapSortDouble(npts, t, order);
        for (int i = 0; i < npts; i++)
            for (int c = 0; c < p->nval; c++)
            {
                int64_t src = (int64_t)order[i] * p->nval + c;
                f[(int64_t)i * p->nval + c] = ff ? ff[src] : fd[src];
            }
    }
    vut_freeMem(order);
    freePoints(p);
    p->t = t;
    p->f = f;
    p->npts = npts;
}
} // namespace vis_tcurveimpl

void vis_TCurveInit(vis_TCurve* p)
{
    if (!p)
    {
        vut_reportError("TCurve", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // Scale and divisor of 1 with shift and offset of 0 leave results unchanged. work matches nval
    // = 1; if its allocation fails, vis_TCurveDef tries again because it tests for NULL.
    memset(p, 0, sizeof(*p));
    p->nval = 1;
    p->scale = 1.0;
    p->divisor = 1.0;
    p->tol = 0.01;
    p->extrap = 1;
    p->work = (double*)vut_mallocMem(sizeof(double));
}

vis_TCurve* vis_TCurveBegin(void)
{
    vis_TCurve* p = (vis_TCurve*)vut_mallocMem(sizeof(vis_TCurve));
    vis_TCurveInit(p);
    return p;
}

void vis_TCurveTerm(vis_TCurve* p)
{
    vis_tcurveimpl::freePoints(p);
    if (p->work)
        vut_freeMem(p->work);
    p->work = NULL;
    if (p->name)
        vut_freeMem(p->name);
    p->name = NULL;
}

void vis_TCurveEnd(vis_TCurve* p)
{
    if (!p)
        return;
    vis_TCurveTerm(p);
    vut_freeMem(p);
}

int vis_TCurveError(vis_TCurve* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vis_TCurveDef(vis_TCurve* p, int type, int nval)
{
    const char* name = "vis_TCurveDef";
    if (type < 0 || type > 2)
    {
        p->ierr = SYS_ERROR_ENUM;
        vis_tcurveimpl::report(name, SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    p->type = type;
    if (nval < 1)
    {
        p->ierr = SYS_ERROR_VALUE;
        vis_tcurveimpl::report(name, SYS_ERROR_VALUE, "nval= %d", nval);
        return;
    }
    // The new buffer is allocated before the old one goes, so a failure leaves work and nval still
    // matching.
    if (nval != p->nval || !p->work)
    {
        double* w = (double*)vut_mallocMem((uint64_t)nval * sizeof(double));
        if (!w)
        {
            p->ierr = SYS_ERROR_MEMORY;
            vis_tcurveimpl::report(name, SYS_ERROR_MEMORY, "nval= %d", nval);
            return;
        }
        if (p->work)
            vut_freeMem(p->work);
        p->work = w;
        p->nval = nval;
    }
    // Points are dropped even when nval stays the same; after a change the old rows would have the
    // wrong width. Factors, id and name are kept.
    vis_tcurveimpl::freePoints(p);
}

void vis_TCurveInq(vis_TCurve* p, int* type, int* nval)
{
    *type = p->type;
    *nval = p->nval;
}

void vis_TCurveSetFactord(vis_TCurve* p, int type, double factor)
{
    const char* name = "vis_TCurveSetFactord";
    double* field = vis_tcurveimpl::factorField(p, type);
    if (!field)
    {
        p->ierr = SYS_ERROR_ENUM;
        vis_tcurveimpl::report(name, SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    // evalRaw divides by the divisor, so 0 is refused and the old one stays.
    if (type == 3 && factor == 0.0)
    {
        p->ierr = SYS_ERROR_VALUE;
        vis_tcurveimpl::report(name, SYS_ERROR_VALUE, "type= %d", type);
        return;
    }
    *field = factor;
}

void vis_TCurveSetFactor(vis_TCurve* p, int type, float factor)
{
    vis_TCurveSetFactord(p, type, factor);
}

void vis_TCurveGetFactord(vis_TCurve* p, int type, double* factor)
{
    double* field = vis_tcurveimpl::factorField(p, type);
    if (!field)
    {
        p->ierr = SYS_ERROR_ENUM;
        vis_tcurveimpl::report("vis_TCurveGetFactord", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    *factor = *field;
}

void vis_TCurveGetFactor(vis_TCurve* p, int type, float* factor)
{
    double d = 0.0;
    double* field = vis_tcurveimpl::factorField(p, type);
    if (!field)
    {
        p->ierr = SYS_ERROR_ENUM;
        vis_tcurveimpl::report("vis_TCurveGetFactor", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    d = *field;
    *factor = (float)d;
}

void vis_TCurveSetParamd(vis_TCurve* p, int type, double value)
{
    if (type != 1)
    {
        p->ierr = SYS_ERROR_ENUM;
        vis_tcurveimpl::report("vis_TCurveSetParamd", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    p->tol = value;
}

void vis_TCurveSetParami(vis_TCurve* p, int type, int value)
{
    if (type == 2)
        p->extrap = value;
    else if (type == 3)
        p->form = value;
    else
    {
        p->ierr = SYS_ERROR_ENUM;
        vis_tcurveimpl::report("vis_TCurveSetParami", SYS_ERROR_ENUM, "type= %d", type);
    }
}

void vis_TCurveGetParami(vis_TCurve* p, int type, int* value)
{
    if (type == 2)
        *value = p->extrap;
    else if (type == 3)
        *value = p->form;
    else
    {
        p->ierr = SYS_ERROR_ENUM;
        vis_tcurveimpl::report("vis_TCurveGetParami", SYS_ERROR_ENUM, "type= %d", type);
    }
}

void vis_TCurveSetPWLinear(vis_TCurve* p, int npts, const float* t, const float* f)
{
    vis_tcurveimpl::setTable(p, npts, t, f, NULL, NULL, "vis_TCurveSetPWLinear");
}

void vis_TCurveSetPWLineardv(vis_TCurve* p, int npts, const double* t, const double* f)
{
    vis_tcurveimpl::setTable(p, npts, NULL, NULL, t, f, "vis_TCurveSetPWLineardv");
}

void vis_TCurveSetCompPWLinear(vis_TCurve* p, int npts, int ival, const float* values)
{
    const char* name = "vis_TCurveSetCompPWLinear";
    if (npts < 1)
    {
        p->ierr = SYS_ERROR_VALUE;
        vis_tcurveimpl::report(name, SYS_ERROR_VALUE, "npts= %d", npts);
        return;
    }
    // ival 0 passes the abscissae and builds a table with zero values; 1 to nval then fill one
    // component each. The abscissae call has to come first, and repeating it clears the
    // components.
    if (ival < 0 || ival > p->nval)
    {
        p->ierr = SYS_ERROR_VALUE;
        vis_tcurveimpl::report(name, SYS_ERROR_VALUE, "ival= %d", ival);
        return;
    }
    if (ival > 0)
    {
        /* a component only fills points its abscissae made */
        if (npts > p->npts)
        {
            p->ierr = SYS_ERROR_VALUE;
            vis_tcurveimpl::report(name, SYS_ERROR_VALUE, "npts= %d", npts);
            return;
        }
        // Component ival sits at column ival - 1: with nval 3, ival 2 and i = 4 the index is 4 * 3
        // + 1 = 13. Points from npts on keep their values.
        for (int i = 0; i < npts; i++)
            p->f[(int64_t)i * p->nval + ival - 1] = values[i];
        return;
    }
    double* t = (double*)vut_mallocMem((uint64_t)npts * sizeof(double));
    double* f = (double*)vut_mallocMem((uint64_t)npts * (uint64_t)p->nval * sizeof(double));
    if (!t || !f)
    {
        if (t)
            vut_freeMem(t);
        if (f)
            vut_freeMem(f);
        p->ierr = SYS_ERROR_MEMORY;
        vis_tcurveimpl::report(name, SYS_ERROR_MEMORY, "npts= %d", npts);
        return;
    }
    // The abscissae stay in the given order, so values[i] of a later component call belongs to the
    // same point i.
    for (int i = 0; i < npts; i++)
        t[i] = values[i];
    memset(f, 0, (size_t)npts * (size_t)p->nval * sizeof(double));
    vis_tcurveimpl::freePoints(p);
    p->t = t;
    p->f = f;
    p->npts = npts;
}

void vis_TCurveNum(vis_TCurve* p, int* npts)
{
    if (p->type == 0)
        *npts = p->npts;
}

namespace vis_tcurveimpl
{
template <class T> void indep(vis_TCurve* p, int n, const int* pts, T* t, const char* name)
{
    if (!checkList(p, n, name))
        return;
    for (int k = 0; k < n; k++)
    {
        if (!pointOk(p, k, pts, name))
            return;
        t[k] = (T)p->t[pts[k] - 1];
    }
}

template <class T> void dep(vis_TCurve* p, int n, const int* pts, T* f, const char* name)
{
    if (!checkList(p, n, name))
        return;
    for (int k = 0; k < n; k++)
    {
        if (!pointOk(p, k, pts, name))
            return;
        // Output rows follow the list, not the table: with nval 2, pts[0] = 3 copies elements 4
        // and 5 to f[0] and f[1].
        for (int c = 0; c < p->nval; c++)
            f[(int64_t)k * p->nval + c] = (T)p->f[(int64_t)(pts[k] - 1) * p->nval + c];
    }
}

template <class T> void setDep(vis_TCurve* p, int n, const int* pts, const T* f, const char* name)
{
    if (!checkList(p, n, name))
        return;
    for (int k = 0; k < n; k++)
    {
        if (!pointOk(p, k, pts, name))
            return;
        for (int c = 0; c < p->nval; c++)
            p->f[(int64_t)(pts[k] - 1) * p->nval + c] = f[(int64_t)k * p->nval + c];
    }
}
} // namespace vis_tcurveimpl

void vis_TCurveIndep(vis_TCurve* p, int n, const int* pts, float* t)
{
    vis_tcurveimpl::indep(p, n, pts, t, "vis_TCurveIndep");
}

void vis_TCurveIndepdv(vis_TCurve* p, int n, const int* pts, double* t)
{
    vis_tcurveimpl::indep(p, n, pts, t, "vis_TCurveIndepdv");
}

void vis_TCurveDep(vis_TCurve* p, int n, const int* pts, float* f)
{
    vis_tcurveimpl::dep(p, n, pts, f, "vis_TCurveDep");
}

void vis_TCurveDepdv(vis_TCurve* p, int n, const int* pts, double* f)
{
    vis_tcurveimpl::dep(p, n, pts, f, "vis_TCurveDepdv");
}

void vis_TCurveSetDep(vis_TCurve* p, int n, const int* pts, const float* f)
{
    vis_tcurveimpl::setDep(p, n, pts, f, "vis_TCurveSetDep");
}

void vis_TCurveSetDepdv(vis_TCurve* p, int n, const int* pts, const double* f)
{
    vis_tcurveimpl::setDep(p, n, pts, f, "vis_TCurveSetDepdv");
}

void vis_TCurveEvaldv(vis_TCurve* p, int n, const double* x, double* f)
{
    if (!vis_tcurveimpl::hasPoints(p, "vis_TCurveEvaldv"))
        return;
    for (int k = 0; k < n; k++)
    {
        double* out = f + (int64_t)k * p->nval;
        vis_tcurveimpl::evalRaw(p, x[k], out);
        vis_tcurveimpl::finish(p, out);
    }
}

void vis_TCurveEval(vis_TCurve* p, int n, const float* x, float* f)
{
    if (!vis_tcurveimpl::hasPoints(p, "vis_TCurveEval") || !p->work)
        return;
    for (int k = 0; k < n; k++)
    {
        // The calculation stays in double until after shift and scale, and only the result is
        // narrowed to float.
        vis_tcurveimpl::evalRaw(p, x[k], p->work);
        vis_tcurveimpl::finish(p, p->work);
        for (int c = 0; c < p->nval; c++)
            f[(int64_t)k * p->nval + c] = (float)p->work[c];
    }
}

void vis_TCurveMerge(vis_TCurve* p, int num, vis_TCurve* curves[])
{
    const char* name = "vis_TCurveMerge";
    if (p->type != 0)
    {
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError(name, SYS_ERROR_OPERATION, "");
        return;
    }
    int64_t total = 0, gathered = 0;
    for (int j = 0; j < num; j++)
    {
        total += curves[j]->nval;
        gathered += curves[j]->npts;
    }
    // The curves are laid side by side, so their nval must add up to that of p, which is fixed
    // beforehand by vis_TCurveDef. Curves of 1 and 2 values need p->nval = 3.
    if (num < 1 || total != p->nval)
    {
        p->ierr = SYS_ERROR_OPERATION;
        vis_tcurveimpl::report(name, SYS_ERROR_OPERATION, "num= %d", num);
        return;
    }
    double* t = (double*)vut_mallocMem((uint64_t)(gathered > 0 ? gathered : 1) * sizeof(double));
    if (!t)
    {
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    int m = 0;
    for (int j = 0; j < num; j++)
    {
        const vis_TCurve* c = curves[j];
        if (c->npts == 0)
            continue;
        bool constant = c->npts == 2;
        /* a two-point curve is constant only when its two points agree in
           every component */
        for (int k = 0; constant && k < c->nval; k++)
            if (c->f[k] != c->f[c->nval + k])
                constant = false;
        if (constant)
        {
            // One abscissa is enough for a constant curve, and it keeps the merge from ending up
            // without points when all curves are constant.
            t[m++] = c->t[0];
            continue;
        }
        // A run of equal abscissae adds one entry, its last.
        for (int i = 0; i < c->npts; i++)
            if (i + 1 >= c->npts || c->t[i] != c->t[i + 1])
                t[m++] = c->t[i];
    }
    int* order = (int*)vut_mallocMem((uint64_t)(m > 0 ? m : 1) * sizeof(int));
    double* f = (double*)vut_mallocMem((uint64_t)(m > 0 ? m : 1) * (uint64_t)p->nval * sizeof(double));
    if (!order || !f)
    {
        vut_freeMem(t);
        if (order)
            vut_freeMem(order);
        if (f)
            vut_freeMem(f);
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    for (int i = 0; i < m; i++)
        order[i] = i;
    if (m > 1)
        vut_heapSortDouble(m, t, order);
    int kept = 0;
    // Removes repeats in place, which works because kept never passes i: 0, 1, 1, 2 becomes 0, 1,
    // 2. The comparison is exact, so abscissae that differ by rounding stay separate points.
    for (int i = 0; i < m; i++)
        if (kept == 0 || t[i] != t[kept - 1])
            t[kept++] = t[i];
    memset(f, 0, (size_t)(kept > 0 ? kept : 1) * (size_t)p->nval * sizeof(double));
    for (int i = 0; i < kept; i++)
    {
        // base is the first column of curve j; for widths 1, 2, 1 it runs 0, 1, 3. Curves without
        // points keep the zeros from memset.
        int base = 0;
        for (int j = 0; j < num; j++)
        {
            vis_TCurve* c = curves[j];
            double* out = f + (int64_t)i * p->nval + base;
            if (c->npts > 0)
            {
                vis_tcurveimpl::evalRaw(c, t[i], out);
                vis_tcurveimpl::finish(c, out);
            }
            base += c->nval;
        }
    }
    // The table holds values with the source curves' shift and scale already applied; the factors
    // of p are not reset and act on top when p is evaluated. If no curve had points, kept is 0 and
    // setTable reports the error. It copies t and f, so both are freed here.
    vis_tcurveimpl::setTable(p, kept, NULL, NULL, t, f, name);
    vut_freeMem(order);
    vut_freeMem(f);
    vut_freeMem(t);
}

void vis_TCurveIndepEqual(vis_TCurve* p, int n, const float* t, int* flag)
{
    *flag = 0;
    if (n != p->npts)
        return;
    // The tolerance is absolute. A table loaded from the same ascending floats matches; one
    // holding the double 0.1 does not match the float 0.1, which is about 1.5e-9 off.
    for (int i = 0; i < n; i++)
        if (fabs(p->t[i] - (double)t[i]) > 1e-12)
            return;
    *flag = 1;
}

void vis_TCurveSetId(vis_TCurve* p, int id)
{
    p->tid = id;
}

void vis_TCurveGetId(vis_TCurve* p, int* id)
{
    *id = p->tid;
}

void vis_TCurveSetName(vis_TCurve* p, const char* name)
{
    if (!p->name)
    {
        p->name = (char*)vut_mallocMem(81);
        if (!p->name)
        {
            p->ierr = SYS_ERROR_MEMORY;
            return;
        }
    }
    // strncpy adds no terminator when the name has 80 or more characters, so the last byte is set
    // by hand. The buffer is reused for later names.
    strncpy(p->name, name, 80);
    p->name[80] = 0;
}

void vis_TCurveGetName(vis_TCurve* p, char* name)
{
    strcpy(name, p->name ? p->name : "");
}

void vis_TCurvePrint(vis_TCurve* p)
{
    FILE* out = vut_getErrorFile();
    fprintf(out, "\n TCurve Object:\n");
    fprintf(out, " ierr  = %d\n", p->ierr);
    fprintf(out, " type  = %d\n", p->type);
    fprintf(out, " nval  = %d\n", p->nval);
    fprintf(out, " npts  = %d\n", p->npts);
    fprintf(out, " scale   = %e\n", p->scale);
    fprintf(out, " shift   = %e\n", p->shift);
    fprintf(out, " divisor = %e\n", p->divisor);
    fprintf(out, " offset  = %e\n", p->offset);
    fprintf(out, " tid     = %d\n", p->tid);
    if (p->name)
        fprintf(out, " name     = %s\n", p->name);
    else
        fprintf(out, " name     = NULL\n");
    // Prints the stored numbers without the factors, counting from 0 where the point queries count
    // from 1.
    for (int i = 0; i < p->npts; i++)
    {
        fprintf(out, "t[%d]= %e, f=", i, p->t[i]);
        for (int c = 0; c < p->nval; c++)
            fprintf(out, " %e", p->f[(int64_t)i * p->nval + c]);
        fprintf(out, "\n");
    }
}
