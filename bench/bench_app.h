// What the benches that drive the application share: a settings folder of
// their own, a generated grid, the engine started without questions, a
// model shown by commands or in a main window, and the entries of an
// archive to compare. Needs an X display (the engine instance is made
// there).
#pragma once

#include "NGApplication.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "XJOString.h"
#include "XJOXJFExport.h"
#include "XJOZipArchive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>

namespace BenchApp
{
inline unsigned int Run(const std::string& line)
{
    XJString text(line.c_str());
    return NGGetCommandHandler()->ExecuteCommandLine(text);
}

// A new folder /tmp/<name>XXXXXX that holds the settings, so a run neither
// reads nor changes the user's; empty when it cannot be made.
inline std::string SettingsFolder(const std::string& name)
{
    std::string folder = "/tmp/" + name + "XXXXXX";
    if (!mkdtemp(folder.data()))
        return std::string();
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString(folder.c_str()));
    return folder;
}

// A binary XJF grid of nx x ny x nz hexahedra; says so when it fails.
inline bool WriteGrid(const std::string& path, int nx, int ny, int nz, int scalars, int vectors)
{
    XJFExport writer;
    writer.SetFileName(XJString(path.c_str()));
    if (writer.Export3DGrid(nx, ny, nz, scalars, vectors))
        return true;
    std::fprintf(stderr, "the grid could not be written\n");
    return false;
}

// No dialog may wait for an answer while timed.
inline bool StartEngine(NGApplication& app,
                        const char* failure = "no engine instance (run on an X display)")
{
    if (NGUILink* link = app.GetUILink())
        link->SetInteractive(false);
    if (app.CreateManagers())
        return true;
    std::fprintf(stderr, "%s\n", failure);
    return false;
}

inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done())
    {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The model opened as the active case of a new project, by commands.
inline bool ShowByCommands(const std::string& path, const std::string& caseName)
{
    return Run("project new") == 256 && Run("database add \"" + path + "\"") == 256 &&
           Run("case activeselect") < 512 && Run("case database " + caseName) == 256 &&
           NGGetActiveView();
}

// The model opened in an 800 x 600 main window, waited for until its view
// shows. The window is the caller's to delete; null view when it failed.
struct ShownWindow
{
    NGMainWindow* window = nullptr;
    NGView* view = nullptr;
};
inline ShownWindow ShowInWindow(NGApplication& app, const std::string& path, int timeoutMs)
{
    ShownWindow shown;
    shown.window = new NGMainWindow(nullptr, "MainWindow", Qt::Window);
    app.setMainWidget(shown.window);
    shown.window->resize(800, 600);
    shown.window->show();
    NGView* view = nullptr;
    if (app.OpenFile(XJString(path.c_str()), 0))
        view = NGGetAppViewManager()->GetViewByID(1);
    if (view && WaitUntil([view] { return view->IsWidgetVisible(); }, timeoutMs))
        shown.view = view;
    return shown;
}

// Entry name -> uncompressed size of an archive (a path or a file in
// memory); empty when it cannot be read.
using ZipEntries = std::map<std::string, uint64_t>;
template <class Source> ZipEntries EntriesOf(Source source)
{
    ZipEntries out;
    XJZipArchive zip;
    if (!zip.Open(source, 1))
        return out;
    for (int i = 0; i < zip.GetNumEntries(); ++i)
    {
        XJString name;
        uint64_t packed = 0, size = 0;
        if (zip.GetEntryName(i, name) && zip.GetEntrySizes(i, &packed, &size))
            out[std::string(~name)] = size;
    }
    zip.Close();
    return out;
}
inline ZipEntries EntriesOf(const std::string& path)
{
    return EntriesOf(XJString(path.c_str()));
}
} // namespace BenchApp
