// The web menu in several languages: each language of the project's languages/ folder gets its own
// page data, drawn with the translated texts, and the project's texts of that language; the runtime
// picks the browser's language (navigator.languages) among them.
#pragma once

#include <QJsonObject>
#include <QString>

struct TWebExportReport;

// Writes menu/data/CODE/page-N.js for every language and adds the "languages" entry to project
// (the project's data). False with message when a page or a catalogue cannot be read or written.
bool WriteWebLanguages(const QString& outputFolder, const QString& projectFolder, QJsonObject& project,
                       QString& message);
