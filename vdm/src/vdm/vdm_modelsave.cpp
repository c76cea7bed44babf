/*
 * Writes a whole model into a library through a vdm_DataFun. vdm_DataFunWriteModelDatasets leads:
 * it takes each object, list or table from the vis_Model in a fixed order and passes it to the
 * writer for it, with vdm_DataFunWriteMesh doing the largest share. The mesh writer gathers values
 * into arrays with one column per entity, and builds the big ones in a Room whose memory a library
 * may take over instead of copying. A refused dataset does not stop the run; the error kept by df
 * is looked at once, at the end.
 */
#include "vdm_modelsave.h"

#include "vdm_asurfdef.h"
#include "vdm_casedef.h"
#include "vdm_contdef.h"
#include "vdm_datafun.h"
#include "vdm_library.h"
#include "vdm_memlib_impl.h"
#include "vdm_dataset.h"
#include "vdm_globdef.h"
#include "vdm_describe.h"
#include "vdm_loaddef.h"
#include "vdm_meshdef.h"
#include "vdm_modelparam.h"
#include "vdm_natlib.h"
#include "vdm_natio.h"
#include "vdm_propdef.h"
#include "vdm_setload.h"
#include "vdm_nametab.h"
#include "vis_assoc.h"
#include "vis_connect.h"
#include "vis_connectext.h"
#include "vis_elemdat.h"
#include "vis_gprop.h"
#include "vis_model.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdio.h>
#include <string.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace vdm_modelsaveimpl
{
// The number the mesh datasets are described under, the same one the Connect is fetched from the
// model with.
const int kMesh = 2080;

// Copies nothing itself and leaves values with the caller. The id is returned so that attributes
// can be added; attr ignores a negative one.
int put(vdm_DataFun* df, const char* name, int64_t lrec, int nrow, int ncol, int type,
        const void* values, const char* text)
{
    int idst = vdm_natio::write(df, name, lrec, nrow, ncol, type, values);
    vdm_natio::describe(df, idst, kMesh, text);
    return idst;
}

/* Room for the values of one dataset, which a memory library takes as it
   is where a writer of another kind copies it; thrown for as a vector
   would be when there is none. */
template <class T> struct Room
{
    // Null once the values have been handed over, after which the destructor has nothing to free
    // and the elements can no longer be reached through the room.
    T* p;
    // Asks for at least one element, so that a mesh without nodes or elements is not mistaken for
    // a failed allocation.
    explicit Room(size_t n) : p((T*)vut_mallocMem((uint64_t)(n > 0 ? n : 1) * sizeof(T)))
    {
        if (!p)
            throw std::bad_alloc();
    }
    ~Room()
    {
        if (p)
            vut_freeMem(p);
    }
    // A copy would free the same memory a second time.
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;
    T* get() const { return p; }
    T& operator[](size_t i) const { return p[i]; }
};

/* put, with the values handed over where the library keeps them as they
   are (the room stays readable until the dataset is written again) */
template <class T>
int putRoom(vdm_DataFun* df, const char* name, int64_t lrec, int nrow, int ncol, int type,
            Room<T>& values, const char* text, T** kept = NULL)
{
    int idst = -1;
    vdm_DataFunDefDataset(df, name, lrec, nrow, ncol, type, &idst);
    // Has to be taken before the hand-over below clears values.p. The pointer is good in both
    // cases, as the memory then belongs either to the library or still to the room.
    if (kept)
        *kept = values.p;
    if (idst >= 0 && lrec > 0)
    {
        // After adoption the memory is the library's, so the pointer is cleared to keep the
        // destructor away from it. Otherwise the values are written out and the room frees them as
        // usual. Do not index the room after this call; use kept.
        if (vdm_memlibimpl::adoptValues(df, idst, values.p))
            values.p = NULL;
        else
            vdm_DataFunWriteDataset(df, idst, values.p);
    }
    vdm_natio::describe(df, idst, kMesh, text);
    return idst;
}

// The length includes the terminating zero, so "Vector" goes out as 7 characters.
void attr(vdm_DataFun* df, int idst, const char* name, const char* value)
{
    if (idst >= 0)
        vdm_DataFunAddAttribute(df, idst, name, (int)strlen(value) + 1, 3, value);
}

/* first values in the plain dataset, value k+1 in dataset ":k"; nothing
   when no first value is non-zero */
void associations(vdm_DataFun* df, vis_Connect* c, int enttype, int n)
{
    // Tries association types 0 to 44 in turn. One without a dataset name, without values on the
    // mesh or with nothing but zero first values leaves no dataset behind.
    for (int type = 0; type <= 44; type++)
    {
        char name[VDM_NAME_MAX], desc[VDM_NAME_MAX];
        vdm_AssocDatasetName(enttype, type, name, desc);
        int any = 0;
        if (enttype == 1)
            vis_ConnectAnyNodeAssoc(c, type, &any);
        else
            vis_ConnectAnyElemAssoc(c, type, &any);
        if (!name[0] || !desc[0] || !any || n <= 0)
            continue;
        int m = 0;
        bool nonzero = false;
        /* a table of the mesh's own without further values holds one per
           entity: the first values are read whole */
        const vis_Assoc* a = (enttype == 1 ? c->nodeassoc : c->elemassoc)[type];
        if (!c->gridfun && (!a || !a->asmsta))
        {
            Room<int> first((size_t)n);
            if (enttype == 1)
                vis_ConnectNodeAssocArray(c, type, first.get());
            else
            {
                vis_ConnectElemAssocArray(c, type, first.get());
                /* an element without a user id answers its own number */
                if (type == 10)
                    for (int i = 1; i <= n; i++)
                        if (first[(size_t)i - 1] == 0)
                            first[(size_t)i - 1] = i;
            }
            for (int i = 0; i < n && !nonzero; i++)
                nonzero = first[(size_t)i] != 0;
            if (!nonzero)
                continue;
            putRoom(df, name, n, 1, n, SYS_INTEGER, first, desc);
            continue;
        }
        std::vector<int> first((size_t)n, 0);
        // Collects the first values entity by entity, and in m the longest value list among
        // entities whose first value is not zero. m then says how many further datasets are
        // needed.
        for (int i = 1; i <= n; i++)
        {
            int num = 0;
            if (enttype == 1)
            {
                vis_ConnectNodeAssoc(c, type, 1, &i, &first[(size_t)i - 1]);
                vis_ConnectNumNodeAssoc(c, type, i, &num);
            }
            else
            {
                vis_ConnectElemAssoc(c, type, 1, &i, &first[(size_t)i - 1]);
                vis_ConnectNumElemAssoc(c, type, i, &num);
            }
            if (first[(size_t)i - 1] != 0)
            {
                nonzero = true;
                if (num > m)
                    m = num;
            }
        }
        if (!nonzero)
            continue;
        put(df, name, n, 1, n, SYS_INTEGER, first.data(), desc);
        std::vector<int> all;
        // With m = 3 the datasets are name, name:1 and name:2. An entity with two values has its
        // second in name:1 and a 0 in name:2, so every dataset keeps n columns.
        for (int k = 1; k < m; k++)
        {
            std::vector<int> v((size_t)n, 0);
            for (int i = 1; i <= n; i++)
            {
                int num = 0;
                if (enttype == 1)
                    vis_ConnectNumNodeAssoc(c, type, i, &num);
                else
                    vis_ConnectNumElemAssoc(c, type, i, &num);
                if (num <= k)
                    continue;
                // The call returns the entity's whole list, so there must be room for num values
                // although only value k is kept.
                all.assign((size_t)num, 0);
                if (enttype == 1)
                    vis_ConnectAllNodeAssoc(c, type, i, &num, all.data());
                else
                    vis_ConnectAllElemAssoc(c, type, i, &num, all.data());
                v[(size_t)i - 1] = all[(size_t)k];
            }
            std::string dn = std::string(name) + ":" + std::to_string(k);
            put(df, dn.c_str(), n, 1, n, SYS_INTEGER, v.data(), desc);
        }
    }
}

// A null table counts as empty, so one test covers both cases.
int count(vsy_HashTable* h)
{
    int n = 0;
    if (h)
        vsy_HashTableCount(h, &n);
    return n;
}
} // namespace vdm_modelsaveimpl

