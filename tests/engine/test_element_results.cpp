// Element results: 1D and 3D items, the per-part slot arrays with their
// resizing, insertion and removal, value and length ranges, copies, and the
// model-level list of part results.
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "XJODataElementResults.h"
#include "XJOGeometryMath.h"
#include "XJORef.h"

// Unity batches: this file's helpers stay in its own namespace.
namespace test_element_results
{

namespace ElemResTest
{
// Each value gets a position from its index, so New1D({5, 6, 7}) has entries at x = 0, 1 and 2.
// The item comes back as a bare pointer from new; the tests below put each one straight into a
// slot of a part result, which then frees it.
XJDataElementResult1D* New1D(std::vector<float> values)
{
    XJDataElementResult1D* item = new XJDataElementResult1D();
    for (size_t i = 0; i < values.size(); ++i)
        item->Add(XJVector(float(i), 0.0f, 0.0f), values[i]);
    return item;
}

// Every vector is added at the origin with kind 2 through the plain Add, so the item has kinds but
// no colours. An empty list gives an item with no entries, which still differs from an empty slot.
XJDataElementResult3D* New3D(std::vector<XJVector> vectors)
{
    XJDataElementResult3D* item = new XJDataElementResult3D();
    for (const XJVector& v : vectors)
        item->Add(XJVector(0.0f, 0.0f, 0.0f), v, 2);
    return item;
}

// The items of a part result, one per slot, null where the slot is empty.
template <class Get> std::vector<const void*> Slots(int n, Get get)
{
    // Comparing the whole list at once checks slot count, order and item identity together. The
    // untyped pointers let 1D and 3D items share this function, and they are only compared, so a
    // pointer to a freed item may stay in an expected list.
    std::vector<const void*> out;
    for (int i = 0; i < n; ++i)
        out.push_back(get(i));
    return out;
}

std::vector<const void*> Slots1D(const XJDataPartElementResult& r)
{
    return Slots(r.GetNum1DItems(), [&](int i) { return (const void*)r.Get1DItem(i); });
}

std::vector<const void*> Slots3D(const XJDataPartElementResult& r)
{
    return Slots(r.GetNum3DItems(), [&](int i) { return (const void*)r.Get3DItem(i); });
}

// The part result lives on the heap and is reference counted. Holding it through XJRef from the
// start means it is released, with the items still in its slots, when the test scope ends, even
// after a failed ASSERT.
struct PartResultRef : XJRef<XJDataPartElementResult>
{
    PartResultRef() : XJRef(new XJDataPartElementResult()) {}
};

// ---------------------------------------------------------------------------
TEST(ElemResItems, OneDimensionalEntriesAndScaling)
{
    XJDataElementResult1D item;
    EXPECT_TRUE(item.GetLocalPositions());
    EXPECT_FALSE(item.GetUseFilter());
    // FLT_MAX in the middle entry stands for an undefined value, placed between two ordinary ones
    // so that the scaling below has to step over it and go on.
    ASSERT_TRUE(item.Add(XJVector(0, 0, 0), 2.0f));
    ASSERT_TRUE(item.Add(XJVector(1, 0, 0), FLT_MAX));
    ASSERT_TRUE(item.Add(XJVector(2, 0, 0), -3.0f));
    EXPECT_EQ(item.GetNumEntries(), 3);
    EXPECT_EQ(item.GetPosition(2), XJVector(2, 0, 0));

    // A factor of 1 must change nothing. With 2 the ordinary values go from 2 to 4 and from -3 to
    // -6, while the undefined entry must remain exactly FLT_MAX; multiplied, it would overflow to
    // infinity and no longer be recognised.
    item.Scale(1.0f);
    EXPECT_EQ(item.GetValue(0), 2.0f);
    item.Scale(2.0f);
    EXPECT_EQ(item.GetValue(0), 4.0f);
    EXPECT_EQ(item.GetValue(1), FLT_MAX);
    EXPECT_EQ(item.GetValue(2), -6.0f);

    XJDataElementResult1D copy;
    // Both flags are moved away from their defaults before copying, otherwise a copy that ignored
    // them would look the same as one that carried them over.
    item.SetLocalPositions(false);
    item.SetUseFilter(true);
    ASSERT_TRUE(copy.Copy(item));
    EXPECT_EQ(copy.GetNumEntries(), 3);
    EXPECT_EQ(copy.GetValue(2), -6.0f);
    EXPECT_EQ(copy.GetPosition(1), XJVector(1, 0, 0));
    EXPECT_FALSE(copy.GetLocalPositions());
    // The filter flag is not part of a 1D copy.
    EXPECT_FALSE(copy.GetUseFilter());

    // Values and positions are separate arrays, so each resize is checked on both: a count that
    // changed in one alone would leave GetPosition and GetValue out of step.
    ASSERT_TRUE(item.SetNumEntries(5));
    EXPECT_EQ(item.GetNumEntries(), 5);
    EXPECT_EQ(item.GetPositions().GetNumItems(), 5);
    ASSERT_TRUE(item.SetNumEntries(0));
    EXPECT_EQ(item.GetNumEntries(), 0);
    EXPECT_EQ(item.GetPositions().GetNumItems(), 0);
}

TEST(ElemResItems, ThreeDimensionalEntriesKindsAndColours)
{
    XJDataElementResult3D item;
    // Growing by SetNumEntries fills in defaults, kind 1 and white, for every new entry, and so
    // brings kinds and colours along with the entries.
    ASSERT_TRUE(item.SetNumEntries(3));
    ASSERT_EQ(item.GetNumEntries(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(item.GetKind(i), 1);
        EXPECT_EQ(item.GetColor(i), XJColor(255, 255, 255));
    }
    // Add leaves the colours behind; AddWithColor keeps all four in step.
    ASSERT_TRUE(item.Add(XJVector(0, 0, 0), XJVector(1, 0, 0), 4));
    EXPECT_EQ(item.GetNumEntries(), 4);
    EXPECT_EQ(item.GetNumKinds(), 4);
    EXPECT_EQ(item.GetNumColors(), 3);
    ASSERT_TRUE(item.AddWithColor(XJVector(0, 0, 0), XJVector(0, 2, 0), 5, XJColor(1, 2, 3)));
    // Colours are appended at the end of their own array. After the plain Add above, the fifth
    // entry therefore has its kind at index 4 but its colour at index 3.
    EXPECT_EQ(item.GetNumColors(), 4);
    EXPECT_EQ(item.GetColor(3), XJColor(1, 2, 3));
    EXPECT_EQ(item.GetKind(4), 5);

    // Two sorts of undefined vector: one marked as a whole and one with FLT_MAX in y alone. Scale
    // must leave both untouched, so x of entry 1 stays 1 instead of becoming 3, while the ordinary
    // (0, 2, 0) becomes (0, 6, 0).
    XJVector undefined;
    undefined.SetUndefined();
    item.SetVector(0, undefined);
    item.SetVector(1, XJVector(1, FLT_MAX, 0));
    item.Scale(3.0f);
    EXPECT_TRUE(item.GetVector(0).IsUndefined());
    EXPECT_EQ(item.GetVector(1).x, 1.0f);
    EXPECT_EQ(item.GetVector(4), XJVector(0, 6, 0));

    item.SetLocalVectors(true);
    item.SetUseFilter(true);
    XJDataElementResult3D copy;
    // The copy takes the arrays at their own lengths, five entries but four colours, and does not
    // even them out. Unlike the 1D copy it also carries the filter flag.
    ASSERT_TRUE(copy.Copy(item));
    EXPECT_EQ(copy.GetNumEntries(), 5);
    EXPECT_EQ(copy.GetNumColors(), 4);
    EXPECT_EQ(copy.GetKind(3), 4);
    EXPECT_EQ(copy.GetColor(3), XJColor(1, 2, 3));
    EXPECT_TRUE(copy.GetLocalVectors());
    EXPECT_TRUE(copy.GetUseFilter());

    ASSERT_TRUE(item.SetNumEntries(0));
    EXPECT_EQ(item.GetNumEntries(), 0);
    EXPECT_EQ(item.GetNumKinds(), 0);
    EXPECT_EQ(item.GetNumColors(), 0);
}

// ---------------------------------------------------------------------------
TEST(ElemResPart, DefaultsAndSlotAccess)
{
    PartResultRef r;
    EXPECT_TRUE(r->GetMappedToElements());
    EXPECT_FALSE(r->GetUseVectorColor());
    EXPECT_EQ(r->GetVectorColor(), XJColor(255, 255, 255));
    EXPECT_EQ(r->GetScaleFactor(), 1.0f);
    // The coordinate ranges start wide open, from -1e30 to 1e30, so by default they exclude no
    // ordinary position.
    EXPECT_EQ(r->GetXRange().min, -1e30f);
    EXPECT_EQ(r->GetZRange().max, 1e30f);

    XJDataElementResult1D* a = New1D({1, 2});
    ASSERT_TRUE(r->Add1DItem(a));
    // Adding null is allowed and makes an empty slot. Get1DItem returns null for that slot as well
    // as for the indices 2 and -1 outside the array, so null alone does not tell an empty slot
    // from a missing one.
    ASSERT_TRUE(r->Add1DItem(nullptr));
    EXPECT_EQ(r->Get1DItem(0), a);
    EXPECT_EQ(r->Get1DItem(2), nullptr);
    EXPECT_EQ(r->Get1DItem(-1), nullptr);
    EXPECT_EQ(r->Get3DItem(0), nullptr);

    // A slot beyond the end is reached by growing with empty slots.
    XJDataElementResult3D* v = New3D({XJVector(1, 0, 0)});
    ASSERT_TRUE(r->Set3DItem(3, v));
    EXPECT_EQ(Slots3D(*r), (std::vector<const void*>{nullptr, nullptr, nullptr, v}));
    // Setting the same item keeps it; another one replaces (and frees) it.
    ASSERT_TRUE(r->Set3DItem(3, v));
    // Reading the item after it was set onto itself would touch freed memory if the setter deleted
    // the old item without comparing pointers first.
    EXPECT_EQ(r->Get3DItem(3)->GetNumEntries(), 1);
    ASSERT_TRUE(r->Set1DItem(0, New1D({5, 6, 7})));
    // The totals add up the entries of the items, not the slots: three from the replacement item
    // and none from the empty slot beside it. On the 3D side three empty slots and one item give
    // 1.
    EXPECT_EQ(r->GetNum1DEntries(), 3);
    EXPECT_EQ(r->GetNum3DEntries(), 1);
    // Growing works only towards the end; a negative index is refused even when the item to be set
    // is null.
    EXPECT_FALSE(r->Set1DItem(-1, nullptr));
}

TEST(ElemResPart, ResizeDeletesTheTailAndAddsEmptySlots)
{
    PartResultRef r;
    XJDataElementResult1D* a = New1D({1});
    XJDataElementResult1D* b = New1D({2});
    r->Add1DItem(a);
    r->Add1DItem(b);
    ASSERT_TRUE(r->Resize1DItems(4));
    EXPECT_EQ(Slots1D(*r), (std::vector<const void*>{a, b, nullptr, nullptr}));
    // Shrinking deletes the items it cuts off, so b dangles from here on and only a may still be
    // used.
    ASSERT_TRUE(r->Resize1DItems(1));
    EXPECT_EQ(Slots1D(*r), (std::vector<const void*>{a}));
    ASSERT_TRUE(r->Resize1DItems(0));
    EXPECT_EQ(r->GetNum1DItems(), 0);
    EXPECT_EQ(r->Get1DItem(0), nullptr);

    // An item without entries still takes up a slot and has to be deleted by the resize like a
    // full one.
    r->Add3DItem(New3D({}));
    ASSERT_TRUE(r->Resize3DItems(0));
    EXPECT_EQ(r->GetNum3DItems(), 0);
}

TEST(ElemResPart, RemoveItemsLastFirstInBothArrays)
{
    PartResultRef r;
    // The pointers are kept to recognise the items later. Those at positions 1 and 3 are freed by
    // the removal and are not looked at again.
    std::vector<const void*> ones, threes;
    for (int i = 0; i < 5; ++i)
    {
        XJDataElementResult1D* a = New1D({float(i)});
        XJDataElementResult3D* v = New3D({XJVector(float(i), 0, 0)});
        r->Add1DItem(a);
        r->Add3DItem(v);
        ones.push_back(a);
        threes.push_back(v);
    }
    // The indices refer to the slots as they were before the call. Removing slot 1 first would
    // move the others down, and index 3 would then hit the last item, leaving 0, 2, 3 instead of
    // 0, 2, 4. Working from the highest index down avoids this.
    const XJIntArray indices(1, 3);
    ASSERT_TRUE(r->RemoveItems(indices));
    EXPECT_EQ(Slots1D(*r), (std::vector<const void*>{ones[0], ones[2], ones[4]}));
    EXPECT_EQ(Slots3D(*r), (std::vector<const void*>{threes[0], threes[2], threes[4]}));

    // Indices beyond the slots are passed over; an array without slots is
    // left alone.
    PartResultRef onlyOne;
    onlyOne->Add1DItem(New1D({1}));
    onlyOne->Add1DItem(New1D({2}));
    // Index 0 exists and 7 does not. The valid one must still be carried out, after which the item
    // with value 2 has moved down to slot 0.
    const XJIntArray far(0, 7);
    ASSERT_TRUE(onlyOne->RemoveItems(far));
    EXPECT_EQ(onlyOne->GetNum1DItems(), 1);
    EXPECT_EQ(onlyOne->Get1DItem(0)->GetValue(0), 2.0f);
    EXPECT_EQ(onlyOne->GetNum3DItems(), 0);
}

TEST(ElemResPart, InsertItemSlots)
{
    PartResultRef r;
    XJDataElementResult1D* a = New1D({1});
    XJDataElementResult1D* b = New1D({2});
    r->Add1DItem(a);
    r->Add1DItem(b);
    // Two empty slots go in before slot 1, so b moves from slot 1 to slot 3 and keeps its
    // identity.
    ASSERT_TRUE(r->InsertItemSlots(1, 2));
    EXPECT_EQ(Slots1D(*r), (std::vector<const void*>{a, nullptr, nullptr, b}));
    // At or beyond the end the array ends with index + count slots.
    ASSERT_TRUE(r->InsertItemSlots(6, 2));
    EXPECT_EQ(r->GetNum1DItems(), 8);
    EXPECT_EQ(r->Get1DItem(3), b);
    // The 3D array has no slots and stays so.
    EXPECT_EQ(r->GetNum3DItems(), 0);
}

TEST(ElemResPart, ValueAndLengthRanges)
{
    // The invalid cases expect 1e30 and -1e30, the inverted bounds of a fresh XJFloatRange: the
    // first real value would replace both, and without one they stay as they are.
    struct Case
    {
        const char* what;
        std::vector<std::vector<float>> items;
        bool valid;
        float min, max;
    } cases[] = {
        {"values with one undefined", {{2.0f, FLT_MAX}, {-1.0f}}, true, -1.0f, 2.0f},
        {"only undefined", {{FLT_MAX}}, false, 1e30f, -1e30f},
        {"no items", {}, false, 1e30f, -1e30f},
    };
    for (const Case& c : cases)
    {
        PartResultRef r;
        for (const auto& values : c.items)
            r->Add1DItem(New1D(values));
        // Every case gets an extra empty slot, so the search for the range must also pass over
        // null items; even the case without items has one slot to visit.
        r->Add1DItem(nullptr);
        XJFloatRange range;
        EXPECT_EQ(r->GetValueRange(range), c.valid) << c.what;
        EXPECT_EQ(range.min, c.min) << c.what;
        EXPECT_EQ(range.max, c.max) << c.what;
    }

    // The range is widened, not reset.
    PartResultRef r;
    r->Add1DItem(New1D({3.0f}));
    // The starting range 0 to 1 already covers the lower end, so the value 3 moves only the
    // maximum.
    XJFloatRange range(0.0f, 1.0f);
    ASSERT_TRUE(r->GetValueRange(range));
    EXPECT_EQ(range.min, 0.0f);
    EXPECT_EQ(range.max, 3.0f);

    XJVector undefined;
    undefined.SetUndefined();
    // The lengths are 5 for (3, 4, 0) and 1 for (0, 0, 1). The undefined vector between them must
    // be skipped, or it would blow up the maximum.
    r->Add3DItem(New3D({XJVector(3, 4, 0), undefined, XJVector(0, 0, 1)}));
    XJFloatRange lengths;
    ASSERT_TRUE(r->GetVectorLengthRange(lengths));
    EXPECT_FLOAT_EQ(lengths.min, 1.0f);
    EXPECT_FLOAT_EQ(lengths.max, 5.0f);
}

TEST(ElemResPart, CopyIsDeepAndKeepsEmptySlots)
{
    PartResultRef source;
    source->Add1DItem(New1D({1, 2}));
    source->Add1DItem(nullptr);
    source->Add1DItem(New1D({3}));
    // Setting slot 1 of an array without slots leaves slot 0 empty, which gives the copy a gap at
    // the front to reproduce, besides the null in the middle of the 1D items.
    source->Set3DItem(1, New3D({XJVector(1, 2, 3)}));

    PartResultRef copy;
    // The target starts with an item of its own. Copy must replace it: three 1D slots are expected
    // afterwards, not four.
    copy->Add1DItem(New1D({9}));
    ASSERT_TRUE(copy->Copy(*source));
    ASSERT_EQ(copy->GetNum1DItems(), 3);
    ASSERT_EQ(copy->GetNum3DItems(), 2);
    EXPECT_EQ(copy->Get1DItem(1), nullptr);
    EXPECT_EQ(copy->Get3DItem(0), nullptr);
    ASSERT_NE(copy->Get1DItem(2), nullptr);
    // Equal values at different addresses show that the items were duplicated. A shared pointer
    // would be deleted twice, once by each owner.
    EXPECT_NE(copy->Get1DItem(2), source->Get1DItem(2));
    EXPECT_EQ(copy->Get1DItem(2)->GetValue(0), 3.0f);
    EXPECT_EQ(copy->Get3DItem(1)->GetVector(0), XJVector(1, 2, 3));
    // Changing the source leaves the copy alone.
    source->Get1DItem(0)->SetValue(0, 100.0f);
    EXPECT_EQ(copy->Get1DItem(0)->GetValue(0), 1.0f);
}

// ---------------------------------------------------------------------------
TEST(ElemResModel, PartResultsAreSharedByReference)
{
    const XJRef<XJDataElementResult> resultRef(new XJDataElementResult());
    XJDataElementResult* result = resultRef.Get();
    EXPECT_EQ(result->GetResultID(), XJResultID(-1, -1));
    // Without part results there is nothing to take a range from, so the range is reported as not
    // valid.
    EXPECT_FALSE(result->GetValueRange().IsValid());

    // The first part is handed over as a bare pointer and is held by the result alone. The second
    // is also held by bRef, which keeps it alive to have its count read after it was removed.
    XJDataPartElementResult* a = new XJDataPartElementResult();
    const XJRef<XJDataPartElementResult> bRef(new XJDataPartElementResult());
    XJDataPartElementResult* b = bRef.Get();
    ASSERT_TRUE(result->AddPartResult(a));
    ASSERT_TRUE(result->AddPartResult(nullptr));
    ASSERT_TRUE(result->SetPartResult(1, b));
    // One reference belongs to bRef and one to the list. Setting the same part again must leave
    // the count at 2: a missing release would give 3, a missing acquire 1.
    EXPECT_EQ(XJRefCountClass::GetRefCount(b), 2);
    ASSERT_TRUE(result->SetPartResult(1, b));
    EXPECT_EQ(XJRefCountClass::GetRefCount(b), 2);
    EXPECT_EQ(result->GetNumParts(), 2);
    EXPECT_EQ(result->GetPartResult(0), a);

    result->RemovePartResults(1);
    EXPECT_EQ(result->GetNumParts(), 1);
    // The list has given up its reference and only bRef still holds the part.
    EXPECT_EQ(XJRefCountClass::GetRefCount(b), 1);
}
} // namespace ElemResTest

} // namespace test_element_results
