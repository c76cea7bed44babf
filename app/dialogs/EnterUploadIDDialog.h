// Asks for the user's cloud upload id when none is stored. The caller runs
// it, connects the browser's link signal and reads the edit field.
#ifndef ENTERUPLOADIDDIALOG_H
#define ENTERUPLOADIDDIALOG_H

#include <QDialog>

class QLineEdit;
class TextBrowserWithoutFollowLinks;

class EnterUploadIDDialog : public QDialog
{
    Q_OBJECT

  public:
    explicit EnterUploadIDDialog(QWidget* parent);

    // The welcome text for a service address: its profile and signup links
    // with exactly one "/" after the address.
    static QString WelcomeText(const QString& serviceAddress);

    TextBrowserWithoutFollowLinks* m_pLinkBrowser;
    QLineEdit* m_pIdEdit;
};

#endif
