/*
 * Checks the table that resolves typed text to a command: adding and sorting items, matching
 * shortened words, ambiguity, availability and the tree of words behind it. Tests fill a
 * TestTable, which adds the items and finalizes it, and then query by text, ID or prefix. A text
 * lookup returns a position in the sorted table, which is not the command ID, or -1 if nothing
 * fits and -2 if the text is ambiguous. The table also remembers the match of the last
 * FindCommand, so tests that read it depend on the order of calls.
 */
#include "XJOCommandTableBase.h"
#include "XJOIdArrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_command_table
{

namespace CmdTableTest
{
struct ItemSpec
{
    int id;
    const char* token;
    // Bits that limit availability: 8 refuses the item when internal commands aren't allowed, 16
    // and 32 refuse it even when they are.
    int flags;
};

// The application fills its table from a static list the same way.
class TestTable : public XJCommandTableBase
{
  public:
    // Set before Fill, because disabled items are dropped while they are being added, not at a
    // later lookup.
    explicit TestTable(bool keepDisabled = false) { SetKeepDisabledCommands(keepDisabled); }

    // Passes heap items to the table, which takes them over and leaves null in the array. Returns
    // false if adding fails, and in that case Finalize isn't called.
    bool Fill(const std::vector<ItemSpec>& specs)
    {
        XJCommandItemArray items;
        // Writing at the index equal to the current count appends an item.
        for (const ItemSpec& s : specs)
            items.SetAt(items.GetNumItems(), new XJCommandItem(s.id, s.token, s.flags));
        const bool added = AddCommandItems(items);
        // Runs even when adding failed, since the result was put aside. EXPECT is used because an
        // ASSERT needs a function that returns void.
        for (int i = 0; i < items.GetNumItems(); ++i)
            EXPECT_EQ(items[i], nullptr) << "slot " << i << " not taken";
        return added && Finalize();
    }
};

// The shared sample holds the awkward cases on purpose: words that begin other words (viewfrom and
// viewfromactivecut, showall and showallexceptselected), a group that is no command itself (view
// logo), and a command with another below it (internal vdmmeta).
const std::vector<ItemSpec>& ExampleItems()
{
    // Static, so the returned reference stays valid for the whole run.
    static const std::vector<ItemSpec> items = {
        {100001, "view new", 1},           {100002, "view delete", 1},
        {100003, "view viewfrom", 1},      {100004, "view viewfromactivecut", 1},
        {100005, "view viewportcfg", 1},   {100006, "view logo draw", 1},
        {100007, "view logo remove", 1},   {100008, "view stereo enable", 1},
        {100009, "vector nodeaverage", 1}, {100010, "vrml usetextures", 1},
        {100011, "set showall", 1},        {100012, "set showallexceptselected", 1},
        {100013, "database add", 1},       {100014, "database delete", 1},
        {100015, "internal vdmmeta", 8},   {100016, "internal vdmmeta current", 8},
    };
    return items;
}

std::string Str(const XJString& s)
{
    return ~s;
}

// Keeps the order of the list, so comparing the result also checks how the candidates are sorted.
std::vector<std::string> Names(const XJIdNameArray& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetNumItems(); ++i)
        names.push_back(~*list.GetName(i));
    return names;
}

// The token found, or "-1"/"-2".
std::string Outcome(const XJCommandTableBase& table, int result)
{
    // Negative results are no positions and must not reach GetItemToken. Comparing tokens instead
    // of positions keeps the expected rows independent of the sort order.
    if (result < 0)
        return std::to_string(result);
    return Str(table.GetItemToken(result));
}
} // namespace CmdTableTest

using namespace CmdTableTest;

