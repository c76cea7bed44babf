// How a cloud upload ended, as rich text with an OK button.
#ifndef UPLOADRESULTDIALOG_H
#define UPLOADRESULTDIALOG_H

#include <QDialog>

class TextBrowserWithoutFollowLinks;

class UploadResultDialog : public QDialog
{
    Q_OBJECT

  public:
    UploadResultDialog(QWidget* parent, const QString& text, const QString& caption);

    TextBrowserWithoutFollowLinks* m_pLinkBrowser;
};

#endif
