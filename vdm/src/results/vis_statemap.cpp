/* Mapping a state between nodes, elements and element nodes, midside
   values of quadratic edges, and double element reads. */
#include "vis_gridfun.h"
#include "vis_gridpoint.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_intrule.h"
#include "vis_jacobian.h"
#include "vis_measure.h"
#include "vis_natcoords.h"
#include "vis_owncode.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vis_state_impl.h"
#include "vis_stateops.h"
#include "vut_err.h"

#include <math.h>
#include <string.h>

#include <vector>

namespace vis_stateimpl
{
/* defined with the element reads */
int shapeDimension(int shape);
// The callers below pass w zeroed with room for m + 1 numbers and use the first m as factors on
// the nodal values.
void weightsAt(int shape, int maxi, int maxj, int maxk, const int* nodes, int m,
               const double rst[3], double* w);
} // namespace vis_stateimpl

namespace vis_statemap
{
// One element's topology and connectivity, refilled by readElem so that a loop can reuse the
// vector. Only the first n entries of nodes are valid; the vector is sized for the largest element
// in the mesh.
struct Elem
{
    int shape = 0, maxi = 0, maxj = 0, maxk = 0, n = 0;
    std::vector<int> nodes;
};

// False means the mesh has no element nodes or the element's node count is out of range; callers
// then leave the element out. On true, n lies between 1 and the mesh maximum.
bool readElem(vis_GridFun* gf, int id, Elem* e)
{
    int maxnode = 0;
    vis_GridFunMaxElemNode(gf, &maxnode);
    if (maxnode < 1)
        return false;
    e->nodes.assign((size_t)maxnode + 1, 0);
    vis_GridFunTopology(gf, id, &e->shape, &e->maxi, &e->maxj, &e->maxk);
    vis_GridFunElemNode(gf, id, &e->n, e->nodes.data());
    return e->n > 0 && e->n <= maxnode;
}

/* m points of c numbers reduced to one set by the element-value code */
void reduce(int code, const Elem& e, int m, int c, const double* block, double* out)
{
    // Without points the result is zeros, which also keeps the mean from dividing by zero.
    if (m <= 0)
    {
        for (int j = 0; j < c; j++)
            out[j] = 0.0;
        return;
    }
    // Code 13 evaluates the shape functions at the element centre. That needs one value per node
    // and a shape with a dimension; otherwise code 13 falls through to the plain mean below.
    if (code == 13 && vis_stateimpl::shapeDimension(e.shape) > 0 && m == e.n)
    {
        double rst[3] = {0, 0, 0};
        vis_ShapeCenterNat(e.shape, rst);
        std::vector<double> w((size_t)m + 1, 0.0);
        vis_stateimpl::weightsAt(e.shape, e.maxi, e.maxj, e.maxk, e.nodes.data(), m, rst,
                                 w.data());
        for (int j = 0; j < c; j++)
        {
            double r = 0.0;
            for (int k = 0; k < m; k++)
                r += w[(size_t)k] * block[(size_t)k * c + j];
            out[j] = r;
        }
        return;
    }
    for (int j = 0; j < c; j++)
    {
        // Starting from the first point spares the searches an artificial start value. It is also
        // the result for a code that none of the branches handles.
        double r = block[j];
        if (code == 8 || code == 13)
        {
            r = 0.0;
            for (int k = 0; k < m; k++)
                r += block[(size_t)k * c + j];
            r /= m;
        }
        else
            for (int k = 1; k < m; k++)
            {
                // For the values -5 and 3, code 9 gives -5 (smallest), 10 gives 3 (largest), 11
                // gives 3 (smallest magnitude) and 12 gives -5 (largest magnitude). The sign is
                // kept in the magnitude searches.
                const double x = block[(size_t)k * c + j];
                if ((code == 9 && x < r) || (code == 10 && x > r) ||
                    (code == 11 && fabs(x) < fabs(r)) || (code == 12 && fabs(x) > fabs(r)))
                    r = x;
            }
        out[j] = r;
    }
}

/* length, area or volume of the element taken as linear on its corners */
double measure(vis_GridFun* gf, const Elem& e)
{
    const int dim = vis_stateimpl::shapeDimension(e.shape);
    // Polygons and polyhedra have no fixed corner count, so they are measured from all their nodes
    // and return before the corner arrays of size 8 come into play.
    if (e.shape == SYS_SHAPE_POLYGON || e.shape == SYS_SHAPE_POLYHEDRON)
    {
        std::vector<double> x((size_t)e.n * 3);
        vis_GridFunCoordsdv(gf, e.n, e.nodes.data(), (double(*)[3])x.data());
        double v = 0.0;
        if (e.shape == SYS_SHAPE_POLYGON)
            vis_SurfArea(SYS_SHAPE_POLYGON, e.maxi, e.maxj, x.data(), &v);
        else
            vis_PolyhedronVolume(e.n, e.nodes.data(), x.data(), &v);
        return v;
    }
    // A point element counts as 1, so it still has a usable size as a weight.
    if (dim == 0)
        return 1.0;
    int nc = 0;
    vis_ShapeCornerNum(e.shape, e.maxi, &nc);
    // The arrays below hold eight corners. A count outside 1 to 8 gives 0, which elemToNode treats
    // as an element without weight.
    if (nc < 1 || nc > 8)
        return 0.0;
    int pos[8] = {0, 0, 0, 0, 0, 0, 0, 0}, ids[8];
    vis_ElemCornerNodes(e.shape, e.maxi, e.maxj, e.maxk, pos);
    for (int k = 0; k < nc; k++)
    {
        // pos holds zero-based places in the element's connectivity, not node ids, and is checked
        // before it is used as an index.
        if (pos[k] < 0 || pos[k] >= e.n)
            return 0.0;
        ids[k] = e.nodes[(size_t)pos[k]];
    }
    double x[8][3];
    vis_GridFunCoordsdv(gf, nc, ids, x);
    double v = 0.0;
    if (dim == 1)
        vis_LineLength(2, &x[0][0], &v);
    else if (dim == 2)
        vis_SurfArea(e.shape, 0, 0, &x[0][0], &v);
    else
    {
        int np = 0;
        vis_SolidRuleNum(2, e.shape, &np);
        // Sums the Jacobian determinant times the three weights over the integration points. The
        // shape functions are asked for with zero orders, so only the corner nodes enter and dN
        // needs no more than eight rows.
        for (int i = 0; i < np; i++)
        {
            double p[3], w[3], dN[8][3], J[9], det = 0.0;
            vis_SolidGaussPoint(e.shape, i, np, p, w);
            vis_ElemShapeFunc3D(2, e.shape, 0, 0, 0, p, NULL, &dN[0][0]);
            vis_ElemJacobian(nc, dN, x, J);
            vut_invMat3d(1, J, NULL, &det);
            v += det * w[0] * w[1] * w[2];
        }
    }
    /* a collapsed element integrates to round-off, not to an exact zero */
    double lo[3] = {x[0][0], x[0][1], x[0][2]}, hi[3] = {x[0][0], x[0][1], x[0][2]};
    for (int k = 1; k < nc; k++)
        for (int d = 0; d < 3; d++)
        {
            lo[d] = x[k][d] < lo[d] ? x[k][d] : lo[d];
            hi[d] = x[k][d] > hi[d] ? x[k][d] : hi[d];
        }
    // The diagonal of the corners' bounding box, raised to the element's dimension, gives a
    // tolerance that follows the model's length unit. For a solid with diagonal 10, a volume up to
    // 1e-12 * 1000 = 1e-9 counts as zero.
    const double size = sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                             (hi[2] - lo[2]) * (hi[2] - lo[2]));
    if (fabs(v) <= 1e-12 * pow(size, dim))
        return 0.0;
    return v;
}

