/*
 * Builds the widgets of the preferences dialog in code and lays them out in one grid three columns
 * wide. The constructor creates the group boxes from top to bottom without any text, then calls
 * languageChange() for the captions, and only then sizes the window and sets the tab order, since
 * both need the finished widgets. Small helpers give the widgets, grids and rows the same names,
 * margins and spacing. No signal is connected and no preference is read here: the widgets start
 * with plain defaults, for the derived dialog to fill and read back.
 */
#include "NGPreferencesDialog_base.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolButton>

namespace ng_preferences_form
{
// T needs a constructor that takes just a parent widget. The parent owns the result, so callers
// keep a plain pointer and never delete it. The object name is what findChild() and style sheets
// match, so it is kept equal to the member's name.
template <class T>
T* Make(QWidget* parent, const char* name)
{
    T* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Passing box to the constructor installs the grid as the layout of that widget. A widget can hold
// only one layout, so call this once per group box.
QGridLayout* Grid(QWidget* box)
{
    QGridLayout* grid = new QGridLayout(box);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    return grid;
}

// The row has no parent when it is returned: the caller must hand it to addLayout(), which takes
// ownership and ties it to the widget of the outer layout. The margins are zero because the row
// sits inside a grid cell, where the grid's own margins and spacing already apply.
QHBoxLayout* Row(const char* name)
{
    QHBoxLayout* row = new QHBoxLayout();
    row->setObjectName(QString::fromLatin1(name));
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    return row;
}

// A small circular arrow: the reset icon of the sensitivity buttons.
QPixmap ResetIcon()
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents, so it must be cleared before painting. Transparent lets
    // the button's background show around the arrow.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 90, 160), 2));
    // Angles are in sixteenths of a degree, counted counterclockwise from three o'clock. The start
    // of 90 * 16 = 1440 is the top of the circle and the span of 270 * 16 = 4320 runs over the
    // left and the bottom to the right side, which leaves the upper right quarter open.
    painter.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
    painter.setBrush(QColor(40, 90, 160));
    // The circle has its centre at (8, 8) and radius 5, so the arc begins at (8, 3). The base of
    // the triangle stands upright on that point, from y = 0.5 to 5.5, and its tip at (12, 3)
    // points right into the open quarter, so the arrow reads as clockwise.
    const QPointF head[3] = {QPointF(8, 0.5), QPointF(12, 3), QPointF(8, 5.5)};
    painter.drawPolygon(head, 3);
    return pixmap;
}
} // namespace ng_preferences_form

