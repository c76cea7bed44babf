// The synthetic grid model: parts, element nodes, results and states, as
// built in memory and as read back from the XJF file it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOGridGenerator.h"
#include "XJOIFS.h"
#include "XJORef.h"
#include "XJOTrace.h"
#include "XJOStringArray.h"

#include "common/corvex_alloc_probe.h"
#include "common/corvex_test_env.h"

namespace test_grid_generator
{

// gtest builds a new fixture object for each test, so every test writes into a scratch folder
// object of its own.
class GridGenerator : public ::testing::Test
{
  protected:
    std::string PathOf(const std::string& leaf) const { return scratch.Path(leaf); }

    // Opens the file and loads every state with every scalar result.
    XJDatabase* Open(XJDataManager& manager, const std::string& path)
    {
        // Returns null when opening or loading fails, so callers assert on the result first. They
        // do not delete the database, and they keep the manager alive while reading from it.
        XJStringArray names;
        names.Add(path.c_str());
        XJDatabase* db = manager.OpenDatabase(0, names, nullptr);
        if (!db)
            return nullptr;
        const XJDatabaseMetaData* meta = db->GetMetaData();
        XJIntArray states;
        meta->GetStateIDs(&states);
        XJResultIDArray scalars;
        meta->GetScalarResultKeys(scalars);
        XJDataStateLoadSpec request;
        // The request only points at the local list, which therefore has to live until AddStates
        // has returned.
        request.m_pScalarResultIDs = &scalars;
        if (!db->AddStates(states, request, false, nullptr))
            return nullptr;
        return db;
    }

    corvex_test::TempFolder scratch{"gridgen_"};
};

TEST_F(GridGenerator, DefaultPartsOnePerTypeReadBack)
{
    XJGridGenerator g;
    EXPECT_STREQ(~g.m_sFileName, "Grid.xjf");
    // The default name has no folder, so it is replaced to keep the output inside the scratch
    // folder.
    g.m_sFileName = PathOf("Grid.xjf").c_str();
    g.m_iNumStates = 2;
    g.m_iNumResults = 5;
    ASSERT_TRUE(g.Generate()) << g.GetErrorCode();

    XJDataManager manager(nullptr);
    XJDatabase* db = Open(manager, PathOf("Grid.xjf"));
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->GetNumStates(), 2);
    const XJDatabaseMetaData* meta = db->GetMetaData();
    const XJDataFEMGeometry* geometry = db->GetState(0)->GetFEMModel(0)->GetGeometry();
    ASSERT_EQ(geometry->GetNumParts(), 10);
    const XJDataFEMGeometry* original = g.GetDatabase()->GetState(0)->GetFEMModel(0)->GetGeometry();
    for (int p = 0; p < 10; ++p)
    {
        SCOPED_TRACE(p);
        const XJDataFEMPart* part = geometry->GetPart(p);
        const XJDataFEMPartInfo* info =
            meta->FindPartInfo(XJPartKey(geometry->GetID(), part->GetID()));
        ASSERT_NE(info, nullptr);
        // Part numbers in names count from 1 while indices count from 0: index 9 becomes "10:
        // Hexahedron (1000 e)".
        const std::string expect =
            std::to_string(p + 1) + ": " + ~XJElementTypeName(p) + " (1000 e)";
        EXPECT_EQ(std::string(~info->m_sName), expect);
        ASSERT_EQ(part->GetNumElements(), 1000);
        // With the default settings the part index is also the element type number, so ten parts
        // cover types 0 to 9.
        EXPECT_EQ(part->GetElements()->GetElementType(0), p);
        // The elements read back at the same places (the file keeps only
        // the nodes elements use, so indices may differ).
        const XJDataFEMPart* made = original->GetPart(p);
        ASSERT_EQ(made->GetElements()->GetConnectivity().GetNumItems(),
                  part->GetElements()->GetConnectivity().GetNumItems());
        // The first element, one in the middle and the last one stand for the whole part.
        for (int e : {0, 517, 999})
        {
            const int count = XJElementTypeNumNodes(p);
            for (int k = 0; k < count; ++k)
            {
                const XJVector a =
                    made->GetNodes()->GetCoordinates()[made->GetElements()->GetElementNodes(e)[k]];
                const XJVector b =
                    part->GetNodes()->GetCoordinates()[part->GetElements()->GetElementNodes(e)[k]];
                // Compared exactly and without tolerance, because the file has to return the very
                // same coordinates.
                ASSERT_EQ(a, b) << e << " " << k;
            }
        }
    }
    EXPECT_STREQ(~g.GetDatabase()->GetMetaData()->m_apFEMGeometryInfo[0]->m_apPartInfo[9]->m_sName,
                 "10: Hexahedron (1000 e)");
    // Eight parts in a 3 x 3 x 3 layout of the 100-wide box: part 5 is at
    // column 2, row 1, layer 0.
    XJBoundingBox box = g.GetPartBox(5);
    // Ten parts need three columns per axis, as 2 x 2 x 2 gives only 8 places. Each place is 100 /
    // 3 wide, and index 5 = 2 + 3 * 1 + 9 * 0, so the box starts at x 66.67 and y 33.33 and ends
    // at z 33.33.
    EXPECT_FLOAT_EQ(box.min.x, 200.0f / 3.0f);
    EXPECT_FLOAT_EQ(box.min.y, 100.0f / 3.0f);
    EXPECT_FLOAT_EQ(box.max.z, 100.0f / 3.0f);

