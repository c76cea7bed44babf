// ZIP archives on disk and in memory through XJZipArchive: typed entries
// read back as written, the errors of the edge cases, encryption as another
// ZIP reader sees it, and the hash look-up.
#include "XJONumericArrays.h"
#include "XJORGBImage.h"
#include "XJORef.h"
#include "XJOStringArray.h"
#include "XJOUtils.h"
#include "XJOVectorArrays.h"
#include "XJOXmlDocument.h"
#include "XJOZipArchive.h"

#include "corvex_alloc_probe.h"
#include "corvex_error_capture.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace test_zip_archive
{
using corvex_test::Exists;

// Reads the code of the error the archive holds. The record is still there afterwards, so a test
// may call HeldText next.
int HeldCode(XJZipArchive& archive)
{
    return archive.GetErrorCode(false);
}

// Gives the text of the held error, or an empty string when the archive holds no record, so
// callers can search or print the result without a null check.
std::string HeldText(XJZipArchive& archive)
{
    const XJError* e = archive.GetErrorRecord();
    return e ? std::string(~e->GetText()) : std::string();
}

// An archive written by the test itself, either in a disk file or in a
// memory file.
struct Target
{
    // Chooses which of the two members below Open uses. For a memory target the path is set but
    // not used.
    bool memory;
    std::string path;
    XJRef<XJZipMemFile> memFile;

    // The memory file is created here, not in Open, so that what one archive writes is still there
    // when a second archive opens the same target.
    Target(bool inMemory, const std::string& diskPath) : memory(inMemory), path(diskPath)
    {
        if (memory)
            memFile.Reset(new XJZipMemFile);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // Passes the mode straight on. The tests use 2 to create an archive, 1 to read it and 0 to
    // update an existing one.
    bool Open(XJZipArchive& archive, int mode) const
    {
        // The two branches call different overloads of Open, one taking the memory file and the
        // other a path.
        return memory ? archive.Open(memFile.Get(), mode)
                      : archive.Open(XJString(path.c_str()), mode);
    }
};

// Builds a small document whose attribute and text hold characters that XML must escape, so a
// round trip checks both escaping and unescaping. The caller owns the result and has to delete it.
XJXmlDocument* MakeDocument()
{
    XJXmlDocument* doc = new XJXmlDocument(true);
    TiXmlElement* root = new TiXmlElement("Root");
    root->SetAttribute("Name", "plate & bolt");
    TiXmlElement* child = new TiXmlElement("Child");
    // LinkEndChild hands the node over to its parent, so deleting the document frees the whole
    // tree and no node may be deleted separately.
    child->LinkEndChild(new TiXmlText("text <1>"));
    root->LinkEndChild(child);
    doc->LinkEndChild(root);
    return doc;
}

// Fills the image with a byte pattern that depends on position, so swapped or shifted bytes show
// up. It returns void because ASSERT_TRUE returns from the function it stands in; after such a
// failure the calling test still goes on.
void FillImage(XJRGBImage& image, int width, int height, int bpp)
{
    // The pixel size is set before Alloc because the loop below writes width * height * bpp bytes
    // into the buffer.
    image.SetBytesPerPixel(bpp);
    ASSERT_TRUE(image.Alloc(width, height, true));
    // The cast keeps the low eight bits: i = 14 gives 241, i = 15 gives 258 and so 2. As 17 is
    // odd, values repeat only after 256 bytes.
    for (int i = 0; i < width * height * bpp; ++i)
        image.GetData()[i] = static_cast<uint8_t>(17 * i + 3);
}

// Names that hash alike in the engine's string hash, found by search.
std::pair<std::string, std::string> CollidingNames()
{
    // Maps each hash to the name that first produced it. If the hash spreads well over 32 bits, a
    // repeat is likely after some 80,000 names, so the search stays short.
    std::unordered_map<unsigned, std::string> seen;
    for (int i = 0;; ++i)
    {
        const std::string name = "Data/entry" + std::to_string(i) + ".bin";
        const unsigned h = XJHashString(name.c_str(), static_cast<int>(name.size()));
        // A hit is always a different name, since the counter is part of it. The pair holds the
        // earlier name first, and the look-up test stores that one and searches for the other.
        auto found = seen.find(h);
        if (found != seen.end())
            return {found->second, name};
        seen.emplace(h, name);
    }
}
} // namespace test_zip_archive

using namespace test_zip_archive;

// Runs the same write and read four times: on disk and in memory, each with and without a
// password. One archive object writes and closes, then a fresh one reads, so what is compared has
// gone through the finished ZIP data.
TEST(ZipArchive, EveryTypedEntryRoundTripsOnDiskAndInMemoryWithAndWithoutPassword)
{
    corvex_test::TempFolder temp("zip_round");
    struct Case
    {
        bool memory;
        // The first character decides whether a password is set at all; with none, SetPassword is
        // not called.
        const char* password;
    } cases[] = {{false, ""}, {true, ""}, {false, "s3cret"}, {true, "s3cret"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.memory ? "memory" : "disk") + (*c.password ? " password" : ""));
        // The password goes into the file name, so the two disk cases use round.zip and roundp.zip
        // and do not meet in one file.
        Target target(c.memory,
                      temp.Path(std::string("round") + (*c.password ? "p" : "") + ".zip"));

        XJIntArray ints;
        // The smallest int is written as a subtraction because 2147483648 does not fit an int.
        // Negating that literal would put a wider type into the list, and the list's element type
        // could not be deduced.
        for (int v : {1, -2, 3, 2147483647, -2147483647 - 1})
            ints.Add(v);
        XJFloatArray floats;
        // The last value is the largest finite float. SetGrow at the current item count appends.
        for (float v : {0.5f, -1.25f, 3.4028235e38f})
            floats.SetGrow(floats.GetNumItems(), v);
        XJVectorArray vectors;
        vectors.SetGrow(0, XJVector(1, 2, 3));
        vectors.SetGrow(1, XJVector(-4, 5.5f, 6));
        XJVectorDArray vectorsD;
        // 1e-300 is far below the float range and would become zero if the double vectors passed
        // through floats anywhere.
        vectorsD.SetGrow(0, XJVectorD(1e-300, 2, 3));
        XJUbyteArray bytes;
        // 300 items run past 256, so the values wrap: i = 36 gives 252 and i = 37 gives 259,
        // stored as 3.
        for (int i = 0; i < 300; ++i)
            bytes.Add(static_cast<uint8_t>(i * 7));
        XJRGBImage rgba;
        FillImage(rgba, 3, 2, 4);
        XJRGBImage photo;
        photo.SetBytesPerPixel(3);
        ASSERT_TRUE(photo.Alloc(16, 8, false));
        // One colour over the whole picture keeps the JPEG loss small enough for the narrow
        // tolerance used when it is read back.
        photo.Fill(XJColor(200, 40, 90));

        {
            // The writing archive lives in its own block, so it is closed and destroyed before the
            // reading one opens the same target.
            XJZipArchive archive;
            ASSERT_TRUE(target.Open(archive, 2)) << HeldText(archive);
            if (*c.password)
            {
                // The password has to follow Open, as a closed archive refuses it with error 1001,
                // and precede the writes it is meant to encrypt.
                ASSERT_TRUE(archive.SetPassword(c.password)) << HeldText(archive);
            }
            XJXmlDocument* doc = MakeDocument();
            EXPECT_TRUE(archive.WriteDataInt("Data\\ints.bin", &ints));
            EXPECT_TRUE(archive.WriteDataFloat("Data\\floats.bin", &floats));
            EXPECT_TRUE(archive.WriteDataVector("Data\\vectors.bin", &vectors));
            EXPECT_TRUE(archive.WriteDataVectorD("Data\\vectorsD.bin", &vectorsD));
            EXPECT_TRUE(archive.WriteData("Data\\bytes.bin", &bytes));
            EXPECT_TRUE(archive.WriteDataString("Data\\text.txt", "plate 12"));
            EXPECT_TRUE(archive.WriteXmlFile("Doc\\Main.xml", doc, false));
            EXPECT_TRUE(archive.WriteImage("Snap\\image.RAW", &rgba));
            EXPECT_TRUE(archive.WriteImage("Snap\\Snapshot.jpeg", &photo));
            // Deleted before Close on purpose: the entry must not depend on the caller's document
            // once WriteXmlFile has returned.
            delete doc;
            // The archive reaches its target only in Close, so a failure here means that none of
            // the writes above can be read back.
            ASSERT_TRUE(archive.Close()) << HeldText(archive);
        }

        XJZipArchive archive;
        ASSERT_TRUE(target.Open(archive, 1)) << HeldText(archive);
        // Encryption can be seen before any password is given, which is why this check comes ahead
        // of SetPassword.
        EXPECT_EQ(archive.HasEncryptedEntries(), *c.password != 0);
        if (*c.password)
        {
            ASSERT_TRUE(archive.SetPassword(c.password));
        }
        // Stored with "/", found with either separator.
        const int index = archive.FindFile("Data\\ints.bin");
        EXPECT_GE(index, 0);
        EXPECT_EQ(archive.FindFile("Data/ints.bin"), index);

        XJIntArray ints2;
        ASSERT_TRUE(archive.ReadIntData("Data/ints.bin", &ints2)) << HeldText(archive);
        EXPECT_TRUE(ints2 == ints);
        XJFloatArray floats2;
        ASSERT_TRUE(archive.ReadFloatData("Data\\floats.bin", &floats2));
        ASSERT_EQ(floats2.GetNumItems(), 3);
        // Compared exactly, since the items are stored in binary and no rounding through text is
        // involved.
        EXPECT_EQ(floats2[2], 3.4028235e38f);
        XJVectorArray vectors2;
        ASSERT_TRUE(archive.ReadVector("Data\\vectors.bin", &vectors2));
        ASSERT_EQ(vectors2.GetNumItems(), 2);
        EXPECT_EQ(vectors2[1], XJVector(-4, 5.5f, 6));
        XJVectorDArray vectorsD2;
        ASSERT_TRUE(archive.ReadVector("Data\\vectorsD.bin", &vectorsD2));
        ASSERT_EQ(vectorsD2.GetNumItems(), 1);
        EXPECT_EQ(vectorsD2[0].x, 1e-300);
        XJUbyteArray bytes2;
        ASSERT_TRUE(archive.ReadData("Data\\bytes.bin", &bytes2));
        EXPECT_TRUE(bytes2 == bytes);
        XJString text;
        ASSERT_TRUE(archive.ReadDataString("Data\\text.txt", &text));
        EXPECT_STREQ(~text, "plate 12");

        XJXmlDocument doc(false);
        ASSERT_TRUE(archive.ReadXmlFile("Doc/Main.xml", &doc)) << HeldText(archive);
        TiXmlElement* root = doc.GetRootElement("Root");
        ASSERT_NE(root, nullptr);
        EXPECT_STREQ(root->Attribute("Name"), "plate & bolt");
        ASSERT_NE(root->FirstChildElement("Child"), nullptr);
        EXPECT_STREQ(root->FirstChildElement("Child")->GetText(), "text <1>");
        // A root of another name gives null, so a caller can use the name to check what kind of
        // document was read.
        EXPECT_EQ(doc.GetRootElement("Other"), nullptr);

        // The raw layout holds RGB whatever the image had: the alpha is gone.
        XJRGBImage raw;
        ASSERT_TRUE(archive.ReadImage("Snap\\image.RAW", &raw)) << HeldText(archive);
        ASSERT_EQ(raw.GetWidth(), 3);
        ASSERT_EQ(raw.GetHeight(), 2);
        EXPECT_EQ(raw.GetBytesPerPixel(), 3);
        // The source has four bytes a pixel and the result three, so the offsets differ: for p = 2
        // and k = 1, byte 7 of the result is compared with byte 9 of the source.
        for (int p = 0; p < 6; ++p)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(raw.GetData()[3 * p + k], rgba.GetData()[4 * p + k]);
        XJRGBImage jpeg;
        ASSERT_TRUE(archive.ReadImage("Snap\\Snapshot.jpeg", &jpeg)) << HeldText(archive);
        EXPECT_EQ(jpeg.GetWidth(), 16);
        EXPECT_EQ(jpeg.GetHeight(), 8);
        const XJColor px = jpeg.GetPixel(5, 5);
        // JPEG is lossy, so each channel may differ by up to 3 from the colour that was filled in.
        EXPECT_NEAR(px.r, 200, 3);
        EXPECT_NEAR(px.g, 40, 3);
        EXPECT_NEAR(px.b, 90, 3);
        // None of the reads above may leave an error behind, even though each of them reported
        // success.
        EXPECT_EQ(archive.GetErrorCode(false), 0);
        EXPECT_TRUE(archive.Close());
    }
}

