// The read-only HTML view of the selection pane's details and of HTML
// properties, with the program's context menu: copy, select all, save the
// page as an HTML file, and the report-builder capture.
#ifndef NGTEXTBROWSER_H
#define NGTEXTBROWSER_H

#include <QTextBrowser>

class QMenu;

class NGTextBrowser : public QTextBrowser
{
    Q_OBJECT

  public:
    explicit NGTextBrowser(QWidget* parent = nullptr, const char* name = nullptr);
    ~NGTextBrowser() override;

    // A new menu owned by the caller.
    QMenu* CreatePopupMenu();
    // Writes the page's HTML beside the file and puts it in place once
    // written whole; false when the file is refused (an open database reads
    // it) or cannot be written, leaving what stood there.
    bool SaveHTML(const QString& path) const;

  public slots:
    void slotSaveHTML();
    void slotShowInBrowser();
    void slotCaptureToReporter();

    // The pictures the pages name come from the program's factory first.
    QVariant loadResource(int type, const QUrl& name) override;

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The save dialog; an empty name when the user cancels. Tests answer it.
    virtual QString AskSaveFileName(const QString& start);
};

#endif
