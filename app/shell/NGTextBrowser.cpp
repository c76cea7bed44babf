#include "NGTextBrowser.h"

#include "NGDialogHooks.h"
#include "NGGlobals.h"
#include "NGMimeSourceFactory.h"
#include "NGUILink.h"

#include "XJOOutputFile.h"
#include "XJOString.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include <cstdio>

NGTextBrowser::NGTextBrowser(QWidget* parent, const char* name) : QTextBrowser(parent)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    setReadOnly(true);
    // Links name parts, nodes and elements of the case: the owner follows
    // them, the browser must not try to load them as documents.
    setOpenLinks(false);
}

NGTextBrowser::~NGTextBrowser() = default;

QMenu* NGTextBrowser::CreatePopupMenu()
{
    QMenu* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Copy"), this, &QTextEdit::copy);
    menu->addAction(QStringLiteral("Select All"), this, &QTextEdit::selectAll);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Save as HTML..."), this, &NGTextBrowser::slotSaveHTML);
    menu->addAction(QStringLiteral("Show in Web Browser"), this, &NGTextBrowser::slotShowInBrowser);
    menu->addAction(QStringLiteral("Capture..."), this, &NGTextBrowser::slotCaptureToReporter);
    return menu;
}

void NGTextBrowser::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreatePopupMenu();
    menu->exec(event->globalPos());
    delete menu;
}

bool NGTextBrowser::SaveHTML(const QString& path) const
{
    // The dialog's question about replacing a file is not the program's: a
    // file an open database reads is refused all the same, and the page goes
    // beside the name until it is written whole.
    XJOutputFile out(XJString(path.toLocal8Bit().constData()));
    if (!out.Begin())
        return false;
    FILE* stream = out.GetStream();
    const QByteArray bytes = toHtml().toUtf8();
    const bool written = stream && std::fwrite(bytes.constData(), 1, size_t(bytes.size()),
                                               stream) == size_t(bytes.size());
    return out.Commit(written);
}

QString NGTextBrowser::AskSaveFileName(const QString& start)
{
    QFileDialog dialog(this, QStringLiteral("Save Info Window to a HTML file"), start,
                       QStringLiteral("*.html"));
    dialog.setObjectName(QStringLiteral("save file dialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void NGTextBrowser::slotSaveHTML()
{
    QString folder = NGGetCurrentDirectory();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString path = AskSaveFileName(folder + QStringLiteral("Info.html"));
    if (path.isEmpty())
        return;
    NGUILink* link = NGGetUILink();
    // Where to put the page is left open by the design; a page that did not
    // reach the disk must not be reported as exported. A file an open
    // database reads is named with the database.
    if (!SaveHTML(path))
    {
        const XJString refusal = XJOutputRefusal(XJString(path.toLocal8Bit().constData()));
        if (link)
            link->ReportErrorText(
                refusal.IsBlank()
                    ? XJString(
                          QStringLiteral("Cannot write file %1").arg(path).toUtf8().constData())
                    : refusal);
        return;
    }
    NGSetCurrentDirectory(QFileInfo(path).absolutePath());
    if (link)
        link->ShowInfo(
            XJString(QStringLiteral("Info window exported to %1").arg(path).toUtf8().constData()));
}

void NGTextBrowser::slotShowInBrowser() {}

void NGTextBrowser::slotCaptureToReporter()
{
    // The selection's table, titled and named "Selection".
    if (NGGetDialogHooks().capture)
        NGGetDialogHooks().capture(this, NGDialogHooks::kCaptureInfoTable, XJString("Selection"),
                                   XJString("Selection"));
}

QVariant NGTextBrowser::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource)
    {
        const NGMimeSourceFactory& factory = NGMimeSourceFactory::Default();
        const QString key = name.toString();
        if (factory.HasImage(key))
            return factory.GetImage(key);
    }
    return QTextBrowser::loadResource(type, name);
}
