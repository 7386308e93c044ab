// For checking a menu from outside its process (a test on another machine's root, a script): when
// MENUVIA_GRAB_PAGE names a file, the player writes the picture of its main page window there
// every quarter of a second while it runs, each time whole (written beside it, then renamed).
#pragma once

class QWidget;

// Starts the pictures of page when the variable is set; does nothing otherwise.
void StartPageGrabs(QWidget* page);
