/*
 * Finds points that coincide, within a tolerance, with given positions or with one another.
 * Setting a coordinate source projects its points on one direction and sorts them; both searches
 * then pick a start position in that order and let scan walk outward from it, handing answers to
 * the id callback. The source and the id callback have to be set before a search can give answers.
 * Tolerance and filter are read during the search, so either may change without sorting again.
 */
#include "vis_pntloc.h"

#include "vut_err.h"
#include "vut_mem.h"
#include "vut_sort.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace vis_pntlocimpl
{
// Keeps only the latest code in the object; vis_PntLocError reads and clears it.
void fail(vis_PntLoc* pl, const char* name, int code, const char* text)
{
    pl->ierr = code;
    vut_reportError(name, code, text);
}

// Double precision coordinates are narrowed to float here, so projections and comparisons work on
// the same rounded values whichever callback supplies them.
void coords(const vis_PntLoc* pl, int id, float x[3])
{
    if (pl->coordfun)
    {
        float f[1][3];
        pl->coordfun(pl->coordobj, 1, &id, f);
        x[0] = f[0][0];
        x[1] = f[0][1];
        x[2] = f[0][2];
        return;
    }
    double d[1][3];
    pl->coordfundv(pl->coordobj, 1, &id, d);
    x[0] = (float)d[0][0];
    x[1] = (float)d[0][1];
    x[2] = (float)d[0][2];
}

float project(const vis_PntLoc* pl, const float x[3])
{
    return pl->dir[0] * x[0] + pl->dir[1] * x[1] + pl->dir[2] * x[2];
}

bool accepted(const vis_PntLoc* pl, int id)
{
    if (!pl->filterfun)
        return true;
    // Preset to 1, so a filter that leaves the flag alone accepts the point.
    int flag = 1;
    pl->filterfun(pl->filterobj, id, &flag);
    return flag != 0;
}

// Tests a box, not a sphere: with tol 0.001, a point off by 0.0009 in each coordinate matches
// although it is about 0.00156 away.
bool near(const vis_PntLoc* pl, const float p[3], const float q[3])
{
    return fabsf(p[0] - q[0]) <= pl->tol && fabsf(p[1] - q[1]) <= pl->tol &&
           fabsf(p[2] - q[2]) <= pl->tol;
}

double dist(const float p[3], const float q[3])
{
    double dx = (double)p[0] - q[0], dy = (double)p[1] - q[1], dz = (double)p[2] - q[2];
    return sqrt(dx * dx + dy * dy + dz * dz);
}

// A zero vector is left as it is. That happens when there is one point or all coincide: every
// projection is then 0, the window takes in all points and near alone decides.
void normalize(double d[3])
{
    double len = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (len != 0.0)
        for (int k = 0; k < 3; k++)
            d[k] /= len;
}

/* Sorts the points of the coordinate source in next (its count, object and
   function, one of the two set). Only a build that succeeds replaces the
   object's source, direction and arrays: a refused one leaves the earlier
   search as it was, its count matching its arrays. */
void build(vis_PntLoc* pl, const char* name, const vis_PntLoc& next)
{
    if (!next.coordobj || (!next.coordfun && !next.coordfundv))
    {
        fail(pl, name, SYS_ERROR_NULLOBJECT, "get_coord_obj");
        return;
    }
    // Work goes on in a copy, because coords and project need the new source and direction while
    // pl still holds the earlier ones.
    vis_PntLoc t = next;
    int n = t.n;
    int* ids = (int*)vut_mallocMem((uint64_t)n * sizeof(int));
    float* proj = ids ? (float*)vut_mallocMem((uint64_t)n * sizeof(float)) : NULL;
    if (!proj)
    {
        if (ids)
            vut_freeMem(ids);
        fail(pl, name, SYS_ERROR_MEMORY, "");
        return;
    }
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    // First of two passes over the source: the bounding box gives the direction, which must be
    // known before anything can be projected.
    for (int i = 1; i <= n; i++)
    {
        float x[3];
        coords(&t, i, x);
        for (int k = 0; k < 3; k++)
        {
            if (i == 1 || x[k] < lo[k])
                lo[k] = x[k];
            if (i == 1 || x[k] > hi[k])
                hi[k] = x[k];
        }
    }
    double d[3] = {(double)hi[0] - lo[0], (double)hi[1] - lo[1], (double)hi[2] - lo[2]};
    normalize(d);
    /* slightly off the diagonal, so that a regular grid does not project
       whole rows onto one value */
    d[0] *= 1.012;
    d[1] *= 1.023;
    d[2] *= 1.034;
    normalize(d);
    for (int k = 0; k < 3; k++)
        t.dir[k] = (float)d[k];
    for (int i = 1; i <= n; i++)
    {
        float x[3];
        coords(&t, i, x);
        ids[i - 1] = i;
        proj[i - 1] = project(&t, x);
    }
    // ids has to be reordered along with proj, since scan takes the point number and its
    // projection from the same position.
    vut_heapSortFloat(n, proj, ids);
    if (pl->ids)
        vut_freeMem(pl->ids);
    if (pl->proj)
        vut_freeMem(pl->proj);
    pl->n = n;
    pl->coordobj = t.coordobj;
    pl->coordfun = t.coordfun;
    pl->coordfundv = t.coordfundv;
    for (int k = 0; k < 3; k++)
        pl->dir[k] = t.dir[k];
    pl->ids = ids;
    pl->proj = proj;
}

/* One of fun and fundv is given: the source replaces the earlier one only
   when its points could be sorted. */
void setSource(vis_PntLoc* pl, const char* name, int n, vis_PntLocCoordFunc fun,
               vis_PntLocCoordFuncdv fundv, void* obj)
{
    if (n < 1)
    {
        fail(pl, name, SYS_ERROR_VALUE, "");
        return;
    }
    // Starts from the current object so that tolerance, filter and id callback carry over; only
    // the source fields differ.
    vis_PntLoc next = *pl;
    next.n = n;
    next.coordobj = obj;
    next.coordfun = fun;
    next.coordfundv = fundv;
    build(pl, name, next);
}

/* Best point around the sorted positions: the window covers projections
   within w of centre, from start upwards and from start - 1 downwards.
   self (a point number) is never a candidate. Returns the best point or 0. */
int scan(const vis_PntLoc* pl, int type, int start, float centre, const float q[3], int self)
{
    // Points within tol in each coordinate differ in projection by at most sqrt(3) * tol along a
    // unit direction. For tol 0.001 that is about 0.001732 against a window of 0.002001, which
    // leaves room for float rounding.
    float w = 2.001f * pl->tol;
    int best = 0;
    double bestd = 0.0;
    for (int dirn = 0; dirn < 2; dirn++)
    {
        for (int pos = dirn == 0 ? start : start - 1; pos >= 0 && pos < pl->n;
             pos += dirn == 0 ? 1 : -1)
        {
            float off = dirn == 0 ? pl->proj[pos] - centre : centre - pl->proj[pos];
            // Projections ascend, so nothing further in this direction can come back into the
            // window.
            if (off > w)
                break;
            int id = pl->ids[pos];
            if (id == self || !accepted(pl, id))
                continue;
            // Only a lower number can still win for type 2, so the coordinate callback is spared.
            if (type == 2 && best && id > best)
                continue;
            float p[3];
            coords(pl, id, p);
            if (!near(pl, p, q))
                continue;
            // First found follows the walk: upwards from start, then downwards, so it need not be
            // the nearest.
            if (type == 3)
                return id;
            double dd = dist(p, q);
            // On equal distances type 1 keeps the point met first.
            if (!best || (type == 1 && dd < bestd) || (type == 2 && id < best))
            {
                best = id;
                bestd = dd;
            }
        }
    }
    return best;
}
} // namespace vis_pntlocimpl

