// The FORGE dialogs on Qt's off-screen platform: the fold preferences
// (what they show without and with stored values, what OK and Cancel
// store), the sensor dialog (group names, radius text, delete), the tensor
// dialog (names with their group, Apply twice), one dialog per kind, and a
// dialog left open when its analysis closes.
#include "forge_fixtures.h"

#include "app/app_command_test.h"

#include "NGDocInfo.h"
#include "NGForgeFoldsPreferences.h"
#include "NGForgeReader.h"
#include "NGForgeSensorDialog.h"
#include "NGForgeSensorList.h"
#include "NGForgeTensorDialog.h"
#include "NGForgeTensorList.h"
#include "NGSettings.h"

#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOXJF2DPlotBlocks.h"
#include "XJQColorWell.h"

#include "engine/XJFQuadModel.h"

#include <QApplication>
#include <QPointer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace test_forge_dialogs
{
// ---------------------------------------------------------------------------
// Fold preferences

struct Shown
{
    bool showDefault;
    // One less than the size itself: index 9 is size 10.
    int pointSize; // index
    bool partTransparent;
    int partStyle;
    bool dieTransparent;
    int dieStyle;
    std::vector<int> folds, part, die;
};

std::vector<int> ColorOf(const XJQColorWell* well)
{
    // GetColor fills three bytes. They are returned as ints so that a failed comparison prints
    // numbers and not characters.
    unsigned char c[3] = {0, 0, 0};
    well->GetColor(c);
    return {c[0], c[1], c[2]};
}

Shown ShownBy(const NGTrFoldsPreferencesDialog& d)
{
    // Filled by position: the values must stand in the order of the members of Shown. Two swapped
    // flags or indices would still compile.
    return Shown{d.m_pFoldsShowDefault->isChecked(),
                 d.m_pFoldsPointSizeComboBox->currentIndex(),
                 d.m_pPartTransparentCheckBox->isChecked(),
                 d.m_pPartDrawStyleComboBox->currentIndex(),
                 d.m_pDieTransparentCheckBox->isChecked(),
                 d.m_pDieDrawStyleComboBox->currentIndex(),
                 ColorOf(d.m_pFoldsColorWell),
                 ColorOf(d.m_pPartColorWell),
                 ColorOf(d.m_pDieColorWell)};
}

// Needs a store without fold settings, since a value left there would show in place of the
// default.
TEST(ForgeFoldsPreferences, WithNothingStoredTheDialogProposesItsOwnDefaults)
{
    APP_TEST_REQUIRE_APP();
    NGTrFoldsPreferencesDialog dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Folds Visualization Preferences");
    // Lower bounds, because fonts and style may make the laid-out dialog larger.
    EXPECT_GE(dialog.width(), 342);
    EXPECT_GE(dialog.height(), 363);
    const Shown shown = ShownBy(dialog);
    EXPECT_FALSE(shown.showDefault);
    EXPECT_EQ(shown.pointSize, 9);
    // The entries start at size 1, so index 9 reads "10".
    EXPECT_EQ(dialog.m_pFoldsPointSizeComboBox->currentText().toStdString(), "10");
    EXPECT_FALSE(shown.partTransparent);
    EXPECT_EQ(shown.partStyle, 0);
    EXPECT_FALSE(shown.dieTransparent);
    EXPECT_EQ(shown.dieStyle, 3);
    EXPECT_EQ(dialog.m_pDieDrawStyleComboBox->currentText().toStdString(), "Outline");
    EXPECT_EQ(shown.folds, (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(shown.part, (std::vector<int>{128, 128, 128}));
    EXPECT_EQ(shown.die, (std::vector<int>{128, 128, 128}));
    EXPECT_EQ(dialog.m_pFoldsColorWell->objectName().toStdString(), "foldscolorwell");
    // The parent decides where the well is drawn and when it is enabled, so it must sit in the
    // group box and not in the dialog itself.
    EXPECT_EQ(dialog.m_pFoldsColorWell->parentWidget(), dialog.m_pFoldsSettingsGroupBox);
}

TEST(ForgeFoldsPreferences, StoredValuesShowAndThoseOutOfRangeAreIgnored)
{
    APP_TEST_REQUIRE_APP();
    NGSettings* settings = NGGetSettings();
    ASSERT_NE(settings, nullptr);
    // Sizes from 1 to 10 and styles from 0 to 5 are taken. Size 4 shows at index 3; 0 and 11 leave
    // index 9, and styles 6 and -1 leave 3, the defaults of the test above.
    const struct
    {
        int size;
        int style;
        int shownSize;  // index
        int shownStyle; // die combo index
    } cases[] = {{4, 1, 3, 1}, {1, 5, 0, 5}, {10, 0, 9, 0}, {0, 6, 9, 3}, {11, -1, 9, 3}};
    for (const auto& row : cases)
    {
        settings->WriteInt("Preferences/Transvalor/FoldsPointSize", row.size);
        settings->WriteInt("Preferences/Transvalor/FoldsDieDrawStyle", row.style);
        // Made after the writes, since a new dialog takes its values from the settings.
        NGTrFoldsPreferencesDialog dialog;
        EXPECT_EQ(dialog.m_pFoldsPointSizeComboBox->currentIndex(), row.shownSize) << row.size;
        EXPECT_EQ(dialog.m_pDieDrawStyleComboBox->currentIndex(), row.shownStyle) << row.style;
    }
    settings->WriteBool("Preferences/Transvalor/FoldsShowDefault", true);
    settings->WriteColor("Preferences/Transvalor/FoldsColor", 1, 2, 3);
    settings->WriteBool("Preferences/Transvalor/FoldsDieTransparent", true);
    settings->WriteColor("Preferences/Transvalor/FoldsPartColor", 4, 5, 6);
    NGTrFoldsPreferencesDialog dialog;
    const Shown shown = ShownBy(dialog);
    EXPECT_TRUE(shown.showDefault);
    EXPECT_TRUE(shown.dieTransparent);
    // The one flag left unstored: it must keep its default while its neighbours change.
    EXPECT_FALSE(shown.partTransparent);
    EXPECT_EQ(shown.folds, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(shown.part, (std::vector<int>{4, 5, 6}));
}

TEST(ForgeFoldsPreferences, OKStoresWhatIsShownAndCancelStoresNothing)
{
    APP_TEST_REQUIRE_APP();
    NGSettings* settings = NGGetSettings();
    ASSERT_NE(settings, nullptr);
    {
        // The cancelled dialog is gone before the second is made, so the second starts from the
        // stored values and not from the changed combo box.
        NGTrFoldsPreferencesDialog dialog;
        dialog.m_pPartDrawStyleComboBox->setCurrentIndex(4);
        dialog.m_pBtnCancel->click();
        EXPECT_FALSE(settings->contains("Preferences/Transvalor/FoldsPartDrawStyle"));
        // Looks at the whole group of keys, not just the changed one. It needs a store that held
        // no Transvalor key when the test began.
        EXPECT_TRUE(settings->allKeys().filter("Transvalor").isEmpty())
            << settings->allKeys().join(",").toStdString();
    }
    NGTrFoldsPreferencesDialog dialog;
    dialog.m_pPartDrawStyleComboBox->setCurrentIndex(4);
    dialog.m_pFoldsPointSizeComboBox->setCurrentIndex(1);
    dialog.m_pPartTransparentCheckBox->setChecked(true);
    dialog.m_pBtnOK->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // The numbers and flags start at values that differ from the expected ones, so a read that
    // reports success without writing is caught.
    int style = -1, size = -1;
    bool partTransparent = false, dieTransparent = true, showDefault = true;
    unsigned char r = 0, g = 0, b = 0;
    EXPECT_TRUE(settings->ReadInt("Preferences/Transvalor/FoldsPartDrawStyle", style));
    EXPECT_EQ(style, 4);
    EXPECT_TRUE(settings->ReadInt("Preferences/Transvalor/FoldsPointSize", size));
    // The size is stored, not the index: index 1 is written as 2. The draw style above is stored
    // as its index.
    EXPECT_EQ(size, 2);
    EXPECT_TRUE(settings->ReadBool("Preferences/Transvalor/FoldsPartTransparent", partTransparent));
    EXPECT_TRUE(partTransparent);
    EXPECT_TRUE(settings->ReadBool("Preferences/Transvalor/FoldsDieTransparent", dieTransparent));
    EXPECT_FALSE(dieTransparent);
    EXPECT_TRUE(settings->ReadBool("Preferences/Transvalor/FoldsShowDefault", showDefault));
    EXPECT_FALSE(showDefault);
    // Not touched in the dialog, yet written: OK stores the values that are shown, the defaults
    // included.
    EXPECT_TRUE(settings->ReadColor("Preferences/Transvalor/FoldsColor", r, g, b));
    EXPECT_EQ(std::vector<int>({r, g, b}), (std::vector<int>{255, 0, 0}));
    EXPECT_TRUE(settings->ReadInt("Preferences/Transvalor/FoldsDieDrawStyle", style));
    EXPECT_EQ(style, 3);
}

// ---------------------------------------------------------------------------
// The dialogs over an open analysis

// A sensor file: one 2D plot with time, x, y, z (lower case) and a value.
std::string WriteSensorFile(const std::string& path, float x)
{
    XJFParser parser;
    parser.SetOutputFileName(path.c_str());
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function must return
    // the path.
    EXPECT_TRUE(parser.CreateOutputFile(true, false));
    EXPECT_TRUE(XJFQuadModel::WriteQuadModel(parser));
    XJF2DPlotDataBlock b(&parser, 7);
    b.SetName("sensor");
    bool ok = b.SetNumVariables(5);
    const char* names[] = {"time", "x", "y", "z", "Temperature"};
    for (int v = 0; v < 5; ++v)
        b.SetVariableName(v, names[v]);
    // Writes (0, x, 0, 0, 0), (1, x, 1, 0, 20) and (2, x, 2, 0, 40): the point moves along y while
    // x stays the argument, so two files can hold different sensors. The first failure ends both
    // loops.
    for (int r = 0; ok && r < 3; ++r)
    {
        const float row[5] = {float(r), x, float(r), 0.0f, 20.0f * float(r)};
        // SetLastRowValue fills the row added last, so the row has to be there before its values.
        ok = b.AddRow();
        for (int v = 0; ok && v < 5; ++v)
            ok = b.SetLastRowValue(v, row[v]);
    }
    // A half-filled block is not written; the test is marked as failed and the file is still
    // closed.
    EXPECT_TRUE(ok && b.WriteBlock());
    EXPECT_TRUE(parser.CloseOutputFile());
    return path;
}

// Names that the file chooser hands back; an empty list means that the user cancelled.
QStringList g_chosen;
int g_asked = 0;
// Takes the place of the modal file dialog, which would wait for a user, and counts the calls.
QStringList Choose(QWidget*, const QString&, const QString&, const QString&)
{
    ++g_asked;
    return g_chosen;
}

template <class T> int CountOpen()
{
    int n = 0;
    // Hidden widgets are left out: a closed dialog may still be among the top-level widgets until
    // its deferred deletion runs.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<T*>(w) && w->isVisible())
            ++n;
    return n;
}

void FlushDeletes()
{
    // deleteLater posts an event that waits for the event loop, and a test does not return to one.
    // Sending those events by hand deletes the closed dialogs here and now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ForgeDialogs : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        // Set on the class and not on one dialog, so it holds for the dialogs the menu makes until
        // TearDown takes it out.
        NGForgeSensorDialog::SetFileChooser(&Choose);
        // Globals outlive a test, so both are set back.
        g_chosen.clear();
        g_asked = 0;
    }
    void TearDown() override
    {
        NGForgeSensorDialog::SetFileChooser(nullptr);
        CommandTest::TearDown();
        // Comes after the base class so that dialogs closed during its TearDown are deleted too
        // and do not reach the next test.
        FlushDeletes();
    }
    // Makes the fixtures with the Python writer, opens run.don through application commands and
    // returns its reader. On failure it returns null, so tests check the pointer first and print
    // the command messages.
    NGForgeReader* OpenAnalysis()
    {
        const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
        const std::string command = "python3 '" + writer + "' '" + folder.Dir() + "/fixtures' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const std::string don = folder.Dir() + "/fixtures/le/analysis/run.don";
        // The order counts: the database goes into the new project, and the case must be active
        // before it is given the database. The || stops at the first command that fails. The
        // select command may return another code below 512; the others must return 256.
        if (Run("project new") != 256 || Run("database add \"" + don + "\"") != 256 ||
            Run("case activeselect") >= 512 || Run("case database run.don") != 256)
            return nullptr;
        NGViewCase* viewCase = NGGetActiveViewCase();
        XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
        // The cast also gives null when a reader of another kind opened the file.
        return database ? dynamic_cast<NGForgeReader*>(NGGetFEMReader(database)) : nullptr;
    }
    NGFEMReaderContext Context() const
    {
        NGFEMReaderContext context;
        context.m_pApplication = app_test_env::App();
        context.m_pDatabase =
            NGGetActiveViewCase() ? NGGetActiveViewCase()->GetDatabase() : nullptr;
        return context;
    }
    // Reached through the view case and not the dialog, so the groups outlast a closed dialog. It
    // needs an active case: call it after OpenAnalysis has succeeded.
    NGForgeSensorList* Sensors() const { return NGGetActiveViewCase()->GetSensorList(); }
    // The names as the list displays them. Tests compare them with Groups, the names in the model,
    // to see that the two stay in step.
    std::vector<std::string> Rows(const NGForgeSensorDialog& dialog) const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < dialog.m_pList->topLevelItemCount(); ++i)
            rows.push_back(dialog.m_pList->topLevelItem(i)->text(0).toStdString());
        return rows;
    }
    std::vector<std::string> Groups() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < Sensors()->GetNumGroups(); ++i)
            names.push_back(~Sensors()->GetGroup(i)->GetName());
        return names;
    }

    corvex_test::TempFolder folder{"forge_dialogs_"};
};

