// Two unit quads as a data part: element 0 over x 0..1, element 1 over
// x 2..3, both y 0..1 at z 0, numbered from firstElementID when that is not
// -1. Returned retained; the caller releases it.
#pragma once

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODisplayGeometry.h"
#include "XJORef.h"

namespace corvex_test
{
inline XJRef<XJDataFEMPart> MakeTwoQuadData(int id, int firstElementID = -1)
{
    XJRef<XJDataFEMPart> data(new XJDataFEMPart);
    data->SetID(id);
    XJNodes* nodes = new XJNodes;
    for (float x : {0.0f, 1.0f, 2.0f, 3.0f})
    {
        nodes->AddNode(XJVector(x, 0.0f, 0.0f));
        nodes->AddNode(XJVector(x, 1.0f, 0.0f));
    }
    data->SetNodes(nodes);
    XJDataFEMElements* elements = new XJDataFEMElements;
    const int first[4] = {0, 2, 3, 1};
    const int second[4] = {4, 6, 7, 5};
    XJElement element;
    element.Set(XJET_Quad, first, 4, firstElementID, -1);
    elements->AddElement(element);
    element.Set(XJET_Quad, second, 4, firstElementID < 0 ? -1 : firstElementID + 1, -1);
    elements->AddElement(element);
    data->SetElements(elements);
    return data;
}
} // namespace corvex_test
