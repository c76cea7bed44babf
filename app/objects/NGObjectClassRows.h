// One row of an object class's property table, as the classes write their
// tables: every class builds its entries from such rows with the one
// builder, so that the tables stay data and the entries are made alike.
#ifndef NGOBJECTCLASSROWS_H
#define NGOBJECTCLASSROWS_H

#include <cfloat>

struct NGPropRow
{
    enum
    {
        kAtOnce = 1,
        kDrives = 2,
        kDisplayOnly = 4,
        kAuto = 8,
        kKeepLabel = 16, // the label is stored untranslated
        kPositive = 32,
        kFlip = 64,          // a vector edit with a flip button
        kNoCoordinate = 128, // an item spec without 3D coordinates
        kWithSection = 256,  // a result chooser with the section chooser
        // minimum and maximum are the slider's range, not allowed limits
        kSliderRange = 512,
        kVectorResult = 1024,     // a result chooser of vector results
        kFreeEdit = 2048,         // a float edit slider's field takes any value
        kNodeOrCoordinate = 4096, // an item spec of nodes and coordinates only
        kKeepItemLabels = 8192    // enum item labels (numbers) stored untranslated
    };
    int kind; // the NGPropInfo kind; kSeparator makes a separator on the tab
    int id;
    const char* keyword; // null: no command
    const char* label;
    int widget;
    int tab;
    int flags;
    // Allowed limits (FLT_MAX: none), the slider or spin step (0: default).
    double minimum;
    double maximum;
    double step;
    // Enum items "value:keyword:Label|value:keyword:Label".
    const char* items;
    const char* help;
    int mask = -1; // the sub-types the entry concerns
};

#define NG_NO_LIMIT static_cast<double>(FLT_MAX)

// Short forms of the common rows, so that a table reads like the list of
// its entries.
constexpr NGPropRow NGSeparatorRow(int tab, int mask = -1)
{
    return {0, 0, nullptr, nullptr, 1, tab, 0, NG_NO_LIMIT, NG_NO_LIMIT, 0, nullptr, nullptr, mask};
}
// An entry without limits or items.
constexpr NGPropRow NGPlainRow(int kind, int id, const char* keyword, const char* label, int widget,
                               int tab, int flags, const char* help, int mask = -1)
{
    return {kind,        id,          keyword, label,   widget, tab, flags,
            NG_NO_LIMIT, NG_NO_LIMIT, 0,       nullptr, help,   mask};
}
constexpr NGPropRow NGEnumRow(int id, const char* keyword, const char* label, int widget, int tab,
                              int flags, const char* items, const char* help, int mask = -1)
{
    return {6,           id,          keyword, label, widget, tab, flags,
            NG_NO_LIMIT, NG_NO_LIMIT, 0,       items, help,   mask};
}
constexpr NGPropRow NGLimitRow(int kind, int id, const char* keyword, const char* label, int widget,
                               int tab, int flags, double minimum, double maximum, double step,
                               const char* help, int mask = -1)
{
    return {kind,    id,      keyword, label,   widget, tab, flags,
            minimum, maximum, step,    nullptr, help,   mask};
}

#endif
