/*
 * Stream forms of the fade settings, text effect and animation blocks that the fading kinds share,
 * and the name lists of their enums. Each block is written and read value by value, in an order
 * fixed here and not taken from the records' field lists, so each reader must mirror its writer.
 * The fade and effect readers fill a copy and assign it only after the last value. The animation
 * reader writes straight into its argument.
 */
#include "model/PayloadFade.h"

// Name i belongs to value i, so each list follows its enum's declaration order; reordering one
// without the other swaps names.
template <>
const QStringList& EnumValueNames<TGradualStyle>() {
  static const QStringList names{QStringLiteral("gsLeftToRight"), QStringLiteral("gsRightToLeft"),
                                 QStringLiteral("gsTopToBottom"), QStringLiteral("gsBottomToTop"),
                                 QStringLiteral("gsCenterToLR"),  QStringLiteral("gsCenterToTB")};
  return names;
}

template <>
const QStringList& EnumValueNames<TTextureMode>() {
  static const QStringList names{QStringLiteral("tmTiled"), QStringLiteral("tmStretched"), QStringLiteral("tmCenter"),
                                 QStringLiteral("tmNormal")};
  return names;
}

template <>
const QStringList& EnumValueNames<TAAQuality>() {
  static const QStringList names{QStringLiteral("aqHigh"), QStringLiteral("aqNormal"), QStringLiteral("aqLow"),
                                 QStringLiteral("aqNone")};
  return names;
}

// ---- fade settings ----

bool WriteFadeParam(TStream& s, const TFadeParam& p) {
  return Guarded(s, FadeCodes::FadeParamWrite, [&] {
    WriteVersion(s);
    // The stored order puts MouseDownAlpha after FadeOutStep, unlike TFadeParam::Visit;
    // ReadFadeParam reads in this same sequence.
    s.WriteInt(p.NormalAlpha);
    s.WriteBool(p.MouseAlphaEnabled);
    s.WriteInt(p.MouseOverAlpha);
    s.WriteBool(p.Fade);
    s.WriteInt(p.FadeInStep);
    s.WriteInt(p.FadeOutStep);
    s.WriteInt(p.MouseDownAlpha);
    // Older readers expect the fade-out step a second time here.
    s.WriteInt(p.FadeOutStep);
    return true;
  });
}

bool ReadFadeParam(TStream& s, TFadeParam& param) {
  return Guarded(s, FadeCodes::FadeParamRead, [&] {
    // A rejected version ends the read at once; param is assigned only after every value was read,
    // so it stays as it was.
    if (!CheckVersion(s)) return false;
    TFadeParam p = param;
    p.NormalAlpha = s.ReadInt();
    p.MouseAlphaEnabled = s.ReadBool();
    p.MouseOverAlpha = s.ReadInt();
    p.Fade = s.ReadBool();
    p.FadeInStep = s.ReadInt();
    // If the two copies differ, say 10 here and 25 below, FadeOutStep ends as 25.
    p.FadeOutStep = s.ReadInt();
    p.MouseDownAlpha = s.ReadInt();
    p.FadeOutStep = s.ReadInt();  // the second copy wins
    param = p;
    return true;
  });
}

// ---- text effect ----

TAAEffect NewTextObjectEffect(TColor fontColor) {
  // Gradual.Enabled keeps its default false, so the gradient colours are set but not shown until
  // it is enabled; a red font gives red to clWhite.
  TAAEffect e;
  e.Gradual.StartColor = fontColor;
  e.Gradual.EndColor = clWhite;
  e.Shadow.Enabled = true;
  e.Texture.Enabled = true;
  return e;
}

