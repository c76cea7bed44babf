// Every engine writer of a file a user names goes through the output file:
// a name the guard refuses and a write that fails part way (a full disk)
// leave the file that stood there byte for byte, leave no temporary, and
// are reported as failures.
#include "XJOAPIProperties.h"
#include "XJOAnimatedGIF.h"
#include "XJOCommandHandlerBase.h"
#include "XJOCorvexAPIInstance.h"
#include "XJOFile.h"
#include "XJOGIFWriter.h"
#include "XJOJPEG.h"
#include "XJOOutputFile.h"
#include "XJORGBImage.h"
#include "XJOStringArray.h"
#include "XJOVRMLExport.h"
#include "XJOXJFExport.h"
#include "XJOXJFParser.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOXmlDocument.h"
#include "XJOZipArchive.h"

#include "common/corvex_file_size_limit.h"
#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <dirent.h>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace test_output_writers
{

using Bytes = std::vector<uint8_t>;

// The bytes that stood at the name before each write: more than the limit
// below, so that a write that cut it would show.
Bytes OldBytes()
{
    Bytes bytes;
    // Lines of the letters a to y, with a line feed at i = 25, 51 and so on: 115 of them in 3000
    // bytes. These bytes are also the input of the line end writer, which needs bare line feeds to
    // have something to change.
    for (int i = 0; i < 3000; ++i)
        bytes.push_back(static_cast<uint8_t>(i % 26 == 25 ? '\n' : 'a' + i % 26));
    return bytes;
}

// Files may grow to 1 KB: a write past it fails as on a full disk.
struct FileSizeLimit : corvex_test::FileSizeLimit
{
    FileSizeLimit() : corvex_test::FileSizeLimit(1024) {}
};

// The guard is handed nothing but the file name, so the path to refuse reaches it through this
// global. Set it before the write that should be refused.
std::string g_refused;

// Compares the whole path, so other files of the same export and a temporary beside the target are
// let through.
XJString RefuseOne(const XJString& fileName)
{
    return std::string(~fileName) == g_refused ? XJString("The file is in use") : XJString("");
}

// Noise, so that no writer compresses the picture below the limit.
bool NoisyImage(XJRGBImage& image)
{
    if (!image.Alloc(96, 96, false))
        return false;
    // A fixed seed gives the same picture on each call, so a failure can be repeated.
    uint32_t state = 12345;
    uint8_t* data = image.GetData();
    // Three bytes for each of 96 x 96 pixels: 27648 bytes, 27 times the limit of 1024.
    for (int i = 0; i < 96 * 96 * 3; ++i)
    {
        // Unsigned arithmetic wraps at 32 bits by definition, which this generator relies on.
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the lowest bits of such a generator repeat after a few
        // steps and would compress well.
        data[i] = static_cast<uint8_t>(state >> 16);
    }
    return true;
}

// Lends the command log row an object to open and close a log on. Execute runs nothing and returns
// 0.
class LogHandler : public XJCommandHandlerBase
{
  public:
    explicit LogHandler(XJCorvexAPIInstance* instance) : XJCommandHandlerBase(instance) {}
    unsigned int Execute(const XJString&, XJCommandItem*, const XJString&) override { return 0; }
};

// One row of the table that the three OutputWriters loops run through. A new writer needs a leaf
// no other row uses, and large set just when its output surely passes 1024 bytes; otherwise the
// full-disk test would expect a failure that never comes.
struct Writer
{
    const char* what;
    // The name it writes, in the folder.
    const char* leaf;
    // Whether it writes more than the limit, for the full-disk case.
    bool large;
    // Writes the file at the path; false when it reports a failure.
    std::function<bool(const std::string& folder, const std::string& path)> write;
};

// Saves nothing and returns false when the picture could not be made, so a true result means both
// steps worked.
bool SaveImage(int format, const std::string& path)
{
    XJRGBImage image;
    return NoisyImage(image) && image.Save(format, XJString(path.c_str()));
}

// Built on the first call and then shared. The lambdas capture nothing, so a row keeps no state
// from one test to the next and gets its folder and path as arguments.
const std::vector<Writer>& Writers()
{
    static const std::vector<Writer> writers = {
        {"PPM image", "v.ppm", true,
         [](const std::string&, const std::string& p)
         { return SaveImage(XJ_IMAGE_FORMAT_PPM, p); }},
        {"SGI RGB image", "v.rgb", true,
         [](const std::string&, const std::string& p)
         { return SaveImage(XJ_IMAGE_FORMAT_SGI_RGB, p); }},
        {"TIFF image", "v.tif", true,
         [](const std::string&, const std::string& p)
         { return SaveImage(XJ_IMAGE_FORMAT_TIFF, p); }},
        {"BMP image", "v.bmp", true,
         [](const std::string&, const std::string& p)
         { return SaveImage(XJ_IMAGE_FORMAT_BMP, p); }},
        {"GIF image", "v.gif", true,
         [](const std::string&, const std::string& p)
         { return SaveImage(XJ_IMAGE_FORMAT_GIF, p); }},
        {"EPS image", "v.eps", true,
         [](const std::string&, const std::string& p)
         { return SaveImage(XJ_IMAGE_FORMAT_EPS, p); }},
        {"JPEG image", "v.jpg", true,
         [](const std::string&, const std::string& p)
         {
             // JPEG goes through its own function here, not through Save with a format number as
             // the rows above do.
             XJRGBImage image;
             return NoisyImage(image) && XJImageSaveJPEG(&image, XJString(p.c_str()));
         }},
        {"animated GIF", "v_anim.gif", true,
         [](const std::string& folder, const std::string& p)
         {
             // Two frames beside it, written before any limit.
             const std::string pattern = folder + "/frames/f%d.gif";
             // The pattern matches f0.gif and f1.gif, which SetUp writes. This function reports
             // success as 0, so the result is compared to give the bool the table expects.
             return XJSaveAnimatedGIF(XJString(pattern.c_str()), 2, true, 0, false, 0, 10,
                                      XJString(p.c_str()), nullptr) == 0;
         }},
        {"XML document", "v.xml", true,
         [](const std::string&, const std::string& p)
         {
             XJXmlDocument document;
             std::string text = "<Root>";
             // An item takes at least 28 characters, so 200 of them make more than 5600, well past
             // the limit.
             for (int i = 0; i < 200; ++i)
                 text += "<Item index=\"" + std::to_string(i) + "\">value</Item>";
             text += "</Root>";
             return document.ParseText(text.c_str()) && document.SaveFile(XJString(p.c_str()));
         }},
        {"ZIP memory file", "v_mem.zip", true,
         [](const std::string&, const std::string& p)
         {
             XJRef<XJZipMemFile> memory(new XJZipMemFile);
             XJUbyteArray bytes;
             // The product peaks at 3999 * 7919 = 31668081, which fits an int, and the cast keeps
             // the low eight bits: i = 1 gives 7919 >> 3 = 989, stored as 221.
             for (int i = 0; i < 4000; ++i)
                 bytes.Add(static_cast<uint8_t>((i * 7919) >> 3));
             return memory->WriteArray(&bytes) && memory->WriteToFile(XJString(p.c_str()));
         }},
        {"ZIP archive", "v.zip", true,
         [](const std::string&, const std::string& p)
         {
             XJZipArchive archive;
             // The tests in this document open with 2 to write a new archive, with 1 to read one
             // and with 0 to update one in place.
             if (!archive.Open(XJString(p.c_str()), 2))
                 return false;
             archive.SetCompression(0, 0, 65536);
             XJRGBImage image;
             // Kept in a variable so that the archive is closed even when adding the entry failed.
             const bool added =
                 NoisyImage(image) &&
                 archive.WriteDataRaw("noise.bin", image.GetDataConst(), 96 * 96 * 3, false);
             // Close stands first on purpose: with added first, a failed entry would short-circuit
             // and skip it.
             return archive.Close() && added;
         }},
        {"signed XJFx archive", "v.xjfx", true,
         [](const std::string&, const std::string& p)
         {
             // Signed at its close: written, opened again, signed, written.
             XJFxAccess archive;
             archive.SetCreateDigitalSignature(true);
             if (!archive.Open(XJString(p.c_str()), 2))
                 return false;
             archive.SetCompression(0, 0, 65536);
             XJFxXmlDocument main(true);
             XJRGBImage image;
             // The chain stops at the first step that fails, and the archive is still closed
             // below.
             const bool added =
                 main.CreateMainDocument("Tests", "Tests", 1, nullptr) &&
                 archive.WriteXmlFile("XJF.xml", &main, false) && NoisyImage(image) &&
                 archive.WriteDataRaw("noise.bin", image.GetDataConst(), 96 * 96 * 3, false);
             // The signing happens inside Close, so its result also covers the second write and
             // must not be dropped.
             return archive.Close() && added;
         }},
        {"XJF grid export", "v.xjf", true,
         [](const std::string&, const std::string& p)
         {
             XJFExport exporter;
             exporter.settings.fileName = p.c_str();
             return exporter.Export3DGrid(6, 6, 6, 1, 1);
         }},
        {"XJF dump", "plate.xjf.txt", true,
         [](const std::string& folder, const std::string&)
         {
             // The parser is given the input and no output name. The dump lands beside the input
             // with ".txt" added, so the leaf of this row has to be exactly "plate.xjf.txt", and
             // the path argument goes unused.
             XJFParser parser(nullptr, XJString((folder + "/plate.xjf").c_str()));
             return parser.DumpContents(true);
         }},
        {"line ends converted", "v.txt", true,
         [](const std::string&, const std::string& p)
         { return XJFileToCRLFLineEnds(XJString(p.c_str()), nullptr); }},
        {"property reference", "v.html", true,
         [](const std::string&, const std::string& p)
         { return XJGetAPIProperties()->WriteDocumentationFile(XJString(p.c_str())) == 1; }},
        {"VRML 1 scene", "v.wrl", false,
         [](const std::string&, const std::string& p)
         {
             // No parts are passed, so the scene stays small and the row is left out of the
             // full-disk test.
             int counter = 0;
             return XJExportVRML1Parts(counter, XJString(p.c_str()), nullptr, 0, nullptr, nullptr);
         }},
        {"command log", "v.log", false,
         [](const std::string&, const std::string& p)
         {
             LogHandler handler(nullptr);
             // The row reports how the opening went. The log is closed in either case, and nothing
             // is written to it in between.
             const bool opened = handler.OpenLogFile(XJString(p.c_str()));
             handler.CloseLogFile();
             return opened;
         }},
    };
    return writers;
}

// Gives the writers a folder holding the inputs some of them read. A failed ASSERT in SetUp makes
// GoogleTest skip the test body, so no writer runs without its inputs.
class OutputWriters : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder.reset(new corvex_test::TempFolder("output_writers_"));
        // What the animated GIF joins and the dump reads.
        ASSERT_EQ(mkdir(m_folder->Path("frames").c_str(), 0755), 0);
        // One picture serves for both frames; the joined file is checked for being replaced, not
        // for its animation.
        XJRGBImage frame;
        ASSERT_TRUE(NoisyImage(frame));
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(XJImageSaveRGBDataToGIF(
                frame.GetDataConst(), frame.GetSize(),
                XJString(m_folder->Path("frames/f" + std::to_string(i) + ".gif").c_str())));
        // The example is copied because the dump is written next to its input: the dump then lands
        // in the test's folder and not among the examples.
        corvex_test::WriteBytes(m_folder->Path("plate.xjf"),
                                corvex_test::ReadBytes(corvex_test::ExamplePath("plate.xjf")));
        // Stops at an example that is missing or tiny, which would otherwise show up later as a
        // puzzling failure of the dump.
        ASSERT_GT(corvex_test::ReadBytes(m_folder->Path("plate.xjf")).size(), 1000u);
    }
    // The test that lets writes through leaves its guard set and relies on this to remove it.
    void TearDown() override
    {
        XJSetOutputGuard(nullptr);
        g_refused.clear();
    }

    std::unique_ptr<corvex_test::TempFolder> m_folder;
};

