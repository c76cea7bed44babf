// The state animation set-up of the active view: a range of the current
// load case with a step, or hand-picked occurrences; scaled real time, the
// maximum speed and the other views that animate along. The dialog makes
// no frames: on apply it runs the operations behind "animation setup" and
// "animation setupman" and sets the view property "anim maxfps".
#ifndef NGANIMSETUP_H
#define NGANIMSETUP_H

#include "NGAnimSetup_base.h"

#include "XJOString.h"

class NGDocInfo;
class NGViewCase;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class XJIntArray;
class XJView;

class NGAnimSetup : public NGAnimSetup_base
{
    Q_OBJECT

  public:
    // Without a parent only the bare form is built.
    explicit NGAnimSetup(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                         Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGAnimSetup() override;

    // MiB the animation is likely to need beyond what is loaded now.
    float EstimateMemoryUsage();
    // Frames the current choice makes (the N of the estimate).
    int CountFrames() const;
    int GetDocInfo(NGDocInfo& info);
    // The help set's name for the same entry.
    int FillDocInfo(NGDocInfo* info) { return info ? GetDocInfo(*info) : 0; }

    // -- shared by the special set-up dialogs -----------------------------------------
    // Check-box items titled as the views of the ids, all off; the list and
    // its button are disabled when there are none.
    static void FillCompatibleViews(QTreeWidget* list, QPushButton* selectAll,
                                    const XJIntArray& ids);
    static void CheckAllItems(QTreeWidget* list);
    // The titles of the checked items, each in double quotes, blank
    // separated, in list order.
    static XJString CheckedViewList(const QTreeWidget* list);
    // The whole frames per second the view's animation runs at now: 1000
    // divided by its frame delay in milliseconds, 0 without a delay.
    static QString CurrentSpeedText(const XJView* view);
    // Shows the case's current load case in the label pair, or hides both.
    static void ShowLoadCase(QLabel* caption, QLabel* text, const NGViewCase* viewCase);
    // The active view becomes the selection and gets the edit's speed (0
    // when the text is not a number) as its "anim maxfps".
    static void ApplyMaxSpeed(const QLineEdit* edit);

  public slots:
    void slotRangeChanged();
    void slotUpdateMemEstimate();
    void slotSelectAllCompatibleViews();
    void slotSelectStatesManually(bool on);
    void slotSelectAllStates();
    void slotHelp();
    void slotApply() override;

  private:
    int m_iNumStatesA;
    int m_iNumStatesB;
};

#endif
