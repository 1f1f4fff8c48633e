#!/usr/bin/env python3
"""Fails when an #include of src/ crosses the layers the program is built in.

  core            the standard library and C libraries only: no Qt, no ui, no executable's code
  core/text       nothing else of the program
  core/platform   core/text at most
  ui              core and ui, never an executable's code
  cli, agent,     core and their own folder; the command-line companions never see Qt or ui,
  updater         except agent's notification window behind the Qt-free header of ui/agent
  app             anything

and no cycle between folders (core/foundation/storage including core/collections while
core/collections includes core/foundation/storage is one).

With --core-library, also fails when that static library refers to a Qt symbol.
"""

import argparse
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Za-z0-9_]*|Qt[A-Za-z0-9_]*/.*|q[a-z0-9_]*\.h)$")
TOP_FOLDERS = ("core", "ui", "app", "cli", "agent", "updater")


def folder_of(path, src):
    return os.path.dirname(os.path.relpath(path, src)).replace(os.sep, "/")


def allowed(source_folder, target_folder):
    """Whether a file in source_folder may include a file of target_folder."""
    if target_folder == source_folder:
        return True
    top = source_folder.split("/")[0]
    target_top = target_folder.split("/")[0]
    if source_folder == "core/text" or source_folder.startswith("core/text/"):
        return target_folder.startswith("core/text")
    if source_folder.startswith("core/platform"):
        return target_folder.startswith("core/platform") or target_folder.startswith("core/text")
    if top == "core":
        return target_top == "core"
    if top == "ui":
        return target_top in ("core", "ui")
    if top == "agent" and target_folder == "ui/agent":
        return True
    if top in ("cli", "agent", "updater"):
        return target_top == "core" or target_top == top
    return True


def scan(src):
    """Yields (file, line number, source folder, kind, included text)."""
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if match:
                        yield path, number, folder_of(path, src), match.group(1), match.group(2)


def find_cycle(edges):
    """One folder cycle as a list of folders, or None."""
    state = {}
    stack = []

    def visit(folder):
        state[folder] = "open"
        stack.append(folder)
        for target in sorted(edges.get(folder, ())):
            if state.get(target) == "open":
                return stack[stack.index(target):] + [target]
            if target not in state:
                found = visit(target)
                if found:
                    return found
        stack.pop()
        state[folder] = "done"
        return None

    for folder in sorted(edges):
        if folder not in state:
            found = visit(folder)
            if found:
                return found
    return None


def check_includes(src):
    problems = []
    edges = {}
    for path, number, folder, kind, target in scan(src):
        where = f"{os.path.relpath(path, os.path.dirname(src))}:{number}"
        top = folder.split("/")[0]
        if top not in TOP_FOLDERS:
            continue
        if kind == "<":
            if QT_HEADER.match(target) and top in ("core", "cli", "agent", "updater"):
                problems.append(f"{where}: {folder} includes the Qt header <{target}>")
            continue
        first = target.split("/")[0]
        if first not in TOP_FOLDERS:
            # Same-folder or generated headers (Version.h, ui_*.h, *.moc).
            continue
        target_folder = os.path.dirname(target)
        if not allowed(folder, target_folder):
            problems.append(f'{where}: {folder} may not include "{target}"')
        if target_folder != folder:
            edges.setdefault(folder, set()).add(target_folder)
    cycle = find_cycle(edges)
    if cycle:
        problems.append("folders include each other: " + " -> ".join(cycle))
    return problems


def check_library(library):
    listing = subprocess.run(["nm", "--demangle", "--undefined-only", library],
                             check=True, capture_output=True, text=True).stdout
    qt = sorted({line.split(None, 1)[-1] for line in listing.splitlines()
                 if re.search(r"\bQ[A-Z][A-Za-z]+::|\bqt_|\bQ[A-Z][A-Za-z]+\(", line)})
    return [f"{library} refers to the Qt symbol {symbol}" for symbol in qt[:20]]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("src", help="the src folder of the repository")
    parser.add_argument("--core-library", help="the built core static library")
    args = parser.parse_args()
    problems = check_includes(os.path.abspath(args.src))
    if args.core_library:
        problems += check_library(args.core_library)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
