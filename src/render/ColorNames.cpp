/*
 * Serves the colour names that the property grid and colour picker share. Every lookup walks one
 * fixed table, in list order, holding the sixteen standard colours, the four extended ones, the
 * system colours and the two special values. The literal values keep blue in the high byte and red
 * in the low: "Red" is 0x0000FF and "Blue" is 0xFF0000. Name-to-colour and colour-to-name are both
 * linear scans, so the first matching entry decides.
 */
#include "render/ColorNames.h"

#include <array>

#include "render/Colors.h"

namespace {

// The single instance behind every lookup. Its size must match the number of entries listed, or
// the build fails.
const std::array<TNamedColor, 52>& Table() {
  // A function-local static, so the table, with its SystemColor calls, is built once on the first
  // call of any of the three functions.
  static const std::array<TNamedColor, 52> table{{
      {QStringLiteral("Black"), 0x000000},
      {QStringLiteral("Maroon"), 0x000080},
      {QStringLiteral("Green"), 0x008000},
      {QStringLiteral("Olive"), 0x008080},
      {QStringLiteral("Navy"), 0x800000},
      {QStringLiteral("Purple"), 0x800080},
      {QStringLiteral("Teal"), 0x808000},
      {QStringLiteral("Gray"), 0x808080},
      {QStringLiteral("Silver"), 0xC0C0C0},
      {QStringLiteral("Red"), 0x0000FF},
      {QStringLiteral("Lime"), 0x00FF00},
      {QStringLiteral("Yellow"), 0x00FFFF},
      {QStringLiteral("Blue"), 0xFF0000},
      {QStringLiteral("Fuchsia"), 0xFF00FF},
      {QStringLiteral("Aqua"), 0xFFFF00},
      {QStringLiteral("White"), 0xFFFFFF},
      {QStringLiteral("MoneyGreen"), 0xC0DCC0},
      {QStringLiteral("SkyBlue"), 0xF0CAA6},
      {QStringLiteral("Cream"), 0xF0FBFF},
      {QStringLiteral("MedGray"), 0xA4A0A0},
      {QStringLiteral("Scroll Bar"), SystemColor(SysColor::ScrollBar)},
      {QStringLiteral("Background"), SystemColor(SysColor::Background)},
      {QStringLiteral("Active Caption"), SystemColor(SysColor::ActiveCaption)},
      {QStringLiteral("Inactive Caption"), SystemColor(SysColor::InactiveCaption)},
      {QStringLiteral("Menu"), SystemColor(SysColor::Menu)},
      {QStringLiteral("Window"), SystemColor(SysColor::Window)},
      {QStringLiteral("Window Frame"), SystemColor(SysColor::WindowFrame)},
      {QStringLiteral("Menu Text"), SystemColor(SysColor::MenuText)},
      {QStringLiteral("Window Text"), SystemColor(SysColor::WindowText)},
      {QStringLiteral("Caption Text"), SystemColor(SysColor::CaptionText)},
      {QStringLiteral("Active Border"), SystemColor(SysColor::ActiveBorder)},
      {QStringLiteral("Inactive Border"), SystemColor(SysColor::InactiveBorder)},
      {QStringLiteral("Application Workspace"), SystemColor(SysColor::AppWorkSpace)},
      {QStringLiteral("Highlight"), SystemColor(SysColor::Highlight)},
      {QStringLiteral("Highlight Text"), SystemColor(SysColor::HighlightText)},
      {QStringLiteral("Button Face"), SystemColor(SysColor::BtnFace)},
      {QStringLiteral("Button Shadow"), SystemColor(SysColor::BtnShadow)},
      {QStringLiteral("Gray Text"), SystemColor(SysColor::GrayText)},
      {QStringLiteral("Button Text"), SystemColor(SysColor::BtnText)},
      {QStringLiteral("Inactive Caption Text"), SystemColor(SysColor::InactiveCaptionText)},
      {QStringLiteral("Button Highlight"), SystemColor(SysColor::BtnHighlight)},
      {QStringLiteral("3D Dark Shadow"), SystemColor(SysColor::DkShadow3D)},
      {QStringLiteral("3D Light"), SystemColor(SysColor::Light3D)},
      {QStringLiteral("Info Text"), SystemColor(SysColor::InfoText)},
      {QStringLiteral("Info Background"), SystemColor(SysColor::InfoBk)},
      {QStringLiteral("Hot Light"), SystemColor(SysColor::HotLight)},
      {QStringLiteral("Gradient Active Caption"), SystemColor(SysColor::GradientActiveCaption)},
      {QStringLiteral("Gradient Inactive Caption"), SystemColor(SysColor::GradientInactiveCaption)},
      {QStringLiteral("Menu Highlight"), SystemColor(SysColor::MenuHighlight)},
      {QStringLiteral("Menu Bar"), SystemColor(SysColor::MenuBar)},
      {QStringLiteral("None"), clNone},
      {QStringLiteral("Default"), clDefault},
  }};
  return table;
}

}  // namespace

// The span views the static table itself, so it stays valid for the rest of the program.
std::span<const TNamedColor> NamedColors() { return Table(); }

QString GetColorName(TColor color) {
  // If two entries hold the same value, the one earlier in the table names it.
  for (const TNamedColor& c : Table())
    if (c.Value == color) return c.Name;
  // Also reached for any value not in the table, whatever its high byte holds.
  return ColorNameTexts::Custom;
}

std::optional<TColor> ColorFromName(const QString& name) {
  // An exact comparison: case, spaces and a leading or trailing blank all count, so "red" or
  // "Button face" give none.
  for (const TNamedColor& c : Table())
    if (c.Name == name) return c.Value;
  return std::nullopt;
}
