#include "NGHelpLauncher.h"

#include "NGDocInfo.h"

#include <QMetaObject>
#include <QObject>
#include <QProcess>

NGHelpLauncher::~NGHelpLauncher() = default;

// The launcher alone owns the process, so it cannot outlive it.
NGAssistantLauncher::NGAssistantLauncher() : m_pProcess(new QProcess) {}

NGAssistantLauncher::~NGAssistantLauncher()
{
    // The viewer goes with the window that started it.
    if (m_pProcess && m_pProcess->state() != QProcess::NotRunning)
    {
        m_pProcess->kill();
        m_pProcess->waitForFinished(2000);
    }
    delete m_pProcess;
}

bool NGAssistantLauncher::IsRunning() const
{
    return m_pProcess && m_pProcess->state() == QProcess::Running;
}

bool NGAssistantLauncher::ShowPage(const QString& folder, const QStringList& arguments,
                                   const QString& page)
{
    if (!m_pProcess || folder.isEmpty() || !NGIsHelpPageName(page))
        return false;
    const QString target = folder + page;
    if (IsRunning())
    {
        const QByteArray line = (target + QLatin1Char('\n')).toLocal8Bit();
        return m_pProcess->write(line) == line.size();
    }
    // The viewer is the help folder's own and starts there; nothing of the
    // program's working directory decides which program runs.
    m_pProcess->setWorkingDirectory(folder);
    m_pProcess->setProgram(folder + QStringLiteral("assistant"));
    m_pProcess->setArguments(QStringList(arguments) << target);
    m_pProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    m_pProcess->start(QIODevice::WriteOnly);
    return m_pProcess->waitForStarted(5000);
}

QString NGDialogHelpPage(const QObject* dialog)
{
    if (!dialog)
        return QString();
    return QStringLiteral("dialog_") + QLatin1String(dialog->metaObject()->className()) +
           QStringLiteral(".html");
}

bool NGIsHelpPageName(const QString& page)
{
    const QString file = page.section(QLatin1Char('#'), 0, 0);
    return !file.isEmpty() && !file.contains(QLatin1Char('/')) &&
           !file.contains(QLatin1Char('\\')) && file != QStringLiteral(".") &&
           file != QStringLiteral("..");
}

QString NGHelpItemText(const QString& title)
{
    QString text(title);
    text.replace(QStringLiteral("<br>"), QStringLiteral(" "));
    text.remove(QLatin1Char(':'));
    text.remove(QLatin1Char('&'));
    return text;
}

int NGHelpItemAnchor(const NGDocInfo& root, int section, int item)
{
    const NGDocInfo* own = root.GetChild(section);
    if (!own || item < 0 || item >= own->GetNumChildren())
        return -1;
    int anchor = item;
    for (int s = 0; s < section; ++s)
        anchor += root.GetChild(s)->GetNumChildren();
    return anchor;
}

const char* NGHelpItemRowColour(int item)
{
    return item % 2 ? "#F0F0F0" : "#FFFFFF";
}
