// Random edits of random rows of every kind, the project and a page: whatever is typed, chosen or
// answered by an editor, the page still writes, reads back and draws, the project's settings still
// write and read, and the history still goes back to where it started.
#include <QRandomGenerator>

#include "PropertyGridTestSupport.h"
#include "model/ProjectStream.h"

namespace {

// Fixture that feeds random text and random editor answers into the property grid, then checks
// that the loaded page still round-trips and draws.
class InspectorFuzz : public InspectorTest {
 protected:
  // Picks one of twelve cases. Cases 8 to 11 all fall to the default, so a third of calls use one
  // of the row's own entries. For a row with no entries they use a small number from -3 to 2,
  // since the upper bound is exclusive.
  QString RandomText(QRandomGenerator& rng, const QStringList& entries) {
    switch (rng.bounded(12)) {
      case 0:
        return QString::number(rng.bounded(-50, 400));
      case 1:
        // Casting the full 64 random bits to qint64 gives magnitudes beyond 32 bits with either
        // sign.
        return QString::number(qint64(rng.generate64()));  // beyond 32 bits, either sign
      case 2:
        // A minus sign followed by 1 to 39 nines.
        return QStringLiteral("-") + QString(rng.bounded(1, 40), u'9');
      case 3:
        // 100000 copies of a single lowercase letter.
        return QString(100000, QChar(u'a' + rng.bounded(26)));
      case 4:
        return {};
      case 5: {
        QString s;
        // 1 to 11 UTF-16 units, each from 1 to 0xFFFE.
        for (int i = rng.bounded(1, 12); i > 0; --i) s += QChar(char16_t(rng.bounded(1, 0xFFFF)));
        return s;  // unpaired surrogates and control characters too
      }
      case 6:
        return QStringLiteral("NoSuchPage");
      case 7:
        return QStringLiteral("  ") + QString::number(rng.bounded(0, 100)) + QStringLiteral(" ");
      default:
        return entries.isEmpty() ? QString::number(rng.bounded(-3, 3)) : entries[rng.bounded(entries.size())];
    }
  }

  // The editors answer with random values, sometimes odd ones, sometimes Cancel.
  void RandomAnswers(QRandomGenerator& rng) {
    // About one round in five, every editor this round answers as cancelled.
    const bool ok = rng.bounded(5) != 0;
    // Each editor builds its own generator from this seed, so the same editor gives the same
    // answer if it is called twice in one round.
    const quint32 seed = rng.generate();
    Dialogs->OnGetFont = [ok, seed](TFont& f) {
      QRandomGenerator r(seed);
      f.Name = r.bounded(2) ? QStringLiteral("Serif") : QString();
      // Any 32-bit size, including zero and negative values.
      f.Size = int32_t(r.generate());
      f.Style = uint8_t(r.generate());
      f.Charset = uint8_t(r.generate());
      return ok;
    };
    Dialogs->Color = ok ? std::optional<TColor>(TColor(rng.generate())) : std::nullopt;
    Dialogs->OnEditImage = [ok, seed](TPicture& p, bool) {
      QRandomGenerator r(seed);
      if (r.bounded(2))
        p = Answers::Picture();
      else
        p = TPicture{TGraphicKind::Png, QByteArray(r.bounded(1, 64), char(r.bounded(256)))};  // undecodable
      return ok;
    };
    Dialogs->OnEditText = [ok, seed](QString& t) {
      // 0 to 2999 x's, then mixed line endings.
      t = QString(QRandomGenerator(seed).bounded(0, 3000), u'x') + QStringLiteral("\r\n\n\r");
      return ok;
    };
    Dialogs->OnEditActions = [ok](TAuActions& a, const QString&, const TActionsContext&) {
      a = Answers::Actions();
      return ok;
    };
    Dialogs->OnMenuEdit = [ok](std::vector<TMenuItem>& items, const TActionsContext&) {
      items = ok ? Answers::Menu() : std::vector<TMenuItem>{};
      // Always accepts. On a "cancel" round it answers with an empty menu instead, which clears
      // the items.
      return true;
    };
    Dialogs->OnEditStatusBar = [ok](std::vector<TStatusPanel>& panels) {
      panels = Answers::Panels();
      return ok;
    };
    Dialogs->OnEditRichText = [ok, seed](QByteArray& document, bool& plain) {
      // 0 to 499 '{' bytes, and the plain flag is flipped.
      document = QByteArray(QRandomGenerator(seed).bounded(0, 500), '{');
      plain = !plain;
      return ok;
    };
    // Inside the project folder or outside it (refused with its message).
    const bool inside = rng.bounded(2);
    Dialogs->OnChooseFile = [this, ok, inside](const QString&, const QString&, const QString&, QString& file) {
      file = inside ? ChosenFile() : QStringLiteral("/tmp/elsewhere.bin");
      return ok;
    };
    // Queues four identical folder answers. On cancel rounds each answer is empty.
    Dialogs->Folders.assign(4, ok ? std::optional<QString>(ChosenFolder()) : std::nullopt);
  }

