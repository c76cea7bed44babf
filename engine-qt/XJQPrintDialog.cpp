/*
 * Prints a view as a picture on one page and offers a text browser that saves its page as HTML.
 * The base dialog builds the widgets, and the derived one fills in the start size, connects the
 * signals and does the printing. Printing opens the shared printer, has CreatePrintImage render
 * the view off screen, scales the result to the page and paints it, with the view's colours
 * swapped for the duration if white is asked for. The browser builds its context menu anew for
 * each request, and the save entry ends in SaveHTML.
 */
#include "XJQPrintDialog.h"

#include "XJQWidgetUtils.h"

#include "XJQIconMaps.h"
#include "XJQRGBImage.h"
#include "XJQStatusBar.h"
#include "XJGImageExportDialog.h"

#include "XJOBackground.h"
#include "XJOFile.h"
#include "XJOImageExport.h"
#include "XJOOutputFile.h"
#include "XJOView.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

#include <memory>

namespace xjq_print_dialog
{

// Owned here for the whole process, so choices made in the setup dialog carry over to later print
// dialogs, apart from page size and copy count, which the XJQPrintDialog constructor sets again.
std::unique_ptr<QPrinter> g_printer;

} // namespace xjq_print_dialog

// Creates and lays out the widgets without captions; languageChange() supplies those, so it can
// run only after the last widget exists. Mind the names: TextLabel2 and TextLabel1 caption width
// and height, while textLabel2 with a small t captions the status field.
XJQPrintDialog_base::XJQPrintDialog_base(QWidget* parent, const char* name, bool modal,
                                         Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? name : "XJQPrintDialog_base");
    setModal(modal);
    auto* grid = new QGridLayout(this);
    grid->setObjectName("XJQPrintDialog_baseLayout");
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    auto* layout4 = new QGridLayout;
    layout4->setObjectName("layout4");
    layout4->setContentsMargins(0, 0, 0, 0);
    layout4->setSpacing(6);

    m_pGroupBoxResolution = new QGroupBox(this);
    m_pGroupBoxResolution->setObjectName("m_pGroupBoxResolution");
    m_pGroupBoxResolution->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* resolution = new QGridLayout(m_pGroupBoxResolution);
    resolution->setAlignment(Qt::AlignTop);
    TextLabel2 = new QLabel(m_pGroupBoxResolution);
    TextLabel2->setObjectName("TextLabel2");
    TextLabel2->setAlignment(Qt::AlignCenter);
    m_pSBWidth = new QSpinBox(m_pGroupBoxResolution);
    m_pSBWidth->setObjectName("m_pSBWidth");
    // The lower limit stays at the spin box default of 0 here; XJQPrintDialog raises it to 1.
    m_pSBWidth->setMaximum(9999);
    // The buddy makes the label's mnemonic, Alt+W in the English text, move the focus to the spin
    // box.
    TextLabel2->setBuddy(m_pSBWidth);
    TextLabel1 = new QLabel(m_pGroupBoxResolution);
    TextLabel1->setObjectName("TextLabel1");
    TextLabel1->setAlignment(Qt::AlignCenter);
    m_pSBHeight = new QSpinBox(m_pGroupBoxResolution);
    m_pSBHeight->setObjectName("m_pSBHeight");
    m_pSBHeight->setMaximum(9999);
    TextLabel1->setBuddy(m_pSBHeight);
    m_pCheckKeepAspectRatio = new QCheckBox(m_pGroupBoxResolution);
    m_pCheckKeepAspectRatio->setObjectName("m_pCheckKeepAspectRatio");
    m_pCheckKeepAspectRatio->setChecked(true);
    resolution->addWidget(TextLabel2, 0, 0);
    resolution->addWidget(m_pSBWidth, 0, 1);
    resolution->addWidget(TextLabel1, 1, 0);
    resolution->addWidget(m_pSBHeight, 1, 1);
    resolution->addWidget(m_pCheckKeepAspectRatio, 2, 0, 1, 2);
    // Spans two rows, so that the options and the status line stack up beside it in column 1.
    layout4->addWidget(m_pGroupBoxResolution, 0, 0, 2, 1);

    m_pGBOptions = new QGroupBox(this);
    m_pGBOptions->setObjectName("m_pGBOptions");
    auto* options = new QGridLayout(m_pGBOptions);
    options->setAlignment(Qt::AlignTop);
    m_pCheckWhiteBGColor = new QCheckBox(m_pGBOptions);
    m_pCheckWhiteBGColor->setObjectName("m_pCheckWhiteBGColor");
    m_pCheckWhiteBGColor->setChecked(true);
    m_pCheckFrameImage = new QCheckBox(m_pGBOptions);
    m_pCheckFrameImage->setObjectName("m_pCheckFrameImage");
    m_pCheckFrameImage->setChecked(true);
    options->addWidget(m_pCheckWhiteBGColor, 0, 0);
    options->addWidget(m_pCheckFrameImage, 1, 0);
    layout4->addWidget(m_pGBOptions, 0, 1);

    auto* layout3 = new QHBoxLayout;
    layout3->setObjectName("layout3");
    layout3->setSpacing(6);
    textLabel2 = new QLabel(this);
    textLabel2->setObjectName("textLabel2");
    textLabel2->setAlignment(Qt::AlignCenter);
    textLabel2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pLabelStatus = new QLabel(this);
    m_pLabelStatus->setObjectName("m_pLabelStatus");
    m_pLabelStatus->setMinimumWidth(100);
    m_pLabelStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout3->addWidget(textLabel2);
    layout3->addWidget(m_pLabelStatus);
    layout4->addLayout(layout3, 1, 1);
    grid->addLayout(layout4, 0, 0, 1, 4);

    m_pBtnPrintSetup = new QPushButton(this);
    m_pBtnPrintSetup->setObjectName("m_pBtnPrintSetup");
    m_pBtnPrintSetup->setAutoRepeat(false);
    m_pBtnPrintSetup->setAutoDefault(true);
    m_pBtnPrintSetup->setDefault(false);
    grid->addWidget(m_pBtnPrintSetup, 1, 0);
    grid->addItem(new QSpacerItem(58, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1);
    m_pBtnPrint = new QPushButton(this);
    m_pBtnPrint->setObjectName("m_pBtnPrint");
    m_pBtnPrint->setAutoDefault(true);
    // Enter triggers this button unless another auto-default button has the focus; Close is kept
    // out of that with setAutoDefault(false).
    m_pBtnPrint->setDefault(true);
    grid->addWidget(m_pBtnPrint, 1, 2);
    m_pBtnClose = new QPushButton(this);
    m_pBtnClose->setObjectName("m_pBtnClose");
    m_pBtnClose->setAutoDefault(false);
    grid->addWidget(m_pBtnClose, 1, 3);

    // Must come before resize(), because minimumSizeHint() depends on the captions. The call is
    // virtual, but during this constructor it runs the base version, even for a derived dialog.
    languageChange();
    resize(QSize(325, 166).expandedTo(minimumSizeHint()));
    setTabOrder(m_pSBWidth, m_pSBHeight);
    setTabOrder(m_pSBHeight, m_pCheckKeepAspectRatio);
    setTabOrder(m_pCheckKeepAspectRatio, m_pCheckWhiteBGColor);
    setTabOrder(m_pCheckWhiteBGColor, m_pCheckFrameImage);
    setTabOrder(m_pCheckFrameImage, m_pBtnPrintSetup);
    setTabOrder(m_pBtnPrintSetup, m_pBtnPrint);
    setTabOrder(m_pBtnPrint, m_pBtnClose);
}

