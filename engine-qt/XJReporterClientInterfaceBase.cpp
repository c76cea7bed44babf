/*
 * Turns captures and repository requests for the report builder into little-endian payloads and
 * hands them, with an eight-word header, to the virtual SendPacket. A sending method appends its
 * pieces to a local payload in a fixed order; Request then checks the connection, measures the
 * finished payload for the header and sends it. The append functions are static and work only on
 * the array passed in. What stays between calls is m_reply, from which RequestSituationList parses
 * the answer. A null image or model ends the method before a packet goes out.
 */
#include "XJReporterClientInterfaceBase.h"

#include "XJOStringArray.h"
#include "XJORGBImage.h"
#include "XJOZipArchive.h"
#include "XJReporterTables.h"

#include <cstring>
#include <string>

namespace xj_reporter_client_base
{
const int kMagic1 = 0x14A28DAE;
const int kMagic2 = 0x2B54012D;
const int kRequestType = 2;

// A text is as many 16-bit units as the string has bytes, each byte in
// the low half.
int TextBytes(const XJString& text)
{
    // A four-byte count, then two bytes per unit: "abc" takes 4 + 6 = 10. AppendMacros and
    // AppendTable add these sizes up before they write, so this must stay in step with AppendText.
    return 4 + 2 * text.GetLength();
}
// Room for count more bytes at the end, growing the capacity by doubling
// (the array's own resize is exact); null when memory runs out, and the
// payload then stays as it was.
uint8_t* Grow(XJUbyteArray& out, int count)
{
    const int at = out.GetNumItems();
    // Summed in 64 bits, so that a payload near the int limit is refused below instead of wrapping
    // to a negative size.
    const int64_t needed = int64_t(at) + count;
    if (needed > 0x7fffffff)
        return nullptr;
    if (needed > out.GetNumAllocated())
    {
        // With 100 bytes allocated and 90 used, 30 more need 120 and the capacity becomes 200; 200
        // more need 290, which is over the double, so exactly 290 is taken. Exact size is also the
        // fallback when doubling would pass the int limit.
        int64_t capacity = int64_t(out.GetNumAllocated()) * 2;
        if (capacity < needed)
            capacity = needed;
        if (capacity > 0x7fffffff)
            capacity = needed;
        if (!out.Resize(int(capacity), -1, false))
            return nullptr;
    }
    // Writing the last new item brings the item count up to needed. The data pointer is taken only
    // after this, because growing may have moved the bytes.
    out.SetGrow(int(needed) - 1, 0);
    return out.GetData() + at;
}
} // namespace xj_reporter_client_base

XJReporterClientInterfaceBase::XJReporterClientInterfaceBase() : XJErrorBase(false) {}

XJReporterClientInterfaceBase::~XJReporterClientInterfaceBase() = default;

void XJReporterClientInterfaceBase::AppendBytes(XJUbyteArray& out, const void* bytes, int count)
{
    using namespace xj_reporter_client_base;
    // Needed for zero as well as for negative counts: with nothing to add, Grow would set the last
    // byte already in the payload to 0.
    if (count <= 0)
        return;
    uint8_t* d = Grow(out, count);
    if (d)
        std::memcpy(d, bytes, size_t(count));
}

void XJReporterClientInterfaceBase::AppendInt(XJUbyteArray& out, int value)
{
    // Shifting the unsigned form gives the same four bytes on any host, low byte first: 9001
    // (0x2329) becomes 29 23 00 00, and -1 becomes FF FF FF FF.
    const uint32_t v = uint32_t(value);
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    AppendBytes(out, b, 4);
}

void XJReporterClientInterfaceBase::AppendText(XJUbyteArray& out, const XJString& text)
{
    using namespace xj_reporter_client_base;
    const int n = text.GetLength();
    AppendInt(out, n);
    // An empty text is its zero count alone. Going on to Grow with 0 would overwrite the last byte
    // of that count.
    if (n <= 0)
        return;
    uint8_t* d = Grow(out, 2 * n);
    if (!d)
        return;
    // Read as unsigned char, so a byte above 0x7F keeps its value 128 to 255. "ab" ends up as 02
    // 00 00 00 61 00 62 00.
    const unsigned char* s = reinterpret_cast<const unsigned char*>(~text);
    for (int i = 0; i < n; ++i)
    {
        d[2 * i] = s[i];
        d[2 * i + 1] = 0;
    }
}

