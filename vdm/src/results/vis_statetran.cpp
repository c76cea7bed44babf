/* Turning the values of a state into local coordinate systems and back. */
#include "vis_coordsys.h"
#include "vis_elemdat.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_localsys.h"
#include "vis_natcoords.h"
#include "vis_owncode.h"
#include "vis_state_impl.h"
#include "vis_stateops.h"
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_rotate.h"

#include <math.h>
#include <string.h>

#include <vector>

namespace vis_statetran
{
/* association types of the mesh read here */
const int ASSOC_CSYSID = 4;
const int ASSOC_CMATID = 13;
const int ASSOC_CMATFLAG = 14;

// A code outside 0 to 9 counts as dimension 0, so dirCosEnt sends such an element down the
// point-element branch instead of reading past the table.
int shapeDim(int shape)
{
    static const int dims[10] = {0, 1, 2, 2, 3, 3, 3, 3, 2, 3};
    return shape >= 0 && shape <= 9 ? dims[shape] : 0;
}

/* doubles of orientation data an element-system code reads from the
   element data, by the code's magnitude */
int orientationSize(int code)
{
    // Codes arrive negative, so -7 is looked up as 7. A positive or unlisted code gives 0, and
    // dirCosEnt then needs no element data object at all. It only tests the result for being above
    // zero; its read buffer is sized from the data object itself.
    switch (-code)
    {
    case 2:
    case 4:
    case 8:
    case 12:
    case 13:
    case 18:
    case 19:
        return 3;
    case 6:
    case 7:
        return 9;
    case 15:
    case 16:
        return 6;
    default:
        return 0;
    }
}

// Entries of magnitude up to 1e-37 become an exact zero. That limit lies just above the smallest
// normal float, so rounding noise from the double-precision matrices does not turn into denormal
// floats. A NaN fails the comparison and passes through.
float narrowEntry(double v)
{
    return fabs(v) <= 1e-37 ? 0.0f : (float)v;
}

void identity(float* m)
{
    static const float I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    memcpy(m, I, sizeof I);
}

/* the element's nodes and their single-precision coordinates */
struct ElemGeom
{
    // n is the number of nodes in use and may be smaller than nodes.size(), which is sized for the
    // largest element plus a spare entry. x is packed as three floats per node in the order of
    // nodes, so node p starts at x[3 * p].
    int shape = 0, maxi = 0, maxj = 0, maxk = 0, n = 0;
    std::vector<int> nodes;
    std::vector<float> x;
};

// Returns false when the mesh has no element nodes or the count is out of range, and x must not be
// used then. Callers do not treat this as an error: dirCosEnt falls back to identities or to the
// origin.
bool readGeom(vis_State* s, int id, ElemGeom* g)
{
    int maxnode = 0;
    vis_GridFunMaxElemNode(s->gridfun, &maxnode);
    if (maxnode < 1)
        return false;
    g->nodes.assign((size_t)maxnode + 1, 0);
    vis_GridFunTopology(s->gridfun, id, &g->shape, &g->maxi, &g->maxj, &g->maxk);
    vis_GridFunElemNode(s->gridfun, id, &g->n, g->nodes.data());
    if (g->n < 1 || g->n > maxnode)
        return false;
    g->x.assign((size_t)g->n * 3, 0.0f);
    vis_GridFunCoords(s->gridfun, g->n, g->nodes.data(), (float(*)[3])g->x.data());
    return true;
}

/* the coordinate-system ids that decide for an entity: of the entity
   itself or of its element's nodes */
void systemIds(vis_State* s, int id, const ElemGeom* g, std::vector<int>* ids)
{
    ids->clear();
    // System 3 yields exactly one id per entity. A translation table, when set, overrides the mesh
    // associations. Otherwise the element's flag association decides which of the two id
    // associations is read.
    if (s->system == 3)
    {
        int c = 0;
        if (s->idtran)
            vis_IdTranGetId(s->idtran, id, &c);
        else if (s->parenttype == SYS_NODE)
            vis_GridFunNodeAssoc(s->gridfun, ASSOC_CSYSID, 1, &id, &c);
        else
        {
            int flag = 0;
            vis_GridFunElemAssoc(s->gridfun, ASSOC_CMATFLAG, 1, &id, &flag);
            vis_GridFunElemAssoc(s->gridfun, flag ? ASSOC_CMATID : ASSOC_CSYSID, 1, &id, &c);
        }
        ids->push_back(c);
        return;
    }
    // One id is enough when the systems belong to the entity itself or when there is no element
    // geometry to list nodes from. Otherwise the list below gets one id per element node.
    const bool self = s->systemtype == s->parenttype || s->parenttype == SYS_NODE || !g;
    if (self)
    {
        int c = 0;
        if (s->idtran)
            vis_IdTranGetId(s->idtran, id, &c);
        else if (s->parenttype == SYS_NODE || s->systemtype == SYS_NODE)
            vis_GridFunNodeAssoc(s->gridfun, ASSOC_CSYSID, 1, &id, &c);
        else
            vis_GridFunElemAssoc(s->gridfun, ASSOC_CSYSID, 1, &id, &c);
        ids->push_back(c);
        return;
    }
    // Ids keep the element's node order, zeros included, because dirCosEnt pairs ids[p] with child
    // point p. Dropping the zeros would shift later nodes onto the wrong system.
    ids->assign((size_t)g->n, 0);
    for (int k = 0; k < g->n; k++)
    {
        int c = 0;
        if (s->idtran)
            vis_IdTranGetId(s->idtran, g->nodes[(size_t)k], &c);
        else if (s->systemtype == SYS_NODE)
            vis_GridFunNodeAssoc(s->gridfun, ASSOC_CSYSID, 1, &g->nodes[(size_t)k], &c);
        else
            vis_GridFunElemAssoc(s->gridfun, ASSOC_CSYSID, 1, &id, &c);
        (*ids)[(size_t)k] = c;
    }
}

/* points a state holds per section of an entity */
int childPoints(vis_State* s, int id)
{
    // Nodes, and elements without child points, hold one point. A negative count from the mesh
    // becomes 0, so callers can multiply by the result without a sign check.
    if (s->parenttype != SYS_ELEM || s->childtype == 0)
        return 1;
    int n = 0;
    if (s->childtype == SYS_INTPNT)
        vis_GridFunNumEIP(s->gridfun, id, &n);
    else
        vis_GridFunElemNum(s->gridfun, 1, id, &n);
    return n > 0 ? n : 0;
}

/* The matrices of entity id for the state's current system into m (room
   for maxchild * maxsecs matrices); false after an error, reported under
   name and stored in ierr. */
bool dirCosEnt(vis_State* s, int id, std::vector<float>& room, const char* name)
{
    const bool node = s->parenttype != SYS_ELEM;
    ElemGeom g;
    bool haveGeom = false;
    if (!node)
        haveGeom = readGeom(s, id, &g);
    std::vector<int> ids;
    // The sign of c selects the method below: 0 means identity matrices, a positive value is the
    // id of a coordinate system in csyshash, and a negative value is an element system computed
    // from geometry, direction cosines or rotation angles. System 2 has no ids and goes straight
    // to the rotation-angle branch.
    int c = 0;
    if (s->system == 2)
        c = -18;
    else if (s->system != 0)
    {
        systemIds(s, id, haveGeom ? &g : NULL, &ids);
        // The first non-zero id stands for the whole entity. With node ids 0, 5, 7 this gives c =
        // 5; the per-node branch further down still goes back to ids to treat each node
        // separately.
        for (int v : ids)
            if (v != 0)
            {
                c = v;
                break;
            }
    }
    if (c < 0 && node && (s->system == 1 || s->system == 3))
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Element system applied to node");
        return false;
    }
    std::vector<float> nodeX;
    if (c != 0 && node)
    {
        nodeX.assign(3, 0.0f);
        vis_GridFunCoords(s->gridfun, 1, &id, (float(*)[3])nodeX.data());
    }
    // k counts the sections that need matrices. It exceeds 1 only when the state reads all
    // sections at once (section 0) on a sectioned element; a single selected section needs one
    // set.
    int k = 1;
    if (s->section == 0 && s->sectioned && s->nsecs && !node)
        k = s->nsecs[id] > 0 ? s->nsecs[id] : 0;
    const int points = node ? 1 : childPoints(s, id);
    const bool perNode = !node && s->childtype == 1;
    // The branches below index g.x by child point, so more points than nodes would read past its
    // end.
    if (perNode && (!haveGeom || points > g.n))
    {
        /* the mesh disagrees with itself: identities keep the values */
        c = 0;
    }
    // The vector may reallocate here, so m is taken only afterwards. Four points and three
    // sections need 4 * 3 * 9 + 9 = 117 floats, the last nine being spare.
    const size_t need = (size_t)points * (size_t)(k > 1 ? k : 1) * 9 + 9;
    if (room.size() < need)
        room.resize(need);
    float* m = room.data();

