/* Spatial derivatives of a node or element-node state over the elements. */
#include "vis_deriv.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_state_impl.h"
#include "vis_stateops.h"
#include "vut_err.h"

#include <string.h>

#include <vector>

namespace vis_statederiv
{
// Number of natural directions of a shape, which picks the derivative service: shapes 2 and 3 give
// 2, shapes 4 to 7 give 3. A result of -1, also given for numbers outside the table, makes the
// caller pass over the element.
int shapeDim(int shape)
{
    static const int dims[10] = {0, 1, 2, 2, 3, 3, 3, 3, -1, -1};
    return shape >= 0 && shape <= 9 ? dims[shape] : -1;
}

/* values per point of the source and data type of the result, by func */
const int SOURCE_VALUES[5] = {1, 3, 3, 3, 3};
// Read together with SOURCE_VALUES by the same func: 0 takes a scalar to its gradient, 1 a vector
// to its divergence, 2 to its curl, 3 to its symmetric gradient and 4 to its full gradient. A new
// func needs an entry in both tables and a wider range check.
const int RESULT_TYPE[5] = {SYS_VECTOR, SYS_SCALAR, SYS_VECTOR, SYS_TENSOR, SYS_GENERALTENSOR};

/* the result of func at one point from n nodes' values v and derivatives d */
void evaluate(int func, int n, const float* v, const float (*d)[3], double* r)
{
    // Nine places are cleared whatever func is, so r must have room for nine even where one is
    // used.
    for (int j = 0; j < 9; j++)
        r[j] = 0.0;
    for (int k = 0; k < n; k++)
    {
        const double nx = d[k][0], ny = d[k][1], nz = d[k][2];
        if (func == 0)
        {
            // A scalar source packs one value a node, so this must be settled before the reads of
            // three a node below.
            const double t = v[k];
            r[0] += t * nx;
            r[1] += t * ny;
            r[2] += t * nz;
            continue;
        }
        const double ux = v[3 * k], uy = v[3 * k + 1], uz = v[3 * k + 2];
        switch (func)
        {
        case 1:
            r[0] += ux * nx + uy * ny + uz * nz;
            break;
        case 2:
            // For the field (-y, x, 0) the third sum gives 1 - (-1) = 2, the curl about z.
            r[0] += ny * uz - nz * uy;
            r[1] += nz * ux - nx * uz;
            r[2] += nx * uy - ny * ux;
            break;
        case 3:
            // The order is xx, yy, zz, xy, yz, zx. The halves make the shear terms tensor
            // components: ux = 0.2 y alone gives 0.1 in r[3].
            r[0] += ux * nx;
            r[1] += uy * ny;
            r[2] += uz * nz;
            r[3] += 0.5 * (uy * nx + ux * ny);
            r[4] += 0.5 * (uz * ny + uy * nz);
            r[5] += 0.5 * (ux * nz + uz * nx);
            break;
        default:
        {
            // The rows follow the component and the columns the direction: r[1] is the derivative
            // of ux along y, r[3] that of uy along x.
            const double u[3] = {ux, uy, uz}, g[3] = {nx, ny, nz};
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++)
                    r[3 * i + j] += u[i] * g[j];
            break;
        }
        }
    }
}
} // namespace vis_statederiv