// Follows the dialog through adding, failing to add, deleting, renaming and reopening, and checks
// along the way that rows, groups and numbers agree. Later steps build on the groups left by
// earlier ones.
TEST_F(ForgeDialogs, SensorGroupsAreNumberedAndAFailedLoadUsesNoNumber)
{
    NGForgeReader* reader = OpenAnalysis();
    ASSERT_NE(reader, nullptr) << Messages();
    ASSERT_TRUE(reader->MenuVisualizeSensors(Context()));
    NGForgeSensorDialog* dialog = qobject_cast<NGForgeSensorDialog*>(reader->GetSensorDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName().toStdString(), "SensorDialog");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    // The sample row of the form is gone.
    EXPECT_TRUE(Rows(*dialog).empty());
    // Without a group there is nothing to edit.
    EXPECT_FALSE(dialog->m_pSettingsGroup->isEnabled());

    const std::string a = WriteSensorFile(folder.Path("a.xjf"), 1.0f);
    const std::string b = WriteSensorFile(folder.Path("b.xjf"), 2.0f);
    // Two files chosen at once make one group with two sensors, not two groups.
    g_chosen = QStringList{QString::fromStdString(a), QString::fromStdString(b)};
    dialog->m_pAddBtn->click();
    ASSERT_EQ(Groups(), (std::vector<std::string>{"Group 1"})) << Messages();
    EXPECT_EQ(Sensors()->GetGroup(0)->GetNumSensors(), 2);
    g_chosen = QStringList{QString::fromStdString(b)};
    dialog->m_pAddBtn->click();
    EXPECT_EQ(Groups(), (std::vector<std::string>{"Group 1", "Group 2"}));
    EXPECT_EQ(Rows(*dialog), Groups());
    // The new group is the current one, its settings shown.
    ASSERT_EQ(dialog->m_pList->selectedItems().size(), 1);
    EXPECT_EQ(dialog->m_pList->indexOfTopLevelItem(dialog->m_pList->selectedItems()[0]), 1);
    EXPECT_TRUE(dialog->m_pSettingsGroup->isEnabled());
    EXPECT_EQ(dialog->m_pRadiusEdit->text().toStdString(), "0.005");
    EXPECT_TRUE(dialog->m_pRelativeCheckBox->isChecked());

    // A file that does not load adds nothing and keeps the next number.
    g_chosen = QStringList{folder.Path("missing.xjf").c_str()};
    dialog->m_pAddBtn->click();
    EXPECT_EQ(Groups().size(), 2u);
    // Two groups were made, so 3 comes next; the failed load must not use it up.
    EXPECT_EQ(Sensors()->GetNextGroupNumber(), 3);
    // Cancelling the file dialog adds nothing either.
    g_chosen.clear();
    dialog->m_pAddBtn->click();
    // Four clicks on Add so far: two loads, the missing file and the cancelled choice.
    EXPECT_EQ(g_asked, 4);
    EXPECT_EQ(Groups().size(), 2u);

    // Deleting Group 1 selects what is first now; the number runs on.
    dialog->m_pList->setCurrentItem(dialog->m_pList->topLevelItem(0));
    dialog->m_pDeleteBtn->click();
    EXPECT_EQ(Groups(), (std::vector<std::string>{"Group 2"}));
    EXPECT_EQ(Rows(*dialog), Groups());
    // Group 2 has moved up to row 0 and is selected, so the settings box stays enabled.
    ASSERT_EQ(dialog->m_pList->selectedItems().size(), 1);
    EXPECT_TRUE(dialog->m_pSettingsGroup->isEnabled());
    g_chosen = QStringList{QString::fromStdString(a)};
    dialog->m_pAddBtn->click();
    // The number comes from a counter and not from the count of groups. One group was left, so
    // counting would have made a second "Group 2".
    EXPECT_EQ(Groups(), (std::vector<std::string>{"Group 2", "Group 3"}));

    // Renaming a row renames its group, which a new dialog shows.
    dialog->m_pList->topLevelItem(0)->setText(0, "Upper die");
    // setText makes the tree widget signal a changed item, as an edit by hand does, and the dialog
    // passes the name on to the group.
    EXPECT_EQ(Groups(), (std::vector<std::string>{"Upper die", "Group 3"}));
    dialog->close();
    // The old dialog has to be gone first, so that the menu makes a new one, which fills its rows
    // from the groups.
    FlushDeletes();
    ASSERT_TRUE(reader->MenuVisualizeSensors(Context()));
    dialog = qobject_cast<NGForgeSensorDialog*>(reader->GetSensorDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Rows(*dialog), Groups());

    // Deleting the last groups leaves the settings box disabled.
    for (int i = 0; i < 2; ++i)
    {
        // Row 0 both times, since the remaining row moves up after the first delete.
        dialog->m_pList->setCurrentItem(dialog->m_pList->topLevelItem(0));
        dialog->m_pDeleteBtn->click();
    }
    EXPECT_TRUE(Groups().empty());
    EXPECT_FALSE(dialog->m_pSettingsGroup->isEnabled());
}

