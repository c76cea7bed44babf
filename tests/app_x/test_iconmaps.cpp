// The program's icon and cursor maps: strip sizes, the tiles cut from
// them, the handles the maps define and the cursors' hot spots.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGIconMaps.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>

namespace test_iconmaps
{
// The strip of a map, decoded whole from its XPM text. An unknown map number gives a null image,
// so a size comparison fails with a message instead of following a null pointer.
QImage Strip(int map)
{
    const XJQIconMap* icons = NGGetIconMap(map);
    return icons ? QImage(icons->xpm) : QImage();
}

TEST(IconMaps, StripsHaveTheirSizesAndTileLayouts)
{
    APP_TEST_REQUIRE_APP();
    // The strip widths fix the tile counts: map 1 has 624 / 16 = 39 tiles, numbered 0 to 38, and
    // map 10 has 600 / 100 = 6. Map 8 is the odd one: sixteen tiles of 79 need 1264 columns and
    // the strip has 1263.
    const struct
    {
        int map, width, height, tileWidth, tileHeight, maskRed;
    } maps[] = {{1, 624, 16, 16, 16, 192},  {2, 144, 16, 16, 16, 192}, {3, 464, 16, 16, 16, 192},
                {4, 208, 16, 16, 16, 192},  {5, 64, 16, 16, 16, 192},  {6, 128, 16, 16, 16, 192},
                {7, 240, 16, 16, 16, 192},  {8, 1263, 71, 79, 71, 255}, {9, 352, 32, 32, 32, 192},
                {10, 600, 100, 100, 100, 255}};
    for (const auto& m : maps)
    {
        const XJQIconMap* icons = NGGetIconMap(m.map);
        // Fatal, because the lines below read through the pointer.
        ASSERT_NE(icons, nullptr) << m.map;
        EXPECT_EQ(Strip(m.map).size(), QSize(m.width, m.height)) << m.map;
        EXPECT_EQ(icons->iconWidth, m.tileWidth) << m.map;
        EXPECT_EQ(icons->iconHeight, m.tileHeight) << m.map;
        EXPECT_EQ(icons->spacing, 0) << m.map;
        EXPECT_EQ(icons->transparentRed, m.maskRed) << m.map;
    }
    // The numbers on either side of the range 1 to 10 must give null.
    EXPECT_EQ(NGGetIconMap(0), nullptr);
    EXPECT_EQ(NGGetIconMap(11), nullptr);
}

TEST(IconMaps, LastTileOfMapEightUsesTheCommonRectangle)
{
    APP_TEST_REQUIRE_APP();
    const QImage strip = Strip(8);
    ASSERT_EQ(strip.width(), 1263);
    // Tile 15 covers columns 1185 to 1263 of a strip whose last column is 1262, so it is one
    // column short.
    const XJQIconHandle last = NGGetIconHandle(8, 15);
    ASSERT_EQ(last.strip, &g_NGIconMap8);
    // Converted to ARGB32 so that the transparency can be read per pixel, whatever format the
    // pixmap gives.
    const QImage tile = XJQPixmapFromXPM(last).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(tile.size(), QSize(79, 71));
    // Tile 15 starts at 15 * 79; its columns are the strip's columns
    // there, and its last column, beyond the strip, is empty.
    int drawn = 0;
    for (int y = 0; y < 71; ++y)
    {
        // Stops at 77, which is strip column 1262; reading column 78 here would go past the strip.
        for (int x = 0; x < 78; ++x)
        {
            const QRgb source = strip.pixel(15 * 79 + x, y);
            // White is this map's mask colour. The alpha byte is cut off before the comparison, so
            // the strip's own alpha has no say.
            const bool mask = (source & 0xffffff) == 0xffffff;
            ASSERT_EQ(qAlpha(tile.pixel(x, y)), mask ? 0 : 255) << x << "," << y;
            if (!mask)
            {
                ++drawn;
                EXPECT_EQ(tile.pixel(x, y) & 0xffffff, source & 0xffffff);
            }
        }
        EXPECT_EQ(qAlpha(tile.pixel(78, y)), 0) << y;
    }
    // A tile of mask colour alone would pass the loop without comparing any picture.
    EXPECT_GT(drawn, 0);
}

TEST(IconMaps, HandlesExistForTheDefinedTilesOnly)
{
    APP_TEST_REQUIRE_APP();
    const struct
    {
        // Icon sets and single icons are defined separately: tile 0 of map 1 has both, tile 6 a
        // set alone, tile 21 an icon alone, and tile 7 neither.
        int map, tile;
        bool iconSet, icon;
    } cases[] = {{1, 0, true, true},   {1, 6, true, false},   {1, 7, false, false},
                 {1, 14, false, false}, {1, 20, false, false}, {1, 21, false, true},
                 {1, 38, true, false},  {1, 39, false, false}, {3, 10, false, false},
                 {3, 23, false, false}, {3, 28, true, false},  {7, 13, false, false},
                 {7, 14, true, false},  {8, 15, false, true},   {8, 16, false, false},
                 {10, 5, false, true},  {2, -1, false, false}};
    for (const auto& c : cases)
    {
        const XJQIconSetHandle set = NGGetIconSetHandle(c.map, c.tile);
        EXPECT_EQ(set.strip != nullptr, c.iconSet) << c.map << "/" << c.tile;
        EXPECT_EQ(set.disabledIndex, -1);
        // A handle without a strip must still be accepted here and give a null icon.
        EXPECT_EQ(XJQMakeIconSet(set).isNull(), !c.iconSet) << c.map << "/" << c.tile;
        EXPECT_EQ(NGGetIconHandle(c.map, c.tile).strip != nullptr, c.icon)
            << c.map << "/" << c.tile;
    }
    // The menus' icons come from tiles that have pictures.
    for (const XJQIconSetHandle& handle :
         {kNGIconFileOpenAnalysis, kNGIconViewPerspective, kNGIconViewStereo})
        EXPECT_FALSE(XJQMakeIconSet(handle).isNull()) << handle.index;
}

TEST(IconMaps, CursorHotSpots)
{
    APP_TEST_REQUIRE_APP();
    const struct
    {
        int tile;
        QPoint hotSpot;
    } cases[] = {{0, {9, 9}},   {2, {9, 9}},   {3, {16, 16}}, {6, {16, 16}},
                 {7, {10, 10}}, {10, {10, 10}}};
    for (const auto& c : cases)
    {
        const XJQCursorHandle handle = NGGetCursorHandle(c.tile);
        ASSERT_EQ(handle.strip, &g_NGIconMap9);
        const QCursor cursor = XJQCursorFromXPM(handle);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << c.tile;
        EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << c.tile;
        EXPECT_EQ(cursor.hotSpot(), c.hotSpot) << c.tile;
    }
    // A hot spot of -1, -1 lands in the middle of the tile.
    const XJQCursorHandle centred = NGGetCursorHandle(4);
    // The handle keeps the -1 as it is; the middle is worked out when the cursor is made, 32 / 2 =
    // 16 each way.
    EXPECT_EQ(centred.hotX, -1);
    EXPECT_EQ(centred.hotY, -1);
    EXPECT_EQ(XJQCursorFromXPM(centred).hotSpot(), QPoint(16, 16));
    // The cursor strip is 352 wide, so its 32-pixel tiles are 0 to 10, and 11 is the first number
    // past the end.
    EXPECT_EQ(NGGetCursorHandle(11).strip, nullptr);
}
} // namespace test_iconmaps
