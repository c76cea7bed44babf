// The main window's status bar doubles as the engine's progress reporter:
// every report runs the event loop once with all input but the stop button
// swallowed, so long work on the main thread stays drawn and stoppable.
#pragma once

#include "XJOInfoHandler.h"

#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

class XJString;

class XJQStatusBarProgress : public QProgressBar
{
    Q_OBJECT
  public:
    explicit XJQStatusBarProgress(QWidget* parent) : QProgressBar(parent) {}
    QSize sizeHint() const override;
};

class XJQStatusBarButton : public QPushButton
{
    Q_OBJECT
  public:
    XJQStatusBarButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}
    QSize sizeHint() const override;
};

class XJQStatusBar : public QStatusBar, public XJProgress
{
    Q_OBJECT
  public:
    explicit XJQStatusBar(QWidget* parent = nullptr, const char* name = nullptr);

    void StartOperation(bool progressBar, bool stopButton, bool messages);
    // With clearMessages the operation's own progress texts go: the message
    // for the user that stood when it began, or the last one shown while it
    // ran, stands again.
    void EndOperation(bool clearMessages = false);
    // A message for the user, which a busy operation's progress texts cover
    // only while it runs.
    void Message(const char* text, int milliseconds = 0);
    void Message(const XJString& text, int milliseconds = 0);
    // A progress text: it goes with the operation it reports on.
    void ProgressText(const XJString& text);
    // 0 "Ready", 1 "Busy"; anything else does nothing.
    void ShowState(int state);

    void SetPercentImpl(int percent) override;
    bool IsCancelledImpl() override;
    void SetMessageImpl(const XJString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    XJQStatusBarProgress* GetProgressBar() const { return m_pProgress; }
    XJQStatusBarButton* GetStopButton() const { return m_pButton; }

  protected slots:
    void slotCancelButtonClicked();

  private:
    // Runs the event loop once with the input filter in place.
    void ProcessBlocked();

    XJQStatusBarProgress* m_pProgress;
    XJQStatusBarButton* m_pButton;
    bool m_bStopRequested = false;
    bool m_bStopButton = false;
    bool m_bProgressBar = false;
    bool m_bMessages = false;
    // The last message for the user and whether it goes by its own clock;
    // the last progress text.
    QString m_userText;
    QString m_progressText;
    bool m_bUserTimed = false;
    // During an operation: the message for the user that stands once it
    // ends, if any.
    bool m_bInOperation = false;
    bool m_bStanding = false;
    bool m_bTimed = false;
    QString m_standing;
};

// The main window's engine status bar, or null.
XJQStatusBar* XJQGetStatusBar();

// Shows the progress display for the outermost of nested long operations.
class XJQBusyOperation
{
  public:
    XJQBusyOperation();
    XJQBusyOperation(bool start, bool progressBar, bool stopButton, bool messages);
    ~XJQBusyOperation();
    XJQBusyOperation(const XJQBusyOperation&) = delete;
    XJQBusyOperation& operator=(const XJQBusyOperation&) = delete;

    void Start();
    XJProgress* GetProgress() const;
    XJProgress* GetProgressConst() const { return GetProgress(); }

  private:
    void Show();

    bool m_bProgressBar;
    bool m_bStopButton;
    bool m_bMessages;
};

// The wait cursor for the object's lifetime; nested ones stack.
class XJQWaitCursor
{
  public:
    XJQWaitCursor();
    ~XJQWaitCursor();
    XJQWaitCursor(const XJQWaitCursor&) = delete;
    XJQWaitCursor& operator=(const XJQWaitCursor&) = delete;
};
