/* Values on element faces and edges, and the per-face read of any state. */
#include "vis_elemdat.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vis_state_impl.h"
#include "vut_err.h"

#include <math.h>
#include <string.h>

#include <vector>

namespace vis_stateimpl
{
/* derived numbers of one face above this are refused */
const int FACE_DERIVE_MAX = 16384;

// Without a grid function the count stays 0, and a negative count is turned into 0, so loops from
// 1 to the result simply do not run.
int faceCount(vis_State* s, int id)
{
    int num = 0;
    if (s->gridfun)
        vis_GridFunElemNum(s->gridfun, s->parenttype, id, &num);
    return num < 0 ? 0 : num;
}

/* nodes of face (edge) no of element id, as the element data count them */
int faceNodeCount(vis_State* s, int id, int no)
{
    int shape = -1, mi = 0, mj = 0, n = 0;
    if (s->gridfun)
        vis_GridFunElemTopo(s->gridfun, s->parenttype, id, no, &shape, &mi, &mj);
    // A line whose mi is 0 still has its two end nodes. If no shape was filled in, shape stays -1
    // and the result is 0.
    if (shape == SYS_SHAPE_LINE)
        n = mi == 0 ? 2 : mi;
    else if (shape == SYS_SHAPE_POLYGON)
        n = mi;
    else if (shape >= 0)
        vis_ElemNodeNum(shape, mi, mj, 0, &n);
    return n;
}

// Childtype 0 keeps one value set for the whole face, any other childtype one set per face node.
int facePoints(vis_State* s, int id, int no)
{
    return s->childtype == 0 ? 1 : faceNodeCount(s, id, no);
}

// Numbers come out ascending and start at 1. faceStore and faceRead both walk this list, so its
// order fixes where each face sits in an entity's packed values.
std::vector<int> flaggedFaces(vis_State* s, int id)
{
    const int nf = faceCount(s, id);
    std::vector<int> nos;
    for (int no = 1; no <= nf; no++)
        if (vis_GroupTestEntFlag(s->group, id, no))
            nos.push_back(no);
    return nos;
}

void faceNumbers(vis_State* s, int k, int* nchild)
{
    int sum = 0;
    for (int no : flaggedFaces(s, k))
        sum += facePoints(s, k, no);
    *nchild = sum;
}

// Sizes the state by its largest entity, from the flags as they stand at the call; a face flagged
// later is not counted in. With nval 6 and at most two flagged four-node faces holding node
// values, maxchild is 8 and maxdatasize 48.
bool faceLayout(vis_State* s)
{
    int maxchild = 0;
    for (int k = 1; k <= s->nument; k++)
    {
        int n = 0;
        faceNumbers(s, k, &n);
        if (n > maxchild)
            maxchild = n;
    }
    s->maxchild = maxchild;
    // maxdatasize leaves nrc out, so complex data takes nrc times as many numbers. It must not
    // become 0 here, because dataElemEnt takes 0 to mean that no data is defined.
    s->maxsecs = 1;
    /* a state without flagged faces still counts as laid out */
    s->maxdatasize = maxchild > 0 ? maxchild * s->nval : s->nval;
    return true;
}

// Takes the values of the flagged faces packed back to back, from f if given, otherwise from d.
void faceStore(vis_State* s, int id, const float* f, const double* d)
{
    int64_t at = 0;
    for (int no : flaggedFaces(s, id))
    {
        if (f)
            vis_ElemDatSetData(s->elemdat, id, no, f + at);
        else
            vis_ElemDatSetDatadv(s->elemdat, id, no, d + at);
        // The step must match what the face takes up. With nval 3, nrc 1 and node values, a
        // four-node face followed by a three-node one puts the second at 12 and the end at 21.
        at += (int64_t)facePoints(s, id, no) * s->nval * s->nrc;
    }
    // The error is looked at once, after the loop, so faces may already have been handed over when
    // it shows. The entity is flagged as having data only without an error.
    const int e = vis_ElemDatError(s->elemdat);
    if (e)
    {
        s->ierr = e;
        return;
    }
    setFlag(s, id);
}

/* Face `no` of element k: its stored numbers, or its derived quantities;
   -1 when the derived numbers are too many. */
int64_t faceReadOne(vis_State* s, int k, int no, float* f, double* d, const char* name)
{
    const int points = facePoints(s, k, no);
    // Stored numbers go straight to the caller's array, and FACE_DERIVE_MAX does not apply to
    // them.
    if (!deriving(s))
    {
        if (f)
            vis_ElemDatData(s->elemdat, k, no, f);
        else
            vis_ElemDatDatadv(s->elemdat, k, no, d);
        return (int64_t)points * s->nval * s->nrc;
    }
    // For a complex state only modes 1, 3 and 5 derive here. Other modes write nothing and give 0,
    // which callers treat as an empty face, not as an error.
    const int mode = s->complexmode;
    if (s->complex && mode != 1 && mode != 3 && mode != 5)
        return 0;
    // Counted in 64 bits before anything is allocated. The limit holds for each face by itself:
    // 16384 numbers pass, 16385 are refused.
    const int64_t n = (int64_t)s->nrc * s->nderive * points;
    if (n > FACE_DERIVE_MAX)
    {
        report(name, SYS_ERROR_VALUE, "Data size, ndat= %d", (int)n);
        return -1;
    }
    /* a complex state derives each part by itself, as the plain reads do */
    const int nrc = s->nrc;
    // Raw values are read as doubles even for a float caller, so rounding happens once, on the
    // derived result. The extra element keeps the buffer from being empty when there are no
    // points.
    std::vector<double> raw((size_t)points * s->nval * nrc + 1);
    vis_ElemDatDatadv(s->elemdat, k, no, raw.data());
    std::vector<double> part((size_t)points * s->nval + 1);
    double r[9];
    int64_t w = 0;
    for (int c = 0; c < nrc; c++)
    {
        // Parts are interleaved in raw. With nrc 2, part c = 1 gathers entries 1, 3, 5 and so on
        // into a plain real array.
        for (int64_t i = 0; i < (int64_t)points * s->nval; i++)
            part[(size_t)i] = raw[(size_t)(i * nrc + c)];
        for (int p = 0; p < points; p++)
        {
            vis_StateDeriveValues(s, 4, part.data(), p, r);
            for (int j = 0; j < s->nderive; j++)
            {
                // Output runs by point, then derived quantity, then part. With nderive 2 and nrc
                // 2, point 1, quantity 1, part 0 lands at (1 * 2 + 1) * 2 + 0 = 6.
                const int64_t at = ((int64_t)p * s->nderive + j) * nrc + c;
                // Tiny magnitudes become exact zeros in float output, since they lie at the lower
                // end of the float range; double output keeps them.
                if (f)
                    f[at] = fabs(r[j]) <= 1e-37 ? 0.0f : (float)r[j];
                else
                    d[at] = r[j];
            }
        }
        w += (int64_t)points * s->nderive;
    }
    return w;
}

// Packs the flagged faces one after another and returns how many numbers were written. A refused
// face ends the walk with *stop set, but the faces before it are already in the output. *stop is
// never cleared here, so the caller must start it as false.
int64_t faceRead(vis_State* s, int k, float* f, double* d, const char* name, bool* stop)
{
    int64_t w = 0;
    for (int no : flaggedFaces(s, k))
    {
        const int64_t n = faceReadOne(s, k, no, f ? f + w : NULL, d ? d + w : NULL, name);
        if (n < 0)
        {
            *stop = true;
            break;
        }
        w += n;
    }
    return w;
}

bool faceStateOnly(vis_State* s, const char* name, bool store)
{
    if (isFaceEdge(s))
        return true;
    // A store reports through fail, which is given the state; a read uses report, which is not, so
    // a failed read leaves the state's error alone.
    if (store)
        fail(s, name, SYS_ERROR_OPERATION, "ElemEnt specified for non-face/edge state");
    else
        report(name, SYS_ERROR_OPERATION, "ElemEnt specified for non-face/edge state");
    return false;
}

template <class T> void setElemEnt(vis_State* s, int id, int no, const T* values, const char* name)
{
    if (!faceStateOnly(s, name, true))
        return;
    if (id < 1 || id > s->nument)
    {
        fail(s, name, SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    // The first store into a state without a layout clears it to create one. If the size is still
    // 0 afterwards, nothing is stored.
    if (s->maxdatasize == 0)
    {
        vis_StateClear(s);
        if (s->maxdatasize == 0)
            return;
    }
    // The size of T picks the float or double call. Both branches are compiled for both types,
    // hence the casts through void.
    if (sizeof(T) == sizeof(float))
        vis_ElemDatSetData(s->elemdat, id, no, (const float*)(const void*)values);
    else
        vis_ElemDatSetDatadv(s->elemdat, id, no, (const double*)(const void*)values);
    const int e = vis_ElemDatError(s->elemdat);
    if (e)
    {
        s->ierr = e;
        return;
    }
    setFlag(s, id);
}

// readEnt and nodesRead let the templates below pick the float or double read by type.
template <class T> void readEnt(vis_State* s, int k, T* out);
template <> void readEnt<float>(vis_State* s, int k, float* out)
{
    vis_StateData(s, 1, &k, out);
}
template <> void readEnt<double>(vis_State* s, int k, double* out)
{
    vis_StateDatadv(s, 1, &k, out);
}

template <class T> void nodesRead(vis_State* s, int n, const int* ix, T* out);
template <> void nodesRead<float>(vis_State* s, int n, const int* ix, float* out)
{
    vis_StateData(s, n, ix, out);
}
template <> void nodesRead<double>(vis_State* s, int n, const int* ix, double* out)
{
    vis_StateDatadv(s, n, ix, out);
}

// Gives the values at the nodes of one face, edge or whole element, whatever kind of state holds
// them. Face states read their own storage, node states look up the nodes' ids, and element states
// pick positions out of the element's data. Cases that match none of these leave values untouched.
template <class T> void dataElemEnt(vis_State* s, int type, int id, int no, T* values, const char* name)
{
    if (!s->gridfun)
    {
        report(name, SYS_ERROR_NULLOBJECT, "");
        return;
    }
    if (s->maxdatasize == 0)
    {
        report(name, SYS_ERROR_OPERATION, "No data defined");
        return;
    }
    if (id < 1 || id > s->nument)
    {
        report(name, SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    const int c = s->nrc * s->nderive;
    if (isFaceEdge(s))
    {
        if (type != s->parenttype)
        {
            report(name, SYS_ERROR_OPERATION, "Type does not match Face or Edge state");
            return;
        }
        // A face without a flag is no error; the caller's array stays as it was.
        if (!vis_GroupTestEntFlag(s->group, id, no))
            return;
        const int64_t n = faceReadOne(s, id, no, sizeof(T) == sizeof(float) ? (float*)(void*)values : NULL,
                                      sizeof(T) == sizeof(float) ? NULL : (double*)(void*)values, name);
        // Stops on a refused read (-1) or an empty one (0), and when the numbers are already one
        // set per node.
        if (n <= 0 || s->childtype)
            return;
        /* one value set per face: repeat it once per node of the face */
        const int m = faceNodeCount(s, id, no);
        // Copy 0 is already in place. With 4 nodes and 6 numbers the copies go to 6, 12 and 18, so
        // the caller needs room for 24, not 6.
        for (int i = 1; i < m; i++)
            memcpy(values + (int64_t)i * n, values, sizeof(T) * (size_t)n);
        return;
    }
    int maxnode = 0;
    vis_GridFunMaxElemNode(s->gridfun, &maxnode);
    std::vector<int> nodes((size_t)(maxnode > 0 ? maxnode : 1) + 1);
    int nn = 0;
    // Here the nodes array holds node ids, read in one call in the order of the element's or
    // face's nodes.
    if (s->parenttype == SYS_NODE)
    {
        if (type == SYS_ELEM)
            vis_GridFunElemNode(s->gridfun, id, &nn, nodes.data());
        else
            vis_GridFunElemCon(s->gridfun, type, id, no, &nn, nodes.data());
        if (nn > 0)
            nodesRead(s, nn, nodes.data(), values);
        return;
    }
    if (s->parenttype != SYS_ELEM)
        return;
    // Node values of the whole element are already in the wanted order, so they are read directly
    // into the caller's array.
    if (s->childtype == 1 && type == SYS_ELEM)
    {
        readEnt(s, id, values);
        return;
    }
    // Other childtypes have no place per node to pick from, so nothing is returned.
    if (s->childtype != 0 && s->childtype != 1)
        return;
    /* positions (from 1) of the face's nodes in the element */
    if (type == SYS_ELEM)
    {
        vis_GridFunNumElemNode(s->gridfun, id, &nn);
        if (nn > (int)nodes.size())
            nn = (int)nodes.size();
        for (int i = 0; i < nn; i++)
            nodes[(size_t)i] = i + 1;
    }
    else
        vis_GridFunElemCnn(s->gridfun, type, id, no, &nn, nodes.data());
    int ndat = 0, nchild = 0, nsec = 0;
    // The element is read whole into a scratch array first, because a face usually needs only some
    // of its points.
    vis_StateDataNum(s, id, &ndat, &nchild, &nsec);
    std::vector<T> all((size_t)ndat + 1);
    readEnt(s, id, all.data());
    int64_t w = 0;
    for (int sec = 0; sec < nsec; sec++)
    {
        // Sections are outermost in the data. With 8 points and 6 numbers per point, section 1
        // starts at 48.
        const T* block = all.data() + (int64_t)sec * nchild * c;
        for (int i = 0; i < nn; i++)
        {
            // With childtype 0 each node takes point 0, which repeats the element's single value
            // set at each node.
            const int p = s->childtype == 1 ? nodes[(size_t)i] - 1 : 0;
            // A position outside the element's points is skipped without advancing w, so later
            // nodes close up and the output is shorter.
            if (p < 0 || p >= nchild)
                continue;
            memcpy(values + w, block + (int64_t)p * c, sizeof(T) * (size_t)c);
            w += c;
        }
    }
}
} // namespace vis_stateimpl

void vis_StateFaceNodeNum(vis_State* s, int id, int no, int* num)
{
    *num = vis_stateimpl::faceNodeCount(s, id, no);
}

void vis_StateSetDataEnt(vis_State* s, int id, int n, const int* nos)
{
    const char* name = "vis_StateSetDataEnt";
    if (!vis_stateimpl::faceStateOnly(s, name, true))
        return;
    if (id < 1 || id > s->nument)
    {
        vis_stateimpl::fail(s, name, SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    // Flags are only added; faces flagged by earlier calls stay flagged.
    for (int i = 0; i < n; i++)
        vis_GroupSetEntFlag(s->group, id, nos[i], 1);
    // Copied only when nonzero, so an error already held by the state is not wiped.
    const int e = vis_GroupError(s->group);
    if (e)
        s->ierr = e;
}

void vis_StateDataEnt(vis_State* s, int id, int* n, int* nos)
{
    const char* name = "vis_StateDataEnt";
    if (!vis_stateimpl::faceStateOnly(s, name, false))
        return;
    if (id < 1 || id > s->nument)
    {
        vis_stateimpl::report(name, SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    // nos needs room for as many entries as the entity has faces. On the error returns above, *n
    // is not written.
    const int nf = vis_stateimpl::faceCount(s, id);
    int count = 0;
    for (int no = 1; no <= nf; no++)
        if (vis_GroupTestEntFlag(s->group, id, no))
            nos[count++] = no;
    *n = count;
}

void vis_StateSetDataElemEnt(vis_State* s, int id, int no, const float* values)
{
    vis_stateimpl::setElemEnt(s, id, no, values, "vis_StateSetDataElemEnt");
}

void vis_StateSetDataElemEntdv(vis_State* s, int id, int no, const double* values)
{
    vis_stateimpl::setElemEnt(s, id, no, values, "vis_StateSetDataElemEntdv");
}

void vis_StateDataElemEnt(vis_State* s, int type, int id, int no, float* values)
{
    vis_stateimpl::dataElemEnt(s, type, id, no, values, "vis_StateDataElemEnt");
}

void vis_StateDataElemEntdv(vis_State* s, int type, int id, int no, double* values)
{
    vis_stateimpl::dataElemEnt(s, type, id, no, values, "vis_StateDataElemEntdv");
}

void vis_ElemEntFromNumber(int mode, int shape, int number, int* no, int* type)
{
    /* solver face number of each kit face */
    static const int rows[4][6] = {
        {1, 2, 4, 3, 0, 0}, {1, 2, 3, 4, 5, 0}, {1, 5, 2, 4, 3, 0}, {1, 6, 2, 4, 5, 3}};
    if (shape == SYS_SHAPE_LINE)
    {
        *no = 1;
        *type = SYS_EDGE;
        return;
    }
    // Mode 1 counts edges from 1. Other modes give number 1 to the face itself and shift the edges
    // up, so number 3 is edge 2.
    if (shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL)
    {
        if (mode == 1)
        {
            *no = number;
            *type = SYS_EDGE;
        }
        else if (number == 1)
        {
            *no = 1;
            *type = SYS_FACE;
        }
        else
        {
            *no = number - 1;
            *type = SYS_EDGE;
        }
        return;
    }
    if (shape < SYS_SHAPE_TETRAHEDRON || shape > SYS_SHAPE_HEXAHEDRON)
        return;
    *type = SYS_FACE;
    // The search runs backwards through the table: in the last row number 3 stands at index 5 and
    // gives face 6. Zeros pad the shorter rows, so number 0 must not match. An unknown number
    // leaves *no untouched although *type is set.
    for (int i = 0; i < 6; i++)
        if (number != 0 && rows[shape - SYS_SHAPE_TETRAHEDRON][i] == number)
        {
            *no = i + 1;
            return;
        }
}

// Lists a face's or edge's node positions in the order set by perms, and marks missing midside
// nodes in mask. no counts from 1, while the calls below count from 0.
void vis_ElemEntNodes(int shape, int maxi, int maxj, int type, int no, int* n, int* positions,
                      int* fshape, int* fmaxi, int* mask)
{
    *n = 0;
    *mask = 0;
    if (type == SYS_EDGE)
    {
        vis_ElemEdgeNodes(shape, maxi, maxj, 0, no - 1, n, positions);
        *fshape = SYS_SHAPE_LINE;
        *fmaxi = *n;
        return;
    }
    int list[16], cnt = 0, fmaxj = 0;
    vis_ElemFaceNodes(shape, maxi, maxj, 0, no - 1, &cnt, list);
    vis_ElemFaceTopology(shape, maxi, maxj, 0, no - 1, fshape, fmaxi, &fmaxj);
    // Shapes outside the table, and faces with more than 8 nodes, keep the order of the face's own
    // list.
    if (shape < SYS_SHAPE_TETRAHEDRON || shape > SYS_SHAPE_HEXAHEDRON || no < 1 || no > 6 || cnt > 8)
    {
        for (int i = 0; i < cnt; i++)
            positions[i] = list[i];
        *n = cnt;
        return;
    }
    /* entry i of the result is entry perm[i] of the face's list */
    static const char* const perms[4][6] = {
        {"231564", "123456", "312645", "123456", "", ""},
        {"23416785", "123456", "123456", "123456", "123456", ""},
        {"231564", "123456", "12345678", "41238567", "12345678", ""},
        {"23416785", "12345678", "12345678", "41238567", "12345678", "12345678"}};
    const char* row = perms[shape - SYS_SHAPE_TETRAHEDRON][no - 1];
    int perm[8], np = 0;
    for (const char* c = row; *c && np < 8; c++)
        if (*c >= '1' && *c <= '8')
            perm[np++] = *c - '0';
    const int nc = *fshape == SYS_SHAPE_TRIANGLE ? 3 : 4;
    // The upper 16 bits of fmaxj tell which midside nodes are absent: bit j set means edge j has
    // none.
    const unsigned flags = (unsigned)fmaxj >> 16;
    // With no node absent, or a row too short to name the midsides, entries are reordered one for
    // one. An entry pointing past cnt falls back to the unpermuted node.
    if (flags == 0 || np < 2 * nc)
    {
        for (int i = 0; i < cnt; i++)
            positions[i] = (i < np && perm[i] - 1 < cnt) ? list[perm[i] - 1] : list[i];
        *n = cnt;
        return;
    }
    for (int i = 0; i < nc; i++)
        positions[i] = list[perm[i] - 1];
    int w = nc;
    for (int i = 0; i < nc; i++)
    {
        // Midside entries of perm follow the corners. In 23416785 with 4 corners, the fifth entry
        // 6 gives edge 6 - 4 - 1 = 1.
        const int edge = perm[nc + i] - nc - 1;
        // The mask bit follows the result's order i, not the face's own edge number.
        if (flags & (1u << edge))
        {
            *mask |= 1 << (16 + i);
            continue;
        }
        /* existing midside nodes follow the corners in edge order */
        int at = nc;
        // Absent nodes take no place in list, so only present ones before this edge are counted.
        // With 4 corners and edge 1 absent, edge 2 is at 4 + 1 = 5, edge 3 at 6.
        for (int j = 0; j < edge; j++)
            if (!(flags & (1u << j)))
                at++;
        if (at < cnt)
            positions[w++] = list[at];
    }
    *n = w;
}
