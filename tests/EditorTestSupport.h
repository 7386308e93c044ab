// Shared helpers of the editor tests: the designer's dialogs answered by the recorder, and the
// editors' own windows worked by a runner instead of a modal loop.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <functional>
#include <memory>

#include "DesignerTestSupport.h"
#include "designer/DesignerDialogs.h"

// While it lives, every dialog the designer runs is shown without a modal loop and handed to work,
// which works its controls and may close it; a dialog left open is then closed as with Escape.
class TDialogDriver {
 public:
  explicit TDialogDriver(std::function<void(QDialog&)> work) : FWork(std::move(work)) {
    FPrevious = SetDialogRunner([this](QDialog& dialog) {
      ++Runs;
      dialog.setResult(QDialog::Rejected);
      dialog.show();
      if (FWork) FWork(dialog);
      if (dialog.isVisible()) dialog.reject();
      return dialog.result();
    });
  }
  ~TDialogDriver() { SetDialogRunner(std::move(FPrevious)); }
  TDialogDriver(const TDialogDriver&) = delete;
  TDialogDriver& operator=(const TDialogDriver&) = delete;

  int Runs = 0;

 private:
  std::function<void(QDialog&)> FWork;
  TDialogRunner FPrevious;
};

// The recorder answers the designer's dialogs; the real editors are constructed by the tests.
class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto dialogs = std::make_unique<TRecordingDesignerDialogs>();
    Dialogs = dialogs.get();
    FSaved = SetDesignerDialogs(std::move(dialogs));
    Recorded().Shown.clear();
    Recorded().Answers.clear();
  }
  void TearDown() override {
    SetDesignerDialogs(std::move(FSaved));
    Recorded().Shown.clear();
    Recorded().Answers.clear();
  }

  TRecordingDesignerDialogs* Dialogs = nullptr;

 private:
  std::unique_ptr<TDesignerDialogs> FSaved;
};

// The real editors stand behind the recorder's hooks, so nested editors open for real too.
inline TWidgetDesignerDialogs& RealDialogs() {
  static TWidgetDesignerDialogs dialogs;
  return dialogs;
}
