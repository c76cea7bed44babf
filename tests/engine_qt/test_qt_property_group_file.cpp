// The property-group dump: written, read back, and files that are not one
// or end too soon.
#include <gtest/gtest.h>

#include "XJPropertyGroupFile.h"

#include "XJOGeometryMath.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOString.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_qt_property_group_file
{

// The process id keeps test runs in parallel apart, and the tag separates the tests within one
// process.
std::string TempName(const char* tag)
{
    return "/tmp/corvex_pgf_" + std::to_string(getpid()) + "_" + tag + ".bin";
}

// A missing file and an empty one both give an empty vector. A caller that needs the difference
// has to open the file itself.
std::vector<unsigned char> ReadAll(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Copies the bytes because the offset need not be aligned for an int. The value is read in the
// machine's byte order, and the caller must make sure that at + 4 lies within the buffer.
int Word(const std::vector<unsigned char>& b, size_t at)
{
    int v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// A bare reference-counted object, there only to give a pointer property something to point to.
class Holder : public XJRefCountClass
{
};

TEST(QtPropertyGroupFile, RoundTripKeepsTypesIdsAndBytes)
{
    XJPropertyGroupAPI top;
    XJPropertyGroupAPI* view = top.AddCreateGroup(0, 101);
    ASSERT_TRUE(view->SetGroupType(101));
    // Slot 0 must exist before it is written. The number of slots is not fixed here; the read-back
    // group is compared with this one instead.
    ASSERT_GT(view->GetNumTargetIDs(), 0);
    view->SetTargetID(0, 17);
    view->SetInt(9101, 5, false);
    view->SetString(9102, XJString("front"), false);
    view->SetFloat(9103, 0.5f, false);
    XJPropertyGroupAPI* nav = top.AddCreateGroup(1, 105);
    nav->SetVector(9201, XJVector(1, 2, 3), false);
    // Neither a pointer nor raw bytes go to the file.
    Holder* object = new Holder;
    nav->SetPointer(9202, object, false);
    const unsigned char raw[3] = {1, 2, 3};
    nav->AddValue(9203, false)->SetRaw(raw, 3, XJPropertyValue::kRaw);

    const std::string name = TempName("round");
    ASSERT_TRUE(XJWritePropertyGroupFile(XJString(name.c_str()), top));
    const std::vector<unsigned char> bytes = ReadAll(name);
    // Guards the two four-byte reads that follow, at offsets 0 and 4.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(Word(bytes, 0), 0x4F1F7B6E);
    // The second word is the number of sub groups, here the two added to top.
    EXPECT_EQ(Word(bytes, 4), 2);

    XJPropertyGroupAPI back;
    ASSERT_TRUE(XJReadPropertyGroupFile(XJString(name.c_str()), back));
    ASSERT_EQ(back.GetNumSubGroups(), 2);
    const XJPropertyGroupAPI* v = dynamic_cast<const XJPropertyGroupAPI*>(back.GetSubGroup(0));
    // Stops the test before a failed cast is dereferenced.
    ASSERT_TRUE(v);
    EXPECT_EQ(v->GetGroupType(), 101);
    EXPECT_EQ(v->GetNumTargetIDs(), view->GetNumTargetIDs());
    EXPECT_EQ(v->GetTargetID(0), 17);
    ASSERT_EQ(v->GetNumValues(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(*v->GetValue(i) == *view->GetValue(i)) << i;
    const XJPropertyGroupAPI* n = dynamic_cast<const XJPropertyGroupAPI*>(back.GetSubGroup(1));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->GetGroupType(), 105);
    // Of the three values set on this group only the vector is left. The skipped pointer and raw
    // values leave no placeholder, so the vector is at index 0.
    ASSERT_EQ(n->GetNumValues(), 1);
    EXPECT_EQ(n->GetValue(0)->GetId(), 9201);
    EXPECT_EQ(n->GetValue(0)->GetType(), XJPropertyValue::kVector);
    EXPECT_EQ(n->GetVector(9201, XJVector()), XJVector(1, 2, 3));
    std::remove(name.c_str());
}

TEST(QtPropertyGroupFile, NothingToWriteMakesNoFile)
{
    XJPropertyGroupAPI empty;
    // A value on the top group itself does not count as content: without a sub group the writer
    // returns false.
    empty.SetInt(1, 1, false);
    const std::string name = TempName("empty");
    std::remove(name.c_str());
    EXPECT_FALSE(XJWritePropertyGroupFile(XJString(name.c_str()), empty));
    EXPECT_TRUE(ReadAll(name).empty());
    // ReadAll() cannot tell an empty file from a missing one, so opening it shows that none was
    // created.
    EXPECT_FALSE(std::ifstream(name).good());
}

TEST(QtPropertyGroupFile, OtherMagicOrShortFilesReadFalse)
{
    XJPropertyGroupAPI top;
    XJPropertyGroupAPI* g = top.AddCreateGroup(0, 107);
    g->SetInt(9301, 3, false);
    g->SetString(9302, XJString("abcdef"), false);
    const std::string name = TempName("short");
    ASSERT_TRUE(XJWritePropertyGroupFile(XJString(name.c_str()), top));
    std::vector<unsigned char> bytes = ReadAll(name);

    // One target serves all the reads below, so failed reads and a successful one follow each
    // other on the same object.
    XJPropertyGroupAPI back;
    // Every cut inside the records stops the read with false.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(XJReadPropertyGroupBytes(bytes.data(), static_cast<long long>(cut), back))
            << cut;
    // The uncut buffer is the control: it shows that the cuts failed for their length and not for
    // their content.
    EXPECT_TRUE(XJReadPropertyGroupBytes(bytes.data(), static_cast<long long>(bytes.size()), back));

    std::vector<unsigned char> other(bytes);
    // One changed bit in the first word is enough to have the file refused.
    other[0] ^= 0x10;
    EXPECT_FALSE(XJReadPropertyGroupBytes(other.data(), static_cast<long long>(other.size()), back));
    // The successful read above had filled this object, so a refused file leaves it empty rather
    // than with its former groups.
    EXPECT_EQ(back.GetNumSubGroups(), 0);

    // A count that promises more than the file holds.
    std::vector<unsigned char> huge(bytes);
    // Replaces only the count at offset 4. The magic stays valid, so the read gets past it and has
    // to fail on the roughly one billion groups promised where one is stored.
    const int big = 1 << 30;
    std::memcpy(huge.data() + 4, &big, 4);
    EXPECT_FALSE(XJReadPropertyGroupBytes(huge.data(), static_cast<long long>(huge.size()), back));
    EXPECT_FALSE(XJReadPropertyGroupFile(XJString("/nonexistent/dir/none.bin"), back));
    std::remove(name.c_str());
}

TEST(QtPropertyGroupFile, RemoveSubGroupsDropsTheTwoKinds)
{
    XJPropertyGroupAPI top;
    top.AddCreateGroup(0, 121);
    XJPropertyGroupAPI* a = top.AddCreateGroup(1, 119);
    // Two slots are needed before index 1 can be set.
    a->SetNumTargetIDs(2);
    a->SetTargetID(1, 3);
    XJPropertyGroupAPI* b = top.AddCreateGroup(2, 119);
    b->SetNumTargetIDs(2);
    b->SetTargetID(1, 4);
    top.AddCreateGroup(3, 101);
    // Type 121 goes regardless of its targets, but type 119 goes only with 3 in target slot 1. So
    // groups 0 and 1 are dropped, while group 2, with 4 in that slot, and group 3, of type 101,
    // remain.
    EXPECT_TRUE(XJPropertyGroupRemoveSubGroups(top));
    ASSERT_EQ(top.GetNumSubGroups(), 2);
    // The survivors move up to positions 0 and 1 but keep their ids 2 and 3, so position and id no
    // longer agree.
    EXPECT_EQ(top.GetSubGroup(0)->GetId(), 2);
    EXPECT_EQ(top.GetSubGroup(1)->GetId(), 3);
    // The result tells whether something was removed; a second pass finds nothing.
    EXPECT_FALSE(XJPropertyGroupRemoveSubGroups(top));
}

} // namespace test_qt_property_group_file