bool WriteTextEffect(TStream& s, const TAAEffect& e) {
  return Guarded(s, FadeCodes::TextEffectWrite, [&] {
    // The top-level values, and the values of each nested group, go in alphabetical order of their
    // names rather than Visit's order; ReadTextEffect keeps the same sequence.
    s.WriteInt(e.Alpha);
    s.WriteInt(e.Angle);  // sign-extended
    s.WriteInt(e.Blur);
    s.WriteBool(e.HorzMirror);
    s.WriteInt(e.Noise);
    s.WriteBool(e.Outline);
    s.WriteInt(e.Spray);
    s.WriteBool(e.VertMirror);
    s.WriteBool(e.Gradual.Enabled);
    s.WriteColor(e.Gradual.EndColor);
    s.WriteColor(e.Gradual.StartColor);
    s.WriteEnum(e.Gradual.Style);
    s.WriteInt(e.Shadow.Alpha);
    s.WriteInt(e.Shadow.Blur);
    s.WriteColor(e.Shadow.Color);
    s.WriteBool(e.Shadow.Enabled);
    s.WriteInt(e.Shadow.OffsetX);  // sign-extended
    s.WriteInt(e.Shadow.OffsetY);
    s.WriteBool(e.Texture.Enabled);
    s.WriteEnum(e.Texture.Mode);
    return WritePicture(s, e.Texture.Picture);
  });
}

bool ReadTextEffect(TStream& s, TAAEffect& effect) {
  return Guarded(s, FadeCodes::TextEffectRead, [&] {
    TAAEffect e = effect;
    // Only the low bits of each widened value are meaningful.
    e.Alpha = static_cast<uint8_t>(s.ReadInt());
    e.Angle = static_cast<int16_t>(s.ReadInt());
    e.Blur = static_cast<uint8_t>(s.ReadInt());
    e.HorzMirror = s.ReadBool();
    e.Noise = static_cast<uint8_t>(s.ReadInt());
    e.Outline = s.ReadBool();
    e.Spray = static_cast<uint8_t>(s.ReadInt());
    e.VertMirror = s.ReadBool();
    e.Gradual.Enabled = s.ReadBool();
    e.Gradual.EndColor = s.ReadColor();
    e.Gradual.StartColor = s.ReadColor();
    e.Gradual.Style = s.ReadEnum<TGradualStyle>();
    e.Shadow.Alpha = static_cast<uint8_t>(s.ReadInt());
    e.Shadow.Blur = static_cast<uint8_t>(s.ReadInt());
    e.Shadow.Color = s.ReadColor();
    e.Shadow.Enabled = s.ReadBool();
    e.Shadow.OffsetX = static_cast<int8_t>(s.ReadInt());
    e.Shadow.OffsetY = static_cast<int8_t>(s.ReadInt());
    e.Texture.Enabled = s.ReadBool();
    e.Texture.Mode = s.ReadEnum<TTextureMode>();
    if (!ReadPicture(s, e.Texture.Picture)) return false;
    effect = std::move(e);
    return true;
  });
}

// ---- animation block ----

void WriteTextAnimation(TStream& s, const TTextAnimParams& a) {
  // With one byte per bool, the one bool and eleven 32-bit values make up the 45 bytes of
  // TextAnimBlockSize.
  s.WriteBool(a.AnimActive);
  s.WriteInt(a.AnimInStyle);
  s.WriteInt(a.AnimInFromValue);
  s.WriteInt(a.AnimInStep);
  s.WriteInt(a.AnimInInterval);
  s.WriteInt(a.AnimInDelay);
  s.WriteInt(a.AnimOutStyle);
  s.WriteInt(a.AnimOutToValue);
  s.WriteInt(a.AnimOutStep);
  s.WriteInt(a.AnimOutInterval);
  s.WriteInt(a.AnimOutDelay);
  s.WriteInt(a.AnimRepeatCount);
}

// No copy is made here: values land in a as they are read, so a reader that must stay unchanged on
// failure passes a copy.
void ReadTextAnimation(TStream& s, TTextAnimParams& a) {
  a.AnimActive = s.ReadBool();
  a.AnimInStyle = s.ReadEnum<TTextAnimStyle>();
  a.AnimInFromValue = s.ReadInt();
  a.AnimInStep = s.ReadInt();
  a.AnimInInterval = s.ReadInt();
  a.AnimInDelay = s.ReadInt();
  a.AnimOutStyle = s.ReadEnum<TTextAnimStyle>();
  a.AnimOutToValue = s.ReadInt();
  a.AnimOutStep = s.ReadInt();
  a.AnimOutInterval = s.ReadInt();
  a.AnimOutDelay = s.ReadInt();
  a.AnimRepeatCount = s.ReadInt();
}
