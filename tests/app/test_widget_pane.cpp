// The property pane over a small test class: what it shows for the
// selection, what it applies and when, refusals, and the object list.
#include "NGObjectClass.h"
#include "NGObjectClassManager.h"
#include "NGPWCompound.h"
#include "NGPWWidgets.h"
#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGPropertiesWidget.h"
#include "XJQFloatEdit.h"
#include "XJQListDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace test_widget_pane
{

// These ids key Engine::values and go into the property table, but the pane looks widgets up by
// table index. The separator takes an index of its own, so an index is not simply the id minus
// kLevels; tests convert through Fixture::Index.
enum
{
    kLevels = 456,
    kAutoRange = 457,
    kScale = 458,
    kOnlyA = 459,
    kLocked = 460,
    kOtherTab = 461,
    kInfoText = 462
};

// Sends press and release straight to the widget, whether or not it has focus. sendEvent delivers
// synchronously and does not take the event over, so the stack objects suffice and the effects are
// visible on return.
void Key(QWidget* widget, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Qt's key codes for letters and digits equal the upper-case Latin-1 code, so 'a' goes out as
// Qt::Key_A with the text "a", and "12" as Key_1 followed by Key_2.
void Type(QWidget* widget, const char* text)
{
    for (const char* c = text; *c; ++c)
        Key(widget, QChar::fromLatin1(*c).toUpper().unicode(), QString(QChar::fromLatin1(*c)));
}

// The engine side of one object: what was applied, by property id.
struct Engine
{
    // Every kind is kept as a float, a bool as 1 or 0. Looking up an id with operator[] creates it
    // with the value 0.
    std::map<int, float> values;
    // One per ApplyValue call, so a difference of 1 means one property was applied to this object.
    int applies = 0;
    // One per full ReadValues pass, however many properties that pass covers.
    int reads = 0;
};

// Connects the pane's objects to the Engine records: applying copies a value out to the record,
// reading copies it back through the setter for its kind.
class Object : public NGPropertiesObject
{
  public:
    Object(int kind, Engine* engine) : NGPropertiesObject(kind), m_pEngine(engine) {}
    // Accepts whatever reaches it. In the out-of-range test the record keeps its old value, so a
    // refusal has to happen before this call.
    bool ApplyValue(int index, int*, int*) override
    {
        NGPropVal* value = GetValue(index);
        ++m_pEngine->applies;
        m_pEngine->values[value->GetPropertyID()] = value->GetKind() == NGPropInfo::kBool
                                                        ? (value->GetBool() ? 1.0f : 0.0f)
                                                        : value->GetFloat();
        return true;
    }
    // An index without a value counts as read. The numeric and bool setters get the status pointer
    // to report through; a string ignores the stored float and always becomes "read", which the
    // info tab test looks for.
    bool ReadValue(int index, int* status) override
    {
        NGPropVal* value = GetValue(index);
        if (!value)
            return true;
        // A property nobody set reads as 0, and the lookup leaves an entry behind in the map.
        const float v = m_pEngine->values[value->GetPropertyID()];
        if (value->GetKind() == NGPropInfo::kBool)
            return value->SetBool(v != 0, status);
        if (value->GetKind() == NGPropInfo::kInt)
            return value->SetInt(static_cast<int>(v), status);
        if (value->GetKind() == NGPropInfo::kString)
            return value->SetString(XJString("read"));
        return value->SetFloat(v, status);
    }
    void ReadValues() override
    {
        ++m_pEngine->reads;
        NGPropertiesObject::ReadValues();
    }

  private:
    // Not owned: points into Class::engines. That vector has to keep its size while objects exist,
    // since growing it may move the records.
    Engine* m_pEngine;
};

// A class of objects numbered from 0, each with its own Engine record. It fixes the property table
// the tests rely on and keeps messages and commands inside the test.
class Class : public NGObjectClass
{
  public:
    // Tab ids are not page numbers. Pages follow the order of these calls, so ShowPage(1) opens
    // "Other" (id 2) and ShowPage(2) opens "Info" (id 99).
    Class() : NGObjectClass(1)
    {
        AddTab(1, "General");
        AddTab(2, "Other");
        AddTab(99, "Info");
        AddSubType(1, "Fringes");
        AddSubType(2, "Lines");
    }
    // The order of the calls decides the table index: Levels is 0, Auto range 1, the separator 2,
    // Scale 3. Inserting an entry shifts all that follow, which matters to a test that uses a bare
    // index.
    int BuildPropInfoTable() override
    {
        auto* levels = new NGPropInfoInt;
        levels->m_iPropertyID = kLevels;
        levels->m_iWidgetKind = 6;
        levels->m_label = "Levels:";
        levels->m_keyword = "levels";
        levels->m_iTabID = 1;
        // The refusal test depends on this: entering 0 for Levels must be rejected as out of
        // range.
        levels->m_bPositiveOnly = true;
        AppendPropInfo(levels);
        auto* autoRange = new NGPropInfoBool;
        autoRange->m_iPropertyID = kAutoRange;
        autoRange->m_iWidgetKind = 2;
        autoRange->m_label = "Auto range";
        autoRange->m_keyword = "autorange";
        autoRange->m_iTabID = 1;
        AppendPropInfo(autoRange);
        // Takes index 2 on the first tab; BuildsTabsWidgetsAndLabels asks for the widget at that
        // index and expects a blank line.
        GetPropInfoTable().AddSeparator(1, -1);
        auto* scale = new NGPropInfoFloat;
        scale->m_iPropertyID = kScale;
        scale->m_iWidgetKind = 10;
        scale->m_label = "Scale:";
        scale->m_keyword = "scale";
        scale->m_iTabID = 1;
        scale->m_fSliderMinimum = 0;
        // The upper end is checked through GetUpper, and the range also fixes the slider position:
        // the value 1 is a tenth of 0 to 10 and is expected at position 10000.
        scale->m_fSliderMaximum = 10;
        AppendPropInfo(scale);
        auto* onlyA = new NGPropInfoFloat;
        onlyA->m_iPropertyID = kOnlyA;
        onlyA->m_iWidgetKind = 8;
        onlyA->m_label = "Fringe only:";
        onlyA->m_keyword = "fringeonly";
        onlyA->m_iTabID = 1;
        // Mask 1 admits subtype 1 ("Fringes"). As soon as an object of subtype 2 is in the
        // selection, the widget and its label are hidden.
        onlyA->m_iSubtypeMask = 1;
        AppendPropInfo(onlyA);
        auto* locked = new NGPropInfoFloat;
        locked->m_iPropertyID = kLocked;
        locked->m_iWidgetKind = 8;
        locked->m_label = "Locked:";
        locked->m_keyword = "locked";
        locked->m_iTabID = 1;
        AppendPropInfo(locked);
        auto* other = new NGPropInfoFloat;
        other->m_iPropertyID = kOtherTab;
        other->m_iWidgetKind = 8;
        other->m_label = "Elsewhere:";
        other->m_keyword = "elsewhere";
        // Placed on the second page so that a modified widget can exist on a page that is not
        // showing.
        other->m_iTabID = 2;
        AppendPropInfo(other);
        auto* info = new NGPropInfoString;
        info->m_iPropertyID = kInfoText;
        info->m_iWidgetKind = 12;
        info->m_label = "Info:";
        info->m_keyword = "info";
        info->m_iTabID = 99;
        info->m_bDisplayOnly = true;
        AppendPropInfo(info);
        return 1;
    }
    // Meant to be called once per class: the made counter runs on and is not reset here.
    void Fill(int count)
    {
        // Has to come before the sync below, which creates the objects; each of them takes the
        // address of its record in this vector.
        engines.resize(static_cast<size_t>(count));
        XJIntArray ids;
        for (int i = 0; i < count; ++i)
            ids.Add(i);
        SyncWithObjectIDArray(ids);
        // Names can only be given once the sync has made the objects. They become "s0", "s1" and
        // so on, which the object list shows as "Scl: s0".
        for (int i = 0; i < count; ++i)
            GetPropertiesObject(i)->SetName(XJString::Format("s%d", i));
    }
    // Changes the selection in the class only. Tests call the pane's Refresh afterwards before
    // they look at the widgets.
    void Select(std::initializer_list<int> ids)
    {
        XJIntArray chosen;
        for (int id : ids)
            chosen.Add(id);
        SetSelectedObjectIDs(chosen);
    }
    // Record i belongs to object i because the ids are handed over in rising order and the records
    // are given out in the order of creation.
    Engine& E(int i) { return engines[static_cast<size_t>(i)]; }
    // Values as the engine has them, read into the objects.
    void Set(int object, int propertyID, float value)
    {
        // Writing the record alone would leave the object with its old value, so the object is
        // read again at once. This raises the reads count too, and the pane still needs a refresh
        // to show the value.
        E(object).values[propertyID] = value;
        GetPropertiesObject(object)->ReadValues();
    }
    std::vector<Engine> engines;
    std::vector<std::string> messages;
    // Index of the next free record, and so the number of objects created up to now.
    int made = 0;

  protected:
    // Requires that Fill has already sized the vector. The post-increment gives record 0 to the
    // first object, 1 to the second.
    NGPropertiesObject* CreatePropertiesObject() override
    {
        // Objects are made before the class holds them: count them here.
        return new Object(GetTypeID(), &engines[static_cast<size_t>(made++)]);
    }
    void ShowClassMessage(int, const XJString& text) override { messages.push_back(~text); }
    void BeginClassCommand(int) override {}
    void EndClassCommand() override {}
    void LogClassCommand(const XJString&) override {}
};

// The pane under test with its outside contacts replaced: errors and beeps are recorded, and the
// modal dialog is answered from a preset choice, so a test runs without a user.
class Pane : public NGPropertiesWidget
{
  public:
    explicit Pane(NGObjectClassManager* manager)
        : NGPropertiesWidget(nullptr, "Objectproperties"), m_pManager(manager)
    {
    }
    NGObjectClassManager* GetObjectClassManager() const override { return m_pManager; }
    // Swaps the pointer without telling the pane, which finds out the next time it asks for its
    // manager.
    void SetManager(NGObjectClassManager* manager) { m_pManager = manager; }
    std::vector<std::string> errors;
    int beeps = 0;
    // Object ids that the replaced dialog returns as chosen; set it before calling the slot that
    // opens the dialog.
    XJIntArray dialogChoice;
    std::string dialogTitle;
    bool realDialog = false; // the program's own dialog instead of the choice above

  protected:
    void ReportError(const XJString& text) override { errors.push_back(~text); }
    void Beep() override { ++beeps; }
    // The replacement reports acceptance and ignores the names, the ids and the single flag. The
    // title is recorded on this path only, not when the real dialog runs.
    bool RunSelectDialog(const XJString& title, const XJStringArray& names, const XJIntArray& ids,
                         bool single, XJIntArray& chosen) override
    {
        if (realDialog)
            return NGPropertiesWidget::RunSelectDialog(title, names, ids, single, chosen);
        dialogTitle = ~title;
        chosen = dialogChoice;
        return true;
    }

  private:
    NGObjectClassManager* m_pManager;
};

// Members are destroyed in reverse order, so the pane goes before the manager it points to. Keep
// pane declared after manager.
struct Fixture
{
    NGObjectClassManager manager{false};
    Class* scalars = nullptr;
    std::unique_ptr<Pane> pane;

    // Leaves the pane visible with nothing selected and not yet refreshed; each test makes its
    // selection and calls Refresh itself.
    explicit Fixture(int count)
    {
        scalars = new Class();
        manager.AdoptObjectClass(scalars);
        scalars->Init(&manager, nullptr);
        scalars->Fill(count);
        pane = std::make_unique<Pane>(&manager);
        pane->show();
        // Keyboard focus only reaches widgets in the active window, and the tests that type into a
        // field or leave it depend on focus changes.
        QApplication::setActiveWindow(pane.get());
    }
    int Index(int propertyID) const { return scalars->FindPropInfoIndex(propertyID); }
    NGPWBase* W(int propertyID) const { return pane->GetPropWidget(Index(propertyID)); }
    // Gives null when the widget is of another class, so comparing the result with nullptr also
    // checks which kind of widget the pane built.
    template <class T> T* As(int propertyID) const { return qobject_cast<T*>(W(propertyID)); }
};

// Must stand directly in the test body, ahead of any widget: FAIL and GTEST_SKIP return from the
// function they are in. Without an application the test is skipped locally but fails when CI is
// set, so a build server cannot pass by skipping everything.
#define PANE_REQUIRE_APP()                                                                         \
    do                                                                                             \
    {                                                                                              \
        if (!qApp)                                                                                 \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << "no Qt application under CI";                                            \
            GTEST_SKIP() << "no Qt application";                                                   \
        }                                                                                          \
    } while (0)

// Replaces the whole content and commits it with Return. Without selectAll the typed digits would
// be added to the number already shown.
void EnterInt(NGPWIntEdit* edit, const char* text)
{
    QLineEdit* field = edit->GetEdit();
    field->setFocus();
    field->selectAll();
    Type(field, text);
    Key(field, Qt::Key_Return);
}

TEST(PropertyPane, BannerShowsItsPlaceholderAsText)
{
    PANE_REQUIRE_APP();
    NGBannerLabel banner(nullptr);
    EXPECT_EQ(banner.GetText(), QStringLiteral("<LabelText>"));
    EXPECT_EQ(banner.sizeHint().width(), 1);
    // Plain text keeps the angle brackets of the placeholder visible; as rich text they could be
    // taken for a tag.
    EXPECT_EQ(banner.findChild<QLabel*>()->textFormat(), Qt::PlainText);
}

TEST(PropertyPane, NothingSelectedShowsNoneAndHidesControls)
{
    PANE_REQUIRE_APP();
    Fixture f(3);
    f.pane->Refresh();
    EXPECT_EQ(f.pane->GetObjectClass(), nullptr);
    EXPECT_TRUE(f.pane->GetTabWidget()->isHidden());
    EXPECT_TRUE(f.pane->GetApplyButton()->isHidden());
    EXPECT_FALSE(f.pane->GetComboBox()->isHidden());
    // An assertion that stops the test, because lineEdit() is null for a combo box that is not
    // editable. The "- none -" text is read from that line edit, not from a list item.
    ASSERT_TRUE(f.pane->GetComboBox()->isEditable());
    EXPECT_EQ(f.pane->GetComboBox()->lineEdit()->text(), QStringLiteral("- none -"));
}

TEST(PropertyPane, BuildsTabsWidgetsAndLabels)
{
    PANE_REQUIRE_APP();
    Fixture f(3);
    f.scalars->Set(0, kLevels, 7);
    f.scalars->Select({0});
    f.pane->Refresh();
    ASSERT_EQ(f.pane->GetObjectClass(), f.scalars);
    EXPECT_FALSE(f.pane->GetTabWidget()->isHidden());
    // Stops here on a wrong count, since the next check addresses a tab by its position.
    ASSERT_EQ(f.pane->GetTabWidget()->count(), 3);
    EXPECT_EQ(f.pane->GetTabWidget()->tabText(1), QStringLiteral("Other"));
    ASSERT_NE(f.As<NGPWIntEdit>(kLevels), nullptr);
    EXPECT_EQ(f.As<NGPWIntEdit>(kLevels)->GetEdit()->text(), QStringLiteral("7"));
    ASSERT_NE(f.pane->GetPropLabel(f.Index(kLevels)), nullptr);
    EXPECT_EQ(f.pane->GetPropLabel(f.Index(kLevels))->text(), QStringLiteral("Levels:"));
    EXPECT_EQ(f.pane->GetPropLabel(f.Index(kAutoRange)), nullptr) << "a check box spans the row";
    EXPECT_NE(qobject_cast<NGPWBlank*>(f.pane->GetPropWidget(2)), nullptr)
        << "the separator's line";
    EXPECT_NE(f.As<NGPWFloatSlider>(kScale), nullptr);
    EXPECT_EQ(f.As<NGPWFloatSlider>(kScale)->GetUpper(), 10.0f);
    EXPECT_EQ(f.pane->GetComboBox()->currentText(), QStringLiteral("Scl: s0"));
    EXPECT_FALSE(f.pane->GetComboBox()->isEditable());
    EXPECT_EQ(f.pane->GetBanner(0)->GetText(), QStringLiteral("Current Scalar Fields: Fringes"));
    // Display-only entries show disabled.
    ASSERT_NE(f.W(kInfoText), nullptr);
    EXPECT_FALSE(f.W(kInfoText)->isEnabled());
}

// Auto range differs (1 and 0) while Levels agrees (5 and 5), so one refresh shows both cases side
// by side. Object 2 stays unselected.
TEST(PropertyPane, DifferingValuesShowUndefinedAndApplyToAll)
{
    PANE_REQUIRE_APP();
    Fixture f(3);
    f.scalars->Set(0, kAutoRange, 1);
    f.scalars->Set(1, kAutoRange, 0);
    f.scalars->Set(0, kLevels, 5);
    f.scalars->Set(1, kLevels, 5);
    f.scalars->Select({0, 1});
    f.pane->Refresh();
    auto* check = f.As<NGPWCheckBox>(kAutoRange);
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->IsUndefined());
    EXPECT_EQ(check->GetCheckBox()->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(f.W(kLevels)->IsUndefined());
    check->GetCheckBox()->click(); // auto apply is on: both take it at once
    // Compares the two records with each other. They started as 1 and 0, so being equal proves
    // that the click reached at least the one that had to change.
    EXPECT_EQ(f.scalars->E(0).values[kAutoRange], f.scalars->E(1).values[kAutoRange]);
    EXPECT_FALSE(check->IsUndefined()) << "the pane shows the shared value again";
}

TEST(PropertyPane, LevelsAppliedToBothOrRefusedAndPutBack)
{
    PANE_REQUIRE_APP();
    Fixture f(2);
    f.scalars->Set(0, kLevels, 10);
    f.scalars->Set(1, kLevels, 10);
    f.scalars->Select({0, 1});
    f.pane->Refresh();
    auto* levels = f.As<NGPWIntEdit>(kLevels);
    ASSERT_NE(levels, nullptr);
    EnterInt(levels, "12");
    EXPECT_EQ(f.scalars->E(0).values[kLevels], 12.0f);
    EXPECT_EQ(f.scalars->E(1).values[kLevels], 12.0f);
    EXPECT_TRUE(f.pane->errors.empty());

    EnterInt(levels, "0");
    // Exactly one error although two objects are selected.
    ASSERT_EQ(f.pane->errors.size(), 1u);
    EXPECT_EQ(f.pane->errors[0], "Error setting value: Parameter value is out of range");
    EXPECT_EQ(levels->GetEdit()->text(), QStringLiteral("12")) << "the old value is shown again";
    EXPECT_EQ(f.scalars->E(0).values[kLevels], 12.0f);
    EXPECT_FALSE(levels->IsModified());
}

TEST(PropertyPane, WithoutAutoApplyOnlyVisibleModifiedWidgetsApply)
{
    PANE_REQUIRE_APP();
    Fixture f(1);
    f.scalars->Set(0, kLevels, 3);
    f.scalars->Select({0});
    f.pane->Refresh();
    f.pane->GetAutoApplyCheck()->setChecked(false);
    EXPECT_FALSE(f.pane->IsAutoApply());
    auto* levels = f.As<NGPWIntEdit>(kLevels);
    // Typed and left: the commit does not apply without Auto Apply. (Return
    // would: the field passes it on to the pane, which applies.)
    levels->GetEdit()->setFocus();
    levels->GetEdit()->selectAll();
    Type(levels->GetEdit(), "8");
    // Moving the focus to the button is what commits the field here, without pressing Return.
    f.pane->GetApplyButton()->setFocus();
    EXPECT_EQ(f.scalars->E(0).values[kLevels], 3.0f) << "waits for Apply";
    EXPECT_TRUE(levels->IsModified());

    // A modified widget on a page not shown, and an undefined one, stay.
    auto* elsewhere = f.As<NGPWFloatEdit>(kOtherTab);
    // The page of this field is not showing, yet setting the text from code is enough to mark it
    // modified.
    elsewhere->GetEdit()->setText(QStringLiteral("4"));
    EXPECT_TRUE(elsewhere->IsModified());
    auto* locked = f.As<NGPWFloatEdit>(kLocked);
    locked->GetEdit()->setText(QStringLiteral("9"));
    locked->SetUndefined(true);
    // Taken just before the click, so the difference afterwards counts only what Apply did. Three
    // widgets hold changes; just Levels is both visible and defined, hence the expected +1.
    const int appliesBefore = f.scalars->E(0).applies;
    f.pane->GetApplyButton()->click();
    EXPECT_EQ(f.scalars->E(0).values[kLevels], 8.0f);
    // count is asked first so that a missing entry is treated as 0 and not created by the check
    // itself.
    EXPECT_EQ(f.scalars->E(0).values.count(kOtherTab) ? f.scalars->E(0).values[kOtherTab] : 0.0f,
              0.0f);
    EXPECT_EQ(f.scalars->E(0).applies, appliesBefore + 1);
    EXPECT_TRUE(elsewhere->IsModified());

    // Once its page is shown, Apply takes it.
    f.pane->ShowPage(1);
    f.pane->GetApplyButton()->click();
    EXPECT_EQ(f.scalars->E(0).values[kOtherTab], 4.0f);

    // Switching Auto Apply on applies what is still modified.
    f.pane->ShowPage(0);
    // Changes the text without a commit, so the record still holds 8 until Auto Apply is switched
    // on.
    levels->GetEdit()->setText(QStringLiteral("6"));
    EXPECT_EQ(f.scalars->E(0).values[kLevels], 8.0f);
    f.pane->GetAutoApplyCheck()->setChecked(true);
    EXPECT_EQ(f.scalars->E(0).values[kLevels], 6.0f);
}

TEST(PropertyPane, ReturnInThePaneApplies)
{
    PANE_REQUIRE_APP();
    Fixture f(1);
    f.scalars->Select({0});
    f.pane->Refresh();
    f.pane->GetAutoApplyCheck()->setChecked(false);
    auto* levels = f.As<NGPWIntEdit>(kLevels);
    levels->GetEdit()->setText(QStringLiteral("4"));
    // The key goes to the pane itself and not to the field, so this covers the pane's own handling
    // of Return with Auto Apply off.
    Key(f.pane.get(), Qt::Key_Return);
    EXPECT_EQ(f.scalars->E(0).values[kLevels], 4.0f);
}

TEST(PropertyPane, SubtypesFilterWidgetsAndNameTheBanner)
{
    PANE_REQUIRE_APP();
    Fixture f(3);
    f.scalars->GetPropertiesObject(0)->SetClassSubType(1);
    f.scalars->GetPropertiesObject(1)->SetClassSubType(2);
    f.scalars->GetPropertiesObject(2)->SetClassSubType(1);
    // Both are subtype 1, so the banner can name it. Adding object 1 of subtype 2 below turns the
    // name into "multiple".
    f.scalars->Select({0, 2});
    f.pane->Refresh();
    EXPECT_EQ(f.pane->GetBanner(1)->GetText(), QStringLiteral("Current Scalar Fields: Fringes"));
    EXPECT_FALSE(f.W(kOnlyA)->isHidden());
    f.scalars->Select({0, 1});
    f.pane->Refresh();
    EXPECT_EQ(f.pane->GetBanner(0)->GetText(), QStringLiteral("Current Scalar Fields: multiple"));
    EXPECT_TRUE(f.W(kOnlyA)->isHidden());
    EXPECT_TRUE(f.pane->GetPropLabel(f.Index(kOnlyA))->isHidden());
    EXPECT_FALSE(f.W(kLevels)->isHidden());
}

TEST(PropertyPane, DisabledInAnyObjectShowsDisabled)
{
    PANE_REQUIRE_APP();
    Fixture f(2);
    f.scalars->Select({0, 1});
    // Only the second of the two objects is disabled; that alone has to grey out both widget and
    // label.
    f.scalars->GetPropertiesObject(1)->GetValue(f.Index(kLocked))->SetEnabled(false);
    f.pane->Refresh();
    EXPECT_FALSE(f.W(kLocked)->isEnabled());
    EXPECT_FALSE(f.pane->GetPropLabel(f.Index(kLocked))->isEnabled());
    EXPECT_TRUE(f.W(kLevels)->isEnabled());
}

TEST(PropertyPane, DifferingSlidersWaitDisabled)
{
    PANE_REQUIRE_APP();
    Fixture f(2);
    f.scalars->Set(0, kScale, 1);
    f.scalars->Set(1, kScale, 2);
    f.scalars->Select({0, 1});
    f.pane->Refresh();
    EXPECT_TRUE(f.W(kScale)->IsUndefined());
    EXPECT_FALSE(f.W(kScale)->isEnabled());
    // Makes both values 1. The slider becomes usable only when the pane refreshes that widget,
    // which the next call does for this one property.
    f.scalars->Set(1, kScale, 1);
    f.pane->RefreshWidgetByID(kScale, true);
    EXPECT_TRUE(f.W(kScale)->isEnabled());
    EXPECT_EQ(f.As<NGPWFloatSlider>(kScale)->GetSlider()->value(), 10000);
}

TEST(PropertyPane, InfoTabIsReadWhenOpened)
{
    PANE_REQUIRE_APP();
    Fixture f(2);
    f.scalars->Select({0});
    f.pane->Refresh();
    // Taken after the refresh, so that only the read caused by opening the page is counted.
    const int reads = f.scalars->E(0).reads;
    f.pane->ShowPage(2);
    EXPECT_EQ(f.scalars->E(0).reads, reads + 1);
    auto* info = f.As<NGPWStringEdit>(kInfoText);
    EXPECT_EQ(info->GetEdit()->text(), QStringLiteral("read"));
    f.pane->ShowPage(0);
    f.scalars->Select({0, 1});
    f.pane->Refresh();
    f.pane->ShowPage(2);
    // Both objects read the same text "read", yet with two objects selected the info field is
    // expected to show as undefined.
    EXPECT_TRUE(info->IsUndefined());
}

TEST(PropertyPane, LetsGoOfAClassItsManagerNoLongerHolds)
{
    PANE_REQUIRE_APP();
    Fixture f(1);
    f.scalars->Set(0, kLevels, 3);
    f.scalars->Select({0});
    f.pane->Refresh();
    auto* levels = f.As<NGPWIntEdit>(kLevels);
    ASSERT_NE(levels, nullptr);
    // The view case that held the class went; no notification came yet.
    NGObjectClassManager other(false);
    f.pane->SetManager(&other);
    // The widget from the earlier refresh still exists and takes the input. The pane must notice
    // that its manager does not hold the class, apply nothing and drop the class, so the record
    // stays at 3.
    EnterInt(levels, "9");
    EXPECT_EQ(f.scalars->E(0).values[kLevels], 3.0f);
    EXPECT_EQ(f.pane->GetObjectClass(), nullptr);
    f.pane->RefreshWidgetByID(kLevels, true);
    f.pane->slotSelectAllObjects();
    // The single beep comes from slotSelectAllObjects with no class shown; refreshing a widget by
    // id stays silent.
    EXPECT_EQ(f.pane->beeps, 1);
    f.pane->Refresh();
    EXPECT_TRUE(f.pane->GetTabWidget()->isHidden());
}

TEST(ObjectList, ShowsAllMultipleNoneOrTheOne)
{
    PANE_REQUIRE_APP();
    Fixture f(3);
    f.scalars->Select({0, 1, 2});
    f.pane->Refresh();
    QComboBox* combo = f.pane->GetComboBox();
    ASSERT_TRUE(combo->isEditable());
    EXPECT_TRUE(combo->lineEdit()->isReadOnly());
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("Scl:- all - "));
    f.scalars->Select({0, 2});
    f.pane->Refresh();
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("Scl:- multiple - "));
    f.scalars->Select({1});
    f.pane->Refresh();
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->currentText(), QStringLiteral("Scl: s1"));
    // The class shown first, then the separator.
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(3), QStringLiteral("---"));
}