TEST_F(ForgeDialogs, RadiusTextAndTheShowSwitchReachTheCurrentGroup)
{
    NGForgeReader* reader = OpenAnalysis();
    ASSERT_NE(reader, nullptr) << Messages();
    ASSERT_TRUE(reader->MenuVisualizeSensors(Context()));
    NGForgeSensorDialog* dialog = qobject_cast<NGForgeSensorDialog*>(reader->GetSensorDialog());
    ASSERT_NE(dialog, nullptr);
    g_chosen = QStringList{QString::fromStdString(WriteSensorFile(folder.Path("a.xjf"), 1.0f))};
    dialog->m_pAddBtn->click();
    NGForgeSensorGroup* group = Sensors()->GetGroup(0);
    ASSERT_NE(group, nullptr);
    const struct
    {
        const char* text;
        float radius;
        const char* shown; // the field afterwards: the radius taken
    } cases[] = {{"2", 2.0f, "2"},
                 {"0.25", 0.25f, "0.25"},
                 {"abc", 0.0f, "0"},
                 {"", 0.0f, "0"},
                 {"1e-3", 0.001f, "0.001"}};
    for (const auto& row : cases)
    {
        // 9 is none of the expected values, so a text that is ignored shows up: "abc" and the
        // empty text must set 0, not leave the radius as it was.
        group->SetRadius(9.0f);
        dialog->m_pRadiusEdit->setText(row.text);
        // setText does not emit editingFinished, which comes with Return or the loss of focus, so
        // the test emits it.
        emit dialog->m_pRadiusEdit->editingFinished();
        EXPECT_FLOAT_EQ(group->GetRadius(), row.radius) << row.text;
        // The field is rewritten from the radius taken: "1e-3" comes back as "0.001" and "abc" as
        // "0".
        EXPECT_EQ(dialog->m_pRadiusEdit->text().toStdString(), row.shown) << row.text;
    }
    // setChecked signals only when the state changes, so a box already in the wanted state would
    // tell the group nothing.
    dialog->m_pRelativeCheckBox->setChecked(false);
    EXPECT_FALSE(group->IsRelative());
    dialog->m_pVisibleCheckBox->setChecked(false);
    EXPECT_FALSE(group->IsVisible());
    dialog->m_pShowAllSteps->setChecked(true);
    EXPECT_TRUE(group->GetShowAllSteps());

    dialog->m_pShowCheckBox->setChecked(true);
    EXPECT_TRUE(NGGetActiveViewCase()->GetShowSensors());
    EXPECT_TRUE(dialog->m_pGroupsGroup->isEnabled());
    dialog->m_pShowCheckBox->setChecked(false);
    EXPECT_FALSE(NGGetActiveViewCase()->GetShowSensors());
    EXPECT_FALSE(dialog->m_pGroupsGroup->isEnabled());
    // Both boxes are disabled, although the group still exists.
    EXPECT_FALSE(dialog->m_pSettingsGroup->isEnabled());
}

