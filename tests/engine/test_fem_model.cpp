/*
 * Checks XJDataFEMModel as a container of geometry, results, displacements and transformations,
 * and as the place where those are combined into ranges, bounding boxes, sets and converted
 * results. The helpers build tiny inputs whose expected values can be worked out by hand, and each
 * test fills a fresh model with them. Parts are matched to results by index, so the order in which
 * parts enter a geometry matters. Objects wrapped in Held outlive their removal from the model,
 * which lets tests read reference counts; objects handed over as plain pointers rest on the
 * model's reference.
 */
#include "XJODataFEMModel.h"

#include "XJOBoundingBox.h"
#include "XJODataElementResults.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataSets.h"
#include "XJODisplayGeometry.h"
#include "XJOIdArrays.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_fem_model
{

namespace
{
// Holds one reference for the test's lifetime.
template <class T> using Held = XJRef<T>;

XJNodes* MakeNodes(const std::vector<XJVector>& positions)
{
    // Position k in the list becomes node k. Beams, per-node values and vectors in the tests all
    // refer to nodes by that index.
    XJNodes* nodes = new XJNodes(false, false);
    for (const XJVector& p : positions)
        nodes->AddNode(p);
    return nodes;
}

// Beams between consecutive nodes; a part without positions has no nodes.
XJDataFEMPart* MakePart(int id, const std::vector<XJVector>& positions, int numBeams)
{
    // Needs at least numBeams + 1 positions when there are beams, since beam j ends at node j + 1.
    // With two beams the start indices are 0 and 2 and the node pairs are {0, 1} and {1, 2}.
    XJDataFEMPart* part = new XJDataFEMPart();
    part->SetID(id);
    if (!positions.empty())
        part->SetNodes(MakeNodes(positions));
    if (numBeams > 0)
    {
        XJDataFEMElements* elements = new XJDataFEMElements();
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(elements->Allocate(numBeams, 2 * numBeams, false, false, false, 1, true));
        elements->SetCommonElementType(0);
        for (int j = 0; j < numBeams; ++j)
        {
            const int nodes[2] = {j, j + 1};
            elements->SetStartIndex(j, 2 * j);
            elements->SetElementNodes(j, nodes);
            // Property set 0 alternates 100, 101, 100, ... so that a search for one value picks
            // every second beam.
            elements->SetUserProperty(0, j, 100 + j % 2);
        }
        part->SetElements(elements);
    }
    return part;
}

XJDataFEMGeometry* MakeGeometry(int id, const std::vector<XJDataFEMPart*>& parts)
{
    XJDataFEMGeometry* geometry = new XJDataFEMGeometry();
    geometry->SetID(id);
    // The order of the list fixes the part indices, which are separate from the part IDs: in the
    // two-part geometry, ID 20 sits at index 1.
    for (XJDataFEMPart* part : parts)
        EXPECT_GE(geometry->AddPart(part), 0);
    return geometry;
}

// Part 10: three nodes at x = 10, 11, 12 with two beams; part 20: no nodes.
XJDataFEMGeometry* MakeTwoPartGeometry()
{
    return MakeGeometry(
        5, {MakePart(10, {XJVector(10, 1, 1), XJVector(11, 2, 1), XJVector(12, 1, 3)}, 2),
            MakePart(20, {}, 0)});
}

// The outer list is indexed by part and the inner one by node or element, depending on the
// mapping. Passing {} gives a result with a key but no values, enough for tests that only look at
// keys and reference counts.
XJDataScalarResult* MakeScalar(const XJResultID& key, int mapping,
                               const std::vector<std::vector<float>>& perPart)
{
    XJDataScalarResult* result = new XJDataScalarResult();
    result->SetResultID(key);
    for (size_t i = 0; i < perPart.size(); ++i)
    {
        // A part with an empty list gets no part result at all, rather than one with zero values.
        if (perPart[i].empty())
            continue;
        XJDataPartScalarResult* part = new XJDataPartScalarResult();
        part->SetMapping(mapping);
        XJFloatArray values;
        for (size_t k = 0; k < perPart[i].size(); ++k)
            values.SetGrow(static_cast<int>(k), perPart[i][k]);
        part->SetValues(values);
        result->SetPartResult(static_cast<int>(i), part);
    }
    // Comes after the loop so that the ranges cover the values of all parts.
    result->ComputeRanges();
    return result;
}

// Fills part 0 only. To be turned into displacements, the list needs one vector for each node of
// that part.
XJDataVectorResult* MakeVectors(const XJResultID& key, const std::vector<XJVector>& part0)
{
    XJDataVectorResult* result = new XJDataVectorResult();
    result->SetResultID(key);
    XJDataPartVectorResult* part = new XJDataPartVectorResult();
    // The size is set first because SetVector below writes by index.
    part->SetNumVectors(static_cast<int>(part0.size()), false);
    for (size_t j = 0; j < part0.size(); ++j)
        part->SetVector(static_cast<int>(j), part0[j]);
    result->SetPartResult(0, part);
    result->ComputeRanges();
    return result;
}

// Displacements of part 0 only, moved by the offset.
XJDataDisplacements* MakeDisplacements(int id, const XJDataFEMGeometry* geometry,
                                       const XJVector& offset)
{
    // Displacements hold final positions, not offsets: node 0 at (10, 1, 1) with offset (0, 0, 10)
    // is stored as (10, 1, 11). Part 0 must have nodes. No range is computed here, so a test that
    // asks for one has to call ComputeRange itself.
    XJDataDisplacements* result = new XJDataDisplacements();
    result->SetID(id);
    // Sized to the whole geometry, so parts other than 0 have a slot without displacements.
    result->SetNumParts(geometry->GetNumParts());
    const XJNodes* rest = geometry->GetPart(0)->GetNodes();
    std::vector<XJVector> moved;
    for (int j = 0; j < rest->GetNumNodes(); ++j)
        moved.push_back(rest->GetCoordinates()[j] + offset);
    XJDataPartDisplacements* part = new XJDataPartDisplacements();
    part->SetNodes(MakeNodes(moved));
    result->SetPartDisplacements(0, part);
    return result;
}

XJDataDisplacements* MakeEmptyDisplacements(int id)
{
    XJDataDisplacements* result = new XJDataDisplacements();
    result->SetID(id);
    return result;
}

XJResultIDArray Keys(const std::vector<XJResultID>& keys)
{
    XJResultIDArray out;
    for (const XJResultID& k : keys)
        out.Add(k);
    return out;
}

// Drops the part of each item. Equal indices from different parts therefore look alike, and a test
// that cares must check partID as well.
std::vector<int> ItemIndices(const XJDataSet& set)
{
    std::vector<int> out;
    for (int i = 0; i < set.GetNumItems(); ++i)
        out.push_back(set.GetItem(i)->itemIndex);
    return out;
}
} // namespace

// Duplicate keys are accepted. Lookup returns the lowest matching index, and removal takes that
// one entry, after which the next duplicate becomes the one found.
TEST(FemModel, KeysFindTheFirstEntryAndRemoveOnlyIt)
{
    XJDataFEMModel model;
    Held<XJDataScalarResult> first(MakeScalar(XJResultID(1, -1), 1, {}));
    Held<XJDataScalarResult> second(MakeScalar(XJResultID(1, -1), 1, {}));
    Held<XJDataScalarResult> other(MakeScalar(XJResultID(1, 2), 1, {}));
    // Put in first so that the entry searched for is not at index 0. It shares the first number of
    // the key, so a lookup comparing only that number would wrongly return 0.
    EXPECT_EQ(model.AddScalarResult(other.Get()), 0);
    EXPECT_EQ(model.AddScalarResult(first.Get()), 1);
    EXPECT_EQ(model.AddScalarResult(second.Get()), 2);
    // One reference from Held and one from the model. The removal below must give back exactly the
    // model's.
    EXPECT_EQ(XJRefCountClass::GetRefCount(first.Get()), 2);

    EXPECT_EQ(model.FindScalarResult(XJResultID(1, -1)), 1);
    EXPECT_EQ(model.GetScalarResultByID(XJResultID(1, -1)), first.Get());
    EXPECT_EQ(model.FindScalarResult(XJResultID(1, 3)), -1);
    EXPECT_EQ(model.GetScalarResultByID(XJResultID(7, -1)), nullptr);

    EXPECT_EQ(model.RemoveScalarResultByID(XJResultID(1, -1)), 1);
    EXPECT_EQ(XJRefCountClass::GetRefCount(first.Get()), 1);
    EXPECT_EQ(model.GetNumScalarResults(), 2);
    EXPECT_EQ(model.GetScalarResultByID(XJResultID(1, -1)), second.Get());
    EXPECT_EQ(model.RemoveScalarResultByID(XJResultID(9, -1)), 0);
}

TEST(FemModel, NullSlotsSetAndTruncate)
{
    XJDataFEMModel model;
    Held<XJDataVisibilityResult> a(new XJDataVisibilityResult());
    Held<XJDataVisibilityResult> b(new XJDataVisibilityResult());
    a->SetID(4);
    b->SetID(5);
    // A null entry is stored and takes up an index, so the next result lands at 1.
    EXPECT_EQ(model.AddVisibilityResult(nullptr), 0);
    EXPECT_EQ(model.AddVisibilityResult(a.Get()), 1);
    // Removing an empty slot reports 0 and does not close the gap; the count stays at 2.
    EXPECT_EQ(model.RemoveVisibilityResult(0), 0);
    EXPECT_EQ(model.GetNumVisibilityResults(), 2);

    model.SetVisibilityResult(0, b.Get());
    EXPECT_EQ(XJRefCountClass::GetRefCount(b.Get()), 2);
    EXPECT_EQ(model.FindVisibilityResult(5), 0);
    // Overwriting the slot releases b. Now a is referenced three times: by Held, by slot 0 and by
    // slot 1.
    model.SetVisibilityResult(0, a.Get());
    EXPECT_EQ(XJRefCountClass::GetRefCount(b.Get()), 1);
    EXPECT_EQ(XJRefCountClass::GetRefCount(a.Get()), 3);

    // Cutting the list to one entry drops slot 1 and its reference, taking a from 3 to 2.
    model.TruncateVisibilityResults(1);
    EXPECT_EQ(model.GetNumVisibilityResults(), 1);
    EXPECT_EQ(XJRefCountClass::GetRefCount(a.Get()), 2);
    model.TruncateVisibilityResults(5); // never lengthens
    EXPECT_EQ(model.GetNumVisibilityResults(), 1);
}

TEST(FemModel, RemoveByIDListsSkipAbsentKeys)
{
    XJDataFEMModel model;
    for (int id : {1, 2, 3})
        model.AddDisplacements(MakeEmptyDisplacements(id));
    // The list holds the IDs 2 and 9. Only 2 exists, and the unknown 9 does not stop the removal.
    XJIntArray some(2, 9);
    EXPECT_EQ(model.RemoveDisplacementsByIDs(&some), 1);
    ASSERT_EQ(model.GetNumDisplacements(), 2);
    EXPECT_EQ(model.GetDisplacements(0)->GetID(), 1);
    EXPECT_EQ(model.GetDisplacements(1)->GetID(), 3);
    // A null list means all entries. Two are left and both go, yet the call returns 1, so the
    // return value must not be read as a number of removed entries.
    EXPECT_EQ(model.RemoveDisplacementsByIDs(nullptr), 1);
    EXPECT_EQ(model.GetNumDisplacements(), 0);

    model.AddScalarResult(MakeScalar(XJResultID(1, -1), 1, {}));
    model.AddScalarResult(MakeScalar(XJResultID(2, -1), 1, {}));
    model.AddScalarResult(MakeScalar(XJResultID(2, 0), 1, {}));
    // Both numbers of a key must match: (2, 0) survives the removal of (2, -1), and (8, 8) matches
    // nothing.
    EXPECT_EQ(model.RemoveScalarResultsByIDs(Keys({XJResultID(2, -1), XJResultID(8, 8)})), 1);
    ASSERT_EQ(model.GetNumScalarResults(), 2);
    EXPECT_EQ(model.GetScalarResult(1)->GetResultID(), XJResultID(2, 0));

    XJDataTransformations* t = new XJDataTransformations();
    t->SetID(6);
    model.AddTransformations(t);
    EXPECT_EQ(model.GetTransformationsByID(6), t);
    // No Held keeps t, so the pointer must not be used after this call.
    EXPECT_EQ(model.RemoveTransformationsByID(6), 1);
    EXPECT_EQ(model.GetNumTransformations(), 0);
}

TEST(FemModel, MergedRanges)
{
    XJDataFEMModel model;
    model.AddScalarResult(MakeScalar(XJResultID(1, -1), 1, {{0.0f, 1.0f}}));
    model.AddScalarResult(nullptr);
    model.AddScalarResult(MakeScalar(XJResultID(2, -1), 1, {{5.0f, 7.0f}}));
    XJFloatRangeIds range;
    // A first key number of -1 merges all scalar results. The ranges 0 to 1 and 5 to 7 give 0 to
    // 7, and the null entry between them is skipped.
    EXPECT_TRUE(model.GetScalarRange(XJResultID(-1, -1), range, 1));
    EXPECT_FLOAT_EQ(range.min, 0.0f);
    EXPECT_FLOAT_EQ(range.max, 7.0f);
    EXPECT_TRUE(model.GetScalarRange(XJResultID(2, -1), range, 1));
    EXPECT_FLOAT_EQ(range.min, 5.0f);
    EXPECT_FALSE(model.GetScalarRange(XJResultID(3, -1), range, 1));
    // Per-node values asked for per element: no range.
    EXPECT_FALSE(model.GetScalarRange(XJResultID(1, -1), range, 2));

    model.AddVectorResult(MakeVectors(XJResultID(4, -1), {XJVector(3, 4, 0)}));
    // With -1 as the first number the second is ignored: 5 matches no stored key, yet the result
    // is found. The range is of vector lengths, and (3, 4, 0) has length 5.
    EXPECT_TRUE(model.GetVectorRange(XJResultID(-1, 5), range));
    EXPECT_FLOAT_EQ(range.max, 5.0f);

    Held<XJDataFEMGeometry> geometry(MakeTwoPartGeometry());
    model.SetGeometry(geometry.Get());
    for (int id : {1, 2})
    {
        XJDataDisplacements* d =
            MakeDisplacements(id, geometry.Get(), XJVector(0, 0, static_cast<float>(id)));
        // The range measures how far nodes moved, so ComputeRange needs the undisplaced nodes of
        // part 0. Each node moves by (0, 0, id), which makes minimum and maximum both equal to id.
        std::vector<XJDataPartTopology> parts(2);
        parts[0].nodes = geometry->GetPart(0)->GetNodes();
        d->ComputeRange(parts.data(), 2, true);
        model.AddDisplacements(d);
    }
    // An ID of -1 merges both entries, 1 to 1 and 2 to 2, into 1 to 2.
    EXPECT_TRUE(model.GetDisplacementRange(-1, range));
    EXPECT_FLOAT_EQ(range.min, 1.0f);
    EXPECT_FLOAT_EQ(range.max, 2.0f);
    EXPECT_TRUE(model.GetDisplacementRange(2, range));
    EXPECT_FLOAT_EQ(range.min, 2.0f);
    EXPECT_FALSE(model.GetDisplacementRange(3, range));
}

TEST(FemModel, FreeUnusedResultsKeepsWhatOthersHold)
{
    XJDataFEMModel model;
    model.AddScalarResult(MakeScalar(XJResultID(1, -1), 1, {}));
    model.AddScalarResult(MakeScalar(XJResultID(2, -1), 1, {}));
    model.AddVectorResult(MakeVectors(XJResultID(3, -1), {XJVector(1, 0, 0)}));

    // Element result 7: its part result is held elsewhere too; 8: only here;
    // 9: no part results at all.
    Held<XJDataPartElementResult> shared(new XJDataPartElementResult());
    // The shared part sits at index 1, leaving index 0 without a part result, so the check for
    // outside references has to get past an empty slot.
    XJDataElementResult* held = new XJDataElementResult();
    held->SetResultID(XJResultID(7, -1));
    held->SetPartResult(1, shared.Get());
    XJDataElementResult* alone = new XJDataElementResult();
    alone->SetResultID(XJResultID(8, -1));
    alone->SetPartResult(0, new XJDataPartElementResult());
    XJDataElementResult* empty = new XJDataElementResult();
    empty->SetResultID(XJResultID(9, -1));
    empty->SetPartResult(2, nullptr);
    model.AddElementResult(held);
    model.AddElementResult(alone);
    model.AddElementResult(empty);

    XJDataDisplacements* used = MakeEmptyDisplacements(11);
    // This extra reference to the part displacements is what marks entry 11 as in use. Entry 12
    // differs only in lacking one.
    Held<XJDataPartDisplacements> usedPart(new XJDataPartDisplacements());
    used->SetPartDisplacements(0, usedPart.Get());
    XJDataDisplacements* unused = MakeEmptyDisplacements(12);
    unused->SetPartDisplacements(0, new XJDataPartDisplacements());
    model.AddDisplacements(used);
    model.AddDisplacements(unused);

    XJDataVisibilityResult* visibility = new XJDataVisibilityResult();
    visibility->SetPartResult(0, new XJDataPartVisibilityResult());
    model.AddVisibilityResult(visibility);
    model.AddTransformations(new XJDataTransformations());

    // The two lists name the scalar and vector results to keep. Four entries go: scalar (1, -1),
    // vector (3, -1), element result (8, -1) and displacements 12. Element result (9, -1) stays
    // because it has no part results to judge by, and visibility results and transformations are
    // left alone.
    const int removed = model.FreeUnusedResults(Keys({XJResultID(2, -1)}), Keys({}));
    EXPECT_EQ(removed, 4);
    ASSERT_EQ(model.GetNumScalarResults(), 1);
    EXPECT_EQ(model.GetScalarResult(0)->GetResultID(), XJResultID(2, -1));
    EXPECT_EQ(model.GetNumVectorResults(), 0);
    EXPECT_NE(model.GetElementResultByID(XJResultID(7, -1)), nullptr);
    EXPECT_EQ(model.GetElementResultByID(XJResultID(8, -1)), nullptr);
    EXPECT_NE(model.GetElementResultByID(XJResultID(9, -1)), nullptr);
    EXPECT_NE(model.GetDisplacementsByID(11), nullptr);
    EXPECT_EQ(model.GetDisplacementsByID(12), nullptr);
    EXPECT_EQ(model.GetNumVisibilityResults(), 1);
    EXPECT_EQ(model.GetNumTransformations(), 1);
}

TEST(FemModel, GeometryIsRetainedAndPartsFound)
{
    Held<XJDataFEMGeometry> geometry(MakeTwoPartGeometry());
    {
        // The inner scope destroys the model while the geometry is still held, so the final count
        // shows that the model released its reference.
        XJDataFEMModel model;
        EXPECT_EQ(model.FindPartIndex(20), -1);
        model.SetGeometry(geometry.Get());
        // Setting the same geometry again must leave the count at 2, neither adding a reference
        // nor losing one.
        model.SetGeometry(geometry.Get());
        EXPECT_EQ(XJRefCountClass::GetRefCount(geometry.Get()), 2);
        EXPECT_EQ(model.FindPartIndex(20), 1);
        EXPECT_EQ(model.FindPartIndex(30), -1);
    }
    EXPECT_EQ(XJRefCountClass::GetRefCount(geometry.Get()), 1);
}

TEST(FemModel, BoundingBoxSkipsPartsWithoutNodes)
{
    XJDataFEMModel model;
    XJBoundingBox box;
    EXPECT_FALSE(model.GetBoundingBox(box, -1, -1));

    Held<XJDataFEMGeometry> geometry(MakeTwoPartGeometry());
    model.SetGeometry(geometry.Get());
    ASSERT_TRUE(model.GetBoundingBox(box, -1, -1));
    // Part 20 has no nodes; the origin must not creep in.
    EXPECT_EQ(box.min, XJVector(10, 1, 1));
    // The maximum is taken per axis and is not a node: x comes from node 2, y from node 1 and z
    // from node 2.
    EXPECT_EQ(box.max, XJVector(12, 2, 3));
    // Takes a part index, not an ID. Index 1 exists but has no nodes, and index 2 is past the end;
    // both report false.
    EXPECT_FALSE(model.GetPartBoundingBox(box, 1, -1, -1));
    EXPECT_FALSE(model.GetPartBoundingBox(box, 2, -1, -1));

    // Unknown displacement and transformation IDs change nothing.
    XJBoundingBox same;
    ASSERT_TRUE(model.GetBoundingBox(same, 42, 43));
    EXPECT_TRUE(same == box);

    model.AddDisplacements(MakeDisplacements(3, geometry.Get(), XJVector(0, 0, 10)));
    XJDataTransformations* shift = new XJDataTransformations();
    shift->SetID(8);
    shift->SetNumMatrices(2);
    XJMatrix4 m;
    m.SetIdentity();
    m.Translate(100.0f, 0.0f, 0.0f);
    // Only part 0 gets a matrix set here. Part 1 has no nodes, so its matrix cannot affect the
    // box.
    shift->SetMatrix(0, m);
    model.AddTransformations(shift);

    XJBoundingBox displaced;
    ASSERT_TRUE(model.GetBoundingBox(displaced, 3, -1));
    EXPECT_EQ(displaced.min, XJVector(10, 1, 11));
    XJBoundingBox moved;
    // Displacement and transformation add up: x is 10 + 100 = 110 at the minimum, and z is 3 + 10
    // = 13 at the maximum.
    ASSERT_TRUE(model.GetBoundingBox(moved, 3, 8));
    EXPECT_FLOAT_EQ(moved.min.x, 110.0f);
    EXPECT_FLOAT_EQ(moved.max.z, 13.0f);

    // A geometry whose parts all lack nodes gives no box, just like a model without geometry.
    XJDataFEMModel bare;
    Held<XJDataFEMGeometry> noNodes(MakeGeometry(1, {MakePart(1, {}, 0)}));
    bare.SetGeometry(noNodes.Get());
    EXPECT_FALSE(bare.GetBoundingBox(box, -1, -1));
}

// The second argument of CreateVectorResult keeps the source displacements, the third replaces a
// vector result that already exists. Displacement ID 3 becomes the key (3, -1).
TEST(FemModel, CreateVectorResultFromDisplacements)
{
    XJDataFEMModel model;
    Held<XJDataFEMGeometry> geometry(MakeTwoPartGeometry());
    // Fails for lack of a geometry; the second attempt has one but finds no displacements with ID
    // 3.
    EXPECT_FALSE(model.CreateVectorResult(3, true, false));
    model.SetGeometry(geometry.Get());
    EXPECT_FALSE(model.CreateVectorResult(3, true, false));

    model.AddDisplacements(MakeDisplacements(3, geometry.Get(), XJVector(1, 2, 3)));
    ASSERT_TRUE(model.CreateVectorResult(3, true, false));
    XJDataVectorResult* vectors = model.GetVectorResultByID(XJResultID(3, -1));
    ASSERT_NE(vectors, nullptr);
    ASSERT_EQ(vectors->GetNumParts(), 2);
    EXPECT_EQ(vectors->GetPartResult(1), nullptr);
    const XJDataPartVectorResult* part = vectors->GetPartResult(0);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->GetNumVectors(), 3);
    for (int j = 0; j < 3; ++j)
        EXPECT_TRUE(part->GetVector(j).IsEqual(XJVector(1, 2, 3))) << j;
    // The length of (1, 2, 3) is the square root of 1 + 4 + 9, about 3.742.
    EXPECT_NEAR(vectors->GetRange()->max, std::sqrt(14.0f), 1e-5f);

    // Present and no replace: nothing changes.
    EXPECT_TRUE(model.CreateVectorResult(3, false, false));
    EXPECT_EQ(model.GetNumVectorResults(), 1);
    EXPECT_EQ(model.GetNumDisplacements(), 1);

    // Rebuilt in place; the source goes.
    EXPECT_TRUE(model.CreateVectorResult(3, false, true));
    EXPECT_EQ(model.GetNumVectorResults(), 1);
    // The same object is refilled, so pointers to the vector result stay valid across a replace.
    EXPECT_EQ(model.GetVectorResultByID(XJResultID(3, -1)), vectors);
    EXPECT_EQ(model.GetNumDisplacements(), 0);
}

