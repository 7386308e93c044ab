/*
 * Converts a page between its in-memory value and its stored page stream, and loads a page from a
 * page-table entry's own bytes or from a range of the source file. WritePageStream and
 * ReadPageStream lay out the same fields in one fixed order: page-level values, icon, actions,
 * main-menu items, status bar, position and size, and last the root panel with its subtree. Any
 * change to one side must be made to the other. Reading fills a separate value and moves it into
 * the caller's page only at the end. Every load path ends in ReadPageStream, over a buffer or a
 * file bounded to the page's bytes where a length is known, with skimming telling the stream to
 * step over blocks.
 */
#include "model/PageStream.h"

#include <QBuffer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cerrno>

#include "model/Actions.h"
#include "model/Globals.h"
#include "model/ObjectStream.h"
#include "model/PayloadsStandard.h"
#include "model/ProjectStream.h"
#include "model/SourceFile.h"

// Listed in the same order as the TFormBorderStyle enumerators in PageStream.h; reordering one
// list without the other pairs names with the wrong values.
template <>
const QStringList& EnumValueNames<TFormBorderStyle>() {
  static const QStringList names{QStringLiteral("bsNone"),       QStringLiteral("bsSingle"),
                                 QStringLiteral("bsSizeable"),   QStringLiteral("bsDialog"),
                                 QStringLiteral("bsToolWindow"), QStringLiteral("bsSizeToolWin")};
  return names;
}

template <>
const QStringList& EnumValueNames<TWindowState>() {
  static const QStringList names{QStringLiteral("wsNormal"), QStringLiteral("wsMinimized"),
                                 QStringLiteral("wsMaximized")};
  return names;
}

template <>
const QStringList& EnumValueNames<TFormStyle>() {
  static const QStringList names{QStringLiteral("fsNormal"), QStringLiteral("fsMDIChild"), QStringLiteral("fsMDIForm"),
                                 QStringLiteral("fsStayOnTop")};
  return names;
}

// ---- the page value ----

std::unique_ptr<TPageData> TPageData::Clone() const {
  auto copy = std::make_unique<TPageData>();
  copy->Props() = Props();
  copy->PanelObject = PanelObject ? PanelObject->Clone() : nullptr;
  return copy;
}

bool TPageData::SameAs(const TPageData& o) const {
  // One page with a panel and the other without is unequal. When both lack one, the props alone
  // decide.
  if (Props() != o.Props() || bool(PanelObject) != bool(o.PanelObject)) return false;
  return !PanelObject || PanelObject->SameAs(*o.PanelObject);
}

// ---- status panels ----

bool WriteStatusPanel(TStream& s, const TStatusPanel& panel) {
  // Field order (version, alignment, text, width) must match ReadStatusPanel exactly.
  return Guarded(s, PageCodes::StatusPanelWrite, [&] {
    WriteVersion(s);
    s.WriteEnum(panel.Alignment);
    if (!WriteString(s, panel.Text)) return false;
    s.WriteInt(panel.Width);
    return true;
  });
}

bool ReadStatusPanel(TStream& s, TStatusPanel* panel) {
  // The fields are read into a local even when panel is null, so the record is consumed either way
  // and a later field is never read from the middle of this one.
  return Guarded(s, PageCodes::StatusPanelRead, [&] {
    if (!CheckVersion(s)) return false;
    TStatusPanel v;
    v.Alignment = s.ReadEnum<TAlignment>();
    v.Text = ReadStringOrAbort(s);
    v.Width = s.ReadInt();
    if (panel) *panel = std::move(v);
    return true;
  });
}

// ---- the page stream ----

bool WritePageStream(TStream& s, const TPageData& page) {
  // Guarded tags any failure inside with PageWrite. A false return from the lambda ends the write
  // with the fields after it unwritten.
  return Guarded(s, PageCodes::PageWrite, [&] {
    // Only a panel can be the root; the reader refuses anything else.
    if (!page.PanelObject || page.PanelObject->ObjectType != otPanel) return false;
    WriteVersion(s);
    if (!WriteString(s, page.Caption)) return false;
    s.WriteByte(page.BorderIcons);
    s.WriteEnum(page.BorderStyle);
    s.WriteEnum(page.FormPositionType);
    s.WriteInt(page.FormPositionMargin);
    s.WriteEnum(page.FormPosition);
    s.WriteEnum(page.FormWindowState);
    s.WriteEnum(page.FormStyle);
    s.WriteBool(page.TransparentColor);
    s.WriteColor(page.TransparentColorValue);
    s.WriteInt(page.FormAlpha);
    s.WriteBool(page.FormFade);
    s.WriteInt(page.FormFadeInStep);
    s.WriteInt(page.FormFadeOutStep);
    if (!WritePicture(s, page.Image_Icon)) return false;
    if (!WriteActions(s, page.OnShowActions) || !WriteActions(s, page.OnCloseActions)) return false;
    // The count comes before the items so that the reader can check it against the bytes left
    // before allocating.
    s.WriteInt(static_cast<int32_t>(page.MainMenu.size()));
    for (const TMenuItem& item : page.MainMenu)
      if (!WriteMenuItem(s, item)) return false;
    s.WriteInt(page.StatusBar.Height);
    if (!WriteFont(s, page.StatusBar.Font)) return false;
    s.WriteInt(static_cast<int32_t>(page.StatusBar.Panels.size()));
    for (const TStatusPanel& panel : page.StatusBar.Panels)
      if (!WriteStatusPanel(s, panel)) return false;
    s.WriteInt(page.FormPositionX);
    s.WriteInt(page.FormPositionY);
    s.WriteInt(page.Width);
    s.WriteInt(page.Height);
    // No parentKind is passed, so the root is not checked against a container; its children are
    // still checked against it.
    return WriteAuObject(s, *page.PanelObject);
  });
}

