#include "app/ProgramStart.h"

#include <QApplication>

#include "model/Globals.h"
#include "objects/WidgetMessages.h"
#include "player/AutoRunForm.h"
#include "player/BundleStart.h"
#include "player/MediaEngines.h"
#include "player/PageGrab.h"
#include "player/Startup.h"
#include "render/PictureDecode.h"
#include "render/StockFonts.h"

int PrepareProgram(int& argc, char** argv, bool canDesign) {
  PrepareProcess(argc, argv, canDesign);
  const TBundleStart bundle = PrepareBundle();
  if (!bundle.Damaged.isEmpty()) return ReportDamagedBundle(bundle, argc, argv);
  return -1;
}

void InitProgram(bool canDesign) {
  InitProcessState(QCoreApplication::applicationFilePath(), canDesign);
  InstallGuiMessages();
  InitPictureDecoding();
  RegisterStockFonts();
  // Media, PDF, web and Flash engines live in plugins loaded when a page first needs one; this only
  // says where to find them.
  InstallMediaEngines();
}

int RunPlayerProgram(const QStringList& arguments) {
  if (!StartPlayer()) {
    ResetProject(false);
    return 1;
  }
  int status = 0;
  // The loop runs while the main page is open; with none (an exit during the start, a failed
  // login, a project without pages) the player ends at once instead of waiting for nothing.
  if (auto mainPage = RunPlayerStart()) {
    StartPageGrabs(mainPage.get());
    status = QApplication::exec();
  }
  FinishRun(arguments);
  return status;
}