// Runs all rows, small ones too, since a refusal does not depend on how much would be written.
TEST_F(OutputWriters, ANameTheGuardRefusesIsLeftAsItWasAndTheWriteFails)
{
    for (const Writer& w : Writers())
    {
        SCOPED_TRACE(w.what);
        const std::string path = m_folder->Path(w.leaf);
        corvex_test::WriteBytes(path, OldBytes());
        // Listed after the old bytes are in place, so the target is part of the set. Files of
        // earlier rows are in it as well, which is why it is taken anew for each row.
        const std::set<std::string> before = corvex_test::FolderEntries(m_folder->Dir());
        g_refused = path;
        XJSetOutputGuard(&RefuseOne);
        const bool written = w.write(m_folder->Dir(), path);
        // Lifted straight after the write, so the guard is in force for nothing but the writer
        // under test.
        XJSetOutputGuard(nullptr);
        EXPECT_FALSE(written);
        EXPECT_EQ(corvex_test::ReadBytes(path), OldBytes());
        EXPECT_EQ(corvex_test::FolderEntries(m_folder->Dir()), before);
    }
}

TEST_F(OutputWriters, AFullDiskLeavesTheFileThatStoodThereAndTheWriteFails)
{
    for (const Writer& w : Writers())
    {
        // A small file would fit under the limit and rightly succeed, so it proves nothing here.
        if (!w.large)
            continue;
        SCOPED_TRACE(w.what);
        const std::string path = m_folder->Path(w.leaf);
        corvex_test::WriteBytes(path, OldBytes());
        const std::set<std::string> before = corvex_test::FolderEntries(m_folder->Dir());
        bool written = true;
        {
            // The limit covers the write alone. Were it still in force in the next round, the 3000
            // old bytes could not be put in place.
            FileSizeLimit limit;
            written = w.write(m_folder->Dir(), path);
        }
        EXPECT_FALSE(written);
        // The old file is longer than the limit, so neither a cut file nor a partly written new
        // one can pass for it.
        EXPECT_EQ(corvex_test::ReadBytes(path), OldBytes());
        EXPECT_EQ(corvex_test::FolderEntries(m_folder->Dir()), before);
    }
}

