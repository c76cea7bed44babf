// Writing an output database from a kit model and states made of the input
// bytes, into the in-memory database of odb_double.h: any node parts and
// labels, element shapes, feature types, parts, properties (shell kinds,
// layer counts, point counts), model sets with ids in and out of range,
// systems, plane kinds, then node and element states of any data type,
// sections and layer codes, request ids and kinds, and a database call that
// throws; the database is then opened again and every dataset read.
#include "../kit/vdm/odb_double.h"
#include "vdm_abalib.h"
#include "vdm_odb_impl.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_model.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz_kit_odbwrite
{
// Builds a small random mesh model, writes it and up to four states through vdm_ABALib, then
// reopens the result and reads its datasets. The input bytes act as one stream: every choice in
// run and randomSet draws the next byte from the same Bytes cursor, so adding, removing or
// reordering a draw changes what all later bytes mean. The odbdouble::Double in run must exist
// before the library opens a path, and the entry point installs the function table before run
// starts. Nothing checks the values read back; the target only exercises the calls.
void Quiet(const char*, int, const char*) {}

// Cursor over the input. Past the end u8 yields 0, so small gives 0 and real gives 0.0, and a
// short input still completes the whole run. small needs n above zero. real reads the byte as
// signed quarters, from -32.0 to 31.75; byte 0xFF gives -0.25.
struct Bytes
{
    const uint8_t* data;
    size_t size, at = 0;
    int u8() { return at < size ? data[at++] : 0; }
    int small(int n) { return u8() % n; }
    double real() { return (double)(int8_t)u8() / 4.0; }
};

const std::vector<std::string> kCalls = {"",          "makePart",     "addNodes",
                                         "addElements", "makeInstance", "addSet",
                                         "makeSection", "addData",      "makeFrame",
                                         "save"};

// shape, nodes of its linear form
const int kShapes[][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 4}, {7, 8}, {0, 1}};

// Ids run from -1 to max + 1: with max 10, small(13) gives 0 to 12, hence -1 to 11, so -1, 0 and
// 11 match no entity. Repeats can occur, and a count of 0 gives an empty set. The caller takes
// over the returned object.
vis_IdTran* randomSet(Bytes& in, int type, int max)
{
    vis_IdTran* t = vis_IdTranBegin();
    vis_IdTranSetEntType(t, type, 0);
    const int n = in.small(6);
    for (int k = 0; k < n; k++)
        vis_IdTranAddId(t, in.small(max + 3) - 1);
    if (in.small(2))
        vis_IdTranSetName(t, in.small(2) ? "ALL_INSTANCE_NODES" : "S1");
    return t;
}

