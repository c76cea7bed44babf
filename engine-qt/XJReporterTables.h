// What goes with a situation to the report builder besides its images: the
// named macros of a captured view, the text cells of a captured table, the
// expansion of a description's macros for HTML, and the merging of plot
// curves onto one abscissa (also used by the plot-data export).
#ifndef XJREPORTERTABLES_H
#define XJREPORTERTABLES_H

#include "XJONumericArrays.h"
#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOTemplateArray.h"

class XJUbyteArray;
class XJVectorArray;

class XJReporterMacroTable
{
  public:
    XJReporterMacroTable();
    virtual ~XJReporterMacroTable();

    void Add(const XJString& name, const XJString& value);
    void AddInt(const XJString& name, int value);
    void AddFloat(const XJString& name, float value);
    void AddVector(const XJString& name, float x, float y, float z);
    // False, and nothing added, when the lists differ in length.
    bool Append(const XJStringArray& names, const XJStringArray& values);
    int GetCount() const { return m_names.GetNumItems(); }
    const XJStringArray& GetNames() const { return m_names; }
    const XJStringArray& GetValues() const { return m_values; }
    // The first entry of the name (case-sensitive); empty when none.
    XJString GetValue(const XJString& name) const;
    int Find(const XJString& name) const;
    void Clear();
    // An int32 count, then name and value texts (int32 count of UTF-16
    // units, then the units). Stops at the end of the buffer: a count that
    // runs past it gives false and an empty table.
    bool ReadFromBuffer(const XJUbyteArray& buffer);
    bool FillSample();

  private:
    XJStringArray m_names;
    XJStringArray m_values;
};

class XJReporterTableData
{
  public:
    XJReporterTableData();
    XJReporterTableData(const XJReporterTableData& other);
    XJReporterTableData& operator=(const XJReporterTableData&) = delete;
    virtual ~XJReporterTableData();

    void Clear();
    void AddRow(const XJStringArray& cells);
    XJStringArray* GetRow(int i) const;
    int GetRowCount() const { return m_rows.GetNumItems(); }
    int GetColumnCount() const;
    // False, and nothing changed, outside the table.
    bool SetCell(int column, int row, const XJString& text);
    void Resize(int columns, int rows);
    // int32 rows, int32 columns, then the cell texts row by row; false and
    // an empty table when the cells run past the end of the buffer.
    bool ReadFromBuffer(const XJUbyteArray& buffer);
    bool FillSample();

  private:
    XJOArray<XJStringArray*> m_rows; // owned
};

// Replaces every "$(NAME)" of the table by its value made safe for HTML,
// then every macro left by "N/A".
void XJReporterEscapeHTML(const XJReporterMacroTable& macros, XJString& text);

// Lays the curves (x and y of each point; z unused) onto one abscissa: a
// copy when all share the first curve's x values, else a merge in x order.
// Values are 3.4028235e38 where a curve has none; with interpolate, gaps
// between a curve's own points are filled linearly. False for no curves or
// no memory.
bool XJMergeCurves(const XJOArray<XJVectorArray>& curves, XJFloatArray& abscissa,
                   XJOArray<XJFloatArray>& values, bool interpolate);

#endif
