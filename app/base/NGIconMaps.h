// The program's own icon and cursor maps, and the handles that the menus,
// tool bars, trees and views take their pictures from.
#ifndef NGICONMAPS_H
#define NGICONMAPS_H

#include "XJQIconMaps.h"

extern const XJQIconMap g_NGIconMap1;
extern const XJQIconMap g_NGIconMap2;
extern const XJQIconMap g_NGIconMap3;
extern const XJQIconMap g_NGIconMap4;
extern const XJQIconMap g_NGIconMap5;
extern const XJQIconMap g_NGIconMap6;
extern const XJQIconMap g_NGIconMap7;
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
constexpr XJQIconSetHandle kNGIconFileExportXJFx{&g_NGIconMap1, 11, -1};
constexpr XJQIconSetHandle kNGIconFileExportXJF{&g_NGIconMap1, 12, -1};
constexpr XJQIconSetHandle kNGIconFileExportImage{&g_NGIconMap1, 13, -1};
constexpr XJQIconSetHandle kNGIconFileExportHTML{&g_NGIconMap1, 25, -1};
constexpr XJQIconSetHandle kNGIconFileExportSTL{&g_NGIconMap1, 26, -1};
constexpr XJQIconSetHandle kNGIconFileExportVRML{&g_NGIconMap1, 27, -1};
constexpr XJQIconSetHandle kNGIconFileExportUNV{&g_NGIconMap1, 28, -1};
constexpr XJQIconSetHandle kNGIconFileSendToCloud{&g_NGIconMap1, 29, -1};
constexpr XJQIconSetHandle kNGIconFileCopyToClipboard{&g_NGIconMap1, 30, -1};
constexpr XJQIconSetHandle kNGIconFileNewRepository{&g_NGIconMap1, 31, -1};
constexpr XJQIconSetHandle kNGIconFileOpenRepository{&g_NGIconMap1, 32, -1};
constexpr XJQIconSetHandle kNGIconFileCapture{&g_NGIconMap1, 33, -1};
constexpr XJQIconSetHandle kNGIconFileQuickCapture{&g_NGIconMap1, 34, -1};
constexpr XJQIconSetHandle kNGIconFilePrint{&g_NGIconMap1, 35, -1};
constexpr XJQIconSetHandle kNGIconFileExportAnimation{&g_NGIconMap1, 36, -1};

// Animation menu: the set-ups of all states and of cut planes share a
// picture, as do those of mode shapes and particle traces.
constexpr XJQIconSetHandle kNGIconAnimSetup{&g_NGIconMap2, 0, -1};
constexpr XJQIconSetHandle kNGIconAnimModeShapeSetup{&g_NGIconMap2, 1, -1};
constexpr XJQIconSetHandle kNGIconAnimStepBwd{&g_NGIconMap2, 2, -1};
constexpr XJQIconSetHandle kNGIconAnimPlayBwd{&g_NGIconMap2, 3, -1};
constexpr XJQIconSetHandle kNGIconAnimStop{&g_NGIconMap2, 4, -1};
constexpr XJQIconSetHandle kNGIconAnimPlay{&g_NGIconMap2, 5, -1};
constexpr XJQIconSetHandle kNGIconAnimStepFwd{&g_NGIconMap2, 6, -1};
constexpr XJQIconSetHandle kNGIconAnimCycle{&g_NGIconMap2, 7, -1};
constexpr XJQIconSetHandle kNGIconAnimFlipbook{&g_NGIconMap2, 8, -1};

// Case menu: the five draw styles in the order of their values, then the
// mesh lines and the freeze node entries.
constexpr int kNGIconFirstDrawStyleTile = 0;
constexpr XJQIconSetHandle kNGIconCaseMesh{&g_NGIconMap4, 5, -1};
constexpr XJQIconSetHandle kNGIconCaseOutlineMesh{&g_NGIconMap4, 6, -1};
constexpr XJQIconSetHandle kNGIconCaseFreezeNode{&g_NGIconMap4, 7, -1};
constexpr XJQIconSetHandle kNGIconCaseUnfreezeNode{&g_NGIconMap4, 8, -1};

// Objects menu: each new object, in the strip's order.
constexpr XJQIconSetHandle kNGIconObjectsNote{&g_NGIconMap6, 0, -1};
constexpr XJQIconSetHandle kNGIconObjectsDistance{&g_NGIconMap6, 1, -1};
constexpr XJQIconSetHandle kNGIconObjectsAngle{&g_NGIconMap6, 2, -1};
constexpr XJQIconSetHandle kNGIconObjectsCutplane{&g_NGIconMap6, 3, -1};
constexpr XJQIconSetHandle kNGIconObjectsParticleTrace{&g_NGIconMap6, 4, -1};
constexpr XJQIconSetHandle kNGIconObjectsParticleTraceBox{&g_NGIconMap6, 5, -1};
constexpr XJQIconSetHandle kNGIconObjectsIsoSurface{&g_NGIconMap6, 6, -1};
constexpr XJQIconSetHandle kNGIconObjectsIsoVolume{&g_NGIconMap6, 7, -1};

// Result menu.
constexpr XJQIconSetHandle kNGIconResultFringes{&g_NGIconMap7, 0, -1};
constexpr XJQIconSetHandle kNGIconResultVectors{&g_NGIconMap7, 1, -1};
constexpr XJQIconSetHandle kNGIconResultDisplacements{&g_NGIconMap7, 2, -1};

// Set menu.
constexpr XJQIconSetHandle kNGIconSetWholeModel{&g_NGIconMap5, 0, -1};
constexpr XJQIconSetHandle kNGIconSetVisibleSets{&g_NGIconMap5, 1, -1};
constexpr XJQIconSetHandle kNGIconSetComplement{&g_NGIconMap5, 2, -1};
constexpr XJQIconSetHandle kNGIconSetSetColors{&g_NGIconMap5, 3, -1};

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