TEST(CommandTable, MatcherTable)
{
    TestTable table;
    ASSERT_TRUE(table.Fill(ExampleItems()));
    ASSERT_TRUE(table.IsFinalized());

    const struct
    {
        // Each typed word may be shortened as long as it fits one candidate: in "vi n", "vi" fits
        // view but not vector or vrml. "v new" stops at its first word, which fits all three. Case
        // counts, so "View new" finds nothing.
        const char* text;
        // A complete word wins over longer ones, so "set showall" is found despite
        // showallexceptselected. "view stereo" runs on to enable, its only continuation. Words
        // left over become the argument if a command has been reached ("internal vdmmeta xyz"),
        // but "view logo xyz" gives -1, as logo is only a group.
        const char* found;    // token, or "-1" / "-2"
        const char* argument; // from FindCommand
        // The completed text. For an ambiguous word it grows as far as the candidates agree: "view
        // v" becomes "view view", the common start of viewfrom, viewfromactivecut and viewportcfg.
        // Where the words end at a group with several continuations, a blank is appended, as in
        // "view ". With -1 it is empty.
        const char* word;     // from ParseCommand
        // Differs from the FindCommand argument on failure: ParseCommand hands back the whole text
        // for -1, and "new" for the ambiguous "v new", where FindCommand leaves its argument
        // empty.
        const char* parsedArgument;
    } rows[] = {
        {"vi n", "view new", "", "view new", ""},
        {"da a /tmp/a.xjf", "database add", "/tmp/a.xjf", "database add", "/tmp/a.xjf"},
        {"v new", "-2", "", "v", "new"},
        {"view v", "-2", "", "view view", ""},
        {"view viewfrom", "view viewfrom", "", "view viewfrom", ""},
        {"view logo", "-2", "", "view logo ", ""},
        {"view stereo", "view stereo enable", "", "view stereo enable", ""},
        {"View new", "-1", "", "", "View new"},
        {"internal vdmmeta c", "internal vdmmeta current", "", "internal vdmmeta current", ""},
        {"internal vdmmeta xyz", "internal vdmmeta", "xyz", "internal vdmmeta", "xyz"},
        {"internal vdmmeta", "internal vdmmeta", "", "internal vdmmeta", ""},
        {"set showall", "set showall", "", "set showall", ""},
        {"set show", "-2", "", "set showall", ""},
        {"set showall 1 2", "set showall", "1 2", "set showall", "1 2"},
        {"da   a    /tmp/b.xjf", "database add", "/tmp/b.xjf", "database add", "/tmp/b.xjf"},
        {"view logo xyz", "-1", "", "", "view logo xyz"},
        {"view", "-2", "", "view ", ""},
        {"nothing", "-1", "", "", "nothing"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        // Starting from "stale" proves that the output is overwritten, also in rows that expect an
        // empty text.
        XJString argument("stale");
        const int found = table.FindCommand(XJString(row.text), &argument);
        EXPECT_EQ(Outcome(table, found), row.found);
        EXPECT_EQ(Str(argument), row.argument);
        // Both kinds of failure reset the remembered match to -1.
        EXPECT_EQ(table.GetMatchedIndex(), found >= 0 ? found : -1);

        XJString word("stale");
        XJString parsed("stale");
        // With false the availability filter is off, and the result has to equal that of
        // FindCommand.
        const int parsedIndex = table.ParseCommand(XJString(row.text), word, &parsed, false);
        EXPECT_EQ(parsedIndex, found);
        EXPECT_EQ(Str(word), row.word);
        EXPECT_EQ(Str(parsed), row.parsedArgument);
    }
}

TEST(CommandTable, CandidatesAreFullCommandTexts)
{
    TestTable table;
    ASSERT_TRUE(table.Fill(ExampleItems()));
    XJIdNameArray list;
    // This entry must be gone afterwards: GetMatchingCommandIDs empties the list first, whereas
    // FindCommandsByWord appends to it.
    list.Add(7, XJString("left over"));
    EXPECT_EQ(table.GetMatchingCommandIDs(XJString("view v"), list, false), -2);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"view viewfrom", "view viewfromactivecut",
                                                     "view viewportcfg"}));
    // The ID stored with a candidate is its position in the table, not its command ID, so it can
    // be passed to GetItemToken.
    for (int i = 0; i < list.GetNumItems(); ++i)
        EXPECT_EQ(Str(table.GetItemToken(list.GetId(i))), Names(list)[i]);

    EXPECT_EQ(table.GetMatchingCommandIDs(XJString("view logo"), list, false), -2);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"view logo draw", "view logo remove"}));

    // A group among the candidates carries -1.
    EXPECT_EQ(table.GetMatchingCommandIDs(XJString("view"), list, false), -2);
    const std::vector<std::string> names = Names(list);
    // Counts the different words after "view", not the commands: logo appears once although two
    // commands lie below it.
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names[1], "view logo");
    EXPECT_EQ(list.GetId(1), -1);

    // A unique match also fills the list, with the one command found.
    const int unique = table.GetMatchingCommandIDs(XJString("vi n"), list, false);
    ASSERT_GE(unique, 0);
    ASSERT_EQ(list.GetNumItems(), 1);
    EXPECT_EQ(list.GetId(0), unique);
    EXPECT_EQ(Names(list)[0], "view new");

    EXPECT_EQ(table.GetMatchingCommandIDs(XJString("zzz"), list, false), -1);
    EXPECT_EQ(list.GetNumItems(), 0);
}

