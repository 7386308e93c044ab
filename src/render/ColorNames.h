// The named colours an author picks from: the sixteen standard colours, the four extended ones, the
// system colours under readable names, and "None" and "Default". The property grid shows a colour
// by its name here ("Custom" when it has none) and the colour picker offers the same list, so both
// always agree.
#pragma once

#include <QString>
#include <optional>
#include <span>

#include "model/Types.h"

struct TNamedColor {
  QString Name;
  TColor Value;
};

namespace ColorNameTexts {
inline const QString Custom = QStringLiteral("Custom");
}

// Every named colour in the order the lists show them.
std::span<const TNamedColor> NamedColors();
// The colour's name, or "Custom" for a colour without one.
QString GetColorName(TColor color);
// The colour named exactly name; none for any other text (also "Custom").
std::optional<TColor> ColorFromName(const QString& name);
