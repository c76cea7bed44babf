// The command table: the records, the items made from them, matching typed
// words, and the command list file.
#include "app_test_env.h"

#include "NGCommandHandler.h"
#include "NGCommandItem.h"
#include "NGCommandTable.h"

#include <QFile>
#include <QStringList>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace test_command_table
{

// The commands' modules in the order the table lists them: a module's
// records stand together. A record whose first word names no module yet
// may stand anywhere.
const std::vector<std::set<std::string>> kModuleWords = {
    {"project"},
    {"database"},
    {"plot"},
    {"curve"},
    {"view"},
    {"case"},
    {"result"},
    {"scalar"},
    {"vector"},
    {"part"},
    {"cutplane"},
    {"isosurface"},
    {"isovolume"},
    {"particletrace"},
    {"set"},
    {"annotation"},
    {"export", "vrml", "rep", "reporter"},
    {"transvalor"},
    {"import"},
    {"log", "nolog", "source", "commandfilestoponerror", "suppresserrordialog", "exitonerror", "cd",
     "pwd", "run", "3DConnexion3DMouseSettings", "exit", "marc", "odb"},
    {"selection"},
    {"animation"},
    {"internal"},
};

// The one token with capitals.
const char kMouseSettings[] = "3DConnexion3DMouseSettings";

// The size counts the terminating zero, so size 52 lets through texts of up to 51 characters. A
// null pointer fails the test too, which is how RecordProblems finds a missing text.
bool ShortText(const char* text, size_t size)
{
    // The null test must come first, since strlen may not be given a null pointer.
    return text && std::strlen(text) < size;
}

// One to three lower-case words, one blank between them.
bool TokenForm(const std::string& token)
{
    // This token fails the character test below because of its capitals, so it is accepted as a
    // whole before the scan. Another spelling of it with capitals is refused.
    if (token == kMouseSettings)
        return true;
    // A word is counted at its first character, so "view reset" gives 2 and "view stereo enable"
    // gives 3.
    int words = 0;
    bool inWord = false;
    for (char c : token)
    {
        if (c == ' ')
        {
            // A blank outside a word is a leading blank or the second of two in a row. "view
            // planted" stops here at its second blank.
            if (!inWord)
                return false;
            inWord = false;
        }
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        {
            if (!inWord)
                ++words;
            inWord = true;
        }
        else
            return false;
    }
    // After the loop inWord is false for an empty token and for one that ends in a blank, so both
    // are refused without a test of their own.
    return inWord && words <= 3;
}

// Gives the place of the token's module in kModuleWords, or -1 when its first word is in none of
// the sets. "view reset" gives 4, "planted" gives -1.
int ModuleOf(const std::string& token)
{
    // For a token of one word find gives npos, and substr then takes the whole token.
    const std::string first = token.substr(0, token.find(' '));
    // Whole words are looked up, not beginnings: "reporter" is found because it stands in the
    // export set itself, not because "rep" does.
    for (size_t m = 0; m < kModuleWords.size(); ++m)
        if (kModuleWords[m].count(first))
            return int(m);
    return -1;
}

// What a list of command records breaks of the rules; empty when it keeps
// them all.
std::vector<std::string> RecordProblems(const std::vector<NGCommandRecord>& records)
{
    // Problems are collected rather than ending at the first one, so a single run shows everything
    // that is wrong with the table.
    std::vector<std::string> problems;
    std::set<int> ids;
    std::set<std::string> tokens;
    // module is the place of the module whose records are being read, starting with "project" at
    // 0. modulesLeft holds the modules already passed, which may not come up again.
    int module = 0;
    std::set<int> modulesLeft;
    for (const NGCommandRecord& r : records)
    {
        // A null token is read as an empty one, since a std::string may not be made from null. The
        // form test below still gets r.token itself and reports the null.
        const std::string token = r.token ? r.token : "";
        // The lambda refers to this round's r and token, so it is only good within the round. Each
        // message starts with the record's id and token to make it findable in the joined output.
        const auto problem = [&](const std::string& what)
        { problems.push_back(std::to_string(r.id) + " \"" + token + "\": " + what); };
        // The object classes' commands have ids of their own below these.
        if (r.id < 100001)
            problem("id below the table's");
        // insert gives false in second when the value was there before, so it is the later of two
        // equal ids that is reported. The tokens below are tested the same way.
        if (!ids.insert(r.id).second)
            problem("id given twice");
        // The length is tested before the form, on the pointer that may be null. At most 51
        // characters pass.
        if (!ShortText(r.token, 52) || !TokenForm(token))
            problem("not a token of one to three lower-case words");
        if (!tokens.insert(token).second)
            problem("token given twice");
        // Other values are refused here, even where they would combine permitted ones, such as 3.
        if (r.group != 1 && r.group != 2 && r.group != 8)
            problem("group " + std::to_string(r.group));
        // Internal commands, and only they, are group 8.
        if ((token.rfind("internal ", 0) == 0) != (r.group == 8))
            problem("internal commands, and only they, are group 8");
        if (r.minParams > 7)
            problem("more than 7 parameters required");
        // Up to 400 characters of syntax, 200 of description and 500 of further text pass. Empty
        // texts are fine, null ones are not. The next test reads the first characters through the
        // pointers, so it has to stay in the else branch, where none of them is null.
        if (!ShortText(r.syntax, 401) || !ShortText(r.description, 201) ||
            !ShortText(r.furtherText, 501))
            problem("a text missing or too long");
        else if (*r.furtherText && *r.description)
            problem("a description both in the description and the further text");
        // A result of -1 leaves module unchanged, so a record of no known module neither breaks a
        // run of records nor starts one.
        const int m = ModuleOf(token);
        // Only a change of module is examined. Modules may be skipped on the way forward: going
        // from 4 to 6 is no problem.
        if (m >= 0 && m != module)
        {
            // A stray "view" record among the "case" records goes from 5 back to 4 and is
            // reported. The next "case" record then goes forward from 4 to 5, but 5 has been left
            // by then, so it is reported as well. One misplaced record can therefore give two
            // problems.
            if (m < module || modulesLeft.count(m))
                problem("out of its module's place");
            modulesLeft.insert(module);
            module = m;
        }
    }
    return problems;
}

// Copies the program's table, so the tests can insert records without changing the table itself.
// The texts are not copied: the records still point to the same characters.
std::vector<NGCommandRecord> ProgramRecords()
{
    return std::vector<NGCommandRecord>(g_NGCommandRecords,
                                        g_NGCommandRecords + g_NGNumCommandRecords);
}

// The pointer given back points into the vector passed in, so it holds only while that vector
// lives and isn't changed. Null means that no record has exactly this token.
const NGCommandRecord* FindRecord(const std::vector<NGCommandRecord>& records,
                                  const std::string& token)
{
    // Records with a null token are skipped, as comparing a string with null is not allowed. The
    // first match wins.
    for (const NGCommandRecord& r : records)
        if (r.token && token == r.token)
            return &r;
    return nullptr;
}

// No lines give an empty string. Comparing the result with "" therefore checks that there are no
// problems, and a failure prints the full list of them.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// The records with one put before the record of a token (at the end for
// an empty token).
std::vector<NGCommandRecord> WithRecord(const NGCommandRecord& record, const std::string& before)
{
    // Works on a fresh copy of the program's records, so the records planted by different calls do
    // not add up.
    std::vector<NGCommandRecord> records = ProgramRecords();
    // The end is also what remains when the token is not found. A misspelled token therefore puts
    // the record last, without an error here.
    auto at = records.end();
    for (auto it = records.begin(); it != records.end(); ++it)
        if (!before.empty() && before == it->token)
            at = it;
    // The insertion may move the records in memory, so iterators taken before it, at included,
    // must not be used after it.
    records.insert(at, record);
    return records;
}

TEST(CommandTable, RecordsKeepTheirRules)
{
    // One vector serves the whole test, because the pointers found in it are compared with each
    // other further down.
    const std::vector<NGCommandRecord> records = ProgramRecords();
    EXPECT_EQ(Joined(RecordProblems(records)), "");
    // The extras of stereo viewing and the 3D mouse are group 2.
    for (const char* token : {"view stereo enable", "view sbs enable", kMouseSettings})
    {
        const NGCommandRecord* r = FindRecord(records, token);
        ASSERT_NE(r, nullptr) << token;
        EXPECT_EQ(r->group, 2) << token;
    }
    // "transvalor" stands between "reporter" and "import image": after the
    // export module's records, before the import module's.
    const NGCommandRecord* reporter = FindRecord(records, "reporter");
    // The search compares whole tokens, so it finds the record "transvalor" and not a longer
    // command that begins with that word.
    const NGCommandRecord* transvalor = FindRecord(records, "transvalor");
    const NGCommandRecord* import = FindRecord(records, "import image");
    // The comparisons below say something only for real records: a null pointer could pass or fail
    // them for the wrong reason.
    ASSERT_TRUE(reporter && transvalor && import);
    // Both pointers lead into the same vector, so the smaller one is the record that comes earlier
    // in the table.
    EXPECT_LT(reporter, transvalor);
    EXPECT_LT(transvalor, import);
}

TEST(CommandTable, APlantedRecordKeepsTheRulesABrokenOneDoesNot)
{
    // A new command, as the docs add one: a new id, its token in its
    // module's place or a module of its own at the end.
    const NGCommandRecord planted = {100300,   "view planted", 1,  1,
                                     "<name>", "Planted",      "", nullptr};
    // Put right before "view copysettings", the record stays within the run of "view" records, so
    // the module does not change around it.
    EXPECT_EQ(Joined(RecordProblems(WithRecord(planted, "view copysettings"))), "");
    // "planted" names no known module, so ModuleOf gives -1 and the place at the end is accepted.
    const NGCommandRecord own = {100301, "planted", 1, 0, "", "", "", nullptr};
    EXPECT_EQ(Joined(RecordProblems(WithRecord(own, ""))), "");

    // The rows carry a complete table with one record added, so the rules are applied as they are
    // to the real table. What a row breaks shows in the values: the id 1700 is below 100001, and
    // "view planted" at the end goes back from "internal" at 22 to 4.
    const struct
    {
        const char* what;
        std::vector<NGCommandRecord> records;
    } broken[] = {
        {"an id given twice",
         WithRecord({kNGCmdViewReset, "view planted", 1, 0, "", "", "", nullptr}, "")},
        {"a token given twice",
         WithRecord({100300, "view reset", 1, 0, "", "", "", nullptr}, "view copysettings")},
        {"an empty token", WithRecord({100300, "", 1, 0, "", "", "", nullptr}, "")},
        {"a token with two blanks",
         WithRecord({100300, "view  planted", 1, 0, "", "", "", nullptr}, "view copysettings")},
        {"no syntax text",
         WithRecord({100300, "view planted", 1, 0, nullptr, "", "", nullptr}, "view copysettings")},
        {"an internal command in group 1",
         WithRecord({100300, "internal planted", 1, 0, "", "", "", nullptr}, "")},
        {"a description twice",
         WithRecord({100300, "view planted", 1, 0, "", "Planted", "Planted", nullptr},
                    "view copysettings")},
        {"out of its module's place",
         WithRecord({100300, "view planted", 1, 0, "", "", "", nullptr}, "")},
        {"an id among the object classes'",
         WithRecord({1700, "view planted", 1, 0, "", "", "", nullptr}, "view copysettings")},
    };
    // The check asks for at least one problem and not for a certain text, so the wording in
    // RecordProblems can change freely. The row's name tells which one failed.
    for (const auto& row : broken)
        EXPECT_FALSE(RecordProblems(row.records).empty()) << row.what;
}

TEST(CommandTable, ItemsCarryTheirRecords)
{
    // Init has to succeed before the table is used, so its failure ends the test here.
    NGCommandHandler handler(nullptr);
    ASSERT_TRUE(handler.Init());
    EXPECT_TRUE(handler.IsInitialised());
    NGCommandTable* table = handler.GetCommandTable();
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->GetClassName(), "NGCommandTable");
    // Every record is one item with its texts.
    for (int i = 0; i < g_NGNumCommandRecords; ++i)
    {
        const NGCommandRecord& r = g_NGCommandRecords[i];
        // A null result stays null through the cast, so the check below still catches an id that
        // has no item.
        auto* item = static_cast<NGCommandItem*>(table->FindItemByID(r.id));
        ASSERT_NE(item, nullptr) << r.token;
        // The ~ operator gives the characters of an XJString, and EXPECT_STREQ compares them by
        // content and not by address.
        EXPECT_STREQ(~item->GetToken(), r.token);
        EXPECT_EQ(item->GetFlags(), unsigned(r.group)) << r.token;
        EXPECT_EQ(item->GetMinParams(), r.minParams) << r.token;
        EXPECT_STREQ(~item->GetSyntax(), r.syntax) << r.token;
        EXPECT_STREQ(~item->GetDescription(), r.description) << r.token;
        EXPECT_STREQ(~item->GetFurtherText(), r.furtherText) << r.token;
        // Type 0 marks an item made from a record. The loop below relies on this to tell these
        // items from the object classes' ones.
        EXPECT_EQ(item->GetObjectClassType(), 0) << r.token;
    }
    // Then the object classes' property commands: a property added to a
    // class adds its command, so they are held to their rules, not counted:
    // each one's token is the table's only one of that text.
    int classItems = 0;
    std::set<std::string> classTokens;
    for (int i = 0; i < table->GetNumItems(); ++i)
    {
        auto* item = static_cast<NGCommandItem*>(table->GetItem(i));
        if (item->GetObjectClassType() == 0)
            continue;
        ++classItems;
        // The set holds the classes' tokens only. A class token equal to a record's token shows in
        // the sorting check at the end, which wants each token strictly greater than the one
        // before.
        EXPECT_TRUE(classTokens.insert(~item->GetToken()).second) << ~item->GetToken();
    }
    // Without this the sum below would also hold for a table that got no commands from the object
    // classes.
    EXPECT_GT(classItems, 0);
    // Items of type 0 are not in classItems, so the sum holds only if there are exactly as many of
    // them as records.
    EXPECT_EQ(table->GetNumItems(), g_NGNumCommandRecords + classItems);
    // Samples of both kinds follow. Ids below 100001, such as 1700, 363 and 1615, belong to object
    // classes and carry a class type. 100118, 100205 and 100260 come from records.
    auto* seed = static_cast<NGCommandItem*>(table->FindItemByID(1700));
    ASSERT_NE(seed, nullptr);
    EXPECT_STREQ(~seed->GetToken(), "particletrace singlepos");
    EXPECT_EQ(seed->GetObjectClassType(), 4096);
    auto* rename = static_cast<NGCommandItem*>(table->FindItemByID(100118));
    ASSERT_NE(rename, nullptr);
    EXPECT_STREQ(~rename->GetToken(), "cutplane rename");
    auto* line = static_cast<NGCommandItem*>(table->FindItemByID(363));
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(~line->GetToken(), "curve line");
    EXPECT_EQ(line->GetObjectClassType(), 2048);
    auto* mirror = static_cast<NGCommandItem*>(table->FindItemByID(1615));
    ASSERT_NE(mirror, nullptr);
    // The colon would fail TokenForm, which is applied to the records only and not to the commands
    // of the object classes.
    EXPECT_STREQ(~mirror->GetToken(), "case mirror type:");
    EXPECT_EQ(mirror->GetObjectClassType(), 512);
    EXPECT_EQ(mirror->GetMinParams(), 1);
    auto* source = static_cast<NGCommandItem*>(table->FindItemByID(100205));
    ASSERT_NE(source, nullptr);
    EXPECT_STREQ(~source->GetToken(), "source");
    EXPECT_STREQ(~source->GetSyntax(), "<file name>");
    EXPECT_EQ(source->GetMinParams(), 1);
    EXPECT_EQ(source->GetFlags(), 1);
    // Starts at a value that is not expected, so the 0 below shows that the call sets the type
    // even when it answers false.
    int type = 99;
    EXPECT_FALSE(source->IsObjectClassCommand(&type));
    EXPECT_EQ(type, 0);
    auto* internal = static_cast<NGCommandItem*>(table->FindItemByID(100260));
    ASSERT_NE(internal, nullptr);
    EXPECT_STREQ(~internal->GetToken(), "internal vdmmeta current");
    EXPECT_EQ(internal->GetFlags(), 8);
    int reason = 0;
    EXPECT_TRUE(internal->IsAvailable(&reason, true));
    // Sorted by token.
    for (int i = 1; i < table->GetNumItems(); ++i)
        EXPECT_LT(std::string(~table->GetItemToken(i - 1)), std::string(~table->GetItemToken(i)));
}

