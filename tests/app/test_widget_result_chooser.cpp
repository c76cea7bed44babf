// The result chooser of the property pane and its selection dialog over a
// small database registered with the data manager.
#include "NGListViewResults.h"
#include "NGPWResultIDBrowse.h"
#include "NGPWWidgets.h"
#include "NGResultSelectionDialog.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOGlobals.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>
#include <vector>

namespace test_widget_result_chooser
{

// Widgets cannot be built without a QApplication, so a test stops here when qApp is null. Under CI
// that counts as a failure, because a skip would let the tests drop out unnoticed; elsewhere it is
// a skip. FAIL and GTEST_SKIP return from the enclosing function, so the macro has to stand
// directly in the test body, ahead of the first widget.
#define CHOOSER_REQUIRE_APP()                                                                      \
    do                                                                                             \
    {                                                                                              \
        if (!qApp)                                                                                 \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << "no Qt application under CI";                                            \
            GTEST_SKIP() << "no Qt application";                                                   \
        }                                                                                          \
    } while (0)

// Builds one entry on the heap for the metadata arrays. No section ids are set here, so a result
// has none unless the caller adds them.
XJDataResultInfo* Result(int id, const char* name, int mapping, bool group = false)
{
    auto* info = new XJDataResultInfo;
    info->m_iID = id;
    info->m_sName = name;
    info->m_mappingType = mapping;
    info->m_bGroup = group;
    info->m_iParentID = -1;
    return info;
}

// Database 4: scalars "Stress" (mapping 1, sections Top and Bottom),
// "Strain" (mapping 2, no sections) and a group entry; one vector.
struct Data
{
    // Initialised before the constructor body, which needs its address. Each test declares Data
    // ahead of its widgets, so the widgets are destroyed first and the database outlives them.
    XJCorvexAPIInstance instance{1};
    Data()
    {
        // The manager has to be in place before the database is added, since GetDataManager() is
        // dereferenced for that.
        instance.SetDataManager(new XJDataManager(&instance));
        auto* database = new XJDatabase;
        // The tests find the database by this id; 9, 99 and -1 match nothing here.
        database->SetID(4);
        instance.GetDataManager()->GetDatabases().Add(database);
        XJDatabaseMetaData* meta = database->GetMetaData();
        const char* sectionNames[] = {"Top", "Bottom"};
        for (int i = 0; i < 2; ++i)
        {
            auto* section = new XJDataResultSectionInfo;
            // Ids start at 1, so Top is section 1 and Bottom is section 2.
            section->m_iID = i + 1;
            section->m_sName = sectionNames[i];
            meta->m_apResultSectionInfo.Add(section);
        }
        XJDataResultInfo* stress = Result(5, "Stress", 1);
        // Listed as 2, 1, the reverse of the metadata's order. This lets a test tell whether the
        // section box follows the result's own list (Bottom, Top) or the database's (Top, Bottom).
        stress->m_aiResultSectionIDs.Add(2);
        stress->m_aiResultSectionIDs.Add(1);
        meta->m_apScalarInfo.Add(stress);
        meta->m_apScalarInfo.Add(Result(6, "Strain", 2));
        // Shares mapping 1 with Stress, so its absence from the expected lists comes from the
        // group flag and not from the mapping.
        meta->m_apScalarInfo.Add(Result(7, "Group", 1, true));
        meta->m_apVectorInfo.Add(Result(8, "Velocity", 1));
    }
};

// Returns the texts in box order, so a single comparison covers count, order and wording.
QStringList Items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