// Fixes how typed reads treat sizes that do not fit: part of an item at the end is dropped, a
// longer target array keeps its tail, and strings read the same with or without a stored
// terminator.
TEST(ZipArchive, TypedReadsTakeWholeItemsKeepTrailingItemsAndWholeStrings)
{
    corvex_test::TempFolder temp("zip_typed");
    // The reference keeps the memory file alive across all the archives opened on it; the plain
    // pointer is only for passing it on.
    const XJRef<XJZipMemFile> memHeld(new XJZipMemFile);
    XJZipMemFile* mem = memHeld.Get();
    {
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(mem, 2));
        // Only 10 of these 12 bytes are written, which makes two whole ints and half of a third.
        const int ten[3] = {7, 8, 9};
        EXPECT_TRUE(archive.WriteDataRaw("ten.bin", ten, 10, false));
        XJIntArray three;
        for (int v : {10, 20, 30})
            three.Add(v);
        EXPECT_TRUE(archive.WriteDataInt("three.bin", &three));
        // Stored as three bytes without a terminator, while WriteDataString on the next line also
        // stores the final zero, making four.
        EXPECT_TRUE(archive.WriteDataRaw("abc.txt", "abc", 3, false));
        EXPECT_TRUE(archive.WriteDataString("abc0.txt", "abc"));
        // Null data is accepted for a size of zero when nothing is to be overwritten. The same
        // call with overwrite is refused in the replacing test.
        EXPECT_TRUE(archive.WriteDataRaw("empty.bin", nullptr, 0, false));
        EXPECT_TRUE(archive.Close());
    }
    // 22 bytes is the length of a ZIP end record without a comment, and so of an archive without
    // entries; more shows that entries were written.
    ASSERT_GT(mem->GetLength(), 22u);
    EXPECT_EQ(std::memcmp(mem->GetData(), "PK", 2), 0);

    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(mem, 1));
    XJIntArray ints;
    ASSERT_TRUE(archive.ReadIntData("ten.bin", &ints));
    // 10 / 4 gives two whole items, and the two bytes left over are ignored without an error.
    ASSERT_EQ(ints.GetNumItems(), 2);
    EXPECT_EQ(ints[0], 7);
    EXPECT_EQ(ints[1], 8);

    XJIntArray five;
    for (int v : {1, 2, 3, 4, 5})
        five.Add(v);
    // The entry has three items and the array five. The first three are replaced and the array is
    // not shortened, giving 10, 20, 30, 4, 5. A caller that reuses an array must expect such a
    // tail.
    ASSERT_TRUE(archive.ReadIntData("three.bin", &five));
    ASSERT_EQ(five.GetNumItems(), 5);
    EXPECT_EQ(five[0], 10);
    EXPECT_EQ(five[2], 30);
    EXPECT_EQ(five[3], 4);
    EXPECT_EQ(five[4], 5);

    XJString s;
    ASSERT_TRUE(archive.ReadDataString("abc.txt", &s));
    EXPECT_STREQ(~s, "abc");
    unsigned int size = 0;
    // The caller owns the returned buffer and releases it with std::free, not with delete.
    uint8_t* raw = archive.ReadDataRaw("abc0.txt", &size);
    ASSERT_NE(raw, nullptr);
    // Three letters and the terminator that WriteDataString stored.
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(raw[3], 0);
    std::free(raw);
    ASSERT_TRUE(archive.ReadDataString("abc0.txt", &s));
    EXPECT_STREQ(~s, "abc");

    // An empty entry empties the array and succeeds; as a string it is none.
    ASSERT_TRUE(archive.ReadIntData("empty.bin", &five));
    EXPECT_EQ(five.GetNumItems(), 0);
    {
        corvex_test::ErrorCapture capture;
        capture.Expect(1253);
        XJString kept("kept");
        // The failed read must leave the target string as it was, so a default put there
        // beforehand survives.
        EXPECT_FALSE(archive.ReadDataString("empty.bin", &kept));
        EXPECT_STREQ(~kept, "kept");
    }
    // An archive object has to be closed before it is opened again; a second Open on an open one
    // fails with 1104.
    archive.Close();

    // Updated in memory: a removed entry is gone, the others stay.
    ASSERT_TRUE(archive.Open(mem, 0));
    ASSERT_TRUE(archive.Delete("abc.txt"));
    ASSERT_TRUE(archive.Close());
    ASSERT_TRUE(archive.Open(mem, 1));
    // A look-up that finds nothing gives -1, while 0 is a valid index. Tests for success therefore
    // have to compare with >= 0.
    EXPECT_EQ(archive.FindFile("abc.txt"), -1);
    EXPECT_GE(archive.FindFile("abc0.txt"), 0);
    archive.Close();
}

