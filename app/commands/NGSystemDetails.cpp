#include "NGSystemDetails.h"

#include "NGMainWindowStartup.h"
#include "NGRegression.h"

#include "XJOFile.h"
#include "XJOOutputFile.h"

mySystemDetails::mySystemDetails(XJRenderContextUnix* renderContext, QWidget* parent,
                                 const char* name, bool modal)
    : XJGSystemDetailsDialog(renderContext, parent, name, modal)
{
}

mySystemDetails::~mySystemDetails() = default;

XJString NGSystemDetailsVersionLine()
{
    XJString version;
    int build = 0;
    NGGetVersion(nullptr, nullptr, &version, &build);
    XJString line = XJString::Format("Version %s (build %d)", ~version, build);
    line += XJString::Format(" - %d %s", 64, "bit version");
    return line;
}

bool NGWriteSystemDetails(const XJString& fileName)
{
    XJOutputFile out(fileName);
    if (!out.Begin())
        return false;
    XJASCIIFile file(out.GetTempName(), XJ_FILE_WRITE | XJ_FILE_TEXT);
    if (!file.Open())
        return false;
    mySystemDetails details(XJGSystemDetailsDialog::CurrentRenderContext(), nullptr, nullptr, true);
    details.SetMainSoftwareVersion("CorvexPelta", NGSystemDetailsVersionLine());
    details.AddCustomVersionInfo("DevTools", "447");
    const bool ok = file.WriteLine("Pelta system details report") &&
                    file.WriteLine("---------------------") &&
                    file.WriteString(XJString(details.GetDetailsText().toLatin1().constData()));
    const bool closed = file.Close();
    return out.Commit(ok && closed);
}

bool NGTestDir::WriteSystemDetails(const XJString& fileName)
{
    return NGWriteSystemDetails(fileName);
}
