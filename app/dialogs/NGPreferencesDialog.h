// The preferences dialog: reads every preference from the settings when
// built, writes them all on OK and pushes what open views show into them.
// The cloud upload id is a credential: it is read from and written to the
// credential store, never the settings.
#ifndef NGPREFERENCESDIALOG_H
#define NGPREFERENCESDIALOG_H

#include "NGPreferencesDialog_base.h"

#include "XJOArray.h"
#include "XJOString.h"
#include "XJOStringArray.h"

class NGDocInfo;
class NGSettings;
class XJQColorWell;
class XJQDoubleValidator;

class NGPreferencesDialog : public NGPreferencesDialog_base
{
    Q_OBJECT
  public:
    explicit NGPreferencesDialog(QWidget* parent = nullptr, const char* name = nullptr,
                                 bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGPreferencesDialog() override;

    void ReadSettings();
    void WriteSettings();
    void ApplyToViews();
    int FillDocInfo(NGDocInfo* info);
    XJString GetHelpPage() const;

    XJQColorWell* GetBackgroundWell() const { return m_pBackgroundWell; }
    XJQColorWell* GetTextWell() const { return m_pTextWell; }
    XJQColorWell* GetMeshWell() const { return m_pMeshWell; }

  protected slots:
    void slotLogoFilenameBrowse();
    void slot3DConnexion3DMouseRotSensReset();
    void slot3DConnexion3DMouseTransSensReset();
    void slotHelp();
    void slotOK();
    // The forming reader's fold display styles, in a dialog of their own.
    void slotFoldsPreferences();
    void slotSetDefaultCloudUrl();

  protected:
    // The file dialog of the browse button; tests answer it.
    virtual QString AskLogoFile();

  private:
    void ResetSensitivity(const char* key, QLineEdit* edit);

    XJQColorWell* m_pBackgroundWell;
    XJQColorWell* m_pTextWell;
    XJQColorWell* m_pMeshWell;
    XJStringArray m_imageFormats;
    XJStringArray m_viewDirections;
    int m_iMinFps = 1;
    int m_iMaxFps = 100;
    XJQDoubleValidator* m_pRotationValidator;
    XJQDoubleValidator* m_pTranslationValidator;
};

#endif