// Writes the values an association has on element edges (enttype 2) or faces (enttype 3) as
// triples of element, local number and value. Only sub-entities that carry something get a triple,
// so the column count follows the data and not the size of the mesh.
void vdm_DataFunWriteElemEntAssoc(vdm_DataFun* df, vis_Connect* c, const char* elemname,
                                  int enttype, int type)
{
    int any = 0;
    if (!df || !c || !elemname)
        return;
    vis_ConnectAnyElemEntAssoc(c, type, enttype, &any);
    size_t len = strlen(elemname);
    // The name loses two characters below and has to keep at least one.
    if (!any || len < 3)
        return;
    // Exchanges the two-character ending of the element dataset name: ABC.E becomes
    // ABC.ELEM.EDGE.T or ABC.ELEM.FACE.T.
    std::string base = std::string(elemname, len - 2) +
                       (enttype == 2 ? ".ELEM.EDGE.T" : ".ELEM.FACE.T");
    char name[VDM_NAME_MAX], desc[VDM_NAME_MAX];
    vdm_AssocDatasetName(SYS_ELEM, type, name, desc);
    int ne = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    /* triples per value position k */
    std::vector<std::vector<int>> sets;
    std::vector<int> all;
    for (int i = 1; i <= ne; i++)
    {
        int count = 0;
        vis_ConnectElemNum(c, enttype, i, &count);
        for (int no = 1; no <= count; no++)
        {
            int num = 0;
            vis_ConnectNumElemEntAssoc(c, type, enttype, i, no, &num);
            if (num <= 0)
                continue;
            all.assign((size_t)num, 0);
            vis_ConnectAllElemEntAssoc(c, type, enttype, i, no, &num, all.data());
            /* sub-entities of an element that carries values elsewhere hold 0 */
            if (num <= 0 || all[0] == 0)
                continue;
            // Grows to the longest value list met so far. Face 4 of element 7 with the values 5
            // and 9 adds (7, 4, 5) to sets[0] and (7, 4, 9) to sets[1].
            if ((size_t)num > sets.size())
                sets.resize((size_t)num);
            for (int k = 0; k < num; k++)
            {
                sets[(size_t)k].push_back(i);
                sets[(size_t)k].push_back(no);
                sets[(size_t)k].push_back(all[(size_t)k]);
            }
        }
    }
    for (size_t k = 0; k < sets.size(); k++)
    {
        std::string dn = k == 0 ? base : base + ":" + std::to_string(k);
        // Counted anew for each k, since a sub-entity with fewer values adds nothing to the later
        // sets.
        int t = (int)(sets[k].size() / 3);
        vdm_modelsaveimpl::put(df, dn.c_str(), 3 * (int64_t)t, 3, t, SYS_INTEGER, sets[k].data(),
                               desc);
    }
}

