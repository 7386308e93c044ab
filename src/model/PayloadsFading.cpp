/*
 * Stream forms of the payloads of the fading kinds and of several media kinds. Each Write and Read
 * runs inside Guarded with its own code or the shared MediaKinds code, begins with a version word,
 * then walks the fields in a fixed stream order. Fonts, pictures, text effects and fade settings
 * go through their helpers, and a helper that fails ends the call with false. Readers start from a
 * copy of the current fields, so values an older version leaves out keep theirs. NewFadingPayload
 * passes construction on to NewPayload for the kinds IsFadingKind accepts.
 */
#include "model/PayloadsFading.h"

#include "model/KindFacts.h"

// Every reader fills a copy and takes it over only when the whole payload was read, so a damaged
// payload leaves the object as it was.

// ---- fade button ----

bool TFadeButtonPayload::Write(TStream& s) const {
  return Guarded(s, FadingCodes::FadeButtonWrite, [&] {
    // WriteVersion without a version pairs with CheckVersion in Read; the label, text and shape
    // use StreamVersion with ReadVersion so their readers can branch on the stored number.
    WriteVersion(s);
    WriteStringOrAbort(s, Caption);
    // Font is written before picture; a false from either stops the write there and returns false.
    if (!WriteFont(s, Font) || !WritePicture(s, Picture)) return false;
    s.WriteInt(Margin);
    s.WriteEnum(Layout);
    s.WriteInt(Space);
    s.WriteColor(BackColor);
    s.WriteColor(BorderColor);
    return WriteFadeParam(s, FadeParam);
  });
}

bool TFadeButtonPayload::Read(TStream& s) {
  return Guarded(s, FadingCodes::FadeButtonRead, [&] {
    if (!CheckVersion(s)) return false;
    // f starts from the current fields, and Data() is replaced only by the move at the end, after
    // every read succeeded.
    TFadeButtonFields f = Data();
    f.Caption = ReadStringOrAbort(s);
    if (!ReadFont(s, f.Font) || !ReadPicture(s, f.Picture)) return false;
    f.Margin = s.ReadInt();
    f.Layout = s.ReadEnum<TImageLayout>();
    f.Space = s.ReadInt();
    f.BackColor = s.ReadColor();
    f.BorderColor = s.ReadColor();
    // The fade block comes last; if it fails, the caption, font, picture and colours read before
    // it are discarded too.
    if (!ReadFadeParam(s, f.FadeParam)) return false;
    Data() = std::move(f);
    return true;
  });
}

// ---- fade label ----

bool TFadeLabelPayload::Write(TStream& s) const {
  return Guarded(s, FadingCodes::LabelWrite, [&] {
    WriteVersion(s, StreamVersion);
    // The 45-byte animation block comes right after the version word, ahead of the label's own
    // fields.
    WriteTextAnimation(s, *this);
    s.WriteEnum(Alignment);
    s.WriteBool(AutoSize);
    s.WriteEnum(Layout);
    s.WriteBool(Transparent);
    s.WriteInt(Border);
    WriteStringOrAbort(s, Caption);
    return WriteFont(s, Font) && WriteTextEffect(s, FontEffect) && WriteFadeParam(s, FadeParam);
  });
}

bool TFadeLabelPayload::Read(TStream& s) {
  return Guarded(s, FadingCodes::LabelRead, [&] {
    // version takes the stored number so the step below can tell a version 0 payload from later
    // ones.
    int32_t version = 0;
    if (!ReadVersion(s, version, StreamVersion)) return false;
    TFadeLabelFields f = Data();
    // Version 0 payloads predate the animation and keep its current settings.
    if (version >= 1) ReadTextAnimation(s, f);
    f.Alignment = s.ReadEnum<TAlignment>();
    f.AutoSize = s.ReadBool();
    f.Layout = s.ReadEnum<TTextLayout>();
    f.Transparent = s.ReadBool();
    f.Border = s.ReadInt();
    f.Caption = ReadStringOrAbort(s);
    // Font, text effect and fade settings follow the caption in that order; a failure in any of
    // them leaves Data() untouched.
    if (!ReadFont(s, f.Font) || !ReadTextEffect(s, f.FontEffect) || !ReadFadeParam(s, f.FadeParam)) return false;
    Data() = std::move(f);
    return true;
  });
}

// ---- fade text ----

