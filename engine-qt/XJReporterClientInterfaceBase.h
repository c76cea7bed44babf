// The engine side of the report builder: every capture and repository
// request becomes one request packet (a header of eight words and a payload
// of plain little-endian values), and the situation list reply is parsed
// here. How packets travel is the concrete client's business.
#ifndef XJREPORTERCLIENTINTERFACEBASE_H
#define XJREPORTERCLIENTINTERFACEBASE_H

#include "XJONumericArrays.h"
#include "XJOError.h"
#include "XJOString.h"

class XJProgress;
class XJRGBImage;
class XJReporterMacroTable;
class XJReporterTableData;
class XJStringArray;
class XJZipMemFile;

class XJReporterClientInterfaceBase : public XJErrorBase
{
  public:
    enum
    {
        kRequestSituation = 9001,
        kRequest3D = 9002,
        kRequestCommand = 9003,
        kRequest3DUpdate = 9004,
        kRequestTable = 9005,
        kRequestSituationList = 9006,
        kRequestImageUpdate = 9007,
        kRequestNoData = 9008,
        kRequestOpenRepository = 9009,
        kRequestNewRepository = 9010,
        kRequestUpdateResponse = 9999,
        kRequestTimeoutMs = 10000
    };

    XJReporterClientInterfaceBase();
    virtual ~XJReporterClientInterfaceBase();

    // Makes sure a connected builder is there, starting it when needed.
    virtual bool Connect(XJProgress* progress) = 0;
    virtual bool IsConnected() = 0;
    // One request; with wait, true when the acknowledgement says success
    // and its payload is then in the reply buffer.
    virtual bool SendPacket(XJIntArray& header, XJUbyteArray& payload, XJProgress* progress,
                            bool waitForAcknowledgement, int timeoutMs) = 0;

    bool SendSituation(XJRGBImage* image, const XJString& title, const XJString& description,
                       const XJString& name, const XJReporterMacroTable& macros,
                       XJProgress* progress);
    bool Send3D(XJZipMemFile* file, const XJString& title, const XJString& description,
                const XJString& name, const XJReporterMacroTable& macros, XJProgress* progress);
    bool SendCommandResult(const XJString& commandText, XJProgress* progress);
    bool Send3DUpdate(XJZipMemFile* file, const XJString& name, const XJReporterMacroTable& macros,
                      XJProgress* progress, bool wait);
    bool SendTable(const XJReporterTableData& table, const XJString& title,
                   const XJString& description, const XJString& name,
                   const XJReporterMacroTable& macros, XJProgress* progress);
    // Never starts the builder: false when it is not connected.
    bool RequestSituationList(XJStringArray& names, XJStringArray& titles, XJProgress* progress);
    bool SendImageUpdate(XJRGBImage* image, const XJString& name,
                         const XJReporterMacroTable& macros, XJProgress* progress);
    bool SendNoDataRequest(XJProgress* progress);
    bool SendOpenRepository(const XJString& path, XJProgress* progress);
    bool SendNewRepositoryFromTemplate(const XJString& text, XJProgress* progress);
    bool SendSituationUpdateResponse(bool ok, XJProgress* progress);

    XJUbyteArray& GetReplyBuffer() { return m_reply; }
    const XJUbyteArray& GetReplyBuffer() const { return m_reply; }

    // The payload pieces, appended at the end of out.
    static void AppendInt(XJUbyteArray& out, int value);
    static void AppendText(XJUbyteArray& out, const XJString& text);
    static void AppendMacros(XJUbyteArray& out, const XJReporterMacroTable& macros);
    static bool AppendImage(XJUbyteArray& out, XJRGBImage* image);
    static bool AppendModel(XJUbyteArray& out, XJZipMemFile* file);
    static void AppendTable(XJUbyteArray& out, const XJReporterTableData& table);
    static void AppendBytes(XJUbyteArray& out, const void* bytes, int count);
    // Title, description and name as texts, then the macro block: how every
    // new situation starts.
    static void AppendSituationTexts(XJUbyteArray& out, const XJString& title,
                                     const XJString& description, const XJString& name,
                                     const XJReporterMacroTable& macros);
    // The eight header words of a request with the payload size.
    static void MakeHeader(XJIntArray& header, int requestCode, int payloadSize);
    // The names and titles of a list reply; false for a reply too short for
    // its count or for any of its texts.
    static bool ReadSituationList(const XJUbyteArray& reply, XJStringArray& names,
                                  XJStringArray& titles);

  protected:
    XJUbyteArray m_reply;

  private:
    bool Request(int code, XJUbyteArray& payload, XJProgress* progress, bool connect, bool wait,
                 int timeoutMs);
};

#endif
