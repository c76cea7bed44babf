#include "NGIconMaps.h"

#include <initializer_list>

// The strips are drawn by icons/make_icons.py.
#include "icons/ng_icon_map_01.xpm"
#include "icons/ng_icon_map_02.xpm"
#include "icons/ng_icon_map_03.xpm"
#include "icons/ng_icon_map_04.xpm"
#include "icons/ng_icon_map_05.xpm"
#include "icons/ng_icon_map_06.xpm"
#include "icons/ng_icon_map_07.xpm"
#include "icons/ng_icon_map_08.xpm"
#include "icons/ng_icon_map_09.xpm"
#include "icons/ng_icon_map_10.xpm"

const XJQIconMap g_NGIconMap1 = {ng_icon_map_01, 16, 16, 0, 192, 192, 192};
const XJQIconMap g_NGIconMap2 = {ng_icon_map_02, 16, 16, 0, 192, 192, 192};
const XJQIconMap g_NGIconMap3 = {ng_icon_map_03, 16, 16, 0, 192, 192, 192};
const XJQIconMap g_NGIconMap4 = {ng_icon_map_04, 16, 16, 0, 192, 192, 192};
const XJQIconMap g_NGIconMap5 = {ng_icon_map_05, 16, 16, 0, 192, 192, 192};
const XJQIconMap g_NGIconMap6 = {ng_icon_map_06, 16, 16, 0, 192, 192, 192};
const XJQIconMap g_NGIconMap7 = {ng_icon_map_07, 16, 16, 0, 192, 192, 192};
// Sixteen tiles of 79 columns in a strip of 1263: the last tile is cut
// like the others and its last column lies outside the strip.
const XJQIconMap g_NGIconMap8 = {ng_icon_map_08, 79, 71, 0, 255, 255, 255};
const XJQIconMap g_NGIconMap9 = {ng_icon_map_09, 32, 32, 0, 192, 192, 192};

namespace ng_icon_maps
{
const XJQIconMap kMap10 = {ng_icon_map_10, 100, 100, 0, 255, 255, 255};

struct Range
{
    int first;
    int last;
};

bool InRanges(int tile, std::initializer_list<Range> ranges)
{
    for (const Range& range : ranges)
        if (tile >= range.first && tile <= range.last)
            return true;
    return false;
}

// The tiles each map gives icon-set handles for.
bool HasIconSet(int map, int tile)
{
    switch (map)
    {
    case 1:
        return InRanges(tile, {{0, 6}, {10, 13}, {15, 19}, {25, 38}});
    case 2:
        return InRanges(tile, {{0, 8}});
    case 3:
        return InRanges(tile, {{0, 9}, {11, 22}, {25, 28}});
    case 4:
        return InRanges(tile, {{0, 12}});
    case 5:
        return InRanges(tile, {{0, 3}});
    case 6:
        return InRanges(tile, {{0, 7}});
    case 7:
        return InRanges(tile, {{0, 12}, {14, 14}});
    default:
        return false;
    }
}

// The tiles each map gives plain icon handles for.
bool HasIcon(int map, int tile)
{
    switch (map)
    {
    case 1:
        return InRanges(tile, {{0, 0}, {15, 19}, {21, 24}});
    case 8:
        return InRanges(tile, {{0, 15}});
    case 10:
        return InRanges(tile, {{0, 5}});
    default:
        return false;
    }
}
} // namespace ng_icon_maps

const XJQIconMap* NGGetIconMap(int number)
{
    switch (number)
    {
    case 1:
        return &g_NGIconMap1;
    case 2:
        return &g_NGIconMap2;
    case 3:
        return &g_NGIconMap3;
    case 4:
        return &g_NGIconMap4;
    case 5:
        return &g_NGIconMap5;
    case 6:
        return &g_NGIconMap6;
    case 7:
        return &g_NGIconMap7;
    case 8:
        return &g_NGIconMap8;
    case 9:
        return &g_NGIconMap9;
    case 10:
        return &ng_icon_maps::kMap10;
    default:
        return nullptr;
    }
}

XJQIconHandle NGGetIconHandle(int map, int tile)
{
    if (!ng_icon_maps::HasIcon(map, tile))
        return XJQIconHandle{nullptr, tile};
    return XJQIconHandle{NGGetIconMap(map), tile};
}

XJQIconSetHandle NGGetIconSetHandle(int map, int tile)
{
    if (!ng_icon_maps::HasIconSet(map, tile))
        return XJQIconSetHandle{nullptr, tile, -1};
    return XJQIconSetHandle{NGGetIconMap(map), tile, -1};
}

XJQCursorHandle NGGetCursorHandle(int tile)
{
    // Arrows point from their top left; the marks have their spot in the
    // middle; the magnifier's lens centre is its spot.
    if (tile >= 0 && tile <= 2)
        return XJQCursorHandle{&g_NGIconMap9, tile, 9, 9};
    if (tile >= 3 && tile <= 6)
        return XJQCursorHandle{&g_NGIconMap9, tile, -1, -1};
    if (tile >= 7 && tile <= 10)
        return XJQCursorHandle{&g_NGIconMap9, tile, 10, 10};
    return XJQCursorHandle{nullptr, tile, 0, 0};
}
