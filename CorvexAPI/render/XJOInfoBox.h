// The box in the lower right corner of a view that tells what it shows:
// application and date, view title, database and analysis, models and the
// results drawn with their ranges; in user mode custom lines instead, which
// a "{{WRAP n}}" tag asks to be wrapped over at most n rows.
#ifndef XJOINFOBOX_H
#define XJOINFOBOX_H

#include "XJOObject.h"
#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOValueTypes.h"

#include <functional>

class XJBitmapFont;
class XJDrawContext;
class XJFrameSet;
class XJRectF;
class XJView;
class XJViewSettings;

// Width of a text in pixels, as a font measures it.
typedef std::function<int(const XJString&)> XJInfoBoxMeasure;

class XJInfoBox : public XJObject
{
  public:
    XJInfoBox();
    explicit XJInfoBox(XJViewSettings* owner) : XJInfoBox() { m_pOwner = owner; }
    ~XJInfoBox() override;
    XJInfoBox(const XJInfoBox&) = delete;
    XJInfoBox& operator=(const XJInfoBox&) = delete;

    void SetOwner(XJViewSettings* owner) { m_pOwner = owner; }

    void SetShow(bool on) { Store(m_bShow, on); }
    bool GetShow() const { return m_bShow; }
    void SetShowAppName(bool on) { Store(m_bShowAppName, on); }
    bool GetShowAppName() const { return m_bShowAppName; }
    void SetShowViewTitle(bool on) { Store(m_bShowViewTitle, on); }
    bool GetShowViewTitle() const { return m_bShowViewTitle; }
    void SetShowModelNames(bool on) { Store(m_bShowModelNames, on); }
    bool GetShowModelNames() const { return m_bShowModelNames; }
    void SetShowDatabaseName(bool on) { Store(m_bShowDatabaseName, on); }
    bool GetShowDatabaseName() const { return m_bShowDatabaseName; }
    void SetShowAnalysisTitle(bool on) { Store(m_bShowAnalysisTitle, on); }
    bool GetShowAnalysisTitle() const { return m_bShowAnalysisTitle; }
    void SetShowCustom1(bool on) { Store(m_bShowCustom1, on); }
    bool GetShowCustom1() const { return m_bShowCustom1; }
    void SetShowCustom2(bool on) { Store(m_bShowCustom2, on); }
    bool GetShowCustom2() const { return m_bShowCustom2; }
    void SetShowResultNames(bool on) { Store(m_bShowResultNames, on); }
    bool GetShowResultNames() const { return m_bShowResultNames; }
    void SetShowResultInfo(bool on) { Store(m_bShowResultInfo, on); }
    bool GetShowResultInfo() const { return m_bShowResultInfo; }
    void SetShowIDs(bool on) { Store(m_bShowIDs, on); }
    bool GetShowIDs() const { return m_bShowIDs; }
    void SetTransparent(bool on) { Store(m_bTransparent, on); }
    bool GetTransparent() const { return m_bTransparent; }
    void SetWidth(int width) { Store(m_iWidth, width); }
    int GetWidth() const { return m_iWidth; }
    void SetAutoWidth(bool on) { Store(m_bAutoWidth, on); }
    bool GetAutoWidth() const { return m_bAutoWidth; }
    void SetCustom1(const XJString& s) { Store(m_custom1, s); }
    const XJString& GetCustom1() const { return m_custom1; }
    void SetCustom2(const XJString& s) { Store(m_custom2, s); }
    const XJString& GetCustom2() const { return m_custom2; }
    void SetUserMode(bool on) { Store(m_bUserMode, on); }
    bool GetUserMode() const { return m_bUserMode; }
    void SetUserModeDAndT(bool on) { Store(m_bUserModeDAndT, on); }
    bool GetUserModeDAndT() const { return m_bUserModeDAndT; }