    if (c == 0)
        for (int p = 0; p < points; p++)
            identity(m + 9 * p);
    else if (c > 0)
    {
        if (!s->csyshash)
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "HashTable of CoordSys object");
            return false;
        }
        // With systems attached to nodes, neighbouring nodes of one element may use different
        // systems, so each point looks up its own. A node with id 0 keeps its global components
        // through an identity, even when other nodes of the element are turned.
        if (perNode && s->systemtype == SYS_NODE)
        {
            for (int p = 0; p < points; p++)
            {
                const int cp = p < (int)ids.size() ? ids[(size_t)p] : c;
                if (cp == 0)
                {
                    identity(m + 9 * p);
                    continue;
                }
                void* cs = NULL;
                vsy_HashTableLookup(s->csyshash, cp, &cs);
                if (!cs)
                {
                    vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "CoordSys object");
                    return false;
                }
                vis_CoordSysTriadf((vis_CoordSys*)cs, &g.x[(size_t)p * 3], m + 9 * p);
            }
        }
        else
        {
            void* cs = NULL;
            vsy_HashTableLookup(s->csyshash, c, &cs);
            if (!cs)
            {
                vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT,
                                    "CoordSys object, index= %d, csysid= %d", id, c);
                return false;
            }
            // One system serves all points, but its triad is taken at a position, which matters
            // for cylindrical or spherical axes. A node uses its own coordinates and an element
            // node that node's coordinates. Other element points share the mean of the element's
            // nodes: a line with nodes at x = 0 and x = 4 is evaluated at x = 2. Without geometry
            // the origin is used.
            for (int p = 0; p < points; p++)
            {
                float at[3] = {0, 0, 0};
                if (node)
                    memcpy(at, nodeX.data(), sizeof at);
                else if (perNode)
                    memcpy(at, &g.x[(size_t)p * 3], sizeof at);
                else if (haveGeom)
                {
                    for (int q = 0; q < g.n; q++)
                        for (int d = 0; d < 3; d++)
                            at[d] += g.x[(size_t)q * 3 + d];
                    for (int d = 0; d < 3; d++)
                        at[d] /= (float)g.n;
                }
                vis_CoordSysTriadf((vis_CoordSys*)cs, at, m + 9 * p);
            }
        }
    }
    else if ((c == -6 || c == -7))
    {
        // For these two codes the matrices are not computed but read ready-made, nine floats each,
        // from the state of direction cosines.
        vis_State* dc = s->dircos;
        if (!dc)
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "State of direction cosines");
            return false;
        }
        // Without element-node points a single matrix is read and repeated for each point. A state
        // holding one matrix per element node cannot supply that, hence the refusal.
        if (!perNode)
        {
            if (dc->childtype == 1)
            {
                vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION,
                                    "Improper State of direction cosines");
                return false;
            }
            std::vector<float> v((size_t)(dc->maxdatasize > 9 ? dc->maxdatasize : 9) * 2, 0.0f);
            if (id <= dc->nument && dc->maxdatasize > 0)
                vis_StateData(dc, 1, &id, v.data());
            for (int p = 0; p < points; p++)
                memcpy(m + 9 * p, v.data(), 9 * sizeof(float));
        }
        else
        {
            std::vector<float> v((size_t)g.n * 9 * 2 + (size_t)(dc->maxdatasize) + 9, 0.0f);
            if (dc->maxdatasize > 0)
                vis_StateDataElemNode(dc, id, g.n, g.nodes.data(), v.data());
            memcpy(m, v.data(), sizeof(float) * 9 * (size_t)points);
        }
    }
    else if ((c == -18 || c == -19) && s->rotang)
    {
        // The angles come as a rotation vector per point, possibly per section. n is the section
        // count of this state and mm that of the angle state. With five sections here, an angle
        // state with five gives each section its own matrices, one with a single section serves
        // all five, and one with three is an error.
        vis_State* ra = s->rotang;
        int n = 1, mm = 1;
        if (!node && s->section == 0 && s->sectioned && s->nsecs)
            n = s->nsecs[id];
        if (!node && ra->sectioned && ra->nsecs && ra->section == 0 && id <= ra->nument)
            mm = ra->nsecs[id];
        if (!node && s->section == 0 && s->sectioned && mm >= 2 && (n == 1 || mm != n))
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION,
                                "Invalid number of sections in element %d", id);
            return false;
        }
        const size_t per = (size_t)points * 3;
        std::vector<double> v(per * (size_t)(mm > 0 ? mm : 1) * 2 + (size_t)g.n * 6 +
                                  (size_t)ra->maxdatasize * 2 + 3,
                              0.0);
        if (ra->maxdatasize > 0)
        {
            if (perNode)
                vis_StateDataElemNodedv(ra, id, g.n, g.nodes.data(), v.data());
            else if (id <= ra->nument)
                vis_StateDatadv(ra, 1, &id, v.data());
        }
        const int sets = mm == n && n > 1 ? n : 1;
        for (int set = 0; set < sets; set++)
            for (int p = 0; p < points; p++)
            {
                double r[3], R[9];
                // Angles are stored in degrees while vut_rotVecToMat gets radians, so a vector (0,
                // 0, 90) is passed on as (0, 0, 1.5708). Within v the points of one section lie
                // together, and section set starts at set * per.
                for (int d = 0; d < 3; d++)
                    r[d] = v[(size_t)set * per + (size_t)p * 3 + d] * (3.14159265358979323846 / 180.0);
                vut_rotVecToMat(r, R);
                for (int q = 0; q < 9; q++)
                    m[(size_t)set * (size_t)points * 9 + (size_t)p * 9 + q] = narrowEntry(R[q]);
            }
        // Each section already has its own matrices. Going on to the copy loop at the end would
        // overwrite them with those of the first section.
        if (sets > 1)
            return true;
    }
    else
    {
        if (!haveGeom)
        {
            for (int p = 0; p < points; p++)
                identity(m + 9 * p);
        }
        else
        {
            double data[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
            // Only codes that need orientation values require the element data object, so a model
            // without one still works for the others. The object looked up depends on whether the
            // system is 3. The buffer is sized from the object's own layout, and at most nine
            // values are taken over.
            if (orientationSize(c) > 0)
            {
                if (!s->elemdathash)
                {
                    vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT,
                                        "HashTable of ElemDat object");
                    return false;
                }
                void* obj = NULL;
                vsy_HashTableLookup(s->elemdathash, s->system == 3 ? 29 : 28, &obj);
                if (!obj)
                {
                    vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "ElemDat object");
                    return false;
                }
                vis_ElemDat* ed = (vis_ElemDat*)obj;
                const int nv = ed->nval > 0 ? ed->nval : 1;
                std::vector<double> buf((size_t)nv * 2 * (size_t)(ed->childtype ? g.n : 1) + 9,
                                        0.0);
                vis_ElemDatDatadv(ed, id, 0, buf.data());
                for (int q = 0; q < 9 && q < (int)buf.size(); q++)
                    data[q] = buf[(size_t)q];
            }
            std::vector<double> xd((size_t)g.n * 3);
            for (size_t q = 0; q < xd.size(); q++)
                xd[q] = g.x[q];
            std::vector<double> nat;
            // Element-node points evaluate the system at each node's natural coordinates; any
            // other layout evaluates it once at the shape's centre, which then serves every point.
            if (perNode)
            {
                nat.assign((size_t)g.n * 3 + 3, 0.0);
                vis_ElemNatCoords(g.shape, g.maxi, g.maxj, g.maxk, (double(*)[3])nat.data());
            }
            else
            {
                nat.assign(3, 0.0);
                vis_ShapeCenterNat(g.shape, nat.data());
            }
            for (int p = 0; p < points; p++)
            {
                const double* at = perNode ? &nat[(size_t)p * 3] : nat.data();
                double T[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
                // The dimension picks the routine because each takes the position differently: a
                // point takes none, a line only the first natural coordinate, surfaces and solids
                // the full array. T starts as an identity.
                switch (shapeDim(g.shape))
                {
                case 0:
                    vis_ElemSystemPoint(c, data, xd.data(), T, 0.0);
                    break;
                case 1:
                    vis_ElemSystemLine(g.n, c, data, xd.data(), T, 0.0, at[0]);
                    break;
                case 2:
                    vis_ElemSystemSurf(g.shape, g.maxi, g.maxj, c, data, xd.data(), 0.0, at, T);
                    break;
                default:
                    vis_ElemSystem(g.shape, g.maxi, g.maxj, g.maxk, c, data, 0.0, xd.data(), at, T);
                    break;
                }
                for (int q = 0; q < 9; q++)
                    m[(size_t)p * 9 + q] = narrowEntry(T[q]);
            }
        }
    }
    // The branches above filled one set of matrices for the first section; the remaining sections
    // get copies. The layout is all points of section 1, then all points of section 2, and so on.
    // With k of 0 or 1 nothing is copied.
    for (int copy = 1; copy < k; copy++)
        memcpy(m + (size_t)copy * points * 9, m, sizeof(float) * 9 * (size_t)points);
    return true;
}

