// The pictures of the Objects, Result and Set entries: each entry shows its
// own 16 x 16 picture, and the pictures show their roles (the star that marks
// a new object, the fringe bands, the sets' grey parts).
#include <gtest/gtest.h>

#include "main_window_test.h"

#include <QAction>
#include <QColor>
#include <QIcon>
#include <QImage>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test_menu_strip_icons
{

class MenuStripIcons : public main_window_test::MainWindowTest
{
  protected:
    // The entries carry no object name: the one action with this menu text.
    QAction* Entry(const char* menuText)
    {
        QAction* found = nullptr;
        int count = 0;
        for (QAction* action : m_window->findChildren<QAction*>())
            if (action->text() == QString::fromLatin1(menuText))
            {
                found = action;
                ++count;
            }
        EXPECT_EQ(count, 1) << menuText;
        return found;
    }
    QImage Picture(const char* menuText)
    {
        QAction* action = Entry(menuText);
        if (!action || action->icon().isNull())
            return QImage();
        return action->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    }
};

enum Hue
{
    kOther,
    kRed,
    kGreen,
    kGrey,
    kYellow
};

Hue HueOf(QRgb pixel)
{
    if (qAlpha(pixel) == 0)
        return kOther;
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    if (r == g && g == b && r > 60 && r < 200)
        return kGrey;
    if (r > g + 80 && r > b + 80)
        return kRed;
    if (g > r + 60 && g > b + 60)
        return kGreen;
    if (r > 180 && g > 160 && b < 80)
        return kYellow;
    return kOther;
}

int CountHue(const QImage& image, Hue hue, int firstRow = 0)
{
    int n = 0;
    for (int y = firstRow; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += HueOf(image.pixel(x, y)) == hue;
    return n;
}

const char* const kObjects[] = {"New Cutplane",
                                "New Iso-Surface",
                                "New Iso-Volume",
                                "New Particle Trace",
                                "New Particle Trace Box",
                                "New Annotation: Note",
                                "New Annotation: Distance measurement",
                                "New Annotation: Angle measurement"};
const char* const kResults[] = {"Show &Filled Contours", "Show &Vectors", "Show &Displacements"};
const char* const kSets[] = {"Show &Whole Model", "Show &Visible Sets", "Show &Complement",
                             "Show &Set Colors"};

TEST_F(MenuStripIcons, EveryEntryShowsAPictureOfItsOwn)
{
    std::vector<const char*> entries(std::begin(kObjects), std::end(kObjects));
    entries.insert(entries.end(), std::begin(kResults), std::end(kResults));
    entries.insert(entries.end(), std::begin(kSets), std::end(kSets));
    std::vector<std::pair<std::string, QImage>> seen;
    for (const char* entry : entries)
    {
        const QImage picture = Picture(entry);
        ASSERT_FALSE(picture.isNull()) << entry;
        EXPECT_EQ(picture.size(), QSize(16, 16)) << entry;
        bool drawn = false;
        for (int y = 0; y < 16 && !drawn; ++y)
            for (int x = 0; x < 16 && !drawn; ++x)
                drawn = qAlpha(picture.pixel(x, y)) != 0;
        EXPECT_TRUE(drawn) << entry;
        for (const auto& earlier : seen)
            EXPECT_NE(picture, earlier.second) << entry << " and " << earlier.first;
        seen.emplace_back(entry, picture);
    }
    // The other Result entries have none.
    for (const char* entry : {"Scalar Node &Average Results", "Show Scalar &Min/Max Values"})
    {
        QAction* action = Entry(entry);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->icon().isNull()) << entry;
    }
}

TEST_F(MenuStripIcons, NewObjectsCarryTheYellowStarInTheirCorner)
{
    for (const char* entry : kObjects)
    {
        const QImage picture = Picture(entry);
        ASSERT_FALSE(picture.isNull()) << entry;
        int star = 0;
        for (int y = 0; y < 5; ++y)
            for (int x = 11; x < 16; ++x)
                star += HueOf(picture.pixel(x, y)) == kYellow;
        EXPECT_GE(star, 4) << entry;
    }
    // Below the star, the iso-surface is a green blob, the iso-volume a red one.
    const QImage surface = Picture("New Iso-Surface");
    const QImage volume = Picture("New Iso-Volume");
    EXPECT_GT(CountHue(surface, kGreen, 5), 40);
    EXPECT_EQ(CountHue(surface, kRed, 5), 0);
    EXPECT_GT(CountHue(volume, kRed, 5), 40);
    EXPECT_EQ(CountHue(volume, kGreen, 5), 0);
}

TEST_F(MenuStripIcons, ResultPicturesShowBandsArrowsAndAGreenCube)
{
    const QImage fringes = Picture(kResults[0]);
    ASSERT_FALSE(fringes.isNull());
    // Bands: several colours, stacked from top to bottom.
    std::set<QRgb> colours;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const QRgb pixel = fringes.pixel(x, y);
            if (qAlpha(pixel) != 0 && pixel != qRgb(0, 0, 0))
                colours.insert(pixel);
        }
    EXPECT_GE(colours.size(), 4u);
    EXPECT_GT(CountHue(Picture(kResults[1]), kRed), 10);
    const QImage displaced = Picture(kResults[2]);
    EXPECT_GT(CountHue(displaced, kGreen), 40);
    EXPECT_EQ(CountHue(displaced, kRed), 0);
}

TEST_F(MenuStripIcons, SetPicturesGreyTheHiddenPartsOfOneModel)
{
    const QImage whole = Picture(kSets[0]);
    const QImage visible = Picture(kSets[1]);
    const QImage complement = Picture(kSets[2]);
    const QImage colours = Picture(kSets[3]);
    ASSERT_FALSE(whole.isNull());
    ASSERT_FALSE(visible.isNull());
    ASSERT_FALSE(complement.isNull());
    ASSERT_FALSE(colours.isNull());
    EXPECT_GT(CountHue(whole, kRed), 20);
    EXPECT_GT(CountHue(whole, kGreen), 20);
    EXPECT_EQ(CountHue(whole, kGrey), 0);
    // Pixel by pixel: visible sets keep the green parts and grey the red
    // ones, the complement the other way round.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const Hue part = HueOf(whole.pixel(x, y));
            const Hue shown = HueOf(visible.pixel(x, y));
            const Hue other = HueOf(complement.pixel(x, y));
            if (part == kRed)
            {
                EXPECT_EQ(shown, kGrey) << x << "," << y;
                EXPECT_EQ(other, kRed) << x << "," << y;
            }
            else if (part == kGreen)
            {
                EXPECT_EQ(shown, kGreen) << x << "," << y;
                EXPECT_EQ(other, kGrey) << x << "," << y;
            }
            else
            {
                EXPECT_EQ(visible.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
                EXPECT_EQ(complement.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
            }
        }
    // Set colours: the same parts in colours of their own, none grey.
    EXPECT_EQ(CountHue(colours, kGrey), 0);
    std::set<QRgb> partColours;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (HueOf(whole.pixel(x, y)) != kOther)
                partColours.insert(colours.pixel(x, y));
    EXPECT_GE(partColours.size(), 3u);
}

} // namespace test_menu_strip_icons
