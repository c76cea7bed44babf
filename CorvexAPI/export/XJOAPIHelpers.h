// One-call conveniences of the engine's programming interface: open a file
// and show it in the current view, write and open a test grid, the file
// dialogs' filters from the registered interfaces, and a few view
// shortcuts for programs that embed the engine without a user interface of
// their own. They hold no state; everything goes through the managers.
#ifndef XJOAPIHELPERS_H
#define XJOAPIHELPERS_H

class XJCorvexAPIInstance;
class XJDataInterfaceDirectory;
class XJFrameSet;
class XJString;
class XJView;

// Null instance: the global one; null frame set: a new one.
bool XJAPIOpenFile(const XJString& fileName, XJCorvexAPIInstance* instance = nullptr,
                   XJFrameSet* frameSet = nullptr);
// Writes "3dgrid.xjf" in the working folder and opens it.
bool XJAPIOpenTestGrid(int nx, int ny, int nz, int numScalarResults, int numVectorResults);

// Null directory: the global data manager's.
void XJAPIGetFileMasks(XJString& out, const XJString& separator,
                       const XJDataInterfaceDirectory* directory = nullptr);
void XJAPIGetFileFilterString(XJString& out, const XJDataInterfaceDirectory* directory = nullptr);
// Blank labels are replaced by the defaults and written back.
void XJAPIGetFileFilterList(XJString& out, const XJDataInterfaceDirectory* directory,
                            XJString& allSupportedLabel, XJString& allFilesLabel);

bool XJAPIHandleKey(char key, XJView* view);
bool XJAPIAnimateAllStates();
bool XJAPIStepState(bool forward);
bool XJAPIShowFirstResults();
bool XJAPISetRotationPointFromView(XJView* view, int rayMode, float spread);

#endif