TEST(CommandTable, SortedByTokenWithShorterTokensFirst)
{
    TestTable table;
    // The order is by character code: "View" comes before "abc" because capitals precede small
    // letters, and "view new" before "view-x" because a blank precedes a hyphen. A token that
    // begins another one goes first.
    ASSERT_TRUE(table.Fill({{1, "view-x", 1},
                            {2, "view new", 1},
                            {3, "view", 1},
                            {4, "View", 1},
                            {5, "view new", 1},
                            {6, "abc", 1}}));
    std::vector<std::string> tokens;
    std::vector<int> ids;
    for (int i = 0; i < table.GetNumItems(); ++i)
    {
        tokens.push_back(Str(table.GetItemToken(i)));
        ids.push_back(table.GetItem(i)->GetID());
    }
    EXPECT_EQ(tokens,
              (std::vector<std::string>{"View", "abc", "view", "view new", "view new", "view-x"}));
    // Equal tokens keep the order in which they were added.
    EXPECT_EQ(ids, (std::vector<int>{4, 6, 3, 2, 5, 1}));
}

TEST(CommandTable, TokensAreNormalisedOnAdding)
{
    TestTable table;
    // Blanks at both ends are removed, and each run of blanks or tabs between words becomes one
    // blank.
    ASSERT_TRUE(table.Fill({{1, "  view\tnew  ", 1}, {2, "view   delete   all", 1}}));
    EXPECT_EQ(Str(table.GetTokenByID(1, XJString("?"))), "view new");
    EXPECT_EQ(Str(table.GetTokenByID(2, XJString("?"))), "view delete all");
    EXPECT_EQ(Outcome(table, table.FindCommand(XJString("view new"), nullptr)), "view new");
    // The typed text may hold tabs as well. "v" is enough here because view is the only first
    // word.
    EXPECT_EQ(Outcome(table, table.FindCommand(XJString("v\td a"), nullptr)), "view delete all");
}

TEST(CommandTable, DuplicateTokenIsAlwaysAmbiguous)
{
    TestTable table;
    ASSERT_TRUE(table.Fill({{1, "set showall", 1}, {2, "set showall", 1}, {3, "set other", 1}}));
    XJIdNameArray list;
    // Even the complete text can't choose between two items with the same token, so both are
    // listed and the result is -2.
    EXPECT_EQ(table.GetMatchingCommandIDs(XJString("set showall"), list, false), -2);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"set showall", "set showall"}));
    EXPECT_EQ(table.FindCommand(XJString("set showall"), nullptr), -2);
    EXPECT_EQ(table.GetMatchedIndex(), -1);

    XJIntArray indices;
    EXPECT_TRUE(table.FindDuplicateTokens(&indices));
    ASSERT_EQ(indices.GetNumItems(), 2);
    EXPECT_EQ(Str(table.GetItemToken(indices[0])), "set showall");
    // Sorting puts equal tokens side by side: "set other" is at 0, the two duplicates at 1 and 2.
    EXPECT_EQ(indices[1], indices[0] + 1);
}

