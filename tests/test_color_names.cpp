/*
 * Checks the colour name table against both lookups: each name and value appears once and converts
 * both ways, fixed values get fixed names, and a value missing from the table is named "Custom",
 * which ColorFromName rejects.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "render/ColorNames.h"
#include "render/Colors.h"

TEST(ColorNames, NamesAndValuesAreUniqueAndRoundTrip) {
  QSet<QString> names;
  QSet<TColor> values;
  for (const TNamedColor& c : NamedColors()) {
    // Each row is checked against the names and values seen before it is added, so a duplicate
    // fails on its own row.
    EXPECT_FALSE(names.contains(c.Name)) << c.Name.toStdString();
    EXPECT_FALSE(values.contains(c.Value)) << c.Name.toStdString();
    names.insert(c.Name);
    values.insert(c.Value);
    EXPECT_EQ(GetColorName(c.Value), c.Name);
    EXPECT_EQ(ColorFromName(c.Name), c.Value);
  }
}

TEST(ColorNames, KnownEntries) {
  struct TCase {
    TColor Value;
    const char* Name;
  };
  // 0x0000FF gives "Red", so the low byte holds red; system colours such as clBtnFace get names
  // with spaces.
  for (const TCase& c : std::initializer_list<TCase>{{0x000000, "Black"},
                                                     {0xFFFFFF, "White"},
                                                     {0x0000FF, "Red"},
                                                     {0xC0DCC0, "MoneyGreen"},
                                                     {0xF0CAA6, "SkyBlue"},
                                                     {0xF0FBFF, "Cream"},
                                                     {0xA4A0A0, "MedGray"},
                                                     {clBtnFace, "Button Face"},
                                                     {clWindowText, "Window Text"},
                                                     {clNone, "None"},
                                                     {0x123456, "Custom"}})
    EXPECT_EQ(GetColorName(c.Value), QString::fromLatin1(c.Name)) << c.Name;
  // The lookup's result converts to false for a name outside the table, and "Custom" is one.
  EXPECT_FALSE(ColorFromName(QStringLiteral("Custom")));
  EXPECT_FALSE(ColorFromName(QStringLiteral("red")));  // names are exact
}
