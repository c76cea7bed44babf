// Command variables: names, values with their fallbacks, and expansion
// that never changes how the parameters split.
#include "app_test_env.h"

#include "NGCMGlobal.h"
#include "NGCommandHandler.h"
#include "NGCommandVariables.h"
#include "NGUILink.h"

#include "XJOParamParser.h"

namespace test_command_variables
{

// Sets the database file only. The other values keep the context's defaults, so variables that
// need them give their fallbacks.
NGCommandVariableContext Loaded(const char* file)
{
    NGCommandVariableContext c;
    c.hasDatabaseFile = true;
    c.databaseFile = file;
    return c;
}

// The characters belong to a temporary XJString, which lives until the returned std::string has
// been made from them.
std::string Expand(const char* text, const NGCommandVariableContext& c)
{
    return ~NGExpandCommandVariablesWith(XJString(text), c);
}

// The indices 0 to 7 are in use here. Those past the end, such as 8 and 100, give empty texts.
TEST(CommandVariables, NamesAndDescriptions)
{
    EXPECT_STREQ(~NGCommandVariableName(0), "$(DatabaseFileName)");
    EXPECT_STREQ(~NGCommandVariableName(7), "$(TemporaryFolder)");
    EXPECT_STREQ(~NGCommandVariableDescription(4), "Current state (Index)");
    EXPECT_STREQ(~NGCommandVariableName(8), "");
    EXPECT_STREQ(~NGCommandVariableDescription(100), "");
}

TEST(CommandVariables, ValuesAndFallbacks)
{
    const NGCommandVariableContext model = Loaded("/data/run1/model.xjf");
    // The folder's value ends with its slash, so a file name can follow the variable directly.
    EXPECT_EQ(Expand("exportnodelist $(DatabaseFolder)nodes.txt", model),
              "exportnodelist /data/run1/nodes.txt");
    EXPECT_EQ(Expand("$(DatabaseFileName) in $(TemporaryFolder)", model), "model.xjf in /tmp/");
    // A dollar without a variable, or a name in the wrong letter case.
    EXPECT_EQ(Expand("cost $5", model), "");
    EXPECT_EQ(Expand("$(databasefilename)", model), "");
    // An empty result says that nothing was replaced, not that the line is empty.
    EXPECT_EQ(Expand("no dollar", model), "");

    NGCommandVariableContext none;
    EXPECT_EQ(Expand("$(DatabaseFileName)", none), "");
    // The brackets make an empty value visible and keep it apart from the empty result for a text
    // without a replacement.
    EXPECT_EQ(Expand("[$(SelectedPartName)] [$(SelectedNodeID)]", none), "[<no part>] [-1]");
    EXPECT_EQ(Expand("[$(CurrentStateID)]", none), "[]");

    NGCommandVariableContext states;
    states.hasFrame = true;
    states.frameID = 12;
    states.hasDatabase = true;
    // The number of a state is its place among these ids counted from 1, so 12 gives 3. Its name
    // goes by stateInfoIDs, where 12 is second and so gets "Step 2".
    for (int id : {10, 11, 12})
        states.stateIDs.Add(id);
    states.stateInfoIDs.Add(11);
    states.stateInfoIDs.Add(12);
    states.stateNames.Add(XJString("Step 1"));
    states.stateNames.Add(XJString("Step 2"));
    EXPECT_EQ(Expand("$(CurrentStateID) $(CurrentStateName) $(CurrentStateIndex)", states),
              "12 Step 2 3");
    // This id is in neither list: the name becomes empty and the index 0, which no listed state
    // has.
    states.frameID = 99;
    EXPECT_EQ(Expand("[$(CurrentStateName)] $(CurrentStateIndex)", states), "[] 0");
}

TEST(CommandVariables, ValuesNeverChangeTheSplit)
{
    // The folder has a comma and the file name has quotes, both of which mean something to the
    // parser.
    NGCommandVariableContext c = Loaded("/data/a,b/\"odd\".xjf");
    c.hasSelectedPart = true;
    c.selectedPartName = "Hub, front";
    const XJString expanded = NGExpandCommandVariablesWith(
        XJString("$(DatabaseFolder)nodes.txt, $(SelectedPartName), \"x, $(DatabaseFileName)\""), c);
    // The separator and the quote handling have to be set before the first parameter is read.
    XJParamParser parser(expanded);
    parser.SetSeparator(',');
    parser.SetAllowQuotes(true);
    parser.SetRemoveQuotes(true);
    XJString first, second, third, fourth;
    EXPECT_TRUE(parser.GetFirstParam(first));
    EXPECT_TRUE(parser.GetNextParam(second));
    EXPECT_TRUE(parser.GetNextParam(third));
    // Put in as they are, "/data/a,b/" and "Hub, front" would split at their commas and give more
    // than three parameters.
    EXPECT_FALSE(parser.GetNextParam(fourth));
    EXPECT_STREQ(~first, "/data/a,b/nodes.txt");
    EXPECT_STREQ(~second, "Hub, front");
    // The variable stands inside quotes already typed, so the file name's own quotes are dropped.
    EXPECT_STREQ(~third, "x, odd.xjf");
}

TEST(CommandVariables, TheHandlerExpandsBeforeReading)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::MessageWindowScope window;
    NGCommandHandler handler(nullptr);
    ASSERT_TRUE(handler.Init());
    app_test_env::App()->GetUILink()->SetInteractive(false);
    XJString line("cd $(TemporaryFolder)");
    app_test_env::EnvScope cwd("CORVEX_UNUSED");
    EXPECT_EQ(handler.ExecuteCommandLine(line), 256u);
    EXPECT_TRUE(window.Text().contains("Working directory set to: /tmp/"));
    // Without a database the variable stays as typed.
    XJString source("source $(DatabaseFileName)");
    // The result is the same 256 as for the "cd" line although the file is not found, so only the
    // message tells the two apart.
    EXPECT_EQ(handler.ExecuteCommandLine(source), 256u);
    EXPECT_TRUE(window.Text().contains("Could not find file $(DatabaseFileName)"));
}

} // namespace test_command_variables