TEST(CommandTable, DuplicateFinders)
{
    TestTable unique;
    ASSERT_TRUE(unique.Fill({{1, "a", 1}, {2, "b", 1}}));
    XJIntArray ids;
    XJIntArray indices;
    EXPECT_FALSE(unique.FindDuplicateTokens(&indices));
    EXPECT_FALSE(unique.FindDuplicateIDs(&ids, &indices));
    EXPECT_EQ(ids.GetNumItems(), 0);
    EXPECT_EQ(indices.GetNumItems(), 0);

    TestTable single;
    ASSERT_TRUE(single.Fill({{1, "a", 1}}));
    // Both finders accept null for the output arrays when just the yes or no matters.
    EXPECT_FALSE(single.FindDuplicateTokens(nullptr));
    EXPECT_FALSE(single.FindDuplicateIDs(nullptr, nullptr));

    // Sorted: a(9) b(7) c(9) d(7) e(7) f(1).
    TestTable table;
    ASSERT_TRUE(
        table.Fill({{7, "d", 1}, {9, "a", 1}, {7, "b", 1}, {9, "c", 1}, {7, "e", 1}, {1, "f", 1}}));
    EXPECT_TRUE(table.FindDuplicateIDs(&ids, &indices));
    // 9 repeats at "c" before 7 repeats at "d".
    ASSERT_EQ(ids.GetNumItems(), 2);
    EXPECT_EQ(ids[0], 9);
    EXPECT_EQ(ids[1], 7);
    // Positions come in table order and not grouped by ID: 0 to 4 hold the IDs 9, 7, 9, 7, 7. Only
    // "f" at 5 is left out, as its ID occurs once.
    ASSERT_EQ(indices.GetNumItems(), 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(indices[k], k);
    // A repeated ID doesn't make tokens duplicates; the two finders are independent.
    EXPECT_FALSE(table.FindDuplicateTokens(nullptr));
}

TEST(CommandTable, IdLookup)
{
    TestTable table;
    ASSERT_TRUE(table.Fill(ExampleItems()));
    for (const ItemSpec& spec : ExampleItems())
    {
        const int index = table.FindIndexByID(spec.id);
        ASSERT_GE(index, 0) << spec.id;
        EXPECT_EQ(Str(table.GetItemToken(index)), spec.token);
        // Both ways must lead to the same item object, not just to equal contents.
        EXPECT_EQ(table.FindItemByID(spec.id), table.GetItem(index));
    }
    EXPECT_EQ(table.FindIndexByID(5), -1);
    EXPECT_EQ(table.FindItemByID(5), nullptr);
    EXPECT_EQ(Str(table.GetTokenByID(5, XJString("!none"))), "!none");
    // Lookups by ID don't count as a match, so the fallback text is still returned at this point.
    EXPECT_EQ(Str(table.GetMatchedToken(XJString("!none"))), "!none");
    // The result is ignored on purpose, because the next line reads the match that the table
    // remembered.
    table.FindCommand(XJString("da d"), nullptr);
    EXPECT_EQ(Str(table.GetMatchedToken(XJString("!none"))), "database delete");
}

TEST(CommandTable, PrefixSearchOverWholeTokens)
{
    TestTable table;
    ASSERT_TRUE(table.Fill(ExampleItems()));
    XJIdNameArray list;
    // The text is compared with the start of the whole token, so "view n" fits "view new".
    const int one = table.FindCommandsByWord(XJString("view n"), list, false);
    ASSERT_GE(one, 0);
    EXPECT_EQ(Names(list), std::vector<std::string>{"view new"});
    EXPECT_EQ(list.GetId(0), one);

    // Appends, does not shorten each word.
    EXPECT_EQ(table.FindCommandsByWord(XJString("v n"), list, false), -1);
    EXPECT_EQ(list.GetNumItems(), 1);
    // The list still holds "view new" from the first search, and the two new hits are added behind
    // it.
    EXPECT_EQ(table.FindCommandsByWord(XJString("view logo"), list, false), -2);
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"view new", "view logo draw", "view logo remove"}));
    list.Free();
    EXPECT_EQ(table.FindCommandsByWord(XJString("internal"), list, false), -2);
    // Excluding internal commands takes effect together with the filter argument, which is true in
    // the search below. Without both, the two items flagged 8 are found.
    table.SetExcludeInternalCommands(true);
    list.Free();
    EXPECT_EQ(table.FindCommandsByWord(XJString("internal"), list, true), -1);
}

