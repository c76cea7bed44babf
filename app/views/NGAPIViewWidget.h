// The widget an application view is drawn in and worked on with mouse and
// keys: navigation by buttons, clicks by the view manager's pick mode,
// rubber bands, wheel zoom (toward the cursor when asked), the cursor of
// every state, the grey hint of a view with nothing to show, and spinning.
#ifndef NGAPIVIEWWIDGET_H
#define NGAPIVIEWWIDGET_H

#include "XJQAPIViewWidget.h"

#include <QCursor>

class NGView;
class NGViewCase;
class NGViewManager;
class QHideEvent;
class QMouseEvent;
class QWheelEvent;
class XJCutPlane;
class XJFrameSet;
class XJPickResult;
class XJVector;

// True while continuous-picking text shows in the status bar; one for all
// view widgets.
extern bool g_bContinuousPickActive;

class NGAPIViewWidget : public XJQAPIViewWidget
{
    Q_OBJECT

  public:
    enum CursorKind
    {
        kCursorPan,
        kCursorRotate,
        kCursorZoom,
        kCursorWalk,
        kCursorObjectSelect,
        kCursorObjectSelectAdd,
        kCursorPick,
        kCursorRotationPoint,
        kCursorRubberBand,
        kCursorDistanceStart,
        kCursorDistanceEnd,
        kCursorAngle1,
        kCursorAngle2,
        kCursorAngle3,
        kNumCursors
    };

    NGAPIViewWidget(QWidget* parent, const char* name);
    ~NGAPIViewWidget() override;

    bool SetView(XJView* view) override;
    NGView* GetNGView() const;
    XJFrameSet* GetViewCase() const;
    // The view tells its widget it is going away.
    void ViewDeleted(NGView* view);

    bool GetMouseWheelZoomToCursor() const { return m_bMouseWheelZoomToCursor; }
    void SetMouseWheelZoomToCursor(bool on) { m_bMouseWheelZoomToCursor = on; }
    void StartSpinTimer();
    // Null modifiers: none given.
    void UpdateCursor(const Qt::KeyboardModifiers* modifiers);
    int GetCursorKind() const { return m_iCursorKind; }
    // The navigation mode (0 pan, 1 rotate, 2 zoom, 3 walk, 4 none) of a
    // button state.
    int NavigationModeForButtons(Qt::MouseButtons buttons) const;
    bool IsPressRecorded() const { return m_bPressRecorded; }
    bool IsTemporaryPickMode() const { return m_bTemporaryPickMode; }
    // The hint painted last over grey; empty when the view drew itself.
    QString GetPaintedHint() const { return m_paintedHint; }
    // Clicks that fell through to an ordinary pick, for the pick layer.
    int GetClickCount() const { return m_iClicks; }

    void setGeometry(int x, int y, int w, int h);

    // The hint of a view that has nothing to show; empty when it has.
    static QString HintText(const NGView* view, const XJString& caseName);

  public slots:
    void slotKeyboardModifiersChanged();
    void slotInvalidateTimerReceived();
    void slotSpinTimer();

    // The last text continuous picking sent to the status bar.
    QString GetHitText() const { return m_hitText; }
    // The single selected cut plane of the active case, found in this
    // view's case; null for none, several, or one this case lacks.
    const XJCutPlane* SelectedCutPlane() const;

  protected:
    // Clicks: a ray through the window point into the view's current frame.
    virtual bool PickRotationPoint(int x, int y);
    virtual bool PickItemAt(int x, int y, Qt::KeyboardModifiers modifiers);
    virtual bool PickObjectAt(int x, int y, Qt::KeyboardModifiers modifiers);
    virtual bool PickForProperty(int x, int y, XJPickResult* result);
    virtual void ContinuousPick(int x, int y);
    virtual void ComputeAutomaticRotationPoint(int x, int y);
    void ShowHitInfo(int x, int y);
    // Ctrl and Shift send the mouse to the view's plane and box locators.
    void BeginLocatorDrag(QMouseEvent* event);
    void DragLocators(QMouseEvent* event);
    void MoveLocatorsByWheel(QWheelEvent* event);
    void EndLocatorDrags();
    // What the held modifiers show: the plane locator at the selected cut
    // plane, the box locator's handles.
    void ApplyLocatorModifiers(Qt::KeyboardModifiers modifiers);
    void WriteBoxToParticleTrace();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // A layout that leaves this view out ends a pick asked in it.
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QPaintEngine* paintEngine() const override;

  private:
    NGViewManager* AppViewManager();
    // Left and Right: the main window's Step Backward and Step Forward.
    void StepAnimationAsMenu(bool forward);
    void SetCursorKind(int kind);
    void RunRubberBand(int mode, int x, int y);
    void HandleLeftClick(int x, int y, Qt::KeyboardModifiers modifiers);
    void OrdinaryClick(int x, int y, Qt::KeyboardModifiers modifiers);
    // A picked distance or angle point goes to the case's annotation; the
    // pick mode moves on to the next point or ends.
    void PlaceAnnotationPoint(NGViewCase& viewCase, int mode, const XJPickResult& result);
    // A rubber band's rectangle adds elements to or removes them from the
    // selected sets, or selects the visible parts inside it.
    void UseBandRegion(int mode, int x1, int y1, int x2, int y2);
    // Makes the view current as the command "view activate" does.
    void ActivateViewByCommand(NGView* view);
    // Hides the part under the position, or shows all parts on a miss.
    void HidePartAt(int x, int y);
    // The GL window covers the widget only while the view has something to
    // show; otherwise Qt paints the hint.
    void ShowGL(bool show);
    // Picks through a window point (ray mode 2 unless given); 0 for a miss
    // or when no ray can be built.
    int PickAt(int x, int y, XJPickResult* result, int rayMode = 2);
    void WritePlaneToCutPlane();
    void ShowStatusText(const QString& text);

    bool m_bPressRecorded;
    int m_pressPos[2];
    QCursor m_cursors[kNumCursors];
    bool m_bInvalidatePending;
    bool m_bTemporaryPickMode;
    void* m_pMenuLegend; // not owned
    bool m_bMouseWheelZoomToCursor;
    int m_iCursorKind;
    bool m_bGLShown;
    QString m_paintedHint;
    int m_iClicks;
    QString m_hitText;
};

#endif
