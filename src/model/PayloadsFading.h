// Payloads of the fading, effect-text and media kinds. Each kind's stored fields live in a plain
// record (the ...Fields struct, with the kind's constructor defaults) that the payload class
// extends; the controls render from these fields and the designer edits them. Every form, the
// stream form included, follows the record's field list (its Visit), which names the stream
// form's version gates, reserved bytes and widths too.
#pragma once

#include "model/PayloadBase.h"
#include "model/PayloadFade.h"
#include "model/Project.h"
#include "model/Types.h"

// The payload of a fading, effect-text or media kind with its defaults; null for any other kind.
std::unique_ptr<TObjectPayload> NewFadingPayload(TObjectType kind);

namespace FadingCodes {
// Each kind pairs a write code with the read code one above it; a payload class takes the pair
// over as its WriteCode and ReadCode constants.
constexpr int NoteWrite = 5407, NoteRead = 5408;
constexpr int BalloonWrite = 5409, BalloonRead = 5410;
constexpr int ShapeWrite = 5411, ShapeRead = 5412;
constexpr int TextWrite = 5413, TextRead = 5414;
constexpr int LabelWrite = 5415, LabelRead = 5416;
constexpr int FadeButtonWrite = 5481, FadeButtonRead = 5482;
// The slide show and the four hosted-control kinds report under no code of their own.
constexpr int MediaKinds = 0;
}  // namespace FadingCodes

// The font a new object of the kinds with a bold caption starts with.
inline TFont BoldFont(TColor color = clWindowText) {
  // Starts from a default-constructed font, so the result differs from a plain TFont only in
  // colour and the bold bit; the |= keeps any style bits the default already carries.
  TFont f;
  f.Color = color;
  f.Style |= fsBold;
  return f;
}

// ---- fade button ----

struct TFadeButtonFields {
  // The member initializers are the defaults a new fade button starts with. Visit below lists the
  // same fields in stored order, and a field left out of Visit is neither stored nor loaded.
  QString Caption;
  TFont Font = BoldFont();
  TPicture Picture;
  int32_t Margin = 5;
  TImageLayout Layout = ilLeft;
  int32_t Space = 5;
  TColor BackColor = 0xFFC080;
  TColor BorderColor = 0xFFEEDD;
  // Mostly transparent at rest, more opaque under the mouse and while pressed.
  TFadeParam FadeParam{.NormalAlpha = 10, .MouseAlphaEnabled = true, .MouseOverAlpha = 50, .MouseDownAlpha = 30};

  // The defaulted comparison covers every member, FadeParam and Picture included, so a newly
  // declared field takes part in equality with no further change.
  bool operator==(const TFadeButtonFields&) const = default;

  // Self is a template parameter, so one list can serve a const record when writing and a mutable
  // one when reading. The call order is the stored order, so moving or inserting a call changes
  // the stream form, and payloads stored in the old order would no longer line up.
  template <class Self, class V>
  static void Visit(Self& p, V& v) {
    v("Caption", p.Caption);
    v("Font", p.Font);
    v("Picture", p.Picture);
    v("Margin", p.Margin);
    v("Layout", p.Layout);
    v("Space", p.Space);
    v("BackColor", p.BackColor);
    v("BorderColor", p.BorderColor);
    // Nested passes the whole fade parameter block as a sub-record with its own field list, rather
    // than as one value.
    v.Nested("FadeParam", p.FadeParam);
  }
};

// TPayloadOf receives the class itself, its kind and its Fields record; the payload extends the
// record, so Visit and the controls reach Caption and the rest as members of the payload.
class TFadeButtonPayload final : public TPayloadOf<TFadeButtonPayload, otFadeButton, TFadeButtonFields> {
 public:
  static constexpr int WriteCode = FadingCodes::FadeButtonWrite, ReadCode = FadingCodes::FadeButtonRead;
  QSize DefaultSize() const override { return {193, 49}; }
  // The first text given to a new fade button replaces its empty caption.
  void SetFirstText(const QString& text) override { Caption = text; }
  bool operator==(const TFadeButtonPayload&) const = default;
};

// ---- fade label (otLabel) ----

