#!/usr/bin/python3
"""Draws the editor's eight pictures into resources/.

Usage: generate.py [--only NAME ...] [--preview DIR]

Deterministic: every random value comes from a fixed seed, so two runs write
byte-identical files. --preview also writes downscaled previews and a layout overlay
of the backdrop into DIR (never into resources/).
"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.normpath(os.path.join(HERE, "..", "..", "resources"))


def _require_modules():
    try:
        import numpy  # noqa: F401
        from PIL import Image  # noqa: F401
    except ImportError as e:
        sys.exit(f"generate.py: {e}. Needs Debian's python3-numpy and python3-pil "
                 "(apt-get install python3-numpy python3-pil), run with /usr/bin/python3.")


def main():
    _require_modules()
    sys.path.insert(0, HERE)
    import common
    import pictures

    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", nargs="*", default=None, help="file names to make")
    parser.add_argument("--preview", default=None, help="folder for previews and the overlay")
    parser.add_argument("--out", default=RESOURCES, help="output folder (default: resources/)")
    args = parser.parse_args()

    try:
        common.check_fonts()
    except common.MissingFont as e:
        sys.exit(f"generate.py: {e}")

    os.makedirs(args.out, exist_ok=True)
    made = []
    for name, make in pictures.ALL:
        if args.only and name not in args.only:
            continue
        start = time.time()
        path = os.path.join(args.out, name)
        make(path)
        made.append(path)
        print(f"{name}: {os.path.getsize(path)} bytes, {time.time() - start:.1f} s")
    if args.preview:
        if os.path.abspath(args.preview) == os.path.abspath(args.out):
            sys.exit("generate.py: --preview must name another folder than the output")
        for path in made:
            pictures.preview(path, args.preview)


if __name__ == "__main__":
    main()
