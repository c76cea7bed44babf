// The export dialogs' refusal of a file that an open database reads: an
// error box naming the database, and the dialog stays open for another name.
#ifndef NGEXPORTFILECHECK_H
#define NGEXPORTFILECHECK_H

#include <QString>

class QWidget;
class XJString;

// True after the error box when the refusal text is not blank. The box's
// caption is the one given, else the parent's title.
bool NGShowFileInUse(QWidget* parent, const XJString& refusal,
                     const QString& caption = QString());
// True after the error box when an open database reads the file.
bool NGRefuseFileInUse(QWidget* parent, const XJString& fileName,
                       const QString& caption = QString());

#endif