// Writes one element data array with n values per element or, when child is 1, n values for each
// node of the element. In the second case the columns differ in length, so the nodes are counted
// in a first pass and the values read in a second one at running positions.
void vdm_DataFunWriteElemDat(vdm_DataFun* df, vis_Connect* c, vis_ElemDat* ed, const char* name,
                             const char* text)
{
    if (!df || !c || !ed)
        return;
    int ne = 0, parent = 0, child = 0, datatype = 0, pre = 0;
    vis_ElemDatInq(ed, &ne, &parent, &child, &datatype);
    vis_ElemDatGetPre(ed, &pre);
    int n = vdm_DataTypeNumValues(datatype);
    if (ne <= 0 || n <= 0)
        return;
    /* the element system vectors are kept single */
    bool single = pre == 2 || strncmp(name, "ERS.VEC.", 8) == 0;
    std::vector<double> d;
    std::vector<int> nodes((size_t)ne, 1);
    int64_t total = 0;
    for (int i = 1; i <= ne; i++)
    {
        // With child 1, n = 3 and elements of 4 and 8 nodes, total becomes 12 + 24 = 36 and the
        // second element starts at position 12. Without child 1 the node count stays 1 and each
        // element takes n values.
        if (child == 1)
            vis_ConnectNumElemNode(c, i, &nodes[(size_t)i - 1]);
        total += (int64_t)n * nodes[(size_t)i - 1];
    }
    d.assign((size_t)total, 0.);
    size_t pos = 0;
    for (int i = 1; i <= ne; i++)
    {
        vis_ElemDatDatadv(ed, i, 0, &d[pos]);
        pos += (size_t)n * (size_t)nodes[(size_t)i - 1];
    }
    int idst = -1;
    if (single)
    {
        // The values are read in double whatever the target, and narrowed only here.
        std::vector<float> f(d.begin(), d.end());
        idst = vdm_natio::write(df, name, total, n, ne, SYS_SINGLE, f.data());
    }
    else
        idst = vdm_natio::write(df, name, total, n, ne, SYS_DOUBLE, d.data());
    vdm_natio::describe(df, idst, 2540, text);
}