// Each row of the table performs one call and names its result, the error code then held and a
// part of its text. After the table come creation of an empty archive and the listing of folders
// and files.
TEST(ZipArchive, EdgeCasesGiveTheirErrors)
{
    corvex_test::TempFolder temp("zip_errors");
    const std::string existing = temp.Path("existing.zip");
    {
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(XJString(existing.c_str()), 2));
        // One file at the root, two in a folder and one in a subfolder. The folder, number and
        // file listings at the end of the test rely on exactly this layout.
        EXPECT_TRUE(archive.WriteDataString("XJF.xml", "x"));
        EXPECT_TRUE(archive.WriteDataString("Database001\\a.bin", "a"));
        EXPECT_TRUE(archive.WriteDataString("Database001\\b.bin", "b"));
        EXPECT_TRUE(archive.WriteDataString("Database001\\Sub\\c.bin", "c"));
        EXPECT_TRUE(archive.Close());
    }
    // Never created, so it serves both as an archive that is not there and as an input file that
    // is not there.
    const std::string missing = temp.Path("missing.zip");
    const std::string created = temp.Path("created.zip");

    struct Case
    {
        const char* what;
        // The lambdas capture nothing and so convert to a plain function pointer. They receive the
        // archive, the path of the existing archive and the path of the missing one, in that
        // order.
        bool (*run)(XJZipArchive&, const std::string&, const std::string&);
        bool result;
        // Zero stands for no error held. Deleting an absent entry from an open archive is such a
        // case: it returns false but is not an error.
        int code;
        const char* text;
    } cases[] = {
        {"open missing for update",
         [](XJZipArchive& a, const std::string&, const std::string& m)
         { return a.Open(m.c_str(), 0); },
         false, 1101, "File name '"},
        {"open missing read-only",
         [](XJZipArchive& a, const std::string&, const std::string& m)
         { return a.Open(m.c_str(), 1); },
         false, 1101, "File name '"},
        {"open blank",
         [](XJZipArchive& a, const std::string&, const std::string&) { return a.Open(" ", 0); },
         false, 1103, ""},
        {"mode 3",
         [](XJZipArchive& a, const std::string& e, const std::string&)
         { return a.Open(e.c_str(), 3); },
         false, 1104, "File still closed after opening it."},
        {"second open",
         [](XJZipArchive& a, const std::string& e, const std::string&)
         { return a.Open(e.c_str(), 1) && !a.Open(e.c_str(), 1) && !a.IsClosed() && false; },
         false, 1104, "The archive is open, close it before opening."},
        {"password on a closed archive",
         [](XJZipArchive& a, const std::string&, const std::string&)
         { return a.SetPassword("pw"); },
         false, 1001, "File is closed"},
        {"find on a closed archive",
         [](XJZipArchive& a, const std::string&, const std::string&)
         { return a.FindFile("XJF.xml") >= 0; },
         false, 1104, "Archive is not open."},
        {"raw write read-only",
         [](XJZipArchive& a, const std::string& e, const std::string&)
         { return !a.Open(e.c_str(), 1) || a.WriteDataRaw("n.bin", "x", 1, false); },
         false, 1254, ""},
        {"xml write read-only",
         [](XJZipArchive& a, const std::string& e, const std::string&)
         {
             XJXmlDocument doc;
             // If Open failed, the expression would be true and differ from the expected false, so
             // a row of this form cannot pass without reaching the call it is about.
             return !a.Open(e.c_str(), 1) || a.WriteXmlFile("n.xml", &doc, true);
         },
         false, 1254, ""},
        {"disk file write read-only",
         [](XJZipArchive& a, const std::string& e, const std::string&)
         { return !a.Open(e.c_str(), 1) || a.WriteFile("n.bin", e.c_str()); },
         false, 1254, ""},
        {"delete read-only",
         [](XJZipArchive& a, const std::string& e, const std::string&)
         { return !a.Open(e.c_str(), 1) || a.Delete("XJF.xml"); },
         false, 1254, ""},
        {"rename read-only",
         [](XJZipArchive& a, const std::string& e, const std::string&)
         { return !a.Open(e.c_str(), 1) || a.Rename("XJF.xml", "Y.xml"); },
         false, 1254, ""},
        {"xml exists without overwrite",
         [](XJZipArchive& a, const std::string& e, const std::string&)
         {
             XJXmlDocument doc;
             // The archive is opened for update, so the existing entry, not a read-only archive,
             // is what causes the refusal.
             return !a.Open(e.c_str(), 0) || a.WriteXmlFile("XJF.xml", &doc, false);
         },
         false, 1102, "Xml file 'XJF.xml' exists in archive, and overwrite flag is not set"},
        {"write missing disk file",
         [](XJZipArchive& a, const std::string& e, const std::string& m)
         { return !a.Open(e.c_str(), 0) || a.WriteFile("n.bin", m.c_str()); },
         false, 1101, "Input file '"},
        {"delete on a closed archive",
         [](XJZipArchive& a, const std::string&, const std::string&)
         { return a.Delete("XJF.xml"); },
         false, 1106, "Unable to delete file 'XJF.xml' in archive"},
        {"read absent entry",
         [](XJZipArchive& a, const std::string& e, const std::string&)
         {
             XJIntArray ints;
             return !a.Open(e.c_str(), 1) || a.ReadIntData("none.bin", &ints);
         },
         false, 1105, ""},
        {"read into null",
         [](XJZipArchive& a, const std::string& e, const std::string&)
         { return !a.Open(e.c_str(), 1) || a.ReadFloatData("XJF.xml", nullptr); },
         false, 1004, "Pointer to destination float array is NULL"},
        {"delete absent entry, no error",
         [](XJZipArchive& a, const std::string& e, const std::string&)
         { return !a.Open(e.c_str(), 0) || a.Delete("none.bin"); },
         false, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        corvex_test::ErrorCapture capture;
        // Lists every nonzero code in the table. A row with a new code needs that code here as
        // well.
        for (int code : {1001, 1004, 1101, 1102, 1103, 1104, 1105, 1106, 1254})
            capture.Allow(code);
        // A fresh archive for each row, so that an error held from one row cannot satisfy the
        // next.
        XJZipArchive archive;
        EXPECT_EQ(c.run(archive, existing, missing), c.result);
        EXPECT_EQ(HeldCode(archive), c.code);
        // The text is searched for as a fragment, because several messages go on with a path that
        // changes from run to run.
        EXPECT_NE(HeldText(archive).find(c.text), std::string::npos) << HeldText(archive);
    }
    // None of the failed attempts, including the open for update, may have created the file.
    EXPECT_FALSE(Exists(missing));

    // Creating makes nothing at the name until the close puts the archive
    // there whole, an archive without entries.
    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(XJString(created.c_str()), 2));
    EXPECT_FALSE(Exists(created));
    EXPECT_TRUE(archive.Close());
    EXPECT_TRUE(Exists(created));
    ASSERT_TRUE(archive.Open(XJString(created.c_str()), 1));
    EXPECT_EQ(archive.FindFile("XJF.xml"), -1);
    // Not finding a name in an open archive leaves no error, unlike the same look-up on a closed
    // archive, which gives 1104.
    EXPECT_EQ(HeldCode(archive), 0);
    // Numbering starts at 1 when no folder with the prefix exists. In the other archive
    // Database001 is taken, so the answer there is 2.
    EXPECT_EQ(archive.GetNextFolderNumber("", "Database"), 1);
    archive.Close();

    // Folders: the empty folder yields the first-level ones.
    ASSERT_TRUE(archive.Open(XJString(existing.c_str()), 1));
    XJStringArray folders;
    EXPECT_TRUE(archive.FindFolders("", false, &folders));
    ASSERT_EQ(folders.GetNumItems(), 1);
    EXPECT_STREQ(~folders[0], "Database001");
    // Emptied before it is used again, so the count below covers the second listing alone.
    folders.Free();
    EXPECT_TRUE(archive.FindFolders("Database001", false, &folders));
    ASSERT_EQ(folders.GetNumItems(), 1);
    // Folders come back as full paths from the root joined with a backslash, whereas the file
    // names below keep the stored forward slash.
    EXPECT_STREQ(~folders[0], "Database001\\Sub");
    EXPECT_EQ(archive.GetNextFolderNumber("", "Database"), 2);
    EXPECT_EQ(archive.GetNextFolderNumber("", "Case"), 1);
    XJStringArray files;
    EXPECT_TRUE(archive.FindFiles("", false, &files));
    // Sorted so that the checks do not depend on the order in which the entries are listed.
    files.Sort(false);
    // Three of the four entries are listed: the root file and the two in Database001. The one in
    // Database001/Sub is not.
    ASSERT_EQ(files.GetNumItems(), 3);
    EXPECT_STREQ(~files[0], "Database001/a.bin");
    EXPECT_STREQ(~files[1], "Database001/b.bin");
    EXPECT_STREQ(~files[2], "XJF.xml");
    XJString folder;
    ASSERT_TRUE(archive.GetEntryFolder(archive.FindFile("Database001\\Sub\\c.bin"), folder));
    EXPECT_STREQ(~folder, "Database001\\Sub");
}

