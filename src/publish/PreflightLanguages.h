// The check's look at a menu's translations: catalogues that cannot be read, texts not (or no
// longer) translated, translated texts that no longer fit their object, and characters the
// object's font cannot show.
#pragma once

#include <vector>

#include "publish/Preflight.h"

// Adds the problems of the translations in input.ProjectFolder's languages/ folder.
void CheckTranslations(const TCheckInput& input, std::vector<TCheckProblem>& problems);