TEST(FemModel, CreateDisplacementsFromVectors)
{
    XJDataFEMModel model;
    Held<XJDataFEMGeometry> geometry(MakeTwoPartGeometry());
    model.SetGeometry(geometry.Get());
    EXPECT_FALSE(model.CreateDisplacements(XJResultID(6, -1), true, false));

    // One vector per node of part 0, growing along z. Node 2 rests at (12, 1, 3) and so ends at
    // (12, 1, 6).
    model.AddVectorResult(
        MakeVectors(XJResultID(6, -1), {XJVector(0, 0, 1), XJVector(0, 0, 2), XJVector(0, 0, 3)}));
    ASSERT_TRUE(model.CreateDisplacements(XJResultID(6, -1), true, false));
    const XJDataDisplacements* displacements = model.GetDisplacementsByID(6);
    ASSERT_NE(displacements, nullptr);
    ASSERT_EQ(displacements->GetNumParts(), 2);
    EXPECT_EQ(displacements->GetPartDisplacements(1), nullptr);
    const XJNodes* nodes =
        XJDataPartDisplacements::GetNodes(displacements->GetPartDisplacements(0));
    ASSERT_NE(nodes, nullptr);
    EXPECT_FALSE(nodes->HasIDs());
    EXPECT_FALSE(nodes->HasSourceIndices());
    ASSERT_EQ(nodes->GetNumNodes(), 3);
    EXPECT_EQ(nodes->GetCoordinates()[2], XJVector(12, 1, 6));
    EXPECT_FLOAT_EQ(displacements->GetRange()->max, 3.0f);

    // Scaling through the vectors: positions = undisplaced + 2 x vector.
    model.ScaleDisplacements(6, XJResultID(6, -1), 2.0f);
    EXPECT_EQ(nodes->GetCoordinates()[2], XJVector(12, 1, 9));

    // Present and no replace: nothing changes, the source stays too.
    EXPECT_TRUE(model.CreateDisplacements(XJResultID(6, -1), false, false));
    EXPECT_EQ(model.GetNumVectorResults(), 1);
    EXPECT_EQ(nodes->GetCoordinates()[2], XJVector(12, 1, 9));

    // Rebuilt in place at factor 1; the source goes.
    EXPECT_TRUE(model.CreateDisplacements(XJResultID(6, -1), false, true));
    EXPECT_EQ(model.GetNumDisplacements(), 1);
    EXPECT_EQ(model.GetDisplacementsByID(6), displacements);
    // Fetched again because only the displacements object is known to be kept by the rebuild, not
    // its nodes.
    nodes = XJDataPartDisplacements::GetNodes(displacements->GetPartDisplacements(0));
    EXPECT_EQ(nodes->GetCoordinates()[2], XJVector(12, 1, 6));
    EXPECT_EQ(model.GetNumVectorResults(), 0);
}

