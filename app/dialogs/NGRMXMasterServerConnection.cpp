/*
 * Drives a remote file browser by sending requests to XJRMXMasterClient and reacting to its
 * signals. The usual path is connect, client id, file masks, directory listing, preview, open.
 * Each request marks the dialog busy, and the answer or slotErrorOccured makes it idle again. One
 * button both connects and opens, and its caption tells which. The flags for busy, pending open
 * and running indicator carry the state from one slot to the next.
 */
#include "NGRMXMasterServerConnection.h"

#include "NGCMInternal.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGSettings.h"

#include "XJQSocket.h"
#include "XJRMXMasterClient.h"

#include "XJOStringArray.h"
#include "XJONumericArrays.h"

#include <QDateTime>
#include <QFont>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <vector>

namespace ng_rmx_connection
{
// One hook for the whole process, shared by all dialogs of this class.
NGRMXMasterServerConnection::MessageShower g_shower = nullptr;

const char* const kClientText = "Corvex Pelta remote analysis client";

// Q and X have to use the same encoding: paths arrive through Q, are taken apart as QString, and
// go back to the server through X.
QString Q(const XJString& s) { return QString::fromLocal8Bit(~s); }
XJString X(const QString& s) { return XJString(s.toLocal8Bit().constData()); }

void Show(QWidget* parent, const QString& caption, const QString& text)
{
    if (g_shower)
        g_shower(parent, caption, text);
    else
        QMessageBox::information(parent, caption, text);
}
} // namespace ng_rmx_connection

NGRMXQListViewItem::NGRMXQListViewItem(QTreeWidget* parent, const QString& name,
                                       const QString& size, const QString& date)
    : QTreeWidgetItem(parent, QStringList{name, size, date})
{
}

NGRMXQListViewItem::NGRMXQListViewItem(QTreeWidgetItem* parent, const QString& name,
                                       const QString& size, const QString& date)
    : QTreeWidgetItem(parent, QStringList{name, size, date})
{
}

// A blank size column is the mark of a directory, here and in the slots that handle clicks.
// text(1) asks for the display role, not the font role, so it does not lead back into this branch.
QVariant NGRMXQListViewItem::data(int column, int role) const
{
    if (role == Qt::FontRole && text(1).isEmpty())
    {
        // An item that is not in a tree has no tree widget, so the default font stands in.
        QFont font = treeWidget() ? treeWidget()->font() : QFont();
        font.setWeight(75);
        return font;
    }
    return QTreeWidgetItem::data(column, role);
}

void NGRMXMasterServerConnection::SetMessageShower(MessageShower shower)
{
    ng_rmx_connection::g_shower = shower;
}

NGRMXMasterServerConnection::NGRMXMasterServerConnection(QWidget* parent, const char* name,
                                                         bool modal)
    : NGRMXMasterServerConnection_base(parent, name, modal), m_pClient(nullptr), m_bBusy(false),
      m_bOpenPending(false), m_bIndicatorRunning(false)
{
    // Runs before the client exists, so SetNotConnected may touch widgets and flags only. It also
    // sets the caption on which slotConnectButtonClicked branches.
    SetNotConnected();
    // Created without a parent, so no QObject tree frees it; the destructor deletes it.
    m_pClient = new XJRMXMasterClient(XJString(ng_rmx_connection::kClientText));
    m_pBrowserListView->setRootIsDecorated(true);
    connect(m_pButtonConnect, &QPushButton::clicked, this,
            &NGRMXMasterServerConnection::slotConnectButtonClicked);
    connect(m_pClient, &XJRMXMasterClient::signalRemoteAnalysisFileOpened, this,
            &NGRMXMasterServerConnection::slotRemoteAnalysisFileOpened);
    connect(m_pClient, &XJRMXMasterClient::signalRemoteDirectoriesReceived, this,
            &NGRMXMasterServerConnection::slotRemoteDirectoriesReceived);
    connect(m_pClient, &XJRMXMasterClient::signalRemoteClientIDAssigned, this,
            &NGRMXMasterServerConnection::slotRemoteClientIDAssigned);
    connect(m_pClient, &XJRMXMasterClient::signalFilePreviewReceived, this,
            &NGRMXMasterServerConnection::slotFilePreviewReceived);
    connect(m_pClient, &XJRMXMasterClient::signalFilemasksInfoReceived, this,
            &NGRMXMasterServerConnection::slotFilemasksInfoReceived);
    connect(m_pBrowserListView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*)
            { slotFileBrowserItemSelected(current); });
    connect(m_pBrowserListView, &QTreeWidget::itemDoubleClicked, this,
            &NGRMXMasterServerConnection::slotFileBrowserItemDoubleClicked);
    // textActivated fires only when the user picks an entry. Filling the box and setting its index
    // in code therefore sends no directory request by itself.
    connect(m_pFilemaskComboBox, &QComboBox::textActivated, this,
            &NGRMXMasterServerConnection::slotFilemaskSelected);
    connect(m_pClient, &XJRMXMasterClient::signalErrorOccured, this,
            &NGRMXMasterServerConnection::slotErrorOccured);
    ReadSettings();
}

