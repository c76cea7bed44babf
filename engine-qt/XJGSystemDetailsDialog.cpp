/*
 * Shows what the program runs on and with, and turns the same widgets back into a text report for
 * the clipboard or a file. Static tables describe the rows; the base constructor makes a label
 * pair for each row and stores it through member pointers. The derived constructor then fills in
 * values from /etc, /proc, GL, GLU and GLX, and GetDetailsText walks the same tables to read the
 * labels back, so the labels serve as the store. SetSystemRoot has to come before a dialog is
 * constructed, and version rows have to be added before the report is taken.
 */
#include "XJGSystemDetailsDialog.h"

#include "XJOFile.h"
#include "XJOGlobals.h"
#include "XJOOutputFile.h"
#include "XJOPath.h"
#include "XJOTrace.h"
#include "XJQApplication.h"
#include "XJQSaveFileDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringList>
#include <QTextStream>
#include <QVBoxLayout>
#include <QtGlobal>

#include <GL/gl.h>
#include <GL/glu.h>

#include <sys/utsname.h>

// Xlib last: its macros clash with Qt's names.
#include "XJORenderContextUnix.h"

namespace xjg_system_details
{

// Put in front of the /etc and /proc paths, which bring their own leading slash: "/mnt/a" leads to
// "/mnt/a/etc/lsb-release". Shared by all dialogs and read when one is constructed.
QString g_systemRoot;

// One information row of the form: where its labels live, their texts and
// the report's line when a label is missing or empty.
struct Row
{
    // Member pointers, not widget pointers, so one constant table serves each dialog object; they
    // are resolved with this->* once an object exists.
    QLabel* XJGSystemDetailsDialog_base::*name;
    QLabel* XJGSystemDetailsDialog_base::*value;
    const char* nameObject;
    const char* nameText;
    const char* valueObject;
    const char* placeholder;
    const char* defaultLine;
};

typedef XJGSystemDetailsDialog_base B;

const Row kSystemRows[] = {
    {&B::m_pOSVersionLabel, &B::m_pOSVersionText, "m_pOSVersionLabel",
     "OS version:", "m_pOSVersionText", "OS Version", "OS Version: N/A"},
    {&B::m_pCPUVendorIdentifierLabel, &B::m_pCPUVendorIdentifierText, "m_pCPUVendorIdentifierLabel",
     "CPU vendor identifier:", "m_pCPUVendorIdentifierText", "CPU Vendor Identifier",
     "CPU Vendor Identifier N/A"},
    {&B::m_pCPUNameLabel, &B::m_pCPUNameText, "m_pCPUNameLabel", "CPU name:", "m_pCPUNameText",
     "CPU Name", "CPU Name: N/A"},
    {&B::m_pCPUIdentifierLabel, &B::m_pCPUIdentifierText, "m_pCPUIdentifierLabel",
     "CPU identifier:", "m_pCPUIdentifierText", "CPU Identifier", "CPU Identifier: N/A"},
    {&B::m_pPhysicalMemoryLabel, &B::m_pPhysicalMemoryText, "m_pPhysicalMemoryLabel",
     "Physical memory:", "m_pPhysicalMemoryText", "? MB", "Physical Memory: N/A"},
};

// GetDetailsText recognises the software area by this array's address, to add the custom version
// rows after it.
const Row kSoftwareRows[] = {
    {&B::m_pMainSoftwareVersionLabel, &B::m_pMainSoftwareVersionText, "m_pMainSoftwareVersionLabel",
     "Main software version:", "m_pMainSoftwareVersionText", "Main Software Version",
     "Main Software Version: N/A"},
    {&B::m_pCorvexAPIVersionLabel, &B::m_pCorvexAPIVersionText, "m_pCorvexAPIVersionLabel",
     "Corvex API version:", "m_pCorvexAPIVersionText", "Corvex API Version",
     "Corvex API Version: N/A"},
    {&B::m_pQtVersionLabel, &B::m_pQtVersionText, "m_pQtVersionLabel",
     "Qt version:", "m_pQtVersionText", "Qt Version", "Qt Version: N/A"},
    {&B::m_pZipArchiveVersionLabel, &B::m_pZipArchiveVersionText, "m_pZipArchiveVersionLabel",
     "ZipArchive version:", "m_pZipArchiveVersionText", "ZipArchive Version",
     "ZipArchive Version: N/A"},
    {&B::m_pTinyXmlVersionLabel, &B::m_pTinyXmlVersionText, "m_pTinyXmlVersionLabel",
     "TinyXML version:", "m_pTinyXmlVersionText", "TinyXML Version", "TinyXML Version: N/A"},
};

const Row kDriverRows[] = {
    {&B::m_pVendorLabel, &B::m_pVendorText, "m_pVendorLabel", "Vendor:", "m_pVendorText",
     "Vendor Text", "Vendor: N/A"},
    {&B::m_pRendererLabel, &B::m_pRendererText, "m_pRendererLabel", "Renderer:", "m_pRendererText",
     "Renderer Text", "Renderer: N/A"},
    {&B::m_pGLVersionLabel, &B::m_pGLVersionText, "m_pGLVersionLabel",
     "GL version:", "m_pGLVersionText", "GL Version Text", "GL Version: N/A"},
    {&B::m_pGLUVersionLabel, &B::m_pGLUVersionText, "m_pGLUVersionLabel",
     "GLU version:", "m_pGLUVersionText", "GLU Version Text", "GLU Version: N/A"},
};

// FillDriverInfo sets each of these to "N/A" before it queries the display, so a row added here
// has a definite text even if no query fills it, as is the case with the offscreen row.
const Row kModeRows[] = {
    {&B::m_pAccelerationLabel, &B::m_pAccelerationText, "m_pAccelerationLabel",
     "Acceleration:", "m_pAccelerationText", "Acceleration Text", "Acceleration: N/A"},
    {&B::m_pDblBufferingLabel, &B::m_pDblBufferingText, "m_pDblBufferingLabel",
     "Double buffering:", "m_pDblBufferingText", "Double Buffering Text", "Double Buffering: N/A"},
    {&B::m_pStereoViewLabel, &B::m_pStereoViewText, "m_pStereoViewLabel",
     "Stereo view:", "m_pStereoViewText", "Stereo View Text", "Stereo View: N/A"},
    {&B::m_pColorDepthLabel, &B::m_pColorDepthText, "m_pColorDepthLabel",
     "Color depth:", "m_pColorDepthText", "Color Depth Text", "Color Depth: N/A"},
    {&B::m_pDepthBufferSizeLabel, &B::m_pDepthBufferSizeText, "m_pDepthBufferSizeLabel",
     "Depth buffer size:", "m_pDepthBufferSizeText", "Depth Buffer Size Text",
     "Depth Buffer Size: N/A"},
    {&B::m_pStencilBufferSizeLabel, &B::m_pStencilBufferSizeText, "m_pStencilBufferSizeLabel",
     "Stencil buffer size:", "m_pStencilBufferSizeText", "Stencil Buffer Size Text",
     "Stencil Buffer Size: N/A"},
    {&B::m_pRGBALabel, &B::m_pRGBAText, "m_pRGBALabel", "Color buffer (RGBA):", "m_pRGBAText",
     "RGBA Text", "Color Buffer (RGBA): N/A"},
    {&B::m_pAccumRGBALabel, &B::m_pAccumRGBAText, "m_pAccumRGBALabel",
     "Accumulation buffer (RGBA):", "m_pAccumRGBAText", "Accum RGBA Text",
     "Accumulation Buffer (RGBA): N/A"},
    {&B::m_pOffscreenLabel, &B::m_pOffscreenText, "m_pOffscreenLabel",
     "Offscreen rendering:", "m_pOffscreenText", "Offscreen Rendering", "Offscreen Rendering: N/A"},
    {&B::m_pAuxBufferLabel, &B::m_pAuxBufferText, "m_pAuxBufferLabel",
     "Auxiliary buffers:", "m_pAuxBufferText", "Aux Buffers", "Auxiliary Buffers: N/A"},
};

struct Area
{
    QGroupBox* XJGSystemDetailsDialog_base::*group;
    const Row* rows;
    // Must equal the length of the row array, since the loops trust it and a larger number would
    // read past the end.
    int count;
    const char* groupObject;
    const char* title;
    const char* defaultTitle;
};

// The base constructor depends on this order: it treats index 1 as the software area and index 3
// as the display mode, and it indexes its own four-entry arrays alike. Moving or adding an area
// means changing those as well.
const Area kAreas[] = {
    {&B::m_pSystemInfoGroup, kSystemRows, 5, "m_pSystemInfoGroup", "System information",
     "System Information:"},
    {&B::m_pSoftwareModulesGroup, kSoftwareRows, 5, "m_pSoftwareModulesGroup", "Software modules",
     "Software Modules:"},
    {&B::m_pDriverInfoGroup, kDriverRows, 4, "m_pDriverInfoGroup", "OpenGL driver information",
     "OpenGL Driver Information: "},
    {&B::m_pDisplayModeGroup, kModeRows, 10, "m_pDisplayModeGroup",
     "OpenGL display mode for active view", "Display Mode: "},
};

// Tabs to blanks, trimmed, runs of blanks collapsed.
QString Simplified(const QString& text)
{
    QString t = text;
    t.replace('\t', ' ');
    return t.simplified();
}

QString NA()
{
    return XJGSystemDetailsDialog::tr("N/A");
}

// A value label's text, "N/A" for an empty one.
void SetValue(QLabel* label, const QString& value)
{
    label->setText(value.isEmpty() ? NA() : value);
}

// Both labels must exist and hold text, or the default line is used whole: "CPU name:" and "X1"
// give "CPU name: X1", but an empty value gives "CPU Name: N/A".
QString RowLine(QLabel* name, QLabel* value, const char* defaultLine)
{
    if (name && !name->text().isEmpty() && value && !value->text().isEmpty())
        return name->text() + " " + value->text() + "\n";
    return QString(defaultLine) + "\n";
}

QString LabelWithColon(const XJString& label)
{
    QString text = QString::fromLocal8Bit(~label);
    if (!text.endsWith(':'))
        text += ':';
    return text;
}

} // namespace xjg_system_details