struct TFadeLabelFields : TTextAnimParams {
  TAlignment Alignment = taLeftJustify;
  bool AutoSize = false;
  TTextLayout Layout = tlCenter;
  bool Transparent = true;
  int32_t Border = 0;  // inner margin ("Margin" in the inspector)
  QString Caption = QStringLiteral("New Label");
  TFont Font;
  // Seeded from a default font's colour, the colour Font itself starts with, so a new label's
  // effect matches its text; changing Font's default alone would leave the two apart.
  TAAEffect FontEffect = NewTextObjectEffect(TFont().Color);
  TFadeParam FadeParam;

  bool operator==(const TFadeLabelFields&) const = default;

  template <class Self, class V>
  static void Visit(Self& p, V& v) {
    // Version 0 payloads predate the animation and keep its current settings.
    if (v.Has(1)) TTextAnimParams::Visit(p, v);
    v("Alignment", p.Alignment);
    v("AutoSize", p.AutoSize);
    v("Layout", p.Layout);
    v("Transparent", p.Transparent);
    v("Border", p.Border);
    v("Caption", p.Caption);
    v("Font", p.Font);
    v.Nested("FontEffect", p.FontEffect);
    // FontEffect and FadeParam close the list as sub-records, in the same order as in the text
    // kind.
    v.Nested("FadeParam", p.FadeParam);
  }
};

class TFadeLabelPayload final : public TPayloadOf<TFadeLabelPayload, otLabel, TFadeLabelFields> {
 public:
  // Fixed for the kind and absent from Visit, so it is never stored or loaded.
  static constexpr TAAQuality Quality = aqHigh;
  // The version labels are written with; Visit's Has(1) gate admits the inherited animation fields
  // from this version on.
  static constexpr int32_t StoredVersion = 1;

  static constexpr int WriteCode = FadingCodes::LabelWrite, ReadCode = FadingCodes::LabelRead;
  // A new label starts at 97 by 17, the same starting size as the standard simple-text kind.
  QSize DefaultSize() const override { return {97, 17}; }
  void SetFirstText(const QString& text) override { Caption = text; }
  bool operator==(const TFadeLabelPayload&) const = default;
};

// ---- fade text (otText) ----

struct TFadeTextFields : TTextAnimParams {
  QString Lines = QStringLiteral("New Text");  // all lines, separated by CR LF
  TAlignment Alignment = taLeftJustify;
  bool AutoSize = false;
  bool Transparent = true;
  TColor Color = clBtnFace;
  TFont Font;
  int16_t RowPitch = 0;  // percent of a line's height added between lines
  int32_t Border = 0;
  TAAEffect FontEffect = NewTextObjectEffect(TFont().Color);
  TFadeParam FadeParam;

  bool operator==(const TFadeTextFields&) const = default;

  template <class Self, class V>
  static void Visit(Self& p, V& v) {
    // As for the label, a version 0 text skips the inherited animation fields, and they keep the
    // values they had before the read.
    if (v.Has(1)) TTextAnimParams::Visit(p, v);
    v("Lines", p.Lines);
    v("Alignment", p.Alignment);
    v("AutoSize", p.AutoSize);
    // A reserved slot of the stream form between AutoSize and Transparent that maps to no field;
    // dropping it would shift every later field by its width.
    StoredReserved(v, 1);
    v("Transparent", p.Transparent);
    v("Color", p.Color);
    v("Font", p.Font);
    // RowPitch is held as int16_t but has int32_t width in the stream form; a plain v(...) call
    // would change that width.
    StoredWidened<int32_t>(v, "RowPitch", p.RowPitch);
    v("Border", p.Border);
    v.Nested("FontEffect", p.FontEffect);
    v.Nested("FadeParam", p.FadeParam);
  }
};

class TFadeTextPayload final : public TPayloadOf<TFadeTextPayload, otText, TFadeTextFields> {
 public:
  static constexpr TAAQuality Quality = aqHigh;
  // Fixed for the kind like Quality; neither is in Visit.
  static constexpr bool WordWrap = true;
  static constexpr int32_t StoredVersion = 1;

  static constexpr int WriteCode = FadingCodes::TextWrite, ReadCode = FadingCodes::TextRead;
  QSize DefaultSize() const override { return {193, 193}; }
  // The given text replaces all lines, and any CR LF in it separates lines.
  void SetFirstText(const QString& text) override { Lines = text; }
  bool operator==(const TFadeTextPayload&) const = default;
};

