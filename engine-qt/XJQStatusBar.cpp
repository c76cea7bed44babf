/*
 * Drives the main window's status bar while long work runs on the main thread. XJQBusyOperation
 * records are counted in shared globals: the first Start that finds a bar calls StartOperation,
 * and the end of the last living record calls EndOperation. In between, percent, message and
 * cancel reports each pass through ProcessBlocked, which runs the event loop with this bar
 * filtering the application's events. StartOperation notes the message for the user that is
 * showing, so that EndOperation can bring it back after progress texts have covered it.
 */
#include "XJQStatusBar.h"

#include "XJQApplication.h"

#include "XJOString.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMainWindow>

namespace xjq_status_bar
{
// Limits a size hint to the widget's own minimum and maximum; the minimum wins if the two
// conflict. With a maximum width of 150, a hint of 200 becomes 150.
QSize Bounded(QSize hint, const QWidget* w)
{
    const QSize lo = w->minimumSize();
    const QSize hi = w->maximumSize();
    return QSize(qMax(lo.width(), qMin(hint.width(), hi.width())),
                 qMax(lo.height(), qMin(hint.height(), hi.height())));
}

// Shared by every busy record of the process (main thread only).
int g_nesting = 0;
// Set only once a bar has really been started, and cleared when the nesting count is back at zero.
bool g_shown = false;
} // namespace xjq_status_bar

QSize XJQStatusBarProgress::sizeHint() const
{
    return xjq_status_bar::Bounded(QProgressBar::sizeHint(), this);
}

QSize XJQStatusBarButton::sizeHint() const
{
    return xjq_status_bar::Bounded(QPushButton::sizeHint(), this);
}

// Builds both widgets once, as hidden children outside the bar's layout; StartOperation puts them
// in and EndOperation takes them out again. Without the explicit hide they would appear together
// with the bar.
XJQStatusBar::XJQStatusBar(QWidget* parent, const char* name) : QStatusBar(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
    SetClassName("XJQStatusBar");
    const int h = QFontMetrics(font()).height();
    m_pProgress = new XJQStatusBarProgress(this);
    m_pProgress->setMaximumWidth(150);
    m_pProgress->setMinimumHeight(1);
    m_pProgress->setFixedHeight(h);
    const QString cancel = QStringLiteral("Cancel");
    m_pButton = new XJQStatusBarButton(cancel, this);
    m_pButton->setFixedWidth(QFontMetrics(font()).size(Qt::TextSingleLine, cancel).width() + 15);
    m_pButton->setFixedHeight(h);
    connect(m_pButton, &QPushButton::clicked, this, &XJQStatusBar::slotCancelButtonClicked);
    m_pButton->hide();
    m_pProgress->hide();
    setSizeGripEnabled(true);
}

void XJQStatusBar::StartOperation(bool progressBar, bool stopButton, bool messages)
{
    m_bProgressBar = progressBar;
    m_bStopButton = stopButton;
    m_bMessages = messages;
    // Drops a stop request left over from an earlier operation.
    m_bStopRequested = false;
    // What shows now is the user's, whoever put it there, unless it reports
    // on earlier work.
    m_bInOperation = true;
    m_standing = currentMessage();
    // Text equal to the last progress text is a remnant of earlier work and is not kept.
    m_bStanding = !m_standing.isEmpty() && m_standing != m_progressText;
    // Only a text that came through Message with a positive time counts as timed; one set by
    // showMessage directly counts as lasting.
    m_bTimed = m_bStanding && m_bUserTimed && m_standing == m_userText;
    if (stopButton)
    {
        addPermanentWidget(m_pButton, 0);
        m_pButton->setFocusPolicy(Qt::NoFocus);
        m_pButton->show();
    }
    if (progressBar)
    {
        addPermanentWidget(m_pProgress, 1);
        m_pProgress->show();
    }
    QApplication::processEvents();
}

// A lasting standing message comes back whatever clearMessages says. With clearMessages, anything
// else is cleared, including a progress text that covers a timed message; without it, the bar's
// text stays.
void XJQStatusBar::EndOperation(bool clearMessages)
{
    // A progress text may have covered the message since; a timed one that
    // still shows is left to its clock.
    if (m_bInOperation && m_bStanding && !m_bTimed)
        showMessage(m_standing);
    else if (clearMessages && !(m_bInOperation && m_bTimed && currentMessage() == m_standing))
        clearMessage();
    m_bInOperation = m_bStanding = m_bTimed = false;
    m_standing.clear();
    if (m_bStopButton)
    {
        // removeWidget does not delete, so the same button serves the next operation.
        removeWidget(m_pButton);
        m_pButton->hide();
    }
    if (m_bProgressBar)
    {
        removeWidget(m_pProgress);
        m_pProgress->hide();
    }
    // With the flags down, later percent, message and cancel reports return at once without
    // running events.
    m_bProgressBar = m_bStopButton = m_bMessages = false;
    QApplication::processEvents();
}