TEST_F(ForgeDialogs, ASecondActivationRaisesTheOpenDialog)
{
    NGForgeReader* reader = OpenAnalysis();
    ASSERT_NE(reader, nullptr) << Messages();
    ASSERT_TRUE(reader->MenuVisualizeSensors(Context()));
    // A QPointer turns null when the dialog is deleted, which the checks further down use.
    QPointer<QWidget> first = reader->GetSensorDialog();
    ASSERT_TRUE(reader->MenuVisualizeSensors(Context()));
    EXPECT_EQ(reader->GetSensorDialog(), first.data());
    // Counts the windows as well, because a second dialog could be open without the reader knowing
    // it.
    EXPECT_EQ(CountOpen<NGForgeSensorDialog>(), 1);

    ASSERT_TRUE(reader->MenuVisualizeTensors(Context()));
    QPointer<QWidget> tensors = reader->GetTensorDialog();
    ASSERT_TRUE(reader->MenuVisualizeTensors(Context()));
    EXPECT_EQ(reader->GetTensorDialog(), tensors.data());
    EXPECT_EQ(CountOpen<NGForgeTensorDialog>(), 1);
    EXPECT_EQ(tensors->objectName().toStdString(), "TensorDialog");

    // Closed, it is forgotten; the next activation makes a new one.
    first->close();
    FlushDeletes();
    // Closing posts the deletion and the flush carries it out. A hidden dialog kept for later
    // would fail here.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(reader->GetSensorDialog(), nullptr);
    ASSERT_TRUE(reader->MenuVisualizeSensors(Context()));
    // Not compared with the old address, which the new dialog may get again.
    EXPECT_NE(reader->GetSensorDialog(), nullptr);
    EXPECT_EQ(CountOpen<NGForgeSensorDialog>(), 1);
}

