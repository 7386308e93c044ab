/*
 * Checks the project's stored values and turns them into the forms the web runtime uses. File
 * paths and site or mail addresses become URLs, and a scheme that is refused is handed back to the
 * caller. File extensions sort files into programs, pictures, audio, video and files a browser
 * shows. A login entry is hashed, and fonts, colours and cursors become CSS values. A
 * QTextDocument becomes a tree of [tag, style, children] arrays, with consecutive blocks of one
 * QTextList gathered into a single ol or ul.
 */
#include "publish/WebExportSupport.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>

#include "objects/ObjectControl.h"
#include "render/Caption.h"
#include "render/Colors.h"

namespace {

// "name:" at the start of a text, as a URL scheme is written; empty when there is none.
QString LeadingScheme(const QString& text) {
  // A letter followed by letters, digits, '+', '.' or '-', with optional spaces before the colon;
  // " Mailto: x" gives "mailto". A drive path such as "C:/dir" gives "c".
  static const QRegularExpression scheme(QStringLiteral("^\\s*([A-Za-z][A-Za-z0-9+.\\-]*)\\s*:"));
  const auto m = scheme.match(text);
  return m.hasMatch() ? m.captured(1).toLower() : QString();
}

bool HasControlCharacters(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
  return false;
}

QString ExtensionOf(const QString& fileName) { return QFileInfo(fileName).suffix().toLower(); }

}  // namespace

// Backslashes become slashes and leading slashes are stripped, so the result is relative to the
// menu. A path with any scheme is refused, and the scheme is handed back through refusedScheme.
// For example "\img\My pic.png" becomes "img/My%20pic.png", while "C:\dir\a.png" is refused with
// scheme "c".
QString WebFileUrl(const QString& stored, QString* refusedScheme) {
  QString path = stored;
  path.replace(u'\\', u'/');
  while (path.startsWith(u'/')) path.remove(0, 1);
  if (path.trimmed().isEmpty()) return {};
  if (const QString scheme = LeadingScheme(path); !scheme.isEmpty()) {
    if (refusedScheme) *refusedScheme = scheme;
    return {};
  }
  QStringList segments;
  // Each segment is encoded on its own, so the slashes stay separators; SkipEmptyParts turns
  // "a//b" into "a/b".
  for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts))
    segments << QString::fromLatin1(QUrl::toPercentEncoding(segment));
  return segments.join(u'/');
}

QString WebSiteUrl(const QString& address, QString* refusedScheme) {
  const QString text = address.trimmed();
  if (text.isEmpty() || HasControlCharacters(text)) return {};
  QString scheme = LeadingScheme(text);
  QString full = text;
  if (!scheme.isEmpty() && scheme != u"http" && scheme != u"https") {
    // "www.example.com:8080/x" and "localhost:80" read as a host and a port, not as a scheme.
    static const QRegularExpression hostPort(QStringLiteral("^[A-Za-z0-9.\\-]+:[0-9]+(/.*)?$"));
    if (!hostPort.match(text).hasMatch()) {
      if (refusedScheme) *refusedScheme = scheme;
      return {};
    }
    scheme.clear();
  }
  if (scheme.isEmpty()) full = QStringLiteral("http://") + text;
  const QUrl url(full, QUrl::TolerantMode);
  // A URL without a host, such as "http:foo", gives "".
  if (!url.isValid() || url.host().isEmpty()) return {};
  const QString s = url.scheme().toLower();
  // The scheme QUrl parsed is checked again, and any other than http or https is reported through
  // refusedScheme.
  if (s != u"http" && s != u"https") {
    if (refusedScheme) *refusedScheme = s;
    return {};
  }
  return url.toString(QUrl::FullyEncoded);
}

// A colon before the '@', or a colon with no '@' at all, reads as a scheme and gives "", so
// "mailto:a@b" and "javascript:x" are refused while "a@b?subject=x:y" (colon after the '@')
// passes. The characters listed are kept as typed so that a query stays readable; others such as
// spaces and colons are percent-encoded.
QString WebMailUrl(const QString& address) {
  const QString text = address.trimmed();
  if (text.isEmpty() || HasControlCharacters(text)) return {};
  const int at = text.indexOf(u'@');
  const int colon = text.indexOf(u':');
  if (colon >= 0 && (at < 0 || colon < at)) return {};
  return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(text, "@?=&+.,;!~*'()"));
}

