/*
 * Keeps vectors at the nodes of element faces (normals) and edges (tangents), and prints a whole
 * mesh as text. A setter checks the element and its shape, then stores the vectors in a table hung
 * on the mesh (c->elemnorm or c->elemtang), which is made by the first accepted call; both tables
 * share the query table c->owngf. A getter reads from that table once it exists and until then
 * computes the vectors from the node coordinates. The float and double entries run through the
 * same templates, and the printer shows stored vectors only, not computed ones.
 */
#include "vis_connect.h"

#include "vis_elemdat.h"
#include "vis_facegeom.h"
#include "vis_gridfun.h"
#include "vis_jacobian.h"
#include "vis_shape.h"
#include "vsy_enum.h"
#include "vut_err.h"

#include <stdio.h>
#include <string.h>

#include <vector>

namespace vis_connectnormimpl
{
// fmt must take exactly two ints. Text past 95 characters is cut by snprintf, so a long message
// cannot run over the buffer.
void failInt2(vis_Connect* c, const char* name, int code, const char* fmt, int a, int b)
{
    char msg[96];
    snprintf(msg, sizeof msg, fmt, a, b);
    c->ierr = code;
    vut_reportError(name, code, msg);
}

bool isFace(int shape)
{
    return shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL ||
           shape == SYS_SHAPE_POLYGON;
}

/* the element data of normals (parent 3) or tangents (parent 2), made on
   first need over the mesh's own query table */
vis_ElemDat* elemDat(vis_Connect* c, int parent, const char* name)
{
    // A pointer to the mesh's own field, so the assignment at the end installs the new table for
    // later calls. Parent 3 picks the normals; other values pick the tangents.
    vis_ElemDat** slot = parent == 3 ? &c->elemnorm : &c->elemtang;
    if (*slot)
        return *slot;
    // One query table serves both kinds: if normals were set first, a later first tangent finds
    // owngf already there and goes on to its own table.
    if (!c->owngf)
    {
        c->owngf = vis_GridFunBegin();
        if (!c->owngf)
        {
            c->ierr = SYS_ERROR_MEMORY;
            vut_reportError(name, SYS_ERROR_MEMORY, "");
            return NULL;
        }
        vis_ConnectGridFun(c, c->owngf);
    }
    // The slot is still null here and is filled only after the setup below, so a failed allocation
    // leaves the mesh without a table and the next set tries again.
    vis_ElemDat* ed = vis_ElemDatBegin();
    if (!ed)
    {
        c->ierr = SYS_ERROR_MEMORY;
        vut_reportError(name, SYS_ERROR_MEMORY, "");
        return NULL;
    }
    // The table is defined for the number of elements the mesh has at the first set, not for a
    // number given by the caller.
    int numelem = 0;
    vis_ConnectNumber(c, SYS_ELEM, &numelem);
    // Precision follows the mesh: 4 stays 4 (double), and other values of c->pre become 2.
    vis_ElemDatPre(ed, c->pre == 4 ? 4 : 2);
    vis_ElemDatDef(ed, numelem, parent, 1, 1);
    vis_ElemDatSetObject(ed, VIS_GRIDFUN, c->owngf);
    *slot = ed;
    return ed;
}

// Common path of the four setters. values holds three numbers per node of the face or edge. The
// checks come before the table is made, so a refused call on a mesh without normals leaves it
// without them, and the getters go on computing from geometry.
template <class T> void setEnt(vis_Connect* c, int parent, int id, int no, const T* values,
                               const char* name)
{
    int numelem = 0;
    vis_ConnectNumber(c, SYS_ELEM, &numelem);
    if (id < 1 || id > numelem)
    {
        char msg[48];
        snprintf(msg, sizeof msg, "id= %d", id);
        c->ierr = SYS_ERROR_VALUE;
        vut_reportError(name, SYS_ERROR_VALUE, msg);
        return;
    }
    // Shape starts at -1, which neither test below accepts, so an entity whose topology is not
    // filled in is refused instead of being stored.
    int shape = -1, maxi = 0, maxj = 0;
    vis_ConnectElemTopo(c, parent, id, no, &shape, &maxi, &maxj);
    if (parent == 3 ? !isFace(shape) : shape != SYS_SHAPE_LINE)
    {
        failInt2(c, name, SYS_ERROR_OPERATION,
                 parent == 3 ? "Improper element face id= %d, no= %d"
                             : "Improper element edge id= %d, no= %d",
                 id, no);
        return;
    }
    vis_ElemDat* ed = elemDat(c, parent, name);
    if (!ed)
        return;
    // T is float or double, and its size picks the call. Both branches are compiled for both
    // types, hence the casts; only the matching one runs.
    if (sizeof(T) == sizeof(float))
        vis_ElemDatSetData(ed, id, no, (const float*)values);
    else
        vis_ElemDatSetDatadv(ed, id, no, (const double*)values);
    // Copied only when non-zero, so a successful set does not wipe an error already held in
    // c->ierr.
    if (int e = vis_ElemDatError(ed))
        c->ierr = e;
}

/* nodes of face or edge no of element id; the list is sized from the
   mesh's largest element */
int entNodes(vis_Connect* c, int type, int id, int no, std::vector<int>& ix)
{
    int m = 0;
    vis_ConnectMaxElemNode(c, &m);
    // A face or edge has no more nodes than its element, so the largest element bounds the list.
    // One spare entry is added: a largest element of 8 nodes gives 9 entries, an empty mesh gives
    // 2. The list is therefore longer than the returned count, and callers must use the count.
    ix.assign((size_t)(m > 0 ? m : 1) + 1, 0);
    int nix = 0;
    vis_ConnectElemCon(c, type, id, no, &nix, ix.data());
    return nix;
}

template <class T> void coords(vis_Connect* c, int nix, const int* ix, T (*x)[3])
{
    if (sizeof(T) == sizeof(float))
        vis_ConnectCoords(c, nix, ix, (float(*)[3])x);
    else
        vis_ConnectCoordsdv(c, nix, ix, (double(*)[3])x);
}

// values needs room for three numbers per face node. For a shape that is not a face, or a face
// without nodes, it returns with values untouched and no error set, so a caller that cannot rule
// this out should fill values beforehand.
template <class T> void faceNormal(vis_Connect* c, int id, int no, T* values)
{
    int shape = -1, maxi = 0, maxj = 0;
    vis_ConnectElemTopo(c, 3, id, no, &shape, &maxi, &maxj);
    if (!isFace(shape))
        return;
    // The existence of the table decides, not whether this face has an entry: after one normal is
    // set anywhere in the mesh, other faces are also looked up here and no longer computed.
    if (c->elemnorm)
    {
        if (sizeof(T) == sizeof(float))
            vis_ElemDatData(c->elemnorm, id, no, (float*)values);
        else
            vis_ElemDatDatadv(c->elemnorm, id, no, (double*)values);
        return;
    }
    std::vector<int> ix;
    int nix = entNodes(c, 3, id, no, ix);
    if (nix < 1)
        return;
    // A flat array read as rows of three: a four-node face takes 12 numbers.
    std::vector<T> x((size_t)nix * 3);
    coords(c, nix, ix.data(), (T(*)[3])x.data());
    if (sizeof(T) == sizeof(float))
        vis_ElemNodeNormalsf(shape, maxi, maxj, (const float(*)[3])x.data(), (float(*)[3])values);
    else
        vis_ElemNodeNormals(shape, maxi, maxj, (const double(*)[3])x.data(),
                            (double(*)[3])values);
}

// Works as faceNormal does, for edges: stored tangents first, else computed from the edge's nodes,
// with values left untouched when the shape is not a line.
template <class T> void edgeTangent(vis_Connect* c, int id, int no, T* values)
{
    int shape = -1, maxi = 0, maxj = 0;
    vis_ConnectElemTopo(c, 2, id, no, &shape, &maxi, &maxj);
    if (shape != SYS_SHAPE_LINE)
        return;
    if (c->elemtang)
    {
        if (sizeof(T) == sizeof(float))
            vis_ElemDatData(c->elemtang, id, no, (float*)values);
        else
            vis_ElemDatDatadv(c->elemtang, id, no, (double*)values);
        return;
    }
    std::vector<int> ix;
    int nix = entNodes(c, 2, id, no, ix);
    // A direction needs two points, so an edge with fewer nodes gives no tangent.
    if (nix < 2)
        return;
    std::vector<T> x((size_t)nix * 3);
    coords(c, nix, ix.data(), (T(*)[3])x.data());
    if (sizeof(T) == sizeof(float))
        vis_LineNodeTangentsf(maxi, (const float*)x.data(), (float*)values);
    else
        vis_LineNodeTangents(maxi, (const double*)x.data(), (double*)values);
}

// Id 0 asks about the mesh as a whole: the flag is 1 as soon as the table exists. Other ids ask
// about one face or edge. A missing table answers 0 to both.
void hasData(vis_ElemDat* ed, int id, int no, int* flag)
{
    *flag = 0;
    if (!ed)
        return;
    if (id == 0)
    {
        *flag = 1;
        return;
    }
    vis_ElemDatDataStat(ed, id, no, flag);
}

// Without a table only total is written; num keeps the caller's value, so look at total first.
void inq(vis_ElemDat* ed, int* total, int* num)
{
    if (!ed)
    {
        *total = 0;
        return;
    }
    vis_ElemDatGetNum(ed, total, num);
}

/* every non-zero value of association type t of element or node id */
void assocValues(vis_Connect* c, bool node, int t, int id, std::vector<int>& vals)
{
    // Callers reuse one vector for many ids; clearing it first makes each early return below mean
    // "no values" and not those of the previous id.
    vals.clear();
    vis_Assoc* table = node ? c->nodeassoc[t] : c->elemassoc[t];
    if (!table)
        return;
    // An id can hold several values of one type, so the count is asked first and the list sized
    // from it.
    int num = 0;
    if (node)
        vis_ConnectNumNodeAssoc(c, t, id, &num);
    else
        vis_ConnectNumElemAssoc(c, t, id, &num);
    if (num < 1)
        return;
    std::vector<int> all((size_t)num + 1, 0);
    if (node)
        vis_ConnectAllNodeAssoc(c, t, id, &num, all.data());
    else
        vis_ConnectAllElemAssoc(c, t, id, &num, all.data());
    for (int k = 0; k < num; k++)
        if (all[(size_t)k] != 0)
            vals.push_back(all[(size_t)k]);
}

// Prints nothing when the entity has no stored vectors. The first letter of head picks the
// wording, so it must be "face" or a word not starting with f. Values are fetched as doubles
// whatever the table's precision: four nodes give 12 numbers, printed as four rows.
void printEntValues(FILE* f, vis_ElemDat* ed, int id, int no, int nnode, const char* head)
{
    int flag = 0;
    vis_ElemDatDataStat(ed, id, no, &flag);
    if (!flag)
        return;
    std::vector<double> v((size_t)nnode * 3, 0.0);
    vis_ElemDatDatadv(ed, id, no, v.data());
    fprintf(f, "         %s= %d node %s\n", head, no, head[0] == 'f' ? "normals" : "tangents");
    for (int k = 0; k < nnode; k++)
        fprintf(f, "               %f %f %f\n", v[(size_t)3 * k], v[(size_t)3 * k + 1],
                v[(size_t)3 * k + 2]);
}

void printElement(vis_Connect* c, FILE* f, int id, int numnode)
{
    int exists = 0, shape = -1, mi = 0, mj = 0, mk = 0;
    vis_ConnectElemExists(c, id, &exists);
    if (exists)
        vis_ConnectTopology(c, id, &shape, &mi, &mj, &mk);
    // An element that exists but has a negative shape is listed as deleted too, and nothing more
    // is read from it.
    if (!exists || shape < 0)
    {
        fprintf(f, "%8d deleted\n", id);
        return;
    }
    // Bits above the low 16 of maxj carry a flag besides the order. For example 0x10003 is printed
    // as 65539 in the decimal field and 10003 in the hexadecimal one, where the order 3 can be
    // read off.
    if (mj >> 16) /* the whole flagged value in both fields */
        fprintf(f, "%8d shape= %2d, maxi,maxj,maxk= %3d %3d %3d, maxj= %x\n", id, shape, mi, mj,
                mk, (unsigned)mj);
    else
        fprintf(f, "%8d shape= %2d, maxi,maxj,maxk= %3d %3d %3d\n", id, shape, mi, mj, mk);
    std::vector<int> vals;
    for (int t = 0; t <= 44; t++)
    {
        // Type 31 is half of a name and is printed together with 32, so it must not also appear as
        // a number.
        if (t == 31)
            continue;
        if (t == 32)
        {
            /* the two values carry an eight-character name */
            int a[2] = {0, 0};
            vis_Assoc* t31 = c->elemassoc[31];
            vis_Assoc* t32 = c->elemassoc[32];
            if (t31)
                vis_ConnectElemAssoc(c, 31, 1, &id, &a[0]);
            if (t32)
                vis_ConnectElemAssoc(c, 32, 1, &id, &a[1]);
            // Both halves zero means no name. If only one is zero the line is still printed.
            if (a[0] == 0 && a[1] == 0)
                continue;
            char text[9];
            // Four bytes come from each int, in memory order, so the text depends on the machine's
            // byte order. The ninth byte ends the string; a zero second half leaves a name of at
            // most four characters.
            memcpy(text, a, 8);
            text[8] = 0;
            fprintf(f, "        %s,%s= %s\n", vut_enumName(24, 31), vut_enumName(24, 32), text);
            continue;
        }
        assocValues(c, false, t, id, vals);
        for (int v : vals)
            fprintf(f, "        %s= %d\n", vut_enumName(24, t), v);
    }
    int nedge = 0, nface = 0;
    vis_ConnectElemNum(c, 2, id, &nedge);
    vis_ConnectElemNum(c, 3, id, &nface);
    std::vector<int> ev(16);
    // Pass 0 lists edges (entity 2, association 34), pass 1 faces (entity 3, association 35). The
    // format strings follow the same switch, so the three choices must change together.
    for (int pass = 0; pass < 2; pass++)
    {
        int type = pass == 0 ? 2 : 3, n = pass == 0 ? nedge : nface;
        int atype = pass == 0 ? 34 : 35;
        for (int no = 1; no <= n; no++)
        {
            int num = 0;
            vis_ConnectNumElemEntAssoc(c, atype, type, id, no, &num);
            if (num < 1)
                continue;
            ev.assign((size_t)num + 1, 0);
            vis_ConnectAllElemEntAssoc(c, atype, type, id, no, &num, ev.data());
            for (int k = 0; k < num; k++)
                if (ev[(size_t)k] != 0)
                    fprintf(f, pass == 0 ? "     edge= %d, geoedge= %d\n"
                                         : "     face= %d, geoface= %d\n",
                            no, ev[(size_t)k]);
        }
    }
    std::vector<int> ix;
    // Tested here because the getter would compute normals for a mesh that has none; the listing
    // is meant to show what is stored. ix is only scratch for counting the nodes.
    if (c->elemnorm)
        for (int no = 1; no <= nface; no++)
            printEntValues(f, c->elemnorm, id, no, entNodes(c, 3, id, no, ix), "face");
    if (c->elemtang)
        for (int no = 1; no <= nedge; no++)
            printEntValues(f, c->elemtang, id, no, entNodes(c, 2, id, no, ix), "edge");
    int m = 0;
    vis_ConnectMaxElemNode(c, &m);
    ix.assign((size_t)(m > 0 ? m : 1) + 1, 0);
    int nix = 0;
    vis_ConnectElemNode(c, id, &nix, ix.data());
    fprintf(f, "        ");
    for (int k = 0; k < nix; k++)
        fprintf(f, " %d", ix[(size_t)k]);
    fprintf(f, "\n");
    if (numnode > 0 && nix > 0)
    {
        std::vector<int> uid((size_t)nix, 0);
        // The lookup takes the whole list at once, so a single index outside 1..numnode prevents
        // it and the row stays zero: with 8 nodes, the list 1 2 0 prints 0 0 0. Indices are
        // checked first so that none outside the node table is passed on.
        bool valid = true;
        for (int k = 0; k < nix; k++)
            valid = valid && ix[(size_t)k] >= 1 && ix[(size_t)k] <= numnode;
        if (valid)
            vis_ConnectNodeAssoc(c, 10, nix, ix.data(), uid.data());
        fprintf(f, "        ");
        for (int k = 0; k < nix; k++)
            fprintf(f, " %d", uid[(size_t)k]);
        fprintf(f, "\n");
    }
}
} // namespace vis_connectnormimpl