// The dialogs outlive the reader for a while: they are hidden at once and deleted later. In
// between, their pointer to the reader must be null.
TEST_F(ForgeDialogs, ClosingTheAnalysisClosesItsDialogsWhichNoLongerCallIt)
{
    NGForgeReader* reader = OpenAnalysis();
    ASSERT_NE(reader, nullptr) << Messages();
    ASSERT_TRUE(reader->MenuVisualizeSensors(Context()));
    ASSERT_TRUE(reader->MenuVisualizeTensors(Context()));
    // Guarded pointers show the deletion at the end, where a plain pointer would dangle.
    QPointer<NGForgeSensorDialog> sensors =
        qobject_cast<NGForgeSensorDialog*>(reader->GetSensorDialog());
    QPointer<NGForgeTensorDialog> tensors =
        qobject_cast<NGForgeTensorDialog*>(reader->GetTensorDialog());
    ASSERT_FALSE(sensors.isNull());
    ASSERT_FALSE(tensors.isNull());
    // The project goes, and with it the database and its reader.
    ASSERT_EQ(Run("project close"), 256u) << Messages();
    // Makes sure that the database is gone; with it still open the checks below would say nothing
    // about dialogs without a reader.
    ASSERT_EQ(app_test_env::App()->GetDataManager()->GetDatabases().GetNumItems(), 0);
    // The reader is gone; the dialogs are hidden and no longer know it.
    EXPECT_FALSE(sensors->isVisible());
    EXPECT_FALSE(tensors->isVisible());
    EXPECT_EQ(sensors->GetReader(), nullptr);
    EXPECT_EQ(tensors->GetReader(), nullptr);
    // Whatever still reaches them before they go calls no freed reader.
    sensors->reject();
    tensors->reject();
    tensors->m_pBtnClear->click();
    FlushDeletes();
    EXPECT_TRUE(sensors.isNull());
    EXPECT_TRUE(tensors.isNull());
}