TEST_F(OutputWriters, AWriteLetThroughReplacesTheFileAndLeavesNoTemporary)
{
    // Another name refused: the guard answers for the name it is asked.
    g_refused = m_folder->Path("other.png");
    XJSetOutputGuard(&RefuseOne);
    for (const Writer& w : Writers())
    {
        SCOPED_TRACE(w.what);
        const std::string path = m_folder->Path(w.leaf);
        corvex_test::WriteBytes(path, OldBytes());
        const std::set<std::string> before = corvex_test::FolderEntries(m_folder->Dir());
        // EXPECT and not ASSERT, so one failing writer does not hide the results of the rows after
        // it.
        EXPECT_TRUE(w.write(m_folder->Dir(), path));
        // The command log starts empty; everything else writes its own bytes.
        EXPECT_NE(corvex_test::ReadBytes(path), OldBytes());
        // The name stood there before the write, so a correct replacement leaves the listing
        // unchanged. An extra entry would be a temporary, a lost one the target itself.
        EXPECT_EQ(corvex_test::FolderEntries(m_folder->Dir()), before);
    }
}

// Through a symbolic link a new archive replaces the file the link names,
// and the link stays a link.
TEST_F(OutputWriters, AnArchiveWrittenThroughALinkReplacesTheFileItNames)
{
    const std::string real = m_folder->Path("real.zip");
    const std::string link = m_folder->Path("link.zip");
    corvex_test::WriteBytes(real, OldBytes());
    ASSERT_EQ(symlink("real.zip", link.c_str()), 0);
    {
        // The block ends the writing archive before the file is opened again for reading.
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(XJString(link.c_str()), 2));
        ASSERT_TRUE(archive.WriteDataString("a.txt", XJString("through the link")));
        ASSERT_TRUE(archive.Close());
    }
    struct stat info;
    // lstat examines the link and not the file behind it, so a link replaced by an archive would
    // be noticed.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    XJZipArchive archive;
    // Opened by the real name, which shows that the new archive went to the file the link names.
    ASSERT_TRUE(archive.Open(XJString(real.c_str()), 1));
    XJString text;
    EXPECT_TRUE(archive.ReadDataString("a.txt", &text));
    EXPECT_EQ(std::string(~text), "through the link");
}