TEST(FemModel, ElementSetFromScalarRange)
{
    XJDataFEMModel model;
    Held<XJDataFEMGeometry> geometry(MakeGeometry(
        5,
        {MakePart(10, {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(2, 0, 0)}, 2),
         MakePart(20, {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(2, 0, 0), XJVector(3, 0, 0)},
                  3)}));
    model.SetGeometry(geometry.Get());
    model.AddScalarResult(
        MakeScalar(XJResultID(1, -1), XJ_RM_PER_ELEMENT, {{0.5f, 3.0f}, {1.0f, FLT_MAX, 2.0f}}));

    XJDataSet set;
    set.SetType(XJDataSet::kElementSet);
    EXPECT_FALSE(model.AddSetItemsInScalarRange(&set, XJResultID(2, -1), -1, XJFloatRange(0, 2)));
    // Both bounds are inclusive. Part 10 gives element 0 (0.5) and loses 3.0; part 20 gives
    // elements 0 (1.0) and 2 (2.0) and loses FLT_MAX. Items come in part order, hence 0, 0, 2.
    EXPECT_TRUE(model.AddSetItemsInScalarRange(&set, XJResultID(1, -1), -1, XJFloatRange(0, 2)));
    ASSERT_EQ(set.GetNumItems(), 3);
    EXPECT_EQ(set.GetItem(0)->geometryID, 5);
    EXPECT_EQ(set.GetItem(0)->partID, 10);
    EXPECT_EQ(set.GetItem(0)->itemIndex, 0);
    EXPECT_EQ(set.GetItem(1)->partID, 20);
    EXPECT_EQ(ItemIndices(set), (std::vector<int>{0, 0, 2}));

    XJDataSet onlyPart;
    onlyPart.SetType(XJDataSet::kElementSet);
    // The filter is a part ID, not an index. The wider range now takes both 0.5 and 3.0.
    model.AddSetItemsInScalarRange(&onlyPart, XJResultID(1, -1), 10, XJFloatRange(0, 5));
    EXPECT_EQ(ItemIndices(onlyPart), (std::vector<int>{0, 1}));

    // A set without a type gets no items, yet the call still returns true. The return value does
    // not tell whether anything was added.
    XJDataSet untyped;
    EXPECT_TRUE(
        model.AddSetItemsInScalarRange(&untyped, XJResultID(1, -1), -1, XJFloatRange(0, 5)));
    EXPECT_EQ(untyped.GetNumItems(), 0);
}