NGRMXMasterServerConnection::~NGRMXMasterServerConnection()
{
    // Runs however the dialog ended, so a cancelled dialog stores its settings too. The widgets
    // are still alive here, since the base class destroys them later.
    WriteSettings();
    // A failure of the last command has no dialog left to show it in.
    disconnect(m_pClient, nullptr, this, nullptr);
    m_pClient->slotOperationsCompleted();
    delete m_pClient;
}

void NGRMXMasterServerConnection::ReadSettings()
{
    // Without a settings object the two presets below go into the form as they are. They also
    // replace the host text that the base form put in.
    NGSettings* settings = NGGetSettings();
    XJString host("Pelta Visualization Server");
    int port = 4241;
    if (settings)
    {
        settings->ReadString(XJString("RemoteAnalysis/ServerHost"), host);
        settings->ReadInt(XJString("RemoteAnalysis/ServerPort"), port);
        int mode = 0;
        // The mode and the compression flag change only when a stored value was read; otherwise
        // the form's own state stays. The stored file mask is not read here, because its list is
        // empty until the server sends the masks.
        if (settings->ReadInt(XJString("RemoteAnalysis/RMXMode"), mode))
            m_pRMXModeComboBox->setCurrentIndex(mode);
        bool zip = false;
        if (settings->ReadBool(XJString("RemoteAnalysis/ZIPFlag"), zip))
            m_pCompressionCheckBox->setChecked(zip);
    }
    m_pHostInputLineEdit->setText(ng_rmx_connection::Q(host));
    m_pPortInputSpinBox->setValue(port);
}

void NGRMXMasterServerConnection::WriteSettings()
{
    NGSettings* settings = NGGetSettings();
    if (!settings)
        return;
    // An emptied host field leaves the stored host as it was.
    const QString host = m_pHostInputLineEdit->text();
    if (!host.isEmpty())
        settings->WriteString(XJString("RemoteAnalysis/ServerHost"), ng_rmx_connection::X(host));
    settings->WriteInt(XJString("RemoteAnalysis/ServerPort"), m_pPortInputSpinBox->value());
    settings->WriteInt(XJString("RemoteAnalysis/RMXMode"), m_pRMXModeComboBox->currentIndex());
    settings->WriteBool(XJString("RemoteAnalysis/ZIPFlag"), m_pCompressionCheckBox->isChecked());
    // The list has entries only after the server has sent its masks. Without this test, closing
    // the dialog unconnected would overwrite the stored choice with -1.
    if (m_pFilemaskComboBox->count() > 0)
        settings->WriteInt(XJString("RemoteAnalysis/FileMask"),
                           m_pFilemaskComboBox->currentIndex());
}

// Puts the form back to its state before a connection: host and port can be edited, and the
// browser and the options that need a server are off. Used at construction and after errors that
// end the connection.
void NGRMXMasterServerConnection::SetNotConnected()
{
    m_bBusy = false;
    m_bOpenPending = false;
    slotStopBusyIndicator();
    m_pButtonConnect->setText(tr("&Connect"));
    m_pButtonConnect->setEnabled(true);
    m_pButtonCancel->setEnabled(true);
    m_pHostInputLineEdit->setEnabled(true);
    m_pPortInputSpinBox->setEnabled(true);
    m_pBrowserListView->clear();
    m_pBrowserListView->setEnabled(false);
    m_pPreviewLabel->clear();
    m_pFilemaskComboBox->setEnabled(false);
    m_pRMXModeComboBox->setEnabled(false);
    m_pCompressionCheckBox->setEnabled(false);
}

