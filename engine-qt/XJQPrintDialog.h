// Printing a view: drawn off screen at a chosen resolution, optionally on
// white, scaled onto one page and optionally framed. And a rich-text
// browser whose menu saves the page as an HTML file.
#ifndef XJQPRINTDIALOG_H
#define XJQPRINTDIALOG_H

#include "XJOString.h"

#include <QDialog>
#include <QTextBrowser>

class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMessageBox;
class QPixmap;
class QPrinter;
class QPushButton;
class QSpinBox;
class XJView;

class XJQPrintDialog_base : public QDialog
{
    Q_OBJECT

  public:
    XJQPrintDialog_base(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                        Qt::WindowFlags flags = Qt::WindowFlags());
    ~XJQPrintDialog_base() override;

    QGroupBox* m_pGroupBoxResolution;
    QLabel* TextLabel2;
    QSpinBox* m_pSBWidth;
    QLabel* TextLabel1;
    QSpinBox* m_pSBHeight;
    QCheckBox* m_pCheckKeepAspectRatio;
    QGroupBox* m_pGBOptions;
    QCheckBox* m_pCheckWhiteBGColor;
    QCheckBox* m_pCheckFrameImage;
    QLabel* textLabel2;
    QLabel* m_pLabelStatus;
    QPushButton* m_pBtnPrintSetup;
    QPushButton* m_pBtnPrint;
    QPushButton* m_pBtnClose;

  public slots:
    virtual void languageChange();
};

class XJQPrintDialog : public XJQPrintDialog_base
{
    Q_OBJECT

  public:
    XJQPrintDialog(QWidget* parent, const char* name, XJView* view, bool modal = true,
                   Qt::WindowFlags flags = Qt::WindowFlags());
    ~XJQPrintDialog() override;

    // The printer every print dialog of the process shares.
    static QPrinter* GetPrinter();
    // The box that reports a failed print; hidden unless printing failed.
    QMessageBox* GetMessageBox() const { return m_pMessageBox; }
    // Print failures show their box modally; tests turn that off to read it.
    void SetShowFailures(bool show) { m_bShowFailures = show; }

  protected slots:
    void slotPrintSetup();
    void slotPrint();
    void slotWidthChanged(int width);
    void slotHeightChanged(int height);

  protected:
    // The view drawn at the given size; false when no picture came out.
    virtual bool CreatePrintImage(int width, int height, QPixmap& pixmap);

  private:
    XJView* m_pView;
    double m_aspectRatio;
    QMessageBox* m_pMessageBox = nullptr;
    bool m_bShowFailures = true;
};

class XJQTextBrowser : public QTextBrowser
{
    Q_OBJECT

  public:
    explicit XJQTextBrowser(QWidget* parent = nullptr, const char* name = nullptr);

    // The whole page as HTML, in UTF-8; false for a blank name or a file
    // that cannot be written.
    bool SaveHTML(const XJString& fileName);
    virtual QMenu* createPopupMenu(const QPoint& position);

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

  protected slots:
    void slotSaveHTML();
    void slotShowInBrowser();
};

#endif
