// The player program: what a built menu is a copy of. It holds the player alone, without the
// designer and the build, so a menu carries only what it runs.
#include <QApplication>

#include "app/ProgramStart.h"

int main(int argc, char* argv[]) {
  if (const int status = PrepareProgram(argc, argv, false); status >= 0) return status;
  QApplication app(argc, argv);
  InitProgram(false);
  return RunPlayerProgram(QCoreApplication::arguments());
}