bool TFadeTextPayload::Write(TStream& s) const {
  return Guarded(s, FadingCodes::TextWrite, [&] {
    WriteVersion(s, StreamVersion);
    WriteTextAnimation(s, *this);
    WriteStringOrAbort(s, Lines);
    s.WriteEnum(Alignment);
    s.WriteBool(AutoSize);
    // A reserved zero byte sits between AutoSize and Transparent; the reader skips it, keeping the
    // later fields at their positions.
    s.WriteByte(0);  // reserved
    s.WriteBool(Transparent);
    s.WriteColor(Color);
    if (!WriteFont(s, Font)) return false;
    s.WriteInt(RowPitch);  // sign-extended
    s.WriteInt(Border);
    return WriteTextEffect(s, FontEffect) && WriteFadeParam(s, FadeParam);
  });
}

bool TFadeTextPayload::Read(TStream& s) {
  return Guarded(s, FadingCodes::TextRead, [&] {
    int32_t version = 0;
    if (!ReadVersion(s, version, StreamVersion)) return false;
    TFadeTextFields f = Data();
    // The text payload also gains the animation block at version 1; a version 0 stream goes
    // straight to Lines.
    if (version >= 1) ReadTextAnimation(s, f);
    f.Lines = ReadStringOrAbort(s);
    f.Alignment = s.ReadEnum<TAlignment>();
    f.AutoSize = s.ReadBool();
    s.ReadByte();  // reserved
    f.Transparent = s.ReadBool();
    f.Color = s.ReadColor();
    if (!ReadFont(s, f.Font)) return false;
    // For example, a RowPitch of -4 was written sign-extended, and the int16_t cast returns -4.
    f.RowPitch = static_cast<int16_t>(s.ReadInt());  // only the low 16 bits are meaningful
    f.Border = s.ReadInt();
    if (!ReadTextEffect(s, f.FontEffect) || !ReadFadeParam(s, f.FadeParam)) return false;
    Data() = std::move(f);
    return true;
  });
}

// ---- shape ----

bool TShapePayload::Write(TStream& s) const {
  return Guarded(s, FadingCodes::ShapeWrite, [&] {
    WriteVersion(s, StreamVersion);
    // Unlike the label and text, the shape writes its animation value by value, because its block
    // has margin flags and four margins and no from/to values; ShapeRead mirrors this order.
    s.WriteBool(AnimActive);
    s.WriteInt(AnimInStyle);
    s.WriteInt(AnimInStep);
    s.WriteInt(AnimInInterval);
    s.WriteInt(AnimInDelay);
    s.WriteBool(AnimInFromMargin);
    s.WriteInt(AnimOutStyle);
    s.WriteInt(AnimOutStep);
    s.WriteInt(AnimOutInterval);
    s.WriteInt(AnimOutDelay);
    s.WriteBool(AnimOutToMargin);
    s.WriteInt(LeftMargin);
    s.WriteInt(RightMargin);
    s.WriteInt(TopMargin);
    s.WriteInt(BottomMargin);
    s.WriteInt(AnimRepeatCount);
    s.WriteColor(Color);
    s.WriteInt(Gradient);
    s.WriteColor(GradientColor);
    s.WriteInt(Round);
    s.WriteInt(Shape);
    s.WriteInt(BorderWidth);
    s.WriteColor(BorderColor);
    WriteStringOrAbort(s, Caption);
    if (!WriteFont(s, Font)) return false;
    s.WriteEnum(Alignment);
    s.WriteEnum(Layout);
    s.WriteInt(Margin);
    return WriteFadeParam(s, FadeParam) && WritePicture(s, Picture);
  });
}

