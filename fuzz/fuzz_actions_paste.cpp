// Pasting a "Menuvia8Actions" block into the actions editor: arbitrary clipboard bytes go through
// the editor's own paste (block, count, records, list rows), then the last pasted action is shown
// in the editor's fields and the list is copied out again. What could be read is pasted and
// nothing else; nothing may crash, hang or grow without bound.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "designer/ActionsForm.h"
#include "model/Actions.h"
#include "model/ClipboardBlock.h"
#include "model/Messages.h"
#include "render/PictureDecode.h"

namespace {
class TSilentMessages : public TMessages {
 public:
  int Show(const TMessage& message) override { return message.DefaultButton; }
};

TActionsForm* Form() {
  static TActionsForm* form = [] {
    TActionsContext context;
    context.PageNames = {QStringLiteral("Main"), QStringLiteral("Second")};
    context.TextNames = {QStringLiteral("Label1")};
    context.ImageNames = {QStringLiteral("Image1")};
    return new TActionsForm(context);
  }();
  return form;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_actions_paste";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  InitPictureDecoding();
  SetMessages(std::make_unique<TSilentMessages>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TActionsForm& form = *Form();
  form.ActionList->clear();
  form.ShowActions(TAuActions{{TAuAction{ctExit}}});
  auto* mime = new QMimeData;
  mime->setData(ClipboardFormats::Actions, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  QGuiApplication::clipboard()->setMimeData(mime);
  form.PasteClick();
  const int count = form.Count();
  // Every pasted action took at least its smallest stored size.
  if (count < 1 || qint64(count - 1) * ActionSizes::MinAction > qint64(size)) __builtin_trap();
  if (count > 1) {
    form.ActionList->clearSelection();
    form.ActionList->setCurrentItem(form.ActionList->topLevelItem(count - 1));
    form.ActionList->topLevelItem(count - 1)->setSelected(true);
  }
  TAuActions out;
  form.ListToActions(out);
  return 0;
}