// Compares exactly, without a tolerance, and is true for n = 0.
bool allZero(const double* v, int n)
{
    for (int i = 0; i < n; i++)
        if (v[i] != 0.0)
            return false;
    return true;
}

// Gives a buffer length for one element's values: twice the largest data size, or nine numbers per
// node, row and section if that is more, plus 16 spare. With 8 nodes, nrc 1 and one section the
// second bound is 72, hence at least 88. It also works before the state has a layout, when nval
// stands in for maxdatasize.
size_t room(vis_State* s)
{
    int maxnode = 0;
    if (s->gridfun)
        vis_GridFunMaxElemNode(s->gridfun, &maxnode);
    const size_t secs = (size_t)(s->maxsecs > 1 ? s->maxsecs : 1);
    size_t n = (size_t)(s->maxdatasize > 0 ? s->maxdatasize : s->nval) * 2;
    const size_t b = (size_t)(maxnode > 0 ? maxnode : 1) * (size_t)s->nrc * 9 * secs;
    return (n > b ? n : b) + 16;
}

// An id outside the state counts as having no data, so callers can pass node ids straight from the
// connectivity.
bool hasData(vis_State* s, int id)
{
    int f = 0;
    if (id >= 1 && id <= s->nument)
        vis_StateDataStat(s, 1, &id, &f);
    return f != 0;
}

