// The export dialogs' refusal of a file that an open database reads, as the
// output guard every writer asks gives it: an error box naming the
// database, and the dialog stays open for another name.
#ifndef NGEXPORTFILECHECK_H
#define NGEXPORTFILECHECK_H

#include <QString>

class QWidget;
class XJString;

// True after the error box when the refusal text is not blank. The box's
// caption is the one given, else the parent's title.
bool NGShowFileInUse(QWidget* parent, const XJString& refusal,
                     const QString& caption = QString());
// True after the error box when the guard refuses the file: the dialogs
// pass the name the export will really write.
bool NGRefuseFileInUse(QWidget* parent, const XJString& fileName,
                       const QString& caption = QString());

#endif
