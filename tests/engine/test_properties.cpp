/*
 * Checks how a tagged property value stores, prints, parses, compares and owns its data, and how
 * property groups keep such values and nested groups. The value tests write through a setter or
 * SetRaw, look at the kind number, byte size and text form, and read the text back with
 * SetFromText. The group tests address values and sub-groups by id, where insertion order decides
 * which of several equal ids is found first. Ownership is followed through Counted and
 * GetRefCount. Kinds are written as plain integers, so renumbering them breaks these tests.
 */
#include "XJOGeometryMath.h"
#include "XJOIdArrays.h"
#include "XJOProperties.h"
#include "XJOStringArray.h"
#include "XJOValueTypes.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_properties
{

namespace PropTest
{
// Counts its destruction, so tests see exactly when the last reference
// went.
class Counted : public XJRefCountClass
{
  public:
    explicit Counted(int* destroyed) : XJRefCountClass("Counted"), m_pDestroyed(destroyed) {}
    ~Counted() override { ++*m_pDestroyed; }

  private:
    // Not owned. It points to a local of the test, which has to be declared before the references
    // so that it still exists when the destructor writes through it.
    int* m_pDestroyed;
};

// Sets m[0] to m[15] to 1 to 16. Each element differs from the others, so a lost or swapped one
// shows up in the text and in comparisons.
XJMatrix4 Numbered()
{
    XJMatrix4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = static_cast<float>(i + 1);
    return m;
}

// One row of the round trip: set stores a value, kind is the number GetType must report and
// SetFromText is given, and text is the exact output expected.
struct TextCase
{
    std::function<void(XJPropertyValue&)> set;
    int kind;
    const char* text;
};

TEST(PropValue, TextFormsRoundTrip)
{
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int
    // literal. The matrix text ends in a blank while the vector text does not. Part items print in
    // another order than their constructor takes: arguments 1 to 6 come out as "4 3 1 2 5 6".
    const TextCase cases[] = {
        {[](XJPropertyValue& v) { v.SetInt(7); }, 1, "7"},
        {[](XJPropertyValue& v) { v.SetInt(-2147483647 - 1); }, 1, "-2147483648"},
        {[](XJPropertyValue& v) { v.SetFloat(0.25f); }, 2, "0.25"},
        {[](XJPropertyValue& v) { v.SetBool(0); }, 3, "FALSE"},
        {[](XJPropertyValue& v) { v.SetBool(1); }, 3, "TRUE"},
        {[](XJPropertyValue& v) { v.SetVector(XJVector(1, 2, 3)); }, 4,
         "1.000000e+00 2.000000e+00 3.000000e+00"},
        {[](XJPropertyValue& v) { v.SetMatrix(Numbered()); }, 5,
         "1.000000e+00 2.000000e+00 3.000000e+00 4.000000e+00 5.000000e+00 6.000000e+00 "
         "7.000000e+00 8.000000e+00 9.000000e+00 1.000000e+01 1.100000e+01 1.200000e+01 "
         "1.300000e+01 1.400000e+01 1.500000e+01 1.600000e+01 "},
        {[](XJPropertyValue& v) { v.SetString(XJString("a b  c")); }, 6, "a b  c"},
        {[](XJPropertyValue& v) { v.SetColor(XJColor(255, 0, 17)); }, 7, "255 0 17"},
        {[](XJPropertyValue& v) { v.SetResultID(XJResultID(4, 5)); }, 8, "4 5"},
        {[](XJPropertyValue& v) { v.SetColorRGBA(XJColorRGBA(0.5f, 0.25f, 1.0f, 1.0f)); }, 11,
         "0.500000 0.250000 1.000000 1.000000"},
        {[](XJPropertyValue& v) { v.SetPartItem(XJPartItem(1, 2, 3, 4, 5, 6)); }, 12,
         "4 3 1 2 5 6"},
        // Numbers the short forms do not hold get the digits a float needs:
        // a saved camera comes back where it was, not a step beside it.
        {[](XJPropertyValue& v) { v.SetFloat(39.9999962f); }, 2, "39.9999962"},
        {[](XJPropertyValue& v) { v.SetFloat(1e-8f); }, 2, "1e-08"},
        {[](XJPropertyValue& v) { v.SetVector(XJVector(6.5f, 1.0f, -18.1816177f)); }, 4,
         "6.500000e+00 1.000000e+00 -1.81816177e+01"},
        {[](XJPropertyValue& v)
         {
             // Only two elements get values that need nine digits. The rest must keep the short
             // form, so the number of digits is chosen for each element and not for the matrix as
             // a whole.
             XJMatrix4 m = Numbered();
             m.m[14] = -18.1816177f;
             m.m[0] = 0.707106769f;
             v.SetMatrix(m);
         },
         5,
         "7.07106769e-01 2.000000e+00 3.000000e+00 4.000000e+00 5.000000e+00 6.000000e+00 "
         "7.000000e+00 8.000000e+00 9.000000e+00 1.000000e+01 1.100000e+01 1.200000e+01 "
         "1.300000e+01 1.400000e+01 -1.81816177e+01 1.600000e+01 "},
        {[](XJPropertyValue& v) { v.SetColorRGBA(XJColorRGBA(0.1f, 1e-7f, 1.0f, 1.0f)); }, 11,
         "0.100000 1.00000001e-07 1.000000 1.000000"},
    };
    for (const TextCase& c : cases)
    {
        // Both values carry id 42 because equality also compares ids; with different ids the round
        // trip would fail however good the text is.
        XJPropertyValue value(42);
        c.set(value);
        EXPECT_EQ(value.GetType(), c.kind) << c.text;
        EXPECT_STREQ(~value.GetAsText(), c.text);

        XJPropertyValue back(42);
        // The old content is longer than what replaces it, so bytes left over from it would show
        // in the comparison or in the size.
        back.SetString(XJString("something longer than any value here, to be replaced"));
        EXPECT_TRUE(back.SetFromText(value.GetAsText(), c.kind)) << c.text;
        EXPECT_TRUE(back == value) << c.text;
        EXPECT_EQ(back.GetSize(), value.GetSize()) << c.text;
    }
}

TEST(PropValue, ReadFromText)
{
    XJPropertyValue v(1);
    EXPECT_STREQ(~v.GetAsText(), "Undefined");

    EXPECT_TRUE(v.SetFromText(XJString(""), 3));
    // A bool value can hold something other than 0 and 1. 255 still prints as TRUE, so code that
    // compares with 1 would miss it.
    EXPECT_EQ(v.GetBool(), 255);
    EXPECT_STREQ(~v.GetAsText(), "TRUE");
    EXPECT_TRUE(v.SetFromText(XJString("No"), 3));
    EXPECT_EQ(v.GetBool(), 0);
    EXPECT_TRUE(v.SetFromText(XJString("yes"), 3));
    EXPECT_EQ(v.GetBool(), 1);

    // For kind 9 the text decides the stored kind: "12" becomes an int (1) and "abc" a string (6).
    // Text never turns into a pointer here.
    EXPECT_TRUE(v.SetFromText(XJString("12"), 9));
    EXPECT_EQ(v.GetType(), 1);
    EXPECT_EQ(v.GetInt(), 12);
    EXPECT_TRUE(v.SetFromText(XJString("abc"), 9));
    EXPECT_EQ(v.GetType(), 6);
    EXPECT_STREQ(~v.GetString(), "abc");

    EXPECT_TRUE(v.SetFromText(XJString("4 5"), 8));
    EXPECT_EQ(v.GetResultID(), XJResultID(4, 5));
    // A missing second number is read as -1 and the call still succeeds.
    EXPECT_TRUE(v.SetFromText(XJString("4"), 8));
    EXPECT_EQ(v.GetResultID(), XJResultID(4, -1));

    // Two blanks in a row make an empty number, read as 0.
    EXPECT_TRUE(v.SetFromText(XJString("1  2"), 4));
    EXPECT_EQ(v.GetVector(), XJVector(1, 0, 2));
    // Colour parts are kept in one byte each, so 300 wraps to 300 - 256 = 44 and is not clamped to
    // 255.
    EXPECT_TRUE(v.SetFromText(XJString("1 2 300"), 7));
    EXPECT_EQ(v.GetColor(), XJColor(1, 2, 44));
    // Text that is no number still returns true and stores 0. The result tells whether the kind
    // was accepted, not whether the text was well formed.
    EXPECT_TRUE(v.SetFromText(XJString("junk"), 1));
    EXPECT_EQ(v.GetInt(), 0);
    EXPECT_TRUE(v.SetFromText(XJString("2.5"), 2));
    EXPECT_EQ(v.GetFloat(), 2.5f);

    // Raw values and the undefined kind store nothing; unknown kinds fail.
    XJPropertyValue kept(2);
    // A known int is stored first, so that the reads below can be seen to leave both kind and
    // content alone.
    kept.SetInt(3);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(kept.SetFromText(XJString("Raw: 4 bytes"), 10));
    EXPECT_TRUE(kept.SetFromText(XJString("x"), 0));
    EXPECT_EQ(kept.GetType(), 1);
    EXPECT_EQ(kept.GetInt(), 3);
    EXPECT_FALSE(kept.SetFromText(XJString("1"), 13));
    EXPECT_FALSE(kept.SetFromText(XJString("1"), -1));
    // The captured output is compared as a whole, so the number and order of messages count: one
    // for kind 10, none for kind 0, and one each for 13 and -1.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Property XJ_PT_RAW not supported in Xml.\nUnknown property type\n"
              "Unknown property type\n");
}

TEST(PropValue, RawAndUnknownKinds)
{
    XJPropertyValue v(3);
    const unsigned char bytes[3] = {1, 2, 3};
    EXPECT_TRUE(v.SetRaw(bytes, 3, 10));
    EXPECT_STREQ(~v.GetAsText(), "Raw: 3 bytes");
    int count = 0;
    const uint8_t* raw = v.GetRaw(&count);
    // Stops the test on a wrong count, because the memcmp below reads three bytes from the
    // returned pointer.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(std::memcmp(raw, bytes, 3), 0);

    // SetRaw accepts a kind number it has no name for, and only the text form reports it.
    // SetFromText is stricter and fails for such kinds.
    EXPECT_TRUE(v.SetRaw(bytes, 3, 99));
    EXPECT_STREQ(~v.GetAsText(), "Unknown datatype");

    // An address from a file is never taken as an object.
    void* address = &v;
    // A refused store also clears the value. It held three bytes of kind 99 before this call and
    // ends with kind 0 and size 0, not with its old content.
    EXPECT_FALSE(v.SetRaw(&address, sizeof(address), 9));
    EXPECT_EQ(v.GetType(), 0);
    EXPECT_EQ(v.GetSize(), 0);
    EXPECT_EQ(v.GetPointer(), nullptr);
    EXPECT_FALSE(v.SetRaw(nullptr, 4, 1));
    EXPECT_EQ(v.GetType(), 0);
}

TEST(PropValue, ShortValuesAreNotReadPast)
{
    // Each value two bytes short of its kind, as a packet might carry it.
    const int kinds[] = {1, 2, 4, 5, 7, 8, 9, 11, 12};
    for (int kind : kinds)
    {
        XJPropertyValue v(5);
        const unsigned char two[2] = {0xff, 0xff};
        // SetRaw refuses kind 9, so that turn stores the two bytes as raw kind 10 to give
        // GetPointer something short to look at.
        v.SetRaw(two, 2, kind == 9 ? 10 : kind);
        // The getters are called whatever the kind is, and each must see that two bytes are too
        // few. The bytes are 0xff, so copying them partly into a zeroed number would give
        // something other than 0. The fallbacks are not all zero: a result id gives -1 -1 and an
        // RGBA colour has alpha 1.
        EXPECT_EQ(v.GetInt(), 0);
        EXPECT_EQ(v.GetFloat(), 0.0f);
        EXPECT_EQ(v.GetVector(), XJVector(0, 0, 0));
        EXPECT_EQ(v.GetMatrix().m[15], 0.0f);
        EXPECT_EQ(v.GetResultID(), XJResultID(-1, -1));
        EXPECT_EQ(v.GetColorRGBA(), XJColorRGBA(0, 0, 0, 1));
        EXPECT_EQ(v.GetPartItem(), XJPartItem());
        EXPECT_EQ(v.GetPointer(), nullptr);
        EXPECT_FALSE(v.GetAsText().IsNull());
    }
    XJPropertyValue v(6);
    // Three characters without a closing zero. The string getter has to stop at the stored size,
    // since nothing in the bytes marks the end.
    const char noTerminator[3] = {'a', 'b', 'c'};
    v.SetRaw(noTerminator, 3, 6);
    EXPECT_STREQ(~v.GetString(), "abc");
    EXPECT_STREQ(~v.GetAsText(), "abc");

    XJPropertyValue empty(7);
    // A value that was never set answers with defaults instead of failing.
    EXPECT_STREQ(~empty.GetString(), "");
    EXPECT_EQ(empty.GetColor(), XJColor(0, 0, 0));

    const XJRef<XJPropertyGroup> groupRef(new XJPropertyGroup);
    XJPropertyGroup* group = groupRef.Get();
    // The returned pointer refers to the value inside the group, so the raw store below changes
    // what the group's own getters see.
    XJPropertyValue* shortInt = group->AddValue(10, false);
    shortInt->SetRaw(noTerminator, 3, 1);
    // A group getter hands back the caller's default when the stored bytes are too few, where the
    // value's own getter would give 0.
    EXPECT_EQ(group->GetInt(10, -9), -9);
    EXPECT_EQ(group->GetFloat(10, 1.5f), 1.5f);
    EXPECT_EQ(group->GetVector(10, XJVector(1, 1, 1)), XJVector(1, 1, 1));
    EXPECT_EQ(group->GetResultID(10, XJResultID(3, 3)), XJResultID(3, 3));
    // Size matters here and not kind: the value is marked as an int, but a colour needs only three
    // bytes, so 'a', 'b', 'c' are read as 97, 98, 99.
    EXPECT_EQ(group->GetColor(10, XJColor(9, 9, 9)), XJColor(97, 98, 99));
}

TEST(PropValue, StoresSizeTheBytesToTheValue)
{
    XJPropertyValue a(1);
    a.SetMatrix(Numbered());
    // Sixteen floats of four bytes make 64. The int after it must shrink the storage to 4, and
    // "ab" takes 3 with its closing zero.
    EXPECT_EQ(a.GetSize(), 64);
    a.SetInt(7);
    EXPECT_EQ(a.GetSize(), 4);
    a.SetString(XJString("a longer string"));
    a.SetString(XJString("ab"));
    EXPECT_EQ(a.GetSize(), 3);
    a.SetString(XJString());
    EXPECT_EQ(a.GetSize(), 1);
    a.SetInt(7);

    // One value has been through several larger contents and the other is fresh. They are equal
    // only if no trace of the earlier sizes remains.
    XJPropertyValue b(1);
    b.SetInt(7);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
}

TEST(PropValue, Equality)
{
    XJPropertyValue a(1);
    XJPropertyValue b(1);
    a.SetInt(1);
    b.SetInt(1);
    EXPECT_TRUE(a == b);
    // Same bytes, other kind.
    b.SetFloat(0.0f);
    const int one = 1;
    // Stores the four bytes of the int 1 as kind 2. Id and bytes now match the other value, so the
    // kind alone makes them differ.
    b.SetRaw(&one, 4, 2);
    EXPECT_TRUE(a != b);
    b.SetInt(1);
    // Kind and bytes match again, and the id alone makes the two unequal.
    b.SetId(2);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(b.HasId(2));

    XJPropertyValue c(5);
    // Assignment takes over the id as well: c starts with 5 and ends with 1.
    c = a;
    EXPECT_TRUE(c == a);
    EXPECT_EQ(c.GetId(), 1);
    XJPropertyValue d(a);
    EXPECT_TRUE(d == a);
}

TEST(PropValue, PointerReferences)
{
    int destroyed = 0;
    // The test keeps one reference itself, so each count below is one more than the number of
    // values holding the object.
    XJRef<Counted> object(new Counted(&destroyed));
    {
        XJPropertyValue first(1);
        EXPECT_TRUE(first.SetPointer(object.Get()));
        EXPECT_EQ(first.GetType(), 9);
        EXPECT_EQ(first.GetPointer(), object.Get());
        EXPECT_EQ(XJRefCountClass::GetRefCount(object.Get()), 2);
        // Storing the pointer already held must leave the count as it was, at 2.
        EXPECT_TRUE(first.SetPointer(object.Get()));
        EXPECT_EQ(XJRefCountClass::GetRefCount(object.Get()), 2);

        XJPropertyValue second(2);
        second = first;
        EXPECT_EQ(XJRefCountClass::GetRefCount(object.Get()), 3);
        XJPropertyValue third(first);
        EXPECT_EQ(XJRefCountClass::GetRefCount(object.Get()), 4);
        // Both sides already refer to the same object, so one reference is given up and one taken,
        // and the count stays at 4.
        third = second;
        EXPECT_EQ(XJRefCountClass::GetRefCount(object.Get()), 4);
        // Storing any other kind over a pointer has to give up its reference, or the object would
        // never be destroyed.
        third.SetInt(1);
        EXPECT_EQ(XJRefCountClass::GetRefCount(object.Get()), 3);

        // A pointer prints as the low 32 bits of its address in hex. On a 64-bit platform that
        // text does not identify an object uniquely.
        const unsigned addressText =
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(object.Get()) & 0xffffffffu);
        EXPECT_EQ(std::string(~first.GetAsText()), std::string(~XJString::Format("%x", addressText)));
    }
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(XJRefCountClass::GetRefCount(object.Get()), 1);

    // Released exactly once by an explicit release, never again after it.
    {
        // The release leaves kind 0 behind, so the destructor at the end of the block finds no
        // pointer. A second release would take the count from 1 to 0 and destroy the object under
        // the test's own reference.
        XJPropertyValue held(3);
        held.SetPointer(object.Get());
        held.ReleasePointer();
        EXPECT_EQ(held.GetType(), 0);
        EXPECT_EQ(XJRefCountClass::GetRefCount(object.Get()), 1);
    }
    EXPECT_EQ(XJRefCountClass::GetRefCount(object.Get()), 1);

    // A value switching objects gives up the old one.
    int otherDestroyed = 0;
    // Kept as a bare pointer on purpose: the value holds the only reference, so the switch below
    // destroys the object and the pointer must not be used after it.
    Counted* other = new Counted(&otherDestroyed);
    {
        XJPropertyValue v(4);
        v.SetPointer(other);
        v.SetPointer(object.Get());
        EXPECT_EQ(otherDestroyed, 1);
        EXPECT_EQ(XJRefCountClass::GetRefCount(object.Get()), 2);
    }
    object.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(PropGroup, ReuseAndArrays)
{
    const XJRef<XJPropertyGroup> groupRef(new XJPropertyGroup(3, 119));
    XJPropertyGroup* group = groupRef.Get();
    EXPECT_STREQ(group->GetClassName(), "XJPropertyGroup");
    EXPECT_EQ(group->GetId(), 3);
    EXPECT_EQ(group->GetType(), 119);

    // With true as the last argument an existing value of that id is overwritten, so two calls
    // leave one value holding 2.
    EXPECT_TRUE(group->SetInt(10, 1, true));
    EXPECT_TRUE(group->SetInt(10, 2, true));
    EXPECT_EQ(group->CountValues(10), 1);
    EXPECT_EQ(group->GetInt(10, -1), 2);

    // With false each call appends. Two values share id 11, and GetInt answers with the first of
    // them, 1.
    EXPECT_TRUE(group->SetInt(11, 1, false));
    EXPECT_TRUE(group->SetInt(11, 2, false));
    EXPECT_EQ(group->CountValues(11), 2);
    EXPECT_EQ(group->GetInt(11, -1), 1);
    // The second argument is the index where the search starts, itself included. Id 10 sits at 0
    // and id 11 at 1 and 2, so starting at 2 still finds 2 and starting at 3 finds nothing.
    EXPECT_EQ(group->FindValueIndex(11, 0), 1);
    EXPECT_EQ(group->FindValueIndex(11, 2), 2);
    EXPECT_EQ(group->FindValueIndex(11, 3), -1);
    EXPECT_EQ(group->GetInt(12, -1), -1);

    XJIntArray ints;
    ints.Add(1);
    ints.Add(2);
    ints.Add(3);
    EXPECT_TRUE(group->SetIntArray(20, &ints));
    EXPECT_FALSE(group->SetIntArray(20, nullptr));
    XJIntArray back;
    // The 99 must be gone after the read: the getter replaces the array's content and does not
    // append to it.
    back.Add(99);
    EXPECT_TRUE(group->GetIntArray(20, back));
    EXPECT_TRUE(back == ints);
    // An array is stored as several values under one id. A float added under id 20 makes the list
    // mixed, and GetIntArray then returns false although the array still has three items, so
    // callers have to look at the result.
    EXPECT_TRUE(group->SetFloat(20, 1.0f, false));
    EXPECT_FALSE(group->GetIntArray(20, back));
    EXPECT_EQ(back.GetNumItems(), 3);

    XJResultIDArray ids;
    ids.Add(XJResultID(1, 2));
    ids.Add(XJResultID(3, -1));
    EXPECT_TRUE(group->SetResultIDArray(30, &ids));
    XJResultIDArray idsBack;
    EXPECT_TRUE(group->GetResultIDArray(30, idsBack));
    EXPECT_TRUE(idsBack == ids);
    // An id without values counts as an empty array: the call succeeds and the two items from the
    // previous read are cleared.
    EXPECT_TRUE(group->GetResultIDArray(31, idsBack));
    EXPECT_EQ(idsBack.GetNumItems(), 0);

    XJStringArray strings;
    strings.Add(XJString("a"));
    strings.Add(XJString(""));
    EXPECT_TRUE(group->SetStringArray(40, &strings));
    EXPECT_EQ(group->CountValues(40), 2);
    EXPECT_STREQ(~group->GetString(40, XJString("d")), "a");
    EXPECT_STREQ(~group->GetString(41, XJString("d")), "d");

    // Float colours are stored as bytes, cut off and not rounded: 0.5 * 255 = 127.5 becomes 127.
    EXPECT_TRUE(group->SetColorF(50, XJColorF(0.5f, 1.0f, 0.0f), true));
    EXPECT_EQ(group->GetColor(50, XJColor()), XJColor(127, 255, 0));
    EXPECT_TRUE(group->SetVector(51, XJVector(1, 2, 3), true));
    EXPECT_EQ(group->GetVector(51, XJVector()), XJVector(1, 2, 3));
    EXPECT_TRUE(group->SetBool(52, 1, true));
    EXPECT_EQ(group->GetBool(52, 0), 1);
    // The default comes back unchanged, even a 7 that is no ordinary bool.
    EXPECT_EQ(group->GetBool(53, 7), 7);
    EXPECT_TRUE(group->SetPartItem(54, XJPartItem(1, 2, 3, 4, 5, 6), true));
    EXPECT_EQ(group->GetPartItem(54, XJPartItem()), XJPartItem(1, 2, 3, 4, 5, 6));
    EXPECT_TRUE(group->SetMatrix(55, Numbered(), true));
    EXPECT_EQ(group->GetMatrix(55, XJMatrix4()).m[15], 16.0f);

    EXPECT_TRUE(group->RemoveValues(11));
    EXPECT_FALSE(group->RemoveValues(11));
    EXPECT_EQ(group->FindValue(11), nullptr);
    const int before = group->GetNumValues();
    group->RemoveValueAt(0);
    // An index past the end is ignored, so the two removals take away only one value.
    group->RemoveValueAt(before + 5);
    EXPECT_EQ(group->GetNumValues(), before - 1);
    EXPECT_EQ(group->GetValue(-1), nullptr);
    group->RemoveAllValues();
    EXPECT_EQ(group->GetNumValues(), 0);
}

TEST(PropGroup, SubGroups)
{
    const XJRef<XJPropertyGroup> rootRef(new XJPropertyGroup(1, 100));
    XJPropertyGroup* root = rootRef.Get();
    // The next free id is one above the highest in use, or 0 without sub-groups. Ids 0, 4 and 2
    // therefore give 5 further down, and gaps are not filled.
    EXPECT_EQ(root->GetNextFreeSubGroupId(), 0);
    ASSERT_NE(root->AddCreateGroup(0, 119), nullptr);
    ASSERT_NE(root->AddCreateGroup(4, 121), nullptr);
    const XJRef<XJPropertyGroup> sharedRef(new XJPropertyGroup(2, 121));
    XJPropertyGroup* shared = sharedRef.Get();
    EXPECT_TRUE(root->AddSubGroup(shared));
    EXPECT_FALSE(root->AddSubGroup(nullptr));
    EXPECT_EQ(XJRefCountClass::GetRefCount(shared), 2);

    EXPECT_EQ(root->GetNumSubGroups(), 3);
    EXPECT_EQ(root->GetNextFreeSubGroupId(), 5);
    // Arguments are id, type and start index, and -1 for id or type matches anything. Type 121
    // sits at indexes 1 and 2.
    EXPECT_EQ(root->FindSubGroupIndex(-1, 121, 0), 1);
    EXPECT_EQ(root->FindSubGroupIndex(-1, 121, 2), 2);
    EXPECT_EQ(root->FindSubGroupIndex(-1, 121, 3), -1);
    EXPECT_EQ(root->FindSubGroupIndex(4, -1, 0), 1);
    EXPECT_EQ(root->FindSubGroupIndex(-1, -1, 9), -1);
    EXPECT_EQ(root->FindSubGroup(2, 121), shared);
    EXPECT_EQ(root->FindSubGroup(2, 119), nullptr);

    XJPropertyGroupIPArray collected;
    // The array holds references of its own, which raises the shared group from 2 to 3. Collecting
    // again replaces the content and so drops it back to 2.
    EXPECT_TRUE(root->CollectSubGroups(121, collected));
    ASSERT_EQ(collected.GetNumItems(), 2);
    EXPECT_EQ(collected[1], shared);
    EXPECT_EQ(XJRefCountClass::GetRefCount(shared), 3);
    EXPECT_TRUE(root->CollectSubGroups(119, collected));
    EXPECT_EQ(collected.GetNumItems(), 1);
    EXPECT_EQ(XJRefCountClass::GetRefCount(shared), 2);

    EXPECT_TRUE(root->RemoveSubGroups(-1, 121));
    EXPECT_FALSE(root->RemoveSubGroups(-1, 121));
    EXPECT_EQ(root->GetNumSubGroups(), 1);
    EXPECT_EQ(XJRefCountClass::GetRefCount(shared), 1);
    root->RemoveSubGroupAt(0);
    EXPECT_EQ(root->GetNumSubGroups(), 0);
    // Still alive in the collected array.
    EXPECT_EQ(collected[0]->GetType(), 119);

}

TEST(PropGroup, DeepCopy)
{
    int destroyed = 0;
    XJRef<Counted> object(new Counted(&destroyed));

    XJRef<XJPropertyGroup> source(new XJPropertyGroup(1, 100));
    source->SetInt(1, 11, false);
    source->SetPointer(2, object.Get(), false);
    XJPropertyGroup* a = source->AddCreateGroup(0, 107);
    a->SetString(3, XJString("a"), false);
    XJPropertyGroup* inner = a->AddCreateGroup(7, 119);
    inner->SetFloat(4, 0.5f, false);
    source->AddCreateGroup(1, 112)->SetBool(5, 1, false);

    XJRef<XJPropertyGroup> copy(new XJPropertyGroup);
    // Content that must vanish: CopyFrom replaces values and sub-groups instead of merging with
    // them.
    copy->SetInt(99, 1, false);
    copy->AddCreateGroup(9, 9);
    EXPECT_TRUE(copy->CopyFrom(*source));
    // Pointer values are shared, not cloned. The three references are the test's, the source's and
    // the copy's.
    EXPECT_EQ(XJRefCountClass::GetRefCount(object.Get()), 3);
    // The source goes before the copy is examined, so sub-groups that still belonged to it would
    // not survive the checks below.
    source.Reset();
    EXPECT_EQ(XJRefCountClass::GetRefCount(object.Get()), 2);

    EXPECT_EQ(copy->GetId(), 1);
    EXPECT_EQ(copy->GetType(), 100);
    ASSERT_EQ(copy->GetNumValues(), 2);
    EXPECT_EQ(copy->GetInt(1, 0), 11);
    EXPECT_EQ(copy->FindValue(2)->GetPointer(), object.Get());
    EXPECT_EQ(copy->FindValue(99), nullptr);
    ASSERT_EQ(copy->GetNumSubGroups(), 2);
    const XJPropertyGroup* copyA = copy->GetSubGroup(0);
    EXPECT_EQ(copyA->GetType(), 107);
    EXPECT_STREQ(~copyA->GetString(3, XJString()), "a");
    ASSERT_EQ(copyA->GetNumSubGroups(), 1);
    EXPECT_EQ(copyA->GetSubGroup(0)->GetId(), 7);
    EXPECT_EQ(copyA->GetSubGroup(0)->GetFloat(4, 0.0f), 0.5f);
    EXPECT_EQ(copy->GetSubGroup(1)->GetBool(5, 0), 1);

    // Copying from one of its own sub-groups.
    XJPropertyGroup* first = copy->GetSubGroup(0);
    // The source lives inside the target, so its content has to be taken before the target drops
    // its old sub-groups. The old pointer is not to be used afterwards.
    EXPECT_TRUE(copy->CopyFrom(*first));
    EXPECT_EQ(copy->GetType(), 107);
    ASSERT_EQ(copy->GetNumSubGroups(), 1);
    EXPECT_EQ(copy->GetSubGroup(0)->GetType(), 119);
    EXPECT_STREQ(~copy->GetString(3, XJString()), "a");
    // The pointer value belonged to the replaced top level, so its reference went with it.
    EXPECT_EQ(XJRefCountClass::GetRefCount(object.Get()), 1);
    EXPECT_TRUE(copy->CopyFrom(*copy));

    copy.Reset();
    object.Reset();
    EXPECT_EQ(destroyed, 1);
}
} // namespace PropTest

} // namespace test_properties
