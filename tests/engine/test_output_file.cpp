/*
 * Checks that XJOutputFile replaces a file whole or leaves it alone. Begin names a temporary
 * beside the target, the writer fills it through the stream or by name, and Commit puts it in
 * place, told by its argument whether the writer succeeded. The tests compare the target's
 * contents, and in most cases the folder's full listing, afterwards. The output guard is set by a
 * free function and outlives the object that meets it, so the fixture clears it after a test.
 */
#include "XJOFile.h"
#include "XJOOutputFile.h"
#include "XJOStringArray.h"

#include "common/corvex_file_size_limit.h"
#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <set>

namespace test_output_file
{

class OutputFile : public ::testing::Test
{
  protected:
    // GoogleTest builds a new fixture for each test, so a listing never shows files left by
    // another test.
    void SetUp() override { m_folder.reset(new corvex_test::TempFolder("corvex_output_")); }
    // Runs even when an ASSERT has left the test body early, so a guard set there cannot refuse
    // names in a later test.
    void TearDown() override { XJSetOutputGuard(nullptr); }

    std::string Path(const std::string& name) const { return m_folder->Path(name); }
    XJString Name(const std::string& name) const { return XJString(Path(name).c_str()); }
    void Write(const std::string& name, const std::string& content) const
    {
        std::ofstream out(Path(name), std::ios::binary);
        out << content;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Every entry of the folder, hidden ones too: no temporary may stay.
    std::set<std::string> Entries() const { return corvex_test::FolderEntries(m_folder->Dir()); }
    // A null stream counts as a failed write. True means the stream took the bytes, not that they
    // reached the disk: they may still sit in its buffer until a flush.
    static bool WriteAll(FILE* stream, const std::string& bytes)
    {
        return stream && std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    }
    std::unique_ptr<corvex_test::TempFolder> m_folder;
};

// Refuses a path by its last eight characters and lets others through with a blank answer. The
// length test comes first because size() - 8 is unsigned and would wrap for a shorter name. The
// match is on the ending, so "reopen.xjf" would be refused too.
XJString RefuseOpenFile(const XJString& fileName)
{
    const std::string name(~fileName);
    if (name.size() >= 8 && name.compare(name.size() - 8, 8, "open.xjf") == 0)
        return XJString::Format("The file \"%s\" is in use", ~fileName);
    return XJString("");
}

TEST_F(OutputFile, ACompletedWriteReplacesTheFileAndLeavesNoTemporary)
{
    Write("out.txt", "old contents");
    XJOutputFile out(Name("out.txt"));
    ASSERT_TRUE(out.Begin()) << ~out.GetError();
    // The temporary sits beside the file with its extension, and the
    // final file is untouched until the write completes.
    const std::string temp(~out.GetTempName());
    EXPECT_EQ(temp.substr(0, m_folder->Dir().size() + 1), m_folder->Dir() + "/");
    EXPECT_EQ(temp.substr(temp.size() - 4), ".txt");
    ASSERT_TRUE(WriteAll(out.GetStream(), "new contents"));
    // The old contents must still be readable here, after the write and before the commit.
    EXPECT_EQ(Read("out.txt"), "old contents");
    ASSERT_TRUE(out.Commit()) << ~out.GetError();
    EXPECT_TRUE(out.IsCommitted());
    EXPECT_EQ(Read("out.txt"), "new contents");
    EXPECT_EQ(Entries(), std::set<std::string>{"out.txt"});
}

TEST_F(OutputFile, AWriteThatFailsLeavesTheFileThatStoodThere)
{
    struct Case
    {
        const char* how;
        bool viaName;      // the writer opens the temporary by its name
        bool writerFailed; // the writer reports a failure
        bool destroyOnly;  // no Commit at all
    };
    // Three ways to end without a good write. The last row leaves writerFailed false because no
    // Commit reads it: there the destructor alone has to clean up.
    const Case cases[] = {{"writer says it failed", false, true, false},
                          {"writer by name says it failed", true, true, false},
                          {"never committed", false, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.how);
        Write("keep.png", "picture bytes");
        {
            XJOutputFile out(Name("keep.png"));
            ASSERT_TRUE(out.Begin());
            if (c.viaName)
            {
                // The stream closes at the end of this block, so the bytes are in the temporary
                // before Commit runs.
                std::ofstream half(~out.GetTempName(), std::ios::binary);
                half << "half";
            }
            else
                ASSERT_TRUE(WriteAll(out.GetStream(), "half"));
            if (!c.destroyOnly)
            {
                EXPECT_FALSE(out.Commit(!c.writerFailed));
                // The writer passed nothing but false, yet the output must still have an error
                // text to show.
                EXPECT_FALSE(out.GetError().IsBlank());
            }
        }
        EXPECT_EQ(Read("keep.png"), "picture bytes");
        EXPECT_EQ(Entries(), std::set<std::string>{"keep.png"});
    }
}

TEST_F(OutputFile, AFullDiskFailsTheCommitAndKeepsTheOldFile)
{
    // Longer than the 1024 byte limit, so an old file that was cut or copied back under the limit
    // would differ.
    const std::string original(3000, 'o');
    Write("big.xjf", original);
    XJOutputFile out(Name("big.xjf"));
    // The results are carried out of the block, so the assertions run once the limit is lifted.
    bool begun = false;
    bool committed = false;
    {
        // Files may grow to 1024 bytes only, as on a full disk.
        corvex_test::FileSizeLimit limit(1024);
        begun = out.Begin();
        // The stream's own buffering hides the failure until the flush.
        if (begun)
            std::fwrite(std::string(8192, 'n').data(), 1, 8192, out.GetStream());
        // Commit is told that the writer succeeded, so the failure has to be found by Commit
        // itself. It is not called when Begin failed.
        committed = begun && out.Commit(true);
    }

    ASSERT_TRUE(begun) << ~out.GetError();
    EXPECT_FALSE(committed);
    EXPECT_NE(std::string(~out.GetError()).find("Error writing"), std::string::npos)
        << ~out.GetError();
    EXPECT_EQ(Read("big.xjf"), original);
    EXPECT_EQ(Entries(), std::set<std::string>{"big.xjf"});
}

TEST_F(OutputFile, TheGuardRefusesBeforeAnythingIsWritten)
{
    Write("open.xjf", "model");
    XJSetOutputGuard(&RefuseOpenFile);
    XJOutputFile out(Name("open.xjf"));
    EXPECT_FALSE(out.Begin());
    EXPECT_EQ(std::string(~out.GetError()), "The file \"" + Path("open.xjf") + "\" is in use");
    // A refused Begin leaves no temporary name, and the Commit after it fails instead of touching
    // the file.
    EXPECT_TRUE(out.GetTempName().IsEmpty());
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(Read("open.xjf"), "model");
    EXPECT_EQ(Entries(), std::set<std::string>{"open.xjf"});

    // Several names: the first refused one answers; none refused, blank.
    XJStringArray names;
    // The allowed name stands first, so the answer shows that the search goes on past it to the
    // second.
    names.Add(Name("a.png"));
    names.Add(Name("open.xjf"));
    EXPECT_EQ(std::string(~XJOutputRefusal(names)),
              "The file \"" + Path("open.xjf") + "\" is in use");
    XJStringArray free;
    free.Add(Name("a.png"));
    EXPECT_TRUE(XJOutputRefusal(free).IsBlank());

    // Without a guard every name goes through.
    XJSetOutputGuard(nullptr);
    EXPECT_TRUE(XJOutputRefusal(Name("open.xjf")).IsBlank());
}

TEST_F(OutputFile, ThroughALinkTheFileItNamesIsReplacedAndTheGuardSeesThatFile)
{
    Write("real.xjf", "model");
    // The target is relative, so the system resolves it from the folder that holds the link.
    ASSERT_EQ(symlink("real.xjf", Path("link.png").c_str()), 0);
    {
        XJOutputFile out(Name("link.png"));
        ASSERT_TRUE(out.Begin());
        ASSERT_TRUE(WriteAll(out.GetStream(), "through the link"));
        ASSERT_TRUE(out.Commit()) << ~out.GetError();
    }
    struct stat info;
    // lstat looks at the link itself; stat would follow it and could not tell whether the link had
    // been replaced by a plain file.
    ASSERT_EQ(lstat(Path("link.png").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(Read("real.xjf"), "through the link");
}

TEST_F(OutputFile, AReplacedFileKeepsItsPermissions)
{
    Write("mode.txt", "x");
    // A mode unlike the 0600 that mkstemp gives a new file, so a temporary put in place without
    // the old mode would show.
    ASSERT_EQ(chmod(Path("mode.txt").c_str(), 0640), 0);
    XJOutputFile out(Name("mode.txt"));
    ASSERT_TRUE(out.Begin());
    ASSERT_TRUE(WriteAll(out.GetStream(), "y"));
    ASSERT_TRUE(out.Commit());
    struct stat info;
    ASSERT_EQ(stat(Path("mode.txt").c_str(), &info), 0);
    // The mask drops the file type and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(OutputFile, NamesThatCannotBeWrittenAreRefusedWithTheirReason)
{
    ASSERT_EQ(mkdir(Path("folder.png").c_str(), 0755), 0);
    struct Case
    {
        std::string name;
        std::string says;
    };
    const Case cases[] = {{"", "No file name was given"},
                          {Path("folder.png"), "it is a folder"},
                          {Path("missing/out.png"), "No such file or directory"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        XJOutputFile out(XJString(c.name.c_str()));
        EXPECT_FALSE(out.Begin());
        // Looks for the reason inside the message, so the text around it may vary.
        EXPECT_NE(std::string(~out.GetError()).find(c.says), std::string::npos) << ~out.GetError();
    }
    EXPECT_EQ(Entries(), std::set<std::string>{"folder.png"});
}

TEST_F(OutputFile, AnEngineFileWrittenIntoTheTemporaryReportsAFullDiskAtItsClose)
{
    Write("text.txt", "kept");
    XJOutputFile out(Name("text.txt"));
    // Both start true, so a Begin or Open that fails and skips the steps below also fails the
    // test.
    bool closed = true;
    bool committed = true;
    corvex_test::FileSizeLimit limit(1024);
    if (out.Begin())
    {
        XJASCIIFile file(out.GetTempName(), XJ_FILE_WRITE | XJ_FILE_TEXT);
        if (file.Open())
        {
            // 400 lines of 40 characters make at least 16000 bytes, far past the limit of 1024.
            for (int i = 0; i < 400; ++i)
                file.WriteLine(XJString("0123456789012345678901234567890123456789"));
            closed = file.Close();
        }
        // The result of Close is handed on: bytes buffered by the engine file can fail as late as
        // that, and Commit must then keep the old file.
        committed = out.Commit(closed);
    }

    EXPECT_FALSE(closed);
    EXPECT_FALSE(committed);
    EXPECT_EQ(Read("text.txt"), "kept");
    EXPECT_EQ(Entries(), std::set<std::string>{"text.txt"});
}

} // namespace test_output_file