TEST(FemModel, NodeSetUsesNodeValuesAndSkipsNodesWithout)
{
    XJDataFEMModel model;
    Held<XJDataFEMGeometry> geometry(MakeGeometry(
        5, {MakePart(10, {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(2, 0, 0)}, 2)}));
    model.SetGeometry(geometry.Get());

    // Per-element values 1 and 9; node averages 1, undefined, 9. The element
    // values must not be read as the values of nodes 0 and 1.
    XJDataScalarResult* perElement =
        MakeScalar(XJResultID(1, -1), XJ_RM_PER_ELEMENT, {{1.0f, 9.0f}});
    XJDataPartScalarResult* part = perElement->GetPartResult(0);
    // Node 1 is deliberately given no average below and must count as having no value.
    part->SetNumNodeAverageResults(3, true);
    part->SetNodeAverageValue(0, 1.0f);
    part->SetNodeAverageValue(2, 9.0f);
    model.AddScalarResult(perElement);
    model.AddScalarResult(MakeScalar(XJResultID(2, -1), XJ_RM_PER_NODE, {{5.0f, 6.0f, 9.0f}}));

    XJDataSet set;
    set.SetType(XJDataSet::kNodeSet);
    // The average 9 belongs to node 2. Reading the element values by node index would find the 9
    // at index 1 and add the wrong node.
    EXPECT_TRUE(model.AddSetItemsInScalarRange(&set, XJResultID(1, -1), -1, XJFloatRange(8, 10)));
    EXPECT_EQ(ItemIndices(set), std::vector<int>{2});
    // New items are appended, so the set is emptied between calls. Its type survives, as the next
    // call still adds nodes.
    set.Clear();
    // Even the widest range leaves out node 1, so nodes without a value are skipped on their own
    // account and not by the bounds.
    EXPECT_TRUE(model.AddSetItemsInScalarRange(&set, XJResultID(1, -1), -1,
                                               XJFloatRange(-FLT_MAX, FLT_MAX)));
    EXPECT_EQ(ItemIndices(set), (std::vector<int>{0, 2}));

    set.Clear();
    // With per-node values no averages are needed: 5.0 falls below 5.5, while 6.0 and the upper
    // bound 9.0 are taken.
    model.AddSetItemsInScalarRange(&set, XJResultID(2, -1), -1, XJFloatRange(5.5f, 9));
    EXPECT_EQ(ItemIndices(set), (std::vector<int>{1, 2}));
}