// Fills an element or element node state from nodal values, or an element state from element node
// values. Each element is read whole, then either stored as it is or reduced to one set per
// section.
void nodeToElem(vis_State* s, vis_State* src, vis_Group* group)
{
    const vis_owncode::OwnCode<vis_State> own(s);
    // When all sections of the source are selected, their layout is copied to the destination
    // first, since the results are stored section by section below.
    if (src->sectioned && src->section == 0 && src->parenttype == SYS_ELEM)
    {
        vis_StateCopySect(s, src);
        if (s->ierr)
            return;
    }
    // A destination without a layout gets one here, before any element is stored. This must follow
    // the section copy.
    if (s->maxdatasize == 0)
        vis_StateClear(s);
    if (s->ierr)
        return;
    const bool nodeSrc = src->parenttype == SYS_NODE;
    // Numbers per node, counted in the source's derived form. vis_StateMap has already checked
    // that this matches the components the destination stores.
    const int c = src->nrc * src->nderive;
    const size_t big = room(s) + room(src);
    std::vector<double> v(big), r(big);
    Elem e;
    for (int id = 1; id <= s->nument; id++)
    {
        if (group && !vis_GroupFlag(group, id))
            continue;
        if (!readElem(s->gridfun, id, &e))
            continue;
        // With this setting an element is mapped only if it is fully covered: one node without
        // data in a node source is enough to leave it out.
        if (s->iparam17)
        {
            bool ok = true;
            if (nodeSrc)
                for (int k = 0; k < e.n && ok; k++)
                    ok = hasData(src, e.nodes[(size_t)k]);
            else
                ok = hasData(src, id);
            if (!ok)
                continue;
        }
        int nsec = 1;
        if (nodeSrc)
        {
            if ((size_t)e.n * c > big)
                continue;
            vis_StateDataElemNodedv(src, id, e.n, e.nodes.data(), v.data());
        }
        else
        {
            if (id > src->nument)
                continue;
            int ndat = 0, nchild = 0;
            vis_StateDataNum(src, id, &ndat, &nchild, &nsec);
            if (ndat <= 0 || (size_t)ndat > big)
                continue;
            vis_StateDatadv(src, 1, &id, v.data());
        }
        // An element node destination takes the values node by node, so nothing is reduced.
        if (s->childtype == 1)
        {
            vis_StateSetDatadv(s, id, v.data());
            continue;
        }
        const int m = nodeSrc ? e.n : (nsec > 0 ? (int)((size_t)e.n) : 0);
        // Input sections lie m * c numbers apart and results c apart. With 8 nodes and 6
        // components, the second section is read from 48 and written to 6.
        for (int sec = 0; sec < nsec; sec++)
            reduce(s->iparam6, e, m, c, v.data() + (size_t)sec * m * c, r.data() + (size_t)sec * c);
        vis_StateSetDatadv(s, id, r.data());
    }
}

