// The program started as a process for one run: on the X display (xcb),
// its settings and home in the run's folder, which is also its working
// folder, and its output and exit code collected. The program tests can
// share it rather than each starting the process its own way.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

namespace program_process
{
struct Outcome
{
    int exitCode = -1000; // -1000: not started, not ended, or ended abnormally
    std::string output;
};

// The environment and working folder of a run, for a test that starts and
// watches the process itself.
inline void Prepare(QProcess& process, const std::string& folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Memory errors end the program; a whole GUI process's leaks are not
    // looked at here.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("CORVEXPELTA_HOME"), QString::fromStdString(folder));
    env.insert(QStringLiteral("HOME"), QString::fromStdString(folder));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folder));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(folder));
    process.setProcessChannelMode(QProcess::MergedChannels);
}

// The limit only ends a program that hangs: shards run side by side, each
// on a display of its own, so a long command file on a loaded machine may
// take several minutes and must still pass. The program is started by the
// one given (a shell that sets a limit first, say) or else directly.
inline Outcome RunStartedBy(const std::string& folder, const QString& starter,
                            const QStringList& arguments, int ms = 600000)
{
    QProcess process;
    Prepare(process, folder);
    process.start(starter, arguments);
    Outcome run;
    if (!process.waitForStarted(60000))
        return run;
    const bool finished = process.waitForFinished(ms);
    run.output = QString::fromLocal8Bit(process.readAll()).toStdString();
    if (!finished)
    {
        process.kill();
        process.waitForFinished(5000);
    }
    else if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}
inline Outcome Run(const std::string& folder, const QStringList& arguments, int ms = 600000)
{
    return RunStartedBy(folder, QStringLiteral(CORVEX_PROGRAM_PATH), arguments, ms);
}

// How often the text stands in a run's output.
inline size_t CountIn(const std::string& output, const std::string& text)
{
    size_t n = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
        ++n;
    return n;
}

// A run on the command file at that path (the program's -c).
inline Outcome RunCommandFile(const std::string& folder, const std::string& commandFile,
                              int ms = 600000)
{
    return Run(folder, {QStringLiteral("-c"), QString::fromStdString(commandFile)}, ms);
}
} // namespace program_process
