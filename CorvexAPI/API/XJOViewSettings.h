// The view settings as far as the display part reads them: only the
// view-wide part draw style override. The view subsystem replaces this with
// the full settings; keep the names.
#ifndef XJOVIEWSETTINGS_H
#define XJOVIEWSETTINGS_H

#include "XJOObject.h"
#include "XJOViewDrawSettings.h"

// Part attributes a view imposes on every part it draws.
class XJViewPartAttributes
{
public:
    enum
    {
        kPerPartDrawStyle = 7 // each part keeps its own style
    };

    XJViewPartAttributes() : m_iDrawStyle(kPerPartDrawStyle) {}

    int GetDrawStyle() const { return m_iDrawStyle; }
    void SetDrawStyle(int style) { m_iDrawStyle = style; }

private:
    int m_iDrawStyle;
};

class XJViewSettings : public XJObject
{
public:
    XJViewSettings();
    ~XJViewSettings() override;

    XJViewPartAttributes& GetPartAttributes() { return m_partAttributes; }
    const XJViewPartAttributes& GetPartAttributes() const { return m_partAttributes; }
    XJViewDrawSettings& GetDrawSettings() { return m_drawSettings; }
    const XJViewDrawSettings& GetDrawSettings() const { return m_drawSettings; }

private:
    XJViewPartAttributes m_partAttributes;
    XJViewDrawSettings m_drawSettings;
};

#endif
