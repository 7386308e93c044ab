// The pieces of the web menu export that decide what may reach the browser: addresses and file
// references as URLs, the login's salted hashes, rich text as a tree of allowed elements, and the
// CSS forms of colours, fonts and cursors.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "model/Stream.h"

class QTextDocument;

// A stored file reference ("\docs\a b.pdf") as a URL relative to the menu's folder ("docs/a%20b.pdf"):
// every path segment percent-encoded, so no reference can turn into a scheme. Empty for an empty
// reference. refusedScheme is set (and "" returned) when the reference names a scheme of its own
// (javascript:, data:, file:, http: …), which a file reference never does.
QString WebFileUrl(const QString& stored, QString* refusedScheme = nullptr);

// A website address as the browser may open it: http: and https: as they are, an address without
// a scheme ("www.example.com/x") as http:. Empty with refusedScheme set for any other scheme
// (javascript:, data:, file:, ftp: …) and for text that is no address at all.
QString WebSiteUrl(const QString& address, QString* refusedScheme = nullptr);

// "mailto:" and the address percent-encoded as a URL's path; empty when the address holds a line
// break or a colon before its @ (another scheme in disguise).
QString WebMailUrl(const QString& address);

// Whether a file is a program that a browser cannot start (by its extension).
bool IsExecutableFile(const QString& fileName);
// Whether a browser shows a file of this kind itself (pictures, PDF, text, HTML, media).
bool BrowserShowsFile(const QString& fileName);
// What the parameters of an open-file action can become in a browser, which passes no parameters to
// a program: after a web page, a query ("?…") and or a fragment ("#…"); after a PDF document, a
// fragment (its open parameters, "#page=3"). Returned percent-encoded, to be appended to the file's
// URL as they are; empty when the parameters are left out (anything else, or any other file).
QString WebOpenParameters(const QString& fileName, const QString& parameters);
// Whether a browser keeps a menu item's short cut (as its text, "Ctrl+W") for itself: closing,
// opening and reloading tabs and windows, the address bar, finding, printing, history, downloads,
// full screen and the developer tools. Such a short cut is shown but does nothing in a web menu.
bool BrowserKeepsShortCut(const QString& shortCut);
// Whether the menu can print a file of this kind itself (pictures: printed from the menu's page).
bool MenuPrintsFile(const QString& fileName);
// Whether a browser plays a file of this kind in <audio> or <video>, and which of the two.
enum class TMediaElement { None, Audio, Video };
TMediaElement MediaElementOf(const QString& fileName);

// One login entry as the runtime checks it: spaces removed, then the salt, a colon and the entry
// hashed with SHA-256, and the hash hashed again with the salt rounds − 1 more times; lower-case hex.
QString WebLoginHash(const QString& salt, const QString& entry, int rounds);
constexpr int WebLoginRounds = 5000;

// A colour as CSS "#rrggbb" (system colours resolved).
QString CssColor(TColor color);
// A font as the runtime applies it: family (only letters, digits, spaces, '-' and '_' kept),
// size in points, weight, style and decoration, colour.
QJsonObject CssFont(const TFont& font);
// The CSS cursor of a stored cursor number; empty for the default.
QString CssCursor(TCursor cursor);

// A rich-text document as a tree the runtime turns into elements: each node an array of the tag
// (p, span, ul, ol, li, br), an object of allowed style values and the children, text nodes plain
// strings. Nothing else of the document passes: no links, no pictures, no unknown formatting.
QJsonArray RichTextTree(const QTextDocument& document);