// The files of one export: asked together, put in place together.
class OutputFileSet : public OutputWriters
{
  protected:
    std::string Path(const char* leaf) const { return m_folder->Path(leaf); }
    XJString Name(const char* leaf) const { return XJString(Path(leaf).c_str()); }
    // Plays the part of a writer that is handed the name Open returned and writes there, not to
    // the final file.
    static void Put(const XJString& temporary, const std::string& text)
    {
        corvex_test::WriteBytes(~temporary, Bytes(text.begin(), text.end()));
    }
    // Gives the bytes as text, so a mismatch is printed in readable form.
    std::string Read(const char* leaf) const
    {
        const Bytes b = corvex_test::ReadBytes(Path(leaf));
        return std::string(b.begin(), b.end());
    }
};

TEST_F(OutputFileSet, ARefusedMemberStopsTheExportBeforeAnyFileIsTouched)
{
    for (const char* leaf : {"a_1.png", "a_2.png", "stale.png"})
        corvex_test::WriteBytes(Path(leaf), OldBytes());
    const std::set<std::string> before = corvex_test::FolderEntries(m_folder->Dir());
    struct Case
    {
        const char* refused;
    };
    // Neither refused name is the first one added. A set that asked about each file as it came to
    // it would already have started on a_1.png; the second case shows that a file to be removed is
    // asked about too.
    for (const Case c : {Case{"a_2.png"}, Case{"stale.png"}})
    {
        SCOPED_TRACE(c.refused);
        g_refused = Path(c.refused);
        XJSetOutputGuard(&RefuseOne);
        XJOutputFileSet files;
        files.Add(Name("a_1.png"));
        files.Add(Name("a_2.png"));
        files.AddRemoval(Name("stale.png"));
        EXPECT_FALSE(files.Begin());
        EXPECT_EQ(std::string(~files.GetError()), "The file is in use");
        // After a refused Begin there is no temporary to write to, and Commit fails even when told
        // that the writing went well.
        EXPECT_TRUE(files.Open(0).IsBlank());
        EXPECT_FALSE(files.Commit(true));
        for (const char* leaf : {"a_1.png", "a_2.png", "stale.png"})
            EXPECT_EQ(corvex_test::ReadBytes(Path(leaf)), OldBytes()) << leaf;
        EXPECT_EQ(corvex_test::FolderEntries(m_folder->Dir()), before);
    }
}