// An archive goes on holding its last error. This test leaves one there and checks that later
// calls judge success by their own outcome rather than by the held code.
TEST(ZipArchive, AnErrorHeldFromAnEarlierCallDoesNotFailLaterOnes)
{
    corvex_test::TempFolder temp("zip_held");
    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(XJString(temp.Path("held.zip").c_str()), 2));
    XJIntArray ints;
    ints.Add(42);
    ASSERT_TRUE(archive.WriteDataInt("a.bin", &ints));
    ASSERT_TRUE(archive.WriteDataInt("b.bin", &ints));
    {
        corvex_test::ErrorCapture capture;
        capture.Expect(1103);
        // A blank name is an error of its own, 1103, and not just a name that is not found.
        EXPECT_EQ(archive.FindFile("  "), -1);
    }
    // Makes sure the old error really is still held; without it the calls below would prove
    // nothing.
    ASSERT_EQ(HeldCode(archive), 1103);
    XJIntArray back;
    // Reads an entry added in the same session, before any Close has written the archive out.
    EXPECT_TRUE(archive.ReadIntData("a.bin", &back));
    ASSERT_EQ(back.GetNumItems(), 1);
    EXPECT_EQ(back[0], 42);
    // Rename and Delete also work on entries that are still pending, and the look-ups below
    // already see the changed names.
    EXPECT_TRUE(archive.Rename("a.bin", "c.bin"));
    EXPECT_TRUE(archive.Delete("b.bin"));
    EXPECT_EQ(archive.FindFile("c.bin") >= 0, true);
    EXPECT_EQ(archive.FindFile("b.bin"), -1);
    EXPECT_TRUE(archive.Close());
}

// Checks that a refused write or rename leaves the entries and the open archive as they were, and
// that a permitted overwrite replaces an entry instead of adding another of the same name.
TEST(ZipArchive, ReplacingAndRenamingKeepEntriesWhenTheLibraryRefuses)
{
    corvex_test::TempFolder temp("zip_replace");
    const std::string path = temp.Path("replace.zip");
    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(XJString(path.c_str()), 2));
    ASSERT_TRUE(archive.WriteDataRaw("a.txt", "first", 5, false));
    ASSERT_TRUE(archive.WriteDataRaw("b.txt", "other", 5, false));
    {
        // A second entry of a name is refused; the first stays as it was.
        corvex_test::ErrorCapture capture;
        capture.Expect(1106);
        EXPECT_FALSE(archive.WriteDataRaw("a.txt", "second", 6, false));
        EXPECT_NE(HeldText(archive).find("Could not add file 'a.txt' to archive"),
                  std::string::npos);
        // Renaming onto a name in use is refused with the same code as a second entry of that
        // name.
        EXPECT_FALSE(archive.Rename("a.txt", "b.txt"));
        EXPECT_EQ(HeldCode(archive), 1106);
    }
    // A refusal does not close the archive, so the caller can go on, as the overwrite on the next
    // line does.
    EXPECT_FALSE(archive.IsClosed());
    EXPECT_TRUE(archive.WriteDataRaw("a.txt", "replaced", 8, true));
    // With overwrite but no data the old entry stays and nothing is added.
    {
        corvex_test::ErrorCapture capture;
        capture.Expect(1106);
        EXPECT_FALSE(archive.WriteDataRaw("a.txt", nullptr, 0, true));
    }
    ASSERT_TRUE(archive.Close());

    ASSERT_TRUE(archive.Open(XJString(path.c_str()), 1));
    XJStringArray names;
    archive.FindFiles("", true, &names);
    // Two names after three successful writes: the overwrite took the place of the first entry.
    EXPECT_EQ(names.GetNumItems(), 2);
    XJString s;
    ASSERT_TRUE(archive.ReadDataString("a.txt", &s));
    EXPECT_STREQ(~s, "replaced");
    ASSERT_TRUE(archive.ReadDataString("b.txt", &s));
    EXPECT_STREQ(~s, "other");
}

