// The kinds of objects with their fixed texts and select commands, and how
// typed names find objects: by pattern, exactly, "##n", "all", and unique
// names.
#include "app_test_env.h"

#include "NGCommandItem.h"
#include "NGObjectKinds.h"
#include "NGObjectNames.h"

#include <string>
#include <vector>

namespace test_object_kinds_names
{

// Holds the table of object kinds to fixed rows, then follows typed names to the objects they
// mean. A kind is a single bit that finds its row, its texts and its command ids, and also decides
// which select commands are made. On the name side, a pattern match picks the best index,
// resolving sorts typed words such as ##2 into indices, not found and ambiguous, and unique naming
// appends a number. Names and Indices convert between the library's arrays and what the checks can
// write and compare.
TEST(ObjectKinds, OneRowPerKind)
{
    struct Row
    {
        int kind;
        const char* keyword;
        const char* noun;
        const char* displayName;
        const char* prefix;
        int select, addselect, unselect, rename;
        bool single;
    };
    // Rows stand in the order of NGGetObjectKind's index, because the loop below compares row i
    // with kind i. The kinds are single bits in rising order, and -1 marks a command the kind does
    // not have.
    const Row rows[] = {
        {1, "scalar", "scalar", "Current Scalar Fields", "Scl:", 100100, 100101, 100102, -1, false},
        {2, "vector", "vector", "Current Vector Fields", "Vec:", 100108, 100109, 100110, -1, false},
        {4, "displacement", "displacement", "Current Displacement", "Disp:", 100112, 100113, 100114,
         -1, false},
        {8, "part", "part", "Parts", "Part:", 100087, 100088, 100089, 100090, false},
        {16, "set", "set", "Sets", "Set:", 100143, 100144, 100145, 100146, false},
        {32, "cutplane", "cutplane", "Cutting Planes", "Cut:", 100115, 100116, 100117, 100118,
         false},
        {64, "isosurface", "iso", "Iso-Surfaces", "Iso:", 100124, 100125, 100126, 100127, false},
        {128, "annotation", "annotation", "Annotations", "Ann:", 100169, 100170, 100171, 100172,
         false},
        {256, "view", "view", "Views", "View:", 100028, -1, 100029, -1, true},
        {512, "case", "case", "Cases", "VC:", 100061, -1, 100062, -1, true},
        {1024, "plot", "plot", "Plots", "Plot:", 100012, -1, 100013, -1, true},
        {2048, "curve", "curve", "Curves", "Crv:", 100024, -1, 100025, -1, false},
        {4096, "particletrace", "particletrace", "Particle Traces", "PT:", 100136, 100137, 100138,
         100139, false},
        {8192, "isovolume", "isovol", "Iso-Volumes", "IsoVol:", 100130, 100131, 100132, 100133,
         false},
    };
    // A fatal check, because the loop runs to the library's count and would read past rows if that
    // count were larger.
    ASSERT_EQ(NGGetNumObjectKinds(), int(sizeof rows / sizeof rows[0]));
    int project = 0, cases = 0;
    for (int i = 0; i < NGGetNumObjectKinds(); ++i)
    {
        const Row& row = rows[i];
        const NGObjectKindInfo* info = NGGetObjectKind(i);
        ASSERT_NE(info, nullptr);
        // Compares addresses: the lookup by index and the lookup by kind must give the same row,
        // not two equal copies.
        EXPECT_EQ(info, NGFindObjectKind(row.kind));
        EXPECT_EQ(info->kind, row.kind);
        EXPECT_STREQ(info->keyword, row.keyword) << row.kind;
        EXPECT_STREQ(info->noun, row.noun) << row.kind;
        EXPECT_STREQ(~NGObjectKindDisplayName(row.kind), row.displayName) << row.kind;
        EXPECT_STREQ(~NGObjectKindPrefix(row.kind), row.prefix) << row.kind;
        EXPECT_EQ(info->selectID, row.select) << row.kind;
        EXPECT_EQ(info->addselectID, row.addselect) << row.kind;
        EXPECT_EQ(info->unselectID, row.unselect) << row.kind;
        EXPECT_EQ(info->renameID, row.rename) << row.kind;
        EXPECT_EQ(info->singleSelection, row.single) << row.kind;
        if (info->holder == NGObjectKindInfo::kProject)
            project |= row.kind;
        if (info->holder == NGObjectKindInfo::kViewCase)
            cases |= row.kind;
    }
    // The curve's bit is added by hand, so the project mask must contain 2048 whichever holder the
    // curve's row names.
    EXPECT_EQ(project | 2048, int(kNGProjectObjectKinds));
    EXPECT_EQ(cases, int(kNGCaseObjectKinds));
    // A kind must match one row exactly: 3 combines the bits 1 and 2, 16384 is the bit after the
    // last row's 8192, and -1 has every bit set. The texts are then empty strings, while the row
    // pointer is null.
    for (int none : {0, 3, 16384, -1})
    {
        EXPECT_EQ(NGFindObjectKind(none), nullptr);
        EXPECT_STREQ(~NGObjectKindDisplayName(none), "");
        EXPECT_STREQ(~NGObjectKindPrefix(none), "");
    }
    EXPECT_EQ(NGGetObjectKind(-1), nullptr);
    EXPECT_EQ(NGGetObjectKind(NGGetNumObjectKinds()), nullptr);
}

// Deletes the command items when the test ends, also when a failed ASSERT returns early. The array
// holds plain pointers and does not delete what they point to.
struct Items
{
    ~Items()
    {
        for (int i = 0; i < items.GetNumItems(); ++i)
            delete items[i];
    }
    XJCommandItemArray items;
};

TEST(ObjectKinds, SelectCommandItems)
{
    Items part;
    ASSERT_EQ(NGCreateObjectKindCommandItems(8, part.items), 4);
    const char* tokens[] = {"part select", "part unselect", "part addselect", "part rename"};
    // The commands come as select, unselect, addselect, rename, while the kind's row lists
    // addselect before unselect; hence 100089 stands before 100088.
    const int ids[] = {100087, 100089, 100088, 100090};
    for (int i = 0; i < 4; ++i)
    {
        auto* item = static_cast<NGCommandItem*>(part.items[i]);
        EXPECT_STREQ(~item->GetToken(), tokens[i]);
        EXPECT_EQ(item->GetID(), ids[i]);
        EXPECT_STREQ(~item->GetSyntax(), "<name>");
        EXPECT_EQ(item->GetMinParams(), 1);
        int type = 0;
        EXPECT_TRUE(item->IsObjectClassCommand(&type));
        EXPECT_EQ(type, 8);
        EXPECT_EQ(item->GetFlags(), 0);
    }
    EXPECT_STREQ(~part.items[0]->GetDescription(),
                 "Select object. Give either object name or ##index to select by index (e.g. ##2)");
    EXPECT_STREQ(~part.items[3]->GetDescription(), "Rename object");

    // Appended after what is there; no addselect or rename for curves.
    ASSERT_EQ(NGCreateObjectKindCommandItems(2048, part.items), 2);
    EXPECT_STREQ(~part.items[4]->GetToken(), "curve select");
    EXPECT_STREQ(~part.items[5]->GetToken(), "curve unselect");
    EXPECT_EQ(NGCreateObjectKindCommandItems(3, part.items), 0);
    EXPECT_EQ(part.items.GetNumItems(), 6);
}

XJStringArray Names(std::initializer_list<const char*> list)
{
    XJStringArray names;
    for (const char* name : list)
        names.Add(XJString(name));
    return names;
}

std::vector<int> Indices(const XJIntArray& array)
{
    std::vector<int> v;
    for (int i = 0; i < array.GetNumItems(); ++i)
        v.push_back(array[i]);
    return v;
}

// The matcher returns the best index, or -1, and fills matches. The same array serves call after
// call, so a call must drop what the one before left there.
TEST(ObjectNames, MatchingByPattern)
{
    XJIntArray matches;
    // An exact name first keeps longer names at the same position out.
    EXPECT_EQ(NGMatchObjectNames(Names({"Wheel", "Front wheel", "wheels"}), XJString("wheel"), true,
                                 matches),
              0);
    EXPECT_EQ(Indices(matches), std::vector<int>({0}));
    // A longer name first stays beside a later exact one.
    EXPECT_EQ(NGMatchObjectNames(Names({"wheels", "Wheel"}), XJString("wheel"), true, matches), 0);
    EXPECT_EQ(Indices(matches), std::vector<int>({0, 1}));
    // The earliest position wins.
    EXPECT_EQ(NGMatchObjectNames(Names({"Front wheel", "Wheelbase", "x"}), XJString("WHEEL"), true,
                                 matches),
              1);
    EXPECT_EQ(Indices(matches), std::vector<int>({1}));
    EXPECT_EQ(NGMatchObjectNames(Names({"a", "b"}), XJString("c"), true, matches), -1);
    EXPECT_EQ(matches.GetNumItems(), 0);
    // Only the candidates count.
    XJIntArray candidates;
    // Leaves out index 0, whose exact name would otherwise keep wheels out. Among 1 and 2 the
    // longer name comes first, so both stay.
    candidates.Add(1);
    candidates.Add(2);
    EXPECT_EQ(NGMatchObjectNames(Names({"Wheel", "wheels", "Wheel"}), XJString("wheel"), true,
                                 matches, &candidates),
              1);
    EXPECT_EQ(Indices(matches), std::vector<int>({1, 2}));
}

TEST(ObjectNames, ResolvingNames)
{
    const XJStringArray objects = Names({"Wheel", "Front wheel", "wheels", "Hub"});
    NGResolvedObjectNames r;
    NGResolveObjectNames(objects, Names({"\"hub\"", "##2", "##0", "##x", "##5", "## 3 tail"}), true,
                         true, r);
    // The quoted hub gives 3, ##2 gives 1 since typed numbers count from one, and "## 3 tail"
    // gives 2. The result is in rising order, not in the order typed.
    EXPECT_EQ(Indices(r.indices), std::vector<int>({1, 2, 3}));
    ASSERT_EQ(r.notFound.GetNumItems(), 3);
    EXPECT_STREQ(~r.notFound[0], "##0");
    EXPECT_STREQ(~r.notFound[1], "##x");
    // Past the last object: a name without a match, never an index.
    EXPECT_STREQ(~r.notFound[2], "##5");
    EXPECT_FALSE(r.all);

    NGResolveObjectNames(Names({"wheels", "Wheel"}), Names({"wheel", "ALL"}), true, true, r);
    EXPECT_TRUE(r.all);
    ASSERT_EQ(r.ambiguous.GetNumItems(), 1);
    EXPECT_STREQ(~r.ambiguous[0], "wheel");
    // The count at position i belongs to the ambiguous name at position i; here both objects match
    // wheel.
    EXPECT_EQ(r.ambiguousCounts[0], 2);
    EXPECT_EQ(Indices(r.indices), std::vector<int>({0, 1}));

    // "all" is a name where it is not allowed; exact matching counts case.
    NGResolveObjectNames(Names({"all", "Hub"}), Names({"all", "hub", "Hub"}), false, false, r);
    EXPECT_FALSE(r.all);
    EXPECT_EQ(Indices(r.indices), std::vector<int>({0, 1}));
    ASSERT_EQ(r.notFound.GetNumItems(), 1);
    EXPECT_STREQ(~r.notFound[0], "hub");
}

TEST(ObjectNames, UniqueNames)
{
    // Numbering starts at 2: Cut and Cut (2) are taken, so 3 is the first free number.
    EXPECT_STREQ(~NGUniqueObjectName(Names({"Cut", "Cut (2)"}), XJString("Cut")), "Cut (3)");
    // Case counts here, unlike in the pattern match: cut does not take the name Cut.
    EXPECT_STREQ(~NGUniqueObjectName(Names({"cut"}), XJString("Cut")), "Cut");
    EXPECT_STREQ(~NGUniqueObjectName(Names({"Hub", "Cut (2)"}), XJString("Cut")), "Cut");
    EXPECT_STREQ(~NGUniqueObjectName(Names({}), XJString("")), "");
}

} // namespace test_object_kinds_names
