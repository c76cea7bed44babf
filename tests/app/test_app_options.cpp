// The command-line options record: what each argument list leaves in it.
#include "NGCommandLineOptions.h"

#include "XJOStringArray.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace test_app_options
{

NGCommandLineOptions Parse(std::initializer_list<const char*> arguments)
{
    XJStringArray list;
    list.Add(XJString("crxpelta"));
    for (const char* argument : arguments)
        list.Add(XJString(argument));
    NGCommandLineOptions options;
    EXPECT_TRUE(options.Parse(list));
    return options;
}

struct TextCase
{
    std::initializer_list<const char*> arguments;
    const char* file;
    const char* commandFile;
    const char* directory;
    const char* language;
};

TEST(AppOptions, PlainArgumentsAndPendingValues)
{
    const TextCase cases[] = {
        // An option between "-c" and its value leaves the value pending.
        {{"-c", "-debug", "run.pxc"}, "", "run.pxc", "", ""},
        // Only the last plain argument is opened.
        {{"a.xjf", "b.xjf"}, "b.xjf", "", "", ""},
        {{"-c", "run.pxc", "model.xjf"}, "model.xjf", "run.pxc", "", ""},
        {{"model.xjf", "-c", "run.pxc"}, "model.xjf", "run.pxc", "", ""},
        {{"-dir", "/data", "model.xjf"}, "model.xjf", "", "/data", ""},
        // A trailing "-dir" has nothing to take.
        {{"model.xjf", "-dir"}, "model.xjf", "", "", ""},
        // Both pending: the command file takes the value and clears both.
        {{"-dir", "-c", "x.pxc", "y.xjf"}, "y.xjf", "x.pxc", "", ""},
        // Options are whole words: a longer one is a file name.
        {{"-debugx"}, "-debugx", "", "", ""},
        {{"-lang=de_DE"}, "", "", "", "de_DE"},
        // Found anywhere in the argument, in any letter case; the value
        // keeps its case and loses its blanks.
        {{"x-lang=no"}, "", "", "", "no"},
        {{"-LANG= Nb "}, "", "", "", "Nb"},
        // The argument itself is kept, blanks and all, as a value.
        {{"-c", " run me.pxc"}, "", " run me.pxc", "", ""},
    };
    for (const TextCase& c : cases)
    {
        std::string label;
        for (const char* a : c.arguments)
            label += std::string(a) + " ";
        SCOPED_TRACE(label);
        const NGCommandLineOptions options = Parse(c.arguments);
        EXPECT_STREQ(~options.m_sFileToOpen, c.file);
        EXPECT_STREQ(~options.m_sCommandFile, c.commandFile);
        EXPECT_STREQ(~options.m_sDirectory, c.directory);
        EXPECT_STREQ(~options.m_sLanguage, c.language);
    }
}

TEST(AppOptions, SwitchesIgnoreLetterCaseAndBlanks)
{
    const NGCommandLineOptions none = Parse({});
    EXPECT_FALSE(none.m_bSoftware);
    EXPECT_FALSE(none.m_bDebug);
    EXPECT_FALSE(none.m_bNoMultiThreading);
    EXPECT_FALSE(none.m_bSaveToCloud);

    EXPECT_TRUE(Parse({"-Software"}).m_bSoftware);
    EXPECT_TRUE(Parse({"-DEBUG"}).m_bDebug);
    EXPECT_TRUE(Parse({" -notbb "}).m_bNoMultiThreading);
    EXPECT_TRUE(Parse({"-EnableSaveToCloud"}).m_bSaveToCloud);
    const NGCommandLineOptions debugx = Parse({"-debugx"});
    EXPECT_FALSE(debugx.m_bDebug);
}

TEST(AppOptions, TheProgramNameIsNeverAnArgument)
{
    XJStringArray list;
    list.Add(XJString("model.xjf"));
    NGCommandLineOptions options;
    options.Parse(list);
    EXPECT_STREQ(~options.m_sFileToOpen, "");
}

TEST(AppOptions, ClearEmptiesEverything)
{
    NGCommandLineOptions options = Parse({"-software", "-debug", "-notbb", "-enablesavetocloud",
                                          "-dir", "d", "-lang=de", "-c", "c.pxc", "f.xjf"});
    options.Clear();
    EXPECT_FALSE(options.m_bSoftware || options.m_bDebug || options.m_bNoMultiThreading ||
                 options.m_bSaveToCloud);
    EXPECT_STREQ(~options.m_sFileToOpen, "");
    EXPECT_STREQ(~options.m_sCommandFile, "");
    EXPECT_STREQ(~options.m_sDirectory, "");
    EXPECT_STREQ(~options.m_sLanguage, "");
}

} // namespace test_app_options
