# What VTK's Fluent reader (Debian python3-vtk9, an independent reader) makes
# of two-zones.cas with its two-zones.dat: one block per cell zone, in the
# reader's order, with its cell and point counts and its cell arrays.
#   /usr/bin/python3 expected_two_zones.py DIR  -> DIR/two-zones.expected.json
import json, os, sys
import vtk
here = os.path.dirname(os.path.abspath(__file__))
out = sys.argv[1] if len(sys.argv) > 1 else here
r = vtk.vtkFLUENTReader()
r.SetFileName(os.path.join(here, 'two-zones.cas'))
r.EnableAllCellArrays()
r.Update()
blocks = []
it = r.GetOutput().NewIterator()
it.InitTraversal()
while not it.IsDoneWithTraversal():
    b = it.GetCurrentDataObject()
    cd = b.GetCellData()
    block = {'cells': b.GetNumberOfCells(), 'points': b.GetNumberOfPoints()}
    for k in range(cd.GetNumberOfArrays()):
        a = cd.GetArray(k)
        block[cd.GetArrayName(k)] = [a.GetValue(i) for i in range(a.GetNumberOfTuples())]
    blocks.append(block)
    it.GoToNextItem()
doc = {'reader': 'vtkFLUENTReader, VTK ' + vtk.vtkVersion.GetVTKVersion(), 'blocks': blocks}
with open(os.path.join(out, 'two-zones.expected.json'), 'w') as f:
    json.dump(doc, f, indent=1)
    f.write('\n')