    // One result info per result, each listed once; the names by mapping.
    ASSERT_EQ(meta->m_apScalarInfo.GetNumItems(), 5);
    EXPECT_EQ(g.GetDatabase()->GetMetaData()->m_apScalarInfo.GetNumItems(), 5);
    const char* names[5] = {"Node result [0]", "Element result [1]", "Element node result [2]",
                            "Element surface result [3]", "Element surface node result [4]"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(~g.GetDatabase()->GetMetaData()->m_apScalarInfo[i]->m_sName, names[i]);
    // Result 1 of state 1 on the hexahedron part: pattern 2, cos(i / 50)
    // times the count.
    const XJDataScalarResult* r =
        db->GetState(1)->GetFEMModel(0)->GetScalarResultByID(XJResultID(1, -1));
    ASSERT_NE(r, nullptr);
    const XJDataPartScalarResult* values = r->GetPartResult(9);
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->GetNumResults(), 1000);
    // Value 100 is cos(100 / 50) = cos(2), about -0.416, times the 1000 elements: about -416.1.
    // The tolerance allows for float rounding.
    EXPECT_NEAR(values->GetValue(100), std::cos(2.0f) * 1000.0f, 1e-2f);
}

// A cell is cut into six tetrahedra, so 1000 of them need 167 cells (1000 / 6 is 166.7). One layer
// in x would give only 1 x 10 x 10 = 100 cells, so the grid is 2 cells wide and the last 33 cells
// stay empty.
TEST_F(GridGenerator, TetrahedraFillTheFirstCellsOfANarrowerGrid)
{
    XJGridGenerator g;
    g.m_sFileName = PathOf("tet.xjf").c_str();
    g.m_iNumParts = 1;
    g.m_bVaryElementType = false;
    g.m_iElementType = XJET_Tetrahedron;
    g.m_iNumStates = 1;
    g.m_iNumResults = 0;
    g.m_box.Set(-10, -10, -10, 10, 10, 10);
    ASSERT_TRUE(g.Generate());
    const XJDataFEMPart* part =
        g.GetDatabase()->GetState(0)->GetFEMModel(0)->GetGeometry()->GetPart(0);
    const XJDataFEMElements* e = part->GetElements();
    ASSERT_EQ(e->GetNumElements(), 1000);
    // 2 x 10 x 10 cells: 3 x 11 x 11 nodes over the whole box.
    const XJNodes* nodes = part->GetNodes();
    // The nodes of the unused cells are made as well, which is why the last node still lies on the
    // far corner of the box.
    ASSERT_EQ(nodes->GetNumNodes(), 3 * 11 * 11);
    EXPECT_EQ(nodes->GetCoordinates()[0], XJVector(-10, -10, -10));
    EXPECT_EQ(nodes->GetCoordinates()[3 * 11 * 11 - 1], XJVector(10, 10, 10));
    // Every element sits in one of the first 167 cells, and each of those
    // holds at least one.
    std::set<int> cells;
    for (int i = 0; i < 1000; ++i)
    {
        // The cell's corner: the smallest grid position of the nodes.
        const int* n = e->GetElementNodes(i);
        // 99 is above any grid position, the highest being 10, so the first node always replaces
        // it.
        int lo[3] = {99, 99, 99};
        for (int k = 0; k < 4; ++k)
        {
            // Undoes the node numbering x + 3 * y + 33 * z. Node 362, for instance, gives 362 % 3
            // = 2, 120 % 11 = 10 and 362 / 33 = 10.
            const int at[3] = {n[k] % 3, (n[k] / 3) % 11, n[k] / 33};
            for (int d = 0; d < 3; ++d)
                lo[d] = std::min(lo[d], at[d]);
        }
        // A tetrahedron with volume can't lie in a single face of its cell, so the smallest
        // position on each axis is the cell's low corner. With 2 cells in x and 10 in y, the cell
        // number is x + 2 * y + 20 * z.
        cells.insert(lo[0] + 2 * lo[1] + 20 * lo[2]);
    }
    EXPECT_EQ(cells.size(), 167u);
    // 167 different cells of which the highest is 166 means that cells 0 to 166 are all used,
    // without a gap.
    EXPECT_EQ(*cells.rbegin(), 166);
    // The last element is the fourth piece of cell 166: nodes 3 4 5 6.
    int expect[4];
    // Element 999 = 166 * 6 + 3, so it is piece 3, counted from 0, of cell 166. The nodes are
    // worked out afresh here and compared with those stored in the part.
    ASSERT_TRUE(g.SetElementNodes(999, XJET_Tetrahedron, false, expect, false));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(e->GetElementNodes(999)[k], expect[k]);
    EXPECT_EQ(expect[0], g.GetCellNodeIndex(166, 3, false, 6));
    // Cell 166 is at x 0, y 3, z 8; code 6 is its far corner.
    EXPECT_EQ(g.GetCellNodeIndex(166, 6, false, 6), 1 + 4 * 3 + 9 * 33);
    // Every tetrahedron has a positive volume.
    for (int i = 0; i < 1000; ++i)
    {
        const int* n = e->GetElementNodes(i);
        const XJVector* p = nodes->GetCoordinates();
        const XJVector u = p[n[1]] - p[n[0]], v = p[n[2]] - p[n[0]], w = p[n[3]] - p[n[0]];
        // The triple product of the three edges that leave the first node is six times the signed
        // volume; it is zero only for a flat element.
        const float det = u.x * (v.y * w.z - v.z * w.y) - u.y * (v.x * w.z - v.z * w.x) +
                          u.z * (v.x * w.y - v.y * w.x);
        ASSERT_NE(det, 0.0f) << i;
    }
}

