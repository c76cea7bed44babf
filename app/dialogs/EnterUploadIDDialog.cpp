/*
 * Builds a small modal-style form with a welcome text, a field for the upload id, and Cancel and
 * OK. The constructor fills the field from the credential store and the text from the service
 * address setting, both read once. Nothing is written back here: OK only accepts, and the entered
 * text stays in the field for the caller.
 */
#include "EnterUploadIDDialog.h"

#include "NGCloudUploadSettings.h"
#include "NGCredentialStore.h"
#include "TextBrowserWithoutFollowLinks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Static and free of widgets, so the text can be made without opening a dialog.
QString EnterUploadIDDialog::WelcomeText(const QString& serviceAddress)
{
    QString base = serviceAddress;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // The address is a setting: written as text, it cannot add markup.
    const QString profile = (base + QStringLiteral("profile")).toHtmlEscaped();
    const QString signup = (base + QStringLiteral("signup")).toHtmlEscaped();
    // Each arg call binds to its own literal before the strings are joined, and fills both places
    // of %1, the link target and the shown text. An address that itself holds "%1" is therefore
    // not filled in again by the second call.
    return QStringLiteral("<h1>Welcome to BrannicCloud</h1>") +
           QStringLiteral("<p>Please enter your BrannicCloud Upload ID in the field below.<p>") +
           QStringLiteral(
               "<p>You find this value in your profile page on <a href=\"%1\">%1</a></p>")
               .arg(profile) +
           QStringLiteral("<p>If you do not have an account on BrannicCloud, please sign up at "
                          "<br><a href=\"%1\">%1</a> for a free account.")
               .arg(signup);
}

EnterUploadIDDialog::EnterUploadIDDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Enter your BrannicCloud Upload ID"));
    // Created on the dialog, the layout becomes the dialog's own; the rows added to it below are
    // freed with it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pLinkBrowser = new TextBrowserWithoutFollowLinks(this);
    layout->addWidget(m_pLinkBrowser);
    layout->addSpacing(10);
    auto* idRow = new QHBoxLayout();
    idRow->addWidget(new QLabel(tr("My Upload ID:"), this));
    m_pIdEdit = new QLineEdit(this);
    idRow->addWidget(m_pIdEdit);
    layout->addLayout(idRow);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    auto* ok = new QPushButton(tr("&OK"), this);
    ok->setAutoDefault(true);
    // Enter in the id field then presses OK.
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The field is not checked on the way: an empty one is accepted too, and the caller has to
    // handle it.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    m_pIdEdit->setText(
        NGGetCloudCredentialStore().Value(QString::fromLatin1(kNGCloudUploadIdEntry)));
    m_pLinkBrowser->setHtml(WelcomeText(NGGetCloudServiceAddress()));
    m_pIdEdit->setFocus();
}
