// 2D plots in an XJF file: "*2DPLOTSERIES" (named series of x, y points)
// and "*2DPLOTDATA" (a table of variables and rows), text and binary.
#ifndef XJOXJF2DPLOTBLOCKS_H
#define XJOXJF2DPLOTBLOCKS_H

#include "XJONumericArrays.h"
#include "XJOStringArray.h"
#include "XJOXJFBlocks.h"

#include <memory>

// Series data sits in parallel arrays: one index picks a series' x values, y values, name and unit
// together. The unique_ptr members make the block non-copyable, so pass it by reference or
// pointer.
class XJF2DPlotSeriesBlock : public XJFBlock
{
  public:
    XJF2DPlotSeriesBlock(XJFParser* pParser, int id);
    ~XJF2DPlotSeriesBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // Counts series, not points: two series of 50 points each give 2.
    int GetNumItems() override { return m_iNumSeries; }
    void ClearData() override;

    bool SetNumSeries(int n);
    int GetNumSeries() const { return m_iNumSeries; }
    const XJString& GetName() const { return m_sName; }
    void SetName(const XJString& name) { m_sName = name; }
    void SetXAxisName(const XJString& name) { m_sXAxisName = name; }
    void SetYAxisName(const XJString& name) { m_sYAxisName = name; }
    const XJString& GetXAxisName() const { return m_sXAxisName; }
    const XJString& GetYAxisName() const { return m_sYAxisName; }
    void SetSeriesName(int index, const XJString& name);
    void SetSeriesUnit(int index, const XJString& unit);
    void SetSeriesColor(int index, float r, float g, float b);
    bool AddPoint(int index, float x, float y);
    bool SetSeriesValues(int index, const XJFloatArray& x, const XJFloatArray& y);
    // The index is not checked here: it must be from 0 to GetNumSeries() - 1, with storage already
    // made. The result refers to the block's own array, so don't keep it past a call that replaces
    // or frees that storage.
    const XJFloatArray& GetXValues(int index) const { return m_pXValues[index]; }
    const XJFloatArray& GetYValues(int index) const { return m_pYValues[index]; }
    bool GetSeriesValues(int index, XJFloatArray& x, XJFloatArray& y) const;
    int GetNumSeriesValues(int index) const;
    void GetSeriesColor(int index, float color[3]) const;
    const XJStringArray& GetSeriesNames() const { return m_seriesNames; }
    const XJStringArray& GetSeriesUnits() const { return m_seriesUnits; }

    // Axis values in the order x min, x max, x unit, y min, y max, y unit.
    void SetAxisValue(int which, float value);
    // The index must be 0 to 5 and is not checked; 4, for example, is y max. The number alone does
    // not tell whether the axis value was given, so ask IsAxisValueGiven with the same index.
    float GetAxisValue(int which) const { return m_fAxis[which]; }
    // The stored flag has the opposite sense and is negated here: true in m_bAxisNotGiven[3] means
    // y min is absent, and this returns false.
    bool IsAxisValueGiven(int which) const { return !m_bAxisNotGiven[which]; }

  private:
    bool ParseText();
    bool ReadText();
    bool ReadBinary();
    bool MakeStorage(int n);
    void FreeStorage();

    XJString m_sName;
    int m_iNumSeries;
    // A unique_ptr to an array carries no length, so m_iNumSeries has to match what is allocated
    // here and in m_pYValues.
    std::unique_ptr<XJFloatArray[]> m_pXValues;
    std::unique_ptr<XJFloatArray[]> m_pYValues;
    XJStringArray m_seriesNames;
    XJStringArray m_seriesUnits;
    std::unique_ptr<float[]> m_pColors;
    XJString m_sXAxisName;
    XJString m_sYAxisName;
    float m_fAxis[6];
    bool m_bAxisNotGiven[6];
};

// The table is held by column, with one float array per variable. Row 5 of variable 2 is therefore
// element 5 of GetValues(2).
class XJF2DPlotDataBlock : public XJFBlock
{
  public:
    XJF2DPlotDataBlock(XJFParser* pParser, int id);
    ~XJF2DPlotDataBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // Counts columns: 3 variables with 100 rows give 3.
    int GetNumItems() override { return m_iNumVariables; }
    void ClearData() override;

    int GetNumVariables() const { return m_iNumVariables; }
    bool SetNumVariables(int n);
    bool SetNumRows(int n);
    bool AddRow();
    bool SetLastRowValue(int variable, float value);
    bool SetAllVariableValues(int variable, const XJFloatArray& values);
    const XJString& GetName() const { return m_sName; }
    void SetName(const XJString& name) { m_sName = name; }
    char GetSeparator() const { return m_cSeparator; }
    void SetSeparator(char separator) { m_cSeparator = separator; }
    bool SetVariableName(int index, const XJString& name);
    bool SetVariableUnit(int index, const XJString& unit);
    bool SetVariableType(int index, int type);
    int GetNumRows() const;
    const XJStringArray& GetVariableNames() const { return m_variableNames; }
    const XJStringArray& GetVariableUnits() const { return m_variableUnits; }
    const XJIntArray& GetVariableTypes() const { return m_variableTypes; }
    // Needs an index from 0 to GetNumVariables() - 1 and existing storage, as neither is checked.
    // The reference lasts only as long as the column array itself.
    const XJFloatArray& GetValues(int index) const { return m_pValues[index]; }
    // Assigns the column to the caller's array, replacing what it held, under the same index rule
    // as GetValues.
    void GetVariableValues(int index, XJFloatArray& values) const { values = m_pValues[index]; }

  private:
    bool ParseText();
    bool ReadText();
    bool ReadBinary();
    bool CheckRows(const XJString& line);

    XJString m_sName;
    char m_cSeparator;
    int m_iNumVariables;
    // Kept apart from the column arrays, so code that changes their length must keep this count in
    // step.
    int m_iNumRows;
    std::unique_ptr<XJFloatArray[]> m_pValues;
    XJStringArray m_variableNames;
    XJStringArray m_variableUnits;
    XJIntArray m_variableTypes;
};

#endif
