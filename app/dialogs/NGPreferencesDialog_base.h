// The generated form of the preferences dialog: group boxes, editors and
// their texts; the dialog that derives from it fills the lists, adds the
// colour wells and reads and writes the settings.
#ifndef NGPREFERENCESDIALOG_BASE_H
#define NGPREFERENCESDIALOG_BASE_H

#include <QDialog>
#include <QPixmap>

// Naming these classes is enough here, because the dialog holds its widgets and layouts through
// pointers. QDialog as the base and QPixmap as a member held by value need their full headers.
// Code that calls into one of the widgets has to include that widget's own header.
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

// The widget pointers are public and have no initialisers, so they hold no usable value until a
// constructor assigns them.
class NGPreferencesDialog_base : public QDialog
{
    Q_OBJECT
  public:
    // Every argument has a default, so explicit is what keeps a bare QWidget pointer from
    // converting into a dialog.
    explicit NGPreferencesDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                                      bool modal = false,
                                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGPreferencesDialog_base() override;

    QGroupBox* m_pGlobalOptionsGroupBox;
    QLabel* m_pViewDirectionLabel;
    QComboBox* m_pViewDirectionComboBox;
    QLabel* m_pImageFileFormatLabel;
    QComboBox* m_pImageFileFormatComboBox;
    QLabel* m_pPartHightlightLabel;
    QComboBox* m_pPartHighlightModeComboBox;
    QLabel* m_pBoxLocatorPickRadiusLabel;
    // A spin box delivers an int, while the line edits for frame rate, logo and 3D mouse deliver
    // text, which has to be converted to a number and may be empty.
    QSpinBox* m_pBoxLocatorPickRadiusSpinBox;
    QCheckBox* m_pCheckHideToolbarsInFullScreen;
    QCheckBox* m_pCheckSoftwareRenderer;
    QCheckBox* m_pMouseWheelZoomToCursor;

    QGroupBox* m_pDefaultStartupOptionsGroupBox;
    QCheckBox* m_pSmoothShadingCheckBox;
    QCheckBox* m_pNodalAveragingCheckBox;
    QCheckBox* m_pOutOfRangeAsUndefined;
    QCheckBox* m_pAutoRotPntCheckBox;
    QCheckBox* m_pFlipbookAnimCheckBox;
    QLabel* m_pProjectionLabel;
    QComboBox* m_pProjectionComboBox;
    QLabel* m_pFastSingleFrameLabel;
    QComboBox* m_pComboFastSingleFrameDrawing;
    QLabel* m_pMaxFpsLabel;
    QLineEdit* m_pMaxFpsEdit;

    QGroupBox* m_pDefaultColorsGroupBox;
    QLabel* m_pLabelColor;
    QLabel* m_pLabelColor_2_2;
    QLabel* m_pLabelColor_2;

    QGroupBox* m_pLogoSettingsGroup;
    QLabel* m_pLogoFilenameEditLabel;
    QLineEdit* m_pLogoFilenameEdit;
    QPushButton* m_pLogoFilenameBrowse;
    QLabel* m_pLogoPositionLabel;
    QComboBox* m_pLogoPositionCB;
    QLabel* m_pLogoScalingLabel;
    // The labels on this stem differ by suffix alone and share one type, so the compiler does not
    // notice when one is used for another.
    QLabel* textLabel3_2;
    QLineEdit* m_pLogoScalingXEdit;
    QLabel* textLabel3_2_2;
    QLineEdit* m_pLogoScalingYEdit;
    QLabel* m_pLogoOffsetLabel;
    QLabel* textLabel3_2_3;
    QLineEdit* m_pLogoOffsetXEdit;
    QLabel* textLabel3_2_2_2;
    QLineEdit* m_pLogoOffsetYEdit;

    QGroupBox* m_pFileFormatOptionsGroupBox;
    QLabel* m_pAutoConvertODBLabel;
    QComboBox* m_pAutoConvertODBComboBox;
    QCheckBox* m_pMarcUseMentatLinearExtrapolation;

    QGroupBox* m_pNewCutPlaneActionsGroupBox;
    QCheckBox* m_pNewCutPlaneShowAsOutlineCheckBox;
    QCheckBox* m_pNewCutPlaneClipCheckBox;
    QGroupBox* m_pNewIsoSurfaceActionsGroupBox;
    QCheckBox* m_pNewIsoSurfaceShowAsOutlineCheckBox;
    QGroupBox* m_pNewParticleTraceActionsGroupBox;
    QCheckBox* m_pNewParticleTraceShowAsOutlineCheckBox;

    QGroupBox* m_p3DConnexion3DMouseGroupBox;
    QLabel* m_p3DConnexion3DMouseRotationSensitivityLabel;
    QLineEdit* m_p3DConnexion3DMouseRotationSensitivityLineEdit;
    QToolButton* m_p3DConnexion3DMouseRotationSensitivityResetBtn;
    QLabel* m_p3DConnexion3DMouseTranslationSensitivityLabel;
    QLineEdit* m_p3DConnexion3DMouseTranslationSensitivityLineEdit;
    QToolButton* m_p3DConnexion3DMouseTranslationSensitivityResetBtn;

    QGroupBox* m_pCloudGroupBox;
    QLabel* m_pCloudUrlLabel;
    QLineEdit* m_pCloudUrlEdit;
    QPushButton* m_pBtnDefaultCloudUrl;
    QLabel* m_pUploadIdLabel;
    QLineEdit* m_pUploadIdEdit;

    QPushButton* m_pFoldsPrefsBtn;
    QPushButton* m_pBtnOK;
    QPushButton* m_pBtnCancel;

  protected:
    // The layouts are protected, unlike the widgets: a deriving dialog can insert its own widgets
    // into them, outside code cannot.
    QGridLayout* NGPreferencesDialog_baseLayout;
    QVBoxLayout* layout30;
    QVBoxLayout* m_pDefColorsWellLayout;
    QHBoxLayout* layout9;
    // A null pixmap until an image is assigned to it.
    QPixmap m_resetIcon;

  protected slots:
    // Virtual, so a deriving dialog can extend it. A call made while this class's constructor runs
    // still reaches this class's version, as the derived part does not exist yet; a deriving class
    // has to set its own texts from its own constructor.
    virtual void languageChange();
};

#endif