/* room for the matrices of the largest entity */
size_t matrixRoom(vis_State* s)
{
    // The larger of the state's child count and the mesh's node count is used, since either may
    // exceed the other. With 4 children, 8 nodes and 3 sections this gives 8 * 3 * 9 = 216 floats.
    int maxnode = 0;
    if (s->gridfun)
        vis_GridFunMaxElemNode(s->gridfun, &maxnode);
    size_t child = (size_t)(s->maxchild > maxnode ? s->maxchild : maxnode);
    if (child < 1)
        child = 1;
    const size_t secs = (size_t)(s->maxsecs > 1 ? s->maxsecs : 1);
    return child * secs * 9;
}

/* whether entity id has a local system to turn into or out of */
bool hasLocal(vis_State* s, int code, int id)
{
    if (code == 2)
        return true;
    // systemIds reads the system from the state, so the code is put there for the call and taken
    // back before any result is returned. Geometry is read only when ids may come from the
    // element's nodes, which spares the other cases the mesh access.
    const int saved = s->system;
    s->system = code;
    ElemGeom g;
    bool geom = false;
    if (s->parenttype == SYS_ELEM && code == 1 && s->systemtype != s->parenttype)
        geom = readGeom(s, id, &g);
    std::vector<int> ids;
    systemIds(s, id, geom ? &g : NULL, &ids);
    s->system = saved;
    for (int v : ids)
        if (v != 0)
            return true;
    return false;
}

