// The module of the project commands: a new project, closing it, and the
// refusals of opening and saving while the project file is not built.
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
    // "No project loaded" without a project; the project file is not
    // written yet, so with one the command is not available.
    unsigned int Save();
    unsigned int Saveas(const XJString& fileName);
};

#endif