TEST(ResultChooser, ListsResultsOfTheKindAfterNone)
{
    CHOOSER_REQUIRE_APP();
    Data data;
    NGPWResultIDBrowse browse(nullptr, true);
    browse.SetDatabaseID(4);
    // Kind 0 draws on the scalar array and kind 1, further down, on the vector array. After each
    // change of a setting UpdateComboBoxes is called before the box is read.
    browse.SetResultKind(0);
    ASSERT_TRUE(browse.UpdateComboBoxes());
    EXPECT_EQ(Items(browse.GetResultsBox()->GetComboBox()),
              QStringList({"None", "Stress", "Strain"}));
    // Strain has mapping 2 and stays, Stress has mapping 1 and goes; "None" is no result and is
    // not filtered.
    browse.SetMappingFilter(2);
    ASSERT_TRUE(browse.UpdateComboBoxes());
    EXPECT_EQ(Items(browse.GetResultsBox()->GetComboBox()), QStringList({"None", "Strain"}));
    browse.SetResultKind(1);
    // Velocity has mapping 1 and is still listed, so a filter of 99 does not drop it as the filter
    // of 2 dropped Stress.
    browse.SetMappingFilter(99);
    ASSERT_TRUE(browse.UpdateComboBoxes());
    EXPECT_EQ(Items(browse.GetResultsBox()->GetComboBox()), QStringList({"None", "Velocity"}));

    browse.SetDatabaseID(9);
    EXPECT_FALSE(browse.UpdateComboBoxes()) << "no database has the id";
    browse.SetDatabaseID(-1);
    EXPECT_FALSE(browse.UpdateComboBoxes());
}

TEST(ResultChooser, SectionsFollowTheResult)
{
    CHOOSER_REQUIRE_APP();
    Data data;
    NGPWResultIDBrowse browse(nullptr, true);
    int commits = 0;
    // Connected before the first SetResultID, so a commit caused by setting the value from code
    // would be counted too.
    QObject::connect(&browse, &NGPWBase::signalWidgetValueChanged, [&] { ++commits; });
    browse.SetDatabaseID(4);
    ASSERT_TRUE(browse.UpdateComboBoxes());
    // Stress offers sections 2 and 1. Section 7 is not among them, so the first one listed, 2, is
    // taken.
    browse.SetResultID(XJResultID(5, 7));
    NGPWComboBox* sections = browse.GetSectionBox();
    ASSERT_NE(sections, nullptr);
    EXPECT_TRUE(sections->isEnabled());
    EXPECT_EQ(Items(sections->GetComboBox()), QStringList({"Bottom", "Top"}));
    EXPECT_EQ(browse.GetResultID().secondID, 2) << "a section not listed becomes the first";
    // Setting the id from code is silent; the commits counted below come from the emitted
    // activations.
    EXPECT_EQ(commits, 0);

    // Choosing Strain, which has no sections.
    emit browse.GetResultsBox()->GetComboBox()->activated(2);
    // Index 2 is Strain, after None at 0 and Stress at 1. Emitting activated does not move the
    // combo's current index, so the new result is derived from the index the signal carries.
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(browse.GetResultID().resultID, 6);
    EXPECT_EQ(browse.GetResultID().secondID, -1);
    EXPECT_FALSE(sections->isEnabled());

    // Back to Stress, then the second entry of its section list 2, 1, which is section 1. Each
    // activation commits once, taking the count from 1 to 3.
    emit browse.GetResultsBox()->GetComboBox()->activated(1);
    emit sections->GetComboBox()->activated(1);
    EXPECT_EQ(commits, 3);
    EXPECT_EQ(browse.GetResultID().resultID, 5);
    EXPECT_EQ(browse.GetResultID().secondID, 1);
}

TEST(ResultSelectionDialog, CaptionsByKind)
{
    CHOOSER_REQUIRE_APP();
    Data data;
    // Kind 5 has no caption of its own and gets the one of kind 1.
    const struct
    {
        int kind;
        const char* caption;
    } cases[] = {{0, "Select a scalar result"},
                 {1, "Select a vector result"},
                 {2, "Select a displacement result"},
                 {5, "Select a vector result"}};
    for (const auto& c : cases)
    {
        NGResultSelectionDialog dialog(c.kind, 4, -1, XJIntArray(), nullptr, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.caption)) << c.kind;
        EXPECT_TRUE(dialog.isModal());
        // Looked up by object name, so renaming the button breaks this even if the dialog looks
        // the same.
        EXPECT_NE(dialog.findChild<QPushButton*>(QStringLiteral("m_pOKButton")), nullptr);
    }
}

