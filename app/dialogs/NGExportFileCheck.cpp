/*
 * Shows an error box when there is refusal text and reports whether it did, so a caller can stop
 * on true; the file name variant gets that text from XJOutputRefusal.
 */
#include "NGExportFileCheck.h"

#include "XJOOutputFile.h"
#include "XJOString.h"

#include <QMessageBox>
#include <QWidget>

bool NGShowFileInUse(QWidget* parent, const XJString& refusal, const QString& caption)
{
    if (refusal.IsBlank())
        return false;
    // Without a caption or a parent, the title is empty.
    QMessageBox::critical(parent,
                          !caption.isEmpty() ? caption
                          : parent           ? parent->windowTitle()
                                             : QString(),
                          QString::fromLocal8Bit(~refusal));
    return true;
}

bool NGRefuseFileInUse(QWidget* parent, const XJString& fileName, const QString& caption)
{
    return NGShowFileInUse(parent, XJOutputRefusal(fileName), caption);
}
