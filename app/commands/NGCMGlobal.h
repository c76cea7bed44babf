// The commands that steer the command language and the program around it:
// the command log, command files, the handler's error switches, the working
// directory, other programs, the end of the program, the 3D mouse and the
// reader preferences. None needs a project.
#ifndef NGCMGLOBAL_H
#define NGCMGLOBAL_H

#include "NGCommandModule.h"
#include "NGMARCSwitches.h"

#include "XJOParamParser.h"

class XJStringArray;

class NGCMGlobal : public NGCommandModule
{
  public:
    NGCMGlobal();
    ~NGCMGlobal() override;

    unsigned int Log(const XJString& fileName);
    unsigned int Nolog();
    unsigned int Source(const XJString& fileName);
    unsigned int Commandfilestoponerror(XJTristate on);
    unsigned int Suppresserrordialog(XJTristate on);
    unsigned int Exitonerror(XJTristate on);
    unsigned int Cd(const XJString& directory);
    unsigned int Pwd();
    unsigned int Run(const XJString& program, const XJStringArray& arguments);
    // A plain "exit" ends with 0; a failed command under exit-on-error ends
    // with a non-zero code, so a failed batch run does not look successful.
    unsigned int Exit(int exitCode = 0);
    // Asks the running event loop to end with the code. Until it has ended,
    // a later request keeps the code asked for first: a failed comparison's
    // 1 survives the "exit" that closes its command file.
    static void RequestEventLoopExit(int exitCode);
    // Values above 2.99e38 leave a sensitivity unchanged.
    unsigned int MouseSettings(float rotation, float translation);
    unsigned int MarcElementsetparts(XJTristate on);
    unsigned int MarcPrioritizefirstelementset(XJTristate on);
    unsigned int MarcUselegacyreader(XJTristate on);
    unsigned int MarcMentatlinearextrapolation(XJTristate on);
    unsigned int OdbAutoconvert(XJTristate on);

    // Program-wide MARC reader switches, read when a MARC file is opened
    // (NGMARCSwitches.h).
    static bool UseLegacyMarcReader() { return NGGetMARCSwitches().useLegacyReader; }
    static bool MarcElementSetParts() { return NGGetMARCSwitches().elementSetParts; }
    static bool MarcFirstElementSetPriority()
    {
        return NGGetMARCSwitches().firstElementSetPriority;
    }
};

#endif