// Loops over elements, not nodes: each element adds its values to the accumulators of its nodes,
// and a second loop finishes and stores the nodes. No node to element table is needed this way.
void elemToNode(vis_State* s, vis_State* src, vis_Group* group)
{
    const vis_owncode::OwnCode<vis_State> own(s);
    if (s->maxdatasize == 0)
        vis_StateClear(s);
    if (s->ierr)
        return;
    const int code = s->iparam7;
    const int c = src->nrc * src->nderive;
    const size_t nn = (size_t)s->nument + 1;
    // Indexed by node id from 1, so entry 0 stays unused. lo is a second accumulator that only
    // code 14 needs; for other codes it stays empty and is passed as NULL.
    std::vector<double> weight(nn, 0.0), acc(nn * (size_t)c, 0.0), lo;
    if (code == 14)
        lo.assign(nn * (size_t)c, 0.0);
    const size_t big = room(src) + room(s);
    std::vector<double> v(big);
    Elem e;
    for (int id = 1; id <= src->nument; id++)
    {
        if (group && !vis_GroupFlag(group, id))
            continue;
        if (s->iparam17 && !hasData(src, id))
            continue;
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(src, id, &ndat, &nchild, &nsec);
        if (ndat <= 0 || (size_t)ndat > big || !readElem(src->gridfun, id, &e))
            continue;
        vis_StateDatadv(src, 1, &id, v.data());
        double w = 1.0;
        if (code == 1)
        {
            const double size = measure(src->gridfun, e);
            /* an element of no size has no weight to give: leave it out
               instead of dividing by zero */
            if (!(fabs(size) > 0.0) || !isfinite(size))
                continue;
            // Smaller elements weigh more: a four-node element of area 2 gets 4 / 2 = 2, one of
            // area 0.5 gets 8.
            w = e.n / size;
        }
        // With this setting, elements whose numbers are all exactly zero do not take part, so they
        // do not pull a node's average down.
        if (s->iparam3 && allZero(v.data(), ndat))
            continue;
        const int points = ndat / c;
        for (int k = 0; k < e.n; k++)
        {
            const int node = e.nodes[(size_t)k];
            if (node < 1 || node > s->nument)
                continue;
            const double* contrib;
            // An element value goes unchanged to each of its nodes, while an element node state
            // gives each node its own set. Nodes beyond the stored points get nothing from this
            // element.
            if (src->childtype == 0)
                contrib = v.data();
            else if (k < points)
                contrib = v.data() + (size_t)k * c;
            else
                continue;
            double* t = acc.data() + (size_t)node * c;
            // A weight still at zero marks a node not reached before, so its accumulators are
            // started from this contribution. The test has to come before w is added.
            if (weight[(size_t)node] == 0.0)
                vis_StateMapStart(lo.empty() ? NULL : lo.data(), code, node * c, c, contrib, t);
            weight[(size_t)node] += w;
            vis_StateMapAccum(lo.empty() ? NULL : lo.data(), code, node * c, c, contrib, t, w);
        }
    }
    for (int node = 1; node <= s->nument; node++)
    {
        const double w = weight[(size_t)node];
        // A node that no element contributed to is not stored and so is not given a false zero.
        if (!(w > 0.0))
            continue;
        double* t = acc.data() + (size_t)node * c;
        for (int j = 0; j < c; j++)
        {
            // Codes 1 and 8 are averages and need the division by the summed weight. Code 14 is
            // the difference of its two accumulators; for other codes the accumulator is already
            // the result.
            if (code == 1 || code == 8)
                t[j] /= w;
            else if (code == 14)
                t[j] -= lo[(size_t)node * c + j];
        }
        vis_StateSetDatadv(s, node, t);
    }
}

// Values are combined component by component, which is right for real and imaginary parts but not
// for magnitude and phase: phases of 10 and 350 degrees would average to 180, though both point
// almost along 0. Derived quantities of complex data are refused as well. A real state passes at
// once.
bool complexFits(vis_State* s, const char* name)
{
    if (!s->complex)
        return true;
    if (s->complexmode != SYS_COMPLEX_REALIMAGINARY || s->magphase)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Map requires real/imaginary data");
        return false;
    }
    if (vis_stateimpl::deriving(s))
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Map requires no derived quantity");
        return false;
    }
    return true;
}
} // namespace vis_statemap