TEST(FemModel, ElementSetFromPropertyValues)
{
    XJDataFEMModel model;
    XJDataSet set;
    set.SetType(XJDataSet::kElementSet);
    // The set has the right type, so the failure comes from the missing geometry alone.
    EXPECT_FALSE(model.AddSetElementsWithPropertyValues(&set, 0, -1, XJIntArray(101)));

    // Properties alternate 100, 101 along the beams.
    Held<XJDataFEMGeometry> geometry(
        MakeGeometry(5, {MakePart(10,
                                  {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(2, 0, 0),
                                   XJVector(3, 0, 0), XJVector(4, 0, 0)},
                                  4),
                         MakePart(20, {XJVector(0, 0, 0)}, 0)}));
    model.SetGeometry(geometry.Get());
    // The four beams carry 100, 101, 100, 101, so beams 1 and 3 match. Part 20 has no elements and
    // is passed over.
    EXPECT_TRUE(model.AddSetElementsWithPropertyValues(&set, 0, -1, XJIntArray(101)));
    EXPECT_EQ(ItemIndices(set), (std::vector<int>{1, 3}));
    // The parts have no property set 1. That is not an error, but nothing is added and the two
    // earlier items remain.
    EXPECT_TRUE(model.AddSetElementsWithPropertyValues(&set, 1, -1, XJIntArray(0)));
    EXPECT_EQ(set.GetNumItems(), 2);

    XJDataSet nodes;
    nodes.SetType(XJDataSet::kNodeSet);
    // A node set is refused with false, unlike the scalar range call, which returns true for an
    // untyped set.
    EXPECT_FALSE(model.AddSetElementsWithPropertyValues(&nodes, 0, -1, XJIntArray(101)));
    EXPECT_EQ(nodes.GetNumItems(), 0);
}

} // namespace test_fem_model
