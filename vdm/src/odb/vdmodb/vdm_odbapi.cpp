/* vdm_odbapi.cpp - the default backend: this build carries no output
 * database library, so nothing can be opened or upgraded. */
#include "vdmodb/vdm_odbapi.h"

#include <stdio.h>

namespace vdm_odbapi
{
namespace
{
Exception notBuilt(const std::string& path)
{
    char text[1200];
    snprintf(text, sizeof text, "Cannot open file %s: output database support not built",
             path.c_str());
    return Exception(text);
}

class NoBackend : public Backend
{
  public:
    Database* open(const std::string& path, bool, bool) override { throw notBuilt(path); }
    bool isUpgradeRequired(const std::string&) override { return false; }
    void upgrade(const std::string& oldPath, const std::string&) override
    {
        throw notBuilt(oldPath);
    }
};

NoBackend noBackend;
Backend* current = &noBackend;
} // namespace

Backend& backend()
{
    return *current;
}

void setBackend(Backend* b)
{
    current = b ? b : &noBackend;
}
} // namespace vdm_odbapi
