// What start-up needs before any Qt object exists: the argument filter,
// the version texts, the program's names and the language code.
#ifndef NGMAINWINDOWSTARTUP_H
#define NGMAINWINDOWSTARTUP_H

#include "XJOString.h"

// Rewrites argv in place (argc in and out, closed with a null); false when
// the program must stop at once ("-version", any letter case).
bool NGFilterCommandLine(int& argc, char** argv);
void NGPrintVersion();
int NGGetVersion(int* major, int* minor, XJString* text, int* build);
XJString NGGetApplicationName();
XJString NGGetApplicationNameAndVersion();
XJString NGGetPlatformName();
void NGEscapeHTML(XJString& text);
// The "-lang=" value, else the locale name (null or empty reads as "C"):
// lower case, cut at the first "_", "nb" read as "no".
XJString NGChooseLanguage(const XJString& option, const char* localeName);

#endif