// Extensions are compared in lower case, so "Setup.EXE" is a program. "README", having no
// extension, also counts as one, while a path ending in '/' has no file name and does not.
bool IsExecutableFile(const QString& fileName) {
  static const QStringList programs{
      QStringLiteral("exe"), QStringLiteral("com"),     QStringLiteral("bat"), QStringLiteral("cmd"),
      QStringLiteral("msi"), QStringLiteral("msp"),     QStringLiteral("scr"), QStringLiteral("pif"),
      QStringLiteral("vbs"), QStringLiteral("vbe"),     QStringLiteral("wsf"), QStringLiteral("wsh"),
      QStringLiteral("ps1"), QStringLiteral("cpl"),     QStringLiteral("jar"), QStringLiteral("hta"),
      QStringLiteral("lnk"), QStringLiteral("reg"),     QStringLiteral("sh"),  QStringLiteral("run"),
      QStringLiteral("app"), QStringLiteral("dmg"),     QStringLiteral("pkg"), QStringLiteral("deb"),
      QStringLiteral("rpm"), QStringLiteral("appimage")};
  const QString ext = ExtensionOf(fileName);
  // A file without any extension is a program on the systems that name programs so.
  return ext.isEmpty() ? !QFileInfo(fileName).fileName().isEmpty() : programs.contains(ext);
}

// Picture files, by extension only.
bool MenuPrintsFile(const QString& fileName) {
  static const QStringList pictures{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                    QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp"),
                                    QStringLiteral("svg"), QStringLiteral("ico")};
  return pictures.contains(ExtensionOf(fileName));
}

// Audio or video by extension; anything else, including a file without an extension, is None.
TMediaElement MediaElementOf(const QString& fileName) {
  static const QStringList audio{QStringLiteral("wav"),  QStringLiteral("mp3"),  QStringLiteral("ogg"),
                                 QStringLiteral("oga"),  QStringLiteral("m4a"),  QStringLiteral("aac"),
                                 QStringLiteral("flac"), QStringLiteral("opus"), QStringLiteral("weba")};
  static const QStringList video{QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("webm"),
                                 QStringLiteral("ogv"), QStringLiteral("mov")};
  const QString ext = ExtensionOf(fileName);
  if (audio.contains(ext)) return TMediaElement::Audio;
  if (video.contains(ext)) return TMediaElement::Video;
  return TMediaElement::None;
}

// Pictures, audio, video, and the listed document and text types.
bool BrowserShowsFile(const QString& fileName) {
  static const QStringList shown{QStringLiteral("pdf"),  QStringLiteral("txt"),   QStringLiteral("htm"),
                                 QStringLiteral("html"), QStringLiteral("xhtml"), QStringLiteral("xml"),
                                 QStringLiteral("json"), QStringLiteral("csv"),   QStringLiteral("log")};
  return MenuPrintsFile(fileName) || MediaElementOf(fileName) != TMediaElement::None ||
         shown.contains(ExtensionOf(fileName));
}

namespace {
// A query's or a fragment's text with everything percent-encoded that could end it or leave the URL.
QString EncodedPart(const QString& text) {
  // Keeps the sub-delimiters, ':', '@', '/' and '?', which a query or fragment may hold. It
  // encodes '#', spaces, quotes and '%', so an escape already typed such as "%20" becomes "%2520".
  return QString::fromLatin1(QUrl::toPercentEncoding(text, "!$&'()*+,;=:@/?-._~"));
}
}  // namespace