// Checks everything before the destination is touched, then hands over to nodeToElem or
// elemToNode. Values are read in the source's current derived form and stored as the destination's
// own components.
void vis_StateMap(vis_State* s, vis_State* source, vis_Group* group)
{
    const char* name = "vis_StateMap";
    if (s->parenttype != SYS_NODE && s->parenttype != SYS_ELEM)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Not node or element state");
        return;
    }
    const bool toElem = s->parenttype == SYS_ELEM;
    // The mesh and the group both belong to the side that holds elements, whichever direction the
    // mapping takes, so they are checked there.
    vis_State* elemSide = toElem ? s : source;
    if (group && vis_GroupCheck(group, elemSide->nument, SYS_ELEM, 0, &s->ierr))
    {
        vis_stateimpl::report(name, s->ierr, "Group object");
        return;
    }
    if (!elemSide->gridfun)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return;
    }
    if (!vis_statemap::complexFits(s, name))
        return;
    /* only node to element (or element node), element node to element and
       element (or element node) to node are mappings */
    const bool pairOk =
        (toElem && source->parenttype == SYS_NODE && (s->childtype == 0 || s->childtype == 1)) ||
        (toElem && source->parenttype == SYS_ELEM && source->childtype == 1 && s->childtype == 0) ||
        (!toElem && source->parenttype == SYS_ELEM);
    // Two states with the same parent and child type are refused first, even where the pair would
    // otherwise count as a mapping.
    if ((source->parenttype == s->parenttype && source->childtype == s->childtype) || !pairOk)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Non matching entity types");
        return;
    }
    // A source without a layout has nothing to map; this is a quiet return and not an error.
    if (source->maxdatasize == 0)
        return;
    if (s->sectioned)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Sections defined");
        return;
    }
    // A node can take only one set per element, so a source with several sections must have one of
    // them selected.
    if (!toElem && source->sectioned && source->section == 0 && source->maxsecs > 1)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Multiple section element parent state");
        return;
    }
    // Compares the source's derived count with the destination's stored count: a scalar derived
    // from a tensor fits a destination with one component, the full tensor does not.
    if (source->nderive != s->nval)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Non matching derived type");
        return;
    }
    if (toElem)
        vis_statemap::nodeToElem(s, source, group);
    else
        vis_statemap::elemToNode(s, source, group);
}

