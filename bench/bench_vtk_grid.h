// A part of hexahedra copied into a VTK grid, the points and cells only, for
// the benches that time VTK on the same mesh (include it only when VTK is
// built in). The callers add their own point data.
#pragma once

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODisplayGeometry.h"

#include <vtkCellType.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkUnstructuredGrid.h>

namespace BenchVtkGrid
{
inline vtkSmartPointer<vtkUnstructuredGrid> HexahedronGrid(const XJNodes& nodes,
                                                           const XJDataFEMElements& elements)
{
    vtkNew<vtkPoints> points;
    points->SetDataTypeToFloat();
    points->SetNumberOfPoints(nodes.GetNumNodes());
    for (int i = 0; i < nodes.GetNumNodes(); ++i)
    {
        const XJVector& p = nodes.GetCoordinates()[i];
        points->SetPoint(i, p.x, p.y, p.z);
    }
    auto grid = vtkSmartPointer<vtkUnstructuredGrid>::New();
    grid->SetPoints(points);
    grid->Allocate(elements.GetNumElements());
    vtkIdType ids[8];
    for (int e = 0; e < elements.GetNumElements(); ++e)
    {
        const int* v = elements.GetElementNodes(e);
        for (int k = 0; k < 8; ++k)
            ids[k] = v[k];
        grid->InsertNextCell(VTK_HEXAHEDRON, 8, ids);
    }
    return grid;
}
} // namespace BenchVtkGrid