TEST(ObjectList, SeparatorSelectsNothingAndRefills)
{
    PANE_REQUIRE_APP();
    Fixture f(3);
    f.scalars->Select({0, 1});
    f.pane->Refresh();
    QComboBox* combo = f.pane->GetComboBox();
    ASSERT_EQ(combo->itemText(3), QStringLiteral("---"));
    // Calls the slot directly, as if the separator had been picked. The selection of two must
    // survive and the text must return to "multiple".
    f.pane->slotComboBoxItemActivated(3);
    EXPECT_EQ(f.scalars->GetNumSelectedObjects(), 2);
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("Scl:- multiple - "));
    // Item 2 is object 2; picking a real item replaces the selection of two by that one object.
    f.pane->slotComboBoxItemActivated(2);
    EXPECT_EQ(f.scalars->GetNumSelectedObjects(), 1);
    EXPECT_TRUE(f.scalars->IsObjectSelected(2));
}

TEST(ObjectList, SelectionButtons)
{
    PANE_REQUIRE_APP();
    Fixture f(3);
    f.pane->slotSelectAllObjects();
    EXPECT_EQ(f.pane->beeps, 1) << "no class shown";
    f.pane->slotSelectMultipleObjectsDlg();
    EXPECT_EQ(f.pane->beeps, 2);
    f.scalars->Select({0});
    f.pane->Refresh();
    f.pane->slotSelectAllObjects();
    EXPECT_EQ(f.scalars->GetNumSelectedObjects(), 3);
    // Ids 1 and 2 replace the selection of all three, so object 0 must end up unselected.
    f.pane->dialogChoice.Add(1);
    f.pane->dialogChoice.Add(2);
    f.pane->slotSelectMultipleObjectsDlg();
    EXPECT_EQ(f.pane->dialogTitle, "Select objects");
    EXPECT_FALSE(f.scalars->IsObjectSelected(0));
    EXPECT_TRUE(f.scalars->IsObjectSelected(1));
    EXPECT_TRUE(f.scalars->IsObjectSelected(2));
}