// Each widget gets the dialog or a group box as its parent at once, and each layout is installed
// on a widget or added to another layout. A widget added here must also get its caption in
// languageChange() and, if it takes the keyboard focus, a place in the tab order list at the end.
NGPreferencesDialog_base::NGPreferencesDialog_base(QWidget* parent, const char* name, bool modal,
                                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    using namespace ng_preferences_form;
    // A null name falls back to the class name, so the dialog has an object name in either case.
    setObjectName(QString::fromLatin1(name ? name : "NGPreferencesDialog_base"));
    setModal(modal);
    setSizeGripEnabled(true);
    // Drawn once, before the 3D mouse group is built, because both reset buttons there take their
    // icon from it.
    m_resetIcon = ResetIcon();
    NGPreferencesDialog_baseLayout = new QGridLayout(this);
    NGPreferencesDialog_baseLayout->setObjectName(QStringLiteral("NGPreferencesDialog_baseLayout"));
    NGPreferencesDialog_baseLayout->setContentsMargins(11, 11, 11, 11);
    NGPreferencesDialog_baseLayout->setSpacing(6);
    // The grid has rows 0 to 8. The groups on the left span columns 0 and 1: global options in
    // rows 0-1, startup options in 2-5, colours in 6-7. Column 2 holds logo, file formats, cut
    // plane, iso-surface and particle trace in rows 0 to 4, the 3D mouse in 5-6 and the cloud in
    // 7. The buttons take row 8. When a group moves or grows, the row spans on the other side have
    // to be matched again.
    QGridLayout* top = NGPreferencesDialog_baseLayout;

    // Global options.
    m_pGlobalOptionsGroupBox = Make<QGroupBox>(this, "m_pGlobalOptionsGroupBox");
    QGridLayout* grid = Grid(m_pGlobalOptionsGroupBox);
    // The variables grid and box are reused for later groups. Set both when a new group begins, or
    // its widgets end up in the previous one.
    QWidget* box = m_pGlobalOptionsGroupBox;
    m_pViewDirectionLabel = Make<QLabel>(box, "m_pViewDirectionLabel");
    m_pViewDirectionComboBox = Make<QComboBox>(box, "m_pViewDirectionComboBox");
    m_pImageFileFormatLabel = Make<QLabel>(box, "m_pImageFileFormatLabel");
    m_pImageFileFormatComboBox = Make<QComboBox>(box, "m_pImageFileFormatComboBox");
    m_pPartHightlightLabel = Make<QLabel>(box, "m_pPartHightlightLabel");
    m_pPartHighlightModeComboBox = Make<QComboBox>(box, "m_pPartHighlightModeComboBox");
    m_pBoxLocatorPickRadiusLabel = Make<QLabel>(box, "m_pBoxLocatorPickRadiusLabel");
    m_pBoxLocatorPickRadiusSpinBox = Make<QSpinBox>(box, "m_pBoxLocatorPickRadiusSpinBox");
    // The range comes before the value because a spin box clamps what it is given: with its
    // default maximum of 99, a value of 100 would become 99. The same clamping applies to later
    // calls, so 50 shows as 100 and 600 as 500.
    m_pBoxLocatorPickRadiusSpinBox->setRange(100, 500);
    m_pBoxLocatorPickRadiusSpinBox->setSingleStep(10);
    m_pBoxLocatorPickRadiusSpinBox->setValue(100);
    m_pCheckHideToolbarsInFullScreen = Make<QCheckBox>(box, "m_pCheckHideToolbarsInFullScreen");
    m_pCheckSoftwareRenderer = Make<QCheckBox>(box, "m_pCheckSoftwareRenderer");
    m_pMouseWheelZoomToCursor = Make<QCheckBox>(box, "m_pMouseWheelZoomToCursor");
    grid->addWidget(m_pViewDirectionLabel, 0, 0);
    grid->addWidget(m_pViewDirectionComboBox, 0, 1);
    grid->addWidget(m_pImageFileFormatLabel, 1, 0);
    grid->addWidget(m_pImageFileFormatComboBox, 1, 1);
    grid->addWidget(m_pPartHightlightLabel, 2, 0);
    grid->addWidget(m_pPartHighlightModeComboBox, 2, 1);
    grid->addWidget(m_pBoxLocatorPickRadiusLabel, 3, 0);
    grid->addWidget(m_pBoxLocatorPickRadiusSpinBox, 3, 1);
    // The last two arguments are the row and column span: the check box runs under both the label
    // and the field column, so its long text does not widen the label column.
    grid->addWidget(m_pCheckHideToolbarsInFullScreen, 4, 0, 1, 2);
    grid->addWidget(m_pCheckSoftwareRenderer, 5, 0, 1, 2);
    grid->addWidget(m_pMouseWheelZoomToCursor, 6, 0);
    top->addWidget(m_pGlobalOptionsGroupBox, 0, 0, 2, 2);

    // User logo.
    m_pLogoSettingsGroup = Make<QGroupBox>(this, "m_pLogoSettingsGroup");
    grid = Grid(m_pLogoSettingsGroup);
    box = m_pLogoSettingsGroup;
    m_pLogoFilenameEditLabel = Make<QLabel>(box, "m_pLogoFilenameEditLabel");
    m_pLogoFilenameEdit = Make<QLineEdit>(box, "m_pLogoFilenameEdit");
    m_pLogoFilenameBrowse = Make<QPushButton>(box, "m_pLogoFilenameBrowse");
    // Keeps the button just wide enough for its three dots and leaves the rest of the row to the
    // file name.
    m_pLogoFilenameBrowse->setMaximumWidth(25);
    // Return in the file field is for OK, not for the file browser.
    m_pLogoFilenameBrowse->setAutoDefault(false);
    // Field and button share one grid cell through this row. Both are already children of the
    // group box; the row only places them and becomes part of the grid with the addLayout() call
    // below.
    QHBoxLayout* row = Row("layout6");
    row->addWidget(m_pLogoFilenameEdit);
    row->addWidget(m_pLogoFilenameBrowse);
    grid->addWidget(m_pLogoFilenameEditLabel, 0, 0);
    grid->addLayout(row, 0, 1);
    m_pLogoPositionLabel = Make<QLabel>(box, "m_pLogoPositionLabel");
    m_pLogoPositionCB = Make<QComboBox>(box, "m_pLogoPositionCB");
    grid->addWidget(m_pLogoPositionLabel, 1, 0);
    grid->addWidget(m_pLogoPositionCB, 1, 1);
    m_pLogoScalingLabel = Make<QLabel>(box, "m_pLogoScalingLabel");
    textLabel3_2 = Make<QLabel>(box, "textLabel3_2");
    m_pLogoScalingXEdit = Make<QLineEdit>(box, "m_pLogoScalingXEdit");
    textLabel3_2_2 = Make<QLabel>(box, "textLabel3_2_2");
    m_pLogoScalingYEdit = Make<QLineEdit>(box, "m_pLogoScalingYEdit");
    // Puts the x and y fields side by side in a single cell, each after its own small label. The
    // offset row below is built the same way, so the two pairs look alike.
    row = Row("layout4");
    row->addWidget(textLabel3_2);
    row->addWidget(m_pLogoScalingXEdit);
    row->addWidget(textLabel3_2_2);
    row->addWidget(m_pLogoScalingYEdit);
    grid->addWidget(m_pLogoScalingLabel, 2, 0);
    grid->addLayout(row, 2, 1);
    m_pLogoOffsetLabel = Make<QLabel>(box, "m_pLogoOffsetLabel");
    textLabel3_2_3 = Make<QLabel>(box, "textLabel3_2_3");
    m_pLogoOffsetXEdit = Make<QLineEdit>(box, "m_pLogoOffsetXEdit");
    textLabel3_2_2_2 = Make<QLabel>(box, "textLabel3_2_2_2");
    m_pLogoOffsetYEdit = Make<QLineEdit>(box, "m_pLogoOffsetYEdit");
    row = Row("layout4_2");
    row->addWidget(textLabel3_2_3);
    row->addWidget(m_pLogoOffsetXEdit);
    row->addWidget(textLabel3_2_2_2);
    row->addWidget(m_pLogoOffsetYEdit);
    grid->addWidget(m_pLogoOffsetLabel, 3, 0);
    grid->addLayout(row, 3, 1);
    top->addWidget(m_pLogoSettingsGroup, 0, 2);

    // File format options.
    m_pFileFormatOptionsGroupBox = Make<QGroupBox>(this, "m_pFileFormatOptionsGroupBox");
    grid = Grid(m_pFileFormatOptionsGroupBox);
    box = m_pFileFormatOptionsGroupBox;
    m_pAutoConvertODBLabel = Make<QLabel>(box, "m_pAutoConvertODBLabel");
    m_pAutoConvertODBComboBox = Make<QComboBox>(box, "m_pAutoConvertODBComboBox");
    m_pMarcUseMentatLinearExtrapolation =
        Make<QCheckBox>(box, "m_pMarcUseMentatLinearExtrapolation");
    grid->addWidget(m_pAutoConvertODBLabel, 0, 0);
    grid->addWidget(m_pAutoConvertODBComboBox, 0, 1);
    grid->addWidget(m_pMarcUseMentatLinearExtrapolation, 1, 0, 1, 2);
    top->addWidget(m_pFileFormatOptionsGroupBox, 1, 2);

    // The three "new object" groups.
    m_pNewCutPlaneActionsGroupBox = Make<QGroupBox>(this, "m_pNewCutPlaneActionsGroupBox");
    // The three groups for new objects hold only check boxes, so a plain column does instead of a
    // label and field grid. The margins and spacing repeat the values in Grid() and should change
    // together with them.
    QVBoxLayout* column = new QVBoxLayout(m_pNewCutPlaneActionsGroupBox);
    column->setContentsMargins(11, 11, 11, 11);
    column->setSpacing(6);
    m_pNewCutPlaneShowAsOutlineCheckBox =
        Make<QCheckBox>(m_pNewCutPlaneActionsGroupBox, "m_pNewCutPlaneShowAsOutlineCheckBox");
    m_pNewCutPlaneClipCheckBox =
        Make<QCheckBox>(m_pNewCutPlaneActionsGroupBox, "m_pNewCutPlaneClipCheckBox");
    column->addWidget(m_pNewCutPlaneShowAsOutlineCheckBox);
    column->addWidget(m_pNewCutPlaneClipCheckBox);
    top->addWidget(m_pNewCutPlaneActionsGroupBox, 2, 2);

    // Default startup options.
    m_pDefaultStartupOptionsGroupBox = Make<QGroupBox>(this, "m_pDefaultStartupOptionsGroupBox");
    grid = Grid(m_pDefaultStartupOptionsGroupBox);
    box = m_pDefaultStartupOptionsGroupBox;
    m_pSmoothShadingCheckBox = Make<QCheckBox>(box, "m_pSmoothShadingCheckBox");
    m_pNodalAveragingCheckBox = Make<QCheckBox>(box, "m_pNodalAveragingCheckBox");
    m_pOutOfRangeAsUndefined = Make<QCheckBox>(box, "m_pOutOfRangeAsUndefined");
    m_pAutoRotPntCheckBox = Make<QCheckBox>(box, "m_pAutoRotPntCheckBox");
    m_pFlipbookAnimCheckBox = Make<QCheckBox>(box, "m_pFlipbookAnimCheckBox");
    grid->addWidget(m_pSmoothShadingCheckBox, 0, 0, 1, 2);
    grid->addWidget(m_pNodalAveragingCheckBox, 1, 0, 1, 2);
    grid->addWidget(m_pOutOfRangeAsUndefined, 2, 0, 1, 2);
    grid->addWidget(m_pAutoRotPntCheckBox, 3, 0, 1, 2);
    grid->addWidget(m_pFlipbookAnimCheckBox, 4, 0, 1, 2);
    m_pProjectionLabel = Make<QLabel>(box, "m_pProjectionLabel");
    m_pProjectionComboBox = Make<QComboBox>(box, "m_pProjectionComboBox");
    m_pFastSingleFrameLabel = Make<QLabel>(box, "m_pFastSingleFrameLabel");
    m_pComboFastSingleFrameDrawing = Make<QComboBox>(box, "m_pComboFastSingleFrameDrawing");
    m_pMaxFpsLabel = Make<QLabel>(box, "m_pMaxFpsLabel");
    // A plain text field: no validator or range is set here, so at this level it accepts any text.
    // The limits of the frame rate are held by the derived dialog.
    m_pMaxFpsEdit = Make<QLineEdit>(box, "m_pMaxFpsEdit");
    grid->addWidget(m_pProjectionLabel, 5, 0);
    grid->addWidget(m_pProjectionComboBox, 5, 1);
    grid->addWidget(m_pFastSingleFrameLabel, 6, 0);
    grid->addWidget(m_pComboFastSingleFrameDrawing, 6, 1);
    grid->addWidget(m_pMaxFpsLabel, 7, 0);
    grid->addWidget(m_pMaxFpsEdit, 7, 1);
    // Four rows high, so that this tall group stands beside the cut plane, iso-surface and
    // particle trace groups and the first row of the 3D mouse group.
    top->addWidget(m_pDefaultStartupOptionsGroupBox, 2, 0, 4, 2);

    m_pNewIsoSurfaceActionsGroupBox = Make<QGroupBox>(this, "m_pNewIsoSurfaceActionsGroupBox");
    column = new QVBoxLayout(m_pNewIsoSurfaceActionsGroupBox);
    column->setContentsMargins(11, 11, 11, 11);
    column->setSpacing(6);
    m_pNewIsoSurfaceShowAsOutlineCheckBox =
        Make<QCheckBox>(m_pNewIsoSurfaceActionsGroupBox, "m_pNewIsoSurfaceShowAsOutlineCheckBox");
    column->addWidget(m_pNewIsoSurfaceShowAsOutlineCheckBox);
    top->addWidget(m_pNewIsoSurfaceActionsGroupBox, 3, 2);

    m_pNewParticleTraceActionsGroupBox =
        Make<QGroupBox>(this, "m_pNewParticleTraceActionsGroupBox");
    column = new QVBoxLayout(m_pNewParticleTraceActionsGroupBox);
    column->setContentsMargins(11, 11, 11, 11);
    column->setSpacing(6);
    m_pNewParticleTraceShowAsOutlineCheckBox = Make<QCheckBox>(
        m_pNewParticleTraceActionsGroupBox, "m_pNewParticleTraceShowAsOutlineCheckBox");
    column->addWidget(m_pNewParticleTraceShowAsOutlineCheckBox);
    top->addWidget(m_pNewParticleTraceActionsGroupBox, 4, 2);

    // 3D mouse.
    m_p3DConnexion3DMouseGroupBox = Make<QGroupBox>(this, "m_p3DConnexion3DMouseGroupBox");
    grid = Grid(m_p3DConnexion3DMouseGroupBox);
    box = m_p3DConnexion3DMouseGroupBox;
    m_p3DConnexion3DMouseRotationSensitivityLabel =
        Make<QLabel>(box, "m_p3DConnexion3DMouseRotationSensitivityLabel");
    // The field is created without a validator; the derived dialog keeps one for rotation and one
    // for translation.
    m_p3DConnexion3DMouseRotationSensitivityLineEdit =
        Make<QLineEdit>(box, "m_p3DConnexion3DMouseRotationSensitivityLineEdit");
    m_p3DConnexion3DMouseRotationSensitivityResetBtn =
        Make<QToolButton>(box, "m_p3DConnexion3DMouseRotationSensitivityResetBtn");
    m_p3DConnexion3DMouseRotationSensitivityResetBtn->setIcon(QIcon(m_resetIcon));
    row = Row("m_p3DConnexion3DMouseRotationSensitivityLayout");
    row->addWidget(m_p3DConnexion3DMouseRotationSensitivityLineEdit);
    row->addWidget(m_p3DConnexion3DMouseRotationSensitivityResetBtn);
    grid->addWidget(m_p3DConnexion3DMouseRotationSensitivityLabel, 0, 0);
    grid->addLayout(row, 0, 1);
    m_p3DConnexion3DMouseTranslationSensitivityLabel =
        Make<QLabel>(box, "m_p3DConnexion3DMouseTranslationSensitivityLabel");
    m_p3DConnexion3DMouseTranslationSensitivityLineEdit =
        Make<QLineEdit>(box, "m_p3DConnexion3DMouseTranslationSensitivityLineEdit");
    m_p3DConnexion3DMouseTranslationSensitivityResetBtn =
        Make<QToolButton>(box, "m_p3DConnexion3DMouseTranslationSensitivityResetBtn");
    m_p3DConnexion3DMouseTranslationSensitivityResetBtn->setIcon(QIcon(m_resetIcon));
    row = Row("m_p3DConnexion3DMouseTranslationSensitivityLayout");
    row->addWidget(m_p3DConnexion3DMouseTranslationSensitivityLineEdit);
    row->addWidget(m_p3DConnexion3DMouseTranslationSensitivityResetBtn);
    grid->addWidget(m_p3DConnexion3DMouseTranslationSensitivityLabel, 1, 0);
    grid->addLayout(row, 1, 1);
    // Spans rows 5 and 6. Row 5 is the last one of the startup options on the left and row 6 the
    // first one of the colours, so the group borders on the two sides need not line up.
    top->addWidget(m_p3DConnexion3DMouseGroupBox, 5, 2, 2, 1);

    // Default colours: labels beside the layout the dialog puts its wells in.
    m_pDefaultColorsGroupBox = Make<QGroupBox>(this, "m_pDefaultColorsGroupBox");
    QHBoxLayout* colours = new QHBoxLayout(m_pDefaultColorsGroupBox);
    colours->setContentsMargins(11, 11, 11, 11);
    colours->setSpacing(6);
    // The labels and the wells stand in two separate columns, not in a grid. Their rows line up
    // only while both columns have the same margins, spacing and number of entries, with entries
    // of similar height.
    layout30 = new QVBoxLayout();
    layout30->setObjectName(QStringLiteral("layout30"));
    layout30->setContentsMargins(0, 0, 0, 0);
    layout30->setSpacing(6);
    m_pLabelColor = Make<QLabel>(m_pDefaultColorsGroupBox, "m_pLabelColor");
    m_pLabelColor_2_2 = Make<QLabel>(m_pDefaultColorsGroupBox, "m_pLabelColor_2_2");
    m_pLabelColor_2 = Make<QLabel>(m_pDefaultColorsGroupBox, "m_pLabelColor_2");
    // From top to bottom the labels are background, text and mesh; the suffixes of the members do
    // not follow that order. The wells have to be added in this same order, or a colour would
    // stand beside the wrong caption.
    layout30->addWidget(m_pLabelColor);
    layout30->addWidget(m_pLabelColor_2_2);
    layout30->addWidget(m_pLabelColor_2);
    colours->addLayout(layout30);
    // Stays empty here. It is a member so that the derived dialog can reach it and add its colour
    // wells once this constructor has finished.
    m_pDefColorsWellLayout = new QVBoxLayout();
    m_pDefColorsWellLayout->setObjectName(QStringLiteral("m_pDefColorsWellLayout"));
    m_pDefColorsWellLayout->setContentsMargins(0, 0, 0, 0);
    m_pDefColorsWellLayout->setSpacing(6);
    // Attaching the still empty column ties it to the group box, so widgets added to it later
    // become children of that box.
    colours->addLayout(m_pDefColorsWellLayout);
    top->addWidget(m_pDefaultColorsGroupBox, 6, 0, 2, 2);

    // Cloud upload.
    m_pCloudGroupBox = Make<QGroupBox>(this, "m_pCloudGroupBox");
    grid = Grid(m_pCloudGroupBox);
    m_pCloudUrlLabel = Make<QLabel>(m_pCloudGroupBox, "m_pCloudUrlLabel");
    m_pCloudUrlEdit = Make<QLineEdit>(m_pCloudGroupBox, "m_pCloudUrlEdit");
    m_pBtnDefaultCloudUrl = Make<QPushButton>(m_pCloudGroupBox, "m_pBtnDefaultCloudUrl");
    grid->addWidget(m_pCloudUrlLabel, 0, 0);
    grid->addWidget(m_pCloudUrlEdit, 0, 1);
    grid->addWidget(m_pBtnDefaultCloudUrl, 0, 2);
    m_pUploadIdLabel = Make<QLabel>(m_pCloudGroupBox, "m_pUploadIdLabel");
    m_pUploadIdEdit = Make<QLineEdit>(m_pCloudGroupBox, "m_pUploadIdEdit");
    // The id is a credential: not shown to whoever looks at the screen.
    m_pUploadIdEdit->setEchoMode(QLineEdit::Password);
    grid->addWidget(m_pUploadIdLabel, 1, 0);
    // Spans columns 1 and 2, so the field ends level with the button for the default URL in the
    // row above.
    grid->addWidget(m_pUploadIdEdit, 1, 1, 1, 2);
    top->addWidget(m_pCloudGroupBox, 7, 2);

    layout9 = Row("layout9");
    m_pFoldsPrefsBtn = Make<QPushButton>(this, "m_pFoldsPrefsBtn");
    m_pBtnOK = Make<QPushButton>(this, "m_pBtnOK");
    // Return presses OK while the focus is in a field. When another auto-default push button has
    // the focus, that button takes Return instead.
    m_pBtnOK->setDefault(true);
    m_pBtnCancel = Make<QPushButton>(this, "m_pBtnCancel");
    layout9->addWidget(m_pFoldsPrefsBtn);
    // The stretching spacer takes all spare width, which keeps the folds button at the left edge
    // and OK and Cancel together at the right. The layout owns the spacer.
    layout9->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout9->addWidget(m_pBtnOK);
    layout9->addWidget(m_pBtnCancel);
    top->addLayout(layout9, 8, 0, 1, 3);

    // Has to come after the last widget is created, because it uses the pointers without checking
    // them, and before resize(), because the minimum size depends on the length of the captions.
    languageChange();
    // Takes the larger value in each direction. If long translations need 800 by 600, the dialog
    // opens at 800 by 650, so no caption is cut off by the preferred size.
    resize(QSize(721, 650).expandedTo(minimumSizeHint()));

    // Without this list the focus would follow the order of creation, which visits the logo group
    // before the startup options. The list goes down the left side first, then down the right side
    // and ends with the buttons. The two sensitivity reset buttons are not in it, and neither are
    // the colour wells, which do not exist yet.
    QWidget* order[] = {m_pViewDirectionComboBox,
                        m_pImageFileFormatComboBox,
                        m_pPartHighlightModeComboBox,
                        m_pBoxLocatorPickRadiusSpinBox,
                        m_pCheckHideToolbarsInFullScreen,
                        m_pCheckSoftwareRenderer,
                        m_pMouseWheelZoomToCursor,
                        m_pSmoothShadingCheckBox,
                        m_pNodalAveragingCheckBox,
                        m_pOutOfRangeAsUndefined,
                        m_pAutoRotPntCheckBox,
                        m_pFlipbookAnimCheckBox,
                        m_pProjectionComboBox,
                        m_pComboFastSingleFrameDrawing,
                        m_pMaxFpsEdit,
                        m_pLogoFilenameEdit,
                        m_pLogoFilenameBrowse,
                        m_pLogoPositionCB,
                        m_pLogoScalingXEdit,
                        m_pLogoScalingYEdit,
                        m_pLogoOffsetXEdit,
                        m_pLogoOffsetYEdit,
                        m_pAutoConvertODBComboBox,
                        m_pMarcUseMentatLinearExtrapolation,
                        m_pNewCutPlaneShowAsOutlineCheckBox,
                        m_pNewCutPlaneClipCheckBox,
                        m_pNewIsoSurfaceShowAsOutlineCheckBox,
                        m_pNewParticleTraceShowAsOutlineCheckBox,
                        m_p3DConnexion3DMouseRotationSensitivityLineEdit,
                        m_p3DConnexion3DMouseTranslationSensitivityLineEdit,
                        m_pCloudUrlEdit,
                        m_pBtnDefaultCloudUrl,
                        m_pUploadIdEdit,
                        m_pFoldsPrefsBtn,
                        m_pBtnOK,
                        m_pBtnCancel};
    // Each call puts the second widget right after the first, so the chain has to be built from
    // front to back. The loop starts at 1 because it works on pairs: 36 entries give 35 calls. The
    // count comes from the array itself, so a new entry needs no other change.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Nothing to delete by hand: the widgets belong to their parents and the layouts to the widget or
// layout they were added to, so Qt frees them with the dialog.
NGPreferencesDialog_base::~NGPreferencesDialog_base() = default;

// Holds all visible text of this class, so that it can be set again after a change of translator.
// Running it again replaces the texts in place. The other combo boxes get no entries here; only
// the one for ODB conversion is filled.
void NGPreferencesDialog_base::languageChange()
{
    setWindowTitle(tr("Preferences"));
    m_pGlobalOptionsGroupBox->setTitle(tr("Global options"));
    m_pViewDirectionLabel->setText(tr("Default view direction:"));
    m_pImageFileFormatLabel->setText(tr("Image file format:"));
    m_pPartHightlightLabel->setText(tr("Selected part(s) highlight mode:"));
    m_pBoxLocatorPickRadiusLabel->setText(tr("Box locator pick radius, in percent:"));
    m_pCheckHideToolbarsInFullScreen->setText(tr("Hide toolbars in full screen mode"));
    m_pCheckSoftwareRenderer->setText(tr("Use software OpenGL renderer"));
    m_pMouseWheelZoomToCursor->setText(tr("Mouse Wheel: Zoom to cursor"));
    m_pDefaultStartupOptionsGroupBox->setTitle(tr("Default startup options"));
    m_pSmoothShadingCheckBox->setText(tr("&Smooth shading"));
    // Must follow setText(), which replaces the shortcut with the one marked by the ampersand, or
    // clears it if there is none. Label and key are translated separately, so a translator has to
    // keep the marked letter and the Alt key in step and the keys distinct.
    m_pSmoothShadingCheckBox->setShortcut(QKeySequence(tr("Alt+S")));
    m_pNodalAveragingCheckBox->setText(tr("&Nodal averaging of scalars"));
    m_pNodalAveragingCheckBox->setShortcut(QKeySequence(tr("Alt+N")));
    m_pOutOfRangeAsUndefined->setText(tr("Show out of range results as undefined"));
    m_pAutoRotPntCheckBox->setText(tr("Automatic &rotation point"));
    m_pAutoRotPntCheckBox->setShortcut(QKeySequence(tr("Alt+R")));
    m_pFlipbookAnimCheckBox->setText(tr("&Flipbook animation"));
    m_pFlipbookAnimCheckBox->setShortcut(QKeySequence(tr("Alt+F")));
    m_pProjectionLabel->setText(tr("Projection:"));
    m_pFastSingleFrameLabel->setText(tr("Fast single frame drawing:"));
    m_pMaxFpsLabel->setText(tr("Max animation speed (fps):"));
    m_pDefaultColorsGroupBox->setTitle(tr("Default colors"));
    m_pLabelColor->setText(tr("Background color:"));
    m_pLabelColor_2_2->setText(tr("Text color:"));
    m_pLabelColor_2->setText(tr("Mesh color:"));
    m_pLogoSettingsGroup->setTitle(tr("User logo"));
    m_pLogoFilenameEditLabel->setText(tr("Filename:"));
    m_pLogoFilenameBrowse->setText(tr("..."));
    m_pLogoPositionLabel->setText(tr("Position:"));
    m_pLogoScalingLabel->setText(tr("Scaling:"));
    textLabel3_2->setText(tr("x:"));
    textLabel3_2_2->setText(tr("y:"));
    m_pLogoOffsetLabel->setText(tr("Offset:"));
    textLabel3_2_3->setText(tr("x:"));
    textLabel3_2_2_2->setText(tr("y:"));
    m_pFileFormatOptionsGroupBox->setTitle(tr("File format options"));
    m_pAutoConvertODBLabel->setText(tr("Automatic conversion of ODB files"));
    // Emptied first, or a second run would list the three entries twice. The entries get the
    // indexes 0 for On, 1 for Off and 2 for Ask, so code that works with the index depends on this
    // order. The first entry added to an empty box becomes the current one, so a stored choice has
    // to be selected after this.
    m_pAutoConvertODBComboBox->clear();
    m_pAutoConvertODBComboBox->addItem(tr("On"));
    m_pAutoConvertODBComboBox->addItem(tr("Off"));
    m_pAutoConvertODBComboBox->addItem(tr("Ask"));
    m_pMarcUseMentatLinearExtrapolation->setText(
        tr("(MARC) Use Mentat linear extrapolation to display nodal stresses"));
    m_pNewCutPlaneActionsGroupBox->setTitle(tr("New cutplane actions"));
    // The same caption appears in all three groups for new objects; the title of the group tells
    // them apart.
    m_pNewCutPlaneShowAsOutlineCheckBox->setText(tr("Show as outline"));
    m_pNewCutPlaneClipCheckBox->setText(tr("Clip"));
    m_pNewIsoSurfaceActionsGroupBox->setTitle(tr("New iso-surface actions"));
    m_pNewIsoSurfaceShowAsOutlineCheckBox->setText(tr("Show as outline"));
    m_pNewParticleTraceActionsGroupBox->setTitle(tr("New particle trace actions"));
    m_pNewParticleTraceShowAsOutlineCheckBox->setText(tr("Show as outline"));
    m_p3DConnexion3DMouseGroupBox->setTitle(tr("3DConnexion 3D Mouse options"));
    m_p3DConnexion3DMouseRotationSensitivityLabel->setText(tr("Rotation sensitivity:"));
    m_p3DConnexion3DMouseTranslationSensitivityLabel->setText(tr("Translation sensitivity:"));
    m_pCloudGroupBox->setTitle(tr("Cloud upload"));
    m_pCloudUrlLabel->setText(tr("URL:"));
    m_pBtnDefaultCloudUrl->setText(tr("Default"));
    m_pUploadIdLabel->setText(tr("Upload Id:"));
    m_pFoldsPrefsBtn->setText(tr("Folds Preferences..."));
    m_pBtnOK->setText(tr("OK"));
    m_pBtnCancel->setText(tr("Cancel"));
}