// C = A B with matrices stored row by row. C must not overlap A or B, because their entries are
// still read while C is being written.
void mat3(const float* A, const float* B, float* C)
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            C[3 * i + j] = A[3 * i] * B[j] + A[3 * i + 1] * B[3 + j] + A[3 * i + 2] * B[6 + j];
}

/* S' = R S R^T (toLocal) or R^T S R */
void rotateMatrix(int toLocal, const float* S, const float* R, float* out)
{
    float Rt[9], T[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            Rt[3 * i + j] = R[3 * j + i];
    if (toLocal)
    {
        mat3(R, S, T);
        mat3(T, Rt, out);
    }
    else
    {
        mat3(Rt, S, T);
        mat3(T, R, out);
    }
}

// The rows of R are the local axes in global components, so R v gives local components and R
// transposed gives global ones. For a 90 degree turn about z the rows are (0, 1, 0), (-1, 0, 0),
// (0, 0, 1): global (1, 0, 0) becomes local (0, -1, 0), and the transpose brings it back. The
// temporary lets v and out be the same array.
void rotateVector(int toLocal, const float* v, const float* R, float* out)
{
    float r[3];
    for (int i = 0; i < 3; i++)
        r[i] = toLocal ? R[3 * i] * v[0] + R[3 * i + 1] * v[1] + R[3 * i + 2] * v[2]
                       : R[i] * v[0] + R[3 + i] * v[1] + R[6 + i] * v[2];
    memcpy(out, r, sizeof r);
}
} // namespace vis_statetran