// Only htm, html and xhtml pages take a "?query" (with an optional "#fragment" after it); those
// pages and pdf files take a "#fragment" alone. Anything else gives "". For example, "?a=1 b#top"
// on page.html gives "?a=1%20b#top", and "#page=3" on a pdf gives "#page=3".
QString WebOpenParameters(const QString& fileName, const QString& parameters) {
  const QString p = parameters.trimmed();
  if (p.isEmpty()) return {};
  const QString ext = ExtensionOf(fileName);
  const bool page = ext == u"htm" || ext == u"html" || ext == u"xhtml";
  const bool pdf = ext == u"pdf";
  const qsizetype hash = p.indexOf(u'#');
  if (page && p.startsWith(u'?')) {
    // The query starts after the '?' at 0, so its length is hash - 1: in "?a=1 b#top" the hash is
    // at 6 and the query is "a=1 b".
    const QString query = hash < 0 ? p.mid(1) : p.mid(1, hash - 1);
    QString url = u'?' + EncodedPart(query);
    if (hash >= 0) url += u'#' + EncodedPart(p.mid(hash + 1));
    return url;
  }
  if ((page || pdf) && hash == 0) return u'#' + EncodedPart(p.mid(1));
  return {};
}

// Shortcuts that browsers keep for themselves. The whole string is compared regardless of case, so
// "ctrl+w" matches but "W+Ctrl" does not.
bool BrowserKeepsShortCut(const QString& shortCut) {
  static const QStringList kept{
      QStringLiteral("Ctrl+W"),   QStringLiteral("Ctrl+T"), QStringLiteral("Ctrl+N"),   QStringLiteral("Ctrl+Q"),
      QStringLiteral("Ctrl+L"),   QStringLiteral("Ctrl+R"), QStringLiteral("Ctrl+P"),   QStringLiteral("Ctrl+F"),
      QStringLiteral("Ctrl+G"),   QStringLiteral("Ctrl+H"), QStringLiteral("Ctrl+J"),   QStringLiteral("F3"),
      QStringLiteral("Shift+F3"), QStringLiteral("F5"),     QStringLiteral("Shift+F5"), QStringLiteral("Ctrl+F5"),
      QStringLiteral("F6"),       QStringLiteral("F7"),     QStringLiteral("F11"),      QStringLiteral("F12"),
      QStringLiteral("Ctrl+F4"),  QStringLiteral("Alt+F4")};
  return kept.contains(shortCut, Qt::CaseInsensitive);
}

// Spaces are removed first, so "ab cd" and "abcd" hash alike. The first round hashes salt ':'
// entry with SHA-256, and each further round hashes the previous digest followed by the salt. A
// rounds of 1 or less gives one round, and the result is 64 lower-case hex digits.
QString WebLoginHash(const QString& salt, const QString& entry, int rounds) {
  QString normalised = entry;
  normalised.remove(u' ');
  const QByteArray saltBytes = salt.toUtf8();
  QByteArray hash = QCryptographicHash::hash(saltBytes + ':' + normalised.toUtf8(), QCryptographicHash::Sha256);
  for (int i = 1; i < rounds; ++i) hash = QCryptographicHash::hash(hash + saltBytes, QCryptographicHash::Sha256);
  return QString::fromLatin1(hash.toHex());
}

// "#rrggbb"; any alpha is dropped.
QString CssColor(TColor color) { return ToQColor(color).name(QColor::HexRgb); }

namespace {
// Only letters, digits, spaces, '-' and '_' are kept, trimmed and cut to 64 characters: "Arial; x"
// becomes "Arial x".
QString SafeFamily(const QString& name) {
  QString family;
  for (const QChar c : name)
    if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_') family += c;
  return family.trimmed().left(64);
}
}  // namespace

// Short keys: f family, px size, c colour. The b, i, u and s keys appear only when that style is
// set.
QJsonObject CssFont(const TFont& font) {
  QJsonObject f;
  f.insert(QStringLiteral("f"), SafeFamily(font.Name));
  f.insert(QStringLiteral("px"), FontPixelSize(font.Size));
  if (font.Style & fsBold) f.insert(QStringLiteral("b"), true);
  if (font.Style & fsItalic) f.insert(QStringLiteral("i"), true);
  if (font.Style & fsUnderline) f.insert(QStringLiteral("u"), true);
  if (font.Style & fsStrikeOut) f.insert(QStringLiteral("s"), true);
  f.insert(QStringLiteral("c"), CssColor(font.Color));
  return f;
}

