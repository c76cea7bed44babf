#include "NGSystemDetails.h"

#include "NGMainWindowStartup.h"
#include "NGRegression.h"

#include "XJOFile.h"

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
    XJASCIIFile file(fileName, XJ_FILE_WRITE | XJ_FILE_TEXT);
    if (!file.Open())
        return false;
    file.WriteLine("Pelta system details report");
    file.WriteLine("---------------------");
    mySystemDetails details(XJGSystemDetailsDialog::CurrentRenderContext(), nullptr, nullptr, true);
    details.SetMainSoftwareVersion("CorvexPelta", NGSystemDetailsVersionLine());
    details.AddCustomVersionInfo("DevTools", "447");
    file.WriteString(XJString(details.GetDetailsText().toLatin1().constData()));
    return file.Close();
}

bool NGTestDir::WriteSystemDetails(const XJString& fileName)
{
    return NGWriteSystemDetails(fileName);
}