TEST_F(GridGenerator, GeometryIntervalSharesGeometries)
{
    const struct
    {
        int interval;
        // The interval says after how many states a new geometry is made, and 0 keeps one for all.
        // Six states with interval 2 group as 0 1, 2 3 and 4 5, which makes three geometries;
        // interval 1 makes six.
        int geometries;
    } cases[] = {{0, 1}, {2, 3}, {1, 6}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.interval);
        XJGridGenerator g;
        g.m_sFileName = PathOf("states.xjf").c_str();
        g.m_iNumParts = 2;
        g.m_iCellsX = g.m_iCellsY = g.m_iCellsZ = 2;
        g.m_iNumStates = 6;
        g.m_iNumResults = 2;
        g.m_iGeometryInterval = c.interval;
        ASSERT_TRUE(g.Generate());
        XJDatabase* db = g.GetDatabase();
        ASSERT_EQ(db->GetNumStates(), 6);
        // Geometries are told apart by address: two equal grids in separate objects count as two,
        // so the size shows real sharing.
        std::set<const XJDataFEMGeometry*> distinct;
        for (int s = 0; s < 6; ++s)
        {
            const XJDataFEMGeometry* geo = db->GetState(s)->GetFEMModel(0)->GetGeometry();
            distinct.insert(geo);
            if (c.interval == 2 && s > 0)
            {
                const XJDataFEMGeometry* before =
                    db->GetState(s - 1)->GetFEMModel(0)->GetGeometry();
                // With interval 2 an odd state reuses the geometry of the state before it, and an
                // even one starts a new one.
                EXPECT_EQ(geo == before, s % 2 == 1) << s;
            }
        }
        EXPECT_EQ(int(distinct.size()), c.geometries);
        EXPECT_EQ(db->GetMetaData()->m_apFEMGeometryInfo.GetNumItems(), c.geometries);
        // The results are listed once for the whole database, however many states and geometries
        // there are.
        EXPECT_EQ(db->GetMetaData()->m_apScalarInfo.GetNumItems(), 2);

        XJDataManager manager(nullptr);
        XJDatabase* copy = Open(manager, PathOf("states.xjf"));
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->GetNumStates(), 6);
        EXPECT_EQ(copy->GetMetaData()->m_apScalarInfo.GetNumItems(), 2);
    }
}

