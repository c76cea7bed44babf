// The module of the animation commands: state, mode-shape and particle
// animations set up over a list of views, the sweeps of a cut plane or an
// iso-surface, start, stop and the flipbook switch; and the defaults the
// animation export starts from.
#ifndef NGCMANIMATION_H
#define NGCMANIMATION_H

#include "NGCommandModule.h"

#include "XJOString.h"

#include <vector>

class XJIntArray;
class XJParamParser;

// The settings of the animation export, kept for the program's run.
struct NGAnimExportDefaults
{
    XJString fileName;
    int frameRepetition = 1;
    int width = 0;
    int height = 0;
    bool keepAspect = false;
    bool lockSize = false;
    bool allViewports = false;
    int aviFramesPerSecond = 15;
    int aviBitsPerPixel = 24;
    XJString aviCodec = XJString("DIB ");
    int gifNumLoops = 0;
    bool gifLoopForever = false;
    int gifFramesPerSecond = 25;
    int gifTransparency = 0;
    int mpegFramesInGOP = 6;
    int mpegBitrate = 3152000;
    int mpegPFrameDistance = 3;

    // The process-wide set; Restore gives it the start values again.
    static NGAnimExportDefaults& Current();
    static void Restore();
};

class NGCMAnimation : public NGCommandModule
{
  public:
    enum
    {
        kToggle = 2
    };

    NGCMAnimation();
    ~NGCMAnimation() override;

    // Reads the parameters of the module's command with the id and runs
    // it; 0 for an id of another module.
    unsigned int Execute(int commandID, XJParamParser& parser);

    // From and to are zero-based; a negative to is the last state.
    unsigned int Setup(int from, int to, int step, bool scaledRealTime, const XJString& views);
    unsigned int Setupman(const XJString& occurrences, bool scaledRealTime, const XJString& views);
    unsigned int Modeshape(int steps, bool onlyPositive, bool bounce, bool interpolateScalars,
                           const XJString& views);
    unsigned int Particletrace(int steps, const XJString& views);
    unsigned int Cutplane(const XJString& name, int steps, float delta);
    unsigned int Isosurface(const XJString& name, int steps, float from, float to);
    unsigned int Start(bool forward);
    unsigned int Stop();
    // On, off or kToggle.
    unsigned int Flipbook(int mode);

    // The active view first, then every view titled as one of the items
    // (blank separated, double quotes group), each once; false, reported,
    // without an active view.
    bool ResolveViewList(const XJString& views, XJIntArray& ids);
    // Items of a blank-separated list; double quotes keep blanks inside.
    static void SplitList(const XJString& text, std::vector<XJString>& items);

  private:
    unsigned int StartStates(int commandID, const XJIntArray& states, bool scaledRealTime,
                             const XJString& views, const XJString& logText);
};

#endif