// Puts made-up tensor infos in the metadata to test the names in the list, then follows Apply,
// Clear, the colour and Cancel on the overlay of the view case.
TEST_F(ForgeDialogs, TensorNamesCarryTheirGroupAndApplyTwiceLoadsOneSet)
{
    NGForgeReader* reader = OpenAnalysis();
    ASSERT_NE(reader, nullptr) << Messages();
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJDatabaseMetaData* metaData = viewCase->GetDatabase()->GetMetaData();
    ASSERT_NE(metaData, nullptr);
    // A group, a tensor in it, one beside it, and one naming a missing parent.
    auto add = [&](int id, int parent, bool group, const char* name)
    {
        XJDataResultInfo* info = new XJDataResultInfo;
        info->m_iID = id;
        info->m_iParentID = parent;
        info->m_bGroup = group;
        info->m_sName = name;
        info->m_resultType = 4;
        // The model ID that the loaded entry reports further down.
        info->m_aiModelIDs.Add(0);
        ASSERT_GE(metaData->m_apTensorInfo.Add(info), 0);
    };
    // A parent of -1 means none. 777 matches no info, so that tensor must be listed without a
    // group and not be dropped.
    add(900, -1, true, "Stresses");
    add(901, 900, false, "Stress");
    add(902, -1, false, "Strain rate");
    add(903, 777, false, "Orphan");

    // The infos are in place before the dialog is made, so that it lists them.
    ASSERT_TRUE(reader->MenuVisualizeTensors(Context()));
    NGForgeTensorDialog* dialog = qobject_cast<NGForgeTensorDialog*>(reader->GetTensorDialog());
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> rows;
    for (int i = 0; i < dialog->m_pListBoxTensors->count(); ++i)
        rows.push_back(dialog->m_pListBoxTensors->item(i)->text().toStdString());
    // Three rows for four infos: the group is not a row but the suffix of its tensor.
    EXPECT_EQ(rows, (std::vector<std::string>{"Stress (Stresses)", "Strain rate", "Orphan"}));
    ASSERT_EQ(dialog->GetTensorList().GetNumItems(), 3);
    // Row and info index differ because of the skipped group: row 0 is the tensor 901, not the
    // group 900.
    EXPECT_EQ(dialog->GetTensorList().GetId(0), 901);
    // The overlay's settings are shown.
    EXPECT_EQ(dialog->m_pEditScalingFactor->text().toStdString(), "0.01");
    EXPECT_EQ(dialog->m_pSpinSkipBy->value(), 10);

    NGForgeTensorList* overlay = viewCase->GetTensorList();
    // Nothing chosen: Apply loads nothing.
    dialog->m_pListBoxTensors->setCurrentRow(-1);
    dialog->m_pBtnApply->click();
    EXPECT_EQ(overlay->GetNumEntries(), 0);

    dialog->m_pListBoxTensors->setCurrentRow(0);
    // An empty factor is not taken: after Apply the overlay still has 0.01.
    dialog->m_pEditScalingFactor->setText("");
    dialog->m_pSpinSkipBy->setValue(3);
    // The second Apply must replace the first set; adding to it would hold the same tensor twice.
    for (int i = 0; i < 2; ++i)
    {
        dialog->m_pBtnApply->click();
        ASSERT_EQ(overlay->GetNumEntries(), 1) << i;
        EXPECT_EQ(overlay->GetEntry(0)->GetModelID(), 0);
    }
    EXPECT_FLOAT_EQ(overlay->GetScale(), 0.01f);
    EXPECT_EQ(overlay->GetSkip(), 3);
    // Tensors are loaded for the frame on display, not for a fixed state.
    EXPECT_EQ(overlay->GetStateID(), NGGetActiveView()->GetCurrentFrame()->GetDataState()->GetID());
    dialog->m_pBtnClear->click();
    EXPECT_EQ(overlay->GetNumEntries(), 0);
    // Clear leaves the row selected, so Apply can load again at once.
    dialog->m_pBtnApply->click();
    EXPECT_EQ(overlay->GetNumEntries(), 1);
    // A colour chosen shows on the swatch and reaches the overlay on Apply
    // only; a cancelled choice keeps the swatch.
    const unsigned char* drawn = overlay->GetColor();
    // drawn points into the overlay, so the comparisons further down read the colour of that
    // moment without asking again.
    EXPECT_EQ(std::vector<int>({drawn[0], drawn[1], drawn[2]}), (std::vector<int>{0, 255, 255}));
    NGForgeTensorDialog::SetColorChooser(
        [](const QColor& initial, QWidget*, const QString& title)
        {
            EXPECT_EQ(initial, QColor(0, 255, 255));
            EXPECT_EQ(title.toStdString(), "Ellipsoid Color");
            return QColor(10, 20, 30);
        });
    dialog->m_pBtnColor->click();
    // An invalid QColor is what Qt's colour dialog returns on cancel.
    NGForgeTensorDialog::SetColorChooser([](const QColor&, QWidget*, const QString&)
                                         { return QColor(); });
    dialog->m_pBtnColor->click();
    // The fixture resets the file chooser only, so the colour chooser has to be taken out here or
    // it would stay for later tests.
    NGForgeTensorDialog::SetColorChooser(nullptr);
    EXPECT_EQ(dialog->m_pBtnColor->palette().color(QPalette::Button), QColor(10, 20, 30));
    EXPECT_EQ(std::vector<int>({drawn[0], drawn[1], drawn[2]}), (std::vector<int>{0, 255, 255}));
    dialog->m_pBtnApply->click();
    EXPECT_EQ(std::vector<int>({drawn[0], drawn[1], drawn[2]}), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(overlay->GetNumEntries(), 1);
    // Cancel takes the ellipsoids away.
    dialog->m_pBtnClose->click();
    EXPECT_EQ(overlay->GetNumEntries(), 0);
    // The reader forgets the dialog on closing, before a deferred deletion has run.
    EXPECT_EQ(reader->GetTensorDialog(), nullptr);
}

// The writer's analysis with an element tensor "Stress" in both steps:
// diagonal (1, 2, 3) on the first tetrahedron, (4, 5, 6) on the second.
std::string WriteTensorAnalysis(const std::string& folder)
{
    // The script takes the writer's fixtures in memory, adds the tensor block to the two step
    // files, leaves run.don as it is and writes the three to a folder of their own.
    const std::string script = folder + "/tensor.py";
    const std::string dir = folder + "/tensor";
    const std::string writer = corvex_test::DataPath("../forge");
    // Fourteen reals for two elements with DIM=6: for each a leading 1 and six components, the
    // three of the diagonal first. The block goes at the end of the step data.
    EXPECT_TRUE(forge_fixtures::WriteText(
        script, "import os, sys\n"
                "sys.path.insert(0, sys.argv[1])\n"
                "import forge_writer as w\n"
                "out = w.fixtures('<')\n"
                "stress = w.block('.VALELTVOL', 'TYPE=RE8,NBVAL=2,DIM=6,NOM=Stress',\n"
                "                 w.reals([1, 1, 2, 3, 0, 0, 0, 1, 4, 5, 6, 0, 0, 0], '<'), '<')\n"
                "os.makedirs(sys.argv[2], exist_ok=True)\n"
                "for name in ('run.don', 'job00000.fg3', 'job00010.fg3'):\n"
                "    data = out['analysis/' + name]\n"
                "    if name.endswith('.fg3'):\n"
                "        data += stress\n"
                "    open(os.path.join(sys.argv[2], name), 'wb').write(data)\n"));
    // argv[1] is the folder that holds forge_writer, argv[2] the folder written to; the quotes
    // keep paths with blanks in one piece.
    const std::string command = "python3 '" + script + "' '" + writer + "' '" + dir + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return dir + "/run.don";
}

TEST_F(ForgeDialogs, ARealTensorResultIsListedWithItsGroupAndLoadedForTheShownState)
{
    const std::string don = WriteTensorAnalysis(folder.Dir());
    // The same four commands as in OpenAnalysis, here on the analysis with the tensor.
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + don + "\""), 256u) << Messages();
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database run.don"), 256u) << Messages();
    NGViewCase* viewCase = NGGetActiveViewCase();
    NGForgeReader* reader = dynamic_cast<NGForgeReader*>(NGGetFEMReader(viewCase->GetDatabase()));
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(reader->MenuVisualizeTensors(Context()));
    NGForgeTensorDialog* dialog = qobject_cast<NGForgeTensorDialog*>(reader->GetTensorDialog());
    ASSERT_NE(dialog, nullptr);
    // The reader files its tensors under a group of the part's results.
    const XJDataResultInfoINPArray& infos = viewCase->GetDatabase()->GetMetaData()->m_apTensorInfo;
    int row = -1;
    std::string name, group;
    // shown counts the infos that are not groups and so gives the row in the dialog: with a group
    // at index 0, the tensor at index 1 is row 0.
    for (int i = 0, shown = 0; i < infos.GetNumItems(); ++i)
    {
        if (infos[i]->m_bGroup)
            continue;
        // rfind with position 0 tests whether the name begins with "Stress", so text after it does
        // not matter.
        if (std::string(~infos[i]->m_sName).rfind("Stress", 0) == 0)
        {
            row = shown;
            name = ~infos[i]->m_sName;
            // The parent may stand before or after its tensor in the list, so it is looked up by
            // ID.
            for (int j = 0; j < infos.GetNumItems(); ++j)
                if (infos[j]->m_iID == infos[i]->m_iParentID)
                    group = ~infos[j]->m_sName;
        }
        ++shown;
    }
    ASSERT_GE(row, 0) << "no Stress tensor in the metadata";
    // Without a group the dialog shows the bare name, and the label expected below would be wrong.
    ASSERT_FALSE(group.empty());
    ASSERT_LT(row, dialog->m_pListBoxTensors->count());
    EXPECT_EQ(dialog->m_pListBoxTensors->item(row)->text().toStdString(),
              name + " (" + group + ")");

    dialog->m_pListBoxTensors->setCurrentRow(row);
    dialog->m_pSpinSkipBy->setValue(1);
    dialog->m_pBtnApply->click();
    NGForgeTensorList* overlay = viewCase->GetTensorList();
    ASSERT_EQ(overlay->GetNumEntries(), 1);
    EXPECT_EQ(overlay->GetStateID(), NGGetActiveView()->GetCurrentFrame()->GetDataState()->GetID());
    const XJDataTensorResult* result = overlay->GetEntry(0)->GetTensorResult();
    ASSERT_NE(result, nullptr);
    ASSERT_GE(result->GetNumParts(), 1);
    const XJDataPartTensorResult* part = result->GetPartResult(0);
    ASSERT_NE(part, nullptr);
    // One tensor per tetrahedron.
    ASSERT_EQ(part->GetNumTensors(), 2);
    ASSERT_EQ(part->GetPrincipalValues()->GetNumItems(), 2);
    // The principal values are the diagonal's, in some order.
    const XJVector second = (*part->GetPrincipalValues())[1];
    // Sum and maximum do not depend on the order of the three values: 4 + 5 + 6 = 15, and the
    // largest is 6.
    EXPECT_FLOAT_EQ(second.x + second.y + second.z, 15.0f);
    EXPECT_FLOAT_EQ(std::max({second.x, second.y, second.z}), 6.0f);
    // The ranges the overlay scales by were computed.
    float largest = -1.0f;
    // Which of the three ranges holds the largest value is left open. It must be the 6 of the
    // second element, above the 3 of the first.
    for (int k = 0; k < 3; ++k)
        largest = std::max(largest, result->GetPrincipalRange(k).max);
    EXPECT_FLOAT_EQ(largest, 6.0f);
}

