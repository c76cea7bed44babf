// How the main window reaches the help viewer, and the names of the pages
// and anchors that dialogs and the help set agree on.
#ifndef NGHELPLAUNCHER_H
#define NGHELPLAUNCHER_H

#include <QString>
#include <QStringList>

class NGDocInfo;
class QObject;
class QProcess;

// Shows one page of the help set. The folder is the checked, absolute
// folder of the help set (with a trailing '/'); the arguments are the
// viewer's ("-profile" and the profile's path); the page is a file name of
// the set, with "#" and an anchor when given.
class NGHelpLauncher
{
  public:
    virtual ~NGHelpLauncher();
    // False when the viewer could not be reached.
    virtual bool ShowPage(const QString& folder, const QStringList& arguments,
                          const QString& page) = 0;
};

// The viewer program "assistant" of the help folder, started from that
// folder with the arguments and the page's full path. It stays running
// between requests; a later page goes to it on its standard input, one
// full path per line.
class NGAssistantLauncher : public NGHelpLauncher
{
  public:
    NGAssistantLauncher();
    NGAssistantLauncher(const NGAssistantLauncher&) = delete;
    NGAssistantLauncher& operator=(const NGAssistantLauncher&) = delete;
    ~NGAssistantLauncher() override;
    bool ShowPage(const QString& folder, const QStringList& arguments,
                  const QString& page) override;
    bool IsRunning() const;

  private:
    QProcess* m_pProcess;
};

// "dialog_" + the object's class name + ".html".
QString NGDialogHelpPage(const QObject* dialog);
// A dialog's F1: its page through the main window's help, without anchor.
void NGShowDialogHelp(const QObject* dialog);
// A page name a help request may carry: a plain file name of the help
// folder, optionally with "#" and an anchor; never a path out of it.
bool NGIsHelpPageName(const QString& page);
// An item title as its help row shows it: every "&" and ":" removed
// ("&Name:" gives "Name"), a lower-case "<br>" read as a blank.
QString NGHelpItemText(const QString& title);
// The anchor of an item of a dialog page: the items of the root's earlier
// sections are counted first; -1 for an item that is not there.
int NGHelpItemAnchor(const NGDocInfo& root, int section, int item);
// The colour of an item's row: the colours restart with every section.
const char* NGHelpItemRowColour(int item);

#endif
