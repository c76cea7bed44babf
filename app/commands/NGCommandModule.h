// Base of the command modules: the link to the handler and the lookups
// most commands begin with (project, active view, active case), each with
// its standard message when asked to report.
#ifndef NGCOMMANDMODULE_H
#define NGCOMMANDMODULE_H

#include "XJOCommandHandlerBase.h"
#include "XJOCommandModuleBase.h"

class NGApplication;
class NGCommandHandler;
class NGObjectClass;
class NGUILink;
class NGViewCase;
class XJIntArray;
class XJString;
class XJStringArray;
class XJDataManager;
class XJFrameSetManager;
class XJView;
class XJViewManager;

class NGCommandModule : public XJCommandModuleBase
{
  public:
    NGCommandModule();
    ~NGCommandModule() override;

    // The handler's engine base is taken where the handler's class is
    // known (the caller's side), so that the modules need not include the
    // handler, which holds them all.
    template <class Handler> void Init(XJCorvexAPIInstance* instance, Handler* handler)
    {
        InitWith(instance, handler, handler);
    }
    void InitWith(XJCorvexAPIInstance* instance, XJCommandHandlerBase* base,
                  NGCommandHandler* handler);
    NGCommandHandler* GetCommandHandler() const { return m_pCommandHandler; }

    // False after "Cannot execute command, no project loaded".
    bool RequireProject();
    NGApplication* GetApplication() const;
    NGUILink* GetUILink() const;
    XJDataManager* GetDataManager() const;
    XJViewManager* GetViewManager() const;
    XJFrameSetManager* GetFrameSetManager() const;
    XJView* GetActiveView(bool report);
    NGViewCase* GetActiveCase(bool report);
    void RedrawActiveView(bool immediate);
    // The missing case is reported; nothing is redrawn then.
    void RedrawViewsOfActiveCase(bool immediate);

    int GetObjectClassType() const { return m_iObjectClassType; }
    // The project's class of the module's object kind; null without one.
    NGObjectClass* GetObjectClass() const;
    // The active case's class of the module's object kind; a missing case
    // is reported when asked to.
    NGObjectClass* GetCaseObjectClass(bool report);

  protected:
    // What the commands that give many objects of one kind one thing share
    // (a case to views, a database to cases). The targets: the ids of all
    // the class's objects, or of its selected ones.
    static void CollectTargetIDs(NGObjectClass* objects, bool all, XJIntArray& ids);
    // The targets as the messages name them: "all <kind>s", "selected
    // <kind>s", or the one target, "active <kind> "name"" or "selected
    // <kind> "name"".
    static XJString TargetsText(const char* kind, bool all, int count, bool active,
                                const XJString& name);
    // The end of such a command: when every target failed the error
    // (failedFormat with what and targets), when none the information
    // (doneFormat, the same), else the warning listing the failed ones
    // (partlyFormat with what and the list). The error's status, else 0.
    unsigned int ReportTargets(const XJStringArray& failed, int count, const char* failedFormat,
                               const char* doneFormat, const char* partlyFormat,
                               const XJString& what, const XJString& targets);

    // The handler's statuses, as the operations return them.
    enum : unsigned int
    {
        kStatusSuccess = XJCommandHandlerBase::kStatusSuccess,
        kStatusUnchanged = XJCommandHandlerBase::kStatusUnchanged,
        kStatusError = XJCommandHandlerBase::kStatusError,
        kStatusNotStarted = XJCommandHandlerBase::kStatusNotStarted
    };

    NGCommandHandler* m_pCommandHandler; // not owned
    int m_iObjectClassType;
};

// The frame of every module operation: the nesting scope and the command
// id, which counts only for the outermost command.
class NGCommandScope
{
  public:
    NGCommandScope(NGCommandModule* module, int commandID);
    ~NGCommandScope();
    NGCommandScope(const NGCommandScope&) = delete;
    NGCommandScope& operator=(const NGCommandScope&) = delete;

  private:
    XJCommandHandlerBase* m_pHandler;
};

#endif
