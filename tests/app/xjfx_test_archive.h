// A small XJFx archive on disk for the application tests: one database of
// one triangle in one state, encrypted with the password (none when
// empty), and the given number of cases showing it.
#pragma once

#include <string>

namespace test_xjfx_database_add
{
void WriteLockedModel(const std::string& path, const char* password, int numCases = 0);
}
