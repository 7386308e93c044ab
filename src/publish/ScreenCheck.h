// The check's screen findings: pages larger than a common small screen's free area (the laptop
// screens menus still meet most), which the player shrinks, or cuts off when the project turns
// fitting off; and pictures stretched beyond their own pixels, which look blurred.
#pragma once

#include <vector>

#include "publish/Preflight.h"

// Appends the findings of every page of Project (read whole: the pictures' sizes are needed).
void CheckScreens(const TCheckInput& input, std::vector<TCheckProblem>& problems);
