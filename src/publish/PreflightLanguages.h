// The check's look at a menu's translations: catalogues that cannot be read, texts not (or no
// longer) translated, translated texts that no longer fit their object, and characters the
// object's font cannot show.
#pragma once

#include <QFont>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "model/Project.h"
#include "publish/Preflight.h"

// The font an object shows its texts in, when its kind has one.
std::optional<TFont> ObjectTextFont(const TAuObject& object);
// The characters of text that the font's own face has no glyph for, in order, each once (spaces and
// controls aside). The system may still draw them with another font, but not in the look the
// author chose, and not on every system.
std::vector<char32_t> CharactersTheFaceLacks(const QString& text, const QFont& font);

// By language code, the characters of its translated texts that the font of the object showing them
// lacks (the application's font for an object without one): what the fonts carried for the
// translations must cover (LanguageFonts.h).
using TLackingCharacters = std::map<QString, std::set<char32_t>>;

// Adds the problems of the translations in input.ProjectFolder's languages/ folder. With lacking,
// the same walk gathers each language's lacking characters; false when no walk was made (a page
// cannot be read), lacking then left empty.
bool CheckTranslations(const TCheckInput& input, std::vector<TCheckProblem>& problems,
                       TLackingCharacters* lacking = nullptr);

// The lacking characters alone, from a walk of every readable translation; needs a program with a
// user interface (glyphs need fonts).
TLackingCharacters TranslationsLackingCharacters(const QString& projectFolder);