void vis_StateTransformValue(int datatype, int engstrain, int direction, const float* in,
                             float* out, const float R[9])
{
    switch (datatype)
    {
    case SYS_VECTOR:
        vis_statetran::rotateVector(direction, in, R, out);
        break;
    case SYS_TENSOR:
    {
        // Engineering shear strain is twice the tensor component, and only the tensor component
        // follows the rotation rule, so shears are halved before and doubled after. With xy = 0.02
        // and a 90 degree turn about z, 0.01 is rotated to -0.01 and stored as -0.02. Components
        // are ordered xx, yy, zz, xy, yz, zx.
        const float h = engstrain ? 0.5f : 1.0f;
        const float xy = in[3] * h, yz = in[4] * h, zx = in[5] * h;
        const float S[9] = {in[0], xy, zx, xy, in[1], yz, zx, yz, in[2]};
        float T[9];
        vis_statetran::rotateMatrix(direction, S, R, T);
        const float g = engstrain ? 2.0f : 1.0f;
        out[0] = T[0];
        out[1] = T[4];
        out[2] = T[8];
        out[3] = T[1] * g;
        out[4] = T[5] * g;
        out[5] = T[2] * g;
        break;
    }
    case SYS_GENERALTENSOR:
    {
        // All nine components are kept, row by row, since this tensor need not be symmetric.
        // Working on the copies S and T allows in and out to be the same array.
        float S[9], T[9];
        memcpy(S, in, sizeof S);
        vis_statetran::rotateMatrix(direction, S, R, T);
        memcpy(out, T, sizeof T);
        break;
    }
    case SYS_SIXDOF:
        // The first three and last three numbers are separate vectors, turned by the same matrix.
        vis_statetran::rotateVector(direction, in, R, out);
        vis_statetran::rotateVector(direction, in + 3, R, out + 3);
        break;
    default:
        if (out != in)
            memcpy(out, in, sizeof(float) * (size_t)vis_stateimpl::valuesPerPoint(datatype));
        break;
    }
}

