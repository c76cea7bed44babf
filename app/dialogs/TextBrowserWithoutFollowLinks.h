// A rich-text browser that reports a clicked link to its owner and keeps
// showing its own text: the owner decides what a click does.
#ifndef TEXTBROWSERWITHOUTFOLLOWLINKS_H
#define TEXTBROWSERWITHOUTFOLLOWLINKS_H

#include <QTextBrowser>

class TextBrowserWithoutFollowLinks : public QTextBrowser
{
    Q_OBJECT

  public:
    explicit TextBrowserWithoutFollowLinks(QWidget* parent = nullptr);

  public slots:
    // Following a link would replace the text: nothing happens.
    void setSource(const QUrl& name) override;

  signals:
    // The target of the clicked link, as written in the text.
    void linkClicked(const QString& link);
};

#endif
