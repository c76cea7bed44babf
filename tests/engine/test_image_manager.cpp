/*
 * Exercises XJDataImageManager, a list of reference-counted images that gives them ids, names and
 * positions. The tests add, replace and remove small named images, then compare the ids in order,
 * each image's own position and the manager's change count. Ownership is followed through
 * reference counts and a global count of live images, so an image that is leaked or freed too
 * early shows up.
 */
#include "XJODataImageManager.h"
#include "XJORef.h"
#include "XJOTrace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_image_manager
{

namespace ImgMgrTest
{
// Shared by the tests in this file, so an image leaked by one test also upsets the totals expected
// in later ones.
int g_liveImages = 0;

// The base destructor is virtual, so the count also falls when the manager deletes an image
// through an XJRGBImage pointer.
class CountedImage : public XJRGBImage
{
  public:
    CountedImage() { ++g_liveImages; }
    ~CountedImage() override { --g_liveImages; }
};

// The image starts with a reference count of zero. It belongs to the caller until a manager or an
// XJRef takes it, and must be deleted by hand if neither does. An id of -1 means not numbered yet.
XJRGBImage* Image(int id, const char* name)
{
    XJRGBImage* image = new CountedImage;
    image->SetID(id);
    image->SetFileName(name);
    return image;
}

std::vector<int> Ids(const XJDataImageManager& m)
{
    std::vector<int> ids;
    // -99 stands for an empty position, which keeps it apart from the -1 of an image without an
    // id.
    for (int i = 0; i < m.GetNumImages(); ++i)
        ids.push_back(m.GetImage(i) ? m.GetImage(i)->GetID() : -99);
    return ids;
}

// Each held image knows its position.
void ExpectIndicesInStep(const XJDataImageManager& m)
{
    for (int i = 0; i < m.GetNumImages(); ++i)
    {
        if (m.GetImage(i))
        {
            EXPECT_EQ(m.GetImage(i)->GetManagerIndex(), i);
        }
    }
}
} // namespace ImgMgrTest

using namespace ImgMgrTest;

TEST(ImgMgr, NewImage)
{
    XJRGBImage image;
    EXPECT_EQ(image.GetID(), -1);
    EXPECT_EQ(image.GetManagerIndex(), -1);
    EXPECT_EQ(image.GetSize().first, 0);
    EXPECT_EQ(image.GetSize().second, 0);
    EXPECT_EQ(image.GetDataConst(), nullptr);
    // 2 x 1 pixels of three bytes, so index 5 below is the last byte copied.
    const uint8_t pixels[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(image.SetFromRGBData(pixels, 2, 1));
    EXPECT_EQ(image.GetSize().first, 2);
    EXPECT_EQ(image.GetDataConst()[5], 6);
    EXPECT_GT(image.GetChangeCount(), 0);
    EXPECT_FALSE(image.SetFromRGBData(nullptr, 2, 1));
}

// The next id is the lowest one not held, whatever the order of the images: 3, 0, 1 leaves 2, and
// a lone 5 leaves 0.
TEST(ImgMgr, NextFreeIdTable)
{
    struct Case
    {
        std::vector<int> held;
        int next;
    } cases[] = {
        {{}, 0}, {{0, 1, 3}, 2}, {{1, 2}, 0}, {{0, 1, 2}, 3}, {{3, 0, 1}, 2}, {{5}, 0},
    };
    for (const Case& c : cases)
    {
        XJDataImageManager m;
        for (int id : c.held)
            ASSERT_GE(m.AddImage(Image(id, "")), 0);
        EXPECT_EQ(m.GetNextFreeID(), c.next) << "held " << c.held.size();
    }
    // The managers went out of scope inside the loop, so their images must be gone by now.
    EXPECT_EQ(g_liveImages, 0);
}

TEST(ImgMgr, ImageWithoutIdOrNameGetsBoth)
{
    XJDataImageManager m;
    // A name of blanks counts as no name and is replaced by one made from the id.
    XJRGBImage* image = Image(-1, " \t");
    EXPECT_EQ(m.AddImage(image), 0);
    EXPECT_EQ(image->GetID(), 0);
    EXPECT_STREQ(~image->GetFileName(), "ID:0");
    EXPECT_EQ(image->GetManagerIndex(), 0);
    EXPECT_EQ(XJRefCountClass::GetRefCount(image), 1);
    EXPECT_EQ(m.FindImage(XJString("ID:0")), image);
    EXPECT_EQ(m.GetImageByID(0), image);
}

TEST(ImgMgr, RefusedImagesStayTheCallers)
{
    XJDataImageManager m;
    ASSERT_EQ(m.AddImage(Image(-1, "tex")), 0);
    const int changes = m.GetChangeCount();

    // The id is given before the name is checked, so a refused image comes back numbered 1 but
    // without position or reference. The caller still has to delete it.
    XJRGBImage* sameName = Image(-1, "tex");
    EXPECT_EQ(m.AddImage(sameName), -1);
    // Numbered all the same.
    EXPECT_EQ(sameName->GetID(), 1);
    EXPECT_EQ(sameName->GetManagerIndex(), -1);
    EXPECT_EQ(XJRefCountClass::GetRefCount(sameName), 0);
    delete sameName;

    // The reverse case: the name is filled in although the id is already held.
    XJRGBImage* sameId = Image(0, "");
    EXPECT_EQ(m.AddImage(sameId), -1);
    EXPECT_STREQ(~sameId->GetFileName(), "ID:0");
    delete sameId;

    EXPECT_EQ(m.GetChangeCount(), changes);
    EXPECT_EQ(m.GetNumImages(), 1);
}

TEST(ImgMgr, RemovalRenumbersAndFreesTheId)
{
    XJDataImageManager m;
    for (const char* name : {"a", "b", "c"})
        m.AddImage(Image(-1, name));
    XJRGBImage* c = m.GetImage(2);
    const int changes = m.GetChangeCount();
    // RemoveImage takes an id, RemoveImageAt a position. Removing id 1 moves c from position 2 to
    // 1 but leaves its id at 2.
    EXPECT_EQ(m.RemoveImage(1), 1);
    EXPECT_EQ(m.GetChangeCount(), changes + 1);
    EXPECT_EQ(c->GetManagerIndex(), 1);
    // The freed id 1 is handed out again while the image goes to the end, so ids need not ascend
    // with positions.
    XJRGBImage* d = Image(-1, "d");
    EXPECT_EQ(m.AddImage(d), 2);
    EXPECT_EQ(d->GetID(), 1);
    EXPECT_EQ(Ids(m), std::vector<int>({0, 2, 1}));
    ExpectIndicesInStep(m);
    EXPECT_EQ(g_liveImages, 3);

    const int before = m.GetChangeCount();
    EXPECT_EQ(m.RemoveImage(42), 0);
    // With three images left, position 3 is one past the end; neither it nor -1 may count as a
    // change.
    EXPECT_EQ(m.RemoveImageAt(3), 0);
    EXPECT_EQ(m.RemoveImageAt(-1), 0);
    EXPECT_EQ(m.GetChangeCount(), before);
}

TEST(ImgMgr, RemoveAllCountsOnce)
{
    XJDataImageManager m;
    // Emptying an empty manager is not a change; emptying one with two images counts as one
    // change, not two.
    m.RemoveAllImages();
    EXPECT_EQ(m.GetChangeCount(), 0);
    m.AddImage(Image(-1, "a"));
    m.AddImage(Image(-1, "b"));
    const int changes = m.GetChangeCount();
    EXPECT_EQ(m.RemoveAllImages(), 1);
    EXPECT_EQ(m.GetChangeCount(), changes + 1);
    EXPECT_EQ(m.GetNumImages(), 0);
    EXPECT_EQ(g_liveImages, 0);
}

TEST(ImgMgr, RemoveImagesByListPassesOverUnknownIds)
{
    XJDataImageManager m;
    for (const char* name : {"a", "b", "c", "d"})
        m.AddImage(Image(-1, name));
    XJIntArray ids;
    ids.Add(3);
    ids.Add(17);
    ids.Add(0);
    // The list holds ids. 17 is unknown, yet 3 and 0 are still removed and the call reports
    // success.
    EXPECT_EQ(m.RemoveImages(&ids), 1);
    EXPECT_EQ(Ids(m), std::vector<int>({1, 2}));
    ExpectIndicesInStep(m);
}

TEST(ImgMgr, UniqueNames)
{
    XJDataImageManager m;
    EXPECT_STREQ(~m.GetUniqueName(XJString("tex")), "tex");
    m.AddImage(Image(-1, "tex"));
    m.AddImage(Image(-1, "tex_2"));
    // The suffix counts up from 2 until the name is free: tex and tex_2 are held, so tex_3. Case
    // matters, so Tex is free as it stands.
    EXPECT_STREQ(~m.GetUniqueName(XJString("tex")), "tex_3");
    EXPECT_STREQ(~m.GetUniqueName(XJString("Tex")), "Tex");
}

TEST(ImgMgr, ReleasedImageSurvivesWithAnotherHolder)
{
    // This reference keeps the image alive through the removal below; without it the checks that
    // follow would read a deleted object.
    XJRef<XJRGBImage> image(Image(-1, "logo"));
    {
        XJDataImageManager m;
        m.AddImage(image.Get());
        EXPECT_EQ(XJRefCountClass::GetRefCount(image.Get()), 2);
        m.RemoveImageAt(0);
        EXPECT_EQ(XJRefCountClass::GetRefCount(image.Get()), 1);
        EXPECT_EQ(image->GetManagerIndex(), -1);
        m.AddImage(image.Get());
    }
    // The manager's destructor let it go as well.
    EXPECT_EQ(image->GetManagerIndex(), -1);
    EXPECT_EQ(g_liveImages, 1);
    image.Reset();
    EXPECT_EQ(g_liveImages, 0);
}

TEST(ImgMgr, SetImageReplacesOrPointsToTheHolder)
{
    XJDataImageManager m;
    m.AddImage(Image(-1, "a"));
    m.AddImage(Image(-1, "b"));
    // Keeps b alive after it is replaced, so its position and count can still be read.
    const XJRef<XJRGBImage> old(m.GetImage(1));

    XJRGBImage* c = Image(-1, "c");
    int changes = m.GetChangeCount();
    // Success returns the position plus one, here 1 + 1; a position outside the list returns -1,
    // as at the end of this test.
    EXPECT_EQ(m.SetImage(1, c), 2);
    EXPECT_EQ(m.GetChangeCount(), changes + 1);
    // Numbered while b still held 1.
    EXPECT_EQ(c->GetID(), 2);
    EXPECT_EQ(c->GetManagerIndex(), 1);
    EXPECT_EQ(old->GetManagerIndex(), -1);
    EXPECT_EQ(XJRefCountClass::GetRefCount(old.Get()), 1);

    // An image whose id is held: the holder's position, nothing changed.
    XJRGBImage* dup = Image(0, "dup");
    changes = m.GetChangeCount();
    EXPECT_EQ(m.SetImage(1, dup), 0);
    EXPECT_EQ(m.GetImage(1), c);
    EXPECT_EQ(m.GetChangeCount(), changes);
    delete dup;

    // The same image again only counts a change.
    EXPECT_EQ(m.SetImage(1, c), 2);
    EXPECT_EQ(m.GetChangeCount(), changes + 1);
    EXPECT_EQ(XJRefCountClass::GetRefCount(c), 1);

    EXPECT_EQ(m.SetImage(2, c), -1);
}

TEST(ImgMgr, SetNumImagesGrowsWithEmptyPositions)
{
    XJDataImageManager m;
    m.AddImage(Image(-1, "a"));
    m.AddImage(Image(-1, "b"));
    // The new positions hold null, so the searches by name and for a free id have to step over
    // them.
    ASSERT_EQ(m.SetNumImages(4), 1);
    EXPECT_EQ(Ids(m), std::vector<int>({0, 1, -99, -99}));
    EXPECT_EQ(m.GetImageIndexByName(XJString("b")), 1);
    EXPECT_EQ(m.GetImageIndexByName(XJString("zzz")), -1);
    EXPECT_EQ(m.GetNextFreeID(), 2);

    // An empty position can be filled.
    XJRGBImage* c = Image(-1, "c");
    EXPECT_EQ(m.SetImage(3, c), 4);
    EXPECT_EQ(c->GetManagerIndex(), 3);

    // Shrinking releases what lies beyond the new size: b at position 1 and c at position 3.
    ASSERT_EQ(m.SetNumImages(1), 1);
    EXPECT_EQ(Ids(m), std::vector<int>({0}));
    EXPECT_EQ(g_liveImages, 1);
}

TEST(ImgMgr, DumpListsEveryPosition)
{
    // In this style the child process starts the test program afresh and runs this test up to the
    // exit statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = ::testing::TempDir() + "corvex_image_dump.txt";
    // Text left by an earlier run must not satisfy the comparison below.
    std::remove(path.c_str());
    // The trace file is set in a child process, so the other tests keep their own trace output.
    // The statement has to end in exit, or the check fails; exit does not destroy the local
    // manager. The parent reads the file after the child has ended.
    EXPECT_EXIT(
        {
            XJTraceSetFileName(XJString(path.c_str()));
            XJDataImageManager m;
            XJRGBImage* image = new XJRGBImage;
            image->SetFileName("wood.png");
            const uint8_t pixels[12] = {};
            image->SetFromRGBData(pixels, 2, 2);
            m.AddImage(image);
            m.SetNumImages(2);
            m.Dump();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string out = text.str();
    // Searches instead of comparing the whole file, so other trace text around the dump does no
    // harm. The unnumbered image was given id 0, and the empty position is still listed.
    EXPECT_NE(out.find(">>>>XJDataImageManager (2 images)\n"
                       ">>>>------------------------------------\n"
                       "#0: id=0,  name='wood.png',  size=2x2,  refcount=1\n"
                       "#1: <NULL>\n"),
              std::string::npos)
        << out;
    std::remove(path.c_str());
}

} // namespace test_image_manager