void XJReporterClientInterfaceBase::AppendMacros(XJUbyteArray& out,
                                                 const XJReporterMacroTable& macros)
{
    using namespace xj_reporter_client_base;
    const XJStringArray& names = macros.GetNames();
    const XJStringArray& values = macros.GetValues();
    const int count = macros.GetCount();
    // Starts at 4 for the entry count. The size written in front covers the count and the texts
    // but not itself: one macro "A" = "12" gives 4 + 6 + 8 = 18, and the block takes 22 bytes in
    // the payload.
    int size = 4;
    for (int i = 0; i < count; ++i)
        size += TextBytes(names[i]) + TextBytes(values[i]);
    AppendInt(out, size);
    AppendInt(out, count);
    for (int i = 0; i < count; ++i)
    {
        AppendText(out, names[i]);
        AppendText(out, values[i]);
    }
}

bool XJReporterClientInterfaceBase::AppendImage(XJUbyteArray& out, XJRGBImage* image)
{
    if (!image)
        return false;
    // Multiplied in 64 bits, since width times height times pixel size can pass the int range. A
    // 640 x 480 image with 3 bytes per pixel gives 921600. The 16 bytes held back leave room for
    // the three ints written before the pixels.
    const int64_t bytes =
        int64_t(image->GetWidth()) * image->GetHeight() * image->GetBytesPerPixel();
    if (bytes < 0 || bytes > 0x7fffffff - 16)
        return false;
    AppendInt(out, image->GetWidth());
    AppendInt(out, image->GetHeight());
    AppendInt(out, int(bytes));
    AppendBytes(out, image->GetDataConst(), int(bytes));
    return true;
}

bool XJReporterClientInterfaceBase::AppendModel(XJUbyteArray& out, XJZipMemFile* file)
{
    if (!file)
        return false;
    const size_t length = file->GetLength();
    // Tested while still a size_t: the casts to int below are exact only because larger lengths
    // have been turned away here.
    if (length > size_t(0x7fffffff - 16))
        return false;
    AppendInt(out, int(length));
    AppendBytes(out, file->GetData(), int(length));
    return true;
}

void XJReporterClientInterfaceBase::AppendTable(XJUbyteArray& out, const XJReporterTableData& table)
{
    using namespace xj_reporter_client_base;
    const int rows = table.GetRowCount();
    const int columns = table.GetColumnCount();
    // Starts at 8 for the row and column counts, and again leaves out the size field itself. This
    // loop must count what the writing loop below produces: for two columns and the rows "a","b"
    // and "c" it is 8 + 6 + 6 + 6 + 4 = 30, the last 4 being the count of the missing cell.
    int size = 8;
    for (int r = 0; r < rows; ++r)
    {
        const XJStringArray* row = table.GetRow(r);
        for (int c = 0; c < columns; ++c)
            size += c < row->GetNumItems() ? TextBytes((*row)[c]) : 4;
    }
    AppendInt(out, size);
    AppendInt(out, rows);
    AppendInt(out, columns);
    // A short row is padded with empty cells: the builder reads columns
    // cells per row, whatever the row holds.
    for (int r = 0; r < rows; ++r)
    {
        const XJStringArray* row = table.GetRow(r);
        // The width comes from the first row, so cells a later row holds beyond it are not sent.
        for (int c = 0; c < columns; ++c)
            AppendText(out, c < row->GetNumItems() ? (*row)[c] : XJString());
    }
}

void XJReporterClientInterfaceBase::AppendSituationTexts(XJUbyteArray& out, const XJString& title,
                                                         const XJString& description,
                                                         const XJString& name,
                                                         const XJReporterMacroTable& macros)
{
    // The order is part of the packet format. SendSituation, Send3D and SendTable append their
    // image, model or table right after this block.
    AppendText(out, title);
    AppendText(out, description);
    AppendText(out, name);
    AppendMacros(out, macros);
}

