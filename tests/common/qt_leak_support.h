// What the Qt test programs share for a clean leak check at exit.
#ifndef CORVEX_QT_LEAK_SUPPORT_H
#define CORVEX_QT_LEAK_SUPPORT_H

namespace qt_leak_support
{
// Plugins and drivers unloaded at exit leave their allocations with no
// module to name, so no suppression could match them: every library loaded
// by now stays mapped until the leak check. Call before the application
// goes.
void PinLoadedLibraries();
} // namespace qt_leak_support

#endif
