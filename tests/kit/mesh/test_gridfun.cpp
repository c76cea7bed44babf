/*
 * Checks the function table through which a grid is queried without knowing its type, with a mesh
 * as the object behind it. vis_ConnectGridFun stores the mesh and its functions in the slots, and
 * the forwarders then call through them. Both the table and the mesh hold an error code of their
 * own, and much of what is tested is which of the two a read returns and clears. The table doesn't
 * own the mesh: each test ends both.
 */
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_shape.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace test_gridfun
{
using kittest::ReportCapture;

// A stack of hexahedra in which neighbours share four nodes: element 1 has nodes 1 to 8, element 2
// has 5 to 12. No coordinates are set, as these tests look only at counts and connectivity. The
// caller ends the mesh.
vis_Connect* hexMesh(int nhex)
{
    vis_Connect* c = vis_ConnectBegin();
    for (int e = 1; e <= nhex; e++)
    {
        int ix[8];
        for (int i = 0; i < 8; i++)
            ix[i] = 4 * (e - 1) + i + 1;
        vis_ConnectSetTopology(c, e, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
        vis_ConnectSetElemNode(c, e, ix);
    }
    return c;
}

// Serves as a recognisable address; the tests compare the pointer and don't call it.
void countType(void*, int type, int* num)
{
    *num = 1000 + type;
}

TEST(KitGridFun, SetAndGetCheckTheSlotNumber)
{
    ReportCapture cap;
    vis_GridFun* gf = vis_GridFunBegin();
    vis_GridFunSetNumber(gf, countType);
    // Slots run from 1 to 33, so these are the neighbours just outside the range and a negative
    // number.
    for (int bad : {0, 34, -1})
    {
        vis_GridFunSet(gf, bad, (vis_GridFunAny)countType);
        // Read on every pass, which clears the code, so each bad number has to set it anew.
        EXPECT_EQ(vis_GridFunError(gf), SYS_ERROR_ENUM);
    }
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[0].name, "vis_GridFunSet");
    EXPECT_EQ(cap.reports()[1].text, "type= 34");
    for (int k = 2; k <= 33; k++)
    {
        // Starts non-null, so a null afterwards proves that the getter wrote the empty slot's
        // value.
        vis_GridFunAny fn = (vis_GridFunAny)countType;
        vis_GridFunGet(gf, k, &fn);
        EXPECT_EQ(fn, nullptr) << k;
    }
    vis_GridFunAny fn = nullptr;
    // The typed setter vis_GridFunSetNumber and the generic getter meet in slot 1.
    vis_GridFunGet(gf, 1, &fn);
    EXPECT_EQ(fn, (vis_GridFunAny)countType);
    vis_GridFunGet(gf, 34, &fn);
    EXPECT_EQ(cap.reports().back().name, "vis_GridFunGet");
    vis_GridFunEnd(gf);
}

TEST(KitGridFun, ConnectFillsEverySlotButTheUnfilledOnes)
{
    vis_Connect* c = hexMesh(2);
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    void* obj = nullptr;
    vis_GridFunGetObj(gf, &obj);
    EXPECT_EQ(obj, c);
    // 23, 29, 30 are answered from the mesh's own storage
    for (int k = 1; k <= 33; k++)
    {
        vis_GridFunAny fn = nullptr;
        vis_GridFunGet(gf, k, &fn);
        bool empty = k == 23 || k == 29 || k == 30;
        EXPECT_EQ(fn == nullptr, empty) << k;
    }
    for (int type : {1, 2, 3, 4, 9})
    {
        // Two different start values, so the comparison fails if neither call writes a result.
        int viaTable = -1, direct = -2;
        vis_GridFunNumber(gf, type, &viaTable);
        vis_ConnectNumber(c, type, &direct);
        EXPECT_EQ(viaTable, direct) << type;
    }
    vis_GridFunEnd(gf);
    vis_ConnectEnd(c);
}

// Two codes are pending, one in the mesh and one in the table. The first read returns the mesh's
// and clears it there, the second returns the table's own, and the third finds nothing.
TEST(KitGridFun, ErrorPrefersTheObjectsCode)
{
    ReportCapture cap;
    vis_Connect* c = hexMesh(1);
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    vis_ConnectPre(c, 3); // leaves SYS_ERROR_VALUE in the mesh
    vis_GridFunSet(gf, 0, nullptr);
    EXPECT_EQ(vis_GridFunError(gf), SYS_ERROR_VALUE);
    EXPECT_EQ(vis_ConnectError(c), 0);
    EXPECT_EQ(vis_GridFunError(gf), SYS_ERROR_ENUM);
    EXPECT_EQ(vis_GridFunError(gf), 0);
    vis_GridFunEnd(gf);
    vis_ConnectEnd(c);
}

TEST(KitGridFun, CopyTakesObjectAndSlotsButNotTheCode)
{
    ReportCapture cap;
    vis_Connect* c = hexMesh(1);
    vis_GridFun* a = vis_GridFunBegin();
    vis_GridFun* b = vis_GridFunBegin();
    vis_ConnectGridFun(c, a);
    // Copying a table onto itself must leave its object and slots in place.
    vis_GridFunCopy(a, a);
    void* obj = nullptr;
    vis_GridFunGetObj(a, &obj);
    EXPECT_EQ(obj, c);
    // Slot 99 doesn't exist; the call is made for the error code it leaves in b before the copy.
    vis_GridFunSet(b, 99, nullptr);
    vis_GridFunCopy(b, a);
    vis_GridFunGetObj(b, &obj);
    EXPECT_EQ(obj, c);
    for (int k = 1; k <= 33; k++)
        EXPECT_EQ(a->fn[k], b->fn[k]) << k;
    // With the error slot emptied, the read below can give only the table's own code. It is still
    // the one from slot 99, so the copy didn't replace it with the 0 of a.
    vis_GridFunSetError(b, nullptr);
    EXPECT_EQ(vis_GridFunError(b), SYS_ERROR_ENUM);
    vis_GridFunEnd(a);
    vis_GridFunEnd(b);
    vis_ConnectEnd(c);
}

TEST(KitGridFun, ForwarderOnAnEmptySlotReportsAndWritesNothing)
{
    ReportCapture cap;
    vis_GridFun* gf = vis_GridFunBegin();
    // An unlikely value that shows whether the forwarder touched its output.
    int num = -7;
    vis_GridFunNumber(gf, 1, &num);
    EXPECT_EQ(num, -7);
    int nix = -7, ix[8];
    vis_GridFunElemNode(gf, 1, &nix, ix);
    EXPECT_EQ(nix, -7);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].name, "vis_GridFunNumber");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports()[1].name, "vis_GridFunElemNode");
    EXPECT_EQ(vis_GridFunError(gf), SYS_ERROR_OPERATION);
    // Unlike the counts above, the pointer is written on failure: it starts non-null and has to
    // come back null, so a caller can test it.
    void* p = &num;
    vis_GridFunAllocElemNode(gf, 10, 4, &p);
    EXPECT_EQ(p, nullptr);
    vis_GridFunEnd(gf);
}

TEST(KitGridFun, AllocSizesFromTheLargestElement)
{
    vis_Connect* c = hexMesh(3);
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    void* p = nullptr;
    // Ten elements of at most 8 nodes at 4 bytes each: 10 * 8 * 4 = 320.
    vis_GridFunAllocMaxNode(gf, 10, 4, &p);
    ASSERT_NE(p, nullptr);
    // the kit keeps the caller's size just before its guard word
    EXPECT_EQ(((const uint64_t*)p)[-2], 320u);
    vis_GridFunFreeElemNode(gf, p);
    vis_ConnectKernel(c, 0);
    vis_GridFunAllocNodeElem(gf, 5, 8, &p);
    ASSERT_NE(p, nullptr);
    // Nodes 5 to 8 and 9 to 12 each belong to two elements and the rest to one, so the largest
    // count is 2 and the size 5 * 2 * 8 = 80.
    EXPECT_EQ(((const uint64_t*)p)[-2], 5u * 2u * 8u); // two hexes meet at a node
    vis_GridFunFreeNodeElem(gf, p);
    vis_GridFunEnd(gf);
    vis_ConnectEnd(c);
}

} // namespace test_gridfun
