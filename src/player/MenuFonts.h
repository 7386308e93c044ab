// The fonts a menu carries for the scripts of its translations (fonts/ beside it): registered at
// start, before the first page is drawn, so that texts whose object's font lacks a character find
// it there. A menu without the folder pays one look at the folder.
#pragma once

#include <QString>
#include <vector>

// Registers every font file of menuFolder/fonts; the application font ids of those that loaded.
std::vector<int> RegisterMenuFonts(const QString& menuFolder);
