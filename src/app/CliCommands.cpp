/*
 * Builds the table menuvia-cli dispatches on: one TCliCommand per subcommand, holding its name,
 * usage line, help summary, entry function and whether it draws. The table is a function-local
 * static, made on the first call of CliCommands and kept for the rest of the process, so every
 * caller sees the same entries in the same order. Each Run pointer is one of the entry functions
 * declared below. Each takes the arguments after the subcommand name and the two output streams,
 * and returns the exit status. The render summary is finished at that first call with the screen
 * preview's keys, which is why that header is included.
 */
#include "app/CliCommands.h"

#include "player/ScreenPreview.h"

// Each is declared with exactly the signature of TCliCommand::Run, so it can sit in the table as a
// plain function pointer. A definition with another parameter list would be a different overload,
// so this declaration would stay undefined and the link would fail.
int RunInfo(const QStringList& args, QTextStream& out, QTextStream& err);
int RunDump(const QStringList& args, QTextStream& out, QTextStream& err);
int RunLoadJson(const QStringList& args, QTextStream& out, QTextStream& err);
int RunRender(const QStringList& args, QTextStream& out, QTextStream& err);
// RunBuild, RunIso and RunBurn parse --self-contained and --system-libraries themselves. The
// defaults the summaries below state (system libraries for build, self-contained for iso and burn)
// must stay in step with those parsers: TDiscArguments starts SelfContained at true, and RunBuild
// starts it at false.
int RunBuild(const QStringList& args, QTextStream& out, QTextStream& err);
int RunExportWeb(const QStringList& args, QTextStream& out, QTextStream& err);
int RunSchema(const QStringList& args, QTextStream& out, QTextStream& err);
// RunCheck returns 0 when no problem is an error and 1 when one is. It returns 2 when the project
// cannot be read or, with --every-system, when the web menu cannot be exported into its scratch
// folder.
int RunCheck(const QStringList& args, QTextStream& out, QTextStream& err);
int RunPublish(const QStringList& args, QTextStream& out, QTextStream& err);
int RunIso(const QStringList& args, QTextStream& out, QTextStream& err);
int RunBurn(const QStringList& args, QTextStream& out, QTextStream& err);
// Takes exactly one argument, the install prefix, and refuses anything that starts with a dash.
int RunBundleDesigner(const QStringList& args, QTextStream& out, QTextStream& err);
int RunTemplateFromJson(const QStringList& args, QTextStream& out, QTextStream& err);
int RunTemplateToJson(const QStringList& args, QTextStream& out, QTextStream& err);
int RunTemplateRender(const QStringList& args, QTextStream& out, QTextStream& err);
int RunTexts(const QStringList& args, QTextStream& out, QTextStream& err);