vis_PntLoc* vis_PntLocBegin(void)
{
    vis_PntLoc* pl = (vis_PntLoc*)vut_mallocMem(sizeof(vis_PntLoc));
    if (!pl)
    {
        vut_reportError("PntLoc", SYS_ERROR_MEMORY, "Creation Failure");
        return NULL;
    }
    // Zeroing leaves n at 0 and the callbacks unset, the state in which SearchId refuses to run.
    memset(pl, 0, sizeof(*pl));
    pl->tol = 0.001f;
    return pl;
}

// Frees the object and its two arrays; the objects passed along with the callbacks stay with the
// caller.
void vis_PntLocEnd(vis_PntLoc* pl)
{
    if (!pl)
        return;
    if (pl->ids)
        vut_freeMem(pl->ids);
    if (pl->proj)
        vut_freeMem(pl->proj);
    vut_freeMem(pl);
}

int vis_PntLocError(vis_PntLoc* pl)
{
    int code = pl->ierr;
    pl->ierr = SYS_ERROR_NONE;
    return code;
}

void vis_PntLocSetTol(vis_PntLoc* pl, float tol)
{
    pl->tol = tol;
}

void vis_PntLocSetCoordFunc(vis_PntLoc* pl, int n, vis_PntLocCoordFunc fun, void* obj)
{
    vis_pntlocimpl::setSource(pl, "vis_PntLocSetCoordFunc", n, fun, NULL, obj);
}