// ---- shape ----

struct TShapeFields {
  // The sixteen animation fields lead both the declaration and Visit, and one Has(1) block covers
  // them all; a version 0 shape keeps their current values.
  bool AnimActive = false;
  TShapeAnimIn AnimInStyle = aiMoveFromLeft;
  int32_t AnimInStep = 1;
  int32_t AnimInInterval = 25;
  int32_t AnimInDelay = 2000;
  bool AnimInFromMargin = false;
  TShapeAnimOut AnimOutStyle = aoMoveToLeft;
  int32_t AnimOutStep = 1;
  int32_t AnimOutInterval = 25;
  int32_t AnimOutDelay = 2000;
  bool AnimOutToMargin = false;
  int32_t LeftMargin = 0;
  int32_t RightMargin = 0;
  int32_t TopMargin = 0;
  int32_t BottomMargin = 0;
  int32_t AnimRepeatCount = 0;
  TColor Color = 0x00FFFF;
  TShapeBrush Gradient = brSolid;
  TColor GradientColor = clBlack;
  int32_t Round = 30;
  TShapeType Shape = shRectangle;
  int32_t BorderWidth = 4;
  TColor BorderColor = 0x02C5FD;
  QString Caption;
  TFont Font = BoldFont();
  TAlignment Alignment = taCenter;
  TTextLayout Layout = tlCenter;
  int32_t Margin = 10;
  TFadeParam FadeParam;
  // Declared after FadeParam, matching its place at the end of Visit.
  TPicture Picture;

  bool operator==(const TShapeFields&) const = default;

  template <class Self, class V>
  static void Visit(Self& p, V& v) {
    // Version 0 payloads predate the animation and keep its current settings.
    if (v.Has(1)) {
      v("AnimActive", p.AnimActive);
      v("AnimInStyle", p.AnimInStyle);
      v("AnimInStep", p.AnimInStep);
      v("AnimInInterval", p.AnimInInterval);
      v("AnimInDelay", p.AnimInDelay);
      v("AnimInFromMargin", p.AnimInFromMargin);
      v("AnimOutStyle", p.AnimOutStyle);
      v("AnimOutStep", p.AnimOutStep);
      v("AnimOutInterval", p.AnimOutInterval);
      v("AnimOutDelay", p.AnimOutDelay);
      v("AnimOutToMargin", p.AnimOutToMargin);
      v("LeftMargin", p.LeftMargin);
      v("RightMargin", p.RightMargin);
      v("TopMargin", p.TopMargin);
      v("BottomMargin", p.BottomMargin);
      v("AnimRepeatCount", p.AnimRepeatCount);
    }
    v("Color", p.Color);
    v("Gradient", p.Gradient);
    v("GradientColor", p.GradientColor);
    v("Round", p.Round);
    v("Shape", p.Shape);
    v("BorderWidth", p.BorderWidth);
    v("BorderColor", p.BorderColor);
    v("Caption", p.Caption);
    v("Font", p.Font);
    v("Alignment", p.Alignment);
    v("Layout", p.Layout);
    v("Margin", p.Margin);
    v.Nested("FadeParam", p.FadeParam);
    // Picture is stored last, after the fade block, whereas the fade button stores its picture
    // before the layout values.
    v("Picture", p.Picture);
  }
};

class TShapePayload final : public TPayloadOf<TShapePayload, otShape, TShapeFields> {
 public:
  static constexpr int32_t StoredVersion = 1;

  static constexpr int WriteCode = FadingCodes::ShapeWrite, ReadCode = FadingCodes::ShapeRead;
  QSize DefaultSize() const override { return {193, 193}; }
  bool operator==(const TShapePayload&) const = default;
};

// ---- balloon ----

struct TBalloonFields {
  // Starts with BoldFont's window-text colour and a placeholder caption, unlike the fade button
  // and note, whose captions start empty.
  TFont Font = BoldFont();
  QString Caption = QStringLiteral("New Balloon");
  TAlignment Alignment = taCenter;
  TTextLayout Layout = tlCenter;
  int32_t Margin = 12;
  TBalloonArrow Arrow = baBottomRight;
  TColor BorderColor = clBlack;
  TColor Color = 0x02C5FD;
  TFadeParam FadeParam;