TEST(CommandTable, ItemAvailability)
{
    const struct
    {
        int flags;
        bool internalAllowed;
        bool available;
        // The bit that caused the refusal. 16 is reported before 32 (48 gives 16), and 32 before 8
        // (40 gives 32). For an available item the variable isn't touched and keeps its starting
        // value of -7.
        int reason;
    } rows[] = {
        {1, false, true, -7},   {0, false, true, -7},  {8, true, true, -7},   {8, false, false, 8},
        {16, true, false, 16},  {24, true, false, 16}, {48, true, false, 16}, {32, true, false, 32},
        {40, false, false, 32}, {9, false, false, 8},  {2, false, true, -7},
    };
    for (const auto& row : rows)
    {
        XJCommandItem item(1, "x", row.flags);
        int reason = -7;
        EXPECT_EQ(item.IsAvailable(&reason, row.internalAllowed), row.available)
            << "flags " << row.flags;
        EXPECT_EQ(reason, row.reason) << "flags " << row.flags;
        EXPECT_EQ(item.IsAvailable(nullptr, row.internalAllowed), row.available);
    }
    // The source is a temporary, gone after this statement, so the copy must hold texts of its own
    // for the checks below.
    XJCommandItem copy(XJCommandItem(3, "a b", 32, "syntax", "what it does"));
    XJCommandItem assigned;
    // An item built without arguments has the ID -1.
    EXPECT_EQ(assigned.GetID(), -1);
    assigned = copy;
    EXPECT_EQ(assigned.GetID(), 3);
    EXPECT_EQ(Str(assigned.GetToken()), "a b");
    EXPECT_EQ(assigned.GetFlags(), 32);
    EXPECT_EQ(Str(assigned.GetSyntax()), "syntax");
    EXPECT_EQ(Str(assigned.GetDescription()), "what it does");
    // Null pointers are accepted for the texts and become empty strings.
    XJCommandItem nulls(4, nullptr, 0, nullptr, nullptr);
    EXPECT_TRUE(nulls.GetToken().IsEmpty());
    EXPECT_TRUE(nulls.GetSyntax().IsEmpty());
}

TEST(CommandTable, DisabledItemIsDroppedOnAdd)
{
    TestTable table;
    // The flag 17 is 16 plus 1: the extra bit doesn't save the item, so just "view new" remains.
    ASSERT_TRUE(table.Fill({{1, "view new", 1}, {2, "view delete", 16}, {3, "view logo", 17}}));
    EXPECT_EQ(table.GetNumItems(), 1);
    EXPECT_EQ(table.FindCommand(XJString("view delete"), nullptr), -1);
    EXPECT_EQ(table.FindCommand(XJString("view logo"), nullptr), -1);
    EXPECT_EQ(table.FindIndexByID(2), -1);
    // The one left is now a unique continuation.
    EXPECT_EQ(Outcome(table, table.FindCommand(XJString("view"), nullptr)), "view new");
}