void XJReporterClientInterfaceBase::MakeHeader(XJIntArray& header, int requestCode, int payloadSize)
{
    using namespace xj_reporter_client_base;
    // Emptied first, so a reused array still ends up with exactly eight words. Only the fourth
    // (request code) and the last (payload size) differ between requests.
    header.SetSize(0);
    for (int word : {kMagic1, kMagic2, kRequestType, requestCode, 0, 1, -1, payloadSize})
        header.Add(word);
}

bool XJReporterClientInterfaceBase::Request(int code, XJUbyteArray& payload, XJProgress* progress,
                                            bool connect, bool wait, int timeoutMs)
{
    // With connect the builder may be started; without it the connection is only tested, which
    // also catches one lost while the caller was building the payload.
    if (connect ? !Connect(progress) : !IsConnected())
        return false;
    XJIntArray header;
    // The payload size is taken here, so nothing may be appended to the payload after this call.
    MakeHeader(header, code, payload.GetNumItems());
    return SendPacket(header, payload, progress, wait, timeoutMs);
}

bool XJReporterClientInterfaceBase::SendSituation(XJRGBImage* image, const XJString& title,
                                                  const XJString& description, const XJString& name,
                                                  const XJReporterMacroTable& macros,
                                                  XJProgress* progress)
{
    // Connecting comes first, so that no image is copied into a payload when there is no builder
    // to take it.
    if (!Connect(progress))
        return false;
    XJUbyteArray payload;
    AppendSituationTexts(payload, title, description, name, macros);
    if (!AppendImage(payload, image))
        return false;
    return Request(kRequestSituation, payload, progress, false, true, kRequestTimeoutMs);
}

bool XJReporterClientInterfaceBase::Send3D(XJZipMemFile* file, const XJString& title,
                                           const XJString& description, const XJString& name,
                                           const XJReporterMacroTable& macros, XJProgress* progress)
{
    if (!Connect(progress))
        return false;
    XJUbyteArray payload;
    AppendSituationTexts(payload, title, description, name, macros);
    // A refused model may follow texts already in the payload, but the payload is local and is
    // dropped with this return.
    if (!AppendModel(payload, file))
        return false;
    return Request(kRequest3D, payload, progress, false, true, kRequestTimeoutMs);
}

bool XJReporterClientInterfaceBase::SendCommandResult(const XJString& commandText,
                                                      XJProgress* progress)
{
    XJUbyteArray payload;
    AppendText(payload, commandText);
    // The payload is small, so it is built first and the connecting is left to Request.
    return Request(kRequestCommand, payload, progress, true, true, kRequestTimeoutMs);
}

bool XJReporterClientInterfaceBase::Send3DUpdate(XJZipMemFile* file, const XJString& name,
                                                 const XJReporterMacroTable& macros,
                                                 XJProgress* progress, bool wait)
{
    if (!Connect(progress))
        return false;
    XJUbyteArray payload;
    // An update carries only the name and the macros before the model, without title and
    // description. Whether to wait for the acknowledgement is the caller's choice.
    AppendText(payload, name);
    AppendMacros(payload, macros);
    if (!AppendModel(payload, file))
        return false;
    return Request(kRequest3DUpdate, payload, progress, false, wait, kRequestTimeoutMs);
}

bool XJReporterClientInterfaceBase::SendTable(const XJReporterTableData& table,
                                              const XJString& title, const XJString& description,
                                              const XJString& name,
                                              const XJReporterMacroTable& macros,
                                              XJProgress* progress)
{
    if (!Connect(progress))
        return false;
    XJUbyteArray payload;
    AppendSituationTexts(payload, title, description, name, macros);
    AppendTable(payload, table);
    return Request(kRequestTable, payload, progress, false, true, kRequestTimeoutMs);
}

bool XJReporterClientInterfaceBase::RequestSituationList(XJStringArray& names,
                                                         XJStringArray& titles,
                                                         XJProgress* progress)
{
    XJUbyteArray payload;
    // The request has an empty payload. It must wait, because the list is read from m_reply, which
    // holds the acknowledgement's payload only after a successful wait.
    if (!Request(kRequestSituationList, payload, progress, false, true, kRequestTimeoutMs))
        return false;
    return ReadSituationList(m_reply, names, titles);
}