// Normals go in under parent 3. Each setter passes its own name, so an error report names the
// entry the caller used.
void vis_ConnectSetElemNorm(vis_Connect* c, int id, int no, const float* values)
{
    vis_connectnormimpl::setEnt(c, 3, id, no, values, "vis_ConnectSetElemNorm");
}

void vis_ConnectSetElemNormdv(vis_Connect* c, int id, int no, const double* values)
{
    vis_connectnormimpl::setEnt(c, 3, id, no, values, "vis_ConnectSetElemNormdv");
}

// Tangents go in under parent 2, which accepts only edges whose shape is a line.
void vis_ConnectSetElemTang(vis_Connect* c, int id, int no, const float* values)
{
    vis_connectnormimpl::setEnt(c, 2, id, no, values, "vis_ConnectSetElemTang");
}

void vis_ConnectSetElemTangdv(vis_Connect* c, int id, int no, const double* values)
{
    vis_connectnormimpl::setEnt(c, 2, id, no, values, "vis_ConnectSetElemTangdv");
}

void vis_ConnectFaceNormal(vis_Connect* c, int id, int no, float* values)
{
    vis_connectnormimpl::faceNormal(c, id, no, values);
}

void vis_ConnectFaceNormaldv(vis_Connect* c, int id, int no, double* values)
{
    vis_connectnormimpl::faceNormal(c, id, no, values);
}