void vis_StateTransform(vis_State* s, int target, vis_Group* group)
{
    const char* name = "vis_StateTransform";
    if (s->datatype == SYS_ELEMRESULT)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Can not transform element resultants");
        return;
    }
    // Scalars do not depend on axes, so the call returns without error and leaves the state's
    // system as it is.
    if (s->datatype == SYS_SCALAR || s->datatype > SYS_SCALARS)
        return;
    if (target < 0 || target > 3)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_ENUM, "system= %d", target);
        return;
    }
    /* face and edge values keep no entity offsets to rotate in place */
    if (s->maxdatasize == 0 || s->system == target || vis_stateimpl::isFaceEdge(s))
        return;
    // One side must be the global system, because only one set of matrices is applied per call.
    // Going from system 1 to system 2 takes two calls, first to 0 and then to 2.
    if (s->system != 0 && target != 0)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Transform requires a global system");
        return;
    }
    // A rotation is linear, so real and imaginary parts can be turned one after the other.
    // Magnitudes and phases cannot be combined that way.
    if (s->complex && (s->complexmode != SYS_COMPLEX_REALIMAGINARY || s->magphase))
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Transform requires real/imaginary data");
        return;
    }
    if (group && vis_GroupCheck(group, s->nument, s->parenttype, 0, &s->ierr))
    {
        vis_stateimpl::report(name, s->ierr, "Group object");
        return;
    }
    if (!s->gridfun)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return;
    }
    // The matrices belong to whichever side is local; target alone later decides between R and its
    // transpose.
    const int code = s->system != 0 ? s->system : target;
    if (code == 2 && !s->rotang)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "State RotAng object");
        return;
    }
    // The loop has to read and write the stored components themselves, not a derived quantity or a
    // single section. The caller's selection is therefore replaced by the raw data type, nval
    // numbers per point and all sections, and put back after the loop.
    const int savedMode = s->complexmode, savedDerive = s->derive, savedNd = s->nderive,
              savedDt = s->derivetype, savedSection = s->section;
    int savedRotSection = 0;
    s->derive = s->datatype;
    s->nderive = s->nval;
    s->derivetype = s->datatype;
    s->section = 0;
    // The angle state must also expose all its sections, or dirCosEnt would see a single section
    // and use one rotation for the whole element.
    if (code == 2 && s->sectioned)
    {
        savedRotSection = s->rotang->section;
        s->rotang->section = 0;
    }
    s->system = code;
    const int toLocal = target != 0;
    std::vector<float> m(vis_statetran::matrixRoom(s));
    const size_t room = (size_t)s->nrc * 2 * (size_t)(s->maxdatasize > 0 ? s->maxdatasize : 1);
    std::vector<float> in(room + 9), out(room + 9);
    const int passes = s->complex ? 2 : 1;
    /* the entities left untransformed after a failure are this call's own
       doing: a code stored before it stops nothing */
    const vis_owncode::OwnCode<vis_State> own(s);
    for (int id = 1; id <= s->nument && s->ierr == 0; id++)
    {
        if (group && !vis_GroupFlag(group, id))
            continue;
        // Entities without data, or with no local system assigned, are passed over; their values
        // stay in global components, which is also what an identity matrix would give.
        if (!s->dataflag[id] || !vis_statetran::hasLocal(s, code, id))
            continue;
        // A failure leaves the loop rather than the function, so that the saved settings below are
        // still restored.
        if (!vis_statetran::dirCosEnt(s, id, m, name))
            break;
        for (int pass = 0; pass < passes; pass++)
        {
            if (s->complex)
                vis_StateSetComplexMode(s, pass == 0 ? SYS_COMPLEX_REAL : SYS_COMPLEX_IMAGINARY);
            int ndat = 0, nchild = 0, nsec = 0;
            vis_StateDataNum(s, id, &ndat, &nchild, &nsec);
            if (ndat <= 0 || (size_t)ndat > room)
                continue;
            vis_StateData(s, 1, &id, in.data());
            // Sections count as further points: a tensor with nval = 6 on 4 element nodes and 2
            // sections reads 48 numbers, hence 8 points. Matrix p is applied to point p, so the
            // matrix order made by dirCosEnt has to match the order of the values.
            const int points =
                (s->childtype != 0 || s->sectioned) && s->nval > 0 ? ndat / s->nval : 1;
            if ((size_t)points * 9 > m.size())
                continue;
            for (int p = 0; p < points; p++)
                vis_StateTransformValue(s->datatype, s->engstrain, toLocal,
                                        in.data() + (size_t)p * s->nval,
                                        out.data() + (size_t)p * s->nval, m.data() + 9 * p);
            vis_StateSetData(s, id, out.data());
        }
    }
    if (s->complex)
        vis_StateSetComplexMode(s, savedMode);
    s->derive = savedDerive;
    s->nderive = savedNd;
    s->derivetype = savedDt;
    s->section = savedSection;
    if (code == 2 && s->sectioned)
        s->rotang->section = savedRotSection;
    s->system = target;
}

