// The designer's project options say how a new menu meets the viewer's screen, and the new
// project keeps it in its file.
#include <QCheckBox>
#include <QFile>

#include "DesignerTestSupport.h"
#include "designer/ProjectOptionsDialog.h"
#include "designer/ScreenSettingsBox.h"
#include "model/ScreenSettings.h"

TEST_F(DesignerTest, ProjectOptionsSetHowTheMenuMeetsTheScreen) {
  TCDMenuProjectForm dialog;
  EXPECT_EQ(dialog.Options().Screen, TScreenSettings{});
  EXPECT_FALSE(dialog.ScreenBox->EscapeCheck->isEnabled()) << "Escape only matters for a full-screen menu";
  dialog.ScreenBox->FullScreenCheck->setChecked(true);
  EXPECT_TRUE(dialog.ScreenBox->EscapeCheck->isEnabled());
  dialog.ScreenBox->EscapeCheck->setChecked(true);
  dialog.ScreenBox->FitCheck->setChecked(false);
  TScreenSettings kiosk;
  kiosk.Fit = false;
  kiosk.FullScreen = true;
  kiosk.AllowEscape = true;
  EXPECT_EQ(dialog.Options().Screen, kiosk);
  dialog.ScreenBox->FullScreenCheck->setChecked(false);
  EXPECT_FALSE(dialog.Options().Screen.AllowEscape);

  // A new project with them keeps them in its file; one with the defaults stores none.
  TMainForm& form = Start();
  for (const TScreenSettings& screen : {kiosk, TScreenSettings{}}) {
    const QString folder = Folder(screen.FullScreen ? QStringLiteral("Kiosk") : QStringLiteral("Plain"));
    QDir().mkpath(folder);
    TProjectOptions options;
    options.Folder = folder;
    options.Screen = screen;
    Dialogs->Options = {options};
    form.Actions().NewProjectAction->trigger();
    EXPECT_EQ(ScreenSettingsOf(Project), screen);
    EXPECT_FALSE(ProjectChanged);
    QFile file(folder + QStringLiteral("/autorun.mvdsk"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.contains("\"fullScreen\":true"), screen.FullScreen);
    EXPECT_EQ(bytes.contains("MVEX"), !(screen == TScreenSettings{}));
  }
}