using namespace xjg_system_details;

XJGSystemDetailsDialog_base::XJGSystemDetailsDialog_base(QWidget* parent, const char* name,
                                                         bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? name : "XJGSystemDetailsDialog_base");
    setModal(modal);
    setSizeGripEnabled(true);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(11, 11, 11, 11);
    main->setSpacing(6);

    const char* nameColumns[] = {"layout22", "m_pSoftwareInfoLayout", "m_pDriverLabelLayout",
                                 "layout38"};
    const char* valueColumns[] = {"layout23", "m_pSoftwareVersionLayout", "m_pDriverTextLayout",
                                  "layout39"};
    // Preferred widths of the stretch to the right of the values; 0 means no spacer, as for the
    // last group, which shares its line with the extension list.
    const int spacers[] = {269, 151, 326, 0};
    // Set only in the last round of the loop, for index 3, and used after it without a check, so
    // the loop has to reach the display mode area.
    QHBoxLayout* modeRow = nullptr;
    for (int a = 0; a < 4; ++a)
    {
        const Area& area = kAreas[a];
        auto* group = new QGroupBox(this);
        group->setObjectName(area.groupObject);
        this->*area.group = group;
        auto* box = new QHBoxLayout(group);
        auto* names = new QVBoxLayout;
        names->setObjectName(nameColumns[a]);
        auto* values = new QVBoxLayout;
        values->setObjectName(valueColumns[a]);
        box->addLayout(names);
        box->addLayout(values);
        if (spacers[a] > 0)
            box->addItem(
                new QSpacerItem(spacers[a], 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        for (int r = 0; r < area.count; ++r)
        {
            const Row& row = area.rows[r];
            auto* n = new QLabel(group);
            n->setObjectName(row.nameObject);
            auto* v = new QLabel(group);
            v->setObjectName(row.valueObject);
            this->*row.name = n;
            this->*row.value = v;
            names->addWidget(n);
            values->addWidget(v);
        }
        // AddCustomVersionInfo appends to these two columns later, so they are kept as members.
        if (a == 1)
        {
            m_pSoftwareInfoLayout = names;
            m_pSoftwareVersionLayout = values;
        }
        if (a < 3)
        {
            main->addWidget(group);
        }
        else
        {
            modeRow = new QHBoxLayout;
            modeRow->setObjectName("layout42");
            modeRow->addWidget(group);
        }
    }
    m_pExtensionGroup = new QGroupBox(this);
    m_pExtensionGroup->setObjectName("m_pExtensionGroup");
    m_pExtensionGroup->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* extBox = new QVBoxLayout(m_pExtensionGroup);
    m_pExtensionListBox = new QListWidget(m_pExtensionGroup);
    m_pExtensionListBox->setObjectName("m_pExtensionListBox");
    m_pExtensionListBox->setSelectionMode(QAbstractItemView::NoSelection);
    extBox->addWidget(m_pExtensionListBox);
    modeRow->addWidget(m_pExtensionGroup);
    main->addLayout(modeRow);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName("layout14");
    m_pPrintBtn = new QPushButton(this);
    m_pPrintBtn->setObjectName("m_pPrintBtn");
    m_pCopyToClipboardBtn = new QPushButton(this);
    m_pCopyToClipboardBtn->setObjectName("m_pCopyToClipboardBtn");
    m_pCopyToClipboardBtn->setAutoDefault(true);
    m_pSaveToFileBtn = new QPushButton(this);
    m_pSaveToFileBtn->setObjectName("m_pSaveToFileBtn");
    m_pOkBtn = new QPushButton(this);
    m_pOkBtn->setObjectName("m_pOkBtn");
    buttons->addWidget(m_pPrintBtn);
    buttons->addWidget(m_pCopyToClipboardBtn);
    buttons->addWidget(m_pSaveToFileBtn);
    buttons->addItem(new QSpacerItem(50, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_pOkBtn);
    main->addLayout(buttons);

    // The members named in the tables have to be set by now, because languageChange follows them
    // unchecked. It also comes before the resize, as the minimum size depends on the texts.
    languageChange();
    resize(QSize(538, 663).expandedTo(minimumSizeHint()));

    // The object is still only the base class here, so the names resolve to the base slots. A
    // derived version runs in their place only where it overrides a virtual slot.
    connect(m_pOkBtn, SIGNAL(clicked()), this, SLOT(accept()));
    connect(m_pCopyToClipboardBtn, SIGNAL(clicked()), this, SLOT(slotCopyToClipboard()));
    connect(m_pSaveToFileBtn, SIGNAL(clicked()), this, SLOT(slotSaveToFile()));
    connect(m_pPrintBtn, SIGNAL(clicked()), this, SLOT(slotPrint()));
}

XJGSystemDetailsDialog_base::~XJGSystemDetailsDialog_base() = default;

// Writes the placeholders into the value labels as well as the captions, so it has to run before
// the real values are filled in; a later call would put the placeholders back over them.
void XJGSystemDetailsDialog_base::languageChange()
{
    setWindowTitle(tr("System Details"));
    for (const Area& area : kAreas)
    {
        (this->*area.group)->setTitle(tr(area.title));
        for (int r = 0; r < area.count; ++r)
        {
            (this->*area.rows[r].name)->setText(tr(area.rows[r].nameText));
            (this->*area.rows[r].value)->setText(tr(area.rows[r].placeholder));
        }
    }
    m_pExtensionGroup->setTitle(tr("Available GL/GLU extensions"));
    m_pPrintBtn->setText(tr("&Print"));
    m_pPrintBtn->setShortcut(QKeySequence(tr("Alt+P")));
    m_pCopyToClipboardBtn->setText(tr("&Copy To Clipboard"));
    m_pCopyToClipboardBtn->setShortcut(QKeySequence(tr("Alt+C")));
    m_pSaveToFileBtn->setText(tr("&Save To File"));
    m_pSaveToFileBtn->setShortcut(QKeySequence(tr("Alt+S")));
    m_pOkBtn->setText(tr("OK"));
}

void XJGSystemDetailsDialog_base::slotCopyToClipboard()
{
    qWarning("XJGSystemDetailsDialog_base::slotCopyToClipboard(): Not implemented yet");
}

void XJGSystemDetailsDialog_base::slotSaveToFile()
{
    qWarning("XJGSystemDetailsDialog_base::slotSaveToFile(): Not implemented yet");
}

void XJGSystemDetailsDialog_base::slotPrint()
{
    qWarning("XJGSystemDetailsDialog_base::slotPrint(): Not implemented yet");
}

// ---------------------------------------------------------------------------

XJRenderContextUnix* XJGSystemDetailsDialog::CurrentRenderContext()
{
    // Only contexts on X are ever made here.
    return dynamic_cast<XJRenderContextUnix*>(XJGetCurrentRenderContext());
}

// Affects dialogs constructed afterwards, since the constructor reads the root once and does not
// come back to it. The uname call still describes the running system, whatever the root.
void XJGSystemDetailsDialog::SetSystemRoot(const QString& root)
{
    g_systemRoot = root;
}

QString XJGSystemDetailsDialog::GetSystemRoot()
{
    return g_systemRoot;
}

QString XJGSystemDetailsDialog::UnameText()
{
    struct utsname names;
    if (uname(&names) != 0)
        return QString();
    return QString::fromLocal8Bit(names.sysname) + QString::fromLocal8Bit(names.release) +
           "(Unknown distro)";
}

// Sources are tried in the order redhat-release, lsb-release, uname. The second is read only when
// the first cannot be opened, so a redhat-release whose first line is blank leads straight to
// uname. From lsb-release, ID "Foo", release "1.2" and code name "bar" give "Foo 1.2 - bar".
QString XJGSystemDetailsDialog::ReadOSVersion(const QString& root)
{
    QString version;
    QFile redhat(root + "/etc/redhat-release");
    QFile lsb(root + "/etc/lsb-release");
    if (redhat.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        version = QString::fromLocal8Bit(redhat.readLine()).trimmed();
    }
    else if (lsb.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        QString distribution, release, codeName, description;
        while (!lsb.atEnd())
        {
            const QString line = Simplified(QString::fromLocal8Bit(lsb.readLine()));
            if (line.isEmpty())
                continue;
            const int eq = line.indexOf('=');
            // The key keeps its equals sign, so "DISTRIB_ID=Foo" yields "DISTRIB_ID=" and "Foo";
            // an exact comparison with the bare names below would therefore fail. A line without
            // the sign is all key and has an empty value.
            const QString key = Simplified(eq < 0 ? line : line.left(eq + 1));
            if (key.isEmpty())
                continue;
            QString value = eq < 0 ? QString() : line.mid(eq + 1);
            if (XJTraceEnabled)
                XJTracePrintString(
                    XJString::Format("String     = %s\nFirst word = %s\nValue      = %s",
                                     line.toLocal8Bit().constData(), key.toLocal8Bit().constData(),
                                     value.toLocal8Bit().constData()));
            QString* target = nullptr;
            if (key.contains("DISTRIB_ID"))
                target = &distribution;
            else if (key.contains("DISTRIB_RELEASE"))
                target = &release;
            else if (key.contains("DISTRIB_CODENAME"))
                target = &codeName;
            else if (key.contains("DISTRIB_DESCRIPTION"))
                target = &description;
            if (!target)
                continue;
            value = value.trimmed();
            // Takes off one pair of enclosing quotes. The size test keeps a lone quote from
            // counting as both the opening and the closing one.
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            *target = Simplified(value);
        }
        if (distribution.isEmpty())
        {
            version = description;
        }
        else
        {
            version = distribution;
            if (!release.isEmpty())
                version += " " + release;
        }
        // A code name alone is not enough: the version stays empty and uname decides.
        if (!version.isEmpty() && !codeName.isEmpty())
            version += " - " + codeName;
    }
    if (version.isEmpty())
        version = UnameText();
    return version;
}

// Returns the value of the first line that starts with the key, so on a machine with several
// processors the first one answers. The key is a prefix, not a whole word. An empty result means
// that the file could not be opened, no line matched, or the matching line has no colon or no
// value; SetValue then shows "N/A".
QString XJGSystemDetailsDialog::ReadProcValue(const QString& path, const char* key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // Files under /proc say they are empty until read, so the end is where
    // reading gives nothing, not where the size says.
    for (;;)
    {
        const QByteArray raw = file.readLine();
        // A blank line inside the file still arrives as a newline character, so it does not end
        // the loop; /proc/cpuinfo has such lines between processors.
        if (raw.isEmpty())
            break;
        QString line = QString::fromLocal8Bit(raw);
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.isEmpty() || !line.startsWith(QLatin1String(key)))
            continue;
        const int colon = line.indexOf(':');
        if (colon < 0)
            return QString();
        const int next = line.indexOf(':', colon + 1);
        // The value ends at a second colon, if there is one: "MemTotal:  2048 kB" gives "2048 kB",
        // and "key : a:b" gives "a". A length of -1 takes the rest of the line.
        return line.mid(colon + 1, next < 0 ? -1 : next - colon - 1).trimmed();
    }
    return QString();
}

// Parts that cannot be read are left out together with their blank: 6, 42 and 7 give "Family 6
// Model 42 Stepping 7", and without the family "Model 42 Stepping 7". With none of them the text
// is empty.
QString XJGSystemDetailsDialog::ReadCPUIdentifier(const QString& root)
{
    const QString path = root + "/proc/cpuinfo";
    const QString family = ReadProcValue(path, "cpu family");
    // The key "model" is also the start of "model name". ReadProcValue takes the first match, and
    // in /proc/cpuinfo on x86 the plain "model" line stands first.
    const QString model = ReadProcValue(path, "model");
    const QString stepping = ReadProcValue(path, "stepping");
    QString text;
    if (!family.isEmpty())
        text = "Family " + family;
    if (!model.isEmpty())
        text += (text.isEmpty() ? "" : " ") + QString("Model ") + model;
    if (!stepping.isEmpty())
        text += (text.isEmpty() ? "" : " ") + QString("Stepping ") + stepping;
    return text;
}

XJGSystemDetailsDialog::XJGSystemDetailsDialog(XJRenderContextUnix* renderContext, QWidget* parent,
                                               const char* name, bool modal, Qt::WindowFlags flags)
    : XJGSystemDetailsDialog_base(parent, name, modal, flags)
{
    m_pPrintBtn->hide();

    XJString engineVersion;
    XJAPIGetVersion(nullptr, nullptr, &engineVersion, nullptr);
    QString api =
        QString::fromLocal8Bit(~engineVersion) + QString(" (Build %1)").arg(XJAPIGetBuildNumber());
    if (XJAPIIsDebugBuild())
        api += " - DEBUG";
    m_pCorvexAPIVersionText->setText(api);
    m_pQtVersionText->setText(QString::fromLatin1(qVersion()));

    const QString root = g_systemRoot;
    m_pOSVersionText->setText(ReadOSVersion(root));
    m_pZipArchiveVersionLabel->hide();
    m_pZipArchiveVersionText->hide();
    m_pTinyXmlVersionLabel->hide();
    m_pTinyXmlVersionText->hide();

    SetValue(m_pCPUVendorIdentifierText, ReadProcValue(root + "/proc/cpuinfo", "vendor_id"));
    SetValue(m_pCPUNameText, ReadProcValue(root + "/proc/cpuinfo", "model name"));
    SetValue(m_pCPUIdentifierText, ReadCPUIdentifier(root));
    SetValue(m_pPhysicalMemoryText, ReadProcValue(root + "/proc/meminfo", "MemTotal"));

    // Two blank texts hide the row until the caller supplies the name and version of its program.
    SetMainSoftwareVersion(XJString(), XJString());
    FillDriverInfo(renderContext);
    // Asks the GL context that is current at this moment, not renderContext, so the list depends
    // on what is current when the dialog is constructed.
    FillExtensions();
}

XJGSystemDetailsDialog::~XJGSystemDetailsDialog() = default;

// Works in two stages. The driver strings need only the context object, and a null one gives "N/A"
// for them, while the GLU version is asked in either case. The display mode rows need an X display
// and a GLX context too; without these they stay at the "N/A" set first.
void XJGSystemDetailsDialog::FillDriverInfo(XJRenderContextUnix* context)
{
    QString vendor, renderer, glVersion;
    if (context)
    {
        vendor = QString::fromLocal8Bit(~context->GetGLVendor());
        renderer = QString::fromLocal8Bit(~context->GetGLRenderer());
        glVersion = QString::fromLocal8Bit(~context->GetGLVersion());
    }
    SetValue(m_pVendorText, vendor);
    SetValue(m_pRendererText, renderer);
    SetValue(m_pGLVersionText, glVersion);
    const GLubyte* glu = gluGetString(GLU_VERSION);
    SetValue(m_pGLUVersionText,
             glu ? QString::fromLatin1(reinterpret_cast<const char*>(glu)) : QString());

    for (const Row& row : kModeRows)
        (this->*row.value)->setText(NA());
    if (!context || !context->GetDisplay() || !context->GetGLXContext())
        return;
    Display* display = context->GetDisplay();
    GLXContext glx = context->GetGLXContext();
    const QString enabled = tr("Enabled");
    const QString disabled = tr("Disabled");
    m_pAccelerationText->setText(glXIsDirect(display, glx) ? enabled : disabled);

    // The context keeps its visual to itself; the frame-buffer configuration
    // it was made with answers the same questions.
    int configId = 0;
    glXQueryContext(display, glx, GLX_FBCONFIG_ID, &configId);
    int screen = 0;
    glXQueryContext(display, glx, GLX_SCREEN, &screen);
    // Attribute and value pairs ended by None. Naming an ID makes GLX ignore other criteria, so at
    // most one configuration is expected back, and the lambda below uses the first.
    const int wanted[] = {GLX_FBCONFIG_ID, configId, None};
    int found = 0;
    GLXFBConfig* configs = configId ? glXChooseFBConfig(display, screen, wanted, &found) : nullptr;
    auto get = [&](int attribute)
    {
        // With no configuration each attribute reads 0, so the rows show "Disabled", "0" or
        // "0-0-0-0".
        int value = 0;
        if (configs && found > 0)
            glXGetFBConfigAttrib(display, configs[0], attribute, &value);
        return value;
    };
    m_pDblBufferingText->setText(get(GLX_DOUBLEBUFFER) ? enabled : disabled);
    m_pStereoViewText->setText(get(GLX_STEREO) ? enabled : disabled);
    m_pColorDepthText->setText(QString::number(get(GLX_BUFFER_SIZE)));
    m_pDepthBufferSizeText->setText(QString::number(get(GLX_DEPTH_SIZE)));
    m_pStencilBufferSizeText->setText(QString::number(get(GLX_STENCIL_SIZE)));
    m_pAuxBufferText->setText(QString::number(get(GLX_AUX_BUFFERS)));
    m_pRGBAText->setText(QString("%1-%2-%3-%4")
                             .arg(get(GLX_RED_SIZE))
                             .arg(get(GLX_GREEN_SIZE))
                             .arg(get(GLX_BLUE_SIZE))
                             .arg(get(GLX_ALPHA_SIZE)));
    m_pAccumRGBAText->setText(QString("%1-%2-%3-%4")
                                  .arg(get(GLX_ACCUM_RED_SIZE))
                                  .arg(get(GLX_ACCUM_GREEN_SIZE))
                                  .arg(get(GLX_ACCUM_BLUE_SIZE))
                                  .arg(get(GLX_ACCUM_ALPHA_SIZE)));
    // The array from glXChooseFBConfig is the caller's to free. That can happen only here, after
    // the last call of the lambda, which reads configs[0].
    if (configs)
        XFree(configs);
}

void XJGSystemDetailsDialog::FillExtensions()
{
    QStringList items;
    auto add = [&items](const GLubyte* text, const char* prefix)
    {
        // A null text adds nothing. GL_EXTENSIONS also yields null in a core profile context,
        // where the single string no longer exists.
        if (!text)
            return;
        const QStringList pieces =
            QString::fromLatin1(reinterpret_cast<const char*>(text)).split(' ', Qt::SkipEmptyParts);
        for (const QString& piece : pieces)
        {
            const QString trimmed = piece.trimmed();
            if (!trimmed.isEmpty())
                items << QString("(%1) %2").arg(prefix, trimmed);
        }
    };
    // Without a current context the GL answers nothing, which is fine here.
    add(glXGetCurrentContext() ? glGetString(GL_EXTENSIONS) : nullptr, "GL");
    add(gluGetString(GLU_EXTENSIONS), "GLU");
    // Sorting keeps the two kinds apart, because ")" comes before "U": the "(GL)" entries precede
    // the "(GLU)" ones.
    items.sort();
    m_pExtensionListBox->addItems(items);
}

void XJGSystemDetailsDialog::SetMainSoftwareVersion(const XJString& label, const XJString& version)
{
    if (label.IsBlank() || version.IsBlank())
    {
        // RowLine looks at the text, not at visibility. Without the clear, the report would still
        // give the old version after the row is hidden; with it, the line is "Main Software
        // Version: N/A".
        m_pMainSoftwareVersionText->clear();
        m_pMainSoftwareVersionLabel->hide();
        m_pMainSoftwareVersionText->hide();
        return;
    }
    m_pMainSoftwareVersionLabel->setText(LabelWithColon(label));
    m_pMainSoftwareVersionText->setText(QString::fromLocal8Bit(~version));
    m_pMainSoftwareVersionLabel->show();
    m_pMainSoftwareVersionText->show();
}

// Adds a row below the existing ones in the software area; unlike SetMainSoftwareVersion, a second
// call with the same label adds a second row. If either text is blank, nothing is added. The
// labels belong to the group, which deletes them.
void XJGSystemDetailsDialog::AddCustomVersionInfo(const XJString& label, const XJString& version)
{
    if (label.IsBlank() || version.IsBlank())
        return;
    auto* name = new QLabel(LabelWithColon(label), m_pSoftwareModulesGroup);
    auto* value = new QLabel(QString::fromLocal8Bit(~version), m_pSoftwareModulesGroup);
    m_pSoftwareInfoLayout->addWidget(name);
    m_pSoftwareVersionLayout->addWidget(value);
    // Name and value alternate in this list; GetDetailsText steps through it in twos and skips it
    // if the count is odd.
    m_customVersionLabels << name << value;
}

// Built from the labels, not from the system, so it repeats what the dialog holds, in the language
// of its labels. The fallback lines for missing or empty labels are fixed English.
QString XJGSystemDetailsDialog::GetDetailsText()
{
    const QString equals = QString(49, '=') + "\n";
    const QString dashes = QString(49, '-') + "\n";
    QString text = windowTitle() + ":\n" + equals + "\n";
    for (const Area& area : kAreas)
    {
        QGroupBox* group = this->*area.group;
        text += group ? group->title() + ":" : QString(area.defaultTitle);
        text += "\n" + dashes;
        for (int r = 0; r < area.count; ++r)
            text += RowLine(this->*area.rows[r].name, this->*area.rows[r].value,
                            area.rows[r].defaultLine);
        if (area.rows == kSoftwareRows && !m_customVersionLabels.isEmpty() &&
            m_customVersionLabels.size() % 2 == 0)
        {
            for (int i = 0; i + 1 < m_customVersionLabels.size(); i += 2)
                text += RowLine(m_customVersionLabels[i], m_customVersionLabels[i + 1],
                                "Custom Version Info: N/A");
        }
        text += "\n";
    }
    text += m_pExtensionGroup ? m_pExtensionGroup->title() + ":"
                              : QString("Available GL/GLU Extensions: ");
    text += "\n" + dashes;
    if (!m_pExtensionListBox)
    {
        text += "Extensions Unknown\n";
    }
    else if (m_pExtensionListBox->count() == 0)
    {
        text += "No Available Extensions\n";
    }
    else
    {
        for (int i = 0; i < m_pExtensionListBox->count(); ++i)
        {
            const QString item = m_pExtensionListBox->item(i)->text();
            if (!item.isEmpty())
                text += item + "\n";
        }
    }
    return text;
}

// A blank name writes nothing and returns false. A short write counts as a failure too, since the
// writer compares the number of bytes written with the size of the report.
bool XJGSystemDetailsDialog::SaveDetails(const XJString& fileName)
{
    // Latin-1 has no place for characters above U+00FF, which are lost in the file; the clipboard
    // gets the text unconverted.
    const QByteArray text = GetDetailsText().toLatin1();
    // The report takes the name only once written whole.
    return !fileName.IsBlank() &&
           XJWriteOutputStream(fileName,
                               [&](FILE* file) {
                                   return std::fwrite(text.constData(), 1, size_t(text.size()),
                                                      file) == size_t(text.size());
                               });
}

void XJGSystemDetailsDialog::slotCopyToClipboard()
{
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard)
    {
        QMessageBox::warning(this, tr("Copy Failed!"), tr("Copy to clipboard failed!"));
        return;
    }
    clipboard->setText(GetDetailsText());
}

