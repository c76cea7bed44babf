// The Tools menu of the main window: one entry per custom tool, shared
// tools first, then "Edit Custom Tools...". The menu is rebuilt from the
// tools files each time it is about to show, so an edit shows at once. The
// object is a child of the window, named "m_pCustomToolsMenu".
#ifndef NGCUSTOMTOOLSMENU_H
#define NGCUSTOMTOOLSMENU_H

#include <QObject>

class QMainWindow;
class XJQAction;
class XJQPopupMenu;

class NGCustomToolsMenu : public QObject
{
    Q_OBJECT
  public:
    explicit NGCustomToolsMenu(QMainWindow* window);
    static NGCustomToolsMenu* Find(QObject* window);

    void CreateToolsMenu();
    XJQPopupMenu* GetToolsMenu() const { return m_pToolsMenu; }
    XJQAction* GetEditAction() const { return m_pEditAction; }

  public slots:
    void slotToolsBuildCmds();
    // index: the entry's position in the list of the last opening; the
    // tool is looked up afresh by that position.
    void slotToolsRunCmd(int index);
    void slotToolsEditCmd();
    void slotToolsEditCmd_R();

  private:
    QMainWindow* m_pWindow;
    XJQPopupMenu* m_pToolsMenu;
    XJQAction* m_pEditAction;
    bool m_bEditRegistered;
};

#endif
