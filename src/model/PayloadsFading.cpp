#include "model/PayloadsFading.h"

#include "model/KindFacts.h"

std::unique_ptr<TObjectPayload> NewFadingPayload(TObjectType kind) {
  return IsFadingKind(kind) ? NewPayload(kind) : nullptr;
}