// Smooths element values at the nodes without mixing classes of elements. Elements are sorted by
// class, and each class is mapped to a temporary node state and read back at its own elements'
// nodes. A node on the border of two classes thus keeps a separate value on each side.
void vis_StateMapElemNode(vis_State* s, vis_State* source, vis_Group* group, vis_IdTran* idtran)
{
    const char* name = "vis_StateMapElemNode";
    if (source->parenttype != SYS_ELEM)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Source state type not SYS_ELEM");
        return;
    }
    if (s->parenttype != SYS_ELEM)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Destination state type not SYS_ELEM");
        return;
    }
    if (s->childtype != 1)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Destination state subtype not SYS_NODE");
        return;
    }
    if (s->nument != source->nument)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION,
                            "Source and destination nument are different");
        return;
    }
    if (s->datatype != source->datatype)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION,
                            "Source and destination datatype are different");
        return;
    }
    if (!vis_statemap::complexFits(s, name))
        return;
    if (!s->gridfun)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return;
    }
    if (group && vis_GroupCheck(group, s->nument, SYS_ELEM, 0, &s->ierr))
    {
        vis_stateimpl::report(name, s->ierr, "Group object");
        return;
    }
    // The destination is cleared before any class is stored, and an error from that ends the call
    // before the temporary objects are created.
    if (vis_owncode::codeOf(s, [&] { vis_StateClear(s); }))
        return;
    int numnode = 0;
    vis_GridFunNumber(s->gridfun, SYS_NODE, &numnode);
    if (numnode < 1)
        return;
    // All four are created before the test, and the end of the function releases whichever exist,
    // so a partial failure leaks nothing.
    vis_State* nodes = vis_StateBegin();
    vis_IdTran* elems = vis_IdTranBegin();
    vis_IdTran* classes = vis_IdTranBegin();
    vis_Group* work = vis_GroupBegin();
    if (!nodes || !elems || !classes || !work)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_MEMORY, "Malloc state");
    }
    else
    {
        // One entry per mesh node with the source's data type. Every class uses this same state in
        // turn.
        vis_StatePre(nodes, s->precision);
        vis_StateDef(nodes, numnode, SYS_NODE, 0, source->datatype);
        vis_StateSetObject(nodes, VIS_GRIDFUN, s->gridfun);
        if (source->complex)
            vis_StateSetComplexMode(nodes, SYS_COMPLEX_REALIMAGINARY);
        const int n = s->nument;
        vis_IdTranDef(elems, n);
        vis_IdTranDef(classes, n);
        for (int e = 1; e <= n; e++)
        {
            // Without idtran each element is a class of its own, so no averaging takes place
            // between elements. The same default is in place before a class is looked up.
            int cls = e;
            if (idtran)
                vis_IdTranGetId(idtran, e, &cls);
            vis_IdTranSetId(elems, e, e);
            vis_IdTranSetId(classes, e, cls);
        }
        // Sorts by class and carries the element ids along, so that the members of a class become
        // neighbours and one pass finds them all.
        vis_IdTranSortPair(classes, elems);
        vis_GroupDef(work, n, SYS_ELEM, 0);
        int maxnode = 0;
        vis_GridFunMaxElemNode(s->gridfun, &maxnode);
        std::vector<int> members, conn((size_t)(maxnode > 0 ? maxnode : 1) + 1);
        // Room for the largest element's nodes with complex pairs, hence the factor 2.
        std::vector<double> v((size_t)(maxnode > 0 ? maxnode : 1) * (size_t)nodes->nval * 2 + 16);
        /* an open flag of its own: class id 0 is a class like any other */
        bool open = false;
        int current = 0;
        // Handles one finished class: work holds exactly its elements while vis_StateMap runs, and
        // the nodal results go back to each member in its own connectivity order.
        auto flush = [&]() {
            if (members.empty())
                return;
            vis_StateMap(nodes, source, work);
            for (int e : members)
            {
                int m = 0;
                vis_GridFunElemNode(s->gridfun, e, &m, conn.data());
                if (m < 1 || m > maxnode)
                    continue;
                vis_StateDatadv(nodes, m, conn.data(), v.data());
                vis_StateSetDatadv(s, e, v.data());
            }
            // Only the members' marks are taken back, which leaves work empty for the next class
            // without running over all elements.
            for (int e : members)
                vis_GroupSetIndex(work, e, 0);
            members.clear();
        };
        for (int i = 1; i <= n; i++)
        {
            int e = 0, cls = 0;
            vis_IdTranGetId(elems, i, &e);
            vis_IdTranGetId(classes, i, &cls);
            // Elements outside the group neither contribute to a class nor receive values.
            if (e < 1 || e > n || (group && !vis_GroupFlag(group, e)))
                continue;
            // A change of class closes the one before, and this must happen before the new element
            // is marked. Sorted classes 0, 0, 3 flush the first two elements when the third is
            // reached.
            if (open && cls != current)
                flush();
            open = true;
            current = cls;
            vis_GroupSetIndex(work, e, 1);
            members.push_back(e);
        }
        // No change of class follows the last one, so it is flushed here. With no members this
        // does nothing.
        flush();
    }
    if (work)
        vis_GroupEnd(work);
    if (classes)
        vis_IdTranEnd(classes);
    if (elems)
        vis_IdTranEnd(elems);
    if (nodes)
        vis_StateEnd(nodes);
}