bool TShapePayload::Read(TStream& s) {
  return Guarded(s, FadingCodes::ShapeRead, [&] {
    int32_t version = 0;
    if (!ReadVersion(s, version, StreamVersion)) return false;
    TShapeFields f = Data();
    // Version 0 payloads predate the animation and keep its current settings.
    if (version >= 1) {
      f.AnimActive = s.ReadBool();
      f.AnimInStyle = s.ReadEnum<TShapeAnimIn>();
      f.AnimInStep = s.ReadInt();
      f.AnimInInterval = s.ReadInt();
      f.AnimInDelay = s.ReadInt();
      f.AnimInFromMargin = s.ReadBool();
      f.AnimOutStyle = s.ReadEnum<TShapeAnimOut>();
      f.AnimOutStep = s.ReadInt();
      f.AnimOutInterval = s.ReadInt();
      f.AnimOutDelay = s.ReadInt();
      f.AnimOutToMargin = s.ReadBool();
      // The four margins belong to the version 1 block, so a version 0 stream also leaves them at
      // their current values.
      f.LeftMargin = s.ReadInt();
      f.RightMargin = s.ReadInt();
      f.TopMargin = s.ReadInt();
      f.BottomMargin = s.ReadInt();
      f.AnimRepeatCount = s.ReadInt();
    }
    // From here on, both versions share the same layout.
    f.Color = s.ReadColor();
    f.Gradient = s.ReadEnum<TShapeBrush>();
    f.GradientColor = s.ReadColor();
    f.Round = s.ReadInt();
    f.Shape = s.ReadEnum<TShapeType>();
    f.BorderWidth = s.ReadInt();
    f.BorderColor = s.ReadColor();
    f.Caption = ReadStringOrAbort(s);
    if (!ReadFont(s, f.Font)) return false;
    f.Alignment = s.ReadEnum<TAlignment>();
    f.Layout = s.ReadEnum<TTextLayout>();
    f.Margin = s.ReadInt();
    // Fade settings are read before the picture, the reverse of the fade button, matching the
    // shape writer.
    if (!ReadFadeParam(s, f.FadeParam) || !ReadPicture(s, f.Picture)) return false;
    Data() = std::move(f);
    return true;
  });
}

// ---- balloon ----

bool TBalloonPayload::Write(TStream& s) const {
  return Guarded(s, FadingCodes::BalloonWrite, [&] {
    // Unlike the fade button, the balloon and the note write the font before the caption.
    WriteVersion(s);
    if (!WriteFont(s, Font)) return false;
    WriteStringOrAbort(s, Caption);
    s.WriteEnum(Alignment);
    s.WriteEnum(Layout);
    s.WriteInt(Margin);
    s.WriteInt(Arrow);
    s.WriteColor(BorderColor);
    s.WriteColor(Color);
    return WriteFadeParam(s, FadeParam);
  });
}

bool TBalloonPayload::Read(TStream& s) {
  return Guarded(s, FadingCodes::BalloonRead, [&] {
    if (!CheckVersion(s)) return false;
    TBalloonFields f = Data();
    if (!ReadFont(s, f.Font)) return false;
    f.Caption = ReadStringOrAbort(s);
    f.Alignment = s.ReadEnum<TAlignment>();
    f.Layout = s.ReadEnum<TTextLayout>();
    f.Margin = s.ReadInt();
    f.Arrow = s.ReadEnum<TBalloonArrow>();
    f.BorderColor = s.ReadColor();
    f.Color = s.ReadColor();
    if (!ReadFadeParam(s, f.FadeParam)) return false;
    Data() = std::move(f);
    return true;
  });
}

// ---- note ----

bool TNotePayload::Write(TStream& s) const {
  return Guarded(s, FadingCodes::NoteWrite, [&] {
    WriteVersion(s);
    if (!WriteFont(s, Font)) return false;
    WriteStringOrAbort(s, Caption);
    s.WriteEnum(Alignment);
    s.WriteInt(Margin);
    s.WriteInt(Graphic);
    s.WriteInt(Round);
    s.WriteColor(BackColor);
    s.WriteBool(Flat);
    s.WriteBool(Shadow);
    return WriteFadeParam(s, FadeParam);
  });
}

bool TNotePayload::Read(TStream& s) {
  return Guarded(s, FadingCodes::NoteRead, [&] {
    if (!CheckVersion(s)) return false;
    TNoteFields f = Data();
    if (!ReadFont(s, f.Font)) return false;
    f.Caption = ReadStringOrAbort(s);
    f.Alignment = s.ReadEnum<TAlignment>();
    f.Margin = s.ReadInt();
    f.Graphic = s.ReadEnum<TNoteGraphic>();
    f.Round = s.ReadInt();
    f.BackColor = s.ReadColor();
    f.Flat = s.ReadBool();
    f.Shadow = s.ReadBool();
    if (!ReadFadeParam(s, f.FadeParam)) return false;
    Data() = std::move(f);
    return true;
  });
}

// ---- slide show ----

bool TSlideShowPayload::Write(TStream& s) const {
  // Of the payloads under the MediaKinds code, the slide show alone carries a fade settings block,
  // written last.
  return Guarded(s, FadingCodes::MediaKinds, [&] {
    WriteVersion(s);
    WriteStringOrAbort(s, Folder);
    s.WriteInt(Interval);
    s.WriteBool(Play);
    s.WriteBool(Loop);
    return WriteFadeParam(s, FadeParam);
  });
}

