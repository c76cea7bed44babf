/*
 * Puts a link-reporting browser above an OK button and fills it with the caller's HTML; clicked
 * links reach whoever connects to the public m_pLinkBrowser.
 */
#include "UploadResultDialog.h"

#include "TextBrowserWithoutFollowLinks.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

UploadResultDialog::UploadResultDialog(QWidget* parent, const QString& text, const QString& caption)
    : QDialog(parent)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pLinkBrowser = new TextBrowserWithoutFollowLinks(this);
    layout->addWidget(m_pLinkBrowser);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* ok = new QPushButton(tr("&OK"), this);
    ok->setAutoDefault(true);
    ok->setDefault(true);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    m_pLinkBrowser->setHtml(text);
    // Focus goes to OK instead of the browser, so the keyboard can close the dialog at once.
    ok->setFocus();
}