// Recomputes the values at the nodes between the ends of each edge from the values at those ends.
// Corner values are read but not changed, so the order of the edges does not matter for them.
void vis_StateMidside(vis_State* s, vis_Group* group)
{
    const char* name = "vis_StateMidside";
    if (!s->gridfun)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return;
    }
    int numelem = 0;
    vis_GridFunNumber(s->gridfun, SYS_ELEM, &numelem);
    if (group && vis_GroupCheck(group, numelem, SYS_ELEM, 0, &s->ierr))
    {
        vis_stateimpl::report(name, s->ierr, "Group object");
        return;
    }
    if (s->sectioned)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Sections defined");
        return;
    }
    const bool nodeState = s->parenttype == SYS_NODE;
    // Other kinds of state have no values at midside nodes, so they are left as they are without
    // an error.
    if (!nodeState && !(s->parenttype == SYS_ELEM && s->childtype == 1))
        return;
    if (s->maxdatasize == 0)
        return;
    /* stored numbers, not a derived quantity, go back in */
    const int savedDerive = s->derive, savedNd = s->nderive, savedDt = s->derivetype;
    // Set directly on the caller's state and put back after the loop. The loop skips with continue
    // and never returns, so the restore is always reached.
    s->derive = s->datatype;
    s->nderive = s->nval;
    s->derivetype = s->datatype;
    const int c = s->nrc * s->nval;
    const int mode = s->iparam18;
    vis_statemap::Elem e;
    std::vector<double> v(vis_statemap::room(s) + 16);
    std::vector<int> pos;
    for (int id = 1; id <= numelem; id++)
    {
        if (group && !vis_GroupFlag(group, id))
            continue;
        // Only elements with three nodes along an edge have midside nodes to treat.
        if (!vis_statemap::readElem(s->gridfun, id, &e) || e.maxi != 3)
            continue;
        if ((size_t)e.n * c > v.size())
            continue;
        if (nodeState)
            vis_StateDatadv(s, e.n, e.nodes.data(), v.data());
        else
        {
            if (id > s->nument || !s->dataflag[id])
                continue;
            int ndat = 0, nchild = 0, nsec = 0;
            vis_StateDataNum(s, id, &ndat, &nchild, &nsec);
            // The edge positions below index v by node, so the record must hold exactly one set
            // per element node.
            if (ndat != e.n * c)
                continue;
            vis_StateDatadv(s, 1, &id, v.data());
        }
        int nedge = 0;
        vis_GridFunElemNum(s->gridfun, SYS_EDGE, id, &nedge);
        pos.assign((size_t)e.n + 1, 0);
        for (int edge = 1; edge <= nedge; edge++)
        {
            int eshape = 0, emaxi = 0, emaxj = 0, m = 0;
            vis_GridFunElemTopo(s->gridfun, SYS_EDGE, id, edge, &eshape, &emaxi, &emaxj);
            if (emaxi != 3)
                continue;
            vis_GridFunElemCnn(s->gridfun, SYS_EDGE, id, edge, &m, pos.data());
            if (m < 3 || m > e.n)
                continue;
            bool ok = true;
            // Positions are one-based places in the element's connectivity. One outside 1 to n
            // drops the whole edge, as it would index past the values.
            for (int q = 0; q < m; q++)
                ok = ok && pos[(size_t)q] >= 1 && pos[(size_t)q] <= e.n;
            if (!ok)
                continue;
            // The first and last positions are the edge's ends; those between them are the nodes
            // to set.
            const int pa = pos[0] - 1, pb = pos[(size_t)m - 1] - 1;
            // For a node state both ends must hold data, otherwise the midside value would be
            // built from nothing.
            if (nodeState && (!vis_statemap::hasData(s, e.nodes[(size_t)pa]) ||
                              !vis_statemap::hasData(s, e.nodes[(size_t)pb])))
                continue;
            for (int i = 1; i <= m - 2; i++)
            {
                const int pm = pos[(size_t)i] - 1;
                double* t = v.data() + (size_t)pm * c;
                const double* a = v.data() + (size_t)pa * c;
                const double* b = v.data() + (size_t)pb * c;
                for (int j = 0; j < c; j++)
                {
                    if (mode == 20)
                    {
                        // Mode 20 keeps the present value but limits it to the range of the ends:
                        // with ends 2 and 6, a 9 becomes 6 and a 4 stays.
                        const double lo = a[j] < b[j] ? a[j] : b[j], hi = a[j] < b[j] ? b[j] : a[j];
                        t[j] = t[j] < lo ? lo : (t[j] > hi ? hi : t[j]);
                    }
                    else
                        t[j] = a[j] + i * (b[j] - a[j]) / (m - 1);
                }
                if (nodeState)
                    vis_StateSetDatadv(s, e.nodes[(size_t)pm], t);
            }
            // An element's values are stored as one record, so the whole of v is written,
            // including the edges already done.
            if (!nodeState)
                vis_StateSetDatadv(s, id, v.data());
        }
    }
    s->derive = savedDerive;
    s->nderive = savedNd;
    s->derivetype = savedDt;
}