bool XJReporterClientInterfaceBase::ReadSituationList(const XJUbyteArray& reply,
                                                      XJStringArray& names, XJStringArray& titles)
{
    const uint8_t* data = reply.GetData();
    const int size = reply.GetNumItems();
    int pos = 0;
    auto readInt = [&](int& value)
    {
        // pos never passes size, so the difference cannot be negative. A failed read leaves pos
        // and value as they were.
        if (size - pos < 4)
            return false;
        value = int32_t(uint32_t(data[pos]) | uint32_t(data[pos + 1]) << 8 |
                        uint32_t(data[pos + 2]) << 16 | uint32_t(data[pos + 3]) << 24);
        pos += 4;
        return true;
    };
    auto readText = [&](XJString& text)
    {
        int n = 0;
        // Compared by halving what is left rather than doubling n, which could overflow for a huge
        // count. With 10 bytes left at most 5 units pass.
        if (!readInt(n) || n < 0 || n > (size - pos) / 2)
            return false;
        // The reverse of AppendText: a unit with a zero high byte gives back its low byte, and one
        // outside that range stays '?'.
        std::string bytes(size_t(n), '?');
        for (int i = 0; i < n; ++i)
            if (data[pos + 2 * i + 1] == 0)
                bytes[size_t(i)] = char(data[pos + 2 * i]);
        pos += 2 * n;
        text = XJString(bytes.c_str());
        return true;
    };
    int count = 0;
    if (!readInt(count))
        return false;
    // Read whole before anything is appended: a reply that runs past its
    // end gives no half list.
    XJStringArray readNames, readTitles;
    // No memory is set aside for count. An entry takes at least 8 bytes, so an overlarge count
    // soon fails in readText. A count of zero or less adds nothing and gives true.
    for (int i = 0; i < count; ++i)
    {
        XJString name, title;
        if (!readText(name) || !readText(title))
            return false;
        readNames.Add(name);
        readTitles.Add(title);
    }
    // Both lists are extended, not replaced: what the caller already had in them stays in front.
    for (int i = 0; i < readNames.GetNumItems(); ++i)
    {
        names.Add(readNames[i]);
        titles.Add(readTitles[i]);
    }
    return true;
}

bool XJReporterClientInterfaceBase::SendImageUpdate(XJRGBImage* image, const XJString& name,
                                                    const XJReporterMacroTable& macros,
                                                    XJProgress* progress)
{
    if (!Connect(progress))
        return false;
    XJUbyteArray payload;
    AppendText(payload, name);
    AppendMacros(payload, macros);
    if (!AppendImage(payload, image))
        return false;
    return Request(kRequestImageUpdate, payload, progress, false, true, kRequestTimeoutMs);
}

bool XJReporterClientInterfaceBase::SendNoDataRequest(XJProgress* progress)
{
    XJUbyteArray payload;
    // The header still goes out, with payload size 0. The timeout is -1 here instead of
    // kRequestTimeoutMs; SendPacket gives it its meaning.
    return Request(kRequestNoData, payload, progress, true, true, -1);
}

bool XJReporterClientInterfaceBase::SendOpenRepository(const XJString& path, XJProgress* progress)
{
    XJUbyteArray payload;
    AppendText(payload, path);
    return Request(kRequestOpenRepository, payload, progress, true, true, kRequestTimeoutMs);
}

bool XJReporterClientInterfaceBase::SendNewRepositoryFromTemplate(const XJString& text,
                                                                  XJProgress* progress)
{
    XJUbyteArray payload;
    AppendText(payload, text);
    // Sent without waiting for the acknowledgement, so true does not tell that the builder has
    // made the repository.
    return Request(kRequestNewRepository, payload, progress, true, false, kRequestTimeoutMs);
}

bool XJReporterClientInterfaceBase::SendSituationUpdateResponse(bool ok, XJProgress* progress)
{
    if (!IsConnected() && !progress)
        Connect(nullptr);
    XJUbyteArray payload;
    // The answer is a single byte, 1 or 0, not a four-byte int like the other numbers in the
    // payloads.
    const uint8_t byte = ok ? 1 : 0;
    AppendBytes(payload, &byte, 1);
    XJIntArray header;
    MakeHeader(header, kRequestUpdateResponse, payload.GetNumItems());
    return SendPacket(header, payload, progress, false, kRequestTimeoutMs);
}
