#include "NGCMView.h"

NGCMView::NGCMView()
{
    SetClassName("NGCMView");
}

NGCMView::~NGCMView() = default;
