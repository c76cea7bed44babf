// The about box: the program's name, its version with build number and
// word size, and Details, which opens the system details over it.
#ifndef NGABOUTBOX_H
#define NGABOUTBOX_H

#include "NGAboutBox_base.h"

class NGAboutBox : public NGAboutBox_base
{
    Q_OBJECT

  public:
    explicit NGAboutBox(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                        Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGAboutBox() override;

    // "Version 10.3 (build 1) - 64 bit version" for that version and build.
    static QString VersionLine(const QString& version, int build);

  protected slots:
    void slotShowDetails();
};

#endif
