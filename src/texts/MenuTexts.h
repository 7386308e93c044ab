// Every text of a menu that a viewer reads or hears, each under a context naming its page, object
// and field ("Main/Button3/Caption"), walked in one place for the template, the merge, the check and
// the translation of pages as they are read.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "model/PageStream.h"
#include "model/Project.h"

enum class TTextKind {
  Text,       // read as it is
  AccessKey,  // a caption whose "&" marks the access key
  Rich,       // the plain text of a rich text; the formatting of its first run is kept
  File,       // a file name (or address) a translation may replace with its own
};

// Where a text stands.
struct TTextPlace {
  QString Context;    // page/object path/field, stable while the text's object and field stay
  QString Reference;  // page:object path, for the translator's tools
  QString Comment;    // what the text is, for the translator
  TTextKind Kind = TTextKind::Text;
  const TAuObject* Object = nullptr;  // the object that shows it, when an object does
};

// Called once per text, with line breaks as "\n"; a changed text is written back.
using TTextVisitor = std::function<void(const TTextPlace& place, QString& text)>;

// The project's own texts: the title, the login texts and the start and exit actions.
void WalkSettingsTexts(TMenuProject& project, const TTextVisitor& visit);
// One page: its caption, menu bar, status bar, show and close actions and every object's texts,
// hints, actions and popup menu, at any depth.
void WalkPageTexts(const QString& pageName, TPageData& page, const TTextVisitor& visit);

// One text as collected.
struct TMenuText {
  TTextPlace Place;
  QString Text;
};

// Every non-empty text of Project: the settings, then each page in page-table order, read from its
// stream in memory or from SourceFileName. False with error when a page cannot be read.
bool CollectProjectTexts(std::vector<TMenuText>& texts, QString& error);
