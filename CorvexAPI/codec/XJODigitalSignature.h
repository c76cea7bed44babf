// An MD5 digest (RFC 1321) over bytes fed in pieces, with a fixed text mixed
// in last, written as 32 upper-case hexadecimal digits. It tells whether the
// contents are still what the program wrote; anyone holding the program and
// the text can recompute it, so it says nothing about who wrote them.
#ifndef XJODIGITALSIGNATURE_H
#define XJODIGITALSIGNATURE_H

#include "XJOString.h"

struct evp_md_ctx_st;

class XJODigitalSignature
{
  public:
    // The text fed after all contents (may be empty: a plain MD5).
    explicit XJODigitalSignature(const XJString& trailingText);
    virtual ~XJODigitalSignature();
    XJODigitalSignature(const XJODigitalSignature&) = delete;
    XJODigitalSignature& operator=(const XJODigitalSignature&) = delete;

    // Starts the digest on the first call after construction or after a
    // finished signature, then feeds the bytes.
    void Update(const void* data, int length);
    // The text's characters; nothing for a null text.
    void Update(const XJString& text);
    // Feeds the trailing text, finishes the digest and returns its digits;
    // empty when the digest library failed.
    XJString GetSignature();
    // A fresh digest of the text alone, then as GetSignature.
    XJString ComputeSignature(const XJString& text);

  private:
    bool Start();

    XJString m_trailingText;
    evp_md_ctx_st* m_pContext;
    bool m_bStarted;
    bool m_bFailed;
};

#endif