void vis_StateDirCos(vis_State* s, int id, float* dircos)
{
    const char* name = "vis_StateDirCos";
    if (!s->gridfun)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return;
    }
    if (id < 1 || id > s->nument)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    if (s->system == 3 && s->parenttype == SYS_NODE)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_OPERATION, "Element material system applied to node");
        return;
    }
    int savedRotSection = 0;
    // The angle state is switched to the section this state reads, so that matrices and values
    // belong to the same section; section 0 makes it supply all of them. The previous section is
    // put back before the normal return.
    const bool swap = s->system == 2 && s->rotang && s->sectioned;
    if (s->system == 2)
    {
        if (!s->rotang)
        {
            vis_stateimpl::fail(s, name, SYS_ERROR_NULLOBJECT, "State RotAng object");
            return;
        }
        if (swap)
        {
            savedRotSection = s->rotang->section;
            s->rotang->section = s->section;
        }
    }
    /* the caller's buffer holds maxchild * maxsecs matrices; work in our
       own room so a mesh larger than the layout cannot overrun it */
    std::vector<float> m(vis_statetran::matrixRoom(s));
    int points = vis_statetran::childPoints(s, id);
    int k = 1;
    if (s->section == 0 && s->sectioned && s->nsecs && s->parenttype == SYS_ELEM)
        k = s->nsecs[id];
    vis_statetran::dirCosEnt(s, id, m, name);
    // The number of floats written to the caller depends on the entity: 4 element nodes with 3
    // sections give 4 * 3 * 9 = 108, a node gives 9. The limit below keeps the copy inside the
    // working room.
    size_t n = (size_t)points * (size_t)(k > 0 ? k : 0) * 9;
    if (n > m.size())
        n = m.size();
    memcpy(dircos, m.data(), n * sizeof(float));
    if (swap)
        s->rotang->section = savedRotSection;
}
