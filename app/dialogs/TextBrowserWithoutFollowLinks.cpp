/*
 * With both open flags off, QTextBrowser still emits anchorClicked, which is passed on as
 * linkClicked with the target as a string.
 */
#include "TextBrowserWithoutFollowLinks.h"

#include <QUrl>

TextBrowserWithoutFollowLinks::TextBrowserWithoutFollowLinks(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { emit linkClicked(link.toString()); });
}

void TextBrowserWithoutFollowLinks::setSource(const QUrl&) {}
