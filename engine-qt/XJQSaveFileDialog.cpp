/*
 * Runs the save dialog in a loop until the user settles on a name that may be written, or cancels.
 * XJQGetSaveFileName passes the chosen name through a callback that completes it, and the question
 * about replacing a file concerns that completed name. XJQBrowseImageFileName supplies a callback
 * that swaps the extension for that of the selected image format.
 */
#include "XJQSaveFileDialog.h"

#include "XJQImageSave.h"

#include "XJOPath.h"
#include "XJOString.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

QString XJQGetSaveFileName(QWidget* parent, const QString& caption, const QString& start,
                           const QString& filters, QString* selectedFilter,
                           const XJQCompleteFileName& complete, const QString& objectName,
                           bool askReplace)
{
    QString filter = selectedFilter ? *selectedFilter : QString();
    QString proposal = start;
    // Each round builds a new dialog; filter and proposal carry the user's last choices over to
    // it.
    for (;;)
    {
        QFileDialog dialog(parent, caption, proposal, filters);
        if (!objectName.isEmpty())
            dialog.setObjectName(objectName);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Its own question would be about the name typed, not the one
        // written.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!filter.isEmpty())
            dialog.selectNameFilter(filter);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        const QString chosen = dialog.selectedFiles().first();
        if (chosen.isEmpty())
            return QString();
        filter = dialog.selectedNameFilter();
        // Stored before the question about replacing, so the caller's text can change even if a
        // later round is cancelled.
        if (selectedFilter)
            *selectedFilter = filter;
        const QString written = complete ? complete(chosen, filter) : chosen;
        if (!askReplace || !QFileInfo::exists(written) ||
            XJQAskReplaceFile(parent, caption, written))
            return written;
        // The name as chosen, not as completed, so the next round completes it afresh.
        proposal = chosen;
    }
}

bool XJQAskReplaceFile(QWidget* parent, const QString& caption, const QString& fileName)
{
    const QString text = QObject::tr("%1 already exists.\nDo you want to replace it?")
                             .arg(QFileInfo(fileName).fileName());
    // No is the default button, so pressing Return at once keeps the existing file.
    return QMessageBox::warning(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

bool XJQBrowseImageFileName(QWidget* parent, const XJString& preferredFormat, const XJString& start,
                            bool askReplace, XJString& fileName, XJString& format)
{
    // "PNG Files (*.png)": the format is the filter's first word.
    auto formatOf = [](const QString& filter) { return filter.section(QLatin1Char(' '), 0, 0); };
    // Starts empty, so no filter is selected explicitly in the first round; the preferred format
    // counts only through the filter text built from it.
    QString filter;
    const QString written = XJQGetSaveFileName(
        parent, QStringLiteral("Select Filename"), QString::fromLocal8Bit(~start),
        QString::fromLocal8Bit(~XJQImageSaveFilter(preferredFormat)), &filter,
        [&formatOf](const QString& chosen, const QString& selected)
        {
            // With "PNG Files (*.png)" selected, "/tmp/view.jpg" becomes "/tmp/view.png".
            XJString name = XJFileToUnixPath(XJString(chosen.toLocal8Bit().constData()));
            XJFileRemoveExtension(name);
            return QString::fromLocal8Bit(~name) + QLatin1Char('.') + formatOf(selected).toLower();
        },
        QString(), askReplace);
    // On cancel, fileName and format keep what the caller had in them.
    if (written.isEmpty())
        return false;
    fileName = XJString(written.toLocal8Bit().constData());
    // The format keeps the filter's capitals ("PNG"), unlike the extension in the name.
    format = XJString(formatOf(filter).toLocal8Bit().constData());
    return true;
}
