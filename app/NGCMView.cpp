#include "NGCMView.h"

NGCMView::NGCMView()
{
    SetClassName("NGCMView");
    // Its commands act on the objects of kind 256 (views).
    m_iObjectClassType = 256;
}

NGCMView::~NGCMView() = default;
