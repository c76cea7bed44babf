#include "XJOMirrorHandler.h"

bool XJMirrorHandler::IsPassReflected(int pass) const
{
    // Pass p stacks p + 1 reflections: an odd count turns space inside out.
    return pass >= 0 && (pass % 2) == 0;
}

void XJMirrorHandler::DrawPlanes(XJDrawContext*) const {}
