/*
 * Lets the user choose a file name, size and format for a view's image, and either writes the
 * image or hands the choice back. The base class builds and labels the widgets. The derived
 * constructor fills them from the view and the remembered choice, and only then connects the
 * slots, so this filling sets off no signal-driven calls. Saving and accepting both get the name
 * from GetFileName, which builds on ComposedName. The remembered name and format are shared by all
 * dialogs of the process, and both slots update them just before closing.
 */
#include "XJGImageExportDialog.h"

#include "XJQWidgetUtils.h"

#include "XJQIconMaps.h"
#include "XJQImageSave.h"
#include "XJQSaveFileDialog.h"

#include "XJOPath.h"
#include "XJOView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

namespace xjg_image_export
{

XJString g_lastFileName("Image");
XJString g_lastFormat("BMP");

XJString Trimmed(const QString& text)
{
    XJString value(text.toLocal8Bit().constData());
    value.Trim(true);
    return value;
}

} // namespace xjg_image_export

// A null view, a null size or a dimension below 2 gives 1, so {800, 0} becomes 800 x 1. The
// dialog's constructor divides by the width and relies on it not being 0.
void XJQViewStartSize(const XJView* view, int& width, int& height)
{
    const int* size = view ? view->GetViewportSize() : nullptr;
    width = size && size[0] > 1 ? size[0] : 1;
    height = size && size[1] > 1 ? size[1] : 1;
}

XJGImageExportDialog_base::XJGImageExportDialog_base(QWidget* parent, const char* name, bool modal,
                                                     Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? name : "XJGImageExportDialog_base");
    setModal(modal);
    auto* grid = new QGridLayout(this);
    grid->setObjectName("XJGImageExportDialog_baseLayout");
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);

    m_pGroupBoxFile = new QGroupBox(this);
    m_pGroupBoxFile->setObjectName("m_pGroupBoxFile");
    auto* fileGrid = new QGridLayout(m_pGroupBoxFile);
    fileGrid->setAlignment(Qt::AlignTop);
    m_pEditFileName = new QLineEdit(m_pGroupBoxFile);
    m_pEditFileName->setObjectName("m_pEditFileName");
    m_pBtnBrowse = new QPushButton(m_pGroupBoxFile);
    m_pBtnBrowse->setObjectName("m_pBtnBrowse");
    m_pBtnBrowse->setMaximumWidth(30);
    fileGrid->addWidget(m_pEditFileName, 0, 0);
    fileGrid->addWidget(m_pBtnBrowse, 0, 1);
    grid->addWidget(m_pGroupBoxFile, 0, 0, 1, 4);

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
    m_pSBWidth->setMaximum(9999);
    TextLabel1 = new QLabel(m_pGroupBoxResolution);
    TextLabel1->setObjectName("TextLabel1");
    TextLabel1->setAlignment(Qt::AlignCenter);
    m_pSBHeight = new QSpinBox(m_pGroupBoxResolution);
    m_pSBHeight->setObjectName("m_pSBHeight");
    m_pSBHeight->setMaximum(9999);
    m_pCheckKeepAspectRatio = new QCheckBox(m_pGroupBoxResolution);
    m_pCheckKeepAspectRatio->setObjectName("m_pCheckKeepAspectRatio");
    m_pCheckKeepAspectRatio->setChecked(true);
    resolution->addWidget(TextLabel2, 0, 0);
    resolution->addWidget(m_pSBWidth, 0, 1);
    resolution->addWidget(TextLabel1, 1, 0);
    resolution->addWidget(m_pSBHeight, 1, 1);
    resolution->addWidget(m_pCheckKeepAspectRatio, 2, 0, 1, 2);
    grid->addWidget(m_pGroupBoxResolution, 1, 0);

    groupBox3 = new QGroupBox(this);
    groupBox3->setObjectName("groupBox3");
    auto* type = new QGridLayout(groupBox3);
    type->setAlignment(Qt::AlignTop);
    m_pComboType = new QComboBox(groupBox3);
    m_pComboType->setObjectName("m_pComboType");
    m_pComboType->setEditable(false);
    type->addWidget(m_pComboType, 0, 0);
    grid->addWidget(groupBox3, 1, 1, 1, 3);

    grid->addItem(new QSpacerItem(16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 0, 1,
                  2);
    m_pBtnSave = new QPushButton(this);
    m_pBtnSave->setObjectName("m_pBtnSave");
    m_pBtnSave->setAutoRepeat(true);
    m_pBtnSave->setAutoDefault(true);
    m_pBtnSave->setDefault(true);
    grid->addWidget(m_pBtnSave, 2, 2);
    m_pBtnCancel = new QPushButton(this);
    m_pBtnCancel->setObjectName("m_pBtnCancel");
    m_pBtnCancel->setAutoDefault(false);
    grid->addWidget(m_pBtnCancel, 2, 3);

    // The captioned widgets must exist by now, since languageChange uses their pointers unchecked.
    // The texts also have to be set before the size is worked out, because minimumSizeHint depends
    // on them.
    languageChange();
    resize(QSize(336, 219).expandedTo(minimumSizeHint()));
    setTabOrder(m_pEditFileName, m_pBtnBrowse);
    setTabOrder(m_pBtnBrowse, m_pSBWidth);
    setTabOrder(m_pSBWidth, m_pSBHeight);
    setTabOrder(m_pSBHeight, m_pCheckKeepAspectRatio);
    setTabOrder(m_pCheckKeepAspectRatio, m_pComboType);
    setTabOrder(m_pComboType, m_pBtnSave);
    setTabOrder(m_pBtnSave, m_pBtnCancel);
}