void vis_ConnectEdgeTangent(vis_Connect* c, int id, int no, float* values)
{
    vis_connectnormimpl::edgeTangent(c, id, no, values);
}

void vis_ConnectEdgeTangentdv(vis_Connect* c, int id, int no, double* values)
{
    vis_connectnormimpl::edgeTangent(c, id, no, values);
}

void vis_ConnectHasFaceNormal(vis_Connect* c, int id, int no, int* flag)
{
    vis_connectnormimpl::hasData(c->elemnorm, id, no, flag);
}

void vis_ConnectHasEdgeTangent(vis_Connect* c, int id, int no, int* flag)
{
    vis_connectnormimpl::hasData(c->elemtang, id, no, flag);
}

void vis_ConnectInqFaceNormals(vis_Connect* c, int* total, int* num)
{
    vis_connectnormimpl::inq(c->elemnorm, total, num);
}

void vis_ConnectInqEdgeTangents(vis_Connect* c, int* total, int* num)
{
    vis_connectnormimpl::inq(c->elemtang, total, num);
}

// A second name for vis_ConnectFaceNormaldv. This and the five functions after it only forward, so
// behaviour is changed in the functions they call.
void vis_ConnectElemNormdv(vis_Connect* c, int id, int no, double* values)
{
    vis_ConnectFaceNormaldv(c, id, no, values);
}

