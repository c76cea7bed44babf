/*
 * Checks how XJElementExpansionManager keeps per-element beam data, how XJBeamCrossSection::Create
 * builds a section from a code and a float list, and how XJZeroBlock clears memory. In the manager
 * tests the constructor fixes the number of eccentricity slots per element, and SetNumItems must
 * size the arrays before an element can be written and read back. An element reaches its section
 * in two steps: its stored index, then the list filled by Add. The manager deletes what Add
 * receives, while a section from Create is deleted by its caller.
 */
#include "XJOBeamExpansion.h"
#include "XJOBeamSections.h"

#include "XJOAllocation.h"
#include "XJONumericArrays.h"
#include "XJOStringArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_beam_expansion
{

namespace
{
// Shared by all tests in this file, and every CountedExpansion raises it when destroyed, so a test
// that reads it must set it to zero first.
int g_expansionsDeleted = 0;

// Smallest concrete expansion the manager can hold. The parameter methods report success without
// touching their arguments; the destructor's count is the one effect a test can observe.
class CountedExpansion : public XJElementExpansion
{
  public:
    explicit CountedExpansion(int code) : XJElementExpansion(kKindBeamCrossSection, code) {}
    ~CountedExpansion() override { ++g_expansionsDeleted; }
    bool GetParameters(XJFloatArray&) const override { return true; }
    bool GetParameterNames(XJStringArray&, XJFloatArray&) const override { return true; }
    bool SetParameters(const XJFloatArray&) override { return true; }
    void Scale(float) override {}
};

// Appends one value at a time, so list order becomes array order: {0.1, 0.2, 5} ends up at indices
// 0, 1 and 2.
XJFloatArray Floats(std::initializer_list<float> values)
{
    XJFloatArray a;
    int i = 0;
    for (float v : values)
        a.SetGrow(i++, v);
    return a;
}

// Compares exactly, without a tolerance, because cleared storage has to read as true zero and not
// merely as something small.
bool IsZero(const XJVector& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}
} // namespace

// Five elements with three slots each give 15 eccentricities, while indices and orientations have
// one entry per element. A cleared index is -1, not 0, since 0 is a valid place in the expansion
// list.
TEST(BeamExpansion, SetNumItemsWithResetClearsEverything)
{
    XJElementExpansionManager manager(3);
    ASSERT_TRUE(manager.SetNumItems(5, true));

    ASSERT_EQ(manager.GetExpansionIndices()->GetNumItems(), 5);
    ASSERT_EQ(manager.GetOrientations()->GetNumItems(), 5);
    ASSERT_NE(manager.GetEccentricities(), nullptr);
    ASSERT_EQ(manager.GetEccentricities()->GetNumItems(), 15);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ((*manager.GetExpansionIndices())[i], -1);
        EXPECT_TRUE(IsZero((*manager.GetOrientations())[i]));
    }
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(IsZero((*manager.GetEccentricities())[i]));
}

// The reset flag decides the fate of the indices alone: without it old indices survive and new
// elements get -1, but the offsets are replaced by zeros either way.
TEST(BeamExpansion, ResizingKeepsIndicesWithoutResetAndReplacesOffsets)
{
    XJElementExpansionManager manager(2);
    ASSERT_TRUE(manager.SetNumItems(2, true));
    manager.SetExpansionIndex(0, 4);
    manager.SetExpansionIndex(1, 7);
    manager.SetEccentricity(1, 1, XJVector(1.0f, 2.0f, 3.0f));

    ASSERT_TRUE(manager.SetNumItems(4, false));
    const XJIntArray& indices = *manager.GetExpansionIndices();
    ASSERT_EQ(indices.GetNumItems(), 4);
    EXPECT_EQ(indices[0], 4);
    EXPECT_EQ(indices[1], 7);
    EXPECT_EQ(indices[2], -1);
    EXPECT_EQ(indices[3], -1);
    EXPECT_EQ(manager.GetEccentricities()->GetNumItems(), 8);
    // Slot (1, 1) held (1, 2, 3) before the resize and still exists afterwards, so a zero here
    // shows that the offsets were not carried over.
    EXPECT_TRUE(IsZero(*manager.GetEccentricity(1, 1)));

    // The count stays at 4, so only the reset flag can turn index 0 from 4 back into -1.
    ASSERT_TRUE(manager.SetNumItems(4, true));
    EXPECT_EQ((*manager.GetExpansionIndices())[0], -1);

    // A count of zero is valid: the index array remains, with no items, but the eccentricity array
    // becomes null, so callers must check that pointer. A negative count is refused.
    ASSERT_TRUE(manager.SetNumItems(0, true));
    EXPECT_EQ(manager.GetExpansionIndices()->GetNumItems(), 0);
    EXPECT_EQ(manager.GetEccentricities(), nullptr);
    EXPECT_FALSE(manager.SetNumItems(-1, true));
}

