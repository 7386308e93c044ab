// Where the programs under test and the fuzz seeds live. The paths are compiled into one generated
// source in the build folder, so every other test source stays independent of that folder.
#pragma once

#include <QString>

namespace TestPaths {
QString MenuviaBinary();
QString PlayerBinary();  // the player program built menus are copies of
QString CliBinary();
QString SeedDir();
QString SourceDir();  // the checkout: the demo project, the test scripts
// Test documents kept in git (tests/data).
QString DataDir();
}  // namespace TestPaths