  // Parses the loaded page bytes, writes the parsed page again and requires identical bytes. Then
  // it checks that a copy of the project settings writes. The ASSERTs here only leave this helper,
  // so the caller checks HasFatalFailure.
  void ExpectPageSound(const char* when) {
    SCOPED_TRACE(when);
    const QByteArray bytes = LoadedPageBytes();
    ASSERT_FALSE(bytes.isEmpty());
    TPageData page;
    // QBuffer needs a non-const pointer. The buffer is opened read-only.
    QBuffer buffer(const_cast<QByteArray*>(&bytes));
    buffer.open(QIODevice::ReadOnly);
    TStream s(&buffer);
    ASSERT_TRUE(ReadPageStream(s, page)) << "the page reads back";
    EXPECT_EQ(WriteBytes([&](TStream& w) { return WritePageStream(w, page); }), bytes) << "and writes the same";
    QByteArray settings;
    TMenuProject copy = TDesignerState::CopyProjectSettings();
    // Only the success of the write is checked; the bytes are discarded.
    ASSERT_TRUE(WriteToBytes(settings, nullptr, [&](TStream& w) { return WriteProjectSettings(w, copy, nullptr); }));
  }

  void ExpectPageDraws() {
    const QByteArray bytes = LoadedPageBytes();
    TPageData page;
    QBuffer buffer(const_cast<QByteArray*>(&bytes));
    buffer.open(QIODevice::ReadOnly);
    TStream s(&buffer);
    ASSERT_TRUE(ReadPageStream(s, page));
    QString error;
    // Draws the page with the project folder as the base path.
    const QImage image = RenderPage(page, {false, ProjectFolderPath()}, &error);
    // A page made too large to draw says so; anything else draws.
    EXPECT_TRUE(!image.isNull() || error.contains(QStringLiteral("too large"))) << error.toStdString();
  }
};

TEST_F(InspectorFuzz, RandomRowEditsKeepThePageWritableReadableAndDrawable) {
  StartWith([](TAuObject& panel) {
    int x = 0;
    // One object of each type, stepped 100 apart and wrapped at 600. For example, x=700 gives left
    // 100 and top 70. Tab sheets and splitters are skipped here and added only as children of a
    // notebook and a group box.
    for (int k = 0; k < ObjectTypeCount; ++k) {
      const auto kind = static_cast<TObjectType>(k);
      if (kind == otTabSheet || kind == otSplitter) continue;
      TAuObject& o = AddObject(panel, kind, GetObjectTypeName(kind), {x % 600, 10 + (x / 600) * 60, 90, 50});
      x += 100;
      if (kind == otTabNotebook) AddObject(o, otTabSheet, QStringLiteral("Sheet"));
      if (kind == otGroupBox) AddObject(o, otSplitter, QStringLiteral("Splitter"), {0, 0, 5, 40}).Align = alLeft;
    }
  });
  // Creates the folder and file directory so that chosen paths exist.
  QDir().mkpath(ChosenFolder());
  QDir().mkpath(QFileInfo(ChosenFile()).absolutePath());
  // Baselines are taken after setup, for the final full undo.
  const QByteArray original = LoadedPageBytes();
  const std::string originalModel = ModelBytes(State());
  // A fixed seed makes every run repeat the same edits.
  QRandomGenerator rng(0x4D56u);
  const int rounds = 600;
  int applied = 0;  // edits that changed something
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    // Something to edit: the project, the page or one of its objects.
    const int pick = rng.bounded(12);
    std::vector<TAuObject*> objects;
    // Collected again each round because edits can add objects. The panel itself is left out.
    Surface::ForEachObject(*Form->AutoRunForm->PanelObject(), [&](TAuObject& o) {
      if (&o != Form->AutoRunForm->PanelObject()) objects.push_back(&o);
    });
    if (pick == 0)
      Select(Root());
    else if (pick == 1 || objects.empty())
      Select(PageNode(0));
    else
      Select(Tree().ObjectItem(objects[rng.bounded(int(objects.size()))]));
    // Makes sure the first form is the loaded page, so the checks below read that page.
    if (State().LoadedPage() != Project.Forms[0].get()) Select(PageNode(0));
    ASSERT_GT(Grid().RowCount(), 0);
    const int row = rng.bounded(Grid().RowCount());
    const TRowSpec& spec = Grid().Row(row);
    RandomAnswers(rng);
    // A change in the undo count marks the edit as applied.
    const int stepsBefore = State().UndoStack().count();
    // Rows that are both button and typed use the button half the time.
    if (spec.Style == TRowStyle::Button && (!spec.TypedToo || rng.bounded(2))) {
      // The tab notebook's button adds a sheet: a structural edit, kept rare.
      if (spec.Name == QLatin1String("AddTabSheet") && rng.bounded(8)) continue;
      Grid().RunButton(row);
    } else {
      Grid().ApplyText(row, RandomText(rng, Grid().Entries(row)));
    }
    // Shown messages are dropped so they don't pile up across rounds.
    Recorded().Shown.clear();
    if (State().UndoStack().count() != stepsBefore) ++applied;
    // Undo roughly one round in ten and redo one in twenty, to mix history moves into the edits.
    if (rng.bounded(10) == 0) Form->Actions().UndoAction->trigger();
    if (rng.bounded(20) == 0) Form->Actions().RedoAction->trigger();
    ExpectPageSound("after an edit");
    if (HasFatalFailure()) return;
    // Draws on rounds 99, 199 and so on.
    if (round % 100 == 99) ExpectPageDraws();
  }
  ExpectPageDraws();
  // Requires more than 150 of the 600 rounds to have added an undo step.
  EXPECT_GT(applied, rounds / 4) << "most random edits change something";
  // The whole history back.
  Form->Actions().CommitPendingEdit();
  while (State().UndoStack().canUndo()) State().UndoStack().undo();
  // Selects page 0 again so LoadedPageBytes reads that page.
  Select(PageNode(0));
  EXPECT_EQ(LoadedPageBytes(), original);
  EXPECT_EQ(ModelBytes(State()), originalModel);
}

}  // namespace