TEST_F(ForgeDialogs, TheHelpTablesNameTheControlsTheyDescribe)
{
    NGForgeReader* reader = OpenAnalysis();
    ASSERT_NE(reader, nullptr) << Messages();
    ASSERT_TRUE(reader->MenuVisualizeSensors(Context()));
    ASSERT_TRUE(reader->MenuVisualizeTensors(Context()));
    NGForgeSensorDialog* sensors = qobject_cast<NGForgeSensorDialog*>(reader->GetSensorDialog());
    NGForgeTensorDialog* tensors = qobject_cast<NGForgeTensorDialog*>(reader->GetTensorDialog());
    ASSERT_TRUE(sensors && tensors);
    // Flattens the two-level tree to text, a "[section]" row followed by its "title=description"
    // rows, so one comparison covers names, descriptions and order.
    const auto table = [](const NGDocInfo& info)
    {
        std::vector<std::string> rows;
        for (int s = 0; s < info.GetNumChildren(); ++s)
        {
            const NGDocInfo* section = info.GetChild(s);
            rows.push_back("[" + std::string(~section->GetTitle()) + "]");
            for (int i = 0; i < section->GetNumChildren(); ++i)
                rows.push_back(std::string(~section->GetChild(i)->GetTitle()) + "=" +
                               ~section->GetChild(i)->GetDescription());
        }
        return rows;
    };
    NGDocInfo sensorInfo;
    EXPECT_EQ(sensors->FillDocInfo(&sensorInfo), 1);
    EXPECT_STREQ(~sensorInfo.GetKey(), "forgesensordlg");
    EXPECT_STREQ(~sensorInfo.GetTitle(), "Sensor Visualization");
    // The info points back to the dialog it describes.
    EXPECT_EQ(sensorInfo.GetObject(), sensors);
    EXPECT_EQ(table(sensorInfo),
              (std::vector<std::string>{
                  "[General]", "Show sensors=Toggle on/off visualization of sensors", "[Groups]",
                  "Add group=Add new group", "Delete group=Delete current group", "[Settings]",
                  "Visible=Toggle visibility", "Color:=Select color",
                  "Show all time steps=Toggle show all time steps", "Radius:=Enter radius",
                  "Relative=Toggle relative radius"}));
    NGDocInfo tensorInfo;
    EXPECT_EQ(tensors->FillDocInfo(&tensorInfo), 1);
    EXPECT_STREQ(~tensorInfo.GetKey(), "forgetensordlg");
    EXPECT_STREQ(~tensorInfo.GetTitle(), "Tensor Visualization");
    EXPECT_EQ(table(tensorInfo),
              (std::vector<std::string>{
                  "[Settings]", "Scaling factor:=Specify scaling factor", "Skip by:=Skip by 'n'",
                  "Smooth shading=Toggle smooth shading", "Color:=Specify color",
                  "Color by scalar=Select color by scalar"}));
}
} // namespace test_forge_dialogs
