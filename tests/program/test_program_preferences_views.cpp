// The preferences dialog over an open view on the X display: OK switches the
// view's flipbook animation on and off at once, and the folds slot opens the
// forming reader's fold preferences, whose OK stores them.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_window_fixture.h"

#include "NGForgeFoldsPreferences.h"
#include "NGGlobals.h"
#include "NGPreferencesDialog.h"
#include "NGSettings.h"
#include "NGView.h"

#include "XJODrawContext.h"
#include "XJORenderContext.h"
#include "XJORenderTexture.h"
#include "XJOString.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

namespace test_program_preferences_views
{
// Puts a stored key back as it was when the test began.
class KeptInt
{
  public:
    explicit KeptInt(const char* key) : m_key(key)
    {
        // The flag holds whether the key had a value to read. Without it the destructor could not
        // tell a stored 0 from the default 0 of m_value.
        m_had = NGGetSettings()->ReadInt(XJString(key), m_value);
    }
    ~KeptInt()
    {
        if (m_had)
            NGGetSettings()->WriteInt(XJString(m_key), m_value);
    }

  private:
    // Only the pointer is kept, so the key text must outlive the guard; the string literals passed
    // below do.
    const char* m_key;
    int m_value = 0;
    bool m_had = false;
};

// The same guard for a bool key, restored when the object leaves its scope.
class KeptBool
{
  public:
    explicit KeptBool(const char* key) : m_key(key)
    {
        m_had = NGGetSettings()->ReadBool(XJString(key), m_value);
    }
    ~KeptBool()
    {
        if (m_had)
            NGGetSettings()->WriteBool(XJString(m_key), m_value);
    }

  private:
    const char* m_key;
    bool m_value = false;
    bool m_had = false;
};

class ProgramPreferencesViews : public program_window_fixture::MainWindowTest
{
};

TEST_F(ProgramPreferencesViews, OkSwitchesTheOpenViewsFlipbook)
{
    // Declared before the dialogs, so it is destroyed after them and its write comes last.
    KeptBool kept("Preferences/FlipbookAnimation");
    NGView* view = OpenPlate(400, 300);
    ASSERT_NE(view, nullptr);
    XJDrawContext* dc = view->GetDrawContext();
    ASSERT_NE(dc, nullptr);
    XJRenderContext* rc = dc->GetRenderContext();
    ASSERT_NE(rc, nullptr);
    ASSERT_TRUE(XJFlipbookAnimation::IsSupported(rc)) << "the virtual display's context";
    XJFlipbookAnimation* flipbook = dc->GetFlipbookAnimation();
    ASSERT_NE(flipbook, nullptr);
    // On comes first, so the second pass has an active flipbook to switch off.
    for (bool on : {true, false})
    {
        SCOPED_TRACE(on);
        NGPreferencesDialog dialog(m_window, "preferences", true);
        dialog.m_pFlipbookAnimCheckBox->setChecked(on);
        dialog.show();
        // click() runs the connected slots before it returns, so the result and the view can be
        // checked at once, without an event loop.
        dialog.m_pBtnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(view->GetFlipbookEnabled(), on);
        EXPECT_EQ(flipbook->IsActive(), on);
    }
}

TEST_F(ProgramPreferencesViews, TheFoldsSlotOpensTheFoldPreferencesAndOkStoresThem)
{
    KeptInt kept("Preferences/Transvalor/FoldsPointSize");
    NGPreferencesDialog dialog(m_window, "preferences", true);
    // The button is hidden here, so the slot is invoked by name further down instead of by a
    // click.
    EXPECT_TRUE(dialog.m_pFoldsPrefsBtn->isHidden());
    NGTrFoldsPreferencesDialog* seen = nullptr;
    QWidget* parent = nullptr;
    // Queued before the slot is invoked: the slot's modal dialog holds up this function, and the
    // timer fires inside that dialog's event loop, while the captured locals are still alive.
    QTimer::singleShot(
        50,
        [&]()
        {
            seen = qobject_cast<NGTrFoldsPreferencesDialog*>(QApplication::activeModalWidget());
            if (!seen)
            {
                // Closing an unexpected dialog lets the slot return, so the test fails on the null
                // pointer below instead of hanging.
                if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    other->reject();
                return;
            }
            // Read while the dialog is open; afterwards the pointers are only compared, not
            // followed.
            parent = seen->parentWidget();
            // Index 4 is the fifth entry, for which the setting must hold 5, not the index.
            seen->m_pFoldsPointSizeComboBox->setCurrentIndex(4);
            seen->m_pBtnOK->click();
        });
    ASSERT_TRUE(QMetaObject::invokeMethod(&dialog, "slotFoldsPreferences"));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(parent, &dialog);
    int stored = 0;
    ASSERT_TRUE(
        NGGetSettings()->ReadInt(XJString("Preferences/Transvalor/FoldsPointSize"), stored));
    EXPECT_EQ(stored, 5);
}

} // namespace test_program_preferences_views
