#!/usr/bin/env python3
"""Makes the user guide: copies its pages from docs/guide and paints its pictures with menuvia-cli
from the demo project and the starter templates, so the pictures follow the program.

    make-guide.py --cli build/src/app/menuvia-cli --designer build/src/app/Menuvia --source . --out build/help

Every object kind gets a picture of the demo's own objects of that kind on a page of their size;
the demo's first page, every starter page template and every starter object template get one each.
The designer's own window, with the demo open and the template palette, is saved by the designer
(--screenshot) on an offscreen screen. The galleries of templates in the guide are written from what
is in the starter set.
"""
import argparse
import copy
import html
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# Kind (as in the designer's palette) -> (demo page, objects of that page shown together, background).
# The objects keep their places relative to each other; "alNone" is given to aligned ones with a size.
KINDS = [
    ("Panel", "Welcome", [("NavPanel", 196, 330)], "light"),
    ("TabNotebook", "Welcome", ["MainTabs"], "light"),
    ("TabSheet", "Welcome", ["MainTabs"], "light"),
    ("GroupBox", "Welcome", ["SetupGroup"], "light"),
    ("ScrollBox", "Welcome", ["DiagramBox"], "light"),
    ("Splitter", "Welcome", "splitter", "light"),
    ("Button", "Welcome", ["SetupGroup"], "light"),
    ("ImageButton", "Welcome", ["WebsiteButton"], "dark"),
    ("Label", "Welcome", ["PhoneText"], "light"),
    ("Image", "Welcome", ["LogoImage"], "light"),
    ("Bevel", "Welcome", ["HelpFrame", "HelpLabel", "PhoneText"], "light"),
    ("FadeButton", "Welcome", ["InstallButton", "DocsButton", "ExitButton"], "dark"),
    ("FadeLabel", "Welcome", [("HeaderPanel", 600, 76)], "light"),
    ("FadeText", "Welcome", ["NewsText"], "light"),
    ("Shape", "Features", ["Card1", "Card2"], "dark"),
    ("Balloon", "Welcome", ["StartBalloon"], "light"),
    ("Note", "Welcome", ["ReminderNote"], "light"),
    ("SlideShow", "Welcome", ["Screenshots"], "light"),
    ("Memo", "Welcome", ["LicenseMemo"], "light"),
    ("RichText", "Welcome", [("ReleaseNotes", 420, 200)], "light"),
    ("WebBrowser", "Media", ["WebPage"], "dark"),
    ("MediaPlayer", "Media", ["IntroVideo"], "dark"),
    ("FlashPlayer", "Media", ["IntroMovie"], "dark"),
    ("PDFReader", "Media", ["Manual"], "dark"),
    ("Text", "Welcome", ["OverviewText"], "light"),
]
MARGIN = 16
# A page window's frame and title bar around its client area.
FRAME_W, FRAME_H = 16, 51


def run(cli, *args, env=None):
    result = subprocess.run([str(cli), *map(str, args)], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True, env=env)
    if result.returncode != 0:
        sys.exit(f"make-guide: menuvia-cli {' '.join(map(str, args))} failed: {result.stderr.strip()}")


def objects_by_name(obj, found):
    found.setdefault(obj["ObjectName"], obj)
    for child in obj.get("Objects", []):
        objects_by_name(child, found)
    return found


def kind_page(name, picks, demo_forms, light, dark):
    form = demo_forms[picks[1]]
    objects = objects_by_name(form["Page"]["PanelObject"], {})
    if picks[2] == "splitter":
        # A splitter between the navigation strip and the rest of the page.
        chosen = [copy.deepcopy(objects["NavPanel"]), copy.deepcopy(objects["NavSplitter"])]
        width, height = 420, 300
        placed = chosen
    else:
        chosen = []
        for pick in picks[2]:
            wanted = pick if isinstance(pick, str) else pick[0]
            obj = copy.deepcopy(objects[wanted])
            if not isinstance(pick, str):
                obj["Align"], obj["Width"], obj["Height"] = "alNone", pick[1], pick[2]
            chosen.append(obj)
        left = min(o["Left"] for o in chosen)
        top = min(o["Top"] for o in chosen)
        for o in chosen:
            o["Left"] += MARGIN - left
            o["Top"] += MARGIN - top
        width = max(o["Left"] + o["Width"] for o in chosen) + MARGIN
        height = max(o["Top"] + o["Height"] for o in chosen) + MARGIN
        placed = chosen
    page = copy.deepcopy(dark if picks[3] == "dark" else light)
    page["Caption"] = name
    page["Width"], page["Height"] = width + FRAME_W, height + FRAME_H
    page["FormFade"] = False
    page["PanelObject"]["Objects"] = placed
    return {"FormName": name, "Page": page}


def slug(text):
    return "".join(c if c.isalnum() else "-" for c in text).strip("-").lower()


def gallery(figures, css):
    items = "\n".join(
        f'  <figure><img src="{html.escape(src)}" alt="{html.escape(alt)}" loading="lazy">'
        f"<figcaption>{html.escape(caption)}</figcaption></figure>"
        for src, alt, caption in figures)
    return f'<div class="gallery{css}">\n{items}\n</div>'


