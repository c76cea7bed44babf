// The plate written by the program in each of its own formats, opened again
// by a second run of the program and written out as text: every form gives
// back the model the text export holds (one part, its nodes and elements,
// every state's values). Around it, the exports that used to lose a file:
// an append that would break an archive's signature, and exports over the
// file an open database reads.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include <sstream>
#include <string>

namespace test_program_exports_roundtrip
{
using namespace program_exports_support;

// The text export without its date line, the one line two runs differ in.
std::string WithoutDate(const std::string& text)
{
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line))
        if (line.find("EXPORT_DATE:") == std::string::npos)
            out += line + "\n";
    return out;
}

int Count(const std::string& text, const std::string& word)
{
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

const char* const kShowEveryState = "result fringes \"Von Mises stress\"\n"
                                    "animation setup 1, 4, 1, off\n";

// A run on the file when one is named, else on a fresh copy of the plate.
program_process::Outcome RunOn(corvex_test::TempFolder& folder, const std::string& file,
                               const std::string& password, const std::string& commands)
{
    return file.empty() ? RunOnPlate(folder, commands)
                        : RunOpened(folder, file, password, commands);
}

TEST(ProgramExportsRoundTrip, EveryFormatOpensAgainAsTheModelItWasWrittenFrom)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("exports-roundtrip");
    const struct
    {
        const char* file;
        const char* password;
        const char* exports; // the export commands that write the file
    } cases[] = {
        {"text.xjf", "", "export xjf \"text.xjf\", asc\n"},
        {"binary.xjf", "", "export xjf \"binary.xjf\", bin\n"},
        {"compressed.xjf", "", "export xjf \"compressed.xjf\", bin, on\n"},
        {"plain.xjfx", "", "export xjfx \"plain.xjfx\", One, off, , off, , 6, bin, off\n"},
        {"signed.xjfx", "", "export xjfx \"signed.xjfx\", One, off, , on, , 6, bin, off\n"},
        {"password.xjfx", "s3cret",
         "export xjfx \"password.xjfx\", One, off, , off, s3cret, 6, bin, off\n"},
        // A signed plain case, then a signed case under a password.
        {"mixed.xjfx", "s3cret",
         "export xjfx \"mixed.xjfx\", One, off, , on, , 6, bin, off\n"
         "export xjfx \"mixed.xjfx\", Two, on, , on, s3cret, 6, bin, off\n"},
    };
    std::string exports = kShowEveryState;
    exports += "export xjf \"reference.xjf\", asc\n";
    for (const auto& c : cases)
        exports += c.exports;
    const program_process::Outcome written = RunOn(folder, "", "", exports);
    ASSERT_EQ(written.exitCode, 0) << written.output;

    const std::string reference = WithoutDate(ReadFile(folder.Path("reference.xjf")));
    // The plate: one part of 36 nodes and 25 quads, four states, each with
    // its displacements and its stress.
    ASSERT_EQ(Count(reference, "*ELEMENTS "), 1) << reference;
    ASSERT_EQ(Count(reference, "*NODES "), 1) << reference;
    ASSERT_EQ(Count(reference, "%STATE_ID "), 4) << reference;
    ASSERT_EQ(Count(reference, "*RESULTS "), 8) << reference;

    for (const auto& c : cases)
    {
        const std::string back = std::string(c.file) + ".back.xjf";
        const program_process::Outcome reread =
            RunOn(folder, c.file, c.password,
                  std::string(kShowEveryState) + "export xjf \"" + back + "\", asc\n");
        ASSERT_EQ(reread.exitCode, 0) << c.file << "\n" << reread.output;
        EXPECT_EQ(WithoutDate(ReadFile(folder.Path(back))), reference) << c.file;
    }
}

TEST(ProgramExportsRoundTrip, AnUnsignedCaseIsNotAppendedToASignedArchive)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("exports-signed-append");
    const program_process::Outcome first = RunOn(folder, "", "", "export xjfx \"m.xjfx\", First\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string before = ReadFile(folder.Path("m.xjfx"));
    ASSERT_FALSE(before.empty());
    const auto entries = FolderEntries(folder.Dir());

    const program_process::Outcome second =
        RunOn(folder, "", "", "export xjfx \"m.xjfx\", Second, on, , off, s3cret\n");
    EXPECT_NE(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("The file has a digital signature: a case appended without one "
                                 "would no longer match it."),
              std::string::npos)
        << second.output;
    EXPECT_EQ(second.output.find("Current view exported to XJFx file"), std::string::npos)
        << second.output;
    // Nothing was written: the file, and no working copy beside it.
    EXPECT_TRUE(ReadFile(folder.Path("m.xjfx")) == before);
    EXPECT_EQ(FolderEntries(folder.Dir()).size(), entries.size());

    const program_process::Outcome opened = RunOn(folder, "m.xjfx", "", "");
    EXPECT_EQ(opened.exitCode, 0) << opened.output;
    EXPECT_NE(opened.output.find("Database \"m.xjfx\" added"), std::string::npos) << opened.output;
}

TEST(ProgramExportsRoundTrip, ExportsOverTheFileAnOpenDatabaseReadsAreRefused)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("exports-file-in-use");
    const struct
    {
        const char* file; // the open database's file, written over
        const char* command;
    } cases[] = {
        {"plate.xjf", "export xjf \"plate.xjf\", asc"},
        {"plate.xjf", "export xjf \"./plate.xjf\", bin, on"},
        {"plate.xjf", "export datamodelxjf \"plate.xjf\", 1"},
        {"plate.xjf", "result sample \"plate.xjf\", 2, 2, 2"},
        {"own.xjfx", "export xjfx \"own.xjfx\", Again, off"},
    };
    const program_process::Outcome made =
        RunOn(folder, "", "", "export xjfx \"own.xjfx\", One, off, , off, , 6, bin, off\n");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    for (const auto& c : cases)
    {
        const std::string file = c.file;
        const std::string opened = file == "plate.xjf" ? "" : file;
        // The plate is copied afresh for every run, so compare with that.
        const std::string before = file == "plate.xjf"
                                       ? ReadFile(corvex_test::ExamplePath("plate.xjf"))
                                       : ReadFile(folder.Path(file));
        const program_process::Outcome refused =
            RunOn(folder, opened, "", std::string(c.command) + "\n");
        EXPECT_NE(refused.exitCode, 0) << c.command << "\n" << refused.output;
        EXPECT_NE(refused.output.find("is read by the open database \"" + file +
                                      "\" and cannot be written over"),
                  std::string::npos)
            << c.command << "\n"
            << refused.output;
        EXPECT_TRUE(ReadFile(folder.Path(file)) == before) << c.command;
        // The file opens as before.
        const program_process::Outcome again = RunOn(folder, opened, "", "");
        EXPECT_EQ(again.exitCode, 0) << c.command << "\n" << again.output;
    }
}
} // namespace test_program_exports_roundtrip
