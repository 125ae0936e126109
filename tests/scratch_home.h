// The test's own scratch home (scratch_home.cpp): every test runs with HOME,
// the XDG folders and TMPDIR in a folder made for it and removed after it.
#pragma once

#include <string>

// A fresh folder keldrum-<name>-XXXXXX in the test's temporary folder; ""
// when it cannot be made.
std::string MakeTempFolder(const char* name);
