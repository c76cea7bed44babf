// The program's own icon and cursor maps, and the handles that the menus,
// tool bars, trees and views take their pictures from.
#ifndef NGICONMAPS_H
#define NGICONMAPS_H

#include "XJQIconMaps.h"

extern const XJQIconMap g_NGIconMap1;
extern const XJQIconMap g_NGIconMap3;
extern const XJQIconMap g_NGIconMap8;
extern const XJQIconMap g_NGIconMap9;

// Map 1 to 10; null for any other number.
const XJQIconMap* NGGetIconMap(int number);
// The handles the maps define; a tile without one gives a null map, which
// turns into an empty pixmap, icon or the default cursor.
XJQIconHandle NGGetIconHandle(int map, int tile);
XJQIconSetHandle NGGetIconSetHandle(int map, int tile);
// The cursors of map 9.
XJQCursorHandle NGGetCursorHandle(int tile);

// File menu.
constexpr XJQIconSetHandle kNGIconFileOpenAnalysis{&g_NGIconMap1, 0, -1};
constexpr XJQIconSetHandle kNGIconFileOpenWorkspace{&g_NGIconMap1, 1, -1};
constexpr XJQIconSetHandle kNGIconFileSaveWorkspace{&g_NGIconMap1, 2, -1};
constexpr XJQIconSetHandle kNGIconFileAddFile{&g_NGIconMap1, 3, -1};
constexpr XJQIconSetHandle kNGIconFileSecondary{&g_NGIconMap1, 4, -1};
constexpr XJQIconSetHandle kNGIconFileReload{&g_NGIconMap1, 5, -1};
constexpr XJQIconSetHandle kNGIconFileRemote{&g_NGIconMap1, 6, -1};
constexpr XJQIconSetHandle kNGIconFileCommandFile{&g_NGIconMap1, 10, -1};

// View menu.
constexpr XJQIconSetHandle kNGIconViewPerspective{&g_NGIconMap3, 0, -1};
constexpr XJQIconSetHandle kNGIconViewLinked{&g_NGIconMap3, 1, -1};
constexpr XJQIconSetHandle kNGIconViewWalk{&g_NGIconMap3, 2, -1};
constexpr XJQIconSetHandle kNGIconViewOutline{&g_NGIconMap3, 3, -1};
constexpr XJQIconSetHandle kNGIconViewAutoRotPoint{&g_NGIconMap3, 4, -1};
constexpr XJQIconSetHandle kNGIconViewSetRotPoint{&g_NGIconMap3, 5, -1};
constexpr XJQIconSetHandle kNGIconViewShowRotPoint{&g_NGIconMap3, 6, -1};
constexpr XJQIconSetHandle kNGIconViewObjectSelect{&g_NGIconMap3, 7, -1};
constexpr XJQIconSetHandle kNGIconViewPickNode{&g_NGIconMap3, 8, -1};
constexpr XJQIconSetHandle kNGIconViewPickElement{&g_NGIconMap3, 9, -1};
constexpr XJQIconSetHandle kNGIconViewPickElementNode{&g_NGIconMap3, 11, -1};
constexpr XJQIconSetHandle kNGIconViewPickPolygon{&g_NGIconMap3, 12, -1};
constexpr XJQIconSetHandle kNGIconViewPickCoordinate{&g_NGIconMap3, 13, -1};
constexpr XJQIconSetHandle kNGIconViewContinuousPick{&g_NGIconMap3, 14, -1};
constexpr XJQIconSetHandle kNGIconViewToggleSelect{&g_NGIconMap3, 15, -1};
constexpr XJQIconSetHandle kNGIconViewRubberbandParts{&g_NGIconMap3, 16, -1};
constexpr XJQIconSetHandle kNGIconViewFrameModel{&g_NGIconMap3, 17, -1};
constexpr XJQIconSetHandle kNGIconViewRubberbandZoom{&g_NGIconMap3, 18, -1};
constexpr XJQIconSetHandle kNGIconViewPick{&g_NGIconMap3, 19, -1};
constexpr XJQIconSetHandle kNGIconViewFullScreen{&g_NGIconMap3, 20, -1};
constexpr XJQIconSetHandle kNGIconViewStereo{&g_NGIconMap3, 21, -1};
// The six layouts, in the order "1", "2V", "2H", "3V", "3H", "4".
constexpr int kNGIconFirstLayoutTile = 22;

#endif
