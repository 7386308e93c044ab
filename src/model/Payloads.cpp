/*
 * Builds a default payload of the class TPayloadTypes maps the kind to; null for an unknown kind.
 */
#include "model/PayloadKinds.h"
#include "model/Project.h"

std::unique_ptr<TObjectPayload> NewPayload(TObjectType kind) {
  std::unique_ptr<TObjectPayload> payload;
  VisitPayloadType(kind, [&](auto type) { payload = std::make_unique<typename decltype(type)::type>(); });
  return payload;
}
