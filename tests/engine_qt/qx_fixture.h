// What the xcb tests share: the engine made on Qt's X display for each test,
// the plate example shown in views, and widgets shown on the X server.
#pragma once

#include "qt_test_app.h"

#include <QWidget>
#include <QX11Info>

#include "XJOAPIHelpers.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODisplayManager.h"
#include "XJOFrameSet.h"
#include "XJOTrace.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Xlib last: its event-type macros clash with QEvent's, which the tests use.
#include "XJORenderContextUnix.h"
#include "corvex_test_env.h"
#undef KeyPress
#undef KeyRelease

namespace qx_fixture
{

class QxTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QT_TEST_REQUIRE_APP();
        ASSERT_TRUE(qt_test_app::OnXcb()) << "these tests need QT_QPA_PLATFORM=xcb";
        // Worker threads left at exit upset the leak checker next to the GL
        // driver's threads.
        m_threading = XJAPIGetMultiThreading();
        XJAPISetMultiThreading(false);
        m_engine.reset(new qt_test_app::EngineScope);
        ASSERT_TRUE(m_engine->Ok());
    }
    void TearDown() override
    {
        m_widgets.clear();
        m_engine.reset();
        XJAPISetMultiThreading(m_threading);
    }

    XJViewManager* Views()
    {
        return qt_test_app::App()->GetAPIInstance()->GetDisplayManager()->GetViewManager();
    }

    // A top-level widget of that size, shown and mapped.
    template <class W> W* Show(W* widget, int width, int height)
    {
        m_widgets.emplace_back(widget);
        widget->resize(width, height);
        widget->show();
        qt_test_app::WaitFor([widget] { return widget->isVisible(); });
        QCoreApplication::processEvents();
        XSync(QX11Info::display(), False);
        return widget;
    }

    // The plate example opened into the view.
    bool OpenPlate(XJView* view)
    {
        const std::string path = corvex_test::ExamplePath("plate.xjf");
        Views()->SetCurrentViewByID(view->GetID(), false);
        if (!XJAPIOpenFile(XJString(path.c_str())))
            return false;
        view->ResetNavigation(false);
        return view->GetNumFrameSets() > 0;
    }

    std::unique_ptr<qt_test_app::EngineScope> m_engine;
    std::vector<std::unique_ptr<QWidget>> m_widgets;
    bool m_threading = true;
};

} // namespace qx_fixture
