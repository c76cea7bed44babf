// Reads what the report builder sends back as a macro table and as table
// data (counts and UTF-16 texts), then expands a description of macros
// from the rest of the input with the table it read, and merges curves
// made of the input's floats onto one abscissa.
//
// Input: one byte that splits the rest into the macro buffer and the table
// buffer (at that fraction of the length); the table buffer's text is also
// the description expanded, and its floats the curves' points.
#include "XJReporterTables.h"

#include "XJOArray.h"
#include "XJOVectorArrays.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1 << 20))
        return 0;
    const size_t rest = size - 1;
    const size_t split = rest * data[0] / 255;
    XJUbyteArray macroBuffer, tableBuffer;
    if (split > 0)
        macroBuffer.SetData(data + 1, int(split));
    if (rest > split)
        tableBuffer.SetData(data + 1 + split, int(rest - split));

    XJReporterMacroTable macros;
    macros.ReadFromBuffer(macroBuffer);
    XJReporterTableData table;
    if (table.ReadFromBuffer(tableBuffer))
        for (int r = 0; r < table.GetRowCount(); ++r)
            if (table.GetRow(r)->GetNumItems() != table.GetColumnCount())
                __builtin_trap();

    XJString text;
    text.Set(reinterpret_cast<const char*>(data + 1 + split),
             int(strnlen(reinterpret_cast<const char*>(data + 1 + split), rest - split)));
    XJReporterEscapeHTML(macros, text);

    // Up to four curves of the table buffer's floats.
    const size_t floats = (rest - split) / sizeof(float);
    XJOArray<XJVectorArray> curves;
    const int n = 1 + int(floats % 4);
    if (!curves.SetSize(n))
        return 0;
    for (size_t i = 0; i + 1 < floats; i += 2)
    {
        float xy[2];
        std::memcpy(xy, data + 1 + split + i * sizeof(float), sizeof xy);
        XJVectorArray& curve = curves[int(i / 2) % n];
        curve.SetGrow(curve.GetNumItems(), XJVector(xy[0], xy[1], 0.0f));
    }
    XJFloatArray x;
    XJOArray<XJFloatArray> y;
    if (XJMergeCurves(curves, x, y, true))
        for (int c = 0; c < y.GetNumItems(); ++c)
            if (y[c].GetNumItems() != x.GetNumItems())
                __builtin_trap();
    return 0;
}
