// The scalar filter's polygon flags: value tests per mapping, inverted
// filtering, interior faces between visible elements, parts without result,
// switching the filter off, and the frame's and frame set's updates.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJORef.h"
#include "XJOTrace.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace test_fringe_filter
{

// Node (i, j, k) of the 4 x 2 x 2 grid under three hexahedra in a row.
int GridNode(int i, int j, int k)
{
    // x runs fastest, then y, then z: node (1, 1, 1) is 1 + 4 + 8 = 13.
    return i + 4 * j + 8 * k;
}

XJNodes* GridNodes()
{
    XJNodes* nodes = new XJNodes;
    // The reverse of GridNode, in whole-number division: node 13 gives x = 13 % 4 = 1, y = (13 /
    // 4) % 2 = 1 and z = 13 / 8 = 1.
    for (int n = 0; n < 16; ++n)
        nodes->AddNode(XJVector(float(n % 4), float((n / 4) % 2), float(n / 8)));
    return nodes;
}

// The element index and the number of the face within that element, which name a face whatever its
// polygon index is.
typedef std::pair<int, int> ElementFace;

// Three hexahedra along x in one part whose face set keeps the interior
// faces (as the generator does while filtering), in frame 0 of a frame set
// that filters result (3, -1).
struct Scene
{
    // Holds the frame set for the life of the scene. The raw pointers below are handed to it, or
    // to its frame, in the constructor and are not deleted here.
    XJRef<XJFrameSet> fs;
    XJFrame* frame;
    XJPart* part;
    XJRef<XJDataFEMPart> fem;
    XJFrameSetPartAttributes* attributes;
    XJScalarSettings* settings;

    Scene()
    {
        fs.Reset(new XJFrameSet);
        // The generator, the scalar settings and the results made by SetResultOf all use the ID
        // (3, -1). The filter goes from one to the next by that ID, so a different ID in one place
        // leaves it nothing to do.
        fs->GetFrameGenerator()->SetFringeResultID(XJResultID(3, -1));
        settings = new XJScalarSettings;
        settings->SetResultID(XJResultID(3, -1));
        settings->SetFilter(true);
        fs->AddScalarSettings(settings);
        attributes = new XJFrameSetPartAttributes;
        attributes->m_fringes.m_bDrawFringeColors = true;
        fs->AddPartAttributes(attributes);
        fs->SetNumFrames(1);
        frame = new XJFrame;
        fs->SetFrame(0, frame);

        fem.Reset(new XJDataFEMPart);
        XJDataFEMElements* elements = new XJDataFEMElements;
        for (int e = 0; e < 3; ++e)
        {
            // The four corners at z = 0 go round the face, then the four above them in the same
            // order: element 0 is 0, 1, 5, 4, 8, 9, 13, 12. Elements in a row use the same four
            // nodes where they meet, which is how they are found to be neighbours.
            const int hex[8] = {GridNode(e, 0, 0),     GridNode(e + 1, 0, 0), GridNode(e + 1, 1, 0),
                                GridNode(e, 1, 0),     GridNode(e, 0, 1),     GridNode(e + 1, 0, 1),
                                GridNode(e + 1, 1, 1), GridNode(e, 1, 1)};
            XJElement element;
            element.Set(XJET_Hexahedron, hex, 8, -1, -1);
            elements->AddElement(element);
        }
        fem->SetElements(elements);
        fem->SetNodes(GridNodes());

        // MakePart builds the face set from the elements of fem, so the elements and nodes have to
        // be set before this.
        part = MakePart();
        // The part must land in slot 0, because the one attribute record added above has that
        // index.
        EXPECT_EQ(frame->AddPart(part), 0);
    }

    // A part over the scene's elements with a face set of its own.
    XJPart* MakePart() const
    {
        XJPart* p = new XJPart(XJPart::kFEMPart);
        p->SetDataFEMPart(fem.Get());
        XJDisplayNodes* display = new XJDisplayNodes;
        display->SetNodes(GridNodes());
        p->SetDisplayNodes(display);
        XJPartIFS* ifs = new XJPartIFS;
        p->SetPartIFS(ifs);
        // The face set comes out with all six faces of each hexahedron, 18 polygons, including the
        // faces between elements; the first test checks this, as the others rest on it.
        EXPECT_TRUE(fem->GetElements()->CreateIFS(ifs, nullptr, 0, 0, nullptr, false, false));
        return p;
    }

    XJDataPartScalarResult* SetResult(XJResultMapping mapping, const std::vector<float>& values)
    {
        return SetResultOf(part, mapping, values);
    }
    // Static and given the part, so that the test with four parts can attach a result to each of
    // them and not just to the scene's own.
    static XJDataPartScalarResult* SetResultOf(XJPart* part, XJResultMapping mapping,
                                               const std::vector<float>& values)
    {
        XJPartScalarResult* result = new XJPartScalarResult;
        result->SetResultID(XJResultID(3, -1));
        XJDataPartScalarResult* data = new XJDataPartScalarResult;
        data->SetMapping(mapping);
        data->AddValues(values.data(), int(values.size()));
        result->SetDataPartResult(data);
        part->SetScalarResult(result);
        return data;
    }

    int NumPolygons() const { return part->GetPartIFS()->GetNumPolygons(); }
    // A part whose flags were never sized shows every polygon.
    unsigned char Flag(int p) const
    {
        const XJUbyteArray& flags = part->GetPolygonFlags();
        return p < flags.GetNumItems() ? flags[p] : 0;
    }
    ElementFace FaceOf(int p) const
    {
        return ElementFace(part->GetPartIFS()->GetPolygonID(p),
                           part->GetPartIFS()->GetFaceNumber(p));
    }
    // The faces whose polygon carries the bit.
    std::set<ElementFace> With(unsigned char bit) const
    {
        // The argument may hold several bits, and a face counts when it has one of them: With(3)
        // collects the faces hidden by either filter bit.
        std::set<ElementFace> out;
        for (int p = 0; p < NumPolygons(); ++p)
            if (Flag(p) & bit)
                out.insert(FaceOf(p));
        return out;
    }
    // The face of element e that touches element other.
    ElementFace Toward(int e, int other) const
    {
        // Asks each face of element e for its neighbour, so the tests depend on no fixed face
        // numbering. Elements that do not touch give (-1, -1).
        const XJDataFEMElements* elements = fem->GetElements();
        for (int f = 0; f < 6; ++f)
        {
            int neighbour = -1;
            if (elements->GetFaceNeighbour(e, f, &neighbour, nullptr) && neighbour == other)
                return ElementFace(e, f);
        }
        return ElementFace(-1, -1);
    }
    std::set<ElementFace> FacesOf(int e) const
    {
        std::set<ElementFace> out;
        for (int f = 0; f < 6; ++f)
            out.insert(ElementFace(e, f));
        return out;
    }
    // Every face of the first and the last element.
    std::set<ElementFace> Outer() const
    {
        // Twelve faces, among them the two that look at the middle element.
        std::set<ElementFace> out = FacesOf(0);
        for (const ElementFace& face : FacesOf(2))
            out.insert(face);
        return out;
    }
    std::set<ElementFace> Interior() const
    {
        // Each of the two contacts is seen from both sides, which makes four faces.
        return {Toward(0, 1), Toward(1, 0), Toward(1, 2), Toward(2, 1)};
    }
};

TEST(FringeFilter, FixtureKeepsInteriorFaces)
{
    Scene s;
    ASSERT_EQ(s.NumPolygons(), 18);
    // A failed lookup would have -1 as its element, so this shows that Toward finds real faces
    // before the other tests compare with them.
    ASSERT_EQ(s.Toward(0, 1).first, 0);
    ASSERT_EQ(s.Toward(2, 1).first, 2);
}

TEST(FringeFilter, FullRangeHidesOnlyTheFacesBetweenElements)
{
    struct Case
    {
        bool fringes;
        unsigned char interiorBit;
    };
    // Which bit hides the interior faces depends on whether fringes are drawn: the scalar bit
    // while they are, the fringe bit while they are not.
    const Case cases[] = {{true, XJPart::kFlagScalarFiltered},
                          {false, XJPart::kFlagFringeFiltered}};
    for (const Case& c : cases)
    {
        Scene s;
        s.attributes->m_fringes.m_bDrawFringeColors = c.fringes;
        s.settings->SetVisibleRange(0.0f, 10.0f);
        // All three values lie within 0 to 10, so no element is hidden by value and just the four
        // interior faces go.
        s.SetResult(XJ_RM_PER_ELEMENT, {1.0f, 5.0f, 1.0f});
        ASSERT_TRUE(s.part->UpdateFringeVisibility());
        EXPECT_EQ(s.With(c.interiorBit), s.Interior()) << c.fringes;
        // The two filter bits together make 3, so the exclusive or turns one into the other.
        const unsigned char other = c.interiorBit ^ 3;
        EXPECT_TRUE(s.With(other).empty()) << c.fringes;
        EXPECT_TRUE(s.part->GetPolygonFlagsInUse() & c.interiorBit) << c.fringes;
        EXPECT_FALSE(s.part->GetPartIFS()->AreEdgeTypesOutOfDate());
    }
}

TEST(FringeFilter, InvertedPerElementHidesTheElementsInsideAndOpensTheirNeighbours)
{
    Scene s;
    s.settings->SetVisibleRange(4.0f, 6.0f);
    s.settings->SetInvertedFiltering(true);
    // Inverted filtering hides what lies inside 4 to 6, here the middle element with its 5.
    s.SetResult(XJ_RM_PER_ELEMENT, {1.0f, 5.0f, 1.0f});
    ASSERT_TRUE(s.part->UpdateFringeVisibility());
    // The middle element is hidden whole; the faces of its neighbours that
    // look at it are the model's surface now.
    EXPECT_EQ(s.With(XJPart::kFlagScalarFiltered), s.FacesOf(1));
    EXPECT_FALSE(s.Flag(0) & XJPart::kFlagFringeFiltered);
    EXPECT_EQ(s.part->GetPolygonFlagsInUse() & 3, XJPart::kFlagScalarFiltered);
}

TEST(FringeFilter, PerNodeHidesAPolygonWithAnyNodeOutside)
{
    Scene s;
    s.settings->SetVisibleRange(0.0f, 1.0f);
    std::vector<float> values(16, 0.5f);
    values[size_t(GridNode(3, 0, 0))] = 2.0f; // a corner of the last element only
    s.SetResult(XJ_RM_PER_NODE, values);
    ASSERT_TRUE(s.part->UpdateFringeVisibility());
    const std::set<ElementFace> hidden = s.With(XJPart::kFlagScalarFiltered);
    int cornerFaces = 0;
    for (const ElementFace& face : hidden)
        if (face.first == 2 && face != s.Toward(2, 1))
            ++cornerFaces;
    // The raised node is a corner of three outer faces of the last element. The face toward the
    // middle lies at x = 2 and does not use it.
    EXPECT_EQ(cornerFaces, 3);
    // Interior faces go only where the element on their side shows all its
    // faces: the last element does not, so its face toward the middle stays.
    EXPECT_TRUE(hidden.count(s.Toward(0, 1)));
    EXPECT_TRUE(hidden.count(s.Toward(1, 0)));
    EXPECT_TRUE(hidden.count(s.Toward(1, 2)));
    EXPECT_FALSE(hidden.count(s.Toward(2, 1)));
    // Three faces hidden by value and three interior faces.
    EXPECT_EQ(hidden.size(), 6u);
}

TEST(FringeFilter, PerPolygonResultNeverHidesByValue)
{
    Scene s;
    s.settings->SetVisibleRange(100.0f, 200.0f);
    // One value for each of the 18 polygons, all far outside the range. Neither filter bit
    // appears, so the interior faces stay as well.
    s.SetResult(XJ_RM_PER_POLYGON, std::vector<float>(18, 1.0f));
    ASSERT_TRUE(s.part->UpdateFringeVisibility());
    EXPECT_TRUE(s.With(3).empty());
}

TEST(FringeFilter, PartWithoutResultIsHiddenOnlyWhileFringesAreDrawn)
{
    Scene s;
    // No result has been attached in this scene, so this setting alone decides whether the part is
    // shown.
    s.settings->SetFilterPartsNoResult(true);
    ASSERT_TRUE(s.part->UpdateFringeVisibility());
    EXPECT_EQ(int(s.With(XJPart::kFlagFringeFiltered).size()), 18);
    EXPECT_TRUE(s.part->GetPolygonFlagsInUse() & XJPart::kFlagFringeFiltered);

    s.attributes->m_fringes.m_bDrawFringeColors = false;
    ASSERT_TRUE(s.part->UpdateFringeVisibility());
    EXPECT_TRUE(s.With(XJPart::kFlagFringeFiltered).empty());
    EXPECT_FALSE(s.part->GetPolygonFlagsInUse() & XJPart::kFlagFringeFiltered);
}

TEST(FringeFilter, ResultArrivingWithFringesOffDropsTheWholePartHide)
{
    Scene s;
    s.settings->SetFilterPartsNoResult(true);
    ASSERT_TRUE(s.part->UpdateFringeVisibility());
    ASSERT_EQ(int(s.With(XJPart::kFlagFringeFiltered).size()), 18);
    s.attributes->m_fringes.m_bDrawFringeColors = false;
    s.settings->SetVisibleRange(0.0f, 10.0f);
    // With fringes off the interior faces use the same bit that hid the whole part before. The old
    // bits must be cleared before the new ones are set, or all 18 faces would stay hidden instead
    // of four.
    s.SetResult(XJ_RM_PER_ELEMENT, {1.0f, 1.0f, 1.0f});
    ASSERT_TRUE(s.part->UpdateFringeVisibility());
    EXPECT_EQ(s.With(XJPart::kFlagFringeFiltered), s.Interior());
}

TEST(FringeFilter, PartLosingItsResultShowsWhatTheOldValuesHid)
{
    Scene s;
    s.settings->SetVisibleRange(4.0f, 6.0f);
    s.SetResult(XJ_RM_PER_ELEMENT, {1.0f, 5.0f, 1.0f});
    ASSERT_TRUE(s.part->UpdateFringeVisibility());
    // The values 1 lie outside 4 to 6, so the first and the last element go with all their faces,
    // and the middle one is open on both sides.
    ASSERT_EQ(s.With(XJPart::kFlagScalarFiltered), s.Outer());
    s.part->SetScalarResult(nullptr);
    ASSERT_TRUE(s.part->UpdateFringeVisibility());
    EXPECT_TRUE(s.With(3).empty());
    EXPECT_EQ(s.part->GetPolygonFlagsInUse() & 3, 0);
}

TEST(FringeFilter, SwitchingOffClearsOnlyTheFilterBits)
{
    Scene s;
    s.settings->SetVisibleRange(4.0f, 6.0f);
    s.SetResult(XJ_RM_PER_ELEMENT, {1.0f, 5.0f, 1.0f});
    ASSERT_TRUE(s.part->UpdateFringeVisibility());
    ASSERT_FALSE(s.With(XJPart::kFlagScalarFiltered).empty());
    // Polygon 0 gets a second filter bit and a bit that has nothing to do with the filter; the
    // comparisons below are exact, so the highlight must be the one bit left.
    s.part->GetPolygonFlags()[0] |= XJPart::kFlagFringeFiltered | XJPart::kFlagHighlighted;
    // The mask of bits in use is kept apart from the flags and has to be told of bits written
    // straight into the array.
    s.part->SetPolygonFlagsInUse(XJPart::kFlagFringeFiltered | XJPart::kFlagHighlighted, true);

    s.settings->SetFilter(false);
    s.part->GetPartIFS()->SetEdgeTypesOutOfDate(false);
    ASSERT_TRUE(s.part->UpdateFringeVisibility());
    EXPECT_TRUE(s.With(3).empty());
    EXPECT_EQ(s.Flag(0), XJPart::kFlagHighlighted);
    EXPECT_EQ(s.part->GetPolygonFlagsInUse(), XJPart::kFlagHighlighted);
    // The edges were classified again (the mark was cleared by that pass).
    EXPECT_FALSE(s.part->GetPartIFS()->AreEdgeTypesOutOfDate());
    EXPECT_GT(s.part->GetPartIFS()->GetNumEdgeTypes(), 0);

    // With nothing hidden there is nothing to classify again.
    s.part->GetPartIFS()->SetEdgeTypesOutOfDate(true);
    ASSERT_TRUE(s.part->UpdateFringeVisibility());
    // The mark set by hand is still there, which shows that no classification pass ran.
    EXPECT_TRUE(s.part->GetPartIFS()->AreEdgeTypesOutOfDate());
}

TEST(FringeFilter, NothingChangesWithoutSettingsOrForAnAddedPart)
{
    Scene s;
    s.settings->SetVisibleRange(4.0f, 6.0f);
    s.SetResult(XJ_RM_PER_ELEMENT, {1.0f, 5.0f, 1.0f});
    // The scene has no scalar settings for (9, -1). The update succeeds and hides nothing,
    // although the part has a result that the old settings would filter.
    s.fs->GetFrameGenerator()->SetFringeResultID(XJResultID(9, -1));
    ASSERT_TRUE(s.part->UpdateFringeVisibility());
    EXPECT_TRUE(s.With(3).empty());

    // This part was never put into a frame, and its update reports failure, unlike the case of
    // missing settings above.
    XJPart bare(XJPart::kFEMPart);
    EXPECT_FALSE(bare.UpdateFringeVisibility());
}

TEST(FringeFilter, FrameUpdatesOnlyWhenDirtyOrForced)
{
    Scene s;
    s.settings->SetVisibleRange(4.0f, 6.0f);
    s.SetResult(XJ_RM_PER_ELEMENT, {1.0f, 5.0f, 1.0f});
    // Attaching a result does not mark the frame, so the unforced update that follows leaves the
    // flags alone.
    ASSERT_FALSE(s.frame->IsFringeVisibilityDirty());
    s.frame->UpdateFringeVisibility(false);
    EXPECT_TRUE(s.With(3).empty());

    s.frame->SetFringeVisibilityDirty();
    s.frame->UpdateFringeVisibility(false);
    EXPECT_EQ(s.With(XJPart::kFlagScalarFiltered), s.Outer());
    EXPECT_FALSE(s.frame->IsFringeVisibilityDirty());

    // A new range does not mark the frame either: the unforced update keeps the faces hidden for 4
    // to 6, and the forced one goes over to 0 to 2, where the middle element with its 5 is
    // outside.
    s.settings->SetVisibleRange(0.0f, 2.0f);
    s.frame->UpdateFringeVisibility(false);
    EXPECT_EQ(s.With(XJPart::kFlagScalarFiltered), s.Outer());
    s.frame->UpdateFringeVisibility(true);
    EXPECT_EQ(s.With(XJPart::kFlagScalarFiltered), s.FacesOf(1));
}

TEST(FringeFilter, ParallelFrameUpdateMatchesTheSerialOne)
{
    const bool was = XJAPIGetMultiThreading();
    std::vector<std::vector<unsigned char>> results[2];
    for (int threaded = 0; threaded < 2; ++threaded)
    {
        XJAPISetMultiThreading(threaded == 1);
        Scene s;
        // Each of the four part slots needs its own attribute record.
        s.fs->SetNumPartAttributes(4);
        for (int i = 0; i < 4; ++i)
            s.fs->GetPartAttributes(i)->m_fringes.m_bDrawFringeColors = true;
        s.settings->SetVisibleRange(0.0f, 2.0f);
        ASSERT_TRUE(s.frame->SetNumParts(4));
        for (int i = 1; i < 4; ++i)
            s.frame->SetPart(i, s.MakePart());
        // The values differ from part to part: part 0 gets 0, 1, 3 with the last outside 0 to 2,
        // part 3 gets 3, 4, 0 with the first two outside.
        for (int i = 0; i < 4; ++i)
            Scene::SetResultOf(s.frame->GetPart(i), XJ_RM_PER_ELEMENT,
                               {float(i), float(i + 1), float(3 - i)});
        s.frame->UpdateFringeVisibility(true);
        for (int i = 0; i < 4; ++i)
        {
            const XJUbyteArray& flags = s.frame->GetPart(i)->GetPolygonFlags();
            // The flags are copied out because the scene ends with this pass of the loop, while
            // the comparison comes after both.
            results[threaded].emplace_back(flags.GetData(), flags.GetData() + flags.GetNumItems());
        }
    }
    XJAPISetMultiThreading(was);
    EXPECT_EQ(results[0], results[1]);
    // The parts differ, so the comparison covers more than one pattern.
    EXPECT_NE(results[0][0], results[0][3]);
}

TEST(FringeFilter, FrameSetFiltersThePreparedFrameOnlyWhileFiltering)
{
    Scene s;
    s.settings->SetVisibleRange(4.0f, 6.0f);
    s.SetResult(XJ_RM_PER_ELEMENT, {1.0f, 5.0f, 1.0f});
    s.settings->SetFilter(false);
    s.frame->SetFringeVisibilityDirty();
    const XJFramePosition position = {0, 0};
    s.fs->UpdateFringeFilter(&position);
    // With the filter off the call does no work and leaves the mark, so the change is still known
    // when the filter is switched on below.
    EXPECT_TRUE(s.frame->IsFringeVisibilityDirty());

    s.settings->SetFilter(true);
    ASSERT_TRUE(s.fs->PrepareFrame(&position));
    EXPECT_FALSE(s.frame->IsFringeVisibilityDirty());
    EXPECT_EQ(s.With(XJPart::kFlagScalarFiltered), s.Outer());

    const int revision = s.fs->GetDrawRevision();
    s.fs->UpdateFringeVisibility(false);
    // The revision goes up by one although the frame is not dirty and the update is not forced.
    EXPECT_EQ(s.fs->GetDrawRevision(), revision + 1);
}

TEST(FringeFilter, PreparingTheFrameSetFiltersChangedAndMadeUpFrames)
{
    struct Case
    {
        int type;
        bool dirty;
        bool filtered;
    };
    // A state frame is filtered when it is marked. Interstate and mode shape frames are filtered
    // here without a mark.
    const Case cases[] = {{XJFrame::kStateFrame, false, false},
                          {XJFrame::kStateFrame, true, true},
                          {XJFrame::kInterstateFrame, false, true},
                          {XJFrame::kModeShapeFrame, false, true}};
    for (const Case& c : cases)
    {
        Scene s;
        s.settings->SetVisibleRange(4.0f, 6.0f);
        s.SetResult(XJ_RM_PER_ELEMENT, {1.0f, 5.0f, 1.0f});
        s.frame->SetFrameType(c.type);
        if (c.dirty)
            s.frame->SetFringeVisibilityDirty();
        ASSERT_TRUE(s.fs->PrepareFrameSet(false));
        // Twelve are the faces of the first and the last element, whose values lie outside the
        // range.
        EXPECT_EQ(s.With(XJPart::kFlagScalarFiltered).size(), c.filtered ? 12u : 0u) << c.type;
        EXPECT_FALSE(s.frame->IsFringeVisibilityDirty());
    }
}

} // namespace test_fringe_filter
