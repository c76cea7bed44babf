/*
 * Fills the form of the base class with the program's name and version line and opens the system
 * details on request. The details dialog is given the texts shown in the labels, so both places
 * agree.
 */
#include "NGAboutBox.h"

#include "NGMainWindowStartup.h"

#include "XJGSystemDetailsDialog.h"
#include "XJOString.h"

NGAboutBox::NGAboutBox(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : NGAboutBox_base(parent, name, modal, flags)
{
    const QString appName = QString::fromLocal8Bit(~NGGetApplicationName());
    setWindowTitle(tr("About ") + appName);
    XJString version;
    int build = 0;
    // The null arguments are outputs not needed here.
    NGGetVersion(nullptr, nullptr, &version, &build);
    m_pAppName->setText(appName);
    m_pVersion->setText(VersionLine(QString::fromLocal8Bit(~version), build));
    connect(m_pDetailsBtn, &QPushButton::clicked, this, &NGAboutBox::slotShowDetails);
    // Comes after the texts are set, so that the box fits them.
    adjustSize();
}

NGAboutBox::~NGAboutBox() = default;

// The four values go in with one arg call, so a "%" in the version is not taken for a placeholder.
QString NGAboutBox::VersionLine(const QString& version, int build)
{
    QString line = QStringLiteral("%1 %2 (%3 %4)")
                       .arg(tr("Version"), version, tr("build"), QString::number(build));
    // The pointer size tells how the program was built, not what the machine can do: 8 bytes give
    // 64, 4 give 32.
    line += QString::asprintf(" - %d %s", int(sizeof(void*) * 8),
                              tr("bit version").toLocal8Bit().constData());
    return line;
}

void NGAboutBox::slotShowDetails()
{
    XJGSystemDetailsDialog details(XJGSystemDetailsDialog::CurrentRenderContext(), this, nullptr,
                                   true);
    details.SetMainSoftwareVersion(XJString(m_pAppName->text().toLocal8Bit().constData()),
                                   XJString(m_pVersion->text().toLocal8Bit().constData()));
    // The reading kit's version.
    details.AddCustomVersionInfo(XJString("DevTools"), XJString("447"));
    details.adjustSize();
    // Blocks until the details are closed, which lets the dialog live on the stack.
    details.exec();
}
