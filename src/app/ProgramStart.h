// The start the two programs share: the designer program (which also plays under any other name)
// and the player program that built menus are copies of.
#pragma once

#include <QStringList>

struct TBundleStart;

// Before the application exists: diagnostics, runtime folder and graphics sharing, and a
// self-contained menu's runtime beside the program, checked and its parts set up. Returns the exit
// status when the program must end here (a damaged runtime, already reported), else -1.
int PrepareProgram(int& argc, char** argv, bool canDesign);

// Once the application exists: the run mode and process state (designing only when canDesign and
// the program is named for it), messages, picture decoding, fonts and where the engines are.
void InitProgram(bool canDesign);

// The player's run: the project appended to this program, its first page, the event loop, the end.
int RunPlayerProgram(const QStringList& arguments);
