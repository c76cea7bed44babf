/*
 * Rebuilds a vis_Connect mesh from the datasets of an open library. Counts and dataset lengths are
 * checked first. Then come the element topologies, the connectivity they size, the element data,
 * the coordinates, and last the node associations and part data. The order matters because the
 * topologies decide how the flat connectivity list is cut into elements, and the face and edge
 * values are cut by the finished connectivity in turn. The helpers either borrow values the
 * library already holds or read them into a vector of the caller, and they share one error word
 * that keeps the code of the latest failure.
 */
#include "vdm_meshload.h"

#include "vdm_auxtab.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_memlib_impl.h"
#include "vdm_meshdef.h"
#include "vdm_natio.h"
#include "vis_connect.h"
#include "vis_connectext.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

namespace vdm_meshloadimpl
{
/* more entities than a mesh this reader builds in one piece */
const int kMaxEntities = 1 << 28;

// Sets the caller's error word as well as reporting. Nothing resets that word after the load has
// begun, so a later success does not hide an earlier failure.
void report(const char* fn, int* ierr, int code, const char* text)
{
    *ierr = code;
    vut_reportError(fn, code, text);
}

/* stored corner/mid-edge alternation to corners first */
const int* reorder(int shape, int* n)
{
    // Entry k is the stored position of the node handed out as number k. A triangle stored as c0
    // m0 c1 m1 c2 m2 is picked by 0, 2, 4, 1, 3, 5 and comes out as c0 c1 c2 m0 m1 m2.
    static const int tri[6] = {0, 2, 4, 1, 3, 5};
    static const int quad[8] = {0, 2, 4, 6, 1, 3, 5, 7};
    static const int tet[10] = {0, 2, 4, 6, 1, 3, 5, 7, 8, 9};
    static const int wedge[15] = {0, 2, 4, 6, 8, 10, 1, 3, 5, 7, 9, 11, 12, 13, 14};
    static const int hex[20] = {0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15, 16, 17, 18, 19};
    switch (shape)
    {
    case SYS_SHAPE_TRIANGLE:
        *n = 6;
        return tri;
    case SYS_SHAPE_QUADRILATERAL:
        *n = 8;
        return quad;
    case SYS_SHAPE_TETRAHEDRON:
        *n = 10;
        return tet;
    case SYS_SHAPE_PENTAHEDRON:
        *n = 15;
        return wedge;
    case SYS_SHAPE_HEXAHEDRON:
        *n = 20;
        return hex;
    // Other shapes have no table; the callers take NULL to mean that the stored order is kept.
    default:
        *n = 0;
        return NULL;
    }
}

/* an integer dataset holding at least need values; false when absent */
bool ints(vdm_DataFun* df, vdm_Library* lib, const char* name, size_t need, std::vector<int>& v,
          const char* fn, int* ierr, bool* shortFlag = NULL)
{
    // An absent dataset returns false with no report and leaves ierr alone, so optional datasets
    // can simply be tried. Only a present one that is too short or cannot be read is an error, and
    // shortFlag lets a caller tell the two cases apart.
    int idst = vdm_natio::find(lib, name);
    if (idst < 0)
        return false;
    if (!vdm_natio::readInts(df, lib, idst, v) || v.size() < need)
    {
        char msg[VDM_NAME_MAX + 32];
        snprintf(msg, sizeof(msg), "Short dataset, dataset= %s", name);
        report(fn, ierr, SYS_ERROR_FORMAT, msg);
        if (shortFlag)
            *shortFlag = true;
        return false;
    }
    return true;
}

/* The values of an integer dataset of at least need values where the
   memory library holds them, else read into v as ints() reads them; NULL
   (reported) when absent or short */
const int* intsAt(vdm_DataFun* df, vdm_Library* lib, const char* name, size_t need,
                  std::vector<int>& v, const char* fn, int* ierr, bool* shortFlag = NULL)
{
    // The result points either into the library's own memory or into v. In the first case v is not
    // filled, so callers must use the returned pointer and not v, and in the second the pointer
    // lasts only until v is changed. An absent dataset gives NULL without a report, as in ints().
    const int idst = vdm_natio::find(lib, name);
    vdm_natio::Shape s;
    if (idst >= 0 && vdm_natio::shape(lib, idst, &s) &&
        (s.type == SYS_INTEGER || s.type == SYS_TEXT) && s.lrec >= (int64_t)need &&
        s.lrec <= (int64_t)kMaxEntities)
        if (const void* held = vdm_memlibimpl::heldValues(df, idst))
            return (const int*)held;
    return ints(df, lib, name, need, v, fn, ierr, shortFlag) ? v.data() : NULL;
}

/* whether all n elements have the shape and orders of the first */
bool sameTopology(const int* shap, const int* mijk, int n)
{
    // XOR is zero only for equal values, so one OR over all of them stays zero when every element
    // matches the first. The loop has no early exit. 3 * i fits an int because the loader refuses
    // more than 1 << 28 elements. One element counts as uniform, none does not.
    int differ = 0;
    for (int i = 1; i < n; i++)
        differ |= (shap[i] ^ shap[0]) | (mijk[3 * i] ^ mijk[0]) | (mijk[3 * i + 1] ^ mijk[1]) |
                  (mijk[3 * i + 2] ^ mijk[2]);
    return n > 0 && differ == 0;
}

/* whether every entry names a node 1..nn */
bool validNodes(const int* list, size_t n, int nn)
{
    // Both bounds are tested for each entry: with 8 nodes, a 0 or a 9 makes the whole list
    // invalid. Which entry was bad is not kept; the general loop in the loader finds and reports
    // it.
    int bad = 0;
    for (size_t i = 0; i < n; i++)
        bad |= (list[i] < 1) | (list[i] > nn);
    return bad == 0;
}

/* association datasets: the plain name, then ":1", ":2" ... while found */
void associations(vdm_DataFun* df, vdm_Library* lib, vis_Connect* c, int enttype, int n,
                  const char* fn, int* ierr)
{
    for (int type = 0; type <= 44; type++)
    {
        char name[VDM_NAME_MAX], desc[VDM_NAME_MAX];
        vdm_AssocDatasetName(enttype, type, name, desc);
        if (!name[0])
            continue;
        // The search stops at the first name not found, so with NAME, NAME:1 and NAME:3 present
        // the last is not reached, and without the plain name no numbered one is looked for.
        for (int k = 0;; k++)
        {
            std::string dn = name;
            if (k > 0)
                dn += ":" + std::to_string(k);
            std::vector<int> vv;
            if (vdm_natio::find(lib, dn.c_str()) < 0)
                break;
            const int* v = intsAt(df, lib, dn.c_str(), (size_t)n, vv, fn, ierr);
            // A dataset that is present but short has been reported by now; the next number is
            // still tried.
            if (!v)
                continue;
            /* a numbered dataset holds further values, for element types
               and user ids as for every other type: setting them whole
               would lose the first values the save wrote beside them */
            if (k == 0)
            {
                if (enttype == 4)
                    vis_ConnectSetElemAssocArray(c, type, n, v);
                else
                    vis_ConnectSetNodeAssocArray(c, type, n, v);
                continue;
            }
            // In a numbered dataset 0 means no further value for that entity, so it is not added.
            // The plain dataset above is set whole, zeros included.
            for (int i = 0; i < n; i++)
                if (v[i] != 0)
                {
                    if (enttype == 4)
                        vis_ConnectAddElemAssoc(c, type, i + 1, v[i]);
                    else
                        vis_ConnectAddNodeAssoc(c, type, i + 1, v[i]);
                }
        }
    }
}
} // namespace vdm_meshloadimpl