TEST(BeamExpansion, EccentricitiesAreStoredPerElementAndSlot)
{
    XJElementExpansionManager manager(3);
    ASSERT_TRUE(manager.SetNumItems(4, true));
    manager.SetEccentricity(2, 1, XJVector(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(*manager.GetEccentricity(2, 1), XJVector(0.0f, 0.5f, 0.0f));
    // The flat array is ordered by element first: element * slots per element + slot, here 2 * 3 +
    // 1 = 7.
    EXPECT_EQ((*manager.GetEccentricities())[2 * 3 + 1], XJVector(0.0f, 0.5f, 0.0f));
    EXPECT_TRUE(IsZero(*manager.GetEccentricity(2, 0)));
    EXPECT_TRUE(IsZero(*manager.GetEccentricity(1, 1)));

    // No slot: the zero vector, and writing there changes nothing.
    EXPECT_TRUE(IsZero(*manager.GetEccentricity(2, 3)));
    EXPECT_TRUE(IsZero(*manager.GetEccentricity(4, 0)));
    EXPECT_TRUE(IsZero(*manager.GetEccentricity(-1, 0)));
    // Slot 3 must be refused by its own range check. The flat formula alone would give 2 * 3 + 3 =
    // 9, which is slot 0 of element 3, the one read back below.
    manager.SetEccentricity(2, 3, XJVector(9.0f, 9.0f, 9.0f));
    manager.SetEccentricity(4, 0, XJVector(9.0f, 9.0f, 9.0f));
    EXPECT_TRUE(IsZero(*manager.GetEccentricity(3, 0)));
    EXPECT_EQ(manager.GetNumEccentricitiesPerElement(), 3);
}

// With zero slots per element there is no array at all, yet reads still return a pointer to a zero
// vector, so callers can dereference the result without a null check.
TEST(BeamExpansion, ManagerWithoutEccentricitiesGivesZeroVectors)
{
    XJElementExpansionManager manager(0);
    ASSERT_TRUE(manager.SetNumItems(3, true));
    EXPECT_EQ(manager.GetEccentricities(), nullptr);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(IsZero(*manager.GetEccentricity(1, k)));
    manager.SetEccentricity(1, 0, XJVector(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(IsZero(*manager.GetEccentricity(1, 0)));
}

// Unlike eccentricities, an orientation out of range reads as null, so this result does need a
// check before use.
TEST(BeamExpansion, OrientationsAreStoredAndOutOfRangeIsRefused)
{
    XJElementExpansionManager manager(3);
    ASSERT_TRUE(manager.SetNumItems(2, true));
    manager.SetOrientation(1, XJVector(0.0f, 0.0f, 1.0f));
    ASSERT_NE(manager.GetOrientation(1), nullptr);
    EXPECT_EQ(*manager.GetOrientation(1), XJVector(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(manager.GetOrientation(2), nullptr);
    EXPECT_EQ(manager.GetOrientation(-1), nullptr);
    // Index 2 is one past the end; the write must neither land nor grow the array.
    manager.SetOrientation(2, XJVector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(manager.GetOrientations()->GetNumItems(), 2);
}

TEST(BeamExpansion, ExpansionLookupFollowsElementIndices)
{
    XJElementExpansionManager manager(3);
    ASSERT_TRUE(manager.SetNumItems(4, true));
    XJElementExpansion* first = new CountedExpansion(0);
    XJElementExpansion* second = new CountedExpansion(6);
    ASSERT_EQ(manager.Add(first), 0);
    // A null entry takes a place of its own in the list, so the next expansion gets index 2 and
    // not 1.
    ASSERT_EQ(manager.Add(nullptr), 1);
    ASSERT_EQ(manager.Add(second), 2);
    manager.SetExpansionIndex(0, 2);
    manager.SetExpansionIndex(1, 1);
    manager.SetExpansionIndex(3, 9);

    EXPECT_EQ(manager.GetExpansion(0), second);
    EXPECT_EQ(manager.GetExpansion(1), nullptr); // a group without a section
    EXPECT_EQ(manager.GetExpansion(2), nullptr); // index -1
    EXPECT_EQ(manager.GetExpansion(3), nullptr); // index past the list
    EXPECT_EQ(manager.GetExpansion(4), nullptr); // element past the list
    EXPECT_EQ(manager.GetExpansionByIndex(3), nullptr);

    const XJElementExpansionManager& constManager = manager;
    EXPECT_EQ(constManager.GetExpansion(0), second);

    // In single mode the element index no longer matters: element 2 still has index -1 and element
    // -1 does not exist, yet both get list entry 0.
    manager.SetSingleExpansion(true);
    EXPECT_EQ(manager.GetExpansion(2), first);
    EXPECT_EQ(manager.GetExpansion(-1), first);
}

TEST(BeamExpansion, SingleExpansionWithEmptyListGivesNull)
{
    XJElementExpansionManager manager(3);
    manager.SetSingleExpansion(true);
    EXPECT_EQ(manager.GetExpansion(0), nullptr);
}

TEST(BeamExpansion, EmptyEntriesCountOnlyWithTheFlag)
{
    XJElementExpansionManager manager(3);
    manager.Add(new CountedExpansion(0));
    manager.Add(nullptr);
    EXPECT_EQ(manager.GetNumExpansions(true), 2);
    EXPECT_EQ(manager.GetNumExpansions(false), 1);
}

TEST(BeamExpansion, ManagerDeletesItsExpansions)
{
    // Other tests also destroy counted expansions, so the count starts afresh here. The inner
    // scope ends the manager's life before the final check.
    g_expansionsDeleted = 0;
    {
        XJElementExpansionManager manager(3);
        manager.Add(new CountedExpansion(0));
        manager.Add(nullptr);
        manager.Add(new CountedExpansion(1));
        EXPECT_EQ(g_expansionsDeleted, 0);
    }
    // Two of the three entries were real objects; the null one adds nothing.
    EXPECT_EQ(g_expansionsDeleted, 2);
}

TEST(BeamExpansion, FlagsStartFalseAndAreKept)
{
    XJElementExpansionManager manager(3);
    EXPECT_FALSE(manager.GetSingleExpansion());
    EXPECT_FALSE(manager.GetDistanceLimit());
    EXPECT_FALSE(manager.GetDrawOutline());
    manager.SetDistanceLimit(true);
    manager.SetDrawOutline(true);
    EXPECT_TRUE(manager.GetDistanceLimit());
    EXPECT_TRUE(manager.GetDrawOutline());
    EXPECT_FALSE(manager.GetSingleExpansion());
}

TEST(BeamExpansion, CreateMakesTheSectionOfTheCode)
{
    // The first two values are the offsets in y and z; the shape's own values follow, here the
    // outer diameter.
    XJBeamCrossSection* section = XJBeamCrossSection::Create(3, Floats({0.1f, 0.2f, 5.0f}));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->GetKind(), XJElementExpansion::kKindBeamCrossSection);
    EXPECT_EQ(section->GetShapeCode(), 3);
    auto* cylinder = dynamic_cast<XJBeamCrossSectionCylinder*>(section);
    ASSERT_NE(cylinder, nullptr);
    EXPECT_FLOAT_EQ(cylinder->GetOffsetY(), 0.1f);
    EXPECT_FLOAT_EQ(cylinder->GetOffsetZ(), 0.2f);
    EXPECT_FLOAT_EQ(cylinder->m_fOuterDiameter, 5.0f);
    delete section;
}

TEST(BeamExpansion, CreateRefusesUnknownCodesAndShortLists)
{
    // Ten values are enough for the longest shape, code 7, so a refusal below can only come from
    // the code.
    const XJFloatArray plenty = Floats({0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(XJBeamCrossSection::Create(9, plenty), nullptr);
    EXPECT_EQ(XJBeamCrossSection::Create(-1, plenty), nullptr);
    EXPECT_EQ(XJBeamCrossSection::Create(XJBeamCrossSection::kNone, plenty), nullptr);

    struct Case
    {
        int code;
        // Includes the two offsets: code 3 needs 3 values, two offsets and one diameter.
        int needed;
    };
    const Case cases[] = {{0, 8}, {1, 4}, {2, 7}, {3, 3}, {4, 7}, {5, 7}, {6, 5}, {7, 10}, {8, 4}};
    for (const Case& c : cases)
    {
        XJFloatArray params;
        for (int i = 0; i < c.needed - 1; ++i)
            params.SetGrow(i, 1.0f);
        // One value short must fail; adding just that value must then succeed, which pins the
        // limit from both sides.
        EXPECT_EQ(XJBeamCrossSection::Create(c.code, params), nullptr) << "code " << c.code;
        params.SetGrow(c.needed - 1, 1.0f);
        XJBeamCrossSection* section = XJBeamCrossSection::Create(c.code, params);
        ASSERT_NE(section, nullptr) << "code " << c.code;
        EXPECT_EQ(section->GetShapeCode(), c.code);
        delete section;
    }
}

// Large blocks give their whole pages back instead of writing them; the
// bytes at both ragged ends are still written, and the block reads as zero
// even where it held values before.
TEST(ZeroBlock, EveryByteReadsZeroAtEverySizeAndOffset)
{
    const size_t page = 4096;
    struct Case
    {
        size_t offset, bytes;
    } cases[] = {{0, 1},
                 {3, 4093},
                 {0, 100000},
                 {0, (size_t(1) << 20) - 1},
                 {0, size_t(1) << 20},
                 {1, (size_t(3) << 20) + 17},
                 {page - 1, (size_t(2) << 20) + page + 2},
                 {5, (size_t(8) << 20) + 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        // The filler is nonzero, so an uncleared byte inside the block shows up, and so does a
        // cleared byte before it or in the two pages behind it.
        std::vector<unsigned char> heap(c.offset + c.bytes + 2 * page, 0xab);
        unsigned char* block = heap.data() + c.offset;
        XJZeroBlock(block, c.bytes);
        size_t nonZero = 0;
        for (size_t k = 0; k < c.bytes; ++k)
            nonZero += block[k] != 0;
        EXPECT_EQ(nonZero, 0u);
        // Nothing around the block is touched.
        for (size_t k = 0; k < c.offset; ++k)
            ASSERT_EQ(heap[k], 0xab) << k;
        for (size_t k = c.offset + c.bytes; k < heap.size(); ++k)
            ASSERT_EQ(heap[k], 0xab) << k;
        // The block stays usable memory.
        block[c.bytes / 2] = 7;
        EXPECT_EQ(block[c.bytes / 2], 7);
    }
    // A null block with a nonzero size must return without writing.
    XJZeroBlock(nullptr, 100);
}

TEST(BeamExpansion, LargeResizingToTheSameCountClearsOrientationsAndOffsets)
{
    const int count = 300000;
    XJElementExpansionManager manager(3);
    ASSERT_TRUE(manager.SetNumItems(count, true));
    for (int e : {0, 1, 4097, count / 2, count - 1})
    {
        manager.SetOrientation(e, XJVector(1.0f, 2.0f, 3.0f));
        for (int k = 0; k < 3; ++k)
            manager.SetEccentricity(e, k, XJVector(4.0f, 5.0f, 6.0f));
    }
    // The same count keeps the orientation buffer, which must be cleared.
    const XJVector* before = manager.GetOrientations()->GetData();
    ASSERT_TRUE(manager.SetNumItems(count, true));
    // The same address proves that the old memory was reused, so the zeros below come from
    // clearing and not from a fresh allocation.
    EXPECT_EQ(manager.GetOrientations()->GetData(), before);
    // Failures are counted and checked once, since 300000 orientations and 900000 offsets could
    // otherwise flood the log.
    int nonZero = 0;
    for (int e = 0; e < count; ++e)
    {
        nonZero += !IsZero(*manager.GetOrientation(e));
        for (int k = 0; k < 3; ++k)
            nonZero += !IsZero(*manager.GetEccentricity(e, k));
    }
    EXPECT_EQ(nonZero, 0);
    manager.SetOrientation(count - 1, XJVector(0.0f, 0.0f, 9.0f));
    EXPECT_EQ(*manager.GetOrientation(count - 1), XJVector(0.0f, 0.0f, 9.0f));
}

} // namespace test_beam_expansion
