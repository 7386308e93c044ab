// Basic vocabulary shared by every layer: colours, the enumerations stored as single bytes, and
// the value names used wherever an enumeration appears as text (the JSON form, the inspector).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <type_traits>
#include <vector>

// 32-bit colour: $00BBGGRR for plain colours; values from $FF000000 up name a system colour by
// their low byte.
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGray = 0x808080;
constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clBtnShadow = 0xFF000010;
constexpr TColor clBtnHighlight = 0xFF000014;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

using TCursor = int16_t;
using TShortCut = uint16_t;

enum TObjectType : uint8_t {
  otPanel,
  otTabNotebook,
  otTabSheet,
  otGroupBox,
  otScrollBox,
  otSplitter,
  otStandardButton,
  otImageButton,
  otSimpleText,
  otImage,
  otBevel,
  otFadeButton,
  otLabel,
  otText,
  otShape,
  otBalloon,
  otNote,
  otSlideShow,
  otMemo,
  otRichText,
  otWebBrowser,
  otMediaPlayer,
  otFlashPlayer,
  otPDFReader,
  otMultilineText,
};
constexpr int ObjectTypeCount = 25;

enum TCommandType : uint8_t {
  ctOpenRunFile,
  ctVisitWebsite,
  ctSendEmail,
  ctPrintDocument,
  ctBrowse,
  ctShowMessage,
  ctExit,
  ctPlaySound,
  ctStopSound,
  ctPlayBackMusic,
  ctStopBackMusic,
  ctClosePage,
  ctShowPage,
  ctShowPageModal,
  ctGoToPage,
  ctSetObjectText,
  ctSetObjectImage,
};
constexpr int CommandTypeCount = 17;

enum TSecurityType : uint8_t { stNone, stUser, stAuthentication };
enum TFormPositionType : uint8_t { fptScreen, fptWorkArea, fptDesktop };
enum TFormPosition : uint8_t {
  fpDesigned,
  fpCenter,
  fpLeftCenter,
  fpTopCenter,
  fpRightCenter,
  fpBottomCenter,
  fpLeft,
  fpTop,
  fpRight,
  fpBottom,
  fpLeftTopCorner,
  fpTopRightCorner,
  fpRightBottomCorner,
  fpBottomLeftCorner,
};
enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
// Text placement and picture-beside-caption layout, shared by captions of many kinds.
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
enum TImageLayout : uint8_t { ilLeft, ilTop, ilRight, ilBottom, ilCenter, ilCenterStretch };

// Border of the scroll-box based controls. Scoped: bsNone and bsSingle would clash with the button
// and bevel styles and with the window border style.
enum class TBorderStyle : uint8_t { bsNone, bsSingle };

// Value names of an enumeration, indexed by ordinal. Specialised for every stored enumeration so
// the text forms can name values instead of numbers.
template <class E>
const QStringList& EnumValueNames();

template <>
const QStringList& EnumValueNames<TObjectType>();
template <>
const QStringList& EnumValueNames<TCommandType>();
template <>
const QStringList& EnumValueNames<TSecurityType>();
template <>
const QStringList& EnumValueNames<TFormPositionType>();
template <>
const QStringList& EnumValueNames<TFormPosition>();
template <>
const QStringList& EnumValueNames<TAlign>();
template <>
const QStringList& EnumValueNames<TBorderStyle>();
template <>
const QStringList& EnumValueNames<TAlignment>();
template <>
const QStringList& EnumValueNames<TTextLayout>();
template <>
const QStringList& EnumValueNames<TImageLayout>();

// The value of each name of EnumValueNames<E>, in the same order. An enumeration whose names are
// its ordinals 0..n-1 takes this default; the 32-bit codes of ValueKinds.h, sparse or negative,
// specialise it.
template <class E>
const std::vector<int32_t>& EnumValueCodes() {
  static const std::vector<int32_t> codes = [] {
    std::vector<int32_t> c(EnumValueNames<E>().size());
    std::iota(c.begin(), c.end(), 0);
    return c;
  }();
  return codes;
}

// The value name of a value; a number in text for a value outside the table, so stored values the
// program does not know survive a trip through text.
template <class E>
QString EnumToName(E value) {
  const auto& codes = EnumValueCodes<E>();
  const auto code = static_cast<int64_t>(value);
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == code) return EnumValueNames<E>()[static_cast<qsizetype>(i)];
  return QString::number(code);
}

// Accepts a value name or a decimal number that the enumeration's stored width holds (0..255 for
// the byte-wide ones).
template <class E>
std::optional<E> EnumFromName(const QString& name) {
  const qsizetype i = EnumValueNames<E>().indexOf(name);
  if (i >= 0) return static_cast<E>(EnumValueCodes<E>()[static_cast<size_t>(i)]);
  using Stored = std::underlying_type_t<E>;
  bool ok = false;
  const qlonglong v = name.toLongLong(&ok);
  if (ok && v >= std::numeric_limits<Stored>::min() && v <= std::numeric_limits<Stored>::max())
    return static_cast<E>(v);
  return std::nullopt;
}

// Display name of a kind, the stem of generated object names; "Unknow" outside the table.
QString GetObjectTypeName(int kind);
