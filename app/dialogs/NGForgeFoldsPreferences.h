// The preferences of the fold display: how fold points, the workpiece and
// the dies are drawn while folds are shown, kept under
// "Preferences/Transvalor/".
#ifndef NGFORGEFOLDSPREFERENCES_H
#define NGFORGEFOLDSPREFERENCES_H

#include "NGForgeFoldsPreferences_base.h"

class NGSettings;
class XJQColorWell;

class NGTrFoldsPreferencesDialog : public NGTrFoldsPreferencesDialog_base
{
    Q_OBJECT

  public:
    NGTrFoldsPreferencesDialog(QWidget* parent = nullptr, const char* name = nullptr,
                               bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGTrFoldsPreferencesDialog() override;

    // The stored values over the dialog's initial ones; keys that are
    // absent or out of range leave what is shown.
    void LoadSettings(NGSettings* settings);
    // All nine keys, from what is shown.
    void SaveSettings(NGSettings* settings);

    XJQColorWell* m_pFoldsColorWell;
    XJQColorWell* m_pPartColorWell;
    XJQColorWell* m_pDieColorWell;

  public slots:
    void slotOK();
};

#endif