void NGRMXMasterServerConnection::SetBusy()
{
    // One flag, not a counter: several requests may set it, and a single SetIdle clears it.
    m_bBusy = true;
    // Only a request that takes longer than 2 s shows the indicator, and one
    // chain of steps runs however many requests started a timer.
    QTimer::singleShot(2000, this, [this] {
        if (!m_bIndicatorRunning)
            slotStartBusyIndicator();
    });
}

void NGRMXMasterServerConnection::SetIdle()
{
    m_bBusy = false;
    slotStopBusyIndicator();
}

// Each step schedules the next one 100 ms later for as long as the dialog is busy, and moves the
// bar by 3. The first step that finds it idle clears m_bIndicatorRunning and ends the chain.
void NGRMXMasterServerConnection::slotStartBusyIndicator()
{
    m_bIndicatorRunning = m_bBusy;
    if (!m_bBusy)
        return;
    m_pProgressBar->show();
    m_pProgressBar->setValue(m_pProgressBar->value() + 3);
    QTimer::singleShot(100, this, &NGRMXMasterServerConnection::slotStartBusyIndicator);
}

// Leaves m_bIndicatorRunning alone, because a scheduled step may still be waiting. If it were
// cleared here and a new request began within those 100 ms, the waiting step would carry on and a
// second chain could start beside it.
void NGRMXMasterServerConnection::slotStopBusyIndicator()
{
    m_pProgressBar->hide();
    m_pProgressBar->setValue(0);
}

void NGRMXMasterServerConnection::slotConnectButtonClicked()
{
    // The caption is the only record of which stage the button is in, so this text has to match
    // the one SetNotConnected sets, translation included.
    if (m_pButtonConnect->text() == tr("&Connect"))
    {
        m_pClient->slotConnectToMasterServer(ng_rmx_connection::X(m_pHostInputLineEdit->text()),
                                             m_pPortInputSpinBox->value());
        m_pButtonConnect->setText(tr("&Open"));
        // Off until a file is selected and its preview request is answered;
        // slotFilePreviewReceived turns it on again.
        m_pButtonConnect->setEnabled(false);
        m_pHostInputLineEdit->setEnabled(false);
        m_pPortInputSpinBox->setEnabled(false);
        SetBusy();
        return;
    }
    // The placeholder row "No matching files." is a plain QTreeWidgetItem, so the cast gives null
    // for it, as it does when no row is current.
    auto* item = dynamic_cast<NGRMXQListViewItem*>(m_pBrowserListView->currentItem());
    if (!item)
        return;
    // The mode goes out as the index in the combo box, so the order in which the base form adds
    // its entries is part of the request.
    m_pClient->slotOpenRemoteAnalysisFile(item->GetPath(), m_pRMXModeComboBox->currentIndex(),
                                          m_pCompressionCheckBox->isChecked());
    m_pButtonCancel->setEnabled(false);
    m_pButtonConnect->setEnabled(false);
    SetBusy();
}

// The first answer after connecting. The mode and compression options make sense only from here
// on, as they go along with the open request.
void NGRMXMasterServerConnection::slotRemoteClientIDAssigned(int)
{
    SetIdle();
    m_pRMXModeComboBox->setEnabled(true);
    m_pCompressionCheckBox->setEnabled(true);
}

// Builds one entry per mask as "label (mask)", then puts an entry with all masks in front. Masks
// "*.a" and "*.b" with the single label "Post" give "All (*.a *.b )", "Post (*.a)" and " (*.b)".
// Selecting an entry then starts the first directory request.
void NGRMXMasterServerConnection::slotFilemasksInfoReceived(const XJStringArray& masks,
                                                            const XJStringArray& labels)
{
    using ng_rmx_connection::Q;
    m_pFilemaskComboBox->clear();
    QString all;
    for (int i = 0; i < masks.GetNumItems(); ++i)
    {
        const QString label = i < labels.GetNumItems() ? Q(labels[i]) : QString();
        m_pFilemaskComboBox->addItem(label + " (" + Q(masks[i]) + ")");
        all += Q(masks[i]) + " ";
    }
    m_pFilemaskComboBox->insertItem(0, tr("All") + " (" + all + ")");
    // With no masks from the server only the "All" entry exists, and no listing is requested.
    if (m_pFilemaskComboBox->count() > 1)
    {
        // The first real mask is the fallback. A stored index counts the "All" entry as 0 and is
        // used only if it lies within the present list: with three entries 2 is accepted, 3 is
        // not.
        m_pFilemaskComboBox->setCurrentIndex(1);
        int stored = -1;
        if (NGSettings* settings = NGGetSettings())
            if (settings->ReadInt(XJString("RemoteAnalysis/FileMask"), stored) && stored >= 0 &&
                stored < m_pFilemaskComboBox->count())
                m_pFilemaskComboBox->setCurrentIndex(stored);
        // Called directly, since setting the index in code does not emit textActivated.
        slotFilemaskSelected(m_pFilemaskComboBox->currentText());
    }
    m_pFilemaskComboBox->setEnabled(true);
}

