// What the command line asked for, as the application object parsed it
// after Qt took its own options: switches, a file to open, a directory and
// a command file for the first idle pass, and the language.
#ifndef NGCOMMANDLINEOPTIONS_H
#define NGCOMMANDLINEOPTIONS_H

#include "XJOString.h"

class XJStringArray;

class NGCommandLineOptions
{
  public:
    NGCommandLineOptions();

    void Clear();
    // The program name comes first and is skipped. Always true.
    bool Parse(const XJStringArray& arguments);

    bool m_bSoftware;
    bool m_bDebug;
    bool m_bNoMultiThreading;
    XJString m_sFileToOpen;
    XJString m_sCommandFile;
    XJString m_sLanguage;
    XJString m_sDirectory;
    bool m_bSaveToCloud;
};

#endif