// Repeats one overwrite under an allocation probe set to 1, 2, 3 and so on, until a run in which
// the probe reports no failure. After each run the entry must hold either all of the new content
// or all of the old.
TEST(ZipArchive, AnOverwriteThatFailsKeepsTheOldEntry)
{
    const XJRef<XJZipMemFile> memHeld(new XJZipMemFile);
    XJZipMemFile* mem = memHeld.Get();
    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(mem, 2));
    ASSERT_TRUE(archive.WriteDataRaw("a.txt", "old", 3, false));
    int refused = 0;
    for (long n = 1;; ++n)
    {
        // Ends the sweep with a failure if the probe keeps reporting failures, instead of looping
        // for ever.
        ASSERT_LT(n, 500);
        bool ok = false;
        bool failed = false;
        {
            // The probe covers the overwrite alone. Its block ends before the checks, which
            // allocate memory themselves and must not be disturbed.
            corvex_test::AllocationProbe probe(n);
            ok = archive.WriteDataRaw("a.txt", "new content", 11, true);
            // Has to be read while the probe still exists, hence the variable outside the block.
            failed = probe.Failed();
        }
        SCOPED_TRACE("allocation " + std::to_string(n));
        ASSERT_FALSE(archive.IsClosed());
        XJString s;
        ASSERT_TRUE(archive.ReadDataString("a.txt", &s));
        // The return value and the content must agree: true with the old text, or false with the
        // new, would both be wrong.
        EXPECT_STREQ(~s, ok ? "new content" : "old");
        // No allocation failed this time, so n has passed the last one that the overwrite makes.
        // The call must then succeed, and the sweep is complete.
        if (!failed)
        {
            ASSERT_TRUE(ok);
            break;
        }
        // An overwrite may succeed in spite of a failed allocation, so only those that returned
        // false are counted.
        refused += ok ? 0 : 1;
        if (ok)
        {
            // Puts the old content back after such a success; otherwise the next round could not
            // tell old from new.
            ASSERT_TRUE(archive.WriteDataRaw("a.txt", "old", 3, true));
        }
    }
    // At least one overwrite must really have been refused, or the sweep never tested the path it
    // is meant for.
    EXPECT_GT(refused, 0);
    ASSERT_TRUE(archive.Close());
    ASSERT_TRUE(archive.Open(mem, 1));
    XJStringArray names;
    archive.FindFiles("", true, &names);
    EXPECT_EQ(names.GetNumItems(), 1);
    archive.Close();
}

// Makes the final write impossible by removing the folder while the archive is open, then checks
// that Close reports the failure.
TEST(ZipArchive, CloseThatCannotWriteTheArchiveFailsWithAWriteError)
{
    corvex_test::TempFolder temp("zip_close");
    const std::string dir = temp.Path("gone");
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    const std::string path = dir + "/a.zip";
    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(XJString(path.c_str()), 2));
    ASSERT_TRUE(archive.WriteDataRaw("a.txt", "data", 4, false));
    // The folder goes, and the archive's temporary in it.
    EXPECT_FALSE(Exists(path));
    std::error_code removed;
    // remove_all counts what it removes. Two means the folder and one file in it, and as the
    // archive's own name does not exist yet, that file is the temporary.
    ASSERT_EQ(std::filesystem::remove_all(dir, removed), 2u) << removed.message();
    corvex_test::ErrorCapture capture;
    capture.Expect(1106);
    EXPECT_FALSE(archive.Close());
    // The archive counts as closed even though Close failed, so the pending changes are gone and
    // calling Close again cannot save them.
    EXPECT_TRUE(archive.IsClosed());
    EXPECT_NE(HeldText(archive).find("Error returned from file access library : "),
              std::string::npos);
}

// Writes two entries under a password, examines them with the ZIP library directly, then reads
// them with no password, a wrong one and the right one.
TEST(ZipArchive, EncryptedEntriesUseAes256AndNeedTheRightPassword)
{
    // The second argument asks for support in encrypting, not only in decrypting. A library built
    // without it would make every later check meaningless.
    ASSERT_TRUE(zip_encryption_method_supported(ZIP_EM_AES_256, 1));
    corvex_test::TempFolder temp("zip_aes");
    const std::string path = temp.Path("secret.zip");
    XJIntArray ints;
    for (int v : {5, 6, 7})
        ints.Add(v);
    {
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(XJString(path.c_str()), 2));
        ASSERT_TRUE(archive.SetPassword("right"));
        ASSERT_TRUE(archive.WriteDataInt("Data\\ints.bin", &ints));
        ASSERT_TRUE(archive.WriteDataString("Data\\text.txt", "secret text"));
        ASSERT_TRUE(archive.Close());
    }
    // The library alone sees AES-256 on every entry, and no plain text.
    {
        int error = 0;
        // Opens without a password. ZIP encryption covers the content of entries, not the
        // directory, so the count and the method can still be read.
        zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
        ASSERT_NE(z, nullptr);
        ASSERT_EQ(zip_get_num_entries(z, 0), 2);
        for (zip_uint64_t i = 0; i < 2; ++i)
        {
            zip_stat_t st;
            ASSERT_EQ(zip_stat_index(z, i, 0, &st), 0);
            EXPECT_EQ(st.encryption_method, ZIP_EM_AES_256);
        }
        // Nothing was changed, so the handle is dropped without the writing that zip_close stands
        // for.
        zip_discard(z);
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::string bytes(4096, '\0');
        // Cut to the bytes really read, so the search does not run over the unused rest of the
        // buffer.
        bytes.resize(std::fread(&bytes[0], 1, bytes.size(), f));
        std::fclose(f);
        EXPECT_EQ(bytes.find("secret text"), std::string::npos);
    }
    struct Case
    {
        const char* password;
        bool reads;
    } cases[] = {{nullptr, false}, {"wrong", false}, {"right", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.password ? c.password : "no password");
        corvex_test::ErrorCapture capture;
        capture.Allow(1105);
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(XJString(path.c_str()), 1));
        EXPECT_TRUE(archive.HasEncryptedEntries());
        if (c.password)
        {
            ASSERT_TRUE(archive.SetPassword(c.password));
        }
        XJIntArray back;
        // A marker value. After a failed read the array must still hold exactly this one item.
        back.Add(99);
        EXPECT_EQ(archive.ReadIntData("Data\\ints.bin", &back), c.reads);
        if (c.reads)
        {
            EXPECT_TRUE(back == ints);
            EXPECT_EQ(capture.Count(1105), 0);
        }
        else
        {
            ASSERT_EQ(back.GetNumItems(), 1);
            EXPECT_EQ(back[0], 99);
            // Failing to decrypt closes the archive. Entries with malformed image or XML content
            // fail with the same code but leave it open.
            EXPECT_TRUE(archive.IsClosed());
            EXPECT_EQ(HeldCode(archive), 1105);
            EXPECT_GE(capture.Count(1105), 1);
            // The library's message is looked for in the full description of the error, which
            // holds more than the record's own text.
            const std::string all = ~archive.GetErrorRecord()->GetDescription(false, -1);
            EXPECT_NE(all.find("Error returned from file access library : "), std::string::npos)
                << all;
            // The same source opens again, read-only as before.
            ASSERT_TRUE(archive.Reopen());
            // Reopen was given neither a path nor a mode, so both must come from the earlier Open.
            EXPECT_TRUE(archive.IsReadOnly());
            EXPECT_STREQ(~archive.GetFileName(), path.c_str());
            // Replaces the missing or wrong password before the entry is read again.
            ASSERT_TRUE(archive.SetPassword("right"));
            EXPECT_TRUE(archive.ReadIntData("Data\\ints.bin", &back));
            EXPECT_TRUE(back == ints);
        }
    }
}