TEST_F(GridGenerator, UndefinedIntervalAndMappings)
{
    XJGridGenerator g;
    g.m_sFileName = PathOf("undef.xjf").c_str();
    g.m_iNumParts = 1;
    g.m_bVaryElementType = false;
    g.m_iNumStates = 1;
    g.m_iNumResults = 5;
    // An interval of 3 leaves values 0, 3, 6 and so on undefined, so index 4 below is a defined
    // one.
    g.m_iUndefinedInterval = 3;
    ASSERT_TRUE(g.Generate());
    const XJDataFEMModel* model = g.GetDatabase()->GetState(0)->GetFEMModel(0);
    const XJDataFEMPart* part = model->GetGeometry()->GetPart(0);
    // One value per node, element, element node, element surface and surface node. A hexahedron
    // has 8 nodes and 6 faces of 4 nodes, so 1000 elements give 8000, 6000 and 24000 values, while
    // the nodes number 1331 because neighbours share them.
    const int counts[5] = {11 * 11 * 11, 1000, 8000, 6000, 24000};
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const XJDataPartScalarResult* r = model->GetScalarResult(i)->GetPartResult(0);
        // Mapping values start at 1 and result indices at 0.
        EXPECT_EQ(int(r->GetMapping()), i + 1);
        ASSERT_EQ(r->GetNumResults(), counts[i]);
        // FLT_MAX is the mark for an undefined value; code that reads results must skip it before
        // any arithmetic.
        EXPECT_EQ(r->GetValue(0), FLT_MAX);
        EXPECT_EQ(r->GetValue(3), FLT_MAX);
        EXPECT_NE(r->GetValue(4), FLT_MAX);
        // Result 0 already has its values at the nodes. The others must also offer averages, one
        // per node of the part.
        if (i > 0)
        {
            EXPECT_EQ(r->GetNumNodeAverageResults(), part->GetNodes()->GetNumNodes());
        }
    }
}

TEST_F(GridGenerator, MixedPartsHoldEveryType)
{
    XJGridGenerator g;
    g.m_sFileName = PathOf("mixed.xjf").c_str();
    g.m_iNumParts = 1;
    g.m_bMixTypesInPart = true;
    // One cell for each of the 21 element types. In a mixed part the type follows the element
    // index, so element e gets type e.
    g.m_iCellsX = 21;
    g.m_iCellsY = g.m_iCellsZ = 1;
    g.m_iNumStates = 1;
    g.m_iNumResults = 1;
    ASSERT_TRUE(g.Generate());
    const XJDataFEMPart* part =
        g.GetDatabase()->GetState(0)->GetFEMModel(0)->GetGeometry()->GetPart(0);
    for (int e = 0; e < 21; ++e)
        EXPECT_EQ(part->GetElements()->GetElementType(e), e);
    EXPECT_STREQ(~g.GetDatabase()->GetMetaData()->m_apFEMGeometryInfo[0]->m_apPartInfo[0]->m_sName,
                 "1: Mult. types (21 e)");
    // Quadratic types make the node grid double.
    EXPECT_EQ(part->GetNodes()->GetNumNodes(), 43 * 3 * 3);
    XJDataManager manager(nullptr);
    XJDatabase* copy = Open(manager, PathOf("mixed.xjf"));
    ASSERT_NE(copy, nullptr);
}

TEST_F(GridGenerator, FailuresReturnFalse)
{
    {
        XJGridGenerator g;
        g.m_sFileName = PathOf("no/such/dir/Grid.xjf").c_str();
        g.m_iNumParts = 1;
        g.m_iNumStates = 1;
        g.m_iCellsX = g.m_iCellsY = g.m_iCellsZ = 1;
        // The folder does not exist, so the model can be built but the file can't be written.
        EXPECT_FALSE(g.Generate());
    }
    // Allocations failing one after the other while the model is built:
    // false and 1002 from the generator every time, until past the last one.
    // Serial, so that no parallel loop's own allocations are hit.
    const bool wasParallel = XJAPIGetMultiThreading();
    XJAPISetMultiThreading(false);
    bool finished = false;
    // Each round refuses one later allocation than the last. The limit of 400 only stops an
    // endless loop; the check of finished after the loop tells whether the end was really reached.
    for (long n = 1; n < 400 && !finished; ++n)
    {
        // A new generator each round, so that an error left by an earlier round can't pass for the
        // current one.
        XJGridGenerator g;
        g.m_iNumParts = 2;
        g.m_bMixTypesInPart = true;
        g.m_iNumResults = 5;
        g.m_iCellsX = g.m_iCellsY = g.m_iCellsZ = 2;
        // State and model are made before the probe is armed, so the refusals fall on the
        // generator's work and not on the set-up.
        XJRef<XJDataState> state(new XJDataState());
        XJRef<XJDataFEMModel> model(new XJDataFEMModel());
        state->AddFEMModel(model.Get());
        bool ok;
        {
            corvex_test::AllocationProbe probe(n);
            try
            {
                ok = g.CreateGeometry(state.Get(), 0);
                // Stops at the first failure, so the error read below belongs to the step that
                // failed.
                for (int i = 0; ok && i < 5; ++i)
                    ok = g.CreateScalarResult(state.Get(), i, 0);
            }
            catch (const std::bad_alloc&)
            {
                continue;
            }
            // Read while the probe still exists. If nothing was refused, the model needed fewer
            // than n allocations and every one of them has been tried.
            finished = !probe.Failed();
        }
        if (finished)
        {
            EXPECT_TRUE(ok);
            break;
        }
        EXPECT_FALSE(ok) << n;
        XJError error;
        ASSERT_TRUE(g.GetError(error)) << n;
        EXPECT_EQ(error.GetCode(), 1002) << n;
        EXPECT_STREQ(~error.GetFile(), "XJOGridGenerator") << n;
    }
    XJAPISetMultiThreading(wasParallel);
    EXPECT_TRUE(finished);
}

