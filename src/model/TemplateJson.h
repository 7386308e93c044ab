// The JSON form of template files: one page or one object (with its subtree), as the JSON project
// form writes them, inside a small envelope that names which of the two it is. Templates are kept in
// this form in version control and turned into template files by the build.
//
// The writers leave out every value a reader starts with anyway (an object's kind defaults, a new
// page's values), so a stored template reads as what makes it what it is. Reading the short form
// gives exactly the record that was written.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "model/PageStream.h"
#include "model/Project.h"

namespace TemplateJsonTexts {
inline const QString FormatKey = QStringLiteral("Format");
inline const QString PageFormat = QStringLiteral("Menuvia page template");
inline const QString ObjectFormat = QStringLiteral("Menuvia object template");
inline const QString PageKey = QStringLiteral("Page");
inline const QString ObjectKey = QStringLiteral("Object");
}  // namespace TemplateJsonTexts

enum class TTemplateJsonKind { None, Page, Object };

// Which of the two envelopes json is; None for anything else.
TTemplateJsonKind TemplateJsonKind(const QJsonObject& json);

// Read the envelope's page or object. Keys the form does not have are refused (a stored template
// with a misspelt key would otherwise lose that value without a word), named by their paths.
bool PageTemplateFromJson(const QJsonObject& json, TPageData& page, QString& error);
bool ObjectTemplateFromJson(const QJsonObject& json, TAuObject& object, QString& error);

// The envelope of a page or an object, in the short form.
QJsonObject PageTemplateToJson(const TPageData& page);
QJsonObject ObjectTemplateToJson(const TAuObject& object);

// The short forms alone: what differs from the values a reader starts with. An object keeps its
// name and kind always; children are shortened each against their own kind.
QJsonObject ShortObjectJson(const TAuObject& object);
QJsonObject ShortPageJson(const TPageData& page);