// Writes the same 4000 bytes before and after the level is set to zero, then lets the ZIP library
// say how each entry was stored.
TEST(ZipArchive, CompressionLevelZeroStoresEntries)
{
    corvex_test::TempFolder temp("zip_level");
    const std::string path = temp.Path("level.zip");
    const std::string text(4000, 'z');
    {
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(XJString(path.c_str()), 2));
        ASSERT_TRUE(archive.WriteDataRaw("packed.txt", text.data(), 4000, false));
        // Takes effect for entries written from here on. The one added before stays deflated,
        // although both reach the disk in the same Close.
        archive.SetCompression(0, 7, 65536);
        ASSERT_TRUE(archive.WriteDataRaw("stored.txt", text.data(), 4000, false));
        ASSERT_TRUE(archive.Close());
    }
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(z, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat(z, "packed.txt", 0, &st), 0);
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    // 4000 equal bytes deflate to very little, while the stored entry below keeps its full 4000.
    EXPECT_LT(st.comp_size, 200u);
    ASSERT_EQ(zip_stat(z, "stored.txt", 0, &st), 0);
    EXPECT_EQ(st.comp_method, ZIP_CM_STORE);
    EXPECT_EQ(st.comp_size, 4000u);
    zip_discard(z);
}

// Two names with equal hashes, only one of them stored, show that a hash match alone does not
// count as a find.
TEST(ZipArchive, HashLookUpComparesTheStoredName)
{
    const std::pair<std::string, std::string> names = CollidingNames();
    ASSERT_NE(names.first, names.second);
    corvex_test::TempFolder temp("zip_hash");
    const std::string path = temp.Path("hash.zip");
    {
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(XJString(path.c_str()), 2));
        // The order of writing fixes the indices the test relies on: 0 for this entry, 1 for the
        // colliding name and 2 for the last.
        ASSERT_TRUE(archive.WriteDataRaw("first.bin", "1", 1, false));
        ASSERT_TRUE(archive.WriteDataRaw(names.first.c_str(), "2", 1, false));
        ASSERT_TRUE(archive.WriteDataRaw("Data\\last.bin", "3", 1, false));
        ASSERT_TRUE(archive.Close());
    }
    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(XJString(path.c_str()), 1));
    // Found before the table is built, to have an index that the hashed look-up must reproduce.
    const int present = archive.FindFile(names.first.c_str());
    ASSERT_EQ(present, 1);
    archive.BuildHashTable();
    corvex_test::ErrorCapture capture;
    capture.Expect(1001);
    EXPECT_EQ(archive.FindFile(names.first.c_str()), present);
    EXPECT_EQ(archive.FindFile("Data\\last.bin"), 2);
    // This name hashes like the entry at index 1. Without comparing the stored name the look-up
    // would return 1.
    EXPECT_EQ(archive.FindFile(names.second.c_str()), -1);
    EXPECT_EQ(archive.FindFile("nothing.bin"), -1);
}

// A raw entry is a width and a height of four bytes each, followed by three bytes for every pixel.
// The rows give headers that match the data, ask for too much or make no sense.
TEST(ZipArchive, RawImageHeadersMustDescribePixelsTheEntryHolds)
{
    const XJRef<XJZipMemFile> memHeld(new XJZipMemFile);
    XJZipMemFile* mem = memHeld.Get();
    struct Case
    {
        const char* name;
        // Fixed 32-bit types, since the fields are copied byte for byte into the entry's header.
        int32_t width;
        int32_t height;
        // Bytes after the 8-byte header. 2 x 2 pixels need 12, so 11 is one short; -1 x -4 also
        // gives 12 if the signs are ignored; 0x40000000 squared times 3 wraps to 0 in 32 bits; -5
        // leaves an entry of 3 bytes, less than the header itself.
        int pixelBytes;
        bool reads;
    } cases[] = {
        {"exact.raw", 2, 2, 12, true},
        {"short.raw", 2, 2, 11, false},
        {"zero.raw", 0, 5, 12, false},
        {"negative.raw", -1, -4, 12, false},
        {"overflow.raw", 0x40000000, 0x40000000, 12, false},
        {"header.raw", 1, 1, -5, false},
    };
    {
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(mem, 2));
        for (const Case& c : cases)
        {
            // Never smaller than the header, so both copies below fit. The resize afterwards makes
            // the final length, which for -5 cuts into the header.
            std::vector<uint8_t> bytes(8 + std::max(c.pixelBytes, 0), 0x55);
            std::memcpy(&bytes[0], &c.width, 4);
            std::memcpy(&bytes[4], &c.height, 4);
            bytes.resize(static_cast<size_t>(8 + c.pixelBytes));
            ASSERT_TRUE(
                archive.WriteDataRaw(c.name, bytes.data(), static_cast<int>(bytes.size()), false));
        }
        ASSERT_TRUE(archive.Close());
    }
    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(mem, 1));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        corvex_test::ErrorCapture capture;
        capture.Allow(1105);
        XJRGBImage image;
        // A 1 x 1 image is there beforehand, so a refused read can be seen to leave its width
        // unchanged.
        FillImage(image, 1, 1, 3);
        EXPECT_EQ(archive.ReadImage(c.name, &image), c.reads);
        if (c.reads)
        {
            EXPECT_EQ(image.GetWidth(), 2);
            // Index 11 is the last of the 12 pixel bytes, so the data was copied to its end.
            EXPECT_EQ(image.GetData()[11], 0x55);
        }
        else
        {
            EXPECT_EQ(HeldCode(archive), 1105);
            EXPECT_EQ(image.GetWidth(), 1);
        }
        // Bad content concerns one entry only; the archive stays open and the next row reads from
        // it.
        EXPECT_FALSE(archive.IsClosed());
    }
    archive.Close();
}