// Writes the group "Mesh" from coordinates to part data. Where the Connect holds its own plain
// arrays they are fetched whole, otherwise entity by entity; both ways fill the same layout. A
// null df or connect writes nothing.
void vdm_DataFunWriteMesh(vdm_DataFun* df, vis_Connect* c, int precision)
{
    using namespace vdm_modelsaveimpl;
    if (!df || !c)
        return;
    int nn = 0, ne = 0, pre = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    vis_ConnectGetPre(c, &pre);
    vdm_DataFunBeginGroup(df, "Mesh");
    int idst = -1;
    /* coordinates of the mesh's own go out whole, as node by node */
    const bool ownCoords = !c->gridfun && !c->state && nn == c->numnode;
    std::vector<int> ix(ownCoords ? 0 : (size_t)nn);
    // Node numbers 1 to nn for the calls that take a list. The vector is empty, and the loop idle,
    // when the coordinates are fetched whole.
    for (size_t i = 0; i < ix.size(); i++)
        ix[i] = (int)i + 1;
    // Precision 0 follows the Connect's own setting, 2 forces single and any other value gives
    // double.
    if (precision == 2 || (precision == 0 && pre == 2))
    {
        Room<float> x(3 * (size_t)nn);
        if (nn && ownCoords)
            vis_ConnectCoordsArray(c, (float(*)[3])x.get());
        else if (nn)
            vis_ConnectCoords(c, nn, ix.data(), (float(*)[3])x.get());
        idst = putRoom(df, "X.N", 3 * (int64_t)nn, 3, nn, SYS_SINGLE, x, "Node Coordinates");
    }
    else
    {
        Room<double> x(3 * (size_t)nn);
        if (nn && ownCoords)
            vis_ConnectCoordsArraydv(c, (double(*)[3])x.get());
        else if (nn)
            vis_ConnectCoordsdv(c, nn, ix.data(), (double(*)[3])x.get());
        idst = putRoom(df, "X.N", 3 * (int64_t)nn, 3, nn, SYS_DOUBLE, x, "Node Coordinates");
    }
    attr(df, idst, "Contents", "Position");
    attr(df, idst, "DataType", "Vector");
    associations(df, c, SYS_NODE, nn);

    int maxnode = 0;
    vis_ConnectMaxElemNode(c, &maxnode);
    // Holds the nodes of the largest element and never has zero length. Besides being a scratch
    // list, its size is the spare room added to conn below.
    std::vector<int> nodes((size_t)(maxnode > 0 ? maxnode : 1));
    /* every element's count, list, shape and orders; each array is
       written whole before it is read */
    Room<int> size((size_t)ne), shap((size_t)ne), mijk(3 * (size_t)ne);
    std::unique_ptr<Room<int>> connOwn;
    std::vector<int> conn;
    const int* connp = NULL;
    size_t connlen = 0;
    if (!c->gridfun && c->mode == 0 && c->elnosize && c->elnoix)
    {
        /* a mesh of static storage hands out its arrays whole */
        vis_ConnectNumElemNodeArray(c, size.get());
        for (int i = 0; i < ne; i++)
            connlen += (size_t)(size[(size_t)i] > 0 ? size[(size_t)i] : 0);
        connOwn.reset(new Room<int>(connlen));
        vis_ConnectElemNodeArray(c, connOwn->get());
        vis_ConnectShapeArray(c, shap.get());
        vis_ConnectMIJKArray(c, mijk.get());
        connp = connOwn->get();
    }
    else
    {
        /* the lists go straight into room for all of them (with one
           element's worth to spare), where appending grew and copied the
           table again and again */
        size_t total = 0;
        for (int i = 1; i <= ne; i++)
        {
            int n = 0;
            vis_ConnectNumElemNode(c, i, &n);
            total += (size_t)(n > 0 ? n : 0);
        }
        conn.resize(total + nodes.size());
        size_t at = 0;
        for (int i = 1; i <= ne; i++)
        {
            int n = 0;
            // An element is read straight into conn as long as a largest element still fits behind
            // at, and into nodes otherwise. With a total of 20 and a largest element of 8, conn
            // has 28 entries and direct reads go on up to at = 20.
            int* to = at + nodes.size() <= conn.size() ? conn.data() + at : nodes.data();
            vis_ConnectElemNode(c, i, &n, to);
            if (n > 0 && to == nodes.data())
            {
                /* more nodes than counted: the rest appended as before */
                conn.resize(at);
                conn.insert(conn.end(), nodes.begin(), nodes.begin() + n);
                conn.resize(conn.size() + nodes.size());
            }
            size[(size_t)i - 1] = n;
            at += (size_t)(n > 0 ? n : 0);
            shap[(size_t)i - 1] = 0;
            // Three orders per element, i counting from 1: element 2 uses entries 3, 4 and 5.
            // Shape and orders are preset to 0, so they are defined even if the topology call sets
            // nothing.
            mijk[3 * (size_t)i - 3] = mijk[3 * (size_t)i - 2] = mijk[3 * (size_t)i - 1] = 0;
            vis_ConnectTopology(c, i, &shap[(size_t)i - 1], &mijk[3 * (size_t)i - 3],
                                &mijk[3 * (size_t)i - 2], &mijk[3 * (size_t)i - 1]);
        }
        // Cuts off the spare room, so that the length equals the sum of the sizes.
        conn.resize(at);
        connp = conn.data();
        connlen = at;
    }
    int* sizes = NULL;
    // The counts are needed again for the connectivity, but size may be empty after this call, so
    // sizes keeps the way to them.
    putRoom(df, "ELEM.SIZE.E", ne, 1, ne, SYS_INTEGER, size, "Element Connectivity Size", &sizes);
    vdm_Library* lib = NULL;
    vdm_DataFunGetLibrary(df, &lib);
    int libtype = 0;
    if (lib)
        vdm_LibraryInq(lib, NULL, &libtype);
    // For library type 54 df->obj is used as a vdm_NatLib. The columns of ELEM.NODE.EL differ in
    // length, and the single row count passed with the dataset cannot express that, so the lengths
    // are set just before it is written.
    if (libtype == 54)
        vdm_NatLibSetColumnLengths((vdm_NatLib*)df->obj, ne, sizes);
    // A Room can give its memory away; the vector cannot, so a list gathered element by element
    // goes through put, which leaves it with conn.
    if (connOwn)
        idst = putRoom(df, "ELEM.NODE.EL", (int64_t)connlen, 1, ne, SYS_INTEGER, *connOwn,
                       "Element Connectivity");
    else
        idst = put(df, "ELEM.NODE.EL", (int64_t)connlen, 1, ne, SYS_INTEGER, connp,
                   "Element Connectivity");
    // Withdrawn at once: the datasets that follow also have ne columns, but of equal length, and
    // sizes should not be held longer than needed.
    if (libtype == 54)
        vdm_NatLibSetColumnLengths((vdm_NatLib*)df->obj, 0, NULL);
    attr(df, idst, "Structure", "ElementNode");
    putRoom(df, "ELEM.SHAP.E", ne, 1, ne, SYS_INTEGER, shap, "Element Topological Shape");
    putRoom(df, "ELEM.MIJK.E", 3 * (int64_t)ne, 3, ne, SYS_INTEGER, mijk,
        "Element Topological Order");
    int64_t leip = 0;
    // The counts per element are written only when the mesh has integration points at all.
    vis_ConnectLngEIP(c, &leip);
    if (leip != 0)
    {
        std::vector<int> eip((size_t)ne);
        for (int i = 1; i <= ne; i++)
            vis_ConnectNumEIP(c, i, &eip[(size_t)i - 1]);
        put(df, "ELEM.EIPS.E", ne, 1, ne, SYS_INTEGER, eip.data(),
            "Element Integration Point Size");
    }
    /* face normals (sub 3) and edge tangents (sub 2) of the sub-entities
       that carry them */
    for (int sub : {3, 2})
    {
        int any = 0;
        // Element 0 with sub-entity 0 asks about the mesh as a whole, which spares the walk over
        // all elements when nothing is there.
        if (sub == 3)
            vis_ConnectHasElemNorm(c, 0, 0, &any);
        else
            vis_ConnectHasElemTang(c, 0, 0, &any);
        if (!any)
            continue;
        std::vector<int> pairs;
        std::vector<double> vals, one;
        std::vector<int> work(nodes.size() + 1);
        for (int i = 1; i <= ne; i++)
        {
            int count = 0;
            vis_ConnectElemNum(c, sub, i, &count);
            for (int no = 1; no <= count; no++)
            {
                int has = 0, n = 0;
                if (sub == 3)
                    vis_ConnectHasElemNorm(c, i, no, &has);
                else
                    vis_ConnectHasElemTang(c, i, no, &has);
                if (!has)
                    continue;
                // Called for n, the number of nodes on the face or edge; the node list left in
                // work is not used. Each such node has one vector, so a face of four nodes adds 12
                // values to vals.
                vis_ConnectElemCon(c, sub, i, no, &n, work.data());
                one.assign(3 * (size_t)(n > 0 ? n : 0) + 3, 0.);
                if (sub == 3)
                    vis_ConnectElemNormdv(c, i, no, one.data());
                else
                    vis_ConnectElemTangdv(c, i, no, one.data());
                pairs.push_back(i);
                pairs.push_back(no);
                vals.insert(vals.end(), one.begin(), one.begin() + 3 * (size_t)n);
            }
        }
        // One pair, and so one column, per sub-entity. Pair j names the element and local number
        // that the j-th run of vectors belongs to. The runs vary in length with the node count,
        // and the Link.Index attribute names the dataset that holds the pairs.
        int np = (int)pairs.size() / 2;
        const char* index = sub == 3 ? "INDX.ELEM.NORM.FACE.T" : "INDX.ELEM.TANG.EDGE.T";
        put(df, index, 2 * (int64_t)np, 2, np, SYS_INTEGER, pairs.data(),
            sub == 3 ? "Element Face Normals Indices" : "Element Edge Tangents Indices");
        int nd = put(df, sub == 3 ? "ELEM.NORM.FACE.EFN" : "ELEM.TANG.EDGE.EEN",
                     (int64_t)vals.size(), 3, np, SYS_DOUBLE, vals.data(),
                     sub == 3 ? "Element Face Normals" : "Element Edge Tangents");
        attr(df, nd, "Link.Index", index);
    }
    /* the two words of every element's type name, each table read whole */
    Room<int> hol(2 * (size_t)ne);
    {
        // Table 31 fills the first ne entries and table 32 the next ne; the loop interleaves them.
        // With ne = 3, the second element takes w[1] and w[4] into hol[2] and hol[3]. The extra
        // entry keeps the array from being empty.
        std::unique_ptr<int[]> w(new int[2 * (size_t)ne + 1]);
        vis_ConnectElemAssocArray(c, 31, w.get());
        vis_ConnectElemAssocArray(c, 32, w.get() + ne);
        for (size_t i = 0; i < (size_t)ne; i++)
        {
            hol[2 * i] = w[i];
            hol[2 * i + 1] = w[(size_t)ne + i];
        }
    }
    putRoom(df, "ELEM.TYPE.HOL.E", 2 * (int64_t)ne, 2, ne, SYS_TEXT, hol, "Element Type Name");
    associations(df, c, SYS_ELEM, ne);
    for (int type = 0; type <= 44; type++)
    {
        char name[VDM_NAME_MAX], desc[VDM_NAME_MAX];
        vdm_AssocDatasetName(SYS_ELEM, type, name, desc);
        if (!name[0])
            continue;
        // Edges first, then faces. The element dataset name serves as the base even if no dataset
        // of that name was written, because an association may sit on sub-entities alone.
        vdm_DataFunWriteElemEntAssoc(df, c, name, 2, type);
        vdm_DataFunWriteElemEntAssoc(df, c, name, 3, type);
    }

    int np = 0;
    vis_ConnectNumPartName(c, &np);
    if (np > 0)
    {
        // Each name is packed into 20 words, so part 2 fills words 20 to 39. Column i of the names
        // belongs to entry i of the ids.
        std::vector<int> ids((size_t)np), words(20 * (size_t)np);
        for (int i = 1; i <= np; i++)
        {
            char name[VDM_NAME_MAX] = "";
            vis_ConnectNthPartName(c, i, &ids[(size_t)i - 1], name);
            vdm_natio::packName(name, &words[20 * (size_t)i - 20]);
        }
        put(df, "PARTNAME.ID.T", np, 1, np, SYS_INTEGER, ids.data(), "Part Name Identifier");
        put(df, "PARTNAME.T", 20 * (int64_t)np, 20, np, SYS_TEXT, words.data(), "Part Name");
    }
    int nq = 0;
    vis_ConnectNumPartIJK(c, &nq);
    if (nq > 0)
    {
        // As with the names, ids and triples are matched by column: the second entry has its three
        // values at 3, 4 and 5.
        std::vector<int> ids((size_t)nq), ijk(3 * (size_t)nq);
        for (int i = 1; i <= nq; i++)
            vis_ConnectNthPartIJK(c, i, &ids[(size_t)i - 1], &ijk[3 * (size_t)i - 3]);
        put(df, "PARTIJK.ID.T", nq, 1, nq, SYS_INTEGER, ids.data(), "Part IJK Identifier");
        put(df, "PARTIJK.T", 3 * (int64_t)nq, 3, nq, SYS_INTEGER, ijk.data(), "Part IJK Data");
    }
    vdm_DataFunEndGroup(df);
}