void run(Bytes& in)
{
    odbdouble::Double d;
    d.m_newWriteThrowIn = kCalls[(size_t)in.small((int)kCalls.size())];
    d.m_newThrowMessage = "refused";
    // Both counts are at least 1, so the connectivity below can always pick a valid node.
    const int nn = 1 + in.small(10), ne = 1 + in.small(6);
    vis_Model* model = vis_ModelBegin();
    vis_Connect* c = vis_ConnectBegin();
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectDef(c, nn, ne);
    const int parts = 1 + in.small(3);
    for (int i = 1; i <= nn; i++)
    {
        // Braced initialisers are evaluated left to right, so the three bytes map to x, y and z in
        // a fixed order.
        const float x[3] = {(float)in.real(), (float)in.real(), (float)in.real()};
        vis_ConnectSetCoords(c, i, x);
        vis_ConnectSetNodeAssoc(c, 10, i, in.small(40));
        // Reaches parts + 1, one past the last part that can receive a name below.
        vis_ConnectSetNodeAssoc(c, 3, i, 1 + in.small(parts + 1));
    }
    for (int e = 1; e <= ne; e++)
    {
        const int* shape = kShapes[in.small(6)];
        // room for any shape's nodes, all of them valid
        std::vector<int> ix((size_t)shape[1] + 32);
        for (int& n : ix)
            n = 1 + in.small(nn);
        vis_ConnectSetTopology(c, e, shape[0], 0, 0, 0);
        vis_ConnectSetElemNode(c, e, ix.data());
        vis_ConnectSetElemAssoc(c, 0, e, in.small(10));
        vis_ConnectSetElemAssoc(c, 2, e, in.small(3));
        vis_ConnectSetElemAssoc(c, 3, e, 1 + in.small(parts + 1));
        vis_ConnectSetElemAssoc(c, 10, e, in.small(40));
        vis_ConnectSetElemAssoc(c, 25, e, in.small(4));
    }
    static const char* const names[] = {"P1", "P2", "P3"};
    // A draw of 0 leaves this part unnamed. names has three entries because parts never exceeds 3.
    for (int k = 1; k <= parts; k++)
        if (in.small(5))
            vis_ConnectSetPartName(c, k, names[k - 1]);
    vis_ConnectSetDimension(c, 2 + in.small(2));
    vis_ConnectGridFun(c, gf);
    vis_ModelSetObject(model, VIS_CONNECT, c);

    vsy_HashTable* eprops = vsy_HashTableBegin();
    for (int id = 1; id <= 2; id++)
    {
        vis_EProp* ep = vis_EPropBegin();
        vis_EPropDef(ep, 2);
        vis_EPropSetId(ep, id);
        vis_EPropSetValuei(ep, 89, in.small(3));
        const int layers = in.small(4);
        vis_EPropSetValuei(ep, 96, layers);
        // With no layers the arrays would be empty, so they are not set at all. Otherwise each
        // holds one entry per layer, with point counts from -1 to 10.
        if (layers > 0)
        {
            std::vector<int> pts((size_t)layers), mats((size_t)layers);
            std::vector<double> th((size_t)layers);
            for (int k = 0; k < layers; k++)
                pts[(size_t)k] = in.small(12) - 1, mats[(size_t)k] = in.small(3),
                th[(size_t)k] = in.real();
            vis_EPropSetValueiv(ep, 100, pts.data());
            vis_EPropSetValueiv(ep, 99, mats.data());
            vis_EPropSetValuedv(ep, 97, th.data());
        }
        vis_EPropSetValuei(ep, 6, 1 + in.small(2));
        vsy_HashTableInsert(eprops, id, ep);
    }
    vis_ModelSetHashTable(model, VIS_EPROP, eprops);
    // Kind 2113 gets sets of type 1 bounded by the node count, 2114 sets of type 4 bounded by the
    // element count. With n at 0 the model still receives an empty table.
    for (int kind : {2113, 2114})
    {
        vsy_HashTable* sets = vsy_HashTableBegin();
        const int n = in.small(3);
        for (int k = 1; k <= n; k++)
            vsy_HashTableInsert(sets, k, randomSet(in, kind == 2113 ? 1 : 4, kind == 2113 ? nn : ne));
        vis_ModelSetHashTable(model, kind, sets);
    }
    if (in.small(2))
    {
        vsy_HashTable* systems = vsy_HashTableBegin();
        vis_CoordSys* cs = vis_CoordSysBegin();
        vis_CoordSysDef(cs, 1 + in.small(4));
        vsy_HashTableInsert(systems, 1, cs);
        vis_ModelSetHashTable(model, VIS_COORDSYS, systems);
    }

    vdm_ABALib* lib = vdm_ABALibBegin();
    vdm_ABALibSetConvention(lib, in.small(2) ? 0x8 : 0);
    vdm_ABALibSetStatus(lib, 2);
    vdm_ABALibOpen(lib, 0, "/f/out.odb", VDM_ABALIB_ODB);
    // A draw of 0 skips the model, so the states below are then written without one.
    if (in.small(8))
        vdm_ABALibWriteModel(lib, model);
    const int numStates = in.small(5);
    for (int k = 0; k < numStates; k++)
    {
        static const int datatypes[] = {0, 1, 2, 3, 5, 9};
        static const int types[] = {1, 4, 35, 94, 95, 15, 28, 7};
        const int parent = in.small(2) ? SYS_NODE : SYS_ELEM;
        // Element-node data occurs only under an element parent, for a draw of 0 out of three.
        const int child = parent == SYS_ELEM && in.small(3) == 0 ? SYS_NODE : 0;
        const int datatype = datatypes[in.small(6)];
        vis_State* s = vis_StateBegin();
        const int n = parent == SYS_NODE ? nn : ne;
        vis_StateDef(s, n, parent, child, datatype);
        vis_StateSetObject(s, VIS_GRIDFUN, gf);
        const bool sectioned = parent == SYS_ELEM && child == 0 && in.small(2);
        // Section counts must be set before the value loop, which reads them back to size its
        // buffer.
        if (sectioned)
            for (int e = 1; e <= n; e++)
            {
                vis_StateSetDataSect(s, e, 1 + in.small(3));
                vis_StateSetDataLayPos(s, e, in.small(9));
            }
        // Indexed by the data type value itself; the zeros at 4, 6, 7 and 8 are positions
        // datatypes never selects.
        static const int per[] = {1, 3, 6, 9, 0, 8, 0, 0, 0, 6};
        for (int id = 1; id <= n; id++)
        {
            // Entities drawing 0 get no values, so states may be partly filled.
            if (!in.small(3))
                continue;
            int nodes = 1, secs = 1;
            if (child == SYS_NODE)
                vis_ConnectNumElemNode(c, id, &nodes);
            if (sectioned)
                vis_StateDataSect(s, 1, &id, &secs);
            // Values per location times nodes times sections, plus one spare that also keeps
            // data() usable. Type 2 on an 8-node element gives 6 * 8 * 1 + 1 = 49. nodes and secs
            // never both exceed 1, since sectioned requires child 0.
            std::vector<double> v((size_t)(per[datatype] * nodes * secs) + 1);
            for (double& x : v)
                x = in.real();
            vis_StateSetDatadv(s, id, v.data());
        }
        vis_RProp* r = vis_RPropBegin();
        vis_RPropDef(r, parent, child);
        vis_RPropSetType(r, types[in.small(8)]);
        vis_RPropSetIds(r, 1 + in.small(2), 1 + in.small(3), 0);
        if (in.small(4) == 0)
            vis_RPropSetValuec(r, 29, "NAMED");
        vdm_ABALibWriteState(lib, r, s);
        // Clears the error of a refused state so that the next one starts clean.
        lib->ierr = 0;
        vis_StateEnd(s);
        vis_RPropEnd(r);
    }
    if (lib->opentype)
        vdm_ABALibClose(lib);
    vdm_ABALibEnd(lib);

    // what was written reads back
    d.m_newWriteThrowIn.clear();
    // The database keeps its own throw setting, so clearing the one on d is not enough. If none
    // was created under this path, reading back is skipped.
    if (odbdouble::FakeDatabase* db = d.find("/f/out.odb"))
    {
        db->m_writeThrowIn.clear();
        vdm_ABALib* back = vdm_ABALibBegin();
        vdm_ABALibOpen(back, 0, "/f/out.odb", VDM_ABALIB_ODB);
        int num = 0;
        vdm_ABALibNumDataset(back, &num);
        for (int i = 0; i < num && back->opentype; i++)
        {
            char dsname[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_ABALibInqDataset(back, i, dsname, &lrec, &nrow, &ncol, &type);
            if (lrec < 0 || lrec > 100000 || nrow > 64 || ncol > 64)
                continue;
            // A row or column count of 0 or less counts as one: lrec 40 with nrow 6 and ncol 0
            // gives 240 + 8 doubles.
            std::vector<double> buf((size_t)(lrec * (nrow > 0 ? nrow : 1) * (ncol > 0 ? ncol : 1)) + 8);
            vdm_ABALibReadDataset(back, i, buf.data());
            back->ierr = 0;
        }
        if (back->opentype)
            vdm_ABALibClose(back);
        vdm_ABALibEnd(back);
    }
    // gf was never handed to the model, so it is ended separately, after the states that referred
    // to it.
    vis_ModelFreeObjects(model);
    vis_ModelEnd(model);
    vis_GridFunEnd(gf);
}
} // namespace fuzz_kit_odbwrite

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vut_setErrorHandler(fuzz_kit_odbwrite::Quiet);
    vdm_ABAOdbFuns funs = vdm_odbFuns();
    vdm_ABALibSetOdbFuns(&funs);
    fuzz_kit_odbwrite::Bytes in{data, size};
    fuzz_kit_odbwrite::run(in);
    return 0;
}