// The texts of records of every module, as the help and the list show them.
TEST(CommandTable, RecordTextsOfEveryModule)
{
    // furtherText only says whether there is such a text, while the other texts are compared in
    // full.
    struct Case
    {
        int id;
        int minParams;
        const char* syntax;
        const char* description;
        bool furtherText;
    };
    // The texts are written out here and not taken from the records. The test before compares
    // items with records, so a changed record would pass there but fails here.
    const Case cases[] = {
        {100001, 0, "Create a new empty project", "", false},
        // The width is read first: the syntax says so.
        {100176, 2,
         "<file name>, <format>, [<width>], [<height>], [<text color(r g b)>], [<background "
         "color(r g b)>]",
         "", false},
        {100008, 1, "<name>", "", true},
        {100010, 1,
         "<num steps> [all results <on | off>] [overwrite <on | off>] [auto-load <on | "
         "off>][output database name]",
         "", false},
        {100021, 1, "<filename>, <curves>, <xjf|txt>, <separator>, <header>",
         "<curves>: blank for all, or curve names separated by |. <separator>: Either {space}, "
         "{tab} or a separator",
         false},
        {100022, 2, "<width>, <height>", "", false},
        {100026, 0, "[<name>], {history | cross | length | xjf>", "", false},
        {100045, 0, "", "Set the default view", false},
        {100085, 1, "{on | off}", "", false},
        {100098, 2, "<axis x,y,z> <angle (deg)>", "", false},
        {100107, 1, "{on | off}", "Enable/disable contour lines annotations", false},
        {100121, 1,
         "<base filename>, [iNumX, iNumY, iNumZ, iPartIndex {to get bounding box from, 0 for "
         "model}, iSizeX, iSizeY]",
         "", false},
        {100140, 1, "{basic | box}, [<name>]", "", false},
        {100149, 0, "", "List all available sets", false},
        {100168, 0, "<fromvalue>, <tovalue>",
         "Remove elements from current fringes scalar region from selected sets", false},
        {100173, 0, "<name>, <{note | distance | angle}>", "", true},
        {100175, 1, "<{distance | angle}>", "", true},
        {100223, 2, "<rayPoint>, <rayDir>", "", false},
        {100231, 1,
         "<num steps>, [<only positive({on | off})>], [<bounce({on | off})>], [<view list>], "
         "[<interpolate scalars({on | off})>], ",
         "", false},
        {100237, 1, "{on | off}", "", false},
        {100259, 0,
         "<input filename>, <input filetype>, verbose {on | off}, export {on | off}, <sublibrary "
         "dataset index> (default 0, -1 = all), <output filename> (optional)",
         "", false},
    };
    NGCommandHandler handler(nullptr);
    ASSERT_TRUE(handler.Init());
    for (const Case& c : cases)
    {
        auto* item = static_cast<NGCommandItem*>(handler.GetCommandTable()->FindItemByID(c.id));
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->GetMinParams(), c.minParams) << c.id;
        EXPECT_STREQ(~item->GetSyntax(), c.syntax) << c.id;
        EXPECT_STREQ(~item->GetDescription(), c.description) << c.id;
        // Five records keep their description in the further text only.
        EXPECT_EQ(!item->GetFurtherText().IsBlank(), c.furtherText) << c.id;
    }
    // These keep their description in the further text only; every record
    // with a further text has no description (RecordsKeepTheirRules).
    const std::vector<NGCommandRecord> records = ProgramRecords();
    for (const char* token : {"database delete", "database reload", "annotation new",
                              "annotation delete", "annotation addselecteditems"})
    {
        // FindRecord gives null for a renamed or removed command, and the check below stops before
        // the pointer is used.
        const NGCommandRecord* r = FindRecord(records, token);
        ASSERT_NE(r, nullptr) << token;
        EXPECT_STRNE(r->furtherText, "") << token;
    }
}

