// The pages of the web menu: each page built offscreen with the object controls, every painted
// object drawn as pictures (its states and the texts and pictures actions give it), the standard
// controls and media described for the browser to make, and the action lists checked and turned
// into the runtime's form.
#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <functional>

#include "model/PageStream.h"
#include "publish/WebExport.h"
#include "publish/WebExportPictures.h"

class QImage;
class QWidget;
class TAuControl;

class TWebPageWriter {
 public:
  TWebPageWriter(QString outputFolder, QString projectFolder, TWebExportReport& report);

  // Draws page index and fills json with its data. False with message when it cannot be drawn or
  // a picture cannot be written; its pictures' files are all written when it returns true.
  bool Write(int index, TPageData& page, QJsonObject& json, QString& message);
  // An action list in the runtime's form; what a browser must not or cannot do is reported under
  // where and left out.
  QJsonArray Actions(const TAuActions& actions, const QString& where);

  bool UsesBackgroundMusic() const { return FSound; }
  int PictureCount() const { return FFiles.Count(); }
  // Pictures given a second file at WebSharp::Ratio.
  int SharpCount() const { return int(FSharp.size()); }

  struct TChanges;

 private:
  QJsonObject Object(TAuObject& object, const QString& path, QPoint parentOrigin);
  void Painted(TAuObject& object, TAuControl& control, const QString& path, QJsonObject& json);
  void MultilineAnimation(const class TMultilineTextPayload& text, TAuControl& control, QJsonObject& json);
  void TextAnimation(TAuObject& object, TAuControl& control, QJsonObject& json);
  void Standard(TAuObject& object, TAuControl& control, const QString& where, QJsonObject& json);
  QJsonObject Look(TAuObject& object, TAuControl& control);
  QJsonArray Menu(const std::vector<TMenuItem>& items, const QString& where);
  QJsonObject Events(const TAuObject& object, const QString& where);
  // A picture's file (identical pictures share one; written by the time Write returns); its URL, or
  // "" for nothing to show.
  QString Picture(const QImage& image);
  // A painted object's picture for every screen: paint(ratio) draws it at ratio. Its URL, or the URLs
  // of the picture at ratio 1 and at WebSharp::Ratio when the latter holds more detail (a srcset).
  QJsonValue Sharp(const std::function<QImage(qreal)>& paint);
  QString FileReference(const QString& stored, const QString& where, const QString& what, bool mustExist = true);
  void Issue(TWebExportIssue::TLevel level, const QString& where, const QString& text);

  QString FOut, FProject;
  TWebExportReport& FReport;
  TWebPictureFiles FFiles;
  bool FSound = false;
  QSet<QString> FSharp;        // the files of pictures at WebSharp::Ratio
  QWidget* FClient = nullptr;  // the page being drawn
  QString FPageName;
  const QHash<QString, TChanges>* FChanges = nullptr;
  std::vector<TAuAction> FMenuChanges;  // set text and set image actions of every page's menu bar
  bool FMenuChangesRead = false;
};