QString CssCursor(TCursor cursor) {
  if (cursor == 0) return {};
  // Qt shapes with a CSS counterpart map to its name; the arrow and every other shape give
  // "default".
  switch (CursorShapeOf(cursor)) {
    case Qt::BlankCursor:
      return QStringLiteral("none");
    case Qt::CrossCursor:
      return QStringLiteral("crosshair");
    case Qt::IBeamCursor:
      return QStringLiteral("text");
    case Qt::SizeAllCursor:
      return QStringLiteral("move");
    case Qt::SizeBDiagCursor:
      return QStringLiteral("nesw-resize");
    case Qt::SizeVerCursor:
      return QStringLiteral("ns-resize");
    case Qt::SizeFDiagCursor:
      return QStringLiteral("nwse-resize");
    case Qt::SizeHorCursor:
      return QStringLiteral("ew-resize");
    case Qt::WaitCursor:
      return QStringLiteral("wait");
    case Qt::DragCopyCursor:
      return QStringLiteral("copy");
    case Qt::ForbiddenCursor:
      return QStringLiteral("not-allowed");
    case Qt::SplitHCursor:
      return QStringLiteral("col-resize");
    case Qt::SplitVCursor:
      return QStringLiteral("row-resize");
    case Qt::BusyCursor:
      return QStringLiteral("progress");
    case Qt::WhatsThisCursor:
      return QStringLiteral("help");
    case Qt::PointingHandCursor:
      return QStringLiteral("pointer");
    default:
      return QStringLiteral("default");
  }
}

// ---- rich text ----

namespace {

// Each element node is a three-element array; text runs appear among the children as plain
// strings.
QJsonArray Node(const QString& tag, const QJsonObject& style, const QJsonArray& children) {
  return QJsonArray{tag, style, children};
}

QJsonObject BlockStyle(const QTextBlockFormat& f) {
  QJsonObject s;
  // Only the horizontal bits count. Centre is tested before right and justify, and left or no
  // alignment adds nothing.
  const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
  if (a & Qt::AlignHCenter)
    s.insert(QStringLiteral("textAlign"), QStringLiteral("center"));
  else if (a & Qt::AlignRight)
    s.insert(QStringLiteral("textAlign"), QStringLiteral("right"));
  else if (a & Qt::AlignJustify)
    s.insert(QStringLiteral("textAlign"), QStringLiteral("justify"));
  // Values are clamped to ±2000 and rounded: 12.6 gives "13px".
  const auto px = [](double v) { return QStringLiteral("%1px").arg(qRound(std::clamp(v, -2000.0, 2000.0))); };
  // Left and right margins and the indent are written only when set; top and bottom are always
  // written, with a negative value as 0px.
  if (f.leftMargin() > 0) s.insert(QStringLiteral("marginLeft"), px(f.leftMargin()));
  if (f.rightMargin() > 0) s.insert(QStringLiteral("marginRight"), px(f.rightMargin()));
  if (f.textIndent() != 0) s.insert(QStringLiteral("textIndent"), px(f.textIndent()));
  s.insert(QStringLiteral("marginTop"), px(std::max(0.0, f.topMargin())));
  s.insert(QStringLiteral("marginBottom"), px(std::max(0.0, f.bottomMargin())));
  return s;
}

QJsonObject CharStyle(const QTextCharFormat& f) {
  QJsonObject s;
  // Weight and italic are written only when the format sets them, so an inner span can turn bold
  // off; weights from DemiBold up become "bold".
  if (f.hasProperty(QTextFormat::FontWeight))
    s.insert(QStringLiteral("fontWeight"),
             f.fontWeight() >= QFont::DemiBold ? QStringLiteral("bold") : QStringLiteral("normal"));
  if (f.hasProperty(QTextFormat::FontItalic))
    s.insert(QStringLiteral("fontStyle"), f.fontItalic() ? QStringLiteral("italic") : QStringLiteral("normal"));
  QStringList decoration;
  if (f.fontUnderline()) decoration << QStringLiteral("underline");
  if (f.fontStrikeOut()) decoration << QStringLiteral("line-through");
  if (!decoration.isEmpty()) s.insert(QStringLiteral("textDecoration"), decoration.join(u' '));
  if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
    s.insert(QStringLiteral("color"), f.foreground().color().name(QColor::HexRgb));
  if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
    s.insert(QStringLiteral("backgroundColor"), f.background().color().name(QColor::HexRgb));
  // Point sizes are capped at 400 and rounded: 11.5 gives "12pt".
  if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
    s.insert(QStringLiteral("fontSize"), QStringLiteral("%1pt").arg(qRound(std::min(f.fontPointSize(), 400.0))));
  // Only the first family is used, filtered by SafeFamily; nothing is written when the filter
  // leaves it empty.
  if (f.hasProperty(QTextFormat::FontFamilies)) {
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty()) {
      const QString family = SafeFamily(families.first());
      if (!family.isEmpty()) s.insert(QStringLiteral("fontFamily"), family);
    }
  }
  if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
    s.insert(QStringLiteral("verticalAlign"), QStringLiteral("super"));
  else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
    s.insert(QStringLiteral("verticalAlign"), QStringLiteral("sub"));
  return s;
}

