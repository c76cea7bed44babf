/*
 * Creates the 3D view widgets and decides which view each one shows. ShowView looks for a place in
 * a fixed order: the widget already showing the view, then an empty one, then the one the view
 * manager picks. The last two go through ShowViewInWidget, which keeps a view from sitting in two
 * widgets by swapping.
 */
#include "NGViewports.h"

#include "NGAPIViewWidget.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "XJODrawContext.h"
#include "XJORenderContext.h"

#include <GL/gl.h>

#include <memory>

NGViewports::NGViewports(QWidget* parent, const char* name)
    : XJQViewports(parent, name), m_bUseSoftwareRenderer(false), m_bQuadBufferStereo(false)
{
    SetLayoutByID(1, nullptr, false);
}

NGViewports::~NGViewports() = default;

XJQAPIViewWidget* NGViewports::CreateViewWidget(QWidget* parent, int index)
{
    const QByteArray name = QStringLiteral("pNGAPIViewWidget%1").arg(index).toLatin1();
    std::unique_ptr<NGAPIViewWidget> widget(new NGAPIViewWidget(parent, name.constData()));
    // The flags are read only here, so changing them leaves existing widgets as they are. On
    // failure the unique_ptr deletes the widget, which also takes it off its Qt parent.
    if (!widget->CreateRenderContext(true, m_bUseSoftwareRenderer ? 1 : 0, m_bQuadBufferStereo))
        return nullptr;
    return widget.release();
}

bool NGViewports::ShowViewInWidget(NGView* view, NGAPIViewWidget* widget)
{
    if (!widget || widget->GetView() == view)
        return true;
    XJView* previous = widget->GetView();
    widget->SetView(nullptr);
    NGAPIViewWidget* other = nullptr;
    for (int i = 0; i < GetNumViewWidgets(); ++i)
    {
        auto* candidate = dynamic_cast<NGAPIViewWidget*>(GetViewWidget(i));
        // Without the test of view, a null view would match any empty widget.
        if (candidate && candidate != widget && view && candidate->GetView() == view)
        {
            other = candidate;
            break;
        }
    }
    // Both widgets are emptied before either is filled. With A showing v1 and B showing v2,
    // putting v2 into A leaves v1 in B.
    if (other)
        other->SetView(nullptr);
    widget->SetView(view);
    widget->update();
    // The two views change places.
    if (other && previous)
    {
        other->SetView(previous);
        other->update();
    }
    // The mark goes with the current view wherever it now is; making it
    // current again would announce nothing when it already was.
    RefreshActiveViewState();
    return true;
}

bool NGViewports::ShowView(NGView* view, NGViewManager* viewManager)
{
    if (!view)
        return false;
    for (int i = 0; i < 4; ++i)
        if (GetViewWidget(i) && GetViewWidget(i)->GetView() == view)
            return true;
    for (int i = 0; i < 4; ++i)
    {
        auto* widget = dynamic_cast<NGAPIViewWidget*>(GetViewWidget(i));
        if (widget && !widget->GetView())
            return ShowViewInWidget(view, widget);
    }
    // An index of -1 stands for no target, so a null manager makes this fail once no widget is
    // empty.
    const int index = viewManager ? viewManager->ChooseTargetView() : -1;
    NGView* target = index >= 0 ? viewManager->GetView(index) : nullptr;
    if (!target || !target->GetWidget())
        return false;
    return ShowViewInWidget(view, target->GetWidget());
}

bool NGViewports::HasStereoContext() const
{
    for (int i = 0; i < GetNumViewWidgets(); ++i)
    {
        XJView* view = GetView(i);
        XJDrawContext* context = view ? view->GetDrawContext() : nullptr;
        XJRenderContext* render = context ? context->GetRenderContext() : nullptr;
        // A context asked for stereo may have been given a visual without
        // it; only the drawable itself can say.
        if (render && render->IsStereo() && render->MakeCurrent())
        {
            GLboolean stereo = GL_FALSE;
            glGetBooleanv(GL_STEREO, &stereo);
            if (stereo == GL_TRUE)
                return true;
        }
    }
    return false;
}