// The "Select objects" dialog: the engine's list dialog, opened on the
// class's selection, with a Clear button, and a double click that takes the
// item and closes it.
TEST(ObjectList, TheSelectDialogClearsAndTakesADoubleClickedItem)
{
    PANE_REQUIRE_APP();
    Fixture f(3);
    f.scalars->Select({0});
    f.pane->Refresh();
    f.pane->realDialog = true;
    bool seen = false;
    // Has to be set up before the slot is called, because the slot blocks while the modal dialog
    // is open. The timer fires inside the dialog's own event loop, where the dialog can be found
    // and operated.
    QTimer::singleShot(0,
                       [&seen]
                       {
                           auto* dialog = qobject_cast<XJQListDlg*>(QApplication::activeModalWidget());
                           // Returning here leaves seen false, and the check after the slot then
                           // reports that the dialog was not found.
                           if (!dialog)
                               return;
                           seen = true;
                           QListWidget* list = dialog->GetListBox();
                           EXPECT_EQ(list->count(), 3);
                           EXPECT_TRUE(list->item(0)->isSelected());
                           ASSERT_NE(dialog->GetClearButton(), nullptr);
                           dialog->GetClearButton()->click();
                           EXPECT_TRUE(list->selectedItems().isEmpty());
                           // Emits the signal itself in place of mouse events. Clear has just
                           // emptied the selection, so the double-clicked item alone is taken and
                           // object 2 ends up selected.
                           emit list->itemDoubleClicked(list->item(2));
                       });
    f.pane->slotSelectMultipleObjectsDlg();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(f.scalars->IsObjectSelected(0));
    EXPECT_FALSE(f.scalars->IsObjectSelected(1));
    EXPECT_TRUE(f.scalars->IsObjectSelected(2));
}

} // namespace test_widget_pane