  bool operator==(const TBalloonFields&) const = default;

  template <class Self, class V>
  static void Visit(Self& p, V& v) {
    v("Font", p.Font);
    v("Caption", p.Caption);
    v("Alignment", p.Alignment);
    v("Layout", p.Layout);
    v("Margin", p.Margin);
    v("Arrow", p.Arrow);
    v("BorderColor", p.BorderColor);
    v("Color", p.Color);
    v.Nested("FadeParam", p.FadeParam);
  }
};

class TBalloonPayload final : public TPayloadOf<TBalloonPayload, otBalloon, TBalloonFields> {
 public:
  // Smallest size the kind declares; the 193 by 65 starting size lies above both bounds.
  static constexpr int MinWidth = 40, MinHeight = 40;

  static constexpr int WriteCode = FadingCodes::BalloonWrite, ReadCode = FadingCodes::BalloonRead;
  QSize DefaultSize() const override { return {193, 65}; }
  void SetFirstText(const QString& text) override { Caption = text; }
  bool operator==(const TBalloonPayload&) const = default;
};

// ---- note ----

struct TNoteFields {
  // The note's font starts bold and white, while the other BoldFont callers here take the
  // clWindowText default.
  TFont Font = BoldFont(clWhite);
  QString Caption;
  TAlignment Alignment = taLeftJustify;
  int32_t Margin = 20;
  TNoteGraphic Graphic = ngBind;
  int32_t Round = 3;
  TColor BackColor = 0xFF3E00;
  bool Flat = false;
  bool Shadow = true;
  TFadeParam FadeParam;

  bool operator==(const TNoteFields&) const = default;

  template <class Self, class V>
  static void Visit(Self& p, V& v) {
    v("Font", p.Font);
    v("Caption", p.Caption);
    v("Alignment", p.Alignment);
    v("Margin", p.Margin);
    v("Graphic", p.Graphic);
    v("Round", p.Round);
    v("BackColor", p.BackColor);
    v("Flat", p.Flat);
    v("Shadow", p.Shadow);
    v.Nested("FadeParam", p.FadeParam);
  }
};

class TNotePayload final : public TPayloadOf<TNotePayload, otNote, TNoteFields> {
 public:
  static constexpr int WriteCode = FadingCodes::NoteWrite, ReadCode = FadingCodes::NoteRead;
  QSize DefaultSize() const override { return {193, 193}; }
  void SetFirstText(const QString& text) override { Caption = text; }
  bool operator==(const TNotePayload&) const = default;
};

// ---- slide show ----

struct TSlideShowFields {
  QString Folder;  // relative to the project folder
  int32_t Interval = 2000;
  bool Play = true;
  bool Loop = true;
  TFadeParam FadeParam;

  bool operator==(const TSlideShowFields&) const = default;

  template <class Self, class V>
  static void Visit(Self& p, V& v) {
    v("Folder", p.Folder);
    v("Interval", p.Interval);
    v("Play", p.Play);
    v("Loop", p.Loop);
    // The slide show stores only these five; its frame and caption values come from the class
    // constants below.
    v.Nested("FadeParam", p.FadeParam);
  }
};

class TSlideShowPayload final : public TPayloadOf<TSlideShowPayload, otSlideShow, TSlideShowFields> {
 public:
  // The frame, fill and caption are not stored and never change: they make the slide show a
  // plain picture (a PNG slide keeps its own transparency).
  static constexpr TColor Color = 0x00FFFF;
  // Against TShapeFields' defaults, only Gradient (brClear for brSolid), Shape (shNone for
  // shRectangle) and BorderWidth (0 for 4) differ; every other constant matches a new shape's
  // value.
  static constexpr TShapeBrush Gradient = brClear;
  static constexpr TColor GradientColor = clBlack;
  static constexpr int32_t Round = 30;
  static constexpr TShapeType Shape = shNone;
  static constexpr int32_t BorderWidth = 0;
  static constexpr TColor BorderColor = 0x02C5FD;
  static constexpr TAlignment Alignment = taCenter;
  static constexpr TTextLayout Layout = tlCenter;
  static constexpr int32_t Margin = 10;
  // Declared inline const rather than constexpr, since Font is built by BoldFont, which is not
  // constexpr.
  static inline const QString Caption{};
  static inline const TFont Font = BoldFont();

