// The check's look at a menu's translations: catalogues that cannot be read, texts not (or no
// longer) translated, translated texts that no longer fit their object, and characters the
// object's font cannot show.
#pragma once

#include <QFont>
#include <optional>
#include <vector>

#include "model/Project.h"
#include "publish/Preflight.h"

// The font an object shows its texts in, when its kind has one.
std::optional<TFont> ObjectTextFont(const TAuObject& object);
// The characters of text that the font's own face has no glyph for, in order, each once (spaces and
// controls aside). The system may still draw them with another font, but not in the look the
// author chose, and not on every system.
std::vector<char32_t> CharactersTheFaceLacks(const QString& text, const QFont& font);

// Adds the problems of the translations in input.ProjectFolder's languages/ folder.
void CheckTranslations(const TCheckInput& input, std::vector<TCheckProblem>& problems);