TEST_F(GridGenerator, QuadGridFileReadsBack)
{
    // The defaults describe 500 x 500 quads in each of 10 parts, 2.5 million in all, so only the
    // settings are checked and a small grid is written instead.
    XJQuadGridSettings defaults;
    EXPECT_EQ(defaults.nx, 500);
    EXPECT_EQ(defaults.ny, 500);
    EXPECT_EQ(defaults.numParts, 10);
    XJQuadGridSettings settings;
    // 3 x 2 quads per part give the 6 polygons below, and 4 x 3 corner points give the 12 nodes.
    settings.nx = 3;
    settings.ny = 2;
    settings.numParts = 2;
    ASSERT_TRUE(XJWriteQuadGridFile(settings, PathOf("Quads.xjf").c_str()));
    EXPECT_FALSE(XJWriteQuadGridFile(settings, PathOf("no/such/dir/Quads.xjf").c_str()));

    XJDataManager manager(nullptr);
    XJDatabase* db = Open(manager, PathOf("Quads.xjf"));
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->GetNumStates(), 1);
    const XJDatabaseMetaData* meta = db->GetMetaData();
    ASSERT_EQ(meta->m_apScalarInfo.GetNumItems(), 1);
    EXPECT_EQ(meta->m_apScalarInfo[0]->m_iID, 1);
    EXPECT_STREQ(~meta->m_apScalarInfo[0]->m_sName, "Result1");
    const XJDataFEMModel* model = db->GetState(0)->GetFEMModel(0);
    const XJDataFEMGeometry* geometry = model->GetGeometry();
    ASSERT_EQ(geometry->GetNumParts(), 2);
    const XJDataScalarResult* result = model->GetScalarResultByID(XJResultID(1, -1));
    ASSERT_NE(result, nullptr);
    for (int p = 0; p < 2; ++p)
    {
        SCOPED_TRACE(p);
        const XJDataFEMPart* part = geometry->GetPart(p);
        // Part ids count from 0 in this file, while the id of its only result is 1.
        EXPECT_EQ(part->GetID(), p);
        ASSERT_NE(part->GetIFS(), nullptr);
        ASSERT_EQ(part->GetIFS()->GetNumPolygons(), 6);
        ASSERT_EQ(part->GetNumNodes(), 12);
        // Rows of four nodes, x fastest, at unit spacing in the plane z = 20 p.
        const XJVector* xyz = part->GetNodes()->GetCoordinates();
        // Node 6 in rows of four is column 6 % 4 = 2 and row 6 / 4 = 1; the part index sets only
        // the height.
        EXPECT_EQ(xyz[6], XJVector(2, 1, 20.0f * float(p)));
        const int* quad = part->GetIFS()->GetPolygonNodeIndices().GetData();
        // The first quad runs around its edge: nodes 0 and 1 in the first row, then back through 5
        // and 4 in the second. The extra parentheses keep the macro from splitting the braced list
        // at its commas.
        EXPECT_EQ(std::vector<int>(quad, quad + 4), (std::vector<int>{0, 1, 5, 4}));
        const XJDataPartScalarResult* values = result->GetPartResult(p);
        ASSERT_NE(values, nullptr);
        ASSERT_EQ(values->GetNumResults(), 12);
        // Both values fit x times y of the node: node 6 at (2, 1) has 2, and node 11 at (3, 2) has
        // 6. They are the same in both parts.
        EXPECT_FLOAT_EQ(values->GetValue(6), 2.0f);
        EXPECT_FLOAT_EQ(values->GetValue(11), 6.0f);
    }
}

} // namespace test_grid_generator