// The entries are written without a terminator and end in either a bracket or a line feed, so the
// parser must not rely on the last byte. Two broken entries check the error report.
TEST(ZipArchive, XmlEntriesParseWhateverTheirLastByteAndReportParseErrors)
{
    const XJRef<XJZipMemFile> memHeld(new XJZipMemFile);
    XJZipMemFile* mem = memHeld.Get();
    {
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(mem, 2));
        ASSERT_TRUE(archive.WriteDataRaw("gt.xml", "<A x=\"1\"/>", 10, false));
        ASSERT_TRUE(archive.WriteDataRaw("nl.xml", "<A x=\"2\"/>\n", 11, false));
        ASSERT_TRUE(archive.WriteDataRaw("bad.xml", "<A><B></A>", 10, false));
        std::string deep;
        // 100,000 elements opened and none closed. A parser that recurses uses stack for each
        // level, so the depth has to be limited and reported rather than followed to the end.
        for (int i = 0; i < 100000; ++i)
            deep += "<a>";
        ASSERT_TRUE(
            archive.WriteDataRaw("deep.xml", deep.data(), static_cast<int>(deep.size()), false));
        ASSERT_TRUE(archive.Close());
    }
    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(mem, 1));
    struct Case
    {
        const char* name;
        const char* x;
    } cases[] = {{"gt.xml", "1"}, {"nl.xml", "2"}};
    for (const Case& c : cases)
    {
        XJXmlDocument doc(false);
        ASSERT_TRUE(archive.ReadXmlFile(c.name, &doc)) << c.name;
        ASSERT_NE(doc.GetRootElement(""), nullptr);
        EXPECT_STREQ(doc.GetRootElement("A")->Attribute("x"), c.x);
    }
    corvex_test::ErrorCapture capture;
    capture.Expect(1105);
    XJXmlDocument doc(false);
    EXPECT_FALSE(archive.ReadXmlFile("bad.xml", &doc));
    // The message names both the parser's error and the entry, so a failure can be traced to one
    // of many XML files.
    EXPECT_NE(HeldText(archive).find("TinyXML error code"), std::string::npos);
    EXPECT_NE(HeldText(archive).find("'bad.xml'"), std::string::npos);
    XJXmlDocument deep(false);
    EXPECT_FALSE(archive.ReadXmlFile("deep.xml", &deep));
    EXPECT_NE(HeldText(archive).find("nested deeper"), std::string::npos);
    EXPECT_FALSE(archive.IsClosed());
    archive.Close();
}

// Compares the stored text byte by byte, which pins the declaration, the tab indent, the escaping
// and the line ends.
TEST(ZipArchive, WrittenXmlIsPrintedWithTabsAndReplacedOnOverwrite)
{
    const XJRef<XJZipMemFile> memHeld(new XJZipMemFile);
    XJZipMemFile* mem = memHeld.Get();
    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(mem, 2));
    XJXmlDocument* doc = MakeDocument();
    ASSERT_TRUE(archive.WriteXmlFile("Main.xml", doc, false));
    // Changed between the two writes, so the text read back shows which of them the archive kept.
    doc->RootElement()->SetAttribute("Name", "second");
    ASSERT_TRUE(archive.WriteXmlFile("Main.xml", doc, true));
    delete doc;
    ASSERT_TRUE(archive.Close());
    ASSERT_TRUE(archive.Open(mem, 1));
    unsigned int size = 0;
    char* text = reinterpret_cast<char*>(archive.ReadDataRaw("Main.xml", &size));
    ASSERT_NE(text, nullptr);
    // Built from the given size rather than up to a zero byte, so a terminator stored with the
    // text would make the comparison fail.
    const std::string printed(text, size);
    std::free(text);
    // MakeDocument links no declaration itself, yet the stored text begins with one.
    EXPECT_EQ(printed, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                       "<Root Name=\"second\">\n"
                       "\t<Child>text &lt;1&gt;</Child>\n"
                       "</Root>\n");
    archive.Close();
}

// Moves one archive through a byte array, a second memory file, a disk file and back, then uses
// memory files as the target and the source of single entries.
TEST(ZipArchive, MemoryFilesCarryArchivesBetweenArraysFilesAndEntries)
{
    corvex_test::TempFolder temp("zip_mem");
    const XJRef<XJZipMemFile> memHeld(new XJZipMemFile);
    XJZipMemFile* mem = memHeld.Get();
    {
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(mem, 2));
        ASSERT_TRUE(archive.WriteDataRaw("one.txt", "payload", 7, false));
        ASSERT_TRUE(archive.Close());
    }
    // Through a byte array into a second memory file and a disk file.
    XJUbyteArray bytes;
    // The names are seen from the memory file: ReadArray copies its content out to the array, and
    // WriteArray sets its content from one.
    ASSERT_TRUE(mem->ReadArray(&bytes));
    ASSERT_EQ(static_cast<size_t>(bytes.GetNumItems()), mem->GetLength());
    const XJRef<XJZipMemFile> copyHeld(new XJZipMemFile);
    XJZipMemFile* copy = copyHeld.Get();
    ASSERT_TRUE(copy->WriteArray(&bytes));
    const std::string path = temp.Path("copy.zip");
    ASSERT_TRUE(copy->WriteToFile(path.c_str()));
    const XJRef<XJZipMemFile> loadedHeld(new XJZipMemFile);
    XJZipMemFile* loaded = loadedHeld.Get();
    ASSERT_TRUE(loaded->ReadFromFile(path.c_str()));
    EXPECT_EQ(loaded->GetLength(), mem->GetLength());

    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(loaded, 1));
    const XJRef<XJZipMemFile> outHeld(new XJZipMemFile);
    XJZipMemFile* out = outHeld.Get();
    XJUbyteArray prefix;
    for (char c : std::string("head:"))
        prefix.Add(static_cast<uint8_t>(c));
    // Content put there first shows that ExtractFile adds at the end: 5 bytes of prefix and 7 of
    // payload.
    ASSERT_TRUE(out->WriteArray(&prefix));
    ASSERT_TRUE(archive.ExtractFile(archive.FindFile("one.txt"), out));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out->GetData()), out->GetLength()),
              "head:payload");
    archive.Close();

    // A borrowed buffer opens read-only, and the disk file added as an entry.
    std::vector<uint8_t> borrowed(mem->GetData(), mem->GetData() + mem->GetLength());
    const XJRef<XJZipMemFile> attachedHeld(new XJZipMemFile);
    XJZipMemFile* attached = attachedHeld.Get();
    // The vector owns the bytes, so it must outlive every use of the memory file attached to it.
    attached->Attach(borrowed.data(), static_cast<unsigned int>(borrowed.size()));
    ASSERT_TRUE(archive.Open(attached, 1));
    XJString s;
    ASSERT_TRUE(archive.ReadDataString("one.txt", &s));
    EXPECT_STREQ(~s, "payload");
    archive.Close();

    ASSERT_TRUE(archive.Open(XJString(path.c_str()), 0));
    // Adds the archive's own file as an entry of itself. Changes are written out only in Close, so
    // the entry holds the file as it was before this update.
    ASSERT_TRUE(archive.WriteFile("copy\\self.zip", path.c_str()));
    // The source comes first and the entry name second, the reverse of WriteFile.
    ASSERT_TRUE(archive.WriteMemFile(out, "out.bin"));
    ASSERT_TRUE(archive.Close());
    ASSERT_TRUE(archive.Open(XJString(path.c_str()), 1));
    unsigned int size = 0;
    uint8_t* self = archive.ReadDataRaw("copy/self.zip", &size);
    ASSERT_NE(self, nullptr);
    // The length of the original archive, without the entries added in the session that stored it.
    EXPECT_EQ(size, mem->GetLength());
    EXPECT_EQ(std::memcmp(self, mem->GetData(), size), 0);
    std::free(self);
    ASSERT_TRUE(archive.ReadDataString("out.bin", &s));
    EXPECT_STREQ(~s, "head:payload");
    archive.Close();

    // A new archive left without entries is still an archive.
    const XJRef<XJZipMemFile> emptyHeld(new XJZipMemFile);
    XJZipMemFile* empty = emptyHeld.Get();
    ASSERT_TRUE(archive.Open(empty, 2));
    ASSERT_TRUE(archive.Close());
    // Only the end record is left, which is 22 bytes long.
    EXPECT_EQ(empty->GetLength(), 22u);
    ASSERT_TRUE(archive.Open(empty, 0));
    ASSERT_TRUE(archive.WriteDataRaw("late.txt", "x", 1, false));
    ASSERT_TRUE(archive.Delete("late.txt"));
    ASSERT_TRUE(archive.Close());
    // Adding an entry and deleting it again leads back to the same bare end record, not to a
    // missing or empty file.
    EXPECT_EQ(empty->GetLength(), 22u);
    ASSERT_TRUE(archive.Open(empty, 1));
    archive.Close();

}