// Writes the group "Model". A null model or df returns with ierr 0 and nothing written, while a
// model without a Connect is reported as an error, since the node and element counts that later
// writers take come from it. precision reaches only the mesh; caseoption goes to the four case
// writers.
void vdm_DataFunWriteModelDatasets(vis_Model* model, int precision, int caseoption,
                                   vdm_DataFun* df, const char* fn, int* ierr)
{
    using namespace vdm_modelsaveimpl;
    *ierr = 0;
    if (!model || !df)
        return;
    vdm_DataFunBeginGroup(df, "Model");
    void* obj = NULL;
    vis_ModelGetObject(model, 2080, &obj);
    vis_Connect* c = (vis_Connect*)obj;
    if (!c)
    {
        *ierr = SYS_ERROR_NULLOBJECT;
        vut_reportError(fn, SYS_ERROR_NULLOBJECT, "Connect object");
        return;
    }
    int nn = 0, ne = 0, modelint = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    vis_ModelGetIntParam(model, &modelint);
    // Kept for the whole run: the solution properties add to this same array further down, and it
    // is then written a second time.
    int words[VDM_NUMPARAMETER];
    vdm_ParametersFromConnect(c, modelint, words);
    vdm_DataFunWriteParameters(df, words, 1);
    obj = NULL;
    vis_ModelGetObject(model, 2640, &obj);
    if (obj)
        vdm_DataFunWriteUnits(df, (vis_Units*)obj);
    obj = NULL;
    vis_ModelGetObject(model, 2674, &obj);
    if (obj)
        vdm_DataFunWriteGProp(df, (vis_GProp*)obj);
    vsy_HashTable* h = NULL;
    vis_ModelGetHashTable(model, 2100, &h);
    vdm_DataFunWriteCoordSys(df, h);
    vdm_DataFunWriteMesh(df, c, precision);

    vis_ModelGetHashTable(model, 2540, &h);
    if (h)
    {
        // Ties a key of the element data table to the dataset name and the descriptive text it is
        // written with. The datasets come out in the order of the list, not of the table.
        struct Array
        {
            int key;
            const char* name;
            const char* text;
        };
        static const Array arrays[] = {{28, "ERS.VEC.E", "Element System Data"},
                                       {29, "EMT.VEC.E", "Element Material System Data"},
                                       {2, "THICKNESS.EL", "Element Node Thickness"},
                                       {4, "OFFSET.EL", "Element Node Offset"},
                                       {6, "FIBERBOT.EL", "Element Node Bottom Fiber"},
                                       {7, "FIBERTOP.EL", "Element Node Top Fiber"},
                                       {37, "OFFSET.VEC.EL", "Element Node Offset Vector"},
                                       {5, "NORMAL.E", "Element Normal Vector"},
                                       {35, "ENDA.VEC.E", "Element End A Vector"},
                                       {36, "ENDB.VEC.E", "Element End B Vector"}};
        vdm_DataFunBeginGroup(df, "Element Data Arrays");
        for (const Array& a : arrays)
        {
            void* v = NULL;
            vsy_HashTableLookup(h, a.key, &v);
            if (!v)
                continue;
            const char* name = a.name;
            int ne = 0, parent = 0, child = 0, datatype = 0;
            vis_ElemDatInq((vis_ElemDat*)v, &ne, &parent, &child, &datatype);
            // The other entries have one fixed name each. The element system can be given per
            // element or per element node, so its name follows the child type: ERS.VEC.E for one,
            // ERS.VEC.EL for the other. Both begin with the prefix that makes
            // vdm_DataFunWriteElemDat store single precision.
            if (a.key == 28 && child == 1)
                name = "ERS.VEC.EL";
            vdm_DataFunWriteElemDat(df, c, (vis_ElemDat*)v, name, a.text);
        }
        vdm_DataFunEndGroup(df);
    }
    vis_ModelGetHashTable(model, 2113, &h);
    // One writer serves nodes and elements; the count and the last number, nn with 1021 or ne with
    // 1019, tell it which table it has.
    vdm_DataFunWriteIdTran(df, h, nn, 1021);
    vis_ModelGetHashTable(model, 2114, &h);
    vdm_DataFunWriteIdTran(df, h, ne, 1019);
    vis_ModelGetHashTable(model, 2116, &h);
    vdm_DataFunWriteEntIdTran(df, h);
    vis_ModelGetHashTable(model, 2310, &h);
    // Here and below, a table tested with count reaches its writer only when it has entries; the
    // others are passed on as fetched.
    if (count(h))
        vdm_DataFunWriteMProp(df, h);
    vis_ModelGetHashTable(model, 2300, &h);
    if (count(h))
        vdm_DataFunWriteEProp(df, h);
    vis_ModelGetHashTable(model, 2660, &h);
    vdm_DataFunWriteASurf(df, h);
    vsy_List* sprop = NULL;
    vis_ModelGetList(model, 2280, &sprop);
    int ns = 0;
    if (sprop)
        vsy_ListCount(sprop, &ns);
    // Words 8, 9 and 11 can be filled only now. The integer record is written again, without the
    // text record, and vdm_LibraryLoadParameters picks it up because it takes the last one.
    // Without solution properties the first record stands alone.
    if (ns > 0)
    {
        vdm_DataFunWriteSProp(df, sprop);
        vdm_ParametersFromSProp(sprop, words);
        vdm_DataFunWriteParameters(df, words, 0);
    }
    vis_ModelGetHashTable(model, 2560, &h);
    if (count(h))
        vdm_DataFunWriteTCurve(df, h);
    vis_ModelGetHashTable(model, 2330, &h);
    vdm_DataFunWriteRCase(df, h, caseoption, nn);
    vis_ModelGetHashTable(model, 2340, &h);
    vdm_DataFunWriteICase(df, h, caseoption, nn);
    vis_ModelGetHashTable(model, 2550, &h);
    vdm_DataFunWriteMCase(df, h, caseoption);
    vis_ModelGetHashTable(model, 2320, &h);
    vdm_DataFunWriteLCase(df, h, caseoption, nn, ne);
    vis_ModelGetHashTable(model, 2600, &h);
    vdm_DataFunWriteCPair(df, h, nn);
    vdm_DataFunEndGroup(df);
    /* The library reports each dataset it refuses and goes on; the caller
       learns of the refusal here, and the code stays readable from the
       reader object as well. */
    const int refused = vdm_DataFunError(df);
    // With no refusal ierr keeps the 0 set at the start and df->ierr is not touched.
    if (refused)
    {
        *ierr = refused;
        df->ierr = refused;
    }
}
