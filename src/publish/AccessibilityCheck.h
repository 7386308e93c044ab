// The check's accessibility section: what would keep a viewer who uses a screen reader, or who sees
// poorly, from using a page. Every finding is a warning: the menu works, but not for everyone.
//
// - An object that runs actions when clicked but that the player gives no name to a screen reader
//   (the same rule the live page follows: objects/Accessibility.h for the painted kinds, the
//   caption of a standard button or group box, nothing for the other windowed kinds).
// - An image that runs actions but has no hint to say what it does.
// - Text whose colour against the solid colour behind it has less contrast than 4.5:1 (3:1 for
//   large text). Only colours that are known are compared: a gradient, a picture, an effect
//   gradient or texture, rich text or another object beneath make the background or the text a
//   mixture, and the object is left out.
//
// No finding about the order of the Tab key: the player visits objects in reading order (top to
// bottom, then left to right) whatever order they were made in, and no stored field changes it.
#pragma once

#include <QString>
#include <vector>

#include "publish/Preflight.h"

struct TPageData;
struct TAuObject;

// Appends the findings of one page (named pageName) to problems.
void CheckPageAccessibility(const TPageData& page, const QString& pageName, std::vector<TCheckProblem>& problems);

// Whether a screen reader learns a name for the object from the player.
bool PlayerNamesObject(const TAuObject& object);