XJQPrintDialog_base::~XJQPrintDialog_base() = default;

// Can be called again to retranslate the dialog; doing so also puts the status field back to
// "Ready".
void XJQPrintDialog_base::languageChange()
{
    setWindowTitle(tr("Print"));
    m_pGroupBoxResolution->setTitle(tr("Resolution"));
    TextLabel2->setText(tr("&Width"));
    TextLabel1->setText(tr("&Height"));
    m_pCheckKeepAspectRatio->setText(tr("&Keep aspect ratio"));
    // Has to follow setText(), which replaces a button's shortcut with the one found in its
    // caption. The same order holds for the other buttons below.
    m_pCheckKeepAspectRatio->setShortcut(QKeySequence(tr("Alt+K")));
    m_pGBOptions->setTitle(tr("Options"));
    m_pCheckWhiteBGColor->setText(tr("White &background color"));
    m_pCheckWhiteBGColor->setShortcut(QKeySequence(tr("Alt+B")));
    m_pCheckFrameImage->setText(tr("&Frame image"));
    m_pCheckFrameImage->setShortcut(QKeySequence(tr("Alt+F")));
    textLabel2->setText(tr("Status:"));
    m_pLabelStatus->setText(tr("Ready"));
    m_pBtnPrintSetup->setText(tr("Print &Setup..."));
    m_pBtnPrintSetup->setShortcut(QKeySequence(tr("Alt+S")));
    m_pBtnPrint->setText(tr("OK"));
    m_pBtnClose->setText(tr("Close"));
}