TEST(ResultSelectionDialog, SelectsTheCurrentResultOnlyWhenAllowed)
{
    CHOOSER_REQUIRE_APP();
    Data data;
    XJIntArray allowed;
    allowed.Add(-1);
    allowed.Add(5);
    allowed.Add(6);
    // The current id 6 is in the allowed list, so the dialog opens with Strain selected.
    NGResultSelectionDialog chosen(0, 4, 6, allowed, nullptr, nullptr);
    EXPECT_EQ(chosen.GetSelectedResultID(), 6);

    XJIntArray onlyStress;
    onlyStress.Add(5);
    // Result 6 exists in the database, but the list holds 5 alone, so nothing is selected and the
    // answer is -1.
    NGResultSelectionDialog refused(0, 4, 6, onlyStress, nullptr, nullptr);
    EXPECT_EQ(refused.GetSelectedResultID(), -1) << "a current id that is not allowed";

    NGResultSelectionDialog none(0, 4, -1, allowed, nullptr, nullptr);
    EXPECT_EQ(none.GetSelectedResultID(), -1);
    // The allowed list contains 5, but without a database there is nothing to fill the list from.
    NGResultSelectionDialog noDatabase(0, 99, 5, allowed, nullptr, nullptr);
    EXPECT_EQ(noDatabase.GetListView()->topLevelItemCount(), 0);
    EXPECT_EQ(noDatabase.GetSelectedResultID(), -1);
}

// The "..." button runs the dialog; OK without a choice shows "None".
TEST(ResultChooser, BrowseAcceptedWithoutChoiceShowsNone)
{
    CHOOSER_REQUIRE_APP();
    Data data;
    NGPWResultIDBrowse browse(nullptr, false);
    browse.SetDatabaseID(4);
    ASSERT_TRUE(browse.UpdateComboBoxes());
    browse.SetResultID(XJResultID(5, -1));
    int commits = 0;
    // Connected after the initial result is set, so the count covers the browse step alone.
    QObject::connect(&browse, &NGPWBase::signalWidgetValueChanged, [&] { ++commits; });
    // slotBrowse does not return until its dialog closes. The timer is queued beforehand and fires
    // inside the dialog's own event loop; without it the test would wait forever.
    QTimer::singleShot(0,
                       []
                       {
                           // slotBrowse creates the dialog itself and hands out no pointer, so it
                           // is searched for among the top-level widgets.
                           for (QWidget* top : QApplication::topLevelWidgets())
                               if (auto* dialog = qobject_cast<NGResultSelectionDialog*>(top))
                               {
                                   dialog->GetListView()->clearSelection();
                                   dialog->accept();
                               }
                       });
    browse.slotBrowse();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(browse.GetResultID().resultID, -1);
    EXPECT_EQ(browse.GetResultsBox()->GetComboBox()->currentText(), QStringLiteral("None"));
}

TEST(ResultChooser, ComboBrowseRefillsOnlyForNewIdsAndReportsTheId)
{
    CHOOSER_REQUIRE_APP();
    NGPWComboBrowse browse(nullptr, XJString("Result"), 0);
    XJStringArray texts;
    texts.Add(XJString("None"));
    texts.Add(XJString("Stress"));
    XJIntArray ids;
    ids.Add(-1);
    ids.Add(5);
    browse.SetItems(texts, ids);
    // The value is an id and not an index: 5 stands at index 1.
    browse.SetValue(5);
    EXPECT_EQ(browse.GetValue(), 5);
    XJStringArray renamed;
    renamed.Add(XJString("x"));
    renamed.Add(XJString("y"));
    // New texts with unchanged ids are ignored, so a caller that only renames entries sees no
    // change in the box.
    browse.SetItems(renamed, ids);
    EXPECT_EQ(browse.GetComboBox()->GetComboBox()->itemText(1), QStringLiteral("Stress"))
        << "the same ids keep the items";
    std::vector<int> reported;
    QObject::connect(&browse, &NGPWComboBrowse::signalStateChanged,
                     [&](int id) { reported.push_back(id); });
    // Index 0 is translated through the id list, so the signal carries -1.
    emit browse.GetComboBox()->GetComboBox()->activated(0);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], -1);
    browse.SetUndefined(true);
    EXPECT_TRUE(browse.GetComboBox()->IsUndefined());
}

} // namespace test_widget_result_chooser