TEST_F(OutputFileSet, AFailedMemberLeavesEveryFileAsItWas)
{
    for (const char* leaf : {"a_1.png", "a_2.png", "stale.png"})
        corvex_test::WriteBytes(Path(leaf), OldBytes());
    const std::set<std::string> before = corvex_test::FolderEntries(m_folder->Dir());
    {
        // The block destroys the set before the checks, so a temporary that was only removed late
        // would still be gone by then, and one that stays is a real leftover.
        XJOutputFileSet files;
        files.Add(Name("a_1.png"));
        files.Add(Name("a_2.png"));
        files.AddRemoval(Name("stale.png"));
        ASSERT_TRUE(files.Begin());
        // The index follows the order of the Add calls: 0 is a_1.png and 1 is a_2.png.
        Put(files.Open(0), "first");
        // The writer gives up on the second file.
        EXPECT_FALSE(files.Open(1).IsBlank());
        // One answer covers the whole set: the first file was written in full, but it is dropped
        // with the second and the stale file is kept.
        EXPECT_FALSE(files.Commit(false));
    }
    for (const char* leaf : {"a_1.png", "a_2.png", "stale.png"})
        EXPECT_EQ(corvex_test::ReadBytes(Path(leaf)), OldBytes()) << leaf;
    EXPECT_EQ(corvex_test::FolderEntries(m_folder->Dir()), before);
    // Dropped without a commit: the same.
    {
        XJOutputFileSet files;
        files.Add(Name("a_1.png"));
        ASSERT_TRUE(files.Begin());
        // With no Commit, leaving the block has to discard the temporary.
        Put(files.Open(0), "first");
    }
    EXPECT_EQ(corvex_test::ReadBytes(Path("a_1.png")), OldBytes());
    EXPECT_EQ(corvex_test::FolderEntries(m_folder->Dir()), before);
}

