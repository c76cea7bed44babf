/* vdm_odbapi.h - the small interface through which the kit reaches an
 * output-database library. The library itself is not part of this build:
 * the reader is written against these abstract classes, and a backend
 * installed with vdm_odbapi::setBackend provides them. The default backend
 * has no database support, so every open and upgrade throws.
 */
#ifndef VDM_ODBAPI_H
#define VDM_ODBAPI_H

#include <string>

namespace vdm_odbapi
{
/* The one exception type the database library throws; its message may be
   empty. */
class Exception
{
public:
    explicit Exception(std::string message = std::string()) : m_message(std::move(message)) {}
    const std::string& message() const { return m_message; }

private:
    std::string m_message;
};

/* An open database: only what the reader asks of it. */
class Database
{
public:
    virtual ~Database() = default;
    /* the job data's version text; empty when the database gives none */
    virtual std::string version() = 0;
    /* the database is given back to its backend; the object may go */
    virtual void close() = 0;
};

class Backend
{
public:
    virtual ~Backend() = default;
    /* once per process before the first open or upgrade; 0 on success */
    virtual int initialize() { return 0; }
    virtual void finalize() {}
    /* the database stays owned by the backend until its close() */
    virtual Database* open(const std::string& path, bool readOnly, bool secondFlag) = 0;
    virtual bool isUpgradeRequired(const std::string& path) = 0;
    virtual void upgrade(const std::string& oldPath, const std::string& newPath) = 0;
};

/* the backend in use; never null */
Backend& backend();
/* null puts the default (no database support) back */
void setBackend(Backend* b);
} // namespace vdm_odbapi

#endif