// For each element of s, gathers node coordinates and source values, evaluates func at the
// element's nodes or its centre, then scales, combines and stores the result. An element source
// gives values for its own nodes, a node source is read through the element's node list.
void vis_StateDerivative(vis_State* s, int oper, int func, vis_State* source, vis_Group* group,
                         float factor)
{
    const char* name = "vis_StateDerivative";
    if (s->sectioned && s->section == 0)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Single section required");
        return;
    }
    if (oper < 0 || oper > 4)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_ENUM, "oper= %d", oper);
        return;
    }
    if (func < 0 || func > 4)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_ENUM, "func= %d", func);
        return;
    }
    // Both sides must suit func, and the work is real: s may not be complex and a source read must
    // give one number a value.
    if (source->nderive != vis_statederiv::SOURCE_VALUES[func] ||
        s->datatype != vis_statederiv::RESULT_TYPE[func] || s->complex || source->nrc != 1)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "");
        return;
    }
    if (group && vis_GroupCheck(group, s->nument, s->parenttype, 0, &s->ierr))
    {
        vis_stateimpl::report(name, s->ierr, "Group object");
        return;
    }
    // The sums in evaluate() run over the element's nodes, so an element source must hold a value
    // at each of them.
    if (source->parenttype == SYS_ELEM && source->childtype != 1)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Improper element entity type");
        return;
    }
    if (source->parenttype != SYS_NODE && source->parenttype != SYS_ELEM)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Improper entity type");
        return;
    }
    if (s->parenttype != SYS_ELEM)
        return;
    if (!s->gridfun)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return;
    }
    int maxnode = 0;
    vis_GridFunMaxElemNode(s->gridfun, &maxnode);
    if (maxnode < 1)
        return;
    const int nsrc = source->nderive;
    // Covers nine results at each node as well as everything the store may take from r. With 8
    // nodes and maxdatasize 48 this is 72 + 96 + 16 = 184.
    const size_t room =
        (size_t)maxnode * 9 + (size_t)(s->maxdatasize > 0 ? s->maxdatasize : 9) * 2 + 16;
    std::vector<int> nodes((size_t)maxnode + 1);
    std::vector<float> x((size_t)maxnode * 3), v((size_t)maxnode * nsrc * 2 + 16),
        d((size_t)maxnode * 3), nat((size_t)maxnode * 3 + 3);
    std::vector<double> r(room), t(room);
    for (int id = 1; id <= s->nument; id++)
    {
        if (group && !vis_GroupFlag(group, id))
            continue;
        int shape = 0, maxi = 0, maxj = 0, maxk = 0, n = 0;
        vis_GridFunTopology(s->gridfun, id, &shape, &maxi, &maxj, &maxk);
        vis_GridFunElemNode(s->gridfun, id, &n, nodes.data());
        const int dim = vis_statederiv::shapeDim(shape);
        /* polygons and polyhedra have no derivative service */
        if (n < 1 || n > maxnode || dim < 0)
            continue;
        vis_GridFunCoords(s->gridfun, n, nodes.data(), (float(*)[3])x.data());
        // A value the read leaves unwritten then counts as 0 and not as that of the element
        // before.
        std::fill(v.begin(), v.end(), 0.0f);
        if (source->parenttype == SYS_NODE)
            vis_StateData(source, n, nodes.data(), v.data());
        else
        {
            if (id > source->nument)
                continue;
            int ndat = 0, nchild = 0, nsec = 0;
            vis_StateDataNum(source, id, &ndat, &nchild, &nsec);
            if (ndat <= 0 || (size_t)ndat > v.size())
                continue;
            vis_StateData(source, 1, &id, v.data());
        }
        // One point at the centre, or with childtype 1 as many as the element has nodes, each at
        // that node's natural coordinates.
        int points = 1;
        if (s->childtype == 1)
        {
            points = n;
            vis_ElemNatCoordsf(shape, maxi, maxj, maxk, (float(*)[3])nat.data());
        }
        else
            vis_ShapeCenterNatf(shape, nat.data());
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(s, id, &ndat, &nchild, &nsec);
        std::fill(r.begin(), r.end(), 0.0);
        for (int p = 0; p < points; p++)
        {
            const float* at = nat.data() + (size_t)p * 3;
            // Shapes of dimension 0 reach none of the calls below, so their derivatives stay 0 and
            // so does the result.
            std::fill(d.begin(), d.end(), 0.0f);
            float (*dd)[3] = (float(*)[3])d.data();
            if (dim == 3)
                vis_ElemGlobalDerivs3Df(shape, maxi, maxj, maxk, (const float(*)[3])x.data(), at,
                                        dd);
            else if (dim == 2)
                vis_ElemGlobalDerivsSurff(shape, maxi, maxj, (const float(*)[3])x.data(), at, dd);
            else if (dim == 1)
                vis_LineGlobalDerivsf(n, (const float(*)[3])x.data(), dd, at[0]);
            double one[9];
            vis_statederiv::evaluate(func, n, v.data(), dd, one);
            // Only the nval numbers of the result type are kept, packed by point: with nval 6,
            // point 2 starts at 12.
            for (int j = 0; j < s->nval; j++)
                r[(size_t)p * s->nval + j] = one[j];
        }
        /* the store takes every number the element holds */
        size_t count = (size_t)points * s->nval;
        // The places beyond the computed ones are 0 in r. With 24 computed and 30 held, the last 6
        // are stored as 0 for oper 0, while oper 1 and 2 keep what s had there.
        if (ndat > 0 && (size_t)ndat > count && (size_t)ndat <= room)
            count = (size_t)ndat;
        if (factor != 1.0f)
            for (size_t i = 0; i < count; i++)
                r[i] *= (double)factor;
        // The old value is the left operand, as in combine() of the state arithmetic. The range
        // check above leaves just oper 4, division, for the default case.
        if (oper != 0)
        {
            std::fill(t.begin(), t.end(), 0.0);
            vis_StateDatadv(s, 1, &id, t.data());
            for (size_t i = 0; i < count; i++)
            {
                switch (oper)
                {
                case 1:
                    r[i] = t[i] + r[i];
                    break;
                case 2:
                    r[i] = t[i] - r[i];
                    break;
                case 3:
                    r[i] = t[i] * r[i];
                    break;
                default:
                    r[i] = t[i] / r[i];
                    break;
                }
            }
        }
        vis_StateSetDatadv(s, id, r.data());
    }
}
