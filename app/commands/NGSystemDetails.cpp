/*
 * Turns the text of the system details dialog into a report file. The dialog is constructed only
 * to be filled with the version line and asked for its text, which is then written behind two
 * header lines. The test runner's method forwards to the same function, so both routes give the
 * same report.
 */
#include "NGSystemDetails.h"

#include "NGMainWindowStartup.h"
#include "NGOutputFiles.h"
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
    mySystemDetails details(XJGSystemDetailsDialog::CurrentRenderContext(), nullptr, nullptr, true);
    details.SetMainSoftwareVersion("CorvexPelta", NGSystemDetailsVersionLine());
    details.AddCustomVersionInfo("DevTools", "447");
    const XJString text(details.GetDetailsText().toLatin1().constData());
    return NGWriteTextOutput(fileName,
                             [&text](XJASCIIFile& file)
                             {
                                 // The chain stops at the first write that fails, and its result
                                 // is what the callback hands back to NGWriteTextOutput.
                                 return file.WriteLine("Pelta system details report") &&
                                        file.WriteLine("---------------------") &&
                                        file.WriteString(text);
                             });
}

bool NGTestDir::WriteSystemDetails(const XJString& fileName)
{
    return NGWriteSystemDetails(fileName);
}