void NGRMXMasterServerConnection::slotFilemaskSelected(const QString& text)
{
    // Takes the masks from between the last opening bracket and the final character. For "A (*.x)"
    // the size is 7 and open is 2, so mid(3, 3) yields "*.x". Searching from the end lets a label
    // contain brackets of its own. A text without a bracket gives an empty mask.
    const int open = text.lastIndexOf('(');
    const QString masks = open >= 0 ? text.mid(open + 1, text.size() - open - 2) : QString();
    m_pClient->slotGetRemoteDirectories(ng_rmx_connection::X(masks));
    SetBusy();
}

// Below 1024 bytes the result has two decimals, from there on it is a whole number rounded down:
// 512 gives 0.50, 1536 gives 1, 2048 gives 2. Zero, negative and unreadable input give 0. The
// number is padded to 7 characters. The text is never empty, which is what sets file rows apart
// from directories.
QString NGRMXMasterServerConnection::FormatSize(const QString& bytes)
{
    bool ok = false;
    qlonglong n = bytes.trimmed().toLongLong(&ok);
    if (!ok)
        n = 0;
    QString number;
    if (n <= 0)
        number = QString::number(0);
    else if (n <= 1023)
        number = QString::number(double(n) / 1024.0, 'f', 2);
    else
        number = QString::number(n / 1024);
    return tr("%1 kB").arg(number, 7);
}