    // Pieces between "\n" separators, empty ones between two separators
    // kept, none after a final separator.
    void SetCustomtext(const XJString& text);
    XJString GetCustomtext() const;
    void AddCustomTextLine(const XJString& line);
    void ClearCustomText();
    const XJStringArray& GetCustomTextLines() const { return m_customLines; }

    void SetBackgroundColor(const XJColor& color, int alpha);
    void GetBackgroundColor(XJColor* color, char* alpha) const;
    void SetFrameColor(const XJColor& c) { Store(m_frameColor, c); }
    const XJColor& GetFrameColor() const { return m_frameColor; }
    void SetHeadingColor(const XJColor& c) { Store(m_headingColor, c); }
    const XJColor& GetHeadingColor() const { return m_headingColor; }
    void SetTextColor(const XJColor& c) { Store(m_textColor, c); }
    const XJColor& GetTextColor() const { return m_textColor; }

    // The information shown, from the view, its current frame set and frame.
    void UpdateTexts(XJView& view, XJFrameSet* frameSet, int frameIndex);
    // Setting the gathered information directly (what UpdateTexts fills).
    void SetInfo(const XJString& appName, const XJString& viewTitle,
                 const XJString& databaseName, const XJString& analysisTitle);
    void AddModelLine(const XJString& line) { m_modelLines.Add(line); }
    void AddResult(const XJString& prefix, const XJString& name, const XJString& info);

    void GetLines(XJStringArray& out) const;
    void Draw(XJDrawContext& context);
    // False when the box does not fit the viewport (then it is not drawn).
    bool GetBoxRect(int viewportWidth, int viewportHeight, int lineHeight, XJRectF& box,
                    XJRectF& textArea, XJDrawContext& context) const;
    // The same with a measure of text widths; null measures nothing.
    bool ComputeBoxRect(int viewportWidth, int viewportHeight, int lineHeight,
                        const XJInfoBoxMeasure* measure, XJRectF& box, XJRectF& textArea) const;

    static bool HasWrapTag(const XJString& line, int* maxLines);
    static XJString StripWrapTags(const XJString& line);
    static bool WrapLine(const XJString& line, XJBitmapFont& font, int maxWidth,
                         XJStringArray& out);
    static bool WrapLineWith(const XJString& line, const XJInfoBoxMeasure& measure, int maxWidth,
                             XJStringArray& out);
    static int GetWrappedLineCount(const XJString& line, XJBitmapFont& font, int maxWidth);
    static int GetWrappedLineCountWith(const XJString& line, const XJInfoBoxMeasure& measure,
                                       int maxWidth);
    static int GetMaxTextWidth(XJBitmapFont& font, const XJStringArray& lines);

  private:
    void Notify();
    template <class T> void Store(T& member, const T& value)
    {
        member = value;
        Notify();
    }
    void ClearInfo();

    bool m_bShow;
    bool m_bShowAppName;
    bool m_bShowViewTitle;
    bool m_bShowModelNames;
    bool m_bShowDatabaseName;
    bool m_bShowAnalysisTitle;
    bool m_bShowCustom1;
    bool m_bShowCustom2;
    bool m_bShowResultNames;
    bool m_bShowResultInfo;
    bool m_bShowIDs;
    bool m_bTransparent;
    int m_iWidth;
    bool m_bAutoWidth;
    XJString m_custom1;
    XJString m_custom2;
    XJStringArray m_customLines;
    bool m_bUserMode;
    bool m_bUserModeDAndT;
    XJColor m_backgroundColor;
    int m_iBackgroundAlpha;
    XJColor m_frameColor;
    XJColor m_headingColor;
    XJColor m_textColor;
    XJViewSettings* m_pOwner; // not owned

    XJString m_appName;
    XJString m_viewTitle;
    XJString m_databaseName;
    XJString m_analysisTitle;
    XJStringArray m_modelLines;
    XJStringArray m_resultPrefixes;
    XJStringArray m_resultNames;
    XJStringArray m_resultInfos;
};

#endif