def main():
    parser = argparse.ArgumentParser(description="Make the user guide and its pictures.")
    parser.add_argument("--cli", required=True, type=Path)
    parser.add_argument("--designer", required=True, type=Path)
    parser.add_argument("--source", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    args = parser.parse_args()
    source, out = args.source.resolve(), args.out.resolve()
    guide_src = source / "docs" / "guide"
    demo_dir = source / "examples" / "demo"
    pictures = out / "pictures"
    if pictures.exists():
        shutil.rmtree(pictures)
    pictures.mkdir(parents=True)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")

    with tempfile.TemporaryDirectory(prefix="menuvia-guide-") as work_name:
        work = Path(work_name)
        # The demo's first page.
        run(args.cli, "render", demo_dir / "demo.json", "--page", 0, "-o", pictures / "demo-0.png", env=env)

        # One page per object kind, in a folder that sees the demo's files (pictures, slides, media).
        demo = json.loads((demo_dir / "demo.json").read_text(encoding="utf-8"))
        forms = {f["FormName"]: f for f in demo["Forms"]}
        light = copy.deepcopy(forms["Register"]["Page"])
        dark = copy.deepcopy(forms["Features"]["Page"])
        for page in (light, dark):
            page["MainMenu"], page["OnShowActions"], page["OnCloseActions"] = [], [], []
            page["StatusBar"]["Panels"] = []
        dark["BorderStyle"] = light["BorderStyle"]
        # The dark pages' navy throughout: their gradient is light in the middle, which small pictures would show.
        dark["PanelObject"]["Payload"]["Color"] = "0x00523422"
        dark["PanelObject"]["Payload"]["PanelBack"]["GradientColor"] = "0x002C1A12"
        dark["PanelObject"]["Payload"]["PanelBack"]["GradientStyle"] = "gsTopBottom"
        kinds_dir = work / "kinds"
        kinds_dir.mkdir()
        for entry in demo_dir.iterdir():
            if entry.suffix not in (".json", ".mvdsk"):
                (kinds_dir / entry.name).symlink_to(entry)
        project = copy.deepcopy(demo)
        project["Forms"] = [kind_page(k[0], k, forms, light, dark) for k in KINDS]
        for key in ("SplashScreenName", "ExitFormName", "FullScreenName"):
            project[key] = ""
        project["OnStartActions"], project["OnExitActions"] = [], []
        (kinds_dir / "kinds.json").write_text(json.dumps(project), encoding="utf-8")
        # A page per run: in one run of --all, effect labels after the first pages lose their effects.
        for index, kind in enumerate(KINDS):
            run(args.cli, "render", kinds_dir / "kinds.json", "--page", index, "-o", pictures / f"kind-{kind[0]}.png",
                env=env)

        # The designer with the demo open, on a screen of 1280 x 800, with a home of its own so that
        # it neither reads nor writes the user's settings.
        project_dir = work / "Northwind"
        project_dir.mkdir()
        for entry in demo_dir.iterdir():
            if entry.suffix not in (".json", ".mvdsk"):
                (project_dir / entry.name).symlink_to(entry)
        run(args.cli, "load-json", demo_dir / "demo.json", "-o", project_dir / "autorun.mvdsk", env=env)
        screen = work / "screen.json"
        screen.write_text(json.dumps({"screens": [{"name": "guide", "x": 0, "y": 0, "width": 1280, "height": 800,
                                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}))
        home = work / "home"
        home.mkdir()
        designer_env = dict(env, HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"),
                            QT_QPA_PLATFORM=f"offscreen:configfile={screen}")
        # In a sanitizer build, leaks of the toolkit at exit are the tests' business (they have the
        # suppressions), not a reason to fail the build's picture.
        designer_env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        result = subprocess.run([str(args.designer), str(project_dir / "autorun.mvdsk"), "--screenshot",
                                 str(pictures / "designer.png")], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                text=True, env=designer_env, timeout=120)
        if result.returncode != 0 or not (pictures / "designer.png").is_file():
            sys.exit(f"make-guide: the designer's picture was not made: {result.stderr.strip()}")

    # The starter set: every page template and every object template, as the player shows them.
    templates = source / "templates"
    page_figures, object_groups = [], []
    for json_file in sorted((templates / "Forms").glob("*.json")):
        name = json_file.stem.split("-", 1)[0]
        title = json_file.stem.split("-", 1)[1].replace("-", " ").capitalize() if "-" in json_file.stem else name
        png = f"pictures/template-{name}.png"
        run(args.cli, "template-render", json_file, "-o", out / png, env=env)
        page_figures.append((png, f"Page template {name}: {title}", f"{name}: {title}"))
    for group in sorted(p for p in (templates / "Objects").iterdir() if p.is_dir()):
        figures = []
        for json_file in sorted(group.glob("*.json")):
            name = json_file.stem.split("-", 1)[0]
            png = f"pictures/object-{slug(group.name)}-{name}.png"
            run(args.cli, "template-render", json_file, "-o", out / png, env=env)
            figures.append((png, f"Object template {name} of the group {group.name}", name))
        object_groups.append((group.name, figures))

    # The pages, with the galleries filled in.
    object_html = "\n".join(f"<h4>{html.escape(g)}</h4>\n{gallery(f, ' small')}" for g, f in object_groups)
    for page in guide_src.iterdir():
        if page.suffix == ".html":
            text = page.read_text(encoding="utf-8")
            text = text.replace("<!-- gallery: page templates -->", gallery(page_figures, ""))
            text = text.replace("<!-- gallery: object templates -->", object_html)
            (out / page.name).write_text(text, encoding="utf-8")
        elif page.is_file():
            shutil.copyfile(page, out / page.name)


if __name__ == "__main__":
    main()
