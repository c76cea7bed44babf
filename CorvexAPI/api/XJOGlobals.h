// Global accessors: any engine class reaches the managers of the one engine
// instance through these, and the version of the engine. They answer null
// (or an empty value) while there is no instance.
#ifndef XJOGLOBALS_H
#define XJOGLOBALS_H

#include "XJOCorvexAPIInstance.h"
#include "XJOString.h"

class XJDataImageManager;
class XJDataManager;
class XJDisplayManager;
class XJFrameSetManager;
class XJInfoHandler;
class XJPlotManager;
class XJViewManager;

XJCorvexAPIInstance* XJAPIGetInstance();
XJDataManager* XJAPIGetDataManager();
XJDataImageManager* XJAPIGetImageManager();
XJDisplayManager* XJAPIGetDisplayManager();
XJViewManager* XJAPIGetViewManager();
XJFrameSetManager* XJAPIGetFrameSetManager();
XJPlotManager* XJAPIGetPlotManager();
// The managers a display manager holds, as the three accessors above reach
// them: the display side fills these when it makes a display manager, so a
// program of the data side alone gets null from them, as it has none.
struct XJDisplayManagerAccessors
{
    XJViewManager* (*viewManager)(XJDisplayManager* manager);
    XJFrameSetManager* (*frameSetManager)(XJDisplayManager* manager);
    XJPlotManager* (*plotManager)(XJDisplayManager* manager);
};
void XJAPISetDisplayManagerAccessors(const XJDisplayManagerAccessors& accessors);
XJInfoHandler* XJAPIGetInfoHandler();
XJString XJAPIGetAppName();
void XJAPISetAppName(const XJString& name);
_XDisplay* XJAPIGetXConnection();
void XJAPISetTimerWindow(XJXWindow window);

// Deletes the global instance when there is one.
void XJAPIExit();
// A new initialised instance with id 1, or null when it cannot be made or
// initialised.
XJCorvexAPIInstance* XJAPIInitCorvexAPI(_XDisplay* xConnection);

// Any pointer may be null; returns the major number.
int XJAPIGetVersion(int* major, int* minor, XJString* text, int* build);
int XJAPIGetMinorVersion();
int XJAPIGetBuildNumber();
XJString XJAPIGetVersionSuffix();
bool XJAPIIsDebugBuild();

#endif