// ---------------------------------------------------------------------------

QPrinter* XJQPrintDialog::GetPrinter()
{
    // Created on first request, not at program start, because a QPrinter needs the application
    // object to exist. The caller gets a borrowed pointer and must not delete it.
    if (!xjq_print_dialog::g_printer)
        xjq_print_dialog::g_printer.reset(new QPrinter(QPrinter::HighResolution));
    return xjq_print_dialog::g_printer.get();
}

XJQPrintDialog::XJQPrintDialog(QWidget* parent, const char* name, XJView* view, bool modal,
                               Qt::WindowFlags flags)
    : XJQPrintDialog_base(parent, name, modal, flags), m_pView(view), m_aspectRatio(1.0)
{
    QPrinter* printer = GetPrinter();
    // These two act on the shared printer, so opening a dialog undoes an earlier choice of page
    // size or number of copies.
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setCopyCount(1);
    int width = 1, height = 1;
    XJQViewStartSize(view, width, height);
    m_pSBWidth->setMinimum(1);
    m_pSBHeight->setMinimum(1);
    // The values go in before the signals are connected, so that filling in the width does not
    // make the aspect ratio logic rewrite the height.
    m_pSBWidth->setValue(width);
    m_pSBHeight->setValue(height);
    // Height over width: a start size of 800 x 600 gives 0.75. It is taken from the size itself,
    // not from the spin boxes, which cap their values at 9999.
    m_aspectRatio = double(height) / double(width);

    connect(m_pSBWidth, SIGNAL(valueChanged(int)), this, SLOT(slotWidthChanged(int)));
    connect(m_pSBHeight, SIGNAL(valueChanged(int)), this, SLOT(slotHeightChanged(int)));
    connect(m_pBtnPrintSetup, SIGNAL(clicked()), this, SLOT(slotPrintSetup()));
    connect(m_pBtnPrint, SIGNAL(clicked()), this, SLOT(slotPrint()));
    connect(m_pBtnClose, SIGNAL(clicked()), this, SLOT(close()));
}

XJQPrintDialog::~XJQPrintDialog() = default;

void XJQPrintDialog::slotPrintSetup()
{
    // The setup dialog works on the shared printer itself, so there is no result to copy back.
    QPrintDialog setup(GetPrinter(), this);
    setup.exec();
}

void XJQPrintDialog::slotWidthChanged(int width)
{
    // The first argument names the edited side: true for the width here, false for the height in
    // the slot below.
    XJQFollowImageSize(true, width, m_pCheckKeepAspectRatio, m_pSBWidth, m_pSBHeight,
                       m_aspectRatio);
}

void XJQPrintDialog::slotHeightChanged(int height)
{
    XJQFollowImageSize(false, height, m_pCheckKeepAspectRatio, m_pSBWidth, m_pSBHeight,
                       m_aspectRatio);
}

// Virtual, so a subclass can supply another picture to slotPrint().
bool XJQPrintDialog::CreatePrintImage(int width, int height, QPixmap& pixmap)
{
    if (!m_pView)
        return false;
    XJImageExporter exporter;
    XJQRGBImage image;
    // The chain stops at the first step that fails, and DetachView() then runs whatever the
    // outcome, before the result is looked at.
    bool ok = exporter.AttachView(m_pView) && exporter.SetImageSize(width, height) &&
              exporter.Render(&image);
    exporter.DetachView();
    return ok && image.ToQPixmap(pixmap) && !pixmap.isNull();
}

