#include "qt_leak_support.h"

#include <dlfcn.h>
#include <link.h>

namespace qt_leak_support
{
namespace
{
int PinLibrary(dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name && *info->dlpi_name)
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
} // namespace

void PinLoadedLibraries()
{
    dl_iterate_phdr(PinLibrary, nullptr);
}
} // namespace qt_leak_support

// Qt's platform plugins keep their screens past the application's end (the
// plugin is unloaded with the pointers still in it); those are Qt's, not
// ours. Read by LeakSanitizer at exit.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:libqxcb.so\n"
           "leak:libdbus-1.so\n"
           // what the dbus connection above holds, allocated through the
           // sanitizer's own dlsym bookkeeping
           "leak:libasan.so\n"
           "leak:libQt5XcbQpa.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n";
}
