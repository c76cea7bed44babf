// The module of the project commands: a new project, closing it, opening
// a project file and saving to it.
#ifndef NGCMPROJECT_H
#define NGCMPROJECT_H

#include "NGCommandModule.h"

#include "XJOString.h"

class NGCMProject : public NGCommandModule
{
  public:
    NGCMProject();
    ~NGCMProject() override;

    // With createDefaults the project gets its default cases.
    unsigned int New(bool createDefaults);
    unsigned int Close();
    // A new project restored from the file; a failure keeps what was
    // restored as the current project.
    unsigned int Open(const XJString& fileName);
    // "No project loaded" without a project.
    unsigned int Save();
    unsigned int Saveas(const XJString& fileName);
};

#endif