TEST(CommandTable, AvailabilityFilteringOfAmbiguities)
{
    // With true, disabled items stay in the table, all eight of them, and are left out only by
    // lookups that filter.
    TestTable table(true);
    ASSERT_TRUE(table.Fill({{1, "set showall", 1},
                            {2, "set showallexceptselected", 16},
                            {3, "view load", 16},
                            {4, "view logo draw", 1},
                            {5, "view logo remove", 1},
                            {6, "view lx", 1},
                            {7, "view lxother", 32},
                            {8, "view internal", 8}}));
    ASSERT_EQ(table.GetNumItems(), 8);

    XJString word;
    XJString argument;
    // Unfiltered the disabled command still counts.
    EXPECT_EQ(table.ParseCommand(XJString("set show"), word, &argument, false), -2);
    EXPECT_EQ(Str(word), "set showall");

    const struct
    {
        const char* text;
        // Filtering happens before the candidates are counted. "set show" becomes unique once the
        // disabled item 2 is left out. For "view l", load drops out but logo and lx remain, so it
        // is still ambiguous.
        const char* found;
        const char* word;
    } rows[] = {
        {"set show", "set showall", "set showall"},
        // The one left is a group: not entered.
        {"view lo", "-1", ""},
        {"view lx", "view lx", "view lx"},
        {"view l", "-2", "view l"},
        {"view load", "-1", ""},
        {"view i", "view internal", "view internal"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        XJIdNameArray list;
        const int found = table.ParseCommand(XJString(row.text), word, &argument, true);
        EXPECT_EQ(Outcome(table, found), row.found);
        EXPECT_EQ(Str(word), row.word);
        // Both calls have to agree on the result, failures included.
        EXPECT_EQ(table.GetMatchingCommandIDs(XJString(row.text), list, true), found);
        if (found >= 0)
        {
            EXPECT_EQ(Names(list), std::vector<std::string>{row.found});
        }
    }

    XJIdNameArray list;
    EXPECT_EQ(table.GetMatchingCommandIDs(XJString("view l"), list, true), -2);
    // The group logo is listed once for its two commands, while load and lxother are left out as
    // disabled.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"view logo", "view lx"}));

    // The filter alone still found "view internal" in the rows above; this switch makes it drop
    // internal commands too.
    table.SetExcludeInternalCommands(true);
    EXPECT_EQ(table.ParseCommand(XJString("view i"), word, &argument, true), -1);
    EXPECT_EQ(Str(argument), "view i");
}

TEST(CommandTable, SingleCandidateAvailableOnlyBelowItsCommand)
{
    TestTable table(true);
    // Under "internal vdm", vdmx drops out because nothing there is available. vdmmeta stays,
    // though disabled itself, because the command below it is available.
    ASSERT_TRUE(table.Fill({{1, "internal vdmmeta", 16},
                            {2, "internal vdmmeta current", 1},
                            {3, "internal vdmx", 16}}));
    XJString word;
    // Only "internal vdmmeta" stays a candidate; its own command is
    // disabled, so nothing is found rather than the disabled command.
    EXPECT_EQ(table.ParseCommand(XJString("internal vdm"), word, nullptr, true), -1);
    EXPECT_EQ(Str(word), "");
    // A disabled command doesn't block the way to the words below it.
    EXPECT_EQ(
        Outcome(table, table.ParseCommand(XJString("internal vdmmeta c"), word, nullptr, true)),
        "internal vdmmeta current");
}

TEST(CommandTable, EmptyTableRecognisesNothing)
{
    TestTable table;
    // Finalizing with no items succeeds and still builds a root, so callers can use the tree
    // without a special case for an empty table.
    ASSERT_TRUE(table.Fill({}));
    EXPECT_TRUE(table.IsFinalized());
    EXPECT_EQ(table.GetNumItems(), 0);
    ASSERT_NE(table.GetTokenTree(), nullptr);
    EXPECT_EQ(table.GetTokenTree()->GetNumChildren(), 0);
    XJString word;
    XJString argument;
    EXPECT_EQ(table.FindCommand(XJString("view"), &argument), -1);
    EXPECT_EQ(table.FindCommand(XJString(""), &argument), -1);
    EXPECT_EQ(table.ParseCommand(XJString("view"), word, &argument, true), -1);
    EXPECT_EQ(table.FindIndexByID(1), -1);
    EXPECT_EQ(table.GetMatchedItem(), nullptr);
}

TEST(CommandTable, ItemsAddedLaterNeedAnotherFinalize)
{
    TestTable table;
    ASSERT_TRUE(table.Fill({{1, "view new", 1}}));
    XJCommandItemArray more;
    more.SetAt(0, new XJCommandItem(2, "vector show", 1));
    // The null slot is skipped and is no error: the count below is 2, one old item and one new.
    more.SetAt(1, nullptr);
    ASSERT_TRUE(table.AddCommandItems(more));
    EXPECT_FALSE(table.IsFinalized());
    EXPECT_EQ(table.GetNumItems(), 2);
    // The new item is already counted, but lookups keep using the state of the last Finalize, so
    // "v" still fits view alone. After the next Finalize it also fits vector and gives -2.
    EXPECT_EQ(Outcome(table, table.FindCommand(XJString("v"), nullptr)), "view new");
    ASSERT_TRUE(table.Finalize());
    EXPECT_EQ(table.FindCommand(XJString("v"), nullptr), -2);
    EXPECT_EQ(Outcome(table, table.FindCommand(XJString("ve s"), nullptr)), "vector show");
    EXPECT_EQ(Str(table.GetTokenByID(2, XJString(""))), "vector show");
}

TEST(CommandTable, TreeShapeAndChildSearch)
{
    TestTable table;
    ASSERT_TRUE(table.Fill(ExampleItems()));
    const XJCmdTokenTreeEntry* root = table.GetTokenTree();
    ASSERT_NE(root, nullptr);
    // The root stands for no word: its level is -1, so first words are at level 0, and it has no
    // command.
    EXPECT_EQ(root->GetLevel(), -1);
    EXPECT_EQ(root->GetCommandIndex(), -1);
    std::vector<std::string> words;
    for (int i = 0; i < root->GetNumChildren(); ++i)
        words.push_back(Str(root->GetChild(i)->GetWord()));
    EXPECT_EQ(words,
              (std::vector<std::string>{"database", "internal", "set", "vector", "view", "vrml"}));
    int count = 0;
    // Returns the position of the first child that fits and stores how many do. Children are
    // sorted, so the matches lie next to each other: "v" covers vector, view and vrml at 3 to 5.
    EXPECT_EQ(root->FindChildren(XJString("v"), &count), 3);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(root->FindChildren(XJString("vi"), &count), 4);
    EXPECT_EQ(count, 1);
    // "x" would sort behind the children and "a" before them, so both ends of the search are
    // tried.
    EXPECT_EQ(root->FindChildren(XJString("x"), &count), -1);
    EXPECT_EQ(root->FindChildren(XJString("a"), &count), -1);

    // "vdmmeta" both ends a command and leads on to "current".
    const XJCmdTokenTreeEntry* internal = root->GetChild(1);
    // Two commands begin with "internal vdmmeta", yet they share one entry for that word.
    ASSERT_EQ(internal->GetNumChildren(), 1);
    const XJCmdTokenTreeEntry* meta = internal->GetChild(0);
    EXPECT_EQ(meta->GetLevel(), 1);
    EXPECT_EQ(Str(table.GetItemToken(meta->GetCommandIndex())), "internal vdmmeta");
    ASSERT_EQ(meta->GetNumChildren(), 1);
    EXPECT_EQ(Str(table.GetItemToken(meta->GetChild(0)->GetCommandIndex())),
              "internal vdmmeta current");
}

TEST(CommandTable, DumpIndentsByLevel)
{
    TestTable table;
    ASSERT_TRUE(table.Fill({{1, "a b", 1}, {2, "a", 1}, {3, "c", 1}}));
    // Capturing must begin before Dump, which writes to stderr.
    testing::internal::CaptureStderr();
    table.GetTokenTree()->Dump();
    const std::string dumped = testing::internal::GetCapturedStderr();
    // Looks for the block within the output, so other lines around it are allowed. A parent comes
    // before its children, each level indents by two blanks, and Idx is the sorted position: "a"
    // has 0 although "a b" was added first.
    EXPECT_NE(dumped.find("Lvl: 0  Idx: 0 ... a\n"
                          "Lvl: 1  Idx: 1 ...   b\n"
                          "Lvl: 0  Idx: 2 ... c\n"),
              std::string::npos)
        << dumped;
}

} // namespace test_command_table
