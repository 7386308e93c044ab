// The page fonts that live outside the font path here.
#pragma once

// Registers Tahoma, Tahoma Bold and MS Sans Serif from the system's wine fonts or the program's
// folder, when present, so that pages are drawn in the faces they were designed with. Returns how
// many are registered; calling it again registers only what is still missing.
int RegisterStockFonts();

// Lets go of every font engine made so far, so that the text drawn next comes out as in a process
// that has only just registered its fonts. The toolkit's engines share one face per font file, and
// what one engine leaves in it (a size switched to an embedded bitmap strike, hinting state) changes
// the line spacing and outlines of engines made after it; pages drawn one after another would
// otherwise depend on the pages drawn before them. Works by registering the stock fonts afresh,
// which empties the engine cache; does nothing when none are registered.
void RestartFontEngines();
