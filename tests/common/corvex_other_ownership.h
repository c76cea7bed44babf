// Another owner and group than the test process's own, for a file the test
// gives them to: as root any ids, else a second group of the user's when
// there is one. False when the process can give a file neither.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <vector>

namespace corvex_test
{
inline bool OtherOwnership(uid_t& uid, gid_t& gid)
{
    if (geteuid() == 0)
    {
        uid = 4321;
        gid = 8765;
        return true;
    }
    std::vector<gid_t> groups(64);
    const int n = getgroups(int(groups.size()), groups.data());
    for (int i = 0; i < n; ++i)
        if (groups[size_t(i)] != getegid())
        {
            uid = geteuid();
            gid = groups[size_t(i)];
            return true;
        }
    return false;
}
} // namespace corvex_test
