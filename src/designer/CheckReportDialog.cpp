/*
 * Shows the problems found before a build. Each TCheckProblem becomes one row with its kind, text
 * and location columns, and a detail label under the list shows the full line of the current row.
 * A summary counts errors and warnings, and Build Anyway and Cancel map to accept and reject.
 * Column and dialog widths are fitted to the screen the dialog opens on.
 */
#include "designer/CheckReportDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "designer/DialogButtons.h"

TCheckReportDialog::TCheckReportDialog(const std::vector<TCheckProblem>& problems, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CheckReportDialog"));
  setWindowTitle(CheckTexts::Caption);
  auto* intro = new QLabel(CheckTexts::Intro, this);
  intro->setWordWrap(true);

  List = new QTreeWidget(this);
  List->setObjectName(QStringLiteral("ProblemList"));
  List->setAccessibleName(QStringLiteral("Problems"));
  List->setRootIsDecorated(false);
  List->setAlternatingRowColors(true);
  // What is wrong first; where it is after.
  List->setHeaderLabels({QStringLiteral("Kind"), QStringLiteral("Problem"), QStringLiteral("Page"),
                         QStringLiteral("Object"), QStringLiteral("Event"), QStringLiteral("Action")});
  const QIcon error = style()->standardIcon(QStyle::SP_MessageBoxCritical);
  const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  const QIcon note = style()->standardIcon(QStyle::SP_MessageBoxInformation);
  int errors = 0;
  for (const TCheckProblem& p : problems) {
    const bool isError = p.Severity == TCheckSeverity::Error;
    const bool isNote = p.Severity == TCheckSeverity::Note;
    // Anything that is not an error counts as a warning in the summary, notes included: with 3
    // problems, 1 error and 1 note, it reads "1 error(s), 2 warning(s)".
    errors += isError ? 1 : 0;
    // Errors and notes keep their own kind. Other problems show "Accessibility" when they come
    // from that section and "Warning" otherwise, but still get the warning icon.
    const QString kind = isError                                     ? QStringLiteral("Error")
                         : isNote                                    ? QStringLiteral("Note")
                         : p.Section == TCheckSection::Accessibility ? QStringLiteral("Accessibility")
                                                                     : QStringLiteral("Warning");
    auto* item = new QTreeWidgetItem(List, {kind, p.Text, p.Page, p.Object, p.Event, p.Action});
    item->setIcon(0, isError ? error : isNote ? note : warning);
    // Every column except the kind gets its full text as a tool tip, since capped widths can cut
    // the text off.
    for (int c = 1; c < 6; ++c) item->setToolTip(c, item->text(c));
  }
  // Every column in sight on the screen the dialog opens on: the where-columns up to a cap, the
  // problem's text taking what is left (the whole line shows below the list and as a tool tip).
  const int screenWidth = (parent ? parent->screen() : screen())->availableGeometry().width();
  // Uses 90% of the available screen width, but never less than 640: a 1920-pixel screen gives
  // 1728.
  const int width = std::max(640, screenWidth * 9 / 10);
  // The running total starts with both frame edges, the scroll bar width and 40 pixels of slack.
  int used = 2 * List->frameWidth() + List->verticalScrollBar()->sizeHint().width() + 40;
  for (int c : {0, 2, 3, 4, 5}) {
    List->resizeColumnToContents(c);
    // Each column fits its content up to a cap: 120 for the kind, width/7 for the others (246 at
    // width 1728).
    List->setColumnWidth(c, std::min(List->columnWidth(c), c == 0 ? 120 : width / 7));
    used += List->columnWidth(c);
  }
  List->resizeColumnToContents(1);
  // The problem column takes what is left, at least 160 and at most its content width. With width
  // 1728, used 900 and content 1200, it gets 828.
  List->setColumnWidth(1, std::clamp(width - used, 160, std::max(160, List->columnWidth(1))));
  List->header()->setStretchLastSection(true);

  Detail = new QLabel(this);
  Detail->setObjectName(QStringLiteral("ProblemDetail"));
  Detail->setWordWrap(true);
  Detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QStringList lines;
  for (const TCheckProblem& p : problems) lines << p.Line();
  // The lines are captured by value, and rows were added in problem order, so a row's index picks
  // its line. A null item gives -1, and value() returns an empty string for it.
  connect(List, &QTreeWidget::currentItemChanged, this, [this, lines](QTreeWidgetItem* item) {
    Detail->setText(lines.value(item ? List->indexOfTopLevelItem(item) : -1));
  });
  // Selecting the first row fills the detail label as soon as the dialog opens.
  if (List->topLevelItemCount() > 0) List->setCurrentItem(List->topLevelItem(0));

  auto* summary =
      new QLabel(QStringLiteral("%1 error(s), %2 warning(s)").arg(errors).arg(int(problems.size()) - errors), this);
  // Cancel is the default: a project with problems is not built by a stray Enter.
  const TOkCancel row = MakeOkCancel(this, Qt::Horizontal, CheckTexts::BuildAnyway, QStringLiteral("Cancel"));
  BuildAnyway = row.Ok;
  BuildAnyway->setObjectName(QStringLiteral("BuildAnyway"));
  Cancel = row.Cancel;
  Cancel->setObjectName(QStringLiteral("Cancel"));
  Cancel->setDefault(true);
  connect(BuildAnyway, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(summary);
  buttons->addWidget(row.Box, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addWidget(List, 1);
  layout->addWidget(Detail);
  layout->addLayout(buttons);
  // The dialog is no wider than the screen-based width, and narrower when the columns need less.
  resize(std::min(width, used + List->columnWidth(1)), 420);
  List->setFocus();
}