// Returns the one table. C++ runs the static's initialisation exactly once, on the first call,
// even when threads reach it together; the summaries are not rebuilt on later calls.
const std::vector<TCliCommand>& CliCommands() {
  // Entries are written as name, usage, summary, entry function, then Draws. Info, dump, load-json
  // and render leave Draws out and so take its default of true. Build, publish, iso, burn,
  // bundle-designer and schema set it to false. Of those, iso and burn register the stock fonts
  // themselves in PrepareImage when --every-system makes the web menu. The render summary is one
  // string joined from two literals, ScreenKeysText() and a closing full stop, so its wording
  // changes with the screen keys.
  static const std::vector<TCliCommand> commands{
      {QStringLiteral("info"), QStringLiteral("FILE"),
       QStringLiteral("Show what a project file, JSON project or player executable holds: settings, pages and "
                      "their byte ranges."),
       RunInfo},
      {QStringLiteral("dump"), QStringLiteral("--json FILE"),
       QStringLiteral("Write a project file, JSON project or player executable as JSON (complete and lossless) to "
                      "standard output."),
       RunDump},
      {QStringLiteral("load-json"), QStringLiteral("JSON -o FILE"),
       QStringLiteral("Write the project described by a JSON file (as dump writes it), or held by a project file or "
                      "player executable, as a project file."),
       RunLoadJson},
      {QStringLiteral("render"),
       QStringLiteral(
           "FILE (--page N -o OUT.png | --all OUTDIR) [--editing] [--language CODE] [--screen NAME] [--scale R]"),
       QStringLiteral("Draw a page of a project file, JSON project or player executable as a PNG picture: as the "
                      "player shows it at rest, or with --editing as the designer's canvas shows it. Pages are "
                      "numbered as info lists them; --all writes every page as INDEX-NAME.png. "
                      "--language CODE shows the texts of languages/CODE.po beside FILE. --scale R (0.25 to 4) "
                      "draws at R device pixels per design pixel, as a screen at R x 100 % shows it.") +
           QStringLiteral(" --screen draws the page on a screen as a viewer sees it there (fitted, cut off or "
                          "filling it, placed, with the taskbar): ") +
           ScreenKeysText() + u'.',
       RunRender},
      {QStringLiteral("build"),
       QStringLiteral("PROJECT [-o OUTPUT_FOLDER] [--player MENUVIA_EXECUTABLE] [--icon FILE.ico] "
                      "[--self-contained | --system-libraries]"),
       QStringLiteral("Build the finished menu: the player executable (named by the project's output file name) and "
                      "its entry in autorun.inf in OUTPUT_FOLDER (default: the project's folder; made when "
                      "missing, but not its missing parents): \"open\" names a PE (Windows) player, and never a "
                      "program Windows cannot run. A PE "
                      "(Windows) player gets the icon of --icon, else the one autorun.inf names. --self-contained "
                      "adds the libraries and Qt parts a desktop without Qt lacks (a menu that runs anywhere); "
                      "--system-libraries, the default for a build, uses this machine's."),
       RunBuild, false},
      {QStringLiteral("check"),
       QStringLiteral("PROJECT [--player MENUVIA_EXECUTABLE] [--accessibility] [--every-system]"),
       QStringLiteral("List every problem the finished menu would meet, one line each: missing files and folders, "
                      "names found only in another letter case, files outside the project folder, pages and objects "
                      "that do not exist, Flash without its runtime, names a disc cannot hold; then, as warnings, "
                      "what keeps a screen reader or a weak eye from the menu (clickable objects without a name, "
                      "text of too little contrast), which --accessibility lists alone. Exits with 1 when any is an "
                      "error. --every-system adds notes on what Windows, Linux desktops, macOS, tablets and phones "
                      "do with a medium made for every system, and what its web menu does differently."),
       RunCheck, true},
      {QStringLiteral("publish"),
       QStringLiteral("PROJECT -o FOLDER [--every-system] [--player MENUVIA_EXECUTABLE] [--self-contained | "
                      "--system-libraries]"),
       QStringLiteral("Build the menu into the project's folder, then copy that folder (all but the project file) "
                      "into FOLDER, which must lie outside the project folder (made when missing, but not its "
                      "missing parents). The runtime of a self-contained menu and the disc label for Linux "
                      "desktops are made in FOLDER, never in the project's folder. The menu is self-contained "
                      "(see build) unless --system-libraries is given. --every-system makes a medium for every "
                      "system: the player (which Linux desktops offer to start when it is named autorun), the web "
                      "menu for Windows, macOS, tablets and phones (index.html, see export-web), an autorun.inf "
                      "that makes Windows offer the web menu, and START HERE.html saying what to run where. "
                      "Without it only the player and the project's files are published."),
       RunPublish, false},
      {QStringLiteral("iso"),
       QStringLiteral("PROJECT -o IMAGE.iso [--every-system] [--label TEXT] [--player MENUVIA_EXECUTABLE] "
                      "[--self-contained | --system-libraries]"),
       QStringLiteral("Build the finished menu and write the project folder's content (without the project file) as "
                      "an ISO 9660 image with Rock Ridge and Joliet names. The label defaults to autorun.inf's. The "
                      "menu is self-contained (see build) unless --system-libraries is given. --every-system adds "
                      "what publish --every-system adds."),
       RunIso, false},
      {QStringLiteral("burn"),
       QStringLiteral("PROJECT --drive DEVICE [--every-system] [--speed N] [--dummy] [--label TEXT] [--player "
                      "MENUVIA_EXECUTABLE] [--self-contained | --system-libraries]"),
       QStringLiteral("Build the finished menu and write it to the disc in DEVICE (/dev/sr0, or stdio:FILE for a file "
                      "standing in for a disc), then read it back to verify. --speed N asks for N times single "
                      "speed; --dummy simulates the write with the laser off. The menu is self-contained (see "
                      "build) unless --system-libraries is given. --every-system adds what publish --every-system "
                      "adds."),
       RunBurn, false},
      {QStringLiteral("export-web"), QStringLiteral("PROJECT -o FOLDER [--quiet]"),
       QStringLiteral("Export the web menu: the same menu as a folder any browser opens from the medium (index.html, "
                      "its runtime, page data and pictures, and the project's files) in FOLDER (made when missing, "
                      "but not its missing parents). Prints what a browser does differently or refuses."),
       RunExportWeb, true},
      {QStringLiteral("bundle-designer"), QStringLiteral("FOLDER"),
       QStringLiteral("Make Menuvia installed in FOLDER (by cmake --install --prefix FOLDER) self-contained: its "
                      "programs get the runtime a self-contained menu carries, with every engine, and start on a "
                      "desktop without Qt (the designer tarball is made so)."),
       RunBundleDesigner, false},
      {QStringLiteral("schema"), QStringLiteral("[-o FILE]"),
       QStringLiteral("Write the JSON Schema of the JSON project form (as installed in share/menuvia), for editors "
                      "that check and complete project files."),
       RunSchema, false},
      {QStringLiteral("template-from-json"), QStringLiteral("JSON -o TEMPLATE"),
       QStringLiteral("Write a page or object template file from its JSON form, with its thumbnail or icon painted as "
                      "the designer paints it."),
       RunTemplateFromJson, true},
      {QStringLiteral("template-to-json"), QStringLiteral("TEMPLATE [-o JSON]"),
       QStringLiteral("Write a page or object template file as JSON: only what differs from a new page or object of "
                      "its kind."),
       RunTemplateToJson, true},
      {QStringLiteral("template-render"), QStringLiteral("TEMPLATE -o OUT.png [--preview]"),
       QStringLiteral("Draw a template (a template file or its JSON form) as a PNG picture: its page, or its object "
                      "on a white page of its size, as the player shows it at rest; --preview draws the stored "
                      "thumbnail or icon."),
       RunTemplateRender, true},
      {QStringLiteral("texts"),
       QStringLiteral("(export PROJECT -o FILE.pot | update PROJECT | status PROJECT | add PROJECT LANGUAGE | switch "
                      "PROJECT)"),
       QStringLiteral(
           "The menu's texts as gettext catalogues. export writes every text a viewer reads or hears as a "
           "template; add starts languages/LANGUAGE.po beside the project; update merges new and changed "
           "texts into every languages/*.po (changed ones marked fuzzy, vanished ones kept obsolete); "
           "status prints per language how many texts are translated, fuzzy and missing; switch lists what the "
           "player's language switch offers (code or - for the own texts, and name), nothing when none."),
       RunTexts, true},
  };
  // The reference stays valid until the process ends, so callers may keep it instead of copying
  // the vector.
  return commands;
}