// On the early refusals *connect stays NULL. Once the mesh has been begun it is handed to the
// caller at once, and it stays there even when a later step fails, so a nonzero ierr can come with
// a partly filled mesh. This function does not free it.
void vdm_LibraryLoadConnect(vdm_DataFun* df, vdm_Library* lib, int precision,
                            vis_Connect** connect, const char* fn, int* ierr, int nodeorder)
{
    using namespace vdm_meshloadimpl;
    *ierr = 0;
    *connect = NULL;
    // A null df or lib returns with ierr 0 and a NULL mesh, so callers have to look at both.
    if (!df || !lib)
        return;
    int ix = vdm_natio::find(lib, "X.N");
    int nn = 0, ne = 0;
    vdm_DataFunGetNumEntities(df, SYS_NODE, &nn);
    if (nn <= 0)
    {
        report(fn, ierr, SYS_ERROR_OPERATION, "No nodes");
        return;
    }
    vdm_DataFunGetNumEntities(df, SYS_ELEM, &ne);
    if (ne <= 0)
    {
        report(fn, ierr, SYS_ERROR_OPERATION, "No elements");
        return;
    }
    /* the counts come from the file: the coordinates must be there for
       every node before anything is sized from them */
    vdm_natio::Shape xs;
    // A count of 1000 nodes, for example, is accepted only when X.N holds at least 3000 values.
    if (nn > kMaxEntities || ne > kMaxEntities || !vdm_natio::shape(lib, ix, &xs) ||
        xs.lrec < 3 * (int64_t)nn || vdm_natio::find(lib, "ELEM.NODE.EL") < 0)
    {
        report(fn, ierr, SYS_ERROR_FORMAT, "Short dataset, dataset= X.N");
        return;
    }
    // 2 stands for single and 4 for double. A request of 2 is taken as it is, 0 follows the type
    // stored in X.N, and any other request gives 4.
    int pre = precision == 2 ? 2 : precision == 0 ? (xs.type == SYS_SINGLE ? 2 : 4) : 4;
    vis_Connect* c = vis_ConnectBegin();
    if (!c)
    {
        report(fn, ierr, SYS_ERROR_MEMORY, "Connect object");
        return;
    }
    vis_ConnectPre(c, pre);
    vis_ConnectDef(c, nn, ne);
    *connect = c;

    /* topology: shape and orders of every element first */
    std::vector<int> shapv, mijkv, topo;
    /* one topology for every element (the usual mesh of one kind), found
       before the per-element table is made */
    int one[4] = {0, 0, 0, 0};
    bool uniform = false;
    const int* mijk = NULL;
    const int* shap = NULL;
    if (vdm_natio::find(lib, "ELEM.MIJK.E") >= 0)
    {
        // Each array has its own vector because both pointers are in use together. If either
        // dataset cannot be had, uniform stays false and topo stays empty, so no element gets a
        // topology.
        if ((mijk = intsAt(df, lib, "ELEM.MIJK.E", 3 * (size_t)ne, mijkv, fn, ierr)) != NULL &&
            (shap = intsAt(df, lib, "ELEM.SHAP.E", (size_t)ne, shapv, fn, ierr)) != NULL)
        {
            uniform = sameTopology(shap, mijk, ne);
            if (uniform)
            {
                one[0] = shap[0];
                memcpy(one + 1, mijk, 3 * sizeof(int));
            }
            else
            {
                topo.resize(4 * (size_t)ne);
                for (size_t i = 0; i < (size_t)ne; i++)
                {
                    topo[4 * i] = shap[i];
                    for (size_t k = 0; k < 3; k++)
                        topo[4 * i + 1 + k] = mijk[3 * i + k];
                }
            }
        }
    }
    else if (ints(df, lib, "ELEM.TOPO.E", (size_t)ne, shapv, fn, ierr))
    {
        topo.resize(4 * (size_t)ne);
        for (size_t i = 0; i < (size_t)ne; i++)
        {
            // One packed word holds the shape in the top 4 bits, then orders of 12, 8 and 8 bits:
            // 0x60030303 gives 6, 3, 3, 3. The word is unsigned so that a set top bit is not
            // spread by the shift.
            unsigned w = (unsigned)shapv[i];
            const int t[4] = {(int)(w >> 28), (int)((w >> 16) & 0xfff), (int)((w >> 8) & 0xff),
                              (int)(w & 0xff)};
            memcpy(&topo[4 * i], t, sizeof(t));
        }
    }
    // From here on both table forms are read through topoOf, and nelem is 0 when no topology could
    // be read.
    const size_t nelem = uniform ? (size_t)ne : topo.size() / 4;
    auto topoOf = [&](size_t i) -> const int* { return uniform ? one : &topo[4 * i]; };
    /* the orders size each element's node list as it is set: the
       connectivity dataset must hold them all before any is */
    vdm_natio::Shape es;
    const int iconn = vdm_natio::find(lib, "ELEM.NODE.EL");
    const bool hasConn = vdm_natio::shape(lib, iconn, &es);
    int64_t room = hasConn ? es.lrec : 0;
    int64_t total = 0;
    int per = 0;
    if (uniform)
    {
        vis_ElemNodeNum(one[0], one[1], one[2], one[3], &per);
        // Widened before the product: 20 nodes for each of 1 << 28 elements make 5368709120, more
        // than an int holds.
        total = (int64_t)per * ne;
    }
    else
        for (size_t i = 0; i < topo.size(); i += 4)
        {
            int n = 0;
            vis_ElemNodeNum(topo[i], topo[i + 1], topo[i + 2], topo[i + 3], &n);
            total += n;
        }
    if (total > room)
    {
        report(fn, ierr, SYS_ERROR_FORMAT, "Short dataset, dataset= ELEM.NODE.EL");
        return;
    }

    /* One kind of element whose lists all name nodes of the mesh: each
       element is given its topology and its nodes in turn, which the mesh
       takes as a run of appends; the lists are read where the library
       holds them when it can. Anything else (the first topology refused,
       a bad node) goes the general way below from where this stopped, so
       what is reported and kept is the same. */
    std::vector<int> conn;
    const int* list = NULL;
    // These two say where the general loops take over: topoFrom counts the elements whose topology
    // was already tried, nodeFrom is the first element number still waiting for nodes.
    size_t topoFrom = 0;
    int nodeFrom = 1;
    bool connRead = false;
    if (uniform && one[0] >= 0 && one[0] != SYS_SHAPE_POLYGON && one[0] != SYS_SHAPE_POLYHEDRON &&
        per > 0 && total <= (int64_t)kMaxEntities && es.lrec <= (int64_t)kMaxEntities &&
        (es.type == SYS_INTEGER || es.type == SYS_TEXT))
    {
        list = intsAt(df, lib, "ELEM.NODE.EL", (size_t)total, conn, fn, ierr);
        connRead = list != NULL;
        // When a node is bad nothing is set here, so both starting points keep their first values
        // and the general loops go through every element, using the list already read.
        if (list && validNodes(list, (size_t)total, nn))
        {
            int m = 0;
            const int* p = nodeorder && one[1] == 3 ? reorder(one[0], &m) : NULL;
            // The table applies only if it covers the whole element. An element of 27 nodes,
            // against a table of 20, keeps its stored order.
            if (p && m != per)
                p = NULL;
            std::vector<int> nodes((size_t)per);
            const int* at = list;
            for (int i = 1; i <= ne; i++, at += per)
            {
                vis_ConnectSetTopology(c, i, one[0], one[1], one[2], one[3]);
                // Moved on before the check below, so a refused topology is not tried a second
                // time, while nodeFrom still names that element.
                topoFrom = (size_t)i;
                // The mesh's element count follows each accepted topology; a difference means this
                // one was refused.
                if (c->numelem != i)
                    break;
                if (p)
                {
                    for (int k = 0; k < per; k++)
                        nodes[(size_t)k] = at[p[k]];
                    vis_ConnectSetElemNode(c, i, nodes.data());
                }
                else
                    vis_ConnectSetElemNode(c, i, at);
                nodeFrom = i + 1;
            }
        }
    }
    // Does nothing after a complete run above, where topoFrom has reached nelem.
    for (size_t i = topoFrom; i < nelem; i++)
    {
        const int* t = topoOf(i);
        vis_ConnectSetTopology(c, (int)i + 1, t[0], t[1], t[2], t[3]);
    }
    vis_ConnectError(c);

    /* connectivity, after the topology that sizes it */
    int64_t lng = 0;
    vis_ConnectLngElemNode(c, &lng);
    bool shortConn = false;
    if (!connRead)
    {
        // Reached only when the list was not read above. The length needed now is the one the mesh
        // itself gives for the topologies it took.
        if (lng < 0 || lng > (int64_t)kMaxEntities ||
            !(list = intsAt(df, lib, "ELEM.NODE.EL", (size_t)lng, conn, fn, ierr, &shortConn)))
        {
            // A short dataset was already reported by intsAt(); an absent one or a length out of
            // range was not.
            if (!shortConn)
                report(fn, ierr, SYS_ERROR_FORMAT, "Short dataset, dataset= ELEM.NODE.EL");
            return;
        }
    }
    /* elements the topology left undefined have no nodes to hand out; one
       report for all of them, not one per element and query */
    int defined = 0;
    vis_ConnectNumber(c, SYS_ELEM, &defined);
    if (defined < ne)
    {
        char msg[96];
        snprintf(msg, sizeof(msg), "Undefined element topology, element= %d, count= %d",
                 defined + 1, ne - defined);
        // Does not touch ierr: the load goes on with the defined elements. With 10 elements of
        // which 7 are defined, the message names element 8 and count 3.
        vut_reportError(fn, SYS_ERROR_FORMAT, msg);
    }
    std::vector<int> nodes(64);
    // Skips the entries already handed out: with nodeFrom 5 and 8 nodes per element the next list
    // starts at 32. Without a uniform mesh nodeFrom is 1 and this is 0.
    size_t pos = (size_t)(nodeFrom - 1) * (size_t)per;
    for (int i = nodeFrom; i <= defined; i++)
    {
        int n = 0, shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectNumElemNode(c, i, &n);
        vis_ConnectTopology(c, i, &shape, &maxi, &maxj, &maxk);
        if (n <= 0)
            continue;
        if ((size_t)n > nodes.size())
            nodes.resize((size_t)n);
        // The whole element is checked before any of it is set. A bad node ends the load, leaving
        // earlier elements with their nodes and the coordinates unset.
        for (int k = 0; k < n; k++)
        {
            int node = list[pos + (size_t)k];
            if (node < 1 || node > nn)
            {
                char msg[128];
                snprintf(msg, sizeof(msg), "Undefined element connection, element= %d, index= %d, node= %d",
                         i, i, node);
                report(fn, ierr, SYS_ERROR_OPERATION, msg);
                return;
            }
        }
        int m = 0;
        const int* p = nodeorder && maxi == 3 ? reorder(shape, &m) : NULL;
        for (int k = 0; k < n; k++)
            nodes[(size_t)k] = list[pos + (size_t)(p && m == n ? p[k] : k)];
        vis_ConnectSetElemNode(c, i, nodes.data());
        // The list has no offsets of its own, so pos must grow by exactly the node count of each
        // element, in element order.
        pos += (size_t)n;
    }

    // From here on a short dataset sets ierr but does not stop the load, and absent ones are
    // passed over.
    std::vector<int> v;
    if (ints(df, lib, "ELEM.EIPS.E", (size_t)ne, v, fn, ierr))
        for (int i = 0; i < ne; i++)
            vis_ConnectSetNumEIP(c, i + 1, v[(size_t)i]);
    if (const int* hol = intsAt(df, lib, "ELEM.TYPE.HOL.E", 2 * (size_t)ne, v, fn, ierr))
    {
        /* both words of every element written before either is read */
        std::unique_ptr<int[]> w(new int[2 * (size_t)ne]);
        int* w1 = w.get();
        int* w2 = w.get() + ne;
        for (size_t i = 0; i < (size_t)ne; i++)
        {
            // The file keeps the two words of an element side by side, while the mesh takes one
            // array per type: a1 b1 a2 b2 becomes a1 a2 and b1 b2.
            w1[i] = hol[2 * i];
            w2[i] = hol[2 * i + 1];
        }
        vis_ConnectSetElemAssocArray(c, 31, ne, w1);
        vis_ConnectSetElemAssocArray(c, 32, ne, w2);
    }
    associations(df, lib, c, 4, ne, fn, ierr);
    vdm_ReadDatasetFunc read = NULL;
    // If slot 9 gives no read function the loop below does not run.
    vdm_DataFunGet(df, 9, (vdm_SlotFunc*)&read);
    for (int type = 0; type <= 44 && read; type++)
    {
        char name[VDM_NAME_MAX], desc[VDM_NAME_MAX];
        vdm_AssocDatasetName(4, type, name, desc);
        size_t len = strlen(name);
        if (len < 3)
            continue;
        // Cuts the last two characters to get the base name, NAME.E becoming NAME; the length test
        // above makes sure that something is left. The base is then tried for edges (2) and faces
        // (3).
        name[len - 2] = '\0';
        vdm_LibraryLoadElemEntAssoc(df->obj, read, lib, c, name, 2, type);
        vdm_LibraryLoadElemEntAssoc(df->obj, read, lib, c, name, 3, type);
    }

    /* face normals and edge tangents at the running position of the values */
    for (int sub : {3, 2})
    {
        const char* vname = sub == 3 ? "ELEM.NORM.FACE.EFN" : "ELEM.TANG.EDGE.EEN";
        const char* iname = sub == 3 ? "INDX.ELEM.NORM.FACE.T" : "INDX.ELEM.TANG.EDGE.T";
        int vi = vdm_natio::find(lib, vname);
        std::vector<double> vals;
        std::vector<int> pairs;
        vdm_natio::Shape is;
        int ii = vdm_natio::find(lib, iname);
        if (vi < 0 || !vdm_natio::readReals(df, lib, vi, vals) ||
            !vdm_natio::readInts(df, lib, ii, pairs) || !vdm_natio::shape(lib, ii, &is))
            continue;
        size_t npair = is.ncol > 0 ? (size_t)is.ncol : 0;
        if (pairs.size() < 2 * npair)
        {
            report(fn, ierr, SYS_ERROR_FORMAT, "Short dataset, dataset= INDX.ELEM");
            continue;
        }
        std::vector<int> work(nodes.size() + 64);
        size_t at = 0;
        for (size_t k = 0; k < npair; k++)
        {
            // Each pair is an element number and the number of a face or edge within it, both
            // counted from 1.
            int e = pairs[2 * k], no = pairs[2 * k + 1], count = 0, n = 0;
            // A bad pair ends the loop instead of being skipped: its node count is unknown, so the
            // position of all following values would be lost.
            if (e < 1 || e > ne)
                break;
            vis_ConnectElemNum(c, sub, e, &count);
            if (no < 1 || no > count)
                break;
            vis_ConnectElemCon(c, sub, e, no, &n, work.data());
            // at never passes the size, since it moves only after this test, so the unsigned
            // difference cannot wrap.
            if (n < 0 || vals.size() - at < 3 * (size_t)n)
            {
                report(fn, ierr, SYS_ERROR_FORMAT, "Short dataset, dataset= ELEM.NORM");
                break;
            }
            if (sub == 3)
                vis_ConnectSetElemNormdv(c, e, no, &vals[at]);
            else
                vis_ConnectSetElemTangdv(c, e, no, &vals[at]);
            // Three components per node: a face of 4 nodes takes 12 values, and the next pair
            // starts 12 further on.
            at += 3 * (size_t)n;
        }
    }

    std::vector<double> x;
    std::vector<float> xf;
    // Held values can be passed on without a copy only when their type matches the mesh's
    // precision; the branches below test that.
    const void* heldx = xs.type == SYS_SINGLE || xs.type == SYS_DOUBLE
                            ? vdm_memlibimpl::heldValues(df, ix)
                            : NULL;
    if (xs.lrec > (int64_t)kMaxEntities)
        heldx = NULL;
    if (pre == 2 && xs.type == SYS_SINGLE && xs.lrec <= (int64_t)kMaxEntities)
    {
        /* single values into a single mesh need no wider copy between */
        if (!heldx)
        {
            // Sized by the dataset's full length and not by 3 * nn, because the read call is given
            // no limit and the dataset may be longer than the nodes need.
            xf.resize((size_t)xs.lrec);
            vdm_DataFunReadDataset(df, ix, xf.data());
            heldx = xf.data();
        }
        vis_ConnectSetCoordsArray(c, nn, (float(*)[3])heldx);
    }
    else if (pre == 4 && xs.type == SYS_DOUBLE && heldx)
        vis_ConnectSetCoordsArraydv(c, nn, (double(*)[3])heldx);
    else if (vdm_natio::readReals(df, lib, ix, x) && x.size() >= 3 * (size_t)nn &&
             xs.type != SYS_COMPLEX && xs.type != SYS_DOUBLECOMPLEX)
    {
        if (pre == 4)
            vis_ConnectSetCoordsArraydv(c, nn, (double(*)[3])x.data());
        else
        {
            std::vector<float> f(3 * (size_t)nn);
            for (size_t i = 0; i < f.size(); i++)
                f[i] = (float)x[i];
            vis_ConnectSetCoordsArray(c, nn, (float(*)[3])f.data());
        }
    }
    associations(df, lib, c, 1, nn, fn, ierr);

    std::vector<int> ids, names;
    // A need of 0 accepts any number of ids, even none; that number then sets how long the second
    // dataset must be.
    if (ints(df, lib, "PARTNAME.ID.T", 0, ids, fn, ierr) &&
        ints(df, lib, "PARTNAME.T", 20 * ids.size(), names, fn, ierr))
        for (size_t i = 0; i < ids.size(); i++)
        {
            char text[81];
            // Each name takes 20 integers, 80 characters, with one more in text for the end mark;
            // the third name starts at word 40.
            vdm_natio::unpackName(&names[20 * i], text);
            vis_ConnectSetPartName(c, ids[i], text);
        }
    // Both vectors are used again here, now with three values per part id.
    if (ints(df, lib, "PARTIJK.ID.T", 0, ids, fn, ierr) &&
        ints(df, lib, "PARTIJK.T", 3 * ids.size(), names, fn, ierr))
        for (size_t i = 0; i < ids.size(); i++)
            vis_ConnectSetPartIJK(c, ids[i], &names[3 * i]);
    vis_ConnectError(c);
}
