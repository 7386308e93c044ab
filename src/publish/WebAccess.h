// What the web menu tells a screen reader about a painted object: the player's own role and name,
// so that a page reads alike in both.
#pragma once

#include <QJsonObject>

#include "model/Project.h"

// {"r": "button" | "link" | "img", "name": ...} for an object a screen reader is told about; empty
// for a decorative one, which the page hides from it.
QJsonObject WebAccessOf(const TAuObject& object);