// A null text counts as empty, and a time of 0 or less keeps the message until another replaces
// it. During an operation the new message takes the place of the standing one, even when empty:
// EndOperation then shows an empty text.
void XJQStatusBar::Message(const char* text, int milliseconds)
{
    const QString message = QString::fromLatin1(text ? text : "");
    showMessage(message, milliseconds > 0 ? milliseconds : 0);
    m_userText = message;
    m_bUserTimed = milliseconds > 0;
    if (m_bInOperation)
    {
        m_bStanding = true;
        m_bTimed = milliseconds > 0;
        m_standing = message;
    }
}

void XJQStatusBar::Message(const XJString& text, int milliseconds)
{
    Message(~text, milliseconds);
}

void XJQStatusBar::ProgressText(const XJString& text)
{
    // Remembered so that the next StartOperation can recognize it as a remnant.
    m_progressText = QString::fromLatin1(~text);
    showMessage(m_progressText);
}

void XJQStatusBar::ShowState(int state)
{
    if (state == 0)
        showMessage(tr("Ready"));
    else if (state == 1)
        showMessage(tr("Busy"));
}

void XJQStatusBar::slotCancelButtonClicked()
{
    m_bStopRequested = true;
}

void XJQStatusBar::ProcessBlocked()
{
    qApp->installEventFilter(this);
    QApplication::processEvents();
    qApp->removeEventFilter(this);
}

void XJQStatusBar::SetPercentImpl(int percent)
{
    if (!m_bProgressBar)
        return;
    m_pProgress->setValue(percent);
    ProcessBlocked();
}

bool XJQStatusBar::IsCancelledImpl()
{
    if (!m_bStopButton)
        return false;
    // Events run before the flag is read, so a slotCancelButtonClicked call made during this round
    // already counts.
    ProcessBlocked();
    return m_bStopRequested;
}

void XJQStatusBar::SetMessageImpl(const XJString& text)
{
    if (!m_bMessages)
        return;
    ProgressText(text);
    ProcessBlocked();
}

bool XJQStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pButton)
        return false;
    const int type = event->type();
    // Application-defined events are consumed for every object but the button, and a consumed
    // event is not delivered later. Queued slot calls have a type below this range and still run.
    if (type >= QEvent::User)
        return true;
    switch (type)
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// Looked up afresh on each call. QMainWindow creates a plain QStatusBar when it has none, so the
// final cast gives null for such a window.
XJQStatusBar* XJQGetStatusBar()
{
    auto* app = qobject_cast<XJQApplication*>(QCoreApplication::instance());
    auto* window = app ? qobject_cast<QMainWindow*>(app->mainWidget()) : nullptr;
    if (!window)
        return nullptr;
    return qobject_cast<XJQStatusBar*>(window->statusBar());
}

XJQBusyOperation::XJQBusyOperation() : XJQBusyOperation(true, true, false, true) {}

// Counts the record even when it is not started. An unstarted outer record therefore keeps alive
// the display that an inner one started, until the outer one goes as well.
XJQBusyOperation::XJQBusyOperation(bool start, bool progressBar, bool stopButton, bool messages)
    : m_bProgressBar(progressBar), m_bStopButton(stopButton), m_bMessages(messages)
{
    ++xjq_status_bar::g_nesting;
    if (start)
        Start();
}

XJQBusyOperation::~XJQBusyOperation()
{
    --xjq_status_bar::g_nesting;
    if (!xjq_status_bar::g_shown || xjq_status_bar::g_nesting > 0)
        return;
    if (XJQStatusBar* bar = XJQGetStatusBar())
        bar->EndOperation(m_bMessages);
    xjq_status_bar::g_shown = false;
}

// While a display is up, a nested record's own flags have no effect on it.
void XJQBusyOperation::Start()
{
    if (!xjq_status_bar::g_shown)
        Show();
}

void XJQBusyOperation::Show()
{
    XJQStatusBar* bar = XJQGetStatusBar();
    // g_shown stays false here, so a later Start tries again.
    if (!bar)
        return;
    bar->StartOperation(m_bProgressBar, m_bStopButton, m_bMessages);
    xjq_status_bar::g_shown = true;
}

XJProgress* XJQBusyOperation::GetProgress() const
{
    return XJQGetStatusBar();
}

XJQWaitCursor::XJQWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

XJQWaitCursor::~XJQWaitCursor()
{
    QApplication::restoreOverrideCursor();
}
