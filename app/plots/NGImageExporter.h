// Pictures of what the user sees, drawn off screen: one view at any size
// with its colours swapped for the time of the drawing, or every view of
// the main window's layout joined into one image in the on-screen
// arrangement; the default sizes of both; and the saving of a picture
// under a name the user gave. All static; main thread only.
#ifndef NGIMAGEEXPORTER_H
#define NGIMAGEEXPORTER_H

#include "XJOValueTypes.h"

class XJColor;
class XJQRGBImage;
class XJRGBImage;
class XJString;
class XJView;

class NGImageExporter
{
  public:
    // Slots by position: top left, top right, bottom left, bottom right.
    enum
    {
        kTL = 0,
        kTR = 1,
        kBL = 2,
        kBR = 3
    };

    static bool GetImageSize(bool allViewports, XJIntPair& size);
    // The file a picture saved under the name in the format ends up in: a
    // name without extension gets the format's, as the image writer adds it.
    static XJString ImageFileName(const XJString& fileName, const XJString& format);
    // Saves the picture (top row first) in the format into ImageFileName:
    // refused when an open database reads that file, and put in place only
    // once the whole picture was written, so a failure leaves the file that
    // stood there. False with the reason in the error text, and the
    // refusal alone (when given) in its own.
    static bool SaveImage(XJQRGBImage* image, const XJString& fileName, const XJString& format,
                          XJString* error, XJString* refusal = nullptr);
    // Why the view cannot be drawn: it is missing, on no screen, or holds
    // no model and no plot. Empty when it can.
    static XJString WhyNotDrawn(const XJView* view);
    // Why a picture of every view is not written to the file: no viewport
    // of the window holds a view.
    static XJString NoViewDrawnText(const XJString& fileName);
    // Whether the plain grey of an empty view is the view's picture: it
    // holds nothing to draw, or there is no main window to show any view.
    // A view the window leaves off screen has no picture at all.
    static bool GreyStandsFor(const XJView* view);
    // False with the reason when the view is missing, hidden or empty.
    static bool RenderView(XJRGBImage* image, XJView* view, const XJIntPair* size,
                           const XJColor* textColor, const XJColor* backgroundColor,
                           XJString* error);
    // The number of layout slots holding a view, 0 for none (the image
    // untouched), -1 on failure.
    static int RenderViewports(XJRGBImage* image, const XJIntPair* size, int gap,
                               const XJColor* textColor, const XJColor* backgroundColor,
                               XJString* error);
    // slotSizes: the four slots' view sizes, 0 x 0 for an empty slot. With
    // the layout code (1 to 9), tiles that the layout joins side by side
    // take one height and tiles stacked in a column one width, and a tile
    // that spans the layout its whole side, so that the joined image has
    // exactly the size asked.
    static bool ComputeTileSizes(const XJIntPair& size, const XJIntPair slotSizes[4],
                                 XJIntPair tiles[4], int layout = 0);

    // The layout's image size from its views' sizes in compact order;
    // false for a code outside 1 to 9.
    static bool ComputeLayoutSize(int layout, const XJIntPair viewSizes[4], XJIntPair& size);
    // The slot of each compact-list position of the layout, -1 past its
    // views; false for a code outside 1 to 9.
    static bool GetLayoutSlots(int layout, int bySlot[4], int* numViews);
    // The tiles of the slots joined by the layout's arrangement into the
    // first tile that holds a view; false for an unknown code.
    static bool JoinTiles(int layout, XJRGBImage* tiles[4], int gap, XJRGBImage& result);
};

#endif