// The engine must read a compression method that none of its own writes here choose, going by what
// the entry itself declares.
TEST(ZipArchive, Bzip2EntriesWrittenByTheLibraryRead)
{
    corvex_test::TempFolder temp("zip_bzip2");
    const std::string path = temp.Path("bz.zip");
    // Declared outside the block because the library does not copy the buffer and reads it only in
    // zip_close.
    const std::string text(5000, 'q');
    {
        int error = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(z, nullptr);
        // The extra byte stores the terminator, as WriteDataString does. The final 0 tells the
        // library not to free the buffer, which belongs to the string.
        zip_source_t* src = zip_source_buffer(z, text.c_str(), text.size() + 1, 0);
        const zip_int64_t i = zip_file_add(z, "dir/bz.txt", src, 0);
        ASSERT_GE(i, 0);
        // The method is set on the entry after it is added, through the index that zip_file_add
        // returned. The compression itself happens in zip_close.
        ASSERT_EQ(zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_BZIP2, 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(XJString(path.c_str()), 1));
    XJString s;
    ASSERT_TRUE(archive.ReadDataString("dir\\bz.txt", &s)) << HeldText(archive);
    EXPECT_EQ(std::string(~s), text);
}

namespace test_zip_archive
{
// Entry names other readers find in the bytes.
std::vector<std::string> NamesSeenByTheLibrary(const uint8_t* data, size_t length)
{
    // Names are returned in index order, so a test can compare the whole list at once.
    std::vector<std::string> names;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(data, length, 0, &error);
    // The consistency flag makes the library check the directory against the entries, so leftover
    // or damaged structure makes the open fail.
    zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!z)
    {
        // The library takes the source over only when opening succeeds; after a failure it still
        // belongs to this function.
        if (src)
            zip_source_free(src);
        zip_error_fini(&error);
        // A marker instead of an empty list, because an empty list is the proper answer for an
        // archive without entries.
        names.push_back("<unreadable>");
        return names;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        names.push_back(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    // Also releases the source that the handle took over.
    zip_discard(z);
    zip_error_fini(&error);
    return names;
}
} // namespace test_zip_archive

// Updates an archive in a borrowed buffer so that it becomes shorter, and checks that the reported
// length shrinks with it. Old bytes after the new end could otherwise be taken for part of the
// archive.
TEST(ZipArchive, RewritingABorrowedBufferLeavesNoOldTail)
{
    const std::string big(5000, 'a');
    const XJRef<XJZipMemFile> memHeld(new XJZipMemFile);
    XJZipMemFile* mem = memHeld.Get();
    {
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(mem, 2));
        // Stored without compression, as 5000 equal letters would otherwise shrink to almost
        // nothing and leave no long tail to test.
        archive.SetCompression(0, 7, 65536);
        ASSERT_TRUE(archive.WriteDataRaw("a.txt", big.data(), static_cast<unsigned>(big.size()),
                                         false));
        ASSERT_TRUE(archive.WriteDataRaw("b.txt", "bee", 3, false));
        ASSERT_TRUE(archive.Close());
    }
    // Kept as a copy, because each of the two updates below needs the full archive to start from.
    const std::vector<uint8_t> original(mem->GetData(), mem->GetData() + mem->GetLength());
    ASSERT_GT(original.size(), 5000u);

    // One entry of two deleted: the shorter archive is all that is read.
    std::vector<uint8_t> borrowed(original);
    const XJRef<XJZipMemFile> attachedHeld(new XJZipMemFile);
    XJZipMemFile* attached = attachedHeld.Get();
    attached->Attach(borrowed.data(), static_cast<unsigned int>(borrowed.size()));
    {
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(attached, 0));
        ASSERT_TRUE(archive.Delete("a.txt"));
        ASSERT_TRUE(archive.Close());
    }
    // Only the three-byte entry and its directory remain of more than 5000 bytes.
    EXPECT_LT(attached->GetLength(), 1000u);
    EXPECT_EQ(NamesSeenByTheLibrary(attached->GetData(), attached->GetLength()),
              std::vector<std::string>{"b.txt"});

    // Both deleted: the buffer holds the empty archive.
    std::vector<uint8_t> second(original);
    attached->Attach(second.data(), static_cast<unsigned int>(second.size()));
    {
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(attached, 0));
        ASSERT_TRUE(archive.Delete("a.txt"));
        ASSERT_TRUE(archive.Delete("b.txt"));
        ASSERT_TRUE(archive.Close());
    }
    EXPECT_EQ(attached->GetLength(), 22u);
    EXPECT_TRUE(NamesSeenByTheLibrary(attached->GetData(), attached->GetLength()).empty());

    // A shorter array replaces a longer content whole.
    XJUbyteArray shortBytes;
    for (char c : std::string("PK"))
        shortBytes.Add(static_cast<uint8_t>(c));
    // The content need not be an archive: two bytes are taken as they are and nothing of the
    // former archive remains behind them.
    ASSERT_TRUE(mem->WriteArray(&shortBytes));
    EXPECT_EQ(mem->GetLength(), 2u);
    XJUbyteArray back;
    ASSERT_TRUE(mem->ReadArray(&back));
    EXPECT_EQ(back.GetNumItems(), 2);
}

// Uses one archive object for two files after building a hash table for the first, to check that
// the table does not answer for the second.
TEST(ZipArchive, AReopenedArchiveIsLookedUpInItsOwnNames)
{
    corvex_test::TempFolder temp("zip_rehash");
    const std::string first = temp.Path("first.zip");
    const std::string second = temp.Path("second.zip");
    // The first element spells out its type so that the list can be deduced; the second is
    // converted to it. The names are written in order, which fixes their indices.
    for (const auto& [path, names] :
         {std::pair<std::string, std::vector<std::string>>{first, {"a.bin", "b.bin"}},
          {second, {"b.bin", "c.bin", "d.bin"}}})
    {
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(XJString(path.c_str()), 2));
        for (const std::string& name : names)
            ASSERT_TRUE(archive.WriteDataRaw(name.c_str(), "x", 1, false));
        ASSERT_TRUE(archive.Close());
    }
    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(XJString(first.c_str()), 1));
    archive.BuildHashTable();
    // This name has index 1 here and 0 in the second file, so an answer from the old table would
    // be noticed.
    EXPECT_EQ(archive.FindFile("b.bin"), 1);
    ASSERT_TRUE(archive.Close());
    ASSERT_TRUE(archive.Open(XJString(second.c_str()), 1));
    EXPECT_EQ(archive.FindFile("b.bin"), 0);
    EXPECT_EQ(archive.FindFile("d.bin"), 2);
    // Present only in the first file. Any index at all would come from the table built for that
    // one.
    EXPECT_EQ(archive.FindFile("a.bin"), -1);
    ASSERT_TRUE(archive.Close());
    // Closed, nothing is found from a table left behind.
    corvex_test::ErrorCapture capture;
    capture.Expect(1104);
    // The entry exists in the file just closed, so only the closed state can be the reason for -1.
    EXPECT_EQ(archive.FindFile("c.bin"), -1);
}
