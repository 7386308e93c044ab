// The payload record of each object kind, in the order of TObjectType: the one place that maps a
// kind to its class. NewPayload, the JSON schema and the payload tests go through it.
#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include "model/KindFacts.h"
#include "model/PayloadsFading.h"
#include "model/PayloadsStandard.h"

using TPayloadTypes =
    std::tuple<TPanelPayload, TTabNotebookPayload, TTabSheetPayload, TGroupBoxPayload, TScrollBoxPayload,
               TSplitterPayload, TStandardButtonPayload, TImageButtonPayload, TSimpleTextPayload, TImagePayload,
               TBevelPayload, TFadeButtonPayload, TFadeLabelPayload, TFadeTextPayload, TShapePayload, TBalloonPayload,
               TNotePayload, TSlideShowPayload, TMemoPayload, TRichTextPayload, TWebBrowserPayload, TMediaPlayerPayload,
               TFlashPlayerPayload, TPDFReaderPayload, TMultilineTextPayload>;

namespace PayloadKindsDetail {
template <std::size_t... I>
constexpr bool InKindOrder(std::index_sequence<I...>) {
  return ((std::tuple_element_t<I, TPayloadTypes>::ObjectKind == TObjectType(I)) && ...);
}
template <class F, std::size_t... I>
bool Visit(TObjectType kind, F& f, std::index_sequence<I...>) {
  return ((std::size_t(kind) == I ? (f(std::type_identity<std::tuple_element_t<I, TPayloadTypes>>{}), true) : false) ||
          ...);
}
}  // namespace PayloadKindsDetail

static_assert(std::tuple_size_v<TPayloadTypes> == std::size_t(ObjectTypeCount) &&
                  PayloadKindsDetail::InKindOrder(std::make_index_sequence<ObjectTypeCount>{}),
              "TPayloadTypes must list every kind's payload in the order of TObjectType");

// Calls f(std::type_identity<Payload>{}) with the payload class of kind; false for an unknown
// kind, which f never sees.
template <class F>
bool VisitPayloadType(TObjectType kind, F&& f) {
  return PayloadKindsDetail::Visit(kind, f, std::make_index_sequence<ObjectTypeCount>{});
}