// Rebuilds the tree from a flat list. "|" announces a directory in the next entry, "?" closes the
// innermost open one, and other entries are files written as name*size*date. The sequence "|",
// "/data*Models", "|", "/data/a", "x*2048*", "?", "?" gives Models, below it a, and in that the
// file x with 2 kB and the path "/data/a/x".
void NGRMXMasterServerConnection::slotRemoteDirectoriesReceived(const XJStringArray& entries)
{
    using ng_rmx_connection::Q;
    SetIdle();
    m_pBrowserListView->clear();
    // Two stacks in step: the open directory items and their full remote paths. They must be
    // pushed and popped together, since children take their parent from one and their path from
    // the other.
    std::vector<QTreeWidgetItem*> open;
    std::vector<QString> paths;
    bool nextIsDirectory = false;
    for (int i = 0; i < entries.GetNumItems(); ++i)
    {
        const QString entry = Q(entries[i]);
        if (entry == "|")
        {
            nextIsDirectory = true;
            continue;
        }
        if (entry == "?")
        {
            // A close mark without an open directory is ignored, as popping an empty vector is
            // undefined.
            if (open.empty())
                continue;
            // Children are closed before their parent, so a directory whose subdirectories were
            // all removed is itself empty by now and goes too. Deleting the item also takes it out
            // of the tree.
            QTreeWidgetItem* top = open.back();
            open.pop_back();
            paths.pop_back();
            // A directory with no matching file anywhere below does not show.
            if (top->childCount() == 0)
                delete top;
            continue;
        }
        if (nextIsDirectory)
        {
            nextIsDirectory = false;
            NGRMXQListViewItem* item = nullptr;
            QString path;
            if (open.empty())
            {
                // A top-level entry may carry a display name after the star: "/data*Models" is
                // shown as Models but keeps the path "/data". Without a star the path serves as
                // the name.
                const int star = entry.indexOf('*');
                path = star >= 0 ? entry.left(star) : entry;
                item = new NGRMXQListViewItem(m_pBrowserListView,
                                              star >= 0 ? entry.mid(star + 1) : entry, "", "");
            }
            else
            {
                // Lower directories arrive with their full path. The parent's path and the
                // separator after it are cut from the shown name, so "/data/a" below "/data"
                // becomes "a", while SetPath keeps the whole.
                path = entry;
                QString name = entry;
                if (name.startsWith(paths.back()))
                    name = name.mid(paths.back().size() + 1);
                item = new NGRMXQListViewItem(open.back(), name, "", "");
            }
            item->SetPath(ng_rmx_connection::X(path));
            open.push_back(item);
            paths.push_back(path);
            continue;
        }
        // A file outside any directory has no parent item or path to build on, so it is skipped.
        if (open.empty())
            continue;
        // Either star may be missing. "x*2048" has a size and no date, and a bare "x" has neither;
        // it is then listed with size 0 and still counts as a file.
        const int first = entry.indexOf('*');
        const int second = first >= 0 ? entry.indexOf('*', first + 1) : -1;
        const QString name = first >= 0 ? entry.left(first) : entry;
        const QString size =
            first >= 0 ? entry.mid(first + 1, second >= 0 ? second - first - 1 : -1) : QString();
        const QString date = second >= 0 ? entry.mid(second + 1) : QString();
        // A date that is not in ISO form gives an invalid QDateTime, for which QLocale returns an
        // empty string, so the column stays blank.
        const QDateTime when = QDateTime::fromString(date, Qt::ISODate);
        auto* item = new NGRMXQListViewItem(open.back(), name, FormatSize(size),
                                            QLocale().toString(when, QLocale::ShortFormat));
        item->SetPath(ng_rmx_connection::X(paths.back() + "/" + name));
    }
    // Directories the listing left open keep only what they hold.
    while (!open.empty())
    {
        // Innermost first again, so that a parent is judged after its empty children are gone.
        if (open.back()->childCount() == 0)
            delete open.back();
        open.pop_back();
    }
    if (m_pBrowserListView->topLevelItemCount() > 0)
    {
        m_pBrowserListView->headerItem()->setTextAlignment(1, Qt::AlignRight);
        m_pBrowserListView->headerItem()->setTextAlignment(2, Qt::AlignRight);
        for (QTreeWidgetItemIterator it(m_pBrowserListView); *it; ++it)
        {
            (*it)->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            (*it)->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        }
        m_pBrowserListView->setEnabled(true);
    }
    else
    {
        // A bare item without a remote path; the tree owns it through its parent argument. The
        // disabled view keeps it from being selected.
        new QTreeWidgetItem(m_pBrowserListView, QStringList{tr("No matching files.")});
        m_pBrowserListView->setEnabled(false);
    }
}

void NGRMXMasterServerConnection::slotFileBrowserItemSelected(QTreeWidgetItem* item)
{
    // Opening is blocked on every change of row, until the preview of the new file has been
    // answered. Directories and a cleared selection stop below, so the button stays off for them.
    m_pButtonConnect->setEnabled(false);
    if (!item || item->text(1).isEmpty())
        return;
    auto* row = dynamic_cast<NGRMXQListViewItem*>(item);
    if (!row)
        return;
    m_pPreviewLabel->clear();
    m_pPreviewLabel->setText(tr("Retrieving preview."));
    m_pClient->slotGetFilePreview(row->GetPath());
    SetBusy();
}

// The button comes back on whether or not there is an image, as a file without a preview can still
// be opened.
void NGRMXMasterServerConnection::slotFilePreviewReceived(int width, int height,
                                                          const XJUbyteArray& image)
{
    SetIdle();
    m_pButtonConnect->setEnabled(true);
    QPixmap pixmap;
    // A width or height of 0 means that there is no image. The values are not used otherwise,
    // since loadFromData takes the size from the encoded data.
    if (width != 0 && height != 0 &&
        pixmap.loadFromData(image.GetData(), static_cast<unsigned>(image.GetNumItems())))
    {
        m_pPreviewLabel->setText(QString());
        m_pPreviewLabel->setPixmap(pixmap);
        m_pPreviewLabel->setEnabled(true);
        // A double click came while the preview was on its way. The opening goes ahead 400 ms
        // later, after the image has had time to appear; meanwhile the button is off and the
        // dialog counts as busy.
        if (m_bOpenPending)
        {
            m_bOpenPending = false;
            m_pButtonConnect->setEnabled(false);
            SetBusy();
            QTimer::singleShot(400, this, &NGRMXMasterServerConnection::slotConnectButtonClicked);
        }
        return;
    }
    m_pPreviewLabel->clear();
    m_pPreviewLabel->setText(tr("No preview image."));
    m_pPreviewLabel->setEnabled(false);
}

