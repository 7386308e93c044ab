// The web menu's fonts for its translations: the font files a language's texts need (LanguageFonts.h)
// go to menu/fonts, and each such language gets a style sheet of @font-face rules that the runtime
// links when it shows that language, naming the families after the objects' own.
#pragma once

#include <QJsonObject>
#include <QString>

struct TWebExportReport;

// Carries the fonts and adds "fonts" ({"css": file, "families": [names]}) to each language of
// project["languages"] that needs some; the report notes what was carried and warns of what the limit
// left out. False with message when a file cannot be written.
bool WriteWebLanguageFonts(const QString& outputFolder, const QString& projectFolder, QJsonObject& project,
                           TWebExportReport& report, QString& message);