// A fixed clock makes the date line of the file predictable. Its parts of one digit show the
// padding: they are written with a blank in front, as in "2011- 3- 7  9: 5".
NGCommandListTime March2011()
{
    return {2011, 3, 7, 9, 5};
}

TEST(CommandTable, CommandListFile)
{
    NGCommandHandler handler(nullptr);
    ASSERT_TRUE(handler.Init());
    // TempDir ends with a path separator, so the name is simply appended.
    const std::string name = ::testing::TempDir() + "commands.txt";
    // The clock is shared by the tables, so the one in use before is kept and put back as soon as
    // the file is written.
    const NGCommandListClock previous = NGCommandTable::SetClock(March2011);
    // The result is kept and checked only after the clock is back. A failing ASSERT leaves the
    // test at once and would leave the fixed clock to the tests that follow.
    const bool written = handler.GetCommandTable()->WriteCommandList(XJString(name.c_str()));
    NGCommandTable::SetClock(previous);
    ASSERT_TRUE(written);
    QFile file(QString::fromStdString(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character. The file ends with a line end, so the split
    // gives one more, empty, entry at the end.
    const QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
    // After the head, one line per item in the table's order (a text with
    // a line end joined with a blank), then the empty line after the last.
    NGCommandTable* table = handler.GetCommandTable();
    // The head takes the entries 0 to 4, so the first item is expected at 5.
    int at = 5;
    for (int i = 0; i < table->GetNumItems(); ++i)
    {
        const XJCommandItem* item = table->GetItem(i);
        // A line end within a text becomes a blank before the comparison, so an item takes one
        // line and at goes up by one for it.
        const QStringList itemLines =
            QString::fromLatin1(
                ~(item->GetToken() + "\t" + item->GetSyntax() + "\t" + item->GetDescription()))
                .replace('\n', ' ')
                .split('\n');
        for (const QString& line : itemLines)
        {
            // Indexing past the end of the list is not allowed, so a file that is too short ends
            // the test here.
            ASSERT_LT(at, lines.size());
            EXPECT_EQ(lines[at], line) << at;
            ++at;
        }
    }
    // at is now 5 plus the number of items, the index of the last entry. A larger size would mean
    // that the file has lines beyond the table's.
    ASSERT_EQ(lines.size(), at + 1);
    EXPECT_EQ(lines[at], QString(""));
    EXPECT_EQ(lines[0], QString("Corvex Pelta command list"));
    EXPECT_EQ(lines[1], QString(""));
    EXPECT_EQ(lines[2], QString("Updated: 2011- 3- 7  9: 5"));
    EXPECT_EQ(lines[3], QString(""));
    EXPECT_EQ(lines[4], QString("Command Token\tParameters\tDescription"));
    // An empty description keeps the tab before it, so the line still has its three columns.
    EXPECT_TRUE(lines.contains("log\t<file name>\t"));
    EXPECT_TRUE(lines.contains("project new\tCreate a new empty project\t"));
    EXPECT_TRUE(lines.contains("import image\t<file name>\tImport image from file."));
    // The further text is not written.
    EXPECT_TRUE(lines.contains("database delete\t<name>\t"));
    EXPECT_TRUE(lines.contains("view syncnav\t{on | off}\tEnable/disable synchronous navigation in "
                               "all views."));
    EXPECT_TRUE(lines.contains("3DConnexion3DMouseSettings\t[<rotation sensitivity>],  "
                               "[<translation sensitivity>]\t"));
    EXPECT_TRUE(
        lines.contains("case select\t<name>\tSelect object. Give either object name or ##index "
                       "to select by index (e.g. ##2)"));
    EXPECT_TRUE(lines.contains("annotation angel pos1\t\tType or select start position for "
                               "angle annotation."));
    // The stereo separation's two-line help text stays on its command's line.
    EXPECT_TRUE(lines.contains("view stereo separation\t\tAffects the magnitude of the stereo "
                               "effect by adjusting the distance between the two camera lensens "
                               "in the stereo pair. 0% results in no stereo effect, 100% yields a "
                               "large stereo effect."));
    // Leaves out the five head lines and the empty last entry: with 100 items there are 106
    // entries, and mid takes 100 from index 5 on. Two tabs a line also mean that no text brings a
    // tab of its own.
    for (const QString& line : lines.mid(5, lines.size() - 6))
        EXPECT_EQ(line.count('\t'), 2) << line.toStdString();

    // The folder does not exist, so the file cannot be opened. Writing must then report false and
    // leave no file behind.
    const std::string missing = ::testing::TempDir() + "no/such/dir/commands.txt";
    EXPECT_FALSE(handler.GetCommandTable()->WriteCommandList(XJString(missing.c_str())));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));
}

} // namespace test_command_table