bool ReadPageStream(TStream& s, TPageData& page) {
  return Guarded(s, PageCodes::PageRead, [&] {
    // Everything is read into v, and page is assigned only at the end, so a failure at any field
    // leaves the caller's page as it was.
    TPageData v;
    if (!CheckVersion(s)) return false;
    v.Caption = ReadStringOrAbort(s);
    v.BorderIcons = s.ReadByte();
    v.BorderStyle = s.ReadEnum<TFormBorderStyle>();
    v.FormPositionType = s.ReadEnum<TFormPositionType>();
    v.FormPositionMargin = s.ReadInt();
    v.FormPosition = s.ReadEnum<TFormPosition>();
    v.FormWindowState = s.ReadEnum<TWindowState>();
    v.FormStyle = s.ReadEnum<TFormStyle>();
    v.TransparentColor = s.ReadBool();
    v.TransparentColorValue = s.ReadColor();
    v.FormAlpha = s.ReadInt();
    v.FormFade = s.ReadBool();
    v.FormFadeInStep = s.ReadInt();
    v.FormFadeOutStep = s.ReadInt();
    if (!ReadPicture(s, v.Image_Icon)) return false;
    if (!ReadActions(s, v.OnShowActions) || !ReadActions(s, v.OnCloseActions)) return false;
    // The count is checked against the bytes left at MinMenuItem each. With 100 bytes left, more
    // than 3 items cannot fit, since 4 would need 116.
    const int32_t itemCount = s.ReadCount(ObjectSizes::MinMenuItem);
    for (int32_t i = 0; i < itemCount; ++i)
      if (!ReadMenuItem(s, &v.MainMenu.emplace_back())) return false;
    v.StatusBar.Height = s.ReadInt();
    if (!ReadFont(s, v.StatusBar.Font)) return false;
    const int32_t panelCount = s.ReadCount(PageSizes::MinStatusPanel);
    for (int32_t i = 0; i < panelCount; ++i)
      if (!ReadStatusPanel(s, &v.StatusBar.Panels.emplace_back())) return false;
    v.FormPositionX = s.ReadInt();
    v.FormPositionY = s.ReadInt();
    v.Width = s.ReadInt();
    v.Height = s.ReadInt();
    // Any kind in the table is accepted here; the panel check below is what rejects other roots.
    v.PanelObject = NewAuObject();
    if (!ReadAuObject(s, *v.PanelObject)) return false;
    // The page window and the designer treat the root as a panel filling the client area.
    if (v.PanelObject->ObjectType != otPanel) {
      s.Fail(TError::Plain(UnknownObjectTypeText));
      return false;
    }
    // Whatever alignment was stored, the root is forced to fill the client area.
    v.PanelObject->Align = alClient;
    page = std::move(v);
    return true;
  });
}

// ---- new pages ----

std::unique_ptr<TAuObject> NewPagePanel() {
  // The payload NewAuObject gave is replaced with a fresh panel payload, since only the kind is
  // set here.
  auto panel = NewAuObject();
  panel->ObjectType = otPanel;
  panel->Align = alClient;
  // A page's background differs from a new panel object's: no frame and no caption. Colour
  // (button face), border style (none) and font (Tahoma 8, the page window's) are the panel's own.
  auto payload = std::make_unique<TPanelPayload>();
  payload->PanelBack.Border = pbbNone;
  payload->PanelBack.Caption.clear();
  panel->Payload = std::move(payload);
  return panel;
}

void InitForm(TPageData& page, const QString& caption) {
  // Resetting first clears lists, actions and icon left by any earlier page; the fresh panel is
  // needed because a default value has none.
  page = TPageData{};
  page.Caption = caption;
  page.PanelObject = NewPagePanel();
}

// ---- page-table entries ----

namespace {
bool ReadPageFromBytes(const QByteArray& bytes, TPageData& page, TError* error, bool skim = false) {
  // A buffer bounded to the bytes keeps the reader from running past the page; skim tells it to
  // step over blocks.
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  TStream s(&buffer);
  s.SetSkipBlocks(skim);
  const bool ok = ReadPageStream(s, page);
  if (!ok && error) *error = s.Error();
  return ok;
}
}  // namespace