void vis_PntLocSetCoordFuncdv(vis_PntLoc* pl, int n, vis_PntLocCoordFuncdv fun, void* obj)
{
    vis_pntlocimpl::setSource(pl, "vis_PntLocSetCoordFuncdv", n, NULL, fun, obj);
}

// A NULL fun turns filtering off.
void vis_PntLocSetFilterFunc(vis_PntLoc* pl, vis_PntLocFilterFunc fun, void* obj)
{
    pl->filterfun = fun;
    pl->filterobj = obj;
}

void vis_PntLocSetIdFunc(vis_PntLoc* pl, vis_PntLocIdFunc fun, void* obj)
{
    if (!fun || !obj)
    {
        vis_pntlocimpl::fail(pl, "vis_PntLocSetIdFunc", SYS_ERROR_NULLOBJECT, "");
        return;
    }
    pl->idfun = fun;
    pl->idobj = obj;
}

void vis_PntLocSearchId(vis_PntLoc* pl, int type, int num, float (*x)[3])
{
    const char* fn = "vis_PntLocSearchId";
    if (type < 1 || type > 3)
    {
        char text[32];
        snprintf(text, sizeof(text), "type= %d", type);
        vis_pntlocimpl::fail(pl, fn, SYS_ERROR_ENUM, text);
        return;
    }
    if (pl->n == 0 || !pl->ids)
    {
        vis_pntlocimpl::fail(pl, fn, SYS_ERROR_OPERATION, "");
        return;
    }
    if (!pl->idfun)
    {
        vis_pntlocimpl::fail(pl, "vis_PntLoc_SearchVpId", SYS_ERROR_NULLOBJECT, "");
        return;
    }
    for (int k = 0; k < num; k++)
    {
        // Each query is first answered with 0 and, on a match, again with the point, so the
        // receiver must let the later answer replace the earlier one. Queries are numbered from 1.
        pl->idfun(pl->idobj, k + 1, 0);
        float pq = vis_pntlocimpl::project(pl, x[k]);
        int m = 0;
        vut_bsearchFloat(pl->n, pl->proj, &m, pq);
        /* the window is centred on the query itself: a point within the
           tolerance lies within it however far the nearest projection is */
        int best = vis_pntlocimpl::scan(pl, type, m, pq, x[k], 0);
        if (best)
            pl->idfun(pl->idobj, k + 1, best);
    }
}

// Reports for each point another one that coincides with it, in order of projection rather than of
// number. If only 3 and 7 coincide, 3 gets 7 and 7 gets 3. Unlike SearchId, an unknown type counts
// as 1 and an object without points returns quietly.
void vis_PntLocFindDupe(vis_PntLoc* pl, int type)
{
    if (!pl->idfun)
    {
        vis_pntlocimpl::fail(pl, "vis_PntLocFindDupe", SYS_ERROR_NULLOBJECT, "");
        return;
    }
    if (pl->n == 0 || !pl->ids)
        return;
    if (type != 2 && type != 3)
        type = 1;
    for (int i = 0; i < pl->n; i++)
    {
        int p = pl->ids[i];
        pl->idfun(pl->idobj, p, 0);
        // A point the filter leaves out keeps the answer 0 and is not offered as a partner either.
        if (!vis_pntlocimpl::accepted(pl, p))
            continue;
        float x[3];
        vis_pntlocimpl::coords(pl, p, x);
        // The upward walk begins just after the point; the downward one begins at the point
        // itself, which self makes scan pass over.
        int best = vis_pntlocimpl::scan(pl, type, i + 1, pl->proj[i], x, p);
        if (best)
            pl->idfun(pl->idobj, p, best);
    }
}
