/*
 * Computes an MD5 through the OpenSSL digest calls, starting it lazily when the first piece
 * arrives. Update feeds pieces, and GetSignature adds the trailing text, finishes and resets the
 * two flags so the same context can serve again. A failure is remembered until then.
 */
#include "XJODigitalSignature.h"

#include <openssl/evp.h>

#include <cstdio>

XJODigitalSignature::XJODigitalSignature(const XJString& trailingText)
    : m_trailingText(trailingText), m_pContext(EVP_MD_CTX_new()), m_bStarted(false),
      m_bFailed(false)
{
}

XJODigitalSignature::~XJODigitalSignature()
{
    EVP_MD_CTX_free(m_pContext);
}

bool XJODigitalSignature::Start()
{
    if (m_bStarted)
        return !m_bFailed;
    m_bStarted = true;
    m_bFailed = !m_pContext || EVP_DigestInit_ex(m_pContext, EVP_md5(), nullptr) != 1;
    return !m_bFailed;
}

void XJODigitalSignature::Update(const void* data, int length)
{
    // Start comes first in the test, so even an empty piece opens the digest.
    if (!Start() || !data || length <= 0)
        return;
    if (EVP_DigestUpdate(m_pContext, data, static_cast<size_t>(length)) != 1)
        m_bFailed = true;
}

void XJODigitalSignature::Update(const XJString& text)
{
    if (!text.IsNull())
        Update(~text, text.GetLength());
    else
        Start();
}

XJString XJODigitalSignature::GetSignature()
{
    Update(m_trailingText);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    const bool ok = !m_bFailed && EVP_DigestFinal_ex(m_pContext, digest, &size) == 1 &&
                    size == 16;
    // A finished context cannot take more bytes: the next Update starts a
    // new digest instead of feeding a spent one.
    m_bStarted = false;
    m_bFailed = false;
    if (!ok)
        return XJString("");
    // Two digits per byte plus the final zero; each write overwrites the zero left by the one
    // before.
    char text[33];
    for (unsigned int i = 0; i < 16; ++i)
        std::snprintf(text + 2 * i, 3, "%02X", digest[i]);
    return XJString(text);
}

XJString XJODigitalSignature::ComputeSignature(const XJString& text)
{
    // Clearing the flags makes the next Update initialise the context again, dropping bytes fed
    // earlier.
    m_bStarted = false;
    m_bFailed = false;
    Update(text);
    return GetSignature();
}
