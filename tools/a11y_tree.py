#!/usr/bin/python3
"""What a screen reader finds in a running Menuvia window, read through AT-SPI.

Prints the accessibility tree of the application (role, name and the states that matter, one
object a line, indented by depth), and with --tab N presses Tab N times (xdotool) and prints the
object that has the focus after each press.

Run inside the program's accessibility bus, for example:

  dbus-run-session -- sh -c '
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ./autorun & sleep 0; \
    tools/a11y_tree.py --app autorun --wait 30 --tab 12'
"""
import argparse
import subprocess
import sys
import time

import pyatspi

def describe(acc):
    role = acc.getRoleName()
    name = (acc.name or "").replace("\n", "\\n")
    states = acc.getState()
    flags = []
    if states.contains(pyatspi.STATE_FOCUSED):
        flags.append("focused")
    if states.contains(pyatspi.STATE_FOCUSABLE):
        flags.append("focusable")
    if not states.contains(pyatspi.STATE_SENSITIVE):
        flags.append("disabled")
    if not states.contains(pyatspi.STATE_SHOWING):
        flags.append("hidden")
    desc = acc.description or ""
    text = f"{role} \"{name}\""
    if desc and desc != name:
        text += f" ({desc})"
    if flags:
        text += " [" + ", ".join(flags) + "]"
    return text


def find_app(name, window, wait):
    end = time.monotonic() + wait
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name and name.lower() in app.name.lower():
                # The page is there once the application shows a window (of that title) with children.
                for win in app:
                    if (win is not None and win.childCount > 0 and win.getState().contains(pyatspi.STATE_SHOWING)
                            and (not window or window in (win.name or ""))):
                        return app
        if time.monotonic() > end:
            return None
        time.sleep(0.2)


def dump(acc, depth, max_depth, out):
    if acc is None or depth > max_depth:
        return
    out.append("  " * depth + describe(acc))
    for i in range(acc.childCount):
        try:
            dump(acc.getChildAtIndex(i), depth + 1, max_depth, out)
        except Exception as e:  # an object that went while reading
            out.append("  " * (depth + 1) + f"<gone: {e}>")


def focused(acc):
    """The deepest object with the focused state below acc."""
    if acc is None:
        return None
    found = None
    try:
        # A web document and the current page tab keep the state while the focus is elsewhere.
        if acc.getState().contains(pyatspi.STATE_FOCUSED) and acc.getRole() not in (
                pyatspi.ROLE_DOCUMENT_WEB, pyatspi.ROLE_PAGE_TAB):
            found = acc
        for i in range(acc.childCount):
            deeper = focused(acc.getChildAtIndex(i))
            if deeper is not None:
                return deeper
    except Exception:
        return found
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--app", default="autorun", help="part of the application's name (its title)")
    ap.add_argument("--window", default="", help="wait for a shown window whose title holds this")
    ap.add_argument("--wait", type=float, default=30, help="seconds to wait for the application")
    ap.add_argument("--depth", type=int, default=12, help="deepest level printed")
    ap.add_argument("--tab", type=int, default=0, help="press Tab this many times, listing the focus")
    ap.add_argument("--key", default="Tab", help="the key pressed for --tab (xdotool's name)")
    args = ap.parse_args()

    app = find_app(args.app, args.window, args.wait)
    if app is None:
        print(f"no application named {args.app} on the accessibility bus", file=sys.stderr)
        return 1
    lines = []
    dump(app, 0, args.depth, lines)
    print("\n".join(lines))

    if args.tab:
        # The focus is followed through the events a screen reader hears: the states alone mislead
        # (a web document keeps "focused" while the focus is elsewhere).
        from gi.repository import GLib

        heard = []

        def on_focus(event):
            if event.detail1 == 1:
                heard.append(event.source)

        pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
        if args.window:
            # Without a window manager the keyboard goes where it is sent: to the page.
            subprocess.run(["xdotool", "search", "--onlyvisible", "--name", args.window, "windowfocus", "--sync"], check=False)
        context = GLib.MainContext.default()
        print()
        print(f"focus order ({args.key}):")
        for n in range(1, args.tab + 1):
            heard.clear()
            subprocess.run(["xdotool", "key", args.key], check=True)
            # Waits for the focus to move (the program answers the key in its own time).
            end = time.monotonic() + 5
            while not heard and time.monotonic() < end:
                while context.pending():
                    context.iteration(False)
                time.sleep(0.02)
            # What is heard last after the key is where the focus is.
            end = time.monotonic() + 0.3
            while time.monotonic() < end:
                while context.pending():
                    context.iteration(False)
                time.sleep(0.02)
            now = heard[-1] if heard else focused(app)
            print(f"{n:2d}. " + (describe(now) + " in " + describe(now.parent) if now is not None else "(no focus event)"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
