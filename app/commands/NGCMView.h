// The module of the view commands: views made, deleted, activated and given
// cases, their navigation, projection, rotation point, logo and stereo, the
// viewport layout and settings copied between views.
#ifndef NGCMVIEW_H
#define NGCMVIEW_H

#include "NGCommandModule.h"
#include "XJOParamParser.h"

class NGView;
struct NGViewItems;
using NGCopyViewItems = NGViewItems;

class NGCMView : public NGCommandModule
{
  public:
    NGCMView();
    ~NGCMView() override;

    unsigned int Syncnav(XJTristate on);
    unsigned int Objsel(XJTristate on);
    unsigned int Continouspicking(XJTristate on);
    unsigned int Spin(XJTristate on);
    unsigned int Viewportcfg(const XJString& text);

    unsigned int New(const XJString& name);
    unsigned int Delete(const XJString& name, bool partial = true);
    unsigned int Activate(const XJString& name, bool partial = true);
    unsigned int Activeselect();
    // flags bit 0: every view, else the selected views (the active one
    // when none is selected).
    unsigned int Case(const XJString& caseName, bool partial = true, int flags = 0);
    unsigned int Addadditionalcase(const XJString& caseName, bool partial = true);
    unsigned int Removeadditionalcase(const XJString& caseName, bool partial = true);
    unsigned int Walknavigation();
    unsigned int Zoomnavigation();
    // style 0 normal, 1 bounding box, 4 outline.
    unsigned int Moveas(int style);
    // Parts of the state left at zero are not applied; a zoom above
    // 1e38 (not given) keeps the view's zoom.
    unsigned int Lookat(const XJVector& eye, const XJVector& vrp, const XJVector& up, float zoom);
    unsigned int Perspective(const XJString& text);
    unsigned int Autorotpoint(XJTristate on);
    unsigned int Setrotpoint(const XJVector& point);
    unsigned int Showrotpoint(XJTristate on);
    unsigned int Reset();
    unsigned int Frame();
    unsigned int Viewfrom(const XJVector& direction);
    unsigned int Viewfromactivecut();
    unsigned int LogoDraw(const XJString& fileName, int position, int xOffset, int yOffset,
                          float xScale, float yScale);
    unsigned int LogoRemove();
    unsigned int StereoEnable(bool on);
    unsigned int SbsEnable(bool on);

    unsigned int Copysettings(const XJString& name, const NGCopyViewItems& items);

    // The move-as style of a text: "out" 4, "box" 1, else 0.
    static int MoveAsStyle(const XJString& text);
    // The logo position of a text ("", "TL", "BL", "TR", "BR", "FS" give
    // 2, 0, 1, 2, 3, 4); -1 for any other text.
    static int LogoPosition(const XJString& text);
    // Whether the views can show quad-buffer stereo; the main window sets it.
    static void SetStereoHandler(bool (*handler)(bool on));

    // The layout code of a viewport text ("1", "2v", "2h", "3v", "3h", "4"
    // give 1, 2, 3, 4, 6, 8), 0 for any other text.
    static int ViewportLayoutCode(const XJString& text);
    // Who lays the viewports out in that code; the main window sets it.
    static void SetViewportLayoutHandler(void (*handler)(int layoutCode));

  private:
    unsigned int AdditionalCase(const XJString& caseName, bool partial, bool add);
    unsigned int SetNavigationMode(bool zoom);
    void FollowLinkedViews(XJView* view);
    XJString PrepareForStereo(NGView* view);
    void StereoChanged(bool on);
};

#endif
