// Base of the application's readers that parse their files themselves: a
// tag the application recognises them by (reader level 10), an optional
// menu of reader commands, hooks while views of the reader's database are
// drawn or rebuilt, and translation of the reader's own texts. Every
// addition does nothing by default.
#ifndef NGFEMREADER_H
#define NGFEMREADER_H

#include "XJOFEMReader.h"
#include "XJOString.h"

class NGApplication;
class NGViewCase;
class XJDatabase;
class XJDrawContext;
class XJIdNameArray;
class XJReporterMacroTable;
class XJView;

struct NGFEMReaderContext
{
    NGApplication* m_pApplication = nullptr;
    XJDatabase* m_pDatabase = nullptr; // shown by the view case concerned
};

struct NGFEMReaderActionResult
{
    bool m_bReloadDatabase = false;
    bool m_bRedrawViews = false;
    // Shown when the call fails; empty: the caller shows its own text.
    XJString m_sErrorText;
};

class NGFEMReader : public XJFEMReader
{
  public:
    enum
    {
        kReaderKind = 10,
        kItemDisabled = 1, // bits of a menu item's state
        kItemChecked = 2
    };

    NGFEMReader();
    ~NGFEMReader() override;

    int GetReaderLevel() override { return kReaderKind; }

    virtual bool HasReaderMenu();
    virtual bool GetReaderMenu(XJString& title, XJIdNameArray& items);
    virtual bool GetMenuItemState(int itemID, unsigned char& state,
                                  const NGFEMReaderContext& context);
    virtual bool MenuItemActivated(int itemID, const NGFEMReaderContext& context,
                                   NGFEMReaderActionResult& result);
    // Called by a view case before it draws a frame of this reader's
    // database: runs the reader's hook, and answers true whatever the hook
    // says, since the frame set stops an interruptible draw on false and a
    // reader must not lose its pictures by its answer.
    bool PreDrawFrame(XJDrawContext* drawContext, const NGFEMReaderContext& context, XJView* view,
                      int frameIndex, bool draw);
    // After the frame; its answer is not used by the view case.
    virtual bool PostDrawFrame(XJDrawContext* drawContext, const NGFEMReaderContext& context,
                               XJView* view, int frameIndex, bool draw);
    virtual bool DisplayModelGenerated(NGViewCase* viewCase);
    // Macros of report texts that only this reader knows; none by default.
    virtual void AddReportMacros(XJReporterMacroTable&) {}

    // The text translated in this reader's context by the installed
    // translators; the text itself when none has it.
    XJString Translate(const XJString& text, const XJString& comment) const;

    static bool IsItemEnabled(unsigned char state) { return !(state & kItemDisabled); }
    static bool IsItemChecked(unsigned char state) { return (state & kItemChecked) != 0; }

  protected:
    // The reader's own pre-draw hook; its answer is not used.
    virtual bool OnPreDrawFrame(XJDrawContext* drawContext, const NGFEMReaderContext& context,
                                XJView* view, int frameIndex, bool draw);

    XJString m_sTranslationContext;
};

// The database's reader when it is one of these: a solver interface
// (id above 999) whose reader reports level 10 and is an NGFEMReader.
NGFEMReader* NGGetFEMReader(XJDatabase* database);

#endif