// The block's text runs, each a span of its format; line separators become line breaks, and
// object characters (pictures) are left out.
QJsonArray BlockChildren(const QTextBlock& block) {
  QJsonArray children;
  // Each fragment, a run of one character format, becomes at most one span.
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid()) continue;
    const QJsonObject style = CharStyle(fragment.charFormat());
    QJsonArray runs;
    QString text;
    // Appends the text gathered so far as one run, so a line break splits a fragment into text,
    // br, text.
    const auto flush = [&] {
      if (!text.isEmpty()) runs.append(text);
      text.clear();
    };
    for (const QChar c : fragment.text()) {
      // Both U+2028 and '\n' give a br. Paragraph separators and object characters are dropped, so
      // a fragment holding only a picture yields no span.
      if (c == QChar::LineSeparator || c == u'\n') {
        flush();
        runs.append(Node(QStringLiteral("br"), {}, {}));
      } else if (c != QChar::ObjectReplacementCharacter && c != QChar::ParagraphSeparator) {
        text += c;
      }
    }
    flush();
    if (!runs.isEmpty()) children.append(Node(QStringLiteral("span"), style, runs));
  }
  return children;
}

}  // namespace

// Blocks are read in document order: each block outside a list becomes a p, and each block in a
// list becomes an li of the list node that is open. openList, listItems and listTag hold the list
// being gathered until a block of another list, or no list, closes it.
QJsonArray RichTextTree(const QTextDocument& document) {
  QJsonArray tree;
  QTextList* openList = nullptr;
  QJsonArray listItems;
  QString listTag;
  // Appends the gathered items as one ol or ul node and empties the list state; it does nothing
  // when no list is open.
  const auto closeList = [&] {
    if (!openList) return;
    tree.append(Node(listTag, {}, listItems));
    listItems = QJsonArray();
    openList = nullptr;
  };
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextList* list = block.textList();
    // A block of another list or of none ends the open list, so two lists that follow each other
    // stay separate nodes.
    if (list != openList) closeList();
    QJsonArray children = BlockChildren(block);
    if (list) {
      if (!openList) {
        openList = list;
        const QTextListFormat::Style style = list->format().style();
        // Numbered styles give ol; disc, circle, square and any other style give ul. The tag is
        // taken from the list's first block.
        const bool numbered = style == QTextListFormat::ListDecimal || style == QTextListFormat::ListLowerAlpha ||
                              style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListLowerRoman ||
                              style == QTextListFormat::ListUpperRoman;
        listTag = numbered ? QStringLiteral("ol") : QStringLiteral("ul");
      }
      // List items take no placeholder br, so an empty item is an li without children.
      listItems.append(Node(QStringLiteral("li"), BlockStyle(block.blockFormat()), children));
      continue;
    }
    // An empty paragraph keeps its line.
    if (children.isEmpty()) children.append(Node(QStringLiteral("br"), {}, {}));
    tree.append(Node(QStringLiteral("p"), BlockStyle(block.blockFormat()), children));
  }
  // A list that runs to the last block is closed here.
  closeList();
  return tree;
}