XJGImageExportDialog_base::~XJGImageExportDialog_base() = default;

void XJGImageExportDialog_base::languageChange()
{
    setWindowTitle(tr("Export to Image File"));
    m_pGroupBoxFile->setTitle(tr("&Filename"));
    m_pBtnBrowse->setText(tr("..."));
    m_pGroupBoxResolution->setTitle(tr("&Resolution"));
    TextLabel2->setText(tr("Width:"));
    TextLabel1->setText(tr("Height:"));
    m_pCheckKeepAspectRatio->setText(tr("&Keep aspect ratio"));
    m_pCheckKeepAspectRatio->setShortcut(QKeySequence(tr("Alt+K")));
    groupBox3->setTitle(tr("Type"));
    m_pBtnSave->setText(tr("OK"));
    m_pBtnCancel->setText(tr("Cancel"));
}

// ---------------------------------------------------------------------------

XJGImageExportDialog::XJGImageExportDialog(XJView* view, bool acceptOnly, QWidget* parent)
    : XJGImageExportDialog_base(parent, "XJGImageExportDialog", true,
                                Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_formats(XJQImageFormatList()), m_pView(view), m_aspectRatio(1.0)
{
    int width = 1, height = 1;
    XJQViewStartSize(view, width, height);
    m_pSBWidth->setMinimum(1);
    m_pSBHeight->setMinimum(1);
    // The spin boxes hold 1 to 9999, so a larger viewport is cut to 9999 here, while the ratio
    // below is taken from the uncut size.
    m_pSBWidth->setValue(width);
    m_pSBHeight->setValue(height);
    // Height per unit of width, fixed for the life of the dialog: 800 x 600 gives 0.75. Later
    // SetImageSize calls do not change it.
    m_aspectRatio = double(height) / double(width);

    m_pComboType->clear();
    // The entries keep the order of m_formats, so an index in one is an index in the other;
    // SetFormat depends on that.
    for (int i = 0; i < m_formats.GetNumItems(); ++i)
        m_pComboType->addItem(QString::fromLatin1(~m_formats[i]));
    XJString name = xjg_image_export::g_lastFileName;
    // The old extension goes first, so that a remembered "Image.png" with format BMP becomes
    // "Image.bmp" and not "Image.png.bmp".
    XJFileRemoveExtension(name);
    name += XJString(".") + xjg_image_export::g_lastFormat.ToLower();
    m_pEditFileName->setText(QString::fromLocal8Bit(~name));
    // Reads and rewrites the name field, so the name has to be in place before this call.
    SetFormat(xjg_image_export::g_lastFormat);

    if (acceptOnly)
        connect(m_pBtnSave, SIGNAL(clicked()), this, SLOT(slotAccept()));
    else
        connect(m_pBtnSave, SIGNAL(clicked()), this, SLOT(slotSave()));
    connect(m_pBtnBrowse, SIGNAL(clicked()), this, SLOT(slotBrowse()));
    connect(m_pBtnCancel, SIGNAL(clicked()), this, SLOT(close()));
    // The activated signal comes only from the user's own choice, not from setCurrentIndex, which
    // is why SetFormat calls the slot itself.
    connect(m_pComboType, SIGNAL(activated(int)), this, SLOT(slotFormatChanged()));
    connect(m_pEditFileName, SIGNAL(textChanged(const QString&)), this,
            SLOT(slotEnableDisableControls()));
    connect(m_pSBWidth, SIGNAL(valueChanged(int)), this, SLOT(slotWidthChanged(int)));
    connect(m_pSBHeight, SIGNAL(valueChanged(int)), this, SLOT(slotHeightChanged(int)));
}

XJGImageExportDialog::~XJGImageExportDialog() = default;

void XJGImageExportDialog::SetLastFileName(const XJString& name)
{
    xjg_image_export::g_lastFileName = name;
}

XJString XJGImageExportDialog::GetLastFileName()
{
    return xjg_image_export::g_lastFileName;
}

XJString XJGImageExportDialog::GetLastFormat()
{
    return xjg_image_export::g_lastFormat;
}

// Static, so a caller of the accept-only mode can write the image without a dialog, from the name,
// format and size it read back.
bool XJGImageExportDialog::SaveViewImage(const XJString& fileName, const XJString& format,
                                         XJView* view, const int* size, XJString* errorText)
{
    return XJQSaveViewImage(fileName, format, view, size, errorText);
}

XJString XJGImageExportDialog::GetFormat() const
{
    return XJString(m_pComboType->currentText().toUpper().toLatin1().constData());
}

void XJGImageExportDialog::GetImageSize(int& width, int& height) const
{
    width = m_pSBWidth->value();
    height = m_pSBHeight->value();
}

void XJGImageExportDialog::SetImageSize(int width, int height)
{
    m_pSBWidth->setValue(width);
    m_pSBHeight->setValue(height);
}

// The match is exact, letter case included. An unknown format leaves the selection as it was, and
// the name then gets the extension of that selection, not of the format asked for.
void XJGImageExportDialog::SetFormat(const XJString& format)
{
    {
        XJQSignalBlocker blocker(m_pComboType);
        for (int i = 0; i < m_formats.GetNumItems(); ++i)
        {
            if (m_formats[i] == format)
            {
                m_pComboType->setCurrentIndex(i);
                break;
            }
        }
    }
    slotFormatChanged();
}

// Brings the extension of the typed name in line with the chosen format. A blank name is left
// alone; otherwise choosing a format would turn an empty field into a bare extension.
void XJGImageExportDialog::slotFormatChanged()
{
    const QString type = m_pComboType->currentText();
    XJString name = xjg_image_export::Trimmed(m_pEditFileName->text());
    if (name.IsBlank())
        return;
    // The extension is the format's name itself: JPEG gives ".jpeg".
    XJFileSetExtension(name, XJString(type.toLower().toLatin1().constData()), true);
    m_pEditFileName->setText(QString::fromLocal8Bit(~name));
}

XJString XJGImageExportDialog::ComposedName() const
{
    const XJString text = xjg_image_export::Trimmed(m_pEditFileName->text());
    const XJString name = XJFileGetFileName(text, true);
    XJString directory = XJFileGetDirectory(text, true);
    directory.Trim(true);
    if (directory.IsBlank())
        directory = XJFileGetDirectory(m_defaultPath, true);
    // No separator is put in between, so the directory has to come with its own trailing one. With
    // no directory typed and no default path set, the bare name is the result.
    XJString result = directory + name;
    result.Trim(true);
    return result;
}

// Returns the full name to write, or a blank one as the sign that none was typed; callers test for
// that before going on. The test is on the file part alone, so a text that is only a directory
// counts as no name. The argument decides whether the user is told.
XJString XJGImageExportDialog::GetFileName(bool warn)
{
    const XJString text = xjg_image_export::Trimmed(m_pEditFileName->text());
    XJString name = XJFileGetFileName(text, true);
    if (name.IsBlank())
    {
        if (warn)
            QMessageBox::information(this, "Image Export", "A filename must be specified.");
        return name;
    }
    XJString result = ComposedName();
    // A typed extension is kept. Without one, "pic" with PNG chosen becomes "pic.png".
    if (XJFileGetExtension(result).IsEmpty())
        result += XJString(".") + GetFormat().ToLower();
    return result;
}

// The order matters: the name is checked, the image is written, and only a success is remembered
// and closes the dialog. After a failed write the error is shown and the dialog stays open, so the
// user can change the choice and try again.
void XJGImageExportDialog::slotSave()
{
    const XJString name = GetFileName(true);
    if (name.IsBlank())
        return;
    const int size[2] = {m_pSBWidth->value(), m_pSBHeight->value()};
    XJString errorText;
    if (!SaveViewImage(name, GetFormat(), m_pView, size, &errorText))
    {
        QMessageBox::critical(this, "Image Export", QString::fromLocal8Bit(~errorText));
        return;
    }
    xjg_image_export::g_lastFileName = name;
    xjg_image_export::g_lastFormat = GetFormat();
    accept();
}

void XJGImageExportDialog::slotAccept()
{
    const XJString name = GetFileName(true);
    if (name.IsBlank())
        return;
    xjg_image_export::g_lastFileName = name;
    xjg_image_export::g_lastFormat = GetFormat();
    accept();
}

void XJGImageExportDialog::slotBrowse()
{
    // The name is given the format's extension; the question whether to
    // replace a file is about that name.
    XJString fileName;
    XJString format;
    if (!XJQBrowseImageFileName(this, GetFormat(), ComposedName(), true, fileName, format))
        return;
    // The name goes in first, because SetFormat puts the extension on whatever the field holds.
    // The other way round it would work on the old name.
    m_pEditFileName->setText(QString::fromLocal8Bit(~fileName));
    SetFormat(format);
}

// Blanks alone count as empty. A directory without a file name passes here and is caught by
// GetFileName when the button is pressed.
void XJGImageExportDialog::slotEnableDisableControls()
{
    m_pBtnSave->setEnabled(!xjg_image_export::Trimmed(m_pEditFileName->text()).IsBlank());
}

// The first argument tells which box has changed; the ratio is handed over as height per width in
// both directions.
void XJGImageExportDialog::slotWidthChanged(int width)
{
    XJQFollowImageSize(true, width, m_pCheckKeepAspectRatio, m_pSBWidth, m_pSBHeight,
                       m_aspectRatio);
}

void XJGImageExportDialog::slotHeightChanged(int height)
{
    XJQFollowImageSize(false, height, m_pCheckKeepAspectRatio, m_pSBWidth, m_pSBHeight,
                       m_aspectRatio);
}
