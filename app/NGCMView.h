// The module of the view commands. The commands that need no project run
// here; the others join with the project and are not available until then.
#ifndef NGCMVIEW_H
#define NGCMVIEW_H

#include "NGCommandModule.h"
#include "XJOParamParser.h"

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

    // The layout code of a viewport text ("1", "2v", "2h", "3v", "3h", "4"
    // give 1, 2, 3, 4, 6, 8), 0 for any other text.
    static int ViewportLayoutCode(const XJString& text);
    // Who lays the viewports out in that code; the main window sets it.
    static void SetViewportLayoutHandler(void (*handler)(int layoutCode));
};

#endif