bool StoreFormData(const TPageData& page, TFormData& formData, TError* error) {
  QByteArray bytes;
  // Writing first keeps formData untouched on failure. WritePageStream refuses a page without a
  // panel, so PanelObject is non-null when BuildObjectInfo dereferences it.
  if (!WriteToBytes(bytes, error, [&](TStream& s) { return WritePageStream(s, page); })) return false;
  auto outline = std::make_unique<TObjectInfo>();
  BuildObjectInfo(*page.PanelObject, *outline);
  formData.ObjectInfo = std::move(outline);
  formData.FormInfoData = std::move(bytes);
  return true;
}

bool LoadFormData(const TFormData& formData, TPageData& page, TError* error) {
  // An in-memory stream takes precedence; Position and Length matter only when there is none.
  if (formData.FormInfoData) return ReadPageFromBytes(*formData.FormInfoData, page, error);
  return LoadFormFromSource(page, formData.Position, formData.Length, error);
}

bool SkimFormData(const TFormData& formData, TPageData& page, TError* error) {
  if (formData.FormInfoData) return ReadPageFromBytes(*formData.FormInfoData, page, error, true);
  QFile file(SourceFileName);
  // errno is cleared so a stale value is not reported. When open leaves it at 0, ENOENT is used.
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = TError::File(PageCodes::SourceFileRead, SourceFileName, errno != 0 ? errno : ENOENT);
    return false;
  }
  const qint64 size = file.size(), position = formData.Position, length = formData.Length;
  // A negative length passes this check and means "until end of file" below. With size 1000,
  // position 900 and length 200, 200 > 100 fails as end of data.
  if (position < 0 || position > size || length > size - position || !file.seek(position)) {
    if (error) *error = TError::File(PageCodes::SourceFileRead, SourceFileName, EndOfDataError());
    return false;
  }
  // Read from the file itself: the pictures stepped over are never read.
  TStream s(&file);
  s.SetReadEnd(length >= 0 ? position + length : size);
  s.SetSkipBlocks(true);
  const bool ok = ReadPageStream(s, page);
  if (!ok && error) *error = s.Error();
  return ok;
}

bool LoadFormFromSource(TPageData& page, qint64 position, qint64 length, TError* error) {
  const QString fileName = SourceFileName;
  // The file the project was read from, held since: never another file put under its name.
  if (SourceFile().Holds(fileName)) {
    TError failure;
    bool ok = false;
    if (length >= 0) {
      QByteArray bytes;
      ok = SourceFile().ReadRange(position, length, bytes, PageCodes::SourceFileRead, failure) &&
           ReadPageFromBytes(bytes, page, &failure);
    } else if (QIODevice* device = SourceFile().Device(failure)) {
      TStream s(device);
      ok = position >= 0 && position <= device->size() && s.Seek(position) && ReadPageStream(s, page);
      // A stream failure carries its own error. Otherwise the position was out of range or the
      // seek failed, reported as end of data.
      if (!ok) failure = s.Failed() ? s.Error() : TError::File(PageCodes::SourceFileRead, fileName, EndOfDataError());
    }
    if (!ok && error) *error = failure;
    return ok;
  }
  QFile file(fileName);
  // The designer tries once. The player tries SourceOpenAttempts times, at least once. The delay
  // falls only between attempts: 28 attempts at 1000 ms wait at most 27 s.
  const int attempts = IsDesigner ? 1 : std::max(1, SourceOpenAttempts);
  int osError = 0;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    errno = 0;
    if (file.open(QIODevice::ReadOnly)) break;
    // When open sets no errno, an existing file is taken as access denied and a missing one as not
    // found.
    osError = errno != 0 ? errno : (file.exists() ? EACCES : ENOENT);
    if (attempt < attempts && SourceOpenRetryDelayMs > 0) QThread::msleep(SourceOpenRetryDelayMs);
  }
  if (!file.isOpen()) {
    if (error) {
      // The designer gets a file error with the code. The player gets plain text: the system
      // message and the quoted file name.
      if (IsDesigner)
        *error = TError::File(PageCodes::SourceFileRead, fileName, osError);
      else
        *error = TError::Plain(SystemErrorText(osError) + QStringLiteral(" \"") + fileName + QStringLiteral("\" "));
    }
    return false;
  }
  const qint64 size = file.size();
  // Unlike SkimFormData, a negative length is excluded here explicitly, since it selects the
  // unbounded read below.
  if (position < 0 || position > size || (length >= 0 && length > size - position) || !file.seek(position)) {
    if (error) *error = TError::File(PageCodes::SourceFileRead, fileName, EndOfDataError());
    return false;
  }
  if (length < 0) {
    TStream s(&file);
    const bool ok = ReadPageStream(s, page);
    if (!ok && error) *error = s.Error();
    return ok;
  }
  // One read of the page's range; the page cannot run on into the bytes after it.
  errno = 0;
  const QByteArray bytes = file.read(length);
  // A short read means the file ended inside the page's range, reported with errno when the read
  // set one.
  if (bytes.size() != length) {
    if (error) *error = TError::File(PageCodes::SourceFileRead, fileName, errno != 0 ? errno : EndOfDataError());
    return false;
  }
  return ReadPageFromBytes(bytes, page, error);
}
