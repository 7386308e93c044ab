#!/usr/bin/env python3
"""Writes the manual page of menuvia-cli from its own --help text, so the page says what the
program does and cannot drift from it."""

import argparse
import gzip
import os
import re
import subprocess
import sys


def roff(text):
    """Escapes text for a roff line: backslashes, and dots or quotes that would start a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def parse_help(help_text):
    lines = help_text.splitlines()
    usage = ""
    commands = []
    notes = []
    section = None
    for line in lines:
        if line.startswith("Usage: "):
            usage = line[len("Usage: "):].strip()
        elif line.strip() == "Commands:":
            section = "commands"
        elif section == "commands" and line.startswith("      "):
            commands[-1][1].append(line.strip())
        elif section == "commands" and line.startswith("  ") and line.strip():
            commands.append((line.strip(), []))
        elif line.strip():
            section = "notes"
            notes.append(line.strip())
    if not usage or not commands:
        raise ValueError("the help text has no usage line or no commands")
    return usage, commands, notes


def manpage(usage, commands, notes, version):
    program, _, synopsis = usage.partition(" ")
    out = [
        '.TH MENUVIA\\-CLI 1 "" "Menuvia %s" "User Commands"' % roff(version),
        ".SH NAME",
        "menuvia\\-cli \\- headless tools over Menuvia projects and built menus",
        ".SH SYNOPSIS",
        ".B %s" % roff(program),
        roff(synopsis),
        ".SH DESCRIPTION",
        "Reads, converts, draws, checks, builds, publishes and burns the autorun menus that the",
        ".B Menuvia",
        "designer makes, without a window.",
        ".SH COMMANDS",
    ]
    for head, summary in commands:
        out.append(".TP")
        name, _, args = head.partition(" ")
        out.append(".B %s" % roff(name) if not args else '.BR "%s" " %s"' % (roff(name), roff(args).replace('"', '\\(dq')))
        out.append(roff(" ".join(summary)) if summary else "")
    out.append(".SH NOTES")
    for note in notes:
        out.append(".PP")
        out.append(roff(note))
    out += [".SH SEE ALSO", ".BR Menuvia (1)"]
    return "\n".join(line for line in out if line is not None) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", help="the menuvia-cli program, whose help becomes the page")
    parser.add_argument("--page", help="a page written by hand, compressed as it is")
    parser.add_argument("--version", default="")
    parser.add_argument("--out", required=True, help="the page to write (.1 or .1.gz)")
    args = parser.parse_args()
    if args.page:
        with open(args.page, "rb") as f:
            data = f.read()
    elif args.cli:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        help_text = subprocess.run([args.cli, "--help"], check=True, capture_output=True, text=True, env=env).stdout
        data = manpage(*parse_help(help_text), args.version).encode("utf-8")
    else:
        parser.error("--cli or --page is needed")
    partial = args.out + ".partial"
    if args.out.endswith(".gz"):
        # No name and no time in the header, so the same help gives the same bytes.
        with open(partial, "wb") as f, gzip.GzipFile(filename="", mode="wb", fileobj=f, mtime=0, compresslevel=9) as z:
            z.write(data)
    else:
        with open(partial, "wb") as f:
            f.write(data)
    os.replace(partial, args.out)


if __name__ == "__main__":
    try:
        main()
    except (subprocess.CalledProcessError, ValueError, OSError) as e:
        sys.exit("make-manpage: %s" % e)
