// The macros of report and info-box texts for the active view.
#ifndef NGINFOBOXMACROS_H
#define NGINFOBOXMACROS_H

class XJReporterMacroTable;
class XJStringArray;
class XJString;

// Appends the macros of the active view case and view to the table, in
// their fixed order; false, and nothing added, without an active case,
// without its database or without an active view.
bool NGFillInfoBoxMacros(XJReporterMacroTable& table);
// The "DATABASE_PATH" value: the first file's directory up to and with its
// last "/", double quotes taken out; empty without one.
XJString NGDatabasePathMacro(const XJStringArray& files);

#endif
