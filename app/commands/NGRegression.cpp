/*
 * Runs regression tests over folders of analysis files and compares two runs. A definition file
 * gives the input folders, the past runs and the id of the reference run; running makes a
 * time-stamped directory and tests each folder with its own log object. That object opens every
 * matching file, steps through its states and results when asked to, writes one log line per step
 * and may save snapshots. A folder's log gets its name only if it is closed after the test. The
 * comparison reloads the definition and holds a named run's logs and snapshots against the
 * reference run's.
 */
#include "NGRegression.h"

#include "NGCMResult.h"
#include "NGCommandHandler.h"
#include "NGOutputFiles.h"
#include "NGGlobals.h"
#include "NGSettings.h"
#include "NGViewCase.h"

#include "XJOCommandHandlerBase.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJOGlobals.h"
#include "XJOInfoHandler.h"
#include "XJOOutputFile.h"
#include "XJOPath.h"
#include "XJOValueTypes.h"
#include "XJOView.h"
#include "XJQImageSave.h"
#include "XJQStatusBar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <cstring>
#include <vector>

namespace ng_regression
{

time_t SystemClock()
{
    return time(nullptr);
}

// Both the run directory's stamp and the date in Timing.txt are taken from here, so replacing the
// function fixes both. It is shared by all NGTestDir objects.
time_t (*g_clock)() = SystemClock;

// The line's first word in upper case and the rest, trimmed.
void SplitKeyword(const QString& line, QString& keyword, QString& value)
{
    // For "DIR      /runs/a b" the first blank is at 3, so the keyword is "DIR" and the value
    // "/runs/a b": further padding is trimmed off and blanks inside the value stay. A line of one
    // word gives that word and an empty value.
    const QString trimmed = line.trimmed();
    const int blank = trimmed.indexOf(QRegExp("\\s"));
    keyword = (blank < 0 ? trimmed : trimmed.left(blank)).toUpper();
    value = blank < 0 ? QString() : trimmed.mid(blank + 1).trimmed();
}

// The whole text must be a decimal number: "12" gives 12, while "12a" and an empty value give -1.
// A negative number passes through as it is, so callers that need a valid id test the sign
// themselves.
int ToId(const QString& value)
{
    bool ok = false;
    const int id = value.toInt(&ok, 10);
    return ok ? id : -1;
}

// Goes through the locale's 8-bit encoding, as ToQ does on the way back. Characters which that
// encoding lacks do not survive the round trip.
XJString ToXJ(const QString& text)
{
    return XJString(text.toLocal8Bit().constData());
}

QString ToQ(const XJString& text)
{
    return QString::fromLocal8Bit(~text);
}

// The text between a name's first and second dot, to the end without a
// second one; empty without a dot.
QString MiddleExtension(const QString& name)
{
    // "run.op2.gz" has its dots at 3 and 7, so mid(4, 3) gives "op2"; "run.op2" has no second dot
    // and gives "op2" as well.
    const int first = name.indexOf('.');
    if (first < 0)
        return QString();
    const int second = name.indexOf('.', first + 1);
    return second < 0 ? name.mid(first + 1) : name.mid(first + 1, second - first - 1);
}

// Bare names of the listing of directory/pattern, in listing order.
void List(const XJString& directory, const XJString& pattern, XJStringArray& names)
{
    // Emptied first, so a listing that can't be started leaves an empty array and not the caller's
    // old names. The handle is closed only where the listing began; an empty name marks its end.
    names.Free();
    XJString name;
    XJFileListHandle handle = nullptr;
    if (!XJFileListDirectory(name, handle, directory + "/" + pattern))
        return;
    while (!name.IsEmpty())
    {
        names.Add(name);
        name = XJFileListNext(handle);
    }
    XJFileListClose(handle);
}

// A file that can't be opened counts as different, and two empty files count as equal.
bool SameBytes(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    if (fa.size() != fb.size())
        return false;
    // The sizes are equal by now, so both files yield blocks of the same length and reach their
    // end together: 150000 bytes are read as 65536, 65536 and 18928.
    while (!fa.atEnd())
    {
        if (fa.read(65536) != fb.read(65536))
            return false;
    }
    return true;
}

enum CompareOutcome
{
    kEqual,
    kDifferent,
    kFailed
};

// The comparison program gets its arguments as a list: no shell ever sees
// the paths.
CompareOutcome CompareImages(const QString& reference, const QString& other, XJString& message)
{
    const QString program = ToQ(NGTestDirCompareProgram());
    QProcess process;
    // The metric "ae" makes the program count differing pixels and print the count on its error
    // output, which is read below. The program also wants a name for its difference image;
    // diff.jpg lands in the current directory, is replaced by the next comparison, and is not read
    // here.
    process.start(program, QStringList()
                                                      << "-lowlight-color"
                                                      << "white"
                                                      << "-metric"
                                                      << "ae" << reference << other << "diff.jpg");
    if (!process.waitForStarted(-1))
    {
        message = "Unable to launch image comparison tool";
        // Said so, or a missing tool reads like one that broke.
        if (process.error() == QProcess::FailedToStart && !QFileInfo::exists(program))
            message += XJString(": ") + ToXJ(program) + " is missing";
        return kFailed;
    }
    // Waits in slices of 100 ms and handles events in between, so that the windows stay alive
    // during a long comparison. A false return can mean a timeout or a process that has already
    // ended; the state check tells the two apart, or the loop would not end in the second case.
    while (!process.waitForFinished(100))
    {
        if (process.state() == QProcess::NotRunning)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    if (process.exitStatus() != QProcess::NormalExit)
    {
        message = "The image comparison tool failed to exit normally";
        return kFailed;
    }
    const QString firstLine =
        QString::fromLocal8Bit(process.readAllStandardError()).section('\n', 0, 0).trimmed();
    // ImageMagick's compare exits with 1 when the images differ, the count
    // of differing pixels still its first line; 2 and others are errors.
    bool counted = false;
    // Tells a count from an error text, as both can come with exit code 1: "1234" converts and
    // means different images, while a line starting with a word such as "compare:" doesn't and
    // falls through to the error below.
    firstLine.section(' ', 0, 0).toDouble(&counted);
    if (process.exitCode() == 1 && counted)
        return kDifferent;
    if (process.exitCode() != 0 || firstLine.isEmpty())
    {
        message = "Error running image comparison tool";
        return kFailed;
    }
    return firstLine == "0" ? kEqual : kDifferent;
}

// Indexed by the kind number that SelectByKind, LogRange and TestResults share: 0 scalar, 1
// vector, 2 displacement. The order must stay in step with them, and the words go into the logs
// that are compared byte by byte.
const char* const kKindNames[] = {"Scalar", "Vector", "Displacement"};

} // namespace ng_regression

namespace nr = ng_regression;

// ---------------------------------------------------------------------------

NGTestDir::NGTestDir() = default;

NGTestDir::~NGTestDir() = default;

// Null puts the system clock back.
void NGTestDir::SetClock(time_t (*clock)())
{
    nr::g_clock = clock ? clock : nr::SystemClock;
}

void NGTestDir::AddFolder(const XJString& directory, const XJString& logFileName,
                          const XJString& fileMask)
{
    auto* folder = new NGTestDirFolder;
    folder->m_directory = directory;
    folder->m_logFileName = logFileName;
    folder->m_fileMask = fileMask;
    // A negative index means that the array did not take the folder, so it is still owned here and
    // has to be deleted.
    if (m_folders.Add(folder) < 0)
        delete folder;
}

// Adds to the folders and runs already held and does not clear them first. It fails only when the
// file can't be opened; lines outside the known sections are passed over.
bool NGTestDir::Load(const XJString& path, XJString* errorText)
{
    QFile file(nr::ToQ(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        if (errorText)
            *errorText = nr::ToXJ(file.errorString());
        return false;
    }
    // CreateRun puts new run directories here, next to the definition file and not in the current
    // directory.
    m_baseDirectory = XJFileGetDirectory(path, false);
    QStringList lines;
    while (!file.atEnd())
    {
        // Trimmed as the fields are, control characters too: a folder line
        // whose name only starts with "[" or "#" after its trimming would be
        // read as a section or a comment when the definition is read again.
        XJString line = nr::ToXJ(QString::fromLocal8Bit(file.readLine()));
        line.Trim(true);
        lines << nr::ToQ(line);
    }
    int i = 0;
    while (i < lines.size())
    {
        const QString section = lines[i++].toUpper();
        if (section == "[INPUTFOLDERS]")
        {
            // The section ends at the next line starting with "[", which is left in place for the
            // outer loop to read as a section name.
            while (i < lines.size() && !lines[i].startsWith('['))
            {
                const QString line = lines[i++];
                if (line.startsWith('#'))
                    continue;
                // "models, a.log, *.op2" gives the directory "models", the log "a.log" and the
                // mask "*.op2". Missing fields become empty, fields after the third are ignored,
                // and a comma inside a path would split it. Blank lines have an empty directory
                // and are dropped below.
                const QStringList fields = line.split(',');
                auto field = [&fields](int n)
                {
                    XJString text = n < fields.size() ? nr::ToXJ(fields[n]) : XJString("");
                    text.Trim(true);
                    return text;
                };
                const XJString directory = field(0);
                if (directory.IsEmpty())
                    continue;
                AddFolder(directory, field(1), field(2));
            }
        }
        else if (section == "[REFERENCERUN]")
        {
            if (i < lines.size())
            {
                QString keyword, value;
                nr::SplitKeyword(lines[i++], keyword, value);
                // run ids start at 0: a negative one names no run, and is
                // not written back, so it reads as none
                if (keyword == "ID")
                {
                    const int id = nr::ToId(value);
                    m_referenceRunId = id >= 0 ? id : -1;
                }
            }
        }
        else if (section == "[RUN]")
        {
            auto* run = new NGTestDirRun;
            const char* expected[] = {"NAME", "ID", "DIR"};
            // The three lines are expected in the order in which Save writes them. Each is
            // consumed even if its keyword is not the expected one; then that member keeps its
            // initial value and the next line is still matched against the next keyword.
            for (int k = 0; k < 3 && i < lines.size(); ++k)
            {
                QString keyword, value;
                nr::SplitKeyword(lines[i++], keyword, value);
                if (keyword != expected[k])
                    continue;
                if (k == 0)
                    run->m_name = nr::ToXJ(value);
                else if (k == 1)
                    run->m_id = nr::ToId(value);
                else
                    run->m_directory = nr::ToXJ(value);
            }
            if (m_runs.Add(run) < 0)
                delete run;
        }
    }
    return true;
}

// Writes the layout that Load reads, so the keywords and their order have to change in both
// together. The blank line after a section does no harm there: among the folders it reads as an
// empty directory, elsewhere as an unknown section name.
bool NGTestDir::Save(const XJString& path, XJString* errorText)
{
    // Beside the file until written whole: a failed save keeps the list of
    // runs that stood there.
    XJOutputFile out(path);
    FILE* file = out.Begin() ? out.GetStream() : nullptr;
    if (!file)
    {
        // The guard's refusal as it stands, or why the file could not be
        // written.
        if (errorText)
            *errorText = out.GetError();
        return false;
    }
    if (m_folders.GetNumItems() > 0)
    {
        std::fputs("[InputFolders]\n", file);
        for (int i = 0; i < m_folders.GetNumItems(); ++i)
        {
            const NGTestDirFolder* folder = m_folders[i];
            std::fprintf(file, "%s, %s, %s\n", ~folder->m_directory, ~folder->m_logFileName,
                         ~folder->m_fileMask);
        }
        std::fputs("\n", file);
    }
    // A negative id means that there is no reference run; the section is left out, and a fresh
    // object that loads the file keeps its initial id.
    if (m_referenceRunId >= 0)
        std::fprintf(file, "[ReferenceRun]\nID       %d\n\n", m_referenceRunId);
    for (int i = 0; i < m_runs.GetNumItems(); ++i)
    {
        const NGTestDirRun* run = m_runs[i];
        std::fprintf(file, "[Run]\nNAME     %s\nID       %d\nDIR      %s\n\n", ~run->m_name,
                     run->m_id, ~run->m_directory);
    }
    // Only a successful commit puts the new file under its name, so the result of the whole save
    // hangs on it.
    if (out.Commit())
        return true;
    if (errorText)
        *errorText = out.GetError();
    return false;
}

// Names need not be unique, as CreateRun doesn't check them: the earliest run of that name in the
// list is the one found.
NGTestDirRun* NGTestDir::FindRunByName(const XJString& name)
{
    for (int i = 0; i < m_runs.GetNumItems(); ++i)
    {
        if (m_runs[i]->m_name == name)
            return m_runs[i];
    }
    return nullptr;
}

NGTestDirRun* NGTestDir::CreateRun(const XJString& name)
{
    // The first run gets the id 0 below and so becomes the reference, whether or not the caller of
    // Run asks for it.
    if (m_runs.GetNumItems() == 0)
        m_referenceRunId = 0;
    const time_t now = nr::g_clock();
    struct tm local;
    localtime_r(&now, &local);
    // The stamp goes down to the minute and has no colon, so it can serve as a directory name.
    // tm_year counts from 1900 and tm_mon from 0, hence the additions: a tm_mon of 2 is written as
    // "03".
    const XJString stamp =
        XJString::Format("%04d-%02d-%02d_%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                         local.tm_mday, local.tm_hour, local.tm_min);
    const XJString directory = m_baseDirectory.IsEmpty() ? stamp : m_baseDirectory + "/" + stamp;
    // A run of the same minute exists already: its files stay as they are.
    if (QFileInfo::exists(nr::ToQ(directory)))
    {
        XJInfoHandler::Warning(XJAPIGetInfoHandler(),
                               "Run directory %s exists already: no run was made.", ~directory);
        return nullptr;
    }
    if (!QDir().mkpath(nr::ToQ(directory)))
    {
        XJInfoHandler::Warning(XJAPIGetInfoHandler(), "Error creating run directory %s.",
                               ~directory);
        return nullptr;
    }
    auto* run = new NGTestDirRun;
    // The id is the number of runs before this one is added: with two runs in the list the new one
    // gets 2.
    run->m_id = m_runs.GetNumItems();
    run->m_name = name;
    run->m_directory = directory;
    if (m_runs.Add(run) < 0)
    {
        delete run;
        return nullptr;
    }
    return run;
}

// Returns false when the run directory or the timing log can't be begun. Failures after that are
// warned of and counted, the remaining folders are still tested, and the result is true.
bool NGTestDir::Run(const XJString& name, bool loadResults, bool snapshots, bool makeReference,
                    bool reducedSnapshots)
{
    NGTestDirRun* run = CreateRun(name);
    if (!run)
        return false;
    XJInfoHandler::Info(XJAPIGetInfoHandler(), "Testdir is starting testcase %s", ~name);
    // Every file of the run goes the way every file of the program goes:
    // asked of the output guard, written beside its name, put in place
    // when complete.
    const XJString timingPath = run->m_directory + "/Timing.txt";
    // Begun before the tests, so a directory that can't be written to is noticed before any
    // analysis is opened. It is committed after the last folder, once all times are in it.
    XJOutputFile timingOut(timingPath);
    FILE* timing = timingOut.Begin() ? timingOut.GetStream() : nullptr;
    if (!timing)
    {
        XJInfoHandler::WarningText(
            XJAPIGetInfoHandler(),
            NGOutputNotBegunText(timingOut, XJString::Format("Error opening %s.", ~timingPath)));
        return false;
    }
    // The files of the run that could not be written, each warned of.
    int unwritten = 0;
    auto warn = [&unwritten](const XJString& text)
    {
        XJInfoHandler::WarningText(XJAPIGetInfoHandler(), text);
        ++unwritten;
    };
    const time_t now = nr::g_clock();
    struct tm local;
    localtime_r(&now, &local);
    std::fprintf(timing,
                 "CorvexPelta test runner\n-----------------------\n"
                 "Test run date : %04d-%02d-%02d %02d:%02d:%02d\n\n"
                 "Beginning of timing log [seconds]\n\n",
                 local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                 local.tm_sec);
    std::fflush(timing);
    // Durations come from a timer of their own, not from the replaceable clock: 2500 ms elapsed
    // are written as 2.50.
    QElapsedTimer clock;
    clock.start();
    auto seconds = [&clock]() { return double(clock.elapsed()) / 1000.0; };

    for (int i = 0; i < m_folders.GetNumItems(); ++i)
    {
        const NGTestDirFolder* folder = m_folders[i];
        // A new log object per folder, so that its log file, its line count and its count of
        // unwritten snapshots start afresh. The snapshot directory is shared by all folders of the
        // run; creating it again when it exists does no harm.
        NGTestDirLog log(loadResults, snapshots, reducedSnapshots);
        const XJString snapshotDir = run->m_directory + "/Snapshot";
        QDir().mkpath(nr::ToQ(snapshotDir));
        log.SetSnapshotDirectory(snapshotDir);
        std::fprintf(timing, "%3.2f Start run on folder %s\n", seconds(), ~folder->m_directory);
        std::fflush(timing);
        XJString errorText;
        bool ok = log.TestFolder(run->m_directory + "/" + folder->m_logFileName,
                                 folder->m_directory, folder->m_fileMask, &errorText);
        // The only failure of a folder is a log that could not be begun.
        if (!ok)
            warn(errorText.IsEmpty() ? XJString("Error opening log file for writing") : errorText);
        // Has to come before the object goes out of scope, or the destructor drops the log. It is
        // skipped when the log could not be begun, which has been warned of already.
        XJString closeError;
        if (ok && !log.Close(&closeError))
        {
            warn(closeError);
            ok = false;
        }
        unwritten += log.GetUnwrittenSnapshots();
        std::fprintf(timing,
                     ok ? "%3.2f Run on folder %s completed successfully\n"
                        : "%3.2f Run on folder %s failed\n",
                     seconds(), ~folder->m_directory);
        std::fprintf(timing, "%3.2f Test case completed\n\n", seconds());
        std::fflush(timing);
    }
    if (!timingOut.Commit())
        warn(timingOut.GetError());
    const XJString detailsPath = run->m_directory + "/SystemDetails.txt";
    // Taken before the writing, so that the reason put into the warning comes from a failure of
    // this file and not from an earlier one.
    const unsigned long failedBefore = XJOutputFailureCount();
    if (!WriteSystemDetails(detailsPath))
        warn(NGOutputFailureText(XJString::Format("Error writing %s", ~detailsPath),
                                 NGOutputReasonSince(failedBefore)));
    if (makeReference)
        m_referenceRunId = run->m_id;
    // The run was made and is recorded all the same; it is not reported
    // completed.
    if (unwritten > 0)
    {
        XJInfoHandler::Warning(XJAPIGetInfoHandler(),
                               "Testdir ran testcase %s, but %d of its files could not be written",
                               ~name, unwritten);
        return true;
    }
    XJInfoHandler::Info(XJAPIGetInfoHandler(), "Testdir has completed testcase %s", ~name);
    return true;
}

// ---------------------------------------------------------------------------

NGTestDirLog::NGTestDirLog(bool loadResults, bool snapshots, bool reducedSnapshots)
    : m_bLoadResults(loadResults), m_bSnapshots(snapshots), m_bReducedSnapshots(reducedSnapshots)
{
}

NGTestDirLog::~NGTestDirLog()
{
    // Not closed: the folder's test did not end, and the log does not take
    // its name.
    m_pLog = nullptr;
    m_pOutput.reset();
}

// Ends the log and gives it its name. A second call, or one without an open log, finds no output
// and returns true.
bool NGTestDirLog::Close(XJString* errorText)
{
    // The stream belongs to the output object, so the pointer is cleared before that goes; Line
    // then does nothing.
    m_pLog = nullptr;
    if (!m_pOutput)
        return true;
    std::unique_ptr<XJOutputFile> out = std::move(m_pOutput);
    // The output guard is asked again here, after the tests, although it was asked when the log
    // was begun. If it now refuses, what was written is discarded and the refusal is handed to the
    // caller.
    const XJString refusal = XJOutputRefusal(out->GetFileName());
    if (!refusal.IsBlank())
    {
        out->Discard();
        if (errorText)
            *errorText = refusal;
        return false;
    }
    if (out->Commit())
        return true;
    if (errorText)
        *errorText = out->GetError();
    return false;
}

void NGTestDirLog::Line(const XJString& text)
{
    // Without an open log the line is dropped and not counted.
    if (!m_pLog)
        return;
    std::fputs(~text, m_pLog);
    std::fputc('\n', m_pLog);
    // Flushed line by line, so that after a crash while a file is being opened or a result loaded,
    // the last line written shows how far the test came.
    std::fflush(m_pLog);
    ++m_lineCount;
}

void NGTestDirLog::ListFiles(const XJString& directory, const XJString& mask, XJStringArray& names)
{
    XJStringArray listed;
    nr::List(directory, mask, listed);
    names.Free();
    // Narrows the listing by the length of the extension, not by its text: the pattern itself has
    // matched the text already. With the mask "*.d3plot" the length is 6, so "run.d3plot" stays
    // and "run.d3plot01", with 8, is left out. A middle extension of "*" switches this check off.
    const QString maskExtension = nr::MiddleExtension(nr::ToQ(mask));
    for (int i = 0; i < listed.GetNumItems(); ++i)
    {
        const QString name = nr::ToQ(listed[i]);
        if (name == "." || name == "..")
            continue;
        if (!QFileInfo(nr::ToQ(directory) + "/" + name).isFile())
            continue;
        if (maskExtension != "*" && maskExtension.size() != nr::MiddleExtension(name).size())
            continue;
        names.Add(listed[i]);
    }
}

XJString NGTestDirLog::SnapshotFileName(const XJString& text)
{
    // Names are built from paths and from state and result names, which may hold characters that
    // file systems refuse or read as separators: "models/a.op2" becomes "models a.op2.jpg".
    XJString name = text;
    for (char c : {'\\', '/', ':', '*', '?', '"', '<', '>', '|'})
        name.ReplaceChar(c, ' ');
    return name + ".jpg";
}

// Returns false only when the log can't be begun. Files that fail leave error lines in the log and
// don't stop the others, and the caller still has to call Close.
bool NGTestDirLog::TestFolder(const XJString& logPath, const XJString& directory,
                              const XJString& mask, XJString* errorText)
{
    XJString current;
    // Remembered because opening analyses may change it. It is put back after the last file, so
    // the log is closed with the same current directory as it was begun with.
    XJFileGetCurrentDirectory(current);
    m_pLog = nullptr;
    m_pOutput.reset(new XJOutputFile(logPath));
    m_pLog = m_pOutput->Begin() ? m_pOutput->GetStream() : nullptr;
    if (!m_pLog)
    {
        if (errorText)
            *errorText = NGOutputNotBegunText(
                *m_pOutput,
                XJString::Format(
                    "Error opening log file for writing: \"%s\" (current directory: \"%s\")",
                    ~logPath, ~current));
        m_pOutput.reset();
        return false;
    }
    XJStringArray names;
    ListFiles(directory, mask, names);
    XJQBusyOperation busy;
    // The run's progress: it goes with the run, and what the status bar
    // said before stands again after it.
    XJProgress::MessageText(busy.GetProgress(), XJString("Testing files..."));
    for (int i = 0; i < names.GetNumItems(); ++i)
    {
        TestFile(directory + "/" + names[i]);
        // Counts the file just finished: three files give 33, 66 and 100.
        XJProgress::SetPercent(busy.GetProgress(), 100 * (i + 1) / names.GetNumItems());
    }
    XJFileChangeDirectory(current);
    return true;
}

// Brings the windows up to date in the middle of a command, so that a snapshot or a displayed
// range belongs to the latest selection. Event handling stops after 3000 ms, or earlier when
// nothing is pending.
void NGTestDirLog::Refresh()
{
    if (QWidget* main = QApplication::activeWindow())
        main->repaint();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 3000);
    // What the selections replaced (the property pane's pages) is deleted
    // later, when the command returns to the event loop: a run is one long
    // command and would keep every page it ever showed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool NGTestDirLog::TestFile(const XJString& path)
{
    Line(XJString::Format("Processing file: %s", ~path));
    XJDataManager* dataManager = NGGetDataManager();
    XJStringArray files;
    files.Add(path);
    // The file type is checked before the opening, so an unknown file gets an error line of its
    // own and no project is made for it.
    if (!dataManager || !dataManager->GetInterfaceDirectory() ||
        dataManager->GetInterfaceDirectory()->FindInterfaceType(files) == 0)
    {
        Line(XJString::Format("@ERROR@ Don't recognize file: \"%s\"", ~path));
        return true;
    }
    if (!NGOpenAnalysisInNewProject(path, XJString(""), 0))
    {
        Line(XJString::Format("@ERROR@ Error opening file: \"%s\"", ~path));
        return false;
    }
    Line(XJString::Format("File: \"%s\" opened successfully", ~path));
    XJView* view = NGGetActiveView();
    if (m_bSnapshots && view)
    {
        // A fixed size makes the snapshots of different runs comparable pixel by pixel, whatever
        // size the window has.
        view->SetViewport(0, 0, 800, 600);
        view->GetInfoBox().SetShow(false);
    }
    Refresh();
    if (m_bSnapshots)
        TakeSnapshot(path);
    if (!m_bLoadResults)
        return true;

    // Asked for after the opening, so that they are those of the analysis just opened. If one of
    // them is missing, the file counts as tested without results.
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!meta || !handler)
        return true;
    // Each name stands for the last state entry of that name; group
    // entries (a NASTRAN load case before its modes) are no states.
    std::vector<const XJDataStateInfo*> states;
    // The search from the end finds at least entry i itself. For the names A, B, A the list gets
    // entries 2, 1 and 2: a repeated name is not removed, but stands for its last entry each time.
    // Whether it is a group is also asked of that last entry.
    for (int i = 0; i < meta->m_apStateInfo.GetNumItems(); ++i)
    {
        const XJString& name = meta->m_apStateInfo[i]->GetName();
        const XJDataStateInfo* info = nullptr;
        for (int k = meta->m_apStateInfo.GetNumItems() - 1; k >= 0 && !info; --k)
        {
            if (meta->m_apStateInfo[k]->GetName() == name)
                info = meta->m_apStateInfo[k];
        }
        if (info && !info->m_bGroup)
            states.push_back(info);
    }
    // The test for an empty list keeps the unsigned size from wrapping around at 0 - 1. With five
    // states the reduced snapshots are those of the indices 0 and 4; a single state is both first
    // and last.
    const size_t last = states.empty() ? 0 : states.size() - 1;
    for (size_t i = 0; i < states.size(); ++i)
    {
        const XJDataStateInfo* info = states[i];
        // A return below 256 counts as a failure, here and for the section and result selections
        // in TestResults. A state that fails is logged and skipped, as its results would be those
        // of another state.
        if (handler->GetResultModule().State(info->GetName(), false) < 256)
        {
            Line(XJString::Format("\t@ERROR@ Error selecting state \"%s\"", ~info->GetName()));
            continue;
        }
        Line(XJString::Format("\tState \"%s\" selected successfully", ~info->GetName()));
        // Reduced: result snapshots of the first and the last state.
        const bool snapshots = m_bSnapshots && (!m_bReducedSnapshots || i == 0 || i == last);
        TestResults(0, meta->m_apScalarInfo, meta->m_apResultSectionInfo, "", info->GetName(),
                    snapshots);
        TestResults(1, meta->m_apVectorInfo, meta->m_apResultSectionInfo, "", info->GetName(),
                    snapshots);
        TestResults(2, meta->m_apDisplacementInfo, meta->m_apResultSectionInfo, "", info->GetName(),
                    snapshots);
    }
    return true;
}

namespace ng_regression
{

// Also serves to switch a kind off again, when called with the name "none".
unsigned int SelectByKind(NGCMResult& module, int kind, const XJString& name)
{
    if (kind == 0)
        return module.Fringes(name, false);
    if (kind == 1)
        return module.Vector(name, false);
    return module.Displacement(name, false);
}

} // namespace ng_regression

// Has to be called while the result is still selected, so before the switch to "none". The section
// id is -1 for a result without sections. The displacement range is asked for without an id,
// unlike the other two.
void NGTestDirLog::LogRange(int kind, int resultId, int sectionId)
{
    NGViewCase* viewCase = NGGetActiveViewCase();
    if (!viewCase)
        return;
    XJFloatRange range;
    bool ok = false;
    if (kind == 0)
        ok = viewCase->GetDisplayedScalarRange(XJResultID(resultId, sectionId), range);
    else if (kind == 1)
        ok = viewCase->GetVectorRange(range, XJResultID(resultId, sectionId));
    else
        ok = viewCase->GetDisplacementRange(range);
    // %g keeps six significant digits, so 0.1234567 is logged as 0.123457. As the logs are
    // compared byte by byte, this sets how small a change in a range goes unnoticed. Without a
    // range there is no line at all, which shows up as a difference too.
    if (ok)
        Line(XJString::Format("\t\t\tMin: %g, max: %g", double(range.min), double(range.max)));
}

// Selects each result of one kind in the current state, once per section if it has sections, and
// logs the outcome and the range. The caller must have selected the state; its name is used here
// only for the snapshot names.
bool NGTestDirLog::TestResults(int kind, const XJDataResultInfoINPArray& results,
                               const XJDataResultSectionInfoINPArray& sections,
                               const XJString& prefix, const XJString& stateName, bool snapshots)
{
    NGCommandHandler* handler = NGGetCommandHandler();
    if (!handler)
        return true;
    NGCMResult& module = handler->GetResultModule();
    const char* kindName = nr::kKindNames[kind < 0 || kind > 2 ? 0 : kind];
    for (int i = 0; i < results.GetNumItems(); ++i)
    {
        const XJDataResultInfo* info = results[i];
        if (!info || info->GetName().IsBlank() || info->m_bGroup)
            continue;
        const XJString& name = info->GetName();
        if (info->m_aiResultSectionIDs.GetNumItems() == 0)
        {
            // The order of the steps matters: select, refresh, take the snapshot, read the range,
            // then switch off. Scalars and vectors are switched off so that they don't show in the
            // pictures of later results; a displacement stays selected until another replaces it.
            if (nr::SelectByKind(module, kind, name) < 256)
            {
                Line(XJString::Format("\t\t@ERROR@ Error loading %s \"%s\"", kindName, ~name));
                continue;
            }
            Line(XJString::Format("\t\t%s \"%s\" loaded successfully", kindName, ~name));
            Refresh();
            if (snapshots)
                TakeSnapshot(XJString::Format("%s_%s_%s", ~prefix, ~stateName, ~name));
            LogRange(kind, info->GetID(), -1);
            if (kind != 2)
                nr::SelectByKind(module, kind, "none");
            continue;
        }
        for (int s = 0; s < info->m_aiResultSectionIDs.GetNumItems(); ++s)
        {
            const int sectionId = info->m_aiResultSectionIDs[s];
            const XJDataResultSectionInfo* section = nullptr;
            // The result holds section ids, but the command wants a name, so the id is looked up
            // first. An id without an entry is passed over with no line in the log.
            for (int k = 0; k < sections.GetNumItems() && !section; ++k)
            {
                if (sections[k] && sections[k]->GetID() == sectionId)
                    section = sections[k];
            }
            if (!section)
                continue;
            // The section is chosen before the result, so that the result is loaded for it. A
            // section that fails costs just this round, while a result that fails ends the loop
            // over its remaining sections.
            if (module.Section(section->GetName(), false) < 256)
            {
                Line(XJString::Format("\t\t@ERROR@ Error selecting result section \"%s\"",
                                      ~section->GetName()));
                continue;
            }
            if (nr::SelectByKind(module, kind, name) < 256)
            {
                Line(XJString::Format("\t\t@ERROR@ Error loading %s \"%s\"", kindName, ~name));
                break;
            }
            Line(XJString::Format("\t\t%s \"%s\" loaded successfully (for result section \"%s\")",
                                  kindName, ~name, ~section->GetName()));
            Refresh();
            if (snapshots)
                TakeSnapshot(XJString::Format("%s_%s_%s_%s", ~prefix, ~stateName, ~name,
                                              ~section->GetName()));
            LogRange(kind, info->GetID(), sectionId);
            if (kind != 2)
                nr::SelectByKind(module, kind, "none");
        }
    }
    return true;
}

void NGTestDirLog::TakeSnapshot(const XJString& name)
{
    // The picture is taken from the view, so pending repaints have to be done first.
    Refresh();
    XJView* view = NGGetActiveView();
    if (!view)
        return;
    XJString errorText;
    const XJString path = m_snapshotDirectory + "/" + SnapshotFileName(name);
    if (XJQSaveViewImage(path, "JPEG", view, nullptr, &errorText))
        return;
    XJInfoHandler::WarningText(
        XJAPIGetInfoHandler(),
        NGOutputFailureText(XJString::Format("Error writing snapshot %s", ~path), errorText));
    // The test goes on without the picture; the count lets Run report the missing files at the
    // end.
    ++m_unwrittenSnapshots;
}

// ---------------------------------------------------------------------------

XJString NGTestDirCompareProgram()
{
    // The settings come first, then an executable beside the program, then the search path. If
    // none is found the path beside the program is returned all the same, so that the failed start
    // can name the file that is missing.
    XJString program;
    NGSettings* settings = NGGetSettings();
    if (settings && settings->ReadString("Internal/ImageCompareProgram", program) &&
        !program.IsBlank())
        return program;
    const XJString directory = NGGetProgramDirectory(false);
    const XJString beside = XJFileJoinPath(directory, "compare");
    if (QFileInfo(nr::ToQ(beside)).isExecutable())
        return beside;
    // Not installed with the program (a build has none): the one on the
    // path, where ImageMagick puts it.
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("compare"));
    return onPath.isEmpty() ? beside : nr::ToXJ(onPath);
}

// Stops at the first difference and puts it into the message; on success the message is left as it
// was. The order is logs first, then snapshots, so the cheap byte comparison can spare starting
// the image program.
bool NGTestDirCompareRuns(const XJString& definitionPath, const XJString& runName,
                          XJString& message)
{
    NGTestDir definition;
    XJString errorText;
    if (!definition.Load(definitionPath, &errorText))
    {
        message = XJString("Error reading testdir config file.\n") + "Error: " + errorText;
        return false;
    }
    NGTestDirRun* reference = nullptr;
    for (int i = 0; i < definition.GetNumRuns() && !reference; ++i)
    {
        if (definition.GetRun(i)->m_id == definition.GetReferenceRunId())
            reference = definition.GetRun(i);
    }
    if (!reference)
    {
        message = "No reference run was found";
        return false;
    }
    NGTestDirRun* run = definition.FindRunByName(runName);
    if (!run)
    {
        message = "No run with the given name was found";
        return false;
    }
    XJStringArray logs;
    // The reference run's listing decides what is compared: each of its logs must exist in the
    // other run with the same bytes. Logs that just the other run has are not looked at, and the
    // same holds for the snapshots below.
    nr::List(reference->m_directory, "*.log", logs);
    for (int i = 0; i < logs.GetNumItems(); ++i)
    {
        const XJString mine = run->m_directory + "/" + logs[i];
        if (!QFileInfo(nr::ToQ(mine)).isFile())
        {
            message = XJString("Missing log file: ") + mine;
            return false;
        }
        if (!nr::SameBytes(nr::ToQ(reference->m_directory + "/" + logs[i]), nr::ToQ(mine)))
        {
            message = XJString("Log files are different: ") + logs[i];
            return false;
        }
    }
    const XJString referenceShots = reference->m_directory + "/Snapshot";
    const XJString runShots = run->m_directory + "/Snapshot";
    XJStringArray shots;
    nr::List(referenceShots, "*.jpg", shots);
    for (int i = 0; i < shots.GetNumItems(); ++i)
    {
        const XJString referencePath = referenceShots + "/" + shots[i];
        const XJString runPath = runShots + "/" + shots[i];
        // A listed name can still be something other than a plain file, such as a directory, so
        // the reference is checked as well.
        if (!QFileInfo(nr::ToQ(referencePath)).isFile())
        {
            message = XJString("Missing reference snapshot file: ") + referencePath;
            return false;
        }
        if (!QFileInfo(nr::ToQ(runPath)).isFile())
        {
            message = XJString("Missing snapshot file in run to compare: ") + runPath;
            return false;
        }
        XJString why;
        const nr::CompareOutcome outcome =
            nr::CompareImages(nr::ToQ(referencePath), nr::ToQ(runPath), why);
        // A comparison that could not be made is reported with its own reason, so that a missing
        // or broken tool isn't taken for a difference between the pictures.
        if (outcome == nr::kFailed)
        {
            message = why;
            return false;
        }
        if (outcome == nr::kDifferent)
        {
            message = XJString("Snapshots are different: ") + referencePath + " " + runPath;
            return false;
        }
    }
    return true;
}