// Runs from start to end without an early return, so that the view gets its colours back on
// failure as well. Success closes the dialog through accept(); after a failure it stays open for
// another try.
void XJQPrintDialog::slotPrint()
{
    // Drops the box of the previous run, so a pointer obtained from GetMessageBox() is valid only
    // until the next print. On the first run the member is null and delete does nothing.
    delete m_pMessageBox;
    m_pMessageBox =
        new QMessageBox(QMessageBox::Information, "Status", "Printing...", QMessageBox::Ok, this);
    m_pMessageBox->setModal(true);
    XJQWaitCursor cursor;
    m_pLabelStatus->setText("Printing...");
    // Paints at once: the event loop does not run during the work below, so an ordinary update
    // would show too late.
    m_pLabelStatus->repaint();

    // The view's colours come back exactly as they were, gradients included.
    const bool white = m_pCheckWhiteBGColor->isChecked() && m_pView;
    XJBackground keptBackground;
    XJColor keptText;
    if (white)
    {
        keptBackground = m_pView->GetBackground();
        keptText = m_pView->GetDrawSettings().GetTextColor();
        m_pView->GetBackground().SetType(XJBackground::kSingle, false);
        m_pView->GetBackground().SetColor(XJColor(255, 255, 255));
        // Black goes with the white background, since a light text colour would vanish on it.
        m_pView->GetDrawSettings().SetTextColor(XJColor(0, 0, 0));
    }

    bool ok = false;
    QPainter painter;
    if (!painter.begin(GetPrinter()))
    {
        m_pMessageBox->setIcon(QMessageBox::Critical);
        m_pMessageBox->setWindowTitle("Printing failed");
        m_pMessageBox->setText("Couldn't start printing.");
        m_pMessageBox->adjustSize();
    }
    else
    {
        QPixmap pixmap;
        if (!CreatePrintImage(m_pSBWidth->value(), m_pSBHeight->value(), pixmap))
        {
            m_pMessageBox->setIcon(QMessageBox::Critical);
            m_pMessageBox->setWindowTitle("Printing failed");
            m_pMessageBox->setText("Couldn't create image for printing.");
            m_pMessageBox->adjustSize();
        }
        else
        {
            const QRect page = GetPrinter()->pageRect(QPrinter::DevicePixel).toRect();
            // Fits the picture into the printable area without distortion. On a page of 4000 x
            // 6000 pixels an 800 x 600 picture grows by the smaller factor, 5 rather than 10, to
            // 4000 x 3000.
            const QImage image = pixmap.toImage().scaled(
                page.width(), page.height(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter.drawImage(0, 0, image);
            // A one pixel outline is drawn a pixel beyond the given width and height, so the 1
            // taken off keeps the frame on the picture's edge.
            if (m_pCheckFrameImage->isChecked())
                painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
            m_pMessageBox->hide();
            ok = true;
        }
        painter.end();
    }

    // Comes before the failure box is run: exec() has its own event loop, in which the view could
    // be repainted in the temporary colours.
    if (white)
    {
        m_pView->GetBackground() = keptBackground;
        m_pView->GetDrawSettings().SetTextColor(keptText);
    }
    if (ok)
        accept();
    else if (m_bShowFailures)
        m_pMessageBox->exec();
    m_pLabelStatus->setText("Ready");
}

// ---------------------------------------------------------------------------

XJQTextBrowser::XJQTextBrowser(QWidget* parent, const char* name) : QTextBrowser(parent)
{
    if (name)
        setObjectName(name);
    // In a scroll area drops arrive at the viewport, so it is the viewport that has to refuse
    // them.
    viewport()->setAcceptDrops(false);
}

// The caller owns the menu and deletes it, as contextMenuEvent() does; the parent is only a
// fallback. The position is unused here but lets an override fit the entries to the place clicked.
QMenu* XJQTextBrowser::createPopupMenu(const QPoint&)
{
    auto* menu = new QMenu(this);
    menu->addAction("Copy", this, SLOT(copy()));
    menu->addAction("Select All", this, SLOT(selectAll()));
    menu->addSeparator();
    menu->addAction("Save as HTML...", this, SLOT(slotSaveHTML()));
    // Found by name, so a subclass's slot of the same name takes the entry.
    menu->addAction("Show in Web Browser", this, SLOT(slotShowInBrowser()));
    return menu;
}

void XJQTextBrowser::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createPopupMenu(event->pos());
    // Blocks until an entry is chosen or the menu is dismissed, so the menu can be deleted right
    // after it.
    menu->exec(event->globalPos());
    delete menu;
}

void XJQTextBrowser::slotSaveHTML()
{
    const QString name = QFileDialog::getSaveFileName(this, "Save Info Window to a HTML file",
                                                      "Info.html", "*.html");
    // A cancelled file dialog yields an empty name, which SaveHTML() turns away. The result is not
    // reported to the user.
    SaveHTML(XJString(name.toLocal8Bit().constData()));
}

bool XJQTextBrowser::SaveHTML(const XJString& fileName)
{
    if (fileName.IsBlank())
        return false;
    // UTF-8: an 8-bit ASCII conversion would lose every other character.
    const QByteArray bytes = toHtml().toUtf8();
    // The page takes the name only once written whole.
    return XJWriteOutputStream(fileName,
                               [&](FILE* file) {
                                   // A short write, as on a full disk, makes the callback return
                                   // false.
                                   return std::fwrite(bytes.constData(), 1, size_t(bytes.size()),
                                                      file) == size_t(bytes.size());
                               });
}

// Does nothing itself and is not virtual: a subclass takes over through the string-based
// connection in createPopupMenu(), which a member pointer there would bind to this empty body.
void XJQTextBrowser::slotShowInBrowser() {}
