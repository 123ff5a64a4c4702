#!/usr/bin/env python3
"""Fail when the game's code names an image that has no source drawing.

Every string literal in game/**/*.cpp and game/**/*.h that ends in ".png" must have a matching
assets/images/<Name>.svg; otherwise the scene would show a blank where its art should be. Literals that are
only a suffix (".png") or a pattern ("Gingerbread%c.png") are not image names and are skipped.

Usage: check_image_sources.py GAME_DIR IMAGES_DIR
"""
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc")
PATTERN_CHARS = re.compile(r"[%{}*]")


def string_literals(text):
    """Yields (line, value) for each ordinary string literal, skipping comments and character literals."""
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delim = text[i + 2:open_paren]
            close = text.find(")" + delim + '"', open_paren)
            close = n if close < 0 else close
            yield line, text[open_paren + 1:close]
            end = min(n, close + len(delim) + 2)
            line += text.count("\n", i, end)
            i = end
        elif c == '"' or c == "'":
            j = i + 1
            value = []
            while j < n and text[j] != c and text[j] != "\n":
                if text[j] == "\\" and j + 1 < n:
                    value.append(text[j:j + 2])
                    j += 2
                else:
                    value.append(text[j])
                    j += 1
            if c == '"':
                yield line, "".join(value)
            i = j + 1
        else:
            i += 1


def image_names(game_dir):
    """Maps each image name the code uses to the places that use it."""
    uses = {}
    for root, dirs, files in os.walk(game_dir):
        dirs.sort()
        for file in sorted(files):
            if not file.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, file)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for line, literal in string_literals(text):
                if not literal.endswith(".png") or PATTERN_CHARS.search(literal):
                    continue
                name = os.path.basename(literal)[:-len(".png")]
                if not name:
                    continue
                uses.setdefault(name, []).append(f"{os.path.relpath(path, game_dir)}:{line}")
    return uses


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    game_dir, images_dir = sys.argv[1], sys.argv[2]
    if not os.path.isdir(images_dir):
        sys.exit(f"no image directory {images_dir}")
    uses = image_names(game_dir) if os.path.isdir(game_dir) else {}
    missing = {name: where for name, where in uses.items()
               if not os.path.isfile(os.path.join(images_dir, name + ".svg"))}
    if missing:
        print(f"{len(missing)} image(s) named in the code have no drawing in {images_dir}:")
        for name in sorted(missing):
            print(f"  {name}.png  (used at {', '.join(missing[name])})")
        return 1
    print(f"all {len(uses)} image names in the code have a drawing")
    return 0


if __name__ == "__main__":
    sys.exit(main())
