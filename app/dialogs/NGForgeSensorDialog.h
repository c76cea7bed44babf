// The modeless dialog that edits the sensor overlay of the active view
// case: sensors on and off, groups loaded from files, deleted and renamed,
// and each group's visibility, radius, colour and time steps.
#ifndef NGFORGESENSORDIALOG_H
#define NGFORGESENSORDIALOG_H

#include "NGForgeSensorDialog_base.h"
#include "NGShownCase.h"

class NGDocInfo;
class NGForgeReader;
class NGForgeSensorGroup;
class NGViewCase;
class QTreeWidgetItem;

class NGForgeSensorDialog : public NGForgeSensorDialog_base
{
    Q_OBJECT

  public:
    // The files the user picks for a new group (an open-files dialog by
    // default); a test puts its own chooser in. Null puts the default back.
    typedef QStringList (*FileChooser)(QWidget* parent, const QString& caption,
                                       const QString& directory, const QString& filter);
    static void SetFileChooser(FileChooser chooser);

    NGForgeSensorDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                        Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGForgeSensorDialog() override;

    // Shows the active case's overlay; always true. The list follows the
    // active case from then on: it is filled again for another case when
    // the dialog becomes the active window, or when one of its controls is
    // used while it still shows the former case.
    bool Init(NGForgeReader* reader);
    NGForgeReader* GetReader() const { return m_pReader; }
    // The reader goes away: it is no longer told of the dialog's end.
    void DetachReader() { m_pReader = nullptr; }
    int FillDocInfo(NGDocInfo* info);

  public slots:
    void reject() override;

  protected:
    bool event(QEvent* event) override;

  protected slots:
    void slotSetShow(int state);
    void slotAddGroup();
    void slotDeleteGroup();
    void slotSetVisible(int state);
    void slotSetRelative(int state);
    void slotSetRadius();
    void slotSetColor();
    void slotShowAllStates(int state);
    void slotSelectionChanged();
    void slotItemRenamed(QTreeWidgetItem* item, int column);

  private:
    // The show box and the list as the active case has them; the selection
    // goes, so the settings box is disabled.
    void Fill();
    // Fills the dialog again when the active case is not the case it
    // shows; true when it did. The list's own signals only queue this, so
    // that the list is never emptied inside one of them.
    bool FollowActiveCase();
    bool ShowsActiveCase() const;
    // The group of the selected row of the active case; null when there is
    // none or the row lies beyond the groups.
    NGForgeSensorGroup* GetCurrentGroup(int* index = nullptr) const;
    QTreeWidgetItem* AddListItem(const QString& name);
    static void RedrawViews();

    NGForgeReader* m_pReader = nullptr; // not owned
    NGShownCase m_shownCase; // the case the list shows
};

#endif
