// How application code reaches the one application object and what it
// owns, without passing it around. The engine managers exist from
// NGApplication::CreateManagers on; before that (and without an
// application) every accessor answers null.
//
// Only declarations, of types it names but does not include: the
// definitions live in NGGlobalAccessors.cpp, so that the many files that
// include this header are not tied to the application's headers.
#ifndef NGGLOBALS_H
#define NGGLOBALS_H

class NGApplication;
class NGCommandHandler;
class NGMainWindow;
class NGObjectClass;
class NGProject;
class NGProjectWorkspace;
class NGSettings;
class NGUILink;
class NGViewCase;
class XJDataManager;
class XJDisplayManager;
class XJFrameSetManager;
class XJView;
class XJViewManager;

NGApplication* NGGetApplication();
NGProject* NGGetProject();
NGSettings* NGGetSettings();
XJDataManager* NGGetDataManager();
XJDisplayManager* NGGetDisplayManager();
XJViewManager* NGGetViewManager();
XJFrameSetManager* NGGetFrameSetManager();
NGCommandHandler* NGGetCommandHandler();
XJView* NGGetActiveView();
NGViewCase* NGGetActiveViewCase();
NGObjectClass* NGGetGlobalObjectClass(int type);
NGObjectClass* NGGetViewCaseObjectClass(int type);
NGUILink* NGGetUILink();
NGMainWindow* NGGetMainWindow();
NGProjectWorkspace* NGGetProjectWorkspace();

#endif