namespace vis_statemap
{
/* The element's nodes and its values at them, section after section:
   c numbers per node, nsec sections. False (reported) for an id outside
   the mesh or the state. */
bool readElemNodeValues(vis_State* s, int id, const char* name, Elem& e, int& c, int& nsec,
                        std::vector<double>& v)
{
    int numelem = 0;
    vis_GridFunNumber(s->gridfun, SYS_ELEM, &numelem);
    if (id < 1 || id > numelem || (s->parenttype == SYS_ELEM && id > s->nument))
    {
        vis_stateimpl::report(name, SYS_ERROR_VALUE, "id= %d", id);
        return false;
    }
    // Also false, but without a report, when the element's nodes cannot be read.
    if (!readElem(s->gridfun, id, &e))
        return false;
    c = s->nrc * s->nderive;
    nsec = 1;
    size_t extra = 0;
    if (s->parenttype == SYS_ELEM)
    {
        int ndat = 0, nchild = 0;
        vis_StateDataNum(s, id, &ndat, &nchild, &nsec);
        extra = (size_t)(ndat > 0 ? ndat : 0);
    }
    // Besides nodes times components times sections, the buffer gets room for the element's own
    // stored numbers.
    v.assign((size_t)e.n * c * (size_t)(nsec > 0 ? nsec : 1) + extra + 1, 0.0);
    vis_StateDataElemNodedv(s, id, e.n, e.nodes.data(), v.data());
    return true;
}
} // namespace vis_statemap

// Reduces an element's nodal values to one set per section with the same rules as the mapping,
// chosen by iparam6. values needs room for components times sections: with 3 components the second
// section starts at values[3]. On an error, or for integration point states, values is left
// untouched.
void vis_StateDataElemdv(vis_State* s, int id, double* values)
{
    const char* name = "vis_StateDataElemdv";
    if (!s->gridfun)
    {
        vis_stateimpl::report(name, SYS_ERROR_NULLOBJECT, "");
        return;
    }
    if (s->maxdatasize == 0)
    {
        vis_stateimpl::report(name, SYS_ERROR_OPERATION, "No data defined");
        return;
    }
    if ((s->parenttype != SYS_NODE && s->parenttype != SYS_ELEM) || s->childtype == SYS_INTPNT)
        return;
    vis_statemap::Elem e;
    int c = 0, nsec = 1;
    std::vector<double> v;
    if (!vis_statemap::readElemNodeValues(s, id, name, e, c, nsec, v))
        return;
    for (int sec = 0; sec < nsec; sec++)
        vis_statemap::reduce(s->iparam6, e, e.n, c, v.data() + (size_t)sec * e.n * c,
                             values + (size_t)sec * c);
}

// Interpolates the element's nodal values at natural coordinates rst, one set per section laid out
// as in vis_StateDataElemdv.
void vis_StateDataElemRSTdv(vis_State* s, int id, const double rst[3], double* values)
{
    const char* name = "vis_StateDataElemRSTdv";
    if (!s->gridfun)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "");
        return;
    }
    if (s->maxdatasize == 0)
        vis_StateClear(s);
    if ((s->parenttype != SYS_NODE && s->parenttype != SYS_ELEM) || s->childtype == SYS_INTPNT)
        return;
    vis_statemap::Elem e;
    int c = 0, nsec = 1;
    std::vector<double> v;
    if (!vis_statemap::readElemNodeValues(s, id, name, e, c, nsec, v))
        return;
    std::vector<double> w((size_t)e.n + 1, 0.0);
    vis_stateimpl::weightsAt(e.shape, e.maxi, e.maxj, e.maxk, e.nodes.data(), e.n, rst, w.data());
    // A point element has no natural coordinates to interpolate over, so its first node's value is
    // taken whole, whatever weights were computed above.
    if (vis_stateimpl::shapeDimension(e.shape) == 0)
        for (int k = 0; k < e.n; k++)
            w[(size_t)k] = k == 0 ? 1.0 : 0.0;
    // Rotation matrices cannot be blended entry by entry: halfway between no turn and a half turn
    // about z, that gives diag(0, 0, 1), which is no rotation. This path needs all nine stored
    // numbers, hence no derived quantity.
    const bool rotations = s->datatype == SYS_GENERALTENSOR && !vis_stateimpl::deriving(s) &&
                           s->rotinterp && c == 9;
    for (int sec = 0; sec < nsec; sec++)
    {
        const double* block = v.data() + (size_t)sec * e.n * c;
        if (rotations)
        {
            vis_StateInterpMatrixdv(e.n, w.data(), block, values + (size_t)sec * 9);
            continue;
        }
        for (int j = 0; j < c; j++)
        {
            double x = 0.0;
            for (int k = 0; k < e.n; k++)
                x += w[(size_t)k] * block[(size_t)k * c + j];
            values[(size_t)sec * c + j] = x;
        }
    }
}
