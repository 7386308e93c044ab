// The lists of the template library: the palette's list of object templates (it starts drags that
// the design surface takes) and the filling of a list with a folder's templates, each shown by its
// stored picture. Only the pictures are read, never the templates' content (a starter template's
// file is checked once against its listed checksum), and they are read in small batches while the
// program is idle, so a folder of thousands of files never holds up the designer; a file whose
// picture cannot be read is left out without a word. An item shows the template's name (the starter
// set's descriptive one, else the file name) as text, tip and accessible name.
#pragma once

#include <QListWidget>
#include <QSize>
#include <QStringList>
#include <QTimer>

#include "designer/TemplateLibrary.h"

namespace TemplateListTexts {
inline const QString PaletteHint = QStringLiteral("You can drag and drop an object template item to the form");
// The drag's data: the template file's path.
inline const QString DragFormat = QStringLiteral("application/x-menuvia-object-template");
}  // namespace TemplateListTexts

enum class TTemplateKind { Page, Object };

// The path of the template file an item shows.
QString TemplateFileOf(const QListWidgetItem* item);

// Fills a list with the templates of one folder.
class TTemplateListFiller : public QObject {
  Q_OBJECT

 public:
  TTemplateListFiller(QListWidget& list, TTemplateKind kind, QObject* parent = nullptr);

  // Clears the list and starts filling it from folder (nothing for an empty name or a folder that
  // does not exist).
  void Fill(const QString& folder);
  // Stops filling; the items added so far stay.
  void Stop();
  bool Filling() const { return FNext < FFiles.size(); }
  // Reads every picture still waiting, now (tests and the dialog's OK).
  void FinishNow();
  // Pictures read per turn of the event loop.
  static constexpr int BatchSize = 12;

 Q_SIGNALS:
  // Every file of the folder has been looked at.
  void Filled();

 private:
  void LoadBatch();
  void LoadOne(const QString& file);

  QListWidget& FList;
  TTemplateKind FKind;
  QStringList FFiles;
  TTemplateTitles FTitles;
  qsizetype FNext = 0;
  QTimer FTimer;
};

// The palette's list: large icons captioned with the templates' names; dragging an item carries its file
// to the design surface.
class TTemplateList : public QListWidget {
  Q_OBJECT

 public:
  explicit TTemplateList(QWidget* parent = nullptr);

 protected:
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};