  static constexpr int WriteCode = FadingCodes::MediaKinds, ReadCode = FadingCodes::MediaKinds;
  QSize DefaultSize() const override { return {193, 193}; }
  bool operator==(const TSlideShowPayload&) const = default;
};

// ---- web browser ----

struct TWebBrowserFields {
  TBrowserType BrowserType = btWebsite;
  QString URL;

  bool operator==(const TWebBrowserFields&) const = default;

  template <class Self, class V>
  static void Visit(Self& p, V& v) {
    v("BrowserType", p.BrowserType);
    v("URL", p.URL);
  }
};

class TWebBrowserPayload final : public TPayloadOf<TWebBrowserPayload, otWebBrowser, TWebBrowserFields> {
 public:
  static constexpr int WriteCode = FadingCodes::MediaKinds, ReadCode = FadingCodes::MediaKinds;
  // Each of the four hosted-control kinds starts at 289 by 193, wider than the slide show's 193 by
  // 193.
  QSize DefaultSize() const override { return {289, 193}; }
  bool operator==(const TWebBrowserPayload&) const = default;
};

// ---- media player ----

struct TMediaPlayerFields {
  bool Active = true;
  bool ControlBar = true;
  bool Border = true;
  bool IsRepeat = true;
  QString MediaFile;  // relative to the project folder

  bool operator==(const TMediaPlayerFields&) const = default;

  template <class Self, class V>
  static void Visit(Self& p, V& v) {
    v("Active", p.Active);
    v("ControlBar", p.ControlBar);
    v("Border", p.Border);
    v("IsRepeat", p.IsRepeat);
    v("MediaFile", p.MediaFile);
  }
};

class TMediaPlayerPayload final : public TPayloadOf<TMediaPlayerPayload, otMediaPlayer, TMediaPlayerFields> {
 public:
  static constexpr TColor Color = clBlack;  // not stored

  static constexpr int WriteCode = FadingCodes::MediaKinds, ReadCode = FadingCodes::MediaKinds;
  QSize DefaultSize() const override { return {289, 193}; }
  bool operator==(const TMediaPlayerPayload&) const = default;
};

// ---- Flash player ----

struct TFlashPlayerFields {
  TColor Color = clWhite;
  TBorderStyle BorderStyle = TBorderStyle::bsSingle;
  bool Loop = true;
  bool ContextMenu = true;
  QString MovieFile;  // relative to the project folder

  bool operator==(const TFlashPlayerFields&) const = default;

  template <class Self, class V>
  static void Visit(Self& p, V& v) {
    // Color is stored for the Flash player, whereas the media player's Color is a class constant.
    v("Color", p.Color);
    v("BorderStyle", p.BorderStyle);
    v("Loop", p.Loop);
    v("ContextMenu", p.ContextMenu);
    v("MovieFile", p.MovieFile);
  }
};

class TFlashPlayerPayload final : public TPayloadOf<TFlashPlayerPayload, otFlashPlayer, TFlashPlayerFields> {
 public:
  static constexpr int WriteCode = FadingCodes::MediaKinds, ReadCode = FadingCodes::MediaKinds;
  QSize DefaultSize() const override { return {289, 193}; }
  bool operator==(const TFlashPlayerPayload&) const = default;
};

// ---- PDF reader ----

struct TPDFReaderFields {
  TColor Color = clWhite;
  TBorderStyle BorderStyle = TBorderStyle::bsSingle;
  QString FileName;  // relative to the project folder

  bool operator==(const TPDFReaderFields&) const = default;

  template <class Self, class V>
  static void Visit(Self& p, V& v) {
    // The PDF reader stores the Flash player's first two fields in the same order, without the
    // playback flags.
    v("Color", p.Color);
    v("BorderStyle", p.BorderStyle);
    v("FileName", p.FileName);
  }
};

class TPDFReaderPayload final : public TPayloadOf<TPDFReaderPayload, otPDFReader, TPDFReaderFields> {
 public:
  static constexpr int WriteCode = FadingCodes::MediaKinds, ReadCode = FadingCodes::MediaKinds;
  QSize DefaultSize() const override { return {289, 193}; }
  bool operator==(const TPDFReaderPayload&) const = default;
};
