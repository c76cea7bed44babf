#include "NGPropertiesCase.h"

#include "XJOFrameSet.h"

NGPropertiesCase* NGPropertiesCase::Of(XJFrameSet* frameSet)
{
    return dynamic_cast<NGPropertiesCase*>(frameSet);
}

const NGPropertiesCase* NGPropertiesCase::Of(const XJFrameSet* frameSet)
{
    return dynamic_cast<const NGPropertiesCase*>(frameSet);
}