TEST_F(OutputFileSet, ACommitPutsTheWrittenFilesInPlaceAndRemovesTheStaleOnes)
{
    // a_2.png is left out on purpose, so the commit has one file to replace and one to create.
    for (const char* leaf : {"a_1.png", "a_3.png", "stale.png"})
        corvex_test::WriteBytes(Path(leaf), OldBytes());
    XJOutputFileSet files;
    files.Add(Name("a_1.png"));
    files.Add(Name("a_2.png"));
    // Never reached by the writer (an animation that ended early).
    files.Add(Name("a_3.png"));
    files.AddRemoval(Name("stale.png"));
    ASSERT_TRUE(files.Begin());
    Put(files.Open(0), "first");
    // Index 2, a_3.png, is never opened, so the commit has to skip it and not put an empty file
    // over the old one.
    Put(files.Open(1), "second");
    // Stale until the commit.
    EXPECT_EQ(corvex_test::ReadBytes(Path("stale.png")), OldBytes());
    // Still 3000 bytes: the five of "first" are in the temporary until the commit.
    EXPECT_EQ(Read("a_1.png").size(), OldBytes().size());
    ASSERT_TRUE(files.Commit(true)) << ~files.GetError();
    EXPECT_EQ(Read("a_1.png"), "first");
    EXPECT_EQ(Read("a_2.png"), "second");
    EXPECT_EQ(corvex_test::ReadBytes(Path("a_3.png")), OldBytes());
    EXPECT_FALSE(corvex_test::Exists(Path("stale.png")));
    // The set holds a_3.png, which was kept, and the two entries SetUp made; the removed file and
    // any temporary must be absent.
    const std::set<std::string> expected = {"a_1.png", "a_2.png", "a_3.png", "frames", "plate.xjf"};
    EXPECT_EQ(corvex_test::FolderEntries(m_folder->Dir()), expected);
}

TEST_F(OutputWriters, AnAppendedArchiveCaseOnlyTakesTheNameWhenTheArchiveWasWrittenWhole)
{
    // An archive to change in place, as an XJFx case is added to one.
    const std::string path = m_folder->Path("held.zip");
    {
        // Writes a sound archive first, because the updates below need one they can open.
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(XJString(path.c_str()), 2));
        ASSERT_TRUE(archive.WriteDataString("a.txt", XJString("first")));
        ASSERT_TRUE(archive.Close());
    }
    // Taken as raw bytes, so even a rewrite with the same entries but another layout would count
    // as a change.
    const Bytes original = corvex_test::ReadBytes(path);
    const std::set<std::string> before = corvex_test::FolderEntries(m_folder->Dir());
    // An update that is dropped leaves the archive as it was.
    {
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(XJString(path.c_str()), 0));
        ASSERT_TRUE(archive.WriteDataString("b.txt", XJString("second")));
        // Ends the update in place of Close. The new entry was accepted before this, so the
        // unchanged file shows that the entry never reached it.
        archive.Discard();
    }
    EXPECT_EQ(corvex_test::ReadBytes(path), original);
    // An update of a name the guard refuses is refused before it opens.
    g_refused = path;
    XJSetOutputGuard(&RefuseOne);
    {
        XJZipArchive archive;
        EXPECT_FALSE(archive.Open(XJString(path.c_str()), 0));
        XJError error;
        // ASSERT, because the text below means nothing unless an error was handed over.
        ASSERT_TRUE(archive.GetError(error));
        EXPECT_EQ(std::string(~error.GetText()), "The file is in use");
    }
    XJSetOutputGuard(nullptr);
    // Checked after the refusal as well: neither the dropped update nor the refused one may have
    // altered a byte.
    EXPECT_EQ(corvex_test::ReadBytes(path), original);
    EXPECT_EQ(corvex_test::FolderEntries(m_folder->Dir()), before);
}

} // namespace test_output_writers
