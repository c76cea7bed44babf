#include "NGMainWindowStartup.h"

#include <cstdio>
#include <cstring>

namespace ng_main_window_startup
{
const char* const kMajor = "10";
const char* const kMinor = "3";
const int kBuild = 1;
const char* const kSuffix = "";
const char* const kName = "Corvex Pelta";
const char* const kPlatform = "None";
} // namespace ng_main_window_startup

bool NGFilterCommandLine(int& argc, char** argv)
{
    if (argc < 2)
    {
        argc = 1;
        if (argv)
            argv[1] = nullptr;
        return true;
    }
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        char* argument = argv[i];
        if (argument && argument[0] == '-')
        {
            XJString lower(argument);
            lower.MakeLower();
            if (lower == XJString("-version"))
            {
                NGPrintVersion();
                return false;
            }
        }
        argv[kept++] = argument;
    }
    argv[kept] = nullptr;
    argc = kept;
    return true;
}

int NGGetVersion(int* major, int* minor, XJString* text, int* build)
{
    using namespace ng_main_window_startup;
    if (major)
        *major = 10;
    if (minor)
        *minor = 3;
    if (build)
        *build = kBuild;
    if (text)
    {
        if (kSuffix[0] == '\0')
            *text = XJString::Format("%s.%s", kMajor, kMinor);
        else
            *text = XJString::Format("%s.%s%s (%s %s)", kMajor, kMinor, kSuffix, __DATE__,
                                     __TIME__);
    }
    return 10;
}

void NGPrintVersion()
{
    XJString version;
    int build = 0;
    NGGetVersion(nullptr, nullptr, &version, &build);
    std::fprintf(stderr, "%s version %s-%d for %s", ng_main_window_startup::kName, ~version,
                 build, ng_main_window_startup::kPlatform);
}

XJString NGGetApplicationName()
{
    return XJString(ng_main_window_startup::kName);
}

XJString NGGetApplicationNameAndVersion()
{
    XJString version;
    NGGetVersion(nullptr, nullptr, &version, nullptr);
    return XJString::Format("%s %s", ng_main_window_startup::kName, ~version);
}

XJString NGGetPlatformName()
{
    return XJString(ng_main_window_startup::kPlatform);
}

void NGEscapeHTML(XJString& text)
{
    // The ampersand first, so the later entities are not escaped again.
    text.Replace(XJString("&"), XJString("&amp;"));
    text.Replace(XJString("<"), XJString("&lt;"));
    text.Replace(XJString(">"), XJString("&gt;"));
    text.Replace(XJString("\""), XJString("&quot;"));
}

XJString NGChooseLanguage(const XJString& option, const char* localeName)
{
    XJString code = option;
    if (code.IsBlank())
        code = XJString(localeName && localeName[0] ? localeName : "C");
    code.MakeLower();
    const int underscore = code.Find('_');
    if (underscore >= 0)
        code = code.Left(underscore);
    if (code == XJString("nb"))
        code = XJString("no");
    return code;
}
