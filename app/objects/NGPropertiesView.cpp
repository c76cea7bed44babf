#include "NGPropertiesView.h"

#include "XJOView.h"

NGPropertiesView* NGPropertiesView::Of(XJView* view)
{
    return dynamic_cast<NGPropertiesView*>(view);
}