bool TSlideShowPayload::Read(TStream& s) {
  return Guarded(s, FadingCodes::MediaKinds, [&] {
    if (!CheckVersion(s)) return false;
    // A failed fade block leaves Folder, Interval, Play and Loop at their old values as well.
    TSlideShowFields f = Data();
    f.Folder = ReadStringOrAbort(s);
    f.Interval = s.ReadInt();
    f.Play = s.ReadBool();
    f.Loop = s.ReadBool();
    if (!ReadFadeParam(s, f.FadeParam)) return false;
    Data() = std::move(f);
    return true;
  });
}

// ---- web browser ----

bool TWebBrowserPayload::Write(TStream& s) const {
  // The web browser, media player, Flash and PDF payloads end with a string and no fade block, so
  // Write returns true once the string is written.
  return Guarded(s, FadingCodes::MediaKinds, [&] {
    WriteVersion(s);
    s.WriteInt(BrowserType);
    WriteStringOrAbort(s, URL);
    return true;
  });
}

bool TWebBrowserPayload::Read(TStream& s) {
  return Guarded(s, FadingCodes::MediaKinds, [&] {
    if (!CheckVersion(s)) return false;
    // With no helper here that can fail, the copy is taken over after the URL; a version that
    // CheckVersion rejects still leaves the fields as they were.
    TWebBrowserFields f = Data();
    f.BrowserType = s.ReadEnum<TBrowserType>();
    f.URL = ReadStringOrAbort(s);
    Data() = std::move(f);
    return true;
  });
}

// ---- media player ----

bool TMediaPlayerPayload::Write(TStream& s) const {
  return Guarded(s, FadingCodes::MediaKinds, [&] {
    WriteVersion(s);
    s.WriteBool(Active);
    s.WriteBool(ControlBar);
    s.WriteBool(Border);
    s.WriteBool(IsRepeat);
    // MediaFile is the only string and comes last; Read takes the four flags in the same order
    // before it.
    WriteStringOrAbort(s, MediaFile);
    return true;
  });
}

bool TMediaPlayerPayload::Read(TStream& s) {
  return Guarded(s, FadingCodes::MediaKinds, [&] {
    if (!CheckVersion(s)) return false;
    TMediaPlayerFields f = Data();
    f.Active = s.ReadBool();
    f.ControlBar = s.ReadBool();
    f.Border = s.ReadBool();
    f.IsRepeat = s.ReadBool();
    f.MediaFile = ReadStringOrAbort(s);
    Data() = std::move(f);
    return true;
  });
}

// ---- Flash player ----

bool TFlashPlayerPayload::Write(TStream& s) const {
  return Guarded(s, FadingCodes::MediaKinds, [&] {
    WriteVersion(s);
    // Flash and PDF share the leading Color and BorderStyle pair; Flash adds Loop and ContextMenu
    // before its file name.
    s.WriteColor(Color);
    s.WriteEnum(BorderStyle);
    s.WriteBool(Loop);
    s.WriteBool(ContextMenu);
    WriteStringOrAbort(s, MovieFile);
    return true;
  });
}

bool TFlashPlayerPayload::Read(TStream& s) {
  return Guarded(s, FadingCodes::MediaKinds, [&] {
    if (!CheckVersion(s)) return false;
    TFlashPlayerFields f = Data();
    f.Color = s.ReadColor();
    f.BorderStyle = s.ReadEnum<TBorderStyle>();
    f.Loop = s.ReadBool();
    f.ContextMenu = s.ReadBool();
    f.MovieFile = ReadStringOrAbort(s);
    Data() = std::move(f);
    return true;
  });
}

// ---- PDF reader ----

bool TPDFReaderPayload::Write(TStream& s) const {
  return Guarded(s, FadingCodes::MediaKinds, [&] {
    WriteVersion(s);
    s.WriteColor(Color);
    s.WriteEnum(BorderStyle);
    WriteStringOrAbort(s, FileName);
    return true;
  });
}

bool TPDFReaderPayload::Read(TStream& s) {
  return Guarded(s, FadingCodes::MediaKinds, [&] {
    if (!CheckVersion(s)) return false;
    TPDFReaderFields f = Data();
    f.Color = s.ReadColor();
    f.BorderStyle = s.ReadEnum<TBorderStyle>();
    f.FileName = ReadStringOrAbort(s);
    Data() = std::move(f);
    return true;
  });
}

// Null for any kind IsFadingKind rejects; for a kind it accepts, the payload TPayloadTypes lists
// for it.
std::unique_ptr<TObjectPayload> NewFadingPayload(TObjectType kind) {
  return IsFadingKind(kind) ? NewPayload(kind) : nullptr;
}
