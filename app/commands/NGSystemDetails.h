// The machine and software a test run was made on, as the report file
// "SystemDetails.txt" of the run.
#ifndef NGSYSTEMDETAILS_H
#define NGSYSTEMDETAILS_H

#include "XJGSystemDetailsDialog.h"

// The application's system details: the engine dialog with nothing added.
class mySystemDetails : public XJGSystemDetailsDialog
{
    Q_OBJECT

  public:
    mySystemDetails(XJRenderContextUnix* renderContext, QWidget* parent = nullptr,
                    const char* name = nullptr, bool modal = false);
    ~mySystemDetails() override;
};

// "Version V (build N) - 64 bit version" from the program's version.
XJString NGSystemDetailsVersionLine();

// The report behind its two header lines; false when the file cannot be
// written.
bool NGWriteSystemDetails(const XJString& fileName);

#endif