// Used both for the question about replacing a file and for the name written, so the two agree.
// Applying it twice is harmless: "logs\sys" becomes "logs/sys.txt", and that stays as it is.
XJString XJGSystemDetailsDialog::ReportFileName(const QString& answer)
{
    // Without this test a cancelled dialog would end in a file called ".txt".
    if (answer.trimmed().isEmpty())
        return XJString("");
    QString name = answer;
    name.replace('\\', '/');
    XJString fileName(name.toLocal8Bit().constData());
    if (XJFileGetExtension(fileName).IsEmpty())
        fileName += ".txt";
    return fileName;
}

void XJGSystemDetailsDialog::slotSaveToFile()
{
    // The save dialog is parented to the main widget. With another kind of application object, or
    // no main widget, the slot returns without asking for a name.
    auto* application = qobject_cast<XJQApplication*>(QCoreApplication::instance());
    QWidget* mainWidget = application ? application->mainWidget() : nullptr;
    if (!mainWidget)
        return;
    // The question whether to replace a file is about the name written,
    // ".txt" added.
    const QString answer = XJQGetSaveFileName(
        mainWidget, "Save Information To File", "SystemDetails.txt", "Text files (*.txt)", nullptr,
        [](const QString& chosen, const QString&)
        { return QString::fromLocal8Bit(~ReportFileName(chosen)); },
        "SaveFileDlg");
    // The save dialog belonged to the main widget, so this window asks for the focus back.
    activateWindow();
    const XJString fileName = ReportFileName(answer);
    if (!fileName.IsEmpty())
        SaveDetails(fileName);
}

void XJGSystemDetailsDialog::slotPrint() {}
