/*
 * Stores the draw context it is given and leaves its lifetime alone.
 */
#include "XJOLabelDrawer.h"

XJLabelDrawer::XJLabelDrawer(XJDrawContext* drawContext)
    : XJObject("XJLabelDrawer"), m_pDrawContext(drawContext)
{
}

XJLabelDrawer::~XJLabelDrawer() = default;
