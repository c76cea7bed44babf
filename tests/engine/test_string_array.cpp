#include "XJOStringArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_string_array
{

namespace
{
std::vector<std::string> Items(const XJStringArray& a)
{
    std::vector<std::string> out;
    for (int i = 0; i < a.GetNumItems(); ++i)
        out.push_back(a[i].IsNull() ? std::string("<null>") : std::string(~a[i]));
    return out;
}

XJStringArray Make(std::initializer_list<const char*> texts)
{
    XJStringArray a;
    for (const char* t : texts)
        a.Add(XJString(t));
    return a;
}

typedef std::vector<std::string> Strings;

// ---------------------------------------------------------------------------
// Splitting

TEST(SArr, AddTokens)
{
    struct Case
    {
        const char* text;
        const char* delimiter;
        bool trim;
        bool keepBlank;
        Strings items;
    } cases[] = {
        {"a, b,,c", ",", true, false, {"a", "b", "c"}},
        {"a, b,,c", ",", true, true, {"a", "b", "", "c"}},
        {"a,b,", ",", false, true, {"a", "b"}},
        {"a, b ", ",", false, false, {"a", " b "}},
        {"x::y::", "::", false, true, {"x", "y"}},
        {"", ",", true, true, {}},
        {"   ", ",", true, true, {}},
        {",", ",", true, true, {""}},
        {"one", ";", true, false, {"one"}},
    };
    for (const Case& c : cases)
    {
        XJStringArray a;
        EXPECT_TRUE(a.AddTokens(XJString(c.text), XJString(c.delimiter), c.trim, c.keepBlank));
        EXPECT_EQ(Items(a), c.items) << "'" << c.text << "'";
    }

    // Appends behind what is there.
    XJStringArray a = Make({"first"});
    a.AddTokens(XJString("b c"), XJString(" "), true, false);
    EXPECT_EQ(Items(a), (Strings{"first", "b", "c"}));
}

TEST(SArr, AddQuotedTokens)
{
    struct Case
    {
        const char* text;
        bool trim;
        bool keepBlank;
        Strings items;
    } cases[] = {
        {"x,\"y,z\",w", true, false, {"x", "y,z", "w"}},
        {"\"a\", \"b c\" ,d", true, false, {"a", "b c", "d"}},
        {"a,,\"\"", true, true, {"a", "", ""}},
        {"a,\" b \"", false, false, {"a", " b "}},
        {"\"open,end", true, false, {"open,end"}},
    };
    for (const Case& c : cases)
    {
        XJStringArray a;
        EXPECT_TRUE(a.AddQuotedTokens(XJString(c.text), ',', c.trim, c.keepBlank));
        EXPECT_EQ(Items(a), c.items) << c.text;
    }
}

// ---------------------------------------------------------------------------
// Joining

TEST(SArr, Join)
{
    EXPECT_STREQ(~Make({"a", "b", "c"}).Join(XJString(", ")), "a, b, c");
    EXPECT_STREQ(~Make({"a"}).Join(XJString(", ")), "a");
    const XJString none = XJStringArray().Join(XJString(", "));
    EXPECT_FALSE(none.IsNull());
    EXPECT_STREQ(~none, "");

    XJStringArray withNull;
    withNull.Add(XJString("a"));
    withNull.Add(XJString());
    withNull.Add(XJString("c"));
    const XJString joined = withNull.Join(XJString("-"));
    EXPECT_STREQ(~joined, "a--c");
    EXPECT_EQ(joined.GetLength(), 4);
    // Reserved exactly once.
    EXPECT_EQ(joined.GetCapacity(), 5);
    EXPECT_STREQ(~withNull.Join(XJString()), "ac");
}

TEST(SArr, JoinPadded)
{
    XJStringArray a = Make({"a", "bb"});
    EXPECT_STREQ(~a.JoinPadded(XJIntArray(3, 0), XJString("|"), '.', true, false), "a..|bb");
    EXPECT_STREQ(~a.JoinPadded(XJIntArray(3), XJString("|"), '.', false, false), "..a|bb");

    XJStringArray b = Make({"abcdef", "xy", "z"});
    EXPECT_STREQ(~b.JoinPadded(XJIntArray(3, 4), XJString(" "), '_', true, true), "abc xy__ z");
    EXPECT_STREQ(~b.JoinPadded(XJIntArray(3, 4), XJString(" "), '_', true, false), "abcdef xy__ z");
    EXPECT_STREQ(~XJStringArray().JoinPadded(XJIntArray(3), XJString(" "), '_', true, true), "");
}

// ---------------------------------------------------------------------------
// Searching

TEST(SArr, FindWithAndWithoutCase)
{
    XJStringArray a = Make({"x", "abc", "ABC", ""});
    a.Add(XJString());
    EXPECT_EQ(a.Find(XJString("ABC"), 0, false), 1);
    EXPECT_EQ(a.Find(XJString("ABC"), 0, true), 2);
    EXPECT_EQ(a.Find(XJString("ABC"), 2, false), 2);
    EXPECT_EQ(a.Find(XJString("abd"), 0, false), -1);
    EXPECT_EQ(a.Find(XJString(), 0, true), 4);
    EXPECT_EQ(a.Find(XJString(""), 0, true), 3);
    EXPECT_EQ(a.Find(XJString("x"), 5, true), -1);
    EXPECT_EQ(XJStringArray().Find(XJString("x"), 0, true), -1);
}

TEST(SArr, FindContainingAndBest)
{
    XJStringArray a = Make({"banana", "answer", "plan"});
    int pos = 99;
    EXPECT_EQ(a.FindContaining(XJString("AN"), 0, false, &pos), 0);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(a.FindContaining(XJString("AN"), 0, true, &pos), -1);
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(a.FindContaining(XJString("an"), 2, true, &pos), 2);
    EXPECT_EQ(pos, 2);

    int found = -1;
    EXPECT_EQ(a.FindBestContaining(XJString("an"), &found), 1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(Make({"ant", "and"}).FindBestContaining(XJString("an"), &found), 0);
    EXPECT_EQ(found, 2);
    EXPECT_EQ(a.FindBestContaining(XJString("zz"), &found), -1);
    EXPECT_EQ(found, 0);
}

TEST(SArr, FindSortedAndRange)
{
    XJStringArray a = Make({"aa", "ab", "abc", "abd", "b"});
    int k = -1;
    EXPECT_EQ(a.FindSortedRange(XJString("ab"), 2, 0, -1, &k), 1);
    EXPECT_EQ(k, 3);
    EXPECT_EQ(a.FindSorted(XJString("abd")), 3);
    EXPECT_EQ(a.FindSorted(XJString("abz")), -1);
    EXPECT_EQ(a.FindSorted(XJString("b"), -1, 0, 3), -1);
    EXPECT_EQ(a.FindSortedRange(XJString("c"), 1, 0, -1, &k), -1);
    EXPECT_EQ(k, 0);
    // The run is widened only within lo..hi.
    EXPECT_EQ(a.FindSortedRange(XJString("ab"), 2, 2, 3, &k), 2);
    EXPECT_EQ(k, 2);
    EXPECT_EQ(XJStringArray().FindSorted(XJString("a")), -1);
}

// ---------------------------------------------------------------------------
// Order and comparison

TEST(SArr, EqualityTellsNullFromEmpty)
{
    XJStringArray withNull;
    withNull.Add(XJString());
    XJStringArray withEmpty;
    withEmpty.Add(XJString(""));
    EXPECT_FALSE(withNull == withEmpty);
    EXPECT_TRUE(Make({"a", "b"}) == Make({"a", "b"}));
    EXPECT_FALSE(Make({"a", "b"}) == Make({"a"}));
    EXPECT_FALSE(Make({"a", "b"}) == Make({"a", "c"}));
}

TEST(SArr, SortPutsEmptyFirst)
{
    XJStringArray a = Make({"b", "a", "", "B"});
    EXPECT_FALSE(a.IsSorted());
    a.Sort(true);
    EXPECT_EQ(Items(a), (Strings{"", "B", "a", "b"}));
    EXPECT_TRUE(a.IsSorted());
}

TEST(SArr, SortedIndicesCoverTheItemsOnly)
{
    XJStringArray a;
    ASSERT_TRUE(a.SetSize(6, -1, false));
    a.Fill(XJString("")); // leftovers in the spare slots sort before any item
    a.Add(XJString("c"));
    a.Add(XJString("a"));
    a.Add(XJString("b"));
    int* index = a.GetSortedIndices(true);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(std::vector<int>(index, index + 6), (std::vector<int>{1, 2, 0, 3, 4, 5}));
    delete[] index;

    XJStringArray sorted = Make({"a", "b"});
    index = sorted.GetSortedIndices(true);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index[0], 0);
    EXPECT_EQ(index[1], 1);
    delete[] index;
    EXPECT_EQ(XJStringArray().GetSortedIndices(false), nullptr);
}

TEST(SArr, RemoveDuplicates)
{
    XJStringArray a = Make({"b", "a", "b"});
    EXPECT_TRUE(a.RemoveDuplicates(false));
    EXPECT_EQ(Items(a), (Strings{"a", "b"}));

    XJStringArray b = Make({"x", "x", "y", "y", "y"});
    EXPECT_TRUE(b.RemoveDuplicates(true));
    EXPECT_EQ(Items(b), (Strings{"x", "y"}));

    XJStringArray c = Make({"p", "q"});
    EXPECT_TRUE(c.RemoveDuplicates(true));
    EXPECT_EQ(Items(c), (Strings{"p", "q"}));
    EXPECT_FALSE(XJStringArray().RemoveDuplicates(false));
}

// ---------------------------------------------------------------------------
// Storage with string items

TEST(SArr, CopiesAreDeepAndKeepTheirOwnGrowStep)
{
    XJStringArray a = Make({"one", "two"});
    XJStringArray b;
    b.SetSize(1, 7, false);
    b = a;
    EXPECT_EQ(b.GetGrowStep(), 7);
    EXPECT_EQ(Items(b), (Strings{"one", "two"}));
    a[0] = "changed";
    EXPECT_STREQ(~b[0], "one");
    EXPECT_NE(a[1].ShortChar(), b[1].ShortChar());

    XJStringArray c(a);
    EXPECT_EQ(Items(c), (Strings{"changed", "two"}));
    c = XJStringArray();
    EXPECT_EQ(c.GetNumAllocated(), 0);
}

TEST(SArr, InsertRemoveAndGrowth)
{
    XJStringArray a = Make({"a", "b", "c"});
    ASSERT_TRUE(a.Insert(1, XJString("x")));
    EXPECT_EQ(Items(a), (Strings{"a", "x", "b", "c"}));
    ASSERT_TRUE(a.Insert(4, XJString("end")));
    ASSERT_TRUE(a.Insert(0, Make({"p", "q"})));
    EXPECT_EQ(Items(a), (Strings{"p", "q", "a", "x", "b", "c", "end"}));
    // The item passed in is an item of the array that the growth moves.
    while (a.GetNumItems() < a.GetNumAllocated())
        a.Add(XJString("pad"));
    ASSERT_TRUE(a.Insert(0, a[6]));
    EXPECT_STREQ(~a[0], "end");
    ASSERT_TRUE(a.AddGrow(a));
    EXPECT_EQ(a.GetNumItems() % 2, 0);
    EXPECT_STREQ(~a[a.GetNumItems() / 2], "end");

    XJStringArray r = Make({"0", "1", "2", "3"});
    r.Remove(1, 2);
    EXPECT_EQ(Items(r), (Strings{"0", "3"}));
    r.Remove(0, -1);
    EXPECT_EQ(r.GetNumItems(), 0);

    XJStringArray s = Make({"a", "b", "c"});
    s.ShiftAppend(XJString("d"));
    EXPECT_EQ(Items(s), (Strings{"b", "c", "d"}));

    XJStringArray d;
    XJString src[2] = {XJString("m"), XJString("n")};
    ASSERT_TRUE(d.SetData(src, 2, 1));
    EXPECT_EQ(d.GetNumAllocated(), 3);
    EXPECT_EQ(Items(d), (Strings{"<null>", "m", "n"}));
}

TEST(SArr, LentBufferIsNeverDestroyed)
{
    XJString lent[3] = {XJString("a"), XJString("b"), XJString("c")};
    {
        XJStringArray a;
        a.AttachShared(lent, 3);
        EXPECT_STREQ(~a[1], "b");
        ASSERT_TRUE(a.Resize(5, -1, false));
        a.Add(XJString("d"));
        EXPECT_EQ(Items(a), (Strings{"a", "b", "c", "d"}));
    }
    EXPECT_STREQ(~lent[2], "c");
    {
        XJStringArray a;
        a.AttachShared(lent, 3);
        a.Free();
    }
    EXPECT_STREQ(~lent[0], "a");
}

TEST(SArr, Dump)
{
    XJStringArray a = Make({"a", "b"});
    a.Add(XJString());
    ::testing::internal::CaptureStderr();
    a.Dump(XJString(", "));
    XJStringArray().Dump(XJString(", "));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "a, b, \n<empty>\n");
}
} // namespace

} // namespace test_string_array
