// What the program knows about each object kind, one row a kind, in the order of TObjectType.
// Adding a kind adds a row here (the compiler checks the order) and its payload to
// PayloadKinds.h; facts that belong to higher layers (creators, icons, the web look) live in
// those layers, in tables of their own checked the same way.
#pragma once

#include <cstddef>

#include "model/Types.h"

struct TKindFacts {
  TObjectType Kind;
  bool Container;    // objects are placed on it: the page panel, tab sheets, group and scroll boxes
  bool Windowed;     // a native widget of its own, above every windowless sibling; the other kinds but
                     // the splitter are painted by the widget they sit on
  bool Fading;       // a fading or media kind, with a stream form of its own
  bool TextTarget;   // SetObjectText reaches it, and the actions editor offers it
  bool ImageTarget;  // SetObjectImage reaches it
};

// clang-format off
inline constexpr TKindFacts KindFactsTable[] = {
    // kind              container windowed fading text   image
    {otPanel,            true,     true,    false, true,  false},
    {otTabNotebook,      false,    true,    false, false, false},
    {otTabSheet,         true,     true,    false, true,  false},
    {otGroupBox,         true,     true,    false, true,  false},
    {otScrollBox,        true,     true,    false, false, false},
    {otSplitter,         false,    false,   false, false, false},
    {otStandardButton,   false,    true,    false, true,  false},
    {otImageButton,      false,    false,   false, true,  false},
    {otSimpleText,       false,    false,   false, true,  false},
    {otImage,            false,    false,   false, false, true},
    {otBevel,            false,    false,   false, false, false},
    {otFadeButton,       false,    false,   true,  false, false},
    {otLabel,            false,    false,   true,  true,  false},
    {otText,             false,    false,   true,  true,  false},
    {otShape,            false,    false,   true,  true,  true},
    {otBalloon,          false,    false,   true,  true,  false},
    {otNote,             false,    false,   true,  true,  false},
    {otSlideShow,        false,    false,   true,  false, false},
    {otMemo,             false,    true,    false, true,  false},
    {otRichText,         false,    true,    false, false, false},
    {otWebBrowser,       false,    true,    true,  false, false},
    {otMediaPlayer,      false,    true,    true,  false, false},
    {otFlashPlayer,      false,    true,    true,  false, false},
    {otPDFReader,        false,    true,    true,  false, false},
    {otMultilineText,    false,    false,   false, true,  false},
};
// clang-format on

// A table over kinds lists every kind once, at its own index.
template <class Row, std::size_t N>
constexpr bool RowsFollowKinds(const Row (&rows)[N]) {
  if (N != std::size_t(ObjectTypeCount)) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (std::size_t(rows[i].Kind) != i) return false;
  return true;
}
static_assert(RowsFollowKinds(KindFactsTable), "KindFactsTable must list every kind in the order of TObjectType");

constexpr bool IsKnownKind(TObjectType kind) { return int(kind) < ObjectTypeCount; }
// The facts of a known kind; a kind outside the enumeration has none of them.
constexpr TKindFacts FactsOf(TObjectType kind) {
  return IsKnownKind(kind) ? KindFactsTable[kind] : TKindFacts{kind, false, false, false, false, false};
}
constexpr bool IsContainerKind(TObjectType kind) { return FactsOf(kind).Container; }
constexpr bool IsWindowedKind(TObjectType kind) { return FactsOf(kind).Windowed; }
// Painted by the widget it sits on: every windowless kind but the splitter.
constexpr bool IsPaintedKind(TObjectType kind) {
  return IsKnownKind(kind) && !IsWindowedKind(kind) && kind != otSplitter;
}
constexpr bool IsFadingKind(TObjectType kind) { return FactsOf(kind).Fading; }
constexpr bool IsTextTargetKind(TObjectType kind) { return FactsOf(kind).TextTarget; }
constexpr bool IsImageTargetKind(TObjectType kind) { return FactsOf(kind).ImageTarget; }