void NGRMXMasterServerConnection::slotFileBrowserItemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item || item->text(1).isEmpty())
        return;
    // The first click of a double click selects the row and sends the preview request, so the
    // dialog is usually busy at this point. The wish to open is then noted and
    // slotFilePreviewReceived acts on it.
    if (m_bBusy)
    {
        m_bOpenPending = true;
        return;
    }
    slotConnectButtonClicked();
}

void NGRMXMasterServerConnection::slotErrorOccured(const XJRMXMasterClientError& error)
{
    // Must come before the message box, which runs its own event loop: timers still fire there,
    // and a busy flag left set would keep the indicator moving behind the box.
    SetIdle();
    const QString verify = tr("\n\nPlease verify that the server host name or IP address and port "
                              "number is correct.");
    QString caption = tr("Communication Error");
    QString text;
    // Decides what happens to the form once the message is closed. Socket errors, commands that
    // could not be sent and a lost connection reset it to the connect stage; other kinds leave the
    // connection and the listing in place.
    bool backToStart = true;
    switch (error.GetKind())
    {
    case XJRMXMasterClientError::kSocketError:
        switch (error.GetCode())
        {
        case kErrSocketRefused:
            text = tr("A connection to the server could not be established.") + verify;
            break;
        case kErrSocketIllegalHeader:
            text = tr("The specified host and port do not point to a master server.") + verify;
            break;
        case kErrSocketNotConnected:
            text = tr("The specified host does not exist or is blocking access.") + verify;
            break;
        case kErrSocketTimeout:
            caption = tr("Communication Timeout");
            text = tr("The specified host did not react or is blocking access.") + verify;
            break;
        default:
            caption = tr("General Communication Error");
            text = ng_rmx_connection::Q(error.GetFullText());
            break;
        }
        break;
    case XJRMXMasterClientError::kCommandSendError:
        text = tr("A command could not be sent to the server,\nmost likely due to errors while "
                  "loading the analysis file.\n\nPlease verify that the analysis file is not "
                  "defect.");
        break;
    case XJRMXMasterClientError::kServerError:
    {
        text = tr("An error within the remote visualization system occured.\n\nPlease try to "
                  "reload the analysis file.\nIf the problem persists, please contact your "
                  "system administrator or support representative.");
        // The server's own message is added only if it holds more than white space, so no empty
        // "Details" heading appears.
        const QString message = ng_rmx_connection::Q(error.GetMessage());
        if (!message.trimmed().isEmpty())
            text += tr("\n\nDetails:\n\n") + message;
        backToStart = false;
        break;
    }
    case XJRMXMasterClientError::kNoConnection:
        text = tr("The connection to the master server was lost, it needs to be "
                  "(re)established.\n\nPlease try to connect again and verify the connection "
                  "settings.");
        break;
    default:
        caption = tr("General Communication Error");
        text = ng_rmx_connection::Q(error.GetFullText());
        backToStart = false;
        break;
    }
    ng_rmx_connection::Show(this, caption, text);
    // After a server error the caption is unchanged, so the button can repeat the open request for
    // the current row.
    if (error.GetKind() == XJRMXMasterClientError::kServerError)
        m_pButtonConnect->setEnabled(true);
    else if (!backToStart)
        m_pButtonCancel->setEnabled(true);
    else
        SetNotConnected();
}

// The end of a successful open. The dialog is hidden first, so it does not stand over the program
// while Openremote runs. accept() follows even if there is no command handler, so the caller sees
// the accepted result either way.
void NGRMXMasterServerConnection::slotRemoteAnalysisFileOpened(const XJString& host, int port)
{
    SetIdle();
    hide();
    if (NGCommandHandler* handler = NGGetCommandHandler())
        handler->GetInternalModule().Openremote(host, port);
    accept();
}

// On a visible dialog close() ends in reject(), so this path gives the rejected result, unlike
// slotRemoteAnalysisFileOpened.
void NGRMXMasterServerConnection::slotConnectedRMXAndDone()
{
    m_pClient->slotOperationsCompleted();
    close();
}
