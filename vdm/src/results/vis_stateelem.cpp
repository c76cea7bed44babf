/* Values at element nodes, element centres and inside elements. */
#include "vis_gridfun.h"
#include "vis_natcoords.h"
#include "vis_polyfunc.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vis_state.h"
#include "vis_state_impl.h"
#include "vut_err.h"
#include "vut_rotate.h"

#include <math.h>
#include <string.h>

#include <vector>

namespace vis_stateimpl
{
/* element value sets repeated per node above this are refused */
const int ELEMNODE_MAX = 16384;

// Gives 0 to 3 for shape codes 0 to 9 and 0 for a code outside that range. The callers treat 0 as
// a point element, so an unknown shape ends up using its first node alone instead of shape
// functions.
int shapeDimension(int shape)
{
    static const int dims[10] = {0, 1, 2, 2, 3, 3, 3, 3, 2, 3};
    return shape >= 0 && shape <= 9 ? dims[shape] : 0;
}

// Picks the float or double reader from the type of the output, so dataElemNode can be written
// once for both precisions.
template <class T> void readList(vis_State* s, int n, const int* ix, T* out);
template <> void readList<float>(vis_State* s, int n, const int* ix, float* out)
{
    vis_StateData(s, n, ix, out);
}
template <> void readList<double>(vis_State* s, int n, const int* ix, double* out)
{
    vis_StateDatadv(s, n, ix, out);
}

// Fills values in the order section, node, component, whatever the state stores. Node states are
// read through the node list, element-node states as they are stored, and element states have
// their single set copied to each node. The caller must provide room for all sections times n
// nodes.
template <class T>
void dataElemNode(vis_State* s, int id, int n, const int* nodes, T* values, const char* name)
{
    // The element id plays no part for a node state, which is why it is checked only further down.
    if (s->parenttype == SYS_NODE)
    {
        readList(s, n, nodes, values);
        return;
    }
    if (s->parenttype != SYS_ELEM || s->childtype == SYS_INTPNT)
        return;
    if (id < 1 || id > s->nument)
    {
        report(name, SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    // Element-node values already lie one set per node, so n and nodes are not used here.
    if (s->childtype == 1)
    {
        readList(s, 1, &id, values);
        return;
    }
    int ndat = 0, nchild = 0, nsec = 0;
    vis_StateDataNum(s, id, &ndat, &nchild, &nsec);
    if (ndat > ELEMNODE_MAX)
    {
        report(name, SYS_ERROR_VALUE, "Data size, ndat= %d", ndat);
        return;
    }
    // The extra entry keeps the buffer non-empty when ndat is 0.
    std::vector<T> buf((size_t)ndat + 1);
    readList(s, 1, &id, buf.data());
    // Numbers in one section's set. With ndat = 6, nsec = 2 and n = 4, c is 3 and 24 numbers are
    // written: the first three repeated four times, then the last three repeated four times.
    const int c = nsec > 0 ? ndat / nsec : 0;
    int64_t w = 0;
    for (int sec = 0; sec < nsec; sec++)
        for (int i = 0; i < n; i++, w += c)
            memcpy(values + w, buf.data() + (int64_t)sec * c, sizeof(T) * (size_t)c);
}

/* shape-function weights of the element's m nodes at rst */
void weightsAt(int shape, int maxi, int maxj, int maxk, const int* nodes, int m,
               const double rst[3], double* w)
{
    const int dim = shapeDimension(shape);
    if (dim >= 2 && shape != SYS_SHAPE_POLYHEDRON)
    {
        /* the entry points write more functions than the element has nodes
           for apex forms, and the orders need not match the node list */
        int num = 0;
        vis_ElemShapeFuncNum(shape, maxi, maxj, maxk, &num);
        std::vector<double> room;
        double* out = w;
        // Only the first m functions belong to listed nodes, so a larger set goes through scratch
        // space to keep w from being overrun. With fewer than m functions the tail of w is left as
        // it was, so callers zero w beforehand.
        if (num > m)
        {
            room.assign((size_t)num, 0.0);
            out = room.data();
        }
        if (dim == 3)
            vis_ElemShapeFunc3D(1, shape, maxi, maxj, maxk, rst, out, NULL);
        else
            vis_ElemShapeFunc2D(1, shape, maxi, maxj, rst, out, NULL);
        if (out != w)
            memcpy(w, out, sizeof(double) * (size_t)m);
        return;
    }
    // Reached by polyhedra, lines and points. A polyhedron needs the node list itself, as its
    // weights do not follow from shape and orders alone.
    switch (dim)
    {
    case 3:
        vis_PolyhedronShapeFunc(1, nodes, m, rst, w, NULL);
        break;
    case 1:
        vis_LineShapeFunc(1, m, w, NULL, rst[0]);
        break;
    default:
        w[0] = 1.0;
        break;
    }
}

// Topology of one element as readElement delivers it. Only the first m entries of nodes are
// meaningful, because the vector is sized for the largest element of the mesh.
struct Element
{
    int shape = -1, maxi = 0, maxj = 0, maxk = 0, m = 0;
    std::vector<int> nodes;
};

// Returns false for an element without nodes or with a count above the mesh maximum; both callers
// then return with their output untouched.
bool readElement(vis_State* s, int id, Element* e)
{
    int maxnode = 0;
    vis_GridFunMaxElemNode(s->gridfun, &maxnode);
    // The element's own count is known only after the read, so room is made for the mesh maximum
    // first.
    e->nodes.assign((size_t)(maxnode > 0 ? maxnode : 1) + 1, 0);
    vis_GridFunTopology(s->gridfun, id, &e->shape, &e->maxi, &e->maxj, &e->maxk);
    vis_GridFunElemNode(s->gridfun, id, &e->m, e->nodes.data());
    return e->m > 0 && e->m <= maxnode;
}

/* numbers per point and sections an element-level read hands over */
void pointShape(vis_State* s, int id, int* c, int* nsec)
{
    *c = s->nrc * s->nderive;
    *nsec = 1;
    if (s->sectioned && s->nsecs && s->section == 0 && id >= 1 && id <= s->nument)
        *nsec = s->nsecs[id];
}
} // namespace vis_stateimpl

void vis_StateDataElemNode(vis_State* s, int id, int n, const int* nodes, float* values)
{
    vis_stateimpl::dataElemNode(s, id, n, nodes, values, "vis_StateDataElemNode");
}

void vis_StateDataElemNodedv(vis_State* s, int id, int n, const int* nodes, double* values)
{
    vis_stateimpl::dataElemNode(s, id, n, nodes, values, "vis_StateDataElemNodedv");
}

// Reduces an element's nodal values to one set per section, written as values[sec * c + j]. The
// nodal values are fetched in double through vis_StateDataElemNodedv and narrowed once at the end.
void vis_StateDataElem(vis_State* s, int id, float* values)
{
    const char* name = "vis_StateDataElem";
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
    /* integration-point values have no element-node values to reduce */
    if ((s->parenttype != SYS_NODE && s->parenttype != SYS_ELEM) || s->childtype == SYS_INTPNT)
        return;
    // nument counts the state's own entities, which are not elements in a node state, so the upper
    // bound applies to element states only.
    if (id < 1 || (s->parenttype == SYS_ELEM && id > s->nument))
    {
        vis_stateimpl::report(name, SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    vis_stateimpl::Element e;
    if (!vis_stateimpl::readElement(s, id, &e))
        return;
    int c = 0, nsec = 0;
    vis_stateimpl::pointShape(s, id, &c, &nsec);
    if (s->parenttype == SYS_NODE)
        nsec = 1;
    int ndat = 0, nchild = 0, ns = 0;
    if (s->parenttype == SYS_ELEM)
    {
        vis_StateDataNum(s, id, &ndat, &nchild, &ns);
        nsec = ns;
    }
    /* room for what an element-node state holds as well, should the mesh's
       node counts disagree */
    std::vector<double> v((size_t)e.m * c * (nsec > 0 ? nsec : 1) + (size_t)ndat + 1);
    vis_StateDataElemNodedv(s, id, e.m, e.nodes.data(), v.data());
    const int code = s->iparam6;
    std::vector<double> w;
    // Centre weights are built only for shapes with a dimension. For a point w stays empty, which
    // sends code 13 to the plain average below.
    if (code == 13 && vis_stateimpl::shapeDimension(e.shape) > 0)
    {
        double rst[3] = {0, 0, 0};
        vis_ShapeCenterNat(e.shape, rst);
        w.assign((size_t)e.m + 1, 0.0);
        vis_stateimpl::weightsAt(e.shape, e.maxi, e.maxj, e.maxk, e.nodes.data(), e.m, rst,
                                 w.data());
    }
    for (int sec = 0; sec < nsec; sec++)
    {
        const double* block = v.data() + (int64_t)sec * e.m * c;
        for (int j = 0; j < c; j++)
        {
            // Starting from the first node serves the extreme searches, and any code not handled
            // below keeps this value. For nodal values -5, 2, 3 the results are 0 for code 8, -5
            // for 9, 3 for 10, 2 for 11 and -5 for 12: the magnitude codes keep the sign.
            double r = block[j];
            if (code == 8 || (code == 13 && w.empty()))
            {
                r = 0.0;
                for (int k = 0; k < e.m; k++)
                    r += block[(int64_t)k * c + j];
                r /= e.m;
            }
            else if (code == 13)
            {
                r = 0.0;
                for (int k = 0; k < e.m; k++)
                    r += w[(size_t)k] * block[(int64_t)k * c + j];
            }
            else
                for (int k = 1; k < e.m; k++)
                {
                    const double x = block[(int64_t)k * c + j];
                    if ((code == 9 && x < r) || (code == 10 && x > r) ||
                        (code == 11 && fabs(x) < fabs(r)) || (code == 12 && fabs(x) > fabs(r)))
                        r = x;
                }
            // Magnitudes up to 1e-37 become a plain zero, which also removes negative zero and
            // values too small for a normal float. NaN fails the comparison and is passed on.
            values[sec * c + j] = fabs(r) <= 1e-37 ? 0.0f : (float)r;
        }
    }
}

// Interpolates at natural coordinates rst by weighting the nodal values with the shape functions,
// one set per section. Unlike vis_StateDataElem it ignores the reduction code in iparam6.
void vis_StateDataElemRST(vis_State* s, int id, const float rst[3], float* values)
{
    const char* name = "vis_StateDataElemRST";
    if (!s->gridfun)
    {
        s->ierr = SYS_ERROR_NULLOBJECT;
        vis_stateimpl::report(name, SYS_ERROR_NULLOBJECT, "");
        return;
    }
    if (s->maxdatasize == 0)
        vis_StateClear(s);
    if ((s->parenttype != SYS_NODE && s->parenttype != SYS_ELEM) || s->childtype == SYS_INTPNT)
        return;
    if (id < 1 || (s->parenttype == SYS_ELEM && id > s->nument))
    {
        vis_stateimpl::report(name, SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    vis_stateimpl::Element e;
    if (!vis_stateimpl::readElement(s, id, &e))
        return;
    int c = 0, nsec = 1;
    vis_stateimpl::pointShape(s, id, &c, &nsec);
    int ndat = 0;
    if (s->parenttype == SYS_ELEM)
    {
        int nchild = 0;
        vis_StateDataNum(s, id, &ndat, &nchild, &nsec);
    }
    else
        nsec = 1;
    const double p[3] = {rst[0], rst[1], rst[2]};
    std::vector<double> w((size_t)e.m + 1, 0.0);
    vis_stateimpl::weightsAt(e.shape, e.maxi, e.maxj, e.maxk, e.nodes.data(), e.m, p, w.data());
    // A point element has nothing to interpolate, so its first node's value is returned for any
    // rst.
    if (vis_stateimpl::shapeDimension(e.shape) == 0)
        for (int k = 0; k < e.m; k++)
            w[(size_t)k] = k == 0 ? 1.0 : 0.0;
    std::vector<double> v((size_t)e.m * c * (nsec > 0 ? nsec : 1) + (size_t)ndat + 1);
    vis_StateDataElemNodedv(s, id, e.m, e.nodes.data(), v.data());
    // Requiring c == 9 restricts this path to one full matrix per node; other layouts are blended
    // component by component.
    const bool rotations = s->datatype == SYS_GENERALTENSOR && !vis_stateimpl::deriving(s) &&
                           s->rotinterp && c == 9;
    for (int sec = 0; sec < nsec; sec++)
    {
        const double* block = v.data() + (int64_t)sec * e.m * c;
        double r[9];
        if (rotations)
        {
            vis_StateInterpMatrixdv(e.m, w.data(), block, r);
            for (int j = 0; j < 9; j++)
                values[sec * 9 + j] = fabs(r[j]) <= 1e-37 ? 0.0f : (float)r[j];
            continue;
        }
        for (int j = 0; j < c; j++)
        {
            double x = 0.0;
            for (int k = 0; k < e.m; k++)
                x += w[(size_t)k] * block[(int64_t)k * c + j];
            values[sec * c + j] = fabs(x) <= 1e-37 ? 0.0f : (float)x;
        }
    }
}

// Interpolates scaled rotation matrices by splitting each row into length and direction. Lengths
// are averaged linearly and directions as rotation vectors, because averaging matrix entries would
// shrink the rows: halfway between no turn and a quarter turn they would have length 0.707. Rows
// must be mutually perpendicular. The result is written last, so it may overlap the input.
void vis_StateInterpMatrixdv(int n, const double* weights, const double* matrices,
                             double* result)
{
    double len[3] = {0, 0, 0}, v[3] = {0, 0, 0};
    for (int k = 0; k < n; k++)
    {
        double m[9];
        memcpy(m, matrices + 9 * k, sizeof m);
        for (int row = 0; row < 3; row++)
        {
            double* r = m + 3 * row;
            const double l = sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
            // A zero row is left as it is, since dividing by its length would spread NaN into the
            // result.
            if (l != 0.0)
                for (int j = 0; j < 3; j++)
                    r[j] /= l;
            // With weights 0.5 and 0.5, row lengths 2 and 4 give 3.
            len[row] += weights[k] * l;
        }
        double rv[3];
        vut_rotMatToVec(m, rv);
        for (int j = 0; j < 3; j++)
            v[j] += weights[k] * rv[j];
    }
    double R[9];
    vut_rotVecToMat(v, R);
    for (int row = 0; row < 3; row++)
        for (int j = 0; j < 3; j++)
            result[3 * row + j] = R[3 * row + j] * len[row];
}

void vis_StateInterpMatrix(int n, const float* weights, const float* matrices, float* result)
{
    std::vector<double> w((size_t)n + 1), m((size_t)n * 9 + 1);
    for (int k = 0; k < n; k++)
        w[(size_t)k] = weights[k];
    for (int i = 0; i < 9 * n; i++)
        m[(size_t)i] = matrices[i];
    double r[9];
    vis_StateInterpMatrixdv(n, w.data(), m.data(), r);
    for (int i = 0; i < 9; i++)
        result[i] = (float)r[i];
}

// Prepares target for vis_StateMapAccum and must run first with the same code and index. minarray
// is touched only for code 14.
void vis_StateMapStart(double* minarray, int code, int index, int n, const double* source,
                       double* target)
{
    for (int i = 0; i < n; i++)
    {
        switch (code)
        {
        case 1:
        case 8:
            // Sums start at zero without counting source, so the first source must be accumulated
            // as well.
            target[i] = 0.0;
            break;
        case 9:
        case 10:
        case 11:
        case 12:
            target[i] = source[i];
            break;
        case 14:
            target[i] = source[i];
            // Code 14 tracks both extremes: the maximum in target and the minimum in minarray from
            // index on.
            minarray[index + i] = source[i];
            break;
        default:
            break;
        }
    }
}

// Folds one more source into target. The weight matters only for codes 1 and 8; other codes
// compare raw values, and a NaN source never replaces a held value.
void vis_StateMapAccum(double* minarray, int code, int index, int n, const double* source,
                       double* target, double weight)
{
    for (int i = 0; i < n; i++)
    {
        const double x = source[i];
        switch (code)
        {
        case 1:
        case 8:
            // Nothing here divides by the total weight, so a mean needs weights that sum to 1: 4
            // at 0.25 and 8 at 0.75 give 7.
            target[i] += x * weight;
            break;
        case 9:
            if (x < target[i])
                target[i] = x;
            break;
        case 10:
            if (x > target[i])
                target[i] = x;
            break;
        case 11:
            // The strict comparison keeps the earlier value on a tie, so -3 followed by 3 stays
            // -3.
            if (fabs(target[i]) > fabs(x))
                target[i] = x;
            break;
        case 12:
            if (fabs(x) > fabs(target[i]))
                target[i] = x;
            break;
        case 14:
            if (x > target[i])
                target[i] = x;
            // Tested independently of the maximum, as one value can move both bounds.
            if (x < minarray[index + i])
                minarray[index + i] = x;
            break;
        default:
            break;
        }
    }
}
