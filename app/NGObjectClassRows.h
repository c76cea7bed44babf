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
        kWithSection = 256   // a result chooser with the section chooser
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

#endif
