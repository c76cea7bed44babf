// Joins a numbered series of single-image GIF files into one looping GIF89a
// animation. Frame data is copied, never re-encoded: only the headers and
// control blocks are written anew.
#ifndef XJOANIMATEDGIF_H
#define XJOANIMATEDGIF_H

#include "XJOString.h"

#include <cstdio>

class XJProgress;

// pattern: the frame file names, with exactly one integer conversion for the
// frame number (from 0) and "%%" for a percent sign; anything else is 1004.
// delay in hundredths of a second. 0 on success, else the engine error code:
// 1002 out of memory, 1004 bad pattern, 1102 output not created, 1104 frame
// not opened, 1105 frame without image or with a broken code stream, 1106
// output not written, 2001 cancelled. The output is written whole through
// XJOutputFile (refused by its guard: 1102); on any failure what stood at
// its name stays.
int XJSaveAnimatedGIF(const XJString& pattern, int count, bool loopForever, int loopCount,
                      bool transparent, int transparentIndex, int delay,
                      const XJString& outputFileName, XJProgress* progress);

// Appends one frame; the first frame also gives the screen descriptor and
// the looping block.
int XJGifMergeImage(FILE* output, const XJString& frameFileName, bool first);

#endif