void vis_ConnectElemTangdv(vis_Connect* c, int id, int no, double* values)
{
    vis_ConnectEdgeTangentdv(c, id, no, values);
}

void vis_ConnectHasElemNorm(vis_Connect* c, int id, int no, int* flag)
{
    vis_ConnectHasFaceNormal(c, id, no, flag);
}

void vis_ConnectHasElemTang(vis_Connect* c, int id, int no, int* flag)
{
    vis_ConnectHasEdgeTangent(c, id, no, flag);
}

void vis_ConnectElemNormInfo(vis_Connect* c, int* total, int* num)
{
    vis_ConnectInqFaceNormals(c, total, num);
}

void vis_ConnectElemTangInfo(vis_Connect* c, int* total, int* num)
{
    vis_ConnectInqEdgeTangents(c, total, num);
}

// Writes to the stream the error module gives and leaves it open, since it is not owned here. Ids
// are walked from 1 up to the counts, so deleted elements and nodes keep their number and show as
// "deleted".
void vis_ConnectPrint(vis_Connect* c)
{
    FILE* f = vut_getErrorFile();
    int numnode = 0, numedge = 0, numface = 0, numelem = 0;
    vis_ConnectNumber(c, SYS_NODE, &numnode);
    vis_ConnectNumber(c, 2, &numedge);
    vis_ConnectNumber(c, 3, &numface);
    vis_ConnectNumber(c, SYS_ELEM, &numelem);
    fprintf(f, "\n Connect Object:\n");
    fprintf(f, " ipre    = %d\n", c->pre);
    fprintf(f, " numnode = %d\n", numnode);
    fprintf(f, " numedge = %d\n", numedge);
    fprintf(f, " numface = %d\n", numface);
    fprintf(f, " numelem = %d\n", numelem);
    fprintf(f, " ndim    = %d\n", c->ndim);
    int num = 0;
    vis_ConnectNumPartName(c, &num);
    if (num > 0)
    {
        fprintf(f, "part names\n");
        for (int n = 1; n <= num; n++)
        {
            int partid = 0;
            // Room for 80 characters and the closing zero; it starts empty so that a name not
            // filled in prints as blank.
            char name[81] = "";
            vis_ConnectNthPartName(c, n, &partid, name);
            fprintf(f, " partid = %d, name= %s\n", partid, name);
        }
    }
    vis_ConnectNumPartIJK(c, &num);
    if (num > 0)
    {
        fprintf(f, "part ijk\n");
        for (int n = 1; n <= num; n++)
        {
            int partid = 0, ijk[3] = {0, 0, 0};
            vis_ConnectNthPartIJK(c, n, &partid, ijk);
            fprintf(f, " partid = %d, ijk= %d %d %d\n", partid, ijk[0], ijk[1], ijk[2]);
        }
    }
    fprintf(f, "element connectivity\n");
    for (int id = 1; id <= numelem; id++)
        vis_connectnormimpl::printElement(c, f, id, numnode);
    fprintf(f, "node coordinates\n");
    std::vector<int> vals;
    for (int id = 1; id <= numnode; id++)
    {
        int exists = 0;
        vis_ConnectNodeExists(c, id, &exists);
        if (!exists)
        {
            fprintf(f, "%8d deleted\n", id);
            continue;
        }
        // One row of three, the form the coordinate query takes for a list of nodes; here the list
        // is the single id.
        double x[1][3];
        vis_ConnectCoordsdv(c, 1, &id, x);
        fprintf(f, "%8d %16e %16e %16e\n", id, x[0][0], x[0][1], x[0][2]);
        // Unlike for elements, types 31 and 32 are not joined into a name here: nodes print them
        // as plain numbers.
        for (int t = 0; t <= 44; t++)
        {
            vis_connectnormimpl::assocValues(c, true, t, id, vals);
            for (int v : vals)
                fprintf(f, "        %s= %d\n", vut_enumName(24, t), v);
        }
    }
    // The elements around each node are listed only when this setting is non-zero; otherwise
    // neither query below is made.
    int kernel = 0;
    vis_ConnectGetInteger(c, 1, &kernel);
    if (kernel)
    {
        fprintf(f, "node kernel\n");
        int m = 0;
        vis_ConnectMaxNodeElem(c, &m);
        // Sized once for the node with the most elements, plus a spare entry, and reused for each
        // node. Only the first n entries belong to the current node; those after may be left from
        // an earlier one.
        std::vector<int> el((size_t)(m > 0 ? m : 1) + 1, 0);
        for (int id = 1; id <= numnode; id++)
        {
            int n = 0;
            vis_ConnectNodeElem(c, id, &n, el.data());
            fprintf(f, "%8d", id);
            for (int k = 0; k < n; k++)
                fprintf(f, " %d", el[(size_t)k]);
            fprintf(f, "\n");
        }
    }
}
