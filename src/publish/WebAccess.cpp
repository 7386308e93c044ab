#include "publish/WebAccess.h"

#include "objects/Accessibility.h"

QJsonObject WebAccessOf(const TAuObject& object) {
  const TAccessibleFacts facts = AccessibleFactsOf(object);
  if (!facts.Listed) return {};
  // A painted text is a picture of its words: a browser reads it as an image named by them.
  const char* role = facts.Role == QAccessible::Button ? "button" : facts.Role == QAccessible::Link ? "link" : "img";
  return {{QStringLiteral("r"), QLatin1String(role)}, {QStringLiteral("name"), facts.Name}};
}
